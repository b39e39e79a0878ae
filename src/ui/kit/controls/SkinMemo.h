// The kit's multi-line text box: no system border or scroll bars, a one-pixel rounded
// outline, an outside skinned scroll bar kept in step with the text, and its own French
// context menu.
#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <memory>

#include "ui/kit/controls/Arrondi.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/MenuSkin.h"

namespace orv {

class TKXSkinMemo : public QPlainTextEdit, public ISkinnable, public IArrondissable {
public:
    explicit TKXSkinMemo(QWidget* AOwner = nullptr);
    ~TKXSkinMemo() override;
    ORV_SKINNABLE_DELEGUE(FSkinnable)
    ORV_ARRONDISSABLE_DELEGUE(FArrondi)

    TKXbsSkinScrollBar* VScrollBar() const { return FVScrollBar; }
    // The bar starts at 0 and follows the text from now on.
    void SetVScrollBar(TKXbsSkinScrollBar* AScrollBar);
    // Shows the bar only when the text has more lines than fit: range 0 to the line count,
    // page = visible lines + 1, at the first visible line.
    void Synchroniser();
    // Builds the context menu anew (the memo's own, unless a menu was given).
    TKXSkinPopupMenu& ConstruireMenuContextuel();
    std::function<void(TKXSkinPopupMenu*)> OnPopup;
    // The number of whole lines the client area shows.
    int LignesVisibles() const;
    int PremiereLigneVisible() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QPointer<TKXbsSkinScrollBar> FVScrollBar;
    TKXCustomSkinnable FSkinnable;
    TKXCustomArrondi FArrondi;
    QRegion FRegionFenetre;
    std::unique_ptr<TKXSkinPopupMenu> FMenuContextuel;
};

}  // namespace orv
