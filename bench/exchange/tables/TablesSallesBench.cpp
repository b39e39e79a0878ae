// The rooms' table importing the rooms export of the university preset back into it: every
// room is found by name and code, its values, long label, families and group all already
// there, so nothing is changed and no service is called. The baseline is the dry run of the
// same lines, which reads and converts every value and validates nothing.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <memory>

#include "bench/PlanningFigures.h"
#include "exchange/formats/FormatsTexte.h"
#include "exchange/planning/OptionsFormatOV.h"
#include "exchange/tables/CatalogueTables.h"
#include "exchange/tables/ImportExportSalle.h"
#include "platform/CodePage.h"

namespace orv {
namespace {

// In the order of the table's rows, which the export's columns follow.
const QStringList kColonnesSalles = {u"CODE"_qs,     u"NOM"_qs,    u"LIBLONG"_qs, u"FAMILLES"_qs,
                                     u"CAPACITE"_qs, u"NOMBRE"_qs, u"ID_EXT"_qs,  u"AVECRESA"_qs};

// The university planning and its rooms' export, its header naming the import's fields.
struct BancSalles {
    BancSalles() : Planning(test::GenererPlanning(bench::UniversiteFigures())) {
        TBaseXiOV& base = *Planning.Base;
        TViewExportBaseOV vue(true, &base);
        vue.SetTableActivePourExportAutomatique(TypeExportAsciiAutomatique::teaSalle);
        for (const QString& c : kColonnesSalles) vue.ViewTable()->SetExportChampParNom(c);
        TViewExportCibleOV cible;
        cible.FEncodage = TypeEncodageFichier::TEF_Utf8;
        QBuffer tampon(&Lignes);
        tampon.open(QIODevice::WriteOnly);
        {
            auto c = cible.InitCibleExport(&tampon, vue.ViewTable(), false);
            auto correspondance = vue.CreerCorrespondanceExport();
            NbSalles = int(static_cast<TExport*>(vue.Table())->LancerExport(*c, *correspondance, {}, {}));
        }
        const qsizetype finEntete = Lignes.indexOf("\r\n");
        Lignes.replace(3, finEntete - 3, kColonnesSalles.join(u';').toUtf8());
    }
    test::TPlanningGenere Planning;
    QByteArray Lignes;  // UTF-8 with its mark, a header line
    int NbSalles = 0;
};

BancSalles& BancDesSalles() {
    static BancSalles b;
    return b;
}

int ImporterSalles(TBaseXiOV& ABase, const QByteArray& ALignes, bool ASimulation) {
    QByteArray octets = ALignes;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    TOptionsFormatImportOV options;
    TSourceImportTxt source(&tampon, u';', 1, &options, TEncoding::UTF8());
    auto import = TImportExport::Creer<TImportSalle>(&ABase);
    std::unique_ptr<TCorrespondanceImport> correspondance;
    source.InitialiserCorrespondance(correspondance);
    for (qsizetype k = 0; k < kColonnesSalles.size(); ++k)
        correspondance->Associer(QString::number(k + 1),
                                 import->GetChampParPath(import->GetPathChampParNomRef(kColonnesSalles[k])));
    import->SetEnSimulation(ASimulation);
    const int n = import->LancerImport(source, *correspondance, {});
    // Everything found: nothing new to report.
    return import->RecupererRapportFinal() == LoadResString(ImportAvecRapport_RS_AucuneDonnee) ? n : -1;
}

void BM_ImportSalles_ToutTrouve(benchmark::State& state) {
    BancSalles& banc = BancDesSalles();
    int n = 0;
    for (auto _ : state) n = ImporterSalles(*banc.Planning.Base, banc.Lignes, false);
    if (n != banc.NbSalles) state.SkipWithError("lines refused or rooms changed");
    state.SetItemsProcessed(state.iterations() * banc.NbSalles);
}
BENCHMARK(BM_ImportSalles_ToutTrouve)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(10));

void BM_ImportSalles_ToutTrouve_Baseline(benchmark::State& state) {
    BancSalles& banc = BancDesSalles();
    int n = 0;
    for (auto _ : state) n = ImporterSalles(*banc.Planning.Base, banc.Lignes, true);
    if (n != banc.NbSalles) state.SkipWithError("lines refused");
    state.SetItemsProcessed(state.iterations() * banc.NbSalles);
}
BENCHMARK(BM_ImportSalles_ToutTrouve_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(10));

}  // namespace
}  // namespace orv
