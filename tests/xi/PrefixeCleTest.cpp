// Sort prefixes of keys of several fields: a prefix that decides must order as the
// fields do, and an index that keeps them must find what a full comparison finds.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>

#include "platform/Locale.h"
#include "xi/XiType.h"

using namespace orv;

namespace {

// Unsigned, signed, 64-bit and text fields, in the order of the key. The unique keys of the last
// test leave Nom out, so two records differing only by it collide there.
struct TypePlageTest {
    uint32_t Ressource = 0;
    int32_t Debut = 0;
    int64_t Valeur = 0;
    QString Nom;
};
ORV_RECORD(TypePlageTest, ORV_CHAMP(Ressource), ORV_CHAMP(Debut), ORV_CHAMP(Valeur), ORV_CHAMP(Nom));
using ClePlageTest = TCle<Champ<&TypePlageTest::Ressource>, Champ<&TypePlageTest::Debut>,
                          Champ<&TypePlageTest::Valeur>, Champ<&TypePlageTest::Nom>>;

// The first nbChamps fields (0: all) compared in order, the text as the key compares it.
int ComparerPlagesTest(const TypePlageTest& a, const TypePlageTest& b, int nbChamps) {
    // Field k counts when nbChamps is 0 or at least k, the same convention as the number passed to
    // Prefixe.
    auto compare = [nbChamps](int k) { return nbChamps == 0 || nbChamps >= k; };
    int c = 0;
    // The second comparison yields 0 or 1 as a bool, so c is -1, 0 or 1. Subtracting instead would
    // wrap on unsigned values, and the test compares the results for equality, not just by sign.
    if (compare(1)) c = a.Ressource < b.Ressource ? -1 : a.Ressource > b.Ressource;
    if (c == 0 && compare(2)) c = a.Debut < b.Debut ? -1 : a.Debut > b.Debut;
    if (c == 0 && compare(3)) c = a.Valeur < b.Valeur ? -1 : a.Valeur > b.Valeur;
    if (c == 0 && compare(4)) c = AnsiCompareText(a.Nom, b.Nom);
    return c;
}

// Values near the edges of each width and small ones, where lengths change.
int64_t EntierAuHasardTest(std::mt19937_64& gen) {
    static const int64_t bords[] = {0,         1,         -1,        31,        32,
                                    -32,       -33,       1023,      1024,      -1024,
                                    INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN, int64_t(1) << 40};
    // On average one draw in three is an edge value, one lies between -2000 and 1999, and one is
    // any 64-bit pattern.
    switch (gen() % 3) {
        case 0:
            return bords[gen() % std::size(bords)];
        case 1:
            return int64_t(gen() % 4000) - 2000;
        default:
            return int64_t(gen());
    }
}

TypePlageTest PlageAuHasardTest(std::mt19937_64& gen) {
    static const char16_t* const noms[] = {u"", u"a", u"A", u"é", u"e", u"Zoé", u"zoe", u"Œuvre"};
    TypePlageTest p;
    // Three times in four the value is one of five, so that two records often share their leading
    // fields and the later ones must decide.
    p.Ressource = gen() % 4 ? uint32_t(gen() % 5) : uint32_t(gen());
    // The conversion keeps the low 32 bits: 1 << 40 becomes 0 and INT64_MAX becomes -1.
    p.Debut = gen() % 4 ? int32_t(gen() % 7) - 3 : int32_t(EntierAuHasardTest(gen));
    p.Valeur = gen() % 4 ? int64_t(gen() % 5) : EntierAuHasardTest(gen);
    p.Nom = QString::fromUtf16(noms[gen() % std::size(noms)]);
    return p;
}

}  // namespace

TEST(PrefixeCle, APrefixeThatDecidesOrdersAsTheFieldsOnAnyNumberOfThem) {
    std::mt19937_64 gen(11);
    int decides = 0;
    for (int i = 0; i < 200000; ++i) {
        const TypePlageTest a = PlageAuHasardTest(gen), b = PlageAuHasardTest(gen);
        // Both 0 and 4 mean the whole key here, as it has four fields.
        const int nbChamps = int(gen() % 5);
        // The stored entry carries all its fields; the key sought only those compared.
        const int p = ComparerPrefixesTri(ClePlageTest::Prefixe(a), ClePlageTest::Prefixe(b, nbChamps));
        const int c = ComparerPlagesTest(a, b, nbChamps);
        // Zero means the prefix can't tell, which is allowed even when the fields differ; a
        // non-zero answer is final and must match the full comparison.
        if (p != 0) {
            ++decides;
            ASSERT_EQ(p, c) << a.Ressource << ' ' << a.Debut << ' ' << a.Valeur << " / " << b.Ressource << ' '
                            << b.Debut << ' ' << b.Valeur << " on " << nbChamps;
        }
        if (c == 0) {
            ASSERT_EQ(p, 0);
        }
    }
    EXPECT_GT(decides, 100000);  // the prefixes do spare most comparisons
}

TEST(PrefixeCle, AKeyNamedAtRunTimeHasTheSamePrefixAsTheSameKeyDeclaredInCode) {
    TXiTypee<TypePlageTest> xi;
    auto* nomme = xi.CreerIndex(false, QStringList{u"Ressource"_qs, u"Debut"_qs, u"Valeur"_qs, u"Nom"_qs});
    const auto* comparateur = nomme->ComparateurChamps();
    ASSERT_TRUE(comparateur && comparateur->APrefixe());
    std::mt19937_64 gen(12);
    for (int i = 0; i < 2000; ++i) {
        const TypePlageTest a = PlageAuHasardTest(gen);
        // Prefixes limited to the first n fields must match as well, not only the one of the whole
        // key.
        for (int n = 0; n <= 4; ++n)
            ASSERT_EQ(comparateur->PrefixeArticle(&a, n), ClePlageTest::Prefixe(a, n));
    }
    // A descending field ends the prefix; one first leaves none.
    TComparateurChamps inverse;
    inverse.CreerDepuisChamps({u"!Ressource"_qs, u"Debut"_qs}, xi.GetInfosChamps());
    EXPECT_FALSE(inverse.APrefixe());
}

TEST(PrefixeCle, IndexesWithPrefixesFindPartialKeysThroughChangesAndRollbacks) {
    // Unique keys on (Ressource, Debut, Valeur): declared in code and named at run time.
    using Cle3 =
        TCle<Champ<&TypePlageTest::Ressource>, Champ<&TypePlageTest::Debut>, Champ<&TypePlageTest::Valeur>>;
    TXiTypee<TypePlageTest> xi;
    auto* code = xi.CreerIndex<Cle3>(true);
    auto* nomme = xi.CreerIndex(true, QStringList{u"Ressource"_qs, u"Debut"_qs, u"Valeur"_qs});
    // Model of both indexes: a tuple orders by its three members in turn, so walking the map gives
    // the article numbers in the expected index order.
    std::map<std::tuple<uint32_t, int32_t, int64_t>, uint32_t> attendu;
    std::mt19937_64 gen(13);
    auto inserer = [&](int nombre) {
        for (int i = 0; i < nombre; ++i) {
            const TypePlageTest p = PlageAuHasardTest(gen);
            const auto cle = std::make_tuple(p.Ressource, p.Debut, p.Valeur);
            const uint32_t n = xi.Inserer(&p);
            // Inserer returns 0 for a key already present, which the model must agree with. A
            // failed assertion here leaves the lambda only, not the test.
            ASSERT_EQ(n == 0, attendu.count(cle) == 1);
            if (n) attendu[cle] = n;
        }
    };
    auto verifier = [&](const char* etape) {
        SCOPED_TRACE(etape);
        std::vector<uint32_t> ordre;
        for (const auto& [cle, n] : attendu) ordre.push_back(n);
        EXPECT_EQ(code->ListeNumeros(), ordre);
        EXPECT_EQ(nomme->ListeNumeros(), ordre);
        EXPECT_NO_THROW(code->VerifierTri());
        // Every resource, and every (resource, start), as a partial key.
        for (const auto& [cle, n] : attendu) {
            TypePlageTest k;
            k.Ressource = std::get<0>(cle);
            k.Debut = std::get<1>(cle);
            k.Valeur = std::get<2>(cle) + 1;  // must not count on one field
            // With one field every article of the resource must come out, with two only those that
            // also share Debut, in index order.
            for (int nb = 1; nb <= 2; ++nb) {
                std::vector<uint32_t> partie;
                for (const auto& [c, m] : attendu)
                    if (std::get<0>(c) == k.Ressource && (nb == 1 || std::get<1>(c) == k.Debut))
                        partie.push_back(m);
                ASSERT_EQ(code->ListeNumerosCle(k, nb), partie) << nb;
                ASSERT_EQ(nomme->ListeNumerosCle(k, nb), partie) << nb;
            }
            k.Valeur = std::get<2>(cle);
            // With all three fields set, the unique key leads to exactly one article.
            ASSERT_EQ(nomme->ChercherPremier(k), n);
        }
    };
    inserer(1500);
    // Changes of key both ways, in and out of the recent entries.
    for (int i = 0; i < 200; ++i) {
        const auto it = std::next(attendu.begin(), int(gen() % attendu.size()));
        TypePlageTest p = PlageAuHasardTest(gen);
        const auto cle = std::make_tuple(p.Ressource, p.Debut, p.Valeur);
        const bool libre = attendu.count(cle) == 0;
        ASSERT_EQ(xi.Modifier(it->second, &p), libre);
        if (!libre) continue;
        // Read before the erase, which invalidates the iterator.
        const uint32_t n = it->second;
        attendu.erase(it);
        attendu[cle] = n;
    }
    verifier("after changes");
    // Both the rows added and the keys changed in the transaction must vanish on rollback, so the
    // model is saved as a whole.
    const auto avant = attendu;
    xi.DebuterTransaction();
    inserer(300);
    for (int i = 0; i < 50; ++i) {
        const auto it = std::next(attendu.begin(), int(gen() % attendu.size()));
        TypePlageTest p = *xi.GetPointeurArticle(it->second, TModeArticleAbsent::Exception);
        p.Valeur = -p.Valeur - 7;
        const auto cle = std::make_tuple(p.Ressource, p.Debut, p.Valeur);
        // A key already taken is skipped, so each modification tried here must succeed.
        if (attendu.count(cle)) continue;
        ASSERT_TRUE(xi.Modifier(it->second, &p));
        const uint32_t n = it->second;
        attendu.erase(it);
        attendu[cle] = n;
    }
    // Queries must already see the changes not yet committed.
    verifier("inside a transaction");
    xi.AnnulerTransaction();
    attendu = avant;
    verifier("after a rollback");
}
