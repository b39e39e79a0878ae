/*
 * Keeps a singly linked list of infos for each cell of a grid, with the nodes taken from one
 * allocator. The base class pushes references at the head, newest first and without merging.
 * TDomaineParIdParPlace instead keeps each list in strictly ascending id order, one node per id,
 * and its lookups depend on that order.
 */
#include "placement/engine/InfosParPlace.h"

#include <algorithm>
#include <new>

namespace orv {

TInfosParPlace::TInfosParPlace(const TypeGrille& AGrille)
    : FGrille(AGrille),
      FAllocateur(sizeof(TInfoPlace), false, false, 20),
      FInfosLookup(size_t(std::max(AGrille.NbCases(), 0))) {}

TInfosParPlace::~TInfosParPlace() = default;

// The node is built in place in memory from FAllocateur, so it must not be passed to delete. The
// caller has to link it into a cell and raise Nombre.
TInfoPlace* TInfosParPlace::NouvelleInfo(intptr_t AReference, const TypeDomaine& ADomaine) {
    TInfoPlace* info = new (FAllocateur.AllouerObjet()) TInfoPlace;
    info->Reference = AReference;
    info->Domaine = ADomaine;
    return info;
}

TInfosParPlace::TypeCelluleInfos* TInfosParPlace::Cellule(const TypeCoordGrille& ACoord) {
    int32_t i = 0;
    return FGrille._Lineariser(ACoord, i) ? &FInfosLookup[size_t(i)] : nullptr;
}

const TInfosParPlace::TypeCelluleInfos* TInfosParPlace::Cellule(const TypeCoordGrille& ACoord) const {
    int32_t i = 0;
    return FGrille._Lineariser(ACoord, i) ? &FInfosLookup[size_t(i)] : nullptr;
}

// Adding the same reference twice gives two nodes. A list that must stay sorted by id has to be
// filled through AjouterDomaine instead.
void TInfosParPlace::AjouterReferenceSurDomaine(const TypeCoordGrille& ACoord, intptr_t AReference,
                                                const TypeDomaine& ADomaine) {
    TypeCelluleInfos* cellule = Cellule(ACoord);
    // Leaving before NouvelleInfo avoids taking a node that no list would hold.
    if (!cellule) return;
    TInfoPlace* info = NouvelleInfo(AReference, ADomaine);
    info->FInfoSuivante = cellule->Tete;
    cellule->Tete = info;
    ++cellule->Nombre;
}

TInfoPlace* TInfosParPlace::GetInfo(const TypeCoordGrille& ACoord) const {
    const TypeCelluleInfos* cellule = Cellule(ACoord);
    return cellule ? cellule->Tete : nullptr;
}

int32_t TInfosParPlace::NombreInfos(const TypeCoordGrille& ACoord) const {
    const TypeCelluleInfos* cellule = Cellule(ACoord);
    return cellule ? cellule->Nombre : 0;
}

// Returns the weeks the id now has in the cell. Off the grid nothing is stored and ADomaine comes
// back, the same answer as for a new id.
TypeDomaine TDomaineParIdParPlace::AjouterDomaine(const TypeCoordGrille& ACoord, uint32_t AId,
                                                  const TypeDomaine& ADomaine) {
    TypeCelluleInfos* cellule = Cellule(ACoord);
    if (!cellule) return ADomaine;
    TInfoPlace* precedente = nullptr;
    TInfoPlace* info = cellule->Tete;
    // Stops at the first id not below AId. With 3, 7 and 9 present, adding 5 stops on 7 with
    // precedente on 3, giving 3, 5, 7, 9; adding 2 leaves precedente null and makes the new node
    // the head.
    while (info && Id(info) < AId) {
        precedente = info;
        info = info->FInfoSuivante;
    }
    if (info && Id(info) == AId) {
        info->Domaine = info->Domaine + ADomaine;
        return info->Domaine;
    }
    TInfoPlace* nouvelle = NouvelleInfo(intptr_t(AId), ADomaine);
    nouvelle->FInfoSuivante = info;
    if (precedente)
        precedente->FInfoSuivante = nouvelle;
    else
        cellule->Tete = nouvelle;
    ++cellule->Nombre;
    return ADomaine;
}

TypeDomaine TDomaineParIdParPlace::GetDomaine(const TypeCoordGrille& ACoord, uint32_t AId) const {
    // The ascending order lets the search stop at the first larger id; an absent id gives an empty
    // set.
    for (const TInfoPlace* info = GetInfo(ACoord); info && Id(info) <= AId; info = info->FInfoSuivante)
        if (Id(info) == AId) return info->Domaine;
    return {};
}

TypeNumerosEtDomaines TDomaineParIdParPlace::GetNumerosEtDomaines(const TypeCoordGrille& ACoord) const {
    TypeNumerosEtDomaines res;
    res.reserve(NombreInfos(ACoord));
    for (const TInfoPlace* info = GetInfo(ACoord); info; info = info->FInfoSuivante)
        res.append(TypeNumeroEtDomaine{Id(info), info->Domaine, 1});
    return res;
}

// The filter is on weeks, not ids, so the whole list is walked.
TypeEnsembleCardinal TDomaineParIdParPlace::GetNumerosSurDomaine(const TypeCoordGrille& ACoord,
                                                                 const TypeDomaine& ADomaine) const {
    TypeEnsembleCardinal res;
    for (const TInfoPlace* info = GetInfo(ACoord); info; info = info->FInfoSuivante)
        if (info->Concerne(ADomaine)) res.Add(Id(info));
    return res;
}

// Verifies what AjouterDomaine maintains: strictly rising ids, so a duplicate fails, and a count
// equal to the nodes met. An empty or off-grid cell passes with 0 on both sides.
bool TDomaineParIdParPlace::Check(const TypeCoordGrille& ACoord) const {
    int32_t n = 0;
    const TInfoPlace* precedente = nullptr;
    for (const TInfoPlace* info = GetInfo(ACoord); info; info = info->FInfoSuivante, ++n) {
        if (precedente && Id(precedente) >= Id(info)) return false;
        precedente = info;
    }
    return n == NombreInfos(ACoord);
}

}  // namespace orv
