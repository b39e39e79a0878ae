/*
 * Checks how one line of security text becomes settings on a blacklist and a presence limiter, how
 * that text is saved, and how connection snapshots reach a daily log. The fixture supplies a
 * temporary folder, a settings file inside it and a virtual clock set to 10:00 on 1 March 2026, so
 * half-hour timers run without waiting. The tests connect the two targets with Brancher, apply a
 * text, then mostly read the outcome on the targets rather than on the object itself. Mode changes
 * and levels act on the connected targets at once.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/runtime/Exception.h"
#include "network/tcp/ParametreSecuriteClientServeur.h"

using namespace orv;

namespace {

struct ParametresSecurite : ::testing::Test {
    ParametresSecurite() : minuteries(EncodeDate(2026, 3, 1) + EncodeTime(10, 0, 0, 0)) {}

    // The object keeps using the fixture's clock through the address given here, so it must not
    // outlive the fixture. Each test holds it in a local variable, which is released first.
    Ref<TParametreSecuriteClientServeur> Creer() {
        // The full qualification is needed because this member function hides the free function of
        // the same name.
        Ref<TParametreSecuriteClientServeur> p = ::orv::Creer<TParametreSecuriteClientServeur>(
            Ref<IPersistanceParametresApplicatif>(persistance.get()), false, &minuteries);
        p->DossierProgramme = dossier.path();
        p->DossierJournaux = QStringLiteral("journaux");
        p->SousDossierJournaux = QStringLiteral("connexions_serveur");
        return p;
    }
    // Serves the tests that read the fixture's own targets. Tests that connect other targets, or
    // connect them late, start from Creer instead.
    Ref<TParametreSecuriteClientServeur> CreerBranche() {
        auto p = Creer();
        p->Brancher(&blackListe, &limitation);
        return p;
    }
    QString Fichier() const { return dossier.filePath(QStringLiteral("parametres.xcfg")); }

    // Members are built in declaration order, and the initialiser of persistance calls Fichier(),
    // which reads dossier. The folder must therefore stay declared first; it is then also
    // destroyed last, after the objects that use files in it.
    QTemporaryDir dossier;
    Ref<TPersistanceParametresApplicatif> persistance =
        ::orv::Creer<TPersistanceParametresApplicatif>(Fichier());
    TMinuteriesVirtuelles minuteries;
    TClassBlackListageClientServeur blackListe;
    TClassLimitationDemandeDePresence limitation;
};

TEST_F(ParametresSecurite, TheDefaultTextAppliesLevelThreeAndIsBuiltAgainUnchanged) {
    auto p = CreerBranche();
    const QString defaut = QStringLiteral(
        "version 1.0;NiveauSecurite:3;BOOLEAN:GererParInterdiction:1;BOOLEAN:FiltrageDesApplications:1;"
        "IP:127.0.0.1:127.0.0.1:ParametreSecuriteClientServeur_AdresseServeur:ParametreSecuriteClientServeur_"
        "Aucune;"
        "IP:127.0.0.1:127.0.0.1:ParametreSecuriteClientServeur_AdresseServeurHttp:"
        "ParametreSecuriteClientServeur_Aucune;"
        "IP:127.0.0.1:127.0.0.1:ParametreSecuriteClientServeur_AdresseRelais:ParametreSecuriteClientServeur_"
        "Aucune;"
        "IP:127.0.0.1:127.0.0.1:ParametreSecuriteClientServeur_AdresseServiceWeb:"
        "ParametreSecuriteClientServeur_Aucune;");
    EXPECT_EQ(p->GetTexteParametres(), defaut);
    // Moving to level 1 first proves that the 3 read below comes from the text and is not left
    // over from Brancher.
    p->SetNiveauSecurite(1);
    p->AppliquerTexteParametres(defaut);
    EXPECT_EQ(p->GetNiveauSecurite(), 3);
    EXPECT_EQ(p->GetTexteParametres(), defaut);
    EXPECT_EQ(TParametreSecuriteClientServeur::TexteParDefaut(), defaut);
    EXPECT_EQ(blackListe.GetLimiteBlackListage(EntiteMachine), 300u);
    EXPECT_EQ(blackListe.GetLimiteBlackListage(EntiteIP), 300u);  // addresses only: the machine's values
    EXPECT_EQ(blackListe.GetValeurSortieBlacklistage(EntiteIP), 200u);
    EXPECT_TRUE(blackListe.BLackListageUniquementParIP);
    EXPECT_TRUE(blackListe.GererParInterdiction);
    // The kinds that act for others are admitted from this computer alone; clients from anywhere.
    EXPECT_TRUE(blackListe.FiltrageDesApplications);
    for (const QString& ip :
         {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2"), QStringLiteral("192.0.2.7")}) {
        SCOPED_TRACE(ip.toStdString());
        const bool local = ip == QLatin1String("127.0.0.1");
        EXPECT_EQ(blackListe.EstUneIPServeurAutorise(ip), local);
        EXPECT_EQ(blackListe.EstUneIPServeurHttpAutorise(ip), local);
        EXPECT_EQ(blackListe.EstUneIPRelaisAutorise(ip), local);
        EXPECT_EQ(blackListe.EstUneIPServiceWebAutorise(ip), local);
        EXPECT_TRUE(blackListe.EstUneIPClientAutorise(ip));
    }
    // The default text has no COMPTE entry, so no account is named for this privilege.
    EXPECT_TRUE(blackListe.ComptesAutorises(cPrivilegeServiceWeb).isEmpty());
    TypeBlackListageCSEvenement evenement;
    ASSERT_TRUE(blackListe.ChercherEvenement(QStringLiteral("Authentification"), evenement));
    EXPECT_EQ(evenement.Malus, 100u);
    EXPECT_EQ(evenement.Bonus, 20u);
    EXPECT_EQ(limitation.NombreSignalerPresenceParSecondeMaximum, 100u);
    EXPECT_EQ(limitation.DelaiLimitationPourLesDemandesDePresenceEnSecondes, 20u);
    EXPECT_TRUE(p->Minuterie().Actif());
    // The interval is in milliseconds: 1800000 is 30 minutes.
    EXPECT_EQ(p->Minuterie().Intervalle(), 1800000);
}

TEST_F(ParametresSecurite, EachLevelSetsItsRowAndALevelOutsideTheTableTakesLevelThree) {
    // The fields ending in Min are minutes, presenceDelai is seconds and intervalle is
    // milliseconds. A value of 59.0 / 60 is thus 59 seconds.
    struct Cas {
        int niveau;
        bool desactivee;
        uint32_t limiteMachine, enregistrements, presenceMax, presenceDelai;
        double sortieMachineMin, permanenceMin;
        bool minuterie;
        int32_t intervalle;
    };
    // Levels 7 and 0 expect the limits of level 3 but a stopped timer, so falling back on the row
    // does not make them equal to level 3 in every respect.
    const Cas cas[] = {
        // Level 1 leaves the limits as they were: here level 3's, from Brancher.
        {1, true, 300, 1000, 1000, 0, 59.0 / 60, 59, false, 1800000},
        {2, false, 500, 1000, 200, 5, 59.0 / 60, 31, true, 1800000},
        {3, false, 300, 1000, 100, 20, 59.0 / 60, 31, true, 1800000},
        {4, false, 300, 500, 50, 30, 5, 11, true, 600000},
        {7, false, 300, 1000, 100, 20, 59.0 / 60, 31, false, 1800000},
        {0, false, 300, 1000, 100, 20, 59.0 / 60, 31, false, 1800000},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.niveau);
        // New targets for each row keep one level's values from leaking into the next, which
        // matters for level 1 because it leaves limits untouched. They are declared before p so
        // that p is destroyed while they still exist.
        TClassBlackListageClientServeur b;
        TClassLimitationDemandeDePresence l;
        auto p = Creer();
        // Tracking by machine separates the two limits: an address gets ten times the machine's
        // value, for example 500 and 5000 at level 2. Without this mode both are equal, as the
        // default text test expects.
        p->SetModeMachine(true);
        p->Brancher(&b, &l);
        p->AppliquerTexteParametres(QStringLiteral("version 1.0;NiveauSecurite:%1;").arg(c.niveau));
        EXPECT_EQ(b.DesactiverLaBlackListe, c.desactivee);
        EXPECT_EQ(b.GetLimiteBlackListage(EntiteMachine), c.limiteMachine);
        EXPECT_EQ(b.GetLimiteBlackListage(EntiteIP), c.limiteMachine * 10);  // machines tracked
        EXPECT_EQ(b.LimiteNombreEnregistrementBlackList, c.enregistrements);
        // Delays are stored as fractions of a day, so they are multiplied back to minutes and
        // compared with a tolerance instead of exactly.
        EXPECT_NEAR(b.GetDelaiSortieBlackList(EntiteMachine) * MinutesParJour, c.sortieMachineMin, 1e-6);
        EXPECT_NEAR(b.DelaiDePermanenceDansLaBlackListe * MinutesParJour, c.permanenceMin, 1e-6);
        EXPECT_EQ(l.NombreSignalerPresenceParSecondeMaximum, c.presenceMax);
        EXPECT_EQ(l.DelaiLimitationPourLesDemandesDePresenceEnSecondes, c.presenceDelai);
        EXPECT_EQ(p->Minuterie().Actif(), c.minuterie);
        EXPECT_EQ(p->Minuterie().Intervalle(), c.intervalle);
    }
}

TEST_F(ParametresSecurite, TheModeWithoutBlacklistingMultipliesBothLimitsByAThousand) {
    auto p = CreerBranche();
    // No text is applied afterwards, so the setter itself must refresh the targets: level 3's 300
    // becomes 300 x 1000 = 300000. The address limit is the same because machines are not tracked
    // here.
    p->SetModePasDeBlacklistage(true);
    EXPECT_EQ(blackListe.GetLimiteBlackListage(EntiteMachine), 300000u);
    EXPECT_EQ(blackListe.GetLimiteBlackListage(EntiteIP), 300000u);
}

TEST_F(ParametresSecurite, AddressEntriesDeclareRangesAndTheApplicationRule) {
    auto p = CreerBranche();
    // An IP entry gives first address, last address and kind. With both addresses empty and a
    // second kind, it states a rule between two kinds instead of a range. The spaces around
    // SECOURS are there to show that account names are trimmed.
    p->AppliquerTexteParametres(QStringLiteral(
        "version 1.0;NiveauSecurite:3;BOOLEAN:FiltrageDesApplications:1;"
        "IP:10.0.0.1:10.0.0.9:ParametreSecuriteClientServeur_AdressePrivilegiee:;"
        "IP:192.168.1.1:192.168.1.1:ParametreSecuriteClientServeur_AdresseServeurHttp:;"
        "IP:192.168.2.1:192.168.2.1:ParametreSecuriteClientServeur_AdresseServeur:;"
        "IP:::ParametreSecuriteClientServeur_AdresseServeur:ParametreSecuriteClientServeur_AdresseClient;"
        "COMPTE:ParametreSecuriteClientServeur_AdresseServiceWeb:FRONTAL;"
        "COMPTE:ParametreSecuriteClientServeur_AdresseServiceWeb: SECOURS ;"
        "COMPTE:ParametreSecuriteClientServeur_Inconnue:PERSONNE;"));
    // The accounts a kind logs in with to get its powers; a name that is no privilege names none.
    EXPECT_EQ(blackListe.ComptesAutorises(cPrivilegeServiceWeb),
              (QStringList{QStringLiteral("FRONTAL"), QStringLiteral("SECOURS")}));
    // PERSONNE was given to an unknown kind. It must be dropped, not filed under another privilege
    // or under 0.
    EXPECT_TRUE(blackListe.ComptesAutorises(cPrivilegeServeur).isEmpty());
    EXPECT_TRUE(blackListe.ComptesAutorises(0).isEmpty());
    // Privileged: never blacklisted, whatever its failures.
    for (int i = 0; i < 10; ++i)
        blackListe.EnregistrerResultatEvenement(QStringLiteral("Identification"), QStringLiteral("10.0.0.5"),
                                                {}, true, {});
    TDateTime delai = 0;
    EXPECT_TRUE(blackListe.AutoriserEvenement(QStringLiteral("10.0.0.5"), {}, delai));
    for (int i = 0; i < 10; ++i)
        blackListe.EnregistrerResultatEvenement(QStringLiteral("Identification"), QStringLiteral("10.0.1.5"),
                                                {}, true, {});
    EXPECT_FALSE(blackListe.AutoriserEvenement(QStringLiteral("10.0.1.5"), {}, delai));
    EXPECT_TRUE(blackListe.EstUneIPServeurHttpAutorise(QStringLiteral("192.168.1.1")));
    EXPECT_FALSE(blackListe.EstUneIPServeurHttpAutorise(QStringLiteral("192.168.1.2")));
    // The application rule: no client from a server's address.
    EXPECT_FALSE(blackListe.EstUneIPClientAutorise(QStringLiteral("192.168.2.1")));
    EXPECT_TRUE(blackListe.EstUneIPClientAutorise(QStringLiteral("192.168.2.2")));

    // Another version clears the rules and applies nothing else.
    p->AppliquerTexteParametres(QStringLiteral("version 2.0;NiveauSecurite:1;"));
    EXPECT_EQ(p->GetNiveauSecurite(), 3);
    // This address was refused above by the rule between servers and clients; it is accepted now
    // because that rule went with the others.
    EXPECT_TRUE(blackListe.EstUneIPClientAutorise(QStringLiteral("192.168.2.1")));
}

// Entries take effect one by one from left to right and nothing is rolled back: level 4 stays
// applied, the text oui raises the error, and the entry after it is not reached.
TEST_F(ParametresSecurite, AnInvalidIntegerStopsTheTextAfterTheEntriesBeforeIt) {
    auto p = CreerBranche();
    try {
        p->AppliquerTexteParametres(QStringLiteral(
            "version "
            "1.0;NiveauSecurite:4;BOOLEAN:GererParInterdiction:oui;BOOLEAN:FiltrageDesApplications:1;"));
        // FAIL leaves the test at once, so the checks below run only after the expected exception.
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'oui' n'est pas une valeur entière valide"));
    }
    EXPECT_EQ(p->GetNiveauSecurite(), 4);
    EXPECT_EQ(limitation.NombreSignalerPresenceParSecondeMaximum,
              50u);  // the level applies the presence at once
    // The value 1 for this setting stands after the faulty entry, so it must not have been
    // applied.
    EXPECT_FALSE(p->FiltrageDesApplications);
}

TEST_F(ParametresSecurite, TheSettingsAreSavedAndReadByTheNextObject) {
    {
        // The inner block releases the first object before the second one is made. What the second
        // one knows must then come from the settings file.
        auto p = CreerBranche();
        p->AppliquerTexteParametres(QStringLiteral("version 1.0;NiveauSecurite:2;"));
        p->SetModeMachine(true);
        p->SetModePasDeBlacklistage(true);
    }
    persistance = ::orv::Creer<TPersistanceParametresApplicatif>(Fichier());
    // Left unconnected on purpose: the saved text and modes must be readable before any target
    // exists, while the level still waits for Charger.
    auto p = Creer();
    EXPECT_EQ(p->GetTexteParametres(), QStringLiteral("version 1.0;NiveauSecurite:2;"));
    EXPECT_TRUE(p->GetModeMachine());
    EXPECT_TRUE(p->GetModePasDeBlacklistage());
    EXPECT_EQ(p->GetNiveauSecurite(), 3);  // not applied before Charger
    p->Brancher(&blackListe, &limitation);
    p->Charger();
    EXPECT_EQ(p->GetNiveauSecurite(), 2);
    EXPECT_EQ(limitation.NombreSignalerPresenceParSecondeMaximum, 200u);
    // The saved machine mode reaches the blacklist as well, so it no longer works by address only.
    EXPECT_FALSE(blackListe.BLackListageUniquementParIP);
}

TEST_F(ParametresSecurite, SnapshotsOfOneDayShareAFileWithOneHeader) {
    auto p = CreerBranche();
    p->AppliquerTexteParametres(TParametreSecuriteClientServeur::TexteParDefaut());  // starts the timer
    // The recorded text holds markup so that the log can be checked below for not containing it as
    // written.
    blackListe.EnregistrerResultatEvenement(QStringLiteral("Connexion"), QStringLiteral("10.0.0.7"),
                                            QStringLiteral("<script>"), true, {});
    // The direct tick writes the 10:00 snapshot; advancing the clock by one interval then writes
    // the 10:30 one into the same file.
    p->Minuterie().Tick();
    minuteries.Avancer(1800000);  // the timer's own tick, half an hour on
    const QString chemin = dossier.filePath(QStringLiteral("journaux/connexions_serveur/2026-03-01.log"));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    // The three bytes are the UTF-8 byte order mark, which belongs only at the very start of the
    // file.
    EXPECT_TRUE(octets.startsWith("\xEF\xBB\xBF<HTML>"));
    const QString texte = QString::fromUtf8(octets);
    EXPECT_EQ(texte.count(QStringLiteral("<HTML>")), 1);
    EXPECT_EQ(texte.count(QStringLiteral("Suivi des connexions du 01/03/2026<BR><BR>")), 1);
    EXPECT_EQ(texte.count(QStringLiteral("<br><hr align=\"left\" width=\"800px\">10:00:00<br>\r\n")), 1);
    EXPECT_EQ(texte.count(QStringLiteral("<br><hr align=\"left\" width=\"800px\">10:30:00<br>\r\n")), 1);
    // The header is counted once but this table once per snapshot, which tells appending apart
    // from rewriting the file.
    EXPECT_EQ(texte.count(QStringLiteral("Postes connectés identifiés\r\n</td></tr></table>\r\n")), 2);
    EXPECT_FALSE(texte.contains(QStringLiteral("<script>")));
    // The file ends on a complete table with no closing HTML tag, so another snapshot can simply
    // be added at the end.
    EXPECT_TRUE(texte.endsWith(QStringLiteral("</td></tr></table>\r\n")));

    // Yesterday's log, across the month's start.
    EXPECT_EQ(p->GetCheminLog(),
              dossier.filePath(QStringLiteral("journaux/connexions_serveur/2026-02-28.log")));
    // A planning name adds one folder level below the usual log folder; the file name stays the
    // date.
    p->NomPlanning = QStringLiteral("Planning");
    EXPECT_EQ(p->GetCheminLog(),
              dossier.filePath(QStringLiteral("journaux/connexions_serveur/Planning/2026-02-28.log")));
}

TEST_F(ParametresSecurite, TheTimerWritesOnlyWhenTheServerModeMatchesThePlanning) {
    auto p = CreerBranche();
    p->ModeServeur = true;  // a server without a planning name writes nothing
    minuteries.Avancer(1800000);
    // The check is on the top folder, so even an empty log folder would fail it.
    EXPECT_FALSE(QDir(dossier.filePath(QStringLiteral("journaux"))).exists());
}

}  // namespace
