// The program's HTTP client: a client bound to a server and port, requests sent on it
// synchronously or, with a wait object, while the main thread keeps handling its events,
// and URLs split into what a request needs. A transfer failure raises EExceptionWinhttp
// with the HTTP layer's error code; an answer with any status is not a failure (read
// StatutReponse).
//
// Credentials: AutentificationBasique builds the basic-authorisation header, and the
// layer below refuses to send it over plain http (EExceptionWinhttp with code
// platform::ErreurHttpIdentifiantsEnClair): nothing is sent in that case. No redirection
// is followed.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/application/AttenteRetourAsynchrone.h"
#include "foundation/runtime/Exception.h"
#include "platform/HttpClient.h"

namespace orv {

ORV_RESOURCESTRING(ClientHttp_RS_EchecRequete, u"Échec de la requête http");
ORV_RESOURCESTRING(ClientHttp_RS_EchecRequeteCode, u"Échec de la requête http (0x%0:.8x) : %1:s");
ORV_RESOURCESTRING(ClientHttp_RS_EnteteInvalide, u"Entête HTTP invalide.");
ORV_RESOURCESTRING(ClientHttp_RS_AucunProxy, u"Auncun proxy n'a pu être localisé pour l'URL spécifiée.");
ORV_RESOURCESTRING(ClientHttp_RS_CertificatSansCle,
                   u"Le contexte pour le certificat SSL client ne dispose pas d'une clé privée associée.");
ORV_RESOURCESTRING(ClientHttp_RS_CertificatPrivileges,
                   u"L'application n'a pas les privilèges requis pour accéder à la clé privée associée au "
                   u"certificat client.");
ORV_RESOURCESTRING(ClientHttp_RS_ErreurNonPrecisee, u"Erreur non précisée.");
ORV_RESOURCESTRING(ClientHttp_RS_IdentifiantsEnClair,
                   u"Les identifiants ne sont pas envoyés sur une connexion HTTP non chiffrée");

// The HTTP client's error codes, as the program knows them (libcurl's are mapped onto
// these by CodeErreurHttp).
inline constexpr uint32_t ERROR_WINHTTP_TIMEOUT = 12002;
inline constexpr uint32_t ERROR_WINHTTP_INTERNAL_ERROR = 12004;
inline constexpr uint32_t ERROR_WINHTTP_INVALID_URL = 12005;
inline constexpr uint32_t ERROR_WINHTTP_UNRECOGNIZED_SCHEME = 12006;
inline constexpr uint32_t ERROR_WINHTTP_NAME_NOT_RESOLVED = 12007;
inline constexpr uint32_t ERROR_WINHTTP_OPERATION_CANCELLED = 12017;
inline constexpr uint32_t ERROR_WINHTTP_CANNOT_CONNECT = 12029;
inline constexpr uint32_t ERROR_WINHTTP_CONNECTION_ERROR = 12030;
inline constexpr uint32_t ERROR_WINHTTP_INVALID_SERVER_RESPONSE = 12152;
inline constexpr uint32_t ERROR_WINHTTP_INVALID_HEADER = 12153;
inline constexpr uint32_t ERROR_WINHTTP_SECURE_CHANNEL_ERROR = 12157;
inline constexpr uint32_t ERROR_WINHTTP_SECURE_FAILURE = 12175;
inline constexpr uint32_t ERROR_WINHTTP_AUTO_PROXY_SERVICE_ERROR = 12178;
inline constexpr uint32_t ERROR_WINHTTP_CLIENT_CERT_NO_PRIVATE_KEY = 12185;
inline constexpr uint32_t ERROR_WINHTTP_CLIENT_CERT_NO_ACCESS_PRIVATE_KEY = 12186;

// The program's code for a libcurl error: 0 for a short transfer (fewer bytes than the
// answer announced), ours for the others; a code of our own (negative) passes unchanged.
uint32_t CodeErreurHttp(int ACodeCurl);

// The HTTP layer's error. Code 0: "Échec de la requête http"; any other code: "Échec de
// la requête http (0x%0:.8x) : %1:s" with the layer's own text (ATexteSysteme, given a
// line break), or, without one, the fixed text of the code.
class EExceptionWinhttp : public Exception {
    ORV_CLASSE_EXCEPTION(EExceptionWinhttp, Exception)
    explicit EExceptionWinhttp(uint32_t ACodeErreur, const QString& ATexteSysteme = {});
    // A message of its own (credentials refused, say).
    EExceptionWinhttp(int ACodeErreur, QString AMessage)
        : Exception(std::move(AMessage)), FCodeErreur(uint32_t(ACodeErreur)) {}
    int CodeErreur() const { return int(FCodeErreur); }
    // The fixed text of a code, for when the layer gives none.
    static QString TexteFixe(uint32_t ACodeErreur);

private:
    uint32_t FCodeErreur;
};

// Header query numbers understood by LireEnteteReponse.
inline constexpr int WINHTTP_QUERY_CONTENT_TYPE = 1;
inline constexpr int WINHTTP_QUERY_STATUS_CODE = 19;
inline constexpr int WINHTTP_QUERY_STATUS_TEXT = 20;

// A connection to one server and port; requests on it run one at a time. With a wait
// object, requests run asynchronously: Executer waits through it (Attendre), so the
// caller's events go on and Interrompre stops the request with EAbort.
class TClientHttp {
public:
    TClientHttp(const QString& AServeur, uint16_t APortIp, platform::OptionsHttp AOptions = {});
    TClientHttp(Ref<IAttenteRetourAsynchrone> AAttente, const QString& AServeur, uint16_t APortIp,
                platform::OptionsHttp AOptions = {});
    platform::HttpClient& Client() { return FClient; }
    const Ref<IAttenteRetourAsynchrone>& Attente() const { return FAttente; }

private:
    platform::HttpClient FClient;
    Ref<IAttenteRetourAsynchrone> FAttente;  // none: synchronous mode
};

class TRequeteHttp {
public:
    // AParamUrl: path and query. The client must outlive the request.
    TRequeteHttp(TClientHttp& AClientHttp, const QString& AMethode, const QString& AParamUrl, bool AHttps);
    ~TRequeteHttp();

    // The client certificate to present over https (a PEM certificate and its key); to
    // be called before Executer.
    void AjouterCertificatClient(const platform::CertificatClient& ACertificat);
    // How the request's head is written (version, agent name, libcurl's own lines); to be
    // called before Executer.
    void SetForme(const platform::FormeRequeteHttp& AForme);

    // Sends the request and reads the whole answer into Reponse. ACorps may be empty (no
    // content); AEnTetesSupplementaires holds header lines ("Name: value"), CR LF
    // separated, none when empty. Raises EExceptionWinhttp when the transfer fails
    // (nothing then stays in Reponse); in asynchronous mode the wait's EAbort passes
    // through and the transfer is stopped.
    void Executer(const QByteArray& ACorps = {}, const QString& AEnTetesSupplementaires = {});

    // The text of an answer header by its query number, at most 500 characters; empty
    // when absent or before an answer.
    QString LireEnteteReponse(int ANumeroRequete) const;
    QString StatutReponse() const { return LireEnteteReponse(WINHTTP_QUERY_STATUS_CODE); }
    QString StrStatutReponse() const { return LireEnteteReponse(WINHTTP_QUERY_STATUS_TEXT); }
    QString TypeMimeReponse() const { return LireEnteteReponse(WINHTTP_QUERY_CONTENT_TYPE); }
    const QByteArray& Reponse() const { return FReponse; }

    // Told the bytes received and those announced (0 when unknown) while Executer runs;
    // in asynchronous mode from the wait's loop. None when empty.
    std::function<void(int64_t AFait, int64_t AAttendu)> Progression;
    QByteArray FReponse;

private:
    TClientHttp& FClient;
    Ref<IAttenteRetourAsynchrone> FAttente;
    platform::RequeteHttp FRequete;
    int FStatut = 0;      // 0 until an answer came
    QByteArray FEnTetes;  // the answer's raw header lines
};

struct TypeUrlDecomposee {
    bool Https = false;
    QString NomServeur;
    uint16_t PortIp = 0;
    QString Identifiant;
    QString MotDePasse;
    QString ParamUrl;   // path and query
    QString ExtraInfo;  // query and fragment as written

    // False, leaving the fields unchanged, for a text that is no URL. A scheme other
    // than http and https fills host, port and path and leaves Https as it was.
    bool TrySetUrlComplete(const QString& AUrl);
    // As TrySetUrlComplete; raises EExceptionWinhttp with the layer's error code.
    void SetUrlComplete(const QString& AUrl);
    void DecomposerUrl(const QString& AUrl) { SetUrlComplete(AUrl); }
    // The URL of the fields; false and an empty text when they make none.
    bool TryGetUrlComplete(QString& AUrl) const;
    // "Authorization: Basic " + Base64(Identifiant ":" MotDePasse, in the ANSI code
    // page, on one line), or empty without a user name.
    QString AutentificationBasique() const;
};

}  // namespace orv
