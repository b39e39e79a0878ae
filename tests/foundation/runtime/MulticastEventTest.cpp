/*
 * Checks registration, equality, removal, dispatch and disabling of multicast event handlers, and
 * a manager that keeps one event for each handler type. A handler pairs an object with a member
 * function, and Diffuser calls the handlers in the order they were added. TEcouteur writes what it
 * receives to a journal, which shows who was called, how often and by which method.
 */
#include <gtest/gtest.h>

#include <QString>
#include <stdexcept>

#include "foundation/runtime/MulticastEvent.h"

using namespace orv;

namespace {

struct TNotifTexte : TMethode<void(const QString&)> {
    using TMethode::TMethode;
};
// Same arguments, another event type.
struct TNotifAutreTexte : TMethode<void(const QString&)> {
    using TMethode::TMethode;
};

struct TEcouteur {
    QString journal;
    QString nom;
    void Recevoir(const QString& s) { journal += nom + ":" + s + ";"; }
    void Autre(const QString& s) { journal += nom + "!" + s + ";"; }
    void Lever(const QString&) { throw std::runtime_error("handler failed"); }
};

}  // namespace

TEST(MulticastEvent, DispatchesInRegistrationOrderAndDuplicatesTwice) {
    TMulticastEvent<TNotifTexte> e;
    TEcouteur a{{}, "a"}, b{{}, "b"};
    QString journal;
    a.journal.clear();
    e.Add({&a, &TEcouteur::Recevoir});
    e.Add({&b, &TEcouteur::Recevoir});
    e.Add({&a, &TEcouteur::Recevoir});
    e.Diffuser(QString("x"));
    EXPECT_EQ(a.journal, "a:x;a:x;");
    EXPECT_EQ(b.journal, "b:x;");
    // Invoke gives a callable that dispatches like Diffuser.
    e.Invoke()(QString("y"));
    EXPECT_EQ(b.journal, "b:x;b:y;");
}

TEST(MulticastEvent, HandlersAreEqualOnlyWithSameObjectAndSameMethod) {
    TEcouteur a{{}, "a"}, b{{}, "b"};
    TNotifTexte aRecevoir(&a, &TEcouteur::Recevoir);
    EXPECT_EQ(aRecevoir, TNotifTexte(&a, &TEcouteur::Recevoir));
    EXPECT_FALSE(aRecevoir == TNotifTexte(&b, &TEcouteur::Recevoir));
    EXPECT_FALSE(aRecevoir == TNotifTexte(&a, &TEcouteur::Autre));

    TMulticastEvent<TNotifTexte> e;
    e.Add(aRecevoir);
    e.Add({&b, &TEcouteur::Recevoir});
    e.Add(aRecevoir);
    EXPECT_EQ(e.IndexOf({&a, &TEcouteur::Autre}), -1);
    // The list was a, b, a. Removing the first a answers its position, 0, and leaves the other at
    // position 1.
    EXPECT_EQ(e.Remove(aRecevoir), 0);  // the first occurrence only
    EXPECT_EQ(e.IndexOf(aRecevoir), 1);
    EXPECT_EQ(e.Remove({&a, &TEcouteur::Autre}), -1);
    EXPECT_EQ(e.Count(), 2);
}

TEST(MulticastEvent, DisableNestsUntilEveryCallIsMatched) {
    TMulticastEvent<TNotifTexte> e;
    TEcouteur a{{}, "a"};
    e.Add({&a, &TEcouteur::Recevoir});
    // Two calls to Disable need two calls to Enable. Text 1 is dispatched while one is still
    // outstanding, and it is dropped rather than kept for later.
    e.Disable();
    e.Disable();
    e.Enable();
    e.Diffuser(QString("1"));
    EXPECT_EQ(a.journal, "");
    e.Enable();
    e.Diffuser(QString("2"));
    EXPECT_EQ(a.journal, "a:2;");
}

TEST(MulticastEvent, HandlerAddedDuringDispatchWaitsForTheNextOne) {
    struct TAjouteur {
        TMulticastEvent<TNotifTexte>* e;
        TEcouteur* cible;
        void Recevoir(const QString&) { e->Add({cible, &TEcouteur::Recevoir}); }
    };
    TMulticastEvent<TNotifTexte> e;
    TEcouteur a{{}, "a"};
    TAjouteur ajouteur{&e, &a};
    e.Add({&ajouteur, &TAjouteur::Recevoir});
    e.Diffuser(QString("1"));
    EXPECT_EQ(a.journal, "");
    // The second dispatch reaches the handler added by the first one. The adder also runs again
    // and registers another, which must wait in turn, so the journal holds one entry and not two.
    e.Diffuser(QString("2"));
    EXPECT_EQ(a.journal, "a:2;");
}

TEST(MulticastEvent, HandlerExceptionStopsTheDispatchAndReachesTheCaller) {
    TMulticastEvent<TNotifTexte> e;
    TEcouteur a{{}, "a"}, b{{}, "b"};
    e.Add({&a, &TEcouteur::Recevoir});
    e.Add({&a, &TEcouteur::Lever});
    e.Add({&b, &TEcouteur::Recevoir});
    // The handler before the failing one keeps its effect, and the one after it is not called.
    EXPECT_THROW(e.Diffuser(QString("x")), std::runtime_error);
    EXPECT_EQ(a.journal, "a:x;");
    EXPECT_EQ(b.journal, "");
}

TEST(MulticastEventsManager, KeepsOneEventPerEventType) {
    TMulticastEventsManager m;
    auto& e1 = m.Event<TNotifTexte>();
    EXPECT_EQ(&e1, &m.Event<TNotifTexte>());
    auto& e2 = m.Event<TNotifAutreTexte>();
    // The events have different types, so their addresses can be compared only as void pointers.
    EXPECT_NE(static_cast<void*>(&e1), static_cast<void*>(&e2));
    TEcouteur a{{}, "a"};
    e2.Add({&a, &TEcouteur::Recevoir});
    // Text 1 goes to an event without handlers. If the manager confused two types with the same
    // signature, it would appear in the journal.
    m.Event<TNotifTexte>().Diffuser(QString("1"));
    m.Event<TNotifAutreTexte>().Diffuser(QString("2"));
    EXPECT_EQ(a.journal, "a:2;");
}
