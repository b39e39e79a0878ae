/*
 * Shows a modal window over an update check, from which the user can switch the notices, follow
 * the detail link and download the package into a folder. The model held by FMaj decides what is
 * displayed: the handlers change it or ask FMaj to work, and Afficher copies it into the controls.
 * FMaj calls back through SurProgression as a download advances, so it is tied to this window from
 * the constructor to the destructor.
 */
#include "messaging/forms/FicheSkinMAJAuto.h"

#include <QEvent>
#include <QFileDialog>
#include <QLabel>

#include "foundation/runtime/MessageSimple.h"
#include "messaging/MajLogiciel.h"
#include "platform/Shell.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/forms/BoutonsDialogue.h"
#include "ui/kit/skin/GestionSkin.h"

namespace orv {

using namespace Qt::StringLiterals;

namespace {
// The label belongs to AParent and stays empty until Afficher fills it. The default height suits
// one line; wrapped texts need an explicit one.
QLabel* LibelleMaj(QWidget* AParent, const char* ANom, int AX, int AY, int ALargeur, int AHauteur = 17) {
    auto* l = new QLabel(AParent);
    l->setObjectName(QString::fromLatin1(ANom));
    l->setGeometry(AX, AY, ALargeur, AHauteur);
    l->setWordWrap(true);
    return l;
}
}  // namespace

TFicheSkinMAJAuto::TFicheSkinMAJAuto(TMAJAuto& AMaj, QWidget* AOwner)
    : TKXSkinFormArrondie(AOwner), FMaj(AMaj) {
    setObjectName(u"FicheSkinMAJAuto"_s);
    SetAide(false);
    SetConfiguration(false);
    SetFermer(true);
    constexpr int cLargeur = 520;
    FHauteurPleine = 250;
    SetClientWidth(cLargeur);
    SetClientHeight(FHauteurPleine);
    QWidget* client = Client();
    LabelVersionDisponible = LibelleMaj(client, "LabelVersionDisponible", 10, 10, 500, 48);
    LabelDateMaj = LibelleMaj(client, "LabelDateMaj", 10, 62, 500, 32);
    LienHypertexte = LibelleMaj(client, "LienHypertexte", 10, 98, 500);
    LienHypertexte->setCursor(Qt::PointingHandCursor);
    LienHypertexte->installEventFilter(this);
    QFont souligne = LienHypertexte->font();
    souligne.setUnderline(true);
    LienHypertexte->setFont(souligne);
    lbProgression = LibelleMaj(client, "lbProgression", 10, 122, 360, 32);
    KXbsSkinGauge = new TKXbsSkinGauge(client);
    KXbsSkinGauge->setObjectName(u"KXbsSkinGauge"_s);
    KXbsSkinGauge->setGeometry(10, 156, 360, 16);
    KXbsSkinGauge->setRange(0, 100);
    CBAlerteMaj = new TKXSkinCheckBox(client);
    CBAlerteMaj->setObjectName(u"CBAlerteMaj"_s);
    // This box covers y 126 to 147, inside the band of lbProgression (122 to 154), so the two
    // would overlap if the model made both visible.
    CBAlerteMaj->setGeometry(10, 126, 500, 21);
    CBAlerteMaj->OnClick = [this](QObject*) {
        // The model is updated along with the stored setting because the next Afficher copies
        // AlerteMaj back into the box and would otherwise undo the click.
        FMaj.Modele().AlerteMaj = CBAlerteMaj->Checked();
        EcrireMiseAJourAutomatique(CBAlerteMaj->Checked());
    };
    LabelIndicationMenuAssistance = LibelleMaj(client, "LabelIndicationMenuAssistance", 10, 178, 500, 32);
    PanelBouton = new QWidget(client);
    PanelBouton->setObjectName(u"PanelBouton"_s);
    PanelBouton->setGeometry(0, FHauteurPleine - 36, cLargeur, 36);
    BtnFermer = new TKXbsSkinButton(PanelBouton);
    BtnFermer->setObjectName(u"BtnFermer"_s);
    BtnFermer->setGeometry(cLargeur - 290, 5, 190, 26);
    BtnFermer->OnClick = [this] { OnClickLancerTelech(); };
    btnAnnuler = new TKXbsSkinButton(PanelBouton);
    btnAnnuler->setObjectName(u"btnAnnuler"_s);
    btnAnnuler->setGeometry(cLargeur - 92, 5, 84, 26);
    btnAnnuler->ModalResult = mrCancel;
    btnAnnuler->Cancel = true;
    if (const Ref<IGestionSkin> skin = GestionSkin()) skin->AppliquerSkin(this, 0);
    // The gauge moves while the package arrives.
    FMaj.SurProgression = [this] { Afficher(); };
    // Needs every control created above, since it writes to them without testing for null.
    Afficher();
}

TFicheSkinMAJAuto::~TFicheSkinMAJAuto() {
    // The callback captures this window and FMaj outlives it: left in place, the next progress
    // step would call a destroyed object.
    FMaj.SurProgression = nullptr;
}

// Runs at construction, on each progress step and after a download attempt. It places things by
// absolute coordinates, so repeated calls do not make them drift.
void TFicheSkinMAJAuto::Afficher() {
    const TModeleMAJAuto& m = FMaj.Modele();
    SetCaption(m.Titre);
    LabelVersionDisponible->setText(m.LabelVersionDisponible);
    LabelDateMaj->setText(m.LabelDateMaj);
    LabelDateMaj->setVisible(m.LabelDateMajVisible);
    LienHypertexte->setText(m.LienTexte);
    LienHypertexte->setVisible(m.LienVisible);
    CBAlerteMaj->SetCaption(m.CaseAlerte);
    CBAlerteMaj->SetCheckedSansClic(m.AlerteMaj);
    CBAlerteMaj->setVisible(m.CaseAlerteVisible);
    LabelIndicationMenuAssistance->setText(m.Indication);
    LabelIndicationMenuAssistance->setVisible(m.IndicationVisible);
    BtnFermer->SetCaption(m.BoutonTelecharger);
    BtnFermer->setVisible(m.BoutonTelechargerVisible);
    BtnFermer->setEnabled(m.BoutonTelechargerActif);
    // With mrYes the button closes the window by itself; with 0 the window stays open and
    // OnClickLancerTelech does the work.
    BtnFermer->ModalResult = m.BoutonTelechargerFerme ? mrYes : 0;
    btnAnnuler->SetCaption(m.BoutonFermer);
    btnAnnuler->setEnabled(m.BoutonFermerActif);
    // Without the download button, the close button takes its right edge: that button spans x 230
    // to 419, so an 84 wide button goes to 419 - 84 + 1 = 336.
    if (!m.BoutonTelechargerVisible)
        btnAnnuler->move(BtnFermer->geometry().right() - btnAnnuler->width() + 1, 5);
    lbProgression->setText(m.LabelProgression);
    lbProgression->setVisible(m.ProgressionVisible);
    lbProgression->setStyleSheet(m.ProgressionReussie ? u"color: #008000; font-weight: bold;"_s : QString());
    KXbsSkinGauge->setVisible(m.JaugeVisible);
    KXbsSkinGauge->setValue(m.Jauge);
    // The up-to-date mode needs less room: 250 - 70 gives a height of 180, and the button panel
    // then moves from y 214 to 144 to stay at the bottom.
    const int hauteur = m.Mode == TModeleMAJAuto::ModeAJour ? FHauteurPleine - 70 : FHauteurPleine;
    SetClientHeight(hauteur);
    PanelBouton->move(0, hauteur - 36);
    if (m.Fermee) reject();
    update();
}

bool TFicheSkinMAJAuto::eventFilter(QObject* AObjet, QEvent* AEvent) {
    if (AObjet == LienHypertexte && AEvent->type() == QEvent::MouseButtonRelease) {
        // An address the model does not accept is ignored, yet the release is still consumed.
        if (FMaj.Modele().LienOuvrable()) platform::Shell::Open(FMaj.Modele().Lien);
        return true;
    }
    return TKXSkinFormArrondie::eventFilter(AObjet, AEvent);
}

void TFicheSkinMAJAuto::OnClickLancerTelech() {
    if (FMaj.Modele().BoutonTelechargerFerme) return;  // its modal result closes the window
    const QString dossier = QFileDialog::getExistingDirectory(this, FMaj.Modele().BoutonTelecharger);
    // An empty path means the folder choice was cancelled: nothing is downloaded and the model is
    // left as it was.
    if (dossier.isEmpty()) return;
    try {
        FMaj.TelechargeLaVersion(dossier);
    } catch (const Exception& e) {
        // The failure is told here; the window already says the server could not be reached.
        MessageSimple(true, e.Message(), QString(), MS_Erreur, MS_BoutonsOK);
    }
    // Reached after a success as after a reported failure, so the window ends on the model's
    // latest state.
    Afficher();
}

}  // namespace orv
