// Course typologies, weightings, groupings and cancellation reasons: their keys, defaults
// and the default articles the tables protect.
#include <gtest/gtest.h>

#include "model/planning/ReferencesCours.h"
#include "model/reference/Site.h"
#include "support/BaseReferences.h"

using namespace orv;

namespace {

// Fills four small reference tables and checks how each finds, orders and protects its rows. The
// tables come from one base, and the helpers add rows through AjouterArticle, which throws on a
// duplicate key. The tables differ on purpose in what a default means: a protected number for
// weightings, an unprotected one for typologies, a flag on the row for reasons.
class ReferencesCours : public ::testing::Test {
protected:
    uint32_t AjouterPonderation(int32_t num, int32_t den) {
        TypePonderation p{0, num, den};
        return ponderations->AjouterArticle(p);
    }
    uint32_t AjouterTypologie(const QString& nom, int32_t duree = 3) {
        TypeTypologieCours t;
        // Must come before the fields are set, since it resets the record, name included.
        typologies->InitialiserArticle(&t);
        t.Nom = nom;
        t.Duree = duree;
        return typologies->AjouterArticle(t);
    }
    uint32_t AjouterMotif(const QString& libelle, bool defaut) {
        TypeMotifAnnulation m;
        m.Libelle = libelle;
        m.EstDefaut = defaut;
        return motifs->AjouterArticle(m);
    }

    // Declared ahead of the table pointers, which are initialised from it.
    test::TBaseReferences b{
        {"TXiPonderation", "TXiTypologieCours", "TXiRegroupementCours", "TXiMotifAnnulation"}};
    TXiPonderation* ponderations = b.Table<TXiPonderation>();
    TXiTypologieCours* typologies = b.Table<TXiTypologieCours>();
    TXiRegroupementCours* regroupements = b.Table<TXiRegroupementCours>();
    TXiMotifAnnulation* motifs = b.Table<TXiMotifAnnulation>();
};

}  // namespace

TEST_F(ReferencesCours, EqualFractionsCoexistAndSortEqualInNumberOrder) {
    const uint32_t deuxQuarts = AjouterPonderation(2, 4);
    const uint32_t un = AjouterPonderation(1, 1);
    const uint32_t demi = AjouterPonderation(1, 2);
    const uint32_t zeroDen = AjouterPonderation(5, 0);
    const uint32_t zero = AjouterPonderation(0, 3);
    const uint32_t soixante = AjouterPonderation(60, 60);  // 1/1 in another form
    const uint32_t tiers = AjouterPonderation(2, 6);
    const uint32_t unTiers = AjouterPonderation(1, 3);
    // The same fraction in the same form is refused.
    EXPECT_THROW(AjouterPonderation(1, 2), EExceptionCreationImpossible);
    EXPECT_EQ(ponderations->NombreArticles(), 8);

    // By value, a zero denominator among the zeros, equal values by ascending number.
    EXPECT_EQ(ponderations->ListerParValeur(),
              (std::vector<uint32_t>{zeroDen, zero, tiers, unTiers, deuxQuarts, demi, un, soixante}));
    // One row before another exactly as listed; a row before a number that is not a row.
    const std::vector<uint32_t> ordre = ponderations->ListerParValeur();
    // Checks each pair both ways, a row against itself included, so VientAvant must be a strict
    // order that agrees with the list even among equal values. A number without a row sorts after
    // the rows.
    for (size_t i = 0; i < ordre.size(); ++i) {
        for (size_t j = 0; j < ordre.size(); ++j)
            EXPECT_EQ(ponderations->VientAvant(ordre[i], ordre[j]), i < j) << i << " " << j;
        EXPECT_TRUE(ponderations->VientAvant(ordre[i], 99));
        EXPECT_FALSE(ponderations->VientAvant(99, ordre[i]));
    }
    EXPECT_EQ(ponderations->GetValeur(zeroDen), 0.0);
    EXPECT_EQ(ponderations->GetValeur(deuxQuarts), 0.5);
    EXPECT_EQ(ponderations->GetValeur(99), 0.0);
    // The search by value returns the lowest number among equals, here 1/1, although 60/60 exists
    // in that very form.
    EXPECT_EQ(ponderations->ChercherParValeur(60, 60), un);
    EXPECT_EQ(ponderations->ChercherParValeur(3, 6), deuxQuarts);
    EXPECT_EQ(ponderations->ChercherParValeur(3, 4), 0u);
    // The search by fraction compares the terms as written: 3/6 is not found, although 2/4 has the
    // same value.
    EXPECT_EQ(ponderations->ChercherFraction(60, 60), soixante);
    EXPECT_EQ(ponderations->ChercherFraction(3, 6), 0u);

    // A changed value moves the weighting in the value order.
    TypePonderation p;
    ponderations->LireArticle(zero, p);
    // The row goes from 0/3 to 9/3, that is from 0 to 3, past the ones at the end of the list.
    p.Numerateur = 9;
    ponderations->ModifierArticle(zero, p);
    EXPECT_EQ(ponderations->ListerParValeur().back(), zero);
}

TEST_F(ReferencesCours, TheDefaultWeightingIsProtectedUntilTheTableIsEmptied) {
    TypePonderation nouvelle;
    // A value other than the expected 1, so that the reset by InitialiserArticle can be seen.
    nouvelle.Numerateur = 7;
    ponderations->InitialiserArticle(&nouvelle);
    EXPECT_EQ(nouvelle.Numerateur, 1);
    EXPECT_EQ(nouvelle.Denominateur, 1);

    const uint32_t autre = AjouterPonderation(1, 2);
    const uint32_t defaut = AjouterPonderation(60, 60);
    EXPECT_EQ(ponderations->PonderationParDefaut(), 0u);
    // Adding a row protects nothing; the protection begins when the row is named as the default.
    EXPECT_TRUE(ponderations->EstModifiable(defaut));
    ponderations->SetPonderationParDefaut(defaut);
    EXPECT_FALSE(ponderations->EstModifiable(defaut));
    EXPECT_FALSE(ponderations->EstSupprimable(defaut));
    EXPECT_TRUE(ponderations->EstModifiable(autre));
    EXPECT_TRUE(ponderations->EstSupprimable(autre));

    // A rolled-back transaction gives the default back.
    ponderations->DebuterTransaction();
    ponderations->SetPonderationParDefaut(autre);
    // The default number belongs to the table's transactional state, along with its rows.
    ponderations->AnnulerTransaction();
    EXPECT_EQ(ponderations->PonderationParDefaut(), defaut);

    ponderations->Vider();
    EXPECT_EQ(ponderations->PonderationParDefaut(), 0u);
    // Emptying also drops the default number, so the protection no longer holds for the old one.
    EXPECT_TRUE(ponderations->EstSupprimable(defaut));
}

TEST_F(ReferencesCours, TypologiesTakeTheGridsHourAndKnowTheNoneTypology) {
    TypeTypologieCours t;
    t.Nom = "reste";
    t.AppelObligatoire = TypeAppelObligTypologieCours::aotcNon;
    typologies->InitialiserArticle(&t);
    EXPECT_TRUE(t.Nom.isEmpty());
    EXPECT_EQ(t.Couleur, clBtnFace);
    // The duration is counted in grid places: 20 / 10 gives 2 places for an hour.
    EXPECT_EQ(t.Duree, 2);  // 20 places over 10 hours
    EXPECT_EQ(t.AppelObligatoire, TypeAppelObligTypologieCours::aotcNonRenseignee);

    const uint32_t td = AjouterTypologie("TD");
    const uint32_t aucun = AjouterTypologie("Aucun", 4);
    const uint32_t cm = AjouterTypologie("CM");
    EXPECT_THROW(AjouterTypologie("cm"), EExceptionCreationImpossible);
    // The trailing space makes this a different key from "Aucun", so the row is accepted, but it
    // does not count as the none typology.
    const uint32_t aucunMinuscule = AjouterTypologie("aucun ");

    EXPECT_TRUE(typologies->EstTypologieAucune(aucun));
    for (uint32_t n : {td, aucunMinuscule, 0u, 99u}) EXPECT_FALSE(typologies->EstTypologieAucune(n)) << n;
    QString nom;
    TXiTypologieCours::NomTypologieAucune(nom);
    EXPECT_EQ(nom, "Aucun");

    // With no default named yet, the duration is 0 and the list below leaves nothing out.
    EXPECT_EQ(typologies->DureeTypologieParDefaut(), 0);
    EXPECT_EQ(typologies->ListerTypologiesSaufDefaut(),
              (std::vector<uint32_t>{aucun, aucunMinuscule, cm, td}));
    // Name order, case ignored, whatever the numbers.
    EXPECT_TRUE(typologies->VientAvant(cm, td));
    EXPECT_FALSE(typologies->VientAvant(td, cm));
    EXPECT_TRUE(typologies->VientAvant(aucunMinuscule, cm));
    EXPECT_FALSE(typologies->VientAvant(cm, cm));
    // As with the weightings, a number without a row comes last, and no row comes before itself.
    EXPECT_TRUE(typologies->VientAvant(td, 99));
    EXPECT_FALSE(typologies->VientAvant(0, td));
    typologies->SetTypologieParDefaut(aucun);
    typologies->AjouterTypologieInitiale(aucun);
    // 4 is the duration given to this row when it was added, not the grid's hour.
    EXPECT_EQ(typologies->DureeTypologieParDefaut(), 4);
    EXPECT_EQ(typologies->ListerTypologiesSaufDefaut(), (std::vector<uint32_t>{aucunMinuscule, cm, td}));
    // Unlike the default weighting, this row stays open to change and deletion, though it is both
    // the default and a predefined typology.
    EXPECT_TRUE(typologies->EstModifiable(aucun));
    EXPECT_TRUE(typologies->EstSupprimable(aucun));

    TypeTypologieCours lue;
    // The search ignores case and copies the row found into the second argument.
    EXPECT_EQ(typologies->ChercherParNom("td", lue), td);
    EXPECT_EQ(lue.Nom, "TD");
    EXPECT_EQ(typologies->ChercherParNom("TP"), 0u);

    // Emptying forgets the predefined typologies, not the default number.
    typologies->Vider();
    EXPECT_TRUE(typologies->TypologiesInitiales().Count() == 0);
    // The number now points at no row, which is why the duration read through it falls back to 0.
    EXPECT_EQ(typologies->TypologieParDefaut(), aucun);
    EXPECT_EQ(typologies->DureeTypologieParDefaut(), 0);
}

TEST_F(ReferencesCours, RollCallRulesReadAsBooleans) {
    // An unspecified rule counts as a mandatory roll call; an explicit no is what turns it off.
    EXPECT_TRUE(TXiTypologieCours::AppelObligEnBooleen(TypeAppelObligTypologieCours::aotcNonRenseignee));
    EXPECT_TRUE(TXiTypologieCours::AppelObligEnBooleen(TypeAppelObligTypologieCours::aotcOui));
    EXPECT_FALSE(TXiTypologieCours::AppelObligEnBooleen(TypeAppelObligTypologieCours::aotcNon));
}

TEST_F(ReferencesCours, GroupingNamesAreCutToEightCharactersAndUnique) {
    TypeRegroupementCours r;
    r.Nom = QStringLiteral("Amphithéâtre");
    const uint32_t amphi = regroupements->AjouterArticle(r);
    // The accented letter counts as one character: A, m, p, h, i, t, h, é make eight.
    EXPECT_EQ(regroupements->GetPointeurArticleExistant(amphi)->Nom.VersChaine(), "Amphithé");
    TypeRegroupementCours meme;
    meme.Nom = QStringLiteral("AMPHITHÉ");
    // Uniqueness is judged on the name after the cut, without case, accented letters included:
    // both rows would hold the same eight letters.
    EXPECT_THROW(regroupements->AjouterArticle(meme), EExceptionCreationImpossible);
    EXPECT_EQ(regroupements->ChercherParNom(QStringLiteral("amphithé")), amphi);
    EXPECT_EQ(regroupements->ChercherParNom(QStringLiteral("Labo")), 0u);
}

TEST_F(ReferencesCours, TheDefaultReasonIsTheLowestFlaggedOne) {
    EXPECT_EQ(motifs->GetMotifParDefaut(), 0u);
    const uint32_t greve = AjouterMotif("Grève", false);
    const uint32_t maladie = AjouterMotif("Maladie", true);
    // A second flagged reason is accepted: the table does not keep the flag unique, so the lowest
    // number decides.
    AjouterMotif("Neige", true);
    EXPECT_THROW(AjouterMotif("grève", false), EExceptionCreationImpossible);
    EXPECT_EQ(motifs->GetMotifParDefaut(), maladie);
    EXPECT_EQ(motifs->ChercherParLibelle("GRÈVE"), greve);
    // The flag does not protect the row; deleting it hands the default to the next flagged reason.
    motifs->SupprimerArticle(maladie);
    // Neige was added right after Maladie, so its number is one higher.
    EXPECT_EQ(motifs->GetMotifParDefaut(), maladie + 1);
}
