// Week sets: the weeks 1 to 52 of a planning year in which something takes place.
// `TypeDomaine` is an 8-byte value kept inside table records and sent on the wire as one
// 64-bit integer (its image); set operations are a few masked 64-bit logical operations.
// `TMethodesDomaine` gathers the text forms (with week numbers and with dates) and the
// constructions from dates; the month sets and per-week integer arrays sit beside them.
#pragma once

#include <QString>
#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "foundation/runtime/Assertions.h"
#include "foundation/runtime/ClasseNonInstanciable.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Guid.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/AttributsType.h"

namespace orv {

struct IFormatter;
struct IMetaInfo;
class TCustomFormatSerialisation;
class TCustomTraceur;

ORV_RESOURCESTRING(TypeDomaine_RS_Semaine, u"semaine");
ORV_RESOURCESTRING(TypeDomaine_RS_DomaineLe, u"le");
ORV_RESOURCESTRING(TypeDomaine_RS_DomaineDu, u"du");
ORV_RESOURCESTRING(TypeDomaine_RS_DomaineAu, u"au");
ORV_RESOURCESTRING(TypeDomaine_RS_DomaineEntreLe, u"entre le");
ORV_RESOURCESTRING(TypeDomaine_RS_DomaineEtLe, u"et le");

using TypeIntervalleDomaineHebdomadaire = uint8_t;  // a week number, 1..52

// The 7-byte bit string of a week set: bit k (of the little-endian string) is week k.
// Bit 0 and bits 53 to 55 are never weeks.
struct TypeDomaineHebdomadaire {
    std::array<uint8_t, 7> Octets{};
    constexpr bool operator==(const TypeDomaineHebdomadaire&) const = default;
};

class TypeDomaine {
public:
    static constexpr uint64_t cMasque = 0x001FFFFFFFFFFFFEull;  // weeks 1..52

    constexpr TypeDomaine() = default;
    // The 7 bytes become the set, the 8th byte is 0.
    constexpr TypeDomaine(const TypeDomaineHebdomadaire& s) {
        for (int i = 0; i < 7; ++i) m_image |= uint64_t(s.Octets[size_t(i)]) << (8 * i);
    }
    // The first 7 bytes, unmasked.
    constexpr operator TypeDomaineHebdomadaire() const { return FSemaines(); }

    // The image: the 8 bytes read as a little-endian signed 64-bit integer (raw, unmasked).
    // This is the wire and file form of a week set.
    static constexpr TypeDomaine DepuisImage(int64_t image) {
        TypeDomaine d;
        d.m_image = uint64_t(image);
        return d;
    }
    constexpr int64_t Image() const { return int64_t(m_image); }

    constexpr TypeDomaineHebdomadaire FSemaines() const {
        TypeDomaineHebdomadaire s;
        for (int i = 0; i < 7; ++i) s.Octets[size_t(i)] = uint8_t(m_image >> (8 * i));
        return s;
    }
    constexpr uint8_t FEmpty() const { return uint8_t(m_image >> 56); }  // 0 in a well-formed set

    // Comparisons and set operators look at weeks 1..52 only.
    friend constexpr bool operator==(TypeDomaine a, TypeDomaine b) {
        return ((a.m_image ^ b.m_image) & cMasque) == 0;
    }
    // Inclusion: a <= b when every week of a is in b.
    friend constexpr bool operator<=(TypeDomaine a, TypeDomaine b) {
        return (a.m_image & ~b.m_image & cMasque) == 0;
    }
    friend constexpr bool operator>=(TypeDomaine a, TypeDomaine b) { return b <= a; }
    friend constexpr TypeDomaine operator+(TypeDomaine a, TypeDomaine b) {
        return Brut((a.m_image | b.m_image) & cMasque);
    }
    friend constexpr TypeDomaine operator-(TypeDomaine a, TypeDomaine b) {
        return Brut(a.m_image & ~b.m_image & cMasque);
    }
    friend constexpr TypeDomaine operator*(TypeDomaine a, TypeDomaine b) {
        return Brut(a.m_image & b.m_image & cMasque);
    }

    constexpr void Vider() { m_image = 0; }
    // Raw test of the 8 bytes: stray bits outside weeks 1..52 make it answer false.
    constexpr bool EstVide() const { return m_image == 0; }
    // Requires: 1 <= ASemaine <= 52 (no mask is applied).
    constexpr void AjouterSemaine(unsigned ASemaine) {
        ORV_REQUIRE(ASemaine >= 1 && ASemaine <= 52);
        m_image |= Bit(ASemaine);
    }
    constexpr void EnleverSemaine(unsigned ASemaine) { m_image &= ~Bit(ASemaine); }
    constexpr bool Contient(unsigned ASemaine) const { return (m_image & Bit(ASemaine)) != 0; }
    constexpr void AjouterDomaine(TypeDomaine d) { m_image = (m_image | d.m_image) & cMasque; }
    constexpr void EnleverDomaine(TypeDomaine d) { m_image = m_image & ~d.m_image & cMasque; }
    // Adds the weeks ASemaineDebut..ASemaineFin; nothing when ASemaineFin < ASemaineDebut.
    constexpr void AjouterIntervalle(int ASemaineDebut, int ASemaineFin) {
        if (ASemaineFin < ASemaineDebut) return;
        m_image = (m_image | Intervalle(ASemaineDebut, ASemaineFin)) & cMasque;
    }
    constexpr bool EstDisjoint(TypeDomaine d) const { return (m_image & d.m_image & cMasque) == 0; }
    constexpr int NombreSemaines() const { return std::popcount(m_image & cMasque); }
    // Lowest week present among raw bits 1..55; 0 when none.
    constexpr uint32_t PremiereSemaine() const {
        const uint64_t b = m_image & 0x00FFFFFFFFFFFFFEull;
        return b ? uint32_t(std::countr_zero(b)) : 0;
    }
    // Highest week present among weeks 1..52; 0 when none.
    constexpr uint32_t DerniereSemaine() const {
        const uint64_t b = m_image & cMasque;
        return b ? uint32_t(63 - std::countl_zero(b)) : 0;
    }
    // Weeks present among raw bits 1..55, ascending.
    std::vector<int> ToDynArray() const;
    // Bracketed text form with runs: "[1..3,5]", "[]", "[1..52]".
    QString ToString() const;
    // Reads the bracketed form. Answers false at the first invalid item; the weeks read
    // before it stay in the set.
    bool FromString(QStringView AChaine);

    // The image of (A and mask) minus the image of (B and mask).
    static constexpr int64_t Comparer(TypeDomaine a, TypeDomaine b) {
        return int64_t(a.m_image & cMasque) - int64_t(b.m_image & cMasque);
    }

    // The bits of weeks debut..fin, clamped to the 64 bits of the image (empty when fin < debut).
    static constexpr uint64_t Intervalle(int64_t debut, int64_t fin) {
        if (debut < 0) debut = 0;
        if (fin > 63) fin = 63;
        if (fin < debut) return 0;
        const uint64_t haut = fin == 63 ? ~0ull : (uint64_t(2) << fin) - 1;
        return haut & ~((uint64_t(1) << debut) - 1);
    }

private:
    static constexpr TypeDomaine Brut(uint64_t image) { return DepuisImage(int64_t(image)); }
    static constexpr uint64_t Bit(unsigned semaine) { return semaine < 64 ? uint64_t(1) << semaine : 0; }

    uint64_t m_image = 0;
};

static_assert(sizeof(TypeDomaine) == 8);
static_assert(std::is_trivially_copyable_v<TypeDomaine>);
static_assert(std::is_standard_layout_v<TypeDomaine>);

inline constexpr TypeDomaine cDomaineVide{};
inline constexpr TypeDomaine cDomainePlein = TypeDomaine::DepuisImage(int64_t(TypeDomaine::cMasque));
inline constexpr TypeDomaine cMasqueDomaine = cDomainePlein;

using TDomaineDynArray = std::vector<TypeDomaine>;

// Twins of the record methods, as the planning code calls them.
constexpr int DomaineNombreSemaines(TypeDomaine d) {
    return d.NombreSemaines();
}
constexpr uint32_t DomainePremiereSemaine(TypeDomaine d) {
    return d.PremiereSemaine();
}
constexpr uint32_t DomaineDerniereSemaine(TypeDomaine d) {
    return d.DerniereSemaine();
}

// Comparators read by the generic comparison and text rendering of fields of this type.
// Sign of (a and mask) - (b and mask): -1, 0 or 1.
constexpr int ComparerDomaines(TypeDomaine a, TypeDomaine b) {
    const int64_t d = TypeDomaine::Comparer(a, b);
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}
// At the first week 1..52 where the sets differ: -1 when a has it, 1 when b has it.
constexpr int ComparerDomainesCompat(TypeDomaine a, TypeDomaine b) {
    const uint64_t diff = uint64_t(a.Image() ^ b.Image()) & TypeDomaine::cMasque;
    if (diff == 0) return 0;
    return a.Contient(unsigned(std::countr_zero(diff))) ? -1 : 1;
}
// "[1,2,3,10]": one number per week, no runs.
QString ToStringReprDomaine(TypeDomaine d);

// The attributes the type carries for generic comparison, serialisation and text.
class TComparerDomaine : public TComparerDecl {
public:
    TComparateur_ GetComparateur() const override;  // ComparerDomaines
};
// WriteInt64 of the image, or ReadInt64 into the value; 0 for any other mode.
int32_t SerialiserDomaine(TypeModeSerialisation AMode, void* AContenu, IFormatterTypesSimples& AFormatter);
class TSerializerDomaine : public TSerializerDecl {
public:
    TSerialiseur_ GetSerialiseur() const override { return SerialiserDomaine; }
};
class TStringReprDomaine : public TStringReprDecl {
public:
    QString ToStringRepr(const void* AContenu) const override;  // ToStringReprDomaine
};

// The descriptor: an 8-byte record moved as its image, with the three attributes above.
const TypeDesc& orvTypeDesc(TypeDomaine*);

using TypeIntervalleDomaineMensuel = uint8_t;  // a month of the planning year, 1..13

// A set of months of the planning year: bit k stands for month k.
class TypeDomaineMensuel {
public:
    constexpr TypeDomaineMensuel() = default;
    constexpr void Ajouter(unsigned AMois) { m_bits |= Bit(AMois); }
    constexpr void Enlever(unsigned AMois) { m_bits &= uint16_t(~Bit(AMois)); }
    constexpr bool Contient(unsigned AMois) const { return (m_bits & Bit(AMois)) != 0; }
    constexpr bool EstVide() const { return m_bits == 0; }
    constexpr bool operator==(const TypeDomaineMensuel&) const = default;

private:
    static constexpr uint16_t Bit(unsigned m) { return m >= 1 && m <= 13 ? uint16_t(1u << m) : 0; }
    uint16_t m_bits = 0;
};

// One Integer per week 1..52, indexed by the week number.
struct TypeIntegerParSemaine {
    std::array<int32_t, 52> Valeurs{};
    constexpr int32_t& operator[](int ASemaine) { return Valeurs[size_t(ASemaine - 1)]; }
    constexpr int32_t operator[](int ASemaine) const { return Valeurs[size_t(ASemaine - 1)]; }
};

class TMethodesDomaine : public TClasseNonInstanciable {
public:
    // Not empty and one run of consecutive weeks.
    static bool EstContinu(TypeDomaine ADomaine);
    // The set becomes all weeks from its first to its last; an empty set stays empty.
    static void RendreContinu(TypeDomaine& ADomaine);
    // Fills every fortnightly pattern: weeks 1, 3, 5, 8, 9 become 1 to 5, 8, 9.
    static void RemplirLesSemainesEnQuinzaine(TypeDomaine& ADomaine);
    static void SupprimerLesSemaines(uint32_t ADebut, uint32_t AFin, TypeDomaine& ADomaine);
    static void InverserLesSemaines(TypeDomaine& ADomaine, TypeDomaine AMasque);
    // Rank of ASemaine among the weeks of the set when present, else among the missing weeks.
    static uint32_t RangSemaine(uint32_t ASemaine, TypeDomaine ADomaine);
    // Raw signed images compared.
    static bool PlusTardQue(TypeDomaine ADomaine1, TypeDomaine ADomaine2);
    static TypeDomaine PremieresSemaines(TypeDomaine ADomaine, int ANombreSemaines);
    // Widens every run by ANombreSemainesAvant weeks before and ANombreSemainesApres after,
    // within 1..52. Answers whether the set changed.
    static bool Etendre(int ANombreSemainesAvant, int ANombreSemainesApres, TypeDomaine ADomaine,
                        TypeDomaine& ADomaineEtendu);
    // The fortnightly pattern (weeks d, d+2, d+4, ...) at the start of the set.
    static void EstEnQuinzaine(TypeDomaine ADomaine, uint32_t& ADebut, uint32_t& AFin, bool& AEstEnQuinzaine);

    static TypeDomaine CreerDepuisDate(TDateTime ADate, TDateTime APremiereDate, bool AOnRemplit,
                                       bool ADateComprise);
    // Weeks from the week of one date to the week of the other, in either order; empty when
    // either week is outside 1..52.
    static TypeDomaine CreerDepuisDates(TDateTime ADateDebut, TDateTime ADateFin, TDateTime APremiereDate);
    // 52 characters, week k present when character k is not "0"; empty set for a shorter text.
    static TypeDomaine CreerDepuisString(QStringView AValeur);
    static QString ToStringWithoutBracket(TypeDomaine AValeur);
    // Bracketed form whose numbers are calendar (ISO) week numbers when ACalendaire: "[50..2]".
    static QString ToStrDomaine(TypeDomaine ADomaine, bool ACalendaire, TDateTime APremiereDate);
    // Reads the form of ToStrDomaine; gives no week for a malformed text.
    static TypeDomaine CreerDepuisStrDomaine(QStringView AValeur, bool ACalendaire, TDateTime APremiereDate);
    static constexpr int64_t DomaineEnInt64(TypeDomaine ADomaine) { return ADomaine.Image(); }
    static constexpr TypeDomaine Int64EnDomaine(int64_t AValeur) { return TypeDomaine::DepuisImage(AValeur); }
    static uint32_t TypeDomaineMensuelToCardinal(TypeDomaineMensuel ADomaine);
    static TypeDomaineMensuel CardinalToTypeDomaineMensuel(uint32_t AValeur);
    // The weeks of month AMois (1..13) of the planning year; empty for any other month.
    static TypeDomaine SemainesDuMois(uint8_t AMois, TDateTime APremiereDate);
    // "semaine 3" or "semaine 3 - 12".
    static QString ToStrSemaineDomaine(TypeDomaine ADomaine, TDateTime APremiereDate,
                                       bool AAvecSemainesCalendaires);
    // Bracketed form of elements 1..ANombreElements of any bit string (bit k = element k).
    // Requires: ABits holds at least ANombreElements / 8 + 1 bytes (only its presence can
    // be checked).
    static QString TraceDebug(const uint8_t* ABits, int ANombreElements);

    // Texts of a set as dates. AJourDebut and AJourFin are day offsets within the week,
    // the dates shown are kept within ADateMin..ADateMax, AFormat is a date pattern such as
    // "audu jjjj dd mmmm yyyy". All three answer "?" for an empty set.
    static QString ToStrDatePremiereSemaine(TypeDomaine ADomaine, int AJourDebut, TDateTime APremiereDate,
                                            TDateTime ADateMin, QStringView AFormat);
    static QString ToStrDate(TypeDomaine ADomaine, int AJourDebut, int AJourFin, TDateTime APremiereDate,
                             TDateTime ADateMin, TDateTime ADateMax, QStringView AFormat);
    // Each run rendered by ToStrDate, joined by " " + ASeparateur + " ".
    static QString ToStrDates(TypeDomaine ADomaine, int AJourDebut, int AJourFin, TDateTime APremiereDate,
                              TDateTime ADateMin, TDateTime ADateMax, QStringView AFormat,
                              QStringView ASeparateur);
};

class TMethodesIntegerParSemaine : public TClasseNonInstanciable {
public:
    // The weeks of ADomaine whose value is strictly greater than ASeuil.
    static TypeDomaine DomaineDepassantSeuil(const TypeIntegerParSemaine& AValeurs, int32_t ASeuil,
                                             TypeDomaine ADomaine);
};

// Value methods of the type for typed parameters; the formatter, trace and meta-information
// operations bind to Image() / DepuisImage() and to the name and GUID below.
class TMethodesTypeDomaine : public TClasseNonInstanciable {
public:
    static constexpr const char16_t* NomType = u"TypeDomaine";
    static constexpr TGUID GuidType = TGUID::FromText("{B4FD8BFA-4CC8-44D2-94F4-409DEE7B6160}");

    static constexpr void Vider(TypeDomaine& AValeur, bool /*ALiberer*/ = false) { AValeur.Vider(); }
    static constexpr bool EstValeurNulle(TypeDomaine AValeur) { return AValeur == cDomaineVide; }
    // Raw signed images, reversed: 1 when AValeur1 is smaller; AMode 1 reverses once more.
    static constexpr int Comparer(TypeDomaine AValeur1, TypeDomaine AValeur2, int AMode,
                                  const void* /*AParam*/ = nullptr) {
        const int64_t a = AValeur1.Image(), b = AValeur2.Image();
        const int r = a < b ? 1 : a > b ? -1 : 0;
        return AMode == 1 ? -r : r;
    }
    // A paragraph "Donnee" of type "TypeDomaine" with the attribute "Valeur" = ToString().
    // No traceur: an empty text.
    static QString Tracer(TypeDomaine AValeur, bool AComplet, TCustomTraceur* ATraceur);
    // WriteInt64 / ReadInt64 of the image; Serialiser answers what the formatter answers.
    static int32_t Serialiser(TypeDomaine AValeur, IFormatter* AFormateur,
                              const TCustomFormatSerialisation* AFormat);
    static TypeDomaine Deserialiser(IFormatter* AFormateur, const TCustomFormatSerialisation* AFormat);
    // The type's descriptor in the registry, declared on first use.
    static Ref<IMetaInfo> DeclarerMetaInfo();
};

}  // namespace orv
