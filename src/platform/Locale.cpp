#include "platform/Locale.h"

#include <unicode/coll.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace orv {

namespace {

const icu::Locale& LocaleFrancaise() {
    static const icu::Locale l("fr", "FR");
    return l;
}

enum Force { Tertiaire, Secondaire, Primaire, NbForces };

// One master collator per strength, built once; each thread compares with its own clone,
// since an ICU collator must not be used by two threads at once.
std::mutex g_verrouMaitres;

icu::Collator& CollateurMaitre(Force f) {
    static std::array<std::unique_ptr<icu::Collator>, NbForces> maitres = [] {
        std::array<std::unique_ptr<icu::Collator>, NbForces> m;
        const icu::Collator::ECollationStrength forces[] = {icu::Collator::TERTIARY, icu::Collator::SECONDARY,
                                                            icu::Collator::PRIMARY};
        for (int i = 0; i < NbForces; ++i) {
            UErrorCode err = U_ZERO_ERROR;
            m[i].reset(icu::Collator::createInstance(LocaleFrancaise(), err));
            if (U_FAILURE(err) || !m[i]) throw std::runtime_error("ICU: collation française indisponible");
            m[i]->setStrength(forces[i]);
        }
        return m;
    }();
    return *maitres[f];
}

icu::Collator& Collateur(Force f) {
    thread_local std::array<std::unique_ptr<icu::Collator>, NbForces> locaux;
    auto& c = locaux[f];
    if (!c) {
        std::lock_guard verrou(g_verrouMaitres);
        c.reset(CollateurMaitre(f).clone());
    }
    return *c;
}

int Comparer(Force f, QStringView a, QStringView b) {
    UErrorCode err = U_ZERO_ERROR;
    const UCollationResult r =
        Collateur(f).compare(a.utf16(), int32_t(a.size()), b.utf16(), int32_t(b.size()), err);
    if (U_FAILURE(err)) {
        // Only an allocation failure can get here; fall back on code-unit order.
        return a.compare(b) < 0 ? -1 : (a.compare(b) > 0 ? 1 : 0);
    }
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

using FonctionCasse = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

QString ChangerCasse(FonctionCasse fonction, QStringView texte) {
    if (texte.isEmpty()) return {};
    QString r(texte.size(), Qt::Uninitialized);
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = fonction(reinterpret_cast<UChar*>(r.data()), int32_t(r.size()), texte.utf16(),
                         int32_t(texte.size()), "fr", &err);
    if (err == U_BUFFER_OVERFLOW_ERROR) {  // the mapping lengthened the text (ß -> SS)
        r.resize(n);
        err = U_ZERO_ERROR;
        n = fonction(reinterpret_cast<UChar*>(r.data()), int32_t(r.size()), texte.utf16(),
                     int32_t(texte.size()), "fr", &err);
    }
    if (U_FAILURE(err)) return texte.toString();
    r.resize(n);
    return r;
}

QString DepuisIcu(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

TFormatSettings ConstruireFormatSettings() {
    TFormatSettings fs;
    fs.DecimalSeparator = u',';
    fs.ThousandSeparator = QChar(0x00A0);
    fs.DateSeparator = u'/';
    fs.TimeSeparator = u':';
    fs.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    fs.LongDateFormat = QStringLiteral("dddd d mmmm yyyy");
    fs.ShortTimeFormat = QStringLiteral("hh:nn");
    fs.LongTimeFormat = QStringLiteral("hh:nn:ss");
    fs.TwoDigitYearCenturyWindow = 50;

    UErrorCode err = U_ZERO_ERROR;
    icu::DateFormatSymbols dfs(LocaleFrancaise(), err);
    if (U_FAILURE(err)) throw std::runtime_error("ICU: noms des mois et des jours indisponibles");
    int32_t n = 0;
    const icu::UnicodeString* mois =
        dfs.getMonths(n, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    for (int i = 0; i < 12 && i < n; ++i) fs.LongMonthNames[i] = DepuisIcu(mois[i]);
    mois = dfs.getMonths(n, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
    for (int i = 0; i < 12 && i < n; ++i) fs.ShortMonthNames[i] = DepuisIcu(mois[i]);
    // ICU numbers the weekdays from 1 (Sunday); entry 0 is unused.
    const icu::UnicodeString* jours =
        dfs.getWeekdays(n, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    for (int i = 0; i < 7 && i + 1 < n; ++i) fs.LongDayNames[i] = DepuisIcu(jours[i + 1]);
    jours = dfs.getWeekdays(n, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
    for (int i = 0; i < 7 && i + 1 < n; ++i) fs.ShortDayNames[i] = DepuisIcu(jours[i + 1]);
    return fs;
}

}  // namespace

int AnsiCompareStr(QStringView a, QStringView b) {
    return Comparer(Tertiaire, a, b);
}
namespace {
// Digits, Latin letters and the blank: one primary weight each in the French collation,
// ordered blank < digits < letters, with no contraction and no expansion.
// The lower case of each simple character; 0 for the others.
struct TableSimples {
    char Minuscule[128] = {};
    constexpr TableSimples() {
        Minuscule[int(' ')] = ' ';
        for (int c = 0; c < 10; ++c) Minuscule['0' + c] = char('0' + c);
        for (int c = 0; c < 26; ++c) Minuscule['a' + c] = Minuscule['A' + c] = char('a' + c);
    }
};
constexpr TableSimples kSimples;

// Six-bit codes in the order of the French collation's primary weights: 1 ends a text,
// then the blank, the hyphen, the full stop (logins), the apostrophe, the digits and the
// letters; accented Latin letters weigh as their base letter (the accent is a secondary
// difference). 0: any other character (expansions such as "œ", other punctuation, marks
// that may weigh nothing).
struct TableCodesTri {
    uint8_t Codes[256] = {};
    constexpr TableCodesTri() {
        Codes[u' '] = 2;
        Codes[u'-'] = 3;
        Codes[u'.'] = 4;
        Codes[u'\''] = 5;
        for (int c = 0; c < 10; ++c) Codes['0' + c] = uint8_t(6 + c);
        for (int c = 0; c < 26; ++c) Codes['a' + c] = Codes['A' + c] = uint8_t(16 + c);
        // Latin-1 letters: À-Ý and à-ý, each base letter or 0.
        const char bases[] = "aaaaaa_ceeeeiiii_nooooo__uuuuy__";
        for (int i = 0; i < 32; ++i)
            if (bases[i] != '_') Codes[0xC0 + i] = Codes[0xE0 + i] = Codes[uint8_t(bases[i])];
        Codes[0xFF] = Codes[uint8_t('y')];  // ÿ
    }
};
constexpr TableCodesTri kCodesTri;
}  // namespace

uint64_t PrefixeTri(QStringView texte) {
    uint64_t p = 0;
    const qsizetype n = std::min<qsizetype>(texte.size(), 10);
    int decalage = 58;
    for (qsizetype i = 0; i < n; ++i, decalage -= 6) {
        const char16_t c = texte[i].unicode();
        const uint64_t code = c < 256 ? kCodesTri.Codes[c] : 0;
        if (code == 0) return p;
        p |= code << decalage;
    }
    if (n == texte.size() && decalage >= 4) p |= uint64_t(1) << decalage;
    return p;
}

uint64_t PrefixeTriSuite(QStringView texte) {
    return PrefixeTri(texte.size() > 10 ? texte.sliced(10) : QStringView());
}

void AjouterCleTriTexte(QStringView texte, QByteArray& ACle) {
    icu::Collator& c = Collateur(Secondaire);
    const qsizetype debut = ACle.size();
    // Room for most keys at once: a few bytes a character for the two levels.
    qsizetype place = 3 * texte.size() + 16;
    for (;;) {
        ACle.resize(debut + place);
        const int32_t n = c.getSortKey(texte.utf16(), int32_t(texte.size()),
                                       reinterpret_cast<uint8_t*>(ACle.data() + debut), int32_t(place));
        if (n <= 0) {
            // Only an allocation failure gets here: an empty key, still ended.
            ACle.resize(debut + 1);
            ACle[debut] = '\0';
            return;
        }
        if (n <= place) {
            ACle.resize(debut + n);
            return;
        }
        place = n;
    }
}

bool EcrireCleTriSimple(QStringView texte, char* ADestination) {
    const char16_t* c = texte.utf16();
    bool simple = true;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const char m = c[i] < 128 ? kSimples.Minuscule[c[i]] : '\0';
        simple &= m != '\0';
        ADestination[i] = m;
    }
    ADestination[texte.size()] = '\0';
    return simple;
}

namespace {
// The rank of each accented letter's accent among the accents of the coded letters, in
// the collator's order of secondary weights, from 2 (1 is no accent); 0 for the others.
// Read once from the collator: the secondary part of a letter's key, after the level
// separator, is the base letter's common weight then the accent's.
struct TableAccents {
    uint8_t Rang[256] = {};
    TableAccents() {
        std::vector<std::pair<QByteArray, int>> accents;
        for (int c = 0xC0; c < 0x100; ++c) {
            if (kCodesTri.Codes[c] == 0) continue;
            QByteArray cle;
            const char16_t lettre = char16_t(c);
            AjouterCleTriTexte(QStringView(&lettre, 1), cle);
            const qsizetype separateur = cle.indexOf('\x01');
            accents.emplace_back(separateur < 0 ? QByteArray() : cle.mid(separateur + 1), c);
        }
        std::sort(accents.begin(), accents.end());
        int rang = 1;
        for (size_t i = 0; i < accents.size(); ++i) {
            if (i == 0 || accents[i].first != accents[i - 1].first) ++rang;
            Rang[accents[i].second] = uint8_t(rang);
        }
    }
};

const TableAccents& Accents() {
    static const TableAccents accents;
    return accents;
}
}  // namespace

int AnsiCompareText(QStringView a, QStringView b) {
    // Keys compare texts all day long. While both texts hold only characters of one known
    // primary weight each (kCodesTri: blank, punctuation of names and logins, digits,
    // Latin letters with or without their accent), they compare as the collator's two
    // levels would: the first primary weight that differs, then the shorter text, then
    // the first accent that differs; case weighs nothing. Anything else goes to the collator.
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* x = a.utf16();
    const char16_t* y = b.utf16();
    int accents = 0;  // the first accent that differs decides when the primary weights do not
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t cx = x[i], cy = y[i];
        const uint8_t px = cx < 256 ? kCodesTri.Codes[cx] : 0;
        if (cx == cy) {
            if (px) continue;
            return Comparer(Secondaire, a, b);
        }
        const uint8_t py = cy < 256 ? kCodesTri.Codes[cy] : 0;
        if (!px || !py) return Comparer(Secondaire, a, b);
        if (px != py) return px < py ? -1 : 1;
        if (accents == 0) {
            // Same letter, other case or accent: an unaccented letter has rank 0, before all.
            const TableAccents& t = Accents();
            if (t.Rang[cx] != t.Rang[cy]) accents = t.Rang[cx] < t.Rang[cy] ? -1 : 1;
        }
    }
    if (a.size() != b.size()) {
        // The longer text's next character weighs: the shorter sorts first.
        const char16_t c = (a.size() > n ? x : y)[n];
        if (c >= 256 || !kCodesTri.Codes[c]) return Comparer(Secondaire, a, b);
        return a.size() < b.size() ? -1 : 1;
    }
    return accents;
}

namespace {
// Six-bit groups written from the top, as in a sort prefix; the first unknown group (0)
// or the lack of room closes them, leaving the rest unknown.
struct TGroupesTri {
    uint64_t Groupes = 0;
    int Decalage = 58;
    bool Ajouter(uint64_t AGroupe) {
        if (AGroupe == 0 || Decalage < 4) {
            Decalage = -1;
            return false;
        }
        Groupes |= AGroupe << Decalage;
        Decalage -= 6;
        return true;
    }
};

// The primary weights of the text from `debut`, then its end (1, before any weight).
bool AjouterPrimairesTri(TGroupesTri& AGroupes, QStringView texte, qsizetype debut) {
    for (qsizetype i = debut; i < texte.size(); ++i) {
        const char16_t c = texte[i].unicode();
        if (!AGroupes.Ajouter(c < 256 ? kCodesTri.Codes[c] : 0)) return false;
    }
    return AGroupes.Ajouter(1);
}

// The accents of a text whose primary weights are known, for texts of equal primary
// weights: each accented letter as 63 minus its place (an accent sooner weighs more than
// none there) then its rank, then 1 to end them; the first accent that differs decides,
// as in AnsiCompareText. Places past 61 are left unknown.
bool AjouterAccentsTri(TGroupesTri& AGroupes, QStringView texte) {
    const TableAccents& accents = Accents();
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const char16_t c = texte[i].unicode();
        const uint8_t rang = c < 256 ? accents.Rang[c] : 0;
        if (rang == 0) continue;
        if (!AGroupes.Ajouter(i <= 61 ? uint64_t(63 - i) : 0) || !AGroupes.Ajouter(rang)) return false;
    }
    return AGroupes.Ajouter(1);
}
}  // namespace

uint64_t PrefixeTriSuiteCle(QStringView premier, const QStringView* suivant) {
    TGroupesTri g;
    // A text of ten characters or more goes on past its prefix; a shorter one ends in it.
    if (premier.size() >= 10 && !AjouterPrimairesTri(g, premier, 10)) return g.Groupes;
    if (AjouterAccentsTri(g, premier) && suivant && AjouterPrimairesTri(g, *suivant, 0))
        AjouterAccentsTri(g, *suivant);
    return g.Groupes;
}

bool AjouterCleTriLatine(QStringView texte, QByteArray& ACle) {
    const TableAccents& accents = Accents();
    const char16_t* c = texte.utf16();
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i)
        if (c[i] >= 256 || kCodesTri.Codes[c[i]] == 0) return false;
    const qsizetype debut = ACle.size();
    ACle.resize(debut + 3 * n + 2);
    char* d = ACle.data() + debut;
    // Primary weights over the whole text, then the accents: the collator's two levels.
    for (qsizetype i = 0; i < n; ++i) *d++ = char(kCodesTri.Codes[c[i]]);
    *d++ = '\x01';
    for (qsizetype i = 0; i < n; ++i) {
        *d++ = '\x01';
        if (accents.Rang[c[i]]) *d++ = char(accents.Rang[c[i]]);
    }
    *d++ = '\0';
    ACle.resize(d - ACle.constData());
    return true;
}

int ComparerSansCasseNiAccentsLocale(QStringView a, QStringView b) {
    return Comparer(Primaire, a, b);
}

QString AnsiUpperCase(QStringView texte) {
    return ChangerCasse(&u_strToUpper, texte);
}
QString AnsiLowerCase(QStringView texte) {
    return ChangerCasse(&u_strToLower, texte);
}

bool NomsIsoLocale(uint32_t lcid, QString& langue, QString& pays) {
    langue.clear();
    pays.clear();
    if (lcid == 0) return false;
    char id[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = uloc_getLocaleForLCID(lcid, id, sizeof id, &err);
    if (U_FAILURE(err) || n <= 0) return false;
    char l[ULOC_LANG_CAPACITY] = {}, p[ULOC_COUNTRY_CAPACITY] = {};
    uloc_getLanguage(id, l, sizeof l, &err);
    uloc_getCountry(id, p, sizeof p, &err);
    if (U_FAILURE(err) || !*l) return false;
    langue = QString::fromLatin1(l);
    pays = QString::fromLatin1(p);
    return true;
}

const TFormatSettings& FormatSettings() {
    static const TFormatSettings fs = ConstruireFormatSettings();
    return fs;
}

}  // namespace orv
