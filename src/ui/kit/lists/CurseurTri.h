// A sort cursor of the skinned list: a small arrow and its caption on the sort band, over the
// title of the column it marks. The user drags it onto another column, or double-clicks it
// to sort again by the same column.
#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>

namespace orv {

class TKXSkinListe;

class TCurseurTri : public QWidget {
public:
    TCurseurTri(TKXSkinListe* AListe, int ANumero, QWidget* ABande);

    int Numero() const { return FNumero; }
    // The column it marks (0: none) and the one it must avoid while both cursors are checked.
    int Colonne = 0;
    int ColonneExclue = 0;
    QString Libelle() const { return FLabel->text(); }
    // The label shows only with a text.
    void SetLibelle(const QString& ATexte);
    QLabel* Label() const { return FLabel; }
    const QImage& Image() const { return FImage; }
    void SetImage(const QImage& AImage);
    bool Glissement() const { return FGlissement; }
    // The width it takes: picture, 3-px gap, label.
    int LargeurVoulue() const;
    // Where the picture's centre would land for a grip at AX (in the cursor), in the band.
    int PointDeSaisie(int AX) const { return x() + AX + FDecalage; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    void Disposer();
    TKXSkinListe* FListe;
    int FNumero;
    QImage FImage;
    QLabel* FLabel;
    bool FGlissement = false;
    int FDecalage = 0;  // from the grip point to the picture's centre
};

}  // namespace orv
