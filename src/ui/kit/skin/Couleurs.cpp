/*
 * Converts colours between RGB, HSL and HSV, computes with vectors and lines, and recolours
 * pictures with both. For recolouring, the source and target colour pairs become curves of value
 * and saturation, made of line segments; a pixel colour without a pair goes through these curves
 * and takes a common hue. The result joins the pairs, so the next pixel of that colour is a simple
 * lookup. The curves must therefore be built before the first pixel is changed.
 */
#include "ui/kit/skin/Couleurs.h"

#include <QWidget>
#include <cmath>

namespace orv {

namespace {

// Nearest whole number, ties to even.
int Arrondi(double v) {
    return int(std::nearbyint(v));
}

// The clamp has to come before the cast, which would wrap: 1.2 gives 306 and becomes 255 instead
// of 50.
uint8_t Canal(double v) {
    return uint8_t(std::clamp(Arrondi(v * 255), 0, 255));
}

// Hue in [0, 1), value and saturation of a colour, as reals.
void TeinteReelle(TColor c, double& h, double& mx, double& mn) {
    // Red sits in the low byte of a TColor. The function hands back the largest and smallest
    // channel, from which the callers derive saturation, luminance or value.
    const double r = (c & 0xFF) / 255.0, g = (c >> 8 & 0xFF) / 255.0, b = (c >> 16 & 0xFF) / 255.0;
    mx = std::max({r, g, b});
    mn = std::min({r, g, b});
    const double d = mx - mn;
    h = 0;
    // A grey has no hue; it keeps 0 and avoids the division by d.
    if (d == 0) return;
    // The largest channel gets 1/2 and the others up to 2/3, so a difference of two shifts the hue
    // by at most a sixth around red (0), green (1/3) or blue (2/3).
    const double dr = ((mx - r) / 6 + d / 2) / d, dg = ((mx - g) / 6 + d / 2) / d,
                 db = ((mx - b) / 6 + d / 2) / d;
    if (r == mx)
        h = db - dg;
    else if (g == mx)
        h = 1.0 / 3 + dr - db;
    else
        h = 2.0 / 3 + dg - dr;
    // Reds that lean to blue come out negative: channels 1, 0 and 1 give -1/6, which becomes 5/6,
    // or 300 degrees.
    if (h < 0) h += 1;
    if (h > 1) h -= 1;
}

// One channel along the hue circle: it rises from m1 to m2 in the first sixth, holds m2 up to a
// half, falls back by two thirds and then stays at m1. The callers shift t by a third for red and
// blue, hence the wrap into range.
double TeinteVersCanal(double m1, double m2, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (6 * t < 1) return m1 + (m2 - m1) * 6 * t;
    if (2 * t < 1) return m2;
    if (3 * t < 2) return m1 + (m2 - m1) * (2.0 / 3 - t) * 6;
    return m1;
}

}  // namespace

void TUtilitairesCouleur::RGBtoHSL(TColor AColor, int& ATeinte, int& ASaturation, int& ALuminance) {
    double h, mx, mn;
    TeinteReelle(AColor, h, mx, mn);
    const double d = mx - mn, l = (mx + mn) / 2;
    // Testing d first also avoids dividing by zero for black and white. Pure red has d = 1 and l =
    // 0.5, so s = 1 / (2 - 1 - 0) = 1.
    const double s = d == 0 ? 0 : l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    ATeinte = Arrondi(h * 360);
    ASaturation = Arrondi(s * 100);
    ALuminance = Arrondi(l * 100);
}

TColor TUtilitairesCouleur::HSLtoRGB(double ATeinte, double ASaturation, double ALuminance) {
    const double s = ASaturation / 100, l = ALuminance / 100;
    if (s == 0) return SetRGB(Canal(l), Canal(l), Canal(l));
    // m1 and m2 are the lowest and highest channel. Hue 120, saturation 100 and luminance 50 give
    // m2 = 1 and m1 = 0, hence pure green.
    const double m2 = l < 0.5 ? l * (1 + s) : l + s - s * l, m1 = 2 * l - m2, h = ATeinte / 360;
    return SetRGB(Canal(TeinteVersCanal(m1, m2, h + 1.0 / 3)), Canal(TeinteVersCanal(m1, m2, h)),
                  Canal(TeinteVersCanal(m1, m2, h - 1.0 / 3)));
}

void TUtilitairesCouleur::RGBtoHSV(TColor AColor, int& ATeinte, int& ASaturation, int& AValue) {
    double h, mx, mn;
    TeinteReelle(AColor, h, mx, mn);
    const double d = mx - mn;
    ATeinte = Arrondi(h * 360);
    // Black has mx = 0 but also d = 0, so the division is not reached.
    ASaturation = Arrondi((d == 0 ? 0 : d / mx) * 100);
    AValue = Arrondi(mx * 100);
}

TColor TUtilitairesCouleur::HSVtoRGB(double ATeinte, double ASaturation, double AValue) {
    const double s = ASaturation / 100, v = AValue / 100;
    if (s == 0) return SetRGB(Canal(v), Canal(v), Canal(v));
    const double h = ATeinte / 360 * 6;
    // i is the sector of 60 degrees and f the position inside it. Hue 90 at full saturation and
    // value gives i = 1, f = 0.5 and q = 0.5, hence 128, 255, 0.
    const double i = std::floor(h), f = h - i;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r, g, b;
    switch (int(i)) {
        case 0:
            r = v, g = t, b = p;
            break;
        case 1:
            r = q, g = v, b = p;
            break;
        case 2:
            r = p, g = v, b = t;
            break;
        case 3:
            r = p, g = q, b = v;
            break;
        case 4:
            r = t, g = p, b = v;
            break;
        default:
            r = v, g = p, b = q;
            break;
    }
    return SetRGB(Canal(r), Canal(g), Canal(b));
}

// The sums are not bounded here: luminance 95 raised by 10 gives 105, and Canal cuts the resulting
// channels to 255.
TColor TUtilitairesCouleur::DecalerHSL(TColor AColor, double ASaturation, double ALuminance) {
    int h, s, l;
    RGBtoHSL(AColor, h, s, l);
    return HSLtoRGB(h, Arrondi(s + ASaturation), Arrondi(l + ALuminance));
}

TColor TUtilitairesCouleur::CouleurDominante(QImage& ABitmap) {
    // Converts the caller's own picture, which loses any alpha channel; the loop needs 32-bit
    // pixels.
    if (ABitmap.format() != QImage::Format_RGB32) ABitmap = ABitmap.convertToFormat(QImage::Format_RGB32);
    TAssociationCardinalCardinal comptes(0, false);
    TColor meilleure = 0;
    Cardinal meilleurCompte = 0;
    for (int y = 0; y < ABitmap.height(); ++y) {
        const auto* ligne = reinterpret_cast<const uint32_t*>(ABitmap.constScanLine(y));
        for (int x = 0; x < ABitmap.width(); ++x) {
            const TColor c = GetRGB(ligne[x] & 0xFFFFFF);
            const Cardinal n = comptes.GetValeur(c) + 1;
            comptes.SetValeur(c, n);
            // The strict comparison keeps, among equal counts, the colour that reached the count
            // first. An empty picture gives 0.
            if (n > meilleurCompte) meilleurCompte = n, meilleure = c;
        }
    }
    return meilleure;
}

void TKXCouleurActive::SetCouleur(bool AActive, TColor AColor) {
    (AActive ? FCouleurActive : FCouleurInactive) = AColor;
    if (FParent) FParent->update();
}

// --- Points and lines ---

bool TPoint2D::EstEgalA(const TPoint2D& p) const {
    return std::abs(X - p.X) <= 1e-9 && std::abs(Y - p.Y) <= 1e-9;
}

// Turns the vector by a quarter: (3, 4) gives (4, -3), or (0.8, -0.6) when normalised. A null
// vector returns false and leaves ANormal untouched.
bool TPoint2D::GetVecteurNormal(TPoint2D& ANormal, bool ANorme) const {
    if (EstVecteurNul()) return false;
    ANormal = {Y, -X};
    if (ANorme) ANormal.Normalise();
    return true;
}

// The angle is in radians: (1, 0) turned by pi/2 gives (0, 1).
bool TPoint2D::GetVecteurRotated(TPoint2D& ARotated, double AAngle) const {
    if (EstVecteurNul()) return false;
    ARotated = {std::cos(AAngle) * X - std::sin(AAngle) * Y, std::sin(AAngle) * X + std::cos(AAngle) * Y};
    return true;
}

double TPoint2D::Norme() const {
    return std::sqrt(X * X + Y * Y);
}

bool TPoint2D::Normalise() {
    const double n = Norme();
    if (std::abs(n) <= 1e-9) return false;
    X /= n, Y /= n;
    return true;
}

TDroite2D::TDroite2D(const TPoint2D& AVecteurOuPoint, bool AVecteur, const TPoint2D& APoint) {
    if (AVecteur)
        ConstructFromVecteurAndPoint(AVecteurOuPoint, APoint);
    else
        ConstructFrom2Point(AVecteurOuPoint, APoint);
}

bool TDroite2D::GetEquationForme(double& A, double& B, double& C) const {
    if (Vecteur.EstVecteurNul()) {
        A = B = C = 0;
        return false;
    }
    // Coefficients of A*x + B*y + C = 0: direction (1, 2) through (0, 1) gives 2x - y + 1 = 0.
    A = Vecteur.Y;
    B = -Vecteur.X;
    C = Vecteur.X * Point.Y - Vecteur.Y * Point.X;
    return true;
}

bool TDroite2D::CalcXFromY(double& x, double y) const {
    double A, B, C;
    // A is 0 for a horizontal line, where no single x answers; CalcYFromX refuses vertical lines
    // in the same way.
    if (!GetEquationForme(A, B, C) || A == 0) return false;
    x = -(B * y + C) / A;
    return true;
}

bool TDroite2D::CalcYFromX(double& y, double x) const {
    double A, B, C;
    if (!GetEquationForme(A, B, C) || B == 0) return false;
    y = -(A * x + C) / B;
    return true;
}

bool TDroite2D::GetOrd0(double& AValeur) const {
    if (Vecteur.EstVecteurNul()) return false;
    // A vertical line does not cross x = 0 at one point, so the value is then its abscissa, still
    // with true.
    AValeur = Vecteur.X != 0 ? Point.Y - (Vecteur.Y / Vecteur.X) * Point.X : Point.X;
    return true;
}

bool TDroite2D::EstParallele(const TDroite2D& d) const {
    TPoint2D a = Vecteur, b = d.Vecteur;
    if (a.EstVecteurNul() || b.EstVecteurNul()) return false;
    a.Normalise();
    b.Normalise();
    return a.EstEgalA(b);
}

bool TDroite2D::GetPointIntersection(const TDroite2D& d, TPoint2D& APoint) const {
    double A1, B1, C1, A2, B2, C2;
    if (!GetEquationForme(A1, B1, C1) || !d.GetEquationForme(A2, B2, C2) || EstParallele(d)) return false;
    const double D = A1 * B2 - A2 * B1;
    // Directions (1, 0) and (-1, 0) give D = 0 and end here, before the division.
    if (D == 0) return false;
    // Cramer's rule: 2x - y + 1 = 0 and x - 1 = 0 give D = 1 and the point (1, 3).
    APoint = {(B1 * C2 - B2 * C1) / D, (A2 * C1 - A1 * C2) / D};
    return true;
}

bool TDroite2D::IsPointBelongTo(const TPoint2D& p) const {
    double A, B, C;
    GetEquationForme(A, B, C);
    return std::abs(A * p.X + B * p.Y + C) <= 1e-9;
}

// Draws the perpendicular through p and measures to where it meets the line: for the horizontal
// axis and (3, 4) that is (3, 0), at distance 4.
bool TDroite2D::DistancePoint(const TPoint2D& p, double& ADistance, TPoint2D* APtOnDroite) const {
    TPoint2D normal;
    if (!Vecteur.GetVecteurNormal(normal, true)) return false;
    TPoint2D i;
    if (!GetPointIntersection(TDroite2D(normal, true, p), i)) return false;
    ADistance = i.Moins(p).Norme();
    if (APtOnDroite) *APtOnDroite = i;
    return true;
}

// Keeps the points sorted by X without duplicates; the first point given for an X wins, since two
// would make a vertical segment. The segments are dropped and rebuilt at the next calculation.
void TDroitesParMorceaux::AjoutePoint(double x, double y) {
    auto it = FPoints.begin();
    for (; it != FPoints.end(); ++it) {
        if (it->X == x) return;
        if (it->X > x) break;
    }
    FPoints.insert(it, TPoint2D(x, y));
    FDroites.clear();
}

bool TDroitesParMorceaux::CalculeYFromX(double& y, double x) {
    if (FPoints.size() < 2) return false;
    if (FDroites.empty())
        for (size_t i = 0; i + 1 < FPoints.size(); ++i)
            FDroites.emplace_back(FPoints[i], false, FPoints[i + 1]);
    // The last segment serves from its start onwards, even beyond the last point, and the first
    // also serves below the first point. With (0, 0), (40, 80) and (100, 100), x = 20 falls on the
    // first and gives 40.
    size_t n = FDroites.size() - 1;
    for (size_t i = 0; i + 1 < FPoints.size(); ++i)
        if (FPoints[i + 1].X > x) {
            n = i;
            break;
        }
    return FDroites[n].CalcYFromX(y, x);
}

// --- Recolouring ---

void TBitmapChangeColor::Clear() {
    FAssociationCouleurs.Vider();
    FCourbeValeur.Clear();
    FCourbeSaturation.Clear();
    FTeinte = 0;
}

bool TBitmapChangeColor::ConstruireCourbes() {
    Cardinal source = 0, cible = 0;
    for (bool encore = FAssociationCouleurs.Premier(source, cible); encore;
         encore = FAssociationCouleurs.Suivant(source, cible)) {
        int hs, ss, vs, ht, st, vt;
        TUtilitairesCouleur::RGBtoHSV(source, hs, ss, vs);
        TUtilitairesCouleur::RGBtoHSV(cible, ht, st, vt);
        FCourbeValeur.AjoutePoint(vs, vt);
        FCourbeSaturation.AjoutePoint(ss, st);
        // One hue serves the whole picture: the first target hue other than 0, which stands for
        // not yet chosen.
        if (FTeinte == 0) FTeinte = ht;
    }
    // The ends come after the pairs because AjoutePoint ignores a repeated X, so a pair at 0 or
    // 100 keeps its own target.
    for (double bord : {0.0, 100.0}) {
        FCourbeValeur.AjoutePoint(bord, bord);
        FCourbeSaturation.AjoutePoint(bord, bord);
    }
    return FCourbeValeur.NombrePoints() > 1;
}

bool TBitmapChangeColor::ChangerPixel(uint32_t& p) {
    const uint32_t rgb = p & 0xFFFFFF;
    // Compared in pixel byte order, before GetRGB swaps red and blue into a TColor.
    if (Transparent && rgb == TransparentColor.Valeur()) return false;
    if (IgnoreNiveauxGris && TUtilitairesCouleur::EstUnNiveauDeGris(TypeCouleurRGB::De(rgb))) return false;
    const TColor c = TUtilitairesCouleur::GetRGB(rgb);
    if (c == clWhite || c == clBlack) return false;
    const TColor connue = FAssociationCouleurs.GetValeur(c);
    // Zero is read as no entry for this colour.
    if (connue != 0) {
        p = (p & 0xFF000000) | TUtilitairesCouleur::GetRGB(connue);
        return true;
    }
    if (ChangeSeulementCouleursDuJeuDeCouleur) return false;
    int h, s, v;
    TUtilitairesCouleur::RGBtoHSV(c, h, s, v);
    double nv, ns;
    if (!FCourbeValeur.CalculeYFromX(nv, v) || !FCourbeSaturation.CalculeYFromX(ns, s)) return false;
    const TColor nouvelle = TUtilitairesCouleur::HSVtoRGB(FTeinte, Arrondi(ns), Arrondi(nv));
    // Remembers the result for later pixels of the same colour; the curves stay as built.
    FAssociationCouleurs.SetValeur(c, nouvelle);
    p = (p & 0xFF000000) | TUtilitairesCouleur::GetRGB(nouvelle);
    return true;
}

bool TBitmapChangeColor::ChangeImage(QImage& ABitmap) {
    if (ABitmap.width() == 0 || ABitmap.height() == 0) return false;
    try {
        // Both accepted formats hold 32 bits per pixel, as the uint32_t rows below require.
        if (ABitmap.format() != QImage::Format_RGB32 && ABitmap.format() != QImage::Format_ARGB32)
            ABitmap = ABitmap.convertToFormat(ABitmap.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                        : QImage::Format_RGB32);
        // Curves are built once and reused for later pictures until Clear().
        if (FCourbeValeur.NombrePoints() == 0 && !ConstruireCourbes()) return false;
        for (int y = 0; y < ABitmap.height(); ++y) {
            // The non-const scanLine() detaches shared pixel data, so other copies of the image
            // keep their colours.
            auto* ligne = reinterpret_cast<uint32_t*>(ABitmap.scanLine(y));
            for (int x = 0; x < ABitmap.width(); ++x) ChangerPixel(ligne[x]);
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // A picture that cannot be recoloured is refused and left as it was.
        return false;
    }
    return true;
}

}  // namespace orv
