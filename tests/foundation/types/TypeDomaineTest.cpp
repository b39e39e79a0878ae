/*
 * Checks the set of school weeks, held as bits 1 to 52 of a 64-bit image, from its basic operators
 * up to its texts and dates. Small helpers build sets from weeks or ranges and dates from calendar
 * days, and most expectations are written with them. A recurring theme is stray bits outside the
 * 52 weeks: some operations read the raw image and others mask it, and the tests fix which does
 * which. Later tests turn weeks into dates and back from the first date of the school year, which
 * is passed to each call. Week 1 starts on that date.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <initializer_list>

#include "foundation/types/TypeDomaine.h"

using namespace orv;

namespace {

// It must stay constexpr, along with Suite, because the static_asserts below call them at compile
// time.
constexpr TypeDomaine Semaines(std::initializer_list<int> semaines) {
    TypeDomaine d;
    for (int s : semaines) d.AjouterSemaine(unsigned(s));
    return d;
}

constexpr TypeDomaine Suite(int debut, int fin) {
    TypeDomaine d;
    d.AjouterIntervalle(debut, fin);
    return d;
}

// Day 0 is 30 December 1899, so 1 January 1900 gives 2. The value is a whole number of days, so
// the tests can add days and fractions of a day to it.
TDateTime Date(int annee, int mois, int jour) {
    return TDateTime(QDate(1899, 12, 30).daysTo(QDate(annee, mois, jour)));
}

// Compile-time checks: the set operations are constexpr and stay within weeks 1..52.
static_assert((Semaines({1, 2}) + Semaines({2, 3})) == Suite(1, 3));
// Bit 0 is no week, yet EstVide tests the raw image and so doesn't report this set as empty.
static_assert(TypeDomaine::DepuisImage(1).EstVide() == false);
// Bits 1 to 52 set and bit 0 clear: 2^53 - 2.
static_assert(cDomainePlein.Image() == 0x001FFFFFFFFFFFFE);

}  // namespace

TEST(TypeDomaine, WritesRunsInBracketedForm) {
    const struct {
        const char* nom;
        TypeDomaine domaine;
        const char16_t* texte;
    } cas[] = {
        {"empty", cDomaineVide, u"[]"},
        {"run and single", Semaines({1, 2, 3, 5}), u"[1..3,5]"},
        {"two weeks", Semaines({7, 8}), u"[7..8]"},
        {"weeks 2 and 3", Semaines({2, 3}), u"[2..3]"},
        {"full", cDomainePlein, u"[1..52]"},
        {"last week", Semaines({52}), u"[52]"},
        {"stray bits ignored", TypeDomaine::DepuisImage(int64_t(1) | (int64_t(1) << 53) | (int64_t(1) << 4)),
         u"[4]"},
    };
    for (const auto& c : cas) EXPECT_EQ(c.domaine.ToString(), QString::fromUtf16(c.texte)) << c.nom;
}

TEST(TypeDomaine, ReadsBracketedFormAndKeepsWeeksBeforeTheFirstBadItem) {
    // Items take effect as they are read, so "[2,x,3]" fails but keeps week 2. A reversed range
    // such as "[3..1]" is valid and adds nothing, while "[1..53]" is refused whole rather than cut
    // at 52. Spaces and a plus sign may precede a number, but "[5 ]" with a space after it fails.
    const struct {
        const char16_t* texte;
        bool ok;
        TypeDomaine attendu;
    } cas[] = {
        {u"[]", true, cDomaineVide},
        {u"[1..3,5]", true, Semaines({1, 2, 3, 5})},
        {u"[1..52]", true, cDomainePlein},
        {u"[3..1]", true, cDomaineVide},
        {u"[ 4, +5]", true, Semaines({4, 5})},
        {u"1..3", false, cDomaineVide},
        {u"[0]", false, cDomaineVide},
        {u"[53]", false, cDomaineVide},
        {u"[1..53]", false, cDomaineVide},
        {u"[1,,2]", false, Semaines({1})},
        {u"[1,]", false, Semaines({1})},
        {u"[2,x,3]", false, Semaines({2})},
        {u"[1..3..4]", false, cDomaineVide},
        {u"[5 ]", false, cDomaineVide},
        {u"[99999999999]", false, cDomaineVide},
        {u"[", false, cDomaineVide},
        {u"[1]]", false, cDomaineVide},
    };
    for (const auto& c : cas) {
        // Were the old content kept, week 40 would show up in the results, even in those of failed
        // reads.
        TypeDomaine d = Semaines({40});  // must be emptied first
        const QString texte = QString::fromUtf16(c.texte);
        EXPECT_EQ(d.FromString(texte), c.ok) << texte.toStdString();
        EXPECT_EQ(d.ToString(), c.attendu.ToString()) << texte.toStdString();
    }
}

TEST(TypeDomaine, TextFormRoundTripsEveryShape) {
    for (uint64_t graine : {0x0ull, 0x2ull, 0x001FFFFFFFFFFFFEull, 0x0015555555555554ull,
                            0x00100000F0F0F0F6ull, 0x0000123456789ABCull}) {
        // The mask is needed because the text drops bits outside the weeks, and the image
        // comparison below would then fail. The seeds include the empty set, the full one and
        // 0x0015555555555554, which is the even weeks and so has no run at all.
        const TypeDomaine d = TypeDomaine::DepuisImage(int64_t(graine & TypeDomaine::cMasque));
        TypeDomaine lu;
        ASSERT_TRUE(lu.FromString(d.ToString())) << d.ToString().toStdString();
        EXPECT_EQ(lu.Image(), d.Image());
    }
}

TEST(TypeDomaine, RawTestsSeeStrayBitsWhileComparisonsAndOperatorsMaskThem) {
    // These are the two bits just outside the range 1 to 52. EstVide and Contient see them, but
    // ==, the count and the operators don't, so EstVide and a comparison with cDomaineVide can
    // disagree on the same set.
    for (int bit : {0, 53}) {
        const TypeDomaine d = TypeDomaine::DepuisImage(int64_t(1) << bit);
        EXPECT_FALSE(d.EstVide()) << bit;
        EXPECT_TRUE(d == cDomaineVide) << bit;
        EXPECT_TRUE(d.Contient(unsigned(bit))) << bit;
        EXPECT_EQ(d.NombreSemaines(), 0);
        EXPECT_EQ((d + Semaines({3})).Image(), Semaines({3}).Image());
        EXPECT_TRUE(TMethodesTypeDomaine::EstValeurNulle(d));
    }
    const TypeDomaine avecParasite = TypeDomaine::DepuisImage(Semaines({5, 6}).Image() | (int64_t(1) << 60));
    // FEmpty is the top byte of the image, and bit 60 is bit 4 of that byte.
    EXPECT_EQ(avecParasite.FEmpty(), 0x10);
    EXPECT_EQ((avecParasite * cDomainePlein).Image(), Semaines({5, 6}).Image());
    EXPECT_EQ((avecParasite - Semaines({6})).Image(), Semaines({5}).Image());
    TypeDomaine a = avecParasite;
    // Even adding nothing rewrites the image through the mask, so the stray bit 60 disappears.
    a.AjouterDomaine(cDomaineVide);
    EXPECT_EQ(a.Image(), Semaines({5, 6}).Image());
}

TEST(TypeDomaine, SetOperatorsFollowSetAlgebra) {
    const TypeDomaine a = Semaines({1, 2, 3}), b = Semaines({3, 4});
    EXPECT_EQ(a + b, Suite(1, 4));
    EXPECT_EQ(a - b, Semaines({1, 2}));
    EXPECT_EQ(a * b, Semaines({3}));
    EXPECT_TRUE(Semaines({2, 3}) <= a);
    EXPECT_FALSE(b <= a);
    EXPECT_TRUE(a >= Semaines({1}));
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a.EstDisjoint(Semaines({4, 52})));
    EXPECT_FALSE(a.EstDisjoint(b));
    TypeDomaine c = a;
    // Week 4 isn't in c, and removing it has no effect. What is left is {1, 2}, then {2}.
    c.EnleverDomaine(b);
    c.EnleverSemaine(1);
    EXPECT_EQ(c, Semaines({2}));
    // An interval whose end comes before its start adds nothing; the bounds aren't swapped.
    c.AjouterIntervalle(10, 9);
    EXPECT_EQ(c, Semaines({2}));
    EXPECT_EQ(DomaineNombreSemaines(cDomainePlein), 52);
}

TEST(TypeDomaine, FirstAndLastWeekScanTheirDocumentedRanges) {
    EXPECT_EQ(cDomaineVide.PremiereSemaine(), 0u);
    EXPECT_EQ(cDomaineVide.DerniereSemaine(), 0u);
    EXPECT_EQ(DomainePremiereSemaine(Semaines({3, 40})), 3u);
    EXPECT_EQ(DomaineDerniereSemaine(Semaines({3, 40})), 40u);
    // The two scans have different limits, so a set can have a first week of 53 and no last week.
    // Code that loops from first to last must allow for that when the image is raw.
    const TypeDomaine bit53 = TypeDomaine::DepuisImage(int64_t(1) << 53);
    EXPECT_EQ(bit53.PremiereSemaine(), 53u);  // raw scan up to 55
    EXPECT_EQ(bit53.DerniereSemaine(), 0u);   // never above 52
    // The + operator masks its result, so bit 53 is gone before the scan starts.
    EXPECT_EQ((bit53 + cDomaineVide).DerniereSemaine(), 0u);
    EXPECT_EQ(TypeDomaine::DepuisImage(bit53.Image() | Semaines({7}).Image()).ToDynArray(),
              (std::vector<int>{7, 53}));
}

TEST(TypeDomaine, ImageAndByteFormsAreThePlainEightBytes) {
    const int64_t image = int64_t(0x8011223344556677ull);
    const TypeDomaine d = TMethodesDomaine::Int64EnDomaine(image);
    EXPECT_EQ(TMethodesDomaine::DomaineEnInt64(d), image);
    // The weekly form keeps the seven low bytes, bits 0 to 55, which is enough for the 52 weeks.
    // The top byte 0x80 is lost, so after converting back FEmpty is 0.
    const TypeDomaineHebdomadaire h = d;
    EXPECT_EQ(h.Octets, (std::array<uint8_t, 7>{0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}));
    const TypeDomaine retour = h;
    EXPECT_EQ(retour.Image(), 0x0011223344556677);
    EXPECT_EQ(retour.FEmpty(), 0);
    EXPECT_EQ(Semaines({1, 52}).Image(), int64_t(0x0010000000000002));
}

TEST(TypeDomaine, ComparisonsFollowTheirOwnOrders) {
    // The order is that of the images: week 52 alone is 2^52, and weeks 1 to 51 together make 2^52
    // - 2.
    EXPECT_GT(TypeDomaine::Comparer(Semaines({52}), Suite(1, 51)), 0);
    const TypeDomaine s1 = Semaines({1}), s2 = Semaines({2});
    // The last argument picks the direction: with 0 the set holding the earlier week sorts last,
    // with 1 it sorts first.
    EXPECT_EQ(TMethodesTypeDomaine::Comparer(s1, s2, 0), 1);
    EXPECT_EQ(TMethodesTypeDomaine::Comparer(s1, s2, 1), -1);
    EXPECT_EQ(TMethodesTypeDomaine::Comparer(s1, s1, 0), 0);
    EXPECT_EQ(ComparerDomaines(s1, s2), -1);
    EXPECT_EQ(ComparerDomainesCompat(s1, s2), -1);
    // The two comparators disagree when a lower week decides against a higher one.
    EXPECT_EQ(ComparerDomaines(Semaines({2}), Semaines({1, 3})), -1);
    // The images are 4 and 10, so the comparer above puts {2} first. This one goes by the lowest
    // week on which the sets differ, week 1, and puts the set that has it first.
    EXPECT_EQ(ComparerDomainesCompat(Semaines({2}), Semaines({1, 3})), 1);
    EXPECT_EQ(ComparerDomaines(TypeDomaine::DepuisImage(1), cDomaineVide), 0);
    EXPECT_EQ(ComparerDomainesCompat(TypeDomaine::DepuisImage(1), cDomaineVide), 0);
    // PlusTardQue looks at the raw signed image.
    EXPECT_TRUE(TMethodesDomaine::PlusTardQue(Semaines({52}), Suite(1, 51)));
    // With every bit set the image is -1 as a signed number, which is below the image 2 of week 1.
    EXPECT_FALSE(TMethodesDomaine::PlusTardQue(TypeDomaine::DepuisImage(-1), Semaines({1})));
    TypeDomaine v = Semaines({4});
    TMethodesTypeDomaine::Vider(v);
    EXPECT_TRUE(v.EstVide());
}

TEST(TMethodesDomaine, ContinuityAndRuns) {
    // The empty set doesn't count as continuous, so a caller can't take false to mean that there
    // is a gap.
    EXPECT_FALSE(TMethodesDomaine::EstContinu(cDomaineVide));
    EXPECT_TRUE(TMethodesDomaine::EstContinu(Suite(4, 9)));
    EXPECT_FALSE(TMethodesDomaine::EstContinu(Semaines({4, 6})));
    TypeDomaine d = Semaines({3, 7, 9});
    // The gaps between the first and last week are filled: 3, 7 and 9 become 3 to 9.
    TMethodesDomaine::RendreContinu(d);
    EXPECT_EQ(d, Suite(3, 9));
    d = cDomaineVide;
    TMethodesDomaine::RendreContinu(d);
    EXPECT_TRUE(d.EstVide());
}

TEST(TMethodesDomaine, FindsTheFortnightlyPatternAtTheStart) {
    // When the pattern is found, debut and fin bound the alternating single weeks, and otherwise
    // the first run. In {1, 3, 5, 6} the week 5 opens a run of two, so the pattern ends at 3. In
    // {1, 2, 4} the first run is already too long, which gives 1 and 2 with false.
    const struct {
        const char* nom;
        TypeDomaine domaine;
        uint32_t debut, fin;
        bool quinzaine;
    } cas[] = {
        {"empty", cDomaineVide, 0, 0, false},
        {"single week", Semaines({7}), 7, 7, false},
        {"pattern", Semaines({2, 4, 6}), 2, 6, true},
        {"pattern stops before a longer run", Semaines({1, 3, 5, 6}), 1, 3, true},
        {"next is a run", Semaines({1, 3, 4}), 1, 1, false},
        {"gap of three", Semaines({1, 4}), 1, 1, false},
        {"first run longer", Semaines({1, 2, 4}), 1, 2, false},
        {"pattern then gap", Semaines({10, 12, 20}), 10, 12, true},
    };
    for (const auto& c : cas) {
        // The outputs start with values that no case expects, so a path that left one of them
        // unwritten would fail, the empty set included.
        uint32_t debut = 99, fin = 99;
        bool q = !c.quinzaine;
        TMethodesDomaine::EstEnQuinzaine(c.domaine, debut, fin, q);
        EXPECT_EQ(debut, c.debut) << c.nom;
        EXPECT_EQ(fin, c.fin) << c.nom;
        EXPECT_EQ(q, c.quinzaine) << c.nom;
    }
    // Only the alternating stretches are filled: 1, 3, 5 becomes 1 to 5 and 20, 22 becomes 20 to
    // 22. The step from 5 to 8 is too long and the run 8 to 9 is kept as it is.
    TypeDomaine d = Semaines({1, 3, 5, 8, 9, 20, 22});
    TMethodesDomaine::RemplirLesSemainesEnQuinzaine(d);
    EXPECT_EQ(d.ToString(), "[1..5,8..9,20..22]");
}

TEST(TMethodesDomaine, ExtendsEveryRunWithinTheYear) {
    TypeDomaine etendu;
    // The first number widens a run towards earlier weeks and the second towards later ones: 5 to
    // 6 becomes 3 to 7, and 20 becomes 18 to 21.
    EXPECT_TRUE(TMethodesDomaine::Etendre(2, 1, Semaines({5, 6, 20}), etendu));
    EXPECT_EQ(etendu.ToString(), "[3..7,18..21]");
    EXPECT_TRUE(TMethodesDomaine::Etendre(3, 3, Semaines({1, 52}), etendu));
    EXPECT_EQ(etendu.ToString(), "[1..4,49..52]");
    // With nothing to widen the result is false, but the output still receives a copy of the
    // source, so it can be used whatever the return value.
    EXPECT_FALSE(TMethodesDomaine::Etendre(0, 0, Semaines({1, 52}), etendu));
    EXPECT_EQ(etendu, Semaines({1, 52}));
    EXPECT_FALSE(TMethodesDomaine::Etendre(5, 5, cDomaineVide, etendu));
    EXPECT_TRUE(etendu.EstVide());
    // Runs that merge after widening are produced once.
    EXPECT_TRUE(TMethodesDomaine::Etendre(1, 1, Semaines({5, 8, 30}), etendu));
    EXPECT_EQ(etendu.ToString(), "[4..9,29..31]");
    // A negative widening still ends (the run is consumed even when not covered).
    EXPECT_TRUE(TMethodesDomaine::Etendre(-1, 0, Semaines({5, 9}), etendu));
    EXPECT_EQ(etendu.ToString(), "[6,10]");
    // Adding INT32_MAX to week 30 wouldn't fit in 32 bits, so this holds only if the bounds are
    // worked out without overflow and cut to 1 and 52.
    EXPECT_TRUE(TMethodesDomaine::Etendre(INT32_MAX, INT32_MAX, Semaines({30}), etendu));
    EXPECT_EQ(etendu, cDomainePlein);
}

TEST(TMethodesDomaine, SmallSetOperations) {
    EXPECT_EQ(TMethodesDomaine::PremieresSemaines(Semaines({4, 9, 12, 40}), 3), Semaines({4, 9, 12}));
    EXPECT_EQ(TMethodesDomaine::PremieresSemaines(Semaines({4, 9}), 10), Semaines({4, 9}));
    EXPECT_TRUE(TMethodesDomaine::PremieresSemaines(cDomaineVide, 5).EstVide());
    // Bit 53 isn't a week, so nothing is picked, although PremiereSemaine answers 53 for this same
    // set.
    EXPECT_TRUE(TMethodesDomaine::PremieresSemaines(TypeDomaine::DepuisImage(int64_t(1) << 53), 1).EstVide());

    EXPECT_EQ(TMethodesDomaine::RangSemaine(9, Semaines({4, 9, 12})), 2u);  // second week of the set
    // For a week outside the set the rank counts the missing weeks: 1, 2, 3, then 5. The number
    // alone doesn't tell which of the two counts was made, so the caller has to know whether the
    // week belongs to the set.
    EXPECT_EQ(TMethodesDomaine::RangSemaine(5, Semaines({4, 9, 12})), 4u);  // fourth missing week
    EXPECT_EQ(TMethodesDomaine::RangSemaine(52, cDomainePlein), 52u);

    TypeDomaine d = Suite(1, 10);
    TMethodesDomaine::SupprimerLesSemaines(3, 5, d);
    EXPECT_EQ(d.ToString(), "[1..2,6..10]");
    // A start after the end removes nothing, while the end of 1000 in the next call is simply cut
    // at the last week.
    TMethodesDomaine::SupprimerLesSemaines(8, 7, d);
    EXPECT_EQ(d.ToString(), "[1..2,6..10]");
    TMethodesDomaine::SupprimerLesSemaines(9, 1000, d);
    EXPECT_EQ(d.ToString(), "[1..2,6..8]");
    // The set holds five weeks, 1 to 2 and 6 to 8, so the other 47 are left after inversion.
    TMethodesDomaine::InverserLesSemaines(d, TypeDomaine::DepuisImage(-1));
    EXPECT_EQ(d.ToString(), "[3..5,9..52]");
}

TEST(TMethodesDomaine, BuildsSetsFromDates) {
    const TDateTime p = Date(2012, 9, 3);
    // Day 30 falls in the fifth block of seven days, days 28 to 34. The time of day mustn't push
    // it into another week.
    const TDateTime d = p + 30 + 0.75;  // in week 5, late in the day
    EXPECT_EQ(TMethodesDomaine::CreerDepuisDate(d, p, false, false), Semaines({5}));
    // The first flag adds the weeks before the date, and the second then decides whether the
    // date's own week is included. Without the first flag the own week is given even when the
    // second is false, as the line above shows.
    EXPECT_EQ(TMethodesDomaine::CreerDepuisDate(d, p, true, true), Suite(1, 5));
    EXPECT_EQ(TMethodesDomaine::CreerDepuisDate(d, p, true, false), Suite(1, 4));
    EXPECT_TRUE(TMethodesDomaine::CreerDepuisDate(p, p, true, false).EstVide());
    EXPECT_TRUE(TMethodesDomaine::CreerDepuisDate(p - 1, p, true, true).EstVide());
    // This date lies in a 53rd week. Asking for the weeks before it gives the full year, whereas
    // asking for its own week gives nothing.
    EXPECT_EQ(TMethodesDomaine::CreerDepuisDate(p + 52 * 7, p, true, true), cDomainePlein);
    EXPECT_TRUE(TMethodesDomaine::CreerDepuisDate(p + 52 * 7, p, false, true).EstVide());

    // The dates may come in either order: days 20 and 1 give weeks 3 and 1, hence 1 to 3. If
    // either date lies outside the 52 weeks the result is empty rather than cut to the year.
    EXPECT_EQ(TMethodesDomaine::CreerDepuisDates(p + 20, p + 1, p), Suite(1, 3));
    EXPECT_TRUE(TMethodesDomaine::CreerDepuisDates(p - 3, p + 20, p).EstVide());
    EXPECT_TRUE(TMethodesDomaine::CreerDepuisDates(p, p + 52 * 7, p).EstVide());
}

TEST(TMethodesDomaine, FlagStringsOfFiftyTwoCharacters) {
    // Character n stands for week n, and a string shorter than 52 characters is refused as a
    // whole.
    EXPECT_TRUE(TMethodesDomaine::CreerDepuisString(QString(51, u'1')).EstVide());
    EXPECT_EQ(TMethodesDomaine::CreerDepuisString(u'1' + QString(51, u'0')), Semaines({1}));
    // The 52nd character, x, counts as set although it isn't a 1, and the three characters after
    // it are ignored.
    EXPECT_EQ(TMethodesDomaine::CreerDepuisString(QString(51, u'0') + QStringLiteral("x+++")),
              Semaines({52}));
    const TypeDomaine d = Semaines({1, 2, 17, 52});
    const QString s = TMethodesDomaine::ToStringWithoutBracket(d);
    EXPECT_EQ(s.size(), 52);
    EXPECT_EQ(s.left(3), "110");
    EXPECT_EQ(TMethodesDomaine::CreerDepuisString(s), d);
}

TEST(TMethodesDomaine, CalendarTextFormRoundTripsAcrossTheNewYear) {
    // First date Monday 3 September 2012: school weeks 15..19 start on 10, 17, 24 and
    // 31 December 2012 and 7 January 2013, ISO weeks 50, 51, 52, 1 and 2.
    const TDateTime p = Date(2012, 9, 3);
    const TypeDomaine hiver = Suite(15, 19);
    // In calendar numbering the run passes the new year, so its end, 2, is smaller than its start.
    EXPECT_EQ(TMethodesDomaine::ToStrDomaine(hiver, true, p), "[50..2]");
    EXPECT_EQ(TMethodesDomaine::ToStrDomaine(hiver + Semaines({1}), false, p), "[1,15..19]");
    EXPECT_EQ(TMethodesDomaine::CreerDepuisStrDomaine(u"[50..2]", true, p), hiver);
    // The first date lies in ISO week 36, which is therefore school week 1, and 38 is week 3.
    EXPECT_EQ(TMethodesDomaine::CreerDepuisStrDomaine(u"[36, 38]", true, p), Semaines({1, 3}));
    EXPECT_EQ(TMethodesDomaine::ToStrDomaine(cDomaineVide, true, p), "[]");
}

TEST(TMethodesDomaine, ReadsTheWeekNumberFormWithoutCalendar) {
    const TDateTime p = Date(2012, 9, 3);
    // A range whose start is above its end wraps past week 52, unlike in FromString, where it is
    // empty. Single numbers out of range are dropped and the rest is kept, but "[1..60]" gives
    // nothing. An unreadable item such as x empties the whole result, where FromString would keep
    // the weeks already read. The unfinished range in "[3,5..]" is merely skipped.
    const struct {
        const char16_t* texte;
        TypeDomaine attendu;
    } cas[] = {
        {u"[50..2]", Semaines({50, 51, 52, 1, 2})},
        {u" [3, 5..7] ", Semaines({3, 5, 6, 7})},
        {u"[0..3]", Suite(1, 3)},
        {u"[5..5]", Semaines({5})},
        {u"[60,4]", Semaines({4})},
        {u"[3,5..]", Semaines({3})},
        {u"[]", cDomaineVide},
        {u"[1..60]", cDomaineVide},
        {u"[54..2]", cDomaineVide},
        {u"[1,x]", cDomaineVide},
        {u"[1,,2]", cDomaineVide},
        {u"1,2", cDomaineVide},
        {u"[1]]", cDomaineVide},
        {u"[1", cDomaineVide},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TMethodesDomaine::CreerDepuisStrDomaine(QString::fromUtf16(c.texte), false, p).ToString(),
                  c.attendu.ToString())
            << QString::fromUtf16(c.texte).toStdString();
}

TEST(TMethodesDomaine, WeekNumberTextsTrimSpacesAndControlCharactersOnly) {
    const TDateTime p = Date(2012, 9, 3);
    const struct {
        const char16_t* texte;
        TypeDomaine attendu;
    } cas[] = {
        {u"[\u00011]", Semaines({1})},
        {u"[\u00A01]", cDomaineVide},
        {u"\t\r\n[2,3]\u001F", Semaines({2, 3})},
        {u"\u00A0[2]", cDomaineVide},
        {u"[2]\u2003", cDomaineVide},
        {u"[5\u007F]", cDomaineVide},  // DEL lies above the space
        {u"[\u00025..\u001B7 ]", Suite(5, 7)},
        {u"[4,\u00A0]", cDomaineVide},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TMethodesDomaine::CreerDepuisStrDomaine(QString::fromUtf16(c.texte), false, p).ToString(),
                  c.attendu.ToString())
            << QString::fromUtf16(c.texte).toUtf8().toHex().toStdString();
}

TEST(TMethodesDomaine, WeeksOfARelativeMonth) {
    const TDateTime p = Date(2012, 9, 3);
    // Month 1 is the calendar month of the first date. September ends on day 27, counted from 0,
    // which is in week 4.
    EXPECT_EQ(TMethodesDomaine::SemainesDuMois(1, p), Suite(1, 4));
    // December 2012 runs from day 89 to day 119, weeks 13 to 18, so weeks shared with a
    // neighbouring month are included.
    EXPECT_EQ(TMethodesDomaine::SemainesDuMois(4, p), Suite(13, 18));
    // Month 13 is September 2013, and only its first day, day 363, still falls within week 52.
    EXPECT_EQ(TMethodesDomaine::SemainesDuMois(13, p), Semaines({52}));
    EXPECT_TRUE(TMethodesDomaine::SemainesDuMois(0, p).EstVide());
    EXPECT_TRUE(TMethodesDomaine::SemainesDuMois(14, p).EstVide());
}

TEST(TMethodesDomaine, AFirstDateInTheLastYearRaisesNothing) {
    // Months and calendar weeks that would fall after year 9999 give no week.
    const TDateTime p = Date(9999, 6, 7);
    // Month 7 is December 9999, the last one that a date can express here; month 8 would be in the
    // year 10000.
    EXPECT_EQ(TMethodesDomaine::SemainesDuMois(7, p), Suite(26, 30));
    EXPECT_TRUE(TMethodesDomaine::SemainesDuMois(8, p).EstVide());
    EXPECT_TRUE(TMethodesDomaine::SemainesDuMois(13, p).EstVide());
    // The first date is in ISO week 23, so 24 is school week 2. Calendar week 1 would come next in
    // January 10000 and is left out without spoiling the other item.
    EXPECT_EQ(TMethodesDomaine::CreerDepuisStrDomaine(u"[1,24]", true, p), Semaines({2}));
}

TEST(TMethodesDomaine, WeekSpanInWords) {
    const TDateTime p = Date(2012, 9, 3);
    EXPECT_EQ(TMethodesDomaine::ToStrSemaineDomaine(cDomaineVide, p, false), "semaine 0");
    EXPECT_EQ(TMethodesDomaine::ToStrSemaineDomaine(Semaines({3}), p, false), "semaine 3");
    // Only the first and last weeks are named, so the gap between 3 and 12 doesn't show.
    EXPECT_EQ(TMethodesDomaine::ToStrSemaineDomaine(Semaines({3, 12}), p, false), "semaine 3 - 12");
    EXPECT_EQ(TMethodesDomaine::ToStrSemaineDomaine(Suite(15, 19), p, true), "semaine 50 - 2");

    // The translator is global state. It answers for a single resource name and gives an empty
    // string for others.
    DefinirTraducteurRessources([](const char* nom) {
        return QString(nom) == "TypeDomaine_RS_Semaine" ? QStringLiteral("week") : QString();
    });
    EXPECT_EQ(TMethodesDomaine::ToStrSemaineDomaine(Semaines({3}), p, false), "week 3");
    // Without this reset, later tests that expect the word "semaine" would get the translated one.
    DefinirTraducteurRessources(nullptr);
}

TEST(TMethodesDomaine, RendersSetsAsDates) {
    // Week 1 starts on Monday 27 August 2012, week 3 on Monday 10 September.
    const TDateTime p = Date(2012, 8, 27);
    const TDateTime min = Date(2000, 1, 1), max = Date(2030, 1, 1);
    const struct {
        const char* nom;
        TypeDomaine domaine;
        // Days count from 0 at the start of the week, so with a Monday start 0 and 4 are Monday
        // and Friday.
        int jourDebut, jourFin;
        // The leading keyword, in either case, chooses the linking words. With audu and entrele a
        // month or year in words that both dates share is written once, at the end, and a one-day
        // span becomes "le". With tiret both dates are written in full. The fyy field prints the
        // year only when the two dates fall in different years, as for 24 December 2012 to 4
        // January 2013.
        const char16_t* motif;
        const char16_t* texte;
    } cas[] = {
        {"one week", Semaines({3}), 0, 4, u"audu jjjj dd mmmm yyyy",
         u"du lundi 10 au vendredi 14 septembre 2012"},
        {"across months", Suite(1, 3), 0, 4, u"AUDU jjjj dd mmmm yyyy",
         u"du lundi 27 août au vendredi 14 septembre 2012"},
        {"single day", Semaines({3}), 2, 2, u"audu jjjj dd mmmm yyyy", u"le mercredi 12 septembre 2012"},
        {"au without du", Semaines({3}), 0, 4, u"au dd mmmm", u"10 au 14 septembre"},
        {"numeric", Semaines({3}), 0, 4, u"tiret dd mm", u"10/09 - 14/09"},
        {"numeric with year", Semaines({3}), 0, 4, u"tiret dd mm yyyy", u"10/09/2012 - 14/09/2012"},
        {"tiret keeps all", Semaines({3}), 0, 4, u"tiret dd mmmm yyyy",
         u"10 septembre 2012 - 14 septembre 2012"},
        {"entre le", Semaines({3}), 0, 4, u"entrele dd mmmm yyyy", u"entre le 10 et le 14 septembre 2012"},
        {"entre le, one day", Semaines({3}), 1, 1, u"entrele dd mmmm yyyy", u"le 11 septembre 2012"},
        {"optional year, same year", Semaines({3}), 0, 4, u"audu dd mmmm fyy", u"du 10 au 14 septembre"},
        {"optional year, two years", Suite(18, 19), 0, 4, u"audu dd mmmm fyy",
         u"du 24 décembre 12 au 04 janvier 13"},
        {"no keyword", Semaines({3}), 0, 4, u"dd mm", u"10/09 14/09"},
        {"empty", cDomaineVide, 0, 4, u"audu dd mmmm", u"?"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TMethodesDomaine::ToStrDate(c.domaine, c.jourDebut, c.jourFin, p, min, max,
                                              QString::fromUtf16(c.motif)),
                  QString::fromUtf16(c.texte))
            << c.nom;

    // The bounds cut the span.
    EXPECT_EQ(TMethodesDomaine::ToStrDate(Semaines({3}), 0, 4, p, Date(2012, 9, 12), Date(2012, 9, 13),
                                          u"audu dd mm"),
              "du 12/09 au 13/09");
    // Only the first week of the set counts: week 3 starts on Monday 10 September, and day 1 is
    // the Tuesday.
    EXPECT_EQ(
        TMethodesDomaine::ToStrDatePremiereSemaine(Semaines({3, 5}), 1, p, min, u"le jjjj dd mmmm yyyy"),
        "le mardi 11 septembre 2012");
    // Monday 10 September is before the lower bound, so the bound itself, the 14th, is printed.
    EXPECT_EQ(TMethodesDomaine::ToStrDatePremiereSemaine(Semaines({3}), 0, p, Date(2012, 9, 14), u"dd mm"),
              "14/09");
    EXPECT_EQ(TMethodesDomaine::ToStrDatePremiereSemaine(cDomaineVide, 0, p, min, u"dd mm"), "?");
    // Weeks 1 and 3 aren't adjacent, so they give two spans, joined by the separator with a space
    // on either side.
    EXPECT_EQ(
        TMethodesDomaine::ToStrDates(Semaines({1, 3}), 0, 4, p, min, max, u"audu jjjj dd mmmm yyyy", u"-"),
        "du lundi 27 au vendredi 31 août 2012 - du lundi 10 au vendredi 14 septembre 2012");
    EXPECT_EQ(TMethodesDomaine::ToStrDates(cDomaineVide, 0, 4, p, min, max, u"dd mm", u"-"), "?");
}

TEST(TMethodesDomaine, TraceAndReprTexts) {
    EXPECT_EQ(ToStringReprDomaine(Semaines({1, 2, 3, 10})), "[1,2,3,10]");
    EXPECT_EQ(ToStringReprDomaine(cDomaineVide), "[]");
    const uint8_t bits[3] = {0x0E, 0x01, 0x80};  // elements 1, 2, 3, 8 and 23
    // The second argument is the highest element to look at, and it is included: 23 shows that
    // element, 22 hides it. It also keeps the reading within the three bytes.
    EXPECT_EQ(TMethodesDomaine::TraceDebug(bits, 23), "[1..3,8,23]");
    EXPECT_EQ(TMethodesDomaine::TraceDebug(bits, 22), "[1..3,8]");
}

TEST(TMethodesDomaine, MonthSetsAndThresholds) {
    TypeDomaineMensuel m;
    m.Ajouter(1);
    m.Ajouter(13);
    // Month k is bit k - 1, so 1 and 13 give 0x0001 + 0x1000. Week sets differ, as there week n is
    // bit n.
    EXPECT_EQ(TMethodesDomaine::TypeDomaineMensuelToCardinal(m), 0x1001u);
    const TypeDomaineMensuel tous = TMethodesDomaine::CardinalToTypeDomaineMensuel(0xFFFFFFFF);
    for (unsigned k = 1; k <= 13; ++k) EXPECT_TRUE(tous.Contient(k)) << k;
    // Only the thirteen low bits stand for months; the others are dropped on the way in, leaving
    // 0x1FFF.
    EXPECT_EQ(TMethodesDomaine::TypeDomaineMensuelToCardinal(tous), 0x1FFFu);
    EXPECT_EQ(TMethodesDomaine::CardinalToTypeDomaineMensuel(0x1001), m);

    TypeIntegerParSemaine valeurs;
    valeurs[1] = 1;
    valeurs[2] = -3;
    valeurs[5] = 7;
    valeurs[52] = 2;
    // A value has to be strictly above the threshold, and its week must be in the given set. Week
    // 3, which was never assigned, doesn't pass 0, and week 5 is left out despite its 7.
    EXPECT_EQ(TMethodesIntegerParSemaine::DomaineDepassantSeuil(valeurs, 0, Semaines({1, 2, 3, 52})),
              Semaines({1, 52}));
    // Week 1 holds exactly 1, which equals the threshold and so isn't above it.
    EXPECT_EQ(TMethodesIntegerParSemaine::DomaineDepassantSeuil(valeurs, 1, cDomainePlein),
              Semaines({5, 52}));
}
