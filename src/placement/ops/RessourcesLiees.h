// The resources to consider together with one resource (a degree group and its classes and
// parts, a room and its group's rooms...), as a list or as a walk that applies a callback
// to the current resource and to those linked to it without visiting one twice.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/runtime/DynArray.h"

namespace orv {

class TBaseXiOV;

// Options of ListeRessourcesLiees, or-ed.
inline constexpr uint8_t cLieesAvecComposantes = 1;  // groups' classes and parts
inline constexpr uint8_t cLieesComposantesFlag = 2;  // also the parts linked through other classes
inline constexpr uint8_t cLieesGroupeDeLaSalle = 4;  // for a room: its group and the group's rooms
inline constexpr uint8_t cLieesSallesDuGroupe = 8;   // for a group of rooms: its rooms

// The resource and those linked to it, by genre and options; empty when the resource does
// not exist. ABase nil: the current planning base.
void ListeRessourcesLiees(uint32_t ANumeroRessource, uint8_t AOptions, TCardinalDynArray& AListe,
                          TBaseXiOV* ABase = nullptr);
void ListeRessourcesLieesSelon(uint32_t ANumeroRessource, bool AAvecComposantes, bool AAvecFlag,
                               TCardinalDynArray& AListe, TBaseXiOV* ABase = nullptr);

// A callback of the walk: True stops it.
using TCallbackRessource = bool (*)(TBaseXiOV* ABase, void* AContexte);
using TCallbackRessourceObjet = std::function<bool(TBaseXiOV* ABase, void* AContexte)>;

// Applies the callback to the current resource of the resource table and to the resources
// linked to it, by genre, each once per walk; the resource cursor is on the resource the
// callback is for, and is back where it was when the walk returns. True as soon as a
// callback answers True. Walks may nest.
bool TraiterRessource(bool AAvecComposantes, uint8_t AFlag, TCallbackRessource ACallback, void* AContexte,
                      TBaseXiOV* ABase = nullptr);
bool TraiterRessourceObjet(bool AAvecComposantes, uint8_t AFlag, const TCallbackRessourceObjet& ACallback,
                           void* AContexte, TBaseXiOV* ABase = nullptr);

}  // namespace orv
