// Pictures in memory, decoded from and encoded to files' bytes: JPEG through libjpeg-turbo,
// BMP and GIF through Qt's image readers (no window, no application object needed). The
// callers above turn these pictures into students' photos; the arithmetic they apply to
// the pixels is theirs.
//
// Every decoder checks the picture's size against a ceiling before allocating its pixels,
// so that a huge picture is refused as exhausted resources instead of taking the memory
// the server needs.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace orv::platform {

// A picture of 24 bits per pixel: rows top to bottom, 3 bytes per pixel (red, green, blue).
struct Image24 {
    int Largeur = 0;              // in pixels
    int Hauteur = 0;              // in pixels
    std::vector<uint8_t> Pixels;  // Largeur * Hauteur * 3 bytes

    bool Vide() const { return Largeur <= 0 || Hauteur <= 0; }
    uint8_t* Ligne(int y) { return Pixels.data() + size_t(y) * size_t(Largeur) * 3; }
    const uint8_t* Ligne(int y) const { return Pixels.data() + size_t(y) * size_t(Largeur) * 3; }
};

// A picture larger than the ceiling (PixelsMaximum), or one whose pixels could not be
// allocated: the graphic resources are exhausted.
class RessourcesImageEpuisees : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bytes that are not a picture of the format read (the decoder's text says why), or a
// picture that cannot be encoded.
class ImageIllisible : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most pixels one picture may hold (width times height); 100 million by default.
uint64_t PixelsMaximum();
// For the process; tests lower it to play a picture too large for memory.
void DefinirPixelsMaximum(uint64_t APixels);

// A picture of AHauteur rows of ALargeur pixels, black. Raises RessourcesImageEpuisees
// over the ceiling, ImageIllisible for a size of 0 or less.
Image24 NouvelleImage(int ALargeur, int AHauteur);

// The picture of a JPEG file (grey, colour or CMYK), as 24 bits. Raises ImageIllisible for
// bytes that are not one, RessourcesImageEpuisees over the ceiling.
Image24 DecoderJpeg(const QByteArray& AOctets);

// The JFIF bytes of the picture at AQualite (1 to 100, clamped). Raises ImageIllisible for
// an empty picture.
QByteArray EncoderJpeg(const Image24& AImage, int AQualite);

enum class FormatImage { Bmp, Gif };

// The picture of a BMP file, or the first frame of a GIF drawn over a white picture of
// its size (what is transparent there stays white). Raises as DecoderJpeg.
Image24 DecoderImage(const QByteArray& AOctets, FormatImage AFormat);

// ASource stretched or shrunk onto the whole of ACible (whose size is set), each target
// pixel taking the source pixel under its centre.
void Etirer(const Image24& ASource, Image24& ACible);

}  // namespace orv::platform
