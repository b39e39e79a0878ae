// The university preset's base saved by the file manager: the copy aside of the base and
// its companions to _ancien (each through a temporary file, flushed and renamed) beside a
// plain copy of the same files, and the whole save; the post-read conversion of its
// 20,000 courses beside a bare walk over them.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "bench/PlanningFigures.h"
#include "foundation/runtime/Chemins.h"
#include "model/planning/Cours.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetCours.h"
#include "netforms/NetModeleCours.h"
#include "netforms/NetRelationsCours.h"
#include "netforms/NetRelationsRessource.h"
#include "netforms/NetTablesDocuments.h"
#include "netforms/NetTablesEleves.h"
#include "netforms/NetTablesMatieres.h"
#include "netforms/NetTablesPersonnes.h"
#include "netforms/NetTablesSites.h"
#include "server/ConversionApresLecture.h"
#include "server/GestionnaireFichier.h"
#include "support/GenerateurPlanning.h"
#include "support/NetBaseFactice.h"

using namespace orv;

namespace {

// Times saves and the post-read conversion on one large planning that the benchmarks share. The
// fixture generates the planning in memory, wraps it in a NetBase and saves it once into a
// temporary folder, so files exist before any copy is timed. The copy benchmarks only read those
// files and write copies beside them, while the whole save and the conversion work on the NetBase
// itself. Since the state is shared, a benchmark that changes the version must put it back before
// it ends.
struct TUniversiteFichierBench {
    TUniversiteFichierBench() {
        test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
        DeclarerFormesNetCours();
        DeclarerFormesNetModeleCours();
        DeclarerFormesNetRelationsCours();
        DeclarerFormesNetRelationsRessource();
        DeclarerFormesNetDocuments();
        DeclarerFormesNetEleves();
        DeclarerFormesNetMatieres();
        DeclarerFormesNetPersonnes();
        DeclarerFormesNetSites();
        Planning = test::GenererPlanning(orv::bench::UniversiteFigures());
        // The course form writes its creator and last modifier as user copies.
        auto* cours = Planning.Base->Objet<TXiCours>();
        for (uint32_t n : cours->ListeNumeros()) {
            // The row is copied, changed and stored back whole through
            // ModifierArticleSansControle, not edited through the pointer into the table.
            TypeCours c = *cours->GetPointeurArticleExistant(n);
            c.Createur = c.DernierModifiant = Planning.Utilisateurs[0];
            cours->ModifierArticleSansControle(n, c);
        }
        // NetBase receives a bare pointer to the base that Planning owns, so Planning has to stay
        // alive as long as NetBase does.
        NetBase = std::make_unique<TNetBaseOV>(
            0, nullptr,
            Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>(TypeVersion{10, 0, 5, 3})), 0,
            Planning.Base.get());
        NetBase->SetVersion({10, 0, 5, 3}, true);
        Base = Dossier.filePath(QStringLiteral("Universite.orv"));
        // Companions that follow the base: two settings files of 256 KiB.
        for (const char* ext : {".xml", ".txt"}) {
            QFile f(CheminSansExtension(Base) + QLatin1String(ext));
            // 256 * 1024 makes 262,144 bytes per companion, so the two add 524,288 bytes to what
            // each copy moves.
            if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(256 * 1024, 'x'));
        }
        TInfosFichierEnregistrerSous infos;
        infos.FNomFichierControle = Base;
        Ref<IErreur> resultat;
        // This first save puts the base file on disk. It comes after the companions are written
        // and before any benchmark asks for the size of the files or copies them.
        NetBase->EnregistrerSous({}, nullptr, resultat, nullptr, &infos, false, true,
                                 TFichiersAnnexesNetBase::ExtensionsFichiersAnnexesBase());
        Fichiers = {Base, CheminSansExtension(Base) + u".xml"_qs, CheminSansExtension(Base) + u".txt"_qs};
    }
    // NetBase goes first, while Planning and the temporary folder still exist. Declaration order
    // would also destroy it before Planning, and the explicit reset keeps that true if the members
    // are moved.
    ~TUniversiteFichierBench() { NetBase.reset(); }

    QTemporaryDir Dossier;
    test::TPlanningGenere Planning;
    std::unique_ptr<TNetBaseOV> NetBase;
    QString Base;
    QStringList Fichiers;
};

// The static is built on the first call and kept until the process ends. Benchmarks call this
// before their loop, so the costly generation stays out of the measured time and is paid once.
TUniversiteFichierBench& UniversiteFichier() {
    static TUniversiteFichierBench b;
    return b;
}

// Sizes are read from disk at the time of the call, and a file that does not exist counts for 0
// bytes.
int64_t OctetsFichiers(const QStringList& AFichiers) {
    int64_t n = 0;
    for (const QString& f : AFichiers) n += QFile(f).size();
    return n;
}

void BM_EnregistrerUniversite_CopieAncien(benchmark::State& state) {
    TUniversiteFichierBench& b = UniversiteFichier();
    const QString ancien = NomFichierAncien(b.Base);
    for (auto _ : state) CopierFichiersBaseVers(b.Base, ancien);
    // The sizes are read once after the loop and multiplied by the iterations, so asking for them
    // costs no measured time.
    state.SetBytesProcessed(state.iterations() * OctetsFichiers(b.Fichiers));
}

void BM_EnregistrerUniversite_CopieAncien_Baseline(benchmark::State& state) {
    TUniversiteFichierBench& b = UniversiteFichier();
    // From the second iteration on the targets already exist, and without this option copy_file
    // would throw.
    const auto options = std::filesystem::copy_options::overwrite_existing;
    for (auto _ : state)
        for (const QString& f : b.Fichiers) {
            // The suffix goes between the stem and the extension: mid from the last dot keeps
            // ".orv", so Universite.orv is copied to Universite_copie.orv. The three extensions
            // keep the three targets apart and no source is overwritten.
            const QString cible = CheminSansExtension(f) + u"_copie"_qs + f.mid(f.lastIndexOf(u'.'));
            std::filesystem::copy_file(f.toStdString(), cible.toStdString(), options);
        }
    state.SetBytesProcessed(state.iterations() * OctetsFichiers(b.Fichiers));
}

// The whole save: the copy aside, then the base written beside its file, flushed and
// renamed over it.
void BM_EnregistrerUniversite(benchmark::State& state) {
    TUniversiteFichierBench& b = UniversiteFichier();
    for (auto _ : state) {
        // A new manager is made for each save, so its construction and release are part of the
        // measured time.
        Ref<IGestionnaireFichier> g(
            Creer<TGestionnaireFichier>(QString(), b.NetBase.get(), AppelantServeur()));
        if (!g->Enregistrer()) state.SkipWithError("save failed");
    }
}

// A tenth of the courses without duration, put back before each run.
void BM_ConversionApresLecture_20000Cours(benchmark::State& state) {
    TUniversiteFichierBench& b = UniversiteFichier();
    auto* cours = b.Planning.Base->Objet<TXiCours>();
    const std::vector<uint32_t> numeros = cours->ListeNumeros();
    b.NetBase->SetVersion({7, 5, 2}, true);
    for (auto _ : state) {
        state.PauseTiming();
        // Indexes 0, 10, 20 and so on are reset, which gives 2,000 courses out of 20,000. This
        // runs with the clock stopped, so only the conversion is timed.
        for (size_t i = 0; i < numeros.size(); i += 10) {
            TypeCours c = *cours->GetPointeurArticleExistant(numeros[i]);
            c.Duree = 0;
            cours->ModifierArticleSansControle(numeros[i], c);
        }
        std::vector<uint32_t> changes;
        state.ResumeTiming();
        bool modifie = false;
        ConvertirApresLecture(*b.NetBase, modifie, &changes);
        benchmark::DoNotOptimize(changes.data());
    }
    b.NetBase->SetVersion({10, 0, 5, 3}, true);
    state.counters["cours"] = double(numeros.size());
}

// The least any conversion does: every course read once.
void BM_ConversionApresLecture_20000Cours_Baseline(benchmark::State& state) {
    TUniversiteFichierBench& b = UniversiteFichier();
    auto* cours = b.Planning.Base->Objet<TXiCours>();
    for (auto _ : state) {
        int64_t somme = 0;
        // The list of numbers is asked for again in each iteration, so its cost counts along with
        // the lookups. The sum gives the reads a result that the compiler cannot drop.
        for (uint32_t n : cours->ListeNumeros()) somme += cours->GetPointeurArticleExistant(n)->Duree;
        benchmark::DoNotOptimize(somme);
    }
}

}  // namespace

BENCHMARK(BM_EnregistrerUniversite_CopieAncien)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnregistrerUniversite_CopieAncien_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnregistrerUniversite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConversionApresLecture_20000Cours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConversionApresLecture_20000Cours_Baseline)->Unit(benchmark::kMillisecond);
