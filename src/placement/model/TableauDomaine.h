// A fixed-length array of week sets addressed from 0, with set algebra per element and
// across the array. Every result that is taken within the valid weeks is masked by them;
// a week above 55 is ignored by every operation that takes a week.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

class TTableauDomaine {
public:
    using TIndices = std::span<const int32_t>;

    explicit TTableauDomaine(int32_t ANombreIndices);

    int32_t GetCount() const { return int32_t(FTabDomaines.size()); }
    // An index outside the array reads as the empty set and is not written.
    TypeDomaine GetDomaine(int32_t AIndice) const {
        return Dans(AIndice) ? FTabDomaines[size_t(AIndice)] : TypeDomaine{};
    }
    void SetDomaine(int32_t AIndice, TypeDomaine AValeur) {
        if (Dans(AIndice)) FTabDomaines[size_t(AIndice)] = AValeur;
    }

    void Vider();
    void Initialiser(TypeDomaine AValeurInitiale);
    // Element-wise over the shorter length.
    void Copier(const TTableauDomaine& ATableauDomaine);
    void Copier(const TTableauDomaine& ATableauDomaine, TypeDomaine ADomaine);
    void Inverser();

    void Ajouter(int32_t ASemaine, int32_t AIndice);
    void Enlever(int32_t ASemaine, int32_t AIndice);
    void Ajouter(TypeDomaine ADomaine, int32_t AIndice);
    void Enlever(TypeDomaine ADomaine, int32_t AIndice);
    void Ajouter(int32_t ASemaine, TIndices AIndices);
    void Enlever(int32_t ASemaine, TIndices AIndices);
    void Ajouter(TypeDomaine ADomaine, TIndices AIndices);
    void Enlever(TypeDomaine ADomaine, TIndices AIndices);
    void Ajouter(TypeDomaine ADomaine);
    void Enlever(TypeDomaine ADomaine);
    void Enlever(const TTableauDomaine& ATableauDomaines);
    void CalculerIntersection(const TTableauDomaine& ATableauDomaines);

    bool Present(int32_t AIndice, int32_t ASemaine) const;
    bool Present(int32_t AIndice, TypeDomaine ADomaine) const;
    TypeEnsembleCardinal IndicesDeLaSemaine(int32_t ASemaine) const;
    TypeEnsembleCardinal IndicesAuDomaine(TypeDomaine ADomaine) const;
    TypeDomaine DomaineAuxIndices(TIndices AIndices) const;
    TypeDomaine DomaineSansIndice() const;
    TypeDomaine IntersectionElements() const;

private:
    bool Dans(int32_t AIndice) const { return AIndice >= 0 && AIndice < GetCount(); }
    // The bit of a week 1..55; 0 for any other number.
    static uint64_t BitSemaine(int32_t ASemaine) {
        return ASemaine >= 1 && ASemaine <= 55 ? uint64_t(1) << ASemaine : 0;
    }

    std::vector<TypeDomaine> FTabDomaines;
};

}  // namespace orv
