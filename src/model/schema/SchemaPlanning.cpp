#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresIndispoParDefaut.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresModificationTraduction.h"
#include "model/parameters/ParametresProprietes.h"
#include "model/parameters/ParametresSite.h"
#include "model/parameters/ParametresStatutProfesseur.h"
#include "model/parameters/ParametresTaches.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Absences.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/Cours.h"
#include "model/planning/Cursus.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/DocumentsJoints.h"
#include "model/planning/Eleve.h"
#include "model/planning/Etablissement.h"
#include "model/planning/Famille.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Matiere.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/MemoCours.h"
#include "model/planning/Messages.h"
#include "model/planning/MessagesEnvoyes.h"
#include "model/planning/ModeleCours.h"
#include "model/planning/Partition.h"
#include "model/planning/Photo.h"
#include "model/planning/Programmes.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/QuotitesProfesseur.h"
#include "model/planning/RapportsImport.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationCoursCursus.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/planning/RessourceCursus.h"
#include "model/planning/SatellitesCours.h"
#include "model/planning/Stage.h"
#include "model/planning/StatutProfesseur.h"
#include "model/reference/Calendrier.h"
#include "model/reference/ListesPersonnes.h"
#include "model/reference/Personnel.h"
#include "model/reference/Site.h"
#include "model/schema/BaseXiOV.h"
#include "model/schema/SchemaBaseXiOV.h"
#include "model/users/Administre.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/TablesUtilisateurs.h"

namespace orv {

// One row per block and table of the planning base, and one per genre entry, each added
// here once its class exists (the queries' rows are beside the queries); until then a
// planning base holds only what has a row. The base makes them in its fixed order,
// whatever the order of the rows here or of the files that add them.
// A table's row names only what it is made with besides the tables its record refers to
// (ORV_REFERENCES beside the record), with the reason at the row.
void DeclarerSchemaPlanning(TSchemaBaseXiOV& ASchema) {
    // The parameter blocks the tables take.
    ASchema.Ajouter(LigneParametres<TParametresConfiguration>());
    ASchema.Ajouter(LigneParametres<TParametresStatutProfesseur>());
    ASchema.Ajouter(LigneParametres<TParametresTemps>());
    // The hour labels and the lunch period, which cut the day for the placement engine
    ASchema.Ajouter(LigneParametres<TParametresLibelleHeure, TParametresTemps>());
    ASchema.Ajouter(LigneParametres<TParametresDemiPension, TParametresLibelleHeure, TParametresTemps>());

    // users/
    ASchema.Ajouter(LigneTable<TXiVilmoth>());
    // The copies of users and groups, and what refers to people and sites.
    ASchema.Ajouter(LigneTable<TXiCivilite>());
    ASchema.Ajouter(LigneTable<TXiCopieGroupeUtilisateur>());
    // A new copy is made for the connected user.
    ASchema.Ajouter(LigneTable<TXiCopieUtilisateur, IGestionUtilisateurConnecte>());
    ASchema.Ajouter(LigneTable<TXiCalendrier>());
    ASchema.Ajouter(LigneTable<TXiJourFerie>());
    ASchema.Ajouter(LigneTable<TXiModaliteAdmission>());
    ASchema.Ajouter(LigneTable<TXiPays>());
    ASchema.Ajouter(LigneTable<TXiLieu>());
    ASchema.Ajouter(LigneTable<TXiPersonnel>());
    ASchema.Ajouter(LigneTable<TXiProfession>());
    ASchema.Ajouter(LigneTable<TXiProvince>());
    ASchema.Ajouter(LigneTable<TXiSite>());
    ASchema.Ajouter(LigneTable<TXiSituation>());
    ASchema.Ajouter(LigneTable<TXiTrajetSite>());
    ASchema.AjouterGenre(LigneGenre<TXiCopieGroupeUtilisateur>(TypeGenreAdministre::Grp));
    ASchema.AjouterGenre(LigneGenre<TXiCopieUtilisateur>(TypeGenreAdministre::User));

    // planning/: teacher statuses, resources, their protections and availabilities
    ASchema.Ajouter(LigneTable<TXiCoutHoraire>());
    ASchema.Ajouter(LigneTable<TXiStatutProfesseur>());
    // A new resource takes its defaults from the configuration and the statuses' settings.
    ASchema.Ajouter(LigneTable<TXiRessource, TParametresConfiguration, TParametresStatutProfesseur>());
    ASchema.Ajouter(LigneTable<TXiDisponibiliteRessource>());
    ASchema.Ajouter(LigneTable<TXiProtectionRessource>());
    // The loads compute from the statuses (their settings, their table), which no load names.
    ASchema.Ajouter(LigneTable<TXiQuotitesProfesseur, TParametresConfiguration, TParametresStatutProfesseur,
                               TXiStatutProfesseur>());
    for (auto genre : {TypeGenreRessource::Professeur, TypeGenreRessource::Groupe, TypeGenreRessource::Classe,
                       TypeGenreRessource::TD, TypeGenreRessource::Option, TypeGenreRessource::Salle})
        ASchema.AjouterGenre(LigneGenre<TXiRessource>(genre));

    // planning/: course reference lists, web publication settings
    ASchema.Ajouter(LigneTable<TXiMotifAnnulation>());
    ASchema.Ajouter(LigneTable<TXiPonderation>());
    ASchema.Ajouter(LigneTable<TXiPublicationSurInternet>());
    ASchema.Ajouter(LigneTable<TXiRegroupementCours>());
    // A new type's length is an hour of the time grid.
    ASchema.Ajouter(LigneTable<TXiTypologieCours, TParametresTemps>());

    // planning/: subjects, families and classifications
    ASchema.Ajouter(LigneTable<TXiMatiere>());
    ASchema.Ajouter(LigneTable<TXiRelationMatieres>());
    // The apprenticeship family counts only where the configuration turns it on.
    ASchema.Ajouter(LigneTable<TXiFamille, TParametresConfiguration>());
    // The same for its sub-families.
    ASchema.Ajouter(LigneTable<TXiSousFamille, TParametresConfiguration>());
    ASchema.Ajouter(LigneTable<TXiRelationFamille>());
    ASchema.AjouterGenre(LigneGenre<TXiMatiere>(TypeGenreFamilles::GF_Matieres));
    ASchema.AjouterGenre(LigneGenre<TXiRessource>(TypeGenreFamilles::GF_Professeurs));
    ASchema.AjouterGenre(LigneGenre<TXiRessource>(TypeGenreFamilles::GF_Classes));
    ASchema.AjouterGenre(LigneGenre<TXiEleve>(TypeGenreFamilles::GF_Eleves));
    ASchema.AjouterGenre(LigneGenre<TXiRessource>(TypeGenreFamilles::GF_Salles));
    ASchema.AjouterGenre(LigneGenre<TXiCursus>(TypeGenreFamilles::GF_Cursus));
    ASchema.AjouterGenre(LigneGenre<TXiModule>(TypeGenreFamilles::GF_Modules));
    ASchema.AjouterGenre(LigneGenre<TXiCours>(TypeGenreFamilles::GF_Cours));

    // planning/: courses, their relations, satellites and cancellations
    ASchema.Ajouter(LigneTable<TXiMemoCours>());
    ASchema.Ajouter(
        // A new course has no place in the time grid yet.
        LigneTable<TXiCours, TParametresTemps>());
    ASchema.Ajouter(LigneTable<TXiRelationParenteCours>());
    ASchema.Ajouter(LigneTable<TXiDisponibiliteCours>());
    ASchema.Ajouter(LigneTable<TXiProtectionCours>());
    ASchema.Ajouter(LigneTable<TXiRelationCours>());
    ASchema.AjouterGenre(LigneGenre<TXiCopieUtilisateur>(TypeGenreModifiant::dmUtilisateur));
    ASchema.AjouterGenre(LigneGenre<TXiRessource>(TypeGenreModifiant::dmRessource));
    ASchema.Ajouter(LigneTable<TXiAnnulationCours>());
    ASchema.Ajouter(LigneTable<TXiRelationAnnulationCoursRessource>());

    // planning/: students, curricula and modules
    ASchema.Ajouter(LigneTable<TXiCursus>());
    ASchema.Ajouter(LigneTable<TXiModule>());
    // A new student takes the configured SMS prefix.
    ASchema.Ajouter(LigneTable<TXiEleve, TParametresConfiguration>());
    ASchema.Ajouter(LigneTable<TXiRelationCursusModule>());
    ASchema.Ajouter(LigneTable<TXiRelationRessourceEleve>());
    ASchema.Ajouter(LigneTable<TXiRessourceCursus>());
    ASchema.Ajouter(LigneTable<TXiRelationCoursCursus>());

    // Course templates, curriculum subjects, room-booking requests
    ASchema.Ajouter(LigneTable<TXiModeleCours>());
    ASchema.Ajouter(LigneTable<TXiRelationModeleCoursFamille>());
    ASchema.Ajouter(LigneTable<TXiProtectionModeleCours>());
    ASchema.Ajouter(LigneTable<TXiLibelleMatiereCursus>());
    ASchema.Ajouter(LigneTable<TXiMatiereCursus>());
    ASchema.Ajouter(LigneTable<TXiApportCursus>());
    ASchema.Ajouter(LigneTable<TXiPersonnalisationCursus>());
    ASchema.AjouterGenre(LigneGenre<TXiCursus>(TypeGenreApport::ApportCursus));
    ASchema.AjouterGenre(LigneGenre<TXiModule>(TypeGenreApport::ApportModule));
    ASchema.Ajouter(LigneTable<TXiDemandeReservationHistoriqueCours>());
    ASchema.Ajouter(LigneTable<TXiDemandeReservation>());
    ASchema.Ajouter(LigneTable<TXiRelationDemandeReservationHistoriqueCoursRessource>());
    ASchema.Ajouter(LigneTable<TXiRelationDemandeReservationSalleInitiale>());
    ASchema.Ajouter(LigneTable<TXiRelationDemandeReservationSousFamille>());
    ASchema.Ajouter(LigneTable<TXiRelationDemandeReservationDestinataire>());
    ASchema.Ajouter(LigneTable<TXiRelationDemandeReservationRelationCours>());
    ASchema.AjouterGenre(LigneGenre<TXiRessource>(TypeDemandeurDemandeReservation::ddrProfesseur));
    ASchema.AjouterGenre(LigneGenre<TXiCopieUtilisateur>(TypeDemandeurDemandeReservation::ddrUtilisateur));
    // Guardians and photos, resource relations, partitions
    ASchema.Ajouter(LigneTable<TXiResponsable>());
    ASchema.Ajouter(LigneTable<TXiLienParente>());
    ASchema.Ajouter(LigneTable<TXiRelationEleveResponsable>());
    ASchema.Ajouter(LigneTable<TXiPhoto>());
    ASchema.Ajouter(LigneTable<TXiRelationRessources>());
    ASchema.Ajouter(LigneTable<TXiRelationRessourceMatiere>());
    ASchema.Ajouter(LigneTable<TXiRelationProfesseurDiplome>());
    ASchema.Ajouter(LigneTable<TXiRelationCoutProfesseur>());
    ASchema.Ajouter(LigneTable<TXiRelationLogisticienSalle>());
    ASchema.Ajouter(LigneTable<TXiPartition>());
    ASchema.Ajouter(LigneTable<TXiRelationRessourcePartition>());
    ASchema.Ajouter(LigneTable<TXiLiensPartie>());
    ASchema.Ajouter(LigneTable<TXiLibelleClasse>());
    ASchema.Ajouter(LigneTable<TXiLibelleSalle>());
    // External files
    ASchema.Ajouter(LigneTable<TXiFichierExterne>());

    // internships
    ASchema.Ajouter(LigneParametres<TParametresSite, TParametresTemps>());
    ASchema.Ajouter(LigneTable<TXiActiviteEntreprise>());
    ASchema.Ajouter(LigneTable<TXiFonctionDansEntreprise>());
    ASchema.Ajouter(LigneTable<TXiEntreprise>());
    ASchema.Ajouter(LigneTable<TXiMaitreDeStage>());
    ASchema.Ajouter(LigneTable<TXiStage>());
    ASchema.Ajouter(LigneTable<TXiDatesDeStage>());
    ASchema.Ajouter(LigneTable<TXiDocumentDeStage>());

    // the blocks no table takes, so that the base holds all eleven
    ASchema.Ajouter(LigneParametres<TParametresEtablissementEntete>());
    ASchema.Ajouter(LigneParametres<TParametresIndispoParDefaut>());
    ASchema.Ajouter(LigneParametres<TParametresModificationTraduction>());
    ASchema.Ajouter(LigneParametres<TParametresProprietes>());
    ASchema.Ajouter(LigneParametres<TParametresTaches>());
    // motives, absences and roll calls, programmes, attached documents, import records
    ASchema.Ajouter(LigneTable<TXiMotifAbsence>());
    ASchema.Ajouter(LigneTable<TXiAbsenceEleve>());
    ASchema.Ajouter(LigneTable<TXiAppel>());
    ASchema.Ajouter(LigneTable<TXiRapportDImport>());
    ASchema.Ajouter(LigneTable<TXiSourceImportAuto>());
    ASchema.Ajouter(LigneTable<TXiProgramme>());
    ASchema.Ajouter(LigneTable<TXiProgrammeContenu>());
    ASchema.Ajouter(LigneTable<TXiRelationProgrammeRessource>());
    ASchema.Ajouter(LigneTable<TXiDocumentJoint>());
    ASchema.Ajouter(LigneTable<TXiRelationDocumentJoint>());
    // establishments, letterheads, print formats, message models, sent letters and SMS
    ASchema.Ajouter(LigneTable<TXiEntete>());
    ASchema.Ajouter(LigneTable<TXiFormatImpression>());
    ASchema.Ajouter(LigneTable<TXiGenreEtablissement>());
    ASchema.Ajouter(LigneTable<TXiEtablissement>());
    ASchema.Ajouter(LigneTable<TXiMailType>());
    ASchema.Ajouter(LigneTable<TXiLettreType>());
    ASchema.Ajouter(LigneTable<TXiLettreEnvoyee>());
    ASchema.Ajouter(LigneTable<TXiSMSType>());
    ASchema.Ajouter(LigneTable<TXiSMSEnvoye>());
    ASchema.AjouterGenre(LigneGenre<TXiRessource>(TypeGenreIndividuMessage::GIM_Enseignant));
    ASchema.AjouterGenre(LigneGenre<TXiEleve>(TypeGenreIndividuMessage::GIM_Etudiant));
    ASchema.AjouterGenre(LigneGenre<TXiResponsable>(TypeGenreIndividuMessage::GIM_Parent));
    ASchema.AjouterGenre(LigneGenre<TXiPersonnel>(TypeGenreIndividuMessage::GIM_Personnel));
    ASchema.AjouterGenre(LigneGenre<TXiEntreprise>(TypeGenreIndividuMessage::GIM_ResponsableEntreprise));
    ASchema.AjouterGenre(LigneGenre<TXiMaitreDeStage>(TypeGenreIndividuMessage::GIM_MaitreDeStage));

    DeclarerSchemaRequetes(ASchema);
    DeclarerSchemaRequetesVisu(ASchema);
}

}  // namespace orv
