/*
 * Provides small text operations, some editing the caller's string in place and others returning a
 * new text or a view. The cutting functions consume their source, so a caller can loop over a
 * delimited list. The integer readers write their result only on success. The file-name builder
 * chains an encoding round trip with character removal.
 */
#include "foundation/runtime/FonctionsChaines.h"

#include <cstdint>

#include "platform/Locale.h"

namespace orv {

namespace {

// Line breaks are not blanks here, so the SupprimerBlancs functions and TryStrToInt stop at them,
// whereas Rogner takes them too.
bool EstBlanc(QChar c) {
    return c == u' ' || c == u'\t';
}

}  // namespace

QString CompleterAvecEspaces(QStringView texte, int largeur) {
    QString r = texte.toString();
    if (r.size() < largeur) r += QString(largeur - r.size(), u' ');
    return r;
}

void SupprimerCaracteres(QString& texte, QStringView caracteres) {
    texte.removeIf([&](QChar c) { return caracteres.contains(c); });
}

void RemplacerCaracteres(QString& texte, QStringView caracteres, QStringView remplacement) {
    QString r;
    r.reserve(texte.size());
    for (QChar c : std::as_const(texte)) {
        if (caracteres.contains(c))
            r += remplacement;
        else
            r += c;
    }
    texte = r;
}

int SupprimerBlancsDebut(QString& texte) {
    qsizetype n = 0;
    while (n < texte.size() && EstBlanc(texte[n])) ++n;
    texte.remove(0, n);
    return int(n);
}

int SupprimerBlancsFin(QString& texte) {
    qsizetype n = 0;
    while (n < texte.size() && EstBlanc(texte[texte.size() - 1 - n])) ++n;
    texte.chop(n);
    return int(n);
}

int SupprimerBlancs(QString& texte) {
    // On an all-blank text whichever call runs first takes everything and the other adds 0, so
    // three spaces give 3 in either order.
    return SupprimerBlancsDebut(texte) + SupprimerBlancsFin(texte);
}

QStringView Rogner(QStringView texte) {
    while (!texte.isEmpty() && texte.front().unicode() <= u' ') texte = texte.sliced(1);
    while (!texte.isEmpty() && texte.back().unicode() <= u' ') texte.chop(1);
    return texte;
}

void ExtraireJusquACaractere(QString& source, QChar caractere, QString& partie) {
    ExtraireJusquASeparateur(source, QStringView(&caractere, 1), partie);
}

void ExtraireJusquASeparateur(QString& source, QStringView separateur, QString& partie) {
    // An empty separator would be found at position 0 and never shorten `source`, which would trap
    // a repeating caller.
    const qsizetype p = separateur.isEmpty() ? -1 : source.indexOf(separateur);
    if (p < 0) {
        partie = std::exchange(source, QString());
        return;
    }
    // Copy before cutting: "a;b" gives "a" and leaves "b". "a;" leaves an empty source just as "a"
    // does, so a loop that stops there does not see the last empty piece.
    partie = source.left(p);
    source.remove(0, p + separateur.size());
}

bool EstChiffre(QChar caractere) {
    return caractere >= u'0' && caractere <= u'9';
}

bool TryStrToInt(QStringView texte, int& valeur) {
    qsizetype i = 0;
    while (i < texte.size() && EstBlanc(texte[i])) ++i;
    bool negatif = false;
    if (i < texte.size() && (texte[i] == u'+' || texte[i] == u'-')) negatif = texte[i++] == u'-';
    if (i >= texte.size()) return false;
    int64_t v = 0;
    for (; i < texte.size(); ++i) {
        if (!EstChiffre(texte[i])) return false;
        v = v * 10 + (texte[i].unicode() - u'0');
        // 2147483648 passes here because -2147483648 is valid; the positive one is refused after
        // the loop. Testing at each digit also keeps `v` far from overflowing.
        if (v > int64_t(INT32_MAX) + 1) return false;
    }
    if (negatif) v = -v;
    if (v > INT32_MAX) return false;
    valeur = int(v);
    return true;
}

bool CaractereDansChaine(QChar caractere, QStringView texte) {
    return texte.contains(caractere);
}

int ComparerSansCasseNiAccents(QStringView a, QStringView b) {
    return ComparerSansCasseNiAccentsLocale(a, b);
}

void LibererEncodage(TEncoding*& encodage) {
    if (!TEncoding::IsStandardEncoding(encodage)) delete encodage;
    encodage = nullptr;
}

int DetecterEncodage(QByteArrayView octets, TEncoding*& encodage, TEncoding* defaut) {
    return DetecterEncodageBOM(octets, encodage, defaut);
}

QString ConvertirParEncodage(QStringView texte, const TEncoding* encodage) {
    if (!encodage) encodage = TEncoding::Default();
    return encodage->GetString(encodage->GetBytes(texte));
}

bool ContientNonAscii(QStringView texte) {
    for (QChar c : texte)
        if (c.unicode() > 127) return true;
    return false;
}

QString ChaineVersNomFichier(QStringView texte) {
    QString r = ConvertirParEncodage(texte, TEncoding::ASCII());
    r.replace(u' ', u'_');
    // Removal comes after the conversion so that any "?" it substitutes goes as well. "A/B: 1?"
    // becomes "AB_1", and a name made only of removed characters comes out empty.
    SupprimerCaracteres(r, u"?*,\"~/\\<>:|");
    return r;
}

// Skips leading spaces only, while TryStrToInt also skips tabs. The sign must precede the prefix:
// "-$10" is -16, "$-10" is refused.
bool TryStrToIntBits(QStringView s, int bits, int64_t& AValeur) {
    while (!s.isEmpty() && s.front() == u' ') s = s.sliced(1);
    bool negatif = false;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        negatif = s.front() == u'-';
        s = s.sliced(1);
    }
    int base = 10;
    if (s.startsWith(u'$') || s.startsWith(u'x') || s.startsWith(u'X')) {
        base = 16;
        s = s.sliced(1);
    } else if (s.startsWith(u"0x") || s.startsWith(u"0X")) {
        base = 16;
        s = s.sliced(2);
    }
    if (s.isEmpty()) return false;
    const uint64_t maxHex = bits == 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
    const uint64_t maxDec = (uint64_t(1) << (bits - 1)) - (negatif ? 0 : 1);
    uint64_t v = 0;
    for (QChar qc : s) {
        const char16_t c = qc.unicode();
        unsigned chiffre;
        if (c >= u'0' && c <= u'9')
            chiffre = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            chiffre = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            chiffre = c - u'A' + 10;
        else
            return false;
        const uint64_t limite = base == 16 ? maxHex : maxDec;
        // Dividing first keeps the product from overflowing. With limit 2147483647 and v =
        // 214748364, digit 7 passes, while 8 gives (2147483647 - 8) / 10 = 214748363 and is
        // refused.
        if (v > (limite - chiffre) / base) return false;
        v = v * base + chiffre;
    }
    // Copies bit 31 upwards so that $FFFFFFFF reads as -1; for 64 bits the cast below is enough.
    if (base == 16 && bits == 32) v = uint64_t(int64_t(int32_t(uint32_t(v))));
    AValeur = negatif ? int64_t(0 - v) : int64_t(v);
    return true;
}

}  // namespace orv
