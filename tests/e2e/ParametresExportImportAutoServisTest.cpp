// The automatic export and import settings dialogs opened by the administration window's
// commands "ExportAutoTexte" and "ImportAutoTexte", offscreen, the window in service beside a
// generated planning served on loopback, with the message boxes answered by the window's
// witness: the export dialog switched to the teachers, two fields ticked in the field choice
// (the one ticked last exported last), the format saved through the save dialog and "Valider"
// storing the settings; the server's timer then writes the file in that layout. The courses
// with ExportTiers ticked, the field choice and the import dialog are grabbed into
// build/tests/captures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <memory>

#include "admin/frame/ContexteAdministration.h"
#include "admin/scheduled/FichesParametresAuto.h"
#include "e2e/FenetreServie.h"
#include "exchange/screens/FrameExportSelectionChamps.h"
#include "exchange/screens/FrameImportSelectionChamps.h"
#include "exchange/tables/ImportExportAutomatique.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Minuterie.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/parameters/ParametresTaches.h"
#include "model/schema/BaseXiOV.h"
#include "peers/controller/BancServeurDonnees.h"
#include "persistance/ListeBases.h"
#include "persistance/NetBase.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/TachesAutomatiquesServeur.h"
#include "support/GenerateurPlanning.h"
#include "support/JournauxTemoin.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/ModalesEssai.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TarquoStringList.h"

namespace orv {
namespace {

// Closes a dialog a failed assertion left open, so that its modal loop ends.
struct TFermeture {
    QDialog* Fiche;
    ~TFermeture() {
        if (Fiche && Fiche->isVisible()) Fiche->reject();
    }
};

void CapturerParametresAuto(QWidget& AFenetre, const char* ANom) {
    const QDir captures(QCoreApplication::applicationDirPath() + u"/captures"_qs);
    QDir().mkpath(captures.path());
    EXPECT_TRUE(AFenetre.grab().save(captures.filePath(QString::fromLatin1(ANom))));
}

// The save dialog answered with that file, as a person types it and presses the button.
std::unique_ptr<test::ReponsesAuxDialoguesFichiers> RepondreEnregistrement(const QString& AFichier,
                                                                           bool& AVu) {
    return std::make_unique<test::ReponsesAuxDialoguesFichiers>(
        std::deque<test::ReponsesAuxDialoguesFichiers::TReponseFichier>{[AFichier, &AVu](QFileDialog& d) {
            AVu = true;
            test::TaperNomEtValider(d, AFichier);
        }});
}

class ParametresAutoServis : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Servie.Demarrer());
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
        Base = dynamic_cast<TNetBase*>(NetBaseDeNumero(0));
        ASSERT_NE(Base, nullptr);
        Journaux = Creer<test::TJournauxTemoin>();
        TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                           static_cast<IJournauxEvenements*>(Journaux.get()));
        TSingletonDictionnaireExtensions::AjouterExtension(
            IExecutionImportExportAutoASCII::IID,
            static_cast<IExecutionImportExportAutoASCII*>(Creer<TImportExportAutomatique>()));
        // The window's screens work on the planning served here, as its supervisor.
        TContexteAdministration& c = ContexteAdministration();
        Ancien = c;
        c.Base = [this] { return Base; };
        c.Appelant = [] { return AppelantServeur(); };
        Exports = TPath::Dossier(Base->GetCheminFichier()) + u"Exports/"_qs;
        ASSERT_TRUE(QDir().mkpath(Exports));
        Horloge = std::make_unique<TMinuteriesVirtuelles>(46000.0 + 10.0 / 24.0);
        Taches = Ref<TTachesAutomatiquesServeur>(Creer<TTachesAutomatiquesServeur>(Horloge.get()));
        Taches->PlanningEnService = [] { return true; };
        Taches->SuivreBase(Base);
    }
    void TearDown() override {
        ContexteAdministration() = Ancien;
        if (Taches) Taches->SuivreBase(nullptr);
        Taches = nullptr;
        TSingletonDictionnaireExtensions::SupprimerExtension(IExecutionImportExportAutoASCII::IID);
        TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    }
    TParametresTaches& Bloc() { return *Banc.BaseServie()->ObjetRequis<TParametresTaches>(); }
    test::MessagesSimplesTemoin& Messages() { return *Servie.Messages; }
    // The window's command, as its menu runs it.
    void Executer(TypeCommandeServeur ACommande) {
        ASSERT_TRUE(Servie.Commandes->Etat(ACommande).Actif);
        Servie.Commandes->Executer(ACommande);
    }

    // The window first: the planning's bench then shares its users base and data server.
    test::TFenetreServie Servie;
    test::TBancServeurDonnees Banc;
    TContexteAdministration Ancien;
    TNetBase* Base = nullptr;
    Ref<test::TJournauxTemoin> Journaux;
    std::unique_ptr<TMinuteriesVirtuelles> Horloge;
    Ref<TTachesAutomatiquesServeur> Taches;
    QString Exports;
};

TEST_F(ParametresAutoServis, WhatTheExportDialogValidatesIsWhatTheNextTickWrites) {
    const QString format = Exports + u"profs_auto.xml"_qs;
    bool vu = false, choix = false, enregistre = false, tiers = false;
    test::ReponsesAux<TFicheNewExport> reponseExport({[&](TFicheNewExport& modale) {
        TFicheNewExport* fiche = &modale;
        const TFermeture fermeture{fiche};
        vu = true;
        EXPECT_EQ(fiche->GetCaption(), u"Export des données"_qs);
        TModeleFicheNewExport& m = fiche->Modele();
        EXPECT_EQ(m.Vue().GetNomRefTableCourante(), u"Cours"_qs);
        EXPECT_FALSE(m.Modifie);

        // The courses with ExportTiers ticked, as the person sees them.
        fiche->CBExportExportTiers->SetChecked(true);
        tiers = m.ExportTiers() && fiche->RBSeparateurTabulation->Checked();
        EXPECT_EQ(fiche->FrameChamps->Modele().NombreColonnes(), 8);
        CapturerParametresAuto(*fiche, "parametres_export_cours_exporttiers.png");

        // The teachers, without settings yet: asked to save the courses first, answered no.
        Messages()->Reponse = MS_ReponseOK;
        fiche->ChoixTypeDonneesChange(m.Vue().PositionTable(u"Enseignants"_qs));
        EXPECT_EQ(Messages()->Messages.value(Messages()->Messages.size() - 1),
                  u"Voulez-vous enregistrer ce format d'export automatique"_qs);
        Messages()->Reponse = MS_ReponseOui;
        EXPECT_TRUE(m.Modifie);
        fiche->RBExportTexteAvecSeparateur->SetChecked(true);
        fiche->RBSeparateurPointVirgule->SetChecked(true);
        fiche->CBChampsPremiereLigne->SetChecked(true);
        fiche->RBUTF8->SetChecked(true);

        // The field choice: none, then the first name and the name, in that order.
        test::ReponsesAux<TFicheExportSelectionChamps> reponseChoix(
            {[&](TFicheExportSelectionChamps& modale) {
                TFicheExportSelectionChamps* selection = &modale;
                const TFermeture fermetureSelection{selection};
                choix = true;
                TModeleFicheExportSelectionChamps& s = selection->Modele();
                if (s.TousSelectionnes()) selection->Cliquer(-1, true);
                if (!s.ChampsSelectionnes().isEmpty()) selection->Cliquer(-1, true);
                ASSERT_TRUE(s.ChampsSelectionnes().isEmpty());
                const auto ligne = [&](const QString& APath) {
                    for (int i = 0; i < s.NombreChamps(); ++i)
                        if (s.InfosChamps()[size_t(i)].NomRef == APath) return i;
                    return -1;
                };
                const int prenom = ligne(u"PROF~PRENOM_ENS"_qs), nom = ligne(u"PROF~NOM_ENS"_qs);
                ASSERT_GE(prenom, 0);
                ASSERT_GE(nom, 0);
                selection->Cliquer(prenom, true);
                selection->Cliquer(nom, true);
                EXPECT_FALSE(selection->BoutonMonter->isEnabled() && nom == 0);
                CapturerParametresAuto(*selection, "selection_champs_export.png");
                selection->ButtonOK->OnClick();
            }});
        fiche->FrameChamps->ButtonChoixColonnesClick();
        EXPECT_EQ(fiche->FrameChamps->Modele().NombreColonnes(), 2);

        fiche->EditChemin1Etab->setText(Exports);
        m.SetRepertoire(Exports);
        fiche->EditNomFichierExport->setText(u"profs auto"_qs);
        Q_EMIT fiche->EditNomFichierExport->textEdited(u"profs auto"_qs);
        EXPECT_EQ(fiche->EditNomFichierExport->text(), u"profs_auto"_qs);
        fiche->CheckBoxActiver->SetChecked(true);
        fiche->RadioIntervalleHeures->SetChecked(true);
        fiche->CBFrequence->setCurrentIndex(0);
        Q_EMIT fiche->CBFrequence->activated(0);
        const auto reponseEnregistrement = RepondreEnregistrement(format, enregistre);
        fiche->BtnValider->OnClick();
    }});
    ASSERT_NO_FATAL_FAILURE(Executer(TypeCommandeServeur::ExportAutoTexte));
    ASSERT_TRUE(vu);
    EXPECT_TRUE(tiers);
    EXPECT_TRUE(choix);
    EXPECT_TRUE(enregistre);

    const TParametresExportAutoASCII p = Bloc().GetExportAutoASCII(TypeExportAsciiAutomatique::teaEnseignant);
    EXPECT_TRUE(p.Actif);
    EXPECT_EQ(p.Frequence, TypeFrequenceImportExport::FE_IntervalleRegulier);
    EXPECT_EQ(p.Intervalle, 2);
    EXPECT_EQ(p.NomFichier, u"profs_auto"_qs);
    EXPECT_EQ(p.Extension, u".txt"_qs);
    EXPECT_TRUE(QFile::exists(format));

    // The next tick writes the teachers with the dialog's columns, separator and header.
    Horloge->Avancer(1);
    Horloge->Avancer(2 * 3600 * 1000 + 5);
    QFile f(Exports + u"profs_auto.txt"_qs);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << Journaux->Evenements.join(u'\n').toStdString();
    const QStringList lignes = QString::fromUtf8(f.readAll()).split(u"\r\n"_qs, Qt::SkipEmptyParts);
    ASSERT_GE(lignes.size(), 2);
    // The first name ticked first, though the list shows the name above it.
    EXPECT_EQ(lignes[0], u"PRENOM_ENS;NOM_ENS"_qs);
    EXPECT_EQ(lignes[1].count(u';'), 1) << lignes[1].toStdString();
    EXPECT_TRUE(Journaux->Evenements.contains(
        u"Export|Informations|Export automatique : Enseignants|Succès de l'opération|1"_qs))
        << Journaux->Evenements.join(u'\n').toStdString();
}

// "Exporter maintenant" as a person presses it: the format is offered for saving only when
// something changed since it was saved, its replacement asked once, the filter shown once;
// the field preview shows whole rows.
TEST_F(ParametresAutoServis, ExportingNowAsksToSaveOnlyAChangedFormatAndToReplaceItOnce) {
    const QString format = Exports + u"cours_auto.xml"_qs;
    bool vu = false;
    int dialogues = 0;
    QStringList filtres;
    bool confirmationDuDialogue = true;
    const auto enregistrer = [&] {
        return std::make_unique<test::ReponsesAuxDialoguesFichiers>(
            std::deque<test::ReponsesAuxDialoguesFichiers::TReponseFichier>{[&](QFileDialog& d) {
                ++dialogues;
                filtres = d.nameFilters();
                confirmationDuDialogue = !d.testOption(QFileDialog::DontConfirmOverwrite);
                test::TaperNomEtValider(d, format);
            }});
    };
    test::ReponsesAux<TFicheNewExport> reponseExport({[&](TFicheNewExport& modale) {
        TFicheNewExport* fiche = &modale;
        const TFermeture fermeture{fiche};
        vu = true;
        TModeleFicheNewExport& m = fiche->Modele();
        ASSERT_EQ(m.Vue().GetNomRefTableCourante(), u"Cours"_qs);
        // Whole rows in the preview, at the height the options leave.
        TTarquoStringList* liste = fiche->FrameChamps->AffListe->Liste();
        const int pas = liste->DefaultRowHeight() + liste->InfosVerticales().EpaisseurLigne;
        EXPECT_EQ((liste->viewport()->height() + liste->InfosVerticales().EpaisseurLigne) % pas, 0)
            << liste->viewport()->height();
        EXPECT_GT(liste->viewport()->height(), 2 * pas);

        fiche->EditChemin1Etab->setText(Exports);
        m.SetRepertoire(Exports);
        const QString fichier = Exports + m.NomFichier() + u".txt"_qs;
        {
            const auto reponse = enregistrer();
            fiche->ButtonTester->OnClick();
        }
        EXPECT_EQ(dialogues, 1);
        EXPECT_EQ(filtres, QStringList{u"Fichiers de format d'export (*.xml)"_qs});
        EXPECT_FALSE(confirmationDuDialogue);
        EXPECT_TRUE(Messages()->Messages.isEmpty()) << Messages()->Messages.join(u'|').toStdString();
        EXPECT_FALSE(m.Modifie);
        ASSERT_TRUE(QFile::exists(fichier));
        ASSERT_TRUE(QFile::remove(fichier));

        // Nothing changed: run at once, nothing asked.
        fiche->ButtonTester->OnClick();
        EXPECT_EQ(dialogues, 1);
        EXPECT_TRUE(Messages()->Messages.isEmpty()) << Messages()->Messages.join(u'|').toStdString();
        EXPECT_TRUE(QFile::exists(fichier));

        // A change: saved again, its replacement asked once.
        fiche->RBSeparateurTabulation->SetChecked(true);
        EXPECT_TRUE(m.Modifie);
        Messages()->Reponse = MS_ReponseOui;
        {
            const auto reponse = enregistrer();
            fiche->ButtonTester->OnClick();
        }
        EXPECT_EQ(dialogues, 2);
        EXPECT_EQ(Messages()->Messages,
                  QStringList{u"Voulez-vous vraiment remplacer ce fichier par le nouveau format ?"_qs});
        EXPECT_FALSE(m.Modifie);
    }});
    ASSERT_NO_FATAL_FAILURE(Executer(TypeCommandeServeur::ExportAutoTexte));
    ASSERT_TRUE(vu);
}

TEST_F(ParametresAutoServis, TheImportDialogOpensOnTheTeachersAndStoresTheDataFileChosen) {
    const QString donnees = Exports + u"nouveaux"_qs;
    {
        QFile f(donnees + u".txt"_qs);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("NOM;PRENOM\r\nNouvelleRecrue;Zo\xC3\xA9\r\n");
    }
    bool vu = false;
    test::ReponsesAux<TFicheNewImport> reponseImport({[&](TFicheNewImport& modale) {
        TFicheNewImport* fiche = &modale;
        const TFermeture fermeture{fiche};
        vu = true;
        EXPECT_EQ(fiche->GetCaption(), u"Import de données"_qs);
        TModeleFicheNewImport& m = fiche->Modele();
        EXPECT_EQ(m.Vue().GetNomRefTableCourante(), u"Enseignants"_qs);
        fiche->SelPointVirgule->SetChecked(true);
        fiche->ChoisirFichier(donnees);  // named without extension
        EXPECT_EQ(fiche->EditChemin1Etab->text(), donnees + u".txt"_qs);
        EXPECT_TRUE(m.Modifie);
        // A file without byte-order mark is read in the encoding ticked.
        EXPECT_TRUE(fiche->RBAscii->Checked());
        EXPECT_EQ(fiche->FrameChamps->Modele().Cellule(u"2"_qs, 1).Texte, u"ZoÃ©"_qs);
        fiche->RBUTF8->SetChecked(true);
        EXPECT_EQ(m.Encodage(), TypeEncodageFichier::TEF_Utf8);
        EXPECT_EQ(fiche->FrameChamps->Modele().Cellule(u"2"_qs, 1).Texte, u"Zoé"_qs);
        CapturerParametresAuto(*fiche, "parametres_import_enseignants.png");
        // "Valider" with the save dialog cancelled still stores the file chosen.
        test::ReponsesAuxDialoguesFichiers annulation({[](QFileDialog& d) { d.reject(); }});
        fiche->BtnValider->OnClick();
    }});
    ASSERT_NO_FATAL_FAILURE(Executer(TypeCommandeServeur::ImportAutoTexte));
    ASSERT_TRUE(vu);
    EXPECT_EQ(Bloc().GetImportAutoASCII(TypeImportAsciiAutomatique::tiaEnseignant).Repertoire,
              donnees + u".txt"_qs);
}

}  // namespace
}  // namespace orv
