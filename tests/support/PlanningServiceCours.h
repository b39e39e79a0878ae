// The generator's tiny planning in service: transactions, the registry of local services
// and the course service found in it as the rest of the server finds it. Header only,
// over orv_services and orv_test_generateur.
#pragma once

#include <QString>
#include <memory>

#include "foundation/runtime/InformationApplication.h"
#include "model/interfaces/ServiceCours.h"
#include "model/interfaces/ServicesPlanning.h"
#include "network/tables/NetBaseTrans.h"
#include "services/ProxiesServicesLocauxOV.h"
#include "services/ServiceCours.h"
#include "support/NetBaseFactice.h"
#include "support/PlanningRequetesCours.h"
#include "support/PlanningServicesCours.h"

namespace orv::test {

struct TPlanningServiceCours : TPlanningRequetesCours {
    TPlanningServiceCours() {
        TSetupBaseXi::SetProxiesServices(B, Registre.get());
        GetServiceParInterface(*Registre, Interface);
        Service = dynamic_cast<TServiceCours*>(Interface.get());
    }
    ~TPlanningServiceCours() {
        TSetupBaseXi::SetProxiesServices(B, nullptr);
        Service = nullptr;
        Interface = nullptr;
        Registre->Vider();
    }

    const TypeCours& Article(uint32_t ACours) const { return *Cours->GetPointeurArticleExistant(ACours); }
    std::vector<uint32_t> Fils(uint32_t APere) const {
        std::vector<uint32_t> f;
        Parentes->ListerCoursFils(APere, f);
        return f;
    }
    TMulticastEventsManager Application;
    std::unique_ptr<TNetBaseTrans> NetBase{std::make_unique<TNetBaseTrans>(
        0, &Application, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()), 0, &B)};
    std::unique_ptr<TProxiesServicesLocauxOV> Registre{
        std::make_unique<TProxiesServicesLocauxOV>(&B, NetBase.get())};
    Ref<IServiceCours> Interface;
    TServiceCours* Service = nullptr;
};

}  // namespace orv::test
