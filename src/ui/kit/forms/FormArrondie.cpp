/*
 * Builds a frameless dialog that draws, lays out and hit-tests its own frame. The constructor
 * creates the title band and the client widget, and Disposer places both again after each change
 * of size, band or border. Mouse events reach the frame from the form's own handlers and from an
 * event filter on the band; ZoneCadre names the zone under the point and PressionCadre acts on it.
 * Moves, resizes and the work area are asked of the current ISystemeFenetres, which can be
 * replaced.
 */
#include "ui/kit/forms/FormArrondie.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <cmath>

#include "ui/kit/controls/MonsieurFiche.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {

namespace {

class TSystemeFenetresPlateforme : public ISystemeFenetres {
public:
    void DemarrerDeplacement(QWidget* AFenetre) override {
        // A widget has no window handle until its native window exists; the request is then
        // dropped.
        if (QWindow* w = AFenetre->windowHandle()) w->startSystemMove();
    }
    void DemarrerRedimensionnement(QWidget* AFenetre, Qt::Edges ABords) override {
        if (QWindow* w = AFenetre->windowHandle()) w->startSystemResize(ABords);
    }
    QRect ZoneDeTravail(QWidget* AFenetre) override {
        const QScreen* ecran = AFenetre->screen();
        // Without a screen the area is 65536 pixels square, so AdapterAuMoniteur leaves ordinary
        // forms alone: a width of 424 gives 15456 percent.
        return ecran ? ecran->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    }
};

ISystemeFenetres*& SystemeCourant() {
    static ISystemeFenetres* s = nullptr;
    return s;
}

}  // namespace

ISystemeFenetres& SystemeFenetres() {
    static TSystemeFenetresPlateforme plateforme;
    return SystemeCourant() ? *SystemeCourant() : plateforme;
}

void DefinirSystemeFenetres(ISystemeFenetres* ASysteme) {
    // Only the pointer is kept and nothing here deletes it, so the object must outlive its use as
    // the current system.
    SystemeCourant() = ASysteme;
}

TKXCustomFormArrondie::TKXCustomFormArrondie(QWidget* AOwner)
    : TKXCustomFormArrondie(AOwner, TFabriqueBarre()) {}

TKXCustomFormArrondie::TKXCustomFormArrondie(QWidget* AOwner, const TFabriqueBarre& AFabrique)
    : QDialog(AOwner, Qt::Dialog | Qt::FramelessWindowHint), FArrondi(this), FClient(new QWidget(this)) {
    InitialiserForme(AFabrique);
}

TKXCustomFormArrondie::~TKXCustomFormArrondie() {
    // The band is a child, deleted by the base destructor after this class's members are gone; its
    // last events must not be filtered through them.
    if (FBarre) FBarre->removeEventFilter(this);
}

TKXCustomPanelTitre* TKXCustomFormArrondie::CreerBarreDeTitre() {
    auto* barre = new TKXPanelTitre(this);
    QFont police = barre->font();
    police.setPointSize(9);
    police.setBold(true);
    barre->setFont(police);
    barre->Color = JeuCouleursPredefini(JeuGris).CouleurFoncee;
    return barre;
}

void TKXCustomFormArrondie::InitialiserForme(const TFabriqueBarre& AFabrique) {
    // Closing only hides the form: its result can still be read, and whoever holds it deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    FArrondi.SetParentRayonCourbure(false);
    FArrondi.SetParentCoinsArrondis(false);
    FArrondi.SetRayonCourbure(8);
    FArrondi.SetMAJRegion(true);
    FArrondi.SetBordure(true);
    FArrondi.SetLargeurBordure(2);
    FArrondi.GetCouleurBordure().SetCouleurActive(JeuCouleursPredefini(JeuGris).CouleurFoncee);
    resize(424, 211);

    // This runs inside the constructor, where the virtual call reaches this class's
    // CreerBarreDeTitre and not a derived override. A derived form that wants another band passes
    // a factory to the protected constructor.
    FBarre = AFabrique ? AFabrique(this) : CreerBarreDeTitre();
    FBarre->setParent(this);
    FBarre->setObjectName(QStringLiteral("_BarreDeTitre"));
    FBarre->Interne = true;
    FBarre->SetBouton(btFermer, true);
    // The handler runs before the close. QDialog turns the close of a visible dialog into
    // reject(), hence mrCancel; a handler that already ended the form with done() keeps its own
    // result.
    FBarre->OnFermerClick = [this] {
        if (OnBoutonFermerTitreClick) OnBoutonFermerTitreClick();
        close();
    };
    FBarre->OnAideClick = [this] {
        // The help extension answers first, when the help button is on and an identifier is set;
        // otherwise the click falls through to the form's own handler.
        if (Aide() && !FIdentifiantAide.isEmpty())
            if (Ref<IMonsieurFiche> fiche = ExtensionMonsieurFiche()) {
                fiche->AfficherAide(FIdentifiantAide);
                return;
            }
        if (OnBoutonAideTitreClick) OnBoutonAideTitreClick();
    };
    FBarre->OnMaximiserClick = [this] { CliquerMaximiser(); };
    FBarre->OnConfigurationClick = [this] {
        if (OnBoutonConfigutationTitreClick) OnBoutonConfigutationTitreClick();
    };
    FBarre->SetVertAutoSize(true);
    FBarre->SetVerticalAlignment(taVerticalCenter);
    FBarre->Arrondi().SetParentRayonCourbure(false);
    FBarre->Arrondi().SetParentCoinsArrondis(false);
    FBarre->SurHauteurChange = [this](QObject*, int a, int n) { HauteurBarreChangee(a, n); };
    FBarre->setMouseTracking(true);
    FBarre->installEventFilter(this);

    FLargeurAscenseur = FHauteurAscenseur = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    SetColor(JeuCouleursPredefini(JeuGris).CouleurLight);
    FBorderWidth = 4;
    setMouseTracking(true);
    Disposer();
}

// Height of the frame above the client area: with a border of 4 and a band of 24 it is 4 + 24 + 4
// = 32, and 4 without the title.
int TKXCustomFormArrondie::HauteurCadreHaut() const {
    return FBorderWidth + (FAvecTitre && FBarre ? FBarre->height() + 4 : 0);
}

void TKXCustomFormArrondie::Disposer() {
    // Laying out the band can change its height, which resizes the form and calls back here. The
    // nested call stops at once and the outer one finishes the work.
    if (FEnDisposition) return;
    FEnDisposition = true;
    FArrondi.SetMAJRegion(true);
    if (FBarre) {
        if (FAvecTitre) {
            FBarre->setGeometry(4, 4, width() - 8, FBarre->height());
            FBarre->show();
            FBarre->Disposer();  // may change its height, and the form's with it
        } else {
            FBarre->hide();
        }
    }
    // Read only after the band's layout, so that the client area is placed from the band's final
    // height and the form's new size.
    const int haut = HauteurCadreHaut();
    FClient->setGeometry(FBorderWidth, haut, std::max(0, width() - 2 * FBorderWidth),
                         std::max(0, height() - haut - FBorderWidth));
    FArrondi.InvalidateNC();
    FEnDisposition = false;
}

void TKXCustomFormArrondie::HauteurBarreChangee(int AAncienne, int ANouvelle) {
    FArrondi.SetMAJRegion(true);
    // The window absorbs the difference and the client keeps its height: a band going from 20 to
    // 35 pixels makes the form 15 taller.
    resize(width(), height() + ANouvelle - AAncienne);
    Disposer();
}

void TKXCustomFormArrondie::SetClientWidth(int AWidth) {
    resize(AWidth + 2 * FBorderWidth, height());
    // A hidden widget gets no resize event until it is shown, so the layout is done directly and
    // ClientWidth() is right at once.
    Disposer();
}

void TKXCustomFormArrondie::SetClientHeight(int AHeight) {
    // With a border of 4 and a band of 24, a client height of 200 makes a window of 200 + 32 + 4 =
    // 236.
    resize(width(), AHeight + HauteurCadreHaut() + FBorderWidth);
    Disposer();
}

void TKXCustomFormArrondie::SetCaption(const QString& ACaption) {
    if (FBarre) FBarre->SetCaption(ACaption);
    setWindowTitle(ACaption);
}

void TKXCustomFormArrondie::SetAide(bool A) {
    if (FBarre) FBarre->SetBouton(btAide, A);
}
void TKXCustomFormArrondie::SetFermer(bool A) {
    if (FBarre) FBarre->SetBouton(btFermer, A);
}
void TKXCustomFormArrondie::SetConfiguration(bool A) {
    if (FBarre) FBarre->SetBouton(btConfiguration, A);
}
void TKXCustomFormArrondie::SetMaximiser(bool A) {
    if (FBarre) FBarre->SetBouton(btMaximiser, A);
}
void TKXCustomFormArrondie::SetImage(const QImage& AImage) {
    if (FBarre) FBarre->SetImage(AImage);
}

TKXFlatBoutonImage* TKXCustomFormArrondie::AjouterBoutonPersoTitre(int APosition, const QString& ANom) {
    return FBarre ? FBarre->AjouterBoutonPerso(APosition, ANom) : nullptr;
}

void TKXCustomFormArrondie::SupprimerBoutonPersoTitre(const QString& ANom) {
    if (FBarre) FBarre->SupprimerBoutonPerso(ANom);
}

TKXFlatBoutonImage* TKXCustomFormArrondie::GetBoutonPersoTitre(const QString& ANomBoutonPerso) const {
    return FBarre ? FBarre->GetBoutonPerso(ANomBoutonPerso) : nullptr;
}

void TKXCustomFormArrondie::SetIdentifiantAide(const QString& AIdentifiant) {
    FIdentifiantAide = AIdentifiant;
    // Stays empty when there is no identifier or no extension, which clears the hint left by an
    // earlier identifier.
    QString titre;
    if (!AIdentifiant.isEmpty())
        if (Ref<IMonsieurFiche> fiche = ExtensionMonsieurFiche()) fiche->TitreAide(AIdentifiant, titre);
    if (FBarre) FBarre->SetHintBoutonAide(titre);
}

void TKXCustomFormArrondie::SetAvecTitre(bool AAvecTitre) {
    if (AAvecTitre == FAvecTitre) return;
    const int client = ClientHeight();
    // Must change before SetClientHeight, whose sum depends on it: hiding a 24-pixel band takes 28
    // pixels off the window.
    FAvecTitre = AAvecTitre;
    SetClientHeight(client);
    update();
}

void TKXCustomFormArrondie::SetBorderWidth(int AWidth) {
    // Halves to even, as the rounding the value always had.
    const int minimum = FArrondi.GetLargeurBordure() + int(std::nearbyint(FArrondi.GetRayonCourbure() * 0.3));
    FBorderWidth = std::max(AWidth, minimum);
    Disposer();
}

void TKXCustomFormArrondie::SetColor(TColor AColor) {
    FColor = AColor;
    update();
}

void TKXCustomFormArrondie::CliquerMaximiser() {
    // The handler runs before the state is toggled, so it still sees the form as it was.
    if (OnBoutonMaximiserTitreClick) OnBoutonMaximiserTitreClick();
    if (!isMaximized()) {
        showMaximized();
        if (FBarre) FBarre->AfficherBoutonMaximiser(false);
    } else {
        showNormal();
        if (FBarre) FBarre->AfficherBoutonMaximiser(true);
    }
}

// Takes window coordinates. The client and band answers are worked out first; on a resizable form
// the grip and edges then override them, so the top pixels of the band resize rather than drag.
TZoneCadre TKXCustomFormArrondie::ZoneCadre(QPoint P) const {
    if (!rect().contains(P)) return zcRien;
    TZoneCadre r = FClient->geometry().contains(P) ? zcClient : zcRien;
    if (FBarre && FAvecTitre && FBarre->geometry().contains(P)) {
        QWidget* fils = FBarre->ControleEnPosition(P.x() - FBarre->x(), P.y() - FBarre->y());
        r = dynamic_cast<TKXFlatBoutonImage*>(fils) && !fils->isHidden() ? zcBordure : zcObjet;
    }
    if (!Resizeable) return r;
    const int v = FBarre && FAvecTitre && !FBarre->isHidden() ? 1 : 0;
    const int H = FBarre ? FBarre->height() : 0;
    // From here the point is relative to the client area's origin, and the tests below add the
    // band's height back where they need it.
    const int x = P.x() - FBorderWidth, y = P.y() - HauteurCadreHaut();
    const int droite = ClientWidth() + 2 * FBorderWidth, bas = ClientHeight() + 2 * FBorderWidth;
    // The corner grip is tested before the edges it overlaps. With scroll bars of 16 and a border
    // of 4, it covers the last 12 pixels of the window in each direction.
    const QRect poignee(QPoint(droite - FLargeurAscenseur, bas - FHauteurAscenseur),
                        QPoint(droite - 1, bas - 1));
    if (poignee.contains(x, y)) return zcBasDroite;
    // The 8-pixel tolerance applies to shifted coordinates, so the edges differ in depth. For a
    // 400 x 300 form with its band and a border of 4, bottom starts at y = 297, right at x = 397,
    // top ends at y = 7 and left at x = 11. Where two overlap, the first tested wins.
    if (std::abs(v * (H + 4) + y - height()) < 8) return zcBas;
    if (std::abs(x - width()) < 8) return zcDroite;
    if (std::abs(v * (H + 8) + y) < 8) return zcHaut;
    if (std::abs(x) < 8) return zcGauche;
    return r;
}

bool TKXCustomFormArrondie::PressionCadre(QPoint P) {
    switch (const TZoneCadre zone = ZoneCadre(P)) {
        case zcBordure: {
            // The band's button clicks as if pressed itself.
            const QPoint dansBarre = P - FBarre->pos();
            // Not null here: ZoneCadre answers zcBordure only after finding a button at this same
            // point.
            QWidget* bouton = FBarre->ControleEnPosition(dansBarre.x(), dansBarre.y());
            const QPointF local = bouton->mapFrom(FBarre, QPointF(dansBarre));
            QMouseEvent presse(QEvent::MouseButtonPress, local, bouton->mapToGlobal(local), Qt::LeftButton,
                               Qt::LeftButton, Qt::NoModifier);
            QMouseEvent lache(QEvent::MouseButtonRelease, local, bouton->mapToGlobal(local), Qt::LeftButton,
                              Qt::NoButton, Qt::NoModifier);
            // The press may run code that deletes the button; the release is then skipped.
            QPointer<QWidget> garde(bouton);
            QCoreApplication::sendEvent(bouton, &presse);
            if (garde) QCoreApplication::sendEvent(bouton, &lache);
            if (FBarre) FBarre->update();
            return true;
        }
        case zcObjet:
            SystemeFenetres().DemarrerDeplacement(this);
            return true;
        case zcBasDroite:
        case zcBas:
        case zcDroite:
        case zcHaut:
        case zcGauche: {
            const Qt::Edges bords = zone == zcBasDroite ? Qt::BottomEdge | Qt::RightEdge
                                    : zone == zcBas     ? Qt::Edges(Qt::BottomEdge)
                                    : zone == zcDroite  ? Qt::Edges(Qt::RightEdge)
                                    : zone == zcHaut    ? Qt::Edges(Qt::TopEdge)
                                                        : Qt::Edges(Qt::LeftEdge);
            SystemeFenetres().DemarrerRedimensionnement(this, bords);
            return true;
        }
        // Client area or nothing: the caller passes the press on to QDialog.
        default:
            return false;
    }
}

void TKXCustomFormArrondie::MouvementCadre(QPoint P) {
    if (!FBarre || !FAvecTitre) return;
    // Positions go to the band in its own coordinates, and it is repainted only when it reports a
    // change.
    if (FBarre->SuivreSurvol(P.x() - FBarre->x(), P.y() - FBarre->y())) FBarre->update();
}

void TKXCustomFormArrondie::AdapterAuMoniteur() {
    const QRect zone = SystemeFenetres().ZoneDeTravail(this);
    if (width() <= 0 || height() <= 0) return;
    // The tighter direction decides, in whole percent: a 1600 x 1200 form in a 1280 x 800 area
    // gives min(80, 66) = 66 and becomes 1056 x 792. A form that fits is not enlarged, so showing
    // a scaled form again in the same area leaves it as it is.
    const int p = std::min(zone.width() * 100 / width(), zone.height() * 100 / height());
    if (p >= 100) return;
    FEchelle = p;
    auto echelle = [p](int v) { return v * p / 100; };
    QFont police = font();
    // A font sized in pixels reports a point size of -1 and is left unscaled.
    if (police.pointSizeF() > 0) police.setPointSizeF(police.pointSizeF() * p / 100.0);
    setFont(police);
    // Only the client's direct children are moved and resized; anything nested deeper depends on
    // its own parent's layout.
    for (QWidget* w : FClient->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->setGeometry(echelle(w->x()), echelle(w->y()), echelle(w->width()), echelle(w->height()));
    resize(echelle(width()), echelle(height()));
    Disposer();
}

void TKXCustomFormArrondie::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The background goes first, since the rounded border is drawn over it.
    p.fillRect(rect(), VersQColor(FColor));
    FArrondi.AppliquerArrondis(true, &p, FRegion, rect(), false);
}

void TKXCustomFormArrondie::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Disposer();
}

void TKXCustomFormArrondie::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    const QRect zone = SystemeFenetres().ZoneDeTravail(this);
    // Runs at each show event, so a position given before showing the form is replaced by the
    // centre of the work area.
    move(zone.center() - rect().center());
    AdapterAuMoniteur();
}

void TKXCustomFormArrondie::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // QDialog would call reject() directly; close() sends a close event first, which a derived
        // form can refuse.
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TKXCustomFormArrondie::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && PressionCadre(e->position().toPoint())) return;
    QDialog::mousePressEvent(e);
}

void TKXCustomFormArrondie::mouseMoveEvent(QMouseEvent* e) {
    MouvementCadre(e->position().toPoint());
    QDialog::mouseMoveEvent(e);
}

void TKXCustomFormArrondie::mouseDoubleClickEvent(QMouseEvent* e) {
    if (ZoneCadre(e->position().toPoint()) == zcObjet && FDblClickTitreMaximiser) {
        CliquerMaximiser();
        return;
    }
    QDialog::mouseDoubleClickEvent(e);
}

bool TKXCustomFormArrondie::eventFilter(QObject* AObjet, QEvent* AEvent) {
    if (AObjet == FBarre) {
        // The band's own surface is the frame's: presses and moves come back here.
        switch (AEvent->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseMove:
            case QEvent::MouseButtonDblClick: {
                auto* souris = static_cast<QMouseEvent*>(AEvent);
                // ZoneCadre and the methods built on it expect the form's coordinates, not the
                // band's.
                const QPoint P = FBarre->mapTo(this, souris->position().toPoint());
                if (AEvent->type() == QEvent::MouseMove) {
                    MouvementCadre(P);
                    // Not consumed, so the band still handles the move itself.
                    return false;
                }
                if (AEvent->type() == QEvent::MouseButtonDblClick) {
                    if (FDblClickTitreMaximiser && ZoneCadre(P) == zcObjet) {
                        CliquerMaximiser();
                        return true;
                    }
                    return false;
                }
                // Only the background's own presses: a button's come up here when it ignores one.
                return souris->button() == Qt::LeftButton && ZoneCadre(P) == zcObjet && PressionCadre(P);
            }
            case QEvent::Leave:
                // A point outside the band, so that no button stays highlighted once the pointer
                // has left.
                FBarre->SuivreSurvol(-1, -1);
                return false;
            default:
                break;
        }
    }
    return QDialog::eventFilter(AObjet, AEvent);
}

}  // namespace orv
