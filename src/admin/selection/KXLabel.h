// A label with inner margins: its text is drawn inside the client area less the margins. The
// selection lists' sort captions use it.
#pragma once

#include <QLabel>

namespace orv {

class TKXLabel;

// The four margins of a label, in pixels; changing one repaints the label.
class TKXMarges {
public:
    explicit TKXMarges(TKXLabel* ALabel) : FLabel(ALabel) {}
    int Top() const { return FTop; }
    int Left() const { return FLeft; }
    int Bottom() const { return FBottom; }
    int Right() const { return FRight; }
    void SetTop(int A) { Changer(FTop, A); }
    void SetLeft(int A) { Changer(FLeft, A); }
    void SetBottom(int A) { Changer(FBottom, A); }
    void SetRight(int A) { Changer(FRight, A); }

private:
    void Changer(int& AChamp, int AValeur);
    TKXLabel* FLabel;
    int FTop = 0, FLeft = 0, FBottom = 0, FRight = 0;
};

class TKXLabel : public QLabel {
public:
    explicit TKXLabel(QWidget* AOwner = nullptr);
    TKXMarges& Marges() { return FMarges; }
    // The rectangle the text is drawn in: the client area cut by the margins.
    QRect RectTexte() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TKXMarges FMarges;
};

}  // namespace orv
