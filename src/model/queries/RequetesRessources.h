// Questions about resources across the resource tables: the parts and groups of a class,
// the rooms of a room group, what a resource is made of and the resource that stands for
// it, and the classes and cohorts a teacher teaches. The queries keep no state and walk
// the tables' lookup keys.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/EnsembleCardinal.h"
#include "model/parameters/GenreRessource.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "xi/BaseXi.h"

namespace orv {

class TRequetesClasses : public TRequetesXi {
    ORV_CLASSE(TRequetesClasses, TRequetesXi)
public:
    TRequetesClasses(TXiRessource* ARessources, TXiRelationRessources* ARelationsRessources,
                     TXiRelationFamille* ARelationsFamille,
                     TXiRelationRessourcePartition* ARelationsPartition,
                     TXiRelationRessourceEleve* ARelationsEleve)
        : FRessources(ARessources),
          FRelationsRessources(ARelationsRessources),
          FRelationsFamille(ARelationsFamille),
          FRelationsPartition(ARelationsPartition),
          FRelationsEleve(ARelationsEleve) {}

    // The TD and option parts of the class; empty when it is not a class.
    void PartiesDeClasse(uint32_t AClasse, TypeEnsembleCardinal& AParties);
    // Its TD parts only.
    void TDDeClasse(uint32_t AClasse, TypeEnsembleCardinal& ATD);
    // The groups holding a class, a TD part or an option; empty for any other resource.
    TypeEnsembleCardinal GroupesDeRessource(uint32_t ARessource);
    // Whether a part of the partition bears exactly that name.
    bool NomPartieExisteDansPartition(const QString& ANom, uint32_t APartition);

private:
    void PartiesDeGenres(uint32_t AClasse, bool AAvecOptions, TypeEnsembleCardinal& AParties);

    TXiRessource* FRessources;
    TXiRelationRessources* FRelationsRessources;
    TXiRelationFamille* FRelationsFamille;
    TXiRelationRessourcePartition* FRelationsPartition;
    TXiRelationRessourceEleve* FRelationsEleve;
};

class TRequetesSalles : public TRequetesXi {
    ORV_CLASSE(TRequetesSalles, TRequetesXi)
public:
    TRequetesSalles(TXiRessource* ARessources, TXiRelationRessources* ARelationsRessources)
        : FRessources(ARessources), FRelationsRessources(ARelationsRessources) {}

    // A room standing for several rooms.
    static bool EstGroupeDeSalles(const TypeRessource& ARessource) {
        return ARessource.Genre == TypeGenreRessource::Salle && ARessource.NombreSalles > 1;
    }
    // False when the number is not a row.
    bool NumeroEstGroupeDeSalles(uint32_t ARessource);
    // The room group the room belongs to; 0 when none, or when it is not a room.
    uint32_t GroupeDeSalle(uint32_t ASalle);
    // The rooms of the group, the group itself left out.
    void SallesDuGroupe(uint32_t AGroupe, TypeEnsembleCardinal& ASalles);
    // The head count entered; no limit (INT32_MAX) when 0; 0 when not a row.
    int32_t CapaciteSalle(uint32_t ASalle);

private:
    TXiRessource* FRessources;
    TXiRelationRessources* FRelationsRessources;
};

class TRequetesRessources : public TRequetesXi {
    ORV_CLASSE(TRequetesRessources, TRequetesXi)
public:
    TRequetesRessources(TParametresConfiguration* AParametresConfiguration, TXiRessource* ARessources,
                        TXiRelationRessources* ARelationsRessources, TXiRelationFamille* ARelationsFamille,
                        TXiRelationRessourcePartition* ARelationsPartition, TXiLiensPartie* ALiensPartie,
                        TRequetesSalles* ARequetesSalles, TRequetesClasses* ARequetesClasses)
        : FParametresConfiguration(AParametresConfiguration),
          FRessources(ARessources),
          FRelationsRessources(ARelationsRessources),
          FRelationsFamille(ARelationsFamille),
          FRelationsPartition(ARelationsPartition),
          FLiensPartie(ALiensPartie),
          FRequetesSalles(ARequetesSalles),
          FRequetesClasses(ARequetesClasses) {}

    // The relations in which the resource is the whole. Raises EExceptionArticleInexistant
    // when the number is not a row, as the two below.
    void RelationsDeRessourceEnPremier(uint32_t ARessource, TypeEnsembleCardinal& ARelations);
    // The relations in which it is the whole or the member.
    TypeEnsembleCardinal RelationsDeRessource(uint32_t ARessource);
    // The members of the resource, itself left out: a group's classes, a class's parts,
    // a room group's rooms.
    TypeEnsembleCardinal RessourcesLiees(uint32_t ARessource);
    // The class of a TD or option part (0 when in no partition), the room group of a
    // room, the resource itself otherwise; 0 when not a row.
    uint32_t RessourceDeReference(uint32_t ARessource);
    // The colour of a group, class or part; 0 for a teacher, a room or a number not a row.
    TColor CouleurRessource(uint32_t ARessource);
    // The resources that make the resource up, in the order found, repeats kept.
    // ATousLesLiens adds the parts of other classes linked to a part or to a class's parts.
    void ListerComposantes(uint32_t ARessource, bool ATousLesLiens, TCardinalDynArray& AComposantes);

private:
    TParametresConfiguration* FParametresConfiguration;
    TXiRessource* FRessources;
    TXiRelationRessources* FRelationsRessources;
    TXiRelationFamille* FRelationsFamille;
    TXiRelationRessourcePartition* FRelationsPartition;
    TXiLiensPartie* FLiensPartie;
    TRequetesSalles* FRequetesSalles;
    TRequetesClasses* FRequetesClasses;
};

class TRequetesProfesseurs : public TRequetesXi {
    ORV_CLASSE(TRequetesProfesseurs, TRequetesXi)
public:
    TRequetesProfesseurs(TXiRessource* ARessources, TXiCours* ACours, TXiMatiere* AMatieres,
                         TXiRelationCours* ARelationsCours, TXiRelationProfesseurDiplome* ARelationsDiplome,
                         TXiRelationRessourceMatiere* ARelationsMatiere,
                         TXiRelationCoutProfesseur* ARelationsCout, TRequetesRessources* ARequetesRessources)
        : FRessources(ARessources),
          FCours(ACours),
          FMatieres(AMatieres),
          FRelationsCours(ARelationsCours),
          FRelationsDiplome(ARelationsDiplome),
          FRelationsMatiere(ARelationsMatiere),
          FRelationsCout(ARelationsCout),
          FRequetesRessources(ARequetesRessources) {}

    // The resources of that genre the teacher is linked to through its degrees or meets
    // in its courses that are not parent courses.
    void GetRessourcesDuProfesseurParGenre(uint32_t AProfesseur, TypeGenreRessource AGenre,
                                           TypeEnsembleCardinal& ARessources);
    // The same for classes, TD parts and options together.
    void GetPromotionsDuProfesseur(uint32_t AProfesseur, TypeEnsembleCardinal& APromotions);

private:
    TXiRessource* FRessources;
    TXiCours* FCours;
    TXiMatiere* FMatieres;
    TXiRelationCours* FRelationsCours;
    TXiRelationProfesseurDiplome* FRelationsDiplome;
    TXiRelationRessourceMatiere* FRelationsMatiere;
    TXiRelationCoutProfesseur* FRelationsCout;
    TRequetesRessources* FRequetesRessources;
};

}  // namespace orv
