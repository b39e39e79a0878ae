// The data server: the server end whose partner is the client end linked to the
// controller. The controller decides every login: identification, authentication and
// login of each client are relayed to it unchanged and its answers come back through
// the partner. Each order a logged-in client sends runs here as that client's user,
// inside a processing step of the served base when it is a request; an order whose
// class or interlocutor this server does not serve goes on to the controller.
// Main thread only.
#pragma once

#include <map>
#include <memory>

#include "network/ends/AutorisationOrdres.h"
#include "network/ends/KxExtremites.h"
#include "network/ends/Serveur.h"
#include "network/invocation/InvocationServices.h"
#include "network/services/GestionModeExclusif.h"
#include "network/tcp/ParametreSecuriteClientServeur.h"

namespace orv {

ORV_RESOURCESTRING(KxServeurDonnees_RS_RetransmissionImpossible,
                   u"Impossible de retransmettre l'ordre réseau au destinataire approprié (non actif) !");
ORV_RESOURCESTRING(KxServeurDonnees_RS_OrdreInterdit, u"Ordre réseau \"%s\" refusé sur cette connexion");
ORV_RESOURCESTRING(KxServeurDonnees_RS_Anomalie, u"Anomalie");

// Who a client's orders run for. The user comes from the login the controller granted,
// never from the kind of program the peer says it is. Only the guest of a link admitted as
// the web front end (TypeClientIP::GenreAdmis) acts as the super-user: it keeps its own
// rights and filters for its users.
TypeAppelant AppelantDuClient(const TypeClientIP& AClient);
// The caller of the client on connection AIdentConnexion (ClientDeConnexion, AppelantDuClient);
// none when no server is registered or the connection is gone.
std::optional<TypeAppelant> AppelantDeConnexion(int32_t AIdentConnexion);

class TKxServeurDonnees : public TKxServeur, public virtual IServeurDonnees {
    ORV_INTERFACES(TKxServeur, IServeurDonnees)
public:
    // AAutorisation decides on every order of a client (not owned, outlives the end; the
    // server program builds it). APipeline runs every local order of a client and its
    // invocations; without one, every client order names nobody and is refused
    // (EContexteAppelAbsent), answered and journaled.
    TKxServeurDonnees(IFabriqueMinuteries* AMinuteries, IAutorisationOrdres& AAutorisation,
                      Ref<IPipelineAppels> APipeline = {});
    ~TKxServeurDonnees() override;

    void DefinirSupportBase(IBaseDeDonnees* ABase) override { FSupportBase = Ref<IBaseDeDonnees>(ABase); }
    IBaseDeDonnees* SupportBase() const { return FSupportBase.get(); }
    // The end linked to the controller; nullptr without partner.
    TKxClient* PartenaireClient() const { return dynamic_cast<TKxClient*>(Partenaire); }

    // The exclusive mode's state follows this server's connected clients. Declares the
    // mode's orders. Held; nullptr unplugs. What it refuses is the authorisation's, which
    // is told the same state (TAutorisationOrdresServeurDonnees::DefinirModeExclusif).
    void BrancherModeExclusif(TGestionEtatModeExclusifServeur* AEtat);
    // Where the state's owner has a change of the exclusive mode told: every logged-in
    // client through interlocutor 1, or one client through its own link; nullptr: nowhere.
    IInterlocuteur* InterlocuteurModeExclusif(TypeGenreProcess AGenre, int32_t AIdentConnexion);
    // The security settings act on this server's blacklist and presence limitation; the
    // saved settings are then applied, their level first. Held; nullptr unplugs them (the
    // blacklist stays, as the settings left it).
    void BrancherSecurite(TParametreSecuriteClientServeur* AParametres);
    TParametreSecuriteClientServeur* Securite() const { return FSecurite.get(); }

    // Only an exception that asks the server to stop acts: both communications stop with
    // cause 4 and the server journal says why. Others were already answered.
    void GestionExceptionArretServeur(const std::exception& AException, const QString& AContexte);

protected:
    void TraiterConnexion(int32_t AIdentConnexion) override;
    // A connection relayed through a client's link is announced to the controller as a
    // direct one is; the carrier learns its number once the controller has numbered it.
    void TraiterConnexionRelayee(uint32_t AJeton, int32_t AIdentConnexion) override;
    // A client that says it leaves: its direct link closes with every connection it
    // carries; a connection relayed through a link goes alone, the link stays.
    void TraiterDeconnexionApplicatif(int32_t AIdentConnexion, uint8_t ACause, TDateTime AParametre) override;
    // The authorisation's route: run here as the client's user, relay to the controller,
    // or refuse.
    void RouterOrdreReseau(uint8_t AMode, const QString& AClasse, uint32_t AValeur,
                           uint32_t AIdentInterlocuteur, const uint8_t* ADonnees, uint32_t ATaille,
                           int32_t AOrigine) override;
    void AvantExecutionOrdre(TOrdreReseau& AOrdre, TExecutionOrdre& AExecution) override;
    void ApresExecutionOrdre(TOrdreReseau& AOrdre) override;
    // Relayed to the controller, which decides.
    void TraiterDemandeLogin(int32_t AOrigine, const uint8_t* AOctets) override;
    void TraiterAnnulationLogin(int32_t AOrigine) override;
    // A direct client's record (TCP): TraiterHostClient.
    void ReceptionHostClient(TCommunicationIp& ACommunication, int32_t AIdentConnexion,
                             const TypeEnvoiHostClient& AHost) override;

private:
    // True when the controller was asked to number the connection; otherwise it was
    // numbered here (no partner) or dropped (partner down).
    bool AnnoncerAuControleur(int32_t AIdentConnexion);
    void RelayerEtapeLogin(uint32_t AOrdreId, int32_t AOrigine, const uint8_t* AOctets, uint32_t ATaille);
    void TraiterHostClient(int32_t AIdentConnexion, const TypeEnvoiHostClient& AHost);
    // Sends the carrier on to the controller, or answers the exception when it is down.
    void RelayerOrdre(const TypeClientIP& AClient, const QString& AClasse, uint32_t AValeur,
                      uint32_t AIdentInterlocuteur, const uint8_t* ADonnees, uint32_t ATaille);
    void RepondreException(const QString& AMessage, int32_t AOrigine, uint32_t AIdentInterlocuteur);
    // The execute step of an order routed here, on behalf of AClient.
    void ExecuterOrdreClient(const TypeClientIP& AClient, const QString& AClasse,
                             uint32_t AIdentInterlocuteur, const uint8_t* ADonnees, uint32_t ATaille);
    // An order of a client not logged in: " Réponse forcée sur requete non autorisée"
    // when the order expects an answer (or cannot be read), nothing otherwise.
    void RefuserAvantLogin(int32_t AOrigine, uint32_t AIdentInterlocuteur, const uint8_t* ADonnees,
                           uint32_t ATaille);

    void ClientsConnectesPublies(TPublisher* ASender, TypeEvenement AEvenement, void* AArgument);
    void ClientsConnectesChanges(TypeGenreChangementClientsConnectes AGenre, int32_t AIdentConnexion);

    Ref<IBaseDeDonnees> FSupportBase;
    Ref<IPipelineAppels> FPipeline;
    Ref<TGestionEtatModeExclusifServeur> FModeExclusif;
    std::map<int32_t, Ref<IInterlocuteur>> FInterlocuteursConnexion;  // one per client told alone
    Ref<TParametreSecuriteClientServeur> FSecurite;
    int32_t FProfondeurRequetes = 0;  // requests under way, nested through synchronous waits
};

}  // namespace orv
