// The data server as the program wires it, pointed at the controller's stand-in in
// direct mode: the server end listening on 127.0.0.1 (port 0), its partner client end
// logged into the stand-in as a data server, the users-base copy and the connected user
// registered, interlocutor 1 (the server's broadcast) and 8 (the link to the controller).
// Test clients connect to Serveur.PortEcoute().
#pragma once

#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <utility>

#include "network/ends/KxServeurDonnees.h"
#include "network/services/GestionUtilisateurConnecte.h"
#include "network/services/Interlocuteurs.h"
#include "peers/controller/ControleurEssai.h"

namespace orv::test {

class TBancServeurDonnees {
public:
    // Everything started and the partner logged in; Pret() tells whether it worked.
    // AAvecPartenaire false: the controller is not reached (its link stays down).
    explicit TBancServeurDonnees(bool AAvecPartenaire = true);
    ~TBancServeurDonnees();
    TBancServeurDonnees(const TBancServeurDonnees&) = delete;
    TBancServeurDonnees& operator=(const TBancServeurDonnees&) = delete;

    bool Pret() const { return FPret; }
    // Connects the partner and logs it in; false when the controller's version was refused
    // (the link is then closed) or the login did not end with LoginOk.
    bool ConnecterPartenaire();
    // The users-base copy calls its services through the proxies fetched from the
    // controller over interlocutor 8 (the list stays the interlocutor's); false when
    // they could not be fetched.
    bool RelierServicesBaseUtilisateurs();

    QTemporaryDir Dossier;
    TMulticastEventsManager Evenements;
    Ref<IGestionnaireInterlocuteurs> Gestionnaire;
    std::unique_ptr<TControleurEssai> Controleur;
    std::unique_ptr<TGestionBaseUtilisateurs> BaseServeur;  // the data server's copy
    Ref<TGestionUtilisateurConnecte> Connecte;
    std::unique_ptr<TKxServeurDonnees> Serveur;
    std::unique_ptr<TKxClient> Partenaire;
    Ref<IInterlocuteur> Diffusion, VersControleur;
    std::optional<std::pair<uint8_t, uint8_t>> ReponseLoginPartenaire;

private:
    bool FPret = false;
};

}  // namespace orv::test
