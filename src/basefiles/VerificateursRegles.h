// The record rules of the planning's tables, each family adding its record verifiers to
// the table verifier it is given, in their order.
#pragma once

#include <memory>

#include "persistance/Verification.h"

namespace orv {

void AjouterReglesAppel(TVerificateurTable& AVerificateur);
void AjouterReglesCivilite(TVerificateurTable& AVerificateur);
void AjouterReglesCopieGroupeUtilisateur(TVerificateurTable& AVerificateur);
void AjouterReglesCopieUtilisateur(TVerificateurTable& AVerificateur);
void AjouterReglesCours(TVerificateurTable& AVerificateur);
void AjouterReglesDemandeReservation(TVerificateurTable& AVerificateur);
void AjouterReglesDemandeReservationHistoriqueCours(TVerificateurTable& AVerificateur);
void AjouterReglesFormatImpression(TVerificateurTable& AVerificateur);
void AjouterReglesGenreEtablissement(TVerificateurTable& AVerificateur);
void AjouterReglesLiensPartie(TVerificateurTable& AVerificateur);
void AjouterReglesMatiere(TVerificateurTable& AVerificateur);
void AjouterReglesMemoCours(TVerificateurTable& AVerificateur);
void AjouterReglesProtectionCours(TVerificateurTable& AVerificateur);
void AjouterReglesPublicationSurInternet(TVerificateurTable& AVerificateur);
// The tabs rule alone.
std::unique_ptr<TVerificationUnitaire> CreerVerificateurPublicationOnglet();
void AjouterReglesQuotitesProfesseur(TVerificateurTable& AVerificateur);
void AjouterReglesRelationEleveResponsable(TVerificateurTable& AVerificateur);
void AjouterReglesRelationAnnulationCoursRessource(TVerificateurTable& AVerificateur);
void AjouterReglesRelationFamille(TVerificateurTable& AVerificateur);
void AjouterReglesRessource(TVerificateurTable& AVerificateur);
// Added to the shared tables' verifiers by the planning's base verifier.
void AjouterReglesLettreEnvoyee(TVerificateurTable& AVerificateur);
void AjouterReglesSMSEnvoye(TVerificateurTable& AVerificateur);

}  // namespace orv
