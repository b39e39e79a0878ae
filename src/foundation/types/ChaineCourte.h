// Fixed-length short strings: the text fields of fixed-size records (tables, network
// messages, stored files), which are copied, compared and stored as plain bytes.
// A value of width N carries its length and keeps every position after it at zero,
// so two values hold the same text exactly when all their bytes are equal.
//
//   wide form  TypeChaineCourte<N>      16-bit length, then N UTF-16 units (2 + 2N bytes)
//   ANSI form  TypeChaineCourteAnsi<N>  8-bit length, then N Windows-1252 bytes (1 + N bytes)
//
// Assignment truncates silently; reading a value whose stored length exceeds its width
// (a damaged record) as text raises the size error. The byte forms (EcrireOctets,
// LireOctets) are little-endian whatever the host, for file and wire writers.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "foundation/runtime/ClasseNonInstanciable.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/TypeDesc.h"
#include "platform/CodePage.h"

namespace orv {

ORV_RESOURCESTRING(ChaineCourte_RS_TailleIncorrecte,
                   u"Une chaîne courte de taille %0:d ne peut être traitée en tant que TypeChaineCourte%1:d");
ORV_RESOURCESTRING(
    ChaineCourte_RS_TailleIncorrecteAnsi,
    u"Une chaîne courte ANSI de taille %0:d ne peut être traitée en tant que TypeChaineCourte%1:dAnsi");

// Direction of a serialisation routine.
enum class TypeModeSerialisation : uint8_t { mSerialise, mDeserialise };

// ---------------------------------------------------------------------------
// Width-independent routines over the two fields of a value of width ALargeur.

// The first ALongueur characters; raises Exception (size message) when ALongueur > ALargeur.
QString ChaineCourteEnString(uint16_t ALongueur, const char16_t* ACaracteres, int ALargeur);
// Length := min(ALargeur, text length), characters copied, the rest zeroed. Never fails.
void StringEnChaineCourte(uint16_t& ALongueur, char16_t* ACaracteres, QStringView AChaine, int ALargeur);
// The stored bytes unchanged; raises Exception (ANSI size message) when ALongueur > ALargeur.
QByteArray ChaineCourteAnsiEnAnsiString(uint8_t ALongueur, const char* ACaracteres, int ALargeur);
// As ChaineCourteAnsiEnAnsiString, then decoded from the ANSI code page.
QString ChaineCourteAnsiEnString(uint8_t ALongueur, const char* ACaracteres, int ALargeur);
// Length := min(ALargeur, byte count), bytes copied, the rest zeroed. Never fails.
void AnsiStringEnChaineCourteAnsi(uint8_t& ALongueur, char* ACaracteres, QByteArrayView AChaine,
                                  int ALargeur);
// The text encoded in the ANSI code page (unknown characters become '?'), then as above;
// the cut counts bytes.
void StringEnChaineCourteAnsi(uint8_t& ALongueur, char* ACaracteres, QStringView AChaine, int ALargeur);

// Byte forms. Ecrire appends 2 + 2N (wide) or 1 + N (ANSI) bytes. Lire takes them
// from the start of AOctets, keeping the stored length as it is (so that a damaged
// length is reported when the value is read as text), and answers false, leaving
// the value untouched, when AOctets is too short.
void EcrireOctetsChaineCourte(uint16_t ALongueur, const char16_t* ACaracteres, int ALargeur,
                              QByteArray& ADestination);
bool LireOctetsChaineCourte(uint16_t& ALongueur, char16_t* ACaracteres, int ALargeur, QByteArrayView AOctets);
void EcrireOctetsChaineCourteAnsi(uint8_t ALongueur, const char* ACaracteres, int ALargeur,
                                  QByteArray& ADestination);
bool LireOctetsChaineCourteAnsi(uint8_t& ALongueur, char* ACaracteres, int ALargeur, QByteArrayView AOctets);

// Writes ATexte with the formatter's WriteString, or reads it with ReadString.
int32_t SerialiserTexteChaineCourte(TypeModeSerialisation AMode, QString& ATexte,
                                    IFormatterTypesSimples& AFormatter);

// Texts as the comparers see them: French collation, case ignored; -1, 0 or 1.
int ComparerTextesChaineCourte(QStringView a, QStringView b);

// Any text type a short string meets in comparisons and concatenations.
template <class T>
concept TexteChaineCourte = std::is_convertible_v<const T&, QStringView>;

// What the two forms share, over their VersChaine, EgaleTexte and EcrireOctets. An
// empty base: the value keeps its exact layout.
template <class D>
struct TOperationsChaineCourte {
    QByteArray Octets() const {
        QByteArray b;
        static_cast<const D&>(*this).EcrireOctets(b);
        return b;
    }
    // Records compare byte for byte.
    friend bool operator==(const D& a, const D& b) { return std::memcmp(&a, &b, sizeof(D)) == 0; }
    // Exact, case-sensitive. A damaged value (length beyond its width) equals no text.
    template <TexteChaineCourte T>
    friend bool operator==(const D& a, const T& b) {
        return a.EgaleTexte(QStringView(b));
    }
    template <TexteChaineCourte T>
    friend QString operator+(const D& AGauche, const T& ADroite) {
        QString r = AGauche.VersChaine();
        r.append(QStringView(ADroite));
        return r;
    }
    template <TexteChaineCourte T>
    friend QString operator+(const T& AGauche, const D& ADroite) {
        QString r = QStringView(AGauche).toString();
        r.append(ADroite.VersChaine());
        return r;
    }
};

// ---------------------------------------------------------------------------
// Wide form.

template <int N>
struct TypeChaineCourte : TOperationsChaineCourte<TypeChaineCourte<N>> {
    static_assert(N >= 1 && N <= 255, "the width of a short string is 1 to 255");
    static constexpr int Largeur = N;
    static constexpr qsizetype TailleOctets = 2 + 2 * N;

    uint16_t FLongueur = 0;                 // characters in use, 0..N
    std::array<char16_t, N> FCaracteres{};  // zero after FLongueur

    constexpr TypeChaineCourte() = default;
    // Implicit from text, truncating to N characters.
    TypeChaineCourte(QStringView AChaine) { StringEnChaineCourte(FLongueur, FCaracteres.data(), AChaine, N); }
    TypeChaineCourte(const QString& AChaine) : TypeChaineCourte(QStringView(AChaine)) {}
    TypeChaineCourte(const char16_t* AChaine) : TypeChaineCourte(QStringView(AChaine)) {}
    TypeChaineCourte& operator=(QStringView AChaine) {
        StringEnChaineCourte(FLongueur, FCaracteres.data(), AChaine, N);
        return *this;
    }
    TypeChaineCourte& operator=(const QString& AChaine) { return *this = QStringView(AChaine); }
    TypeChaineCourte& operator=(const char16_t* AChaine) { return *this = QStringView(AChaine); }

    static TypeChaineCourte DepuisChaine(QStringView AChaine) { return TypeChaineCourte(AChaine); }
    // The text; raises the size error when FLongueur > N.
    QString VersChaine() const { return ChaineCourteEnString(FLongueur, FCaracteres.data(), N); }
    operator QString() const { return VersChaine(); }
    // The text limited to the N characters the value can hold; never raises. For the
    // serialiser, the text representation and the comparer.
    QStringView Vue() const { return QStringView(FCaracteres.data(), std::min<int>(FLongueur, N)); }

    // A length-prefixed 8-bit string (its bytes, at most 255) read in the ANSI code
    // page, then assigned with truncation.
    void DepuisChaineFixeAnsi(QByteArrayView AShortString);

    void EcrireOctets(QByteArray& ADestination) const {
        EcrireOctetsChaineCourte(FLongueur, FCaracteres.data(), N, ADestination);
    }
    bool LireOctets(QByteArrayView AOctets) {
        return LireOctetsChaineCourte(FLongueur, FCaracteres.data(), N, AOctets);
    }

    bool EgaleTexte(QStringView ATexte) const { return FLongueur <= N && Vue() == ATexte; }

    // One stored character by position (from 1), whatever the length in use: the hour
    // labels edit their six characters in place. A position outside 1 to N raises
    // ERangeError.
    char16_t Caractere(int APosition) const requires(N == 6) {
        return FCaracteres[PositionVerifiee(APosition)];
    }
    void SetCaractere(int APosition, char16_t ACaractere) requires(N == 6) {
        FCaracteres[PositionVerifiee(APosition)] = ACaractere;
    }

private:
    static size_t PositionVerifiee(int APosition) {
        if (APosition < 1 || APosition > N) throw ERangeError(SysConst_SRangeError);
        return size_t(APosition - 1);
    }
};

// ---------------------------------------------------------------------------
// ANSI form.

template <int N>
struct TypeChaineCourteAnsi : TOperationsChaineCourte<TypeChaineCourteAnsi<N>> {
    static_assert(N >= 1 && N <= 255, "the width of a short string is 1 to 255");
    static constexpr int Largeur = N;
    static constexpr qsizetype TailleOctets = 1 + N;

    uint8_t FLongueur = 0;              // bytes in use, 0..N
    std::array<char, N> FCaracteres{};  // Windows-1252; zero after FLongueur

    constexpr TypeChaineCourteAnsi() = default;
    // Implicit from text: encoded in the ANSI code page, then cut to N bytes.
    TypeChaineCourteAnsi(QStringView AChaine) {
        StringEnChaineCourteAnsi(FLongueur, FCaracteres.data(), AChaine, N);
    }
    TypeChaineCourteAnsi(const QString& AChaine) : TypeChaineCourteAnsi(QStringView(AChaine)) {}
    TypeChaineCourteAnsi(const char16_t* AChaine) : TypeChaineCourteAnsi(QStringView(AChaine)) {}
    TypeChaineCourteAnsi& operator=(QStringView AChaine) {
        StringEnChaineCourteAnsi(FLongueur, FCaracteres.data(), AChaine, N);
        return *this;
    }
    TypeChaineCourteAnsi& operator=(const QString& AChaine) { return *this = QStringView(AChaine); }
    TypeChaineCourteAnsi& operator=(const char16_t* AChaine) { return *this = QStringView(AChaine); }

    static TypeChaineCourteAnsi DepuisChaine(QStringView AChaine) { return TypeChaineCourteAnsi(AChaine); }
    // Bytes taken as they are (no code-page conversion), cut to N.
    static TypeChaineCourteAnsi DepuisChaineAnsi(QByteArrayView AChaine) {
        TypeChaineCourteAnsi r;
        AnsiStringEnChaineCourteAnsi(r.FLongueur, r.FCaracteres.data(), AChaine, N);
        return r;
    }
    // The text; raises the ANSI size error when FLongueur > N.
    QString VersChaine() const { return ChaineCourteAnsiEnString(FLongueur, FCaracteres.data(), N); }
    operator QString() const { return VersChaine(); }
    // The stored bytes unchanged; raises the ANSI size error when FLongueur > N.
    QByteArray VersChaineAnsi() const {
        return ChaineCourteAnsiEnAnsiString(FLongueur, FCaracteres.data(), N);
    }
    operator QByteArray() const { return VersChaineAnsi(); }
    // The wide value of the same width holding this text.
    operator TypeChaineCourte<N>() const { return TypeChaineCourte<N>(VersChaine()); }
    // The stored bytes limited to N; never raises.
    QByteArrayView Vue() const { return QByteArrayView(FCaracteres.data(), std::min<int>(FLongueur, N)); }
    // The text limited to N bytes; never raises.
    QString TexteBorne() const {
        return ChaineCourteAnsiEnString(uint8_t(Vue().size()), FCaracteres.data(), N);
    }

    // The bytes of a length-prefixed 8-bit string taken as they are, cut to N.
    void DepuisChaineFixeAnsi(QByteArrayView AShortString) {
        AnsiStringEnChaineCourteAnsi(FLongueur, FCaracteres.data(),
                                     AShortString.first(std::min<qsizetype>(AShortString.size(), 255)), N);
    }

    void EcrireOctets(QByteArray& ADestination) const {
        EcrireOctetsChaineCourteAnsi(FLongueur, FCaracteres.data(), N, ADestination);
    }
    bool LireOctets(QByteArrayView AOctets) {
        return LireOctetsChaineCourteAnsi(FLongueur, FCaracteres.data(), N, AOctets);
    }

    bool EgaleTexte(QStringView ATexte) const { return FLongueur <= N && TexteBorne() == ATexte; }
};

template <int N>
void TypeChaineCourte<N>::DepuisChaineFixeAnsi(QByteArrayView AShortString) {
    *this = DepuisAnsi(AShortString.first(std::min<qsizetype>(AShortString.size(), 255)));
}

// ---------------------------------------------------------------------------
// The generic services of the family: serialiser, text representation, comparer.

// Writing takes the text limited to N and writes it as an ordinary string; reading
// assigns the string read with truncation, without error. Answers the formatter's
// answer (bytes moved, or -1).
template <int N>
class TSerializerChaineCourte : public TClasseNonInstanciable {
public:
    static int32_t SerialiserChaineCourte(TypeModeSerialisation AMode, TypeChaineCourte<N>& AContenu,
                                          IFormatterTypesSimples& AFormatter) {
        QString texte;
        if (AMode == TypeModeSerialisation::mSerialise) texte = AContenu.Vue().toString();
        const int32_t r = SerialiserTexteChaineCourte(AMode, texte, AFormatter);
        if (AMode == TypeModeSerialisation::mDeserialise) AContenu = texte;
        return r;
    }
};

// The ANSI form travels as its decoded text.
template <int N>
class TSerializerChaineCourteAnsi : public TClasseNonInstanciable {
public:
    static int32_t SerialiserChaineCourteAnsi(TypeModeSerialisation AMode, TypeChaineCourteAnsi<N>& AContenu,
                                              IFormatterTypesSimples& AFormatter) {
        QString texte;
        if (AMode == TypeModeSerialisation::mSerialise) texte = AContenu.TexteBorne();
        const int32_t r = SerialiserTexteChaineCourte(AMode, texte, AFormatter);
        if (AMode == TypeModeSerialisation::mDeserialise) AContenu = texte;
        return r;
    }
};

template <int N>
class TStringReprChaineCourte : public TClasseNonInstanciable {
public:
    static QString ToStringRepr(const TypeChaineCourte<N>& AContenu) { return AContenu.Vue().toString(); }
    // Assigns with truncation; always true.
    static bool FromStrinRepr(TypeChaineCourte<N>& AContenu, QStringView ARepr) {
        AContenu = ARepr;
        return true;
    }
};

template <int N>
class TStringReprChaineCourteAnsi : public TClasseNonInstanciable {
public:
    static QString ToStringRepr(const TypeChaineCourteAnsi<N>& AContenu) { return AContenu.TexteBorne(); }
    static bool FromStrinRepr(TypeChaineCourteAnsi<N>& AContenu, QStringView ARepr) {
        AContenu = ARepr;
        return true;
    }
};

// Comparers: the texts in the French collation, case ignored (-1, 0, 1). Unlike the
// equality operators, "abc" and "ABC" are equal here.
using TComparateurChaineCourte = int (*)(const void* a, const void* b);

class TComparerChaineCourte : public TClasseNonInstanciable {
public:
    template <int N>
    static int ComparerChaineCourte(const TypeChaineCourte<N>& a, const TypeChaineCourte<N>& b) {
        return ComparerTextesChaineCourte(a.Vue(), b.Vue());
    }
    // The comparer over untyped values of width N, for type descriptors and sorted containers.
    template <int N>
    static TComparateurChaineCourte GetComparateur() {
        return [](const void* a, const void* b) {
            return ComparerChaineCourte(*static_cast<const TypeChaineCourte<N>*>(a),
                                        *static_cast<const TypeChaineCourte<N>*>(b));
        };
    }
};

class TComparerChaineCourteAnsi : public TClasseNonInstanciable {
public:
    template <int N>
    static int ComparerChaineCourteAnsi(const TypeChaineCourteAnsi<N>& a, const TypeChaineCourteAnsi<N>& b) {
        return ComparerTextesChaineCourte(a.TexteBorne(), b.TexteBorne());
    }
    template <int N>
    static TComparateurChaineCourte GetComparateur() {
        return [](const void* a, const void* b) {
            return ComparerChaineCourteAnsi(*static_cast<const TypeChaineCourteAnsi<N>*>(a),
                                            *static_cast<const TypeChaineCourteAnsi<N>*>(b));
        };
    }
};

// ---------------------------------------------------------------------------
// Type descriptors: a field of either form in a described record is compared,
// rendered and serialised by the services above (the stored length never read past N).

namespace detail {
// Packed records: the fields follow each other and the record aligns on a byte.
template <class T, class D, class S>
TypeDesc DecrireChaineCourte(QString nom, std::initializer_list<TChampDesc> champs) {
    TypeDesc r;
    r.Kind = TTypeKind::tkRecord;
    r.Nom = std::move(nom);
    r.Taille = sizeof(T);
    r.Champs.assign(champs.begin(), champs.end());
    CalculerDisposition32(r);
    r.Alignement32 = 1;
    r.Ops = OpsParDefaut<T>();
    r.Ops.Comparer = D::template GetComparateur<T::Largeur>();
    r.Ops.Texte = [](const void* p) { return S::ToStringRepr(*static_cast<const T*>(p)); };
    return r;
}
}  // namespace detail

template <int N>
struct TypeDescAuto<TypeChaineCourte<N>> {
    static const TypeDesc& Get() {
        static const TypeDesc d = [] {
            using T = TypeChaineCourte<N>;
            TypeDesc r = detail::DecrireChaineCourte<T, TComparerChaineCourte, TStringReprChaineCourte<N>>(
                QStringLiteral("TypeChaineCourte%1").arg(N),
                {DecrireChamp<&T::FLongueur>("FLongueur"), DecrireChamp<&T::FCaracteres>("FCaracteres")});
            r.Ops.Serialiser = [](IFormatterTypesSimples& f, const void* p) {
                T v = *static_cast<const T*>(p);
                return TSerializerChaineCourte<N>::SerialiserChaineCourte(TypeModeSerialisation::mSerialise,
                                                                          v, f);
            };
            r.Ops.Deserialiser = [](IFormatterTypesSimples& f, void* p) {
                return TSerializerChaineCourte<N>::SerialiserChaineCourte(TypeModeSerialisation::mDeserialise,
                                                                          *static_cast<T*>(p), f);
            };
            return r;
        }();
        return d;
    }
};

template <int N>
struct TypeDescAuto<TypeChaineCourteAnsi<N>> {
    static const TypeDesc& Get() {
        static const TypeDesc d = [] {
            using T = TypeChaineCourteAnsi<N>;
            // The 8-bit characters are described as bytes.
            const TChampDesc caracteres{
                QStringLiteral("FCaracteres"), [] { return TypeInfo<std::array<uint8_t, N>>(); },
                [](void* p) -> void* { return static_cast<T*>(p)->FCaracteres.data(); }, 0};
            TypeDesc r =
                detail::DecrireChaineCourte<T, TComparerChaineCourteAnsi, TStringReprChaineCourteAnsi<N>>(
                    QStringLiteral("TypeChaineCourte%1Ansi").arg(N),
                    {DecrireChamp<&T::FLongueur>("FLongueur"), caracteres});
            r.Ops.Serialiser = [](IFormatterTypesSimples& f, const void* p) {
                T v = *static_cast<const T*>(p);
                return TSerializerChaineCourteAnsi<N>::SerialiserChaineCourteAnsi(
                    TypeModeSerialisation::mSerialise, v, f);
            };
            r.Ops.Deserialiser = [](IFormatterTypesSimples& f, void* p) {
                return TSerializerChaineCourteAnsi<N>::SerialiserChaineCourteAnsi(
                    TypeModeSerialisation::mDeserialise, *static_cast<T*>(p), f);
            };
            return r;
        }();
        return d;
    }
};

// ---------------------------------------------------------------------------
// The widths in common use; others are declared beside the records that need them.

using TypeChaineCourte3 = TypeChaineCourte<3>;
using TypeChaineCourte5 = TypeChaineCourte<5>;
using TypeChaineCourte6 = TypeChaineCourte<6>;
using TypeChaineCourte8 = TypeChaineCourte<8>;
using TypeChaineCourte16 = TypeChaineCourte<16>;
using TypeChaineCourte20 = TypeChaineCourte<20>;
using TypeChaineCourte25 = TypeChaineCourte<25>;
using TypeChaineCourte30 = TypeChaineCourte<30>;
using TypeChaineCourte31 = TypeChaineCourte<31>;
using TypeChaineCourte32 = TypeChaineCourte<32>;
using TypeChaineCourte40 = TypeChaineCourte<40>;
using TypeChaineCourte50 = TypeChaineCourte<50>;
using TypeChaineCourte60 = TypeChaineCourte<60>;
using TypeChaineCourte65 = TypeChaineCourte<65>;
using TypeChaineCourte73 = TypeChaineCourte<73>;
using TypeChaineCourte80 = TypeChaineCourte<80>;
using TypeChaineCourte100 = TypeChaineCourte<100>;

using TypeChaineCourte3Ansi = TypeChaineCourteAnsi<3>;
using TypeChaineCourte5Ansi = TypeChaineCourteAnsi<5>;
using TypeChaineCourte6Ansi = TypeChaineCourteAnsi<6>;
using TypeChaineCourte8Ansi = TypeChaineCourteAnsi<8>;
using TypeChaineCourte16Ansi = TypeChaineCourteAnsi<16>;
using TypeChaineCourte20Ansi = TypeChaineCourteAnsi<20>;
using TypeChaineCourte25Ansi = TypeChaineCourteAnsi<25>;
using TypeChaineCourte30Ansi = TypeChaineCourteAnsi<30>;
using TypeChaineCourte31Ansi = TypeChaineCourteAnsi<31>;
using TypeChaineCourte32Ansi = TypeChaineCourteAnsi<32>;
using TypeChaineCourte40Ansi = TypeChaineCourteAnsi<40>;
using TypeChaineCourte50Ansi = TypeChaineCourteAnsi<50>;
using TypeChaineCourte60Ansi = TypeChaineCourteAnsi<60>;
using TypeChaineCourte65Ansi = TypeChaineCourteAnsi<65>;
using TypeChaineCourte73Ansi = TypeChaineCourteAnsi<73>;
using TypeChaineCourte80Ansi = TypeChaineCourteAnsi<80>;
using TypeChaineCourte100Ansi = TypeChaineCourteAnsi<100>;

// Records copy them as plain memory: no padding, no owner.
static_assert(sizeof(TypeChaineCourte31) == 64 && sizeof(TypeChaineCourte3) == 8);
static_assert(sizeof(TypeChaineCourte31Ansi) == 32 && sizeof(TypeChaineCourte3Ansi) == 4);
static_assert(sizeof(TypeChaineCourte6) == 14 && sizeof(TypeChaineCourte8) == 18 &&
              sizeof(TypeChaineCourte25) == 52 && sizeof(TypeChaineCourte30) == 62 &&
              sizeof(TypeChaineCourte32) == 66 && sizeof(TypeChaineCourte60) == 122);
static_assert(sizeof(TypeChaineCourte6Ansi) == 7 && sizeof(TypeChaineCourte8Ansi) == 9 &&
              sizeof(TypeChaineCourte25Ansi) == 26 && sizeof(TypeChaineCourte30Ansi) == 31 &&
              sizeof(TypeChaineCourte32Ansi) == 33 && sizeof(TypeChaineCourte60Ansi) == 61);
static_assert(std::is_trivially_copyable_v<TypeChaineCourte100> &&
              std::is_standard_layout_v<TypeChaineCourte100>);
static_assert(std::is_trivially_copyable_v<TypeChaineCourte100Ansi> &&
              std::is_standard_layout_v<TypeChaineCourte100Ansi>);

}  // namespace orv
