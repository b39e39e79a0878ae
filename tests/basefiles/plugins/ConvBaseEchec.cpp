// Test plug-in: handles every version and fails every conversion, after allocating.
#include <cstdint>
#include <cstdlib>

extern "C" {

uint8_t VersionEstGeree(uint8_t, uint32_t, uint32_t, uint32_t, uint32_t) {
    return 1;
}

uint32_t Convertir(const void*, uint64_t, void** AConverti, uint32_t* ATailleConvertie) {
    *AConverti = std::malloc(16);
    *ATailleConvertie = 16;
    return 0;
}

void LibererMemoire(void* AConverti) {
    std::free(AConverti);
}
}
