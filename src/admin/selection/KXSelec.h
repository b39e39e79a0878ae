// The selection window: a skinned rounded form of the kit holding one selection list with the
// buttons "Annuler", "Valider" and an optional third one. It places itself next to a screen
// rectangle (the anchor) inside the monitor's work area, sizes itself from the size its list
// asks for, and answers how it was closed.
//
//   TKXSelec fenetre(caption, ancre);          // ancre: screen rectangle, or empty
//   fenetre.Liste()->SetColonnes({0}, {160});  // columns, search, headers... of the list
//   switch (fenetre.Executer(&contenu, cSelecModale, cSelecSansLignesVerticales)) {
//       case 1: ...  // validated: the content's Valider accepted the choice
//   }
#pragma once

#include <QPointer>
#include <QRect>

#include "admin/selection/ListeSelec.h"
#include "foundation/runtime/ResourceString.h"
#include "ui/kit/forms/SkinFormArrondie.h"

class QEventLoop;

namespace orv {

class TKXbsSkinButton;

ORV_RESOURCESTRING(KXSelec_RS_Choix, u"Choix");
ORV_RESOURCESTRING(KXSelec_RS_Annuler, u"Annuler");
ORV_RESOURCESTRING(KXSelec_RS_Valider, u"Valider");
ORV_RESOURCESTRING(KXSelec_RS_Fermer, u"Fermer");

// Window flags of Executer, a set of these bits.
enum : uint32_t {
    cSelecModale = 1,
    cSelecResteOuverte = 2,   // stays open when it loses the focus
    cSelecSansAttente = 4,    // not modal and not waited for; freed when closed
    cSelecLibereContenu = 8,  // frees the content when destroyed
    cSelecRedimensionnable = 16,
};

// What Executer answers.
enum : int { cSelecValidee = 1, cSelecAnnulee = 2, cSelecAutre = 3 };

// Where a window of ATaille goes next to AAncre inside AZone: right of and below the anchor,
// moved up or left by what passes the bottom or the right edge; passing both, a window wider
// than tall goes left of the anchor, a taller one above it.
QPoint PlacerSelec(const QRect& AAncre, const QSize& ATaille, const QRect& AZone);

class TKXSelec : public TKXSkinFormArrondie, public IContainerListeSelec {
public:
    // Without owner; an empty anchor leaves the placement to the platform.
    TKXSelec(const QString& ACaption, const QRect& AAncre);
    ~TKXSelec() override;

    TListeSelec* Liste() const { return FListe; }
    // Loads the list and shows the window: 1 validated, 2 cancelled, 3 closed otherwise or
    // nothing to show; with cSelecSansAttente 0 at once (or 3 when nothing shows).
    int Executer(TContenuSelec* AContenu, uint32_t AFlags, uint32_t AOptions);
    // For a content over strings (flags 2 and 4 dropped): ASelection is empty when cancelled,
    // else the ticked rows.
    int ExecuterStrings(TContenuSelec* AContenu, int AN, const TEnsembleLignes& ACoches, uint32_t AFlags,
                        uint32_t AOptions, TEnsembleLignes& ASelection);
    uint32_t Flags() const { return FFlags; }
    // A control beside the list (1 above, 2 below, 3 left, 4 right) with the extra margins right
    // of and below the list it needs; not owned when AExterne.
    void SetControleLateral(QWidget* AControle, int ACote, int AMargeDroite, int AMargeBas, bool AExterne);
    // The work area the window is placed in.
    QRect ZoneTravail() const;

    QWidget* PanelPrincipal;
    QWidget* PanelBoutons;
    TKXbsSkinButton* BoutonFermer;
    TKXbsSkinButton* BoutonValider;
    TKXbsSkinButton* BoutonCustom;

    // The list's host. References taken through the interface do not count: the window's life
    // is its caller's (or its own, with cSelecSansAttente).
    HRESULT queryInterface(const TGUID& iid, void** obj) override;
    int32_t addRef() override { return -1; }
    int32_t release() override { return -1; }
    void SelectionChangee(TListeSelec* AListe) override;
    void Terminer(TListeSelec* AListe, int ACode) override;
    void Redimensionner(TListeSelec* AListe, int ALargeur, int AHauteur) override;

    void FormCreate();
    void KXSkinFormArrondieShow();
    void KXSkinFormArrondieClose();
    void KXSkinFormArrondieDeactivate();
    void KXSkinFormArrondieKeyPress(QChar ACaractere);
    // The user's resize to a client of that size: the columns follow the width and the list
    // the height; false when the columns refuse it.
    bool SelecCanResize(int ALargeurClient, int AHauteurClient);
    void BoutonFermerClick();
    void BoutonValiderClick();
    void BoutonCustomClick();

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void changeEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void Finir(int AResultat);
    // Shows the window as its flags say and waits for its result.
    int Montrer();
    void Placer();
    int HauteurBoutons() const;

    TListeSelec* FListe;
    QRect FAncre;
    uint32_t FFlags = 0;
    int FMargeDroite = 0, FMargeBas = 0;
    QPointer<QWidget> FControleLateral;
    int FCoteControle = 0;
    bool FControleExterne = false;
    bool FEnTouche = false;
    bool FEnDisposition = false;
    bool FFini = false;
    QEventLoop* FBoucle = nullptr;
};

}  // namespace orv
