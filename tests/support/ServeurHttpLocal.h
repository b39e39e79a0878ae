// A small HTTP/1.1 server on 127.0.0.1 for tests: answers fixed bodies by path, can
// require basic authentication, can announce more bytes than it sends (a short
// transfer), and records every request it received. One connection at a time, closed
// after each answer; runs on its own thread until destroyed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace orv::test {

// Answers HTTP requests from a background thread, so that a test can drive a real client against
// it. The constructor listens before it starts the thread, so a client may connect as soon as it
// returns. Servir accepts connections and Traiter reads, records and answers each. The test's
// thread and the server's share the routes, the expected credentials and the request log, all
// under m_mutex.
class ServeurHttpLocal {
public:
    struct Reponse {
        int statut = 200;
        QByteArray corps;
        // Negative: the real size is announced. With 10 and a 4-byte body, the client reads 4
        // bytes, then the connection closes.
        int64_t longueurAnnoncee = -1;  // > corps.size(): the connection closes early
    };
    struct Requete {
        QByteArray methode;
        QByteArray chemin;
        QByteArray autorisation;  // the Authorization header's value, if any
        QByteArray tete;          // the request line and header lines as received, CR LF each
    };

    ServeurHttpLocal() {
        m_ecoute = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose; getsockname below gives the number chosen.
        a.sin_port = 0;
        ::bind(m_ecoute, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_ecoute, 8);
        socklen_t l = sizeof a;
        ::getsockname(m_ecoute, reinterpret_cast<sockaddr*>(&a), &l);
        m_port = ntohs(a.sin_port);
        m_fil = std::thread([this] { Servir(); });
    }
    ~ServeurHttpLocal() {
        // The thread must end before its listening socket is closed. Idle, it sees the flag within
        // about 50 ms; a request under way is finished first.
        m_fin = true;
        m_fil.join();
        ::close(m_ecoute);
    }

    uint16_t Port() const { return m_port; }
    QByteArray Url(const QByteArray& chemin) const {
        return "http://127.0.0.1:" + QByteArray::number(m_port) + chemin;
    }

    // May be called while the server runs: a later request for the same path gets the new answer.
    void Definir(const QByteArray& chemin, Reponse r) {
        std::lock_guard l(m_mutex);
        m_routes[chemin] = std::move(r);
    }
    void ExigerIdentifiants(const QByteArray& utilisateur, const QByteArray& motDePasse) {
        std::lock_guard l(m_mutex);
        // For user "a" and password "b", "a:b" gives "Basic YTpi".
        m_autorisation = "Basic " + (utilisateur + ':' + motDePasse).toBase64();
    }
    std::vector<Requete> Requetes() const {
        std::lock_guard l(m_mutex);
        return m_requetes;
    }

private:
    void Servir() {
        while (!m_fin) {
            pollfd p{m_ecoute, POLLIN, 0};
            // The timeout brings the loop back to m_fin when no client comes.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int s = ::accept(m_ecoute, nullptr, nullptr);
            if (s < 0) continue;
            Traiter(s);
            ::close(s);
        }
    }

    void Traiter(int s) {
        QByteArray entree;
        char tampon[4096];
        // Reads up to the blank line that ends the headers; a request body is neither awaited nor
        // recorded. A client silent for two seconds, or gone before that line, is dropped without
        // a trace in the log.
        while (!entree.contains("\r\n\r\n")) {
            pollfd p{s, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return;
            const ssize_t n = ::recv(s, tampon, sizeof tampon, 0);
            if (n <= 0) return;
            entree.append(tampon, n);
        }
        const QList<QByteArray> lignes = entree.left(entree.indexOf("\r\n\r\n")).split('\n');
        const QList<QByteArray> premiere = lignes.value(0).trimmed().split(' ');
        // The +2 keeps the CR LF of the last header line. value() gives an empty array where a
        // malformed request line lacks a word.
        Requete q{premiere.value(0), premiere.value(1), {}, entree.left(entree.indexOf("\r\n\r\n") + 2)};
        for (const QByteArray& ligne : lignes) {
            // 14 is the length of "authorization:"; trimmed() also removes the CR that splitting
            // on LF leaves.
            if (ligne.toLower().startsWith("authorization:")) q.autorisation = ligne.mid(14).trimmed();
        }
        Reponse r{404, "absent", -1};
        {
            std::lock_guard l(m_mutex);
            // Recorded before the credentials are checked, so refused requests are in the log too.
            m_requetes.push_back(q);
            // Comes before the route lookup: without the right credentials even an unknown path
            // gets 401, not 404.
            if (!m_autorisation.isEmpty() && q.autorisation != m_autorisation) {
                r = {401, "refus", -1};
            } else if (auto it = m_routes.find(q.chemin); it != m_routes.end()) {
                r = it->second;
            }
        }
        const int64_t longueur = r.longueurAnnoncee >= 0 ? r.longueurAnnoncee : r.corps.size();
        QByteArray sortie = "HTTP/1.1 " + QByteArray::number(r.statut) +
                            " X\r\nContent-Length: " + QByteArray::number(longueur) +
                            "\r\nConnection: close\r\n";
        if (r.statut == 401) sortie += "WWW-Authenticate: Basic realm=\"modules\"\r\n";
        sortie += "\r\n" + r.corps;
        for (qsizetype envoye = 0; envoye < sortie.size();) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client's
            // early close into an error return instead of a SIGPIPE that would end the test
            // process.
            const ssize_t n =
                ::send(s, sortie.constData() + envoye, size_t(sortie.size() - envoye), MSG_NOSIGNAL);
            if (n <= 0) return;
            envoye += n;
        }
    }

    int m_ecoute = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_fin{false};
    std::thread m_fil;
    mutable std::mutex m_mutex;
    std::map<QByteArray, Reponse> m_routes;
    QByteArray m_autorisation;  // expected "Basic ..." value; empty: none required
    std::vector<Requete> m_requetes;
};

}  // namespace orv::test
