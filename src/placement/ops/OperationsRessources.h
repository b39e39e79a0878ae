// Questions about resources for the services, imports and checks: the components of a
// group and the check that decides whether the number of rooms of a room may change.
#pragma once

#include <cstdint>

#include "foundation/runtime/EnsembleCardinal.h"
#include "model/values/RessourceEx.h"
#include "placement/model/Parcours.h"

namespace orv {

class TOccupationRessource;

class TGroupe {
public:
    TGroupe() = delete;
    // The classes, TD groups and options a group is made of, in link order; empty unless
    // the resource is a group.
    static TypeEnsembleRessourceEx ListeComposantesExDeGroupeEx(TParcoursPlanning& AParcours,
                                                                const TypeRessourceEx& AGroupe);
    static TypeEnsembleCardinal ListeComposantesDeGroupeNumero(TParcoursPlanning& AParcours, uint32_t ANumeroGroupe);
};

// What VerifierNombreSalles answers.
enum TypeVerificationNombreSalles : int32_t {
    vnsAccepte = 0,             // same kind of room: accepted
    vnsSalleDevientGroupe = 1,  // a single room becomes a group
    vnsGroupeAgrandi = 2,
    vnsGroupeReduit = 3,
    vnsGroupeDevientSalle = 4,
    vnsSalleDansGroupe = 5,  // a room of a group cannot become a group
    vnsRessourceErronee = 6,
    vnsNombreTropFaible = 7,
    vnsPlusDUneSalleUtilisee = 8,
    vnsPlusDUneSalleSimultanee = 9,
    vnsGroupeNonVide = 10,
    vnsPersonnelAttache = 11  // staff are attached: the service removes them first
};

class TOperationsRessources {
public:
    explicit TOperationsRessources(TOccupationRessource& AOccupation);

    // The current resource is a room with NombreSalles 1.
    bool EstSalleSimple();
    // A single room that belongs to a room group.
    bool SalleSimpleDansGroupe(uint32_t ASalle);
    // For the current room: the largest NombreMaxAffectationsSalle over its courses.
    int32_t NombreMaxAffectationsSalleDansCours();
    // For the current room: two of its placed, non-parent courses use it at the same place
    // in a common week.
    bool SalleUtiliseeSimultanement();
    // Whether room ASalle may take ANombre rooms; see TypeVerificationNombreSalles.
    int32_t VerifierNombreSalles(uint32_t ASalle, int32_t ANombre);

private:
    TOccupationRessource& FOccupation;
    TParcoursPlanning& FParcours;
};

// The room service's answer to a code of VerifierNombreSalles: 0 to 4 change the number
// of rooms, 11 leaves the room unchanged without a result, the others raise the result
// class named by ResultatVerificationNombreSalles.
bool VerificationNombreSallesModifie(int32_t ACode);
// "TResultatBaseRessourceDansGroupe" ... ; empty for the codes that raise nothing.
const char* ResultatVerificationNombreSalles(int32_t ACode);

}  // namespace orv
