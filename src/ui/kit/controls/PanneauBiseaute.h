// A plain container drawn with an outer bevel, a border band and an inner bevel whose four
// colours can be chosen, with a colour for the disabled state and two events around a
// resize. Owes nothing to the skin.
#pragma once

#include <QWidget>
#include <functional>

#include "ui/kit/skin/Couleurs.h"

namespace orv {

enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised };
enum TAlignmentPanneau : uint8_t { taLeftJustifyP, taRightJustifyP, taCenterP };

class TTarquoCustomPanel : public QWidget {
public:
    explicit TTarquoCustomPanel(QWidget* AParent = nullptr);

    TAlignmentPanneau Alignment = taCenterP;
    void SetBevelInner(TBevelCut v) { Changer(FBevelInner, v); }
    void SetBevelOuter(TBevelCut v) { Changer(FBevelOuter, v); }
    void SetBevelWidth(int v) { Changer(FBevelWidth, std::max(1, v)); }
    void SetBorderWidth(int v) { Changer(FBorderWidth, std::max(0, v)); }
    void SetBorderStyleSingle(bool v) { Changer(FBorderStyleSingle, v); }
    TBevelCut BevelInner() const { return FBevelInner; }
    TBevelCut BevelOuter() const { return FBevelOuter; }
    int BevelWidth() const { return FBevelWidth; }
    int BorderWidth() const { return FBorderWidth; }
    // Border width, plus the bevel width for each bevel, plus 1 for a single border.
    int SommeBordure() const;
    // Where children are aligned: the client area less the border and the bevels.
    QRect ZoneEnfants() const;

    TColor BevelInnerLightColor, BevelInnerShadowColor, BevelOuterLightColor, BevelOuterShadowColor;
    TColor DisabledColor;
    TColor Color;
    bool Locked = false;
    void SetCaption(const QString& ACaption) {
        FCaption = ACaption;
        update();
    }
    QString Caption() const { return FCaption; }
    // The caption as drawn: its first 255 characters.
    QString CaptionAffichee() const { return FCaption.left(255); }
    // The colour the face is filled with: DisabledColor when disabled, unless it is clNone.
    TColor CouleurFond() const;

    // While the form that holds the panel is loaded, no resize events fire.
    bool Chargement = false;
    std::function<void(TTarquoCustomPanel*)> OnPreResize;
    std::function<void(TTarquoCustomPanel*)> OnPostResize;

protected:
    virtual void DoPreResize() {
        if (OnPreResize) OnPreResize(this);
    }
    virtual void DoPostResize() {
        if (OnPostResize) OnPostResize(this);
    }
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;

private:
    template <class T>
    void Changer(T& AChamp, T AValeur) {
        AChamp = AValeur;
        const int b = SommeBordure() - (FBorderStyleSingle ? 1 : 0);
        setContentsMargins(b, b, b, b);
        update();
    }
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    bool FBorderStyleSingle = false;
    QString FCaption;
};

using TTarquoPanel = TTarquoCustomPanel;

}  // namespace orv
