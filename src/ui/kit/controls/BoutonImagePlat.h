// A windowless button drawn from one picture of six renderings side by side (normal,
// disabled, pressed, down, hot, down and hot), a caption over it; alone, a toggle or one of a
// group of exclusive buttons.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "ui/kit/skin/Couleurs.h"

namespace orv {

struct TGraphique;

class TKXFlatBoutonImage : public QWidget {
public:
    explicit TKXFlatBoutonImage(QWidget* AOwner = nullptr);

    // The strip: the button becomes one rendering wide (width div 6) and as high. A PNG
    // with Transparent is laid over TransparentColor first. Null drops the pictures.
    void SetImage(const TGraphique* AImage);
    void ChargerImage(const QString& ANomRessource);
    void ChargerBitmap(const QString& ANomRessource);
    void RafraichirImage();
    const QImage& Bande() const { return FBande; }

    bool Down() const { return FDown; }
    // Only a button of a group can be set down.
    void SetDown(bool ADown);
    int GroupIndex = 0;
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool AAllowAllUp);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& ACaption);
    TColor TransparentColor() const { return FTransparentColor; }
    void SetTransparentColor(TColor AColor);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool ATransparent);

    std::function<void()> OnClick;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

    // The rendering shown now (0 to 5).
    int IndexRendu() const;
    // The click: toggles within the group's rules, tells the group, fires OnClick.
    void Click();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void Reconstruire();
    void PrevenirGroupe();

    QImage FBande;
    QImage FImageEtat;
    bool FSuivi = false;  // a left press not yet released
    bool FPresse = false;
    bool FDown = false;
    bool FSurvol = false;
    bool FAllowAllUp = false;
    QString FCaption;
    TColor FTransparentColor = clFuchsia;
    bool FTransparent = true;
};

}  // namespace orv
