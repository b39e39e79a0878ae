// The ghost window: a borderless window on top that follows the mouse while rows are
// dragged, or shows a column title's hint as a bubble (with a tail in the skinned look).
// Its placement is a plain function so that it is tested without a screen.
#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

namespace orv {

class TTarquoCustomAbstractList;

// Where a ghost goes, from the point, the screen area and what the window looks like.
struct TPlacementFantome {
    QPoint Position;
    int Largeur = 0;
    bool Inverse = false;  // the bubble's tail is on the right
};
// AZone is the monitor holding the point (skinned look) or the desktop (plain look);
// ALargeurTexte is the widest line of the text.
TPlacementFantome CalculerPlacementFantome(QPoint APoint, const QRect& AZone, QSize ATaille,
                                           int ALargeurTexte, bool AArrondi, bool AEnBulle, bool ASansCadre,
                                           bool APourBulle);

class TFantome : public QWidget {
public:
    explicit TFantome(QWidget* AOwner = nullptr);

    bool AvecRelief = false;
    bool EnBulle = false;
    bool SansCadre = false;
    bool Arrondi = false;
    bool Inverse = false;
    bool RegionAFaire = true;
    bool AncreBas = false;

    QString Texte() const { return FTexte; }
    void SetTexte(const QString& ATexte);
    void SetCouleurs(const QColor& AFond, const QColor& ATexte);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void ConstruireRegion();
    QString FTexte;
    QColor FFond, FCouleurTexte;
};

// A drag ghost ("Sélection", red for a deletion, green for a move) and a title bubble, made
// after the list's look, font and sizes; the caller owns them.
TFantome* CreerFantome(TTarquoCustomAbstractList* AListe, bool ADeplacement);
TFantome* CreerBulle(TTarquoCustomAbstractList* AListe, bool AAncreBas);
void PositionnerFantome(TFantome* AFantome, QPoint APointEcran, bool APourBulle);
// Hides and frees the ghost, and clears the reference; nothing when already null.
void LibererFantome(TFantome*& AFantome);
// The widest line of a text whose lines are separated by CR LF.
int LargeurTexteMultiLigne(const QFontMetrics& AMetriques, const QString& ATexte);

}  // namespace orv
