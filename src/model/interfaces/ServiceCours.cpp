/*
 * Finds the course service for a base and wraps its compaction and split calls, so that a
 * std::exception raised by the service becomes a fallback value instead of reaching the caller.
 * The compaction wrappers first consult the suspension counter; the split does not. Each wrapper
 * looks the service up anew and keeps no reference to it between calls.
 */
#include "model/interfaces/ServiceCours.h"

#include "foundation/runtime/Extensions.h"
#include "xi/BaseXi.h"

namespace orv {

namespace {
int32_t gSuspensionCompactageCours = 0;
}  // namespace

void ServiceCoursNonOffert(const char* AMethode) { throw ENotSupportedException(QString::fromLatin1(AMethode)); }

Ref<IServiceCours> GetServiceCours(const TBaseXi* ABase) {
    if (ABase) {
        // GetService is asked only for an interface the list has registered; a service that does
        // not support it falls through to the registry.
        if (TListeProxiesServicesInvocables* proxies = ABase->ProxiesServices();
            proxies && proxies->ProxyRecense(IServiceCours::IID))
            if (Ref<IServiceCours> s = Supports<IServiceCours>(proxies->GetService(IServiceCours::IID))) return s;
    }
    return ExtensionEnregistree<IServiceCours>();
}

uint32_t CompacterCours(const TBaseXi* ABase, uint32_t ACours) {
    if (CompactageCoursSuspendu()) return ACours;
    Ref<IServiceCours> service = GetServiceCours(ABase);
    if (!service) return ACours;
    try {
        TCardinalDynArray resultat;
        service->CompacterTableau(TCardinalDynArray{ACours}, resultat,
                                  TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces);
        return resultat.isEmpty() ? ACours : resultat.first();
    } catch (const std::exception&) {
        return ACours;
    }
}

void CompacterTableauCours(const TBaseXi* ABase, const TCardinalDynArray& ACours, TCardinalDynArray& AResultat) {
    AResultat = ACours;
    if (ACours.isEmpty() || CompactageCoursSuspendu()) return;
    Ref<IServiceCours> service = GetServiceCours(ABase);
    if (!service) return;
    try {
        // Filled apart from AResultat, so that a call raising midway leaves no partial output with
        // the caller.
        TCardinalDynArray resultat;
        service->CompacterTableau(ACours, resultat, TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces);
        AResultat = resultat;
    } catch (const std::exception&) {
        AResultat = ACours;
    }
}

bool FractionnerCoursParService(const TBaseXi* ABase, uint32_t ACours, TypeDomaine ADomaine, int32_t ANombreSemaines,
                                uint32_t& ADansFraction, uint32_t& AHorsFraction) {
    ADansFraction = 0;
    AHorsFraction = 0;
    Ref<IServiceCours> service = GetServiceCours(ABase);
    if (!service) return false;
    try {
        Ref<IResultat> resultat = service->Fractionner(ACours, ADomaine, ANombreSemaines, ADansFraction, AHorsFraction);
        // A nil result counts as success.
        return !resultat || !resultat->EstErreur();
    } catch (const std::exception&) {
        return false;
    }
}

void SuspendreCompactageCours() { ++gSuspensionCompactageCours; }

void ReprendreCompactageCours() {
    // Suspensions nest: after two suspends the level is 2, and one resume leaves 1, still
    // suspended.
    if (gSuspensionCompactageCours > 0) --gSuspensionCompactageCours;
}

bool CompactageCoursSuspendu() { return gSuspensionCompactageCours > 0; }

int32_t NiveauSuspensionCompactageCours() { return gSuspensionCompactageCours; }

}  // namespace orv
