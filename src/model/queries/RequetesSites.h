// Where a course takes place: its own site or the sites of its rooms, week by week, the
// colour shown for it, and the journeys between sites in places of the week grid.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/ConversionChaine.h"
#include "foundation/types/TypeDomaine.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/reference/Site.h"
#include "model/values/AssociationCardinalDomaine.h"
#include "model/values/CardinalDomaine.h"
#include "xi/BaseXi.h"

namespace orv {

class TRequetesCours;

// The colour of a course whose sites clash or which has none (the button face).
inline constexpr TColor cCouleurSiteIndefini = TColor(0xFF00000F);

// The kind of a journey between two sites, as GetTrajetEnPlaces answers it.
enum : uint8_t {
    cTrajetAucun = 0,     // none recorded, or of no length
    cTrajetEnPlaces = 1,  // the places needed
    cTrajetNegatif = 2,   // a negative value kept as it is (its absolute value)
    cTrajetSpecial = 3    // one of the three special values: 1, 2 or 4
};

class TRequetesSites : public TRequetesXi {
    ORV_CLASSE(TRequetesSites, TRequetesXi)
public:
    TRequetesSites(TXiCours* ACours, TXiRelationCours* ARelationsCours, TXiRessource* ARessources,
                   TXiSite* ASites, TXiTrajetSite* ATrajets, TRequetesCours* ARequetesCours,
                   TRequetesRessources* ARequetesRessources, TRequetesSalles* ARequetesSalles,
                   TParametresTemps* AParametresTemps)
        : FCours(ACours),
          FRelationsCours(ARelationsCours),
          FRessources(ARessources),
          FSites(ASites),
          FTrajets(ATrajets),
          FRequetesCours(ARequetesCours),
          FRequetesRessources(ARequetesRessources),
          FRequetesSalles(ARequetesSalles),
          FParametresTemps(AParametresTemps) {}

    // The course's own site, or, when it has none, the site of each of its rooms (but
    // ASalleExclue) with the weeks of those rooms: one pair per site, in no set order.
    // AAvecSalles tells whether rooms were looked at and found.
    void GetSitesDuCours(uint32_t ACours, TypeDomaine ADomaine, uint32_t ASalleExclue, uint32_t& ASiteCours,
                         bool& AAvecSalles, std::vector<TypeCardinalDomaine>& ASites);
    // The same over every room; AConflit when two sites share a week.
    void GetSitesDuCoursAvecConflit(uint32_t ACours, TypeDomaine ADomaine, uint32_t& ASiteCours,
                                    bool& AConflit, bool& AAvecSalles,
                                    std::vector<TypeCardinalDomaine>& ASites);
    // The sites of those pairs, sorted.
    void GetNumerosSitesDuCours(uint32_t ACours, TypeDomaine ADomaine, uint32_t& ASiteCours, bool& AConflit,
                                bool& AAvecSalles, TypeEnsembleCardinal& ASites);
    // The site of the pair beginning earliest (the first such pair); 0 for none.
    static uint32_t SiteDeLaPremiereSemaine(std::span<const TypeCardinalDomaine> ASites);
    // The room's site, or its room group's; 0 when not a room.
    uint32_t SiteDeSalle(uint32_t ASalle);
    // The course's own site, else the sites of its rooms; with ASeulementSiDifferent,
    // only the course's own site, and only when the room is elsewhere.
    void GetSitesPourSalle(uint32_t ACours, uint32_t ASalle, TypeDomaine ADomaine, bool ASeulementSiDifferent,
                           TypeEnsembleCardinal& ASites);
    // The colour of the course's site (of the room's when AAvecSalle and the course has
    // none of its own); the button face on a clash or without a site.
    TColor GetCouleurSiteDuCours(uint32_t ACours, uint32_t ASalle, TypeDomaine ADomaine, bool AAvecSalle);
    // The weeks of the course at each site, outside weeks of the course added to each
    // room's weeks when asked; true when some site was found.
    bool GetDomainesParSite(uint32_t ACours, TypeDomaine ADomaine, TAssociationCardinalDomaine& ADomaines,
                            bool AAjouterHorsDomaine);
    // The journey from A to B (that direction only): its kind and value.
    void GetTrajetEnPlaces(uint32_t ASiteA, uint32_t ASiteB, uint8_t& AGenre, int32_t& AValeur);
    // Whether some journey holds a negative duration.
    bool ExisteTrajetSpecial();

private:
    TXiCours* FCours;
    TXiRelationCours* FRelationsCours;
    TXiRessource* FRessources;
    TXiSite* FSites;
    TXiTrajetSite* FTrajets;
    TRequetesCours* FRequetesCours;
    TRequetesRessources* FRequetesRessources;
    TRequetesSalles* FRequetesSalles;
    TParametresTemps* FParametresTemps;
};

}  // namespace orv
