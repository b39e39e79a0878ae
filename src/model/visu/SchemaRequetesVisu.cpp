// The planning schema's rows of the display-text queries.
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
#include "model/planning/Matiere.h"
#include "model/planning/Messages.h"
#include "model/planning/MessagesEnvoyes.h"
#include "model/planning/Partition.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/planning/Stage.h"
#include "model/planning/StatutProfesseur.h"
#include "model/queries/RequetesAdministreUtilisateur.h"
#include "model/queries/RequetesAnnulationCours.h"
#include "model/queries/RequetesCours.h"
#include "model/queries/RequetesDemandeReservation.h"
#include "model/queries/RequetesEleves.h"
#include "model/queries/RequetesElevesCours.h"
#include "model/queries/RequetesFamille.h"
#include "model/queries/RequetesRessources.h"
#include "model/queries/RequetesSeance.h"
#include "model/queries/RequetesSites.h"
#include "model/reference/Calendrier.h"
#include "model/reference/ListesPersonnes.h"
#include "model/reference/Personnel.h"
#include "model/reference/Site.h"
#include "model/schema/BaseXiOV.h"
#include "model/schema/SchemaBaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "model/visu/RequetesVisu.h"
#include "model/visu/RequetesVisuPersonnes.h"

namespace orv {

// Adds to the schema it is given one row per display-text query class listed here. The first
// template argument of LigneRequetes is the class the row is for; those after it are the tables,
// parameter objects and other query classes declared along with it. The function reads nothing and
// keeps no state: its whole effect is the run of Ajouter calls on ASchema. Rows that name other
// display queries mostly come after the rows of those queries, so classes and groups stand before
// resources, students, rooms and reservation requests.
void DeclarerSchemaRequetesVisu(TSchemaBaseXiOV& ASchema) {
    // TRequetesVisuMatiere is named here although its own row is added further down, the one
    // forward reference to a display query in this list. The order of the rows therefore cannot be
    // read as a complete dependency order when a row is moved or inserted.
    ASchema.Ajouter(LigneRequetes<TRequetesVisuAbsenceEleve, TXiAbsenceEleve, TXiCours, TRequetesElevesCours,
                                  TRequetesSeance, TRequetesVisuMatiere, TParametresTemps>());
    // The class display names tables and two plain query classes but no other display query. The
    // resource, student, teacher and reservation rows below can thus name it without closing a
    // loop.
    ASchema.Ajouter(LigneRequetes<TRequetesVisuClasse, TXiRessource, TXiPartition, TXiRelationRessources,
                                  TXiRelationRessourcePartition, TXiLibelleClasse, TRequetesRessources,
                                  TRequetesClasses>());
    ASchema.Ajouter(LigneRequetes<TRequetesVisuCursus, TXiCursus, TXiModule>());
    ASchema.Ajouter(LigneRequetes<TRequetesVisuEntreprise, TXiEntreprise, TXiCivilite, TXiLieu, TXiPays,
                                  TXiFonctionDansEntreprise, TXiActiviteEntreprise>());
    ASchema.Ajouter(LigneRequetes<TRequetesVisuFamille, TXiFamille, TXiSousFamille>());
    ASchema.Ajouter(LigneRequetes<TRequetesVisuGroupe, TXiRessource>());
    // The two parameter objects and TRequetesParametresTemps come back together in the
    // reservation, cancellation and course rows, which name them directly and not through
    // TRequetesVisuLibelleHeure.
    ASchema.Ajouter(LigneRequetes<TRequetesVisuLibelleHeure, TParametresTemps, TParametresLibelleHeure,
                                  TRequetesParametresTemps>());
    ASchema.Ajouter(LigneRequetes<TRequetesVisuLogisticiens, TXiPersonnel, TXiRelationLogisticienSalle,
                                  TXiCopieUtilisateur, TXiCivilite>());
    ASchema.Ajouter(LigneRequetes<TRequetesVisuMaitreDeStage, TXiMaitreDeStage, TXiCivilite, TXiLieu, TXiPays,
                                  TXiEntreprise, TXiFonctionDansEntreprise>());
    ASchema.Ajouter(LigneRequetes<TRequetesVisuMatiere, TXiMatiere>());
    ASchema.Ajouter(LigneRequetes<TRequetesVisuParametresTemps, TParametresTemps>());
    ASchema.Ajouter(
        LigneRequetes<TRequetesVisuResponsable, TXiResponsable, TXiCivilite, TXiLieu, TXiPays, TXiRessource,
                      TXiEleve, TXiRelationEleveResponsable, TXiRelationRessourceEleve>());
    // Sits in the middle of the chain: it names the class and group displays added above, and the
    // student, teacher and room rows below name it. Naming one of those three here would make the
    // rows circular.
    ASchema.Ajouter(
        LigneRequetes<TRequetesVisuRessources, TXiPartition, TXiRelationRessources, TXiRessource,
                      TXiLibelleSalle, TXiLibelleClasse, TXiSite, TXiRelationRessourcePartition,
                      TRequetesRessources, TRequetesClasses, TRequetesVisuClasse, TRequetesVisuGroupe>());
    // The class and group displays are listed again although the resource row already names them.
    ASchema.Ajouter(LigneRequetes<TRequetesVisuEleve, TXiEleve, TXiRelationRessourceEleve, TXiCivilite,
                                  TXiLieu, TXiPays, TXiCopieUtilisateur, TXiCopieGroupeUtilisateur,
                                  TRequetesVisuRessources, TRequetesVisuClasse, TRequetesVisuGroupe,
                                  TRequetesEleves, TRequetesElevesCours, TParametresTemps>());
    ASchema.Ajouter(
        LigneRequetes<TRequetesVisuProfesseur, TXiRessource, TXiCivilite, TXiLieu, TXiPays,
                      TXiStatutProfesseur, TXiCoutHoraire, TXiRelationCoutProfesseur, TRequetesProfesseurs,
                      TParametresConfiguration, TRequetesVisuRessources, TRequetesVisuClasse>());
    // Here the resource display stands alone, without the class and group displays it names in
    // turn. A row is thus not the full closure of what lies behind it; follow the rows it names to
    // get that.
    ASchema.Ajouter(LigneRequetes<TRequetesVisuSalle, TXiRessource, TXiLibelleSalle, TXiSite, TParametresSite,
                                  TRequetesSalles, TRequetesVisuRessources>());
    // Names five display queries, for groups, classes, rooms, teachers and families, whose rows
    // are all added above. Moving this row ahead of one of them would turn a backward reference
    // into a forward one.
    ASchema.Ajouter(LigneRequetes<TRequetesVisuDemandeReservation, TXiDemandeReservation,
                                  TXiRelationDemandeReservationDestinataire, TXiCopieGroupeUtilisateur,
                                  TXiCopieUtilisateur, TXiRelationCours, TXiDemandeReservationHistoriqueCours,
                                  TXiRelationDemandeReservationHistoriqueCoursRessource, TXiCalendrier,
                                  TParametresTemps, TParametresLibelleHeure, TRequetesParametresTemps,
                                  TRequetesAdministreUtilisateur, TRequetesCours, TRequetesDemandeReservation,
                                  TRequetesFamille, TRequetesVisuGroupe, TRequetesVisuClasse,
                                  TRequetesVisuSalle, TRequetesVisuProfesseur, TRequetesVisuFamille>());
    ASchema.Ajouter(LigneRequetes<TRequetesVisuSites, TXiSite, TXiTrajetSite, TXiRessource, TRequetesSites,
                                  TRequetesCours, TRequetesVisuParametresTemps, TParametresTemps>());
    ASchema.Ajouter(LigneRequetes<TRequetesVisuTypologieCours, TXiTypologieCours>());
    // Relies on the time-parameter and course-type displays, both already added, the second by the
    // row just before.
    ASchema.Ajouter(LigneRequetes<TRequetesVisuAnnulationCours, TXiAnnulationCours, TXiMotifAnnulation,
                                  TXiRelationAnnulationCoursRessource, TParametresTemps,
                                  TParametresLibelleHeure, TRequetesAnnulationCours, TRequetesParametresTemps,
                                  TRequetesVisuParametresTemps, TRequetesVisuTypologieCours>());
    ASchema.Ajouter(
        LigneRequetes<TRequetesVisuCours, TXiCours, TXiCopieUtilisateur, TParametresTemps,
                      TParametresLibelleHeure, TRequetesParametresTemps, TRequetesVisuParametresTemps,
                      TRequetesVisuProfesseur, TRequetesVisuTypologieCours>());
    // Names tables alone, with no query class or parameter object, so its place in the list does
    // not depend on the other rows.
    ASchema.Ajouter(LigneRequetes<TRequetesVisuMessage, TXiLettreType, TXiLettreEnvoyee, TXiSMSType,
                                  TXiRessource, TXiEleve, TXiResponsable, TXiCivilite, TXiPersonnel,
                                  TXiEntreprise, TXiMaitreDeStage>());
}

}  // namespace orv
