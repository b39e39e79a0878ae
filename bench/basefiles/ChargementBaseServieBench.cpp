// The served base loaded end to end from the university planning's base file (header,
// parameter section, every planning table's net form, publication with its local
// services), beside a plain read of the same file's bytes; both cold, the file dropped
// from the page cache first. Then the same base reopened after a crash, its journal of
// 10 000 changes replayed, beside the same base written whole (warm both): the
// difference over 10 000 is the cost of one replayed command.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <limits>

#include "basefiles/FormatNetBase.h"
#include "bench/IterationsFigures.h"
#include "bench/PlanningFigures.h"
#include "foundation/runtime/ChargementSerie.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/types/FichierReseau.h"
#include "foundation/types/FluxArrivant.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationFamille.h"
#include "model/schema/BaseXiOV.h"
#include "persistance/FichiersCompagnons.h"
#include "services/registry/InstanciateurBaseServeur.h"
#include "support/ContexteAppelEssai.h"
#include "support/FichierUniversite.h"
#include "support/GenerateurPlanning.h"
#include "support/NetBaseFactice.h"

using namespace orv;
using namespace orv::test;

namespace {

void OublierCacheChargement(const QString& AChemin) {
    const int fd = ::open(QFile::encodeName(AChemin).constData(), O_RDONLY);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void ChargerBaseServie(benchmark::State& state) {
    TFichierUniversite& f = FichierUniversite(orv::bench::UniversiteFigures());
    if (!f.Erreur.isEmpty() || f.Taille == 0) {
        state.SkipWithError(("fichier non écrit : " + f.Erreur).toStdString().c_str());
        return;
    }
    // The version the file was written in, whatever a benchmark run since registered.
    DefinirInformationApplication(TypeVersion{10, 0, 5});
    Ref<TInstanciateurBaseServeur> instanciateur(Creer<TInstanciateurBaseServeur>(nullptr));
    ListeNetBasesGlobale().SetInstanciateurBase(instanciateur.get());
    for (auto _ : state) {
        state.PauseTiming();
        OublierCacheChargement(f.Chemin);
        state.ResumeTiming();
        auto* base = dynamic_cast<TNetBase*>(ListeNetBasesGlobale().Instancier(0));
        Ref<IErreur> resultat;
        base->LireFichierBase(f.Chemin, {}, resultat);
        benchmark::DoNotOptimize(instanciateur->GetBasePubliee());
        state.PauseTiming();
        LibererNetBase(0);
        state.ResumeTiming();
    }
    ListeNetBasesGlobale().SetInstanciateurBase(nullptr);
    state.SetBytesProcessed(state.iterations() * f.Taille);
    state.counters["octets"] = double(f.Taille);
}

void BM_ChargementBaseServie(benchmark::State& state) {
    TPorteeChargement coteACote(false);
    ChargerBaseServie(state);
}
BENCHMARK(BM_ChargementBaseServie)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

// The same with every data section read in file order, on the reading thread.
void BM_ChargementBaseServieEnOrdre(benchmark::State& state) {
    const int64_t seuil = TNetDatabaseFormatter::EpargneLectureParallele;
    TNetDatabaseFormatter::EpargneLectureParallele = std::numeric_limits<int64_t>::max();
    ChargerBaseServie(state);
    TNetDatabaseFormatter::EpargneLectureParallele = seuil;
}
BENCHMARK(BM_ChargementBaseServieEnOrdre)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

// The same load in series: every stage on the loading thread, bytes read before they are parsed.
void BM_ChargementBaseServieEnSerie(benchmark::State& state) {
    TPorteeChargement serie(true);
    ChargerBaseServie(state);
}
BENCHMARK(BM_ChargementBaseServieEnSerie)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

void BM_ChargementBaseServie_Baseline(benchmark::State& state) {
    TFichierUniversite& f = FichierUniversite(orv::bench::UniversiteFigures());
    for (auto _ : state) {
        state.PauseTiming();
        OublierCacheChargement(f.Chemin);
        state.ResumeTiming();
        QFile fichier(f.Chemin);
        if (!fichier.open(QIODevice::ReadOnly)) {
            state.SkipWithError("lecture impossible");
            return;
        }
        benchmark::DoNotOptimize(fichier.readAll().size());
    }
    state.SetBytesProcessed(state.iterations() * f.Taille);
}
BENCHMARK(BM_ChargementBaseServie_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

// The file's bytes alone, as the load takes them: the time until its first 64 KiB (the
// header and the parameter section, whose reading comes first) and until its last byte,
// read in the background. The baseline copies them whole before anything is read.
constexpr int64_t cDebutBaseServie = int64_t(64) << 10;

// Each iteration reads the file, cold, through ALire, which calls its second argument once
// the first bytes are there and answers how many bytes it read.
template <class F>
void MesurerOctetsBaseServie(benchmark::State& state, F ALire) {
    TFichierUniversite& f = FichierUniversite(orv::bench::UniversiteFigures());
    double debut = 0;
    for (auto _ : state) {
        state.PauseTiming();
        OublierCacheChargement(f.Chemin);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        TFileStream fichier(f.Chemin, GOF_LectureSeule);
        const int64_t lus = ALire(fichier, [&] {
            debut += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        });
        if (lus != f.Taille) state.SkipWithError("lecture incomplète");
    }
    state.counters["debut_ms"] = debut / double(state.iterations());
    state.SetBytesProcessed(state.iterations() * f.Taille);
}

void BM_OctetsBaseServie(benchmark::State& state) {
    MesurerOctetsBaseServie(state, [](TFileStream& AFichier, auto ADebut) {
        TFluxArrivant flux;
        flux.Recevoir(AFichier, AFichier.Size(), TFournisseurFluxLectureFichiersVerrouilles::cMorceauLecture);
        flux.Attendre(cDebutBaseServie);
        ADebut();
        flux.TerminerArrivee();
        return flux.Size();
    });
}
BENCHMARK(BM_OctetsBaseServie)->Unit(benchmark::kMillisecond)->Iterations(orv::bench::IterationsFigures(10));

void BM_OctetsBaseServie_Baseline(benchmark::State& state) {
    MesurerOctetsBaseServie(state, [](TFileStream& AFichier, auto ADebut) {
        TMemoryStream memoire;
        TMemoryStream& AMemoire = memoire;
        const int64_t taille = AFichier.Size();
        AMemoire.ReserverCapacite(taille);
        for (int64_t copie = 0; copie < taille;) {
            const int64_t n = std::min<int64_t>(taille - copie, int64_t(1) << 20);
            const int64_t lu = AFichier.Read(AMemoire.Place(n), n);
            if (lu <= 0) break;
            AMemoire.Avancer(lu);
            copie += lu;
        }
        ADebut();
        return AMemoire.Size();
    });
}
BENCHMARK(BM_OctetsBaseServie_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(10));

// --- Reopening after a crash: the journal of 10 000 changes replayed ---

constexpr int32_t cCommandesJournalUniversite = orv::bench::TailleFigures(10000, 100);

// The university base as a crash leaves it: written whole, then 10 000 changes of its
// courses appended one commit each; and beside it the same base without its journal.
struct TFichiersJournalUniversite {
    QString AvecJournal, SansJournal, Erreur;
    int64_t Commandes = 0;  // command sections appended

    TFichiersJournalUniversite() {
        TFichierUniversite& u = FichierUniversite(orv::bench::UniversiteFigures());
        if (!u.Erreur.isEmpty() || u.Taille == 0) {
            Erreur = u"fichier non écrit : "_qs + u.Erreur;
            return;
        }
        AvecJournal = u.Dossier.filePath(u"Journal.orv"_qs);
        // The base before its changes, which alter a counter of each course and nothing
        // of the file's shape: the loaded generated planning leaves references that a
        // whole write of it reports, so the file written at the start serves.
        SansJournal = u.Chemin;
        QFile::remove(AvecJournal);
        if (!QFile::copy(u.Chemin, AvecJournal)) {
            Erreur = u"copie"_qs;
            return;
        }
        DefinirInformationApplication(TypeVersion{10, 0, 5});
        Ref<TInstanciateurBaseServeur> instanciateur(Creer<TInstanciateurBaseServeur>(nullptr));
        ListeNetBasesGlobale().SetInstanciateurBase(instanciateur.get());
        try {
            auto* base = dynamic_cast<TNetBase*>(ListeNetBasesGlobale().Instancier(0));
            Ref<IErreur> resultat;
            base->LireFichierBase(AvecJournal, {}, resultat);
            base->SetEcritureCommandes(true);  // writes the base whole first, as the server does
            const int64_t avant = QFileInfo(AvecJournal).size();
            auto* cours = dynamic_cast<TBaseXiOV*>(base->BaseXi())->Objet<TXiCours>();
            // Changes reach the journal through the table's net form, as a service's do.
            TNetXi* netCours = nullptr;
            for (int32_t i = 0; i < base->NombreNetTables() && !netCours; ++i)
                if (base->GetNetTableParNum(i)->Table() == cours) netCours = base->GetNetTableParNum(i);
            std::vector<uint32_t> numeros;
            cours->ListeNumerosParIdent(numeros);
            const test::TAppelEssai serveur(base->BaseXi(), AppelantServeur());  // the changes
            for (int32_t i = 0; i < cCommandesJournalUniversite && netCours && !numeros.empty(); ++i) {
                TypeCours c;
                const uint32_t n = numeros[size_t(i) % numeros.size()];
                cours->LireArticle(n, c);
                ++c.EffectifCours;
                // One change per commit, as a client's call makes it.
                Ref<ITransactionBase> t;
                base->BaseXi()->DebuterTransaction(false, t);
                netCours->ModifierArticle(n, &c);
                t->Valider();
            }
            base->Fichier()->Flush();
            QFile journal(AvecJournal);
            if (journal.open(QIODevice::ReadOnly))
                Commandes = journal.readAll().mid(avant).count(QByteArrayView("\x03\0\0\0CMD", 7));
            LibererNetBase(0);
        } catch (const EExceptionNet& e) {
            Erreur = MessageEtCauses(e);
        } catch (const std::exception& e) {
            Erreur = MessageDe(e);
        }
        ListeNetBasesGlobale().SetInstanciateurBase(nullptr);
        if (Erreur.isEmpty() && Commandes != cCommandesJournalUniversite)
            Erreur = u"commandes journalisées : "_qs + QString::number(Commandes);
    }
};

TFichiersJournalUniversite& FichiersJournalUniversite() {
    static TFichiersJournalUniversite f;
    return f;
}

void ReouvrirUniversite(benchmark::State& state, bool AAvecJournal) {
    TFichiersJournalUniversite& f = FichiersJournalUniversite();
    if (!f.Erreur.isEmpty()) {
        state.SkipWithError(f.Erreur.toStdString().c_str());
        return;
    }
    DefinirInformationApplication(TypeVersion{10, 0, 5});
    Ref<TInstanciateurBaseServeur> instanciateur(Creer<TInstanciateurBaseServeur>(nullptr));
    ListeNetBasesGlobale().SetInstanciateurBase(instanciateur.get());
    const QString chemin = AAvecJournal ? f.AvecJournal : f.SansJournal;
    // A file opened by the load is kept: the crash case is read again as it was left.
    const QByteArray octets = [&] {
        QFile fichier(chemin);
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    }();
    for (auto _ : state) {
        auto* base = dynamic_cast<TNetBase*>(ListeNetBasesGlobale().Instancier(0));
        Ref<IErreur> resultat;
        try {
            base->LireFichierBase(chemin, {}, resultat);
        } catch (const std::exception& e) {
            state.SkipWithError(MessageDe(e).toStdString().c_str());
            break;
        }
        state.PauseTiming();
        LibererNetBase(0);
        QFile fichier(chemin);
        if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size())
            state.SkipWithError("fichier non remis");
        state.ResumeTiming();
    }
    ListeNetBasesGlobale().SetInstanciateurBase(nullptr);
    state.counters["commandes"] = AAvecJournal ? double(f.Commandes) : 0.0;
    state.counters["octets"] = double(octets.size());
}

void BM_ReouvertureJournalUniversite(benchmark::State& state) {
    ReouvrirUniversite(state, true);
}
BENCHMARK(BM_ReouvertureJournalUniversite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5))
    ->UseRealTime();

void BM_ReouvertureJournalUniversite_Baseline(benchmark::State& state) {
    ReouvrirUniversite(state, false);
}
BENCHMARK(BM_ReouvertureJournalUniversite_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5))
    ->UseRealTime();

}  // namespace
