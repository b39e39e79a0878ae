#include "model/values/ChampEnsembleInteger.h"

#include "foundation/types/Formatter.h"

namespace orv {

namespace {

// The elements sit in the storage's protected array; a member pointer taken through a
// class derived from the storage reads them without copying or detaching the array.
struct TAccesEnsembleInteger : TStockageTableau<int32_t> {
    static const int32_t* Elements(const TypeEnsembleInteger& e) {
        constexpr auto champ = &TAccesEnsembleInteger::FItems;
        return (static_cast<const TStockageTableau<int32_t>&>(e).*champ).constData();
    }
    // Count and storage set to n elements, the storage detached: the readers then write
    // each element in place through AccesElement, in the stream's order (the set's own).
    static void Redimensionner(TypeEnsembleInteger& e, int32_t n) {
        constexpr auto elements = &TAccesEnsembleInteger::FItems;
        constexpr auto compte = &TAccesEnsembleInteger::FCount;
        auto& stockage = static_cast<TStockageTableau<int32_t>&>(e);
        (stockage.*elements).resize(n);
        (stockage.*elements).detach();
        stockage.*compte = n;
    }
};

const TypeEnsembleInteger& EnsembleIntegerDe(const void* p) {
    return *static_cast<const TypeEnsembleInteger*>(p);
}

int ComparerEnsemblesInteger(const void* a, const void* b) {
    const TypeEnsembleInteger& x = EnsembleIntegerDe(a);
    const TypeEnsembleInteger& y = EnsembleIntegerDe(b);
    const int32_t n = std::min(x.Count(), y.Count());
    const int32_t* ex = TAccesEnsembleInteger::Elements(x);
    const int32_t* ey = TAccesEnsembleInteger::Elements(y);
    for (int32_t i = 0; i < n; ++i)
        if (ex[i] != ey[i]) return ex[i] < ey[i] ? -1 : 1;
    return x.Count() < y.Count() ? -1 : (y.Count() < x.Count() ? 1 : 0);
}

}  // namespace

const TypeDesc& orvTypeDesc(TypeEnsembleInteger*) {
    static const TypeDesc d = [] {
        TypeDesc r;
        r.Kind = TTypeKind::tkDynArray;
        r.Nom = QStringLiteral("TypeEnsembleInteger");
        r.Taille = sizeof(TypeEnsembleInteger);
        r.Taille32 = 8;  // the count, then the array's reference
        r.Alignement32 = 4;
        r.Element = [] { return TypeInfo<int32_t>(); };
        r.Longueur = [](const void* p) { return int64_t(EnsembleIntegerDe(p).Count()); };
        r.Redimensionner = [](void* p, int64_t n) {
            TAccesEnsembleInteger::Redimensionner(*static_cast<TypeEnsembleInteger*>(p), int32_t(n));
        };
        r.AccesElement = [](void* p, int64_t i) -> void* {
            return const_cast<int32_t*>(TAccesEnsembleInteger::Elements(EnsembleIntegerDe(p)) + i);
        };
        r.Ops.Comparer = ComparerEnsemblesInteger;
        r.Ops.Copier = [](void* dst, const void* src) {
            *static_cast<TypeEnsembleInteger*>(dst) = EnsembleIntegerDe(src);
        };
        r.Ops.Reinitialiser = [](void* p) { *static_cast<TypeEnsembleInteger*>(p) = TypeEnsembleInteger(); };
        // Both answer the bytes moved, or the formatter's negative answer at the first failure.
        r.Ops.Serialiser = [](IFormatterTypesSimples& f, const void* p) {
            const TypeEnsembleInteger& e = EnsembleIntegerDe(p);
            int32_t total = f.WriteInteger(e.Count());
            for (int32_t x : e) {
                if (total < 0) break;
                const int32_t n = f.WriteInteger(x);
                total = n < 0 ? n : total + n;
            }
            return total;
        };
        r.Ops.Deserialiser = [](IFormatterTypesSimples& f, void* p) {
            TypeEnsembleInteger& e = *static_cast<TypeEnsembleInteger*>(p);
            e.Clear();
            int32_t compte = 0;
            int32_t total = f.ReadInteger(compte);
            if (total < 0) return total;
            if (compte < 0) return int32_t(-1);  // a damaged count: nothing is read
            for (int32_t i = 0; i < compte; ++i) {
                int32_t x = 0;
                const int32_t n = f.ReadInteger(x);
                if (n < 0) return n;
                total += n;
                e.Add(x);
            }
            return total;
        };
        return r;
    }();
    return d;
}

}  // namespace orv
