#include <gtest/gtest.h>
#include <unicode/coll.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "platform/Locale.h"

using namespace orv;
using namespace Qt::StringLiterals;

TEST(Locale, ComparisonsFollowFrenchCollationAtEachStrength) {
    struct Cas {
        const char16_t *a, *b;
        int str, text, sansAccents;
    } cas[] = {{u"a", u"A", -1, 0, 0},     {u"été", u"ÉTÉ", -1, 0, 0},  {u"ete", u"été", -1, -1, 0},
               {u"été", u"f", -1, -1, -1}, {u"Zoé", u"zoe", 1, 1, 0},   {u"abc", u"abc", 0, 0, 0},
               {u"", u"a", -1, -1, -1},    {u"côte", u"cote", 1, 1, 0}, {u"b", u"a", 1, 1, 1}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.a).toStdString() + " / " + QString::fromUtf16(c.b).toStdString());
        EXPECT_EQ(AnsiCompareStr(c.a, c.b), c.str);
        EXPECT_EQ(AnsiCompareText(c.a, c.b), c.text);
        EXPECT_EQ(ComparerSansCasseNiAccentsLocale(c.a, c.b), c.sansAccents);
    }
}

// Case-insensitive comparisons take a short cut on plain texts: it must answer as the
// collator does, whatever the mix of plain, accented, punctuation and ignorable characters.
TEST(Locale, CaseInsensitiveComparisonAgreesWithTheCollatorOnMixedTexts) {
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collateur(icu::Collator::createInstance(icu::Locale("fr", "FR"), err));
    ASSERT_TRUE(U_SUCCESS(err));
    collateur->setStrength(icu::Collator::SECONDARY);
    const char16_t alphabet[] = {u'a', u'A', u'b',  u'z', u'Z',   u'0',   u'9', u' ', u'é',   u'É',
                                 u'e', u'-', u'\'', u'_', 0x0301, 0x00AD, u'œ', u'ß', 0x0001, u'~'};
    std::mt19937 gen(99);
    auto texte = [&] {
        QString t;
        for (int n = int(gen() % 6); n > 0; --n) t += QChar(alphabet[gen() % std::size(alphabet)]);
        return t;
    };
    for (int i = 0; i < 20000; ++i) {
        const QString a = texte(), b = i % 3 ? a.left(int(gen() % 4)) + texte() : texte();
        const int attendu =
            collateur->compare(reinterpret_cast<const char16_t*>(a.utf16()), int32_t(a.size()),
                               reinterpret_cast<const char16_t*>(b.utf16()), int32_t(b.size()), err);
        ASSERT_EQ(AnsiCompareText(a, b), attendu < 0 ? -1 : attendu > 0)
            << a.toStdString() << " / " << b.toStdString();
    }
}

// Latin texts, logins and names alike, compare without the collator: as it does, over
// texts that share their letters and part in case, accents or length, and where a
// character it alone knows (an expansion, a mark that may weigh nothing) comes in.
TEST(Locale, CaseInsensitiveComparisonOfLatinTextsAgreesWithTheCollator) {
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collateur(icu::Collator::createInstance(icu::Locale("fr", "FR"), err));
    ASSERT_TRUE(U_SUCCESS(err));
    collateur->setStrength(icu::Collator::SECONDARY);
    const char16_t latin[] = {u'a', u'A', u'à', u'â', u'Ä', u'å', u'e', u'é', u'È', u'ê',  u'ë', u'c',
                              u'Ç', u'i', u'ï', u'Î', u'o', u'ô', u'Õ', u'ö', u'u', u'ù',  u'Ü', u'y',
                              u'ÿ', u'Ý', u'n', u'ñ', u'z', u'0', u'7', u' ', u'-', u'\'', u'.'};
    const char16_t autres[] = {u'œ', u'ß', u'_', 0x0301, 0x0001, 0x00AD, u'Ø', 0x2019};
    std::mt19937 gen(3);
    auto caractere = [&] {
        return gen() % 12 ? latin[gen() % std::size(latin)] : autres[gen() % std::size(autres)];
    };
    auto texte = [&] {
        QString t;
        for (int n = int(gen() % 9); n > 0; --n) t += QChar(caractere());
        return t;
    };
    for (int i = 0; i < 60000; ++i) {
        const QString a = texte();
        // Often the same text with some characters changed, cut or lengthened.
        QString b = i % 3 == 0 ? texte() : a;
        if (i % 3 == 1)
            for (QChar& c : b)
                if (gen() % 4 == 0) c = QChar(caractere());
        if (i % 3 == 2) b = b.left(int(gen() % (b.size() + 1))) + (gen() % 2 ? texte() : QString());
        const int attendu =
            collateur->compare(reinterpret_cast<const char16_t*>(a.utf16()), int32_t(a.size()),
                               reinterpret_cast<const char16_t*>(b.utf16()), int32_t(b.size()), err);
        ASSERT_EQ(AnsiCompareText(a, b), attendu < 0 ? -1 : attendu > 0)
            << a.toStdString() << " / " << b.toStdString();
    }
    struct Cas {
        const char16_t *a, *b;
        int attendu;
    } cas[] = {
        {u"sébastien.bermarlin", u"sebastien.bermarlin", 1},   // the accent decides last
        {u"sébastien.bermarlin", u"sebastien.bermarlio", -1},  // after any letter
        {u"Élodie.gau", u"élodie.gau", 0},                     // case weighs nothing
        {u"jean-marc", u"jean.marc", -1},                      // hyphen before full stop
        {u"noë", u"noel", -1},                                 // the shorter first
        {u"côte", u"coté", 1},                                 // the first accent that differs
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(AnsiCompareText(c.a, c.b), c.attendu) << QString::fromUtf16(c.a).toStdString();
        EXPECT_EQ(AnsiCompareText(c.b, c.a), -c.attendu) << QString::fromUtf16(c.a).toStdString();
    }
}

// Sort prefixes let indexes order texts without reading them: whenever two prefixes
// decide, they must decide as the collator does, over every character they code and
// those they must leave to the collator, within and past their ten characters.
TEST(Locale, SortPrefixesDecideOnlyAsTheCollatorDoes) {
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collateur(icu::Collator::createInstance(icu::Locale("fr", "FR"), err));
    ASSERT_TRUE(U_SUCCESS(err));
    collateur->setStrength(icu::Collator::SECONDARY);
    const char16_t alphabet[] = {u'a', u'A', u'e', u'é',  u'É', u'è',   u'ë',   u'ç',   u'n',
                                 u'Ñ', u'o', u'Ö', u'y',  u'ÿ', u'Ý',   u'z',   u'Z',   u'0',
                                 u'9', u' ', u'-', u'\'', u'_', u'.',   u'~',   0x0301, 0x00AD,
                                 u'œ', u'Æ', u'ß', u'Ø',  u'×', 0x0001, 0x2019, 0x03B1, u'i'};
    std::mt19937 gen(7);
    auto texte = [&] {
        QString t;
        for (int n = int(gen() % 13); n > 0; --n) t += QChar(alphabet[gen() % std::size(alphabet)]);
        return t;
    };
    int decides = 0;
    for (int i = 0; i < 100000; ++i) {
        const QString a = texte(), b = i % 2 ? a.left(int(gen() % 12)) + texte() : texte();
        const int attendu =
            collateur->compare(reinterpret_cast<const char16_t*>(a.utf16()), int32_t(a.size()),
                               reinterpret_cast<const char16_t*>(b.utf16()), int32_t(b.size()), err);
        const int p = ComparerPrefixesTri(PrefixeTri(a), PrefixeTri(b));
        if (p == 0) continue;
        ++decides;
        ASSERT_EQ(p, attendu < 0 ? -1 : 1) << a.toStdString() << " / " << b.toStdString();
    }
    EXPECT_GT(decides,
              20000);  // and they do decide, though a third of the characters are left to the collator
}

// A prefix is complete when it knows its text up to the tenth character or to its end.
TEST(Locale, SortPrefixIsCompleteUpToTenCharactersOrTheEnd) {
    struct Cas {
        QString texte;
        bool complet;
    } cas[] = {{u""_qs, true},
               {u"Dupont"_qs, true},
               {u"Lefèvre"_qs, true},
               {u"jean-marie"_qs, true},
               {u"jean-marie.dupont"_qs, true},
               {u"Dupon~"_qs, false},
               {u"jean-mari~"_qs, false},
               {u"œuvre"_qs, false},
               {u"jean-marie~"_qs, true}};
    for (const Cas& c : cas)
        EXPECT_EQ(PrefixeTriComplet(PrefixeTri(c.texte)), c.complet) << c.texte.toStdString();
}

// Texts alike over their first ten characters (logins "firstname.surname") are told
// apart by the suites of their prefixes: wherever the prefixes are equal and complete
// and the suites decide, they decide as AnsiCompareText does.
TEST(Locale, PrefixSuitesDecideOnlyAsTextComparisonDoes) {
    const char16_t alphabet[] = {u'a', u'A', u'é',  u'È', u'n',   u'Ñ', u'z', u'0',   u' ',
                                 u'-', u'.', u'\'', u'_', 0x0301, u'œ', u'ß', 0x03B1, u'i'};
    const QString tetes[] = {u"jean-marie"_qs, u"Jean-Marié"_qs, u"JEAN MARIE"_qs, u"jean.mari"_qs,
                             u"élodie.dup"_qs};
    std::mt19937 gen(11);
    auto texte = [&] {
        QString t = tetes[gen() % std::size(tetes)].left(9 + int(gen() % 2));
        for (int n = int(gen() % 13); n > 0; --n) t += QChar(alphabet[gen() % std::size(alphabet)]);
        return t;
    };
    int decides = 0;
    for (int i = 0; i < 100000; ++i) {
        const QString a = texte(), b = i % 2 ? a.left(10 + int(gen() % 4)) + texte().mid(10) : texte();
        const uint64_t pa = PrefixeTri(a), pb = PrefixeTri(b);
        if (pa != pb || !PrefixeTriComplet(pa)) continue;
        const int p = ComparerPrefixesTri(PrefixeTriSuite(a), PrefixeTriSuite(b));
        if (p == 0) continue;
        ++decides;
        ASSERT_EQ(p, AnsiCompareText(a, b)) << a.toStdString() << " / " << b.toStdString();
    }
    EXPECT_GT(decides, 10000);
}

// Keys of two texts (surname, first name) alike in their surnames' first ten characters
// are told apart by their suites: the rest of the surname, its accents, then the first
// name. Wherever the surnames' prefixes are equal and complete and the suites decide,
// they decide as comparing the fields one after the other does.
TEST(Locale, KeySuitesDecideOnlyAsFieldByFieldComparisonDoes) {
    const char16_t alphabet[] = {u'a', u'A', u'à', u'â', u'e', u'é', u'É', u'è', u'ê',  u'ë', u'Ç', u'o',
                                 u'ô', u'n', u'ñ', u'z', u'0', u' ', u'-', u'.', u'\'', u'œ', u'_', 0x0301};
    std::mt19937 gen(13);
    auto texte = [&](int longueur) {
        QString t;
        for (int n = int(gen() % longueur); n > 0; --n) t += QChar(alphabet[gen() % std::size(alphabet)]);
        return t;
    };
    // Changes a few characters of t for others alike: case, accent, or another letter.
    auto varier = [&](QString t) {
        const char16_t proches[] = {u'a', u'A', u'à', u'â', u'e', u'é', u'É', u'è', u'ê', u'ë'};
        for (QChar& c : t)
            if (gen() % 5 == 0) c = QChar(proches[gen() % std::size(proches)]);
        return t;
    };
    int decides = 0;
    for (int i = 0; i < 200000; ++i) {
        const QString nomA = texte(14), prenomA = texte(8);
        const QString nomB = i % 3 ? varier(nomA) : nomA;
        const QString prenomB = i % 2 ? varier(prenomA) : texte(8);
        const uint64_t pa = PrefixeTri(nomA), pb = PrefixeTri(nomB);
        if (pa != pb || !PrefixeTriComplet(pa)) continue;
        int attendu = AnsiCompareText(nomA, nomB);
        if (attendu == 0) attendu = AnsiCompareText(prenomA, prenomB);
        const QStringView sa(prenomA), sb(prenomB);
        const int p = ComparerPrefixesTri(PrefixeTriSuiteCle(nomA, &sa), PrefixeTriSuiteCle(nomB, &sb));
        // The surname alone: its suite decides only on the surname.
        const int seul =
            ComparerPrefixesTri(PrefixeTriSuiteCle(nomA, nullptr), PrefixeTriSuiteCle(nomB, nullptr));
        if (seul != 0) {
            ASSERT_EQ(seul, AnsiCompareText(nomA, nomB)) << nomA.toStdString() << " / " << nomB.toStdString();
        }
        if (p == 0) continue;
        ++decides;
        ASSERT_EQ(p, attendu) << nomA.toStdString() << " " << prenomA.toStdString() << " / "
                              << nomB.toStdString() << " " << prenomB.toStdString();
    }
    EXPECT_GT(decides, 20000);

    // Short accented surnames, where full comparisons used to be needed.
    struct Cas {
        const char16_t *nomA, *prenomA, *nomB, *prenomB;
        int attendu;  // 2: the suites cannot tell
    } cas[] = {
        {u"Chéberlin", u"Adèle", u"Chéberlin", u"Agnès", -1},       // the first name decides
        {u"Chéberlin", u"Adèle", u"CHÉBERLIN", u"adèle", 2},        // equal keys
        {u"Chéberlin", u"Zoé", u"Cheberlin", u"Adèle", 1},          // the accent before the first name
        {u"Chèberlin", u"Adèle", u"Chéberlin", u"Adèle", 1},        // grave after acute
        {u"Hébérot", u"Anne", u"Hebérot", u"Zoé", 1},               // the first accent that differs
        {u"Noë", u"Paul", u"Noé", u"Paul", 1},                      // diaeresis after acute
        {u"Quesquesquès", u"Anne", u"Quesquesques", u"Zoé", 1},     // past the tenth character
        {u"Quesquesques", u"Anne", u"Quesquesquesa", u"Anne", -1},  // the shorter surname first
        {u"Dupont", u"Marc", u"Dupont", u"Marc-André", -1},         // the shorter first name first
    };
    for (const Cas& c : cas) {
        const QStringView a(c.prenomA), b(c.prenomB);
        SCOPED_TRACE(QString::fromUtf16(c.nomA).toStdString());
        ASSERT_EQ(PrefixeTri(c.nomA), PrefixeTri(c.nomB));
        const int p = ComparerPrefixesTri(PrefixeTriSuiteCle(c.nomA, &a), PrefixeTriSuiteCle(c.nomB, &b));
        EXPECT_EQ(p, c.attendu == 2 ? 0 : c.attendu);
        if (c.attendu != 2) {
            const int champs = AnsiCompareText(c.nomA, c.nomB);
            EXPECT_EQ(champs ? champs : AnsiCompareText(a, b), c.attendu);
        }
    }
}

// Collation keys stand for AnsiCompareText in sorts: byte order of the keys must be its
// order, for one text and for texts whose keys are appended (the first text decides,
// then the next), whatever the mix of cases, accents, expansions and ignorable marks;
// so must the cheaper keys of plain texts between themselves.
TEST(Locale, CollationKeysOrderAsTheCaseInsensitiveComparison) {
    const char16_t alphabet[] = {u'a',  u'A',   u'b',   u'z', u'0', u' ',   u'é',   u'É', u'e', u'-',
                                 u'\'', 0x0301, 0x00AD, u'œ', u'ß', 0x0001, 0x03B1, u'~', u'Ø', u'ÿ'};
    std::mt19937 gen(11);
    auto texte = [&] {
        QString t;
        for (int n = int(gen() % 7); n > 0; --n) t += QChar(alphabet[gen() % std::size(alphabet)]);
        return t;
    };
    auto cle = [](std::initializer_list<QString> textes) {
        QByteArray c("\xff", 1);  // keys may follow other bytes
        for (const QString& t : textes) AjouterCleTriTexte(t, c);
        return c;
    };
    auto signe = [](const QByteArray& a, const QByteArray& b) {
        const int r = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
        return r ? (r < 0 ? -1 : 1) : (a.size() < b.size() ? -1 : a.size() > b.size());
    };
    int simples = 0;
    for (int i = 0; i < 20000; ++i) {
        const QString a1 = texte(), a2 = texte();
        const QString b1 = i % 2 ? a1.left(int(gen() % 3)) + texte() : a1, b2 = texte();
        const int premier = AnsiCompareText(a1, b1);
        ASSERT_EQ(signe(cle({a1}), cle({b1})), premier) << a1.toStdString() << " / " << b1.toStdString();
        QByteArray x(a1.size() + 1, 'x'), y(b1.size() + 1, 'y');
        if (EcrireCleTriSimple(a1, x.data()) && EcrireCleTriSimple(b1, y.data())) {
            ASSERT_EQ(signe(x, y), premier) << a1.toStdString() << " / " << b1.toStdString();
            ++simples;
        }
        ASSERT_EQ(signe(cle({a1, a2}), cle({b1, b2})), premier ? premier : AnsiCompareText(a2, b2))
            << a1.toStdString() << ", " << a2.toStdString() << " / " << b1.toStdString() << ", "
            << b2.toStdString();
    }
    EXPECT_GT(simples, 1000);
    char octets[3];
    EXPECT_TRUE(EcrireCleTriSimple(u"Z9", octets));
    EXPECT_EQ(QByteArray(octets, 3), QByteArray("z9\0", 3));
    EXPECT_FALSE(EcrireCleTriSimple(u"é", octets));
    // A long text outgrows the first guess of the key's size.
    const QString long1 = QString(300, u'œ') + u'a', long2 = QString(300, u'Œ') + u'b';
    EXPECT_EQ(signe(cle({long1}), cle({long2})), -1);
    EXPECT_EQ(signe(cle({long1}), cle({long1.toUpper()})), 0);
}

// Latin keys are made without the collator: between themselves they must order as the
// collator does, over accents of every kind, case, blanks, hyphens, full stops and apostrophes, on
// texts alike in their letters and apart in their accents; any other text has none.
TEST(Locale, LatinKeysOrderAsTheCaseInsensitiveComparison) {
    const char16_t alphabet[] = {u'a', u'A', u'à', u'â', u'Ä', u'å', u'e', u'é', u'È', u'ê',  u'ë', u'c',
                                 u'Ç', u'i', u'ï', u'Î', u'o', u'ô', u'Õ', u'ö', u'u', u'ù',  u'Ü', u'y',
                                 u'ÿ', u'Ý', u'n', u'ñ', u'z', u'0', u'7', u' ', u'-', u'\'', u'.'};
    std::mt19937 gen(5);
    auto texte = [&] {
        QString t;
        for (int n = int(gen() % 7); n > 0; --n) t += QChar(alphabet[gen() % std::size(alphabet)]);
        return t;
    };
    auto signe = [](const QByteArray& a, const QByteArray& b) {
        const int r = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
        return r ? (r < 0 ? -1 : 1) : (a.size() < b.size() ? -1 : a.size() > b.size());
    };
    for (int i = 0; i < 30000; ++i) {
        const QString a1 = texte(), a2 = texte();
        // Often the same letters with other accents or case.
        QString b1 = i % 2 ? a1.left(int(gen() % 4)) + texte() : a1;
        for (QChar& c : b1)
            if (gen() % 3 == 0) c = QChar(alphabet[gen() % std::size(alphabet)]);
        const QString b2 = texte();
        QByteArray x("\xff", 1), y("\xff", 1);
        ASSERT_TRUE(AjouterCleTriLatine(a1, x) && AjouterCleTriLatine(a2, x));
        ASSERT_TRUE(AjouterCleTriLatine(b1, y) && AjouterCleTriLatine(b2, y));
        const int premier = AnsiCompareText(a1, b1);
        ASSERT_EQ(signe(x, y), premier ? premier : AnsiCompareText(a2, b2))
            << a1.toStdString() << ", " << a2.toStdString() << " / " << b1.toStdString() << ", "
            << b2.toStdString();
    }
    for (const char16_t* autre : {u"cœur", u"Straße", u"Ørsted", u"a_b", u"α"}) {
        QByteArray x("k");
        EXPECT_FALSE(AjouterCleTriLatine(autre, x)) << QString::fromUtf16(autre).toStdString();
        EXPECT_EQ(x, QByteArray("k"));
    }
}

TEST(Locale, SortPrefixesOfPlainNames) {
    struct Cas {
        const char16_t *a, *b;
        int attendu;
    } cas[] = {
        {u"Chélin", u"CHELIN", 0},     // accents and case weigh nothing here
        {u"Chélin", u"Chelio", -1},    // the first letter that differs decides
        {u"Chel", u"Chélin", -1},      // a text before its longer ones
        {u"Le Gall", u"Le-Gall", -1},  // blank, then hyphen, then apostrophe
        {u"L'Arc", u"Labbé", -1},      // punctuation before letters
        {u"D'Arc", u"D-Arc", 1},
        {u"marie.dupont", u"marie.durand", -1},  // logins: the full stop codes too
        {u"Le.Gall", u"Le-Gall", 1},
        {u"Le.Gall", u"Le'Gall", -1},
        {u"9", u"a", -1},                     // digits before letters
        {u"Abcdefghijk", u"ABCDEFGHIJZ", 0},  // alike over ten characters: undecided
        {u"Bœuf", u"Boa", 0},                 // an expansion is left to the collator
        {u"", u"a", -1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.a).toStdString() + " / " + QString::fromUtf16(c.b).toStdString());
        EXPECT_EQ(ComparerPrefixesTri(PrefixeTri(c.a), PrefixeTri(c.b)), c.attendu);
        EXPECT_EQ(ComparerPrefixesTri(PrefixeTri(c.b), PrefixeTri(c.a)), -c.attendu);
    }
}

TEST(Locale, CaseMappingIsFullAndLocaleFixed) {
    EXPECT_EQ(AnsiUpperCase(u"été à l'œil straße"), u"ÉTÉ À L'ŒIL STRASSE"_s);
    EXPECT_EQ(AnsiLowerCase(u"ÉTÉ ÇA İ"), AnsiLowerCase(u"été ça İ"));
    EXPECT_EQ(AnsiLowerCase(u"ÉTÉ ÇA I"), u"été ça i"_s);  // no Turkish dotless i
    EXPECT_EQ(AnsiUpperCase(u""), QString());
}

TEST(Locale, CollatorsAnswerTheSameFromManyThreads) {
    std::atomic<int> fautes = 0;
    std::vector<std::thread> fils;
    for (int t = 0; t < 8; ++t)
        fils.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                if (AnsiCompareText(u"Éléphant", u"éléphant") != 0) ++fautes;
                if (ComparerSansCasseNiAccentsLocale(u"Noël", u"noel") != 0) ++fautes;
                if (AnsiCompareStr(u"a", u"b") != -1) ++fautes;
            }
        });
    for (auto& f : fils) f.join();
    EXPECT_EQ(fautes, 0);
}

TEST(Locale, IsoNamesComeFromTheLocaleIdentifier) {
    QString langue, pays;
    EXPECT_TRUE(NomsIsoLocale(LCID_FRANCAIS, langue, pays));
    EXPECT_EQ(langue + u'-' + pays, u"fr-FR"_s);
    EXPECT_TRUE(NomsIsoLocale(0x0807, langue, pays));
    EXPECT_EQ(langue + u'-' + pays, u"de-CH"_s);
    EXPECT_FALSE(NomsIsoLocale(0, langue, pays));
    EXPECT_TRUE(langue.isEmpty() && pays.isEmpty());
}

TEST(Locale, FormatSettingsAreFrench) {
    const TFormatSettings& fs = FormatSettings();
    EXPECT_EQ(fs.DateSeparator, u'/');
    EXPECT_EQ(fs.TimeSeparator, u':');
    EXPECT_EQ(fs.DecimalSeparator, u',');
    EXPECT_EQ(fs.LongMonthNames[0], u"janvier"_s);
    EXPECT_EQ(fs.LongMonthNames[7], u"août"_s);
    EXPECT_EQ(fs.ShortMonthNames[1], u"févr."_s);
    EXPECT_EQ(fs.ShortMonthNames[11], u"déc."_s);
    EXPECT_EQ(fs.LongDayNames[0], u"dimanche"_s);
    EXPECT_EQ(fs.ShortDayNames[1], u"lun."_s);
}
