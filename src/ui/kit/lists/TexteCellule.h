// The text routines every cell painter calls: a text in a cell with margins, a text in a
// rectangle that falls back to left alignment when centring would cut it, and a centred
// multi-line text, engraved when inactive.
#pragma once

#include <QPainter>
#include <QRect>
#include <QString>
#include <cstdint>

namespace orv {

// How a text is laid in its rectangle: a set of these bits.
enum TFormatTexteBit : uint32_t {
    ftGauche = 0,
    ftCentre = 1,
    ftDroite = 2,
    ftCentreVertical = 4,
    ftBas = 8,
    ftRetourLigne = 16,  // word wrapping (otherwise a single line)
    ftEllipse = 32,      // an ellipsis where the text is cut
};
using TFormatTexte = uint32_t;

// Draws ATexte in ARect with a transparent background, clipped to the rectangle. A
// centred text wider than the rectangle loses 3 pixels on each side and, unless wrapped,
// its centring. An "&" is drawn as it stands.
void DessinerTexteDansRect(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                           TFormatTexte AFormat);
// Fills ARect with the painter's brush, then draws the text in it less AMargeHorizontale on
// the left and right and AMargeHaut at the top.
void DessinerTexteCellule(QPainter& ACanvas, const QRect& ARect, int AMargeHorizontale, int AMargeHaut,
                          const QString& ATexte, TFormatTexte AFormat);
// Fills ARect, then centres the word-wrapped text; inactive, it is engraved (light one pixel
// right and down, then dark in place).
void DessinerTexteCentreMultiLigne(QPainter& ACanvas, const QRect& ARect, const QString& ATexte, bool AActif);

}  // namespace orv
