// The automatic export settings offscreen over a served base: what each dialog shows of its
// record, what a validation keeps or stores, and what the commands send to the tasks service.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "admin/scheduled/ArchivageEtSauvegarde.h"
#include "admin/scheduled/ExportationsAutomatiques.h"
#include "admin/scheduled/FichesParametresAuto.h"
#include "foundation/runtime/Extensions.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Etablissement.h"
#include "support/BaseServieVide.h"
#include "support/JournauxTemoin.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/ModalesEssai.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/EditsSkin.h"

using namespace orv;
using namespace orv::test;

namespace {

using F = TypeFrequenceImportExport;

// The dialogs and commands find the base and the caller through the shared administration context,
// which this fixture points at a base of its own for the length of a test.
class ExportationsAutomatiques : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Base.Creer());
        TContexteAdministration& c = ContexteAdministration();
        // Kept whole before the changes, since other tests use the same context.
        Ancien = c;
        c.Base = [this] { return Base.Net(); };
        c.Appelant = [] { return AppelantServeur(); };
        // The final slash is part of the value: the tests append file names to it directly and
        // expect it back in the stored folder.
        Exports = Base.Dossier.filePath(u"Exports/"_qs);
        QDir().mkpath(Exports);
    }
    // The context's Base function captures the fixture, so it must not stay behind once the test
    // is over.
    void TearDown() override { ContexteAdministration() = Ancien; }
    // Reads the stored settings straight from the table, without passing through the dialogs or
    // the service.
    TParametresTaches& Bloc() { return Base.Table<TParametresTaches>(); }
    // The main establishment (made when the base has none) given that hosting number through
    // its service.
    uint32_t EtablissementHeberge(const QString& ANumero) {
        // The number tests as false when the base has no establishment; Creer then fills it
        // through its last argument, so it is valid for the change of hosting number in either
        // case.
        TNumero<TXiEtablissement> n = Base.Table<TXiEtablissement>().PremierEtablissementDeRang(0);
        if (!n) Base.Service<IServiceEtablissement>()->Creer(0, u"0750001A"_qs, n);
        Base.Service<IServiceEtablissement>()->ModifierNumeroHebergement(n, ANumero);
        return n;
    }
    QString Hebergement(uint32_t AEtablissement) {
        TypeEtablissement e;
        // ASSERT cannot be used in a function that returns a value, so a failed read is reported
        // and the text of an untouched record is returned.
        EXPECT_TRUE(Base.Table<TXiEtablissement>().EssayerLireArticle(AEtablissement, &e));
        return e.NumeroHebergement;
    }

    TBaseServieVide Base;
    TContexteAdministration Ancien;
    QString Exports;
};

TEST_F(ExportationsAutomatiques, AStoredSavingFrequencyShowsNoRadioTickedAndIsKept) {
    TFicheExportationAutoSemravel fiche(Base.Net());
    // The hour is a fraction of a day, 0.25 being 06:00, and the interval is 6 hours. Both are
    // kept in the record although the frequency uses neither.
    fiche.InitialiserParametres({Exports, true, F::FE_Enregistrement, 0.25, 6,
                                 TypeGestionGroupeExportVersSemravel::GGEP_ConservationDansListeGroupe});
    // The radio button for this frequency is hidden, so a record that holds it has no visible
    // choice to tick and both others stay off.
    EXPECT_TRUE(fiche.RadioSave->isHidden());
    EXPECT_FALSE(fiche.RadioHeureFixe->Checked());
    EXPECT_FALSE(fiche.RadioIntervalleHeures->Checked());
    EXPECT_FALSE(fiche.CBFrequence->isEnabled());
    // The list starts at 2 hours, so the position is the interval less 2: 6 hours sits at position
    // 4, and the 11 items run from 2 to 12.
    EXPECT_EQ(fiche.CBFrequence->currentIndex(), 4);
    EXPECT_EQ(fiche.CBFrequence->currentText(), u"6 heures"_qs);
    EXPECT_EQ(fiche.CBFrequence->count(), 11);
    EXPECT_TRUE(fiche.RadioConserver->Checked());
    // With no radio button ticked, validating leaves the frequency and interval as they were
    // given, instead of taking one of the visible choices by default.
    ASSERT_TRUE(fiche.BtnValiderClick());
    EXPECT_EQ(fiche.Parametres.Frequence, F::FE_Enregistrement);
    EXPECT_EQ(fiche.Parametres.Intervalle, 6);
    EXPECT_EQ(fiche.Parametres.Repertoire, Exports);

    // Switched off with nothing visible selected, the fixed time is offered.
    fiche.InitialiserParametres({Exports, false, F::FE_Enregistrement, 0.25, 6,
                                 TypeGestionGroupeExportVersSemravel::GGEP_Suppression});
    EXPECT_TRUE(fiche.RadioHeureFixe->Checked());
    EXPECT_TRUE(fiche.RadioSupprimer->Checked());
    // The button is ticked but greyed, as the export itself is off.
    EXPECT_FALSE(fiche.RadioHeureFixe->isEnabled());
}

// The keeping choice reads whole, with its accents, on two lines above the deleting one; an
// interval never set shows its nearest item, which a validation keeps.
TEST_F(ExportationsAutomatiques, TheSiblingDialogShowsItsWholeChoiceAndAChosenInterval) {
    TFicheExportationAutoSemravel fiche(Base.Net());
    // An interval of 0 is below the first item of the list, 2 hours.
    fiche.InitialiserParametres({Exports, true, F::FE_IntervalleRegulier, 0, 0,
                                 TypeGestionGroupeExportVersSemravel::GGEP_ConservationDansListeGroupe});
    const TKXCustomCBRB& conserver = *fiche.RadioConserver;
    EXPECT_EQ(conserver.Caption(),
              u"Conserver ces regroupements dans Orvelane, ils apparaîtront dans la liste des regroupements "
              u"(recommandé)"_qs);
    // The text must end at least 10 pixels before the right edge, so the caption has to wrap and
    // not run out of the window.
    EXPECT_LE(conserver.geometry().right(), fiche.Client()->width() - 10);
    // A height below the natural one would cut the second line.
    EXPECT_GE(conserver.height(), conserver.TailleNaturelle().height());
    EXPECT_GT(conserver.height(), fiche.RadioSupprimer->height());  // wrapped
    // From here down, each control must start no higher than the bottom of the one above it, and
    // the last must end inside the client area. A caption that takes more lines therefore has to
    // push the rest down without an overlap.
    EXPECT_GE(fiche.RadioSupprimer->y(), conserver.geometry().bottom());
    EXPECT_GE(fiche.pnlRepertoire->y(), fiche.RadioSupprimer->geometry().bottom());
    EXPECT_GE(fiche.BtnValider->y(), fiche.pnlRepertoire->geometry().bottom());
    EXPECT_LE(fiche.BtnValider->geometry().bottom(), fiche.Client()->height());

    EXPECT_EQ(fiche.CBFrequence->currentText(), u"2 heures"_qs);
    ASSERT_TRUE(fiche.BtnValiderClick());
    EXPECT_EQ(fiche.Parametres.Intervalle, 2);
}

TEST_F(ExportationsAutomatiques, TheIntervalListStandsForTwoToTwelveHours) {
    TFicheExportAutoSQL fiche(Base.Net());
    // The format given is FSSQL_Aucun, which has no text of its own in the list: the dialog shows
    // MySQL, and that is what validating stores.
    fiche.InitialiserParametres({Exports, true, F::FE_IntervalleRegulier, 0, 6,
                                 TypeFormatSpecifiqueSQL::FSSQL_Aucun, u"base.sql"_qs,
                                 TypeEncodageFichier::TEF_Utf8});
    EXPECT_EQ(fiche.CBFrequence->currentIndex(), 4);
    // In interval mode the list is open and the fixed hour closed.
    EXPECT_TRUE(fiche.CBFrequence->isEnabled());
    EXPECT_FALSE(fiche.PanelHeureExport->isEnabled());
    EXPECT_EQ(fiche.CBFormat->currentText(), u"MySQL"_qs);
    // The dialog shows the folder and the file name as one path; validating splits them again, so
    // NomFichier comes back as "base.sql" alone.
    EXPECT_EQ(fiche.EditChemin1Etab->text(), Exports + u"base.sql"_qs);
    // Position 10 is the last item: 10 + 2 = 12 hours.
    fiche.CBFrequence->setCurrentIndex(10);
    ASSERT_TRUE(fiche.BtnValiderClick());
    EXPECT_EQ(fiche.Parametres.Intervalle, 12);
    EXPECT_EQ(fiche.Parametres.Format, TypeFormatSpecifiqueSQL::FSSQL_MySQL);
    EXPECT_EQ(fiche.Parametres.Frequence, F::FE_IntervalleRegulier);
    EXPECT_EQ(fiche.Parametres.NomFichier, u"base.sql"_qs);
    EXPECT_EQ(fiche.Parametres.Encodage, TypeEncodageFichier::TEF_Utf8);
    EXPECT_TRUE(fiche.RBUTF8->Checked());
}

TEST_F(ExportationsAutomatiques, AnEncodingAndAnOracleFormatRoundTrip) {
    // Two encodings and two formats, each pair set so that neither value could come back by
    // mistake for the other case's.
    const struct {
        TypeEncodageFichier Encodage;
        TypeFormatSpecifiqueSQL Format;
    } cas[] = {{TypeEncodageFichier::TEF_ANSI, TypeFormatSpecifiqueSQL::FSSQL_Oracle},
               {TypeEncodageFichier::TEF_Unicode, TypeFormatSpecifiqueSQL::FSSQL_MySQL}};
    for (const auto& c : cas) {
        TFicheExportAutoSQL fiche(Base.Net());
        fiche.InitialiserParametres(
            {Exports, true, F::FE_HeureFixe, 0.5, 2, c.Format, u"b.sql"_qs, c.Encodage});
        ASSERT_TRUE(fiche.BtnValiderClick());
        EXPECT_EQ(fiche.Parametres.Encodage, c.Encodage);
        EXPECT_EQ(fiche.Parametres.Format, c.Format);
        // 0.5 is noon; the hour must come through the dialog's text and back without drifting.
        EXPECT_DOUBLE_EQ(fiche.Parametres.Heure, 0.5);
    }
}

TEST_F(ExportationsAutomatiques, ADeletedFolderKeepsTheDialogOpenWhileTheExportIsOn) {
    MessagesSimplesTemoin messages;
    const TParametresExportAutoSQL donnes{Exports,
                                          true,
                                          F::FE_HeureFixe,
                                          0.5,
                                          2,
                                          TypeFormatSpecifiqueSQL::FSSQL_Oracle,
                                          u"b.sql"_qs,
                                          TypeEncodageFichier::TEF_ANSI};
    TFicheExportAutoSQL fiche(Base.Net());
    fiche.InitialiserParametres(donnes);
    // Removed after the dialog was filled, so the check at validation must look at the disk again
    // and not rely on what it found on opening.
    ASSERT_TRUE(QDir(Exports).removeRecursively());
    EXPECT_FALSE(fiche.BtnValiderClick());
    ASSERT_EQ(messages->Messages.size(), 1);
    EXPECT_EQ(messages->Messages[0], u"Le répertoire "_qs + Exports + u" n'existe pas !"_qs);
    EXPECT_EQ(messages->Titres[0], u"Configuration incomplète"_qs);
    // Off, it closes and the values given go back.
    fiche.CheckBoxActiver->SetChecked(false);
    // An export that is off needs no folder, so validation passes and no second message is added.
    EXPECT_TRUE(fiche.BtnValiderClick());
    EXPECT_EQ(messages->Messages.size(), 1);
    EXPECT_EQ(fiche.Parametres.Repertoire, Exports);
    // The box is unticked, yet Parametres still holds the values given, Actif included: in this
    // case the field does not tell the state of the box.
    EXPECT_TRUE(fiche.Parametres.Actif);

    TFicheExportationAutoSemravel semravel(Base.Net());
    // Opened on a folder that exists; the text is then changed to the one removed, so the check
    // bears on what is typed.
    semravel.InitialiserParametres({Base.Dossier.path() + u"/"_qs, true, F::FE_HeureFixe, 0.5, 2,
                                    TypeGestionGroupeExportVersSemravel::GGEP_Suppression});
    semravel.EditChemin1Etab->setText(Exports);
    EXPECT_FALSE(semravel.BtnValiderClick());
    ASSERT_EQ(messages->Messages.size(), 2);
    EXPECT_EQ(messages->Messages[1], u"Le répertoire "_qs + Exports + u" n'existe pas !"_qs);
}

TEST_F(ExportationsAutomatiques, TheHostedExportSwitchedOnWithoutANumberSaysWhyAndStaysOpen) {
    MessagesSimplesTemoin messages;
    const Ref<TJournauxTemoin> journaux = orv::Creer<TJournauxTemoin>();
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       static_cast<IJournauxEvenements*>(journaux.get()));
    // An establishment exists but has an empty hosting number, so it is the number that is lacking
    // and not the establishment.
    const uint32_t etablissement = EtablissementHeberge(QString());
    TFicheExportationAutoSemravel fiche(Base.Net());
    // The mode is set before the record is shown, so the dialog is filled as a hosted one.
    fiche.ModeHeberge = true;
    fiche.InitialiserParametres({QString(), false, F::FE_HeureFixe, 0.5, 2, {}});
    fiche.CheckBoxActiver->SetChecked(true);
    EXPECT_FALSE(fiche.BtnValiderClick());
    // Taken out before the assertions: a fatal one would leave the test at once, with this witness
    // still in the shared registry.
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    const QString attendu =
        u"Pour activer l'export vers le serveur hébergé, donnez le numéro d'hébergement de l'établissement."_qs;
    ASSERT_EQ(messages->Messages.size(), 1);
    EXPECT_EQ(messages->Messages[0], attendu);
    EXPECT_EQ(messages->Titres[0], u"Configuration incomplète"_qs);
    EXPECT_EQ(journaux->Evenements,
              QStringList{u"Export|Avertissement|Configuration incomplète|"_qs + attendu + u"|1"_qs});
    // The refused validation wrote nothing to the establishment.
    EXPECT_EQ(Hebergement(etablissement), QString());
}

TEST_F(ExportationsAutomatiques, ATextExportToAFolderTheServerDoesNotWriteToIsRefusedNamingIt) {
    TParametresAutoBaseServie servis(Base.Net(), AppelantServeur());
    TParametresExportAutoASCII p;
    p.Repertoire = u"/etc/"_qs;
    p.NomFichier = u"cours"_qs;
    p.Extension = u".txt"_qs;
    p.Actif = true;
    // Caught by hand and not with EXPECT_THROW, because the text of the exception is checked as
    // well.
    try {
        servis.StockerExport(TypeExportAsciiAutomatique::teaMatiere, p);
        // Reached only if no exception came, which would mean the folder was accepted.
        ADD_FAILURE() << "stored";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  u"Le répertoire /etc/ est refusé : le serveur n'écrit que dans son dossier de "
                  u"données ou dans le dossier de la base."_qs);
    }
    // The same record with only the folder changed is stored, so the refusal was due to the folder
    // and to nothing else in it.
    p.Repertoire = Exports;
    EXPECT_NO_THROW(servis.StockerExport(TypeExportAsciiAutomatique::teaMatiere, p));
}

TEST_F(ExportationsAutomatiques, AHostingNumberHidesTheFolderInFolderMode) {
    EtablissementHeberge(u"H123"_qs);
    TFicheExportationAutoSemravel fiche(Base.Net());
    // ModeHeberge is left alone here, unlike in the hosted tests: the number belongs to the
    // establishment and acts on the dialog even in folder mode.
    fiche.InitialiserParametres({Exports, false, F::FE_HeureFixe, 0, 2, {}});
    // The dialog is never shown, so its show handler is called by hand. For the same reason the
    // checks use isHidden, which tells whether a control was itself hidden, and not isVisible,
    // which needs a shown window.
    fiche.FormShow();
    EXPECT_FALSE(fiche.Label4->isHidden());
    EXPECT_TRUE(fiche.EditChemin1Etab->isHidden());
    EXPECT_TRUE(fiche.pnlNumHeberge->isHidden());
}

// The hosted export switched off erases the hosting number at once, and the command sends
// the settings with an empty folder.
TEST_F(ExportationsAutomatiques, TheHostedExportSwitchedOffEmptiesTheNumberAndSendsNoFolder) {
    const uint32_t etablissement = EtablissementHeberge(u"H123"_qs);
    // An active export with a folder is stored first, so that the later checks for "off" and for
    // an empty folder see a real change. The call must report Fait, or the rest would prove
    // nothing.
    ASSERT_EQ(AppelerServiceBaseServie<IServiceParametresTaches>(
                  Base.Net(), AppelantServeur(),
                  [&](IServiceParametresTaches& S) {
                      S.ModifierParametresExportationSemravel(
                          Exports, true, F::FE_HeureFixe, 0.25, 2,
                          TypeGestionGroupeExportVersSemravel::GGEP_Suppression);
                  }),
              TypeAppelServi::Fait);
    bool vu = false;
    // The answer must be in place before the command runs, because the command does not return
    // until its modal dialog has closed.
    test::ReponsesAux<TFicheExportationAutoSemravel> reponseModale(
        {[&](TFicheExportationAutoSemravel& modale) {
            auto* fiche = &modale;
            // The checks in this function count only if it ran; the flag shows that the dialog
            // really opened.
            vu = true;
            EXPECT_FALSE(fiche->pnlNumHeberge->isHidden());
            EXPECT_TRUE(fiche->EditChemin1Etab->isHidden());
            EXPECT_EQ(fiche->EditNumHeberge->text(), u"H123"_qs);
            fiche->CheckBoxActiver->SetChecked(false);
            // Closes as the button would: accepted only when validation agrees.
            if (fiche->BtnValiderClick()) fiche->accept();
        }});
    // True asks for the hosted form of the dialog, with the number in place of the folder.
    AfficherExportationAutoSemravel(true);
    ASSERT_TRUE(vu);
    EXPECT_EQ(Hebergement(etablissement), QString());
    EXPECT_FALSE(Bloc().ExportAutoSemravel().Actif);
    EXPECT_EQ(Bloc().ExportAutoSemravel().Repertoire, QString());
}

// Safe form: a folder outside the places the server writes to is refused by the service;
// the base keeps its settings.
TEST_F(ExportationsAutomatiques, AnSQLFolderOutsideTheConfinedPlacesIsNotStored) {
    QTemporaryDir ailleurs;
    test::ReponsesAux<TFicheExportAutoSQL> reponseModale({[&](TFicheExportAutoSQL& modale) {
        auto* fiche = &modale;
        fiche->CheckBoxActiver->SetChecked(true);
        // This folder exists, so the check on missing folders does not stop it and the refusal is
        // left to the service.
        fiche->EditChemin1Etab->setText(ailleurs.filePath(u"x.sql"_qs));
        if (fiche->BtnValiderClick()) fiche->accept();
    }});
    AfficherExportAutoSQL();
    EXPECT_FALSE(Bloc().ExportAutoSQL().Actif);
    // The file name did not get through either: the settings are refused as a whole, not stored
    // without their folder.
    EXPECT_NE(Bloc().ExportAutoSQL().NomFichier, u"x.sql"_qs);

    // The same steps with a folder inside the base's own, as a counterpart: they succeed, so the
    // first attempt failed because of its place.
    test::ReponsesAux<TFicheExportAutoSQL> secondeReponse({[&](TFicheExportAutoSQL& modale) {
        auto* fiche = &modale;
        fiche->CheckBoxActiver->SetChecked(true);
        fiche->EditChemin1Etab->setText(Exports + u"x.sql"_qs);
        if (fiche->BtnValiderClick()) fiche->accept();
    }});
    AfficherExportAutoSQL();
    EXPECT_TRUE(Bloc().ExportAutoSQL().Actif);
    // The single path typed is stored in two parts, the folder with its final slash and the file
    // name.
    EXPECT_EQ(Bloc().ExportAutoSQL().Repertoire, Exports);
    EXPECT_EQ(Bloc().ExportAutoSQL().NomFichier, u"x.sql"_qs);
}

}  // namespace
