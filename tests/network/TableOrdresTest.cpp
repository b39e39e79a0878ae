/*
 * Checks the table that ties a network order's identifier to its name, size bounds and handler,
 * then the static call that runs a handler. Rows are added and looked up through a table, while
 * the handler tests build a row by hand, since ExecuterTraitement needs only the row. Two points
 * matter to callers: a duplicate does not replace the first row, and a handler's exception becomes
 * false except when memory runs out.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>
#include <new>
#include <stdexcept>

#include "foundation/runtime/Exception.h"
#include "network/orders/TableOrdres.h"

using namespace orv;

namespace {
// Global because a Qt message handler is a plain function pointer and cannot capture a local list.
QStringList g_avertissements;
void RetenirAvertissement(QtMsgType AType, const QMessageLogContext&, const QString& AMessage) {
    if (AType == QtWarningMsg) g_avertissements.append(AMessage);
}

// Makes a handler with a fixed answer. The counter is borrowed, so it must live as long as the
// handler; with null, calls are not counted.
TypeTraitementOrdre TraitementRendant(bool r, int* appels = nullptr) {
    return [r, appels](const sockaddr_in&, const TypeInfosEchange&, uint32_t, const uint8_t*, uint32_t) {
        if (appels) ++*appels;
        return r;
    };
}
}  // namespace

TEST(XiOrdreReseau, BoundsAboveTheLargestOrderAreClamped) {
    TXiOrdreReseau table;
    // The largest order is 0xC800000 bytes, that is 200 times 1,048,576. The minimum of 277 lies
    // below it and is kept, while the maximum 0xFFFFFFFF is brought down to it.
    table.AjouterOrdre(CM_ENVOYER_OrdreReseau, QStringLiteral("CM_ENVOYER_OrdreReseau"), 277, 0xFFFFFFFF, {});
    table.AjouterOrdre(0x42, QStringLiteral("X"), 0xFFFFFFFF, 0xFFFFFFFF, {});
    table.AjouterOrdre(0x43, QStringLiteral("Y"), 9, 3, {});  // the bounds are not compared
    TypeOrdreReseau o;
    ASSERT_TRUE(table.ChercherOrdre(CM_ENVOYER_OrdreReseau, o));
    EXPECT_EQ(o.TailleMin, 277u);
    EXPECT_EQ(o.TailleMax, 0xC800000u);
    ASSERT_TRUE(table.ChercherOrdre(0x42, o));
    // The minimum is clamped in the same way as the maximum.
    EXPECT_EQ(o.TailleMin, 0xC800000u);
    ASSERT_TRUE(table.ChercherOrdre(0x43, o));
    EXPECT_EQ(o.TailleMin, 9u);
    EXPECT_EQ(o.TailleMax, 3u);
}

TEST(XiOrdreReseau, ADuplicateIdentifierKeepsTheFirstRow) {
    TXiOrdreReseau table;
    int premier = 0, second = 0;
    EXPECT_TRUE(table.AjouterOrdre(CM_DECONNEXION, QStringLiteral("CM_DECONNEXION"), 16, 16,
                                   TraitementRendant(true, &premier)));
    // The result tells the caller that the row was not added; the name, the bounds and the handler
    // of the first row all stay.
    EXPECT_FALSE(
        table.AjouterOrdre(CM_DECONNEXION, QStringLiteral("AUTRE"), 1, 2, TraitementRendant(false, &second)));
    EXPECT_EQ(table.NombreArticles(), 1);
    TypeOrdreReseau o;
    ASSERT_TRUE(table.ChercherOrdre(CM_DECONNEXION, o));
    EXPECT_EQ(o.Nom, QStringLiteral("CM_DECONNEXION"));
    EXPECT_EQ(o.TailleMin, 16u);
    EXPECT_EQ(o.TailleMax, 16u);
    // Running the row found proves which handler was kept: the first counter goes to 1 and the
    // second stays at 0.
    EXPECT_TRUE(TXiOrdreReseau::ExecuterTraitement(o, sockaddr_in{}, {}, CM_DECONNEXION, nullptr, 0));
    EXPECT_EQ(premier, 1);
    EXPECT_EQ(second, 0);
}

TEST(XiOrdreReseau, LookupComparesIdentifiersUnsigned) {
    TXiOrdreReseau table;
    // Added out of order on purpose. Unsigned, they sort as 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF;
    // read as signed, the last two would be negative and come before 1, and a sorted search could
    // miss them.
    for (uint32_t id : {0x80000000u, 1u, 0xFFFFFFFFu, 0x7FFFFFFFu})
        table.AjouterOrdre(id, QString::number(id, 16), 0, 0, {});
    for (uint32_t id : {0x80000000u, 1u, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
        const TypeOrdreReseau* o = table.TrouverOrdre(id);
        ASSERT_NE(o, nullptr) << id;
        EXPECT_EQ(o->OrdreID, id);
    }
    // 2 falls between two identifiers present, so the search has to end without taking a
    // neighbour. The pointer form answers null and the copying form answers false.
    EXPECT_EQ(table.TrouverOrdre(2), nullptr);
    TypeOrdreReseau o;
    EXPECT_FALSE(table.ChercherOrdre(2, o));
}

TEST(XiOrdreReseau, AHandlerThatRaisesOrIsMissingYieldsFalse) {
    struct Cas {
        const char* nom;
        TypeTraitementOrdre traitement;
    };
    const Cas cas[] = {
        {"no handler", {}},
        {"our exception",
         [](const sockaddr_in&, const TypeInfosEchange&, uint32_t, const uint8_t*, uint32_t) -> bool {
             throw Exception(QStringLiteral("refus"));
         }},
        {"a standard exception",
         [](const sockaddr_in&, const TypeInfosEchange&, uint32_t, const uint8_t*, uint32_t) -> bool {
             throw std::runtime_error("refus");
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TypeOrdreReseau o;
        o.OrdreID = 7;
        o.Nom = QStringLiteral("ORDRE_ESSAI");
        o.TraitementOrdre = c.traitement;
        // Emptied for each row, so that the count of one warning below concerns this handler
        // alone.
        g_avertissements.clear();
        // Installed around the one call and put back before any ASSERT, because a failed ASSERT
        // leaves the test and would otherwise leave this handler in place.
        const QtMessageHandler avant = qInstallMessageHandler(RetenirAvertissement);
        EXPECT_FALSE(TXiOrdreReseau::ExecuterTraitement(o, sockaddr_in{}, {}, 7, nullptr, 0));
        qInstallMessageHandler(avant);
        // A raising handler is logged with the order and its message; a missing one is not a failure.
        if (c.traitement) {
            ASSERT_EQ(g_avertissements.size(), 1);
            EXPECT_TRUE(g_avertissements[0].contains(QStringLiteral("ORDRE_ESSAI")));
            EXPECT_TRUE(g_avertissements[0].contains(QStringLiteral("refus")));
        } else {
            EXPECT_TRUE(g_avertissements.isEmpty());
        }
    }
}

TEST(XiOrdreReseau, OutOfMemoryInAHandlerIsNotTurnedIntoARefusal) {
    TypeOrdreReseau o;
    o.OrdreID = 7;
    // std::bad_alloc derives from std::exception, so a general catch would swallow it with the
    // others; it must reach the caller instead.
    o.TraitementOrdre = [](const sockaddr_in&, const TypeInfosEchange&, uint32_t, const uint8_t*,
                           uint32_t) -> bool { throw std::bad_alloc(); };
    EXPECT_THROW(TXiOrdreReseau::ExecuterTraitement(o, sockaddr_in{}, {}, 7, nullptr, 0), std::bad_alloc);
}

TEST(XiOrdreReseau, HandlerReceivesTheOrderAsDispatched) {
    TypeOrdreReseau o;
    TypeInfosEchange recu;
    uint32_t id = 0, taille = 0;
    const uint8_t* parametre = nullptr;
    // Captures the locals by reference, which is sound because the handler runs only while this
    // test is still on the stack.
    o.TraitementOrdre = [&](const sockaddr_in&, const TypeInfosEchange& i, uint32_t ordre, const uint8_t* p,
                            uint32_t n) {
        recu = i;
        id = ordre;
        parametre = p;
        taille = n;
        return true;
    };
    const uint8_t octets[3] = {1, 2, 3};
    // The row's own identifier is left unset, so the 0x99 received can only come from the call.
    EXPECT_TRUE(TXiOrdreReseau::ExecuterTraitement(o, sockaddr_in{}, {12, GE_Unique}, 0x99, octets, 3));
    EXPECT_EQ(recu, (TypeInfosEchange{12, GE_Unique}));
    EXPECT_EQ(id, 0x99u);
    // The addresses are compared, not the contents: the handler gets the caller's buffer itself,
    // not a copy.
    EXPECT_EQ(parametre, octets);
    EXPECT_EQ(taille, 3u);
}
