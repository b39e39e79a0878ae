// The cost of the service frame: one in-process call that changes one field (dispatch,
// transaction, commit) beside the same table write alone, and building the registry of
// local services when a base loads.
#include <benchmark/benchmark.h>

#include <utility>

#include "model/schema/BaseXiOV.h"
#include "services/frame/ServiceOV.h"
#include "services/registry/ProxiesServicesLocauxOV.h"
#include "support/ServicesEssai.h"

using namespace orv;
using namespace orv::test;

namespace {

void BM_Services_AppelModifierChamp(benchmark::State& state) {
    TPosteServicesEssai poste;
    // The room is added once, before the timed loop, so its creation stays out of the measure and
    // every iteration rewrites the same row.
    const uint32_t salle = poste.AjouterSalle(0);
    int32_t code = 0;
    // The counter rises before each call (1, 2, 3...), so no call writes the value the previous
    // one left.
    for (auto _ : state) poste.Appeler<&IServiceEssaiFrame::ModifierCode>(salle, ++code);
    benchmark::DoNotOptimize(poste.Salle(salle).Code);
}
BENCHMARK(BM_Services_AppelModifierChamp);

void BM_Services_AppelModifierChamp_Baseline(benchmark::State& state) {
    TPosteServicesEssai poste;
    const uint32_t salle = poste.AjouterSalle(0);
    int32_t code = 0;
    for (auto _ : state) {
        // The table takes a whole row, so one field is changed by copying the row, setting Code
        // and writing it all back; the copy is part of this time.
        TypeSalleTrans s = poste.Salle(salle);
        s.Code = ++code;
        poste.BaseXi->Salles->ModifierArticle(salle, &s);
    }
    benchmark::DoNotOptimize(poste.Salle(salle).Code);
}
BENCHMARK(BM_Services_AppelModifierChamp_Baseline);

// A service of the registry's size: each row registers one automatic proxy under a GUID
// of its own, as the 80 planning services do.
class TServiceBancRegistre : public TServiceOV, public virtual IServiceEssaiFrame {
    ORV_INTERFACES(TServiceOV, IServiceEssaiFrame)
public:
    TServiceBancRegistre(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV,
                         int32_t ARang)
        : TServiceOV(AListe, ANetBase, ABaseOV), FRang(ARang) {}
    void DeclarerProxies() override {
        TGUID guid = IServiceEssaiFrame::IID;
        // The rank shifts the first GUID word, so ranks 0 to 79 register under 80 different
        // identifiers instead of one shared by all.
        guid.D1 += uint32_t(FRang);
        EnregistrerProxy(guid, NouveauProxyAuto<IServiceEssaiFrame>(), cMasqueServicesPlanning);
    }
    void ModifierCode(uint32_t, int32_t) override {}
    void ModifierToutPuisRefuser(uint32_t, uint32_t, int32_t) override {}
    void ModifierEnDeuxTemps(uint32_t, int32_t, int32_t) override {}
    void OublierFinTransaction(uint32_t) override {}

private:
    int32_t FRang;
};

// With the rank as a template argument, each row gets its own function, and the rank needs no
// place among the three parameters.
template <int32_t R>
void CreerServiceBanc(TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
    // The order changes here: the net base goes before the base.
    CreerServiceInvocable<TServiceBancRegistre>(&AListe, ANetBase, ABaseXiOV, R);
}

template <int32_t... R>
std::vector<TypeServiceLocalOV> TableBanc(std::integer_sequence<int32_t, R...>) {
    // The pack expands to one row per rank: R = 0 gives number 1, R = 79 gives number 80.
    return {TypeServiceLocalOV{R + 1, "TServiceBancRegistre", &CreerServiceBanc<R>}...};
}

void BM_Services_ConstruireRegistre(benchmark::State& state) {
    auto base = TBaseXi::Creer<TBaseXiOV>(0, nullptr, TSchemaBaseXiOV(TOrdreBaseXiOV{}));
    const std::vector<TypeServiceLocalOV> table = TableBanc(std::make_integer_sequence<int32_t, 80>{});
    for (auto _ : state) {
        TProxiesServicesLocauxServeurOV registre(base.get(), nullptr, table);
        benchmark::DoNotOptimize(registre.TableauProxies(4).size());
        // Emptying the registry, like its destruction at the end of the iteration, falls inside
        // the timed loop.
        registre.Vider();
    }
}
BENCHMARK(BM_Services_ConstruireRegistre)->Unit(benchmark::kMicrosecond);

}  // namespace
