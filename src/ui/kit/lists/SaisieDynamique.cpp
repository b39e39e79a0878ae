/*
 * Keeps one process-wide input state: whoever wants an input to end only sets bits in EtatSaisie,
 * and the running input has to notice them itself.
 */
#include "ui/kit/lists/SaisieDynamique.h"

namespace orv {

uint8_t EtatSaisie = 0;

namespace {
IControleDynamiqueSaisie* ControleDynamique = nullptr;
TSaisieEnCours FonctionSaisieEnCours;
}  // namespace

void EnregistrerControleDynamique(IControleDynamiqueSaisie* AControle) {
    ControleDynamique = AControle;
}

IControleDynamiqueSaisie* ControleDynamiqueEnregistre() {
    return ControleDynamique;
}

bool SaisieEnCours() {
    if (FonctionSaisieEnCours) return FonctionSaisieEnCours();
    return ControleDynamique && ControleDynamique->EstActif();
}

void DefinirSaisieEnCours(TSaisieEnCours AFonction) {
    FonctionSaisieEnCours = std::move(AFonction);
}

bool TerminerSaisieEnCours(bool AAnnuler) {
    if (!SaisieEnCours()) return false;
    // Terminer is not called here. Starting from 0, the byte becomes 3 when abandoning and 25 when
    // validating.
    EtatSaisie |= cSaisieTerminee;
    if (AAnnuler)
        EtatSaisie |= cSaisieAbandonnee;
    else
        EtatSaisie |= cSaisieValidee | cSaisieExterieure;
    return true;
}

}  // namespace orv
