/*
 * Joins the grid's geometry and gesture logic to a Qt scroll area: it paints the cells and turns
 * mouse, key, wheel and scroll bar input into calls on that logic. A mouse press either opens a
 * grid state (sizing or moving a column or row), which later moves update and the release applies,
 * or goes to the creation, selection and drag handling as a cell found by MouseCoord. Changes of
 * the view come back through the change notifications, which rewrite the bars before the owner is
 * told. FMajBarres marks that rewriting, so that it is not taken for a scroll by the user. The
 * owner's event interface is optional and is tested before use, and mouse events reach it after
 * the list's own handling.
 */
#include "ui/kit/lists/TarquoCustomAbstractList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <map>

#include "ui/kit/forms/Cadre.h"
#include "ui/kit/lists/Curseurs.h"
#include "ui/kit/lists/Fantome.h"
#include "ui/kit/lists/TexteCellule.h"
#include "ui/kit/skin/Couleurs.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {

// Modifiers of the last key press, or of the last mouse press that got past the early returns of
// mousePressEvent. Releases and moves do not change it, so it can differ from the keys held now.
Qt::KeyboardModifiers DernierEtatTouches;

TTarquoCustomAbstractList::TTarquoCustomAbstractList(QWidget* AOwner)
    : QAbstractScrollArea(AOwner),
      FColor(palette().color(QPalette::Base)),
      FFixedColor(palette().color(QPalette::Button)),
      FCreateColor(VersQColor(0xFFFF80)) {
    // A complete plain set, so that the skinned look can be switched on before a colour has been
    // written. Couleurs() reads it in that look only.
    FSkin = {palette().color(QPalette::Highlight),
             palette().color(QPalette::Base),
             VersQColor(0xC0C0C0),
             QColor(Qt::black),
             QColor(Qt::black),
             QColor(Qt::black)};
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before a paint, so painting has to cover the whole clip
    // itself. That is why lines that are switched off are still filled and why Paint fills the
    // area beyond the cells.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracked so that the cursor shows the borders that can be sized.
    viewport()->setMouseTracking(true);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    // One start gives one call of MinuterieGlisser; a further tick needs DemarrerMinuterie again.
    FTimerGlisser.setSingleShot(true);
    QObject::connect(&FTimerGlisser, &QTimer::timeout, this, [this] { MinuterieGlisser(); });
    // valueChanged also fires when the program sets the value, which is why both slots test
    // FMajBarres first.
    QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
                     [this](int v) { BarreVerticaleBougee(v); });
    QObject::connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
                     [this](int v) { BarreHorizontaleBougee(v); });
    resize(ColCount() * DefaultColWidth(), RowCount() * DefaultRowHeight());
    // Called for its side effect: the cell owner is noted now if the parent chain already holds
    // one. Otherwise a later call looks again.
    ProprietaireCellules();
}

// The timer stops first, so that no drag tick can come while the two floating windows are being
// released.
TTarquoCustomAbstractList::~TTarquoCustomAbstractList() {
    FTimerGlisser.stop();
    LibererFantome(FFantome);
    LibererFantome(FBulle);
}

// Without an owner the text is empty, which callers read as no bubble and no hint cursor.
QString TTarquoCustomAbstractList::TexteBulleTitre(int ACol, int ARow) {
    return FEvenements ? FEvenements->OnTarquoHint(ACol, ARow) : QString();
}

// Title rows are the fixed rows above the creation row. With 3 fixed rows and the creation row at
// 2, rows 0 and 1 are titles and row 2 is not. Row 0 counts even when the creation row is not
// below it, provided there is at least one fixed row.
bool TTarquoCustomAbstractList::EstLigneTitre(int ARow) const {
    return ARow >= 0 && ARow < FixedRows() && (ARow < LigneCreation() || ARow == 0);
}

// Serves both the right press that opens the bubble and the moves that follow while it exists. A
// cell without text frees it, and since mouseMoveEvent comes here only while a bubble exists,
// going back over a title does not reopen it: that takes a new right press.
void TTarquoCustomAbstractList::MontrerBulleTitre(TListCoord ACellule) {
    const QString texte =
        EstLigneTitre(ACellule.Y) && ACellule.X >= 0 ? TexteBulleTitre(ACellule.X, ACellule.Y) : QString();
    if (texte.trimmed().isEmpty()) {
        LibererFantome(FBulle);
        return;
    }
    // Over the title (skinned look) the bubble keeps its bottom edge when it fits its text.
    if (!FBulle) FBulle = CreerBulle(this, FAspectSkinne);
    // The text goes in before the position is worked out, because the skinned position depends on
    // the bubble's height.
    FBulle->SetTexte(texte);
    const QRect titre = RectCellule(ACellule.X, ACellule.Y);
    QPoint point;
    if (FAspectSkinne) {
        // Over the title, its tail pointing at the middle of the cell.
        point = QPoint(titre.center().x(), titre.top() - FBulle->height());
    } else if (height() < (FixedRows() + 1) * DefaultRowHeight()) {
        // The list is too short to hold one row under its titles, so the bubble covers the cell
        // instead of hanging below it. With 2 fixed rows and a default height of 20, this is the
        // case under 60 pixels.
        point = titre.topLeft();
    } else {
        // QRect::bottom() is the last pixel inside the cell. For a title on pixels 0 to 19 with a
        // line of 1, the sum is 19 + 1 + 1 = 21, the first pixel under the line.
        point = QPoint(titre.left(), titre.bottom() + 1 + InfosVerticales().EpaisseurLigne);
    }
    PositionnerFantome(FBulle, viewport()->mapToGlobal(point), true);
    FBulle->show();
}

// Walks up from the parent to the nearest window or TKXCustomFrame and remembers it. A failed
// search is not remembered, so a list created before its parents are in place finds its owner on a
// later call.
QWidget* TTarquoCustomAbstractList::ProprietaireCellules() const {
    if (!FProprietaireCellules)
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (w->isWindow() || dynamic_cast<TKXCustomFrame*>(w)) {
                FProprietaireCellules = w;
                break;
            }
    return FProprietaireCellules;
}

void TTarquoCustomAbstractList::SetColor(const QColor& c) {
    FColor = c;
    Repeindre();
}

void TTarquoCustomAbstractList::SetFixedColor(const QColor& c) {
    FFixedColor = c;
    Repeindre();
}

void TTarquoCustomAbstractList::SetCreateColor(const QColor& c) {
    FCreateColor = c;
    Repeindre();
}

// The skin colours stay stored when the look is switched off, and come back when it is switched on
// again.
void TTarquoCustomAbstractList::SetAspectSkinne(bool v) {
    FAspectSkinne = v;
    Repeindre();
}

// A colour written while the skinned look is off is dropped, not kept for later:
// SetAspectSkinne(true) has to come before the colours.
#define ORV_SETTER_SKIN(Nom, Champ)                                    \
    void TTarquoCustomAbstractList::SetCouleur##Nom(const QColor& c) { \
        if (!FAspectSkinne) return;                                    \
        FSkin.Champ = c;                                               \
        Repeindre();                                                   \
    }
ORV_SETTER_SKIN(Selection, Selection)
ORV_SETTER_SKIN(ZoneVide, ZoneVide)
ORV_SETTER_SKIN(Lignes, Lignes)
ORV_SETTER_SKIN(LignesFixes, LignesFixes)
ORV_SETTER_SKIN(TexteFixe, TexteFixe)
ORV_SETTER_SKIN(TexteCreation, TexteCreation)
#undef ORV_SETTER_SKIN

TCouleursListe TTarquoCustomAbstractList::Couleurs() const {
    // The skinned set is answered as stored. The plain one is rebuilt at each call from the
    // palette and FColor, so a palette change shows at the next paint without another step.
    if (FAspectSkinne) return FSkin;
    const QColor police = palette().color(QPalette::Text);
    return {palette().color(QPalette::Highlight),
            FColor,
            VersQColor(0xC0C0C0),
            QColor(Qt::black),
            police,
            police};
}

// The test is on FColor in both looks, because data cells are filled with FColor whether skinned
// or not. On a silver area this grey therefore also wins over the skin's line colour.
QColor TTarquoCustomAbstractList::CouleurLignesDonnees() const {
    // Silver lines would vanish on a silver data area.
    if (FColor == VersQColor(0xC0C0C0)) return VersQColor(0x808080);
    return Couleurs().Lignes;
}

// An empty rectangle is answered unmapped, so callers can still test it. For others only the
// origin moves to screen coordinates; the size is the same.
QRect TTarquoCustomAbstractList::RectCelluleEcran(int ACol, int ARow) const {
    const QRect r = RectCellule(ACol, ARow);
    return r.isEmpty() ? r : QRect(viewport()->mapToGlobal(r.topLeft()), r.size());
}

void TTarquoCustomAbstractList::InvaliderCellule(int ACol, int ARow) {
    viewport()->update(RectCellule(ACol, ARow));
}

// Covers the full width of the view, fixed columns and empty zone included. Bornes gives a start
// and an end just past the last pixel: 40 and 60 mean 20 pixels, 40 to 59. Equal or reversed
// bounds mean that nothing of the row shows.
void TTarquoCustomAbstractList::InvaliderLigne(int ARow) {
    const auto [y0, y1] = Bornes(false, ARow);
    if (y1 > y0) viewport()->update(QRect(0, y0, viewport()->width(), y1 - y0));
}

// Qt merges pending updates, so several setters in a row lead to a single paint.
void TTarquoCustomAbstractList::Repeindre() {
    viewport()->update();
}

void TTarquoCustomAbstractList::PreTopLeftChanged(TListCoord AAncien, TListCoord ANouveau) {
    if (FEvenements) FEvenements->OnPreTopLeftChanged(AAncien, ANouveau);
}

// The bars are brought up to date before the owner hears of the move, so that it finds them at the
// new position.
void TTarquoCustomAbstractList::TopLeftChanged() {
    MettreAJourBarres();
    viewport()->update();
    if (FEvenements) FEvenements->OnTopLeftChanged();
}

void TTarquoCustomAbstractList::ColWidthsChanged() {
    MettreAJourBarres();
    if (FEvenements) FEvenements->OnColWidthsChanged();
}

void TTarquoCustomAbstractList::RowHeightsChanged() {
    MettreAJourBarres();
    if (FEvenements) FEvenements->OnRowHeightsChanged();
}

void TTarquoCustomAbstractList::ColumnMoved(int FromIndex, int ToIndex) {
    Repeindre();
    if (FEvenements) FEvenements->OnColumnMoved(FromIndex, ToIndex);
}

void TTarquoCustomAbstractList::RowMoved(int FromIndex, int ToIndex) {
    Repeindre();
    if (FEvenements) FEvenements->OnRowMoved(FromIndex, ToIndex);
}

// The bars take the new range before the inherited part runs, so that whatever it sets off does
// not meet the old one.
void TTarquoCustomAbstractList::RowCountChanged() {
    MettreAJourBarres();
    TGestesListe::RowCountChanged();
}

// Derives the bars entirely from the view, so it can be called at any time, also to undo a thumb
// move. Outside the single-column case a bar has a fixed range of 0 to cPositionMaxBarre whatever
// the number of rows, and positions are converted to rows and back. A range of 0 to 0 means there
// is nothing to scroll.
void TTarquoCustomAbstractList::MettreAJourBarres() {
    FMajBarres = true;
    const bool verticale = MaxTopRow() > FixedRows();
    verticalScrollBar()->setRange(0, verticale ? cPositionMaxBarre : 0);
    // The range is shared among the possible top rows. With 1 fixed row and a last top row of 10
    // there are 10 of them, so a page is a tenth of the range. The minimum of 1 matters when there
    // are more top rows than positions and the division gives 0.
    verticalScrollBar()->setPageStep(
        verticale ? std::max(1, cPositionMaxBarre / (MaxTopRow() - FixedRows() + 1)) : 0);
    verticalScrollBar()->setValue(PositionBarreVerticale());
    // Without the option the horizontal bar reports its value on release rather than during the
    // drag. The vertical bar's tracking is not touched here.
    horizontalScrollBar()->setTracking(AOption(goThumbTracking));
    if (ColCount() == 1 && FixedCols() == 0) {
        // A single column scrolls by pixels: a line is the width of "0", a page the view.
        horizontalScrollBar()->setRange(0, MaxDecalageColonne());
        horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().horizontalAdvance(u'0')));
        horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
        horizontalScrollBar()->setValue(DecalageColonne());
    } else {
        const bool horizontale = MaxLeftCol() > FixedCols();
        horizontalScrollBar()->setRange(0, horizontale ? cPositionMaxBarre : 0);
        horizontalScrollBar()->setSingleStep(1);
        horizontalScrollBar()->setValue(PositionBarreHorizontale());
    }
    FMajBarres = false;
}

void TTarquoCustomAbstractList::BarreVerticaleBougee(int AValeur) {
    if (FMajBarres) return;
    // Scrolling waits while an in-place input runs.
    if (SaisieEnCours()) {
        // The thumb has already moved but the view must not follow, so the bars are set back from
        // the view.
        MettreAJourBarres();
        return;
    }
    SetTopRow(TopRowDePosition(AValeur));
}

void TTarquoCustomAbstractList::BarreHorizontaleBougee(int AValeur) {
    if (FMajBarres) return;
    if (SaisieEnCours()) {
        MettreAJourBarres();
        return;
    }
    // This must stay the same test as in MettreAJourBarres: the value is a pixel offset for a
    // single free column and a scaled position otherwise, and reading one as the other would send
    // the view to a wrong place.
    if (ColCount() == 1 && FixedCols() == 0)
        SetDecalageColonne(AValeur);
    else
        SetLeftCol(LeftColDePosition(AValeur));
}

void TTarquoCustomAbstractList::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // The viewport's size is used, not the control's, since the frame and the bars take their
    // share. It is set before the bars are renewed because their ranges depend on how much fits.
    DefinirTaille(viewport()->width(), viewport()->height());
    MettreAJourBarres();
}

void TTarquoCustomAbstractList::paintEvent(QPaintEvent* e) {
    QPainter p(viewport());
    // FCanvas points to a painter that lives on this stack frame, so it is cleared on the normal
    // path and on an exception alike; otherwise it would outlive the painter.
    FCanvas = &p;
    try {
        Paint(p, e->rect());
    } catch (...) {
        FCanvas = nullptr;
        throw;
    }
    FCanvas = nullptr;
}

// Chooses the state and colours of one cell, then lets DrawCell draw its content. Selection wins
// over the creation colours, but only in data columns: a fixed cell of a selected row carries
// gdSelected and still keeps its fixed background. The creation background also covers the fixed
// columns.
void TTarquoCustomAbstractList::PeindreCellule(QPainter& p, int ACol, int ARow, const QRect& ARect) {
    const bool fixe = ACol < FixedCols() || ARow < FixedRows() || ACol >= ColCount() - RightFixedCols();
    const bool creation = ARow == LigneCreation();
    TListTarquoDrawState etat = fixe ? gdFixed : 0;
    if (LigneAfficheeSelectionnee(ARow)) etat |= gdSelected;
    const TCouleursListe couleurs = Couleurs();
    const bool colonneDonnees = ACol >= FixedCols() && ACol < ColCount() - RightFixedCols();
    QColor texte = colonneDonnees && (ARow >= FixedRows() || creation) ? palette().color(QPalette::Text)
                                                                       : couleurs.TexteFixe;
    QColor fond = fixe ? FFixedColor : FColor;
    if ((etat & gdSelected) && colonneDonnees) {
        fond = couleurs.Selection;
        texte = palette().color(QPalette::HighlightedText);
    } else if (creation) {
        fond = FCreateColor;
        texte = couleurs.TexteCreation;
    }
    // Brush and pen are set beforehand so that DrawCell can draw with them at once.
    p.setBrush(fond);
    p.setPen(texte);
    // With default drawing off, DrawCell has to fill the whole cell itself, since Qt does not
    // clear the viewport.
    if (FDefaultDrawing) p.fillRect(ARect, fond);
    QRect r = ARect;
    DrawCell(ACol, ARow, r, etat);
    // Puts back the cell's colours, whatever DrawCell left in the painter.
    p.setBrush(fond);
    p.setPen(texte);
}

// Paints the cells of one area and their lines. Index ranges exclude their end. The owner is led
// through the data rows from top to bottom: SurSauverPointeurs and SurAccederAuPremier at the
// first painted row, SurAvancer at the following ones, SurRestaurerPointeurs at the end. The left
// band, the data area and the right band are separate calls, so one paint can run this sequence up
// to three times.
void TTarquoCustomAbstractList::PeindreZone(QPainter& p, const QRect& AClip, int AColDebut, int AColFin,
                                            int ALigneDebut, int ALigneFin) {
    // Columns and rows of the area that show, with their client bounds.
    std::vector<std::pair<int, std::pair<int, int>>> colonnes, lignes;
    for (int c = AColDebut; c < AColFin; ++c) {
        const auto b = Bornes(true, c);
        // A fixed column without visible width is passed over. From the first scrolling column on,
        // one without visible width ends the search.
        if (b.second > b.first)
            colonnes.push_back({c, b});
        else if (c >= LeftCol() && c >= FixedCols())
            break;
    }
    for (int r = ALigneDebut; r < ALigneFin; ++r) {
        const auto b = Bornes(false, r);
        // Same rule as for columns; stopping here keeps a list of many thousand rows from being
        // walked through at every paint.
        if (b.second > b.first)
            lignes.push_back({r, b});
        else if (r >= TopRow() && r >= FixedRows())
            break;
    }
    // Leaves before the owner is told anything, so no save of its pointers is left without a
    // restore.
    if (colonnes.empty() || lignes.empty()) return;
    const TInfosAxe h = InfosHorizontales(), v = InfosVerticales();
    // Also tells the end of the method whether a data row was reached, and so whether there is
    // something to restore.
    bool premiereDonnee = true;
    for (const auto& [row, by] : lignes) {
        // The strip includes the line at its right and the one below it, so that a clip touching
        // only a line still repaints it. Columns from 0 to 200 with a line of 1 give a strip 201
        // wide.
        const QRect bande(colonnes.front().second.first, by.first,
                          colonnes.back().second.second + h.EpaisseurLigne - colonnes.front().second.first,
                          by.second - by.first + v.EpaisseurLigne);
        // Rows outside the clip are skipped before the owner is called, so its first row is the
        // first one to repaint, not necessarily the top row of the view.
        if (!bande.intersects(AClip)) continue;
        const bool donnees = row >= FixedRows();
        if (donnees && FEvenements) {
            const TListCoord premiere{colonnes.front().first, row};
            if (premiereDonnee) {
                FEvenements->SurSauverPointeurs();
                FEvenements->SurAccederAuPremier(premiere);
            } else {
                FEvenements->SurAvancer(premiere);
            }
        }
        if (donnees) premiereDonnee = false;
        for (const auto& [col, bx] : colonnes) {
            const bool fixe = !donnees || col < FixedCols() || col >= ColCount() - RightFixedCols();
            // The lines right of and below the cell.
            const QColor zone = fixe ? FFixedColor : FColor;
            // A line whose option is off is painted in the colour of its area rather than left
            // out, because its pixels would otherwise keep their old content.
            const QColor vert = fixe ? (AOption(goFixedVertLine) ? Couleurs().LignesFixes : zone)
                                     : (AOption(goVertLine) ? CouleurLignesDonnees() : zone);
            const QColor horz = fixe ? (AOption(goFixedHorzLine) ? Couleurs().LignesFixes : zone)
                                     : (AOption(goHorzLine) ? CouleurLignesDonnees() : zone);
            // The vertical line runs on through the corner and the horizontal one stops before it,
            // so they do not overlap. For a cell of 80 by 20 with lines of 1, the vertical one is
            // 21 high at x 80 and the horizontal one 80 wide at y 20.
            if (h.EpaisseurLigne > 0)
                p.fillRect(
                    QRect(bx.second, by.first, h.EpaisseurLigne, by.second - by.first + v.EpaisseurLigne),
                    vert);
            if (v.EpaisseurLigne > 0)
                p.fillRect(QRect(bx.first, by.second, bx.second - bx.first, v.EpaisseurLigne), horz);
            // The corners of a QRect are inclusive, hence the - 1: bounds of 40 and 100 give
            // pixels 40 to 99.
            const QRect cellule(QPoint(bx.first, by.first), QPoint(bx.second - 1, by.second - 1));
            if (cellule.intersects(AClip)) PeindreCellule(p, col, row, cellule);
        }
    }
    if (!premiereDonnee && FEvenements) FEvenements->SurRestaurerPointeurs();
}

void TTarquoCustomAbstractList::Paint(QPainter& p, const QRect& AClip) {
    // The owner hears this at each paint, partial ones included, before the figures of the two
    // axes are read.
    if (FEvenements) FEvenements->SurAfficherInfos();
    const TInfosAxe h = InfosHorizontales(), v = InfosVerticales();
    const int finDefilement = ColCount() - RightFixedCols();
    p.save();
    p.setClipRect(AClip);
    // Six areas: the top-left corner, the top band, the left band, the data area, the
    // top-right corner and the right band.
    PeindreZone(p, AClip, 0, FixedCols(), 0, FixedRows());
    PeindreZone(p, AClip, LeftCol(), finDefilement, 0, FixedRows());
    PeindreZone(p, AClip, 0, FixedCols(), TopRow(), RowCount());
    PeindreZone(p, AClip, LeftCol(), finDefilement, TopRow(), RowCount());
    PeindreZone(p, AClip, h.PremiereFixeFin, ColCount(), 0, FixedRows());
    PeindreZone(p, AClip, h.PremiereFixeFin, ColCount(), TopRow(), RowCount());
    // The client area beyond the last column and below the last row.
    const QColor vide = Couleurs().ZoneVide;
    const int droite = RightFixedCols() > 0 && h.PremiereFixeFin < ColCount() ? h.Etendue : h.LimiteGrille;
    // Starts under the fixed rows and moves down with each data row that shows, so an empty list
    // is blank right below its titles. A last row ending at 120 with a line of 1 gives 121.
    int bas = v.LimiteFixe;
    for (int r = TopRow(); r < RowCount(); ++r) {
        const auto b = Bornes(false, r);
        if (b.second <= b.first) break;
        bas = b.second + v.EpaisseurLigne;
    }
    // Without columns no title is painted either, so the blank has to begin at the top.
    if (ColCount() == 0) bas = 0;
    p.fillRect(QRect(droite, 0, viewport()->width() - droite, viewport()->height()), vide);
    // Stops at droite, where the strip filled just before begins.
    p.fillRect(QRect(0, bas, droite, viewport()->height() - bas), vide);
    // Comes after the cells, since it is written over the creation row. It is left out in creation
    // mode, when that row shows its own cells.
    if (FAspectSkinne && AOptionT(AvecCreation) && !(ModeListe() & cModeCreation)) PeindreInviteCreation(p);
    // Last, so that the sizing line or the move bar lies over everything else.
    PeindreEtatGrille(p);
    p.restore();
}

void TTarquoCustomAbstractList::PeindreEtatGrille(QPainter& p) {
    // A dotted line where a sized item's edge would land; a 5-pixel dotted bar at the border
    // where a moved item would go (after the target when moving forwards, before it when
    // moving back).
    const int largeur = viewport()->width(), hauteur = viewport()->height();
    switch (FEtatGrille) {
        case TEtatGrille::Normal:
            return;
        case TEtatGrille::TailleColonne:
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawLine(FPositionEtat, 0, FPositionEtat, hauteur);
            return;
        case TEtatGrille::TailleLigne:
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawLine(0, FPositionEtat, largeur, FPositionEtat);
            return;
        case TEtatGrille::DeplacementColonne:
        case TEtatGrille::DeplacementLigne: {
            const bool colonne = FEtatGrille == TEtatGrille::DeplacementColonne;
            const auto [debut, fin] = Bornes(colonne, FPositionEtat);
            // The target is outside the visible part, so there is no border to mark.
            if (fin <= debut) return;
            // Moving column 2 onto 5 marks the end of 5; moving 5 onto 2 marks the start of 2.
            // Before the mouse reaches another item the two indexes are equal and the item's own
            // start is marked.
            const int bord = FPositionEtat > FIndexEtat ? fin : debut;
            const QRect barre = colonne ? QRect(bord - 2, 0, 5, hauteur) : QRect(0, bord - 2, largeur, 5);
            p.fillRect(barre, QBrush(Qt::black, Qt::Dense4Pattern));
            return;
        }
    }
}

// Answers the index a moved item would take, or -1 when the point is over no cell or the owner
// refuses; the caller then keeps its last target. Holding the point inside the view lets a drag
// that leaves the list stay on the item at the edge.
int TTarquoCustomAbstractList::CibleDeplacement(QPoint APosition) {
    // The mouse is held inside the client area, never before the first scrolling item.
    const QPoint pos(std::clamp(APosition.x(), 0, std::max(0, viewport()->width() - 1)),
                     std::clamp(APosition.y(), 0, std::max(0, viewport()->height() - 1)));
    const TListCoord cellule = MouseCoord(pos.x(), pos.y());
    const bool colonne = FEtatGrille == TEtatGrille::DeplacementColonne;
    int cible = colonne ? cellule.X : cellule.Y;
    if (cible < 0) return -1;
    // The range is not empty, because a move starts on a scrolling column or a data row. A point
    // over a fixed item therefore gives the nearest one that can scroll.
    cible = colonne ? std::clamp(cible, FixedCols(), ColCount() - RightFixedCols() - 1)
                    : std::clamp(cible, FixedRows(), RowCount() - 1);
    // Asked for row moves too, with row indexes in place of column indexes.
    if (FEvenements && !FEvenements->SurAutoriserDeplacementColonne(FIndexEtat, cible)) return -1;
    return cible;
}

// Borders come before the title hint, so the sizing cursor wins at the edge of a title that has a
// hint. unsetCursor gives the viewport back its inherited cursor.
void TTarquoCustomAbstractList::MettreAJourCurseur(QPoint APosition) {
    if (AOption(goColSizing) && BordColonneSous(APosition.x(), APosition.y()) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else if (AOption(goColSizing) && BordLigneSous(APosition.x(), APosition.y()) >= 0)
        viewport()->setCursor(Qt::SplitVCursor);
    else if (const std::optional<QCursor> c = CurseurTitre(APosition))
        viewport()->setCursor(*c);
    else
        viewport()->unsetCursor();
}

// Runs at each move without a button held, and asks the owner for the hint text each time it is
// over a title; that answer should be quick.
std::optional<QCursor> TTarquoCustomAbstractList::CurseurTitre(QPoint APosition) {
    if (!FShowTarquoHint) return std::nullopt;
    const TListCoord cellule = MouseCoord(APosition.x(), APosition.y());
    if (!EstLigneTitre(cellule.Y) || cellule.X < 0 ||
        TexteBulleTitre(cellule.X, cellule.Y).trimmed().isEmpty())
        return std::nullopt;
    return CurseurKit(FHintCursor);
}

void TTarquoCustomAbstractList::SetLibelleCreationCourt(const QString& v) {
    FLibelleCreationCourt = v;
    Repeindre();
}

void TTarquoCustomAbstractList::SetLibelleCreationLong(const QString& v) {
    FLibelleCreationLong = v;
    Repeindre();
}

namespace {
// A marker picture, its fuchsia made see-through; loaded once.
QImage ImageMarqueur(const char* ANom) {
    // Keyed by name and kept until the program ends. A picture that cannot be loaded is stored as
    // a null image, so it is not searched for again.
    static std::map<QString, QImage> cache;
    const QString nom = QString::fromLatin1(ANom);
    if (const auto it = cache.find(nom); it != cache.end()) return it->second;
    const auto g = ChargerGraphiqueRessource(TClasseGraphique::Png, nom);
    // 32 bits a pixel, so that a scan line can be read as QRgb values and carries an alpha
    // channel.
    QImage image = g ? g->Image.convertToFormat(QImage::Format_ARGB32) : QImage();
    for (int y = 0; y < image.height(); ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The mask leaves alpha out of the comparison; 0 is a fully transparent pixel.
        for (int x = 0; x < image.width(); ++x)
            if ((ligne[x] & 0xFFFFFF) == 0xFF00FF) ligne[x] = 0;
    }
    return cache.emplace(nom, image).first->second;
}
}  // namespace

void TTarquoCustomAbstractList::SetCreateBitmap(TCreateBitmap v) {
    FCreateBitmap = v;
    Repeindre();
}

void TTarquoCustomAbstractList::SetImageCreationPerso(const QImage& AImage) {
    FImageCreationPerso = AImage;
    Repeindre();
}

QImage TTarquoCustomAbstractList::ImageMarqueurGauche() const {
    switch (FCreateBitmap) {
        case cbIndicators:
            return ImageMarqueur("CREATIONGAUCHE");
        case cbPlus:
            return ImageMarqueur("CREATIONPLUS");
        case cbCustom:
            return FImageCreationPerso;
        case cbNone:
            break;
    }
    return {};
}

QImage TTarquoCustomAbstractList::ImageMarqueurDroit() const {
    return FCreateBitmap == cbIndicators ? ImageMarqueur("CREATIONDROITE") : QImage();
}

// The picture's width and a gap of 2: a picture of 16 takes 18. In custom mode without a picture
// the width is 0 and the gap of 2 remains.
int TTarquoCustomAbstractList::LargeurMarqueurGauche() const {
    return FCreateBitmap == cbNone ? 0 : ImageMarqueurGauche().width() + 2;
}

int TTarquoCustomAbstractList::LargeurMarqueurDroit() const {
    return FCreateBitmap == cbIndicators ? ImageMarqueurDroit().width() + 2 : 0;
}

// The long wording is taken when it is strictly narrower than the zone: for a zone of 200 it may
// measure 199, not 200. Otherwise the short one is answered without being measured. With neither
// set the result is empty and nothing is drawn.
QString TTarquoCustomAbstractList::InviteCreation(const QFontMetrics& AMetriques, int AZone) const {
    if (FLibelleCreationCourt.isEmpty() && FLibelleCreationLong.isEmpty()) return {};
    const QString longue = QStringLiteral("< %1 >").arg(FLibelleCreationLong);
    if (!FLibelleCreationLong.isEmpty() && AMetriques.horizontalAdvance(longue) < AZone) return longue;
    return QStringLiteral("< %1 >").arg(FLibelleCreationCourt);
}

void TTarquoCustomAbstractList::PeindreInviteCreation(QPainter& p) {
    const int ligne = LigneCreation();
    const auto [haut, bas] = Bornes(false, ligne);
    // Nothing to write on when the creation row does not show or there are no columns.
    if (bas <= haut || ColCount() == 0) return;
    // From the left edge to the right end of the visible columns, less one pixel.
    int droite = 0;
    for (int c = 0; c < ColCount(); ++c) {
        const auto b = Bornes(true, c);
        if (b.second > b.first) droite = std::max(droite, b.second);
    }
    // droite is the first pixel past the columns, so droite - 1 would be the last one inside and
    // droite - 2 leaves one free. With 300 the zone goes from 0 to 298.
    QRect zone(QPoint(0, haut), QPoint(droite - 2, bas - 1));
    // Room for a marker is kept at an end only while that end of the columns is in view; with the
    // view scrolled away the text may use the full strip.
    if (LeftCol() == 0) zone.setLeft(zone.left() + LargeurMarqueurGauche());
    if (InfosHorizontales().DerniereVisible >= ColCount() - RightFixedCols() - 1)
        zone.setRight(zone.right() - LargeurMarqueurDroit());
    QFont gras = font();
    gras.setBold(true);
    p.save();
    // Set before the text is chosen, so that p.fontMetrics() measures the bold font it will be
    // drawn in.
    p.setFont(gras);
    const QString texte = InviteCreation(p.fontMetrics(), zone.width());
    if (!texte.isEmpty()) {
        p.setBrush(FCreateColor);
        p.setPen(Couleurs().TexteCreation);
        DessinerTexteCellule(p, zone, 3, 2, texte, ftGauche);
    }
    p.restore();
}

// A key is offered in turn to the owner, to ToucheEnfoncee, to ToucheFrappee as a character, and
// finally to Qt's scroll area. The first to use it ends the chain.
void TTarquoCustomAbstractList::keyPressEvent(QKeyEvent* e) {
    DernierEtatTouches = e->modifiers();
    // The owner hears the key first and may change or cancel it.
    int touche = e->key();
    if (FEvenements) FEvenements->OnKeyDown(touche, e->modifiers());
    // The owner receives the key by reference and sets it to 0 to cancel it. Accepting the event
    // keeps it from going on to the parent.
    if (touche == 0) {
        e->accept();
        return;
    }
    // A key replaced by the owner is handled as the new key, but not as typed text: e->text()
    // still belongs to the key that was really pressed.
    if (touche != e->key()) {
        if (!ToucheEnfoncee(touche, e->modifiers())) QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    bool utilisee = ToucheEnfoncee(touche, e->modifiers());
    const QString texte = e->text();
    // Shortcuts with Ctrl or Alt are not typing, and text of more than one UTF-16 unit is not
    // passed on as a character.
    if (!utilisee && texte.size() == 1 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        utilisee = ToucheFrappee(texte.at(0));
    }
    if (!utilisee) QAbstractScrollArea::keyPressEvent(e);
}

// Answers true when the press has been used up, in which case the caller must not select, size or
// move anything. Both mouse press handlers begin with it.
bool TTarquoCustomAbstractList::AppuiAbsorbe() {
    // A running in-place input is asked to end with validation; a press while one runs or
    // while a cell is edited only moves the focus.
    if (IControleDynamiqueSaisie* c = ControleDynamiqueEnregistre()) {
        c->Terminer(true);
        return true;
    }
    if (SaisieEnCours() || EditionEnCours()) {
        setFocus();
        return true;
    }
    return false;
}

void TTarquoCustomAbstractList::mousePressEvent(QMouseEvent* e) {
    if (AppuiAbsorbe()) return;
    // A left press while a title hint is up does nothing.
    if (FBulle && e->button() == Qt::LeftButton) return;
    ViderRecherche();
    DernierEtatTouches = e->modifiers();
    setFocus();
    const QPoint pos = e->position().toPoint();
    // Rows are sized under goColSizing too: goRowSizing is not consulted.
    if (e->button() == Qt::LeftButton && AOption(goColSizing)) {
        // Borders are looked for before cells, because a point near a border also lies in a cell.
        const int bord = BordColonneSous(pos.x(), pos.y());
        if (bord >= 0 && (!FEvenements || FEvenements->SurAutoriserTailleColonne(bord))) {
            FEtatGrille = TEtatGrille::TailleColonne;
            FIndexEtat = bord;
            FPositionEtat = pos.x();
            viewport()->update();
            return;
        }
        // When the owner refuses to size the column, the row borders are not tried, and the press
        // goes on as an ordinary one in the cell under it.
        const int ligne = bord < 0 ? BordLigneSous(pos.x(), pos.y()) : -1;
        if (ligne >= 0) {
            FEtatGrille = TEtatGrille::TailleLigne;
            FIndexEtat = ligne;
            FPositionEtat = pos.y();
            viewport()->update();
            return;
        }
    }
    const TListCoord cellule = MouseCoord(pos.x(), pos.y());
    // Outside the cells the press has taken the focus and does nothing more; the selection stays.
    if (cellule.X < 0 || cellule.Y < 0) return;
    if (e->button() == Qt::RightButton && FShowTarquoHint && EstLigneTitre(cellule.Y)) {
        MontrerBulleTitre(cellule);
        return;
    }
    // Right fixed columns are not part of this test: a press on one of their data cells goes on to
    // AppuiCellule.
    if (cellule.Y < FixedRows() || cellule.X < FixedCols()) {
        if (e->button() != Qt::LeftButton) return;
        if (cellule.Y == LigneCreation() && Editable()) {
            CommencerCreation(cellule);
        } else if (cellule.X < FixedCols() && EstLigneDeDonnees(cellule.Y) && AOption(goRowMoving)) {
            // The row starts as its own target, so a release without a move names the same index
            // twice.
            FEtatGrille = TEtatGrille::DeplacementLigne;
            FIndexEtat = FPositionEtat = cellule.Y;
            viewport()->update();
        } else if (EstLigneTitre(cellule.Y) && cellule.X >= FixedCols() &&
                   cellule.X < ColCount() - RightFixedCols() && AOption(goColMoving) &&
                   (!FEvenements || FEvenements->SurAutoriserDeplacementColonne(cellule.X, cellule.X))) {
            // The owner was asked with the same index twice, that is, whether this column may
            // leave its place at all. CibleDeplacement asks again for each target.
            FEtatGrille = TEtatGrille::DeplacementColonne;
            FIndexEtat = FPositionEtat = cellule.X;
            viewport()->update();
        }
        return;
    }
    // Only the left button selects: a right click on an unselected row must find it
    // unselected, so that its menu stays closed.
    if (e->button() == Qt::LeftButton) AppuiCellule(cellule, e->globalPosition().toPoint(), e->modifiers());
}

// Qt sends this event in place of the second press. Unless it opens a modification it is therefore
// handled as a press, so that quick clicks are not lost.
void TTarquoCustomAbstractList::mouseDoubleClickEvent(QMouseEvent* e) {
    if (AppuiAbsorbe()) return;
    const QPoint pos = e->position().toPoint();
    const TListCoord cellule = MouseCoord(pos.x(), pos.y());
    const bool modificateurs = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (e->button() == Qt::LeftButton && AOptionT(AvecModification) && Editable() && !modificateurs &&
        EstLigneDeDonnees(cellule.Y) && cellule.X >= FixedCols()) {
        CommencerModification(cellule);
        return;
    }
    mousePressEvent(e);
}

void TTarquoCustomAbstractList::mouseMoveEvent(QMouseEvent* e) {
    if (FBulle) {
        const QPoint pos = e->position().toPoint();
        // While the bubble is up, moves only carry it from title to title; no drag or cursor
        // change takes place.
        MontrerBulleTitre(MouseCoord(pos.x(), pos.y()));
        return;
    }
    const QPoint pos = e->position().toPoint();
    switch (FEtatGrille) {
        case TEtatGrille::TailleColonne:
            FPositionEtat = pos.x();
            viewport()->update();
            return;
        case TEtatGrille::TailleLigne:
            FPositionEtat = pos.y();
            viewport()->update();
            return;
        case TEtatGrille::DeplacementColonne:
        case TEtatGrille::DeplacementLigne:
            // A refused target (-1) leaves the last accepted one in force, and an unchanged one
            // costs no repaint.
            if (const int cible = CibleDeplacement(pos); cible >= 0 && cible != FPositionEtat) {
                FPositionEtat = cible;
                viewport()->update();
            }
            return;
        case TEtatGrille::Normal:
            break;
    }
    // These moves arrive because of mouse tracking; with no button held there is no drag to
    // continue.
    if (e->buttons() == Qt::NoButton) {
        MettreAJourCurseur(pos);
        return;
    }
    MouvementGlisser(e->globalPosition().toPoint(), viewport()->rect().contains(pos),
                     MouseCoord(pos.x(), pos.y()));
}

void TTarquoCustomAbstractList::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (e->button() == Qt::RightButton && FBulle) {
        LibererFantome(FBulle);
        return;
    }
    if (FEtatGrille != TEtatGrille::Normal) {
        // The state is copied and reset before the change is applied, because applying it can
        // notify the owner and repaint, and by then the grid must be back to normal. The release
        // of either button ends the state.
        const TEtatGrille etat = FEtatGrille;
        const int index = FIndexEtat, position = FPositionEtat;
        FEtatGrille = TEtatGrille::Normal;
        FIndexEtat = -1;
        viewport()->update();
        switch (etat) {
            case TEtatGrille::TailleColonne:
            case TEtatGrille::TailleLigne: {
                // The new size is the release position less the item's near edge.
                const bool colonne = etat == TEtatGrille::TailleColonne;
                // A column starting at 120 and released at 200 becomes 80 wide. A result of 1 or
                // less, as when released before its near edge, is ignored, so dragging cannot make
                // a column or row disappear.
                const int taille = (colonne ? pos.x() : pos.y()) - Bornes(colonne, index).first;
                if (taille > 1) {
                    if (colonne)
                        SetColWidths(index, taille);
                    else
                        SetRowHeights(index, taille);
                }
                break;
            }
            case TEtatGrille::DeplacementColonne:
                // Uses the last accepted target, not the release point, which the owner may have
                // refused.
                DeplacerColonne(index, position);
                break;
            case TEtatGrille::DeplacementLigne:
                DeplacerLigne(index, position);
                break;
            case TEtatGrille::Normal:
                break;
        }
        return;
    }
    // The release is tested against the whole control, frame and bars included, whereas moves are
    // tested against the viewport; hence the change of coordinates.
    const QPoint dansControle = viewport()->mapTo(this, pos);
    RelacherGlisser(e->button(), e->modifiers(), pos.x(), pos.y(), rect().contains(dansControle));
}

void TTarquoCustomAbstractList::contextMenuEvent(QContextMenuEvent* e) {
    // The menu belongs to the selection: elsewhere no menu shows at all.
    const TListCoord cellule = MouseCoord(e->pos().x(), e->pos().y());
    // The row is tested against -1 before the conversion to unsigned, which would turn it into a
    // huge row number.
    if (FPopupMenu && cellule.Y >= 0 && EstLigneSelectionnee(uint32_t(cellule.Y)))
        FPopupMenu->popup(e->globalPos());
    e->accept();
}

void TTarquoCustomAbstractList::focusOutEvent(QFocusEvent* e) {
    // The right-button release that normally closes the bubble may go elsewhere once the focus is
    // lost.
    LibererFantome(FBulle);
    QAbstractScrollArea::focusOutEvent(e);
}

// One row per event, whatever the angle: -120 and -15 both move down by one. A purely horizontal
// turn is consumed without effect.
void TTarquoCustomAbstractList::wheelEvent(QWheelEvent* e) {
    if (SaisieEnCours()) return;
    const int dy = e->angleDelta().y();
    if (dy < 0)
        SetTopRow(TopRow() + 1);
    else if (dy > 0)
        SetTopRow(TopRow() - 1);
    e->accept();
}

// Scrolls on a numeric request: 0 and 1 go one step back or on, 2 and 3 a page, 4 and 5 to the
// thumb position. APouce is a pixel offset for a single free column and a scaled position
// otherwise, as in the native bars. Other codes do nothing.
void TTarquoCustomAbstractList::DefilerParCode(bool AHorizontal, int ACode, int APouce) {
    if (SaisieEnCours()) return;
    const bool parPixels = AHorizontal && ColCount() == 1 && FixedCols() == 0;
    if (parPixels) {
        const int ligne = std::max(1, fontMetrics().horizontalAdvance(u'0'));
        const int page = std::max(1, viewport()->width());
        const int pas[] = {-ligne, ligne, -page, page};
        if (ACode >= 0 && ACode <= 3)
            SetDecalageColonne(DecalageColonne() + pas[ACode]);
        else if (ACode == 4 || ACode == 5)
            SetDecalageColonne(APouce);
        return;
    }
    const int premier = AHorizontal ? LeftCol() : TopRow();
    // With 12 visible rows and a top row of 30, code 3 asks for 42 and code 2 for 18. The minimum
    // of 1 keeps paging possible when no whole item fits.
    const int page = std::max(1, AHorizontal ? VisibleColCount() : VisibleRowCount());
    int cible = premier;
    switch (ACode) {
        case 0:
            cible = premier - 1;
            break;
        case 1:
            cible = premier + 1;
            break;
        case 2:
            cible = premier - page;
            break;
        case 3:
            cible = premier + page;
            break;
        case 4:
        case 5:
            cible = AHorizontal ? LeftColDePosition(APouce) : TopRowDePosition(APouce);
            break;
        default:
            return;
    }
    // Going back can pass the first scrolling item: top row 3 less a page of 12 is -9, raised here
    // to the number of fixed rows.
    if (AHorizontal)
        SetLeftCol(std::max(cible, FixedCols()));
    else
        SetTopRow(std::max(cible, FixedRows()));
}

// Runs the list's own handlers through the base class first, then tells the owner. The answer is
// the base class's; the owner's events cannot change it.
bool TTarquoCustomAbstractList::viewportEvent(QEvent* e) {
    // Leaving takes a hint window away; a drag keeps its ghost until the release.
    if (e->type() == QEvent::Leave) {
        LibererFantome(FBulle);
        if (!FantomeAffiche()) CacherFantome();
    }
    // Deleting the list from one of the owner's events would leave nothing to go on with.
    const QPointer<TTarquoCustomAbstractList> vivante(this);
    const bool traite = QAbstractScrollArea::viewportEvent(e);
    // Once the list is deleted no member can be read, so the event is reported as handled at once.
    if (!vivante) return true;
    // The owner hears the mouse after the list's own handling of it.
    if (FEvenements) switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                const auto* m = static_cast<QMouseEvent*>(e);
                const QPoint pos = m->position().toPoint();
                // Also sent for presses the list itself absorbed, for instance while an input
                // runs. A double click gives this event and then, for the left button, OnDblClick.
                FEvenements->OnMouseDown(m->button(), m->modifiers(), pos.x(), pos.y());
                // Both are tested again, since OnMouseDown may have deleted the list or detached
                // the owner.
                if (vivante && FEvenements && e->type() == QEvent::MouseButtonDblClick &&
                    m->button() == Qt::LeftButton)
                    FEvenements->OnDblClick();
                break;
            }
            case QEvent::MouseButtonRelease: {
                const auto* m = static_cast<QMouseEvent*>(e);
                const QPoint pos = m->position().toPoint();
                FEvenements->OnMouseUp(m->button(), m->modifiers(), pos.x(), pos.y());
                break;
            }
            case QEvent::MouseMove: {
                const auto* m = static_cast<QMouseEvent*>(e);
                const QPoint pos = m->position().toPoint();
                FEvenements->OnMouseMove(m->modifiers(), pos.x(), pos.y());
                break;
            }
            case QEvent::Enter:
                FEvenements->OnMouseEnter();
                break;
            case QEvent::Leave:
                FEvenements->OnMouseLeave();
                break;
            default:
                break;
        }
    // traite is a local value, so returning it is still valid if the owner has just deleted the
    // list.
    return traite;
}

void TTarquoCustomAbstractList::Click() {
    if (FEvenements) FEvenements->OnClick();
}

// Starting a running timer starts its wait afresh, so the last delay given is the one that counts.
void TTarquoCustomAbstractList::DemarrerMinuterie(int Ms) {
    FTimerGlisser.start(Ms);
}

void TTarquoCustomAbstractList::ArreterMinuterie() {
    FTimerGlisser.stop();
}

// Replaces a ghost already shown. Text, colours and place are set before show(), so that it does
// not appear unfinished or elsewhere first.
void TTarquoCustomAbstractList::AfficherFantome(const QString& Texte, QColor Fond, QColor Forme) {
    LibererFantome(FFantome);
    FFantome = CreerFantome(this, ModeListe() & cModeDeplacement);
    FFantome->SetTexte(Texte);
    FFantome->SetCouleurs(Fond, Forme);
    PositionnerFantome(FFantome, QCursor::pos(), false);
    FFantome->show();
}

// Does nothing without a ghost. With one, it also brings it to the present mouse position, so this
// call serves to follow the mouse as well.
void TTarquoCustomAbstractList::CouleursFantome(QColor Fond, QColor Forme) {
    if (!FFantome) return;
    FFantome->SetCouleurs(Fond, Forme);
    PositionnerFantome(FFantome, QCursor::pos(), false);
}

// Changes the text where the ghost stands; unlike a colour change, it does not move it to the
// mouse.
void TTarquoCustomAbstractList::TexteFantome(const QString& Texte) {
    if (FFantome) FFantome->SetTexte(Texte);
}

void TTarquoCustomAbstractList::CacherFantome() {
    LibererFantome(FFantome);
}

}  // namespace orv
