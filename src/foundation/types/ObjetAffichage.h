// Display objects: the generic tree under the administration window's work groups, tabs
// and views. A TCollectionAffichage is an ordered collection that owns its objects and has
// one current object; an object may own a sub-collection, which makes the tree. Objects
// are addressed by identifiers joined with "." (group.tab.view).
//
// Each object keeps a visible and an active flag, recomputed by the handlers on demand
// (TCollectionAffichage::Update), and activation walks the current descendants and the
// ancestors so that every level's current object follows, asking the handlers first.
// Pure model: the tab strips and menus above draw it.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/runtime/ObjetInterfacable.h"

class QImage;
class QObject;

namespace orv {

using TColor = int32_t;  // 0x00BBGGRR

// The system colours, as the drawing side resolves them (high byte set).
inline constexpr TColor cCouleurSystemeFaceBouton = TColor(0xFF00000F);
inline constexpr TColor cCouleurSystemeSelection = TColor(0xFF00000D);

class TObjetAffichage;
class TCollectionAffichage;

// What a handler of OnUpdate may change.
struct TypeEtatObjetAffichage {
    bool Visible = true;
    bool Actif = true;
    bool ForcerMiseAJour = false;
};

enum TypeChangementUpdateCollectionAffichage : uint8_t {
    CUCA_Structure,  // a visible or active flag changed
    CUCA_Libelles,   // a caption, second text or hint changed
};

struct TypeChangementsUpdateCollectionAffichage {
    uint8_t Bits = 0;
    bool Contient(TypeChangementUpdateCollectionAffichage c) const { return Bits & (1u << c); }
    void Ajouter(TypeChangementUpdateCollectionAffichage c) { Bits |= uint8_t(1u << c); }
    bool EstVide() const { return Bits == 0; }
    TypeChangementsUpdateCollectionAffichage& operator|=(TypeChangementsUpdateCollectionAffichage a) {
        Bits |= a.Bits;
        return *this;
    }
    bool operator==(const TypeChangementsUpdateCollectionAffichage&) const = default;
};

using TypeOnUpdateObjetAffichage =
    std::function<void(QObject* AContexte, TObjetAffichage* AObjet, TypeEtatObjetAffichage& AEtat)>;
using TypeOnActivationObjetAffichage =
    std::function<void(TObjetAffichage* AObjet, bool ADepuisUtilisateur, bool AEstCible)>;
using TypeOnQueryActivationObjetAffichage =
    std::function<void(TObjetAffichage* AObjet, bool ADepuisUtilisateur, bool& AAccepter)>;
using TypeOnDesactivationObjetAffichage =
    std::function<void(TObjetAffichage* AObjet, bool ADepuisUtilisateur)>;

class TObjetAffichage : public TObjetInterfacable {
    friend class TCollectionAffichage;
    friend class TSetupObjetAffichage;

public:
    explicit TObjetAffichage(const QString& AID);
    // Joins ACollection through Ajouter when given; with an identifier already present
    // there the object stays outside and its maker owns it.
    TObjetAffichage(TCollectionAffichage* ACollection, const QString& AID);
    // Frees the sub-collection. An object still in a collection leaves it first (and stops
    // being its current object), so the collection never holds a freed object.
    ~TObjetAffichage() override;

    TCollectionAffichage* Collection() const { return FCollection; }
    const QString& ID() const { return FID; }
    const QString& Libelle() const { return FLibelle; }
    void SetLibelle(const QString& A) { FLibelle = A; }
    const QString& LibelleSecondaire() const { return FLibelleSecondaire; }
    void SetLibelleSecondaire(const QString& A) { FLibelleSecondaire = A; }
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& A) { FHint = A; }
    bool Visible() const { return FVisible; }
    bool Actif() const { return FActif; }
    TCollectionAffichage* SousCollection() const { return FSousCollection.get(); }

    // -1 without collection.
    int IndexDansCollection() const;
    // The position among visible objects: the index minus the invisible objects before it.
    int IndexVisible() const;
    bool EstCourant() const;
    // Active and visible, and so is every ancestor.
    bool EstActifEtVisible() const;
    // The owner of its collection when that is a display object.
    TObjetAffichage* Parent() const;
    TObjetAffichage* Racine();
    // The ancestor whose parent is the root; itself when its parent is the root; nil
    // without parent.
    TObjetAffichage* AncetreSousRacine();

    // Makes this object (and, with AAvecParents, each ancestor) current, after asking every
    // OnQueryActivation from the root side down. A refusal changes nothing and answers false.
    bool Activer(bool AAvecParents, bool ADepuisUtilisateur);
    // Tells OnDesactivation, then deactivates the sub-collection's current object.
    void Desactiver(bool ADepuisUtilisateur);
    // The object to show in place of this one: the first other active and visible object of
    // its collection, else (unless restricted to the collection) the parent's replacement.
    TObjetAffichage* Remplacant(bool AMemeCollectionSeulement);
    // The chain of current objects below this one, the deepest first.
    void ListerCourantsDescendants(std::vector<TObjetAffichage*>& AListe);

    virtual TColor CouleurPrincipale() const = 0;
    virtual TColor CouleurFond() const { return cCouleurSystemeFaceBouton; }
    virtual TColor CouleurSelection() const { return cCouleurSystemeSelection; }
    virtual TColor CouleurClaire() const { return 0; }
    // The object's picture, owned by the object; none by default.
    virtual const QImage* Image() { return nullptr; }

    // The kit's names for the same things.
    TColor CouleurCourant() const { return CouleurPrincipale(); }
    TColor CouleurFinDegrade() const { return CouleurFond(); }
    TColor CouleurFondMenu() const { return CouleurClaire(); }
    const QImage* ImageMenu() { return Image(); }
    int Index() const { return IndexDansCollection(); }
    TObjetAffichage* AutreObjetActif(bool AMemeCollectionSeulement) {
        return Remplacant(AMemeCollectionSeulement);
    }
    const QString& LibelleCourt() const { return FLibelleSecondaire; }
    void SetLibelleCourt(const QString& A) { FLibelleSecondaire = A; }
    const QString& Infobulle() const { return FHint; }
    void SetInfobulle(const QString& A) { FHint = A; }
    TypeOnUpdateObjetAffichage& OnMiseAJour() { return OnUpdate; }
    TypeOnQueryActivationObjetAffichage& OnAvantActivation() { return OnQueryActivation; }

    TypeOnUpdateObjetAffichage OnUpdate;
    TypeOnActivationObjetAffichage OnActivation;
    TypeOnQueryActivationObjetAffichage OnQueryActivation;
    TypeOnDesactivationObjetAffichage OnDesactivation;

protected:
    // Descendants create their sub-collection in their constructor.
    void SetSousCollection(std::unique_ptr<TCollectionAffichage> A);

private:
    TCollectionAffichage* FCollection = nullptr;
    QString FID;
    QString FLibelle;
    QString FLibelleSecondaire;
    QString FHint;
    bool FVisible = true;
    bool FActif = true;
    std::unique_ptr<TCollectionAffichage> FSousCollection;
};

// The only writers of the flags besides the constructor.
class TSetupObjetAffichage {
public:
    TSetupObjetAffichage() = delete;
    static void SetActif(TObjetAffichage* AObjetAffichage, bool AActif) { AObjetAffichage->FActif = AActif; }
    static void SetVisible(TObjetAffichage* AObjetAffichage, bool AVisible) {
        AObjetAffichage->FVisible = AVisible;
    }
};

class TCollectionAffichage {
public:
    // AOwner: the display object owning this sub-collection; nil for a collection owned by
    // something else (a window).
    explicit TCollectionAffichage(TObjetAffichage* AOwner);
    TCollectionAffichage(const TCollectionAffichage&) = delete;
    TCollectionAffichage& operator=(const TCollectionAffichage&) = delete;
    // Frees every object still held.
    virtual ~TCollectionAffichage();

    TObjetAffichage* Owner() const { return FOwner; }
    TObjetAffichage* ObjetAffichageCourant() const { return FObjetAffichageCourant; }
    // Only records: asks and tells no handler.
    void SetObjetAffichageCourant(TObjetAffichage* A) { FObjetAffichageCourant = A; }

    // Appends the object and answers its index; -1, nothing added, when an object of the
    // same identifier (without regard to case) is present. The collection then owns it.
    int Ajouter(TObjetAffichage* AObjetAffichage);
    // The same at AIndex (clamped to the list), answering AIndex or -1.
    int Inserer(TObjetAffichage* AObjetAffichage, int AIndex);
    // Takes the object out without freeing it (the caller owns it again) and answers the
    // number left. The current object is left as it is: the caller clears it.
    int Supprimer(TObjetAffichage* AObjetAffichage);

    TObjetAffichage* GetItemFromIndex(int AIndex) const;
    TObjetAffichage* GetItemFromID(const QString& AID) const;
    int IndexOf(const TObjetAffichage* AObjetAffichage) const;
    int Nombre() const { return int(FList.size()); }
    int NombreVisibles() const;

    // AAdresse + "." + AID, the point written even after an empty address.
    static QString FabriqueAdresse(const QString& AAdresse, const QString& AID) {
        return AAdresse + u'.' + AID;
    }
    // The identifiers of an address; runs of points count as one, leading points are
    // ignored, trailing points add one empty element. Nothing for an empty text.
    static std::optional<QStringList> SplitAdresse(const QString& AAdresse);
    static bool IDValide(const QString& AID) { return !AID.contains(u'.'); }

    // Lets each object's OnUpdate recompute its flags and texts, recursing into visible
    // and active sub-collections, and answers what changed. When the structure changed
    // and the current object is no longer visible and active, the first visible and active
    // object of this collection replaces it (no handler is told).
    void Update(QObject* AContexte, TypeChangementsUpdateCollectionAffichage& AChangements);

private:
    bool IdentifiantPresent(const QString& AID) const;

    TObjetAffichage* FObjetAffichageCourant = nullptr;
    std::vector<TObjetAffichage*> FList;
    TObjetAffichage* FOwner = nullptr;
};

}  // namespace orv
