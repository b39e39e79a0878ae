// "Dupliquer le planning courant": a new planning made from the planning in service, a new
// server profile on the next free port, with, as the user chooses, the planning's users
// (the same users in the same groups) and a copy of its base associated with it.
//
// The rights check is the caller's (the window asks an administrator's login first). Main
// thread only: the users-base calls wait for the controller's answers.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "foundation/runtime/ResourceString.h"
#include "model/interfaces/ContexteAppel.h"

namespace orv {

class TBaseXiUtilisateurs;
class TListeProxiesServicesInvocables;
class TNetBase;

ORV_RESOURCESTRING(DuplicationPlanning_RS_Confirmation,
                   u"La duplication du planning consiste à créer un nouveau planning à partir du planning "
                   u"ouvert.\r\nConfirmez-vous la duplication ?");
ORV_RESOURCESTRING(DuplicationPlanning_RS_EnMemeTemps, u"Vous pouvez en même temps :");
ORV_RESOURCESTRING(DuplicationPlanning_RS_RecupererUtilisateurs,
                   u"Récupérer tous les utilisateurs associés au planning");
ORV_RESOURCESTRING(DuplicationPlanning_RS_CopierBase,
                   u"Créer une copie de la base de données et l'associer au planning");
ORV_RESOURCESTRING(DuplicationPlanning_RS_CopieBase, u"Copie de la base!");

// The port a new profile gets when there is none.
inline constexpr int32_t cPortTcpProfilParDefaut = 49500;

// The two choices the confirmation offers, checked as given and read back.
struct TChoixDuplication {
    bool Utilisateurs = true;  // recreate the planning's assignments for the new one
    bool Base = false;         // copy the base and associate the copy (only with a base file)
};
// Shows ATexte with the heading AEnMemeTemps over the two boxes; True on Yes. ABaseActive:
// whether the base's box can be checked (the base has a file).
using TConfirmationDuplication = std::function<bool(const QString& ATexte, const QString& AEnMemeTemps,
                                                    bool ABaseActive, TChoixDuplication& AChoix)>;
// The window installs its confirmation with options, two boxes under the heading; unset,
// the model's view asks the bare question, and its headless answer is no.
void DefinirConfirmationDuplication(TConfirmationDuplication AConfirmation);

// What the window does to associate a base with a planning (its ModifierBaseAssociee):
// the planning's Ident, the base's file, whether it is a planning's copy.
using TModifierBaseAssociee =
    std::function<bool(uint32_t AIdentProfil, const QString& ANomBase, bool APourCopiePlanning)>;

// Duplicates the planning of Ident AIdentPlanning. AUtilisateurs: the users base (the
// server's copy), whose services (AServices, nil: the base's own list) make every change.
// ABaseCourante: the planning's base, nil when none; copied on behalf of AAppelant.
// AModifierBaseAssociee unset: the profile service is called with AIdentConnexion.
// Answers the new profile's number; 0 when the planning is unknown, the user said No, or
// the profile could not be created (nothing else is then done). A copy of the base that
// fails is not associated; an assignment refused is passed over.
uint32_t DupliquerPlanning(uint32_t AIdentPlanning, TBaseXiUtilisateurs& AUtilisateurs,
                           TNetBase* ABaseCourante, const TypeAppelant& AAppelant, int32_t AIdentConnexion,
                           const TModifierBaseAssociee& AModifierBaseAssociee = {},
                           const TListeProxiesServicesInvocables* AServices = nullptr);

// The first name of the copy sequence of ANom (bounds 0, 100 and 32) that no profile of
// AUtilisateurs carries; the last tried when the sequence runs out.
QString NomProfilCopie(TBaseXiUtilisateurs& AUtilisateurs, const QString& ANom);
// The first file of the copy sequence of the base file ACheminBase (in its folder, bounds
// 0, 100 and 1000, ".orv") that does not exist; the last tried when the sequence runs out.
QString NomFichierCopieBase(const QString& ACheminBase);

}  // namespace orv
