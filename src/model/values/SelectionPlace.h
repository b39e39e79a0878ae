// Place selections: for every place (time slot) of the week grid, two colours, each
// covering either the whole week set under consideration ("full") or only part of it.
// They are the in-memory form of the wishes and unavailabilities of a course or a
// resource: built from availability records, compared, combined and turned back into
// lists of places.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/EnsembleInteger.h"
#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

class TParametresTemps;

// The state of one place. A full flag is always set together with its part flag.
struct TypeCacheCouleur {
    bool Couleur1Hachure = false;  // colour 1 on part of the weeks
    bool Couleur1Pleine = false;   // colour 1 on all the weeks
    bool Couleur2Hachure = false;
    bool Couleur2Pleine = false;
    constexpr bool operator==(const TypeCacheCouleur&) const = default;
};

enum TypeCouleurSelectionPlace : uint8_t { csp_Couleur1, csp_Couleur2 };

using TTableauCacheCouleur = std::vector<TypeCacheCouleur>;  // one state per place of the week

// The colour codes of a place, colour 1 tested first, full before part.
enum : int {
    cCouleurIndispoAucune = -1,
    cCouleur1Pleine = 0,
    cCouleur1Partielle = 1,
    cCouleur2Pleine = 2,
    cCouleur2Partielle = 3
};

class TSelectionPlace {
    ORV_CLASSE_RACINE(TSelectionPlace, TObject)
public:
    // Every place uncoloured and the week set empty. The time parameters give the size of
    // the grid; they must outlive the selection.
    explicit TSelectionPlace(const TParametresTemps& AParametresTemps);
    // A selection holding a copy of the cache and the week set (CreatePourClone).
    TSelectionPlace(const TParametresTemps& AParametresTemps, TypeDomaine ADomaine,
                    TTableauCacheCouleur ACache);
    TSelectionPlace(const TSelectionPlace&) = delete;
    TSelectionPlace& operator=(const TSelectionPlace&) = delete;
    virtual ~TSelectionPlace() = default;

    // Copies the other's cache, week set and time parameters.
    virtual void Assign(const TSelectionPlace& AAutre);
    virtual std::unique_ptr<TSelectionPlace> Cloner() const;
    // Keeps the cache in the selection's own form; false when there is none to keep.
    virtual bool Commit() { return false; }
    virtual void RecalculerCache() {}
    // Colours (AValeur true) or uncolours the place for the weeks ADomaine: over the
    // selection's week set the colour is full, over any other part. Setting one colour
    // removes the other at the same extent; any other colour changes nothing. Raises
    // ERangeError outside the grid.
    virtual void SetCouleur(int32_t APlace, TypeDomaine ADomaine, bool AValeur,
                            TypeCouleurSelectionPlace ACouleur);
    // The colour code (cCouleur1Pleine ... cCouleur2Partielle, or cCouleurIndispoAucune)
    // of a place given as a day of the week (1 = Monday) and a place of that day. Raises
    // ERangeError outside the grid.
    virtual int GetCouleurIndispo(int AJour, int32_t APlaceJour) const;
    // The same for a place of the week.
    int GetCouleurIndispo(int32_t APlace) const;

    // The state of a place given by its day's rank in the grid and its place in the day,
    // or by its place in the week. Raise ERangeError outside the grid.
    TypeCacheCouleur GetCacheCouleur(int32_t ARangJour, int32_t APlaceJour) const;
    TypeCacheCouleur GetCacheCouleur(int32_t APlace) const;

    TypeDomaine Domaine() const { return FDomaine; }
    void SetDomaine(TypeDomaine AValeur) { FDomaine = AValeur; }
    const TParametresTemps& ParametresTemps() const { return *FParametresTemps; }
    // The places of the grid the selection holds: those of the week when it was made
    // or last cleared, and no more than the week has now.
    int32_t NombrePlaces() const;

    // Same week set and the same four flags on every place.
    bool IdentiqueA(const TSelectionPlace& AAutre) const;
    // Combines one state per place into the selection. With APremier each place takes
    // its state; else a place stays full for a colour only when the state is full there
    // too, and becomes part-coloured when the state colours it at all. Raises
    // ERangeError, changing nothing, when AEtats holds fewer states than the grid places.
    void Cumuler(bool APremier, std::span<const TypeCacheCouleur> AEtats);
    // No colour anywhere, the week set empty; the cache takes the size of the week grid.
    void Clear();

protected:
    TypeCacheCouleur& Etat(int32_t APlace);
    bool EstPartiel(TypeDomaine ADomaine) const { return !(ADomaine == FDomaine); }

    const TParametresTemps* FParametresTemps;
    TTableauCacheCouleur FTableauSelectionPlace;
    TypeDomaine FDomaine;  // a colour over exactly these weeks is full
};

// A selection kept as two sets of places: where colour 1, respectively colour 2, covers
// the full week set. The cache is rebuilt from the sets and the sets from the cache.
class TSelectionPlaceMemoire : public TSelectionPlace {
    ORV_CLASSE(TSelectionPlaceMemoire, TSelectionPlace)
public:
    explicit TSelectionPlaceMemoire(const TParametresTemps& AParametresTemps);

    TIntegerDynArray GetPlaceCouleur1() const { return FPlacesCouleur1.Items(); }
    TIntegerDynArray GetPlaceCouleur2() const { return FPlacesCouleur2.Items(); }
    // Replace the set, then rebuild the cache.
    void SetPlaceCouleur1(std::span<const int32_t> APlaces);
    void SetPlaceCouleur2(std::span<const int32_t> APlaces);

    // AAutre must be a TSelectionPlaceMemoire (else EInvalidCast, nothing copied).
    void Assign(const TSelectionPlace& AAutre) override;
    std::unique_ptr<TSelectionPlace> Cloner() const override;
    // The places of each full colour back into the two sets; answers true.
    bool Commit() override;
    // The cache from the two sets over the full week set, colour 2 applied last. Places
    // beyond the week grid are left out of the cache.
    void RecalculerCache() override;

protected:
    TypeEnsembleInteger FPlacesCouleur1;
    TypeEnsembleInteger FPlacesCouleur2;
};

// The base of the wishes and unavailabilities: colour 1 (the unavailabilities) takes
// precedence over colour 2.
class TVoeuxEtIndispo : public TSelectionPlaceMemoire {
    ORV_CLASSE(TVoeuxEtIndispo, TSelectionPlaceMemoire)
public:
    using TSelectionPlaceMemoire::TSelectionPlaceMemoire;

    // Copies the cache and the week set; the place sets are not copied.
    std::unique_ptr<TSelectionPlace> Cloner() const override;
    // Colour 2 over the full week set is refused on a place that has colour 1; colour 1
    // removes colour 2 only over the full week set.
    void SetCouleur(int32_t APlace, TypeDomaine ADomaine, bool AValeur,
                    TypeCouleurSelectionPlace ACouleur) override;
};

}  // namespace orv
