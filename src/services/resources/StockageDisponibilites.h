// The normalised storage of availabilities and wishes of one owner (a resource or a
// course): entries of places [PlaceDebut..PlaceFin] over a set of weeks. Per owner and
// kind, two entries never share a place, two entries with equal weeks are never adjacent,
// and a wish never covers a place and week that an availability of the owner covers.
// The algorithms work on any store; the services give them the planning's tables.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "model/planning/GenreDisponibilite.h"

namespace orv {

struct TypePlageDisponibilite {
    uint32_t Numero = 0;  // the entry's row in its store
    int32_t PlaceDebut = 0;
    int32_t PlaceFin = 0;  // included
    TypeDomaine Domaine;
};

// Where the entries live. Errors of the store propagate: an entry that could not be
// stored is never passed over silently, so the caller's transaction can roll back.
class IStockageDisponibilites {
public:
    virtual ~IStockageDisponibilites() = default;
    virtual bool ProprietaireExiste(uint32_t AProprietaire) = 0;
    // The entries of that owner and kind, in key order.
    virtual void ListerPlages(uint32_t AProprietaire, TypeGenreDisponibilite AGenre,
                              std::vector<TypePlageDisponibilite>& APlages) = 0;
    // Those that share or touch a place of [ADebut..AFin]; a store with an index by place
    // answers without walking the owner's other entries.
    virtual void ListerPlagesAutourDe(uint32_t AProprietaire, TypeGenreDisponibilite AGenre, int32_t ADebut,
                                      int32_t AFin, std::vector<TypePlageDisponibilite>& APlages);
    // False only when the owner surely has no wish: an availability then has none to take
    // away, and its search is spared.
    virtual bool PeutAvoirVoeux(uint32_t AProprietaire) {
        (void)AProprietaire;
        return true;
    }
    virtual void InsererPlage(uint32_t AProprietaire, TypeGenreDisponibilite AGenre, int32_t APlaceDebut,
                              int32_t APlaceFin, TypeDomaine ADomaine) = 0;
    virtual void ModifierPlage(uint32_t ANumero, int32_t APlaceDebut, int32_t APlaceFin,
                               TypeDomaine ADomaine) = 0;
    virtual void SupprimerPlage(uint32_t ANumero) = 0;

    // The listing AjouterDisponibilite and EnleverDisponibilite reuse from step to step and
    // call to call, so that a change allocates nothing once it has run.
    std::vector<TypePlageDisponibilite> PlagesTravail;
};

// The pieces of a new interval [a..f] and an entry [e1..e2] that overlap; -1 as a start
// means no piece. A piece belongs to the new interval or to the entry.
struct TypeDecoupageIntervalle {
    int32_t DebutCommun = 0, FinCommune = 0;
    int32_t DebutGauche = -1, FinGauche = -1;
    bool GaucheAuNouveau = false;
    int32_t DebutDroite = -1, FinDroite = -1;
    bool DroiteAuNouveau = false;
};
TypeDecoupageIntervalle DecouperIntervallePlaces(int32_t ADebutNouveau, int32_t AFinNouveau,
                                                 int32_t ADebutPlage, int32_t AFinPlage);

// Adds [APlaceDebut..APlaceFin] x ADomaine of that kind, merging with the entries it
// overlaps or touches; an availability first removes the wishes it covers, a wish stores
// only what no availability covers. Nothing for a missing owner or an empty domain.
void AjouterDisponibilite(IStockageDisponibilites& AStockage, uint32_t AProprietaire,
                          TypeGenreDisponibilite AGenre, int32_t APlaceDebut, int32_t APlaceFin,
                          TypeDomaine ADomaine);
// Removes [APlaceDebut..APlaceFin] x ADomaine from the entries of that kind, splitting
// them where needed. Nothing for a missing owner.
void EnleverDisponibilite(IStockageDisponibilites& AStockage, uint32_t AProprietaire,
                          TypeGenreDisponibilite AGenre, int32_t APlaceDebut, int32_t APlaceFin,
                          TypeDomaine ADomaine);

// The colours in which a class's parts are drawn (red in the low byte).
inline constexpr uint32_t cCouleurPartitionJaune = 0xFFFF;
inline constexpr uint32_t cCouleurPartitionSarcelle = 0x808000;
inline constexpr uint32_t cCouleurPartitionPourpre = 0x800080;

struct TypePartitionAColorer {
    bool Nommee = false;  // a TD partition; the unnamed one is the options'
    bool AvecRessources = false;
    uint32_t Couleur = 0;  // in: the stored colour; out: the new one
};
// Recolours the partitions of one class: the named ones first, then the unnamed ones,
// each group in the given (key) order, sharing one colour state. A named partition with
// members takes the next colour (yellow -> teal -> purple, then teal again); one without
// members keeps its colour; an unnamed one is yellow and makes the next teal.
void ColorerPartitions(std::vector<TypePartitionAColorer>& APartitions);

}  // namespace orv
