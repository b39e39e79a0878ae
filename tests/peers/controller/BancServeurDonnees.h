// The data server as the program wires it, pointed at the controller's stand-in in
// direct mode: the server end listening on 127.0.0.1 (port 0), its partner client end
// logged into the stand-in as a data server, the users-base copy registered, a call
// pipeline that notes the context of each client order, interlocutor 1 (the server's
// broadcast) and 8 (the link to the controller).
// Test clients connect to Serveur.PortEcoute(). ServirPlanning adds a planning served as
// the program serves it; Client gives clients that reach its services.
// Made after the window's bench (TBancModeleServeur) in one process, it keeps that one's
// users-base copy and data server as the process's (the registry holds one of each): its
// own copy and server then serve only what reaches them directly.
#pragma once

#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include "model/users/GenresUtilisateurs.h"
#include "network/ends/KxServeurDonnees.h"
#include "network/invocation/InvocationServices.h"
#include "network/services/Interlocuteurs.h"
#include "peers/controller/ControleurEssai.h"
#include "support/EcouteurExtremiteEssai.h"

namespace orv {
class TBaseXiOV;
}

namespace orv::test {

// Runs each order under its context, which it keeps while the order runs (innermost last),
// and each invocation in its transaction as the server's pipeline does.
class TPipelineEssai : public TObjetInterfacable, public virtual IPipelineAppels {
    ORV_INTERFACES(TObjetInterfacable, IPipelineAppels)
public:
    // ABaseOrdres: the base an order that names none of its own runs on, as the program's.
    explicit TPipelineEssai(std::function<TBaseXi*()> ABaseOrdres)
        : TObjetInterfacable(true), FBaseOrdres(std::move(ABaseOrdres)) {}
    void ExecuterOrdre(const TContexteAppel& AContexte,
                       const std::function<void(const TContexteAppel&)>& AEtapes) override {
        if (PerdreContexte) LeverContexteAppelAbsent("TPipelineEssai::ExecuterOrdre");
        EnCours.push_back(AContexte);
        struct TRetrait {
            std::deque<TContexteAppel>& Pile;
            ~TRetrait() { Pile.pop_back(); }
        } retrait{EnCours};
        TContexteAppel& contexte = EnCours.back();
        contexte.Base = FBaseOrdres();
        const TAppelOuvert nomme(contexte.Base, contexte);
        AEtapes(contexte);
    }
    void Invoquer(const TContexteAppel& AOrdre, TOrdreInvocationService& AInvocation,
                  TListeProxiesServicesInvocables& AListe, QByteArray& AReponse) override {
        TContexteAppel contexte{nullptr, nullptr, AOrdre.Appelant, int32_t(AInvocation.IdentConnexion)};
        const Ref<IInterlocuteurComplet> i = Supports<IInterlocuteurComplet>(AInvocation.Interlocuteur());
        const Ref<IInterface> format = i ? i->GetContexte() : nullptr;
        ExecuterInvocation(contexte, AListe, AInvocation.Service, AInvocation.IndiceMethode, format.get(),
                           AInvocation.Parametres, AInvocation.DonneesAnnexes, AReponse);
    }
    void DefinirBaseOrdres(std::function<TBaseXi*()> ABaseOrdres) { FBaseOrdres = std::move(ABaseOrdres); }
    std::deque<TContexteAppel> EnCours;  // references stay put while orders nest
    bool PerdreContexte = false;         // each order loses its context before it runs

private:
    std::function<TBaseXi*()> FBaseOrdres;
};

class TClientEssai;
struct TDescriptionPlanning;
struct TPlanningServiEssai;

// The program's decisions on the clients' orders; with LiensClairs, a request runs on a
// clear link too, which a real server refuses (for a bench that weighs the cipher against
// links left clear).
class TAutorisationBanc : public TAutorisationOrdresServeurDonnees {
public:
    bool Autoriser(const TypeOrdreLu& AOrdre) override;
    bool LiensClairs = false;
};

class TBancServeurDonnees {
public:
    // Everything started and the partner logged in; Pret() tells whether it worked.
    // AAvecPartenaire false: the controller is not reached (its link stays down).
    // ALiensClairs: the server end runs requests on clear links too, which a real one
    // refuses (for a bench that weighs the cipher against links set back to clear).
    explicit TBancServeurDonnees(bool AAvecPartenaire = true, bool ALiensClairs = false);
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

    // --- A served planning (BancServeurDonneesPlanning.cpp, library orv_peer_banc)

    // Generates the planning of ADescription, writes it in the folder as the demo writer
    // does, and has the server's own instantiator read and serve it as base 0: the
    // program's post-read conversion, its services published on interlocutor 1, whose list
    // offers IServiceBasePubliee. The planning in service is the controller's test
    // planning. False when the read failed.
    bool ServirPlanning(const TDescriptionPlanning& ADescription);
    // The base served, nil before ServirPlanning.
    TBaseXiOV* BaseServie() const;
    // Saves the served base to its file, then reads that file again as base 0, as the server
    // reads the base it serves; false when either failed. BaseServie() is then the base read.
    bool EnregistrerEtRelire();
    // Adds a user with a password, in the group of the level given (GA_Consult: the
    // consultation group; GA_Admin: the administration group; any other: the modification
    // group) for the test planning, through
    // the controller's changes, and waits for the data server's copy to hold it; its
    // number in the controller's base, 0 when the copy did not get it.
    uint32_t AjouterUtilisateur(const QString& ALogin, const QString& AMotDePasse,
                                TypeGenreAutorisation AAutorisation);
    // A client over loopback logged in as that user, in the status its group allows, its
    // proxies fetched (the served base's through IServiceBasePubliee); nil when the login
    // failed.
    std::unique_ptr<TClientEssai> Client(const QString& ALogin, const QString& AMotDePasse);
    // The web front end over loopback (GP_ServiceWeb), logged in as the guest with the
    // supervisor behind it as the front end logs in, its proxies fetched; nil when the
    // login failed.
    std::unique_ptr<TClientEssai> ClientWeb();

    QTemporaryDir Dossier;
    TMulticastEventsManager Evenements;
    std::unique_ptr<TControleurEssai> Controleur;
    std::unique_ptr<TGestionBaseUtilisateurs> BaseServeur;  // the data server's copy
    Ref<TPipelineEssai> Pipeline;
    // Decides on the clients' orders, as the program's; tests switch its exclusive mode.
    TAutorisationBanc Autorisation;
    // The partner's decisions on the controller's orders, as the program's link's.
    TAutorisationOrdresLienServeur AutorisationPartenaire;
    // The partner's listener, given to it at creation (not through Poser: the partner
    // goes first); tests put theirs in front of it.
    TEcouteurExtremiteEssai EcouteurPartenaire;
    std::unique_ptr<TKxServeurDonnees> Serveur;
    std::unique_ptr<TKxClient> Partenaire;
    Ref<IInterlocuteur> Diffusion, VersControleur;
    std::optional<std::pair<uint8_t, uint8_t>> ReponseLoginPartenaire;

private:
    bool FPret = false;
    // What ServirPlanning set up, taken down first; its type is known where it is made.
    std::unique_ptr<TPlanningServiEssai, void (*)(TPlanningServiEssai*)> FPlanning{nullptr, nullptr};
};

}  // namespace orv::test
