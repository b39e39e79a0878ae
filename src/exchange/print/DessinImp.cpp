/*
 * Draws report content through a QPainter: converts lengths between paper units, printer pixels
 * and screen pixels, traces shapes and images, and sizes, cuts and places text. Text goes through
 * three stages: a size is found that fits the rectangle, whatever is still too wide is cut, and
 * the line is placed by its baseline. Horizontal and multi-line text end in EcrireTexte, turned
 * text in EcrireTourne. Sizes are pixel heights measured on the painter's own device, so the same
 * call suits a screen or a printer. No state is kept between calls except what the caller's
 * painter holds, and most drawing methods restore that on leaving.
 */
#include "exchange/print/DessinImp.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>

#include "ui/kit/skin/Graphiques.h"

namespace orv {

namespace {

constexpr long double k = 0.39370078740157480316L;  // inches per centimetre
// One point is 1/72 inch, so 72 points at 600 dots per inch come to 600 pixels.
constexpr long double cPouceParPoint = 0.013888888888888888889L;

// To the nearest whole number, ties to even.
int Arrondir(long double AValeur) {
    // The tie rule comes from the floating-point rounding mode in force, whose default is to even:
    // 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyintl(AValeur));
}

// Puts the painter's pen, brush and font back on leaving, also on failure.
struct TSauvegardePeintre {
    // save() also keeps the transform, the clip and the render hints; the turned text, the clipped
    // text and the image drawing count on that to leave the caller's painter as it was.
    explicit TSauvegardePeintre(QPainter& APainter) : P(APainter) { P.save(); }
    ~TSauvegardePeintre() { P.restore(); }
    QPainter& P;
};

// Without a device, or with one that reports no resolution, 96 dots per inch stand in, so the
// sizes derived from it never fall to zero or divide by nothing.
int ResolutionY(const QPaintDevice* ADevice) {
    return ADevice && ADevice->logicalDpiY() > 0 ? ADevice->logicalDpiY() : 96;
}

// The font's em height in pixels on the device: its pixel size, or its points there.
int HauteurPixels(const QFont& APolice, const QPaintDevice* ADevice) {
    // Qt gives -1 as the pixel size of a font set in points; such a font is converted below, 12
    // points at 96 dots per inch giving 16 pixels.
    if (APolice.pixelSize() > 0) return APolice.pixelSize();
    return std::max(1, Arrondir(APolice.pointSizeF() * ResolutionY(ADevice) / 72));
}

// Changes the painter's font and leaves it changed, so a caller that must not disturb its own
// caller holds a TSauvegardePeintre. Qt refuses a pixel size of zero or less, hence the floor of
// 1.
void FixerHauteur(QPainter& ACanvas, int AHauteur) {
    QFont police = ACanvas.font();
    police.setPixelSize(std::max(1, AHauteur));
    ACanvas.setFont(police);
}

// Writes the text turned by AAngle degrees counter-clockwise, its top-left corner at
// APoint, as a turned font writes from its reference point.
void EcrireTourne(QPainter& ACanvas, QPoint APoint, double AAngle, const QString& ATexte) {
    // The metrics are taken on the painter's device because a font measured for the screen has
    // other widths on a printer.
    const QFontMetrics mesure(ACanvas.font(), ACanvas.device());
    // The origin moves to the reference point before the rotation, so the text turns about its own
    // corner and not about the page's. Both changes stay in the painter: the caller must have
    // saved it.
    ACanvas.translate(APoint);
    // QPainter turns clockwise for a positive angle, as y grows downwards; the sign is reversed to
    // get the counter-clockwise angle.
    ACanvas.rotate(-AAngle);
    // drawText places the baseline, so the text goes down by the ascent to bring its top to the
    // reference point.
    ACanvas.drawText(QPoint(0, mesure.ascent()), ATexte);
}

QPen PenTrace(TColor AColor) {
    QPen pen(VersQColor(AColor));
    pen.setStyle(Qt::DashDotLine);
    return pen;
}

}  // namespace

// --- units

TConvertisseurUnitesImp::TConvertisseurUnitesImp(const QPaintDevice& ASortie, int APpiEcranX, int APpiEcranY)
    : TConvertisseurUnitesImp(ASortie.logicalDpiX(), ASortie.logicalDpiY(), APpiEcranX, APpiEcranY) {}

// Lengths on paper are multiplied by the printer's resolution on the matching axis; X and Y are
// kept apart because a device may have different resolutions across and down.
int TConvertisseurUnitesImp::InchesEnPixelsX(long double AInches) const {
    return Arrondir(AInches * FPixelsPerInchPrinterX);
}
int TConvertisseurUnitesImp::InchesEnPixelsY(long double AInches) const {
    return Arrondir(AInches * FPixelsPerInchPrinterY);
}
// Centimetres pass through inches: 2.54 cm at 300 dots per inch give 300 pixels.
int TConvertisseurUnitesImp::CentimetresEnPixelsX(long double ACms) const {
    return Arrondir(ACms * FPixelsPerInchPrinterX * k);
}
int TConvertisseurUnitesImp::CentimetresEnPixelsY(long double ACms) const {
    return Arrondir(ACms * FPixelsPerInchPrinterY * k);
}
// The unit here is the point of 1/72 inch: a height of 12 at 600 dots per inch gives 100 pixels.
int TConvertisseurUnitesImp::PicasEnPixelsY(long double APicas) const {
    return Arrondir(APicas * cPouceParPoint * FPixelsPerInchPrinterY);
}
long double TConvertisseurUnitesImp::PixelsYEnPicas(int APix) const {
    return APix / (FPixelsPerInchPrinterY * cPouceParPoint);
}
long double TConvertisseurUnitesImp::PixelsEnMillimetresX(int APix) const {
    return APix * 2.54L * 100 / FPixelsPerInchPrinterX;
}
long double TConvertisseurUnitesImp::PixelsEnMillimetresY(int APix) const {
    return APix * 2.54L * 100 / FPixelsPerInchPrinterY;
}
// The factor 0.1 brings millimetres to centimetres, which k then turns into inches: 25.4 mm on a
// 96 dots per inch screen give 96 pixels.
int TConvertisseurUnitesImp::MillimetresEnPixelsEcranX(long double AMms) const {
    return Arrondir(AMms * 0.1L * FPixelsPerInchScreenX * k);
}
int TConvertisseurUnitesImp::MillimetresEnPixelsEcranY(long double AMms) const {
    return Arrondir(AMms * 0.1L * FPixelsPerInchScreenY * k);
}
// The inverse of MillimetresEnPixelsEcranX, left unrounded: 96 pixels at 96 dots per inch give
// 25.4 mm.
long double TConvertisseurUnitesImp::PixelsEcranXEnMillimetres(int APix) const {
    return APix * 10 / k / FPixelsPerInchScreenX;
}
long double TConvertisseurUnitesImp::PixelsEcranYEnMillimetres(int APix) const {
    return APix * 10 / k / FPixelsPerInchScreenY;
}
// Printer pixels to screen pixels, to the nearest: 100 pixels at 600 dots per inch become 16 at
// 96. The product is made in long double so that large coordinates cannot overflow an int.
int TConvertisseurUnitesImp::PixelsEnPixelsEcranX(int APix) const {
    return Arrondir(static_cast<long double>(APix) * FPixelsPerInchScreenX / FPixelsPerInchPrinterX);
}
int TConvertisseurUnitesImp::PixelsEnPixelsEcranY(int APix) const {
    return Arrondir(static_cast<long double>(APix) * FPixelsPerInchScreenY / FPixelsPerInchPrinterY);
}
// Rounds down, unlike the opposite conversion, so a converted length never exceeds its exact
// value: 10 screen pixels at 96 dots per inch are 62.5 at 600, and 62 is returned.
int TConvertisseurUnitesImp::PixelsEcranEnPixelsX(int APix) const {
    return int(std::floor(static_cast<long double>(APix) * FPixelsPerInchPrinterX / FPixelsPerInchScreenX));
}
int TConvertisseurUnitesImp::PixelsEcranEnPixelsY(int APix) const {
    return int(std::floor(static_cast<long double>(APix) * FPixelsPerInchPrinterY / FPixelsPerInchScreenY));
}

// --- shapes

void TDessinImp::EncadrerRect(QPainter& ACanvas, const QRect& ARect, TypeTraitsCellule ATraits) {
    // QRect's right and bottom are the last pixels inside: a rectangle 10 wide starting at 0 has
    // its right side drawn at 9, so the frame stays within the rectangle.
    const int l = ARect.left(), t = ARect.top(), r = ARect.right(), b = ARect.bottom();
    // The full frame wins over the single sides: it is drawn as one closed line and the other
    // flags are not looked at.
    if (ATraits & Trait(impTraitCadre)) {
        const QPoint points[] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
        ACanvas.drawPolyline(points, 5);
        return;
    }
    if (ATraits & Trait(impTraitHaut)) ACanvas.drawLine(l, t, r, t);
    if (ATraits & Trait(impTraitDroite)) ACanvas.drawLine(r, t, r, b);
    if (ATraits & Trait(impTraitBas)) ACanvas.drawLine(r, b, l, b);
    if (ATraits & Trait(impTraitGauche)) ACanvas.drawLine(l, b, l, t);
}

void TDessinImp::PeindreRect(QPainter& ACanvas, const QRect& ARect, TColor AColor, int AEpaisseurBord) {
    // The fill grows to the right and downwards only, by the border's thickness: a width of 10
    // with a border of 1 paints 11 columns from the same left edge.
    ACanvas.fillRect(ARect.adjusted(0, 0, AEpaisseurBord, AEpaisseurBord), VersQColor(AColor));
}

void TDessinImp::TracerTrait(QPainter& ACanvas, int X1, int Y1, int X2, int Y2) {
    ACanvas.drawLine(X1, Y1, X2, Y2);
}

void TDessinImp::DessinerEllipseSurCanvas(QPainter& ACanvas, int Xc, int Yc, int a, int b,
                                          Qt::PenStyle AStylePen, TColor AColorPen, TColor AColorBrush) {
    const TSauvegardePeintre sauvegarde(ACanvas);
    // clNone asks for an outline alone; any other value fills the ellipse.
    ACanvas.setBrush(AColorBrush == clNone ? QBrush(Qt::NoBrush) : QBrush(VersQColor(AColorBrush)));
    QPen pen(VersQColor(AColorPen));
    pen.setStyle(AStylePen);
    ACanvas.setPen(pen);
    // Both corners belong to the rectangle, so it is 2a+1 by 2b+1 pixels and the pixel (Xc, Yc) is
    // its exact middle.
    ACanvas.drawEllipse(QRect(QPoint(Xc - a, Yc - b), QPoint(Xc + a, Yc + b)));
}

void TDessinImp::TracerTraitDeCouleur(QPainter& ACanvas, int X1, int Y1, int X2, int Y2, TColor ACouleurTrait,
                                      Qt::PenStyle AStyleTrait) {
    const TSauvegardePeintre sauvegarde(ACanvas);
    // Starting from the current pen keeps its width; just the colour and the style are replaced.
    QPen pen = ACanvas.pen();
    pen.setColor(VersQColor(ACouleurTrait));
    pen.setStyle(AStyleTrait);
    ACanvas.setPen(pen);
    ACanvas.drawLine(X1, Y1, X2, Y2);
}

void TDessinImp::TracerHachureRect(QPainter& ACanvas, const QRect& ARect, int AEspacement, TColor ACouleur,
                                   int AEpaisseurPen, int APosXDepart) {
    // Callers keep to a thickness of 1 and more and a spacing no smaller than it; outside
    // that a band would never end, so nothing is drawn.
    if (ARect.isEmpty() || AEpaisseurPen < 1 || AEspacement < AEpaisseurPen) return;
    const TSauvegardePeintre sauvegarde(ACanvas);
    // A band is made of neighbouring lines one pixel wide, AEpaisseurPen of them, so the pen
    // itself stays at 1.
    ACanvas.setPen(QPen(VersQColor(ACouleur), 1));
    // Last column and row inside the rectangle: each line ends on its edges.
    const int L = ARect.left(), T = ARect.top(), r = ARect.right(), b = ARect.bottom();
    const int hauteur = ARect.height();
    // x is where a line sloping down to the left would cross the top row, even beyond the right
    // edge; reste counts the lines still to draw in the current band.
    int x = L + APosXDepart, reste = AEpaisseurPen;
    // With a spacing of 5, a thickness of 2 and a start at 4, the bands cover 4-5, 9-10 and so on;
    // the one before covers -1 and 0, so one line is left to draw at column 0.
    if (APosXDepart + AEpaisseurPen > AEspacement) {
        // What remains of the band that began left of the rectangle.
        x = L;
        reste = APosXDepart + AEpaisseurPen - AEspacement;
    }
    // From the last line of a band to the first of the next: with a spacing of 5 and a thickness
    // of 2 the step is 4, which gives columns 0, 1, 5, 6, 10, 11.
    const int saut = AEspacement - AEpaisseurPen + 1;
    // The last useful line touches the bottom right corner, at x = r + height - 1; beyond it the
    // lines lie outside the rectangle.
    while (x < r + hauteur) {
        // Past the right edge the line starts lower on that edge instead of on the top row; in the
        // same way its end slides from the left edge to the bottom row once it would pass b.
        const QPoint debut = x <= r ? QPoint(x, T) : QPoint(r, T + x - r);
        const QPoint fin = T + x - L <= b ? QPoint(L, T + x - L) : QPoint(x - (b - T), b);
        // A negative starting offset places the first lines left of the rectangle; they are
        // counted, to keep the rhythm of the bands, but not drawn.
        if (x >= L) ACanvas.drawLine(debut, fin);
        if (--reste > 0) {
            ++x;
        } else {
            x += saut;
            reste = AEpaisseurPen;
        }
    }
}

void TDessinImp::DessinerCercleSurCanvas(QPainter& ACanvas, int Xc, int Yc, int r, Qt::PenStyle AStylePen,
                                         TColor AColorPen, TColor AColorBrush) {
    DessinerEllipseSurCanvas(ACanvas, Xc, Yc, r, r, AStylePen, AColorPen, AColorBrush);
}

void TDessinImp::EncadrerParallelogramme(QPainter& ACanvas, const QRect& ARect, double AAngle,
                                         double ACoeffHauteur, TColor AColor) {
    const TSauvegardePeintre sauvegarde(ACanvas);
    // The angle is measured from the vertical, so the tangent gives the sideways shift per pixel
    // of height; it must stay away from 90 degrees, where the tangent has no bound.
    const double h = ARect.height(), t = std::tan(AAngle * M_PI / 180), c = ACoeffHauteur;
    const int w = ARect.width(), L = ARect.left(), B = ARect.top() + ARect.height();
    // The shape is one rectangle height tall and ACoeffHauteur tells how far its top stands above
    // the rectangle's bottom. With 1 it covers the rectangle's own rows; with 2 it stands just
    // above them, the shift growing with the distance so that the slanted sides stay in line. At
    // 45 degrees, a height of 20 and a coefficient of 1, the top is shifted by 20 pixels.
    const int bas = B - int(std::ceil((c - 1) * h)), haut = B - int(std::ceil(c * h));
    const int gaucheBas = L + int(std::ceil(t * (c - 1) * h)), gaucheHaut = L + int(std::ceil(t * c * h));
    const QPoint points[] = {
        {gaucheBas, bas}, {gaucheHaut, haut}, {gaucheHaut + w, haut}, {gaucheBas + w, bas}};
    ACanvas.setBrush(VersQColor(AColor));
    ACanvas.drawPolygon(points, 4);
}

void TDessinImp::DessinerImageSurCanvas(QPainter& ACanvas, const QRect& ARect, const QImage& AImage,
                                        bool ANiveauDeGris, TColor AColorFondImage) {
    if (AImage.isNull()) return;
    // clDefault takes the painter's current brush colour as the background, so that brush must be
    // set before the call.
    const QColor fond = AColorFondImage == clDefault ? ACanvas.brush().color() : VersQColor(AColorFondImage);
    // One 32-bit working copy: the transparent parts laid on the background first.
    QImage travail(AImage.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels; without this fill the transparent parts would show
    // them.
    travail.fill(fond);
    {
        // The inner block ends this painter before the pixels are read and the copy is drawn, as
        // an image should not be touched directly while a painter is active on it.
        QPainter p(&travail);
        p.drawImage(0, 0, AImage);
    }
    if (ANiveauDeGris)
        for (int y = 0; y < travail.height(); ++y) {
            // RGB32 stores one QRgb per pixel, which is what makes this cast valid.
            auto* ligne = reinterpret_cast<QRgb*>(travail.scanLine(y));
            for (int x = 0; x < travail.width(); ++x) {
                // The three weights add up to 1, so white stays 255 and black 0; pure green gives
                // 150.
                const int g =
                    Arrondir(0.3L * qRed(ligne[x]) + 0.59L * qGreen(ligne[x]) + 0.11L * qBlue(ligne[x]));
                ligne[x] = qRgb(g, g, g);
            }
        }
    const TSauvegardePeintre sauvegarde(ACanvas);
    // Stretched colour on colour: eliminated lines are dropped, nothing is blended.
    ACanvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    ACanvas.drawImage(ARect, travail);
}

QRect TDessinImp::GetRectangleLimiteImage(QPainter&, const QRect& ARect, const QImage& AImage,
                                          TAlignment AAlign) {
    // An image without pixels has no proportions, and its zero size would be a divisor below.
    if (AImage.isNull()) return ARect;
    // The smaller of the two ratios keeps the whole image inside without distortion, enlarging it
    // if need be: 200x100 in a 100x100 rectangle gives 100x50, placed 25 pixels down.
    const double echelle =
        std::min(double(ARect.width()) / AImage.width(), double(ARect.height()) / AImage.height());
    const int w = int(AImage.width() * echelle), h = int(AImage.height() * echelle);
    int x = ARect.left(), y = ARect.top();
    if (w < ARect.width()) {
        if (AAlign == taRightJustify) x += ARect.width() - w;
        if (AAlign == taCenter) x += (ARect.width() - w) / 2;
    }
    // AAlign governs the horizontal place only; the spare height is shared equally above and
    // below.
    if (h < ARect.height()) y += (ARect.height() - h) / 2;
    return QRect(x, y, w, h);
}

bool TDessinImp::AdapterResolutionFont(int APixelsPerInch, QFont& AFont, int& AResolutionPolice) {
    // Equal resolutions mean there is nothing to do; since AResolutionPolice is updated below, a
    // second call with the same target leaves the font alone.
    if (APixelsPerInch <= 0 || AResolutionPolice <= 0 || APixelsPerInch == AResolutionPolice) return false;
    // A font set in pixels is first brought back to whole points at its old resolution: 16 pixels
    // at 96 dots per inch are 12 points, hence 100 pixels at 600.
    const double points =
        AFont.pointSizeF() > 0 ? AFont.pointSizeF() : Arrondir(AFont.pixelSize() * 72.0L / AResolutionPolice);
    AResolutionPolice = APixelsPerInch;
    AFont.setPixelSize(std::max(1, Arrondir(points * APixelsPerInch / 72)));
    return true;
}

// AAngle is in tenths of a degree and is only carried along with the font; EcrireTexteIncline
// divides it by 10 when it writes.
TPoliceInclinee TDessinImp::CreerPoliceInclinee(const QFont& AModele, int AAngle) {
    QFont police(AModele);
    // A model set in points has no pixel size of its own, so QFontInfo supplies the one actually
    // used.
    police.setPixelSize(AModele.pixelSize() > 0 ? AModele.pixelSize() : QFontInfo(AModele).pixelSize());
    police.setWeight(AModele.bold() ? QFont::Bold : QFont::Normal);
    police.setFixedPitch(AModele.fixedPitch());
    return {police, AAngle};
}

TColor TDessinImp::CouleurTexteSurFond(TColor ACouleurFond) {
    const QColor c = VersQColor(ACouleurFond);
    // Weighted brightness from 0 to 255: above 100 the text is black, otherwise white. A pure red
    // background weighs about 76 and takes white text, a pure green one about 150 and takes black.
    return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue() > 100 ? TColor(0x000000) : TColor(0xFFFFFF);
}

TColor TDessinImp::GetCouleurPalette(int AIndicePalette) {
    static constexpr TColor cPalette[12] = {0xF0CAA6, 0xFF0000, 0x008000, 0x008080, 0x800000, 0x800080,
                                            0x808000, 0x0000FF, 0x00FF00, 0x00FFFF, 0x000080, 0xFF00FF};
    // A negative index gives white; from 12 on the colours start again, 12 being the same as 0.
    if (AIndicePalette < 0) return 0xFFFFFF;
    return cPalette[AIndicePalette % 12];
}

QRect TDessinImp::ReduireRect(const QRect& ARect, double ATauxReduction) {
    // Edges as the original's exclusive rectangle: right and bottom one past the last pixel.
    int l = ARect.left(), t = ARect.top(), r = ARect.left() + ARect.width(), b = ARect.top() + ARect.height();
    // Half of what is removed goes to each side, so the centre holds: 100x40 at a rate of 0.5
    // loses 25 and 10 per side and becomes 50x20.
    const int dx = Arrondir((1 - ATauxReduction) * (r - l) / 2),
              dy = Arrondir((1 - ATauxReduction) * (b - t) / 2);
    // The bounds keep the edges from crossing: when the reduction exceeds the size the result is
    // empty, not inverted.
    const int nl = std::min(l + dx, r), nr = std::max(r - dx, nl);
    const int nt = std::min(t + dy, b), nb = std::max(b - dy, nt);
    return QRect(QPoint(nl, nt), QSize(nr - nl, nb - nt));
}

QRect TDessinImp::ReductionCarre(const QRect& ARect, double ARapportCarreRect) {
    const int w = ARect.width(), h = ARect.height();
    // The side comes from the shorter dimension: 100x40 at 0.5 gives a square of 20, moved by 40
    // and 10 to stay centred. On an axis where the side is larger than the rectangle, the square
    // starts at its edge.
    const int cote = std::min(Arrondir(ARapportCarreRect * h), Arrondir(ARapportCarreRect * w));
    const int dx = cote < w ? (w - cote) / 2 : 0, dy = cote < h ? (h - cote) / 2 : 0;
    return QRect(ARect.left() + dx, ARect.top() + dy, cote, cote);
}

// --- text

QString TDessinImp::TronquerTexte(const QFontMetrics& AMesure, int ALargeur, const QString& ATexteCoupure,
                                  const QString& ATexte) {
    QString texte = ATexte, resultat = ATexte;
    // One character goes from the end at each pass and the cut mark is put back before measuring,
    // so the width tested includes the mark. A text that already fits is returned without it.
    while (!texte.isEmpty() && AMesure.horizontalAdvance(resultat) > ALargeur) {
        texte.chop(1);
        resultat = texte + ATexteCoupure;
    }
    // When no character is left the mark is returned alone, even if it is itself too wide; an
    // empty ATexte takes this path too.
    return texte.isEmpty() ? ATexteCoupure : resultat;
}

void TDessinImp::EcrireTexte(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                             TAlignment AAlignHoriz, TAlignment AAlignVert, bool ACouperSiDepasse,
                             const QString& ATexteCoupure) {
    const QFontMetrics mesure(ACanvas.font(), ACanvas.device());
    const QString texte =
        ACouperSiDepasse ? TronquerTexte(mesure, ARect.width(), ATexteCoupure, ATexte) : ATexte;
    const int w = mesure.horizontalAdvance(texte), h = mesure.height();
    // Right and bottom are taken one past the last pixel here, so that R - w puts the text flush
    // against the edge.
    const int L = ARect.left(), T = ARect.top(), R = ARect.left() + ARect.width(),
              B = ARect.top() + ARect.height();
    // In the vertical direction taLeftJustify means top and taRightJustify bottom; otherwise the
    // line is centred, 16 pixels in a height of 40 starting 12 down.
    const int y = AAlignVert == taLeftJustify ? T : AAlignVert == taRightJustify ? B - h : (T + B - h) / 2;
    const int x = AAlignHoriz == taLeftJustify ? L : AAlignHoriz == taRightJustify ? R - w : (L + R - w) / 2;
    // Written from the top of the line, with no background: the brush plays no part.
    ACanvas.drawText(QPoint(x, y + mesure.ascent()), texte);
}

int TDessinImp::CalculerTaillePolice(QPainter& ACanvas, const QRect& ARect, const QString& ATexte) {
    // 0 tells the caller that no size fits; EcrireTexteAjuste then falls back on its minimum.
    if (ARect.isEmpty()) return 0;
    QFont police = ACanvas.font();
    // The font's own pixel size, not its line: a fit that starts from the line grew a font
    // in a rectangle with room to spare.
    int hauteur = HauteurPixels(police, ACanvas.device());
    // The current size is a ceiling: the search can only shrink the font, first to the height of
    // the rectangle and then to its width. It works on a copy, the painter's font being left as it
    // is.
    if (ARect.height() < hauteur) hauteur = ARect.height();
    police.setPixelSize(std::max(1, hauteur));
    int largeur = QFontMetrics(police, ACanvas.device()).horizontalAdvance(ATexte);
    if (largeur > ARect.width()) {
        // Widths are taken as proportional to the size: a text 200 wide at 20 pixels gets 10 in a
        // width of 100.
        hauteur = std::max(1, int(std::floor(double(ARect.width()) / largeur * hauteur)));
        police.setPixelSize(hauteur);
        largeur = QFontMetrics(police, ACanvas.device()).horizontalAdvance(ATexte);
        // Glyph widths do not scale exactly, so the estimate is measured again and one more pixel
        // is given up when it still overflows.
        if (largeur > ARect.width()) return std::max(1, hauteur - 1);
    }
    return hauteur;
}

int TDessinImp::CalculerTaillePolice(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                                     bool AEstTexteVertical) {
    // Vertical text runs along the height, so the sides are exchanged: 20x100 is fitted as 100x20.
    return CalculerTaillePolice(
        ACanvas, AEstTexteVertical ? QRect(ARect.topLeft(), ARect.size().transposed()) : ARect, ATexte);
}

int TDessinImp::CalculerTaillePoliceAvecAngle(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                                              double AAngle) {
    if (ARect.isEmpty()) return 0;
    const TSauvegardePeintre sauvegarde(ACanvas);
    // The step of the search is one point in device pixels, 1 at 96 dots per inch and 8 at 600, so
    // a printer does not need far more passes than a screen.
    const int unPoint = std::max(1, Arrondir(ResolutionY(ACanvas.device()) / 72.0L));
    const double angle = AAngle * M_PI / 180;
    int hauteur;
    for (;;) {
        // The fit starts from the painter's font, which the previous pass made smaller; that is
        // how the loop goes down and why the font is set on the painter at each step.
        hauteur = CalculerTaillePolice(ACanvas, ARect, ATexte);
        FixerHauteur(ACanvas, hauteur);
        const QFontMetrics mesure(ACanvas.font(), ACanvas.device());
        const double w = mesure.horizontalAdvance(ATexte), h = mesure.height();
        // This is the height of the turned text's far corner above its starting corner, equal to
        // h·cos + w·sin: at 90 degrees it is simply the text's width.
        if (Arrondir(std::sin(std::atan2(h, w) + angle) * std::hypot(h, w)) <= ARect.height()) break;
        hauteur = std::max(1, hauteur - unPoint);
        FixerHauteur(ACanvas, hauteur);
        // At one point or less the search gives up, whether the text fits or not, so the loop is
        // sure to end.
        if (hauteur <= unPoint) break;
    }
    // The size is returned negated; a caller must take its absolute value before setting it as a
    // pixel size.
    return -hauteur;
}

int TDessinImp::CalculerTaillePoliceMultiLigne(QPainter& ACanvas, int ALargeur, const QStringList& AStrs) {
    const int hauteur = HauteurPixels(ACanvas.font(), ACanvas.device());
    if (AStrs.isEmpty()) return hauteur;
    const QFontMetrics mesure(ACanvas.font(), ACanvas.device());
    const QString* large = &AStrs.front();
    for (const QString& s : AStrs)
        if (mesure.horizontalAdvance(s) > mesure.horizontalAdvance(*large)) large = &s;
    // The widest line decides for all. One pixel more than the current height keeps the height
    // from limiting the size, so the width alone can shrink it.
    return CalculerTaillePolice(ACanvas, QRect(0, 0, ALargeur, hauteur + 1), *large);
}

void TDessinImp::EcrireTexteAjuste(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                                   int ATailleMin, TAlignment AAlignHoriz, TAlignment AAlignVert,
                                   bool ACouperSiDepasse, const QString& ATexteCoupure) {
    const TSauvegardePeintre sauvegarde(ACanvas);
    // A minimum of zero or less turns the fitting off and the current font serves. Otherwise the
    // size never goes below the minimum, and a text still too wide is cut if ACouperSiDepasse asks
    // for it.
    if (ATailleMin > 0) {
        QFont police = ACanvas.font();
        police.setPixelSize(std::max(CalculerTaillePolice(ACanvas, ARect, ATexte), ATailleMin));
        ACanvas.setFont(police);
    }
    EcrireTexte(ACanvas, ARect, ATexte, AAlignHoriz, AAlignVert, ACouperSiDepasse, ATexteCoupure);
}

void TDessinImp::EcrireTexteVerticalAjuste(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                                           int ATailleMin, TAlignment AAlignHoriz, TAlignment AAlignVert,
                                           bool ACouperSiDepasse, const QString& ATexteCoupure) {
    const TSauvegardePeintre sauvegarde(ACanvas);
    if (ATailleMin > 0) {
        // The rectangle turned a quarter about its bottom-left corner.
        const QRect tourne(ARect.left(), ARect.top() + ARect.height() - ARect.width(), ARect.height(),
                           ARect.width());
        // Just the size of the turned rectangle matters to the fit, not its place; the text is
        // then placed from the rectangle as received.
        FixerHauteur(ACanvas, std::max(CalculerTaillePolice(ACanvas, tourne, ATexte), ATailleMin));
    }
    EcrireTexteVertical(ACanvas, ARect, ATexte, AAlignHoriz, AAlignVert, ACouperSiDepasse, ATexteCoupure);
}

void TDessinImp::EcrireTexteVertical(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                                     TAlignment AAlignHoriz, TAlignment AAlignVert, bool ACouperTexte,
                                     const QString& ATexteCoupure) {
    const TSauvegardePeintre sauvegarde(ACanvas);
    const QFontMetrics mesure(ACanvas.font(), ACanvas.device());
    const QString texte =
        ACouperTexte ? TronquerTexte(mesure, ARect.height(), ATexteCoupure, ATexte) : ATexte;
    const int w = mesure.horizontalAdvance(texte), h = mesure.height();
    const int L = ARect.left(), T = ARect.top(), R = ARect.left() + ARect.width(),
              B = ARect.top() + ARect.height();
    // y is where the text begins, at the bottom, and it ends w pixels higher: at the top it starts
    // at T + w. Centred in a height of 100, a text 60 long starts at 80 and ends at 20.
    const int y = AAlignVert == taLeftJustify    ? T + w
                  : AAlignVert == taRightJustify ? B
                                                 : (T + B) / 2 + w / 2;
    const int x = AAlignHoriz == taLeftJustify    ? L
                  : AAlignHoriz == taRightJustify ? R - h
                                                  : (L + R) / 2 - h / 2;
    EcrireTourne(ACanvas, QPoint(x, y), 90, texte);
}

void TDessinImp::EcrireTexteAvecAngle(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                                      double AAngle, TAlignment AAlignHoriz) {
    const TSauvegardePeintre sauvegarde(ACanvas);
    const int d = QFontMetrics(ACanvas.font(), ACanvas.device()).height() / 2;  // half a line of "T"
    const int L = ARect.left(), R = ARect.left() + ARect.width(), B = ARect.top() + ARect.height();
    const int x = AAlignHoriz == taLeftJustify    ? L + d
                  : AAlignHoriz == taRightJustify ? R - 3 * d / 2
                                                  : L + (ARect.width() - d) / 2;
    // The text starts half a line above the bottom and rises from there; alignment moves this
    // starting point only, and nothing is cut or fitted. The angle is raised to the next tenth of
    // a degree, 44.91 becoming 45.
    EcrireTourne(ACanvas, QPoint(x, B - d), std::ceil(AAngle * 10) / 10, ATexte);
}

void TDessinImp::EcrireTexteIncline(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                                    double AAngle) {
    const TSauvegardePeintre sauvegarde(ACanvas);
    const TPoliceInclinee police = CreerPoliceInclinee(ACanvas.font(), Arrondir(AAngle * 10));
    ACanvas.setFont(police.Police);
    // The clip is intersected with the caller's, so text is never let out of a narrower area
    // already set; the saved state removes it on leaving.
    ACanvas.setClipRect(ARect, Qt::IntersectClip);
    const int hauteur = HauteurPixels(police.Police, ACanvas.device());
    // Starting one font height above the bottom leaves room for the first letters, which hang
    // below the reference point.
    EcrireTourne(ACanvas, QPoint(ARect.left(), ARect.top() + ARect.height() - hauteur), police.Angle / 10.0,
                 ATexte);
}

void TDessinImp::EcrireTextesDroiteEtGaucheAjustes(QPainter& ACanvas, const QRect& ARect,
                                                   const QString& ATexteDroite, const QString& ATexteGauche,
                                                   int ATailleMin, TAlignment AAlignVert) {
    {
        const QFontMetrics mesure(ACanvas.font(), ACanvas.device());
        const int ensemble = mesure.horizontalAdvance(ATexteGauche) + mesure.horizontalAdvance(ATexteDroite) +
                             mesure.horizontalAdvance(u' ');
        // The ratio of the width needed to the width available; a rectangle without width gives
        // infinity, which brings the size down to the minimum.
        const double r = ARect.width() > 0 ? double(ensemble) / ARect.width() : HUGE_VAL;
        // Both texts shrink together by the ratio: 250 pixels needed in 200 give 1.25, and a 20
        // pixel font goes to 16. The minimum may be given negative, its absolute value being used.
        if (r > 0.999)
            FixerHauteur(ACanvas,
                         std::max(int(std::floor(HauteurPixels(ACanvas.font(), ACanvas.device()) / r)),
                                  std::abs(ATailleMin)));
    }
    // Measured anew because the font may have just changed; the metrics of the block above belong
    // to the old size.
    const QFontMetrics mesure(ACanvas.font(), ACanvas.device());
    // An empty side is skipped, since cutting an empty text would write the mark alone.
    if (!ATexteGauche.isEmpty()) {
        QRect gauche = ARect;
        const int reste =
            ARect.width() - mesure.horizontalAdvance(ATexteDroite) - mesure.horizontalAdvance(u' ');
        // The left text gives way: it gets what the right one and a space leave, and is cut there.
        // If nothing is left it keeps the full width.
        if (reste > 0) gauche.setWidth(reste);
        EcrireTexte(ACanvas, gauche, ATexteGauche, taLeftJustify, AAlignVert, true, u"."_qs);
    }
    if (!ATexteDroite.isEmpty())
        EcrireTexte(ACanvas, ARect, ATexteDroite, taRightJustify, AAlignVert, true, u"."_qs);
}

bool TDessinImp::DisposerTexteMultiligne(const QFontMetrics& AMesure, const QRect& ARect,
                                         const QString& ATexte, TAlignment AAlignVert, int AMargeVertical,
                                         const QString& ASeparateur, std::vector<TLigneDisposee>& ALignes) {
    ALignes.clear();
    const int l = AMesure.height() + AMargeVertical;
    // How many whole lines the height holds; a rectangle lower than one line shows nothing, and
    // blank text is treated alike.
    const int n = l > 0 ? ARect.height() / l : 0;
    if (n == 0 || ATexte.trimmed().isEmpty()) return false;
    QStringList lignes;
    const bool decoupe = TKXEcrireTexte::DecomposerTexteAvecRetourChariot(
        [&](const QString& s) { return AMesure.horizontalAdvance(s); }, ATexte, ARect.width(), ASeparateur,
        &lignes);
    const int T = ARect.top(), B = ARect.top() + ARect.height(), H = ARect.height();
    // When the text was not split it is laid out whole on a single line, and false is returned
    // although ALignes holds that line. Callers must look at the list, not at the result, to know
    // whether there is something to draw.
    if (!decoupe) {
        QRect ligne = ARect;
        if (AAlignVert == taLeftJustify) ligne.setHeight(std::min(l, H));
        if (AAlignVert == taRightJustify) ligne.setTop(B - std::min(l, H));
        ALignes.push_back({ligne, ATexte});
        return false;
    }
    // The hidden lines join the last visible one, whose cut shows they go on.
    if (lignes.size() > n) {
        QString suite = lignes[n - 1];
        for (qsizetype i = n; i < lignes.size(); ++i) suite += ASeparateur + lignes[i];
        lignes[n - 1] = suite;
        lignes = lignes.mid(0, n);
    }
    const int nombre = int(lignes.size());
    int haut = T, bas = B;
    // The block is centred as a whole: 3 lines of 20 in a height of 100 occupy 20 to 80.
    if (AAlignVert == taCenter) {
        haut = T + H / 2 - (l * nombre) / 2;
        bas = B - H / 2 + (l * nombre) / 2;
    }
    for (int i = 0; i < nombre; ++i) {
        int t, b;
        // Bottom alignment counts from the end, the last line touching the bottom: 3 lines of 20
        // in 100 start at 40, 60 and 80.
        if (AAlignVert == taRightJustify) {
            t = std::max(haut, bas - (nombre - i) * l);
            b = bas - (nombre - i - 1) * l;
        } else {
            t = haut + i * l;
            b = std::min(bas, haut + (i + 1) * l);
        }
        ALignes.push_back({QRect(ARect.left(), t, ARect.width(), b - t), lignes[i]});
    }
    return true;
}

bool TDessinImp::EcrireTexteMultiligne(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                                       TAlignment AAlignHoriz, TAlignment AAlignVert, int AMargeVertical,
                                       const QString& ASeparateur, const QString& ATexteCoupure) {
    std::vector<TLigneDisposee> lignes;
    // The lines are measured with the painter's current font, the same that writes them below;
    // changing it between the two would make the breaks wrong.
    const bool resultat = DisposerTexteMultiligne(QFontMetrics(ACanvas.font(), ACanvas.device()), ARect,
                                                  ATexte, AAlignVert, AMargeVertical, ASeparateur, lignes);
    // Vertical alignment was settled by the layout, so each line is just centred in its own band;
    // cutting is always on, as the joined last line depends on it.
    for (const TLigneDisposee& l : lignes)
        EcrireTexte(ACanvas, l.Rect, l.Texte, AAlignHoriz, taCenter, true, ATexteCoupure);
    return resultat;
}

void TDessinImp::FixerPolice(QFont& APolice, const QString& ANomPolice, TypePica AHauteur,
                             const TConvertisseurUnitesImp& AConvertisseur) {
    APolice.setFamily(ANomPolice);
    // The height in points is converted at the printer's resolution, so the font is ready for the
    // printed page and not for the screen.
    APolice.setPixelSize(std::max(1, AConvertisseur.PicasEnPixelsY(AHauteur)));
}

// --- traces

void TTraceDebug::TraceTexte(QPainter& ACanvas, const QRect& ARect, TColor AColor, const QString& ATexte) {
    const TSauvegardePeintre sauvegarde(ACanvas);
    ACanvas.setPen(VersQColor(AColor));
    QFont police = ACanvas.font();
    // The fit only shrinks, so 60 points set the largest size a label may take; it goes down to 5
    // pixels before being cut.
    police.setPointSize(60);
    ACanvas.setFont(police);
    TDessinImp::EcrireTexteAjuste(ACanvas, ARect, ATexte, 5, taCenter, taCenter, true, u"."_qs);
}

void TTraceDebug::TraceZone(QPainter& ACanvas, const QRect& ARect, TColor AColor, const QString& ATexte) {
    TracerCadrePointille(ACanvas, ARect, AColor);
    if (!ATexte.isEmpty()) TraceTexte(ACanvas, ARect, AColor, ATexte);
}

void TTraceDebug::TraceTrait(QPainter& ACanvas, int AX1, int AY1, int AX2, int AY2, TColor AColor,
                             const QString& ATexte, bool ATexteDessous) {
    {
        // The dashed pen is given up before the label is written, which uses a plain pen of its
        // own.
        const TSauvegardePeintre sauvegarde(ACanvas);
        ACanvas.setPen(PenTrace(AColor));
        ACanvas.drawLine(AX1, AY1, AX2, AY2);
    }
    if (ATexte.isEmpty()) return;
    const int h = QFontMetrics(ACanvas.font(), ACanvas.device()).height();
    // The label gets a band one line high, above or below AY1. It follows AX1 to AX2 and ignores
    // AY2, so it suits a horizontal line traced from left to right.
    const QRect bande = ATexteDessous ? QRect(AX1, AY1, AX2 - AX1, h) : QRect(AX1, AY1 - h, AX2 - AX1, h);
    TraceTexte(ACanvas, bande, AColor, ATexte);
}

void TTraceDebug::TracerCadrePointille(QPainter& ACanvas, const QRect& ARect, TColor AColor) {
    const TSauvegardePeintre sauvegarde(ACanvas);
    ACanvas.setPen(PenTrace(AColor));
    ACanvas.setBrush(Qt::NoBrush);
    TDessinImp::EncadrerRect(ACanvas, ARect, Trait(impTraitCadre));
}

}  // namespace orv
