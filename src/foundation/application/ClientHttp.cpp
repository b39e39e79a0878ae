/*
 * Runs HTTP requests over the platform layer's client and turns each outcome into a stored answer
 * or an EExceptionWinhttp. Executer hands the layer a filled FRequete, directly or, when the
 * client carries a wait object, by starting it and looping on that object until the answer is
 * delivered. Only an outcome with error code 0 fills FStatut, FEnTetes and FReponse, from which
 * LireEnteteReponse then reads. Other outcomes go through CodeErreurHttp, whose result decides how
 * the exception words its message. TypeUrlDecomposee stands apart, splitting and rebuilding
 * addresses through the layer.
 */
#include "foundation/application/ClientHttp.h"

#include <curl/curl.h>

#include <QList>
#include <optional>

#include "foundation/runtime/Format.h"
#include "platform/CodePage.h"

namespace orv {

// To be called with an error only: CURLE_OK has no case and would come out as
// ERROR_WINHTTP_INTERNAL_ERROR. A negative code is cast as it is, so
// EExceptionWinhttp::CodeErreur, which casts back to int, returns the same negative number.
uint32_t CodeErreurHttp(int ACodeCurl) {
    if (ACodeCurl < 0) return uint32_t(ACodeCurl);
    switch (ACodeCurl) {
        // With 0, MessageWinhttp leaves out the number and gives the bare failure text.
        case CURLE_PARTIAL_FILE:
            return 0;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return ERROR_WINHTTP_UNRECOGNIZED_SCHEME;
        case CURLE_URL_MALFORMAT:
            return ERROR_WINHTTP_INVALID_URL;
        case CURLE_COULDNT_RESOLVE_PROXY:
            return ERROR_WINHTTP_AUTO_PROXY_SERVICE_ERROR;
        case CURLE_COULDNT_RESOLVE_HOST:
            return ERROR_WINHTTP_NAME_NOT_RESOLVED;
        case CURLE_COULDNT_CONNECT:
            return ERROR_WINHTTP_CANNOT_CONNECT;
        case CURLE_OPERATION_TIMEDOUT:
            return ERROR_WINHTTP_TIMEOUT;
        case CURLE_WEIRD_SERVER_REPLY:
            return ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
        case CURLE_BAD_FUNCTION_ARGUMENT:
            return ERROR_WINHTTP_INVALID_HEADER;
        case CURLE_ABORTED_BY_CALLBACK:
            return ERROR_WINHTTP_OPERATION_CANCELLED;
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            return ERROR_WINHTTP_CONNECTION_ERROR;
        case CURLE_SSL_CONNECT_ERROR:
            return ERROR_WINHTTP_SECURE_CHANNEL_ERROR;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            return ERROR_WINHTTP_SECURE_FAILURE;
        case CURLE_SSL_CERTPROBLEM:
            return ERROR_WINHTTP_CLIENT_CERT_NO_PRIVATE_KEY;
        default:
            return ERROR_WINHTTP_INTERNAL_ERROR;
    }
}

QString EExceptionWinhttp::TexteFixe(uint32_t ACodeErreur) {
    switch (ACodeErreur) {
        case ERROR_WINHTTP_INVALID_HEADER:
            return LoadResString(ClientHttp_RS_EnteteInvalide);
        case ERROR_WINHTTP_AUTO_PROXY_SERVICE_ERROR:
            return LoadResString(ClientHttp_RS_AucunProxy);
        case ERROR_WINHTTP_CLIENT_CERT_NO_PRIVATE_KEY:
            return LoadResString(ClientHttp_RS_CertificatSansCle);
        case ERROR_WINHTTP_CLIENT_CERT_NO_ACCESS_PRIVATE_KEY:
            return LoadResString(ClientHttp_RS_CertificatPrivileges);
        default:
            return LoadResString(ClientHttp_RS_ErreurNonPrecisee);
    }
}

namespace {
QString MessageWinhttp(uint32_t ACode, const QString& ATexteSysteme) {
    if (ACode == 0) return LoadResString(ClientHttp_RS_EchecRequete);
    // The layer's own text comes with its line break, as the system gives its messages.
    const QString texte = ATexteSysteme.isEmpty() ? EExceptionWinhttp::TexteFixe(ACode)
                                                  : ATexteSysteme + QStringLiteral("\r\n");
    // The code is written as eight hexadecimal digits: 12002 (ERROR_WINHTTP_TIMEOUT) is 2EE2,
    // padded with four zeros.
    return Format(LoadResString(ClientHttp_RS_EchecRequeteCode), {int64_t(ACode), texte});
}
}  // namespace

EExceptionWinhttp::EExceptionWinhttp(uint32_t ACodeErreur, const QString& ATexteSysteme)
    : Exception(MessageWinhttp(ACodeErreur, ATexteSysteme)), FCodeErreur(ACodeErreur) {}

TClientHttp::TClientHttp(const QString& AServeur, uint16_t APortIp, platform::OptionsHttp AOptions)
    : FClient(AServeur, APortIp, std::move(AOptions)) {}

TClientHttp::TClientHttp(Ref<IAttenteRetourAsynchrone> AAttente, const QString& AServeur, uint16_t APortIp,
                         platform::OptionsHttp AOptions)
    : FClient(AServeur, APortIp, std::move(AOptions)), FAttente(std::move(AAttente)) {}

TRequeteHttp::TRequeteHttp(TClientHttp& AClientHttp, const QString& AMethode, const QString& AParamUrl,
                           bool AHttps)
    : FClient(AClientHttp), FAttente(AClientHttp.Attente()) {
    FRequete.Methode = AMethode.toLatin1();
    FRequete.Chemin = AParamUrl;
    FRequete.Https = AHttps;
}

// Without a wait object Executer returns only once the transfer is over, so there is nothing to
// stop. With one, the client is told to cancel in every case, a request that ended normally
// included.
TRequeteHttp::~TRequeteHttp() {
    if (FAttente) FClient.Client().Annuler();
}

void TRequeteHttp::AjouterCertificatClient(const platform::CertificatClient& ACertificat) {
    FRequete.Certificat = ACertificat;
}

void TRequeteHttp::SetForme(const platform::FormeRequeteHttp& AForme) {
    FRequete.Forme = AForme;
}

// The earlier results go first, so a request that raises leaves an empty answer and a status of 0,
// which LireEnteteReponse takes as no answer. Progression is read here: a callback set later
// serves the next call.
void TRequeteHttp::Executer(const QByteArray& ACorps, const QString& AEnTetesSupplementaires) {
    FReponse.clear();
    FEnTetes.clear();
    FStatut = 0;
    FRequete.Corps = ACorps;
    FRequete.EnTetes = AEnTetesSupplementaires;
    FRequete.Progression = Progression;
    platform::ReponseHttp r;
    if (!FAttente) {
        r = FClient.Client().Executer(FRequete);
    } else {
        // The end arrives as a posted event that Attendre handles; the shared flag
        // outlives this frame should the wait raise.
        auto fin = std::make_shared<std::optional<platform::ReponseHttp>>();
        // The callback holds its own reference to the wait object and captures nothing of this
        // request, so it depends neither on this frame nor on FAttente.
        Ref<IAttenteRetourAsynchrone> attente = FAttente;
        FClient.Client().Demarrer(FRequete, [fin, attente](platform::ReponseHttp AReponse) {
            *fin = std::move(AReponse);
            // The answer is stored before the wake-up, because the loop tests for it as soon as
            // Attendre returns.
            attente->Reveiller();
        });
        try {
            while (!fin->has_value()) FAttente->Attendre();
        } catch (...) {
            // An interrupted wait stops the transfer before the exception goes on.
            FClient.Client().Annuler();
            throw;
        }
        r = std::move(**fin);
    }
    // Tested before the general case, which would word the message from the code and the layer's
    // text instead of this explanation.
    if (r.CodeErreur == platform::ErreurHttpIdentifiantsEnClair)
        throw EExceptionWinhttp(r.CodeErreur, LoadResString(ClientHttp_RS_IdentifiantsEnClair));
    if (r.CodeErreur != 0) throw EExceptionWinhttp(CodeErreurHttp(r.CodeErreur), r.MessageErreur);
    // A 404 or a 500 gets here just as a 200 does: only the transfer itself can raise.
    FStatut = r.Statut;
    FEnTetes = std::move(r.EnTetes);
    FReponse = std::move(r.Corps);
}

QString TRequeteHttp::LireEnteteReponse(int ANumeroRequete) const {
    if (FStatut == 0) return {};
    QString valeur;
    const QList<QByteArray> lignes = FEnTetes.split('\n');
    switch (ANumeroRequete) {
        case WINHTTP_QUERY_STATUS_CODE:
            valeur = QString::number(FStatut);
            break;
        case WINHTTP_QUERY_STATUS_TEXT:
            // "HTTP/1.1 404 Not Found": what follows the code.
            if (!lignes.isEmpty()) {
                // In the line above, a is 8 and b is 12, so the text from 13 on, "Not Found", is
                // kept. "HTTP/2 200" has no second space and gives an empty text. Trimming drops
                // the carriage return that the split leaves.
                const QByteArray ligne = lignes.first().trimmed();
                const qsizetype a = ligne.indexOf(' ');
                const qsizetype b = a < 0 ? -1 : ligne.indexOf(' ', a + 1);
                if (b > 0) valeur = QString::fromLatin1(ligne.mid(b + 1));
            }
            break;
        case WINHTTP_QUERY_CONTENT_TYPE:
            for (const QByteArray& ligne : lignes) {
                // Lines without a colon are passed over, and the first match wins with its
                // parameters kept, as in "text/html; charset=utf-8".
                const qsizetype deux = ligne.indexOf(':');
                if (deux > 0 &&
                    ligne.left(deux).trimmed().compare("content-type", Qt::CaseInsensitive) == 0) {
                    valeur = QString::fromLatin1(ligne.mid(deux + 1).trimmed());
                    break;
                }
            }
            break;
        default:
            break;
    }
    // The layer's buffer holds 500 characters: a longer value is no value.
    return valeur.size() >= 500 ? QString() : valeur;
}

// The layer fills a local value first, which is what keeps the fields intact on failure.
bool TypeUrlDecomposee::TrySetUrlComplete(const QString& AUrl) {
    platform::UrlDecomposee u;
    if (platform::DecomposerUrl(AUrl, u) != 0) return false;
    if (u.Schema == u"http" || u.Schema == u"https") Https = u.Https;
    NomServeur = u.Serveur;
    PortIp = u.Port;
    Identifiant = u.Identifiant;
    MotDePasse = u.MotDePasse;
    ParamUrl = u.Chemin;
    ExtraInfo = u.ExtraInfo;
    return true;
}

void TypeUrlDecomposee::SetUrlComplete(const QString& AUrl) {
    // The message never repeats the address: it may carry a password.
    if (!TrySetUrlComplete(AUrl)) throw EExceptionWinhttp(ERROR_WINHTTP_INVALID_URL);
}

bool TypeUrlDecomposee::TryGetUrlComplete(QString& AUrl) const {
    platform::UrlDecomposee u;
    u.Https = Https;
    u.Serveur = NomServeur;
    u.Port = PortIp;
    u.Identifiant = Identifiant;
    u.MotDePasse = MotDePasse;
    u.Chemin = ParamUrl;
    u.ExtraInfo = ExtraInfo;
    return platform::ComposerUrl(u, AUrl);
}

// The name "ab" with the password "c" encodes "ab:c" and gives "YWI6Yw=="; an empty password still
// leaves the colon in.
QString TypeUrlDecomposee::AutentificationBasique() const {
    if (Identifiant.isEmpty()) return {};
    return QStringLiteral("Authorization: Basic ") +
           QString::fromLatin1(VersAnsi(Identifiant + u':' + MotDePasse).toBase64());
}

}  // namespace orv
