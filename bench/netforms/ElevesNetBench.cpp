// The 80,000 students and 120,000 guardians of the university preset loaded from their
// tables' net forms (strings field by field, references resolved), against loading the
// same records already in memory form into the emptied table.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/PlanningFigures.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/planning/Responsable.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetTablesEleves.h"
#include "support/GenerateurPlanning.h"
#include "support/NetBaseFactice.h"

using namespace orv;

namespace {

// Planning owns the base that NetBase points to, and it is declared first so that it is destroyed
// after NetBase. Net and NetResponsables are plain pointers obtained from NetBase and are not
// deleted here.
struct TElevesBench {
    test::TPlanningGenere Planning;
    std::unique_ptr<TNetBaseOV> NetBase;
    TNetXi* Net = nullptr;
    QByteArray Octets;
    std::vector<TypeEleve> Images;
    TNetXi* NetResponsables = nullptr;
    QByteArray OctetsResponsables;
    std::vector<TypeResponsable> ImagesResponsables;

    // The order matters: forms are declared, the planning is generated, then the net base is built
    // over it. Both tables are captured here, before any benchmark can empty them.
    TElevesBench() {
        DeclarerFormesNetEleves();
        Planning = test::GenererPlanning(orv::bench::UniversiteFigures());
        NetBase = std::make_unique<TNetBaseOV>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
            Planning.Base.get());
        NetBase->SetVersion({10, 0, 2}, true);
        Net = Preparer<TXiEleve>(u"ELEVE"_qs, Octets, Images);
        NetResponsables = Preparer<TXiResponsable>(u"RSP"_qs, OctetsResponsables, ImagesResponsables);
    }

    // The net table of ATag, with its table's bytes in AOctets and its articles by ident.
    template <class X, class TArticle>
    TNetXi* Preparer(const QString& ATag, QByteArray& AOctets, std::vector<TArticle>& AImages) {
        // The cast result is used without a test, so ATag has to name a table that really is a
        // TNetXi.
        auto* net = dynamic_cast<TNetXi*>(NetBase->GetNetTableParNom(ATag));
        TBinaryFormatter f(TEncoding::UTF8(), true);
        // Writes the whole table while it is still full. These bytes are what ChargerNetBench
        // reads back in each round.
        net->Serialiser(&f, TFSComplet::Format());
        AOctets = f.GetStream()->Memoire()->Donnees();
        auto* table = Planning.Base->Objet<X>();
        std::vector<uint32_t> numeros;
        // The articles are copied in ident order into AImages, which then no longer depends on the
        // table and survives its emptying.
        table->ListeNumerosParIdent(numeros);
        for (uint32_t n : numeros) {
            TArticle a;
            table->LireArticle(n, a);
            AImages.push_back(a);
        }
        return net;
    }
};

// One instance serves all four benchmarks, built on the first call. The benchmarks empty and
// refill its tables, but the saved bytes and images stay as captured, so they can run in any
// order.
TElevesBench& ElevesBench() {
    static TElevesBench b;
    return b;
}

// The table of X emptied, then filled from its net form's bytes.
template <class X>
void ChargerNetBench(benchmark::State& state, TNetXi* ANet, const QByteArray& AOctets,
                     const char* ACompteur) {
    auto* table = ElevesBench().Planning.Base->Objet<X>();
    for (auto _ : state) {
        state.PauseTiming();
        // Emptying is not timed, but every round needs it: without it the second round would load
        // into a table that is already full.
        table->Vider();
        state.ResumeTiming();
        // A new formatter in each round starts reading at the beginning of the bytes. Handing it
        // the bytes is inside the timing, together with the load itself.
        TBinaryFormatter f(TEncoding::UTF8(), true);
        f.GetStream()->Memoire()->Charger(AOctets);
        ANet->Deserialiser(&f, TFSComplet::Format());
    }
    // The counter gives the articles in the table after the last round, a quick check that the
    // load filled it.
    state.counters[ACompteur] = double(table->NombreArticles());
}

// The table of X emptied, then filled with the same articles already in memory form.
template <class X, class TArticle>
void ChargerImagesBench(benchmark::State& state, const std::vector<TArticle>& AImages,
                        const char* ACompteur) {
    auto* table = ElevesBench().Planning.Base->Objet<X>();
    for (auto _ : state) {
        state.PauseTiming();
        table->Vider();
        state.ResumeTiming();
        // Each article is copied before it is added, so AjouterArticle works on the copy and the
        // saved images serve unchanged in the next round.
        for (TArticle a : AImages) table->AjouterArticle(a);
    }
    state.counters[ACompteur] = double(table->NombreArticles());
}

// ElevesBench() is evaluated for the arguments, so the long first build happens before the timed
// loop begins.
void BM_ElevesUniversite_ChargementNet(benchmark::State& state) {
    ChargerNetBench<TXiEleve>(state, ElevesBench().Net, ElevesBench().Octets, "eleves");
}

void BM_ElevesUniversite_ChargementNet_Baseline(benchmark::State& state) {
    ChargerImagesBench<TXiEleve>(state, ElevesBench().Images, "eleves");
}

void BM_ResponsablesUniversite_ChargementNet(benchmark::State& state) {
    ChargerNetBench<TXiResponsable>(state, ElevesBench().NetResponsables, ElevesBench().OctetsResponsables,
                                    "responsables");
}

void BM_ResponsablesUniversite_ChargementNet_Baseline(benchmark::State& state) {
    ChargerImagesBench<TXiResponsable>(state, ElevesBench().ImagesResponsables, "responsables");
}

}  // namespace

BENCHMARK(BM_ElevesUniversite_ChargementNet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElevesUniversite_ChargementNet_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResponsablesUniversite_ChargementNet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResponsablesUniversite_ChargementNet_Baseline)->Unit(benchmark::kMillisecond);
