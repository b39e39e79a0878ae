/*
 * Checks that a constant entry counts as covering its net field, and follows it both ways. Two net
 * records of the same shape are paired with one record: the first correspondence gives the flag a
 * constant, the second leaves it out and has to be refused by name. The first pair is then
 * written, read back and asked which tables it consults, over a walk with no base behind it.
 */
#include <gtest/gtest.h>

#include "FormeDeclareeEssai.h"
#include "model/schema/BaseXiOV.h"

using namespace orv;

namespace {

struct TypeArticleDrapeau {
    uint32_t Ident = 0;
    QString Nom;
};

// A flag the record no longer keeps, between two fields it does.
struct TypeNetDrapeau {
    uint32_t Ident = 0;
    bool Drapeau = false;
    QString Nom;
};
ORV_RECORD_NET(TypeNetDrapeau, ORV_CHAMP(Ident), ORV_CHAMP(Drapeau), ORV_CHAMP(Nom));

// The same record, the flag left without an entry.
struct TypeNetDrapeauOublie {
    uint32_t Ident = 0;
    bool Drapeau = false;
    QString Nom;
};
ORV_RECORD_NET(TypeNetDrapeauOublie, ORV_CHAMP(Ident), ORV_CHAMP(Drapeau), ORV_CHAMP(Nom));

}  // namespace

namespace orv {

// An explicit specialisation has to stand in a namespace enclosing its primary template, so the
// anonymous namespace is closed before these two.
template <>
struct TCorrespondance<TypeArticleDrapeau, TypeNetDrapeau> {
    using A = TypeArticleDrapeau;
    using N = TypeNetDrapeau;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Constante(&N::Drapeau, true), Copie(&A::Nom, &N::Nom));
};
template <>
struct TCorrespondance<TypeArticleDrapeau, TypeNetDrapeauOublie> {
    using A = TypeArticleDrapeau;
    using N = TypeNetDrapeauOublie;
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Nom, &N::Nom));
};

}  // namespace orv

// A constant covers its net field: written as declared whatever the record, passed over on
// read, and naming no table.
TEST(FormeDeclareeConstante, CoversItsFieldIsWrittenAndIsPassedOverOnRead) {
    EXPECT_NO_THROW((VerifierCorrespondance<TypeArticleDrapeau, TypeNetDrapeau>()));
    try {
        VerifierCorrespondance<TypeArticleDrapeau, TypeNetDrapeauOublie>();
        ADD_FAILURE() << "the flag has no entry";
    } catch (const EInvalidOperation& e) {
        EXPECT_TRUE(e.Message().contains(u"Drapeau sans correspondance"_qs)) << e.Message().toStdString();
    }

    test::TParcoursSeul seul;
    forme::TParcours& parcours = seul.Parcours;
    const TypeArticleDrapeau article{7, u"A"_qs};
    TypeNetDrapeau net;
    // The flag starts false in net and the record has no such field, so the true expected below
    // can come only from the declaration.
    forme::ConvertirVersNet<TypeArticleDrapeau, TypeNetDrapeau>(parcours, article, net);
    EXPECT_EQ(net.Ident, 7u);
    EXPECT_TRUE(net.Drapeau);
    EXPECT_EQ(net.Nom, u"A"_qs);

    // The flag now holds the opposite of the declared constant: the read must neither compare the
    // two nor report a difference.
    net = {9, false, u"B"_qs};
    TypeArticleDrapeau lu;
    forme::ConvertirVersArticle<false, TypeArticleDrapeau, TypeNetDrapeau>(parcours, net, lu);
    EXPECT_EQ(lu.Ident, 9u);
    EXPECT_EQ(lu.Nom, u"B"_qs);
    EXPECT_FALSE(seul.Erreur);

    std::unique_ptr<TBaseXiOV> base = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
    TDeclarationLecture lecture;
    forme::TablesConsultees<TypeArticleDrapeau, TypeNetDrapeau>(*base, lecture);
    EXPECT_TRUE(lecture.Tables.empty());
    EXPECT_TRUE(lecture.Blocs.empty());
}
