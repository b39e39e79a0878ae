/*
 * Paints cell texts with the painter's current font, brush and pen. DessinerTexteCellule fills the
 * cell and hands the text to DessinerTexteDansRect, which adapts the layout to the room left; the
 * multi-line routine measures and centres by itself. Painter state changed for the text is saved
 * and restored, so the caller's clip and pen survive.
 */
#include "ui/kit/lists/TexteCellule.h"

#include <QApplication>
#include <QPalette>

namespace orv {

namespace {
int DrapeauxQt(TFormatTexte f) {
    // Centring wins over right or bottom when both bits are set; with neither, the text goes left
    // and top.
    int a = (f & ftCentre) ? Qt::AlignHCenter : (f & ftDroite) ? Qt::AlignRight : Qt::AlignLeft;
    a |= (f & ftCentreVertical) ? Qt::AlignVCenter : (f & ftBas) ? Qt::AlignBottom : Qt::AlignTop;
    a |= (f & ftRetourLigne) ? Qt::TextWordWrap : Qt::TextSingleLine;
    return a;
}
}  // namespace

void DessinerTexteDansRect(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                           TFormatTexte AFormat) {
    QRect r = ARect;
    const QFontMetrics fm = ACanvas.fontMetrics();
    // Centring needs a rectangle at least 3 pixels wider than the text: in 100 pixels a text of 97
    // stays centred and one of 98 does not.
    if ((AFormat & ftCentre) && fm.horizontalAdvance(ATexte) + 4 > r.width() + 1) {
        r.adjust(3, 0, -3, 0);
        if (!(AFormat & ftRetourLigne)) AFormat &= ~TFormatTexte(ftCentre);
    }
    QString texte = ATexte;
    // Measured after the narrowing above, so the ellipsis fits the width actually drawn in.
    if ((AFormat & ftEllipse) && !(AFormat & ftRetourLigne))
        texte = fm.elidedText(ATexte, Qt::ElideRight, r.width());
    ACanvas.save();
    ACanvas.setBackgroundMode(Qt::TransparentMode);
    // Intersecting keeps the clip already set by the caller.
    ACanvas.setClipRect(r, Qt::IntersectClip);
    ACanvas.drawText(r, DrapeauxQt(AFormat), texte);
    ACanvas.restore();
}

void DessinerTexteCellule(QPainter& ACanvas, const QRect& ARect, int AMargeHorizontale, int AMargeHaut,
                          const QString& ATexte, TFormatTexte AFormat) {
    ACanvas.fillRect(ARect, ACanvas.brush());
    DessinerTexteDansRect(ACanvas, ARect.adjusted(AMargeHorizontale, AMargeHaut, -AMargeHorizontale, 0),
                          ATexte, AFormat);
}

void DessinerTexteCentreMultiLigne(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                                   bool AActif) {
    ACanvas.fillRect(ARect, ACanvas.brush());
    if (ATexte.isEmpty()) return;
    // The height of 100000 leaves the wrapped text room to grow, so only the width limits it.
    const QRect mesure =
        ACanvas.fontMetrics().boundingRect(QRect(0, 0, ARect.width(), 100000), Qt::TextWordWrap, ATexte);
    QRect r = ARect;
    // The 4 pixels held back keep the narrowed rectangle wider than the measured text: 100 pixels
    // with a text of 60 leave 36, so an inactive text loses 18 on each side and still has 64.
    const int jeuH = r.width() - mesure.width() - 4, jeuV = r.height() - mesure.height();
    if (jeuH > 0) {
        const int d = (jeuH - (AActif ? 1 : 0)) / 2;
        r.adjust(d, 0, -d, 0);
    }
    if (jeuV > 0) {
        const int d = (jeuV - (AActif ? 1 : 0)) / 2;
        r.adjust(0, d, 0, -d);
    }
    const int drapeaux = Qt::AlignCenter | Qt::TextWordWrap;
    ACanvas.save();
    ACanvas.setBackgroundMode(Qt::TransparentMode);
    if (AActif) {
        ACanvas.drawText(r, drapeaux, ATexte);
    } else {
        const QPalette pal = QApplication::palette();
        ACanvas.setPen(pal.color(QPalette::Light));
        ACanvas.drawText(r.translated(1, 1), drapeaux, ATexte);
        ACanvas.setPen(pal.color(QPalette::Dark));
        ACanvas.drawText(r, drapeaux, ATexte);
    }
    ACanvas.restore();
}

}  // namespace orv
