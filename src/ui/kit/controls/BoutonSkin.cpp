/*
 * Implements a button whose flags (down, hot, focus, mouse held) are set by events and read back
 * when it paints, either from a skin element or as a flat face. Mouse, keyboard and dialog keys
 * all end in DeclencherClic, which closes the dialog if asked and then runs OnClick or the linked
 * action. A change of caption or font goes through CalculerLargeur, which resizes the button and
 * lets AlignerGroupe shift its neighbours. Toggle groups and alignment groups are separate: both
 * are found by scanning the parent's children, each with its own index.
 */
#include "ui/kit/controls/BoutonSkin.h"

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/skin/FichierSkin.h"

namespace orv {

namespace {

// TColor holds blue in the high byte and red in the low one, which is why 0x800000 is navy;
// VersQColor converts these values before they reach Qt.
constexpr TColor CouleurCadreBouton = 0x800000;  // navy
constexpr TColor CouleurFondEnfonce = 0xB59385;  // down, hot or focused
constexpr TColor CouleurFondSurvol = 0xD2BDB6;   // hot or focused
constexpr Qt::KeyboardModifiers TouchesMajuscules = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

// Returns the first named state that has a non-empty rectangle. With {"enfonce", "survol",
// "normal"} and an element defining only "normal", the down state is drawn with the normal
// picture. An empty result means none of the names is defined.
QRect EtatOuRepli(const TElementSkin& AElement, std::initializer_list<const char*> ANoms) {
    for (const char* nom : ANoms) {
        const QRect r = AElement.Etats.value(QString::fromLatin1(nom));
        if (!r.isEmpty()) return r;
    }
    return {};
}

}  // namespace

TKXbsSkinButton::TKXbsSkinButton(QWidget* AParent) : QWidget(AParent), FSkinnable(this) {
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(8);
    setFont(police);
    resize(75, 26);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

TKXbsSkinButton::~TKXbsSkinButton() = default;

void TKXbsSkinButton::SetSkinData(TKXbsSkinData* ASkinData) {
    FSkinData = ASkinData;
    FElementCherche = false;
    FIndexElement = -1;
    // Looked up at once rather than at the next paint, so that the element's font, and the width
    // that depends on it, are already in place.
    ElementSkin();
    update();
}

// A negative index asks for a new lookup at the next ElementSkin call, which also applies the
// element's font again.
void TKXbsSkinButton::SetIndexElementSkin(int AIndex) {
    FIndexElement = AIndex;
    FElementCherche = AIndex < 0 ? false : FElementCherche;
}

// The element is fetched from the skin data on every call, but the font is adopted only on the
// first call after a reset. If that first lookup found nothing, FIndexElement stays at -1 and the
// answer is null until SetSkinData or a negative SetIndexElementSkin resets it.
const TElementSkin* TKXbsSkinButton::ElementSkin() {
    if (!FSkinData) return nullptr;
    const TElementSkin* e = FSkinData->Element(SkinDataName);
    if (!FElementCherche) {
        // Read once: the element's font becomes the button's where it differs.
        FElementCherche = true;
        FIndexElement = e ? 0 : -1;
        if (e) {
            QFont f(e->Police);
            f.setPointSize(e->TaillePolice);
            f.setBold(e->Gras);
            // Changing the font can resize the button, and resizeEvent calls ElementSkin again.
            // FElementCherche is already true by then, which stops the recursion.
            if (GetUseSkinFont() && f != font()) SetFontButton(f);
        }
    }
    return FIndexElement < 0 ? nullptr : e;
}

void TKXbsSkinButton::SetCaption(const QString& ACaption) {
    if (ACaption == FCaption) return;
    FCaption = ACaption;
    CalculerLargeur();
    update();
}

void TKXbsSkinButton::SetFontButton(const QFont& AFont) {
    setFont(AFont);  // the font change recomputes the width
}

void TKXbsSkinButton::SetDefault(bool ADefault) {
    FDefault = ADefault;
    update();
}

void TKXbsSkinButton::SetCanFocused(bool ACanFocused) {
    FCanFocused = ACanFocused;
    setFocusPolicy(ACanFocused ? Qt::StrongFocus : Qt::NoFocus);
}

void TKXbsSkinButton::SetDown(bool ADown) {
    if (ADown == FDown) return;
    FDown = ADown;
    update();
    // With AllowAllUp several members may be down together, so the others are left alone.
    // Releasing a button never affects the group either.
    if (!ADown || FGroupIndex == 0 || FAllowAllUp || !parentWidget()) return;
    for (QObject* o : parentWidget()->children())
        if (auto* b = dynamic_cast<TKXbsSkinButton*>(o);
            b && b != this && b->FGroupIndex == FGroupIndex && b->FDown) {
            // The field is written directly; the release of another member fires no click.
            b->FDown = false;
            b->update();
        }
}

void TKXbsSkinButton::SetGroupIndex(int AGroupIndex) {
    FGroupIndex = AGroupIndex;
    // Only turned off here: going back to group 0 does not restore CanFocused.
    if (AGroupIndex != 0) SetCanFocused(false);
    update();
}

void TKXbsSkinButton::SetGlyph(const QImage& AGlyph) {
    // A deep copy, so the button does not depend on pixel memory the caller may own and free.
    FGlyph = AGlyph.copy();
    update();
}

void TKXbsSkinButton::SetNumGlyphs(int ANumGlyphs) {
    FNumGlyphs = std::clamp(ANumGlyphs, 1, 4);
    update();
}

void TKXbsSkinButton::SetMargin(int AMargin) {
    if (AMargin < -1) return;
    FMargin = AMargin;
    update();
}

void TKXbsSkinButton::SetCharteGraphique(bool ACharte) {
    if (ACharte == FCharteGraphique) return;
    FCharteGraphique = ACharte;
    CalculerLargeur();
}

void TKXbsSkinButton::SetGroupeAlignement(TGroupeAlignement AGroupe) {
    if (AGroupe == FGroupeAlignement) return;
    FGroupeAlignement = AGroupe;
    if (FGroupeAlignementIndex == -1) return;
    // Members share one side, but nothing moves until the next AlignerGroupe.
    for (TKXbsSkinButton* b : MembresGroupe()) b->FGroupeAlignement = AGroupe;
}

void TKXbsSkinButton::SetGroupeAlignementIndex(int AIndex) {
    if (AIndex == FGroupeAlignementIndex) return;
    FGroupeAlignementIndex = AIndex;
    if (AIndex != -1) AlignerGroupe();
}

// A skinned button holding the focus takes Enter for itself, so another button's Default counts
// only while the focus is elsewhere, in an edit field for instance.
bool TKXbsSkinButton::DefautActif() const {
    const QWidget* focus = window()->focusWidget();
    if (focus == this) return true;
    if (dynamic_cast<const TKXbsSkinButton*>(focus)) return false;
    return FDefault;
}

// Picks the strip position from what the strip really contains. Hot without down needs four
// glyphs: with three it falls through to 1. A disabled button gives 2 when there are at least two
// glyphs, and 1 with a single one.
int TKXbsSkinButton::EtatGlyphe(bool ADown, bool AHot, bool AEnabled, int ANumGlyphs) {
    if (ADown && AHot && ANumGlyphs >= 3) return 3;
    if (AHot && ANumGlyphs >= 4) return 4;
    return AEnabled || ANumGlyphs < 2 ? 1 : 2;
}

int TKXbsSkinButton::EtatGlyphe() const {
    return EtatGlyphe(FDown, FHot, isEnabled(), FNumGlyphs);
}

// done() ends the dialog's event loop but returns here first, so the handler or action below still
// runs before exec() returns to its caller. A button that cannot take the focus, such as a group
// member, leaves the dialog open.
void TKXbsSkinButton::DeclencherClic() {
    if (FCanFocused && ModalResult != 0)
        if (auto* dialogue = qobject_cast<QDialog*>(window())) dialogue->done(ModalResult);
    // OnClick is never the action's own handler here, so when it is set it fires instead.
    if (OnClick)
        OnClick();
    else if (FAction)
        FAction->trigger();
}

void TKXbsSkinButton::SetAction(QAction* AAction) {
    if (AAction == FAction) return;
    disconnect(FLienChangement);
    disconnect(FLienDestruction);
    FAction = AAction;
    // Unlinking leaves the caption, enabled state and visibility as the last action set them.
    if (!FAction) return;
    FLienChangement = connect(FAction, &QAction::changed, this, [this] { ActionChangee(); });
    // destroyed is emitted from the QObject destructor, when the QAction part is already gone: the
    // handler may only forget the pointer, not read the action.
    FLienDestruction = connect(FAction, &QObject::destroyed, this, [this] {
        disconnect(FLienChangement);
        FAction = nullptr;
    });
    ActionChangee();
}

void TKXbsSkinButton::ActionChangee() {
    SetCaption(FAction->text());
    setEnabled(FAction->isEnabled());
    setToolTip(FAction->toolTip());
    // isHidden() is the button's own flag, whereas isVisible() would also be false under a hidden
    // parent. setVisible is called only when button and action disagree.
    if (isHidden() == FAction->isVisible()) setVisible(FAction->isVisible());
    // A glyph already present wins, including one taken from an earlier icon.
    if (!FGlyph.isNull() || FAction->icon().isNull()) return;
    // The image on fuchsia, the colour the glyph drawing leaves out.
    const QList<QSize> tailles = FAction->icon().availableSizes();
    const QSize taille = tailles.isEmpty() ? QSize(16, 16) : tailles.first();
    QImage glyphe(taille, QImage::Format_ARGB32);
    glyphe.fill(QColor(255, 0, 255));
    QPainter p(&glyphe);
    FAction->icon().paint(&p, glyphe.rect());
    p.end();
    SetGlyph(glyphe);
}

// Answers true only when the button has been clicked. Enter depends on DefautActif alone, while
// Escape and the accelerator also require a focusable button that is visible within its window.
bool TKXbsSkinButton::ToucheDialogue(int AKey, Qt::KeyboardModifiers AModifiers) {
    if (!isEnabled()) return false;
    if (AKey == Qt::Key_Return || AKey == Qt::Key_Enter) {
        if (!DefautActif()) return false;
    } else if (AKey == Qt::Key_Escape) {
        if (!Cancel || !FCanFocused || (AModifiers & TouchesMajuscules) || !isVisibleTo(window()))
            return false;
    } else {
        // The caption's accelerator, with or without Alt.
        const QKeySequence mnemonique = QKeySequence::mnemonic(FCaption);
        // mnemonic() gives Alt plus the letter, so only its key part is compared. For "E&xit", X
        // and Alt+X click the button, but Ctrl+X and Shift+X do not.
        if (mnemonique.isEmpty() || !FCanFocused || !isVisibleTo(window()) ||
            mnemonique[0].key() != Qt::Key(AKey) || (AModifiers & ~Qt::AltModifier & TouchesMajuscules))
            return false;
        // The focus moves before the click, so the field being left handles its loss of focus
        // before the click's handler runs.
        setFocus(Qt::ShortcutFocusReason);
    }
    DeclencherClic();
    return true;
}

// The first button that takes the key ends the search. The loop must not go on after a click,
// since the handler may have destroyed widgets still in the list.
bool TKXbsSkinButton::ToucheDialogueFiche(QWidget* AFiche, QKeyEvent* AEvent) {
    if (!AFiche || !AEvent) return false;
    // Without Q_OBJECT our classes have no meta-object of their own: findChildren<T> would
    // take every widget for one.
    for (QWidget* w : AFiche->findChildren<QWidget*>())
        if (auto* b = dynamic_cast<TKXbsSkinButton*>(w);
            b && b->ToucheDialogue(AEvent->key(), AEvent->modifiers()))
            return true;
    return false;
}

int TKXbsSkinButton::LargeurCharte() const {
    // The caption as written, "&" included, as the width was always measured.
    const int texte = QFontMetrics(font()).horizontalAdvance(FCaption);
    // Adds 30 pixels around a caption of up to 25 characters and 60 from 26 on, with a floor of
    // 75. A short text 40 pixels wide gives 75, and one of 100 pixels gives 130.
    return std::max(texte + (FCaption.size() < 26 ? 30 : 60), 75);
}

// Resizes the button to its caption while telling a minimum set from outside (FMinimumDemande)
// from the one set here (FMinimumPose). With 80 asked and a caption needing 120, the minimum
// becomes 120. When the caption then needs only 90, the current 120 is recognised as this method's
// own, so the request is still 80 and the minimum drops to 90.
void TKXbsSkinButton::CalculerLargeur() {
    if (!FCharteGraphique) return;
    // A layout keeps a minimum given explicitly over the hint: below the window's default size
    // it would squeeze the button to it and cut the caption. The minimum asked is raised to
    // the caption's width (never past the maximum), and comes back when the caption shrinks.
    if (minimumWidth() != FMinimumPose) FMinimumDemande = minimumWidth();
    int minimum = minimumWidth();
    if (FMinimumDemande > 0)
        minimum = FMinimumPose = std::min(std::max(FMinimumDemande, LargeurCharte()), maximumWidth());
    // Lowered before the button shrinks and raised once it has grown: a minimum raised first
    // would widen it from its left edge.
    if (minimum < minimumWidth()) setMinimumWidth(minimum);
    // A layout places the button from its hints: it must learn the new width.
    updateGeometry();
    // The width the button gets is bounded by its minimum and maximum: a right-aligned one
    // keeps its right edge from what it really was, or each change of caption would move it.
    const int w = std::clamp(LargeurCharte(), minimum, std::max(minimum, maximumWidth()));
    if (w != width()) {
        // Growing from 75 to 95 at x = 100 moves the left edge to 80, and the right edge stays at
        // 175.
        if (FGroupeAlignement == gaDroite)
            setGeometry(x() + width() - w, y(), w, height());
        else
            resize(w, height());
        if (FGroupeAlignementIndex != -1) AlignerGroupe();
    }
    if (minimum > minimumWidth()) setMinimumWidth(minimum);
}

QSize TKXbsSkinButton::sizeHint() const {
    // Only the width is hinted: the height stays what the layout and the minimum give.
    return FCharteGraphique ? QSize(LargeurCharte(), -1) : QWidget::sizeHint();
}

QSize TKXbsSkinButton::minimumSizeHint() const {
    // A layout never squeezes a charter button below its caption.
    return FCharteGraphique ? QSize(LargeurCharte(), -1) : QWidget::minimumSizeHint();
}

// The result includes this button itself and follows the parent's child order, not the position on
// screen. It is empty without a parent or with index -1.
QList<TKXbsSkinButton*> TKXbsSkinButton::MembresGroupe() const {
    QList<TKXbsSkinButton*> r;
    if (!parentWidget() || FGroupeAlignementIndex == -1) return r;
    for (QObject* o : parentWidget()->children())
        if (auto* b = dynamic_cast<TKXbsSkinButton*>(o);
            b && b->FGroupeAlignementIndex == FGroupeAlignementIndex)
            r << b;
    return r;
}

// Sorts the members by x, then packs them from the anchored end. On the right, with 75-pixel
// buttons at 0, 80 (this one) and 200, the last stays, this one moves to 125 and the first to 50.
// Members between this button and the anchored end keep their place, and y is never changed.
void TKXbsSkinButton::AlignerGroupe() {
    QList<TKXbsSkinButton*> membres = MembresGroupe();
    std::stable_sort(membres.begin(), membres.end(),
                     [](const TKXbsSkinButton* a, const TKXbsSkinButton* b) { return a->x() < b->x(); });
    const int n = int(membres.size());
    if (FGroupeAlignement == gaDroite) {
        // Runs from right to left, because each member is placed against a neighbour whose
        // position must already be final.
        for (int i = n - 2; i >= 0; --i) {
            TKXbsSkinButton* m = membres[i];
            if (m == this || m->x() < x()) m->move(membres[i + 1]->x() - m->width(), m->y());
        }
    } else {
        for (int i = 1; i < n; ++i) {
            TKXbsSkinButton* m = membres[i];
            if (m == this || m->x() > x()) m->move(membres[i - 1]->x() + membres[i - 1]->width(), m->y());
        }
    }
}

// --- Painting ---

void TKXbsSkinButton::paintEvent(QPaintEvent*) {
    FSkinnable.InitSiNecessaire();
    QPainter p(this);
    if (const TElementSkin* e = ElementSkin())
        DessinerAvecSkin(p, *e);
    else
        DessinerSansSkin(p);
}

void TKXbsSkinButton::DessinerSansSkin(QPainter& p) {
    const bool focus = hasFocus();
    // A group member looks down whenever it is down. A lone button takes the down colour only when
    // hot or focused with no mouse press in progress, as when Space is held; a mouse press keeps
    // the hover colour.
    const bool enfonce = FDown && (FGroupIndex != 0 || ((FHot || focus) && !FSourisEnfoncee));
    const QRect r = rect();
    if (enfonce || FHot || focus) {
        p.fillRect(r, VersQColor(enfonce ? CouleurFondEnfonce : CouleurFondSurvol));
        p.setPen(VersQColor(CouleurCadreBouton));
    } else {
        p.fillRect(r, palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Dark));
    }
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom edges just outside the rectangle given, hence the
    // reduction by one.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setFont(font());
    p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Dark));
    DessinerGlypheEtTexte(p, r, FMargin, FDown, EtatGlyphe(), FNumGlyphs, FGlyph, FCaption, Layout, Spacing);
}

void TKXbsSkinButton::DessinerEtatSkin(QImage& AImage, const QRect& ASource, bool AHot, bool ADown) {
    const TElementSkin* e = ElementSkin();
    const QImage* image = FSkinData && e ? FSkinData->ImageSkin(e->Image) : nullptr;
    QPainter p(&AImage);
    if (image) DessinerEtatElement(p, *image, *e, ASource, AImage.rect());
    QFont f = font();
    if (e && GetUseSkinFont()) {
        f = QFont(e->Police);
        f.setPointSize(e->TaillePolice);
        f.setBold(e->Gras);
    }
    // Each state's colour falls back to "normal", and "normal" to black, so an element may define
    // only some of them.
    TColor couleur = e ? e->CouleursTexte.value(QStringLiteral("normal"), clBlack) : clBlack;
    if (!isEnabled()) {
        // FSkinData needs to be set here; paintEvent takes the skinned path only once ElementSkin
        // has found an element in it.
        couleur = FSkinData->SkinJeuxCouleurs().CouleurMoyen1;
    } else if (ADown && AHot) {
        couleur = e ? e->CouleursTexte.value(QStringLiteral("enfonce"), couleur) : couleur;
        f.setBold(true);
    } else if (AHot) {
        couleur = e ? e->CouleursTexte.value(QStringLiteral("survol"), couleur) : couleur;
        f.setBold(true);
    }
    p.setFont(f);
    p.setPen(VersQColor(couleur));
    DessinerGlypheEtTexte(p, AImage.rect(), FMargin, ADown, EtatGlyphe(), FNumGlyphs, FGlyph, FCaption,
                          Layout, Spacing);
}

void TKXbsSkinButton::DessinerAvecSkin(QPainter& p, const TElementSkin& AElement) {
    // The parent's background goes first, since the state is drawn on a transparent image and
    // shows it wherever the skin is not opaque.
    DessinerFondParent(p, this);
    QImage b(size(), QImage::Format_ARGB32_Premultiplied);
    b.fill(Qt::transparent);
    const QRect contenu = rect().marginsRemoved(AElement.Marges).adjusted(0, 0, -1, 0);
    QRect focus = contenu;
    const QRect normal = EtatOuRepli(AElement, {"normal"});
    const QRect survol = EtatOuRepli(AElement, {"survol", "normal"});
    const QRect enfonce = EtatOuRepli(AElement, {"enfonce", "survol", "normal"});
    const QRect inactif = EtatOuRepli(AElement, {"inactif"});
    // A disabled button without an "inactif" picture uses the ordinary ones; DessinerEtatSkin
    // still gives its text the disabled colour.
    if (isEnabled() || inactif.isEmpty()) {
        if (FDown) {
            DessinerEtatSkin(b, enfonce, true, true);
            focus.adjust(-5, -5, 5, 5);
        } else if (FHot) {
            DessinerEtatSkin(b, survol, true, false);
            focus.adjust(-3, -3, 3, 3);
        } else {
            DessinerEtatSkin(b, normal, false, false);
            focus.adjust(-1, -1, 1, 1);
        }
    } else {
        DessinerEtatSkin(b, inactif, false, false);
    }
    p.drawImage(0, 0, b);
    // The focus frame widens with the state (1, 3 or 5 pixels) and is cut to the button's bounds.
    if (hasFocus() && FCanFocused) DessinerRectanglePointille(p, focus & rect(), clWhite, false);
}

void TKXbsSkinButton::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The rounded mask is built for an exact size, so it has to be made again at every resize.
    if (ElementSkin())
        setMask(CreerRegionControle(size(), TGenreRegionControle::Arrondi));
    else
        clearMask();
}

// --- Mouse and keyboard ---

void TKXbsSkinButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    if (FCanFocused && window()->focusWidget() != this) {
        setFocus(Qt::MouseFocusReason);
        if (window()->focusWidget() != this) return;  // the focus was refused: the press is dropped
    }
    FSourisEnfoncee = true;
    if (!FDown) {
        FHot = true;
        SetDown(true);
        FPresseDansGroupe = false;
        // A group member clicks on the press, not on the release. FPresseDansGroupe was cleared
        // just before, so releasing this same press does not bring it up again.
        if (FGroupIndex != 0) DeclencherClic();
    } else if (FGroupIndex != 0) {
        // Already down before this press: only such a press may bring the member up on release,
        // and only with AllowAllUp.
        FPresseDansGroupe = true;
    }
}

void TKXbsSkinButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !FSourisEnfoncee) return QWidget::mouseReleaseEvent(e);
    FSourisEnfoncee = false;
    const bool dedans = rect().contains(e->position().toPoint());
    const bool clic = FGroupIndex == 0 || (FDown && FAllowAllUp && FPresseDansGroupe);
    FPresseDansGroupe = false;
    if (!clic) return;
    // The button comes up even when the pointer has left it; only the click depends on releasing
    // inside.
    SetDown(false);
    // Last: the click's handler may close the form and delete the button with it.
    if (dedans) DeclencherClic();
}

void TKXbsSkinButton::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends a double click in place of the second press. Without this, the second of two quick
    // clicks would be lost.
    mousePressEvent(e);
}

void TKXbsSkinButton::keyPressEvent(QKeyEvent* e) {
    if (FCanFocused && e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        // Space only lowers the button; the click comes with the key's release. Enter below clicks
        // at once.
        SetDown(true);
        return;
    }
    if (FCanFocused && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        DeclencherClic();
        return;
    }
    // Keys the button does not use itself are offered to the whole window, skinned buttons first,
    // and go to Qt's default handling only if nobody takes them.
    if (ToucheDialogueFiche(window(), e) || TKXCustomCBRB::ToucheDialogueFiche(window(), e)) return;
    QWidget::keyPressEvent(e);
}

void TKXbsSkinButton::keyReleaseEvent(QKeyEvent* e) {
    if (FCanFocused && e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        SetDown(false);
        DeclencherClic();
        return;
    }
    QWidget::keyReleaseEvent(e);
}

void TKXbsSkinButton::enterEvent(QEnterEvent* e) {
    FHot = isEnabled();
    update();
    QWidget::enterEvent(e);
}

void TKXbsSkinButton::leaveEvent(QEvent* e) {
    FHot = false;
    update();
    QWidget::leaveEvent(e);
}

void TKXbsSkinButton::focusInEvent(QFocusEvent* e) {
    update();
    QWidget::focusInEvent(e);
}

void TKXbsSkinButton::focusOutEvent(QFocusEvent* e) {
    // The release of a held Space would go to the newly focused widget, so a lone button must come
    // up here or it would stay down. Group members keep their state.
    if (FDown && FGroupIndex == 0) SetDown(false);
    update();
    QWidget::focusOutEvent(e);
}

void TKXbsSkinButton::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) {
        // Cleared in both directions: a button enabled under the pointer becomes hot only when the
        // pointer next enters it or presses it.
        FHot = false;
        update();
    } else if (e->type() == QEvent::FontChange) {
        // SetFontButton relies on this to adjust the width, and so does a font inherited from the
        // parent.
        CalculerLargeur();
    }
    QWidget::changeEvent(e);
}

}  // namespace orv
