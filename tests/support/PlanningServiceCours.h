// The generator's tiny planning in service: transactions, the registry of local services
// and the course service found in it as the rest of the server finds it. Header only,
// over orv_services and orv_test_generateur.
#pragma once

#include <vector>

#include "services/courses/ServiceCours.h"
#include "support/PlanningRequetesCours.h"
#include "support/PlanningServicesCours.h"

namespace orv::test {

struct TPlanningServiceCours : TPlanningRequetesCours {
    const TypeCours& Article(uint32_t ACours) const { return *Cours->GetPointeurArticleExistant(ACours); }
    std::vector<uint32_t> Fils(uint32_t APere) const {
        std::vector<uint32_t> f;
        Parentes->ListerCoursFils(APere, f);
        return f;
    }
    TListeProxiesServicesInvocables* Liste() const { return B.ProxiesServices(); }

    TServicesEnService Services{B};
    Ref<IServiceCours>& Interface = Services.Service;
    TServiceCours* Service = dynamic_cast<TServiceCours*>(Interface.get());
};

}  // namespace orv::test
