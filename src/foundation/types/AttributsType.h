// Type attributes: how a type names its own comparer, serialiser and text form, and
// the stock routines for the built-in types. Generic code (field comparators, the
// serialisation driven by descriptors, fixed-length short strings) reads them through
// the per-type registries of Mapping.h.
//
// A routine is untyped: it receives the address of the value. A declaration class
// (TComparerDecl, TSerializerDecl, TStringReprDecl) is used through its one
// process-wide instance, its "class reference" (ClasseDecl<TMaDecl>()).
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "foundation/types/ChaineCourte.h"
#include "foundation/types/TypeDesc.h"

namespace orv {

struct IFormatterTypesSimples;

// TypeModeSerialisation (mSerialise, mDeserialise) is shared with the short strings.
using enum TypeModeSerialisation;

// Negative, zero or positive.
using TComparateur_ = int (*)(const void* A, const void* B);
// In mode mDeserialise reads into the value, otherwise writes it; answers what the
// formatter answers.
using TSerialiseur_ = int32_t (*)(TypeModeSerialisation AMode, void* AContenu,
                                  IFormatterTypesSimples& AFormatter);

// The 8-bit short string: a length byte, then up to 255 bytes of ANSI text.
using ShortString = TypeChaineCourteAnsi<255>;

// Stock comparisons; each takes the addresses of two values and answers -1, 0 or 1.
class TBaseComparer {
public:
    static int ComparerAnsiChar(const void* A, const void* B);  // unsigned 8 bits
    static int ComparerBoolean(const void* A, const void* B);
    static int ComparerByte(const void* A, const void* B);
    static int ComparerChar(const void* A, const void* B);  // unsigned 16 bits
    static int ComparerWord(const void* A, const void* B);
    static int ComparerCardinal(const void* A, const void* B);  // unsigned 32 bits
    static int ComparerInteger(const void* A, const void* B);   // signed 32 bits
    static int ComparerLongInt(const void* A, const void* B);
    static int ComparerInt64(const void* A, const void* B);
    // Doubles: -1 unless A >= B (so a NaN on either side gives -1), then 1 or 0.
    static int ComparerDouble(const void* A, const void* B);
    static int ComparerDate(const void* A, const void* B);
    // Date-times reduced to year * 12 + month.
    static int ComparerMois(const void* A, const void* B);
    // Doubles equal within max(1e-12, 1e-12 * the smaller magnitude).
    static int ComparerReal(const void* A, const void* B);
    // Short strings and strings in the French collation; "Texte" ignores case.
    static int ComparerShortString(const void* A, const void* B);
    static int ComparerShortTexte(const void* A, const void* B);
    static int ComparerString(const void* A, const void* B);
    static int ComparerTexte(const void* A, const void* B);
    // Object references as unsigned addresses.
    static int ComparerTObject(const void* A, const void* B);
    // The 16 bytes in memory order.
    static int ComparerTGUID(const void* A, const void* B);

    virtual ~TBaseComparer() = default;
};

// Stock serialisations: (mode, address of the value, formatter).
class TBaseSerialiseur {
public:
    static int32_t SerialiserBool(TypeModeSerialisation AMode, void* AContenu,
                                  IFormatterTypesSimples& AFormatter);
    static int32_t SerialiserChar(TypeModeSerialisation AMode, void* AContenu,
                                  IFormatterTypesSimples& AFormatter);
    static int32_t SerialiserShortInt(TypeModeSerialisation AMode, void* AContenu,
                                      IFormatterTypesSimples& AFormatter);
    static int32_t SerialiserSmallInt(TypeModeSerialisation AMode, void* AContenu,
                                      IFormatterTypesSimples& AFormatter);
    static int32_t SerialiserLongInt(TypeModeSerialisation AMode, void* AContenu,
                                     IFormatterTypesSimples& AFormatter);
    static int32_t SerialiserInteger(TypeModeSerialisation AMode, void* AContenu,
                                     IFormatterTypesSimples& AFormatter);
    static int32_t SerialiserInt64(TypeModeSerialisation AMode, void* AContenu,
                                   IFormatterTypesSimples& AFormatter);
    static int32_t SerialiserByte(TypeModeSerialisation AMode, void* AContenu,
                                  IFormatterTypesSimples& AFormatter);
    static int32_t SerialiserWord(TypeModeSerialisation AMode, void* AContenu,
                                  IFormatterTypesSimples& AFormatter);
    static int32_t SerialiserLongWord(TypeModeSerialisation AMode, void* AContenu,
                                      IFormatterTypesSimples& AFormatter);
    static int32_t SerialiserCardinal(TypeModeSerialisation AMode, void* AContenu,
                                      IFormatterTypesSimples& AFormatter);
    static int32_t SerialiserSingle(TypeModeSerialisation AMode, void* AContenu,
                                    IFormatterTypesSimples& AFormatter);
    static int32_t SerialiserDouble(TypeModeSerialisation AMode, void* AContenu,
                                    IFormatterTypesSimples& AFormatter);
    static int32_t SerialiserExtended(TypeModeSerialisation AMode, void* AContenu,
                                      IFormatterTypesSimples& AFormatter);
    static int32_t SerialiserReal(TypeModeSerialisation AMode, void* AContenu,
                                  IFormatterTypesSimples& AFormatter);
    static int32_t SerialiserTDateTime(TypeModeSerialisation AMode, void* AContenu,
                                       IFormatterTypesSimples& AFormatter);
    // The variable is emptied before reading.
    static int32_t SerialiserString(TypeModeSerialisation AMode, void* AContenu,
                                    IFormatterTypesSimples& AFormatter);
    // Moved as a string (ANSI code page); read back cut at 255 bytes.
    static int32_t SerialiserShortString(TypeModeSerialisation AMode, void* AContenu,
                                         IFormatterTypesSimples& AFormatter);
    static int32_t SerialiserTClass(TypeModeSerialisation AMode, void* AContenu,
                                    IFormatterTypesSimples& AFormatter);
    static int32_t SerialiserGUID(TypeModeSerialisation AMode, void* AContenu,
                                  IFormatterTypesSimples& AFormatter);

    virtual ~TBaseSerialiseur() = default;
};

// Declaration classes: a type names its routines through one of these.
class TComparerDecl : public TBaseComparer {
public:
    virtual TComparateur_ GetComparateur() const = 0;
};
using TClassComparerDecl = const TComparerDecl*;

class TSerializerDecl : public TBaseSerialiseur {
public:
    virtual TSerialiseur_ GetSerialiseur() const = 0;
};
using TClassSerializerDecl = const TSerializerDecl*;

class TStringReprDecl {
public:
    virtual ~TStringReprDecl() = default;
    virtual QString ToStringRepr(const void* AContenu) const = 0;
    // Reads a value from its text; false when the type cannot.
    virtual bool FromStrinRepr(void* AContenu, QStringView AChaine) const;
};
using TClassStringReprDecl = const TStringReprDecl*;

// The one instance of a declaration class.
template <class D>
const D* ClasseDecl() {
    static const D d;
    return &d;
}

// Attributes, attached to a type's descriptor where the descriptor is built.
class DefaultComparer {
public:
    explicit DefaultComparer(TClassComparerDecl ADeclComparateur)
        : FComparateur_(ADeclComparateur ? ADeclComparateur->GetComparateur() : nullptr) {}
    TComparateur_ FComparateur_;
};

class DefaultSerializer {
public:
    explicit DefaultSerializer(TClassSerializerDecl ADeclSerializer)
        : FSerialiseur_(ADeclSerializer ? ADeclSerializer->GetSerialiseur() : nullptr) {}
    TSerialiseur_ FSerialiseur_;
};

class DefaultStringRepr {
public:
    explicit DefaultStringRepr(TClassStringReprDecl ADeclStringRepr) : FStringRepr_(ADeclStringRepr) {}
    TClassStringReprDecl FStringRepr_;
};

// Attaching and reading attributes; a type carries at most one of each kind (the
// first attached stays). Any thread; the answers live as long as the program.
void AttacherAttribut(const TypeDesc* ATypeInfo, const DefaultComparer& AAttribut);
void AttacherAttribut(const TypeDesc* ATypeInfo, const DefaultSerializer& AAttribut);
void AttacherAttribut(const TypeDesc* ATypeInfo, const DefaultStringRepr& AAttribut);
// nullptr when the type carries none.
const DefaultComparer* AttributComparer(const TypeDesc* ATypeInfo);
const DefaultSerializer* AttributSerializer(const TypeDesc* ATypeInfo);
const DefaultStringRepr* AttributStringRepr(const TypeDesc* ATypeInfo);

}  // namespace orv
