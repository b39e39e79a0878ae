// The standard field kinds: readings, corrections and messages as one table of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "exchange/engine/ChampsImportExport.h"

namespace orv {
namespace {

using Fabrique = std::function<std::unique_ptr<TChampImport>()>;

// These factories give the table of cases a new field each time, owned by the caller, so no value
// or setting passes from one case to the next. The label given here is the one messages quote: a
// mandatory field built by this one reports that "NOM" is empty.
std::unique_ptr<TChampImport> Chaine(bool AObligatoire) {
    return std::make_unique<TChampImportString>(QStringLiteral("NOM"), AObligatoire);
}
// The last two arguments are the bounds, both included according to the refusal message: 11 is
// refused against 1 to 10. EntierLibre leaves them out, and then even -2147483648 is accepted.
std::unique_ptr<TChampImport> Entier1a10() {
    return std::make_unique<TChampImportInteger>(QStringLiteral("N"), false, 1, 10);
}
std::unique_ptr<TChampImport> EntierLibre() {
    return std::make_unique<TChampImportInteger>(QStringLiteral("N"), false);
}
// No bound is set here, yet the table expects -1 to be refused with a minimum of 0: that limit
// comes with the kind.
std::unique_ptr<TChampImport> Reel() {
    return std::make_unique<TChampImportDouble>(QStringLiteral("R"), false);
}
std::unique_ptr<TChampImport> Date() {
    return std::make_unique<TChampImportDate>(QStringLiteral("D"), false);
}
std::unique_ptr<TChampImport> Duree() {
    return std::make_unique<TChampImportDuree>(QStringLiteral("DUREE"), false);
}
std::unique_ptr<TChampImport> DureeAuPas30() {
    auto d = std::make_unique<TChampImportDuree>(QStringLiteral("DUREE"), false);
    // A duration is given as a count of parts of a day: 30 of 1440 minutes is the half hour that
    // the refusal message writes as 0h30.
    d->SetDureePasHoraire(EntierVersDuree(30, 1440));
    return d;
}
std::unique_ptr<TChampImport> Booleen() {
    return std::make_unique<TChampImportBoolean>(QStringLiteral("B"), false);
}
// With blanks allowed "a;;b" keeps its empty middle value; without them it reads back as "a;b".
std::unique_ptr<TChampImport> Liste(bool ABlancs) {
    auto l = std::make_unique<TChampImportListe>(QStringLiteral("L"), false);
    l->SetAvecBlancAutorise(ABlancs);
    return l;
}
std::unique_ptr<TChampImport> Telephone() {
    return std::make_unique<TChampImportTelephone>(QStringLiteral("TEL"), false);
}

// One reading and its outcome. A null Classe means success, and then Valeur is compared; otherwise
// Classe names the exception and Valeur is ignored. An empty Message leaves the text unchecked, as
// for the four-digit date and the refused telephone, where the class alone is tested.
struct Cas {
    const char* Nom;
    Fabrique Champ;
    QString Entree;
    bool Correction;
    QString Valeur;      // StrValeur when no exception is expected
    const char* Classe;  // the exception expected, or nullptr
    QString Message;     // checked when not empty
};

// Messages of more than one line are joined with this pair, so the expected texts must use it too
// and not a lone line feed.
const QString CRLF = QStringLiteral("\r\n");

TEST(ChampsImport, ReadCorrectOrRefuseEachValueAsTheirKindSays) {
    // Several inputs appear twice, with correction off and on, to pin both the refusal and the
    // repair. Some results are easy to misjudge: 11 against 1 to 10 is corrected to the default 0,
    // not to the nearest bound. Three blanks in a mandatory field are corrected to an empty value
    // without a refusal, while an input empty from the start is refused even with correction on.
    // 1h10 at a half-hour step becomes 1h00, which does not tell rounding down from rounding to
    // the nearest.
    const std::vector<Cas> cas = {
        {"trim refused",
         [] { return Chaine(false); },
         QStringLiteral(" Dupont "),
         false,
         {},
         "EExceptionImportExportTrim",
         QStringLiteral("Les espaces présents au début ou à la fin de la valeur seront supprimés.")},
        {"trim corrected",
         [] { return Chaine(false); },
         QStringLiteral(" Dupont "),
         true,
         QStringLiteral("Dupont"),
         nullptr,
         {}},
        {"blanks become empty even when mandatory",
         [] { return Chaine(true); },
         QStringLiteral("   "),
         true,
         QString(),
         nullptr,
         {}},
        {"empty mandatory",
         [] { return Chaine(true); },
         QString(),
         true,
         {},
         "EExceptionImportExportChaineObligatoireVide",
         QStringLiteral("Le champ obligatoire \"NOM\" est vide")},
        {"integer above its bounds",
         Entier1a10,
         QStringLiteral("11"),
         false,
         {},
         "EExceptionImportExportHorsBornes",
         QStringLiteral("La valeur est hors bornes.") + CRLF +
             QStringLiteral("Elle doit être supérieure ou égale à 1 et inférieure ou égale à 10.")},
        {"integer corrected to its default",
         Entier1a10,
         QStringLiteral("11"),
         true,
         QStringLiteral("0"),
         nullptr,
         {}},
        {"integer without bounds",
         EntierLibre,
         QStringLiteral("-2147483648"),
         false,
         QStringLiteral("-2147483648"),
         nullptr,
         {}},
        {"not an integer",
         EntierLibre,
         QStringLiteral("12a"),
         false,
         {},
         "EExceptionImportExportFormatEntier",
         QStringLiteral("La valeur \"12a\" n'est pas un nombre entier valide.")},
        {"real with a point", Reel, QStringLiteral("12.5"), false, QStringLiteral("12,50"), nullptr, {}},
        {"real with a comma", Reel, QStringLiteral("12,5"), false, QStringLiteral("12,50"), nullptr, {}},
        {"negative real",
         Reel,
         QStringLiteral("-1"),
         false,
         {},
         "EExceptionImportExportHorsBornes",
         QStringLiteral("La valeur est hors bornes.") + CRLF +
             QStringLiteral("Elle doit être supérieure ou égale à 0.")},
        {"six digits date", Date, QStringLiteral("120325"), false, QStringLiteral("12/03/2025"), nullptr, {}},
        {"eight digits date",
         Date,
         QStringLiteral("12031999"),
         false,
         QStringLiteral("12/03/1999"),
         nullptr,
         {}},
        {"four digits date", Date, QStringLiteral("1203"), false, {}, "EExceptionImportExportFormatDate", {}},
        {"duration h", Duree, QStringLiteral("1h15"), false, QStringLiteral("1h15"), nullptr, {}},
        {"duration colon", Duree, QStringLiteral("1:15"), false, QStringLiteral("1h15"), nullptr, {}},
        {"duration comma", Duree, QStringLiteral("1,25"), false, QStringLiteral("1h15"), nullptr, {}},
        {"duration point", Duree, QStringLiteral("1.25"), false, QStringLiteral("1h15"), nullptr, {}},
        {"duration whole hours", Duree, QStringLiteral("2"), false, QStringLiteral("2h00"), nullptr, {}},
        {"negative duration", Duree, QStringLiteral("-0h30"), false, QStringLiteral("- 0h30"), nullptr, {}},
        {"minutes above 59",
         Duree,
         QStringLiteral("1h75"),
         false,
         {},
         "EExceptionImportExportDureeIncorrecte",
         QStringLiteral("La valeur 1h75 ne peut être convertie en durée.") + CRLF +
             QStringLiteral("Exemples corrects : 1h15 pour 75 minutes ou 1,25 pour 75 minutes.")},
        {"step corrected", DureeAuPas30, QStringLiteral("1h10"), true, QStringLiteral("1h00"), nullptr, {}},
        {"step refused",
         DureeAuPas30,
         QStringLiteral("1h10"),
         false,
         {},
         "EExceptionImportExportDureeMultiplePasHoraire",
         QStringLiteral("La durée doit être un multiple du pas horaire 0h30")},
        {"oui", Booleen, QStringLiteral("oui"), false, QStringLiteral("O"), nullptr, {}},
        {"Vrai", Booleen, QStringLiteral("Vrai"), false, QStringLiteral("O"), nullptr, {}},
        {"zero", Booleen, QStringLiteral("0"), false, QStringLiteral("N"), nullptr, {}},
        {"empty Boolean",
         Booleen,
         QString(),
         false,
         {},
         "EExceptionImportExportEnumere",
         QStringLiteral("La valeur doit appartenir à la liste de valeurs suivantes : ") + CRLF +
             QStringLiteral(" 1, 0, OUI, NON, O, N, VRAI, FAUX, V, F.")},
        {"list with blanks",
         [] { return Liste(true); },
         QStringLiteral("a;;b"),
         false,
         QStringLiteral("a;;b"),
         nullptr,
         {}},
        {"list without blanks",
         [] { return Liste(false); },
         QStringLiteral("a;;b"),
         false,
         QStringLiteral("a;b"),
         nullptr,
         {}},
        {"telephone cleaned",
         Telephone,
         QStringLiteral("+33 1.23"),
         true,
         QStringLiteral("+33123"),
         nullptr,
         {}},
        {"telephone refused",
         Telephone,
         QStringLiteral("01-23"),
         false,
         {},
         "EExceptionImportExportCaractereIncorrect",
         {}},
    };
    for (const Cas& c : cas) {
        // Adds the case's name to each failure message inside the loop, as the assertions are
        // shared by the whole table.
        SCOPED_TRACE(c.Nom);
        TOptionsFormatImportExport options;
        // The separator must be set before the reading, since the list cases are split on it.
        options.FSeparateurListe = u';';
        auto champ = c.Champ();
        champ->InitialiserValeur();
        try {
            champ->SetFrom(c.Entree, options, c.Correction);
            // Reached only when SetFrom returned normally, so a case that expects an exception
            // fails here.
            EXPECT_EQ(c.Classe, nullptr) << "no exception";
            EXPECT_EQ(champ->StrValeur(), c.Valeur);
        } catch (const EExceptionImportExport& e) {
            // A fatal assertion, because the comparison below needs a class name. It leaves the
            // whole test, so an unexpected refusal also keeps the later cases from running.
            ASSERT_NE(c.Classe, nullptr) << e.Message().toStdString();
            // The handler catches the base class, so the name is compared as text to tell exactly
            // which exception was raised.
            EXPECT_STREQ(e.ClassName(), c.Classe);
            if (!c.Message.isEmpty()) EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

// Every reading must give the correctly rounded double, the short forms as the long ones.
// The dry run's check of a phone tells the problem a raising SetFrom tells, and leaves the
// field as it leaves it.
TEST(ChampsImport, ThePhonesDryRunCheckMatchesTheRaisingConversion) {
    for (const QString& v :
         {u"0102030405"_qs, u"01 02 03 04 05"_qs, u"+33 1.23"_qs, QString(), u"01-23"_qs}) {
        SCOPED_TRACE(v.toStdString());
        // Two separate fields take the same input, one for each way of checking, so that the state
        // each way leaves can be compared at the end.
        TChampImportTelephone sans(u"TEL"_qs, false), avec(u"TEL"_qs, false);
        TOptionsFormatImportExport format;
        const std::unique_ptr<EExceptionImportStatut> probleme = sans.SetFromSansCorrection(v, format);
        // Holds a copy of the exception beyond its handler, so that it can be set beside the
        // returned problem. An exception of another class is not caught here and fails the test.
        std::optional<EExceptionImportExportCaractereIncorrect> leve;
        try {
            avec.SetFrom(v, format, false);
        } catch (const EExceptionImportExportCaractereIncorrect& e) {
            leve = e;
        }
        // Both ways must agree on whether there is a problem. This is fatal because the block
        // below reads leve as soon as probleme is set.
        ASSERT_EQ(bool(probleme), leve.has_value());
        if (probleme) {
            EXPECT_NE(dynamic_cast<const EExceptionImportExportCaractereIncorrect*>(probleme.get()), nullptr);
            EXPECT_EQ(probleme->Message(), leve->Message());
            EXPECT_EQ(probleme->Solution(), leve->Solution());
            EXPECT_EQ(probleme->Valeur(), v);
        }
        // Compared outside the block, so the values must match after a refusal as well as after an
        // accepted number.
        EXPECT_EQ(sans.Val(), avec.Val());
    }
}

TEST(ChampsImport, RealsReadToTheNearestDouble) {
    struct Lecture {
        QString Entree;
        double Valeur;
    };
    // The values are compared exactly, with no tolerance. 9007199254740993 is 2^53 + 1, which a
    // double cannot hold; it lies halfway between two doubles and goes to the even one, ...992.
    // The blanks around " 007,50 " are accepted with correction off, whereas a string field
    // refuses them.
    const std::vector<Lecture> lectures = {
        {QStringLiteral("0,1"), 0.1},
        {QStringLiteral("0.3"), 0.3},
        {QStringLiteral(" 007,50 "), 7.5},
        {QStringLiteral("2,675"), 2.675},
        {QStringLiteral("0,000000000000001"), 1e-15},
        {QStringLiteral("123456789012345"), 123456789012345.0},
        {QStringLiteral("1234567890,12345"), 1234567890.12345},
        {QStringLiteral("0,1234567890123456789"), 0.1234567890123456789},
        {QStringLiteral("9007199254740993"), 9007199254740992.0},
        {QStringLiteral("1,5e3"), 1500.0},
        {QStringLiteral("-0"), -0.0},
        {QStringLiteral("12,"), 12.0},
        {QStringLiteral(",5"), 0.5},
    };
    TOptionsFormatImportExport options;
    for (const Lecture& l : lectures) {
        SCOPED_TRACE(l.Entree.toStdString());
        TChampImportDouble r(QStringLiteral("R"), false);
        r.SetFrom(l.Entree, options, false);
        EXPECT_EQ(r.Val(), l.Valeur);
        // -0.0 and 0.0 compare equal, so the sign of "-0" would be lost unnoticed without this
        // second check.
        EXPECT_EQ(std::signbit(r.Val()), std::signbit(l.Valeur));
    }
    // In order: two separators, a sign without digits, a point mixed with a comma, and a blank
    // between digits. Blanks are therefore accepted around a number but not inside it.
    for (const char16_t* refuse : {u"1,2,3", u"-", u"1.2,3", u"1 2"}) {
        SCOPED_TRACE(QString::fromUtf16(refuse).toStdString());
        TChampImportDouble r(QStringLiteral("R"), false);
        EXPECT_THROW(r.SetFrom(QString::fromUtf16(refuse), options, false),
                     EExceptionImportExportFormatDouble);
    }
}

TEST(ChampsImport, ListsCountTheirValuesWithAndWithoutBlanks) {
    TOptionsFormatImportExport options;
    options.FSeparateurListe = u';';
    TChampImportListe liste(QStringLiteral("L"), false);
    liste.SetFrom(QStringLiteral("a;;b"), options, false);
    // No call has set the blanks option yet, so the count of 3 also pins that blanks are kept by
    // default.
    EXPECT_EQ(liste.NbValeurs(), 3);
    // The option is set before the next reading, which replaces the earlier values: the count
    // becomes 2, not 3 + 2.
    liste.SetAvecBlancAutorise(false);
    liste.SetFrom(QStringLiteral("a;;b"), options, false);
    EXPECT_EQ(liste.NbValeurs(), 2);
}

// A room reference names its group between angle brackets; lists split each value alike.
TEST(ChampsImport, RoomsSplitTheirGroupFromTheRoom) {
    // One reference with the two parts expected from it; an empty Groupe means that the input
    // names no group.
    struct CasSalle {
        const char* Nom;
        QString Entree;
        QString Groupe, Salle;
    };
    // Longer than the 255 characters that a room keeps. The "<G>" before it is not counted: the
    // room still gets 255 characters of its own.
    const QString longue(300, u'x');
    // A group is recognised only when the bracket comes first and is closed; otherwise the whole
    // text is the room, brackets included. Blanks inside the brackets and after them are dropped.
    const std::vector<CasSalle> cas = {
        {"group and room", QStringLiteral("<Bât A> 101"), QStringLiteral("Bât A"), QStringLiteral("101")},
        {"blanks inside the brackets", QStringLiteral("< G1 >S2"), QStringLiteral("G1"),
         QStringLiteral("S2")},
        {"group alone", QStringLiteral("<G1>"), QStringLiteral("G1"), QString()},
        {"room alone", QStringLiteral("101"), QString(), QStringLiteral("101")},
        {"bracket not first", QStringLiteral("A<b>c"), QString(), QStringLiteral("A<b>c")},
        {"no closing bracket", QStringLiteral("<G1 101"), QString(), QStringLiteral("<G1 101")},
        {"room cut to 255", QStringLiteral("<G>") + longue, QStringLiteral("G"), longue.left(255)},
    };
    TOptionsFormatImportExport options;
    options.FSeparateurListe = u';';
    for (const CasSalle& c : cas) {
        SCOPED_TRACE(c.Nom);
        TChampImportSalle salle(QStringLiteral("SALLE"), false);
        salle.InitialiserValeur();
        salle.SetFrom(c.Entree, options, false);
        EXPECT_EQ(salle.Groupe(), c.Groupe);
        EXPECT_EQ(salle.Salle(), c.Salle);
    }
    // With correction the string rules trim first; the parts follow the trimmed value.
    TChampImportSalle salle(QStringLiteral("SALLE"), false);
    // Trimming gives "<G2>  B3", whose bracket now comes first; the split then drops the blanks
    // before B3.
    salle.SetFrom(QStringLiteral("  <G2>  B3 "), options, true);
    EXPECT_EQ(salle.Groupe(), QStringLiteral("G2"));
    EXPECT_EQ(salle.Salle(), QStringLiteral("B3"));

    TChampImportSalles salles(QStringLiteral("SALLES"), false);
    salles.SetFrom(QStringLiteral("<G1> 101;102;<G2>B3"), options, false);
    ASSERT_EQ(salles.NbValeurs(), 3);
    // The second value has no group but keeps its place with an empty one, so an index means the
    // same value in GetGroupe and in GetSalle.
    EXPECT_EQ(QStringList({salles.GetGroupe(0), salles.GetGroupe(1), salles.GetGroupe(2)}),
              QStringList({QStringLiteral("G1"), QString(), QStringLiteral("G2")}));
    EXPECT_EQ(QStringList({salles.GetSalle(0), salles.GetSalle(1), salles.GetSalle(2)}),
              QStringList({QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("B3")}));
    // Indexes start at 0, so 3 is one past the last value; it answers an empty string instead of
    // failing.
    EXPECT_EQ(salles.GetSalle(3), QString());
    // A new value leaves nothing of the last one.
    salles.SetFrom(QStringLiteral("C4"), options, false);
    // Index 0 held the group G1 and index 1 the room 102 before this reading, so both checks would
    // show a leftover.
    EXPECT_EQ(salles.GetGroupe(0), QString());
    EXPECT_EQ(salles.GetSalle(1), QString());
}

// Each date of a list is read, bounded and corrected on its own; every problem of the list
// is told in one exception.
TEST(ChampsImport, DateListsCheckEachDateAndTellEveryProblemAtOnce) {
    // One list with its outcome. Unlike in Cas, the expected exception is marked by a Message that
    // is not empty, as its class is the same throughout.
    struct CasDates {
        const char* Nom;
        QString Entree;
        bool Correction;
        QString Valeur;   // StrValeur when no exception is expected
        QString Message;  // the exception's, when one is expected
    };
    const QString bornes = QStringLiteral("La valeur est hors bornes.") + CRLF +
                           QStringLiteral(
                               "Elle doit être supérieure ou égale à 01/01/2025 et inférieure "
                               "ou égale à 31/12/2025.");
    // Accepted dates keep the text they were typed in: "120325" is not rewritten as 12/03/2025.
    // With correction, 12/03/2024 rises to the lower bound and 01/02/2026 falls to the upper one.
    // 32/13/2025 has no bound to go to and is emptied, but its separator stays, so the next date
    // keeps its position.
    const std::vector<CasDates> cas = {
        {"dates and a blank kept",
         QStringLiteral("12/03/2025; ;120325"),
         false,
         QStringLiteral("12/03/2025; ;120325"),
         {}},
        {"below and above corrected to the bound passed",
         QStringLiteral("12/03/2024;01/02/2026"),
         true,
         QStringLiteral("01/01/2025;31/12/2025"),
         {}},
        {"not a date emptied",
         QStringLiteral("32/13/2025;12/03/2025"),
         true,
         QStringLiteral(";12/03/2025"),
         {}},
        {"every problem told",
         QStringLiteral("32/13/2025;12/03/2024"),
         false,
         {},
         QStringLiteral("Le format de date \"32/13/2025\" est incorrect") + CRLF + bornes},
    };
    TOptionsFormatImportExport options;
    options.FSeparateurListe = u';';
    for (const CasDates& c : cas) {
        SCOPED_TRACE(c.Nom);
        TChampImportListeDate dates(QStringLiteral("DATES"), false);
        // The bounds are set before the reading because SetFrom is what applies them; both belong
        // to the year 2025 used in the expected messages.
        dates.SetValMin(EncodeDate(2025, 1, 1));
        dates.SetValMax(EncodeDate(2025, 12, 31));
        dates.InitialiserValeur();
        try {
            dates.SetFrom(c.Entree, options, c.Correction);
            EXPECT_TRUE(c.Message.isEmpty()) << "no exception";
            EXPECT_EQ(dates.StrValeur(), c.Valeur);
        } catch (const EExceptionImportStatut& e) {
            // A case that should succeed but is refused fails here too, since its Message is
            // empty.
            EXPECT_EQ(e.Message(), c.Message);
            // The joined report has the general class itself, not one of the specialised classes
            // that a single field raises in the table above.
            EXPECT_STREQ(e.ClassName(), "EExceptionImportStatut");
            EXPECT_EQ(e.Solution(), SEI_Modification);
            // The exception carries the whole list as it was entered, not just the date at fault.
            EXPECT_EQ(e.Valeur(), c.Entree);
        }
    }
    TChampImportListeDate dates(QStringLiteral("DATES"), false);
    dates.SetFrom(QStringLiteral("120325; "), options, false);
    // The six digits are day, month and two-digit year: 12, 03, 25. Although the text stays as
    // typed, GetValeurDate gives the date it stands for.
    EXPECT_EQ(dates.GetValeurDate(0), EncodeDate(2025, 3, 12));
    // The blank entry counts as a position and answers a date of zero.
    EXPECT_EQ(dates.GetValeurDate(1), 0.0);
}

TEST(ChampsImport, EnumerationsAcceptTheirValuesInAnyCaseAndNameTheirObject) {
    TOptionsFormatImportExport options;
    // Only the addresses of these variables matter: they are three distinct objects to attach to
    // the values, and their contents are not read.
    int cours = 0, td = 0, tp = 0;
    TChampImportEnumere genre(QStringLiteral("GENRE"), false);
    // The two lists go by position: the second value, "TD", names the second object, &td.
    genre.SetListeValeurs({QStringLiteral("Cours"), QStringLiteral("TD"), QStringLiteral("TP")},
                          {&cours, &td, &tp});

    genre.SetFrom(QStringLiteral("td"), options, false);
    EXPECT_TRUE(genre.ValeurEstRenseignee());
    EXPECT_EQ(genre.GetValeurObjet(), &td);

    try {
        genre.SetFrom(QStringLiteral("CM"), options, false);
        // Reached only if SetFrom raised nothing, which would otherwise let the test pass without
        // looking at the exception.
        ADD_FAILURE() << "CM accepted";
    } catch (const EExceptionImportExportEnumere& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("La valeur doit appartenir à la liste de valeurs suivantes : ") + CRLF +
                      QStringLiteral(" Cours, TD, TP."));
        EXPECT_EQ(e.Solution(), SEI_ValeurDefaut);
    }
    // Corrected, the value is the default: empty, so nothing is held.
    genre.SetFrom(QStringLiteral("CM"), options, true);
    // The field held TD earlier, so these two checks also show that the correction clears the old
    // value and its object.
    EXPECT_FALSE(genre.ValeurEstRenseignee());
    EXPECT_EQ(genre.GetValeurObjet(), nullptr);

    // A line break after the eleventh value, then after every tenth, but never after the last.
    QStringList douze, vingtEtUn;
    // The first list takes 1 to 12 and the second just the nine values from 13 to 21; the two are
    // joined below to make twenty-one.
    for (int i = 1; i <= 21; ++i) (i <= 12 ? douze : vingtEtUn) << QString::number(i);
    EXPECT_EQ(ListeValeursEnumere(douze),
              QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, ") + CRLF + QStringLiteral("12."));
    QStringList vingtEtUnValeurs = douze + vingtEtUn;
    // The second break would fall after the 21st value, eleven plus ten, but that value is the
    // last, so the text ends with the full stop alone.
    EXPECT_EQ(ListeValeursEnumere(vingtEtUnValeurs),
              QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, ") + CRLF +
                  QStringLiteral("12, 13, 14, 15, 16, 17, 18, 19, 20, 21."));
}

TEST(ChampsExport, WriteTheirValuesInTheFrenchForms) {
    TOptionsFormatImportExport options;
    options.FSeparateurListe = u';';
    // Starts with a text that no export gives, so that a cell emptied on purpose differs from one
    // left untouched. The same variable and the same options serve the whole test, and settings
    // changed on the way stay in force.
    QString v = QStringLiteral("inchangé");

    TChampExportBoolean b(QStringLiteral("B"), QStringLiteral("B"), false);
    b.InitialiserValeur();
    b.GetAs(v, options);
    EXPECT_EQ(v, QString());  // unset: an empty cell
    b.SetVal(true);
    b.GetAs(v, options);
    EXPECT_EQ(v, QStringLiteral("O"));

    TChampExportDouble r(QStringLiteral("R"), QStringLiteral("R"), false);
    // Reals are written with a comma and two decimals, so 12.5 gains a final zero.
    r.FVal = 12.5;
    r.GetAs(v, options);
    EXPECT_EQ(v, QStringLiteral("12,50"));

    TChampExportDuree d(QStringLiteral("D"), QStringLiteral("D"), false);
    d.FVal = EntierVersDuree(75, 1440);
    d.GetAs(v, options);
    EXPECT_EQ(v, QStringLiteral("1h15"));
    // The same 75 minutes are now written as hours in decimal form: 75 / 60 = 1.25, with a comma.
    options.FDureeEnDecimal = true;
    d.GetAs(v, options);
    EXPECT_EQ(v, QStringLiteral("1,25"));

    TChampExportDate date(QStringLiteral("DT"), QStringLiteral("DT"), false);
    // Nothing has been assigned to the date yet, and an unset date gives an empty cell, not a date
    // of zero written out.
    date.GetAs(v, options);
    EXPECT_EQ(v, QString());
    date.FVal = EncodeDate(2025, 3, 12);
    date.GetAs(v, options);
    EXPECT_EQ(v, QStringLiteral("12/03/2025"));

    TChampExportListe l(QStringLiteral("L"), QStringLiteral("L"), false);
    l.FVal = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    options.FOptionListe = tfelEnListe;
    l.GetAs(v, options);
    // The separator is followed by a blank on export, though options holds the semicolon alone.
    EXPECT_EQ(v, QStringLiteral("a; b; c"));
    options.FOptionListe = tfelUneParLigne;
    // With one value per line, GetAs writes the value at the current index and moves on. From
    // index 1 the calls give b, then c, then an empty cell once the list is used up, so the call
    // order matters.
    l.SetCurrentIndex(1);
    l.GetAs(v, options);
    EXPECT_EQ(v, QStringLiteral("b"));
    l.GetAs(v, options);
    EXPECT_EQ(v, QStringLiteral("c"));
    l.GetAs(v, options);
    EXPECT_EQ(v, QString());

    // Another format kind leaves the value alone.
    options.FTypeFormat = ieFormatXML;
    // Set again because the last list export left it empty. The field r still holds 12.5, so an
    // unchanged text cannot come from a missing value.
    v = QStringLiteral("inchangé");
    r.GetAs(v, options);
    EXPECT_EQ(v, QStringLiteral("inchangé"));
}

}  // namespace
}  // namespace orv
