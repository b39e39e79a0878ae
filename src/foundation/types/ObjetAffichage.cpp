/*
 * Keeps a tree of display objects in which an object may own one sub-collection and a collection
 * points back to its owner, so that parents are found by climbing through the collections. Each
 * collection has at most one current object, and the chain of current objects forms the active
 * branch. Activer asks the whole branch before changing it, then moves the current objects from
 * the top down. Update polls the objects' handlers, applies the visible and active states they
 * answer, and tells the caller whether labels or structure changed.
 */
#include "foundation/types/ObjetAffichage.h"

#include <algorithm>

#include "platform/Locale.h"

namespace orv {

TObjetAffichage::TObjetAffichage(const QString& AID) : TObjetInterfacable(false), FID(AID) {}

TObjetAffichage::TObjetAffichage(TCollectionAffichage* ACollection, const QString& AID)
    : TObjetAffichage(AID) {
    // Ajouter refuses an identifier already present; the object then stays outside the collection.
    if (ACollection) ACollection->Ajouter(this);
}

TObjetAffichage::~TObjetAffichage() {
    if (FCollection) {
        // Cleared before the removal, so the collection does not keep a current object that no
        // longer exists.
        if (FCollection->ObjetAffichageCourant() == this) FCollection->SetObjetAffichageCourant(nullptr);
        FCollection->Supprimer(this);
    }
}

void TObjetAffichage::SetSousCollection(std::unique_ptr<TCollectionAffichage> A) {
    FSousCollection = std::move(A);
}

int TObjetAffichage::IndexDansCollection() const {
    return FCollection ? FCollection->IndexOf(this) : -1;
}

// Counts the hidden objects placed before this one: with visible, hidden, visible, the third has
// index 2 and visible index 1. The object's own visibility is not tested, so a hidden one gets the
// place it would take if shown.
int TObjetAffichage::IndexVisible() const {
    const int index = IndexDansCollection();
    if (index < 0) return -1;
    int invisibles = 0;
    for (int i = 0; i < index; ++i)
        if (!FCollection->GetItemFromIndex(i)->Visible()) ++invisibles;
    return index - invisibles;
}

bool TObjetAffichage::EstCourant() const {
    return FCollection && FCollection->ObjetAffichageCourant() == this;
}

// One hidden or inactive ancestor is enough to answer false, whatever the object's own flags.
bool TObjetAffichage::EstActifEtVisible() const {
    for (const TObjetAffichage* o = this; o; o = o->Parent())
        if (!o->FActif || !o->FVisible) return false;
    return true;
}

TObjetAffichage* TObjetAffichage::Parent() const {
    return FCollection ? FCollection->Owner() : nullptr;
}

TObjetAffichage* TObjetAffichage::Racine() {
    TObjetAffichage* o = this;
    while (TObjetAffichage* p = o->Parent()) o = p;
    return o;
}

// In a chain A > B > C, both C and B give B, and the root A gives nil. The loop steps up only
// while the parent has a parent itself, so it stops just below the root.
TObjetAffichage* TObjetAffichage::AncetreSousRacine() {
    if (!Parent()) return nullptr;
    TObjetAffichage* o = this;
    while (o->Parent()->Parent()) o = o->Parent();
    return o;
}

// Finds another active and visible object to take this one's place, the first in list order and
// not the nearest. When the search may leave the collection, it climbs until a level offers one;
// nil when none does.
TObjetAffichage* TObjetAffichage::Remplacant(bool AMemeCollectionSeulement) {
    auto autreDeLaCollection = [this]() -> TObjetAffichage* {
        if (!FCollection) return nullptr;
        for (int i = 0; i < FCollection->Nombre(); ++i) {
            TObjetAffichage* o = FCollection->GetItemFromIndex(i);
            if (o != this && o->FActif && o->FVisible) return o;
        }
        return nullptr;
    };
    TObjetAffichage* parent = Parent();
    if (AMemeCollectionSeulement || !parent) return autreDeLaCollection();
    // Under a hidden or inactive parent a sibling would not be visible either, so the search goes
    // straight to a replacement for the parent.
    if (parent->EstActifEtVisible())
        if (TObjetAffichage* o = autreDeLaCollection()) return o;
    return parent->Remplacant(false);
}

void TObjetAffichage::ListerCourantsDescendants(std::vector<TObjetAffichage*>& AListe) {
    for (TCollectionAffichage* c = FSousCollection.get(); c && c->ObjetAffichageCourant();) {
        TObjetAffichage* courant = c->ObjetAffichageCourant();
        // Inserted in front, so the deepest comes first: for this > B > C the list is C, B.
        // Activer then appends this object and its parents, which leaves the list ordered from
        // bottom to top.
        AListe.insert(AListe.begin(), courant);
        c = courant->SousCollection();
    }
}

bool TObjetAffichage::Activer(bool AAvecParents, bool ADepuisUtilisateur) {
    std::vector<TObjetAffichage*> concernes;
    ListerCourantsDescendants(concernes);
    concernes.push_back(this);
    if (AAvecParents)
        for (TObjetAffichage* p = Parent(); p; p = p->Parent()) concernes.push_back(p);

    // Everyone is asked, from the top down, before the second pass changes a current object, so a
    // refusal leaves the current objects as they were. A handler that does not touch its answer
    // accepts.
    for (auto it = concernes.rbegin(); it != concernes.rend(); ++it) {
        if (!(*it)->OnQueryActivation) continue;
        bool accepter = true;
        (*it)->OnQueryActivation(*it, ADepuisUtilisateur, accepter);
        if (!accepter) return false;
    }
    for (auto it = concernes.rbegin(); it != concernes.rend(); ++it) {
        TObjetAffichage* o = *it;
        TCollectionAffichage* c = o->FCollection;
        // An object outside a collection, such as a root, has no place to be current and gets no
        // OnActivation.
        if (!c) continue;
        // The outgoing object is told before its successor becomes current, even when both are the
        // same object.
        if (TObjetAffichage* ancien = c->ObjetAffichageCourant()) ancien->Desactiver(ADepuisUtilisateur);
        c->SetObjetAffichageCourant(o);
        // The last argument is true for the object Activer was called on and false for the parents
        // and descendants that follow it.
        if (o->OnActivation) o->OnActivation(o, ADepuisUtilisateur, o == this);
    }
    return true;
}

// Tells the branch from this object down but leaves each collection's current object set. A later
// Activer finds that branch again through ListerCourantsDescendants and restores it.
void TObjetAffichage::Desactiver(bool ADepuisUtilisateur) {
    if (OnDesactivation) OnDesactivation(this, ADepuisUtilisateur);
    if (FSousCollection)
        if (TObjetAffichage* courant = FSousCollection->ObjetAffichageCourant())
            courant->Desactiver(ADepuisUtilisateur);
}

TCollectionAffichage::TCollectionAffichage(TObjetAffichage* AOwner) : FOwner(AOwner) {}

TCollectionAffichage::~TCollectionAffichage() {
    // Detached first, so that no object's destructor walks the list being freed.
    std::vector<TObjetAffichage*> objets;
    objets.swap(FList);
    FObjetAffichageCourant = nullptr;
    for (TObjetAffichage* o : objets) o->FCollection = nullptr;
    for (TObjetAffichage* o : objets) TObjetInterfacable::Liberer(o);
}

bool TCollectionAffichage::IdentifiantPresent(const QString& AID) const {
    // Case does not count: "Menu" and "MENU" are the same identifier, here as in GetItemFromID.
    const QString cle = AnsiUpperCase(AID);
    return std::any_of(FList.begin(), FList.end(),
                       [&](const TObjetAffichage* o) { return AnsiUpperCase(o->ID()) == cle; });
}

int TCollectionAffichage::Ajouter(TObjetAffichage* AObjetAffichage) {
    return Inserer(AObjetAffichage, Nombre());
}

int TCollectionAffichage::Inserer(TObjetAffichage* AObjetAffichage, int AIndex) {
    if (!AObjetAffichage || IdentifiantPresent(AObjetAffichage->ID())) return -1;
    // An index out of range is brought back to the nearest end: in a list of three, 10 inserts
    // last and -2 first.
    FList.insert(FList.begin() + std::clamp(AIndex, 0, Nombre()), AObjetAffichage);
    AObjetAffichage->FCollection = this;
    return AIndex;
}

// Detaches without freeing, and returns how many objects remain, also when the object was not in
// the list. The current object is not touched here; the object's destructor clears it beforehand.
int TCollectionAffichage::Supprimer(TObjetAffichage* AObjetAffichage) {
    auto it = std::find(FList.begin(), FList.end(), AObjetAffichage);
    if (it != FList.end()) {
        FList.erase(it);
        AObjetAffichage->FCollection = nullptr;
    }
    return Nombre();
}

TObjetAffichage* TCollectionAffichage::GetItemFromIndex(int AIndex) const {
    return AIndex >= 0 && AIndex < Nombre() ? FList[size_t(AIndex)] : nullptr;
}

TObjetAffichage* TCollectionAffichage::GetItemFromID(const QString& AID) const {
    const QString cle = AnsiUpperCase(AID);
    for (TObjetAffichage* o : FList)
        if (AnsiUpperCase(o->ID()) == cle) return o;
    return nullptr;
}

int TCollectionAffichage::IndexOf(const TObjetAffichage* AObjetAffichage) const {
    auto it = std::find(FList.begin(), FList.end(), AObjetAffichage);
    return it == FList.end() ? -1 : int(it - FList.begin());
}

int TCollectionAffichage::NombreVisibles() const {
    return int(
        std::count_if(FList.begin(), FList.end(), [](const TObjetAffichage* o) { return o->Visible(); }));
}

// Runs of points count as one separator and leading points are dropped: ".A..B" gives A, B. A
// final point is kept as an empty element, so "A." gives A and an empty text, and "." gives one
// empty text.
std::optional<QStringList> TCollectionAffichage::SplitAdresse(const QString& AAdresse) {
    if (AAdresse.isEmpty()) return std::nullopt;
    QStringList elements;
    const qsizetype n = AAdresse.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && AAdresse[i] == u'.') ++i;
        if (i == n) {
            // The text ended with points: one last empty element.
            if (n > 0 && AAdresse[n - 1] == u'.') elements << QString();
            break;
        }
        const qsizetype debut = i;
        while (i < n && AAdresse[i] != u'.') ++i;
        elements << AAdresse.mid(debut, i - debut);
    }
    if (elements.isEmpty()) return std::nullopt;
    return elements;
}

void TCollectionAffichage::Update(QObject* AContexte,
                                  TypeChangementsUpdateCollectionAffichage& AChangements) {
    AChangements = {};
    // By index: a handler may not add or take objects, but a stale iterator must not follow.
    for (int i = 0; i < Nombre(); ++i) {
        TObjetAffichage* o = FList[size_t(i)];
        // Copied before the handler runs, since it may change the object directly; the comparisons
        // below need the old values.
        const bool visible = o->FVisible, actif = o->FActif;
        const QString libelle = o->FLibelle, secondaire = o->FLibelleSecondaire, hint = o->FHint;
        // Starts as visible, whatever the object was before: a hidden object shows again unless
        // its handler hides it.
        TypeEtatObjetAffichage etat{true, o->FActif, false};
        if (o->OnUpdate) o->OnUpdate(AContexte, o, etat);
        if (o->FLibelle != libelle || o->FLibelleSecondaire != secondaire || o->FHint != hint)
            AChangements.Ajouter(CUCA_Libelles);
        TCollectionAffichage* sous = o->SousCollection();
        // The sub-collection is updated first because its visible count then decides the parent:
        // when all its objects are hidden, the parent is hidden too. An empty sub-collection does
        // not hide its parent.
        if (sous && etat.Visible && etat.Actif && sous->Nombre() > 0) {
            TypeChangementsUpdateCollectionAffichage changementsSous;
            sous->Update(AContexte, changementsSous);
            AChangements |= changementsSous;
            etat.Visible = sous->NombreVisibles() > 0;
        }
        // ForcerMiseAJour reports a structure change even when both flags are unchanged.
        if (etat.Visible != visible || etat.Actif != actif || etat.ForcerMiseAJour) {
            AChangements.Ajouter(CUCA_Structure);
            TSetupObjetAffichage::SetVisible(o, etat.Visible);
            TSetupObjetAffichage::SetActif(o, etat.Actif);
        }
    }
    // Replaces a current object that has just become hidden or inactive, within this collection
    // only; with no candidate it stays current. The field is set directly, without Activer, so no
    // activation handler is called.
    if (AChangements.Contient(CUCA_Structure) && FObjetAffichageCourant &&
        !(FObjetAffichageCourant->FVisible && FObjetAffichageCourant->FActif))
        if (TObjetAffichage* remplacant = FObjetAffichageCourant->Remplacant(true))
            FObjetAffichageCourant = remplacant;
}

}  // namespace orv
