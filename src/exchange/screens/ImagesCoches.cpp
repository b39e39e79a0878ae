/*
 * Loads PNG tick pictures from the resources with fuchsia as their transparent colour, and paints
 * a picture centred in a rectangle.
 */
#include "exchange/screens/ImagesCoches.h"

#include <QPainter>
#include <memory>

#include "ui/kit/skin/Graphiques.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {

QImage ImageCoche(const QString& ANom) {
    std::unique_ptr<TGraphique> g = ChargerGraphiqueRessource(TClasseGraphique::Png, ANom);
    g->Transparent = true;
    g->CouleurTransparente = clFuchsia;
    return g->ImageAffichable();
}

void DessinerImageCentree(QPainter& APeintre, const QRect& ARect, const QImage& AImage) {
    // A 16 pixel wide picture in a 20 pixel cell starts 2 pixels in; a larger one overhangs the
    // rectangle.
    APeintre.drawImage(ARect.left() + (ARect.width() - AImage.width()) / 2,
                       ARect.top() + (ARect.height() - AImage.height()) / 2, AImage);
}

}  // namespace orv
