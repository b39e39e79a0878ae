// The queries of lessons and of student absences: they keep their tables, blocks and
// queries for the absence and roll-call services, which cut absence periods on the week
// grid through the base's week-and-place factory; no operation of their own yet.
#pragma once

#include "model/parameters/ParametresTemps.h"
#include "model/planning/Absences.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesEleves.h"
#include "model/queries/RequetesElevesCours.h"
#include "model/values/SemaineEtPlace.h"
#include "xi/BaseXi.h"

namespace orv {

// Every member is a pointer copied from the constructor, and this class deletes none of them, so
// each object passed in must outlive it. The members are protected, which leaves them open to
// derived classes.
class TRequetesSeance : public TRequetesXi {
    ORV_CLASSE(TRequetesSeance, TRequetesXi)
public:
    // The parameters come in the same order as the types after the class name in this class's row
    // of DeclarerSchemaRequetes, so a parameter added or moved here needs the same change there.
    TRequetesSeance(TXiCours* ACours, TXiRelationCours* ARelationsCours,
                    TXiRelationRessourceEleve* ARelationsRessourceEleve, TXiAbsenceEleve* AAbsences,
                    TXiRessource* ARessources, TRequetesEleves* ARequetesEleves,
                    TRequetesElevesCours* ARequetesElevesCours, TFactoryTypeSemaineEtPlace* AFactory,
                    TParametresTemps* AParametresTemps)
        : FCours(ACours),
          FRelationsCours(ARelationsCours),
          FRelationsRessourceEleve(ARelationsRessourceEleve),
          FAbsences(AAbsences),
          FRessources(ARessources),
          FRequetesEleves(ARequetesEleves),
          FRequetesElevesCours(ARequetesElevesCours),
          FFactory(AFactory),
          FParametresTemps(AParametresTemps) {}

protected:
    TXiCours* FCours;
    TXiRelationCours* FRelationsCours;
    TXiRelationRessourceEleve* FRelationsRessourceEleve;
    TXiAbsenceEleve* FAbsences;
    TXiRessource* FRessources;
    TRequetesEleves* FRequetesEleves;
    TRequetesElevesCours* FRequetesElevesCours;
    TFactoryTypeSemaineEtPlace* FFactory;
    TParametresTemps* FParametresTemps;
};

// Reaches lessons through TRequetesSeance instead of taking their tables again. The dependency
// runs one way: TRequetesSeance holds no pointer back, and adding one would make each of the two
// need the other at construction.
class TRequetesAbsenceEleve : public TRequetesXi {
    ORV_CLASSE(TRequetesAbsenceEleve, TRequetesXi)
public:
    TRequetesAbsenceEleve(TXiAbsenceEleve* AAbsences, TRequetesSeance* ARequetesSeance,
                          TParametresTemps* AParametresTemps)
        : FAbsences(AAbsences), FRequetesSeance(ARequetesSeance), FParametresTemps(AParametresTemps) {}

protected:
    // TRequetesSeance is also built on a TXiAbsenceEleve, so both classes list that table in their
    // schema rows.
    TXiAbsenceEleve* FAbsences;
    TRequetesSeance* FRequetesSeance;
    TParametresTemps* FParametresTemps;
};

}  // namespace orv
