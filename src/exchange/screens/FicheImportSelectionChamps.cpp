/*
 * Shows a two-column check list in a modal dialog and leaves the ticks in FModele. The caller
 * fills it through InitialiserSelection, sets PositionOuverture, runs it modally and, when it is
 * accepted, reads Resultat. Mouse presses on the list's viewport are caught in eventFilter, which
 * toggles the model and asks for a repaint; the drawing callbacks then read the model afresh, so
 * the list itself holds no tick state. List row 0 is the title, which puts model entry n on list
 * row n + FixedRows.
 */
#include "exchange/screens/FicheImportSelectionChamps.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "exchange/screens/ImagesCoches.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TexteCellule.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {

namespace {

constexpr int cLargeurFiche = 250;  // pixels
constexpr int cHauteurFiche = 397;
constexpr int cHauteurBoutons = 40;  // PanelAnnulerOK
// The two columns take 17 + 184 = 201 of the list's 220 pixels (250 - 30 in Disposer), which
// leaves 19 pixels beside them.
constexpr int cLargeurCoche = 17;
constexpr int cLargeurNom = 184;

}  // namespace

TFicheImportSelectionChamps::TFicheImportSelectionChamps(QWidget* AOwner) : TKXSkinFormArrondie(AOwner) {
    setObjectName(QStringLiteral("FicheImportSelectionChamps"));
    SetAide(false);
    SetConfiguration(false);
    SetCaption(LoadResString(SelectionChamps_RS_TitreChoixColonnes));
    FCocheVerte = ImageCoche(QStringLiteral("COCHEVERTE"));
    FCocheVerteCadre = ImageCoche(QStringLiteral("COCHEVERTEAVECCADRE"));
    FCocheVideCadre = ImageCoche(QStringLiteral("CocheVideAvecCadre"));
    FCocheGriseCadre = ImageCoche(QStringLiteral("CocheGriseAvecCadre"));
    QWidget* c = Client();
    ListeSelection = new TKXSkinListe(c);
    ListeSelection->setObjectName(QStringLiteral("ListeSelection"));
    TTarquoStringList* liste = ListeSelection->Liste();
    liste->SetFixedCols(0);
    liste->SetFixedRows(1);
    // The tick, then the name.
    for (const auto& [nom, largeur] : {std::pair{u"1", cLargeurCoche}, std::pair{u"2", cLargeurNom}})
        ListeSelection->AjouterColonneAvecMethodes(
            QString::fromUtf16(nom), largeur,
            [this](TTarquoStringList* l, int ACol, int, QRect& r, TListTarquoDrawState) {
                DessinerEntete(l, ACol, r);
            },
            {},
            [this](TTarquoStringList* l, int ACol, int ARow, QRect& r, TListTarquoDrawState) {
                DessinerCellule(l, ACol, ARow, r);
            },
            {}, {});
    // Mouse presses reach the viewport, not the list widget around it, so the filter has to sit
    // there.
    liste->viewport()->installEventFilter(this);
    PanelAnnulerOK = new QWidget(c);
    PanelAnnulerOK->setObjectName(QStringLiteral("PanelAnnulerOK"));
    ButtonAnnuler = new TKXbsSkinButton(PanelAnnulerOK);
    ButtonAnnuler->setObjectName(QStringLiteral("ButtonAnnuler"));
    ButtonAnnuler->SetCaption(QStringLiteral("Annuler"));
    ButtonAnnuler->OnClick = [this] { reject(); };
    ButtonOK = new TKXbsSkinButton(PanelAnnulerOK);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->SetCaption(QStringLiteral("Valider"));
    // Nothing is handed over here: the ticks are already in FModele, and the caller tells OK from
    // Annuler by the dialog's result.
    ButtonOK->OnClick = [this] { accept(); };
    resize(cLargeurFiche, cHauteurFiche);
    Disposer();
}

void TFicheImportSelectionChamps::InitialiserSelection(
    const std::vector<std::pair<QString, QString>>& AOfferts, const QStringList& AChoisies,
    const TCorrespondanceImport* ACorresp) {
    FModele.InitialiserSelection(AOfferts, AChoisies, ACorresp);
    ListeSelection->DefinirNombreLignes(int(FModele.Lignes().size()), 0, 0);
    // The list's height depends on the number of entries, so the layout is redone once the model
    // is filled.
    Disposer();
    ListeSelection->Liste()->viewport()->update();
}

// Places the list and the button band from the current size and entry count. It has to run again
// after either changes, as the constructor, InitialiserSelection and showEvent do.
void TFicheImportSelectionChamps::Disposer() {
    QWidget* c = Client();
    const int largeur = width() - 30;
    PanelAnnulerOK->setGeometry(0, c->height() - cHauteurBoutons, c->width(), cHauteurBoutons);
    // With few entries the list keeps to a short height.
    const int hauteur = FModele.Lignes().size() < 5 ? 150 : std::max(0, height() - cHauteurBoutons - 43);
    // At the normal height, 397 - 40 - 43 gives 314 pixels. The inner bound stops the list at the
    // top of the button band when the client area is lower than that.
    ListeSelection->setGeometry(13, 7, largeur, std::min(hauteur, std::max(0, PanelAnnulerOK->y() - 7)));
    ButtonOK->setGeometry(c->width() - 90, 8, 80, 24);
    ButtonAnnuler->setGeometry(c->width() - 176, 8, 80, 24);
}

// The size is set before the position because the clamping below uses width() and height().
void TFicheImportSelectionChamps::showEvent(QShowEvent* AEvent) {
    resize(cLargeurFiche, cHauteurFiche);
    Disposer();
    // Opened at the button that asked for it, kept inside the monitor holding it.
    if (PositionOuverture.top() > 0 || PositionOuverture.left() != 0) {
        QScreen* ecran = QGuiApplication::screenAt(PositionOuverture.center());
        // With no screen under the rectangle the zone stays invalid, and the requested position is
        // used without clamping.
        const QRect zone = ecran ? ecran->availableGeometry() : QRect();
        QPoint pos = this->pos();
        if (PositionOuverture.top() > 0) {
            pos.setY(PositionOuverture.top());
            // Example: top 800, height 397 and a zone ending at 1039 give 1197, past the edge, so
            // the dialog moves up to 1039 - 397 = 642.
            if (zone.isValid() && pos.y() + height() > zone.bottom()) pos.setY(zone.bottom() - height());
        }
        if (PositionOuverture.left() != 0) {
            pos.setX(PositionOuverture.left());
            if (zone.isValid() && pos.x() + width() > zone.right()) pos.setX(zone.right() - width());
        }
        move(pos);
    }
    TKXSkinFormArrondie::showEvent(AEvent);
}

void TFicheImportSelectionChamps::DessinerEntete(TTarquoStringList* AListe, int ACol, QRect& ARect) {
    QPainter* p = AListe->Canvas();
    if (!p) return;
    if (ACol == 0) {
        p->fillRect(ARect, p->brush());
        // The state is asked of the model at each paint, so toggling one row also refreshes the
        // title's box. A state that is neither Cochee nor Vide gets the grey box.
        const TEtatCocheEntete e = FModele.EtatEntete();
        DessinerImageCentree(*p, ARect,
                             e == TEtatCocheEntete::Cochee ? FCocheVerteCadre
                             : e == TEtatCocheEntete::Vide ? FCocheVideCadre
                                                           : FCocheGriseCadre);
        return;
    }
    QFont police = p->font();
    police.setBold(true);
    p->setFont(police);
    DessinerTexteCellule(*p, ARect, 4, 2, LoadResString(SelectionChamps_RS_ChampsAImporter), ftGauche);
}

void TFicheImportSelectionChamps::DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow,
                                                  QRect& ARect) {
    QPainter* p = AListe->Canvas();
    // Turns the list row into a model index: with one fixed row, list row 1 is entry 0. The check
    // below drops rows that have no entry.
    const int n = ARow - AListe->FixedRows();
    if (!p || n < 0 || n >= int(FModele.Lignes().size())) return;
    const TypeChampAffiche& l = FModele.Lignes()[size_t(n)];
    TJeuxCouleurs jeu;
    TKXSkinListe::JeuCouleursListe(AListe, jeu);
    // White by default. A group heading takes the light skin colour in both columns; an entry that
    // is not imported is tinted in the name column only, its tick cell staying white.
    TColor fond = 0xFFFFFF;
    if (l.EstGroupe)
        fond = jeu.CouleurClaire;
    else if (ACol == 1 && !l.EstImporte)
        fond = TKXSkinListe::CouleurLightListe(AListe);
    p->setBrush(VersQColor(fond));
    p->setPen(Qt::black);
    if (ACol == 0) {
        p->fillRect(ARect, VersQColor(fond));
        if (l.Selectionne) DessinerImageCentree(*p, ARect, FCocheVerte);
        return;
    }
    QFont police = p->font();
    police.setBold(l.EstGroupe);
    p->setFont(police);
    DessinerTexteCellule(*p, ARect, 4, 2, l.Nom, ftGauche);
}

bool TFicheImportSelectionChamps::eventFilter(QObject* AObjet, QEvent* AEvent) {
    // The rounded form filters its own children's events from its construction on.
    TTarquoStringList* liste = ListeSelection ? ListeSelection->Liste() : nullptr;
    if (liste && AObjet == liste->viewport() && AEvent->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(AEvent);
        // Other buttons are left to the list's own handling.
        if (e->button() != Qt::LeftButton) return false;
        const QPoint pt = e->position().toPoint();
        const TListCoord cellule = liste->MouseCoord(pt.x(), pt.y());
        // Only the tick column toggles; the header toggles every row.
        if (cellule.X == 0 && cellule.Y >= 0) {
            // The model takes -1 for the title and a 0-based entry otherwise: with one fixed row,
            // Y = 0 gives -1 and Y = 3 gives 2.
            FModele.Basculer(cellule.Y < liste->FixedRows() ? -1 : cellule.Y - liste->FixedRows());
            liste->viewport()->update();
            // The press is consumed, so the list does not handle it as well. A press on a name
            // goes on to the base class below.
            return true;
        }
    }
    return TKXSkinFormArrondie::eventFilter(AObjet, AEvent);
}

}  // namespace orv
