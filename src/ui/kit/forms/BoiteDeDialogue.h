// The dialog box through which every message and in-place dialog is shown: a borderless
// rounded window (border 8) with a title band, a content area that hosts a frame and a
// right-aligned row of standard buttons. ShowModal answers the modal result of the button,
// the band's close button or the Escape key that closed it.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "ui/kit/controls/Arrondi.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/forms/BoutonsDialogue.h"
#include "ui/kit/forms/Cadre.h"
#include "ui/kit/forms/PanelTitre.h"

namespace orv {

ORV_RESOURCESTRING(KXBoiteDeDialogue_RS_Inutilise, u"Inutilisé");

class TKXCustomBoiteDeDialogue : public QDialog, public ISkinnable, public IArrondissable {
public:
    explicit TKXCustomBoiteDeDialogue(QWidget* AOwner = nullptr);
    TKXCustomBoiteDeDialogue(QWidget* AOwner, TKXBDBoutons ABoutons, const QString& ACaption,
                             TKXCustomFrameClass AClassOfCadre, const QImage& AImage,
                             TKXbsSkinData* ASkinData);
    ~TKXCustomBoiteDeDialogue() override;
    ORV_SKINNABLE_DELEGUE(FSkinnable)
    ORV_ARRONDISSABLE_DELEGUE(FArrondi)

    TKXBDBoutons Boutons() const { return FBoutons; }
    // Builds the row anew from these kinds.
    void SetBoutons(TKXBDBoutons ABoutons);
    bool BoutonActif(TKXBDBouton AType) const { return AType != KXBAucun && FBoutonActif[AType]; }
    void SetBoutonActif(TKXBDBouton AType, bool AActif);
    std::function<void(QWidget*)> OnBoutonClick(TKXBDBouton AType) const;
    void SetOnBoutonClick(TKXBDBouton AType, std::function<void(QWidget*)> AEvent);
    TKXbsSkinButton* BoutonDialogue(TKXBDBouton AType) const { return FBoutonsDialogue[AType]; }
    QWidget* PanelBoutons() const { return FPanelBoutons; }
    TKXCustomPanelArrondi* PanelClient() const { return FPanelClient; }
    TKXCustomPanelTitre* BarreDeTitre() const { return FBarreDeTitre; }

    // The content frame's class; a class that is not a TKXFrame raises EInvalidCast.
    TKXCustomFrameClass ClassOfCadre() const;
    void SetClassOfCadre(TKXCustomFrameClass AClass);
    TKXCustomFrame* Cadre() const { return FCadre; }

    QString GetCaption() const { return FBarreDeTitre ? FBarreDeTitre->GetCaption() : QString(); }
    void SetCaption(const QString& ACaption);
    void SetImage(const QImage& AImage);
    bool Aide() const { return FBarreDeTitre && FBarreDeTitre->Bouton(btAide); }
    void SetAide(bool A);
    bool Configuration() const { return FBarreDeTitre && FBarreDeTitre->Bouton(btConfiguration); }
    void SetConfiguration(bool A);
    bool BoutonFermerTitre() const { return FBarreDeTitre && FBarreDeTitre->Bouton(btFermer); }
    void SetBoutonFermerTitre(bool A);
    TKXFlatBoutonImage* BoutonPersonnelTitre(const QString& ANom) const;
    virtual void AjouterBoutonPersoTitre(int APosition, const QString& ANom);
    virtual void SupprimerBoutonPersoTitre(const QString& ANom);
    QString IdentifiantAide;

    // The content size (the client panel's).
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int AWidth);
    void SetClientHeight(int AHeight);
    // Forms cannot change these: they read "Inutilisé" and take nothing.
    QString Color() const { return LoadResString(KXBoiteDeDialogue_RS_Inutilise); }
    void SetColor(const QString&) {}
    QString BorderWidth() const { return Color(); }
    void SetBorderWidth(const QString&) {}
    QString BorderIcons() const { return Color(); }
    void SetBorderIcons(const QString&) {}
    QString BorderStyle() const { return Color(); }
    void SetBorderStyle(const QString&) {}
    TColor CouleurFond() const { return FCouleurFond; }
    void SetCouleurFond(TColor AColor);
    void SetCouleurBarreDeTitre(TColor AColor);
    static constexpr int LargeurBordure = 8;

    void DonnerFocusBouton(TKXBDBouton AType);
    TKXBDBouton Resultat() const { return FResultat; }
    // Cancel, else No to all, else No, else Close.
    TKXBDBouton ResultatEchap() const;
    int ShowModal();
    virtual void Afficher(bool AAttendre);
    // Closing without a button leaves the result as it is.
    void reject() override { done(0); }

    std::function<void()> OnBoutonAideTitreClick, OnBoutonFermerTitreClick, OnBoutonConfigutationTitreClick;

protected:
    TKXCustomBoiteDeDialogue(QWidget* AOwner, int);  // for descendants that call Initialiser themselves
    virtual void Initialiser(TKXBDBoutons ABoutons, const QString& ACaption,
                             TKXCustomFrameClass AClassOfCadre, const QImage& AImage,
                             TKXbsSkinData* ASkinData);
    virtual TKXCustomPanelTitre* CreerBarreDeTitre();
    bool AvecSkin() const { return FSkinnable.GetKXSkinData() != nullptr; }
    void DisposerRangee();
    void PlacerBoutons();
    void ReinitialiserTailleContenu();
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;
    void Disposer();

    TKXCustomArrondi FArrondi;
    TKXCustomSkinnable FSkinnable;
    TKXCustomPanelTitre* FBarreDeTitre = nullptr;

private:
    void CliquerBouton(TKXBDBouton AType);
    void CreerBoutons();
    int HauteurHaut() const;
    int HauteurRangee() const;

    bool FAvecBarreDeTitre = true;
    TKXCustomPanelArrondi* FPanelClient = nullptr;
    TKXCustomFrame* FCadre = nullptr;
    TKXBDBoutons FBoutons = 0;
    QWidget* FPanelBoutons = nullptr;
    std::array<TKXbsSkinButton*, NombreKXBDBoutons> FBoutonsDialogue{};
    std::array<int, NombreKXBDBoutons> FLargeursBoutons{};
    std::array<std::function<void(QWidget*)>, NombreKXBDBoutons> FOnBoutonClick;
    std::array<bool, NombreKXBDBoutons> FBoutonActif{};
    std::array<QString, NombreKXBDBoutons> FLibellesBoutons;
    TKXBDBouton FResultat = KXBAucun;
    // Where a box freed while it shows leaves its result for the ShowModal that showed it.
    TKXBDBouton* FResultatSiLiberee = nullptr;
    TColor FCouleurFond = 0;
    QRegion FRegion;
    bool FEnCalcul = false;
};

using TKXBoiteDeDialogueGenerale = TKXCustomBoiteDeDialogue;

// The dialog box that follows the skin: a skinned dialog band, the skin's lightest shade for
// the background and its dark one for the border, buttons touching each other.
class TKXCustomSkinBoiteDeDialogue : public TKXCustomBoiteDeDialogue {
public:
    explicit TKXCustomSkinBoiteDeDialogue(QWidget* AOwner = nullptr);
    TKXCustomSkinBoiteDeDialogue(QWidget* AOwner, TKXBDBoutons ABoutons, const QString& ACaption,
                                 TKXCustomFrameClass AClassOfCadre, TKXbsSkinData* ASkinData);
    ~TKXCustomSkinBoiteDeDialogue() override;

protected:
    void Initialiser(TKXBDBoutons ABoutons, const QString& ACaption, TKXCustomFrameClass AClassOfCadre,
                     const QImage& AImage, TKXbsSkinData* ASkinData) override;
    TKXCustomPanelTitre* CreerBarreDeTitre() override;
    void changeEvent(QEvent*) override;
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;

private:
    void AppliquerSkin(TKXbsSkinData* ASkinData);
    void ActiverBarreDeTitre(bool AActif);
};

using TKXSkinBoiteDeDialogue = TKXCustomSkinBoiteDeDialogue;

// The nearest dialog box among a control's parents, or null.
TKXCustomBoiteDeDialogue* BoiteDeDialogueParente(QObject* AControl);

}  // namespace orv
