// The server's base-file manager: the time grid of a base to create is asked through the
// editor the window registers (its defaults stand when nobody is there to answer), and a
// loaded base file is recorded as the base associated with the planning in service.
#pragma once

#include <functional>

#include "server/GestionnaireFichier.h"

namespace orv {

// Asks the controller for this server's connection identifier (a synchronous order);
// registered by the start-up once linked. Raises on failure.
struct IIdentConnexionControleur : virtual IInterface {
    ORV_INTERFACE_ID("{4C6D2E91-0B7A-4F38-9E15-A3D8C27B6F40}");
    virtual int32_t DemanderIdentConnexion() = 0;
};

class TGestionnaireFichierServeur : public TGestionnaireFichier {
public:
    using TGestionnaireFichier::TGestionnaireFichier;

    // The time-grid editor: True when the user validated. Unset (no screen): the
    // parameters stay as they are and the answer is True.
    using TEditeurParametresCreation =
        std::function<bool(bool AAvecAide, TSupParametrageCreationBase& AParametres)>;
    static void DefinirEditeurParametresCreation(TEditeurParametresCreation AEditeur);
    static bool DemanderParametresCreation(bool AAvecAide, TSupParametrageCreationBase& AParametres);
    static bool ParametrerCreation(int32_t ANumeroPlanning, TSupParametrageCreationBase& AParametres);

    // Records the base file (".orv") as the planning in service's base in the users base;
    // any failure is ignored.
    void FichierCharge();

    // The journal of course operations lets go of the base before it closes.
    bool Fermer(bool AAvecAttente) override;

protected:
    // With nobody to save it (service mode, or "autosavebase"), a base the read changed
    // (its after-read conversion, a file of an earlier version) is saved at once: a
    // changed base is refused service. The copy aside keeps the file as it was read.
    void ApresLecture(bool AViderApres) override;
    // Also opens the day's journal of course operations on the base loaded when the base
    // keeps its trace ("CONSERVERTRACE").
    void ApresChargement() override;
};

// Installs the server's manager as the kind CreerGestionnaireFichier makes.
void InstallerGestionnaireFichierServeur();

}  // namespace orv
