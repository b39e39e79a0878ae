// The iCal export on a small generated planning: the calendar's bytes (a golden file,
// written with a fixed clock; ORV_GOLDENS=ecrire rewrites it), its holidays, empty
// calendars and file names, the event texts of the renderings, text escaping and line
// folding, and the calendars of a generated university, names full of commas, semicolons,
// quotes and backslashes, read back by Debian's icalendar parser and by our strict reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <map>

#include "exchange/auto/ExportIcal.h"
#include "exchange/auto/FuseauHoraire.h"
#include "foundation/application/VueModele.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresSite.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Eleve.h"
#include "model/planning/Matiere.h"
#include "model/planning/MemoCours.h"
#include "model/planning/Partition.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesCours.h"
#include "model/reference/Calendrier.h"
#include "model/reference/Site.h"
#include "model/schema/BaseXiOV.h"
#include "support/GenerateurPlanning.h"
#include "support/VueModeleEssai.h"

namespace orv {
namespace {

// A TDateTime counts days, so a date and a time of day are simply added. This instant appears in
// each DTSTAMP as 20250106T102030Z, with no conversion from a local zone.
const TDateTime cMaintenant = EncodeDate(2025, 1, 6) + EncodeTime(10, 20, 30, 0);

::testing::AssertionResult ConformeAuGolden(const QByteArray& AOctets, const QString& ANom) {
    const QString chemin = QStringLiteral(ORV_GOLDENS_DIR) + u'/' + ANom;
    // In this mode the bytes are stored and nothing is compared, so the success says only that the
    // file was written. The tests must be run again without the variable to check anything.
    if (qgetenv("ORV_GOLDENS") == "ecrire") {
        QFile f(chemin);
        // A write that stops early returns fewer bytes than asked and is treated as a failure,
        // which keeps a truncated golden from passing for a good one.
        if (!f.open(QIODevice::WriteOnly) || f.write(AOctets) != AOctets.size())
            return ::testing::AssertionFailure() << "cannot write " << chemin.toStdString();
        return ::testing::AssertionSuccess();
    }
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "no file " << chemin.toStdString();
    // A comparison of raw bytes: line ends, folding and a byte order mark count as much as the
    // text.
    if (f.readAll() == AOctets) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ANom.toStdString() << " differs (ORV_GOLDENS=ecrire rewrites):\n"
                                         << AOctets.toStdString();
}

TEST(ValeurHeureIcal, LabelsBecomeFourDigitsAfterTheDate) {
    // The label gives only hours and minutes. "8h30" becomes a two-digit hour, the minutes and
    // "00" seconds after the date, that is 20140303T083000.
    const TDateTime mars = EncodeDate(2014, 3, 3);
    const struct {
        const char16_t* libelle;
        const char16_t* valeur;
    } cas[] = {
        {u"8h30", u"20140303T083000"},
        {u"8h00", u"20140303T080000"},
        {u"17h45", u"20140303T174500"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ValeurHeureIcal(mars, QString::fromUtf16(c.libelle)), QString::fromUtf16(c.valeur));
    // Midnight is recognised with one or two digits for the hour, but only when the minutes are
    // zero too.
    EXPECT_TRUE(EstHeureMinuit(u"00h00"_qs));
    EXPECT_TRUE(EstHeureMinuit(u"0h00"_qs));
    EXPECT_FALSE(EstHeureMinuit(u"0h30"_qs));
}

TEST(FuseauHoraire, ParisTimesConvertToUtcAndTheSkippedSpringHourIsRefused) {
    const QTimeZone paris("Europe/Paris");
    ASSERT_TRUE(paris.isValid());
    // Paris is one hour ahead of UTC in winter, so 08:00 gives 07:00, and two in summer, so 08:00
    // gives 06:00. On 30 March 2014 the clocks jump from 02:00 to 03:00 and 02:30 never occurs. On
    // 26 October it occurs twice, at 00:30 and 01:30 UTC.
    const struct {
        const char* nom;
        const char16_t* local;
        const char16_t* utc;  // nullptr: refused
    } cas[] = {
        {"winter", u"20140115T080000", u"20140115T070000Z"},
        {"summer", u"20140701T080000", u"20140701T060000Z"},
        {"skipped spring hour", u"20140330T023000", nullptr},
        // Either instant is right for the repeated hour: the zone data give the later one.
        {"repeated autumn hour", u"20141026T023000", u"20141026T013000Z"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString local = QString::fromUtf16(c.local);
        if (c.utc) {
            EXPECT_EQ(TMethodesFuseauHoraire::HeureEnUtc(local, paris), QString::fromUtf16(c.utc));
        } else {
            // Caught by hand because the message is checked as well: it must name both the local
            // time and the zone.
            try {
                TMethodesFuseauHoraire::HeureEnUtc(local, paris);
                ADD_FAILURE() << "accepted";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(),
                          u"L'heure 30/03/2014 02:30:00 n'est pas valide ou est ambigüe dans le "
                          u"fuseau horaire \"Europe/Paris\"."_qs);
            }
        }
    }
    // The repeated hour comes back as the same local time.
    const TDateTime automne = EncodeDate(2014, 10, 26) + EncodeTime(2, 30, 0, 0);
    TDateTime utc = 0, retour = 0;
    // These forms return a bool and write their result to the last argument, where HeureEnUtc
    // throws. Both are asserted, since the next line uses what they wrote.
    ASSERT_TRUE(TMethodesFuseauHoraire::TryTempsEnTempsUtc(automne, paris, utc));
    ASSERT_TRUE(TMethodesFuseauHoraire::TryTempsUtcEnTemps(utc, paris, retour));
    // 01:30 UTC plus the winter offset of one hour is 02:30 again. The argument false leaves out
    // the final Z, as for any local time.
    EXPECT_EQ(TexteDateHeureIcal(retour, false), u"20141026T023000"_qs);
    // A zone without daylight saving moves by its offset only; no zone leaves a floating time.
    EXPECT_EQ(TMethodesFuseauHoraire::HeureEnUtc(u"20140330T023000"_qs, QTimeZone(9 * 3600)),
              u"20140329T173000Z"_qs);
    // Without a valid zone the text comes back unchanged and without a Z, and even the hour
    // missing in Paris is accepted.
    EXPECT_EQ(TMethodesFuseauHoraire::HeureEnUtc(u"20140330T023000"_qs, QTimeZone()), u"20140330T023000"_qs);
}

TEST(TexteIcal, BackslashSemicolonCommaAndLineBreaksAreEscaped) {
    // A carriage return with its line feed makes one break, not two, and either of them alone
    // makes one as well. Quotes and colons stay as they are. A backslash already in the text is
    // doubled, while the one put before a comma or a semicolon must not be doubled again.
    const struct {
        const char16_t* texte;
        const char16_t* valeur;
    } cas[] = {
        {u"Salle 1.02, bât. B; RDC", u"Salle 1.02\\, bât. B\\; RDC"},
        {u"C:\\Cours\\n", u"C:\\\\Cours\\\\n"},
        {u"un\r\ndeux\ntrois\rquatre\n", u"un\\ndeux\\ntrois\\nquatre\\n"},
        {u"\"Œuvre\" : l'été", u"\"Œuvre\" : l'été"},
        {u"", u""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(EchapperTexteIcal(QString::fromUtf16(c.texte)), QString::fromUtf16(c.valeur))
            << QString::fromUtf16(c.texte).toStdString();
}

// Each physical line holds at most 75 octets, a continuation starts with one blank and
// never inside a character, and unfolding gives the line back.
TEST(LignesIcal, LongLinesFoldAt75OctetsOnCharacterBoundaries) {
    const struct {
        const char* nom;
        QString ligne;
        // Expected number of physical lines. The first holds 75 octets, a later one its blank and
        // 74 more, and a character that does not fit moves on whole. For "é": 20 octets of name
        // and 200 of text give 27 characters on the first line, 37 on the second and 36 on the
        // third.
        int physiques;
    } cas[] = {
        {"75 octets stay whole", u"X:"_qs + QString(73, u'a'), 1},
        {"76 octets fold", u"X:"_qs + QString(74, u'a'), 2},
        {"two-octet characters", u"SUMMARY;LANGUAGE=fr:"_qs + QString(100, u'é'), 3},
        {"three-octet characters", u"DESCRIPTION:a"_qs + QString(60, u'€'), 3},
        {"four-octet characters", u"LOCATION:"_qs + QString::fromUtf16(u"\U0001F600").repeated(40), 3},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TLignesIcal lignes;
        // A second content line follows, to show that the folded one is properly ended before the
        // next begins.
        lignes << c.ligne << "END:VCALENDAR";
        const QByteArray octets = QByteArray::fromStdString(lignes.Octets);
        ASSERT_TRUE(octets.endsWith("\r\nEND:VCALENDAR\r\n"));
        // The last line end is removed before the split, so no empty piece follows. Each piece but
        // the last still ends with its carriage return.
        const QList<QByteArray> physiques = octets.chopped(2).split('\n');
        // One more than the case says, for the END:VCALENDAR line.
        EXPECT_EQ(physiques.size(), c.physiques + 1);
        QByteArray deplie;
        // Stops before the last piece, END:VCALENDAR, which does not belong to the folded line.
        for (qsizetype i = 0; i + 1 < physiques.size(); ++i) {
            QByteArray p = physiques[i];
            ASSERT_TRUE(p.endsWith('\r'));
            p.chop(1);
            // Measured before the blank is removed, because the blank of a continuation counts
            // among the 75 octets.
            EXPECT_LE(p.size(), 75);
            if (i > 0) {
                ASSERT_TRUE(p.startsWith(' '));
                p.remove(0, 1);
                // In UTF-8 the second and later octets of a character have the form 10xxxxxx.
                // Masking with 0xC0 gives 0x80 for them and for no first octet.
                EXPECT_NE(uint8_t(p[0]) & 0xC0, 0x80) << "line " << i << " starts inside a character";
            }
            deplie += p;
        }
        // Unfolding must add and lose nothing, which a wrongly placed blank or a cut character
        // would do.
        EXPECT_EQ(QString::fromUtf8(deplie), c.ligne);
    }
}

// Runs a reader script on the files: the JSON object it prints for each, in order; empty,
// with AErreur, when the script refuses a file or fails.
QList<QJsonObject> LireCalendriers(const QString& AScript, const QStringList& AFichiers, QString& AErreur) {
    QProcess lecteur;
    // Debian's interpreter, which has the parser, whatever comes first on the path.
    lecteur.start(u"/usr/bin/python3"_qs, QStringList{AScript} + AFichiers);
    // Five minutes, in milliseconds, for all the files together. A reader still running is killed
    // and waited for, so that the QProcess is not destroyed with a live child.
    if (!lecteur.waitForFinished(300000)) {
        lecteur.kill();
        lecteur.waitForFinished(5000);
        AErreur = u"the reader did not finish"_qs;
        return {};
    }
    // The kind of exit is tested first, since the exit code means nothing after a crash. The
    // script's own error output becomes the reason.
    if (lecteur.exitStatus() != QProcess::NormalExit || lecteur.exitCode() != 0) {
        AErreur = QString::fromUtf8(lecteur.readAllStandardError());
        return {};
    }
    QList<QJsonObject> objets;
    // One object per output line. Splitting an empty output still gives one empty piece; skipping
    // it makes "no output" an empty list. Callers must compare the size before they index.
    for (const QByteArray& s : lecteur.readAllStandardOutput().trimmed().split('\n'))
        if (!s.isEmpty()) objets << QJsonDocument::fromJson(s).object();
    return objets;
}

// The strict reader takes escaped and folded text and refuses what the format forbids, the
// unescaped comma of a place first: a lenient reader keeps it, a strict one cuts the value there.
TEST(LecteurIcalStrict, TakesEscapedFoldedTextAndRefusesMalformedLines) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    // The line passed in must bring its own line end, because END:VEVENT is appended directly
    // after it. With an empty argument the calendar is complete and has no place at all.
    const auto calendrier = [](const QByteArray& ALigne) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:essai\r\nBEGIN:VEVENT\r\nUID:1\r\n"
               "DTSTAMP:20250106T102030Z\r\nDTSTART:20250106T080000\r\n" +
               ALigne + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    };
    // Each refused case breaks a single rule. "76 octets" is 9 for "LOCATION:" plus 67 letters,
    // one above the limit. The character cut in two is an "â" with its octets on either side of
    // the fold. chopped(15) takes away END:VCALENDAR and its line end, 13 and 2 octets.
    const struct {
        const char* nom;
        QByteArray octets;
        const char16_t* lieu;  // nullptr: refused
    } cas[] = {
        {"escaped", calendrier("LOCATION:Salle 1.02\\, b\\; \\\\C\\nD\r\n"), u"Salle 1.02, b; \\C\nD"},
        {"folded between characters", calendrier("LOCATION:Salle b\xC3\xA2\r\n t\r\n"), u"Salle bât"},
        {"unescaped comma and semicolon", calendrier("LOCATION:Salle 1.02, bât. B; RDC\r\n"), nullptr},
        {"unknown escape", calendrier("LOCATION:a\\tb\r\n"), nullptr},
        {"bare line feed", calendrier("LOCATION:a\nb\r\n"), nullptr},
        {"76 octets", calendrier("LOCATION:" + QByteArray(67, 'a') + "\r\n"), nullptr},
        {"folded inside a character", calendrier("LOCATION:b\xC3\r\n \xA2t\r\n"), nullptr},
        {"control character", calendrier("LOCATION:a\x01\r\n"), nullptr},
        {"unclosed calendar", calendrier("").chopped(15), nullptr},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = dossier.filePath(u"essai.ics"_qs);
        QFile f(chemin);
        // The same path serves all the cases, so the former content is truncated. The file is
        // closed before the reader, another process, opens it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.octets);
        f.close();
        QString erreur;
        const QList<QJsonObject> lus =
            LireCalendriers(QStringLiteral(ORV_LECTEUR_ICAL_STRICT), {chemin}, erreur);
        // A refusal is seen twice: no object comes back and the script says why. An empty list
        // without a reason would fail.
        if (!c.lieu) {
            EXPECT_TRUE(lus.isEmpty());
            EXPECT_FALSE(erreur.isEmpty());
            continue;
        }
        ASSERT_EQ(lus.size(), 1) << erreur.toStdString();
        // The reader returns the plain text, with escapes and folds undone, so the expected value
        // has a real line break where the file has a backslash and an n.
        EXPECT_EQ(lus[0][u"evenements"_qs].toArray()[0].toObject()[u"lieu"_qs].toString(),
                  QString::fromUtf16(c.lieu));
    }
}

class ExportIcal : public testing::Test {
protected:
    void SetUp() override {
        Planning = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
        // The generator leaves the hour labels empty: a day from 8 o'clock, as a new base has.
        Base().ObjetRequis<TParametresLibelleHeure>()->InitialiserValeurs();
        ASSERT_TRUE(Dossier.isValid());
    }
    TBaseXiOV& Base() { return *Planning.Base; }
    // Each call makes a new exporter, with no files listed and nothing kept from earlier
    // calendars. A test that wants other renderings sets RenduEvenement and RenduCours before
    // calling it.
    std::unique_ptr<TExportIcalOV> Exportateur(bool AIgnorerVide = false) {
        auto e = std::make_unique<TExportIcalOV>(Base(), cMasqueDomaine, RenduEvenement, RenduCours,
                                                 Dossier.path(), false, false, AIgnorerVide);
        e->Horloge = [] { return cMaintenant; };
        return e;
    }
    // Returns the row number of a teacher without any relation to a course, which gives a calendar
    // without course events until a test adds one.
    uint32_t NouveauProfesseur(const QString& ANom) {
        auto* ressources = Base().ObjetRequis<TXiRessource>();
        TypeRessource r;
        ressources->InitialiserArticleDeGenre(r, TypeGenreRessource::Professeur);
        r.Nom = ANom;
        return ressources->AjouterArticle(r);
    }
    // The content lines, unfolded.
    static QStringList Lignes(const QString& ATexte) {
        // The fold marks are removed before the split, or each continuation would count as a line
        // of its own. The final line end leaves an empty last element.
        return QString(ATexte).replace(u"\r\n "_qs, QString()).split(u"\r\n"_qs);
    }
    // The lines of the course's event of week ASemaine after its UID, up to END:VEVENT.
    QStringList Evenement(const QString& ACalendrier, uint32_t ACours, uint32_t ASemaine) {
        const QStringList lignes = Lignes(ACalendrier);
        // The UID carries the course's Ident, which is not its row number, followed by the week.
        // Looking up the row is therefore needed before searching.
        const QString uid =
            u" - Cours - "_qs +
            QString::number(Base().ObjetRequis<TXiCours>()->GetPointeurArticleExistant(ACours)->Ident) +
            u" - "_qs + QString::number(ASemaine);
        QStringList evenement;
        qsizetype i = 0;
        while (i < lignes.size() && !(lignes[i].startsWith(u"UID:"_qs) && lignes[i].endsWith(uid))) ++i;
        // Steps over the UID line itself and collects up to the end of the event. If no UID
        // matched, the index is already at the end and the result is empty.
        for (++i; i < lignes.size() && lignes[i] != u"END:VEVENT"_qs; ++i) evenement << lignes[i];
        return evenement;
    }
    // The relation rows from a whole to a member, with their positions in the sort index.
    std::vector<std::pair<uint32_t, const TypeRelationRessources*>> RangsRelations() {
        auto* relations = Base().ObjetRequis<TXiRelationRessources>();
        std::vector<std::pair<uint32_t, const TypeRelationRessources*>> rangs;
        // Ranks start at 1 and go up to the number of rows. The export by positions takes these
        // ranks, not row numbers, so each is kept beside its relation.
        for (int32_t rang = 1; rang <= relations->CleTri()->Nombre(); ++rang)
            rangs.emplace_back(uint32_t(rang), relations->GetPointeurArticleExistant(
                                                   relations->CleTri()->NumeroDeRang(rang)));
        return rangs;
    }

    // RenduEvenement shapes the titles and the places of the events, RenduCours their details.
    test::TPlanningGenere Planning;
    QTemporaryDir Dossier;
    TRenduCoursOV RenduEvenement, RenduCours;
};

// Compares the whole file with the golden, then checks its structure line by line, so that a
// rewritten golden cannot hide a broken format.
TEST_F(ExportIcal, TheBusiestTeachersCalendarKeepsItsBytesLineOrderAndLineEnds) {
    const uint32_t prof = Planning.ProfesseurCharge;
    ASSERT_NE(prof, 0u);
    auto e = Exportateur();
    ASSERT_TRUE(e->GenererICALTableauRessource({prof}, FiltreDe(impAvecClassePourClasse), false, true));
    ASSERT_EQ(e->FichiersEcrits.size(), 1);
    // The file is read back from the disk instead of the calendar being built in memory, so the
    // writing is checked too.
    QFile f(e->FichiersEcrits[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    EXPECT_TRUE(ConformeAuGolden(octets, u"professeur_charge.ics"_qs));

    // No byte order mark: the first octets must be those of BEGIN:VCALENDAR.
    EXPECT_FALSE(octets.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(octets.endsWith("END:VCALENDAR\r\n"));
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(octets.count("\n"), octets.count("\r\n"));
    const QStringList lignes = Lignes(QString::fromUtf8(octets));
    // Asserted because lines up to index 8 are read below.
    ASSERT_GT(lignes.size(), 10);
    EXPECT_EQ(lignes.mid(0, 4),
              (QStringList{u"BEGIN:VCALENDAR"_qs, u"PRODID;LANGUAGE=fr:©Orvelane - ORV2025"_qs,
                           u"VERSION:2.0"_qs, u"METHOD:PUBLISH"_qs}));
    const char16_t* prefixes[] = {u"X-CALSTART:", u"X-CALEND:", u"X-WR-CALNAME;LANGUAGE=fr:ORV - ",
                                  u"X-WR-CALDESC;LANGUAGE=fr:Emploi du temps de ", u"BEGIN:VEVENT"};
    // The four fixed lines come first, so these prefixes are expected at indexes 4 to 8, in this
    // order.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(lignes[4 + i].startsWith(QString::fromUtf16(prefixes[i]))) << lignes[4 + i].toStdString();
    EXPECT_TRUE(lignes[4].endsWith(u"T000000Z"_qs));
    // Every course event: a UID starting with a blank, local start and end times.
    const QRegularExpression local(u"^DT(START|END):\\d{8}T\\d{6}$"_qs);
    int cours = 0;
    for (const QString& l : lignes) {
        if (l.startsWith(u"UID:"_qs)) EXPECT_TRUE(l.startsWith(u"UID: ©Orvelane "_qs));
        // The colon in the prefix leaves out the holidays, whose start is written
        // DTSTART;VALUE=DATE and has no time.
        if (l.startsWith(u"DTSTART:"_qs) || l.startsWith(u"DTEND:"_qs))
            EXPECT_TRUE(local.match(l).hasMatch()) << l.toStdString();
        // Counts the course events, so that the checks in this loop cannot pass on a calendar that
        // has none.
        if (l.contains(u" - Cours - "_qs)) ++cours;
        if (l.startsWith(u"DTSTAMP"_qs)) EXPECT_EQ(l, u"DTSTAMP:20250106T102030Z"_qs);
    }
    EXPECT_GT(cours, 0);
    // The same resource listed twice among the useful ones gives each event once.
    EXPECT_EQ(e->ConstruireCalendrier(prof, {prof, prof}), e->ConstruireCalendrier(prof, {prof}));
}

// A student's calendar shows the courses of the resources the student belongs to, names them
// after the student, carries the student's identifier, and keeps only the days one of the
// student's relations covers.
TEST_F(ExportIcal, AStudentsCalendarShowsItsResourcesCoursesOnTheDaysItBelongsToThem) {
    auto* eleves = Base().ObjetRequis<TXiEleve>();
    auto* relations = Base().ObjetRequis<TXiRelationRessourceEleve>();
    // A student in a resource with courses.
    uint32_t eleve = 0;
    // Stops at the first student who belongs to at least one resource. A new exporter is made for
    // each question.
    for (uint32_t n : eleves->Numeros())
        if (auto e = Exportateur(); !e->RessourcesDeLEleve(n).empty()) {
            eleve = n;
            break;
        }
    ASSERT_NE(eleve, 0u);
    // The stored row is copied, changed and written back with Modifier; the same pattern serves
    // every change of a row in these tests.
    TypeEleve fiche = *eleves->GetPointeurArticleExistant(eleve);
    fiche.Identifiant = u"E-42"_qs;
    ASSERT_TRUE(eleves->Modifier(eleve, fiche));
    // Builds the student's calendar through a new exporter each time, so relations changed in
    // between are read again.
    const auto calendrier = [&] {
        auto e = Exportateur();
        // Makes the exporter read the numbers it is given as students; otherwise they would be
        // taken for resources.
        e->FEstEleve = true;
        EXPECT_TRUE(e->GenererICALTableauRessource({eleve}, 0, false, true));
        EXPECT_EQ(e->FichiersEcrits.size(), 1);
        QFile f(e->FichiersEcrits.value(0));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return Lignes(QString::fromUtf8(f.readAll()));
    };
    // The identifier is part of the searched prefix, so an event that bore another student's
    // identifier, or none, would not be counted.
    const auto cours = [](const QStringList& ALignes) {
        return std::count_if(ALignes.begin(), ALignes.end(), [](const QString& l) {
            return l.startsWith(u"UID: ©Orvelane E-42 - Cours - "_qs);
        });
    };
    QStringList lignes = calendrier();
    EXPECT_GT(cours(lignes), 0);
    const QString nom = lignes.filter(u"X-WR-CALNAME"_qs).value(0);
    EXPECT_TRUE(nom.contains(u" ("_qs) && nom.contains(u") - "_qs)) << nom.toStdString();
    // The student's relations end before the planning starts: no course is left, the
    // holidays stay.
    for (uint32_t n : relations->RelationsDEleve(eleve)) {
        TypeRelationRessourceEleve r = *relations->GetPointeurArticleExistant(n);
        // Day numbers 1 and 2 lie long before any week of the planning, so no day of a course is
        // covered any more.
        r.DateEntree = 1;
        r.DateSortie = 2;
        ASSERT_TRUE(relations->Modifier(n, r));
    }
    lignes = calendrier();
    // The student still belongs to the same resources. Only the dates of the relations remove the
    // courses, and the calendar is written all the same.
    EXPECT_EQ(cours(lignes), 0);
    EXPECT_EQ(lignes.first(), u"BEGIN:VCALENDAR"_qs);
}

TEST_F(ExportIcal, HolidaysAreClippedToTheWindowWithAnExclusiveEnd) {
    auto* feries = Base().ObjetRequis<TXiJourFerie>();
    // The generated holidays go first, so that the two added below are the only ones and can be
    // searched by date.
    for (uint32_t n : feries->ListeNumeros()) feries->Supprimer(n);
    const TDateTime premiere = Base().ObjetRequis<TParametresTemps>()->PremiereDate();
    TypeJourFerie periode;
    feries->InitialiserArticle(&periode);
    periode.DateDebut = premiere - 20;  // before the first exported week
    // The last day is included in the period. An iCal DTEND is excluded, so the expected end is
    // the day after, premiere + 3.
    periode.DateFin = premiere + 2;
    feries->AjouterArticle(periode);
    TypeJourFerie jour;
    feries->InitialiserArticle(&jour);
    // A single day: start and end are equal in the base, and the event's DTEND must be one day
    // later.
    jour.DateDebut = jour.DateFin = premiere + 30;
    feries->AjouterArticle(jour);

    // A teacher without courses leaves the holidays as the only events.
    const QStringList lignes =
        Lignes(Exportateur()->ConstruireCalendrier(NouveauProfesseur(u"Sans Cours"_qs), {}));
    // "X-CALSTART:" has 11 characters and the date after it 8 digits, which mid(11, 8) takes.
    const QString debut = lignes[4].mid(11, 8);  // the window's first date, from X-CALSTART
    const auto date = [](TDateTime d) { return TexteDateHeureIcal(d, false).left(8); };
    const qsizetype i = lignes.indexOf(u"DTSTART;VALUE=DATE:"_qs + debut);
    ASSERT_GE(i, 0) << lignes.join(u'\n').toStdString();
    // The three lines are expected one after another, so they are found from the index of the
    // first. The start is the window's first date, not the holiday's own, 20 days before the
    // planning.
    EXPECT_EQ(lignes[i + 1], u"DTEND;VALUE=DATE:"_qs + date(premiere + 3));
    EXPECT_EQ(lignes[i + 2], u"SUMMARY;LANGUAGE=fr:Vacances"_qs);
    const qsizetype j = lignes.indexOf(u"DTSTART;VALUE=DATE:"_qs + date(premiere + 30));
    ASSERT_GE(j, 0);
    EXPECT_EQ(lignes[j + 1], u"DTEND;VALUE=DATE:"_qs + date(premiere + 31));
    // A holiday of several days is titled "Vacances", one of a single day "Férié".
    EXPECT_EQ(lignes[j + 2], u"SUMMARY;LANGUAGE=fr:Férié"_qs);
    // No course is in this calendar, and the holidays carry no date of change.
    EXPECT_EQ(lignes.filter(u"LAST-MODIFIED"_qs).size(), 0);
}

TEST_F(ExportIcal, EmptyCalendarsFollowTheOptionAndNamesStayInTheFolder) {
    // The slash and the colon cannot go into the file name as they are; the name checked below is
    // "DupontDurand A".
    const uint32_t vide = NouveauProfesseur(u"Dupont/Durand: A"_qs);
    {
        auto e = Exportateur(true);
        // Skipping an empty calendar is not a failure: the run answers true and lists no file.
        ASSERT_TRUE(e->GenererICALTableauRessource({vide}, 0, false, true));
        EXPECT_TRUE(e->FichiersEcrits.isEmpty());
    }
    auto e = Exportateur(false);
    // Three numbers give two entries, since 999999 is no resource. The repeated number gives the
    // same path twice.
    ASSERT_TRUE(e->GenererICALTableauRessource({vide, 999999, vide}, 0, false, true));
    // The number that is no resource is skipped; the same resource twice rewrites its file.
    ASSERT_EQ(e->FichiersEcrits.size(), 2);
    EXPECT_EQ(e->FichiersEcrits[0], e->FichiersEcrits[1]);
    const QString nom = QFileInfo(e->FichiersEcrits[0]).fileName();
    EXPECT_TRUE(nom.endsWith(u".ics"_qs));
    EXPECT_FALSE(nom.contains(u'/') || nom.contains(u':')) << nom.toStdString();
    EXPECT_TRUE(nom.startsWith(u"DupontDurand A"_qs)) << nom.toStdString();
    // The slash in the name must not lead to a sub-folder: the file lies directly in the chosen
    // one.
    EXPECT_EQ(QFileInfo(e->FichiersEcrits[0]).absolutePath(), QDir(Dossier.path()).absolutePath());
    QFile f(e->FichiersEcrits[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(f.readAll());
    EXPECT_FALSE(texte.contains(u" - Cours - "_qs));
    EXPECT_TRUE(texte.endsWith(u"END:VCALENDAR\r\n"_qs));
    // By identifier without key: a resource without identifier is named by its key.
    auto parUid = Exportateur();
    // Naming by identifier falls back to the key when the identifier is missing, so the path is
    // the one of the run before.
    ASSERT_TRUE(parUid->GenererICALTableauRessource({vide}, 0, true, false));
    EXPECT_EQ(parUid->FichiersEcrits, e->FichiersEcrits.mid(0, 1));
    // A folder that cannot be made: false and nothing written.
    TExportIcalOV impossible(Base(), cMasqueDomaine, RenduEvenement, RenduCours, u"/proc/interdit"_qs, false,
                             false, false);
    // Nothing can be created under /proc, even with full rights, so the failure does not depend on
    // the user who runs the tests.
    EXPECT_FALSE(impossible.GenererICALTableauRessource({vide}, 0, false, true));
}

TEST_F(ExportIcal, EventTextsNameTeachersSubjectsAndHeadCountsByTheirCounts) {
    auto* cours = Base().ObjetRequis<TXiCours>();
    auto* requetes = Base().ObjetRequis<TRequetesCours>();
    // The teachers are asked for again after the relation is added, because the first answer does
    // not know the new one.
    const auto professeurs = [&](uint32_t ACours) {
        TCardinalDynArray p;
        requetes->GetRessourcesTrieesSurDomaine(ACours, cMasqueDomaine,
                                                TypeListeGenreRessource{TypeGenreRessource::Professeur}, p);
        return p;
    };
    // A second teacher joins a placed course.
    const uint32_t c2 = Planning.CoursPose;
    ASSERT_NE(c2, 0u);
    TCardinalDynArray profs = professeurs(c2);
    // The first teacher not yet on the course is added, and the loop ends there.
    for (uint32_t p : Planning.Professeurs)
        if (!profs.contains(p)) {
            auto* relations = Base().ObjetRequis<TXiRelationCours>();
            TypeRelationCours r;
            relations->InitialiserArticle(&r);
            r.NumeroCours = c2;
            r.NumeroRessource = p;
            r.Genre = TypeGenreRessource::Professeur;
            // The relation takes the course's own weeks, so the second teacher is present whenever
            // the course takes place.
            r.DomaineRelation = cours->GetPointeurArticleExistant(c2)->DomaineCours;
            relations->AjouterArticle(r);
            break;
        }
    profs = professeurs(c2);
    ASSERT_GE(profs.size(), 2);
    auto e = Exportateur();
    TRenduCoursOV rendu;
    // With the degree group and the room switched off, the only list left is that of the teachers,
    // and its commas can be counted.
    rendu.FDiplome.Actif = false;
    rendu.FSalle.Actif = false;
    rendu.FEffectif.Actif = true;
    TypeCours c = *cours->GetPointeurArticleExistant(c2);
    c.EffectifCours = 25;
    cours->Modifier(c2, c);
    // The third argument chooses between a title, true, and a detail with labels and one piece per
    // line, false.
    const QString detail = e->TexteCours(rendu, c2, false, cMasqueDomaine);
    EXPECT_TRUE(detail.contains(u"\nEnseignants : "_qs)) << detail.toStdString();
    // A list of n names has n - 1 separators.
    EXPECT_EQ(detail.count(u", "_qs), int(profs.size()) - 1) << detail.toStdString();
    EXPECT_TRUE(detail.endsWith(u"Étudiants : 25\n"_qs)) << detail.toStdString();
    // A head count of 1 takes the singular label, where 25 took the plural.
    c.EffectifCours = 1;
    cours->Modifier(c2, c);
    EXPECT_TRUE(e->TexteCours(rendu, c2, false, cMasqueDomaine).endsWith(u"Étudiant : 1\n"_qs));

    // An empty subject still writes its label in detail mode.
    auto* matieres = Base().ObjetRequis<TXiMatiere>();
    TypeMatiere m = *matieres->GetPointeurArticleExistant(c.NumeroMatiere);
    // All three name fields are emptied, so no rendering can fall back on another one.
    m.Libelle.clear();
    m.CodeMatiere.clear();
    m.NomComplet.clear();
    matieres->Modifier(c.NumeroMatiere, m);
    EXPECT_TRUE(e->TexteCours(rendu, c2, false, cMasqueDomaine).startsWith(u"Matière : \n"_qs));

    // In a teacher's own titles his name is absent; his detail keeps it.
    const TImpChoixRendu choix(Base());
    const QString premier = choix.StrEnseignantSelonRendu(profs.at(0), rendu.FRenduProf);
    const QString second = choix.StrEnseignantSelonRendu(profs.at(1), rendu.FRenduProf);
    // Called for its effect alone: it makes this teacher the main resource of the exporter, and
    // TexteCours then leaves his name out of titles. Without it the title would name both
    // teachers.
    e->ConstruireCalendrier(profs.at(0), {});
    const QString titre = e->TexteCours(rendu, c2, true, cMasqueDomaine);
    EXPECT_FALSE(titre.contains(premier)) << titre.toStdString();
    EXPECT_TRUE(titre.contains(second)) << titre.toStdString();
    // The rule holds for titles only. The detail made by the same exporter still names him.
    EXPECT_TRUE(e->TexteCours(rendu, c2, false, cMasqueDomaine).contains(premier));
}

// A run makes each course's texts once for all its calendars: each file must still be the
// calendar made alone, with the teacher's own name out of his titles and a teacher who
// comes on one week only named in that week's event only.
TEST_F(ExportIcal, ARunsFilesAreTheCalendarsMadeOneByOne) {
    auto* cours = Base().ObjetRequis<TXiCours>();
    auto* ressources = Base().ObjetRequis<TXiRessource>();
    auto* requetes = Base().ObjetRequis<TRequetesCours>();
    const uint32_t c = Planning.CoursPose;
    ASSERT_NE(c, 0u);
    const TypeCours* fiche = cours->GetPointeurArticleExistant(c);
    // At least two weeks are needed, so that the last week can serve as the one without the added
    // teacher.
    ASSERT_GT((fiche->DomaineCours * cMasqueDomaine).NombreSemaines(), 1);
    const uint32_t semaine = (fiche->DomaineCours * cMasqueDomaine).PremiereSemaine();
    TCardinalDynArray siens;
    requetes->GetRessourcesTrieesSurDomaine(c, cMasqueDomaine,
                                            TypeListeGenreRessource{TypeGenreRessource::Professeur}, siens);
    ASSERT_FALSE(siens.isEmpty());
    const uint32_t titulaire = siens.first();
    const uint32_t venu = NouveauProfesseur(u"Venu Une Semaine"_qs);
    TypeRelationCours r;
    Base().ObjetRequis<TXiRelationCours>()->InitialiserArticle(&r);
    r.NumeroCours = c;
    r.NumeroRessource = venu;
    r.Genre = TypeGenreRessource::Professeur;
    // Only the first week is put into this relation. On the other weeks the course goes on without
    // this teacher.
    r.DomaineRelation.AjouterSemaine(semaine);
    Base().ObjetRequis<TXiRelationCours>()->AjouterArticle(r);

    std::vector<uint32_t> profs;
    for (uint32_t n : ressources->Numeros())
        if (ressources->GetPointeurArticleExistant(n)->Genre == TypeGenreRessource::Professeur)
            profs.push_back(n);
    const TypeOptionsFiltreCours filtre = FiltreDe(impAvecClassePourClasse);
    // One exporter makes the whole series, so what it keeps from one calendar to the next is put
    // to the test.
    auto serie = Exportateur();
    ASSERT_TRUE(serie->GenererICALTableauRessource(profs, filtre, false, true));
    // One file per teacher, in the order of the numbers given; the index used below relies on it.
    ASSERT_EQ(serie->FichiersEcrits.size(), qsizetype(profs.size()));
    const auto fichier = [&](size_t i) {
        QFile f(serie->FichiersEcrits[qsizetype(i)]);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    };
    QString duTitulaire, duVenu;
    for (size_t i = 0; i < profs.size(); ++i) {
        // A new exporter for each teacher: nothing prepared for another calendar can be reused,
        // which makes it the reference for the series.
        auto seul = Exportateur();
        const QString attendu =
            seul->ConstruireCalendrier(profs[i], seul->ListerRessourcesUtiles(profs[i], filtre));
        const QString lu = fichier(i);
        EXPECT_EQ(lu, attendu) << "teacher " << profs[i];
        if (profs[i] == titulaire) duTitulaire = lu;
        if (profs[i] == venu) duVenu = lu;
    }

    // The SUMMARY of the course's event on a week, in a teacher's file.
    const QString marque = u" - Cours - "_qs + QString::number(fiche->Ident) + u" - "_qs;
    // Cuts the calendar into events and returns the title of the one whose UID has the course and
    // the week. No such event gives an empty string, as does an event without a title.
    const auto titre = [&](const QString& ATexte, uint32_t ASemaine) {
        for (const QString& evenement : ATexte.split(u"BEGIN:VEVENT"_qs)) {
            const QStringList lignes = Lignes(evenement);
            if (lignes.filter(marque + QString::number(ASemaine)).isEmpty()) continue;
            return lignes.filter(u"SUMMARY"_qs).value(0);
        }
        return QString();
    };
    const uint32_t autre = (fiche->DomaineCours * cMasqueDomaine).DerniereSemaine();
    const TImpChoixRendu choix(Base());
    const QString nomVenu = choix.StrEnseignantSelonRendu(venu, RenduEvenement.FRenduProf);
    const QString nomTitulaire = choix.StrEnseignantSelonRendu(titulaire, RenduEvenement.FRenduProf);
    // Four rules meet here. The visitor is named in the regular teacher's title on the shared week
    // and not on another. Neither teacher is named in his own titles. The visitor has no event
    // outside his week.
    EXPECT_TRUE(titre(duTitulaire, semaine).contains(nomVenu)) << titre(duTitulaire, semaine).toStdString();
    EXPECT_FALSE(titre(duTitulaire, autre).contains(nomVenu)) << titre(duTitulaire, autre).toStdString();
    EXPECT_FALSE(titre(duTitulaire, semaine).contains(nomTitulaire));
    EXPECT_TRUE(titre(duVenu, semaine).contains(nomTitulaire)) << titre(duVenu, semaine).toStdString();
    EXPECT_FALSE(titre(duVenu, semaine).contains(nomVenu));
    EXPECT_TRUE(titre(duVenu, autre).isEmpty());
}

// A run of students makes each course's event once for all the calendars that show it: each
// file must still be the student's calendar made alone, for a student who leaves during the
// period and for one whose number a teacher of his courses also bears: a student's number
// names no teacher, so that teacher stays in every title, the student's own included.
TEST_F(ExportIcal, ARunOfStudentsFilesAreTheCalendarsMadeOneByOne) {
    auto* eleves = Base().ObjetRequis<TXiEleve>();
    auto* relations = Base().ObjetRequis<TXiRelationRessourceEleve>();
    // Keeps only the students who belong to at least one resource.
    std::vector<uint32_t> avecCours;
    for (uint32_t n : eleves->Numeros())
        if (!Exportateur()->RessourcesDeLEleve(n).empty()) avecCours.push_back(n);
    ASSERT_GE(avecCours.size(), 3u);
    const uint32_t partant = avecCours[0];
    for (uint32_t n : relations->RelationsDEleve(partant)) {
        TypeRelationRessourceEleve r = *relations->GetPointeurArticleExistant(n);
        // The student leaves on the 17th day of the planning, so a course shared with others must
        // drop out of this calendar and stay in theirs.
        r.DateSortie = Base().ObjetRequis<TParametresTemps>()->PremiereDate() + 16;
        ASSERT_TRUE(relations->Modifier(n, r));
    }
    // A teacher numbered as one of the students, on every course of that student's first resource.
    auto* ressources = Base().ObjetRequis<TXiRessource>();
    uint32_t homonyme = 0;
    // Students and resources are numbered in separate tables, so one number can name a student and
    // a teacher. The student who leaves is passed over, which keeps the two situations apart.
    for (uint32_t n : avecCours) {
        const TypeRessource* r = nullptr;
        if (n != partant && ressources->TrouverPointeurArticle(n, r) &&
            r->Genre == TypeGenreRessource::Professeur) {
            homonyme = n;
            break;
        }
    }
    ASSERT_NE(homonyme, 0u);
    // The courses of the student's first resource, each with its weeks. The teacher of the same
    // number is added to them on exactly those weeks.
    TypeEnsembleCardinalDomaine siens;
    Base().ObjetRequis<TRequetesCours>()->GetCoursEtDomainesDeRessource(
        Exportateur()->RessourcesDeLEleve(homonyme).front(), siens);
    for (int32_t i = 0; i < siens.Count(); ++i) {
        TypeRelationCours r;
        Base().ObjetRequis<TXiRelationCours>()->InitialiserArticle(&r);
        r.NumeroCours = siens[i].Numero;
        r.NumeroRessource = homonyme;
        r.Genre = TypeGenreRessource::Professeur;
        r.DomaineRelation = siens[i].Domaine;
        Base().ObjetRequis<TXiRelationCours>()->AjouterArticle(r);
    }

    auto serie = Exportateur();
    // Must be set before the run, so that the numbers are looked up among the students and not
    // among the resources.
    serie->FEstEleve = true;
    ASSERT_TRUE(serie->GenererICALTableauRessource(avecCours, 0, false, true));
    ASSERT_EQ(serie->FichiersEcrits.size(), qsizetype(avecCours.size()));
    int comparés = 0;
    for (size_t i = 0; i < avecCours.size(); ++i) {
        const QString chemin = serie->FichiersEcrits[qsizetype(i)];
        // Two students of the same name and birth date share a file: the later one stays.
        if (serie->FichiersEcrits.count(chemin) > 1) continue;
        auto seul = Exportateur();
        seul->FEstEleve = true;
        const QString attendu =
            seul->ConstruireCalendrier(avecCours[i], seul->RessourcesDeLEleve(avecCours[i]));
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()), attendu) << "student " << avecCours[i];
        ++comparés;
    }
    // Shared files are passed over in the loop, so this makes sure that at least three real
    // comparisons took place.
    EXPECT_GE(comparés, 3);

    auto seul = Exportateur();
    seul->FEstEleve = true;
    const QStringList titres =
        Lignes(seul->ConstruireCalendrier(homonyme, seul->RessourcesDeLEleve(homonyme)))
            .filter(u"SUMMARY"_qs);
    const QString nom = TImpChoixRendu(Base()).StrEnseignantSelonRendu(homonyme, RenduEvenement.FRenduProf);
    ASSERT_FALSE(titres.isEmpty());
    // A teacher's calendar would drop this name from its titles. Here the number belongs to a
    // student, and the name must stay in every title.
    for (const QString& t : titres) EXPECT_TRUE(t.contains(nom)) << t.toStdString();
}

TEST_F(ExportIcal, EveryTeachersFileReadsBackInARealParserWithItsTexts) {
    auto* ressources = Base().ObjetRequis<TXiRessource>();
    std::vector<uint32_t> profs;
    for (uint32_t n : ressources->Numeros())
        if (ressources->GetPointeurArticleExistant(n)->Genre == TypeGenreRessource::Professeur)
            profs.push_back(n);
    auto e = Exportateur();
    ASSERT_TRUE(e->GenererICALTableauRessource(profs, FiltreDe(impAvecClassePourClasse), false, true));
    ASSERT_FALSE(e->FichiersEcrits.isEmpty());
    QProcess lecteur;
    // Debian's interpreter, which has the parser, whatever comes first on the path.
    lecteur.start(u"/usr/bin/python3"_qs, QStringList{QStringLiteral(ORV_LECTEUR_ICAL)} + e->FichiersEcrits);
    // One minute for all the files. The exit code is read only once the process has ended.
    ASSERT_TRUE(lecteur.waitForFinished(60000));
    ASSERT_EQ(lecteur.exitCode(), 0) << lecteur.readAllStandardError().toStdString();
    const QList<QByteArray> sorties = lecteur.readAllStandardOutput().trimmed().split('\n');
    // The reader prints one line per file, so fewer lines would mean a file left out.
    ASSERT_EQ(sorties.size(), e->FichiersEcrits.size());
    int evenements = 0;
    for (const QByteArray& s : sorties) {
        const QJsonObject o = QJsonDocument::fromJson(s).object();
        // The reader repeats the path it was given, which ties each result to its file without
        // relying on the order.
        QFile f(o[u"fichier"_qs].toString());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lignes = Lignes(QString::fromUtf8(f.readAll()));
        // The comparison goes backwards: the text as the parser understood it is escaped again and
        // must give the line in the file. A text cut at a comma would not.
        EXPECT_EQ(u"X-WR-CALNAME;LANGUAGE=fr:"_qs + EchapperTexteIcal(o[u"nom"_qs].toString()),
                  lignes.filter(u"X-WR-CALNAME"_qs).value(0));
        const QJsonArray liste = o[u"evenements"_qs].toArray();
        EXPECT_EQ(liste.size(), lignes.count(u"BEGIN:VEVENT"_qs));
        for (const QJsonValue& v : liste) {
            const QJsonObject ev = v.toObject();
            ++evenements;
            // The parser finds each summary, place and detail as written, accents and commas
            // included; the detail's backslash-n reads as a line break.
            if (!ev[u"resume"_qs].toString().isEmpty())
                EXPECT_TRUE(lignes.contains(u"SUMMARY;LANGUAGE=fr:"_qs +
                                            EchapperTexteIcal(ev[u"resume"_qs].toString())));
            if (!ev[u"lieu"_qs].toString().isEmpty())
                EXPECT_TRUE(lignes.contains(u"LOCATION;LANGUAGE=fr:"_qs +
                                            EchapperTexteIcal(ev[u"lieu"_qs].toString())));
            if (!ev[u"detail"_qs].toString().isEmpty())
                EXPECT_TRUE(lignes.contains(u"DESCRIPTION;LANGUAGE=fr:"_qs +
                                            EchapperTexteIcal(ev[u"detail"_qs].toString())));
            const QString debut = ev[u"debut"_qs].toString();
            // An all-day date such as "2014-03-03" has 10 characters and is written in another
            // form, so only longer values, with a time, are compared.
            if (debut.size() > 10) {
                // "2014-03-03T08:30:00" against "DTSTART:20140303T083000".
                QString brut = debut;
                // Removing the hyphens and colons turns the parser's form into the file's own.
                brut.remove(u'-').remove(u':');
                EXPECT_TRUE(lignes.contains(u"DTSTART:"_qs + brut)) << debut.toStdString();
            }
        }
    }
    EXPECT_GT(evenements, 0);
}

// The calendars of a generated university, of teachers, rooms and students, with a room, a
// subject and a teacher named with commas, semicolons, quotes, backslashes, apostrophes and
// Œ: the strict reader takes every file (so no physical line is above 75 octets and every
// text value is escaped), Debian's parser reads the same texts, and every summary, place
// and detail is the planning's text as it stands; LAST-MODIFIED only for a modified course.
TEST(ExportIcalUniversite, EveryCalendarReadsBackStrictlyWithThePlanningsTexts) {
    test::TPlanningGenere planning =
        test::GenererPlanning(test::ReduireDescriptionPlanning(test::TDescriptionPlanning::Universite(), 40));
    TBaseXiOV& base = *planning.Base;
    base.ObjetRequis<TParametresLibelleHeure>()->InitialiserValeurs();
    auto* ressources = base.ObjetRequis<TXiRessource>();
    auto* cours = base.ObjetRequis<TXiCours>();
    auto* requetes = base.ObjetRequis<TRequetesCours>();
    // Used both to pick the course and to rebuild each event's place.
    const TypeListeGenreRessource genreSalle{TypeGenreRessource::Salle};

    // The busiest teacher's first placed course with a room.
    const uint32_t prof = planning.ProfesseurCharge;
    ASSERT_NE(prof, 0u);
    uint32_t c0 = 0, salle = 0;
    {
        TypeEnsembleCardinalDomaine siens;
        requetes->GetCoursEtDomainesDeRessource(prof, siens);
        // The second condition ends the search at the first course that suits.
        for (int32_t i = 0; i < siens.Count() && !c0; ++i) {
            const TypeCours* k = cours->GetPointeurArticleExistant(siens[i].Numero);
            TCardinalDynArray salles;
            requetes->GetRessourcesTrieesSurDomaine(siens[i].Numero, k->DomaineCours, genreSalle, salles);
            // An unplaced course would give no event, and one without a room could not show the
            // renamed room.
            if (EtatCoursPlace(k->Etat) && !salles.isEmpty()) {
                c0 = siens[i].Numero;
                salle = salles.at(0);
            }
        }
    }
    ASSERT_NE(c0, 0u);
    const QString nomSalle = u"Salle 1.02, bât. B; RDC"_qs;
    const QString nomMatiere = u"Œnologie \"appliquée\"; niveau 1, groupe \\A d'été"_qs;
    const QString nomProf = u"L'Œuvre, \"Grand\"; \\Jr"_qs;
    // ASSERT_TRUE leaves only this lambda, which therefore returns nothing; a failure is still
    // recorded for the test.
    const auto renommer = [&](uint32_t ANumero, const QString& ANom) {
        TypeRessource r = *ressources->GetPointeurArticleExistant(ANumero);
        r.Nom = ANom;
        ASSERT_TRUE(ressources->Modifier(ANumero, r));
    };
    renommer(salle, nomSalle);
    renommer(prof, nomProf);
    TypeCours modifie = *cours->GetPointeurArticleExistant(c0);
    // The date of change gives the course a LAST-MODIFIED line, compared for each event further
    // down.
    modifie.DateModif = EncodeDate(2024, 10, 3) + EncodeTime(14, 5, 9, 0);
    ASSERT_TRUE(cours->Modifier(c0, modifie));
    {
        auto* matieres = base.ObjetRequis<TXiMatiere>();
        TypeMatiere m = *matieres->GetPointeurArticleExistant(modifie.NumeroMatiere);
        // Both the label and the full name get the difficult text, so it appears whichever of the
        // two a rendering takes.
        m.Libelle = m.NomComplet = nomMatiere;
        m.EstPublie = true;
        ASSERT_TRUE(matieres->Modifier(modifie.NumeroMatiere, m));
    }
    // Goes from the Ident found in a UID back to the row number that the queries need.
    std::map<uint32_t, uint32_t> coursParIdent;
    for (uint32_t n : cours->Numeros()) coursParIdent[cours->GetPointeurArticleExistant(n)->Ident] = n;

    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const TRenduCoursOV renduEvenement, renduCours;
    // The comparison of the places further down depends on the rooms being shown by default.
    ASSERT_TRUE(renduEvenement.FSalle.Actif);
    const auto exportateur = [&](const QString& ASousDossier, bool AEleves) {
        // One folder for each kind, since the three series are written one after the other.
        auto e = std::make_unique<TExportIcalOV>(base, cMasqueDomaine, renduEvenement, renduCours,
                                                 dossier.filePath(ASousDossier), false, false, false);
        e->Horloge = [] { return cMaintenant; };
        e->FEstEleve = AEleves;
        return e;
    };
    struct TSorte {
        const char* nom;
        bool eleves;
        std::vector<uint32_t> numeros;
    };
    // The positions matter: teachers are put into 0, rooms into 1, and the students into 2.
    std::vector<TSorte> sortes{{"teachers", false, {}}, {"rooms", false, {}}, {"students", true, {}}};
    for (uint32_t n : ressources->Numeros()) {
        const TypeGenreRessource g = ressources->GetPointeurArticleExistant(n)->Genre;
        if (g == TypeGenreRessource::Professeur) sortes[0].numeros.push_back(n);
        if (g == TypeGenreRessource::Salle) sortes[1].numeros.push_back(n);
    }
    for (uint32_t n : planning.Eleves)
        if (sortes[2].numeros.size() < 300) sortes[2].numeros.push_back(n);

    // Captures the Ident and the week at the end of a course's UID.
    const QRegularExpression uidCours(u" - Cours - (\\d+) - (\\d+)$"_qs);
    int evenements = 0, salleVue = 0, matiereVue = 0, modifies = 0, annulations = 0;
    for (const TSorte& sorte : sortes) {
        SCOPED_TRACE(sorte.nom);
        auto serie = exportateur(QString::fromLatin1(sorte.nom), sorte.eleves);
        // The teachers' cancelled courses too: their texts are escaped alike.
        serie->FAvecCoursAnnules = !sorte.eleves;
        ASSERT_TRUE(serie->GenererICALTableauRessource(sorte.numeros, FiltreDe(impAvecClassePourClasse),
                                                       false, true));
        ASSERT_EQ(serie->FichiersEcrits.size(), qsizetype(sorte.numeros.size()));
        // Two of the same key share a file, the later one staying: those are left out.
        QStringList fichiers;
        // Runs parallel to the list of files: the entry at k is the resource or student of the
        // k-th file kept.
        std::vector<uint32_t> principaux;
        for (size_t i = 0; i < sorte.numeros.size(); ++i) {
            const QString& chemin = serie->FichiersEcrits[qsizetype(i)];
            if (serie->FichiersEcrits.count(chemin) > 1) continue;
            fichiers << chemin;
            principaux.push_back(sorte.numeros[i]);
        }
        QString erreur;
        const QList<QJsonObject> stricts =
            LireCalendriers(QStringLiteral(ORV_LECTEUR_ICAL_STRICT), fichiers, erreur);
        ASSERT_EQ(stricts.size(), fichiers.size()) << erreur.toStdString();
        // The same files go through the tolerant parser, so each text below is the agreement of
        // two independent readers.
        const QList<QJsonObject> souples =
            LireCalendriers(QStringLiteral(ORV_LECTEUR_ICAL), fichiers, erreur);
        ASSERT_EQ(souples.size(), fichiers.size()) << erreur.toStdString();

        for (qsizetype k = 0; k < fichiers.size(); ++k) {
            const uint32_t principal = principaux[size_t(k)];
            SCOPED_TRACE(fichiers[k].toStdString());
            const QJsonArray strict = stricts[k][u"evenements"_qs].toArray();
            const QJsonArray souple = souples[k][u"evenements"_qs].toArray();
            // Asserted because one index walks through both lists of events.
            ASSERT_EQ(strict.size(), souple.size());
            EXPECT_EQ(stricts[k][u"nom"_qs].toString(), souples[k][u"nom"_qs].toString());
            if (principal == prof && !sorte.eleves)
                EXPECT_TRUE(stricts[k][u"nom"_qs].toString().contains(nomProf))
                    << stricts[k][u"nom"_qs].toString().toStdString();
            // The texts made alone for this calendar's main resource.
            auto seul = exportateur(QString::fromLatin1(sorte.nom), sorte.eleves);
            // Called only to make this number the main one of the exporter, on which the titles
            // depend; the calendar itself is not used.
            seul->ConstruireCalendrier(principal, {});
            // Weeks on which this resource takes part in each course. A course may come back
            // several times with different weeks, so they are added together.
            std::map<uint32_t, TypeDomaine> siennes;
            if (!sorte.eleves) {
                TypeEnsembleCardinalDomaine siens;
                requetes->GetCoursEtDomainesDeRessource(principal, siens);
                for (int32_t i = 0; i < siens.Count(); ++i)
                    siennes[siens[i].Numero].AjouterDomaine(siens[i].Domaine);
            }
            // A text made only of blanks is expected as an empty one in the event.
            const auto nonBlanc = [](const QString& T) { return T.trimmed().isEmpty() ? QString() : T; };
            for (qsizetype j = 0; j < strict.size(); ++j) {
                const QJsonObject ev = strict[j].toObject(), lu = souple[j].toObject();
                for (const char16_t* champ : {u"uid", u"resume", u"lieu", u"detail"})
                    EXPECT_EQ(ev[QString::fromUtf16(champ)].toString(),
                              lu[QString::fromUtf16(champ)].toString());
                annulations += ev[u"uid"_qs].toString().contains(u" - ANNULÉ - "_qs);
                const QRegularExpressionMatch m = uidCours.match(ev[u"uid"_qs].toString());
                // Holidays and other events without a course UID have had their texts compared
                // between the two readers, and that is all that is asked of them.
                if (!m.hasMatch()) continue;
                ++evenements;
                // at() throws for an unknown Ident, so an event of a course that does not exist
                // cannot go unnoticed.
                const uint32_t c = coursParIdent.at(m.captured(1).toUInt());
                TypeDomaine semaines;
                semaines.AjouterSemaine(m.captured(2).toUInt());
                // Keeps the event's week only if the resource takes part in the course on it. An
                // event on a foreign week would then be compared with texts made for no week at
                // all.
                if (!sorte.eleves) semaines = siennes[c] * semaines;
                EXPECT_EQ(ev[u"resume"_qs].toString(),
                          nonBlanc(seul->TexteCours(renduEvenement, c, true, semaines)));
                EXPECT_EQ(ev[u"detail"_qs].toString(),
                          nonBlanc(seul->TexteCours(renduCours, c, false, semaines)));
                TCardinalDynArray salles;
                requetes->GetRessourcesTrieesSurDomaine(c, semaines, genreSalle, salles);
                // Rooms are listed by increasing number, not in the order of the query, so the
                // expected place is rebuilt in that order.
                std::vector<uint32_t> parNumero(salles.begin(), salles.end());
                std::sort(parNumero.begin(), parNumero.end());
                QStringList noms;
                for (uint32_t s : parNumero)
                    if (const QString nom =
                            TImpChoixRendu(base).StrSalleSelonRendu(s, renduEvenement.FRenduSalle).trimmed();
                        !nom.isEmpty())
                        noms << nom;
                // Rooms whose name is blank are left out, and without any room the place is empty.
                EXPECT_EQ(ev[u"lieu"_qs].toString(), noms.join(u", "_qs));
                salleVue += ev[u"lieu"_qs].toString().contains(nomSalle);
                matiereVue += ev[u"resume"_qs].toString().contains(nomMatiere);
                const TDateTime modif = cours->GetPointeurArticleExistant(c)->DateModif;
                // Only a course with a date of change has this line; for the others the reader
                // must find nothing.
                EXPECT_EQ(ev[u"modification"_qs].toString(),
                          modif > 0 ? TexteDateHeureIcal(modif, true) : QString());
                modifies += c == c0;
            }
        }
    }
    // Without these lower bounds the loops could pass with hardly anything to compare. The later
    // ones make sure that the difficult names, the changed course and the cancellations were met.
    EXPECT_GT(evenements, 1000);
    EXPECT_GT(salleVue, 0);
    EXPECT_GT(matiereVue, 0);
    EXPECT_GT(modifies, 0);
    EXPECT_GT(annulations, 0);
}

// Every naming choice of teachers, rooms and sites shows in the bytes of a course's event:
// its DESCRIPTION and, for rooms, its LOCATION.
TEST_F(ExportIcal, EachNamingChoiceOfTeachersRoomsAndSitesReachesTheEventsBytes) {
    auto* cours = Base().ObjetRequis<TXiCours>();
    auto* ressources = Base().ObjetRequis<TXiRessource>();
    auto* requetes = Base().ObjetRequis<TRequetesCours>();
    uint32_t c = 0, prof = 0, salle = 0;
    for (uint32_t n : cours->Numeros()) {
        const TypeCours* k = cours->GetPointeurArticleExistant(n);
        // Only placed, simple courses can serve.
        if (!EtatCoursPlace(k->Etat) || k->ParenteCours != TypeParenteCours::CoursSimple) continue;
        TCardinalDynArray profs, salles;
        requetes->GetRessourcesTrieesSurDomaine(
            n, k->DomaineCours, TypeListeGenreRessource{TypeGenreRessource::Professeur}, profs);
        requetes->GetRessourcesTrieesSurDomaine(n, k->DomaineCours,
                                                TypeListeGenreRessource{TypeGenreRessource::Salle}, salles);
        // Exactly one teacher and one room, so each expected text holds a single name and its
        // label is in the singular.
        if (profs.size() == 1 && salles.size() == 1) {
            c = n, prof = profs.at(0), salle = salles.at(0);
            break;
        }
    }
    ASSERT_NE(c, 0u);
    TypeRessource p = *ressources->GetPointeurArticleExistant(prof);
    p.Nom = u"Lefèvre"_qs;
    p.Prenom = u"Anne-Marie"_qs;
    p.Code.clear();
    ASSERT_TRUE(ressources->Modifier(prof, p));
    // Two sites, the room on the one that is not the default.
    auto* sites = Base().ObjetRequis<TXiSite>();
    // Starts as 0 and stays so if no site is the default one, which the assertion then reports.
    uint32_t nord = 0;
    for (uint32_t n : sites->Numeros())
        if (sites->GetPointeurArticleExistant(n)->EstParDefaut) nord = n;
    ASSERT_NE(nord, 0u);
    TypeSite site = *sites->GetPointeurArticleExistant(nord);
    site.Nom = TypeChaineCourte30(u"Campus Nord");
    ASSERT_TRUE(sites->Modifier(nord, site));
    // The same variable is set up afresh for the second site, so that nothing of the first one is
    // copied into it.
    sites->InitialiserArticle(&site);
    site.Nom = TypeChaineCourte30(u"Campus Sud");
    site.EstParDefaut = false;
    const uint32_t sud = sites->AjouterArticle(site);
    ASSERT_NE(sud, 0u);
    // The sites are switched on before the cases, which look for their names in the events.
    Base().ObjetRequis<TParametresSite>()->SetActivation(TypeGenreActivation::ToutMoment);
    TypeRessource s = *ressources->GetPointeurArticleExistant(salle);
    s.Nom = u"Amphi Curie"_qs;
    s.Code.clear();
    // The room's site differs from the site of the course in all cases but the last, which shows
    // that each piece takes its own.
    s.NumeroSite = sud;
    ASSERT_TRUE(ressources->Modifier(salle, s));
    const uint32_t semaine =
        (cours->GetPointeurArticleExistant(c)->DomaineCours * cMasqueDomaine).PremiereSemaine();

    using R = TRenduCoursOV;
    const struct {
        const char* Nom;
        std::function<void(R&)> Choix;
        uint32_t SiteDuCours;
        // The break is written as a backslash and an n, as in the file, because the line is
        // compared before its escapes are undone.
        QString Attendu;  // in DESCRIPTION; empty: no "Site" piece
        QString Lieu;     // LOCATION
    } cas[] = {
        {"name in capitals",
         [](R& r) { r.FRenduProf = Membre(impAffProfNom) | Membre(impAffProfNomMajuscule); }, nord,
         u"Enseignant : LEFÈVRE\\n"_qs, u"Amphi Curie"_qs},
        {"whole first name",
         [](R& r) {
             r.FRenduProf =
                 Membre(impAffProfNom) | Membre(impAffProfPrenom) | Membre(impAffProfPrenomComplet);
         },
         nord, u"Enseignant : Lefèvre Anne-Marie\\n"_qs, u"Amphi Curie"_qs},
        {"initials only",
         [](R& r) {
             r.FRenduProf =
                 Membre(impAffProfNom) | Membre(impAffProfPrenom) | Membre(impAffProfInitialePrenom);
         },
         nord, u"Enseignant : Lefèvre A.-M.\\n"_qs, u"Amphi Curie"_qs},
        {"room with its site", [](R& r) { r.FRenduSalle = Membre(impAffSalleNom) | Membre(impAffSalleSite); },
         nord, u"Salle : Amphi Curie - Campus Sud\\n"_qs, u"Amphi Curie - Campus Sud"_qs},
        {"every site",
         [](R& r) {
             r.FSite.Actif = true;
             r.FRenduSite = Membre(impAffSiteTous);
         },
         nord, u"Site : Campus Nord\\n"_qs, u"Amphi Curie"_qs},
        {"every site but the default, on the default",
         [](R& r) {
             r.FSite.Actif = true;
             r.FRenduSite = Membre(impAffSiteTousSaufCeluiParDefaut);
         },
         nord, QString(), u"Amphi Curie"_qs},
        {"every site but the default, on another",
         [](R& r) {
             r.FSite.Actif = true;
             r.FRenduSite = Membre(impAffSiteTousSaufCeluiParDefaut);
         },
         sud, u"Site : Campus Sud\\n"_qs, u"Amphi Curie"_qs},
    };
    for (const auto& k : cas) {
        TypeCours fiche = *cours->GetPointeurArticleExistant(c);
        fiche.NumeroSite = k.SiteDuCours;
        ASSERT_TRUE(cours->Modifier(c, fiche));
        // Starts again from the default renderings, so that no choice of the case before remains.
        RenduEvenement = R();
        RenduCours = R();
        // Applied to both renderings: the place follows the one for titles, the description the
        // one for details.
        k.Choix(RenduEvenement);
        k.Choix(RenduCours);
        auto e = Exportateur();
        // The week is fixed to the course's first one, which singles out one event of the
        // calendar.
        const QStringList evenement = Evenement(e->ConstruireCalendrier(prof, {prof}), c, semaine);
        const QString detail = evenement.filter(u"DESCRIPTION;LANGUAGE=fr:"_qs).value(0);
        // An event that was not found gives an empty text, in which "no site" would hold without
        // proving anything.
        ASSERT_FALSE(detail.isEmpty()) << k.Nom;
        if (k.Attendu.isEmpty())
            EXPECT_FALSE(detail.contains(u"Site : "_qs)) << k.Nom << ": " << detail.toStdString();
        else
            EXPECT_TRUE(detail.contains(k.Attendu)) << k.Nom << ": " << detail.toStdString();
        EXPECT_EQ(evenement.filter(u"LOCATION;LANGUAGE=fr:"_qs).value(0),
                  u"LOCATION;LANGUAGE=fr:"_qs + k.Lieu)
            << k.Nom;
    }
}

// The filters of groups and options bring the courses of a group's members, of an option's
// degree group and of the parts linked to the option.
TEST_F(ExportIcal, TheFiltersOfGroupsAndOptionsBringTheirComponentsCourses) {
    auto* ressources = Base().ObjetRequis<TXiRessource>();
    auto* relations = Base().ObjetRequis<TXiRelationRessources>();
    auto* partitions = Base().ObjetRequis<TXiRelationRessourcePartition>();
    ASSERT_FALSE(Planning.TD.empty());
    const uint32_t td = Planning.TD.front();
    // The degree group that the part belongs to; the option is tied to both below.
    const uint32_t classe = partitions->GetClasseDePartie(td);
    ASSERT_NE(classe, 0u);
    const auto nouvelle = [&](TypeGenreRessource AGenre, const QString& ANom) {
        TypeRessource r;
        ressources->InitialiserArticleDeGenre(r, AGenre);
        r.Nom = ANom;
        return ressources->AjouterArticle(r);
    };
    const auto lier = [&](uint32_t ATout, uint32_t AMembre) {
        TypeRelationRessources r;
        relations->InitialiserArticle(&r);
        r.GenreRessource1 = ressources->GetGenre(ATout);
        r.NumeroRessource1 = ATout;
        r.GenreRessource2 = ressources->GetGenre(AMembre);
        r.NumeroRessource2 = AMembre;
        return relations->AjouterArticle(r);
    };
    const uint32_t groupe = nouvelle(TypeGenreRessource::Groupe, u"Groupe Langues"_qs);
    const uint32_t option = nouvelle(TypeGenreRessource::Option, u"Option Latin"_qs);
    // The three links are group to part, option to part, and degree group to option. Each filter
    // member tested below follows one of them.
    ASSERT_NE(lier(groupe, td), 0u);
    ASSERT_NE(lier(option, td), 0u);
    ASSERT_NE(lier(classe, option), 0u);
    TypeRelationRessourcePartition dansPartition;
    partitions->InitialiserArticle(&dansPartition);
    dansPartition.NumeroRessource = option;
    // The option joins the same partition as the part.
    dansPartition.NumeroPartition = partitions->GetPartitionDeRessource(td);
    ASSERT_NE(partitions->AjouterArticle(dansPartition), 0u);

    auto e = Exportateur();
    // Without the filter member a resource brings only itself. With it, the related one comes
    // after the resource, in that order.
    const struct {
        const char* Nom;
        uint32_t Ressource;
        TypeOptionFiltreCours Membre;
        std::vector<uint32_t> Sans, Avec;
    } cas[] = {
        {"group's components", groupe, impAvecComposantePourGroupe, {groupe}, {groupe, td}},
        {"option's degree group", option, impAvecClassePourOption, {option}, {option, classe}},
        {"option's linked parts", option, impAvecPartiePourOption, {option}, {option, td}},
    };
    for (const auto& k : cas) {
        EXPECT_EQ(e->ListerRessourcesUtiles(k.Ressource, 0), k.Sans) << k.Nom;
        EXPECT_EQ(e->ListerRessourcesUtiles(k.Ressource, FiltreDe(k.Membre)), k.Avec) << k.Nom;
    }
    // Through the bytes: the option's calendar from the row of its degree group shows the
    // TD's courses only with the member.
    uint32_t rang = 0;
    // Finds the position of the row that has the option as its member, since this form of the
    // export takes positions.
    for (const auto& [r, relation] : RangsRelations())
        if (relation->NumeroRessource2 == option) rang = r;
    ASSERT_NE(rang, 0u);
    // Counts the course events by their UID lines in the one calendar that is expected.
    const auto cours = [&](TypeOptionsFiltreCours AFiltre) {
        QStringList textes;
        EXPECT_TRUE(Exportateur()->GenererFluxICAL({rang}, AFiltre, textes));
        EXPECT_EQ(textes.size(), 1);
        return Lignes(textes.value(0)).filter(u" - Cours - "_qs).size();
    };
    // The option has no course of its own, so what appears on the next line comes from the linked
    // part alone.
    EXPECT_EQ(cours(0), 0);
    EXPECT_GT(cours(FiltreDe(impAvecPartiePourOption)), 0);
}

// Positions of the resource-relation table give one calendar per member, or with the
// grouping member one per whole with its members' courses, files or texts; the wait window
// says what is exported and steps once per calendar.
TEST_F(ExportIcal, RelationPositionsGiveOneCalendarPerMemberOrOnePerWhole) {
    // Two parts of one degree group.
    uint32_t classe = 0;
    std::vector<std::pair<uint32_t, uint32_t>> parties;  // (position, part)
    const auto rangs = RangsRelations();
    for (const auto& [rang, r] : rangs) {
        // Only rows that tie a part to a degree group are of interest.
        if (r->GenreRessource1 != TypeGenreRessource::Classe || r->GenreRessource2 != TypeGenreRessource::TD)
            continue;
        if (classe == 0) classe = r->NumeroRessource1;
        // The first degree group met fixes the whole; the second part must come from it as well,
        // or grouping would not give a single calendar.
        if (r->NumeroRessource1 == classe && parties.size() < 2)
            parties.emplace_back(rang, r->NumeroRessource2);
    }
    ASSERT_EQ(parties.size(), 2u);
    // Two valid positions and one past the end of the index.
    const TListeExportIcalOV liste({parties[0].first, parties[1].first, 999999});
    // Records the wait windows opened while it is in scope, with their titles, maxima and steps.
    test::TVueModeleInstallee vue;
    const auto octets = [](const QString& AChemin) {
        QFile f(AChemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    // One calendar per row, the position past the index skipped.
    auto e = Exportateur();
    ASSERT_TRUE(e->GenererICAL(liste, 0, false, true));
    ASSERT_EQ(e->FichiersEcrits.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const uint32_t partie = parties[size_t(i)].second;
        // The files come in the order of the positions and are named after the member, not after
        // the whole.
        EXPECT_EQ(QFileInfo(e->FichiersEcrits[i]).fileName(), e->NomFichierGenere(partie));
        EXPECT_EQ(octets(e->FichiersEcrits[i]), QByteArray::fromStdString(e->ConstruireOctetsCalendrier(
                                                    partie, e->ListerRessourcesUtiles(partie, 0))));
    }
    // With the grouping member: one calendar of the degree group with both parts' courses.
    const TypeOptionsFiltreCours regrouper = FiltreDe(impRegrouperRessourcesMemeClasse);
    ASSERT_TRUE(e->GenererICAL(liste, regrouper, false, true));
    // The same exporter is used again and lists one file only: the list starts anew with each run.
    ASSERT_EQ(e->FichiersEcrits.size(), 1);
    EXPECT_EQ(QFileInfo(e->FichiersEcrits[0]).fileName(), e->NomFichierGenere(classe));
    // The calendar is named after the degree group, but its courses are those of the two parts.
    const std::vector<uint32_t> deux = {parties[0].second, parties[1].second};
    EXPECT_EQ(octets(e->FichiersEcrits[0]),
              QByteArray::fromStdString(e->ConstruireOctetsCalendrier(classe, deux)));
    EXPECT_EQ(
        vue->Attentes,
        (QStringList{QString(), u"Export des emplois du temps des promotions au format iCal en cours"_qs}));
    // The position past the index is not counted: two steps for the two parts, then one for the
    // grouped calendar. The first title is empty because parts have no text of their own.
    EXPECT_EQ(vue->Maxima, (std::vector<uint32_t>{2, 1}));
    EXPECT_EQ(vue->Pas, (std::vector<uint32_t>{2, 1}));

    // The same calendars as texts, distinct and in ordinal order, with no file and no wait.
    QStringList textes;
    ASSERT_TRUE(Exportateur()->GenererFluxICAL(liste.FListeAExporter, 0, textes));
    QStringList attendus;
    for (const auto& [rang, partie] : parties)
        attendus << e->ConstruireCalendrier(partie, e->ListerRessourcesUtiles(partie, 0));
    // The texts are returned in sorted order, so the expected ones are sorted the same way instead
    // of following the positions.
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(textes, attendus);
    ASSERT_TRUE(Exportateur()->GenererFluxICAL(liste.FListeAExporter, regrouper, textes));
    EXPECT_EQ(textes, QStringList{e->ConstruireCalendrier(classe, deux)});
    // Still the two waits of the runs that wrote files; the exports to texts have opened none.
    EXPECT_EQ(vue->Attentes.size(), 2);
    // Nothing at all to show, with empty calendars ignored: false.
    EXPECT_FALSE(Exportateur(true)->GenererFluxICAL({999999}, 0, textes));
    EXPECT_TRUE(textes.isEmpty());

    // Another kind of list is refused.
    struct TAutreListe : TListeExportIcal {};
    // The list is accepted through its base type and then has to be of the expected kind;
    // otherwise the cast throws.
    EXPECT_THROW(e->GenererICAL(TAutreListe(), 0, false, true), EInvalidCast);
}

// A course's memo in titles and details: its first line, or each line under the label, or
// the whole memo on one line.
TEST_F(ExportIcal, TheMemoShowsByItsFirstLineLineByLineOrWhole) {
    auto* cours = Base().ObjetRequis<TXiCours>();
    auto* memos = Base().ObjetRequis<TXiMemoCours>();
    TypeMemoCours memo;
    memos->InitialiserArticle(&memo);
    // Two texts with an empty line between them, which tells the three renderings apart.
    memo.Texte = u"Apporter le TP\r\n\r\nSalle informatique"_qs;
    const uint32_t numero = memos->AjouterArticle(memo);
    ASSERT_NE(numero, 0u);
    const uint32_t c = Planning.CoursPose;
    TypeCours fiche = *cours->GetPointeurArticleExistant(c);
    fiche.NumeroMemo = numero;
    ASSERT_TRUE(cours->Modifier(c, fiche));
    const struct {
        const char* Nom;
        bool ParLigne;
        TypeEnsembleRendu Rendu;
        // Titles are one line, each of the two breaks becoming a blank, hence two blanks between
        // the texts. In the detail line by line the empty line is dropped and the second text is
        // indented under the first.
        QString Titre, Detail;
    } cas[] = {
        {"first line", true, Membre(impAffMemoPremiereLigne), u"Apporter le TP"_qs,
         u"Mémo : Apporter le TP\n"_qs},
        {"every line", true, Membre(impAffMemoToutesLesLignes), u"Apporter le TP  Salle informatique"_qs,
         u"Mémo : Apporter le TP\n        Salle informatique\n"_qs},
        {"whole memo", false, 0, u"Apporter le TP  Salle informatique"_qs,
         u"Mémo : Apporter le TP  Salle informatique\n"_qs},
    };
    auto e = Exportateur();
    for (const auto& k : cas) {
        TRenduCoursOV rendu;
        // The pieces shown by default are switched off, so the memo is the whole text and can be
        // compared exactly.
        for (TypeRenduInfoCours* p : {&rendu.FMatiere, &rendu.FEnseignant, &rendu.FDiplome, &rendu.FSalle})
            p->Actif = false;
        (k.ParLigne ? rendu.FMemoLigne : rendu.FMemo).Actif = true;
        // Used by the rendering by lines; the whole memo needs no member of it, hence the 0 of the
        // last case.
        rendu.FRenduMemo = k.Rendu;
        EXPECT_EQ(e->TexteCours(rendu, c, true, cMasqueDomaine), k.Titre) << k.Nom;
        EXPECT_EQ(e->TexteCours(rendu, c, false, cMasqueDomaine), k.Detail) << k.Nom;
    }
}

// A course's weighting is named in its texts unless it is the default one.
TEST_F(ExportIcal, TheWeightingIsNamedUnlessItIsTheDefault) {
    auto* cours = Base().ObjetRequis<TXiCours>();
    auto* ponderations = Base().ObjetRequis<TXiPonderation>();
    TypePonderation p;
    ponderations->InitialiserArticle(&p);
    // The weighting is shown as its fraction, here "7/5".
    p.Numerateur = 7;
    p.Denominateur = 5;
    const uint32_t septCinquiemes = ponderations->AjouterArticle(p);
    ASSERT_NE(septCinquiemes, 0u);
    const uint32_t c = Planning.CoursPose;
    TRenduCoursOV rendu;
    for (TypeRenduInfoCours* piece : {&rendu.FMatiere, &rendu.FEnseignant, &rendu.FDiplome, &rendu.FSalle})
        piece->Actif = false;
    rendu.FPonderation.Actif = true;
    auto e = Exportateur();
    // The default weighting gives nothing in either form, not even its label, whereas an empty
    // subject keeps its label in the detail.
    const struct {
        uint32_t Ponderation;
        QString Titre, Detail;
    } cas[] = {
        {septCinquiemes, u"7/5"_qs, u"Pondération : 7/5\n"_qs},
        {ponderations->PonderationParDefaut(), QString(), QString()},
    };
    for (const auto& k : cas) {
        TypeCours fiche = *cours->GetPointeurArticleExistant(c);
        fiche.NumeroPonderation = k.Ponderation;
        ASSERT_TRUE(cours->Modifier(c, fiche));
        EXPECT_EQ(e->TexteCours(rendu, c, true, cMasqueDomaine), k.Titre) << k.Ponderation;
        EXPECT_EQ(e->TexteCours(rendu, c, false, cMasqueDomaine), k.Detail) << k.Ponderation;
    }
}

TEST_F(ExportIcal, TheWaitWindowNamesTheKindOfTimetables) {
    auto e = Exportateur();
    ASSERT_FALSE(Planning.Salles.empty());
    ASSERT_FALSE(Planning.TD.empty());
    // Teachers, degree groups and rooms have a text of their own. Other kinds, such as a part, get
    // an empty title.
    const struct {
        uint32_t Numero;
        QString Titre;
    } cas[] = {
        {Planning.ProfesseurCharge,
         u"Export des emplois du temps des enseignants au format iCal en cours"_qs},
        {Planning.GrandeClasse, u"Export des emplois du temps des promotions au format iCal en cours"_qs},
        {Planning.Salles.front(), u"Export des emplois du temps des salles au format iCal en cours"_qs},
        {Planning.TD.front(), QString()},
    };
    for (const auto& k : cas) EXPECT_EQ(e->TitreAttenteExport(k.Numero), k.Titre) << k.Numero;
    // A run of the rooms waits with their text and one step per calendar; a folder that
    // cannot be made opens no wait.
    test::TVueModeleInstallee vue;
    const std::vector<uint32_t> salles(Planning.Salles.begin(), Planning.Salles.end());
    ASSERT_TRUE(e->GenererICALTableauRessource(salles, 0, false, true));
    TExportIcalOV impossible(Base(), cMasqueDomaine, RenduEvenement, RenduCours, u"/proc/interdit"_qs, false,
                             false, false);
    EXPECT_FALSE(impossible.GenererICALTableauRessource(salles, 0, false, true));
    // One title only: the run into the folder that cannot be made has failed before opening a
    // wait.
    EXPECT_EQ(vue->Attentes, QStringList{cas[2].Titre});
    EXPECT_EQ(vue->Maxima, std::vector<uint32_t>{uint32_t(salles.size())});
    // As many steps as the maximum: the progress reaches its end exactly when the last calendar is
    // done.
    EXPECT_EQ(vue->Pas, vue->Maxima);
    // For students the title depends on this member alone, so even 0, which is no resource, gets
    // one.
    e->FEstEleve = true;
    EXPECT_EQ(e->TitreAttenteExport(0),
              u"Export des emplois du temps des étudiants au format iCal en cours"_qs);
}

}  // namespace
}  // namespace orv
