// The 28 reasons that make a place bad, and how the rest of the engine reads each one: a
// free symptom leaves the place possible; course categories drive the choice of weeks
// (the last category cannot be forced); the class says how the per-place diagnostic
// tables accumulate it. One table holds all three columns so that no other unit keeps
// its own list of symptoms.
#pragma once

#include <QString>
#include <array>
#include <bit>
#include <cstdint>

#include "foundation/types/TypeDesc.h"

namespace orv {

enum TypeSymptome : uint8_t {
    DAucune,
    DOccupe,
    DOccupeVerrouille,
    DOccupeVerrouilleSouple,
    DOccupeProtege,
    DGroupeSature,
    DEspacementCours,
    DIndispoCours,
    DIndispoRessource,
    DVoeuCours,
    DVoeuRessource,
    DMatieresIncompatibles,
    DMaxHeureJourMatiere,
    DMaxHeureHebdoMatiere,
    DDemiPension,
    DJourFerie,
    DMaxHeureJourRessource,
    DMaxHeureHebdoRessource,
    DHorsGrille,
    DSitesHeureTransition,
    DSitesDureeTrajet,
    DSitesNbTransitions,
    DSitesInterdiction,
    DSitesIncoherence,
    DMaxJoursAnnuelsRessource,
    DMaxJoursTravailles,
    DMaxDemiJoursTravailles,
    DPauses
};
ORV_ENUMERATION(TypeSymptome, "DAucune", "DOccupe", "DOccupeVerrouille", "DOccupeVerrouilleSouple",
                "DOccupeProtege", "DGroupeSature", "DEspacementCours", "DIndispoCours", "DIndispoRessource",
                "DVoeuCours", "DVoeuRessource", "DMatieresIncompatibles", "DMaxHeureJourMatiere",
                "DMaxHeureHebdoMatiere", "DDemiPension", "DJourFerie", "DMaxHeureJourRessource",
                "DMaxHeureHebdoRessource", "DHorsGrille", "DSitesHeureTransition", "DSitesDureeTrajet",
                "DSitesNbTransitions", "DSitesInterdiction", "DSitesIncoherence", "DMaxJoursAnnuelsRessource",
                "DMaxJoursTravailles", "DMaxDemiJoursTravailles", "DPauses");

inline constexpr int32_t cNombreSymptomes = 28;

// A set of symptoms in one 32-bit word (bit s for symptom s), so that a test against a
// group of symptoms is one mask.
class TypeSymptomes {
public:
    constexpr TypeSymptomes() = default;
    constexpr TypeSymptomes(std::initializer_list<TypeSymptome> ASymptomes) {
        for (TypeSymptome s : ASymptomes) Inclure(s);
    }
    static constexpr TypeSymptomes DepuisBits(uint32_t ABits) {
        TypeSymptomes s;
        s.m_bits = ABits & cTous;
        return s;
    }

    constexpr bool Contient(TypeSymptome S) const { return S < cNombreSymptomes && (m_bits >> S & 1u) != 0; }
    constexpr void Inclure(TypeSymptome S) {
        if (S < cNombreSymptomes) m_bits |= 1u << S;
    }
    constexpr void Exclure(TypeSymptome S) {
        if (S < cNombreSymptomes) m_bits &= ~(1u << S);
    }
    constexpr bool EstVide() const { return m_bits == 0; }
    constexpr int32_t Nombre() const { return std::popcount(m_bits); }
    constexpr uint32_t Bits() const { return m_bits; }
    // True when the sets share a symptom.
    constexpr bool Rencontre(TypeSymptomes A) const { return (m_bits & A.m_bits) != 0; }

    friend constexpr TypeSymptomes operator+(TypeSymptomes A, TypeSymptomes B) {
        return DepuisBits(A.m_bits | B.m_bits);
    }
    friend constexpr TypeSymptomes operator*(TypeSymptomes A, TypeSymptomes B) {
        return DepuisBits(A.m_bits & B.m_bits);
    }
    friend constexpr TypeSymptomes operator-(TypeSymptomes A, TypeSymptomes B) {
        return DepuisBits(A.m_bits & ~B.m_bits);
    }
    constexpr TypeSymptomes& operator+=(TypeSymptomes A) { return *this = *this + A; }
    constexpr bool operator==(const TypeSymptomes&) const = default;
    // Inclusion: every symptom of this set is in A.
    constexpr bool EstInclusDans(TypeSymptomes A) const { return (m_bits & ~A.m_bits) == 0; }

    // "[DOccupe, DJourFerie]"; "[]" for none.
    QString Dump() const;

private:
    static constexpr uint32_t cTous = (1u << cNombreSymptomes) - 1;
    uint32_t m_bits = 0;
};

// The per-place diagnostic tables name the same causes, with the same ordinals.
using TypeDiagnostic = TypeSymptome;
using TypeDiagnostics = TypeSymptomes;

// How the per-place diagnostic tables accumulate a symptom.
enum class TypeClasseSymptome : uint8_t {
    Ignore,           // nothing is recorded
    Bloquant,         // blocking weeks
    Tolere,           // tolerated weeks
    SemainesPropres,  // only the symptom's own weeks
    Ferie             // public-holiday weeks
};

// The course categories of a week (bit i for category i); the last one, 3, cannot be forced.
inline constexpr int32_t cNombreCategoriesCours = 4;

struct TypeInfosSymptome {
    bool Libre;                     // the place stays possible
    uint8_t CategoriesCours;        // course categories, bit i for category i
    uint8_t CategoriesCoursManuel;  // the same for a placement the user asked for
    TypeClasseSymptome Classe;
};

// The table, indexed by symptom.
extern const std::array<TypeInfosSymptome, cNombreSymptomes> cTableSymptomes;

// The symptoms of a column of the table: the free ones, those of one course category
// (manual placement or not), those of one class.
TypeSymptomes SymptomesLibres();
TypeSymptomes SymptomesDeCategorie(int32_t ACategorie, bool APourPlacementManuel);
TypeSymptomes SymptomesDeClasse(TypeClasseSymptome AClasse);

}  // namespace orv
