// The 80,000 students of the university preset loaded from the student table's net form
// (strings field by field, references resolved), against loading the same records
// already in memory form into the emptied table.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "foundation/types/BinaryFormatter.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetTablesEleves.h"
#include "support/GenerateurPlanning.h"
#include "support/NetBaseFactice.h"

using namespace orv;

namespace {

struct TElevesBench {
    test::TPlanningGenere Planning;
    std::unique_ptr<TNetBaseOV> NetBase;
    TNetXi* Net = nullptr;
    QByteArray Octets;
    std::vector<TypeEleve> Images;

    TElevesBench() {
        DeclarerFormesNetEleves();
        Planning = test::GenererPlanning(test::TDescriptionPlanning::Universite());
        NetBase = std::make_unique<TNetBaseOV>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
            Planning.Base.get());
        NetBase->SetVersion({10, 0, 2}, true);
        Net = dynamic_cast<TNetXi*>(NetBase->GetNetTableParNom(u"ELEVE"_qs));
        TBinaryFormatter f(TEncoding::UTF8(), true);
        Net->Serialiser(&f, TFSComplet::Format());
        Octets = f.GetStream()->Memoire()->Donnees();
        auto* eleves = Planning.Base->Objet<TXiEleve>();
        std::vector<uint32_t> numeros;
        eleves->ListeNumerosParIdent(numeros);
        for (uint32_t n : numeros) {
            TypeEleve e;
            eleves->LireArticle(n, e);
            Images.push_back(e);
        }
    }
};

TElevesBench& ElevesBench() {
    static TElevesBench b;
    return b;
}

void BM_ElevesUniversite_ChargementNet(benchmark::State& state) {
    TElevesBench& b = ElevesBench();
    auto* eleves = b.Planning.Base->Objet<TXiEleve>();
    for (auto _ : state) {
        state.PauseTiming();
        eleves->Vider();
        state.ResumeTiming();
        TBinaryFormatter f(TEncoding::UTF8(), true);
        f.GetStream()->Memoire()->Charger(b.Octets);
        b.Net->Deserialiser(&f, TFSComplet::Format());
    }
    state.counters["eleves"] = double(eleves->NombreArticles());
}

void BM_ElevesUniversite_ChargementNet_Baseline(benchmark::State& state) {
    TElevesBench& b = ElevesBench();
    auto* eleves = b.Planning.Base->Objet<TXiEleve>();
    for (auto _ : state) {
        state.PauseTiming();
        eleves->Vider();
        state.ResumeTiming();
        for (TypeEleve e : b.Images) eleves->AjouterArticle(e);
    }
    state.counters["eleves"] = double(eleves->NombreArticles());
}

}  // namespace

BENCHMARK(BM_ElevesUniversite_ChargementNet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElevesUniversite_ChargementNet_Baseline)->Unit(benchmark::kMillisecond);
