// The endless gauge of wait forms: a row of squares (or of a picture) crossing a rounded
// white bar from left to right, again and again, while an operation of unknown length runs.
// The animation follows the time elapsed since the start, one pixel per 10 ms: each repaint
// draws the frame that time calls for, and a timer asks for repaints while the event loop
// runs. Widgets belong to the GUI thread, so there is no drawing thread.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "foundation/runtime/Minuterie.h"
#include "ui/kit/controls/Arrondi.h"

namespace orv {

class TKXGaugeInfinie : public QWidget, public IArrondissable, private IEcouteurMinuterie {
public:
    explicit TKXGaugeInfinie(QWidget* AParent = nullptr);
    ORV_ARRONDISSABLE_DELEGUE(FArrondi)

    // Milliseconds, for the animation; a steady clock unless a test gives its own.
    std::function<qint64()> Horloge;
    static constexpr int DureeImageMs = 10;  // one pixel of motion per frame

    bool StartAuto() const { return FStartAuto; }
    // On: the squares move (once the gauge is shown); off: they stop and go back to the left.
    void SetStartAuto(bool AStartAuto);
    bool EnMarche() const { return FEnMarche; }
    int NbImage() const { return FNbImage; }
    void SetNbImage(int ANbImage);
    TColor Couleur() const { return FCouleur; }
    void SetCouleur(TColor ACouleur);
    TColor CouleurFond() const { return FCouleurFond; }
    void SetCouleurFond(TColor ACouleur);
    bool ChangeCouleurPicture() const { return FChangeCouleurPicture; }
    void SetChangeCouleurPicture(bool AChange);
    TColor CouleurTransparente = clFuchsia;
    // The moving picture; empty draws rounded squares. Its height + 4 becomes the gauge's.
    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& APicture);
    // The picture repeated NbImage times, 2 px apart.
    const QImage& Bande() const { return FBande; }

    // Left edge of the first square in the frame drawn now (frame coordinates, 2 px in).
    int Position();
    // Where the squares start a crossing: just out of sight on the left.
    int PositionDepart() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void Demarrer();
    void Arreter();
    void ReconstruireBande();
    void Recolorer();
    int TailleCarre() const { return height() - 4; }
    qint64 Maintenant() const;
    // Asks for a repaint.
    void Tick(IMinuterie& AMinuterie) override;

    TKXCustomArrondi FArrondi;
    QRegion FRegion;
    std::unique_ptr<IMinuterie> FMinuterie;
    QElapsedTimer FChrono;
    bool FStartAuto = true;
    bool FEnMarche = false;
    int FNbImage = 3;
    TColor FCouleur = 0x0000FF;
    TColor FCouleurFond = 0xFFFFFF;
    bool FChangeCouleurPicture = false;
    QImage FPicture;
    QImage FPictureOrigine;
    QImage FBande;
    bool FPositionConnue = false;  // the start position waits for the square size
    int FPosition = 0;             // at FDebut
    qint64 FDebut = 0;
};

}  // namespace orv
