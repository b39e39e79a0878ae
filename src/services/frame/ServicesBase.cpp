#include "services/frame/ServicesBase.h"

#include <cstdlib>
#include <exception>

#include "persistance/NetXi.h"
#include "services/frame/SerialisateursArticle.h"
#include "xi/XiClientServeur.h"

namespace orv {

ORV_RESOURCESTRING(ServicesBase_RS_MethodeInconnue, u"Méthode %s inconnue du service %s");

namespace {
// The table's net image, which a refusal names; nil when the table has none.
TNetXi* NetXiDeTable(TXi* ATable) {
    auto* cs = dynamic_cast<TXiClientServeur_*>(ATable);
    if (!cs) return nullptr;
    return dynamic_cast<TNetXi*>(cs->GetPersistance().get());
}

void VerifierArticleSelon(TXi* ATable, uint32_t n, bool (TXi::*APermis)(uint32_t)) {
    ATable->VerifierArticle(n, false);
    if (!(ATable->*APermis)(n)) TServicesBase::LeverArticleParDefaut(ATable);
}
}  // namespace

void TServicesBase::DeclarerSerialisateursNumeros(IProxyServiceInvocable* AProxy) const {
    if (FBase) DeclarerSerialisateursNumerosTypes(AProxy, *FBase);
}

bool TServicesBase::EnregistrerProxySiAbsent(const TGUID& AService, const Ref<IProxyServiceInvocable>& AProxy,
                                             uint32_t AMasque) {
    if (Liste()->ProxyRecense(AService)) return false;
    EnregistrerProxy(AService, AProxy, AMasque);
    return true;
}

void TServicesBase::LeverArticleParDefaut(TXi* ATable) {
    NouveauResultat<TResultatBaseArticleParDefaut>(NetXiDeTable(ATable))->Lever();
    std::abort();  // not reached: GCC does not carry a virtual's [[noreturn]] to its caller
}

void TServicesBase::VerifierArticleSupprimable(TXi* ATable, uint32_t n) {
    VerifierArticleSelon(ATable, n, &TXi::EstSupprimable);
}

void TServicesBase::VerifierArticleModifiable(TXi* ATable, uint32_t n) {
    VerifierArticleSelon(ATable, n, &TXi::EstModifiable);
}

void TServicesBaseTransactionnel::DebuterTransaction(bool ASimulation, Ref<ITransactionBase>& ATransaction) {
    FBase->DebuterTransaction(ASimulation, ATransaction);
}

void TServicesBaseTransactionnel::TerminerTransactionSelonResultat(ITransactionBase* ATransaction,
                                                                   IResultat* AResultat) {
    if (!ATransaction) return;
    if (AResultat && AResultat->EstErreur())
        ATransaction->Annuler();
    else
        ATransaction->Valider();
}

void TServicesBaseTransactionnel::AnnulerSansMasquer(ITransactionBase* ATransaction) noexcept {
    try {
        ATransaction->Annuler();
    } catch (const std::bad_alloc&) {
        // Out of memory where nothing may throw: the program ends, as the rethrow would make it.
        std::terminate();
    } catch (...) {
        // The transaction closed on the way (GestionOubliFinTransaction rolled the chain
        // back); the error that got here first is the one the caller must see.
    }
}

void TServicesBaseTransactionnel::DefinirOptionsMethode(IProxyServiceInvocable* AProxy,
                                                        const QString& AMethode, int32_t AOptions) {
    auto* proxy = dynamic_cast<TProxyGeneriqueServiceInvocable*>(AProxy);
    const int32_t indice = proxy ? proxy->IndiceMethode(AMethode) : -1;
    if (indice < cNombreMethodesIInterface)
        throw Exception(ServicesBase_RS_MethodeInconnue, {AMethode, proxy ? proxy->NomService() : QString()});
    proxy->Methode(indice)->Drapeaux = AOptions;
}

void InstallerTransactionsAppels(TListeProxiesServicesInvocables& AListe, TBaseXi* ABase) {
    Ref<IBaseTraitements> traitements(static_cast<IBaseTraitements*>(Creer<TTraitementsBaseXi>(ABase)));
    AListe.SetGestionDonneesAnnexes(Ref<IGestionDonneesAnnexes>(
        static_cast<IGestionDonneesAnnexes*>(Creer<TGestionDonneesAnnexesBaseXi>(traitements, true))));
}

}  // namespace orv
