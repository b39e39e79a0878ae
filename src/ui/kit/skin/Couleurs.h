// Colour, geometry and bitmap helpers: conversions between the platform's colour values and
// HSL or HSV, a colour pair for the enabled and disabled states, 2-D points and lines, a
// piecewise-linear function and the recolourer that moves pictures from one colour set to
// another. Plain objects, no global state.
//
// HSL and HSV are whole numbers (hue in degrees, the rest in percent), rounded to the
// nearest, ties to even. So a shift below half a point (the -0.3 on saturation and -0.07 on
// luminance of the menus, buttons and tabs) rounds away: what it leaves is the round trip
// through whole numbers.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

#include "foundation/types/Association.h"

class QWidget;

namespace orv {

// A colour value as the platform writes it: red in the lowest byte, then green, then blue
// (0x00BBGGRR).
using TColor = int32_t;

// The other order, as pixels lie in a 32-bit picture: 0x00RRGGBB.
struct TypeCouleurRGB {
    uint8_t Bleu = 0;
    uint8_t Vert = 0;
    uint8_t Rouge = 0;
    uint8_t Reserved = 0;
    uint32_t Valeur() const { return uint32_t(Rouge) << 16 | uint32_t(Vert) << 8 | Bleu; }
    static TypeCouleurRGB De(uint32_t ARGB) {
        return {uint8_t(ARGB), uint8_t(ARGB >> 8), uint8_t(ARGB >> 16), uint8_t(ARGB >> 24)};
    }
};

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clNone = 0x1FFFFFFF;

// The colour of a TColor, and back.
inline QColor VersQColor(TColor c) {
    return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}
inline TColor DeQColor(const QColor& c) {
    return TColor(c.red()) | TColor(c.green()) << 8 | TColor(c.blue()) << 16;
}

class TUtilitairesCouleur {
public:
    TUtilitairesCouleur() = delete;
    // Red and blue exchanged: the 0x00RRGGBB of a TColor, or the TColor of a 0x00RRGGBB.
    static TColor GetRGB(TColor ACol) { return (ACol & 0xFF) << 16 | (ACol & 0xFF00) | (ACol >> 16 & 0xFF); }
    static TColor SetRGB(int ARouge, int AVert, int ABleu) {
        return TColor(uint8_t(ABleu)) << 16 | TColor(uint8_t(AVert)) << 8 | uint8_t(ARouge);
    }
    static TColor SetRGB(uint32_t ARGB) { return GetRGB(ARGB & 0xFFFFFF); }
    static void RGBtoHSL(TColor AColor, int& ATeinte, int& ASaturation, int& ALuminance);
    static TColor HSLtoRGB(double ATeinte, double ASaturation, double ALuminance);
    static void RGBtoHSV(TColor AColor, int& ATeinte, int& ASaturation, int& AValue);
    static TColor HSVtoRGB(double ATeinte, double ASaturation, double AValue);
    static bool EstUnNiveauDeGris(TypeCouleurRGB ARGB) {
        return ARGB.Rouge == ARGB.Vert && ARGB.Vert == ARGB.Bleu;
    }
    static bool EstUnNiveauDeGris(TColor AColor) {
        return (AColor & 0xFF) == (AColor >> 8 & 0xFF) && (AColor & 0xFF) == (AColor >> 16 & 0xFF);
    }
    static bool CouleursIdentique(TColor a, TColor b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }
    // The most frequent colour; on a tie, the one that reached the count first in memory order.
    static TColor CouleurDominante(QImage& ABitmap);
    // The colour in HSL, with saturation and luminance shifted (percent points) and the
    // result rounded back to whole numbers.
    static TColor DecalerHSL(TColor AColor, double ASaturation, double ALuminance);
};

// A colour for an enabled control and one for a disabled one; a change repaints the parent.
class TKXCouleurActive {
public:
    explicit TKXCouleurActive(QWidget* AParent = nullptr) : FParent(AParent) {}
    TColor GetCouleur(bool AActive) const { return AActive ? FCouleurActive : FCouleurInactive; }
    void SetCouleur(bool AActive, TColor AColor);
    TColor CouleurActive() const { return FCouleurActive; }
    TColor CouleurInactive() const { return FCouleurInactive; }
    void SetCouleurActive(TColor c) { SetCouleur(true, c); }
    void SetCouleurInactive(TColor c) { SetCouleur(false, c); }
    void SetParent(QWidget* AParent) { FParent = AParent; }

private:
    QWidget* FParent;
    TColor FCouleurActive = 0;
    TColor FCouleurInactive = 0xB3B3B3;  // Moyen1 of the grey set
};

// A point or a vector.
class TPoint2D {
public:
    double X = 0;
    double Y = 0;
    TPoint2D() = default;
    TPoint2D(double AX, double AY) : X(AX), Y(AY) {}
    TPoint2D Plus(const TPoint2D& p) const { return {X + p.X, Y + p.Y}; }
    TPoint2D Moins(const TPoint2D& p) const { return {X - p.X, Y - p.Y}; }
    void PlusEgale(const TPoint2D& p) { X += p.X, Y += p.Y; }
    void MoinsEgale(const TPoint2D& p) { X -= p.X, Y -= p.Y; }
    double ProduitScalaire(const TPoint2D& p) const { return X * p.X + Y * p.Y; }
    TPoint2D Multiplie(double f) const { return {X * f, Y * f}; }
    void MultiplieEgale(double f) { X *= f, Y *= f; }
    // By exactly 0: nothing is divided.
    TPoint2D Divise(double f) const { return f == 0 ? *this : TPoint2D(X / f, Y / f); }
    void DiviseEgale(double f) { *this = Divise(f); }
    bool EstEgalA(const TPoint2D& p) const;
    void SetNull() { X = Y = 0; }
    bool EstVecteurNul() const { return X == 0 && Y == 0; }
    // (Y, -X), normalised when asked. False for a null vector.
    bool GetVecteurNormal(TPoint2D& ANormal, bool ANorme) const;
    bool GetVecteurRotated(TPoint2D& ARotated, double AAngle) const;
    double Norme() const;
    // False, and unchanged, when the norm is within 1e-9 of 0.
    bool Normalise();
    static double Determinant(double x1, double y1, double x2, double y2) { return x1 * y2 - y1 * x2; }
    static double Determinant(const TPoint2D& a, const TPoint2D& b) {
        return Determinant(a.X, a.Y, b.X, b.Y);
    }
};

// A line: a direction and a point; A·x + B·y + C = 0 with A = direction Y, B = -direction X.
class TDroite2D {
public:
    TDroite2D() = default;
    // With AVecteur, the line of that direction through APoint; otherwise the line through both.
    TDroite2D(const TPoint2D& AVecteurOuPoint, bool AVecteur, const TPoint2D& APoint);
    TPoint2D Vecteur;
    TPoint2D Point;
    void ConstructFrom2Point(const TPoint2D& a, const TPoint2D& b) { Vecteur = b.Moins(a), Point = a; }
    void ConstructFromVecteurAndPoint(const TPoint2D& v, const TPoint2D& p) { Vecteur = v, Point = p; }
    bool GetEquationForme(double& A, double& B, double& C) const;
    bool CalcXFromY(double& x, double y) const;
    bool CalcYFromX(double& y, double x) const;
    bool GetOrd0(double& AValeur) const;
    bool EstParallele(const TDroite2D& d) const;
    bool GetPointIntersection(const TDroite2D& d, TPoint2D& APoint) const;
    bool GetVecteurNormal(TPoint2D& ANormal, bool ANorme) const {
        return Vecteur.GetVecteurNormal(ANormal, ANorme);
    }
    bool IsPointBelongTo(const TPoint2D& p) const;
    bool DistancePoint(const TPoint2D& p, double& ADistance, TPoint2D* APtOnDroite = nullptr) const;
};

// A function through points sorted by x, linear between them and extrapolated beyond.
class TDroitesParMorceaux {
public:
    // A point at an x already held is ignored.
    void AjoutePoint(double x, double y);
    bool CalculeYFromX(double& y, double x);
    void Clear() { FPoints.clear(), FDroites.clear(); }
    int NombrePoints() const { return int(FPoints.size()); }

private:
    std::vector<TPoint2D> FPoints;
    std::vector<TDroite2D> FDroites;
};

// Recolours a 32-bit picture: declared pairs source → target, and every other colour moved
// along the value and saturation curves the pairs draw, in the first target's hue.
class TBitmapChangeColor {
public:
    TBitmapChangeColor() : FAssociationCouleurs(0, false) {}
    bool Transparent = true;
    TypeCouleurRGB TransparentColor = TypeCouleurRGB::De(0xFF00FF);
    bool IgnoreNiveauxGris = true;
    bool ChangeSeulementCouleursDuJeuDeCouleur = false;

    void AjouterCouleursEnCorrespondance(TColor AColorSrc, TColor AColorDest) {
        FAssociationCouleurs.SetValeur(AColorSrc, AColorDest);
    }
    // False for an empty picture; the picture becomes 32-bit.
    bool ChangeImage(QImage& ABitmap);
    void Clear();

private:
    bool ConstruireCourbes();
    bool ChangerPixel(uint32_t& p);

    double FTeinte = 0;
    TDroitesParMorceaux FCourbeValeur;
    TDroitesParMorceaux FCourbeSaturation;
    // Source TColor → target TColor; 0 stands for absent.
    TAssociationCardinalCardinal FAssociationCouleurs;
};

}  // namespace orv
