// The commit of 1,000 modification commands: the outer transaction appends them to the
// base file's command journal and fans them out to 50 client ends connected over
// loopback, until the last client has them; and the server's part of it alone. Baseline:
// the same journal bytes written to a file in one write and sent raw to 50 loopback
// sockets, until the last has read them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "bench/IterationsFigures.h"
#include "foundation/runtime/InformationApplication.h"
#include "network/tables/NotifiantReseau.h"
#include "support/ClientsNotifies.h"
#include "support/NetBaseFactice.h"
#include "support/SallesTrans.h"

using namespace orv;

namespace {

constexpr int cCommandesCommitBanc = 1000;
constexpr int cClientsCommitBanc = 50;

// The base with 1,000 rooms on its file, and the clients.
struct TBancCommit {
    TBancCommit() {
        TSingletonDictionnaireExtensions::AjouterExtension(
            IInformationApplication::IID,
            static_cast<IInformationApplication*>(
                Creer<TInformationApplication>(TypeVersion{7, 2, 0}, QStringLiteral("Banc"))));
        Chemin = Dossier.filePath(QStringLiteral("salles.base"));
        Ref<IErreur> resultat;
        NetBase->CreerBaseVide(Chemin, {}, resultat);
        for (int i = 0; i < cCommandesCommitBanc; ++i) {
            test::TypeSalleTrans s{0, i, 10};
            Numeros.push_back(BaseXi->Salles->AjouterArticle(s));
        }
        NetBase->SetSuiviModifications(true);
        NetBase->SetEcritureCommandes(true);
        NetBase->CreerNotifiantReseau(cCommandesCommitBanc, cCommandesCommitBanc, 0x20);
        dynamic_cast<TNetNotifiantReseauClients&>(*NetBase->NotifiantReseau())
            .DefinirInterlocuteur(Clients.Diffusion);
        for (auto& c : Clients.Clients) c->SansLecture = true;
    }
    ~TBancCommit() {
        NetBase.reset();
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    }
    // One transaction modifying every room.
    Ref<ITransactionBase> Modifier() {
        Ref<ITransactionBase> t;
        BaseXi->DebuterTransaction(false, t);
        ++Tour;
        for (uint32_t n : Numeros) {
            test::TypeSalleTrans s = *BaseXi->Salles->GetPointeurArticleExistant(n);
            s.Places = Tour;
            BaseXi->Salles->ModifierArticle(n, s);
        }
        return t;
    }

    QTemporaryDir Dossier;
    QString Chemin;
    test::TBancClientsNotifies Clients{cClientsCommitBanc};
    std::unique_ptr<test::TBaseSallesTrans> BaseXi{TBaseXi::Creer<test::TBaseSallesTrans>()};
    std::unique_ptr<test::TNetBaseSallesTrans> NetBase{std::make_unique<test::TNetBaseSallesTrans>(
        0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0, BaseXi.get())};
    std::vector<uint32_t> Numeros;
    int32_t Tour = 0;
};

int64_t OctetsJournalCommitBanc = 0;  // one commit's journal bytes, measured by the first benchmark

// AServeurSeul: only the server's part is timed, until the commit returns with the last
// send handed to the kernel or queued; the 50 clients, which share this process and its
// cores, then read and inflate their copies untimed.
void NetBaseTrans_CommitBanc(benchmark::State& state, bool AServeurSeul) {
    test::AssurerApplication();
    TBancCommit banc;
    if (!banc.Clients.Ouvert) {
        state.SkipWithError("loopback clients could not connect");
        return;
    }
    int attendus = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Ref<ITransactionBase> t = banc.Modifier();
        const int64_t avant = QFile(banc.Chemin).size();
        state.ResumeTiming();
        t->Valider();
        ++attendus;
        if (AServeurSeul) state.PauseTiming();
        if (!banc.Clients.AttendreCommandes(attendus)) {
            state.SkipWithError("a client did not receive the commit");
            break;
        }
        if (!AServeurSeul) state.PauseTiming();
        OctetsJournalCommitBanc = QFile(banc.Chemin).size() - avant;
        state.ResumeTiming();
    }
    state.counters["journal_bytes"] = double(OctetsJournalCommitBanc);
}

void BM_NetBaseTrans_Commit1000(benchmark::State& state) {
    NetBaseTrans_CommitBanc(state, false);
}
BENCHMARK(BM_NetBaseTrans_Commit1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(50));

void BM_NetBaseTrans_Commit1000Serveur(benchmark::State& state) {
    NetBaseTrans_CommitBanc(state, true);
}
BENCHMARK(BM_NetBaseTrans_Commit1000Serveur)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(50));

void BM_NetBaseTrans_Commit1000_Baseline(benchmark::State& state) {
    const int64_t taille = OctetsJournalCommitBanc > 0 ? OctetsJournalCommitBanc : 100000;
    const std::vector<char> octets(size_t(taille), 'x');
    QTemporaryDir dossier;
    const QByteArray chemin = QFile::encodeName(dossier.filePath(QStringLiteral("journal.bin")));
    const int fichier = ::open(chemin.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // 50 loopback connections, blocking.
    const int ecoute = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t longueur = sizeof adresse;
    ::bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    ::listen(ecoute, cClientsCommitBanc);
    ::getsockname(ecoute, reinterpret_cast<sockaddr*>(&adresse), &longueur);
    std::vector<int> envois, receptions;
    for (int i = 0; i < cClientsCommitBanc; ++i) {
        const int c = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(c, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
        receptions.push_back(c);
        envois.push_back(::accept(ecoute, nullptr, nullptr));
    }
    std::vector<char> tampon(1 << 16);
    for (auto _ : state) {
        if (::write(fichier, octets.data(), octets.size()) != taille) state.SkipWithError("short write");
        // Each connection is written then drained, so that no socket buffer limits the send.
        for (int i = 0; i < cClientsCommitBanc; ++i) {
            int64_t envoye = 0, recu = 0;
            while (recu < taille) {
                if (envoye < taille) {
                    const ssize_t n = ::send(envois[size_t(i)], octets.data() + envoye,
                                             size_t(taille - envoye), MSG_DONTWAIT);
                    if (n > 0) envoye += n;
                }
                const ssize_t n = ::recv(receptions[size_t(i)], tampon.data(), tampon.size(), MSG_DONTWAIT);
                if (n > 0) recu += n;
            }
        }
    }
    for (int s : envois) ::close(s);
    for (int s : receptions) ::close(s);
    ::close(ecoute);
    ::close(fichier);
    state.counters["journal_bytes"] = double(taille);
}
BENCHMARK(BM_NetBaseTrans_Commit1000_Baseline)->Unit(benchmark::kMillisecond);

void BM_NetBaseTrans_Commit1000Synchro_Baseline(benchmark::State& state) {
    const int64_t taille = OctetsJournalCommitBanc > 0 ? OctetsJournalCommitBanc : 100000;
    const std::vector<char> octets(size_t(taille), 'x');
    QTemporaryDir dossier;
    const QByteArray chemin = QFile::encodeName(dossier.filePath(QStringLiteral("journal.bin")));
    const int fichier = ::open(chemin.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    for (auto _ : state) {
        if (::write(fichier, octets.data(), octets.size()) != taille) state.SkipWithError("short write");
        if (::fdatasync(fichier) != 0) state.SkipWithError("fdatasync failed");
    }
    ::close(fichier);
    state.counters["journal_bytes"] = double(taille);
}
BENCHMARK(BM_NetBaseTrans_Commit1000Synchro_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(50));

}  // namespace
