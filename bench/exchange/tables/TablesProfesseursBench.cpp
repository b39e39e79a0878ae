// The teachers' table over 5,000 teachers of an empty served base: the export to delimited
// text beside the engine's delimited target alone writing the same lines from ready
// values; the import of 5,000 lines, as a dry run and for real, beside the engine's
// delimited source alone reading the same lines. The real run finds each teacher again and
// changes its e-mail through the resource service: its time is the services' calls.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <memory>
#include <vector>

#include "bench/IterationsFigures.h"
#include "exchange/formats/FormatsTexte.h"
#include "exchange/planning/OptionsFormatOV.h"
#include "exchange/tables/CatalogueTables.h"
#include "exchange/tables/ImportExportProfesseur.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "platform/CodePage.h"
#include "support/BaseServieVide.h"

namespace orv {
namespace {

// The number of teachers in the base and also of lines in each import, which is why the imports
// can check their result against it.
constexpr int kNbProfesseurs = orv::bench::TailleFigures(5000, 50);
// Serves both the real export, to select its columns, and the baseline, to declare its fields. The
// baseline's lines must hold exactly one value per entry.
const QStringList kColonnes = {u"PROF~NOM_ENS"_qs, u"PROF~PRENOM_ENS"_qs, u"PROF~Code_ENS"_qs,
                               u"PROF~UID_ENS"_qs, u"EMAIL"_qs,           u"ADRESSE1"_qs};

// Fills the base through the teachers' service: teacher 7 gets the code "P7", the name "Nom7" and
// the first name shared by all. No e-mail is given, so the first real import has one to set for
// each teacher.
struct BancProfesseurs {
    BancProfesseurs() {
        B.Creer();
        const auto s = B.Service<IServiceProfesseur>();
        for (int i = 0; i < kNbProfesseurs; ++i) {
            // Receives the number of the new teacher, which is not needed afterwards: the imports
            // find teachers by the values in their lines.
            TNumero<TXiRessource> n;
            s->Creer(u"P"_qs + QString::number(i), u"Nom"_qs + QString::number(i), u"Prénom"_qs, 0, n);
        }
    }
    test::TBaseServieVide B;
};

// Built on the first call and shared by the benchmarks that need a base. Changes made by the real
// import stay in it; by default benchmarks run in the order they are registered, so the export is
// measured before those e-mails are written.
BancProfesseurs& Banc() {
    static BancProfesseurs b;
    return b;
}

// The lines an import reads: the code, the name and an e-mail that differs from the base's.
QByteArray LignesImport(int AVersion) {
    // Starts with the UTF-8 byte order mark and has no heading, so the number of lines equals the
    // number of teachers. For teacher 7 and version 2 the line holds "P7", "Nom7" and an e-mail
    // beginning with "p7.2"; the version is the only part that differs between two calls.
    QByteArray t = "\xEF\xBB\xBF";
    for (int i = 0; i < kNbProfesseurs; ++i)
        t += "P" + QByteArray::number(i) + ";Nom" + QByteArray::number(i) + ";p" + QByteArray::number(i) +
             "." + QByteArray::number(AVersion) + "@exemple.fr\r\n";
    return t;
}

// Runs a complete export into memory and returns its size in bytes. The views and the target are
// made anew on each call and so are included in the time.
int64_t ExporterProfesseurs(TBaseXiOV& ABase) {
    TViewExportBaseOV vue(true, &ABase);
    vue.SetTableActivePourExportAutomatique(TypeExportAsciiAutomatique::teaEnseignant);
    // The columns are selected on the view of the active table, so the table has to be chosen
    // before this loop.
    for (const QString& c : kColonnes) vue.ViewTable()->SetExportChampParNom(c);
    TViewExportCibleOV cible;
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    auto c = cible.InitCibleExport(&tampon, vue.ViewTable(), false);
    auto correspondance = vue.CreerCorrespondanceExport();
    static_cast<TExport*>(vue.Table())->LancerExport(*c, *correspondance, {}, {});
    // Destroyed before the size is read, so that anything the target may write when it ends is
    // counted.
    c.reset();
    return tampon.size();
}

void BM_ExportProfesseurs_Texte(benchmark::State& state) {
    TBaseXiOV& base = Banc().B.Base();
    int64_t octets = 0;
    for (auto _ : state) octets = ExporterProfesseurs(base);
    // Both export benchmarks publish this size, which makes it possible to check that they write
    // the same amount of text.
    state.counters["octets"] = double(octets);
    state.SetItemsProcessed(state.iterations() * kNbProfesseurs);
}
BENCHMARK(BM_ExportProfesseurs_Texte)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(10));

// The same six columns, in the order the teachers' export writes them, from values ready in
// memory.
class ExportValeursPretes : public TExport {
public:
    explicit ExportValeursPretes(std::vector<QStringList> ALignes) : FLignes(std::move(ALignes)) {}
    // Each field is handed over to the export through its unique_ptr. The pointers kept in
    // FChampsTexte do not own it; they are in the order of kColonnes, the order in which a line's
    // values are laid out.
    void DeclarerChamps() override {
        for (const QString& c : kColonnes)
            FChampsTexte.push_back(AjouterChamp(std::make_unique<TChampExportString>(c, c, false)));
    }
    // Goes back to the first line, as the one export object is launched again on each iteration
    // and would otherwise have nothing left to write.
    void InitialiserExport(TCibleExport&) override { FCptData = 0; }
    // Puts the next line's texts into the fields and moves the counter on; false, once the lines
    // are used up, ends the export.
    bool ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) override {
        if (FCptData >= int(FLignes.size())) return false;
        const QStringList& l = FLignes[size_t(FCptData++)];
        // The index is not checked against the length of the line, so each line must have at least
        // as many values as there are fields.
        for (size_t k = 0; k < FChampsTexte.size(); ++k) FChampsTexte[k]->FVal = l[qsizetype(k)];
        return true;
    }
    std::vector<TChampExportString*> FChampsTexte;

private:
    std::vector<QStringList> FLignes;
};

void BM_ExportProfesseurs_Texte_Baseline(benchmark::State& state) {
    std::vector<QStringList> lignes;
    // Six values per teacher, as many as the fields declared. Teacher 3 gives "Nom3", the common
    // first name, an empty text, "P3" and two more empty texts. They are built before the loop, so
    // their cost is not measured.
    for (int i = 0; i < kNbProfesseurs; ++i)
        lignes.push_back({u"Nom"_qs + QString::number(i), u"Prénom"_qs, QString(),
                          u"P"_qs + QString::number(i), QString(), QString()});
    auto exportation = TImportExport::Creer<ExportValeursPretes>(std::move(lignes));
    exportation->SetNombreTuple(-1);
    TCorrespondanceExport correspondance(u"Enseignants"_qs);
    // The columns are added in the order of the declared fields, so the headings and the values
    // line up.
    for (TChampExportString* c : exportation->FChampsTexte) correspondance.AjouterChampAExporter(c);
    TOptionsFormatExportOV options;
    int64_t octets = 0;
    for (auto _ : state) {
        // Each run writes to an empty buffer; the size read at the end is therefore that of one
        // export, not a running total.
        QBuffer tampon;
        tampon.open(QIODevice::WriteOnly);
        // The encoding is part of what is compared: it decides the number of bytes written, and so
        // the octets counter.
        TCibleExportTxt cible(&tampon, TEncoding::Unicode(), u';', &options);
        cible.SetAvecEntete(true);
        exportation->LancerExport(cible, correspondance, {}, {});
        octets = tampon.size();
    }
    state.counters["octets"] = double(octets);
    state.SetItemsProcessed(state.iterations() * kNbProfesseurs);
}
BENCHMARK(BM_ExportProfesseurs_Texte_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(10));

// One import from bytes in memory, dry or real according to ASimulation; returns the count that
// the benchmarks compare with the number of teachers. Source, import and correspondence are made
// anew on each call, so a call starts at the first line and keeps no state but what a real run
// changes in the base.
int Importer(TBaseXiOV& ABase, const QByteArray& ALignes, bool ASimulation) {
    // QBuffer wants a pointer to a modifiable array. This copy shares its data with the original,
    // and being declared before the buffer it outlives it.
    QByteArray octets = ALignes;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    TOptionsFormatImportOV options;
    TSourceImportTxt source(&tampon, u';', 0, &options, TEncoding::UTF8());
    auto import = TImportExport::Creer<TImportProfesseur>(&ABase);
    std::unique_ptr<TCorrespondanceImport> correspondance;
    // The source creates the correspondence, so this must come before fields are associated with
    // its columns.
    source.InitialiserCorrespondance(correspondance);
    // Columns are named by their position, counted from "1": CODE goes with "1", NOM with "2" and
    // EMAIL with "3", the order in which LignesImport writes them.
    int k = 1;
    for (const char16_t* champ : {u"CODE", u"NOM", u"EMAIL"})
        correspondance->Associer(
            QString::number(k++),
            import->GetChampParPath(import->GetPathChampParNomRef(QString::fromUtf16(champ))));
    import->SetEnSimulation(ASimulation);
    return import->LancerImport(source, *correspondance, {});
}

// A dry run leaves the e-mails as they were, so the same lines can serve for all the iterations.
void BM_ImportProfesseurs_Simulation(benchmark::State& state) {
    const QByteArray lignes = LignesImport(1);
    TBaseXiOV& base = Banc().B.Base();
    int n = 0;
    for (auto _ : state) n = Importer(base, lignes, true);
    // Checked once, after the loop, on the count of the last run: a smaller count would mean that
    // the time covers fewer lines than the items reported.
    if (n != kNbProfesseurs) state.SkipWithError("lines refused");
    state.SetItemsProcessed(state.iterations() * kNbProfesseurs);
}
BENCHMARK(BM_ImportProfesseurs_Simulation)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(10));

// Each run changes every teacher's e-mail, so that each line calls the service.
void BM_ImportProfesseurs_Reel(benchmark::State& state) {
    TBaseXiOV& base = Banc().B.Base();
    // Incremented before use, so the first lines built are version 1 and each iteration has
    // e-mails unlike those of the one before.
    int version = 0, n = 0;
    for (auto _ : state) {
        // Building the text of the lines is kept out of the time; only the import is measured.
        state.PauseTiming();
        const QByteArray lignes = LignesImport(++version);
        state.ResumeTiming();
        n = Importer(base, lignes, false);
    }
    if (n != kNbProfesseurs) state.SkipWithError("lines refused");
    state.SetItemsProcessed(state.iterations() * kNbProfesseurs);
}
BENCHMARK(BM_ImportProfesseurs_Reel)->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsFigures(5));

// The source alone: every line read into three text fields.
class ImportTroisTextes : public TImport {
public:
    void DeclarerChamps() override {
        for (const char16_t* c : {u"CODE", u"NOM", u"EMAIL"})
            AjouterChamp(std::make_unique<TChampImportString>(QString::fromUtf16(c), false, 80));
    }
    // The hooks around the lines do nothing and each line is accepted as it stands, which leaves
    // the reading and the filling of the fields as the work measured.
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}
    void InitialiserImport(TCorrespondanceImport&) override {}
    bool ValiderTuple(int, TCorrespondanceImport&, const TypeHandlerImportExport&) override { return true; }
};

void BM_ImportProfesseurs_Simulation_Baseline(benchmark::State& state) {
    const QByteArray lignes = LignesImport(1);
    // Made once for all the runs, since it holds only its three fields. The source and its
    // correspondence are rebuilt in the loop, because a source reads its buffer to the end.
    auto import = TImportExport::Creer<ImportTroisTextes>();
    int n = 0;
    for (auto _ : state) {
        QByteArray octets = lignes;
        QBuffer tampon(&octets);
        tampon.open(QIODevice::ReadOnly);
        TOptionsFormatImportOV options;
        TSourceImportTxt source(&tampon, u';', 0, &options, TEncoding::UTF8());
        std::unique_ptr<TCorrespondanceImport> correspondance;
        source.InitialiserCorrespondance(correspondance);
        // Fields are numbered from 0 and the source's columns from 1, so field 0, CODE, takes
        // column "1". The cast holds because DeclarerChamps adds only import fields.
        for (int k = 0; k < 3; ++k)
            correspondance->Associer(QString::number(k + 1), static_cast<TChampImport*>(import->GetChamp(k)));
        n = import->LancerImport(source, *correspondance, {});
    }
    if (n != kNbProfesseurs) state.SkipWithError("lines refused");
    state.SetItemsProcessed(state.iterations() * kNbProfesseurs);
}
BENCHMARK(BM_ImportProfesseurs_Simulation_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(10));

}  // namespace
}  // namespace orv
