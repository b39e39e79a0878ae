// Serialisable arrays of numbers: record numbers and other Cardinals that travel between
// the model, the remote services and the web input. The link queries fill them; the
// services collect numbers in a TArrayOfNumero and walk them.
//
// Numbers compare as unsigned values, ascending (mode 1: descending); no number counts
// as empty. Out-of-range positions read 0 and change nothing.
#pragma once

#include <span>
#include <vector>

#include "foundation/types/TableauxSerialisables.h"

namespace orv {

class TArrayOfCardinal : public TArrayDe<uint32_t, TMethodesCardinal, TParametreCardinal> {
    ORV_CLASSE(TArrayOfCardinal, TCustomArray)
public:
    explicit TArrayOfCardinal(int32_t ATaille = 0, int32_t AIncrement = 100, bool ALibererAZero = false)
        : TArrayDe(ATaille, AIncrement, ALibererAZero) {}

    // Appended, or at its sorted place on a kept-sorted array. Answers the position,
    // that of the equal number already held when duplicates are refused.
    int32_t Ajouter(uint32_t AValeur) { return AjouterElement(AValeur); }
    // At AIndice (the count appends); nothing on a kept-sorted array or outside 0..count.
    void Inserer(uint32_t AValeur, int32_t AIndice) { InsererElement(AValeur, AIndice); }
    // Up to ANombre equal numbers (-1: all); answers how many went.
    int32_t Retirer(uint32_t AValeur, int32_t ANombre) { return RetirerElement(AValeur, ANombre); }
    // Every equal number; true when one went.
    bool RetirerValeur(uint32_t AValeur) { return RetirerTout(AValeur); }

    // Whether a number equal under AMode lies from ADepart on (AVersLaFin) or back to 0.
    // APosition: where it is; otherwise the count going forward (the insertion place
    // when sorted that way), -1 going back, or ADepart itself when outside the array.
    bool Chercher(uint32_t AValeur, int32_t AMode, IInterface* AParam, int32_t& APosition, int32_t ADepart,
                  bool AVersLaFin) const {
        return TArrayDe::Chercher(AValeur, AMode, AVersLaFin, ADepart, APosition, AParam);
    }
    // Under the array's own order.
    bool ChercherSelonTri(uint32_t AValeur, int32_t& APosition, int32_t ADepart, bool AVersLaFin) const {
        return ChercherValeur(AValeur, APosition, AVersLaFin, ADepart);
    }

    // A walk in position order, owned by the caller; it reads the count at every step.
    std::unique_ptr<TIterateur> GetEnumerator() { return Iterateur(); }

    // The numbers in position order.
    void VersTableau(std::vector<uint32_t>& ATableau) const { ATableau = Elements(); }
    // The numbers given, in that order, replace the contents. A kept-sorted array sorts
    // them when they are not in its order, so its searches stay right.
    void DepuisTableau(std::span<const uint32_t> AValeurs);
};

class TArrayOfNumero : public TArrayOfCardinal {
    ORV_CLASSE(TArrayOfNumero, TArrayOfCardinal)
public:
    // Empty, growing by 100. A plain list: (true, false); a sorted set of distinct
    // numbers: (false, true).
    TArrayOfNumero(bool AAccepterDoublons, bool AMaintenirTrie);
    // The form the class's instantiators use.
    TArrayOfNumero(int32_t ATaille, int32_t AIncrement, bool ALibererAZero)
        : TArrayOfCardinal(ATaille, AIncrement, ALibererAZero) {}
};

}  // namespace orv
