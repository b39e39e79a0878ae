/*
 * Puts limits on what can be typed or pasted into a skinned memo, and surrounds that memo with two
 * separate scroll bars. Keys and pastes are checked before the base class or the cursor changes
 * the text. A text change or a resize recomputes the outer bars' ranges and visibility and then
 * lays out the three children. A value set on an outer bar is passed on to the memo's own hidden
 * bar, which does the scrolling.
 */
#include "exchange/screens/MemoScrollBars.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>

#include "foundation/runtime/MessageSimple.h"
#include "ui/kit/controls/ControlesPack.h"

namespace orv {

namespace {

void Montrer(const QString& ATexte) {
    MessageSimple(true, ATexte, {}, MS_Information, MS_BoutonsOK);
}

}  // namespace

TMemoArrondi::TMemoArrondi(QWidget* AOwner) : TKXSkinMemo(AOwner) {
    // Switched off, the memo's own bars are just not shown: they keep their ranges and still
    // scroll the view, which the outer bars rely on.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int TMemoArrondi::LongueurLigne(int ABloc) const {
    // Blocks count from 0 and their text leaves out the line separator; a number past the end
    // gives length 0.
    const QTextBlock b = document()->findBlockByNumber(ABloc);
    return b.isValid() ? int(b.text().size()) : 0;
}

void TMemoArrondi::keyPressEvent(QKeyEvent* AEvent) {
    QTextCursor c = textCursor();
    const int ligne = c.blockNumber();
    const int lignes = document()->blockCount();
    const int touche = AEvent->key();
    if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) && NombreMaxLignes > 0 &&
        lignes >= NombreMaxLignes) {
        if (ligne >= NombreMaxLignes - 1) {
            Montrer(QString::number(NombreMaxLignes) + u' ' + LoadResString(Memo_RS_LignesMaximum));
            c.movePosition(QTextCursor::EndOfBlock);
        } else {
            c.movePosition(QTextCursor::NextBlock);
        }
        setTextCursor(c);
        return;
    }
    const QString texte = AEvent->text();
    // A full line swallows the character without a message. A selection lets it through because
    // typing replaces the selected text, and codes up to 31 pass because they are control keys.
    if (NombreMaxCaracteresParLigne > 0 && !texte.isEmpty() && texte.at(0).unicode() > 31 &&
        !(AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !c.hasSelection() &&
        LongueurLigne(ligne) >= NombreMaxCaracteresParLigne)
        return;
    // Backspace at the start of a line joins it to the previous one: with a limit of 10, lines of
    // 6 and 5 would make 11, so the key is dropped.
    if (NombreMaxCaracteresParLigne > 0 && touche == Qt::Key_Backspace && !c.hasSelection() && ligne > 0 &&
        c.positionInBlock() == 0 &&
        LongueurLigne(ligne - 1) + LongueurLigne(ligne) > NombreMaxCaracteresParLigne)
        return;
    if (NombreMaxCaracteresParLigne > 0 && touche == Qt::Key_Delete && !c.hasSelection() &&
        ligne + 1 < lignes && c.atBlockEnd() &&
        LongueurLigne(ligne) + LongueurLigne(ligne + 1) > NombreMaxCaracteresParLigne) {
        Montrer(QString::number(NombreMaxCaracteresParLigne) + u' ' +
                LoadResString(Memo_RS_CaracteresMaximum));
        return;
    }
    TKXSkinMemo::keyPressEvent(AEvent);
    // A change that passed the limit anyway (a typed line break elsewhere): the line past it goes.
    if (NombreMaxLignes > 0 && document()->blockCount() > NombreMaxLignes) {
        // Block numbers start at 0, so this is the first line past the limit. Stepping back one
        // character takes in the separator before it; otherwise an empty extra line would remain.
        QTextCursor d(document()->findBlockByNumber(NombreMaxLignes));
        d.movePosition(QTextCursor::PreviousCharacter);
        d.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        d.removeSelectedText();
    }
}

void TMemoArrondi::insertFromMimeData(const QMimeData* ASource) {
    if (InterdireEvenementColler || !ASource || !ASource->hasText()) return;
    const QString texte = ASource->text();
    QTextCursor c = textCursor();
    // The whole text, line breaks included, is measured against the room left on the cursor's
    // line: with a limit of 10 and 7 characters present, 3 fit and 4 are refused.
    if (NombreMaxCaracteresParLigne > 0 &&
        texte.size() > NombreMaxCaracteresParLigne - LongueurLigne(c.blockNumber())) {
        Montrer(LoadResString(Memo_RS_CollageImpossible));
        return;
    }
    c.insertText(texte);
    setTextCursor(c);
}

TKXSkinMemoScrollBars::TKXSkinMemoScrollBars(QWidget* AOwner)
    : QWidget(AOwner),
      FMemo(new TMemoArrondi(this)),
      FVScroll(new TKXbsSkinScrollBar(this)),
      FHScroll(new TKXbsSkinScrollBar(this)) {
    FVScroll->setObjectName(QStringLiteral("FVScroll"));
    FVScroll->setOrientation(Qt::Vertical);
    FHScroll->setObjectName(QStringLiteral("FHScroll"));
    FHScroll->setOrientation(Qt::Horizontal);
    for (TKXbsSkinScrollBar* b : {FVScroll, FHScroll}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
    }
    QObject::connect(FVScroll, &QScrollBar::valueChanged, FMemo,
                     [this](int v) { FMemo->verticalScrollBar()->setValue(v); });
    QObject::connect(FHScroll, &QScrollBar::valueChanged, FMemo,
                     [this](int v) { FMemo->horizontalScrollBar()->setValue(v); });
    QObject::connect(FMemo, &QPlainTextEdit::textChanged, this, [this] { MettreAJourBarres(); });
}

void TKXSkinMemoScrollBars::SetScrollBarsTjsVisible(bool AValeur) {
    FTjsVisible = AValeur;
    MettreAJourBarres();
}

void TKXSkinMemoScrollBars::MettreAJourBarres() {
    // Changing ranges, visibility and geometry below can trigger this method again; the flag cuts
    // such nested calls short.
    if (FMiseAJour) return;
    FMiseAJour = true;
    const int visibles = std::max(FMemo->LignesVisibles(), 1);
    const int total = FMemo->document()->lineCount();
    const bool verticale = visibles < total;
    // With 10 visible lines out of 25 the range is 0 to 25 and the page step 11; with 10 out of 10
    // both are zero and the bar has no use.
    FVScroll->setRange(0, verticale ? total : 0);
    FVScroll->setPageStep(verticale ? visibles + 1 : 0);
    const QScrollBar* h = FMemo->horizontalScrollBar();
    const bool horizontale = h->maximum() > 0;
    FHScroll->setRange(0, h->maximum());
    FHScroll->setPageStep(h->pageStep());
    for (auto [barre, utile] : {std::pair{FVScroll, verticale}, std::pair{FHScroll, horizontale}}) {
        barre->setVisible(FTjsVisible || utile);
        barre->setEnabled(utile);
    }
    // Comes last because the layout reads which bars are visible.
    Disposer();
    FMiseAJour = false;
}

void TKXSkinMemoScrollBars::Disposer() {
    const int l = width(), h = height();
    const int lv = FVScroll->isVisible() ? FVScroll->sizeHint().width() : 0;
    const int hh = FHScroll->isVisible() ? FHScroll->sizeHint().height() : 0;
    // One pixel is kept free all round, and a hidden bar takes no room. At width 200 with a bar 16
    // wide, the memo covers x 1 to 182 and the bar starts at 183.
    FHScroll->setGeometry(1, h - hh - 1, std::max(0, l - 2 - lv), hh);
    FVScroll->setGeometry(l - lv - 1, 1, lv, std::max(0, h - 2 - hh));
    FMemo->setGeometry(1, 1, std::max(0, l - 2 - lv), std::max(0, h - 2 - hh));
}

void TKXSkinMemoScrollBars::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    MettreAJourBarres();
}

}  // namespace orv
