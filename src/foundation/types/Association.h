// Sorted associations: maps from keys to values kept in an array of entries that never
// move, with a free list that recycles removed entries (last freed first), an index of
// entry numbers sorted by key and, optionally, a second index sorted by value then key
// that walks the distinct values and tells when the last holder of a value leaves.
//
// One value stands for "absent": reading a key never stored gives it, and storing it
// removes the key. An association may own its values: a value leaving it is handed to
// LibererValeur once no association of it holds that value any more.
//
// A walk by key (Premier, Suivant) must not change the association: it notes what to
// remove with PreparerSuppression and removes it all with ExecuterSuppressions after.
#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/runtime/ObjetInterfacable.h"

namespace orv {

using Cardinal = uint32_t;

// Comparisons answering -1, 0 or 1.
struct ComparerParAdresse {
    template <class T>
    int operator()(T* a, T* b) const {
        return std::less<T*>()(a, b) ? -1 : std::less<T*>()(b, a) ? 1 : 0;
    }
};
struct ComparerNumerique {
    template <class T>
    int operator()(T a, T b) const {
        return a < b ? -1 : b < a ? 1 : 0;
    }
};
// By UTF-16 code units: case-sensitive and independent of the locale.
struct ComparerOrdinal {
    int operator()(const QString& a, const QString& b) const {
        const int r = QString::compare(a, b, Qt::CaseSensitive);
        return r < 0 ? -1 : r > 0 ? 1 : 0;
    }
};

template <class K, class V, class ComparerCle, class ComparerValeur>
class TAssociationBase : public TObjetInterfacable {
public:
    // An owning descendant that overrides LibererValeur must call Vider in its own
    // destructor: by the time this one runs, its override is gone.
    TAssociationBase(V valeurAbsente, bool indexParValeur, bool proprietaire, bool clesUniques)
        : TObjetInterfacable(false),
          FIndexParValeur(indexParValeur),
          FProprietaire(proprietaire),
          FClesUniques(clesUniques),
          FValeurAbsente(valeurAbsente) {}
    ~TAssociationBase() override { Vider(); }

    // Stores `valeur` under the key; the absent value removes the key. A key that
    // already has another value gets the new one; the previous value is released only
    // where a descendant asked for it (SetLibererValeurRemplacee).
    void SetValeur(const K& cle, const V& valeur) {
        if (EgalV(valeur, FValeurAbsente)) {
            RetirerCle(cle);
            return;
        }
        int pos = 0;
        if (!ChercherCle(cle, pos)) {
            if (!FClesUniques) ChercherPaire(cle, valeur, pos);
            InsererEntree(pos, cle, valeur);
        } else if (!EgalV(Entree(pos).Valeur, valeur)) {
            ChangerValeur(pos, valeur);
        }
    }

    // The key's value (the first one without unique keys), or the absent value.
    V GetValeur(const K& cle) const {
        int pos = 0;
        return ChercherCle(cle, pos) ? Entree(pos).Valeur : FValeurAbsente;
    }

    // Removes every association of the key; answers how many there were.
    int RetirerCle(const K& cle) {
        int pos = 0;
        if (!ChercherCle(cle, pos)) return 0;
        int n = 0;
        while (pos < Nombre() && EgalK(Entree(pos).Cle, cle)) {
            SupprimerA(pos);
            ++n;
        }
        return n;
    }

    // Whether that exact pair is present.
    bool GetAssocies(const K& cle, const V& valeur) const {
        int pos = 0;
        return ChercherPaire(cle, valeur, pos);
    }
    // The absent value removes every association of the key; otherwise the pair is
    // added (associer) or removed (not associer). Meant for associations without
    // unique keys; with unique keys adding replaces the key's value.
    void SetAssocies(const K& cle, const V& valeur, bool associer) {
        if (EgalV(valeur, FValeurAbsente)) {
            RetirerCle(cle);
            return;
        }
        int pos = 0;
        const bool present = ChercherPaire(cle, valeur, pos);
        if (associer && !present) {
            if (FClesUniques)
                SetValeur(cle, valeur);
            else
                InsererEntree(pos, cle, valeur);
        } else if (!associer && present) {
            SupprimerA(pos);
        }
    }

    // Releases owned values (each distinct value once) and empties the association.
    void Vider() {
        if (FProprietaire) {
            std::vector<V> aLiberer;
            if (FIndexParValeur) {
                V v = FValeurAbsente;
                for (bool encore = PremiereValeur(v); encore; encore = ValeurSuivante(v))
                    aLiberer.push_back(v);
            } else {
                for (const TEntree& e : FEntrees)
                    if (!EgalV(e.Valeur, FValeurAbsente)) aLiberer.push_back(e.Valeur);
                std::sort(aLiberer.begin(), aLiberer.end(),
                          [this](const V& a, const V& b) { return FComparerValeur(a, b) < 0; });
                aLiberer.erase(std::unique(aLiberer.begin(), aLiberer.end(),
                                           [this](const V& a, const V& b) { return EgalV(a, b); }),
                               aLiberer.end());
            }
            FEntrees.clear();  // so a release that reads the association finds it empty
            FIndexCles.clear();
            FIndexValeurs.clear();
            FEntreesLibres.clear();
            FPositionValeur = -1;
            for (V& v : aLiberer) LibererValeur(v);
        }
        FEntrees.clear();
        FIndexCles.clear();
        FIndexValeurs.clear();
        FEntreesLibres.clear();
        FPositionValeur = -1;
        FPositionCle = -1;
        FSuppressions.clear();
    }

    // Walk in key order (then value order for one key). Each answers false, and ends
    // the walk, when nothing is left.
    bool Premier(K& cle, V& valeur) {
        FPositionCle = Nombre() > 0 ? 0 : -1;
        return LireCurseurCle(cle, valeur);
    }
    bool Suivant(K& cle, V& valeur) {
        if (FPositionCle < 0) return false;
        ++FPositionCle;
        return LireCurseurCle(cle, valeur);
    }

    // Notes a removal for ExecuterSuppressions: the pair, or the whole key when
    // `valeur` is the absent value.
    void PreparerSuppression(const K& cle, const V& valeur) { FSuppressions.push_back(TEntree{cle, valeur}); }
    // Carries out the noted removals in the order noted and forgets them; a pair no
    // longer stored removes nothing. Ends any walk by key. Answers how many
    // associations went.
    int ExecuterSuppressions() {
        std::vector<TEntree> suppressions;
        suppressions.swap(FSuppressions);  // a release may note new ones
        FPositionCle = -1;
        int n = 0;
        for (const TEntree& s : suppressions) {
            if (EgalV(s.Valeur, FValeurAbsente)) {
                n += RetirerCle(s.Cle);
                continue;
            }
            int pos = 0;
            if (ChercherPaire(s.Cle, s.Valeur, pos)) {
                SupprimerA(pos);
                ++n;
            }
        }
        return n;
    }

    // Walk over the distinct values in value order; only with the value index. Each
    // answers false, and ends the walk, when nothing is left.
    bool PremiereValeur(V& valeur) {
        FPositionValeur = -1;
        if (!FIndexParValeur || FIndexValeurs.empty()) return false;
        FPositionValeur = 0;
        valeur = FEntrees[FIndexValeurs[0]].Valeur;
        return true;
    }
    bool ValeurSuivante(V& valeur) {
        if (FPositionValeur < 0) return false;
        const int n = int(FIndexValeurs.size());
        const V courante = FEntrees[FIndexValeurs[FPositionValeur]].Valeur;
        while (FPositionValeur < n && EgalV(FEntrees[FIndexValeurs[FPositionValeur]].Valeur, courante))
            ++FPositionValeur;
        if (FPositionValeur >= n) {
            FPositionValeur = -1;
            return false;
        }
        valeur = FEntrees[FIndexValeurs[FPositionValeur]].Valeur;
        return true;
    }

    int Nombre() const { return int(FIndexCles.size()); }               // live associations
    int NbEntrees() const { return int(FEntrees.size()); }              // entries ever used
    const K& CleA(int position) const { return Entree(position).Cle; }  // in key order
    const V& ValeurA(int position) const { return Entree(position).Valeur; }
    // The entry number holding the key, -1 when absent (entries never move).
    int EntreeDeCle(const K& cle) const {
        int pos = 0;
        return ChercherCle(cle, pos) ? FIndexCles[pos] : -1;
    }
    const V& ValeurAbsente() const { return FValeurAbsente; }
    bool IndexParValeur() const { return FIndexParValeur; }
    bool Proprietaire() const { return FProprietaire; }
    bool ClesUniques() const { return FClesUniques; }

protected:
    // Releases a value that leaves an owning association; nothing here.
    virtual void LibererValeur(V& valeur) { (void)valeur; }
    // An owning association may also release the value that SetValeur replaces (unless
    // another key still holds it); by default it does not.
    void SetLibererValeurRemplacee(bool liberer) { FLibererValeurRemplacee = liberer; }

private:
    struct TEntree {
        K Cle;
        V Valeur;
    };

    bool EgalK(const K& a, const K& b) const { return FComparerCle(a, b) == 0; }
    bool EgalV(const V& a, const V& b) const { return FComparerValeur(a, b) == 0; }
    const TEntree& Entree(int position) const { return FEntrees[FIndexCles[position]]; }

    bool LireCurseurCle(K& cle, V& valeur) {
        if (FPositionCle < 0 || FPositionCle >= Nombre()) {
            FPositionCle = -1;
            return false;
        }
        cle = Entree(FPositionCle).Cle;
        valeur = Entree(FPositionCle).Valeur;
        return true;
    }

    // Lower bound over the key index: the first position of the key, or where it goes.
    bool ChercherCle(const K& cle, int& pos) const {
        int bas = 0, haut = Nombre();
        while (bas < haut) {
            const int milieu = (bas + haut) / 2;
            if (FComparerCle(Entree(milieu).Cle, cle) < 0)
                bas = milieu + 1;
            else
                haut = milieu;
        }
        pos = bas;
        return bas < Nombre() && EgalK(Entree(bas).Cle, cle);
    }
    int ComparerPaire(const TEntree& e, const K& cle, const V& valeur) const {
        const int r = FComparerCle(e.Cle, cle);
        return r != 0 ? r : FComparerValeur(e.Valeur, valeur);
    }
    // Lower bound over the key index by (key, value).
    bool ChercherPaire(const K& cle, const V& valeur, int& pos) const {
        int bas = 0, haut = Nombre();
        while (bas < haut) {
            const int milieu = (bas + haut) / 2;
            if (ComparerPaire(Entree(milieu), cle, valeur) < 0)
                bas = milieu + 1;
            else
                haut = milieu;
        }
        pos = bas;
        return bas < Nombre() && ComparerPaire(Entree(bas), cle, valeur) == 0;
    }
    // Lower bound over the value index by (value, key), or by value alone.
    bool ChercherPlaceValeur(const V& valeur, const K* cle, int& pos) const {
        auto comparer = [&](const TEntree& e) {
            const int r = FComparerValeur(e.Valeur, valeur);
            return r != 0 || !cle ? r : FComparerCle(e.Cle, *cle);
        };
        int bas = 0, haut = int(FIndexValeurs.size());
        while (bas < haut) {
            const int milieu = (bas + haut) / 2;
            if (comparer(FEntrees[FIndexValeurs[milieu]]) < 0)
                bas = milieu + 1;
            else
                haut = milieu;
        }
        pos = bas;
        return bas < int(FIndexValeurs.size()) && comparer(FEntrees[FIndexValeurs[bas]]) == 0;
    }
    bool ChercherValeur(const V& valeur, int& pos) const { return ChercherPlaceValeur(valeur, nullptr, pos); }

    void InsererEntree(int pos, const K& cle, const V& valeur) {
        int entree;
        if (!FEntreesLibres.empty()) {
            entree = FEntreesLibres.back();
            FEntreesLibres.pop_back();
            FEntrees[entree] = TEntree{cle, valeur};
        } else {
            entree = int(FEntrees.size());
            FEntrees.push_back(TEntree{cle, valeur});
        }
        FIndexCles.insert(FIndexCles.begin() + pos, entree);
        PlacerDansIndexValeurs(entree);
    }

    // The value index, when kept, holds the entry at the place of its (value, key).
    void PlacerDansIndexValeurs(int entree) {
        if (!FIndexParValeur) return;
        int place = 0;
        ChercherPlaceValeur(FEntrees[entree].Valeur, &FEntrees[entree].Cle, place);
        FIndexValeurs.insert(FIndexValeurs.begin() + place, entree);
    }
    void RetirerDeIndexValeurs(int entree) {
        int place = 0;
        if (FIndexParValeur && ChercherPlaceValeur(FEntrees[entree].Valeur, &FEntrees[entree].Cle, place))
            FIndexValeurs.erase(FIndexValeurs.begin() + place);
    }

    void SupprimerA(int pos) {
        const int entree = FIndexCles[pos];
        TEntree& e = FEntrees[entree];
        RetirerDeIndexValeurs(entree);
        FIndexCles.erase(FIndexCles.begin() + pos);
        V partie = FProprietaire ? e.Valeur : FValeurAbsente;
        e.Valeur = FValeurAbsente;  // a freed entry keeps its key and holds the absent value
        FEntreesLibres.push_back(entree);
        LibererSiPlusTenue(partie);
    }
    // Once out of the association: released unless absent or still held under another key.
    void LibererSiPlusTenue(V& partie) {
        if (EgalV(partie, FValeurAbsente)) return;
        int autre = 0;
        if (FIndexParValeur && ChercherValeur(partie, autre)) return;
        LibererValeur(partie);
    }

    void ChangerValeur(int pos, const V& valeur) {
        const int entree = FIndexCles[pos];
        TEntree& e = FEntrees[entree];
        RetirerDeIndexValeurs(entree);
        if (!FClesUniques) FIndexCles.erase(FIndexCles.begin() + pos);
        V remplacee = FProprietaire && FLibererValeurRemplacee ? e.Valeur : FValeurAbsente;
        e.Valeur = valeur;
        if (!FClesUniques) {
            int nouvelle = 0;
            ChercherPaire(e.Cle, valeur, nouvelle);
            FIndexCles.insert(FIndexCles.begin() + nouvelle, entree);
        }
        PlacerDansIndexValeurs(entree);
        LibererSiPlusTenue(remplacee);
    }

    std::vector<TEntree> FEntrees;    // entries ever used; they never move
    std::vector<int> FEntreesLibres;  // freed entries, a stack
    std::vector<int> FIndexCles;      // entry numbers by key (then value)
    std::vector<int> FIndexValeurs;   // entry numbers by value then key (with FIndexParValeur)
    int FPositionValeur = -1;         // walk over distinct values, -1 when none
    int FPositionCle = -1;            // walk by key, -1 when none
    bool FLibererValeurRemplacee = false;
    // Noted removals; the absent value stands for the whole key.
    std::vector<TEntree> FSuppressions;
    const bool FIndexParValeur;
    const bool FProprietaire;
    const bool FClesUniques;
    const V FValeurAbsente;
    [[no_unique_address]] ComparerCle FComparerCle;
    [[no_unique_address]] ComparerValeur FComparerValeur;
};

// Class to class and object to class, for the hint manager: classes and objects are
// compared by address; the absent value is the root class of the caller's hierarchy.
template <class TClasse>
class TAssociationClasseClasse
    : public TAssociationBase<TClasse, TClasse, ComparerParAdresse, ComparerParAdresse> {
public:
    explicit TAssociationClasseClasse(TClasse classeRacine)
        : TAssociationBase<TClasse, TClasse, ComparerParAdresse, ComparerParAdresse>(classeRacine, false,
                                                                                     false, true) {}
};

template <class TClasse>
class TAssociationObjetClasse
    : public TAssociationBase<const void*, TClasse, ComparerParAdresse, ComparerParAdresse> {
public:
    explicit TAssociationObjetClasse(TClasse classeRacine)
        : TAssociationBase<const void*, TClasse, ComparerParAdresse, ComparerParAdresse>(classeRacine, false,
                                                                                         false, true) {}
};

// String to Cardinal: keys by code units (case-sensitive), values numeric, owning nothing.
// Compiled once, in Association.cpp.
using TAssociationStringCardinal_BASE =
    TAssociationBase<QString, Cardinal, ComparerOrdinal, ComparerNumerique>;
extern template class TAssociationBase<QString, Cardinal, ComparerOrdinal, ComparerNumerique>;

class TAssociationStringCardinal : public TAssociationStringCardinal_BASE {
public:
    TAssociationStringCardinal(Cardinal valeurAbsente, bool indexParValeur)
        : TAssociationStringCardinal_BASE(valeurAbsente, indexParValeur, false, true) {}
};

// Cardinal to Cardinal, both compared as unsigned numbers, owning nothing: the colour
// correspondences of the interface kit. Compiled once, in Association.cpp.
using TAssociationCardinalCardinal_BASE =
    TAssociationBase<Cardinal, Cardinal, ComparerNumerique, ComparerNumerique>;
extern template class TAssociationBase<Cardinal, Cardinal, ComparerNumerique, ComparerNumerique>;

class TAssociationCardinalCardinal : public TAssociationCardinalCardinal_BASE {
public:
    TAssociationCardinalCardinal(Cardinal valeurAbsente, bool indexParValeur)
        : TAssociationCardinalCardinal_BASE(valeurAbsente, indexParValeur, false, true) {}
};

}  // namespace orv
