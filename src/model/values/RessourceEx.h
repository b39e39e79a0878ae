// One resource of any kind named in a single value (a kind and the record number in the
// table of that kind), the same paired with the weeks it concerns, their sorted sets, the
// sets of kinds with their stored and text forms, and the week-set date texts that count
// days the planning's way (1 = the first day of the week).
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/ClasseNonInstanciable.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

enum class TypeGenreRessourceEx : uint8_t {
    ProfesseurEx = 0,
    GroupeEx = 1,
    ClasseEx = 2,
    PartieEx = 3,
    SalleEx = 4,
    EleveEx = 5,
    ResponsableEx = 6,
    PersonnelEx = 7,
    InvalideEx = 8
};
ORV_ENUMERATION(TypeGenreRessourceEx, "ProfesseurEx", "GroupeEx", "ClasseEx", "PartieEx", "SalleEx",
                "EleveEx", "ResponsableEx", "PersonnelEx", "InvalideEx");

// Bit i of its two bytes for the kind of ordinal i.
using TypeGenresRessourcesEx = TEnsemble<TypeGenreRessourceEx>;
static_assert(sizeof(TypeGenresRessourcesEx) == 2);

// A zero-filled value is (ProfesseurEx, 0): no resource, as every number 0 is.
struct TypeRessourceEx {
    TypeGenreRessourceEx Genre{};
    uint32_t Numero = 0;  // the record number in the table of that kind, from 1

    void Init(TypeGenreRessourceEx AGenre, uint32_t ANumero) {
        Genre = AGenre;
        Numero = ANumero;
    }
    void InitInvalide() { Init(TypeGenreRessourceEx::InvalideEx, 0); }
    bool EstInvalide() const { return Numero == 0 || Genre == TypeGenreRessourceEx::InvalideEx; }

    // Kind first, then number: one 64-bit key, so that the sets' merges compare in one step.
    constexpr uint64_t Cle() const { return uint64_t(Genre) << 32 | Numero; }
    friend constexpr bool operator==(TypeRessourceEx a, TypeRessourceEx b) { return a.Cle() == b.Cle(); }
    friend constexpr bool operator!=(TypeRessourceEx a, TypeRessourceEx b) { return a.Cle() != b.Cle(); }
    friend constexpr bool operator<(TypeRessourceEx a, TypeRessourceEx b) { return a.Cle() < b.Cle(); }
};
static_assert(std::is_trivially_copyable_v<TypeRessourceEx>);

// A resource and the weeks in which it is concerned.
struct TypeRessourceExDomaine {
    TypeRessourceEx RessourceEx;
    TypeDomaine Domaine;

    void Init(TypeRessourceEx ARessourceEx, TypeDomaine ADomaine) {
        RessourceEx = ARessourceEx;
        Domaine = ADomaine;
    }
    // Weeks 1 to 52 only: stray bits of the week set are not looked at.
    friend constexpr bool operator==(const TypeRessourceExDomaine& a, const TypeRessourceExDomaine& b) {
        return a.RessourceEx == b.RessourceEx && a.Domaine == b.Domaine;
    }
    friend constexpr bool operator!=(const TypeRessourceExDomaine& a, const TypeRessourceExDomaine& b) {
        return !(a == b);
    }
    // The resource first, then the week-set comparison.
    friend constexpr bool operator<(const TypeRessourceExDomaine& a, const TypeRessourceExDomaine& b) {
        const uint64_t ca = a.RessourceEx.Cle(), cb = b.RessourceEx.Cle();
        return ca != cb ? ca < cb : ComparerDomaines(a.Domaine, b.Domaine) < 0;
    }
};
static_assert(std::is_trivially_copyable_v<TypeRessourceExDomaine>);

using TypeEnsembleRessourceEx = TypeEnsembleTrie<TypeRessourceEx>;
using TypeEnsembleRessourceExDomaine = TypeEnsembleTrie<TypeRessourceExDomaine>;

class TMethodesGenresRessources : public TClasseNonInstanciable {
public:
    // The stored form: the set's two bytes in the low 16 bits, the rest 0.
    static uint32_t GenresRessourcesExEnCardinal(TypeGenresRessourcesEx AValeur);
    // The kinds of the low 16 bits; bits past the last kind are dropped.
    static TypeGenresRessourcesEx CardinalEnGenresRessourcesEx(uint32_t AValeur);
};

// The value's name ("ProfesseurEx" ... "InvalideEx"); empty for a value that is no kind.
QString GenreRessourceExEnString(TypeGenreRessourceEx AGenre);
// The members' names in ordinal order joined by ", "; empty for the empty set.
QString GenresRessourcesExEnString(TypeGenresRessourcesEx AGenres);

// Week-set date texts whose days are the planning's (1 = the first day of the week) and
// whose dates stay within the 365 days from ADate, the first day of week 1.
class TMethodesDomaineOV : public TMethodesDomaine {
public:
    static QString ToStrDatePremiereSemaineOV(TypeDomaine ADomaine, int AJour, TDateTime ADate,
                                              QStringView AFormat);
    static QString ToStrDateOV(TypeDomaine ADomaine, int AJourDebut, TDateTime ADate, int AJourFin,
                               QStringView AFormat);
    // One text per run of consecutive weeks, separated by " - ".
    static QString ToStrDatesOV(TypeDomaine ADomaine, int AJourDebut, TDateTime ADate, int AJourFin,
                                QStringView AFormat);
};

// A requirement between two sites: how strong it is, and its value (a travel time).
struct TypeNiveauValeur {
    uint8_t Niveau = 0;
    int32_t Valeur = 0;
};
// Keeps in AResultat the stronger of the two: the higher level, or at equal levels the
// higher value.
void RetenirPlusFort(TypeNiveauValeur& AResultat, const TypeNiveauValeur& AAutre);

}  // namespace orv
