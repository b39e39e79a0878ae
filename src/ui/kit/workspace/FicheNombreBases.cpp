/*
 * Lets the user pick a count and stores it in NombreBasesMemorisees, which lives outside the
 * dialog. Combo index i stands for the count i + 1 throughout. Each showing refills the combo from
 * the stored count, each change of choice updates the buttons, and validating stores the count,
 * writes it and then notifies.
 */
#include "ui/kit/workspace/FicheNombreBases.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "foundation/settings/RegistreParametres.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/forms/BoutonsDialogue.h"
#include "ui/kit/workspace/ReouvertureBases.h"

namespace orv {

TFicheNombreBases::TFicheNombreBases(QWidget* AOwner) : TKXSkinFormArrondie(AOwner) {
    SetCaption(LoadResString(KXReouvertureBases_RS_TitreFiche));
    SetAide(false);
    SetConfiguration(false);
    SetFermer(true);
    SetClientWidth(334);
    SetClientHeight(85);

    auto* racine = new QVBoxLayout(Client());
    racine->setContentsMargins(0, 0, 0, 0);
    PanelNombreBases = new QWidget(Client());
    racine->addWidget(PanelNombreBases);
    auto* panneau = new QVBoxLayout(PanelNombreBases);
    panneau->setContentsMargins(10, 8, 10, 8);
    // Created without a parent; addLayout below hands it to panneau. The widgets belong to their
    // parent widgets, so nothing here needs deleting by hand.
    auto* ligne = new QHBoxLayout;
    LabelNombreBases = new QLabel(LoadResString(KXReouvertureBases_RS_NombreBases), PanelNombreBases);
    ComboNombreBases = new QComboBox(PanelNombreBases);
    ligne->addWidget(LabelNombreBases);
    ligne->addWidget(ComboNombreBases);
    panneau->addLayout(ligne);
    LabelAfficherMenuRouvrir =
        new QLabel(LoadResString(KXReouvertureBases_RS_AfficherMenu), PanelNombreBases);
    panneau->addWidget(LabelAfficherMenuRouvrir);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    BtnValider = new TKXbsSkinButton(PanelNombreBases);
    BtnValider->SetCaption(LoadResString(KXReouvertureBases_RS_Valider));
    BtnValider->ModalResult = mrOk;
    BtnValider->OnClick = [this] { BtnValiderClick(); };
    BtnAnnuler = new TKXbsSkinButton(PanelNombreBases);
    BtnAnnuler->SetCaption(LoadResString(KXReouvertureBases_RS_Annuler));
    BtnAnnuler->ModalResult = mrCancel;
    BtnAnnuler->Cancel = true;
    boutons->addWidget(BtnValider);
    boutons->addWidget(BtnAnnuler);
    panneau->addLayout(boutons);
    QObject::connect(ComboNombreBases, &QComboBox::currentIndexChanged, this,
                     [this] { MettreAJourBoutons(); });
}

void TFicheNombreBases::showEvent(QShowEvent* AEvent) {
    // Runs at each showing, so a choice that was abandoned does not reappear.
    FormShow();
    TKXSkinFormArrondie::showEvent(AEvent);
}

void TFicheNombreBases::FormShow() {
    // Clearing and filling change the current index, which would run MettreAJourBoutons on a
    // half-filled list and move the focus. The signals are held back and the buttons updated once
    // at the end.
    const QSignalBlocker bloqueur(ComboNombreBases);
    ComboNombreBases->clear();
    for (int i = 1; i <= cMaxBasesMemorisees; ++i) ComboNombreBases->addItem(QString::number(i));
    // A stored count of 5 selects index 4.
    ComboNombreBases->setCurrentIndex(NombreBasesMemorisees - 1);
    MettreAJourBoutons();
}

void TFicheNombreBases::MettreAJourBoutons() {
    // With 5 stored, choosing 5 disables "Valider" and choosing 6 enables it. The focus follows,
    // so it does not rest on a disabled button.
    if (ComboNombreBases->currentIndex() + 1 == NombreBasesMemorisees) {
        BtnValider->setEnabled(false);
        BtnAnnuler->setFocus();
    } else {
        BtnValider->setEnabled(true);
        BtnValider->setFocus();
        BtnAnnuler->SetCaption(LoadResString(KXReouvertureBases_RS_Annuler));
    }
}

void TFicheNombreBases::BtnValiderClick() {
    NombreBasesMemorisees = ComboNombreBases->currentIndex() + 1;
    // Takes no argument, so the new count is put in NombreBasesMemorisees first. The handler comes
    // last and finds the count already updated.
    EcrireNombreBasesMemorisees();
    if (OnChangementNombreBases) OnChangementNombreBases();
}

void OuvrirParametrageBases(QWidget* AOwner) {
    // A local object, so each opening builds a new dialog. The choice leaves through
    // BtnValiderClick, which is why the result of ShowModal is not used.
    TFicheNombreBases fiche(AOwner);
    fiche.ShowModal();
}

}  // namespace orv
