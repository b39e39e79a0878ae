// The in-place input hook shared by every list and screen: the keys that end an input, the
// one registered in-place input control, its state byte, and TerminerSaisieEnCours, the one
// place where any control ends a running input before doing something else.
#pragma once

#include <cstdint>
#include <functional>

namespace orv {

// The key or action that ended an in-place input (order is binding).
enum TypeToucheDeValidation : uint8_t {
    tvAucune,
    tvRetour,
    tvTabulationAvant,
    tvTabulationArriere,
    tvFlecheHaut,
    tvFlecheBas,
    tvDebut,
    tvFin,
    tvPageHaut,
    tvPageBas,
    tvFlecheGauche,
    tvFlecheDroite,
};

// An in-place input control, registered for the time it runs.
class IControleDynamiqueSaisie {
public:
    virtual ~IControleDynamiqueSaisie() = default;
    // Ends the input, validating its value when AValider.
    virtual void Terminer(bool AValider) = 0;
    // The input control is visible.
    virtual bool EstActif() = 0;
};

// Bits of EtatSaisie; 0 while an input runs, which ends as soon as any bit is set.
enum : uint8_t {
    cSaisieTerminee = 1,     // ended with its value (or abandoned, with cSaisieAbandonnee)
    cSaisieAbandonnee = 2,   // ended without its value
    cSaisieErreur = 4,       // an error was raised and shown during the input
    cSaisieValidee = 8,      // ended by a validation key
    cSaisieExterieure = 16,  // ended from outside (focus lost, another action)
};

// The state byte of the running input.
extern uint8_t EtatSaisie;

// Registers the in-place input control, or clears the registration with nullptr. The
// registration does not own the control.
void EnregistrerControleDynamique(IControleDynamiqueSaisie* AControle);
IControleDynamiqueSaisie* ControleDynamiqueEnregistre();

// Whether an input runs; replaceable (nullptr restores the default: a control is
// registered and EstActif).
using TSaisieEnCours = std::function<bool()>;
bool SaisieEnCours();
void DefinirSaisieEnCours(TSaisieEnCours AFonction);

// When an input runs, asks it to end: without its value when AAnnuler, else with it as if
// validated from outside. Answers whether an input was running; callers that get true drop
// their own action. Never raises.
bool TerminerSaisieEnCours(bool AAnnuler);

}  // namespace orv
