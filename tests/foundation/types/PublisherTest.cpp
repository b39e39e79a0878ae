/*
 * Checks a publisher whose subscriptions hang on a tree of words. A subscription sits on the node
 * its words lead to, and a notification follows the event's words down from the root, then calls
 * the callbacks from the deepest node reached back up to the root. The subscribers of the fixture
 * write to one shared journal, so the order of its entries is the order of delivery. Further tests
 * cover silencing a subtree, the nested counters that hold back API events, parameter blocks, and
 * the static helpers that build event paths and decode the words a callback gets.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/types/ParametresBase.h"
#include "foundation/types/Publisher.h"

using namespace orv;

namespace {

// Records each call as "name:word,word" in one shared journal.
struct TAbonne {
    QString nom;
    // Not owned: it points at the fixture's journal, which has to outlive the subscriber.
    QStringList* journal;
    // The words received are those left after the subscriber's own path, so one subscribed to the
    // full event writes just its name and a colon, as in "c:".
    void Recevoir(TPublisher*, TypeEvenement mots, void*) {
        *journal << nom + ":" + QStringList(mots.begin(), mots.end()).join(',');
    }
    // Object and method together identify a subscription. Two calls on the same subscriber give
    // callbacks that count as equal, which lets a second subscription be refused and lets an
    // unsubscription find its target. The pair holds this object's address, so the subscriber must
    // not move while subscribed.
    TypeCallbackNotification Callback() { return {this, &TAbonne::Recevoir}; }
};

class TPublisherTest : public TPublisherParametresBase {
public:
    // Tests flip this in the middle of a scenario, and the next notification must take the new
    // value into account.
    bool bloquees = false;
    bool NotificationsBloquees() override { return bloquees; }
};

class TBloc : public TParametresBase {
    // The class name given here comes back as the second word of the parameter events, as in
    // "PARAMBASE,TBloc".
    ORV_CLASSE(TBloc, TParametresBase)
public:
    void InitialiserValeurs() override {}
    void AppliquerParametre(uint32_t, TDictionnaireParametres&) override {}
};

// GoogleTest builds a new fixture for every test, so the tree and the journal start empty and no
// subscription leaks from one test to the next.
struct PublisherEvenements : ::testing::Test {
    TPublisherTest pub;
    QStringList journal;
    TAbonne a{"a", &journal}, b{"b", &journal}, c{"c", &journal};
    const QStringList evt{"API", "Cours", "ApresModification", "12"};
};

}  // namespace

TEST(Publisher, HashContenuWeighsLengthAndLastThreeCharacters) {
    EXPECT_EQ(HashContenu(u""), 0);
    EXPECT_EQ(HashContenu(u"A"), (1 << 24) + 'A');
    // The last character goes in the low byte, the two before it in the next bytes, and the length
    // on top: "API" gives 0x03415049.
    EXPECT_EQ(HashContenu(u"API"), (3 << 24) + 'I' + ('P' << 8) + ('A' << 16));
    // Both are four characters long and end in "API", so the differing first letter has no weight
    // and both give 0x04415049.
    EXPECT_EQ(HashContenu(u"XAPI"), HashContenu(u"YAPI"));  // only a filter: words are compared in full
}

TEST_F(PublisherEvenements, DeepestPrefixIsCalledFirstAndEachReceivesTheWordsBeyondItsPrefix) {
    EXPECT_TRUE(pub.AbonnerATout(a.Callback()));
    EXPECT_TRUE(pub.Abonner(QStringList{"API", "Cours"}, b.Callback()));
    EXPECT_TRUE(pub.Abonner(evt, c.Callback()));
    pub.Notifier(evt);
    // Subscriptions were made from the root downwards, yet delivery runs from the deepest node up,
    // so the order depends on depth and not on when a callback was added.
    EXPECT_EQ(journal, (QStringList{"c:", "b:ApresModification,12", "a:API,Cours,ApresModification,12"}));
}

TEST_F(PublisherEvenements, EventPastTheDeepestNodeIsDeliveredFromTheDeepestMatch) {
    pub.Abonner(QStringList{"API", "Cours"}, b.Callback());
    pub.Abonner(QStringList{"API", "Salle"}, c.Callback());
    // No node exists for "ApresModification" under API,Cours, so delivery starts at API,Cours with
    // the two unmatched words. The sibling API,Salle is not on the path and stays silent.
    pub.Notifier(evt);
    // Matches no child of the root, and the root has no subscriber here, so nothing is written.
    pub.Notifier(QStringList{"HEBDO"});
    EXPECT_EQ(journal, QStringList{"b:ApresModification,12"});
}

TEST_F(PublisherEvenements, SubscribingTwiceFailsAndCallbacksDifferByObjectOrMethod) {
    EXPECT_TRUE(pub.Abonner(QStringList{"API"}, a.Callback()));
    // Refused because the same object and method are already on that node; the single "a:" entry
    // below shows that no second copy was kept. On one node, callbacks run in subscription order.
    EXPECT_FALSE(pub.Abonner(QStringList{"API"}, a.Callback()));
    EXPECT_TRUE(pub.Abonner(QStringList{"API"}, b.Callback()));
    pub.Notifier(evt);
    EXPECT_EQ(journal, (QStringList{"a:Cours,ApresModification,12", "b:Cours,ApresModification,12"}));
}

TEST_F(PublisherEvenements, UnsubscribingActsOnTheDeepestExistingNodeAndPrunesUselessNodes) {
    pub.Abonner(QStringList{"API", "Cours"}, a.Callback());
    pub.Abonner(QStringList{"API"}, b.Callback());
    // The search stops at API,Cours, which holds a alone. It does not climb to API, where b is
    // subscribed.
    EXPECT_FALSE(pub.Desabonner(QStringList{"API", "Cours"}, b.Callback()));  // not on that node
    EXPECT_FALSE(pub.Desabonner(QStringList{"HEBDO"}, a.Callback()));
    // "X" has no node, so the removal applies to API,Cours. A path that is too long can therefore
    // remove a subscription made on a shorter one.
    EXPECT_TRUE(
        pub.Desabonner(QStringList{"API", "Cours", "X"}, a.Callback()));  // deepest existing: API,Cours
    // API survives because b is still on it, while its child Cours lost its last callback and was
    // pruned. The check is fatal because the next line indexes the vector.
    ASSERT_EQ(pub.Racine().FSuffixes.size(), 1u);
    EXPECT_TRUE(pub.Racine().FSuffixes[0]->FSuffixes.empty());
    // With false as first argument the call unsubscribes. API then has neither callback nor child,
    // so it goes too.
    EXPECT_TRUE(pub.AbonnerOuDesabonner(false, QStringList{"API"}, b.Callback()));
    EXPECT_TRUE(pub.Racine().FSuffixes.empty());
    pub.Notifier(evt);
    EXPECT_TRUE(journal.isEmpty());
}

TEST_F(PublisherEvenements, ViderAbonnesRemovesCallbacksButKeepsNodes) {
    pub.Abonner(evt, a.Callback());
    pub.AbonnerATout(b.Callback());
    pub.ViderAbonnes();
    pub.Notifier(evt);
    EXPECT_TRUE(journal.isEmpty());
    // The chain from API down to 12 is still there without callbacks, unlike after an
    // unsubscription, which prunes.
    EXPECT_EQ(pub.Racine().FSuffixes.size(), 1u);
}

TEST_F(PublisherEvenements, CallbacksChangingSubscriptionsDuringDeliveryDoNotChangeTheSnapshot) {
    struct TVolatil {
        TPublisher* pub;
        TAbonne* autre;
        QStringList* journal;
        void Recevoir(TPublisher*, TypeEvenement, void*) {
            *journal << "v";
            // Removes itself (its node becomes useless) and adds someone on its node.
            pub->Desabonner(QStringList{"API", "Cours"}, {this, &TVolatil::Recevoir});
            // Added while its own node is being delivered: b must not be called in this pass,
            // since the list of callbacks was fixed before the first call. The line after removes
            // it again, leaving the node empty so that it can be pruned at the end.
            pub->Abonner(QStringList{"API", "Cours"}, autre->Callback());
            pub->Desabonner(QStringList{"API", "Cours"}, autre->Callback());
        }
    } v{&pub, &b, &journal};
    pub.Abonner(QStringList{"API", "Cours"}, {&v, &TVolatil::Recevoir});
    pub.AbonnerATout(a.Callback());
    pub.Notifier(evt);
    EXPECT_EQ(journal, (QStringList{"v", "a:API,Cours,ApresModification,12"}));
    EXPECT_TRUE(pub.Racine().FSuffixes.empty());  // pruned once the delivery ended
    journal.clear();
    // The second pass shows that v's removal took effect after the delivery it was made in.
    pub.Notifier(evt);
    EXPECT_EQ(journal, QStringList{"a:API,Cours,ApresModification,12"});
}

TEST_F(PublisherEvenements, CallbackReceivesAndMayChangeTheArgument) {
    struct TCompteur {
        // The pointer given to Notifier arrives as it was, so the cast must name the type the
        // caller passed. Going from 41 to 42 also proves a single call.
        void Recevoir(TPublisher*, TypeEvenement, void* arg) { ++*static_cast<int*>(arg); }
    } compteur;
    pub.AbonnerATout({&compteur, &TCompteur::Recevoir});
    int n = 41;
    pub.Notifier(evt, &n);
    EXPECT_EQ(n, 42);
}

TEST_F(PublisherEvenements, DeactivationSilencesTheSubtreeUntilEveryDeactivationIsLifted) {
    pub.AbonnerATout(a.Callback());
    // Two deactivations need two activations. An event passing through the silenced node reaches
    // nobody, not even a on the root, while API,Salle still gets through.
    pub.ActivationEvenement(QStringList{"API", "Cours"}, false);
    pub.ActivationEvenement(QStringList{"API", "Cours"}, false);
    pub.Notifier(evt);
    pub.Notifier(QStringList{"API", "Salle"});
    EXPECT_EQ(journal, QStringList{"a:API,Salle"});
    // One deactivation is still pending, so the journal keeps its single entry.
    pub.ActivationEvenement(QStringList{"API", "Cours"}, true);
    pub.Notifier(evt);
    EXPECT_EQ(journal.size(), 1);
    pub.ActivationEvenement(QStringList{"API", "Cours"}, true);
    EXPECT_TRUE(pub.Racine().FSuffixes.empty());  // the node became useless
    // An activation without a matching deactivation does not leave a debt behind.
    pub.ActivationEvenement(QStringList{"API", "Cours"}, true);
    // Had the surplus activation been remembered, it would cancel this deactivation and the event
    // below would reach a.
    pub.ActivationEvenement(QStringList{"API", "Cours"}, false);
    pub.Notifier(evt);
    EXPECT_EQ(journal.size(), 1);
}

TEST_F(PublisherEvenements, InhibitingDisplayIsNestedAndSilencesOnlyApi) {
    pub.AbonnerATout(a.Callback());
    pub.InhiberAffichage();
    pub.InhiberAffichage();
    // Two inhibitions less one leave API events silenced, while the HEBDO event below still
    // passes.
    pub.DesinhiberAffichage();
    pub.Notifier(evt);
    pub.NotifierApiHebdo(cNotifAnnulationCours, 5);
    EXPECT_EQ(journal, QStringList{"a:HEBDO,NotifAnnulation,5"});
    pub.DesinhiberAffichage();
    // The counter is already at zero. If it fell to -1, the single inhibition below would only
    // bring it back to zero and the last event would be delivered.
    pub.DesinhiberAffichage();  // never below zero
    pub.Notifier(evt);
    EXPECT_EQ(journal.size(), 2);
    pub.InhiberAffichage();  // one call is enough again
    pub.Notifier(evt);
    EXPECT_EQ(journal.size(), 2);
}

TEST_F(PublisherEvenements, BlockedNotificationsStopApiAndHebdoButNotParameterBlocks) {
    TBloc bloc;
    pub.AbonnerATout(a.Callback());
    pub.bloquees = true;
    pub.NotifierApi("Cours", cNotifApresCreation, 3);
    pub.NotifierApiHebdo(cNotifAnnulationCours, 1, 2);
    EXPECT_TRUE(journal.isEmpty());
    int valeur = 0;
    // Goes through although notifications are blocked. The journal records the words alone, so the
    // pointer to valeur does not show in it.
    pub.NotifierParametreBase(&bloc, cNotifApresModification, "PREMDATE", &valeur);
    EXPECT_EQ(journal, QStringList{"a:PARAMBASE,TBloc,ApresModification,PREMDATE"});
    pub.bloquees = false;
    pub.NotifierApi("Cours", cNotifApresCreation, 3);
    EXPECT_EQ(journal.last(), "a:API,Cours,ApresCreation,3");
}

TEST_F(PublisherEvenements, ParameterBlockSubscriptionsFollowTheBlockClassOperationAndName) {
    TBloc bloc;
    // A generic operation ends the path after the class, even when a name is given; an empty name
    // ends it after the operation.
    EXPECT_EQ(TPublisherParametresBase::EvenementParametreBase(&bloc, cNotifGenerique, "PREMDATE"),
              (QStringList{"PARAMBASE", "TBloc"}));
    EXPECT_EQ(TPublisherParametresBase::EvenementParametreBase(&bloc, cNotifApresModification, ""),
              (QStringList{"PARAMBASE", "TBloc", "ApresModification"}));
    // Name comes before operation here, the reverse of EvenementParametreBase and
    // NotifierParametreBase.
    EXPECT_TRUE(
        pub.GestionAbonnementParametreBase(true, a.Callback(), &bloc, "PREMDATE", cNotifApresModification));
    EXPECT_TRUE(pub.GestionAbonnementParametreBase(true, b.Callback(), &bloc, "", cNotifGenerique));
    pub.NotifierParametreBase(&bloc, cNotifApresModification, "PREMDATE");
    pub.NotifierParametreBase(&bloc, cNotifApresModification, "AUTRE");
    // The first event meets a on its full path, then b on the class node. The second has no node
    // for "AUTRE", so b alone gets it.
    EXPECT_EQ(journal, (QStringList{"a:", "b:ApresModification,PREMDATE", "b:ApresModification,AUTRE"}));
    EXPECT_TRUE(
        pub.GestionAbonnementParametreBase(false, a.Callback(), &bloc, "PREMDATE", cNotifApresModification));
    EXPECT_FALSE(
        pub.GestionAbonnementParametreBase(false, a.Callback(), &bloc, "PREMDATE", cNotifApresModification));
}

TEST(PublisherStd, BuildsEventPaths) {
    // A zero number is normally left out of the path, but is written when a second number follows,
    // so that the second keeps its place. A generic operation is named only when a number comes
    // after it.
    struct Cas {
        const char* nom;
        TStringDynArray obtenu;
        QStringList attendu;
    } cas[] = {
        {"generic without number",
         TPublisherStd::EvenementApi("Cours", cNotifGenerique, 0),
         {"API", "Cours"}},
        {"generic with number",
         TPublisherStd::EvenementApi("Cours", cNotifGenerique, 12),
         {"API", "Cours", "NotifGenerique", "12"}},
        {"operation without number",
         TPublisherStd::EvenementApi("Cours", cNotifAvantSuppression, 0),
         {"API", "Cours", "AvantSuppression"}},
        {"free words", TPublisherStd::EvenementApi(QStringList{"Salle", "x"}), {"API", "Salle", "x"}},
        {"weekly, one number",
         TPublisherStd::EvenementApiHebdo(cNotifApresModifSubstitut, 7),
         {"HEBDO", "NotifApModifSubst", "7"}},
        {"weekly, no number",
         TPublisherStd::EvenementApiHebdo(cNotifAvantSupprSubstitut, 0),
         {"HEBDO", "NotifAvSupprSubst"}},
        {"weekly, two numbers",
         TPublisherStd::EvenementApiHebdo(cNotifApresSupprSubstitut, 0, 4294967295u),
         {"HEBDO", "NotifApSupprSubst", "0", "4294967295"}},
    };
    for (const auto& c : cas) EXPECT_EQ(c.obtenu, c.attendu) << c.nom;
}

TEST(PublisherStd, DecodesTheWordsACallbackReceives) {
    EXPECT_EQ(TPublisherStd::QuelleOperation(u"ApresModification"), cNotifApresModification);
    // Matching is case-sensitive, and an unknown word gives the generic operation instead of an
    // error.
    EXPECT_EQ(TPublisherStd::QuelleOperation(u"apresmodification"), cNotifGenerique);
    EXPECT_EQ(TPublisherStd::QuelArticle(u"12"), 12u);
    EXPECT_EQ(TPublisherStd::QuelArticle(u"douze"), 0u);
    EXPECT_EQ(TPublisherStd::QuelArticle(u""), 0u);
    EXPECT_EQ(TPublisherStd::Article({}), 0u);
    EXPECT_EQ(TPublisherStd::Article(QStringList{"4294967295"}), 4294967295u);

    // Starts at a value no case expects, so a decoder that left its output untouched would be
    // noticed. With too few words the outputs must be reset, not kept.
    uint32_t article = 99;
    EXPECT_EQ(TPublisherStd::OpEtArticle(QStringList{"AvantCreation", "8"}, article), cNotifAvantCreation);
    EXPECT_EQ(article, 8u);
    EXPECT_EQ(TPublisherStd::OpEtArticle({}, article), cNotifGenerique);
    EXPECT_EQ(article, 0u);

    QString table = "x";
    EXPECT_EQ(
        TPublisherStd::NetXiOpEtArticle(QStringList{"TXiCours", "ApresSuppression", "31"}, article, table),
        cNotifApresSuppression);
    EXPECT_EQ(table, "TXiCours");
    EXPECT_EQ(article, 31u);
    EXPECT_EQ(TPublisherStd::NetXiOpEtArticle(QStringList{"TXiCours"}, article, table), cNotifGenerique);
    EXPECT_EQ(article, 0u);

    QString parametre = "x";
    EXPECT_EQ(TPublisherStd::OpEtParametre(QStringList{"ApresModification", "PREMDATE"}, parametre),
              cNotifApresModification);
    EXPECT_EQ(parametre, "PREMDATE");
    EXPECT_EQ(TPublisherStd::OpEtParametre(QStringList{"ApresModification"}, parametre),
              cNotifApresModification);
    EXPECT_TRUE(parametre.isEmpty());
}

TEST(PublisherStd, ApiBlockingCountsAndNeverGoesBelowZero) {
    TPublisherTest pub;
    // Must have no effect: a count of -1 here would make the two blocks and one release below end
    // at zero, and the API would look open.
    pub.DebloquerApi();
    EXPECT_FALSE(pub.BlocageApi());
    pub.BloquerApi();
    pub.BloquerApi();
    pub.DebloquerApi();
    EXPECT_TRUE(pub.BlocageApi());
    pub.DebloquerApi();
    EXPECT_FALSE(pub.BlocageApi());
}
