// The print engine's drawing toolbox over a QPainter: unit conversion between the output
// device's pixels, the screen's, centimetres, inches, millimetres and points, and the
// stateless drawing operations (frames, fills, lines, ellipses, and text fitted to a
// rectangle: shrunk, cut with a cut mark, wrapped over lines).
#pragma once

#include <QFont>
#include <QFontMetrics>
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
    static void DessinerEllipseSurCanvas(QPainter& ACanvas, int Xc, int Yc, int a, int b,
                                         Qt::PenStyle AStylePen, TColor AColorPen,
                                         TColor AColorBrush);  // clNone: no fill
    // Black on a light background (0.299 R + 0.587 G + 0.114 B above 100), white otherwise.
    static TColor CouleurTexteSurFond(TColor ACouleurFond);
    // The twelve colours of the palette by index modulo 12; white for a negative index.
    static TColor GetCouleurPalette(int AIndicePalette);
    // The rectangle shrunk about its centre to ATauxReduction of its size.
    static QRect ReduireRect(const QRect& ARect, double ATauxReduction);
    // The centred square of side min(ratio × height, ratio × width).
    static QRect ReductionCarre(const QRect& ARect, double ARapportCarreRect);

    // The text cut, character by character from its end, until it with the cut mark fits
    // AWidth; the mark alone when nothing fits.
    static QString TronquerTexte(const QFontMetrics& AMesure, int ALargeur, const QString& ATexteCoupure,
                                 const QString& ATexte);
    // The text at its alignment in the rectangle, cut first with ACouperSiDepasse.
    static void EcrireTexte(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                            TAlignment AAlignHoriz, TAlignment AAlignVert, bool ACouperSiDepasse,
                            const QString& ATexteCoupure);
    // The pixel height at which the text fits the rectangle; 0 for an empty rectangle.
    static int CalculerTaillePolice(QPainter& ACanvas, const QRect& ARect, const QString& ATexte);
    // EcrireTexte at the fitted height, never below ATailleMin pixels (when above 0).
    static void EcrireTexteAjuste(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                                  int ATailleMin, TAlignment AAlignHoriz, TAlignment AAlignVert,
                                  bool ACouperSiDepasse, const QString& ATexteCoupure);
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

}  // namespace orv
