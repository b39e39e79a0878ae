// An index on one 32-bit integer field named at run time compares it inline; it must order,
// find and refuse as the same key through the comparator's routine does, signs included.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <vector>

#include "load/ChargementIndexes.h"
#include "xi/IndexComparaison.h"
#include "xi/IndexComparaisonChamps.h"
#include "xi/XiType.h"

using namespace orv;

namespace {

struct TypeCleEntiere {
    int32_t Code = 0;
    uint32_t Taille = 0;
};
ORV_RECORD(TypeCleEntiere, ORV_CHAMP(Code), ORV_CHAMP(Taille));

// Per field, the index by name (inline comparison) and the same key through the routine.
struct TIndexesCleEntiere {
    TIndexComparaison_* Direct;
    TIndexComparaison_* ParRoutine;
};

class TXiCleEntiere : public TXiTypee<TypeCleEntiere> {
    ORV_CLASSE(TXiCleEntiere, TXiTypee<TypeCleEntiere>)
public:
    TXiCleEntiere() {
        for (const char* champ : {"Code", "Taille"})
            for (bool unique : {true, false}) {
                FComparateurs.push_back(
                    TIndexComparaisonChamps::Comparateur(this, {QString::fromLatin1(champ)}));
                const TComparateurChamps* c = FComparateurs.back().get();
                Indexes.push_back(
                    {CreerIndex(unique, {QString::fromLatin1(champ)}),
                     CreerHook<TIndexComparaisonChamps>(nullptr, DeclIndexSansFiltre(unique),
                                                        TComparaisonRoutine{&TComparateurChamps::Comparer, c},
                                                        c->GetChamps())});
            }
    }
    std::vector<TIndexesCleEntiere> Indexes;  // Code unique, Code, Taille unique, Taille

private:
    std::vector<std::unique_ptr<TComparateurChamps>> FComparateurs;
};

// Both fields from one value: the unsigned one wraps, so that its order differs from the
// signed one's wherever the sign changes.
TypeCleEntiere ArticleCleEntiere(int32_t AValeur) {
    return {AValeur, uint32_t(AValeur)};
}

void VerifierCleEntiere(TXiCleEntiere& AXi, const std::map<int32_t, uint32_t>& AParCode, const char* AEtape) {
    SCOPED_TRACE(AEtape);
    std::vector<uint32_t> parCode, parTaille;
    std::map<uint32_t, uint32_t> tailles;
    for (const auto& [code, n] : AParCode) {
        parCode.push_back(n);
        tailles[uint32_t(code)] = n;
    }
    for (const auto& [taille, n] : tailles) parTaille.push_back(n);
    for (size_t i = 0; i < AXi.Indexes.size(); ++i) {
        const auto& [direct, routine] = AXi.Indexes[i];
        std::vector<uint32_t> a, b;
        direct->ListeNumeros(a);
        routine->ListeNumeros(b);
        EXPECT_EQ(a, i < 2 ? parCode : parTaille) << direct->ToString().toStdString();
        EXPECT_EQ(a, b) << direct->ToString().toStdString();
        for (int32_t v : {INT32_MIN, -7, -1, 0, 1, 3, 7, 1000, INT32_MAX}) {
            const TypeCleEntiere cle = ArticleCleEntiere(v);
            EXPECT_EQ(direct->ChercherPremier(&cle, 0), routine->ChercherPremier(&cle, 0)) << v;
            bool egalA = false, egalB = false;
            EXPECT_EQ(direct->Position(&cle, 1, egalA), routine->Position(&cle, 1, egalB)) << v;
            EXPECT_EQ(egalA, egalB) << v;
        }
    }
}

}  // namespace

TEST(IndexCleEntiere, InlineComparisonOrdersFindsAndRefusesAsTheRoutine) {
    const std::vector<std::vector<int32_t>> sequences{
        {-3, -2, -1, 0, 1, 2, 3},                          // ascending across the sign: appended
        {3, -1, INT32_MAX, INT32_MIN, 7, -7, 1000, 1000},  // searched; 1000 twice
        {-2, 0, INT32_MIN},                                // repeated: refused by the unique ones
    };
    for (bool charge : {false, true}) {
        SCOPED_TRACE(charge ? "load" : "creations");
        TXiCleEntiere xi;
        std::map<int32_t, uint32_t> parCode;
        std::unique_ptr<TChargementIndexes> chargement;
        if (charge) chargement = std::make_unique<TChargementIndexes>(&xi);
        for (const auto& sequence : sequences) {
            for (int32_t v : sequence) {
                // A load takes no repeated key here: it would check them only at its end.
                if (charge && parCode.count(v)) continue;
                const uint32_t n = xi.Inserer(ArticleCleEntiere(v));
                EXPECT_EQ(n != 0, !parCode.count(v)) << v;
                if (n) parCode[v] = n;
            }
            if (!charge) VerifierCleEntiere(xi, parCode, "after a sequence");
        }
        if (charge) {
            EXPECT_TRUE(chargement->Terminer());
            VerifierCleEntiere(xi, parCode, "after the load");
        }
    }
}
