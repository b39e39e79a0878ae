/*
 * Holds a loopback TCP port from construction to destruction by keeping a bound socket open.
 */
#include "support/PortFerme.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace orv::test {

PortFerme::PortFerme() {
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t l = sizeof a;
    // sin_port is still zero here, so the kernel picks a free port and getsockname reads it back.
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&a), &l) != 0) {
        // The destructor does not run when a constructor throws.
        if (m_socket >= 0) ::close(m_socket);
        throw std::runtime_error("no loopback port to hold");
    }
    m_port = ntohs(a.sin_port);
}

PortFerme::~PortFerme() {
    if (m_socket >= 0) ::close(m_socket);
}

}  // namespace orv::test
