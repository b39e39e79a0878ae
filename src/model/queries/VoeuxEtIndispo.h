// The wishes and availabilities of courses and resources drawn on the week grid: colour 1
// for the availability ranges, colour 2 for the wish ranges; with several courses or
// resources a place is full only when full for each of them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/SatellitesCours.h"
#include "model/values/RessourceEx.h"
#include "model/values/SelectionPlace.h"

namespace orv {

class TBaseXiOV;
class TRequetesCours;
class TRequetesRessources;

class TVoeuxEtIndispoCours : public TVoeuxEtIndispo {
    ORV_CLASSE(TVoeuxEtIndispoCours, TVoeuxEtIndispo)
public:
    TVoeuxEtIndispoCours(const TParametresTemps& AParametresTemps,
                         TXiDisponibiliteCours* ADisponibilitesCours, TRequetesCours* ARequetesCours);
    // With the base's time grid, course availabilities and course queries.
    explicit TVoeuxEtIndispoCours(const TBaseXiOV& ABase);

    // AAutre must be a TVoeuxEtIndispoCours (else EInvalidCast, nothing copied).
    void Assign(const TSelectionPlace& AAutre) override;
    // The ranges of the courses (a child course's are its parent's), combined; the week
    // set becomes every week.
    void RemplirVoeuxIndispoCours(std::span<const uint32_t> ACours);

private:
    void EtatDuCours(uint32_t ACours, TTableauCacheCouleur& AEtats);

    TXiDisponibiliteCours* FXiDisponibiliteCours;
    TRequetesCours* FRequetesCours;
};

class TVoeuxEtIndispoRessource : public TVoeuxEtIndispo {
    ORV_CLASSE(TVoeuxEtIndispoRessource, TVoeuxEtIndispo)
public:
    TVoeuxEtIndispoRessource(const TParametresTemps& AParametresTemps,
                             TXiDisponibiliteRessource* ADisponibilitesRessource,
                             TRequetesRessources* ARequetesRessources);
    explicit TVoeuxEtIndispoRessource(const TBaseXiOV& ABase);

    void Assign(const TSelectionPlace& AAutre) override;
    // The ranges of the resources over ADomaine (a part's are its class's, a group's the
    // union over its members), combined up to the first number 0; the week set becomes
    // ADomaine.
    void RemplirVoeuxIndispoRessources(std::span<const TypeRessourceEx> ARessources, TypeDomaine ADomaine);

private:
    void EtatDeRessource(TypeRessourceEx ARessource, TypeDomaine ADomaine, TTableauCacheCouleur& AEtats);
    void EtatDeGroupe(uint32_t AGroupe, TypeDomaine ADomaine, TTableauCacheCouleur& AEtats);

    TXiDisponibiliteRessource* FXiDisponibiliteRessource;
    TRequetesRessources* FRequetesRessources;
};

}  // namespace orv
