// The degree groups' export over the university preset, which walks the degree-group
// entries of the resource-relation table and writes a line per degree group and part to
// delimited text; beside it one plain pass over the same entries, reading each entry and
// its resource's name.
#include <benchmark/benchmark.h>

#include <QBuffer>

#include "bench/IterationsFigures.h"
#include "bench/exchange/tables/PlanningTables.h"
#include "exchange/formats/FormatsTexte.h"
#include "exchange/planning/OptionsFormatOV.h"
#include "exchange/tables/CatalogueTables.h"
#include "exchange/tables/ImportExportPromotion.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"

namespace orv {
namespace {

// Times a full export of degree groups into a memory buffer and, for scale, a bare read of the
// entries behind it. The column list drives the view, the view supplies both the output target and
// the field correspondence, and the export run joins them. Both benchmarks take their base from
// PlanningUniversiteTables and report their own line count, which also feeds the items rate.
const QStringList kColonnesPromotions = {u"NUMERO"_qs, u"Promotion~NOMO_DIP"_qs, u"Promotion~Code_DIP"_qs,
                                         u"EFF_SAISI"_qs, u"CALENDRIER"_qs};

int64_t ExporterPromotions(TBaseXiOV& ABase) {
    TViewExportBaseOV vue(true, &ABase);
    vue.SetTableActivePourExportAutomatique(TypeExportAsciiAutomatique::teaPromotion);
    for (const QString& c : kColonnesPromotions) vue.ViewTable()->SetExportChampParNom(c);
    TViewExportCibleOV cible;
    cible.FEncodage = TypeEncodageFichier::TEF_Utf8;
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    auto c = cible.InitCibleExport(&tampon, vue.ViewTable(), false);
    auto correspondance = vue.CreerCorrespondanceExport();
    // The static_cast checks nothing at run time, so the table made active above must really be a
    // TExport.
    static_cast<TExport*>(vue.Table())->LancerExport(*c, *correspondance, {}, {});
    // The target is released before the buffer is read, so anything it still writes on release is
    // in the count.
    c.reset();
    // The header's newline is taken off: 6 newlines in the buffer give 5 exported lines.
    return tampon.data().count('\n') - 1;
}

void BM_ExportPromotions(benchmark::State& state) {
    TBaseXiOV& base = *bench::PlanningUniversiteTables().Base;
    int64_t lignes = 0;
    for (auto _ : state) lignes = ExporterPromotions(base);
    state.counters["lignes"] = double(lignes);
    state.SetItemsProcessed(state.iterations() * lignes);
}
BENCHMARK(BM_ExportPromotions)->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsFigures(10));

void BM_ExportPromotions_Baseline(benchmark::State& state) {
    TBaseXiOV& base = *bench::PlanningUniversiteTables().Base;
    auto& relations = *base.ObjetRequis<TXiRelationRessources>();
    auto& ressources = *base.ObjetRequis<TXiRessource>();
    int64_t lignes = 0;
    for (auto _ : state) {
        int64_t caracteres = 0;
        lignes = 0;
        // The entry numbers are collected again in each iteration, so the cost of
        // RelationsPourExport is part of the baseline.
        for (const uint32_t n : RelationsPourExport(base, TypeGenreRessource::Classe, true)) {
            const TypeRelationRessources& e = *relations.GetPointeurArticleExistant(n);
            // A resource that is not found gives null and adds no characters, yet its entry still
            // counts as a line.
            if (const TypeRessource* r =
                    ressources.GetPointeurArticle(e.NumeroRessource2, TModeArticleAbsent::Nul))
                caracteres += r->Nom.size();
            ++lignes;
        }
        benchmark::DoNotOptimize(caracteres);
    }
    state.counters["lignes"] = double(lignes);
    state.SetItemsProcessed(state.iterations() * lignes);
}
BENCHMARK(BM_ExportPromotions_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(10));

}  // namespace
}  // namespace orv
