/*
 * Adds rows to a listing and reads them back by number, where row n sits at index n - 1.
 */
#include "network/ends/AffichageUtilisateursConnectes.h"

#include "xi/Xi.h"

namespace orv {

const TypeAffUtilisateurConnecte& TAffichageListeUtilisateurConnecte::Lire(uint32_t ANumero) const {
    // Zero is refused first, as 0 - 1 would wrap to 4294967295.
    if (ANumero == 0 || ANumero > FLignes.size()) throw EExceptionArticleInexistant(nullptr, ANumero);
    return FLignes[ANumero - 1];
}

uint32_t TAffichageListeUtilisateurConnecte::AjouterUtilisateurConnecte(TypeAffUtilisateurConnecte ALigne) {
    ALigne.Affiche = true;
    ALigne.Deploye = true;
    FLignes.push_back(std::move(ALigne));
    return uint32_t(FLignes.size());
}

}  // namespace orv
