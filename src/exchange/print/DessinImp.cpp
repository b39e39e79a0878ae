#include "exchange/print/DessinImp.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>

#include "ui/kit/skin/Graphiques.h"

namespace orv {

namespace {

constexpr long double k = 0.39370078740157480316L;  // inches per centimetre
constexpr long double cPouceParPoint = 0.013888888888888888889L;

// To the nearest whole number, ties to even.
int Arrondir(long double AValeur) {
    return int(std::nearbyintl(AValeur));
}

// Puts the painter's pen, brush and font back on leaving, also on failure.
struct TSauvegardePeintre {
    explicit TSauvegardePeintre(QPainter& APainter) : P(APainter) { P.save(); }
    ~TSauvegardePeintre() { P.restore(); }
    QPainter& P;
};

}  // namespace

// --- units

TConvertisseurUnitesImp::TConvertisseurUnitesImp(const QPaintDevice& ASortie, int APpiEcranX, int APpiEcranY)
    : TConvertisseurUnitesImp(ASortie.logicalDpiX(), ASortie.logicalDpiY(), APpiEcranX, APpiEcranY) {}

int TConvertisseurUnitesImp::InchesEnPixelsX(long double AInches) const {
    return Arrondir(AInches * FPixelsPerInchPrinterX);
}
int TConvertisseurUnitesImp::InchesEnPixelsY(long double AInches) const {
    return Arrondir(AInches * FPixelsPerInchPrinterY);
}
int TConvertisseurUnitesImp::CentimetresEnPixelsX(long double ACms) const {
    return Arrondir(ACms * FPixelsPerInchPrinterX * k);
}
int TConvertisseurUnitesImp::CentimetresEnPixelsY(long double ACms) const {
    return Arrondir(ACms * FPixelsPerInchPrinterY * k);
}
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
int TConvertisseurUnitesImp::MillimetresEnPixelsEcranX(long double AMms) const {
    return Arrondir(AMms * 0.1L * FPixelsPerInchScreenX * k);
}
int TConvertisseurUnitesImp::MillimetresEnPixelsEcranY(long double AMms) const {
    return Arrondir(AMms * 0.1L * FPixelsPerInchScreenY * k);
}
long double TConvertisseurUnitesImp::PixelsEcranXEnMillimetres(int APix) const {
    return APix * 10 / k / FPixelsPerInchScreenX;
}
long double TConvertisseurUnitesImp::PixelsEcranYEnMillimetres(int APix) const {
    return APix * 10 / k / FPixelsPerInchScreenY;
}
int TConvertisseurUnitesImp::PixelsEnPixelsEcranX(int APix) const {
    return Arrondir(static_cast<long double>(APix) * FPixelsPerInchScreenX / FPixelsPerInchPrinterX);
}
int TConvertisseurUnitesImp::PixelsEnPixelsEcranY(int APix) const {
    return Arrondir(static_cast<long double>(APix) * FPixelsPerInchScreenY / FPixelsPerInchPrinterY);
}
int TConvertisseurUnitesImp::PixelsEcranEnPixelsX(int APix) const {
    return int(std::floor(static_cast<long double>(APix) * FPixelsPerInchPrinterX / FPixelsPerInchScreenX));
}
int TConvertisseurUnitesImp::PixelsEcranEnPixelsY(int APix) const {
    return int(std::floor(static_cast<long double>(APix) * FPixelsPerInchPrinterY / FPixelsPerInchScreenY));
}

// --- shapes

void TDessinImp::EncadrerRect(QPainter& ACanvas, const QRect& ARect, TypeTraitsCellule ATraits) {
    const int l = ARect.left(), t = ARect.top(), r = ARect.right(), b = ARect.bottom();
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
    ACanvas.fillRect(ARect.adjusted(0, 0, AEpaisseurBord, AEpaisseurBord), VersQColor(AColor));
}

void TDessinImp::TracerTrait(QPainter& ACanvas, int X1, int Y1, int X2, int Y2) {
    ACanvas.drawLine(X1, Y1, X2, Y2);
}

void TDessinImp::DessinerEllipseSurCanvas(QPainter& ACanvas, int Xc, int Yc, int a, int b,
                                          Qt::PenStyle AStylePen, TColor AColorPen, TColor AColorBrush) {
    const TSauvegardePeintre sauvegarde(ACanvas);
    ACanvas.setBrush(AColorBrush == clNone ? QBrush(Qt::NoBrush) : QBrush(VersQColor(AColorBrush)));
    QPen pen(VersQColor(AColorPen));
    pen.setStyle(AStylePen);
    ACanvas.setPen(pen);
    ACanvas.drawEllipse(QRect(QPoint(Xc - a, Yc - b), QPoint(Xc + a, Yc + b)));
}

TColor TDessinImp::CouleurTexteSurFond(TColor ACouleurFond) {
    const QColor c = VersQColor(ACouleurFond);
    return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue() > 100 ? TColor(0x000000) : TColor(0xFFFFFF);
}

TColor TDessinImp::GetCouleurPalette(int AIndicePalette) {
    static constexpr TColor cPalette[12] = {0xF0CAA6, 0xFF0000, 0x008000, 0x008080, 0x800000, 0x800080,
                                            0x808000, 0x0000FF, 0x00FF00, 0x00FFFF, 0x000080, 0xFF00FF};
    if (AIndicePalette < 0) return 0xFFFFFF;
    return cPalette[AIndicePalette % 12];
}

QRect TDessinImp::ReduireRect(const QRect& ARect, double ATauxReduction) {
    // Edges as the original's exclusive rectangle: right and bottom one past the last pixel.
    int l = ARect.left(), t = ARect.top(), r = ARect.left() + ARect.width(), b = ARect.top() + ARect.height();
    const int dx = Arrondir((1 - ATauxReduction) * (r - l) / 2),
              dy = Arrondir((1 - ATauxReduction) * (b - t) / 2);
    const int nl = std::min(l + dx, r), nr = std::max(r - dx, nl);
    const int nt = std::min(t + dy, b), nb = std::max(b - dy, nt);
    return QRect(QPoint(nl, nt), QSize(nr - nl, nb - nt));
}

QRect TDessinImp::ReductionCarre(const QRect& ARect, double ARapportCarreRect) {
    const int w = ARect.width(), h = ARect.height();
    const int cote = std::min(Arrondir(ARapportCarreRect * h), Arrondir(ARapportCarreRect * w));
    const int dx = cote < w ? (w - cote) / 2 : 0, dy = cote < h ? (h - cote) / 2 : 0;
    return QRect(ARect.left() + dx, ARect.top() + dy, cote, cote);
}

// --- text

QString TDessinImp::TronquerTexte(const QFontMetrics& AMesure, int ALargeur, const QString& ATexteCoupure,
                                  const QString& ATexte) {
    QString texte = ATexte, resultat = ATexte;
    while (!texte.isEmpty() && AMesure.horizontalAdvance(resultat) > ALargeur) {
        texte.chop(1);
        resultat = texte + ATexteCoupure;
    }
    return texte.isEmpty() ? ATexteCoupure : resultat;
}

void TDessinImp::EcrireTexte(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                             TAlignment AAlignHoriz, TAlignment AAlignVert, bool ACouperSiDepasse,
                             const QString& ATexteCoupure) {
    const QFontMetrics mesure(ACanvas.font(), ACanvas.device());
    const QString texte =
        ACouperSiDepasse ? TronquerTexte(mesure, ARect.width(), ATexteCoupure, ATexte) : ATexte;
    const int w = mesure.horizontalAdvance(texte), h = mesure.height();
    const int L = ARect.left(), T = ARect.top(), R = ARect.left() + ARect.width(),
              B = ARect.top() + ARect.height();
    const int y = AAlignVert == taLeftJustify ? T : AAlignVert == taRightJustify ? B - h : (T + B - h) / 2;
    const int x = AAlignHoriz == taLeftJustify ? L : AAlignHoriz == taRightJustify ? R - w : (L + R - w) / 2;
    // Written from the top of the line, with no background: the brush plays no part.
    ACanvas.drawText(QPoint(x, y + mesure.ascent()), texte);
}

int TDessinImp::CalculerTaillePolice(QPainter& ACanvas, const QRect& ARect, const QString& ATexte) {
    if (ARect.isEmpty()) return 0;
    QFont police = ACanvas.font();
    int hauteur = QFontMetrics(police, ACanvas.device()).height();
    if (ARect.height() < hauteur) hauteur = ARect.height();
    police.setPixelSize(std::max(1, hauteur));
    int largeur = QFontMetrics(police, ACanvas.device()).horizontalAdvance(ATexte);
    if (largeur > ARect.width()) {
        hauteur = std::max(1, int(std::floor(double(ARect.width()) / largeur * hauteur)));
        police.setPixelSize(hauteur);
        largeur = QFontMetrics(police, ACanvas.device()).horizontalAdvance(ATexte);
        if (largeur > ARect.width()) return std::max(1, hauteur - 1);
    }
    return hauteur;
}

void TDessinImp::EcrireTexteAjuste(QPainter& ACanvas, const QRect& ARect, const QString& ATexte,
                                   int ATailleMin, TAlignment AAlignHoriz, TAlignment AAlignVert,
                                   bool ACouperSiDepasse, const QString& ATexteCoupure) {
    const TSauvegardePeintre sauvegarde(ACanvas);
    if (ATailleMin > 0) {
        QFont police = ACanvas.font();
        police.setPixelSize(std::max(CalculerTaillePolice(ACanvas, ARect, ATexte), ATailleMin));
        ACanvas.setFont(police);
    }
    EcrireTexte(ACanvas, ARect, ATexte, AAlignHoriz, AAlignVert, ACouperSiDepasse, ATexteCoupure);
}

bool TDessinImp::DisposerTexteMultiligne(const QFontMetrics& AMesure, const QRect& ARect,
                                         const QString& ATexte, TAlignment AAlignVert, int AMargeVertical,
                                         const QString& ASeparateur, std::vector<TLigneDisposee>& ALignes) {
    ALignes.clear();
    const int l = AMesure.height() + AMargeVertical;
    const int n = l > 0 ? ARect.height() / l : 0;
    if (n == 0 || ATexte.trimmed().isEmpty()) return false;
    QStringList lignes;
    const bool decoupe = TKXEcrireTexte::DecomposerTexteAvecRetourChariot(
        [&](const QString& s) { return AMesure.horizontalAdvance(s); }, ATexte, ARect.width(), ASeparateur,
        &lignes);
    const int T = ARect.top(), B = ARect.top() + ARect.height(), H = ARect.height();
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
    if (AAlignVert == taCenter) {
        haut = T + H / 2 - (l * nombre) / 2;
        bas = B - H / 2 + (l * nombre) / 2;
    }
    for (int i = 0; i < nombre; ++i) {
        int t, b;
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
    const bool resultat = DisposerTexteMultiligne(QFontMetrics(ACanvas.font(), ACanvas.device()), ARect,
                                                  ATexte, AAlignVert, AMargeVertical, ASeparateur, lignes);
    for (const TLigneDisposee& l : lignes)
        EcrireTexte(ACanvas, l.Rect, l.Texte, AAlignHoriz, taCenter, true, ATexteCoupure);
    return resultat;
}

void TDessinImp::FixerPolice(QFont& APolice, const QString& ANomPolice, TypePica AHauteur,
                             const TConvertisseurUnitesImp& AConvertisseur) {
    APolice.setFamily(ANomPolice);
    APolice.setPixelSize(std::max(1, AConvertisseur.PicasEnPixelsY(AHauteur)));
}

}  // namespace orv
