#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <QFile>
#include <QStringList>
#include <mutex>

namespace orv::platform {

using namespace Qt::StringLiterals;

namespace {

void InitialiserCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Host names with a colon are IPv6 addresses and need brackets in a URL.
QString HoteDansUrl(const QString& serveur) {
    return serveur.contains(u':') && !serveur.startsWith(u'[') ? u'[' + serveur + u']' : serveur;
}

QString PartieUrl(CURLU* h, CURLUPart partie, unsigned drapeaux = 0) {
    char* valeur = nullptr;
    if (curl_url_get(h, partie, &valeur, drapeaux) != CURLUE_OK || !valeur) return {};
    QString r = QString::fromUtf8(valeur);
    curl_free(valeur);
    return r;
}

struct Reception {
    QByteArray* tampon;
    int64_t limite;
    bool tropGrand = false;
};

size_t Recevoir(char* donnees, size_t taille, size_t nombre, void* contexte) {
    auto* r = static_cast<Reception*>(contexte);
    const size_t n = taille * nombre;
    if (int64_t(r->tampon->size()) + int64_t(n) > r->limite) {
        r->tropGrand = true;
        return 0;  // aborts the transfer
    }
    r->tampon->append(donnees, qsizetype(n));
    return n;
}

size_t RecevoirEnTete(char* donnees, size_t taille, size_t nombre, void* contexte) {
    auto* enTetes = static_cast<QByteArray*>(contexte);
    const QByteArray ligne(donnees, qsizetype(taille * nombre));
    // A new status line (after a 100 Continue, say) starts the final answer's headers.
    if (ligne.startsWith("HTTP/")) enTetes->clear();
    if (enTetes->size() < 1024 * 1024) enTetes->append(ligne);
    return taille * nombre;
}

bool EstEnTeteAutorisation(QStringView ligne) {
    return ligne.trimmed().startsWith(u"authorization:", Qt::CaseInsensitive);
}

}  // namespace

int DecomposerUrl(QStringView texte, UrlDecomposee& url) {
    InitialiserCurl();
    CURLU* h = curl_url();
    if (!h) return CURLE_OUT_OF_MEMORY;
    const QByteArray octets = texte.toUtf8();
    int code = CURLE_OK;
    if (curl_url_set(h, CURLUPART_URL, octets.constData(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        code = CURLE_URL_MALFORMAT;
    } else {
        UrlDecomposee r;
        const QString schema = PartieUrl(h, CURLUPART_SCHEME).toLower();
        r.Serveur = PartieUrl(h, CURLUPART_HOST);
        if (r.Serveur.startsWith(u'[') && r.Serveur.endsWith(u']'))
            r.Serveur = r.Serveur.mid(1, r.Serveur.size() - 2);
        bool ok = false;
        const uint port = PartieUrl(h, CURLUPART_PORT, CURLU_DEFAULT_PORT).toUInt(&ok);
        if (schema != u"http" && schema != u"https") {
            code = CURLE_UNSUPPORTED_PROTOCOL;
        } else if (r.Serveur.isEmpty() || !ok || port == 0 || port > 65535) {
            code = CURLE_URL_MALFORMAT;
        } else {
            r.Https = schema == u"https";
            r.Port = uint16_t(port);
            r.Identifiant = PartieUrl(h, CURLUPART_USER, CURLU_URLDECODE);
            r.MotDePasse = PartieUrl(h, CURLUPART_PASSWORD, CURLU_URLDECODE);
            const QString chemin = PartieUrl(h, CURLUPART_PATH);
            const QString requete = PartieUrl(h, CURLUPART_QUERY);
            const QString fragment = PartieUrl(h, CURLUPART_FRAGMENT);
            r.Chemin = chemin.isEmpty() ? u"/"_s : chemin;
            if (!requete.isEmpty()) {
                r.Chemin += u'?' + requete;
                r.ExtraInfo = u'?' + requete;
            }
            if (!fragment.isEmpty()) r.ExtraInfo += u'#' + fragment;
            url = std::move(r);
        }
    }
    curl_url_cleanup(h);
    return code;
}

HttpClient::HttpClient(QString serveur, uint16_t port, OptionsHttp options)
    : m_serveur(std::move(serveur)), m_port(port), m_options(options) {
    InitialiserCurl();
    m_curl = curl_easy_init();
}

HttpClient::~HttpClient() {
    if (m_curl) curl_easy_cleanup(static_cast<CURL*>(m_curl));
}

ReponseHttp HttpClient::Executer(QByteArrayView methode, QStringView chemin, bool https, QByteArrayView corps,
                                 QStringView entetesSupplementaires) {
    ReponseHttp reponse;
    CURL* c = static_cast<CURL*>(m_curl);
    if (!c) {
        reponse.CodeErreur = CURLE_FAILED_INIT;
        reponse.MessageErreur = QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT));
        return reponse;
    }

    curl_slist* enTetes = nullptr;
    const QStringList lignes =
        entetesSupplementaires.toString().replace(u"\r\n"_s, u"\n"_s).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& ligne : lignes) {
        if (!https && EstEnTeteAutorisation(ligne)) {
            curl_slist_free_all(enTetes);
            reponse.CodeErreur = ErreurHttpIdentifiantsEnClair;
            reponse.MessageErreur = u"credentials refused over plain http"_s;
            return reponse;
        }
        enTetes = curl_slist_append(enTetes, ligne.toUtf8().constData());
    }

    curl_easy_reset(c);
    const QByteArray url =
        ((https ? u"https://"_s : u"http://"_s) + HoteDansUrl(m_serveur) + u':' + QString::number(m_port) +
         (chemin.startsWith(u'/') ? u""_s : u"/"_s) + chemin.toString())
            .toUtf8();
    const QByteArray verbe = methode.toByteArray();
    char erreur[CURL_ERROR_SIZE] = {};
    Reception reception{&reponse.Corps, m_options.TailleMaxCorps};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Peer and host name are always checked; only the authorities trusted may be named.
    const QByteArray autorites = QFile::encodeName(m_options.FichierAutorites);
    if (!autorites.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, autorites.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(m_options.DelaiConnexionMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(m_options.DelaiTotalMs));
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(m_options.TailleMaxCorps));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erreur);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Recevoir);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reception);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &RecevoirEnTete);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &reponse.EnTetes);
    if (enTetes) curl_easy_setopt(c, CURLOPT_HTTPHEADER, enTetes);
    if (verbe == "HEAD") {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else if (verbe != "GET" || !corps.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, verbe.constData());
    }
    if (!corps.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, corps.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(corps.size()));
    }

    CURLcode code = curl_easy_perform(c);
    if (reception.tropGrand) code = CURLE_FILESIZE_EXCEEDED;
    long statut = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &statut);
    reponse.Statut = int(statut);
    if (code != CURLE_OK) {
        reponse.CodeErreur = int(code);
        reponse.MessageErreur = QString::fromUtf8(erreur[0] ? erreur : curl_easy_strerror(code)).trimmed();
        reponse.Corps.clear();  // a partial body is never handed out
    }
    // The options point at locals of this call; nothing may keep them.
    curl_easy_reset(c);
    curl_slist_free_all(enTetes);
    return reponse;
}

}  // namespace orv::platform
