/*
 * Supplies the run-time type data that lets one set of routines compare, copy, reset, print and
 * stream values of many types. Each built-in type has a function that returns a function-local
 * static descriptor, built on first call and constant from then on. The generic routines at the
 * end take a descriptor and an untyped pointer: a function set in Ops wins, otherwise they go by
 * Kind and recurse through fields or elements. Before them come the 80-bit float conversions, the
 * name and slot lookups, and the 32-bit layout computation that a record descriptor runs while it
 * is being built.
 */
#include "foundation/types/TypeDesc.h"

#include <bit>
#include <cmath>
#include <limits>

#include "foundation/types/Formatter.h"
#include "platform/Locale.h"

namespace orv {

const char* NomTypeKind(TTypeKind kind) {
    // Indexed by the ordinal of TTypeKind, so the order here must follow the enum; a value past
    // the end falls back to "tkUnknown".
    static const char* const noms[] = {
        "tkUnknown", "tkInteger",  "tkChar",    "tkEnumeration", "tkFloat",   "tkString",
        "tkSet",     "tkClass",    "tkMethod",  "tkWChar",       "tkLString", "tkWString",
        "tkVariant", "tkArray",    "tkRecord",  "tkInterface",   "tkInt64",   "tkDynArray",
        "tkUString", "tkClassRef", "tkPointer", "tkProcedure"};
    size_t i = size_t(kind);
    return i < std::size(noms) ? noms[i] : "tkUnknown";
}

// ---------------------------------------------------------------------------
// 80-bit Extended

void DoubleVersExtended80(double v, uint8_t out[10]) {
    uint64_t bits = std::bit_cast<uint64_t>(v);
    uint16_t signe = uint16_t(bits >> 63) << 15;
    int exp = int(bits >> 52 & 0x7FF);
    uint64_t mantisse = bits & ((uint64_t(1) << 52) - 1);
    uint64_t significande = 0;
    uint16_t exp80 = 0;
    if (exp == 0x7FF) {
        exp80 = 0x7FFF;
        significande = uint64_t(1) << 63;
        // Bit 62 marks the NaN as quiet, and the shift by 11 moves the 52 payload bits up to just
        // below the integer bit.
        if (mantisse) significande |= uint64_t(1) << 62 | mantisse << 11;  // NaN stays NaN
    } else if (exp == 0) {
        // A zero mantissa leaves exponent and significand at 0, so just the sign is stored and
        // -0.0 survives.
        if (mantisse) {                               // subnormal double: a normal Extended
            int p = 63 - std::countl_zero(mantisse);  // highest bit set, 0..51
            // The value is mantisse * 2^-1074, so its leading bit is worth 2^(p - 1074). The
            // smallest double has p = 0 and gets the biased exponent 15309, with its single bit
            // moved up to bit 63.
            exp80 = uint16_t(p - 1074 + 16383);
            significande = mantisse << (63 - p);
        }
    } else {
        // Changes the bias from 1023 to 16383 and makes the implicit leading 1 explicit at bit 63.
        // For 1.0, exp is 1023, exp80 is 0x3FFF and the bytes are seven 00, then 80 FF 3F.
        exp80 = uint16_t(exp - 1023 + 16383);
        significande = uint64_t(1) << 63 | mantisse << 11;
    }
    // Shifting the bytes out one by one gives little-endian output whatever the byte order of the
    // host.
    for (int i = 0; i < 8; ++i) out[i] = uint8_t(significande >> (8 * i));
    uint16_t se = signe | exp80;
    out[8] = uint8_t(se);
    out[9] = uint8_t(se >> 8);
}

namespace {
// x >> n rounded to nearest, ties to even; n may exceed 63.
uint64_t DecalerArrondi(uint64_t x, int n) {
    if (n <= 0) return x;
    // Beyond 64 bits, x is worth less than half a unit, so it rounds to 0.
    if (n > 64) return 0;
    // A 64-bit value may not be shifted by 64 in C++, so that case is spelled out: nothing is left
    // of the quotient and all of x is remainder.
    uint64_t q = n == 64 ? 0 : x >> n;
    uint64_t reste = n == 64 ? x : x & ((uint64_t(1) << n) - 1);
    uint64_t moitie = uint64_t(1) << (n - 1);
    // With n = 2, x = 6 (1.5) is a tie on the odd quotient 1 and goes up to 2, while x = 10 (2.5)
    // is a tie on the even quotient 2 and stays there.
    if (reste > moitie || (reste == moitie && (q & 1))) ++q;
    return q;
}
}  // namespace

double Extended80VersDouble(const uint8_t in[10]) {
    uint64_t s = 0;
    for (int i = 0; i < 8; ++i) s |= uint64_t(in[i]) << (8 * i);
    uint16_t se = uint16_t(in[8] | in[9] << 8);
    bool negatif = se & 0x8000;
    int exp80 = se & 0x7FFF;
    double r;
    if (exp80 == 0x7FFF) {
        // The shift drops the integer bit, so an infinity is recognised whether or not bit 63 is
        // set. Anything else becomes the standard quiet NaN: its payload is not carried over.
        if ((s << 1) == 0)
            r = std::numeric_limits<double>::infinity();
        else
            r = std::numeric_limits<double>::quiet_NaN();
    } else if (s == 0) {
        r = 0.0;
    } else {
        // value = s / 2^63 * 2^e, normalised so that bit 63 is set.
        int e = (exp80 == 0 ? 1 : exp80) - 16383;
        // s is not zero here, so lz is at most 63 and the shift is valid. Moving the leading bit
        // up to bit 63 and lowering e by as much leaves the value unchanged.
        int lz = std::countl_zero(s);
        s <<= lz;
        e -= lz;
        if (e > 1023) {
            r = std::numeric_limits<double>::infinity();
        } else if (e >= -1022) {
            uint64_t m = DecalerArrondi(s, 11);  // 53 bits, maybe 2^53 after rounding
            // A significand of 64 ones rounds up to 2^53, one bit too many; halving it and raising
            // e keeps the value and brings m back to 53 bits.
            if (m >> 53) {
                m >>= 1;
                ++e;
            }
            // Tested again because the carry above can take e from 1023 to 1024.
            if (e > 1023)
                r = std::numeric_limits<double>::infinity();
            else
                r = std::bit_cast<double>(uint64_t(e + 1023) << 52 | (m & ((uint64_t(1) << 52) - 1)));
        } else {
            // Subnormal: units of 2^-1074; value = s * 2^(e - 63 + 1074).
            uint64_t m = DecalerArrondi(s, 63 - 1074 - e);
            // The shift is 12 at e = -1023 and grows by one for each step down. At e = -1075 it is
            // 64, where a value above half a unit still gives 2^-1074 and an exact half gives 0.
            r = std::bit_cast<double>(m);  // m == 2^52 gives the smallest normal, as it should
        }
    }
    // The sign comes last so that it also reaches zero and infinity.
    return negatif ? -r : r;
}

// ---------------------------------------------------------------------------
// Descriptor helpers

QString TypeDesc::NomEnum(int64_t ordinal) const {
    // Names are stored from MinValue on, so the ordinal is first made relative to it. A descriptor
    // without names gives an empty text for every ordinal.
    int64_t i = ordinal - MinValue;
    if (i < 0 || i >= int64_t(NomsEnum.size())) return {};
    return NomsEnum[size_t(i)];
}

int64_t TypeDesc::OrdinalEnum(QStringView nom) const {
    // The first match wins, so names that differ by case alone all give the ordinal of the first
    // one.
    for (size_t i = 0; i < NomsEnum.size(); ++i)
        if (nom.compare(NomsEnum[i], Qt::CaseInsensitive) == 0) return MinValue + int64_t(i);
    return -1;
}

const TChampDesc* TypeDesc::Champ(QStringView nom) const {
    // The pointer returned points into Champs and lasts as long as that vector is left unchanged.
    for (const TChampDesc& c : Champs)
        if (nom.compare(c.Nom, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

bool TClasse::HeriteDe(const TClasse* ancetre) const {
    // Compares addresses, not names, which relies on each class having a single TClasse object. A
    // class counts as its own ancestor, and a null ancetre gives false.
    for (const TClasse* c = this; c; c = c->m_parent)
        if (c == ancetre) return true;
    return false;
}

const TClasse& ClasseTObject() {
    // The null parent ends the chains that HeriteDe walks.
    static const TClasse c("TObject", nullptr);
    return c;
}

const TClasse& ClasseTObjetInterfacable() {
    static const TClasse c("TObjetInterfacable", &ClasseTObject());
    return c;
}

const TMethodeDesc* TInterfaceDesc::Methode(QStringView nom) const {
    // Nearest interface first: a method declared again under the same name hides its parent's.
    // IndiceMethode searches in the same order, so both settle on the same method.
    for (const TInterfaceDesc* i = this; i; i = i->Parent)
        for (const TMethodeDesc& m : i->Methodes)
            if (nom.compare(m.Nom, Qt::CaseInsensitive) == 0) return &m;
    return nullptr;
}

int TInterfaceDesc::IndiceMethode(QStringView nom) const {
    int avant = 0;
    // Own methods are numbered after those of all ancestors. With 3 inherited methods, the second
    // own one has slot 3 + 1 = 4; a name found in the parent gets the slot the parent itself
    // computes.
    for (const TInterfaceDesc* p = Parent; p; p = p->Parent) avant += int(p->Methodes.size());
    for (size_t i = 0; i < Methodes.size(); ++i)
        if (nom.compare(Methodes[i].Nom, Qt::CaseInsensitive) == 0) return avant + int(i);
    return Parent ? Parent->IndiceMethode(nom) : -1;
}

namespace detail {
// Runs while the record's descriptor is being built, and asks each field for its descriptor, so
// those must be complete first. Byte, Integer, Word get offsets 0, 4 and 8; the end at 10 is
// rounded up to a size of 12 with alignment 4. A record without fields has size 0 and alignment 1.
void CalculerDisposition32(TypeDesc& d) {
    // Alignment in the 32-bit layout: each field on min(its alignment, 8),
    // the record on its largest field alignment, size rounded up to it.
    uint32_t offset = 0;
    uint32_t alignement = 1;
    for (TChampDesc& c : d.Champs) {
        const TypeDesc* t = c.TypeChamp();
        // The lower bound of 1 keeps a zero alignment from causing a division by zero on the next
        // line.
        uint32_t a = std::min<uint32_t>(std::max<uint32_t>(t->Alignement32, 1), 8);
        offset = (offset + a - 1) / a * a;
        c.Offset32 = offset;
        offset += t->Taille32;
        alignement = std::max(alignement, a);
    }
    d.Alignement32 = alignement;
    d.Taille32 = (offset + alignement - 1) / alignement * alignement;
}
}  // namespace detail

// ---------------------------------------------------------------------------
// Built-in descriptors

#define ORV_ORDINAL(T, KIND, NOM)                                                           \
    const TypeDesc& orvTypeDesc(T*) {                                                       \
        static const TypeDesc d =                                                           \
            DecrireOrdinal<T>(TTypeKind::KIND, NOM, int64_t(std::numeric_limits<T>::min()), \
                              int64_t(std::numeric_limits<T>::max()));                      \
        return d;                                                                           \
    }
// The pointer parameter serves to pick the overload and is never read: TypeInfo passes null.
// Bounds are those of the C++ type, so "Char" runs from 0 to 65535.
ORV_ORDINAL(int8_t, tkInteger, "ShortInt")
ORV_ORDINAL(uint8_t, tkInteger, "Byte")
ORV_ORDINAL(int16_t, tkInteger, "SmallInt")
ORV_ORDINAL(uint16_t, tkInteger, "Word")
ORV_ORDINAL(int32_t, tkInteger, "Integer")
ORV_ORDINAL(uint32_t, tkInteger, "Cardinal")
ORV_ORDINAL(char16_t, tkWChar, "Char")
#undef ORV_ORDINAL

const TypeDesc& orvTypeDesc(bool*) {
    static const TypeDesc d = [] {
        TypeDesc r = DecrireOrdinal<bool>(TTypeKind::tkEnumeration, "Boolean", 0, 1);
        // In ordinal order from MinValue = 0. TexteValeur would print 0 and 1 without these names.
        r.NomsEnum = {QStringLiteral("False"), QStringLiteral("True")};
        return r;
    }();
    return d;
}

const TypeDesc& orvTypeDesc(int64_t*) {
    static const TypeDesc d = [] {
        TypeDesc r = DecrireOrdinal<int64_t>(TTypeKind::tkInt64, "Int64", std::numeric_limits<int64_t>::min(),
                                             std::numeric_limits<int64_t>::max());
        r.Alignement32 = 8;
        return r;
    }();
    return d;
}

const TypeDesc& orvTypeDesc(uint64_t*) {
    static const TypeDesc d = [] {
        // The largest 64-bit unsigned value reads as -1 in the signed MaxValue, so these bounds
        // cannot be tested with signed comparisons.
        TypeDesc r = DecrireOrdinal<uint64_t>(TTypeKind::tkInt64, "UInt64", 0, -1);
        // TexteValeur looks at this to read the value as unsigned, since LireOrdinal returns
        // values from 2^63 up as negative numbers.
        r.OrdType = TOrdType::otULong;
        return r;
    }();
    return d;
}

const TypeDesc& orvTypeDesc(float*) {
    static const TypeDesc d = DecrireFlottant<float>("Single", TFloatType::ftSingle, 4);
    return d;
}
const TypeDesc& orvTypeDesc(double*) {
    static const TypeDesc d = DecrireFlottant<double>("Double", TFloatType::ftDouble, 8);
    return d;
}
// A function of its own because the overload for double already answers "Double"; apart from the
// name the two descriptors are built alike.
const TypeDesc& TypeInfoTDateTime() {
    static const TypeDesc d = DecrireFlottant<double>("TDateTime", TFloatType::ftDouble, 8);
    return d;
}
const TypeDesc& orvTypeDesc(Extended*) {
    static const TypeDesc d = [] {
        // The C++ value is a double, while the 32-bit layout counts 10 bytes aligned on 8:
        // DecrireFlottant caps the alignment there.
        TypeDesc r = DecrireFlottant<Extended>("Extended", TFloatType::ftExtended, 10);
        // A NaN is neither below nor above any number, so it compares as 0 with everything.
        r.Ops.Comparer = [](const void* a, const void* b) {
            double x = *static_cast<const Extended*>(a), y = *static_cast<const Extended*>(b);
            return x < y ? -1 : (y < x ? 1 : 0);
        };
        return r;
    }();
    return d;
}
const TypeDesc& orvTypeDesc(Currency*) {
    static const TypeDesc d = DecrireFlottant<Currency>("Currency", TFloatType::ftCurr, 8);
    return d;
}
const TypeDesc& orvTypeDesc(Comp*) {
    static const TypeDesc d = DecrireFlottant<Comp>("Comp", TFloatType::ftComp, 8);
    return d;
}

const TypeDesc& orvTypeDesc(QString*) {
    static const TypeDesc d = [] {
        TypeDesc r;
        r.Kind = TTypeKind::tkUString;
        r.Nom = QStringLiteral("string");
        r.Taille = sizeof(QString);
        r.Taille32 = r.Alignement32 = 4;
        r.Ops = detail::OpsParDefaut<QString>();
        // Texts sort as people read them: French collation, case ignored, accents kept.
        r.Ops.Comparer = [](const void* a, const void* b) {
            // Since case is ignored, "ABC" and "abc" give 0: a zero result does not prove that two
            // texts are identical.
            return AnsiCompareText(*static_cast<const QString*>(a), *static_cast<const QString*>(b));
        };
        return r;
    }();
    return d;
}

const TypeDesc& orvTypeDesc(QByteArray*) {
    static const TypeDesc d = [] {
        TypeDesc r = detail::DecrireTableauDynamique<QByteArray, uint8_t>(QStringLiteral("TBytes"));
        r.AccesElement = [](void* p, int64_t i) -> void* { return static_cast<QByteArray*>(p)->data() + i; };
        // Compares the whole buffer at once instead of going through the Byte descriptor per
        // element, and reduces the result to the -1, 0, 1 that Comparer promises.
        r.Ops.Comparer = [](const void* a, const void* b) {
            int c = static_cast<const QByteArray*>(a)->compare(*static_cast<const QByteArray*>(b));
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        };
        return r;
    }();
    return d;
}

const TypeDesc& orvTypeDesc(TGUID*) {
    static const TypeDesc d = [] {
        using Self = TGUID;
        TypeDesc r =
            DecrireRecord<TGUID>("TGUID", {ORV_CHAMP(D1), ORV_CHAMP(D2), ORV_CHAMP(D3), ORV_CHAMP(D4)});
        // DecrireRecord leaves Comparer null for a field-by-field comparison; this puts a
        // whole-value one in its place. No custom wire form is set, so streaming still goes
        // through the four fields.
        r.Ops.Comparer = [](const void* a, const void* b) {
            auto c = *static_cast<const TGUID*>(a) <=> *static_cast<const TGUID*>(b);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        };
        r.Ops.Texte = [](const void* p) { return static_cast<const TGUID*>(p)->ToString(); };
        return r;
    }();
    return d;
}

const TypeDesc& orvTypeDesc(const TClasse**) {
    static const TypeDesc d = [] {
        TypeDesc r;
        r.Kind = TTypeKind::tkClassRef;
        r.Nom = QStringLiteral("TClass");
        r.Taille = sizeof(const TClasse*);
        r.Taille32 = r.Alignement32 = 4;
        r.Ops = detail::OpsParDefaut<const TClasse*>();
        // The default would order pointers by address, which can change from run to run. Without
        // it ComparerValeurs reaches its last case and gives 0 for any two class references.
        r.Ops.Comparer = nullptr;
        r.Ops.Texte = [](const void* p) {
            const TClasse* c = *static_cast<const TClasse* const*>(p);
            return c ? c->NomClasse() : QStringLiteral("nil");
        };
        return r;
    }();
    return d;
}

// ---------------------------------------------------------------------------
// Generic operations

namespace {
int Signe(double x, double y) {
    return x < y ? -1 : (y < x ? 1 : 0);
}
}  // namespace

int ComparerValeurs(const TypeDesc& t, const void* a, const void* b) {
    if (t.Ops.Comparer) return t.Ops.Comparer(a, b);
    switch (t.Kind) {
        case TTypeKind::tkRecord:
            // The first field that differs decides, in declaration order: (X: 1; Y: 9) comes
            // before (X: 2; Y: 0).
            for (const TChampDesc& c : t.Champs)
                if (int r = ComparerValeurs(*c.TypeChamp(), c.Dans(a), c.Dans(b))) return r;
            return 0;
        case TTypeKind::tkArray:
        case TTypeKind::tkDynArray: {
            const TypeDesc& e = *t.TypeElement();
            int64_t na = t.Longueur(a), nb = t.Longueur(b);
            // Dictionary order: the first unequal element decides, and when one array begins with
            // the whole of the other, the shorter comes first. So [1, 2] is below [1, 2, 3], and
            // [2] is above [1, 9].
            for (int64_t i = 0; i < na && i < nb; ++i)
                if (int r = ComparerValeurs(e, t.AccesElement(const_cast<void*>(a), i),
                                            t.AccesElement(const_cast<void*>(b), i)))
                    return r;
            return Signe(double(na), double(nb));
        }
        case TTypeKind::tkSet: {
            std::vector<uint8_t> x(size_t(t.TailleEnsemble())), y(x.size());
            t.LireOctetsEnsemble(a, x.data());
            t.LireOctetsEnsemble(b, y.data());
            // From the last byte down, as for one large unsigned number, so the highest element
            // that is in just one of the sets decides: {0, 1} is 3, {2} is 4, and the first is
            // lower.
            for (size_t i = x.size(); i-- > 0;)
                if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
            return 0;
        }
        default:
            // Kinds with neither a comparator nor an ordinal reader, such as object references,
            // compare as equal.
            if (t.LireOrdinal) {
                int64_t x = t.LireOrdinal(a), y = t.LireOrdinal(b);
                return x < y ? -1 : (x > y ? 1 : 0);
            }
            return 0;
    }
}

void CopierValeur(const TypeDesc& t, void* dst, const void* src) {
    // Default copiers assign, so dst must already hold a constructed value. An object reference is
    // copied as a bare pointer. A type that has no copier and is not a record is left untouched,
    // without any error.
    if (t.Ops.Copier) return t.Ops.Copier(dst, src);
    if (t.Kind == TTypeKind::tkRecord)
        for (const TChampDesc& c : t.Champs) CopierValeur(*c.TypeChamp(), c.Dans(dst), c.Dans(src));
}

void ReinitialiserValeur(const TypeDesc& t, void* p) {
    // The default assigns T{}, so members go back to their declared initial values, not
    // necessarily to zero. An object reference becomes null without the object being freed.
    if (t.Ops.Reinitialiser) return t.Ops.Reinitialiser(p);
    if (t.Kind == TTypeKind::tkRecord)
        for (const TChampDesc& c : t.Champs) ReinitialiserValeur(*c.TypeChamp(), c.Dans(p));
}

QString TexteValeur(const TypeDesc& t, const void* p) {
    if (t.Ops.Texte) return t.Ops.Texte(p);
    switch (t.Kind) {
        case TTypeKind::tkEnumeration: {
            int64_t o = t.LireOrdinal(p);
            QString n = t.NomEnum(o);
            // An ordinal without a name is shown as its number.
            return n.isEmpty() ? QString::number(o) : n;
        }
        case TTypeKind::tkChar:
        case TTypeKind::tkWChar:
            return QString(QChar(char16_t(t.LireOrdinal(p))));
        case TTypeKind::tkInteger:
            return QString::number(t.LireOrdinal(p));
        case TTypeKind::tkInt64:
            return t.OrdType == TOrdType::otULong ? QString::number(*static_cast<const uint64_t*>(p))
                                                  : QString::number(*static_cast<const int64_t*>(p));
        case TTypeKind::tkFloat:
            switch (t.FloatType) {
                case TFloatType::ftSingle:
                    // Nine significant digits are enough to read a float back exactly, and 17 do
                    // the same for a double.
                    return QString::number(*static_cast<const float*>(p), 'g', 9);
                case TFloatType::ftDouble:
                    return QString::number(*static_cast<const double*>(p), 'g', 17);
                case TFloatType::ftExtended:
                    return QString::number(static_cast<const Extended*>(p)->Valeur, 'g', 17);
                case TFloatType::ftCurr:
                    // The integer counts ten-thousandths: 12345 gives "1.2345".
                    return QString::number(double(static_cast<const Currency*>(p)->Valeur) / 10000, 'f', 4);
                case TFloatType::ftComp:
                    return QString::number(static_cast<const Comp*>(p)->Valeur);
            }
            return {};
        case TTypeKind::tkUString:
            return *static_cast<const QString*>(p);
        case TTypeKind::tkSet: {
            std::vector<uint8_t> o(size_t(t.TailleEnsemble()));
            t.LireOctetsEnsemble(p, o.data());
            const TypeDesc* e = t.TypeElement();
            QStringList noms;
            for (int64_t v = t.MinValue; v <= t.MaxValue; ++v) {
                // Bytes count from the one that holds MinValue. With MinValue = 10, element 17 is
                // in byte 17 / 8 - 10 / 8 = 1, at bit 1. The loop stays within the bounds, so bits
                // outside them are not shown.
                size_t i = size_t(v / 8 - t.MinValue / 8);
                if (o[i] >> (v % 8) & 1) {
                    // A set declared over a plain range has no element descriptor, and its members
                    // appear as numbers.
                    QString n = e ? e->NomEnum(v) : QString();
                    noms << (n.isEmpty() ? QString::number(v) : n);
                }
            }
            return u'[' + noms.join(u',') + u']';
        }
        case TTypeKind::tkRecord: {
            QStringList champs;
            for (const TChampDesc& c : t.Champs)
                champs << c.Nom + QStringLiteral(": ") + TexteValeur(*c.TypeChamp(), c.Dans(p));
            return u'(' + champs.join(QStringLiteral("; ")) + u')';
        }
        case TTypeKind::tkArray:
        case TTypeKind::tkDynArray: {
            QStringList elements;
            const TypeDesc& e = *t.TypeElement();
            for (int64_t i = 0, n = t.Longueur(p); i < n; ++i)
                elements << TexteValeur(e, t.AccesElement(const_cast<void*>(p), i));
            return u'(' + elements.join(QStringLiteral(", ")) + u')';
        }
        default:
            return {};
    }
}

int32_t SerialiserValeur(IFormatterTypesSimples& f, const TypeDesc& t, const void* p) {
    // A type that sets its own Serialiser needs a matching Deserialiser, since each direction
    // tests its own pointer.
    if (t.Ops.Serialiser) return t.Ops.Serialiser(f, p);
    // A fixed array (a GUID's last eight bytes) goes element by element: formatters
    // know no fixed arrays of their own.
    if (t.Kind == TTypeKind::tkArray) {
        int32_t total = 0;
        // No count is written: the length belongs to the type, and the reader takes it from the
        // same descriptor.
        for (int64_t i = 0, n = t.Longueur(p); i < n; ++i) {
            const int32_t r = SerialiserValeur(f, *t.TypeElement(), t.AccesElement(const_cast<void*>(p), i));
            if (r < 0) return -1;
            total += r;
        }
        return total;
    }
    // Leaves go to the formatter, and so do dynamic arrays, as a whole.
    if (t.Kind != TTypeKind::tkRecord) return f.Write(p, &t);
    int32_t total = 0;
    for (const TChampDesc& c : t.Champs) {
        int32_t r = SerialiserValeur(f, *c.TypeChamp(), c.Dans(p));
        // The first failure stops the walk; what earlier fields wrote stays in the stream.
        if (r < 0) return -1;
        total += r;
    }
    return total;
}

int32_t DeserialiserValeur(IFormatterTypesSimples& f, const TypeDesc& t, void* p) {
    // Mirrors SerialiserValeur step by step; a change to the order in one must be made in the
    // other, or values are read from the wrong place.
    if (t.Ops.Deserialiser) return t.Ops.Deserialiser(f, p);
    if (t.Kind == TTypeKind::tkArray) {
        int32_t total = 0;
        for (int64_t i = 0, n = t.Longueur(p); i < n; ++i) {
            const int32_t r = DeserialiserValeur(f, *t.TypeElement(), t.AccesElement(p, i));
            if (r < 0) return -1;
            total += r;
        }
        return total;
    }
    if (t.Kind != TTypeKind::tkRecord) return f.Read(p, &t);
    int32_t total = 0;
    for (const TChampDesc& c : t.Champs) {
        int32_t r = DeserialiserValeur(f, *c.TypeChamp(), c.Dans(p));
        // Fields already read keep their new values, so after -1 the record can be partly filled.
        if (r < 0) return -1;
        total += r;
    }
    return total;
}

}  // namespace orv
