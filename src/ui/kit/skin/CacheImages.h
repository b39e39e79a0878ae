// The image cache: each picture loaded once from the program's resources, or produced by a
// registered processor, kept until the program ends or the interface language changes, and
// handed out by name and graphic class. Registered as IGestionCacheImages.
#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <memory>

#include "foundation/application/ChangementDeLangue.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {

struct IGestionCacheImages : virtual IInterface {
    ORV_INTERFACE_ID("{61D38BE1-8361-4210-A72C-F5B20F6DD396}");
    // The cached picture (the caller must not free it), or with ACopie a copy the caller
    // owns. Never null: a missing resource gives a small empty picture, cached too.
    virtual TGraphique* Image(TClasseGraphique AClasse, const QString& ANom, bool ACopie) = 0;
    // Registers a processor under a key made by CleImage; the cache owns it.
    virtual void AjouterTraitement(const QString& ACle, std::unique_ptr<TTraitementImage> ATraitement) = 0;
    virtual QString CleImage(const QString& ANom, TClasseGraphique AClasse) = 0;
    // Drops the pictures that depend on the display mode (the colour-blind variants).
    virtual void PurgerImagesVariables() = 0;
};

class TNotifiableGestionCacheImages;

class TGestionCacheImages : public TObjetInterfacable, public virtual IGestionCacheImages {
    ORV_INTERFACES(TObjetInterfacable, IGestionCacheImages)
public:
    TGestionCacheImages();
    ~TGestionCacheImages() override;
    TGraphique* Image(TClasseGraphique AClasse, const QString& ANom, bool ACopie) override;
    void AjouterTraitement(const QString& ACle, std::unique_ptr<TTraitementImage> ATraitement) override;
    QString CleImage(const QString& ANom, TClasseGraphique AClasse) override;
    void PurgerImagesVariables() override;

    void Vider() {
        FIndexExact.clear();
        FCache.clear();
    }
    int Nombre() const { return int(FCache.size()); }
    bool Contient(const QString& ACle) const { return FCache.contains(ACle.toUpper()); }
    // What the language changes are told to.
    INotifiableChangementDeLangue* Notifiable() const;

private:
    // Keys compared without case.
    std::map<QString, std::unique_ptr<TGraphique>> FCache;
    std::map<QString, std::unique_ptr<TTraitementImage>> FTraitements;
    // The keys as asked, to the cached picture: a hit costs one hash lookup.
    QHash<QString, TGraphique*> FIndexExact;
    Ref<TNotifiableGestionCacheImages> FNotifiable;
};

// The registered image cache; nil when absent.
Ref<IGestionCacheImages> ExtensionCacheImages();
// A picture of the registered cache (PNG by default); nil without a cache.
TGraphique* ImageDuCache(const QString& ANom, TClasseGraphique AClasse = TClasseGraphique::Png,
                         bool ACopie = false);

}  // namespace orv
