// Walks and lookups over the family tables of a planning base, for the post-read
// conversion, the family imports and exports and the services: a row made current in its
// table's cursor is how each walk hands it to its callback. Every walk saves the cursors
// it moves and restores them at the end, and takes the next row before calling back, so
// that the callback may change the current row.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/EnsembleCardinal.h"
#include "model/planning/Famille.h"

namespace orv {

class TBaseXiOV;
struct TypeVersion;

// A callback of a walk: non-zero stops it, and the walk answers that value.
using TypeRappelFamilles = std::function<int32_t(TBaseXiOV& ABase, intptr_t AValeur)>;

// The relation that puts AElement of kind AGenre in sub-family ASousFamille (of the
// sub-family's family); 0 when there is none or the sub-family does not exist.
uint32_t ChercherRelationFamille(TBaseXiOV& ABase, uint32_t ASousFamille, uint32_t AElement,
                                 TypeGenreFamilles AGenre);
// Every relation whose family exists and classifies AGenre (none above GF_Cours).
void RelationsDuGenre(TBaseXiOV& ABase, uint8_t AGenre, TypeEnsembleCardinal& ARelations);
// Calls ARappel with each relation of AFamille made current, by sub-family, until it
// answers non-zero; 0 when none did.
int32_t ParcourirRelationsDeFamille(TBaseXiOV& ABase, uint32_t AFamille, const TypeRappelFamilles& ARappel,
                                    intptr_t AValeur);
// The same for the families table's current family.
int32_t ParcourirRelationsDeFamilleCourante(TBaseXiOV& ABase, const TypeRappelFamilles& ARappel,
                                            intptr_t AValeur);
// True, with it made current, when a family of that name (regardless of case) classifies
// AGenre; the families' cursor is left alone otherwise.
bool AccederFamilleParNom(TBaseXiOV& ABase, const QString& ANom, uint8_t AGenre);
// Calls ARappel with each family of AGenre made current, in name order, until it answers
// non-zero; with AGarderCurseur the families' cursor is put back afterwards.
int32_t ParcourirFamillesDuGenre(TBaseXiOV& ABase, uint8_t AGenre, const TypeRappelFamilles& ARappel,
                                 intptr_t AValeur, bool AGarderCurseur);
// AListe emptied, then the families of AGenre in ascending number; their count.
int32_t ListerFamillesDuGenre(TBaseXiOV& ABase, uint8_t AGenre, std::vector<uint32_t>& AListe);

// The next two go through the family service registered in the base's list of services,
// so that the change is journaled and checked as any client's. Neither raises.
// Puts AElement of kind AGenre in ASousFamille and makes the new relation current; false
// when the service is missing or refuses.
bool AjouterRelationFamille(TBaseXiOV& ABase, uint32_t ASousFamille, uint32_t AElement,
                            TypeGenreFamilles AGenre);
// Deletes the relations, going on past one that fails; true for an empty list and when no
// error came back, false when the service is missing, raises or reports an error.
bool SupprimerRelationsFamille(TBaseXiOV& ABase, const TCardinalDynArray& ARelations);
// The conversion of a base read from a file older than 6.0.6: each part of a class is put
// in the sub-families its class has in families that classify classes, unless it is
// there already. Nothing from 6.0.6 on. Requires the family service.
void ConvertirFamillesPartiesDeClasses(TBaseXiOV& ABase, const TypeVersion& AVersion);

}  // namespace orv
