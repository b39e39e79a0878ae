/*
 * Hosts one selection list in a window with up to three buttons and turns the ways of leaving it
 * into one result code. Executer or ExecuterStrings loads the list, then Montrer shows the window
 * modally, with a local event loop, or without waiting. The list calls back through its host
 * interface: Redimensionner lays the window out around the size it asks for, SelectionChangee
 * updates the Valider button, and Terminer ends the window. Cancelling, focus loss, hiding and
 * closing end in Finir as well, where the first result wins and later ones are ignored.
 */
#include "admin/selection/KXSelec.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TarquoStringList.h"
#include "ui/kit/skin/GestionSkin.h"

namespace orv {

namespace {

constexpr int cLargeurBouton = 75;
constexpr int cHauteurBouton = 25;
constexpr int cMarge = 3;

}  // namespace

// Moving along one axis keeps the window clear of the anchor, since the other axis still separates
// them. When both edges are passed, two such moves could cover it, so one axis jumps to the
// anchor's far side instead. For example, a 200x100 window under an anchor ending at y = 750, in a
// zone ending at 800, starts at 755, passes by 55 and moves up to 700.
QPoint PlacerSelec(const QRect& AAncre, const QSize& ATaille, const QRect& AZone) {
    // Edges as the window system counts them: right and bottom just past the rectangle.
    const int l = AAncre.left(), t = AAncre.top(), r = AAncre.left() + AAncre.width(),
              b = AAncre.top() + AAncre.height();
    const int droiteZone = AZone.left() + AZone.width(), basZone = AZone.top() + AZone.height();
    int x = r + 5, y = b + 5;
    const int depasseDroite = x + ATaille.width() - droiteZone;
    const int depasseBas = y + ATaille.height() - basZone;
    if (depasseDroite <= 0 && depasseBas > 0) {
        y -= depasseBas;
    } else if (depasseDroite > 0 && depasseBas <= 0) {
        x -= depasseDroite;
    } else if (depasseDroite > 0 && depasseBas > 0) {
        if (ATaille.width() > ATaille.height()) {
            x = std::max(AZone.left(), l - ATaille.width() - 5);
            y -= depasseBas;
        } else {
            y = std::max(AZone.top(), t - ATaille.height() - 5);
            x -= depasseDroite;
        }
    }
    return {x, y};
}

TKXSelec::TKXSelec(const QString& ACaption, const QRect& AAncre)
    : TKXSkinFormArrondie(nullptr), FAncre(AAncre) {
    setObjectName(QStringLiteral("KXSelec"));
    setMinimumSize(165, 50);
    SetCaption(ACaption.isEmpty() ? LoadResString(KXSelec_RS_Choix) : ACaption);
    PanelPrincipal = new QWidget(Client());
    PanelPrincipal->setObjectName(QStringLiteral("PanelPrincipal"));
    PanelBoutons = new QWidget(Client());
    PanelBoutons->setObjectName(QStringLiteral("PanelBoutons"));
    auto bouton = [this](const char* ANom) {
        auto* b = new TKXbsSkinButton(PanelBoutons);
        b->setObjectName(QString::fromLatin1(ANom));
        b->UseSkinSize = false;
        b->resize(cLargeurBouton, cHauteurBouton);
        return b;
    };
    BoutonFermer = bouton("BoutonFermer");
    BoutonFermer->Cancel = true;
    BoutonValider = bouton("BoutonValider");
    BoutonCustom = bouton("BoutonCustom");
    BoutonFermer->OnClick = [this] { BoutonFermerClick(); };
    BoutonValider->OnClick = [this] { BoutonValiderClick(); };
    BoutonCustom->OnClick = [this] { BoutonCustomClick(); };
    FListe = new TListeSelec(PanelPrincipal, this);
    if (Ref<IGestionSkin> gestion = GestionSkin())
        if (TKXbsSkinData* skin = gestion->GetSkinDataFenetre()) {
            SetKXSkinData(skin);
            FListe->ListeChoix()->SetKXSkinData(skin);
            for (TKXbsSkinButton* b : {BoutonFermer, BoutonValider, BoutonCustom}) b->SetSkinData(skin);
        }
    FormCreate();
    FListe->SetTailleMin(minimumWidth() - 2 * cMarge, 0);
}

TKXSelec::~TKXSelec() {
    // Qt deletes child widgets with their parent, so a control that belongs to the caller must
    // leave the window first.
    if (FControleLateral && FControleExterne) FControleLateral->setParent(nullptr);
    if (FFlags & cSelecLibereContenu) TObjetInterfacable::Liberer(FListe->DetacherContenu());
}

void TKXSelec::FormCreate() {
    BoutonFermer->SetCaption(LoadResString(KXSelec_RS_Annuler));
    BoutonValider->SetCaption(LoadResString(KXSelec_RS_Valider));
    BoutonCustom->SetCaption(QString());
    BoutonCustom->hide();
    PanelPrincipal->setGeometry(cMarge, cMarge, ClientWidth() - 2 * cMarge, PanelPrincipal->height());
}

HRESULT TKXSelec::queryInterface(const TGUID& iid, void** obj) {
    if (iid == IContainerListeSelec::IID || iid == IInterface::IID) {
        *obj = static_cast<IContainerListeSelec*>(this);
        return S_OK;
    }
    *obj = nullptr;
    return E_NOINTERFACE;
}

int TKXSelec::HauteurBoutons() const {
    return cHauteurBouton + 2 * cMarge;
}

// Only stores the place; the next Redimensionner applies it, so calling this before Executer gets
// the control into the first layout.
void TKXSelec::SetControleLateral(QWidget* AControle, int ACote, int AMargeDroite, int AMargeBas,
                                  bool AExterne) {
    FControleLateral = AControle;
    FCoteControle = ACote;
    FMargeDroite = AMargeDroite;
    FMargeBas = AMargeBas;
    FControleExterne = AExterne;
    if (AControle) AControle->setParent(Client());
}

QRect TKXSelec::ZoneTravail() const {
    // Once Placer has used the anchor, or when it has no area, the screen comes from the window
    // itself. Several corners are tried because an anchor can stick out of the screens.
    if (!FAncre.isEmpty()) {
        for (const QPoint coin :
             {FAncre.topLeft(), FAncre.bottomRight(), FAncre.topRight(), FAncre.bottomLeft()})
            if (QScreen* ecran = QGuiApplication::screenAt(coin)) return ecran->availableGeometry();
    }
    return SystemeFenetres().ZoneDeTravail(const_cast<TKXSelec*>(this));
}

int TKXSelec::Executer(TContenuSelec* AContenu, uint32_t AFlags, uint32_t AOptions) {
    FFlags = AFlags;
    if (!FListe->Initialiser(AContenu, AOptions)) {
        close();
        if (AFlags & cSelecSansAttente) deleteLater();
        return cSelecAutre;
    }
    return Montrer();
}

int TKXSelec::ExecuterStrings(TContenuSelec* AContenu, int AN, const TEnsembleLignes& ACoches,
                              uint32_t AFlags, uint32_t AOptions, TEnsembleLignes& ASelection) {
    ASelection.clear();
    // The selection is copied out after Montrer returns, so the window must be waited for.
    FFlags = AFlags & ~(cSelecResteOuverte | cSelecSansAttente);
    if (!FListe->InitialiserStrings(AContenu, AN, FListe->width(), AOptions, ACoches)) {
        close();
        return cSelecAutre;
    }
    const int reponse = Montrer();
    if (reponse != cSelecAnnulee) ASelection = FListe->Coches();
    return reponse;
}

int TKXSelec::Montrer() {
    Resizeable = FFlags & cSelecRedimensionnable;
    FFini = false;
    setResult(0);
    if (FFlags & cSelecModale) return exec();
    show();
    if (FFlags & cSelecSansAttente) return 0;
    // Other screens stay live while the window waits for its result.
    QEventLoop boucle;
    const QMetaObject::Connection fin =
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &boucle, &QEventLoop::quit);
    FBoucle = &boucle;
    // Showing can already have ended the window, through a focus loss for example; entering the
    // loop then would wait for a quit that has passed.
    if (!FFini) boucle.exec();
    FBoucle = nullptr;
    disconnect(fin);
    // Still not finished means the application is quitting, which stopped the loop without a
    // result.
    return FFini ? result() : int(cSelecAutre);
}

void TKXSelec::Finir(int AResultat) {
    if (FFini) return;
    // Set before done(), which hides the window: hideEvent would otherwise come back here with a
    // cancelled result over the real one.
    FFini = true;
    done(AResultat);
    if (FBoucle) FBoucle->quit();
    // Deferred, because the call can come from a handler of the window or of its list that is
    // still on the stack.
    if (FFlags & cSelecSansAttente) deleteLater();
}

void TKXSelec::SelectionChangee(TListeSelec* AListe) {
    const bool possible = AListe->ValidationPossible();
    BoutonValider->setEnabled(possible);
    if (possible && BoutonValider->isVisible())
        BoutonValider->setFocus();
    else if (isVisible())
        setFocus();
}

// Code 2, a refused choice after which the list has been filled again, matches neither test and
// leaves the window open.
void TKXSelec::Terminer(TListeSelec*, int ACode) {
    if (ACode == 0)
        Finir(cSelecValidee);
    else if (ACode == 1)
        Finir(cSelecAutre);
}

void TKXSelec::Redimensionner(TListeSelec* AListe, int ALargeur, int AHauteur) {
    // Setting the client size raises resizeEvent, which would lay out again from within this
    // layout.
    if (FEnDisposition) return;
    FEnDisposition = true;
    const int hauteurListe = AListe->height();
    int largeurClient = std::max(ALargeur + 2 * cMarge + FMargeDroite, minimumWidth() - 2 * BorderWidth());
    // A list 100 high needs 100 + 31 + 9 = 140 plus the extra bottom margin; SelecCanResize undoes
    // this same sum, so change both together.
    const int hauteurClient = AHauteur + HauteurBoutons() + 9 + FMargeBas;
    SetClientWidth(largeurClient);
    SetClientHeight(hauteurClient);
    largeurClient = ClientWidth();
    int largeur = ALargeur;
    // A window wider than its list (its buttons) shares the width out to the columns.
    if (largeurClient > ALargeur + 2 * cMarge + FMargeDroite &&
        AListe->RepartirColonnes(largeurClient - 2 * cMarge - FMargeDroite))
        largeur = largeurClient - 2 * cMarge - FMargeDroite;
    PanelPrincipal->setGeometry(cMarge, cMarge, largeur, AHauteur);
    AListe->setGeometry(0, 0, largeur, AHauteur);
    PanelBoutons->setGeometry(0, ClientHeight() - HauteurBoutons(), largeurClient, HauteurBoutons());
    // Buttons go from right to left: at a client width of 206, BoutonFermer starts at 128 and
    // BoutonValider at 50.
    int x = largeurClient - cMarge;
    for (TKXbsSkinButton* b : {BoutonFermer, BoutonValider, BoutonCustom}) {
        // isHidden, not isVisible: the layout also runs before the window is shown, when no child
        // is visible yet.
        if (b->isHidden()) continue;
        x -= b->width();
        b->move(x, cMarge);
        x -= cMarge;
    }
    if (FControleLateral) {
        const QSize t = FControleLateral->size();
        // Only sides 1 and 3 move the list. The caller's extra margins must supply the room, as
        // the control's own size is not added to the client.
        switch (FCoteControle) {
            case 1:
                FControleLateral->move(cMarge, cMarge);
                PanelPrincipal->move(cMarge, cMarge + t.height() + cMarge);
                break;
            case 2:
                FControleLateral->move(cMarge, cMarge + AHauteur + cMarge);
                break;
            case 3:
                FControleLateral->move(cMarge, cMarge);
                PanelPrincipal->move(cMarge + t.width() + cMarge, cMarge);
                break;
            case 4:
                FControleLateral->move(cMarge + largeur + cMarge, cMarge);
                break;
            default:
                break;
        }
    }
    FEnDisposition = false;
    // Past the bottom of the work area: a shorter list, else a new place.
    if (isVisible()) {
        const QRect zone = ZoneTravail();
        const int depasse = geometry().bottom() + 1 - (zone.top() + zone.height());
        if (depasse > 0) {
            // The list gives up the overhang, but not below its height before this call. Going
            // from 100 to 300 with 50 outside, it is laid out again at 250. FEnDisposition was
            // lowered above so that this nested call runs; there the previous height is already
            // 300, so an overhang that remains moves the window instead of shrinking the list
            // again.
            const int nouvelle = std::max(hauteurListe, AHauteur - depasse);
            if (nouvelle < AHauteur) {
                Redimensionner(AListe, ALargeur, nouvelle);
            } else {
                // PlacerSelec adds 5 to this zero-sized anchor, so the window lands one pixel to
                // the left and depasse + 1 pixels higher.
                FAncre = QRect(pos() - QPoint(6, 6 + depasse), QSize(0, 0));
                Placer();
            }
        }
    }
}

void TKXSelec::Placer() {
    // A zero-sized anchor counts as null in Qt, so its position is tested too; Redimensionner sets
    // such an anchor.
    if (FAncre.isNull() && FAncre.topLeft() == QPoint()) return;
    move(PlacerSelec(FAncre, size(), ZoneTravail()));
    FAncre = QRect();
}

void TKXSelec::KXSkinFormArrondieShow() {
    int largeur = BoutonFermer->width() + BoutonValider->width() + 3 * cMarge;
    if (!BoutonCustom->isHidden()) largeur += 15 + BoutonCustom->width();
    setMinimumWidth(std::max(165, largeur + 2 * BorderWidth()));
    BoutonValider->setEnabled(FListe->ValidationPossible());
    if (FListe->AOption(cSelecSansSelection) && !FListe->ModeCoches()) {
        BoutonValider->hide();
        BoutonFermer->SetCaption(LoadResString(KXSelec_RS_Fermer));
    }
    // Placing comes last because it reads the final size, and the layout depends on the minimum
    // width and on which buttons are hidden.
    FListe->AjusterTaille();
    Placer();
}

void TKXSelec::KXSkinFormArrondieDeactivate() {
    if (!(FFlags & (cSelecModale | cSelecResteOuverte)) && isVisible()) Finir(cSelecAnnulee);
}

void TKXSelec::KXSkinFormArrondieKeyPress(QChar ACaractere) {
    // Stops a loop if the grid passes a key back up to this window.
    if (FEnTouche) return;
    FEnTouche = true;
    FListe->Grille()->ToucheFrappee(ACaractere);
    FEnTouche = false;
}

void TKXSelec::BoutonFermerClick() {
    Finir(cSelecAnnulee);
}

void TKXSelec::BoutonValiderClick() {
    FListe->ValiderDepuisInterface();
}

void TKXSelec::BoutonCustomClick() {
    FListe->Nouveau();
}

void TKXSelec::showEvent(QShowEvent* AEvent) {
    TKXSkinFormArrondie::showEvent(AEvent);
    KXSkinFormArrondieShow();
}

void TKXSelec::hideEvent(QHideEvent* AEvent) {
    TKXSkinFormArrondie::hideEvent(AEvent);
    // Hidden without a result reads as leaving it.
    if (!FFini && !(FFlags & (cSelecModale | cSelecResteOuverte))) Finir(cSelecAnnulee);
}

void TKXSelec::KXSkinFormArrondieClose() {
    // Closed without a result: cancelled.
    if (!FFini) Finir(cSelecAnnulee);
}

void TKXSelec::closeEvent(QCloseEvent* AEvent) {
    TKXSkinFormArrondie::closeEvent(AEvent);
    KXSkinFormArrondieClose();
}

void TKXSelec::changeEvent(QEvent* AEvent) {
    TKXSkinFormArrondie::changeEvent(AEvent);
    if (AEvent->type() == QEvent::ActivationChange && !isActiveWindow()) KXSkinFormArrondieDeactivate();
}

void TKXSelec::keyPressEvent(QKeyEvent* AEvent) {
    const QString texte = AEvent->text();
    if (texte.size() == 1 && texte.at(0).isPrint() &&
        !(AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        KXSkinFormArrondieKeyPress(texte.at(0));
        AEvent->accept();
        return;
    }
    TKXSkinFormArrondie::keyPressEvent(AEvent);
}

void TKXSelec::resizeEvent(QResizeEvent* AEvent) {
    TKXSkinFormArrondie::resizeEvent(AEvent);
    if (FEnDisposition || !Resizeable || !isVisible()) return;
    // Refused by the columns: the window goes back to its list's size.
    if (!SelecCanResize(ClientWidth(), ClientHeight()))
        Redimensionner(FListe, FListe->width(), FListe->height());
}

bool TKXSelec::SelecCanResize(int ALargeurClient, int AHauteurClient) {
    const int largeur = ALargeurClient - 2 * cMarge - FMargeDroite;
    const int hauteur = AHauteurClient - HauteurBoutons() - 9 - FMargeBas;
    if (hauteur <= 0 || !FListe->RepartirColonnes(largeur)) return false;
    Redimensionner(FListe, largeur, hauteur);
    // After the layout, because it counts rows from the new height; later sizings then keep the
    // user's choice.
    FListe->RecompterLignesVisibles();
    return true;
}

}  // namespace orv
