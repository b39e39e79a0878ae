// A server end whose invocations run through a pipeline, as the data server's do, in the
// server's own name: the benches of remote invocation and notification log nobody in. A
// test drops it (Pipeline = nullptr) to see a call that names nobody. It has no decision
// object, so requests run on its clear links.
#pragma once

#include "network/ends/KxExtremites.h"
#include "network/invocation/InvocationServices.h"
#include "support/AutorisationEssai.h"

namespace orv::test {

// Runs each invocation as the server's own work.
class TPipelineServeurEssai : public TObjetInterfacable, public virtual IPipelineAppels {
    ORV_INTERFACES(TObjetInterfacable, IPipelineAppels)
public:
    TPipelineServeurEssai() : TObjetInterfacable(true) {}
    void ExecuterOrdre(const TContexteAppel& AContexte,
                       const std::function<void(const TContexteAppel&)>& AEtapes) override {
        AEtapes(AContexte);
    }
    void Invoquer(const TContexteAppel& AOrdre, TOrdreInvocationService& AInvocation,
                  TListeProxiesServicesInvocables& AListe, QByteArray& AReponse) override {
        TContexteAppel contexte{nullptr, nullptr, AOrdre.Appelant, int32_t(AInvocation.IdentConnexion)};
        const Ref<IInterlocuteurComplet> i = Supports<IInterlocuteurComplet>(AInvocation.Interlocuteur());
        const Ref<IInterface> format = i ? i->GetContexte() : nullptr;
        ExecuterInvocation(contexte, AListe, AInvocation.Service, AInvocation.IndiceMethode, format.get(),
                           AInvocation.Parametres, AInvocation.DonneesAnnexes, AReponse);
    }
};

class TKxServeurPipelineEssai : public TKxServeur {
public:
    TKxServeurPipelineEssai() : TKxServeur(nullptr, AutorisationTousOrdres()) {}

    Ref<IPipelineAppels> Pipeline{static_cast<IPipelineAppels*>(Creer<TPipelineServeurEssai>())};

protected:
    void AvantExecutionOrdre(TOrdreReseau& AOrdre, TExecutionOrdre& AExecution) override {
        TKxServeur::AvantExecutionOrdre(AOrdre, AExecution);
        AExecution.Pipeline = Pipeline.get();
        // The server's own work: every order runs in its name.
        if (!AExecution.Contexte) AExecution.Contexte = &FContexteServeur;
    }

private:
    TContexteAppel FContexteServeur{nullptr, nullptr, AppelantServeur(), 0};
};

}  // namespace orv::test
