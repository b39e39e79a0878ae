// The scheduled SQL script in the server as the program wires it: the print definitions
// registered as the automatic-export engine with the SQL engine on the served net base,
// the server's timers on a virtual clock, a generated planning served on loopback. The
// SQL task due writes the script into its folder and journals success; a client moves a
// course and the next tick's script holds the new row; a folder removed since it was set
// fails the tick, journaled, and nothing is written anywhere else.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "basefiles/SauvegardeNetBaseOV.h"
#include "e2e/DeplacementCoursServi.h"
#include "e2e/ExportsAutomatiquesServis.h"
#include "exchange/auto/ExportIcalAutomatique.h"
#include "exchange/auto/ExportSQL.h"
#include "exchange/definitions/DefinitionImpression.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Minuterie.h"
#include "model/parameters/ParametresTaches.h"
#include "model/planning/Cours.h"
#include "model/planning/Cursus.h"
#include "model/planning/Matiere.h"
#include "model/planning/MatiereCursus.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetBaseOV.h"
#include "peers/controller/BancServeurDonnees.h"
#include "server/TachesAutomatiquesServeur.h"
#include "support/ContexteAppelEssai.h"
#include "support/GenerateurPlanning.h"
#include "support/JournauxTemoin.h"

namespace orv {
namespace {

const QString cSuccesSQL = u"Export|Informations|Export automatique SQL|Succès de l'opération|1"_qs;
const QString cEchecSQL = u"Export|Anomalie|Export automatique SQL|Echec de l'opération|1"_qs;

class ExportSQLServiTest : public test::TExportsAutomatiquesServis {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Servir());
        // The print definitions with the SQL engine on the served net base, as the program
        // registers them at start.
        auto* definitions = Creer<TDefinitionImpression>();
        definitions->DefinirExportSQL(
            std::make_unique<TExportSQLAutomatiqueOV>([] { return GetNetBaseOV(); }));
        Installer(definitions);
    }
    QString DossierBase() const { return TPath::Dossier(Bloc()->CheminFichierBase()); }
    QString DossierSQL() const { return DossierBase() + u"SQL"_qs; }
    QString Script() const { return DossierSQL() + u"/planning.sql"_qs; }
    void Programmer() {
        TParametresExportAutoSQL p = Bloc()->ExportAutoSQL();
        p.Actif = true;
        p.Frequence = TypeFrequenceImportExport::FE_IntervalleRegulier;
        p.Intervalle = 1;
        p.Repertoire = DossierSQL() + u'/';
        p.NomFichier = u"planning.sql"_qs;
        p.Format = TypeFormatSpecifiqueSQL::FSSQL_MySQL;
        p.Encodage = TypeEncodageFichier::TEF_Utf8;
        Bloc()->SetExportAutoSQL(p);
        Taches->ProgrammerTachesAutomatiques();
    }
    // The course's INSERT line in the script; empty when absent.
    QString LigneCours(uint32_t AIdent) const {
        QFile f(Script());
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QString debut = u"INSERT INTO ORV_COURS ("_qs;
        const QString valeurs = u") VALUES ("_qs + QString::number(AIdent) + u", "_qs;
        for (const QString& l : QString::fromUtf8(f.readAll()).split(u"\r\n"_qs))
            if (l.startsWith(debut) && l.contains(valeurs)) return l;
        return {};
    }
    // The INSERT lines of table ATable in the script.
    QStringList LignesTable(const QString& ATable) const {
        QFile f(Script());
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList r;
        for (const QString& l : QString::fromUtf8(f.readAll()).split(u"\r\n"_qs))
            if (l.startsWith(u"INSERT INTO "_qs + ATable + u" ("_qs)) r << l;
        return r;
    }
    // The value of column AColonne in an INSERT line, quotes kept; empty when absent.
    static QString Valeur(const QString& ALigne, const QString& AColonne) {
        const qsizetype milieu = ALigne.indexOf(u") VALUES ("_qs);
        const QStringList noms =
            ALigne.mid(ALigne.indexOf(u'(') + 1, milieu - ALigne.indexOf(u'(') - 1).split(u", "_qs);
        QStringList valeurs{QString()};
        bool cite = false;
        QString texte = ALigne.mid(milieu + 10);
        if (texte.endsWith(u';')) texte.chop(1);
        texte.chop(1);
        for (qsizetype i = 0; i < texte.size(); ++i) {
            if (texte[i] == u'\'') cite = !cite;
            if (!cite && texte.mid(i, 2) == u", "_qs) {
                valeurs << QString();
                ++i;
            } else {
                valeurs.last() += texte[i];
            }
        }
        const qsizetype k = noms.indexOf(AColonne);
        return k >= 0 && k < valeurs.size() ? valeurs[k] : QString();
    }
    // Every file under the base's folder, by path.
    QStringList FichiersSousBase() const {
        QStringList r;
        for (QDirIterator it(DossierBase(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            r << it.next();
        r.sort();
        return r;
    }
};

TEST_F(ExportSQLServiTest, TheTickWritesTheScriptAndTheNextOneHoldsAClientsMove) {
    ASSERT_TRUE(QDir().mkpath(DossierSQL()));
    TBaseXiOV* base = Banc.BaseServie();
    auto* cours = base->ObjetRequis<TXiCours>();
    uint32_t c = 0;
    for (uint32_t n : cours->Numeros()) {
        const TypeCours* k = cours->GetPointeurArticleExistant(n);
        if (k->ParenteCours == TypeParenteCours::CoursSimple && EtatCoursPlace(k->Etat)) {
            c = n;
            break;
        }
    }
    ASSERT_NE(c, 0u);
    const TypeCours avant = *cours->GetPointeurArticleExistant(c);

    Programmer();
    Horloge->Avancer(cHeureMs);
    EXPECT_EQ(Journaux->Evenements, QStringList{cSuccesSQL});
    const QString ligneAvant = LigneCours(avant.Ident);
    ASSERT_FALSE(ligneAvant.isEmpty());
    EXPECT_EQ(Valeur(ligneAvant, u"PLACE"_qs), QString::number(avant.Place));

    // A client moves the course one place on, over loopback.
    const int32_t place = avant.Place + 1;
    const QString refus = test::DeplacerCoursParClient(Banc, c, avant.DomaineCours, place);
    EXPECT_EQ(refus, QString()) << refus.toStdString();
    ASSERT_EQ(cours->GetPointeurArticleExistant(c)->Place, place);

    Horloge->Avancer(cHeureMs);
    EXPECT_EQ(Journaux->Evenements, (QStringList{cSuccesSQL, cSuccesSQL}));
    const QString ligneApres = LigneCours(avant.Ident);
    EXPECT_EQ(Valeur(ligneApres, u"PLACE"_qs), QString::number(place)) << ligneApres.toStdString();
    EXPECT_EQ(Valeur(ligneApres, u"DUREE"_qs), Valeur(ligneAvant, u"DUREE"_qs));
}

// The tables' SQL forms as the served base's net forms declare them: a subject's owner is
// a plain number, 0 for none, where a curriculum's is a reference, NULL for none.
TEST_F(ExportSQLServiTest, TheScriptShowsASubjectsOwnerAsANumberAndACurriculumsAsAReference) {
    ASSERT_TRUE(QDir().mkpath(DossierSQL()));
    TBaseXiOV* base = Banc.BaseServie();
    uint32_t matiere = 0, cursus = 0;
    {
        test::TAppelEssai serveur(base, AppelantServeur());  // the setup: the first of each without owner
        auto* matieres = base->ObjetRequis<TXiMatiere>();
        matiere = *matieres->Numeros().begin();
        TypeMatiere m = *matieres->GetPointeurArticleExistant(matiere);
        m.Proprietaire = 0;
        ASSERT_TRUE(matieres->ModifierArticleSansControle(matiere, m));
        auto* lesCursus = base->ObjetRequis<TXiCursus>();
        cursus = *lesCursus->Numeros().begin();
        TypeCursus c = *lesCursus->GetPointeurArticleExistant(cursus);
        c.Proprietaire = 0;
        ASSERT_TRUE(lesCursus->ModifierArticleSansControle(cursus, c));
    }
    const uint32_t identMatiere = base->ObjetRequis<TXiMatiere>()->IdentParNumero(matiere);
    const uint32_t identCursus = base->ObjetRequis<TXiCursus>()->IdentParNumero(cursus);
    Programmer();
    Horloge->Avancer(cHeureMs);
    ASSERT_EQ(Journaux->Evenements, QStringList{cSuccesSQL});
    const struct {
        const char16_t* Table;
        uint32_t Ident;
        const char16_t* SansProprietaire;
    } tables[] = {{u"ORV_MATIERE", identMatiere, u"0"}, {u"ORV_CURSUS", identCursus, u"NULL"}};
    for (const auto& t : tables) {
        SCOPED_TRACE(QString::fromUtf16(t.Table).toStdString());
        const QStringList lignes = LignesTable(QString::fromUtf16(t.Table));
        ASSERT_FALSE(lignes.isEmpty());
        for (const QString& l : lignes) {
            const QString proprietaire = Valeur(l, u"IDENTPROPRIETAIRE"_qs);
            if (Valeur(l, u"IDENT"_qs) == QString::number(t.Ident))
                EXPECT_EQ(proprietaire, QString::fromUtf16(t.SansProprietaire)) << l.toStdString();
            else
                EXPECT_NE(proprietaire.toUInt(), 0u) << l.toStdString();
        }
    }
}

// A label at the most bytes a text writes (quotes and backslashes doubled, three-byte
// characters, a surrogate pair) comes out whole among the rows around it.
TEST_F(ExportSQLServiTest, TheScriptWritesALongQuotedLabelWhole) {
    ASSERT_TRUE(QDir().mkpath(DossierSQL()));
    TBaseXiOV* base = Banc.BaseServie();
    const QString libelle = QString(40, u'\'') + u"O\\Neil, "_qs + QString(150, QChar(0x20AC)) +
                            QString::fromUtf16(u"\U0001F600") + QString(30, u'\\');
    uint32_t identMatiere = 0;
    {
        test::TAppelEssai serveur(base, AppelantServeur());
        auto* matieres = base->ObjetRequis<TXiMatiere>();
        const uint32_t matiere = *matieres->Numeros().begin();
        TypeMatiere m = *matieres->GetPointeurArticleExistant(matiere);
        m.Libelle = libelle;
        ASSERT_TRUE(matieres->ModifierArticleSansControle(matiere, m));
        identMatiere = matieres->IdentParNumero(matiere);
    }
    Programmer();
    Horloge->Avancer(cHeureMs);
    ASSERT_EQ(Journaux->Evenements, QStringList{cSuccesSQL});
    QString attendu = libelle;
    attendu.replace(u"\\"_qs, u"\\\\"_qs).replace(u"'"_qs, u"''"_qs);
    const QStringList lignes = LignesTable(u"ORV_MATIERE"_qs);
    ASSERT_GT(lignes.size(), 1);
    int trouvees = 0;
    for (const QString& l : lignes) {
        EXPECT_TRUE(l.endsWith(u");"_qs)) << l.toStdString();
        if (Valeur(l, u"IDENT"_qs) != QString::number(identMatiere)) continue;
        ++trouvees;
        EXPECT_EQ(Valeur(l, u"LIBELLE"_qs), u'\'' + attendu + u'\'') << l.toStdString();
    }
    EXPECT_EQ(trouvees, 1);
}

// A label past the width its index keeps goes in cut to it, and the tick's journal entry
// names the column; a text of no bound is one of any length, in tables of utf8mb4.
TEST_F(ExportSQLServiTest, TheTicksScriptCutsALabelPastItsIndexWidthAndSaysSo) {
    ASSERT_TRUE(QDir().mkpath(DossierSQL()));
    TBaseXiOV* base = Banc.BaseServie();
    uint32_t identMatiere = 0;
    {
        test::TAppelEssai serveur(base, AppelantServeur());
        auto* matieres = base->ObjetRequis<TXiMatiere>();
        const uint32_t matiere = *matieres->Numeros().begin();
        TypeMatiere m = *matieres->GetPointeurArticleExistant(matiere);
        m.Libelle = QString(254, u'L') + u"Œuvre"_qs;
        ASSERT_TRUE(matieres->ModifierArticleSansControle(matiere, m));
        identMatiere = matieres->IdentParNumero(matiere);
    }
    Programmer();
    Horloge->Avancer(cHeureMs);
    ASSERT_EQ(Journaux->Evenements.size(), 1);
    EXPECT_EQ(
        Journaux->Evenements[0],
        u"Export|Informations|Export automatique SQL|Succès de l'opération\r\nTextes coupés à la largeur de "
        u"la colonne LIBELLE de la table ORV_MATIERE (255 caractères) : 1|1"_qs);
    int trouvees = 0;
    for (const QString& l : LignesTable(u"ORV_MATIERE"_qs)) {
        if (Valeur(l, u"IDENT"_qs) != QString::number(identMatiere)) continue;
        ++trouvees;
        EXPECT_EQ(Valeur(l, u"LIBELLE"_qs), u'\'' + QString(254, u'L') + u"Œ'"_qs) << l.toStdString();
    }
    EXPECT_EQ(trouvees, 1);
    QFile f(Script());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray script = f.readAll();
    EXPECT_TRUE(script.contains("\r\n   NOMCOMPLET LONGTEXT,\r\n"));
    EXPECT_TRUE(script.contains(") CHARACTER SET utf8mb4 COLLATE utf8mb4_bin;\r\n"));
}

TEST_F(ExportSQLServiTest, ATickWhoseFolderWasRemovedJournalsAFailureAndWritesNothing) {
    ASSERT_TRUE(QDir().mkpath(DossierSQL()));
    Programmer();
    ASSERT_TRUE(QDir(DossierSQL()).removeRecursively());
    const QStringList avant = FichiersSousBase();
    Horloge->Avancer(cHeureMs);
    EXPECT_EQ(Journaux->Evenements, QStringList{cEchecSQL});
    EXPECT_FALSE(QDir(DossierSQL()).exists());
    EXPECT_EQ(FichiersSousBase(), avant);
    // The timer went on: the next tick tries again.
    Horloge->Avancer(cHeureMs);
    EXPECT_EQ(Journaux->Evenements, (QStringList{cEchecSQL, cEchecSQL}));
}

TEST_F(ExportSQLServiTest, TheScriptWritesASubjectEntrysCreditsAsTheirGeneralText) {
    ASSERT_TRUE(QDir().mkpath(DossierSQL()));
    TBaseXiOV* base = Banc.BaseServie();
    uint32_t ident = 0;
    {
        test::TAppelEssai serveur(base, AppelantServeur());
        auto* entrees = base->ObjetRequis<TXiMatiereCursus>();
        ASSERT_GT(entrees->NombreArticles(), 0);
        const uint32_t n = *entrees->Numeros().begin();
        TypeMatiereCursus m = *entrees->GetPointeurArticleExistant(n);
        m.ECTS = 1234567.25;
        ASSERT_TRUE(entrees->ModifierArticleSansControle(n, m));
        ident = entrees->IdentParNumero(n);
    }
    Programmer();
    Horloge->Avancer(cHeureMs);
    ASSERT_EQ(Journaux->Evenements, QStringList{cSuccesSQL});
    int trouvees = 0;
    for (const QString& l : LignesTable(u"ORV_MatiereCursus"_qs)) {
        if (Valeur(l, u"IDENT"_qs) != QString::number(ident)) continue;
        ++trouvees;
        // A numeric literal, which every database stores as a number.
        EXPECT_EQ(Valeur(l, u"ECTS"_qs), u"1234567.25"_qs) << l.toStdString();
    }
    EXPECT_EQ(trouvees, 1);
}

// The tick's UTF-8 script is written row by row from each table's plan; a UTF-16 script
// is written column by column through each table's own row filler. Of one served base
// they read the same, every kind of column and every table the planning fills alike.
TEST_F(ExportSQLServiTest, TheTicksScriptReadsAsTheOneWrittenColumnByColumn) {
    ASSERT_TRUE(QDir().mkpath(DossierSQL()));
    Programmer();
    Horloge->Avancer(cHeureMs);
    ASSERT_EQ(Journaux->Evenements, QStringList{cSuccesSQL});
    const QString reference = DossierBase() + u"colonnes.sql"_qs;
    TExportSQL parColonnes(GetNetBaseOV(), reference, TypeFormatSpecifiqueSQL::FSSQL_MySQL,
                           TypeEncodageFichier::TEF_Unicode);
    ASSERT_TRUE(parColonnes.Executer());
    const auto lire = [](const QString& AChemin) {
        QFile f(AChemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray utf16 = lire(reference);
    ASSERT_TRUE(utf16.startsWith("\xFF\xFE"));
    const QString attendu =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16.constData() + 2), (utf16.size() - 2) / 2);
    QString script = QString::fromUtf8(lire(Script()));
    if (script.startsWith(QChar(0xFEFF))) script.remove(0, 1);
    ASSERT_GT(attendu.count(u"INSERT INTO "_qs), 100);
    const QStringList lignes = script.split(u"\r\n"_qs), lignesAttendues = attendu.split(u"\r\n"_qs);
    qsizetype i = 0;
    while (i < lignes.size() && i < lignesAttendues.size() && lignes[i] == lignesAttendues[i]) ++i;
    EXPECT_EQ(lignes.size(), lignesAttendues.size());
    if (i < lignes.size() || i < lignesAttendues.size())
        ADD_FAILURE() << "line " << i << ": «" << lignes.value(i).toStdString() << "» against «"
                      << lignesAttendues.value(i).toStdString() << "»";
}

}  // namespace
}  // namespace orv
