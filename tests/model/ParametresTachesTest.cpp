/*
 * Checks the block that holds the settings of scheduled work: automatic imports and exports,
 * server save, archiving and automatic save. A typical test copies one record out of the block,
 * changes some fields and hands it back; the block then records the changed fields as a command in
 * a fake persistence, and replaying those commands on a second block must give the same settings.
 * Defaults depend on the clock, the base path and the data folder, so the helpers put these in
 * place before the block is initialised. Other tests cover the SQL row and the folders writers may
 * reach.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/settings/OptionsDebug.h"
#include "model/parameters/CustomTime.h"
#include "model/parameters/HorlogeParametres.h"
#include "model/parameters/ParametresTaches.h"
#include "model/sql/StructureTable.h"
#include "support/BlocParametresBranche.h"
#include "support/ParametresBaseFactices.h"

using namespace orv;
using namespace orv::test;

namespace {

using Persistance = TPersistanceParametresFactice;

// A data folder of its own, registered as the running program's for the test's length.
class TContexteTaches : public IContexteProcessus {
public:
    // The folder member already exists when this body registers the object, and the destructor
    // body withdraws it before the folder is destroyed.
    TContexteTaches() { DefinirContexteProcessus(this); }
    ~TContexteTaches() { RetirerContexteProcessus(this); }
    QString RepertoireDonnees() override { return FDossier.path() + u'/'; }
    QString NomDuProgramme() const override { return QStringLiteral("serveur"); }

private:
    QTemporaryDir FDossier;
};

// A fixed "now" for the block's defaults.
class THorlogeFixe {
public:
    // DefinirHorlogeParametres returns the clock it replaces; keeping it lets nested fixed clocks
    // unwind in reverse order.
    explicit THorlogeFixe(TDateTime AMaintenant)
        : FAvant(DefinirHorlogeParametres([AMaintenant] { return AMaintenant; })) {}
    ~THorlogeFixe() { DefinirHorlogeParametres(FAvant); }

private:
    TypeHorlogeParametres FAvant;
};

// A block with its defaults, recording into a persistence that names the base file.
struct TachesBranchees {
    // The persistence, with its path, is attached before Initialiser because the default save and
    // archive folders are derived from the base path at that moment. Attached later, the block
    // would start from an empty path.
    explicit TachesBranchees(const QString& ACheminBase = QStringLiteral("/bases/Lycee/Lycee 2013.orv")) {
        persistance.Chemin = ACheminBase;
        bloc.SetPersistance(&persistance);
        bloc.Initialiser();
    }
    ~TachesBranchees() { bloc.SetPersistance(nullptr); }

    // The names of the parameters of command k, sorted.
    QStringList Noms(size_t k) const {
        QStringList noms;
        for (const auto& p : persistance.Commandes.at(k).Parametres) noms << p->GetNom();
        noms.sort();
        return noms;
    }
    void RejouerSur(TParametresTaches& ACopie) const { persistance.RejouerSur(ACopie); }

    Persistance persistance;
    TParametresTaches bloc;
};

// Every stored setting in one text, to compare two blocks whole.
QString Empreinte(const TParametresTaches& B) {
    // The automatic save is left out of the text: its changes are not recorded, so a replay could
    // not bring them over.
    QStringList r;
    // Seventeen significant digits tell any two different doubles apart, so even a tiny drift of a
    // date in a replay shows.
    const auto t = [](TDateTime d) { return QString::number(double(d), 'g', 17); };
    const auto& s = B.ExportAutoSemravel();
    r << s.Repertoire << QString::number(s.Actif) << QString::number(int(s.Frequence)) << t(s.Heure)
      << QString::number(s.Intervalle) << QString::number(int(s.GestionGroupe));
    const auto& q = B.ExportAutoSQL();
    r << q.Repertoire << QString::number(q.Actif) << QString::number(int(q.Frequence)) << t(q.Heure)
      << QString::number(q.Intervalle) << QString::number(int(q.Format)) << q.NomFichier
      << QString::number(int(q.Encodage));
    // The cast relies on the kinds being numbered from 0 to cNombreExportsAscii - 1 without a gap;
    // the import and ICAL loops do the same.
    for (int i = 0; i < cNombreExportsAscii; ++i) {
        const auto e = B.GetExportAutoASCII(TypeExportAsciiAutomatique(i));
        r << e.NomFormat << e.Repertoire << e.NomFichier << e.Extension << QString::number(e.Actif)
          << QString::number(int(e.Frequence)) << t(e.Heure) << QString::number(e.Intervalle);
    }
    for (int i = 0; i < cNombreImportsAscii; ++i) {
        const auto e = B.GetImportAutoASCII(TypeImportAsciiAutomatique(i));
        r << e.NomFormat << e.Repertoire << QString::number(e.Actif) << QString::number(int(e.Frequence))
          << t(e.Heure) << QString::number(e.Intervalle);
    }
    for (int i = 0; i < cNombreExportsICAL; ++i) {
        const auto e = B.GetExportAutoICAL(TypeGenreRessourceGrilleImp(i));
        r << e.Repertoire << e.NomFichier << e.Extension << QString::number(e.Actif)
          << QString::number(int(e.Frequence)) << t(e.Heure) << QString::number(e.Intervalle)
          << QString::number(e.NomFichierAvecUID) << QString::number(e.NomFichierAvecCleUnique);
    }
    const auto& sv = B.SauvegardeServeur();
    r << QString::number(sv.SauvegardeActive) << QString::number(sv.FrequenceSauvegarde)
      << sv.RepertoireSauvegarde << t(sv.DateProchaineSauvegarde);
    const auto& a = B.ArchivageServeur();
    r << QString::number(a.ArchivageActif) << QString::number(a.AvecFichierExterne) << t(a.HeureArchivage)
      << QString::number(a.NombreArchives) << a.RepertoireArchivage << t(a.DateProchainArchivage);
    return r.join(u'|');
}

}  // namespace

// The setter compares the record it is given with the one the block holds and adds a parameter for
// each field that differs. For records that exist once per kind, the name ends with the kind's
// number: H5 is the time of ASCII export 5, CLE10 and UID10 belong to ICAL kind 10.
TEST(ParametresTaches, ACommandCarriesOnlyTheChangedFieldsNamedWithTheKind) {
    const THorlogeFixe horloge(EncodeDate(2013, 3, 5) + EncodeTime(9, 0, 0, 0));
    TachesBranchees b;

    // This is a copy: a change to it reaches the block only through the setter, where it is
    // compared and recorded.
    auto export5 = b.bloc.GetExportAutoASCII(TypeExportAsciiAutomatique(5));
    b.bloc.SetExportAutoASCII(TypeExportAsciiAutomatique(5), export5);
    EXPECT_TRUE(b.persistance.Commandes.empty()) << "an unchanged record records nothing";

    export5.Heure = TCustomTime::EncoderHeures(6, 30);
    b.bloc.SetExportAutoASCII(TypeExportAsciiAutomatique(5), export5);
    ASSERT_EQ(b.persistance.Commandes.size(), 1u);
    EXPECT_EQ(b.persistance.Commandes[0].Numero, int32_t(TParametresTaches::cCmdExportAutoASCII));
    EXPECT_EQ(b.persistance.Commandes[0].Option, 1) << "recorded even while recording is off";
    EXPECT_EQ(b.Noms(0), QStringList{QStringLiteral("H5")});

    // Times are compared to the millisecond: a smaller drift is no change.
    export5.Heure += 0.0004 / 86400;
    // A TDateTime counts days, so 0.0004 / 86400 is 0.4 ms, too little to move 06:30 to another
    // millisecond; the count stays at 1.
    b.bloc.SetExportAutoASCII(TypeExportAsciiAutomatique(5), export5);
    EXPECT_EQ(b.persistance.Commandes.size(), 1u);

    auto archivage = b.bloc.ArchivageServeur();
    archivage.NombreArchives = 3;
    archivage.AvecFichierExterne = true;
    archivage.RepertoireArchivage = QStringLiteral("/bases/Lycee/Archives");
    b.bloc.SetArchivageServeur(archivage);
    EXPECT_EQ(b.Noms(1), (QStringList{"Ext", "NB", "REP"}));

    auto ical = b.bloc.GetExportAutoICAL(TypeGenreRessourceGrilleImp::MaitreDeStageImp);
    ical.NomFichierAvecUID = true;
    ical.NomFichierAvecCleUnique = false;
    b.bloc.SetExportAutoICAL(TypeGenreRessourceGrilleImp::MaitreDeStageImp, ical);
    EXPECT_EQ(b.Noms(2), (QStringList{"CLE10", "UID10"}));
}

// A name missing from the dictionary means that the field keeps its value, not that it goes back
// to zero or to a default.
TEST(ParametresTaches, ReplayingAnArrayCommandChangesOnlyTheFieldsItNames) {
    const THorlogeFixe horloge(EncodeDate(2013, 3, 5) + EncodeTime(9, 0, 0, 0));
    TachesBranchees b;
    TParametresTaches attendu;
    // The persistence is attached only while the defaults are computed, which gives both blocks
    // the same base path. Once detached, the setter called on this block below adds no command.
    attendu.SetPersistance(&b.persistance);
    attendu.Initialiser();
    attendu.SetPersistance(nullptr);

    TDictionnaireParametres d;
    // AC2 is the active flag of kind 2, teaGroupe. The name is given twice, as the dictionary key
    // and as the parameter's own name.
    d.Add(QStringLiteral("AC2"), TParametresBase::CreerParametreBooleen(true, QStringLiteral("AC2")));
    b.bloc.ExecuterCommande(TParametresTaches::cCmdExportAutoASCII, d);

    EXPECT_TRUE(b.bloc.GetExportAutoASCII(TypeExportAsciiAutomatique::teaGroupe).Actif);
    auto groupe = attendu.GetExportAutoASCII(TypeExportAsciiAutomatique::teaGroupe);
    groupe.Actif = true;
    attendu.SetExportAutoASCII(TypeExportAsciiAutomatique::teaGroupe, groupe);
    // Comparing the whole text also catches a write to a neighbouring kind, which the check on
    // Actif alone would miss.
    EXPECT_EQ(Empreinte(b.bloc), Empreinte(attendu));
}

// Commands carry only differences, so the copy has to start from the same defaults as the source,
// hence the shared fixed clock and base path. Each of the seven setters changes at least one field
// and so yields one command.
TEST(ParametresTaches, EveryRecordedCommandReplaysToTheSameSettings) {
    const THorlogeFixe horloge(EncodeDate(2013, 3, 5) + EncodeTime(9, 0, 0, 0));
    TachesBranchees b;
    TParametresTaches copie;
    copie.SetPersistance(&b.persistance);
    copie.Initialiser();
    copie.SetPersistance(nullptr);  // the replay records nothing

    auto s = b.bloc.ExportAutoSemravel();
    s.Actif = true;
    s.GestionGroupe = TypeGestionGroupeExportVersSemravel::GGEP_Suppression;
    s.Intervalle = 3;
    b.bloc.SetExportAutoSemravel(s);
    auto sv = b.bloc.SauvegardeServeur();
    sv.FrequenceSauvegarde = 8;
    sv.DateProchaineSauvegarde += 1;
    b.bloc.SetSauvegardeServeur(sv);
    auto a = b.bloc.ArchivageServeur();
    a.HeureArchivage = TCustomTime::EncoderHeures(22, 15);
    b.bloc.SetArchivageServeur(a);
    auto e = b.bloc.GetExportAutoASCII(TypeExportAsciiAutomatique::teaStage);
    e.NomFormat = QStringLiteral("Autre.xml");
    e.Frequence = TypeFrequenceImportExport::FE_IntervalleRegulier;
    b.bloc.SetExportAutoASCII(TypeExportAsciiAutomatique::teaStage, e);
    auto i = b.bloc.GetImportAutoASCII(TypeImportAsciiAutomatique::tiaLienTDOptions);
    i.Repertoire = QStringLiteral("imports");
    b.bloc.SetImportAutoASCII(TypeImportAsciiAutomatique::tiaLienTDOptions, i);
    auto q = b.bloc.ExportAutoSQL();
    q.Format = TypeFormatSpecifiqueSQL::FSSQL_Oracle;
    q.Encodage = TypeEncodageFichier::TEF_ANSI;
    q.NomFichier = QStringLiteral("base.sql");
    b.bloc.SetExportAutoSQL(q);
    auto c = b.bloc.GetExportAutoICAL(TypeGenreRessourceGrilleImp::SalleImp);
    c.Actif = true;
    b.bloc.SetExportAutoICAL(TypeGenreRessourceGrilleImp::SalleImp, c);

    ASSERT_EQ(b.persistance.Commandes.size(), 7u);
    b.RejouerSur(copie);
    EXPECT_EQ(Empreinte(copie), Empreinte(b.bloc));
}

// Each of the four setters opens a transaction, which counts one preparation, but leaves no
// command behind, so these values would not reach another block through a replay.
TEST(ParametresTaches, TheAutomaticSaveChangesAreNeverRecorded) {
    TachesBranchees b;
    b.bloc.SetSauvegardeAutoActive(false);
    b.bloc.SetSauvegardeAutoRepertoire(QStringLiteral("/bases/ailleurs"));
    b.bloc.SetSauvegardeAutoFrequence(5);
    b.bloc.SetSauvegardeAutoDateProchaine(42);
    EXPECT_TRUE(b.persistance.Commandes.empty());
    EXPECT_EQ(b.persistance.Preparations, 4) << "a transaction still keeps a copy first";
    EXPECT_EQ(b.bloc.SauvegardeAutomatique().Repertoire, QStringLiteral("/bases/ailleurs"));
    EXPECT_EQ(FrequenceSauvegardeEnHeures(b.bloc.SauvegardeAutomatique().Frequence), 24u);
    EXPECT_EQ(FrequenceSauvegardeEnHeures(9), 1u);
}

// The context and the clock come before the block, whose constructor runs Initialiser and so reads
// the data folder and the time for the defaults.
TEST(ParametresTaches, DefaultsNameTheKindsAndPutFoldersBesideTheBaseOrUnderTheDataFolder) {
    TContexteTaches contexte;
    const TDateTime maintenant = EncodeDate(2013, 3, 5) + EncodeTime(9, 0, 0, 0);
    const THorlogeFixe horloge(maintenant);
    TachesBranchees b;

    EXPECT_EQ(b.bloc.GetExportAutoASCII(TypeExportAsciiAutomatique::teaMatieresPerso).NomFichier,
              QStringLiteral("EXPAUTO_MatieresPerso."));
    EXPECT_EQ(b.bloc.GetExportAutoASCII(TypeExportAsciiAutomatique::teaMatiere).NomFormat,
              QStringLiteral("ExportAuto.xml"));
    EXPECT_EQ(NomImportAsciiAutomatique(TypeImportAsciiAutomatique::tiaLienTDOptions),
              QStringLiteral("LiensTDOptions"));

    const auto ical = b.bloc.GetExportAutoICAL(TypeGenreRessourceGrilleImp::ProfesseurImp);
    EXPECT_EQ(ical.Repertoire, contexte.RepertoireDonnees() + QStringLiteral("ICAL"));
    EXPECT_FALSE(b.bloc.RepertoireConfine(ical.Repertoire).isEmpty());
    EXPECT_TRUE(ical.NomFichierAvecCleUnique);

    // The base name without its .orv ending becomes part of the folder name, so two bases in one
    // folder get separate saves and archives.
    EXPECT_EQ(b.bloc.SauvegardeServeur().RepertoireSauvegarde,
              QStringLiteral("/bases/Lycee/Sauvegardes_Lycee 2013"));
    EXPECT_EQ(b.bloc.ArchivageServeur().RepertoireArchivage,
              QStringLiteral("/bases/Lycee/Archives_Lycee 2013"));
    EXPECT_DOUBLE_EQ(b.bloc.SauvegardeServeur().DateProchaineSauvegarde, maintenant + EncodeTime(4, 0, 0, 0));
    EXPECT_EQ(b.bloc.SauvegardeAutomatique().Repertoire, QStringLiteral("/bases/Lycee/"));
    EXPECT_DOUBLE_EQ(b.bloc.SauvegardeAutomatique().DateProchaine, maintenant + EncodeTime(1, 0, 0, 0));

    // OptionsDebug is global and is read while the next save is computed. It is put back straight
    // after the call so that later tests do not inherit it; with it the save falls at 09:01
    // instead of 10:00.
    const TypeOptionsDebug avant = OptionsDebug;
    OptionsDebug.SauvegardeEnMinutes = true;
    b.bloc.InitialiserSauvegardeAutomatique(QStringLiteral("/bases/Lycee/Lycee 2013.orv"));
    OptionsDebug = avant;
    EXPECT_DOUBLE_EQ(b.bloc.SauvegardeAutomatique().DateProchaine, maintenant + EncodeTime(0, 1, 0, 0));
}

// With an empty path the folder part vanishes and only the prefix is left, which gives the
// relative name Sauvegardes_. RepertoireConfine then has no base folder to accept, so /bases/Lycee
// is refused.
TEST(ParametresTaches, WithoutPersistenceTheBasePathIsEmpty) {
    TParametresTaches bloc;
    bloc.Initialiser();
    EXPECT_EQ(bloc.SauvegardeServeur().RepertoireSauvegarde, QStringLiteral("Sauvegardes_"));
    EXPECT_TRUE(bloc.SauvegardeAutomatique().Repertoire.isEmpty());
    EXPECT_TRUE(bloc.RepertoireConfine(QStringLiteral("/bases/Lycee")).isEmpty());
}

// Eight o'clock itself already counts as past: 07:59 gives the same day, 08:00 the next one, here
// 1 January 2014.
TEST(ParametresTaches, TheNextArchivingIsTheNextEightOClock) {
    const struct {
        int heure, minute;
        int jours;  // after the day of the call
    } cas[] = {{9, 0, 1}, {7, 0, 0}, {8, 0, 1}, {7, 59, 0}, {0, 0, 0}, {23, 59, 1}};
    const TDateTime jour = EncodeDate(2013, 12, 31);
    for (const auto& c : cas) {
        const THorlogeFixe horloge(jour + EncodeTime(c.heure, c.minute, 0, 0));
        TParametresTaches bloc;
        bloc.InitialiserSauvegardeEtArchivage(QStringLiteral("/bases/b.orv"));
        EXPECT_DOUBLE_EQ(bloc.ArchivageServeur().DateProchainArchivage,
                         jour + c.jours + EncodeTime(8, 0, 0, 0))
            << c.heure << ":" << c.minute;
    }
}

TEST(ParametresTaches, DescribesOneSqlRowWithNamesCutToTenCharacters) {
    const THorlogeFixe horloge(EncodeDate(2013, 3, 5) + EncodeTime(9, 0, 0, 0));
    TachesBranchees b;
    auto q = b.bloc.ExportAutoSQL();
    q.Format = TypeFormatSpecifiqueSQL::FSSQL_MySQL;
    b.bloc.SetExportAutoSQL(q);

    TStructureTable table(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(b.bloc.DeclarerStructureSQL({}, table));
    EXPECT_EQ(table.NomTable(), QStringLiteral("ORV_PARAM_BASES_TACHES"));
    // The terms match the field counts read in Empreinte: 6 for Semravel, 4 for the server save, 6
    // for archiving, 8 for each ASCII export, 6 for each import and 8 for SQL, 254 in all. A new
    // field in one of these records changes its term.
    EXPECT_EQ(table.NombreChamps(), 6 + 4 + 6 + 16 * 8 + 17 * 6 + 8);
    QStringList noms = NomsColonnesBloc(table);
    EXPECT_EQ(noms.first(), QStringLiteral("EXPORTAUTOSEMRAVEL_REPERTOIRE"));
    EXPECT_EQ(noms.last(), QStringLiteral("EXPORTAUTOSQL_EXTENTION"));
    // The cut applies to the kind's name alone: MatieresPerso becomes MatieresPe and
    // LiensTDOptions becomes LiensTDOpt.
    EXPECT_TRUE(noms.contains(QStringLiteral("EXPORAUTOMatieresPe_FORMAT")));
    EXPECT_TRUE(noms.contains(QStringLiteral("IMPORAUTOLiensTDOpt_INTERVALLE")));
    // removeDuplicates returns how many entries it dropped, so zero shows that no two kinds share
    // a column name once cut. It also alters the list, which is why it comes last.
    EXPECT_EQ(noms.removeDuplicates(), 0);

    TDictionnaireStructureChamp champs;
    champs.AjouterColonnes(table);
    ASSERT_EQ(b.bloc.NombreLignesSQL(), 1);
    b.bloc.RemplirLigneSQL(champs, 1);
    const auto valeur = [&](const char* nom) {
        return champs.GetItem(QString::fromLatin1(nom))->GetValeur();
    };
    // Enumerated values are written as quoted names rather than numbers, while the integer further
    // down stays bare.
    EXPECT_EQ(valeur("EXPORTAUTOSQL_FORMAT"), QStringLiteral("'FSSQL_MySQL'"));
    EXPECT_EQ(valeur("EXPORTAUTOSEMRAVEL_GESTIONGP"), QStringLiteral("'GGEP_ConservationDansListeGroupe'"));
    EXPECT_EQ(valeur("EXPORAUTOMatieresPe_NOMFICHIER"), QStringLiteral("'EXPAUTO_MatieresPerso.'"));
    EXPECT_EQ(valeur("ARCHSERVEUR_NOMBREARCHIVES"), QStringLiteral("15"));
}

TEST(ParametresTaches, WritersOnlyReachTheDataFolderAndTheBaseFolder) {
    TContexteTaches contexte;
    QTemporaryDir bases;
    const QString dossierBase = bases.path() + QStringLiteral("/Lycee");
    ASSERT_TRUE(QDir().mkpath(dossierBase));
    TachesBranchees b(dossierBase + QStringLiteral("/Lycee 2013.orv"));
    const QString donnees = contexte.RepertoireDonnees();

    // Relative paths are resolved against the data folder, so exports/sql lands inside it and
    // ../exports climbs out. The path with /../autre begins with the base folder as text but leads
    // to its sibling, so a plain prefix comparison would wrongly accept it. An accepted folder
    // comes back as a full path without a trailing slash.
    const struct {
        QString repertoire;
        QString attendu;  // empty: refused
    } cas[] = {
        {dossierBase + QStringLiteral("/Sauvegardes_Lycee 2013"),
         dossierBase + QStringLiteral("/Sauvegardes_Lycee 2013")},
        {dossierBase, dossierBase},  // the automatic save writes beside the base
        {dossierBase + QStringLiteral("/"), dossierBase},
        {QStringLiteral("exports/sql"), donnees + QStringLiteral("exports/sql")},
        {donnees + QStringLiteral("ICAL"), donnees + QStringLiteral("ICAL")},
        {dossierBase + QStringLiteral("/../autre"), QString()},
        {bases.path(), QString()},
        {QStringLiteral("../exports"), QString()},
        {QStringLiteral("/etc"), QString()},
        {QStringLiteral("C:\\ICAL"), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cas)
        EXPECT_EQ(b.bloc.RepertoireConfine(c.repertoire), c.attendu) << c.repertoire.toStdString();

    // FichierConfine joins a plain name to an accepted folder. It returns an empty string when the
    // name climbs with .. or is an absolute path, and also when the folder is refused, however
    // plain the name.
    EXPECT_EQ(b.bloc.FichierConfine(dossierBase, QStringLiteral("_OV_SQL.sql")),
              dossierBase + QStringLiteral("/_OV_SQL.sql"));
    EXPECT_TRUE(b.bloc.FichierConfine(dossierBase, QStringLiteral("../x.sql")).isEmpty());
    EXPECT_TRUE(b.bloc.FichierConfine(dossierBase, QStringLiteral("/etc/passwd")).isEmpty());
    EXPECT_TRUE(b.bloc.FichierConfine(QStringLiteral("/etc"), QStringLiteral("x.sql")).isEmpty());
}
