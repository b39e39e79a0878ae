/*
 * Checks a notifier that groups commands into orders for the connected clients, and a work session
 * that opens, closes and remembers being modified. Commands wait in a queue. Crossing a threshold
 * sends a batch, and the rest leaves at the end of the add, or at the end of the collecting step
 * if one is open. The journal is synced before each send. The tests read the grouping back from
 * clients on a bench, so they wait for arrival before comparing.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "network/tables/NotifiantReseau.h"
#include "network/tcp/TraceSimple.h"
#include "persistance/SessionDeTravail.h"
#include "support/ClientsNotifies.h"

using namespace orv;

namespace {

// A numbered notification; clients read it back by its number.
class TNotificationEssaiNotifiant : public TNotificationReseau {
    ORV_CLASSE(TNotificationEssaiNotifiant, TNotificationReseau)
    ORV_PROPRIETES_PUBLIEES(ORV_PROPRIETE(Numero, uint32_t, 1))
public:
    using TNotificationReseau::TNotificationReseau;
    // The index used by both accessors must be the one published above for Numero.
    uint32_t Numero() { return GetParametreCardinal(1); }
    void SetNumero(uint32_t v) { SetParametreCardinal(1, v); }
    Ref<IResultat> Traiter() override { return {}; }
};

// Both bounds are included: 5 and 7 give three commands. The class is declared first because a
// receiver rebuilds an order from its class name.
std::vector<Possede<TOrdreReseau>> CommandesNotifiant(uint32_t ADe, uint32_t AA) {
    TSerializable::DeclarerMetaInfoClasse(
        static_cast<const TClasseSerialisable&>(TNotificationEssaiNotifiant::ClassType()));
    std::vector<Possede<TOrdreReseau>> commandes;
    for (uint32_t n = ADe; n <= AA; ++n) {
        auto c = CreerPossede<TNotificationEssaiNotifiant>();
        c->SetNumero(n);
        commandes.emplace_back(c.release());
    }
    return commandes;
}

// Each order a client received: "n" for a single command, "[a b …]" for a composite.
QStringList LotsRecusNotifiant(const test::TClientNotifie& AClient) {
    QStringList lots;
    for (const auto& lot : AClient.Lots) {
        QStringList numeros;
        for (const auto& o : lot) {
            // An order of another class appears under its class name, so an unexpected one shows
            // in the comparison instead of being lost.
            auto* n = dynamic_cast<TNotificationEssaiNotifiant*>(o.get());
            numeros << (n ? QString::number(n->Numero()) : o->ClassName());
        }
        lots << numeros.join(u' ');
    }
    return lots;
}

// The journal the notifier syncs: notes how many commands still waited at each sync, so
// a sync seen with the whole batch still queued came before its send; raises on demand.
struct TJournalEssaiNotifiant : ISynchronisationJournal {
    void SynchroniserJournal() override {
        // Raises before noting anything, so a failed sync leaves no entry.
        if (Echouer) throw Exception(QStringLiteral("disque plein"));
        if (Notifiant) EnAttente.push_back(Notifiant->NombreEnAttente());
    }
    // Set only by the test that looks at the queue; while null, a sync simply succeeds.
    const TNetNotifiantReseauClients* Notifiant = nullptr;
    std::vector<int32_t> EnAttente;
    bool Echouer = false;
};

}  // namespace

TEST(NotifiantReseau, BatchesCrossTheThresholdWithOneMoreThanTheirSizeAndTheRestGoesAtTheEnd) {
    struct Cas {
        int32_t seuil, lot;
        uint32_t nombre;
        QStringList attendus;  // orders as the clients receive them
    };
    // With threshold 10 and batch 3, the eleventh command makes the queue exceed 10: four leave,
    // and 5 to 12 go at the end. With a batch of 1 a single command leaves at a time, so the
    // eleventh sends 1 and the twelfth sends 2. Exactly ten commands do not cross the threshold
    // and leave together. With threshold 2 and batch 2, the third and sixth commands each send
    // three, and 7 is left for the end.
    const Cas cas[] = {
        {10, 3, 12, {u"1 2 3 4"_qs, u"5 6 7 8 9 10 11 12"_qs}},
        {10, 1, 12, {u"1"_qs, u"2"_qs, u"3 4 5 6 7 8 9 10 11 12"_qs}},
        {10, 3, 10, {u"1 2 3 4 5 6 7 8 9 10"_qs}},
        {2, 2, 7, {u"1 2 3"_qs, u"4 5 6"_qs, u"7"_qs}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.attendus.join(u" | ").toStdString());
        test::TBancClientsNotifies banc(2);
        ASSERT_TRUE(banc.Ouvert);
        TJournalEssaiNotifiant journal;
        TNetNotifiantReseauClients notifiant(c.seuil, c.lot, 0x20, journal);
        // Set before any command is added, since adding can already send.
        notifiant.DefinirInterlocuteur(banc.Diffusion);
        notifiant.AjouterCommandesModif(CommandesNotifiant(1, c.nombre));
        // Outside a collecting step the add sends the remainder itself, so nothing waits once it
        // returns.
        EXPECT_EQ(notifiant.NombreEnAttente(), 0);
        // The clients receive on their own time; their lists are compared only once all the
        // commands have arrived.
        ASSERT_TRUE(banc.AttendreCommandes(int(c.nombre)));
        for (auto& client : banc.Clients) EXPECT_EQ(LotsRecusNotifiant(*client), c.attendus);
    }
}

TEST(NotifiantReseau, WithinAProcessingStepOnlyTheThresholdSendsUntilTheStepEnds) {
    test::TBancClientsNotifies banc(1);
    ASSERT_TRUE(banc.Ouvert);
    TJournalEssaiNotifiant journal;
    TNetNotifiantReseauClients notifiant(5, 2, 0x20, journal);
    journal.Notifiant = &notifiant;
    notifiant.DefinirInterlocuteur(banc.Diffusion);
    // From here an add no longer sends its remainder when it ends.
    notifiant.DebuterCollecte();
    notifiant.AjouterCommandesModif(CommandesNotifiant(1, 4));
    notifiant.AjouterCommandesModif(CommandesNotifiant(5, 7));  // the sixth crosses the threshold
    // The sixth command makes the queue exceed 5, and 1, 2 and 3 leave. The queue keeps 4, 5 and
    // 6, then takes 7.
    EXPECT_EQ(notifiant.NombreEnAttente(), 4);
    EXPECT_EQ(notifiant.NbModifications(), 3);
    // Sends the four that wait, although they are below the threshold.
    notifiant.TerminerCollecte();
    EXPECT_FALSE(notifiant.EnCollecte());
    EXPECT_EQ(notifiant.NombreEnAttente(), 0);
    ASSERT_TRUE(banc.AttendreCommandes(7));
    EXPECT_EQ(LotsRecusNotifiant(*banc.Clients[0]), (QStringList{u"1 2 3"_qs, u"4 5 6 7"_qs}));
    // One sync per send, each with its batch still queued.
    EXPECT_EQ(journal.EnAttente, (std::vector<int32_t>{6, 4}));
}

TEST(NotifiantReseau, AJournalThatCannotSyncSendsNothingAndDropsTheQueue) {
    test::TBancClientsNotifies banc(1);
    ASSERT_TRUE(banc.Ouvert);
    TJournalEssaiNotifiant journal;
    journal.Echouer = true;
    TNetNotifiantReseauClients notifiant(10, 3, 0x20, journal);
    notifiant.DefinirInterlocuteur(banc.Diffusion);
    // Three commands are far from the threshold of 10, so it is the send at the end of the add
    // that meets the failing sync. The exception reaches the caller.
    EXPECT_THROW(notifiant.AjouterCommandesModif(CommandesNotifiant(1, 3)), Exception);
    EXPECT_EQ(notifiant.NombreEnAttente(), 0);
    // Whatever reaches the client after this one was sent after the failure.
    journal.Echouer = false;
    notifiant.AjouterCommandesModif(CommandesNotifiant(4, 4));
    ASSERT_TRUE(banc.AttendreCommandes(1));
    // Had 1 to 3 been sent or kept in the queue, they would appear here before 4 or in the same
    // order.
    EXPECT_EQ(LotsRecusNotifiant(*banc.Clients[0]), QStringList{u"4"_qs});
}

TEST(NotifiantReseau, ThresholdAndBatchSizeKeepTheBatchWithinTheThreshold) {
    struct Cas {
        int32_t seuil, lot;                // at creation
        int32_t nouveauSeuil, nouveauLot;  // then set, threshold first; 0: not set
        int32_t seuilAttendu, lotAttendu;
    };
    // In the second case the batch of 8 no longer fits under the new threshold and comes down to
    // 5. At creation the outcome differs: a batch of 9 over a threshold of 4 becomes 0, not 4.
    const Cas cas[] = {
        {10, 8, 0, 20, 10, 8},                      // a batch above the threshold is ignored
        {10, 8, 5, 0, 5, 5},                        // a lower threshold lowers the batch
        {10, 3, -1, 0, 10, 3},                      // a threshold of 0 or less is ignored
        {10, 3, 0, -2, 10, 3}, {4, 9, 0, 0, 4, 0},  // a batch above the threshold at creation is not taken
    };
    for (const Cas& c : cas) {
        TJournalEssaiNotifiant journal;
        TNetNotifiantReseauClients n(c.seuil, c.lot, 0, journal);
        // Zero stands for no call, so the setters are not tried with 0. Negative values do reach
        // them.
        if (c.nouveauSeuil) n.SetSeuil(c.nouveauSeuil);
        if (c.nouveauLot) n.SetNbNotifications(c.nouveauLot);
        EXPECT_EQ(n.Seuil(), c.seuilAttendu);
        EXPECT_EQ(n.NbNotifications(), c.lotAttendu);
    }
}

TEST(NotifiantReseau, ReportsTheTimeSpentAndTheCountToItsTrace) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"lenteurs.traces"_qs);
    TTraceSimple trace(TNetNotifiantReseauClients::NomTrace(), chemin, false, 1, false);
    // The trace has to be active before the commands are added, since the report is written as the
    // add or the step ends.
    trace.Activer(1);
    test::TBancClientsNotifies banc(1);
    ASSERT_TRUE(banc.Ouvert);
    TJournalEssaiNotifiant journal;
    TNetNotifiantReseauClients notifiant(10, 3, 0x20, journal);
    notifiant.DefinirInterlocuteur(banc.Diffusion);
    notifiant.AjouterCommandesModif(CommandesNotifiant(1, 12));
    // Within a step the report waits for TerminerCollecte, which gives one line for the two
    // commands.
    notifiant.DebuterCollecte();
    notifiant.AjouterCommandesModif(CommandesNotifiant(13, 14));
    notifiant.TerminerCollecte();
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(f.readAll());
    // Anchored at both ends, so a third report would fail the match. The durations vary and are
    // matched as digits only. The file is read without text mode, which keeps the \r of each line
    // end.
    static const QRegularExpression lignes(
        u"^Temps passé à notifier les clients de 12 modifications : \\d+ ms\r\n"
        u"Temps passé à notifier les clients de 2 modifications : \\d+ ms\r\n$"_qs);
    EXPECT_TRUE(lignes.match(texte).hasMatch()) << texte.toStdString();
    EXPECT_EQ(notifiant.NbModifications(), 0);  // reset by the report
}

namespace {

class TSessionOuvrable : public TNetSessionDeTravail {
public:
    using TNetSessionDeTravail::TNetSessionDeTravail;
    // Ouvrir depends on this answer, and the test changes it through Permise.
    bool PeutOuvrir() override { return Permise; }
    bool Permise = true;
};

}  // namespace

TEST(SessionDeTravail, OpensOnlyWhenAllowedAndAnnouncesEachRealChange) {
    TMulticastEventsManager evenements;
    QStringList annonces;
    struct TEcoute {
        QStringList* FAnnonces;
        // Reads the state from the session itself, so the session must already have changed when
        // it announces.
        void Sur(TNetSessionDeTravail* s) { *FAnnonces << (s->EstOuverte() ? u"ouverte"_qs : u"fermée"_qs); }
    } ecoute{&annonces};
    // The listener is registered by address and has to be removed before it goes out of scope, as
    // the last line does.
    GetEvenementSessionDeTravail(evenements).Add({&ecoute, &TEcoute::Sur});

    Ref<TNetSessionDeTravail> fixe(Creer<TNetSessionDeTravail>(&evenements, Ref<IInterface>()));
    fixe->Ouvrir();  // the plain session never may
    EXPECT_FALSE(fixe->EstOuverte());

    Ref<TSessionOuvrable> session(Creer<TSessionOuvrable>(&evenements, Ref<IInterface>()));
    session->Fermer();  // closed already: nothing
    session->Ouvrir();
    session->Ouvrir();
    session->Fermer();
    session->Fermer();
    session->Permise = false;
    session->Ouvrir();
    // Six calls on this session give two announcements. Closing a closed session, opening an open
    // one and opening without permission stay silent, as did the refused opening of the plain
    // session.
    EXPECT_EQ(annonces, (QStringList{u"ouverte"_qs, u"fermée"_qs}));
    GetEvenementSessionDeTravail(evenements).Remove({&ecoute, &TEcoute::Sur});
}

TEST(SessionDeTravail, IsModifiedByAChangeThroughATableUntilTheBaseIsWrittenWhole) {
    // Created without an events manager: the modified mark does not need one.
    Ref<TNetSessionDeTravail> session(Creer<TNetSessionDeTravail>(nullptr, Ref<IInterface>()));
    ISessionDeTravail* vue = session.get();  // what the persisted base asks before a save
    EXPECT_FALSE(vue->EstModifiee());
    // Goes through the interface by which a table signals a changed article. The session is marked
    // even though no article is named.
    static_cast<ISignalModificationNetXi*>(session.get())->ArticleModifie(nullptr);
    EXPECT_TRUE(vue->EstModifiee());
    EXPECT_FALSE(vue->EstOuverte());  // the two sides are apart
    vue->ApresEcriture();
    EXPECT_FALSE(vue->EstModifiee());
}
