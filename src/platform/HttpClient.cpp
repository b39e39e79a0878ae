/*
 * Runs HTTP requests through one libcurl easy handle per client, and takes URLs apart or composes
 * them with libcurl's own parser. Both ways of sending share Preparer, which turns a request into
 * options, and Conclure, which turns the result into an answer. Executer blocks in
 * curl_easy_perform; Demarrer lends the same handle to a multi handle driven by Qt's event loop,
 * so either one first stops a transfer under way. The buffers the options point to live in a
 * Preparation, which must outlast the transfer.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <QObject>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <map>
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

// The body being gathered and its limit. `tropGrand` lets Conclure tell a body over the limit from
// other write failures, as libcurl reports both alike.
struct Reception {
    QByteArray* tampon;
    int64_t limite;
    bool tropGrand = false;
};

// The total is checked before anything is appended: with a limit of 10 and 8 bytes held, a piece
// of 2 is kept and one of 3 refused.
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
    // From 1 MiB on, further lines are dropped yet answered as received, so the transfer goes on.
    // The last line kept may cross the mark.
    if (enTetes->size() < 1024 * 1024) enTetes->append(ligne);
    return taille * nombre;
}

// The progress of one transfer, told only when it moved.
struct Avancement {
    std::function<void(int64_t, int64_t)> rapporter;
    // -1 differs from any count libcurl gives, so the first call is reported even at 0 of 0.
    int64_t fait = -1, attendu = -1;
};

int Avancer(void* contexte, curl_off_t attendu, curl_off_t fait, curl_off_t, curl_off_t) {
    auto* a = static_cast<Avancement*>(contexte);
    if (a->rapporter && (fait != a->fait || attendu != a->attendu)) {
        a->fait = fait;
        a->attendu = attendu;
        a->rapporter(fait, attendu);
    }
    return 0;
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
        // An IPv6 address is kept bare, "::1" and not "[::1]"; HoteDansUrl puts the brackets back.
        if (r.Serveur.startsWith(u'[') && r.Serveur.endsWith(u']'))
            r.Serveur = r.Serveur.mid(1, r.Serveur.size() - 2);
        bool ok = false;
        // Without a port in the text, the scheme's default comes back, such as 443 for https. With
        // no known default `ok` is false, which only http and https refuse; others get Port 0.
        const uint port = PartieUrl(h, CURLUPART_PORT, CURLU_DEFAULT_PORT).toUInt(&ok);
        const bool web = schema == u"http" || schema == u"https";
        if (r.Serveur.isEmpty() || (web && (!ok || port == 0)) || port > 65535) {
            code = CURLE_URL_MALFORMAT;
        } else {
            r.Schema = schema;
            r.Https = schema == u"https";
            r.Port = ok ? uint16_t(port) : 0;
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

bool ComposerUrl(const UrlDecomposee& url, QString& texte) {
    texte.clear();
    InitialiserCurl();
    if (url.Serveur.isEmpty()) return false;
    CURLU* h = curl_url();
    if (!h) return false;
    const QByteArray hote = HoteDansUrl(url.Serveur).toUtf8();
    const QByteArray port = QByteArray::number(url.Port);
    const QByteArray identifiant = url.Identifiant.toUtf8();
    const QByteArray motDePasse = url.MotDePasse.toUtf8();
    const QString chemin = url.Chemin.isEmpty() ? u"/"_s : url.Chemin;
    // Chemin may already hold the query: then only the fragment of ExtraInfo remains.
    const qsizetype diese = url.ExtraInfo.indexOf(u'#');
    // With Chemin "/a?b=1" and ExtraInfo "?b=1#c", only "#c" is added; with Chemin "/a", the whole
    // of ExtraInfo is.
    const QString extra = !chemin.contains(u'?') ? url.ExtraInfo
                          : diese >= 0           ? url.ExtraInfo.mid(diese)
                                                 : QString();
    const QByteArray reste = (chemin + extra).toUtf8();
    bool ok = curl_url_set(h, CURLUPART_SCHEME, url.Https ? "https" : "http", 0) == CURLUE_OK &&
              curl_url_set(h, CURLUPART_HOST, hote.constData(), 0) == CURLUE_OK;
    // A port equal to the scheme's default is left out, as is 0: 443 vanishes under https but is
    // written under http.
    if (ok && url.Port != 0 && url.Port != (url.Https ? 443 : 80))
        ok = curl_url_set(h, CURLUPART_PORT, port.constData(), 0) == CURLUE_OK;
    // CURLU_URLENCODE reverses the decoding done by DecomposerUrl, so that a "@" or ":" in the
    // credentials is not read as a separator. A password is written only along with a user.
    if (ok && !identifiant.isEmpty()) {
        ok = curl_url_set(h, CURLUPART_USER, identifiant.constData(), CURLU_URLENCODE) == CURLUE_OK;
        if (ok && !motDePasse.isEmpty())
            ok = curl_url_set(h, CURLUPART_PASSWORD, motDePasse.constData(), CURLU_URLENCODE) == CURLUE_OK;
    }
    char* texteUrl = nullptr;
    if (ok) ok = curl_url_get(h, CURLUPART_URL, &texteUrl, 0) == CURLUE_OK && texteUrl;
    if (ok) {
        // The composer normalises the path; ours goes on as written.
        QString base = QString::fromUtf8(texteUrl);
        // No path was set, so the composer ends with "/"; left there, "/a" would give "//a".
        if (base.endsWith(u'/')) base.chop(1);
        texte = base + QString::fromUtf8(reste);
    }
    curl_free(texteUrl);
    curl_url_cleanup(h);
    return ok;
}

namespace {

// What one request needs while libcurl runs it: every option points into this.
struct Preparation {
    QByteArray url;
    QByteArray verbe;
    QByteArray corps;
    QByteArray certificat;
    QByteArray cle;
    QByteArray autorites;
    QByteArray agent;
    curl_slist* enTetes = nullptr;
    char erreur[CURL_ERROR_SIZE] = {};
    ReponseHttp reponse;
    Reception reception{nullptr, 0};
    Avancement avancement;
    Preparation() = default;
    // The handle keeps addresses inside this object, and the destructor frees the header list: a
    // copy would free it twice.
    Preparation(const Preparation&) = delete;
    Preparation& operator=(const Preparation&) = delete;
    ~Preparation() { curl_slist_free_all(enTetes); }
};

// Sets every option of `requete` on `c`; false (with the answer's error set) when the
// request must not be sent.
bool Preparer(CURL* c, const RequeteHttp& requete, const QString& serveur, uint16_t port,
              const OptionsHttp& options, Preparation& p) {
    const QStringList lignes =
        QString(requete.EnTetes).replace(u"\r\n"_s, u"\n"_s).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& ligne : lignes) {
        // This test comes before the handle gets any option of the request, so a refused one sends
        // nothing at all.
        if (!requete.Https && EstEnTeteAutorisation(ligne)) {
            p.reponse.CodeErreur = ErreurHttpIdentifiantsEnClair;
            p.reponse.MessageErreur = u"credentials refused over plain http"_s;
            return false;
        }
        p.enTetes = curl_slist_append(p.enTetes, ligne.toUtf8().constData());
    }
    if (!requete.Forme.EnTetesImplicites) {
        // "Name:" with no value takes libcurl's own line out; one the request gives stays.
        for (const char* nom : {"Accept", "Content-Type", "Expect"}) {
            const QString prefixe = QString::fromLatin1(nom) + u':';
            const bool donne = std::any_of(lignes.begin(), lignes.end(), [&](const QString& l) {
                return l.trimmed().startsWith(prefixe, Qt::CaseInsensitive);
            });
            if (!donne) p.enTetes = curl_slist_append(p.enTetes, prefixe.toLatin1().constData());
        }
    }
    p.url = ((requete.Https ? u"https://"_s : u"http://"_s) + HoteDansUrl(serveur) + u':' +
             QString::number(port) + (requete.Chemin.startsWith(u'/') ? u""_s : u"/"_s) + requete.Chemin)
                .toUtf8();
    p.verbe = requete.Methode;
    p.corps = requete.Corps;
    // Points at the answer inside `p`, which therefore must not move: the asynchronous path holds
    // it by pointer.
    p.reception = {&p.reponse.Corps, options.TailleMaxCorps};

    // Forgets the options of an earlier request, so that only those set below count, while open
    // connections stay available for reuse.
    curl_easy_reset(c);
    curl_easy_setopt(c, CURLOPT_URL, p.url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(options.DelaiConnexionMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(options.DelaiTotalMs));
    // Refuses up front a body whose announced length is over the limit; Recevoir counts the bytes
    // of one that announces none.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.TailleMaxCorps));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, p.erreur);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Recevoir);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &p.reception);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &RecevoirEnTete);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &p.reponse.EnTetes);
    if (!options.FichierAutorites.isEmpty()) {
        p.autorites = options.FichierAutorites.toLocal8Bit();
        curl_easy_setopt(c, CURLOPT_CAINFO, p.autorites.constData());
    }
    if (!requete.Certificat.FichierCertificat.isEmpty()) {
        p.certificat = requete.Certificat.FichierCertificat.toLocal8Bit();
        curl_easy_setopt(c, CURLOPT_SSLCERT, p.certificat.constData());
        if (!requete.Certificat.FichierCle.isEmpty()) {
            p.cle = requete.Certificat.FichierCle.toLocal8Bit();
            curl_easy_setopt(c, CURLOPT_SSLKEY, p.cle.constData());
        }
    }
    if (p.enTetes) curl_easy_setopt(c, CURLOPT_HTTPHEADER, p.enTetes);
    if (requete.Forme.Http10) curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    if (!requete.Forme.Agent.isEmpty()) {
        p.agent = requete.Forme.Agent;
        curl_easy_setopt(c, CURLOPT_USERAGENT, p.agent.constData());
    }
    if (requete.Progression) {
        p.avancement.rapporter = requete.Progression;
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Avancer);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &p.avancement);
    }
    // NOBODY rather than a custom verb: libcurl would otherwise wait for the body that a HEAD
    // answer announces but does not carry.
    if (p.verbe == "HEAD") {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else if (p.verbe != "GET" || !p.corps.isEmpty()) {
        // A body makes libcurl choose POST by itself, so the verb is given explicitly, even for a
        // GET that has one.
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, p.verbe.constData());
    }
    if (!p.corps.isEmpty()) {
        // libcurl does not copy this body, which stays in `p`; the explicit size lets it hold zero
        // bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, p.corps.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(p.corps.size()));
    }
    return true;
}

ReponseHttp Conclure(CURL* c, CURLcode code, Preparation& p) {
    // Recevoir's refusal arrives here as a write error, so the flag puts the real reason back.
    if (p.reception.tropGrand) code = CURLE_FILESIZE_EXCEEDED;
    long statut = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &statut);
    // Kept even when the transfer fails, so an answer can carry both a status and an error. A 404
    // alone is no error: `code` is then CURLE_OK.
    p.reponse.Statut = int(statut);
    if (code != CURLE_OK) {
        p.reponse.CodeErreur = int(code);
        p.reponse.MessageErreur =
            QString::fromUtf8(p.erreur[0] ? p.erreur : curl_easy_strerror(code)).trimmed();
        p.reponse.Corps.clear();  // a partial body is never handed out
    }
    // The options point into p; nothing may keep them.
    curl_easy_reset(c);
    return std::move(p.reponse);
}

}  // namespace

// The multi handle of one client, driven by the thread's event loop: libcurl names the
// sockets to watch and the delay of its next timeout, socket notifiers and a timer call
// it back, and the end of the transfer is posted to this object.
class TransfertAsynchrone : public QObject {
public:
    // `easy` is the client's handle (none when libcurl could not make one).
    explicit TransfertAsynchrone(CURL* easy) : m_easy(easy), m_multi(curl_multi_init()) {
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &TransfertAsynchrone::Socket);
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &TransfertAsynchrone::Minuterie);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
        m_minuterie.setSingleShot(true);
        QObject::connect(&m_minuterie, &QTimer::timeout, this, [this] { Agir(CURL_SOCKET_TIMEOUT, 0); });
    }
    ~TransfertAsynchrone() override {
        // The multi handle goes after the easy one has left it, and while the members its
        // callbacks use still exist.
        Arreter();
        curl_multi_cleanup(m_multi);
    }

    void Demarrer(std::unique_ptr<Preparation> p, std::function<void(ReponseHttp)> fin) {
        // Resets the easy handle only if a transfer is running. HttpClient::Demarrer has already
        // stopped it, so the options just set by Preparer survive.
        Arreter();
        m_preparation = std::move(p);
        m_fin = std::move(fin);
        // libcurl tells the progress from inside its calls: the caller hears it from the queue.
        if (auto rapporter = std::move(m_preparation->avancement.rapporter)) {
            // The number held here is compared on delivery: progress still queued when the
            // transfer is stopped or replaced is dropped.
            const uint64_t generation = m_generation;
            m_preparation->avancement.rapporter = [this, rapporter, generation](int64_t AFait,
                                                                                int64_t AAttendu) {
                QMetaObject::invokeMethod(
                    this,
                    [this, rapporter, generation, AFait, AAttendu] {
                        if (generation == m_generation) rapporter(AFait, AAttendu);
                    },
                    Qt::QueuedConnection);
            };
        }
        // Adding the handle only makes libcurl ask for a timeout through Minuterie; the timer's
        // Agir then starts the work from the event loop, by which time m_enCours is true.
        const CURLMcode code = curl_multi_add_handle(m_multi, m_easy);
        if (code != CURLM_OK) {
            m_preparation->reponse.CodeErreur = CURLE_FAILED_INIT;
            m_preparation->reponse.MessageErreur = QString::fromUtf8(curl_multi_strerror(code));
            Publier(std::move(m_preparation->reponse));
            m_preparation.reset();
            return;
        }
        m_enCours = true;
    }

    // Delivers an answer made without a transfer the same way as a transfer's end.
    void Refuser(ReponseHttp reponse, std::function<void(ReponseHttp)> fin) {
        Arreter();
        m_fin = std::move(fin);
        Publier(std::move(reponse));
    }

    // Ends what is under way without calling `fin`; harmless when idle. The easy handle leaves the
    // multi handle before the Preparation its options point into is freed. The timer and notifiers
    // go last, as the removal may still call Socket or Minuterie.
    void Arreter() {
        ++m_generation;  // an end already posted is dropped
        m_fin = nullptr;
        if (m_enCours) {
            curl_multi_remove_handle(m_multi, m_easy);
            curl_easy_reset(m_easy);
            m_enCours = false;
        }
        m_preparation.reset();
        m_minuterie.stop();
        m_surveillances.clear();
    }

private:
    struct Surveillance {
        std::unique_ptr<QSocketNotifier, void (*)(QSocketNotifier*)> lecture{nullptr, &Liberer};
        std::unique_ptr<QSocketNotifier, void (*)(QSocketNotifier*)> ecriture{nullptr, &Liberer};
    };
    // A notifier may be dropped while it signals: it is disabled now and freed later.
    static void Liberer(QSocketNotifier* n) {
        n->setEnabled(false);
        n->deleteLater();
    }

    // libcurl calls this when what it waits for on `s` changes. `quoi` is the whole new wish, not
    // a difference: going from OUT to IN creates the read notifier and drops the write one, while
    // a notifier still wanted is kept.
    static int Socket(CURL*, curl_socket_t s, int quoi, void* contexte, void*) {
        auto* t = static_cast<TransfertAsynchrone*>(contexte);
        if (quoi == CURL_POLL_REMOVE) {
            t->m_surveillances.erase(s);
            return 0;
        }
        Surveillance& v = t->m_surveillances[s];
        const bool lire = quoi == CURL_POLL_IN || quoi == CURL_POLL_INOUT;
        const bool ecrire = quoi == CURL_POLL_OUT || quoi == CURL_POLL_INOUT;
        if (lire && !v.lecture) {
            v.lecture.reset(new QSocketNotifier(qintptr(s), QSocketNotifier::Read));
            QObject::connect(v.lecture.get(), &QSocketNotifier::activated, t,
                             [t, s] { t->Agir(s, CURL_CSELECT_IN); });
        } else if (!lire) {
            v.lecture.reset();
        }
        if (ecrire && !v.ecriture) {
            v.ecriture.reset(new QSocketNotifier(qintptr(s), QSocketNotifier::Write));
            QObject::connect(v.ecriture.get(), &QSocketNotifier::activated, t,
                             [t, s] { t->Agir(s, CURL_CSELECT_OUT); });
        } else if (!ecrire) {
            v.ecriture.reset();
        }
        return 0;
    }

    // A negative delay cancels the timeout. A delay of 0 still goes through the timer, since
    // libcurl must not be re-entered from its own callback.
    static int Minuterie(CURLM*, long delaiMs, void* contexte) {
        auto* t = static_cast<TransfertAsynchrone*>(contexte);
        if (delaiMs < 0)
            t->m_minuterie.stop();
        else
            t->m_minuterie.start(int(delaiMs));
        return 0;
    }

    // Lets libcurl advance after a socket event or timeout, then looks for the transfer's end. A
    // signal arriving after that end stops at the first test.
    void Agir(curl_socket_t s, int evenements) {
        if (!m_enCours) return;
        int actifs = 0;
        curl_multi_socket_action(m_multi, s, evenements, &actifs);
        int restants = 0;
        while (CURLMsg* m = curl_multi_info_read(m_multi, &restants)) {
            if (m->msg != CURLMSG_DONE || m->easy_handle != m_easy) continue;
            // Copied out first: the message does not survive the removal of the handle.
            const CURLcode code = m->data.result;
            curl_multi_remove_handle(m_multi, m_easy);
            m_enCours = false;
            m_minuterie.stop();
            Publier(Conclure(m_easy, code, *m_preparation));
            m_preparation.reset();
            return;
        }
    }

    // The end reaches the caller through the event queue, never from inside libcurl.
    void Publier(ReponseHttp reponse) {
        const uint64_t generation = m_generation;
        QMetaObject::invokeMethod(
            this,
            [this, generation, r = std::move(reponse)]() mutable {
                if (generation != m_generation || !m_fin) return;
                // Moved out before the call, so that `fin` may start another request, which sets
                // m_fin, without destroying the function that is running.
                std::function<void(ReponseHttp)> fin = std::move(m_fin);
                m_fin = nullptr;
                fin(std::move(r));
            },
            Qt::QueuedConnection);
    }

    // Borrowed from HttpClient, which cleans it up after this object is gone.
    CURL* m_easy;
    CURLM* m_multi;
    QTimer m_minuterie;
    std::map<curl_socket_t, Surveillance> m_surveillances;
    std::unique_ptr<Preparation> m_preparation;
    std::function<void(ReponseHttp)> m_fin;
    // Raised by each Arreter; queued calls carry the value of their own transfer.
    uint64_t m_generation = 0;
    bool m_enCours = false;
};

HttpClient::HttpClient(QString serveur, uint16_t port, OptionsHttp options)
    : m_serveur(std::move(serveur)), m_port(port), m_options(std::move(options)) {
    InitialiserCurl();
    // May be null: Executer and Demarrer then answer CURLE_FAILED_INIT.
    m_curl = curl_easy_init();
}

HttpClient::~HttpClient() {
    // Goes first, as its destructor may still have to take the easy handle out of the multi
    // handle.
    m_asynchrone.reset();
    if (m_curl) curl_easy_cleanup(static_cast<CURL*>(m_curl));
}

ReponseHttp HttpClient::Executer(QByteArrayView methode, QStringView chemin, bool https, QByteArrayView corps,
                                 QStringView entetesSupplementaires) {
    RequeteHttp r;
    r.Methode = methode.toByteArray();
    r.Chemin = chemin.toString();
    r.Https = https;
    r.Corps = corps.toByteArray();
    r.EnTetes = entetesSupplementaires.toString();
    return Executer(r);
}

ReponseHttp HttpClient::Executer(const RequeteHttp& requete) {
    CURL* c = static_cast<CURL*>(m_curl);
    if (!c) {
        ReponseHttp reponse;
        reponse.CodeErreur = CURLE_FAILED_INIT;
        reponse.MessageErreur = QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT));
        return reponse;
    }
    // curl_easy_perform cannot run an easy handle that is inside a multi handle. The transfer
    // under way ends without its `fin` being called.
    if (m_asynchrone) m_asynchrone->Arreter();
    Preparation p;
    if (!Preparer(c, requete, m_serveur, m_port, m_options, p)) return std::move(p.reponse);
    return Conclure(c, curl_easy_perform(c), p);
}

void HttpClient::Demarrer(const RequeteHttp& requete, std::function<void(ReponseHttp)> fin) {
    CURL* c = static_cast<CURL*>(m_curl);
    if (!m_asynchrone) m_asynchrone = std::make_unique<TransfertAsynchrone>(c);
    // Must come before Preparer: stopping later would reset the new options, and setting them
    // earlier would change a running transfer.
    m_asynchrone->Arreter();
    auto p = std::make_unique<Preparation>();
    if (!c) {
        p->reponse.CodeErreur = CURLE_FAILED_INIT;
        p->reponse.MessageErreur = QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT));
    }
    if (!c || !Preparer(c, requete, m_serveur, m_port, m_options, *p)) {
        // Refused before sending: the end still comes through the queue, as promised.
        m_asynchrone->Refuser(std::move(p->reponse), std::move(fin));
        return;
    }
    m_asynchrone->Demarrer(std::move(p), std::move(fin));
}

// `fin` is not called afterwards, even when the end is already in the queue.
void HttpClient::Annuler() {
    if (m_asynchrone) m_asynchrone->Arreter();
}

}  // namespace orv::platform
