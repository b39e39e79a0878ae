/*
 * Draws a strip of tabs over a layout object and turns mouse events into activations, hover
 * changes and popup menus. Painting, hit tests and popup placement read the same tab list, so it
 * must be laid out after a rebuild and before buttons are placed or points tested. Mouse moves
 * mark a tab as hovered and hand it to one process-wide timer, whose ticks open or close the popup
 * or leave the tab. A click goes through the owner's permission callback, then the layout, then
 * the activation notices. The derived strip adds a row of display buttons on the current tab,
 * rebuilt when a tab becomes current.
 */
#include "ui/kit/workspace/ControleOnglets.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "ui/kit/skin/Couleurs.h"

namespace orv {

namespace {

// Painting and hit tests shift between strip and tab coordinates by this offset, so both must use
// it or clicks would miss the drawn shapes.
constexpr int cHautOnglets = 3;  // the tabs' top in the strip

QFont PoliceGras(const QFont& AFont) {
    QFont f(AFont);
    f.setBold(true);
    return f;
}

}  // namespace

// One instance serves the whole process, so a single tab is followed at a time: an entry into
// another strip takes the timer over from the previous one.
TMinuterieBandes& TMinuterieBandes::Instance() {
    static TMinuterieBandes minuterie;
    return minuterie;
}

int64_t TMinuterieBandes::Temps() const {
    if (Maintenant) return Maintenant();
    // The clock starts at the first call that reads it, so the values are only good for
    // differences, not as a time of day.
    static QElapsedTimer horloge = [] {
        QElapsedTimer h;
        h.start();
        return h;
    }();
    return horloge.elapsed() + 1;  // 0 stands for "no popup closed yet"
}

// The timer does not exist before the first entry into a tab, and that counts as stopped.
bool TMinuterieBandes::EnMarche() const {
    return FTimer && FTimer->isActive();
}

void TMinuterieBandes::Entree(TKXControleCollectionAffichage* ABande, TObjetAffichage* AObjet) {
    // FTimer is a guarded pointer: it turns null when the application frees the timer, while this
    // static object lives on.
    if (!FTimer) {
        // Freed with the application.
        FTimer = new QTimer(QCoreApplication::instance());
        FTimer->setInterval(TMinuterieOnglets::cIntervalle);
        QObject::connect(FTimer, &QTimer::timeout, FTimer, [this] { Tick(); });
    }
    // The strip and its tab are set before the start, because a tick reads both. Starting a timer
    // that already runs restarts its interval, so the first tick comes a full interval after this
    // entry.
    FBande = ABande;
    FEtat.Entree(AObjet);
    FTimer->start();
}

// Stops the ticks but keeps the strip and the tab, so Bande() still answers the last strip
// entered. Callers compare it with themselves before stopping, to leave another strip's hover
// alone.
void TMinuterieBandes::Arreter() {
    if (FTimer) FTimer->stop();
}

// Gathers what the state machine needs to know about cursor, popup and tab, lets it decide, and
// carries out its one answer. The tab is looked up by object at each tick, since a rebuild may
// have moved it to another index or removed it.
void TMinuterieBandes::Tick() {
    TKXControleCollectionAffichage* bande = FBande;
    const auto* objet = static_cast<const TObjetAffichage*>(FEtat.Onglet());
    const int index = bande ? bande->FDispo.IndexDe(objet) : -1;
    TMinuterieOnglets::TypeEtatCurseur etat;
    // A tab that is gone is reported as an inactive application, without asking for the real
    // state. The cursor fields then keep their defaults.
    etat.ApplicationActive =
        index >= 0 && (ApplicationActive ? ApplicationActive()
                                         : QGuiApplication::applicationState() == Qt::ApplicationActive);
    // The active popup may be a menu that this strip did not open; it counts as a visible menu all
    // the same.
    QWidget* popup = QApplication::activePopupWidget();
    etat.MenuVisible = qobject_cast<QMenu*>(popup) != nullptr;
    bool appuye = false;
    if (index >= 0) {
        const QPoint curseur = PositionCurseur ? PositionCurseur() : QCursor::pos();
        const QPoint local = bande->mapFromGlobal(curseur);
        // The popup's geometry is in screen coordinates, so it is tested with the unmapped cursor.
        // A popup covering part of the strip wins: the cursor is then on the menu and not on the
        // strip.
        etat.SurUnMenu = etat.MenuVisible && popup->geometry().contains(curseur);
        etat.SurLaBande = !etat.SurUnMenu && bande->isVisible() && bande->rect().contains(local);
        etat.DansOnglet = bande->PointDansOnglet(index, local);
        etat.DansZonePassage = bande->DansZonePassage(index, local);
        appuye = bande->FDispo.ListeOnglets[size_t(index)].Appuye;
    }
    switch (FEtat.Tick(Temps(), etat, appuye)) {
        case TMinuterieOnglets::TypeAction::Rien:
            break;
        case TMinuterieOnglets::TypeAction::OuvrirMenu:
            bande->OuvrirMenu(index);
            break;
        case TMinuterieOnglets::TypeAction::FermerMenu:
            // What Escape does to a popup.
            popup->close();
            break;
        case TMinuterieOnglets::TypeAction::Sortie:
            bande->SortieOnglet(index);
            break;
        case TMinuterieOnglets::TypeAction::Arret:
            Arreter();
            break;
    }
}

// Runs while the popup is closing. The state machine gets the time and whether the cursor is still
// in the tab, and answers whether the tab is to be left.
void TMinuterieBandes::MenuFerme(TKXControleCollectionAffichage* ABande) {
    if (FBande != ABande) return;
    const auto* objet = static_cast<const TObjetAffichage*>(FEtat.Onglet());
    const int index = ABande->FDispo.IndexDe(objet);
    const QPoint local = ABande->mapFromGlobal(PositionCurseur ? PositionCurseur() : QCursor::pos());
    const bool dedans = index >= 0 && ABande->PointDansOnglet(index, local);
    // QuitterOnglet is called directly, because SortieOnglet refuses to leave a tab while it sees
    // a menu open.
    if (FEtat.MenuFerme(Temps(), dedans) && index >= 0) ABande->QuitterOnglet(index);
    Arreter();
}

TKXControleCollectionAffichage::TKXControleCollectionAffichage(QWidget* AParent, bool AOngletsGroupe)
    : QWidget(AParent),
      FDispo([this](const QString& s) { return QFontMetrics(font()).horizontalAdvance(s); }, AOngletsGroupe) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    setFont(f);
    PoliceCourant = PoliceInactive = PoliceSurvol = PoliceGras(f);
    FDispo.Chevauchement = 5;
    FDispo.RayonCourbure = 13;
    FDispo.MargeTexte = 10;
    // A virtual call in a constructor reaches this class's own version, so the height here is 20 +
    // 3 = 23 even for a derived strip, which has to set its own height afterwards.
    setFixedHeight(FHauteurOnglet + HauteurSousOnglets());
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
}

TKXControleCollectionAffichage::~TKXControleCollectionAffichage() {
    TMinuterieBandes& minuterie = TMinuterieBandes::Instance();
    // The shared timer is stopped only when it follows this strip; it may be serving another one.
    if (minuterie.Bande() == this) minuterie.Arreter();
}

void TKXControleCollectionAffichage::SetHauteurOnglet(int AHauteur) {
    FHauteurOnglet = AHauteur;
    setFixedHeight(AHauteur + HauteurSousOnglets());
}

// Drops the hover before changing collection, since the followed tab may not exist in the new one.
// Rafraichir skips this step to keep the hover alive.
void TKXControleCollectionAffichage::AffecterCollection(TCollectionAffichage* ACollection) {
    TMinuterieBandes& minuterie = TMinuterieBandes::Instance();
    if (minuterie.Bande() == this) minuterie.Arreter();
    Reconstruire(ACollection);
}

void TKXControleCollectionAffichage::Reconstruire(TCollectionAffichage* ACollection) {
    FDispo.Enabled = isEnabled();
    const int courant = FDispo.AffecterCollection(ACollection);
    // Placed before the activation notice, because the derived strip computes its buttons from the
    // tab's left edge.
    Placer();
    // Also reached from Rafraichir, so OnPageActivate is raised again even if the current object
    // did not change. A handler that calls Rafraichir would therefore come back here without end.
    if (courant >= 0 && isEnabled()) OngletActive(courant, true);
    update();
}

void TKXControleCollectionAffichage::Rafraichir() {
    if (!FDispo.CollectionAffichee()) return;
    // The hovered tab stays hovered, and the hover timer keeps running.
    const int survole = IndexSurvole();
    // The hovered tab is remembered by its object, not its index: if an object was added or
    // hidden, the same index may now be another tab.
    const TObjetAffichage* objet =
        survole >= 0 ? FDispo.ListeOnglets[size_t(survole)].ObjetAffichage : nullptr;
    Reconstruire(FDispo.CollectionAffichee());
    if (const int i = FDispo.IndexDe(objet); i >= 0) FDispo.ListeOnglets[size_t(i)].Survole = true;
}

int TKXControleCollectionAffichage::IndexSurvole() const {
    for (size_t i = 0; i < FDispo.ListeOnglets.size(); ++i)
        if (FDispo.ListeOnglets[i].Survole) return int(i);
    return -1;
}

bool TKXControleCollectionAffichage::PointDansOnglet(int AIndex, const QPoint& APoint) const {
    if (AIndex < 0 || AIndex >= int(FDispo.ListeOnglets.size())) return false;
    const TOngletDispose& o = FDispo.ListeOnglets[size_t(AIndex)];
    // Region is expressed from the tab's own top-left corner. For a tab at left 40, the strip
    // point (50, 10) becomes (10, 7).
    return Region(o).contains(QPointF(APoint - QPoint(o.Gauche, cHautOnglets)));
}

bool TKXControleCollectionAffichage::DansZonePassage(int AIndex, const QPoint& APoint) const {
    if (AIndex < 0 || AIndex >= int(FDispo.ListeOnglets.size())) return false;
    const TOngletDispose& o = FDispo.ListeOnglets[size_t(AIndex)];
    // Five pixels directly below the tab, to let the mouse travel to the popup. With 20 px tabs
    // this covers y 23 to 27, which is already outside the 23 px high base strip; with the derived
    // strip's 21 px tabs it is 24 to 28, inside it.
    return QRect(o.Gauche, cHautOnglets + FHauteurOnglet, o.Largeur, 5).contains(APoint);
}

void TKXControleCollectionAffichage::EntreeOnglet(int AIndex) {
    if (AIndex < 0 || AIndex >= int(FDispo.ListeOnglets.size()) || !isEnabled()) return;
    TOngletDispose& o = FDispo.ListeOnglets[size_t(AIndex)];
    if (!o.Enabled) return;
    // Other hovered tabs are left first, so their OnPageLeave comes before this tab's OnPageEnter.
    for (int i = 0; i < int(FDispo.ListeOnglets.size()); ++i)
        if (i != AIndex && FDispo.ListeOnglets[size_t(i)].Survole) SortieOnglet(i);
    o.Survole = true;
    if (OnPageEnter) OnPageEnter(this, o.ObjetAffichage);
    update();
    TMinuterieBandes::Instance().Entree(this, o.ObjetAffichage);
}

void TKXControleCollectionAffichage::SortieOnglet(int AIndex) {
    if (AIndex < 0 || AIndex >= int(FDispo.ListeOnglets.size())) return;
    if (!FDispo.ListeOnglets[size_t(AIndex)].Enabled) return;
    // While a popup is open, the tab stays hovered: the timer decides when to close it. The
    // strip hears of the mouse leaving while its own popup is being shown.
    if (FMenuActif || qobject_cast<QMenu*>(QApplication::activePopupWidget())) return;
    TMinuterieBandes& minuterie = TMinuterieBandes::Instance();
    // A normal exit ends the timer's watch and tells the state machine too; otherwise a later tick
    // would still act for a tab the mouse has left.
    if (minuterie.Bande() == this) {
        minuterie.Arreter();
        minuterie.Etat().Sortie(false);
    }
    QuitterOnglet(AIndex);
}

// Needs a valid index, which both callers check. Does nothing on a tab that is not hovered, so
// OnPageLeave is raised once per hover.
void TKXControleCollectionAffichage::QuitterOnglet(int AIndex) {
    TOngletDispose& o = FDispo.ListeOnglets[size_t(AIndex)];
    if (!o.Survole) return;
    o.Survole = false;
    if (OnPageLeave) OnPageLeave(this, o.ObjetAffichage);
    update();
}

void TKXControleCollectionAffichage::mouseMoveEvent(QMouseEvent* AEvent) {
    const int sous = OngletSous(AEvent->position().toPoint());
    const int survole = IndexSurvole();
    // Moves inside the same tab, or outside the tabs when none is hovered, stop here, so the hover
    // timer is not restarted at each mouse move.
    if (sous == survole) return;
    if (survole >= 0) SortieOnglet(survole);
    if (sous >= 0) EntreeOnglet(sous);
}

void TKXControleCollectionAffichage::leaveEvent(QEvent*) {
    if (const int survole = IndexSurvole(); survole >= 0) SortieOnglet(survole);
}

QMenu* TKXControleCollectionAffichage::MenuOuvert() const {
    // A closed menu lingers in FMenu until its queued release, so its existence alone does not
    // mean that it is open.
    return FMenu && FMenu->Vue() && FMenu->Vue()->isVisible() ? FMenu->Vue() : nullptr;
}

void TKXControleCollectionAffichage::OuvrirMenu(int AIndex) {
    if (AIndex < 0 || AIndex >= int(FDispo.ListeOnglets.size()) || MenuOuvert()) return;
    const TOngletDispose& o = FDispo.ListeOnglets[size_t(AIndex)];
    // May replace a menu that has closed but still awaits its release; the queued release of the
    // old one then finds a different pointer and leaves this one alone.
    FMenu = std::make_unique<TKXPopupMenu>();
    CreerMenu(*FMenu, o);
    QMenu* vue = FMenu->ConstruireVue();
    vue->setObjectName(o.ObjetAffichage->ID());
    // This setting belongs to the application, so it turns off the animation of its other menus as
    // well.
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    connect(vue, &QMenu::aboutToHide, this, [this] { ApresFermetureMenu(); });
    // Set before popup(), because a leave event can arrive during the showing and SortieOnglet
    // must already refuse it.
    FMenuActif = true;
    // The base strip opens the popup at y = 3 + 20 + 0 = 23, its bottom edge; the derived one at 3
    // + 21 + 5 = 29.
    const QPoint coin = mapToGlobal(QPoint(o.Gauche, cHautOnglets + FHauteurOnglet + DecalageMenu()));
    vue->popup(coin);
}

void TKXControleCollectionAffichage::ApresFermetureMenu() {
    // Cleared before the timer is told, so that hover exits work again from here on.
    FMenuActif = false;
    TMinuterieBandes::Instance().MenuFerme(this);
    // The menu is freed once its chosen item has run.
    QMetaObject::invokeMethod(
        this,
        [this, menu = FMenu.get()] {
            // The captured pointer is only compared, not followed: by the time this runs, another
            // menu may have taken its place.
            if (FMenu.get() == menu) FMenu.reset();
        },
        Qt::QueuedConnection);
}

void TKXControleCollectionAffichage::Placer() {
    FDispo.Placer(width());
}

void TKXControleCollectionAffichage::resizeEvent(QResizeEvent*) {
    Placer();
}

void TKXControleCollectionAffichage::changeEvent(QEvent* AEvent) {
    if (AEvent->type() == QEvent::EnabledChange) {
        FDispo.Enabled = isEnabled();
        // A tab is usable only if both the strip and its object are, the flag that hover and
        // painting test.
        for (TOngletDispose& o : FDispo.ListeOnglets) o.Enabled = isEnabled() && o.ObjetAffichage->Actif();
        // Disabling touches the model and not just the look: the collection is given a null
        // current object, and enabling the strip again does not put the former one back.
        if (!isEnabled() && FDispo.CollectionAffichee())
            FDispo.CollectionAffichee()->SetObjetAffichageCourant(nullptr);
        Placer();
        update();
    }
    QWidget::changeEvent(AEvent);
}

QRect TKXControleCollectionAffichage::RectangleOnglet(const TObjetAffichage* AObjet) const {
    const int i = FDispo.IndexDe(AObjet);
    if (i < 0) return {};
    const TOngletDispose& o = FDispo.ListeOnglets[size_t(i)];
    return QRect(o.Gauche, cHautOnglets, o.Largeur, FHauteurOnglet);
}

// Joins a rectangle with an ellipse centred on the tab's bottom line, then clips to the tab's box,
// which gives a right side sloping in a curve. With width 100, height 20 and radius 13, the
// rectangle ends at x 87 and the ellipse spans x 74 to 100 and y 0 to 40, of which the upper half
// stays.
QPainterPath TKXControleCollectionAffichage::Region(const TOngletDispose& AOnglet) const {
    const int w = AOnglet.Largeur, h = FHauteurOnglet, r = FDispo.RayonCourbure;
    QPainterPath p;
    p.addRect(0, 0, w - r, h);
    QPainterPath e;
    e.addEllipse(QRectF(w - 2 * r, 0, 2 * r, 2 * h));
    return p.united(e).intersected([&] {
        QPainterPath c;
        c.addRect(0, 0, w, h);
        return c;
    }());
}

int TKXControleCollectionAffichage::PositionTexteY(const TOngletDispose&, bool, int AHauteurTexte) const {
    return FHauteurOnglet / 2 - AHauteurTexte / 2;
}

void TKXControleCollectionAffichage::PeindreTexte(QPainter& APainter, const TOngletDispose& AOnglet,
                                                  bool ACourant) {
    // The cases are ranked: disabled beats current, current beats hovered. Thus a current tab in a
    // disabled strip gets the inactive colour and a font that is not bold.
    const bool actif = AOnglet.Enabled && isEnabled();
    TColor couleur = 0;
    if (!actif) {
        QFont f(font());
        f.setBold(false);
        APainter.setFont(f);
        couleur = CouleurPoliceInactive;
    } else if (ACourant) {
        APainter.setFont(PoliceCourant);
        couleur = CouleurPoliceCourant;
    } else if (AOnglet.Survole) {
        APainter.setFont(PoliceSurvol);
        couleur = CouleurPoliceSurvol;
    } else {
        APainter.setFont(font());
    }
    APainter.setPen(VersQColor(couleur));
    // Measured after the font is chosen, since the bold and plain fonts may differ in height.
    const QFontMetrics m(APainter.font());
    const int y = PositionTexteY(AOnglet, ACourant, m.height());
    // drawText takes the baseline, hence the ascent added to the top of the text. The painter
    // already stands at the tab's corner, so x is just the margin.
    APainter.drawText(QPoint(FDispo.MargeTexte, y + m.ascent()), AOnglet.Texte);
}

void TKXControleCollectionAffichage::PeindreOnglet(QPainter& APainter, int AIndex) {
    const TOngletDispose& o = FDispo.ListeOnglets[size_t(AIndex)];
    const bool courant = o.ObjetAffichage->EstCourant();
    const bool actif = o.Enabled && isEnabled();
    // Disabled tabs keep this colour even when current or hovered.
    TColor fond = CouleurNonSelectionne;
    if (actif && courant)
        fond = o.ObjetAffichage->CouleurCourant();
    else if (actif && o.Survole)
        fond = CouleurSurvol(o);
    // The painter is shared by successive tabs, so the shift to this tab's corner must be undone
    // at the end.
    APainter.save();
    APainter.translate(o.Gauche, cHautOnglets);
    APainter.setRenderHint(QPainter::Antialiasing, false);
    APainter.fillPath(Region(o), VersQColor(fond));
    PeindreTexte(APainter, o, courant);
    APainter.restore();
}

void TKXControleCollectionAffichage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), VersQColor(Color));
    // Stacked as the strip holds them: index 0 (the last object) at the back, the current
    // tab once more on top of all.
    for (int i = int(FDispo.ListeOnglets.size()) - 1; i >= 0; --i) PeindreOnglet(p, i);
    if (const int c = FDispo.IndexCourant(); c >= 0) PeindreOnglet(p, c);
}

// Mirrors the painting order. The current tab is drawn last and so is tried first; among the
// others index 0 is painted last, so searching upwards finds the tab on top where two overlap.
int TKXControleCollectionAffichage::OngletSous(const QPoint& APoint) const {
    const int c = FDispo.IndexCourant();
    auto dedans = [&](int i) { return PointDansOnglet(i, APoint); };
    if (c >= 0 && dedans(c)) return c;
    for (int i = 0; i < int(FDispo.ListeOnglets.size()); ++i)
        if (dedans(i)) return i;
    return -1;
}

void TKXControleCollectionAffichage::mousePressEvent(QMouseEvent* AEvent) {
    if (AEvent->button() != Qt::LeftButton) return;
    const QPoint pt = AEvent->position().toPoint();
    // Comes first so that a subclass can take the press; no tab is then marked as pressed and the
    // release does nothing.
    if (ClicHorsOnglets(pt)) return;
    // A press outside every tab's shape is ignored.
    FAppuye = OngletSous(pt);
    if (FAppuye >= 0) FDispo.ListeOnglets[size_t(FAppuye)].Appuye = true;
}

// A click counts only if press and release fall on the same tab. The pressed index is cleared at
// once, so the early returns leave no old press behind, and it is checked against the list, which
// may have been rebuilt in between.
void TKXControleCollectionAffichage::mouseReleaseEvent(QMouseEvent* AEvent) {
    const int appuye = FAppuye;
    FAppuye = -1;
    if (appuye < 0 || appuye >= int(FDispo.ListeOnglets.size())) return;
    FDispo.ListeOnglets[size_t(appuye)].Appuye = false;
    if (OngletSous(AEvent->position().toPoint()) != appuye) return;
    if (!FDispo.ClicOnglet(appuye, [this](TObjetAffichage* o) { return AutoriserActivation(o); })) return;
    Placer();
    // The index is read back from the layout after the click, and after Placer so that the derived
    // strip finds up-to-date positions.
    OngletActive(FDispo.IndexCourant(), false);
    update();
}

bool TKXControleCollectionAffichage::AutoriserActivation(TObjetAffichage* AObjet) {
    // Without a handler the activation is allowed; a handler refuses by setting the flag to false.
    bool activer = true;
    if (OnQueryPageActivate) OnQueryPageActivate(this, AObjet, activer);
    return activer;
}

void TKXControleCollectionAffichage::CreerMenu(TKXPopupMenu& AMenu, const TOngletDispose& AOnglet) {
    const TObjetAffichage* o = AOnglet.ObjetAffichage;
    AMenu.Degrade = true;
    AMenu.MenuItemHeight = 20;
    AMenu.BarWidth = 26;
    AMenu.FlatMenu = true;
    AMenu.PositionnementLikeBarMenu = true;
    // Toned down and up as the kit's menus, buttons and tabs are.
    AMenu.BarColor = AMenu.Color = TUtilitairesCouleur::DecalerHSL(o->CouleurFondMenu(), -0.3, -0.07);
    AMenu.EndGradientColor = TUtilitairesCouleur::DecalerHSL(o->CouleurFinDegrade(), 0.3, 0.07);
    AMenu.SelectedColor = AMenu.SelectedBorderColor = AMenu.SeparatorColor = o->CouleurSelection();
    AMenu.BorderColor = AMenu.CheckedColor = o->CouleurFondMenu();
    // A std::function and not a plain lambda, because it calls itself for submenus. Capturing by
    // reference is fine as it runs only during this method.
    std::function<void(TMenuItem&, const TCollectionAffichage*)> remplir =
        [&](TMenuItem& AParent, const TCollectionAffichage* ASous) {
            for (int i = 0; ASous && i < ASous->Nombre(); ++i) {
                TObjetAffichage* objet = ASous->GetItemFromIndex(i);
                if (!objet->Visible()) continue;
                TMenuItem* item = AParent.Ajouter(TDispositionOnglets::LibelleMenu(objet));
                if (const QImage* image = objet->ImageMenu()) item->Bitmap = *image;
                item->Checked = CocheSurMenuObjetCourant && objet->EstCourant();
                const TCollectionAffichage* sousObjet = objet->SousCollection();
                // An object whose sub-collection has no visible object becomes a plain clickable
                // item; one with a submenu gets no click handler of its own.
                if (sousObjet && sousObjet->NombreVisibles() > 0) {
                    remplir(*item, sousObjet);
                    continue;
                }
                TObjetAffichage* onglet = AOnglet.ObjetAffichage;
                // Runs long after this method has returned, so it copies the object pointers
                // instead of holding AOnglet, whose list entry may be rebuilt. The objects must
                // still exist at the click.
                item->OnClick = [this, onglet, objet] {
                    // The owner is asked about the tab's object, not the chosen item. A refusal
                    // stops before Activer, and the strip is rebuilt only if Activer succeeds.
                    if (AutoriserActivation(onglet) && objet->Activer(true, true)) Rafraichir();
                };
            }
        };
    remplir(AMenu.Items, o->SousCollection());
}

// Opens the same popup as hovering does, without waiting for the timer.
void TKXControleCollectionAffichage::contextMenuEvent(QContextMenuEvent* AEvent) {
    const int i = OngletSous(AEvent->pos());
    if (i < 0) return;
    AEvent->accept();
    OuvrirMenu(i);
}

void TKXControleCollectionAffichage::OngletActive(int AIndex, bool) {
    if (AIndex < 0) return;
    if (OnPageActivate) OnPageActivate(this, FDispo.ListeOnglets[size_t(AIndex)].ObjetAffichage);
}

TKXControleOngletsEtAffichages::TKXControleOngletsEtAffichages(QWidget* AParent)
    : TKXControleCollectionAffichage(AParent, true) {
    // Replaces the base constructor's shape: the tabs stand side by side without overlap, with a
    // small rounded corner.
    FDispo.Chevauchement = 0;
    FDispo.MargeTexte = 6;
    FDispo.RayonCourbure = 5;
    CouleurPoliceCourant = 0xFFFFFF;
    CouleurPoliceSurvol = 0;
    // 21 + 3 + 15 + 15: the tabs, the room above them and the two bands.
    SetHauteurOnglet(21);
}

void TKXControleOngletsEtAffichages::SetHauteurOnglet(int AHauteur) {
    FHauteurOnglet = AHauteur;
    setFixedHeight(AHauteur + 3 + 15 + 15);
}

TJeuxCouleurs TKXControleOngletsEtAffichages::Couleurs() const {
    TJeuxCouleurs c;
    if (FGroupe) FGroupe->GetCouleurs(c);
    return c;
}

void TKXControleOngletsEtAffichages::AffecterOnglets(TOnglets* AOnglets) {
    // An owner that is not a work group gives null. The strip then keeps its former colours, and
    // paintEvent draws no bands or buttons.
    FGroupe = AOnglets ? dynamic_cast<TGroupeDeTravail*>(AOnglets->Owner()) : nullptr;
    if (FGroupe) {
        const TJeuxCouleurs c = Couleurs();
        CouleurPoliceInactive = c.CouleurLegere;
        Color = CouleurNonSelectionne = c.CouleurMoyen1;
    }
    // Collections should reach this strip through this method: Onglets() casts the shown
    // collection to TOnglets without a check.
    AffecterCollection(AOnglets);
}

QPainterPath TKXControleOngletsEtAffichages::Region(const TOngletDispose& AOnglet) const {
    // A rounded top-right corner.
    const int w = AOnglet.Largeur, h = FHauteurOnglet, r = FDispo.RayonCourbure;
    QPainterPath p;
    p.addRect(0, 0, w - r, h);
    QPainterPath e;
    e.addEllipse(QRectF(w - 2 * r, 0, 2 * r, 2 * r));
    p = p.united(e);
    // Fills the right edge below the rounded corner. With width 80, height 21 and radius 5 the
    // circle covers x 70 to 80 and y 0 to 10, and this bar x 75 to 80 and y 5 to 21. A radius as
    // large as the height leaves nothing to fill.
    if (r < h) {
        QPainterPath b;
        b.addRect(w - r, r, r, h - r);
        p = p.united(b);
    }
    return p;
}

int TKXControleOngletsEtAffichages::PositionTexteY(const TOngletDispose& AOnglet, bool ACourant,
                                                   int AHauteurTexte) const {
    const TCollectionAffichage* sous = AOnglet.ObjetAffichage->SousCollection();
    const int d = sous && sous->NombreVisibles() > 0 ? 1 : 0;
    // Tabs with visible displays leave 7 px at the bottom for the squares. For 14 px text in a 21
    // px tab, y is 14 / 2 - 7 + 1 = 1, against 10 - 7 = 3 without displays; the current tab's text
    // sits one pixel lower, at 2.
    int y = (FHauteurOnglet - 7 * d) / 2 - AHauteurTexte / 2 + d;
    if (ACourant && AOnglet.Enabled && isEnabled()) y += d;
    return y;
}

void TKXControleOngletsEtAffichages::PeindreOnglet(QPainter& APainter, int AIndex) {
    TKXControleCollectionAffichage::PeindreOnglet(APainter, AIndex);
    const TOngletDispose& o = FDispo.ListeOnglets[size_t(AIndex)];
    const TJeuxCouleurs c = Couleurs();
    const bool courant = o.ObjetAffichage->EstCourant();
    APainter.save();
    APainter.translate(o.Gauche, cHautOnglets);
    const int h = FHauteurOnglet;
    if (courant && o.Enabled && isEnabled()) {
        if (!o.ObjetAffichage->Actif()) APainter.fillRect(0, 0, 2, h, VersQColor(c.CouleurFoncee));
        for (const TypeBoutonAffichage& b : FBoutons) {
            if (!b.Affichage->EstCourant()) continue;
            // Button rectangles are in strip coordinates while the painter stands at the tab's
            // corner, hence the two subtractions.
            APainter.fillRect(QRect(QPoint(b.Rect.left() - 4 - o.Gauche, b.Rect.top() - 2 - cHautOnglets),
                                    QPoint(b.Rect.right() + 4 - o.Gauche, h - 1)),
                              VersQColor(c.CouleurLight));
        }
    } else {
        const TCollectionAffichage* sous = o.ObjetAffichage->SousCollection();
        // With a margin of 6 the squares start at x 8, 15, 22 and so on: 5 px wide with 2 px
        // between them. Hidden displays take no place.
        int x = FDispo.MargeTexte + 2;
        for (int i = 0; sous && i < sous->Nombre(); ++i) {
            const TObjetAffichage* a = sous->GetItemFromIndex(i);
            if (!a->Visible()) continue;
            APainter.fillRect(x, h - 7, 5, 5, VersQColor(a->Actif() ? c.CouleurFoncee : c.CouleurLegere));
            x += 7;
        }
        // A separator, except on the first tab and after an enabled current tab.
        const bool premier = AIndex == int(FDispo.ListeOnglets.size()) - 1;
        const bool apresCourant = AIndex + 1 < int(FDispo.ListeOnglets.size()) &&
                                  FDispo.ListeOnglets[size_t(AIndex + 1)].ObjetAffichage->EstCourant() &&
                                  FDispo.ListeOnglets[size_t(AIndex + 1)].ObjetAffichage->Actif();
        if (!premier && !apresCourant) APainter.fillRect(0, 0, 2, h, VersQColor(c.CouleurFoncee));
    }
    APainter.restore();
}

void TKXControleOngletsEtAffichages::paintEvent(QPaintEvent* AEvent) {
    TKXControleCollectionAffichage::paintEvent(AEvent);
    if (!FGroupe) return;
    QPainter p(this);
    const TJeuxCouleurs c = Couleurs();
    const int ch = height(), cw = width();
    auto bande = [&](int ATop, TColor ACouleur) {
        // A rounded right end: the rectangle 10 px short, and an ellipse reaching below.
        QPainterPath r;
        // For a strip 300 wide and 54 high, the upper band has its rectangle from x 8 to 282 and
        // its ellipse from 272 to 292, reaching y 64 so that only its upper part rounds the end.
        r.addRect(8, ATop, cw - 8 - 8 - 10, ch - ATop);
        QPainterPath e;
        e.addEllipse(QRectF(cw - 8 - 20, ATop, 20, ch - ATop + 10));
        QPainterPath clip;
        clip.addRect(0, 0, cw, ch);
        p.fillPath(r.united(e).intersected(clip), VersQColor(ACouleur));
    };
    bande(ch - 15, c.CouleurSombre);
    // Painted over the dark band, which starts 5 px higher, so the dark colour remains as a 5 px
    // line on top.
    bande(ch - 10, c.CouleurLight);
    for (const TypeBoutonAffichage& b : FBoutons) {
        if (!b.Affichage->EstCourant()) continue;
        // Breaks the dark line under the current display's button. The triangle then points down
        // from y = height - 10 to the last row.
        p.fillRect(QRect(QPoint(b.Rect.left() - 4, ch - 15), QPoint(b.Rect.right() + 4, ch - 6)),
                   VersQColor(c.CouleurLight));
        const int l = b.Rect.left();
        const QPointF triangle[3] = {
            {l + 1.0, ch - 10.0}, {l + 18.0, ch - 10.0}, {l + b.Rect.width() / 2.0, ch - 1.0}};
        p.setPen(Qt::NoPen);
        p.setBrush(VersQColor(c.CouleurFoncee));
        p.drawPolygon(triangle, 3);
    }
    // Drawn last, over the highlight that marks the current display.
    for (const TypeBoutonAffichage& b : FBoutons) {
        const QImage* image = b.Affichage->GetImage();
        if (!image || image->isNull()) {
            p.fillRect(b.Rect, VersQColor(b.Affichage->EstCourant() ? c.CouleurFoncee : c.CouleurClaire));
            continue;
        }
        // The strip's first cell, or its third while the display is current (pressed).
        const int hauteur = image->height();
        // Cells are squares as wide as the image is high: for an 18 px high image the third cell
        // starts at x 36. It is scaled to the button if the sizes differ.
        const int cellule = b.Affichage->EstCourant() ? 2 : 0;
        const QImage source = TKXPngImage::InitTransparentBitmap(*image, b.Affichage->CouleurTransparente);
        p.drawImage(b.Rect, source, QRect(cellule * hauteur, 0, hauteur, hauteur));
    }
}

void TKXControleOngletsEtAffichages::OngletActive(int AIndex, bool ASansAnimation) {
    TKXControleCollectionAffichage::OngletActive(AIndex, ASansAnimation);
    // Comes after OnPageActivate and before OnAffichageActivate, so only a handler of the second
    // sees the new tab's buttons.
    PlacerBoutonsAffichage();
    if (AIndex >= 0 && OnAffichageActivate) {
        auto* onglet = dynamic_cast<TOnglet*>(FDispo.ListeOnglets[size_t(AIndex)].ObjetAffichage);
        if (onglet) OnAffichageActivate(this, onglet->Affichages()->AffichageCourant());
    }
    update();
}

void TKXControleOngletsEtAffichages::PlacerBoutonsAffichage() {
    // Emptied first, so without an enabled current tab there are no buttons left to draw or click.
    // The entries point at displays they do not own and are valid only as long as those live.
    FBoutons.clear();
    const int c = FDispo.IndexCourant();
    if (c < 0 || !isEnabled()) return;
    const TOngletDispose& o = FDispo.ListeOnglets[size_t(c)];
    auto* onglet = dynamic_cast<TOnglet*>(o.ObjetAffichage);
    if (!onglet || !o.Enabled) return;
    constexpr int cCoteBouton = 18;
    // Buttons start 10 px after the label and follow every 28 px: a tab at left 0 with a label
    // width of 60 has them at x 70, 98 and so on. With 21 px tabs their top is 3 + 13 - 9 + 1 = 8.
    int x = o.Gauche + FDispo.LargeurTexte(o, FDispo.ModeLibelle) + 10;
    const int top = cHautOnglets + (FHauteurOnglet + 5) / 2 - cCoteBouton / 2 + 1;
    TAffichages* affichages = onglet->Affichages();
    for (int i = 0; i < affichages->Nombre(); ++i) {
        TAffichage* a = affichages->GetItemFromIndex(i);
        if (!a->Visible()) continue;
        FBoutons.push_back({a, QRect(x, top, cCoteBouton, cCoteBouton)});
        x += cCoteBouton + 10;
    }
}

bool TKXControleOngletsEtAffichages::PointDansOnglet(int AIndex, const QPoint& APoint) const {
    if (AIndex < 0 || AIndex >= int(FDispo.ListeOnglets.size())) return false;
    const TOngletDispose& o = FDispo.ListeOnglets[size_t(AIndex)];
    // The current tab's button row is not part of the tab.
    if (!o.ObjetAffichage->EstCourant())
        return TKXControleCollectionAffichage::PointDansOnglet(AIndex, APoint);
    // Just the label's width counts, so moving onto the buttons leaves the tab and a press between
    // two buttons does not click it.
    return QRect(o.Gauche, cHautOnglets, FDispo.LargeurTexte(o, FDispo.ModeLibelle), FHauteurOnglet)
        .contains(APoint);
}

bool TKXControleOngletsEtAffichages::ClicHorsOnglets(const QPoint& APoint) {
    for (const TypeBoutonAffichage& b : FBoutons) {
        if (!b.Rect.contains(APoint)) continue;
        // The order matters: the owner is asked only about a display that is not current, and
        // Activer runs only once allowed.
        if (!b.Affichage->EstCourant() && AutoriserActivation(b.Affichage) &&
            b.Affichage->Activer(false, true) && OnAffichageActivate)
            OnAffichageActivate(this, b.Affichage);
        update();
        // The press is consumed even if the display was already current or refused, so it does not
        // reach a tab.
        return true;
    }
    return false;
}

}  // namespace orv
