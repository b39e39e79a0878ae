// Drawing helpers of the skinned controls: the parent's background under a control, a glyph
// with its caption, a dotted focus outline, a skin element's state picture, and the window
// shapes of skinned controls.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <cstdint>

#include "ui/kit/skin/Couleurs.h"

class QFontMetrics;
class QPainter;
class QWidget;

namespace orv {

struct TElementSkin;

enum TButtonLayout : uint8_t { blGlyphLeftSkin, blGlyphRightSkin, blGlyphTopSkin, blGlyphBottomSkin };

enum class TGenreRegionControle : uint8_t {
    Arrondi,  // every skinned control but the combo box
    Encoche,  // the combo box
};

struct TPositionsGlypheTexte {
    QPoint Glyphe;
    QPoint Texte;
};

// The picture with every pixel of that colour made transparent.
QImage SansCouleurTransparente(const QImage& AImage, TColor ACouleur);
// Paints on ACanvas what the control's parent shows under the control (nothing without a
// parent).
void DessinerFondParent(QPainter& ACanvas, QWidget* AControle);
// Glyph (AGlyphe: one rendering's size, 0 × 0 without) and caption (ATexte) positions in
// ARect; AMarge -1 centres both together.
TPositionsGlypheTexte CalculerPositionsGlypheTexte(const QRect& ARect, QSize AGlyphe, QSize ATexte,
                                                   int AMarge, TButtonLayout ALayout, int ASpacing);
// Draws rendering AEtatGlyphe (1-based) of the strip and the caption, one pixel right and
// down when pressed.
void DessinerGlypheEtTexte(QPainter& ACanvas, const QRect& ARect, int AMarge, bool AEnfonce, int AEtatGlyphe,
                           int ANumGlyphs, const QImage& AGlyphes, const QString& ACaption,
                           TButtonLayout ALayout, int ASpacing);
// Every second pixel of the border, clockwise from the top-left one, the first one only
// with APremierPoint.
void DessinerRectanglePointille(QPainter& ACanvas, const QRect& ARect, TColor ACouleur, bool APremierPoint);
// The window shape of a skinned control of that size.
QRegion CreerRegionControle(QSize ATaille, TGenreRegionControle AGenre);
// Draws the state rectangle ASource of a skin element's picture over ACible, stretched,
// tiled or in nine parts as the element says; fuchsia stays transparent.
void DessinerEtatElement(QPainter& ACanvas, const QImage& AImage, const TElementSkin& AElement,
                         const QRect& ASource, const QRect& ACible);

}  // namespace orv
