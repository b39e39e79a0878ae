/*
 * Drives the TLS client session against an openssl s_server process over a loopback socket, and
 * against an in-memory OpenSSL server whose records a test can cut or join. The session does no
 * socket work itself: its exchange state says whether the caller must send the encrypted bytes it
 * offers, feed it received ones, or take plaintext. Pomper runs that cycle over a real socket and
 * Paire runs the handshake in memory. After the handshake, tests call UnMessageDoitArriver before
 * they expect a message, and the last test checks the one case that needs no such call.
 */
#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>

#include "platform/TlsSession.h"
#include "support/PairsTls.h"

namespace orv::platform {
namespace {

using test::AutoriteEssai;

// Moves bytes between the session and a blocking socket until it has plaintext or is
// out of the exchange; false on a failure or five seconds without bytes.
bool Pomper(TlsSession& s, int fd) {
    for (;;) {
        switch (s.EtatEchange()) {
            case EtatEchangeTls::HorsEchange:
            case EtatEchangeTls::DonneesRecues:
                // A failed session also leaves the exchange, so stopping here counts as success
                // only when the state is not an error.
                return s.Etat() != EtatSessionTls::Erreur;
            case EtatEchangeTls::PreteAEnvoyer: {
                const QByteArray o = s.DonneesChiffreesAEnvoyer();
                if (::send(fd, o.constData(), size_t(o.size()), MSG_NOSIGNAL) != o.size()) return false;
                // Checked after the send, so that bytes a failing session still offers, such as an
                // alert, reach the peer before the failure is returned.
                if (s.Etat() == EtatSessionTls::Erreur) return false;
                break;
            }
            case EtatEchangeTls::AttenteDonnees: {
                pollfd p{fd, POLLIN, 0};
                // A timeout gives 0 and a failure gives -1, so anything but 1 ends the exchange.
                if (::poll(&p, 1, 5000) != 1) return false;
                char tampon[65536];
                const ssize_t n = ::recv(fd, tampon, sizeof tampon, 0);
                // Zero means the peer closed while the session was still waiting for bytes, which
                // is a failure at this point.
                if (n <= 0) return false;
                if (!s.TraiterDonneesChiffreesRecues(QByteArray(tampon, int(n)))) return false;
                break;
            }
        }
    }
}

// Returns a blocking descriptor that the caller owns and must close.
int Connecter(uint16_t APort) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(APort);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    return fd;
}

// `openssl s_server` with the test server certificate, answering each line reversed.
std::unique_ptr<test::ProgrammePair> ServeurOpenssl(const QStringList& AOptions = {}) {
    const AutoriteEssai& a = AutoriteEssai::Instance();
    // Port 0 lets the system choose; tests read the real one from Port(). The extra options go
    // last, after the certificate and key.
    auto p = std::make_unique<test::ProgrammePair>(
        QStringLiteral("openssl"),
        QStringList{QStringLiteral("s_server"), QStringLiteral("-accept"), QStringLiteral("127.0.0.1:0"),
                    QStringLiteral("-cert"), a.CertificatServeur(), QStringLiteral("-key"), a.CleServeur(),
                    QStringLiteral("-rev")} +
            AOptions);
    EXPECT_TRUE(p->Pret()) << p->Sortie().toStdString();
    return p;
}

TEST(TlsSession, TalksToARealPeerWithItsChainAndNameChecked) {
    const AutoriteEssai& a = AutoriteEssai::Instance();
    ASSERT_TRUE(a.Valide());
    auto serveur = ServeurOpenssl();
    const int fd = Connecter(serveur->Port());
    TlsSession s;
    s.SetOptions({a.Ca(), {}});
    ASSERT_TRUE(s.Initialiser(QStringLiteral("localhost")));
    ASSERT_TRUE(Pomper(s, fd)) << s.DerniereErreur().Texte.toStdString();
    EXPECT_EQ(s.Etat(), EtatSessionTls::Initialisee);
    EXPECT_TRUE(s.InfoTLS().startsWith(u"TLSv1.")) << s.InfoTLS().toStdString();
    QByteArray chiffre;
    // The line break is needed: with -rev the server answers whole lines.
    ASSERT_TRUE(s.ChiffrerDonnees("bonjour\n", chiffre));
    ASSERT_EQ(::send(fd, chiffre.constData(), size_t(chiffre.size()), 0), chiffre.size());
    QByteArray recu;
    // One pass may bring only part of the answer, so the wait is announced again until the line is
    // complete.
    while (!recu.contains('\n')) {
        s.UnMessageDoitArriver();
        ASSERT_TRUE(Pomper(s, fd)) << s.DerniereErreur().Texte.toStdString();
        recu += s.DonneesRecuesDechiffrees();
    }
    EXPECT_TRUE(recu.contains("ruojnob")) << recu.toStdString();
    // Only starts the closing. The state becomes Finalisee once Pomper has carried out the
    // exchange that follows.
    ASSERT_TRUE(s.Finaliser());
    ASSERT_TRUE(Pomper(s, fd));
    EXPECT_EQ(s.Etat(), EtatSessionTls::Finalisee);
    ::close(fd);
}

TEST(TlsSession, AnUnknownAuthorityOrAnotherNameFailsAndCloses) {
    const AutoriteEssai& a = AutoriteEssai::Instance();
    ASSERT_TRUE(a.Valide());
    auto serveur = ServeurOpenssl();
    struct Cas {
        const char* Nom;
        QString Ca, Cible;
        long Code;
    } cas[] = {
        {"system store only", {}, QStringLiteral("localhost"), X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY},
        {"other host name", a.Ca(), QStringLiteral("autre.example"), X509_V_ERR_HOSTNAME_MISMATCH},
        {"other address", a.Ca(), QStringLiteral("127.0.0.2"), X509_V_ERR_IP_ADDRESS_MISMATCH},
    };
    // Each case opens its own connection and session, because a session that has failed cannot be
    // used again. The server process is shared.
    for (const Cas& c : cas) {
        const int fd = Connecter(serveur->Port());
        TlsSession s;
        s.SetOptions({c.Ca, {}});
        ASSERT_TRUE(s.Initialiser(c.Cible));
        EXPECT_FALSE(Pomper(s, fd)) << c.Nom;
        EXPECT_EQ(s.Etat(), EtatSessionTls::Erreur) << c.Nom;
        EXPECT_EQ(s.DerniereErreur().Code, uint32_t(c.Code))
            << c.Nom << " " << s.DerniereErreur().Texte.toStdString();
        QByteArray chiffre;
        // After a failed check the session must refuse to encrypt, so no plaintext can go to a
        // peer that was not verified.
        EXPECT_FALSE(s.ChiffrerDonnees("x", chiffre)) << c.Nom;
        ::close(fd);
    }
}

TEST(TlsSession, AClientCertificateComesFromItsFile) {
    const AutoriteEssai& a = AutoriteEssai::Instance();
    ASSERT_TRUE(a.Valide());
    auto serveur =
        ServeurOpenssl({QStringLiteral("-Verify"), QStringLiteral("1"), QStringLiteral("-CAfile"), a.Ca()});
    // The first pass has no certificate and must be refused, the second has one and must be
    // answered. The same server takes both, so the first refusal must not stop it.
    for (const bool avecFichier : {false, true}) {
        const int fd = Connecter(serveur->Port());
        TlsSession s;
        s.SetOptions({a.Ca(), avecFichier ? a.CertificatClient() : QString()});
        ASSERT_TRUE(s.Initialiser(QStringLiteral("localhost")));
        // The refusal of a missing certificate may come after our side of the handshake ended.
        bool ok = Pomper(s, fd);
        QByteArray chiffre;
        if (ok && s.ChiffrerDonnees("abc\n", chiffre)) {
            ::send(fd, chiffre.constData(), size_t(chiffre.size()), MSG_NOSIGNAL);
            // Waiting for the answer makes the session read, which brings in a late refusal as an
            // alert.
            s.UnMessageDoitArriver();
            ok = Pomper(s, fd);
        }
        if (avecFichier) {
            EXPECT_TRUE(ok) << s.DerniereErreur().Texte.toStdString();
            EXPECT_TRUE(s.DonneesRecuesDechiffrees().contains("cba"));
        } else {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(s.DerniereErreur().CertificatClientManquant)
                << s.DerniereErreur().Texte.toStdString();
            // The server names the authorities it accepts in its certificate request, and the
            // session keeps them for its error report.
            EXPECT_TRUE(s.DerniereErreur().Autorites.contains(u"Autorite Essai"))
                << s.DerniereErreur().Autorites.toStdString();
        }
        ::close(fd);
    }
}

// The server's end in memory, so that records can be cut and grouped at will.
class ServeurMemoire {
public:
    // Zero leaves the library's own highest version in place; any other value caps it.
    explicit ServeurMemoire(int AVersionMax = 0) {
        const AutoriteEssai& a = AutoriteEssai::Instance();
        m_ctx = SSL_CTX_new(TLS_server_method());
        if (AVersionMax) SSL_CTX_set_max_proto_version(m_ctx, AVersionMax);
        SSL_CTX_use_certificate_file(m_ctx, a.CertificatServeur().toLocal8Bit().constData(),
                                     SSL_FILETYPE_PEM);
        SSL_CTX_use_PrivateKey_file(m_ctx, a.CleServeur().toLocal8Bit().constData(), SSL_FILETYPE_PEM);
        m_ssl = SSL_new(m_ctx);
        m_entree = BIO_new(BIO_s_mem());
        m_sortie = BIO_new(BIO_s_mem());
        // Hands both memory buffers over to the SSL object, so SSL_free releases them and the
        // destructor must not.
        SSL_set_bio(m_ssl, m_entree, m_sortie);
        SSL_set_accept_state(m_ssl);
    }
    ~ServeurMemoire() {
        SSL_free(m_ssl);
        SSL_CTX_free(m_ctx);
    }
    // Feeds the client's bytes and answers the server's.
    QByteArray Recevoir(const QByteArray& AOctets) {
        // Moves the server on as far as these bytes allow. The handshake advances if it is
        // unfinished, complete records are decrypted into Lu, and what the server wants to send is
        // returned. An empty input is allowed and simply runs the same steps on what is already
        // buffered.
        BIO_write(m_entree, AOctets.constData(), int(AOctets.size()));
        if (!SSL_is_init_finished(m_ssl)) SSL_do_handshake(m_ssl);
        char tampon[65536];
        int n;
        while ((n = SSL_read(m_ssl, tampon, sizeof tampon)) > 0) Lu.append(tampon, n);
        return Sortie();
    }
    QByteArray Emettre(const QByteArray& AClair) {
        SSL_write(m_ssl, AClair.constData(), int(AClair.size()));
        return Sortie();
    }
    QByteArray Fermer() {
        // A single call queues the close notification and does not wait for the client's.
        SSL_shutdown(m_ssl);
        return Sortie();
    }
    QByteArray Lu;

private:
    QByteArray Sortie() {
        QByteArray r(int(BIO_ctrl_pending(m_sortie)), '\0');
        if (!r.isEmpty()) BIO_read(m_sortie, r.data(), int(r.size()));
        return r;
    }
    SSL_CTX* m_ctx;
    SSL* m_ssl;
    BIO* m_entree;
    BIO* m_sortie;
};

// A client session and the memory server, handshake done.
struct Paire {
    ServeurMemoire Serveur;
    TlsSession Client;
    Paire() {
        Client.SetOptions({AutoriteEssai::Instance().Ca(), {}});
        EXPECT_TRUE(Client.Initialiser(QStringLiteral("localhost")));
        // Each turn hands the client's output to the server and feeds the answer back at once, so
        // the client should have something to send whenever the handshake is unfinished. Any other
        // exchange state is reported as a stall instead of looping forever.
        while (Client.Etat() == EtatSessionTls::InitEnCours) {
            if (Client.EtatEchange() == EtatEchangeTls::PreteAEnvoyer) {
                const QByteArray r = Serveur.Recevoir(Client.DonneesChiffreesAEnvoyer());
                if (!r.isEmpty()) EXPECT_TRUE(Client.TraiterDonneesChiffreesRecues(r));
            } else {
                ADD_FAILURE() << "the handshake stalled";
                break;
            }
        }
        // TLS 1.3 tickets and the like: the server reads our last records.
        Serveur.Recevoir({});
        EXPECT_EQ(Client.Etat(), EtatSessionTls::Initialisee);
    }
};

TEST(TlsSession, RecordsAreDeliveredWhateverTheReadsCutOrGroup) {
    ASSERT_TRUE(AutoriteEssai::Instance().Valide());
    Paire p;
    // Two records in one read, both delivered in order.
    // One record a statement: the operands of a + are evaluated in no fixed order, and the
    // records would be numbered the other way round.
    QByteArray deux = p.Serveur.Emettre("220 un\r\n");
    deux += p.Serveur.Emettre("250 deux\r\n");
    p.Client.UnMessageDoitArriver();
    ASSERT_TRUE(p.Client.TraiterDonneesChiffreesRecues(deux));
    ASSERT_EQ(p.Client.EtatEchange(), EtatEchangeTls::DonneesRecues);
    EXPECT_EQ(p.Client.DonneesRecuesDechiffrees(), "220 un\r\n250 deux\r\n");
    // A record split over two reads waits for its end.
    const QByteArray un = p.Serveur.Emettre("354 suite\r\n");
    p.Client.UnMessageDoitArriver();
    // Seven bytes are the five of the record header and two of its body, so the length is known
    // but nothing can be decrypted yet.
    ASSERT_TRUE(p.Client.TraiterDonneesChiffreesRecues(un.left(7)));
    EXPECT_EQ(p.Client.EtatEchange(), EtatEchangeTls::AttenteDonnees);
    ASSERT_TRUE(p.Client.TraiterDonneesChiffreesRecues(un.mid(7)));
    EXPECT_EQ(p.Client.DonneesRecuesDechiffrees(), "354 suite\r\n");
    // Long plaintext goes as several records in one output.
    const QByteArray long_(40000, 'x');
    // A TLS record carries at most 16384 bytes of plaintext, so 40000 need at least three: 16384,
    // 16384 and 7232. Each adds a header and an authentication tag, hence the larger output.
    QByteArray chiffre;
    ASSERT_TRUE(p.Client.ChiffrerDonnees(long_, chiffre));
    EXPECT_GT(chiffre.size(), long_.size());
    p.Serveur.Recevoir(chiffre);
    EXPECT_EQ(p.Serveur.Lu, long_);
    // The server's close notification ends the session without an error.
    p.Client.UnMessageDoitArriver();
    // The notification comes in while a message is awaited and must still count as a normal end,
    // not as a failed read.
    ASSERT_TRUE(p.Client.TraiterDonneesChiffreesRecues(p.Serveur.Fermer()));
    EXPECT_EQ(p.Client.Etat(), EtatSessionTls::Finalisee);
    EXPECT_EQ(p.Client.EtatEchange(), EtatEchangeTls::HorsEchange);
}

TEST(TlsSession, AGreetingWithTheHandshakesEndIsReadAtOnce) {
    ASSERT_TRUE(AutoriteEssai::Instance().Valide());
    // Under TLS 1.2 the server's Finished comes last, and its greeting may follow in the same read.
    ServeurMemoire serveur(TLS1_2_VERSION);
    TlsSession client;
    client.SetOptions({AutoriteEssai::Instance().Ca(), {}});
    ASSERT_TRUE(client.Initialiser(QStringLiteral("localhost")));
    ASSERT_TRUE(client.TraiterDonneesChiffreesRecues(serveur.Recevoir(client.DonneesChiffreesAEnvoyer())));
    ASSERT_EQ(client.EtatEchange(), EtatEchangeTls::PreteAEnvoyer);
    // Kept in a variable so that the server's last handshake bytes are produced before the
    // greeting is encrypted; the sum below then joins them in sending order.
    const QByteArray fin = serveur.Recevoir(client.DonneesChiffreesAEnvoyer());
    ASSERT_TRUE(client.TraiterDonneesChiffreesRecues(fin + serveur.Emettre("220 bonjour\r\n")));
    EXPECT_EQ(client.Etat(), EtatSessionTls::Initialisee);
    // No message was announced here: plaintext that arrives with the end of the handshake must be
    // offered by itself, or a caller would wait for a greeting it already holds.
    ASSERT_EQ(client.EtatEchange(), EtatEchangeTls::DonneesRecues);
    EXPECT_EQ(client.DonneesRecuesDechiffrees(), "220 bonjour\r\n");
    EXPECT_TRUE(client.InfoTLS().startsWith(u"TLSv1.2"));
}

}  // namespace
}  // namespace orv::platform
