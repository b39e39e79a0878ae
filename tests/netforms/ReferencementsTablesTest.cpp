// What every table of a planning base checks its references against (the field, its target
// tables, whether 0 or an ident stands there), kept as a sorted text beside this file: the
// registrations follow from the references the records declare, and a declaration
// rewritten must leave them as they were. ORV_GOLDENS=ecrire writes the text anew.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

#include "model/schema/BaseXiOV.h"
#include "xi/XiClientServeur.h"

using namespace orv;

namespace {

QString LigneReferencement(const TReferencement& ARef) {
    std::vector<TXiClientServeur_*> tables;
    ARef.TablesDest(tables);
    QStringList noms;
    for (const TXiClientServeur_* t : tables) noms << (t ? t->ClassName() : u"NIL"_qs);
    noms.sort();
    return ARef.ToString() + u" {"_qs + noms.join(u", "_qs) + u'}';
}

// The lines of one text that the other lacks, each marked with the side that holds it.
QString LignesQuiDifferent(const QStringList& AReference, const QStringList& ATexte) {
    QString r;
    for (const QString& l : AReference)
        if (!ATexte.contains(l)) r += u"- "_qs + l + u'\n';
    for (const QString& l : ATexte)
        if (!AReference.contains(l)) r += u"+ "_qs + l + u'\n';
    return r;
}

}  // namespace

TEST(ReferencementsTables, EveryTableOfAPlanningChecksTheReferencesTheTextHolds) {
    std::unique_ptr<TBaseXiOV> base = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
    QStringList lignes;
    for (int32_t i = 0; i < base->NombreTables(); ++i)
        for (const auto& ref : base->GetTableFromIndex(i)->ReferencementsSortants()) {
            lignes << LigneReferencement(*ref);
            std::vector<TXiClientServeur_*> cibles;
            ref->TablesDest(cibles);
            for (TXiClientServeur_* t : cibles) {
                const auto& entrants = t->ReferencementsEntrants();
                EXPECT_NE(std::find(entrants.begin(), entrants.end(), ref.get()), entrants.end())
                    << ref->ToString().toStdString();
            }
        }
    lignes.sort();
    // Every one of them is registered once.
    EXPECT_EQ(QStringList(lignes).removeDuplicates(), 0);
    const QString texte = lignes.join(u'\n') + u'\n';

    const QString chemin = QStringLiteral(ORV_REFERENCES_FORMES_NET) + u"/referencements-tables.txt"_qs;
    QFile f(chemin);
    if (qgetenv("ORV_GOLDENS") == "ecrire") {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << chemin.toStdString();
        f.write(texte.toUtf8());
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly))
        << "no reference " << chemin.toStdString() << " (ORV_GOLDENS=ecrire writes it)";
    const QString reference = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(reference == texte) << LignesQuiDifferent(reference.split(u'\n', Qt::SkipEmptyParts),
                                                          texte.split(u'\n', Qt::SkipEmptyParts))
                                           .toStdString();
}
