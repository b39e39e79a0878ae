/*
 * Builds the list of callable services that a base can offer. A table gives each service a rank
 * and a function that creates it when the base holds the objects it needs; ParRang drops the rows
 * without a function and sorts the rest, and the constructors run them in that order over the
 * planning base and the net base. The plain registry stops there, while the server one goes on
 * with the web-entry service, the call transactions and the proxy-management service. Both
 * registries also accept a table of the caller's own, which goes through the same ordering.
 */
#include "services/registry/ProxiesServicesLocauxOV.h"

#include <algorithm>
#include <vector>

#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresIndispoParDefaut.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresModificationTraduction.h"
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
#include "model/planning/Etablissement.h"
#include "model/planning/Famille.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Matiere.h"
#include "model/planning/MatiereCursus.h"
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
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/planning/RessourceCursus.h"
#include "model/planning/Stage.h"
#include "model/planning/StatutProfesseur.h"
#include "model/queries/RequetesCursus.h"
#include "model/queries/RequetesDemandeReservation.h"
#include "model/queries/RequetesLieux.h"
#include "model/reference/Calendrier.h"
#include "model/reference/ListesPersonnes.h"
#include "model/reference/Personnel.h"
#include "model/reference/Site.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "network/invocation/InvocationServices.h"
#include "services/courses/ServiceAnnulationCours.h"
#include "services/courses/ServiceCours.h"
#include "services/courses/ServiceDemandeReservation.h"
#include "services/courses/ServiceModeleCours.h"
#include "services/courses/ServiceRegroupementCours.h"
#include "services/documents/ServiceDocumentJoint.h"
#include "services/documents/ServiceFichierParametreUtilisateur.h"
#include "services/documents/ServiceFormatImpression.h"
#include "services/documents/ServiceLettres.h"
#include "services/documents/ServicePhoto.h"
#include "services/documents/ServiceRapportDImport.h"
#include "services/documents/ServiceSMS.h"
#include "services/documents/ServiceSourceImportAuto.h"
#include "services/frame/ServicesBase.h"
#include "services/resources/ServiceClasse.h"
#include "services/resources/ServiceGroupe.h"
#include "services/resources/ServicePartition.h"
#include "services/resources/ServicePersonnel.h"
#include "services/resources/ServiceProfesseur.h"
#include "services/resources/ServiceRessource.h"
#include "services/resources/ServiceRessourceCursus.h"
#include "services/resources/ServiceSalle.h"
#include "services/resources/ServiceTDOption.h"
#include "services/students/ServiceAbsenceEleve.h"
#include "services/students/ServiceAppel.h"
#include "services/students/ServiceEleve.h"
#include "services/students/ServiceResponsable.h"
#include "services/tables/ServiceActiviteEntreprise.h"
#include "services/tables/ServiceAdministreUtilisateur.h"
#include "services/tables/ServiceCalendrier.h"
#include "services/tables/ServiceCopieUtilisateur.h"
#include "services/tables/ServiceCoutHoraire.h"
#include "services/tables/ServiceCursus.h"
#include "services/tables/ServiceDemiPension.h"
#include "services/tables/ServiceEntete.h"
#include "services/tables/ServiceEntreprise.h"
#include "services/tables/ServiceEtablissement.h"
#include "services/tables/ServiceFamille.h"
#include "services/tables/ServiceIncompatibiliteMatieres.h"
#include "services/tables/ServiceJourFerie.h"
#include "services/tables/ServiceMailType.h"
#include "services/tables/ServiceMaitreDeStage.h"
#include "services/tables/ServiceMatiere.h"
#include "services/tables/ServiceMatiereCursus.h"
#include "services/tables/ServiceModule.h"
#include "services/tables/ServiceMotifs.h"
#include "services/tables/ServiceParametres.h"
#include "services/tables/ServiceParametresConfiguration.h"
#include "services/tables/ServiceParametresTemps.h"
#include "services/tables/ServicePonderation.h"
#include "services/tables/ServiceProgramme.h"
#include "services/tables/ServicePublicationSurInternet.h"
#include "services/tables/ServiceReferentiels.h"
#include "services/tables/ServiceSite.h"
#include "services/tables/ServiceSituation.h"
#include "services/tables/ServiceSousFamille.h"
#include "services/tables/ServiceStage.h"
#include "services/tables/ServiceStatutProfesseur.h"
#include "services/tables/ServiceTests.h"
#include "services/tables/ServiceTypologieCours.h"
#include "services/web/ServicePointNet.h"

namespace orv {

namespace {
// The resource services need the resources and their availabilities.
bool AvecTablesRessources(TBaseXiOV* ABaseXiOV) {
    // The null test comes first, so a null base gives false instead of being dereferenced. Rows
    // that start with this call rely on it for their own null check.
    return ABaseXiOV && ABaseXiOV->Objet<TXiRessource>() && ABaseXiOV->Objet<TXiDisponibiliteRessource>();
}

// The service S over a base that holds the object O.
template <class S, class O>
void CreerSiObjet(TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
    // A missing object is not an error: nothing is added and the construction goes on with the
    // next row. An instance such as CreerSiObjet<TServiceEntete, TXiEntete> takes the same three
    // parameters as the lambdas, so both forms fit the same column of the table. A row that
    // depends on several objects has to be written as a lambda.
    if (ABaseXiOV && ABaseXiOV->Objet<O>()) CreerServiceInvocable<S>(&AListe, ANetBase, ABaseXiOV);
}

// One row per service, with its rank in the construction order: the parameter services
// (1 to 6), the messaging and import records (7 to 14), every other kind in the
// alphabetical order of its class (15 to 79), the users' settings files last. The
// formatter would re-indent the whole table: it is kept as written.
// clang-format off
const std::vector<TypeServiceLocalOV> cServicesLocauxOV = {
    // The parameter services come first; a base without the block has no such service.
    {1, "TServiceParametresTaches", CreerSiObjet<TServiceParametresTaches, TParametresTaches>},
    {2, "TServiceParametresStatutProfesseur",
     CreerSiObjet<TServiceParametresStatutProfesseur, TParametresStatutProfesseur>},
    {3, "TServiceParametresConfiguration",
     CreerSiObjet<TServiceParametresConfiguration, TParametresConfiguration>},
    {4, "TServiceParametresTemps", CreerSiObjet<TServiceParametresTemps, TParametresTemps>},
    {5, "TServiceParametresSites", CreerSiObjet<TServiceParametresSites, TParametresSite>},
    {6, "TServiceParametresIndispoParDefaut",
     CreerSiObjet<TServiceParametresIndispoParDefaut, TParametresIndispoParDefaut>},
    // The product's letter services: the log of letters sent, then the templates.
    {7, "TServiceLettreEnvoyee",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // The log needs the templates and the external files as well as its own table. Its test
         // includes that of rank 8, so a base with the log service also has the template service,
         // while a base without TXiLettreEnvoyee can still have rank 8 alone.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiLettreEnvoyee>() && ABaseXiOV->Objet<TXiLettreType>() &&
             ABaseXiOV->Objet<TXiFichierExterne>())
             CreerServiceInvocable<TServiceLettreEnvoyee>(&AListe, ANetBase, ABaseXiOV);
     }},
    {8, "TServiceLettreType",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // TXiFichierExterne is tested by ranks 7, 8, 10, 30, 31, 37 and 58: a base without that
         // table loses these seven services together, whatever else it holds.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiLettreType>() && ABaseXiOV->Objet<TXiFichierExterne>())
             CreerServiceInvocable<TServiceLettreType>(&AListe, ANetBase, ABaseXiOV);
     }},
    {9, "TServiceMailType", CreerSiObjet<TServiceMailType, TXiMailType>},
    {10, "TServiceRapportDImport",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Both tables are required, so a base that holds the reports but not the external files
         // gets no report service.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiRapportDImport>() && ABaseXiOV->Objet<TXiFichierExterne>())
             CreerServiceInvocable<TServiceRapportDImport>(&AListe, ANetBase, ABaseXiOV);
     }},
    // The product's SMS services: the log of SMS sent, then the templates.
    {11, "TServiceSMSEnvoye",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Built like the letter services but without the external files. With TXiSMSType alone
         // the base gets rank 12 and not rank 11.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiSMSEnvoye>() && ABaseXiOV->Objet<TXiSMSType>())
             CreerServiceInvocable<TServiceSMSEnvoye>(&AListe, ANetBase, ABaseXiOV);
     }},
    {12, "TServiceSMSType", CreerSiObjet<TServiceSMSType, TXiSMSType>},
    {13, "TServiceEntete", CreerSiObjet<TServiceEntete, TXiEntete>},
    {14, "TServiceSourceImportAuto",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Tests a single object, exactly as CreerSiObjet would; the longer form changes nothing
         // in the result. Ranks 16, 20, 21, 51 and 65 are written the same way.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiSourceImportAuto>())
             CreerServiceInvocable<TServiceSourceImportAuto>(&AListe, ANetBase, ABaseXiOV);
     }},
    {15, "TServiceAbsenceEleve",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Depends on a parameter block besides its tables. A base without TParametresTemps has
         // neither this service nor ranks 4 and 42. Since TXiMotifAbsence is tested too, a base
         // with this service also has rank 52.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiAbsenceEleve>() && ABaseXiOV->Objet<TXiMotifAbsence>() &&
             ABaseXiOV->Objet<TParametresTemps>())
             CreerServiceInvocable<TServiceAbsenceEleve>(&AListe, ANetBase, ABaseXiOV);
     }},
    {16, "TServiceActiviteEntreprise",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         if (ABaseXiOV && ABaseXiOV->Objet<TXiActiviteEntreprise>())
             CreerServiceInvocable<TServiceActiviteEntreprise>(&AListe, ANetBase, ABaseXiOV);
     }},
    {17, "TServiceAdministreUtilisateur",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // The same two tables as rank 24, so both services are present or both are absent. Rank
         // 23 asks for the group table only and can exist without them.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiCopieUtilisateur>() &&
             ABaseXiOV->Objet<TXiCopieGroupeUtilisateur>())
             CreerServiceInvocable<TServiceAdministreUtilisateur>(&AListe, ANetBase, ABaseXiOV);
     }},
    {18, "TServiceAnnulationCours",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // The cancellations are of use here only with their links to the resources: one table
         // without the other gives no service.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiAnnulationCours>() &&
             ABaseXiOV->Objet<TXiRelationAnnulationCoursRessource>())
             CreerServiceInvocable<TServiceAnnulationCours>(&AListe, ANetBase, ABaseXiOV);
     }},
    {19, "TServiceAppel",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // TXiAppel alone is not enough, since the course table is tested too. Adding a dependency
         // to a service means adding its object to the row's test, or the service would be created
         // over a base that lacks it.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiAppel>() && ABaseXiOV->Objet<TXiCours>())
             CreerServiceInvocable<TServiceAppel>(&AListe, ANetBase, ABaseXiOV);
     }},
    // A base without the table (a users-only or test base) has no such service.
    {20, "TServiceCalendrier",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         if (ABaseXiOV && ABaseXiOV->Objet<TXiCalendrier>())
             CreerServiceInvocable<TServiceCalendrier>(&AListe, ANetBase, ABaseXiOV);
     }},
    {21, "TServiceCivilite",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         if (ABaseXiOV && ABaseXiOV->Objet<TXiCivilite>())
             CreerServiceInvocable<TServiceCivilite>(&AListe, ANetBase, ABaseXiOV);
     }},
    // The class service registers IServiceClasse only; the resource service its own below.
    {22, "TServiceClasse",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // No table of the classes themselves is asked for. Ranks 22, 39, 54, 69 and 77 share this
         // exact test, so a base has these five services together or none of them; a change to
         // AvecTablesRessources moves them all.
         if (AvecTablesRessources(ABaseXiOV))
             CreerServiceInvocable<TServiceClasse>(&AListe, ANetBase, ABaseXiOV);
     }},
    {23, "TServiceCopieGroupeUtilisateur",
     CreerSiObjet<TServiceCopieGroupeUtilisateur, TXiCopieGroupeUtilisateur>},
    {24, "TServiceCopieUtilisateur",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Repeats the test of rank 17; a change to one of the two rows usually concerns the
         // other.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiCopieUtilisateur>() &&
             ABaseXiOV->Objet<TXiCopieGroupeUtilisateur>())
             CreerServiceInvocable<TServiceCopieUtilisateur>(&AListe, ANetBase, ABaseXiOV);
     }},
    {25, "TServiceCours",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // A base without the course tables (a reference-only base) has no course service.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiCours>() && ABaseXiOV->Objet<TXiRelationCours>() &&
             ABaseXiOV->Objet<TXiRessource>() && ABaseXiOV->Objet<TXiDisponibiliteRessource>())
             CreerServiceInvocable<TServiceCours>(&AListe, ANetBase, ABaseXiOV);
     }},
    {26, "TServiceCoutHoraire", CreerSiObjet<TServiceCoutHoraire, TXiCoutHoraire>},
    {27, "TServiceCursus",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // The relation to the modules is required, but TXiModule itself is not tested, so this
         // service does not depend on rank 51 being present.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiCursus>() && ABaseXiOV->Objet<TXiRelationCursusModule>())
             CreerServiceInvocable<TServiceCursus>(&AListe, ANetBase, ABaseXiOV);
     }},
    // Between the courses and the families, as the object kinds go.
    {28, "TServiceDemandeReservation",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Objet gives access to query objects as well as to tables and parameter blocks:
         // TRequetesDemandeReservation has to be in the base like the three tables. The
         // availabilities are not asked for, which is why AvecTablesRessources is not used.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiDemandeReservation>() && ABaseXiOV->Objet<TXiCours>() &&
             ABaseXiOV->Objet<TXiRessource>() && ABaseXiOV->Objet<TRequetesDemandeReservation>())
             CreerServiceInvocable<TServiceDemandeReservation>(&AListe, ANetBase, ABaseXiOV);
     }},
    {29, "TServiceDemiPension", CreerSiObjet<TServiceDemiPension, TParametresDemiPension>},
    // The documents' services, between the booking requests and the families.
    {30, "TServiceDocumentDeStage",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Three tables: the documents, the internships they belong to and the external files.
         // TXiDatesDeStage, which rank 75 requires, is not part of this test.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiDocumentDeStage>() && ABaseXiOV->Objet<TXiStage>() &&
             ABaseXiOV->Objet<TXiFichierExterne>())
             CreerServiceInvocable<TServiceDocumentDeStage>(&AListe, ANetBase, ABaseXiOV);
     }},
    {31, "TServiceDocumentJoint",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // AvecTablesRessources may stand last because the base has already been tested for null
         // at the start; its own null test is then merely repeated.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiDocumentJoint>() &&
             ABaseXiOV->Objet<TXiRelationDocumentJoint>() && ABaseXiOV->Objet<TXiProgrammeContenu>() &&
             ABaseXiOV->Objet<TXiFichierExterne>() && AvecTablesRessources(ABaseXiOV))
             CreerServiceInvocable<TServiceDocumentJoint>(&AListe, ANetBase, ABaseXiOV);
     }},
    {32, "TServiceEleve",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // AvecTablesRessources has to stay first here. It is the row's only null test, and the &&
         // stops there for a null base; with the terms swapped, Objet would be called through a
         // null pointer.
         if (AvecTablesRessources(ABaseXiOV) && ABaseXiOV->Objet<TXiEleve>() &&
             ABaseXiOV->Objet<TXiRelationRessourceEleve>())
             CreerServiceInvocable<TServiceEleve>(&AListe, ANetBase, ABaseXiOV);
     }},
    // The internships' companies, functions, tutors and the internships themselves, each at
    // its place in the order of the object kinds.
    {33, "TServiceEntreprise", CreerSiObjet<TServiceEntreprise, TXiEntreprise>},
    {34, "TServiceEtablissement",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // TXiGenreEtablissement alone is enough for rank 38. A base with this service therefore
         // also has TServiceGenreEtablissement, but the reverse does not hold.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiEtablissement>() && ABaseXiOV->Objet<TXiGenreEtablissement>())
             CreerServiceInvocable<TServiceEtablissement>(&AListe, ANetBase, ABaseXiOV);
     }},
    {35, "TServiceFamille",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Same three tables as rank 74: families and sub-families are served together or not at
         // all.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiFamille>() && ABaseXiOV->Objet<TXiSousFamille>() &&
             ABaseXiOV->Objet<TXiRelationFamille>())
             CreerServiceInvocable<TServiceFamille>(&AListe, ANetBase, ABaseXiOV);
     }},
    {36, "TServiceFonctionDansEntreprise",
     CreerSiObjet<TServiceFonctionDansEntreprise, TXiFonctionDansEntreprise>},
    {37, "TServiceFormatImpression",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Like the import reports, the print formats are served only by a base that also holds
         // the external files.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiFormatImpression>() && ABaseXiOV->Objet<TXiFichierExterne>())
             CreerServiceInvocable<TServiceFormatImpression>(&AListe, ANetBase, ABaseXiOV);
     }},
    {38, "TServiceGenreEtablissement", CreerSiObjet<TServiceGenreEtablissement, TXiGenreEtablissement>},
    // After the families, in the order of the object kinds. The group service registers
    // IServiceGroupe only, as the class service does.
    {39, "TServiceGroupe",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // The test of the class service, repeated: the resource tables are enough, and no table
         // of the groups is asked for.
         if (AvecTablesRessources(ABaseXiOV))
             CreerServiceInvocable<TServiceGroupe>(&AListe, ANetBase, ABaseXiOV);
     }},
    {40, "TServiceIncompatibiliteMatieres",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // The subjects alone give rank 46 but not this service, which also needs the relations
         // between them.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiMatiere>() && ABaseXiOV->Objet<TXiRelationMatieres>())
             CreerServiceInvocable<TServiceIncompatibiliteMatieres>(&AListe, ANetBase, ABaseXiOV);
     }},
    {41, "TServiceJourFerie", CreerSiObjet<TServiceJourFerie, TXiJourFerie>},
    // Between the subject incompatibilities and the subjects, as the object kinds go.
    {42, "TServiceLibelleHeure",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Two parameter blocks and no table. For a base with TParametresTemps but no
         // TParametresLibelleHeure, rank 4 is created and this row adds nothing.
         if (ABaseXiOV && ABaseXiOV->Objet<TParametresLibelleHeure>() && ABaseXiOV->Objet<TParametresTemps>())
             CreerServiceInvocable<TServiceLibelleHeure>(&AListe, ANetBase, ABaseXiOV);
     }},
    {43, "TServiceLienParente", CreerSiObjet<TServiceLienParente, TXiLienParente>},
    {44, "TServiceLieu",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Needs the countries as well as the places, and the query object TRequetesLieu.
         // TRequetesPays, which rank 56 tests, is not required, so the two services do not imply
         // each other.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiLieu>() && ABaseXiOV->Objet<TXiPays>() &&
             ABaseXiOV->Objet<TRequetesLieu>())
             CreerServiceInvocable<TServiceLieu>(&AListe, ANetBase, ABaseXiOV);
     }},
    {45, "TServiceMaitreDeStage", CreerSiObjet<TServiceMaitreDeStage, TXiMaitreDeStage>},
    {46, "TServiceMatiere", CreerSiObjet<TServiceMatiere, TXiMatiere>},
    {47, "TServiceMatiereCursus",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Three tables and one query object. TXiApportCursus and TRequetesCursus are shared with
         // rank 70: a base without either of them loses both services.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiMatiereCursus>() &&
             ABaseXiOV->Objet<TXiLibelleMatiereCursus>() && ABaseXiOV->Objet<TXiApportCursus>() &&
             ABaseXiOV->Objet<TRequetesCursus>())
             CreerServiceInvocable<TServiceMatiereCursus>(&AListe, ANetBase, ABaseXiOV);
     }},
    {48, "TServiceModaliteAdmission", CreerSiObjet<TServiceModaliteAdmission, TXiModaliteAdmission>},
    {49, "TServiceModeleCours",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // The templates are served only with their protections and their family links. The course
         // tables are not tested, so templates do not depend on rank 25.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiModeleCours>() &&
             ABaseXiOV->Objet<TXiProtectionModeleCours>() &&
             ABaseXiOV->Objet<TXiRelationModeleCoursFamille>())
             CreerServiceInvocable<TServiceModeleCours>(&AListe, ANetBase, ABaseXiOV);
     }},
    {50, "TServiceModificationTraduction",
     CreerSiObjet<TServiceModificationTraduction, TParametresModificationTraduction>},
    {51, "TServiceModule",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         if (ABaseXiOV && ABaseXiOV->Objet<TXiModule>())
             CreerServiceInvocable<TServiceModule>(&AListe, ANetBase, ABaseXiOV);
     }},
    {52, "TServiceMotifAbsence", CreerSiObjet<TServiceMotifAbsence, TXiMotifAbsence>},
    {53, "TServiceMotifAnnulation", CreerSiObjet<TServiceMotifAnnulation, TXiMotifAnnulation>},
    // The parts of the classes: options, then the partitions that hold them.
    {54, "TServiceOption",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // The partition tables are not tested, so a base can have the options without rank 55.
         if (AvecTablesRessources(ABaseXiOV))
             CreerServiceInvocable<TServiceOption>(&AListe, ANetBase, ABaseXiOV);
     }},
    {55, "TServicePartition",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // The null test is again the one inside AvecTablesRessources, which has to be evaluated
         // before the two Objet calls.
         if (AvecTablesRessources(ABaseXiOV) && ABaseXiOV->Objet<TXiPartition>() &&
             ABaseXiOV->Objet<TXiRelationRessourcePartition>())
             CreerServiceInvocable<TServicePartition>(&AListe, ANetBase, ABaseXiOV);
     }},
    // Between the partitions and the staff, as the object kinds go.
    {56, "TServicePays",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Ranks 44, 56 and 64 follow one pattern: the table and the query object that goes with
         // it must both be in the base, or the service is left out.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiPays>() && ABaseXiOV->Objet<TRequetesPays>())
             CreerServiceInvocable<TServicePays>(&AListe, ANetBase, ABaseXiOV);
     }},
    {57, "TServicePersonnel",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Requires TXiRessource but not the availabilities: replacing this by
         // AvecTablesRessources would withdraw the staff service from a base without
         // TXiDisponibiliteRessource.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiPersonnel>() &&
             ABaseXiOV->Objet<TXiRelationLogisticienSalle>() && ABaseXiOV->Objet<TXiRessource>())
             CreerServiceInvocable<TServicePersonnel>(&AListe, ANetBase, ABaseXiOV);
     }},
    // Students' photos, between the staff and the weightings as the object kinds go.
    {58, "TServicePhoto",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Five tables, the longest list of plain tables written out in a row. The resources are
         // required without their availabilities, as for the staff.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiPhoto>() && ABaseXiOV->Objet<TXiEleve>() &&
             ABaseXiOV->Objet<TXiRelationRessourceEleve>() && ABaseXiOV->Objet<TXiRessource>() &&
             ABaseXiOV->Objet<TXiFichierExterne>())
             CreerServiceInvocable<TServicePhoto>(&AListe, ANetBase, ABaseXiOV);
     }},
    {59, "TServicePonderation",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // The weightings go with the courses: a base without TXiCours has neither this service
         // nor ranks 19, 25, 28, 66 and 78.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiPonderation>() && ABaseXiOV->Objet<TXiCours>())
             CreerServiceInvocable<TServicePonderation>(&AListe, ANetBase, ABaseXiOV);
     }},
    // IServiceProfesseur only, as the class service does.
    {60, "TServiceProfesseur",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // The resource tables come first for their null test, then four tables proper to the
         // teachers. A base that lacks, for example, only TXiRelationProfesseurDiplome loses this
         // service but keeps TServiceRessource, whose test is satisfied by the first term.
         if (AvecTablesRessources(ABaseXiOV) && ABaseXiOV->Objet<TXiQuotitesProfesseur>() &&
             ABaseXiOV->Objet<TXiStatutProfesseur>() && ABaseXiOV->Objet<TXiRelationCoutProfesseur>() &&
             ABaseXiOV->Objet<TXiRelationProfesseurDiplome>())
             CreerServiceInvocable<TServiceProfesseur>(&AListe, ANetBase, ABaseXiOV);
     }},
    {61, "TServiceProfession", CreerSiObjet<TServiceProfession, TXiProfession>},
    // Between the modules and the web publication, as the object kinds go.
    {62, "TServiceProgramme",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Includes the two tables of rank 63 and adds the resource links, the subjects and the
         // resource tables. A base with this service therefore has rank 63 too.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiProgramme>() && ABaseXiOV->Objet<TXiProgrammeContenu>() &&
             ABaseXiOV->Objet<TXiRelationProgrammeRessource>() && ABaseXiOV->Objet<TXiMatiere>() &&
             AvecTablesRessources(ABaseXiOV))
             CreerServiceInvocable<TServiceProgramme>(&AListe, ANetBase, ABaseXiOV);
     }},
    {63, "TServiceProgrammeContenu",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // The shorter test lets a base without resources or subjects serve the contents of the
         // programmes although rank 62 is missing.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiProgramme>() && ABaseXiOV->Objet<TXiProgrammeContenu>())
             CreerServiceInvocable<TServiceProgrammeContenu>(&AListe, ANetBase, ABaseXiOV);
     }},
    {64, "TServiceProvince",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // The provinces are tested independently of the countries: TXiPays plays no part here.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiProvince>() && ABaseXiOV->Objet<TRequetesProvince>())
             CreerServiceInvocable<TServiceProvince>(&AListe, ANetBase, ABaseXiOV);
     }},
    // The initial-rows pass writes the web-publication tree through it.
    {65, "TServicePublicationSurInternet",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         if (ABaseXiOV && ABaseXiOV->Objet<TXiPublicationSurInternet>())
             CreerServiceInvocable<TServicePublicationSurInternet>(&AListe, ANetBase, ABaseXiOV);
     }},
    {66, "TServiceRegroupementCours",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // The groupings need the courses, but not the relation and resource tables that rank 25
         // adds, so this service can exist without TServiceCours.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiRegroupementCours>() && ABaseXiOV->Objet<TXiCours>())
             CreerServiceInvocable<TServiceRegroupementCours>(&AListe, ANetBase, ABaseXiOV);
     }},
    {67, "TServiceRelationEleveResponsable",
     CreerSiObjet<TServiceRelationEleveResponsable, TXiRelationEleveResponsable>},
    {68, "TServiceResponsable", CreerSiObjet<TServiceResponsable, TXiResponsable>},
    // Its rank in the alphabetical order of the object kinds.
    {69, "TServiceRessource",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // The common base of the resource kinds: wherever ranks 22, 32, 39, 54, 55, 60, 71 or 77
         // are created, this one is too, because their tests include this one.
         if (AvecTablesRessources(ABaseXiOV))
             CreerServiceInvocable<TServiceRessource>(&AListe, ANetBase, ABaseXiOV);
     }},
    {70, "TServiceRessourceCursus",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Four objects besides the null test on the base, and TRequetesCursus as a fifth term.
         // Only TXiRessource is needed from the resource tables, so the availabilities may be
         // missing.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiRessource>() && ABaseXiOV->Objet<TXiRessourceCursus>() &&
             ABaseXiOV->Objet<TXiPersonnalisationCursus>() && ABaseXiOV->Objet<TXiApportCursus>() &&
             ABaseXiOV->Objet<TRequetesCursus>())
             CreerServiceInvocable<TServiceRessourceCursus>(&AListe, ANetBase, ABaseXiOV);
     }},
    // IServiceSalle only, as the class service does.
    {71, "TServiceSalle",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Needs the sites but not the journeys between them. A base with TXiSite and no
         // TXiTrajetSite can have the room service while rank 72 is left out.
         if (AvecTablesRessources(ABaseXiOV) && ABaseXiOV->Objet<TXiSite>() &&
             ABaseXiOV->Objet<TXiLibelleSalle>())
             CreerServiceInvocable<TServiceSalle>(&AListe, ANetBase, ABaseXiOV);
     }},
    {72, "TServiceSite",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // The table test concerns the sites themselves; the site parameters have their own
         // service and their own test at rank 5.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiSite>() && ABaseXiOV->Objet<TXiTrajetSite>())
             CreerServiceInvocable<TServiceSite>(&AListe, ANetBase, ABaseXiOV);
     }},
    {73, "TServiceSituation", CreerSiObjet<TServiceSituation, TXiSituation>},
    {74, "TServiceSousFamille",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Repeats the test of rank 35 and has to be kept in step with it if the two services are
         // to stay together.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiFamille>() && ABaseXiOV->Objet<TXiSousFamille>() &&
             ABaseXiOV->Objet<TXiRelationFamille>())
             CreerServiceInvocable<TServiceSousFamille>(&AListe, ANetBase, ABaseXiOV);
     }},
    {75, "TServiceStage",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // An internship table without TXiDatesDeStage gives no service here, though rank 30 may
         // still be created from its own three tables.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiStage>() && ABaseXiOV->Objet<TXiDatesDeStage>())
             CreerServiceInvocable<TServiceStage>(&AListe, ANetBase, ABaseXiOV);
     }},
    {76, "TServiceStatutProfesseur",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Distinct from rank 2, which rests on a parameter block. The resource table is required,
         // the availabilities are not.
         if (ABaseXiOV && ABaseXiOV->Objet<TXiStatutProfesseur>() && ABaseXiOV->Objet<TXiRessource>())
             CreerServiceInvocable<TServiceStatutProfesseur>(&AListe, ANetBase, ABaseXiOV);
     }},
    {77, "TServiceTD",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // Same test as the class, group, option and resource services, and again no table of its
         // own.
         if (AvecTablesRessources(ABaseXiOV)) CreerServiceInvocable<TServiceTD>(&AListe, ANetBase, ABaseXiOV);
     }},
    {78, "TServiceTests", CreerSiObjet<TServiceTests, TXiCours>},
    {79, "TServiceTypologieCours", CreerSiObjet<TServiceTypologieCours, TXiTypologieCours>},
    // after every other service of the base
    {80, "TServiceFichierParametreUtilisateur",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // The settings files live beside the base's file: a base without one has none.
         if (ANetBase)
             CreerServiceInvocable<TServiceFichierParametreUtilisateur>(&AListe, ANetBase, ABaseXiOV);
     }},
};
// clang-format on

std::vector<TypeServiceLocalOV> ParRang(std::span<const TypeServiceLocalOV> ATable) {
    // Works on a copy, so the caller's table is left as it was and may be in any order.
    std::vector<TypeServiceLocalOV> rangs;
    // A row without a function is dropped here, which lets the constructors call Creer without
    // testing it. An empty table gives an empty result and so a registry without table services.
    for (const TypeServiceLocalOV& r : ATable)
        if (r.Creer) rangs.push_back(r);
    // Stable, so rows of equal rank keep their order in the table: ranks 3, 1 (a), 1 (b) come out
    // as 1 (a), 1 (b), 3. Ranks need not follow one another; only their relative order counts.
    std::stable_sort(
        rangs.begin(), rangs.end(),
        [](const TypeServiceLocalOV& a, const TypeServiceLocalOV& b) { return a.Rang < b.Rang; });
    return rangs;
}
}  // namespace

// The span points into a vector that lives until the program ends, so callers may keep it without
// owning anything.
std::span<const TypeServiceLocalOV> ServicesLocauxOV() {
    // Sorted once, on the first call; the language guarantees that concurrent first calls wait for
    // this initialisation. That first call has to come after cServicesLocauxOV is built, so it
    // must not be made from the static initialiser of another source file.
    static const std::vector<TypeServiceLocalOV> rangs = ParRang(cServicesLocauxOV);
    return rangs;
}

// Delegates with the built-in table, so both constructors share one creation path.
TProxiesServicesLocauxOV::TProxiesServicesLocauxOV(TBaseXiOV* ABaseXiOV, TNetBase* ANetBase)
    : TProxiesServicesLocauxOV(ABaseXiOV, ANetBase, ServicesLocauxOV()) {}

// ATable is read only during the construction and is not kept; it need not outlive the call. The
// two base pointers are stored as given.
TProxiesServicesLocauxOV::TProxiesServicesLocauxOV(TBaseXiOV* ABaseXiOV, TNetBase* ANetBase,
                                                   std::span<const TypeServiceLocalOV> ATable)
    : FBaseXiOV(ABaseXiOV), FNetBase(ANetBase) {
    // Order of creation is order of rank, sorted here too because a caller's table may be
    // unsorted; for the built-in one this repeats a sort already done. The functions receive *this
    // while it is still under construction, after FBaseXiOV and FNetBase are set. With a null
    // ABaseXiOV the built-in rows add nothing except rank 80, which asks only for a net base.
    for (const TypeServiceLocalOV& r : ParRang(ATable)) r.Creer(*this, ABaseXiOV, ANetBase);
}

// Same delegation as in the plain registry: the built-in table, then the server's additions.
TProxiesServicesLocauxServeurOV::TProxiesServicesLocauxServeurOV(TBaseXiOV* ABaseXiOV, TNetBase* ANetBase)
    : TProxiesServicesLocauxServeurOV(ABaseXiOV, ANetBase, ServicesLocauxOV()) {}

// The parent constructor has run the whole table before this body starts, so the additions below
// come after the table's services, whatever ranks a caller's table uses.
TProxiesServicesLocauxServeurOV::TProxiesServicesLocauxServeurOV(TBaseXiOV* ABaseXiOV, TNetBase* ANetBase,
                                                                 std::span<const TypeServiceLocalOV> ATable)
    : TProxiesServicesLocauxOV(ABaseXiOV, ANetBase, ATable) {
    // The web-entry service is the served base's only: a simulation copy, which gets the
    // plain registry, has none.
    if (ABaseXiOV) CreerServiceInvocable<TServicePointNet>(this, ANetBase, ABaseXiOV);
    // Called after the table's services and the web-entry service have been created, and before
    // the proxy-management one. It is called for a null base too, unlike the line above.
    InstallerTransactionsAppels(*this, ABaseXiOV);
    // Receives the list alone, without any base, and is therefore created even when both base
    // pointers are null. Clients fill their own lists through the proxy-management service, so a
    // server registry without it could offer them nothing to load.
    CreerServiceInvocable<TServiceGestionProxies>(this);
}

}  // namespace orv
