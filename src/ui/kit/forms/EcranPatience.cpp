/*
 * Builds and runs a waiting window that holds the rest of the program disabled while it shows.
 * CreerFichePatience sets up the panels before the window is shown, because showEvent computes the
 * size from what is visible and enabled by then. The button and hideEvent both report through the
 * Interrompu flag, which AttendreFermeture polls while serving events. AfficherMessageAttente
 * chains the whole sequence: create, show, trace, wait, hide.
 */
#include "ui/kit/forms/EcranPatience.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "foundation/runtime/InformationApplication.h"
#include "ui/kit/forms/GestionMessageSimpleSkin.h"
#include "ui/kit/skin/GestionSkin.h"

namespace orv {

namespace {

constexpr int BordurePanelPere = 10;

}  // namespace

TFichePatience::TFichePatience(QWidget* AOwner) : TKXSkinFormArrondie(AOwner) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    SetCaption(LoadResString(KXEcranPatience_RS_Patientez));
    BarreDeTitre()->SetBouton(btAide, false);
    BarreDeTitre()->SetBouton(btConfiguration, false);
    BarreDeTitre()->SetBouton(btFermer, true);

    auto* racine = new QVBoxLayout(Client());
    racine->setContentsMargins(0, 0, 0, 0);
    FPanelPere = new QWidget(Client());
    racine->addWidget(FPanelPere);
    auto* pere = new QVBoxLayout(FPanelPere);
    pere->setContentsMargins(BordurePanelPere, BordurePanelPere, BordurePanelPere, BordurePanelPere);
    pere->setSpacing(0);

    FPanelTexte = new QLabel(LoadResString(KXEcranPatience_RS_Chargement), FPanelPere);
    FPanelTexte->setFixedHeight(41);
    FPanelTexte->setAlignment(Qt::AlignCenter);
    pere->addWidget(FPanelTexte);

    FPanelTrace = new QWidget(FPanelPere);
    auto* trace = new QHBoxLayout(FPanelTrace);
    trace->setContentsMargins(0, 0, 0, 0);
    FMemo = new TKXSkinMemo(FPanelTrace);
    FMemo->setReadOnly(true);
    FScrollBar = new TKXbsSkinScrollBar(FPanelTrace);
    FScrollBar->setOrientation(Qt::Vertical);
    trace->addWidget(FMemo);
    trace->addWidget(FScrollBar);
    FMemo->SetVScrollBar(FScrollBar);
    // The only stretched row: the others have fixed heights, so the trace takes whatever height is
    // left.
    pere->addWidget(FPanelTrace, 1);

    FPanelGauge = new QWidget(FPanelPere);
    FPanelGauge->setFixedHeight(44);
    auto* gauge = new QVBoxLayout(FPanelGauge);
    gauge->setContentsMargins(4, 4, 4, 4);
    gauge->setSpacing(0);
    FPanelPourcent = new QLabel(QStringLiteral("0%"), FPanelGauge);
    FPanelPourcent->setFixedHeight(26);
    FPanelPourcent->setAlignment(Qt::AlignCenter);
    FProgressBar = new TKXbsSkinGauge(FPanelGauge);
    FProgressBar->setFixedHeight(16);
    FProgressBar->setRange(0, 100);
    FProgressBar->setValue(0);
    gauge->addWidget(FPanelPourcent);
    gauge->addWidget(FProgressBar);
    pere->addWidget(FPanelGauge);

    FPanelBouton = new QWidget(FPanelPere);
    FPanelBouton->setFixedHeight(45);
    FBtnInterrompre = new TKXbsSkinButton(FPanelBouton);
    FBtnInterrompre->setGeometry(4, 6, 553, 32);
    FBtnInterrompre->SetCaption(LoadResString(KXEcranPatience_RS_Interrompre));
    // A press only raises the flag; the window stays open until the code that showed it reads
    // Interrompu and hides it.
    FBtnInterrompre->OnClick = [this] { Interrompu = true; };
    auto* bouton = new QHBoxLayout(FPanelBouton);
    bouton->setContentsMargins(4, 6, 4, 7);
    bouton->addWidget(FBtnInterrompre);
    pere->addWidget(FPanelBouton);
}

// A window destroyed while showing no longer reaches this class's hideEvent, so the others are
// enabled again here. After a normal hide the list is already empty.
TFichePatience::~TFichePatience() {
    for (const QPointer<QWidget>& w : FFenetresDesactivees)
        if (w) w->setEnabled(true);
}

// The text is joined as it comes, so callers supply their own line breaks: adding "b\n" to "a\n"
// gives "a\nb\n", or "b\na\n" with AjoutEnTete.
void TFichePatience::AjouterTrace(const QString& ATexte) {
    if (AjoutEnTete)
        FMemo->setPlainText(ATexte + FMemo->toPlainText());
    else
        FMemo->setPlainText(FMemo->toPlainText() + ATexte);
    // Painted now rather than through the event loop, which may not run while the caller is
    // working.
    FMemo->repaint();
}

// Interrompu is cleared first, so that a press made during the work does not end the wait at once.
// The button is enabled because CreerFichePatience may have left it disabled.
void TFichePatience::AttendreFermeture() {
    Termine = true;
    Interrompu = false;
    FBtnInterrompre->setEnabled(true);
    FBtnInterrompre->SetCaption(LoadResString(Consts_SCloseButton));
    AjouterTrace(LoadResString(KXEcranPatience_RS_FinDeTraitement) + u'\n');
    // Serving events can destroy this window; the guard is tested before Interrompu so that the
    // member is not read afterwards.
    const QPointer<TFichePatience> garde(this);
    while (garde && !Interrompu) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Tests isHidden rather than isVisible, which would be false for every panel before the window
// shows. With button, gauge and trace the height is 51 + 45 + 44 + 300 = 440; without trace, a
// 200-pixel text needs 230 and is widened to 250.
void TFichePatience::AjusterTaille() {
    int hauteur = 51;
    if (FBtnInterrompre->isEnabled()) hauteur += 45;
    if (!FPanelGauge->isHidden()) hauteur += 44;
    const bool trace = !FPanelTrace->isHidden();
    if (trace) hauteur += 300;
    const int texte = QFontMetrics(FPanelTexte->font()).horizontalAdvance(FPanelTexte->text());
    SetClientHeight(hauteur);
    SetClientWidth(std::max(texte + 2 * BordurePanelPere + 10, trace ? 590 : 250));
}

// Only windows found enabled are recorded, so one that was already disabled stays so after the
// hide. The pointers are guarded because a window may be destroyed in the meantime.
void TFichePatience::showEvent(QShowEvent* e) {
    FFenetresDesactivees.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isEnabled()) {
            w->setEnabled(false);
            FFenetresDesactivees << w;
        }
    AjusterTaille();
    TKXSkinFormArrondie::showEvent(e);
}

// Raising Interrompu ends the loop in AttendreFermeture however the window came to be hidden.
void TFichePatience::hideEvent(QHideEvent* e) {
    TKXSkinFormArrondie::hideEvent(e);
    for (const QPointer<QWidget>& w : FFenetresDesactivees)
        if (w) w->setEnabled(true);
    FFenetresDesactivees.clear();
    Interrompu = true;
}

// The window is returned hidden and without a parent, so the caller must show and delete it.
TFichePatience* CreerFichePatience(TKXbsSkinData* ASkinData, const QString& ACaption, const QString& ATexte,
                                   bool AJauge, bool AInterruptible, bool ATrace, bool AAjoutEnTete) {
    auto* fiche = new TFichePatience;
    fiche->SetKXSkinData(ASkinData);
    fiche->SetCaption(ACaption);
    fiche->PanelTexte()->setText(ATexte);
    fiche->PanelGauge()->setVisible(AJauge);
    fiche->BtnInterrompre()->setEnabled(AInterruptible);
    // A trace keeps the button's panel even without interruption, so that AttendreFermeture has a
    // button to enable.
    fiche->PanelBouton()->setVisible(ATrace || AInterruptible);
    fiche->Termine = !AInterruptible;
    fiche->PanelTrace()->setVisible(ATrace);
    fiche->AjoutEnTete = AAjoutEnTete;
    if (fiche->Termine) fiche->BtnInterrompre()->SetCaption(LoadResString(Consts_SCloseButton));
    return fiche;
}

void AfficherMessageAttente(const QString& ATexte, const QString& AMessage) {
    const Ref<IGestionSkin> skin = GestionSkin();
    const Ref<IInformationApplication> information = InformationApplication();
    // No gauge, no interruption, a trace: the button starts as a disabled "&Fermer". The pointer
    // deletes the window on return.
    std::unique_ptr<TFichePatience> fiche(CreerFichePatience(
        skin ? skin->GetSkinData(1) : nullptr, information ? information->NomProduitGenre() : QString(),
        ATexte, false, false, true, false));
    // Shown and painted before the wait, which ends only on a press or a hide.
    fiche->show();
    fiche->repaint();
    fiche->AjouterTrace(AMessage + u'\n');
    fiche->AttendreFermeture();
    fiche->hide();
}

}  // namespace orv
