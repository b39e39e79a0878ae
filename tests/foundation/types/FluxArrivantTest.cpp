#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "foundation/runtime/ChargementSerie.h"
#include "foundation/runtime/FilsDeFond.h"
#include "foundation/types/FluxArrivant.h"
#include "support/SourceOctets.h"

using namespace orv;
using orv::test::TSourceOctets;

namespace {

QByteArray OctetsFluxArrivant(int n) {
    QByteArray o(n, '\0');
    for (int i = 0; i < n; ++i) o[i] = char(i * 7 + i / 251);
    return o;
}

}  // namespace

// Reads take the bytes they ask for, whatever has arrived when they ask; a view made once
// the bytes it needs are there reads them in place.
TEST(FluxArrivant, BytesArrivingInTheBackgroundAreReadWholeInEveryWay) {
    const QByteArray octets = OctetsFluxArrivant(20000);
    for (const int64_t morceau : {1, 3, 4096, 1 << 20}) {
        SCOPED_TRACE(morceau);
        TSourceOctets source(octets);
        TFluxArrivant f;
        f.Recevoir(source, octets.size(), morceau);
        EXPECT_EQ(f.Size(), octets.size());
        EXPECT_EQ(f.Memoire(), nullptr);  // no memory fast path over bytes still to come
        QByteArray lu(5000, '\0');
        EXPECT_EQ(f.Read(lu.data(), lu.size()), 5000);
        ASSERT_TRUE(f.Attendre(15000));
        const std::unique_ptr<TMemoryStream> vue = f.Vue();
        ASSERT_GE(vue->Size(), 15000);
        vue->SetPosition(5000);
        const char* p = vue->Prendre(10000);
        ASSERT_TRUE(p);
        lu.append(p, 10000);
        f.SetPosition(15000);
        QByteArray reste(9000, '\0');
        EXPECT_EQ(f.Read(reste.data(), reste.size()), 5000);  // short only at the announced end
        lu.append(reste.left(5000));
        EXPECT_EQ(lu, octets);
        EXPECT_TRUE(f.TerminerArrivee());
        EXPECT_EQ(f.Size(), octets.size());
        EXPECT_EQ(f.Vue()->Donnees(), octets);
    }
}

// A source that ends short of its announced size, fails or goes on past it: the reads
// get what came, nothing waits for bytes that never come, and the end tells it.
TEST(FluxArrivant, ABackgroundReadEndingWrongIsToldAndNeverWaitedFor) {
    const QByteArray octets = OctetsFluxArrivant(20000);
    struct Cas {
        const char* Nom;
        QByteArray Source;
        TSourceOctets::Fin Fin;
        int64_t Arrives;
    };
    const Cas cas[] = {
        {"ends short", octets, TSourceOctets::Fin::Courte, 9000},
        {"read error", octets, TSourceOctets::Fin::Erreur, 9000},
        {"fails at once", octets, TSourceOctets::Fin::Erreur, 0},
        {"longer than announced", octets + "x", TSourceOctets::Fin::Normale, 20000},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        TSourceOctets source(c.Source, c.Fin, c.Arrives);
        TFluxArrivant f;
        f.Recevoir(source, octets.size(), 1000);
        EXPECT_EQ(f.Attendre(octets.size()), c.Arrives == octets.size());
        QByteArray lu(octets.size(), '\0');
        EXPECT_EQ(f.Read(lu.data(), lu.size()), c.Arrives);
        EXPECT_EQ(lu.left(int(c.Arrives)), octets.left(int(c.Arrives)));
        EXPECT_EQ(f.Read(lu.data(), 1), 0);
        EXPECT_EQ(f.Vue()->Size(), c.Arrives);
        EXPECT_FALSE(f.TerminerArrivee());
        EXPECT_EQ(f.Size(), c.Arrives);
    }
}

// Writes and a new size take every byte first; a stream dropped while bytes arrive stops
// its reading.
TEST(FluxArrivant, ChangesWhileBytesArriveWaitForAllOfThem) {
    const QByteArray octets = OctetsFluxArrivant(50000);
    const std::pair<const char*, std::function<void(TFluxArrivant&)>> facons[] = {
        {"write at the end",
         [](TFluxArrivant& f) {
             f.Seek(0, TSeekOrigin::soEnd);
             f.Write("fin", 3);
         }},
        {"write at the start", [](TFluxArrivant& f) { f.Write("d", 1); }},
        {"larger size", [](TFluxArrivant& f) { f.SetSize(f.Size() + 2); }},
    };
    const QByteArray attendus[] = {octets + "fin", 'd' + octets.mid(1), octets + QByteArray(2, '\0')};
    for (size_t i = 0; i < std::size(facons); ++i) {
        SCOPED_TRACE(facons[i].first);
        TSourceOctets source(octets);
        TFluxArrivant f;
        f.Recevoir(source, octets.size(), 7);
        facons[i].second(f);
        EXPECT_EQ(f.Vue()->Donnees(), attendus[i]);
        EXPECT_TRUE(f.TerminerArrivee());
    }
    TSourceOctets source(OctetsFluxArrivant(1 << 20));
    {
        TFluxArrivant f;
        f.Recevoir(source, 1 << 20, 1);
    }
    EXPECT_LT(source.Position(), 1 << 20);
}

// Several threads wait for the bytes they need, each then reading a view of its own, and
// see where the bytes end short.
TEST(FluxArrivant, ThreadsWaitThenReadTheirOwnViews) {
    const QByteArray octets = OctetsFluxArrivant(30000);
    for (const bool courte : {false, true}) {
        SCOPED_TRACE(courte);
        TSourceOctets source(octets, courte ? TSourceOctets::Fin::Courte : TSourceOctets::Fin::Normale, 21000,
                             std::chrono::microseconds(20));
        TFluxArrivant f;
        f.Recevoir(source, octets.size(), 1000);
        const auto lire = [&f](int64_t ADebut, int64_t AFin) {
            f.Attendre(AFin);
            const std::unique_ptr<TMemoryStream> vue = f.Vue();
            vue->SetPosition(ADebut);
            QByteArray lu(int(AFin - ADebut), '\0');
            lu.resize(int(vue->Read(lu.data(), lu.size())));
            return lu;
        };
        QByteArray lus[2];
        std::thread autre([&] { lus[1] = lire(0, 30000); });
        lus[0] = lire(10000, 20000);
        autre.join();
        const int64_t arrives = courte ? 21000 : octets.size();
        EXPECT_EQ(lus[0], octets.mid(10000, 10000));
        EXPECT_EQ(lus[1], octets.left(int(arrives)));
        EXPECT_EQ(f.TerminerArrivee(), !courte);
        EXPECT_EQ(f.Vue()->Size(), arrives);
    }
}

// No thread to read the bytes: in series they are read at once, and on a pool with no
// free thread the first reader that waits for them reads them itself. Either way every
// byte comes, and nothing waits for a thread.
TEST(FluxArrivant, WithoutAFreeThreadTheReaderReadsTheBytesItself) {
    const QByteArray octets = OctetsFluxArrivant(300000);
    enum class Mode { EnSerie, PoolSansFil, PoolOccupe };
    for (const Mode mode : {Mode::EnSerie, Mode::PoolSansFil, Mode::PoolOccupe}) {
        SCOPED_TRACE(int(mode));
        const size_t avant = TTacheDeFond::LimiterFils(mode == Mode::PoolSansFil ? 0 : 1);
        // The pool's one thread held by another work for the whole read.
        std::mutex verrou;
        std::condition_variable signal;
        bool libre = false;
        std::atomic<bool> occupe{false};
        std::unique_ptr<TTacheDeFond> bloquante;
        if (mode == Mode::PoolOccupe) {
            bloquante = TTacheDeFond::Lancer([&] {
                occupe = true;
                std::unique_lock v(verrou);
                signal.wait(v, [&] { return libre; });
            });
            for (int i = 0; i < 5000 && !occupe; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_TRUE(occupe.load());
        }
        {
            TPorteeChargement portee(mode == Mode::EnSerie);
            TSourceOctets source(octets);
            TFluxArrivant f;
            f.Recevoir(source, octets.size(), 4096);
            if (mode == Mode::EnSerie) EXPECT_EQ(f.TailleArrivee(), octets.size());
            QByteArray lu(octets.size(), '\0');
            EXPECT_EQ(f.Read(lu.data(), lu.size()), octets.size());
            EXPECT_EQ(lu, octets);
            EXPECT_TRUE(f.TerminerArrivee());
        }
        {
            std::lock_guard v(verrou);
            libre = true;
        }
        signal.notify_all();
        if (bloquante) EXPECT_TRUE(bloquante->Attendre());
        TTacheDeFond::LimiterFils(avant);
    }
}
