/*
 * Places a client's order on the base of orders and runs its service invocations. ExecuterOrdre
 * works on a copy of the context, so the caller's own keeps its base.
 */
#include "services/frame/PipelineAppels.h"

namespace orv {

void TPipelineAppels::ExecuterOrdre(const TContexteAppel& AContexte,
                                    const std::function<void(const TContexteAppel&)>& AEtapes) {
    TContexteAppel contexte = AContexte;
    contexte.Base = FBaseOrdres ? FBaseOrdres() : nullptr;
    // Held until the end of the scope, so it is released after AEtapes whether that returns or
    // throws.
    const TAppelOuvert nomme(contexte.Base, contexte);
    AEtapes(contexte);
}

void TPipelineAppels::Invoquer(const TContexteAppel& AOrdre, TOrdreInvocationService& AInvocation,
                               TListeProxiesServicesInvocables& AListe, QByteArray& AReponse) {
    TContexteAppel contexte{nullptr, nullptr, AOrdre.Appelant, int32_t(AInvocation.IdentConnexion)};
    const Ref<IInterlocuteurComplet> interlocuteur =
        Supports<IInterlocuteurComplet>(AInvocation.Interlocuteur());
    // Nil when the interlocutor does not support IInterlocuteurComplet. The Ref keeps the format
    // alive while the raw pointer is in use below.
    const Ref<IInterface> format = interlocuteur ? interlocuteur->GetContexte() : nullptr;
    ExecuterInvocation(contexte, AListe, AInvocation.Service, AInvocation.IndiceMethode, format.get(),
                       AInvocation.Parametres, AInvocation.DonneesAnnexes, AReponse);
}

}  // namespace orv
