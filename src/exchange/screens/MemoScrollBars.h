// The kit's skinned memo with limits: at most so many lines and so many characters a line,
// keys and pastes that would pass them refused with a message, pasting forbidden altogether
// on demand, and the two skinned scroll bars outside the memo, always shown (disabled when
// there is nothing to scroll) on demand.
//
// Main thread only.
#pragma once

#include <QStringList>

#include "foundation/runtime/ResourceString.h"
#include "ui/kit/controls/SkinMemo.h"

ORV_RESOURCESTRING(Memo_RS_LignesMaximum, u"lignes maximum.");
ORV_RESOURCESTRING(Memo_RS_CaracteresMaximum, u"caractères maximum par ligne.");
ORV_RESOURCESTRING(
    Memo_RS_CollageImpossible,
    u"Collage impossible : le nombre de caractères du presse-papier excède celui autorisé sur une "
    u"ligne.");

namespace orv {

class TKXbsSkinScrollBar;

class TMemoArrondi : public TKXSkinMemo {
public:
    explicit TMemoArrondi(QWidget* AOwner = nullptr);

    int NombreMaxLignes = 0;              // 0: no limit
    int NombreMaxCaracteresParLigne = 0;  // 0: no limit
    bool InterdireEvenementColler = false;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    // The paste, from the keys and from the menu's "Coller".
    void insertFromMimeData(const QMimeData* ASource) override;

private:
    int LongueurLigne(int ABloc) const;
};

class TKXSkinMemoScrollBars : public QWidget {
public:
    explicit TKXSkinMemoScrollBars(QWidget* AOwner = nullptr);

    TMemoArrondi* Memo() const { return FMemo; }
    TKXbsSkinScrollBar* VScroll() const { return FVScroll; }
    TKXbsSkinScrollBar* HScroll() const { return FHScroll; }
    // Show the bars always, disabled when there is nothing to scroll.
    void SetScrollBarsTjsVisible(bool AValeur);
    bool ScrollBarsTjsVisible() const { return FTjsVisible; }
    // The bars follow the text.
    void MettreAJourBarres();

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void Disposer();
    TMemoArrondi* FMemo;
    TKXbsSkinScrollBar* FVScroll;
    TKXbsSkinScrollBar* FHScroll;
    bool FTjsVisible = false;
    bool FMiseAJour = false;
};

}  // namespace orv
