// The persisted base of 100 000 planning articles written to its file and read back
// whole (warm, and cold with the file out of the page cache), one commit appended to its
// journal, a load replaying 10 000 appended commands, one compaction of it by the
// scheduled task, and one scheduled backup of it, beside the same bytes copied with the
// same durability work (temporary file, flush to disk, rename), read plainly, appended
// with write and fdatasync, or copied plainly.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "basefiles/FichierNetBase.h"
#include "basefiles/SauvegardeNetBaseOV.h"
#include "bench/IterationsFigures.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/types/ChaineCourte.h"
#include "persistance/NetBase.h"
#include "persistance/NetXi.h"
#include "persistance/TachesPlanifiees.h"
#include "support/NetBaseFactice.h"

using namespace orv;

namespace {

constexpr int32_t kNombreSeances = orv::bench::TailleFigures(100000, 1000);

struct TypeSeanceBench {
    uint32_t Ident = 0;
    int32_t Code = 0;
    int32_t Matiere = 0;
    int32_t Professeur = 0;
    int32_t Salle = 0;
    int16_t Jour = 0;
    int16_t Debut = 0;  // in minutes
    int16_t Duree = 0;  // in minutes
    TypeChaineCourte16Ansi Groupe;
};
ORV_RECORD(TypeSeanceBench, ORV_CHAMP(Ident), ORV_CHAMP(Code), ORV_CHAMP(Matiere), ORV_CHAMP(Professeur),
           ORV_CHAMP(Salle), ORV_CHAMP(Jour), ORV_CHAMP(Debut), ORV_CHAMP(Duree), ORV_CHAMP(Groupe));

class TXiSeanceBench : public TXiClientServeur<TypeSeanceBench> {
    ORV_CLASSE(TXiSeanceBench, TXiClientServeur<TypeSeanceBench>)
public:
    TXiSeanceBench() { ParCode = CreerIndex(true, {"Code"}); }
    TIndexComparaison<TypeSeanceBench>* ParCode;
};

class TBaseSeancesBench : public TBaseXi {
public:
    TBaseSeancesBench() : TBaseXi(0) {}
    void DeclarerTables() override { Seances = AjouterTable(std::make_unique<TXiSeanceBench>()); }
    TXiSeanceBench* Seances = nullptr;
};

using TNetSeanceBench = TNetXiNatif<TypeSeanceBench>;

class TNetBaseBench : public TNetBase {
public:
    using TNetBase::TNetBase;
    void InstancierNetTables() override {
        TNetBase::InstancierNetTables();
        InstancierNetTable(
            [](TNetBase* ANetBase, const TypeVersion&, const TypeVersion&, ISessionDeTravail*, const QString&,
               TXiClientServeur_* ATable, TBaseXi* ABaseXi) -> TNetXi* {
                return new TNetSeanceBench(ANetBase, ABaseXi, ATable, u"SEANCES"_qs, nullptr,
                                           QByteArray("\x07\x00", 2));
            },
            &ClasseDe<TXiSeanceBench>(), TypeVersion{7, 0}, QString());
    }
};

// A base of tables and its persisted base.
struct TPosteBench {
    TMulticastEventsManager Application;
    std::unique_ptr<TBaseSeancesBench> BaseXi{TBaseXi::Creer<TBaseSeancesBench>()};
    std::unique_ptr<TNetBaseBench> NetBase{std::make_unique<TNetBaseBench>(
        0, &Application, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
        BaseXi.get())};
};

void Echouer(benchmark::State& AState, IErreur* AErreur) {
    AState.SkipWithError(AErreur->GetMessage().toStdString().c_str());
}
void Echouer(benchmark::State& AState, const std::exception& AException) {
    AState.SkipWithError(MessageDe(AException).toStdString().c_str());
}

// A new base file of kNombreSeances articles at AChemin, left open by APoste.
bool CreerBaseRemplie(TPosteBench& APoste, const QString& AChemin, benchmark::State& AState) {
    // Replaces what another benchmark of this binary registered: a second registration
    // beside it would be refused as a duplicate.
    test::DefinirInformationApplication(TypeVersion{7, 2, 0}, u"Banc"_qs);
    Ref<IErreur> resultat;
    try {
        APoste.NetBase->CreerBaseVide(AChemin, {}, resultat, nullptr, 0, 0, nullptr, [](TNetBase* ANetBase) {
            auto* seances = static_cast<TBaseSeancesBench*>(ANetBase->BaseXi())->Seances;
            for (int32_t i = 0; i < kNombreSeances; ++i) {
                TypeSeanceBench s;
                s.Code = i + 1;
                s.Matiere = 1 + i % 400;
                s.Professeur = 1 + (i * 7) % 1500;
                s.Salle = 1 + (i * 13) % 300;
                s.Jour = int16_t(i % 6);
                s.Debut = int16_t(480 + 30 * (i % 20));
                s.Duree = int16_t(30 + 30 * (i % 6));
                s.Groupe = QStringLiteral("TD") + QString::number(i % 97);
                seances->AjouterArticle(s);
            }
        });
    } catch (const std::exception& e) {
        Echouer(AState, e);
        return false;
    }
    if (resultat) Echouer(AState, resultat.get());
    return !resultat;
}

int64_t TailleFichier(const QString& AChemin) {
    return QFileInfo(AChemin).size();
}

void Compter(benchmark::State& AState, int64_t ATaille, int64_t AFacteur) {
    AState.SetBytesProcessed(AState.iterations() * ATaille * AFacteur);
    AState.counters["taille_fichier"] = double(ATaille);
}

// Reads the base file with a fresh persisted base; its building and freeing are not timed.
bool LireAvecNouvelleBase(benchmark::State& AState, const QString& AChemin) {
    AState.PauseTiming();
    auto lecteur = std::make_unique<TPosteBench>();
    AState.ResumeTiming();
    Ref<IErreur> resultat;
    bool ok = false;
    try {
        lecteur->NetBase->LireFichierBase(AChemin, {}, resultat);
        ok = !resultat && lecteur->BaseXi->Seances->NombreArticles() == kNombreSeances;
    } catch (const std::exception&) {
    }
    AState.PauseTiming();
    lecteur.reset();
    AState.ResumeTiming();
    if (!ok) AState.SkipWithError("base read back incomplete");
    return ok;
}

void BM_EcrireBase(benchmark::State& state) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"seances.base"_qs);
    TPosteBench poste;
    if (!CreerBaseRemplie(poste, chemin, state)) return;
    for (auto _ : state) {
        try {
            poste.NetBase->Enregistrer(0, 0);
        } catch (const std::exception& e) {
            Echouer(state, e);
            break;
        }
    }
    Compter(state, TailleFichier(chemin), 1);
}
BENCHMARK(BM_EcrireBase)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LireBase(benchmark::State& state) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"seances.base"_qs);
    {
        TPosteBench createur;
        if (!CreerBaseRemplie(createur, chemin, state)) return;
    }
    for (auto _ : state)
        if (!LireAvecNouvelleBase(state, chemin)) break;
    Compter(state, TailleFichier(chemin), 1);
}
BENCHMARK(BM_LireBase)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EcrireLireBase(benchmark::State& state) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"seances.base"_qs);
    TPosteBench poste;
    if (!CreerBaseRemplie(poste, chemin, state)) return;
    // The writer keeps no file open, so that the reader is the only one on it.
    poste.NetBase->FermerFichier();
    for (auto _ : state) {
        try {
            poste.NetBase->Enregistrer(0, 0);
        } catch (const std::exception& e) {
            Echouer(state, e);
            break;
        }
        if (!LireAvecNouvelleBase(state, chemin)) break;
    }
    Compter(state, TailleFichier(chemin), 2);
}
BENCHMARK(BM_EcrireLireBase)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The disk's own speed: the same bytes, the same durability work ---
//
// As the base write does: the bytes go to a temporary file beside the target, which is
// flushed to the disk and renamed over the target, then the folder is flushed so that
// the rename lasts. Reading is one whole-file read, as the base reads its file.

bool EcrireParTemporaire(const QString& AChemin, const QByteArray& AOctets) {
    const QString temporaire = AChemin + u".~tmp"_qs;
    {
        QFile f(temporaire);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        if (f.write(AOctets) != AOctets.size() || !f.flush() || ::fsync(f.handle()) != 0) return false;
    }
    if (std::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(AChemin).constData()) != 0)
        return false;
    const int d =
        ::open(QFile::encodeName(QFileInfo(AChemin).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (d < 0) return false;
    ::fsync(d);
    ::close(d);
    return true;
}

QByteArray LireTout(const QString& AChemin) {
    QFile f(AChemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bytes of a base file of kNombreSeances articles, made once.
const QByteArray& OctetsBase(benchmark::State& AState) {
    static const QByteArray octets = [&AState] {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(u"seances.base"_qs);
        TPosteBench poste;
        if (!CreerBaseRemplie(poste, chemin, AState)) return QByteArray();
        return LireTout(chemin);
    }();
    return octets;
}

void BM_EcrireBase_Baseline(benchmark::State& state) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"copie.base"_qs);
    const QByteArray& octets = OctetsBase(state);
    for (auto _ : state)
        if (!EcrireParTemporaire(chemin, octets)) {
            state.SkipWithError("write failed");
            break;
        }
    Compter(state, octets.size(), 1);
}
BENCHMARK(BM_EcrireBase_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LireBase_Baseline(benchmark::State& state) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"copie.base"_qs);
    const QByteArray& octets = OctetsBase(state);
    if (!EcrireParTemporaire(chemin, octets)) state.SkipWithError("write failed");
    for (auto _ : state)
        if (LireTout(chemin).size() != octets.size()) {
            state.SkipWithError("read failed");
            break;
        }
    Compter(state, octets.size(), 1);
}
BENCHMARK(BM_LireBase_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EcrireLireBase_Baseline(benchmark::State& state) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"copie.base"_qs);
    const QByteArray& octets = OctetsBase(state);
    for (auto _ : state)
        if (!EcrireParTemporaire(chemin, octets) || LireTout(chemin).size() != octets.size()) {
            state.SkipWithError("copy failed");
            break;
        }
    Compter(state, octets.size(), 2);
}
BENCHMARK(BM_EcrireLireBase_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- Compaction ---

// The list of open bases as the scheduled tasks see it: base 0 only.
class TListeUneBase : public IListeNetBasesTaches {
public:
    explicit TListeUneBase(INetBaseTaches* ABase) : FBase(ABase) {}
    INetBaseTaches* NetBaseDeNumero(int ANumero) override { return ANumero == 0 ? FBase : nullptr; }

private:
    INetBaseTaches* FBase;
};

ino_t Inode(const QString& AChemin) {
    struct stat s {};
    return ::stat(QFile::encodeName(AChemin).constData(), &s) == 0 ? s.st_ino : 0;
}

// One run of the compaction task on the open base: it measures the file, finds it past
// its threshold and has the base rewrite its own file (beside it, flushed, renamed
// over). No command is appended here, so the threshold is set at 99 % of the reference
// size: every run then compacts a file of the same size.
void BM_CompactageBase(benchmark::State& state) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"seances.base"_qs);
    TPosteBench poste;
    if (!CreerBaseRemplie(poste, chemin, state)) return;
    TListeUneBase liste(poste.NetBase.get());
    IListeNetBasesTaches* ancienne = DefinirListeNetBasesTaches(&liste);
    auto tache = CreerPossede<TTacheCompactage>(nullptr, 0, 15, 99, 2 * 1024 * 1024);
    // A second name keeps the first file's inode taken, so that no rewrite can reuse it.
    const QString temoin = dossier.filePath(u"temoin.base"_qs);
    const ino_t avant =
        ::link(QFile::encodeName(chemin).constData(), QFile::encodeName(temoin).constData()) == 0
            ? Inode(chemin)
            : 0;
    for (auto _ : state) {
        Ref<IErreur> erreur;
        tache->Sauvegarder(erreur);
        if (erreur) {
            Echouer(state, erreur.get());
            break;
        }
    }
    // A rewrite through a temporary file leaves a new file under the name.
    if (avant == 0 || Inode(chemin) == avant) state.SkipWithError("the base was not rewritten");
    tache.reset();
    DefinirListeNetBasesTaches(ancienne);
    Compter(state, TailleFichier(chemin), 1);
}
BENCHMARK(BM_CompactageBase)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- Opening cold: the file's pages leave the page cache before each run ---

void OublierCache(const QString& AChemin) {
    const int fd = ::open(QFile::encodeName(AChemin).constData(), O_RDONLY);
    if (fd < 0) return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void BM_OuvrirBaseFroide(benchmark::State& state) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"seances.base"_qs);
    {
        TPosteBench createur;
        if (!CreerBaseRemplie(createur, chemin, state)) return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        OublierCache(chemin);
        state.ResumeTiming();
        if (!LireAvecNouvelleBase(state, chemin)) break;
    }
    Compter(state, TailleFichier(chemin), 1);
}
BENCHMARK(BM_OuvrirBaseFroide)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OuvrirBaseFroide_Baseline(benchmark::State& state) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"copie.base"_qs);
    const QByteArray& octets = OctetsBase(state);
    if (!EcrireParTemporaire(chemin, octets)) state.SkipWithError("write failed");
    for (auto _ : state) {
        state.PauseTiming();
        OublierCache(chemin);
        state.ResumeTiming();
        if (LireTout(chemin).size() != octets.size()) {
            state.SkipWithError("read failed");
            break;
        }
    }
    Compter(state, octets.size(), 1);
}
BENCHMARK(BM_OuvrirBaseFroide_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- One commit: a command appended to the journal and put on the disk ---

const QByteArray& CommandeBench() {
    static const QByteArray c(64, 'c');  // about a modified article's order
    return c;
}

void BM_Commit(benchmark::State& state) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"seances.base"_qs);
    TPosteBench poste;
    if (!CreerBaseRemplie(poste, chemin, state)) return;
    IFichierNetBaseComplet* fichier = poste.NetBase->Fichier();
    for (auto _ : state) {
        try {
            fichier->AjouterJournal({CommandeBench()});
            fichier->Flush();
        } catch (const std::exception& e) {
            Echouer(state, e);
            break;
        }
    }
}
BENCHMARK(BM_Commit)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Commit_Baseline(benchmark::State& state) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"copie.base"_qs);
    if (!EcrireParTemporaire(chemin, OctetsBase(state))) state.SkipWithError("write failed");
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_WRONLY | O_APPEND);
    // The same bytes as a command section: marker, size, command.
    const QByteArray section = QByteArray("\x03\0\0\0CMD\x40\0\0\0", 11) + CommandeBench();
    for (auto _ : state)
        if (::write(fd, section.constData(), size_t(section.size())) != section.size() ||
            ::fdatasync(fd) != 0) {
            state.SkipWithError("append failed");
            break;
        }
    ::close(fd);
}
BENCHMARK(BM_Commit_Baseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

// --- Loading a base with its journal: none, or 10 000 commands appended ---

void BM_LireBaseJournal(benchmark::State& state) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"seances.base"_qs);
    {
        TPosteBench createur;
        if (!CreerBaseRemplie(createur, chemin, state)) return;
        if (state.range(0) > 0) {
            std::vector<QByteArray> commandes(size_t(state.range(0)), CommandeBench());
            createur.NetBase->Fichier()->AjouterJournal(commandes);
        }
    }
    for (auto _ : state)
        if (!LireAvecNouvelleBase(state, chemin)) break;
    Compter(state, TailleFichier(chemin), 1);
}
BENCHMARK(BM_LireBaseJournal)
    ->Arg(0)
    ->Arg(orv::bench::TailleFigures(10000, 100))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// --- One scheduled backup: the base written whole to the backup folder, the run journaled ---

void BM_SauvegardePlanifiee(benchmark::State& state) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"Planning.orv"_qs);
    TPosteBench poste;
    if (!CreerBaseRemplie(poste, chemin, state)) return;
    TypeBaseSauvegardee sauvegarde;
    sauvegarde.Chemin = chemin;
    sauvegarde.Sauvegarde.RepertoireSauvegarde = dossier.filePath(u"sauv"_qs);
    sauvegarde.EnregistrerCopie = [&poste](const QString& ACible) {
        return EcrireCopieNetBase(poste.NetBase.get(), ACible);
    };
    for (auto _ : state)
        if (!SauvegarderOuArchiverBase(sauvegarde, true, QDate(2013, 2, 12), TypeVersion{7, 2, 0})) {
            state.SkipWithError("backup failed");
            break;
        }
    Compter(state, TailleFichier(dossier.filePath(u"sauv/Planning_SAUV.orv"_qs)), 1);
}
BENCHMARK(BM_SauvegardePlanifiee)->Unit(benchmark::kMillisecond)->UseRealTime();

// A plain copy of the base's file to the backup folder.
void BM_SauvegardePlanifiee_Baseline(benchmark::State& state) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"Planning.orv"_qs);
    {
        TPosteBench createur;
        if (!CreerBaseRemplie(createur, chemin, state)) return;
    }
    const QString cible = dossier.filePath(u"Planning_SAUV.orv"_qs);
    for (auto _ : state) {
        QFile::remove(cible);
        if (!QFile::copy(chemin, cible)) {
            state.SkipWithError("copy failed");
            break;
        }
    }
    Compter(state, TailleFichier(cible), 1);
}
BENCHMARK(BM_SauvegardePlanifiee_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
