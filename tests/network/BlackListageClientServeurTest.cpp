/*
 * Tests the blacklist that scores addresses and machines on failures and successes, refuses those
 * whose points reach a limit and releases them after a quiet time. The fixture gives the list a
 * clock that moves only when a test advances it, and a journal whose entries can be compared.
 * Tests feed events through the small helpers, then read back records or ask whether an event is
 * authorised; that question can itself release a record. Address privileges, filters by kind of
 * program, eviction, purge and the two reports are checked on the same object. The last test
 * repeats the scoring with binary addresses, which must share their records with the textual ones.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/application/ApplicationDB.h"
#include "foundation/runtime/Extensions.h"
#include "network/tcp/AdresseIP.h"
#include "network/tcp/BlackListageClientServeur.h"
#include "network/tcp/EnvoiHost.h"
#include "support/JournauxTemoin.h"

using namespace orv;
using namespace Qt::StringLiterals;

namespace {

// Dates count in days, so a duration is a fraction of one: 60'000 ms is 1/1440. The cast to double
// comes before the division, which would otherwise risk giving 0.
TDateTime MsBlackListage(int64_t n) {
    return double(n) / MSecsParJour;
}

// A blacklist on a clock of its own, with the journal its entries go to.
struct BlackListage : ::testing::Test {
    // The journal is registered before any event is sent, because entering the blacklist writes to
    // it.
    void SetUp() override {
        journaux = Creer<test::TJournauxTemoin>();
        TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, journaux.get());
        // The function reads the member at each call, so Avancer takes effect without setting the
        // clock again.
        liste.SetHorloge([this] { return maintenant; });
        // The two flags say whether the event counts for the machine and for the address; the two
        // numbers are the points a failure adds and a success takes off. A failed Connexion
        // therefore costs an address 25 points and a machine none.
        liste.DeclarerEvenement(QStringLiteral("Connexion"), false, true, 25, 0);
        liste.DeclarerEvenement(QStringLiteral("Authentification"), true, true, 100, 30);
    }
    void TearDown() override {
        // The registration is shared by the whole process, so it is taken out before the fixture
        // drops its journal and the next test installs another.
        TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    }

    // Records a failure under the fixed reason "raison", which the journal test expects to find in
    // its entry.
    void Echec(const QString& ip, const QString& machine = {},
               const QString& evenement = u"Authentification"_s) {
        liste.EnregistrerResultatEvenement(evenement, ip, machine, true, QStringLiteral("raison"));
    }
    void Succes(const QString& ip, const QString& machine = {}) {
        liste.EnregistrerResultatEvenement(QStringLiteral("Authentification"), ip, machine, false,
                                           QStringLiteral("ok"));
    }
    // An empty machine name asks for the record of the address itself, which is distinct from
    // those of the machines seen at that address.
    TypeBlackListageCSIP Enregistrement(const QString& ip, const QString& machine = {}) {
        TypeBlackListageCSIP r;
        // A fatal assertion cannot be used in a function that returns a value, so a missing record
        // is reported here and the caller goes on with a default one.
        EXPECT_TRUE(liste.ChercherEnregistrement(ip, machine, r))
            << qPrintable(ip) << " " << qPrintable(machine);
        return r;
    }
    // Not a mere query: asking about a blacklisted record that has been quiet long enough releases
    // it, changing its points and date.
    bool Autorise(const QString& ip, const QString& machine = {}) {
        TDateTime delai;
        return liste.AutoriserEvenement(ip, machine, delai);
    }
    void Avancer(int64_t ms) { maintenant += MsBlackListage(ms); }

    // The day does not matter, but the reports print the time, so 10:00:00 is expected in their
    // texts.
    TDateTime maintenant = EncodeDate(2026, 12, 13) + EncodeTime(10, 0, 0, 0);
    TClassBlackListageClientServeur liste;
    Ref<test::TJournauxTemoin> journaux;
};

TEST_F(BlackListage, FailuresAddPointsSuccessesTakeThemOffAndTheLimitBlacklists) {
    liste.SetLimiteBlackListage(EntiteIP, 250);
    liste.SetLimiteBlackListage(EntiteMachine, 1000);
    Echec(u"10.0.0.1"_s, u"poste"_s);
    Succes(u"10.0.0.1"_s, u"poste"_s);
    Succes(u"10.0.0.1"_s, u"poste"_s);
    Succes(u"10.0.0.1"_s, u"poste"_s);  // 100 - 90, not below 0
    EXPECT_EQ(Enregistrement(u"10.0.0.1"_s).PointBlackList, 10u);
    // 10 - 30 would be negative; the points stop at 0, which matters because they are unsigned.
    Succes(u"10.0.0.1"_s, u"poste"_s);
    EXPECT_EQ(Enregistrement(u"10.0.0.1"_s).PointBlackList, 0u);
    EXPECT_EQ(Enregistrement(u"10.0.0.1"_s, u"poste"_s).PointBlackList, 0u);

    Echec(u"10.0.0.1"_s, u"poste"_s);
    Echec(u"10.0.0.1"_s, u"poste"_s);
    // 200 points are still under 250, and nothing has been written to the journal yet.
    EXPECT_TRUE(Autorise(u"10.0.0.1"_s, u"poste"_s));
    EXPECT_TRUE(journaux->Evenements.isEmpty());
    Echec(u"10.0.0.1"_s, u"poste"_s);  // 300 >= 250
    TypeBlackListageCSIP r = Enregistrement(u"10.0.0.1"_s);
    EXPECT_TRUE(r.EnBlacklist);
    EXPECT_EQ(r.NombreEntreeEnBlackList, 1u);
    // The place of the machine name is empty because the record that reached its limit is that of
    // the address.
    EXPECT_EQ(journaux->Evenements,
              QStringList{u"Sécurité|Informations|Blacklistage|raison (ceci concerne le poste  d'adresse IP "
                          u"10.0.0.1|1"_s});
    EXPECT_FALSE(Autorise(u"10.0.0.1"_s));
    EXPECT_TRUE(Autorise(u"10.0.0.2"_s));

    // A blacklisted record neither gains nor loses points, nor ages.
    const TDateTime date = r.DateDeDernierEvenement;
    // The clock moves so that a date wrongly refreshed by the next two events would differ from
    // the saved one.
    Avancer(1000);
    // The address stays frozen at 300 while its machine is still scored: 300 - 30 + 100 = 370.
    Succes(u"10.0.0.1"_s, u"poste"_s);
    Echec(u"10.0.0.1"_s, u"poste"_s);
    r = Enregistrement(u"10.0.0.1"_s);
    EXPECT_EQ(r.PointBlackList, 300u);
    EXPECT_EQ(r.DateDeDernierEvenement, date);
    // The machine, at 370 of 1000, is not blacklisted.
    EXPECT_FALSE(Enregistrement(u"10.0.0.1"_s, u"poste"_s).EnBlacklist);
}

TEST_F(BlackListage, EventsCountForTheEntitiesTheyName) {
    struct TCas {
        const char* Nom;
        bool UniquementParIP;
        const char* Evenement;
        bool Adresse, Machine;
    };
    // Restricting the list to addresses removes the machine record even for an event declared for
    // both. An event that was never declared leaves no record at all.
    const TCas cas[] = {
        {"address event", false, "Connexion", true, false},
        {"both", false, "Authentification", true, true},
        {"both, addresses only", true, "Authentification", true, false},
        {"undeclared event", false, "Inconnu", false, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Records are cleared for each case, otherwise one left by an earlier case would be found.
        liste.EffacerBlacklist();
        liste.BLackListageUniquementParIP = c.UniquementParIP;
        Echec(u"10.0.0.9"_s, u"poste"_s, QString::fromLatin1(c.Evenement));
        TypeBlackListageCSIP r;
        EXPECT_EQ(liste.ChercherEnregistrement(u"10.0.0.9"_s, {}, r), c.Adresse);
        // Searched in capitals although recorded in small letters: machine names are compared
        // without regard to case.
        EXPECT_EQ(liste.ChercherEnregistrement(u"10.0.0.9"_s, u"POSTE"_s, r), c.Machine);
    }
}

TEST_F(BlackListage, ALimitOfZeroStandsForTheLevelThreeLimits) {
    // Limits left at 0 (a level outside 1 to 4): 300 for a machine, 3000 for an address,
    // 300 for an address when only addresses are tracked.
    struct TCas {
        const char* Nom;
        bool UniquementParIP;
        int EchecsAvant;  // failures of 100 points that stay under the limit
    };
    // Both rows allow two failures but meet different limits, that of the machine in the first and
    // that of the address in the second.
    for (const TCas& c : {TCas{"machines tracked", false, 2}, TCas{"addresses only", true, 2}}) {
        SCOPED_TRACE(c.Nom);
        liste.EffacerBlacklist();
        liste.BLackListageUniquementParIP = c.UniquementParIP;
        for (int i = 0; i < c.EchecsAvant; ++i) Echec(u"10.1.1.1"_s, u"m"_s);
        EXPECT_TRUE(Autorise(u"10.1.1.1"_s, u"m"_s));
        // The third failure brings 300 points; reaching the limit is enough, it need not be
        // passed.
        Echec(u"10.1.1.1"_s, u"m"_s);
        EXPECT_FALSE(Autorise(u"10.1.1.1"_s, u"m"_s));
        TypeBlackListageCSIP r;
        if (!c.UniquementParIP) {
            EXPECT_TRUE(Enregistrement(u"10.1.1.1"_s, u"m"_s).EnBlacklist);
            EXPECT_FALSE(Enregistrement(u"10.1.1.1"_s).EnBlacklist);  // 300 of 3000
        } else {
            EXPECT_TRUE(Enregistrement(u"10.1.1.1"_s).EnBlacklist);
            // With addresses alone tracked, the machine name given with the failures created no
            // record.
            EXPECT_FALSE(liste.ChercherEnregistrement(u"10.1.1.1"_s, u"m"_s, r));
        }
    }
    // A success on a new record scores 0 points and blacklists nothing.
    Succes(u"10.1.1.2"_s);
    EXPECT_TRUE(Autorise(u"10.1.1.2"_s));
}

TEST_F(BlackListage, AQuietEntityIsReleasedWithItsExitPoints) {
    // The address limit is set far out of reach, so that the machine alone is blacklisted.
    liste.SetLimiteBlackListage(EntiteIP, 10000);
    liste.SetLimiteBlackListage(EntiteMachine, 200);
    liste.SetValeurSortieBlacklistage(EntiteMachine, 50);
    Echec(u"10.2.0.1"_s, u"poste"_s);
    Echec(u"10.2.0.1"_s, u"poste"_s);  // the machine is blacklisted at 200
    // Exactly one minute after the last failure is still too early, as the quiet time must be
    // exceeded.
    Avancer(60'000);
    TDateTime delai = 0;
    EXPECT_FALSE(liste.AutoriserEvenement(u"10.2.0.1"_s, u"poste"_s, delai));
    // On refusal the caller receives the exit delay of the kind of entity that blocks it, here the
    // machine.
    EXPECT_EQ(delai, liste.GetDelaiSortieBlackList(EntiteMachine));
    EXPECT_TRUE(Autorise(u"10.2.0.1"_s));  // the address alone is fine
    EXPECT_EQ(Enregistrement(u"10.2.0.1"_s).PointBlackList, 200u);
    EXPECT_EQ(Enregistrement(u"10.2.0.1"_s, u"poste"_s).PointBlackList, 200u);

    Avancer(1);  // one minute and a millisecond of quiet
    // Drops the entry written when the machine was blacklisted, leaving the release to be compared
    // alone.
    journaux->Evenements.clear();
    // This call performs the release; no purge or timer is needed.
    EXPECT_TRUE(Autorise(u"10.2.0.1"_s, u"poste"_s));
    const TypeBlackListageCSIP machine = Enregistrement(u"10.2.0.1"_s, u"poste"_s);
    EXPECT_FALSE(machine.EnBlacklist);
    EXPECT_EQ(machine.PointBlackList, 50u);
    // The release counts as an event and restarts the age of the record at the present time.
    EXPECT_EQ(machine.DateDeDernierEvenement, maintenant);
    // What the machine had beyond its exit points is taken off its address too.
    EXPECT_EQ(Enregistrement(u"10.2.0.1"_s).PointBlackList, 50u);
    EXPECT_EQ(
        journaux->Evenements,
        QStringList{u"Sécurité|Informations|Déblacklistage|Délai de blacklistage dépassé (ceci concerne le "
                    u"poste poste d'adresse IP 10.2.0.1|1"_s});

    // Blacklisted again, it counts a second entry.
    Echec(u"10.2.0.1"_s, u"poste"_s);
    // From its 50 exit points the machine reached 150 with the failure above and gets to 250 with
    // this one, over its limit of 200.
    Echec(u"10.2.0.1"_s, u"poste"_s);
    // The count of entries survives the release.
    EXPECT_EQ(Enregistrement(u"10.2.0.1"_s, u"poste"_s).NombreEntreeEnBlackList, 2u);
}

TEST_F(BlackListage, TheFiveHundredAndFirstEntityEvictsTheOldest) {
    for (int i = 0; i < 500; ++i) {
        Echec(QStringLiteral("10.3.%1.%2").arg(i / 256).arg(i % 256), {}, u"Connexion"_s);
        // Spaces the dates, so that which record is the oldest is not in doubt.
        Avancer(10);
    }
    ASSERT_EQ(liste.NombreEnregistrements(), 500);
    // The first address is touched again: the second one is now the oldest.
    Echec(u"10.3.0.0"_s, {}, u"Connexion"_s);
    Echec(u"10.4.0.0"_s, {}, u"Connexion"_s);
    EXPECT_EQ(liste.NombreEnregistrements(), 500);
    TypeBlackListageCSIP r;
    EXPECT_TRUE(liste.ChercherEnregistrement(u"10.3.0.0"_s, {}, r));
    EXPECT_FALSE(liste.ChercherEnregistrement(u"10.3.0.1"_s, {}, r));
    EXPECT_TRUE(liste.ChercherEnregistrement(u"10.4.0.0"_s, {}, r));
    EXPECT_EQ(liste.Enregistrements().front().IP_4, 2u);
}

TEST_F(BlackListage, AnEvictedMachineGivesItsPointsBackFromItsAddress) {
    liste.LimiteNombreEnregistrementBlackList = 2;
    // Scores the machine without its address, so the points of the two records can be told apart.
    liste.DeclarerEvenement(u"MachineSeule"_s, true, false, 40, 0);
    Echec(u"10.5.0.1"_s, u"vieux"_s, u"MachineSeule"_s);
    Avancer(10);
    Echec(u"10.5.0.1"_s, {}, u"Connexion"_s);
    Echec(u"10.5.0.1"_s, {}, u"Connexion"_s);
    Avancer(10);
    Echec(u"10.5.0.2"_s, {}, u"Connexion"_s);  // the third record: the machine goes
    TypeBlackListageCSIP r;
    EXPECT_FALSE(liste.ChercherEnregistrement(u"10.5.0.1"_s, u"vieux"_s, r));
    // The address had 2 x 25 = 50 points; the 40 of the evicted machine are taken off, leaving 10.
    EXPECT_EQ(Enregistrement(u"10.5.0.1"_s).PointBlackList, 10u);
}

TEST_F(BlackListage, NeverBlacklistedAddressesAndADisabledListKeepNoPoints) {
    liste.SetLimiteBlackListage(EntiteIP, 100);
    liste.AutorisationIP(u"10.6.0.1"_s, cPrivilegeJamaisBlackliste);
    // Five failures would bring 500 points, far beyond the limit. The record is still created, but
    // stays at 0.
    for (int i = 0; i < 5; ++i) Echec(u"10.6.0.1"_s, u"m"_s);
    EXPECT_EQ(Enregistrement(u"10.6.0.1"_s).PointBlackList, 0u);
    EXPECT_TRUE(Autorise(u"10.6.0.1"_s, u"m"_s));

    // A single failure of 100 points reaches the limit, so this address is blacklisted before the
    // list is disabled.
    Echec(u"10.6.0.2"_s);
    liste.DesactiverLaBlackListe = true;
    // While the list is disabled, an event resets the existing record: points back to 0 and no
    // longer blacklisted.
    Echec(u"10.6.0.2"_s);
    EXPECT_EQ(Enregistrement(u"10.6.0.2"_s).PointBlackList, 0u);
    EXPECT_FALSE(Enregistrement(u"10.6.0.2"_s).EnBlacklist);
    EXPECT_TRUE(Autorise(u"10.6.0.2"_s));
}

TEST_F(BlackListage, PrivilegesDecideWhichAddressesAreServed) {
    struct TCas {
        const char* Adresse;
        bool ParInterdiction, ParAutorisation;
    };
    liste.AutorisationIP(u"192.168.1.10"_s, cPrivilegeInterdit);
    liste.AutorisationPlageIP(u"10.1.0.3"_s, u"10.0.5.200"_s, cPrivilegeInterdit);  // ends swapped
    liste.AutorisationPlageIP(u"172.16.0.0"_s, u"172.16.255.255"_s, cPrivilegeAutorise);
    liste.AutorisationIP(u"172.16.9.9"_s, cPrivilegeJamaisBlackliste);
    const TCas cas[] = {
        {"192.168.1.10", false, false},   {"192.168.1.11", true, false}, {"10.0.5.200", false, false},
        {"10.0.255.1", false, false},     {"10.1.0.3", false, false},    {"10.1.0.4", true, false},
        {"10.0.5.199", true, false},      {"172.16.3.4", true, true},    {"172.17.0.0", true, false},
        {"pas une adresse", true, false},
    };
    for (bool interdiction : {true, false}) {
        // Ruling by interdiction serves whatever is not forbidden; ruling by authorisation serves
        // only what is listed as allowed.
        liste.GererParInterdiction = interdiction;
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(c.Adresse) + (interdiction ? " interdiction" : " authorisation"));
            EXPECT_EQ(Autorise(QString::fromLatin1(c.Adresse)),
                      interdiction ? c.ParInterdiction : c.ParAutorisation);
        }
    }
    // Never blacklisted wins over a forbidding range.
    liste.GererParInterdiction = true;
    // This address falls within the forbidden range declared at the start of the test.
    liste.AutorisationIP(u"10.0.200.1"_s, cPrivilegeJamaisBlackliste);
    EXPECT_TRUE(Autorise(u"10.0.200.1"_s));

    liste.EffacerIP();
    liste.GererParInterdiction = true;
    // Forbidden at the start, the address is served again once the privileges are erased.
    EXPECT_TRUE(Autorise(u"192.168.1.10"_s));
}

TEST_F(BlackListage, AnAddressThatDoesNotParseIsScoredAsZero) {
    // Two connection failures of 25 points reach 50 only if both unreadable texts are charged to
    // the same record, that of 0.0.0.0.
    liste.SetLimiteBlackListage(EntiteIP, 50);
    Echec(u"999.1.2.3"_s, {}, u"Connexion"_s);
    Echec(u"n'importe quoi"_s, {}, u"Connexion"_s);
    EXPECT_TRUE(Enregistrement(u"0.0.0.0"_s).EnBlacklist);
    EXPECT_EQ(liste.NombreEnregistrements(), 1);
}

TEST_F(BlackListage, AnAddressIsReadAndWrittenAsTheTransportReadsAndWritesIt) {
    // Inner blanks and the short forms the transport accepts name the same address.
    for (const QString& texte : {u" 10.0. 0.5 "_s, u"10.1"_s, u"0x7f.1"_s, u"255.255.255.255"_s}) {
        SCOPED_TRACE(qPrintable(texte));
        const std::unique_ptr<TIPAddress> attendu = TIPAddress::Parse(texte);
        ASSERT_TRUE(attendu);
        // The blacklist holds the address as a number in host order while the parser returns
        // network order, hence the conversion.
        EXPECT_EQ(AdresseBlackListage(texte), TIPAddress::NetworkToHostOrder(attendu->GetAddressBytes()));
    }
    liste.SetLimiteBlackListage(EntiteIP, 1000);
    Echec(u" 10.0. 0.5"_s, {}, u"Connexion"_s);
    Echec(u"10.0.0.5"_s, {}, u"Connexion"_s);
    Echec(u"10.1"_s, {}, u"Connexion"_s);
    EXPECT_EQ(Enregistrement(u"10.0.0.5"_s).PointBlackList, 50u);
    EXPECT_EQ(Enregistrement(u"10.0.0.1"_s).PointBlackList, 25u);
    EXPECT_EQ(liste.NombreEnregistrements(), 2);
    // Each record gives six fields closed by semicolons: state, address, machine, time of the last
    // event, entries into the blacklist and points.
    EXPECT_EQ(liste.ProduireChainePourAffichageBlackListIP(),
              u"No Black-Liste;10.0.0.5;;10:00:00;0;50;No Black-Liste;10.0.0.1;;10:00:00;0;25;"_s);
}

TEST_F(BlackListage, TheApplicationFilterAppliesOnlyWhenAskedFor) {
    // Makes the forbidden privilege count against clients. Clients are thus refused by exclusion,
    // while the other kinds must hold the privilege of their own kind.
    liste.InterdictionApplication(cPrivilegeInterdit, cPrivilegeClient);
    liste.AutorisationIP(u"10.7.0.1"_s, cPrivilegeInterdit);
    liste.AutorisationIP(u"10.7.0.2"_s, cPrivilegeServeurHttp);
    liste.AutorisationIP(u"10.7.0.3"_s, cPrivilegeServiceWeb);
    liste.AutorisationIP(u"10.7.0.4"_s, cPrivilegeServeur);
    liste.AutorisationIP(u"10.7.0.5"_s, cPrivilegeRelais);
    using TFiltre = bool (TClassBlackListageClientServeur::*)(const QString&);
    // Holds a pointer to the member function to test, so the same loop runs every kind of program.
    struct TCas {
        const char* Nom;
        TFiltre Filtre;
        const char* Adresse;
        bool Attendu;
    };
    const TCas cas[] = {
        {"client from a forbidden address", &TClassBlackListageClientServeur::EstUneIPClientAutorise,
         "10.7.0.1", false},
        {"client elsewhere", &TClassBlackListageClientServeur::EstUneIPClientAutorise, "10.7.0.2", true},
        {"HTTP server with its privilege", &TClassBlackListageClientServeur::EstUneIPServeurHttpAutorise,
         "10.7.0.2", true},
        {"HTTP server without", &TClassBlackListageClientServeur::EstUneIPServeurHttpAutorise, "10.7.0.3",
         false},
        {"web service with its privilege", &TClassBlackListageClientServeur::EstUneIPServiceWebAutorise,
         "10.7.0.3", true},
        {"web service without", &TClassBlackListageClientServeur::EstUneIPServiceWebAutorise, "10.7.0.2",
         false},
        // Servers and relays carry others' connections: listed as the other kinds are.
        {"server with its privilege", &TClassBlackListageClientServeur::EstUneIPServeurAutorise, "10.7.0.4",
         true},
        {"server without", &TClassBlackListageClientServeur::EstUneIPServeurAutorise, "10.7.0.1", false},
        {"relay with its privilege", &TClassBlackListageClientServeur::EstUneIPRelaisAutorise, "10.7.0.5",
         true},
        {"relay without", &TClassBlackListageClientServeur::EstUneIPRelaisAutorise, "10.7.0.4", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        liste.FiltrageDesApplications = false;
        // With filtering off the answer is yes for every row, including those refused just after.
        EXPECT_TRUE((liste.*c.Filtre)(QString::fromLatin1(c.Adresse)));
        liste.FiltrageDesApplications = true;
        // A privilege of another kind does not help: the address listed for a server is refused to
        // a relay.
        EXPECT_EQ((liste.*c.Filtre)(QString::fromLatin1(c.Adresse)), c.Attendu);
    }
}

TEST_F(BlackListage, APurgeDropsOldRecordsAndReleasesQuietOnes) {
    liste.SetLimiteBlackListage(EntiteIP, 100);
    liste.SetValeurSortieBlacklistage(EntiteIP, 20);
    Echec(u"10.8.0.1"_s, {}, u"Connexion"_s);  // will be quiet 10 min + 1 ms
    Avancer(5 * 60'000);
    // 100 points reach the limit at once, so this record is blacklisted while the first one, at
    // 25, is merely old.
    Echec(u"10.8.0.2"_s);  // blacklisted, quiet 5 min + 1 ms
    Avancer(5 * 60'000 + 1);
    Echec(u"10.8.0.3"_s);  // blacklisted just now
    // One call has three outcomes: the old record that is not blacklisted is dropped, the
    // blacklisted one that has been quiet is released, and the recent one is left as it is.
    liste.PurgerBlackList();
    TypeBlackListageCSIP r;
    EXPECT_FALSE(liste.ChercherEnregistrement(u"10.8.0.1"_s, {}, r));
    r = Enregistrement(u"10.8.0.2"_s);
    EXPECT_FALSE(r.EnBlacklist);
    EXPECT_EQ(r.PointBlackList, 20u);
    // Unlike a release obtained by asking for authorisation, the purge keeps the date of the last
    // event.
    EXPECT_EQ(r.DateDeDernierEvenement, maintenant - MsBlackListage(5 * 60'000 + 1));  // not touched
    EXPECT_TRUE(Enregistrement(u"10.8.0.3"_s).EnBlacklist);
    EXPECT_TRUE(journaux->Evenements.last().contains(u"Purge de la blacklist"_s));
}

TEST_F(BlackListage, ReportsListTheRecordsOldestFirst) {
    liste.SetLimiteBlackListage(EntiteMachine, 100);
    Echec(u"10.9.0.1"_s, u"<script>alert(1)</script>"_s);
    Avancer(30'000);
    Echec(u"10.9.0.2"_s, {}, u"Connexion"_s);
    // The single failure made two records, machine first and then address, with the same time. The
    // machine alone reached its limit; the address shows 100 points and no entry. The name appears
    // unchanged in this plain text.
    EXPECT_EQ(liste.ProduireChainePourAffichageBlackListIP(),
              u"En Black-Liste;10.9.0.1;<script>alert(1)</script>;10:00:00;1;100;"
              u"No Black-Liste;10.9.0.1;;10:00:00;0;100;"
              u"No Black-Liste;10.9.0.2;;10:00:30;0;25;"_s);

    const QString html = liste.ProduireChainePourAffichageHTMLBlackListIP();
    EXPECT_TRUE(html.startsWith(u"<TABLE cellspacing=\"0\" cellpadding=\"0\">"_s));
    EXPECT_TRUE(html.endsWith(u"</TABLE>"_s));
    for (const QString& entete : {u"Heure"_s, u"IP"_s, u"Etat"_s, u"Nb. sus."_s, u"Points"_s})
        EXPECT_TRUE(html.contains(u">"_s + entete + u"</TD>"_s)) << qPrintable(entete);
    // The machine name is the peer's text: nothing of it can open an element.
    EXPECT_FALSE(html.contains(u"<script"_s, Qt::CaseInsensitive));
    EXPECT_TRUE(html.contains(u"10.9.0.1 - "_s));
    // One record of the three is blacklisted, so the red background occurs once.
    EXPECT_EQ(html.count(u"bgcolor=\"#FF0000\""_s), 1);
    EXPECT_EQ(html.count(u"&nbsp;"_s), 2);
    // One heading row and one row per record.
    EXPECT_EQ(html.count(u"<TR>"_s), 4);
}

TEST_F(BlackListage, AnIdentifiedProgramIsScoredThenCheckedAgainstTheListOfItsKind) {
    liste.DeclarerEvenement(u"IdentificationMachine"_s, false, true, 25, 0);
    liste.FiltrageDesApplications = true;
    liste.InterdictionApplication(cPrivilegeInterdit, cPrivilegeClient);
    liste.AutorisationIP(u"10.10.0.1"_s, cPrivilegeInterdit);
    liste.AutorisationIP(u"10.10.0.2"_s, cPrivilegeServeurHttp);
    liste.AutorisationIP(u"10.10.0.4"_s, cPrivilegeServeur);
    TypeEnvoiHostClient host;
    host.Host = u"poste"_s;
    struct TCas {
        uint8_t Genre;
        const char* Adresse;
        bool Attendu;
    };
    const TCas cas[] = {
        {GP_Serveur, "10.10.0.1", false},     {GP_Client, "10.10.0.1", false},
        {GP_Client, "10.10.0.2", true},       {GP_ServeurHttp, "10.10.0.2", true},
        {GP_ServeurHttp, "10.10.0.3", false}, {GP_Relais, "10.10.0.1", false},
        {GP_ServiceWeb, "10.10.0.2", false},  {GP_Controleur, "10.10.0.2", false},
        {GP_Inconnu, "10.10.0.2", false},     {GP_Serveur, "10.10.0.4", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.Genre) + " " + c.Adresse);
        const QString adresse = QString::fromLatin1(c.Adresse);
        TypeBlackListageCSIP avant;
        // Addresses come back in several rows and keep their points, so the score is read before
        // the call and compared as a difference.
        const uint32_t points = liste.ChercherEnregistrement(adresse, {}, avant) ? avant.PointBlackList : 0;
        EXPECT_EQ(AutoriserGenreClient(liste, c.Genre, host, adresse), c.Attendu);
        // The identification costs 25 points whether the program is accepted or not. The address
        // used most gets 5 x 25 = 125, well under the default limit, so the scoring does not alter
        // the answers.
        EXPECT_EQ(Enregistrement(adresse).PointBlackList, points + 25);
    }
}

}  // namespace

TEST_F(BlackListage, APeersBinaryAddressScoresAndIsJudgedAsItsText) {
    // inet_pton fills the address in network order, the form in which a socket gives that of its
    // peer.
    in_addr binaire{};
    ASSERT_EQ(::inet_pton(AF_INET, "10.0.0.5", &binaire), 1);
    // Binary and textual failures make 50 together, under 60, and the third makes 75. Were the two
    // forms scored apart, neither would get there.
    liste.SetLimiteBlackListage(EntiteIP, 60);
    liste.EnregistrerResultatEvenement(u"Connexion"_s, binaire, QString(), true, u"raison"_s);
    Echec(u"10.0.0.5"_s, {}, u"Connexion"_s);
    TDateTime delai = 0;
    EXPECT_TRUE(liste.AutoriserEvenement(binaire, QString(), delai));
    EXPECT_TRUE(liste.AutoriserEvenement(u"10.0.0.5"_s, QString(), delai));
    liste.EnregistrerResultatEvenement(u"Connexion"_s, binaire, QString(), true, u"raison"_s);
    EXPECT_FALSE(liste.AutoriserEvenement(binaire, QString(), delai));
    EXPECT_FALSE(liste.AutoriserEvenement(u"10.0.0.5"_s, QString(), delai));
    EXPECT_TRUE(liste.AutoriserEvenement(in_addr{htonl(0x0A000006)}, QString(), delai));
}
