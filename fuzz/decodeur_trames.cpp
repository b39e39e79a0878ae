// The frame codec alone on arbitrary received bytes. The first byte chooses the reception
// mode (bit 0: ciphered, under a fixed key text) and the size of the reads the bytes
// arrive in (the other bits), so that packets are cut anywhere. Every order decoded has
// its parameters touched, so that a message shorter than its header says shows.
#include <cstddef>
#include <cstdint>

#include "network/frames/CodecTrames.h"

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TDecodeurTrames* decodeur = new TDecodeurTrames();
    static std::unique_ptr<IChiffreurTrames> chiffreur = CreerChiffreurTramesAES();
    if (size < 1) return 0;
    TypeFormatFluxDonnees reception;
    if (data[0] & 1) {
        reception.Mode = cModeFluxChiffre;
        reception.Cle = QStringLiteral("cle de fuzz");
    }
    const size_t morceau = size_t(data[0] >> 1) + 1;
    TBufferDynamique buffer;
    volatile uint32_t somme = 0;
    for (size_t i = 1; i < size; i += morceau) {
        buffer.Put(data + i, int64_t(std::min(morceau, size - i)));
        TypeOrdreDecode ordre;
        QString raison;
        for (;;) {
            const TypeIssueDecodage issue = decodeur->Decoder(buffer, reception, chiffreur.get(), ordre, raison);
            if (issue != TypeIssueDecodage::Ordre) break;
            if (const uint8_t* p = ordre.Parametre())
                for (uint32_t k = 0; k < ordre.TailleParametre; ++k) somme = somme + p[k];
        }
    }
    return 0;
}
