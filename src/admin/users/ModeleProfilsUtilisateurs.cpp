/*
 * Decides what the profiles screen shows and which rights of a profile may be changed.
 * SelectionnerProfils sets FProfil and loads its rights into FDroits; the check boxes come from
 * CasesDroits, grouped in boxes that Categories picks by the kind of profile. Cliquer works on a
 * copy of FDroits, sends it to the service and then reloads, so the boxes show what the base
 * holds. Profile records are read again through LireProfil at each question, so a profile deleted
 * meanwhile simply stops being editable. FSuperviseur lifts the lock on profiles that are already
 * assigned to users.
 */
#include "admin/users/ModeleProfilsUtilisateurs.h"

#include <algorithm>

#include "admin/frame/ContexteAdministration.h"
#include "admin/users/OrdreIndexUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"

namespace orv {

// The captions of the rights' check boxes, the group boxes and the categories.
ORV_RESOURCESTRING(ProfilsDroits_RS_UsageExclusif, u"Activer le mode Usage Exclusif");
ORV_RESOURCESTRING(ProfilsDroits_RS_ReserverSalles, u"Réserver des salles en créant des cours");
// Used twice, in the rooms box and in the courses box, for the same right.
ORV_RESOURCESTRING(ProfilsDroits_RS_RechercherSalles, u"Rechercher des salles pour les cours existants");
ORV_RESOURCESTRING(ProfilsDroits_RS_GererSallesProteges,
                   u"Gérer les salles pour les cours dont l'accès est limité");
ORV_RESOURCESTRING(ProfilsDroits_RS_ConsulterEnseignants,
                   u"Consulter les enseignants (liste, emplois du temps...)");
// Reads as the continuation of the caption on consulting teachers, whose right is its master.
ORV_RESOURCESTRING(ProfilsDroits_RS_Occupation, u"Accéder à leur occupation");
ORV_RESOURCESTRING(ProfilsDroits_RS_ConsulterCours, u"Consulter les cours");
// The captions on hour counts serve both the consultation box and the modification box of their
// subject.
ORV_RESOURCESTRING(ProfilsDroits_RS_ServicesMatieres, u"Consulter les décomptes horaires des matières");
ORV_RESOURCESTRING(ProfilsDroits_RS_ServicesEnseignants, u"Consulter les décomptes horaires des enseignants");
ORV_RESOURCESTRING(ProfilsDroits_RS_ServicesDiplomes, u"Consulter les décomptes horaires des promotions");
ORV_RESOURCESTRING(ProfilsDroits_RS_ServicesSalles, u"Consulter les décomptes horaires des salles");
ORV_RESOURCESTRING(ProfilsDroits_RS_CreerMatieres, u"Créer des matières");
ORV_RESOURCESTRING(ProfilsDroits_RS_SupprimerMatieres, u"Supprimer des matières");
ORV_RESOURCESTRING(ProfilsDroits_RS_ModifierMatieres, u"Modifier des matières");
ORV_RESOURCESTRING(ProfilsDroits_RS_CreerEnseignants, u"Créer des enseignants");
ORV_RESOURCESTRING(ProfilsDroits_RS_SupprimerEnseignants, u"Supprimer des enseignants");
ORV_RESOURCESTRING(ProfilsDroits_RS_ModifierEnseignants, u"Modifier des enseignants");
ORV_RESOURCESTRING(ProfilsDroits_RS_CreerDiplomes, u"Créer des promotions");
ORV_RESOURCESTRING(ProfilsDroits_RS_SupprimerDiplomes, u"Supprimer des promotions");
ORV_RESOURCESTRING(ProfilsDroits_RS_ModifierDiplomes, u"Modifier des promotions");
ORV_RESOURCESTRING(ProfilsDroits_RS_CreerTD, u"Créer des TD et options");
ORV_RESOURCESTRING(ProfilsDroits_RS_SupprimerTD, u"Supprimer des TD et options");
ORV_RESOURCESTRING(ProfilsDroits_RS_ModifierTD, u"Modifier des TD et options");
ORV_RESOURCESTRING(ProfilsDroits_RS_CreerEtudiants, u"Créer des étudiants");
ORV_RESOURCESTRING(ProfilsDroits_RS_SupprimerEtudiants, u"Supprimer des étudiants");
ORV_RESOURCESTRING(ProfilsDroits_RS_ModifierEtudiants, u"Modifier des étudiants");
ORV_RESOURCESTRING(ProfilsDroits_RS_CreerSalles, u"Créer des salles");
ORV_RESOURCESTRING(ProfilsDroits_RS_SupprimerSalles, u"Supprimer des salles");
ORV_RESOURCESTRING(ProfilsDroits_RS_ModifierSalles, u"Modifier des salles");
ORV_RESOURCESTRING(ProfilsDroits_RS_CreerCours, u"Créer des cours");
ORV_RESOURCESTRING(ProfilsDroits_RS_SupprimerCours, u"Supprimer des cours");
ORV_RESOURCESTRING(ProfilsDroits_RS_ModifierCours, u"Modifier des cours (sauf les salles)");
ORV_RESOURCESTRING(ProfilsDroits_RS_PlacementAuto, u"Lancer le placement automatique");
ORV_RESOURCESTRING(ProfilsDroits_RS_RepartirSalles, u"Répartir les cours dans les salles");
ORV_RESOURCESTRING(ProfilsDroits_RS_ServiceWeb, u"Utiliser le Service web");
ORV_RESOURCESTRING(ProfilsDroits_RS_SimulerReservation,
                   u"Simuler une recherche et une réservation de salles");
ORV_RESOURCESTRING(ProfilsDroits_RS_EnvoiMails, u"Autoriser l'envoi d'e-mail");
ORV_RESOURCESTRING(ProfilsDroits_RS_CreerCursus, u"Créer des cursus/modules");
ORV_RESOURCESTRING(ProfilsDroits_RS_SupprimerCursus, u"Supprimer des cursus/modules");
ORV_RESOURCESTRING(ProfilsDroits_RS_ModifierCursus, u"Modifier des cursus/modules");
ORV_RESOURCESTRING(ProfilsDroits_RS_Impressions, u"Autoriser les impressions");
ORV_RESOURCESTRING(ProfilsDroits_RS_PDF, u"Autoriser la génération de fichier PDF");
ORV_RESOURCESTRING(ProfilsDroits_RS_ICal, u"Autoriser l'export des emplois du temps au format iCal");
ORV_RESOURCESTRING(ProfilsDroits_RS_LettresSMS, u"Autoriser l'édition des lettres et SMS types");
ORV_RESOURCESTRING(ProfilsDroits_RS_EnvoiSMS, u"Autoriser l'envoi de SMS");
ORV_RESOURCESTRING(ProfilsDroits_RS_PagesHTML, u"Autoriser la génération de pages HTML");
ORV_RESOURCESTRING(ProfilsDroits_RS_CreerCalendriers, u"Créer des calendriers");
ORV_RESOURCESTRING(ProfilsDroits_RS_ModifierCalendriers, u"Modifier des calendriers");
ORV_RESOURCESTRING(ProfilsDroits_RS_SupprimerCalendriers, u"Supprimer des calendriers");
ORV_RESOURCESTRING(ProfilsDroits_RS_AccesAbsences, u"Accéder aux absences");
ORV_RESOURCESTRING(ProfilsDroits_RS_AccesPlanning, u"Accéder aux plannings");
ORV_RESOURCESTRING(ProfilsDroits_RS_AccesEtatsRecap, u"Accéder aux états récapitulatifs");
ORV_RESOURCESTRING(ProfilsDroits_RS_AccesCourriers, u"Accéder aux courriers et SMS");
ORV_RESOURCESTRING(ProfilsDroits_RS_AccesStages, u"Accéder aux stages");
ORV_RESOURCESTRING(ProfilsDroits_RS_DemandeReservation,
                   u"Permettre les demandes de réservation pour les salles dont l'accès est limité");
// Completes the caption of the reservation requests above it, which is why LibelleCase gives it no
// leading blank.
ORV_RESOURCESTRING(ProfilsDroits_RS_MemeOccupees, u"Même si les salles sont occupées");
ORV_RESOURCESTRING(ProfilsDroits_RS_CreerParents, u"Créer des parents");
ORV_RESOURCESTRING(ProfilsDroits_RS_SupprimerParents, u"Supprimer des parents");
ORV_RESOURCESTRING(ProfilsDroits_RS_ModifierParents, u"Modifier des parents");
ORV_RESOURCESTRING(ProfilsDroits_RS_ConsulterCouts, u"Consulter les coûts horaires");
// The wording covers both rights because Cliquer makes the consultation of costs follow this box.
ORV_RESOURCESTRING(ProfilsDroits_RS_ModifierCouts, u"Consulter/Modifier les coûts horaires");

ORV_RESOURCESTRING(ProfilsBoites_RS_Generalites, u"Autorisations concernant les généralités");
ORV_RESOURCESTRING(ProfilsBoites_RS_Matieres, u"Autorisations concernant les matières");
ORV_RESOURCESTRING(ProfilsBoites_RS_Enseignants, u"Autorisations concernant les enseignants");
ORV_RESOURCESTRING(ProfilsBoites_RS_Promotions, u"Autorisations concernant les promotions");
ORV_RESOURCESTRING(ProfilsBoites_RS_Etudiants, u"Autorisations concernant les étudiants");
ORV_RESOURCESTRING(ProfilsBoites_RS_Salles, u"Autorisations concernant les salles");
ORV_RESOURCESTRING(ProfilsBoites_RS_Cours, u"Autorisations concernant les cours");
ORV_RESOURCESTRING(ProfilsBoites_RS_Cursus, u"Autorisations concernant les cursus");
ORV_RESOURCESTRING(ProfilsBoites_RS_Calendriers, u"Autorisations concernant les calendriers");
// Used both as the title of the box and as the name of its category, so changing it changes both.
ORV_RESOURCESTRING(ProfilsBoites_RS_GroupesTravail, u"Groupes de travail");

ORV_RESOURCESTRING(ProfilsCategories_RS_Generalites, u"Généralités");
ORV_RESOURCESTRING(ProfilsCategories_RS_Matieres, u"Matières");
ORV_RESOURCESTRING(ProfilsCategories_RS_Enseignants, u"Enseignants");
// The wider name belongs to modification profiles, whose box also holds the TD and options;
// consultation profiles use the shorter one below.
ORV_RESOURCESTRING(ProfilsCategories_RS_PromotionsTD, u"Promotions/TD/Options");
ORV_RESOURCESTRING(ProfilsCategories_RS_Promotions, u"Promotions");
ORV_RESOURCESTRING(ProfilsCategories_RS_Etudiants, u"Etudiants/Parents");
ORV_RESOURCESTRING(ProfilsCategories_RS_Salles, u"Salles");
ORV_RESOURCESTRING(ProfilsCategories_RS_Cours, u"Cours");
ORV_RESOURCESTRING(ProfilsCategories_RS_Cursus, u"Cursus/modules");
ORV_RESOURCESTRING(ProfilsCategories_RS_Calendriers, u"Calendriers");

namespace {

using D = TypeDroitGroupeUtilisateurs;

// The five rights of "Groupes de travail": one of them stays set.
constexpr TChampDroitProfil cDroitsGroupesTravail[] = {
    &D::AutoriserAccesAbsences, &D::AutoriserAccesPlanning, &D::AutoriserAccesEtatRecap,
    &D::AutoriserAccesCourrierSMS, &D::AutoriserAccesStage};

// Compares the right itself and not the name of a box, so it holds for whichever check box carries
// that right.
bool EstDroitGroupesTravail(TChampDroitProfil ADroit) {
    return std::find(std::begin(cDroitsGroupesTravail), std::end(cDroitsGroupesTravail), ADroit) !=
           std::end(cDroitsGroupesTravail);
}

// True when none of the five is set, leaving ASauf out of account. With only
// AutoriserAccesPlanning set, passing that right as ASauf gives true: it is the last one. The
// default null matches no entry, so all five are then looked at.
bool AucunGroupeTravail(const D& ADroits, TChampDroitProfil ASauf = nullptr) {
    for (TChampDroitProfil d : cDroitsGroupesTravail)
        if (d != ASauf && ADroits.*d) return false;
    return true;
}

// The name must match exactly, case included, and an unknown one gives null. The pointer stays
// valid because it leads into the static table of CasesDroits.
const TCaseDroit* CaseParNomProfils(const char* ANom) {
    for (const TCaseDroit& c : TModeleProfilsUtilisateurs::CasesDroits())
        if (qstrcmp(c.Nom, ANom) == 0) return &c;
    return nullptr;
}

}  // namespace

// Each entry gives the box's name, its right, its group box, its caption, the star, and for some a
// master right that must be set first. One right can stand in two boxes under two names:
// ReserverDesSallesEnCreantDesCours is in the rooms box and in the courses box. A search by right
// is therefore ambiguous, while a search by name is not.
const std::vector<TCaseDroit>& TModeleProfilsUtilisateurs::CasesDroits() {
    // In each box, top to bottom.
    static const std::vector<TCaseDroit> t = {
        {"SBActiverUsageExclusif1", &D::ActiverUsageExclusif, bdGeneralitesModif,
         &ProfilsDroits_RS_UsageExclusif, false},
        {"SBPlacementAutomatique1", &D::LancerPlacementAuto, bdGeneralitesModif,
         &ProfilsDroits_RS_PlacementAuto, false, &D::ActiverUsageExclusif},
        {"SBRepartirSalles1", &D::RepartirSalles, bdGeneralitesModif, &ProfilsDroits_RS_RepartirSalles, false,
         &D::ActiverUsageExclusif},
        {"SBActiverServiceWeb1", &D::ActiverServiceWeb, bdGeneralitesModif, &ProfilsDroits_RS_ServiceWeb,
         false},
        {"SBActiverEnvoiSMS1", &D::EnvoiSMS, bdGeneralitesModif, &ProfilsDroits_RS_EnvoiSMS, false},
        {"SBActiverGenerationPagesHTML1", &D::GenerationPagesHTML, bdGeneralitesModif,
         &ProfilsDroits_RS_PagesHTML, false},
        {"SBActiverEnvoiMails1", &D::EnvoiMails, bdGeneralites, &ProfilsDroits_RS_EnvoiMails, false},
        {"SBActiverImpressions1", &D::Impression, bdGeneralites, &ProfilsDroits_RS_Impressions, false},
        {"SBActiverGenerationPDF1", &D::GenerationPDF, bdGeneralites, &ProfilsDroits_RS_PDF, false},
        {"SBActiverExportTarquoEnICal1", &D::ExportICal, bdGeneralites, &ProfilsDroits_RS_ICal, false},
        {"SBActiverLettresEtSMSTypes1", &D::LettresEtSMSTypes, bdGeneralites, &ProfilsDroits_RS_LettresSMS,
         false},

        {"SBAutorisationMatiere1", &D::ConsulterServicesMatieres, bdMatiere,
         &ProfilsDroits_RS_ServicesMatieres, false},
        {"SBServiceMatiere1", &D::ConsulterServicesMatieres, bdMatiereModif,
         &ProfilsDroits_RS_ServicesMatieres, false},
        {"SBCreerMatiere1", &D::CreerDesMatieres, bdMatiereModif, &ProfilsDroits_RS_CreerMatieres, false},
        {"SBSupprimerMatiere1", &D::SupprimerDesMatieres, bdMatiereModif, &ProfilsDroits_RS_SupprimerMatieres,
         false},
        {"SBModifierMatiere1", &D::ModifierDesMatieres, bdMatiereModif, &ProfilsDroits_RS_ModifierMatieres,
         false},

        {"SBConsulterEnseignant1", &D::ConsulterLesEnseignants, bdProf,
         &ProfilsDroits_RS_ConsulterEnseignants, false},
        {"SBConsulterOccEnseignant1", &D::AccederALeurOccupation, bdProf, &ProfilsDroits_RS_Occupation, false,
         &D::ConsulterLesEnseignants},
        {"SBAutorisationProf1", &D::ConsulterServicesEnseignants, bdProf,
         &ProfilsDroits_RS_ServicesEnseignants, false, &D::ConsulterLesEnseignants},
        {"SBConsulterCoutHoraire", &D::ConsulterCoutHoraire, bdProf, &ProfilsDroits_RS_ConsulterCouts, false},
        {"SBServiceProf1", &D::ConsulterServicesEnseignants, bdProfModif,
         &ProfilsDroits_RS_ServicesEnseignants, false},
        {"SBCreerProf1", &D::CreerDesEnseignants, bdProfModif, &ProfilsDroits_RS_CreerEnseignants, false},
        {"SBSupprimerProf1", &D::SupprimerDesEnseignants, bdProfModif, &ProfilsDroits_RS_SupprimerEnseignants,
         false},
        {"SBModifierProf1", &D::ModifierDesEnseignants, bdProfModif, &ProfilsDroits_RS_ModifierEnseignants,
         true},
        {"SBModifierCoutHoraire", &D::ModifierCoutHoraire, bdProfModif, &ProfilsDroits_RS_ModifierCouts,
         false},

        {"SBAutorisationDiplome1", &D::ConsulterServicesDesDiplomes, bdDiplome,
         &ProfilsDroits_RS_ServicesDiplomes, false},
        {"SBServiceDiplome1", &D::ConsulterServicesDesDiplomes, bdDiplomeModif,
         &ProfilsDroits_RS_ServicesDiplomes, false},
        {"SBCreerDiplome1", &D::CreerDesDiplomes, bdDiplomeModif, &ProfilsDroits_RS_CreerDiplomes, false},
        {"SBSupprimerDiplome1", &D::SupprimerDesDiplomes, bdDiplomeModif, &ProfilsDroits_RS_SupprimerDiplomes,
         false},
        {"SBModifierDiplome1", &D::ModifierDesDiplomes, bdDiplomeModif, &ProfilsDroits_RS_ModifierDiplomes,
         true},
        {"SBCreerTD1", &D::CreerDesTDEtOptions, bdDiplomeModif, &ProfilsDroits_RS_CreerTD, false},
        {"SBSupprimerTD1", &D::SupprimerDesTDEtOptions, bdDiplomeModif, &ProfilsDroits_RS_SupprimerTD, false},
        {"SBModifierTD1", &D::ModifierDesTDEtOptions, bdDiplomeModif, &ProfilsDroits_RS_ModifierTD, false},

        {"SBCreerEleve", &D::CreerDesEtudiants, bdEleveModif, &ProfilsDroits_RS_CreerEtudiants, false},
        {"SBSupprimerEleve", &D::SupprimerDesEtudiants, bdEleveModif, &ProfilsDroits_RS_SupprimerEtudiants,
         false},
        {"SBModifierEleve", &D::ModifierDesEtudiants, bdEleveModif, &ProfilsDroits_RS_ModifierEtudiants,
         false},
        {"SBCreerParent", &D::CreerDesParents, bdEleveModif, &ProfilsDroits_RS_CreerParents, false},
        {"SBSupprimerParent", &D::SupprimerDesParents, bdEleveModif, &ProfilsDroits_RS_SupprimerParents,
         false},
        {"SBModifierParent", &D::ModifierDesParents, bdEleveModif, &ProfilsDroits_RS_ModifierParents, false},

        {"SBAutorisationSalle1", &D::ConsulterLesServicesDesSalles, bdSalle, &ProfilsDroits_RS_ServicesSalles,
         false},
        {"SBVisualisationReservationSalle", &D::VisualiserLaReservationDesSalles, bdSalle,
         &ProfilsDroits_RS_SimulerReservation, false},
        {"SBAutorisationSalleModif1", &D::ConsulterLesServicesDesSalles, bdSalleModif,
         &ProfilsDroits_RS_ServicesSalles, false},
        {"SBCreerSalle1", &D::CreerDesSalles, bdSalleModif, &ProfilsDroits_RS_CreerSalles, false},
        {"SBSupprimerSalle1", &D::SupprimerDesSalles, bdSalleModif, &ProfilsDroits_RS_SupprimerSalles, false},
        {"SBModifierSalle1", &D::ModifierDesSalles, bdSalleModif, &ProfilsDroits_RS_ModifierSalles, true},
        {"SBReserversalleModif1", &D::ReserverDesSallesEnCreantDesCours, bdSalleModif,
         &ProfilsDroits_RS_ReserverSalles, false},
        {"SBRechercheSalleCoursModif1", &D::RechercherDesSallesPourLesCoursExistants, bdSalleModif,
         &ProfilsDroits_RS_RechercherSalles, false},
        {"SBGestionSalleModif1", &D::GererLesSallesPourLesCoursProteges, bdSalleModif,
         &ProfilsDroits_RS_GererSallesProteges, true},
        {"SBCreationDemandeReservation2", &D::CreationDemande, bdSalleModif,
         &ProfilsDroits_RS_DemandeReservation, true},
        {"SBCreationDEmandeReservationSiSalleOccupe2", &D::CreationDemandeSiOccupe, bdSalleModif,
         &ProfilsDroits_RS_MemeOccupees, false, &D::CreationDemande},

        {"SBConsulterCours1", &D::ConsulterLesCours, bdCours, &ProfilsDroits_RS_ConsulterCours, false},
        {"SBCreerCours1", &D::CreerDesCours, bdCoursModif, &ProfilsDroits_RS_CreerCours, true},
        {"SBSupprimerCours1", &D::SupprimerDesCours, bdCoursModif, &ProfilsDroits_RS_SupprimerCours, true},
        {"SBModifierCours1", &D::ModifierDesCours, bdCoursModif, &ProfilsDroits_RS_ModifierCours, true},
        {"SBReserverSalleCoursModif1", &D::ReserverDesSallesEnCreantDesCours, bdCoursModif,
         &ProfilsDroits_RS_ReserverSalles, false},
        {"SBRechercheSalleModif1", &D::RechercherDesSallesPourLesCoursExistants, bdCoursModif,
         &ProfilsDroits_RS_RechercherSalles, false},
        {"SBGestionSalleCoursModif1", &D::GererLesSallesPourLesCoursProteges, bdCoursModif,
         &ProfilsDroits_RS_GererSallesProteges, true},
        {"SBCreationDemandeReservation", &D::CreationDemande, bdCoursModif,
         &ProfilsDroits_RS_DemandeReservation, true},
        {"SBCreationDemandeReservationSiSalleOccupe", &D::CreationDemandeSiOccupe, bdCoursModif,
         &ProfilsDroits_RS_MemeOccupees, false, &D::CreationDemande},

        {"SBCreerCursus1", &D::CreerDesCursusModules, bdCursusModif, &ProfilsDroits_RS_CreerCursus, false},
        {"SBSupprimerCursus1", &D::SupprimerDesCursusModules, bdCursusModif,
         &ProfilsDroits_RS_SupprimerCursus, false},
        {"SBModifierCursus1", &D::ModifierDesCursusModules, bdCursusModif, &ProfilsDroits_RS_ModifierCursus,
         false},

        {"SBCreerCalendriers", &D::CreerCalendriers, bdCalendriers, &ProfilsDroits_RS_CreerCalendriers,
         false},
        {"SBModifierCalendriers", &D::ModifierCalendriers, bdCalendriers,
         &ProfilsDroits_RS_ModifierCalendriers, false},
        {"SBSupprimerCalendriers", &D::SupprimerCalendriers, bdCalendriers,
         &ProfilsDroits_RS_SupprimerCalendriers, false},

        {"SBAutoriserAccesAbsences", &D::AutoriserAccesAbsences, bdAccesOnglets,
         &ProfilsDroits_RS_AccesAbsences, true},
        {"SBAutoriserAccesPlanning", &D::AutoriserAccesPlanning, bdAccesOnglets,
         &ProfilsDroits_RS_AccesPlanning, true},
        {"SBAutoriserAccesEtatsRecap", &D::AutoriserAccesEtatRecap, bdAccesOnglets,
         &ProfilsDroits_RS_AccesEtatsRecap, false},
        {"SBAutoriserAccesCourriersSMS", &D::AutoriserAccesCourrierSMS, bdAccesOnglets,
         &ProfilsDroits_RS_AccesCourriers, false},
        {"SBAutoriserAccesStage", &D::AutoriserAccesStage, bdAccesOnglets, &ProfilsDroits_RS_AccesStages,
         false},
    };
    // Built once, at the first call, and constant afterwards, so callers may keep references to
    // its entries.
    return t;
}

// Gives the distance in bytes between the right and the start of the record, which is its position
// as long as each right takes one byte. A wider member placed before a right would shift the
// result.
int TModeleProfilsUtilisateurs::PositionDroit(TChampDroitProfil ADroit) {
    // The record is one Boolean a byte, in position order.
    static const D modele{};
    // The static record is there only to give real addresses to subtract; its values are not read.
    return int(reinterpret_cast<const char*>(&(modele.*ADroit)) - reinterpret_cast<const char*>(&modele));
}

// The text is loaded at each call from the resource the entry points to. CreerDesCours has a star
// and a leading blank, so it reads " Créer des cours (*)".
QString TModeleProfilsUtilisateurs::LibelleCase(const TCaseDroit& ACase) {
    // Two whole boxes and one single right do without the leading blank. The test on the right
    // covers both of its entries, under rooms and under courses.
    const bool sansBlanc = ACase.Boite == bdCalendriers || ACase.Boite == bdAccesOnglets ||
                           ACase.Droit == &D::CreationDemandeSiOccupe;
    QString r = LoadResString(*ACase.Libelle);
    if (!sansBlanc) r.prepend(u' ');
    if (ACase.Etoile) r += QStringLiteral(" (*)");
    return r;
}

// The consultation box and the modification box of one subject share a title. All titles end with
// a blank except the one for students.
QString TModeleProfilsUtilisateurs::LibelleBoite(TBoiteDroits ABoite) {
    switch (ABoite) {
        case bdGeneralitesModif:
        case bdGeneralites:
            return LoadResString(ProfilsBoites_RS_Generalites) + u' ';
        case bdMatiere:
        case bdMatiereModif:
            return LoadResString(ProfilsBoites_RS_Matieres) + u' ';
        case bdProf:
        case bdProfModif:
            return LoadResString(ProfilsBoites_RS_Enseignants) + u' ';
        case bdDiplome:
        case bdDiplomeModif:
            return LoadResString(ProfilsBoites_RS_Promotions) + u' ';
        case bdEleveModif:
            return LoadResString(ProfilsBoites_RS_Etudiants);
        case bdSalle:
        case bdSalleModif:
            return LoadResString(ProfilsBoites_RS_Salles) + u' ';
        case bdCours:
        case bdCoursModif:
            return LoadResString(ProfilsBoites_RS_Cours) + u' ';
        case bdCursusModif:
            return LoadResString(ProfilsBoites_RS_Cursus) + u' ';
        case bdCalendriers:
            return LoadResString(ProfilsBoites_RS_Calendriers) + u' ';
        case bdAccesOnglets:
            return LoadResString(ProfilsBoites_RS_GroupesTravail) + u' ';
        // This value counts the boxes and also stands for "no box" in BoiteCourante, so it gets an
        // empty title.
        case NombreBoitesDroits:
            break;
    }
    return {};
}

// These are the boxes of CasesDroits that hold at least one starred entry. A star added in another
// box needs that box added here, or its note will be missing.
bool TModeleProfilsUtilisateurs::BoiteAvecNote(TBoiteDroits ABoite) {
    return ABoite == bdProfModif || ABoite == bdDiplomeModif || ABoite == bdSalleModif ||
           ABoite == bdCoursModif || ABoite == bdAccesOnglets;
}

QString TModeleProfilsUtilisateurs::LibelleGenre(TypeGenreAutorisation AGenre) {
    switch (AGenre) {
        case GA_Admin:
            return LoadResString(EcrListeProfilsUtilisateurs_RS_Admin);
        case GA_Modif:
            return LoadResString(EcrListeProfilsUtilisateurs_RS_Modif);
        // Any kind other than the two above reads as consultation, the same split as in
        // EstProfilModification.
        default:
            return LoadResString(EcrListeProfilsUtilisateurs_RS_Consult);
    }
}

bool TModeleProfilsUtilisateurs::EstProfilModification(TypeGenreAutorisation AGenre) {
    return AGenre == GA_Admin || AGenre == GA_Modif;
}

// The first number is the category's lasting index, not its row. Rooms are 5 in both families,
// though they stand on row 5 for modification and on row 4 for consultation. That lets FCategorie
// keep its meaning when another kind of profile is selected.
std::vector<TCategorieProfil> TModeleProfilsUtilisateurs::Categories(TypeGenreAutorisation AGenre) {
    if (EstProfilModification(AGenre))
        return {{0, &ProfilsCategories_RS_Generalites, bdGeneralites},
                {1, &ProfilsCategories_RS_Matieres, bdMatiereModif},
                {2, &ProfilsCategories_RS_Enseignants, bdProfModif},
                {3, &ProfilsCategories_RS_PromotionsTD, bdDiplomeModif},
                {4, &ProfilsCategories_RS_Etudiants, bdEleveModif},
                {5, &ProfilsCategories_RS_Salles, bdSalleModif},
                {6, &ProfilsCategories_RS_Cours, bdCoursModif},
                {7, &ProfilsCategories_RS_Cursus, bdCursusModif},
                {8, &ProfilsCategories_RS_Calendriers, bdCalendriers},
                {9, &ProfilsBoites_RS_GroupesTravail, bdAccesOnglets}};
    // Indexes 4, 7 and 8 are absent: consultation has no category for students, cursus or
    // calendars. SelectionnerProfils falls back to 0 when the remembered index is one of these.
    return {{0, &ProfilsCategories_RS_Generalites, bdGeneralites},
            {1, &ProfilsCategories_RS_Matieres, bdMatiere},
            {2, &ProfilsCategories_RS_Enseignants, bdProf},
            {3, &ProfilsCategories_RS_Promotions, bdDiplome},
            {5, &ProfilsCategories_RS_Salles, bdSalle},
            {6, &ProfilsCategories_RS_Cours, bdCours},
            {9, &ProfilsBoites_RS_GroupesTravail, bdAccesOnglets}};
}

// The sentence is cut around "%d" so that the entry of the delay can stand in the middle. This
// part keeps the blank before the marker.
QString TModeleProfilsUtilisateurs::LibelleDeconnexion() {
    const QString t = LoadResString(EcrListeProfilsUtilisateurs_RS_Deconnexion);
    const qsizetype p = t.indexOf(QStringLiteral("%d"));
    // Without a marker the whole sentence goes here, and LibelleFinDeconnexion returns nothing, so
    // no text appears twice.
    return p < 0 ? t : t.left(p);
}

QString TModeleProfilsUtilisateurs::LibelleFinDeconnexion() {
    const QString t = LoadResString(EcrListeProfilsUtilisateurs_RS_Deconnexion);
    const qsizetype p = t.indexOf(QStringLiteral("%d"));
    // The 2 skips the marker itself. For "après %d min" the marker is at 6, and the text from 8
    // on, trimmed, gives "min".
    return p < 0 ? QString() : t.mid(p + 2).trimmed();
}

// The connected user comes from a callback of the administration context, which may not be set. In
// that case, as without a users table, the answer is no.
bool TModeleProfilsUtilisateurs::ConnecteEstSuperviseur() {
    const TContexteAdministration& c = ContexteAdministration();
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    const uint32_t n = c.UtilisateurConnecte ? c.UtilisateurConnecte() : 0;
    return n != 0 && utilisateurs && utilisateurs->LireLogin(n).VersChaine() == u"SPR";
}

std::vector<uint32_t> TModeleProfilsUtilisateurs::Profils() {
    TXiGroupeUtilisateurs* groupes = GetXiGroupeUtilisateurs();
    // The order is that of the index on Nom; without a table the list is empty.
    return groupes ? NumerosDansOrdreIndex(*groupes, {QStringLiteral("Nom")}) : std::vector<uint32_t>{};
}

// On false, AProfil must not be used. That covers number 0, a missing table and a profile that no
// longer exists, so callers need no separate test for each.
bool TModeleProfilsUtilisateurs::LireProfil(uint32_t AGroupe, TypeGroupeUtilisateurs& AProfil) {
    TXiGroupeUtilisateurs* groupes = GetXiGroupeUtilisateurs();
    return AGroupe != 0 && groupes && groupes->EssayerLireArticle(AGroupe, &AProfil);
}

// Only a single selected profile has details: none or several give FProfil 0. The method then
// leaves before the reload, and FDroits keeps its old content; it cannot be edited, because
// DroitsModifiables fails for profile 0.
void TModeleProfilsUtilisateurs::SelectionnerProfils(const std::vector<uint32_t>& AGroupes) {
    FProfil = AGroupes.size() == 1 ? AGroupes.front() : 0;
    if (FProfil == 0) return;
    // Must come after FProfil is set, since LigneCategorie looks among the categories of that
    // profile. With 7 remembered and a consultation profile selected, no row matches and the first
    // category is taken.
    if (LigneCategorie() < 0) FCategorie = 0;
    Recharger();
}

// Reads the profile instead of testing FProfil against 0, so the details also disappear once the
// selected profile is deleted.
bool TModeleProfilsUtilisateurs::DetailsVisibles() const {
    TypeGroupeUtilisateurs g;
    return LireProfil(FProfil, g);
}

// With no readable profile, a general title is given. Otherwise the title holds the profile's name
// in double quotes, then its kind in words.
QString TModeleProfilsUtilisateurs::TitreAutorisations() const {
    TypeGroupeUtilisateurs g;
    if (!LireProfil(FProfil, g))
        return u' ' + LoadResString(EcrListeProfilsUtilisateurs_RS_AutorisationsModification);
    return u' ' + LoadResString(EcrListeProfilsUtilisateurs_RS_AutorisationsProfil) + QStringLiteral(" \"") +
           g.Nom + QStringLiteral("\" - ") + LoadResString(EcrListeProfilsUtilisateurs_RS_Type) + u' ' +
           LibelleGenre(g.Autorisations);
}

std::vector<TCategorieProfil> TModeleProfilsUtilisateurs::CategoriesProfil() const {
    TypeGroupeUtilisateurs g;
    return LireProfil(FProfil, g) ? Categories(g.Autorisations) : std::vector<TCategorieProfil>{};
}

// Turns the lasting index into the row on screen; -1 means that this profile has no such category.
// ChoisirLigneCategorie is the way back.
int TModeleProfilsUtilisateurs::LigneCategorie() const {
    const std::vector<TCategorieProfil> c = CategoriesProfil();
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i].Index == FCategorie) return int(i);
    return -1;
}

void TModeleProfilsUtilisateurs::ChoisirLigneCategorie(int ALigne) {
    const std::vector<TCategorieProfil> c = CategoriesProfil();
    // A row outside the list is ignored and the present category stays.
    if (ALigne >= 0 && size_t(ALigne) < c.size()) FCategorie = c[size_t(ALigne)].Index;
}

TBoiteDroits TModeleProfilsUtilisateurs::BoiteCourante() const {
    const std::vector<TCategorieProfil> c = CategoriesProfil();
    const int ligne = LigneCategorie();
    // NombreBoitesDroits says that no box is to be shown, and it must not be used as a real one.
    return ligne < 0 ? NombreBoitesDroits : c[size_t(ligne)].Boite;
}

// Has to follow every change of FProfil to a profile and every write, or FDroits would describe an
// earlier state.
void TModeleProfilsUtilisateurs::Recharger() {
    TypeGroupeUtilisateurs g;
    // A missing profile reads as the consultation family's, as the rights of nobody.
    FDroits = LireProfil(FProfil, g) ? DroitsGroupe(FProfil) : EnsembleEnDroits(MasqueDroitsConsultation);
}

// An administration profile is closed to everyone, the supervisor included. The others are open to
// him at any time, and to anyone else only while no user is assigned to the profile. PeutModifier
// applies the same rule and also gives the reason.
bool TModeleProfilsUtilisateurs::DroitsModifiables() const {
    TypeGroupeUtilisateurs g;
    if (!LireProfil(FProfil, g) || g.Autorisations == GA_Admin) return false;
    TXiAffectationUtilisateur* affectations = GetXiAffectationUtilisateur();
    // Without an assignments table the profile counts as unassigned.
    return FSuperviseur || !affectations || affectations->GroupeSansAffectation(FProfil);
}

// A box with a master is live only while the master is set in FDroits, which holds the rights as
// last loaded. A box without one depends on the profile alone.
bool TModeleProfilsUtilisateurs::Active(const TCaseDroit& ACase) const {
    return DroitsModifiables() && (!ACase.Maitre || FDroits.*ACase.Maitre);
}

// Returns true when at least one write was accepted. A refusal before the first write leaves both
// FDroits and the base untouched.
bool TModeleProfilsUtilisateurs::Cliquer(const TCaseDroit& ACase, bool ACoche) {
    if (!Active(ACase)) return false;
    // A working copy: FDroits is replaced only by Recharger, so a write that fails leaves no
    // half-made change on screen.
    D droits = FDroits;
    // The last right of the work groups cannot be unticked.
    if (EstDroitGroupesTravail(ACase.Droit) && !ACoche && AucunGroupeTravail(droits, ACase.Droit))
        return false;
    droits.*ACase.Droit = ACoche;
    // Unticking a master also clears the rights that hang on it, or they would stay granted behind
    // greyed boxes. These three groups repeat the masters named in CasesDroits, so a new master
    // there needs its case here. Ticking a master sets none of them.
    if (!ACoche) {
        if (ACase.Droit == &D::ActiverUsageExclusif)
            droits.LancerPlacementAuto = droits.RepartirSalles = false;
        if (ACase.Droit == &D::ConsulterLesEnseignants)
            droits.AccederALeurOccupation = droits.ConsulterServicesEnseignants = false;
        if (ACase.Droit == &D::CreationDemande) droits.CreationDemandeSiOccupe = false;
    }
    // Follows in both directions: ticking the modification of costs grants their consultation, and
    // unticking it takes the consultation away too. Clicking the consultation box leaves the
    // modification as it is.
    if (ACase.Droit == &D::ModifierCoutHoraire) droits.ConsulterCoutHoraire = ACoche;
    bool envoye = EcrireDroitsGroupe(FProfil, droits);
    // Needed before the next test, which must see the rights as the base holds them and not the
    // copy just sent.
    Recharger();
    // The early refusal covers only the unticking of the last right. This catches a profile that
    // still has none of the five after the reload, and gives it access to the planning so that one
    // stays set.
    if (EstDroitGroupesTravail(ACase.Droit) && AucunGroupeTravail(FDroits)) {
        const TCaseDroit* planning = CaseParNomProfils("SBAutoriserAccesPlanning");
        // Checked again because the reload may have found the profile deleted or locked in the
        // meantime.
        if (planning && Active(*planning)) {
            // Starts again from the reloaded rights, so the second write does not send the first
            // copy back.
            droits = FDroits;
            droits.AutoriserAccesPlanning = true;
            // The call must stand on the left of the "or". The other way round, a first write that
            // succeeded would skip this one.
            envoye = EcrireDroitsGroupe(FProfil, droits) || envoye;
            Recharger();
        }
    }
    return envoye;
}

bool TModeleProfilsUtilisateurs::PeutModifier(uint32_t AGroupe, QString& AMessage) const {
    TypeGroupeUtilisateurs g;
    // The only refusal without a message: AMessage is left as the caller gave it, so it should be
    // empty on entry.
    if (!LireProfil(AGroupe, g)) return false;
    if (g.Autorisations == GA_Admin) {
        AMessage = LoadResString(EcrListeProfilsUtilisateurs_RS_ModificationAdministration);
        return false;
    }
    TXiAffectationUtilisateur* affectations = GetXiAffectationUtilisateur();
    // The supervisor passes before the assignments are looked at; for the others one assigned user
    // is enough to refuse.
    if (FSuperviseur || !affectations || affectations->GroupeSansAffectation(AGroupe)) return true;
    AMessage = LoadResString(EcrListeProfilsUtilisateurs_RS_ProfilAffecte);
    return false;
}

// One entry for two acts: AGroupe 0 creates a profile, any other number renames that one. AMessage
// is filled only for a name already taken; another failure is told by false alone.
bool TModeleProfilsUtilisateurs::EnregistrerNom(uint32_t AGroupe, const QString& ANom, QString& AMessage) {
    TXiGroupeUtilisateurs* groupes = GetXiGroupeUtilisateurs();
    if (!groupes) return false;
    const uint32_t existant = groupes->ChercherParNom(ANom);
    // Finding the profile itself is accepted, so confirming its own name is no conflict. For a
    // creation AGroupe is 0, so any profile found is one.
    if (existant != 0 && existant != AGroupe) {
        AMessage = LoadResString(EcrListeProfilsUtilisateurs_RS_GroupeExistant);
        return false;
    }
    if (AGroupe != 0) return ModifierNomGroupe(AGroupe, ANom);
    uint32_t cree = 0;
    // A new profile starts as a modification profile with the default rights of that kind;
    // BasculerGenre can change the kind afterwards. Its number comes back in cree and is not
    // passed on, so the caller has to find the profile in the list.
    return CreerGroupeUtilisateurs(GA_Modif, ANom, DroitsEnOctets(DroitsParDefautAutorisation(GA_Modif)),
                                   QByteArray(), cree);
}

// Looks only at the kind; whether users are assigned to the profile is a question for
// PeutModifier.
bool TModeleProfilsUtilisateurs::GenreModifiable(uint32_t AGroupe) {
    TypeGroupeUtilisateurs g;
    return LireProfil(AGroupe, g) && g.Autorisations != GA_Admin;
}

// Switches between modification and consultation. Any other kind is sent back as it was, so the
// call is made but the kind does not change.
bool TModeleProfilsUtilisateurs::BasculerGenre(uint32_t AGroupe) {
    TypeGroupeUtilisateurs g;
    if (!LireProfil(AGroupe, g)) return false;
    // A restricted modification profile keeps its kind.
    const TypeGenreAutorisation nouveau = g.Autorisations == GA_Modif     ? GA_Consult
                                          : g.Autorisations == GA_Consult ? GA_Modif
                                                                          : g.Autorisations;
    const bool envoye = ModifierAutorisationsGroupe(AGroupe, nouveau);
    // The two families have different categories, so the screen returns to the first one, which
    // both have. Without this, a profile switched to consultation while on index 7 would have no
    // current box.
    FCategorie = 0;
    // FDroits belongs to the selected profile, so switching another one must not touch it.
    if (AGroupe == FProfil) Recharger();
    return envoye;
}

// A profile with no users gets a plain question. One with users gets a first line that says so,
// then the question on a second line. An empty text means the profile is gone and there is nothing
// to ask.
QString TModeleProfilsUtilisateurs::QuestionSuppression(uint32_t AGroupe) {
    TypeGroupeUtilisateurs g;
    if (!LireProfil(AGroupe, g)) return {};
    TXiAffectationUtilisateur* affectations = GetXiAffectationUtilisateur();
    if (!affectations || affectations->GroupeSansAffectation(AGroupe))
        return LoadResString(EcrListeProfilsUtilisateurs_RS_VraimentSupprimer) + QStringLiteral(" '") +
               g.Nom + QStringLiteral("'?");
    return LoadResString(EcrListeProfilsUtilisateurs_RS_UtilisateursAffectes) + QStringLiteral(" '") + g.Nom +
           QStringLiteral("'.\r\n") + LoadResString(EcrListeProfilsUtilisateurs_RS_ConfirmerSuppression);
}

// Makes no check and asks nothing itself: the caller shows QuestionSuppression first.
bool TModeleProfilsUtilisateurs::Supprimer(uint32_t AGroupe) {
    const bool envoye = SupprimerGroupe(AGroupe, false);
    // Done even when the call fails, so the details stay hidden until SelectionnerProfils is
    // called again.
    FProfil = 0;
    return envoye;
}

bool TModeleProfilsUtilisateurs::DeconnexionAuto() const {
    TypeGroupeUtilisateurs g;
    return LireProfil(FProfil, g) && g.DeconnexionAuto;
}

// The delay is stored in seconds and shown in whole minutes, rounded down: 900 gives 15 and 119
// gives 1. Without a profile it is 0.
int TModeleProfilsUtilisateurs::DelaiMinutes() const {
    TypeGroupeUtilisateurs g;
    return LireProfil(FProfil, g) ? int(g.DelaiDeconnexion / 60) : 0;
}

bool TModeleProfilsUtilisateurs::BasculerDeconnexion() {
    TypeGroupeUtilisateurs g;
    if (!LireProfil(FProfil, g)) return false;
    // The service takes the switch and the delay together, so the stored delay is sent along
    // unchanged. It goes in seconds as read, because a detour through DelaiMinutes would lose a
    // part below one minute.
    return ModifierDeconnexionAutoGroupe(FProfil, !g.DeconnexionAuto, int32_t(g.DelaiDeconnexion));
}

// Changes the delay alone and sends the switch back as it stands, so a delay can be set while the
// automatic disconnection is off.
bool TModeleProfilsUtilisateurs::ModifierDelai(int AMinutes) {
    TypeGroupeUtilisateurs g;
    // Both limits are in minutes and are themselves accepted. A value outside them is refused, not
    // brought back to the nearest limit, and the stored delay stays.
    if (AMinutes < DelaiMinimum || AMinutes > DelaiMaximum || !LireProfil(FProfil, g)) return false;
    // Back to seconds, the reverse of DelaiMinutes: 15 minutes go out as 900.
    return ModifierDeconnexionAutoGroupe(FProfil, g.DeconnexionAuto, int32_t(AMinutes) * 60);
}

}  // namespace orv
