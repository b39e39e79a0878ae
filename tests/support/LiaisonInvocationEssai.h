// Two ends of one TCP link on loopback in this process, for calls that must cross the
// real wire. The server end serves its interlocutor, held under a number by that end;
// the client end sends through an interlocutor of its
// own under the same number, so that each end keeps its own formatter context. Whoever
// includes this links orv_network.
#pragma once

#include <memory>

#include "foundation/runtime/Extensions.h"
#include "network/ends/KxExtremites.h"
#include "network/invocation/InvocationServices.h"
#include "support/BoucleEvenements.h"
#include "support/KxServeurPipelineEssai.h"

namespace orv::test {

// Sends through the link's client end; it serves the lists registered with it.
class TInterlocuteurLiaisonEssai : public TInterlocuteurReseau {
public:
    TInterlocuteurLiaisonEssai(int32_t ANumero, TKxClient& AClient,
                               std::unique_ptr<TListeProxiesServicesInvocables> AListe = {})
        : TInterlocuteurReseau(ANumero, std::move(AListe)), FClient(AClient) {
        SetComportementDefaut(TComportementSynchrone::Classe());
    }
    TypeInfosEchange GetDestination(uint32_t ASelecteur) override {
        DernierSelecteur = ASelecteur;
        return {FClient.IdentConnexion(), GE_Unique};
    }
    Ref<ICommuniquantReseau> GetCommuniquant() override {
        return Ref<ICommuniquantReseau>(static_cast<ICommuniquantReseau*>(&FClient));
    }
    uint32_t DernierSelecteur = 0;  // of the last send

private:
    TKxClient& FClient;
};

class TLiaisonInvocationEssai {
public:
    static constexpr int32_t cNumero = 78;

    TLiaisonInvocationEssai() {
        AssurerApplication();
        DeclarerClassesInvocation();
        FServeur = Creer<TInterlocuteurLiaisonEssai>(cNumero, Client);
        GardeServeur = Ref<IInterlocuteur>(static_cast<IInterlocuteur*>(FServeur));
        FClientInterlocuteur = Creer<TInterlocuteurLiaisonEssai>(cNumero, Client);
        GardeClient = Ref<IInterlocuteur>(static_cast<IInterlocuteur*>(FClientInterlocuteur));
        Serveur.TenirInterlocuteur(cNumero, GardeServeur);
        Connecte = Serveur.OuvrirCommunications(cCommunicationTcp);
        Client.CommunicationTcpClient().AdresseServeur = QStringLiteral("127.0.0.1");
        Client.DefinirPortTcpServeur(QString::number(Serveur.PortEcoute()));
        Connecte = Connecte && Client.OuvrirCommunications(cCommunicationTcp) &&
                   AttendreQue([&] { return Client.IdentConnexion() != 0; });
    }
    ~TLiaisonInvocationEssai() {
        Client.FermerCommunications(0, 0, true);
        Serveur.FermerCommunications(0, 0, true);
        Serveur.OublierInterlocuteurs();
    }

    // The interlocutor that runs what arrives at the server end, and the client's.
    IInterlocuteurComplet& InterlocuteurServeur() const { return *FServeur; }
    IInterlocuteurComplet& InterlocuteurClient() const { return *FClientInterlocuteur; }
    // An invoker of the client end, calling the server's list AListe.
    Ref<IInvocateurService> Invocateur(const TListeProxiesServicesInvocables& AListe,
                                       uint32_t ATypeDeClient) {
        return CreerInvocateurReseau(static_cast<IInterlocuteur*>(FClientInterlocuteur),
                                     AListe.IdentifiantReseau(), ATypeDeClient);
    }

    test::TKxServeurPipelineEssai Serveur;  // no login: its invocations run in the server's name
    TKxClient Client{nullptr, AutorisationTousOrdres()};
    Ref<IInterlocuteur> GardeServeur, GardeClient;
    bool Connecte = false;

private:
    TInterlocuteurLiaisonEssai* FServeur = nullptr;
    TInterlocuteurLiaisonEssai* FClientInterlocuteur = nullptr;
};

}  // namespace orv::test
