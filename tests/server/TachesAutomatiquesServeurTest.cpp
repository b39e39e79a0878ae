#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "foundation/runtime/Extensions.h"
#include "foundation/settings/OptionsDebug.h"
#include "model/interfaces/ContexteAppel.h"
#include "persistance/NetBaseTrans.h"
#include "server/TachesAutomatiquesServeur.h"
#include "services/registry/ExecutionTachesAutomatiques.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/JournauxTemoin.h"
#include "support/NetBaseFactice.h"
#include "support/ParametresBaseFactices.h"

using namespace orv;

namespace {

constexpr int64_t cHeureMs = 3600000;
constexpr int64_t cJourMs = 24 * cHeureMs;
const TDateTime cLundi = EncodeDate(2026, 12, 14);

TDateTime A(int AHeure, int AMinute = 0, int ASeconde = 0, int AMs = 0) {
    return EncodeTime(AHeure, AMinute, ASeconde, AMs);
}

// Records the automatic runs asked for.
class TExecutionTemoin : public TObjetInterfacable,
                         public virtual IExecutionImportExportAutoASCII,
                         public virtual IExecutionExportsAutomatiques {
    ORV_INTERFACES(TObjetInterfacable, IExecutionImportExportAutoASCII, IExecutionExportsAutomatiques)
public:
    TExecutionTemoin() : TObjetInterfacable(true) {}
    void ExporterAutoASCII(TypeExportAsciiAutomatique AType, TypeFrequenceImportExport AFrequence) override {
        Appels << QStringLiteral("ascii %1 %2").arg(int(AType)).arg(int(AFrequence));
    }
    void ImporterAutoASCII(TypeImportAsciiAutomatique AType, TypeFrequenceImportExport AFrequence) override {
        Appels << QStringLiteral("import %1 %2").arg(int(AType)).arg(int(AFrequence));
        if (Horloge) Quand.push_back(Horloge->Maintenant());
        if (PendantImport) PendantImport();
    }
    void ExporterAutoICAL(TypeGenreRessourceGrilleImp AType, TypeFrequenceImportExport AFrequence) override {
        Appels << QStringLiteral("ical %1 %2").arg(int(AType)).arg(int(AFrequence));
        if (Base) Appelants.push_back(AppelantDe(Base));
    }
    void ExporterAutoSQL(const QString& ARepertoire, TypeFrequenceImportExport) override {
        Appels << QStringLiteral("sql ") + ARepertoire;
    }
    void ExporterAutoSemravel(const QString& ARepertoire, TypeFrequenceImportExport) override {
        Appels << QStringLiteral("semravel ") + ARepertoire;
    }
    QStringList Appels;
    const TBaseXi* Base = nullptr;  // when set, who each iCal export runs for
    std::vector<TypeAppelant> Appelants;
    IFabriqueMinuteries* Horloge = nullptr;  // when set, when each import runs
    std::vector<TDateTime> Quand;
    std::function<void()> PendantImport;  // what happens while an import runs
};

// Timers over a virtual clock that tick a fraction of their interval early, as a system
// that groups wake-ups may: ordinary ones by AOrdinaires, precise ones by APrecises.
class TMinuteriesEnAvance : public IFabriqueMinuteries {
public:
    TMinuteriesEnAvance(TMinuteriesVirtuelles& AHorloge, double AOrdinaires, double APrecises)
        : FHorloge(AHorloge), FOrdinaires(AOrdinaires), FPrecises(APrecises) {}
    using IFabriqueMinuteries::CreerMinuterie;
    std::unique_ptr<IMinuterie> CreerMinuterie(int32_t AIntervalleMs, IEcouteurMinuterie& ACible,
                                               TPrecisionMinuterie APrecision) override {
        return std::make_unique<TMinuterie>(
            FHorloge, AIntervalleMs, ACible,
            APrecision == TPrecisionMinuterie::Precise ? FPrecises : FOrdinaires);
    }
    TDateTime Maintenant() override { return FHorloge.Maintenant(); }

private:
    class TMinuterie : public IMinuterie, private IEcouteurMinuterie {
    public:
        TMinuterie(TMinuteriesVirtuelles& AHorloge, int32_t AMs, IEcouteurMinuterie& ACible, double AAvance)
            : IMinuterie(ACible),
              FAvance(AAvance),
              FIntervalle(AMs),
              FInterne(AHorloge.CreerMinuterie(Raccourci(AMs), *this)) {}
        void SetIntervalle(int32_t AMs) override {
            FIntervalle = AMs;
            FInterne->SetIntervalle(Raccourci(AMs));
        }
        int32_t Intervalle() const override { return FIntervalle; }
        void SetActif(bool AActif) override { FInterne->SetActif(AActif); }
        bool Actif() const override { return FInterne->Actif(); }

    private:
        int32_t Raccourci(int32_t AMs) const { return std::max<int32_t>(1, AMs - int32_t(AMs * FAvance)); }
        void Tick(IMinuterie&) override { IMinuterie::Tick(); }
        double FAvance;
        int32_t FIntervalle;
        std::unique_ptr<IMinuterie> FInterne;
    };
    TMinuteriesVirtuelles& FHorloge;
    double FOrdinaires, FPrecises;
};

// The scheduler over a tasks block of its own, on a virtual clock starting at ADebut; the
// backups and archives it runs are recorded with their time.
class TachesAutomatiquesServeur : public ::testing::Test {
protected:
    struct TExecution {
        bool Sauvegarde;
        TDateTime Quand;
    };

    // AAvance: the timers tick early (ordinary ones, then precise ones), see TMinuteriesEnAvance.
    void Creer(TDateTime ADebut, std::pair<double, double> AAvance = {}) {
        Taches = nullptr;
        Horloge = std::make_unique<TMinuteriesVirtuelles>(ADebut);
        EnAvance = std::make_unique<TMinuteriesEnAvance>(*Horloge, AAvance.first, AAvance.second);
        Taches = Ref<TTachesAutomatiquesServeur>(orv::Creer<TTachesAutomatiquesServeur>(EnAvance.get()));
        Taches->Parametres = [this] { return &Bloc; };
        Taches->PlanningEnService = [this] { return EnService; };
        Taches->EffectuerSauvegardeOuArchivage = [this](bool ASauvegarde) {
            Executions.push_back({ASauvegarde, Horloge->Maintenant()});
            return true;
        };
    }
    void SetUp() override {
        Bloc.SetPersistance(&Persistance);
        Journaux = orv::Creer<test::TJournauxTemoin>();
        TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                           static_cast<IJournauxEvenements*>(Journaux.get()));
    }
    void TearDown() override {
        TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
        TSingletonDictionnaireExtensions::SupprimerExtension(IExecutionImportExportAutoASCII::IID);
        TSingletonDictionnaireExtensions::SupprimerExtension(IExecutionExportsAutomatiques::IID);
        Taches = nullptr;
        Bloc.SetPersistance(nullptr);
        OptionsDebug.SauvegardeEnMinutes = false;
    }
    void Sauvegarde(bool AActive, uint32_t AFrequence, TDateTime AProchaine) {
        Bloc.SetSauvegardeServeur({AActive, AFrequence, QStringLiteral("Sauvegardes"), AProchaine});
    }
    void Archivage(bool AActif, TDateTime AHeure, TDateTime AProchain) {
        TypeParametresArchivage a;
        a.ArchivageActif = AActif;
        a.HeureArchivage = AHeure;
        a.NombreArchives = 3;
        a.RepertoireArchivage = QStringLiteral("Archives");
        a.DateProchainArchivage = AProchain;
        Bloc.SetArchivageServeur(a);
    }
    // Commands the block recorded since the last call.
    size_t NouvellesCommandes() {
        const size_t n = Persistance.Commandes.size() - FCommandesVues;
        FCommandesVues = Persistance.Commandes.size();
        return n;
    }

    test::TPersistanceParametresFactice Persistance;
    TParametresTaches Bloc;
    std::unique_ptr<TMinuteriesVirtuelles> Horloge;
    std::unique_ptr<TMinuteriesEnAvance> EnAvance;
    Ref<TTachesAutomatiquesServeur> Taches;
    Ref<test::TJournauxTemoin> Journaux;
    std::vector<TExecution> Executions;
    bool EnService = true;

private:
    size_t FCommandesVues = 0;
};

TEST(EcheancesTachesAutomatiques, ADailyTimeIsTodayOrTomorrowWhenNotLaterThanNow) {
    const struct {
        TDateTime heure, maintenant, echeance;
        int32_t intervalle;
    } cas[] = {
        // Archive at 02:00 armed at 01:59: today; at 02:00:00.500, tomorrow.
        {A(2), cLundi + A(1, 59), cLundi + A(2), 60000},
        {A(2), cLundi + A(2, 0, 0, 500), cLundi + 1 + A(2), int32_t(cJourMs - 500)},
        // Exactly now is not later than now.
        {A(10), cLundi + A(10), cLundi + 1 + A(10), int32_t(cJourMs)},
        // A time carrying a date part counts by its time of day only.
        {EncodeDate(2013, 2, 12) + A(23, 30), cLundi + A(8), cLundi + A(23, 30),
         int32_t(15 * cHeureMs + 1800000)},
    };
    for (const auto& c : cas) {
        EXPECT_NEAR(ProchaineEcheanceJournaliere(c.heure, c.maintenant), c.echeance, 1e-9);
        EXPECT_EQ(IntervalleJusqua(ProchaineEcheanceJournaliere(c.heure, c.maintenant), c.maintenant),
                  c.intervalle);
    }
    // Never 0 nor beyond what a timer takes.
    EXPECT_EQ(IntervalleJusqua(cLundi, cLundi + 1), 1);
    EXPECT_EQ(IntervalleJusqua(cLundi + 40, cLundi), cIntervalleMaximumMs);
    EXPECT_EQ(IntervalleHeures(12), int32_t(12 * cHeureMs));
    EXPECT_EQ(IntervalleHeures(100000), cIntervalleMaximumMs);
}

// Started at 14:00 with a backup due at 09:00: one backup at once, the next an interval
// later; the new date is stored at once, even on a read, so a restart does not run it again.
TEST_F(TachesAutomatiquesServeur, AMissedBackupRunsAtOnceThenEveryFrequency) {
    Creer(cLundi + A(14));
    Sauvegarde(true, 4, cLundi + A(9));
    NouvellesCommandes();

    Taches->ReplanifierSauvegarde(true);
    ASSERT_EQ(Executions.size(), 1u);
    EXPECT_TRUE(Executions[0].Sauvegarde);
    EXPECT_NEAR(Taches->EcheanceSauvegarde(), cLundi + A(18), 1e-9);
    EXPECT_TRUE(Taches->TimerSauvegarde().Actif());
    EXPECT_EQ(Taches->TimerSauvegarde().Intervalle(), int32_t(4 * cHeureMs));
    EXPECT_EQ(NouvellesCommandes(), 1u);
    EXPECT_NEAR(Bloc.SauvegardeServeur().DateProchaineSauvegarde, cLundi + A(18), 1e-9);
    // Read again (a restart): nothing is due.
    Taches->ReplanifierSauvegarde(true);
    EXPECT_EQ(Executions.size(), 1u);
    EXPECT_EQ(NouvellesCommandes(), 0u);

    Horloge->Avancer(4 * cHeureMs - 1);
    EXPECT_EQ(Executions.size(), 1u);
    Horloge->Avancer(1);
    ASSERT_EQ(Executions.size(), 2u);
    EXPECT_NEAR(Executions[1].Quand, cLundi + A(18), 1e-9);
    EXPECT_NEAR(Bloc.SauvegardeServeur().DateProchaineSauvegarde, cLundi + A(22), 1e-9);
    EXPECT_EQ(NouvellesCommandes(), 1u);
    EXPECT_EQ(Taches->TimerSauvegarde().Intervalle(), int32_t(4 * cHeureMs));
    // Nothing else ran on the way (the archive is off).
    Horloge->Avancer(4 * cHeureMs);
    EXPECT_EQ(Executions.size(), 3u);
}

TEST_F(TachesAutomatiquesServeur, ADueTimeAheadIsWaitedForAndAFrequencyOverADayIsKept) {
    // Backup every 24 hours armed at 10:00: due 10:00 the next day, nothing runs now.
    Creer(cLundi + A(10));
    Sauvegarde(true, 24, cLundi + 1 + A(10));
    Taches->ProgrammerTimerSauvegarde(true);
    EXPECT_TRUE(Executions.empty());
    EXPECT_EQ(Taches->TimerSauvegarde().Intervalle(), int32_t(cJourMs));

    // Every 48 hours: the whole difference, not its time of day.
    Sauvegarde(true, 48, cLundi + 2 + A(10));
    Taches->ProgrammerTimerSauvegarde(true);
    EXPECT_EQ(Taches->TimerSauvegarde().Intervalle(), int32_t(2 * cJourMs));
    Horloge->Avancer(cJourMs);
    EXPECT_TRUE(Executions.empty());
    Horloge->Avancer(cJourMs);
    EXPECT_EQ(Executions.size(), 1u);

    // Inactive: the timer stays off, whatever the date.
    Sauvegarde(false, 4, cLundi);
    Taches->ProgrammerTimerSauvegarde(false);
    EXPECT_FALSE(Taches->TimerSauvegarde().Actif());
    EXPECT_EQ(Executions.size(), 1u);
}

TEST_F(TachesAutomatiquesServeur, SauvegardeEnMinutesCountsTheFrequencyInMinutes) {
    OptionsDebug.SauvegardeEnMinutes = true;
    Creer(cLundi + A(14));
    Sauvegarde(true, 4, cLundi);
    Taches->ProgrammerTimerSauvegarde(false);
    EXPECT_EQ(Executions.size(), 1u);
    EXPECT_EQ(Taches->TimerSauvegarde().Intervalle(), 4 * 60000);
    // Not on a read: stored at once.
    EXPECT_NEAR(Bloc.SauvegardeServeur().DateProchaineSauvegarde, cLundi + A(14, 4), 1e-9);
    Horloge->Avancer(4 * 60000);
    EXPECT_EQ(Executions.size(), 2u);
}

TEST_F(TachesAutomatiquesServeur, TheArchiveRunsOnceADayAtItsTimeAndTicksAreToldApartByTag) {
    Creer(cLundi + A(1, 59));
    Archivage(true, A(2), cLundi + A(2));
    Sauvegarde(true, 6, cLundi + A(3));
    NouvellesCommandes();
    Taches->ReplanifierSauvegarde(true);
    Taches->ReplanifierArchivage(true);
    EXPECT_TRUE(Executions.empty());
    EXPECT_EQ(Taches->TimerArchivage().Intervalle(), 60000);

    Horloge->Avancer(60000);
    ASSERT_EQ(Executions.size(), 1u);
    EXPECT_FALSE(Executions[0].Sauvegarde);
    EXPECT_NEAR(Bloc.ArchivageServeur().DateProchainArchivage, cLundi + 1 + A(2), 1e-9);
    EXPECT_EQ(Taches->TimerArchivage().Intervalle(), int32_t(cJourMs));
    Horloge->Avancer(cHeureMs);
    ASSERT_EQ(Executions.size(), 2u);
    EXPECT_TRUE(Executions[1].Sauvegarde);
    EXPECT_EQ(NouvellesCommandes(), 2u);

    // An archive date missed while the server was off: made at once, re-dated to its time,
    // and the date stored, so that the next read (a restart) makes none.
    Archivage(true, A(2), cLundi - 3);
    Taches->ReplanifierArchivage(true);
    ASSERT_EQ(Executions.size(), 3u);
    EXPECT_FALSE(Executions[2].Sauvegarde);
    EXPECT_NEAR(Taches->EcheanceArchivage(), cLundi + 1 + A(2), 1e-9);
    EXPECT_NEAR(Bloc.ArchivageServeur().DateProchainArchivage, cLundi + 1 + A(2), 1e-9);
    Taches->ReplanifierArchivage(true);
    EXPECT_EQ(Executions.size(), 3u);

    // Closing the planning disarms both.
    Taches->Desarmer();
    EXPECT_FALSE(Taches->TimerSauvegarde().Actif());
    EXPECT_FALSE(Taches->TimerArchivage().Actif());
    Horloge->Avancer(2 * cJourMs);
    EXPECT_EQ(Executions.size(), 3u);
}

TEST_F(TachesAutomatiquesServeur, ChangedBackupSettingsAreTakenAtTheNextRefresh) {
    Creer(cLundi + A(14));
    Sauvegarde(true, 4, cLundi + A(16));
    Taches->ReplanifierSauvegarde(true);
    EXPECT_EQ(Taches->TimerSauvegarde().Intervalle(), int32_t(2 * cHeureMs));
    Sauvegarde(true, 4, cLundi + A(15));
    Taches->Rafraichir();
    EXPECT_EQ(Taches->TimerSauvegarde().Intervalle(), int32_t(cHeureMs));
    Sauvegarde(false, 4, cLundi + A(15));
    Taches->Rafraichir();
    EXPECT_FALSE(Taches->TimerSauvegarde().Actif());
    // No planning in service: the refresh leaves everything as it is.
    EnService = false;
    Sauvegarde(true, 4, cLundi + A(15));
    Taches->Rafraichir();
    EXPECT_FALSE(Taches->TimerSauvegarde().Actif());
}

class TBaseVideTaches : public TBaseXi {
public:
    TBaseVideTaches() : TBaseXi(0) {}
    void DeclarerTables() override {}
};

// A commit of the followed base asks for one refresh, run after the commit is over;
// a simulation or a nested transaction asks for none.
TEST_F(TachesAutomatiquesServeur, ACommitOfTheServedBaseIsFollowedByARefresh) {
    Creer(cLundi + A(14));
    Sauvegarde(true, 4, cLundi + A(16));
    Taches->ProgrammerTimerSauvegarde(true);
    auto base = TBaseXi::Creer<TBaseVideTaches>();
    TNetBaseTrans net(0, nullptr, Ref<IPersonnalisationNetBase>(orv::Creer<test::TPersonnalisationFactice>()),
                      0, base.get());
    Taches->SuivreBase(&net);
    const auto valider = [&](bool ASimulation) {
        Ref<ITransactionBase> t;
        net.DebuterTransaction(ASimulation, t);
        ASimulation ? t->Annuler() : t->Valider();
    };

    Sauvegarde(true, 4, cLundi + A(15));
    valider(true);
    Horloge->Avancer(1);
    EXPECT_EQ(Taches->TimerSauvegarde().Intervalle(), int32_t(2 * cHeureMs));
    valider(false);
    EXPECT_EQ(Taches->TimerSauvegarde().Intervalle(), int32_t(2 * cHeureMs)) << "not inside the commit";
    Horloge->Avancer(1);
    EXPECT_EQ(Taches->TimerSauvegarde().Intervalle(), int32_t(cHeureMs - 2));
    Taches->SuivreBase(nullptr);
}

// Only a fixed time or a regular interval arms a timer of the automatic work.
TEST_F(TachesAutomatiquesServeur, EachAutomaticTimerIsArmedByItsFrequency) {
    using F = TypeFrequenceImportExport;
    Creer(cLundi + A(14));
    const struct {
        bool actif;
        F frequence;
        bool arme;
        int32_t intervalle;
    } cas[] = {
        {true, F::FE_HeureFixe, true, int32_t(6 * cHeureMs)},  // 20:00
        {true, F::FE_IntervalleRegulier, true, int32_t(3 * cHeureMs)},
        {true, F::FE_Enregistrement, false, 0},
        {true, F::FE_Fermeture, false, 0},
        {false, F::FE_IntervalleRegulier, false, 0},
    };
    for (const auto& c : cas) {
        TParametresExportAutoASCII e;
        e.Actif = c.actif;
        e.Frequence = c.frequence;
        e.Heure = A(20);
        e.Intervalle = 3;
        Bloc.SetExportAutoASCII(TypeExportAsciiAutomatique::teaSalle, e);
        TParametresImportAutoASCII i;
        i.Actif = c.actif;
        i.Frequence = c.frequence;
        i.Heure = A(20);
        i.Intervalle = 3;
        Bloc.SetImportAutoASCII(TypeImportAsciiAutomatique::tiaStage, i);
        TParametresExportAutoICAL ical;
        ical.Actif = c.actif;
        ical.Frequence = c.frequence;
        ical.Heure = A(20);
        ical.Intervalle = 3;
        Bloc.SetExportAutoICAL(TypeGenreRessourceGrilleImp::MaitreDeStageImp, ical);
        TParametresExportAutoSQL sql = Bloc.ExportAutoSQL();
        sql.Actif = c.actif;
        sql.Frequence = c.frequence;
        sql.Heure = A(20);
        sql.Intervalle = 3;
        Bloc.SetExportAutoSQL(sql);
        TParametresExportAutoSemravel semravel = Bloc.ExportAutoSemravel();
        semravel.Actif = c.actif;
        semravel.Frequence = c.frequence;
        semravel.Heure = A(20);
        semravel.Intervalle = 3;
        Bloc.SetExportAutoSemravel(semravel);
        Taches->ProgrammerTachesAutomatiques();
        for (const IMinuterie* t :
             {&Taches->TimerExportAutoASCII(TypeExportAsciiAutomatique::teaSalle),
              &Taches->TimerImportAutoASCII(TypeImportAsciiAutomatique::tiaStage),
              &Taches->TimerExportAutoICAL(TypeGenreRessourceGrilleImp::MaitreDeStageImp),
              &Taches->TimerExportAutoSQL(), &Taches->TimerExportAutoSemravel()}) {
            EXPECT_EQ(t->Actif(), c.arme) << int(c.frequence) << c.actif;
            if (c.arme) {
                EXPECT_EQ(t->Intervalle(), c.intervalle) << int(c.frequence);
            }
        }
        // The other kinds keep their defaults: at closing, never on a timer.
        EXPECT_FALSE(Taches->TimerExportAutoASCII(TypeExportAsciiAutomatique::teaMatiere).Actif());
    }
}

// The refresh runs at every commit: an unchanged timer keeps its countdown, so that a
// regular interval still comes round on a busy server; a change re-arms it.
TEST_F(TachesAutomatiquesServeur, ARefreshRearmsOnlyWhatChanged) {
    Creer(cLundi + A(14));
    TParametresExportAutoASCII e;
    e.Actif = true;
    e.Frequence = TypeFrequenceImportExport::FE_IntervalleRegulier;
    e.Intervalle = 2;
    Bloc.SetExportAutoASCII(TypeExportAsciiAutomatique::teaCours, e);
    Taches->Rafraichir();
    const int64_t rearmements = Taches->NombreRearmements();
    for (int i = 0; i < 119; ++i) {
        Horloge->Avancer(60000);
        Taches->Rafraichir();
    }
    EXPECT_EQ(Taches->NombreRearmements(), rearmements);
    EXPECT_TRUE(Journaux->Evenements.isEmpty());
    Horloge->Avancer(60000);
    // The tick: nothing runs the exports here, so it is journaled and skipped; re-armed.
    ASSERT_EQ(Journaux->Evenements.size(), 1);
    EXPECT_EQ(Journaux->Evenements[0],
              u"Export|Avertissement|Export texte automatique (Cours) : rien ne l'exécute sur ce serveur, "
              u"elle est ignorée.|Tâche ignorée|0"_qs);
    EXPECT_EQ(Taches->NombreRearmements(), rearmements + 1);

    e.Intervalle = 1;
    Bloc.SetExportAutoASCII(TypeExportAsciiAutomatique::teaCours, e);
    Taches->Rafraichir();
    EXPECT_EQ(Taches->NombreRearmements(), rearmements + 2);
    EXPECT_EQ(Taches->TimerExportAutoASCII(TypeExportAsciiAutomatique::teaCours).Intervalle(),
              int32_t(cHeureMs));
}

TEST_F(TachesAutomatiquesServeur, TicksCallTheAutomaticRunsOfTheirKind) {
    Creer(cLundi + A(14));
    const Ref<TExecutionTemoin> execution(orv::Creer<TExecutionTemoin>());
    TSingletonDictionnaireExtensions::AjouterExtension(
        IExecutionImportExportAutoASCII::IID, static_cast<IExecutionImportExportAutoASCII*>(execution.get()));
    TSingletonDictionnaireExtensions::AjouterExtension(
        IExecutionExportsAutomatiques::IID, static_cast<IExecutionExportsAutomatiques*>(execution.get()));
    using F = TypeFrequenceImportExport;
    TParametresImportAutoASCII i;
    i.Actif = true;
    i.Frequence = F::FE_HeureFixe;
    i.Heure = A(14, 30);
    Bloc.SetImportAutoASCII(TypeImportAsciiAutomatique::tiaCursus, i);
    TParametresExportAutoICAL ical;
    ical.Actif = true;
    ical.Frequence = F::FE_IntervalleRegulier;
    ical.Intervalle = 1;
    Bloc.SetExportAutoICAL(TypeGenreRessourceGrilleImp::SalleImp, ical);
    TParametresExportAutoSemravel semravel = Bloc.ExportAutoSemravel();
    semravel.Actif = true;
    semravel.Frequence = F::FE_IntervalleRegulier;
    semravel.Intervalle = 1;
    semravel.Repertoire = QStringLiteral("notes");
    Bloc.SetExportAutoSemravel(semravel);
    Taches->ProgrammerTachesAutomatiques();

    Horloge->Avancer(cHeureMs);
    EXPECT_EQ(execution->Appels, (QStringList{u"import 6 2"_qs, u"ical 5 3"_qs, u"semravel notes"_qs}));
    // The fixed time is due again tomorrow; the others every hour.
    EXPECT_EQ(Taches->TimerImportAutoASCII(TypeImportAsciiAutomatique::tiaCursus).Intervalle(),
              int32_t(cJourMs));
    EXPECT_TRUE(Taches->TimerExportAutoSemravel().Actif());
    EXPECT_TRUE(Journaux->Evenements.isEmpty());
}

// A run serves events while it reads its file and between its batches of lines: a tick that
// comes meanwhile waits for the run to end and is not lost.
TEST_F(TachesAutomatiquesServeur, ATickThatComesWhileARunServesWaitsForTheRun) {
    Creer(cLundi + A(14));
    const Ref<TExecutionTemoin> execution(orv::Creer<TExecutionTemoin>());
    TSingletonDictionnaireExtensions::AjouterExtension(
        IExecutionImportExportAutoASCII::IID, static_cast<IExecutionImportExportAutoASCII*>(execution.get()));
    TSingletonDictionnaireExtensions::AjouterExtension(
        IExecutionExportsAutomatiques::IID, static_cast<IExecutionExportsAutomatiques*>(execution.get()));
    using F = TypeFrequenceImportExport;
    TParametresImportAutoASCII i;
    i.Actif = true;
    i.Frequence = F::FE_HeureFixe;
    i.Heure = A(14, 30);
    Bloc.SetImportAutoASCII(TypeImportAsciiAutomatique::tiaCursus, i);
    TParametresExportAutoICAL ical;
    ical.Actif = true;
    ical.Frequence = F::FE_IntervalleRegulier;
    ical.Intervalle = 1;
    Bloc.SetExportAutoICAL(TypeGenreRessourceGrilleImp::SalleImp, ical);
    Sauvegarde(true, 1, cLundi + A(15));
    Taches->ProgrammerTimerSauvegarde(true);
    Taches->ProgrammerTachesAutomatiques();
    // The import at 14:30 lasts 40 minutes: the iCal export and the backup fall due in it.
    QStringList pendant;
    bool sauvegardePendant = true;
    execution->PendantImport = [&] {
        Horloge->Avancer(40 * 60000);
        pendant = execution->Appels;
        sauvegardePendant = !Executions.empty();
        execution->PendantImport = nullptr;
    };
    Horloge->Avancer(80 * 60000);
    EXPECT_EQ(pendant, QStringList{u"import 6 2"_qs});
    EXPECT_FALSE(sauvegardePendant);
    EXPECT_EQ(execution->Appels, (QStringList{u"import 6 2"_qs, u"ical 5 3"_qs}));
    ASSERT_EQ(Executions.size(), 1u);
    EXPECT_TRUE(Executions[0].Sauvegarde);
}

// A tick's work is the server's own: it runs for the supervisor, named on the base it works
// on; the same export started without naming anyone raises, as no right falls back on the
// server's.
TEST_F(TachesAutomatiquesServeur, ATicksWorkRunsAsTheSupervisorByName) {
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.Enregistrer(utilisateurs.Profil(u"Planning"_qs, u"4000"_qs));
    const uint32_t superviseur = utilisateurs.Ident(utilisateurs.Utilisateurs().NumeroSuperviseur());
    TBaseXi* base = utilisateurs.Base.get();
    Creer(cLundi + A(14));
    Taches->BaseServie = [base] { return base; };
    const Ref<TExecutionTemoin> execution(orv::Creer<TExecutionTemoin>());
    execution->Base = base;
    TSingletonDictionnaireExtensions::AjouterExtension(
        IExecutionExportsAutomatiques::IID, static_cast<IExecutionExportsAutomatiques*>(execution.get()));
    TParametresExportAutoICAL ical;
    ical.Actif = true;
    ical.Frequence = TypeFrequenceImportExport::FE_IntervalleRegulier;
    ical.Intervalle = 1;
    Bloc.SetExportAutoICAL(TypeGenreRessourceGrilleImp::SalleImp, ical);
    Taches->ProgrammerTachesAutomatiques();

    Horloge->Avancer(cHeureMs);
    ASSERT_EQ(execution->Appelants.size(), 1u);
    EXPECT_EQ(execution->Appelants[0].Ident, superviseur);
    EXPECT_EQ(execution->Appelants[0].Login.VersChaine(), QString::fromUtf16(LoginSuperviseur));
    EXPECT_EQ(AppelCourant(), nullptr);

    EXPECT_THROW(execution->ExporterAutoICAL(TypeGenreRessourceGrilleImp::SalleImp, ical.Frequence),
                 EContexteAppelAbsent);
    EXPECT_EQ(execution->Appelants.size(), 1u);
}

// The search time-out is made idle with its 30 minutes and no refresh or read arms it;
// its tick disables it and stops the search; the link's own communication disables it.
TEST_F(TachesAutomatiquesServeur, TheSearchTimeOutIsIdleUntilItsTickStopsTheSearch) {
    Creer(cLundi + A(14));
    int suspensions = 0;
    Taches->SuspendreRecherche = [&] { ++suspensions; };
    EXPECT_EQ(Taches->TimerRecherche().Intervalle(), 1800000);
    Sauvegarde(true, 4, cLundi + A(9));
    Taches->ReplanifierSauvegarde(true);
    Taches->Rafraichir();
    Horloge->Avancer(2 * 1800000);
    EXPECT_FALSE(Taches->TimerRecherche().Actif());
    EXPECT_EQ(suspensions, 0);

    Taches->TimerRechercheTimer();
    EXPECT_EQ(suspensions, 1);
    EXPECT_FALSE(Taches->TimerRecherche().Actif());
    Taches->ArreterTimerRecherche();
    EXPECT_FALSE(Taches->TimerRecherche().Actif());
}

// A run at a fixed time runs once a day, never before its time, even where timers tick
// early: ordinary ones only (the due-time timers are precise), or every one.
TEST_F(TachesAutomatiquesServeur, ARunAtAFixedTimeRunsOnceADayWhenTimersTickEarly) {
    for (const std::pair<double, double>& avance : {std::pair{0.05, 0.0}, std::pair{0.05, 0.05}}) {
        SCOPED_TRACE(avance.second);
        Executions.clear();
        Creer(cLundi + A(6), avance);
        const Ref<TExecutionTemoin> execution(orv::Creer<TExecutionTemoin>());
        execution->Horloge = EnAvance.get();
        TSingletonDictionnaireExtensions::AjouterExtension(
            IExecutionImportExportAutoASCII::IID,
            static_cast<IExecutionImportExportAutoASCII*>(execution.get()));
        TParametresImportAutoASCII i;
        i.Actif = true;
        i.Frequence = TypeFrequenceImportExport::FE_HeureFixe;
        i.Heure = A(7, 30);
        Bloc.SetImportAutoASCII(TypeImportAsciiAutomatique::tiaEnseignant, i);
        Archivage(true, A(2), cLundi + 1 + A(2));
        Sauvegarde(false, 4, cLundi);
        Taches->ReplanifierArchivage(true);

        Horloge->Avancer(3 * cJourMs);
        ASSERT_EQ(execution->Quand.size(), 3u);
        for (int j = 0; j < 3; ++j) {
            EXPECT_GE(execution->Quand[size_t(j)], cLundi + j + A(7, 30) - 1e-9) << j;
            EXPECT_LT(execution->Quand[size_t(j)], cLundi + j + A(7, 30, 1)) << j;
        }
        ASSERT_EQ(Executions.size(), 3u);  // Tuesday to Thursday at 02:00
        for (int j = 0; j < 3; ++j) {
            EXPECT_GE(Executions[size_t(j)].Quand, cLundi + 1 + j + A(2) - 1e-9) << j;
            EXPECT_LT(Executions[size_t(j)].Quand, cLundi + 1 + j + A(2, 0, 1)) << j;
        }
        EXPECT_NEAR(Bloc.ArchivageServeur().DateProchainArchivage, cLundi + 4 + A(2), 1e-9);
        TSingletonDictionnaireExtensions::SupprimerExtension(IExecutionImportExportAutoASCII::IID);
    }
}

}  // namespace
