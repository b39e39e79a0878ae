// Kept out of the unity batches: the planning's service interfaces clash with the
// placement engine's declarations of the same names.
#include "foundation/runtime/Traces.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "netforms/NetTablesDocuments.h"
#include "xi/BaseXi.h"

namespace orv {

TGUID IIDServiceFichierExterneNet() {
    return IServiceFichierExterne::IID;
}

// The result is empty when ABase is null, when it has no proxy list, or when ProxyRecense does not
// find the service. GetService is therefore asked only for a service that is listed.
Ref<IInterface> ServiceFichierExterneRecense(TBaseXi* ABase) {
    TListeProxiesServicesInvocables* proxies = ABase ? ABase->ProxiesServices() : nullptr;
    if (!proxies || !proxies->ProxyRecense(IServiceFichierExterne::IID)) return {};
    return proxies->GetService(IServiceFichierExterne::IID);
}

void SignalerFichierExterneAbsent(TBaseXi* ABase, uint32_t n) {
    const Ref<IServiceFichierExterne> service =
        Supports<IServiceFichierExterne>(ServiceFichierExterneRecense(ABase));
    // A null ABase also ends here, since it yields an empty service, so the calls on ABase below
    // need no test of their own.
    if (!service) return;
    Ref<ITransactionBase> transaction;
    try {
        ABase->DebuterTransaction(false, transaction);
        service->GestionFichierPhysiqueAbsent(n);
        transaction->Valider();
    } catch (const Exception& e) {
        // The transaction is still empty if DebuterTransaction itself raised, hence the test. The
        // exception stops here as a trace, so the caller gets no sign of the failure.
        if (transaction) transaction->Annuler();
        TraceurParDefaut()->TracerChaine(
            QStringLiteral("Fichiers externes : fichier absent non signalé (%1)").arg(e.Message()));
    }
}

}  // namespace orv
