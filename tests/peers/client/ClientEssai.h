// A client program's stand-in over our own client end: it connects to a server on
// 127.0.0.1, logs in through the whole exchange (identification, authentication with
// the cipher, login) and sends orders through an interlocutor of its own, held by its
// end. What the server sends back is recorded.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/runtime/Exception.h"
#include "foundation/types/Proxies.h"
#include "foundation/types/Resultat.h"
#include "network/ends/AutorisationOrdres.h"
#include "network/ends/KxExtremites.h"
#include "network/services/Interlocuteurs.h"
#include "support/EcouteurExtremiteEssai.h"
#include "support/EcouteursReseau.h"

namespace orv {
class TBaseXiOV;
}

namespace orv::test {

struct TBaseDemoLue;

// The number of the data server's own (broadcast) interlocutor.
inline constexpr int32_t cInterlocuteurServeurDonneesEssai = 1;

class TClientEssai {
public:
    // AGenreProcess: the kind of program it says it is in its host record (GP_ServiceWeb
    // for the web front end).
    explicit TClientEssai(uint16_t APortServeur, uint8_t AGenreProcess = GP_Client);
    ~TClientEssai();
    TClientEssai(const TClientEssai&) = delete;
    TClientEssai& operator=(const TClientEssai&) = delete;

    // Connects and waits for the connection number; false when it did not come within
    // 5 s or the link dropped first.
    bool Connecter();
    // The whole login; the answer's (statut, result), nothing when none came within 5 s.
    std::optional<std::pair<uint8_t, uint8_t>> Loguer(const QString& ALogin, const QString& AMotDePasse,
                                                      uint8_t AStatut = DemandeModif);
    // The same with an extended pair, and the flag the identification starts with.
    std::optional<std::pair<uint8_t, uint8_t>> Loguer(const QString& ALogin, const QString& AMotDePasse,
                                                      const QString& ALoginEtendu,
                                                      const QString& AMotDePasseEtendu, uint8_t ADrapeau,
                                                      uint8_t AStatut);
    // Sends raw bytes as an order of that class, on the interlocutor of that number.
    void EnvoyerOrdreBrut(const QString& AClasse, const QByteArray& AOctets,
                          int32_t AInterlocuteur = cInterlocuteurServeurDonneesEssai);

    // Fetches the proxies of the services the server offers this client; then, with
    // AAvecBasePubliee and when that list holds IServiceBasePubliee, its copy of the base
    // the server publishes (RecupererCopieBase, once) and the proxies of that base's list:
    // the planning's services. Each proxy calls over this client's interlocutor. Raises as
    // the remote calls do ("Base publiée introuvable" when the server publishes none).
    // Requires: logged in.
    void ChargerProxiesDistants(bool AAvecBasePubliee = true);
    // What a client program does once connected: asks the server for its base as a stream
    // (holding no earlier copy, it sends no digests and gets the whole base), pulls it in
    // chunks and reads it into a copy of its own. From then on what arrives on the
    // interlocutor is read against that copy: the services' descriptions (a row travels in
    // its table's net form), the numbers and rows their calls carry, and the changes the
    // server sends, which the copy replays. Raises what the transfer or the read raised,
    // and Exception when the server sent no base.
    void RecupererCopieBase();
    // The copy of the served base; nil before RecupererCopieBase.
    TBaseXiOV* CopieBase() const;
    // From the next RecupererCopieBase on, what arrives is read as by a client whose copy
    // holds no table of these net names (an older program): the services' descriptions
    // and calls find none of them.
    void OmettreTablesCopie(QStringList ANoms) { FTablesOmises = std::move(ANoms); }
    // The server's own list, and its published base's (empty when it publishes none).
    TListeProxiesServicesInvocables& ProxiesServeur() { return FProxiesServeur; }
    TListeProxiesServicesInvocables& ProxiesBase() { return FProxiesBase; }
    // Brings the copy up to what the server sent before now: one round trip to the server,
    // whose answer comes after every change it sent earlier on the link, each replayed by
    // the copy as it arrives. Nothing without a copy. Raises as the remote call does.
    void RattraperCopieBase();
    // The callable proxy of I: the published base's, else the server's; nullptr when
    // neither list offers it. With a copy of the base, the copy is brought up to date
    // first (RattraperCopieBase): a call then carries the rows the server made meanwhile,
    // itself or for another client, as a user acting on what their screen shows.
    template <class I>
    TProxyServiceInvocable* Proxy() {
        RattraperCopieBase();
        for (TListeProxiesServicesInvocables* liste : {&FProxiesBase, &FProxiesServeur})
            if (liste->ProxyRecense(I::IID))
                return dynamic_cast<TProxyServiceInvocable*>(liste->GetProxy(I::IID).get());
        return nullptr;
    }
    // The message a call through the proxy of I was refused with; empty when it went
    // through, "pas de service" when neither list offers I.
    template <class I, class F>
    QString MessageRefus(F&& AAppel) {
        TProxyServiceInvocable* service = Proxy<I>();
        if (!service) return QStringLiteral("pas de service");
        try {
            AAppel(*service);
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }
    // The same as "class: message" of the result the refusal carries ("EResultat: message"
    // when it carries none); other exceptions propagate.
    template <class I, class F>
    QString ClasseEtMessageRefus(F&& AAppel) {
        TProxyServiceInvocable* service = Proxy<I>();
        if (!service) return QStringLiteral("pas de service");
        try {
            AAppel(*service);
        } catch (EResultat& e) {
            const auto* r = dynamic_cast<const TResultat*>(e.GetResultat().get());
            return (r ? r->ClassName() : QStringLiteral("EResultat")) + QStringLiteral(": ") + e.Message();
        }
        return {};
    }

    // What the web front end does with each entry a user makes: the document and its files
    // as named streams, through IServicePointNet. Raises as the remote call does (a
    // critical refusal comes back as the exception carrying it); "pas de service" when
    // neither list offers the service.
    Ref<IResultat> TraiterSaisiesNet(const QString& AXml, const std::map<QString, QByteArray>& AFlux = {});

    TKxClient& Kx() { return FKx; }
    // Orders sent through it reach the data server's interlocutor 1.
    IInterlocuteur* Interlocuteur() const { return FInterlocuteur.get(); }
    // Both directions of the link are ciphered.
    bool Chiffre() const;

    int DebutsRequete = 0, FinsRequete = 0;
    QStringList ReponsesRecues;  // class names of the answer carriers, in order
    QStringList OrdresRecus;     // class names of the order carriers, in order
    QByteArray DerniereReponse;  // the last answer carrier's data
    // The message of the exception the last answer carries; empty when it carries none.
    QString MessageDerniereException() const;
    std::vector<uint8_t> CausesDeconnexion;  // of every CM_DECONNEXION received
    QStringList MessagesRecus;               // the texts of the server's messages, in order
    bool Deconnecte = false;

private:
    // Declared first: it outlives the interlocutor that reads against it.
    std::unique_ptr<TBaseDemoLue> FCopieBase;
    TMulticastEventsManager FEvenements;
    // What the end runs of the server's orders, as a client program's; outlives the end.
    TAutorisationOrdresLienServeur FAutorisation;
    TKxClient FKx{nullptr, FAutorisation, &FEvenements};
    TEcouteurExtremiteEssai FEcouteur;  // notes what the end tells
    TEcouteurTcpEssai FEcouteurTcp;     // notes what arrives, then hands it to the end
    Ref<IInterlocuteur> FInterlocuteur;
    std::optional<std::pair<uint8_t, uint8_t>> FReponseLogin;
    QStringList FTablesOmises;
    // Declared after the interlocutor: their proxies go first.
    TListeProxiesServicesInvocables FProxiesServeur, FProxiesBase;
};

}  // namespace orv::test
