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
