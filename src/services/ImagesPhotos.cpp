#include "services/ImagesPhotos.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Fichiers.h"

namespace orv {

namespace {

// The platform's exceptions carry no French text; an exhausted picture becomes ours,
// an unreadable one no photo.
template <class F>
auto SousRessources(F&& AEtape) {
    try {
        return std::forward<F>(AEtape)();
    } catch (const platform::RessourcesImageEpuisees& e) {
        throw EOutOfResources(QString::fromStdString(e.what()));
    }
}

// Per source column (or row): the nearest target column, and the offsets from the
// source pixel's place to it and its two neighbours.
struct TVoisinage {
    int Centre;
    float Ecart[3];  // place - (Centre - 1 + k)
};

std::vector<TVoisinage> Voisinages(int ASource, int ACible) {
    std::vector<TVoisinage> v(static_cast<size_t>(ASource));
    const float rapport = float(ACible) / float(ASource);
    for (int i = 0; i < ASource; ++i) {
        const float place = float(i) * rapport;
        TVoisinage& n = v[size_t(i)];
        // Any rounding serves: every target pixel nearer than 1 lies within one of it.
        n.Centre = int(std::floor(place + 0.5f));
        for (int k = 0; k < 3; ++k) n.Ecart[k] = place - float(n.Centre - 1 + k);
    }
    return v;
}

}  // namespace

std::optional<TPhotoJpeg> ChargerPhotoJpeg(const QString& ANomFichier, int AQualite) {
    const QString extension = QFileInfo(ANomFichier).suffix().toLower();
    const bool jpeg = extension == u"jpg" || extension == u"jpeg";
    if (!jpeg && extension != u"bmp" && extension != u"gif") return std::nullopt;
    TPhotoJpeg photo;
    int erreur = 0;
    if (!platform::SystemeFichiers::Courant().LireTout(ANomFichier, photo.Octets, erreur))
        return std::nullopt;
    try {
        SousRessources([&] {
            if (jpeg) {
                photo.Image = platform::DecoderJpeg(photo.Octets);
                return;
            }
            photo.Image = platform::DecoderImage(
                photo.Octets, extension == u"bmp" ? platform::FormatImage::Bmp : platform::FormatImage::Gif);
            photo.Octets = platform::EncoderJpeg(photo.Image, AQualite);
        });
    } catch (const platform::ImageIllisible&) {
        // Bytes that are not the picture their extension says are no photo.
        return std::nullopt;
    }
    return photo;
}

void ReduirePhotoJpeg(TPhotoJpeg& APhoto, int AHauteurMax, int ALargeurMax, int64_t ATailleMax,
                      int AQualite) {
    int64_t taille = APhoto.Octets.size();
    if (APhoto.Image.Hauteur <= AHauteurMax && APhoto.Image.Largeur <= ALargeurMax && taille <= ATailleMax)
        return;
    while (taille > ATailleMax) {
        int largeur = APhoto.Image.Largeur;
        int hauteur = APhoto.Image.Hauteur;
        if (largeur > ALargeurMax) {
            hauteur = int(double(hauteur) / (double(largeur) / double(ALargeurMax)));
            largeur = ALargeurMax;
        }
        if (hauteur > AHauteurMax) {
            largeur = int(double(largeur) / (double(hauteur) / double(AHauteurMax)));
            hauteur = AHauteurMax;
        }
        // Bounds shrunk to nothing still leave one pixel; a pixel that cannot shrink
        // further ends the passes instead of repeating them for ever.
        largeur = std::max(largeur, 1);
        hauteur = std::max(hauteur, 1);
        const bool dernier =
            largeur == 1 && hauteur == 1 && APhoto.Image.Largeur == 1 && APhoto.Image.Hauteur == 1;
        SousRessources([&] {
            platform::Image24 cible = platform::NouvelleImage(largeur, hauteur);
            Reechantillonner(APhoto.Image, cible);
            APhoto.Octets = platform::EncoderJpeg(cible, AQualite);
            APhoto.Image = std::move(cible);
        });
        taille = APhoto.Octets.size();
        if (dernier) break;
        AHauteurMax = AHauteurMax * 9 / 10;
        ALargeurMax = ALargeurMax * 9 / 10;
    }
}

void Reechantillonner(const platform::Image24& ASource, platform::Image24& ACible) {
    if (ASource.Vide() || ACible.Vide()) return;
    const int sl = ASource.Largeur, sh = ASource.Hauteur, cl = ACible.Largeur, ch = ACible.Hauteur;
    if (cl >= sl || ch >= sh) platform::Etirer(ASource, ACible);
    if (cl >= sl && ch >= sh) return;

    // Per target pixel: the weighted sums of red, green and blue, then the total weight.
    std::vector<float> sommes(size_t(cl) * size_t(ch) * 4, 0.0f);
    const std::vector<TVoisinage> colonnes = Voisinages(sl, cl);
    const std::vector<TVoisinage> lignes = Voisinages(sh, ch);
    for (int y = 0; y < sh; ++y) {
        const TVoisinage& ly = lignes[size_t(y)];
        const uint8_t* s = ASource.Ligne(y);
        for (int ky = 0; ky < 3; ++ky) {
            const int ty = ly.Centre - 1 + ky;
            const float dy2 = ly.Ecart[ky] * ly.Ecart[ky];
            if (ty < 0 || ty >= ch || dy2 >= 1.0f) continue;
            float* ligneSommes = sommes.data() + size_t(ty) * size_t(cl) * 4;
            const uint8_t* p = s;
            for (int x = 0; x < sl; ++x, p += 3) {
                const TVoisinage& lx = colonnes[size_t(x)];
                for (int kx = 0; kx < 3; ++kx) {
                    const int tx = lx.Centre - 1 + kx;
                    const float d2 = lx.Ecart[kx] * lx.Ecart[kx] + dy2;
                    if (tx < 0 || tx >= cl || d2 >= 1.0f) continue;
                    const float poids = 1.0f - std::sqrt(d2);
                    float* somme = ligneSommes + size_t(tx) * 4;
                    somme[0] += float(p[0]) * poids;
                    somme[1] += float(p[1]) * poids;
                    somme[2] += float(p[2]) * poids;
                    somme[3] += poids;
                }
            }
        }
    }
    for (int ty = 0; ty < ch; ++ty) {
        uint8_t* c = ACible.Ligne(ty);
        const float* somme = sommes.data() + size_t(ty) * size_t(cl) * 4;
        for (int tx = 0; tx < cl; ++tx, c += 3, somme += 4) {
            if (somme[3] == 0.0f) continue;
            for (int k = 0; k < 3; ++k) c[k] = uint8_t(std::min(255.0f, somme[k] / somme[3]));
        }
    }
}

}  // namespace orv
