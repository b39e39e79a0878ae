// Test plug-in: handles version 7.1 only, when called with flag 4, and marks what it
// converts by appending "converti".
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" {

uint8_t VersionEstGeree(uint8_t ADrapeau, uint32_t AVersion, uint32_t ASousVersion, uint32_t, uint32_t) {
    return ADrapeau == 4 && AVersion == 7 && ASousVersion == 1;
}

uint32_t Convertir(const void* AImage, uint64_t ATaille, void** AConverti, uint32_t* ATailleConvertie) {
    static const char marque[] = "converti";
    const uint64_t taille = ATaille + sizeof marque - 1;
    *AConverti = std::malloc(taille);
    if (!*AConverti) return 0;
    std::memcpy(*AConverti, AImage, ATaille);
    std::memcpy(static_cast<char*>(*AConverti) + ATaille, marque, sizeof marque - 1);
    *ATailleConvertie = uint32_t(taille);
    return 1;
}

void LibererMemoire(void* AConverti) {
    std::free(AConverti);
}
}
