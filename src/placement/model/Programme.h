// Programmes and their contents as the services and the web entries see them: the ranks of a
// programme's contents (kept 1, 2, 3... by the content service), finding contents by rank,
// the documents linked to a content, and the teaching services (subject and resources under
// one link number) a programme is associated with. Changes go through the content service
// of the base's list; a number that is not a row reads as 0 or an empty list.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/EnsembleCardinal.h"
#include "model/interfaces/ContexteAppel.h"

namespace orv {

class TBaseXiOV;

// The content service's ModifierNoOrdre; False when it raised or there is no service.
bool ModifierNoOrdreContenu(const TContexteAppel& AAppel, TBaseXiOV& ABase, uint32_t AContenu, int32_t ARang,
                            bool AAvecInversion);
// The same for the current content of the contents' cursor; False without one.
bool ModifierNoOrdreContenuCourant(const TContexteAppel& AAppel, TBaseXiOV& ABase, int32_t ARang,
                                   bool AAvecInversion);
// The content service's SupprimerTableau going on after a failure; True when its answer is
// nil or no error. An empty list makes no call and answers True.
bool SupprimerContenus(const TContexteAppel& AAppel, TBaseXiOV& ABase, const TCardinalDynArray& AContenus);

// The content of the programme with that rank; 0 when none.
uint32_t ContenuDeRang(TBaseXiOV& ABase, uint32_t AProgramme, int32_t ARang);
// Calls AFonction with the contents' cursor on each content of the programme (all of them,
// or those ranked below ARangMax when it is not 0), by ascending number, until it answers
// True; the cursor is then put back where it was.
void ParcourirContenusDeProgramme(TBaseXiOV& ABase, uint32_t AProgramme, int32_t ARangMax,
                                  const std::function<bool()>& AFonction);
// Every content of the programme ranked above ARang moves one rank down, through the
// content service; a failure of one leaves the others to move.
void DecalerRangsApresSuppression(const TContexteAppel& AAppel, TBaseXiOV& ABase, uint32_t AProgramme,
                                  int32_t ARang);
// One more than the highest rank of the programme's contents; 1 when it has none.
int32_t ProchainRangContenu(TBaseXiOV& ABase, uint32_t AProgramme);
uint32_t ProgrammeDuContenu(TBaseXiOV& ABase, uint32_t AContenu);
int32_t RangDuContenu(TBaseXiOV& ABase, uint32_t AContenu);
// The rank of the cursor's current content; 0 when there is none.
int32_t RangDuContenuCourant(TBaseXiOV& ABase);
// The documents linked to the content, in link order.
std::vector<uint32_t> DocumentsJointsDuContenu(TBaseXiOV& ABase, uint32_t AContenu);
uint32_t RessourceDuProgramme(TBaseXiOV& ABase, uint32_t AProgramme);
// The programmes linked to the resource through a teaching service; none when the
// resource's being a teacher is not AProfesseur.
TypeEnsembleCardinal ProgrammesDeRessource(TBaseXiOV& ABase, uint32_t ARessource, bool AProfesseur);
// The resources of the links of that programme, link number and subject: the teachers with
// AProfesseurs, the others without.
TypeEnsembleCardinal RessourcesDuServiceAssocie(TBaseXiOV& ABase, uint32_t AProgramme, uint32_t AIdentRPR,
                                                uint32_t AMatiere, bool AProfesseurs);
// The link number of a teaching service of that subject whose teachers are exactly
// AProfesseurs and whose other resources are exactly AAutres, in a programme of
// ARessource; the first by programme then link number; 0 when none.
uint32_t ServiceAssocieExistant(TBaseXiOV& ABase, uint32_t ARessource,
                                const TypeEnsembleCardinal& AProfesseurs, uint32_t AMatiere,
                                const TypeEnsembleCardinal& AAutres);

}  // namespace orv
