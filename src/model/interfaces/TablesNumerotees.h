// The planning's tables whose row numbers the service interfaces name by type
// (NumeroArticle.h), declared once each: the interfaces need their classes declared only.
#pragma once

#include "model/interfaces/NumeroArticle.h"

namespace orv {

// Internships and what they name.
ORV_TABLE_NUMEROTEE(TXiActiviteEntreprise);
ORV_TABLE_NUMEROTEE(TXiEntreprise);
ORV_TABLE_NUMEROTEE(TXiFonctionDansEntreprise);
ORV_TABLE_NUMEROTEE(TXiMaitreDeStage);
ORV_TABLE_NUMEROTEE(TXiStage);
ORV_TABLE_NUMEROTEE(TXiEleve);
ORV_TABLE_NUMEROTEE(TXiRelationRessourceEleve);
ORV_TABLE_NUMEROTEE(TXiResponsable);
ORV_TABLE_NUMEROTEE(TXiRelationEleveResponsable);
ORV_TABLE_NUMEROTEE(TXiAppel);
ORV_TABLE_NUMEROTEE(TXiAbsenceEleve);
ORV_TABLE_NUMEROTEE(TXiMotifAbsence);
ORV_TABLE_NUMEROTEE(TXiMotifAnnulation);
ORV_TABLE_NUMEROTEE(TXiEtablissement);
ORV_TABLE_NUMEROTEE(TXiGenreEtablissement);
// Users' copies, their groups, and the publication tree.
ORV_TABLE_NUMEROTEE(TXiCopieUtilisateur);
ORV_TABLE_NUMEROTEE(TXiCopieGroupeUtilisateur);
ORV_TABLE_NUMEROTEE(TXiPublicationSurInternet);
ORV_TABLE_NUMEROTEE(TXiLettreType);
ORV_TABLE_NUMEROTEE(TXiSMSType);
// Reference lists of people and places.
ORV_TABLE_NUMEROTEE(TXiCivilite);
ORV_TABLE_NUMEROTEE(TXiLienParente);
ORV_TABLE_NUMEROTEE(TXiLieu);
ORV_TABLE_NUMEROTEE(TXiModaliteAdmission);
ORV_TABLE_NUMEROTEE(TXiPays);
ORV_TABLE_NUMEROTEE(TXiProfession);
ORV_TABLE_NUMEROTEE(TXiProvince);
// Settings, subjects, sites and the documents sent.
ORV_TABLE_NUMEROTEE(TXiCalendrier);
ORV_TABLE_NUMEROTEE(TXiCoutHoraire);
ORV_TABLE_NUMEROTEE(TXiFamille);
ORV_TABLE_NUMEROTEE(TXiSousFamille);
ORV_TABLE_NUMEROTEE(TXiRelationFamille);
ORV_TABLE_NUMEROTEE(TXiEntete);
ORV_TABLE_NUMEROTEE(TXiJourFerie);
ORV_TABLE_NUMEROTEE(TXiMailType);
ORV_TABLE_NUMEROTEE(TXiMatiere);
ORV_TABLE_NUMEROTEE(TXiModule);
ORV_TABLE_NUMEROTEE(TXiCursus);
ORV_TABLE_NUMEROTEE(TXiRelationCursusModule);
ORV_TABLE_NUMEROTEE(TXiMatiereCursus);
ORV_TABLE_NUMEROTEE(TXiLibelleMatiereCursus);
ORV_TABLE_NUMEROTEE(TXiApportCursus);
ORV_TABLE_NUMEROTEE(TXiRessource);
ORV_TABLE_NUMEROTEE(TXiRessourceCursus);
ORV_TABLE_NUMEROTEE(TXiPartition);
ORV_TABLE_NUMEROTEE(TXiProgramme);
ORV_TABLE_NUMEROTEE(TXiProgrammeContenu);
ORV_TABLE_NUMEROTEE(TXiRelationMatieres);
ORV_TABLE_NUMEROTEE(TXiSite);
ORV_TABLE_NUMEROTEE(TXiSituation);
ORV_TABLE_NUMEROTEE(TXiStatutProfesseur);
ORV_TABLE_NUMEROTEE(TXiTrajetSite);
ORV_TABLE_NUMEROTEE(TXiCours);
ORV_TABLE_NUMEROTEE(TXiModeleCours);
ORV_TABLE_NUMEROTEE(TXiPonderation);
ORV_TABLE_NUMEROTEE(TXiTypologieCours);
// Courses' relations, protections, groupings, cancellations and booking requests.
ORV_TABLE_NUMEROTEE(TXiRelationCours);
ORV_TABLE_NUMEROTEE(TXiProtectionCours);
ORV_TABLE_NUMEROTEE(TXiRegroupementCours);
ORV_TABLE_NUMEROTEE(TXiAnnulationCours);
ORV_TABLE_NUMEROTEE(TXiDemandeReservation);
ORV_TABLE_NUMEROTEE(TXiDemandeReservationHistoriqueCours);
ORV_TABLE_NUMEROTEE(TXiRelationDemandeReservationHistoriqueCoursRessource);
ORV_TABLE_NUMEROTEE(TXiRelationDemandeReservationDestinataire);

// Resources: their labels, links, relations, protections and the staff.
ORV_TABLE_NUMEROTEE(TXiLibelleClasse);
ORV_TABLE_NUMEROTEE(TXiLibelleSalle);
ORV_TABLE_NUMEROTEE(TXiLiensPartie);
ORV_TABLE_NUMEROTEE(TXiPersonnel);
ORV_TABLE_NUMEROTEE(TXiProtectionRessource);
ORV_TABLE_NUMEROTEE(TXiQuotitesProfesseur);
ORV_TABLE_NUMEROTEE(TXiRelationRessourceMatiere);
ORV_TABLE_NUMEROTEE(TXiRelationRessources);

// Documents: attached files, letters and messages sent, print formats, photos, imports.
ORV_TABLE_NUMEROTEE(TXiDocumentDeStage);
ORV_TABLE_NUMEROTEE(TXiDocumentJoint);
ORV_TABLE_NUMEROTEE(TXiFichierExterne);
ORV_TABLE_NUMEROTEE(TXiFormatImpression);
ORV_TABLE_NUMEROTEE(TXiLettreEnvoyee);
ORV_TABLE_NUMEROTEE(TXiPhoto);
ORV_TABLE_NUMEROTEE(TXiRapportDImport);
ORV_TABLE_NUMEROTEE(TXiSMSEnvoye);
ORV_TABLE_NUMEROTEE(TXiSourceImportAuto);

}  // namespace orv
