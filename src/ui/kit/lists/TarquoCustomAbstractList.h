// The kit's own grid as a window: a scroll area that stores no cell text, asks its owner
// for every cell while painting (the data access events around each data row, then the cell
// painter) and turns Qt's key, mouse, wheel, timer and scroll bar events into the protocol
// of TGestesListe. The scroll bars carry the view's 0..32767 positions.
#pragma once

#include <QAbstractScrollArea>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <optional>

#include "ui/kit/lists/ColonnesListe.h"
#include "ui/kit/lists/GestesListe.h"
#include "ui/kit/lists/TableCurseurs.h"

namespace orv {

class TKXCustomFrame;
class TFantome;

enum TCreateBitmap : uint8_t { cbNone, cbIndicators, cbPlus, cbCustom };

// The shift state of the last key or mouse event handled by any list; screens read it.
extern Qt::KeyboardModifiers DernierEtatTouches;

// The colours of the looks: fixed choices, or the skinned list's set when AspectSkinne.
struct TCouleursListe {
    QColor Selection;
    QColor ZoneVide;
    QColor Lignes;
    QColor LignesFixes;
    QColor TexteFixe;
    QColor TexteCreation;
};

class TTarquoCustomAbstractList : public QAbstractScrollArea, public TGestesListe {
public:
    explicit TTarquoCustomAbstractList(QWidget* AOwner = nullptr);
    ~TTarquoCustomAbstractList() override;

    QColor Color() const { return FColor; }
    void SetColor(const QColor& c);
    QColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(const QColor& c);
    QColor CreateColor() const { return FCreateColor; }
    void SetCreateColor(const QColor& c);
    bool DefaulTTarquoDrawing() const { return FDefaultDrawing; }
    void SetDefaulTTarquoDrawing(bool v) { FDefaultDrawing = v; }

    // The skinned colour set: its setters do nothing until AspectSkinne.
    bool AspectSkinne() const { return FAspectSkinne; }
    void SetAspectSkinne(bool v);
    void SetCouleurSelection(const QColor& c);
    void SetCouleurZoneVide(const QColor& c);
    void SetCouleurLignes(const QColor& c);
    void SetCouleurLignesFixes(const QColor& c);
    void SetCouleurTexteFixe(const QColor& c);
    void SetCouleurTexteCreation(const QColor& c);
    // The colours in force: the skinned set, or the fixed choices of the plain look.
    TCouleursListe Couleurs() const;
    // The colour of the lines between data cells ($808080 on a $C0C0C0 data area).
    QColor CouleurLignesDonnees() const;

    // The prompts of the creation row, shown in the skinned look outside a creation.
    QString LibelleCreationCourt() const { return FLibelleCreationCourt; }
    QString LibelleCreationLong() const { return FLibelleCreationLong; }
    void SetLibelleCreationCourt(const QString& v);
    void SetLibelleCreationLong(const QString& v);
    // The prompt drawn in an area AZone wide: the long one as "< %s >" when it is not empty
    // and narrower than the area, else the short one; empty when both are.
    QString InviteCreation(const QFontMetrics& AMetriques, int AZone) const;
    // The marker of the creation row: none, the two indicators at its ends, a plus at its
    // left end, or the owner's picture there.
    TCreateBitmap CreateBitmap() const { return FCreateBitmap; }
    void SetCreateBitmap(TCreateBitmap v);
    void SetImageCreationPerso(const QImage& AImage);
    // The marker pictures: the left one (indicator, plus or the owner's), the right indicator;
    // null where the marker has none.
    QImage ImageMarqueurGauche() const;
    QImage ImageMarqueurDroit() const;
    // The room a marker takes at the left and right ends of the creation row (its width plus 2).
    int LargeurMarqueurGauche() const;
    int LargeurMarqueurDroit() const;

    // Hints on column titles, shown while the right button is held on a title.
    bool ShowTarquoHint() const { return FShowTarquoHint; }
    void SetShowTarquoHint(bool v) { FShowTarquoHint = v; }
    // The kit cursor over a title that has a hint (with ShowTarquoHint).
    int HintCursor() const { return FHintCursor; }
    void SetHintCursor(int v) { FHintCursor = v; }
    bool BulleTitreAffichee() const { return FBulle != nullptr; }
    TFantome* BulleTitre() const { return FBulle; }
    // The hint of a title cell: the owner's OnTarquoHint text.
    virtual QString TexteBulleTitre(int ACol, int ARow);

    // The menu of the right button (not owned); it opens only over a selected row.
    // The cursor for drags over the list, kept for the drags screens start from it.
    QCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(const QCursor& ACurseur) { FDragCursor = ACurseur; }
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* AMenu) { FPopupMenu = AMenu; }

    // The painter of the paint in progress; null outside painting. Cell painters draw on it.
    QPainter* Canvas() const { return FCanvas; }

    // The first owner up the parent chain that is a window or a kit frame, as recorded when
    // the list was made (looked up again while none was found).
    QWidget* ProprietaireCellules() const;

    // A scroll request from a bar outside the list: a line up (0) or down (1), a page up (2)
    // or down (3), or a thumb (4, 5) in 0..32767, in pixels for a single column. Nothing
    // while an in-place input runs.
    void DefilerParCode(bool AHorizontal, int ACode, int APouce);

    QRect RectCelluleEcran(int ACol, int ARow) const;
    void InvaliderCellule(int ACol, int ARow);
    void InvaliderLigne(int ARow);

protected:
    // The content of one cell; Rect may be changed by the painter.
    virtual void DrawCell(int ACol, int ARow, QRect& ARect, TListTarquoDrawState AState) = 0;
    // A click on the creation row and a double click on a data cell; nothing here.
    virtual void CommencerCreation(TListCoord) {}
    virtual void CommencerModification(TListCoord) {}

    // The painting steps, in order.
    void Paint(QPainter& p, const QRect& AClip);

    // Hooks of the geometry and gestures.
    void Repeindre() override;
    void TopLeftChanged() override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    void RowCountChanged() override;
    void PreTopLeftChanged(TListCoord AAncien, TListCoord ANouveau) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    void DemarrerMinuterie(int Ms) override;
    void ArreterMinuterie() override;
    void AfficherFantome(const QString& Texte, QColor Fond, QColor Forme) override;
    void CouleursFantome(QColor Fond, QColor Forme) override;
    void CacherFantome() override;
    void TexteFantome(const QString& Texte) override;
    void Click() override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void scrollContentsBy(int, int) override {}
    bool viewportEvent(QEvent*) override;

private:
    void MettreAJourBarres();
    void BarreVerticaleBougee(int AValeur);
    void BarreHorizontaleBougee(int AValeur);
    void PeindreZone(QPainter& p, const QRect& AClip, int AColDebut, int AColFin, int ALigneDebut,
                     int ALigneFin);
    void PeindreCellule(QPainter& p, int ACol, int ARow, const QRect& ARect);
    bool AppuiAbsorbe();
    void PeindreInviteCreation(QPainter& p);
    void PeindreEtatGrille(QPainter& p);
    // The item under a client point where the moved column or row would land; -1 where the
    // owner refuses it.
    int CibleDeplacement(QPoint APosition);
    // The cursor over a point while no button is held: a split cursor over a border that can
    // be sized, the hint cursor over a title with a hint, else the list's own.
    void MettreAJourCurseur(QPoint APosition);
    // The hint cursor over a title that has a hint; none elsewhere or without hints.
    std::optional<QCursor> CurseurTitre(QPoint APosition);
    bool EstLigneTitre(int ARow) const;
    // Shows (or moves) the title hint over a title cell; hides it when the cell has none.
    void MontrerBulleTitre(TListCoord ACellule);

    QColor FColor, FFixedColor, FCreateColor;
    bool FDefaultDrawing = true;
    bool FAspectSkinne = false;
    TCouleursListe FSkin;
    QPainter* FCanvas = nullptr;
    QString FLibelleCreationCourt, FLibelleCreationLong;
    TCreateBitmap FCreateBitmap = cbIndicators;
    QImage FImageCreationPerso;
    bool FShowTarquoHint = false;
    int FHintCursor = cCurseurClicDroit;
    TFantome* FBulle = nullptr;  // the title hint while it shows
    QPointer<QMenu> FPopupMenu;
    QCursor FDragCursor{Qt::DragMoveCursor};
    mutable QWidget* FProprietaireCellules = nullptr;
    QTimer FTimerGlisser;
    TFantome* FFantome = nullptr;  // the drag ghost while it shows
    bool FMajBarres = false;       // the bars are being set from the view
    // Sizing and moving columns and rows by mouse, from the press to the release.
    enum class TEtatGrille : uint8_t {
        Normal,
        TailleLigne,
        TailleColonne,
        DeplacementLigne,
        DeplacementColonne
    };
    TEtatGrille FEtatGrille = TEtatGrille::Normal;
    int FIndexEtat = -1;    // the column or row being sized or moved
    int FPositionEtat = 0;  // sizing: where its new far edge would be (client); moving: the target
};

}  // namespace orv
