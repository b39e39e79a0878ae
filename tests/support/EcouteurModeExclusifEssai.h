// The exclusive mode's listener of a test: changes told through a data server end, as the
// server program has them told, and nothing else done.
#pragma once

#include "network/ends/KxServeurDonnees.h"
#include "network/services/GestionModeExclusif.h"

namespace orv::test {

struct TEcouteurModeExclusifEssai final : IEcouteurModeExclusif {
    // Puts the listener on AEtat, taken off when it goes.
    TEcouteurModeExclusifEssai(TGestionEtatModeExclusifServeur& AEtat, TKxServeurDonnees& AServeur)
        : Etat(AEtat), Serveur(AServeur) {
        Etat.DefinirEcouteur(this);
    }
    TEcouteurModeExclusifEssai(const TEcouteurModeExclusifEssai&) = delete;
    TEcouteurModeExclusifEssai& operator=(const TEcouteurModeExclusifEssai&) = delete;
    ~TEcouteurModeExclusifEssai() { Etat.DefinirEcouteur(nullptr); }

    IInterlocuteur* InterlocuteurModeExclusif(TypeGenreProcess AGenre, int32_t AIdentConnexion) override {
        return Serveur.InterlocuteurModeExclusif(AGenre, AIdentConnexion);
    }
    void ChangementModeExclusif(bool, TypeGenreProcess, int32_t, bool, TypeActionExclusive,
                                int32_t) override {}
    void ChangementVerrouModeExclusif(bool, TypeGenreProcess, int32_t) override {}

    TGestionEtatModeExclusifServeur& Etat;
    TKxServeurDonnees& Serveur;
};

}  // namespace orv::test
