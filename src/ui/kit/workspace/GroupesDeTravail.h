// The administration window's workspace: work groups hold tabs, tabs hold displays. A
// display is one screen and carries the picture strip of its small button; a tab groups
// displays under one label; a work group gives its tabs a colour set. Pure model over the
// display objects: the tab strip and the menus draw it and turn clicks into activations.
//
// Colour queries climb the tree at every call, so a change of a group's colours or of the
// grey mode shows at the next repaint without telling anyone.
#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "foundation/runtime/Exception.h"
#include "foundation/types/ObjetAffichage.h"
#include "ui/kit/skin/JeuxCouleurs.h"

class QWidget;

namespace orv {

// A screen class, as the skin manager makes screens (kept free of widget headers here).
using TClasseFiche = std::function<QWidget*(QWidget* AOwner)>;

ORV_DECLARE_EXCEPTION(EResNotFound, Exception);
ORV_RESOURCESTRING(SysConst_SResNotFound, u"Ressource %s introuvable");

// The kit's grey set, shown by every kit work group while its collection is in grey mode.
inline const TJeuxCouleurs JeuxCouleursGris{0xF2F2F2, 0xD9D9D9, 0xCCCCCC, 0xB3B3B3,
                                            0x999999, 0x737373, 0x4D4D4D, QString()};

class TOnglets;
class TAffichages;
class TGroupesDeTravail;
class TGroupeDeTravail;

class TGroupeDeTravail : public TObjetAffichage {
public:
    // A group in no collection, with an empty tabs collection.
    explicit TGroupeDeTravail(const QString& AID);

    // The set the group shows.
    virtual void GetCouleurs(TJeuxCouleurs& ACouleurs) const { ACouleurs = Couleurs; }
    virtual void SetCouleurs(const TJeuxCouleurs& ACouleurs) { Couleurs = ACouleurs; }
    TOnglets* Onglets() const;

    TColor CouleurPrincipale() const override { return Montre().CouleurMoyen1; }
    TColor CouleurFond() const override { return Montre().CouleurMoyen1; }
    TColor CouleurSelection() const override { return Montre().CouleurFoncee; }
    TColor CouleurClaire() const override { return Montre().CouleurLight; }

    TJeuxCouleurs Couleurs;  // all zero until set

private:
    TJeuxCouleurs Montre() const {
        TJeuxCouleurs c;
        GetCouleurs(c);
        return c;
    }
};

class TKXGroupeDeTravail : public TGroupeDeTravail {
public:
    using TGroupeDeTravail::TGroupeDeTravail;
    // The collection holding the group, nil when none.
    TGroupesDeTravail* GroupesDeTravail() const;
    // The grey set while the collection is in grey mode; changes are then ignored, so the
    // group's own set comes back unchanged.
    void GetCouleurs(TJeuxCouleurs& ACouleurs) const override;
    void SetCouleurs(const TJeuxCouleurs& ACouleurs) override;

private:
    bool EnGris() const;
};

// The product's work group: a kit group under the product's name.
class TGroupeDeTravailOV : public TKXGroupeDeTravail {
public:
    using TKXGroupeDeTravail::TKXGroupeDeTravail;
};

class TOnglet : public TObjetAffichage {
public:
    // Joins AOnglets (when given and the ID is free there), then gets its empty displays.
    TOnglet(TOnglets* AOnglets, const QString& AID);
    // The owner of its collection when that is a work group.
    TGroupeDeTravail* GroupeDeTravail() const;
    TAffichages* Affichages() const;

    TColor CouleurPrincipale() const override;
    TColor CouleurFond() const override;
    TColor CouleurSelection() const override;
    TColor CouleurClaire() const override;
};

class TKXOnglet : public TOnglet {
public:
    // Adopts the work group's before-activation handler: its collection's when the group
    // lies in one, else a copy of the group's own.
    TKXOnglet(TOnglets* AOnglets, const QString& AID);
    // The program's PNG resource of that name, loaded once (names without regard to case).
    // Raises EResNotFound when the program has no such resource.
    const QImage& ImageRessource(const QString& ANom);

private:
    std::map<QString, QImage> FImages;  // by upper-case name
};

// A display. Its button's picture strip (six states side by side, each as wide as the
// picture is high) is GetImage; Image, the display object's picture, is its menu bitmap.
class TAffichage : public TObjetAffichage {
public:
    // Owns an empty picture of its own, then joins AAffichages as a tab joins its collection.
    TAffichage(TAffichages* AAffichages, const QString& AID) : TAffichage(AAffichages, AID, true) {}
    ~TAffichage() override;

    const QImage* GetImage() const { return FImage; }
    bool ImageProprietaire() const { return FImageProprietaire; }
    // Frees the picture when the display owns it, then shows AImage without owning it.
    void SetImage(const QImage* AImage);
    // The fourth state of the strip, built on first demand and kept, also when SetImage
    // later changes the strip. Nil without a picture.
    const QImage* Image() override;
    const QImage* BitmapMenu() const { return FBitmapMenu.get(); }

    // The CouleurCourant of the display's root work group (0 without one).
    TColor CouleurPrincipale() const override;

    bool Transparent = true;
    TColor CouleurTransparente = 0xFF00FF;

protected:
    TAffichage(TAffichages* AAffichages, const QString& AID, bool AImageProprietaire);

private:
    const QImage* FImage = nullptr;
    std::unique_ptr<QImage> FImagePossedee;  // set while ImageProprietaire
    bool FImageProprietaire = false;
    std::unique_ptr<QImage> FBitmapMenu;
};

class TAffichageCommun : public TAffichage {
public:
    using TAffichage::TAffichage;

protected:
    TAffichageCommun(TAffichages* AAffichages, const QString& AID, bool AImageProprietaire)
        : TAffichage(AAffichages, AID, AImageProprietaire) {}
};

// The state a kit display keeps for the screen that shows it: six flags (the fourth and
// the fifth set at creation) and four words, the third holding the screen class once the
// product gives one.
struct TEtatAffichageKX {
    std::array<bool, 6> Drapeaux{false, false, false, true, true, false};
    std::array<const void*, 4> Mots{};
};

class TKXAffichage : public TAffichageCommun {
public:
    // Without a picture of its own; adopts its root work group's before-activation handler
    // as a kit tab does.
    TKXAffichage(TAffichages* AAffichages, const QString& AID);

    // The screen shown for the display; none in the kit.
    virtual QWidget* FicheAffichee() const { return nullptr; }
    // A new screen of that class owned by AOwner; nil without a class.
    virtual QWidget* CreerFiche(QWidget* AOwner, const TClasseFiche& AClasse);

    TEtatAffichageKX Etat;
};

// The product's displays: each knows the class of the screen that shows it.
class TAffichageOV : public TKXAffichage {
public:
    using TKXAffichage::TKXAffichage;

    const TClasseFiche& ClasseFiche() const { return FClasseFiche; }
    // Records the class, also in the third word of the state block (nil for no class).
    void SetClasseFiche(const TClasseFiche& AClasse);

private:
    TClasseFiche FClasseFiche;
};

class TOnglets : public TCollectionAffichage {
public:
    using TCollectionAffichage::TCollectionAffichage;
    // Nil beyond the end or for an unknown ID; EInvalidCast for an object of another class.
    TOnglet* GetItemFromIndex(int AIndex) const;
    TOnglet* GetItemFromID(const QString& AID) const;
    TOnglet* OngletCourant() const;
    void SetOngletCourant(TOnglet* A) { SetObjetAffichageCourant(A); }
};

class TAffichages : public TCollectionAffichage {
public:
    using TCollectionAffichage::TCollectionAffichage;
    TAffichage* GetItemFromIndex(int AIndex) const;
    TAffichage* GetItemFromID(const QString& AID) const;
    TAffichage* AffichageCourant() const;
    void SetAffichageCourant(TAffichage* A) { SetObjetAffichageCourant(A); }
};

class TGroupesDeTravail : public TCollectionAffichage {
public:
    using TCollectionAffichage::TCollectionAffichage;

    TGroupeDeTravail* GetItemFromIndex(int AIndex) const;
    TGroupeDeTravail* GetItemFromID(const QString& AID) const;
    TGroupeDeTravail* GroupeDeTravailCourant() const;
    void SetGroupeDeTravailCourant(TGroupeDeTravail* A) { SetObjetAffichageCourant(A); }

    // The before-activation handler the kit's tabs and displays adopt.
    virtual void OnQueryActivation(TObjetAffichage* AObjetAffichage, bool AFromUserInterface,
                                   bool& AAccepter) = 0;

    // Nil when the group or the tab is missing.
    TOnglet* Onglet(const QString& AIDGroupeDeTravail, const QString& AIDOnglet) const;
    // An empty tab or display ID means the current one; nil when anything is missing.
    TAffichage* Affichage(const QString& AIDGroupeDeTravail, const QString& AIDOnglet,
                          const QString& AIDAffichage) const;
    // group[.tab[.display]]: the display ID is ignored without a tab ID.
    static QString Adresse(const QString& AIDGroupe, const QString& AIDOnglet, const QString& AIDAffichage);
    // The tab named by the first two parts; nil with fewer than two.
    TOnglet* OngletFromAdresse(const QString& AAdresse) const;
    // The display at the end of the address; nil at the first part not found. An address
    // that stops at a group or a tab raises EInvalidCast.
    TAffichage* AffichageFromAdresse(const QString& AAdresse) const;

    bool AffichageEnGris = false;
};

}  // namespace orv
