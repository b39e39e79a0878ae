// The calendars' and the statutory base's tables: the lines each export writes, how their
// imports fill calendars' periods and teachers' obligations, the codes their refusals
// report, and round trips into an empty copy.
#include <gtest/gtest.h>

#include "exchange/tables/ImportExportBaseStatutaire.h"
#include "exchange/tables/ImportExportCalendrier.h"
#include "exchange/tables/TablesEssai.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "model/reference/Calendrier.h"
#include "support/BaseServieVide.h"

namespace orv {
namespace {

using P = TypeGenreCalendrier;

// Both bounds belong to the interval, so a single week is written with the same number twice: {{1,
// 5}, {8, 8}} is weeks 1 to 5 and week 8.
TypeDomaine Semaines(std::initializer_list<std::pair<int, int>> AIntervalles) {
    TypeDomaine d;
    for (const auto& [debut, fin] : AIntervalles) d.AjouterIntervalle(debut, fin);
    return d;
}

// Works on the calendars of a new base, which may already hold some of its own: the tests reach
// theirs by number or by name and do not assume an empty table.
class CalendriersTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(B.Creer()); }
    // Every calendar of the base removed, then those made here.
    uint32_t Calendrier(const QString& ANom, std::vector<std::pair<QString, TypeDomaine>> APeriodes) {
        TNumero<TXiCalendrier> n;
        // The service makes the calendar under its name and hands back its number; the periods are
        // set in a second step, on a copy of the record.
        B.Service<IServiceCalendrier>()->Creer(ANom, 0, false, n);
        TypeCalendrier c = *B.Table<TXiCalendrier>().GetPointeurArticleExistant(n);
        // All five slots are written, the ones without an entry as unnamed and empty, so nothing
        // set at creation remains. Position in APeriodes is slot position: an empty domain in the
        // middle leaves a gap there.
        for (int i = 0; i < 5; ++i) {
            c.LibPeriodes[P(i)] = i < int(APeriodes.size()) ? APeriodes[size_t(i)].first : QString();
            c.Calendrier[P(i)] = i < int(APeriodes.size()) ? APeriodes[size_t(i)].second : cDomaineVide;
        }
        // Writes the whole record back; until here the changes exist only in the local copy.
        B.Service<IServiceCalendrier>()->Modifier(n, c);
        return n;
    }
    // Gives the table's own record, not a copy, and the number has to exist: a calendar found by
    // name needs its number checked against 0 first.
    const TypeCalendrier& C(uint32_t n) { return *B.Table<TXiCalendrier>().GetPointeurArticleExistant(n); }
    int Importer(const QStringList& ALignes, std::vector<int>* ACodes = nullptr) {
        // A new import for every call, so no calendar being filled is carried over from one call
        // to the next.
        auto import = TImportExport::Creer<TImportCalendrier>(&B.Base());
        return test::ImporterLignes(*import, ALignes, false,
                                    [&](TypeCodeValidationImportExport ACode, const void*,
                                        const EExceptionImportExport*, int, const QStringList&) {
                                        // Collects the codes handed to the callback, for tests
                                        // that want the reason of a refusal; with no list given
                                        // they are dropped.
                                        if (ACodes) ACodes->push_back(ACode);
                                    });
    }
    // The export of the calendars made after those the base had.
    QStringList Exporter(TBaseXiOV& ABase) {
        // Asks for the whole table, so the base's own calendars are in the text too and the caller
        // has to filter them out by number.
        const QString t = test::ExporterTable(ABase, TypeExportAsciiAutomatique::teaCalendrier,
                                              {u"NUMERO"_qs, u"NOM"_qs, u"PERIODE"_qs, u"DOMAINE"_qs});
        // The text ends with a line break, which would otherwise give an empty last line.
        return t.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    }
    test::TBaseServieVide B;
};

TEST_F(CalendriersTest, EachFilledPeriodIsWrittenUnderItsOwnNumberAndAnEmptyOneNever) {
    // Taken before anything is made. The test relies on the base's calendars being numbered from 1
    // without gaps, so that this count is also the highest number in use.
    const int avant = int(B.Table<TXiCalendrier>().ListeNumeros().size());
    Calendrier(u"Trous"_qs, {{u"S1"_qs, Semaines({{1, 5}, {8, 8}})},
                             {u"Vide"_qs, cDomaineVide},
                             {u"S3"_qs, Semaines({{20, 22}})}});
    // Has no period and so writes no line, but it does take a number: the next calendar is avant +
    // 3, not avant + 2.
    Calendrier(u"Rien"_qs, {});
    Calendrier(u"Dernier"_qs, {{u"An"_qs, Semaines({{1, 52}})}});
    QStringList lignes = Exporter(B.Base());
    ASSERT_FALSE(lignes.isEmpty());
    // Takes the header off while checking it. This has to come before the filter, which reads the
    // start of each line as a number and would drop the header as 0.
    EXPECT_EQ(lignes.takeFirst(), u"NUMERO;NOM;PERIODECAL;PERIODE"_qs);
    // The first cell is calendar, dot, slot. The text before the first dot is the calendar's
    // number, and lines up to avant belong to the base's own calendars.
    lignes.erase(std::remove_if(lignes.begin(), lignes.end(),
                                [&](const QString& l) { return l.section(u'.', 0, 0).toInt() <= avant; }),
                 lignes.end());
    const QString p = QString::number(avant + 1), d = QString::number(avant + 3);
    // The figure after the dot is the slot and not a rank among the filled periods: S3 stays .3
    // although slot 2 is empty and has no line.
    EXPECT_EQ(lignes, (QStringList{p + u".1;Trous;S1;[1..5,8]"_qs, p + u".3;Trous;S3;[20..22]"_qs,
                                   d + u".1;Dernier;An;[1..52]"_qs}));
}

TEST_F(CalendriersTest, ConsecutiveLinesFillOneCalendarsPeriodsAndASixthLeavesItIntact) {
    std::vector<int> codes;
    // The weeks are accepted with or without brackets, as a range or as a list. The result counts
    // the data lines taken, without the header.
    EXPECT_EQ(Importer({u"NOM;PERIODE;DOMAINE"_qs, u"Année;S1;[1..15]"_qs, u"Année;S2;19..33"_qs,
                        u"Autre;T1;[2,4]"_qs}),
              3);
    // The look-up gives 0 for an unknown name, which the two assertions below rule out before the
    // records are read.
    const uint32_t annee = TrouverCalendrierParNom(B.Base(), u"Année"_qs),
                   autre = TrouverCalendrierParNom(B.Base(), u"Autre"_qs);
    ASSERT_NE(annee, 0u);
    ASSERT_NE(autre, 0u);
    EXPECT_EQ(C(annee).LibPeriodes[P::P1], u"S1"_qs);
    EXPECT_EQ(C(annee).Calendrier[P::P1], Semaines({{1, 15}}));
    EXPECT_EQ(C(annee).LibPeriodes[P::P2], u"S2"_qs);
    EXPECT_EQ(C(annee).Calendrier[P::P2], Semaines({{19, 33}}));
    // A change of name starts again at the first slot: T1 does not follow S2 in the third.
    EXPECT_EQ(C(autre).LibPeriodes[P::P1], u"T1"_qs);
    // A comma separates single weeks: [2,4] leaves week 3 out.
    EXPECT_EQ(C(autre).Calendrier[P::P1], Semaines({{2, 2}, {4, 4}}));
    EXPECT_TRUE(C(autre).Calendrier[P::P2].EstVide());

    // Six lines for one calendar: five slots, the sixth line refused, the record as the fifth left it.
    QStringList six = {u"NOM;PERIODE;DOMAINE"_qs};
    for (int i = 1; i <= 6; ++i) six << u"Six;P%1;[%1]"_qs.arg(i);
    EXPECT_EQ(Importer(six, &codes), 5);
    const TypeCalendrier& c = C(TrouverCalendrierParNom(B.Base(), u"Six"_qs));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(c.LibPeriodes[P(i)], u"P%1"_qs.arg(i + 1));
    // The last slot still holds week 5 alone: the refused line has neither replaced it nor added
    // its week 6.
    EXPECT_EQ(c.Calendrier[P::P5], Semaines({{5, 5}}));
}

TEST_F(CalendriersTest, LookUpsSplitAPeriodTextAndFindItsWeeks) {
    struct Cas {
        const char16_t* Texte;
        bool Decoupe;
        const char16_t *Calendrier, *Periode;
    };
    // The split succeeds only when both the name between the brackets and the text after them are
    // there. Outer spaces go and inner ones stay, so \" s 1 \" gives \"s 1\". On failure the part
    // that was found is still returned, as with \"<>S1\", which gives the period and no calendar.
    for (const Cas& c : {Cas{u"<Année>S1", true, u"Année", u"S1"},
                         Cas{u"  < Année > s 1 ", true, u"Année", u"s 1"}, Cas{u"Année S1", false, u"", u""},
                         Cas{u"<>S1", false, u"", u"S1"}, Cas{u"<Année>", false, u"Année", u""}}) {
        // New strings for every case, so a value left by the previous one cannot pass for a
        // result.
        QString cal, per;
        EXPECT_EQ(DecouperPeriodeDeCalendrier(QString::fromUtf16(c.Texte), cal, per), c.Decoupe)
            << QString::fromUtf16(c.Texte).toStdString();
        EXPECT_EQ(cal, QString::fromUtf16(c.Calendrier));
        EXPECT_EQ(per, QString::fromUtf16(c.Periode));
    }
    // S2 has a name but no weeks, and two slots have neither, which is what the two counts at the
    // end tell apart.
    const uint32_t n = Calendrier(
        u"Année"_qs,
        {{u"S1"_qs, Semaines({{1, 15}})}, {u"S2"_qs, cDomaineVide}, {u"Été"_qs, Semaines({{40, 44}})}});
    TypeDomaine d;
    // The period's name trimmed and with case ignored; the calendar's exactly.
    EXPECT_TRUE(DomaineDePeriodeDeCalendrier(B.Base(), u"Année"_qs, u" été "_qs, d));
    EXPECT_EQ(d, Semaines({{40, 44}}));
    EXPECT_FALSE(DomaineDePeriodeDeCalendrier(B.Base(), u"année"_qs, u"S1"_qs, d));
    // d held weeks 40 to 44 from the look-up before, so a failed look-up has to empty it and not
    // just return false.
    EXPECT_TRUE(d.EstVide());
    EXPECT_FALSE(DomaineDePeriodeDeCalendrier(B.Base(), u"Année"_qs, u"S9"_qs, d));
    // Without the flag only periods with weeks count, S1 and Été, and the named but empty S2 does
    // not. With it, all five slots count.
    EXPECT_EQ(NombrePeriodesDuCalendrier(B.Base(), n, false), 2);
    EXPECT_EQ(NombrePeriodesDuCalendrier(B.Base(), n, true), 5);
}

TEST_F(CalendriersTest, AnExportImportedIntoAnEmptyCopyGivesTheSameCalendars) {
    Calendrier(u"Semestres"_qs, {{u"S1"_qs, Semaines({{1, 15}})},
                                 {u"S2"_qs, Semaines({{19, 33}})},
                                 {u"Année"_qs, Semaines({{1, 15}, {19, 33}})}});
    Calendrier(u"Trimestres"_qs, {{u"T1"_qs, Semaines({{1, 12}})},
                                  {u"T2"_qs, Semaines({{14, 26}})},
                                  {u"T3"_qs, Semaines({{28, 40}})}});
    QStringList lignes = Exporter(B.Base());
    test::TBaseServieVide copie;
    ASSERT_NO_FATAL_FAILURE(copie.Creer());
    // The import's names differ from the export's: the exported PERIODE column holds the weeks,
    // whereas the import reads PERIODE as the period's name and DOMAINE as its weeks. Left as it
    // was, the header would put the weeks into the names.
    lignes[0] = u"NUMERO;NOM;PERIODE;DOMAINE"_qs;
    auto import = TImportExport::Creer<TImportCalendrier>(&copie.Base());
    // Every line has to be taken, those of the base's own calendars included; one is subtracted
    // for the header.
    EXPECT_EQ(test::ImporterLignes(*import, lignes), lignes.size() - 1);
    // The copy's calendars, by name, hold the same periods.
    for (const uint32_t n : B.Table<TXiCalendrier>().ListeNumeros()) {
        const TypeCalendrier& a = C(n);
        // Matched by name, because the numbers need not be the same in the two bases.
        const uint32_t m = TrouverCalendrierParNom(copie.Base(), a.Libelle);
        ASSERT_NE(m, 0u) << a.Libelle.toStdString();
        const TypeCalendrier& b = *copie.Table<TXiCalendrier>().GetPointeurArticleExistant(m);
        // i walks the slots of the original and j those of the copy, moving only on a filled
        // period. The import fills slots in the order of the lines, so periods in slots 1 and 3
        // would come back in 1 and 2.
        for (int i = 0, j = 0; i < 5; ++i) {
            if (a.Calendrier[P(i)].EstVide()) continue;
            // The filled periods, in order, from the first slot on.
            EXPECT_EQ(b.LibPeriodes[P(j)], a.LibPeriodes[P(i)]);
            EXPECT_EQ(b.Calendrier[P(j)], a.Calendrier[P(i)]);
            ++j;
        }
    }
}

// --- Statutory base ---

class BaseStatutaireTest : public testing::Test {
protected:
    // Prepares what the import looks up: it finds the status and the teacher by name, so both have
    // to exist before any line is read. Durations are in hundredths of an hour, 19200 being 192
    // hours.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(B.Creer());
        TNumero<TXiStatutProfesseur> s;
        // 192 hours, T1 128, T3 16: coefficient (192 - 128 - 16 - 0) / 128 = 0.375.
        B.Service<IServiceStatutProfesseur>()->Creer(u"Certifié"_qs, 19200, 12800, 1600, s);
        Statut = s;
        TNumero<TXiRessource> p;
        B.Service<IServiceProfesseur>()->Creer(u"DUR"_qs, u"Durand"_qs, u"Ana"_qs, 0, p);
        Prof = p;
    }
    int Importer(const QStringList& ALignes, std::vector<int>* ACodes = nullptr, bool ASimulation = false) {
        auto import = TImportExport::Creer<TImportBaseStatutaire>(&B.Base());
        const int n = test::ImporterLignes(*import, ALignes, ASimulation,
                                           [&](TypeCodeValidationImportExport ACode, const void*,
                                               const EExceptionImportExport*, int, const QStringList&) {
                                               if (ACodes) ACodes->push_back(ACode);
                                           });
        // The import object ends with this call, so its report is copied to the fixture for the
        // test to read. It describes the latest call only.
        Rapport = import->RecupererRapportFinal();
        return n;
    }
    // Reads the record again at each use, so a check made after an import sees what that import
    // wrote.
    const TypeRessource& R() { return *B.Table<TXiRessource>().GetPointeurArticleExistant(Prof); }
    test::TBaseServieVide B;
    uint32_t Statut = 0, Prof = 0;
    QString Rapport;
};

TEST_F(BaseStatutaireTest, ALineSetsTheObligationsAndComputesT2FromTheStatus) {
    // Hours are given as text and stored in hundredths: 100h00 becomes 10000 and 6h00 becomes 600.
    // No service and no T3 are given, so those come from the status and from the calculation.
    ASSERT_EQ(Importer({u"NOM;PRENOM;STATUT;T1;NBMOIS;MODE;T1HEBDO"_qs,
                        u"Durand;Ana;Certifié;100h00;10;T3 réel;6h00"_qs}),
              1);
    EXPECT_EQ(R().NumeroStatut, Statut);
    EXPECT_EQ(R().QuotiteT1, 10000);
    EXPECT_EQ(R().QuotiteT2, 3750);                  // 0.375 × T1
    EXPECT_EQ(R().QuotiteService, 19200);            // the status's, none given
    // 19200 - 10000 - 3750 = 5450, that is 54.5 hours. The status's own T3 of 1600 is not what
    // ends up in the record.
    EXPECT_EQ(R().QuotiteT3, 19200 - 10000 - 3750);  // what remains
    EXPECT_EQ(R().NombreMoisDeTravail, 10);
    EXPECT_EQ(R().QuotiteT1MaxHebdo, 600);
    EXPECT_EQ(R().ModeCalculHS, TypeModeCalculHS::CalculReel);
    EXPECT_TRUE(Rapport.contains(u"modifi"_qs)) << Rapport.toStdString();

    // The export writes the mode's own name and 100 × the coefficient.
    const QString t =
        test::ExporterTable(B.Base(), TypeExportAsciiAutomatique::teaBaseStatutaire,
                            {u"Profs~NOM_ENS"_qs, u"MODE"_qs, u"STATUT"_qs, u"COEFF"_qs, u"NBMOIS"_qs});
    // The columns come out in the table's order and not in the order asked for: NBMOIS was asked
    // last and is written second. The coefficient 0.375 is written 37,50, with a decimal comma.
    EXPECT_EQ(t, u"NOM_ENS;NBMOIS;MODE;STATUT;COEFF\r\nDurand;10;CalculReel;Certifié;37,50\r\n"_qs)
        << t.toStdString();
}

TEST_F(BaseStatutaireTest, TheModeIsRealT3OnlyForItsTwoNames) {
    struct Cas {
        const char16_t* Texte;
        TypeModeCalculHS Mode;
    };
    // Names are compared exactly, case included: \"t3 réel\" is not \"T3 réel\" and gives the
    // other mode. An unknown word is not refused either; it gives that same mode.
    for (const Cas& c :
         {Cas{u"T3 réel", TypeModeCalculHS::CalculReel}, Cas{u"CalculReel", TypeModeCalculHS::CalculReel},
          Cas{u"t3 réel", TypeModeCalculHS::AvecT3Min}, Cas{u"AvecT3Min", TypeModeCalculHS::AvecT3Min},
          Cas{u"autre", TypeModeCalculHS::AvecT3Min}}) {
        // From the other mode each time, so that every line writes.
        TypeRessource r = R();
        // Set straight in the table, to the opposite of what the line should give, so a line that
        // wrote nothing would be noticed.
        r.ModeCalculHS = c.Mode == TypeModeCalculHS::CalculReel ? TypeModeCalculHS::AvecT3Min
                                                                : TypeModeCalculHS::CalculReel;
        ASSERT_TRUE(B.Table<TXiRessource>().Modifier(Prof, r));
        EXPECT_EQ(Importer({u"NOM;PRENOM;MODE"_qs, u"Durand;Ana;"_qs + QString::fromUtf16(c.Texte)}), 1);
        EXPECT_EQ(R().ModeCalculHS, c.Mode) << QString::fromUtf16(c.Texte).toStdString();
    }
}

TEST_F(BaseStatutaireTest, UnknownTeachersAndOutOfBoundMonthsAreRefusedAndAnUnchangedLineIsTaken) {
    std::vector<int> codes;
    // By name and first name only: another first name is another teacher.
    EXPECT_EQ(Importer({u"NOM;PRENOM;NBMOIS"_qs, u"Durand;Léo;10"_qs, u"Inconnu;;10"_qs}, &codes), 0);
    // Both lines are refused with the same code, one for a first name that differs and one for a
    // name nobody has: the import does not create teachers.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CVIE_ProfesseurIntrouvable), 2);
    // The field refuses 0 and 13, each reported; the teacher keeps its months.
    const int32_t mois = R().NombreMoisDeTravail;
    Importer({u"NOM;PRENOM;NBMOIS"_qs, u"Durand;Ana;0"_qs, u"Durand;Ana;13"_qs});
    EXPECT_EQ(R().NombreMoisDeTravail, mois);
    auto import = TImportExport::Creer<TImportBaseStatutaire>(&B.Base());
    // The field belongs to the import object, which therefore has to live as long as this
    // reference. Calling the field directly shows which exception lies behind the refusals seen
    // through whole lines.
    TChampImport& champ = *import->GetChampParPath(import->GetPathChampParNomRef(u"NBMOIS"_qs));
    TOptionsFormatImportExport format;
    EXPECT_THROW(champ.SetFrom(u"0"_qs, format, false), EExceptionImportExportHorsBornes);
    EXPECT_THROW(champ.SetFrom(u"13"_qs, format, false), EExceptionImportExportHorsBornes);
    // The highest value accepted, right next to the refused 13.
    EXPECT_NO_THROW(champ.SetFrom(u"12"_qs, format, false));
    // Puts 12 in the record first, so that the same line below has nothing left to change.
    ASSERT_EQ(Importer({u"NOM;PRENOM;NBMOIS"_qs, u"Durand;Ana;12"_qs}), 1);
    // The same line again changes nothing and is neither refused nor counted.
    codes.clear();
    // The line still counts as taken in the result; what shows that nothing was written is the
    // report, which mentions no modification.
    EXPECT_EQ(Importer({u"NOM;PRENOM;NBMOIS"_qs, u"Durand;Ana;12"_qs}, &codes), 1);
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(Rapport.contains(u"modifi"_qs)) << Rapport.toStdString();
    // A dry run takes every line and writes nothing.
    EXPECT_EQ(Importer({u"NOM;PRENOM;NBMOIS"_qs, u"Personne;;3"_qs}, nullptr, true), 1);
}

TEST_F(BaseStatutaireTest, TheStatutoryBaseIsOfferedOutsideTheItalianVersionOnly) {
    // The first pass starts with the default country, for which the table has to be offered too.
    TConditionsCatalogue conditions;
    // Covers the export list, then the import list; the table has to appear in and vanish from
    // both under the same condition.
    for (const bool exporter : {true, false}) {
        EXPECT_TRUE(ClesCatalogue(exporter, conditions).contains(u"BaseStatutaire"_qs));
        conditions.Pays = ITALIE;
        EXPECT_FALSE(ClesCatalogue(exporter, conditions).contains(u"BaseStatutaire"_qs));
        // Put back because conditions is shared by the two passes: the second would otherwise
        // start as Italian and fail its first check.
        conditions.Pays = FRANCE;
    }
}

TEST_F(BaseStatutaireTest, AnExportImportedIntoAnEmptyCopyGivesTheSameObligations) {
    // Sets each exported column to a value of its own, so that two columns swapped on the way
    // would show.
    ASSERT_EQ(Importer({u"NOM;PRENOM;STATUT;APPORT;T1;T3;NBMOIS;APPORTMOI;MODE;T1HEBDO;T1CYCLE"_qs,
                        u"Durand;Ana;Certifié;180h00;120h00;10h00;9;20h00;T3 réel;6h00;30h00"_qs}),
              1);
    // Listed in the order in which the table writes them, since the header put on the text further
    // down has to name the columns in that same order.
    const QStringList colonnes = {u"Profs~NOM_ENS"_qs, u"Profs~PRENOM_ENS"_qs, u"APPORT"_qs,
                                  u"NBMOIS"_qs,        u"APPORTMOI"_qs,        u"MODE"_qs,
                                  u"STATUT"_qs,        u"T1HEBDO"_qs,          u"T1CYCLE"_qs};
    const QString texte =
        test::ExporterTable(B.Base(), TypeExportAsciiAutomatique::teaBaseStatutaire, colonnes);
    // The copy needs the same status and the same teacher first: the import looks both up by name,
    // and a line for an unknown teacher would be refused.
    test::TBaseServieVide copie;
    ASSERT_NO_FATAL_FAILURE(copie.Creer());
    TNumero<TXiStatutProfesseur> s;
    copie.Service<IServiceStatutProfesseur>()->Creer(u"Certifié"_qs, 19200, 12800, 1600, s);
    TNumero<TXiRessource> p;
    copie.Service<IServiceProfesseur>()->Creer(u"DUR"_qs, u"Durand"_qs, u"Ana"_qs, 0, p);
    QStringList lignes = texte.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    // The import has its own names for the teacher's columns, NOM and PRENOM, where the export
    // writes NOM_ENS and PRENOM_ENS.
    lignes[0] = u"NOM;PRENOM;APPORT;NBMOIS;APPORTMOI;MODE;STATUT;T1HEBDO;T1CYCLE"_qs;
    auto import = TImportExport::Creer<TImportBaseStatutaire>(&copie.Base());
    EXPECT_EQ(test::ImporterLignes(*import, lignes), 1);
    // Exports the copy again and compares the texts, so both directions are checked at once: a
    // value lost or rounded on the way in would change the second text.
    EXPECT_EQ(test::ExporterTable(copie.Base(), TypeExportAsciiAutomatique::teaBaseStatutaire, colonnes),
              texte);
}

}  // namespace
}  // namespace orv
