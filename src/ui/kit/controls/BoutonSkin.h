// The kit's skinned push button: drawn from the skin's "button" element (or, without one, a
// flat navy-framed face), with a glyph strip and a caption, Enter and Escape handling, toggle
// groups, a width that follows the caption and alignment groups of buttons that stay side by
// side when one of them changes width.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "ui/kit/controls/OutilsSkin.h"
#include "ui/kit/skin/SkinData.h"

class QAction;
class QKeyEvent;

namespace orv {

enum TGroupeAlignement : uint8_t { gaGauche, gaDroite };

class TKXbsSkinButton : public QWidget, public ISkinnable, public IControleSkinPack {
public:
    explicit TKXbsSkinButton(QWidget* AParent = nullptr);
    ~TKXbsSkinButton() override;

    ORV_SKINNABLE_DELEGUE(FSkinnable)
    TKXbsSkinData* GetSkinData() override { return FSkinData; }
    void SetSkinData(TKXbsSkinData* ASkinData) override;
    bool AElementSkin() override { return true; }
    void SetIndexElementSkin(int AIndex) override;
    // The skin element the button is drawn from, or null (not found, or no skin data).
    const TElementSkin* ElementSkin();
    QString SkinDataName = QStringLiteral("button");

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& ACaption);
    // A charter button hints its caption's width to layouts, and never less.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void SetFontButton(const QFont& AFont);

    bool UseSkinSize = true;
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool AAllowAllUp) { FAllowAllUp = AAllowAllUp; }
    bool Default() const { return FDefault; }
    void SetDefault(bool ADefault);
    bool Cancel = false;
    int ModalResult = 0;
    bool CanFocused() const { return FCanFocused; }
    void SetCanFocused(bool ACanFocused);
    bool Down() const { return FDown; }
    // In a group, going down releases the others unless AllowAllUp.
    void SetDown(bool ADown);
    bool Hot() const { return FHot; }
    int GroupIndex() const { return FGroupIndex; }
    // A non-zero group turns CanFocused off.
    void SetGroupIndex(int AGroupIndex);
    const QImage& Glyph() const { return FGlyph; }
    void SetGlyph(const QImage& AGlyph);
    int NumGlyphs() const { return FNumGlyphs; }
    // 1 to 4: normal, disabled, down, hot side by side.
    void SetNumGlyphs(int ANumGlyphs);
    int Margin() const { return FMargin; }
    void SetMargin(int AMargin);  // below -1 ignored; -1 centres glyph and caption together
    int Spacing = 0;
    TButtonLayout Layout = blGlyphLeftSkin;
    std::function<void()> OnClick;
    // The linked action: the caption, enabled state, hint and visibility follow it, and a click
    // runs it when OnClick is not set. Its icon stands for its image in its image list: a button
    // without glyph takes it as glyph, on fuchsia. Not owned; the link goes when it is destroyed.
    QAction* Action() const { return FAction; }
    void SetAction(QAction* AAction);

    bool CharteGraphique() const { return FCharteGraphique; }
    void SetCharteGraphique(bool ACharte);
    TGroupeAlignement GroupeAlignement() const { return FGroupeAlignement; }
    void SetGroupeAlignement(TGroupeAlignement AGroupe);
    int GroupeAlignementIndex() const { return FGroupeAlignementIndex; }
    void SetGroupeAlignementIndex(int AIndex);

    // Enter clicks it now: it has the focus, or the focus is on no skinned button and it is
    // Default.
    bool DefautActif() const;
    // The rendering of the glyph strip shown (1-based).
    int EtatGlyphe() const;
    static int EtatGlyphe(bool ADown, bool AHot, bool AEnabled, int ANumGlyphs);
    // The click: the form's modal result (when it may take the focus), then OnClick, else the
    // linked action.
    virtual void DeclencherClic();
    // Enter on the active default, Escape on a Cancel button without shift keys: clicks it
    // and answers true (the key is consumed).
    bool ToucheDialogue(int AKey, Qt::KeyboardModifiers AModifiers);
    // Offers a key to the skinned buttons of a window, as its form does.
    static bool ToucheDialogueFiche(QWidget* AFiche, QKeyEvent* AEvent);
    // Recomputes the width from the caption (CharteGraphique).
    void CalculerLargeur();
    // Places the members of this button's alignment group side by side.
    void AlignerGroupe();

protected:
    // Draws one skinned state (picture, caption and glyph) into AImage.
    virtual void DessinerEtatSkin(QImage& AImage, const QRect& ASource, bool AHot, bool ADown);
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void changeEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    int LargeurCharte() const;
    void DessinerSansSkin(QPainter& p);
    void DessinerAvecSkin(QPainter& p, const TElementSkin& AElement);
    QList<TKXbsSkinButton*> MembresGroupe() const;
    void ActionChangee();

    QAction* FAction = nullptr;
    QMetaObject::Connection FLienChangement;
    QMetaObject::Connection FLienDestruction;

    TKXBSCustomSkinnable FSkinnable;
    TKXbsSkinData* FSkinData = nullptr;
    int FIndexElement = -1;  // -1: not looked up yet or not found
    bool FElementCherche = false;
    QString FCaption;
    bool FAllowAllUp = false;
    bool FPresseDansGroupe = false;
    bool FDefault = false;
    bool FSourisEnfoncee = false;
    bool FCanFocused = true;
    bool FDown = false;
    bool FHot = false;
    int FGroupIndex = 0;
    QImage FGlyph;
    int FNumGlyphs = 1;
    int FMargin = -1;
    bool FCharteGraphique = true;
    int FMinimumDemande = 0;  // the minimum width given, 0 for none
    int FMinimumPose = -1;    // the minimum width this button set itself, -1 for none
    TGroupeAlignement FGroupeAlignement = gaDroite;
    int FGroupeAlignementIndex = -1;
};

}  // namespace orv
