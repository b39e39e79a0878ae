// The dispatch of decoded orders on arbitrary received bytes: the order table's lookup,
// the carriers' size bounds (277 and 262 bytes), a handler that stops the loop and one
// that raises. Inputs read as the frame decoder's (decodeur_trames.cpp) do: the first
// byte chooses the reception mode (bit 0: ciphered, under a fixed key text) and the size
// of the reads the bytes arrive in (the other bits), so that packets are cut anywhere.
#include <cstddef>
#include <cstdint>

#include "FuzzCommun.h"

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::TCommunicationFuzz* communication = new fuzz::TCommunicationFuzz();
    if (size < 1) return 0;
    TypeFormatFluxDonnees reception;
    if (data[0] & 1) {
        reception.Mode = cModeFluxChiffre;
        reception.Cle = QStringLiteral("cle de fuzz");
    }
    const size_t morceau = size_t(data[0] >> 1) + 1;
    TBufferDynamique buffer;
    for (size_t i = 1; i < size; i += morceau) {
        buffer.Put(data + i, int64_t(std::min(morceau, size - i)));
        if (!communication->Actif()) communication->Activer();
        communication->TraiterDonneesRecues(buffer, sockaddr_in{}, QStringLiteral("fuzz"), reception);
    }
    return 0;
}
