// HTTP(S) client over libcurl: one request at a time on a client bound to a server and
// a port, answering the status, the headers and the whole body as values. A request runs
// synchronously (Executer) or on the calling thread's event loop (Demarrer): a multi
// handle driven by socket notifiers and a timer, its end delivered as a posted event, so
// no libcurl thread ever calls into the caller's objects.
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
#include <functional>
#include <memory>

namespace orv::platform {

// Error codes are libcurl's (CURLcode, 0 = success) and these of our own.
inline constexpr int ErreurHttpIdentifiantsEnClair = -1;  // credentials over plain http

struct OptionsHttp {
    int DelaiConnexionMs = 10000;               // to establish the connection
    int DelaiTotalMs = 120000;                  // whole request, answer included
    int64_t TailleMaxCorps = 64 * 1024 * 1024;  // in bytes; a larger answer fails
    QString FichierAutorites;                   // PEM bundle of trusted authorities; empty = the system's
};

// A client certificate for https: a PEM certificate and its private key (both may be
// in one file, then FichierCle is empty).
struct CertificatClient {
    QString FichierCertificat;
    QString FichierCle;
};

// How a request's head is written, for peers that read it strictly. The defaults are
// libcurl's own: HTTP/1.1, "Accept: */*", a form Content-Type over a body, Expect over a
// large one.
struct FormeRequeteHttp {
    bool Http10 = false;            // "HTTP/1.0" in the request line
    QByteArray Agent;               // the "User-Agent" value; none when empty
    bool EnTetesImplicites = true;  // false: no Accept, Content-Type nor Expect but the request's own
};

// One request, as Executer and Demarrer take it.
struct RequeteHttp {
    QByteArray Methode;  // "GET", "POST"...
    QString Chemin;      // path and query, starting with "/"
    bool Https = false;
    QByteArray Corps;             // none when empty
    QString EnTetes;              // additional lines "Name: value", CR LF or LF separated; none when empty
    CertificatClient Certificat;  // none when FichierCertificat is empty
    FormeRequeteHttp Forme;
    // Told the bytes received and those announced (0 when unknown) as they change; on the
    // calling thread, from inside Executer, or from a posted event for Demarrer (never
    // after the end, Annuler or the client's destruction). None when empty.
    std::function<void(int64_t AFait, int64_t AAttendu)> Progression;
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
    QString Schema;  // lower case
    bool Https = false;
    QString Serveur;
    uint16_t Port = 0;  // the scheme's default when the URL gives none
    QString Identifiant;
    QString MotDePasse;
    QString Chemin;
    QString ExtraInfo;
};

// Answers 0 and fills `url`, or CURLE_URL_MALFORMAT leaving it unchanged. A scheme other
// than http and https is split too (Https false, Port the scheme's default or 0); only
// requests are limited to http and https.
int DecomposerUrl(QStringView texte, UrlDecomposee& url);

// The URL text of the parts (scheme by Https, the port left out when it is the scheme's
// default, user name and password percent-encoded, then Chemin and what of ExtraInfo
// Chemin does not already hold). False and an empty text when the parts make no URL.
bool ComposerUrl(const UrlDecomposee& url, QString& texte);

class TransfertAsynchrone;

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
    ReponseHttp Executer(const RequeteHttp& requete);

    // Starts the request on the calling thread's event loop and returns at once; `fin`
    // runs later from a posted event on that thread, once, with the answer (never from
    // inside Demarrer, never after Annuler or the client's destruction). A request
    // already running is cancelled first. Requires: a Qt event loop on this thread.
    void Demarrer(const RequeteHttp& requete, std::function<void(ReponseHttp)> fin);
    // Stops the running asynchronous request; its `fin` is not called.
    void Annuler();

    const QString& Serveur() const { return m_serveur; }
    uint16_t Port() const { return m_port; }

private:
    QString m_serveur;
    uint16_t m_port;
    OptionsHttp m_options;
    void* m_curl = nullptr;                             // the easy handle, kept for connection reuse
    std::unique_ptr<TransfertAsynchrone> m_asynchrone;  // the multi handle, made on first use
};

}  // namespace orv::platform
