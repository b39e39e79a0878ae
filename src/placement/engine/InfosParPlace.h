// Per-cell reference lists of a grid: which objects or courses are involved at a start
// coordinate, and in which weeks. Contexts keep their direct blockers in one, cousin
// constraints the cousins that block each place. Entries come from a block allocator and
// are released all at once with the table, never one by one.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/TypeDomaine.h"
#include "placement/engine/DiagnosticPlace.h"
#include "placement/engine/Grille.h"
#include "xi/Allocateur.h"

namespace orv {

// One reference at a cell, in the cell's list.
class TInfoPlace {
public:
    TInfoPlace* FInfoSuivante = nullptr;  // next entry of the same cell
    intptr_t Reference = 0;               // an object's address or a course number
    TypeDomaine Domaine;

    // The entry's weeks meet ADomaine.
    bool Concerne(const TypeDomaine& ADomaine) const { return !Domaine.EstDisjoint(ADomaine); }
};

class TInfosParPlace {
public:
    explicit TInfosParPlace(const TypeGrille& AGrille);
    virtual ~TInfosParPlace();
    TInfosParPlace(const TInfosParPlace&) = delete;
    TInfosParPlace& operator=(const TInfosParPlace&) = delete;

    // A new entry at the head of the cell's list; nothing outside the grid.
    void AjouterReferenceSurDomaine(const TypeCoordGrille& ACoord, intptr_t AReference,
                                    const TypeDomaine& ADomaine);
    // The head of the cell's list; nil when the cell is empty or outside the grid.
    TInfoPlace* GetInfo(const TypeCoordGrille& ACoord) const;
    // Entries of the cell; 0 outside the grid.
    int32_t NombreInfos(const TypeCoordGrille& ACoord) const;
    const TypeGrille& Grille() const { return FGrille; }

protected:
    struct TypeCelluleInfos {
        TInfoPlace* Tete = nullptr;
        int32_t Nombre = 0;
    };

    TInfoPlace* NouvelleInfo(intptr_t AReference, const TypeDomaine& ADomaine);
    // The cell of ACoord; nil outside the grid.
    TypeCelluleInfos* Cellule(const TypeCoordGrille& ACoord);
    const TypeCelluleInfos* Cellule(const TypeCoordGrille& ACoord) const;

    TypeGrille FGrille;
    TAllocateurRawObjects FAllocateur;           // owns every TInfoPlace, blocks of 20
    std::vector<TypeCelluleInfos> FInfosLookup;  // one per cell, in _Lineariser order
};

// The same lists keyed by an id (a course number): each cell holds at most one entry per
// id, sorted by ascending id, with the union of the weeks given for it.
class TDomaineParIdParPlace : public TInfosParPlace {
public:
    using TInfosParPlace::TInfosParPlace;

    // The id's weeks at the cell grown by ADomaine; answers them (ADomaine alone outside
    // the grid, where nothing is recorded).
    TypeDomaine AjouterDomaine(const TypeCoordGrille& ACoord, uint32_t AId, const TypeDomaine& ADomaine);
    // The id's weeks at the cell; empty when it has none.
    TypeDomaine GetDomaine(const TypeCoordGrille& ACoord, uint32_t AId) const;
    // Every (id, weeks) of the cell in ascending id, NbOccurrences 1.
    TypeNumerosEtDomaines GetNumerosEtDomaines(const TypeCoordGrille& ACoord) const;
    // The ids whose weeks meet ADomaine.
    TypeEnsembleCardinal GetNumerosSurDomaine(const TypeCoordGrille& ACoord,
                                              const TypeDomaine& ADomaine) const;
    // Self-test: the cell's ids strictly increase and their number is the cell's count.
    bool Check(const TypeCoordGrille& ACoord) const;

private:
    static uint32_t Id(const TInfoPlace* AInfo) { return uint32_t(AInfo->Reference); }
};

}  // namespace orv
