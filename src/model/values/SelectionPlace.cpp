/*
 * Keeps one colour state per place of the week grid, and edits, combines and compares those
 * states. Reads and edits of a single place go through Etat, which refuses a place outside the
 * grid. A colour is full only when its weeks equal FDomaine, so the week set must be in place
 * before colouring. The stored form adds two sets of places beside the cache: Commit fills the
 * sets from the cache and RecalculerCache does the reverse, so cache edits are lost when a rebuild
 * comes before a Commit.
 */
#include "model/values/SelectionPlace.h"

#include <algorithm>

#include "model/parameters/ParametresTemps.h"

namespace orv {

namespace {

constexpr int cPremierJourGrille = cLundi;

[[noreturn]] void HorsGrille() {
    throw ERangeError(SysConst_SRangeError);
}

// The order of the tests decides mixed places: part colour 1 with full colour 2 gives
// cCouleur1Partielle, and the full colour 2 goes unreported.
int CodeCouleur(const TypeCacheCouleur& AEtat) {
    if (AEtat.Couleur1Pleine) return cCouleur1Pleine;
    if (AEtat.Couleur1Hachure) return cCouleur1Partielle;
    if (AEtat.Couleur2Pleine) return cCouleur2Pleine;
    if (AEtat.Couleur2Hachure) return cCouleur2Partielle;
    return cCouleurIndispoAucune;
}

// One colour's pair of flags, so that the combining rule is written once for both.
struct TDrapeaux {
    bool& Hachure;
    bool& Pleine;
};

// S holds references, so the place itself changes although S is passed by value. A colour stays
// full only if both sides are full: full with nothing, or nothing with full, both end as part
// only.
void Combiner(TDrapeaux S, bool APleine, bool AHachure) {
    if (APleine && !S.Pleine) S.Hachure = true;
    if (!APleine && S.Pleine) S.Pleine = false;
    if (AHachure) S.Hachure = true;
}

}  // namespace

// A negative place count is taken as 0, since the conversion to size_t would make it huge.
TSelectionPlace::TSelectionPlace(const TParametresTemps& AParametresTemps)
    : FParametresTemps(&AParametresTemps),
      FTableauSelectionPlace(size_t(std::max(AParametresTemps.NombrePlacesSemaine(), 0))) {}

TSelectionPlace::TSelectionPlace(const TParametresTemps& AParametresTemps, TypeDomaine ADomaine,
                                 TTableauCacheCouleur ACache)
    : FParametresTemps(&AParametresTemps), FTableauSelectionPlace(std::move(ACache)), FDomaine(ADomaine) {}

void TSelectionPlace::Assign(const TSelectionPlace& AAutre) {
    FTableauSelectionPlace = AAutre.FTableauSelectionPlace;
    FDomaine = AAutre.FDomaine;
    FParametresTemps = AAutre.FParametresTemps;
}

std::unique_ptr<TSelectionPlace> TSelectionPlace::Cloner() const {
    return std::make_unique<TSelectionPlace>(*FParametresTemps, FDomaine, FTableauSelectionPlace);
}

// The week may have changed size since the cache was made, so the smaller count wins: 50 states
// held and 60 places now give 50, and 40 places now give 40. Indexes below this count are
// therefore valid in both.
int32_t TSelectionPlace::NombrePlaces() const {
    return std::clamp(FParametresTemps->NombrePlacesSemaine(), 0, int32_t(FTableauSelectionPlace.size()));
}

TypeCacheCouleur& TSelectionPlace::Etat(int32_t APlace) {
    if (APlace < 0 || APlace >= NombrePlaces()) HorsGrille();
    return FTableauSelectionPlace[size_t(APlace)];
}

// The const_cast only reuses the range check of Etat; the state is returned as a copy and nothing
// is written.
TypeCacheCouleur TSelectionPlace::GetCacheCouleur(int32_t APlace) const {
    return const_cast<TSelectionPlace*>(this)->Etat(APlace);
}

TypeCacheCouleur TSelectionPlace::GetCacheCouleur(int32_t ARangJour, int32_t APlaceJour) const {
    // A place of the day beyond the day would read the next day's place.
    const int32_t placesParJour = FParametresTemps->PlacesParJour();
    if (APlaceJour < 0 || APlaceJour >= placesParJour) HorsGrille();
    // The product is made in 64 bits. A negative day rank gives a negative place, which the check
    // in Etat refuses: rank -1, place 3, with 10 places a day gives -7.
    return GetCacheCouleur(int32_t(int64_t(ARangJour) * placesParJour + APlaceJour));
}

int TSelectionPlace::GetCouleurIndispo(int AJour, int32_t APlaceJour) const {
    const TJoursOuvres* jours = FParametresTemps->JoursOuvres();
    if (!jours) HorsGrille();
    const int32_t rang = jours->IJourOVEnIJourDansLaGrille(AJour, cPremierJourGrille);
    return CodeCouleur(GetCacheCouleur(rang, APlaceJour));
}

int TSelectionPlace::GetCouleurIndispo(int32_t APlace) const {
    // Checked first: a day rank past the last working day would turn back into Monday.
    if (APlace < 0 || APlace >= NombrePlaces()) HorsGrille();
    const int32_t placesParJour = FParametresTemps->PlacesParJour();
    const int jour = FParametresTemps->JoursOuvres()->IJourDansLaGrilleEnIJourOV(APlace / placesParJour);
    // With 10 places a day, place 23 is day rank 2, place 3 of that day. The answer comes from the
    // virtual day form, so a class overriding that one changes this one too.
    return GetCouleurIndispo(jour, APlace % placesParJour);
}

void TSelectionPlace::SetCouleur(int32_t APlace, TypeDomaine ADomaine, bool AValeur,
                                 TypeCouleurSelectionPlace ACouleur) {
    if (ACouleur != csp_Couleur1 && ACouleur != csp_Couleur2) return;
    TypeCacheCouleur& e = Etat(APlace);
    // Partial means any week set other than FDomaine, even a larger one. With FDomaine at weeks 1
    // to 10, colouring weeks 1 to 5 touches only the part flags. Uncolouring leaves the other
    // colour as it was.
    if (EstPartiel(ADomaine)) {
        if (ACouleur == csp_Couleur2) {
            e.Couleur2Hachure = AValeur;
            if (AValeur) e.Couleur1Hachure = false;
        } else {
            if (AValeur) e.Couleur2Hachure = false;
            e.Couleur1Hachure = AValeur;
        }
    } else if (ACouleur == csp_Couleur2) {
        e.Couleur2Pleine = e.Couleur2Hachure = AValeur;
        if (AValeur) e.Couleur1Pleine = e.Couleur1Hachure = false;
    } else {
        if (AValeur) e.Couleur2Pleine = e.Couleur2Hachure = false;
        e.Couleur1Pleine = e.Couleur1Hachure = AValeur;
    }
}

// Only the places inside the grid count: states left in a cache beyond the present week are
// ignored. The stored place sets are not compared either.
bool TSelectionPlace::IdentiqueA(const TSelectionPlace& AAutre) const {
    const int32_t n = NombrePlaces();
    if (!(FDomaine == AAutre.FDomaine) || n != AAutre.NombrePlaces()) return false;
    return std::equal(FTableauSelectionPlace.begin(), FTableauSelectionPlace.begin() + n,
                      AAutre.FTableauSelectionPlace.begin());
}

void TSelectionPlace::Cumuler(bool APremier, std::span<const TypeCacheCouleur> AEtats) {
    const int32_t n = NombrePlaces();
    if (qsizetype(AEtats.size()) < n) HorsGrille();
    for (int32_t p = 0; p < n; ++p) {
        TypeCacheCouleur& s = FTableauSelectionPlace[size_t(p)];
        const TypeCacheCouleur& b = AEtats[size_t(p)];
        // The first series must come with APremier. Combined into a blank selection instead, a
        // full state would only become part, and the colour could never be full again.
        if (APremier) {
            s = b;
            continue;
        }
        Combiner({s.Couleur1Hachure, s.Couleur1Pleine}, b.Couleur1Pleine, b.Couleur1Hachure);
        Combiner({s.Couleur2Hachure, s.Couleur2Pleine}, b.Couleur2Pleine, b.Couleur2Hachure);
    }
}

// This is where the cache follows a change in the grid's size. As the week set is emptied too,
// colouring any non-empty week set is partial until SetDomaine is called.
void TSelectionPlace::Clear() {
    FTableauSelectionPlace.assign(size_t(std::max(FParametresTemps->NombrePlacesSemaine(), 0)), {});
    FDomaine.Vider();
}

TSelectionPlaceMemoire::TSelectionPlaceMemoire(const TParametresTemps& AParametresTemps)
    : TSelectionPlace(AParametresTemps) {}

// The cache is rebuilt from both sets, so colours put on it through SetCouleur since the last
// Commit disappear.
void TSelectionPlaceMemoire::SetPlaceCouleur1(std::span<const int32_t> APlaces) {
    FPlacesCouleur1.Assign(APlaces);
    RecalculerCache();
}

void TSelectionPlaceMemoire::SetPlaceCouleur2(std::span<const int32_t> APlaces) {
    FPlacesCouleur2.Assign(APlaces);
    RecalculerCache();
}

void TSelectionPlaceMemoire::Assign(const TSelectionPlace& AAutre) {
    // The type is checked before the base copy, so a refused argument leaves this selection
    // untouched.
    const auto* autre = dynamic_cast<const TSelectionPlaceMemoire*>(&AAutre);
    if (!autre) throw EInvalidCast(SysConst_SInvalidCast);
    TSelectionPlace::Assign(AAutre);
    FPlacesCouleur1 = autre->FPlacesCouleur1;
    FPlacesCouleur2 = autre->FPlacesCouleur2;
}

std::unique_ptr<TSelectionPlace> TSelectionPlaceMemoire::Cloner() const {
    auto clone = std::make_unique<TSelectionPlaceMemoire>(*FParametresTemps);
    // The cache is copied rather than rebuilt from the sets, so the clone keeps partial colours
    // and edits not yet committed.
    clone->FTableauSelectionPlace = FTableauSelectionPlace;
    clone->FDomaine = FDomaine;
    clone->FPlacesCouleur1 = FPlacesCouleur1;
    clone->FPlacesCouleur2 = FPlacesCouleur2;
    return clone;
}

// Only full colours have a place in the sets; a partly coloured place goes into neither, and a
// later RecalculerCache would leave it blank.
bool TSelectionPlaceMemoire::Commit() {
    FPlacesCouleur1.Clear();
    FPlacesCouleur2.Clear();
    const int32_t n = NombrePlaces();
    for (int32_t p = 0; p < n; ++p) {
        // Places come in ascending order: each Add appends without a search.
        const int code = GetCouleurIndispo(p);
        if (code == cCouleur1Pleine)
            FPlacesCouleur1.Add(p);
        else if (code == cCouleur2Pleine)
            FPlacesCouleur2.Add(p);
    }
    return true;
}

void TSelectionPlaceMemoire::RecalculerCache() {
    Clear();
    // Must follow Clear, which empties the week set, and come before the colouring: otherwise
    // cDomainePlein would differ from FDomaine and the places would become part-coloured only.
    FDomaine = cDomainePlein;
    const int32_t n = NombrePlaces();
    for (int32_t p : FPlacesCouleur1)
        if (p >= 0 && p < n) SetCouleur(p, cDomainePlein, true, csp_Couleur1);
    // SetCouleur is virtual, so a place found in both sets depends on the class: here colour 2
    // replaces colour 1, while in TVoeuxEtIndispo colour 1 stays and colour 2 is refused.
    for (int32_t p : FPlacesCouleur2)
        if (p >= 0 && p < n) SetCouleur(p, cDomainePlein, true, csp_Couleur2);
}

// The clone's place sets start empty: Commit fills them from the copied cache, whereas
// RecalculerCache called first would erase the colours.
std::unique_ptr<TSelectionPlace> TVoeuxEtIndispo::Cloner() const {
    auto clone = std::make_unique<TVoeuxEtIndispo>(*FParametresTemps);
    clone->FTableauSelectionPlace = FTableauSelectionPlace;
    clone->FDomaine = FDomaine;
    return clone;
}

void TVoeuxEtIndispo::SetCouleur(int32_t APlace, TypeDomaine ADomaine, bool AValeur,
                                 TypeCouleurSelectionPlace ACouleur) {
    if (ACouleur != csp_Couleur1 && ACouleur != csp_Couleur2) return;
    TypeCacheCouleur& e = Etat(APlace);
    // Over part of the weeks the two colours do not exclude each other: a place may carry both
    // part flags, and CodeCouleur then answers colour 1.
    if (EstPartiel(ADomaine)) {
        (ACouleur == csp_Couleur1 ? e.Couleur1Hachure : e.Couleur2Hachure) = AValeur;
    } else if (ACouleur == csp_Couleur1) {
        e.Couleur1Pleine = e.Couleur1Hachure = AValeur;
        if (AValeur) e.Couleur2Pleine = e.Couleur2Hachure = false;
    } else if (!(AValeur && e.Couleur1Hachure)) {
        e.Couleur2Pleine = e.Couleur2Hachure = AValeur;
    }
}

}  // namespace orv
