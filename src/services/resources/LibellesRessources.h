// The full labels of classes, TD groups, options and rooms, as the import, the exports and
// the resource service read them. Tables are read by number: no cursor of the caller's
// moves, whatever the answer.
#pragma once

#include <QString>
#include <cstdint>

namespace orv {

class TBaseXiOV;

// The label of the resource; 0 when it has none, is no row, or the base keeps no labels.
uint32_t NumeroLibelleClasse(TBaseXiOV& ABase, uint32_t ARessource);
// Its full name; empty in the same cases.
QString LibelleClasse(TBaseXiOV& ABase, uint32_t ARessource);

bool SalleALibelle(TBaseXiOV& ABase, uint32_t ASalle);
QString LibelleSalle(TBaseXiOV& ABase, uint32_t ASalle);
// A room without a label gets an empty one through the room service. Answers 0, so that a
// walk over the rooms that calls it goes on.
int32_t CompleterLibelleSalle(TBaseXiOV& ABase, uint32_t ARessource);

}  // namespace orv
