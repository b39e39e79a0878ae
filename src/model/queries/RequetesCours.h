// The questions about courses that span several tables: the resources of a course in
// given weeks, the courses of a resource, the children of a parent course, the family
// consistency checks the booking service asks before taking a parent's settings. Query
// objects keep no state: each answer is read from the current contents of the tables,
// walking their lookup keys.
#pragma once

#include <cstdint>

#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/TypeDomaine.h"
#include "model/parameters/GenreRessource.h"
#include "model/planning/Cours.h"
#include "model/values/CardinalDomaine.h"
#include "model/values/RessourceEx.h"
#include "xi/BaseXi.h"

namespace orv {

class TParametresTemps;
class TRequetesClasses;
class TRequetesRessources;
class TXiDemandeReservation;
class TXiDisponibiliteCours;
class TXiDisponibiliteRessource;
class TXiRegroupementCours;
class TXiRelationCours;
class TXiRelationParenteCours;
class TXiRessource;

// Bit i for the state of ordinal i.
using TypeEnsembleEtatsCours = TEnsemble<TypeEtatCours>;

// Every answer that is a list of numbers clears its output first. "Sorted" means
// ascending without duplicates; otherwise the order is that of the key walked.
class TRequetesCours : public TRequetesXi {
    ORV_CLASSE(TRequetesCours, TRequetesXi)
public:
    TRequetesCours(TXiCours* ACours, TXiRelationParenteCours* ARelationsParente,
                   TXiRegroupementCours* ARegroupements, TXiRelationCours* ARelationsCours,
                   TXiRessource* ARessources, TXiDemandeReservation* ADemandesReservation,
                   TRequetesRessources* ARequetesRessources, TXiDisponibiliteCours* ADisponibilitesCours,
                   TParametresTemps* AParametresTemps)
        : FCours(ACours),
          FRelationsParente(ARelationsParente),
          FRegroupements(ARegroupements),
          FRelationsCours(ARelationsCours),
          FRessources(ARessources),
          FDemandesReservation(ADemandesReservation),
          FRequetesRessources(ARequetesRessources),
          FDisponibilitesCours(ADisponibilitesCours),
          FParametresTemps(AParametresTemps) {}

    // Sorted: every resource related to the course, all kinds, all weeks.
    void GetRessourcesDuCours(uint32_t ACours, TCardinalDynArray& AResultat);
    // The resources of the relations whose kind is in AGenres and whose weeks meet
    // ADomaine, by kind then number, a resource once per relation.
    void GetRessourcesSurDomaine(uint32_t ACours, TypeDomaine ADomaine, TypeListeGenreRessource AGenres,
                                 TCardinalDynArray& AResultat);
    // The same, sorted.
    void GetRessourcesTrieesSurDomaine(uint32_t ACours, TypeDomaine ADomaine, TypeListeGenreRessource AGenres,
                                       TCardinalDynArray& AResultat);
    // GetRessourcesTrieesSurDomaine over ADomaine cut to the course's weeks, or over
    // ADomaine whole for a mobile course. Raises EExceptionArticleInexistant when the
    // course is not a row.
    void GetRessourcesDansDomaineCours(uint32_t ACours, TypeListeGenreRessource AGenres, TypeDomaine ADomaine,
                                       TCardinalDynArray& AResultat);
    // Each relation's resource, of a kind in AGenres and whose weeks meet ADomaine, with
    // the relation's whole weeks.
    void GetRessourcesExSurDomaine(uint32_t ACours, TypeDomaine ADomaine, TypeListeGenreRessource AGenres,
                                   TypeEnsembleRessourceExDomaine& AResultat);
    // Sorted: the courses of the resource's relations.
    void GetCoursDeRessource(uint32_t ARessource, TCardinalDynArray& AResultat);
    // Each existing course of the resource with the relation's weeks, cut to the course's
    // weeks when it is placed; an empty week set is left out.
    void GetCoursEtDomainesDeRessource(uint32_t ARessource, TypeEnsembleCardinalDomaine& AResultat);
    // A child's parent (0 when its link is missing), any other course itself. Raises
    // EExceptionArticleInexistant when the course is not a row.
    uint32_t GetCoursPereOuLuiMeme(uint32_t ACours);
    // Ascending.
    void GetCoursFils(uint32_t ACoursPere, TCardinalDynArray& AResultat);
    int32_t NombreCoursFils(uint32_t ACoursPere);
    // The other children of the course's family parent, ascending.
    void GetCoursFreres(uint32_t ACours, TCardinalDynArray& AResultat);
    // The existing children, ascending, in one of the states whose wanted weeks meet
    // ADomaine.
    void GetCoursFilsSelonEtatEtDomaine(uint32_t ACoursPere, TypeEnsembleEtatsCours AEtats,
                                        TypeDomaine ADomaine, TCardinalDynArray& AResultat);
    // Sorted: the teachers of the resource's courses, in the weeks each course has with
    // the resource, cut to ADomaine.
    void GetProfesseursDesCoursDeRessource(uint32_t ARessource, TypeDomaine ADomaine,
                                           TCardinalDynArray& AResultat);
    // The course's availability records (of its parent for a child), by kind then number.
    void GetDisponibilitesDuCours(uint32_t ACours, TCardinalDynArray& AResultat);

    // Whether every child of the course's family has the parent's subject, duration,
    // typology, place. A simple course, or a family that does not ask for it, answers True.
    bool FamilleDeMemeMatiere(uint32_t ACours);
    bool FamilleDeMemeDuree(uint32_t ACours);
    bool FamilleDeMemeTypologie(uint32_t ACours);
    bool FamilleDeMemePlace(uint32_t ACours);

    TXiCours* Cours() const { return FCours; }
    TXiRelationCours* RelationsCours() const { return FRelationsCours; }
    TXiDisponibiliteCours* DisponibilitesCours() const { return FDisponibilitesCours; }
    TParametresTemps* ParametresTemps() const { return FParametresTemps; }

protected:
    TXiCours* FCours;
    TXiRelationParenteCours* FRelationsParente;
    TXiRegroupementCours* FRegroupements;
    TXiRelationCours* FRelationsCours;
    TXiRessource* FRessources;
    TXiDemandeReservation* FDemandesReservation;
    TRequetesRessources* FRequetesRessources;
    TXiDisponibiliteCours* FDisponibilitesCours;
    TParametresTemps* FParametresTemps;
};

// Kept for the resource-side course questions; no operation yet.
class TRequetesRessourcesCours : public TRequetesXi {
    ORV_CLASSE(TRequetesRessourcesCours, TRequetesXi)
public:
    TRequetesRessourcesCours(TXiRessource* ARessources, TXiCours* ACours, TXiRelationCours* ARelationsCours,
                             TRequetesCours* ARequetesCours, TRequetesRessources* ARequetesRessources,
                             TRequetesClasses* ARequetesClasses, TParametresTemps* AParametresTemps)
        : FRessources(ARessources),
          FCours(ACours),
          FRelationsCours(ARelationsCours),
          FRequetesCours(ARequetesCours),
          FRequetesRessources(ARequetesRessources),
          FRequetesClasses(ARequetesClasses),
          FParametresTemps(AParametresTemps) {}

protected:
    TXiRessource* FRessources;
    TXiCours* FCours;
    TXiRelationCours* FRelationsCours;
    TRequetesCours* FRequetesCours;
    TRequetesRessources* FRequetesRessources;
    TRequetesClasses* FRequetesClasses;
    TParametresTemps* FParametresTemps;
};

// Kept for the availability questions; no operation yet.
class TRequetesDisponibilite : public TRequetesXi {
    ORV_CLASSE(TRequetesDisponibilite, TRequetesXi)
public:
    TRequetesDisponibilite(TXiDisponibiliteRessource* ADisponibilitesRessource,
                           TParametresTemps* AParametresTemps)
        : FDisponibilitesRessource(ADisponibilitesRessource), FParametresTemps(AParametresTemps) {}

protected:
    TXiDisponibiliteRessource* FDisponibilitesRessource;
    TParametresTemps* FParametresTemps;
};

}  // namespace orv
