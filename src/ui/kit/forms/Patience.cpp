/*
 * Shows a waiting window with a message and a gauge while an operation runs, and disables the
 * program's other visible windows meanwhile. Initialiser builds the controls through overridable
 * makers, applies the options and sizes the window; it must run before the setters, which use
 * those controls. SetValeur and Avancer go through RafraichirSiPermis, which drops steps that
 * would show nothing new and otherwise repaints at once. Patienter hands an action to the
 * installed procedure, or to PatienterSimple when there is none; the two procedures here take
 * their window down even when the action throws.
 */
#include "ui/kit/forms/Patience.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/JaugeInfinie.h"
#include "ui/kit/skin/GestionSkin.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {

namespace {

const QString TexteParDefaut = QStringLiteral("Traitement en cours ...");

// The wrap and the fixed width go together: HauteurLabel asks for the wrapped height at this same
// width.
QLabel* NouveauLabelTexte(QWidget* AParent) {
    auto* l = new QLabel(AParent);
    l->setWordWrap(true);
    l->setFixedWidth(TKXMerePatience::LargeurTexte);
    return l;
}

// An empty label still counts for one line, so a visible information label has its room before its
// first text arrives.
int HauteurLabel(QLabel* ALabel) {
    return ALabel->text().isEmpty() ? ALabel->fontMetrics().height()
                                    : ALabel->heightForWidth(TKXMerePatience::LargeurTexte);
}

}  // namespace

TKXMerePatience::TKXMerePatience(QWidget* AOwner)
    : QWidget(AOwner, Qt::Window | Qt::FramelessWindowHint),
      TObjetInterfacable(true),
      FClient(new QWidget(this)) {}

// hideEvent cannot do this here: by the time the QWidget destructor hides the window, this class's
// override is no longer reached and its list is gone.
TKXMerePatience::~TKXMerePatience() {
    // Freed while shown: the windows it held back come back.
    for (const QPointer<QWidget>& w : std::as_const(FDesactivees))
        if (w) w->setEnabled(true);
}

// Milliseconds on a monotonic clock started by the first call; only differences between two
// readings mean anything. Horloge, when set, replaces it.
qint64 TKXMerePatience::Maintenant() const {
    static QElapsedTimer chrono = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return Horloge ? Horloge() : chrono.elapsed();
}

// Meant to run once per window, as it creates every control anew. The appearance comes first
// because CalculerTaille needs BordureForm, and the font precedes the labels because their heights
// are measured with it. All the controls must exist before AppliquerOptions, which shows or hides
// them, and the options must be applied before CalculerTaille, which counts only what is shown.
void TKXMerePatience::Initialiser(const QString& ATexte, TypeOptionsProgression AOptions) {
    InitialiserApparence();
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(9);
    setFont(police);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    FInterrompu = false;
    FValeurMin = 0;
    FValeurMax = 100;
    FValeur = 0;
    FDernierRafraichissement = 0;
    FOptions = AOptions;
    FTexte = NouveauLabelTexte(FClient);
    FTexte->setText(ATexte);
    FInfo = NouveauLabelTexte(FClient);
    FPatientez = new QLabel(QStringLiteral("Veuillez patienter."), FClient);
    FPatientez->adjustSize();
    FJauge = CreerJauge(AOptions);
    FJaugeInfinie = CreerJaugeInfinie();
    // The logo is the program's own picture; the square is kept for it.
    FLogo = new QLabel(FClient);
    FLogo->setScaledContents(true);
    FBouton = CreerBoutonInterrompre();
    AppliquerOptions();
    DemarrerProgression();
    CalculerTaille();
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
}

// The two gauges exclude each other, and the endless one is started or stopped along with its
// visibility.
void TKXMerePatience::AppliquerOptions() {
    const bool infinie = FOptions & optJaugeInfinie;
    FJaugeInfinie->setVisible(infinie);
    FJaugeInfinie->SetStartAuto(infinie);
    FJauge->setVisible(!infinie);
    FInfo->setVisible(FOptions & optInfoProgression);
    FBouton->setVisible(FOptions & optBoutonInterrompre);
}

void TKXMerePatience::CalculerTaille() {
    // isHidden, not isVisible: the window itself is not shown yet, so isVisible would be false for
    // every control and nothing would be counted.
    const auto visible = [](QWidget* w) { return !w->isHidden(); };
    int hauteur = HauteurLabel(FTexte);
    if (visible(FInfo)) hauteur += HauteurLabel(FInfo) + 4;
    if (visible(FJaugeInfinie)) hauteur += FJaugeInfinie->height() + 4;
    if (visible(FJauge)) hauteur += FJauge->height() + 4;
    // The "please wait" label and the button share the last row, so the taller one decides.
    hauteur += std::max(FPatientez->height(), visible(FBouton) ? FBouton->height() : 0) + 4;
    hauteur = std::max(hauteur, 80);
    int largeur = std::max(FTexte->width(), visible(FInfo) ? FInfo->width() : 0);
    if (visible(FBouton)) largeur = std::max(largeur, FPatientez->width() + FBouton->width() + 4);
    // The logo is a square as tall as the client area.
    largeur = std::max(largeur + hauteur + 4, 400);
    // With the skinned form's border of 8, the smallest client area, 400 × 80, gives a window of
    // 416 × 96. The layout is called directly because Qt delays the resize event of a window not
    // yet shown.
    FClient->setGeometry(BordureForm, BordureForm, largeur, hauteur);
    resize(largeur + 2 * BordureForm, hauteur + 2 * BordureForm);
    DisposerControles();
}

void TKXMerePatience::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FClient->setGeometry(rect().adjusted(BordureForm, BordureForm, -BordureForm, -BordureForm));
    if (FTexte) DisposerControles();
}

// Restarts the delay and empties the thousandth window: no value is both at least 1 and below 0,
// so the next step is examined in full. Needed whenever a bound changes, since the window was
// computed from the old range. The gauge is updated, but no repaint is forced.
void TKXMerePatience::DemarrerProgression() {
    FDernierRafraichissement = Maintenant();
    FBasMillieme = 1;
    FHautMillieme = 0;
    RafraichirJauge();
}

void TKXMerePatience::RafraichirJauge() {
    FJauge->setRange(int(FValeurMin), int(FValeurMax));
    FJauge->setValue(int(FValeur));
}

void TKXMerePatience::RafraichirSiPermis() {
    // With the limit, a plain gauge shows nothing new until its next thousandth: the steps
    // in between leave without reading the clock, which would cost more than the work they
    // report (a repair reads one article per step).
    constexpr TypeOptionsProgression changeAChaquePas =
        optJaugeInfinie | optTexteProgression | optTexteRestant;
    if ((FOptions & optRafraichissementLimite) && !(FOptions & changeAChaquePas) && FValeurMax > FValeurMin) {
        // Two comparisons while the value stays within the thousandth last looked at.
        if (FValeur >= FBasMillieme && FValeur < FHautMillieme) return;
        // Worked in 64 bits, as a 32-bit value times 1000 would overflow. With bounds 0 and 5000,
        // a value of 7 is in thousandth 1, whose window runs from 5 up to but not including 10:
        // steps to 8 and 9 leave early, 10 is looked at. The inner min makes a value below the
        // minimum count as thousandth 0 instead of wrapping round.
        const uint64_t etendue = FValeurMax - FValeurMin;
        const uint64_t millieme = uint64_t(FValeur - std::min(FValeur, FValeurMin)) * 1000u / etendue;
        // The values of that thousandth: from ceil(m × etendue / 1000) to ceil((m + 1) × etendue / 1000).
        FBasMillieme = uint32_t(FValeurMin + (millieme * etendue + 999u) / 1000u);
        // The cap matters at the top: at 5000 the thousandth is 1000 and its end would be 5005,
        // cut here to 5001.
        FHautMillieme = uint32_t(std::min<uint64_t>(FValeurMin + ((millieme + 1) * etendue + 999u) / 1000u,
                                                    uint64_t(FValeurMax) + 1u));
    }
    // Reached without the limit, at a new thousandth, or when each step changes the display. The
    // thousandth window has already moved, so if the delay refuses this repaint, the value waits
    // in FValeur for a later one.
    const qint64 maintenant = Maintenant();
    if ((FOptions & optRafraichissementLimite) &&
        maintenant - FDernierRafraichissement < DelaiRafraichissementMs)
        return;
    FDernierRafraichissement = maintenant;
    RafraichirJauge();
    Repeindre();
}

// repaint draws immediately; update would wait for an event loop that the running operation may
// not return to.
void TKXMerePatience::Repeindre() {
    if (isVisible()) repaint();
}

QString TKXMerePatience::Caption() const {
    return FTexte->text();
}

QString TKXMerePatience::TexteInfoProgression() const {
    return FInfo->text();
}

// The controls are laid out again for the new text height, but the window keeps the size
// Initialiser gave it.
void TKXMerePatience::ChangerTexte(const QString& ATexte) {
    FTexte->setText(ATexte);
    DisposerControles();
    Repeindre();
}

void TKXMerePatience::SetTexteInfoProgression(const QString& ATexte) {
    FInfo->setText(ATexte);
    DisposerControles();
    Repeindre();
}

// The value is taken as given, without the clamping that Avancer does.
void TKXMerePatience::SetValeur(uint32_t AValeur) {
    if (AValeur == FValeur) return;
    FValeur = AValeur;
    RafraichirSiPermis();
}

// Unless counting down, the value restarts at the minimum. There is no test for an unchanged
// bound, so setting the same minimum again also restarts the progression.
void TKXMerePatience::SetValeurMin(uint32_t AValeur) {
    FValeurMin = AValeur;
    if (!(FOptions & optDecompte)) FValeur = AValeur;
    DemarrerProgression();
}

// In a countdown the value starts from the maximum. Setting the maximum it already has does
// nothing, and so does not refill a countdown under way.
void TKXMerePatience::SetValeurMax(uint32_t AValeur) {
    if (AValeur == FValeurMax) return;
    FValeurMax = AValeur;
    if (FOptions & optDecompte) FValeur = AValeur;
    DemarrerProgression();
}

void TKXMerePatience::Avancer(uint32_t APas) {
    // The subtraction is guarded because the values are unsigned: 3 less a step of 5 gives 0, not
    // a huge number.
    if (FOptions & optDecompte)
        FValeur = FValeur > APas ? FValeur - APas : 0;
    else
        FValeur += APas;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires; this can happen while the caller has changed only one of the two bounds.
    FValeur = std::clamp(FValeur, FValeurMin, std::max(FValeurMin, FValeurMax));
    // A step within the thousandth last looked at shows nothing: it goes no further. The
    // window is empty unless the options draw a plain gauge with the refresh limit.
    if (FValeur >= FBasMillieme && FValeur < FHautMillieme) return;
    RafraichirSiPermis();
}

// The thousandth window must be emptied here: one left from a plain gauge would make Avancer drop
// steps that the new options have to show. The value and the window size stay as they are.
void TKXMerePatience::SetOptions(TypeOptionsProgression AOptions) {
    FOptions = AOptions;
    FBasMillieme = 1;
    FHautMillieme = 0;
    AppliquerOptions();
    DisposerControles();
    Repeindre();
}

// The repaint puts the window on screen before the operation starts, without waiting for the event
// loop.
void TKXMerePatience::Afficher() {
    show();
    repaint();
}

void TKXMerePatience::Masquer() {
    hide();
}

void TKXMerePatience::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TKXMerePatience::mousePressEvent(QMouseEvent* e) {
    // A press anywhere drags the window.
    if (QWindow* fenetre = windowHandle()) fenetre->startSystemMove();
    QWidget::mousePressEvent(e);
}

void TKXMerePatience::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The other windows of the program wait with the operation.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && w->isEnabled()) {
            // Only windows found enabled are listed, so one that was already disabled stays so
            // afterwards. A repeated show event finds them disabled and lists none twice. The
            // guarded pointers allow a listed window to be destroyed in the meantime.
            w->setEnabled(false);
            FDesactivees << w;
        }
}

void TKXMerePatience::hideEvent(QHideEvent* e) {
    for (const QPointer<QWidget>& w : std::as_const(FDesactivees))
        if (w) w->setEnabled(true);
    // Emptied so that neither the destructor nor a later hide enables these windows again.
    FDesactivees.clear();
    QWidget::hideEvent(e);
}

// --- The skinned form ---

TKXCustomPatienceSkinnable::TKXCustomPatienceSkinnable(QWidget* AOwner)
    : TKXMerePatience(AOwner), FArrondi(this), FSkinnable(this) {}

// No reference is taken for the caller, who must add one and release it, as PatienterSkinne does.
// With no skin data the grey colours of InitialiserApparence remain.
TKXCustomPatienceSkinnable* TKXCustomPatienceSkinnable::Create(QWidget* AOwner) {
    TKXCustomPatienceSkinnable* f = new TKXSkinPatience(AOwner);
    f->InitialiserAvecSkin(TexteParDefaut, optJaugeInfinie, nullptr);
    f->AfterConstruction();  // from now on the last release frees it
    return f;
}

// The skin data is given only once the controls exist; null leaves the default look.
void TKXCustomPatienceSkinnable::InitialiserAvecSkin(const QString& ATexte, TypeOptionsProgression AOptions,
                                                     TKXbsSkinData* ASkinData) {
    Initialiser(ATexte, AOptions);
    if (ASkinData) FSkinnable.SetKXSkinData(ASkinData);
}

void TKXCustomPatienceSkinnable::InitialiserApparence() {
    const TJeuxCouleurs jeu = JeuCouleursPredefini(JeuGris);
    FArrondi.SetRayonCourbure(8);
    FArrondi.SetParentRayonCourbure(false);
    FArrondi.SetParentCoinsArrondis(false);
    FArrondi.SetMAJRegion(true);
    FArrondi.SetBordure(true);
    FArrondi.SetLargeurBordure(2);
    FArrondi.GetCouleurBordure().SetCouleurActive(jeu.CouleurFoncee);
    // An inset equal to the corner radius keeps the controls clear of the rounded corners and of
    // the 2 px border.
    BordureForm = 8;
    setMinimumSize(416, 96);
    FCouleur = jeu.CouleurClaire;
}

// Only the height counts here: DisposerControles sets the width, and AppliquerOptions decides
// whether the text shows.
QProgressBar* TKXCustomPatienceSkinnable::CreerJauge(TypeOptionsProgression) {
    auto* j = new TKXbsSkinGauge(FClient);
    j->resize(j->width(), 16);
    j->setOrientation(Qt::Horizontal);
    j->setTextVisible(false);
    j->SetKXCouleur(0x33FF33);
    return j;
}

TKXGaugeInfinie* TKXCustomPatienceSkinnable::CreerJaugeInfinie() {
    auto* j = new TKXGaugeInfinie(FClient);
    j->SetStartAuto(false);
    j->resize(j->width(), 16);
    j->SetCouleurFond(0xFFFFFF);
    j->SetNbImage(3);
    j->CouleurTransparente = clFuchsia;
    j->SetChangeCouleurPicture(true);
    // Red: a TColor has its red in the low byte.
    j->SetCouleur(0x0000FF);
    return j;
}

TKXbsSkinButton* TKXCustomPatienceSkinnable::CreerBoutonInterrompre() {
    auto* b = new TKXbsSkinButton(FClient);
    b->resize(b->width(), 25);
    b->SetCanFocused(true);
    b->SetNumGlyphs(1);
    b->Spacing = 0;
    b->SetCaption(QStringLiteral("&Interrompre"));
    // Capturing this is sound because the button is a descendant of the window and dies with it.
    b->OnClick = [this] { Interrompre(); };
    return b;
}

void TKXCustomPatienceSkinnable::AppliquerOptions() {
    TKXMerePatience::AppliquerOptions();
    // The number or the percentage, when asked: the gauge's text.
    FJauge->setTextVisible(GetOptions() & (optTexteProgression | optPourcentage));
    // The percentage wins when both kinds of text are asked for. Otherwise "%v" stands only until
    // RafraichirJauge writes the number itself.
    FJauge->setFormat(GetOptions() & optPourcentage ? QStringLiteral("%p %") : QStringLiteral("%v"));
}

// The range and value are set only when they differ, to spare the gauge needless work. The number
// is written out as text because QProgressBar has no placeholder for what remains: with a maximum
// of 500 and a value of 120 it shows 380. In a countdown the value already is what remains.
void TKXCustomPatienceSkinnable::RafraichirJauge() {
    if (FJauge->minimum() != int(ValeurMin()) || FJauge->maximum() != int(ValeurMax()))
        FJauge->setRange(int(ValeurMin()), int(ValeurMax()));
    if (FJauge->value() != int(Valeur())) FJauge->setValue(int(Valeur()));
    // What remains, on a gauge that counts up.
    const bool restant = (GetOptions() & optTexteRestant) && !(GetOptions() & optDecompte);
    if (!(GetOptions() & optPourcentage))
        FJauge->setFormat(QString::number(restant ? ValeurMax() - Valeur() : Valeur()));
}

// Stacks the rows to the right of the square logo, 4 px apart, without changing the window's size.
// In a client area of 400 × 80 the rows start at x = 84 and a gauge is 316 wide; under a text 15
// px high it sits at y = 19, and the row after its 16 px starts at 39.
void TKXCustomPatienceSkinnable::DisposerControles() {
    FArrondi.SetMAJRegion(true);
    const int cote = FClient->height();
    FLogo->setGeometry(0, 0, cote, cote);
    const int x = cote + 4;
    const int largeur = std::max(0, FClient->width() - x);
    FTexte->move(x, 0);
    FTexte->resize(LargeurTexte, HauteurLabel(FTexte));
    // QRect's bottom is the last row inside the rectangle, hence the + 1 before the gap; right()
    // below works the same way.
    int y = FTexte->geometry().bottom() + 1 + 4;
    if (!FInfo->isHidden()) {
        FInfo->setGeometry(x, y, LargeurTexte, HauteurLabel(FInfo));
        y += FInfo->height() + 4;
    }
    for (QWidget* jauge : {static_cast<QWidget*>(FJaugeInfinie), static_cast<QWidget*>(FJauge)}) {
        if (jauge->isHidden()) {
            // A hidden gauge is parked above the client area and leaves y alone, so the next row
            // takes its place.
            jauge->move(jauge->x(), -100);
            continue;
        }
        jauge->setGeometry(x, y, largeur, jauge->height());
        y += jauge->height() + 4;
    }
    FPatientez->move(x, y);
    FBouton->move(FPatientez->geometry().right() + 1 + 4, y);
    update();
}

void TKXCustomPatienceSkinnable::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The background goes first, since it covers the whole window and would erase the rounded
    // border drawn after it.
    p.fillRect(rect(), VersQColor(FCouleur));
    FArrondi.AppliquerArrondis(true, &p, FRegion, rect(), true);
}

TKXSkinPatience* TKXSkinPatience::CreateAvecTexte(QWidget* AOwner, const QString& ATexte,
                                                  TKXbsSkinData* ASkinData) {
    return CreateAvecOptions(AOwner, ATexte, optJaugeInfinie, ASkinData);
}

// As with Create, the caller gets the window without a reference of its own.
TKXSkinPatience* TKXSkinPatience::CreateAvecOptions(QWidget* AOwner, const QString& ATexte,
                                                    TypeOptionsProgression AOptions,
                                                    TKXbsSkinData* ASkinData) {
    auto* f = new TKXSkinPatience(AOwner);
    f->InitialiserAvecSkin(ATexte, AOptions, ASkinData);
    f->AfterConstruction();  // from now on the last release frees it
    return f;
}

void TKXSkinPatience::InitialiserAvecSkin(const QString& ATexte, TypeOptionsProgression AOptions,
                                          TKXbsSkinData* ASkinData) {
    TKXCustomPatienceSkinnable::InitialiserAvecSkin(ATexte, AOptions, ASkinData);
    // The skin's colours, now and whenever skin data comes.
    const auto appliquer = [this](TKXbsSkinData* ADonnees) {
        if (!ADonnees) return;
        FCouleur = ADonnees->SkinJeuxCouleurs().CouleurLight;
        FArrondi.GetCouleurBordure().SetCouleurActive(ADonnees->SkinJeuxCouleurs().CouleurFoncee);
        update();
    };
    // The base call has already handed the data over by now, before this handler was set, so the
    // colours of the first data are applied by the direct call below. Null data keeps the present
    // colours.
    SetOnInitialiseSkinData(appliquer);
    appliquer(ASkinData);
}

}  // namespace orv

namespace orv {

namespace {

// Holds an empty function until InstallerPatienter fills it. Being local to the function, it is
// built at first use, whatever the order in which other statics are initialised.
TProcPatienter& ProcPatienter() {
    static TProcPatienter proc;
    return proc;
}

// Runs AAction, then AApres, also when AAction throws.
void Encadrer(const std::function<void()>& AAction, const std::function<void()>& AApres) {
    try {
        AAction();
    } catch (...) {
        AApres();
        // The same exception goes on to the caller, after the window is gone.
        throw;
    }
    // Kept outside the try, so that an exception from AApres itself does not run it a second time.
    AApres();
}

}  // namespace

void Patienter(const QString& ATexte, const std::function<void()>& AAction) {
    if (ProcPatienter())
        ProcPatienter()(ATexte, AAction);
    else
        PatienterSimple(ATexte, AAction);
}

// Installing an empty function brings PatienterSimple back.
void InstallerPatienter(TProcPatienter AProc) {
    ProcPatienter() = std::move(AProc);
}

void PatienterSimple(const QString& ATexte, const std::function<void()>& AAction) {
    auto* fiche = new QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    fiche->setObjectName(QStringLiteral("Patientez"));
    auto* texte = new QLabel(ATexte, fiche);
    texte->setObjectName(QStringLiteral("Texte"));
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(10);
    police.setBold(true);
    texte->setFont(police);
    texte->setAlignment(Qt::AlignCenter);
    fiche->resize(300, 60);
    // A text wider than its panel less 4 px widens the window to the text + 16.
    const int largeurTexte = QFontMetrics(police).horizontalAdvance(ATexte);
    // The window is 300 wide, so the limit is 296: a text of 320 px widens it to 336, one of 290
    // leaves it alone.
    if (largeurTexte > fiche->width() - 4) fiche->resize(largeurTexte + 16, fiche->height());
    texte->setGeometry(fiche->rect());
    // Must precede show: Qt applies a change of modality only when the window is next shown.
    fiche->setWindowModality(Qt::ApplicationModal);
    fiche->show();
    // AAction runs next on this same thread, so the text has to be drawn now.
    fiche->repaint();
    Encadrer(AAction, [fiche] {
        fiche->hide();
        delete fiche;
    });
}

void PatienterSkinne(const QString& ATexte, const std::function<void()>& AAction) {
    const Ref<IGestionSkin> gestion = GestionSkin();
    // Without a skin manager the data is null and the form keeps its grey colours.
    TKXbsSkinData* donnees = gestion ? gestion->GetSkinData(1) : nullptr;
    IProgression* forme = TKXSkinPatience::CreateAvecOptions(nullptr, ATexte, optJaugeInfinie, donnees);
    // This reference keeps the form alive during the action; the release below is what frees it.
    // Masquer comes before it so that hideEvent gives the other windows back first.
    forme->addRef();
    forme->Afficher();
    Encadrer(AAction, [forme] {
        forme->Masquer();
        forme->release();
    });
}

}  // namespace orv
