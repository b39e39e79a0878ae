/*
 * Decides access by trying the cheap grounds first and the group last. A user is known here by a
 * copy number in ABase, while the users base knows the original number, so the check goes from
 * copy to original, then from the original's group back to that group's copy. A group passes only
 * if AEstNomme accepts it directly.
 */
#include "placement/ops/AccesAdministre.h"

#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/interfaces/PlanningEnService.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/TablesUtilisateurs.h"

namespace orv {

bool AccesAdministreAutorise(TBaseXiOV& ABase, const TypeAdministre& AAdministre, uint32_t AProprietaire,
                             const std::function<bool(const TypeAdministre&)>& AEstNomme) {
    const bool utilisateur = AAdministre.Genre == TypeGenreAdministre::User;
    uint32_t original = 0;
    if (utilisateur)
        if (const TypeCopieUtilisateur* copie = ABase.ObjetRequis<TXiCopieUtilisateur>()->GetPointeurArticle(
                AAdministre.NumeroAdministre, TModeArticleAbsent::Nul))
            original = copie->NoOriginal;
    if (utilisateur && UtilisateurAdministrePlanningEnService(original)) return true;
    TBaseXiUtilisateurs* utilisateurs = GetBaseXiUtilisateurs();
    const uint32_t profil = GetNumeroProfilServeurEnService();
    if (utilisateur && AAdministre.NumeroAdministre == AProprietaire) return true;
    if (AEstNomme(AAdministre)) return true;
    if (!utilisateur || original == 0 || !utilisateurs ||
        !utilisateurs->Utilisateurs()->ArticleExiste(original))
        return false;
    // The group is the one held under the profile in service; 0 means none. AEstNomme is asked
    // about the group's copy number in ABase, not the original.
    const uint32_t groupe = utilisateurs->Affectations()->GroupeUtilisateur(original, profil);
    if (groupe == 0) return false;
    const uint32_t copieGroupe = ABase.ObjetRequis<TXiCopieGroupeUtilisateur>()->GetCopieDuGroupe(groupe);
    return copieGroupe != 0 && AEstNomme(TypeAdministre{TypeGenreAdministre::Grp, copieGroupe});
}

}  // namespace orv
