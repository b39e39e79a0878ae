// The data server as the program wires it, pointed at the controller's stand-in in
// direct mode: the server end listening on 127.0.0.1 (port 0), its partner client end
// logged into the stand-in as a data server, the users-base copy registered, a call
// pipeline that notes the context of each client order, interlocutor 1 (the server's
// broadcast) and 8 (the link to the controller).
// Test clients connect to Serveur.PortEcoute().
#pragma once

#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include "network/ends/KxServeurDonnees.h"
#include "network/invocation/InvocationServices.h"
#include "network/services/Interlocuteurs.h"
#include "peers/controller/ControleurEssai.h"
#include "support/EcouteurExtremiteEssai.h"

namespace orv::test {

// Runs each order under its context, which it keeps while the order runs (innermost last),
// and each invocation in its transaction as the server's pipeline does.
class TPipelineEssai : public TObjetInterfacable, public virtual IPipelineAppels {
    ORV_INTERFACES(TObjetInterfacable, IPipelineAppels)
public:
    TPipelineEssai() : TObjetInterfacable(true) {}
    void ExecuterOrdre(const TContexteAppel& AContexte, const std::function<void()>& AEtapes) override {
        EnCours.push_back(AContexte);
        struct TRetrait {
            std::deque<TContexteAppel>& Pile;
            ~TRetrait() { Pile.pop_back(); }
        } retrait{EnCours};
        TContexteAppel& contexte = EnCours.back();
        contexte.Base = BaseXiOrdres();
        const TPorteeContexteAppel portee(contexte.Base, &contexte);
        AEtapes();
    }
    void Invoquer(TOrdreInvocationService& AOrdre, TListeProxiesServicesInvocables& AListe,
                  QByteArray& AReponse) override {
        TContexteAppel contexte = EnCours.empty() ? TContexteAppel{} : EnCours.back();
        const Ref<IInterlocuteurComplet> i = Supports<IInterlocuteurComplet>(AOrdre.Interlocuteur());
        const Ref<IInterface> format = i ? i->GetContexte() : nullptr;
        ExecuterInvocation(contexte, AListe, AOrdre.Service, AOrdre.IndiceMethode, format.get(),
                           AOrdre.Parametres, AOrdre.DonneesAnnexes, AReponse);
    }
    std::deque<TContexteAppel> EnCours;  // references stay put while orders nest
};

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
    std::unique_ptr<TControleurEssai> Controleur;
    std::unique_ptr<TGestionBaseUtilisateurs> BaseServeur;  // the data server's copy
    Ref<TPipelineEssai> Pipeline;
    // The partner's listener, given to it at creation (not through Poser: the partner
    // goes first); tests put theirs in front of it.
    TEcouteurExtremiteEssai EcouteurPartenaire;
    std::unique_ptr<TKxServeurDonnees> Serveur;
    std::unique_ptr<TKxClient> Partenaire;
    Ref<IInterlocuteur> Diffusion, VersControleur;
    std::optional<std::pair<uint8_t, uint8_t>> ReponseLoginPartenaire;

private:
    bool FPret = false;
};

}  // namespace orv::test
