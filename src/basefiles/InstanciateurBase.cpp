/*
 * Keeps at most one base published and gives the interlocutor what it needs to serve it. Loading
 * runs from PublierBase through DeclarerServicesLocaux and BaseChargee to Publier; unloading
 * reaches Publier with null through BaseDechargee. The published base, its interlocutor and the
 * declared proxies change together in Publier, so that unpublishing takes back what publishing
 * gave.
 */
#include "basefiles/InstanciateurBase.h"

#include "network/services/Interlocuteurs.h"
#include "persistance/CommandesModification.h"
#include "persistance/SessionDeTravail.h"

namespace orv {

TCustomInstanciateurBase::TCustomInstanciateurBase(bool ADeclarerServicesLocaux)
    : TObjetInterfacable(true), FDeclarerServicesLocaux(ADeclarerServicesLocaux) {}

TCustomInstanciateurBase::~TCustomInstanciateurBase() = default;

TNetBase* TCustomInstanciateurBase::GetBasePubliee() {
    if (!FBasePubliee) throw Exception(ListeBases_RS_AucuneBasePubliee);
    return FBasePubliee;
}

// An object that is not a TNetBase becomes null in the cast, and so unpublishes like null itself.
void TCustomInstanciateurBase::SetNetBasePubliee(INetBaseListe* ANetBase) {
    Publier(dynamic_cast<TNetBase*>(ANetBase));
}

void TCustomInstanciateurBase::Publier(TNetBase* ABase) {
    if (!ABase) {
        // The interlocutor remembered at publication is used, not a newly requested one: it is the
        // one holding the proxies and the context.
        if (const Ref<IInterlocuteurComplet> i = Supports<IInterlocuteurComplet>(FInterlocuteur)) {
            if (FProxiesDeclares) i->RetirerListeProxies(FProxiesDeclares);
            i->SetContexte(nullptr);
        }
        FInterlocuteur = nullptr;
        FProxiesDeclares = nullptr;
        FBasePubliee = nullptr;
        return;
    }
    if (ABase == FBasePubliee) return;
    // Changing bases takes two calls, null first and then the new base.
    if (FBasePubliee) throw Exception(ListeBases_RS_DeuxBasesPubliees);

    const Ref<IInterlocuteur> interlocuteur = GetInterlocuteurPublication();
    if (const Ref<IInterlocuteurComplet> i = Supports<IInterlocuteurComplet>(interlocuteur)) {
        TListeProxiesServicesInvocables* proxies = FDeclarerServicesLocaux ? ABase->ProxiesLocaux() : nullptr;
        if (proxies) i->RecenserListeProxies(proxies);
        FProxiesDeclares = proxies;
        i->SetContexte(Ref<IInterface>(static_cast<IContexteObjets*>(Creer<TContexteNetBase>(ABase))));
    }
    // Remembered last: an exception while declaring the proxies or the context leaves no base
    // marked as published.
    FInterlocuteur = interlocuteur;
    FBasePubliee = ABase;
}

void TCustomInstanciateurBase::BaseChargee(TNetBase* ABase) {
    if (!EstCopieSimulation(ABase)) Publier(ABase);
}

void TCustomInstanciateurBase::BaseDechargee(TNetBase* ABase) {
    if (ABase && ABase == FBasePubliee) Publier(nullptr);
}

void TCustomInstanciateurBase::PublierBase(TNetBase* ANetBase) {
    if (!ANetBase || ANetBase == FBasePubliee) return;
    // Must precede BaseChargee, since Publier reads the base's local proxies when it declares
    // them.
    DeclarerServicesLocaux(ANetBase);
    BaseChargee(ANetBase);
}

Ref<ISessionDeTravail> TCustomInstanciateurBase::CreerSessionDeTravail(TMulticastEventsManager* AGestionnaire,
                                                                       TNetBase*, IControleBase*) {
    // The base's net tables keep their session after the base goes: it holds nothing of it.
    return Ref<ISessionDeTravail>(Creer<TNetSessionDeTravail>(AGestionnaire, nullptr));
}

}  // namespace orv
