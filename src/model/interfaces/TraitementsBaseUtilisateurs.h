// The treatments through which the administration screens and the main window change
// the users base: each finds its service in the users base's own list of service
// proxies, makes one call and answers whether it went through. Any failure on the way
// (no manager, no base, no service, a refusal) answers false; what to tell the user is
// the caller's business.
#pragma once

#include <QString>
#include <cstdint>

#include "model/users/TablesUtilisateurs.h"

namespace orv {

// --- user assignments
// Creates the assignment; the new number is dropped (read the table to learn it).
bool TraitementCreerAffectation(const TypeAffectationUtilisateur& AAffectation);
// Puts the user in that group for that planning: creates the assignment when the user
// has none there, changes its group otherwise; true at once, without any call, when
// the group is already that one. False without a users base.
bool TraitementAffecterGroupe(uint32_t ANumeroUtilisateur, uint32_t ANumeroGroupeUtilisateurs,
                              uint32_t ANumeroProfilServeur);
bool TraitementSupprimerAffectation(uint32_t ANumeroAffectation);

// --- users
// A standard user, a supervisor... as AGenre says; ANumeroCree receives its number.
bool TraitementCreerUtilisateur(const QString& ACivilite, const QString& ANom, const QString& APrenom,
                                const TypeLoginCrypte& ALogin, TypeGenreUtilisateur AGenre,
                                uint32_t& ANumeroCree);
bool TraitementModifierEmailUtilisateur(uint32_t ANumeroUtilisateur, const QString& AEmail);

// --- server profiles
// ANumeroCree receives the new profile's number on success.
bool TraitementCreerProfilServeur(const TypeProfilServeur& AProfil, uint32_t& ANumeroCree);
// Both refuse a connection identifier of 0 before any call.
bool TraitementModifierPlanningCharge(uint32_t ANumeroProfilServeur, int32_t AIdentConnexion, bool ACharge,
                                      const QString& ANomPosteHote);
bool TraitementModifierPlanningEnService(uint32_t ANumeroProfilServeur, int32_t AIdentConnexion,
                                         bool AEnService);
bool TraitementSupprimerProfilServeur(uint32_t ANumeroProfilServeur);
bool TraitementModifierNomProfilServeur(uint32_t ANumeroProfilServeur, const QString& ANom);
bool TraitementModifierPortTcpProfilServeur(uint32_t ANumeroProfilServeur, const QString& APortTcp);
bool TraitementSupprimerAssociationPosteHote(uint32_t ANumeroProfilServeur);

}  // namespace orv
