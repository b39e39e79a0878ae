// The courses' export over the university preset, with one line per resource and per
// weekly occurrence, to delimited text; beside it the engine's delimited target alone
// writing the same lines from values ready in memory.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <memory>
#include <vector>

#include "bench/IterationsFigures.h"
#include "bench/exchange/tables/PlanningTables.h"
#include "exchange/formats/FormatsTexte.h"
#include "exchange/planning/OptionsFormatOV.h"
#include "exchange/tables/CatalogueTables.h"
#include "exchange/tables/ImportExportCours.h"
#include "platform/CodePage.h"

namespace orv {
namespace {

// Used twice: to choose the columns of the real export and to declare the baseline's fields. A
// column added here therefore reaches both, and the two keep the same width.
const QStringList kColonnesCours = {
    u"NUMERO"_qs,        u"DUREE"_qs,           u"DTDEBUT"_qs,        u"CAL_DOMAINE"_qs,
    u"JOUR"_qs,          u"HRDEBUT"_qs,         u"HRFIN"_qs,          u"Matiere~NOM_MAT"_qs,
    u"Profs~NOM_ENS"_qs, u"Promos~NOMO_DIP"_qs, u"Salles~NOMO_SAL"_qs};

// Runs one whole export into memory, from the choice of table and columns to the finished bytes.
// The views, the target and the correspondence are rebuilt on each call, so their cost is part of
// the time measured.
QByteArray ExporterCours(TBaseXiOV& ABase) {
    TViewExportBaseOV vue(true, &ABase);
    // The table is made active first, because the columns are then selected on the view of that
    // table.
    vue.SetTableActivePourExportAutomatique(TypeExportAsciiAutomatique::teaCours);
    for (const QString& c : kColonnesCours) vue.ViewTable()->SetExportChampParNom(c);
    TViewExportCibleOV cible;
    cible.FEncodage = TypeEncodageFichier::TEF_Utf8;
    // These two options give the one line per resource and per weekly occurrence; they are set
    // before InitCibleExport creates the target from the view.
    cible.OptionsFormat().FDeployerLesRessources = true;
    cible.OptionsFormat().FDetailParSeance = true;
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    auto c = cible.InitCibleExport(&tampon, vue.ViewTable(), false);
    auto correspondance = vue.CreerCorrespondanceExport();
    static_cast<TExport*>(vue.Table())->LancerExport(*c, *correspondance, {}, {});
    // The target is destroyed before the bytes are taken, so that whatever it may still write on
    // its way out is in the result.
    c.reset();
    return tampon.data();
}

void BM_ExportCours_Deploye(benchmark::State& state) {
    TBaseXiOV& base = *bench::PlanningUniversiteTables().Base;
    int64_t lignes = 0;
    // One newline is taken off for the header: a text of four lines counts as 3. The counting
    // itself is inside the timed loop, a single pass over the bytes.
    for (auto _ : state) lignes = ExporterCours(base).count('\n') - 1;
    state.counters["lignes"] = double(lignes);
    state.SetItemsProcessed(state.iterations() * lignes);
}
BENCHMARK(BM_ExportCours_Deploye)->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsFigures(5));

// The lines of the courses' export, as texts ready to write.
class ExportCoursPrets : public TExport {
public:
    // Takes the lines over by move, so the caller must have finished with its vector.
    explicit ExportCoursPrets(std::vector<QStringList> ALignes) : FLignes(std::move(ALignes)) {}
    // The unique_ptr hands each field over to the export; FChamps keeps plain pointers to them, in
    // column order, so that values can be set without a search by name.
    void DeclarerChamps() override {
        for (const QString& c : kColonnesCours)
            FChamps.push_back(AjouterChamp(std::make_unique<TChampExportString>(c, c, false)));
    }
    // Rewinds to the first line. The same object is launched on each iteration, and without this
    // the second run would find the counter at the end and write no line.
    void InitialiserExport(TCibleExport&) override { FCptData = 0; }
    bool ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) override {
        if (FCptData >= int(FLignes.size())) return false;
        const QStringList& l = FLignes[size_t(FCptData++)];
        // value() gives an empty string past the end of a line, so a line with fewer texts than
        // columns clears the remaining fields instead of leaving the previous line's values in
        // them.
        for (size_t k = 0; k < FChamps.size(); ++k) FChamps[k]->FVal = l.value(qsizetype(k));
        return true;
    }
    std::vector<TChampExportString*> FChamps;

private:
    std::vector<QStringList> FLignes;
};

void BM_ExportCours_Deploye_Baseline(benchmark::State& state) {
    // The very lines the export writes, read back from one run of it.
    const QString texte =
        TEncoding::UTF8()->GetString(ExporterCours(*bench::PlanningUniversiteTables().Base).mid(3));
    // The text read back starts after the three bytes of the UTF-8 byte order mark, which would
    // otherwise stick to the first heading. Empty parts are skipped between lines, because the
    // last line ends with a separator too, but kept within a line, where they are empty columns.
    std::vector<QStringList> lignes;
    for (const QString& l : texte.split(u"\r\n"_qs, Qt::SkipEmptyParts)) lignes.push_back(l.split(u';'));
    // The heading line goes, since the target is told below to write its own.
    if (!lignes.empty()) lignes.erase(lignes.begin());
    // Counted before the vector is moved into the export, which leaves it without its lines.
    const int64_t nombre = int64_t(lignes.size());
    auto exportation = TImportExport::Creer<ExportCoursPrets>(std::move(lignes));
    exportation->SetNombreTuple(-1);
    TCorrespondanceExport correspondance(u"Cours"_qs);
    for (TChampExportString* c : exportation->FChamps) correspondance.AjouterChampAExporter(c);
    TOptionsFormatExportOV options;
    for (auto _ : state) {
        // A new buffer for each run, so that the output starts from nothing and does not grow from
        // one iteration to the next.
        QBuffer tampon;
        tampon.open(QIODevice::WriteOnly);
        TCibleExportTxt cible(&tampon, TEncoding::UTF8(), u';', &options);
        cible.SetAvecEntete(true);
        exportation->LancerExport(cible, correspondance, {}, {});
        benchmark::DoNotOptimize(tampon.size());
    }
    state.counters["lignes"] = double(nombre);
    state.SetItemsProcessed(state.iterations() * nombre);
}
BENCHMARK(BM_ExportCours_Deploye_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(5));

}  // namespace
}  // namespace orv
