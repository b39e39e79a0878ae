// The order reader on an arbitrary inflated message: its header, its parameters, then
// the dispatch through the order table (size bounds, carriers).
#include <cstddef>
#include <cstdint>

#include "FuzzCommun.h"

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::TCommunicationFuzz* communication = new fuzz::TCommunicationFuzz();
    TypeOrdreDecode ordre;
    try {
        LireMessageOrdre(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), ordre);
    } catch (const Exception&) {
        return 0;
    }
    communication->TraiterOrdreReseau(sockaddr_in{}, QStringLiteral("fuzz"), ordre.InfosEchange,
                                      ordre.OrdreID, ordre.Parametre(), ordre.TailleParametre);
    return 0;
}
