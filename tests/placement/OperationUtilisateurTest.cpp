/*
 * Checks three things about user operations on the planning: the label of each kind, the marker
 * that records the running operation on the course table, and the field order and clearing of two
 * parameter structures. The marker test depends on object lifetime, since an operation lasts as
 * long as the reference returned by SetOperation is held. The other tests work on plain values and
 * need no base.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "model/planning/Cours.h"
#include "placement/ops/OperationUtilisateur.h"
#include "support/FixturePlacement.h"

namespace orv {
namespace {

using OpU = TypeOperationUtilisateur;

// The table probes both edges of the named range and the gap inside it: 0, 1, 46, 51 and 200 all
// fall back to the unknown label. The %x in that label is expected as literal text, because the
// function returns it unformatted.
TEST(OperationUtilisateur, IntitulesDesOperations) {
    const QString inconnu = QStringLiteral("Traitement inconnu (%x)");
    const struct {
        int Valeur;
        const char16_t* Intitule;
    } cas[] = {
        {0, u"Traitement inconnu (%x)"},
        {1, u"Traitement inconnu (%x)"},
        {2, u"Changement de version"},
        {3, u"Création"},
        {10, u"Modification des droits d'accès"},
        {17, u"Modification du n° de groupe"},
        {29, u"Ajout de ressources"},
        {36, u"Modification liées à la vérification de la base"},
        {40, u"Modification de l'export vers Semravel"},
        {43, u"Modification Prés. Oblig."},
        {45, u"Affectation automatique des salles"},
        {46, u"Traitement inconnu (%x)"},
        {47, u"Fusion du cours sous un cours père"},
        {49, u"Modification du premier jour de la base"},
        {50, u"Remplacement de ressources et Placement"},
        {51, u"Traitement inconnu (%x)"},
        {200, u"Traitement inconnu (%x)"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TOperationUtilisateur::IntituleOperation(OpU(c.Valeur)), QString::fromUtf16(c.Intitule))
            << c.Valeur;
    // Every named kind has a label of its own.
    QStringList vus;
    // Covers the values the table leaves out. Each label is compared with those already collected
    // in vus, so two kinds sharing a text fail on the second one.
    for (int v = 2; v <= 50; ++v) {
        const QString intitule = TOperationUtilisateur::IntituleOperation(OpU(v));
        // This kind has no label of its own. It must be value 46, the one entry between 2 and 50
        // that the table expects to be unknown.
        if (v == int(OpU::TO_CoursPermutation)) continue;
        EXPECT_NE(intitule, inconnu) << v;
        EXPECT_FALSE(vus.contains(intitule)) << v;
        vus << intitule;
    }
}

TEST(OperationUtilisateur, SeuleLOperationExterieureEstEnregistree) {
    test::TFixturePlacement f;
    auto* cours = f.Base().ObjetRequis<TXiCours>();
    {
        // The reference has to be kept in a variable: the operation ends when it is released at
        // the closing brace.
        Ref<INotifieurDebutFinOperationCours> externe = TOperationUtilisateur::SetOperation(
            OpU::TO_CoursPlacement, cours, 7, TypeGenreModifiant::dmRessource);
        EXPECT_EQ(cours->OperationEnCours(), OpU::TO_CoursPlacement);
        EXPECT_EQ(cours->NumeroAuteurOperation(), 7u);
        EXPECT_EQ(cours->GenreAuteurOperation(), TypeGenreModifiant::dmRessource);
        {
            // Kind, author 9 and genre all differ from the outer call, so any value taken from
            // this nested call would show in the checks.
            Ref<INotifieurDebutFinOperationCours> interne = TOperationUtilisateur::SetOperation(
                OpU::TO_CoursCompactage, cours, 9, TypeGenreModifiant::dmUtilisateur);
            EXPECT_EQ(cours->OperationEnCours(), OpU::TO_CoursPlacement);
        }
        // The inner marker is gone; the outer operation stays.
        EXPECT_EQ(cours->OperationEnCours(), OpU::TO_CoursPlacement);
        EXPECT_EQ(cours->NumeroAuteurOperation(), 7u);
    }
    EXPECT_FALSE(cours->AvecOperation());
    EXPECT_EQ(cours->NumeroAuteurOperation(), 0u);
}

// Keeps the order of the description, so the comparisons below fail on a swapped field as well as
// on a missing one.
QStringList NomsChampsOperation(const TypeDesc& ADesc) {
    QStringList noms;
    for (const TChampDesc& c : ADesc.Champs) noms << c.Nom;
    return noms;
}

TEST(OperationUtilisateur, ParametresDeModificationDansLOrdreDuFil) {
    EXPECT_EQ(NomsChampsOperation(*TypeInfo<TypeParamModifExistenceCours>()),
              QStringList({"DPAAjouter", "DPAEnlever", "DCAAjouter", "DCAEnlever", "RemplacementPeriode",
                           "NouvNbSeances", "LeVerrouillageEstActif", "PlacementSurJourFerie", "PlaceFutur",
                           "OnForcePlacementCours", "DeplacementDomaineAEnleverVersDomaineAJouter",
                           "PeriodeAffichage"}));
    EXPECT_EQ(NomsChampsOperation(*TypeInfo<TypeParamModifDomaineRessource>()),
              QStringList({"DRCAAjouter", "DRCAEnlever", "CreerSiInexistante", "AffecterPartiellement",
                           "RemplacementRessource"}));

    TypeParamModifExistenceCours p;
    p.DPAAjouter = test::TFixturePlacement::Semaines(1, 3);
    p.PeriodeAffichage = p.DPAAjouter;
    p.NouvNbSeances = 4;
    // -1 rather than a positive number, so that a reset to 0 is visible for negative values too.
    p.PlaceFutur = -1;
    p.OnForcePlacementCours = true;
    p.Clear();
    EXPECT_TRUE(p.DPAAjouter.EstVide());
    EXPECT_TRUE(p.PeriodeAffichage.EstVide());
    EXPECT_EQ(p.NouvNbSeances, 0);
    EXPECT_EQ(p.PlaceFutur, 0);
    EXPECT_FALSE(p.OnForcePlacementCours);
    TypeParamModifDomaineRessource r;
    // p was cleared above, so this sum holds week 5 alone.
    r.DRCAEnlever = p.DPAAjouter + test::TFixturePlacement::Semaines(5, 5);
    r.RemplacementRessource = true;
    r.Clear();
    EXPECT_TRUE(r.DRCAEnlever.EstVide());
    EXPECT_FALSE(r.RemplacementRessource);
}

}  // namespace
}  // namespace orv
