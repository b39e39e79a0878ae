// Interlocutors: each stands for one peer, or one group of peers, with which orders are
// exchanged. It says which end and transport carry an order, to whom it goes, which
// behaviour applies when the order names none, which formatter context its parameters
// use and which proxy lists the peer may invoke. Its number travels with every order
// (the carrier's IdentInterlocuteur), and the receiving end hands the order to its own
// interlocutor of that number, one the end (or its partner) holds.
//
//   TInterlocuteur              number, default behaviour, context, proxy lists
//   TInterlocuteurReseau        + an end and a transport; the two sends
//   TInterlocuteurClient        + one end object
//   TInterlocuteurDiffusionTCP  the server's broadcast to its clients over TCP
//   TInterlocuteurServeur       a server reached through client ends; its proxies are
//                               fetched from it on first demand
//
// Main thread only.
#pragma once

#include <QHash>
#include <QList>
#include <cstdint>
#include <exception>
#include <memory>

#include "foundation/application/ApplicationCommune.h"
#include "foundation/runtime/MulticastEvent.h"
#include "foundation/types/Proxies.h"
#include "network/orders/OrdreReseau.h"
#include "network/services/CommuniquantReseau.h"

namespace orv {

ORV_RESOURCESTRING(Interlocuteurs_RS_ListeProxiesNonRecensee, u"Liste proxies non recensée %s");
ORV_RESOURCESTRING(Interlocuteurs_RS_EnvoiConnexionClose, u"Tentative d'envoi sur connexion close");

// Selector bits of a broadcast.
inline constexpr uint32_t cSelecteurTousConnectes = 0x20;
inline constexpr uint32_t cSelecteurTousLogues = 0x40;
inline constexpr uint32_t cSelecteurBasePublieeDemandee = 0x80;

// The interlocutor's operations. The manager stores interlocutors as IInterlocuteur;
// the network asks them for this.
struct IInterlocuteurComplet : virtual IInterlocuteur, virtual IInterlocuteurOrdres {
    ORV_INTERFACE_ID("{B2D84E17-6A3C-4F95-8E21-09C7D3A6F1E8}");
    virtual Ref<IInterface> GetContexte() = 0;
    virtual void SetContexte(const Ref<IInterface>& AContexte) = 0;
    virtual int32_t GetNumero() = 0;
    virtual void SetComportementDefaut(TypeClasseComportement AComportement) = 0;
    // The null GUID gives the default list (nullptr when there is none); any other the
    // list registered under it, else raises "Liste proxies non recensée {...}".
    virtual TListeProxiesServicesInvocables* GetListeProxies(const TGUID& AIdentifiant) = 0;
    // Under the list's own network identifier; the list is not owned. Nil is ignored.
    virtual void RecenserListeProxies(TListeProxiesServicesInvocables* AListe) = 0;
    virtual void RetirerListeProxies(TListeProxiesServicesInvocables* AListe) = 0;
};

struct IInterlocuteurReseau : virtual IInterface {
    ORV_INTERFACE_ID("{15410B8F-CC05-4502-9145-121E290C774E}");
    // The end's transport is active (UDP or TCP by the interlocutor's transport).
    virtual bool EstConnecte() = 0;
    virtual Ref<ICommuniquantReseau> GetCommuniquant() = 0;
};

struct IInterlocuteurServeur : virtual IInterface {
    ORV_INTERFACE_ID("{6C2C21FA-D26E-498E-9326-4F05CA428523}");
    virtual int32_t GetIdentConnexion() = 0;
    virtual void SetIdentConnexion(int32_t AIdent) = 0;
};

class TInterlocuteur : public TObjetInterfacable, public virtual IInterlocuteurComplet {
    ORV_INTERFACES(TObjetInterfacable, IInterlocuteur, IInterlocuteurOrdres, IInterlocuteurComplet)
public:
    // The default list, when given, is owned from now on.
    explicit TInterlocuteur(int32_t ANumero,
                            std::unique_ptr<TListeProxiesServicesInvocables> AListeDefaut = {});
    ~TInterlocuteur() override;

    Ref<IInterface> GetContexte() override { return FContexte; }
    void SetContexte(const Ref<IInterface>& AContexte) override { FContexte = AContexte; }
    int32_t GetNumero() override { return FNumero; }
    TypeClasseComportement GetComportementDefaut() override { return FComportementDefaut; }
    void SetComportementDefaut(TypeClasseComportement AComportement) override {
        FComportementDefaut = AComportement;
    }
    TListeProxiesServicesInvocables* GetListeProxiesDefaut() override { return FListeProxiesDefaut.get(); }
    TListeProxiesServicesInvocables* GetListeProxies(const TGUID& AIdentifiant) override;
    void RecenserListeProxies(TListeProxiesServicesInvocables* AListe) override;
    void RetirerListeProxies(TListeProxiesServicesInvocables* AListe) override;

protected:
    std::unique_ptr<TListeProxiesServicesInvocables> FListeProxiesDefaut;

private:
    Ref<IInterface> FContexte;
    int32_t FNumero;
    TypeClasseComportement FComportementDefaut = nullptr;
    QHash<TGUID, TListeProxiesServicesInvocables*> FListesProxies;
};

class TInterlocuteurReseau : public TInterlocuteur,
                             public virtual IInterlocuteurReseau,
                             public virtual IComportementSynchrone,
                             public virtual IComportementAsynchrone {
    ORV_INTERFACES(TInterlocuteur, IInterlocuteurReseau, IComportementSynchrone, IComportementAsynchrone)
public:
    using TInterlocuteur::TInterlocuteur;

    // The destination of a send with this selector.
    virtual TypeInfosEchange GetDestination(uint32_t ASelecteur) = 0;
    Ref<ICommuniquantReseau> GetCommuniquant() override = 0;
    bool EstConnecte() override;

    // Through the end when its TCP is active (whatever the transport); otherwise the
    // result is the error "Tentative d'envoi sur connexion close" and nothing is sent.
    void EnvoyerOrdreSynchrone(TOrdreReseau* AOrdre, uint32_t ASelecteur, Ref<IResultat>& AResultat) override;
    void EnvoyerOrdreAsynchrone(TOrdreReseau* AOrdre, uint32_t ASelecteur,
                                Ref<IResultat>& AResultat) override;

    uint8_t Transport = cModeEnvoiTcp;

private:
    void Envoyer(bool ASynchrone, TOrdreReseau* AOrdre, uint32_t ASelecteur, Ref<IResultat>& AResultat);
};

// Bound to one end; asynchronous by default.
class TInterlocuteurClient : public TInterlocuteurReseau {
public:
    TInterlocuteurClient(int32_t ANumero, ICommuniquantReseau* ACommuniquant,
                         std::unique_ptr<TListeProxiesServicesInvocables> AListeDefaut = {});
    Ref<ICommuniquantReseau> GetCommuniquant() override { return FCommuniquant; }

private:
    Ref<ICommuniquantReseau> FCommuniquant;
};

// Connection 0; the kind of exchange from the selector's low byte: 0x20 every
// connected client, else 0x40 every logged-in client, else 0x80 every logged-in client
// that asked for the published base, else every connected client.
class TInterlocuteurDiffusionTCP : public TInterlocuteurClient {
public:
    using TInterlocuteurClient::TInterlocuteurClient;
    TypeInfosEchange GetDestination(uint32_t ASelecteur) override;
};

// What happens on a client end, as the client end tells its server interlocutors.
enum TypeEvenementCommunicationClient : uint8_t {
    ECC_ChangementServeursPresents = 0,
    ECC_CommunicationPrete = 1,
    ECC_DeconnexionTCP = 2,
};
struct TEvenementCommunicationClient
    : TMethode<void(ICommuniquantReseau* AClient, TypeEvenementCommunicationClient AEvenement,
                    uint32_t AIdentLocal, uint32_t AIdentConnexion)> {
    using TMethode::TMethode;
};
TMulticastEvent<TEvenementCommunicationClient>& GetEvenementCommunicationClient(
    TMulticastEventsManager& AGestionnaire);

class TInterlocuteurServeur : public TInterlocuteurReseau, public virtual IInterlocuteurServeur {
    ORV_INTERFACES(TInterlocuteurReseau, IInterlocuteurServeur)
public:
    // Synchronous by default. The events manager, when given, must outlive the
    // interlocutor.
    TInterlocuteurServeur(int32_t ANumero, QList<Ref<ICommuniquantReseau>> ACommuniquants,
                          TMulticastEventsManager* AEvenements, uint32_t ADrapeaux);
    ~TInterlocuteurServeur() override;

    // (IdentConnexion, GE_Unique), whatever the selector.
    TypeInfosEchange GetDestination(uint32_t ASelecteur) override;
    // The first end whose TCP is active; nil when none.
    Ref<ICommuniquantReseau> GetCommuniquant() override;
    // Loaded from the server on first demand; a failed load gives nullptr and is tried
    // again on the next demand.
    TListeProxiesServicesInvocables* GetListeProxiesDefaut() override;
    // As inherited, except that the null GUID whose load failed raises the load's own
    // exception: the caller learns why (link down, refusal of the peer) rather than that
    // no list is known.
    TListeProxiesServicesInvocables* GetListeProxies(const TGUID& AIdentifiant) override;
    // The default list's proxies hold this interlocutor through their invoker, so it is
    // not freed while the list is loaded: whoever lets the interlocutor go without a
    // disconnection drops the list first.
    void OublierListeProxiesDefaut() { FListeProxiesDefaut.reset(); }
    // Lets the ends and the events manager go before they do: a proxy still held (a users
    // service an import kept) may keep the interlocutor past them, and it must then reach
    // neither. Afterwards it has no end, so its calls fail as on a closed link.
    void Detacher();
    int32_t GetIdentConnexion() override { return FIdentConnexion; }
    void SetIdentConnexion(int32_t AIdent) override { FIdentConnexion = AIdent; }
    uint32_t Drapeaux() const { return FDrapeaux; }

    void SurCommunicationClient(ICommuniquantReseau* AClient, TypeEvenementCommunicationClient AEvenement,
                                uint32_t AIdentLocal, uint32_t AIdentConnexion);

protected:
    // Fills a fresh list with the server's proxies, asking them through this
    // interlocutor (remote invocation); raises on failure.
    virtual void ChargerProxies(TListeProxiesServicesInvocables& AListe);

private:
    QList<Ref<ICommuniquantReseau>> FCommuniquants;
    TMulticastEventsManager* FEvenements;
    uint32_t FDrapeaux;
    int32_t FIdentConnexion = 0;
    std::exception_ptr FErreurChargement;  // of the last failed load, until the next demand
};

Ref<IInterlocuteur> CreerInterlocuteurDiffusionTCP(
    int32_t ANumero, ICommuniquantReseau* AServeur,
    std::unique_ptr<TListeProxiesServicesInvocables> AListeDefaut);
Ref<IInterlocuteur> CreerInterlocuteurServeur(int32_t ANumero, QList<Ref<ICommuniquantReseau>> AClients,
                                              TMulticastEventsManager* AEvenements, uint32_t ADrapeaux);

}  // namespace orv
