// A loopback port where nothing listens, for as long as this object lives: the socket
// is bound but never listens, so a connection is refused at once and no other program
// can take the port meanwhile.
#pragma once

#include <cstdint>

namespace orv::test {

class PortFerme {
public:
    PortFerme();
    ~PortFerme();
    PortFerme(const PortFerme&) = delete;
    PortFerme& operator=(const PortFerme&) = delete;

    uint16_t Port() const { return m_port; }

private:
    int m_socket = -1;
    uint16_t m_port = 0;
};

}  // namespace orv::test
