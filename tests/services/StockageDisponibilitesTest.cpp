/*
 * Checks how availabilities and wishes, each a range of places with a set of weeks, are added and
 * removed through a store kept in memory. A table of cases replays its operations in order on an
 * empty store, then compares all the entries left, sorted, with the expected ones. The splitting
 * of two overlapping ranges and the colouring of partitions are tested directly, without a store.
 * The store can also be told to fail at a chosen insertion or at any update, to show that its
 * exceptions reach the caller.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "services/resources/StockageDisponibilites.h"

namespace orv {
namespace {

using G = TypeGenreDisponibilite;

TypeDomaine SemainesDispo(std::initializer_list<int> ASemaines) {
    TypeDomaine d;
    for (int s : ASemaines) d.AjouterSemaine(unsigned(s));
    return d;
}

TypeDomaine IntervalleDispo(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

// Serves both as a stored row and as an expected value. The row number is left out, so comparisons
// do not depend on how many rows were inserted or deleted on the way.
struct TypeEntreeDispo {
    uint32_t Proprietaire;
    G Genre;
    int32_t Debut, Fin;
    TypeDomaine Domaine;
    bool operator==(const TypeEntreeDispo&) const = default;
};

// Lets GoogleTest print readable entries when a comparison fails, for example "[10..15] weeks 1
// 2". The owner is not printed, so two entries that differ only by owner look the same.
std::ostream& operator<<(std::ostream& o, const TypeEntreeDispo& e) {
    o << "[" << e.Debut << ".." << e.Fin << "] weeks";
    for (int s = 1; s <= 52; ++s)
        if (e.Domaine.Contient(unsigned(s))) o << " " << s;
    return o << (e.Genre == G::GRVoeu ? " (wish)" : "");
}

// Entries in a map by row; owner 1 exists. A write can be made to fail.
class TStockageDispoMemoire : public IStockageDisponibilites {
public:
    bool ProprietaireExiste(uint32_t r) override { return r == 1; }
    // The list is emptied first, so nothing of a previous call remains. Each range carries its row
    // number, which the caller needs to update or delete it, and the map gives them in ascending
    // number.
    void ListerPlages(uint32_t r, G g, std::vector<TypePlageDisponibilite>& p) override {
        p.clear();
        for (const auto& [n, e] : Entrees)
            if (e.Proprietaire == r && e.Genre == g) p.push_back({n, e.Debut, e.Fin, e.Domaine});
    }
    void InsererPlage(uint32_t r, G g, int32_t d, int32_t f, TypeDomaine w) override {
        // The value is tested before it is decremented: 0 makes the next insertion fail, 2 lets
        // two pass and fails the third. After the failure it is -1, so later insertions succeed
        // again.
        if (InsertionsAvantPanne-- == 0) throw std::runtime_error("insertion impossible");
        // Numbers start at 1 and are not reused after a deletion, so a row number the caller still
        // holds cannot come to mean another entry.
        Entrees[++Dernier] = {r, g, d, f, w};
    }
    void ModifierPlage(uint32_t n, int32_t d, int32_t f, TypeDomaine w) override {
        // Throws before any field is touched, so the entry keeps its former range and weeks.
        if (EcrituresEnPanne) throw std::runtime_error("écriture impossible");
        // An unknown number makes at() throw instead of creating an entry. Owner and kind cannot
        // be changed this way.
        Entrees.at(n).Debut = d, Entrees.at(n).Fin = f, Entrees.at(n).Domaine = w;
    }
    void SupprimerPlage(uint32_t n) override { Entrees.erase(n); }

    // Returns the entries of every owner, which is how a row stored by mistake for a missing owner
    // would show up. They are sorted by kind, then by start, and the expected lists must follow
    // that order: wishes before availabilities.
    std::vector<TypeEntreeDispo> Toutes() const {
        std::vector<TypeEntreeDispo> v;
        for (const auto& [n, e] : Entrees) v.push_back(e);
        std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
            return std::tie(a.Genre, a.Debut) < std::tie(b.Genre, b.Debut);
        });
        return v;
    }

    std::map<uint32_t, TypeEntreeDispo> Entrees;
    uint32_t Dernier = 0;
    int InsertionsAvantPanne = -1;  // -1: never
    bool EcrituresEnPanne = false;
};

struct OperationDispo {
    bool Ajout;
    G Genre;
    int32_t Debut, Fin;
    TypeDomaine Domaine;
};

// Nom also becomes the name of the generated test, so it must be unique and hold only characters
// GoogleTest accepts in a name.
struct CasStockageDispo {
    const char* Nom;
    std::vector<OperationDispo> Operations;
    std::vector<TypeEntreeDispo> Attendu;
};

const G D_ = G::GRDisponibilite;
const G V_ = G::GRVoeu;

const CasStockageDispo cCasStockageDispo[] = {
    {"AdjacentWithEqualWeeksMerge",
     {{true, D_, 10, 12, SemainesDispo({1, 2})}, {true, D_, 13, 15, SemainesDispo({1, 2})}},
     {{1, D_, 10, 15, SemainesDispo({1, 2})}}},
    {"AdjacentWithOtherWeeksStayApart",
     {{true, D_, 10, 12, SemainesDispo({1, 2})}, {true, D_, 13, 15, SemainesDispo({3})}},
     {{1, D_, 10, 12, SemainesDispo({1, 2})}, {1, D_, 13, 15, SemainesDispo({3})}}},
    {"OverlapTakesTheUnionAndTheLeftPieceMergesWithIt",
     {{true, D_, 15, 25, SemainesDispo({1, 2})}, {true, D_, 10, 20, IntervalleDispo(1, 4)}},
     {{1, D_, 10, 20, IntervalleDispo(1, 4)}, {1, D_, 21, 25, SemainesDispo({1, 2})}}},
    {"OverlapWithEqualWeeksWidens",
     {{true, D_, 10, 15, SemainesDispo({1})}, {true, D_, 12, 20, SemainesDispo({1})}},
     {{1, D_, 10, 20, SemainesDispo({1})}}},
    {"AddingWhatIsCoveredStoresNothingNew",
     {{true, D_, 10, 15, SemainesDispo({1})}, {true, D_, 11, 12, SemainesDispo({1})}},
     {{1, D_, 10, 15, SemainesDispo({1})}}},
    {"RemovingTheMiddleSplitsTheEntry",
     {{true, D_, 10, 15, SemainesDispo({1, 2})}, {false, D_, 12, 13, IntervalleDispo(1, 52)}},
     {{1, D_, 10, 11, SemainesDispo({1, 2})}, {1, D_, 14, 15, SemainesDispo({1, 2})}}},
    {"RemovingAWeekNarrowsTheWeeks",
     {{true, D_, 10, 15, SemainesDispo({1, 2})}, {false, D_, 10, 15, SemainesDispo({2})}},
     {{1, D_, 10, 15, SemainesDispo({1})}}},
    {"RemovingAcrossTwoEntriesReachesBoth",
     {{true, D_, 10, 12, SemainesDispo({1})},
      {true, D_, 13, 15, SemainesDispo({2})},
      {false, D_, 11, 14, IntervalleDispo(1, 52)}},
     {{1, D_, 10, 10, SemainesDispo({1})}, {1, D_, 15, 15, SemainesDispo({2})}}},
    {"RemovingOtherWeeksLeavesCoverageAsItWas",
     {{true, D_, 10, 15, SemainesDispo({1})}, {false, D_, 12, 13, SemainesDispo({5})}},
     {{1, D_, 10, 11, SemainesDispo({1})},
      {1, D_, 12, 13, SemainesDispo({1})},
      {1, D_, 14, 15, SemainesDispo({1})}}},
    {"AnAvailabilityRemovesTheWishesItCovers",
     {{true, V_, 10, 15, SemainesDispo({1, 2})}, {true, D_, 12, 20, SemainesDispo({1})}},
     {{1, V_, 10, 11, SemainesDispo({1, 2})},
      {1, V_, 12, 15, SemainesDispo({2})},
      {1, D_, 12, 20, SemainesDispo({1})}}},
    {"AWishKeepsOnlyWhatNoAvailabilityCovers",
     {{true, D_, 12, 13, SemainesDispo({1})}, {true, V_, 10, 15, SemainesDispo({1, 2})}},
     {{1, V_, 10, 11, SemainesDispo({1, 2})},
      {1, V_, 12, 13, SemainesDispo({2})},
      {1, V_, 14, 15, SemainesDispo({1, 2})},
      {1, D_, 12, 13, SemainesDispo({1})}}},
    {"AMissingOwnerIsLeftAlone",
     {{true, D_, 10, 12, SemainesDispo({1})}, {false, D_, 0, 99, IntervalleDispo(1, 52)}},
     {{1, D_, 10, 12, SemainesDispo({1})}}},
};

class StockageDispoCasTest : public testing::TestWithParam<CasStockageDispo> {};

// Availabilities win over wishes whichever comes first. A wish on 10..15 for weeks 1 and 2, met by
// an availability on 12..20 for week 1, keeps both weeks on 10..11 and only week 2 on 12..15.
TEST_P(StockageDispoCasTest, EntriesStayNormalised) {
    const CasStockageDispo& c = GetParam();
    TStockageDispoMemoire s;
    // This case is recognised by its name, so renaming it in the table means changing the text
    // here as well.
    const bool proprietaireManquant = std::string(c.Nom) == "AMissingOwnerIsLeftAlone";
    for (size_t i = 0; i < c.Operations.size(); ++i) {
        const OperationDispo& o = c.Operations[i];
        // In that case the first operation goes to owner 1 and the following ones to owner 2, who
        // does not exist, so the first entry must survive a removal that would otherwise cover it.
        const uint32_t r = proprietaireManquant && i > 0 ? 2 : 1;
        if (o.Ajout)
            AjouterDisponibilite(s, r, o.Genre, o.Debut, o.Fin, o.Domaine);
        else
            EnleverDisponibilite(s, r, o.Genre, o.Debut, o.Fin, o.Domaine);
    }
    // Adding for the missing owner must store nothing either; the comparison below would show the
    // extra entry.
    if (proprietaireManquant) AjouterDisponibilite(s, 2, D_, 0, 5, SemainesDispo({1}));
    EXPECT_EQ(s.Toutes(), c.Attendu);
}

INSTANTIATE_TEST_SUITE_P(Cas, StockageDispoCasTest, testing::ValuesIn(cCasStockageDispo),
                         [](const auto& AInfo) { return std::string(AInfo.param.Nom); });

TEST(StockageDisponibilites, SplittingNamesThePiecesAndWhoOwnsThem) {
    // The first range is the new one, the second the existing one. With 10..20 on 15..25, the
    // common part is 15..20, the left piece 10..14 belongs to the new range (true) and the right
    // piece 21..25 to the existing one (false). A missing piece has both bounds at -1 and its flag
    // false.
    struct {
        int32_t a, f, e1, e2;
        TypeDecoupageIntervalle attendu;
    } const cas[] = {
        {10, 20, 15, 25, {15, 20, 10, 14, true, 21, 25, false}},
        {15, 25, 10, 20, {15, 20, 10, 14, false, 21, 25, true}},
        {12, 13, 10, 15, {12, 13, 10, 11, false, 14, 15, false}},
        {10, 15, 10, 15, {10, 15, -1, -1, false, -1, -1, false}},
    };
    for (const auto& c : cas) {
        const TypeDecoupageIntervalle d = DecouperIntervallePlaces(c.a, c.f, c.e1, c.e2);
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.f << " on " << c.e1 << ".." << c.e2);
        EXPECT_EQ(std::tie(d.DebutCommun, d.FinCommune, d.DebutGauche, d.FinGauche, d.GaucheAuNouveau,
                           d.DebutDroite, d.FinDroite, d.DroiteAuNouveau),
                  std::tie(c.attendu.DebutCommun, c.attendu.FinCommune, c.attendu.DebutGauche,
                           c.attendu.FinGauche, c.attendu.GaucheAuNouveau, c.attendu.DebutDroite,
                           c.attendu.FinDroite, c.attendu.DroiteAuNouveau));
    }
}

TEST(StockageDisponibilites, StoreErrorsWhileAddingOrRemovingPropagate) {
    TStockageDispoMemoire s;
    AjouterDisponibilite(s, 1, D_, 10, 15, SemainesDispo({1, 2}));
    // 30..31 does not touch the stored 10..15, so it needs a row of its own, and that first
    // insertion is the one that fails.
    s.InsertionsAvantPanne = 0;
    EXPECT_THROW(AjouterDisponibilite(s, 1, D_, 30, 31, SemainesDispo({1})), std::runtime_error);
    // The re-inserted head of a split entry cannot be stored: the caller hears of it.
    s.InsertionsAvantPanne = 0;
    EXPECT_THROW(EnleverDisponibilite(s, 1, D_, 12, 13, SemainesDispo({1, 2})), std::runtime_error);
    // The narrowed entry cannot be written back (this store has no rollback: start anew).
    TStockageDispoMemoire t;
    AjouterDisponibilite(t, 1, D_, 10, 15, SemainesDispo({1, 2}));
    t.EcrituresEnPanne = true;
    // The range is removed in full but for one week only, so the entry is narrowed in place. The
    // exception proves that this goes through ModifierPlage, the only method the flag affects.
    EXPECT_THROW(EnleverDisponibilite(t, 1, D_, 10, 15, SemainesDispo({2})), std::runtime_error);
}

TEST(StockageDisponibilites, PartitionsTakeColoursInTurnNamedOnesFirst) {
    // A (members), B (none), C (members), then the unnamed U listed first.
    std::vector<TypePartitionAColorer> p{
        {false, false, 7}, {true, true, 1}, {true, false, 2}, {true, true, 3}};
    // A and C, named and with members, get the first two colours. B has no members and keeps the 2
    // it came with. U comes first in the list but is unnamed, and gets 65535 instead of taking the
    // first colour from A.
    ColorerPartitions(p);
    EXPECT_EQ(p[1].Couleur, 8421376u);
    EXPECT_EQ(p[2].Couleur, 2u);
    EXPECT_EQ(p[3].Couleur, 8388736u);
    EXPECT_EQ(p[0].Couleur, 65535u);
    // Past purple the turn goes back to teal.
    std::vector<TypePartitionAColorer> q{{true, true, 0}, {true, true, 0}, {true, true, 0}};
    ColorerPartitions(q);
    EXPECT_EQ(q[2].Couleur, cCouleurPartitionSarcelle);
}

}  // namespace
}  // namespace orv
