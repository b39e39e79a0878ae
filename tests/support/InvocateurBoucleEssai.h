// An invoker that sends every call straight into a proxy list in this process, keeping
// the bytes of each direction, so that a test reads a call's request and answer as a
// peer would receive them. Needs only orv_foundation_types.
#pragma once

#include <QByteArray>
#include <QList>

#include "foundation/types/Proxies.h"

namespace orv::test {

class TInvocateurBoucleEssai : public TObjetInterfacable, public virtual IInvocateurService {
    ORV_INTERFACES(TObjetInterfacable, IInvocateurService)
public:
    explicit TInvocateurBoucleEssai(TListeProxiesServicesInvocables* AListe, uint32_t ATypeDeClient = 4)
        : TObjetInterfacable(true), FListe(AListe), FTypeDeClient(ATypeDeClient) {}
    void Invoquer(const TGUID& AService, int32_t AIndice, const QByteArray& ARequete, int32_t ADrapeaux,
                  QByteArray& AReponse) override {
        DernierDrapeaux = ADrapeaux;
        Requetes << ARequete;
        if (Executer)
            Executer(*FListe, AService, AIndice, ARequete, DonneesAnnexes, AReponse);
        else
            FListe->InvoquerViaProxy(AService, AIndice, nullptr, ARequete, DonneesAnnexes, AReponse);
        Reponses << AReponse;
    }
    uint32_t GetTypeDeClient() override { return FTypeDeClient; }
    int32_t GetDrapeaux() override { return 0; }
    void SetDrapeaux(int32_t) override {}
    Ref<IInterface> GetContexte() override { return nullptr; }
    Ref<IInterface> GetInterlocuteur() override { return nullptr; }
    Ref<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { return nullptr; }
    void SetGestionDonneesAnnexes(const Ref<IGestionDonneesAnnexes>&) override {}

    // How the receiving side runs a call (a server's list: its pipeline's invocation step);
    // nil, the list's own bracket.
    using TExecuter = void (*)(TListeProxiesServicesInvocables& AListe, const TGUID& AService,
                               int32_t AIndice, const QByteArray& ARequete, const QByteArray& ADonneesAnnexes,
                               QByteArray& AReponse);
    TExecuter Executer = nullptr;
    QByteArray DonneesAnnexes;  // handed to every call
    int32_t DernierDrapeaux = 0;
    QList<QByteArray> Requetes, Reponses;  // each call's, in order

private:
    TListeProxiesServicesInvocables* FListe;
    uint32_t FTypeDeClient;
};

}  // namespace orv::test
