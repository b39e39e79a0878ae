// Test plug-in: handles every version and gives the file back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" {

uint8_t VersionEstGeree(uint8_t, uint32_t, uint32_t, uint32_t, uint32_t) {
    return 1;
}

uint32_t Convertir(const void* AImage, uint64_t ATaille, void** AConverti, uint32_t* ATailleConvertie) {
    *AConverti = std::malloc(ATaille ? ATaille : 1);
    if (!*AConverti) return 0;
    std::memcpy(*AConverti, AImage, ATaille);
    *ATailleConvertie = uint32_t(ATaille);
    return 1;
}

void LibererMemoire(void* AConverti) {
    std::free(AConverti);
}
}
