/*
 * Draws a label's text clipped to its client area less four margins; a margin that really changes
 * calls update(), and the next paintEvent works the rectangle out again.
 */
#include "admin/selection/KXLabel.h"

#include <QPainter>

namespace orv {

void TKXMarges::Changer(int& AChamp, int AValeur) {
    if (AChamp == AValeur) return;
    AChamp = AValeur;
    FLabel->update();
}

TKXLabel::TKXLabel(QWidget* AOwner) : QLabel(AOwner), FMarges(this) {
    // Not sized to its text: the list places it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QRect TKXLabel::RectTexte() const {
    const QRect client = rect();
    QRect r = contentsRect();
    r.setTop(std::max(r.top(), FMarges.Top()));
    r.setLeft(std::max(r.left(), FMarges.Left()));
    // QRect edges are inclusive, hence the - 1: with a width of 100 and a right margin of 10, the
    // last usable column is 89.
    r.setBottom(std::min(r.bottom(), client.height() - FMarges.Bottom() - 1));
    r.setRight(std::min(r.right(), client.width() - FMarges.Right() - 1));
    return r;
}

void TKXLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    p.setClipRect(RectTexte());
    p.drawText(RectTexte(), int(alignment()) | Qt::TextSingleLine, text());
}

}  // namespace orv
