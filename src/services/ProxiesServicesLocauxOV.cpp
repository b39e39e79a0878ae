/*
 * Builds the local services of a base from a table of rows, each with a rank and a creation
 * function. The rows are sorted by rank, then each one decides from the base and net base it
 * receives whether to create its service. The server's list runs the same construction, then adds
 * its own parts.
 */
#include "services/ProxiesServicesLocauxOV.h"

#include <algorithm>
#include <vector>

#include "model/reference/Calendrier.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "network/services/InvocationServices.h"
#include "services/ServiceCalendrier.h"
#include "services/ServiceFichierParametreUtilisateur.h"
#include "services/ServicesBase.h"

namespace orv {

namespace {
// One row per service built so far; each service adds its own line, with its rank.
const std::vector<TypeServiceLocalOV> cServicesLocauxOV = {
    // A base without the table (a users-only or test base) has no such service.
    {20, "TServiceCalendrier",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         if (ABaseXiOV && ABaseXiOV->Objet<TXiCalendrier>())
             CreerServiceInvocable<TServiceCalendrier>(&AListe, ANetBase, ABaseXiOV);
     }},
    {21, "TServiceCivilite",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         if (ABaseXiOV && ABaseXiOV->Objet<TXiCivilite>())
             CreerServiceInvocable<TServiceCivilite>(&AListe, ANetBase, ABaseXiOV);
     }},
    // after every other service of the base
    {1000, "TServiceFichierParametreUtilisateur",
     [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
         // The settings files live beside the base's file: a base without one has none.
         if (ANetBase) CreerServiceInvocable<TServiceFichierParametreUtilisateur>(&AListe, ANetBase, ABaseXiOV);
     }},
};

// Works on a copy, so the caller's table keeps its order; rows without a creation function are
// dropped.
std::vector<TypeServiceLocalOV> ParRang(std::span<const TypeServiceLocalOV> ATable) {
    std::vector<TypeServiceLocalOV> rangs;
    for (const TypeServiceLocalOV& r : ATable)
        if (r.Creer) rangs.push_back(r);
    // Stable, so rows of equal rank keep their table order: ranks 20, 1000, 20 give the first 20,
    // the second 20, then 1000.
    std::stable_sort(
        rangs.begin(), rangs.end(),
        [](const TypeServiceLocalOV& a, const TypeServiceLocalOV& b) { return a.Rang < b.Rang; });
    return rangs;
}
}  // namespace

std::span<const TypeServiceLocalOV> ServicesLocauxOV() {
    // Sorted once, at the first call. The vector must be static because the span returned only
    // points into it.
    static const std::vector<TypeServiceLocalOV> rangs = ParRang(cServicesLocauxOV);
    return rangs;
}

TProxiesServicesLocauxOV::TProxiesServicesLocauxOV(TBaseXiOV* ABaseXiOV, TNetBase* ANetBase)
    : TProxiesServicesLocauxOV(ABaseXiOV, ANetBase, ServicesLocauxOV()) {}

TProxiesServicesLocauxOV::TProxiesServicesLocauxOV(TBaseXiOV* ABaseXiOV, TNetBase* ANetBase,
                                                   std::span<const TypeServiceLocalOV> ATable)
    : FBaseXiOV(ABaseXiOV), FNetBase(ANetBase) {
    // A table given by the caller may be in any order, so it is sorted here; the default one,
    // already sorted, comes out the same. During this loop the object is not yet a
    // TProxiesServicesLocauxServeurOV, even when one is being built, so a creation function must
    // not count on that class.
    for (const TypeServiceLocalOV& r : ParRang(ATable)) r.Creer(*this, ABaseXiOV, ANetBase);
}

TProxiesServicesLocauxServeurOV::TProxiesServicesLocauxServeurOV(TBaseXiOV* ABaseXiOV, TNetBase* ANetBase)
    : TProxiesServicesLocauxServeurOV(ABaseXiOV, ANetBase, ServicesLocauxOV()) {}

TProxiesServicesLocauxServeurOV::TProxiesServicesLocauxServeurOV(TBaseXiOV* ABaseXiOV, TNetBase* ANetBase,
                                                                 std::span<const TypeServiceLocalOV> ATable)
    : TProxiesServicesLocauxOV(ABaseXiOV, ANetBase, ATable) {
    // The base constructor has already run every row, so the table's services are created before
    // these two steps.
    InstallerTransactionsAppels(*this, ABaseXiOV);
    CreerServiceInvocable<TServiceGestionProxies>(this);
}

}  // namespace orv
