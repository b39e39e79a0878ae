// Pictures built in code for the tests of the image layer and of students' photos: a
// noise picture (large as a JPEG), a plain one (small), a BMP and a transparent GIF.
// Header only, over orv_platform.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Images.h"

namespace orv::test {

// Every byte drawn from a fixed sequence: a JPEG of it stays large whatever its quality.
inline platform::Image24 ImageBruit(int ALargeur, int AHauteur, uint32_t AGraine = 1) {
    platform::Image24 image = platform::NouvelleImage(ALargeur, AHauteur);
    uint32_t x = AGraine;
    for (uint8_t& octet : image.Pixels) {
        x = x * 1664525u + 1013904223u;
        octet = uint8_t(x >> 24);
    }
    return image;
}

inline platform::Image24 ImageUnie(int ALargeur, int AHauteur, uint8_t AR, uint8_t AV, uint8_t AB) {
    platform::Image24 image = platform::NouvelleImage(ALargeur, AHauteur);
    for (size_t i = 0; i < image.Pixels.size(); i += 3) {
        image.Pixels[i] = AR;
        image.Pixels[i + 1] = AV;
        image.Pixels[i + 2] = AB;
    }
    return image;
}

// A 24-bit BMP of the picture: rows bottom up, in blue, green, red, each padded to 4 bytes.
inline QByteArray Bmp(const platform::Image24& AImage) {
    const int ligne = (AImage.Largeur * 3 + 3) & ~3;
    const uint32_t donnees = uint32_t(ligne) * uint32_t(AImage.Hauteur);
    QByteArray b;
    const auto le = [&b](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.append(char((v >> (8 * i)) & 0xFF));
    };
    b.append("BM");
    le(54 + donnees, 4);
    le(0, 4);
    le(54, 4);
    le(40, 4);
    le(uint32_t(AImage.Largeur), 4);
    le(uint32_t(AImage.Hauteur), 4);
    le(1, 2);
    le(24, 2);
    le(0, 4);
    le(donnees, 4);
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    for (int y = AImage.Hauteur - 1; y >= 0; --y) {
        const uint8_t* p = AImage.Ligne(y);
        for (int x = 0; x < AImage.Largeur; ++x, p += 3) {
            b.append(char(p[2]));
            b.append(char(p[1]));
            b.append(char(p[0]));
        }
        b.append(QByteArray(ligne - AImage.Largeur * 3, '\0'));
    }
    return b;
}

// 4 x 2 pixels: blue at (0, 0), the rest transparent.
inline QByteArray GifTransparent() {
    return QByteArray(
        "GIF89a\x04\x00\x02\x00\x80\x00\x00\x00\x00\xFF\x00\x00\x00"  // screen, two colours
        "\x21\xF9\x04\x01\x00\x00\x01\x00"                            // colour 1 transparent
        "\x2C\x00\x00\x00\x00\x04\x00\x02\x00\x00\x02\x05\x44\x98\x30\x61\x52\x00\x3B",
        46);
}

// The photos of a bundle of students' photos, as (Ident, bytes) in order: an Integer
// count, then per photo a Cardinal and a stream (a 4-byte size, then the bytes); none when
// the bytes do not hold exactly that. An empty bundle gives none too.
inline std::optional<std::vector<std::pair<uint32_t, QByteArray>>> PhotosDuLot(const QByteArray& ALot) {
    qsizetype pos = 0;
    const auto lire = [&](uint32_t& v) {
        if (ALot.size() - pos < 4) return false;
        std::memcpy(&v, ALot.constData() + pos, 4);
        pos += 4;
        return true;
    };
    uint32_t nombre = 0;
    if (!lire(nombre)) return std::nullopt;
    std::vector<std::pair<uint32_t, QByteArray>> photos;
    for (uint32_t i = 0; i < nombre; ++i) {
        uint32_t ident = 0, taille = 0;
        if (!lire(ident) || !lire(taille) || ALot.size() - pos < qsizetype(taille)) return std::nullopt;
        photos.emplace_back(ident, ALot.mid(pos, qsizetype(taille)));
        pos += qsizetype(taille);
    }
    if (pos != ALot.size()) return std::nullopt;
    return photos;
}

// Lowers the image layer's pixel ceiling while it lives, to play a picture too large
// for memory with a small one.
class PlafondPixels {
public:
    explicit PlafondPixels(uint64_t APixels) : m_avant(platform::PixelsMaximum()) {
        platform::DefinirPixelsMaximum(APixels);
    }
    ~PlafondPixels() { platform::DefinirPixelsMaximum(m_avant); }
    PlafondPixels(const PlafondPixels&) = delete;
    PlafondPixels& operator=(const PlafondPixels&) = delete;

private:
    uint64_t m_avant;
};

}  // namespace orv::test
