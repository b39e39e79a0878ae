// HTTP(S) client over libcurl: one synchronous request at a time on a client bound to
// a server and a port, answering the status, the headers and the whole body as values.
// Nothing raises and nothing waits without end: every request has a connection and a
// total time limit, and a body larger than the client's limit is refused.
//
// Requests follow no redirection and speak only http and https. A request that carries
// an "Authorization" header over plain http is refused before anything is sent, so
// credentials never travel in clear.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>

namespace orv::platform {

// Error codes are libcurl's (CURLcode, 0 = success) and these of our own.
inline constexpr int ErreurHttpIdentifiantsEnClair = -1;  // credentials over plain http

struct OptionsHttp {
    int DelaiConnexionMs = 10000;               // to establish the connection
    int DelaiTotalMs = 120000;                  // whole request, answer included
    int64_t TailleMaxCorps = 64 * 1024 * 1024;  // in bytes; a larger answer fails
    QString FichierAutorites = {};  // PEM authorities for https instead of the system's; empty: those
};

struct ReponseHttp {
    int CodeErreur = 0;     // 0 when the exchange completed (whatever the status)
    QString MessageErreur;  // libcurl's explanation when CodeErreur != 0
    int Statut = 0;         // HTTP status code; 0 when no answer came
    QByteArray EnTetes;     // raw header lines of the final answer, CR LF separated
    QByteArray Corps;       // the whole body
};

// A URL split into what a request needs. Chemin is the path (at least "/") followed by
// the query, as written; ExtraInfo is the query and fragment as written ("?a=1#x").
// The user name and password are percent-decoded.
struct UrlDecomposee {
    bool Https = false;
    QString Serveur;
    uint16_t Port = 0;  // the scheme's default when the URL gives none
    QString Identifiant;
    QString MotDePasse;
    QString Chemin;
    QString ExtraInfo;
};

// Answers 0 and fills `url`, or a libcurl error code (CURLE_URL_MALFORMAT,
// CURLE_UNSUPPORTED_PROTOCOL for a scheme other than http or https) leaving it unchanged.
int DecomposerUrl(QStringView texte, UrlDecomposee& url);

class HttpClient {
public:
    HttpClient(QString serveur, uint16_t port, OptionsHttp options = {});
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    // Sends `methode` ("GET", "POST"...) for `chemin` (path and query, starting with
    // "/"), with the body when not empty and the additional header lines
    // ("Name: value", CR LF or LF separated). Connections are reused between requests
    // of the same client.
    ReponseHttp Executer(QByteArrayView methode, QStringView chemin, bool https, QByteArrayView corps,
                         QStringView entetesSupplementaires);

    const QString& Serveur() const { return m_serveur; }
    uint16_t Port() const { return m_port; }

private:
    QString m_serveur;
    uint16_t m_port;
    OptionsHttp m_options;
    void* m_curl = nullptr;  // the easy handle, kept for connection reuse
};

}  // namespace orv::platform
