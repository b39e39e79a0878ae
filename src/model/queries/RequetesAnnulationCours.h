// The questions about cancelled courses: the resources a cancellation concerns in given
// weeks, the cancellations of a resource between two dates, and whether a cancellation
// falls inside a period.
#pragma once

#include <cstdint>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/DynArray.h"
#include "foundation/types/TypeDomaine.h"
#include "model/parameters/GenreRessource.h"
#include "model/values/CardinalDomaine.h"
#include "model/values/RessourceEx.h"
#include "xi/BaseXi.h"

namespace orv {

class TParametresTemps;
class TRequetesEleves;
class TRequetesSites;
class TXiAnnulationCours;
class TXiPersonnel;
class TXiRelationAnnulationCoursRessource;
class TXiRelationLogisticienSalle;
class TXiRelationRessourceEleve;
class TXiRessource;
class TXiSite;

class TRequetesAnnulationCours : public TRequetesXi {
    ORV_CLASSE(TRequetesAnnulationCours, TRequetesXi)
public:
    TRequetesAnnulationCours(TXiAnnulationCours* AAnnulations, TXiPersonnel* APersonnels,
                             TXiRelationAnnulationCoursRessource* ARelationsAnnulation,
                             TXiRelationRessourceEleve* ARelationsEleves,
                             TXiRelationLogisticienSalle* ARelationsLogisticiens, TXiRessource* ARessources,
                             TXiSite* ASites, TRequetesEleves* ARequetesEleves,
                             TRequetesSites* ARequetesSites, TParametresTemps* AParametresTemps)
        : FAnnulations(AAnnulations),
          FPersonnels(APersonnels),
          FRelationsAnnulation(ARelationsAnnulation),
          FRelationsEleves(ARelationsEleves),
          FRelationsLogisticiens(ARelationsLogisticiens),
          FRessources(ARessources),
          FSites(ASites),
          FRequetesEleves(ARequetesEleves),
          FRequetesSites(ARequetesSites),
          FParametresTemps(AParametresTemps) {}

    // Each relation's resource, of a kind in AGenres and whose weeks meet ADomaine, with
    // the relation's whole weeks; relations or resources that cannot be read are skipped.
    void GetRessourcesExSurDomaine(uint32_t AAnnulation, TypeDomaine ADomaine,
                                   TypeListeGenreRessource AGenres,
                                   TypeEnsembleRessourceExDomaine& AResultat);
    // Sorted: the resources of GetRessourcesExSurDomaine.
    void GetRessourcesSurDomaine(uint32_t AAnnulation, TypeDomaine ADomaine, TypeListeGenreRessource AGenres,
                                 TCardinalDynArray& AResultat);
    // The resource's cancellations inside the period whose weeks meet ADomaine, each with
    // its relation's weeks cut to ADomaine.
    void GetAnnulationsDeRessourceEntreDates(uint32_t ARessource, TypeDomaine ADomaine,
                                             TDateTime APremiereDate, TDateTime ADerniereDate,
                                             TypeEnsembleCardinalDomaine& AResultat);
    // Whether the cancelled weeks that remain inside the period meet ADomaine; the days
    // are counted from 0 in their week. False when the cancellation is not a row.
    bool AnnulationDansPeriode(uint32_t AAnnulation, TypeDomaine ADomaine, int APremiereSemaine,
                               int ADerniereSemaine, int APremierJour, int ADernierJour);
    // The time grid's not-placed place.
    int32_t PlaceIndefinie() const;
    bool EstPlaceDefinie(int32_t APlace) const { return APlace != PlaceIndefinie(); }

protected:
    TXiAnnulationCours* FAnnulations;
    TXiPersonnel* FPersonnels;
    TXiRelationAnnulationCoursRessource* FRelationsAnnulation;
    TXiRelationRessourceEleve* FRelationsEleves;
    TXiRelationLogisticienSalle* FRelationsLogisticiens;
    TXiRessource* FRessources;
    TXiSite* FSites;
    TRequetesEleves* FRequetesEleves;
    TRequetesSites* FRequetesSites;
    TParametresTemps* FParametresTemps;
};

}  // namespace orv
