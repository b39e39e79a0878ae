/*
 * Converts the version record between its in-memory form and its 272 bytes: 256 for the name, then
 * four 32-bit little-endian numbers.
 */
#include "network/frames/ChainesReseau.h"

#include <QtEndian>
#include <algorithm>

namespace orv {

TypeNetVersion::TypeNetVersion(const TypeVersion& AVersion) : NomApplication(AVersion.NomApplication) {
    uint32_t* numeros[] = {&NoVersion, &NoSousVersion, &NoRelease, &NoSousRelease};
    for (qsizetype i = 0; i < 4 && i < AVersion.Numeros.size(); ++i)
        *numeros[i] = uint8_t(AVersion.Numeros[i]);
}

TypeVersion TypeNetVersion::VersTypeVersion() const {
    QByteArray numeros;
    // Clamping comes before narrowing: 300 becomes 255, where a bare cast would give 44.
    for (uint32_t n : {NoVersion, NoSousVersion, NoRelease, NoSousRelease})
        numeros.append(char(uint8_t(std::min<uint32_t>(n, 255))));
    return TypeVersion(numeros, NomApplication.TexteBorne());
}

void TypeNetVersion::EcrireOctets(QByteArray& ADestination) const {
    NomApplication.EcrireOctets(ADestination);
    for (uint32_t n : {NoVersion, NoSousVersion, NoRelease, NoSousRelease}) {
        char le[4];
        qToLittleEndian(n, le);
        ADestination.append(le, 4);
    }
}

bool TypeNetVersion::LireOctets(QByteArrayView AOctets) {
    if (AOctets.size() < TailleOctets) return false;
    // The record is filled aside and assigned at the end.
    TypeNetVersion r;
    r.NomApplication.LireOctets(AOctets);
    const char* p = AOctets.data() + TypeChaineCourte255Ansi::TailleOctets;
    for (uint32_t* n : {&r.NoVersion, &r.NoSousVersion, &r.NoRelease, &r.NoSousRelease}) {
        *n = qFromLittleEndian<uint32_t>(p);
        p += 4;
    }
    *this = r;
    return true;
}

}  // namespace orv
