// A TCP connection of the process with itself over loopback, both ends without Nagle's
// delay, in blocking mode: benchmarks move the bytes of an exchange through it raw, as the
// baseline of the same exchange through our ends.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace orv::test {

struct TConnexionBoucleLocale {
    int Client = -1;
    int Serveur = -1;
};

inline TConnexionBoucleLocale OuvrirConnexionBoucleLocale() {
    const int ecoute = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(ecoute, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t l = sizeof a;
    getsockname(ecoute, reinterpret_cast<sockaddr*>(&a), &l);
    listen(ecoute, 1);
    TConnexionBoucleLocale c;
    c.Client = socket(AF_INET, SOCK_STREAM, 0);
    connect(c.Client, reinterpret_cast<sockaddr*>(&a), sizeof a);
    c.Serveur = accept(ecoute, nullptr, nullptr);
    close(ecoute);
    int un = 1;
    setsockopt(c.Client, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    setsockopt(c.Serveur, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    return c;
}

// Exactly AOctets bytes, sent or received; false once the link is gone.
inline bool EnvoyerBoucleLocale(int ASocket, const char* AOctets, int64_t ATaille) {
    while (ATaille > 0) {
        const ssize_t r = send(ASocket, AOctets, size_t(ATaille), MSG_NOSIGNAL);
        if (r <= 0) return false;
        AOctets += r, ATaille -= r;
    }
    return true;
}
inline bool RecevoirBoucleLocale(int ASocket, char* AOctets, int64_t ATaille) {
    while (ATaille > 0) {
        const ssize_t r = recv(ASocket, AOctets, size_t(ATaille), 0);
        if (r <= 0) return false;
        AOctets += r, ATaille -= r;
    }
    return true;
}

}  // namespace orv::test
