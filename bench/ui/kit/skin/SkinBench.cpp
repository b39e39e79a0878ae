// Recolouring every picture of a skin data on a change of colour set, beside copying the
// same pictures; a hit of the image cache, beside a QHash lookup of the same key.
#include <benchmark/benchmark.h>

#include <QHash>
#include <QImage>

#include "ui/kit/skin/CacheImages.h"
#include "ui/kit/skin/GestionSkin.h"

namespace {

using namespace orv;

// The main window's skin data as the server makes it: the skin file's pictures, the
// common ones and position 0's own.
Ref<TGestionSkinOV> GestionSkinBanc() {
    return Ref<TGestionSkinOV>(Creer<TGestionSkinOV>(QStringLiteral("OVSkin2012.skn")));
}

void BM_Skin_RecolorerImages(benchmark::State& state) {
    Ref<TGestionSkinOV> gestion = GestionSkinBanc();
    TKXbsSkinData* d = gestion->GetSkinData(0);
    int n = 0;
    for (auto _ : state) {
        d->SetSkinJeuxCouleurs(JeuCouleursPredefini(++n % 2 ? 7 : 5));
        benchmark::DoNotOptimize(d->Image(QStringLiteral("Btn3Points")));
    }
    state.counters["images"] = double(d->NombreImages() + d->ImagesSkin().size());
}
BENCHMARK(BM_Skin_RecolorerImages)->Unit(benchmark::kMillisecond);

void BM_Skin_RecolorerImages_Baseline(benchmark::State& state) {
    Ref<TGestionSkinOV> gestion = GestionSkinBanc();
    TKXbsSkinData* d = gestion->GetSkinData(0);
    std::vector<QImage> images;
    for (const auto& i : d->ImagesSkin()) images.push_back(i.Image);
    for (const QString& nom : TGestionSkin::ImagesCommunes()) images.push_back(*d->Image(nom));
    for (const auto& i : TGestionSkinOV::ImagesPosition(0)) images.push_back(*d->Image(i.Nom));
    for (auto _ : state) {
        std::vector<QImage> copies;
        copies.reserve(images.size());
        for (const QImage& i : images) copies.push_back(i.copy());
        benchmark::DoNotOptimize(copies.data());
    }
}
BENCHMARK(BM_Skin_RecolorerImages_Baseline)->Unit(benchmark::kMillisecond);

QStringList NomsCacheBanc() {
    return {"VerrouVert",           "VerrouRouge",        "PinceauBleu",  "PinceauRouge",
            "CoursPerso",           "EtatEnEchec",        "i+Vert",       "i+Rouge",
            "RencontrePrioritaire", "DiagFicheCoursVoeu", "CarreBlanc16", "CarreOrange16"};
}

void BM_CacheImages_Touche(benchmark::State& state) {
    Ref<TGestionCacheImages> cache(Creer<TGestionCacheImages>());
    for (const QString& nom : NomsCacheBanc()) cache->Image(TClasseGraphique::Png, nom, false);
    const QString nom = QStringLiteral("PinceauRouge");
    for (auto _ : state) benchmark::DoNotOptimize(cache->Image(TClasseGraphique::Png, nom, false));
}
BENCHMARK(BM_CacheImages_Touche);

void BM_CacheImages_Touche_Baseline(benchmark::State& state) {
    QHash<QString, TGraphique*> table;
    std::vector<std::unique_ptr<TGraphique>> graphiques;
    for (const QString& nom : NomsCacheBanc()) {
        graphiques.push_back(ChargerGraphiqueRessource(TClasseGraphique::Png, nom));
        table.insert(QStringLiteral("TKXPngImage-#") + nom, graphiques.back().get());
    }
    const QString nom = QStringLiteral("PinceauRouge");
    for (auto _ : state) benchmark::DoNotOptimize(table.value(QStringLiteral("TKXPngImage-#") + nom));
}
BENCHMARK(BM_CacheImages_Touche_Baseline);

}  // namespace

namespace {

// What the server's start adds for the kit: the skin manager with its two colour sets, the
// image cache and 36 pictures, as many as the server's (twelve drawn ones, the others missing
// and answered by the small empty picture); the lettered ones need fonts and are left out.
void BM_Skin_DemarrageKit(benchmark::State& state) {
    const QStringList noms = NomsCacheBanc();
    for (auto _ : state) {
        Ref<TGestionSkinOV> gestion = GestionSkinBanc();
        gestion->SetJeuCouleurs(0, JeuCouleursPredefini(7));
        gestion->SetJeuCouleurs(1, JeuCouleursPredefini(JeuGris));
        Ref<TGestionCacheImages> cache(Creer<TGestionCacheImages>());
        for (int k = 0; k < 3; ++k)  // about the server's 35
            for (const QString& nom : noms)
                cache->Image(TClasseGraphique::Png, nom + (k ? QString::number(k) : QString()), false);
        benchmark::DoNotOptimize(cache->Nombre());
    }
}
BENCHMARK(BM_Skin_DemarrageKit)->Unit(benchmark::kMillisecond);

}  // namespace
