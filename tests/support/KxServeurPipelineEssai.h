// A server end whose invocations run through a pipeline, as the data server's do, in the
// server's own name: the benches of remote invocation and notification log nobody in. A
// test drops it (Pipeline = nullptr) to see a call that names nobody. It has no decision
// object, so requests run on its clear links.
#pragma once

#include "network/ends/KxExtremites.h"
#include "network/invocation/InvocationServices.h"

namespace orv::test {

// Runs each invocation as the server's own work.
class TPipelineServeurEssai : public TObjetInterfacable, public virtual IPipelineAppels {
    ORV_INTERFACES(TObjetInterfacable, IPipelineAppels)
public:
    TPipelineServeurEssai() : TObjetInterfacable(true) {}
    void ExecuterOrdre(const TContexteAppel&, const std::function<void()>& AEtapes) override { AEtapes(); }
    void Invoquer(TOrdreInvocationService& AOrdre, TListeProxiesServicesInvocables& AListe,
                  QByteArray& AReponse) override {
        TContexteAppel contexte{nullptr, nullptr, AppelantServeur(), int32_t(AOrdre.IdentConnexion)};
        const Ref<IInterlocuteurComplet> i = Supports<IInterlocuteurComplet>(AOrdre.Interlocuteur());
        const Ref<IInterface> format = i ? i->GetContexte() : nullptr;
        ExecuterInvocation(contexte, AListe, AOrdre.Service, AOrdre.IndiceMethode, format.get(),
                           AOrdre.Parametres, AOrdre.DonneesAnnexes, AReponse);
    }
};

class TKxServeurPipelineEssai : public TKxServeur {
public:
    using TKxServeur::TKxServeur;

    Ref<IPipelineAppels> Pipeline{static_cast<IPipelineAppels*>(Creer<TPipelineServeurEssai>())};

protected:
    void AvantExecutionOrdre(TOrdreReseau& AOrdre) override {
        TKxServeur::AvantExecutionOrdre(AOrdre);
        if (auto* invocation = dynamic_cast<TOrdreInvocationService*>(&AOrdre))
            invocation->Pipeline = Pipeline.get();
    }
};

}  // namespace orv::test
