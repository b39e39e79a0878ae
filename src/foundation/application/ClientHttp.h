// The program's HTTP client: a client bound to a server and port, requests sent on it
// synchronously, and URLs split into what a request needs. A transfer failure raises
// EExceptionWinhttp with the HTTP layer's error code; an answer with any status is not
// a failure (read it with LireEnTete).
//
// Credentials: AutentificationBasique builds the basic-authorisation header, and the
// layer below refuses to send it over plain http (EExceptionWinhttp with code
// platform::ErreurHttpIdentifiantsEnClair): nothing is sent in that case.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/runtime/Exception.h"
#include "platform/HttpClient.h"

namespace orv {

ORV_RESOURCESTRING(ClientHttp_RS_ErreurHttp, u"Erreur de communication HTTP (%0:d) : %1:s");
ORV_RESOURCESTRING(ClientHttp_RS_IdentifiantsEnClair,
                   u"Les identifiants ne sont pas envoyés sur une connexion HTTP non chiffrée");
ORV_RESOURCESTRING(ClientHttp_RS_UrlIncorrecte, u"Adresse HTTP incorrecte (%d)");

// The HTTP layer's error, carrying its error code.
class EExceptionWinhttp : public Exception {
    ORV_CLASSE_EXCEPTION(EExceptionWinhttp, Exception)
    EExceptionWinhttp(int ACodeErreur, QString AMessage)
        : Exception(std::move(AMessage)), FCodeErreur(ACodeErreur) {}
    int CodeErreur() const { return FCodeErreur; }

private:
    int FCodeErreur;
};

// Header query numbers understood by LireEnTete.
inline constexpr int WINHTTP_QUERY_STATUS_CODE = 19;

// A connection to one server and port; requests on it run one at a time.
class TClientHttp {
public:
    TClientHttp(const QString& AServeur, uint16_t APortIp, platform::OptionsHttp AOptions = {});
    platform::HttpClient& Client() { return FClient; }

private:
    platform::HttpClient FClient;
};

class TRequeteHttp {
public:
    // AParamUrl: path and query. The client must outlive the request.
    TRequeteHttp(TClientHttp& AClientHttp, const QString& AMethode, const QString& AParamUrl, bool AHttps);

    // Sends the request and reads the whole answer into FReponse. ACorps may be empty;
    // AEnTetesSupplementaires holds header lines ("Name: value"), CR LF separated.
    // Raises EExceptionWinhttp when the transfer fails (nothing then stays in FReponse).
    void Executer(const QByteArray& ACorps = {}, const QString& AEnTetesSupplementaires = {});

    // The text of an answer header by its query number, at most 500 characters; empty
    // when unavailable. Number 19 gives the status code ("200").
    QString LireEnTete(int ANumeroRequete) const;

    QByteArray FReponse;

private:
    TClientHttp& FClient;
    QByteArray FMethode;
    QString FParamUrl;
    bool FHttps;
    int FStatut = 0;  // 0 until an answer came
};

struct TypeUrlDecomposee {
    bool Https = false;
    QString NomServeur;
    uint16_t PortIp = 0;
    QString Identifiant;
    QString MotDePasse;
    QString ParamUrl;   // path and query
    QString ExtraInfo;  // query and fragment as written

    // False, leaving the fields unchanged, for a URL that is not http or https.
    bool TrySetUrlComplete(const QString& AUrl);
    // As TrySetUrlComplete; raises EExceptionWinhttp with the layer's error code.
    void DecomposerUrl(const QString& AUrl);
    // "Authorization: Basic " + Base64(Identifiant ":" MotDePasse), or empty without
    // a user name.
    QString AutentificationBasique() const;
};

}  // namespace orv
