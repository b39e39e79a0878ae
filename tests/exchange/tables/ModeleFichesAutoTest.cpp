// The rules of the automatic export and import settings dialogs on an empty served base: the
// file name and the separator rules, a table without saved settings, the ExportTiers layout,
// the preview's lines, the saving and storing (with their refusals), and the import's skipped
// lines, extension and data file choice.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "exchange/tables/ImportExportProfesseur.h"
#include "exchange/tables/ModeleFichesAuto.h"
#include "exchange/tables/TablesEssai.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Extensions.h"
#include "model/schema/BaseXiOV.h"
#include "persistance/NetBase.h"
#include "support/BaseServieVide.h"
#include "support/JournauxTemoin.h"
#include "support/MessagesSimplesTemoin.h"

namespace orv {
namespace {

using TF = TypeFrequenceImportExport;

// Stores into the base's block as the tasks service would, or refuses.
class ServisEssai : public IParametresAutoServis {
public:
    // Holds a reference to the caller's base, not a copy, so the base must outlive this service.
    explicit ServisEssai(TBaseXiOV& ABase) : FBase(ABase) {}
    // The refusal is thrown before the block is touched, so a refused store leaves both the saved
    // settings and the counter as they were.
    void StockerExport(TypeExportAsciiAutomatique AType,
                       const TParametresExportAutoASCII& AParametres) override {
        if (Refuser) throw Exception(u"refus"_qs);
        FBase.ObjetRequis<TParametresTaches>()->SetExportAutoASCII(AType, AParametres);
        ++Stockages;
    }
    void StockerImport(TypeImportAsciiAutomatique AType,
                       const TParametresImportAutoASCII& AParametres) override {
        if (Refuser) throw Exception(u"refus"_qs);
        FBase.ObjetRequis<TParametresTaches>()->SetImportAutoASCII(AType, AParametres);
        ++Stockages;
    }
    // Counts the request without running an export, so a launch has no effect on the base or the
    // disk here.
    void LancerExport(TypeExportAsciiAutomatique) override { ++Lancements; }
    void LancerImport(TypeImportAsciiAutomatique) override { ++Lancements; }

    // Read at the moment of the call, so a test can store normally first and then switch to
    // refusing on the same service.
    bool Refuser = false;
    // Stockages adds up export and import stores together. Tests therefore compare it with a value
    // taken just before the step they check, not with a fixed number.
    int Stockages = 0, Lancements = 0;

private:
    TBaseXiOV& FBase;
};

// Gives each test a fresh served base, the service that stores into it and an existing export
// folder. The dialogs under test take the base pointer and the service, and the tests then read
// the outcome back through Bloc().
class FichesAutoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure inside Creer() would return from that function alone. The wrapper makes
        // SetUp stop as well, so the next lines don't use a base that was not built.
        ASSERT_NO_FATAL_FAILURE(B.Creer());
        Xi = dynamic_cast<TBaseXiOV*>(B.Net()->BaseXi());
        ASSERT_NE(Xi, nullptr);
        Servis = std::make_unique<ServisEssai>(*Xi);
        // The trailing slash is kept in Dossier, so tests can append a bare file name to it. The
        // folder is created on disk because storing is refused when the folder is absent.
        Dossier = B.Dossier.filePath(u"Exports/"_qs);
        ASSERT_TRUE(QDir().mkpath(Dossier));
    }
    // Returns the block held by the base, the same one ServisEssai writes to. Tests use it both to
    // preset settings before a dialog reads them and to check what was stored.
    TParametresTaches& Bloc() { return *Xi->ObjetRequis<TParametresTaches>(); }
    // Walks the export positions, not the table's own column positions, so the result lists the
    // selected columns in the order they will be written.
    QStringList Exportes(TViewImportExportTable& AVue) {
        QStringList l;
        for (int i = 0; i < AVue.GetNombreChampsAExporter(); ++i) l << AVue.GetNomChampParPositionExport(i);
        return l;
    }

    // Declared before Servis, so it is destroyed after it. The service's reference into the base
    // thus stays valid for the service's whole life.
    test::TBaseServieVide B;
    // Points into the base owned by B and must not be deleted. It is null until SetUp has run.
    TBaseXiOV* Xi = nullptr;
    std::unique_ptr<ServisEssai> Servis;
    QString Dossier;
};

TEST_F(FichesAutoTest, TheFileNameIsMadeSafeWhileTypedAndClearedBackToTheDefault) {
    TModeleFicheNewExport m(Xi, *Servis);
    m.Initialiser();
    // Pairs of typed and kept names. Blank input falls back to the default, a space inside becomes
    // an underscore, and accents and path characters are dropped: "Été 2012/13" loses its accents
    // and slash and gives "Ete_201213".
    const struct {
        const char16_t* Tape;
        const char16_t* Garde;
    } cas[] = {{u"", u"EXPAUTO_CRS"},        {u"   ", u"EXPAUTO_CRS"}, {u"cours/2026", u"cours2026"},
               {u"mes cours", u"mes_cours"}, {u"a\\b:c|d", u"abcd"},   {u"Été 2012/13", u"Ete_201213"}};
    for (const auto& c : cas) {
        // Cleared for each case so that the flag checked below comes from this call, including the
        // cases where the name falls back to the default.
        m.Modifie = false;
        EXPECT_EQ(m.SetNomFichier(QString::fromUtf16(c.Tape)), QString::fromUtf16(c.Garde))
            << QString::fromUtf16(c.Tape).toStdString();
        EXPECT_TRUE(m.Modifie);
        EXPECT_TRUE(m.ExporterMaintenantActif());
    }
}

TEST_F(FichesAutoTest, CommaAndDecimalDurationsExcludeEachOther) {
    TModeleFicheNewExport m(Xi, *Servis);
    m.Initialiser();
    m.SetTypeCible(tceTexteAvecSeparateur);
    // The semicolon conflicts with neither option, so both are available here. This is the
    // baseline for the two exclusions that follow.
    m.ChoisirSeparateur(TypeSeparateurAffiche::PointVirgule);
    EXPECT_TRUE(m.VirguleActive());
    EXPECT_TRUE(m.DureeEnDecimalActive());
    m.ChoisirSeparateur(TypeSeparateurAffiche::Virgule);
    EXPECT_FALSE(m.DureeEnDecimalActive());
    m.SetCase(TypeCaseExport::DureeEnDecimal, true);  // refused while "Virgule" is ticked
    EXPECT_FALSE(m.Case(TypeCaseExport::DureeEnDecimal));
    // The same exclusion in the other direction: leaving the comma frees the decimal durations,
    // and ticking them then makes the comma unavailable.
    m.ChoisirSeparateur(TypeSeparateurAffiche::Tabulation);
    m.SetCase(TypeCaseExport::DureeEnDecimal, true);
    EXPECT_FALSE(m.VirguleActive());
    // Fixed columns: no separator at all, "Virgule" included.
    m.SetCase(TypeCaseExport::DureeEnDecimal, false);
    m.SetTypeCible(tceTexteLongueurFixe);
    EXPECT_FALSE(m.VirguleActive());
    EXPECT_FALSE(m.SeparateursActifs());
    // "Autre" takes the first character typed, none when empty, and only while ticked.
    m.SetTexteAutre(u"|"_qs);
    EXPECT_EQ(m.Separateur(), QChar(u'\t'));
    m.ChoisirSeparateur(TypeSeparateurAffiche::Autre, u"#"_qs);
    EXPECT_EQ(m.Separateur(), QChar(u'#'));
    // Emptying the text gives the null character. It falls back neither to the earlier '#' nor to
    // the tab.
    m.SetTexteAutre(QString());
    EXPECT_EQ(m.Separateur(), QChar(0));
}

TEST_F(FichesAutoTest, ATableWithoutSettingsSelectsAllItsColumnsAndMarksTheDialogModified) {
    TModeleFicheNewExport m(Xi, *Servis);
    m.Initialiser();
    EXPECT_EQ(m.Vue().GetNomRefTableCourante(), u"Cours"_qs);
    EXPECT_FALSE(m.Modifie);  // the opening clears it
    const int enseignants = m.Vue().PositionTable(u"Enseignants"_qs);
    ASSERT_GE(enseignants, 0);
    // The block holds no settings for this table, so choosing it builds a default selection that
    // has not been saved. That is why the dialog counts as modified although the user changed
    // nothing.
    m.ChoisirTable(enseignants);
    EXPECT_TRUE(m.Modifie);
    EXPECT_TRUE(m.Vue().FormatTableVide());
    // Refers to the view of the table that is active now. After the table changes further down,
    // the view is asked for again instead of reusing this reference.
    TViewImportExportTable& t = *m.Vue().ViewTable();
    EXPECT_EQ(t.GetNombreChampsAExporter(), t.GetNombreChamps());
    EXPECT_EQ(m.TypeActif(), TypeExportAsciiAutomatique::teaEnseignant);
    // The block's default names no folder yet: nothing to read, and nothing said.
    EXPECT_EQ(m.FichierFormat(), QString());
    EXPECT_EQ(m.NomFormatAffiche(), u"ExportAuto"_qs);

    // Saved, the table reads its own choice back and is no longer modified.
    t.SetChoixTous(false);
    t.SetExportChampParNom(t.GetNomChampParPosition(0));
    m.SetRepertoire(Dossier);
    ASSERT_TRUE(m.Enregistrer(Dossier + u"profs.xml"_qs));
    EXPECT_EQ(Bloc().GetExportAutoASCII(TypeExportAsciiAutomatique::teaEnseignant).NomFormat,
              Dossier + u"profs.xml"_qs);
    // Leaving for another table and coming back makes the dialog read the saved settings again,
    // instead of showing what is still in memory.
    m.ChoisirTable(m.Vue().PositionTable(u"Cours"_qs));
    m.ChoisirTable(enseignants);
    EXPECT_FALSE(m.Modifie);
    EXPECT_EQ(m.NomFormatAffiche(), u"profs"_qs);
    EXPECT_EQ(m.Vue().ViewTable()->GetNombreChampsAExporter(), 1);
}

TEST_F(FichesAutoTest, TickingExportTiersAgainResetsTheCoursesColumnsToItsLayout) {
    TModeleFicheNewExport m(Xi, *Servis);
    m.Initialiser();
    ASSERT_TRUE(m.OptionVisible(toeChampsExportTiers));
    // The expected columns in their export order. XT_TDOPT_CODE belongs to the two columns that
    // exist in the table only while the box is ticked, as the column counts below show.
    const QStringList disposition = {u"DTDEBUT"_qs,     u"HRDEBUT"_qs,      u"HRFIN"_qs,
                                     u"Code_MAT"_qs,    u"NomPerso_ENS"_qs, u"NOMO_SAL"_qs,
                                     u"XT_DIP_CODE"_qs, u"XT_TDOPT_CODE"_qs};
    // Translates the exported paths back to field names by comparing each with the path of every
    // name in the layout. The export order is kept, so a missing or misplaced column changes the
    // list. The view is fetched on each call, since ticking the box changes it.
    const auto noms = [&] {
        QStringList l;
        TViewImportExportTable& t = *m.Vue().ViewTable();
        TImportExport* table = m.Vue().Table();
        for (const QString& p : Exportes(t))
            for (const QString& n : disposition)
                if (table->GetPathChampParNomRef(n) == p) l << n;
        return l;
    };
    m.SetExportTiers(true);
    EXPECT_EQ(noms(), disposition);
    EXPECT_EQ(m.TypeCible(), tceTexteAvecSeparateur);
    EXPECT_EQ(m.Separateur(), QChar(u'\t'));
    EXPECT_FALSE(m.Case(TypeCaseExport::Entete));
    EXPECT_TRUE(m.Case(TypeCaseExport::DeployerRessource));
    EXPECT_TRUE(m.Case(TypeCaseExport::DetailParSeance));
    EXPECT_FALSE(m.Case(TypeCaseExport::ProfAvecCivilite));
    // Columns changed by hand, then the box unticked and ticked again.
    TViewImportExportTable& t = *m.Vue().ViewTable();
    // Counted while the box is ticked, so it includes the two added columns. Unticking must give
    // this count less two, and ticking again must return to it exactly.
    const int colonnes = t.GetNombreChamps();
    t.SetChoixTous(true);
    m.SetExportTiers(false);
    EXPECT_EQ(t.GetNombreChamps(), colonnes - 2);
    EXPECT_EQ(t.GetPositionExportParNom(u"XT_TDOPT_CODE"_qs), -1);
    m.SetExportTiers(true);
    EXPECT_EQ(noms(), disposition);
    EXPECT_EQ(m.Vue().ViewTable()->GetNombreChamps(), colonnes);  // added once
    // Another table is left alone.
    TModeleFicheNewExport autre(Xi, *Servis);
    autre.Initialiser();
    autre.ChoisirTable(autre.Vue().PositionTable(u"Enseignants"_qs));
    const int avant = autre.Vue().ViewTable()->GetNombreChampsAExporter();
    // Called directly on the view while Enseignants is active, to show that the layout is applied
    // by table and leaves this selection's size unchanged.
    autre.Vue().InitialiserExportTiers(true);
    EXPECT_EQ(autre.Vue().ViewTable()->GetNombreChampsAExporter(), avant);
}

TEST_F(FichesAutoTest, ThePreviewShowsTenLinesOrAllWithAGuillemetBetweenColumns) {
    // Twelve teachers: the preview stops at ten data lines, after the header.
    QStringList lignes = {u"NOM;PRENOM"_qs};
    for (int i = 0; i < 12; ++i) lignes << u"Prof"_qs + QString::number(i) + u";Anne"_qs;
    // The first line names the fields and is not counted, so twelve data lines must give twelve
    // accepted.
    ASSERT_EQ(test::ImporterLignes(*TImportExport::Creer<TImportProfesseur>(Xi), lignes), 12);
    TModeleFicheNewExport m(Xi, *Servis);
    m.Initialiser();
    m.ChoisirTable(m.Vue().PositionTable(u"Enseignants"_qs));
    TViewImportExportTable& t = *m.Vue().ViewTable();
    // With no saved settings all columns start selected, so the choice is emptied before taking
    // two. Two are needed for a separator to appear in a line.
    t.SetChoixTous(false);
    t.SetExportChampParPosition(0);
    t.SetExportChampParPosition(1);
    m.SetTypeCible(tceTexteAvecSeparateur);
    m.ChoisirSeparateur(TypeSeparateurAffiche::Tabulation);
    m.SetCase(TypeCaseExport::Entete, true);
    QStringList l = m.LignesApercu();
    ASSERT_EQ(l.size(), 11);
    EXPECT_TRUE(l[1].contains(u'»')) << l[1].toStdString();
    EXPECT_FALSE(l[1].contains(u'\t'));
    m.SetToutVisualiser(true);
    // The header plus all twelve teachers.
    EXPECT_EQ(m.LignesApercu().size(), 13);
    t.SetChoixTous(false);
    // With no column selected there is nothing to show, not even a header line.
    EXPECT_TRUE(m.LignesApercu().isEmpty());
}

TEST_F(FichesAutoTest, SavingAsksBeforeReplacingAnExistingFileAndStoresWhatTheRunUses) {
    // Collects the messages the dialog would show, so their number, title and text can be checked
    // without a window.
    test::MessagesSimplesTemoin messages;
    TModeleFicheNewExport m(Xi, *Servis);
    m.Initialiser();
    const QString affiche = Dossier + u"ExportAuto.xml"_qs, autre = Dossier + u"autre.xml"_qs;
    TParametresExportAutoASCII p0 = Bloc().GetExportAutoASCII(TypeExportAsciiAutomatique::teaCours);
    p0.Repertoire = Dossier;
    Bloc().SetExportAutoASCII(TypeExportAsciiAutomatique::teaCours, p0);
    // Choosing the table that is already active makes the dialog read the block again, which is
    // how it picks up the folder just preset.
    m.ChoisirTable(m.TableActive());
    EXPECT_FALSE(m.RemplacementADemander(affiche));  // not there yet
    // Empty files are enough, since the question depends on the file being there and not on its
    // content.
    for (const QString& f : {affiche, autre}) {
        QFile fichier(f);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    }
    m.ChoisirTable(m.TableActive());
    EXPECT_EQ(m.NomFormatAffiche(), u"ExportAuto"_qs);
    EXPECT_TRUE(m.RemplacementADemander(affiche));
    EXPECT_TRUE(m.RemplacementADemander(autre));  // another format is not replaced unasked

    m.SetRepertoire(Dossier);
    m.SetNomFichier(u"cours"_qs);
    m.SetTypeCible(tceDBASE);
    m.SetActif(true);
    m.SetFrequence(TF::FE_IntervalleRegulier);
    // The list starts at 2 hours, so index 4 stands for 4 + 2 = 6 hours, the value checked in the
    // block below.
    m.SetIndexIntervalle(4);
    ASSERT_TRUE(m.Enregistrer(autre));
    const TParametresExportAutoASCII p = Bloc().GetExportAutoASCII(TypeExportAsciiAutomatique::teaCours);
    EXPECT_EQ(p.NomFormat, autre);
    EXPECT_EQ(p.Repertoire, Dossier);
    EXPECT_EQ(p.NomFichier, u"cours"_qs);
    // The extension is derived from the dBASE target; the name was typed without one.
    EXPECT_EQ(p.Extension, u".dbf"_qs);
    EXPECT_TRUE(p.Actif);
    EXPECT_EQ(p.Frequence, TF::FE_IntervalleRegulier);
    EXPECT_EQ(p.Intervalle, 6);
    EXPECT_FALSE(m.Modifie);

    // The save dialog cancelled still stores; a folder gone stores nothing, and says so only
    // while automation is on.
    EXPECT_TRUE(m.Enregistrer(QString()));
    m.SetRepertoire(B.Dossier.filePath(u"absent"_qs));
    // Taken after the successful stores and before the refusals, so the later comparison proves
    // that none of the refused attempts reached the block.
    const int stockages = Servis->Stockages;
    EXPECT_FALSE(m.Enregistrer(QString()));
    ASSERT_EQ(messages->Messages.size(), 1);
    EXPECT_EQ(messages->Titres[0], u"Configuration incomplète"_qs);
    EXPECT_TRUE(messages->Messages[0].startsWith(u"Le répertoire "_qs));
    m.SetActif(false);
    EXPECT_FALSE(m.StockerParametres());
    EXPECT_EQ(messages->Messages.size(), 1);
    // With automation still off, test mode alone is enough to make the refusal speak.
    m.EnTest = true;
    EXPECT_FALSE(m.StockerParametres());
    EXPECT_EQ(messages->Messages.size(), 2);
    // No folder at all: said as what is missing.
    m.SetRepertoire(QString());
    EXPECT_FALSE(m.StockerParametres());
    ASSERT_EQ(messages->Messages.size(), 3);
    EXPECT_EQ(messages->Messages[2], u"Aucun répertoire d'export n'a été spécifié"_qs);
    // Drops the third message and its title so that the service's refusal lands at index 2 again.
    messages->Messages.removeLast();
    messages->Titres.removeLast();
    EXPECT_EQ(Servis->Stockages, stockages);
    // A refusal of the service answers false, and is said and journaled with its text.
    m.EnTest = false;
    m.SetRepertoire(Dossier);
    Servis->Refuser = true;
    const Ref<test::TJournauxTemoin> journaux = Creer<test::TJournauxTemoin>();
    // The journal is registered just around the one call and removed straight after, so that no
    // other test writes to it.
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       static_cast<IJournauxEvenements*>(journaux.get()));
    EXPECT_FALSE(m.StockerParametres());
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    ASSERT_EQ(messages->Messages.size(), 3);
    EXPECT_EQ(messages->Messages[2], u"refus"_qs);
    EXPECT_EQ(messages->Titres[2], u"Configuration incomplète"_qs);
    EXPECT_EQ(journaux->Evenements, QStringList{u"Export|Avertissement|Configuration incomplète|refus|1"_qs});
}

TEST_F(FichesAutoTest, TheSettingsFileIsWhereTheRunLooksAndARefusedOneIsSaid) {
    QTemporaryDir dehors;  // outside both the data folder and the base's
    const QString ailleurs = dehors.path() + u"/"_qs;
    // An empty name means the default file in the folder, a bare name is looked up in the folder,
    // and a full path is used without it. A path that climbs out of the folder or lies in the
    // outside one is refused with a message, while a bare name with no folder gives nothing,
    // silently.
    const struct {
        QString NomFormat, Repertoire, Fichier;
        bool Message;
    } cas[] = {
        {{}, Dossier, Dossier + u"DefautExportAuto.xml"_qs, false},
        {u"profs.xml"_qs, Dossier, Dossier + u"profs.xml"_qs, false},
        {Dossier + u"profs.xml"_qs, {}, Dossier + u"profs.xml"_qs, false},
        {u"profs.xml"_qs, {}, {}, false},  // no folder chosen yet
        {u"../profs.xml"_qs, Dossier, {}, true},
        {u"profs.xml"_qs, ailleurs, {}, true},
        {ailleurs + u"profs.xml"_qs, Dossier, {}, true},
    };
    for (const auto& c : cas) {
        // A new collector for each case, so the count below belongs to this case alone.
        test::MessagesSimplesTemoin messages;
        TParametresExportAutoASCII p = Bloc().GetExportAutoASCII(TypeExportAsciiAutomatique::teaCours);
        p.NomFormat = c.NomFormat;
        p.Repertoire = c.Repertoire;
        Bloc().SetExportAutoASCII(TypeExportAsciiAutomatique::teaCours, p);
        TModeleFicheNewExport m(Xi, *Servis);
        m.Initialiser();
        // Names the failing case in the test output, since the checks run in a loop.
        const std::string ligne = (c.NomFormat + u" | "_qs + c.Repertoire).toStdString();
        EXPECT_EQ(m.FichierFormat(), c.Fichier) << ligne;
        ASSERT_EQ(messages->Messages.size(), c.Message ? 1 : 0) << ligne;
        if (c.Message)
            EXPECT_EQ(messages->Messages[0],
                      u"Fichier de format non autorisé : "_qs +
                          (c.NomFormat.isEmpty() ? u"DefautExportAuto.xml"_qs : c.NomFormat));
    }

    // Saving or loading there is refused too: nothing is written, read or stored.
    TParametresExportAutoASCII p = Bloc().GetExportAutoASCII(TypeExportAsciiAutomatique::teaCours);
    // The last case left a refused path in the block. It is put back to the default name and a
    // valid folder, so the dialog opens without a message of its own.
    p.NomFormat.clear();
    p.Repertoire = Dossier;
    Bloc().SetExportAutoASCII(TypeExportAsciiAutomatique::teaCours, p);
    test::MessagesSimplesTemoin messages;
    TModeleFicheNewExport m(Xi, *Servis);
    m.Initialiser();
    m.SetRepertoire(Dossier);
    const int stockages = Servis->Stockages;
    EXPECT_FALSE(m.Enregistrer(ailleurs + u"profs.xml"_qs));
    EXPECT_FALSE(QFile::exists(ailleurs + u"profs.xml"_qs));
    EXPECT_EQ(Servis->Stockages, stockages);
    ASSERT_TRUE(m.Enregistrer(Dossier + u"profs.xml"_qs));
    // The copy is a settings file that was just saved correctly, so its refusal can come only from
    // where it lies.
    QFile::copy(Dossier + u"profs.xml"_qs, ailleurs + u"copie.xml"_qs);
    EXPECT_FALSE(m.ChargerFormat(ailleurs + u"copie.xml"_qs));
    EXPECT_EQ(m.FichierFormat(), Dossier + u"profs.xml"_qs);
    // One message for the refused save and one for the refused load; the successful save between
    // them adds none.
    EXPECT_EQ(messages->Messages.size(), 2) << messages->Messages.join(u'\n').toStdString();

    // The import dialog: the settings file beside the data file, under the same check.
    TModeleFicheNewImport i(Xi, *Servis);
    i.Initialiser();
    EXPECT_FALSE(i.Enregistrer(ailleurs + u"profs.xml"_qs, nullptr));
    EXPECT_EQ(messages->Messages.size(), 3);
    TParametresImportAutoASCII pi = Bloc().GetImportAutoASCII(TypeImportAsciiAutomatique::tiaEnseignant);
    pi.NomFormat.clear();
    // For an import this field holds the path of the data file itself, not a folder. The default
    // settings file is then looked for in the folder of that file.
    pi.Repertoire = Dossier + u"profs.txt"_qs;
    Bloc().SetImportAutoASCII(TypeImportAsciiAutomatique::tiaEnseignant, pi);
    i.ChoisirTable(i.TableActive());
    EXPECT_EQ(i.FichierFormat(), Dossier + u"DefautImportAuto.xml"_qs);
}

TEST_F(FichesAutoTest, AStoredHiddenFrequencyTicksNothingUnlessTheSwitchIsOff) {
    // The index is the interval less 2, so 6 hours gives 4 and 12 gives 10, while 1 and 13 are
    // outside the list and give -1. A frequency without a box of its own is shown as stored while
    // automation is on, and as the fixed hour when it is off.
    const struct {
        bool Actif;
        TF Stockee, Montree;
        int32_t Intervalle;
        int Index;
    } cas[] = {{true, TF::FE_Enregistrement, TF::FE_Enregistrement, 6, 4},
               {false, TF::FE_Fermeture, TF::FE_HeureFixe, 1, -1},
               {false, TF::FE_IntervalleRegulier, TF::FE_IntervalleRegulier, 12, 10},
               {true, TF::FE_HeureFixe, TF::FE_HeureFixe, 13, -1}};
    for (const auto& c : cas) {
        TEtatAutomatique a;
        a.Afficher(c.Actif, c.Stockee, 0.5, c.Intervalle);
        EXPECT_EQ(a.Frequence, c.Montree) << int(c.Stockee);
        EXPECT_EQ(a.IndexIntervalle, c.Index) << c.Intervalle;
        // The hour can be edited only when automation is on and its own frequency is the one
        // shown; the interval below follows the same rule.
        EXPECT_EQ(a.HeureActive(), c.Actif && c.Montree == TF::FE_HeureFixe);
        EXPECT_EQ(a.IntervalleActif(), c.Actif && c.Montree == TF::FE_IntervalleRegulier);
    }
    EXPECT_EQ(TexteIntervalleAuto(0), u"2 heures"_qs);
    EXPECT_EQ(TexteIntervalleAuto(cNombreIntervallesAuto - 1), u"12 heures"_qs);
}

// --- import

TEST_F(FichesAutoTest, WithTheHeaderBoxOffNoLineIsSkippedAndAnOddSavedCountShowsTwo) {
    TModeleFicheNewImport m(Xi, *Servis);
    m.Initialiser();
    EXPECT_EQ(m.Vue().GetNomRefTableCourante(), u"Enseignants"_qs);
    TViewSourceImportTxt& v = *m.Source().ViewSourceTxt();
    // The index is the saved count less one, so 3 gives 2. Counts outside the list, such as 0 and
    // 7, show index 1, meaning two lines. The number really skipped stays the saved one, 7 for 7,
    // or becomes 0 when the header box is off.
    const struct {
        bool Entete;
        int Sauvees, Index, Ignorees;
    } cas[] = {{true, 3, 2, 3}, {false, 3, 2, 0}, {true, 0, 1, 0},
               {true, 7, 1, 7}, {true, 5, 4, 5},  {false, 1, 0, 0}};
    for (const auto& c : cas) {
        // Written straight into the view's fields, as a loaded file would leave them, because a
        // choice in the list could not produce counts like 0 or 7.
        v.FAvecEntete = c.Entete;
        v.FNePasImporterXPremieresLignes = c.Sauvees;
        EXPECT_EQ(m.IndexLignesIgnorees(), c.Index) << c.Sauvees;
        EXPECT_EQ(m.LignesIgnorees(), c.Ignorees) << c.Sauvees << c.Entete;
    }
    m.SetAvecEntete(true);
    // Choosing from the list does set the count: index 3 means four lines.
    m.SetIndexLignesIgnorees(3);
    EXPECT_EQ(m.LignesIgnorees(), 4);
}

TEST_F(FichesAutoTest, AChosenDataFileGetsTheDefaultExtensionAndMarksTheSettingsModified) {
    test::MessagesSimplesTemoin messages;
    TModeleFicheNewImport m(Xi, *Servis);
    m.Initialiser();
    EXPECT_FALSE(m.ImporterMaintenantActif());
    // A name without extension gets ".txt", and an existing extension is kept with its case.
    const struct {
        const char16_t* Choisi;
        const char16_t* Garde;
    } cas[] = {{u"profs", u"profs.txt"}, {u"profs.TXT", u"profs.TXT"}, {u"profs.csv", u"profs.csv"}};
    // The chooser opens beside the base before any file, and reads text and CSV files.
    EXPECT_EQ(m.DossierChoixFichier(), TPath::Dossier(Bloc().CheminFichierBase()));
    EXPECT_TRUE(m.FiltreChoixFichier().startsWith(u"Fichiers texte et CSV (*.txt;*.csv)|*.txt;*.csv|"_qs));
    EXPECT_TRUE(m.FiltreChoixFichier().contains(u"|*.csv|"_qs));
    for (const auto& c : cas) {
        m.Modifie = false;
        // None of these three files exists on disk. The path is kept and marks the settings
        // modified all the same, and the absence is only reported.
        m.ChoisirFichierDonnees(Dossier + QString::fromUtf16(c.Choisi));
        EXPECT_EQ(m.FichierDonnees(), Dossier + QString::fromUtf16(c.Garde));
        EXPECT_TRUE(m.Modifie);
    }
    EXPECT_EQ(m.DossierChoixFichier(), TPath::Dossier(Dossier + u"profs.csv"_qs));
    // Absent, reported at once and named; the storing then refuses and says so while
    // automation is on.
    EXPECT_EQ(messages->Titres.value(0), u"Fichier introuvable"_qs);
    EXPECT_EQ(messages->Messages.value(0),
              u"Le fichier spécifié n'a pas été trouvé : "_qs + Dossier + u"profs.txt"_qs);
    EXPECT_FALSE(m.FichierOuvert());
    m.SetActif(true);
    EXPECT_FALSE(m.Enregistrer(QString(), nullptr));
    EXPECT_EQ(messages->Titres.last(), u"Configuration incomplète"_qs);
    EXPECT_EQ(messages->Messages.last(), u"Le fichier spécifié n'a pas été trouvé"_qs);

    // Present: "Valider"'s storing keeps it for the next run.
    const QString fichier = Dossier + u"nouveaux.txt"_qs;
    {
        // The inner block closes the file before the dialog opens it, so the written lines are on
        // disk by then.
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("NOM;PRENOM\r\nDurand;Anne\r\n");
    }
    m.ChoisirFichierDonnees(fichier);
    EXPECT_TRUE(m.FichierOuvert());
    m.ChoisirSeparateur(TypeSeparateurAffiche::PointVirgule);
    // The source columns are named by their position starting at 1, so a file of two columns gives
    // "1" and "2".
    EXPECT_EQ(m.PreparerVisualisation(), (QStringList{u"1"_qs, u"2"_qs}));
    ASSERT_TRUE(m.Modifie);
    ASSERT_TRUE(m.Enregistrer(QString(), nullptr));
    EXPECT_EQ(Bloc().GetImportAutoASCII(TypeImportAsciiAutomatique::tiaEnseignant).Repertoire, fichier);
    EXPECT_TRUE(Bloc().GetImportAutoASCII(TypeImportAsciiAutomatique::tiaEnseignant).Actif);
}

TEST_F(FichesAutoTest, TheChosenEncodingReadsTheDataFileAndIsSavedWithTheFormat) {
    const QString fichier = Dossier + u"profs.txt"_qs;
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The bytes C3 A8 and C3 A9 are è and é in UTF-8. Without a mark at the start of the file,
        // the encoding has to come from the dialog's setting.
        f.write("NOM;PRENOM\r\nLef\xC3\xA8vre;Zo\xC3\xA9\r\n");  // UTF-8 without mark
    }
    TModeleFicheNewImport m(Xi, *Servis);
    m.Initialiser();
    EXPECT_EQ(m.Encodage(), TypeEncodageFichier::TEF_ANSI);
    m.ChoisirFichierDonnees(fichier);
    m.ChoisirSeparateur(TypeSeparateurAffiche::PointVirgule);
    m.Modifie = false;
    m.SetEncodage(TypeEncodageFichier::TEF_Utf8);
    EXPECT_TRUE(m.Modifie);
    ASSERT_EQ(m.PreparerVisualisation().size(), 2);
    const std::unique_ptr<TSourceImport> s = m.Source().InitSourceImport(true);
    ASSERT_TRUE(s);
    // The source must be initialised before its current entry is read. The entry checked below is
    // the first data line, which shows that the header line has been passed over.
    s->InitialiserSource();
    const std::unique_ptr<QStringList> ligne = s->GetEntreeCourante();
    ASSERT_TRUE(ligne);
    EXPECT_EQ(*ligne, (QStringList{u"Lefèvre"_qs, u"Zoé"_qs}));

    ASSERT_TRUE(m.Enregistrer(Dossier + u"profs.xml"_qs, nullptr));
    // A second dialog starts from the stored settings, so the encoding it shows was read back and
    // not kept in memory by the first.
    TModeleFicheNewImport relu(Xi, *Servis);
    relu.Initialiser();
    EXPECT_EQ(relu.FichierFormat(), Dossier + u"profs.xml"_qs);
    EXPECT_EQ(relu.Encodage(), TypeEncodageFichier::TEF_Utf8);
}

TEST_F(FichesAutoTest, TheImportOptionsShownFollowTheActiveTable) {
    TModeleFicheNewImport m(Xi, *Servis);
    m.Initialiser();
    EXPECT_TRUE(m.OptionVisible(toiAvecListe));
    EXPECT_FALSE(m.OptionVisible(toiAffectationEtudiant));
    const int etudiants = m.Vue().PositionTable(u"Etudiants"_qs);
    ASSERT_GE(etudiants, 0);
    m.ChoisirTable(etudiants);
    EXPECT_TRUE(m.OptionVisible(toiAffectationEtudiant));
    // Unlike the export dialog, choosing a table without saved settings does not mark the import
    // as modified; changing an option does.
    EXPECT_FALSE(m.Modifie);
    m.SetRemplacerAffectations(true);
    EXPECT_TRUE(m.RemplacerAffectations());
    EXPECT_TRUE(m.Modifie);
}

}  // namespace
}  // namespace orv
