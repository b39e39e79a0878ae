/*
 * Builds the modal message boxes and decides when each one appears. A derived constructor calls
 * CreerMessage, which initialises the dialog, runs the virtual PreparerApparence for colours and
 * flags, then loads the icon and fits the content. Afficher reads the EnFile flag set there: an
 * unqueued box opens at once, a queued one goes through a waiting list, and both modal paths end
 * by emptying that list. The two lists are shared by the whole process and hold guarded pointers,
 * so a box freed meanwhile reads as null.
 */
#include "ui/kit/forms/Messages.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQueue>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/InformationApplication.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {

namespace {

// The boxes shown modally now, the latest last; the boxes waiting their turn, oldest first.
// Neither owns them.
QList<QPointer<TKXCustomMessage>>& MessagesAffiches() {
    static QList<QPointer<TKXCustomMessage>> liste;
    return liste;
}

QQueue<QPointer<TKXCustomMessage>>& MessagesEnAttente() {
    static QQueue<QPointer<TKXCustomMessage>> file;
    return file;
}

// Removal is by position: a box opened from within ShowModal returns before the outer one, so the
// last entry is this box's own, even if the box was freed on closing and its pointer is null.
void AfficherModal(TKXCustomMessage* AMessage) {
    MessagesAffiches().append(AMessage);
    AMessage->ShowModal();
    MessagesAffiches().removeLast();
}

}  // namespace

// An entry stays until its ShowModal has returned, so a box already hidden can still make this
// true.
bool MessageEnCoursAffichage() {
    return !MessagesAffiches().isEmpty();
}

TKXCustomMessage::TKXCustomMessage(QWidget* AOwner) : TKXCustomBoiteDeDialogue(AOwner) {}

// The int only selects this overload: a derived constructor must then call CreerMessage in its own
// body, where virtual calls reach its own PreparerApparence.
TKXCustomMessage::TKXCustomMessage(QWidget* AOwner, int) : TKXCustomBoiteDeDialogue(AOwner, 0) {}

QString TKXCustomMessage::CaptionMessage(const QString& AGenre) {
    QString nom;
    if (Ref<IInformationApplication> info = InformationApplication())
        nom = info->NomProduitGenre();
    else {
        nom = TPath::NomSansDerniereExtension(QCoreApplication::applicationFilePath());
    }
    return AGenre + QStringLiteral(" - ") + nom;
}

// Initialiser comes first because PreparerApparence uses the title bar and the client panel
// without testing them.
void TKXCustomMessage::CreerMessage(TKXBDBoutons ABoutons, const QString& ACaption,
                                    TKXCustomFrameClass AClassOfCadre, TKXbsSkinData* ASkinData) {
    Initialiser(ABoutons, ACaption, AClassOfCadre, QImage(), ASkinData);
    PreparerApparence();
    ChargerIcone();
    ReinitialiserTailleContenu();
}

void TKXCustomMessage::PreparerApparence() {
    FBarreDeTitre->SetBouton(btFermer, false);
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(9);
    police.setBold(true);
    FBarreDeTitre->setFont(police);
    FBarreDeTitre->ImposerCouleurTexte(clBlack);
    PanelClient()->Color = 0xFFFFFF;
    PanelClient()->SetParentRayonCourbure(true);
    PanelClient()->SetParentCoinsArrondis(true);
    FArrondi.SetBordure(true);
    FArrondi.SetLargeurBordure(3);
    FSkinnable.SetOnInitialiseSkinData([this](TKXbsSkinData* ADonnees) { AppliquerSkinMessage(ADonnees); });
    const TJeuxCouleurs jeu = FSkinnable.GetKXSkinData() ? FSkinnable.GetKXSkinData()->SkinJeuxCouleurs()
                                                         : JeuCouleursPredefini(JeuGris);
    SetCouleurBarreDeTitre(jeu.CouleurClaire);
    SetCouleurFond(jeu.CouleurLight);
    FArrondi.GetCouleurBordure().SetCouleurActive(jeu.CouleurFoncee);
    FArrondi.GetCouleurBordure().SetCouleurInactive(jeu.CouleurFoncee);
    // Skin data given at creation: the message's own skin handling applies to it too.
    if (FSkinnable.GetKXSkinData()) AppliquerSkinMessage(FSkinnable.GetKXSkinData());
    // Derived versions call this one first, then set their band colour and EnFile; the other way
    // round, both would be overwritten here.
    EnFile = false;
}

void TKXCustomMessage::AppliquerSkinMessage(TKXbsSkinData* ASkinData) {
    if (!ASkinData) return;
    SetCouleurFond(ASkinData->SkinJeuxCouleurs().CouleurLight);
    // The border stays the grey set's, whatever the skin.
    const TColor bordure = JeuCouleursPredefini(JeuGris).CouleurFoncee;
    FArrondi.GetCouleurBordure().SetCouleurActive(bordure);
    FArrondi.GetCouleurBordure().SetCouleurInactive(bordure);
    PlacerBoutons();
}

void TKXCustomMessage::showEvent(QShowEvent* e) {
    TKXCustomBoiteDeDialogue::showEvent(e);
    SurAffichage();
}

// Example: A and B are queued without waiting, then C with AAttendre. C waits until no listed box
// is visible, then the final loop shows A, B and C in that order before the call returns.
void TKXCustomMessage::Afficher(bool AAttendre) {
    if (EnFile) {
        MessagesEnAttente().enqueue(this);
        if (!AAttendre) {
            // Shown with the next box, freed once closed: its creator lets it go.
            setAttribute(Qt::WA_DeleteOnClose);
            return;
        }
        // The boxes in front are closed first; the loop keeps serving timers and sockets.
        for (;;) {
            TKXCustomMessage* visible = nullptr;
            for (auto it = MessagesAffiches().crbegin(); it != MessagesAffiches().crend(); ++it)
                if (*it && (*it)->isVisible()) {
                    visible = *it;
                    break;
                }
            if (!visible) break;
            // A box with a result may still be on screen when this loop runs inside its ShowModal;
            // hiding it lets the wait end.
            if (visible->result() != 0) visible->hide();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    } else {
        AfficherModal(this);
    }
    // Emptiness is tested again after each box, so one queued during a display is shown too; a
    // freed box comes out as null and is skipped.
    while (!MessagesEnAttente().isEmpty())
        if (QPointer<TKXCustomMessage> suivant = MessagesEnAttente().dequeue()) AfficherModal(suivant);
}

TKXMessagesInformations::TKXMessagesInformations(QWidget* AOwner, const QString& ACaption,
                                                 TKXCustomFrameClass AClassOfCadre, TKXbsSkinData* ASkinData)
    : TKXCustomMessage(AOwner, 0) {
    CreateAvecCadre(ACaption, AClassOfCadre, ASkinData);
}

void TKXMessagesInformations::CreateAvecCadre(const QString& ACaption, TKXCustomFrameClass AClassOfCadre,
                                              TKXbsSkinData* ASkinData) {
    CreerMessage(::orv::Boutons({KXBFermer}), ACaption, AClassOfCadre, ASkinData);
    // Must follow CreerMessage, whose PreparerApparence turns this button off.
    FBarreDeTitre->SetBouton(btFermer, true);
}

TKXInformation::TKXInformation(QWidget* AOwner, TKXCustomFrameClass AClassOfCadre, TKXbsSkinData* ASkinData)
    : TKXMessagesInformations(AOwner, 0) {
    CreateAvecCadre(CaptionMessage(LoadResString(KXMessages_KXMessageInformation)), AClassOfCadre, ASkinData);
}

void TKXInformation::PreparerApparence() {
    TKXMessagesInformations::PreparerApparence();
    SetCouleurBarreDeTitre(CouleurBandeauInformation);
    EnFile = true;
}

TKXConfirmation::TKXConfirmation(QWidget* AOwner, TKXBDBoutons ABoutons, TKXCustomFrameClass AClassOfCadre,
                                 TKXbsSkinData* ASkinData)
    : TKXCustomMessage(AOwner, 0) {
    CreerMessage(ABoutons, CaptionMessage(LoadResString(KXMessages_KXMessageConfiramtion)), AClassOfCadre,
                 ASkinData);
}

void TKXConfirmation::PreparerApparence() {
    TKXCustomMessage::PreparerApparence();
    SetCouleurBarreDeTitre(CouleurBandeauConfirmation);
}

// KXBFermer gets the focus only as the sole button. Otherwise KXBYes gets it if present, and a set
// without it is given no focus here.
void TKXConfirmation::DonnerFocusBoutonDefaut() {
    if (Boutons() == ::orv::Boutons({KXBFermer}))
        DonnerFocusBouton(KXBFermer);
    else if (Contient(Boutons(), KXBYes))
        DonnerFocusBouton(KXBYes);
}

TKXMrFiche::TKXMrFiche(QWidget* AOwner, const QString& ACaption, TKXCustomFrameClass AClassOfCadre,
                       TKXbsSkinData* ASkinData)
    : TKXMessagesInformations(AOwner, 0) {
    CreateAvecCadre(ACaption, AClassOfCadre, ASkinData);
}

// EnFile stays false, so this box opens at once, even over another one.
void TKXMrFiche::PreparerApparence() {
    TKXMessagesInformations::PreparerApparence();
    SetCouleurBarreDeTitre(CouleurBandeauMrFiche);
}

}  // namespace orv
