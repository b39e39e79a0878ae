/*
 * Chooses the end, transport and destination of each order and keeps the proxy lists a peer may
 * invoke. Both sends go through Envoyer, which asks the subclass for an end with GetCommuniquant
 * and for an address with GetDestination. The server variant picks its end among several and loads
 * its default proxy list when it is first asked for. Client events give it the connection number
 * its sends need, and a disconnection drops both number and list.
 */
#include "network/services/Interlocuteurs.h"

#include "foundation/runtime/Format.h"
#include "network/invocation/InvocationServices.h"

namespace orv {

// ---------------------------------------------------------------------------
// TInterlocuteur

TInterlocuteur::TInterlocuteur(int32_t ANumero, std::unique_ptr<TListeProxiesServicesInvocables> AListeDefaut)
    : TObjetInterfacable(true), FListeProxiesDefaut(std::move(AListeDefaut)), FNumero(ANumero) {}

TInterlocuteur::~TInterlocuteur() = default;

TListeProxiesServicesInvocables* TInterlocuteur::GetListeProxies(const TGUID& AIdentifiant) {
    if (AIdentifiant.EstNul()) return GetListeProxiesDefaut();
    const auto i = FListesProxies.constFind(AIdentifiant);
    if (i == FListesProxies.constEnd())
        throw Exception(
            Format(LoadResString(Interlocuteurs_RS_ListeProxiesNonRecensee), {AIdentifiant.ToString()}));
    return i.value();
}

void TInterlocuteur::RecenserListeProxies(TListeProxiesServicesInvocables* AListe) {
    // A list registered under an identifier already present replaces the earlier one. Since the
    // pointer is not owned, a list must be withdrawn before it is destroyed.
    if (AListe) FListesProxies.insert(AListe->IdentifiantReseau(), AListe);
}

void TInterlocuteur::RetirerListeProxies(TListeProxiesServicesInvocables* AListe) {
    if (AListe) FListesProxies.remove(AListe->IdentifiantReseau());
}

// ---------------------------------------------------------------------------
// TInterlocuteurReseau

bool TInterlocuteurReseau::EstConnecte() {
    const Ref<ICommuniquantReseau> c = GetCommuniquant();
    if (!c) return false;
    if (Transport == cModeEnvoiUdp) return c->UdpActif();
    if (Transport == cModeEnvoiTcp) return c->TcpActif();
    // A transport that is neither UDP nor TCP counts as not connected, even with an end present.
    return false;
}

void TInterlocuteurReseau::Envoyer(bool ASynchrone, TOrdreReseau* AOrdre, uint32_t ASelecteur,
                                   Ref<IResultat>& AResultat) {
    // Fetched once and held for the whole send: TInterlocuteurServeur chooses its end anew at each
    // call, so a second call could return a different one from the one tested.
    const Ref<ICommuniquantReseau> c = GetCommuniquant();
    // Even a UDP send needs the TCP link: the answer comes back on it.
    if (!c || !c->TcpActif()) {
        // The failure is reported through the result and not by an exception, for asynchronous
        // sends as well.
        AResultat = Ref<IResultat>(NouvelleErreur(LoadResString(Interlocuteurs_RS_EnvoiConnexionClose)));
        return;
    }
    const TypeInfosEchange destination = GetDestination(ASelecteur);
    if (ASynchrone)
        c->EnvoyerOrdreReseauSynchrone(Transport, destination, AResultat, ASelecteur, AOrdre);
    else
        c->EnvoyerOrdreReseauAsynchrone(Transport, destination, AResultat, ASelecteur, AOrdre);
}

void TInterlocuteurReseau::EnvoyerOrdreSynchrone(TOrdreReseau* AOrdre, uint32_t ASelecteur,
                                                 Ref<IResultat>& AResultat) {
    Envoyer(true, AOrdre, ASelecteur, AResultat);
}

void TInterlocuteurReseau::EnvoyerOrdreAsynchrone(TOrdreReseau* AOrdre, uint32_t ASelecteur,
                                                  Ref<IResultat>& AResultat) {
    Envoyer(false, AOrdre, ASelecteur, AResultat);
}

// ---------------------------------------------------------------------------
// TInterlocuteurClient, TInterlocuteurDiffusionTCP

TInterlocuteurClient::TInterlocuteurClient(int32_t ANumero, ICommuniquantReseau* ACommuniquant,
                                           std::unique_ptr<TListeProxiesServicesInvocables> AListeDefaut)
    : TInterlocuteurReseau(ANumero, std::move(AListeDefaut)), FCommuniquant(ACommuniquant) {
    SetComportementDefaut(TComportementAsynchrone::Classe());
}

TypeInfosEchange TInterlocuteurDiffusionTCP::GetDestination(uint32_t ASelecteur) {
    // The bits above the low byte are ignored, and the first matching test wins: 0x1C0 is cut to
    // 0xC0, which lacks 0x20 but has 0x40, so it reaches the logged-in clients although 0x80 is
    // set too.
    const uint32_t s = ASelecteur & 0xFF;
    uint8_t genre = GE_TousConnectes;
    if (s & cSelecteurTousConnectes)
        genre = GE_TousConnectes;
    else if (s & cSelecteurTousLogues)
        genre = GE_TousLogues;
    else if (s & cSelecteurBasePublieeDemandee)
        genre = GE_TousLoguesAvecBasePublieeDemandee;
    return {0, genre};
}

// ---------------------------------------------------------------------------
// Client-communication event

TMulticastEvent<TEvenementCommunicationClient>& GetEvenementCommunicationClient(
    TMulticastEventsManager& AGestionnaire) {
    return AGestionnaire.Event<TEvenementCommunicationClient>();
}

// ---------------------------------------------------------------------------
// TInterlocuteurServeur

TInterlocuteurServeur::TInterlocuteurServeur(int32_t ANumero, QList<Ref<ICommuniquantReseau>> ACommuniquants,
                                             TMulticastEventsManager* AEvenements, uint32_t ADrapeaux)
    : TInterlocuteurReseau(ANumero),
      FCommuniquants(std::move(ACommuniquants)),
      FEvenements(AEvenements),
      FDrapeaux(ADrapeaux) {
    Transport = cModeEnvoiTcp;
    SetComportementDefaut(TComportementSynchrone::Classe());
    // The subscription holds a plain pointer to this object, so it must be removed before the
    // object goes; Detacher does that.
    if (FEvenements)
        GetEvenementCommunicationClient(*FEvenements)
            .Add({this, &TInterlocuteurServeur::SurCommunicationClient});
}

TInterlocuteurServeur::~TInterlocuteurServeur() {
    Detacher();
    // Freed here, while the derived part still exists, and not left to the base destructor: the
    // proxies in the list refer to this interlocutor through their invoker.
    FListeProxiesDefaut.reset();
}

void TInterlocuteurServeur::Detacher() {
    FCommuniquants.clear();
    if (FEvenements)
        GetEvenementCommunicationClient(*FEvenements)
            .Remove({this, &TInterlocuteurServeur::SurCommunicationClient});
    // A null pointer makes a second call, such as the destructor's after an explicit one, skip the
    // removal.
    FEvenements = nullptr;
    FIdentConnexion = 0;
}

TypeInfosEchange TInterlocuteurServeur::GetDestination(uint32_t) {
    return {FIdentConnexion, GE_Unique};
}

Ref<ICommuniquantReseau> TInterlocuteurServeur::GetCommuniquant() {
    // The order of the list is the order of preference. It is walked at each call, so the choice
    // follows the state of the links.
    for (const Ref<ICommuniquantReseau>& c : FCommuniquants)
        if (c && c->TcpActif()) return c;
    return {};
}

TListeProxiesServicesInvocables* TInterlocuteurServeur::GetListeProxiesDefaut() {
    // An earlier failure is forgotten at each demand, so the exception GetListeProxies raises
    // belongs to the attempt just made.
    FErreurChargement = nullptr;
    if (FListeProxiesDefaut) return FListeProxiesDefaut.get();
    // With no active end nothing is attempted and no error is recorded: GetListeProxies then
    // returns nullptr instead of raising.
    if (!GetCommuniquant()) return nullptr;
    // Filled apart and stored only on success, so a load that fails halfway leaves no partial list
    // to be taken for a complete one.
    auto liste = std::make_unique<TListeProxiesServicesInvocables>();
    try {
        ChargerProxies(*liste);
    } catch (const std::exception&) {
        // Tried again on the next demand; kept for GetListeProxies to report.
        FErreurChargement = std::current_exception();
        return nullptr;
    }
    FListeProxiesDefaut = std::move(liste);
    return FListeProxiesDefaut.get();
}

void TInterlocuteurServeur::ChargerProxies(TListeProxiesServicesInvocables& AListe) {
    ChargerProxiesDistants(AListe, CreerInvocateurReseauDefaut(this, 0x7FFFFFFFu));
}

TListeProxiesServicesInvocables* TInterlocuteurServeur::GetListeProxies(const TGUID& AIdentifiant) {
    if (!AIdentifiant.EstNul()) return TInterlocuteurReseau::GetListeProxies(AIdentifiant);
    TListeProxiesServicesInvocables* liste = GetListeProxiesDefaut();
    // The exchange empties the stored exception before it is raised, so one failed load is raised
    // once.
    if (!liste && FErreurChargement) std::rethrow_exception(std::exchange(FErreurChargement, nullptr));
    return liste;
}

void TInterlocuteurServeur::SurCommunicationClient(ICommuniquantReseau* AClient,
                                                   TypeEvenementCommunicationClient AEvenement,
                                                   uint32_t AIdentLocal, uint32_t AIdentConnexion) {
    // Events about ends this interlocutor does not use are ignored. After Detacher the list of
    // ends is empty, so none gets past this test.
    bool notre = false;
    for (const Ref<ICommuniquantReseau>& c : FCommuniquants)
        if (c.get() == AClient) notre = true;
    if (!notre) return;
    switch (AEvenement) {
        case ECC_CommunicationPrete:
            // GetDestination puts this number in each later send. An event with a non-zero local
            // number leaves it unchanged.
            if (AIdentLocal == 0) FIdentConnexion = int32_t(AIdentConnexion);
            break;
        case ECC_DeconnexionTCP:
            // Fetched again after a reconnection.
            FListeProxiesDefaut.reset();
            // The number belonged to the link just closed; it stays 0 until the next ready event
            // or a call to SetIdentConnexion.
            FIdentConnexion = 0;
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------

Ref<IInterlocuteur> CreerInterlocuteurDiffusionTCP(
    int32_t ANumero, ICommuniquantReseau* AServeur,
    std::unique_ptr<TListeProxiesServicesInvocables> AListeDefaut) {
    return Ref<IInterlocuteur>(Creer<TInterlocuteurDiffusionTCP>(ANumero, AServeur, std::move(AListeDefaut)));
}

Ref<IInterlocuteur> CreerInterlocuteurServeur(int32_t ANumero, QList<Ref<ICommuniquantReseau>> AClients,
                                              TMulticastEventsManager* AEvenements, uint32_t ADrapeaux) {
    return Ref<IInterlocuteur>(
        Creer<TInterlocuteurServeur>(ANumero, std::move(AClients), AEvenements, ADrapeaux));
}

}  // namespace orv
