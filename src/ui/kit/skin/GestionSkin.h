// The skin manager: the skin data every screen draws from (0 the main window's content,
// 1 windows and dialogs), the 21 predefined colour sets and the set chosen for each skin
// data. A process-wide service registered as IGestionSkin.
#pragma once

#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/runtime/ObjetInterfacable.h"
#include "ui/kit/skin/Graphiques.h"
#include "ui/kit/skin/JeuxCouleurs.h"
#include "ui/kit/skin/SkinData.h"

class QWidget;

namespace orv {

class TKXPopupMenu;

// Makes a form with its owner (the form classes of the screens).
using TClasseFiche = std::function<QWidget*(QWidget* AOwner)>;

struct IGestionSkin : virtual IInterface {
    ORV_INTERFACE_ID("{963E875E-9014-4F46-8E76-BC030FBE1F9A}");
    // A new skin data loaded from the skin file when there is one.
    virtual std::unique_ptr<TKXbsSkinData> CreerSkinData() = 0;
    virtual void RechargerImages() = 0;
    virtual TKXbsSkinData* GetSkinData(int APosition) = 0;
    virtual QWidget* CreerFiche(const TClasseFiche& AClasse, QWidget* AOwner, int APosition) = 0;
    virtual QWidget* CreerFicheApplication(const TClasseFiche& AClasse) = 0;
    virtual void AppliquerSkin(QWidget* AFiche, int APosition) = 0;
    virtual void AppliquerCouleursMenu(TKXPopupMenu* AMenu, int APosition) = 0;
    virtual void AppliquerCouleursMenuDegrade(TKXPopupMenu* AMenu, int APosition) = 0;
    virtual QImage* GetImage(const QString& ANom, int APosition) = 0;
    virtual bool GetJeuCouleurs(int APosition, TJeuxCouleurs& AJeu) = 0;
    virtual TKXbsSkinData* GetSkinDataFenetre() = 0;
    // The position must have been chosen.
    virtual TJeuxCouleurs GetJeuCouleursChoisi(int APosition) = 0;
    virtual void SetJeuCouleurs(int APosition, const TJeuxCouleurs& AJeu) = 0;
    virtual QImage ChargerImageRecoloree(const QString& ANom, int APosition, bool ASeulementCouleursJeu) = 0;
    virtual void AjouterImagesCommunes(TKXbsSkinData& ASkinData) = 0;
    virtual int NombreJeuxCouleurs() = 0;
    virtual QString NomJeuCouleurs(int APosition) = 0;
    virtual bool ChercherJeuCouleurs(const QString& ANom, TJeuxCouleurs& AJeu) = 0;
    virtual TJeuxCouleurs JeuCouleurs(int APosition) = 0;
};

// The registered skin manager; empty when none is registered.
Ref<IGestionSkin> GestionSkin();

class TGestionSkin : public TObjetInterfacable, public virtual IGestionSkin {
    ORV_INTERFACES(TObjetInterfacable, IGestionSkin)
public:
    // The skin file is the program's folder followed by ANomFichier; a missing one is said
    // once ("Le fichier de skin n'est pas installé !") and skin data go without it. No
    // manager of events is taken: the program gives none, so nothing changes the windows'
    // colour set from outside.
    explicit TGestionSkin(const QString& ANomFichier);
    ~TGestionSkin() override;

    // The folder the skin file is looked for in; by default the program's own. Tests
    // redirect it.
    static void DefinirDossierProgramme(const QString& ADossier);
    static QString DossierProgramme();

    QString FichierSkin() const { return FFichierSkin; }

    std::unique_ptr<TKXbsSkinData> CreerSkinData() override;
    void RechargerImages() override;
    TKXbsSkinData* GetSkinData(int APosition) override;
    QWidget* CreerFiche(const TClasseFiche& AClasse, QWidget* AOwner, int APosition) override;
    QWidget* CreerFicheApplication(const TClasseFiche& AClasse) override;
    void AppliquerSkin(QWidget* AFiche, int APosition) override;
    void AppliquerCouleursMenu(TKXPopupMenu* AMenu, int APosition) override;
    void AppliquerCouleursMenuDegrade(TKXPopupMenu* AMenu, int APosition) override;
    QImage* GetImage(const QString& ANom, int APosition) override;
    bool GetJeuCouleurs(int APosition, TJeuxCouleurs& AJeu) override;
    TKXbsSkinData* GetSkinDataFenetre() override { return GetSkinData(1); }
    TJeuxCouleurs GetJeuCouleursChoisi(int APosition) override;
    void SetJeuCouleurs(int APosition, const TJeuxCouleurs& AJeu) override;
    QImage ChargerImageRecoloree(const QString& ANom, int APosition, bool ASeulementCouleursJeu) override;
    void AjouterImagesCommunes(TKXbsSkinData& ASkinData) override;
    int NombreJeuxCouleurs() override { return int(FJeux.size()); }
    QString NomJeuCouleurs(int APosition) override;
    bool ChercherJeuCouleurs(const QString& ANom, TJeuxCouleurs& AJeu) override;
    TJeuxCouleurs JeuCouleurs(int APosition) override;

    // The pictures common to every skin data.
    static const QStringList& ImagesCommunes();

protected:
    // Creates and installs the skin data; called once by the product's constructor.
    virtual void InitialiserSkinData() = 0;
    // Common pictures, then reference set 4 as its first set, at that position.
    void InstallerSkinData(std::unique_ptr<TKXbsSkinData> ASkinData, int APosition);
    void Initialiser() { InitialiserSkinData(); }

private:
    QString FFichierSkin;
    std::map<int, std::unique_ptr<TKXbsSkinData>> FSkinData;
    std::vector<TJeuxCouleurs> FJeux;
    QMap<int, TJeuxCouleurs> FJeuxChoisis;
};

// This product's skin manager: two skin data with their own pictures.
class TGestionSkinOV : public TGestionSkin {
public:
    explicit TGestionSkinOV(const QString& ANomFichier) : TGestionSkin(ANomFichier) { Initialiser(); }
    // The own pictures of positions 0 and 1, in order: (picture name, resource, recolour).
    struct ImagePosition {
        QString Nom;
        QString Ressource;
        bool Recolorer;
    };
    static const std::vector<ImagePosition>& ImagesPosition(int APosition);

protected:
    void InitialiserSkinData() override;
};

}  // namespace orv
