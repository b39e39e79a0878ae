/*
 * Builds a tree three levels deep and answers questions about it: each constructor gives its
 * object the child collection of the next level, so work groups hold tabs and tabs hold displays.
 * Lookups go down the tree by ID, index or dotted address, and Typer narrows what the base
 * collection returns. Colour queries go up instead, from a tab or display to its work group, where
 * a kit group may answer with the grey set. Kit tabs and displays take their activation handler
 * while being constructed, so a group should already lie in its collection when its tabs are
 * created.
 */
#include "ui/kit/workspace/GroupesDeTravail.h"

#include "platform/Locale.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {

namespace {

// The typed object, nil for nil; EInvalidCast for an object of another class.
template <class T>
T* Typer(TObjetAffichage* AObjet) {
    // Nil is let through first because dynamic_cast also gives nil on a mismatch: "not found" must
    // stay distinct from "wrong class".
    if (!AObjet) return nullptr;
    T* t = dynamic_cast<T*>(AObjet);
    if (!t) throw EInvalidCast(SysConst_SInvalidCast);
    return t;
}

// The before-activation handler of a kit tab or display, taken from its work group: the
// group's collection's when the group lies in one, else a copy of the group's own.
TypeOnQueryActivationObjetAffichage HandlerDuGroupe(TGroupeDeTravail* AGroupe) {
    if (!AGroupe) return {};
    // The closure keeps a plain pointer to the collection, which must outlive the tabs and
    // displays holding it. The call is virtual, so the concrete collection decides at each
    // activation.
    if (auto* groupes = dynamic_cast<TGroupesDeTravail*>(AGroupe->Collection()))
        return [groupes](TObjetAffichage* o, bool u, bool& accepter) {
            groupes->OnQueryActivation(o, u, accepter);
        };
    // Being a copy, it does not follow a handler given to the group afterwards.
    return AGroupe->OnQueryActivation;
}

}  // namespace

TGroupeDeTravail::TGroupeDeTravail(const QString& AID) : TObjetAffichage(AID) {
    SetSousCollection(std::make_unique<TOnglets>(this));
}

TOnglets* TGroupeDeTravail::Onglets() const {
    // The unchecked cast relies on the constructor having installed a TOnglets; putting another
    // kind of sub-collection there would break it.
    return static_cast<TOnglets*>(SousCollection());
}

TGroupesDeTravail* TKXGroupeDeTravail::GroupesDeTravail() const {
    return dynamic_cast<TGroupesDeTravail*>(Collection());
}

bool TKXGroupeDeTravail::EnGris() const {
    const TGroupesDeTravail* g = GroupesDeTravail();
    return g && g->AffichageEnGris;
}

void TKXGroupeDeTravail::GetCouleurs(TJeuxCouleurs& ACouleurs) const {
    if (EnGris())
        ACouleurs = JeuxCouleursGris;
    else
        TGroupeDeTravail::GetCouleurs(ACouleurs);
}

void TKXGroupeDeTravail::SetCouleurs(const TJeuxCouleurs& ACouleurs) {
    // Couleurs is left untouched in grey mode, so a set passed meanwhile is dropped, not kept for
    // later.
    if (!EnGris()) TGroupeDeTravail::SetCouleurs(ACouleurs);
}

TOnglet::TOnglet(TOnglets* AOnglets, const QString& AID) : TObjetAffichage(AOnglets, AID) {
    SetSousCollection(std::make_unique<TAffichages>(this));
}

TGroupeDeTravail* TOnglet::GroupeDeTravail() const {
    return dynamic_cast<TGroupeDeTravail*>(Parent());
}

TAffichages* TOnglet::Affichages() const {
    return static_cast<TAffichages*>(SousCollection());
}

TColor TOnglet::CouleurPrincipale() const {
    TGroupeDeTravail* g = GroupeDeTravail();
    if (!g) return 0;
    TJeuxCouleurs c;
    // GetCouleurs is virtual, so a kit group in grey mode hands over the grey set here and in the
    // three queries below.
    g->GetCouleurs(c);
    return c.CouleurSombre;
}

TColor TOnglet::CouleurFond() const {
    TGroupeDeTravail* g = GroupeDeTravail();
    if (!g) return cCouleurSystemeFaceBouton;
    TJeuxCouleurs c;
    g->GetCouleurs(c);
    return c.CouleurMoyen1;
}

TColor TOnglet::CouleurSelection() const {
    TGroupeDeTravail* g = GroupeDeTravail();
    if (!g) return cCouleurSystemeSelection;
    TJeuxCouleurs c;
    g->GetCouleurs(c);
    return c.CouleurFoncee;
}

TColor TOnglet::CouleurClaire() const {
    TGroupeDeTravail* g = GroupeDeTravail();
    if (!g) return cCouleurSystemeSelection;
    TJeuxCouleurs c;
    g->GetCouleurs(c);
    return c.CouleurLight;
}

TKXOnglet::TKXOnglet(TOnglets* AOnglets, const QString& AID) : TOnglet(AOnglets, AID) {
    // The base constructor has already joined AOnglets, which is what lets GroupeDeTravail find
    // the owner. A tab without a group gets an empty handler.
    OnQueryActivation = HandlerDuGroupe(GroupeDeTravail());
}

const QImage& TKXOnglet::ImageRessource(const QString& ANom) {
    // The upper-case key makes "logo" and "LOGO" share one loaded picture.
    const QString cle = AnsiUpperCase(ANom);
    auto it = FImages.find(cle);
    if (it != FImages.end()) return it->second;
    if (!ExisteRessourceImage(ANom)) throw EResNotFound(SysConst_SResNotFound, {ANom});
    // Elements of a std::map stay in place when others are added, so the returned reference holds
    // for the life of the tab.
    return FImages.emplace(cle, ChargerGraphiqueRessource(TClasseGraphique::Png, ANom)->Image).first->second;
}

TAffichage::TAffichage(TAffichages* AAffichages, const QString& AID, bool AImageProprietaire)
    : TObjetAffichage(AID), FImageProprietaire(AImageProprietaire) {
    if (FImageProprietaire) {
        // The owned picture starts out null: GetImage then gives a pointer, while Image still
        // answers nil.
        FImagePossedee = std::make_unique<QImage>();
        FImage = FImagePossedee.get();
    }
    // Joining comes last, once the picture fields are set, since the collection receives this
    // object from inside its constructor.
    if (AAffichages) AAffichages->Ajouter(this);
}

TAffichage::~TAffichage() = default;

void TAffichage::SetImage(const QImage* AImage) {
    FImagePossedee.reset();
    FImageProprietaire = false;
    // Only the pointer is kept, so the caller must keep AImage alive while the display shows it.
    FImage = AImage;
}

const QImage* TAffichage::Image() {
    if (FBitmapMenu) return FBitmapMenu.get();
    if (!FImage || FImage->isNull()) return nullptr;
    const QImage travail = TKXPngImage::InitTransparentBitmap(*FImage, CouleurTransparente);
    const int h = travail.height();
    // States are squares of side h: in a 96 by 16 strip the copy starts at x = 48 and takes pixels
    // 48 to 63, the fourth state.
    FBitmapMenu = std::make_unique<QImage>(travail.copy(3 * h, 0, h, h));
    return FBitmapMenu.get();
}

TColor TAffichage::CouleurPrincipale() const {
    auto* racine = dynamic_cast<TGroupeDeTravail*>(const_cast<TAffichage*>(this)->Racine());
    return racine ? racine->CouleurCourant() : 0;
}

TKXAffichage::TKXAffichage(TAffichages* AAffichages, const QString& AID)
    : TAffichageCommun(AAffichages, AID, false) {
    // Tested after the base constructor has tried to join: a display in no collection keeps its
    // handler unset.
    if (Collection()) OnQueryActivation = HandlerDuGroupe(dynamic_cast<TGroupeDeTravail*>(Racine()));
}

TOnglet* TOnglets::GetItemFromIndex(int AIndex) const {
    return Typer<TOnglet>(TCollectionAffichage::GetItemFromIndex(AIndex));
}
TOnglet* TOnglets::GetItemFromID(const QString& AID) const {
    return Typer<TOnglet>(TCollectionAffichage::GetItemFromID(AID));
}
TOnglet* TOnglets::OngletCourant() const {
    return Typer<TOnglet>(ObjetAffichageCourant());
}

TAffichage* TAffichages::GetItemFromIndex(int AIndex) const {
    return Typer<TAffichage>(TCollectionAffichage::GetItemFromIndex(AIndex));
}
TAffichage* TAffichages::GetItemFromID(const QString& AID) const {
    return Typer<TAffichage>(TCollectionAffichage::GetItemFromID(AID));
}
TAffichage* TAffichages::AffichageCourant() const {
    return Typer<TAffichage>(ObjetAffichageCourant());
}

TGroupeDeTravail* TGroupesDeTravail::GetItemFromIndex(int AIndex) const {
    return Typer<TGroupeDeTravail>(TCollectionAffichage::GetItemFromIndex(AIndex));
}
TGroupeDeTravail* TGroupesDeTravail::GetItemFromID(const QString& AID) const {
    return Typer<TGroupeDeTravail>(TCollectionAffichage::GetItemFromID(AID));
}
TGroupeDeTravail* TGroupesDeTravail::GroupeDeTravailCourant() const {
    return Typer<TGroupeDeTravail>(ObjetAffichageCourant());
}

TOnglet* TGroupesDeTravail::Onglet(const QString& AIDGroupeDeTravail, const QString& AIDOnglet) const {
    TGroupeDeTravail* g = GetItemFromID(AIDGroupeDeTravail);
    return g ? g->Onglets()->GetItemFromID(AIDOnglet) : nullptr;
}

TAffichage* TGroupesDeTravail::Affichage(const QString& AIDGroupeDeTravail, const QString& AIDOnglet,
                                         const QString& AIDAffichage) const {
    TOnglet* onglet = nullptr;
    // Only the tab and display IDs have a "current" meaning; the group ID is always looked up.
    // ("G", "", "") gives the current display of G's current tab.
    if (!AIDOnglet.isEmpty())
        onglet = Onglet(AIDGroupeDeTravail, AIDOnglet);
    else if (TGroupeDeTravail* g = GetItemFromID(AIDGroupeDeTravail))
        onglet = g->Onglets()->OngletCourant();
    if (!onglet) return nullptr;
    return AIDAffichage.isEmpty() ? onglet->Affichages()->AffichageCourant()
                                  : onglet->Affichages()->GetItemFromID(AIDAffichage);
}

QString TGroupesDeTravail::Adresse(const QString& AIDGroupe, const QString& AIDOnglet,
                                   const QString& AIDAffichage) {
    QString adresse = AIDGroupe;
    if (!AIDOnglet.isEmpty()) {
        adresse = FabriqueAdresse(adresse, AIDOnglet);
        if (!AIDAffichage.isEmpty()) adresse = FabriqueAdresse(adresse, AIDAffichage);
    }
    return adresse;
}

TOnglet* TGroupesDeTravail::OngletFromAdresse(const QString& AAdresse) const {
    const QStringList parties = AAdresse.split(u'.');
    // Parts after the second are ignored, so "G.T.A" gives tab T of group G.
    return parties.size() < 2 ? nullptr : Onglet(parties[0], parties[1]);
}

TAffichage* TGroupesDeTravail::AffichageFromAdresse(const QString& AAdresse) const {
    const auto parties = SplitAdresse(AAdresse);
    if (!parties) return nullptr;
    // The untyped base lookup is used because the walk passes through groups, tabs and displays
    // alike; the class is checked once, at the end.
    TObjetAffichage* objet = TCollectionAffichage::GetItemFromID(parties->first());
    for (qsizetype i = 1; objet && i < parties->size(); ++i) {
        TCollectionAffichage* sous = objet->SousCollection();
        // An object without a sub-collection ends the walk with nil, as when the address has more
        // parts than the tree has levels.
        objet = sous ? sous->GetItemFromID(parties->at(i)) : nullptr;
    }
    return Typer<TAffichage>(objet);
}

QWidget* TKXAffichage::CreerFiche(QWidget* AOwner, const TClasseFiche& AClasse) {
    return AClasse ? AClasse(AOwner) : nullptr;
}

void TAffichageOV::SetClasseFiche(const TClasseFiche& AClasse) {
    FClasseFiche = AClasse;
    // The word points at the member, not at AClasse, so it stays valid after the call, but no
    // longer than this display.
    Etat.Mots[2] = FClasseFiche ? &FClasseFiche : nullptr;
}

}  // namespace orv
