// The teacher, room and group-or-class columns of 50,000 courses written through the
// resource export fields, beside reading the same relations and names without formatting.
#include <benchmark/benchmark.h>

#include "bench/IterationsFigures.h"
#include "exchange/planning/ExportUtilitaires.h"
#include "model/planning/Cours.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesCours.h"
#include "model/schema/BaseXiOV.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

using TGenre = TypeGenreRessource;

// A planning of 50,000 courses over a few hundred teachers, rooms, classes and TD groups.
test::TPlanningGenere& Planning() {
    // The static local is built once, on the first call, by the lambda invoked in place, and both
    // benchmarks then share the same planning. Each calls Planning() before its timed loop, so
    // generating the courses is not counted in the measure.
    static test::TPlanningGenere p = [] {
        test::TDescriptionPlanning d = test::TDescriptionPlanning::Minuscule();
        d.Tailles.Professeurs = orv::bench::TailleFigures(400, 40);
        d.Tailles.Classes = orv::bench::TailleFigures(100, 10);
        d.Tailles.TD = orv::bench::TailleFigures(300, 30);
        d.Tailles.Salles = orv::bench::TailleFigures(200, 20);
        d.Tailles.Matieres = orv::bench::TailleFigures(100, 10);
        d.Tailles.Cours = orv::bench::TailleFigures(50000, 500);
        d.Tailles.CoursProfesseurCharge = 0;
        return test::GenererPlanning(d);
    }();
    return p;
}

// Pairs each course number with its domain, in the order Numeros() gives. Both benchmarks build
// this list ahead of their loops, so they walk the same courses in the same order and GetDomaine
// is not timed.
std::vector<std::pair<uint32_t, TypeDomaine>> CoursEtSemaines(TBaseXiOV& ABase) {
    auto* cours = ABase.ObjetRequis<TXiCours>();
    std::vector<std::pair<uint32_t, TypeDomaine>> r;
    for (uint32_t n : cours->Numeros()) r.emplace_back(n, cours->GetDomaine(n));
    return r;
}

void BM_ExportRessources_Colonnes50000Cours(benchmark::State& state) {
    TBaseXiOV& base = *Planning().Base;
    const auto cours = CoursEtSemaines(base);
    TChampExportEnseignants enseignants(u"ENS"_qs);
    TChampExportSalles salles(u"SAL"_qs);
    TChampExportPromotions promotions(u"DIP"_qs);
    // Each pair holds the parent field, which is given the course, and the sub-field that yields
    // the cell's text. The array only points at the three fields above, so they must outlive it,
    // and the casts are unchecked, so each name must be one its parent knows.
    const std::pair<TChampExportRessources*, TChampExport*> colonnes[] = {
        {&enseignants, static_cast<TChampExport*>(enseignants.GetSousChamp(u"NOM_ENS"_qs))},
        {&salles, static_cast<TChampExport*>(salles.GetSousChamp(u"NOMO_SAL"_qs))},
        {&promotions, static_cast<TChampExport*>(promotions.GetSousChamp(u"NOMO_DIP"_qs))},
    };
    TOptionsFormatImportExport options;
    options.FSeparateurListe = u',';
    qint64 caracteres = 0;
    for (auto _ : state) {
        // Starts again from zero at every pass, so the counter set after the loop is the total of
        // one pass, whatever the number of iterations.
        caracteres = 0;
        QString cellule;
        for (const auto& [n, semaines] : cours)
            for (const auto& [champ, colonne] : colonnes) {
                // The parent must receive the course before its sub-field is read: GetAs takes no
                // course number, so the text depends on what was set here.
                champ->SetValeursPourLeCours(&base, n, semaines);
                colonne->GetAs(cellule, options);
                caracteres += cellule.size();
            }
        benchmark::DoNotOptimize(caracteres);
    }
    state.counters["cours"] = double(cours.size());
    state.counters["caracteres"] = double(caracteres);
}
BENCHMARK(BM_ExportRessources_Colonnes50000Cours)->Unit(benchmark::kMillisecond);

// The same relations and the resources' raw names, joined with the same separator.
void BM_ExportRessources_Colonnes50000Cours_Baseline(benchmark::State& state) {
    TBaseXiOV& base = *Planning().Base;
    const auto cours = CoursEtSemaines(base);
    auto* requetes = base.ObjetRequis<TRequetesCours>();
    auto* ressources = base.ObjetRequis<TXiRessource>();
    // One list per column, in the same order as the timed fields: teachers, rooms, then groups.
    // Only the third has a fallback.
    const TypeListeGenreRessource genres[] = {{TGenre::Professeur}, {TGenre::Salle}, {TGenre::Groupe}};
    const TypeListeGenreRessource repli{TGenre::Classe, TGenre::TD, TGenre::Option};
    qint64 caracteres = 0;
    for (auto _ : state) {
        caracteres = 0;
        TCardinalDynArray liste;
        QString cellule;
        for (const auto& [n, semaines] : cours)
            for (const TypeListeGenreRessource& g : genres) {
                requetes->GetRessourcesDansDomaineCours(n, g, semaines, liste);
                // A course with no group takes its classes, TD groups and options instead. A
                // course with no teacher or no room keeps an empty cell, which adds nothing to the
                // total.
                if (liste.isEmpty() && g.Contient(TGenre::Groupe))
                    requetes->GetRessourcesDansDomaineCours(n, repli, semaines, liste);
                cellule.clear();
                for (uint32_t r : liste) {
                    // The separator goes in front of each name once the cell has text, so names A,
                    // B and C give "A,B,C" with no trailing comma.
                    if (!cellule.isEmpty()) cellule += u',';
                    cellule += ressources->GetPointeurArticleExistant(r)->Nom;
                }
                caracteres += cellule.size();
            }
        benchmark::DoNotOptimize(caracteres);
    }
    state.counters["cours"] = double(cours.size());
    state.counters["caracteres"] = double(caracteres);
}
BENCHMARK(BM_ExportRessources_Colonnes50000Cours_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
