// The server end's defence against peers that misbehave. Each declared event (a
// connection, an identification, an authentication, a data exchange) costs an address,
// and the pair (address, machine), points when it fails and gives some back when it
// succeeds; an entity whose points reach its limit is blacklisted and refused until it
// has been quiet for a while. The same object holds the address privileges (authorised,
// forbidden, never blacklisted, allowed for a kind of application) and answers whether
// an address may be served. The security settings configure it by level and ask it for
// its reports. Main thread only.
#pragma once

#include <netinet/in.h>

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/ResourceString.h"

namespace orv {

ORV_RESOURCESTRING(BlackListage_RS_Securite, u"Sécurité");
ORV_RESOURCESTRING(BlackListage_RS_Blacklistage, u"Blacklistage");
ORV_RESOURCESTRING(BlackListage_RS_Deblacklistage, u"Déblacklistage");
ORV_RESOURCESTRING(BlackListage_RS_DetailJournal, u"%s (ceci concerne le poste %s d'adresse IP %d.%d.%d.%d");
ORV_RESOURCESTRING(BlackListage_RS_DelaiDepasse, u"Délai de blacklistage dépassé");
ORV_RESOURCESTRING(BlackListage_RS_Purge, u"Purge de la blacklist");
ORV_RESOURCESTRING(BlackListage_RS_EnBlackListe, u"En Black-Liste");
ORV_RESOURCESTRING(BlackListage_RS_PasEnBlackListe, u"No Black-Liste");

// The events a server end scores (names compare case-insensitively).
inline constexpr char16_t cEvenementConnexion[] = u"Connexion";
inline constexpr char16_t cEvenementIdentificationMachine[] = u"IdentificationMachine";
inline constexpr char16_t cEvenementIdentification[] = u"Identification";
inline constexpr char16_t cEvenementAuthentification[] = u"Authentification";
inline constexpr char16_t cEvenementEchangeDonnees[] = u"EchangeDonnées";

// The clock of the protections; tests put a fixed one in place.
using TypeHorlogeBlackListage = std::function<TDateTime()>;

enum TypeGenreEntiteABlacklister : uint8_t { EntiteIP = 0, EntiteMachine = 1 };
inline constexpr int NombreGenresEntiteABlacklister = 2;

// Privileges of an address; 5 to 9 are kinds of application.
inline constexpr uint32_t cPrivilegeAutorise = 2;
inline constexpr uint32_t cPrivilegeJamaisBlackliste = 3;
inline constexpr uint32_t cPrivilegeInterdit = 4;
inline constexpr uint32_t cPrivilegeServeur = 5;
inline constexpr uint32_t cPrivilegeServeurHttp = 6;
inline constexpr uint32_t cPrivilegeRelais = 7;
inline constexpr uint32_t cPrivilegeServiceWeb = 8;
inline constexpr uint32_t cPrivilegeClient = 9;
inline constexpr uint32_t NombrePrivilegesIP = 10;

// What a result of an event costs and gives back, and to which entities.
struct TypeBlackListageCSEvenement {
    QString NomEvenement;
    bool Machine = false;  // counts for the pair (address, machine)
    bool Ip = false;       // counts for the address
    uint32_t Malus = 0;    // points added on a failure
    uint32_t Bonus = 0;    // points taken off on a success
};

// The standing of an address (IdentifiantMachine empty) or of a machine at an address.
struct TypeBlackListageCSIP {
    uint32_t IP_1 = 0, IP_2 = 0, IP_3 = 0, IP_4 = 0;  // the octets, first first
    QString IdentifiantMachine;
    bool EnBlacklist = false;
    uint32_t PointBlackList = 0;
    uint32_t NombreEntreeEnBlackList = 0;  // times it was blacklisted
    TDateTime DateDeDernierEvenement = 0;
};

class TClassBlackListageClientServeur {
public:
    TClassBlackListageClientServeur();

    // Creates or updates the event of that name (names compare case-insensitively).
    void DeclarerEvenement(const QString& ANomEvenement, bool AMachine, bool AIp, uint32_t AMalus,
                           uint32_t ABonus);
    // Scores a result: the event's Malus on a failure, its Bonus taken off on a success,
    // for the address and, unless only addresses are tracked or no machine is named, the
    // machine. An event that was not declared is ignored; an address that does not
    // parse counts as 0.0.0.0.
    void EnregistrerResultatEvenement(const QString& ANomEvenement, const QString& AIp,
                                      const QString& AIdentifiantMachine, bool AEchec,
                                      const QString& ARaison);
    // The same for an address the caller holds as a socket address does.
    void EnregistrerResultatEvenement(const QString& ANomEvenement, in_addr AIp,
                                      const QString& AIdentifiantMachine, bool AEchec,
                                      const QString& ARaison);
    // Whether the address (and the machine, when one is given) may be served now; a
    // blacklisted entity quiet for longer than its quiet time is released on the way.
    // ADelaiSortie: the quiet time that would release it.
    bool AutoriserEvenement(const QString& AIp, const QString& AIdentifiantMachine, TDateTime& ADelaiSortie);
    // The same for a peer's address as its socket gives it: no text on the way.
    bool AutoriserEvenement(in_addr AIp, const QString& AIdentifiantMachine, TDateTime& ADelaiSortie);

    // The filter by kind of application; all true without FiltrageDesApplications. With
    // it, a server, an HTTP server, a relay and a web service each need their privilege:
    // those kinds carry others' connections or act for others, so none is taken on an
    // address's word alone (a server and a relay were let through from anywhere before).
    bool EstUneIPServeurAutorise(const QString& AIp);
    bool EstUneIPServeurHttpAutorise(const QString& AIp);
    bool EstUneIPRelaisAutorise(const QString& AIp);
    bool EstUneIPServiceWebAutorise(const QString& AIp);
    bool EstUneIPClientAutorise(const QString& AIp);

    // Privileges: one address, a range (its ends in either order), an application
    // interdiction (clients, AInterdiction 9, refused from the addresses of APrivilege).
    void AutorisationIP(const QString& AIp, uint32_t APrivilege);
    void AutorisationPlageIP(const QString& AIPDebut, const QString& AIPFin, uint32_t APrivilege);
    void InterdictionApplication(uint32_t APrivilege, uint32_t AInterdiction);
    // The accounts a kind of application (APrivilege, 5 to 8) may log in with to get that
    // kind's powers, as the users base finds them by login. None named for a kind: an
    // account that may administer (AdminPotentiel) serves.
    void AutorisationCompte(uint32_t APrivilege, const QString& ALogin);
    // Empty when the settings name none for that kind.
    QStringList ComptesAutorises(uint32_t APrivilege) const;
    // Every privilege forgotten, the accounts with them.
    void EffacerIP();

    // Every address and machine record forgotten.
    void EffacerBlacklist();
    // Drops the records quiet for longer than DelaiDePermanenceDansLaBlackListe and
    // releases the blacklisted ones quiet for longer than their quiet time.
    void PurgerBlackList();

    // Reports, oldest record first, after a purge. Text: for each record its state,
    // address, machine, time of the last event, entries and points, each followed by
    // SeparateurPourAffichage. HTML: one table; the machine names, which peers chose,
    // are escaped.
    QString ProduireChainePourAffichageBlackListIP();
    QString ProduireChainePourAffichageHTMLBlackListIP();

    // A limit of 0 stands for the level-3 limits (300 points for a machine, 3000 for an
    // address, 300 when only addresses are tracked): a limit of 0 would blacklist every
    // address on its first event.
    uint32_t GetLimiteBlackListage(TypeGenreEntiteABlacklister AEntite) const {
        return FLimiteBlackListage[AEntite];
    }
    void SetLimiteBlackListage(TypeGenreEntiteABlacklister AEntite, uint32_t AValeur) {
        FLimiteBlackListage[AEntite] = AValeur;
    }
    // The points an entity keeps when it leaves the blacklist.
    uint32_t GetValeurSortieBlacklistage(TypeGenreEntiteABlacklister AEntite) const {
        return FValeurSortieBlacklistage[AEntite];
    }
    void SetValeurSortieBlacklistage(TypeGenreEntiteABlacklister AEntite, uint32_t AValeur) {
        FValeurSortieBlacklistage[AEntite] = AValeur;
    }
    // The quiet time after which a blacklisted entity is released.
    TDateTime GetDelaiSortieBlackList(TypeGenreEntiteABlacklister AEntite) const {
        return FDelaiSortieBlackList[AEntite];
    }
    void SetDelaiSortieBlackList(TypeGenreEntiteABlacklister AEntite, TDateTime AValeur) {
        FDelaiSortieBlackList[AEntite] = AValeur;
    }

    // The records, oldest first, and one record; for the reports and the tests.
    std::vector<TypeBlackListageCSIP> Enregistrements() const;
    bool ChercherEnregistrement(const QString& AIp, const QString& AIdentifiantMachine,
                                TypeBlackListageCSIP& AEnregistrement) const;
    int NombreEnregistrements() const { return int(FTable.size()); }
    bool ChercherEvenement(const QString& ANomEvenement, TypeBlackListageCSEvenement& AEvenement) const;

    // Now() unless another clock is put in place; an empty function restores Now().
    void SetHorloge(TypeHorlogeBlackListage AHorloge);

    bool BLackListageUniquementParIP = false;  // false: machines are tracked too
    bool ModePasDeBlacklistage = false;        // kept for the security settings
    bool GererParInterdiction = true;          // true: all but the forbidden; false: only the authorised
    bool FiltrageDesApplications = false;
    uint32_t LimiteNombreEnregistrementBlackList = 500;  // records kept at most
    TDateTime DelaiDePermanenceDansLaBlackListe =
        10.0 / MinutesParJour;            // quiet time before a record is dropped
    bool DesactiverLaBlackListe = false;  // every result resets the points
    QString SeparateurPourAffichage = QStringLiteral(";");
    uint32_t NombreColonnePourAffichageBlackListIP = 5;
    uint32_t NombreColonnePourAffichageBlackListMachine = 5;

private:
    // An address as one number, first octet highest, so ranges compare as numbers.
    struct TCleBlackListage {
        uint32_t Adresse = 0;
        QString Machine;  // empty for the address's own record
    };
    struct TComparaisonCleBlackListage {
        bool operator()(const TCleBlackListage& a, const TCleBlackListage& b) const;
    };
    struct TComparaisonNomEvenement {
        bool operator()(const QString& a, const QString& b) const;
    };
    using TParDate = std::multimap<TDateTime, TCleBlackListage>;
    struct TEntreeBlackListage {
        TypeBlackListageCSIP Enregistrement;
        TParDate::iterator ParDate;
    };
    using TTable = std::map<TCleBlackListage, TEntreeBlackListage, TComparaisonCleBlackListage>;

    TDateTime Maintenant() const;
    uint32_t LimiteEffective(TypeGenreEntiteABlacklister AEntite) const;
    void AjusterPoints(uint32_t AAdresse, TypeGenreEntiteABlacklister AEntite, bool AAjouter,
                       uint32_t APoints, const QString& ARaison, const QString& AMachine);
    TTable::iterator Creer(const TCleBlackListage& ACle, TDateTime AMaintenant);
    void Dater(TTable::iterator AEntree, TDateTime AMoment);
    void Supprimer(TTable::iterator AEntree);
    // The points taken off the address's own record, down to 0; a blacklisted record
    // keeps its points until it is released.
    void RetirerPointsAdresse(uint32_t AAdresse, uint32_t APoints, bool ADater);
    // Drops the oldest record: always when forced, else only when it has been quiet for
    // longer than DelaiDePermanenceDansLaBlackListe.
    void RetirerPlusAncien(bool AForcer);
    bool EstBlackliste(uint32_t AAdresse, TypeGenreEntiteABlacklister AEntite, const QString& AMachine);
    bool PossedePrivilege(uint32_t AAdresse, uint32_t APrivilege) const;
    void Journaliser(const QString& ATitre, const QString& ARaison, const QString& AMachine,
                     uint32_t AAdresse) const;

    std::array<uint32_t, NombreGenresEntiteABlacklister> FLimiteBlackListage{0, 0};
    std::array<uint32_t, NombreGenresEntiteABlacklister> FValeurSortieBlacklistage{0, 0};
    std::array<TDateTime, NombreGenresEntiteABlacklister> FDelaiSortieBlackList{2.0 / MinutesParJour,
                                                                                1.0 / MinutesParJour};
    // Per octet position, octet value and privilege: whether some address or range of
    // that privilege may cover the value. Most addresses fail here, before the lists.
    std::array<std::array<std::array<bool, NombrePrivilegesIP>, 256>, 4> FTableHashCodingIP{};
    std::array<std::set<uint32_t>, NombrePrivilegesIP> FAdressesPrivilege;
    std::array<std::vector<std::pair<uint32_t, uint32_t>>, NombrePrivilegesIP> FPlagesPrivilege;
    std::set<std::pair<uint32_t, uint32_t>> FInterdictionsApplication;  // (privilege, kind of application)
    std::array<QStringList, NombrePrivilegesIP> FComptesPrivilege;      // logins, as written
    std::map<QString, TypeBlackListageCSEvenement, TComparaisonNomEvenement> FEvenements;
    TTable FTable;
    TParDate FParDate;  // oldest first; equal dates in the order they were set
    TypeHorlogeBlackListage FHorloge;
};

// An IPv4 address as one number, first octet highest, parsed as TIPAddress parses it
// (spaces removed); 0 (0.0.0.0) for a text that does not parse.
uint32_t AdresseBlackListage(const QString& AIp);

}  // namespace orv
