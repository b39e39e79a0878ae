// The SQL script of a small generated planning read from its file as a server reads it:
// goldens for the three dialects and the three encodings, the statement forms, the
// failures of the file, the scheduled run's checks and journal, and the scripts loaded
// into real databases (sqlite3 on a file, a MariaDB server started on loopback).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <map>
#include <set>

#include "exchange/auto/ExportSQL.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Extensions.h"
#include "model/parameters/ParametresModificationTraduction.h"
#include "model/parameters/ParametresTaches.h"
#include "model/planning/Matiere.h"
#include "model/planning/MessagesEnvoyes.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/StatutProfesseur.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetBaseOV.h"
#include "peers/demo/PlanningDemo.h"
#include "support/GenerateurPlanning.h"
#include "support/JournauxTemoin.h"
#include "support/SystemeFichiersDefaillant.h"
#include "support/VueModeleEssai.h"

namespace orv {
namespace {

using F = TypeFrequenceImportExport;
using S = TypeFormatSpecifiqueSQL;
using E = TypeEncodageFichier;

const QString cSuccesSQL = u"Export|Informations|Export automatique SQL|Succès de l'opération|1"_qs;
const QString cEchecSQL = u"Export|Anomalie|Export automatique SQL|Echec de l'opération|1"_qs;

// Readable in a failure's message.
std::string Texte(const std::map<QString, int>& A) {
    std::string r;
    for (const auto& [k, v] : A) r += k.toStdString() + "=" + std::to_string(v) + " ";
    return r;
}
std::string Texte(const QStringList& A) {
    return A.join(u'\n').toStdString();
}

QByteArray Lire(const QString& AChemin) {
    QFile f(AChemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One small planning for the whole binary: written as the demo writer does, then read.
class ExportSQL : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_Dossier = new QTemporaryDir;
        test::TDescriptionDemo d;
        d.Planning = test::TDescriptionPlanning::Minuscule();
        d.NomPlanning = u"Minuscule"_qs;
        s_Base =
            new test::TBaseDemoLue(test::LireBaseDemo(test::EcrireBaseDemo(d, s_Dossier->path(), false)));
    }
    static void TearDownTestSuite() {
        delete s_Base;
        delete s_Dossier;
    }
    void SetUp() override {
        ASSERT_TRUE(Sortie.isValid());
        Journaux = Creer<test::TJournauxTemoin>();
        TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                           static_cast<IJournauxEvenements*>(Journaux.get()));
    }
    void TearDown() override {
        TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    }

    static TNetBaseOV* Net() { return s_Base->NetBase.get(); }
    static TBaseXiOV* Base() { return s_Base->Base.get(); }
    static TParametresTaches* Taches() { return Base()->ObjetRequis<TParametresTaches>(); }
    QString Script(S AFormat, E AEncodage, const QString& ANom = u"script.sql"_qs) {
        const QString chemin = Sortie.filePath(ANom);
        TExportSQL e(Net(), chemin, AFormat, AEncodage);
        EXPECT_TRUE(e.Executer());
        return chemin;
    }
    // The rows of every table the script fills, by its SQL name.
    static std::map<QString, int> LignesAttendues(const QByteArray& AScript) {
        std::map<QString, int> r;
        static const QRegularExpression insert(u"^INSERT INTO (\\S+) "_qs,
                                               QRegularExpression::MultilineOption);
        for (auto m = insert.globalMatch(QString::fromUtf8(AScript)); m.hasNext();) ++r[m.next().captured(1)];
        return r;
    }

    static inline QTemporaryDir* s_Dossier = nullptr;
    static inline test::TBaseDemoLue* s_Base = nullptr;
    QTemporaryDir Sortie;
    Ref<test::TJournauxTemoin> Journaux;
};

// The whole script, byte for byte; ORV_GOLDENS=ecrire rewrites the references.
TEST_F(ExportSQL, TheScriptsOfTheThreeDialectsAndEncodingsAreTheGoldens) {
    const struct {
        const char* Nom;
        S Format;
        E Encodage;
    } cas[] = {
        {"generique_utf8.sql", S::FSSQL_Aucun, E::TEF_Utf8},
        {"mysql_utf8.sql", S::FSSQL_MySQL, E::TEF_Utf8},
        {"oracle_utf8.sql", S::FSSQL_Oracle, E::TEF_Utf8},
        {"generique_utf16.sql", S::FSSQL_Aucun, E::TEF_Unicode},
        {"generique_ansi.sql", S::FSSQL_Aucun, E::TEF_ANSI},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        const QByteArray script = Lire(Script(c.Format, c.Encodage, QString::fromLatin1(c.Nom)));
        const QString golden = QStringLiteral(ORV_GOLDENS_DIR "/sql/") + QString::fromLatin1(c.Nom);
        if (qgetenv("ORV_GOLDENS") == "ecrire") {
            QDir().mkpath(QStringLiteral(ORV_GOLDENS_DIR "/sql"));
            QFile f(golden);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(script);
            continue;
        }
        const QByteArray reference = Lire(golden);
        ASSERT_FALSE(reference.isEmpty()) << golden.toStdString();
        if (script != reference) {
            qsizetype i = 0;
            while (i < script.size() && i < reference.size() && script[i] == reference[i]) ++i;
            ADD_FAILURE() << "differs from " << golden.toStdString() << " at byte " << i << ": «"
                          << script.mid(std::max<qsizetype>(0, i - 80), 160).toStdString() << "»";
        }
    }
}

// What the goldens hold, said where a reader looks for it.
TEST_F(ExportSQL, TheHeadMarksAndStatementFormsFollowTheDialect) {
    const QByteArray mysql = Lire(Script(S::FSSQL_MySQL, E::TEF_Utf8, u"m.sql"_qs));
    const QByteArray oracle = Lire(Script(S::FSSQL_Oracle, E::TEF_Utf8, u"o.sql"_qs));
    const QByteArray utf16 = Lire(Script(S::FSSQL_Aucun, E::TEF_Unicode, u"u.sql"_qs));
    const QByteArray ansi = Lire(Script(S::FSSQL_Aucun, E::TEF_ANSI, u"a.sql"_qs));
    EXPECT_TRUE(mysql.startsWith("\xEF\xBB\xBF/* Version : "));
    EXPECT_TRUE(utf16.startsWith("\xFF\xFE/\0*\0"_qba));
    EXPECT_TRUE(ansi.startsWith("/* Version : "));
    EXPECT_TRUE(ansi.contains("/* Script  : G\xE9n\xE9rique */\r\n \r\n"));
    EXPECT_TRUE(mysql.contains("/* Script  : MySQL */\r\n \r\n/*------"));
    EXPECT_TRUE(oracle.contains("/* Script  : ORACLE */\r\n \r\nWHENEVER SQLERROR CONTINUE;\r\n \r\n/*---"));
    EXPECT_FALSE(mysql.contains("WHENEVER"));
    EXPECT_FALSE(oracle.contains("IF EXISTS"));
    EXPECT_TRUE(mysql.contains(") CHARACTER SET utf8mb4 COLLATE utf8mb4_bin;\r\n"));
    EXPECT_TRUE(mysql.contains("CREATE  INDEX "));
    // The generated planning's references all point to tables declared before: no key is
    // added after the tables (their statements are checked on a small description below).
    EXPECT_FALSE(mysql.contains(" DROP FOREIGN KEY "));

    // Tables go in the reverse of their creation order.
    static const QRegularExpression cree(u"CREATE TABLE IF NOT EXISTS (\\S+) "_qs),
        supprime(u"DROP TABLE IF EXISTS (\\S+);"_qs);
    QStringList creees, supprimees;
    const QString texte = QString::fromUtf8(mysql);
    // The blocks' tables follow the planning's tables, in block order in both.
    const auto bloc = [](const QString& ANom) { return ANom.startsWith(u"ORV_PARAM_BASES_"_qs); };
    for (auto m = cree.globalMatch(texte); m.hasNext();)
        if (const QString t = m.next().captured(1); !bloc(t)) creees << t;
    for (auto m = supprime.globalMatch(texte); m.hasNext();)
        if (const QString t = m.next().captured(1); !bloc(t)) supprimees.prepend(t);
    EXPECT_GT(creees.size(), 50);
    EXPECT_EQ(Texte(supprimees), Texte(creees));

    // An empty line after every 101st item: the script's lines, statements of one line
    // counted alone, break every 101 items up to the contents, which are one line each.
    const QList<QByteArray> lignes = mysql.split('\n');
    const qsizetype contenu = mysql.left(mysql.indexOf("---  Contenu des tables")).count('\n');
    int vides = 0;
    for (qsizetype i = contenu; i < lignes.size(); ++i) vides += lignes[i] == "\r";
    const int items = int(lignes.size() - contenu - vides);
    EXPECT_NEAR(vides, items / 101, 1);
}

// A guest-space password set in the web publication tree shows only as set.
TEST_F(ExportSQL, NoPasswordGoesIntoARow) {
    auto* publication = Base()->ObjetRequis<TXiPublicationSurInternet>();
    uint32_t noeud = 0;
    for (uint32_t n : publication->Numeros())
        if (publication->GetPointeurArticleExistant(n)->Nom == u"MotDePasse"_qs) noeud = n;
    ASSERT_NE(noeud, 0u);
    TypePublicationSurInternet p;
    publication->LireArticle(noeud, p);
    const TypePublicationSurInternet avant = p;
    p.Valeur = u"secret-de-l-onglet"_qs;
    ASSERT_TRUE(publication->Modifier(noeud, p));
    const QByteArray script = Lire(Script(S::FSSQL_Aucun, E::TEF_Utf8));
    publication->Modifier(noeud, avant);
    EXPECT_FALSE(script.contains("secret-de-l-onglet"));
    const QByteArray debut =
        "INSERT INTO ORV_PUBLICATIONSURINTERNET (IDENT, IDENTPERE, NOM, INDICE, VALEUR, "
        "VALEURPARDEFAUT, TYPEVARIABLE, PUBLIE, MODIFIE) VALUES (" +
        QByteArray::number(p.Ident) + ", ";
    const qsizetype ligne = script.indexOf(debut);
    ASSERT_GE(ligne, 0);
    EXPECT_TRUE(script.mid(ligne, script.indexOf("\r\n", ligne) - ligne).contains(", '********', "));
}

// Each statement text from a small description, in every dialect.
TEST(StructureTableSQL, WritesEachActionInItsDialect) {
    struct TCas {
        S Format;
        TypeActionSQL Action;
        const char16_t* Attendu;
    };
    const TCas cas[] = {
        {S::FSSQL_MySQL, TypeActionSQL::AS_DropAlterFK, u"ALTER TABLE T_B DROP FOREIGN KEY FK_B_A"},
        {S::FSSQL_Aucun, TypeActionSQL::AS_DropAlterFK, u"ALTER TABLE T_B DROP CONSTRAINT FK_B_A"},
        {S::FSSQL_Oracle, TypeActionSQL::AS_DropAlterFK, u"ALTER TABLE T_B DROP CONSTRAINT FK_B_A"},
        {S::FSSQL_MySQL, TypeActionSQL::AS_Drop, u"DROP TABLE IF EXISTS T_B"},
        {S::FSSQL_Oracle, TypeActionSQL::AS_Drop, u"DROP TABLE T_B"},
        {S::FSSQL_MySQL, TypeActionSQL::AS_CreateTable,
         u"CREATE TABLE IF NOT EXISTS T_B (\r\n   IDENT INTEGER UNSIGNED NOT NULL,\r\n   NOM VARCHAR "
         u"(10),\r\n   "
         u"A INTEGER UNSIGNED,\r\n   CONSTRAINT PK_B PRIMARY KEY (IDENT),\r\n   CONSTRAINT FK_B_A2 FOREIGN "
         u"KEY (A) "
         u"REFERENCES T_A (IDENT)) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin"},
        {S::FSSQL_Aucun, TypeActionSQL::AS_CreateTable,
         u"CREATE TABLE T_B (\r\n   IDENT INTEGER NOT NULL,\r\n   NOM VARCHAR (10),\r\n   A INTEGER,\r\n   "
         u"CONSTRAINT PK_B PRIMARY KEY (IDENT),\r\n   CONSTRAINT FK_B_A2 FOREIGN KEY (A) REFERENCES T_A "
         u"(IDENT))"},
        {S::FSSQL_Aucun, TypeActionSQL::AS_CreateIndex,
         u"CREATE UNIQUE INDEX IX_NOM ON T_B (NOM, IDENT);\r\nCREATE  INDEX IX_A ON T_B (A)"},
        {S::FSSQL_Aucun, TypeActionSQL::AS_AlterFK,
         u"ALTER TABLE T_B ADD CONSTRAINT FK_B_A FOREIGN KEY (A) REFERENCES T_A (IDENT)"},
    };
    for (const TCas& c : cas) {
        TStructureTableSQL a(c.Format), b(c.Format);
        a.SetNomTable(u"T_A"_qs);
        TStructureChamp* identA = a.AjouterChamp<TStructureChampCardinal>(u"IDENT"_qs);
        b.SetNomTable(u"T_B"_qs);
        TStructureChamp* ident = b.AjouterChamp<TStructureChampCardinal>(u"IDENT"_qs);
        ident->SetNullInterdit(true);
        TStructureChamp* nom = b.AjouterChamp<TStructureChampChaine>(u"NOM"_qs, 10);
        TStructureChamp* ref = b.AjouterChamp<TStructureChampReference>(u"A"_qs);
        b.SetContraintePK(std::make_unique<TStructureContraintePK>(u"PK_B"_qs, std::vector{ident}));
        b.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>(u"FK_B_A2"_qs, identA, &a, ref));
        b.AjouterContrainteAlterFK(std::make_unique<TStructureContrainteFK>(u"FK_B_A"_qs, identA, &a, ref));
        b.AjouterIndex(std::make_unique<TStructureIndex>(u"IX_NOM"_qs, true, std::vector{nom, ident}));
        b.AjouterIndex(std::make_unique<TStructureIndex>(u"IX_A"_qs, false, std::vector{ref}));
        EXPECT_EQ(b.GetSQLStructure(c.Action), QString::fromUtf16(c.Attendu))
            << int(c.Format) << " " << int(c.Action);
        // A table without index or added key has no such statement.
        if (c.Action == TypeActionSQL::AS_CreateIndex || c.Action == TypeActionSQL::AS_AlterFK)
            EXPECT_EQ(a.GetSQLStructure(c.Action), QString());
    }
    TStructureTableSQL t(S::FSSQL_MySQL);
    t.SetNomTable(u"T"_qs);
    t.AjouterChamp<TStructureChampCardinal>(u"IDENT"_qs)->SetValeur(7u);
    t.AjouterChamp<TStructureChampChaine>(u"NOM"_qs, 10)->SetValeur(u"l'a\\b"_qs);
    t.AjouterChamp<TStructureChampReference>(u"A"_qs)->SetValeur(0u);
    EXPECT_EQ(t.GetSQLDonnees(), u"INSERT INTO T (IDENT, NOM, A) VALUES (7, 'l''a\\\\b', NULL)"_qs);
    t.GetChampDepuisIndex(0)->SetValeur(8u);
    EXPECT_EQ(t.GetSQLDonnees(), u"INSERT INTO T (IDENT, NOM, A) VALUES (8, 'l''a\\\\b', NULL)"_qs);
}

// A file that cannot be created, or a write that fails at any point, makes the run false;
// what was written before the failure stays.
TEST_F(ExportSQL, AFileThatCannotBeWrittenFailsTheRunAndKeepsWhatWasWritten) {
    TExportSQL absent(Net(), Sortie.filePath(u"absent/script.sql"_qs), S::FSSQL_Aucun, E::TEF_Utf8);
    EXPECT_FALSE(absent.Executer());
    EXPECT_FALSE(QFile::exists(Sortie.filePath(u"absent/script.sql"_qs)));

    const qint64 entier = Lire(Script(S::FSSQL_Aucun, E::TEF_Utf8, u"entier.sql"_qs)).size();
    // The first write, the second and the last, of those a whole run makes.
    test::SystemeFichiersDefaillant compteur(test::SystemeFichiersDefaillant::Operation::Ecriture, 0);
    {
        platform::SystemeFichiersRemplace remplace(compteur);
        TExportSQL e(Net(), Sortie.filePath(u"compte.sql"_qs), S::FSSQL_Aucun, E::TEF_Utf8);
        ASSERT_TRUE(e.Executer());
    }
    const int ecritures = compteur.Nombre(test::SystemeFichiersDefaillant::Operation::Ecriture);
    ASSERT_GE(ecritures, 1);
    for (int k : std::set<int>{1, std::min(2, ecritures), ecritures}) {
        SCOPED_TRACE(k);
        test::SystemeFichiersDefaillant defaillant(test::SystemeFichiersDefaillant::Operation::Ecriture, k);
        const QString chemin = Sortie.filePath(u"partiel.sql"_qs);
        {
            platform::SystemeFichiersRemplace remplace(defaillant);
            TExportSQL e(Net(), chemin, S::FSSQL_Aucun, E::TEF_Utf8);
            EXPECT_FALSE(e.Executer());
        }
        EXPECT_TRUE(defaillant.AEchoue());
        const qint64 taille = QFileInfo(chemin).size();
        EXPECT_GT(taille, 0);
        EXPECT_LT(taille, entier);
    }
}

class ExportSQLAutomatique : public ExportSQL {
protected:
    void SetUp() override {
        ExportSQL::SetUp();
        Avant = Taches()->ExportAutoSQL();
        Dossier = QDir(s_Dossier->path()).filePath(u"SQL"_qs);
        QDir().mkpath(Dossier);
        Programmer(true, F::FE_IntervalleRegulier, Dossier + u'/');
    }
    void TearDown() override {
        Taches()->SetExportAutoSQL(Avant);
        QDir(Dossier).removeRecursively();
        ExportSQL::TearDown();
    }
    void Programmer(bool AActif, F AFrequence, const QString& ARepertoire) {
        TParametresExportAutoSQL p = Taches()->ExportAutoSQL();
        p.Actif = AActif;
        p.Frequence = AFrequence;
        p.Repertoire = ARepertoire;
        p.NomFichier = u"base.sql"_qs;
        p.Format = S::FSSQL_MySQL;
        p.Encodage = E::TEF_ANSI;
        Taches()->SetExportAutoSQL(p);
    }
    void Executer(F ADeclencheur) {
        TExportSQLAutomatiqueOV e([] { return Net(); });
        e.ExporterSQLAutomatique(ADeclencheur);
    }
    QString Fichier() const { return QDir(Dossier).filePath(u"base.sql"_qs); }

    TParametresExportAutoSQL Avant;
    QString Dossier;
};

TEST_F(ExportSQLAutomatique, RunsOnlyWhenActiveTimedAndDueAndJournalsEachRun) {
    test::TVueModeleInstallee vue;
    const struct {
        const char* Nom;
        bool Actif;
        F Frequence;
        F Declencheur;
        bool Ecrit;
    } cas[] = {
        {"due at its interval", true, F::FE_IntervalleRegulier, F::FE_IntervalleRegulier, true},
        {"due at its hour", true, F::FE_HeureFixe, F::FE_HeureFixe, true},
        {"inactive", false, F::FE_IntervalleRegulier, F::FE_IntervalleRegulier, false},
        {"another trigger", true, F::FE_HeureFixe, F::FE_IntervalleRegulier, false},
        {"not timed", true, F::FE_Fermeture, F::FE_Fermeture, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        QFile::remove(Fichier());
        Journaux->Evenements.clear();
        vue->Attentes.clear();
        Programmer(c.Actif, c.Frequence, Dossier + u'/');
        Executer(c.Declencheur);
        EXPECT_EQ(QFile::exists(Fichier()), c.Ecrit);
        // The script is written under the window's wait, and only then.
        EXPECT_EQ(vue->Attentes, c.Ecrit ? QStringList{u"Export au format SQL"_qs} : QStringList());
        EXPECT_EQ(Journaux->Evenements, QStringList{c.Ecrit ? cSuccesSQL : cEchecSQL});
        // The settings' format and encoding: MySQL in ANSI.
        if (c.Ecrit) EXPECT_TRUE(Lire(Fichier()).contains("/* Version : 10.0.5 */\r\n/* Script  : MySQL */"));
    }
}

TEST_F(ExportSQLAutomatique, AFolderGoneOrOutsideTheBasesFoldersWritesNothing) {
    QDir(Dossier).removeRecursively();
    Executer(F::FE_IntervalleRegulier);
    EXPECT_EQ(Journaux->Evenements, QStringList{cEchecSQL});
    EXPECT_FALSE(QFile::exists(Fichier()));

    QTemporaryDir ailleurs;
    Journaux->Evenements.clear();
    Programmer(true, F::FE_IntervalleRegulier, ailleurs.path() + u'/');
    Executer(F::FE_IntervalleRegulier);
    EXPECT_EQ(Journaux->Evenements, QStringList{cEchecSQL});
    EXPECT_TRUE(QDir(ailleurs.path()).isEmpty());
}

TEST_F(ExportSQLAutomatique, ATranslationCodeWithoutColumnIsNamedInTheJournal) {
    auto* traduction = Base()->ObjetRequis<TParametresModificationTraduction>();
    traduction->SetTraductions(u"code-libre"_qs, u"Libellé"_qs);
    Executer(F::FE_IntervalleRegulier);
    traduction->SetTraductions(u"code-libre"_qs, QString());
    ASSERT_EQ(Journaux->Evenements.size(), 1);
    EXPECT_TRUE(
        Journaux->Evenements[0].startsWith(u"Export|Informations|Export automatique SQL|Succès de "
                                           u"l'opération\r\nCodes de traduction sans colonne "
                                           u"dans la table ORV_PARAM_BASES_MODIFTRADUC : code-libre|"_qs))
        << Journaux->Evenements[0].toStdString();
}

// A text past the width its column keeps is cut there, and the run's journal entry names
// the column, its width and how many were cut.
TEST_F(ExportSQLAutomatique, ATextCutToItsColumnsWidthIsNamedInTheJournal) {
    auto* matieres = Base()->ObjetRequis<TXiMatiere>();
    uint32_t n = 0;
    for (const uint32_t m : matieres->Numeros()) n = m;
    ASSERT_NE(n, 0u);
    TypeMatiere avant;
    matieres->LireArticle(n, avant);
    TypeMatiere longue = avant;
    longue.Libelle = QString(300, u'L');
    ASSERT_TRUE(matieres->Modifier(n, longue));
    Executer(F::FE_IntervalleRegulier);
    ASSERT_TRUE(matieres->Modifier(n, avant));
    ASSERT_EQ(Journaux->Evenements.size(), 1);
    EXPECT_TRUE(Journaux->Evenements[0].startsWith(
        u"Export|Informations|Export automatique SQL|Succès de l'opération\r\nTextes coupés à la largeur de "
        u"la "
        u"colonne LIBELLE de la table ORV_MATIERE (255 caractères) : 1|"_qs))
        << Journaux->Evenements[0].toStdString();
    EXPECT_TRUE(Lire(Fichier()).contains(", '" + QByteArray(255, 'L') + "', "));
}

// --- real databases

// Runs the program with the input file; its exit code, the error output in AErreurs.
int Lancer(const QString& AProgramme, const QStringList& AArguments, const QString& AEntree, QString& ASortie,
           QString& AErreurs) {
    QProcess p;
    if (!AEntree.isEmpty()) p.setStandardInputFile(AEntree);
    p.start(AProgramme, AArguments);
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        AErreurs = u"timeout"_qs;
        return -1;
    }
    ASortie = QString::fromUtf8(p.readAllStandardOutput());
    AErreurs = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// What a database said of one load of a script: the INSERTs it refused on a constraint of
// the descriptions, by table, and the errors of any other kind.
struct TChargement {
    std::map<QString, int> Refusees;
    QStringList Autres;
};

// AErreurs: the client's error output, each error naming the script's line; AAdmise tells
// the errors a load may give besides refused rows.
TChargement Analyser(const QString& AErreurs, const QByteArray& AScript,
                     const std::function<bool(const QString& AStatement, const QString& AErreur)>& AAdmise) {
    static const QRegularExpression ligne(u"(?:near line|at line) (\\d+)"_qs),
        contrainte(u"NOT NULL|UNIQUE|cannot be null|Duplicate entry|foreign key constraint fails"_qs),
        insert(u"^INSERT INTO (\\S+) "_qs);
    // Lines as the databases count them: a text may hold a line feed of its own.
    const QStringList lignes = QString::fromUtf8(AScript).split(u'\n');
    TChargement r;
    for (const QString& erreur : AErreurs.split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = ligne.match(erreur);
        if (!m.hasMatch()) continue;
        const QString statement = lignes.value(m.captured(1).toInt() - 1);
        const QRegularExpressionMatch i = insert.match(statement);
        if (i.hasMatch() && contrainte.match(erreur).hasMatch())
            ++r.Refusees[i.captured(1)];
        else if (!AAdmise(statement, erreur))
            r.Autres << erreur;
    }
    return r;
}

TEST_F(ExportSQL, TheGenericScriptLoadsIntoSqlite) {
    const QString sqlite = QStandardPaths::findExecutable(u"sqlite3"_qs);
    if (sqlite.isEmpty()) GTEST_SKIP() << "sqlite3 is not installed (scripts/install-deps.sh)";
    const QString script = Script(S::FSSQL_Aucun, E::TEF_Utf8);
    const QByteArray texte = Lire(script);
    const std::map<QString, int> attendues = LignesAttendues(texte);
    const QString base = Sortie.filePath(u"base.db"_qs);
    for (int passage = 1; passage <= 2; ++passage) {
        SCOPED_TRACE(passage);
        QString sortie, erreurs;
        Lancer(sqlite, {base}, script, sortie, erreurs);
        // sqlite3 has no ALTER of constraints, and the first load has nothing to drop.
        const TChargement c =
            Analyser(erreurs, texte, [&](const QString& AStatement, const QString& AErreur) {
                // The first statement's line is the head's comment.
                return AStatement.startsWith(u"ALTER TABLE "_qs) ||
                       (passage == 1 && !AStatement.startsWith(u"INSERT"_qs) &&
                        AErreur.contains(u"no such table"_qs));
            });
        EXPECT_EQ(Texte(c.Autres), "");
        // Every row the base holds passes the descriptions' constraints.
        EXPECT_EQ(Texte(c.Refusees), "");
    }
    QString requete;
    for (const auto& [table, n] : attendues)
        requete += u"SELECT '"_qs + table + u"', COUNT(*) FROM "_qs + table + u";\n"_qs;
    QFile f(Sortie.filePath(u"compte.sql"_qs));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(requete.toUtf8());
    f.close();
    QString sortie, erreurs;
    ASSERT_EQ(Lancer(sqlite, {base}, f.fileName(), sortie, erreurs), 0) << erreurs.toStdString();
    std::map<QString, int> comptes;
    for (const QString& ligne : sortie.split(u'\n', Qt::SkipEmptyParts))
        comptes[ligne.section(u'|', 0, 0)] = ligne.section(u'|', 1).toInt();
    EXPECT_EQ(Texte(comptes), Texte(attendues));
    EXPECT_GT(attendues.size(), 30u);
}

// A MariaDB server of the test's own: a temporary data folder, loopback on a free port,
// stopped by its process id.
class ServeurMariaDB {
public:
    bool Demarrer(QString& AErreur) {
        const QString installer = QStandardPaths::findExecutable(u"mariadb-install-db"_qs);
        FServeur = QStandardPaths::findExecutable(u"mariadbd"_qs);
        if (FServeur.isEmpty()) FServeur = QStandardPaths::findExecutable(u"mariadbd"_qs, {u"/usr/sbin"_qs});
        FClient = QStandardPaths::findExecutable(u"mariadb"_qs);
        if (installer.isEmpty() || FServeur.isEmpty() || FClient.isEmpty()) {
            AErreur = u"absent"_qs;
            return false;
        }
        const QString utilisateur =
            QString::fromLocal8Bit(qgetenv("USER").isEmpty() ? "root" : qgetenv("USER"));
        const QString donnees = FDossier.filePath(u"donnees"_qs);
        QString sortie;
        if (Lancer(installer,
                   {u"--no-defaults"_qs, u"--datadir="_qs + donnees,
                    u"--auth-root-authentication-method=normal"_qs, u"--skip-test-db"_qs,
                    u"--user="_qs + utilisateur},
                   {}, sortie, AErreur) != 0)
            return false;
        {
            QTcpServer libre;
            libre.listen(QHostAddress::LocalHost, 0);
            FPort = libre.serverPort();
        }
        FProcessus.setProgram(FServeur);
        FProcessus.setArguments({u"--no-defaults"_qs, u"--datadir="_qs + donnees, u"--socket="_qs + Socket(),
                                 u"--port="_qs + QString::number(FPort), u"--bind-address=127.0.0.1"_qs,
                                 u"--user="_qs + utilisateur});
        FProcessus.setProcessChannelMode(QProcess::MergedChannels);
        FProcessus.start();
        if (!FProcessus.waitForStarted()) {
            AErreur = FProcessus.errorString();
            return false;
        }
        for (int i = 0; i < 300; ++i) {
            QString s, e;
            if (Client({u"-e"_qs, u"SELECT 1"_qs}, {}, s, e) == 0) return true;
            if (FProcessus.state() == QProcess::NotRunning) break;
            QThread::msleep(100);
        }
        AErreur = QString::fromUtf8(FProcessus.readAll());
        return false;
    }
    ~ServeurMariaDB() {
        if (FProcessus.state() != QProcess::NotRunning) {
            ::kill(pid_t(FProcessus.processId()), SIGTERM);
            if (!FProcessus.waitForFinished(30000)) FProcessus.kill();
            FProcessus.waitForFinished();
        }
    }
    int Client(QStringList AArguments, const QString& AEntree, QString& ASortie, QString& AErreurs) {
        AArguments = QStringList{u"--no-defaults"_qs, u"--protocol=TCP"_qs, u"--host=127.0.0.1"_qs,
                                 u"--port="_qs + QString::number(FPort), u"--user=root"_qs} +
                     AArguments;
        return Lancer(FClient, AArguments, AEntree, ASortie, AErreurs);
    }

private:
    QString Socket() const { return FDossier.filePath(u"sock"_qs); }

    QTemporaryDir FDossier;
    QString FServeur, FClient;
    QProcess FProcessus;
    quint16 FPort = 0;
};

TEST_F(ExportSQL, TheMySQLScriptLoadsTwiceIntoMariaDB) {
    ServeurMariaDB serveur;
    QString erreur;
    if (!serveur.Demarrer(erreur)) {
        if (erreur == u"absent"_qs) GTEST_SKIP() << "MariaDB is not installed (scripts/install-deps.sh)";
        FAIL() << erreur.toStdString();
    }
    QString sortie, erreurs;
    ASSERT_EQ(serveur.Client({u"-e"_qs, u"CREATE DATABASE planning"_qs}, {}, sortie, erreurs), 0)
        << erreurs.toStdString();
    const QString script = Script(S::FSSQL_MySQL, E::TEF_Utf8);
    const std::map<QString, int> attendues = LignesAttendues(Lire(script));
    const QByteArray texte = Lire(script);
    for (int passage = 1; passage <= 2; ++passage) {
        SCOPED_TRACE(passage);
        serveur.Client({u"--force"_qs, u"--default-character-set=utf8mb4"_qs, u"planning"_qs}, script, sortie,
                       erreurs);
        // No error at all: no key is added after the tables here, so not even the first
        // load's drops of such keys fail, and every row passes the descriptions' constraints.
        const TChargement c = Analyser(erreurs, texte, [](const QString&, const QString&) { return false; });
        EXPECT_EQ(Texte(c.Autres), "");
        EXPECT_EQ(Texte(c.Refusees), "");
        QString requete;
        for (const auto& [table, n] : attendues)
            requete += (requete.isEmpty() ? QString() : u" UNION ALL "_qs) + u"SELECT '"_qs + table +
                       u"', COUNT(*) FROM "_qs + table;
        ASSERT_EQ(
            serveur.Client({u"-N"_qs, u"-B"_qs, u"planning"_qs, u"-e"_qs, requete}, {}, sortie, erreurs), 0)
            << erreurs.toStdString();
        std::map<QString, int> comptes;
        for (const QString& ligne : sortie.split(u'\n', Qt::SkipEmptyParts))
            comptes[ligne.section(u'\t', 0, 0)] = ligne.section(u'\t', 1).toInt();
        EXPECT_EQ(Texte(comptes), Texte(attendues));
    }
}

// --- the scripts read back

// A value as a script or a database holds it, typed: "NULL", "N:" and the number as 17
// digits give it, or "T:" and the text.
QString ValeurNombre(double AValeur) {
    return u"N:"_qs + QString::number(AValeur, 'g', 17);
}

// The rows of every table, each a list of typed values in its columns' order.
struct TTablesLues {
    std::map<QString, QStringList> Colonnes;
    std::map<QString, std::vector<QStringList>> Lignes;

    // The value of AColonne in each row of ATable.
    QStringList Valeurs(const QString& ATable, const QString& AColonne) const {
        QStringList r;
        const auto colonnes = Colonnes.find(ATable);
        const auto lignes = Lignes.find(ATable);
        if (colonnes == Colonnes.end() || lignes == Lignes.end()) return r;
        const qsizetype k = colonnes->second.indexOf(AColonne);
        for (const QStringList& l : lignes->second) r << l.value(k);
        return r;
    }
};

// Every INSERT of a script, read strictly: a value is NULL, a numeric literal, a quoted
// text (quotes doubled; for MySQL a backslash before a backslash, a quote, r or n, and
// nothing else after one) or, for Oracle, To_Date of a quoted text; anything else is an error.
class TLecteurInserts {
public:
    TLecteurInserts(const QString& AScript, S AFormat) : FTexte(AScript), FFormat(AFormat) {}

    // AErreur: where the script went wrong; empty when every INSERT was read.
    TTablesLues Lire(QString& AErreur) {
        TTablesLues r;
        static const QString cInsert = u"INSERT INTO "_qs;
        // Each at the start of a line; a text may hold a line break of its own.
        for (qsizetype debut = FTexte.indexOf(cInsert); debut >= 0;
             debut = FTexte.indexOf(u"\nINSERT INTO "_qs, FI - 1)) {
            FI = debut + (FTexte[debut] == u'\n' ? 1 : 0) + cInsert.size();
            const qsizetype blanc = FTexte.indexOf(u" ("_qs, FI);
            const qsizetype valeurs = FTexte.indexOf(u") VALUES ("_qs, FI);
            if (blanc < 0 || valeurs < blanc) return Echec(AErreur, "the INSERT's head");
            const QString table = FTexte.mid(FI, blanc - FI);
            const QStringList colonnes = FTexte.mid(blanc + 2, valeurs - blanc - 2).split(u", "_qs);
            if (!r.Colonnes.count(table)) r.Colonnes[table] = colonnes;
            if (r.Colonnes[table] != colonnes) return Echec(AErreur, "columns of another order");
            FI = valeurs + 10;
            QStringList ligne;
            for (;;) {
                QString v;
                if (!Valeur(v)) return Echec(AErreur, "a value");
                ligne << v;
                if (Suit(u", ")) continue;
                if (Suit(u");\r\n")) break;
                return Echec(AErreur, "the end of a value");
            }
            if (ligne.size() != colonnes.size()) return Echec(AErreur, "as many values as columns");
            r.Lignes[table].push_back(ligne);
        }
        return r;
    }

private:
    TTablesLues Echec(QString& AErreur, const char* AAttendu) const {
        AErreur =
            u"expected "_qs + QString::fromLatin1(AAttendu) + u" at «"_qs + FTexte.mid(FI, 60) + u"»"_qs;
        return {};
    }
    bool Suit(QStringView AMot) {
        if (!QStringView(FTexte).sliced(FI).startsWith(AMot)) return false;
        FI += AMot.size();
        return true;
    }
    bool Texte(QString& AValeur) {
        if (!Suit(u"'")) return false;
        QString t;
        while (FI < FTexte.size()) {
            const QChar c = FTexte[FI++];
            if (c == u'\'') {
                if (!Suit(u"'")) {
                    AValeur = u"T:"_qs + t;
                    return true;
                }
                t += c;
            } else if (c == u'\\' && FFormat == S::FSSQL_MySQL) {
                const QChar e = FI < FTexte.size() ? FTexte[FI++] : QChar();
                if (e == u'\\' || e == u'\'')
                    t += e;
                else if (e == u'r')
                    t += u'\r';
                else if (e == u'n')
                    t += u'\n';
                else
                    return false;
            } else {
                t += c;
            }
        }
        return false;
    }
    bool Valeur(QString& AValeur) {
        if (Suit(u"NULL")) {
            AValeur = u"NULL"_qs;
            return true;
        }
        if (FFormat == S::FSSQL_Oracle && Suit(u"To_Date("))
            return Texte(AValeur) && Suit(u", 'YYYY-MM-DD HH24:MI:SS')");
        if (FI < FTexte.size() && FTexte[FI] == u'\'') return Texte(AValeur);
        // -?[0-9]+(\.[0-9]+)?(E-?[0-9]+)?
        const qsizetype debut = FI;
        const auto chiffres = [this] {
            const qsizetype d = FI;
            while (FI < FTexte.size() && FTexte[FI].isDigit() && FTexte[FI].unicode() < 0x80) ++FI;
            return FI > d;
        };
        Suit(u"-");
        if (!chiffres()) return false;
        if (Suit(u".") && !chiffres()) return false;
        if (Suit(u"E")) {
            Suit(u"-");
            if (!chiffres()) return false;
        }
        bool ok = false;
        const double x = QStringView(FTexte).sliced(debut, FI - debut).toDouble(&ok);
        AValeur = ValeurNombre(x);
        return ok;
    }

    const QString& FTexte;
    S FFormat;
    qsizetype FI = 0;
};

std::vector<uint32_t> Numeros(const TXi& ATable) {
    std::vector<uint32_t> r;
    for (const uint32_t n : ATable.Numeros()) r.push_back(n);
    return r;
}

// One query that gives every row of every table as a JSON array, the table's name first,
// the columns in arrays of at most 50 (sqlite3 takes at most 100 arguments).
QString RequeteRelecture(const TTablesLues& AScript, const QString& AFonction) {
    QString r;
    for (const auto& [table, colonnes] : AScript.Colonnes) {
        QStringList morceaux;
        for (qsizetype i = 0; i < colonnes.size(); i += 50)
            morceaux << AFonction + u"("_qs + colonnes.mid(i, 50).join(u", "_qs) + u")"_qs;
        r += u"SELECT "_qs + AFonction + u"('"_qs + table + u"', "_qs + morceaux.join(u", "_qs) +
             u") FROM "_qs + table + u";\n"_qs;
    }
    return r;
}

// A database's rows, one JSON array a line, read strictly: a line that is not an array
// of a known table's values fails. MariaDB gives a date-time column as its text.
TTablesLues LireRelecture(const QString& ASortie, const TTablesLues& AScript, QString& AErreur) {
    TTablesLues r;
    r.Colonnes = AScript.Colonnes;
    for (const QString& ligne : ASortie.split(u'\n', Qt::SkipEmptyParts)) {
        QJsonParseError e;
        const QJsonDocument d = QJsonDocument::fromJson(ligne.toUtf8(), &e);
        if (e.error != QJsonParseError::NoError || !d.isArray() || d.array().isEmpty() ||
            !AScript.Colonnes.count(d.array().first().toString())) {
            AErreur = u"not a row: "_qs + ligne.left(200);
            return {};
        }
        const QJsonArray a = d.array();
        QJsonArray colonnes;
        for (qsizetype i = 1; i < a.size(); ++i)
            for (const QJsonValue v : a[i].toArray()) colonnes.append(v);
        QStringList valeurs;
        for (const QJsonValue v : colonnes) {
            if (v.isNull())
                valeurs << u"NULL"_qs;
            else if (v.isDouble())
                valeurs << ValeurNombre(v.toDouble());
            else if (v.isString())
                valeurs << u"T:"_qs + v.toString();
            else
                AErreur = u"a value of another kind: "_qs + ligne.left(200);
        }
        r.Lignes[a.first().toString()].push_back(valeurs);
    }
    return r;
}

// Every table's rows equal, in any order; the first rows that differ otherwise.
std::string Differences(const TTablesLues& AAttendues, const TTablesLues& ALues) {
    std::string r;
    for (const auto& [table, lignes] : AAttendues.Lignes) {
        std::vector<QStringList> a = lignes;
        const auto l = ALues.Lignes.find(table);
        std::vector<QStringList> b = l == ALues.Lignes.end() ? std::vector<QStringList>{} : l->second;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a == b) continue;
        r += table.toStdString() + ": " + std::to_string(a.size()) + " rows expected, " +
             std::to_string(b.size()) + " read";
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i]) {
                r += "; expected «" + a[i].join(u'|').toStdString() + "», read «" +
                     b[i].join(u'|').toStdString() + "»";
                break;
            }
        r += "\n";
    }
    return r;
}

// The texts a user gives that a script must carry whole: quotes, the separators of other
// formats, backslashes, accents, Œ and line breaks.
const QString cTexteDifficile = u"Œuvre d'art ; \"l'atelier\", C:\\temp\\n é"_qs;

// The demo planning as shipped, and the generated university at a fortieth of its size,
// each written as the demo writer does and read as the server reads it, then given
// hostile texts, a real with decimals and sent messages without a gateway's id.
class ExportSQLRelu : public testing::TestWithParam<const char*> {
protected:
    static void TearDownTestSuite() {
        for (auto& [nom, b] : s_Bases) {
            delete b.Base;
            delete b.Dossier;
        }
        s_Bases.clear();
    }
    void SetUp() override {
        ASSERT_TRUE(Sortie.isValid());
        TBase& b = s_Bases[GetParam()];
        if (!b.Base) {
            ASSERT_NO_FATAL_FAILURE(Preparer(GetParam(), b));
        }
        FBase = b.Base;
    }

    // The script of the planning, its cuts in ACoupes.
    QString Script(S AFormat, std::vector<TExportSQL::TTextesCoupes>* ACoupes = nullptr) {
        const QString chemin = Sortie.filePath(u"script"_qs + QString::number(int(AFormat)) + u".sql"_qs);
        TExportSQL e(FBase->NetBase.get(), chemin, AFormat, E::TEF_Utf8);
        EXPECT_TRUE(e.Executer());
        if (ACoupes) *ACoupes = e.TextesCoupes();
        return chemin;
    }
    static TTablesLues LireScript(const QString& AChemin, S AFormat) {
        const QString texte = QString::fromUtf8(Lire(AChemin));
        QString erreur;
        TTablesLues r = TLecteurInserts(texte, AFormat).Lire(erreur);
        EXPECT_EQ(erreur.toStdString(), "");
        EXPECT_GT(r.Lignes.size(), 30u);
        return r;
    }
    // What the rows read back hold of the base: the hostile texts whole where they fit, cut
    // to the index's width where not, the real as a number, no gateway id as NULL, no absent
    // date as a date, the demo's holiday label whole.
    // ASaut: a line break inside a text as the database holds it.
    void VerifierBase(const TTablesLues& ALues, const QString& ASaut = u"\r\n"_qs) const {
        const QStringList libelles = ALues.Valeurs(u"ORV_MATIERE"_qs, u"LIBELLE"_qs);
        EXPECT_TRUE(libelles.contains(u"T:"_qs + cTexteDifficile)) << Texte(libelles);
        EXPECT_TRUE(libelles.contains(u"T:"_qs + QString(250, u'y') + cTexteDifficile.left(5)))
            << Texte(libelles);
        EXPECT_TRUE(ALues.Valeurs(u"ORV_MATIERE"_qs, u"NOMCOMPLET"_qs)
                        .contains(u"T:"_qs + cTexteDifficile + ASaut + QString(300, u'x')));
        EXPECT_TRUE(ALues.Valeurs(u"ORV_CoutHoraire"_qs, u"VALEUR"_qs).contains(ValeurNombre(0.07)));
        auto* sms = FBase->Base->ObjetRequis<TXiSMSEnvoye>();
        qsizetype sansId = 0;
        for (const uint32_t n : sms->Numeros())
            sansId += sms->GetPointeurArticleExistant(n)->SMSMID.isEmpty();
        EXPECT_GE(sansId, 2);
        EXPECT_EQ(ALues.Valeurs(u"ORV_SMSENVOYE"_qs, u"SMSMID"_qs).count(u"NULL"_qs), sansId);
        qsizetype zeros = 0, nulles = 0;
        for (const auto& [table, lignes] : ALues.Lignes)
            for (const QStringList& l : lignes) {
                zeros += l.count(u"T:1899-12-30 00:00:00"_qs);
                nulles += l.count(u"NULL"_qs);
            }
        EXPECT_EQ(zeros, 0);
        EXPECT_GT(nulles, 0);
        if (GetParam() == std::string("demo")) {
            QStringList periodes;
            for (int i = 0; i < 5; ++i)
                periodes << ALues.Valeurs(u"ORV_CALENDRIER"_qs, u"LIBPERIODES"_qs + QString::number(i));
            EXPECT_TRUE(periodes.contains(u"T:Vacances d'automne"_qs)) << Texte(periodes);
        }
    }

    QTemporaryDir Sortie;
    test::TBaseDemoLue* FBase = nullptr;

private:
    struct TBase {
        test::TBaseDemoLue* Base = nullptr;
        QTemporaryDir* Dossier = nullptr;
    };
    static void Preparer(const std::string& ANom, TBase& AResultat) {
        test::TDescriptionDemo d;
        if (ANom == "demo") {
            d = test::LireDescriptionDemo(QStringLiteral(ORV_DEMO_DESCRIPTION), test::TypePresetDemo::Demo);
        } else {
            d.Planning = test::ReduireDescriptionPlanning(test::TDescriptionPlanning::Universite(), 40);
            d.NomPlanning = u"Universite"_qs;
        }
        AResultat.Dossier = new QTemporaryDir;
        AResultat.Base = new test::TBaseDemoLue(
            test::LireBaseDemo(test::EcrireBaseDemo(d, AResultat.Dossier->path(), false)));
        TBaseXiOV* base = AResultat.Base->Base.get();
        auto* matieres = base->ObjetRequis<TXiMatiere>();
        const std::vector<uint32_t> m = Numeros(*matieres);
        ASSERT_GE(m.size(), 2u);
        TypeMatiere a;
        matieres->LireArticle(m[0], a);
        a.Libelle = cTexteDifficile;
        // Past any width: the column of any length holds it whole.
        a.NomComplet = cTexteDifficile + u"\r\n"_qs + QString(300, u'x');
        ASSERT_TRUE(matieres->Modifier(m[0], a));
        // Past the width its index needs: cut there, and the cut told.
        matieres->LireArticle(m[1], a);
        a.Libelle = QString(250, u'y') + cTexteDifficile;
        ASSERT_TRUE(matieres->Modifier(m[1], a));
        auto* couts = base->ObjetRequis<TXiCoutHoraire>();
        ASSERT_FALSE(Numeros(*couts).empty());
        TypeCoutHoraire c;
        couts->LireArticle(Numeros(*couts).front(), c);
        c.Valeur = 0.07;
        ASSERT_TRUE(couts->Modifier(c.Ident, c));
        auto* sms = base->ObjetRequis<TXiSMSEnvoye>();
        const std::vector<uint32_t> s = Numeros(*sms);
        ASSERT_GE(s.size(), 2u);
        for (const uint32_t n : {s[0], s[1]}) {
            TypeSMSEnvoyeCP e;
            sms->LireArticle(n, e);
            e.SMSMID.clear();
            ASSERT_TRUE(sms->Modifier(n, e));
        }
    }
    static inline std::map<std::string, TBase> s_Bases;
};

INSTANTIATE_TEST_SUITE_P(Plannings, ExportSQLRelu, testing::Values("demo", "university"));

TEST_P(ExportSQLRelu, TheGenericScriptReadsBackFromSqliteAsTheBaseHoldsIt) {
    const QString sqlite = QStandardPaths::findExecutable(u"sqlite3"_qs);
    if (sqlite.isEmpty()) GTEST_SKIP() << "sqlite3 is not installed (scripts/install-deps.sh)";
    std::vector<TExportSQL::TTextesCoupes> coupes;
    const QString script = Script(S::FSSQL_Aucun, &coupes);
    // The one text past its index's width, told; every other fits its column.
    ASSERT_EQ(coupes.size(), 1u);
    EXPECT_EQ(coupes[0].Table, u"ORV_MATIERE"_qs);
    EXPECT_EQ(coupes[0].Colonne, u"LIBELLE"_qs);
    EXPECT_EQ(coupes[0].Largeur, 255);
    EXPECT_EQ(coupes[0].Nombre, 1);
    const TTablesLues ecrites = LireScript(script, S::FSSQL_Aucun);
    const QString base = Sortie.filePath(u"base.db"_qs);
    QString sortie, erreurs;
    Lancer(sqlite, {u"-batch"_qs, base}, script, sortie, erreurs);
    // sqlite3 knows no ALTER of a constraint, and a first load has no table to drop: the
    // only errors allowed.
    // (A statement's line is that of the comments before it: the first drop's is the head's.)
    const TChargement c =
        Analyser(erreurs, Lire(script), [](const QString& AStatement, const QString& AErreur) {
            return AStatement.startsWith(u"ALTER TABLE "_qs) ||
                   (!AStatement.startsWith(u"INSERT"_qs) && AErreur.contains(u"no such table"_qs));
        });
    EXPECT_EQ(Texte(c.Autres), "");
    EXPECT_EQ(Texte(c.Refusees), "");
    QFile f(Sortie.filePath(u"relecture.sql"_qs));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(RequeteRelecture(ecrites, u"json_array"_qs).toUtf8());
    f.close();
    ASSERT_EQ(Lancer(sqlite, {u"-batch"_qs, base}, f.fileName(), sortie, erreurs), 0)
        << erreurs.toStdString();
    QString erreur;
    const TTablesLues lues = LireRelecture(sortie, ecrites, erreur);
    ASSERT_EQ(erreur.toStdString(), "");
    // The sqlite3 shell reads a script line by line and drops the CR that ends a line, in
    // a text too: the script holds CR LF, standard SQL has no escape for it.
    TTablesLues attendues = ecrites;
    for (auto& [table, lignes] : attendues.Lignes)
        for (QStringList& l : lignes)
            for (QString& v : l)
                if (v.startsWith(u"T:"_qs)) v.replace(u"\r\n"_qs, u"\n"_qs);
    EXPECT_EQ(Differences(attendues, lues), "");
    VerifierBase(lues, u"\n"_qs);
}

TEST_P(ExportSQLRelu, TheMySQLScriptReadsBackFromMariaDBAsTheBaseHoldsIt) {
    ServeurMariaDB serveur;
    QString erreur;
    if (!serveur.Demarrer(erreur)) {
        if (erreur == u"absent"_qs) GTEST_SKIP() << "MariaDB is not installed (scripts/install-deps.sh)";
        FAIL() << erreur.toStdString();
    }
    QString sortie, erreurs;
    ASSERT_EQ(serveur.Client({u"-e"_qs, u"CREATE DATABASE planning"_qs}, {}, sortie, erreurs), 0)
        << erreurs.toStdString();
    const QString script = Script(S::FSSQL_MySQL);
    const TTablesLues ecrites = LireScript(script, S::FSSQL_MySQL);
    serveur.Client({u"--force"_qs, u"--default-character-set=utf8mb4"_qs, u"planning"_qs}, script, sortie,
                   erreurs);
    // Not one error: no key is added after the tables, so not even a drop of one fails.
    const TChargement c =
        Analyser(erreurs, Lire(script), [](const QString&, const QString&) { return false; });
    EXPECT_EQ(Texte(c.Autres), "");
    EXPECT_EQ(Texte(c.Refusees), "");
    QFile f(Sortie.filePath(u"relecture.sql"_qs));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(RequeteRelecture(ecrites, u"JSON_ARRAY"_qs).toUtf8());
    f.close();
    ASSERT_EQ(
        serveur.Client({u"-N"_qs, u"-B"_qs, u"-r"_qs, u"--default-character-set=utf8mb4"_qs, u"planning"_qs},
                       f.fileName(), sortie, erreurs),
        0)
        << erreurs.toStdString();
    const TTablesLues lues = LireRelecture(sortie, ecrites, erreur);
    ASSERT_EQ(erreur.toStdString(), "");
    EXPECT_EQ(Differences(ecrites, lues), "");
    VerifierBase(lues);
}

// No Oracle here: its script holds the generic script's rows, read strictly, with its own
// dates and line breaks, and declares its texts of any length as CLOB.
TEST_P(ExportSQLRelu, TheOracleScriptHoldsTheGenericScriptsRows) {
    const QString oracle = Script(S::FSSQL_Oracle);
    const TTablesLues lues = LireScript(oracle, S::FSSQL_Oracle);
    TTablesLues attendues = LireScript(Script(S::FSSQL_Aucun), S::FSSQL_Aucun);
    for (auto& [table, lignes] : attendues.Lignes)
        for (QStringList& l : lignes)
            for (QString& v : l)
                if (v.startsWith(u"T:"_qs)) v.replace(u"\r\n"_qs, u"\\n"_qs);
    EXPECT_EQ(Differences(attendues, lues), "");
    EXPECT_EQ(lues.Colonnes, attendues.Colonnes);
    const QByteArray texte = Lire(oracle);
    EXPECT_TRUE(texte.contains("   NOMCOMPLET CLOB,\r\n"));
    EXPECT_TRUE(texte.contains("   LIBELLE VARCHAR (255),\r\n"));
}

}  // namespace
}  // namespace orv
