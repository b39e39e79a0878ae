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
    ASchema.Ajouter(LigneTable<TXiCopieUtilisateur, IGestionUtilisateurConnecte>());
    ASchema.Ajouter(LigneTable<TXiCalendrier, TXiCopieUtilisateur>());
    ASchema.Ajouter(LigneTable<TXiJourFerie>());
    ASchema.Ajouter(LigneTable<TXiModaliteAdmission>());
    ASchema.Ajouter(LigneTable<TXiPays>());
    ASchema.Ajouter(LigneTable<TXiLieu, TXiPays>());
    ASchema.Ajouter(LigneTable<TXiPersonnel, TXiCivilite, TXiCopieUtilisateur>());
    ASchema.Ajouter(LigneTable<TXiProfession>());
    ASchema.Ajouter(LigneTable<TXiProvince>());
    ASchema.Ajouter(LigneTable<TXiSite>());
    ASchema.Ajouter(LigneTable<TXiSituation>());
    ASchema.Ajouter(LigneTable<TXiTrajetSite, TXiSite>());
    ASchema.AjouterGenre(LigneGenre<TXiCopieGroupeUtilisateur>(TypeGenreAdministre::Grp));
    ASchema.AjouterGenre(LigneGenre<TXiCopieUtilisateur>(TypeGenreAdministre::User));

    // planning/: teacher statuses, resources, their protections and availabilities
    ASchema.Ajouter(LigneTable<TXiCoutHoraire>());
    ASchema.Ajouter(LigneTable<TXiStatutProfesseur>());
    ASchema.Ajouter(LigneTable<TXiRessource, TParametresConfiguration, TParametresStatutProfesseur,
                               TXiCalendrier, TXiCivilite, TXiCopieUtilisateur, TXiCoutHoraire, TXiLieu,
                               TXiPays, TXiProvince, TXiSite, TXiStatutProfesseur>());
    ASchema.Ajouter(LigneTable<TXiDisponibiliteRessource, TXiRessource>());
    ASchema.Ajouter(
        LigneTable<TXiProtectionRessource, TXiCopieGroupeUtilisateur, TXiCopieUtilisateur, TXiRessource>());
    ASchema.Ajouter(LigneTable<TXiQuotitesProfesseur, TParametresConfiguration, TParametresStatutProfesseur,
                               TXiRessource, TXiStatutProfesseur>());
    for (auto genre : {TypeGenreRessource::Professeur, TypeGenreRessource::Groupe, TypeGenreRessource::Classe,
                       TypeGenreRessource::TD, TypeGenreRessource::Option, TypeGenreRessource::Salle})
        ASchema.AjouterGenre(LigneGenre<TXiRessource>(genre));

    // planning/: course reference lists, web publication settings
    ASchema.Ajouter(LigneTable<TXiMotifAnnulation>());
    ASchema.Ajouter(LigneTable<TXiPonderation>());
    ASchema.Ajouter(LigneTable<TXiPublicationSurInternet>());
    ASchema.Ajouter(LigneTable<TXiRegroupementCours>());
    ASchema.Ajouter(LigneTable<TXiTypologieCours, TParametresTemps>());

    // planning/: subjects, families and classifications
    ASchema.Ajouter(LigneTable<TXiMatiere, TXiCopieUtilisateur>());
    ASchema.Ajouter(LigneTable<TXiRelationMatieres, TXiMatiere>());
    ASchema.Ajouter(LigneTable<TXiFamille, TParametresConfiguration, TXiCopieUtilisateur>());
    ASchema.Ajouter(LigneTable<TXiSousFamille, TParametresConfiguration, TXiFamille>());
    ASchema.Ajouter(LigneTable<TXiRelationFamille, TXiCours, TXiCursus, TXiEleve, TXiFamille, TXiMatiere,
                               TXiModule, TXiRessource, TXiSousFamille>());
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
        LigneTable<TXiCours, TParametresTemps, TXiCopieUtilisateur, TXiMatiere, TXiMemoCours, TXiPonderation,
                   TXiRegroupementCours, TXiRessource, TXiSite, TXiTypologieCours>());
    ASchema.Ajouter(LigneTable<TXiRelationParenteCours, TXiCours>());
    ASchema.Ajouter(LigneTable<TXiDisponibiliteCours, TXiCours>());
    ASchema.Ajouter(
        LigneTable<TXiProtectionCours, TXiCopieGroupeUtilisateur, TXiCopieUtilisateur, TXiCours>());
    ASchema.Ajouter(LigneTable<TXiRelationCours, TXiCours, TXiRessource>());
    ASchema.AjouterGenre(LigneGenre<TXiCopieUtilisateur>(TypeGenreModifiant::dmUtilisateur));
    ASchema.AjouterGenre(LigneGenre<TXiRessource>(TypeGenreModifiant::dmRessource));
    ASchema.Ajouter(
        LigneTable<TXiAnnulationCours, TXiCopieUtilisateur, TXiCours, TXiMatiere, TXiMotifAnnulation,
                   TXiPonderation, TXiRessource, TXiSite, TXiTypologieCours>());
    ASchema.Ajouter(LigneTable<TXiRelationAnnulationCoursRessource, TXiAnnulationCours, TXiRessource>());

    // planning/: students, curricula and modules
    ASchema.Ajouter(LigneTable<TXiCursus, TXiCopieUtilisateur>());
    ASchema.Ajouter(LigneTable<TXiModule, TXiCopieUtilisateur>());
    ASchema.Ajouter(LigneTable<TXiEleve, TParametresConfiguration, TXiCivilite, TXiCopieUtilisateur, TXiLieu,
                               TXiModaliteAdmission, TXiPays, TXiProvince>());
    ASchema.Ajouter(LigneTable<TXiRelationCursusModule, TXiCursus, TXiModule>());
    ASchema.Ajouter(LigneTable<TXiRelationRessourceEleve, TXiEleve, TXiRessource>());
    ASchema.Ajouter(LigneTable<TXiRessourceCursus, TXiCalendrier, TXiCursus, TXiRessource>());
    ASchema.Ajouter(LigneTable<TXiRelationCoursCursus, TXiCours, TXiCursus>());

    // Course templates, curriculum subjects, room-booking requests
    ASchema.Ajouter(
        LigneTable<TXiModeleCours, TXiCopieUtilisateur, TXiPonderation, TXiSite, TXiTypologieCours>());
    ASchema.Ajouter(LigneTable<TXiRelationModeleCoursFamille, TXiModeleCours, TXiSousFamille>());
    ASchema.Ajouter(LigneTable<TXiProtectionModeleCours, TXiCopieGroupeUtilisateur, TXiCopieUtilisateur,
                               TXiModeleCours>());
    ASchema.Ajouter(LigneTable<TXiLibelleMatiereCursus>());
    ASchema.Ajouter(
        LigneTable<TXiMatiereCursus, TXiCursus, TXiLibelleMatiereCursus, TXiMatiere, TXiModule>());
    ASchema.Ajouter(LigneTable<TXiApportCursus, TXiMatiereCursus, TXiTypologieCours>());
    ASchema.Ajouter(LigneTable<TXiPersonnalisationCursus, TXiApportCursus, TXiRessourceCursus>());
    ASchema.AjouterGenre(LigneGenre<TXiCursus>(TypeGenreApport::ApportCursus));
    ASchema.AjouterGenre(LigneGenre<TXiModule>(TypeGenreApport::ApportModule));
    ASchema.Ajouter(LigneTable<TXiDemandeReservationHistoriqueCours, TXiMatiere, TXiTypologieCours>());
    ASchema.Ajouter(LigneTable<TXiDemandeReservation, TXiCalendrier, TXiCopieUtilisateur, TXiCours,
                               TXiDemandeReservationHistoriqueCours, TXiRessource, TXiSite>());
    ASchema.Ajouter(LigneTable<TXiRelationDemandeReservationHistoriqueCoursRessource,
                               TXiDemandeReservationHistoriqueCours, TXiRessource>());
    ASchema.Ajouter(
        LigneTable<TXiRelationDemandeReservationSalleInitiale, TXiDemandeReservation, TXiRessource>());
    ASchema.Ajouter(
        LigneTable<TXiRelationDemandeReservationSousFamille, TXiDemandeReservation, TXiSousFamille>());
    ASchema.Ajouter(LigneTable<TXiRelationDemandeReservationDestinataire, TXiCopieGroupeUtilisateur,
                               TXiCopieUtilisateur, TXiDemandeReservation>());
    ASchema.Ajouter(
        LigneTable<TXiRelationDemandeReservationRelationCours, TXiDemandeReservation, TXiRelationCours>());
    ASchema.AjouterGenre(LigneGenre<TXiRessource>(TypeDemandeurDemandeReservation::ddrProfesseur));
    ASchema.AjouterGenre(LigneGenre<TXiCopieUtilisateur>(TypeDemandeurDemandeReservation::ddrUtilisateur));
    // Guardians and photos, resource relations, partitions
    ASchema.Ajouter(LigneTable<TXiResponsable, TXiCivilite, TXiLieu, TXiPays, TXiProfession, TXiProvince,
                               TXiSituation>());
    ASchema.Ajouter(LigneTable<TXiLienParente>());
    ASchema.Ajouter(LigneTable<TXiRelationEleveResponsable, TXiEleve, TXiLienParente, TXiResponsable>());
    ASchema.Ajouter(LigneTable<TXiPhoto, TXiEleve, TXiFichierExterne>());
    ASchema.Ajouter(LigneTable<TXiRelationRessources, TXiRessource>());
    ASchema.Ajouter(LigneTable<TXiRelationRessourceMatiere, TXiMatiere, TXiRessource>());
    ASchema.Ajouter(LigneTable<TXiRelationProfesseurDiplome, TXiRessource>());
    ASchema.Ajouter(LigneTable<TXiRelationCoutProfesseur, TXiCoutHoraire, TXiRessource>());
    ASchema.Ajouter(LigneTable<TXiRelationLogisticienSalle, TXiPersonnel, TXiRessource>());
    ASchema.Ajouter(LigneTable<TXiPartition, TXiRessource>());
    ASchema.Ajouter(LigneTable<TXiRelationRessourcePartition, TXiPartition, TXiRessource>());
    ASchema.Ajouter(LigneTable<TXiLiensPartie, TXiRessource>());
    ASchema.Ajouter(LigneTable<TXiLibelleClasse, TXiRessource>());
    ASchema.Ajouter(LigneTable<TXiLibelleSalle, TXiRessource>());
    // External files
    ASchema.Ajouter(LigneTable<TXiFichierExterne>());

    // internships
    ASchema.Ajouter(LigneParametres<TParametresSite, TParametresTemps>());
    ASchema.Ajouter(LigneTable<TXiActiviteEntreprise>());
    ASchema.Ajouter(LigneTable<TXiFonctionDansEntreprise>());
    ASchema.Ajouter(LigneTable<TXiEntreprise, TXiActiviteEntreprise, TXiCivilite, TXiFonctionDansEntreprise,
                               TXiLieu, TXiPays, TXiProvince>());
    ASchema.Ajouter(LigneTable<TXiMaitreDeStage, TXiCivilite, TXiEntreprise, TXiFonctionDansEntreprise>());
    ASchema.Ajouter(LigneTable<TXiStage, TXiEleve, TXiEntreprise, TXiMaitreDeStage>());
    ASchema.Ajouter(LigneTable<TXiDatesDeStage, TXiStage>());
    ASchema.Ajouter(LigneTable<TXiDocumentDeStage, TXiFichierExterne, TXiStage>());

    // the blocks no table takes, so that the base holds all eleven
    ASchema.Ajouter(LigneParametres<TParametresEtablissementEntete>());
    ASchema.Ajouter(LigneParametres<TParametresIndispoParDefaut>());
    ASchema.Ajouter(LigneParametres<TParametresModificationTraduction>());
    ASchema.Ajouter(LigneParametres<TParametresProprietes>());
    ASchema.Ajouter(LigneParametres<TParametresTaches>());
    // motives, absences and roll calls, programmes, attached documents, import records
    ASchema.Ajouter(LigneTable<TXiMotifAbsence, TXiLettreType, TXiSMSType>());
    ASchema.Ajouter(LigneTable<TXiAbsenceEleve, TXiEleve, TXiLettreType, TXiMotifAbsence, TXiSMSType>());
    ASchema.Ajouter(LigneTable<TXiAppel, TXiCours>());
    ASchema.Ajouter(LigneTable<TXiRapportDImport, TXiFichierExterne>());
    ASchema.Ajouter(LigneTable<TXiSourceImportAuto>());
    ASchema.Ajouter(LigneTable<TXiProgramme, TXiRessource>());
    ASchema.Ajouter(LigneTable<TXiProgrammeContenu, TXiProgramme>());
    ASchema.Ajouter(LigneTable<TXiRelationProgrammeRessource, TXiMatiere, TXiProgramme, TXiRessource>());
    ASchema.Ajouter(LigneTable<TXiDocumentJoint, TXiFichierExterne, TXiRessource>());
    ASchema.Ajouter(LigneTable<TXiRelationDocumentJoint, TXiDocumentJoint, TXiProgrammeContenu>());
    // establishments, letterheads, print formats, message models, sent letters and SMS
    ASchema.Ajouter(LigneTable<TXiEntete>());
    ASchema.Ajouter(LigneTable<TXiFormatImpression, TXiFichierExterne>());
    ASchema.Ajouter(LigneTable<TXiGenreEtablissement>());
    ASchema.Ajouter(LigneTable<TXiEtablissement, TXiGenreEtablissement>());
    ASchema.Ajouter(LigneTable<TXiMailType>());
    ASchema.Ajouter(LigneTable<TXiLettreType, TXiEntete, TXiFichierExterne>());
    ASchema.Ajouter(LigneTable<TXiLettreEnvoyee, TXiEntete, TXiFichierExterne, TXiLettreType>());
    ASchema.Ajouter(LigneTable<TXiSMSType>());
    ASchema.Ajouter(LigneTable<TXiSMSEnvoye, TXiSMSType>());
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
