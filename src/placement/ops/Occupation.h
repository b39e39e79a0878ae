// Occupations and availabilities of resources: for one resource, which places of the week
// grid are taken, in which weeks and by what (an availability record, one course, several
// courses). Two forms: the occupation table (a row of cells per week plus a summary row)
// and the per-place line over a week domain. Also the counts that decide how many rooms a
// room group needs. Every walk puts back the cursors it moves.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/TypeDomaine.h"
#include "model/planning/GenreDisponibilite.h"
#include "placement/ops/Parcours.h"

namespace orv {

class TParametresTemps;
struct TypeCours;
struct TypeRelationCours;
class TXiDisponibiliteCours;
class TXiDisponibiliteRessource;

// --- the occupation cell: value in bits 0 to 25, flags in bits 27 to 30 ---

inline constexpr uint32_t cMasqueValeurOccupation = 0x03FFFFFF;
// The value of a per-place cell taken by several courses.
inline constexpr uint32_t cOccupationPlusieursCours = 0x03FFFFFF;
inline constexpr uint32_t cBitVoeuSurToutLeDomaine = 1u << 27;
inline constexpr uint32_t cBitVoeu = 1u << 28;
inline constexpr uint32_t cBitBloqueSurToutLeDomaine = 1u << 29;
inline constexpr uint32_t cBitBloque = 1u << 30;

struct TypeDecodageOccupation {
    uint32_t Valeur = 0;
    bool Bloque = false;
    bool BloqueSurToutLeDomaine = false;  // only with Bloque
    bool Voeu = false;
    bool VoeuSurToutLeDomaine = false;  // only with Voeu
};

// A "whole domain" flag given without its main flag is dropped.
void EncoderOccupation(bool ABloque, bool ABloqueSurToutLeDomaine, bool AVoeu, bool AVoeuSurToutLeDomaine,
                       uint32_t AValeur, uint32_t& ACellule);
TypeDecodageOccupation DecoderOccupation(uint32_t ACellule);
inline void EncoderOccupation(const TypeDecodageOccupation& A, uint32_t& ACellule) {
    EncoderOccupation(A.Bloque, A.BloqueSurToutLeDomaine, A.Voeu, A.VoeuSurToutLeDomaine, A.Valeur, ACellule);
}

// One cell per place of the week grid.
using TypeLigneOccupation = std::vector<uint32_t>;

// Line 0 is the summary row, lines 1 to 52 the weeks.
struct TypeTableOccupation {
    TypeDomaine Domaine;  // the weeks it was computed over
    std::array<TypeLigneOccupation, 53> Lignes;

    // 53 zeroed lines of ANombrePlaces cells.
    TypeTableOccupation(const TypeDomaine& ADomaine, int32_t ANombrePlaces);
    void Vider();
};

// A place bit set: bit p of word p / 32 stands for place p; N / 32 + 1 words.
using TypeOccupation = std::vector<uint32_t>;
void InitialiserTypeOccupation(TypeOccupation& AOccupation, int32_t ANombrePlaces);
inline bool PlaceOccupee(const TypeOccupation& A, int32_t APlace) {
    return APlace >= 0 && size_t(APlace / 32) < A.size() && (A[size_t(APlace / 32)] >> (APlace % 32)) & 1u;
}
inline void OccuperPlace(TypeOccupation& A, int32_t APlace) {
    if (APlace >= 0 && size_t(APlace / 32) < A.size()) A[size_t(APlace / 32)] |= 1u << (APlace % 32);
}

// The runs [Debut, Fin] of set bits of places 0 to ADernierePlace, in place order.
struct TypePlageOccupation {
    int32_t Debut;
    int32_t Fin;
    bool operator==(const TypePlageOccupation&) const = default;
};
// The conversion of a range of places to another time grid: converts the first and last
// places in place; False when the range has no counterpart there.
using TConvertisseurPlage = std::function<bool(int32_t& APremiere, int32_t& ADerniere)>;
// The runs [Debut, Fin] of set bits of places 0 to ADernierePlace, in place order: the
// availabilities a course's place bit set is written as. During a conversion to another
// time grid (AConvertir given, ADernierePlace the old grid's last place) each run is
// converted, and dropped when it has no counterpart.
std::vector<TypePlageOccupation> PlagesDeOccupation(const TypeOccupation& AOccupation, int32_t ADernierePlace,
                                                    const TConvertisseurPlage& AConvertir = {});

class TOccupationRessource {
public:
    explicit TOccupationRessource(TParcoursPlanning& AParcours);
    ~TOccupationRessource();

    TParcoursPlanning& Parcours() const { return FParcours; }
    int32_t NombrePlaces() const;

    // The availability records of the current resource of genre AGenre, in the order of
    // (resource, genre), whose weeks meet ADomaine (every one with ATout), with the
    // availability cursor on each; True stops the walk and is the answer.
    bool ParcourirDisponibilitesRessource(const TRappelParcours& AFonction, void* ADonnees,
                                          TypeGenreDisponibilite AGenre, const TypeDomaine& ADomaine,
                                          bool ATout);
    uint32_t DisponibiliteCourante() const { return FDisponibilite; }

    // Fills the shared table for the current resource over ADomaine: availability records
    // block their places with AAvecDisponibilites; then the courses (AProcedure in their
    // place when given). Week cells of a room group count courses and its summary row
    // holds the largest count per place; other resources keep the course's number and a
    // zero summary row. The walk over the courses leaves out the course-resource relations
    // of ARelationsExclues, when given (the relation a course check is changing).
    void CalculerOccupationRessource(bool AAvecDisponibilites, const TypeDomaine& ADomaine,
                                     const std::function<void()>& AProcedure = {},
                                     const TypeEnsembleCardinal* ARelationsExclues = nullptr);
    void LibererOccupationRessource() { FTable.reset(); }
    // The shared table; nullptr before a computation or once freed.
    TypeTableOccupation* TableOccupation() const { return FTable.get(); }

    // The per-place line of the current resource over ADomaine (through the resources it
    // stands for with AParRessourcesLiees): flags from its availability records, value the
    // course at the place, cOccupationPlusieursCours for several.
    void CalculerDisponibilitesParPlace(const TypeDomaine& ADomaine, TypeLigneOccupation& ALigne,
                                        bool AParRessourcesLiees = false);
    // The placed courses of the current resource over ADomaine, parents left out, each with
    // the relation visited; True stops the walk. Cursors are put back.
    using TRappelCoursPlace =
        std::function<bool(const TypeCours& ACours, const TypeRelationCours& ARelation)>;
    bool ParcourirCoursPlaces(const TypeDomaine& ADomaine, const TRappelCoursPlace& AFonction);
    // Replaces the course's availabilities of that genre over ADomaine by the runs of set
    // bits, through the course service; each refused call is swallowed. During a
    // conversion to another time grid (AConvertir given) ADernierePlace is the old grid's
    // last place (-1: the current grid's) and each run is converted first.
    void EcrireDisponibilitesCours(uint32_t ANumeroCours, const TypeOccupation& AOccupation,
                                   TypeGenreDisponibilite AGenre, const TypeDomaine& ADomaine,
                                   int32_t ADernierePlace = -1, const TConvertisseurPlage& AConvertir = {});
    // The bits PlaceDebut to PlaceFin of every availability of the course of that genre.
    void LirePlacesDisponibilitesCours(uint32_t ANumeroCours, TypeOccupation& AOccupation,
                                       TypeGenreDisponibilite AGenre);

    // --- room groups (read-only) ---

    // For the current course: the largest number, over the weeks of ADomaine, of its room
    // relations with ASalle holding the week.
    int32_t NombreMaxAffectationsSalle(uint32_t ASalle, const TypeDomaine& ADomaine);
    // For the current course: per week of ADomaine (week w at index w - 1), its room
    // relations with the group or one of its rooms; AMaximum the largest.
    void CompterSallesDuGroupeParSemaine(uint32_t AGroupe, const TypeDomaine& ADomaine, int32_t& AMaximum,
                                         std::array<int32_t, 52>& ANombres);
    // For the current course: its room relations with the group or one of its rooms.
    int32_t NombreAffectationsAuGroupe(uint32_t AGroupe);
    // The group's links to rooms other than itself.
    int32_t NombreSallesDuGroupe(uint32_t AGroupe);
    // The largest value among places APremiere to ADerniere of the current resource's
    // per-place line over ADomaine.
    uint32_t MaxOccupationSurPlaces(const TypeDomaine& ADomaine, int32_t APremiere, int32_t ADerniere);
    // For the current room group: the largest of its member rooms, of its assignments in
    // one course, and of its courses at one place in one week.
    int32_t NombreSallesNecessaires();

private:
    void LigneParPlaceRessource(const TypeDomaine& ADomaine, TypeLigneOccupation& ALigne);

    TParcoursPlanning& FParcours;
    TParametresTemps* FTemps;
    TXiDisponibiliteRessource* FDisponibilites;
    TXiDisponibiliteCours* FDisponibilitesCours;
    std::unique_ptr<TypeTableOccupation> FTable;
    uint32_t FDisponibilite = 0;  // the availability cursor
};

}  // namespace orv
