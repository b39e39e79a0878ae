/*
 * Shows the application's tool tips in the kit's own windows: plain, balloon with a tail, or
 * rounded. A filter on the application object catches each tool tip event and asks the manager
 * which window class and properties suit the control. It then creates the window, has it measure
 * the text and activates it at the chosen place. Measuring must come before activation, because
 * the balloon and rounded windows work out there the corner radius that their mask and painting
 * use. The same filter hides the current hint when the window says that an event dismisses it, or
 * when another window opens.
 */
#include "ui/kit/controls/Hints.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolTip>
#include <algorithm>

namespace orv {

namespace {

// The curve is flattened to a polygon with whole coordinates, as a region holds whole pixels.
QRegion RectangleArrondi(int l, int t, int r, int b, int ARayon) {
    QPainterPath chemin;
    chemin.addRoundedRect(QRectF(l, t, r - l, b - t), ARayon, ARayon);
    return QRegion(chemin.toFillPolygon().toPolygon());
}

// Shifting the region by one pixel each way and intersecting keeps the pixels whose four
// neighbours are inside: a 10 × 10 square leaves 8 × 8. What remains after the subtraction is the
// outline.
void EncadrerRegionNoire(QPainter& p, const QRegion& ARegion) {
    // One pixel along the inside of the region's outline.
    const QRegion interieur = ARegion & ARegion.translated(1, 0) & ARegion.translated(-1, 0) &
                              ARegion.translated(0, 1) & ARegion.translated(0, -1);
    // The clip set here replaces the caller's; the restore brings it back for the text drawn
    // afterwards.
    p.save();
    p.setClipRegion(ARegion - interieur);
    p.fillRect(ARegion.boundingRect(), Qt::black);
    p.restore();
}

}  // namespace

// --- The plain hint window ---

THintWindow::THintWindow() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
    // The hint must not take the focus from the window in use.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The filter owns the window and goes on using it after it is hidden, so closing must not
    // delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

// The rectangle starts at (0, 0) and the caller moves it. The extra 6 and 2 pixels are the margins
// paintEvent takes off, 3 on each side and 1 above and below: a 100 × 15 text gives 106 × 17.
QRect THintWindow::CalcHintRect(int AMaxWidth, const QString& AHint, const TKXHintData*) {
    const QRect texte =
        QFontMetrics(font()).boundingRect(QRect(0, 0, AMaxWidth, 0), Qt::TextWordWrap | Qt::AlignLeft, AHint);
    return QRect(0, 0, texte.width() + 6, texte.height() + 2);
}

void THintWindow::ActivateHintData(const QRect& ARect, const QString& AHint, std::unique_ptr<TKXHintData>) {
    FTexte = AHint;
    // Text and geometry are set before the window shows, so that its first paint is right; the
    // update serves a window that was already visible.
    setGeometry(ARect);
    show();
    update();
}

// Mouse moves are not in the list, so the hint survives them.
bool THintWindow::IsHintMsg(const QEvent* AEvent) const {
    switch (AEvent->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::Wheel:
        case QEvent::WindowDeactivate:
        case QEvent::ApplicationDeactivate:
        case QEvent::Shortcut:
            return true;
        default:
            return false;
    }
}

void THintWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    p.setPen(palette().color(QPalette::ToolTipText));
    p.drawText(rect().adjusted(3, 1, -3, -1), Qt::TextWordWrap | Qt::AlignLeft, FTexte);
}

// --- The kit's hint ---

void TKXHint::ActivateHintData(const QRect& ARect, const QString& AHint, std::unique_ptr<TKXHintData> AData) {
    // The base window uses no data, so it gets none. The properties are kept by pointer and
    // outlast AData, which is freed on return; without data the earlier ones stay.
    THintWindow::ActivateHintData(ARect, AHint, nullptr);
    if (AData) FProprietes = AData->Proprietes;
}

bool TKXHint::IsHintMsg(const QEvent* AEvent) const {
    // Without properties, or with SensibleClavier set, a key press dismisses the hint. Otherwise
    // the list below applies: key presses are left out, though a shortcut still counts, and button
    // releases and activations are added.
    if (!FProprietes || FProprietes->SensibleClavier) return THintWindow::IsHintMsg(AEvent);
    switch (AEvent->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::ApplicationActivate:
        case QEvent::ApplicationDeactivate:
        case QEvent::Shortcut:
            return true;
        default:
            return false;
    }
}

// --- The balloon ---

int TKXHintBulle::Rayon(const QRect& ARect) {
    // Half of each side caps the radius so that opposite corners cannot overlap: 106 × 17 gives 8,
    // 30 × 10 gives 5.
    return std::min({ARect.width() / 2, ARect.height() / 2, 8});
}

// The caller's width is ignored in favour of LargeurMaximale. The radius comes from the text's box
// before it grows; the box then gains a radius on each side and 10 pixels each way for the tail. A
// box of 106 × 17 has radius 8 and becomes 132 × 27.
QRect TKXHintBulle::CalcHintRect(int, const QString& AHint, const TKXHintData* AData) {
    QRect r = THintWindow::CalcHintRect(LargeurMaximale, AHint, AData);
    RayonArrondi = Rayon(r);
    r.setWidth(r.width() + 2 * RayonArrondi + 10);
    r.setHeight(r.height() + 10);
    return r;
}

void TKXHintBulle::ActivateHintData(const QRect& ARect, const QString& AHint,
                                    std::unique_ptr<TKXHintData> AData) {
    QRect r = ARect;
    // The control is read here because AData is moved away below. The screen is the one under the
    // requested position, then the primary one, then a large square if there is none.
    if (AData && AData->HintControl) {
        const QScreen* ecran = QGuiApplication::screenAt(r.topLeft());
        if (!ecran) ecran = QGuiApplication::primaryScreen();
        PositionnerBulle(AData->HintControl, r, ecran ? ecran->geometry() : QRect(0, 0, 1 << 16, 1 << 16));
    }
    // The outline follows the new size and tail before the window shows.
    RegionAReconstruire = true;
    TKXHint::ActivateHintData(r, AHint, std::move(AData));
    // A visible window that keeps its size gets neither a show nor a resize event, yet its tail
    // may have changed corner.
    InstallerRegion();
}

void TKXHintBulle::InstallerRegion() {
    // With an empty size the flag stays set, so the next resize or show tries again.
    if (!RegionAReconstruire || width() <= 0 || height() <= 0) return;
    setMask(RegionBulle(CoinBulle, width(), height(), RayonArrondi));
    RegionAReconstruire = false;
}

void TKXHintBulle::resizeEvent(QResizeEvent* e) {
    TKXHintSansAnimation::resizeEvent(e);
    RegionAReconstruire = true;
    InstallerRegion();
}

void TKXHintBulle::showEvent(QShowEvent* e) {
    InstallerRegion();
    TKXHintSansAnimation::showEvent(e);
}

// Places the balloon against the control, brings it into the screen, then picks the corner for the
// tail from where it ended up. CoinBulle must be settled before the mask is built.
void TKXHintBulle::PositionnerBulle(QWidget* AControl, QRect& R, const QRect& AEcran) {
    if (!AControl) return;
    // Right and bottom edges are exclusive here, as the positions are measured.
    const QPoint P1 = AControl->mapToGlobal(QPoint(0, 0));
    const QPoint P2 = AControl->mapToGlobal(QPoint(AControl->width(), AControl->height()));
    auto droite = [&] { return R.left() + R.width(); };
    auto bas = [&] { return R.top() + R.height(); };
    // A balloon wholly below or above is pulled until it touches the control: with a control from
    // y = 100 to 120, a top of 135 becomes 120. One that overlaps it vertically is left alone.
    if (P2.y() < R.top())
        R.moveTop(P2.y());
    else if (bas() < P1.y())
        R.moveTop(P1.y() - R.height());
    const int ecranDroite = AEcran.left() + AEcran.width(), ecranBas = AEcran.top() + AEcran.height();
    // Left and top are corrected last, so a balloon larger than the screen keeps its top left
    // corner visible.
    if (bas() > ecranBas) R.moveTop(ecranBas - R.height());
    if (droite() > ecranDroite) R.moveLeft(ecranDroite - R.width());
    if (R.left() < AEcran.left()) R.moveLeft(AEcran.left());
    if (R.top() < AEcran.top()) R.moveTop(AEcran.top());
    bool queueGauche;
    if (R.left() >= P1.x()) {
        queueGauche = true;
    } else {
        // The tail is on the right here, so a balloon reaching past the control is moved back
        // until its right edge is at the control's middle. With a control from x = 1800 to 1900
        // and a balloon 200 wide at 1720, the left becomes 1650 and the right edge 1850.
        if (droite() > P2.x()) R.moveLeft((P1.x() + P2.x()) / 2 - R.width());
        queueGauche = false;
    }
    bool dessous;
    if (R.top() >= P1.y()) {
        dessous = true;
    } else {
        if (bas() > P2.y()) R.moveTop((P1.y() + P2.y()) / 2 - R.height());
        dessous = false;
    }
    // The tail's corner: 0 top left, 1 top right, 2 bottom left, 3 bottom right. RegionBulle and
    // RectangleTexte rely on the same codes.
    CoinBulle = dessous ? (queueGauche ? 0 : 1) : (queueGauche ? 2 : 3);
}

// The body leaves 10 pixels free on the two sides next to the tail. The tail is a triangle from
// the window's corner to the two ends of the body's rounded corner: for corner 0 and radius 8,
// (10, 18), (0, 0) and (18, 10).
QRegion TKXHintBulle::RegionBulle(int ACoinBulle, int W, int H, int r) {
    QRegion corps;
    QPolygon queue;
    switch (ACoinBulle) {
        case 0:
            corps = RectangleArrondi(10, 10, W + 1, H + 1, r);
            queue << QPoint(10, r + 10) << QPoint(0, 0) << QPoint(r + 10, 10);
            break;
        case 1:
            corps = RectangleArrondi(0, 10, W - 9, H + 1, r);
            queue << QPoint(W - r - 10, 10) << QPoint(W, 0) << QPoint(W - 10, r + 10);
            break;
        case 2:
            corps = RectangleArrondi(10, 0, W + 1, H - 9, r);
            queue << QPoint(10, H - r - 10) << QPoint(0, H) << QPoint(r + 10, H - 10);
            break;
        default:
            corps = RectangleArrondi(0, 0, W - 9, H - 9, r);
            queue << QPoint(W - 10, H - r - 10) << QPoint(W, H) << QPoint(W - r - 10, H - 10);
            break;
    }
    return corps + QRegion(queue);
}

// Undoes the growth of CalcHintRect: 132 × 27 with radius 8 leaves 106 × 15 for the text. The
// tail's margin comes off the side that CoinBulle names.
QRect TKXHintBulle::RectangleTexte(const QRect& AClient) const {
    QRect r = AClient;
    if (CoinBulle == 0 || CoinBulle == 2)
        r.setLeft(r.left() + 10);
    else
        r.setRight(r.right() - 10);
    if (CoinBulle <= 1)
        r.setTop(r.top() + 10);
    else
        r.setBottom(r.bottom() - 10);
    return r.adjusted(RayonArrondi, 1, -RayonArrondi, -1);
}

void TKXHintBulle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Before a mask is installed, the whole rectangle stands in for the outline.
    const QRegion region = mask().isEmpty() ? QRegion(rect()) : mask();
    p.setClipRegion(region);
    p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    EncadrerRegionNoire(p, region);
    p.setPen(palette().color(QPalette::ToolTipText));
    p.drawText(RectangleTexte(rect()), Qt::TextWordWrap | Qt::AlignLeft, FTexte);
}

// --- The rounded hint ---

QRect TKXHintArrondi::CalcHintRect(int AMaxWidth, const QString& AHint, const TKXHintData* AData) {
    // Keeps the caller's width limit and has no tail, so only the width grows: 106 × 17 becomes
    // 122 × 17.
    QRect r = THintWindow::CalcHintRect(AMaxWidth, AHint, AData);
    RayonArrondi = TKXHintBulle::Rayon(r);
    r.setWidth(r.width() + 2 * RayonArrondi);
    return r;
}

void TKXHintArrondi::ActivateHintData(const QRect& ARect, const QString& AHint,
                                      std::unique_ptr<TKXHintData> AData) {
    // Set before the activation, whose show and resize events may already install the mask with
    // the new radius.
    RegionAReconstruire = true;
    TKXHint::ActivateHintData(ARect, AHint, std::move(AData));
    InstallerRegion();
}

void TKXHintArrondi::InstallerRegion() {
    if (!RegionAReconstruire || width() <= 0 || height() <= 0) return;
    setMask(RectangleArrondi(0, 0, width() + 1, height() + 1, RayonArrondi));
    RegionAReconstruire = false;
}

void TKXHintArrondi::resizeEvent(QResizeEvent* e) {
    TKXHintSansAnimation::resizeEvent(e);
    RegionAReconstruire = true;
    InstallerRegion();
}

void TKXHintArrondi::showEvent(QShowEvent* e) {
    InstallerRegion();
    TKXHintSansAnimation::showEvent(e);
}

QColor TKXHintArrondi::Fond() const {
    return palette().color(QPalette::ToolTipBase);
}

void TKXHintArrondi::DessinerTexte(QPainter& APainter, const QRect& ARect) {
    APainter.drawText(ARect, Qt::TextWordWrap | Qt::AlignCenter, FTexte);
}

void TKXHintArrondi::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRegion region = mask().isEmpty() ? QRegion(rect()) : mask();
    p.fillRect(rect(), Fond());
    EncadrerRegionNoire(p, region);
    p.setPen(palette().color(QPalette::ToolTipText));
    DessinerTexte(p, rect().adjusted(RayonArrondi, 2, -RayonArrondi, -1));
}

// --- The manager ---

THintManager::THintManager()
    : FAssociationClasse(std::make_unique<TAssociationClasseClasse<const void*>>(nullptr)),
      FAssociationObjet(std::make_unique<TAssociationObjetClasse<const void*>>(nullptr)) {}

THintManager::~THintManager() = default;

// Both arguments are kept by address, so AClasseHint must outlive the association.
void THintManager::AssocierClasse(const std::type_info& AClasseControle, const TClasseHint& AClasseHint) {
    FAssociationClasse->SetValeur(&AClasseControle, &AClasseHint);
}

void THintManager::AjouterAssociationObjetHint(const QObject* AObject, const TClasseHint& AClass) {
    FAssociationObjet->SetValeur(AObject, &AClass);
}

void THintManager::SupprimerAssociationObjetHint(const QObject* AObject) {
    FAssociationObjet->SetValeur(AObject, nullptr);  // the absent value removes the key
}

void THintManager::OnShowHint(QString& AHintStr, bool&, THintInfo& AHintInfo) {
    // HintWindowClass is left unset, and the filter shows nothing.
    if (AHintStr.isEmpty()) return;
    QWidget* controle = AHintInfo.HintControl;
    // The control's own association wins over that of its class, and DefautTypeHint serves when
    // neither exists.
    const void* classe = controle ? FAssociationObjet->GetValeur(controle) : nullptr;
    // The reference makes typeid give the run-time type, so the key looked up is the control's
    // most derived class.
    if (!classe && controle) classe = FAssociationClasse->GetValeur(&typeid(*controle));
    AHintInfo.HintWindowClass = classe ? static_cast<const TClasseHint*>(classe) : DefautTypeHint;
    AHintInfo.HintData = std::make_unique<TKXHintData>();
    AHintInfo.HintData->Proprietes = &HintPropriete;
    AHintInfo.HintData->HintControl = controle;
}

// --- Routing the application's hints ---

TFiltreHints::~TFiltreHints() = default;

// The window is only hidden; it lives until the next hint replaces it.
void TFiltreHints::Masquer() {
    if (FFenetre) FFenetre->hide();
}

bool TFiltreHints::eventFilter(QObject* AObjet, QEvent* AEvent) {
    // Events sent to the hint itself do not dismiss it.
    if (FFenetre && FFenetre->isVisible() && AObjet != FFenetre.get() && FFenetre->IsHintMsg(AEvent))
        Masquer();
    // A dialog or window that opens takes the person's eyes: no hint stays over it, neither
    // ours nor the one a list showed itself.
    if (AEvent->type() == QEvent::Show)
        if (auto* w = qobject_cast<QWidget*>(AObjet); w && w->isWindow() && w != FFenetre.get()) {
            const Qt::WindowType genre = w->windowType();
            if (genre != Qt::ToolTip && genre != Qt::Popup && genre != Qt::SplashScreen) {
                Masquer();
                QToolTip::hideText();
            }
        }
    // Other events go on to their receiver, even when they have just hidden the hint.
    if (AEvent->type() != QEvent::ToolTip) return false;
    auto* controle = qobject_cast<QWidget*>(AObjet);
    if (!controle) return false;
    const auto* aide = static_cast<QHelpEvent*>(AEvent);
    QString texte = controle->toolTip();
    bool peutAfficher = true;
    THintInfo info;
    info.HintControl = controle;
    info.HintPos = aide->globalPos();
    const QScreen* ecran = controle->screen();
    info.HintMaxWidth = ecran ? ecran->geometry().width() : 640;
    FManager.OnShowHint(texte, peutAfficher, info);
    // The old hint goes even if the new control has nothing to show.
    Masquer();
    // Returning true stops the event, so Qt does not show its own tool tip as well.
    if (texte.isEmpty() || !peutAfficher || !info.HintWindowClass) return true;
    // Replacing the pointer destroys the previous window.
    FFenetre = info.HintWindowClass->Creer();
    QRect r = FFenetre->CalcHintRect(info.HintMaxWidth, texte, info.HintData.get());
    r.moveTopLeft(info.HintPos + QPoint(0, 20));  // below the pointer
    // The data is handed over last, as CalcHintRect still needed it.
    FFenetre->ActivateHintData(r, texte, std::move(info.HintData));
    return true;
}

namespace {
std::unique_ptr<THintManager>& Gestionnaire() {
    static std::unique_ptr<THintManager> g;
    return g;
}
std::unique_ptr<TFiltreHints>& Filtre() {
    static std::unique_ptr<TFiltreHints> f;
    return f;
}
}  // namespace

// Null before the installation and after the removal.
THintManager* GestionnaireHints() {
    return Gestionnaire().get();
}

// A second call changes nothing. The application object must exist by the first one, or the filter
// is created without being installed.
void InstallerGestionnaireHints() {
    if (Gestionnaire()) return;
    Gestionnaire() = std::make_unique<THintManager>();
    Gestionnaire()->DefautTypeHint = &ClasseHint<TKXHintBulle>();
    Filtre() = std::make_unique<TFiltreHints>(*Gestionnaire());
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(Filtre().get());
}

void DesinstallerGestionnaireHints() {
    if (Filtre() && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(Filtre().get());
    // The filter goes before the manager, to which it holds a reference.
    Filtre().reset();
    Gestionnaire().reset();
}

}  // namespace orv
