// The print engine's drawing toolbox over a QPainter: unit conversion between the output
// device's pixels, the screen's, centimetres, inches, millimetres and points, and the
// stateless drawing operations (frames, fills, lines, hatching, ellipses, pictures, and text
// fitted to a rectangle: shrunk, cut with a cut mark, wrapped over lines, written vertically
// or at an angle), and the traces of the layout's zones.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "foundation/types/ConversionChaine.h"
#include "ui/kit/skin/Couleurs.h"

namespace orv {

using TypePica = int32_t;  // whole typographic points (1/72 inch)

enum TypeTraitCellule : uint8_t { impTraitHaut, impTraitBas, impTraitGauche, impTraitDroite, impTraitCadre };
using TypeTraitsCellule = uint8_t;  // bit i for member i
constexpr TypeTraitsCellule Trait(TypeTraitCellule AT) {
    return TypeTraitsCellule(1u << AT);
}

// TAlignment serves both axes: taLeftJustify is left or top, taRightJustify right or bottom.
inline constexpr TAlignment taLeftJustify = TAlignment::taLeftJustify;
inline constexpr TAlignment taRightJustify = TAlignment::taRightJustify;
inline constexpr TAlignment taCenter = TAlignment::taCenter;

// The background colour that stands for the canvas's brush colour.
inline constexpr TColor clDefault = 0x20000000;

// A font turned by an angle: QFont carries no escapement, so the turn travels beside it
// and the writing operations turn the painter instead.
struct TPoliceInclinee {
    QFont Police;
    int Angle = 0;  // tenths of a degree, counter-clockwise
};

// Converts measures from the resolutions of the output device and of the screen, both in
// dots per inch, fixed at creation.
class TConvertisseurUnitesImp {
public:
    TConvertisseurUnitesImp(int APpiSortieX, int APpiSortieY, int APpiEcranX = 96, int APpiEcranY = 96)
        : FPixelsPerInchPrinterX(APpiSortieX),
          FPixelsPerInchPrinterY(APpiSortieY),
          FPixelsPerInchScreenX(APpiEcranX),
          FPixelsPerInchScreenY(APpiEcranY) {}
    // The device's resolutions (a printer, a PDF writer, an image).
    explicit TConvertisseurUnitesImp(const QPaintDevice& ASortie, int APpiEcranX = 96, int APpiEcranY = 96);

    int InchesEnPixelsX(long double AInches) const;
    int InchesEnPixelsY(long double AInches) const;
    int CentimetresEnPixelsX(long double ACms) const;
    int CentimetresEnPixelsY(long double ACms) const;
    int PicasEnPixelsY(long double APicas) const;
    long double PixelsYEnPicas(int APix) const;
    // In tenths of a millimetre.
    long double PixelsEnMillimetresX(int APix) const;
    long double PixelsEnMillimetresY(int APix) const;
    int MillimetresEnPixelsEcranX(long double AMms) const;
    int MillimetresEnPixelsEcranY(long double AMms) const;
    long double PixelsEcranXEnMillimetres(int APix) const;
    long double PixelsEcranYEnMillimetres(int APix) const;
    int PixelsEnPixelsEcranX(int APix) const;
    int PixelsEnPixelsEcranY(int APix) const;
    int PixelsEcranEnPixelsX(int APix) const;
    int PixelsEcranEnPixelsY(int APix) const;

    int PpiSortieX() const { return FPixelsPerInchPrinterX; }
    int PpiSortieY() const { return FPixelsPerInchPrinterY; }

private:
    int FPixelsPerInchPrinterX, FPixelsPerInchPrinterY;  // output device, dots per inch
    int FPixelsPerInchScreenX, FPixelsPerInchScreenY;    // screen, dots per inch
};

class TDessinImp {
public:
    TDessinImp() = delete;

    // With impTraitCadre the closed outline; otherwise each side asked for.
    static void EncadrerRect(QPainter& ACanvas, const QRect& ARect, TypeTraitsCellule ATraits);
    // A solid fill; AEpaisseurBord extends the right and bottom edges first.
    static void PeindreRect(QPainter& ACanvas, const QRect& ARect, TColor AColor, int AEpaisseurBord = 0);
    static void TracerTrait(QPainter& ACanvas, int X1, int Y1, int X2, int Y2);
    // The line in that colour and style; the pen is put back.
    static void TracerTraitDeCouleur(QPainter& ACanvas, int X1, int Y1, int X2, int Y2, TColor ACouleurTrait,
                                     Qt::PenStyle AStyleTrait);
    // Bands of AEpaisseurPen one-pixel lines at 45 degrees, from the top (or right) edge down
    // to the left (or bottom) edge, one band every AEspacement pixels along the top edge
    // from ARect.left() + APosXDepart; a band begun left of the rectangle shows its rest at
    // the left edge. The pen is put back.
    static void TracerHachureRect(QPainter& ACanvas, const QRect& ARect, int AEspacement, TColor ACouleur,
                                  int AEpaisseurPen, int APosXDepart);
    static void DessinerEllipseSurCanvas(QPainter& ACanvas, int Xc, int Yc, int a, int b,
                                         Qt::PenStyle AStylePen, TColor AColorPen,
                                         TColor AColorBrush);  // clNone: no fill
    static void DessinerCercleSurCanvas(QPainter& ACanvas, int Xc, int Yc, int r, Qt::PenStyle AStylePen,
                                        TColor AColorPen, TColor AColorBrush);
    // The parallelogram leaning by AAngle degrees between the heights (ACoeffHauteur - 1) × h
    // and ACoeffHauteur × h above the rectangle's bottom, filled with AColor.
    static void EncadrerParallelogramme(QPainter& ACanvas, const QRect& ARect, double AAngle,
                                        double ACoeffHauteur, TColor AColor);
    // Black on a light background (0.299 R + 0.587 G + 0.114 B above 100), white otherwise.
    static TColor CouleurTexteSurFond(TColor ACouleurFond);
    // The twelve colours of the palette by index modulo 12; white for a negative index.
    static TColor GetCouleurPalette(int AIndicePalette);
    // The rectangle shrunk about its centre to ATauxReduction of its size.
    static QRect ReduireRect(const QRect& ARect, double ATauxReduction);
    // The centred square of side min(ratio × height, ratio × width).
    static QRect ReductionCarre(const QRect& ARect, double ARapportCarreRect);

    // The picture stretched into the rectangle from one 32-bit copy of its pixels, laid on
    // AColorFondImage where it is transparent (clDefault: the canvas's brush colour), in
    // greys with ANiveauDeGris; nothing for a null picture.
    static void DessinerImageSurCanvas(QPainter& ACanvas, const QRect& ARect, const QImage& AImage,
                                       bool ANiveauDeGris, TColor AColorFondImage);
    // Where the picture goes in the rectangle keeping its proportions: aligned by AAlign
    // across, centred down; the rectangle itself for a null picture.
    static QRect GetRectangleLimiteImage(QPainter& ACanvas, const QRect& ARect, const QImage& AImage,
                                         TAlignment AAlign);

    // A QFont holds no resolution of its own: AResolutionPolice is the one its size was
    // given for. When it differs from APixelsPerInch, the font keeps its point size at
    // APixelsPerInch (its pixel size follows), AResolutionPolice becomes APixelsPerInch, and
    // the answer is true.
    static bool AdapterResolutionFont(int APixelsPerInch, QFont& AFont, int& AResolutionPolice);
    // The model turned by AAngle tenths of a degree: its pixel height, weight (bold or
    // normal), italic, underline, strike-out, family and pitch.
    static TPoliceInclinee CreerPoliceInclinee(const QFont& AModele, int AAngle);

    // The text cut, character by character from its end, until it with the cut mark fits
    // AWidth; the mark alone when nothing fits.
    static QString TronquerTexte(const QFontMetrics& AMesure, int ALargeur, const QString& ATexteCoupure,
                                 const QString& ATexte);
    // The text at its alignment in the rectangle, cut first with ACouperSiDepasse.
    static void EcrireTexte(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                            TAlignment AAlignHoriz, TAlignment AAlignVert, bool ACouperSiDepasse,
                            const QString& ATexteCoupure);
    // The pixel height at which the text fits the rectangle, never above the font's own
    // size; 0 for an empty rectangle.
    static int CalculerTaillePolice(QPainter& ACanvas, const QRect& ARect, const QString& ATexte);
    // With AEstTexteVertical, for a text written upwards: width and height exchanged.
    static int CalculerTaillePolice(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                                    bool AEstTexteVertical);
    // Minus the pixel height at which the text turned by AAngle degrees fits the rectangle's
    // height (lowered a point at a time); 0 for an empty rectangle.
    static int CalculerTaillePoliceAvecAngle(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                                             double AAngle);
    // The pixel height at which the widest line fits ALargeur; the font's own without lines.
    static int CalculerTaillePoliceMultiLigne(QPainter& ACanvas, int ALargeur, const QStringList& AStrs);
    // EcrireTexte at the fitted height, never below ATailleMin pixels (when above 0).
    static void EcrireTexteAjuste(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                                  int ATailleMin, TAlignment AAlignHoriz, TAlignment AAlignVert,
                                  bool ACouperSiDepasse, const QString& ATexteCoupure);
    // EcrireTexteVertical at the height fitted to the rectangle turned a quarter.
    static void EcrireTexteVerticalAjuste(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                                          int ATailleMin, TAlignment AAlignHoriz, TAlignment AAlignVert,
                                          bool ACouperSiDepasse, const QString& ATexteCoupure);
    // The text written upwards at its alignment in the rectangle, cut first to the
    // rectangle's height with ACouperTexte.
    static void EcrireTexteVertical(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                                    TAlignment AAlignHoriz, TAlignment AAlignVert, bool ACouperTexte,
                                    const QString& ATexteCoupure);
    // The text turned by AAngle degrees, starting near the rectangle's bottom at AAlignHoriz.
    static void EcrireTexteAvecAngle(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                                     double AAngle, TAlignment AAlignHoriz);
    // The text in the canvas font turned by AAngle degrees, from the bottom left, clipped to
    // the rectangle.
    static void EcrireTexteIncline(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                                   double AAngle);
    // A left and a right text on one line: the font shrinks (never below |ATailleMin|
    // pixels) when together they fill 99.9 % of the width; that font stays on the canvas.
    static void EcrireTextesDroiteEtGaucheAjustes(QPainter& ACanvas, const QRect& ARect,
                                                  const QString& ATexteDroite, const QString& ATexteGauche,
                                                  int ATailleMin, TAlignment AAlignVert);
    // The text wrapped on the rectangle's width, as many lines as fit; the lines that do
    // not fit join the last visible one, which ends with the cut mark. False when nothing
    // fits, or when a word had to be broken (the text then goes on one line).
    // The lines EcrireTexteMultiligne writes, each with its band; same answer.
    struct TLigneDisposee {
        QRect Rect;
        QString Texte;
    };
    static bool DisposerTexteMultiligne(const QFontMetrics& AMesure, const QRect& ARect,
                                        const QString& ATexte, TAlignment AAlignVert, int AMargeVertical,
                                        const QString& ASeparateur, std::vector<TLigneDisposee>& ALignes);
    static bool EcrireTexteMultiligne(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                                      TAlignment AAlignHoriz, TAlignment AAlignVert, int AMargeVertical,
                                      const QString& ASeparateur, const QString& ATexteCoupure);
    // The font's name, and its height from points through the converter.
    static void FixerPolice(QFont& APolice, const QString& ANomPolice, TypePica AHauteur,
                            const TConvertisseurUnitesImp& AConvertisseur);
};

// The layout's zones drawn when a report is traced: dash-dot outlines and lines in a colour,
// with their names written in them. Pen and font are put back.
class TTraceDebug {
public:
    TTraceDebug() = delete;

    // The text in AColor at 60 points, shrunk to fit (5 pixels at least), centred, cut with ".".
    static void TraceTexte(QPainter& ACanvas, const QRect& ARect, TColor AColor, const QString& ATexte);
    // The rectangle's dash-dot outline, then the text inside it when there is one.
    static void TraceZone(QPainter& ACanvas, const QRect& ARect, TColor AColor, const QString& ATexte);
    // The dash-dot line and, with a text, the text in the band of one text height above AY1
    // (below it with ATexteDessous), from AX1 to AX2.
    static void TraceTrait(QPainter& ACanvas, int AX1, int AY1, int AX2, int AY2, TColor AColor,
                           const QString& ATexte, bool ATexteDessous);
    static void TracerCadrePointille(QPainter& ACanvas, const QRect& ARect, TColor AColor);
};

}  // namespace orv
