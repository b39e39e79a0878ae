// The family cumulation cache of the opened base: per element (a resource, or not) and
// subject family and heading, the period, yearly, weekly and monthly totals, raw and
// weighted. One process-wide table at most; the diagnostics of the served base make it
// empty with themselves and free it with themselves. Nothing in the server fills it.
#pragma once

#include <cstdint>

#include "model/planning/StatutProfesseur.h"
#include "model/values/ArrayOfValeurMensuelle.h"
#include "xi/XiClientServeur.h"

namespace orv {

// The monthly arrays are held by value: the record owns them, and they go with it.
struct TypeCumulFamille {
    bool SurRessource = false;
    uint32_t NumeroElement = 0;
    uint32_t NumeroFamilleMatiere = 0;
    uint32_t NumeroRubrique = 0;
    uint32_t CumulPeriode = 0;
    uint32_t CumulPeriodePondere = 0;
    uint32_t CumulAnnuel = 0;
    uint32_t CumulAnnuelPondere = 0;
    TypeFixedArrayOfValeurHebdomadaire CumulHebdomadaire;
    TypeFixedArrayOfValeurHebdomadaire CumulHebdomadairePondere;
    TFixedArrayOfValeurMensuelle CumulMensuel;
    TFixedArrayOfValeurMensuelle CumulMensuelPondere;
};
ORV_RECORD(TypeCumulFamille, ORV_CHAMP(SurRessource), ORV_CHAMP(NumeroElement),
           ORV_CHAMP(NumeroFamilleMatiere), ORV_CHAMP(NumeroRubrique), ORV_CHAMP(CumulPeriode),
           ORV_CHAMP(CumulPeriodePondere), ORV_CHAMP(CumulAnnuel), ORV_CHAMP(CumulAnnuelPondere),
           ORV_CHAMP(CumulHebdomadaire), ORV_CHAMP(CumulHebdomadairePondere), ORV_CHAMP(CumulMensuel),
           ORV_CHAMP(CumulMensuelPondere));

class TXiCumulFamille : public TXiC<TypeCumulFamille> {
    ORV_CLASSE(TXiCumulFamille, TXiC<TypeCumulFamille>)
public:
    using C = TypeCumulFamille;
    using TCleElement = TCle<Champ<&C::SurRessource>, Champ<&C::NumeroElement>,
                             Champ<&C::NumeroFamilleMatiere>, Champ<&C::NumeroRubrique>>;
    using TCleFamille = TCle<Champ<&C::NumeroFamilleMatiere>, Champ<&C::NumeroRubrique>>;

    TXiCumulFamille();

    // The row of that element, family and heading; 0 when none.
    uint32_t Chercher(bool ASurRessource, uint32_t ANumeroElement, uint32_t ANumeroFamilleMatiere,
                      uint32_t ANumeroRubrique) const;
    // The rows of that family and heading, every element, in the order of the first key.
    std::vector<uint32_t> ListerDeFamille(uint32_t ANumeroFamilleMatiere, uint32_t ANumeroRubrique) const;

private:
    TIndexComparaison<C, TCleElement>* FCleElement;  // unique
    TIndexComparaison<C, TCleFamille>* FCleFamille;  // not unique
};

// The process-wide table; nullptr when none was made or it was freed.
TXiCumulFamille* CumulFamille();
// Frees the table there is, then makes an empty one.
void CreerCumulFamille();
// Frees the table, if any.
void LibererCumulFamille();

}  // namespace orv
