// The dry run of an import over a delimited file of 100,000 lines, as the mapping screen
// runs it: the default preview (11 lines) and every line, beside decoding the same file
// into its lines of text alone, which every run pays first whatever it reads after.
#include <benchmark/benchmark.h>

#include <QBuffer>

#include "bench/IterationsFigures.h"
#include "exchange/import/SimulationImport.h"
#include "support/PicMemoire.h"

namespace orv {
namespace {

constexpr int NbLignesSimulation = orv::bench::TailleFigures(100000, 1000);

// A header, then a student per line: name, first name, birth date, group code, hours.
QByteArray FichierEtudiants() {
    QByteArray t = "Nom;Pr\xE9nom;Naissance;Groupe;Heures\r\n";
    t.reserve(NbLignesSimulation * 48);
    for (int i = 0; i < NbLignesSimulation; ++i)
        t += "Etudiant" + QByteArray::number(i) + ";Camille;" + QByteArray::number(1 + i % 28) + "/0" +
             QByteArray::number(1 + i % 9) + "/2004;G" + QByteArray::number(i % 40) + ";" +
             QByteArray::number(i % 35) + "\r\n";
    return t;
}

class ImportEtudiantsBanc : public TImport {
public:
    void DeclarerChamps() override {
        AjouterChamp(std::make_unique<TChampImportString>(QStringLiteral("NOM"), true, 40));
        AjouterChamp(std::make_unique<TChampImportString>(QStringLiteral("PRENOM"), true, 40));
        AjouterChamp(std::make_unique<TChampImportDate>(QStringLiteral("NAISSANCE"), false));
        AjouterChamp(std::make_unique<TChampImportString>(QStringLiteral("GROUPE"), false, 8));
        AjouterChamp(std::make_unique<TChampImportInteger>(QStringLiteral("HEURES"), false, 0, 40));
    }
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}
    void InitialiserImport(TCorrespondanceImport&) override {}
};

int Simuler(const QByteArray& AFichier, bool AToutVoir) {
    QBuffer flux;
    flux.setData(AFichier);
    flux.open(QIODevice::ReadOnly);
    TViewImportSimulation vue(tsiTexteAvecSeparateur);
    TProprietes general;
    general.Affecter(u"SEPARATEUR", int32_t(';'));
    general.Affecter(u"TOUTVOIR", AToutVoir);
    vue.LireOptions(general);
    vue.SetFichier(&flux, QStringLiteral("etudiants.csv"));
    auto imp = TImportExport::Creer<ImportEtudiantsBanc>();
    // The mapping as saved with the settings: the text source names its columns "1", "2"...
    TCorrespondanceImport corresp(true);
    for (int i = 0; i < imp->GetNbChamps(); ++i)
        corresp.Associer(QString::number(i + 1), static_cast<TChampImport*>(imp->GetChamp(i)));
    return vue.LancerSimulation(*imp, corresp);
}

void SimulerBanc(benchmark::State& state, bool AToutVoir) {
    const QByteArray fichier = FichierEtudiants();
    int lignes = 0;
    for (auto _ : state) benchmark::DoNotOptimize(lignes = Simuler(fichier, AToutVoir));
    state.counters["lignes"] = lignes;
    state.counters["pic_Mo"] = double(test::PicMemoireOctets([&] { Simuler(fichier, AToutVoir); })) / 1e6;
}

void BM_SimulationImport_Apercu(benchmark::State& state) {
    SimulerBanc(state, false);
}
BENCHMARK(BM_SimulationImport_Apercu)->Unit(benchmark::kMillisecond);

void BM_SimulationImport_ToutVoir(benchmark::State& state) {
    SimulerBanc(state, true);
}
BENCHMARK(BM_SimulationImport_ToutVoir)->Unit(benchmark::kMillisecond);

// The same file decoded and cut into lines, as the text source reads it, and nothing else.
void BM_SimulationImport_Apercu_Baseline(benchmark::State& state) {
    const QByteArray fichier = FichierEtudiants();
    auto decoder = [&] {
        QBuffer flux;
        flux.setData(fichier);
        flux.open(QIODevice::ReadOnly);
        TTextStreamReader lecteur(&flux, TEncoding::ANSI());
        return lecteur.GetNbLignes();
    };
    for (auto _ : state) benchmark::DoNotOptimize(decoder());
    state.counters["pic_Mo"] = double(test::PicMemoireOctets([&] { decoder(); })) / 1e6;
}
BENCHMARK(BM_SimulationImport_Apercu_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
