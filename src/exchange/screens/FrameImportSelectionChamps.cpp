/*
 * Shows a simulated import as a grid whose column titles open a menu for choosing the field each
 * column goes to. The model holds the mapping, the texts and the selected column; the widget
 * rebuilds its columns from it in Reafficher and draws cells on demand. A choice in the menu, a
 * new set of columns or a deletion goes to the model first, then to the grid, then to
 * SurModification. Initialiser must come first, as clicks are ignored while the model has no
 * working mapping. Choosing and deleting columns are possible once ActiverChoixColonnes has been
 * called.
 */
#include "exchange/screens/FrameImportSelectionChamps.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "exchange/screens/FicheImportSelectionChamps.h"
#include "ui/kit/controls/MenuSkin.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TexteCellule.h"

namespace orv {

namespace {

constexpr int cHauteurMessage = 20;  // the band of the two labels above the grid
constexpr int cLargeurColonne = 90;  // pixels

// The kit menu's items from the model's entries; AChoix gets the chosen path.
void RemplirMenu(TMenuItem& AItem, const std::vector<TEntreeMenuChamps>& AEntrees,
                 const std::function<void(const QString&)>& AChoix) {
    for (const TEntreeMenuChamps& e : AEntrees) {
        if (e.Separateur) {
            AItem.Ajouter(QStringLiteral("-"));
            continue;
        }
        const QString libelle = QStringLiteral("  ") + e.Libelle;
        if (e.SousMenu) {
            TMenuItem* sous = AItem.Ajouter(libelle);
            RemplirMenu(*sous, e.Entrees, AChoix);
            continue;
        }
        // The path and the callback are copied into the item's action, which runs when the user
        // picks the entry, after this loop and its references are gone.
        const QString path = e.Path;
        AItem.Ajouter(libelle, [AChoix, path] { AChoix(path); })->Tag = 0;
    }
}

}  // namespace

TFrameImportSelectionChamps::TFrameImportSelectionChamps(QWidget* AOwner) : TKXFrame(AOwner) {
    setObjectName(QStringLiteral("FrameImportSelectionChamps"));
    LabelChampsObligatoires = new QLabel(LoadResString(SelectionChamps_RS_ChampsObligatoires), this);
    LabelChampsObligatoires->setObjectName(QStringLiteral("LabelChampsObligatoires"));
    LabelMessageErreur = new QLabel(this);
    LabelMessageErreur->setObjectName(QStringLiteral("LabelMessageErreur"));
    LabelMessageErreur->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    AffListe = new TKXSkinListe(this);
    AffListe->setObjectName(QStringLiteral("AffListe"));
    TTarquoStringList* liste = AffListe->Liste();
    liste->SetFixedCols(0);
    // Two rows before one is fixed, so that a row remains below the title.
    liste->SetRowCount(2);
    liste->SetFixedRows(1);
    liste->viewport()->installEventFilter(this);
    liste->installEventFilter(this);
}

TFrameImportSelectionChamps::~TFrameImportSelectionChamps() = default;

void TFrameImportSelectionChamps::Initialiser(TViewImportSimulation* AVue, TViewImportExportTable* ATable,
                                              TImport* AImport, TCorrespondanceImport* ASauvegardee,
                                              const QStringList& AColonnes) {
    // Set before the model is initialised, so that its first list of displayed columns can take it
    // into account. Ignored columns are hidden only for LDAP and SQL sources that ask for it; a
    // null view or source gives false.
    FModele.MasquerIgnores = AVue && AVue->ViewSource() && AVue->ViewSource()->FMasquerChampsIgnores &&
                             (AVue->TypeSource() == tsiLDAP || AVue->TypeSource() == tsiSQL);
    FModele.Initialiser(AVue, ATable, AImport, ASauvegardee, AColonnes);
    Reafficher();
}

// Empties the model and hides everything; Reafficher shows the grid and labels again.
void TFrameImportSelectionChamps::Vider() {
    FModele.Vider();
    AffListe->ViderColonnes(true);
    AffListe->hide();
    LabelChampsObligatoires->hide();
    LabelMessageErreur->hide();
}

// Rebuilds the grid from the model. It is needed after each change to the mapping or the columns,
// since titles, hidden columns and the error message may all differ.
void TFrameImportSelectionChamps::Reafficher() {
    AffListe->ViderColonnes(false);
    for (const QString& c : FModele.ColonnesAffichees())
        AffListe->AjouterColonneAvecMethodes(
            c, cLargeurColonne,
            [this](TTarquoStringList* l, int ACol, int, QRect& r, TListTarquoDrawState) {
                DessinerEntete(l, ACol, r);
            },
            {},
            [this](TTarquoStringList* l, int ACol, int ARow, QRect& r, TListTarquoDrawState s) {
                DessinerCellule(l, ACol, ARow, r, s);
            },
            {}, {});
    // With no column left, the row count is forced to 0 whatever the model reports.
    AffListe->DefinirNombreLignes(AffListe->NombreColonnes() > 0 ? FModele.NombreLignes() : 0, 0, 0);
    LabelMessageErreur->setText(FModele.MessageErreur());
    AffListe->show();
    LabelChampsObligatoires->show();
    LabelMessageErreur->show();
    AffListe->Liste()->viewport()->update();
}

void TFrameImportSelectionChamps::Choisir(const QString& AColonne, const QString& APath) {
    FModele.Choisir(AColonne, APath);
    Reafficher();
    // Told last, so the owner finds both the model and the grid already updated.
    if (SurModification) SurModification();
}

// Can be called again with another offer: the pairs are replaced, while the key button and its
// handler are installed once.
void TFrameImportSelectionChamps::ActiverChoixColonnes(std::vector<std::pair<QString, QString>> AOfferts) {
    FColonnesOffertes = std::move(AOfferts);
    // Also turns on the Delete key in eventFilter.
    SuppressionColonnes = true;
    if (!AffListe->AvecBouton(boCle)) {
        AffListe->SetAvecBouton(boCle, true);
        AffListe->OnBoutonCleClick = [this] { ChoisirColonnes(); };
    }
}

void TFrameImportSelectionChamps::ChoisirColonnes() {
    // Without a working mapping or offered columns there is nothing to choose from, and the key
    // button does nothing.
    if (!FModele.Travail() || FColonnesOffertes.empty()) return;
    TFicheImportSelectionChamps fiche(window());
    // The dialog starts from the current columns, and marks its entries by the saved mapping, not
    // the working one.
    fiche.InitialiserSelection(FColonnesOffertes, FModele.Colonnes(), FModele.Sauvegardee());
    // The key button stands at the top of the list's vertical bar.
    fiche.PositionOuverture = QRect(AffListe->mapToGlobal(QPoint(AffListe->width() - 10, 0)), QSize(10, 20));
    if (fiche.ShowModal() != QDialog::Accepted) return;
    // Reached on acceptance only; a cancelled dialog leaves the model untouched.
    FModele.SetColonnes(fiche.Resultat());
    Reafficher();
    if (SurModification) SurModification();
}

void TFrameImportSelectionChamps::OuvrirMenu(const QString& AColonne, QPoint APoint) {
    TKXSkinPopupMenu menu(this);
    menu.PopupComponent = AffListe;
    RemplirMenu(menu.Items, FModele.Menu(),
                [this, AColonne](const QString& APath) { Choisir(AColonne, APath); });
    menu.OnCustomText = [](const TMenuItem& AItem) { return AItem.Caption; };
    menu.Popup(APoint.x(), APoint.y());
}

QString TFrameImportSelectionChamps::ColonneDe(const TTarquoStringList* AListe, int ACol) const {
    // Displayed positions start at 0 and the lookup's ranks at 1, so ACol 0 asks for rank 1. No
    // such column gives an empty name, which callers must expect.
    const TInfoColonne* c = AListe->GetColParRangAffiche(ACol + 1);
    return c ? c->Nom : QString();
}

void TFrameImportSelectionChamps::DessinerEntete(TTarquoStringList* AListe, int ACol, QRect& ARect) {
    QPainter* p = AListe->Canvas();
    if (!p) return;
    QFont police = p->font();
    police.setBold(true);
    p->setFont(police);
    DessinerTexteCellule(*p, ARect, 4, 2, FModele.TexteEntete(ColonneDe(AListe, ACol)), ftGauche);
}

void TFrameImportSelectionChamps::DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow, QRect& ARect,
                                                  uint8_t AEtat) {
    QPainter* p = AListe->Canvas();
    if (!p) return;
    const QString colonne = ColonneDe(AListe, ACol);
    // The model numbers data rows from 1: with one fixed row, list row 1 gives 1 - 1 + 1 = 1.
    const TCelluleSelectionChamps c = FModele.Cellule(colonne, ARow - AListe->FixedRows() + 1);
    const QStringList affichees = FModele.ColonnesAffichees();
    // The selection is an index into the displayed columns. It is checked against the bounds
    // before use, as the list may have become shorter since it was set.
    const bool choisie = FModele.ColonneSelectionnee >= 0 && FModele.ColonneSelectionnee < affichees.size() &&
                         affichees[FModele.ColonneSelectionnee] == colonne;
    if (c.Ignoree && !(AEtat & gdSelected) && !choisie)
        p->setBrush(VersQColor(TKXSkinListe::CouleurLegereListe(AListe)));
    // Comes after the ignored colour and takes precedence over it: a selected column is
    // highlighted even when it is ignored.
    if (choisie) p->setBrush(AListe->palette().highlight());
    QFont police = p->font();
    police.setBold(c.Gras);
    police.setItalic(c.Italique);
    p->setFont(police);
    // Red wins over the highlight's text colour, so a cell marked red stays so in a selected
    // column.
    if (c.Rouge)
        p->setPen(Qt::red);
    else if (choisie)
        p->setPen(AListe->palette().highlightedText().color());
    DessinerTexteCellule(*p, ARect, 4, 2, c.Texte, ftGauche);
}

void TFrameImportSelectionChamps::resizeEvent(QResizeEvent* AEvent) {
    TKXFrame::resizeEvent(AEvent);
    LabelChampsObligatoires->setGeometry(4, 2, LabelChampsObligatoires->sizeHint().width(),
                                         cHauteurMessage - 4);
    // The message takes what the first label leaves. Example: a label 200 wide ends at 203, so in
    // a frame of 600 the message starts at 208 and is 600 - 203 - 10 = 387 wide, 5 pixels short of
    // the edge. A narrow frame gives 0, not a negative width.
    LabelMessageErreur->setGeometry(LabelChampsObligatoires->geometry().right() + 5, 2,
                                    std::max(0, width() - LabelChampsObligatoires->geometry().right() - 10),
                                    cHauteurMessage - 4);
    AffListe->setGeometry(0, cHauteurMessage, width(), std::max(0, height() - cHauteurMessage));
}

bool TFrameImportSelectionChamps::eventFilter(QObject* AObjet, QEvent* AEvent) {
    TTarquoStringList* liste = AffListe->Liste();
    if (AObjet == liste->viewport() && AEvent->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(AEvent);
        if (e->button() != Qt::LeftButton || !FModele.Travail()) return false;
        const QPoint pt = e->position().toPoint();
        const TListCoord cellule = liste->MouseCoord(pt.x(), pt.y());
        const QString colonne = ColonneDe(liste, cellule.X);
        if (cellule.Y >= 0 && cellule.Y < liste->FixedRows()) {
            // Under the title clicked, as a drop-down from it. The screen's origin of the grid
            // comes from the press itself: the window's position Qt keeps may lag behind the
            // window manager's placing of a dialog just shown.
            const QPoint origine = e->globalPosition().toPoint() - pt;
            const QRect titre = liste->RectCellule(cellule.X, cellule.Y);
            // Outside the columns the name is empty: no menu opens, but the press is still
            // consumed. If the title's rectangle is empty, the menu opens at the click itself.
            if (!colonne.isEmpty())
                OuvrirMenu(colonne, origine + (titre.isEmpty() ? pt : titre.bottomLeft()));
            return true;
        }
        // indexOf gives -1 for an empty or unknown name, so a press beside the columns clears the
        // selection. The event then goes on to the list.
        FModele.ColonneSelectionnee = int(FModele.ColonnesAffichees().indexOf(colonne));
        liste->viewport()->update();
    }
    if (AObjet == liste && AEvent->type() == QEvent::KeyPress && FModele.ColonneSelectionnee >= 0) {
        const auto* e = static_cast<QKeyEvent*>(AEvent);
        switch (e->key()) {
            case Qt::Key_Left:
            case Qt::Key_Backtab:
                // Moves the selection only: a repaint is enough, and SurModification is not
                // called.
                FModele.DeplacerSelection(-1);
                liste->viewport()->update();
                return true;
            case Qt::Key_Right:
            case Qt::Key_Tab:
                FModele.DeplacerSelection(1);
                liste->viewport()->update();
                return true;
            case Qt::Key_Delete:
                // Where columns cannot be chosen the key is left to the list.
                if (!SuppressionColonnes) return false;
                FModele.SupprimerColonneSelectionnee();
                Reafficher();
                if (SurModification) SurModification();
                return true;
            // Other keys fall through to the final return and stay with the list.
            default:
                break;
        }
    }
    return false;
}

}  // namespace orv
