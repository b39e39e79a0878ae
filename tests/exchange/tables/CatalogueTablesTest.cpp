// The catalogue: which tables each direction offers under the base's conditions, the
// automatic kinds' tables, the targets a view makes, and the trace files of an import.
#include <gtest/gtest.h>

#include <QFile>

#include "exchange/formats/ImportExportDBase.h"
#include "exchange/tables/CatalogueTables.h"
#include "exchange/tables/ImportExportProfesseur.h"
#include "exchange/tables/TablesEssai.h"
#include "model/parameters/ParametresConfiguration.h"
#include "support/BaseServieVide.h"

namespace orv {
namespace {

TEST(CatalogueTables, ConditionsOfTheBaseDecideWhichTablesAndPositions) {
    struct Cas {
        const char* Nom;
        TConditionsCatalogue Conditions;
        bool Export;
        QStringList Absentes, Presentes;
        int PositionEnseignants, PositionCours;
    };
    const TConditionsCatalogue tout{true, true, FRANCE};
    // Removing a table shifts the ones after it. Without curricula Cursus goes, ahead of
    // Enseignants, and both positions drop by one, 2 to 1 and 8 to 7. Without management by
    // students Etudiants and Parents go, between the two, so Enseignants stays at 2 and Cours goes
    // from 8 to 6.
    const Cas cas[] = {
        {"export, all on",
         tout,
         true,
         {u"LiensTDOptions"_qs},
         {u"Cursus"_qs, u"Etudiants"_qs, u"BaseStatutaire"_qs},
         2,
         8},
        {"import has the TD links after the courses", tout, false, {}, {u"LiensTDOptions"_qs}, 2, 8},
        {"no management by students",
         {true, false, FRANCE},
         true,
         {u"Etudiants"_qs, u"Parents"_qs},
         {},
         2,
         6},
        {"no curricula", {false, true, FRANCE}, false, {u"Cursus"_qs}, {u"Etudiants"_qs}, 1, 7},
        {"Italian distribution", {true, true, ITALIE}, true, {u"BaseStatutaire"_qs}, {u"Cursus"_qs}, 2, 8},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const QStringList cles = ClesCatalogue(c.Export, c.Conditions);
        for (const QString& a : c.Absentes) EXPECT_FALSE(cles.contains(a)) << a.toStdString();
        for (const QString& p : c.Presentes) EXPECT_TRUE(cles.contains(p)) << p.toStdString();
        EXPECT_EQ(cles.indexOf(u"Enseignants"_qs), c.PositionEnseignants);
        EXPECT_EQ(cles.indexOf(u"Cours"_qs), c.PositionCours);
        // In the import the TD links follow the courses directly: at 9 when Cours is at 8.
        if (!c.Export) EXPECT_EQ(cles.indexOf(u"LiensTDOptions"_qs), c.PositionCours + 1);
    }
    EXPECT_EQ(ClesCatalogue(false, tout).size(), ClesCatalogue(true, tout).size() + 1);
}

TEST(CatalogueTables, AutomaticKindsNameTheirTablesAndTheHistoryLabels) {
    using TE = TypeExportAsciiAutomatique;
    using TI = TypeImportAsciiAutomatique;
    EXPECT_EQ(CleTableExportAutomatique(TE::teaEnseignant), u"Enseignants"_qs);
    EXPECT_EQ(CleTableExportAutomatique(TE::teaParents), u"Parents"_qs);
    EXPECT_EQ(CleTableImportAutomatique(TI::tiaLienTDOptions), u"LiensTDOptions"_qs);
    EXPECT_EQ(CleTableImportAutomatique(TI::tiaStage), u"Stages"_qs);
    // A number that has no table gives an empty key, not an error.
    EXPECT_EQ(CleTableExportAutomatique(TE(16)), QString());
    EXPECT_EQ(LibelleTableImportAutomatique(TI::tiaGroupe), u"Regroupements"_qs);
    EXPECT_EQ(LibelleTableImportAutomatique(TI::tiaMaitreDeStage), u"Maîtres de stage"_qs);
}

class VuesCatalogueTest : public testing::Test {
protected:
    // A fatal failure inside Creer leaves only Creer. The wrapper passes it on to SetUp, and
    // googletest then skips the test body, which could not work without the base.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(B.Creer()); }
    test::TBaseServieVide B;
};

TEST_F(VuesCatalogueTest, OptionsAnswerForAbsentTablesWhoseRunsFail) {
    // Done before the views are made; the export then has no Etudiants table, yet both views still
    // answer for its options.
    B.Table<TParametresConfiguration>().SetGestionParEleves(false);
    TViewExportBaseOV exportation(true, &B.Base());
    TViewImportBaseOV importation(true, &B.Base());
    EXPECT_LT(exportation.PositionTable(u"Etudiants"_qs), 0);
    EXPECT_TRUE(exportation.GetOptions(u"Etudiants"_qs).Contient(toeUniquementPromotion));
    EXPECT_TRUE(importation.GetOptions(u"Etudiants"_qs).Contient(toiAffectationEtudiant));
    EXPECT_TRUE(exportation.GetOptionsActivesTableCourante().EstVide());
    // The kind exists but its table is absent here: the call returns false and leaves no view
    // table behind.
    EXPECT_FALSE(exportation.SetTableActivePourExportAutomatique(TypeExportAsciiAutomatique::teaEtudiant));
    EXPECT_EQ(exportation.ViewTable(), nullptr);

    ASSERT_TRUE(exportation.SetTableActivePourExportAutomatique(TypeExportAsciiAutomatique::teaEnseignant));
    EXPECT_TRUE(static_cast<TExportOV*>(exportation.Table())->SurExportAutomatique());
    EXPECT_EQ(exportation.GetTypeExportAutoTableCourante(), TypeExportAsciiAutomatique::teaEnseignant);
    EXPECT_TRUE(exportation.GetOptionsActivesTableCourante().Contient(toeFamilles));
    EXPECT_EQ(exportation.GetNomFichierTableCourante(), u"EXP_ENSEIGNANT"_qs);
    ASSERT_TRUE(importation.SetTableActivePourImportAutomatique(TypeImportAsciiAutomatique::tiaEnseignant));
    // The import offers what it declares: no line number, no occupation, the category before a label.
    const TViewImportExportTable& t = *importation.ViewTable();
    EXPECT_LT(t.GetPositionChampParNom(u"NUMERO"_qs), 0);
    EXPECT_LT(t.GetPositionChampParNom(u"INDICTEL"_qs), 0);
    EXPECT_EQ(t.GetLibelleChampParNom(t.ListeChamps()[t.ListeChamps().indexOf(
                                          importation.Table()->GetPathChampParNomRef(u"ADRESSE1"_qs))],
                                      true),
              u"Coordonnées - Adresse 1"_qs);
}

TEST_F(VuesCatalogueTest, PreviewsShowFixedColumnsAndATabAsAGuillemet) {
    TViewExportBaseOV vue(false, &B.Base());
    ASSERT_TRUE(vue.SetTableActivePourExportAutomatique(TypeExportAsciiAutomatique::teaEnseignant));
    TViewExportCibleOV cible;
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    // The last argument asks for a preview. For dBASE that gives fixed-width text columns, and the
    // real run gives the dBASE target.
    cible.FTypeCible = tceDBASE;
    EXPECT_NE(dynamic_cast<TCibleExportTxtColonnesFixes*>(
                  cible.InitCibleExport(&tampon, vue.ViewTable(), true).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<TCibleExportDBase*>(cible.InitCibleExport(&tampon, vue.ViewTable(), false).get()),
              nullptr);
    cible.FTypeCible = tceTexteAvecSeparateur;
    // A tab would not show in a preview, so the preview separates with » while the file keeps the
    // tab.
    cible.FSeparateur = u'\t';
    auto apercu = cible.InitCibleExport(&tampon, vue.ViewTable(), true);
    auto fichier = cible.InitCibleExport(&tampon, vue.ViewTable(), false);
    EXPECT_EQ(static_cast<TCibleExportTxt*>(apercu.get())->SeparateurChamps(), QChar(u'»'));
    EXPECT_EQ(static_cast<TCibleExportTxt*>(fichier.get())->SeparateurChamps(), QChar(u'\t'));
    EXPECT_EQ(cible.GetExtensionCible(), u"txt"_qs);
    cible.FTypeCible = tceXML;
    EXPECT_EQ(cible.GetFiltreCible(), u"Fichier XML (*.xml) |*.xml|"_qs);
}

TEST_F(VuesCatalogueTest, TracesKeepTheHeaderThenTheLinesAValueProblemRejected) {
    const QString chemin = B.Dossier.filePath(u"profs.csv"_qs);
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The mark is a literal of its own because the E of Enseignants is a hexadecimal digit and
        // would otherwise be read as part of the escape before it.
        f.write(
            "\xEF\xBB\xBF"
            "Enseignants de l'année\r\nNOM;CAS;UID;MDP\r\n"
            "Durand;c-1;u-1;\r\n"
            "Nom beaucoup trop long pour le champ;;\r\n"  // rejected while read: traced
            ";;\r\n"                                      // nothing to find a teacher by: counted
            "Durand;c-1;u-2\r\n"                          // refused by the teacher's rules: counted
            "Martin;;\r\n"
            "Petit;;;court\r\n");  // a password too short: traced, masked
    }
    TViewImportBaseOV vue(true, &B.Base());
    ASSERT_TRUE(vue.SetTableActivePourImportAutomatique(TypeImportAsciiAutomatique::tiaEnseignant));
    TViewImportSimulationOV source(tsiTexteAvecSeparateur);
    source.ViewSourceTxt()->FSeparateurChamps = u';';
    // Skips the title and the column names. Trace numbers start after them: Durand is 1, the long
    // name 2 and Petit 6.
    source.ViewSourceTxt()->FNePasImporterXPremieresLignes = 2;
    QFile flux(chemin);
    ASSERT_TRUE(flux.open(QIODevice::ReadOnly));
    source.SetFichierSource(&flux, chemin);
    source.SetViewTable(vue.ViewTable());
    auto* import = static_cast<TImport*>(vue.Table());
    std::unique_ptr<TSourceImport> s = source.InitSourceImport(false);
    ASSERT_TRUE(s);
    std::unique_ptr<TCorrespondanceImport> correspondance;
    s->InitialiserCorrespondance(correspondance);
    // Without correction, a value too long rejects its line.
    correspondance->SetAutoCorrection(false);
    for (const auto& [colonne, champ] :
         {std::pair{u"1"_qs, u"NOM"_qs}, {u"2"_qs, u"CAS"_qs}, {u"3"_qs, u"UID"_qs}, {u"4"_qs, u"MDP"_qs}})
        correspondance->Associer(colonne, import->GetChampParPath(import->GetPathChampParNomRef(champ)));
    // Read from the mapping, so it comes after the loop that fills it; column 4 is then masked in
    // both traces.
    source.SetColonnesMasquees(TViewImportSimulationOV::ColonnesDuChamp(*correspondance, u"MDP"_qs));
    const int acceptees =
        import->LancerImport(*s, *correspondance,
                             [&](TypeCodeValidationImportExport ACode, const void*,
                                 const EExceptionImportExport* AExcept, int ANumero, const QStringList&) {
                                 source.HandlerErreurImportPourLog(*import, ACode, AExcept, ANumero);
                             });
    // Closed before the two files are read back below, so that their content is complete.
    source.CloreFichiersLog();
    // Durand and Martin pass. With three ignored and one in error this accounts for the six lines.
    EXPECT_EQ(acceptees, 2);
    EXPECT_EQ(import->NbLigneIgnoree(), 3);
    EXPECT_EQ(static_cast<TImportAvecRapport*>(import)->NbLignesErreurs(), 1);

    // Both traces lie beside the source and take its base name.
    QFile err(B.Dossier.filePath(u"profs.err"_qs)), log(B.Dossier.filePath(u"profs.log"_qs));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    // The two skipped lines come first, then the long name and Petit. The empty line and the
    // second Durand were only counted, so they are not here.
    EXPECT_EQ(QString::fromUtf8(err.readAll()),
              u"Enseignants de l'année\r\nNOM;CAS;UID;MDP\r\nNom beaucoup trop long pour le champ;;\r\n"
              u"Petit;;;********\r\n"_qs);
    EXPECT_EQ(err.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions{});
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString traces = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(traces.contains(u"2 : Nom beaucoup trop long pour le champ;;"_qs)) << traces.toStdString();
    EXPECT_TRUE(traces.contains(u"6 : Petit;;;********"_qs)) << traces.toStdString();
    // The refused password is in neither file: the .err text above holds stars, and this rules it
    // out of the log.
    EXPECT_FALSE(traces.contains(u"court"_qs)) << traces.toStdString();
}

TEST_F(VuesCatalogueTest, TheRejectedLinesFileStartsWithTheHeaderDecodedOnceInUtf8) {
    const QString chemin = B.Dossier.filePath(u"eleves.csv"_qs);
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Pr\xC3\xA9nom;Nom\r\nZo\xC3\xA9;Lef\xC3\xA8vre\r\n");  // UTF-8 without mark
    }
    TViewImportSimulationOV source(tsiTexteAvecSeparateur);
    source.ViewSourceTxt()->FSeparateurChamps = u';';
    // The file has no mark, so the encoding is given here.
    source.ViewSourceTxt()->FEncodage = TypeEncodageFichier::TEF_Utf8;
    QFile flux(chemin);
    ASSERT_TRUE(flux.open(QIODevice::ReadOnly));
    source.SetFichierSource(&flux, chemin);
    // Preparing the source is enough to write the header; no line is imported, and the temporary
    // result is dropped at once.
    ASSERT_TRUE(source.InitSourceImport(false));
    source.CloreFichiersLog();
    QFile err(B.Dossier.filePath(u"eleves.err"_qs));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    // Compared as bytes: é is C3 A9, and encoding it twice would give C3 83 C2 A9 and fail.
    EXPECT_EQ(err.readAll(), QByteArray("Pr\xC3\xA9nom;Nom\r\n"));
}

TEST(CatalogueTables, SavedSettingsWithoutTracesTurnThemOff) {
    TViewImportSimulationOV source(tsiTexteAvecSeparateur);
    EXPECT_TRUE(source.AvecFichierDeLog());
    TProprietes sans;
    source.LireOptions(sans);
    // A missing FICHIERLOG reads as off and overrides the default, which is on.
    EXPECT_FALSE(source.AvecFichierDeLog());
    TProprietes avec;
    avec.Affecter(u"FICHIERLOG", true);
    source.LireOptions(avec);
    EXPECT_TRUE(source.AvecFichierDeLog());
}

}  // namespace
}  // namespace orv
