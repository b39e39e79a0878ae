// Whether a place, a country or a province is still used by a student, a guardian, a
// resource (or, for a country, a place): the screens offer to delete only what nothing
// uses any more.
#pragma once

#include <cstdint>

#include "model/planning/Eleve.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/reference/ListesPersonnes.h"
#include "xi/BaseXi.h"

namespace orv {

class TRequetesLieu : public TRequetesXi {
    ORV_CLASSE(TRequetesLieu, TRequetesXi)
public:
    TRequetesLieu(TXiRessource* ARessources, TXiResponsable* AResponsables, TXiEleve* AEleves)
        : FRessources(ARessources), FResponsables(AResponsables), FEleves(AEleves) {}

    // No student born there, no student's, guardian's or resource's address town.
    bool LieuInutilise(uint32_t ALieu);

private:
    TXiRessource* FRessources;
    TXiResponsable* FResponsables;
    TXiEleve* FEleves;
};

class TRequetesPays : public TRequetesXi {
    ORV_CLASSE(TRequetesPays, TRequetesXi)
public:
    TRequetesPays(TXiRessource* ARessources, TXiResponsable* AResponsables, TXiEleve* AEleves,
                  TXiLieu* ALieux)
        : FRessources(ARessources), FResponsables(AResponsables), FEleves(AEleves), FLieux(ALieux) {}

    // No student of that nationality, no student's, guardian's or resource's address
    // country, no place in it.
    bool PaysInutilise(uint32_t APays);

private:
    TXiRessource* FRessources;
    TXiResponsable* FResponsables;
    TXiEleve* FEleves;
    TXiLieu* FLieux;
};

class TRequetesProvince : public TRequetesXi {
    ORV_CLASSE(TRequetesProvince, TRequetesXi)
public:
    TRequetesProvince(TXiRessource* ARessources, TXiResponsable* AResponsables, TXiEleve* AEleves)
        : FRessources(ARessources), FResponsables(AResponsables), FEleves(AEleves) {}

    // No student's, guardian's or resource's address province.
    bool ProvinceInutilisee(uint32_t AProvince);

private:
    TXiRessource* FRessources;
    TXiResponsable* FResponsables;
    TXiEleve* FEleves;
};

}  // namespace orv
