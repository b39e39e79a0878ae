// Remote invocation of services: a call of a service method becomes one request order,
// TOrdreInvocationService, sent synchronously through an interlocutor; the peer finds
// the proxy list and the service the order names, runs the method on the
// implementation, and the outputs travel back in the answer of the same order. A
// refusal the service raises comes back as the answer's exception and is raised again
// at the caller.
//
// The same code runs on both sides: the server answers its clients' invocations and
// invokes the controller program's services over its own client link.
//
//   TRequeteReseau                          request orders carrying byte blocks
//   TOrdreInvocationService                 one call: list, service, slot, two blocks
//   TOrdreIdentifiantConnexion              asks the peer under which connection it knows us
//   TNetInvocateurService                   the calling side's invoker over an interlocutor
//   TServiceInvocable                       base of service implementations
//   TServiceGestionProxies                  answers RecupererProxies for its list
//   TListeProxiesServicesApplicatifServeur  a list that always has its management service
//
// Main thread only.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>

#include "foundation/types/InvocationReseau.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/ServiceGestionProxies.h"
#include "network/orders/OrdreReseau.h"
#include "network/services/Interlocuteurs.h"
#include "persistance/NetBase.h"

namespace orv {

// Base of the request orders that carry byte blocks. A block on the wire is a signed
// 32-bit length, then that many bytes.
class TRequeteReseau : public TOrdreReseau {
    ORV_CLASSE(TRequeteReseau, TOrdreReseau)
public:
    using TOrdreReseau::TOrdreReseau;

    // The base the request works on, when it works on one; nil here.
    virtual Ref<IBaseDeDonnees> GetBaseDeDonnees() { return {}; }
    // Without a behaviour, a request on a temporary base (one whose EstEnSimulation
    // answers true) runs here with the local behaviour: nobody at the other end serves
    // it. Otherwise as inherited.
    Ref<IResultat> Executer(TypeClasseComportement AComportement, uint32_t ASelecteur) override;

    static void EcrireBloc(IFormatter* AFormatter, const QByteArray& AOctets);
    // A negative length or one longer than what remains of the stream is a read error
    // (EReadError), never an allocation.
    static QByteArray LireBloc(IFormatter* AFormatter);
};

class TOrdreInvocationService;

// The call pipeline: the server program gives it to its server end at construction. Every
// order of a client runs through ExecuterOrdre under the order's context; an invocation
// among them runs through Invoquer, which opens the call's transaction, invokes the
// service through its descriptor and ends the transaction.
struct IPipelineAppels : virtual IInterface {
    ORV_INTERFACE_ID("{D94D5D2C-599E-4DF3-BC83-0F7AC4F42C89}");
    // AEtapes reads and executes the order with the order's context: AContexte's caller and
    // connection, on the base of orders.
    virtual void ExecuterOrdre(const TContexteAppel& AContexte,
                               const std::function<void(const TContexteAppel&)>& AEtapes) = 0;
    // The order's call on AListe for the caller of AOrdre (the order's context);
    // AReponse gets the outputs, left alone when it raises.
    virtual void Invoquer(const TContexteAppel& AOrdre, TOrdreInvocationService& AInvocation,
                          TListeProxiesServicesInvocables& AListe, QByteArray& AReponse) = 0;
};

// The invocation step of a call. The service that runs it holds AContexte for the call's
// length (TServiceInvocable::ContexteAppel). On a list whose calls run on a base (the
// server's, InstallerTransactionsAppels): checks the annex bytes, opens the call's
// transaction on the base (a simulation for "SIMULATION"), puts AContexte, which gets the
// base and the transaction, on the base too, for the local calls and tables the call
// reaches, invokes the service through its descriptor, then commits (rolls back a
// simulation) or, when the call raises, rolls back and raises again; a broken requirement
// (EAssertionFailed) is also put in the events journal, being a fault of this program
// rather than a refusal. On any other list, the list's own annex-data bracket. AReponse is
// left alone when the call raises.
void ExecuterInvocation(TContexteAppel& AContexte, TListeProxiesServicesInvocables& AListe,
                        const TGUID& AService, int32_t AIndiceMethode, IInterface* AContexteFormat,
                        const QByteArray& AParametres, const QByteArray& ADonneesAnnexes,
                        QByteArray& AReponse);
// The base a list runs its calls on; nil for a list without one.
TBaseXi* BaseDesAppels(const TListeProxiesServicesInvocables& AListe);

class TOrdreInvocationService : public TRequeteReseau {
    ORV_CLASSE(TOrdreInvocationService, TRequeteReseau)
public:
    explicit TOrdreInvocationService(bool ALibererAZero = false) : TRequeteReseau(ALibererAZero) {}
    explicit TOrdreInvocationService(IInterlocuteur* AInterlocuteur) : TRequeteReseau(AInterlocuteur) {}

    TGUID IdentifiantListe;     // the peer's list; null: the interlocutor's default list
    TGUID Service;              // the service interface
    int32_t IndiceMethode = 0;  // slot in the method table: 0 to 2 are IInterface's
    QByteArray Parametres;      // the call's inputs, as the proxy wrote them
    QByteArray DonneesAnnexes;  // from the caller's annexed-data handler; empty for none
    QByteArray Resultat;        // the call's outputs, as the peer's proxy wrote them

    // At the peer: the list from the order's interlocutor ("Liste proxies non recensée
    // %s" when there is none under IdentifiantListe), then the call through the pipeline
    // or the list ("Service
    // non recensé %s", "L'indice de méthode %d est invalide", the service's own
    // refusals). Gives no result object; exceptions go on to the end, which answers
    // with them. The pipeline and the order's context are what the end that runs it hands
    // it (a data server's); without a pipeline (a client end, a stand-in), the list runs the
    // call inside its own annex-data bracket.
    Ref<IResultat> TraiterPour(const TExecutionOrdre& AExecution) override;
    Ref<IResultat> Traiter() override { return TraiterPour(TExecutionOrdre{}); }
    // Request: the inherited request, the two GUIDs (16 raw bytes each), the slot, then
    // the two blocks. Answer: the inherited answer, then Resultat as a block.
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
};

// Parameter 1, IdentifiantConnexion, travels in the answer only; the request carries
// no parameter at all.
class TOrdreIdentifiantConnexion : public TCommandeReseau {
    ORV_CLASSE(TOrdreIdentifiantConnexion, TCommandeReseau)
    ORV_PROPRIETES_PUBLIEES(ORV_PROPRIETE(IdentifiantConnexion, uint32_t, 1))
public:
    using TCommandeReseau::TCommandeReseau;
    uint32_t IdentifiantConnexion() { return GetParametreCardinal(1); }
    void SetIdentifiantConnexion(uint32_t AValeur) { SetParametreCardinal(1, AValeur); }

    bool ParametreDansRequete(int32_t AIndex, TypeClasseFormatSerialisation& AFormat) override;
    bool ParametreDansReponse(int32_t AIndex, TypeClasseFormatSerialisation& AFormat) override;
    // At the peer: the connection the order came on.
    Ref<IResultat> Traiter() override;
};

// The connection identifier under which the peer of the interlocutor knows this end,
// asked synchronously. A send the link refuses is raised as EResultat.
uint32_t DemanderIdentifiantConnexion(IInterlocuteur* AInterlocuteur);

// Carries the invocations of the client-side proxies of one peer list.
class TNetInvocateurService : public TObjetInterfacable, public virtual IInvocateurService {
    ORV_INTERFACES(TObjetInterfacable, IInvocateurService)
public:
    TNetInvocateurService(IInterlocuteur* AInterlocuteur, const TGUID& AIdentifiantListe,
                          uint32_t ATypeDeClient);

    // One synchronous TOrdreInvocationService through the interlocutor, with the
    // annexed bytes of the handler when one is set and the selector ADrapeaux | the
    // invoker's. The outputs are the answer's block. A send the link refuses ("Tentative
    // d'envoi sur connexion close", a re-entrant send) is raised as EResultat; an
    // exception the peer answered is raised again with its class.
    void Invoquer(const TGUID& AService, int32_t AIndiceMethode, const QByteArray& ARequete,
                  int32_t ADrapeaux, QByteArray& AReponse) override;
    uint32_t GetTypeDeClient() override { return FTypeDeClient; }
    int32_t GetDrapeaux() override { return FDrapeaux; }
    void SetDrapeaux(int32_t ADrapeaux) override { FDrapeaux = ADrapeaux; }
    Ref<IInterface> GetContexte() override;
    Ref<IInterface> GetInterlocuteur() override { return Ref<IInterface>(FInterlocuteur); }
    Ref<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { return FGestion; }
    void SetGestionDonneesAnnexes(const Ref<IGestionDonneesAnnexes>& AGestion) override {
        FGestion = AGestion;
    }
    const TGUID& IdentifiantListe() const { return FIdentifiantListe; }

private:
    Ref<IInterlocuteur> FInterlocuteur;
    TGUID FIdentifiantListe;
    uint32_t FTypeDeClient;
    int32_t FDrapeaux = 0;
    Ref<IGestionDonneesAnnexes> FGestion;
};

// A new invoker towards the peer list AIdentifiantListe (the default list for the null
// GUID): selector bits 0, no annexed-data handler.
Ref<IInvocateurService> CreerInvocateurReseau(IInterlocuteur* AInterlocuteur, const TGUID& AIdentifiantListe,
                                              uint32_t ATypeDeClient);
Ref<IInvocateurService> CreerInvocateurReseauDefaut(IInterlocuteur* AInterlocuteur, uint32_t ATypeDeClient);

// Fills AListe with the proxies of the peer list the invoker targets, each bound to the
// invoker, and gives the invoker the peer's annexed-data handler (nil included). Raises
// as the remote call does.
void ChargerProxiesDistants(TListeProxiesServicesInvocables& AListe,
                            const Ref<IInvocateurService>& AInvocateur);

// Base of the service implementations. A service is made with CreerServiceInvocable on
// a list, which then holds it through the proxies it registered.
class TServiceInvocable : public TObjetInterfacable {
public:
    explicit TServiceInvocable(TListeProxiesServicesInvocables* AListe);

    // Registers a proxy of each interface the service implements.
    virtual void DeclarerProxies() = 0;
    // One interface: the proxy runs calls of AService on this object and is offered to
    // the client kinds of AMasque; it replaces any proxy under AService (nil removes it).
    void EnregistrerProxy(const TGUID& AService, const Ref<IProxyServiceInvocable>& AProxy, uint32_t AMasque);
    TListeProxiesServicesInvocables* Liste() const { return FListe; }

    // The caller of the call it runs; EContexteAppelAbsent, journaled, outside a call.
    const TypeAppelant& AppelantRequis() const;

private:
    TListeProxiesServicesInvocables* FListe;  // not owned
};

// Makes the service and registers its proxies in its list.
template <class S, class... A>
S* CreerServiceInvocable(A&&... AArguments) {
    S* service = Creer<S>(std::forward<A>(AArguments)...);
    Ref<IInterface> garde(static_cast<IInterface*>(service));  // freed here if DeclarerProxies raises
    service->DeclarerProxies();
    return service;
}

class TServiceGestionProxies : public TServiceInvocable, public virtual IServiceGestionProxies {
    ORV_INTERFACES(TServiceInvocable, IServiceGestionProxies)
public:
    using TServiceInvocable::TServiceInvocable;
    // Under its GUID, for the client kind 0x80000000 alone.
    void DeclarerProxies() override;
    void RecupererProxies(uint32_t ATypeDeClient, TypeTableauProxies& ATableauProxies,
                          Ref<IGestionDonneesAnnexes>& AGestion) override;
};

// A list with a fresh network identifier and its management service, so that it can
// always answer a request for its proxies.
class TListeProxiesServicesApplicatifServeur : public TListeProxiesServicesInvocables {
public:
    TListeProxiesServicesApplicatifServeur();
};

// The order and proxy classes of the invocation road, declared so that they can be read
// by name. Runs once; the invoker and the services call it.
void DeclarerClassesInvocation();

}  // namespace orv
