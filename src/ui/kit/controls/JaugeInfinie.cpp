/*
 * Animates a row of squares, or of copies of a picture, by working out its offset from a clock at
 * each paint. FPosition and FDebut hold where the row stood and when it started; Position derives
 * the current offset from them. A picture passes through SetPicture, Recolorer and
 * ReconstruireBande, which leaves a ready strip in FBande; without a strip, paintEvent draws the
 * squares itself.
 */
#include "ui/kit/controls/JaugeInfinie.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/kit/skin/JeuxCouleurs.h"
#include "ui/kit/skin/SkinData.h"

namespace orv {

TKXGaugeInfinie::TKXGaugeInfinie(QWidget* AParent) : QWidget(AParent), FArrondi(this) {
    FChrono.start();
    FArrondi.SetRayonCourbure(2);
    FArrondi.SetCoinsArrondis(Coin(akHautGauche) | Coin(akBasGauche) | Coin(akHautDroit) | Coin(akBasDroit));
    FArrondi.SetParentRayonCourbure(false);
    FArrondi.SetParentCoinsArrondis(false);
    FArrondi.SetBordure(false);
    FArrondi.SetMAJRegion(true);
    resize(100, 17);
    FMinuterie = MinuteriesSysteme().CreerMinuterie(DureeImageMs, *this);
}

// Ticks count nothing, so a late or missed one makes the motion jerkier without slowing it.
void TKXGaugeInfinie::Tick(IMinuterie&) {
    update();
}

qint64 TKXGaugeInfinie::Maintenant() const {
    return Horloge ? Horloge() : FChrono.elapsed();
}

// The row's right edge falls on 0: at the default height of 17 the squares are 13 wide, so three
// of them start at 2 - 3 × 15 = -43 and the last ends at -43 + 30 + 13 = 0.
int TKXGaugeInfinie::PositionDepart() const {
    const int largeur = FPicture.isNull() ? TailleCarre() : FPicture.width();
    return 2 - FNbImage * (largeur + 2);
}

int TKXGaugeInfinie::Position() {
    if (!FPositionConnue) {
        FPosition = PositionDepart();
        FPositionConnue = true;
    }
    if (!FEnMarche) return FPosition;
    // Each frame moves one pixel; reaching width - 2 starts a new crossing from the left.
    const qint64 images = std::max<qint64>(0, (Maintenant() - FDebut) / DureeImageMs);
    // For the default 100 × 17 gauge, fin is 98 and depart -43, so a crossing lasts 141 frames:
    // started at -43, the row is back at -43 on frame 141 and at -34 on frame 150.
    const int fin = width() - 2;
    const int depart = PositionDepart();
    if (FPosition + images < fin) return int(FPosition + images);
    const qint64 apres = images - (fin - FPosition);
    // Kept at 1 or more so that a tiny gauge cannot make the modulo divide by zero.
    const int cycle = std::max(1, fin - depart);
    return depart + int(apres % cycle);
}

void TKXGaugeInfinie::SetStartAuto(bool AStartAuto) {
    FStartAuto = AStartAuto;
    if (AStartAuto)
        Demarrer();
    else
        Arreter();
}

// A hidden gauge does not start; showEvent tries again if FStartAuto is set.
void TKXGaugeInfinie::Demarrer() {
    if (FEnMarche || !isVisible()) return;
    // Read while FEnMarche is still false, so it yields the resting position; with the flag set,
    // Position would add the time since the old FDebut.
    FPosition = Position();
    FDebut = Maintenant();
    FEnMarche = true;
    FMinuterie->SetActif(true);
}

void TKXGaugeInfinie::Arreter() {
    FMinuterie->SetActif(false);
    FEnMarche = false;
    // Marks the 2 below as known; otherwise a first call to Position would replace it with the
    // hidden start on the left.
    FPositionConnue = true;
    FPosition = 2;
    update();
}

void TKXGaugeInfinie::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (FStartAuto) Demarrer();
}

void TKXGaugeInfinie::SetNbImage(int ANbImage) {
    FNbImage = std::max(1, ANbImage);
    ReconstruireBande();
    update();
}

void TKXGaugeInfinie::SetCouleur(TColor ACouleur) {
    if (ACouleur == FCouleur) return;
    FCouleur = ACouleur;
    if (FChangeCouleurPicture) Recolorer();
    update();
}

void TKXGaugeInfinie::SetCouleurFond(TColor ACouleur) {
    FCouleurFond = ACouleur;
    update();
}

void TKXGaugeInfinie::SetChangeCouleurPicture(bool AChange) {
    FChangeCouleurPicture = AChange;
    Recolorer();
    update();
}

void TKXGaugeInfinie::SetPicture(const QImage& APicture) {
    // RGB32 drops the alpha channel, so transparency rests on the CouleurTransparente key alone.
    FPictureOrigine = APicture.convertToFormat(QImage::Format_RGB32);
    FPicture = APicture.isNull() ? QImage() : FPictureOrigine;
    if (!FPicture.isNull()) resize(width(), FPicture.height() + 4);
    Recolorer();
}

void TKXGaugeInfinie::Recolorer() {
    if (!FPictureOrigine.isNull()) {
        // Restarting from the original keeps successive colour changes from piling up.
        FPicture = FPictureOrigine;
        if (FChangeCouleurPicture) {
            const TColor dominante = TUtilitairesCouleur::CouleurDominante(FPicture);
            if (!TUtilitairesCouleur::CouleursIdentique(dominante, FCouleur))
                TKXbsSkinData::ChangerCouleurImages({&FPicture}, dominante, false, FCouleur);
        }
    }
    ReconstruireBande();
}

void TKXGaugeInfinie::ReconstruireBande() {
    if (FPicture.isNull()) {
        FBande = QImage();
        return;
    }
    const int w = FPicture.width();
    // No gap follows the last copy: three pictures 20 wide make 3 × 22 - 2 = 64 pixels.
    FBande = QImage(FNbImage * (w + 2) - 2, FPicture.height(), QImage::Format_ARGB32);
    FBande.fill(Qt::transparent);
    const QImage transparente = [&] {
        QImage i = FPicture.convertToFormat(QImage::Format_ARGB32);
        const QRgb cle = VersQColor(CouleurTransparente).rgb();
        for (int y = 0; y < i.height(); ++y) {
            auto* ligne = reinterpret_cast<QRgb*>(i.scanLine(y));
            for (int x = 0; x < i.width(); ++x)
                if ((ligne[x] & 0xFFFFFF) == (cle & 0xFFFFFF)) ligne[x] = 0;
        }
        return i;
    }();
    QPainter p(&FBande);
    for (int i = 0; i < FNbImage; ++i) p.drawImage(i * (w + 2), 0, transparente);
}

void TKXGaugeInfinie::resizeEvent(QResizeEvent* e) {
    FArrondi.SetMAJRegion(true);
    QWidget::resizeEvent(e);
}

void TKXGaugeInfinie::paintEvent(QPaintEvent*) {
    QPainter p(this);
    FArrondi.AppliquerArrondis(true, &p, FRegion, rect(), true);
    const QColor trait = VersQColor(JeuCouleursPredefini(JeuGris).CouleurMoyen2);
    p.setPen(trait);
    p.setBrush(VersQColor(FCouleurFond));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The corner pixels inside the rounded outline close its curve.
    const int w = width(), h = height();
    for (const QPoint c : {QPoint(1, 1), QPoint(1, h - 2), QPoint(w - 2, 1), QPoint(w - 2, h - 2)})
        p.drawPoint(c);
    // The frame of now, in a bitmap as wide as the bar less its 2-px margins.
    const int carre = TailleCarre();
    if (w <= 4 || carre <= 0) return;
    QImage image(w - 4, carre, QImage::Format_RGB32);
    image.fill(VersQColor(FCouleurFond));
    {
        // The block ends this painter before the bitmap is drawn on the widget; the bitmap clips
        // squares that lie partly outside it.
        QPainter q(&image);
        q.setPen(Qt::NoPen);
        const int position = Position();
        if (FBande.isNull()) {
            q.setRenderHint(QPainter::Antialiasing, false);
            q.setBrush(VersQColor(FCouleur));
            for (int i = 0; i < FNbImage; ++i) {
                QPainterPath chemin;
                chemin.addRoundedRect(QRectF(position + i * (carre + 2), 0, carre, carre), 2.5, 2.5);
                q.drawPath(chemin);
            }
        } else {
            q.drawImage(position, 0, FBande);
        }
    }
    p.drawImage(2, 2, image);
}

}  // namespace orv
