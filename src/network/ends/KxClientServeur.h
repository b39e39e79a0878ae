// The end of a link between the programs of the product: it owns one TCP communication
// and, when the derived end gives one, one UDP communication; it turns network orders
// into carriers and back, sends them synchronously or asynchronously, executes the
// orders that arrive and sends back their answer or the exception they raised, and
// reports what happens on the link as events.
//
// Answers are matched to pending orders by arrival order alone. A synchronous send
// waits in a nested QEventLoop, so other events (orders arriving, timers) run meanwhile;
// a second synchronous send during that wait is refused, not queued.
//
// Main thread only.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>

#include "foundation/runtime/Minuterie.h"
#include "foundation/types/LoginCrypte.h"
#include "network/orders/OrdreReseau.h"
#include "network/services/CommuniquantReseau.h"
#include "network/tcp/AdresseIP.h"
#include "network/tcp/CommunicationTcp.h"

class QEventLoop;

namespace orv {

struct IInterlocuteurComplet;
class IAutorisationOrdres;

ORV_RESOURCESTRING(KxClientServeur_RS_Reentrance, u"EnvoyerOrdreReseauSynchrone : réentrance");
ORV_RESOURCESTRING(KxClientServeur_RS_SynchroneSansAttente,
                   u"EnvoyerOrdreReseauSynchrone : cette extrémité n'attend pas de réponse");
ORV_RESOURCESTRING(KxClientServeur_RS_PerteConnexion,
                   u"Erreur réseau : probablement dûe à une perte de connexion");
ORV_RESOURCESTRING(KxClientServeur_RS_DelaiDepasse, u"Erreur réseau : pas de réponse du serveur après %d ms");
ORV_RESOURCESTRING(KxClientServeur_RS_ReponseInattendue,
                   u"Réponse inattendue du serveur \"%0:s\" au lieu de \"%1:s\"");
ORV_RESOURCESTRING(KxClientServeur_RS_MessageServeur, u"Message du serveur");
ORV_RESOURCESTRING(KxClientServeur_RS_ErreurGenerale, u"Erreur générale");
ORV_RESOURCESTRING(KxClientServeur_RS_ErreurEnvoi, u"Erreur d'envoi");
ORV_RESOURCESTRING(KxClientServeur_RS_ErreurLecture, u"Erreur de lecture");
ORV_RESOURCESTRING(KxClientServeur_RS_ConnexionImpossible, u"Connexion impossible");
ORV_RESOURCESTRING(KxClientServeur_RS_ErreurDeconnexion, u"Erreur fermeture de connexion");
ORV_RESOURCESTRING(KxClientServeur_RS_ErreurAcceptation, u"Problème acceptation connexion cliente");
ORV_RESOURCESTRING(KxClientServeur_RS_ErreurInconnue, u"Erreur inconnue");
ORV_RESOURCESTRING(KxClientServeur_RS_ErreurReseau,
                   u"Une erreur réseau est survenue (\"%s\" sur le socket \"%s\").");
ORV_RESOURCESTRING(KxClientServeur_RS_VerifierParametres,
                   u"Vérifier les paramètres de communication et l'état des applications.");

// The name of a kind of socket error, as the network error message gives it.
QString TexteErreurSocketTcp(platform::EvenementErreurSocket AEvenement);

// MEO_Abandonne: a synchronous send that stopped waiting; its late answer is dropped, so
// that it is not taken for the answer of a later order.
enum TypeModeEnvoiOrdre : uint8_t { MEO_Synchrone = 0, MEO_Asynchrone = 1, MEO_Abandonne = 2 };

// Bits of OuvrirCommunications and FermerCommunications.
inline constexpr uint8_t cCommunicationUdp = 0x01;
inline constexpr uint8_t cCommunicationTcp = 0x02;

inline constexpr int32_t cDelaiProgressionAttente = 1500;   // ms before a wait shows its progress
inline constexpr int32_t cDelaiAttenteControleur = 30000;   // ms the controller has to answer
inline constexpr int32_t cDelaiMessageErreurSocket = 5000;  // ms a socket error stays shown

// The record of CM_ENVOYER_MESSAGE, 424 bytes little-endian, every other byte zero.
struct TypeMessageAttente {
    uint8_t Genre = 0;              // free for the sender
    int32_t IdentConnexion = 0;     // the connection addressed; 0 for all
    TypeLoginCrypte Login;          // zero when not given
    TypeLoginCrypte LoginEmetteur;  // zero for the server itself
    TDateTime Date = 0;
    QByteArray Texte;  // ANSI, cut to 255 bytes
    int32_t Numero = 0;

    QByteArray Ecrire() const;
    // False, the record untouched, unless exactly 424 bytes with a text length that fits.
    bool Lire(const uint8_t* AOctets, uint32_t ATaille);
};

// An order sent and not yet answered. A synchronous entry names the order its waiting
// send holds (and removes the entry before the order can go); an asynchronous entry
// keeps only the order's interlocutor, counted, since its sender may free the order
// before the answer comes.
struct TInfosOrdreEnAttente {
    TypeModeEnvoiOrdre Mode = MEO_Synchrone;
    TOrdreReseau* Ordre = nullptr;  // synchronous entries only; not owned
    Ref<IInterlocuteur> Interlocuteur;
};

// What an end does when a record of the users base changes. Every end adds itself to the
// process-wide change-listener lists at creation and removes itself when freed.
struct IEcouteurChangementsUtilisateurs : virtual IInterface {
    ORV_INTERFACE_ID("{A6F0392D-5C17-4B8E-9A43-7E2D16C5B0F9}");
    virtual void ChangementProfilServeur(uint8_t AGenre, uint32_t AIdent) = 0;
    virtual void ChangementUtilisateur(uint8_t AGenre, uint32_t AIdent) = 0;
    virtual void ChangementGroupeUtilisateurs(uint8_t AGenre, uint32_t AIdent) = 0;
    virtual void ChangementAffectationUtilisateur(uint8_t AGenre, uint32_t AIdent) = 0;
};

class TKxClientServeur;
class TKxServeur;
class TKxClient;
class TKxServeurDonnees;
struct TypeVersion;

// What an end of this layer tells its owner and asks of it. One listener per end
// (DefinirEcouteur), not owned; none: every event has the default written here. The
// sections name the ends that tell them.
struct IEcouteurExtremite {
    virtual ~IEcouteurExtremite() = default;

    // --- every end's
    // False refuses the opening or closing of that communication (a forced closing is not
    // asked).
    virtual bool SurRequeteActivationUdp(TKxClientServeur&) { return true; }
    virtual bool SurRequeteActivationTcp(TKxClientServeur&) { return true; }
    virtual bool SurRequeteDesactivationUdp(TKxClientServeur&) { return true; }
    virtual bool SurRequeteDesactivationTcp(TKxClientServeur&) { return true; }
    virtual void SurActivationUdp(TKxClientServeur&) {}
    virtual void SurDesactivationUdp(TKxClientServeur&) {}
    virtual void SurActivationTcp(TKxClientServeur&) {}
    virtual void SurDesactivationTcp(TKxClientServeur&) {}
    virtual void SurConnexionServeur(TKxClientServeur&, int32_t /*AIdentConnexion*/) {}
    virtual void SurDeconnexionServeur(TKxClientServeur&, int32_t /*AIdentConnexion*/) {}
    virtual void SurCommunicationPrete(TKxClientServeur&, int32_t /*AIdentConnexion*/) {}
    virtual void SurDeconnexionApplicatif(TKxClientServeur&, int32_t /*AIdentConnexion*/, uint8_t /*ACause*/,
                                          TDateTime /*AParametre*/) {}
    // A record of the users base changed (kind, identifier).
    virtual void SurChangementProfilServeur(TKxClientServeur&, uint8_t /*AGenre*/, uint32_t /*AIdent*/) {}
    virtual void SurChangementUtilisateur(TKxClientServeur&, uint8_t /*AGenre*/, uint32_t /*AIdent*/) {}
    virtual void SurChangementGroupeUtilisateurs(TKxClientServeur&, uint8_t /*AGenre*/, uint32_t /*AIdent*/) {
    }
    virtual void SurChangementAffectationUtilisateur(TKxClientServeur&, uint8_t /*AGenre*/,
                                                     uint32_t /*AIdent*/) {}
    // True: the message is handled here; false: the end shows it.
    virtual bool SurReceptionMessage(TKxClientServeur&, const TypeMessageAttente&) { return false; }
    // True: the error is handled here; false: the end shows it (a lost link aside).
    virtual bool SurErreurSocketTcp(TKxClientServeur&, platform::SocketTcp*, platform::EvenementErreurSocket,
                                    int& /*ACode*/) {
        return false;
    }

    // --- the server end's (TKxServeur)
    // Fills the server's host record after its TCP port and before its server profile:
    // the base served, its version and identifier.
    virtual void RemplirHost(TKxServeur&, TypeEnvoiHostServeur&) {}
    // The clients heard over UDP changed (TKxServeur::ClientsPresents()).
    virtual void SurChangementClientsPresents(TKxServeur&) {}
    // The local login decision of an end without partner. May change the statut and
    // result of a granted login (statut below 3) before it is answered: the client kind,
    // the record's user kind, then both by reference.
    virtual void InterventionAutoriseLogin(TKxServeur&, uint8_t /*AGenreClient*/,
                                           uint8_t /*AGenreUtilisateur*/, uint8_t& /*AStatut*/,
                                           uint8_t& /*AResultat*/) {}
    // Whether a guest login of that client kind is let in; may set the result.
    virtual bool SurVerifierAccesServeur(TKxServeur&, uint8_t& /*AResultat*/) { return true; }
    virtual bool SurVerifierAccesServeurHttp(TKxServeur&, uint8_t& /*AResultat*/) { return true; }
    virtual bool SurVerifierAccesRelais(TKxServeur&, uint8_t& /*AResultat*/) { return true; }
    virtual bool SurVerifierAccesEtendu(TKxServeur&, uint8_t /*AGenreProduit*/, uint32_t /*AIdentEtendu*/,
                                        const TypeLoginCrypte& /*ALoginEtendu*/, uint8_t& /*AResultat*/) {
        return true;
    }
    // Restricted modification is granted to a guest only on consent.
    virtual bool SurVerifierAccesRestreint(TKxServeur&, uint8_t /*AGenreProduit*/, uint32_t /*AIdentEtendu*/,
                                           const TypeLoginCrypte& /*ALoginEtendu*/, uint8_t& /*AResultat*/) {
        return false;
    }

    // --- the client end's (TKxClient)
    // The servers heard over UDP changed (CommunicationUdpClient().ServeursPresents()).
    virtual void SurChangementServeursPresents(TKxClient&) {}
    // Whether the server's version is accepted: here, the end's own judgement
    // (TKxClient::VersionServeurAcceptee).
    virtual bool OnVerifierVersionServeur(TKxClient& ASender, const TypeVersion& AVersion);
    // A server's record over TCP once its version passed; false refuses it.
    virtual bool SurReceptionHostServeur(TKxClient&, int32_t /*AIdentConnexion*/,
                                         const TypeEnvoiHostServeur&) {
        return true;
    }
    // A server's record over UDP that the end did not act on itself (the UDP server's
    // number); true: handled.
    virtual bool SurReceptionHostServeurUdp(TKxClient&, int32_t /*AIdentServeur*/,
                                            const TypeEnvoiHostServeur&) {
        return false;
    }
    // Completes the client's own host record once the end has filled it.
    virtual void RemplirHostClient(TKxClient&, TypeEnvoiHostClient&) {}
    virtual void SurReponseLogin(TKxClient&, int32_t /*AIdentConnexion*/, uint8_t /*AGenreUtilisateur*/,
                                 uint32_t /*AIdentUtilisateur*/, uint32_t /*AIdentEtendu*/,
                                 uint8_t /*AStatut*/, uint8_t /*AResultat*/) {}
    // The name a relayed client's record shows for the user the controller identified;
    // left as it is here.
    virtual void DeterminerIdentiteUtilisateur(TKxClient&, uint8_t /*AGenreUtilisateur*/,
                                               uint32_t /*AIdentUtilisateur*/, uint32_t /*AIdentEtendu*/,
                                               QString& /*AIdentite*/) {}
    // CM_DEBUT_REQUETE and CM_FIN_REQUETE of the server.
    virtual void TraiterDebutRequete(TKxClient&) {}
    virtual void TraiterFinRequete(TKxClient&) {}

    // --- the data server's (TKxServeurDonnees)
    // A client's request starts (before its processing step) or has ended.
    virtual void SurDebutRequete(TKxServeurDonnees&, int32_t /*AIdentConnexion*/) {}
    virtual void SurFinRequete(TKxServeurDonnees&, int32_t /*AIdentConnexion*/) {}
    // A client's host record, once stored and passed on to the controller.
    virtual void SurReceptionHostClient(TKxServeurDonnees&, int32_t /*AIdentConnexion*/,
                                        const TypeEnvoiHostClient&) {}
};

class TKxClientServeur : public TObjetInterfacable,
                         public virtual ICommuniquantReseau,
                         public virtual IEcouteurChangementsUtilisateurs {
    ORV_INTERFACES(TObjetInterfacable, ICommuniquantReseau, IEcouteurChangementsUtilisateurs)
public:
    // Owned by its creator (interfaces do not count it). Timers come from AMinuteries
    // (Qt's when null; not owned). AAutorisation decides on every order a peer sends
    // (not owned; it outlives the end): no end runs a peer's order without a decision.
    TKxClientServeur(IFabriqueMinuteries* AMinuteries, IAutorisationOrdres& AAutorisation);
    ~TKxClientServeur() override;

    // --- ICommuniquantReseau
    void EnvoyerOrdreReseauSynchrone(uint8_t AMode, const TypeInfosEchange& ADestination,
                                     Ref<IResultat>& AResultat, uint32_t AValeur,
                                     TOrdreReseau* AOrdre) override;
    void EnvoyerOrdreReseauAsynchrone(uint8_t AMode, const TypeInfosEchange& ADestination,
                                      Ref<IResultat>& AResultat, uint32_t AValeur,
                                      TOrdreReseau* AOrdre) override;
    bool UdpActif() override;
    bool TcpActif() override;

    // --- orders
    // Writes the executed order in answer form and sends it to connection AOrigine; an
    // order that cannot be written travels back as a TOrdreDeclencherException.
    void RepondreOrdreReseau(uint8_t AMode, TOrdreReseau& AOrdre, int32_t AOrigine);
    // Runs the order here, between AvantExecutionOrdre and ApresExecutionOrdre, and
    // answers it when it asks for an answer. Exceptions go on to the caller.
    bool ExecuterOrdreReseau(TOrdreReseau& AOrdre, uint8_t AMode, TExecutionOrdre AExecution = {});
    // The registered order class of that name deriving from TOrdreReseau; nullptr for
    // any other name.
    static const TClasse* TrouverClasseOrdre(const QString& ANomClasse);

    // --- communications
    bool OuvrirCommunications(uint8_t AQuelles);
    // AQuelles 0: both.
    void FermerCommunications(uint8_t AMode, uint8_t AQuelles = 0, bool AForcer = false);
    TCommunicationTcp* CommunicationTcp() const { return FCommunicationTcp.get(); }
    TCommunicationIp* CommunicationUdp() const { return FCommunicationUdp.get(); }

    // --- messages
    void EnvoyerMessageBrut(const TypeInfosEchange& ADestination, const TypeMessageAttente& AMessage);
    // Dated now; AIdentConnexion: the connection addressed, 0 for all.
    void ConstruireEtEnvoyerMessage(const TypeInfosEchange& ADestination, uint8_t AGenre, int32_t ANumero,
                                    const QString& ATexte, int32_t AIdentConnexion = 0);

    // --- settings, passed on to both communications
    void DefinirGenreProcess(uint8_t AGenre);
    void DefinirGenreProduit(uint8_t AGenre);
    void DefinirVersionAttendue(const QString& AVersion);
    void DefinirPortUdpLocal(const QString& APort);
    void DefinirPortUdpServeur(const QString& APort);
    void DefinirPortTcpLocal(const QString& APort);
    void DefinirPortTcpServeur(const QString& APort);
    void DefinirOptionTcp(bool AMaintienConnexion);
    void DefinirSecondeOptionTcp(uint8_t AModeConnexion);
    uint8_t GenreProcess() const { return FGenreProcess; }
    uint8_t GenreProduit() const { return FGenreProduit; }
    const QString& VersionAttendue() const { return FVersionAttendue; }
    // Local UDP and TCP ports and the server's to "0"; derived ends then put back the
    // first ports ever set.
    virtual void ReinitialiserPorts();
    const QString& PortUdpInitial() const { return FPortUdpInitial; }
    const QString& PortTcpInitial() const { return FPortTcpInitial; }

    uint8_t Role = 0;                        // 0 the data server end, 1 the end towards the controller
    TKxClientServeur* Partenaire = nullptr;  // not owned
    // How long a synchronous send waits for its answer, in ms; 0 waits until the link
    // drops. A wait past it raises, and the late answer is dropped.
    int32_t DelaiAttenteSynchrone = 0;
    uint32_t IdentProfilServeur() const { return FIdentProfilServeur; }
    void SetIdentProfilServeur(uint32_t AIdent);
    TPublisherClientServeur& Publisher() { return FPublisher; }

    // What decides whether an order read here may run, given at construction and
    // replaceable (not owned; it outlives the end).
    void DefinirAutorisation(IAutorisationOrdres& AAutorisation) { FAutorisation = &AAutorisation; }
    IAutorisationOrdres& Autorisation() const { return *FAutorisation; }

    // --- interlocutors
    // The end holds the interlocutors whose orders it carries, by number. A number
    // already held raises EListError "Doublons non autorisés"; nil is ignored.
    void TenirInterlocuteur(int32_t ANumero, const Ref<IInterlocuteur>& AInterlocuteur);
    void OublierInterlocuteurs() { FInterlocuteurs.clear(); }
    // The one this end holds under that number, else its partner's (the two ends of a
    // server answer for each other's numbers); nil when none.
    Ref<IInterlocuteurComplet> InterlocuteurTenu(int32_t ANumero) const;

    // --- state
    bool EnvoiSynchroneEnCours() const { return FEnvoiSynchroneEnCours; }
    int32_t NombreOrdresEnAttente() const { return int32_t(FOrdresEnAttente.size()); }

    // --- events: the owner's listener, not owned; nullptr: the defaults of IEcouteurExtremite
    void DefinirEcouteur(IEcouteurExtremite* AEcouteur) { FEcouteur = AEcouteur; }
    IEcouteurExtremite* Ecouteur() const { return FEcouteur; }

    // --- IEcouteurChangementsUtilisateurs: the events, then the publisher
    void ChangementProfilServeur(uint8_t AGenre, uint32_t AIdent) override;
    void ChangementUtilisateur(uint8_t AGenre, uint32_t AIdent) override;
    void ChangementGroupeUtilisateurs(uint8_t AGenre, uint32_t AIdent) override;
    void ChangementAffectationUtilisateur(uint8_t AGenre, uint32_t AIdent) override;

protected:
    // What the TCP end tells this end. An end that hears more derives it and hands it to
    // DefinirEcouteurTcp once its communications are bound; its destructor hands back this
    // one, so that nothing reaches its gone part while the base stops the link.
    struct TEcouteurTcpExtremite : IEcouteurTcp {
        explicit TEcouteurTcpExtremite(TKxClientServeur& AFin) : Fin(AFin) {}
        void OnConnexion(TCommunicationTcp&, int32_t AIdent, int32_t) override;
        void OnDeconnexion(TCommunicationTcp&, int32_t AIdent, int32_t) override;
        void OnAttributionIdentConnexion(TCommunicationTcp&, int32_t AJeton, int32_t AIdent) override;
        void OnDeconnexionApplicatif(TCommunicationTcp&, int32_t AIdent, uint8_t ACause,
                                     TDateTime AParametre) override;
        void SurErreurSocket(TCommunicationTcp&, platform::SocketTcp* ASocket,
                             platform::EvenementErreurSocket AEvenement, int& ACode) override;
        void OnReceptionOrdreReseau(TCommunicationTcp&, const sockaddr_in&, const TypeInfosEchange& AOrigine,
                                    const QString& AClasse, uint32_t AValeur, uint32_t AInterlocuteur,
                                    const uint8_t* ADonnees, uint32_t ATaille) override;
        void OnReceptionReponseOrdreReseau(TCommunicationTcp&, const TypeInfosEchange&,
                                           const QString& AClasse, const uint8_t* ADonnees,
                                           uint32_t ATaille) override;
        // The partner's peer is told by the number it knows the connection by (the record
        // is gone by now); a connection it never numbered is nothing to it.
        void OnClientDeconnecte(TCommunicationTcp&, int32_t, int32_t AIdentServeur) override;
        TKxClientServeur& Fin;
    };
    void DefinirEcouteurTcp(std::unique_ptr<TEcouteurTcpExtremite> AEcouteur);

    // What the communications ask of this end about host records (their IP listener), the
    // communication asking given: nothing here, and a server's record is taken.
    virtual void RemplirHostClient(TCommunicationIp&, TypeEnvoiHostClient&) {}
    virtual void RemplirHostServeur(TCommunicationIp&, TypeEnvoiHostServeur&) {}
    virtual void ReceptionHostClient(TCommunicationIp&, int32_t /*AIdentConnexion*/,
                                     const TypeEnvoiHostClient&) {}
    virtual bool ReceptionHostServeur(TCommunicationIp&, int32_t /*AIdentConnexion*/,
                                      const TypeEnvoiHostServeur&) {
        return true;
    }

    // The derived constructor makes the communications and hands them here.
    void LierCommunicationTcp(std::unique_ptr<TCommunicationTcp> ACommunication);
    void LierCommunicationUdp(std::unique_ptr<TCommunicationIp> ACommunication);
    IFabriqueMinuteries& Minuteries() const { return *FMinuteries; }

    // Hooks
    virtual void TraiterDesactivationTcp();
    // Whether sends are recorded to be matched with their answers (the client end).
    virtual bool AvecOrdresEnAttente() const { return false; }
    virtual bool AvecProgressionAttente() const { return false; }
    // Started after 1.5 s of a synchronous wait, stopped and released at its end.
    virtual std::unique_ptr<QObject> DemanderProgression() { return {}; }
    // A synchronous wait disables the application's other windows (false) and enables
    // them again at its end (true), so that no user action starts while it pumps events.
    // A server has no windows: nothing here.
    virtual void ActiverAutresFenetres(bool) {}
    virtual void TraiterMessage(const TypeMessageAttente& AMessage);
    // A message as it arrived on connection AOrigine; the ends that route messages
    // override it, the others show it.
    virtual void TraiterMessageRecu(const TypeMessageAttente& AMessage, int32_t AOrigine) {
        (void)AOrigine;
        TraiterMessage(AMessage);
    }
    // The authorisation's decision on an order read (Autorisation()), told the modes of
    // the TCP link the order came on.
    virtual bool AutoriserTraitementOrdreReseau(TOrdreReseau& AOrdre, int32_t AIdentConnexion);
    virtual void TraiterConnexion(int32_t AIdentConnexion);
    virtual void TraiterDeconnexion(int32_t AIdentConnexion);
    virtual void TraiterDeconnexionApplicatif(int32_t AIdentConnexion, uint8_t ACause, TDateTime AParametre);
    virtual void TraiterCommunicationPrete(int32_t AIdentConnexion);
    // A connection that a peer opened through its own link, numbered here; AJeton is
    // the number the peer asked under.
    virtual void TraiterConnexionRelayee(uint32_t AJeton, int32_t AIdentConnexion) {
        (void)AJeton;
        (void)AIdentConnexion;
    }
    virtual void TraiterSuppressionConnexion(int32_t AIdentConnexion);
    virtual void TraiterErreurSocketTcp(platform::SocketTcp* ASocket,
                                        platform::EvenementErreurSocket AEvenement, int& ACode);
    virtual void IdentProfilServeurModifie() {}
    // Before a received order runs: the end may complete what it is run with (AExecution).
    virtual void AvantExecutionOrdre(TOrdreReseau&, TExecutionOrdre&) {}
    virtual void ApresExecutionOrdre(TOrdreReseau&) {}
    // True: the order is taken as handled before it is read.
    virtual bool IntercepterOrdreReseau(const QString&, uint32_t, uint32_t, const uint8_t*, uint32_t,
                                        int32_t) {
        return false;
    }
    virtual void AvantEnvoiSynchrone() {}
    virtual void ApresEnvoiSynchrone() {}
    // The interlocutor an arriving order of that number is handed to: InterlocuteurTenu.
    virtual Ref<IInterlocuteurComplet> InterlocuteurOrdre(int32_t ANumero);

    // The route of an order that arrived in a carrier: here, IntercepterOrdreReseau, then
    // run here. The data server routes by its authorisation (run, relay or refuse).
    virtual void RouterOrdreReseau(uint8_t AMode, const QString& AClasse, uint32_t AValeur,
                                   uint32_t AIdentInterlocuteur, const uint8_t* ADonnees, uint32_t ATaille,
                                   int32_t AOrigine);
    // Reads, authorises, executes and answers an order routed here. Orders of an
    // interlocutor the end does not hold are dropped; an exception while reading or
    // executing travels back when an answer is owed, and is swallowed unless it asks the
    // server to stop. AContexte (the data server's, for a client's order) is handed to the
    // order as it runs (TExecutionOrdre).
    void ExecuterOrdreRecu(uint8_t AMode, const QString& AClasse, uint32_t AIdentInterlocuteur,
                           const uint8_t* ADonnees, uint32_t ATaille, int32_t AOrigine,
                           const TContexteAppel* AContexte = nullptr);
    // An answer carrier: matched with the oldest pending order. With nothing pending it
    // is dropped and traced.
    void RecevoirReponse(uint8_t AMode, const QString& AClasse, const uint8_t* ADonnees, uint32_t ATaille);

private:
    void Envoyer(uint8_t AMode, const TypeInfosEchange& ADestination, uint32_t AValeur, TOrdreReseau& AOrdre,
                 const QByteArray& AOctets);
    void AttendreReponse();
    void LireReponseSynchrone(TOrdreReseau& AOrdre, Ref<IResultat>& AResultat);
    void Publier(TypeEvenementClientServeur AEvenement, void* AArgument = nullptr);

    // What each communication tells this end: activation, deactivation, host records.
    struct TEcouteurIpExtremite : IEcouteurIp {
        TEcouteurIpExtremite(TKxClientServeur& AFin, bool ATcp) : Fin(AFin), Tcp(ATcp) {}
        bool OnAvantActivation(TCommunicationIp&) override;
        void OnApresActivation(TCommunicationIp&) override;
        bool OnAvantDesactivation(TCommunicationIp&) override;
        void OnApresDesactivation(TCommunicationIp&) override;
        void OnRemplirHostClient(TCommunicationIp& ACommunication, int32_t,
                                 TypeEnvoiHostClient& AHost) override {
            Fin.RemplirHostClient(ACommunication, AHost);
        }
        void OnRemplirHostServeur(TCommunicationIp& ACommunication, int32_t,
                                  TypeEnvoiHostServeur& AHost) override {
            Fin.RemplirHostServeur(ACommunication, AHost);
        }
        void OnReceptionHostClient(TCommunicationIp& ACommunication, int32_t AIdent,
                                   const TypeEnvoiHostClient& AHost) override {
            Fin.ReceptionHostClient(ACommunication, AIdent, AHost);
        }
        bool OnReceptionHostServeur(TCommunicationIp& ACommunication, int32_t AIdent, QByteArrayView,
                                    const TypeEnvoiHostServeur& AHost) override {
            return Fin.ReceptionHostServeur(ACommunication, AIdent, AHost);
        }
        TKxClientServeur& Fin;
        const bool Tcp;
    };

    IFabriqueMinuteries* FMinuteries;
    TEcouteurIpExtremite FEcouteurIpTcp{*this, true}, FEcouteurIpUdp{*this, false};  // outlive the links
    std::unique_ptr<TEcouteurTcpExtremite> FEcouteurTcp;  // outlives the link it listens to
    std::unique_ptr<TCommunicationTcp> FCommunicationTcp;
    std::unique_ptr<TCommunicationIp> FCommunicationUdp;
    TPublisherClientServeur FPublisher;
    std::deque<TInfosOrdreEnAttente> FOrdresEnAttente;
    bool FEnvoiSynchroneEnCours = false;
    bool FReponseRecue = false;
    QByteArray FReponse;
    QEventLoop* FBoucleAttente = nullptr;  // the nested loop of the running wait
    bool FDelaiDepasse = false;            // the running wait ended by its time limit
    uint8_t FGenreProcess = GP_Client;
    uint8_t FGenreProduit = 0;
    QString FVersionAttendue;
    QString FPortUdpInitial, FPortTcpInitial;
    uint32_t FIdentProfilServeur = 0;
    IAutorisationOrdres* FAutorisation;  // never null
    QMap<int32_t, Ref<IInterlocuteur>> FInterlocuteurs;

protected:
    IEcouteurExtremite* FEcouteur = nullptr;
};

}  // namespace orv
