// The dBASE writer over 100,000 records of 20 fields (8 texts, 6 numbers, 4 dates, 2
// logicals), beside copying the same values, already formatted as text, into the record
// buffer and appending it: the baseline is what is left when nothing is converted.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <cstring>
#include <vector>

#include "exchange/DBase.h"

namespace orv {
namespace {

constexpr int kNbEnregistrementsDBase = 100000;
constexpr int kNbValeursDistinctesDBase = 1000;  // the values cycle over this many records

struct ValeursDBase {
    QString Textes[8];
    double Nombres[6];
    TDateTime Dates[4];
    bool Logiques[2];
};

const std::vector<ValeursDBase>& JeuDBase() {
    static const std::vector<ValeursDBase> jeu = [] {
        std::vector<ValeursDBase> r(kNbValeursDistinctesDBase);
        for (int i = 0; i < kNbValeursDistinctesDBase; ++i) {
            ValeursDBase& v = r[size_t(i)];
            for (int k = 0; k < 8; ++k) v.Textes[k] = QStringLiteral("Élève %1 matière %2").arg(i).arg(k);
            for (int k = 0; k < 6; ++k) v.Nombres[k] = (i * 37 + k) * 0.37 - 50;
            for (int k = 0; k < 4; ++k) v.Dates[k] = k == 3 && i % 10 == 0 ? 0 : 40000 + i + k;
            v.Logiques[0] = i % 2 == 0;
            v.Logiques[1] = i % 3 == 0;
        }
        return r;
    }();
    return jeu;
}

void BM_DBase_Enregistrements(benchmark::State& state) {
    const std::vector<ValeursDBase>& jeu = JeuDBase();
    for (auto _ : state) {
        Ref<IExportTable> table = CreerExportDBase(QStringLiteral("EXP_Banc.dbf"));
        std::vector<Ref<IChampExportChaine>> textes;
        std::vector<Ref<IChampExportNum>> nombres;
        std::vector<Ref<IChampExportDate>> dates;
        std::vector<Ref<IChampExportBool>> logiques;
        for (int k = 0; k < 8; ++k)
            textes.push_back(table->AjouterChampChaine(QStringLiteral("T%1").arg(k), 24, {}));
        for (int k = 0; k < 6; ++k)
            nombres.push_back(table->AjouterChampNum(QStringLiteral("N%1").arg(k), 10, 2, {}));
        for (int k = 0; k < 4; ++k)
            dates.push_back(table->AjouterChampDate(QStringLiteral("D%1").arg(k), 8, {}));
        for (int k = 0; k < 2; ++k)
            logiques.push_back(table->AjouterChampBool(QStringLiteral("L%1").arg(k), 1, {}));
        table->Commencer();
        for (int i = 0; i < kNbEnregistrementsDBase; ++i) {
            const ValeursDBase& v = jeu[size_t(i % kNbValeursDistinctesDBase)];
            table->NouvelEnregistrement();
            for (int k = 0; k < 8; ++k) textes[size_t(k)]->SetValeur(v.Textes[k], true);
            for (int k = 0; k < 6; ++k) nombres[size_t(k)]->SetValeur(v.Nombres[k]);
            for (int k = 0; k < 4; ++k) dates[size_t(k)]->SetDate(v.Dates[k]);
            for (int k = 0; k < 2; ++k) logiques[size_t(k)]->SetValeur(v.Logiques[k]);
            table->EcrireEnregistrement();
        }
        Ref<IFluxImportExport> flux;
        table->Terminer(flux);
        benchmark::DoNotOptimize(flux->GetFlux()->size());
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(state.iterations()) * kNbEnregistrementsDBase, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DBase_Enregistrements)->Unit(benchmark::kMillisecond);

void BM_DBase_Enregistrements_Baseline(benchmark::State& state) {
    // The same values as the bytes the writer puts in each field, made beforehand.
    struct Champ {
        int Position, Largeur;
    };
    std::vector<Champ> champs;
    int longueur = 1;
    for (int largeur : {24, 24, 24, 24, 24, 24, 24, 24, 10, 10, 10, 10, 10, 10, 8, 8, 8, 8, 1, 1}) {
        champs.push_back({longueur, largeur});
        longueur += largeur;
    }
    std::vector<std::vector<QByteArray>> formates;
    for (const ValeursDBase& v : JeuDBase()) {
        std::vector<QByteArray> f;
        for (const QString& t : v.Textes) f.push_back(t.toLatin1());
        for (double n : v.Nombres) f.push_back(QByteArray::number(n, 'f', 2).rightJustified(10));
        for (TDateTime d : v.Dates) f.push_back(QByteArray::number(int(d)).rightJustified(8));
        for (bool b : v.Logiques) f.push_back(b ? "T" : "F");
        formates.push_back(std::move(f));
    }
    for (auto _ : state) {
        QBuffer flux;
        flux.open(QIODevice::ReadWrite);
        flux.write(QByteArray(32 + 32 * 20 + 2, '\0'));
        QByteArray enregistrement(longueur, ' ');
        for (int i = 0; i < kNbEnregistrementsDBase; ++i) {
            const std::vector<QByteArray>& f = formates[size_t(i % kNbValeursDistinctesDBase)];
            enregistrement.fill(' ');
            char* d = enregistrement.data();
            for (size_t k = 0; k < champs.size(); ++k)
                std::memcpy(d + champs[k].Position, f[k].constData(),
                            size_t(std::min<qsizetype>(champs[k].Largeur, f[k].size())));
            flux.write(enregistrement);
        }
        flux.write("\x1A", 1);
        benchmark::DoNotOptimize(flux.size());
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(state.iterations()) * kNbEnregistrementsDBase, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DBase_Enregistrements_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
