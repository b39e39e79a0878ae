// The planning schema's rows of the domain queries, and of the week-and-place factory
// made among them; the tables' rows are in schema/SchemaPlanning.cpp.
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresSite.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Absences.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/Cours.h"
#include "model/planning/Cursus.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/Eleve.h"
#include "model/planning/Famille.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Matiere.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/Messages.h"
#include "model/planning/MessagesEnvoyes.h"
#include "model/planning/ModeleCours.h"
#include "model/planning/Partition.h"
#include "model/planning/Photo.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/planning/RessourceCursus.h"
#include "model/planning/SatellitesCours.h"
#include "model/planning/Stage.h"
#include "model/queries/RequetesAdministre.h"
#include "model/queries/RequetesAdministreUtilisateur.h"
#include "model/queries/RequetesAnnulationCours.h"
#include "model/queries/RequetesCours.h"
#include "model/queries/RequetesCoursProtectionDemande.h"
#include "model/queries/RequetesCursus.h"
#include "model/queries/RequetesDemandeReservation.h"
#include "model/queries/RequetesEleves.h"
#include "model/queries/RequetesElevesCours.h"
#include "model/queries/RequetesFamille.h"
#include "model/queries/RequetesLieux.h"
#include "model/queries/RequetesMessage.h"
#include "model/queries/RequetesPublicationSurInternet.h"
#include "model/queries/RequetesRessources.h"
#include "model/queries/RequetesSeance.h"
#include "model/queries/RequetesSites.h"
#include "model/queries/RequetesStage.h"
#include "model/queries/RequetesTypologieCours.h"
#include "model/reference/Calendrier.h"
#include "model/reference/ListesPersonnes.h"
#include "model/reference/Personnel.h"
#include "model/reference/Site.h"
#include "model/schema/BaseXiOV.h"
#include "model/schema/SchemaBaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "model/values/SemaineEtPlace.h"

namespace orv {

// Adds one row per query class: the first template argument is the class, the others are the
// tables, parameters and queries it is built on. The constructors of TRequetesSites,
// TRequetesStage, TRequetesSeance and TRequetesTypologieCours take pointers to those types in
// exactly the order of their rows, so a row and its constructor change together. Rows are grouped
// by subject, not by dependency: several name a query whose own row comes further down. What has
// to hold is that the dependencies form no cycle.
void DeclarerSchemaRequetes(TSchemaBaseXiOV& ASchema) {
    // users/: the user copies
    ASchema.Ajouter(
        LigneRequetes<TRequetesAdministreUtilisateur, TXiCopieUtilisateur, TXiCopieGroupeUtilisateur>());

    // usage queries of the people lists
    ASchema.Ajouter(LigneRequetes<TRequetesLieu, TXiRessource, TXiResponsable, TXiEleve>());
    // Takes TXiLieu on top of the three people tables that the two neighbouring rows share.
    ASchema.Ajouter(LigneRequetes<TRequetesPays, TXiRessource, TXiResponsable, TXiEleve, TXiLieu>());
    ASchema.Ajouter(LigneRequetes<TRequetesProvince, TXiRessource, TXiResponsable, TXiEleve>());

    // the course queries
    ASchema.Ajouter(LigneRequetes<TRequetesDisponibilite, TXiDisponibiliteRessource, TParametresTemps>());
    // The four tables after TXiTypologieCours are those TypologieSupprimable searches for a use.
    // If another table comes to name a typology, it has to be added to this row, to the
    // constructor and to that method, or a typology still in use could be reported as deletable.
    ASchema.Ajouter(LigneRequetes<TRequetesTypologieCours, TXiTypologieCours, TXiCours, TXiApportCursus,
                                  TXiModeleCours, TXiDemandeReservationHistoriqueCours>());
    // Names TRequetesRessources, whose row comes later. That query must therefore not depend on
    // TRequetesCours, directly or through another, or neither could be built first.
    ASchema.Ajouter(LigneRequetes<TRequetesCours, TXiCours, TXiRelationParenteCours, TXiRegroupementCours,
                                  TXiRelationCours, TXiRessource, TXiDemandeReservation, TRequetesRessources,
                                  TXiDisponibiliteCours, TParametresTemps>());
    // Built on TRequetesCours, and shares the course, parent-relation and course-availability
    // tables with it.
    ASchema.Ajouter(
        LigneRequetes<TRequetesCoursProtectionDemande, TXiCours, TXiProtectionCours, TXiRelationParenteCours,
                      TParametresTemps, TRequetesCours, TXiDisponibiliteCours>());
    // Brings together the course, student and resource queries. TRequetesSeance takes this query
    // in turn, so it must not come to need the lesson queries.
    ASchema.Ajouter(
        LigneRequetes<TRequetesElevesCours, TXiEleve, TXiRelationRessourceEleve, TXiRelationCours, TXiCours,
                      TRequetesCours, TRequetesEleves, TRequetesRessources, TParametresTemps>());
    // Depends on TRequetesSites, declared among the resource queries below, and through it on
    // TRequetesCours and TRequetesSalles, though the row names neither.
    ASchema.Ajouter(LigneRequetes<TRequetesAnnulationCours, TXiAnnulationCours, TXiPersonnel,
                                  TXiRelationAnnulationCoursRessource, TXiRelationRessourceEleve,
                                  TXiRelationLogisticienSalle, TXiRessource, TXiSite, TRequetesEleves,
                                  TRequetesSites, TParametresTemps>());
    // Takes TRequetesClasses directly although TRequetesRessources is built on it too: a row lists
    // what its own constructor receives, not what its dependencies already hold.
    ASchema.Ajouter(LigneRequetes<TRequetesRessourcesCours, TXiRessource, TXiCours, TXiRelationCours,
                                  TRequetesCours, TRequetesRessources, TRequetesClasses, TParametresTemps>());

    // resource and student queries
    ASchema.Ajouter(LigneRequetes<TRequetesClasses, TXiRessource, TXiRelationRessources, TXiRelationFamille,
                                  TXiRelationRessourcePartition, TXiRelationRessourceEleve>());
    // This row and that of TRequetesClasses name tables only. They are the bottom layer of the
    // resource queries, which lets both TRequetesRessources and TRequetesSites build on this one.
    ASchema.Ajouter(LigneRequetes<TRequetesSalles, TXiRessource, TXiRelationRessources>());
    // Rests on the room and class queries and is itself taken by the course, student, teacher and
    // site queries, among others. Giving it a dependency on one of those would close a cycle.
    ASchema.Ajouter(LigneRequetes<TRequetesRessources, TParametresConfiguration, TXiRessource,
                                  TXiRelationRessources, TXiRelationFamille, TXiRelationRessourcePartition,
                                  TXiLiensPartie, TRequetesSalles, TRequetesClasses>());
    // Takes resources and classes but not courses; the link between students and courses is left
    // to TRequetesElevesCours, which depends on this query.
    ASchema.Ajouter(LigneRequetes<TRequetesEleves, TXiEleve, TXiRessource, TXiRelationRessourceEleve,
                                  TRequetesRessources, TRequetesClasses, TParametresTemps>());
    ASchema.Ajouter(LigneRequetes<TRequetesProfesseurs, TXiRessource, TXiCours, TXiMatiere, TXiRelationCours,
                                  TXiRelationProfesseurDiplome, TXiRelationRessourceMatiere,
                                  TXiRelationCoutProfesseur, TRequetesRessources>());
    // Joins the resource and student queries in a class of its own, since TRequetesEleves already
    // depends on TRequetesRessources and the reverse link would be circular.
    ASchema.Ajouter(
        LigneRequetes<TRequetesRessourcesEleves, TXiRessource, TRequetesRessources, TRequetesEleves>());
    ASchema.Ajouter(LigneRequetes<TRequetesLiensPartie, TXiLiensPartie, TXiRessource,
                                  TParametresConfiguration, TRequetesRessources, TRequetesEleves>());
    ASchema.Ajouter(LigneRequetes<TRequetesPhoto, TXiPhoto, TXiEleve>());
    // Five tables, then three queries, then the time parameters, as in the TRequetesSites
    // constructor. The journey table feeds the conversion into places, and the time parameters
    // give its places per hour.
    ASchema.Ajouter(
        LigneRequetes<TRequetesSites, TXiCours, TXiRelationCours, TXiRessource, TXiSite, TXiTrajetSite,
                      TRequetesCours, TRequetesRessources, TRequetesSalles, TParametresTemps>());

    // administered values, curricula, booking requests, families, course templates, web
    // publication, internships
    ASchema.Ajouter(
        LigneRequetes<TRequetesAdministre, TXiMatiere, TXiRessource, TXiEleve, TXiCours,
                      TXiDemandeReservation, TXiRelationDemandeReservationDestinataire, TXiCopieUtilisateur,
                      TXiCalendrier, TXiCursus, TXiFamille, TXiModeleCours, TXiModule>());
    // Needs curriculum tables only and no other query, so changes to the course or resource
    // queries do not reach it through its row.
    ASchema.Ajouter(LigneRequetes<TRequetesCursus, TXiCursus, TXiModule, TXiRelationCursusModule,
                                  TXiMatiereCursus, TXiApportCursus, TXiPersonnalisationCursus,
                                  TXiRessourceCursus, TXiLibelleMatiereCursus>());
    // Depends on the time parameters alone. Both the booking-request query and the week-and-place
    // factory take it, so it has to stay free of either.
    ASchema.Ajouter(LigneRequetes<TRequetesParametresTemps, TParametresTemps>());
    // The longest list here. TParametresTemps and TRequetesParametresTemps are two separate
    // entries, the parameters themselves and the query over them, and neither replaces the other.
    ASchema.Ajouter(
        LigneRequetes<TRequetesDemandeReservation, TXiRessource, TXiDemandeReservation,
                      TXiRelationDemandeReservationSalleInitiale, TXiRelationDemandeReservationDestinataire,
                      TXiDemandeReservationHistoriqueCours,
                      TXiRelationDemandeReservationHistoriqueCoursRessource,
                      TXiRelationDemandeReservationRelationCours, TXiCopieUtilisateur, TXiCours,
                      TXiRelationCours, TXiRelationDemandeReservationSousFamille, TParametresTemps,
                      TRequetesAdministreUtilisateur, TRequetesParametresTemps, TRequetesCours>());
    ASchema.Ajouter(LigneRequetes<TRequetesFamille, TXiSousFamille, TXiRelationFamille>());
    ASchema.Ajouter(LigneRequetes<TRequetesModelesCours, TXiModeleCours, TXiCopieGroupeUtilisateur,
                                  TXiCopieUtilisateur, TXiProtectionModeleCours>());
    // Built on one table and two parameter objects; the parameter objects are listed in the same
    // way as tables and queries.
    ASchema.Ajouter(LigneRequetes<TRequetesPublicationSurInternet, TXiPublicationSurInternet, TParametresSite,
                                  TParametresConfiguration>());
    ASchema.Ajouter(
        LigneRequetes<TRequetesStage, TXiStage, TXiDatesDeStage, TXiEntreprise, TXiMaitreDeStage>());

    // Made between the time-parameters query and the countries query, kept without a number.
    ASchema.Ajouter(LigneAnnexe<TFactoryTypeSemaineEtPlace, TParametresTemps, TParametresLibelleHeure,
                                TRequetesParametresTemps>());
    // The only query row that names TFactoryTypeSemaineEtPlace, which is why the factory needs a
    // row in this schema although it is not a query.
    ASchema.Ajouter(LigneRequetes<TRequetesSeance, TXiCours, TXiRelationCours, TXiRelationRessourceEleve,
                                  TXiAbsenceEleve, TXiRessource, TRequetesEleves, TRequetesElevesCours,
                                  TFactoryTypeSemaineEtPlace, TParametresTemps>());
    // Top of the longest chain: this query needs TRequetesSeance, which needs
    // TRequetesElevesCours, then TRequetesCours, TRequetesRessources and finally TRequetesSalles.
    ASchema.Ajouter(
        LigneRequetes<TRequetesAbsenceEleve, TXiAbsenceEleve, TRequetesSeance, TParametresTemps>());

    // messages
    ASchema.Ajouter(
        LigneRequetes<TRequetesMessage, TXiFichierExterne, TXiLettreType, TXiLettreEnvoyee, TXiSMSType>());
}

}  // namespace orv
