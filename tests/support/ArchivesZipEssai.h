// Zip archives built byte by byte, items stored uncompressed: for the hostile ones that no
// well-behaved writer makes (names climbing out of the folder, absolute names, symbolic
// links), which a restore must refuse.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace orv::test {

struct TElementZipBrut {
    QString Nom;
    QByteArray Contenu;        // for a link: the path it points to
    bool EstLienUnix = false;  // stored with the mode of a symbolic link
};

inline uint32_t Crc32Essai(const QByteArray& AOctets) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : AOctets) {
        crc ^= uint8_t(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray ArchiveZipBrute(const std::vector<TElementZipBrut>& AElements) {
    QByteArray sortie, central;
    auto m16 = [](QByteArray& b, uint32_t v) {
        b.append(char(v & 0xFF));
        b.append(char((v >> 8) & 0xFF));
    };
    auto m32 = [&m16](QByteArray& b, uint32_t v) {
        m16(b, v & 0xFFFF);
        m16(b, v >> 16);
    };
    for (const TElementZipBrut& e : AElements) {
        const QByteArray nom = e.Nom.toUtf8();
        const uint32_t crc = Crc32Essai(e.Contenu), taille = uint32_t(e.Contenu.size());
        const uint32_t position = uint32_t(sortie.size());
        m32(sortie, 0x04034b50);
        m16(sortie, 20);
        m16(sortie, 0x0800);  // names in UTF-8
        m16(sortie, 0);       // stored
        m16(sortie, 0);
        m16(sortie, 0x21);
        m32(sortie, crc);
        m32(sortie, taille);
        m32(sortie, taille);
        m16(sortie, uint32_t(nom.size()));
        m16(sortie, 0);
        sortie += nom;
        sortie += e.Contenu;
        m32(central, 0x02014b50);
        m16(central, (3u << 8) | 20u);  // made on Unix: the mode is in the high half
        m16(central, 20);
        m16(central, 0x0800);
        m16(central, 0);
        m16(central, 0);
        m16(central, 0x21);
        m32(central, crc);
        m32(central, taille);
        m32(central, taille);
        m16(central, uint32_t(nom.size()));
        m16(central, 0);
        m16(central, 0);
        m16(central, 0);
        m16(central, 0);
        m32(central, (e.EstLienUnix ? 0120777u : 0100644u) << 16);
        m32(central, position);
        central += nom;
    }
    const uint32_t debutCentral = uint32_t(sortie.size());
    sortie += central;
    m32(sortie, 0x06054b50);
    m16(sortie, 0);
    m16(sortie, 0);
    m16(sortie, uint32_t(AElements.size()));
    m16(sortie, uint32_t(AElements.size()));
    m32(sortie, uint32_t(central.size()));
    m32(sortie, debutCentral);
    m16(sortie, 0);
    return sortie;
}

}  // namespace orv::test
