// Students' photos: a 12-megapixel JPEG reduced to the photo bounds (loaded, passes of the
// weighted 3 x 3 reduction, re-encoded) beside one libjpeg-turbo decode, stretch and
// encode of the same picture to the final size; and the photo bundle of a 300-student
// class beside reading and concatenating the same 300 files (and, apart, the same reads
// checked against the files' digests).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "bench/IterationsFigures.h"
#include "foundation/runtime/Empreintes.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Photo.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/Ressource.h"
#include "services/documents/GestionnairePhotos.h"
#include "services/documents/ImagesPhotos.h"
#include "services/documents/ServiceFichierExterne.h"
#include "services/documents/ServicePhoto.h"
#include "support/BaseReferences.h"
#include "support/FabriqueRessources.h"
#include "support/FichiersExternesFactices.h"
#include "support/ImagesEssai.h"

namespace orv {
namespace {

// --- reduction ---

// A camera-like picture: smooth shades with some fine texture, 4000 x 3000.
struct TPosteBenchReduction {
    TPosteBenchReduction() {
        platform::Image24 image = platform::NouvelleImage(orv::bench::TailleFigures(4000, 800),
                                                          orv::bench::TailleFigures(3000, 600));
        for (int y = 0; y < image.Hauteur; ++y) {
            uint8_t* p = image.Ligne(y);
            for (int x = 0; x < image.Largeur; ++x, p += 3) {
                const int texture = int(8.0 * std::sin(x * 0.21) * std::cos(y * 0.17));
                p[0] = uint8_t(std::clamp(x * 255 / image.Largeur + texture, 0, 255));
                p[1] = uint8_t(std::clamp(y * 255 / image.Hauteur + texture, 0, 255));
                p[2] = uint8_t(std::clamp(128 + (x ^ y) % 64 - 32 + texture, 0, 255));
            }
        }
        Chemin = Dossier.filePath(u"appareil.jpg"_qs);
        QFile f(Chemin);
        if (f.open(QIODevice::WriteOnly)) f.write(platform::EncoderJpeg(image, 90));
    }
    QTemporaryDir Dossier;
    QString Chemin;
};

TPosteBenchReduction& PosteBenchReduction() {
    static TPosteBenchReduction poste;
    return poste;
}

void BM_Photos_Reduire12Mpx(benchmark::State& state) {
    TPosteBenchReduction& p = PosteBenchReduction();
    for (auto _ : state) {
        std::optional<TPhotoJpeg> photo = ChargerPhotoJpeg(p.Chemin, TGestionnairePhotos::cQualite);
        if (!photo) {
            state.SkipWithError("image illisible");
            break;
        }
        ReduirePhotoJpeg(*photo, TGestionnairePhotos::cHauteurMax, TGestionnairePhotos::cLargeurMax,
                         TGestionnairePhotos::cTailleMax, TGestionnairePhotos::cQualite);
        benchmark::DoNotOptimize(photo->Octets.constData());
    }
}
BENCHMARK(BM_Photos_Reduire12Mpx)->Unit(benchmark::kMillisecond);

// The file read, decoded, stretched to 233 x 175 (the size the reduction ends at) and
// encoded once.
void BM_Photos_Reduire12Mpx_Baseline(benchmark::State& state) {
    TPosteBenchReduction& p = PosteBenchReduction();
    for (auto _ : state) {
        QFile f(p.Chemin);
        if (!f.open(QIODevice::ReadOnly)) {
            state.SkipWithError("fichier illisible");
            break;
        }
        const platform::Image24 source = platform::DecoderJpeg(f.readAll());
        platform::Image24 cible = platform::NouvelleImage(233, 174);
        platform::Etirer(source, cible);
        const QByteArray octets = platform::EncoderJpeg(cible, TGestionnairePhotos::cQualite);
        benchmark::DoNotOptimize(octets.constData());
    }
}
BENCHMARK(BM_Photos_Reduire12Mpx_Baseline)->Unit(benchmark::kMillisecond);

// --- bundle ---

constexpr int cElevesBench = 300;

// A class of 300 students, each with a photo of 12 to 28 KB on disk and its rows made
// alone: this base has no transactions.
struct TPosteBenchLot {
    TPosteBenchLot() {
        auto* configuration = Creer<test::TConfigurationFichierExterneFactice>(Dossier.path());
        configuration->Declarer(GFEX_Photo, u"Photos"_qs);
        b.Table<TXiFichierExterne>()->SetInstanciateurConfiguration(
            Creer<test::TInstanciateurConfigurationFactice>(configuration));
        Fichiers = CreerServiceInvocable<TServiceFichierExterne>(&Liste, b.Table<TXiFichierExterne>(),
                                                                 nullptr, b.Base.get());
        Service = CreerServiceInvocable<TServicePhoto>(&Liste, nullptr, b.Base.get());
        Classe = test::AjouterRessource(b.Table<TXiRessource>(), TypeGenreRessource::Classe, u"6A"_qs);
        auto* photos = b.Table<TXiPhoto>();
        for (int i = 0; i < cElevesBench; ++i) {
            const uint32_t eleve = test::AjouterEleve(b.Table<TXiEleve>(), QStringLiteral("Eleve %1").arg(i));
            TypeRelationRessourceEleve r;
            b.Table<TXiRelationRessourceEleve>()->InitialiserArticle(&r);
            r.GenreRessource = TypeGenreRessource::Classe;
            r.NumeroRessource = Classe;
            r.NumeroEleve = eleve;
            b.Table<TXiRelationRessourceEleve>()->AjouterArticle(r);

            QByteArray octets(12 * 1024 + (i * 53) % (16 * 1024), Qt::Uninitialized);
            for (qsizetype k = 0; k < octets.size(); ++k) octets[k] = char((k * 131 + i) >> 3);
            const QString relatif = photos->CheminRelatifPhoto(eleve, QStringLiteral("eleve%1.jpg").arg(i));
            const QString chemin = TPath::VersDisque(Dossier.filePath(u"Photos/"_qs + relatif));
            TDirectory::CreateDirectory(TPath::Dossier(chemin));
            QFile f(chemin);
            if (f.open(QIODevice::WriteOnly)) f.write(octets);
            Chemins.push_back(chemin);
            TailleTotale += octets.size();
            TMemoryStream flux;
            flux.Charger(octets);
            Empreintes.push_back(EmpreinteMD5FluxHexa(flux));
            uint32_t fichier = 0;
            Fichiers->CreerEnregistrement(relatif, GFEX_Photo, flux.Size(), Empreintes.back(), fichier);
            TypePhoto photo{0, eleve, fichier, relatif};
            photos->AjouterArticle(&photo);
        }
    }
    ~TPosteBenchLot() { Liste.Vider(); }

    QTemporaryDir Dossier;
    test::TBaseReferences b{{u"TXiFichierExterne"_qs, u"TXiPhoto"_qs, u"TXiEleve"_qs, u"TXiRessource"_qs,
                             u"TXiRelationRessourceEleve"_qs}};
    TListeProxiesServicesInvocables Liste;
    TServiceFichierExterne* Fichiers = nullptr;
    TServicePhoto* Service = nullptr;
    uint32_t Classe = 0;
    std::vector<QString> Chemins;
    qsizetype TailleTotale = 0;       // of the files, in bytes
    std::vector<QString> Empreintes;  // MD5 in hexadecimal, as the file rows hold it
};

TPosteBenchLot& PosteBenchLot() {
    static TPosteBenchLot poste;
    return poste;
}

void BM_Photos_LotClasse300(benchmark::State& state) {
    TPosteBenchLot& p = PosteBenchLot();
    for (auto _ : state) {
        TFluxSerialisable* flux = nullptr;
        p.Service->LireToutesPhotosEleveDeClasse(p.Classe, flux);
        const Possede<TFluxSerialisable> garde(flux);
        if (!flux || flux->Flux().Size() < 4 + cElevesBench * 8) {
            state.SkipWithError("lot incomplet");
            break;
        }
        benchmark::DoNotOptimize(flux->Flux().Memory());
    }
}
BENCHMARK(BM_Photos_LotClasse300)->Unit(benchmark::kMillisecond);

// The same files read one after another straight into one buffer of their total size.
void BM_Photos_LotClasse300_Baseline(benchmark::State& state) {
    TPosteBenchLot& p = PosteBenchLot();
    for (auto _ : state) {
        QByteArray lot(p.TailleTotale, Qt::Uninitialized);
        qsizetype fin = 0;
        for (const QString& chemin : p.Chemins) {
            QFile f(chemin);
            if (!f.open(QIODevice::ReadOnly)) continue;
            const qint64 lus = f.read(lot.data() + fin, lot.size() - fin);
            if (lus > 0) fin += qsizetype(lus);
        }
        lot.truncate(fin);
        benchmark::DoNotOptimize(lot.constData());
    }
}
BENCHMARK(BM_Photos_LotClasse300_Baseline)->Unit(benchmark::kMillisecond);

// What the bundle cannot avoid beyond the baseline: each stored file is checked against its
// digest before it is handed out. Shown beside the two above to tell that share apart.
void BM_Photos_LotClasse300_LectureVerifiee(benchmark::State& state) {
    TPosteBenchLot& p = PosteBenchLot();
    for (auto _ : state) {
        QByteArray lot(p.TailleTotale, Qt::Uninitialized);
        qsizetype fin = 0;
        for (size_t i = 0; i < p.Chemins.size(); ++i) {
            QFile f(p.Chemins[i]);
            if (!f.open(QIODevice::ReadOnly)) continue;
            const qint64 lus = f.read(lot.data() + fin, lot.size() - fin);
            if (lus <= 0) continue;
            TypeEmpreinteMD5 empreinte;
            EmpreinteMD5(lot.constData() + fin, size_t(lus), empreinte);
            if (EmpreinteMD5VersHexa(empreinte).compare(p.Empreintes[i], Qt::CaseInsensitive) == 0)
                fin += qsizetype(lus);
        }
        lot.truncate(fin);
        benchmark::DoNotOptimize(lot.constData());
    }
}
BENCHMARK(BM_Photos_LotClasse300_LectureVerifiee)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
