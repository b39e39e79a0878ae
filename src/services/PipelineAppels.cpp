/*
 * Keeps a stack of the orders under way, so that an invocation takes its caller from the innermost
 * one. The connection comes from the invocation's own order instead.
 */
#include "services/PipelineAppels.h"

namespace orv {

void TPipelineAppels::ExecuterOrdre(const TContexteAppel& AContexte, const std::function<void()>& AEtapes) {
    TContexteAppel contexte = AContexte;
    contexte.Base = BaseXiOrdres();
    const TPorteeContexteAppel portee(contexte.Base, &contexte);
    // The stack holds the address of this local copy, so the entry must go before the method
    // returns. The destructor of retrait removes it, also when AEtapes throws.
    FOrdres.push_back(&contexte);
    struct TRetrait {
        std::vector<const TContexteAppel*>& Ordres;
        ~TRetrait() { Ordres.pop_back(); }
    } retrait{FOrdres};
    AEtapes();
}

void TPipelineAppels::Invoquer(TOrdreInvocationService& AOrdre, TListeProxiesServicesInvocables& AListe,
                               QByteArray& AReponse) {
    // An invocation outside any order names nobody: refused, never run as the server.
    if (FOrdres.empty()) LeverContexteAppelAbsent("TPipelineAppels::Invoquer");
    TContexteAppel contexte{nullptr, nullptr, FOrdres.back()->Appelant, int32_t(AOrdre.IdentConnexion)};
    const Ref<IInterlocuteurComplet> interlocuteur = Supports<IInterlocuteurComplet>(AOrdre.Interlocuteur());
    // An interlocutor without the full interface leaves the format null.
    const Ref<IInterface> format = interlocuteur ? interlocuteur->GetContexte() : nullptr;
    ExecuterInvocation(contexte, AListe, AOrdre.Service, AOrdre.IndiceMethode, format.get(),
                       AOrdre.Parametres, AOrdre.DonneesAnnexes, AReponse);
}

}  // namespace orv
