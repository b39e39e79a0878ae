// The resources of the university planning loaded from their net form (conversion,
// reference resolution and insertion) beside inserting the same memory records as they
// are; and one resource table read in each of its older forms, per article.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/PlanningFigures.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetRessource.h"
#include "support/GenerateurPlanning.h"
#include "support/NetBaseFactice.h"
#include "support/NetTablesEssai.h"

using namespace orv;
using orv::test::GenererPlanning;
using orv::test::TDescriptionPlanning;
using orv::test::TPlanningGenere;

namespace {

// Measures how fast resource records enter an in-memory planning base through their net table,
// against inserting them directly. One fixture generates the planning, keeps a copy of its
// resource records and opens a net base of a chosen version over that same planning. The loading
// benchmark serialises the live table once, then empties and refills it on each pass. The
// older-form benchmarks build their bytes from the copied records instead, so they depend on those
// copies being taken before the first emptying. Ouvrir must run before a net table is used, and
// each call replaces the net base of the previous one.
struct TUniversiteRessourcesBench {
    TUniversiteRessourcesBench() : Planning(GenererPlanning(orv::bench::UniversiteFigures())) {
        DeclarerFormeNetRessource();
        Ressources = Planning.Base->Objet<TXiRessource>();
        std::vector<uint32_t> numeros;
        Ressources->ListeNumerosParIdent(numeros);
        for (uint32_t n : numeros) {
            Articles.emplace_back();
            Ressources->LireArticle(n, Articles.back());
        }
    }
    TNetXiOV& Ouvrir(TypeVersion AVersion) {
        // Releasing the old net base first keeps two of them from existing over the same planning
        // base while the new one is built.
        NetBase.reset();
        NetBase = std::make_unique<TNetBaseOV>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
            Planning.Base.get());
        NetBase->SetVersion(AVersion, true);
        return dynamic_cast<TNetXiOV&>(*NetBase->GetNetTableParNom(u"RESSOURCE"_qs));
    }
    ~TUniversiteRessourcesBench() {
        // The net base goes before the form declared in the constructor is withdrawn, so the form
        // outlives its user.
        NetBase.reset();
        RetirerFormeNetTableOV(u"RESSOURCE"_qs);
    }

    TPlanningGenere Planning;
    TXiRessource* Ressources = nullptr;
    std::vector<TypeRessource> Articles;
    // Holds a raw pointer to Planning.Base, so it must never outlive Planning.
    std::unique_ptr<TNetBaseOV> NetBase;
};

void BM_NetRessource_ChargementUniversite(benchmark::State& state) {
    TUniversiteRessourcesBench b;
    TNetXiOV& net = b.Ouvrir({10, 0, 0});
    // Written while the generated table is still full; the first pass of the loop empties it.
    const QByteArray octets = test::EcrireNetTableEssai(net);
    for (auto _ : state) {
        // Emptying is timed here and in the baseline alike, so it weighs on both figures.
        b.Ressources->Vider();
        if (!test::LireNetTableEssai(net, octets).isEmpty()) return state.SkipWithError("read errors");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(b.Articles.size()));
    state.counters["ressources"] = double(b.Articles.size());
}

// The same records inserted as they are, without any conversion.
void BM_NetRessource_ChargementUniversite_Baseline(benchmark::State& state) {
    TUniversiteRessourcesBench b;
    for (auto _ : state) {
        b.Ressources->Vider();
        // r is a fresh copy on each turn, so the stored records stay as they were for the next
        // pass.
        for (TypeRessource r : b.Articles) benchmark::DoNotOptimize(b.Ressources->AjouterArticle(r));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(b.Articles.size()));
}

// One resource table in the form of a version, then read with its conversion.
template <class TNet>
void LireFormeRessourceBench(benchmark::State& state, TypeVersion AVersion) {
    // before 8.0.0 a raw image behind no canary
    constexpr bool brut = requires(TNet n) {
        // The form is judged at compile time by this member alone, not by AVersion: a type that
        // has it is written raw, without RTTI serialisation or canary.
        n.IdentPartition;
    };
    TUniversiteRessourcesBench b;
    std::vector<QByteArray> records;
    uint32_t ident = 0;
    for (const TypeRessource& a : b.Articles) {
        TNet n;
        // Identifiers are renumbered from 1, so after the loop ident equals the number of records,
        // which is what the table writer receives.
        n.Ident = ++ident;
        // The casts take each field's type from the form itself, which lets one body fill all the
        // layouts.
        n.Nom = decltype(n.Nom)(a.Nom);
        n.Code = decltype(n.Code)(a.Code);
        n.Identifiant = decltype(n.Identifiant)(a.Identifiant);
        n.Genre = decltype(n.Genre)(a.Genre);
        n.Prenom = decltype(n.Prenom)(a.Prenom);
        n.Email = decltype(n.Email)(a.Email);
        n.MaxHeuresJour = uint32_t(a.MaxHeuresJour);
        TBinaryFormatter f(TEncoding::UTF8(), true);
        TypeOptionsArticleNet o;
        o.SerialisationParRTTI = !brut;
        Ref<ISerialisateurParametre> s = SerialisateurArticleNet<TNet>(o.Packer());
        TGestionnaireConteneurs g;
        std::unique_ptr<TConteneurParametre> c(s->CreerConteneur(g, u"R"_qs));
        // The order matters: the record is converted into the container's value, written from
        // there, and only then is that value finalised.
        PlanTransfert(s.get(), TypeInfo<TNet>())->VersNatif(&n, c->AdresseValeur());
        s->Ecrire(c.get(), &f, false);
        s->Finaliser(c->AdresseValeur(), false);
        records.push_back(f.GetStream()->Memoire()->Donnees());
    }
    const QByteArray octets = test::TableAncienneEssai(ident, records, !brut);
    TNetXiOV& net = b.Ouvrir(AVersion);
    for (auto _ : state) {
        b.Ressources->Vider();
        if (!test::LireNetTableEssai(net, octets).isEmpty()) return state.SkipWithError("read errors");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(records.size()));
}

// Type and version are paired by hand: the type fixes how the bytes are laid out, the version how
// the net base reads them, so the two must be changed together.
void BM_NetRessource_LectureForme_10_0_0(benchmark::State& state) {
    LireFormeRessourceBench<TypeNetRessource>(state, {10, 0, 0});
}
void BM_NetRessource_LectureForme_9_5_0(benchmark::State& state) {
    LireFormeRessourceBench<TypeNetRessourceAvant_10_0_0>(state, {9, 5, 0});
}
void BM_NetRessource_LectureForme_8_5_0(benchmark::State& state) {
    LireFormeRessourceBench<TypeNetRessourceAvant_9_0_0>(state, {8, 5, 0});
}
void BM_NetRessource_LectureForme_8_0_3(benchmark::State& state) {
    LireFormeRessourceBench<TypeNetRessourceAvant_8_0_5>(state, {8, 0, 3});
}
void BM_NetRessource_LectureForme_7_5_0(benchmark::State& state) {
    LireFormeRessourceBench<TypeNetRessourceAvant8_0_0>(state, {7, 5, 0});
}
void BM_NetRessource_LectureForme_7_0_0(benchmark::State& state) {
    LireFormeRessourceBench<TypeNetRessourceAvant7_0_2>(state, {7, 0, 0});
}

}  // namespace

BENCHMARK(BM_NetRessource_ChargementUniversite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetRessource_ChargementUniversite_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetRessource_LectureForme_10_0_0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetRessource_LectureForme_9_5_0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetRessource_LectureForme_8_5_0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetRessource_LectureForme_8_0_3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetRessource_LectureForme_7_5_0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetRessource_LectureForme_7_0_0)->Unit(benchmark::kMillisecond);
