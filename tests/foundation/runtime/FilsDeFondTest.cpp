#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/FilsDeFond.h"

using namespace orv;

namespace {

// Waits until `compte` reaches `attendu`, a few seconds at most.
bool AttendreCompte(const std::atomic<int>& compte, int attendu) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (compte.load() < attendu)
        if (std::chrono::steady_clock::now() > limite) return false;
    return true;
}

}  // namespace

// Works handed over run on other threads, and what they did is seen once waited for;
// what one raised is raised by the wait.
TEST(FilsDeFond, WorksRunElsewhereAndTheirExceptionsReachTheWait) {
    const std::thread::id ici = std::this_thread::get_id();
    std::vector<int> resultats(16, 0);
    std::vector<std::thread::id> fils(16);
    std::atomic<int> commencees{0};
    std::vector<std::unique_ptr<TTacheDeFond>> taches;
    for (size_t i = 0; i < resultats.size(); ++i)
        taches.push_back(TTacheDeFond::Lancer([&, i] {
            ++commencees;
            resultats[i] = int(i) * 2;
            fils[i] = std::this_thread::get_id();
        }));
    ASSERT_TRUE(AttendreCompte(commencees, 16));
    for (auto& t : taches) EXPECT_TRUE(t->Attendre());
    for (size_t i = 0; i < resultats.size(); ++i) {
        EXPECT_EQ(resultats[i], int(i) * 2);
        EXPECT_NE(fils[i], ici);
    }
    std::atomic<int> lancee{0};
    auto echec = TTacheDeFond::Lancer([&] {
        ++lancee;
        throw Exception(u"raté"_qs);
    });
    ASSERT_TRUE(AttendreCompte(lancee, 1));
    try {
        echec->Attendre();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"raté"_qs);
    }
    EXPECT_FALSE(echec->Attendre());  // once only
}

// With every kept thread busy, a work waited for before it began is taken back and never
// runs; the wait does not wait for a thread to come free.
TEST(FilsDeFond, AWorkNotBegunIsTakenBackByItsWait) {
    std::mutex verrou;
    std::condition_variable signal;
    bool libres = false;
    std::atomic<int> commencees{0};
    std::vector<std::unique_ptr<TTacheDeFond>> occupees;
    // More than the kept threads' bound (64 at most).
    for (int i = 0; i < 80; ++i)
        occupees.push_back(TTacheDeFond::Lancer([&] {
            ++commencees;
            std::unique_lock v(verrou);
            signal.wait(v, [&] { return libres; });
        }));
    std::atomic<bool> faite{false};
    auto derniere = TTacheDeFond::Lancer([&] { faite = true; });
    EXPECT_FALSE(derniere->Attendre());
    {
        std::lock_guard v(verrou);
        libres = true;
    }
    signal.notify_all();
    int prises = 0;
    for (auto& t : occupees) prises += t->Attendre() ? 0 : 1;
    EXPECT_FALSE(faite);
    EXPECT_EQ(commencees + prises, 80);
}

// Under a bound of one thread works run one at a time, and one not begun is the caller's
// to take back (once); under a bound of none every work is taken back at once.
TEST(FilsDeFond, ABoundedPoolLeavesWorksNotBegunToTheirCaller) {
    const size_t avant = TTacheDeFond::LimiterFils(1);
    std::mutex verrou;
    std::condition_variable signal;
    bool libre = false;
    std::atomic<int> ensemble{0}, plusEnsemble{0}, commencees{0};
    const auto travail = [&] {
        const int n = ++ensemble;
        int vu = plusEnsemble.load();
        while (n > vu && !plusEnsemble.compare_exchange_weak(vu, n)) {
        }
        ++commencees;
        {
            std::unique_lock v(verrou);
            signal.wait(v, [&] { return libre; });
        }
        --ensemble;
    };
    auto premiere = TTacheDeFond::Lancer(travail);
    ASSERT_TRUE(AttendreCompte(commencees, 1));
    auto seconde = TTacheDeFond::Lancer(travail);
    auto troisieme = TTacheDeFond::Lancer(travail);
    EXPECT_TRUE(seconde->Reprendre());
    EXPECT_FALSE(seconde->Reprendre());
    EXPECT_FALSE(seconde->Attendre());
    {
        std::lock_guard v(verrou);
        libre = true;
    }
    signal.notify_all();
    EXPECT_TRUE(premiere->Attendre());
    EXPECT_TRUE(troisieme->Attendre());
    EXPECT_FALSE(troisieme->Reprendre());
    EXPECT_EQ(plusEnsemble.load(), 1);
    EXPECT_EQ(commencees.load(), 2);

    TTacheDeFond::LimiterFils(0);
    std::atomic<bool> faite{false};
    auto aucune = TTacheDeFond::Lancer([&] { faite = true; });
    EXPECT_TRUE(aucune->Reprendre());
    EXPECT_FALSE(aucune->Attendre());
    EXPECT_FALSE(faite);
    TTacheDeFond::LimiterFils(avant);
}
