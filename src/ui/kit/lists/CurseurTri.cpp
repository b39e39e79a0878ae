/*
 * Draws the draggable sort cursors and decides which column each one marks and when the list's
 * sort events fire. A cursor only follows the mouse; on release it hands its centre point to the
 * list, which turns band coordinates into a column name and goes through DeplacerCurseurTriParNom,
 * DeplacerCurseurTri and NotifierTri. Two members carry state along that path: FTrisChanges
 * gathers the flags of the changed sorts, and FDemandeUtilisateur marks a user's gesture as
 * opposed to a change made by code. A user's request must set FDemandeUtilisateur before moving
 * the cursor and clear it afterwards.
 */
#include "ui/kit/lists/CurseurTri.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/kit/lists/SaisieDynamique.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {

namespace {

// The gap between a cursor's picture and its label.
constexpr int cEcartCurseurTri = 3;

}  // namespace

// --- The cursor ---

TCurseurTri::TCurseurTri(TKXSkinListe* AListe, int ANumero, QWidget* ABande)
    : QWidget(ABande), FListe(AListe), FNumero(ANumero), FLabel(new QLabel(this)) {
    FImage = ChargerGraphiqueRessource(TClasseGraphique::Bitmap, QStringLiteral("TriCurseur"))->Image;
    // The cursor takes the label's presses itself: one grip for picture and caption.
    FLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hidden before the first LargeurVoulue below, which would otherwise count the empty label's
    // width.
    FLabel->hide();
    move(x(), 1);
    resize(LargeurVoulue(), std::max(ABande->height() - 2, 1));
}

// The width is not touched here; PlacerCurseurTri compares it with LargeurVoulue and corrects it.
void TCurseurTri::SetImage(const QImage& AImage) {
    FImage = AImage;
    Disposer();
    update();
}

void TCurseurTri::SetLibelle(const QString& ATexte) {
    FLabel->setText(ATexte);
    // The label's size and visibility must be settled before the resize, since LargeurVoulue reads
    // both. Disposer is called as well because an unchanged cursor size brings no resize event.
    FLabel->adjustSize();
    FLabel->setVisible(!ATexte.isEmpty());
    resize(LargeurVoulue(), height());
    Disposer();
}

// isHidden tells whether the label itself was hidden, whatever the state of the band, so the width
// is right even before the cursor is shown. A 16-pixel picture gives 19 without a caption and 59
// with a 40-pixel one.
int TCurseurTri::LargeurVoulue() const {
    return FImage.width() + cEcartCurseurTri + (FLabel->isHidden() ? 0 : FLabel->width());
}

void TCurseurTri::Disposer() {
    FLabel->move(FImage.width() + cEcartCurseurTri, (height() - FLabel->height()) / 2);
}

void TCurseurTri::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Fuchsia is the pictures' transparent colour.
    QImage image = FImage.convertToFormat(QImage::Format_ARGB32);
    // Works on a converted copy, so FImage keeps its fuchsia. The test masks out alpha, and
    // writing 0 makes the pixel fully transparent.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == 0xFF00FF) image.setPixel(x, y, 0);
    p.drawImage(0, (height() - FImage.height()) / 2, image);
}

void TCurseurTri::resizeEvent(QResizeEvent*) {
    Disposer();
}

void TCurseurTri::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // A true answer gives up the grip before any drag state is set, so the move and release that
    // follow are ignored.
    if (TerminerSaisieEnCours(false)) return;
    const int x = int(e->position().x());
    // With a 16-pixel picture gripped at 3, the offset is 5, and PointDeSaisie(3) gives x() + 8,
    // the picture's centre. The picture therefore does not jump under the mouse.
    FDecalage = FImage.width() / 2 - x;
    raise();
    setCursor(Qt::BlankCursor);
    FGlissement = true;
}

void TCurseurTri::mouseMoveEvent(QMouseEvent* e) {
    if (!FGlissement) return;
    const int h = FImage.width() / 2;
    const int largeurBande = parentWidget()->width();
    int p = PointDeSaisie(int(e->position().x()));
    // p is the picture's centre and p - h the cursor's left edge. At either end the cursor stops
    // one pixel inside the band and the list scrolls one step per move event. For a band of 300, a
    // cursor of 54 and h = 8, a centre above 254 becomes 253, so the left edge is 245.
    if (p <= h) {
        p = h + 1;
        FListe->DefilerPourCurseur(-1);
    } else if (p - h > largeurBande - width()) {
        p = largeurBande - width() + h - 1;
        FListe->DefilerPourCurseur(1);
    }
    move(p - h, y());
}

void TCurseurTri::mouseReleaseEvent(QMouseEvent* e) {
    if (!FGlissement) return;
    unsetCursor();
    FGlissement = false;
    // The point passed is not bounded; LacherCurseurTri does that.
    FListe->LacherCurseurTri(this, PointDeSaisie(int(e->position().x())));
}

// Only the picture reacts, not the caption. The first click of the pair has already gone through
// press and release, and so through LacherCurseurTri. This handler does not set FGlissement, so
// the second release does nothing.
void TCurseurTri::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && e->position().x() < FImage.width())
        FListe->DoubleCliquerCurseurTri(this);
}

// --- The list's sorting ---

TCurseurTri* TKXSkinListe::CurseurTri(int ANumero) const {
    return ANumero == 1 || ANumero == 2 ? FCurseurs[ANumero - 1] : nullptr;
}

// Requires 1 or 2, as the index is not checked. The cursor is made on first use as a child of the
// band, which owns it, and stays hidden until SetNombreTris shows it.
TCurseurTri* TKXSkinListe::CreerCurseurTri(int ANumero) {
    TCurseurTri*& c = FCurseurs[ANumero - 1];
    if (!c) {
        c = new TCurseurTri(this, ANumero, FBandeTri);
        // Drawn in the default set, like the buttons' pictures.
        if (FSkinnable.IsInitialized()) {
            QImage image = c->Image();
            FSkinnable.GetKXSkinData()->ChangerJeuCouleursImages(image, JeuCouleursPredefini(JeuReference),
                                                                 true);
            c->SetImage(image);
        }
        c->installEventFilter(this);
    }
    return c;
}

void TKXSkinListe::SetNombreTris(int ANombre) {
    ANombre = std::clamp(ANombre, 0, 2);
    if (ANombre != FNombreTris) {
        FNombreTris = ANombre;
        // A cursor beyond the count is hidden, not deleted, so it keeps its column and caption for
        // when the count rises again.
        for (int n = 1; n <= 2; ++n) {
            if (n > ANombre) {
                if (TCurseurTri* c = CurseurTri(n)) c->hide();
            } else {
                CreerCurseurTri(n)->show();
            }
        }
        FBandeTri->setVisible(ANombre > 0);
        PositionnerListe();
    }
    ReconstruireMenuTri();
}

void TKXSkinListe::ReconstruireMenuTri() {
    // The menu is first created for two sorts; once it exists it is refreshed for smaller counts
    // too.
    if (!FMenuTri && FNombreTris < 2) return;
    if (!FMenuTri) {
        FMenuTri = std::make_unique<TKXSkinPopupMenu>(this);
        FMenuTri->Degrade = false;
        FMenuTri->BarWidth = 10;
    }
    const TJeuxCouleurs jeu = FSkinnable.IsInitialized() ? FSkinnable.GetKXSkinData()->SkinJeuxCouleurs()
                                                         : JeuCouleursPredefini(JeuReference);
    FMenuTri->Color = FMenuTri->BarColor = FMenuTri->SelectedBorderColor = jeu.CouleurMoyen1;
    FMenuTri->SelectedColor = jeu.CouleurFoncee;
    FMenuTri->Items.Items.clear();
    for (int n = 1; n <= FNombreTris; ++n) {
        const QString libelle = GetLibelleParNumTri(n);
        TMenuItem* item = FMenuTri->Items.Ajouter(libelle.isEmpty() ? QStringLiteral("Trier") : libelle,
                                                  [this, n] { ChoisirDansMenuTri(n); });
        item->Tag = n;
    }
}

QString TKXSkinListe::GetLibelleParNumTri(int ANumero) const {
    const TCurseurTri* c = CurseurTri(ANumero);
    return c ? c->Libelle() : QString();
}

void TKXSkinListe::SetLibelleParNumTri(int ANumero, const QString& ATexte) {
    if (ANumero != 1 && ANumero != 2) return;
    // Works beyond the current count as well, so a caption can be set before SetNombreTris shows
    // the cursor.
    TCurseurTri* c = CreerCurseurTri(ANumero);
    c->SetLibelle(ATexte);
    PlacerCurseurTri(c);
    ReconstruireMenuTri();
}

QString TKXSkinListe::GetNomColParNumTri(int ANumero) const {
    const TCurseurTri* c = CurseurTri(ANumero);
    return c && c->Colonne > 0 ? FListe->GetNomColParNum(c->Colonne) : QString();
}

void TKXSkinListe::SetNomColParNumTri(int ANumero, const QString& ANom) {
    if (ANumero != 1 && ANumero != 2) return;
    DeplacerCurseurTriParNom(CreerCurseurTri(ANumero), ANom);
}

void TKXSkinListe::DeplacerCurseurTriParNom(TCurseurTri* ACurseur, const QString& ANom) {
    // The flags restart only for a cursor that already had a column. On first placement they add
    // up: with two sorts, placing cursor 1 notifies nothing, then placing cursor 2 sends a single
    // event carrying both flags.
    if (ACurseur->Colonne > 0) FTrisChanges = 0;
    DeplacerCurseurTri(ACurseur, FListe->GetNumColParNom(ANom));
}

void TKXSkinListe::DeplacerCurseurTri(TCurseurTri* ACurseur, int ANumero) {
    if (ANumero <= 0 || ANumero > FListe->NombreColonnes()) return;
    const int ancienne = ACurseur->Colonne;
    const auto convient = [&](int n) {
        return n > 0 && FListe->GetColVisibleParNum(n) && n != ACurseur->ColonneExclue;
    };
    // Stays on the old column when no column is suitable.
    int nouvelle = ancienne;
    if (convient(ANumero)) {
        nouvelle = ANumero;
    } else {
        // The nearest shown column at a lower rank, else at a higher one. Ranks count every
        // column, hidden ones too: bounded by the grid's column count (the shown ones only),
        // the search would miss shown columns beyond it.
        const int rang = FListe->GetRangColParNum(ANumero);
        bool trouvee = false;
        for (int r = rang; r >= 1 && !trouvee; --r)
            if (convient(FListe->GetNumColParRang(r))) nouvelle = FListe->GetNumColParRang(r), trouvee = true;
        for (int r = rang; r <= FListe->NombreColonnes() && !trouvee; ++r)
            if (convient(FListe->GetNumColParRang(r))) nouvelle = FListe->GetNumColParRang(r), trouvee = true;
    }
    ACurseur->Colonne = nouvelle;
    // Placed even when the column is unchanged, because widths, scrolling or visibility may have
    // shifted it.
    PlacerCurseurTri(ACurseur);
    // Code that leaves the column unchanged is silent, but a user's drop on the same column goes
    // on, to be notified as a reversal.
    if (!FDemandeUtilisateur && nouvelle == ancienne) return;
    FTrisChanges |= TriChange(ACurseur->Numero());
    NotifierTri(ACurseur, false, nouvelle, ancienne);
}

// Fires at most one event per request. AForcer makes an unchanged column count as a new sort
// instead of a reversal.
void TKXSkinListe::NotifierTri(TCurseurTri* ACurseur, bool AForcer, int ANouvelle, int AAncienne) {
    if (FNombreTris == 0 || (ACurseur->Numero() == 2 && FNombreTris == 1)) return;
    const bool meme = !AForcer && ANouvelle == AAncienne;
    bool places;
    TCurseurTri* c1 = CurseurTri(1);
    TCurseurTri* c2 = CurseurTri(2);
    if (FNombreTris == 2) {
        places = c1 && c2 && c1->Colonne > 0 && c2->Colonne > 0;
        // A cursor dropped on the other's column: the other takes its old one.
        TCurseurTri* autre = ACurseur == c2 ? c1 : c2;
        // Example: cursor 1 on column 3 is dropped on column 5, held by cursor 2. Cursor 2 is sent
        // to 3 with 5 excluded, and that nested call sends the event with both flags. Setting
        // places to false then stops this outer call from sending a second one.
        if (autre && ACurseur->Colonne == autre->Colonne && AAncienne > 0 && ANouvelle != AAncienne) {
            autre->ColonneExclue = ACurseur->Colonne;
            DeplacerCurseurTri(autre, AAncienne);
            autre->ColonneExclue = 0;
            places = false;
        }
    } else {
        places = c1 && c1->Colonne > 0;
    }
    // A new sort needs a column for each active cursor; a reversal does not.
    if (!places && !meme) return;
    if (FEvenements) {
        if (meme && FDemandeUtilisateur)
            FEvenements->SurInverserTri(FTrisChanges);
        else
            FEvenements->SurTrierColonnes(FTrisChanges);
    }
    FDemandeUtilisateur = false;
    update();
    FListe->AfficherSelection();
}

// Turns an x measured over all columns into one on the scrolled band. With a fixed column of 50,
// lines of 1 and two scrolled columns of 80, x = 250 loses 162 and becomes 88. Fixed columns do
// not scroll, so their x is kept.
int TKXSkinListe::VersBande(int AXNonDefile) const {
    const int ligne = FListe->InfosHorizontales().EpaisseurLigne;
    int fixes = 0;
    for (int i = 0; i < FListe->FixedCols(); ++i) fixes += FListe->ColWidths(i) + ligne;
    if (AXNonDefile < fixes) return AXNonDefile;
    int defile = 0;
    for (int i = FListe->FixedCols(); i < FListe->LeftCol(); ++i) defile += FListe->ColWidths(i) + ligne;
    return AXNonDefile - defile;
}

// The inverse of VersBande for points on displayed columns: in the same example, 88 becomes 250
// again.
int TKXSkinListe::DepuisBande(int AXBande) const {
    const int ligne = FListe->InfosHorizontales().EpaisseurLigne;
    int fixes = 0;
    for (int i = 0; i < FListe->FixedCols(); ++i) fixes += FListe->ColWidths(i) + ligne;
    if (AXBande < fixes) return AXBande;
    int defile = 0;
    for (int i = FListe->FixedCols(); i < FListe->LeftCol(); ++i) defile += FListe->ColWidths(i) + ligne;
    return AXBande + defile;
}

void TKXSkinListe::PlacerCurseurTri(TCurseurTri* ACurseur) {
    if (ACurseur->Colonne <= 0) return;
    const int x = VersBande(FListe->PositionColonneParNom(FListe->GetNomColParNum(ACurseur->Colonne), false));
    // The picture alone is centred on the column, and the caption runs on to its right. A column
    // at 88, 80 wide, puts a 16-pixel picture at 120.
    const int gauche = x + (FListe->GetLargeurColParNum(ACurseur->Colonne) - ACurseur->Image().width()) / 2;
    const int largeur = ACurseur->LargeurVoulue();
    if (gauche != ACurseur->x() || largeur != ACurseur->width())
        ACurseur->setGeometry(gauche, ACurseur->y(), largeur, ACurseur->height());
}

void TKXSkinListe::VerifierCurseursTri() {
    TCurseurTri* c1 = CurseurTri(1);
    TCurseurTri* c2 = CurseurTri(2);
    if (FNombreTris == 2 && c1 && c2) {
        // Both exclusions are read before either cursor moves, so a cursor leaving a hidden column
        // avoids the one the other marked.
        c1->ColonneExclue = c2->Colonne;
        c2->ColonneExclue = c1->Colonne;
    }
    // Asking for its own column leaves a cursor there if the column is still shown, and otherwise
    // starts the search for a neighbour.
    for (TCurseurTri* c : {c1, c2})
        if (c) DeplacerCurseurTri(c, c->Colonne);
    // Cleared so that a later drop on the other cursor's column is accepted and swaps the two.
    for (TCurseurTri* c : {c1, c2})
        if (c) c->ColonneExclue = 0;
}

void TKXSkinListe::SetColVisibleParNum(int ANumero, bool AVisible) {
    FListe->SetColVisibleParNum(ANumero, AVisible);
    FAscH->ActualiserBornes();
    // Comes last because the cursors' columns and places depend on the visibility just set.
    VerifierCurseursTri();
}

void TKXSkinListe::LacherCurseurTri(TCurseurTri* ACurseur, int APoint) {
    const int h = ACurseur->Image().width() / 2;
    // The inner max keeps the upper bound from falling below the lower one on a narrow band, which
    // std::clamp does not allow.
    const int p = std::clamp(APoint, h + 1, std::max(h + 1, FBandeTri->width() - ACurseur->width() + h));
    FDemandeUtilisateur = true;
    DeplacerCurseurTriParNom(ACurseur, FListe->NomColonneSousX(DepuisBande(p), false));
    // Cleared here too, since the calls above can return before NotifierTri clears it.
    FDemandeUtilisateur = false;
}

void TKXSkinListe::CliquerBandeTri(int AX) {
    // Remembered because the menu's choice arrives later, in ChoisirDansMenuTri, without the click
    // position.
    FNomColonneClic = FListe->NomColonneSousX(DepuisBande(AX), false);
    if (FNombreTris == 1) {
        FDemandeUtilisateur = true;
        DeplacerCurseurTriParNom(CreerCurseurTri(1), FNomColonneClic);
        FDemandeUtilisateur = false;
    } else if (FNombreTris == 2 && FMenuTri) {
        const QPoint ecran = FBandeTri->mapToGlobal(QPoint(AX, FBandeTri->height()));
        FMenuTri->PopupComponent = this;
        FMenuTri->Popup(ecran.x(), ecran.y());
    }
}

void TKXSkinListe::ChoisirDansMenuTri(int ANumero) {
    TCurseurTri* c = CurseurTri(ANumero);
    if (!c) return;
    FDemandeUtilisateur = true;
    DeplacerCurseurTriParNom(c, FNomColonneClic);
    FDemandeUtilisateur = false;
}

void TKXSkinListe::DoubleCliquerCurseurTri(TCurseurTri* ACurseur) {
    // Assigned rather than added, so the event names this sort alone.
    FTrisChanges = TriChange(ACurseur->Numero());
    NotifierTri(ACurseur, true, ACurseur->Colonne, ACurseur->Colonne);
}

void TKXSkinListe::DefilerPourCurseur(int ASens) {
    if (!AvecBarreHorizontale()) return;
    FAscH->Defiler(ASens < 0 ? SB_LINEUP : SB_LINEDOWN);
}

}  // namespace orv
