/*
 * Builds a frameless dialog from three stacked parts: a title band, a content panel that can hold
 * one frame made from a class reference, and a row of buttons chosen by a bit set. Initialiser
 * creates the parts and must run before the box is used; Disposer then lays them out after each
 * size change. A button, Escape or the band's close button stores a kind in FResultat before
 * closing, and ShowModal turns it into the modal result. The skinned subclass takes its colours
 * from the skin data and keeps its band in step with window activation.
 */
#include "ui/kit/forms/BoiteDeDialogue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "foundation/runtime/Exception.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/MonsieurFiche.h"
#include "ui/kit/forms/FormArrondie.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {

namespace {
constexpr int JeuViolet = 9;  // the unskinned dialog's colours
constexpr int HauteurRangeeBoutons = 30;
constexpr int MargeBasRangee = 12;  // between the row and the bottom edge
}  // namespace

TKXCustomBoiteDeDialogue::TKXCustomBoiteDeDialogue(QWidget* AOwner)
    : TKXCustomBoiteDeDialogue(AOwner, 0, QString(), nullptr, QImage(), nullptr) {}

TKXCustomBoiteDeDialogue::TKXCustomBoiteDeDialogue(QWidget* AOwner, TKXBDBoutons ABoutons,
                                                   const QString& ACaption, TKXCustomFrameClass AClassOfCadre,
                                                   const QImage& AImage, TKXbsSkinData* ASkinData)
    : TKXCustomBoiteDeDialogue(AOwner, 0) {
    Initialiser(ABoutons, ACaption, AClassOfCadre, AImage, ASkinData);
}

// Builds no parts, so a subclass can start from here and run its own Initialiser from its own
// constructor body.
TKXCustomBoiteDeDialogue::TKXCustomBoiteDeDialogue(QWidget* AOwner, int)
    : QDialog(AOwner, Qt::Dialog | Qt::FramelessWindowHint), FArrondi(this), FSkinnable(this) {}

TKXCustomBoiteDeDialogue::~TKXCustomBoiteDeDialogue() {
    // ShowModal may still be waiting in exec; this leaves the result in its local variable before
    // the object goes.
    if (FResultatSiLiberee) *FResultatSiLiberee = FResultat;
    // The band is a child and is destroyed later, by the base destructor, so it must stop sending
    // its events here first.
    if (FBarreDeTitre) FBarreDeTitre->removeEventFilter(this);
}

void TKXCustomBoiteDeDialogue::Initialiser(TKXBDBoutons ABoutons, const QString& ACaption,
                                           TKXCustomFrameClass AClassOfCadre, const QImage& AImage,
                                           TKXbsSkinData* ASkinData) {
    FEnCalcul = false;
    FArrondi.SetRayonCourbure(8);
    FArrondi.SetParentRayonCourbure(false);
    FArrondi.SetParentCoinsArrondis(false);
    FArrondi.SetMAJRegion(true);
    FArrondi.SetBordure(true);
    FArrondi.SetLargeurBordure(2);
    FArrondi.GetCouleurBordure().SetCouleurActive(JeuCouleursPredefini(JeuViolet).CouleurFoncee);
    // The handler does nothing while the parts are being made; the one that lays out the row is
    // set further down, once the row exists.
    FSkinnable.SetOnInitialiseSkinData([](TKXbsSkinData*) {});
    resize(424, 211);
    FAvecBarreDeTitre = true;
    IdentifiantAide.clear();

    FBarreDeTitre = CreerBarreDeTitre();
    FBarreDeTitre->setParent(this);
    FBarreDeTitre->SetBouton(btAide, false);
    // The sheet comes first: when help is on, an identifier is set and the help service exists,
    // the event isn't fired. In the other cases the event gets the click.
    FBarreDeTitre->OnAideClick = [this] {
        if (Aide() && !IdentifiantAide.isEmpty())
            if (Ref<IMonsieurFiche> fiche = ExtensionMonsieurFiche()) {
                fiche->AfficherAide(IdentifiantAide);
                return;
            }
        if (OnBoutonAideTitreClick) OnBoutonAideTitreClick();
    };
    FBarreDeTitre->SetBouton(btFermer, true);
    // The close button counts as Escape. The result is stored before the event, so a handler can
    // already read it.
    FBarreDeTitre->OnFermerClick = [this] {
        FResultat = ResultatEchap();
        if (OnBoutonFermerTitreClick) OnBoutonFermerTitreClick();
        close();
    };
    FBarreDeTitre->SetBouton(btConfiguration, false);
    FBarreDeTitre->OnConfigurationClick = [this] {
        if (OnBoutonConfigutationTitreClick) OnBoutonConfigutationTitreClick();
    };
    FBarreDeTitre->SetVertAutoSize(true);
    FBarreDeTitre->SetVerticalAlignment(taVerticalCenter);
    FBarreDeTitre->SetBasculeCours(false);
    FBarreDeTitre->SetDegrade(false);
    // A band that grows or shrinks moves the content below it, so the whole box is laid out again.
    FBarreDeTitre->SurHauteurChange = [this](QObject*, int, int) { Disposer(); };
    FBarreDeTitre->installEventFilter(this);

    FPanelClient = new TKXCustomPanelArrondi(this);
    FPanelClient->SetParentRayonCourbure(false);
    FPanelClient->SetParentCoinsArrondis(false);
    FPanelClient->SetCoinsArrondis(0);
    FCadre = nullptr;
    SetCouleurFond(JeuCouleursPredefini(JeuViolet).CouleurClaire);
    SetCaption(ACaption);

    // The button tables are emptied before the first layout and before SetBoutons, which deletes
    // whatever pointers they hold.
    FBoutons = 0;
    FResultat = KXBAucun;
    FLargeursBoutons.fill(0);
    FBoutonsDialogue.fill(nullptr);
    for (auto& e : FOnBoutonClick) e = nullptr;
    for (int k = 0; k < NombreKXBDBoutons; ++k) {
        // KXBAucun stands for no button, so it alone starts inactive.
        FBoutonActif[size_t(k)] = k != KXBAucun;
        FLibellesBoutons[size_t(k)] = LibelleBouton(TKXBDBouton(k));
    }
    FPanelBoutons = new QWidget(this);
    FPanelBoutons->show();
    Disposer();
    if (ASkinData) {
        FSkinnable.SetKXSkinData(ASkinData);
        DisposerRangee();
    }
    FSkinnable.SetOnInitialiseSkinData([this](TKXbsSkinData*) { DisposerRangee(); });
    if (ABoutons)
        SetBoutons(ABoutons);
    else
        DisposerRangee();
    if (!AImage.isNull()) SetImage(AImage);
    // A given class sets the content to its frame's size; without one the content gets the default
    // of 300 by 100.
    if (AClassOfCadre)
        SetClassOfCadre(AClassOfCadre);
    else
        ReinitialiserTailleContenu();
    Disposer();
}

TKXCustomPanelTitre* TKXCustomBoiteDeDialogue::CreerBarreDeTitre() {
    auto* barre = new TKXPanelTitre(this);
    QFont police = barre->font();
    police.setPointSize(9);
    police.setBold(true);
    barre->setFont(police);
    barre->Color = JeuCouleursPredefini(JeuViolet).CouleurFoncee;
    return barre;
}

void TKXCustomBoiteDeDialogue::SetCaption(const QString& ACaption) {
    if (FBarreDeTitre) FBarreDeTitre->SetCaption(ACaption);
    setWindowTitle(ACaption);
}

void TKXCustomBoiteDeDialogue::SetImage(const QImage& AImage) {
    if (FBarreDeTitre) FBarreDeTitre->SetImage(AImage);
}
void TKXCustomBoiteDeDialogue::SetAide(bool A) {
    if (FBarreDeTitre) FBarreDeTitre->SetBouton(btAide, A);
}
void TKXCustomBoiteDeDialogue::SetConfiguration(bool A) {
    if (FBarreDeTitre) FBarreDeTitre->SetBouton(btConfiguration, A);
}
void TKXCustomBoiteDeDialogue::SetBoutonFermerTitre(bool A) {
    if (FBarreDeTitre) FBarreDeTitre->SetBouton(btFermer, A);
}

TKXFlatBoutonImage* TKXCustomBoiteDeDialogue::BoutonPersonnelTitre(const QString& ANom) const {
    return FBarreDeTitre ? FBarreDeTitre->GetBoutonPerso(ANom) : nullptr;
}
void TKXCustomBoiteDeDialogue::AjouterBoutonPersoTitre(int APosition, const QString& ANom) {
    if (FBarreDeTitre) FBarreDeTitre->AjouterBoutonPerso(APosition, ANom);
}
void TKXCustomBoiteDeDialogue::SupprimerBoutonPersoTitre(const QString& ANom) {
    if (FBarreDeTitre) FBarreDeTitre->SupprimerBoutonPerso(ANom);
}

void TKXCustomBoiteDeDialogue::SetCouleurFond(TColor AColor) {
    FCouleurFond = AColor;
    QPalette p = palette();
    p.setColor(QPalette::Window, VersQColor(AColor));
    setPalette(p);
    FArrondi.InvalidateNC();
    update();
}

void TKXCustomBoiteDeDialogue::SetCouleurBarreDeTitre(TColor AColor) {
    if (FBarreDeTitre) {
        FBarreDeTitre->Color = AColor;
        FBarreDeTitre->update();
    }
}

void TKXCustomBoiteDeDialogue::SetBoutonActif(TKXBDBouton AType, bool AActif) {
    // KXBAucun has no button, and a kind past the last would index outside the arrays.
    if (AType == KXBAucun || AType >= NombreKXBDBoutons) return;
    // The state is kept even when the button doesn't exist yet; CreerBoutons reads it when it
    // makes one.
    FBoutonActif[AType] = AActif;
    for (int k = 1; k < NombreKXBDBoutons; ++k)
        if (FBoutonsDialogue[size_t(k)]) FBoutonsDialogue[size_t(k)]->setEnabled(FBoutonActif[size_t(k)]);
    update();
}

std::function<void(QWidget*)> TKXCustomBoiteDeDialogue::OnBoutonClick(TKXBDBouton AType) const {
    return AType == KXBAucun || AType >= NombreKXBDBoutons ? nullptr : FOnBoutonClick[AType];
}

void TKXCustomBoiteDeDialogue::SetOnBoutonClick(TKXBDBouton AType, std::function<void(QWidget*)> AEvent) {
    if (AType == KXBAucun || AType >= NombreKXBDBoutons) return;
    // A handler may be set before its button exists, since CliquerBouton looks it up at the time
    // of the click.
    FOnBoutonClick[AType] = std::move(AEvent);
}

TKXCustomFrameClass TKXCustomBoiteDeDialogue::ClassOfCadre() const {
    return FCadre ? &FCadre->GetClass() : nullptr;
}

void TKXCustomBoiteDeDialogue::SetClassOfCadre(TKXCustomFrameClass AClass) {
    // The old frame goes even when the new class is the same, and the content returns to its
    // default size. A null class then leaves the box empty.
    if (FCadre) {
        delete FCadre;
        FCadre = nullptr;
        ReinitialiserTailleContenu();
    }
    if (!AClass) return;
    // The class must descend from TKXFrame and also be able to create instances, which the cast
    // below checks. By the time either check throws, the old frame is gone.
    if (!AClass->HeriteDe(&TKXFrame::ClassType())) throw EInvalidCast(SysConst_SInvalidCast);
    auto* classe = dynamic_cast<const TClasseCadre*>(AClass);
    if (!classe) throw EInvalidCast(SysConst_SInvalidCast);
    FCadre = classe->Creer(FPanelClient);
    if (!FCadre) return;
    FCadre->setParent(FPanelClient);
    // The size is copied first, because SetClientWidth lays out the box and stretches the frame to
    // the panel's present height.
    const QSize taille = FCadre->size();
    SetClientWidth(taille.width());
    SetClientHeight(taille.height());
    FCadre->setGeometry(FPanelClient->rect());
    FCadre->show();
}

int TKXCustomBoiteDeDialogue::HauteurHaut() const {
    // The 4 is the gap between the band and the content; a band 28 high takes 32. A hidden band
    // takes nothing.
    return FBarreDeTitre && FAvecBarreDeTitre ? FBarreDeTitre->height() + 4 : 0;
}

int TKXCustomBoiteDeDialogue::HauteurRangee() const {
    // The row stands 12 pixels above the bottom edge, the content 4 above the row.
    return FPanelBoutons && FBoutons ? FPanelBoutons->height() + 4 + (MargeBasRangee - LargeurBordure) : 0;
}

int TKXCustomBoiteDeDialogue::ClientWidth() const {
    return width() - 2 * LargeurBordure;
}

int TKXCustomBoiteDeDialogue::ClientHeight() const {
    // SetClientHeight adds the same terms back, so the two must change together.
    return height() - 2 * LargeurBordure - HauteurHaut() - HauteurRangee();
}

void TKXCustomBoiteDeDialogue::SetClientWidth(int AWidth) {
    // The minimum width set by DisposerRangee still applies: a box whose buttons need more room
    // stays wider than asked.
    resize(AWidth + 2 * LargeurBordure, height());
    Disposer();
}

void TKXCustomBoiteDeDialogue::SetClientHeight(int AHeight) {
    resize(width(), AHeight + 2 * LargeurBordure + HauteurHaut() + HauteurRangee());
    Disposer();
}

void TKXCustomBoiteDeDialogue::ReinitialiserTailleContenu() {
    if (FCadre) {
        // Read first: setting the width lays the frame out again at the old height.
        const QSize taille = FCadre->size();
        SetClientWidth(taille.width());
        SetClientHeight(taille.height());
    } else {
        SetClientWidth(300);
        SetClientHeight(100);
    }
}

void TKXCustomBoiteDeDialogue::Disposer() {
    // The resize below and the band's height callback both lead back here; the flag stops them
    // from laying out a half-placed box. Before the content panel exists there is nothing to
    // place.
    if (FEnCalcul || !FPanelClient) return;
    FEnCalcul = true;
    FArrondi.SetMAJRegion(true);
    // Read before the band lays itself out. If the band then grows from 24 to 40, the resize below
    // makes the box 16 higher and the content keeps its height.
    const int contenu = ClientHeight();
    if (FBarreDeTitre && FAvecBarreDeTitre) {
        FBarreDeTitre->setGeometry(LargeurBordure, LargeurBordure, width() - 2 * LargeurBordure,
                                   FBarreDeTitre->height());
        FBarreDeTitre->Disposer();
        // A band that changed height keeps the content's.
        resize(width(), contenu + 2 * LargeurBordure + HauteurHaut() + HauteurRangee());
    }
    if (FPanelBoutons && FBoutons)
        FPanelBoutons->setGeometry(LargeurBordure, height() - FPanelBoutons->height() - MargeBasRangee,
                                   width() - 2 * LargeurBordure, FPanelBoutons->height());
    // Placed after the band has settled, since its top and height both depend on the band's final
    // height.
    FPanelClient->setGeometry(LargeurBordure, LargeurBordure + HauteurHaut(), ClientWidth(), ClientHeight());
    if (FCadre) FCadre->setGeometry(FPanelClient->rect());
    FArrondi.InvalidateNC();
    FEnCalcul = false;
    // The row has just been stretched to the box's width, so buttons aligned on its right edge
    // have to move.
    PlacerBoutons();
}

void TKXCustomBoiteDeDialogue::SetBoutons(TKXBDBoutons ABoutons) {
    // The set is cleared and the buttons deleted before the new ones are made, so no entry keeps a
    // pointer to a deleted button.
    FBoutons = 0;
    FLargeursBoutons.fill(0);
    for (auto*& b : FBoutonsDialogue) {
        delete b;
        b = nullptr;
    }
    // Only bits of real kinds are copied; bit 0 and bits past the last kind are dropped.
    for (int k = 1; k < NombreKXBDBoutons; ++k)
        if (Contient(ABoutons, TKXBDBouton(k))) FBoutons = TKXBDBoutons(FBoutons | (1u << k));
    CreerBoutons();
}

void TKXCustomBoiteDeDialogue::CreerBoutons() {
    // isVisibleTo ignores whether the box itself is showing. isVisible would be false in a box not
    // yet shown, and the row would then stay hidden for good.
    const bool visible = FPanelBoutons->isVisibleTo(this);
    FPanelBoutons->hide();
    for (int k = NombreKXBDBoutons - 1; k >= KXBYes; --k) {
        if (!Contient(FBoutons, TKXBDBouton(k))) continue;
        auto* b = new TKXbsSkinButton(FPanelBoutons);
        b->SetCharteGraphique(false);
        b->SetCaption(FLibellesBoutons[size_t(k)]);
        b->OnClick = [this, k] { CliquerBouton(TKXBDBouton(k)); };
        b->setEnabled(FBoutonActif[size_t(k)]);
        // The width is measured with the button's own font, so the font must be final by now.
        const int texte = QFontMetrics(b->font()).horizontalAdvance(FLibellesBoutons[size_t(k)]);
        // A 40-pixel caption gives 70, raised to the minimum of 75; a 60-pixel one gives 90. From
        // 26 characters on the margin doubles: 200 pixels give 260.
        const int largeur = std::max(texte + (FLibellesBoutons[size_t(k)].size() < 26 ? 30 : 60), 75);
        b->resize(largeur, b->height());
        b->show();
        FBoutonsDialogue[size_t(k)] = b;
        FLargeursBoutons[size_t(k)] = largeur;
    }
    // Tab order follows the kinds.
    QWidget* precedent = nullptr;
    for (int k = KXBYes; k < NombreKXBDBoutons; ++k)
        if (QWidget* b = FBoutonsDialogue[size_t(k)]) {
            if (precedent) QWidget::setTabOrder(precedent, b);
            precedent = b;
        }
    // Needs the widths stored above, as it adds them up for the row and for the box's minimum
    // width.
    DisposerRangee();
    FPanelBoutons->setVisible(visible);
}

void TKXCustomBoiteDeDialogue::DisposerRangee() {
    if (!FPanelBoutons) {
        setMinimumWidth(0);
        ReinitialiserTailleContenu();
        return;
    }
    int largeur = 0, hauteur = 0;
    if (FBoutons) {
        hauteur = HauteurRangeeBoutons;
        // Unskinned buttons of 75 and 90 give 1 + 77 + 92 = 170; with a skin there are no gaps and
        // the row is 166.
        largeur = 1;
        for (int k = KXBYes; k < NombreKXBDBoutons; ++k)
            if (Contient(FBoutons, TKXBDBouton(k)))
                largeur += FLargeursBoutons[size_t(k)] + (AvecSkin() ? 0 : 2);
    }
    // This width is provisional when there are buttons: Disposer widens the row to the box. The
    // sum matters for the minimum width below, 186 for a row of 170.
    FPanelBoutons->resize(largeur, hauteur);
    setMinimumWidth(largeur + 16);
    ReinitialiserTailleContenu();
    PlacerBoutons();
}

void TKXCustomBoiteDeDialogue::PlacerBoutons() {
    if (!FPanelBoutons) return;
    // Works from the right edge, highest kind first. In an unskinned row of 300 with widths 75 and
    // 90, the last button stands at 210 and the one before it at 133, after a gap of 2.
    int position = FPanelBoutons->width();
    for (int k = NombreKXBDBoutons - 1; k >= KXBYes; --k) {
        TKXbsSkinButton* b = FBoutonsDialogue[size_t(k)];
        if (!b || !Contient(FBoutons, TKXBDBouton(k))) continue;
        b->move(position - b->width(), 0);
        position = b->x() - (AvecSkin() ? 0 : 2);
    }
}

TKXBDBouton TKXCustomBoiteDeDialogue::ResultatEchap() const {
    // The first of these present in the box wins, so a box with Yes and No answers No to Escape.
    // With none of them the answer is KXBFermer, even when that button isn't shown.
    for (TKXBDBouton k : {KXBCancel, KXBNoToAll, KXBNo})
        if (Contient(FBoutons, k)) return k;
    return KXBFermer;
}

void TKXCustomBoiteDeDialogue::CliquerBouton(TKXBDBouton AType) {
    // Stored before the handler runs, so the handler can read the choice, and before close, which
    // ends the modal loop in ShowModal.
    FResultat = AType;
    if (Contient(FBoutons, AType) && FOnBoutonClick[AType]) FOnBoutonClick[AType](FBoutonsDialogue[AType]);
    close();
}

void TKXCustomBoiteDeDialogue::DonnerFocusBouton(TKXBDBouton AType) {
    // Without that button the focus goes to the row.
    if (AType < NombreKXBDBoutons && FBoutonsDialogue[AType])
        FBoutonsDialogue[AType]->setFocus();
    else if (FPanelBoutons)
        FPanelBoutons->setFocus();
}

int TKXCustomBoiteDeDialogue::ShowModal() {
    // A box may be freed while it shows (a message that frees itself once closed): its
    // result is then taken from what it left, never from the freed object.
    TKXBDBouton resultat = KXBAucun;
    // The destructor writes the result through this pointer if the box is freed during exec.
    FResultatSiLiberee = &resultat;
    const QPointer<TKXCustomBoiteDeDialogue> garde(this);
    exec();
    // The guard is null once the box has been destroyed; from here on no member may be read, so
    // the local copy is used.
    if (!garde) return ResultatModal(resultat);
    // The local variable ends with this call; a pointer left behind would make a later destructor
    // write to dead memory.
    FResultatSiLiberee = nullptr;
    return ResultatModal(FResultat);
}

void TKXCustomBoiteDeDialogue::Afficher(bool) {
    // The argument has no effect: the box is always modal here and its result is dropped.
    ShowModal();
}

void TKXCustomBoiteDeDialogue::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The background is filled first, as the rounded border is drawn over it.
    p.fillRect(rect(), VersQColor(FCouleurFond));
    FArrondi.AppliquerArrondis(true, &p, FRegion, rect(), false);
}

void TKXCustomBoiteDeDialogue::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Disposer();
}

void TKXCustomBoiteDeDialogue::keyPressEvent(QKeyEvent* e) {
    // Handled before QDialog, whose own Escape would close the box without setting FResultat.
    if (e->key() == Qt::Key_Escape) {
        FResultat = ResultatEchap();
        close();
        return;
    }
    // Buttons and check boxes get the key before QDialog, and a key they take stops here.
    if (TKXbsSkinButton::ToucheDialogueFiche(this, e) || TKXCustomCBRB::ToucheDialogueFiche(this, e)) return;
    QDialog::keyPressEvent(e);
}

void TKXCustomBoiteDeDialogue::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        // The window has no system frame to drag it by, so a left press on the background starts
        // the move.
        SystemeFenetres().DemarrerDeplacement(this);
        return;
    }
    QDialog::mousePressEvent(e);
}

bool TKXCustomBoiteDeDialogue::eventFilter(QObject* AObjet, QEvent* AEvent) {
    // A press on the band's background drags the dialog.
    if (AObjet == FBarreDeTitre && AEvent->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
        SystemeFenetres().DemarrerDeplacement(this);
        // Returning true keeps the press from the band, since the move has taken it over.
        return true;
    }
    return QDialog::eventFilter(AObjet, AEvent);
}

TKXCustomBoiteDeDialogue* BoiteDeDialogueParente(QObject* AControl) {
    auto* w = qobject_cast<QWidget*>(AControl);
    // The search starts at the parent, so a dialog passed in isn't its own answer; null or an
    // object that isn't a widget gives null.
    for (w = w ? w->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* d = dynamic_cast<TKXCustomBoiteDeDialogue*>(w)) return d;
    return nullptr;
}

// --- The skinned dialog box ---

TKXCustomSkinBoiteDeDialogue::TKXCustomSkinBoiteDeDialogue(QWidget* AOwner)
    : TKXCustomSkinBoiteDeDialogue(AOwner, 0, QString(), nullptr, nullptr) {}

TKXCustomSkinBoiteDeDialogue::TKXCustomSkinBoiteDeDialogue(QWidget* AOwner, TKXBDBoutons ABoutons,
                                                           const QString& ACaption,
                                                           TKXCustomFrameClass AClassOfCadre,
                                                           TKXbsSkinData* ASkinData)
    : TKXCustomBoiteDeDialogue(AOwner, 0) {
    Initialiser(ABoutons, ACaption, AClassOfCadre, QImage(), ASkinData);
    // The application object gets the state changes watched in eventFilter. The filter goes in
    // last, when the band it acts on exists.
    QCoreApplication::instance()->installEventFilter(this);
}

TKXCustomSkinBoiteDeDialogue::~TKXCustomSkinBoiteDeDialogue() {
    QCoreApplication::instance()->removeEventFilter(this);
}

void TKXCustomSkinBoiteDeDialogue::Initialiser(TKXBDBoutons ABoutons, const QString& ACaption,
                                               TKXCustomFrameClass AClassOfCadre, const QImage& AImage,
                                               TKXbsSkinData* ASkinData) {
    TKXCustomBoiteDeDialogue::Initialiser(ABoutons, ACaption, AClassOfCadre, AImage, ASkinData);
    // Replaces the handler the base Initialiser has just set, so the order of the two calls
    // matters.
    FSkinnable.SetOnInitialiseSkinData([this](TKXbsSkinData* d) { AppliquerSkin(d); });
    // The base has already given the skin to FSkinnable, before the handler above was in place, so
    // the first colours are applied by hand.
    if (ASkinData) {
        SetCouleurFond(ASkinData->SkinJeuxCouleurs().CouleurLight);
        FArrondi.GetCouleurBordure().SetCouleurActive(ASkinData->SkinJeuxCouleurs().CouleurFoncee);
    }
}

TKXCustomPanelTitre* TKXCustomSkinBoiteDeDialogue::CreerBarreDeTitre() {
    auto* barre = new TKXSkinPanelTitreDlg(this);
    QFont police = barre->font();
    police.setPointSize(9);
    barre->setFont(police);
    return barre;
}

void TKXCustomSkinBoiteDeDialogue::AppliquerSkin(TKXbsSkinData* ASkinData) {
    SetCouleurFond(ASkinData->SkinJeuxCouleurs().CouleurLight);
    FArrondi.GetCouleurBordure().SetCouleurActive(ASkinData->SkinJeuxCouleurs().CouleurFoncee);
    // The gap between buttons depends on whether there is a skin, so they are placed again.
    PlacerBoutons();
}

void TKXCustomSkinBoiteDeDialogue::ActiverBarreDeTitre(bool AActif) {
    // The band is told only of a real change; a band of another class has no active state to set
    // here.
    if (auto* barre = dynamic_cast<TKXSkinPanelTitreDlg*>(FBarreDeTitre); barre && barre->Active() != AActif)
        barre->SetActive(AActif);
    update();
}

void TKXCustomSkinBoiteDeDialogue::changeEvent(QEvent* e) {
    TKXCustomBoiteDeDialogue::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) ActiverBarreDeTitre(isActiveWindow());
}

bool TKXCustomSkinBoiteDeDialogue::eventFilter(QObject* AObjet, QEvent* AEvent) {
    if (AObjet == QCoreApplication::instance() && AEvent->type() == QEvent::ApplicationStateChange) {
        const auto etat = static_cast<QApplicationStateChangeEvent*>(AEvent)->applicationState();
        // The band is active only when both the application and this window are. Application
        // changes are watched besides the window's own, handled in changeEvent.
        ActiverBarreDeTitre(etat == Qt::ApplicationActive && QApplication::activeWindow() == this);
        // Returning false lets the application and other filters see the event too.
        return false;
    }
    // The base still needs the band's events, to drag the box.
    return TKXCustomBoiteDeDialogue::eventFilter(AObjet, AEvent);
}

}  // namespace orv
