/*
 * Checks the family utilities on a small base of four tables: the search for a relation, the
 * families and relations of a kind, the move to a family by its name, and the walks that call back
 * on rows. The fixture fills the base, and the numbers its helpers return are the expected values.
 * Several of these utilities answer through the table's current row as well as their return value,
 * so the tests place that cursor first and look at where it stands afterwards.
 */
#include <gtest/gtest.h>

#include "model/planning/Matiere.h"
#include "model/planning/RelationFamille.h"
#include "services/tables/UtilitairesFamilles.h"
#include "support/BaseReferences.h"

namespace orv {
namespace {

using enum TypeGenreFamilles;

// Two families of subjects ("Langues" also classes courses) and one of rooms; subject
// Anglais is in sub-family "Anglais" of Langues and "L1" of Niveaux.
class UtilitairesFamillesTest : public testing::Test {
protected:
    // The order matters: a sub-family stores its family's number, and a relation stores the
    // numbers of its subject, family and sub-family, so the rows pointed to are added first.
    UtilitairesFamillesTest() {
        Langues = Famille(u"Langues"_qs, {GF_Matieres, GF_Cours});
        Niveaux = Famille(u"Niveaux"_qs, {GF_Matieres});
        Batiments = Famille(u"Bâtiments"_qs, {GF_Salles});
        SfAnglais = SousFamille(Langues, u"Anglais"_qs);
        SfL1 = SousFamille(Niveaux, u"L1"_qs);
        TypeMatiere m;
        b.Table<TXiMatiere>()->InitialiserArticle(&m);
        m.Libelle = u"Anglais"_qs;
        Anglais = b.Table<TXiMatiere>()->AjouterArticle(m);
        RelAnglais = Relation(Anglais, Langues, SfAnglais);
        RelL1 = Relation(Anglais, Niveaux, SfL1);
    }
    // The row goes through InitialiserArticle before its name and kinds are set, so the other
    // fields hold what the table puts there.
    uint32_t Famille(const QString& ANom, TypeGenresFamilles AGenres) {
        TypeFamille f;
        b.Table<TXiFamille>()->InitialiserArticle(&f);
        f.Nom = ANom;
        f.Genres = AGenres;
        return b.Table<TXiFamille>()->AjouterArticle(f);
    }
    uint32_t SousFamille(uint32_t AFamille, const QString& ANom) {
        TypeSousFamille s{0, AFamille, ANom};
        return b.Table<TXiSousFamille>()->AjouterArticle(s);
    }
    // The kind is fixed to GF_Matieres: relations made here class subjects, even under Langues,
    // which also accepts courses.
    uint32_t Relation(uint32_t AElement, uint32_t AFamille, uint32_t ASousFamille) {
        TypeRelationFamille r{0, AElement, GF_Matieres, AFamille, ASousFamille};
        return b.Table<TXiRelationFamille>()->AjouterArticle(r);
    }
    uint32_t FamilleCourante() { return b.Table<TXiFamille>()->GestionCourant()->NumeroArticleCourant(); }

    test::TBaseReferences b{{"TXiFamille", "TXiSousFamille", "TXiRelationFamille", "TXiMatiere"}};
    uint32_t Langues = 0, Niveaux = 0, Batiments = 0, SfAnglais = 0, SfL1 = 0, Anglais = 0;
    uint32_t RelAnglais = 0, RelL1 = 0;
};

TEST_F(UtilitairesFamillesTest, LookupsFindRelationsAndFamiliesOfAKind) {
    EXPECT_EQ(ChercherRelationFamille(*b.Base, SfAnglais, Anglais, GF_Matieres), RelAnglais);
    EXPECT_EQ(ChercherRelationFamille(*b.Base, SfL1, Anglais, GF_Matieres), RelL1);
    // Langues accepts courses, but the stored relation is of kind GF_Matieres, so the same element
    // number asked for as a course gives 0.
    EXPECT_EQ(ChercherRelationFamille(*b.Base, SfAnglais, Anglais, GF_Cours), 0u);
    EXPECT_EQ(ChercherRelationFamille(*b.Base, 999, Anglais, GF_Matieres), 0u);

    TypeEnsembleCardinal relations;
    RelationsDuGenre(*b.Base, uint8_t(GF_Matieres), relations);
    EXPECT_EQ(relations.Count(), 2);
    EXPECT_TRUE(relations.Contains(RelAnglais) && relations.Contains(RelL1));
    TypeEnsembleCardinal aucune;
    // A family of rooms exists but has no relation, so the set stays empty; one set serves both
    // calls, so an addition by either would show in the count.
    RelationsDuGenre(*b.Base, uint8_t(GF_Salles), aucune);
    RelationsDuGenre(*b.Base, 9, aucune);
    EXPECT_EQ(aucune.Count(), 0);

    // The leftover 77 shows that the call replaces the content of the list; the later call that
    // finds nothing must empty it too.
    std::vector<uint32_t> liste{77};
    EXPECT_EQ(ListerFamillesDuGenre(*b.Base, uint8_t(GF_Matieres), liste), 2);
    EXPECT_EQ(liste, (std::vector<uint32_t>{Langues, Niveaux}));
    EXPECT_EQ(ListerFamillesDuGenre(*b.Base, 9, liste), 0);
    EXPECT_TRUE(liste.empty());

    // With the cursor on Batiments beforehand, the refusal below can be seen to leave it there.
    // The name matches whatever its case, but a mere beginning such as "Lang" does not.
    ASSERT_TRUE(b.Table<TXiFamille>()->GestionCourant()->Acceder(Batiments));
    EXPECT_FALSE(AccederFamilleParNom(*b.Base, u"langues"_qs, uint8_t(GF_Salles)));
    EXPECT_EQ(FamilleCourante(), Batiments);
    EXPECT_TRUE(AccederFamilleParNom(*b.Base, u"langues"_qs, uint8_t(GF_Cours)));
    EXPECT_EQ(FamilleCourante(), Langues);
    EXPECT_FALSE(AccederFamilleParNom(*b.Base, u"Lang"_qs, uint8_t(GF_Matieres)));
}

TEST_F(UtilitairesFamillesTest, WalksHandEachRowAsTheCurrentOneAndPutTheCursorsBack) {
    auto* familles = b.Table<TXiFamille>();
    ASSERT_TRUE(familles->GestionCourant()->Acceder(Batiments));
    QStringList noms;
    // The row is read through the cursor, since the callback gets no number. AArret is the count
    // of names at which to answer 5: with 0 the walk goes to its end, because the first call
    // already makes the count 1.
    const TypeRappelFamilles nommer = [&](TBaseXiOV&, intptr_t AArret) {
        noms << static_cast<TypeFamille*>(familles->GestionCourant()->Fenetre())->Nom;
        return int32_t(noms.size() == AArret ? 5 : 0);
    };
    EXPECT_EQ(ParcourirFamillesDuGenre(*b.Base, uint8_t(GF_Matieres), nommer, 0, true), 0);
    EXPECT_EQ(noms, (QStringList{u"Langues"_qs, u"Niveaux"_qs}));
    EXPECT_EQ(FamilleCourante(), Batiments);
    // The count must start again from zero: with the two names kept, the next call would make it 3
    // and the stop at 1 would not happen.
    noms.clear();
    // A non-zero answer stops the walk and is its answer; without the flag the cursor stays.
    EXPECT_EQ(ParcourirFamillesDuGenre(*b.Base, uint8_t(GF_Matieres), nommer, 1, false), 5);
    EXPECT_EQ(noms, QStringList{u"Langues"_qs});
    EXPECT_EQ(FamilleCourante(), Langues);

    // The callback may delete the row it is given; the walk goes on with the next.
    auto* relations = b.Table<TXiRelationFamille>();
    // A second relation under Langues gives the walk a row to go on to after the first deletion.
    // The walk relies on Langues being still current from the stopped walk above.
    const uint32_t encore = Relation(Anglais, Langues, SousFamille(Langues, u"Espagnol"_qs));
    std::vector<uint32_t> vues;
    const TypeRappelFamilles supprimer = [&](TBaseXiOV&, intptr_t) {
        vues.push_back(relations->GestionCourant()->NumeroArticleCourant());
        relations->SupprimerArticle(vues.back());
        return int32_t(0);
    };
    EXPECT_EQ(ParcourirRelationsDeFamilleCourante(*b.Base, supprimer, 0), 0);
    EXPECT_EQ(vues, (std::vector<uint32_t>{RelAnglais, encore}));
    // Of three relations, the two of Langues are deleted and RelL1, which belongs to Niveaux,
    // stays.
    EXPECT_EQ(relations->NombreArticles(), 1);
    EXPECT_EQ(relations->GestionCourant()->NumeroArticleCourant(), 0u);
}

}  // namespace
}  // namespace orv
