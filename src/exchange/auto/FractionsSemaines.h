// The exchange export's splits of courses into one course a week, computed without making
// them: the course records and course relations that the course service's successive splits
// would leave in the run's simulation (the new children with their numbers and idents, the
// parent, the child reduced, the relations copied), and the group relations the export adds,
// kept as an overlay over the tables that the export reads through. Making the splits for
// real costs far more than writing the tables: every new record goes into every index, and
// the simulation undoes all of it. What a split copies that the exchange tables never show
// (roll calls, families, curricula, availabilities, bookings) is left out.
//
// Requires: the base does not change while an overlay is in use.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"

namespace orv {

class TBaseXiOV;
class TXiRelationParenteCours;
class TParametresTemps;

class TFractionsSemaines {
public:
    explicit TFractionsSemaines(TBaseXiOV& ABase);

    // The course service's split of ACours: ADomaine the weeks of the fraction, ANbSemaines
    // the weeks it takes for a mobile course not placed. True with the course inside the
    // fraction and the one outside; false, changing nothing, where the service refuses.
    bool Fractionner(uint32_t ACours, TypeDomaine ADomaine, int32_t ANbSemaines, uint32_t& ADansFraction,
                     uint32_t& AHorsFraction);
    // The course service's new relation from ACours to ARessource (of genre AGenre) over
    // ADomaine; 0 where it makes none (the domain left is empty).
    uint32_t CreerRelationCours(uint32_t ACours, uint32_t ARessource, TypeDomaine ADomaine,
                                TypeGenreRessource AGenre);

    // The record as the splits leave it; nil for a number that holds none.
    const TypeCours* Cours(uint32_t ANumero) const;
    const TypeRelationCours* Relation(uint32_t ANumero) const;
    // The live numbers, ascending, new ones included.
    std::vector<uint32_t> NumerosCours() const;
    std::vector<uint32_t> NumerosRelations() const;

private:
    // A table's next numbers and idents as its own insertions would give them: the lowest
    // free number first, then past the last one.
    struct TNumerotation {
        std::vector<uint32_t> Libres;  // ascending
        size_t Pris = 0;               // free numbers used
        uint32_t Nombre = 0;           // live records
        uint32_t DernierIdent = 0;
        std::vector<uint32_t> Nouveaux;  // numbers given, in order
        uint32_t Numero();
    };

    // The relations of a course in the order of the table's course index.
    std::vector<uint32_t> RelationsDuCours(uint32_t ACours) const;
    uint32_t CoursPere(uint32_t ACours) const;
    std::vector<uint32_t> CoursFils(uint32_t APere) const;
    TypeDomaine DomaineCoursFreresPlaces(uint32_t ACours) const;
    bool FractionnementPossible(const TypeCours& C, TypeDomaine S, int32_t N) const;
    uint32_t CreerCopieFils(uint32_t AModele, uint32_t APere, const TypeCours& APereAvant, TypeDomaine D,
                            int32_t m);
    void ReduireCours(uint32_t ACours, int32_t m, TypeDomaine D);
    uint32_t AjouterRelation(TypeRelationCours ARelation);

    TXiCours* FTableCours;
    TXiRelationCours* FTableRelations;
    TXiRelationParenteCours* FParentes;
    TParametresTemps* FTemps;
    TNumerotation FNumerosCours, FNumerosRelations;
    std::unordered_map<uint32_t, TypeCours> FCours;              // changed or new records
    std::unordered_map<uint32_t, TypeRelationCours> FRelations;  // changed or new records
    std::unordered_map<uint32_t, std::vector<uint32_t>>
        FRelationsNouveaux;                                             // a new course's relations, in order
    std::unordered_map<uint32_t, uint32_t> FPeres;                      // new child -> parent
    std::unordered_map<uint32_t, std::vector<uint32_t>> FFilsNouveaux;  // parent -> its new children
};

}  // namespace orv
