/*
 * Chooses, from a type's descriptor, the routine that serialises it, compares it or gives its text
 * form. GetInfo calls CalculerInfo only for a descriptor missing from its dictionary, which starts
 * with EntreesInitiales. The starting entries therefore win over the attribute, and the attribute
 * over the kind. The dictionary is keyed by descriptor alone, so the size given at the first
 * lookup settles the answer for later ones.
 */
#include "foundation/types/Mapping.h"

#include "foundation/types/Formatter.h"

namespace orv {

namespace {

// Integers narrower than 4 bytes travel as a LongInt, as the 4-byte ones do; they are
// widened and narrowed here so that no byte beside the value is read or written.
template <class T>
int32_t SerialiserEntierEtroit(TypeModeSerialisation AMode, void* AContenu, IFormatterTypesSimples& f) {
    T& v = *static_cast<T*>(AContenu);
    // Every mode but mDeserialise writes.
    if (AMode != mDeserialise) return f.WriteLongInt(int32_t(v));
    int32_t lu = 0;
    const int32_t r = f.ReadLongInt(lu);
    // The value changes only when the read returns zero or more, so a failed read leaves it as it
    // was. The cast keeps the low bits: 300 read into a uint8_t becomes 44.
    if (r >= 0) v = T(lu);
    return r;
}

// Single travels as a Real (8 bytes), as the other floats do.
int32_t SerialiserSingleEnReal(TypeModeSerialisation AMode, void* AContenu, IFormatterTypesSimples& f) {
    float& v = *static_cast<float*>(AContenu);
    if (AMode != mDeserialise) return f.WriteReal(double(v));
    // ReadReal fills 8 bytes while the field has 4, hence the local double; as above, a negative
    // result leaves the field alone.
    double lu = 0;
    const int32_t r = f.ReadReal(lu);
    if (r >= 0) v = float(lu);
    return r;
}

// Every float has an exact double, so widening both sides keeps their order and ComparerReal can
// serve.
int ComparerSingle(const void* A, const void* B) {
    const double a = *static_cast<const float*>(A), b = *static_cast<const float*>(B);
    return TBaseComparer::ComparerReal(&a, &b);
}

bool EstSigne(const TypeDesc& t) {
    return t.OrdType == TOrdType::otSByte || t.OrdType == TOrdType::otSWord || t.OrdType == TOrdType::otSLong;
}

}  // namespace

TSerialiseur_ TInfosGlobalesSerialiseurs::CalculerInfo(const TypeDesc* ATypeInfo, int32_t ATaille) {
    if (!ATypeInfo) return nullptr;
    // The attribute comes before the kind, so a type can replace its default routine or obtain one
    // where the switch gives nullptr, as it does for an enumeration.
    if (const DefaultSerializer* a = AttributSerializer(ATypeInfo)) return a->FSerialiseur_;
    switch (ATypeInfo->Kind) {
        case TTypeKind::tkInteger:
            switch (ATaille) {
                case 1:
                    // Signedness decides how the byte widens: 0xFF travels as -1 from an int8_t
                    // and as 255 from a uint8_t.
                    return EstSigne(*ATypeInfo) ? SerialiserEntierEtroit<int8_t>
                                                : SerialiserEntierEtroit<uint8_t>;
                case 2:
                    return EstSigne(*ATypeInfo) ? SerialiserEntierEtroit<int16_t>
                                                : SerialiserEntierEtroit<uint16_t>;
                case 4:
                    return TBaseSerialiseur::SerialiserInteger;
                default:
                    return nullptr;
            }
        case TTypeKind::tkChar:
        case TTypeKind::tkWChar:
            // The routine works on 16-bit characters, so a character type of another size gets
            // nullptr.
            return ATaille == 2 ? TBaseSerialiseur::SerialiserChar : nullptr;
        case TTypeKind::tkFloat:
            switch (ATypeInfo->FloatType) {
                case TFloatType::ftSingle:
                    return SerialiserSingleEnReal;
                case TFloatType::ftComp:
                case TFloatType::ftCurr:  // 64-bit integers: the same 8 bytes
                    return TBaseSerialiseur::SerialiserInt64;
                default:
                    return TBaseSerialiseur::SerialiserReal;
            }
        case TTypeKind::tkString:
            return TBaseSerialiseur::SerialiserShortString;
        case TTypeKind::tkLString:
        case TTypeKind::tkWString:
        case TTypeKind::tkUString:
            return TBaseSerialiseur::SerialiserString;
        default:
            return nullptr;
    }
}

// Matched by descriptor address before any rule applies: uint32_t gets SerialiserCardinal here,
// where the switch gives a 4-byte integer SerialiserInteger. TDateTime is listed by a descriptor
// of its own, apart from that of double.
QHash<const TypeDesc*, TSerialiseur_> TInfosGlobalesSerialiseurs::EntreesInitiales() {
    return {
        {TypeInfo<uint32_t>(), TBaseSerialiseur::SerialiserCardinal},
        {&TypeInfoTDateTime(), TBaseSerialiseur::SerialiserTDateTime},
        {TypeInfo<bool>(), TBaseSerialiseur::SerialiserBool},
        {TypeInfo<int32_t>(), TBaseSerialiseur::SerialiserInteger},
        {TypeInfo<double>(), TBaseSerialiseur::SerialiserReal},
        {TypeInfo<uint16_t>(), TBaseSerialiseur::SerialiserWord},
        {TypeInfo<char16_t>(), TBaseSerialiseur::SerialiserChar},
        {TypeInfo<QString>(), TBaseSerialiseur::SerialiserString},
    };
}

// There is no fallback by kind, and the size plays no part: without the attribute the answer is
// nullptr. This registry declares no starting entries, so each of its answers is first worked out
// here.
TClassStringReprDecl TInfosGlobalesStringRepr::CalculerInfo(const TypeDesc* ATypeInfo, int32_t) {
    if (!ATypeInfo) return nullptr;
    const DefaultStringRepr* a = AttributStringRepr(ATypeInfo);
    return a ? a->FStringRepr_ : nullptr;
}

TComparateur_ TInfosGlobalesComparateurs::CalculerInfo(const TypeDesc* ATypeInfo, int32_t ATaille) {
    if (!ATypeInfo) return nullptr;
    if (const DefaultComparer* a = AttributComparer(ATypeInfo)) return a->FComparateur_;
    switch (ATypeInfo->Kind) {
        case TTypeKind::tkInteger:
            switch (ATaille) {
                case 1:
                    return TBaseComparer::ComparerByte;
                case 2:
                    return TBaseComparer::ComparerWord;
                case 4:
                    return TBaseComparer::ComparerInteger;
                default:
                    return nullptr;
            }
        case TTypeKind::tkChar:
        case TTypeKind::tkWChar:
            return ATaille == 2 ? TBaseComparer::ComparerChar : nullptr;
        // Enumerations and sets compare only as a single byte; a wider one, such as a set of 9
        // members, gets nullptr unless an attribute names its comparer.
        case TTypeKind::tkEnumeration:
        case TTypeKind::tkSet:
            return ATaille == 1 ? TBaseComparer::ComparerByte : nullptr;
        case TTypeKind::tkFloat:
            switch (ATypeInfo->FloatType) {
                case TFloatType::ftSingle:
                    // ComparerReal reads 8-byte doubles, so a 4-byte float must go through the
                    // widening wrapper or the read would run past the field.
                    return ComparerSingle;
                case TFloatType::ftComp:
                case TFloatType::ftCurr:  // 64-bit integers
                    return TBaseComparer::ComparerInt64;
                default:
                    return TBaseComparer::ComparerReal;
            }
        case TTypeKind::tkString:
            return TBaseComparer::ComparerShortTexte;
        case TTypeKind::tkClass:
            return TBaseComparer::ComparerTObject;
        case TTypeKind::tkLString:
        case TTypeKind::tkWString:
        case TTypeKind::tkUString:
            return TBaseComparer::ComparerTexte;
        default:
            return nullptr;
    }
}

// The switch has no branch for int64_t or TGUID, its integer case stopping at 4 bytes, so their
// comparers depend on this list. The dictionary copies the list once, at the registry's first
// lookup.
QHash<const TypeDesc*, TComparateur_> TInfosGlobalesComparateurs::EntreesInitiales() {
    return {
        {TypeInfo<uint32_t>(), TBaseComparer::ComparerCardinal},
        {&TypeInfoTDateTime(), TBaseComparer::ComparerDate},
        {TypeInfo<bool>(), TBaseComparer::ComparerBoolean},
        {TypeInfo<int32_t>(), TBaseComparer::ComparerInteger},
        {TypeInfo<double>(), TBaseComparer::ComparerReal},
        {TypeInfo<uint16_t>(), TBaseComparer::ComparerWord},
        {TypeInfo<char16_t>(), TBaseComparer::ComparerChar},
        {TypeInfo<int64_t>(), TBaseComparer::ComparerInt64},
        {TypeInfo<TGUID>(), TBaseComparer::ComparerTGUID},
    };
}

}  // namespace orv
