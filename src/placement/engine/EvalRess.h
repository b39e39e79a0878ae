// The place-value calculator of one resource: how good each place of the week is, week
// by week, for a course of a given duration, from the courses the resource already has
// (its cousins) and its unavailabilities. Filling a gap between two of its courses is
// rewarded, opening a gap is penalised, an even-length course on an odd slot may be
// penalised, and keeping a half-day's free time in one block is rewarded.
//
// The value is asked for every (place, week) of every evaluated course, so each place
// keeps one row of byte counters per week and a value needs no search; the last answer
// is remembered, since consecutive weeks usually read the same counters. The cache key
// holds every counter the value was computed from, the last place's ones included, so a
// week whose run around the course differs never gets its neighbour's value.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "model/parameters/GenreRessource.h"

namespace orv {

class TParametresTemps;
class TParametresDemiPension;

enum TypeGenrePonderationCalculateur : uint8_t {
    Esthetique,
    Regroupement,
    TrouProf,
    TrouClasse,
    JourneeLibre,
    DemiHeureStupide,
    VoeuRessource,
    VoeuCours,
    RegroupementMatiere
};
inline constexpr int32_t cNombrePonderationsCalculateur = 9;

// One weight per kind.
struct TypePonderationsCalculateur {
    std::array<int32_t, cNombrePonderationsCalculateur> Valeurs{};

    int32_t& operator[](TypeGenrePonderationCalculateur AGenre) { return Valeurs[AGenre]; }
    int32_t operator[](TypeGenrePonderationCalculateur AGenre) const { return Valeurs[AGenre]; }
    bool operator==(const TypePonderationsCalculateur&) const = default;

    // 10, 30, -10, -10, 50, 0, 15, 50, -10 in the order of the kinds.
    static TypePonderationsCalculateur ParDefaut();
};

class TEvalRess {
public:
    // The grid of the planning: its working days and places per day, the day cut at the
    // lunch period when half-board is active, else at the half-day place.
    TEvalRess(const TParametresTemps& ATemps, const TParametresDemiPension& ADemiPension);
    // ANombreJours days of APlacesParJour places, cut at ACoupures (places of the day
    // between 0 and APlacesParJour; one not above the previous is ignored).
    TEvalRess(int32_t ANombreJours, int32_t APlacesParJour, std::initializer_list<int32_t> ACoupures);
    TEvalRess(int32_t ANombreJours, int32_t APlacesParJour, std::span<const int32_t> ACoupures);

    // A resource with no course and no unavailability: every free run is its segment.
    void Initialiser(TypeGenreRessource AGenreRessource);
    // The resource is unavailable on places APlaceDebut..APlaceFin in ADomaineAjout.
    void AjouterIndisponibilite(int32_t APlaceDebut, int32_t APlaceFin, const TypeDomaine& ADomaineAjout);
    // The resource has a course of ADuree places from APlaceDebut in ADomaineAjout.
    void AjouterCousin(int32_t APlaceDebut, int32_t ADuree, const TypeDomaine& ADomaineAjout);

    // The value, within -32766..32766, of putting a course of Duree places at Place in
    // week Semaine. 0 for a place outside the week, a week outside 1..52 or a duration
    // outside 1..Nombre().
    int32_t ValeurDeLaPlace(int32_t Place, int32_t Semaine, int32_t Duree,
                            const TypePonderationsCalculateur& APonderationsCalculateur) const;
    // The same without the last-answer cache (the baseline of the benchmark).
    int32_t ValeurDeLaPlaceSansCache(int32_t Place, int32_t Semaine, int32_t Duree,
                                     const TypePonderationsCalculateur& APonderationsCalculateur) const;

    int32_t Nombre() const { return FNombre; }  // places of the week
    int32_t PlacesParJour() const { return FPlacesParJour; }
    // The cuts of a day, from 0 to the places per day.
    std::span<const int32_t> Coupures() const { return {FBreaks.data(), size_t(FNbBreaks)}; }

    // The counters of a place in a week, as the value reads them (for tests and traces).
    struct TypeCompteurs {
        bool D0, D1;
        uint8_t A, B, C;
    };
    TypeCompteurs Compteurs(int32_t APlace, int32_t ASemaine) const;

private:
    struct TypeLigne {
        TypeDomaine D0;             // a cousin at this place or an earlier one of the day
        TypeDomaine D1;             // a cousin at this place or a later one of the day
        std::array<uint8_t, 52> A;  // free places to the nearest cousin of the day
        std::array<uint8_t, 52> B;  // free places before this one in its free run
        std::array<uint8_t, 52> C;  // free places after this one in its free run
    };
    struct TypeCle {
        int32_t Place = -1, Duree = 0;
        bool D0 = false, D1 = false;
        uint8_t A = 0, B = 0, C = 0, BDernier = 0, CDernier = 0;
        int32_t Regroupement = 0, Trou = 0, DemiHeure = 0;
        bool operator==(const TypeCle&) const = default;
    };

    void Construire(int32_t ANombreJours, int32_t APlacesParJour, std::span<const int32_t> ACoupures);
    void Marquer(int32_t S, int32_t E, const TypeDomaine& W, bool ACousin);
    TypeCle Cle(int32_t Place, int32_t Semaine, int32_t Duree, const TypePonderationsCalculateur& P) const;
    static int32_t Calculer(const TypeCle& ACle, int32_t APlacesParJour);

    int32_t FNombre = 0;
    int32_t FPlacesParJour = 0;
    std::array<int32_t, 6> FBreaks{};  // 0, the inner cuts, the places per day
    int32_t FNbBreaks = 0;
    std::vector<TypeLigne> FTable;  // one row per place of the week
    TypeGenreRessource FGenreRessource = TypeGenreRessource::Professeur;
    mutable TypeCle FCacheCle;  // the last question
    mutable int32_t FCacheValeur = 0;
};

}  // namespace orv
