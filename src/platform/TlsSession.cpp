/*
 * Runs the client side of TLS between two memory buffers: received records are written into
 * Entree, OpenSSL works on them, and what it wants sent is drained from Sortie. m_etat follows the
 * life of the session, while m_echange tells the caller which step comes next. After Initialiser,
 * DonneesChiffreesAEnvoyer and TraiterDonneesChiffreesRecues alternate until the handshake ends;
 * ChiffrerDonnees and Dechiffrer then handle application bytes until Finaliser. Failures go
 * through Echec, which frees the OpenSSL objects, so a new Initialiser is needed before the object
 * can serve again.
 */
#include "platform/TlsSession.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace orv::platform {

namespace {

// One record carries at most this much plaintext.
constexpr int cTailleMaxMorceau = 16384;

// The slot is reserved once, at the first call, and shared by the sessions: Initialiser stores the
// session's pointer in it and the certificate callback reads it back.
int IndexSession() {
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

// Takes what the BIO holds at this moment; nothing waiting gives an empty array. The last resize
// cuts the array to the bytes really read.
QByteArray Vider(BIO* ABio) {
    QByteArray r;
    const size_t enAttente = BIO_ctrl_pending(ABio);
    if (enAttente == 0) return r;
    r.resize(qsizetype(enAttente));
    const int lus = BIO_read(ABio, r.data(), int(r.size()));
    r.resize(lus > 0 ? lus : 0);
    return r;
}

// On a client this list is the one the server sent with its certificate request, hence the call
// from the certificate callback. A null list gives an empty text, and a name too long for the
// buffer is cut.
QString NomsAutorites(const SSL* ASsl) {
    QStringList noms;
    const STACK_OF(X509_NAME)* liste = SSL_get_client_CA_list(ASsl);
    for (int i = 0; liste && i < sk_X509_NAME_num(liste); ++i) {
        char tampon[512];
        X509_NAME_oneline(sk_X509_NAME_value(liste, i), tampon, sizeof tampon);
        noms << QString::fromUtf8(tampon);
    }
    return noms.join(QStringLiteral(", "));
}

}  // namespace

struct TlsSession::Contexte {
    SSL_CTX* Ctx = nullptr;
    SSL* Ssl = nullptr;
    BIO* Entree = nullptr;  // bytes from the connection, owned by Ssl
    BIO* Sortie = nullptr;  // bytes for the connection, owned by Ssl
    QString Autorites;      // the authorities named by the server's certificate request
    ~Contexte() {
        // SSL_free also frees both BIOs, handed over by SSL_set_bio, so freeing them here would
        // free them twice.
        if (Ssl) SSL_free(Ssl);
        if (Ctx) SSL_CTX_free(Ctx);
    }
};

TlsSession::TlsSession() = default;
TlsSession::~TlsSession() = default;

void TlsSession::Liberer() {
    m_ssl.reset();
}

bool TlsSession::AEnvoyer() const {
    return m_ssl && BIO_ctrl_pending(m_ssl->Sortie) > 0;
}

// The constant false lets callers return the result directly. Only Code and Texte are replaced, so
// the missing-certificate details set by EchecOpenSsl stay in m_erreur.
bool TlsSession::Echec(uint32_t ACode, const QString& ATexte) {
    m_erreur.Code = ACode;
    m_erreur.Texte = ATexte;
    // A failed session is never used again: nothing of it may reach the peer in clear.
    m_etat = EtatSessionTls::Erreur;
    m_echange = EtatEchangeTls::HorsEchange;
    Liberer();
    return false;
}

// Picks the most telling reason: the certificate check's result during a handshake, then OpenSSL's
// last queued error, then the bare SSL_get_error value. ARetour is what the failed call returned.
bool TlsSession::EchecOpenSsl(int ARetour) {
    const int erreurSsl = m_ssl ? SSL_get_error(m_ssl->Ssl, ARetour) : SSL_ERROR_SSL;
    if (m_ssl && m_etat == EtatSessionTls::InitEnCours) {
        const long verification = SSL_get_verify_result(m_ssl->Ssl);
        // The error queue would only say that verification failed, while this result says why: an
        // expired certificate gives code 10 and its own text.
        if (verification != X509_V_OK) {
            ERR_clear_error();
            return Echec(uint32_t(verification),
                         QString::fromUtf8(X509_verify_cert_error_string(verification)));
        }
    }
    // Under TLS 1.3 the server refuses a missing certificate after our handshake ended.
    if (m_ssl && m_certificatDemande && !m_certificatOffert) {
        // Copied now, because Echec frees the Contexte that holds the names.
        m_erreur.CertificatClientManquant = true;
        m_erreur.Autorites = m_ssl->Autorites;
    }
    unsigned long code = ERR_peek_last_error();
    char texte[256] = "";
    if (code != 0) {
        ERR_error_string_n(code, texte, sizeof texte);
    } else {
        // With an empty queue the SSL_get_error value serves as the code: SSL_ERROR_SYSCALL gives
        // 5 and the text "SSL_get_error 5".
        code = unsigned(erreurSsl);
        snprintf(texte, sizeof texte, "SSL_get_error %d", erreurSsl);
    }
    ERR_clear_error();
    return Echec(uint32_t(code), QString::fromUtf8(texte));
}

// Can be called again on a used object: the former session, its error and its untaken plaintext
// are dropped first. On success the first records wait in Sortie.
bool TlsSession::Initialiser(const QString& ANomDest) {
    Liberer();
    ERR_clear_error();
    m_erreur = {};
    m_reponse.clear();
    m_certificatDemande = m_certificatOffert = false;
    m_ssl = std::make_unique<Contexte>();
    m_etat = EtatSessionTls::InitEnCours;
    m_ssl->Ctx = SSL_CTX_new(TLS_client_method());
    if (!m_ssl->Ctx) return EchecOpenSsl(0);
    SSL_CTX_set_min_proto_version(m_ssl->Ctx, TLS1_2_VERSION);
    // In this mode a client's handshake fails when the chain does not verify, instead of merely
    // noting the result.
    SSL_CTX_set_verify(m_ssl->Ctx, SSL_VERIFY_PEER, nullptr);
    const int chargee = m_options.FichierAutorites.isEmpty()
                            ? SSL_CTX_set_default_verify_paths(m_ssl->Ctx)
                            : SSL_CTX_load_verify_locations(
                                  m_ssl->Ctx, m_options.FichierAutorites.toLocal8Bit().constData(), nullptr);
    if (chargee != 1) return EchecOpenSsl(0);
    // OpenSSL calls this during SSL_do_handshake when the server asks for a certificate. Answering
    // 0 continues without one, 1 offers the pair. As a C callback it can capture nothing, so it
    // finds the session through the ex data.
    SSL_CTX_set_client_cert_cb(m_ssl->Ctx, [](SSL* ASsl, X509** ACertificat, EVP_PKEY** ACle) -> int {
        auto* session = static_cast<TlsSession*>(SSL_get_ex_data(ASsl, IndexSession()));
        session->m_certificatDemande = true;
        session->m_ssl->Autorites = NomsAutorites(ASsl);
        const QString& fichier = session->m_options.FichierCertificatClient;
        if (fichier.isEmpty()) return 0;
        BIO* bio = BIO_new_file(fichier.toLocal8Bit().constData(), "r");
        if (!bio) return 0;
        X509* certificat = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
        // Back to the start of the file, so the key is found whether it stands before or after the
        // certificate.
        BIO_reset(bio);
        EVP_PKEY* cle = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
        // A failed PEM read must not stay queued, or a later failure could be reported with its
        // text.
        ERR_clear_error();
        if (!certificat || !cle) {
            X509_free(certificat);
            EVP_PKEY_free(cle);
            return 0;
        }
        *ACertificat = certificat;
        *ACle = cle;
        session->m_certificatOffert = true;
        return 1;
    });
    m_ssl->Ssl = SSL_new(m_ssl->Ctx);
    if (!m_ssl->Ssl) return EchecOpenSsl(0);
    SSL_set_ex_data(m_ssl->Ssl, IndexSession(), this);
    // An empty memory BIO answers "retry" rather than end of stream, which is why running out of
    // input shows up as SSL_ERROR_WANT_READ throughout.
    m_ssl->Entree = BIO_new(BIO_s_mem());
    m_ssl->Sortie = BIO_new(BIO_s_mem());
    SSL_set_bio(m_ssl->Ssl, m_ssl->Entree, m_ssl->Sortie);
    SSL_set_connect_state(m_ssl->Ssl);
    const QByteArray nom = ANomDest.toUtf8();
    // The peer's certificate must name the host we were asked to reach.
    in6_addr adresse{};
    // An address is checked against the certificate's IP entries and not sent as SNI, which
    // carries host names only. The in6_addr has room for either family.
    if (inet_pton(AF_INET, nom.constData(), &adresse) == 1 ||
        inet_pton(AF_INET6, nom.constData(), &adresse) == 1) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_ssl->Ssl), nom.constData());
    } else {
        SSL_set_tlsext_host_name(m_ssl->Ssl, nom.constData());
        SSL_set1_host(m_ssl->Ssl, nom.constData());
    }
    const int r = SSL_do_handshake(m_ssl->Ssl);
    // The client speaks first and then needs the server's answer, so WANT_READ is the normal
    // outcome here, with the first records already in Sortie.
    if (r <= 0 && SSL_get_error(m_ssl->Ssl, r) != SSL_ERROR_WANT_READ) return EchecOpenSsl(r);
    m_echange = EtatEchangeTls::PreteAEnvoyer;
    m_dernierEchange = r == 1;
    return true;
}

QByteArray TlsSession::DonneesChiffreesAEnvoyer() {
    // Drained first, because the end of a shutdown frees the BIOs below.
    QByteArray r = m_ssl ? Vider(m_ssl->Sortie) : QByteArray();
    if (!m_dernierEchange) {
        m_echange = EtatEchangeTls::AttenteDonnees;
        return r;
    }
    m_dernierEchange = false;
    m_echange = EtatEchangeTls::HorsEchange;
    if (m_etat == EtatSessionTls::FinalEnCours) {
        m_etat = EtatSessionTls::Finalisee;
        Liberer();
    } else if (m_etat == EtatSessionTls::InitEnCours) {
        m_etat = EtatSessionTls::Initialisee;
        // Records that came with the end of the handshake (a greeting) are read at once.
        if (BIO_ctrl_pending(m_ssl->Entree) > 0) Dechiffrer();
    }
    return r;
}

// An empty array writes nothing but still runs the current step. Without a session the bytes are
// ignored and the answer is true.
bool TlsSession::TraiterDonneesChiffreesRecues(const QByteArray& AOctets) {
    if (!m_ssl) return true;
    if (!AOctets.isEmpty() &&
        BIO_write(m_ssl->Entree, AOctets.constData(), int(AOctets.size())) != AOctets.size())
        return EchecOpenSsl(0);
    switch (m_etat) {
        case EtatSessionTls::InitEnCours:
            return PoursuivreNegociation();
        case EtatSessionTls::Initialisee:
            return Dechiffrer();
        default:
            // Our close notification is the last word; what follows it is not read.
            return true;
    }
}

bool TlsSession::PoursuivreNegociation() {
    const int r = SSL_do_handshake(m_ssl->Ssl);
    if (r == 1) {
        // Under TLS 1.3 the client's last message is still to be sent, so the state stays
        // InitEnCours until DonneesChiffreesAEnvoyer takes it. In a full TLS 1.2 handshake the
        // server finishes last and the session is established at once.
        if (AEnvoyer()) {
            m_echange = EtatEchangeTls::PreteAEnvoyer;
            m_dernierEchange = true;
            return true;
        }
        m_etat = EtatSessionTls::Initialisee;
        m_echange = EtatEchangeTls::HorsEchange;
        return BIO_ctrl_pending(m_ssl->Entree) > 0 ? Dechiffrer() : true;
    }
    if (SSL_get_error(m_ssl->Ssl, r) != SSL_ERROR_WANT_READ) return EchecOpenSsl(r);
    m_echange = AEnvoyer() ? EtatEchangeTls::PreteAEnvoyer : EtatEchangeTls::AttenteDonnees;
    m_dernierEchange = false;
    return true;
}

// Reads until OpenSSL needs more input, so several records received together are all appended to
// m_reponse. A partial record stays in OpenSSL until the next bytes complete it.
bool TlsSession::Dechiffrer() {
    char tampon[cTailleMaxMorceau];
    for (;;) {
        const int lus = SSL_read(m_ssl->Ssl, tampon, sizeof tampon);
        if (lus > 0) {
            m_reponse.append(tampon, lus);
            continue;
        }
        const int erreur = SSL_get_error(m_ssl->Ssl, lus);
        if (erreur == SSL_ERROR_WANT_READ) break;
        if (erreur == SSL_ERROR_ZERO_RETURN) {
            // The peer's close notification ends the session without an error.
            m_etat = EtatSessionTls::Finalisee;
            // The plaintext already read survives this, as m_reponse belongs to the session and
            // not to the Contexte.
            Liberer();
            m_echange = m_reponse.isEmpty() ? EtatEchangeTls::HorsEchange : EtatEchangeTls::DonneesRecues;
            return true;
        }
        return EchecOpenSsl(lus);
    }
    m_echange = m_reponse.isEmpty() ? EtatEchangeTls::AttenteDonnees : EtatEchangeTls::DonneesRecues;
    return true;
}

QByteArray TlsSession::DonneesRecuesDechiffrees() {
    QByteArray r;
    r.swap(m_reponse);
    m_echange = EtatEchangeTls::HorsEchange;
    return r;
}

// Cuts the text into records: 40000 bytes make pieces of 16384, 16384 and 7232. An empty text
// yields only what was already waiting in Sortie.
bool TlsSession::ChiffrerDonnees(const QByteArray& AClair, QByteArray& AChiffre) {
    AChiffre.clear();
    if (!m_ssl || m_etat != EtatSessionTls::Initialisee)
        return Echec(0, QStringLiteral("session TLS non établie"));
    // What the session owes the peer (a key update's answer) goes first.
    AChiffre = Vider(m_ssl->Sortie);
    for (qsizetype debut = 0; debut < AClair.size(); debut += cTailleMaxMorceau) {
        const int taille = int(std::min<qsizetype>(cTailleMaxMorceau, AClair.size() - debut));
        const int ecrits = SSL_write(m_ssl->Ssl, AClair.constData() + debut, taille);
        if (ecrits != taille) return EchecOpenSsl(ecrits);
        AChiffre += Vider(m_ssl->Sortie);
    }
    return true;
}

void TlsSession::UnMessageDoitArriver() {
    m_echange = EtatEchangeTls::AttenteDonnees;
}

bool TlsSession::Finaliser() {
    if (!m_ssl || m_etat != EtatSessionTls::Initialisee)
        return Echec(0, QStringLiteral("session TLS non établie"));
    const int r = SSL_shutdown(m_ssl->Ssl);
    // SSL_shutdown answers 0 when our notification is written but the peer's has not come, so only
    // a negative value is a failure.
    if (r < 0) return EchecOpenSsl(r);
    // Our close notification ends it: the peer's is not waited for, as the link closes after.
    m_etat = EtatSessionTls::FinalEnCours;
    m_echange = EtatEchangeTls::PreteAEnvoyer;
    m_dernierEchange = true;
    return true;
}

void TlsSession::Abandonner() {
    // An established session keeps its state and its OpenSSL objects; only the exchange is ended.
    // m_erreur is left as it was, so the reason can still be read.
    if (m_etat == EtatSessionTls::InitEnCours || m_etat == EtatSessionTls::FinalEnCours) {
        m_etat = EtatSessionTls::Erreur;
        Liberer();
    }
    m_echange = EtatEchangeTls::HorsEchange;
}

// Gives a text such as "TLSv1.3 / TLS_AES_256_GCM_SHA384 [256]".
QString TlsSession::InfoTLS() const {
    if (!m_ssl || m_etat != EtatSessionTls::Initialisee) return {};
    const SSL_CIPHER* chiffre = SSL_get_current_cipher(m_ssl->Ssl);
    return QStringLiteral("%1 / %2 [%3]")
        .arg(QString::fromLatin1(SSL_get_version(m_ssl->Ssl)),
             QString::fromLatin1(chiffre ? SSL_CIPHER_get_name(chiffre) : "?"))
        .arg(chiffre ? SSL_CIPHER_get_bits(chiffre, nullptr) : 0);
}

}  // namespace orv::platform
