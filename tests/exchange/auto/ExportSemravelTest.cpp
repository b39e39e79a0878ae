// The exchange tables of the marks product on a generated planning (a base of the model
// alone: no services, so no course is split and no group made): the 25 files read back
// with Debian's dBASE reader, the minutes of places, the period of a run and the ".bak"
// copies of a folder run.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "exchange/auto/ExportSemravel.h"
#include "foundation/runtime/Extensions.h"
#include "model/parameters/JourOV.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "support/GenerateurPlanning.h"
#include "support/JournauxTemoin.h"

namespace orv {
namespace {

// Each file's fields and rows as Debian's reader reads them.
QJsonObject LireDbfSemravel(const QStringList& AFichiers) {
    // The reader takes the paths as arguments and prints one JSON object, keyed by file name
    // without its folder. A reader that fails to start, runs past 60 seconds or exits with an
    // error gives a non-fatal failure carrying its error text, and an empty object, so the caller
    // goes on with no tables.
    QProcess lecteur;
    lecteur.start(u"/usr/bin/python3"_qs, QStringList{QStringLiteral(ORV_LECTEUR_DBF)} + AFichiers);
    if (!lecteur.waitForFinished(60000) || lecteur.exitCode() != 0) {
        ADD_FAILURE() << lecteur.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(lecteur.readAllStandardOutput()).object();
}

// A field is described by an array of name, type, length and decimals, as the IDENT check below
// shows; only element 0 is kept, in file order.
QStringList NomsChampsDbf(const QJsonObject& ATable) {
    QStringList r;
    for (const QJsonValue& c : ATable[u"champs"_qs].toArray()) r << c.toArray()[0].toString();
    return r;
}

// The row's value of the field, by name.
QJsonValue ValeurDbf(const QJsonObject& ATable, const QJsonArray& ALigne, const QString& AChamp) {
    // Values are found by position, so the row must belong to ATable. An unknown field gives index
    // -1, for which the const array returns an undefined value: its toInt() is 0 and its
    // toString() empty, which can pass for a blank.
    return ALigne[NomsChampsDbf(ATable).indexOf(AChamp)];
}

// Each test gets its own temporary folder and its own generated planning, so changes made to the
// base in one test are not seen by the next. The folder is deleted with the fixture.
class ExportSemravel : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running without a folder to write to.
        ASSERT_TRUE(Dossier.isValid());
        Planning = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
        // A day from 8 o'clock, as a new base.
        Planning.Base->ObjetRequis<TParametresLibelleHeure>()->InitialiserValeurs();
    }
    TParametresTemps* Temps() const { return Planning.Base->ObjetRequis<TParametresTemps>(); }
    // A folder run of the whole year from its first day; the files written.
    QStringList ExporterDossier(bool& AReussi) {
        // The run takes its end date before its start date, hence DerniereDate() ahead of
        // PremiereDate(). The returned paths are built from the list of names, not read from the
        // disk, so they are complete even when AReussi comes back false.
        TListeGroupesEtCompositions groupes;
        TExportTablesSemravel e(*Planning.Base);
        e.ExporterVersDossier(Dossier.path(), cDomainePlein, 1, groupes, Temps()->DerniereDate(),
                              Temps()->PremiereDate(), AReussi);
        QStringList r;
        for (const QString& n : NomsFichiersSemravel()) r << Dossier.filePath(n);
        return r;
    }

    QTemporaryDir Dossier;
    test::TPlanningGenere Planning;
};

TEST(MinutesSemravel, PlacesOfTheWeekCountFromTheDaysFirstLabel) {
    // Places count from 0 and days from 1. Place 20 is the first of the second day, so the
    // expected value is 480 + 0 * 30 + (2 - 1) * 1440 = 1920; place 1 gives 480 + 30 = 510. With
    // 120 places in the week the last valid one is 119, and anything outside gives -1.
    const struct {
        const char* nom;
        int32_t place, jour, debut, attendu;
    } cas[] = {
        {"first place of Monday", 0, 1, 480, 480},
        {"second place", 1, 1, 480, 510},
        {"next day's first place", 20, 2, 480, 480 + 1440},
        {"past the week", 120, 1, 480, -1},
        {"below the week", -1, 1, 480, -1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // 20 places a day, 2 an hour: 30 minutes each; 6 days.
        EXPECT_EQ(MinutesPlaceSemaine(c.place, 120, 20, 30, c.jour, c.debut), c.attendu);
    }
    // Either side of the "h" may be absent: "13h30" is 13 * 60 + 30 = 810, "9h" has no minutes,
    // "h15" has no hours, and a bare "10" is read as hours, so 600. An empty label counts as 0.
    const struct {
        const char* texte;
        int32_t minutes;
    } libelles[] = {{"8h00", 480}, {"13h30", 810}, {"9h", 540}, {"h15", 15}, {"10", 600}, {"", 0}};
    for (const auto& l : libelles)
        EXPECT_EQ(MinuteDeLibelleHeure(QString::fromUtf8(l.texte)), l.minutes) << l.texte;
}

TEST_F(ExportSemravel, TheTwentyFiveFilesReadBackWithTheirFieldsAndValues) {
    // The placed course over one week: written without a split.
    auto* tableCours = Planning.Base->ObjetRequis<TXiCours>();
    ASSERT_NE(Planning.CoursPose, 0u);
    // This is a copy of the record: the two changes below reach the base only through
    // ModifierArticleSansControle, which must therefore come before the export.
    TypeCours pose = *tableCours->GetPointeurArticleExistant(Planning.CoursPose);
    // Bit n of the image stands for week n, so this is week 7 alone, the one read back as D_7
    // below. The shift is done in 64 bits because the weeks go up to 52, past what a 32-bit int
    // can hold.
    pose.DomaineCours = TypeDomaine::DepuisImage(int64_t(1) << 7);
    pose.StatusExportationSemravel = TypeStatusExportationSemravel::SSM_ExporterTarquo;
    tableCours->ModifierArticleSansControle(Planning.CoursPose, &pose);
    bool reussi = false;
    const QStringList fichiers = ExporterDossier(reussi);
    // Fatal, because the tables of a failed run would only add misleading failures further down.
    ASSERT_TRUE(reussi);
    const QJsonObject tout = LireDbfSemravel(fichiers);
    ASSERT_EQ(tout.size(), 25);

    const QJsonObject cours = tout[u"Tarquo_COURS.dbf"_qs].toObject();
    const QStringList champs = NomsChampsDbf(cours);
    // 16 fixed fields at positions 0 to 15, then D_1 to D_52 from position 16: 16 + 52 = 68.
    ASSERT_EQ(champs.size(), 68);
    EXPECT_EQ(champs.mid(0, 4), (QStringList{u"IDENT"_qs, u"STATUT"_qs, u"ETAT"_qs, u"PLACEMN"_qs}));
    EXPECT_EQ(champs[16], u"D_1"_qs);
    EXPECT_EQ(champs.last(), u"D_52"_qs);
    const QJsonArray ident = cours[u"champs"_qs].toArray()[0].toArray();
    // Name, dBASE type, length and decimals: a number of 10 digits without decimals, then a text
    // of 20 characters.
    EXPECT_EQ(ident, (QJsonArray{u"IDENT"_qs, u"N"_qs, 10, 0}));
    EXPECT_EQ(cours[u"champs"_qs].toArray()[1].toArray(), (QJsonArray{u"STATUT"_qs, u"C"_qs, 20, 0}));

    // Each row of a placed course: its own place and duration in minutes, one D_n per week.
    const int32_t pph = Temps()->PlacesParHeure();
    int placees = 0;
    for (const QJsonValue& v : cours[u"lignes"_qs].toArray()) {
        const QJsonArray l = v.toArray();
        // The rows carry the course's Ident, while the table is read by record number, hence this
        // lookup. Number 0 means that no course has that Ident, and the record must not be fetched
        // with it.
        const uint32_t n = tableCours->NumeroParIdent(uint32_t(ValeurDbf(cours, l, u"IDENT"_qs).toInt()));
        ASSERT_NE(n, 0u);
        const TypeCours& c = *tableCours->GetPointeurArticleExistant(n);
        EXPECT_EQ(ValeurDbf(cours, l, u"STATUT"_qs).toString(), u"Enseignement"_qs);
        EXPECT_EQ(ValeurDbf(cours, l, u"PLACE"_qs).toInt(), c.Place);
        EXPECT_EQ(ValeurDbf(cours, l, u"DUREEMN"_qs).toInt(), c.Duree * (60 / pph));
        // A course that was not split is its own parent.
        EXPECT_EQ(ValeurDbf(cours, l, u"COURSPERE"_qs).toInt(), int(c.Ident));
        // isNull() is false for an undefined value, so this shows both that the DISCIPLINE field
        // exists and that it is blank.
        EXPECT_TRUE(ValeurDbf(cours, l, u"DISCIPLINE"_qs).isNull());
        for (uint32_t s = 1; s <= 52; ++s)
            EXPECT_EQ(ValeurDbf(cours, l, u"D_"_qs + QString::number(s)).toInt(),
                      c.DomaineCours.Contient(s) ? 1 : 0);
        // No service splits courses here: only placed ones of one week are written.
        if (EtatCoursPlace(c.Etat)) EXPECT_EQ(c.DomaineCours.NombreSemaines(), 1);
        placees += EtatCoursPlace(c.Etat);
    }

    // Without this, a table with no placed course would pass the loop above with nothing checked.
    EXPECT_GT(placees, 0);
    bool trouve = false;
    for (const QJsonValue& v : cours[u"lignes"_qs].toArray()) {
        const QJsonArray l = v.toArray();
        // Only the course modified above is wanted, as its week and status are known exactly;
        // trouve then proves that its row was written at all.
        if (ValeurDbf(cours, l, u"IDENT"_qs).toInt() != int(pose.Ident)) continue;
        trouve = true;
        // A day from 08h00, two places an hour.
        const int32_t parJour = Temps()->PlacesParJour();
        // The division gives the index of the day among the open days, which is converted to a day
        // of the grid so that days without courses still count their 1440 minutes.
        const int jour = Temps()->JoursOuvres()->IJourDansLaGrilleEnIJourOV(pose.Place / parJour);
        // The day of the grid counts from 1, hence the -1. With 20 places a day, place 23 has
        // remainder 3 and starts at 480 + 3 * 30 = 570 within its day.
        EXPECT_EQ(ValeurDbf(cours, l, u"PLACEMN"_qs).toInt(),
                  480 + (pose.Place % parJour) * 30 + (jour - 1) * 1440);
        EXPECT_EQ(ValeurDbf(cours, l, u"TRAITAF"_qs).toInt(), 1);
        EXPECT_EQ(ValeurDbf(cours, l, u"D_7"_qs).toInt(), 1);
    }
    EXPECT_TRUE(trouve);

    // The base has no group resource: the students' table has no IG field.
    const QJsonObject eleve = tout[u"Tarquo_ELEVE.dbf"_qs].toObject();
    EXPECT_FALSE(NomsChampsDbf(eleve).contains(u"IG1"_qs));
    // Positions 10 and 11 follow each other directly, so no other field has slipped in between the
    // class and the address.
    EXPECT_EQ(NomsChampsDbf(eleve).mid(10, 2), (QStringList{u"ICLASSE"_qs, u"ADRESSE1"_qs}));

    const QJsonObject constante = tout[u"Tarquo_CONSTANTE.dbf"_qs].toObject();
    ASSERT_EQ(constante[u"lignes"_qs].toArray().size(), 1);
    const QJsonArray k = constante[u"lignes"_qs].toArray()[0].toArray();
    EXPECT_EQ(ValeurDbf(constante, k, u"PLACEPARJ"_qs).toInt(), Temps()->PlacesParJour());
    int a = 0, m = 0, j = 0;
    // The base keeps dates as TDateTime, while the reader returns ISO text; going through year,
    // month and day gives a QDate that can be compared with it.
    DecodeDate(Temps()->PremiereDate(), a, m, j);
    const QDate premiere(a, m, j);
    EXPECT_EQ(ValeurDbf(constante, k, u"PREMDATE"_qs).toString(), premiere.toString(Qt::ISODate));
    // The year is 52 whole weeks, 364 days with both ends counted, so its last day is 363 days
    // after the first.
    EXPECT_EQ(ValeurDbf(constante, k, u"DERDATE"_qs).toString(), premiere.addDays(363).toString(Qt::ISODate));

    // One hour label row per place of the day; the sequence names stop at the hours.
    const QJsonObject heures = tout[u"Tarquo_LIBELLEHEURE.dbf"_qs].toObject();
    const QJsonArray lignesHeures = heures[u"lignes"_qs].toArray();
    ASSERT_EQ(lignesHeures.size(), Temps()->PlacesParJour());
    EXPECT_EQ(ValeurDbf(heures, lignesHeures[0].toArray(), u"STRHEURDEB"_qs).toString(), u"08h00"_qs);
    EXPECT_EQ(ValeurDbf(heures, lignesHeures[0].toArray(), u"NOMSEQ"_qs).toString(), u"1"_qs);
    EXPECT_EQ(ValeurDbf(heures, lignesHeures.last().toArray(), u"NOMSEQ"_qs).toString(), u""_qs);

    // Resources by genre, each table with its own rows.
    int professeurs = 0;
    auto* ressources = Planning.Base->ObjetRequis<TXiRessource>();
    // The expected number is counted in the base itself rather than fixed, so the test holds if
    // the generator makes more or fewer teachers.
    for (uint32_t n : ressources->Numeros())
        professeurs += ressources->GetPointeurArticleExistant(n)->Genre == TypeGenreRessource::Professeur;
    EXPECT_EQ(tout[u"Tarquo_PROFESSEUR.dbf"_qs].toObject()[u"lignes"_qs].toArray().size(), professeurs);
    EXPECT_EQ(NomsChampsDbf(tout[u"Tarquo_ETAB.dbf"_qs].toObject()).first(), u"NOM"_qs);
}

// A text longer than its field or with a character code page 850 lacks is journaled once per
// run, with its table and field, however many rows it touches; "Œ" and "œ" are written "OE"
// and "oe", which the marks product shows, rather than "?".
TEST_F(ExportSemravel, TextsCutOrOutsideTheCodePageAreJournaledOncePerRunByTableAndField) {
    const Ref<test::TJournauxTemoin> journaux = Creer<test::TJournauxTemoin>();
    // The exporter takes no journal as argument: the witness is registered as a global extension,
    // which has to be done before the run for its entries to be caught.
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       static_cast<IJournauxEvenements*>(journaux.get()));
    // The registration is global and would outlive the test, so the guard undoes it even when an
    // ASSERT returns early. Being declared after journaux, it is destroyed first, while the
    // witness still exists.
    const auto retirer =
        qScopeGuard([] { TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID); });
    auto* matieres = Planning.Base->ObjetRequis<TXiMatiere>();
    ASSERT_GE(Planning.Matieres.size(), 2u);
    const QString longue = u"Œnologie des vins de Loire, cours approfondi"_qs;  // 44 characters
    for (int i = 0; i < 2; ++i) {
        TypeMatiere m = *matieres->GetPointeurArticleExistant(Planning.Matieres[size_t(i)]);
        // The digit keeps the two labels distinct in the base, but it lies past the cut, so both
        // rows show the same text in the file.
        m.Libelle = longue + QString::number(i);
        // Only the first subject gets this name, so exactly one text loses a character: the "€"
        // becomes "?", while the accented letters are in code page 850.
        if (i == 0) m.NomComplet = u"Œuvre à 5 € : sœurs"_qs;
        ASSERT_TRUE(matieres->Modifier(Planning.Matieres[size_t(i)], m));
    }
    bool reussi = false;
    TListeGroupesEtCompositions groupes;
    // The exporter is built here rather than through ExporterDossier because its Pertes() are read
    // after the run.
    TExportTablesSemravel e(*Planning.Base);
    e.ExporterVersDossier(Dossier.path(), cDomainePlein, 1, groupes, Temps()->DerniereDate(),
                          Temps()->PremiereDate(), reussi);
    ASSERT_TRUE(reussi);

    const QJsonObject matiere =
        LireDbfSemravel({Dossier.filePath(u"Tarquo_MATIERE.dbf"_qs)})[u"Tarquo_MATIERE.dbf"_qs].toObject();
    QStringList libelles, longs;
    for (const QJsonValue& v : matiere[u"lignes"_qs].toArray()) {
        libelles << ValeurDbf(matiere, v.toArray(), u"LIBELLE"_qs).toString();
        longs << ValeurDbf(matiere, v.toArray(), u"LIBLONG"_qs).toString();
    }
    // "Œ" is expanded before the text is cut: "OEnologie des vins de Loire, c" is exactly 30
    // characters. Cutting first would have kept "co" at the end, and 31 characters once expanded.
    EXPECT_TRUE(libelles.contains(u"OEnologie des vins de Loire, c"_qs)) << libelles.join(u'|').toStdString();
    EXPECT_TRUE(longs.contains(u"OEuvre à 5 ? : soeurs"_qs)) << longs.join(u'|').toStdString();

    // One entry per table, field and kind of loss.
    QStringList champs;
    for (const TPerteTexteSemravel& p : e.Pertes()) champs << p.Table + u'.' + p.Champ;
    // removeDuplicates() returns how many strings it took out, so 0 proves that each table and
    // field pair has a single entry.
    EXPECT_EQ(champs.removeDuplicates(), 0) << champs.join(u' ').toStdString();
    // Finds the entry of one field of the subjects' table. A field without an entry gives a
    // default-built record instead of a failure, so the counts below are what reveal a missing
    // one.
    const auto perte = [&](const QString& AChamp) {
        for (const TPerteTexteSemravel& p : e.Pertes())
            if (p.Table == u"Tarquo_MATIERE.dbf" && p.Champ == AChamp) return p;
        return TPerteTexteSemravel{};
    };
    EXPECT_EQ(perte(u"LIBELLE"_qs).Coupes, 2u);
    // Both labels contain "Œ", yet none is counted here: a ligature written as two letters is not
    // a loss.
    EXPECT_EQ(perte(u"LIBELLE"_qs).HorsCodePage, 0u);
    EXPECT_EQ(perte(u"LIBLONG"_qs).Coupes, 0u);
    EXPECT_EQ(perte(u"LIBLONG"_qs).HorsCodePage, 1u);
    // The witness keeps each event as one line of text with its parts separated by "|". The filter
    // leaves out the entries of other tables, whose texts come from the generator.
    const QStringList siens = journaux->Evenements.filter(u"Tarquo_MATIERE.dbf"_qs);
    EXPECT_EQ(
        siens,
        (QStringList{u"Export|Avertissement|Export vers Semravel|Tarquo_MATIERE.dbf, champ LIBELLE : 2 "
                     u"texte(s) coupé(s) à 30 caractères|1"_qs,
                     u"Export|Avertissement|Export vers Semravel|Tarquo_MATIERE.dbf, champ LIBLONG : 1 "
                     u"texte(s) avec des caractères absents de la page de codes 850, écrits « ? »|1"_qs}));
    // A field may lose text in both ways and then has two entries, so each non-zero count adds
    // one: LIBELLE with 2 cuts and 0 lost characters adds 1. The equality also shows that the run
    // journaled nothing else.
    int entrees = 0;
    for (const TPerteTexteSemravel& p : e.Pertes()) entrees += (p.Coupes > 0) + (p.HorsCodePage > 0);
    EXPECT_EQ(journaux->Evenements.size(), entrees);
}

TEST_F(ExportSemravel, AGroupResourceAddsOneIGFieldToTheStudents) {
    auto* ressources = Planning.Base->ObjetRequis<TXiRessource>();
    TypeRessource g;
    // The record is initialised for its genre first; the name is set afterwards so that the
    // initialisation cannot overwrite it.
    ressources->InitialiserArticleDeGenre(g, TypeGenreRessource::Groupe);
    g.Nom = u"Groupe essai"_qs;
    ressources->AjouterArticle(&g);
    TListeGroupesEtCompositions groupes;
    TExportTablesSemravel e(*Planning.Base);
    const Ref<ICollectionFluxImportExport> c = e.ExporterVersFlux(groupes, Temps()->PremiereDate());
    ASSERT_TRUE(c);
    ASSERT_EQ(c->GetNombre(), 25);
    // The streams come in the order of NomsFichiersSemravel(), so an index means the same table in
    // both.
    for (int i = 0; i < 25; ++i) EXPECT_EQ(c->GetFlux(i)->GetNom(), NomsFichiersSemravel()[size_t(i)]);
    const QString chemin = Dossier.filePath(u"Tarquo_ELEVE.dbf"_qs);
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c->GetFluxParNom(u"Tarquo_ELEVE.dbf"_qs)->GetFlux()->data());
    // The reader is another process: the file must be closed first so that the buffered bytes are
    // on the disk.
    f.close();
    const QStringList champs = NomsChampsDbf(LireDbfSemravel({chemin})[u"Tarquo_ELEVE.dbf"_qs].toObject());
    EXPECT_TRUE(champs.contains(u"IG1"_qs));
    EXPECT_FALSE(champs.contains(u"IG2"_qs));
}

TEST_F(ExportSemravel, MoreGroupsThanAHeaderHoldsKeepTheStudentsTableDescribable) {
    auto* ressources = Planning.Base->ObjetRequis<TXiRessource>();
    // A dBASE field descriptor takes 32 bytes and the header length is a 16-bit number. One field
    // per group would need 2100 * 32 = 67,200 bytes, more than the 65,535 it can state.
    for (int i = 0; i < 2100; ++i) {
        TypeRessource g;
        ressources->InitialiserArticleDeGenre(g, TypeGenreRessource::Groupe);
        g.Nom = u"G"_qs + QString::number(i);
        ressources->AjouterArticle(&g);
    }
    TListeGroupesEtCompositions groupes;
    TExportTablesSemravel e(*Planning.Base);
    const Ref<ICollectionFluxImportExport> c = e.ExporterVersFlux(groupes, Temps()->PremiereDate());
    ASSERT_TRUE(c);
    const QString chemin = Dossier.filePath(u"Tarquo_ELEVE.dbf"_qs);
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c->GetFluxParNom(u"Tarquo_ELEVE.dbf"_qs)->GetFlux()->data());
    f.close();
    // Past the 65,535 bytes of a header; no student is in those groups: one IG field, blank.
    const QStringList champs = NomsChampsDbf(LireDbfSemravel({chemin})[u"Tarquo_ELEVE.dbf"_qs].toObject());
    EXPECT_TRUE(champs.contains(u"IG1"_qs));
    EXPECT_FALSE(champs.contains(u"IG2"_qs));
}

TEST_F(ExportSemravel, ThePeriodStartsOnTheNearestDayWithinTheYear) {
    // A TDateTime counts days, its fraction being the time of day: + 0.4 is 09:36 and rounds down
    // to the same day, + 0.6 is 14:24 and rounds up to the next.
    const TDateTime premiere = Temps()->PremiereDate();
    const TDateTime derniere = Temps()->DerniereDate();
    // A start outside the year, on either side, falls back to the first day, even when it lies
    // after the last one. An end before the start is replaced by the last day, and the start is
    // kept.
    const struct {
        const char* nom;
        TDateTime debut, fin;
        TDateTime debutAttendu, finAttendue;
    } cas[] = {
        {"a morning start stays on its day", premiere + 10 + 0.4, derniere, premiere + 10, derniere},
        {"an afternoon start counts from the next day", premiere + 10 + 0.6, derniere, premiere + 11,
         derniere},
        {"before the year", premiere - 30, derniere, premiere, derniere},
        {"after the year", derniere + 30, derniere, premiere, derniere},
        {"an end before the start", premiere + 20, premiere + 5, premiere + 20, derniere},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TListeGroupesEtCompositions groupes;
        // A new exporter for each case, so that no period is carried over from the one before; the
        // folder is shared, and later cases write over the files of the earlier ones.
        TExportTablesSemravel e(*Planning.Base);
        bool reussi = false;
        e.ExporterVersDossier(Dossier.path(), cDomainePlein, 1, groupes, c.fin, c.debut, reussi);
        EXPECT_TRUE(reussi);
        EXPECT_EQ(e.DebutPeriode(), c.debutAttendu);
        EXPECT_EQ(e.FinPeriode(), c.finAttendue);
    }
}

TEST_F(ExportSemravel, AFolderRunKeepsTheFormerFileAsBakReplacingAnOlderCopy) {
    const QString cours = Dossier.filePath(u"Tarquo_COURS.dbf"_qs);
    const QString bak = Dossier.filePath(u"Tarquo_COURS.bak"_qs);
    for (const auto& [chemin, texte] :
         {std::pair{cours, QByteArray("avant")}, std::pair{bak, QByteArray("vieux")}}) {
        // The file is closed when f goes out of scope at the end of each turn, so both are
        // complete on the disk before the export renames or replaces them.
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texte);
    }
    bool reussi = false;
    ExporterDossier(reussi);
    EXPECT_TRUE(reussi);
    QFile b(bak);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // "avant" was in the .dbf and "vieux" in the .bak: finding "avant" here shows that the former
    // table was kept and the older copy dropped.
    EXPECT_EQ(b.readAll(), QByteArray("avant"));
    // The former content was 5 bytes long, so a size over 100 means that a real table has taken
    // its place.
    EXPECT_EQ(QFileInfo(cours).size() > 100, true);
    EXPECT_EQ(QDir(Dossier.path()).entryList({u"*.dbf"_qs}, QDir::Files).size(), 25);
}

TEST_F(ExportSemravel, AMissingFolderFailsTheWriting) {
    // Starts at true so that the false expected below can only come from the run.
    bool reussi = true;
    TListeGroupesEtCompositions groupes;
    TExportTablesSemravel e(*Planning.Base);
    e.ExporterVersDossier(Dossier.filePath(u"absent"_qs), cDomainePlein, 1, groupes, Temps()->DerniereDate(),
                          Temps()->PremiereDate(), reussi);
    EXPECT_FALSE(reussi);
    // The run must not create the folder it was given: a wrong path stays an error.
    EXPECT_FALSE(QDir(Dossier.filePath(u"absent"_qs)).exists());
}

}  // namespace
}  // namespace orv
