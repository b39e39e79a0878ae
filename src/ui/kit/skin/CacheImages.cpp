/*
 * Keeps pictures under a key made of class and name. A request tries the exact spelling, then the
 * upper-case key, and on a miss asks a processor or loads the resource. FIndexExact holds plain
 * pointers to pictures owned by FCache, so whatever removes from FCache must clear the index too.
 * A helper object, registered for language changes during the cache's lifetime, empties both.
 */
#include "ui/kit/skin/CacheImages.h"

#include "foundation/runtime/Extensions.h"

namespace orv {

// Both notifications empty the cache.
class TNotifiableGestionCacheImages : public TObjetInterfacable,
                                      public virtual INotifiableChangementDeLangue {
    ORV_INTERFACES(TObjetInterfacable, INotifiableChangementDeLangue)
public:
    explicit TNotifiableGestionCacheImages(TGestionCacheImages* ACache)
        : TObjetInterfacable(true), FCache(ACache) {}
    bool AvantChangementDeLangue(TypeHandleModule) override {
        if (FCache) FCache->Vider();
        return true;
    }
    // Empties a second time because pictures requested since the first notification would have
    // been cached again.
    void ApresChangementDeLangue(TypeHandleModule) override {
        if (FCache) FCache->Vider();
    }
    TGestionCacheImages* FCache;
};

TGestionCacheImages::TGestionCacheImages()
    : TObjetInterfacable(true), FNotifiable(Creer<TNotifiableGestionCacheImages>(this)) {
    TChangementDeLangue::EnregistrerNotifiable(FNotifiable.get());
}

// The helper is reference-counted and may outlive the cache, so its back pointer is cleared; its
// methods test for that.
TGestionCacheImages::~TGestionCacheImages() {
    TChangementDeLangue::DesenregistrerNotifiable(FNotifiable.get());
    FNotifiable->FCache = nullptr;
}

INotifiableChangementDeLangue* TGestionCacheImages::Notifiable() const {
    return FNotifiable.get();
}

QString TGestionCacheImages::CleImage(const QString& ANom, TClasseGraphique AClasse) {
    return NomClasseGraphique(AClasse) + QStringLiteral("-#") + ANom;
}

TGraphique* TGestionCacheImages::Image(TClasseGraphique AClasse, const QString& ANom, bool ACopie) {
    const QString demandee = CleImage(ANom, AClasse);
    if (!ACopie)
        if (TGraphique* g = FIndexExact.value(demandee)) return g;
    const QString cle = demandee.toUpper();
    auto it = FCache.find(cle);
    if (it == FCache.end()) {
        // A processor takes precedence over the resource of the same key, but is consulted only on
        // a miss: registering one later does not replace a picture already cached.
        auto t = FTraitements.find(cle);
        std::unique_ptr<TGraphique> g =
            t != FTraitements.end() ? t->second->Traitement() : ChargerGraphiqueRessource(AClasse, ANom);
        if (!g) g = ChargerGraphiqueRessource(TClasseGraphique::Autre, ANom);
        // Stored under the requested key even when the fallback class supplied it, so the failed
        // load is not repeated.
        it = FCache.emplace(cle, std::move(g)).first;
    }
    FIndexExact.insert(demandee, it->second.get());
    if (!ACopie) return it->second.get();
    return new TGraphique(*it->second);
}

void TGestionCacheImages::AjouterTraitement(const QString& ACle,
                                            std::unique_ptr<TTraitementImage> ATraitement) {
    FTraitements[ACle.toUpper()] = std::move(ATraitement);
}

void TGestionCacheImages::PurgerImagesVariables() {
    // The index is emptied whole because several spellings may point to one erased picture; later
    // requests refill it from FCache.
    FIndexExact.clear();
    for (const QString& variable : VariantesDaltonien()) FCache.erase(variable.toUpper());
}

Ref<IGestionCacheImages> ExtensionCacheImages() {
    return ExtensionEnregistree<IGestionCacheImages>();
}

TGraphique* ImageDuCache(const QString& ANom, TClasseGraphique AClasse, bool ACopie) {
    Ref<IGestionCacheImages> cache = ExtensionCacheImages();
    return cache ? cache->Image(AClasse, ANom, ACopie) : nullptr;
}

}  // namespace orv
