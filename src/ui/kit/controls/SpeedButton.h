// A windowless push button showing a picture strip (the glyph) and a caption, each placed
// on its own (aligned to a side or centred, with its own margins), with double bevels, a
// face colour per state, groups of exclusive buttons, and the dialog button's Default,
// Cancel and ModalResult.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>

#include "ui/kit/skin/Couleurs.h"

class QKeyEvent;

namespace orv {

enum TTarquoButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom, blGlyphCenter };
enum TTarquoButtonAlign : uint8_t { baLeft, baRight, baTop, baBottom, baCenter };
enum TTarquoButtonState : uint8_t { bsUp, bsDisabled, bsDown, bsExclusive };
enum TAlignmentTexte : uint8_t { taLeftJustify, taRightJustify, taCenter };

// Where the glyph and the caption stand in a client area.
struct TDispositionBouton {
    QPoint Glyphe;
    QRect Legende;
};

class TTarquoSpeedButton : public QWidget {
public:
    explicit TTarquoSpeedButton(QWidget* AParent = nullptr);

    // The strip of NumGlyphs images side by side: up, disabled, down, exclusive. A strip
    // whose width is a whole multiple of its height sets NumGlyphs to the ratio below 5, else 1.
    void SetGlyph(const QImage& AGlyph);
    const QImage& Glyph() const { return FGlyph; }
    // 1 to 4; above 4 is taken as 4.
    void SetNumGlyphs(int ANumGlyphs);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetGlyphTransparentColor(TColor AColor);
    TColor GlyphTransparentColor() const { return FTransparentColor; }

    TTarquoButtonLayout Layout = blGlyphLeft;
    TTarquoButtonAlign GlyphAlign = baCenter;
    TTarquoButtonAlign CaptionAlign = baCenter;
    TAlignmentTexte CaptionAlignment = taLeftJustify;
    bool WordWrap = false;
    // Margins from the edges; below -1 is refused (the value stays).
    void SetGlyphHorizMargin(int v) { Marge(FGlyphHorizMargin, v); }
    void SetGlyphVertMargin(int v) { Marge(FGlyphVertMargin, v); }
    void SetCaptionHorizMargin(int v) { Marge(FCaptionHorizMargin, v); }
    void SetCaptionVertMargin(int v) { Marge(FCaptionVertMargin, v); }
    int GlyphHorizMargin() const { return FGlyphHorizMargin; }
    int GlyphVertMargin() const { return FGlyphVertMargin; }
    int CaptionHorizMargin() const { return FCaptionHorizMargin; }
    int CaptionVertMargin() const { return FCaptionVertMargin; }
    int Spacing = 4;  // -1: automatic
    bool Transparent = true;
    std::array<TColor, 4> ColorBtn;  // face per state
    bool BorderStyleSingle = true;
    int BevelOuterWidth = 1;
    int BevelInnerWidth = 0;
    TColor BevelOuterLightColor, BevelOuterShadowColor, BevelInnerLightColor, BevelInnerShadowColor;
    bool Flat = false;
    bool Default = false;
    bool Cancel = false;
    int ModalResult = 0;
    bool WithFontDisabled = true;
    QString Caption;
    TColor FontColor = clBlack;

    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int AGroupIndex);
    bool Down() const { return FDown; }
    void SetDown(bool ADown);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool AAllowAllUp);
    TTarquoButtonState Etat() const { return FEtat; }

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

    // Clicks: the parent dialog gets ModalResult, then OnClick.
    void Click();
    // Enter on a Default button, Escape on a Cancel one, without shift keys, enabled: clicks
    // it and answers true (the key is consumed).
    bool ToucheDialogue(int AKey, Qt::KeyboardModifiers AModifiers);
    // Offers a key to every speed button under a window, as the form does.
    static bool ToucheDialogueFiche(QWidget* AFiche, QKeyEvent* AEvent);

    // The layout in a client area of that size (pressed offset left out). The caption's
    // rectangle is the text's own, so that "ends CaptionHorizMargin from the right" holds
    // for every justification.
    TDispositionBouton CalculerDispositionBouton(const QRect& AClient) const;
    // The image of a state, built from the strip.
    QImage ImageEtat(TTarquoButtonState AEtat) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent*) override;

private:
    static void Marge(int& AChamp, int AValeur) {
        if (AValeur >= -1) AChamp = AValeur;
    }
    void PrevenirGroupe();
    void GroupeChange(TTarquoSpeedButton* ASource);
    void MettreAJourEtat();

    QImage FGlyph;
    int FNumGlyphs = 1;
    TColor FTransparentColor = 0x008080;  // olive
    int FGlyphHorizMargin = -1, FGlyphVertMargin = -1, FCaptionHorizMargin = -1, FCaptionVertMargin = -1;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    TTarquoButtonState FEtat = bsUp;
    bool FDragging = false;
    bool FMouseInControl = false;
};

}  // namespace orv
