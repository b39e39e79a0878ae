/*
 * Exercises scheduled tasks under a clock the tests set by hand, so that hours pass by assigning a
 * variable. A task is driven either through its own timer tick or, in service mode, through a
 * shared idle service, and both paths are checked against a grid of due times counted from the
 * start date. Backup tasks add savable objects, error gathering and a pending retry; the
 * compaction task builds on them to measure a real temporary file and rewrite it once it has grown
 * enough. The clock, the base list, the journals extension and the options are process-wide, so
 * the fixtures install them in SetUp and put them back in TearDown. The last tests cover the
 * arrays of base pointers and the conversions between durations and whole units.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>
#include <climits>

#include "foundation/application/ApplicationKestrany.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/settings/OptionsCommunProduits.h"
#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/FichierReseau.h"
#include "persistance/TachesPlanifiees.h"
#include "support/JournauxTemoin.h"

using namespace orv;

// gtest finds PrintTo through the namespace of its argument. QString lives in the global one, so
// this function must stay outside the anonymous namespace for failure messages to show readable
// text.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Dates and durations are doubles counted in days, so an hour is 1/24 and a second 1/86400.
constexpr double UneHeure = 1.0 / 24;
constexpr double UneMinute = 1.0 / 1440;
constexpr double UneSeconde = 1.0 / 86400;

TypeDuree Duree(double jours) {
    return TypeDuree{jours};
}

// Timers need the application's event loop on this thread.
void AssurerApplication() {
    // Qt allows a single application object per process, so one that already exists is kept.
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps a reference to argc and the argv pointer for its whole life, so
        // all three must be static rather than locals of this call.
        static int argc = 1;
        static char nom[] = "test_xi";
        static char* argv[] = {nom, nullptr};
        new QCoreApplication(argc, argv);  // lives until the process ends
    }
}

// Owns the tasks' clock for the length of a test.
class TachesPlanifiees : public ::testing::Test {
protected:
    void SetUp() override {
        AssurerApplication();
        // The clock reads the fixture's member at each call, so a test moves time simply by
        // assigning maintenant. The lambda holds this, which is why TearDown must put the previous
        // clock back before the fixture is destroyed.
        ancienne = DefinirHorlogeTaches([this] { return maintenant; });
    }
    void TearDown() override { DefinirHorlogeTaches(std::move(ancienne)); }

    // Hourly from now, active.
    void Planifier(ITachePlanifiee& tache) {
        // Period and start are set before activation, so the task already has a full schedule when
        // it becomes active. With a start at D, a run at D + 1.5 h is due and the next falls at D
        // + 2 h.
        tache.SetPeriode(Duree(UneHeure));
        tache.SetDateDebut(maintenant);
        tache.SetActive(true);
    }

    // The whole part is the day and the fraction the time of day, hence .5 for noon.
    TDateTime maintenant = 46000.5;  // a fixed day at noon
    TypeHorlogeTaches ancienne;
};

// Counts its runs; may answer an error or raise.
class TTacheComptee : public TCustomTachePlanifiee {
public:
    // With parService false the task owns a timer; with true, Timer() is null and the idle service
    // runs the task.
    explicit TTacheComptee(bool parService = false) : TCustomTachePlanifiee(nullptr, parService) {}
    int executions = 0;
    bool repondreErreur = false;
    bool lever = false;
    QString exceptions;

    void ExecuterTache(Ref<IErreur>& AErreur) override {
        // Counted before the raise or the error, so a failed run still counts as a run.
        ++executions;
        if (lever) throw EConvertError(QString("panne"));
        if (repondreErreur) AErreur = Creer<TErreur>(u"erreur de tâche");
    }

protected:
    void TraiterException(const std::exception& e) override {
        // The semicolon after each text lets a test see how many exceptions arrived as well as
        // what they said.
        exceptions += QString::fromUtf8(e.what()) + ";";
    }
};

struct TEcouteurErreurs {
    QString journal;
    // A null task or error is written as "nil" instead of being dereferenced, so a wrong
    // announcement shows up in the journal rather than crashing the test.
    void Erreur(ITachePlanifiee* t, IErreur* e) {
        journal += QString("%1:%2;").arg(t ? "tache" : "nil", e ? e->GetMessage() : QString("nil"));
    }
};

}  // namespace

// Due times are the points D + k * P. The next one is computed from the grid and not from the time
// of the run, so a late run does not shift those that follow.
TEST_F(TachesPlanifiees, TickBetweenGridPointsRunsOnceAndMovesToTheNextPoint) {
    auto tache = CreerPossede<TTacheComptee>();
    const TDateTime D = maintenant;
    const double P = UneHeure;
    tache->SetPeriode(Duree(P));
    tache->SetDateDebut(D);
    tache->SetActive(true);

    // The points D + P and D + 2P have both passed, yet only one run takes place: missed points
    // are not replayed, and the next due time is D + 3P.
    maintenant = D + 2.5 * P;
    Ref<IErreur> erreur;
    tache->Executer(erreur);
    EXPECT_EQ(tache->executions, 1);
    EXPECT_DOUBLE_EQ(tache->GetProchaineExecution(), D + 3 * P);
    EXPECT_FALSE(erreur);

    tache->Executer(erreur);          // same instant: not due again
    // Half a millionth of a day is about 43 ms. A clock this little past the due time does not yet
    // start a run, so the count stays at 1 until a full second has passed.
    maintenant = D + 3 * P + 0.5e-6;  // within the tolerance of the due time
    tache->Executer(erreur);
    EXPECT_EQ(tache->executions, 1);
    maintenant = D + 3 * P + UneSeconde;
    tache->Executer(erreur);
    EXPECT_EQ(tache->executions, 2);
    EXPECT_DOUBLE_EQ(tache->GetProchaineExecution(), D + 4 * P);

    tache->SetActive(false);
    // Ten periods go by, but an inactive task does not run however late it is.
    maintenant += 10 * P;
    tache->Executer(erreur);
    EXPECT_EQ(tache->executions, 2);
}

// The margin is 5 % of the delay, capped at 60000 ms. For two hours 5 % would be 360000 ms, so the
// cap applies; for ten minutes it is 30000 ms. The 99 ms case gets no margin, a negative delay
// gives 0, and a hundred days (8640000000 ms) is held at INT_MAX because the interval is an int.
TEST_F(TachesPlanifiees, TimerIntervalIsTheDelayPlusAMarginOfFivePerCentAtMostAMinute) {
    struct Cas {
        const char* nom;
        double delai;  // days
        int attendu;   // ms
    } cas[] = {
        {"deux heures", 2 * UneHeure, 7200000 + 60000},
        {"dix minutes", 10 * UneMinute, 600000 + 30000},
        {"une seconde", UneSeconde, 1050},
        {"99 ms", 99.0 / 86400000, 99},
        {"rien", 0, 0},
        {"negatif", -UneHeure, 0},
        {"cent jours", 100, INT_MAX},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TCustomTachePlanifiee::IntervalleTimer(Duree(c.delai)), c.attendu) << c.nom;
}

TEST_F(TachesPlanifiees, TimerIsProgrammedForTheNextGridPointAfterNow) {
    auto tache = CreerPossede<TTacheComptee>();
    const TDateTime D = maintenant;
    tache->SetPeriode(Duree(UneHeure));
    tache->SetDateDebut(D);
    // A quarter of the way from the second point to the third, so 45 minutes remain. 5 % of that
    // would be 135 s, which the cap brings down to one minute.
    maintenant = D + 2.25 * UneHeure;
    tache->SetActive(true);
    ASSERT_TRUE(tache->Timer()->Actif());
    EXPECT_EQ(tache->Timer()->Intervalle(), 45 * 60000 + 60000);

    maintenant = D + 3 * UneHeure + UneSeconde;  // the tick, a little late
    tache->TimerTache();
    EXPECT_EQ(tache->executions, 1);
    // The tick came one second after D + 3 h, so D + 4 h is 3599000 ms away, plus the capped
    // minute. One millisecond of slack absorbs the rounding of dates held as fractions of a day.
    EXPECT_NEAR(tache->Timer()->Intervalle(), 3600000 - 1000 + 60000, 1);

    tache->SetActive(false);
    EXPECT_FALSE(tache->Timer()->Actif());
}

// Being active and having a programmed timer are separate states: without a start date the task
// stays active but nothing will tick.
TEST_F(TachesPlanifiees, TimerModeTaskWithoutStartDateStaysIdle) {
    auto tache = CreerPossede<TTacheComptee>();
    tache->SetPeriode(Duree(UneHeure));
    tache->SetActive(true);
    EXPECT_TRUE(tache->GetActive());
    EXPECT_FALSE(tache->Timer()->Actif());
    tache->SetDateDebut(maintenant + UneHeure);  // scheduled now: programmed
    EXPECT_TRUE(tache->Timer()->Actif());
    // A start date of 0 means no start date, so the timer stops although the task is still active.
    tache->SetDateDebut(0);
    EXPECT_FALSE(tache->Timer()->Actif());
}

TEST_F(TachesPlanifiees, ImmediateExecutionRunsOnceASecondLaterAndLeavesTheTaskInactive) {
    auto tache = CreerPossede<TTacheComptee>();
    tache->SetPeriode(Duree(UneHeure));
    // This call alone activates the task, marks it as single-run and clears the period set just
    // before, so no grid remains for it to follow.
    tache->SetExecutionImmediate(true);
    EXPECT_TRUE(tache->GetExecutionUnique());
    EXPECT_EQ(tache->GetPeriode(), DureeNulle);
    ASSERT_TRUE(tache->Timer()->Actif());
    // The run is set one second ahead, and the 5 % margin adds 50 ms.
    EXPECT_EQ(tache->Timer()->Intervalle(), 1000 + 50);

    maintenant += 1.05 * UneSeconde;
    tache->TimerTache();
    EXPECT_EQ(tache->executions, 1);
    EXPECT_FALSE(tache->GetActive());
    EXPECT_FALSE(tache->Timer()->Actif());
    maintenant += UneHeure;
    // A stray tick an hour later must do nothing, since the single run has already made the task
    // inactive.
    tache->TimerTache();
    EXPECT_EQ(tache->executions, 1);
}

// This test does not use the fixture, so no clock is installed and the task runs on real time
// through a real Qt timer.
TEST(TachesPlanifieesBoucle, TimerTicksThroughTheMainThreadsLoop) {
    AssurerApplication();
    auto tache = CreerPossede<TTacheComptee>();
    tache->SetExecutionImmediate(true);  // real clock: about 1.05 s
    QElapsedTimer chrono;
    chrono.start();
    // The five-second limit ends the loop if the tick never comes, so the test fails on its
    // expectations instead of hanging.
    while (tache->executions == 0 && chrono.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_EQ(tache->executions, 1);
    EXPECT_FALSE(tache->GetActive());
}

TEST_F(TachesPlanifiees, ExceptionOfTheWorkStopsInTheTaskAndTheScheduleMovesOn) {
    auto tache = CreerPossede<TTacheComptee>();
    tache->lever = true;
    Planifier(*tache);
    maintenant += 1.5 * UneHeure;
    Ref<IErreur> erreur;
    EXPECT_NO_THROW(tache->Executer(erreur));
    EXPECT_EQ(tache->exceptions, "panne;");
    // The due time advances even though the work raised. Otherwise the same point would stay due
    // and the failing work would start again at the next tick.
    EXPECT_DOUBLE_EQ(tache->GetProchaineExecution(), tache->GetDateDebut() + 2 * UneHeure);
}

TEST_F(TachesPlanifiees, ErrorOfATimerRunIsAnnouncedOnTheTasksEventsManager) {
    TMulticastEventsManager gestionnaire;
    TEcouteurErreurs ecouteur;
    // The manager and the listener are declared before the task, so they are destroyed after it
    // and outlive every announcement it can make.
    gestionnaire.Event<TErreurTachePlanifiee>().Add({&ecouteur, &TEcouteurErreurs::Erreur});
    class TTacheGeree : public TCustomTachePlanifiee {
    public:
        explicit TTacheGeree(TMulticastEventsManager* g) : TCustomTachePlanifiee(g, false) {}
        bool erreur = true;
        void ExecuterTache(Ref<IErreur>& e) override {
            if (erreur) e = Creer<TErreur>(u"disque plein");
        }
    };
    auto tache = CreerPossede<TTacheGeree>(&gestionnaire);
    Planifier(*tache);
    maintenant += 1.5 * UneHeure;
    // Executer hands the error back to its caller, but a timer tick has no caller to answer, so
    // TimerTache announces it on the events manager.
    tache->TimerTache();
    EXPECT_EQ(ecouteur.journal, "tache:disque plein;");
    tache->erreur = false;
    maintenant += UneHeure;
    // This run is due too, at 2.5 h against a due time of 2 h, but it succeeds; the unchanged
    // journal shows that a run without error announces nothing.
    tache->TimerTache();
    EXPECT_EQ(ecouteur.journal, "tache:disque plein;");
    EXPECT_EQ(&tache->GestionnaireEvenements(), &gestionnaire);
}

// --- Service mode ---

TEST_F(TachesPlanifiees, IdleServiceRunsTheDueTasksOfItsThreadAndGathersTheirErrors) {
    auto a = CreerPossede<TTacheComptee>(true);
    auto b = CreerPossede<TTacheComptee>(true);
    EXPECT_EQ(a->Timer(), nullptr);
    // Constructing a task in service mode is enough to register it; Chercher gives its index, or
    // -1 when it is absent.
    EXPECT_GE(TSingletonTachesPlanifiees::Chercher(a.get()), 0);
    b->repondreErreur = true;
    for (auto* t : {a.get(), b.get()}) {
        Planifier(*t);
    }
    EXPECT_TRUE(TSingletonTachesPlanifiees::GetServiceActif());

    maintenant += 1.5 * UneHeure;
    Ref<IErreur> erreur;
    // Both tasks are due and only b answers an error. The service wraps it in an error of its own,
    // which therefore holds one result, and a has run all the same.
    TSingletonTachesPlanifiees::Invoquer(erreur);
    EXPECT_EQ(a->executions, 1);
    EXPECT_EQ(b->executions, 1);
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->GetMessage(), u"Erreur de TServiceTachesPlanifiees");
    ASSERT_EQ(erreur->NombreResultats(), 1);
    EXPECT_EQ(erreur->GetResultats()[0]->GetMessage(), u"erreur de tâche");

    // The message loop's idle pass runs it too (S_Defaut).
    maintenant += UneHeure;
    TServicesApplication::Invoquer(S_Defaut);
    EXPECT_EQ(a->executions, 2);

    TObjetInterfacable* adresse = b.get();
    b.reset();
    // Destroying a service task also removes it from the registry, so its former address is no
    // longer found.
    EXPECT_EQ(TSingletonTachesPlanifiees::Chercher(adresse), -1);
    maintenant += UneHeure;
    // The reference still holds the error of the earlier pass. A pass in which no task fails must
    // clear it, or the caller would take an old error for a new one.
    TSingletonTachesPlanifiees::Invoquer(erreur);
    EXPECT_FALSE(erreur);
    EXPECT_EQ(a->executions, 3);
}

// Ajouter and Enlever answer whether they changed the registry: false for an object that is not a
// task, and false for a task already present.
TEST_F(TachesPlanifiees, IdleServiceAcceptsOnlyTasks) {
    auto objet = CreerPossede<TObjetInterfacable>(false);
    EXPECT_FALSE(TSingletonTachesPlanifiees::Ajouter(objet.get()));
    EXPECT_FALSE(TSingletonTachesPlanifiees::Enlever(objet.get()));
    auto tache = CreerPossede<TTacheComptee>(true);
    EXPECT_FALSE(TSingletonTachesPlanifiees::Ajouter(tache.get()));  // already there
    EXPECT_TRUE(TSingletonTachesPlanifiees::Enlever(tache.get()));
    EXPECT_TRUE(TSingletonTachesPlanifiees::Ajouter(tache.get()));
}

// --- Backup ---

namespace {

// The journal is borrowed and shared by the savables of a test, so it must outlive them; its text
// shows the order in which they were called.
class TSauvegardable : public TObjetInterfacable, public ISauvegardable {
    ORV_INTERFACES(TObjetInterfacable, ISauvegardable)
public:
    TSauvegardable(QString nom, QString* journal)
        : TObjetInterfacable(true), m_nom(nom), m_journal(journal) {}
    QString erreur;  // answered when not empty
    bool lever = false;
    void SignalerEchec(const QString& m) override { *m_journal += m_nom + " echec(" + m + ");"; }
    void Sauvegarder(Ref<IErreur>& e) override {
        *m_journal += m_nom + ";";
        // The name is already in the journal at this point, so an attempt that raises or answers
        // an error can still be seen.
        if (lever) throw EWriteError(QString("écriture refusée"));
        if (!erreur.isEmpty()) e = Creer<TErreur>(erreur);
    }

private:
    QString m_nom;
    QString* m_journal;
};

// Replaces the two decisions a backup leaves to its subclass: whether saving is allowed now, and
// where the error goes. Each reported text ends with a bar, so two reports cannot pass for one.
class TTacheSauvegardeTest : public TTacheSauvegarde {
public:
    explicit TTacheSauvegardeTest(bool parService = false) : TTacheSauvegarde(nullptr, parService) {}
    bool permis = true;
    QString signale;

protected:
    bool PeutSauvegarder() override { return permis; }
    void SignalerErreur(IErreur* e) override { signale += TexteErreur(e) + "|"; }
};

}  // namespace

TEST_F(TachesPlanifiees, BackupRunSavesInOrderAndGathersErrorsUnderOneError) {
    QString journal;
    auto tache = CreerPossede<TTacheSauvegardeTest>();
    EXPECT_FALSE(tache->PossedeSauvegardables());
    Ref<TSauvegardable> a(Creer<TSauvegardable>("a", &journal));
    Ref<TSauvegardable> b(Creer<TSauvegardable>("b", &journal));
    Ref<TSauvegardable> c(Creer<TSauvegardable>("c", &journal));
    EXPECT_TRUE(tache->AjouterSauvegardable(a.get()));
    // Adding the same savable twice is refused; the journal below shows it saved once per run.
    EXPECT_FALSE(tache->AjouterSauvegardable(a.get()));
    EXPECT_TRUE(tache->AjouterSauvegardable(b.get()));
    EXPECT_TRUE(tache->AjouterSauvegardable(c.get()));
    EXPECT_TRUE(tache->PossedeSauvegardables());
    // The first and the last fail while b works. An answered error does not stop the run, unlike a
    // raised exception, so all three are called and both texts end up under one heading.
    a->erreur = "a en panne";
    c->erreur = "c en panne";

    Ref<IErreur> erreur;
    tache->ExecuterTache(erreur);
    EXPECT_FALSE(erreur);  // a run answers no error: it reports it
    EXPECT_EQ(journal, "a;b;c;");
    EXPECT_EQ(tache->GetNbSauvegardes(), 1);
    EXPECT_EQ(tache->signale, u"Erreur de Sauvegarde\r\n\r\nDétail :\r\n\r\na en panne\r\nc en panne|");
}

// A raising savable is first told through SignalerEchec, then the exception goes on to the caller.
// The savables after it are not reached, which is why b is missing from the journal.
TEST_F(TachesPlanifiees, SavableThatRaisesIsToldAndEndsTheRun) {
    QString journal;
    auto tache = CreerPossede<TTacheSauvegardeTest>();
    Ref<TSauvegardable> a(Creer<TSauvegardable>("a", &journal));
    Ref<TSauvegardable> b(Creer<TSauvegardable>("b", &journal));
    tache->AjouterSauvegardable(a.get());
    tache->AjouterSauvegardable(b.get());
    a->lever = true;
    EXPECT_THROW(tache->Sauvegarder(), EWriteError);
    EXPECT_EQ(journal, "a;a echec(écriture refusée);");

    // Through the schedule the exception stops in the task.
    Planifier(*tache);
    maintenant += 1.5 * UneHeure;
    Ref<IErreur> erreur;
    EXPECT_NO_THROW(tache->Executer(erreur));
    // The direct call and the scheduled one both count, although each ended in an exception.
    EXPECT_EQ(tache->GetNbSauvegardes(), 2);
}

// A run that is not allowed is kept as pending, and the active retry timer is the sign of it.
// SauvegarderSiEnAttente acts on that pending run only, so calling it with nothing pending is
// harmless.
TEST_F(TachesPlanifiees, RunNotAllowedToSaveIsRetriedEveryTenSecondsUntilOneSaves) {
    QString journal;
    auto tache = CreerPossede<TTacheSauvegardeTest>();
    Ref<TSauvegardable> a(Creer<TSauvegardable>("a", &journal));
    tache->AjouterSauvegardable(a.get());
    Planifier(*tache);
    EXPECT_FALSE(tache->TimerRelance()->Actif());

    tache->permis = false;
    tache->Sauvegarder();
    EXPECT_EQ(journal, "");
    // A refused run has saved nothing and is not counted, unlike a run that started and failed.
    EXPECT_EQ(tache->GetNbSauvegardes(), 0);
    ASSERT_TRUE(tache->TimerRelance()->Actif());
    EXPECT_EQ(tache->TimerRelance()->Intervalle(), 10000);

    tache->SauvegarderSiEnAttente();  // still not allowed: still pending
    EXPECT_TRUE(tache->TimerRelance()->Actif());
    tache->permis = true;
    tache->SauvegarderSiEnAttente();
    EXPECT_EQ(journal, "a;");
    EXPECT_FALSE(tache->TimerRelance()->Actif());
    tache->SauvegarderSiEnAttente();  // nothing pending
    EXPECT_EQ(journal, "a;");

    tache->permis = false;
    tache->Sauvegarder();
    EXPECT_TRUE(tache->TimerRelance()->Actif());
    // Without this, a retry could still save for a task that has been switched off.
    tache->SetActive(false);  // deactivation drops a pending retry
    EXPECT_FALSE(tache->TimerRelance()->Actif());
}

// In service mode there is no retry timer, so SauvegarderSiEnAttente goes through the schedule:
// nothing before the due time, one save after it.
TEST_F(TachesPlanifiees, ServiceModeBackupRunsPendingWorkThroughTheSchedule) {
    QString journal;
    auto tache = CreerPossede<TTacheSauvegardeTest>(true);
    EXPECT_EQ(tache->TimerRelance(), nullptr);
    Ref<TSauvegardable> a(Creer<TSauvegardable>("a", &journal));
    tache->AjouterSauvegardable(a.get());
    Planifier(*tache);
    tache->SauvegarderSiEnAttente();  // not due
    EXPECT_EQ(journal, "");
    maintenant += 1.5 * UneHeure;
    tache->SauvegarderSiEnAttente();
    EXPECT_EQ(journal, "a;");
}

TEST(TexteErreur, DetailLinesFollowAnEmptyLineAfterTheirHeading) {
    Ref<IErreur> e(Creer<TErreur>(u"Erreur"));
    Ref<IErreur> a(Creer<TErreur>(u"a"));
    // The error b sits under a, which sits under the main one. Nested results come out as flat
    // lines in depth order beneath a single heading; an error without results gives its message
    // alone, and a null error an empty text.
    a->AjouterResultat(Ref<IErreur>(Creer<TErreur>(u"b")).get());
    e->AjouterResultat(a.get());
    EXPECT_EQ(TTacheSauvegarde::TexteErreur(e.get()), u"Erreur\r\n\r\nDétail :\r\n\r\na\r\nb");
    EXPECT_EQ(TTacheSauvegarde::TexteErreur(Ref<IErreur>(Creer<TErreur>(u"seul")).get()), u"seul");
    EXPECT_EQ(TTacheSauvegarde::TexteErreur(nullptr), QString());
}

// --- Compaction ---

TEST(TTacheCompactage, GrowthPastEitherThresholdCallsForCompaction) {
    // The reference is 10000000 bytes, so the limits are 13000000 bytes (130 %) and 12097152 bytes
    // (2097152 of growth). Passing either one is enough: 12500000 stays under the percentage but
    // exceeds the growth limit. Both comparisons are strict, so a size exactly at the limit does
    // not trigger.
    struct Cas {
        const char* nom;
        int64_t taille;
        bool attendu;
    } cas[] = {
        {"plus de 2 Mo mais moins de 130 %", 12500000, true},
        {"ni l'un ni l'autre", 11000000, false},
        {"les deux", 13500000, true},
        {"juste le seuil", 10000000 + 2097152, false},
        {"un octet au-dela du seuil", 10000000 + 2097153, true},
        {"plus petit", 9000000, false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TTacheCompactage::DoitCompacter(c.taille, 10000000, 130, 2097152), c.attendu) << c.nom;
    // A growth limit of INT_MAX is out of reach here and leaves the percentage alone to decide:
    // 130 % of 1000 is 1300, which is not enough, while 1301 is.
    EXPECT_TRUE(TTacheCompactage::DoitCompacter(1301, 1000, 130, INT_MAX));
    EXPECT_FALSE(TTacheCompactage::DoitCompacter(1300, 1000, 130, INT_MAX));
    // Multiplying this size by 130 in 64 bits would overflow. Equal sizes mean no growth, so the
    // answer must be false.
    EXPECT_FALSE(TTacheCompactage::DoitCompacter(INT64_MAX, INT64_MAX, 130, 2097152));  // no overflow
}

namespace {

// A persisted base over a real file: its open network file is the one measured, and
// its full write replaces the file the safe way (beside it, flushed, renamed over),
// or fails as asked, leaving the old file.
class TFausseNetBase final : public INetBaseTaches, public IFichierNetBaseTaches {
public:
    explicit TFausseNetBase(QString chemin) : m_chemin(std::move(chemin)) {}
    ~TFausseNetBase() { Fermer(); }

    int echecsAVenir = 0;          // writes that raise before this many succeed
    bool refuserEcriture = false;  // a write the file object refuses ("disque plein")
    QByteArray contenuCompacte;    // what a full write puts in the file
    int ecritures = 0;
    bool sansFichier = false;

    void Remplir(int64_t taille) {
        // The network file is closed before the content changes and reopened afterwards, so the
        // size measured next is that of the new file.
        Fermer();
        QFile f(m_chemin);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QByteArray(taille, 'c'));
        f.close();
        Ouvrir();
    }
    QByteArray Contenu() const {
        QFile f(m_chemin);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // The base acts as its own file object; answering null imitates a base that has no file.
    IFichierNetBaseTaches* GetFichierNetBase() override { return sansFichier ? nullptr : this; }
    TFichierReseau* GetFichierReseau() override { return m_reseau.get(); }
    void EcrireBase(TStream* AFlux) override {
        EXPECT_EQ(AFlux, nullptr);
        ++ecritures;
        QSaveFile f(m_chemin);
        f.open(QIODevice::WriteOnly);
        // Half the content is written before any failure, so a failing write has really begun.
        // QSaveFile holds it in a temporary file, and cancelWriting drops that without touching
        // the old one.
        f.write(contenuCompacte.left(contenuCompacte.size() / 2));
        if (echecsAVenir > 0) {
            --echecsAVenir;
            f.cancelWriting();
            throw EExceptionEcritureFichier(QString("Erreur écriture base"));
        }
        // Unlike the counted failures, this one comes back at every attempt. It carries a nested
        // error, so a test can check that the detail reaches the top.
        if (refuserEcriture) {
            f.cancelWriting();
            Ref<IErreur> erreur(Creer<TErreur>(u"Erreur écriture base"));
            erreur->AjouterResultat(Ref<IResultat>(Creer<TErreur>(u"disque plein")).get());
            throw EExceptionEcritureFichier(Ref<IResultat>(erreur));
        }
        f.write(contenuCompacte.mid(contenuCompacte.size() / 2));
        // The network file is closed before the commit, because on Windows an open file can block
        // the rename over it. It is reopened before the result is examined, so the base has an
        // open file again even when the commit fails.
        Fermer();
        const bool ok = f.commit();
        Ouvrir();
        if (!ok) throw EExceptionEcritureFichier(QString("commit"));
    }

private:
    void Ouvrir() {
        m_reseau.reset(Creer<TFichierReseau>(m_chemin, GOF_LectureEcriture,
                                             ClasseFormatter<TBinaryFormatter>(), false, false, false));
    }
    void Fermer() { m_reseau.reset(); }

    QString m_chemin;
    Possede<TFichierReseau> m_reseau;
};

class TFausseListe : public IListeNetBasesTaches {
public:
    std::map<int, INetBaseTaches*> bases;
    bool lever = false;
    // An unknown number gives null, as for a base that is not loaded; lever imitates a list that
    // raises instead.
    INetBaseTaches* NetBaseDeNumero(int n) override {
        if (lever) throw EListError(QString("liste en panne"));
        auto it = bases.find(n);
        return it == bases.end() ? nullptr : it->second;
    }
};

// Collects the messages instead of displaying them, so tests can count and read what the user
// would have been shown.
class TApplicationTest : public TApplicationKestrany {
    ORV_CLASSE(TApplicationTest, TApplicationKestrany)
public:
    QStringList messages;
    void AfficherMessage(const QString& titre, const QString& message) override {
        messages << titre + "|" + message;
    }
};

constexpr int Ko = 1024;

// A compaction task for base 0 over a real file, with journals and an application.
class Compactage : public TachesPlanifiees {
protected:
    void SetUp() override {
        // The base fixture goes first, because the task created below takes its start date from
        // the test clock.
        TachesPlanifiees::SetUp();
        ASSERT_TRUE(dossier.isValid());
        base = std::make_unique<TFausseNetBase>(dossier.filePath("base.dat"));
        base->Remplir(10 * Ko);
        base->contenuCompacte = QByteArray(7 * Ko, 'k');
        liste.bases[0] = base.get();
        ancienneListe = DefinirListeNetBasesTaches(&liste);
        journaux = Creer<test::TJournauxTemoin>();
        TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, journaux.get());
        app = CreerPossede<TApplicationTest>();
        app->EnregistrerCommeInstance();
        // Base 0, every 15 minutes, with limits of 130 % and 20 Ko of growth. From the initial 10
        // Ko the percentage limit is 13 Ko, well below the growth limit at 30 Ko, so the
        // percentage decides in these tests.
        tache = CreerPossede<TTacheCompactage>(nullptr, 0, 15, 130, 20 * Ko);
    }
    void TearDown() override {
        // The task is destroyed first, while the application, journals, base list and clock are
        // still installed. The process-wide settings are then put back, so the next test starts
        // from the same state.
        tache.reset();
        app.reset();
        TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
        DefinirListeNetBasesTaches(ancienneListe);
        OptionsCommunProduits.tracetachecompactage = false;
        TachesPlanifiees::TearDown();
    }
    // Runs the task at its next due time.
    void Echeance() {
        // One second late puts the clock beyond the tolerance around the due time, so the run
        // really happens.
        maintenant = tache->GetProchaineExecution() + UneSeconde;
        Ref<IErreur> erreur;
        tache->Executer(erreur);
        // Even a failed compaction answers no error here, because a scheduled backup run reports
        // its errors itself.
        EXPECT_FALSE(erreur);
    }

    QTemporaryDir dossier;
    std::unique_ptr<TFausseNetBase> base;
    TFausseListe liste;
    IListeNetBasesTaches* ancienneListe = nullptr;
    Ref<test::TJournauxTemoin> journaux;
    Possede<TApplicationTest> app;
    Possede<TTacheCompactage> tache;
};

}  // namespace

TEST_F(Compactage, IsCreatedInactiveAndActivationMeasuresTheReferenceAndStartsTheGrid) {
    EXPECT_FALSE(tache->GetActive());
    EXPECT_EQ(tache->GetPeriode(), Duree(15.0 / 1440));
    EXPECT_DOUBLE_EQ(tache->GetDateDebut(), maintenant + 15 * UneMinute);
    EXPECT_TRUE(tache->PossedeSauvegardables());  // itself
    EXPECT_EQ(tache->GetTailleReference(), 0);

    // The start date set at creation would be 45 minutes old by now. Activation sets it again, to
    // 15 minutes from the current time, so the first run is always a full period away.
    maintenant += UneHeure;
    tache->SetActive(true);
    EXPECT_EQ(tache->GetTailleReference(), 10 * Ko);
    EXPECT_DOUBLE_EQ(tache->GetDateDebut(), maintenant + 15 * UneMinute);
    EXPECT_TRUE(tache->Timer()->Actif());
    // 5 % of 900000 ms is 45000 ms, below the one-minute cap.
    EXPECT_EQ(tache->Timer()->Intervalle(), 15 * 60000 + 45000);
}

TEST_F(Compactage, FileGrownPastThePercentageIsRewrittenWholeAndBecomesTheReference) {
    tache->SetActive(true);
    base->Remplir(13 * Ko);  // exactly 130 %: not past it
    Echeance();
    EXPECT_EQ(base->ecritures, 0);
    // One byte past 13 Ko crosses the strict limit, where exactly 13 Ko did not.
    base->Remplir(13 * Ko + 1);
    Echeance();
    EXPECT_EQ(base->ecritures, 1);
    EXPECT_EQ(base->Contenu(), base->contenuCompacte);
    EXPECT_EQ(tache->GetTailleReference(), 7 * Ko);
    // The first run counts as well, although it only measured the file and wrote nothing.
    EXPECT_EQ(tache->GetNbSauvegardes(), 2);
    EXPECT_TRUE(app->messages.isEmpty());
    EXPECT_TRUE(journaux->Evenements.isEmpty());  // traces are off
}

TEST_F(Compactage, DeactivationForgetsTheReferenceSoEarlierGrowthNeverTriggers) {
    tache->SetActive(true);
    tache->SetActive(false);
    EXPECT_EQ(tache->GetTailleReference(), 0);
    // Against the old reference of 10 Ko this would be 200 % and trigger a write. Activation
    // measures again and takes 20 Ko as the new reference, so the following run finds no growth.
    base->Remplir(20 * Ko);
    tache->SetActive(true);
    EXPECT_EQ(tache->GetTailleReference(), 20 * Ko);
    Echeance();
    EXPECT_EQ(base->ecritures, 0);
}

TEST_F(Compactage, FirstMeasuredRunSetsAMissingReference) {
    liste.bases.clear();
    tache->SetActive(true);  // the base is not there yet
    EXPECT_EQ(tache->GetTailleReference(), 0);
    liste.bases[0] = base.get();
    // With a reference of 0 there is nothing to compare with, so this run only records the 10 Ko
    // it measures and leaves the file alone.
    Echeance();
    EXPECT_EQ(tache->GetTailleReference(), 10 * Ko);
    EXPECT_EQ(base->ecritures, 0);
}

TEST_F(Compactage, SizeIsZeroAndTheRunSkippedWhenAnyPieceIsMissingOrFails) {
    EXPECT_EQ(tache->TailleFichier(), 10 * Ko);
    base->sansFichier = true;
    EXPECT_EQ(tache->TailleFichier(), 0);
    base->sansFichier = false;
    // An exception raised by the list is absorbed and becomes a size of 0, the same answer as for
    // a missing file, list or base.
    liste.lever = true;
    EXPECT_EQ(tache->TailleFichier(), 0);
    liste.lever = false;
    DefinirListeNetBasesTaches(nullptr);
    EXPECT_EQ(tache->TailleFichier(), 0);
    Ref<IErreur> erreur;
    // A size of 0 means the file could not be measured, so the run ends without writing and
    // without an error.
    tache->Sauvegarder(erreur);
    EXPECT_FALSE(erreur);
    EXPECT_EQ(base->ecritures, 0);
    auto autre = CreerPossede<TTacheCompactage>(nullptr, 3, 15, 130, 20 * Ko);
    DefinirListeNetBasesTaches(&liste);
    EXPECT_EQ(autre->TailleFichier(), 0);  // no base 3
}

TEST_F(Compactage, WriteThatFailsOnceIsTriedAgain) {
    tache->SetActive(true);
    base->Remplir(14 * Ko);
    // The second attempt belongs to the same run: two writes are counted, the file is replaced,
    // and nobody is told about the first failure.
    base->echecsAVenir = 1;
    Echeance();
    EXPECT_EQ(base->ecritures, 2);
    EXPECT_EQ(base->Contenu(), base->contenuCompacte);
    EXPECT_EQ(tache->GetTailleReference(), 7 * Ko);
    EXPECT_TRUE(app->messages.isEmpty());
}

TEST_F(Compactage, WriteThatFailsTwiceKeepsTheFileWholeAndIsJournaledAndReported) {
    tache->SetActive(true);
    base->Remplir(14 * Ko);
    const QByteArray avant = base->Contenu();
    // Both attempts of the run fail. The old content must survive, and the reference must stay at
    // 10 Ko so that the growth is still seen as growth next time.
    base->echecsAVenir = 2;
    Echeance();
    EXPECT_EQ(base->ecritures, 2);
    EXPECT_EQ(base->Contenu(), avant);
    EXPECT_EQ(tache->TailleFichier(), 14 * Ko);  // the open file is still the old one
    EXPECT_EQ(tache->GetTailleReference(), 10 * Ko);

    ASSERT_EQ(journaux->Evenements.size(), 1);
    EXPECT_TRUE(journaux->Evenements[0].startsWith(
        u"Base|Anomalie|Compactage Base|Le compactage de la base 0 a échoué"))
        << journaux->Evenements[0].toStdString();
    EXPECT_TRUE(journaux->Evenements[0].endsWith(u"Erreur écriture base|1"));
    ASSERT_EQ(app->messages.size(), 1);
    EXPECT_TRUE(
        app->messages[0].startsWith(u"TTacheSauvegarde.TraiterErreurSauvegarde|Erreur de "
                                    u"Sauvegarde\r\n\r\nDétail :\r\n\r\nLe compactage"));

    // The reference stayed, so the next due run tries again.
    Echeance();
    // The two planned failures are used up, so this run succeeds at its first attempt: three
    // writes in all, and no further message.
    EXPECT_EQ(base->ecritures, 3);
    EXPECT_EQ(base->Contenu(), base->contenuCompacte);
    EXPECT_EQ(app->messages.size(), 1);
}

// The task reports the error the failed write carries, with what the file object said.
TEST_F(Compactage, WriteRefusedByTheFileIsNotTakenForDoneAndItsErrorIsReported) {
    tache->SetActive(true);
    base->Remplir(14 * Ko);
    base->refuserEcriture = true;
    Ref<IErreur> erreur;
    // Called directly rather than through the schedule, this overload hands the error back instead
    // of reporting it, so the test can walk through its levels.
    tache->Sauvegarder(erreur);
    ASSERT_TRUE(erreur);
    EXPECT_EQ(base->ecritures, 2);
    // Three levels are expected: the compaction error, then the error carried by the failed write,
    // then the cause given by the file.
    ASSERT_EQ(erreur->NombreResultats(), 1);
    EXPECT_EQ(erreur->GetResultats()[0]->GetMessage(), u"Erreur écriture base");
    ASSERT_EQ(erreur->GetResultats()[0]->NombreResultats(), 1);
    EXPECT_EQ(erreur->GetResultats()[0]->GetResultats()[0]->GetMessage(), u"disque plein");
    EXPECT_EQ(base->Contenu().size(), 14 * Ko);
}

TEST_F(Compactage, TracesGiveTheSizesInTheEventJournal) {
    OptionsCommunProduits.tracetachecompactage = true;
    tache->SetActive(true);
    base->Remplir(14 * Ko);
    Echeance();
    // A successful compaction leaves one event with the reference (10 Ko), the size that triggered
    // it (14 Ko) and the size after the rewrite (7 Ko).
    ASSERT_EQ(journaux->Evenements.size(), 1);
    EXPECT_EQ(journaux->Evenements[0],
              u"Base|Informations|Compactage Base|Taille initiale 10 ko Taille déclenchement 14 ko Taille "
              u"compactée 7 ko|1");
}

TEST_F(Compactage, ErrorsAreNotShownWhenNoApplicationIsRegistered) {
    // Without a registered application the message has nowhere to go; the run must still finish,
    // and the failure must still reach the journal.
    app.reset();
    tache->SetActive(true);
    base->Remplir(14 * Ko);
    base->echecsAVenir = 2;
    EXPECT_NO_FATAL_FAILURE(Echeance());
    EXPECT_EQ(journaux->Evenements.size(), 1);
}

TEST_F(Compactage, SuspensionsNestAndASuspendedRunWaitsForItsRetry) {
    tache->SetActive(true);
    tache->Suspendre(true);
    tache->Suspendre(true);
    // Suspensions are counted: two taken and one released leave the task suspended.
    tache->Suspendre(false);
    EXPECT_TRUE(tache->EstSuspendue());
    tache->Suspendre(false);
    // If this extra release took the count to -1, the next Suspendre(true) would only bring it
    // back to 0 and the task would not be suspended.
    tache->Suspendre(false);  // never below 0
    EXPECT_FALSE(tache->EstSuspendue());
    tache->Suspendre(true);
    EXPECT_TRUE(tache->EstSuspendue());
    tache->Suspendre(false);
    EXPECT_FALSE(tache->EstSuspendue());

    base->Remplir(14 * Ko);
    tache->Suspendre(true);
    // The run is due and the file has grown past the limit, but the suspension turns it into a
    // pending run held by the retry timer.
    Echeance();
    EXPECT_EQ(base->ecritures, 0);
    EXPECT_TRUE(tache->TimerRelance()->Actif());

    // The holder of the suspension lets the pending run through, and keeps it.
    tache->SauvegarderSiEnAttente();
    EXPECT_EQ(base->ecritures, 1);
    EXPECT_TRUE(tache->EstSuspendue());
    EXPECT_FALSE(tache->TimerRelance()->Actif());

    tache->Suspendre(false);
    tache->SauvegarderSiEnAttente();  // not suspended: nothing
    EXPECT_EQ(base->ecritures, 1);
}

// --- Globals ---

namespace {

// Variables at namespace scope start as null, which the test relies on when it checks an element
// nobody has written.
TBaseXi* g_bases[4];
TBaseXi* g_autres[3];
TBaseXi* g_base2;

class TMajGlobalesTest : public TMajGlobalesTablesXi {
protected:
    void DeclarerGlobales() override {
        DeclarerGlobaleBase(g_bases);
        DeclarerGlobaleBase(g_autres);
        // A single variable is declared as a range: first base number 2, its address, and a length
        // of 1. Only updates for base 2 reach it.
        FGlobales.push_back({2, &g_base2, 1});
    }
};

}  // namespace

TEST(TMajGlobalesTablesXi, FreeingABaseClearsItsElementOfEveryDeclaredArrayOnly) {
    // Made-up addresses that serve as distinct values; the test compares them and never follows
    // them.
    auto* b2 = reinterpret_cast<TBaseXi*>(0x1000);
    auto* b3 = reinterpret_cast<TBaseXi*>(0x2000);
    Ref<IMajGlobalesTablesXi> maj(Creer<TMajGlobalesTest>());
    maj->MettreAJour(2, b2);
    // Index 3 exists in g_bases, which has four elements, but not in g_autres, which has three, so
    // only the first array receives this pointer.
    maj->MettreAJour(3, b3);
    EXPECT_EQ(g_bases[2], b2);
    EXPECT_EQ(g_autres[2], b2);
    EXPECT_EQ(g_base2, b2);
    EXPECT_EQ(g_bases[3], b3);
    EXPECT_EQ(g_autres[0], nullptr);

    maj->MettreAJour(3, nullptr);
    EXPECT_EQ(g_bases[3], nullptr);
    EXPECT_EQ(g_bases[2], b2);
    EXPECT_EQ(g_autres[2], b2);
    EXPECT_EQ(g_base2, b2);

    maj->MettreAJour(5, b3);  // beyond every array: nothing written
    // A negative number must be rejected as well, since it would otherwise write in front of the
    // arrays.
    maj->MettreAJour(-1, b3);
    for (auto* b : g_bases) EXPECT_NE(b, b3);
    for (auto* b : g_autres) EXPECT_NE(b, b3);
    maj->MettreAJour(2, nullptr);
    EXPECT_EQ(g_base2, nullptr);
}

TEST(Duree, WholeUnitsConvertBothWaysRoundedToTheNearest) {
    TypeDuree d;
    // The second argument is the number of units in a day: 15 units of 1/1440 day are 15 minutes,
    // which read back as 900000 when the day is cut into milliseconds.
    EntierVersDuree(d, 1440, 15);
    EXPECT_DOUBLE_EQ(d.FValeur, 15.0 / 1440);
    EXPECT_EQ(DureeVersEntier(d, 86400000), 900000);
    EXPECT_EQ(DureeVersEntier(Duree(1.4 / 86400000), 86400000), 1);
    EXPECT_EQ(DureeVersEntier(Duree(1.6 / 86400000), 86400000), 2);
    // A duration that is not a number gives 0, and one too large for the result is held at the
    // largest value, because converting such doubles straight to an integer is undefined in C++.
    EXPECT_EQ(DureeVersEntier(Duree(std::nan("")), 1440), 0);
    EXPECT_EQ(DureeVersEntier(Duree(1e300), int64_t{1440}), INT64_MAX);
}
