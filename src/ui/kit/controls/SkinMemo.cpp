/*
 * Draws a text box with its own outline and lets an outside scroll bar, held but not owned, stand
 * in for the hidden inner one. The inner bar still holds the true position, counted in lines.
 * Changes of text, scroll, size and visibility lead to Synchroniser, which copies that position to
 * the outside bar; a move of the outside bar goes the other way, into the inner one. The context
 * menu is built from the state of the text at the moment it is asked for.
 */
#include "ui/kit/controls/SkinMemo.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {

TKXSkinMemo::TKXSkinMemo(QWidget* AOwner) : QPlainTextEdit(AOwner), FSkinnable(this), FArrondi(this) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FArrondi.SetZoneContour([this] { return viewport()->rect(); });
    FArrondi.SetParentRayonCourbure(false);
    FArrondi.SetParentCoinsArrondis(false);
    FArrondi.SetRayonCourbure(2);
    FArrondi.SetCoinsArrondis(Coin(akHautGauche) | CoinsArrondisDefaut);
    FArrondi.SetBordure(true);
    FArrondi.SetLargeurBordure(1);
    const TColor bordure = JeuCouleursPredefini(JeuGris).CouleurMoyen1;
    FArrondi.GetCouleurBordure().SetCouleurActive(bordure);
    FArrondi.GetCouleurBordure().SetCouleurInactive(bordure);
    FArrondi.SetMAJRegion(true);
    // The inner bar scrolls by lines: every move of the text moves the outside bar too.
    connect(QPlainTextEdit::verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Synchroniser(); });
    connect(QPlainTextEdit::verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { Synchroniser(); });
    // The line count can change without the inner bar moving, so an edit refreshes the outside bar
    // too.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        viewport()->update();
        Synchroniser();
    });
}

TKXSkinMemo::~TKXSkinMemo() {
    // Cut the bar off now: its lambda would otherwise stay connected until the QObject base is
    // destroyed, when the memo's own members are gone. FVScrollBar is null if the bar died first.
    if (FVScrollBar) FVScrollBar->disconnect(this);
}

void TKXSkinMemo::SetVScrollBar(TKXbsSkinScrollBar* AScrollBar) {
    // Without this the old bar would go on scrolling the text, and setting the same bar twice
    // would connect it twice.
    if (FVScrollBar) FVScrollBar->disconnect(this);
    FVScrollBar = AScrollBar;
    if (FVScrollBar) {
        // Reset before connecting, so that the return to 0 does not scroll the text.
        FVScrollBar->setRange(0, 0);
        FVScrollBar->setValue(0);
        connect(FVScrollBar, &QScrollBar::valueChanged, this, [this](int APosition) {
            QPlainTextEdit::verticalScrollBar()->setValue(APosition);
            viewport()->update();
        });
    }
    Synchroniser();
}

int TKXSkinMemo::LignesVisibles() const {
    // The division drops a partly shown line: 100 pixels at 16 a line give 6.
    const int hauteur = QFontMetrics(font()).boundingRect(QStringLiteral("Wq")).height();
    return hauteur == 0 ? 1 : viewport()->height() / hauteur;
}

int TKXSkinMemo::PremiereLigneVisible() const {
    return QPlainTextEdit::verticalScrollBar()->value();
}

void TKXSkinMemo::Synchroniser() {
    if (!FVScrollBar) return;
    if (isHidden()) {
        FVScrollBar->hide();
        return;
    }
    const int n = LignesVisibles();
    const int total = document()->lineCount();
    // Signals stay off while the bar is written: setRange may clamp the value, which would come
    // back to the text as a scroll.
    const QSignalBlocker bloque(FVScrollBar.data());
    // With 20 lines of which 6 fit, the range is 0 to 20 and the page 7; with 6 lines the bar goes
    // away. The range comes first because setValue clamps to it.
    if (n < total) {
        FVScrollBar->setRange(0, total);
        FVScrollBar->setPageStep(n + 1);
        FVScrollBar->setValue(PremiereLigneVisible());
        FVScrollBar->show();
    } else {
        FVScrollBar->setRange(0, 0);
        FVScrollBar->setPageStep(0);
        FVScrollBar->setValue(0);
        FVScrollBar->hide();
    }
}

void TKXSkinMemo::paintEvent(QPaintEvent* e) {
    QPlainTextEdit::paintEvent(e);
    QPainter p(viewport());
    FArrondi.AppliquerArrondis(true, &p, FRegionFenetre, viewport()->rect(), true);
}

void TKXSkinMemo::resizeEvent(QResizeEvent* e) {
    QPlainTextEdit::resizeEvent(e);
    // The outline follows the text area, laid out by the resize above.
    FArrondi.SetMAJRegion(true);
    Synchroniser();
}

void TKXSkinMemo::showEvent(QShowEvent* e) {
    FSkinnable.InitSiNecessaire();
    QPlainTextEdit::showEvent(e);
    Synchroniser();
}

void TKXSkinMemo::hideEvent(QHideEvent* e) {
    QPlainTextEdit::hideEvent(e);
    Synchroniser();
}

void TKXSkinMemo::wheelEvent(QWheelEvent* e) {
    // One line a turn, up when the wheel turns away from the user.
    const int delta = e->angleDelta().y();
    if (delta == 0) return;
    QScrollBar* barre = QPlainTextEdit::verticalScrollBar();
    barre->setValue(barre->value() + (delta > 0 ? -1 : 1));
    e->accept();
}

TKXSkinPopupMenu& TKXSkinMemo::ConstruireMenuContextuel() {
    // Destroys the former menu, so a reference from an earlier call is dead after this.
    FMenuContextuel = std::make_unique<TKXSkinPopupMenu>(this);
    TMenuItem& items = FMenuContextuel->Items;
    const bool selection = textCursor().hasSelection();
    const bool modifiable = !isReadOnly();
    const QMimeData* presse = QApplication::clipboard()->mimeData();
    items.Ajouter(QStringLiteral("Annuler"), [this] { undo(); })->Enabled = document()->isUndoAvailable();
    items.Ajouter(QStringLiteral("-"));
    items.Ajouter(QStringLiteral("Couper"), [this] { cut(); })->Enabled = selection && modifiable;
    items.Ajouter(QStringLiteral("Copier"), [this] { copy(); })->Enabled = selection;
    items.Ajouter(QStringLiteral("Coller"), [this] { paste(); })->Enabled =
        presse && presse->hasText() && modifiable;
    items.Ajouter(QStringLiteral("Supprimer"), [this] { textCursor().removeSelectedText(); })->Enabled =
        selection && modifiable;
    items.Ajouter(QStringLiteral("-"));
    // selectedText parts paragraphs with U+2029, toPlainText with a line feed; without the
    // replacement a full selection of two lines would not compare as full.
    items.Ajouter(QStringLiteral("Sélectionner tout"), [this] { selectAll(); })->Enabled =
        textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n') != toPlainText();
    // Called last, so that the handler can change the finished entries.
    if (OnPopup) OnPopup(FMenuContextuel.get());
    return *FMenuContextuel;
}

void TKXSkinMemo::contextMenuEvent(QContextMenuEvent* e) {
    if (contextMenuPolicy() != Qt::DefaultContextMenu) {
        QPlainTextEdit::contextMenuEvent(e);
        return;
    }
    TKXSkinPopupMenu& menu = ConstruireMenuContextuel();
    // From the keyboard the menu opens at the memo's centre.
    const QPoint ou =
        e->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(rect().center()) : e->globalPos();
    menu.Popup(ou.x(), ou.y());
}

}  // namespace orv
