// Keys created in ascending order are appended after one comparison with the last entry;
// every other creation searches. Both must leave the same index.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "xi/XiClientServeur.h"

using namespace orv;

namespace {

struct TypeAjoutEnFin {
    uint32_t Ident = 0;
    int32_t Code = 0;
    QString Nom;
};
ORV_RECORD(TypeAjoutEnFin, ORV_CHAMP(Ident), ORV_CHAMP(Code), ORV_CHAMP(Nom));
using CleNomAjoutEnFin = TCle<Champ<&TypeAjoutEnFin::Nom>>;

// One key value gives every field, so that each index orders the articles alike: the
// ident (searched inline), the code (a key by name, unique and not), the name by name (flat
// entries with sort prefixes) and declared in code (entries in blocks).
class TXiAjoutEnFin : public TXiClientServeur<TypeAjoutEnFin> {
    ORV_CLASSE(TXiAjoutEnFin, TXiClientServeur<TypeAjoutEnFin>)
public:
    TXiAjoutEnFin() {
        Indexes = {IndexIdent(), CreerIndex(true, {"Code"}), CreerIndex(false, {"Code"}),
                   CreerIndex(true, {"Nom"}), CreerIndex<CleNomAjoutEnFin>(true)};
    }
    std::vector<TIndexComparaison_*> Indexes;
};

TypeAjoutEnFin ArticleAjoutEnFin(uint32_t AValeur) {
    return {AValeur, int32_t(AValeur), QStringLiteral("n%1").arg(AValeur, 6, 10, QChar(u'0'))};
}

}  // namespace

TEST(IndexAjoutEnFin, AppendsAndSearchesLeaveTheOrderOfAKeyMap) {
    TXiAjoutEnFin xi;
    std::map<uint32_t, uint32_t> attendu;  // key -> article
    auto inserer = [&](std::vector<uint32_t> AValeurs) {
        for (uint32_t v : AValeurs) {
            const uint32_t n = xi.Inserer(ArticleAjoutEnFin(v));
            if (attendu.count(v)) {
                EXPECT_EQ(n, 0u) << v;
            } else {
                ASSERT_NE(n, 0u) << v;
                attendu[v] = n;
            }
        }
    };
    auto suite = [](uint32_t ADe, uint32_t AA) {
        std::vector<uint32_t> r;
        for (uint32_t v = ADe; v <= AA; ++v) r.push_back(v);
        return r;
    };
    auto verifier = [&](const char* AEtape) {
        SCOPED_TRACE(AEtape);
        std::vector<uint32_t> ordre;
        for (const auto& [cle, n] : attendu) ordre.push_back(n);
        for (TIndexComparaison_* index : xi.Indexes) {
            std::vector<uint32_t> numeros;
            index->ListeNumeros(numeros);
            EXPECT_EQ(numeros, ordre) << index->ToString().toStdString();
            EXPECT_NO_THROW(index->VerifierTri());
        }
    };

    inserer(suite(1, 300));
    inserer({300, 150, 1});  // the last key again, and earlier ones: refused
    verifier("ascending");
    // A key below the last waits beside the placed entries; keys after it search.
    inserer({1000, 500, 500, 2000, 1000});
    inserer(suite(2001, 2100));
    verifier("after keys out of order");
    inserer(suite(3000, 3100));
    inserer({3100, 2999});
    verifier("ascending again");

    const auto avant = attendu;
    xi.DebuterTransaction();
    inserer(suite(4000, 4010));
    xi.AnnulerTransaction();
    attendu = avant;
    verifier("after a rollback");
    xi.DebuterTransaction();
    inserer(suite(4000, 4010));
    xi.ValiderTransaction();
    inserer(suite(4011, 4020));
    inserer({4020});
    verifier("after a commit");

    ASSERT_TRUE(xi.Supprimer(attendu.rbegin()->second));
    attendu.erase(std::prev(attendu.end()));
    inserer({4020, 4019, 4021});
    verifier("after the last went");

    // A number freed in the middle is given again, below those still waiting to be placed.
    inserer({5000});
    const auto milieu = std::next(attendu.begin(), int(attendu.size() / 2));
    const uint32_t libere = milieu->second;
    ASSERT_TRUE(xi.Supprimer(libere));
    attendu.erase(milieu);
    inserer({5001, 5002});
    EXPECT_EQ(attendu[5001], libere);
    verifier("after a number given again");
}
