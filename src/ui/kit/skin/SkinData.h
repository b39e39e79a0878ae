// Skin data: the pictures of the skin file, the program's own named pictures, seven fonts
// and a colour set; a change of colour set recolours every picture. Controls find, keep and
// pass on their skin data through ISkinnable and the helper TKXCustomSkinnable.
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/kit/skin/Couleurs.h"
#include "ui/kit/skin/FichierSkin.h"
#include "ui/kit/skin/JeuxCouleurs.h"

class QWidget;

namespace orv {

// A font of the skin and its colour (none: the font's default).
struct TPoliceSkin {
    QFont Font;
    std::optional<TColor> Couleur;
};

// A named picture of the program, owned by the skin data.
struct TImagePropre {
    QString Nom;
    QImage Image;
};

class TKXbsSkinData {
public:
    // Keep initial copies, so that every recolouring starts from them.
    static constexpr uint32_t OptionCopiesInitiales = 2;
    // Keep the skin pictures of each colour set given, to go back without recolouring.
    static constexpr uint32_t OptionCacheJeux = 4;

    TKXbsSkinData();
    ~TKXbsSkinData();
    TKXbsSkinData(const TKXbsSkinData&) = delete;
    TKXbsSkinData& operator=(const TKXbsSkinData&) = delete;

    // Loads the skin file; false (and no skin pictures) when it is not installed.
    bool ChargerFichierSkin(const QString& AChemin);
    // Installs contents already decoded (a skin built in memory).
    void InstallerContenu(TContenuSkin AContenu);
    bool SkinInstalle() const { return FSkinInstalle; }
    // The skin file's pictures (element pictures, by name) and elements.
    QList<TImageSkin>& ImagesSkin() { return FContenu.Images; }
    const TElementSkin* Element(const QString& ANom) const;
    const QImage* ImageSkin(const QString& ANom) const;

    uint32_t Options = OptionCopiesInitiales;

    // The font at position 0 to 6, created on first use.
    TPoliceSkin& Police(int APosition);

    const TJeuxCouleurs& SkinJeuxCouleurs() const { return FJeu; }
    void SetSkinJeuxCouleurs(const TJeuxCouleurs& AJeu);

    // Recolours from set S to set T (or the current set); false from the first picture
    // that fails on, the following ones left as they are. Masks (names) are skipped.
    bool ChangerJeuCouleursImages(const std::vector<QImage*>& AImages, const TJeuxCouleurs& ASource,
                                  bool ASeulementCouleursJeu, const TJeuxCouleurs* ACible = nullptr,
                                  const QStringList& ANoms = {});
    bool ChangerJeuCouleursImages(QImage& AImage, const TJeuxCouleurs& ASource, bool ASeulementCouleursJeu,
                                  const TJeuxCouleurs* ACible = nullptr);
    // The single pair source → target; an empty list answers true.
    static bool ChangerCouleurImages(const std::vector<QImage*>& AImages, TColor ASource,
                                     bool ASeulementCouleursJeu, TColor ACible);

    // Adds an own picture (fuchsia transparent), recoloured from ADepuis (or reference set
    // 4) to the current set with ARecolorer.
    void AjouterImage(const QImage& ABitmap, const QString& ANom, const TJeuxCouleurs* ADepuis,
                      bool ARecolorer);
    // Reloads every own picture from the resources (a change of colour-blind mode).
    void RechargerImages();
    // The first own picture of that name, or null.
    QImage* Image(const QString& ANom);
    int NombreImages() const { return int(FImages.size()); }

    static QString CleJeuCouleurs(const TJeuxCouleurs& AJeu);
    static bool EstImageMasque(const QString& ANom);

private:
    std::vector<QImage*> ImagesSkinPtr(QStringList* ANoms = nullptr);
    std::vector<QImage*> ImagesPropresPtr();

    TContenuSkin FContenu;
    bool FSkinInstalle = false;
    std::array<std::unique_ptr<TPoliceSkin>, 7> FPolices;
    TJeuxCouleurs FJeu;
    std::optional<TJeuxCouleurs> FJeuInitial;
    std::vector<TImagePropre> FImages;
    std::vector<QImage> FCopiesImages;  // initial copies, one per own picture, in order
    QList<TImageSkin> FCopiesSkin;
    QHash<QString, QList<TImageSkin>> FCache;
};

// A control that takes skin data. Its helper does the work; the control forwards to it.
struct ISkinnable {
    // {ADFAF31E-B697-40A4-917B-A68180A263C9}
    virtual ~ISkinnable() = default;
    virtual TKXbsSkinData* GetKXSkinData() = 0;
    virtual void SetKXSkinData(TKXbsSkinData* ASkinData) = 0;
    virtual bool IsInitialized() = 0;
    virtual std::function<void(TKXbsSkinData*)> GetOnInitialiseSkinData() = 0;
    virtual void SetOnInitialiseSkinData(std::function<void(TKXbsSkinData*)> AEvent) = 0;
    virtual bool GetUseSkinFont() = 0;
    virtual void SetUseSkinFont(bool AUseSkinFont) = 0;
    virtual void ResetSkinData(bool ATraiteControleFils) = 0;
};

using TEventInitSkinData = std::function<void(TKXbsSkinData*)>;

class TKXCustomSkinnable {
public:
    explicit TKXCustomSkinnable(QWidget* AControl) : FControl(AControl) {}
    TKXbsSkinData* GetKXSkinData() const { return FKXSkinData; }
    void SetKXSkinData(TKXbsSkinData* ASkinData);
    TEventInitSkinData GetOnInitialiseSkinData() const { return FOnInitialiseSkinData; }
    void SetOnInitialiseSkinData(TEventInitSkinData AEvent) { FOnInitialiseSkinData = std::move(AEvent); }
    bool IsInitialized() const { return FKXSkinData != nullptr; }
    // Takes the skin data of the nearest initialised parent; whether one was found.
    bool Init();
    bool InitSiNecessaire() { return IsInitialized() || Init(); }
    bool GetUseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool AUseSkinFont) { FUseSkinFont = AUseSkinFont; }
    // True clears the control and its children; false forgets this helper's own only.
    void ResetSkinData(bool ATraiteControleFils);

private:
    TKXbsSkinData* FKXSkinData = nullptr;
    TEventInitSkinData FOnInitialiseSkinData;
    bool FUseSkinFont = true;
    QWidget* FControl;
};

// A control of the skin file's own family (skinned control, graphic control, edit, page
// control or list view): it keeps its skin data itself. Skinned controls and graphic
// controls also name the skin element they are drawn from.
struct IControleSkinPack {
    virtual ~IControleSkinPack() = default;
    virtual TKXbsSkinData* GetSkinData() = 0;
    virtual void SetSkinData(TKXbsSkinData* ASkinData) = 0;
    // Whether the control has a skin element number (skinned and graphic controls).
    virtual bool AElementSkin() { return false; }
    // The skin element number; -1: none.
    virtual void SetIndexElementSkin(int) {}
};

// The helper of the family's controls: the skin data lives in the control (IControleSkinPack);
// a control outside the family has none and ignores what it is given.
class TKXBSCustomSkinnable {
public:
    explicit TKXBSCustomSkinnable(QWidget* AControl);
    TKXbsSkinData* GetKXSkinData() const;
    // Nil also forgets the skin element; only a non-nil change reaches the children.
    void SetKXSkinData(TKXbsSkinData* ASkinData);
    TEventInitSkinData GetOnInitialiseSkinData() const { return FOnInitialiseSkinData; }
    void SetOnInitialiseSkinData(TEventInitSkinData AEvent) { FOnInitialiseSkinData = std::move(AEvent); }
    bool IsInitialized() const { return GetKXSkinData() != nullptr; }
    bool Init();
    bool InitSiNecessaire() { return IsInitialized() || Init(); }
    bool GetUseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool AUseSkinFont) { FUseSkinFont = AUseSkinFont; }
    // True goes through SetKXSkinData(nil); false sets the control's own to nil, telling no one.
    void ResetSkinData(bool ATraiteControleFils);

private:
    TEventInitSkinData FOnInitialiseSkinData;
    bool FUseSkinFont = true;
    QWidget* FControl;
    IControleSkinPack* FPack;
};

// Forwards ISkinnable to the helper a control holds as FSkinnable.
#define ORV_SKINNABLE_DELEGUE(helper)                                              \
    TKXbsSkinData* GetKXSkinData() override {                                      \
        return helper.GetKXSkinData();                                             \
    }                                                                              \
    void SetKXSkinData(TKXbsSkinData* d) override {                                \
        helper.SetKXSkinData(d);                                                   \
    }                                                                              \
    bool IsInitialized() override {                                                \
        return helper.IsInitialized();                                             \
    }                                                                              \
    std::function<void(TKXbsSkinData*)> GetOnInitialiseSkinData() override {       \
        return helper.GetOnInitialiseSkinData();                                   \
    }                                                                              \
    void SetOnInitialiseSkinData(std::function<void(TKXbsSkinData*)> e) override { \
        helper.SetOnInitialiseSkinData(std::move(e));                              \
    }                                                                              \
    bool GetUseSkinFont() override {                                               \
        return helper.GetUseSkinFont();                                            \
    }                                                                              \
    void SetUseSkinFont(bool b) override {                                         \
        helper.SetUseSkinFont(b);                                                  \
    }                                                                              \
    void ResetSkinData(bool fils) override {                                       \
        helper.ResetSkinData(fils);                                                \
    }

class TOutilSkinnable {
public:
    TOutilSkinnable() = delete;
    // The control's own skin data when it is skinnable and initialised, else its nearest
    // such parent's.
    static bool ChercherSkinData(QWidget* AControl, TKXbsSkinData*& AObjetSkinData);
    // Gives the skin data to the children that have none (nil: to all).
    static void PropagerAuxFils(QWidget* AControl, TKXbsSkinData* ASkinData);
};

}  // namespace orv
