// The image cache: one object per name and class, processors, language changes and the
// pictures that depend on the display mode.
#include <gtest/gtest.h>

#include "ui/kit/skin/CacheImages.h"

namespace orv {
namespace {

// With false as the last argument the cache hands out the object it keeps, so a second request for
// the same class and name must return the same pointer. The class is part of the key: the Png and
// the Bitmap of one name are two entries.
TEST(CacheImages, MemeNomMemeClasseMemeObjet) {
    Ref<TGestionCacheImages> cache(Creer<TGestionCacheImages>());
    TGraphique* a = cache->Image(TClasseGraphique::Png, "VerrouVert", false);
    EXPECT_EQ(cache->Image(TClasseGraphique::Png, "verrouvert", false), a);  // keys without case
    TGraphique* b = cache->Image(TClasseGraphique::Bitmap, "VerrouVert", false);
    EXPECT_NE(a, b);
    EXPECT_EQ(cache->Nombre(), 2);
    // With true the caller gets an object of its own, which the unique_ptr deletes. Its pixels
    // equal those of the cached one, but it is not an entry itself.
    std::unique_ptr<TGraphique> copie(cache->Image(TClasseGraphique::Png, "VerrouVert", true));
    EXPECT_NE(copie.get(), a);
    EXPECT_EQ(copie->Image, a->Image);
    EXPECT_EQ(cache->CleImage("X", TClasseGraphique::Png), "TKXPngImage-#X");
    // A missing resource: the small empty picture, cached like any other.
    EXPECT_EQ(cache->Image(TClasseGraphique::Png, "Absente", false)->Image.size(), QSize(2, 2));
    // Two entries for VerrouVert plus Absente make 3; the separate copy made above is not counted.
    EXPECT_EQ(cache->Nombre(), 3);
}

TEST(CacheImages, ChangementDeLangueRecharge) {
    Ref<TGestionCacheImages> cache(Creer<TGestionCacheImages>());
    cache->Image(TClasseGraphique::Png, "VerrouVert", false);
    EXPECT_TRUE(cache->Notifiable()->AvantChangementDeLangue(0));
    // This request falls between the two notifications, so it checks that a picture fetched during
    // the change does not survive it: the count is 0 afterwards, and the next request loads the
    // picture again.
    cache->Image(TClasseGraphique::Png, "VerrouVert", false);
    cache->Notifiable()->ApresChangementDeLangue(0);
    EXPECT_EQ(cache->Nombre(), 0);
    EXPECT_EQ(cache->Image(TClasseGraphique::Png, "VerrouVert", false)->Image.size(), QSize(16, 16));
    EXPECT_TRUE(cache->Contient(cache->CleImage("VerrouVert", TClasseGraphique::Png)));
}

TEST(CacheImages, TraitementEtPurgeDesImagesVariables) {
    Ref<TGestionCacheImages> cache(Creer<TGestionCacheImages>());
    // The processor is registered under the key of CoursFixe but starts from another picture,
    // CarreOrange16, and writes an F on it. The result therefore keeps the 16 by 16 size of its
    // source while its pixels differ from it.
    cache->AjouterTraitement(
        cache->CleImage("CoursFixe", TClasseGraphique::Png),
        std::make_unique<TTraitementImageEcriture>(TClasseGraphique::Png, "CarreOrange16", "F", "Arial", 9,
                                                   clWhite, QFont::Bold));
    TGraphique* f = cache->Image(TClasseGraphique::Png, "CoursFixe", false);
    EXPECT_EQ(f->Image.size(), QSize(16, 16));
    EXPECT_NE(f->Image, ChargerGraphiqueRessource(TClasseGraphique::Png, "CarreOrange16")->Image);

    // The declaration is not tied to this cache object, so it outlives the test unless it is
    // forgotten at the end. It is what makes the purge drop PinceauRouge while CoursFixe stays.
    DeclarerVarianteDaltonien(TClasseGraphique::Png, "PinceauRouge");
    cache->Image(TClasseGraphique::Png, "PinceauRouge", false);
    cache->PurgerImagesVariables();
    EXPECT_FALSE(cache->Contient(cache->CleImage("PinceauRouge", TClasseGraphique::Png)));
    EXPECT_TRUE(cache->Contient(cache->CleImage("CoursFixe", TClasseGraphique::Png)));
    OublierVariantesDaltonien();
}

TEST(CacheImages, ExtensionAbsenteDonneNil) {
    EXPECT_FALSE(ExtensionCacheImages());
    EXPECT_EQ(ImageDuCache("VerrouVert"), nullptr);
}

}  // namespace
}  // namespace orv
