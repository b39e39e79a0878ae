// Outgoing mail's costs: a session of many letters to Debian's SMTP server on loopback,
// against the same bytes written by the same socket to a sink that never answers; and the
// MIME text of a large attachment, against OpenSSL's base64 of the same bytes.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <thread>

#include "bench/IterationsFigures.h"
#include "messaging/ClientSmtp.h"
#include "messaging/Mime.h"
#include "support/PairsTls.h"

using namespace Qt::StringLiterals;

namespace orv {
namespace {

// A widget application, offscreen: the feed's benchmark builds menus.
void Application() {
    // These must live as long as the application, which refers to argc and argv after its
    // constructor returns.
    static int argc = 1;
    static char nom[] = "bench_messaging";
    static char* argv[] = {nom, nullptr};
    // Set before the application is constructed, since that is when Qt chooses its platform
    // plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

const int cLettres = bench::TailleFigures(1000, 3);
const qsizetype cTaillePieceJointe = bench::TailleFigures<qsizetype>(200 << 20, 1 << 20);

// Builds one complete letter, headers and body, as a single string. The number i appears only in
// the constructor's argument and the identifier; the body is the same 40 paragraphs for each
// letter.
QString Lettre(int i) {
    TCourrierHtml m(u"SEP"_s + QString::number(i));
    m.Titre = u"Votre emploi du temps"_s;
    m.Identifiant = QString::number(i) + u"@orvelane.test"_s;
    m.DateRfc822 = TCourrierHtml::GetDateRfc822();
    m.AjouterDestinataire(u"etudiant@orvelane.test"_s, TCourrierHtml::TypeDestinataire::Direct);
    m.SetContenuHtml(TCourrierHtml::DebutHTML(u"Emploi du temps"_s) +
                     QString(u"<p>Cours de lundi</p>\r\n"_s).repeated(40) + TCourrierHtml::FinHTML());
    TypeParametresSmtp p;
    p.NomExpediteur = u"Serveur"_s;
    p.AdresseExpediteur = u"serveur@orvelane.test"_s;
    return m.EntetesEtContenu(p);
}

TypeParametresSmtp Parametres(uint16_t APort) {
    TypeParametresSmtp p;
    p.Confirmes = true;
    p.NomServeur = u"127.0.0.1"_s;
    p.PortIpServeur = APort;
    p.NomExpediteur = u"Serveur"_s;
    p.AdresseExpediteur = u"serveur@orvelane.test"_s;
    return p;
}

void BM_Smtp_MilleLettres(benchmark::State& state) {
    Application();
    test::PairSmtp pair;
    if (!pair.Pret()) return state.SkipWithError("no SMTP peer");
    // The letter is composed once before the loop, so its MIME text is not part of the time. The
    // same text is sent cLettres times.
    const QString lettre = Lettre(0);
    for (auto _ : state) {
        // Each iteration opens a session, sends its letters inside it and closes it, so connecting
        // and closing are spread over 1,000 letters at full size.
        TClientSmtp client(Parametres(pair.Port()), {}, nullptr);
        client.DebutSessionSmtp();
        for (int i = 0; i < cLettres; ++i) client.Envoyer(lettre, {u"etudiant@orvelane.test"_s});
        client.FinSessionSmtp();
    }
    // kIsRate divides the total by the elapsed time: 3 iterations of 1,000 letters in 2 seconds
    // give 1,500 letters per second.
    state.counters["lettres/s"] =
        benchmark::Counter(double(cLettres) * double(state.iterations()), benchmark::Counter::kIsRate);
}
// Much of a session is spent waiting for the peer, which CPU time would not count, so the rate
// uses wall-clock time.
BENCHMARK(BM_Smtp_MilleLettres)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(3))
    ->UseRealTime();

// A peer that reads and drops everything, never answering.
class Puits {
public:
    Puits() {
        // Port 0 lets the system choose a free port, which Port() then reads back for the client
        // side.
        m_ecoute.Ecouter(u"127.0.0.1"_s, 0, m_code);
        // The handlers capture this, so the object must stay at the same address while they can be
        // called. One connection is held: accepting another would replace it.
        m_ecoute.OnAcceptation = [this](std::unique_ptr<platform::SocketTcp> ASocket) {
            m_connexion = std::move(ASocket);
            m_connexion->OnLecture = [this] {
                char tampon[65536];
                int code = 0;
                // Reads until Recevoir returns zero or less, so one notification empties what has
                // arrived. The bytes are dropped and only their count is kept.
                int64_t n;
                while ((n = m_connexion->Recevoir(tampon, sizeof tampon, code)) > 0) Recus += n;
            };
        };
    }
    uint16_t Port() const { return m_ecoute.PortEcoute(); }
    // The benchmark polls this total to know when everything sent has arrived.
    int64_t Recus = 0;

private:
    int m_code = 0;
    platform::ServeurTcp m_ecoute;
    // Declared after the listener, so the connection is destroyed before it.
    std::unique_ptr<platform::SocketTcp> m_connexion;
};

void BM_Smtp_MilleLettres_Baseline(benchmark::State& state) {
    Application();
    const QString lettre = Lettre(0);
    // The letters' dialogue, as the client writes it.
    QByteArray dialogue;
    // The whole dialogue is prepared outside the timing, so the loop measures the socket's work
    // alone. From the second letter on, RSET comes first.
    for (int i = 0; i < cLettres; ++i) {
        QString donnees = lettre;
        // In SMTP a line holding a single dot ends the message, so a line that starts with a dot
        // gets a second one: a line ".suite" is sent as "..suite". The ".\r\n" added below is the
        // real end mark.
        donnees.replace(u"\r\n."_s, u"\r\n.."_s);
        dialogue += (i ? "RSET\r\n" : "") + QByteArray("MAIL FROM: <serveur@orvelane.test>\r\n") +
                    "RCPT TO: <etudiant@orvelane.test>\r\nDATA\r\n" + donnees.toLatin1() + ".\r\n";
    }
    // Connecting counts in the time here too. An iteration ends when the sink has counted the
    // whole dialogue, not when the last byte was handed to the socket.
    for (auto _ : state) {
        Puits puits;
        platform::SocketTcp socket;
        int code = 0;
        // The connection may not be ready when this call returns, so the event loop runs until it
        // is.
        socket.Connecter(u"127.0.0.1"_s, puits.Port(), code);
        while (!socket.EstConnecte()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // A send may take only part of what is left, so fait advances by the count accepted. When
        // nothing is accepted, the loop waits for events and tries again from the same place.
        for (qsizetype fait = 0; fait < dialogue.size();) {
            const int64_t n = socket.Envoyer(dialogue.constData() + fait, dialogue.size() - fait, code);
            if (n > 0)
                fait += n;
            else
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        while (puits.Recus < dialogue.size()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.counters["lettres/s"] =
        benchmark::Counter(double(cLettres) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Smtp_MilleLettres_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(3))
    ->UseRealTime();

QByteArray PieceJointe() {
    // The array can start uninitialised because the loop below writes each byte.
    QByteArray octets(cTaillePieceJointe, Qt::Uninitialized);
    uint32_t x = 12345;
    // A fixed seed gives the same bytes in each run, and the unsigned product simply wraps at 32
    // bits. The top byte is kept because the low bits of such a generator repeat after short
    // periods. The first x is 3,554,416,254, which gives the byte 211.
    for (char& c : octets) c = char((x = x * 1103515245 + 12345) >> 24);
    return octets;
}

void BM_Mime_PieceJointe(benchmark::State& state) {
    const QByteArray octets = PieceJointe();
    TypeParametresSmtp p;
    p.NomExpediteur = u"Serveur"_s;
    p.AdresseExpediteur = u"serveur@orvelane.test"_s;
    for (auto _ : state) {
        TCourrierHtml m(u"SEP"_s);
        m.SetContenuHtml(u"<p>La base</p>"_s);
        // QBuffer needs a non-const array. The copy shares its bytes with octets, so making it
        // does not duplicate the 200 MB.
        QByteArray copie = octets;
        QBuffer flux(&copie);
        flux.open(QIODevice::ReadOnly);
        m.AjouterPieceJointe(&flux, u"base.zip"_s);
        benchmark::DoNotOptimize(m.EntetesEtContenu(p));
    }
    // The rate counts the attachment's raw bytes, not the longer encoded text, and the baseline
    // does the same.
    state.SetBytesProcessed(int64_t(state.iterations()) * octets.size());
}
BENCHMARK(BM_Mime_PieceJointe)->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsFigures(3));

void BM_Mime_PieceJointe_Baseline(benchmark::State& state) {
    const QByteArray octets = PieceJointe();
    for (auto _ : state) {
        // Base64 writes 4 characters for each group of up to 3 bytes, and EVP_EncodeBlock adds a
        // terminating NUL. For 1,048,576 bytes that is 4 * 349,526 + 1 = 1,398,105. The buffer is
        // allocated inside the loop, so its cost is timed as well.
        QByteArray sortie(4 * ((octets.size() + 2) / 3) + 1, Qt::Uninitialized);
        // The length is passed as an int, which the full size of 209,715,200 bytes fits.
        benchmark::DoNotOptimize(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(sortie.data()),
                                                 reinterpret_cast<const unsigned char*>(octets.constData()),
                                                 int(octets.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * octets.size());
}
BENCHMARK(BM_Mime_PieceJointe_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(3));

}  // namespace
}  // namespace orv
