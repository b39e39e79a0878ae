// Per teacher, the 52 weekly values of the service: one record per teacher, made from
// the default status (or the teacher's own) when the CFA mode is on, else from the
// teacher's service spread evenly over the year.
#pragma once

#include <cstdint>

#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresStatutProfesseur.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

struct TypeQuotitesProfesseur {
    uint32_t Ident = 0;
    uint32_t NumeroProfesseur = 0;  // a resource, mandatory
    TypeFixedArrayOfValeurHebdomadaire Quotites;
};
ORV_RECORD(TypeQuotitesProfesseur, ORV_CHAMP(Ident), ORV_CHAMP(NumeroProfesseur), ORV_CHAMP(Quotites));
ORV_REFERENCES(TypeQuotitesProfesseur, ORV_VERS(NumeroProfesseur, TXiRessource));

class TXiQuotitesProfesseur_Base : public TXiClientServeur<TypeQuotitesProfesseur> {
    ORV_CLASSE(TXiQuotitesProfesseur_Base, TXiClientServeur<TypeQuotitesProfesseur>)
public:
    using TCleNumeroProfesseur = TCle<Champ<&TypeQuotitesProfesseur::NumeroProfesseur>>;

    TXiQuotitesProfesseur_Base(TParametresConfiguration* AParametresConfiguration,
                               TParametresStatutProfesseur* AParametresStatutProfesseur,
                               TXiRessource* ARessources, TXiStatutProfesseur* AStatuts);

protected:
    TParametresConfiguration* FParametresConfiguration;
    TParametresStatutProfesseur* FParametresStatutProfesseur;
    TXiRessource* FRessources;
    TXiStatutProfesseur* FStatuts;
    TIndexComparaison<TypeQuotitesProfesseur, TCleNumeroProfesseur>* FCleNumeroProfesseur;  // unique
};

class TXiQuotitesProfesseur : public TXiQuotitesProfesseur_Base {
    ORV_CLASSE(TXiQuotitesProfesseur, TXiQuotitesProfesseur_Base)
public:
    ~TXiQuotitesProfesseur() override;
    using TXiQuotitesProfesseur_Base::TXiQuotitesProfesseur_Base;

    // A new record for teacher t (0, or a number that is no resource, is taken as it is):
    // with CFA on, the service of the default status, or of the teacher when their status
    // is a row, shared over that status's weeks; with CFA off, the teacher's service
    // div 52 in every week.
    void InitialiserQuotitesDeProfesseur(uint32_t t, TypeQuotitesProfesseur& AQuotites);
    // The quota record of teacher t; 0 when none.
    uint32_t NumeroQuotitesProfesseur(uint32_t t);
};

}  // namespace orv
