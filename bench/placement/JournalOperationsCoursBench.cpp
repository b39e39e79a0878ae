// One entry of the journal of course operations about a course of the university planning,
// written and handed to the system, beside a write() of the same line on a file descriptor.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "bench/PlanningFigures.h"
#include "model/parameters/ParametresConfiguration.h"
#include "placement/model/JournalOperationsCours.h"
#include "support/GenerateurPlanning.h"

using namespace orv;
using namespace orv::test;

namespace orv::bench_journal {

// Measures the writing of one journal entry against a bare system write of the same bytes. Both
// benchmarks share a static planning, switch its trace setting on and work in a temporary
// directory of their own. The baseline first has a real journal produce the line, then repeats
// that line through a file descriptor.
TPlanningGenere& UniversiteJ() {
    static TPlanningGenere p = GenererPlanning(orv::bench::UniversiteFigures());
    return p;
}

void BM_JournalOperationsCours_Entree(benchmark::State& state) {
    TPlanningGenere& p = UniversiteJ();
    p.Base->ObjetRequis<TParametresConfiguration>()->SetConserverTrace(true);
    // Declared before the journal and therefore destroyed after it, so the directory outlives the
    // object that writes there.
    QTemporaryDir dossier;
    Ref<TJournalisationOperationCours> journal(Creer<TJournalisationOperationCours>());
    journal->DefinirBase(p.Base.get(), dossier.filePath(QStringLiteral("Universite.orv")));
    journal->JournaliserOperation(TypeOperationUtilisateur::TO_CoursPlacement, 1,
                                  p.CoursPose);  // opens the file
    for (auto _ : state)
        journal->JournaliserOperation(TypeOperationUtilisateur::TO_CoursPlacement, 1, p.CoursPose);
    journal->FermerJournal();
}
BENCHMARK(BM_JournalOperationsCours_Entree);

void BM_JournalOperationsCours_Entree_Baseline(benchmark::State& state) {
    TPlanningGenere& p = UniversiteJ();
    p.Base->ObjetRequis<TParametresConfiguration>()->SetConserverTrace(true);
    QTemporaryDir dossier;
    // the line the journal writes for that course
    Ref<TJournalisationOperationCours> journal(Creer<TJournalisationOperationCours>());
    journal->DefinirBase(p.Base.get(), dossier.filePath(QStringLiteral("Reference.orv")));
    journal->JournaliserOperation(TypeOperationUtilisateur::TO_CoursPlacement, 1, p.CoursPose);
    // Closed before the file is read back, so that the entry is in it.
    journal->FermerJournal();
    QFile f(journal->Chemin());
    f.open(QIODevice::ReadOnly);
    // Takes the second line of the file and restores the newline that split removed. If there were
    // no second line, value(1) would give an empty array and the "bytes" counter would show 1.
    const QByteArray ligne = f.readAll().split('\n').value(1) + '\n';
    const QByteArray chemin = dossier.filePath(QStringLiteral("brut.txt")).toLocal8Bit();
    // With O_APPEND each write lands at the end, so the file grows as the journal does.
    const int fd = ::open(chemin.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    for (auto _ : state) benchmark::DoNotOptimize(::write(fd, ligne.constData(), size_t(ligne.size())));
    ::close(fd);
    state.counters["bytes"] = double(ligne.size());
}
BENCHMARK(BM_JournalOperationsCours_Entree_Baseline);

}  // namespace orv::bench_journal
