/*
 * Checks string helpers for file names, blanks, trimming, extraction, character tests, integer
 * parsing and encodings. Many of the helpers change their argument in place, so the tests reassign
 * or copy the text between calls, and the extraction test relies on what the previous call left
 * behind. Tables of cases hold the boundaries where these rules differ from usual Unicode or C
 * conventions.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/FonctionsChaines.h"

using namespace orv;
using namespace Qt::StringLiterals;

TEST(FonctionsChaines, ChaineVersNomFichierDropsAccentsBlanksAndForbiddenCharacters) {
    // The accent is dropped but its letter kept, the space becomes an underscore and the slash
    // disappears.
    EXPECT_EQ(ChaineVersNomFichier(u"Été 2012/13"), u"Ete_201213"_s);
    EXPECT_EQ(ChaineVersNomFichier(u"a?b*c,d\"e~f/g\\h<i>j:k|l"), u"abcdefghijkl"_s);
    EXPECT_EQ(ChaineVersNomFichier(u"Œuvre € ça"), u"uvre__ca"_s);  // no close letter: "?" then removed
}

TEST(FonctionsChaines, PaddingRemovingAndReplacingCharacters) {
    EXPECT_EQ(CompleterAvecEspaces(u"ab", 5), u"ab   "_s);
    EXPECT_EQ(CompleterAvecEspaces(u"abcdef", 5), u"abcdef"_s);
    QString t = u"a-b_c-d"_s;
    SupprimerCaracteres(t, u"-_");
    EXPECT_EQ(t, u"abcd"_s);
    t = u"a-b_c"_s;
    // Each listed character is replaced by the whole replacement string, not by the character at
    // the same index: both "-" and "_" become "--".
    RemplacerCaracteres(t, u"-_", u"--");
    EXPECT_EQ(t, u"a--b--c"_s);
    t = u"a-b"_s;
    RemplacerCaracteres(t, u"-", u"");
    EXPECT_EQ(t, u"ab"_s);
}

TEST(FonctionsChaines, BlanksAreSpacesAndTabsOnly) {
    struct Cas {
        QString texte;
        int debut, fin, total;  // removed by each function on its own
        QString reste;
    } cas[] = {
        {u" \t a b \t"_s, 3, 2, 5, u"a b"_s},
        {u"\r\nx\n"_s, 0, 0, 0, u"\r\nx\n"_s},
        {u"   "_s, 3, 3, 3, QString()},
        {QString(), 0, 0, 0, QString()},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte.toStdString());
        // Each function edits its argument, so each gets its own copy. The counts are independent:
        // for three spaces, start and end each remove 3, and the total is also 3, not 6.
        QString a = c.texte, b = c.texte, d = c.texte;
        EXPECT_EQ(SupprimerBlancsDebut(a), c.debut);
        EXPECT_EQ(SupprimerBlancsFin(b), c.fin);
        EXPECT_EQ(SupprimerBlancs(d), c.total);
        EXPECT_EQ(d, c.reste);
    }
}

TEST(FonctionsChaines, TrimRemovesEveryCharacterUpToTheSpaceAndNothingElse) {
    const struct {
        QString texte, reste;
    } cas[] = {
        {u" \t\r\n\u0001a b\u001F "_s, u"a b"_s},         // spaces and controls
        {QString(QChar(0)) + u"x"_s + QChar(0), u"x"_s},  // NUL is below the space
        {u"\u00A0a\u00A0"_s, u"\u00A0a\u00A0"_s},         // no-break space kept
        {u"\u2003a\u007F"_s, u"\u2003a\u007F"_s},         // other spaces and DEL kept
        {u"\u0001 \u001F"_s, QString()},
        {QString(), QString()},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte.toUtf8().toHex().toStdString());
        EXPECT_EQ(Rogner(QStringView(c.texte)).toString(), c.reste);
        // Adding an empty string makes a temporary, so the call is also tried on something other
        // than a view of a named text.
        EXPECT_EQ(Rogner(c.texte + QString()), c.reste);
    }
}

TEST(FonctionsChaines, ExtractionTakesThePartBeforeTheFirstOccurrence) {
    QString source = u"a;b;c"_s, partie;
    // The separator itself is consumed and lands in neither string.
    ExtraireJusquACaractere(source, u';', partie);
    EXPECT_EQ(partie, u"a"_s);
    EXPECT_EQ(source, u"b;c"_s);
    ExtraireJusquACaractere(source, u';', partie);
    // The call before took "b" and left "c". No separator remains now, so the whole rest becomes
    // the part and the source ends empty.
    ExtraireJusquACaractere(source, u';', partie);
    EXPECT_EQ(partie, u"c"_s);
    EXPECT_EQ(source, QString());
    // An empty source gives an empty part, overwriting the "c" of the previous call.
    ExtraireJusquACaractere(source, u';', partie);
    EXPECT_EQ(partie, QString());

    source = u"ligne 1\r\nligne 2"_s;
    ExtraireJusquASeparateur(source, u"\r\n", partie);
    EXPECT_EQ(partie, u"ligne 1"_s);
    EXPECT_EQ(source, u"ligne 2"_s);
    source = u"abc"_s;
    ExtraireJusquASeparateur(source, u"", partie);  // never found, so a loop ends
    EXPECT_EQ(partie, u"abc"_s);
    EXPECT_EQ(source, QString());
}

TEST(FonctionsChaines, CharacterTests) {
    EXPECT_TRUE(EstChiffre(u'0'));
    EXPECT_TRUE(EstChiffre(u'9'));
    EXPECT_FALSE(EstChiffre(u'a'));
    EXPECT_FALSE(EstChiffre(QChar(0x0663)));  // Arabic-Indic three is no digit here
    EXPECT_TRUE(CaractereDansChaine(u'b', u"abc"));
    EXPECT_FALSE(CaractereDansChaine(u'b', u""));
    // 0x7F is the last ASCII value, so it does not count as non-ASCII.
    EXPECT_FALSE(ContientNonAscii(u"abc\x7F"));
    EXPECT_TRUE(ContientNonAscii(u"abcé"));
    EXPECT_EQ(ComparerSansCasseNiAccents(u"ÉLÈVE", u"eleve"), 0);
    // Once accents are ignored the first text is a prefix of the second, and the shorter one comes
    // first.
    EXPECT_EQ(ComparerSansCasseNiAccents(u"eleve", u"élèves"), -1);
    EXPECT_EQ(ComparerSansCasseNiAccents(u"b", u"A"), 1);
}

TEST(FonctionsChaines, IntegersAreReadWithLeadingBlanksAndASignOnly) {
    const struct {
        const char16_t* texte;
        bool ok;
        int valeur;
    } cas[] = {
        {u"42", true, 42},
        {u" \t+7", true, 7},
        {u"-0012", true, -12},
        {u"2147483647", true, INT32_MAX},
        {u"-2147483648", true, INT32_MIN},
        {u"2147483648", false, 0},
        {u"-2147483649", false, 0},
        {u"99999999999999999999", false, 0},
        {u"7 ", false, 0},
        {u"\n7", false, 0},
        {u"1x", false, 0},
        {u"0x10", false, 0},
        {u"", false, 0},
        {u"  ", false, 0},
        {u"-", false, 0},
        {u"+-1", false, 0},
    };
    for (const auto& c : cas) {
        const QString texte = QString::fromUtf16(c.texte);
        // A value that no case expects, so that a failed parse which still wrote its output would
        // show.
        int valeur = -99;
        EXPECT_EQ(TryStrToInt(texte, valeur), c.ok) << texte.toStdString();
        EXPECT_EQ(valeur, c.ok ? c.valeur : -99) << texte.toStdString();  // untouched on failure
    }
}

TEST(FonctionsChaines, EncodingsAreDetectedConvertedAndReleased) {
    TEncoding* e = nullptr;
    // The mark wins over the ANSI default, and the result is its length in bytes, which tells
    // where the text starts.
    EXPECT_EQ(DetecterEncodage(QByteArray("\xEF\xBB\xBFx"), e, TEncoding::ANSI()), 3);
    EXPECT_EQ(e, TEncoding::UTF8());
    LibererEncodage(e);  // shared: only the reference goes
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(TEncoding::UTF8()->GetBytes(u"é"), QByteArray("\xC3\xA9"));

    // The release hands ownership to e, so LibererEncodage must be called on it; as with the
    // shared encoding above, the pointer is null afterwards.
    e = TEncoding::GetEncoding(CP_WINDOWS_1252).release();
    // Windows-1252 holds the first two characters but not the third, which comes back as a
    // question mark.
    EXPECT_EQ(ConvertirParEncodage(u"é€Ā", e), u"é€?"_s);
    LibererEncodage(e);
    EXPECT_EQ(e, nullptr);
    // UTF-8 can hold both, including the character stored as a surrogate pair.
    EXPECT_EQ(ConvertirParEncodage(u"Ā\U0001F600", TEncoding::UTF8()), u"Ā\U0001F600"_s);
}
