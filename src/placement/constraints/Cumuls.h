// Counts per place and per week, for the constraints that compare a count with a threshold
// (hours of a subject in a day, hours of a resource in a week, courses in a group of rooms,
// days of presence). Each contribution may be kept as a detail naming the cousin that made
// it, so that a finding can name the blocking courses. Cumuls and details come from block
// allocators and are freed all at once with their table.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "placement/engine/Grille.h"
#include "xi/Allocateur.h"

namespace orv {

class TCousinage;
class TRessourceCousine;
class TRessourceEvaluee;

// One contribution, in a singly linked list, most recent first.
class TDetailCumul {
public:
    TDetailCumul* DetailSuivant = nullptr;
    TCousinage* Cousinage = nullptr;
    TypeDomaine Domaine;
    int32_t Contrib = 0;  // the amount added, or the mask or-ed
};

// The count at one place.
class TCumul {
public:
    explicit TCumul(TRessourceEvaluee* ARessource) : FRessource(ARessource) {}

    // Nil is ignored.
    void AjouterDetail(TDetailCumul* ADetail);
    // No contribution yet, or every contribution covered by the evaluated resource.
    bool Homogene() const { return NbElems == 0 || FRessource != nullptr; }
    TypeDomaine DomaineDepassantSeuil(int32_t ASeuil, TypeDomaine ADomaine) const;
    void Incrementer(const TRessourceCousine* ACousine, TypeDomaine ADomaine, int32_t AContribution);
    // Ors the mask into the weeks; the count is then no longer a number, so CumulMax
    // becomes MaxInt and every threshold is compared week by week.
    void Disjonction(const TRessourceCousine* ACousine, TypeDomaine ADomaine, int32_t AMasque);
    void Cumuler(const TRessourceCousine* ACousine, const TypeIntegerParSemaine& ACumul,
                 TypeDomaine ADomaine);
    // The counts of another cumul, without its details.
    void SetCumul(const TCumul& AModele);

    TDetailCumul* RefPremierDetail = nullptr;
    // Nil once the count mixes contributions the resource does not cover.
    TRessourceEvaluee* FRessource;
    // The first cousin resource met that FRessource does not cover.
    const TRessourceCousine* FRessourcePartielle = nullptr;
    int32_t CumulMax = 0;
    TypeDomaine Domaine;
    TypeIntegerParSemaine CumulParSemaine;
    int32_t NbElems = 0;

private:
    void SuivreMax(TypeDomaine ADomaine);
    void OublierRessourceSiNonCouverte(const TRessourceCousine* ACousine);
};

// Optional cumuls addressed by index.
class TCumuls {
public:
    // Without details, contributions are counted but not kept.
    TCumuls(int32_t ATaille, TRessourceEvaluee* ARessource, bool AAvecDetails = true);
    ~TCumuls();
    TCumuls(const TCumuls&) = delete;
    TCumuls& operator=(const TCumuls&) = delete;
    static std::unique_ptr<TCumuls> CreateSansDetails(int32_t ATaille, TRessourceEvaluee* ARessource) {
        return std::make_unique<TCumuls>(ATaille, ARessource, false);
    }

    // Nil when absent or outside the table.
    TCumul* GetCumul(int32_t AIndex) const;
    // Nil only outside the table.
    TCumul* GetOrCreateCumul(int32_t AIndex);
    void IncrementerCumul(int32_t AIndex, TCousinage* ACousinage, TypeDomaine ADomaine,
                          int32_t AContribution);
    void DisjonctionCumul(int32_t AIndex, TCousinage* ACousinage, TypeDomaine ADomaine, int32_t AMasque);

    bool FAvecDetails;
    bool FEstVide = true;
    TRessourceEvaluee* FRessource;

private:
    TDetailCumul* NouveauDetail(TCousinage* ACousinage, TypeDomaine ADomaine, int32_t AContrib);

    std::unique_ptr<TAllocateurRawObjects> FAllocateurCumul;
    std::unique_ptr<TAllocateurRawObjects> FAllocateurDetails;
    std::vector<TCumul*> FCumuls;
};

// One optional cumul per cell of a grid; a coordinate outside the grid has none.
class TCumulParPlace : public TCumuls {
public:
    TCumulParPlace(const TypeGrille& AGrille, TRessourceEvaluee* ARessource, bool AAvecDetails = true)
        : TCumuls(AGrille.NbCases(), ARessource, AAvecDetails), FGrille(AGrille) {}
    static std::unique_ptr<TCumulParPlace> CreateSansDetails(const TypeGrille& AGrille,
                                                             TRessourceEvaluee* ARessource) {
        return std::make_unique<TCumulParPlace>(AGrille, ARessource, false);
    }

    TCumul* GetCumul(const TypeCoordGrille& ACoord) const;
    TCumul* GetOrCreateCumul(const TypeCoordGrille& ACoord);
    void IncrementerCumul(const TypeCoordGrille& ACoord, TCousinage* ACousinage, TypeDomaine ADomaine,
                          int32_t AContribution);
    void DisjonctionCumul(const TypeCoordGrille& ACoord, TCousinage* ACousinage, TypeDomaine ADomaine,
                          int32_t AMasque);

    TypeGrille FGrille;
};

}  // namespace orv
