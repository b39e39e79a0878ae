/*
 * Lets the user choose, order and preview the fields of an export, through a modal check list and
 * a grid with one column per exported field. The grid's key button opens the check list on the
 * same table; when it is validated, the grid runs the simulation again, rebuilds its columns and
 * then tells its owner. Changes made by key in the grid follow the same path through Changement.
 * Both widgets keep their data in a model and draw cells from it on demand, so a change of model
 * needs a viewport repaint, and a change of columns needs a full rebuild. List rows count the
 * fixed title row, model rows do not, and each crossing between the two adds or subtracts
 * FixedRows.
 */
#include "exchange/screens/FrameExportSelectionChamps.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "exchange/engine/ViewsImportExport.h"
#include "exchange/screens/ImagesCoches.h"
#include "ui/kit/controls/BoutonImagePlat.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/forms/BoutonsDialogue.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TexteCellule.h"

namespace orv {

namespace {

constexpr int cHauteurSelection = 397;     // the dialog's height, pixels
constexpr int cLargeurCoches = 17;         // the tick column
constexpr int cHauteurPanelBoutons = 40;   // the buttons' band under the list
constexpr int cLargeurColonneApercu = 50;  // a preview column before its width is worked out

}  // namespace

// --- the check list

TFicheExportSelectionChamps::TFicheExportSelectionChamps(QWidget* AOwner) : TKXSkinFormArrondie(AOwner) {
    setObjectName(u"FicheExportSelectionChamps"_qs);
    SetAide(false);
    SetConfiguration(false);
    SetFermer(true);
    SetCaption(LoadResString(SelectionExport_RS_Titre));
    QWidget* client = Client();
    ListeSelection = new TKXSkinListe(client);
    ListeSelection->setObjectName(u"ListeSelection"_qs);
    TTarquoStringList* liste = ListeSelection->Liste();
    liste->SetFixedCols(0);
    liste->SetFixedRows(1);
    liste->viewport()->installEventFilter(this);
    ButtonAnnuler = new TKXbsSkinButton(client);
    ButtonAnnuler->setObjectName(u"ButtonAnnuler"_qs);
    ButtonAnnuler->SetCaption(LoadResString(SelectionExport_RS_Annuler));
    ButtonAnnuler->Cancel = true;
    // Leaves without calling Valider on the model, unlike the OK button.
    ButtonAnnuler->ModalResult = mrCancel;
    ButtonOK = new TKXbsSkinButton(client);
    ButtonOK->setObjectName(u"ButtonOK"_qs);
    ButtonOK->SetCaption(LoadResString(SelectionExport_RS_Valider));
    ButtonOK->OnClick = [this] {
        // The model's choice is validated before the dialog closes, because the opener rebuilds
        // its preview as soon as ShowModal returns mrOk.
        FModele.Valider();
        done(mrOk);
    };
    BoutonMonter = ListeSelection->AjouterBouton(true, 0);
    BoutonMonter->ChargerBitmap(u"FlecheVersLeHautPourListe"_qs);
    BoutonMonter->OnClick = [this] { BtnUpClick(); };
    BoutonDescendre = ListeSelection->AjouterBouton(true, 1);
    BoutonDescendre->ChargerBitmap(u"FlecheVersLeBasPourListe"_qs);
    BoutonDescendre->OnClick = [this] { BtnDownClick(); };
    FCocheVerte = ImageCoche(QStringLiteral("COCHEVERTE"));
    FCocheVerteCadre = ImageCoche(QStringLiteral("COCHEVERTEAVECCADRE"));
    FCocheVideCadre = ImageCoche(QStringLiteral("CocheVideAvecCadre"));
    FCocheGriseCadre = ImageCoche(QStringLiteral("CocheGriseAvecCadre"));
}

// Loads the model first, since the widths, the heights and the row count below all come from its
// fields. It has to be called before the dialog is shown.
void TFicheExportSelectionChamps::Initialiser(TViewImportExportTable* AViewTable) {
    FModele.Initialiser(AViewTable);
    FLargeurLibelles = 190;
    // Labels are measured with the list's own font, and the widest one sets the dialog's width,
    // with 190 pixels as the minimum.
    const QFontMetrics mesure(ListeSelection->Liste()->font());
    for (const TypeInfoChamps& c : FModele.InfosChamps())
        FLargeurLibelles = std::max(FLargeurLibelles, mesure.horizontalAdvance(c.Libelle));
    // For labels of 190 pixels the client is 242 wide and the list 232. The columns take 17 + 200
    // = 217, which leaves 15 pixels beside them.
    SetClientWidth(FLargeurLibelles + 52);
    int hauteur = cHauteurSelection - 30;
    // Normally 397 - 30 = 367 for the client and 367 - 40 - 10 = 317 for the list.
    int hauteurListe = hauteur - cHauteurPanelBoutons - 10;
    if (FModele.NombreChamps() < 5) {
        hauteurListe = 150;
        // With fewer than five fields the list takes 150 pixels and the client 40 + 150 + 50 =
        // 240.
        hauteur = std::min(hauteur, cHauteurPanelBoutons + hauteurListe + 50);
    }
    SetClientHeight(hauteur);
    ListeSelection->setGeometry(5, 5, ClientWidth() - 10, hauteurListe);
    ButtonOK->setGeometry(ClientWidth() - 180, hauteurListe + 15, 80, 26);
    ButtonAnnuler->setGeometry(ClientWidth() - 90, hauteurListe + 15, 80, 26);
    // Clears the columns of an earlier call, which would otherwise add up with the two created
    // below.
    ListeSelection->ViderColonnes(true);
    ListeSelection->AjouterColonneAvecMethodes(
        u"1"_qs, cLargeurCoches,
        [this](TTarquoStringList* l, int c, int, QRect& r, TListTarquoDrawState) { DessinerEntete(l, c, r); },
        {},
        [this](TTarquoStringList* l, int c, int ro, QRect& r, TListTarquoDrawState) {
            DessinerCellule(l, c, ro, r);
        },
        {}, {});
    ListeSelection->AjouterColonneAvecMethodes(
        u"2"_qs, FLargeurLibelles + 10,
        [this](TTarquoStringList* l, int c, int, QRect& r, TListTarquoDrawState) { DessinerEntete(l, c, r); },
        {},
        [this](TTarquoStringList* l, int c, int ro, QRect& r, TListTarquoDrawState) {
            DessinerCellule(l, c, ro, r);
        },
        {}, {});
    ListeSelection->DefinirNombreLignes(FModele.NombreChamps(), 0, 0);
    ListeSelection->show();
    MettreAJourBoutons();
}

void TFicheExportSelectionChamps::showEvent(QShowEvent* AEvent) {
    TKXSkinFormArrondie::showEvent(AEvent);
    // A rectangle of zero width and height means that no position was asked for, so the dialog
    // stays where it is.
    if (PositionOuverture.isNull()) return;
    // A corner lying outside the screens falls back to the primary one, so there is a zone to
    // clamp against.
    QScreen* ecran = QGuiApplication::screenAt(PositionOuverture.topLeft());
    if (!ecran) ecran = QGuiApplication::primaryScreen();
    if (!ecran) return;
    const QRect zone = ecran->availableGeometry();
    QPoint p = pos();
    // Pulls the dialog back from the bottom and right edges. The left is compared with 0 because a
    // screen left of the primary one has negative abscissas.
    if (PositionOuverture.top() > 0) p.setY(std::min(PositionOuverture.top(), zone.bottom() - height()));
    if (PositionOuverture.left() != 0) p.setX(std::min(PositionOuverture.left(), zone.right() - width()));
    move(p);
}

std::vector<int> TFicheExportSelectionChamps::LignesSelectionnees() const {
    const TTarquoStringList* liste = ListeSelection->Liste();
    std::vector<int> r;
    // The list counts its title row in the selection's numbers; the model does not.
    for (uint32_t i = 0; i < liste->NombreLignesSelectionnees(); ++i)
        r.push_back(int(liste->GetLigneSelectionnee(i)) - liste->FixedRows());
    return r;
}

// Replaces the whole selection by one data row; a negative row just empties it.
void TFicheExportSelectionChamps::Selectionner(int ALigne) {
    TTarquoStringList* liste = ListeSelection->Liste();
    liste->ViderSelection();
    if (ALigne >= 0) liste->AjouterLigneSelectionnee(uint32_t(ALigne + liste->FixedRows()));
}

// A negative row stands for the title. There, a click in the tick column toggles all fields, and a
// click on the label only clears the selection.
void TFicheExportSelectionChamps::Cliquer(int ALigne, bool ADansCoches) {
    Selectionner(-1);
    if (ADansCoches) {
        if (ALigne < 0)
            FModele.BasculerTous();
        else
            FModele.BasculerChamp(ALigne);
    }
    if (ALigne >= 0) Selectionner(ALigne);
    // The arrows depend on the selected row, so they are worked out again after each change of
    // selection.
    MettreAJourBoutons();
    ListeSelection->Liste()->viewport()->update();
}

void TFicheExportSelectionChamps::BtnUpClick() {
    // The model moves the field and returns its new row, negative when nothing moved. The
    // selection then follows the field, so repeated clicks carry it further.
    const int ligne = FModele.Monter(LignesSelectionnees());
    if (ligne < 0) return;
    Selectionner(ligne);
    TTarquoStringList* liste = ListeSelection->Liste();
    // Scrolls one row up when the field has gone above the first visible row: field row 3 is list
    // row 4, and with TopRow at 5 the list moves to 4.
    if (ligne + liste->FixedRows() < liste->TopRow()) liste->SetTopRow(liste->TopRow() - 1);
    MettreAJourBoutons();
    liste->viewport()->update();
}

// Mirror of BtnUpClick, with a scroll test at the bottom of the list.
void TFicheExportSelectionChamps::BtnDownClick() {
    const int ligne = FModele.Descendre(LignesSelectionnees());
    if (ligne < 0) return;
    Selectionner(ligne);
    TTarquoStringList* liste = ListeSelection->Liste();
    // Estimates the lower edge of the moved row, the 2 counting the row itself and the title.
    // Example: field row 9, TopRow 1 and rows of 20 pixels give (9 + 1 - 1 + 2) * 20 = 220; a
    // viewport of 230 has a limit of 210, so the list scrolls by one.
    const int bas = (ligne + liste->FixedRows() - liste->TopRow() + 2) * liste->DefaultRowHeight();
    if (bas > liste->viewport()->height() - 20) liste->SetTopRow(liste->TopRow() + 1);
    MettreAJourBoutons();
    liste->viewport()->update();
}

void TFicheExportSelectionChamps::MettreAJourBoutons() {
    const std::vector<int> s = LignesSelectionnees();
    BoutonMonter->setEnabled(FModele.MonterPossible(s));
    BoutonDescendre->setEnabled(FModele.DescendrePossible(s));
}

bool TFicheExportSelectionChamps::eventFilter(QObject* AObjet, QEvent* AEvent) {
    // The form filters its own children from its construction on, before the list exists.
    if (!ListeSelection) return TKXSkinFormArrondie::eventFilter(AObjet, AEvent);
    TTarquoStringList* liste = ListeSelection->Liste();
    if (AObjet == liste->viewport() && AEvent->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(AEvent);
        if (e->button() != Qt::LeftButton) return false;
        const QPoint pt = e->position().toPoint();
        const TListCoord cellule = liste->MouseCoord(pt.x(), pt.y());
        if (cellule.Y < 0) return false;
        // Y = 0 on the title becomes -1, the value Cliquer takes for the title; X = 0 is the tick
        // column.
        Cliquer(cellule.Y - liste->FixedRows(), cellule.X == 0);
        // Consumed, because Cliquer has already set the selection itself.
        return true;
    }
    return TKXSkinFormArrondie::eventFilter(AObjet, AEvent);
}

void TFicheExportSelectionChamps::DessinerEntete(TTarquoStringList* AListe, int ACol, QRect& ARect) {
    QPainter* p = AListe->Canvas();
    if (!p) return;
    if (ACol == 0) {
        // Read at each paint, so the box follows every toggle. The grey box covers the case where
        // the state is neither Tous nor Aucun.
        const TypeCocheTitre etat = FModele.CocheTitre();
        DessinerImageCentree(*p, ARect,
                             etat == TypeCocheTitre::Tous    ? FCocheVerteCadre
                             : etat == TypeCocheTitre::Aucun ? FCocheVideCadre
                                                             : FCocheGriseCadre);
        return;
    }
    QFont police = p->font();
    police.setBold(true);
    p->setFont(police);
    DessinerTexteCellule(*p, ARect, 4, 2, LoadResString(SelectionExport_RS_ChampsAExporter), ftGauche);
}

void TFicheExportSelectionChamps::DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow,
                                                  QRect& ARect) {
    QPainter* p = AListe->Canvas();
    const int index = ARow - AListe->FixedRows();
    // Rows without a field are left undrawn, which also protects the indexed access to InfosChamps
    // below.
    if (!p || index < 0 || index >= FModele.NombreChamps()) return;
    if (ACol == 0) {
        if (FModele.EstCoche(index)) DessinerImageCentree(*p, ARect, FCocheVerte);
        return;
    }
    DessinerTexteCellule(*p, ARect, 4, 2, FModele.InfosChamps()[size_t(index)].Libelle, ftGauche);
}

// --- the preview grid

TFrameExportSelectionChamps::TFrameExportSelectionChamps(QWidget* AOwner) : TKXFrame(AOwner) {
    setObjectName(u"FrameExportSelectionChamps"_qs);
    AffListe = new TKXSkinListe(this);
    AffListe->setObjectName(u"AffListe"_qs);
    TTarquoStringList* liste = AffListe->Liste();
    liste->SetFixedCols(0);
    liste->SetFixedRows(1);
    // The list reports column resizing and deletion through TEvenementsListe, which ends in the
    // two Sur... methods.
    liste->SetEvenements(this);
    // Two filters are needed: mouse presses arrive at the viewport, keys and the list's own
    // resizing at the list.
    liste->viewport()->installEventFilter(this);
    liste->installEventFilter(this);
    AffListe->SetAvecBouton(boCle, true);
    AffListe->OnBoutonCleClick = [this] { ButtonChoixColonnesClick(); };
}

// Only stores the views and the callback: the grid stays as it was until Actualiser is called. The
// views must outlive their use here.
void TFrameExportSelectionChamps::Initialiser(TViewExportBase* AViewBase, TViewExportCible* AViewCible,
                                              std::function<void()> ASurModification) {
    FViewBase = AViewBase;
    FModele.Initialiser(AViewBase, AViewCible);
    FSurModification = std::move(ASurModification);
}

void TFrameExportSelectionChamps::Actualiser() {
    TTarquoStringList* liste = AffListe->Liste();
    // Read before the columns are cleared, since clearing them may lose the scroll position.
    const int gauche = liste->LeftCol(), haut = liste->TopRow();
    // Setting widths below can report a column resize; the flag keeps SurTailleColonneChangee from
    // storing those as the user's choice.
    FReconstruction = true;
    AffListe->ViderColonnes(false);
    // Run before the loop, which reads the columns, their widths and the number of rows from the
    // model.
    FModele.Simuler();
    const QFontMetrics mesure(liste->font());
    const auto largeur = [&](const QString& ATexte) { return mesure.horizontalAdvance(ATexte); };
    for (int c = 0; c < FModele.NombreColonnes(); ++c) {
        const int n = AffListe->AjouterColonneAvecMethodes(
            FModele.Path(c), cLargeurColonneApercu,
            [this](TTarquoStringList* l, int co, int, QRect& r, TListTarquoDrawState) {
                DessinerEntete(l, co, r);
            },
            {},
            [this](TTarquoStringList* l, int co, int ro, QRect& r, TListTarquoDrawState) {
                DessinerCellule(l, co, ro, r);
            },
            {}, {});
        // The model works out the width from the frame's width and a text-measuring function; 20
        // pixels is the floor, so that a column stays visible and can be grabbed.
        liste->SetLargeurColParNum(n, std::max(20, FModele.Largeur(c, width(), largeur)));
    }
    AffListe->DefinirNombreLignes(FModele.NombreLignes(), 0, 0);
    // The old position is restored only if it still exists: with LeftCol at 6 and 4 columns left,
    // the grid keeps the position it has after the rebuild.
    if (gauche < liste->ColCount()) liste->SetLeftCol(gauche);
    if (haut < liste->RowCount()) liste->SetTopRow(haut);
    FReconstruction = false;
    AffListe->show();
    liste->viewport()->update();
}

// The grid is rebuilt before the owner is told, so the callback finds the preview up to date.
void TFrameExportSelectionChamps::Changement() {
    Actualiser();
    if (FSurModification) FSurModification();
}

void TFrameExportSelectionChamps::ButtonChoixColonnesClick() {
    if (!FViewBase || !FViewBase->ViewTable()) return;
    TFicheExportSelectionChamps fiche(window());
    fiche.Initialiser(FViewBase->ViewTable());
    // The list's geometry is in the frame's coordinates, hence the frame's mapToGlobal. The 10 by
    // 20 size also keeps the rectangle from being null, which the dialog would take as no
    // position.
    fiche.PositionOuverture = QRect(mapToGlobal(AffListe->geometry().topRight()), QSize(10, 20));
    if (fiche.ShowModal() == mrOk) Changement();
}

// The answer tells the event filter whether to consume the key. With no column selected every key
// is left to the list.
bool TFrameExportSelectionChamps::Touche(int AKey, Qt::KeyboardModifiers AModificateurs) {
    if (FModele.ColonneSelectionnee < 0) return false;
    const bool majuscule = AModificateurs & Qt::ShiftModifier;
    switch (AKey) {
        case Qt::Key_Delete:
            if (FModele.SupprimerSelection()) Changement();
            // The key counts as handled even when the model refused the deletion, so the list does
            // not act on it too.
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const int sens = AKey == Qt::Key_Left ? -1 : 1;
            // With Shift the column itself moves, which changes the export and calls for
            // Changement; without it only the selection moves, and a repaint is enough.
            if (majuscule ? FModele.DeplacerSelection(sens) : FModele.SelectionVoisine(sens)) {
                if (majuscule) Changement();
                AffListe->Liste()->viewport()->update();
            }
            return true;
        }
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Shift+Tab can arrive as Key_Backtab or as Key_Tab with the modifier; both go
            // backwards.
            FModele.SelectionVoisine(AKey == Qt::Key_Backtab || majuscule ? -1 : 1);
            AffListe->Liste()->viewport()->update();
            return true;
        default:
            return false;
    }
}

void TFrameExportSelectionChamps::SurTailleColonneChangee(int ANumero) {
    if (FReconstruction) return;
    TTarquoStringList* liste = AffListe->Liste();
    // The lookup takes ranks from 1, so column 0 is asked for as 1. The width is stored under the
    // column's name, not its position.
    const TInfoColonne* c = liste->GetColParRangAffiche(ANumero + 1);
    if (c) FModele.MemoriserTailleColonne(c->Nom, c->Largeur);
}

// Uses the same path as the Delete key, so it too does nothing without a selected column.
void TFrameExportSelectionChamps::SurSuppression() {
    Touche(Qt::Key_Delete, {});
}

void TFrameExportSelectionChamps::resizeEvent(QResizeEvent* AEvent) {
    TKXFrame::resizeEvent(AEvent);
    // Gives the list the whole frame; AjusterLignesEntieres trims it afterwards, when the inner
    // list receives its own size.
    AffListe->setGeometry(rect());
}

void TFrameExportSelectionChamps::AjusterLignesEntieres() {
    // Whole rows only: the list gives back the part of a row its height would show.
    TTarquoStringList* liste = AffListe->Liste();
    const int trait = liste->InfosVerticales().EpaisseurLigne;
    const int pas = liste->DefaultRowHeight() + trait;
    // n rows take n heights and n - 1 lines, so one line is added before dividing. Example: rows
    // of 20, a line of 1 and a height of 215 give 216 % 21 = 6, and 209 pixels hold ten whole
    // rows.
    const int reste = pas > 0 ? (liste->height() + trait) % pas : 0;
    // At least two rows, the title and one line of data, must remain. Shrinking brings a further
    // resize event, but the remainder is then 0 and the adjustment stops.
    if (reste > 0 && liste->height() - reste >= 2 * pas)
        AffListe->resize(AffListe->width(), AffListe->height() - reste);
}

bool TFrameExportSelectionChamps::eventFilter(QObject* AObjet, QEvent* AEvent) {
    if (!AffListe) return false;
    TTarquoStringList* liste = AffListe->Liste();
    if (AObjet == liste->viewport() && AEvent->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(AEvent);
        if (e->button() != Qt::LeftButton) return false;
        const QPoint pt = e->position().toPoint();
        const TListCoord cellule = liste->MouseCoord(pt.x(), pt.y());
        // A press on the title row leaves the selected column unchanged.
        if (cellule.Y >= liste->FixedRows() && cellule.X >= 0) {
            FModele.ColonneSelectionnee = cellule.X;
            liste->viewport()->update();
        }
        // Not consumed: the list still handles the press itself.
        return false;
    }
    // The inner list is sized by its container once that one has its own size, which a
    // hidden frame learns late: the rows are fitted then.
    if (AObjet == liste && AEvent->type() == QEvent::Resize) {
        AjusterLignesEntieres();
        return false;
    }
    if (AObjet == liste && AEvent->type() == QEvent::KeyPress) {
        const auto* e = static_cast<QKeyEvent*>(AEvent);
        return Touche(e->key(), e->modifiers());
    }
    return false;
}

void TFrameExportSelectionChamps::DessinerEntete(TTarquoStringList* AListe, int ACol, QRect& ARect) {
    QPainter* p = AListe->Canvas();
    if (!p) return;
    QFont police = p->font();
    police.setBold(true);
    p->setFont(police);
    DessinerTexteCellule(*p, ARect, 4, 2, FModele.Titre(ACol), ftGauche);
}

void TFrameExportSelectionChamps::DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow,
                                                  QRect& ARect) {
    QPainter* p = AListe->Canvas();
    if (!p) return;
    // The selection is a whole column, so each of its data cells is painted with the palette's
    // highlight colours.
    if (ACol == FModele.ColonneSelectionnee) {
        p->fillRect(ARect, AListe->palette().highlight());
        p->setPen(AListe->palette().highlightedText().color());
    }
    DessinerTexteCellule(*p, ARect, 4, 2, FModele.Valeur(ARow - AListe->FixedRows(), ACol), ftGauche);
}

}  // namespace orv
