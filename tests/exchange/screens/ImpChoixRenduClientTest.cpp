/*
 * Builds the tree of content choices in one object and checks its labels, the positions it stores
 * and the rendering flags that each position drives. Adding an entry appends its labels and stores
 * its position in a member, and that position is then the key for writing and reading a
 * TRenduCoursOV. Positions are valid only after the entry is added and until Reinitialiser.
 */
#include <gtest/gtest.h>

#include <functional>

#include "exchange/screens/ImpChoixRenduClient.h"

namespace orv {
namespace {

// The choice tree: each entry once, the teachers', rooms' and sites' sub-entries with what
// each stands for in a rendering.
TEST(ImpChoixRenduClient, EachEntryIsAddedOnceAndEachLabelWritesItsMember) {
    TImpChoixRenduClient choix;
    choix.AjouterContenuEnseignant(u"Autres enseignants"_qs);
    // The entry is already there, so this call adds no second group and the title given first
    // stays.
    choix.AjouterContenuEnseignant();
    choix.AjouterContenuSalle(true);
    choix.AjouterContenuSite();
    choix.AjouterContenuMemoLigne();
    choix.AjouterContenuMemo();  // excluded by the memo by line
    EXPECT_EQ(choix.Labels(),
              (QStringList{u"Autres enseignants"_qs, u"Code"_qs, u"Civilité"_qs, u"Nom"_qs,
                           u"En majuscule"_qs, u"Prénom"_qs, u"Prénom complet"_qs, u"Seulement l'initiale"_qs,
                           u"Salles"_qs, u"Code"_qs, u"Nom"_qs, u"Libellé long"_qs, u"Sites"_qs, u"Sites"_qs,
                           u"Tous les sites"_qs, u"Tous les sites sauf celui par défaut"_qs, u"Mémo"_qs,
                           u"Première ligne seule"_qs, u"Toutes les lignes"_qs}));
    // -1 marks an entry that was not added; the memo by line, added first, keeps the plain memo
    // out.
    EXPECT_EQ(choix.FAffMemo, -1);
    const struct {
        const char* Nom;
        // Copied when the table is built, so the table has to come after the additions.
        int Position;
        // Reads the rendering directly, so a write and a read that were wrong in the same way
        // would still be noticed.
        std::function<bool(const TRenduCoursOV&)> Membre;
    } cas[] = {
        {"capitals", choix.FAffProfNomMajuscule,
         [](const TRenduCoursOV& r) { return Contient(r.FRenduProf, impAffProfNomMajuscule); }},
        {"whole first name", choix.FAffProfPrenomComplet,
         [](const TRenduCoursOV& r) { return Contient(r.FRenduProf, impAffProfPrenomComplet); }},
        {"initial", choix.FAffProfInitialePrenom,
         [](const TRenduCoursOV& r) { return Contient(r.FRenduProf, impAffProfInitialePrenom); }},
        {"room's site", choix.FAffSalleSite,
         [](const TRenduCoursOV& r) { return Contient(r.FRenduSalle, impAffSalleSite); }},
        {"sites' title", choix.FAffSite, [](const TRenduCoursOV& r) { return r.FSite.Actif; }},
        {"every site", choix.FAffSiteTous,
         [](const TRenduCoursOV& r) { return Contient(r.FRenduSite, impAffSiteTous); }},
        {"all but the default", choix.FAffSiteTousSaufCeluiParDefaut,
         [](const TRenduCoursOV& r) { return Contient(r.FRenduSite, impAffSiteTousSaufCeluiParDefaut); }},
        {"every memo line", choix.FAffMemoToutesLesLignes,
         [](const TRenduCoursOV& r) { return Contient(r.FRenduMemo, impAffMemoToutesLesLignes); }},
    };
    for (const auto& k : cas) {
        ASSERT_GE(k.Position, 0) << k.Nom;
        // A fresh rendering for each entry keeps a flag set by an earlier one from hiding a write
        // that did nothing.
        TRenduCoursOV rendu;
        choix.InitialiseUneInfoDansRendu(k.Position, true, rendu);
        EXPECT_TRUE(k.Membre(rendu)) << k.Nom;
        EXPECT_TRUE(choix.ValeurDansRendu(k.Position, rendu)) << k.Nom;
        choix.InitialiseUneInfoDansRendu(k.Position, false, rendu);
        EXPECT_FALSE(k.Membre(rendu)) << k.Nom;
    }
    // Without the site option the rooms have no "Sites"; a reset forgets every entry.
    choix.Reinitialiser();
    EXPECT_EQ(choix.Count(), 0);
    // The labels come out with the date first and the rooms last: AjouterListe sets the order, as
    // a combined set carries none.
    choix.AjouterListe(ContenuDe(impContenuSalle) | ContenuDe(impContenuMatiere) |
                       ContenuDe(impContenuDateSeance));
    EXPECT_EQ(choix.Labels(),
              (QStringList{u"Date des séances"_qs, u"Matière"_qs, u"Code"_qs, u"Libellé"_qs,
                           u"Libellé long"_qs, u"Salles"_qs, u"Code"_qs, u"Nom"_qs, u"Libellé long"_qs}));
    EXPECT_EQ(choix.FAffSalleSite, -1);
}

}  // namespace
}  // namespace orv
