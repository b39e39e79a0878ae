// The pending entries of a key of integer fields sort by one code per record, in passes
// over its bytes, without comparing two records: the order must be the key comparison's,
// ties by number, whatever the fields' signs, widths and directions, and whatever order
// the entries come in (pending ones, re-sorted ones, numbers to sort).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "xi/XiType.h"

using namespace orv;

namespace {

struct TypeMesure {
    int32_t Ecart;
    int16_t Petit;
    bool Actif;
    uint8_t Octet;
    int64_t Grand;
    uint64_t Large;
    QString Nom;
};
using CleSigneeDesc = TCle<Champ<&TypeMesure::Ecart>, Desc<&TypeMesure::Petit>>;
using CleBooleenOctet = TCle<Desc<&TypeMesure::Actif>, Champ<&TypeMesure::Octet>, Champ<&TypeMesure::Ecart>>;
using CleGrandDesc = TCle<Desc<&TypeMesure::Grand>>;
using CleLarge = TCle<Champ<&TypeMesure::Large>>;
static_assert(CleSigneeDesc::ACode<TypeMesure> && CleBooleenOctet::ACode<TypeMesure> &&
              CleGrandDesc::ACode<TypeMesure> && CleLarge::ACode<TypeMesure>);
// Beyond 64 bits, or with a text, the key compares its records.
static_assert(!TCle<Champ<&TypeMesure::Ecart>, Champ<&TypeMesure::Grand>>::ACode<TypeMesure>);
static_assert(!TCle<Champ<&TypeMesure::Octet>, Champ<&TypeMesure::Nom>>::ACode<TypeMesure>);

// Values drawn from a few, extremes included, so that keys tie often.
TypeMesure Mesure(std::mt19937& gen) {
    static const int32_t ecarts[] = {INT32_MIN, -70000, -1, 0, 1, 255, 256, 70000, INT32_MAX};
    static const int16_t petits[] = {INT16_MIN, -1, 0, 1, INT16_MAX};
    static const int64_t grands[] = {INT64_MIN, -(int64_t(1) << 40), -1, 0, 1, int64_t(1) << 40, INT64_MAX};
    static const uint64_t larges[] = {0, 1, 255, 256, uint64_t(1) << 32, uint64_t(1) << 63, UINT64_MAX};
    TypeMesure m;
    m.Ecart = ecarts[gen() % std::size(ecarts)];
    m.Petit = petits[gen() % std::size(petits)];
    m.Actif = gen() % 2 != 0;
    m.Octet = uint8_t(gen() % 3 == 0 ? 255 : gen() % 4);
    m.Grand = grands[gen() % std::size(grands)];
    m.Large = larges[gen() % std::size(larges)];
    return m;
}

// The expected entry order: the live numbers that `dedans` keeps, stably sorted by the
// key's comparison of their records.
template <class Cle, class Dedans>
std::vector<uint32_t> OrdreAttendu(TXiTypee<TypeMesure>& xi, Dedans dedans) {
    std::vector<uint32_t> numeros;
    for (uint32_t n : xi.ListeNumeros())
        if (dedans(*xi.GetPointeurArticle(n, TModeArticleAbsent::Exception))) numeros.push_back(n);
    std::stable_sort(numeros.begin(), numeros.end(), [&](uint32_t a, uint32_t b) {
        return Cle::Comparer(*xi.GetPointeurArticle(a, TModeArticleAbsent::Exception),
                             *xi.GetPointeurArticle(b, TModeArticleAbsent::Exception), 0) < 0;
    });
    return numeros;
}

struct TXiMesures : TXiTypee<TypeMesure> {
    TXiMesures() {
        SigneeDesc = CreerIndex<CleSigneeDesc>(false);
        BooleenOctet = CreerIndex<CleBooleenOctet>(false);
        GrandDesc = CreerIndex<CleGrandDesc>(false);
        Large = CreerIndex<CleLarge>(false);
        ActifsSigneeDesc =
            CreerIndex<CleSigneeDesc>(DeclIndexParChampBooleen<TypeMesure, &TypeMesure::Actif>(false, false));
    }
    // Every index against its expected order.
    void Verifier() {
        const auto tous = [](const TypeMesure&) { return true; };
        EXPECT_EQ(SigneeDesc->ListeNumeros(), OrdreAttendu<CleSigneeDesc>(*this, tous));
        EXPECT_EQ(BooleenOctet->ListeNumeros(), OrdreAttendu<CleBooleenOctet>(*this, tous));
        EXPECT_EQ(GrandDesc->ListeNumeros(), OrdreAttendu<CleGrandDesc>(*this, tous));
        EXPECT_EQ(Large->ListeNumeros(), OrdreAttendu<CleLarge>(*this, tous));
        EXPECT_EQ(ActifsSigneeDesc->ListeNumeros(),
                  OrdreAttendu<CleSigneeDesc>(*this, [](const TypeMesure& m) { return m.Actif; }));
    }
    TIndexComparaison<TypeMesure, CleSigneeDesc>* SigneeDesc;
    TIndexComparaison<TypeMesure, CleBooleenOctet>* BooleenOctet;
    TIndexComparaison<TypeMesure, CleGrandDesc>* GrandDesc;
    TIndexComparaison<TypeMesure, CleLarge>* Large;
    TIndexComparaison<TypeMesure, CleSigneeDesc>* ActifsSigneeDesc;
};

}  // namespace

TEST(IndexTriParCodes, PendingEntriesTakeTheKeyOrderTiesByNumberAcrossSignsWidthsAndDirections) {
    TXiMesures xi;
    std::mt19937 gen(11);
    for (int i = 0; i < 3000; ++i) ASSERT_NE(xi.Inserer(Mesure(gen)), 0u);
    xi.Verifier();
    // A second burst, beside placed entries, with numbers freed and taken again.
    for (uint32_t n = 5; n <= 3000; n += 7) ASSERT_TRUE(xi.Supprimer(n));
    for (int i = 0; i < 1500; ++i) ASSERT_NE(xi.Inserer(Mesure(gen)), 0u);
    xi.Verifier();
}

TEST(IndexTriParCodes, EntriesReSortedAfterGroupedModificationsAndNumbersSortedInAnyOrderKeepTies) {
    TXiMesures xi;
    std::mt19937 gen(12);
    for (int i = 0; i < 2000; ++i) ASSERT_NE(xi.Inserer(Mesure(gen)), 0u);
    xi.Verifier();
    // The re-sort reads the entries in their former key order, not by number.
    {
        TModificationsGroupees groupe(xi);
        for (uint32_t n : xi.ListeNumeros()) {
            TypeMesure m = Mesure(gen);
            m.Actif = xi.GetPointeurArticle(n, TModeArticleAbsent::Exception)->Actif;
            ASSERT_TRUE(xi.Modifier(n, m));
        }
        ASSERT_TRUE(groupe.Terminer());
    }
    xi.Verifier();
    // Numbers given shuffled, some twice and some not in the filtered index.
    std::vector<uint32_t> numeros = xi.ListeNumeros();
    numeros.insert(numeros.end(), numeros.begin(), numeros.begin() + 300);
    std::shuffle(numeros.begin(), numeros.end(), gen);
    std::vector<uint32_t> r;
    xi.ActifsSigneeDesc->TrierNumeros(numeros, r, true);
    EXPECT_EQ(r, OrdreAttendu<CleSigneeDesc>(xi, [](const TypeMesure& m) { return m.Actif; }));
    xi.SigneeDesc->TrierNumeros(numeros, r, false);
    const uint32_t dernierDouble = xi.ListeNumeros()[299];
    std::vector<uint32_t> attendu;
    for (uint32_t n : OrdreAttendu<CleSigneeDesc>(xi, [](const TypeMesure&) { return true; })) {
        attendu.push_back(n);
        if (n <= dernierDouble) attendu.push_back(n);
    }
    EXPECT_EQ(r, attendu);
}
