/*
 * Wraps an inner TTarquoStringList in a skinned frame: scroll bars in two side panels with tool
 * and level buttons, a sort band, count labels, a message over the free space, hints, menus and
 * drops. The inner list reports to TRelais, which updates the frame and passes the event on to the
 * owner. PositionnerListe lays everything out, after which ActualiserBornes refits the bars to the
 * new view. Thumb moves travel the other way, from the bar through PouceDeplace to the inner list,
 * with FGlissement and FMajPosition keeping the two directions from feeding each other.
 */
#include "ui/kit/lists/SkinListe.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cstdlib>

#include "ui/kit/lists/SaisieDynamique.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {
namespace {

// Thickness of the bar panels; the inner list keeps one pixel less of each.
constexpr int cEpaisseurPanneau = 17;
// The sort band's height.
constexpr int cHauteurBandeTri = 13;
// The level buttons' side.
constexpr int cCoteNiveau = 15;

const char* const cImagesOutils[] = {"ClefPourListe", "CrayonPourListe", "PoubellePourListe",
                                     "DeployerPourListe", "BtnListeVide"};
const int cGroupesOutils[] = {0, 1, 0, 2, 3};
// Places 0 to 4 are the level buttons from the highest level down; place 5 is the no-accumulation
// button, the same places as in the panel's Niveaux.
const char* const cImagesNiveaux[] = {"CumulLight", "CumulClair",  "CumulMoyen",
                                      "CumulFonce", "CumulSombre", "CumulSans"};

const TJeuxCouleurs& JeuDefautListe() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. It is also the set the button pictures are recoloured from.
    static const TJeuxCouleurs jeu = JeuCouleursPredefini(JeuReference);
    return jeu;
}

// A picture of the program as the six renderings a flat button wants: a strip is kept, a
// single picture is repeated.
void ChargerImageBouton(TKXFlatBoutonImage* ABouton, const QString& ANom) {
    auto g = ChargerGraphiqueRessource(TClasseGraphique::Bitmap, ANom);
    // Width decides: a 16 by 16 picture is narrower than 96 and is copied six times into a 96 by
    // 16 strip, while a strip already 96 wide is kept as it is.
    if (g->Image.width() < 6 * g->Image.height()) {
        QImage bande(g->Image.width() * 6, g->Image.height(), g->Image.format());
        QPainter p(&bande);
        for (int i = 0; i < 6; ++i) p.drawImage(i * g->Image.width(), 0, g->Image);
        p.end();
        g->Image = bande;
    }
    ABouton->SetImage(g.get());
}

void Legende(TKXFlatBoutonImage* ABouton, const QString& ATexte, int ATaille) {
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(ATaille);
    police.setBold(true);
    ABouton->setFont(police);
    QPalette pal = ABouton->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    ABouton->setPalette(pal);
    ABouton->SetCaption(ATexte);
}

void Fond(QWidget* AControle, TColor AFond, std::optional<TColor> ATexte = std::nullopt) {
    QPalette pal = AControle->palette();
    pal.setColor(QPalette::Window, VersQColor(AFond));
    if (ATexte) pal.setColor(QPalette::WindowText, VersQColor(*ATexte));
    AControle->setPalette(pal);
    // A plain child widget does not paint its Window colour by itself; without this flag the
    // palette change would not show.
    AControle->setAutoFillBackground(true);
}

}  // namespace

// --- The bar panels ---

TKXAscenseurListe::TKXAscenseurListe(TKXSkinListe* AListe, Qt::Orientation AOrientation)
    : QWidget(AListe), FListe(AListe), FBarre(new TKXbsSkinScrollBar(this)) {
    FBarre->setOrientation(AOrientation);
    FBarre->setFocusPolicy(Qt::NoFocus);
    // FGlissement marks a drag in progress. While it is set, ActualiserPosition leaves the thumb
    // under the mouse and valueChanged is read as a thumb move.
    QObject::connect(FBarre, &QScrollBar::sliderPressed, this, [this] { FGlissement = true; });
    QObject::connect(FBarre, &QScrollBar::sliderReleased, this, [this] {
        // Cleared first, because ActualiserPosition does nothing during a drag. The thumb then
        // settles on the position that matches the first column or row really shown.
        FGlissement = false;
        ActualiserPosition();
    });
    QObject::connect(FBarre, &QScrollBar::valueChanged, this, [this](int v) {
        // Values set by the program, through InstallerBornes, FixerPosition or a change of offset,
        // pass here too and must not scroll the list again.
        if (FGlissement && !FMajPosition) PouceDeplace(v);
    });
    // The bar's buttons and track ask the inner list to scroll; the thumb then follows the view.
    QObject::connect(FBarre, &QScrollBar::actionTriggered, this, [this](int AAction) {
        TCodeDefilement code;
        switch (AAction) {
            case QAbstractSlider::SliderSingleStepSub:
                code = SB_LINEUP;
                break;
            case QAbstractSlider::SliderSingleStepAdd:
                code = SB_LINEDOWN;
                break;
            case QAbstractSlider::SliderPageStepSub:
                code = SB_PAGEUP;
                break;
            case QAbstractSlider::SliderPageStepAdd:
                code = SB_PAGEDOWN;
                break;
            default:
                return;
        }
        FGlissement = false;
        // Qt has already advanced the slider position by its own step and takes it as the value
        // once this signal returns. Putting the current value back cancels that step, so the bar
        // moves by what the list really scrolled.
        const int avant = FBarre->value();
        FBarre->setSliderPosition(avant);
        Defiler(code);
        ActualiserPosition();
    });
}

void TKXAscenseurListe::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    PositionnerControles();
}

void TKXAscenseurListe::Defiler(TCodeDefilement) {}

void TKXAscenseurListe::ActualiserBornes() {
    TTarquoStringList* l = FListe->Liste();
    // Brings the view back to the corner TopLeftSansVide gives before the derived class computes
    // its bounds. The comparisons avoid scroll events when nothing has to move.
    const TListCoord tl = TopLeftSansVide(*l);
    if (tl.X != l->LeftCol()) l->SetLeftCol(tl.X);
    if (tl.Y != l->TopRow()) l->SetTopRow(tl.Y);
}

void TKXAscenseurListe::InstallerBornes(const TBornesAscenseur& ABornes) {
    FBornes = ABornes;
    // Changing the range can clamp the value and emit valueChanged; the flag stops that from being
    // taken for a thumb move.
    FMajPosition = true;
    const int position = FBarre->value();
    // Maximum counts the last unit, not the last position of the thumb: 0 to 99 with a page of 10
    // gives a range of 0 to 90. A page larger than the whole, such as 0 to 5 with 10, is held at
    // Minimum.
    FBarre->setRange(ABornes.Minimum, std::max(ABornes.Minimum, ABornes.Maximum - ABornes.Page + 1));
    FBarre->setPageStep(ABornes.Page);
    FBarre->setValue(position);
    FBarre->setEnabled(ABornes.Actif());
    FMajPosition = false;
}

void TKXAscenseurListe::FixerPosition(int APosition) {
    FMajPosition = true;
    FBarre->setValue(APosition);
    FMajPosition = false;
}

TKXAscenseurHListe::TKXAscenseurHListe(TKXSkinListe* AListe)
    : TKXAscenseurListe(AListe, Qt::Horizontal), FExtraction(new QLabel(this)), FSelection(new QLabel(this)) {
    // The labels start hidden, as the layout of a new list has them: a screen shows the
    // counts it wants.
    for (QLabel* l : {FExtraction, FSelection}) {
        l->setAlignment(Qt::AlignCenter);
        l->hide();
    }
    FExtraction->resize(50, FExtraction->height());
    FSelection->resize(20, FSelection->height());
    FBarre->setObjectName(QStringLiteral("hscrollbar"));
}

void TKXAscenseurHListe::PositionnerControles() {
    // With labels of 20 and 50 shown in a panel 200 wide and no button, they start at 1 and 22, x
    // ends at 73, and the bar runs from 72 for 127 pixels, up to 199. isHidden is tested rather
    // than isVisible so that the layout is right before the window is shown.
    int x = 1;
    for (QWidget* w : {static_cast<QWidget*>(FSelection), static_cast<QWidget*>(FExtraction)})
        if (!w->isHidden()) {
            w->setGeometry(x, 1, w->width(), height() - 2);
            x += w->width() + 1;
        }
    for (TKXFlatBoutonImage* b : FBoutons)
        if (!b->isHidden()) {
            b->setGeometry(x, 1, height() - 2, height() - 2);
            x += b->width() + 1;
        }
    if (!FBarre->isHidden()) FBarre->setGeometry(x - 1, 0, width() - x, height() - 1);
}

void TKXAscenseurHListe::MettreAJourVisibilite() {
    // A bar or a label is enough to show the panel; buttons added with AjouterBouton do not count.
    // Its visibility is set first because both calls on the list read it to place corners and
    // geometry.
    setVisible(!FBarre->isHidden() || !FExtraction->isHidden() || !FSelection->isHidden());
    PositionnerControles();
    FListe->MettreAJourCoins();
    FListe->PositionnerListe();
}

void TKXAscenseurHListe::ActualiserBornes() {
    // Order matters: the view is corrected, the bounds are measured from it, then the thumb is
    // placed within the new range.
    TKXAscenseurListe::ActualiserBornes();
    InstallerBornes(BornesAscenseur(*FListe->Liste(), true));
    ActualiserPosition();
}

void TKXAscenseurHListe::ActualiserPosition() {
    // With a single column the bar holds a pixel offset, not a column, and it is set by
    // SurDecalageColonneChange of the relay.
    if (FGlissement || FListe->Liste()->ColCount() == 1) return;
    FixerPosition(PositionAscenseur(*FListe->Liste(), true));
}

void TKXAscenseurHListe::PouceDeplace(int APosition) {
    TTarquoStringList* l = FListe->Liste();
    if (l->ColCount() == 1) {
        // The drag flag is lowered during the call so that SurDecalageColonneChange can write the
        // offset really reached into the bar, then raised again because the mouse button is still
        // down.
        FGlissement = false;
        l->DefilerParCode(true, SB_THUMBTRACK, APosition);
        FGlissement = true;
        return;
    }
    l->SetLeftCol(PremierDePosition(*l, true, APosition, FBornes));
}

void TKXAscenseurHListe::Defiler(TCodeDefilement ACode) {
    TTarquoStringList* l = FListe->Liste();
    const bool parPixels = l->ColCount() == 1;
    if (const auto pouce = PouceDefilement(ACode, FBarre->value(), FBornes, parPixels))
        l->DefilerParCode(true, ACode, *pouce);
}

TKXAscenseurVListe::TKXAscenseurVListe(TKXSkinListe* AListe) : TKXAscenseurListe(AListe, Qt::Vertical) {
    FBarre->setObjectName(QStringLiteral("vscrollbar"));
}

void TKXAscenseurVListe::PositionnerControles() {
    // Buttons are squares as wide as the panel less its edges: 15 in a panel of 17. Tools are
    // followed by a gap of 4, so two of them start at 1 and 20.
    const int a = width() - 2;
    int y = 1;
    for (TKXFlatBoutonImage* b : Outils)
        if (b && !b->isHidden()) {
            b->setGeometry(1, y, a, a);
            y += b->height() + 4;
        }
    // The levels read from the highest down to 1, then the no-accumulation button: places 0
    // to 4 carry the captions from the highest level down.
    bool niveaux = false;
    for (int i : {0, 1, 2, 3, 4, 5})
        if (TKXFlatBoutonImage* b = Niveaux[i]; b && !b->isHidden()) {
            b->setGeometry(1, y, a, a);
            y += b->height() + 1;
            niveaux = true;
        }
    if (niveaux) y += 3;
    for (TKXFlatBoutonImage* b : FBoutons)
        if (!b->isHidden()) {
            b->setGeometry(1, y, a, a);
            y += b->height() + 1;
        }
    if (!FBarre->isHidden()) FBarre->setGeometry(0, y - 1, width() - 1, height() - y);
}

void TKXAscenseurVListe::MettreAJourVisibilite() {
    // Unlike the horizontal panel, this one stays up without its bar as soon as a tool or a level
    // is there, since those buttons live in it.
    bool visible = !FBarre->isHidden() || FListe->NombreNiveaux() > 0;
    for (TKXFlatBoutonImage* b : Outils) visible = visible || (b && !b->isHidden());
    setVisible(visible);
    PositionnerControles();
    FListe->MettreAJourCoins();
    FListe->PositionnerListe();
}

void TKXAscenseurVListe::ActualiserBornes() {
    TKXAscenseurListe::ActualiserBornes();
    InstallerBornes(BornesAscenseur(*FListe->Liste(), false));
    ActualiserPosition();
}

void TKXAscenseurVListe::ActualiserPosition() {
    if (FGlissement) return;
    FixerPosition(PositionAscenseur(*FListe->Liste(), false));
}

void TKXAscenseurVListe::PouceDeplace(int APosition) {
    TTarquoStringList* l = FListe->Liste();
    l->SetTopRow(PremierDePosition(*l, false, APosition, FBornes));
}

void TKXAscenseurVListe::Defiler(TCodeDefilement ACode) {
    if (const auto pouce = PouceDefilement(ACode, FBarre->value(), FBornes, false))
        FListe->Liste()->DefilerParCode(false, ACode, *pouce);
}

// --- The events of the inner list, through the skinned list ---

class TKXSkinListe::TRelais : public TEvenementsListe {
public:
    // Sits between the inner list and the owner's events: it does the frame's own work and
    // forwards. The skinned list owns the relay and detaches it before deleting the inner list, so
    // L stays valid while events can come.
    explicit TRelais(TKXSkinListe* AListe) : L(AListe) {}
    // Read at each call, so a change of FEvenements takes effect from the next event. Without an
    // owner, questions get a default answer here instead of a forwarded one.
    TEvenementsListe* P() const { return L->FEvenements; }

    std::optional<bool> SurRequeteCreation(TListCoord c) override {
        return P() ? P()->SurRequeteCreation(c) : std::nullopt;
    }
    std::optional<bool> SurRequeteModification(TListCoord c) override {
        return P() ? P()->SurRequeteModification(c) : std::nullopt;
    }
    std::optional<bool> SurRequeteSuppression(TListCoord c) override {
        return P() ? P()->SurRequeteSuppression(c) : std::nullopt;
    }
    std::optional<bool> SurRequeteDeplacement(TListCoord c) override {
        return P() ? P()->SurRequeteDeplacement(c) : std::nullopt;
    }
    std::optional<bool> SurRequeteSelection(TListCoord c) override {
        return P() ? P()->SurRequeteSelection(c) : std::nullopt;
    }
    std::optional<bool> SurCreation() override { return P() ? P()->SurCreation() : std::nullopt; }
    void SurModification() override {
        if (P()) P()->SurModification();
    }
    void SurSuppression() override {
        if (P()) P()->SurSuppression();
    }
    void SurDeplacement(Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) override {
        if (P()) P()->SurDeplacement(b, s, x, y);
    }
    void SurSelection() override {
        if (P()) P()->SurSelection();
    }
    void SurAfficherInfos() override {
        L->ActualiserLibelles();
        if (P()) P()->SurAfficherInfos();
    }
    void OnRowCountChanged() override {
        // The bounds are renewed before the owner hears of it, so an owner that scrolls works with
        // the right range. The free zone comes last, after rows the owner may have resized.
        L->FAscV->ActualiserBornes();
        if (P()) P()->OnRowCountChanged();
        if (L->FZoneLibre) L->FZoneLibre->Actualiser();
    }
    void SurSauverPointeurs() override {
        if (P()) P()->SurSauverPointeurs();
    }
    void SurAccederAuPremier(TListCoord c) override {
        if (P()) P()->SurAccederAuPremier(c);
    }
    void SurAvancer(TListCoord c) override {
        if (P()) P()->SurAvancer(c);
    }
    void SurRestaurerPointeurs() override {
        if (P()) P()->SurRestaurerPointeurs();
    }
    std::optional<int> SurParseur(const QString& s) override {
        return P() ? P()->SurParseur(s) : std::nullopt;
    }
    std::optional<QString> SurAccederInfoFantome(int c, int r) override {
        return P() ? P()->SurAccederInfoFantome(c, r) : std::nullopt;
    }
    // Without the owner's colours: white text on the selection colour over the inner list,
    // red outside it for a deletion, green for a move.
    bool SurAccederCouleursFantome(QColor& fond, QColor& forme) override {
        if (P() && P()->SurAccederCouleursFantome(fond, forme)) return true;
        TTarquoStringList* l = L->FListe;
        forme = Qt::white;
        if (l->viewport()->rect().contains(l->viewport()->mapFromGlobal(QCursor::pos())))
            fond = l->Couleurs().Selection;
        else
            fond = l->ModeListe() == cModeSuppression ? QColor(255, 0, 0) : QColor(0, 128, 0);
        return true;
    }
    QString OnTarquoHint(int c, int r) override { return P() ? P()->OnTarquoHint(c, r) : QString(); }
    bool SurContinuerEdition(TListCoord c, uint8_t t, TListCoord& o) override {
        return P() && P()->SurContinuerEdition(c, t, o);
    }
    void SurTerminerEdition() override {
        if (P()) P()->SurTerminerEdition();
    }
    void SurTailleColonneChangee(int n) override {
        L->PositionnerListe();
        L->FAscH->ActualiserBornes();
        if (P()) P()->SurTailleColonneChangee(n);
    }
    bool SurAutoriserTailleColonne(int c) override { return !P() || P()->SurAutoriserTailleColonne(c); }
    void SurDecalageColonneChange(int d) override {
        // Skipped during a drag, where writing the bar would pull the thumb from under the mouse.
        // Outside a drag the change is not sent back to the list, because valueChanged needs
        // FGlissement.
        if (!L->FAscH->Glissement()) L->FAscH->Barre()->setValue(d);
        if (P()) P()->SurDecalageColonneChange(d);
    }
    std::optional<bool> SurTerminerCreation() override {
        return P() ? P()->SurTerminerCreation() : std::nullopt;
    }
    bool SurAutoriserDeplacementColonne(int de, int vers) override {
        return !P() || P()->SurAutoriserDeplacementColonne(de, vers);
    }
    void OnColWidthsChanged() override {
        L->PositionnerListe();
        L->FAscH->ActualiserBornes();
        if (P()) P()->OnColWidthsChanged();
    }
    void OnRowHeightsChanged() override {
        L->PositionnerListe();
        L->FAscV->ActualiserBornes();
        if (P()) P()->OnRowHeightsChanged();
    }
    void OnPreTopLeftChanged(TListCoord a, TListCoord n) override {
        if (P()) P()->OnPreTopLeftChanged(a, n);
    }
    void OnTopLeftChanged() override {
        L->FListe->viewport()->update();
        // The layout is redone because the free zone shows its message only when the first data
        // row is on top.
        L->PositionnerListe();
        L->FAscH->ActualiserPosition();
        L->FAscV->ActualiserPosition();
        if (P()) P()->OnTopLeftChanged();
    }
    void OnColumnMoved(int de, int vers) override {
        L->PositionnerListe();
        if (P()) P()->OnColumnMoved(de, vers);
    }
    void OnRowMoved(int de, int vers) override {
        if (P()) P()->OnRowMoved(de, vers);
    }
    void OnDrawCell(int c, int r, QRect& rc, uint8_t e) override {
        if (P()) P()->OnDrawCell(c, r, rc, e);
    }
    void OnSelectCell(int c, int r, bool& b) override {
        if (P()) P()->OnSelectCell(c, r, b);
    }
    void OnClick() override {
        if (P()) P()->OnClick();
    }
    void OnDblClick() override {
        if (P()) P()->OnDblClick();
    }
    void OnMouseDown(Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) override {
        if (P()) P()->OnMouseDown(b, s, x, y);
    }
    void OnMouseUp(Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) override {
        if (P()) P()->OnMouseUp(b, s, x, y);
    }
    // The cell hint first, then the owner.
    void OnMouseMove(Qt::KeyboardModifiers s, int x, int y) override {
        L->MouvementSouris(QPoint(x, y));
        if (P()) P()->OnMouseMove(s, x, y);
    }
    // The owner first, then the hint starts afresh.
    void OnMouseEnter() override {
        if (P()) P()->OnMouseEnter();
        L->AnnulerHint();
    }
    void OnMouseLeave() override {
        if (P()) P()->OnMouseLeave();
    }
    void OnKeyDown(int& k, Qt::KeyboardModifiers s) override {
        if (P()) P()->OnKeyDown(k, s);
    }

    TKXSkinListe* L;
};

// --- The skinned list ---

TKXSkinListe::TKXSkinListe(QWidget* AOwner)
    : TKXPanelArrondi(AOwner), FSkinnable(this), FRelais(std::make_unique<TRelais>(this)) {
    FSkinnable.SetOnInitialiseSkinData([this](TKXbsSkinData* d) { AppliquerSkin(d); });
    Arrondi().SetParentCoinsArrondis(false);
    Arrondi().SetParentRayonCourbure(false);
    Arrondi().SetRayonCourbure(8);
    Arrondi().SetCoinsArrondis(Coin(akBasDroit));
    FBandeTri = new QWidget(this);
    FBandeTri->hide();
    // Made here rather than by a derived CreerListe: a constructor calls its own class's.
    FListe = CreerListe(this);
    FListe->setParent(this);
    FListe->setFrameShape(QFrame::NoFrame);
    // The bars live in the side panels, so the inner list's own are switched off and its viewport
    // covers its whole area, as DefinirTaille and the free zone assume.
    FListe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FListe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FListe->SetCreateBitmap(cbNone);
    FListe->setFocusPolicy(Qt::ClickFocus);
    FListe->SetAspectSkinne(true);
    FListe->installEventFilter(this);
    FListe->viewport()->installEventFilter(this);
    FAscV = new TKXAscenseurVListe(this);
    FAscH = new TKXAscenseurHListe(this);
    FLibelleExtraction = std::make_unique<TInfosLibelle>(this, FAscH->LabelExtraction());
    FLibelleSelection = std::make_unique<TInfosLibelle>(this, FAscH->LabelSelection());
    FZoneLibre = std::make_unique<TInfosZoneLibre>(this);
    // Only now: the relay lays out and moves both panels.
    FListe->SetEvenements(FRelais.get());
    resize(FListe->ColCount() * FListe->DefaultColWidth(), FListe->RowCount() * FListe->DefaultRowHeight());
    SetScrollBars(true, true);
    AppliquerJeuCouleurs(JeuDefautListe());
    // Drops over the list or any control inside it reach the owner through the list.
    setAcceptDrops(true);
    // The sort band is among these children and depends on the filter for its clicks. The inner
    // list and its viewport already have it.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != FListe && w != FListe->viewport()) w->installEventFilter(this);
}

TKXSkinListe::~TKXSkinListe() {
    // Makes eventFilter return at once for what the widgets still send while they are taken down.
    FDestruction = true;
    // The inner list goes first: its last events must not reach a half-destroyed list.
    FListe->SetEvenements(nullptr);
    FListe->removeEventFilter(this);
    FListe->viewport()->removeEventFilter(this);
    // Deleted by hand because Qt would otherwise delete it with the other children, after the
    // members such as the relay are gone.
    delete FListe;
    FListe = nullptr;
}

TTarquoStringList* TKXSkinListe::CreerListe(QWidget* AOwner) {
    return new TTarquoStringList(AOwner);
}

void TKXSkinListe::SetScrollBars(bool AHorizontale, bool AVerticale) {
    FAscV->Barre()->setVisible(AVerticale);
    FAscH->Barre()->setVisible(AHorizontale);
    FAscV->MettreAJourVisibilite();
    FAscH->MettreAJourVisibilite();
}

bool TKXSkinListe::AvecBarreHorizontale() const {
    // Reads the setting, not what is on screen: isHidden is false for a wanted bar even while the
    // window is closed.
    return !FAscH->Barre()->isHidden();
}

bool TKXSkinListe::AvecBarreVerticale() const {
    return !FAscV->Barre()->isHidden();
}

void TKXSkinListe::SetBandeTriVisible(bool AVisible) {
    FBandeTri->setVisible(AVisible);
    PositionnerListe();
}

int TKXSkinListe::HauteurPanneauTri() const {
    return FBandeTri->isHidden() ? 0 : FBandeTri->height() + 1;
}

void TKXSkinListe::PositionnerListe() {
    // Resize events can come during construction and after the inner list is deleted, when some of
    // the parts do not exist.
    if (!FListe || !FAscV || !FAscH) return;
    const int W = width(), H = height();
    const int s = FBandeTri->isHidden() ? 0 : 1;
    const int v = FAscV->isHidden() ? 0 : 1;
    const int h = FAscH->isHidden() ? 0 : 1;
    FBandeTri->setGeometry(1, 1, W - 2, cHauteurBandeTri * s);
    const int t = 1 + 14 * s;
    // For 300 by 200 with everything shown, t is 15: the vertical panel is at 283, 14 with 17 by
    // 169, the horizontal one at 0, 183 with 283 by 17, and the list at 1, 15 with 282 by 168, so
    // it ends exactly where the panels begin.
    FAscV->setGeometry(W - cEpaisseurPanneau * v, t - 1, cEpaisseurPanneau * v,
                       H - cEpaisseurPanneau * h - HauteurPanneauTri());
    FAscH->setGeometry(0, H - cEpaisseurPanneau * h, W - cEpaisseurPanneau * v, cEpaisseurPanneau * h);
    FListe->setGeometry(1, t, W - 2 - 16 * v, H - t - 1 - 16 * h);
    // Without frame nor bars the viewport is the whole inner list; a list not shown yet gets
    // its resize event late, and the ranges need the size now.
    FListe->DefinirTaille(FListe->width(), FListe->height());
    if (FZoneLibre) FZoneLibre->Actualiser();
    VerifierCurseursTri();
}

void TKXSkinListe::MettreAJourCoins() {
    if (!FAscV || !FAscH) return;
    // The rounded corner is kept only where the two panels meet; with one panel missing the corner
    // is square.
    Arrondi().SetCoinsArrondis(!FAscV->isHidden() && !FAscH->isHidden() ? Coin(akBasDroit)
                                                                        : TCoinsArrondis(0));
}

void TKXSkinListe::resizeEvent(QResizeEvent* e) {
    TKXPanelArrondi::resizeEvent(e);
    // The layout comes first, since the bounds are measured on the inner list at its new size. The
    // panels are tested because a resize can come before they exist.
    PositionnerListe();
    if (FAscH) FAscH->ActualiserBornes();
    if (FAscV) FAscV->ActualiserBornes();
}

void TKXSkinListe::paintEvent(QPaintEvent* e) {
    FSkinnable.InitSiNecessaire();
    // No double buffering worth switching here: Qt paints the inner list buffered anyway.
    TKXPanelArrondi::paintEvent(e);
}

// --- Tool buttons ---

bool TKXSkinListe::AvecBouton(TBoutonOutilListe ABouton) const {
    const TKXFlatBoutonImage* b = FAscV->Outils[ABouton];
    return b && !b->isHidden();
}

void TKXSkinListe::SetAvecBouton(TBoutonOutilListe ABouton, bool AAvec) {
    TKXFlatBoutonImage*& b = FAscV->Outils[ABouton];
    if (AAvec) {
        if (!b) {
            b = new TKXFlatBoutonImage(FAscV);
            ChargerImageBouton(b, QString::fromLatin1(cImagesOutils[ABouton]));
            b->GroupIndex = cGroupesOutils[ABouton];
            // These two are switches that can be released again by a second click; EstDeployee and
            // EstStatistique read their state.
            if (ABouton == boDeploiement || ABouton == boStat) b->SetAllowAllUp(true);
            if (ABouton == boStat) Legende(b, QStringLiteral("%"), 9);
            b->setAttribute(Qt::WA_AlwaysShowToolTips);
            switch (ABouton) {
                case boCle:
                    b->OnClick = [this] {
                        if (OnBoutonCleClick) OnBoutonCleClick();
                    };
                    break;
                case boCrayon:
                    b->OnClick = [this, b] {
                        // A running input is ended first; the click does nothing more.
                        if (TerminerSaisieEnCours(false)) return;
                        if (OnBoutonCrayonClick) OnBoutonCrayonClick();
                        b->SetDown(false);
                    };
                    break;
                case boPoubelle:
                    b->OnClick = [this] {
                        if (OnBoutonPoubelleClick) OnBoutonPoubelleClick();
                    };
                    break;
                case boDeploiement:
                    b->OnClick = [this] {
                        if (!OnBoutonDeploiementClick) return;
                        // Here the running input is ended and the click still goes on, whereas the
                        // pencil stops. Without a callback the input is left running.
                        TerminerSaisieEnCours(false);
                        OnBoutonDeploiementClick();
                    };
                    break;
                case boStat:
                    b->OnClick = [this] {
                        if (OnBoutonStatClick) OnBoutonStatClick();
                    };
                    break;
            }
        }
        b->show();
    } else {
        delete b;
        b = nullptr;
    }
    FAscV->MettreAJourVisibilite();
}

bool TKXSkinListe::EstDeployee() const {
    return FAscV->Outils[boDeploiement] && FAscV->Outils[boDeploiement]->Down();
}

void TKXSkinListe::SetEstDeployee(bool ADown) {
    if (FAscV->Outils[boDeploiement]) FAscV->Outils[boDeploiement]->SetDown(ADown);
}

bool TKXSkinListe::EstStatistique() const {
    return FAscV->Outils[boStat] && FAscV->Outils[boStat]->Down();
}

void TKXSkinListe::SetEstStatistique(bool ADown) {
    if (FAscV->Outils[boStat]) FAscV->Outils[boStat]->SetDown(ADown);
}

TKXFlatBoutonImage* TKXSkinListe::AjouterBouton(bool AVertical, int APosition) {
    TKXAscenseurListe* panneau = AVertical ? static_cast<TKXAscenseurListe*>(FAscV) : FAscH;
    auto* b = new TKXFlatBoutonImage(panneau);
    QList<TKXFlatBoutonImage*>& boutons = panneau->BoutonsSupplementaires();
    // Out of range means at the end: with two buttons, 1 inserts between them while -1, 2 or more
    // appends. The order in the list is the order on the panel.
    if (APosition < 0 || APosition >= boutons.size())
        boutons.append(b);
    else
        boutons.insert(APosition, b);
    b->show();
    panneau->PositionnerControles();
    return b;
}

// --- Levels ---

void TKXSkinListe::SetNombreNiveaux(int ANombre) {
    // At most five levels, as place 5 is taken by the no-accumulation button. Asking for the
    // current number does nothing, so captions, hints and current level stay.
    if (ANombre < 0 || ANombre > 5 || ANombre == FNombreNiveaux) return;
    for (int i = 0; i < FNombreNiveaux; ++i) {
        delete FAscV->Niveaux[i];
        FAscV->Niveaux[i] = nullptr;
    }
    FNombreNiveaux = ANombre;
    if (ANombre == 0) {
        delete FAscV->Niveaux[5];
        FAscV->Niveaux[5] = nullptr;
    } else {
        for (int i = 0; i < ANombre; ++i) {
            auto* b = new TKXFlatBoutonImage(FAscV);
            ChargerImageBouton(b, QString::fromLatin1(cImagesNiveaux[i]));
            b->resize(cCoteNiveau, cCoteNiveau);
            b->setProperty("tag", i);
            // With three levels, places 0, 1 and 2 read 3, 2 and 1.
            Legende(b, QString::number(ANombre - i), 8);
            b->OnClick = [this, i] { CliquerNiveau(i); };
            b->show();
            FAscV->Niveaux[i] = b;
        }
    }
    FAscV->MettreAJourVisibilite();
    // Set directly for zero because SetNiveauCourant refuses 0 once the no-accumulation button is
    // gone. Otherwise the choice goes back to level 1, whatever it was before.
    if (ANombre == 0)
        FNiveauCourant = 0;
    else
        SetNiveauCourant(1);
}

void TKXSkinListe::SetNiveauCourant(int ANiveau) {
    if (ANiveau < 0 || ANiveau > FNombreNiveaux || ANiveau == FNiveauCourant) return;
    // Level 0 stands for no accumulation and is accepted only while its button is shown.
    if (ANiveau == 0 && !AvecBoutonSansCumul()) return;
    FNiveauCourant = ANiveau;
}

bool TKXSkinListe::AvecBoutonSansCumul() const {
    return FAscV->Niveaux[5] && !FAscV->Niveaux[5]->isHidden();
}

void TKXSkinListe::SetAvecBoutonSansCumul(bool AAvec) {
    if (AAvec && FNombreNiveaux <= 0) return;
    TKXFlatBoutonImage*& b = FAscV->Niveaux[5];
    if (b) {
        b->setVisible(AAvec);
    } else if (AAvec) {
        b = new TKXFlatBoutonImage(FAscV);
        ChargerImageBouton(b, QString::fromLatin1(cImagesNiveaux[5]));
        b->resize(cCoteNiveau, cCoteNiveau);
        b->setProperty("tag", 5);
        b->OnClick = [this] { CliquerNiveau(5); };
        b->show();
    }
    FAscV->MettreAJourVisibilite();
}

void TKXSkinListe::CliquerNiveau(int ATag) {
    // Place to level: with three levels, tag 0 gives 3 and tag 2 gives 1. The level is stored
    // before the callback, which can therefore read it.
    SetNiveauCourant(ATag == 5 ? 0 : FNombreNiveaux - ATag);
    if (OnBoutonNiveauClick) OnBoutonNiveauClick();
}

TKXFlatBoutonImage* TKXSkinListe::BoutonNiveau(int ANiveau) const {
    if (ANiveau == 0) return FAscV->Niveaux[5];
    if (ANiveau < 0 || ANiveau > FNombreNiveaux) return nullptr;
    // The reverse of CliquerNiveau: with three levels, level 3 is at place 0 and level 1 at place
    // 2. A level outside the range has no button, and hints for it are ignored.
    return FAscV->Niveaux[FNombreNiveaux - ANiveau];
}

QString TKXSkinListe::GetHintBoutonNiveau(int ANiveau) const {
    const TKXFlatBoutonImage* b = BoutonNiveau(ANiveau);
    return b ? b->toolTip() : QString();
}

void TKXSkinListe::SetHintBoutonNiveau(int ANiveau, const QString& ATexte) {
    if (TKXFlatBoutonImage* b = BoutonNiveau(ANiveau)) b->setToolTip(ATexte);
}

// --- Cell hints ---

void TKXSkinListe::AnnulerHint() {
    FTexteHint.clear();
    FListe->viewport()->setToolTip(QString());
    QToolTip::hideText();
    // No real cell has these numbers, so the next mouse move is treated as entering a new cell.
    FDerniereCelluleHint = {-1, -1};
}

void TKXSkinListe::MouvementSouris(QPoint APosition) {
    const TListCoord cellule = FListe->MouseCoord(APosition.x(), APosition.y());
    const int rang = cellule.X + 1;
    // Counted from 1 after the fixed rows: with one fixed row, grid row 0 gives 0 and cancels the
    // hint, grid row 1 gives 1.
    const int ligne = cellule.Y - FListe->FixedRows() + 1;
    if (!FShowHint || cellule.X < 0 || rang <= 0 || ligne <= 0) return AnnulerHint();
    // Not refreshed inside one cell.
    if (QPoint(rang, ligne) == FDerniereCelluleHint) return;
    QString nom = FListe->GetNomColParRangAffiche(rang);
    int largeurSup = 0;
    if (SurAccederHint) FTexteHint = SurAccederHint(rang, ligne, nom, largeurSup);
    if (!(SurAutoriserHint && SurAutoriserHint(ligne, nom))) {
        // A text that fits its column needs no hint.
        const int largeurTexte = FListe->fontMetrics().horizontalAdvance(FTexteHint);
        // Four pixels of the column are not counted: a text of 90 with 10 added needs 100, so it
        // gets a hint in a column of 100, where 96 are usable, and none in one of 104.
        // SurAutoriserHint returning true skips this test.
        if (largeurTexte + largeurSup <= FListe->ColWidths(cellule.X) - 4) return AnnulerHint();
    }
    FListe->viewport()->setToolTip(FTexteHint);
    QToolTip::showText(FListe->viewport()->mapToGlobal(APosition), FTexteHint, FListe->viewport());
    // Recorded only once the hint is shown; a cancelled one is measured again at the next move.
    FDerniereCelluleHint = {rang, ligne};
}

// --- Context menu ---

bool TKXSkinListe::GererMenuContextuel(QPoint APointClient, bool AClavier) {
    // The point is in this list's coordinates. From the keyboard it is not used: the menu opens at
    // the top left corner, whether a row is selected or not.
    if (!AClavier && !rect().contains(APointClient)) return false;
    if ((FPopupMenu || FPopupMenuSkin) && AutoPopup) {
        bool ouvrir = AClavier;
        if (!ouvrir) {
            const QPoint p = FListe->viewport()->mapFrom(this, APointClient);
            const TListCoord c = FListe->MouseCoord(p.x(), p.y());
            ouvrir = c.Y >= 0 && FListe->EstLigneSelectionnee(uint32_t(c.Y));
        }
        const QPoint ecran = mapToGlobal(AClavier ? QPoint(0, 0) : APointClient);
        if (ouvrir && FPopupMenuSkin) {
            FPopupMenuSkin->PopupComponent = this;
            FPopupMenuSkin->Popup(ecran.x(), ecran.y());
        } else if (ouvrir) {
            TKXSkinPopupMenu::MontrerActions(*FPopupMenu, this, ecran, FMenuDesActions);
        }
        // Consumed either way: a right click on an unselected row shows nothing.
        return true;
    }
    return false;
}

void TKXSkinListe::contextMenuEvent(QContextMenuEvent* e) {
    if (GererMenuContextuel(e->pos(), e->reason() == QContextMenuEvent::Keyboard))
        e->accept();
    else
        e->ignore();
}

bool TKXSkinListe::eventFilter(QObject* AObjet, QEvent* AEvenement) {
    if (!FListe || FDestruction) return false;
    switch (AEvenement->type()) {
        case QEvent::ContextMenu: {
            auto* e = static_cast<QContextMenuEvent*>(AEvenement);
            const auto* source = static_cast<QWidget*>(AObjet);
            if (GererMenuContextuel(source->mapTo(this, e->pos()),
                                    e->reason() == QContextMenuEvent::Keyboard))
                return true;
            return false;
        }
        case QEvent::MouseButtonPress:
            // The band keeps the press, so that its release comes back to it.
            return AObjet == FBandeTri;
        case QEvent::MouseButtonRelease:
            if (AObjet == FBandeTri && static_cast<QMouseEvent*>(AEvenement)->button() == Qt::LeftButton)
                CliquerBandeTri(int(static_cast<QMouseEvent*>(AEvenement)->position().x()));
            return false;
        case QEvent::Resize:
            // The sort cursors follow the band's height less 2, and keep at least 1 when the band
            // collapses.
            if (AObjet == FBandeTri)
                for (TCurseurTri* c : FCurseurs)
                    if (c) c->resize(c->width(), std::max(FBandeTri->height() - 2, 1));
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            // A control inside the list that takes drops itself hands them to the list.
            auto* w = qobject_cast<QWidget*>(AObjet);
            if (!w || w == this) return false;
            auto* e = static_cast<QDropEvent*>(AEvenement);
            // Brought into this list's coordinates, so that the owner gets the same point
            // whichever control the mouse is over.
            const QPoint p = mapFromGlobal(w->mapToGlobal(e->position().toPoint()));
            if (AEvenement->type() == QEvent::Drop) {
                // A drop is passed on and accepted without asking again; the drag moves before it
                // have done the asking.
                Deposer(e->source(), p);
                e->acceptProposedAction();
            } else if (GlisserAuDessus(e->source(), p)) {
                e->acceptProposedAction();
            } else {
                e->ignore();
            }
            return true;
        }
        default:
            return false;
    }
}

void TKXSkinListe::SetPopupMenu(QMenu* AMenu) {
    // The two menus exclude each other, and a plain menu set here replaces the skinned one.
    FPopupMenu = AMenu;
    FPopupMenuSkin = nullptr;
}

TKXSkinPopupMenu* TKXSkinListe::MenuSkin() {
    // The menu is made at the first request and then takes the place of a plain one. Later calls
    // return it without changing which menu opens.
    if (!FMenuSkin) {
        FMenuSkinPropre = std::make_unique<TKXSkinPopupMenu>(this);
        FMenuSkin = FMenuSkinPropre.get();
        FPopupMenuSkin = FMenuSkin;
        FPopupMenu = nullptr;
    }
    return FMenuSkin;
}

TMenuContextuel* TKXSkinListe::MenuContextuel() {
    if (!FMenuContextuel) FMenuContextuel = std::make_unique<TMenuContextuel>(MenuSkin());
    return FMenuContextuel.get();
}

// --- Columns rebuilt while hidden ---

TRestaurationVisibilite::TRestaurationVisibilite(QWidget* AListe)
    : TObjetInterfacable(true), FListe(AListe), FVisible(AListe && AListe->isVisible()) {}

TRestaurationVisibilite::~TRestaurationVisibilite() {
    // Shown again only if it was visible at the start, so a list the screen keeps hidden stays so.
    if (FListe && FVisible) FListe->show();
}

Ref<IRestaurationVisibilite> TKXSkinListe::ViderColonnes(bool AMasquer) {
    Ref<IRestaurationVisibilite> restauration;
    if (AMasquer && isVisible()) {
        // Created before hide, because its constructor notes whether the list is visible. The
        // caller has to keep the result while it rebuilds the columns: the list comes back when
        // the object is destroyed.
        restauration = Ref<IRestaurationVisibilite>(Creer<TRestaurationVisibilite>(this));
        hide();
    }
    FListe->ViderColonnes();
    return restauration;
}

// --- Count labels and free zone ---

void TInfosLibelle::Disposer() {
    FListe->AscenseurH()->PositionnerControles();
}

void TInfosLibelle::SetCaption(const QString& ATexte) {
    if (ATexte != FLabel->text()) FLabel->setText(ATexte);
    if (!FAutosize) return;
    // Ten pixels are added so the text does not touch the edges, and the neighbours are laid out
    // again since they start where this label ends.
    FLabel->resize(FLabel->fontMetrics().horizontalAdvance(ATexte) + 10, FLabel->height());
    Disposer();
}

void TInfosLibelle::SetAutosize(bool AAutosize) {
    FAutosize = AAutosize;
    if (!AAutosize) return;
    FLabel->resize(FLabel->fontMetrics().horizontalAdvance(FLabel->text()), FLabel->height());
    Disposer();
}

void TInfosLibelle::SetWidth(int ALargeur) {
    if (FAutosize) return;
    FLabel->resize(ALargeur, FLabel->height());
    Disposer();
}

void TInfosLibelle::SetVisible(bool AVisible) {
    FLabel->setVisible(AVisible);
    // Goes through the panel's visibility, not just its layout, because this label may be the only
    // thing that keeps the panel shown.
    FListe->AscenseurH()->MettreAJourVisibilite();
}

void TKXSkinListe::ActualiserLibelles() {
    // Fixed rows are not counted: 21 rows with one fixed show 20. A label that is hidden or not
    // automatic keeps the text its screen gave it.
    if (FLibelleExtraction->Visible() && FLibelleExtraction->Automatique)
        FLibelleExtraction->SetCaption(QString::number(FListe->RowCount() - FListe->FixedRows()));
    if (FLibelleSelection->Visible() && FLibelleSelection->Automatique && !FListe->AOptionT(SansSelection))
        FLibelleSelection->SetCaption(QString::number(FListe->NombreLignesSelectionnees()));
}

namespace {

// A press on the free zone ends a running in-place input with its value.
class TFiltreZoneLibre : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) TerminerSaisieEnCours(false);
        // The press is only observed; the panel or label still receives it.
        return false;
    }
};

}  // namespace

TInfosZoneLibre::TInfosZoneLibre(TKXSkinListe* AListe)
    : FListe(AListe), FPanneau(new QWidget(AListe)), FLabel(new QLabel(FPanneau)) {
    FPanneau->setAutoFillBackground(true);
    FPanneau->hide();
    FLabel->setWordWrap(true);
    FLabel->setAlignment(Qt::AlignCenter);
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(9);
    police.setBold(true);
    FLabel->setFont(police);
    QPalette palette = FLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    FLabel->setPalette(palette);
    auto* filtre = new TFiltreZoneLibre(FPanneau);
    FPanneau->installEventFilter(filtre);
    FLabel->installEventFilter(filtre);
}

void TInfosZoneLibre::SetCaption(const QString& ATexte) {
    if (ATexte == FLabel->text()) return;
    FLabel->setText(ATexte);
    Actualiser();
}

void TInfosZoneLibre::SetVisible(bool AVisible) {
    if (AVisible == FVisible) return;
    // What the screen wants; whether the panel really shows is decided by Actualiser from the
    // text, the scroll position and the space left.
    FVisible = AVisible;
    Actualiser();
}

void TInfosZoneLibre::SetCouleurFond(TColor ACouleur) {
    QPalette palette = FPanneau->palette();
    palette.setColor(QPalette::Window, VersQColor(ACouleur));
    FPanneau->setPalette(palette);
}

void TInfosZoneLibre::Actualiser() {
    // Hidden first, so each early return below leaves no message on screen.
    FPanneau->hide();
    TTarquoStringList* l = FListe->Liste();
    if (!FVisible || FLabel->text().isEmpty() || l->TopRow() != l->FixedRows()) return;
    const TInfosAxe h = l->InfosHorizontales(), v = l->InfosVerticales();
    // The bottom of the last row, every row shown from the first data row.
    int bas = 0;
    // A header of 20 and three rows of 18 with lines of 1 give 21 + 57 = 78.
    for (int r = 0; r < l->RowCount(); ++r) bas += l->RowHeights(r) + v.EpaisseurLigne;
    // The inner list has neither frame nor bars: its client area is its whole size (its
    // viewport is sized only once shown).
    const QSize client = l->size();
    // The space must hold one line of text and 4 pixels, matching the label's margins of 2.
    if (client.height() - bas < QFontMetrics(FLabel->font()).height() + 4) return;
    const QRect zone(QPoint(h.EpaisseurLigne, bas), QPoint(client.width() - 1, client.height() - 1));
    // The panel is a child of the skinned list while the zone is measured inside the inner list,
    // hence the shift; raise then puts it above that sibling.
    FPanneau->setGeometry(zone.translated(l->pos()));
    FLabel->setGeometry(2, 2, zone.width() - 4, zone.height() - 4);
    FPanneau->raise();
    FPanneau->show();
}

// --- Drag and drop ---

namespace {

// The list stands for the controls inside it.
QObject* SourceVueDeLaListe(TKXSkinListe* AListe, QObject* ASource) {
    auto* w = qobject_cast<QWidget*>(ASource);
    return w && AListe->isAncestorOf(w) ? AListe : ASource;
}

}  // namespace

bool TKXSkinListe::GlisserAuDessus(QObject* ASource, QPoint APoint) {
    bool accepte = false;
    if (FEvenements)
        FEvenements->OnDragOver(SourceVueDeLaListe(this, ASource), APoint.x(), APoint.y(), accepte);
    return accepte;
}

void TKXSkinListe::Deposer(QObject* ASource, QPoint APoint) {
    if (FEvenements) FEvenements->OnDragDrop(SourceVueDeLaListe(this, ASource), APoint.x(), APoint.y());
}

void TKXSkinListe::FinirGlissement(QObject* ACible, QPoint APoint) {
    if (FEvenements) FEvenements->OnEndDrag(ACible, APoint.x(), APoint.y());
}

void TerminerGlissement(QWidget* ASource, QObject* ACible, QPoint APoint) {
    // Climbs from the source to the nearest skinned list and tells that one only; a source outside
    // any such list is ignored.
    for (QWidget* w = ASource; w; w = w->parentWidget())
        if (auto* liste = dynamic_cast<TKXSkinListe*>(w)) {
            liste->FinirGlissement(ACible, APoint);
            return;
        }
}

Qt::DropAction Glisser(QWidget* ASource, QDrag& AGlissement, Qt::DropActions AActions) {
    // exec returns once the drag is over, dropped or cancelled, so the owner hears of the end in
    // both cases. Without a target widget in this program the point is 0, 0.
    const Qt::DropAction action = AGlissement.exec(AActions);
    auto* cible = qobject_cast<QWidget*>(AGlissement.target());
    TerminerGlissement(ASource, AGlissement.target(),
                       cible ? cible->mapFromGlobal(QCursor::pos()) : QPoint());
    return action;
}

void TKXSkinListe::dragEnterEvent(QDragEnterEvent* e) {
    if (GlisserAuDessus(e->source(), e->position().toPoint()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TKXSkinListe::dragMoveEvent(QDragMoveEvent* e) {
    if (GlisserAuDessus(e->source(), e->position().toPoint()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TKXSkinListe::dropEvent(QDropEvent* e) {
    Deposer(e->source(), e->position().toPoint());
    e->acceptProposedAction();
}

// --- Pass-through ---

bool TKXSkinListe::Enabled() const {
    // Tells the inner list's own state relative to this frame, so a disabled window around it does
    // not turn the answer to false. SetEnabled acts on the same widget and leaves the bars and
    // buttons usable.
    return FListe->isEnabledTo(this);
}

void TKXSkinListe::SetEnabled(bool AEnabled) {
    FListe->setEnabled(AEnabled);
}

void TKXSkinListe::SetDragCursor(const QCursor& ACurseur) {
    FDragCursor = ACurseur;
    FListe->SetDragCursor(ACurseur);
}

void TKXSkinListe::SetCtl3D(bool ACtl3D) {
    if (ACtl3D == FCtl3D) return;
    FCtl3D = ACtl3D;
    FListe->viewport()->update();
}

namespace {

// a × b / c rounded to the nearest, halves away from zero.
int MulDivListe(int a, int b, int c) {
    if (c == 0) return -1;
    const int64_t p = int64_t(a) * b;
    // Half the divisor is added before dividing: 15 × 3 / 2 gives (45 + 1) / 2 = 23. The sign is
    // taken out first and put back after, so -15 gives -23. The product is 64-bit, so it cannot
    // overflow.
    const int64_t q = (std::abs(p) + std::abs(int64_t(c)) / 2) / std::abs(int64_t(c));
    return int((p < 0) != (c < 0) ? -q : q);
}

}  // namespace

void TKXSkinListe::ChangeScale(int AMultiplicateur, int ADiviseur) {
    if (AMultiplicateur == ADiviseur || ADiviseur == 0) return;
    const auto m = [&](int v) { return MulDivListe(v, AMultiplicateur, ADiviseur); };
    // At 120 over 96 a width of 100 becomes 125. Position is scaled along with size, and each
    // column and row follows, fixed ones included.
    setGeometry(m(x()), m(y()), m(width()), m(height()));
    for (int i = 0; i < FListe->ColCount(); ++i) FListe->SetColWidths(i, m(FListe->ColWidths(i)));
    for (int i = 0; i < FListe->RowCount(); ++i) FListe->SetRowHeights(i, m(FListe->RowHeights(i)));
}

void TKXSkinListe::SetColCount(int ACount) {
    FListe->SetColCount(ACount);
    FAscH->ActualiserBornes();
}

int TKXSkinListe::AjouterColonneAvecMethodes(const QString& ANom, int ALargeur, TTarquoDrawCellProcObj ATitre,
                                             TTarquoDrawCellProcObj ACreation,
                                             TTarquoDrawCellProcObj ACellule, TTarquoEditCellProcObj AEdition,
                                             const QString& AHintTitre) {
    const int n = FListe->AjouterColonneAvecMethodes(ANom, ALargeur, std::move(ATitre), std::move(ACreation),
                                                     std::move(ACellule), std::move(AEdition), AHintTitre);
    FAscH->ActualiserBornes();
    return n;
}

void TKXSkinListe::DefinirNombreLignes(int ANombre, int AMode, int ALigneHaut) {
    FListe->DefinirNombreLignes(ANombre, AMode, ALigneHaut);
}

// --- Widths ---

int TKXSkinListe::LargeurIdeale() const {
    const int lw = FListe->InfosHorizontales().EpaisseurLigne;
    // Starts at 1 for the left edge: columns of 100, 50 and 80 with lines of 1 and a panel of 17
    // give 1 + 101 + 51 + 80 + 17 = 250. No line is counted after the last column.
    int r = 1;
    for (int i = 0; i < FListe->ColCount(); ++i)
        r += FListe->ColWidths(i) + (i < FListe->ColCount() - 1 ? lw : 0);
    r += FAscV->isHidden() ? 1 : FAscV->width();
    // The inner list has no border of its own (BorderStyle none): nothing more.
    return r;
}

int TKXSkinListe::GetLargeurColIdealeParNum(int ANumero) const {
    // The column takes up the whole difference: in a list 300 wide that needs 250, a column of 80
    // should be 130. In a list too narrow the result is smaller than the present width and can
    // fall below zero.
    return width() - LargeurIdeale() + FListe->GetLargeurColParNum(ANumero);
}

int TKXSkinListe::GetLargeurColIdealeParNom(const QString& ANom) const {
    const int n = FListe->GetNumColParNom(ANom);
    return n < 1 ? 0 : GetLargeurColIdealeParNum(n);
}

// --- Colours ---

TJeuxCouleurs TKXSkinListe::JeuEnVigueur() {
    TKXbsSkinData* d = FSkinnable.GetKXSkinData();
    return d ? d->SkinJeuxCouleurs() : JeuDefautListe();
}

TColor TKXSkinListe::CouleurLegere() {
    TKXbsSkinData* d = FSkinnable.GetKXSkinData();
    return d ? d->SkinJeuxCouleurs().CouleurLegere : 0x808080;
}

TColor TKXSkinListe::CouleurLight() {
    TKXbsSkinData* d = FSkinnable.GetKXSkinData();
    return d ? d->SkinJeuxCouleurs().CouleurLight : 0x808080;
}

QColor TKXSkinListe::CouleurTexteListe() const {
    return FListe->Couleurs().TexteCreation;
}

void TKXSkinListe::AppliquerJeuCouleurs(const TJeuxCouleurs& j) {
    Color = j.CouleurMoyen1;
    FListe->SetFixedColor(VersQColor(j.CouleurLight));
    FListe->SetCouleurTexteFixe(VersQColor(j.CouleurFoncee));
    FListe->SetColor(VersQColor(clWhite));
    // The selection follows the widget's palette, not the colour set, so changing the set does not
    // change it.
    FListe->SetCouleurSelection(palette().color(QPalette::Highlight));
    FListe->SetCouleurZoneVide(VersQColor(j.CouleurLight));
    FListe->SetCouleurLignes(VersQColor(j.CouleurMoyen1));
    FListe->SetCouleurLignesFixes(VersQColor(j.CouleurMoyen1));
    FListe->SetCreateColor(VersQColor(CouleurFondDefaut()));
    FListe->SetCouleurTexteCreation(CouleurTexteListe());
    Fond(FAscV, j.CouleurMoyen1);
    Fond(FAscH, j.CouleurMoyen1);
    Fond(FAscH->LabelExtraction(), j.CouleurFoncee, clWhite);
    Fond(FAscH->LabelSelection(), 0x808080, clWhite);
    Fond(FBandeTri, j.CouleurLight);
    if (FZoneLibre) FZoneLibre->SetCouleurFond(j.CouleurLight);
    update();
}

void TKXSkinListe::AppliquerSkin(TKXbsSkinData* ASkinData) {
    // Colours come first, then the pictures. Among the buttons, tools and levels are recoloured;
    // those made by AjouterBouton are not touched.
    AppliquerJeuCouleurs(ASkinData->SkinJeuxCouleurs());
    // The buttons' pictures are drawn in the default set: recoloured to the skin's.
    std::vector<TKXFlatBoutonImage*> boutons;
    for (TKXFlatBoutonImage* b : FAscV->Outils)
        if (b) boutons.push_back(b);
    for (TKXFlatBoutonImage* b : FAscV->Niveaux)
        if (b) boutons.push_back(b);
    for (TKXFlatBoutonImage* b : boutons) {
        QImage image = b->Bande();
        if (image.isNull()) continue;
        ASkinData->ChangerJeuCouleursImages(image, JeuDefautListe(), true);
        TGraphique g;
        g.Classe = TClasseGraphique::Bitmap;
        g.Image = image;
        const QSize taille = b->size();
        b->SetImage(&g);
        b->resize(taille);
    }
    FAscV->PositionnerControles();
    for (TCurseurTri* c : FCurseurs)
        if (c) {
            QImage image = c->Image();
            ASkinData->ChangerJeuCouleursImages(image, JeuDefautListe(), true);
            c->SetImage(image);
        }
    ReconstruireMenuTri();
}

// --- For cell painters ---

TKXSkinListe* TKXSkinListe::ListeSkinneeProprietaire(const TTarquoStringList* AListe) {
    if (!AListe || !AListe->AspectSkinne()) return nullptr;
    // The flag is set by this class on the inner list it creates, and the direct parent must be a
    // skinned list; otherwise the answer is null and callers fall back to white or the default
    // set.
    return dynamic_cast<TKXSkinListe*>(AListe->parentWidget());
}

TColor TKXSkinListe::CouleurNiveau(const TTarquoStringList* AListe, int ANiveau, int ANombreNiveaux) {
    TKXSkinListe* l = ListeSkinneeProprietaire(AListe);
    if (!l) return clWhite;
    if (ANombreNiveaux == -1) ANombreNiveaux = l->NombreNiveaux();
    const TJeuxCouleurs j = l->JeuEnVigueur();
    // Counted down from the highest level: with three levels, level 3 is CouleurLight, 2
    // CouleurClaire, 1 CouleurMoyen2 and 0 CouleurFoncee. One above the highest also gives
    // CouleurLight, and anything further out gives white. A count of -1 means the list's own
    // number.
    switch (ANombreNiveaux - ANiveau) {
        case -1:
        case 0:
            return j.CouleurLight;
        case 1:
            return j.CouleurClaire;
        case 2:
            return j.CouleurMoyen2;
        case 3:
            return j.CouleurFoncee;
        case 4:
            return j.CouleurSombre;
        default:
            return clWhite;
    }
}

TColor TKXSkinListe::CouleurLegereListe(const TTarquoStringList* AListe) {
    TKXSkinListe* l = ListeSkinneeProprietaire(AListe);
    return l ? l->CouleurLegere() : clWhite;
}

TColor TKXSkinListe::CouleurLightListe(const TTarquoStringList* AListe) {
    TKXSkinListe* l = ListeSkinneeProprietaire(AListe);
    return l ? l->CouleurLight() : clWhite;
}

void TKXSkinListe::JeuCouleursListe(const TTarquoStringList* AListe, TJeuxCouleurs& ACouleurs) {
    TKXSkinListe* l = ListeSkinneeProprietaire(AListe);
    ACouleurs = l ? l->JeuEnVigueur() : JeuDefautListe();
}

}  // namespace orv
