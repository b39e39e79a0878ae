/*
 * Builds and runs the modal dialog that edits a new base's working days, time step and hours per
 * day. Ouvrir loads the caller's parameters into the controls and into FJours. The day list paints
 * itself from FJours, and a left press reaches BasculerJour through the event relay. Nothing goes
 * back to the caller until BtnValiderClick copies the days, step and hours, so cancelling leaves
 * the parameters as they were. Ouvrir must come before the dialog is shown, because it sets the
 * pointer that BtnValiderClick writes through.
 */
#include "server/fenetre/FicheParametresAutorisations.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "model/parameters/JourOV.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/GroupBox.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TexteCellule.h"
#include "ui/kit/skin/Couleurs.h"
#include "ui/kit/skin/GestionSkin.h"

namespace orv {

namespace {

constexpr int cNombreJours = 7;
// Also the offset between hours and combo index: item 0 is 2 hours and item 22 is 24 hours. Ouvrir
// subtracts it and BtnValiderClick adds it back, so filling, reading and writing must all use the
// same bound.
constexpr int cHeuresMin = 2;
constexpr int cHeuresMax = 24;
constexpr int cLargeurListe = 150;
constexpr int cLargeurClient = 500;
constexpr int cHauteurClient = 240;
constexpr TColor cCouleurJourNonOuvre = 0xC0C0C0;  // grey: a day off
constexpr TColor cCouleurJourOuvre = 0xFFFFFF;

const QString cIdentifiantAide = QStringLiteral("MFicheCreationBase");

}  // namespace

TFicheParametresAutorisations::TFicheParametresAutorisations(QWidget* AOwner)
    : TKXSkinFormArrondie(AOwner), FEvenements(std::make_unique<TEvenementsListe>()) {
    setObjectName(QStringLiteral("FicheParametresAutorisations"));
    SetCaption(LoadResString(FicheParametresAutorisations_RS_Titre));
    SetConfiguration(false);
    SetFermer(true);
    SetAide(false);
    SetClientWidth(cLargeurClient);
    SetClientHeight(cHauteurClient);
    if (const Ref<IGestionSkin> skin = GestionSkin()) skin->AppliquerSkin(this, 0);

    // With a client height of 240, the bottom margin of 40 ends the groups at 200. The buttons are
    // placed by hand from 208 to 234, so a change to the height or the margin must keep that strip
    // free.
    auto* racine = new QVBoxLayout(Client());
    // The groups above, the buttons under them where the layout leaves room.
    racine->setContentsMargins(8, 6, 8, 40);
    auto* colonnes = new QHBoxLayout;

    GroupeJours = new TKXSkinGroupBox(Client());
    GroupeJours->setObjectName(QStringLiteral("GroupeJours"));
    GroupeJours->SetCaption(LoadResString(FicheParametresAutorisations_RS_JoursOuvres) + u' ');
    auto* jours = new QVBoxLayout(GroupeJours);
    ListeJours = new TKXSkinListe(GroupeJours);
    ListeJours->setObjectName(QStringLiteral("ListeJours"));
    ListeJours->SetEvenements(FEvenements.get());
    ListeJours->SetScrollBars(false, false);
    TTarquoStringList* liste = ListeJours->Liste();
    liste->SetFixedCols(0);
    liste->SetFixedRows(0);
    liste->SetTarquoOptions(OptT(SansSelection));
    // The painter reads FJours at each paint and keeps no state per row, so a change to the set
    // shows only after the viewport is repainted.
    ListeJours->AjouterColonneAvecMethodes(
        QStringLiteral("Jour"), cLargeurListe, {}, {},
        [this](TTarquoStringList* l, int, int ARow, QRect& r, TListTarquoDrawState) {
            // Rows count from 0 and days from 1: with no fixed row, row 0 is day 1, Monday, and
            // row 6 is day 7, Sunday.
            const int jour = ARow - l->FixedRows() + 1;
            l->Canvas()->setBrush(
                VersQColor(TJourOV::Contient(FJours, jour) ? cCouleurJourOuvre : cCouleurJourNonOuvre));
            l->Canvas()->setPen(Qt::black);
            DessinerTexteCellule(*l->Canvas(), r, 3, 2, TJourOV::JourToStr(jour, true, false, true),
                                 ftGauche);
        },
        {}, QString());
    ListeJours->DefinirNombreLignes(cNombreJours, 0, 0);
    // The scroll bars are off, so the height has to hold all seven rows. A row height of 20, for
    // example, gives 7 * 21 + 4 = 151 pixels.
    ListeJours->setFixedSize(cLargeurListe + 4, cNombreJours * (liste->DefaultRowHeight() + 1) + 4);
    FRelais =
        std::make_unique<TRelaisEvenements>([this](QObject* o, QEvent* e) { return TraiterEvenement(o, e); });
    // In a Qt scroll area the mouse events go to the viewport, so that is the object to watch, and
    // TraiterEvenement compares against the same one.
    FRelais->Surveiller(liste->viewport());
    jours->addWidget(ListeJours);
    colonnes->addWidget(GroupeJours);

    auto* droite = new QVBoxLayout;
    GroupeHeures = new TKXSkinGroupBox(Client());
    GroupeHeures->setObjectName(QStringLiteral("GroupeHeures"));
    GroupeHeures->SetCaption(LoadResString(FicheParametresAutorisations_RS_HeuresParJour) + u' ');
    auto* heures = new QVBoxLayout(GroupeHeures);
    ComboHeures = new TKXbsSkinComboBox(GroupeHeures);
    ComboHeures->setObjectName(QStringLiteral("ComboHeures"));
    for (int h = cHeuresMin; h <= cHeuresMax; ++h)
        ComboHeures->addItem(QString::number(h) + u' ' +
                             LoadResString(FicheParametresAutorisations_RS_Heures));
    heures->addWidget(ComboHeures);
    droite->addWidget(GroupeHeures);

    GroupePas = new TKXSkinGroupBox(Client());
    GroupePas->setObjectName(QStringLiteral("GroupePas"));
    GroupePas->SetCaption(LoadResString(FicheParametresAutorisations_RS_PasHoraire) + u' ');
    auto* pas = new QVBoxLayout(GroupePas);
    const auto radio = [&](const QString& ANom, const QString& ACaption) {
        auto* r = new TKXSkinRadioButton(GroupePas);
        r->setObjectName(ANom);
        r->SetCaption(ACaption);
        pas->addWidget(r);
        return r;
    };
    const QString minutes = LoadResString(FicheParametresAutorisations_RS_Minutes);
    RadioDixMinutes = radio(QStringLiteral("RadioDixMinutes"), QStringLiteral("10 ") + minutes);
    RadioQuinzeMinutes = radio(QStringLiteral("RadioQuinzeMinutes"), QStringLiteral("15 ") + minutes);
    RadioTrenteMinutes = radio(QStringLiteral("RadioTrenteMinutes"), QStringLiteral("30 ") + minutes);
    RadioUneHeure = radio(QStringLiteral("RadioUneHeure"),
                          QStringLiteral("1 ") + LoadResString(FicheParametresAutorisations_RS_Heure));
    droite->addWidget(GroupePas);
    droite->addStretch();
    colonnes->addLayout(droite);
    racine->addLayout(colonnes);

    // The kit's buttons keep the size they were made with.
    BtnValider = new TKXbsSkinButton(Client());
    BtnValider->setObjectName(QStringLiteral("BtnValider"));
    BtnValider->setGeometry(cLargeurClient - 178, cHauteurClient - 32, 75, 26);
    BtnValider->SetCaption(LoadResString(FicheParametresAutorisations_RS_Valider));
    // This is the result EditerParametresCreation tests for, while OnClick does the copying;
    // validating needs both.
    BtnValider->ModalResult = mrOk;
    BtnValider->SetDefault(true);
    BtnValider->OnClick = [this] { BtnValiderClick(); };
    BtnAnnuler = new TKXbsSkinButton(Client());
    BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
    BtnAnnuler->setGeometry(cLargeurClient - 83, cHauteurClient - 32, 75, 26);
    BtnAnnuler->SetCaption(LoadResString(FicheParametresAutorisations_RS_Annuler));
    BtnAnnuler->ModalResult = mrCancel;
    BtnAnnuler->Cancel = true;
}

// Members are destroyed before the child controls, which go with the base class. Without the
// detaching here, the list would still point to FEvenements after its release.
TFicheParametresAutorisations::~TFicheParametresAutorisations() {
    // The list may still paint or hear the mouse while the form goes: it forgets its owner.
    ListeJours->SetEvenements(nullptr);
    FRelais.reset();
}

void TFicheParametresAutorisations::Ouvrir(TSupParametrageCreationBase& AParametres, bool AAvecAide) {
    FParametres = &AParametres;
    SetAide(AAvecAide);
    if (AAvecAide) SetIdentifiantAide(cIdentifiantAide);
    // Places per hour are 60 divided by the step in minutes: 6 for 10 minutes, 4 for 15, 2 for 30,
    // 1 for an hour. BtnValiderClick uses the same pairs the other way, so both tables must change
    // together.
    for (auto [places, bouton] : {std::pair{6, RadioDixMinutes}, std::pair{4, RadioQuinzeMinutes},
                                  std::pair{2, RadioTrenteMinutes}, std::pair{1, RadioUneHeure}})
        bouton->SetChecked(AParametres.PlacesParHeure == places);
    const int heures = AParametres.HeuresParJour;
    // Hours outside 2 to 24 select no item, and BtnValiderClick then leaves the stored value
    // alone. Within the range, 8 hours gives index 6.
    ComboHeures->setCurrentIndex(heures >= cHeuresMin && heures <= cHeuresMax ? heures - cHeuresMin : -1);
    FJours = AParametres.JoursOuvres;
    // The mask keeps bits 1 to 7, the days; bit 0 stands for no day and must not make an empty
    // week look filled.
    BtnValider->setEnabled(FJours & 0xFE);
    ListeJours->Liste()->viewport()->update();
}

void TFicheParametresAutorisations::BasculerJour(int ARang) {
    // Rank -1 would flip bit 0, which is no day, and rank 7 would shift to bit 8, lost in the cast
    // to eight bits.
    if (ARang < 0 || ARang >= cNombreJours) return;
    // Exclusive or flips the one day and keeps the others: rank 2, Wednesday, flips bit 3, so 0x3E
    // becomes 0x36.
    FJours = uint8_t(FJours ^ (1u << (ARang + 1)));
    // A grid needs one working day at least.
    BtnValider->setEnabled(FJours & 0xFE);
    ListeJours->Liste()->viewport()->update();
}

void TFicheParametresAutorisations::BtnValiderClick() {
    if (!FParametres) return;
    FParametres->JoursOuvres = FJours;
    for (auto [places, bouton] : {std::pair{6, RadioDixMinutes}, std::pair{4, RadioQuinzeMinutes},
                                  std::pair{2, RadioTrenteMinutes}, std::pair{1, RadioUneHeure}})
        if (bouton->Checked()) FParametres->PlacesParHeure = places;
    if (ComboHeures->currentIndex() >= 0)
        FParametres->HeuresParJour = ComboHeures->currentIndex() + cHeuresMin;
}

bool TFicheParametresAutorisations::TraiterEvenement(QObject* AObjet, QEvent* AEvent) {
    // The second press of a double click (the one a double click is made from) and the double
    // click itself toggle nothing more: a double click counts as its first click.
    if (AObjet == ListeJours->Liste()->viewport() && AEvent->type() == QEvent::MouseButtonPress) {
        const auto* souris = static_cast<QMouseEvent*>(AEvent);
        if (souris->button() == Qt::LeftButton && !(souris->flags() & Qt::MouseEventCreatedDoubleClick)) {
            const QPoint p = souris->position().toPoint();
            const TListCoord cellule = ListeJours->Liste()->MouseCoord(p.x(), p.y());
            // A press outside the cells can give negative coordinates, which are dropped here.
            // Subtracting the fixed rows turns the grid row into the rank from 0 that BasculerJour
            // expects.
            if (cellule.X >= 0 && cellule.Y >= ListeJours->Liste()->FixedRows())
                BasculerJour(cellule.Y - ListeJours->Liste()->FixedRows());
        }
    }
    // False even after a toggle, the answer by which a Qt event filter lets an event go on to its
    // target.
    return false;
}

bool EditerParametresCreation(bool AAvecAide, TSupParametrageCreationBase& AParametres) {
    TFicheParametresAutorisations fiche(QApplication::activeWindow());
    // The form keeps a pointer to AParametres, which stays valid because the form is local and
    // ends before the caller's object.
    fiche.Ouvrir(AParametres, AAvecAide);
    return fiche.ShowModal() == mrOk;
}

}  // namespace orv
