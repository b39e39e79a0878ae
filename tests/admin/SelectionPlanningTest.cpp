// The planning choice list over the users base's server profiles, and the print options.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "admin/selection/KXSelec.h"
#include "admin/selection/SelectionPlanning.h"
#include "foundation/settings/OptionsImpression.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/ModalesEssai.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/lists/TarquoStringList.h"

namespace orv {
namespace {

using namespace orv::test;

// A users base with no built-in rows, registered as the manager's.
struct BasePlannings {
    // Gestion is built on the base that Essai owns, so Essai is declared first: it is constructed
    // before Gestion and destroyed after it.
    BasePlannings() : Essai(false) {
        Gestion =
            Ref<TGestionBaseUtilisateursFactice>(Creer<TGestionBaseUtilisateursFactice>(Essai.Base.get()));
        Gestion->Enregistrer();
    }
    // Adds one profile and returns the number AjouterArticle gives it, which the tests compare
    // with what the list offers and returns.
    uint32_t Planning(const QString& ANom, bool ACharge, bool AEnService) {
        TypeProfilServeur r;
        Essai.Profils().InitialiserArticle(&r);
        r.Nom = ANom;
        // Each profile gets its own listening port: 4001 for the first, 4002 for the second, and
        // so on.
        r.PortTcpEcoute = QString::number(4000 + ++FPorts);
        r.Charge = ACharge;
        r.EnService = AEnService;
        return Essai.Profils().AjouterArticle(r);
    }
    TBaseUtilisateursEssai Essai;
    Ref<TGestionBaseUtilisateursFactice> Gestion;

private:
    int FPorts = 0;
};

// What the list showed when the modal window opened, then the button pressed.
struct Observation {
    // Stays at -1 if the window never opens, which tells that case apart from an empty list, which
    // gives 0.
    int Lignes = -1;
    TEnsembleLignes Coches;
    QStringList Textes;
    QString Titre, Caption;
    bool ValiderActif = false;
};

// Opens the real choice window, records its state in AObservation and closes it with one click.
// The result is ChoisirPlanning's own answer: the chosen profile's number, or 0 when nothing is
// chosen.
uint32_t ChoisirEtObserver(Observation& AObservation, bool AValider, uint32_t APreSelection,
                           bool ASansCharges, bool ASansNonEnService) {
    // Set up before ChoisirPlanning, which returns only once the window is closed. The handler
    // therefore has to do both the reading and the closing click.
    test::ReponsesAux<TKXSelec> reponseModale({[&, AValider](TKXSelec& modale) {
        auto* fenetre = &modale;
        TListeSelec* liste = fenetre->Liste();
        AObservation.Lignes = liste->NombreLignes();
        AObservation.Coches = liste->Coches();
        AObservation.Caption = fenetre->GetCaption();
        liste->Contenu()->TitreColonne(liste, 0, AObservation.Titre);
        for (int i = 0; i < liste->NombreLignes(); ++i) {
            QString texte;
            bool figee = false;
            liste->Contenu()->TexteCellule(liste, 0, texte, figee, i);
            AObservation.Textes << texte;
        }
        // Read before the click, because this state also decides which button can close the
        // window.
        AObservation.ValiderActif = fenetre->BoutonValider->isEnabled();
        // A disabled "Valider" would leave the window open: it is cancelled instead.
        QTest::mouseClick(
            AValider && AObservation.ValiderActif ? fenetre->BoutonValider : fenetre->BoutonFermer,
            Qt::LeftButton);
    }});
    return ChoisirPlanning(QRect(200, 100, 30, 20), APreSelection, ASansCharges, ASansNonEnService);
}

TEST(ChoisirPlanning, SansPlanningLaListeEstVideEtAnnulerDonne0) {
    BasePlannings base;
    Observation vue;
    EXPECT_EQ(ChoisirEtObserver(vue, false, 0, true, false), 0u);
    EXPECT_EQ(vue.Lignes, 0);
    EXPECT_EQ(vue.Caption, "Sélection de plannings");
    EXPECT_EQ(vue.Titre, "Label");
}

TEST(ChoisirPlanning, LesFiltresLaissentDeCoteLesPlanningsCharges) {
    BasePlannings base;
    const uint32_t a = base.Planning(u"Lettres"_qs, true, true);
    const uint32_t b = base.Planning(u"Sciences"_qs, true, false);
    Observation vue;
    // Every planning loaded by a server: nothing to choose with SansCharges.
    EXPECT_EQ(ChoisirEtObserver(vue, false, 0, true, false), 0u);
    EXPECT_EQ(vue.Lignes, 0);

    const uint32_t c = base.Planning(u"Droit"_qs, false, false);
    const uint32_t d = base.Planning(u"Médecine"_qs, false, true);
    struct Cas {
        bool SansCharges, SansNonEnService;
        std::vector<uint32_t> Profils;
    };
    // The two filters add up. Lettres (a) and Sciences (b) are loaded, Droit (c) and Médecine (d)
    // are not; a and d are in service. SansCharges leaves c and d, SansNonEnService leaves a and
    // d, and both together leave only d. The expected lists follow the order of addition, not the
    // names.
    for (const Cas& cas : {Cas{false, false, {a, b, c, d}}, Cas{true, false, {c, d}},
                           Cas{false, true, {a, d}}, Cas{true, true, {d}}}) {
        // The content is filled directly, without a window, so the profile numbers behind the rows
        // can be compared and not just their labels.
        TFrameDecoSelecPlanning contenu(0, cas.SansCharges, cas.SansNonEnService);
        TEnsembleLignes coches, decoches;
        // Starts at a count no list can have, so the check below proves that Remplir sets it.
        int n = -1;
        EXPECT_NE(contenu.Remplir(nullptr, coches, 0, n, decoches), 1);
        EXPECT_EQ(contenu.Profils(), cas.Profils);
        EXPECT_EQ(n, int(cas.Profils.size()));
    }
    Observation textes;
    ChoisirEtObserver(textes, false, 0, true, false);
    EXPECT_EQ(textes.Textes, (QStringList{"Droit", "Médecine"}));
}

TEST(ChoisirPlanning, UnePreSelectionFiltreeLaisseLaSelectionVide) {
    BasePlannings base;
    const uint32_t charge = base.Planning(u"Lettres"_qs, true, true);
    const uint32_t libre = base.Planning(u"Droit"_qs, false, true);
    TFrameDecoSelecPlanning contenu(charge, true, false);
    // Begins with a stale ticked row, 5, to show that Remplir clears the set when the pre-selected
    // planning is filtered out.
    TEnsembleLignes coches{5}, decoches;
    int n = 0;
    contenu.Remplir(nullptr, coches, 0, n, decoches);
    EXPECT_TRUE(coches.empty());
    EXPECT_EQ(contenu.Selection(), 0u);

    // Nothing chosen: no validation, and the answer is 0; a pre-selection shown is selected
    // and chosen.
    Observation vide;
    // Validation is asked for, but the button is disabled with no row selected, so the helper
    // presses BoutonFermer and the answer is 0.
    EXPECT_EQ(ChoisirEtObserver(vide, true, charge, true, false), 0u);
    EXPECT_TRUE(vide.Coches.empty());
    EXPECT_FALSE(vide.ValiderActif);
    Observation choisie;
    EXPECT_EQ(ChoisirEtObserver(choisie, true, libre, true, false), libre);
    // Ticked rows are positions in the list, not profile numbers: with Lettres filtered out, Droit
    // is row 0.
    EXPECT_EQ(choisie.Coches, TEnsembleLignes{0});
}

TEST(ChoisirPlanning, UneListeDUnSeulPlanningSeMontre) {
    BasePlannings base;
    const uint32_t seul = base.Planning(u"Lettres"_qs, false, true);
    Observation vue;
    // The pre-selection is the only possible answer, so the returned number alone would not prove
    // that the window opened; the line count below does, since it would otherwise still be -1.
    EXPECT_EQ(ChoisirEtObserver(vue, true, seul, true, false), seul);
    EXPECT_EQ(vue.Lignes, 1);
}

TEST(OptionsImpression, DeuxInterrupteursNommesLiesAuxIndicateurs) {
    TOptionsWrapperImpressionOV options;
    EXPECT_EQ(options.NomOptions(), "Options OV Impression");
    options.Initialiser();
    // Fatal because the loops below use the indices 0 and 1 without further checks.
    ASSERT_EQ(options.GetNbOptions(), 2);
    QStringList identifiants, descriptions;
    for (int i = 0; i < 2; ++i) {
        identifiants << options.GetStrIdentifiant(i);
        descriptions << options.GetStrDescription(i);
        EXPECT_TRUE(options.GetEstValeurParDefaut(i));
    }
    // Sorted so that the test does not depend on the order in which the options are numbered. The
    // descriptions are looked up by content for the same reason.
    identifiants.sort();
    EXPECT_EQ(identifiants, (QStringList{"ReinitialisationParametres", "TraceCadre"}));
    EXPECT_TRUE(descriptions.contains("trace les cadres d'impression"));
    EXPECT_TRUE(
        descriptions.contains(u"Réinitialise parametres à chaque ouverture de fiche d'impression"_qs));
    // Toggled in the editor, a switch reaches its flag when validated.
    EXPECT_FALSE(TraceCadreImpression);
    EXPECT_FALSE(ReinitialisationParametresImpression);
    // Each option is edited exactly once, which turns it from off to on; a second edit would be
    // another toggle. The flags are read only after Valider, the step that carries the edited
    // values over to them.
    for (int i = 0; i < 2; ++i) options.EditerOptionNumero(i, nullptr);
    options.Valider();
    EXPECT_TRUE(TraceCadreImpression);
    EXPECT_TRUE(ReinitialisationParametresImpression);
    // The start-up puts them off again; without a file they stay off.
    QTemporaryDir dossier;
    // The temporary folder is new and empty, so no saved setting can turn a flag back on. The
    // flags are global: this call also keeps the values set above from reaching later tests in the
    // same process.
    InitialiserOptionsImpression(dossier.path());
    EXPECT_FALSE(TraceCadreImpression);
    EXPECT_FALSE(ReinitialisationParametresImpression);
}

}  // namespace
}  // namespace orv
