// The dBASE writer over 100,000 records of 20 fields (8 texts, 6 numbers, 4 dates, 2
// logicals), beside copying the same values, already formatted as text, into the record
// buffer and appending it to the same memory stream: the baseline is what is left when
// nothing is converted.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <cstring>
#include <vector>

#include "bench/IterationsFigures.h"
#include "exchange/files/DBase.h"

namespace orv {
namespace {

constexpr int kNbEnregistrementsDBase = orv::bench::TailleFigures(100000, 1000);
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

// The benchmark's table: its 20 fields declared on a writer, and one record filled from
// a set of values.
class TableBanc {
public:
    TableBanc() : Table(CreerExportDBase(QStringLiteral("EXP_Banc.dbf"))) {
        for (int k = 0; k < 8; ++k)
            Textes.push_back(Table->AjouterChampChaine(QStringLiteral("T%1").arg(k), kLargeurTexte, {}));
        for (int k = 0; k < 6; ++k)
            Nombres.push_back(Table->AjouterChampNum(QStringLiteral("N%1").arg(k), kLargeurNombre, 2, {}));
        for (int k = 0; k < 4; ++k)
            Dates.push_back(Table->AjouterChampDate(QStringLiteral("D%1").arg(k), kLargeurDate, {}));
        for (int k = 0; k < 2; ++k)
            Logiques.push_back(Table->AjouterChampBool(QStringLiteral("L%1").arg(k), kLargeurLogique, {}));
        Table->Commencer();
    }
    void Ecrire(const ValeursDBase& v) {
        Table->NouvelEnregistrement();
        for (int k = 0; k < 8; ++k) Textes[size_t(k)]->SetValeur(v.Textes[k], true);
        for (int k = 0; k < 6; ++k) Nombres[size_t(k)]->SetValeur(v.Nombres[k]);
        for (int k = 0; k < 4; ++k) Dates[size_t(k)]->SetDate(v.Dates[k]);
        for (int k = 0; k < 2; ++k) Logiques[size_t(k)]->SetValeur(v.Logiques[k]);
        Table->EcrireEnregistrement();
    }
    Ref<IFluxImportExport> Terminer() {
        Ref<IFluxImportExport> flux;
        Table->Terminer(flux);
        return flux;
    }

    static constexpr int kLargeurTexte = 24, kLargeurNombre = 10, kLargeurDate = 8, kLargeurLogique = 1;
    // The fields' widths in their order in the record.
    static std::vector<int> Largeurs() {
        std::vector<int> r(8, kLargeurTexte);
        r.insert(r.end(), 6, kLargeurNombre);
        r.insert(r.end(), 4, kLargeurDate);
        r.insert(r.end(), 2, kLargeurLogique);
        return r;
    }

private:
    Ref<IExportTable> Table;
    std::vector<Ref<IChampExportChaine>> Textes;
    std::vector<Ref<IChampExportNum>> Nombres;
    std::vector<Ref<IChampExportDate>> Dates;
    std::vector<Ref<IChampExportBool>> Logiques;
};

void BM_DBase_Enregistrements(benchmark::State& state) {
    const std::vector<ValeursDBase>& jeu = JeuDBase();
    for (auto _ : state) {
        TableBanc table;
        for (int i = 0; i < kNbEnregistrementsDBase; ++i)
            table.Ecrire(jeu[size_t(i % kNbValeursDistinctesDBase)]);
        benchmark::DoNotOptimize(table.Terminer()->GetFlux()->size());
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(state.iterations()) * kNbEnregistrementsDBase, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DBase_Enregistrements)->Unit(benchmark::kMillisecond);

void BM_DBase_Enregistrements_Baseline(benchmark::State& state) {
    // Each field's bytes exactly as the writer puts them, cut from a table of the distinct
    // records it wrote beforehand: the same text, copied into the record buffer and
    // appended to the same kind of memory stream.
    struct Champ {
        int Position, Largeur;
    };
    std::vector<Champ> champs;
    int longueur = 1;
    for (int largeur : TableBanc::Largeurs()) {
        champs.push_back({longueur, largeur});
        longueur += largeur;
    }
    const int entete = 32 + 32 * int(champs.size()) + 2;
    std::vector<std::vector<QByteArray>> formates;
    {
        TableBanc table;
        for (const ValeursDBase& v : JeuDBase()) table.Ecrire(v);
        const QByteArray octets = table.Terminer()->GetFlux()->data();
        for (int i = 0; i < kNbValeursDistinctesDBase; ++i) {
            std::vector<QByteArray> f;
            for (const Champ& c : champs)
                f.push_back(octets.mid(entete + i * longueur + c.Position, c.Largeur));
            formates.push_back(std::move(f));
        }
    }
    for (auto _ : state) {
        QBuffer flux;
        flux.open(QIODevice::ReadWrite);
        flux.write(QByteArray(entete, '\0'));
        QByteArray enregistrement(longueur, ' ');
        for (int i = 0; i < kNbEnregistrementsDBase; ++i) {
            const std::vector<QByteArray>& f = formates[size_t(i % kNbValeursDistinctesDBase)];
            enregistrement.fill(' ');
            char* d = enregistrement.data();
            for (size_t k = 0; k < champs.size(); ++k)
                std::memcpy(d + champs[k].Position, f[k].constData(), size_t(champs[k].Largeur));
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
