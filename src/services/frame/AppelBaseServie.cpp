#include "services/frame/AppelBaseServie.h"

#include <new>

#include "model/interfaces/AppelLocal.h"
#include "persistance/NetBase.h"

namespace orv {

TypeAppelServi AppelerServiceBaseServie(TNetBase* ABase, const TypeAppelant& AAppelant, const TGUID& AService,
                                        const std::function<void(IInterface&)>& AAppel) {
    TBaseXi* xi = ABase ? ABase->BaseXi() : nullptr;
    if (!xi) return TypeAppelServi::Absent;
    TListeProxiesServicesInvocables* liste =
        ABase->ProxiesLocaux() ? ABase->ProxiesLocaux() : xi->ProxiesServices();
    if (!liste || !liste->ProxyRecense(AService)) return TypeAppelServi::Absent;
    try {
        Ref<ITransactionBase> transaction;
        if (xi->BaseTrans()) xi->DebuterTransaction(false, transaction);
        try {
            const TAppelAuNomDe auNomDe(xi, AAppelant);
            const Ref<IInterface> service = liste->GetService(AService);
            if (!service) {
                if (transaction) transaction->Annuler();
                return TypeAppelServi::Absent;
            }
            AAppel(*service);
            if (transaction) transaction->Valider();
        } catch (...) {
            if (transaction) try {
                    transaction->Annuler();
                } catch (const std::bad_alloc&) {
                    throw;
                } catch (const std::exception&) {
                    // the service's own refusal is the one that matters
                }
            throw;
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // The service refused (a right, or a folder outside the places the server writes
        // to): the base keeps its values, as the window ignores the refusal.
        return TypeAppelServi::Refuse;
    }
    return TypeAppelServi::Fait;
}

}  // namespace orv
