/*
 * Turns JPEG, BMP and GIF bytes into 24-bit pictures, encodes pictures as JPEG, and rescales them.
 * JPEG work is split in two layers: inner functions talk to libjpeg, where errors come back by
 * longjmp, and answer a plain outcome; outer functions own the C++ objects and turn that outcome
 * into an exception. BMP and GIF go through Qt, then are copied into the same packed layout. The
 * decoders compare the announced size with one process-wide pixel ceiling before the pixels are
 * read.
 */
#include "platform/Images.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace orv::platform {

namespace {

// Relaxed order is enough for the reads and writes: the number stands alone and publishes no other
// data. A new value counts for checks made after it, not for a picture already past its check.
std::atomic<uint64_t> g_pixelsMaximum{100'000'000};

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back
// to the setjmp of the function that called the library. Only plain C frames of libjpeg
// lie between, so no destructor is skipped; the functions holding the setjmp keep no C++
// object alive across a library call.
struct ErreurJpeg {
    // Must stay the first member: libjpeg only keeps a pointer to Mgr, and SortieErreurJpeg casts
    // that pointer back to the whole structure.
    jpeg_error_mgr Mgr;
    std::jmp_buf Retour;
    char Message[JMSG_LENGTH_MAX];
};

void SortieErreurJpeg(j_common_ptr AInfo) {
    // The text is formatted before the jump, while the libjpeg object that holds the error's
    // parameters is still intact.
    auto* erreur = reinterpret_cast<ErreurJpeg*>(AInfo->err);
    (*AInfo->err->format_message)(AInfo, erreur->Message);
    std::longjmp(erreur->Retour, 1);
}

// Warnings (a truncated file among them) are not failures: libjpeg fills what is missing.
void MessageJpeg(j_common_ptr, int) {}

// The sides are widened to 64 bits so that the product of two int sizes cannot wrap. A picture
// exactly at the ceiling passes.
void VerifierTaille(uint64_t ALargeur, uint64_t AHauteur) {
    if (ALargeur * AHauteur > g_pixelsMaximum.load(std::memory_order_relaxed))
        throw RessourcesImageEpuisees("picture of " + std::to_string(ALargeur) + " x " +
                                      std::to_string(AHauteur) + " pixels over the ceiling");
}

// Carries the result out of the functions that hold a setjmp. The message buffer is filled only
// with Illisible; the other failures get a fixed text from DecoderJpeg.
enum class Issue { Ok, Illisible, TropGrande, Memoire };

// The decoding proper; AImage receives the pixels. No C++ object of this frame lives
// across the setjmp.
Issue DecoderJpegBrut(const unsigned char* AOctets, unsigned long ATaille, Image24* AImage, char* AMessage) {
    jpeg_decompress_struct info;
    ErreurJpeg erreur;
    // The error manager has to be in place before jpeg_create_decompress, which can itself report
    // an error through it.
    info.err = jpeg_std_error(&erreur.Mgr);
    erreur.Mgr.error_exit = SortieErreurJpeg;
    erreur.Mgr.emit_message = MessageJpeg;
    erreur.Message[0] = 0;
    // Volatile because it changes between setjmp and a possible longjmp; an ordinary local would
    // then have an indeterminate value. It keeps the error path from destroying a structure whose
    // creation did not finish.
    volatile bool cree = false;
    if (setjmp(erreur.Retour)) {
        std::memcpy(AMessage, erreur.Message, JMSG_LENGTH_MAX);
        if (cree) jpeg_destroy_decompress(&info);
        return Issue::Illisible;
    }
    jpeg_create_decompress(&info);
    cree = true;
    jpeg_mem_src(&info, AOctets, ATaille);
    jpeg_read_header(&info, TRUE);
    // libjpeg converts YCCK to CMYK but neither of them to RGB, so these files are asked for as
    // CMYK and reduced to RGB in the row loop below.
    const bool cmjn = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmjn ? JCS_CMYK : JCS_RGB;
    // Gives the output size without starting the decompression, so the ceiling is applied before
    // the pixels are allocated.
    jpeg_calc_output_dimensions(&info);
    const uint64_t pixels = uint64_t(info.output_width) * info.output_height;
    if (pixels > g_pixelsMaximum.load(std::memory_order_relaxed) || info.output_width > INT32_MAX / 4 ||
        info.output_height > INT32_MAX / 4) {
        jpeg_destroy_decompress(&info);
        return Issue::TropGrande;
    }
    AImage->Largeur = int(info.output_width);
    AImage->Hauteur = int(info.output_height);
    try {
        AImage->Pixels.resize(size_t(pixels) * 3);
    } catch (const std::bad_alloc&) {
        // A picture the memory cannot hold is the exhausted resources the caller reports.
        jpeg_destroy_decompress(&info);
        return Issue::Memoire;
    }
    // CMYK rows need 4 bytes a pixel; the last row is decoded in a buffer of libjpeg's pool.
    JSAMPARRAY tampon = cmjn ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                         info.output_width * 4, 1)
                             : nullptr;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        // Computed before the read, because jpeg_read_scanlines advances output_scanline. With a
        // width of 10, row 2 starts at byte 2 * 10 * 3 = 60.
        uint8_t* ligne = AImage->Pixels.data() + size_t(info.output_scanline) * info.output_width * 3;
        if (!cmjn) {
            JSAMPROW lignes[1] = {ligne};
            jpeg_read_scanlines(&info, lignes, 1);
            continue;
        }
        jpeg_read_scanlines(&info, tampon, 1);
        // Adobe writes CMYK inverted: each byte is already 255 minus the ink.
        const uint8_t* s = tampon[0];
        for (JDIMENSION x = 0; x < info.output_width; ++x, s += 4, ligne += 3) {
            // With inverted values, colour times black over 255 gives the light left: 200 with a
            // black byte of 128 gives 25600 / 255 = 100, and a black byte of 0 gives 0 whatever
            // the colour.
            ligne[0] = uint8_t(s[0] * s[3] / 255);
            ligne[1] = uint8_t(s[1] * s[3] / 255);
            ligne[2] = uint8_t(s[2] * s[3] / 255);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return Issue::Ok;
}

Issue EncoderJpegBrut(const Image24* AImage, int AQualite, unsigned char** ASortie, unsigned long* ATaille,
                      char* AMessage) {
    jpeg_compress_struct info;
    ErreurJpeg erreur;
    info.err = jpeg_std_error(&erreur.Mgr);
    erreur.Mgr.error_exit = SortieErreurJpeg;
    erreur.Mgr.emit_message = MessageJpeg;
    erreur.Message[0] = 0;
    volatile bool cree = false;
    if (setjmp(erreur.Retour)) {
        std::memcpy(AMessage, erreur.Message, JMSG_LENGTH_MAX);
        if (cree) jpeg_destroy_compress(&info);
        return Issue::Illisible;
    }
    jpeg_create_compress(&info);
    cree = true;
    // The caller passes a null pointer and a size of 0, which makes libjpeg allocate the buffer
    // and enlarge it as needed.
    jpeg_mem_dest(&info, ASortie, ATaille);
    info.image_width = JDIMENSION(AImage->Largeur);
    info.image_height = JDIMENSION(AImage->Hauteur);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE holds the quantization values to 255, so that the file stays readable by baseline
    // decoders, even at low quality.
    jpeg_set_quality(&info, std::clamp(AQualite, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW lignes[1] = {const_cast<uint8_t*>(AImage->Ligne(int(info.next_scanline)))};
        jpeg_write_scanlines(&info, lignes, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return Issue::Ok;
}

}  // namespace

uint64_t PixelsMaximum() {
    return g_pixelsMaximum.load(std::memory_order_relaxed);
}

void DefinirPixelsMaximum(uint64_t APixels) {
    g_pixelsMaximum.store(APixels, std::memory_order_relaxed);
}

Image24 NouvelleImage(int ALargeur, int AHauteur) {
    // Tested before the conversion to unsigned, where a negative side would become a huge one.
    if (ALargeur <= 0 || AHauteur <= 0) throw ImageIllisible("empty picture");
    VerifierTaille(uint64_t(ALargeur), uint64_t(AHauteur));
    Image24 image;
    image.Largeur = ALargeur;
    image.Hauteur = AHauteur;
    try {
        image.Pixels.assign(size_t(ALargeur) * size_t(AHauteur) * 3, 0);
    } catch (const std::bad_alloc&) {
        throw RessourcesImageEpuisees("no memory for the picture's pixels");
    }
    return image;
}

Image24 DecoderJpeg(const QByteArray& AOctets) {
    if (AOctets.isEmpty()) throw ImageIllisible("empty JPEG file");
    Image24 image;
    char message[JMSG_LENGTH_MAX] = {};
    switch (DecoderJpegBrut(reinterpret_cast<const unsigned char*>(AOctets.constData()),
                            static_cast<unsigned long>(AOctets.size()), &image, message)) {
        case Issue::Ok:
            return image;
        case Issue::TropGrande:
            throw RessourcesImageEpuisees("JPEG picture over the ceiling");
        case Issue::Memoire:
            throw RessourcesImageEpuisees("no memory for the JPEG picture's pixels");
        case Issue::Illisible:
            break;
    }
    throw ImageIllisible(message);
}

QByteArray EncoderJpeg(const Image24& AImage, int AQualite) {
    // Ligne does no bounds check, so a pixel vector shorter than the stated size is refused here,
    // before the encoder reads rows from it.
    if (AImage.Vide() || AImage.Pixels.size() < size_t(AImage.Largeur) * size_t(AImage.Hauteur) * 3)
        throw ImageIllisible("empty picture");
    unsigned char* sortie = nullptr;
    unsigned long taille = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const Issue issue = EncoderJpegBrut(&AImage, AQualite, &sortie, &taille, message);
    // jpeg_mem_dest's buffer is the caller's to free, whatever the outcome.
    QByteArray octets;
    if (issue == Issue::Ok && sortie)
        octets = QByteArray(reinterpret_cast<const char*>(sortie), qsizetype(taille));
    std::free(sortie);
    if (issue != Issue::Ok) throw ImageIllisible(message);
    return octets;
}

Image24 DecoderImage(const QByteArray& AOctets, FormatImage AFormat) {
    QBuffer tampon;
    tampon.setData(AOctets);
    tampon.open(QIODevice::ReadOnly);
    QImageReader lecteur(&tampon, AFormat == FormatImage::Bmp ? "bmp" : "gif");
    const QSize taille = lecteur.size();
    if (!taille.isValid() || taille.isEmpty()) throw ImageIllisible(lecteur.errorString().toStdString());
    // Uses the size given by the header, so a picture over the ceiling is refused before read
    // decodes it.
    VerifierTaille(uint64_t(taille.width()), uint64_t(taille.height()));
    QImage lue;
    // allocationLimit counts mebibytes, hence the shift: a limit of 256 is 268435456 bytes, which
    // at 4 bytes a pixel is 67108864 pixels.
    if (!lecteur.read(&lue)) {
        // Qt refuses a picture over its own allocation limit as out of memory.
        if (lecteur.error() == QImageReader::InvalidDataError && lue.isNull() &&
            uint64_t(taille.width()) * uint64_t(taille.height()) * 4 >
                uint64_t(QImageReader::allocationLimit()) << 20)
            throw RessourcesImageEpuisees("picture over the reader's allocation limit");
        throw ImageIllisible(lecteur.errorString().toStdString());
    }
    QImage rvb(lue.size(), QImage::Format_RGB888);
    if (rvb.isNull()) throw RessourcesImageEpuisees("no memory for the picture's pixels");
    if (AFormat == FormatImage::Gif) {
        // A new QImage has undefined content; the white fill is what shows through the transparent
        // pixels. The painter ends with this block, before the rows are read.
        rvb.fill(Qt::white);
        QPainter peintre(&rvb);
        peintre.drawImage(0, 0, lue);
    } else {
        rvb = lue.convertToFormat(QImage::Format_RGB888);
        if (rvb.isNull()) throw RessourcesImageEpuisees("no memory for the picture's pixels");
    }
    Image24 image = NouvelleImage(rvb.width(), rvb.height());
    const size_t octetsLigne = size_t(image.Largeur) * 3;
    // Copied row by row because QImage pads its rows to 4 bytes and Image24 does not: 5 pixels
    // take 16 bytes there and 15 here.
    for (int y = 0; y < image.Hauteur; ++y) std::memcpy(image.Ligne(y), rvb.constScanLine(y), octetsLigne);
    return image;
}

void Etirer(const Image24& ASource, Image24& ACible) {
    if (ASource.Vide() || ACible.Vide()) return;
    // Byte offsets of the source columns, worked out once since they are the same for each row.
    // From 4 pixels to 2, the columns are 1 * 4 / 4 = 1 and 3 * 4 / 4 = 3, so the offsets are 3
    // and 9.
    std::vector<int> colonnes(size_t(ACible.Largeur));
    for (int x = 0; x < ACible.Largeur; ++x)
        colonnes[size_t(x)] = int((int64_t(2 * x + 1) * ASource.Largeur) / (2 * int64_t(ACible.Largeur))) * 3;
    for (int y = 0; y < ACible.Hauteur; ++y) {
        // Same centre rule for rows. As 2 * y + 1 is less than twice the target height, the result
        // stays below the source height; from 2 rows to 4 it gives 0, 0, 1, 1.
        const int ys = int((int64_t(2 * y + 1) * ASource.Hauteur) / (2 * int64_t(ACible.Hauteur)));
        const uint8_t* s = ASource.Ligne(ys);
        uint8_t* c = ACible.Ligne(y);
        for (int x = 0; x < ACible.Largeur; ++x, c += 3) std::memcpy(c, s + colonnes[size_t(x)], 3);
    }
}

}  // namespace orv::platform
