// The HTTP client and the information feed: 100 MB from the web peer on loopback,
// synchronously and asynchronously, against a bare libcurl easy transfer to memory; and a
// feed answer of 500 messages stored into the cache with its menus built, against
// LireDocumentXml of the same answer.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <QApplication>
#include <QTemporaryDir>

#include "bench/IterationsFigures.h"
#include "foundation/application/ClientHttp.h"
#include "foundation/settings/DocumentXml.h"
#include "messaging/GestionInfosDynamiques.h"
#include "messaging/forms/MenusInfosDynamiques.h"
#include "support/PairsTls.h"

using namespace Qt::StringLiterals;

namespace orv {
namespace {

void ApplicationWidgets() {
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static and not locals of one call.
    static int argc = 1;
    static char nom[] = "bench_messaging";
    static char* argv[] = {nom, nullptr};
    // Qt picks its platform plugin while the application is constructed, so the variable has to be
    // set before that. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The first caller creates the application and later calls find it through instance(). It is
    // left alive until the process ends.
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

const int64_t cOctets = bench::TailleFigures<int64_t>(100 << 20, 1 << 20);
const int cMessages = bench::TailleFigures(500, 20);

test::PairWeb& Pair() {
    // Started on the first call and then shared by the benchmarks. They call Pret() before their
    // loops, so the start is not timed.
    static test::PairWeb pair;
    return pair;
}

QString Chemin() {
    // The path carries the number of bytes wanted, for example /octets/1048576 at the smaller
    // size; the benchmarks then check the body against the same cOctets.
    return u"/octets/"_s + QString::number(cOctets);
}

// Arg 0: synchronous; 1: asynchronous through a wait object on the event loop.
void BM_HttpTelechargement(benchmark::State& state) {
    ApplicationWidgets();
    if (!Pair().Pret()) return state.SkipWithError("web peer not started");
    platform::OptionsHttp options;
    // The limit is one byte above the expected body, so the full download stays under it.
    options.TailleMaxCorps = cOctets + 1;
    const bool asynchrone = state.range(0) == 1;
    for (auto _ : state) {
        // A new client is made and destroyed in each iteration, so its setup is part of the time,
        // as the easy handle's is in the baseline.
        std::unique_ptr<TClientHttp> client =
            asynchrone ? std::make_unique<TClientHttp>(CreerAttenteRetourAsynchrone(), u"127.0.0.1"_s,
                                                       Pair().Port(), options)
                       : std::make_unique<TClientHttp>(u"127.0.0.1"_s, Pair().Port(), options);
        TRequeteHttp requete(*client, u"GET"_s, Chemin(), false);
        requete.Executer();
        // The byte rate below assumes cOctets per iteration, so a shorter or longer body ends the
        // run with an error instead of giving a wrong figure.
        if (requete.Reponse().size() != cOctets) return state.SkipWithError("short body");
        benchmark::DoNotOptimize(requete.Reponse().constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * cOctets);
}
BENCHMARK(BM_HttpTelechargement)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(5));

// libcurl compares the returned count with the bytes it handed over and aborts the transfer if
// they differ, so the full count must be returned.
size_t EcrireMemoire(char* ADonnees, size_t ATaille, size_t ANombre, void* AContexte) {
    static_cast<QByteArray*>(AContexte)->append(ADonnees, qsizetype(ATaille * ANombre));
    return ATaille * ANombre;
}

void BM_HttpTelechargement_Baseline(benchmark::State& state) {
    ApplicationWidgets();
    if (!Pair().Pret()) return state.SkipWithError("web peer not started");
    const QByteArray url = (u"http://127.0.0.1:"_s + QString::number(Pair().Port()) + Chemin()).toUtf8();
    for (auto _ : state) {
        QByteArray corps;
        CURL* c = curl_easy_init();
        curl_easy_setopt(c, CURLOPT_URL, url.constData());
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &EcrireMemoire);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &corps);
        const CURLcode code = curl_easy_perform(c);
        curl_easy_cleanup(c);
        // The result code was saved before the cleanup, so the handle is freed on the failure path
        // too.
        if (code != CURLE_OK || corps.size() != cOctets) return state.SkipWithError("transfer failed");
        benchmark::DoNotOptimize(corps.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * cOctets);
}
// The argument is not read here. It gives the run the same /0 suffix as the synchronous case it
// stands beside.
BENCHMARK(BM_HttpTelechargement_Baseline)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(5));

QString ReponseFlux() {
    QString r =
        u"<InfosDynamiques><LastBuiltDate>2026-12-01</LastBuiltDate><channel><style version=\"4\">"
        u"body { font-family: sans-serif; }</style>"_s;
    const char* cibles[] = {"tous", "prof", "admin", "prof,admin", "spr"};
    // Priorities cycle through 0 to 2 and targets through the five of cibles: message 7 gets
    // priority 1 and target admin. The first arg call fills both %1 markers, the next two fill %2
    // and %3. The description's HTML is escaped, so the XML parser sees it as text and not as
    // elements.
    for (int i = 0; i < cMessages; ++i)
        r += u"<item><guid>{%1}</guid><description>&lt;p&gt;Message %1 : la planification de la semaine "
             u"change, voir le d&#233;tail.&lt;/p&gt;</description><category>info</category><priority>%2"
             u"</priority><target>%3</target></item>"_s.arg(i)
                 .arg(i % 3)
                 .arg(QString::fromLatin1(cibles[i % 5]));
    r += u"</channel><menus>"_s;
    // Each turn adds two top-level menus, a Rubrique holding one Page and a plain Lien. The
    // adjacent literals form one string, so a single arg call fills its five %1 markers.
    for (int i = 0; i < 20; ++i)
        r += u"<menu><title>Rubrique %1</title><menus><menu><title>Page %1</title><link>https://exemple.fr/%1"
             u"</link><target>prof</target></menu></menus></menu><menu><title>Lien %1</title>"
             u"<link>https://exemple.fr/l%1</link></menu>"_s.arg(i);
    return r + u"</menus></InfosDynamiques>"_s;
}

void BM_InfosDynamiquesCacheMenus(benchmark::State& state) {
    ApplicationWidgets();
    QTemporaryDir dossier;
    TInfosDynamiques::DefinirDossierCache(dossier.path());
    // The answer is built before the loop, so the time covers storing it and building the menus,
    // not composing it.
    const QString reponse = ReponseFlux();
    // The same menu object is used in each iteration, so every rebuild must replace the entries of
    // the previous one for the count checked after the loop to hold.
    TMenuItem menu;
    for (auto _ : state) {
        if (!TInfosDynamiques::MettreAJourCache(reponse)) return state.SkipWithError("cache not written");
        TMenusInfosDynamiques::ConstruireMenusStd(
            Cible(CID_Professeur), &menu, [] {}, -1);
        benchmark::DoNotOptimize(menu.Nombre());
    }
    // The answer brings 20 * 2 = 40 top-level entries; the nested pages are not counted at this
    // level. The remaining entry does not come from the answer's menus.
    if (menu.Nombre() != 1 + 40) state.SkipWithError("menus not built");
    // The cache folder is a static setting that outlives this function, while the temporary folder
    // is deleted on return, so the setting is cleared first.
    TInfosDynamiques::DefinirDossierCache({});
}
BENCHMARK(BM_InfosDynamiquesCacheMenus)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(50));

void BM_InfosDynamiquesCacheMenus_Baseline(benchmark::State& state) {
    // The conversion to UTF-8 is done once, outside the timing; the loop measures reading and
    // freeing the document.
    const QByteArray reponse = ReponseFlux().toUtf8();
    for (auto _ : state) {
        xmlDocPtr doc = LireDocumentXml(reponse);
        if (!doc) return state.SkipWithError("answer not read");
        // The caller owns the document that was read and must free it in each iteration.
        xmlFreeDoc(doc);
    }
}
BENCHMARK(BM_InfosDynamiquesCacheMenus_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(50));

}  // namespace
}  // namespace orv
