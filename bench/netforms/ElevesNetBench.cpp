// The 80,000 students and 120,000 guardians of the university preset loaded from their
// tables' net forms (strings field by field, references resolved), against loading the
// same records already in memory form into the emptied table.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "foundation/types/BinaryFormatter.h"
#include "model/planning/Responsable.h"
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
    TNetXi* NetResponsables = nullptr;
    QByteArray OctetsResponsables;
    std::vector<TypeResponsable> ImagesResponsables;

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
        NetResponsables = dynamic_cast<TNetXi*>(NetBase->GetNetTableParNom(u"RSP"_qs));
        TBinaryFormatter fr(TEncoding::UTF8(), true);
        NetResponsables->Serialiser(&fr, TFSComplet::Format());
        OctetsResponsables = fr.GetStream()->Memoire()->Donnees();
        auto* responsables = Planning.Base->Objet<TXiResponsable>();
        numeros.clear();
        responsables->ListeNumerosParIdent(numeros);
        for (uint32_t n : numeros) {
            TypeResponsable r;
            responsables->LireArticle(n, r);
            ImagesResponsables.push_back(r);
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

void BM_ResponsablesUniversite_ChargementNet(benchmark::State& state) {
    TElevesBench& b = ElevesBench();
    auto* responsables = b.Planning.Base->Objet<TXiResponsable>();
    for (auto _ : state) {
        state.PauseTiming();
        responsables->Vider();
        state.ResumeTiming();
        TBinaryFormatter f(TEncoding::UTF8(), true);
        f.GetStream()->Memoire()->Charger(b.OctetsResponsables);
        b.NetResponsables->Deserialiser(&f, TFSComplet::Format());
    }
    state.counters["responsables"] = double(responsables->NombreArticles());
}

void BM_ResponsablesUniversite_ChargementNet_Baseline(benchmark::State& state) {
    TElevesBench& b = ElevesBench();
    auto* responsables = b.Planning.Base->Objet<TXiResponsable>();
    for (auto _ : state) {
        state.PauseTiming();
        responsables->Vider();
        state.ResumeTiming();
        for (TypeResponsable r : b.ImagesResponsables) responsables->AjouterArticle(r);
    }
    state.counters["responsables"] = double(responsables->NombreArticles());
}

}  // namespace

BENCHMARK(BM_ElevesUniversite_ChargementNet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElevesUniversite_ChargementNet_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResponsablesUniversite_ChargementNet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResponsablesUniversite_ChargementNet_Baseline)->Unit(benchmark::kMillisecond);
