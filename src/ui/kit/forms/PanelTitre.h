// The title band: the coloured strip with a caption that heads every rounded form and dialog
// box, and serves as a section header on screens. A picture at the left, a row of 18 × 18
// flat buttons at the right (standard ones and named custom ones), a two-colour gradient,
// a height that follows a wrapped caption, its own balloon hints for its buttons.
#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "foundation/runtime/Minuterie.h"
#include "ui/kit/controls/Arrondi.h"
#include "ui/kit/controls/BoutonImagePlat.h"
#include "ui/kit/controls/Hints.h"
#include "ui/kit/controls/TransmetteurActivation.h"
#include "ui/kit/skin/SkinData.h"

class QLabel;

namespace orv {

enum TAlignementVertical : uint8_t { taAlignTop, taVerticalCenter, taAlignBottom };

// The standard buttons, in their order from the right.
enum TBoutonTitre : uint8_t {
    btFermer,
    btPleinEcran,
    btMaximiser,
    btConfiguration,
    btAide,
    btPunaise,
    btContact,
    btPhoto,
    btAssistant,
};
inline constexpr int NombreBoutonsTitre = 9;

using TChangementHauteurTitreEvent =
    std::function<void(QObject* Sender, int AAncienneHauteur, int ANouvelleHauteur)>;

class TKXCustomPanelTitre : public TKXCustomPanelArrondi,
                            public ITransmetteurActivable,
                            private IEcouteurMinuterie {
public:
    explicit TKXCustomPanelTitre(QWidget* AOwner = nullptr);
    ~TKXCustomPanelTitre() override;
    ORV_TRANSMETTEUR_DELEGUE(FTransmetteur)

    QString GetCaption() const;
    void SetCaption(const QString& ACaption);
    QLabel* Label() const { return FLabel; }

    // Whether a standard button exists; setting creates (with its picture) or frees it.
    bool Bouton(TBoutonTitre ABouton) const { return FBoutons[ABouton] != nullptr; }
    void SetBouton(TBoutonTitre ABouton, bool AExiste);
    TKXFlatBoutonImage* BoutonStandard(TBoutonTitre ABouton) const { return FBoutons[ABouton]; }
    TKXFlatBoutonImage* BoutonRestaurer() const { return FBoutonRestaurer; }
    // Shows the maximise button (true) or the restore one.
    void AfficherBoutonMaximiser(bool AMaximiser);
    bool BasculeCours() const { return FBasculeCours != nullptr; }
    void SetBasculeCours(bool ABascule);
    TKXFlatBoutonImage* BoutonBasculeCours() const { return FBasculeCours; }
    bool AfficherCoursSelection() const { return FAfficherCoursSelection; }
    void SetAfficherCoursSelection(bool AAfficher);
    bool BoutonConfigurationEnabled() const;
    void SetBoutonConfigurationEnabled(bool AEnabled);

    // Inserts a custom button under the name; a position below 0 or past the end appends.
    TKXFlatBoutonImage* AjouterBoutonPerso(int APosition, const QString& ANom);
    void SupprimerBoutonPerso(const QString& ANom);
    // By name, any case; null when none.
    TKXFlatBoutonImage* GetBoutonPerso(const QString& ANomBoutonPerso) const;
    int NombreBoutonsPerso() const { return int(FBoutonsPerso.size()); }

    const QImage& Image() const { return FImage; }
    void SetImage(const QImage& AImage);
    TColor ImageTransparentColor() const { return FImageTransparentColor; }
    void SetImageTransparentColor(TColor AColor);
    QWidget* ControleImage() const { return FControleImage; }

    QString IdentifiantAide() const { return FIdentifiantAide; }
    // The help hint becomes the help sheet's title when the service is there.
    void SetIdentifiantAide(const QString& AIdentifiant);
    QString HintBoutonAide() const { return FHintBoutonAide; }
    void SetHintBoutonAide(const QString& AHint);

    bool VertAutoSize() const { return FVertAutoSize; }
    void SetVertAutoSize(bool AVertAutoSize);
    TAlignementVertical VerticalAlignment() const { return FVerticalAlignment; }
    void SetVerticalAlignment(TAlignementVertical AAlignment);
    void SetAlignment(Qt::Alignment AAlignment);
    bool Degrade() const { return FDegrade; }
    void SetDegrade(bool ADegrade);
    TColor CouleurDebutDegrade = 0x0000FF;  // red
    // A caption colour the band's owner imposes (a message box's black caption): the skin's
    // fonts then leave the colour alone. None: the skin's.
    std::optional<TColor> CouleurTexteImposee;
    // Imposes that caption colour now and against later skins.
    void ImposerCouleurTexte(TColor ACouleur);
    TColor CouleurFinDegrade = 0x008000;  // green
    bool Interne = false;                 // the band of a rounded form: never streamed
    void* Information = nullptr;

    std::function<void()> OnPleinEcranClick, OnMaximiserClick, OnAssistantClick, OnFermerClick,
        OnConfigurationClick, OnAideClick, OnPhotoClick, OnPunaiseClick, OnContactClick, OnBasculeCoursClick;
    TChangementHauteurTitreEvent SurHauteurChange;

    // Lays the band out again (buttons, picture, caption, height, tops).
    void Disposer();
    // In a layout the band keeps the height it gives itself.
    QSize sizeHint() const override { return QSize(200, height()); }
    // The child at that point of the band, or null.
    QWidget* ControleEnPosition(int X, int Y) const;
    // Balloon tracking with a point in band coordinates; true when a flat button was left or
    // entered (its picture changed).
    bool SuivreSurvol(int X, int Y);
    // What the show and hide timers do when they fire (tests call them directly).
    void DeclencherAffichageBulle();
    void DeclencherMasquageBulle();
    IMinuterie& MinuterieAffichage() { return *FMinuterieAffichage; }
    IMinuterie& MinuterieMasquage() { return *FMinuterieMasquage; }
    THintWindow* Bulle() const { return FBulle.get(); }
    const TClasseHint* ClasseBulle = &ClasseHint<TKXHintBulle>();
    TKXHintProprietes ProprietesBulle;
    static constexpr int LargeurMaximaleBulle = 250;
    static constexpr int DelaiMasquageMaximal = 2500;  // ms

protected:
    virtual void ChargerImageBoutonAide();
    virtual void ChargerImageBoutonAssistant();
    virtual void ChargerImageBoutonFermer();
    virtual void ChargerImageBoutonConfiguration();
    virtual void ChargerImageBoutonPleinEcran();
    virtual void ChargerImageBoutonPhoto();
    virtual void ChargerImageBoutonPunaise();
    virtual void ChargerImageBoutonContact();
    void ChargerImageBouton(TBoutonTitre ABouton);
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void CliquerBouton(TBoutonTitre ABouton);
    void TraiterImage();
    void LibererBulle();
    // The show or the hide timer fired.
    void Tick(IMinuterie& AMinuterie) override;

    TKXTransmetteurActivation FTransmetteur;
    QLabel* FLabel;
    std::array<TKXFlatBoutonImage*, NombreBoutonsTitre> FBoutons{};
    TKXFlatBoutonImage* FBoutonRestaurer = nullptr;
    TKXFlatBoutonImage* FBasculeCours = nullptr;
    bool FAfficherCoursSelection = true;
    QList<std::pair<QString, TKXFlatBoutonImage*>> FBoutonsPerso;
    QImage FImage;
    TColor FImageTransparentColor = clFuchsia;
    QWidget* FControleImage = nullptr;
    QString FIdentifiantAide, FHintBoutonAide;
    bool FVertAutoSize = true;
    TAlignementVertical FVerticalAlignment = taAlignTop;
    bool FDegrade = true;
    bool FEnDisposition = false;
    QPointer<QWidget> FSurvole, FSurvolePrecedent;
    // Each runs once per start.
    std::unique_ptr<IMinuterie> FMinuterieAffichage, FMinuterieMasquage;
    std::unique_ptr<THintWindow> FBulle;
};

using TKXPanelTitre = TKXCustomPanelTitre;

// A band whose button pictures come from the skin data.
class TKXSkinCustomPanelTitre : public TKXCustomPanelTitre, public ISkinnable {
public:
    explicit TKXSkinCustomPanelTitre(QWidget* AOwner = nullptr);
    ORV_SKINNABLE_DELEGUE(FSkinnable)
    // Reloads the buttons' pictures from the skin data.
    virtual void AppliquerSkinData(TKXbsSkinData* ASkinData);

protected:
    void ChargerImageBoutonAide() override { ChargerDepuisSkin(btAide); }
    void ChargerImageBoutonAssistant() override { ChargerDepuisSkin(btAssistant); }
    void ChargerImageBoutonFermer() override { ChargerDepuisSkin(btFermer); }
    void ChargerImageBoutonConfiguration() override { ChargerDepuisSkin(btConfiguration); }
    void ChargerImageBoutonPleinEcran() override { ChargerDepuisSkin(btPleinEcran); }
    void ChargerImageBoutonPhoto() override { ChargerDepuisSkin(btPhoto); }
    void ChargerImageBoutonPunaise() override { ChargerDepuisSkin(btPunaise); }
    void ChargerImageBoutonContact() override { ChargerDepuisSkin(btContact); }
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    // The band's font takes the skin font's name, size, colour and style where they differ.
    void AppliquerPolice(const TPoliceSkin& APolice, bool ACouleur = true);

    TKXCustomSkinnable FSkinnable;

private:
    void ChargerDepuisSkin(TBoutonTitre ABouton);
};

enum EnumTypeTitre : uint8_t { TT_Principal, TT_Secondaire };

// A section header: main (dark, gradient to the middle shade) or secondary (middle shade).
class TKXSkinPanelTitre : public TKXSkinCustomPanelTitre {
public:
    explicit TKXSkinPanelTitre(QWidget* AOwner = nullptr) : TKXSkinCustomPanelTitre(AOwner) {}
    EnumTypeTitre TypeTitre() const { return FTypeTitre; }
    void SetTypeTitre(EnumTypeTitre AType);
    void AppliquerSkinData(TKXbsSkinData* ASkinData) override;

private:
    EnumTypeTitre FTypeTitre = TT_Principal;
};

// The band of skinned dialogs and forms: dark while active, the middle shade while not.
class TKXSkinPanelTitreDlg : public TKXSkinCustomPanelTitre {
public:
    explicit TKXSkinPanelTitreDlg(QWidget* AOwner = nullptr);
    bool Active() const { return FActive; }
    void SetActive(bool AActive);
    void AppliquerSkinData(TKXbsSkinData* ASkinData) override;

private:
    bool FActive = true;
};

}  // namespace orv
