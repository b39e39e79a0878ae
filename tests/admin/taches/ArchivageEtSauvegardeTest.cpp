// The backup and archive settings: their rules without a display, then the dialog offscreen
// over a served base, whose tasks service takes what the dialog sends when it goes and whose
// timers follow.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTest>
#include <cmath>

#include "admin/scheduled/ArchivageEtSauvegarde.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Minuterie.h"
#include "model/parameters/HorlogeParametres.h"
#include "server/TachesAutomatiquesServeur.h"
#include "support/BaseServieVide.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/JournauxTemoin.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/SaisiesEnPlaceEssai.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/GroupBox.h"

using namespace orv;
using namespace orv::test;

namespace {

// Answers the folder chooser when it shows: that folder, accepted.
class ChoixRepertoireEssai : public QObject {
public:
    // The chooser is created inside the code under test, so no pointer to it is at hand; a filter
    // on the whole application sees it when it shows. One instance answers each QFileDialog shown
    // during its life, so keep its scope tight around the click.
    explicit ChoixRepertoireEssai(QString ADossier) : FDossier(std::move(ADossier)) {
        qApp->installEventFilter(this);
    }
    ~ChoixRepertoireEssai() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override {
        auto* dialogue = qobject_cast<QFileDialog*>(AObjet);
        // The filter receives the events of the application's objects, so it must pick by type
        // first: only a file dialog, and only at its show event, is answered.
        if (dialogue && AEvent->type() == QEvent::Show) {
            dialogue->setDirectory(FDossier);
            dialogue->selectFile(FDossier);
            // The accept is queued so that it runs from the event loop once the show is over, not
            // in the middle of it.
            QMetaObject::invokeMethod(dialogue, &QDialog::accept, Qt::QueuedConnection);
        }
        // False lets the event go on to its object, so the dialog still shows in the normal way.
        return false;
    }

private:
    QString FDossier;
};

// A TDateTime counts in days, so an hour is 1/24, a minute 1/1440 and a second 1/86400.
constexpr TDateTime cHeure = 1.0 / 24.0;
// Being a whole number, it can be added to hours directly: cLundi + 10 * cHeure is that day at
// 10:00, and cLundi + 1 + 8 * cHeure the next day at 08:00.
constexpr TDateTime cLundi = 46000.0;  // a midnight

// Equal to within a second. Sums of twenty-fourths are not exact in floating point, and the tests
// move the clock a few milliseconds past a due date, so a strict comparison would fail.
bool MemeInstant(TDateTime A, TDateTime B) {
    return std::abs(A - B) < 1.0 / 86400.0;
}

TEST(ArchivageEtSauvegarde, SizeTextsTakeTheBoundIntoTheSmallerUnit) {
    // A bound stays in the unit below it: 1024 is still octets and 1025 becomes 1 Ko, its fraction
    // not shown. The same holds a step higher, where 1048576 reads 1024 Ko and 1048577 reads 1 Mo.
    const struct {
        int64_t Octets;
        const char16_t* Texte;
    } cas[] = {
        {0, u"0 octets"},
        {1024, u"1024 octets"},
        {1025, u"1 Ko"},
        {1048576, u"1024 Ko"},
        {1048577, u"1 Mo"},
        {(int64_t(1) << 30) + 1, u"1 Go"},
        {int64_t(1) << 30, u"1024 Mo"},
        {int64_t(5) << 30, u"5 Go"},
    };
    for (const auto& c : cas) EXPECT_EQ(TexteTailleOctets(c.Octets), QString::fromUtf16(c.Texte)) << c.Octets;
}

TEST(ArchivageEtSauvegarde, FrequenciesShowAtTheirPositionAndOthersAtTheFirst) {
    // The list holds 1, 2, 4, 6, 12 and 24 at positions 0 to 5. Values with no item, here 3, 0 and
    // 48, fall back to position 0, which is also the position of a real 1, so the position alone
    // does not tell the two apart.
    const struct {
        uint32_t Frequence;
        int Position;
    } cas[] = {{1, 0}, {2, 1}, {3, 0}, {4, 2}, {6, 3}, {12, 4}, {24, 5}, {0, 0}, {48, 0}};
    for (const auto& c : cas) EXPECT_EQ(PositionFrequenceSauvegarde(c.Frequence), c.Position) << c.Frequence;
    // Both lists follow the same six positions; the second argument changes the unit in the text,
    // not the numbers.
    const QStringList heures = {u"Toutes les heures"_qs,    u"Toutes les 2 heures"_qs,
                                u"Toutes les 4 heures"_qs,  u"Toutes les 6 heures"_qs,
                                u"Toutes les 12 heures"_qs, u"Toutes les 24 heures"_qs};
    const QStringList minutes = {u"Toutes les Min"_qs,   u"Toutes les 2 Min"_qs,  u"Toutes les 4 Min"_qs,
                                 u"Toutes les 6 Min"_qs, u"Toutes les 12 Min"_qs, u"Toutes les 24 Min"_qs};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(TexteFrequenceSauvegarde(i, false), heures[i]);
        EXPECT_EQ(TexteFrequenceSauvegarde(i, true), minutes[i]);
    }
}

TEST(ArchivageEtSauvegarde, AShorterFrequencyBringsTheNextBackupForwardALongerOneNeverPushesItBack) {
    const TDateTime maintenant = cLundi + 10 * cHeure;
    TModeleArchivageEtSauvegarde m;
    // It is 10:00 and the next backup is due at 12:00, under a frequency of 24 hours.
    m.Sauvegarde = {true, 24, u"S"_qs, maintenant + 2 * cHeure};
    // Position 0 is one hour: 10:00 + 1 h = 11:00 comes before 12:00, so the due date moves
    // forward to 11:00.
    m.ChoisirFrequence(0, maintenant, false);
    EXPECT_EQ(m.Sauvegarde.FrequenceSauvegarde, 1u);
    EXPECT_TRUE(MemeInstant(m.Sauvegarde.DateProchaineSauvegarde, maintenant + cHeure));
    // At 10:30 position 5 would give 10:30 the next day, later than the 11:00 already planned. The
    // frequency becomes 24 but the date stays, so lengthening the interval does not delay a backup
    // already due.
    m.ChoisirFrequence(5, maintenant + cHeure / 2, false);
    EXPECT_EQ(m.Sauvegarde.FrequenceSauvegarde, 24u);
    EXPECT_TRUE(MemeInstant(m.Sauvegarde.DateProchaineSauvegarde, maintenant + cHeure));
    // Counted in minutes, the next backup is always that many minutes from now.
    m.ChoisirFrequence(2, maintenant, true);
    // Position 2 stands for 4, here in minutes: 10:00 gives 10:04.
    EXPECT_TRUE(MemeInstant(m.Sauvegarde.DateProchaineSauvegarde, maintenant + 4.0 / 1440.0));
}

TEST(ArchivageEtSauvegarde, TheNumberOfArchivesIsOneToTwoHundredAndLettersKeepTheOldValue) {
    const QString invalide = u"Valeur invalide : vous devez saisir une valeur comprise entre 1 et 200."_qs;
    // Spaces are dropped, leading or inside, so "1 5" reads as 15. A number outside 1 to 200 is
    // refused with the message and leaves the 7. Text that is no number counts as accepted,
    // without a message, and leaves the 7 too.
    const struct {
        const char16_t* Texte;
        bool Accepte;
        uint32_t Nombre;
    } cas[] = {{u" 15", true, 15}, {u"1 5", true, 15}, {u"200", true, 200}, {u"1", true, 1},
               {u"0", false, 7},   {u"201", false, 7}, {u"-3", false, 7},   {u"abc", true, 7}};
    for (const auto& c : cas) {
        TModeleArchivageEtSauvegarde m;
        // Seven differs from the model's default of 15 and from the other numbers expected, so a
        // value kept cannot be mistaken for one set.
        m.Archivage.NombreArchives = 7;
        QString message;
        EXPECT_EQ(m.SaisirNombreArchives(QString::fromUtf16(c.Texte), message), c.Accepte)
            << QString::fromUtf16(c.Texte).toStdString();
        EXPECT_EQ(m.Archivage.NombreArchives, c.Nombre);
        EXPECT_EQ(message, c.Accepte ? QString() : invalide);
    }
}

TEST(ArchivageEtSauvegarde, ANetworkFolderIsRefusedOnlyWhenAServiceWasMadeForThePlanning) {
    // Stands in for the check on network drives: a path prefix decides, so no real mount is
    // needed.
    const auto reseau = [](const QString& AChemin) { return AChemin.startsWith(u"/mnt/nfs"_qs); };
    TModeleArchivageEtSauvegarde m;
    m.Sauvegarde.RepertoireSauvegarde = u"/srv/s"_qs;
    QString message;
    // The first argument selects the folder: 1 for the backup, 2 for the archives. The third says
    // whether a service was made for the planning. A refusal fills the message and leaves the
    // folder as it was.
    EXPECT_FALSE(m.ChoisirRepertoire(1, u"/mnt/nfs/s"_qs, true, reseau, message));
    EXPECT_EQ(message,
              u"Un service système a été créé pour ce planning. Les répertoires de sauvegarde et "
              u"d'archivage ne peuvent donc pas être sur un lecteur réseau."_qs);
    EXPECT_EQ(m.Sauvegarde.RepertoireSauvegarde, u"/srv/s"_qs);
    // The same path passes once no service was made, so the network rule needs both conditions at
    // once.
    EXPECT_TRUE(m.ChoisirRepertoire(1, u"/mnt/nfs/s"_qs, false, reseau, message));
    EXPECT_EQ(m.Sauvegarde.RepertoireSauvegarde, u"/mnt/nfs/s"_qs);
    // The blanks and the tab around the path are trimmed before it is kept, and a local folder
    // passes even with a service.
    EXPECT_TRUE(m.ChoisirRepertoire(2, u" /srv/a \t"_qs, true, reseau, message));
    EXPECT_EQ(m.Archivage.RepertoireArchivage, u"/srv/a"_qs);
    // An accepted choice leaves the message empty, so the text of the earlier refusal does not
    // linger in the caller's variable.
    EXPECT_EQ(message, QString());
}

// A service was made for the planning when the planning in service has its row in the users
// base and the program's service is installed; whether this run is the service is no part of it.
TEST(ArchivageEtSauvegarde, AServiceIsMadeForThePlanningWhenItsProfileIsThereAndTheServiceIsInstalled) {
    TBaseUtilisateursEssai utilisateurs;
    const uint32_t profil = utilisateurs.Profil(u"Essai"_qs, u"5000"_qs);
    utilisateurs.Enregistrer(profil);
    // The context names the planning in service by its ident, while the helper gives a profile
    // number, hence the conversion.
    const uint32_t ident = utilisateurs.Profils().IdentParNumero(profil);
    const struct {
        const char* nom;
        uint32_t enService;
        bool installe, modeService, attendu;
    } cas[] = {
        {"profile and service", ident, true, false, true},
        {"profile and service, run as the service", ident, true, true, true},
        {"no service installed, though run as a service", ident, false, true, false},
        {"no planning in service", 0, true, true, false},
        {"a planning the users base does not have", ident + 1000, true, true, false},
    };
    for (const auto& c : cas) {
        // A local context is passed as an argument, so the shared one is untouched and nothing has
        // to be restored. Its functions capture the case by reference and are used within the same
        // turn of the loop.
        TContexteAdministration contexte;
        contexte.IdentProfilServeurEnService = [&] { return c.enService; };
        contexte.ServiceInstalle = [&] { return c.installe; };
        contexte.ModeService = [&] { return c.modeService; };
        EXPECT_EQ(ServicePourPlanningEnService(contexte), c.attendu) << c.nom;
    }
    // A context with none of its functions set must give false, not call an empty function.
    EXPECT_FALSE(ServicePourPlanningEnService(TContexteAdministration{})) << "nothing known";
}

TEST(ArchivageEtSauvegarde, TheSpaceMessageCountsTheArchivesAgainstTheFreeSpace) {
    TModeleArchivageEtSauvegarde m;
    m.Archivage.NombreArchives = 1;
    // One archive of 2048 octets needs 2 Ko and 4 Ko are free, so the verdict is favourable. The
    // count of 1 also takes the singular "1 base".
    EXPECT_EQ(m.MessageEspaceArchives(2048, u"/a"_qs, 4096),
              u"Taille de la base actuelle : 2 Ko\r\n"
              u"Espace disque nécessaire pour archiver 1 base : 2 Ko\r\n"
              u"Espace disponible sur /a : 4 Ko\r\n"
              u"L'emplacement choisi devrait permettre de faire toutes les archives."_qs);
    // Two archives of 4096 need 8 Ko against 4 Ko free, so the last line turns to the refusal, and
    // "bases" takes its plural.
    m.Archivage.NombreArchives = 2;
    // The message is four lines joined by CR LF: the size of the base, the space needed, the space
    // free, the verdict. The size is asserted because the lines are then read by index.
    const QStringList lignes = m.MessageEspaceArchives(4096, u"/a"_qs, 4096).split(u"\r\n"_qs);
    ASSERT_EQ(lignes.size(), 4);
    EXPECT_EQ(lignes[1], u"Espace disque nécessaire pour archiver 2 bases : 8 Ko"_qs);
    EXPECT_EQ(lignes[3], u"L'emplacement choisi ne permettra pas de faire autant d'archives."_qs);
    // No folder chosen: no free space of nothing.
    EXPECT_EQ(m.MessageEspaceArchives(4096, QString(), 0).split(u"\r\n"_qs).mid(2),
              (QStringList{u"Aucun répertoire d'archivage n'est choisi."_qs,
                           u"Choisissez-en un pour connaître l'espace disponible."_qs}));
}

TEST(ArchivageEtSauvegarde, ANumberOfArchivesNeverSetShowsTheDefaultTheDialogAccepts) {
    EXPECT_EQ(TModeleArchivageEtSauvegarde().Archivage.NombreArchives, 15u);
    // A record left as constructed plays the part of settings where no count was ever chosen; the
    // model shows 15 for it and passes a real count such as 7 through unchanged.
    TypeParametresArchivage jamais, sept;
    sept.NombreArchives = 7;
    EXPECT_EQ(TModeleArchivageEtSauvegarde({}, jamais).Archivage.NombreArchives, 15u);
    EXPECT_EQ(TModeleArchivageEtSauvegarde({}, sept).Archivage.NombreArchives, 7u);
    QString message;
    TModeleArchivageEtSauvegarde m({}, jamais);
    // Letters keep the old value and count as accepted, which holds only if that old value lies
    // within 1 to 200. The default put in by the constructor ensures it.
    EXPECT_TRUE(m.SaisirNombreArchives(u"abc"_qs, message)) << "the value kept is one the check accepts";
}

// The dialog over a served base, the administration context pointing at it, the parameter
// blocks' clock and the timers on one virtual clock.
class FicheArchivageEtSauvegarde : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure inside a helper returns from that helper alone; this wrapper also ends
        // SetUp, so nothing goes on with a base that was not made.
        ASSERT_NO_FATAL_FAILURE(Base.Creer());
        Horloge = std::make_unique<TMinuteriesVirtuelles>(cLundi + 10 * cHeure);
        // The parameter blocks and the timers must read the same time, or the due dates worked out
        // by one would not match those awaited by the other. The former clock is kept for
        // TearDown.
        AncienneHorloge = DefinirHorlogeParametres([this] { return Horloge->Maintenant(); });
        TContexteAdministration& c = ContexteAdministration();
        // The context is shared by the whole program, so all of it is copied before the first
        // change and put back at the end.
        Ancien = c;
        c.Base = [this] { return Base.Net(); };
        c.Appelant = [] { return AppelantServeur(); };
        // Both folders lie inside the base's own folder, one of the places where the service
        // agrees to write; elsewhere the stored settings would be refused.
        Sauvegardes = Base.Dossier.filePath(u"Sauvegardes"_qs);
        Archives = Base.Dossier.filePath(u"Archives"_qs);
        QDir().mkpath(Sauvegardes);
        QDir().mkpath(Archives);
    }
    void TearDown() override {
        // Only the tests that call ArmerTaches have a tasks object. It stops following the base
        // and is released first, while the base and the virtual clock it uses are still alive.
        if (Taches) Taches->SuivreBase(nullptr);
        Taches = nullptr;
        // The functions put in the context capture this fixture, so they must be gone before it is
        // destroyed. This also removes the rescheduling function that ArmerTaches adds.
        ContexteAdministration() = Ancien;
        // The clock function captures the fixture as well and reads Horloge, so it cannot stay in
        // place after the test.
        DefinirHorlogeParametres(AncienneHorloge);
    }
    // Reads the block straight from the served base's table, so the assertions see what is really
    // stored and not what a dialog holds.
    TParametresTaches& Bloc() { return Base.Table<TParametresTaches>(); }
    TDateTime Maintenant() { return Horloge->Maintenant(); }
    // Stored as a client would, through the service.
    void Stocker(const TypeParametresSauvegarde& S, const TypeParametresArchivage& A) {
        TModeleArchivageEtSauvegarde(S, A).Envoyer(Base.Net(), AppelantServeur());
    }
    // The first argument is a time of day, a fraction below 1; the second is a full date. Callers
    // keep them in step: 8 * cHeure goes with cLundi + 1 + 8 * cHeure, tomorrow at 08:00.
    TypeParametresArchivage ArchivageA(TDateTime AHeure, TDateTime AProchain) {
        TypeParametresArchivage a;
        a.ArchivageActif = true;
        a.HeureArchivage = AHeure;
        a.NombreArchives = 15;
        a.RepertoireArchivage = Archives;
        a.DateProchainArchivage = AProchain;
        return a;
    }
    // The served base's timers, as the program arms them, on the virtual clock.
    void ArmerTaches() {
        // The tasks object gets a plain pointer to the clock, which the fixture goes on owning;
        // Horloge must outlive Taches.
        Taches = Ref<TTachesAutomatiquesServeur>(orv::Creer<TTachesAutomatiquesServeur>(Horloge.get()));
        Taches->Parametres = [this] { return &Bloc(); };
        Taches->PlanningEnService = [] { return true; };
        // No backup is made: the call notes the virtual time in one of two lists, chosen by the
        // flag, and reports success. The tests read from these lists how many runs took place and
        // when.
        Taches->EffectuerSauvegardeOuArchivage = [this](bool ASauvegarde) {
            (ASauvegarde ? SauvegardesFaites : ArchivagesFaits).push_back(Maintenant());
            return true;
        };
        // The functions above are set before the base is followed and the timers are armed, so
        // that they are in place when first needed.
        Taches->SuivreBase(Base.Net());
        Taches->ProgrammerTimerSauvegarde(true);
        Taches->ProgrammerTimerArchivage(true);
        // Gives the administration code the same rescheduling of both timers as is done just
        // above.
        ContexteAdministration().ReplanifierSauvegardeEtArchivage = [this] {
            Taches->ProgrammerTimerSauvegarde(true);
            Taches->ProgrammerTimerArchivage(true);
        };
    }
    // The panel's value is read from the label it contains; a panel without a QLabel child would
    // give a null pointer here.
    static QString TextePanneau(TKXbsSkinPanelEdit* APanel) { return APanel->findChild<QLabel*>()->text(); }

    // Members are destroyed from last to first, so keep this order: Taches goes before the clock
    // and the base it depends on.
    TBaseServieVide Base;
    std::unique_ptr<TMinuteriesVirtuelles> Horloge;
    TypeHorlogeParametres AncienneHorloge;
    TContexteAdministration Ancien;
    QString Sauvegardes, Archives;
    Ref<TTachesAutomatiquesServeur> Taches;
    std::vector<TDateTime> SauvegardesFaites, ArchivagesFaits;
};

TEST_F(FicheArchivageEtSauvegarde, AStoredFrequenceOfThreeHoursShowsTheFirstItemAndIsKeptUnlessOneIsPicked) {
    // Three hours is a frequency the list has no item for.
    Stocker({true, 3, Sauvegardes, Maintenant() + 2 * cHeure},
            ArchivageA(8 * cHeure, cLundi + 1 + 8 * cHeure));
    {
        // The inner block matters: the dialog sends its settings when it is destroyed, so the base
        // is checked after the closing brace.
        TFicheArchivageEtSauvegarde fiche(Base.Net());
        EXPECT_EQ(fiche.ComboBoxFrequenceSauvegardes->currentText(), u"Toutes les heures"_qs);
        EXPECT_EQ(fiche.ComboBoxFrequenceSauvegardes->count(), 6);
        EXPECT_EQ(fiche.LabelCheminRepertoireSauv->text(), Sauvegardes);
        EXPECT_EQ(TextePanneau(fiche.PanelHoraireArchivage), u"08:00"_qs);
        EXPECT_EQ(TextePanneau(fiche.PanelNbArchivesConservees), u"15"_qs);
    }
    // Closing the dialog sent the 3 back: showing the first item for want of a better one does not
    // rewrite the frequency.
    EXPECT_EQ(Bloc().SauvegardeServeur().FrequenceSauvegarde, 3u);
    {
        TFicheArchivageEtSauvegarde fiche(Base.Net());
        // The list already stands at 0, so this call alone changes nothing. The handler called
        // next is what tells the dialog that an item was picked, and the first item then counts as
        // a real choice.
        fiche.ComboBoxFrequenceSauvegardes->setCurrentIndex(0);
        fiche.ComboBoxFrequenceChange();
    }
    EXPECT_EQ(Bloc().SauvegardeServeur().FrequenceSauvegarde, 1u);
    // One hour from 10:00 comes before the 12:00 stored, so the date moves to 11:00.
    EXPECT_TRUE(MemeInstant(Bloc().SauvegardeServeur().DateProchaineSauvegarde, Maintenant() + cHeure));
}

TEST_F(FicheArchivageEtSauvegarde, ANewArchiveTimeMovesTomorrowsArchiveAndItsTimer) {
    // The backup is off and has no date; only the archive, due tomorrow at 08:00, has a timer to
    // watch.
    Stocker({false, 4, Sauvegardes, 0}, ArchivageA(8 * cHeure, cLundi + 1 + 8 * cHeure));
    ArmerTaches();
    EXPECT_TRUE(MemeInstant(Taches->EcheanceArchivage(), cLundi + 1 + 8 * cHeure));
    {
        TFicheArchivageEtSauvegarde fiche(Base.Net());
        // The text is prepared before the click, because the click opens the entry that takes it.
        TaperDansSaisieEnPlace(u"23:30"_qs);
        fiche.PanelHoraireArchivageClick();
        EXPECT_EQ(TextePanneau(fiche.PanelHoraireArchivage), u"23:30"_qs);
    }
    // 23.5 hours is 23:30. It is only 10:00, so 23:30 today is still ahead, yet the archive keeps
    // its day and moves from 08:00 to 23:30 tomorrow.
    const TDateTime attendu = cLundi + 1 + 23.5 * cHeure;
    EXPECT_TRUE(MemeInstant(Bloc().ArchivageServeur().DateProchainArchivage, attendu));
    EXPECT_TRUE(MemeInstant(Bloc().ArchivageServeur().HeureArchivage, 23.5 * cHeure));
    // Reschedules both timers from the stored settings before the archive's due date is read
    // again.
    ContexteAdministration().ReplanifierSauvegardeEtArchivage();
    EXPECT_TRUE(MemeInstant(Taches->EcheanceArchivage(), attendu));
    // Days are turned into milliseconds: from 10:00 to 23:30 the next day is 37.5 hours, or
    // 135,000,000 ms. The conversion to an integer may cut a fraction off, so 10 ms more make sure
    // the due time is passed.
    Horloge->Avancer(int64_t((attendu - Maintenant()) * 86400000.0) + 10);
    ASSERT_EQ(ArchivagesFaits.size(), 1u);
    EXPECT_TRUE(MemeInstant(ArchivagesFaits[0], attendu));
}

// What the dialog sends through the service moves the served base's next backup: the timer
// follows the base's commit and the backup runs at the new time.
TEST_F(FicheArchivageEtSauvegarde, AFrequencePickedInTheDialogMovesTheRunningBackup) {
    Stocker({true, 24, Sauvegardes, Maintenant() + 2 * cHeure},
            ArchivageA(8 * cHeure, cLundi + 1 + 8 * cHeure));
    ArmerTaches();
    EXPECT_TRUE(MemeInstant(Taches->EcheanceSauvegarde(), Maintenant() + 2 * cHeure));
    // Maintenant() moves with the virtual clock, so the start is kept aside and later dates are
    // counted from it.
    const TDateTime debut = Maintenant();
    {
        TFicheArchivageEtSauvegarde fiche(Base.Net());
        fiche.ComboBoxFrequenceSauvegardes->setCurrentIndex(0);
        fiche.ComboBoxFrequenceChange();
    }
    // The commit's refresh runs once the commit is over: at the next turn of the clock.
    Horloge->Avancer(1);
    // The timer went from 12:00 to 11:00 without any call to the rescheduling function: following
    // the base is enough.
    EXPECT_TRUE(MemeInstant(Taches->EcheanceSauvegarde(), debut + cHeure));
    EXPECT_TRUE(SauvegardesFaites.empty());
    // The clock already stands 1 ms past 10:00, so one more hour reaches 11:00 even if the
    // conversion loses a fraction of a millisecond.
    Horloge->Avancer(int64_t(cHeure * 86400000.0));
    ASSERT_EQ(SauvegardesFaites.size(), 1u);
    EXPECT_TRUE(MemeInstant(SauvegardesFaites[0], debut + cHeure));
    // The next one an hour later, its date stored through the service.
    EXPECT_TRUE(MemeInstant(Bloc().SauvegardeServeur().DateProchaineSauvegarde, debut + 2 * cHeure));
}

TEST_F(FicheArchivageEtSauvegarde, TheNumberOfArchivesIsCheckedAndTheSpaceShown) {
    Stocker({false, 4, Sauvegardes, 0}, ArchivageA(8 * cHeure, cLundi + 1 + 8 * cHeure));
    // Records the message boxes with their titles and kinds, so it must exist before the dialog is
    // used.
    MessagesSimplesTemoin messages;
    {
        TFicheArchivageEtSauvegarde fiche(Base.Net());
        // One above the highest number allowed: it is refused with an error box and the panel goes
        // on showing 15.
        TaperDansSaisieEnPlace(u"201"_qs);
        fiche.PanelNbArchivesConserveesClick();
        // The count is asserted, not merely expected, because the lines after it read the list by
        // index.
        ASSERT_EQ(messages->Messages.size(), 1);
        EXPECT_TRUE(messages->Messages[0].startsWith(
            u"Valeur invalide : vous devez saisir une valeur comprise entre"_qs));
        EXPECT_EQ(messages->Genres[0], MS_Erreur) << "a refusal is an error";
        EXPECT_EQ(TextePanneau(fiche.PanelNbArchivesConservees), u"15"_qs);
        // The leading space is dropped and 12 accepted. An accepted number also brings a box, of
        // the information kind, with the space that 12 archives need.
        TaperDansSaisieEnPlace(u" 12"_qs);
        fiche.PanelNbArchivesConserveesClick();
        ASSERT_EQ(messages->Messages.size(), 2);
        EXPECT_EQ(messages->Titres[1], u"Archivage de la base !"_qs);
        EXPECT_EQ(messages->Genres[1], MS_Information);
        EXPECT_TRUE(messages->Messages[1].contains(u"archiver 12 bases :"_qs))
            << messages->Messages[1].toStdString();
        EXPECT_EQ(TextePanneau(fiche.PanelNbArchivesConservees), u"12"_qs);
    }
    EXPECT_EQ(Bloc().ArchivageServeur().NombreArchives, 12u);
}

// Safe form: a folder outside the places the server writes to is refused by the service
// when the dialog sends it; the base keeps its folder, and the archive's settings still go.
TEST_F(FicheArchivageEtSauvegarde, AFolderOutsideTheConfinedPlacesIsRefusedByTheService) {
    Stocker({true, 4, Sauvegardes, Maintenant() + cHeure}, ArchivageA(8 * cHeure, cLundi + 1 + 8 * cHeure));
    // A temporary folder of its own, outside the base's folder. It exists and can be written to,
    // so only its place can make the service refuse it.
    QTemporaryDir ailleurs;
    {
        TFicheArchivageEtSauvegarde fiche(Base.Net());
        // Setting the field directly goes round ChoisirRepertoire, which would refuse the folder
        // at once. That leaves the refusal to the service, when the dialog sends its settings.
        fiche.Modele().Sauvegarde.RepertoireSauvegarde = ailleurs.path();
        fiche.Modele().Archivage.NombreArchives = 9;
    }
    EXPECT_EQ(Bloc().SauvegardeServeur().RepertoireSauvegarde, Sauvegardes);
    // The backup and the archive settings succeed or fail apart: the refused folder did not hold
    // back the new count.
    EXPECT_EQ(Bloc().ArchivageServeur().NombreArchives, 9u);
}

// A folder the server would not write to is refused when chosen, said and journaled, and
// the folder before stays: the choice is never dropped unseen when the dialog goes.
TEST_F(FicheArchivageEtSauvegarde, AFolderOutsideTheConfinedPlacesIsRefusedWhenChosenAndSaid) {
    Stocker({true, 4, Sauvegardes, Maintenant() + cHeure}, ArchivageA(8 * cHeure, cLundi + 1 + 8 * cHeure));
    MessagesSimplesTemoin messages;
    const Ref<TJournauxTemoin> journaux = orv::Creer<TJournauxTemoin>();
    // The extension registry is shared by the whole process: this entry lets the dialog's code
    // find the witness journal, and it must be taken out before the test ends.
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       static_cast<IJournauxEvenements*>(journaux.get()));
    {
        TFicheArchivageEtSauvegarde fiche(Base.Net());
        QString message;
        // No service and no network check are given, so the refusal can come only from the rule on
        // permitted places.
        EXPECT_FALSE(fiche.Modele().ChoisirRepertoire(1, u"/etc/"_qs, false, {}, message));
        const QString attendu =
            u"Le répertoire /etc/ est refusé : le serveur ne sauvegarde et n'archive que dans son dossier de "
            u"données, dans le dossier de la base ou dans les dossiers de sauvegarde qui lui sont donnés."_qs;
        EXPECT_EQ(message, attendu);
        EXPECT_EQ(fiche.Modele().Sauvegarde.RepertoireSauvegarde, Sauvegardes);
        // A folder below the base's own folder passes, although nothing in the test has created
        // "mois".
        EXPECT_TRUE(fiche.Modele().ChoisirRepertoire(2, Archives + u"/mois"_qs, false, {}, message));
        // The chooser's answer goes the same way, said in a box and in the journal.
        {
            // The inner block limits the filter to this one click. The path is given without its
            // final slash, yet the message expected is the one with "/etc/".
            ChoixRepertoireEssai choix(u"/etc"_qs);
            fiche.BtnParcourirClick(1);
        }
        // A single box: the direct calls to the model above only filled their message, and it is
        // the button's handler that shows and journals the refusal.
        ASSERT_EQ(messages->Messages.size(), 1);
        EXPECT_EQ(messages->Messages[0], attendu);
        EXPECT_EQ(messages->Titres[0], u"Répertoire refusé"_qs);
        EXPECT_EQ(journaux->Evenements,
                  QStringList{u"Sauvegarde|Avertissement|Répertoire refusé|"_qs + attendu + u"|1"_qs});
    }
    // Taken out after the dialog has gone, since closing it can still reach the journal, and so
    // that later tests do not write to this witness.
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    EXPECT_EQ(Bloc().SauvegardeServeur().RepertoireSauvegarde, Sauvegardes);
}

// The reset shows the defaults beside the base file and sends them like any other change.
TEST_F(FicheArchivageEtSauvegarde, TheResetProposesTheDefaultsBesideTheBaseFile) {
    // Off, 24 hours and 23:30 all differ from the defaults, so finding the defaults afterwards
    // proves the reset. The count of 15 is the same on both sides.
    Stocker({false, 24, Sauvegardes, 0}, ArchivageA(23.5 * cHeure, cLundi + 1 + 23.5 * cHeure));
    {
        TFicheArchivageEtSauvegarde fiche(Base.Net());
        fiche.BtnDefautClick();
        EXPECT_TRUE(fiche.CheckBoxActiverSauvegarde->CBChecked());
        EXPECT_EQ(fiche.ComboBoxFrequenceSauvegardes->currentText(), u"Toutes les 4 heures"_qs);
        EXPECT_EQ(TextePanneau(fiche.PanelHoraireArchivage), u"08:00"_qs);
        EXPECT_EQ(TextePanneau(fiche.PanelNbArchivesConservees), u"15"_qs);
        // Only the end is compared, because the start of the path depends on where the temporary
        // base was made.
        EXPECT_TRUE(fiche.LabelCheminRepertoireSauv->text().endsWith(u"Sauvegardes_Planning"_qs))
            << fiche.LabelCheminRepertoireSauv->text().toStdString();
        // Nothing reaches the base before the dialog goes.
        EXPECT_FALSE(Bloc().SauvegardeServeur().SauvegardeActive);
    }
    EXPECT_TRUE(Bloc().SauvegardeServeur().SauvegardeActive);
    EXPECT_EQ(Bloc().SauvegardeServeur().FrequenceSauvegarde, 4u);
    // The backup had no date; the one sent is now plus the default frequency, 10:00 + 4 h = 14:00.
    // The archive stays on tomorrow and moves from 23:30 to 08:00.
    EXPECT_TRUE(MemeInstant(Bloc().SauvegardeServeur().DateProchaineSauvegarde, Maintenant() + 4 * cHeure));
    EXPECT_TRUE(MemeInstant(Bloc().ArchivageServeur().DateProchainArchivage, cLundi + 1 + 8 * cHeure));
}

TEST_F(FicheArchivageEtSauvegarde, TheGrabOfA24HourBackupShowsItsSettings) {
    Stocker({true, 24, Sauvegardes, Maintenant() + 2 * cHeure},
            ArchivageA(8 * cHeure, cLundi + 1 + 8 * cHeure));
    TFicheArchivageEtSauvegarde fiche(Base.Net());
    // A child widget counts as visible only when its window is shown, so without this the check
    // that the label is not visible would pass whatever its state.
    fiche.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(fiche.ComboBoxFrequenceSauvegardes->currentText(), u"Toutes les 24 heures"_qs);
    EXPECT_TRUE(fiche.ComboBoxFrequenceSauvegardes->isEnabled());
    EXPECT_FALSE(fiche.LabelModificationImpossible->isVisible());
    const QImage image = fiche.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The grab is in device pixels and the form's size in logical ones; they are equal only at a
    // display scale of 1, as is expected offscreen.
    EXPECT_EQ(image.size(), fiche.size());
    // Not a blank grab: the form's band, its group boxes and texts paint several colours.
    QSet<QRgb> couleurs;
    // One pixel in three each way, a ninth of the image, is enough to meet the plain areas and
    // keeps the loop short.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) couleurs.insert(image.pixel(x, y));
    EXPECT_GT(couleurs.size(), 4);
    // The picture goes to a folder beside the test program, where it can be looked at; each run
    // writes over the same file.
    const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_qs;
    QDir().mkpath(dossier);
    EXPECT_TRUE(image.save(dossier + u"ArchivageEtSauvegarde24h.png"_qs));
    fiche.hide();
}

// The timers moved the next backup while the dialog was open: the window's refresh hands the
// dialog the new date, so what it sends when it goes is not the missed one.
TEST_F(FicheArchivageEtSauvegarde, AnOpenDialogTakesTheDueDateTheTimersMoved) {
    // Due at 10:30 and then every hour.
    Stocker({true, 1, Sauvegardes, Maintenant() + cHeure / 2},
            ArchivageA(8 * cHeure, cLundi + 1 + 8 * cHeure));
    ArmerTaches();
    const TDateTime debut = Maintenant();
    {
        TFicheArchivageEtSauvegarde fiche(Base.Net());
        // A change not yet sent: the refresh further down must bring in the new date without
        // undoing it.
        fiche.Modele().Archivage.NombreArchives = 7;
        // Half an hour and 10 ms: the 10:30 backup runs while the dialog is open, and the base's
        // next date becomes 11:30, that is debut + 1.5 h.
        Horloge->Avancer(int64_t(cHeure / 2 * 86400000.0) + 10);
        ASSERT_EQ(SauvegardesFaites.size(), 1u);
        EXPECT_TRUE(MemeInstant(Bloc().SauvegardeServeur().DateProchaineSauvegarde, debut + 1.5 * cHeure));
        // Takes no argument: the function finds the open dialog by itself.
        ActualiserFicheArchivageOuverte();
        EXPECT_TRUE(MemeInstant(fiche.Modele().Sauvegarde.DateProchaineSauvegarde, debut + 1.5 * cHeure));
        EXPECT_EQ(fiche.Modele().Archivage.NombreArchives, 7u);
    }
    // The dialog sent 11:30. Had it kept the date read when it opened, it would have put back
    // 10:30, already past.
    EXPECT_TRUE(MemeInstant(Bloc().SauvegardeServeur().DateProchaineSauvegarde, debut + 1.5 * cHeure));
    EXPECT_EQ(Bloc().ArchivageServeur().NombreArchives, 7u);
    ActualiserFicheArchivageOuverte();  // no dialog any more: nothing
}

// Once the settings are sent, the oldest archives beyond the number kept go, but only in
// a folder the timers may write to, and a count of 0 removes nothing.
TEST_F(FicheArchivageEtSauvegarde, OldArchivesArePurgedOnlyInTheConfinedFolder) {
    QTemporaryDir ailleurs;
    const struct {
        const char* Cas;
        QString Dossier;
        uint32_t Garder;
        int Restent;
    } cas[] = {
        {"two kept", Archives, 2, 2},
        {"none kept", Archives, 0, 5},
        {"outside", ailleurs.path(), 2, 5},
    };
    for (const auto& c : cas) {
        // The first two cases share a folder, so each starts from an emptied one and makes its
        // five archives again.
        QDir(c.Dossier).removeRecursively();
        for (int jour = 1; jour <= 5; ++jour)
            ASSERT_TRUE(QDir().mkpath(c.Dossier + u"/1-%1-2026"_qs.arg(jour)));
        // Only the folder and the count vary between the cases; the rest is a valid setting.
        TypeParametresArchivage a = ArchivageA(8 * cHeure, cLundi + 1 + 8 * cHeure);
        a.RepertoireArchivage = c.Dossier;
        a.NombreArchives = c.Garder;
        // Written directly: the service would refuse the folder outside.
        Bloc().SetArchivageServeur(a);
        PurgerAnciennesArchives(Base.Net());
        // Folders only, without "." and "..", sorted by name so that the list can be compared as a
        // whole.
        const QStringList restent = QDir(c.Dossier).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        EXPECT_EQ(restent.size(), c.Restent) << c.Cas;
        // The count alone would not show which ones went: of five, numbered 1 to 5 in the middle
        // of the name, the last two must remain.
        if (c.Restent == 2) EXPECT_EQ(restent, (QStringList{u"1-4-2026"_qs, u"1-5-2026"_qs})) << c.Cas;
    }
}

}  // namespace
