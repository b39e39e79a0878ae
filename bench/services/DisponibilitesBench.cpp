// Adding then removing one availability on a resource that already has 1,000 entries:
// through the data service (its table, its transaction), beside the same on a sorted
// std::vector of entries.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "foundation/runtime/InformationApplication.h"
#include "model/planning/Ressource.h"
#include "persistance/NetBaseTrans.h"
#include "services/resources/ServiceDonnee.h"
#include "support/BaseReferences.h"
#include "support/NetBaseFactice.h"

namespace orv {
namespace {

// Compares the cost of one small change in a full list of availabilities, through the service and
// on a plain vector. Both sides start from the same entries, spaced so that a free place follows
// each one. An iteration fills one of these places with a different set of weeks, then empties it,
// so the list has its starting size again before the next. The service version checks that size at
// the end.
constexpr int cEntreesBenchDispo = 1000;

TypeDomaine SemainesBenchDispo(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

// Entry i covers places 3i..3i+1 in weeks 1-4; the place 3i+2 between two is free.
struct TPosteBenchDispo {
    TPosteBenchDispo() {
        TypeRessource r;
        b.Table<TXiRessource>()->InitialiserArticle(&r);
        r.Nom = u"Dupont"_qs;
        Ressource = b.Table<TXiRessource>()->AjouterArticle(r);
        Ref<IResultat> resultat;
        // Entry 0 covers places 0 to 1, entry 1 places 3 to 4, and entry 999 places 2997 to 2998.
        // The gap keeps neighbours with the same weeks from touching.
        for (int i = 0; i < cEntreesBenchDispo; ++i)
            Service->AjouterDisponibiliteRessource(Ressource, 3 * i, resultat,
                                                   TypeGenreDisponibilite::GRDisponibilite,
                                                   SemainesBenchDispo(1, 4), 3 * i + 1);
    }
    ~TPosteBenchDispo() { Liste.Vider(); }

    // Members are initialised in declaration order: NetBase and Service take b.Base.get(), so b
    // has to stay first, and Liste must precede Service.
    test::TBaseReferences b{{"TXiDisponibiliteRessource"}};
    TMulticastEventsManager Application;
    std::unique_ptr<TNetBaseTrans> NetBase{std::make_unique<TNetBaseTrans>(
        0, &Application, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
        b.Base.get())};
    TListeProxiesServicesInvocables Liste;
    TServiceDonnee* Service = Creer<TServiceDonnee>(&Liste, nullptr, b.Base.get());
    // Service is a bare pointer, and this reference keeps the object alive for the life of the
    // fixture.
    Ref<IInterface> Garde{static_cast<IInterface*>(Service)};
    uint32_t Ressource = 0;
};

void BM_Disponibilites_AjouterEnlever(benchmark::State& AEtat) {
    TPosteBenchDispo poste;
    Ref<IResultat> resultat;
    int i = 0;
    for (auto _ : AEtat) {
        // The free places are visited in turn and then again: i = 0 gives place 2, i = 999 gives
        // 2999, and i = 1000 returns to 2.
        const int place = 3 * (i++ % cEntreesBenchDispo) + 2;
        // Other weeks than its neighbours': stored apart, then taken away again.
        poste.Service->AjouterDisponibiliteRessource(poste.Ressource, place, resultat,
                                                     TypeGenreDisponibilite::GRDisponibilite,
                                                     SemainesBenchDispo(5, 6), place);
        poste.Service->EnleverDisponibiliteRessource(poste.Ressource, place, resultat,
                                                     TypeGenreDisponibilite::GRDisponibilite,
                                                     SemainesBenchDispo(5, 6), place);
    }
    // Each addition must have been undone by its removal. A different count means that entries
    // merged, were lost or stayed behind, and the timing would be meaningless.
    if (poste.b.Table<TXiDisponibiliteRessource>()->NombreArticles() != cEntreesBenchDispo)
        AEtat.SkipWithError("entries lost");
}
BENCHMARK(BM_Disponibilites_AjouterEnlever);

void BM_Disponibilites_AjouterEnlever_Baseline(benchmark::State& AEtat) {
    std::vector<TypePlageDisponibilite> plages;
    // Entries are appended by increasing PlaceDebut, the order that lower_bound relies on below.
    for (int i = 0; i < cEntreesBenchDispo; ++i)
        plages.push_back({uint32_t(i + 1), 3 * i, 3 * i + 1, SemainesBenchDispo(1, 4)});
    auto parDebut = [](const TypePlageDisponibilite& p, int32_t d) { return p.PlaceDebut < d; };
    int i = 0;
    for (auto _ : AEtat) {
        const int place = 3 * (i++ % cEntreesBenchDispo) + 2;
        // For place 2 this finds the entry starting at 3. The one before it ends at 1, which is
        // less than 2, so there is no overlap.
        auto it = std::lower_bound(plages.begin(), plages.end(), place, parDebut);
        const bool chevauche = it != plages.begin() && std::prev(it)->PlaceFin >= place;
        benchmark::DoNotOptimize(chevauche);
        it = plages.insert(it, {0, place, place, SemainesBenchDispo(5, 6)});
        // The position is searched again instead of reusing the iterator from insert, so that the
        // removal pays for its own lookup.
        it = std::lower_bound(plages.begin(), plages.end(), place, parDebut);
        plages.erase(it);
    }
    benchmark::DoNotOptimize(plages.data());
}
BENCHMARK(BM_Disponibilites_AjouterEnlever_Baseline);

}  // namespace
}  // namespace orv
