// The SQL script of the university planning (MySQL, UTF-8), read from its file as the
// server reads it, beside writing the same bytes with QFile: the cost of describing the
// tables and writing every row as a statement over the cost of the disk. Bytes per second
// are the script's.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "bench/PlanningFigures.h"
#include "exchange/auto/ExportSQL.h"
#include "peers/demo/PlanningDemo.h"

namespace orv {
namespace {

struct TBaseSQL {
    QTemporaryDir Dossier;
    std::unique_ptr<test::TBaseDemoLue> Lue;
};

TBaseSQL& BaseSQL() {
    static TBaseSQL b;
    if (!b.Lue) {
        test::TDescriptionDemo d;
        d.Planning = bench::UniversiteFigures();
        d.NomPlanning = u"Universite"_qs;
        b.Lue = std::make_unique<test::TBaseDemoLue>(
            test::LireBaseDemo(test::EcrireBaseDemo(d, b.Dossier.path(), false)));
    }
    return b;
}

QString FichierScript() {
    return BaseSQL().Dossier.filePath(u"script.sql"_qs);
}

void BM_ExportSQL_Universite(benchmark::State& state) {
    TNetBaseOV* net = BaseSQL().Lue->NetBase.get();
    for (auto _ : state) {
        TExportSQL e(net, FichierScript(), TypeFormatSpecifiqueSQL::FSSQL_MySQL,
                     TypeEncodageFichier::TEF_Utf8);
        if (!e.Executer()) state.SkipWithError("script not written");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(FichierScript()).size());
}
BENCHMARK(BM_ExportSQL_Universite)->Unit(benchmark::kMillisecond);

void BM_ExportSQL_Universite_Baseline(benchmark::State& state) {
    TNetBaseOV* net = BaseSQL().Lue->NetBase.get();
    TExportSQL e(net, FichierScript(), TypeFormatSpecifiqueSQL::FSSQL_MySQL, TypeEncodageFichier::TEF_Utf8);
    if (!e.Executer()) state.SkipWithError("script not written");
    QFile lu(FichierScript());
    if (!lu.open(QIODevice::ReadOnly)) state.SkipWithError("cannot read");
    const QByteArray octets = lu.readAll();
    const QString copie = BaseSQL().Dossier.filePath(u"copie.sql"_qs);
    for (auto _ : state) {
        QFile f(copie);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) state.SkipWithError("cannot write");
        f.write(octets);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * octets.size());
}
BENCHMARK(BM_ExportSQL_Universite_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
