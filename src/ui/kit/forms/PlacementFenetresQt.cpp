/*
 * Reads and sets the geometry of a widget's top-level window and measures the screens, using the
 * edge-based rectangles of the placement code. Operations on a window test FFenetre first, so a
 * null or destroyed one gives false, a default rectangle, a null pointer or no effect. The owner
 * and main windows are handed out as bare pointers to wrappers kept by the object that made them.
 */
#include "ui/kit/forms/PlacementFenetresQt.h"

#include <QApplication>
#include <QScreen>

namespace orv {

namespace {

// The far edges are exclusive, unlike QRect::right(): left 10 and width 100 give 110, not 109.
TRectangle VersRectangle(const QRect& ARect) {
    return {ARect.left(), ARect.top(), ARect.left() + ARect.width(), ARect.top() + ARect.height()};
}

}  // namespace

TFenetrePlacableQt::TFenetrePlacableQt(QWidget* AFenetre, QString ANomClasse)
    : FFenetre(AFenetre ? AFenetre->window() : nullptr), FNomClasse(std::move(ANomClasse)) {}

bool TFenetrePlacableQt::LirePlacement(TPlacementFenetre& APlacement) const {
    if (!FFenetre) return false;
    APlacement.Maximise = FFenetre->isMaximized();
    // A window never shown has no normal geometry of its own yet: its geometry is it.
    const QRect n = FFenetre->isMaximized() ? FFenetre->normalGeometry() : FFenetre->geometry();
    APlacement.Normal = VersRectangle(n);
    return true;
}

bool TFenetrePlacableQt::AppliquerPlacement(const TPlacementFenetre& APlacement) {
    if (!FFenetre) return false;
    const TRectangle& r = APlacement.Normal;
    // The normal geometry goes in before the maximised state, so that un-maximising later returns
    // to it.
    FFenetre->setGeometry(r.Left, r.Top, r.Width(), r.Height());
    if (APlacement.Maximise) FFenetre->setWindowState(FFenetre->windowState() | Qt::WindowMaximized);
    return true;
}

TRectangle TFenetrePlacableQt::Rectangle() const {
    return FFenetre ? VersRectangle(FFenetre->geometry()) : TRectangle{};
}

void TFenetrePlacableQt::Deplacer(int x, int y) {
    if (FFenetre) FFenetre->move(x, y);
}

TFenetrePlacable* TFenetrePlacableQt::Proprietaire() const {
    QWidget* parent = FFenetre && FFenetre->parentWidget() ? FFenetre->parentWidget()->window() : nullptr;
    if (!parent) return nullptr;
    // Replaces the wrapper of an earlier call, whose pointer must no longer be used.
    FProprietaire = std::make_unique<TFenetrePlacableQt>(parent, QString());
    return FProprietaire.get();
}

TRectangle TEnvironnementFenetresQt::Bureau() const {
    QRect r;
    // Screens may lie at negative coordinates: one at -1920 beside one at 0, both 1920 wide, span
    // -1920 to 1920.
    for (const QScreen* e : QGuiApplication::screens()) r |= e->geometry();
    return VersRectangle(r);
}

int TEnvironnementFenetresQt::LargeurEcran() const {
    const QScreen* e = QGuiApplication::primaryScreen();
    return e ? e->geometry().width() : 0;
}

int TEnvironnementFenetresQt::HauteurEcran() const {
    const QScreen* e = QGuiApplication::primaryScreen();
    return e ? e->geometry().height() : 0;
}

TFenetrePlacable* TEnvironnementFenetresQt::FenetrePrincipale() const {
    // Emptied before the search, so that finding no window answers null rather than the previous
    // one.
    FPrincipale.reset();
    const QWidget* active = QApplication::activeModalWidget();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->parentWidget() && w != active) {
            FPrincipale = std::make_unique<TFenetrePlacableQt>(w, QString());
            break;
        }
    return FPrincipale.get();
}

void InstallerEnvironnementFenetresQt() {
    static TEnvironnementFenetresQt environnement;
    TEnvironnementFenetres* avant = DefinirEnvironnementFenetres(&environnement);
    // Someone else's environment stays in place.
    if (avant && avant != &environnement) DefinirEnvironnementFenetres(avant);
}

}  // namespace orv
