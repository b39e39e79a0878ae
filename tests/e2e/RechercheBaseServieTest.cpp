// The window's "Rechercher une base" as the program installs it, over the main-window model
// in service against the controller's stand-in: the search finds the demo's base file among
// others in the data tree, a file that is no base fails to open and leaves the dialog up,
// then the demo's base opens through the window's own opening, read as the server reads it,
// and the planning is put in service on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "admin/plannings/RechercheBase.h"
#include "e2e/FenetreServie.h"
#include "foundation/settings/KxRegistre.h"
#include "model/planning/Cours.h"
#include "peers/BancModeleServeur.h"
#include "peers/demo/PlanningDemo.h"
#include "server/ApplicationServeur.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/fenetre/InstallationFenetreServeur.h"
#include "support/FenetreServeurEssai.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/ModalesEssai.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TarquoStringList.h"

using namespace orv;
using namespace orv::test;

namespace {

// Selects the shown row of that file name, as a click does; false when none shows it.
bool SelectionnerFichier(TFicheRechercherBase& AFiche, const QString& ANom) {
    const TModeleRechercheBase& m = AFiche.Modele();
    for (int i = 0; i < m.NombreLignesAffichees(); ++i)
        if (m.LigneAffichee(i)->Nom == ANom) {
            TTarquoStringList* liste = AFiche.ListeRecherche->Liste();
            liste->ViderSelection();
            liste->AjouterLigneSelectionnee(uint32_t(i + liste->FixedRows()));
            AFiche.ListeRechercheClick();
            return true;
        }
    return false;
}

}  // namespace

TEST(RechercheBaseServie, TheDemoFoundByTheSearchOpensThroughTheWindowAndIsServed) {
    TFenetreServie servie;
    ASSERT_NO_FATAL_FAILURE(servie.Demarrer());
    TBancModeleServeur& b = servie.Banc;
    TCommandesServeurPrincipal* commandes = servie.Commandes;

    // The demo's base two levels down, a file named like a base that is none beside it.
    const QString arbre = b.Dossier.filePath(u"bases"_qs);
    ASSERT_TRUE(QDir().mkpath(arbre + u"/2026/Demo"_qs));
    const QString demo =
        EcrireBaseDemo(LireDescriptionDemo(QStringLiteral(ORV_DEMO_DESCRIPTION), TypePresetDemo::Demo),
                       arbre + u"/2026/Demo"_qs, true);
    const QString casse = arbre + u"/Casse.orv"_qs;
    {
        QFile f(casse);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pas une base");
    }
    // The window's opening reads the file as the server does; the demo then is the base.
    std::unique_ptr<TBaseDemoLue> lue;
    b.Operations->SurOuvrir = [&](const QString& AChemin) {
        b.Ouvertures << AChemin;
        try {
            lue = std::make_unique<TBaseDemoLue>(LireBaseDemo(AChemin));
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const Exception&) {
            // Not a base: the opening fails as the server's own would.
            b.Chargee = false;
            return false;
        }
        b.Chargee = true;
        return true;
    };
    b.Chargee = false;

    // The base commands wait for the data server to stop.
    b.Modele->ServeurDonnees().FermerCommunications(0, 0, true);
    ASSERT_TRUE(commandes->Etat(TypeCommandeServeur::RechercherBase).Actif);

    bool vue = false;
    test::ReponsesAuxFenetresDe<TFicheRechercherBase> reponse({[&](TFicheRechercherBase& modale) {
        TFicheRechercherBase* fiche = &modale;
        vue = true;
        EXPECT_TRUE(b.Modele->VerrouillageAutomatiqueSuspendu());
        fiche->Modele().ChangerDossier(arbre);
        fiche->RechercherClick();
        EXPECT_EQ(fiche->Modele().NbFichiersTrouves(), 2);
        ASSERT_TRUE(SelectionnerFichier(*fiche, u"Casse.orv"_qs));
        fiche->OuvrirFichierClick();
        EXPECT_TRUE(fiche->isVisible());
        ASSERT_TRUE(SelectionnerFichier(*fiche, u"Demo.orv"_qs));
        fiche->OuvrirFichierClick();
        if (fiche->isVisible()) fiche->reject();
    }});
    commandes->Executer(TypeCommandeServeur::RechercherBase);
    ASSERT_TRUE(vue);
    EXPECT_FALSE(b.Modele->VerrouillageAutomatiqueSuspendu());
    EXPECT_EQ(b.Ouvertures.mid(b.Ouvertures.size() - 2), (QStringList{casse, demo}));
    ASSERT_NE(lue, nullptr);
    EXPECT_GT(lue->Base->ObjetRequis<TXiCours>()->NombreArticles(), 0u);
    EXPECT_EQ(b.Modele->Etat(), TEtatModele::BaseChargee);

    // The planning goes back in service on the base found.
    commandes->Executer(TypeCommandeServeur::MettreEnService);
    EXPECT_TRUE(b.AttendreEtat(TEtatModele::ServeurActif)) << b.Traces.join(u'\n').toStdString();
}
