#include "services/documents/ImagesPhotos.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/runtime/Chemins.h"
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

// Per source row: the target rows nearer than 1 to its place in target coordinates, at
// most two, with the squared distance to each; a slot left unused has the distance 4.
struct TPortees {
    std::vector<int> Cibles;     // 2 per source row
    std::vector<float> Ecarts2;  // 2 per source row
};

constexpr float cEcart2Inutile = 4.0f;

TPortees Portees(int ASource, int ACible) {
    TPortees p;
    p.Cibles.assign(size_t(ASource) * 2, 0);
    p.Ecarts2.assign(size_t(ASource) * 2, cEcart2Inutile);
    const float rapport = float(ACible) / float(ASource);
    for (int i = 0; i < ASource; ++i) {
        const float place = float(i) * rapport;
        // Any rounding serves: every target pixel nearer than 1 lies within one of it.
        const int centre = int(std::floor(place + 0.5f));
        size_t n = size_t(i) * 2;
        for (int k = 0; k < 3 && n < size_t(i) * 2 + 2; ++k) {
            const int t = centre - 1 + k;
            const float ecart = place - float(t);
            const float ecart2 = ecart * ecart;
            if (t < 0 || t >= ACible || ecart2 >= 1.0f) continue;
            p.Cibles[n] = t;
            p.Ecarts2[n] = ecart2;
            ++n;
        }
    }
    return p;
}

// The same for columns, turned round: per target column, the source columns that reach
// it in increasing order (from Debut[t] to Debut[t + 1]) with their squared distance.
struct TApports {
    std::vector<int> Debut;
    std::vector<int> Sources;
    std::vector<float> Ecarts2;
};

TApports Apports(int ASource, int ACible) {
    const TPortees portees = Portees(ASource, ACible);
    TApports a;
    a.Debut.assign(size_t(ACible) + 1, 0);
    for (size_t i = 0; i < portees.Cibles.size(); ++i)
        if (portees.Ecarts2[i] < 1.0f) ++a.Debut[size_t(portees.Cibles[i]) + 1];
    for (size_t t = 0; t < size_t(ACible); ++t) a.Debut[t + 1] += a.Debut[t];
    a.Sources.resize(size_t(a.Debut.back()));
    a.Ecarts2.resize(size_t(a.Debut.back()));
    std::vector<int> place(a.Debut.begin(), a.Debut.end() - 1);
    for (size_t i = 0; i < portees.Cibles.size(); ++i) {
        if (portees.Ecarts2[i] >= 1.0f) continue;
        const size_t k = size_t(place[size_t(portees.Cibles[i])]++);
        a.Sources[k] = int(i / 2) * 4;
        a.Ecarts2[k] = portees.Ecarts2[i];
    }
    return a;
}

// One source row (per pixel its red, green and blue as floats, then 1) added into NLignes target rows at
// once, with the squared row distances ADy2. Each target pixel's four sums stay in registers while the source
// columns reaching it are added in order: the additions, and so the sums, are those of a pixel-by-pixel loop,
// without its waits on memory. Four floats computed together (GCC's and Clang's vector extension): a pixel's
// red, green, blue and 1, or a target pixel's three sums and its total weight.
using TQuatre = float __attribute__((vector_size(16)));

template <int NLignes>
void AjouterLigne(const float* ARvb, const TApports& AColonnes, const float (&ADy2)[2],
                  float* const (&ASommes)[2], std::vector<float>& APoids) {
    const size_t n = AColonnes.Sources.size();
    APoids.resize(n * NLignes);
    for (int j = 0; j < NLignes; ++j) {
        float* w = APoids.data() + size_t(j) * n;
        const float* e = AColonnes.Ecarts2.data();
        // 1 less the distance; 0 from a distance of 1 on, and adding 0 changes no sum.
        for (size_t i = 0; i < n; ++i) w[i] = std::max(0.0f, 1.0f - std::sqrt(e[i] + ADy2[j]));
    }
    const int* sources = AColonnes.Sources.data();
    const size_t cibles = AColonnes.Debut.size() - 1;
    for (size_t t = 0; t < cibles; ++t) {
        TQuatre s[NLignes];
        for (int j = 0; j < NLignes; ++j) std::memcpy(&s[j], ASommes[j] + t * 4, sizeof(TQuatre));
        for (int i = AColonnes.Debut[t]; i < AColonnes.Debut[t + 1]; ++i) {
            TQuatre p;
            std::memcpy(&p, ARvb + sources[i], sizeof p);
            for (int j = 0; j < NLignes; ++j) s[j] += p * APoids[size_t(j) * n + size_t(i)];
        }
        for (int j = 0; j < NLignes; ++j) std::memcpy(ASommes[j] + t * 4, &s[j], sizeof(TQuatre));
    }
}

}  // namespace

std::optional<TPhotoJpeg> ChargerPhotoJpeg(const QString& ANomFichier, int AQualite) {
    const QString extension = TPath::Extension(ANomFichier).mid(1).toLower();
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

    // Per target pixel: the weighted sums of red, green and blue, then the total weight,
    // each added to in the order of the source pixels, row by row.
    std::vector<float> sommes(size_t(cl) * size_t(ch) * 4, 0.0f);
    const TApports colonnes = Apports(sl, cl);
    const TPortees lignes = Portees(sh, ch);
    // The source row's pixels as four floats each, the last 1: multiplied by a weight,
    // they give the four additions of a target pixel at once.
    std::vector<float> rvb(size_t(sl) * 4, 1.0f);
    std::vector<float> poids;
    for (int y = 0; y < sh; ++y) {
        const size_t k = size_t(y) * 2;
        const float dy2[2] = {lignes.Ecarts2[k], lignes.Ecarts2[k + 1]};
        if (dy2[0] >= 1.0f) continue;
        const uint8_t* s = ASource.Ligne(y);
        for (size_t x = 0; x < size_t(sl); ++x)
            for (size_t c = 0; c < 3; ++c) rvb[x * 4 + c] = float(s[x * 3 + c]);
        float* const cibles[2] = {sommes.data() + size_t(lignes.Cibles[k]) * size_t(cl) * 4,
                                  sommes.data() + size_t(lignes.Cibles[k + 1]) * size_t(cl) * 4};
        if (dy2[1] >= 1.0f)
            AjouterLigne<1>(rvb.data(), colonnes, dy2, cibles, poids);
        else
            AjouterLigne<2>(rvb.data(), colonnes, dy2, cibles, poids);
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
