/*
 * Keeps typed values in a tree addressed by dotted paths, and converts such trees to and from XML
 * and sets of bytes to and from text. A level is a vector sorted by name and searched by halves;
 * an entry owns its value, and a value of kind tvProprietes owns the level below it. Writes go
 * through Stocker, which creates missing levels, while reads go through ChercherValeur, which
 * raises when a path crosses a plain value, or Trouver, which answers null. The XML saver walks
 * the tree recursively, one element for each entry. An update reads into a separate tree first,
 * then copies over the paths that the reference tree already has.
 */
#include "foundation/settings/Proprietes.h"

#include <libxml/tree.h>

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "foundation/runtime/Empreintes.h"
#include "foundation/runtime/FluxTexte.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "platform/Locale.h"

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// Names of one level: without case, in the locale's order.
int ComparerNoms(const QString& a, const QString& b) {
    // Entries are inserted and searched by this one order, so it must not change while a tree is
    // alive. Names that differ by case alone are the same name: adding "Total" after "total" is a
    // duplicate.
    return AnsiCompareText(a, b);
}
// Case counts here, unlike for names: "Abc" and "abc" are two different string values.
bool MemesTextes(const QString& a, const QString& b) {
    return AnsiSameStr(a, b);
}

// The message receives the kinds as enumeration numbers, the expected one first and the one found
// second.
[[noreturn]] void LeverTypeMismatch(TProprietes::TypeTypeProp attendu, TProprietes::TypeTypeProp trouve) {
    throw EExceptionProprieteTypeMismatch(Proprietes_RS_TypeMismatch, {int(attendu), int(trouve)});
}

// Items of an array are stored as "_0", "_1" and so on. Sorted as text, "_10" can stand before
// "_2", so arrays are read back by name and not by position in the level.
QString NomItem(int i) {
    return u"_"_s + QString::number(i);
}

// Control characters count as blank too, but a no-break space (U+00A0) does not.
bool EstBlanc(QChar c) {
    return c.unicode() <= u' ';  // as Rogner
}

// Raises instead of answering false, so one bad number in the XML ends the whole read.
int64_t StrToIntBits(const QString& s, int bits) {
    int64_t v;
    if (!TryStrToIntBits(s, bits, v)) throw EConvertError(SysConst_SInvalidInteger, {s});
    return v;
}

// A real with "." as decimal separator; blanks around are allowed.
bool LireReel(const QString& texte, long double& AValeur) {
    QStringView s = Rogner(texte);
    // The sign is taken off by hand because std::from_chars does not accept a leading "+".
    bool negatif = false;
    if (s.startsWith(u'+') || s.startsWith(u'-')) {
        negatif = s.front() == u'-';
        s = s.sliced(1);
    }
    // The infinities and NaN are matched without case, so what FormaterReel writes for them can be
    // read back.
    if (s.compare(u"INF", Qt::CaseInsensitive) == 0) {
        AValeur = negatif ? -HUGE_VALL : HUGE_VALL;
        return true;
    }
    if (s.compare(u"NAN", Qt::CaseInsensitive) == 0) {
        AValeur = std::nanl("");
        return true;
    }
    // One sign has already been removed, and from_chars would accept a further minus: without this
    // test "--5" would be read as 5.
    if (s.isEmpty() || s.front() == u'+' || s.front() == u'-') return false;
    const QByteArray ascii = s.toLatin1();
    long double v = 0;
    auto [fin, erreur] = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), v);
    // The whole text must be used: "1,5" stops at the comma and is refused, as is a number too
    // large for the type. AValeur is then left unchanged.
    if (erreur != std::errc() || fin != ascii.constData() + ascii.size()) return false;
    AValeur = negatif ? -v : v;
    return true;
}

long double StrToFloatPoint(const QString& s) {
    long double v;
    if (!LireReel(s, v)) throw EConvertError(SysConst_SInvalidFloat, {s});
    return v;
}

// General format with 15 significant digits, "." as decimal separator: fixed notation
// unless the decimal point would fall more than 15 digits left or 4 digits right of
// the first significant digit.
QString FormaterReel(long double v) {
    // NaN and the infinities leave first, since their text has no exponent to cut at below.
    if (std::isnan(v)) return u"NAN"_s;
    if (std::isinf(v)) return v > 0 ? u"INF"_s : u"-INF"_s;
    // Negative zero is written "0" as well, so its sign is not kept.
    if (v == 0) return u"0"_s;
    char buf[64];
    // One digit before the point and 14 after it make the 15 significant digits. Rounding happens
    // here, so a carry is already in the exponent when the digits are laid out. 1234.5 gives
    // "1.23450000000000e+03", then the digits "12345" once the zeros at the end are dropped.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const std::string sci(buf, res.ptr);
    const bool negatif = sci[0] == '-';
    const size_t debut = negatif ? 1 : 0;
    const size_t e = sci.find('e');
    std::string chiffres;
    for (size_t i = debut; i < e; ++i)
        if (sci[i] != '.') chiffres += sci[i];
    while (chiffres.size() > 1 && chiffres.back() == '0') chiffres.pop_back();
    const int exposant = std::stoi(sci.substr(e + 1));
    // For 1234.5 the exponent is 3, so 4 digits stand before the point and the last branch gives
    // "1234.5".
    const int point = exposant + 1;  // digits before the decimal point
    std::string r = negatif ? "-" : "";
    const int n = int(chiffres.size());
    // The limits by example: 1E14 has point 15 and is written out in full, while 1E15 has point 16
    // and becomes "1E15". On the small side 0.0001 has point -3 and stays fixed, and 0.00001 has
    // point -4 and becomes "1E-5".
    if (point > 15 || point < -3) {
        r += chiffres[0];
        // Appended piece by piece: GCC 12 warns of a bogus memcpy size in "." + a string.
        if (n > 1) r.append(1, '.').append(chiffres, 1);
        r.append(1, 'E').append(std::to_string(exposant));
    } else if (point <= 0) {
        // For 0.05 the exponent is -2 and point is -1: one zero goes between "0." and the digit 5.
        r += "0." + std::string(-point, '0') + chiffres;
    } else if (point >= n) {
        // The digits ran out before the decimal point, because zeros at the end were dropped: 1200
        // has the digits "12" and point 4, so two zeros are put back.
        r += chiffres + std::string(point - n, '0');
    } else {
        r += chiffres.substr(0, point) + "." + chiffres.substr(point);
    }
    return QString::fromLatin1(r.data(), qsizetype(r.size()));
}

bool StrToBool(const QString& s) {
    long double v;
    // A number is tried first, and any value other than zero is true, which covers the "-1" that
    // EcrireNoeuds writes. An empty text, as from a missing attribute, is neither a number nor a
    // word and raises.
    if (LireReel(s, v)) return v != 0;
    const QStringView t = Rogner(s);
    if (t.compare(u"true", Qt::CaseInsensitive) == 0) return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0) return false;
    throw EConvertError(Proprietes_RS_BooleenIncorrect, {s});
}

// Hexadecimal pairs into at most AMax bytes; an odd last digit is ignored.
QByteArray DepuisHexa(const QString& texte, int AMax) {
    const QStringView s = Rogner(texte);
    // Halving the length drops an odd last digit: "ABC" gives the single byte AB. The bound AMax
    // keeps a set within its 32 bytes, and digits past it are not looked at.
    const int n = int(std::min<qsizetype>(s.size() / 2, AMax));
    QByteArray r(n, '\0');
    for (int i = 0; i < n; ++i) {
        bool ok;
        const uint v = s.mid(2 * i, 2).toUInt(&ok, 16);
        // toUInt accepts a sign, so without this test the pair "+5" would pass as the byte 5.
        if (!ok || s[2 * i] == u'+' || s[2 * i] == u'-')
            throw EConvertError(SysConst_SInvalidInteger, {texte});
        r[i] = char(v);
    }
    return r;
}

// An absent attribute and an empty one both give an empty text. The string from xmlGetProp belongs
// to the caller, hence the xmlFree after conversion.
QString Attribut(xmlNodePtr n, const char* nom) {
    xmlChar* v = xmlGetProp(n, BAD_CAST nom);
    if (!v) return {};
    QString r = QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return r;
}

}  // namespace

// ---- TypeValeurProp

TProprietes::TypeValeurProp TProprietes::TypeValeurProp::DeDateTime(TDateTime v) {
    // Setting the kind explicitly keeps a date apart from a real of the same value: AsExtended on
    // it raises, and it is saved under its own tag.
    TypeValeurProp r;
    r.TypeProp = tvTDateTime;
    r.VTDateTime = v;
    return r;
}

// There is no conversion between kinds: an entry stored as tvInteger raises when read with
// AsInt64, even though the number would fit.
void TProprietes::TypeValeurProp::Verifier(TypeTypeProp attendu) const {
    if (TypeProp != attendu) LeverTypeMismatch(attendu, TypeProp);
}

int32_t TProprietes::TypeValeurProp::AsInteger() const {
    Verifier(tvInteger);
    return VInteger;
}
uint32_t TProprietes::TypeValeurProp::AsCardinal() const {
    Verifier(tvCardinal);
    return VCardinal;
}
int64_t TProprietes::TypeValeurProp::AsInt64() const {
    Verifier(tvInt64);
    return VInt64;
}
long double TProprietes::TypeValeurProp::AsExtended() const {
    Verifier(tvExtended);
    return VExtended;
}
TDateTime TProprietes::TypeValeurProp::AsTDateTime() const {
    Verifier(tvTDateTime);
    return VTDateTime;
}
QString TProprietes::TypeValeurProp::AsString() const {
    Verifier(tvString);
    return VString;
}
bool TProprietes::TypeValeurProp::AsBoolean() const {
    Verifier(tvBoolean);
    return VBoolean;
}
// Hands out the pointer itself and not a copy. The tree still owns it, so it must not be deleted
// and is good only while its entry lives.
TProprietes* TProprietes::TypeValeurProp::AsProprietes() const {
    Verifier(tvProprietes);
    return VProprietes;
}
TProprietes::TypeByteSet TProprietes::TypeValeurProp::AsSet() const {
    Verifier(tvSet);
    return VSet;
}
// Stored as a 32-bit integer and narrowed without a range check: 40000 comes back as -25536.
int16_t TProprietes::TypeValeurProp::AsSmallInt() const {
    return int16_t(AsInteger());
}
int8_t TProprietes::TypeValeurProp::AsShortInt() const {
    return int8_t(AsInteger());
}

// Reads "_0" up to the number of entries less one, so the names must have no gap. With "_0", "_1"
// and a foreign "x", the count is 3, "_2" is looked for and GetAvecException raises.
TIntegerDynArray TProprietes::TypeValeurProp::AsIntegers() const {
    const TProprietes* p = AsProprietes();
    TIntegerDynArray r;
    r.reserve(p->NbProprietes());
    for (int i = 0; i < p->NbProprietes(); ++i) r.append(p->GetAvecException(NomItem(i)).AsInteger());
    return r;
}

TStringDynArray TProprietes::TypeValeurProp::AsStrings() const {
    const TProprietes* p = AsProprietes();
    TStringDynArray r;
    r.reserve(p->NbProprietes());
    for (int i = 0; i < p->NbProprietes(); ++i) r.append(p->GetAvecException(NomItem(i)).AsString());
    return r;
}

// Values of different kinds are unequal even when they show the same number, such as an integer 1
// and a cardinal 1.
bool TProprietes::TypeValeurProp::operator==(const TypeValeurProp& o) const {
    if (TypeProp != o.TypeProp) return false;
    switch (TypeProp) {
        case tvInteger:
            return VInteger == o.VInteger;
        case tvCardinal:
            return VCardinal == o.VCardinal;
        case tvInt64:
            return VInt64 == o.VInt64;
        // The tolerance follows the smaller magnitude but does not fall below 1E-16. Around 1000
        // it is 1E-13; around 0.001 the relative part would be 1E-19, so the floor applies.
        case tvExtended: {
            const long double ecart = std::fabs(VExtended - o.VExtended);
            const long double tolerance = std::min(std::fabs(VExtended), std::fabs(o.VExtended)) * 1E-16L;
            return ecart <= std::max(tolerance, 1E-16L);
        }
        case tvString:
            return MemesTextes(VString, o.VString);
        case tvBoolean:
            return VBoolean == o.VBoolean;
        // Compares the pointers: two sub-trees with equal contents at different addresses are
        // unequal.
        case tvProprietes:
            return VProprietes == o.VProprietes;
        case tvSet:
            return VSet == o.VSet;
        case tvBlob:
            return VBuffer == o.VBuffer;
        // Dates are compared exactly, without the tolerance given to tvExtended.
        case tvTDateTime:
            return VTDateTime == o.VTDateTime;
    }
    return false;
}

// ---- TValeurProp

TProprietes::TValeurProp::TValeurProp(const TypeValeurProp& AValeur) : FValeur(AValeur) {
    // Each tree owns what it frees: a sub-tree seen through a value is copied.
    if (FValeur.TypeProp == tvProprietes)
        FValeur.VProprietes =
            AValeur.VProprietes ? AValeur.VProprietes->CreerCopie().release() : new TProprietes;
    FValeur.SeraFinalise = true;
}

// Takes the sub-tree over without copying it. A null one becomes an empty tree, because the
// methods that go down a path follow VProprietes without testing it.
TProprietes::TValeurProp::TValeurProp(std::unique_ptr<TProprietes> ASousArbre) {
    FValeur.TypeProp = tvProprietes;
    FValeur.VProprietes = ASousArbre ? ASousArbre.release() : new TProprietes;
    FValeur.SeraFinalise = true;
}

// The kind decides whether the pointer is deleted. Code that gives the sub-tree away must
// therefore first take the pointer out, as DetacherSousPropriete does.
TProprietes::TValeurProp::~TValeurProp() {
    if (FValeur.TypeProp == tvProprietes) delete FValeur.VProprietes;
}

// An array is a sub-tree with one entry per item: {5, 7} becomes "_0" = 5 and "_1" = 7. An empty
// array gives an empty sub-tree, which remains distinct from a missing property.
std::unique_ptr<TProprietes::TValeurProp> TProprietes::TValeurProp::CreateIntegers(
    const TIntegerDynArray& AValeurs) {
    auto p = std::make_unique<TProprietes>();
    for (int i = 0; i < AValeurs.size(); ++i) p->Ajouter(NomItem(i), AValeurs[i]);
    return std::make_unique<TValeurProp>(std::move(p));
}

std::unique_ptr<TProprietes::TValeurProp> TProprietes::TValeurProp::CreateStrings(
    const TStringDynArray& AValeurs) {
    auto p = std::make_unique<TProprietes>();
    for (int i = 0; i < AValeurs.size(); ++i) p->Ajouter(NomItem(i), AValeurs[i]);
    return std::make_unique<TValeurProp>(std::move(p));
}

std::unique_ptr<TProprietes::TValeurProp> TProprietes::TValeurProp::CreateSet(int ATaille, const void* ASet) {
    TypeValeurProp v;
    v.TypeProp = tvSet;
    // The copy is held to the 32 bytes of a set: a larger ATaille is cut, a negative one copies
    // nothing, and a null ASet is not read.
    if (ASet) std::memcpy(v.VSet.data(), ASet, std::clamp(ATaille, 0, 32));
    return std::make_unique<TValeurProp>(v);
}

std::unique_ptr<TProprietes::TValeurProp> TProprietes::TValeurProp::CreateBlob(const void* ABuffer,
                                                                               int ATaille) {
    TypeValeurProp v;
    v.TypeProp = tvBlob;
    // A null buffer or a size of zero or less gives an empty blob and not an error.
    if (ABuffer && ATaille > 0) v.VBuffer = QByteArray(static_cast<const char*>(ABuffer), ATaille);
    return std::make_unique<TValeurProp>(v);
}

std::unique_ptr<TProprietes::TValeurProp> TProprietes::TValeurProp::CreateBlobFromStream(QIODevice& AStream) {
    TypeValeurProp v;
    v.TypeProp = tvBlob;
    // Reads from the stream's current position to its end, so the caller must place the stream
    // beforehand.
    v.VBuffer = AStream.readAll();
    return std::make_unique<TValeurProp>(v);
}

std::unique_ptr<TProprietes::TValeurProp> TProprietes::TValeurProp::CreateBlobVide() {
    return CreateBlob(nullptr, 0);
}

// ---- TProprietes

TProprietes::~TProprietes() {
    Vider();
}

// Frees the values and, through them, the sub-trees; pointers obtained earlier from AsProprietes
// are dangling afterwards.
void TProprietes::Vider() {
    FProps.clear();
}

// A deep copy: the constructor of TValeurProp copies each sub-tree by calling this method again.
// The entries are already sorted, so they are appended without a search.
std::unique_ptr<TProprietes> TProprietes::CreerCopie() const {
    auto copie = std::make_unique<TProprietes>();
    copie->FProps.reserve(FProps.size());
    for (const Entree& e : FProps)
        copie->FProps.push_back({e.Nom, std::make_unique<TValeurProp>(e.Valeur->FValeur)});
    return copie;
}

// Cuts at the first dot: "a.b.c" gives "a" and "b.c". A dot in front raises, so "a..b" fails one
// level down, where the rest is ".b". "a." leaves an empty rest and means the same as "a".
void TProprietes::ScinderChemin(QStringView APath, QString& ATete, QString& AReste) {
    const qsizetype point = APath.indexOf(u'.');
    if (point == 0) throw EExceptionProprietePathInvalide(Proprietes_RS_SeparateurMalPlace, {u"."_s, APath});
    if (point < 0) {
        ATete = APath.toString();
        AReste.clear();
    } else {
        ATete = APath.first(point).toString();
        AReste = APath.sliced(point + 1).toString();
    }
}

// Gives the index of the name, or the complement of the place where it belongs, which is negative
// even for place 0. With "a" and "c" present, "b" gives ~1 = -2, and applying ~ again gives the
// insertion index 1.
int TProprietes::Chercher(const QString& ANom) const {
    int bas = 0, haut = int(FProps.size()) - 1;
    while (bas <= haut) {
        const int milieu = (bas + haut) / 2;
        const int c = ComparerNoms(FProps[milieu].Nom, ANom);
        if (c == 0) return milieu;
        if (c < 0)
            bas = milieu + 1;
        else
            haut = milieu - 1;
    }
    return ~bas;
}

// Every write ends here, one recursive call for each level of the path. AEntree is owned by the
// call, so it is freed if an exception leaves the method.
void TProprietes::Stocker(QStringView APathProp, std::unique_ptr<TValeurProp> AEntree, bool ARemplacer) {
    QString tete, reste;
    ScinderChemin(APathProp, tete, reste);
    int i = Chercher(tete);
    if (!reste.isEmpty()) {
        // A missing level on the way is created as an empty sub-tree at its sorted place: storing
        // "a.b" in an empty tree first makes "a".
        if (i < 0) {
            FProps.insert(FProps.begin() + ~i,
                          Entree{tete, std::make_unique<TValeurProp>(std::make_unique<TProprietes>())});
            // The new entry now stands at the insertion index, so the steps below can treat it
            // like one that was found.
            i = ~i;
        }
        const TypeValeurProp& v = FProps[i].Valeur->FValeur;
        // A plain value cannot have children: with "a" holding an integer, writing "a.b" raises
        // and does not replace it.
        if (v.TypeProp != tvProprietes)
            throw EExceptionProprietePathInvalide(Proprietes_RS_PathInvalideEcriture,
                                                  {int(v.TypeProp), int(tvProprietes)});
        v.VProprietes->Stocker(reste, std::move(AEntree), ARemplacer);
        return;
    }
    if (i >= 0) {
        // This is the whole difference between Ajouter and Affecter: the first refuses a name
        // already there, the second replaces its value whatever the old kind was.
        if (!ARemplacer) throw EStringListError(RTLConsts_SDuplicateString);
        FProps[i].Valeur = std::move(AEntree);  // the old entry is freed
        return;
    }
    // Inserting at the place the search gave keeps the level sorted, which Chercher depends on.
    FProps.insert(FProps.begin() + ~i, Entree{tete, std::move(AEntree)});
}

void TProprietes::Ajouter(QStringView APathProp, const TypeValeurProp& AVal) {
    Stocker(APathProp, std::make_unique<TValeurProp>(AVal), false);
}
// The new value is built before the old entry is touched, so a sub-tree may be assigned from a
// value held in the same tree.
void TProprietes::Affecter(QStringView APathProp, const TypeValeurProp& AVal) {
    Stocker(APathProp, std::make_unique<TValeurProp>(AVal), true);
}
// Unlike the overload that takes a value, this one adopts the sub-tree without a copy. If storing
// fails, the sub-tree is freed with its entry.
void TProprietes::Ajouter(QStringView APathProp, std::unique_ptr<TProprietes> ASousArbre) {
    Stocker(APathProp, std::make_unique<TValeurProp>(std::move(ASousArbre)), false);
}
void TProprietes::Affecter(QStringView APathProp, std::unique_ptr<TProprietes> ASousArbre) {
    Stocker(APathProp, std::make_unique<TValeurProp>(std::move(ASousArbre)), true);
}
void TProprietes::AjouterIntegers(QStringView APathProp, const TIntegerDynArray& AVal) {
    Stocker(APathProp, TValeurProp::CreateIntegers(AVal), false);
}
// The whole sub-tree is replaced, so a shorter array leaves no items of the longer one behind.
void TProprietes::AffecterIntegers(QStringView APathProp, const TIntegerDynArray& AVal) {
    Stocker(APathProp, TValeurProp::CreateIntegers(AVal), true);
}
void TProprietes::AjouterStrings(QStringView APathProp, const TStringDynArray& AVal) {
    Stocker(APathProp, TValeurProp::CreateStrings(AVal), false);
}
void TProprietes::AffecterStrings(QStringView APathProp, const TStringDynArray& AVal) {
    Stocker(APathProp, TValeurProp::CreateStrings(AVal), true);
}
void TProprietes::AjouterSet(QStringView APathProp, const void* ASet, int ATaille) {
    Stocker(APathProp, TValeurProp::CreateSet(ATaille, ASet), false);
}
void TProprietes::AffecterSet(QStringView APathProp, const void* ASet, int ATaille) {
    Stocker(APathProp, TValeurProp::CreateSet(ATaille, ASet), true);
}
void TProprietes::AjouterBlob(QStringView APathProp, const void* ABuffer, int ATaille) {
    Stocker(APathProp, TValeurProp::CreateBlob(ABuffer, ATaille), false);
}
void TProprietes::AffecterBlob(QStringView APathProp, const void* ABuffer, int ATaille) {
    Stocker(APathProp, TValeurProp::CreateBlob(ABuffer, ATaille), true);
}
// The stream is read before the path is examined; when the name already exists, the exception
// comes after the stream has been consumed.
void TProprietes::AjouterBlob(QStringView APathProp, QIODevice& AStream) {
    Stocker(APathProp, TValeurProp::CreateBlobFromStream(AStream), false);
}
void TProprietes::AffecterBlob(QStringView APathProp, QIODevice& AStream) {
    Stocker(APathProp, TValeurProp::CreateBlobFromStream(AStream), true);
}

// False means that a name on the path is missing, and AValeur is then unchanged. A path that goes
// on below a plain value raises instead, so that a structure error is not taken for an absent
// property.
bool TProprietes::ChercherValeur(QStringView APathProp, TypeValeurProp& AValeur) const {
    QString tete, reste;
    ScinderChemin(APathProp, tete, reste);
    const int i = Chercher(tete);
    if (i < 0) return false;
    const TypeValeurProp& v = FProps[i].Valeur->FValeur;
    if (reste.isEmpty()) {
        AValeur = v;
        return true;
    }
    if (v.TypeProp != tvProprietes)
        throw EExceptionProprietePathInvalide(Proprietes_RS_PathInvalideLecture,
                                              {int(v.TypeProp), int(tvProprietes)});
    return v.VProprietes->ChercherValeur(reste, AValeur);
}

// Makes the same descent as ChercherValeur but answers null when the path crosses a plain value. A
// misplaced dot still raises.
const TProprietes::TValeurProp* TProprietes::Trouver(QStringView APathProp) const {
    QString tete, reste;
    ScinderChemin(APathProp, tete, reste);
    const int i = Chercher(tete);
    if (i < 0) return nullptr;
    const TValeurProp* e = FProps[i].Valeur.get();
    if (reste.isEmpty()) return e;
    if (e->FValeur.TypeProp != tvProprietes) return nullptr;
    return e->FValeur.VProprietes->Trouver(reste);
}

// One call serves both directions, so a caller can list its fields once. Writing uses Ajouter and
// raises if the path exists already. Reading leaves AVal as it was when the property is missing,
// so its earlier content serves as the default; a value of another kind raises.
#define ORV_LIER(Type, Conversion)                                                     \
    void TProprietes::Lier(QStringView APathProp, Type& AVal, TypeSensLiaison AMode) { \
        if (AMode == sEcrire) {                                                        \
            Ajouter(APathProp, AVal);                                                  \
        } else {                                                                       \
            TypeValeurProp v;                                                          \
            if (ChercherValeur(APathProp, v)) AVal = v.Conversion();                   \
        }                                                                              \
    }
ORV_LIER(int32_t, AsInteger)
ORV_LIER(uint32_t, AsCardinal)
ORV_LIER(int64_t, AsInt64)
ORV_LIER(long double, AsExtended)
ORV_LIER(QString, AsString)
ORV_LIER(bool, AsBoolean)
#undef ORV_LIER

void TProprietes::LierDateTime(QStringView APathProp, TDateTime& AVal, TypeSensLiaison AMode) {
    if (AMode == sEcrire) {
        // DeDateTime gives the kind that AsTDateTime demands when the value is read back.
        Ajouter(APathProp, TypeValeurProp::DeDateTime(AVal));
    } else {
        TypeValeurProp v;
        if (ChercherValeur(APathProp, v)) AVal = v.AsTDateTime();
    }
}

void TProprietes::Lier(QStringView APathProp, TProprietes*& AVal, TypeSensLiaison AMode) {
    if (AMode == sEcrire) {
        std::unique_ptr<TProprietes> sousArbre(AVal);
        // Cleared before the attempt: if Ajouter raises, the sub-tree is freed and the caller is
        // left with null and not a dangling pointer.
        AVal = nullptr;
        TProprietes* p = sousArbre.get();
        Ajouter(APathProp, std::move(sousArbre));
        // The caller gets its pointer back to go on using the sub-tree, but the tree owns it from
        // now on.
        AVal = p;
    } else {
        TypeValeurProp v;
        // The sub-tree read remains the property of the tree, and the caller must not delete it.
        if (ChercherValeur(APathProp, v)) AVal = v.AsProprietes();
    }
}

void TProprietes::Lier(QStringView APathProp, TIntegerDynArray& AVal, TypeSensLiaison AMode) {
    if (AMode == sEcrire) {
        AjouterIntegers(APathProp, AVal);
    } else {
        TypeValeurProp v;
        if (ChercherValeur(APathProp, v)) AVal = v.AsIntegers();
    }
}

void TProprietes::Lier(QStringView APathProp, TStringDynArray& AVal, TypeSensLiaison AMode) {
    if (AMode == sEcrire) {
        AjouterStrings(APathProp, AVal);
    } else {
        TypeValeurProp v;
        if (ChercherValeur(APathProp, v)) AVal = v.AsStrings();
    }
}

void TProprietes::LierSet(QStringView APathProp, void* AVal, int ATaille, TypeSensLiaison AMode) {
    if (AMode == sEcrire)
        AjouterSet(APathProp, AVal, ATaille);
    else
        GetSet(APathProp, AVal, ATaille);
}

void TProprietes::LierBlob(QStringView APathProp, QIODevice& AStream, TypeSensLiaison AMode) {
    // Writing replaces an existing blob here, where the other Lier methods refuse a name that is
    // already there.
    if (AMode == sEcrire)
        AffecterBlob(APathProp, AStream);
    else
        BlobToStream(APathProp, AStream);
}

// The default stands in for a missing property only. A property of another kind raises, so a wrong
// type is not hidden behind the default.
#define ORV_GET(Type, Conversion)                                                           \
    Type TProprietes::Get(QStringView APathProp, Type ADefault) const {                     \
        TypeValeurProp v;                                                                   \
        return ChercherValeur(APathProp, v) ? static_cast<Type>(v.Conversion()) : ADefault; \
    }
ORV_GET(int32_t, AsInteger)
ORV_GET(uint32_t, AsCardinal)
ORV_GET(int64_t, AsInt64)
ORV_GET(long double, AsExtended)
ORV_GET(double, AsExtended)
ORV_GET(bool, AsBoolean)
ORV_GET(TProprietes*, AsProprietes)
#undef ORV_GET

TDateTime TProprietes::GetDateTime(QStringView APathProp, TDateTime ADefault) const {
    TypeValeurProp v;
    return ChercherValeur(APathProp, v) ? v.AsTDateTime() : ADefault;
}

QString TProprietes::Get(QStringView APathProp, const QString& ADefault) const {
    TypeValeurProp v;
    return ChercherValeur(APathProp, v) ? v.AsString() : ADefault;
}

QString TProprietes::Get(QStringView APathProp, const char16_t* ADefault) const {
    // Without this overload a default written as a u"..." literal would select the bool version,
    // since a pointer converts to bool in preference to a class such as QString.
    return Get(APathProp, QString::fromUtf16(ADefault));
}

TIntegerDynArray TProprietes::GetIntegers(QStringView APathProp, const TIntegerDynArray& ADefault) const {
    TypeValeurProp v;
    return ChercherValeur(APathProp, v) ? v.AsIntegers() : ADefault;
}

TStringDynArray TProprietes::GetStrings(QStringView APathProp, const TStringDynArray& ADefault) const {
    TypeValeurProp v;
    return ChercherValeur(APathProp, v) ? v.AsStrings() : ADefault;
}

bool TProprietes::GetSet(QStringView APathProp, void* ASet, int ATaille) const {
    TypeValeurProp v;
    if (!ChercherValeur(APathProp, v)) return false;
    const TypeByteSet s = v.AsSet();
    // At most 32 bytes are copied: the rest of a larger buffer keeps its content, and a smaller
    // one receives the first ATaille bytes.
    std::memcpy(ASet, s.data(), std::clamp(ATaille, 0, 32));
    return true;
}

TByteDynArray TProprietes::GetBlob(QStringView APathProp) const {
    TypeValeurProp v;
    // A missing property and an empty blob both give an empty array; ProprieteExiste tells them
    // apart.
    if (!ChercherValeur(APathProp, v)) return {};
    if (v.TypeProp != tvBlob) LeverTypeMismatch(tvBlob, v.TypeProp);
    return v.VBuffer;
}

void TProprietes::BlobToStream(QStringView APathProp, QIODevice& ACible) const {
    TypeValeurProp v;
    if (!ChercherValeur(APathProp, v)) return;
    if (v.TypeProp != tvBlob) LeverTypeMismatch(tvBlob, v.TypeProp);
    // A short write counts as a failure, so a truncated blob does not pass unnoticed.
    if (ACible.write(v.VBuffer) != v.VBuffer.size()) throw EWriteError(RTLConsts_SWriteError);
    // Goes back to the very start of the stream, ready for reading, even if the blob was written
    // further on. A missing property returns earlier and leaves the position alone.
    ACible.seek(0);
}

TProprietes::TypeValeurProp TProprietes::GetAvecException(QStringView APathProp) const {
    TypeValeurProp v;
    if (!ChercherValeur(APathProp, v))
        throw EExceptionProprieteInexistante(Proprietes_RS_ProprieteNonTrouvee, {APathProp});
    return v;
}

// True for a sub-tree as well as for a plain value.
bool TProprietes::ProprieteExiste(QStringView APathProp) const {
    return Trouver(APathProp) != nullptr;
}

bool TProprietes::SupprimerInterne(QStringView APathProp, bool ASupprimerPropsVide) {
    QString tete, reste;
    ScinderChemin(APathProp, tete, reste);
    const int i = Chercher(tete);
    if (i < 0) return false;
    if (reste.isEmpty()) {
        FProps.erase(FProps.begin() + i);
        return true;
    }
    const TypeValeurProp& v = FProps[i].Valeur->FValeur;
    // Nothing can exist below a plain value, so there is nothing to remove; no exception here,
    // unlike when reading a value.
    if (v.TypeProp != tvProprietes) return false;
    const bool supprime = v.VProprietes->SupprimerInterne(reste, ASupprimerPropsVide);
    // Runs as the recursion returns, so emptied levels vanish from the bottom up: removing
    // "a.b.c", when each level holds nothing else, erases "b" and then "a". The erase comes last
    // because it destroys what v refers to.
    if (supprime && ASupprimerPropsVide && v.VProprietes->NbProprietes() == 0)
        FProps.erase(FProps.begin() + i);
    return supprime;
}

bool TProprietes::Supprimer(QStringView APathProp, bool ASupprimerPropsVide) {
    return SupprimerInterne(APathProp, ASupprimerPropsVide);
}

std::unique_ptr<TProprietes> TProprietes::DetacherSousPropriete(QStringView APathProp) {
    QString tete, reste;
    ScinderChemin(APathProp, tete, reste);
    const int i = Chercher(tete);
    if (i < 0) return nullptr;
    TypeValeurProp& v = FProps[i].Valeur->FValeur;
    if (v.TypeProp != tvProprietes) return nullptr;  // only sub-trees are handed out
    // Levels left empty above the detached sub-tree stay in place.
    if (!reste.isEmpty()) return v.VProprietes->DetacherSousPropriete(reste);
    // Ownership passes to the result before the entry is erased, since the entry's destructor
    // deletes the sub-tree it still holds.
    std::unique_ptr<TProprietes> sousArbre(v.VProprietes);
    v.VProprietes = nullptr;
    v.TypeProp = tvInteger;  // the entry no longer owns anything
    FProps.erase(FProps.begin() + i);
    return sousArbre;
}

// Numbers follow the sorted order of this level alone, so adding or removing an entry shifts those
// after it.
void TProprietes::GetPropNumero(int ANumero, QString& ANom, TypeValeurProp& AValeur) const {
    if (ANumero < 0 || ANumero >= NbProprietes())
        throw EExceptionProprieteInexistante(Proprietes_RS_IndexHorsLimites, {ANumero});
    ANom = FProps[ANumero].Nom;
    AValeur = FProps[ANumero].Valeur->FValeur;
}

// Walks the plain values of this tree and not those of the source, so a property the source alone
// has is not added. Arrays follow the same rule item by item: if the source has "_2" and this tree
// stops at "_1", the third item is ignored.
void TProprietes::Update(TProprietes& ASource, bool APurgerSource) {
    auto it = GetEnumerator();
    while (it->MoveNext()) {
        const QString chemin = it->Current().PathProp;
        const TValeurProp* source = ASource.Trouver(chemin);
        if (!source) continue;
        // Replaces the value of an existing entry without inserting any, so the enumerator's index
        // stays right. The source's kind is taken along with its value.
        Affecter(chemin, source->FValeur);
        // Comes after the copy because it frees what source points to. Once the walk is over,
        // ASource holds just what this tree did not know.
        if (APurgerSource) ASource.Supprimer(chemin, true);
    }
}

// The enumerator keeps a pointer to the tree, which must outlive it and must not gain or lose
// entries during the walk.
std::unique_ptr<TProprietes::TEnumerateurProprietes> TProprietes::GetEnumerator() const {
    return std::make_unique<TEnumerateurProprietes>(this, QString());
}

TProprietes::TEnumerateurProprietes::TEnumerateurProprietes(const TProprietes* AProps, QString APrefixe)
    : Props(AProps), Prefixe(std::move(APrefixe)) {}

// Goes depth first and stops on plain values; a sub-tree is entered but not returned itself, and
// an empty one yields nothing.
bool TProprietes::TEnumerateurProprietes::MoveNext() {
    for (;;) {
        if (Fils) {
            if (Fils->MoveNext()) return true;
            Fils.reset();
        }
        if (++Indice >= Props->NbProprietes()) {
            // Held at the count, so that further calls after the end answer false again.
            Indice = Props->NbProprietes();
            return false;
        }
        const Entree& e = Props->FProps[Indice];
        const TypeValeurProp& v = e.Valeur->FValeur;
        if (v.TypeProp != tvProprietes) return true;
        // The child carries the path so far: from the prefix "a", the sub-tree "b" gets the prefix
        // "a.b" and its entry "c" is reported as "a.b.c".
        Fils = std::make_unique<TEnumerateurProprietes>(v.VProprietes,
                                                        Prefixe.isEmpty() ? e.Nom : Prefixe + u'.' + e.Nom);
    }
}

// Valid only after MoveNext has answered true, since it reads the entry at the current index
// without a check. The deepest active child answers, as it knows the full prefix.
TProprietes::TypeCoupleEnumere TProprietes::TEnumerateurProprietes::Current() const {
    if (Fils) return Fils->Current();
    const Entree& e = Props->FProps[Indice];
    return {Prefixe.isEmpty() ? e.Nom : Prefixe + u'.' + e.Nom, e.Valeur->FValeur};
}

// ---- Savers

int TSauvegardeur::MettreAJour(TProprietes& APropsRef, TProprietes* APropsInconnues) {
    std::unique_ptr<TProprietes> temporaire;
    TProprietes* cible = APropsInconnues;
    if (cible)
        cible->Vider();
    else
        cible = (temporaire = std::make_unique<TProprietes>()).get();
    // Reading goes to a separate tree first, so an exception in Lire leaves APropsRef untouched.
    const int resultat = Lire(*cible);
    // The source is purged only when the caller supplied a tree, which then keeps the properties
    // that APropsRef does not have.
    APropsRef.Update(*cible, APropsInconnues != nullptr);
    return resultat;
}

namespace {

// Indexed by TypeTypeProp in both directions, so the order must match the enumeration. These names
// are also the saved format: renaming one makes existing documents unreadable.
const char* const NomsDeTags[] = {"Integer", "Cardinal",   "Int64", "Extended", "String",
                                  "Boolean", "Proprietes", "Set",   "Blob",     "TDateTime"};

// Appends to ANode without removing what it already holds. Numbers and booleans go to the
// attribute "val"; strings, sets and blobs become the element's text, the last two in hexadecimal;
// a sub-tree becomes child elements.
void EcrireNoeuds(const TProprietes& AProps, xmlNodePtr ANode) {
    for (int i = 0; i < AProps.NbProprietes(); ++i) {
        QString nom;
        TProprietes::TypeValeurProp v;
        AProps.GetPropNumero(i, nom, v);
        QString val;
        QString contenu;
        switch (v.TypeProp) {
            case TProprietes::tvInteger:
                val = QString::number(v.VInteger);
                break;
            case TProprietes::tvCardinal:
                val = QString::number(v.VCardinal);
                break;
            case TProprietes::tvInt64:
                val = QString::number(v.VInt64);
                break;
            case TProprietes::tvExtended:
                val = FormaterReel(v.VExtended);
                break;
            case TProprietes::tvTDateTime:
                val = FormaterReel(v.VTDateTime);
                break;
            case TProprietes::tvBoolean:
                val = v.VBoolean ? u"-1"_s : u"0"_s;
                break;
            case TProprietes::tvString:
                contenu = v.VString;
                break;
            case TProprietes::tvSet:
                contenu = TamponVersHexa(v.VSet.data(), 32);
                break;
            case TProprietes::tvBlob:
                contenu = TamponVersHexa(v.VBuffer.constData(), size_t(v.VTaille()));
                break;
            case TProprietes::tvProprietes:
                break;
        }
        const QByteArray texte = contenu.toUtf8();
        // xmlNewTextChild escapes the text; an empty text gives an empty element.
        xmlNodePtr fils = xmlNewTextChild(ANode, nullptr, BAD_CAST NomsDeTags[v.TypeProp],
                                          contenu.isEmpty() ? nullptr : BAD_CAST texte.constData());
        xmlNewProp(fils, BAD_CAST "nom", BAD_CAST nom.toUtf8().constData());
        if (!val.isEmpty()) xmlNewProp(fils, BAD_CAST "val", BAD_CAST val.toUtf8().constData());
        // The recursion follows the creation of the element, which is the parent for the entries
        // below.
        if (v.TypeProp == TProprietes::tvProprietes) EcrireNoeuds(*v.VProprietes, fils);
    }
}

bool EstBlancXml(const xmlChar* texte) {
    for (const xmlChar* c = texte; c && *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n') return false;
    return true;
}

}  // namespace

TProprietes::TypeTypeProp TSauvegardeurXML::GenreDeTag(QStringView ANom) {
    // The comparison respects case, and the position found is the kind itself. An unknown tag
    // raises, so it is not skipped in silence.
    for (int i = 0; i < int(std::size(NomsDeTags)); ++i)
        if (ANom == QLatin1StringView(NomsDeTags[i])) return TProprietes::TypeTypeProp(i);
    throw EExceptionSauvegardeurXML(SauvegardeurXML_RS_TagInconnu, {ANom});
}

QString TSauvegardeurXML::TexteDeNoeud(xmlNodePtr ANode) {
    xmlChar* contenu = xmlNodeGetContent(ANode);
    if (!contenu) return {};
    const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(contenu));
    xmlFree(contenu);
    return NormaliserSautsDeLigne(texte);
}

int TSauvegardeurXML::Lire(TProprietes& AProps) {
    // The previous content is dropped first; otherwise reading twice into one tree would raise on
    // duplicate names.
    AProps.Vider();
    for (xmlNodePtr n = FNode->children; n; n = n->next) {
        // Layout whitespace and comments between elements carry no value.
        if (n->type == XML_COMMENT_NODE || n->type == XML_PI_NODE) continue;
        if ((n->type == XML_TEXT_NODE) && EstBlancXml(n->content)) continue;
        // Text that is not blank, lying between elements, gets the name "#text"; no kind has that
        // tag, so GenreDeTag raises.
        const QString nomTag = n->type == XML_ELEMENT_NODE
                                   ? QString::fromUtf8(reinterpret_cast<const char*>(n->name))
                                   : u"#text"_s;
        const TProprietes::TypeTypeProp genre = GenreDeTag(nomTag);
        const QString nom = Attribut(n, "nom");
        if (genre == TProprietes::tvProprietes) {
            auto sousArbre = std::make_unique<TProprietes>();
            LireXML(*sousArbre, n);
            // The sub-tree is filled before it is attached, so a failure inside it leaves no
            // partial sub-tree in AProps.
            AProps.Ajouter(nom, std::move(sousArbre));
            continue;
        }
        TProprietes::TypeValeurProp v;
        v.TypeProp = genre;
        switch (genre) {
            case TProprietes::tvInteger:
                v.VInteger = int32_t(StrToIntBits(Attribut(n, "val"), 32));
                break;
            case TProprietes::tvCardinal:
                // Parsed on 64 bits because the upper half of the range, such as 4000000000, does
                // not fit a signed 32-bit integer.
                v.VCardinal = uint32_t(StrToIntBits(Attribut(n, "val"), 64));
                break;
            case TProprietes::tvInt64:
                v.VInt64 = StrToIntBits(Attribut(n, "val"), 64);
                break;
            case TProprietes::tvExtended:
                v.VExtended = StrToFloatPoint(Attribut(n, "val"));
                break;
            case TProprietes::tvTDateTime:
                v.VTDateTime = double(StrToFloatPoint(Attribut(n, "val")));
                break;
            case TProprietes::tvBoolean:
                v.VBoolean = StrToBool(Attribut(n, "val"));
                break;
            case TProprietes::tvString:
                v.VString = TexteDeNoeud(n);
                break;
            case TProprietes::tvSet: {
                const QByteArray octets = DepuisHexa(TexteDeNoeud(n), 32);
                std::memcpy(v.VSet.data(), octets.constData(), octets.size());
                break;
            }
            case TProprietes::tvBlob:
                v.VBuffer = DepuisHexa(TexteDeNoeud(n), INT_MAX);
                break;
            case TProprietes::tvProprietes:
                break;
        }
        // The name is taken as a path: "a.b" goes into the sub-tree "a". Two elements whose names
        // differ by case alone raise as duplicates.
        AProps.Ajouter(nom, v);
    }
    return 0;
}

void TSauvegardeurXML::Ecrire(const TProprietes& AProps) {
    EcrireNoeuds(AProps, FNode);
}

// Also serves Lire for each nested sub-tree, with a new saver placed on the child element.
int TSauvegardeurXML::LireXML(TProprietes& AProps, xmlNodePtr ANode) {
    return TSauvegardeurXML(ANode).Lire(AProps);
}

void TSauvegardeurXML::EcrireXML(const TProprietes& AProps, xmlNodePtr ANode) {
    TSauvegardeurXML(ANode).Ecrire(AProps);
}

int TSauvegardeurXML::MettreAJourXML(TProprietes& APropsRef, xmlNodePtr ANode, TProprietes* APropsInconnue) {
    return TSauvegardeurXML(ANode).MettreAJour(APropsRef, APropsInconnue);
}

// ---- TEncodageSetOf

namespace {
// Element n is bit n mod 8 of byte n div 8, for n from 0 to 255: 10 is in byte 1 under the mask 4.
// The index is not checked, so callers keep to that range.
bool Contient(const TypeSetOfByte& s, int n) {
    return (s[n >> 3] >> (n & 7)) & 1;
}
void Inclure(TypeSetOfByte& s, int n) {
    s[n >> 3] |= uint8_t(1u << (n & 7));
}
}  // namespace

bool TEncodageSetOf::EncoderSetOfEnCHaine(QString& AChaine, const TypeSetOfByte& ASetOf) {
    QStringList morceaux;
    int n = 0;
    while (n < 256) {
        if (!Contient(ASetOf, n)) {
            ++n;
            continue;
        }
        // Extends the run as far as it goes, so {1, 2, 3, 7} is written "[1..3,7]". Two neighbours
        // already form a range, "1..2", and an empty set gives "[]".
        int fin = n;
        while (fin + 1 < 256 && Contient(ASetOf, fin + 1)) ++fin;
        morceaux.append(fin > n ? QString::number(n) + u".."_s + QString::number(fin) : QString::number(n));
        n = fin + 1;
    }
    AChaine = u'[' + morceaux.join(u',') + u']';
    return true;
}

// Blanks are dropped at both ends of the whole text and after each separator, but one before a
// separator stays in its piece. An empty text gives no piece, while "1," gives "1" and an empty
// one.
QStringList TEncodageSetOf::DecouperListe(QStringView AChaine, QStringView ASeparateur) {
    QStringList r;
    QStringView s = Rogner(AChaine);
    if (s.isEmpty()) return r;
    for (;;) {
        const qsizetype i = s.indexOf(ASeparateur);
        if (i < 0) {
            r.append(s.toString());
            return r;
        }
        r.append(s.first(i).toString());
        s = s.sliced(i + ASeparateur.size());
        while (!s.isEmpty() && EstBlanc(s.front())) s = s.sliced(1);
    }
}

bool TEncodageSetOf::DecoderChaineEnSetOf(const QString& AChaine, TypeSetOfByte& ASetOf) {
    // Cleared before any test, so a refused text does not leave the old set in place; the elements
    // decoded before the error may remain.
    ASetOf.fill(0);
    const QStringView s = Rogner(AChaine);
    // The length is tested first because front and back need a text that is not empty.
    if (s.size() < 2 || s.front() != u'[' || s.back() != u']') return false;
    for (const QString& morceau : DecouperListe(s.sliced(1, s.size() - 2), u",")) {
        // Refuses a doubled or final comma, as in "1,,2" or "1,". The text "[]" has no piece at
        // all and gives the empty set.
        if (morceau.isEmpty()) return false;
        const QStringList parties = DecouperListe(morceau, u"..");
        if (parties.isEmpty() || parties.size() > 2) return false;
        // Kept on 64 bits so that adding 255 to a bound near the 32-bit maximum does not overflow.
        int64_t bornes[2];
        for (int i = 0; i < parties.size(); ++i)
            if (!TryStrToIntBits(parties[i], 32, bornes[i])) return false;
        if (parties.size() == 1) {
            // The low eight bits are kept, so values outside the range wrap: 256 becomes 0 and -1
            // becomes 255.
            Inclure(ASetOf, int(bornes[0] & 0xFF));
        } else {
            // Past 256 values every element is in: the walk stops there.
            const int64_t fin = std::min(bornes[1], bornes[0] + 255);
            // "250..260" adds 250 to 255 and then 0 to 4. Bounds given in reverse, such as "5..3",
            // add nothing and are not an error.
            for (int64_t v = bornes[0]; v <= fin; ++v) Inclure(ASetOf, int(v & 0xFF));
        }
    }
    return true;
}

}  // namespace orv
