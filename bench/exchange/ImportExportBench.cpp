// Imports and exports of 100,000 lines: the engine's delimited import through conversion
// and validation beside splitting the same text alone, and the exports to delimited
// text, fixed columns and XML beside writing the same cells with a plain buffered writer.
#include <benchmark/benchmark.h>

#include <QBuffer>

#include "bench/IterationsFigures.h"
#include "exchange/engine/ChampsImportExport.h"
#include "exchange/formats/FormatsTexte.h"
#include "exchange/text/TexteDelimite.h"
#include "support/PicMemoire.h"

namespace orv {
namespace {

// Sizes the import text, ends the export's tuples and scales the items processed, so the rates
// stay right when the count changes.
constexpr int NbLignes = orv::bench::TailleFigures(100000, 1000);

// Name, first name, an integer, a real, a date, a duration: one line per teacher.
QByteArray TexteImport() {
    // A line with a five-digit index takes at most 43 bytes, so 60 per line lets the text grow
    // without reallocating.
    QByteArray t;
    t.reserve(NbLignes * 60);
    for (int i = 0; i < NbLignes; ++i) {
        t += "Nom" + QByteArray::number(i) + ";Pr\xE9nom;" + QByteArray::number(i % 1000) + ";" +
             QByteArray::number(i % 97) + ",5;" + QByteArray::number(10 + i % 18) + "/03/2025;" +
             QByteArray::number(i % 20) + "h" + QByteArray::number(10 + i % 50) + "\r\n";
    }
    return t;
}

// An import that keeps nothing: each tuple reaching ValiderTuple is counted and accepted, and the
// transfer step is empty. What is timed is therefore the engine's reading, conversion and checks,
// without the cost of storing teachers.
class ImportBanc : public TImport {
public:
    int Acceptes = 0;
    void DeclarerChamps() override {
        // The order of these declarations matters: Importer binds fields to columns by position,
        // so it must stay the order in which TexteImport writes its values.
        AjouterChamp(std::make_unique<TChampImportString>(QStringLiteral("NOM"), true));
        AjouterChamp(std::make_unique<TChampImportString>(QStringLiteral("PRENOM"), false));
        AjouterChamp(std::make_unique<TChampImportInteger>(QStringLiteral("SERVICE"), false, 0, 1000));
        AjouterChamp(std::make_unique<TChampImportDouble>(QStringLiteral("NOTE"), false));
        AjouterChamp(std::make_unique<TChampImportDate>(QStringLiteral("ENTREE"), false));
        AjouterChamp(std::make_unique<TChampImportDuree>(QStringLiteral("DUREE"), false));
    }
    bool ValiderTuple(int, TCorrespondanceImport&, const TypeHandlerImportExport&) override {
        ++Acceptes;
        return true;
    }
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}
    void InitialiserImport(TCorrespondanceImport&) override {}
};

// Runs one complete import of the text. The buffer, source, import object and correspondence are
// all made anew on each call, so no count or association carries over from one iteration to the
// next, and their setup is part of the measured time.
int Importer(const QByteArray& ATexte) {
    QBuffer flux;
    flux.setData(ATexte);
    flux.open(QIODevice::ReadOnly);
    TOptionsFormatImportExport options;
    TSourceImportTxt source(&flux, u';', 0, &options, nullptr);
    auto imp = TImportExport::Creer<ImportBanc>();
    std::unique_ptr<TCorrespondanceImport> corresp;
    // Fills the null pointer declared above, so it has to come before the associations, which
    // dereference it.
    source.InitialiserCorrespondance(corresp);
    // Source columns are named by their position counted from 1: field 0 (NOM) goes to column "1"
    // and field 5 (DUREE) to column "6".
    for (int i = 0; i < imp->GetNbChamps(); ++i)
        corresp->Associer(QString::number(i + 1), static_cast<TChampImport*>(imp->GetChamp(i)));
    return imp->LancerImport(source, *corresp, nullptr);
}

void BM_ImportTexte_ConversionValidation(benchmark::State& state) {
    const QByteArray texte = TexteImport();
    for (auto _ : state) benchmark::DoNotOptimize(Importer(texte));
    state.SetItemsProcessed(int64_t(state.iterations()) * NbLignes);
    state.SetBytesProcessed(int64_t(state.iterations()) * texte.size());
    // The peak is taken on one extra import after the timed loop, so measuring memory does not
    // weigh on the timings. It is shown in millions of bytes.
    state.counters["pic_Mo"] = double(test::PicMemoireOctets([&] { Importer(texte); })) / 1e6;
}
BENCHMARK(BM_ImportTexte_ConversionValidation)->Unit(benchmark::kMillisecond);

// The same text decoded and split into fields, nothing converted.
void BM_ImportTexte_ConversionValidation_Baseline(benchmark::State& state) {
    const QByteArray texte = TexteImport();
    for (auto _ : state) {
        // Summing the field counts and handing the total to DoNotOptimize keeps the splitting from
        // being dropped as unused work.
        qsizetype champs = 0;
        for (const QString& l : TTextStreamReader::DecouperLignes(DecoderTexte(texte, nullptr)))
            champs += DecouperLigneDelimitee(l, u';').size();
        benchmark::DoNotOptimize(champs);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * NbLignes);
    state.SetBytesProcessed(int64_t(state.iterations()) * texte.size());
}
BENCHMARK(BM_ImportTexte_ConversionValidation_Baseline)->Unit(benchmark::kMillisecond);

// Three lines of 100,000 columns, the first two associated: the cost must grow with the
// columns, not with their square (a sorted insertion and a scan by name per column did).
constexpr int NbColonnesLarges = orv::bench::TailleFigures(100000, 1000);

// The loop starts at 2 because the first two columns are already written: a width of 5 would give
// Nom, Prénom and three times "valeur". The same line is then repeated three times.
QByteArray TexteLarge() {
    QByteArray ligne = "Nom;Pr\xE9nom";
    for (int i = 2; i < NbColonnesLarges; ++i) ligne += ";valeur";
    return ligne + "\r\n" + ligne + "\r\n" + ligne + "\r\n";
}

void BM_ImportTexte_LignesLarges(benchmark::State& state) {
    const QByteArray texte = TexteLarge();
    for (auto _ : state) benchmark::DoNotOptimize(Importer(texte));
    // Items here are cells, not lines: 100,000 columns make 300,000 items per pass. The rate
    // therefore stays level as the width grows if the cost is linear, and falls if it is
    // quadratic.
    state.SetItemsProcessed(int64_t(state.iterations()) * 3 * NbColonnesLarges);
    state.SetBytesProcessed(int64_t(state.iterations()) * texte.size());
}
BENCHMARK(BM_ImportTexte_LignesLarges)->Unit(benchmark::kMillisecond);

// The same text decoded and split into fields, nothing converted.
void BM_ImportTexte_LignesLarges_Baseline(benchmark::State& state) {
    const QByteArray texte = TexteLarge();
    for (auto _ : state) {
        qsizetype champs = 0;
        for (const QString& l : TTextStreamReader::DecouperLignes(DecoderTexte(texte, nullptr)))
            champs += DecouperLigneDelimitee(l, u';').size();
        benchmark::DoNotOptimize(champs);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 3 * NbColonnesLarges);
    state.SetBytesProcessed(int64_t(state.iterations()) * texte.size());
}
BENCHMARK(BM_ImportTexte_LignesLarges_Baseline)->Unit(benchmark::kMillisecond);

// An export with no data behind it: each tuple is computed from its index and put straight into
// the fields, so the timings hold the engine's formatting and writing rather than the walk of a
// planning.
class ExportBanc : public TExport {
public:
    // Plain pointers to fields whose ownership passes to AjouterChamp. They stay null until
    // DeclarerChamps has run, and ProchainTupleExport dereferences them without a test.
    TChampExportString* Nom = nullptr;
    TChampExportInteger* Service = nullptr;
    TChampExportDouble* Note = nullptr;
    TChampExportDuree* Duree = nullptr;
    void DeclarerChamps() override {
        Nom = AjouterChamp(
            std::make_unique<TChampExportString>(QStringLiteral("NOM"), QStringLiteral("Nom"), false));
        Service = AjouterChamp(std::make_unique<TChampExportInteger>(QStringLiteral("SERVICE"),
                                                                     QStringLiteral("Service"), false));
        Note = AjouterChamp(
            std::make_unique<TChampExportDouble>(QStringLiteral("NOTE"), QStringLiteral("Note"), false));
        Duree = AjouterChamp(
            std::make_unique<TChampExportDuree>(QStringLiteral("DUREE"), QStringLiteral("Durée (h)"), false));
    }
    void InitialiserExport(TCibleExport&) override { FCptData = 0; }
    bool ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) override {
        // Returning false marks the end of the data. Indexes 0 to NbLignes - 1 are each produced
        // once, and InitialiserExport puts the counter back to 0 for a new run.
        if (FCptData >= NbLignes) return false;
        const int i = FCptData++;
        Nom->FVal = QStringLiteral("Nom") + QString::number(i);
        Service->FVal = i % 1000;
        Note->FVal = i % 97 + 0.5;
        // EcrireCellules writes the same i % 1200 as hours and minutes, so a change to this range
        // must be made there too.
        Duree->FVal = EntierVersDuree(i % 1200, 1440);
        return true;
    }
};

enum FormatBanc { Delimite, Colonnes, Xml };

// Everything is built inside the timed loop, so each pass writes to an empty buffer and includes
// the setup of the export, its correspondence and its target.
void Exporter(FormatBanc AFormat, benchmark::State& state) {
    for (auto _ : state) {
        auto exp = TImportExport::Creer<ExportBanc>();
        exp->SetNombreTuple(-1);
        TCorrespondanceExport corresp(QStringLiteral("Professeurs"));
        for (int i = 0; i < exp->GetNbChamps(); ++i) corresp.AjouterChampAExporter(exp->GetChampExport(i));
        TOptionsFormatImportExport options;
        QBuffer flux;
        flux.open(QIODevice::WriteOnly);
        // Declared after the options and the buffer, so it is destroyed before them: the target is
        // given pointers to both.
        std::unique_ptr<TCibleExport> cible;
        if (AFormat == Delimite) {
            cible = std::make_unique<TCibleExportTxt>(&flux, TEncoding::UTF8(), u';', &options);
        } else if (AFormat == Colonnes) {
            // Held under its concrete type until the widths are set, then moved into the common
            // pointer.
            auto c = std::make_unique<TCibleExportTxtColonnesFixes>(&flux, TEncoding::UTF8(), &options);
            // Entries carry the codes declared in ExportBanc, so a field renamed there must be
            // renamed here. The longest name at 100,000 lines, Nom99999, takes 8 of its 12
            // characters.
            c->SetTableLongueur({{QStringLiteral("NOM"), {}, {}, 12},
                                 {QStringLiteral("SERVICE"), {}, {}, 5},
                                 {QStringLiteral("NOTE"), {}, {}, 6},
                                 {QStringLiteral("DUREE"), {}, {}, 6}});
            cible = std::move(c);
        } else {
            cible = std::make_unique<TCibleExportTxtXML>(&flux, TEncoding::UTF8(), &options);
        }
        benchmark::DoNotOptimize(exp->LancerExport(*cible, corresp, nullptr, {}));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * NbLignes);
}

void BM_ExportTexte_Delimite(benchmark::State& state) {
    Exporter(Delimite, state);
}
BENCHMARK(BM_ExportTexte_Delimite)->Unit(benchmark::kMillisecond);

void BM_ExportTexte_ColonnesFixes(benchmark::State& state) {
    Exporter(Colonnes, state);
}
BENCHMARK(BM_ExportTexte_ColonnesFixes)->Unit(benchmark::kMillisecond);

void BM_ExportTexte_XML(benchmark::State& state) {
    Exporter(Xml, state);
}
BENCHMARK(BM_ExportTexte_XML)->Unit(benchmark::kMillisecond);

// The same cells made and written line by line in UTF-8 through a plain buffer: the
// baseline of each format.
void EcrireCellules(benchmark::State& state) {
    for (auto _ : state) {
        QBuffer flux;
        flux.open(QIODevice::WriteOnly);
        for (int i = 0; i < NbLignes; ++i) {
            const int m = i % 1200;
            const QString ligne = QStringLiteral("Nom") + QString::number(i) + u';' +
                                  QString::number(i % 1000) + u';' + QString::number(i % 97 + 0.5, 'f', 2) +
                                  u';' + QString::number(m / 60) + u'h' +
                                  QString::number(m % 60).rightJustified(2, u'0') + QStringLiteral("\r\n");
            flux.write(ligne.toUtf8());
        }
        benchmark::DoNotOptimize(flux.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * NbLignes);
}
void BM_ExportTexte_Delimite_Baseline(benchmark::State& state) {
    EcrireCellules(state);
}
BENCHMARK(BM_ExportTexte_Delimite_Baseline)->Unit(benchmark::kMillisecond);

// Writes the delimited line without padding, so the gap to the fixed-column export also includes
// the cost of filling the widths.
void BM_ExportTexte_ColonnesFixes_Baseline(benchmark::State& state) {
    EcrireCellules(state);
}
BENCHMARK(BM_ExportTexte_ColonnesFixes_Baseline)->Unit(benchmark::kMillisecond);

// No tags are written here, so the gap to the XML export covers its markup and larger output as
// well as the engine.
void BM_ExportTexte_XML_Baseline(benchmark::State& state) {
    EcrireCellules(state);
}
BENCHMARK(BM_ExportTexte_XML_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
