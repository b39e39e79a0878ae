/*
 * Scores peer addresses, and the machine names seen behind them, from the outcome of declared
 * events, and bars those whose points reach a limit until they have been quiet for a set delay.
 * EnregistrerResultatEvenement feeds AjusterPoints, which moves the points; AutoriserEvenement
 * then combines the address's privileges with EstBlackliste to give the verdict. FTable holds the
 * records and FParDate the same keys by date, so the two must change together. Events have to be
 * declared first, since an undeclared name is ignored. Addresses are kept in host order here and
 * converted to or from network order at the in_addr and TIPAddress calls.
 */
#include "network/tcp/BlackListageClientServeur.h"

#include <algorithm>
#include <cmath>

#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Format.h"
#include "network/tcp/AdresseIP.h"

namespace orv {

namespace {

// Durations compared in whole milliseconds, so that a date one quiet time after another
// is not taken for later by a rounding of the day fraction.
int64_t MillisecondesBlackListage(TDateTime ADuree) {
    // Dates count in days, so five minutes is 5/1440 and may come out a hair off 300000 ms;
    // rounding to the nearest integer makes the limit comparisons exact.
    return std::llround(ADuree * MSecsParJour);
}

// Quiet time between two dates; negative when ADepuis lies after AMaintenant, which the callers'
// comparisons then treat as not yet elapsed.
int64_t CalmeBlackListage(TDateTime AMaintenant, TDateTime ADepuis) {
    return MillisecondesBlackListage(AMaintenant - ADepuis);
}

uint32_t OctetBlackListage(uint32_t AAdresse, int APosition) {
    return (AAdresse >> (8 * (3 - APosition))) & 0xFF;
}

// The text of the transport's addresses, so that one address reads the same everywhere.
QString AdresseEnTexteBlackListage(uint32_t AAdresse) {
    // EnChaine expects network order while the records keep host order, hence the conversion;
    // without it the bytes would print reversed on a little-endian machine.
    return TIPAddress::EnChaine(TIPAddress::HostToNetworkOrder(AAdresse));
}

// Adds without wrapping. A sum past the 32-bit range would restart near 0 and drop a heavy
// offender below its limit; here 4294967290 + 10 stays at UINT32_MAX.
uint32_t AjouterSatureBlackListage(uint32_t a, uint32_t b) {
    return a > UINT32_MAX - b ? UINT32_MAX : a + b;
}

// Subtracts with a floor of 0, as the points are unsigned: taking 50 from 30 gives 0, not a huge
// number that would reach the limit.
uint32_t RetirerBorneBlackListage(uint32_t a, uint32_t b) {
    return a > b ? a - b : 0;
}

// Time of day only: records dated on different days cannot be told apart by this text.
QString HeureBlackListage(TDateTime ADate) {
    return FormatDateTime(u"hh:nn:ss", ADate);
}

}  // namespace

uint32_t AdresseBlackListage(const QString& AIp) {
    // The transport's parsing: the text a peer's address is known by elsewhere names the
    // same record here.
    uint32_t a = 0;
    return TIPAddress::Parse(QStringView(AIp), a) ? TIPAddress::NetworkToHostOrder(a) : 0;
}

// Orders by address, then by machine name without regard to case. An empty name sorts first, so
// the key of the address itself comes before those of its machines, and "PC1" and "pc1" share one
// record.
bool TClassBlackListageClientServeur::TComparaisonCleBlackListage::operator()(
    const TCleBlackListage& a, const TCleBlackListage& b) const {
    if (a.Adresse != b.Adresse) return a.Adresse < b.Adresse;
    return a.Machine.compare(b.Machine, Qt::CaseInsensitive) < 0;
}

// Ignores case, so under this order two spellings of an event name that differ only in case are
// the same key.
bool TClassBlackListageClientServeur::TComparaisonNomEvenement::operator()(const QString& a,
                                                                           const QString& b) const {
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

TClassBlackListageClientServeur::TClassBlackListageClientServeur() = default;

// An empty clock brings back Now(). Since dates order the records and measure the delays, a clock
// that jumps back makes new records look older than existing ones.
void TClassBlackListageClientServeur::SetHorloge(TypeHorlogeBlackListage AHorloge) {
    FHorloge = std::move(AHorloge);
}

TDateTime TClassBlackListageClientServeur::Maintenant() const {
    return FHorloge ? FHorloge() : Now();
}

// A configured limit other than 0 wins. Otherwise a machine is barred at 300 points and an address
// at 3000, because one address may gather the points of several machines; when only addresses are
// scored, the address takes the 300 limit itself.
uint32_t TClassBlackListageClientServeur::LimiteEffective(TypeGenreEntiteABlacklister AEntite) const {
    if (FLimiteBlackListage[AEntite] != 0) return FLimiteBlackListage[AEntite];
    constexpr uint32_t cLimiteMachineNiveau3 = 300;
    if (AEntite == EntiteMachine || BLackListageUniquementParIP) return cLimiteMachineNiveau3;
    return 10 * cLimiteMachineNiveau3;
}

// --- events

void TClassBlackListageClientServeur::DeclarerEvenement(const QString& ANomEvenement, bool AMachine, bool AIp,
                                                        uint32_t AMalus, uint32_t ABonus) {
    // Declaring the same name again replaces its settings; points already given under the old ones
    // stay as they are.
    FEvenements[ANomEvenement] = TypeBlackListageCSEvenement{ANomEvenement, AMachine, AIp, AMalus, ABonus};
}

bool TClassBlackListageClientServeur::ChercherEvenement(const QString& ANomEvenement,
                                                        TypeBlackListageCSEvenement& AEvenement) const {
    const auto it = FEvenements.find(ANomEvenement);
    if (it == FEvenements.end()) return false;
    AEvenement = it->second;
    return true;
}

// Converts the text to network order only to reach the in_addr overload, which turns it back to
// host order, so both entry points score the same record.
void TClassBlackListageClientServeur::EnregistrerResultatEvenement(const QString& ANomEvenement,
                                                                   const QString& AIp,
                                                                   const QString& AIdentifiantMachine,
                                                                   bool AEchec, const QString& ARaison) {
    EnregistrerResultatEvenement(ANomEvenement,
                                 in_addr{TIPAddress::HostToNetworkOrder(AdresseBlackListage(AIp))},
                                 AIdentifiantMachine, AEchec, ARaison);
}

// A failure adds the event's Malus and a success takes off its Bonus. An event marked for both
// machine and address moves two records by the same points, which is why removing machine points
// later also lowers the address.
void TClassBlackListageClientServeur::EnregistrerResultatEvenement(const QString& ANomEvenement, in_addr AIp,
                                                                   const QString& AIdentifiantMachine,
                                                                   bool AEchec, const QString& ARaison) {
    const auto it = FEvenements.find(ANomEvenement);
    if (it == FEvenements.end()) return;
    const TypeBlackListageCSEvenement& e = it->second;
    const uint32_t adresse = TIPAddress::NetworkToHostOrder(uint32_t(AIp.s_addr));
    const uint32_t points = AEchec ? e.Malus : e.Bonus;
    // Without a machine name there is no machine to score: its record would be the address's.
    if (e.Machine && !BLackListageUniquementParIP && !AIdentifiantMachine.isEmpty())
        AjusterPoints(adresse, EntiteMachine, AEchec, points, ARaison, AIdentifiantMachine);
    // The empty name selects the record of the address itself, whatever machine was named.
    if (e.Ip) AjusterPoints(adresse, EntiteIP, AEchec, points, ARaison, QString());
}

// --- records

TClassBlackListageClientServeur::TTable::iterator TClassBlackListageClientServeur::Creer(
    const TCleBlackListage& ACle, TDateTime AMaintenant) {
    // The key must not be in FTable yet: emplace would then keep the old entry while FParDate
    // gained a second date for it. The callers check with find first.
    TEntreeBlackListage entree;
    TypeBlackListageCSIP& r = entree.Enregistrement;
    r.IP_1 = OctetBlackListage(ACle.Adresse, 0);
    r.IP_2 = OctetBlackListage(ACle.Adresse, 1);
    r.IP_3 = OctetBlackListage(ACle.Adresse, 2);
    r.IP_4 = OctetBlackListage(ACle.Adresse, 3);
    r.IdentifiantMachine = ACle.Machine;
    r.DateDeDernierEvenement = AMaintenant;
    // The iterator into FParDate is kept in the entry, so Dater and Supprimer can erase that exact
    // date even when several records share it.
    entree.ParDate = FParDate.emplace(AMaintenant, ACle);
    return FTable.emplace(ACle, std::move(entree)).first;
}

// A key of FParDate cannot be altered in place, so the old date is erased and the new one
// inserted, and the entry's iterator is replaced. Do not call it while walking FParDate: the
// record would move under the walk.
void TClassBlackListageClientServeur::Dater(TTable::iterator AEntree, TDateTime AMoment) {
    TEntreeBlackListage& e = AEntree->second;
    e.Enregistrement.DateDeDernierEvenement = AMoment;
    FParDate.erase(e.ParDate);
    e.ParDate = FParDate.emplace(AMoment, AEntree->first);
}

// The date goes first, because its iterator is stored in the entry that the second erase destroys.
void TClassBlackListageClientServeur::Supprimer(TTable::iterator AEntree) {
    FParDate.erase(AEntree->second.ParDate);
    FTable.erase(AEntree);
}

// Applies one outcome to one record, creating it if needed. With a limit of 300 and a Malus of
// 100, the first failure creates the record at 100, the second brings 200, and the third reaches
// 300 and lists it, since the test is "at least".
void TClassBlackListageClientServeur::AjusterPoints(uint32_t AAdresse, TypeGenreEntiteABlacklister AEntite,
                                                    bool AAjouter, uint32_t APoints, const QString& ARaison,
                                                    const QString& AMachine) {
    const TCleBlackListage cle{AAdresse, AEntite == EntiteMachine ? AMachine : QString()};
    const TDateTime maintenant = Maintenant();
    auto it = FTable.find(cle);
    const bool cree = it == FTable.end();
    // An exempt address, or a disabled blacklist, still gets a dated record, but with its points
    // and listing wiped. Listings made earlier are thus lifted at the next event.
    if (PossedePrivilege(AAdresse, cPrivilegeJamaisBlackliste) || DesactiverLaBlackListe) {
        if (cree) it = Creer(cle, maintenant);
        TypeBlackListageCSIP& r = it->second.Enregistrement;
        r.PointBlackList = 0;
        r.EnBlacklist = false;
        Dater(it, maintenant);
    } else if (!cree) {
        TypeBlackListageCSIP& r = it->second.Enregistrement;
        // A listed record is frozen: neither points nor date move. The exit delay therefore runs
        // from the event that caused the listing, and further failures do not prolong it.
        if (!r.EnBlacklist) {
            r.PointBlackList = AAjouter ? AjouterSatureBlackListage(r.PointBlackList, APoints)
                                        : RetirerBorneBlackListage(r.PointBlackList, APoints);
            if (r.PointBlackList >= LimiteEffective(AEntite)) {
                r.EnBlacklist = true;
                ++r.NombreEntreeEnBlackList;
                Journaliser(LoadResString(BlackListage_RS_Blacklistage), ARaison, AMachine, AAdresse);
            }
            Dater(it, maintenant);
        }
    } else {
        it = Creer(cle, maintenant);
        TypeBlackListageCSIP& r = it->second.Enregistrement;
        // A success on an unknown peer starts at 0 rather than below it. A single failure whose
        // Malus reaches the limit is listed at once.
        r.PointBlackList = AAjouter ? APoints : 0;
        if (r.PointBlackList >= LimiteEffective(AEntite)) {
            r.EnBlacklist = true;
            r.NombreEntreeEnBlackList = 1;
            Journaliser(LoadResString(BlackListage_RS_Blacklistage), ARaison, AMachine, AAdresse);
        }
    }
    // Only a creation can make the table grow, so dropping one record here is enough to hold the
    // size while the limit stays the same.
    if (cree && FTable.size() > LimiteNombreEnregistrementBlackList) RetirerPlusAncien(true);
}

// Lowers the address's own record, found under the empty machine name. A missing or listed record
// is left alone, so a barred address waits out its own delay. ADater must be false when called
// during a walk of FParDate.
void TClassBlackListageClientServeur::RetirerPointsAdresse(uint32_t AAdresse, uint32_t APoints, bool ADater) {
    const auto it = FTable.find(TCleBlackListage{AAdresse, QString()});
    if (it == FTable.end()) return;
    TypeBlackListageCSIP& r = it->second.Enregistrement;
    if (r.EnBlacklist) return;
    r.PointBlackList = RetirerBorneBlackListage(r.PointBlackList, APoints);
    if (ADater) Dater(it, Maintenant());
}

// Drops at most one record, the one with the oldest date. With AForcer it goes whatever its age,
// even if listed; otherwise only once it has been quiet for longer than the permanence delay.
void TClassBlackListageClientServeur::RetirerPlusAncien(bool AForcer) {
    if (FParDate.empty()) return;
    const auto plusAncien = FParDate.begin();
    if (!AForcer && CalmeBlackListage(Maintenant(), plusAncien->first) <=
                        MillisecondesBlackListage(DelaiDePermanenceDansLaBlackListe))
        return;
    const auto it = FTable.find(plusAncien->second);
    // Key and points are copied before Supprimer destroys the entry, as both are still needed to
    // correct the address.
    const TCleBlackListage cle = it->first;
    const uint32_t points = it->second.Enregistrement.PointBlackList;
    Supprimer(it);
    // A machine's points also weighed on its address.
    if (!cle.Machine.isEmpty()) RetirerPointsAdresse(cle.Adresse, points, false);
}

// Tells whether the record is barred now, and is not a mere query: it may drop the oldest record
// and release the one asked about. An unknown peer is not barred.
bool TClassBlackListageClientServeur::EstBlackliste(uint32_t AAdresse, TypeGenreEntiteABlacklister AEntite,
                                                    const QString& AMachine) {
    // While disabled, no record is read or changed here, so existing listings apply again if the
    // blacklist is re-enabled before an event clears them.
    if (DesactiverLaBlackListe) return false;
    RetirerPlusAncien(false);
    const auto it = FTable.find(TCleBlackListage{AAdresse, AEntite == EntiteMachine ? AMachine : QString()});
    if (it == FTable.end() || !it->second.Enregistrement.EnBlacklist) return false;
    const TDateTime maintenant = Maintenant();
    TypeBlackListageCSIP& r = it->second.Enregistrement;
    // A record quiet for exactly the delay is still barred; it must be exceeded.
    if (CalmeBlackListage(maintenant, r.DateDeDernierEvenement) <=
        MillisecondesBlackListage(FDelaiSortieBlackList[AEntite]))
        return true;
    // Quiet long enough: released with the exit points.
    const uint32_t anciensPoints = r.PointBlackList;
    r.EnBlacklist = false;
    r.PointBlackList = FValeurSortieBlacklistage[AEntite];
    // Release counts as an event: the record starts a new permanence period, whereas a release by
    // PurgerBlackList keeps the old date.
    Dater(it, maintenant);
    const QString raison = LoadResString(BlackListage_RS_DelaiDepasse);
    // The address gives back only what the machine lost. A machine released from 320 points to an
    // exit value of 100 takes 220 off its address.
    if (AEntite == EntiteMachine)
        RetirerPointsAdresse(
            AAdresse, RetirerBorneBlackListage(anciensPoints, FValeurSortieBlacklistage[AEntite]), true);
    Journaliser(LoadResString(BlackListage_RS_Deblacklistage), raison, AMachine, AAdresse);
    return false;
}

// Forgets scores and listings only; event declarations and privileges stay. Both containers are
// emptied together, since each refers to the other.
void TClassBlackListageClientServeur::EffacerBlacklist() {
    FTable.clear();
    FParDate.clear();
}

// Applies both delays to all the records: those quiet beyond the permanence delay are removed, and
// the listed ones among the rest are released once their exit delay has passed. The reports call
// it first so that they show current states.
void TClassBlackListageClientServeur::PurgerBlackList() {
    const TDateTime maintenant = Maintenant();
    const int64_t permanence = MillisecondesBlackListage(DelaiDePermanenceDansLaBlackListe);
    // Dates do not change here, and only the record just passed is erased, so the walk
    // by date stays valid.
    for (auto parDate = FParDate.begin(); parDate != FParDate.end();) {
        const auto it = FTable.find(parDate->second);
        // Moves on before the record can be erased, since Supprimer invalidates the iterator to
        // its date.
        ++parDate;
        const TCleBlackListage cle = it->first;
        const TypeGenreEntiteABlacklister entite = cle.Machine.isEmpty() ? EntiteIP : EntiteMachine;
        TypeBlackListageCSIP& r = it->second.Enregistrement;
        const int64_t calme = CalmeBlackListage(maintenant, r.DateDeDernierEvenement);
        // Tested before the exit delay, so a listed record that has outlived the permanence delay
        // is removed outright, without a release entry in the journal.
        if (calme > permanence) {
            const uint32_t points = r.PointBlackList;
            Supprimer(it);
            if (entite == EntiteMachine) RetirerPointsAdresse(cle.Adresse, points, false);
        } else if (r.EnBlacklist && calme > MillisecondesBlackListage(FDelaiSortieBlackList[entite])) {
            const uint32_t anciensPoints = r.PointBlackList;
            r.EnBlacklist = false;
            r.PointBlackList = FValeurSortieBlacklistage[entite];
            if (entite == EntiteMachine)
                RetirerPointsAdresse(cle.Adresse, RetirerBorneBlackListage(anciensPoints, r.PointBlackList),
                                     false);
            Journaliser(LoadResString(BlackListage_RS_Deblacklistage), LoadResString(BlackListage_RS_Purge),
                        cle.Machine, cle.Adresse);
        }
    }
}

// Copies of the records, oldest date first. The at() call relies on each key of FParDate being in
// FTable.
std::vector<TypeBlackListageCSIP> TClassBlackListageClientServeur::Enregistrements() const {
    std::vector<TypeBlackListageCSIP> r;
    r.reserve(FTable.size());
    for (const auto& [date, cle] : FParDate) r.push_back(FTable.at(cle).Enregistrement);
    return r;
}

// An empty machine name finds the record of the address itself. AEnregistrement is left untouched
// when nothing is found.
bool TClassBlackListageClientServeur::ChercherEnregistrement(const QString& AIp,
                                                             const QString& AIdentifiantMachine,
                                                             TypeBlackListageCSIP& AEnregistrement) const {
    const auto it = FTable.find(TCleBlackListage{AdresseBlackListage(AIp), AIdentifiantMachine});
    if (it == FTable.end()) return false;
    AEnregistrement = it->second.Enregistrement;
    return true;
}

// --- authorisation

bool TClassBlackListageClientServeur::AutoriserEvenement(const QString& AIp,
                                                         const QString& AIdentifiantMachine,
                                                         TDateTime& ADelaiSortie) {
    return AutoriserEvenement(in_addr{TIPAddress::HostToNetworkOrder(AdresseBlackListage(AIp))},
                              AIdentifiantMachine, ADelaiSortie);
}

// Gives the verdict for a peer. The order matters: the exemption from blacklisting comes first and
// so outweighs even a ban, then the ban or the required authorisation, then the listing of the
// address, and last that of the machine.
bool TClassBlackListageClientServeur::AutoriserEvenement(in_addr AIp, const QString& AIdentifiantMachine,
                                                         TDateTime& ADelaiSortie) {
    const QString machine = BLackListageUniquementParIP ? QString() : AIdentifiantMachine;
    // Set before any verdict, so it is filled on acceptance too. It follows the machine's delay as
    // soon as a name is given, even if the refusal comes from the address.
    ADelaiSortie = FDelaiSortieBlackList[machine.isEmpty() ? EntiteIP : EntiteMachine];
    const uint32_t adresse = TIPAddress::NetworkToHostOrder(uint32_t(AIp.s_addr));
    if (PossedePrivilege(adresse, cPrivilegeJamaisBlackliste)) return true;
    // Two modes: by ban, all are admitted except the banned addresses; by authorisation, none is
    // admitted without the privilege.
    if (GererParInterdiction) {
        if (PossedePrivilege(adresse, cPrivilegeInterdit)) return false;
    } else if (!PossedePrivilege(adresse, cPrivilegeAutorise)) {
        return false;
    }
    if (EstBlackliste(adresse, EntiteIP, QString())) return false;
    return machine.isEmpty() || !EstBlackliste(adresse, EntiteMachine, machine);
}

// The privilege that the current mode does not use is reported as held by everyone. For the
// others, the byte table quickly rules out most strangers, then the exact addresses and ranges
// decide.
bool TClassBlackListageClientServeur::PossedePrivilege(uint32_t AAdresse, uint32_t APrivilege) const {
    if (GererParInterdiction && APrivilege == cPrivilegeAutorise) return true;
    if (!GererParInterdiction && APrivilege == cPrivilegeInterdit) return true;
    if (APrivilege >= NombrePrivilegesIP) return false;
    for (int i = 0; i < 4; ++i)
        if (!FTableHashCodingIP[i][OctetBlackListage(AAdresse, i)][APrivilege]) return false;
    if (FAdressesPrivilege[APrivilege].contains(AAdresse)) return true;
    return std::any_of(FPlagesPrivilege[APrivilege].begin(), FPlagesPrivilege[APrivilege].end(),
                       [AAdresse](const auto& p) { return p.first <= AAdresse && AAdresse <= p.second; });
}

// With application filtering off, any address is accepted, as in the sister tests below; with it
// on, the address needs the matching privilege.
bool TClassBlackListageClientServeur::EstUneIPServeurAutorise(const QString& AIp) {
    return !FiltrageDesApplications || PossedePrivilege(AdresseBlackListage(AIp), cPrivilegeServeur);
}

bool TClassBlackListageClientServeur::EstUneIPServeurHttpAutorise(const QString& AIp) {
    return !FiltrageDesApplications || PossedePrivilege(AdresseBlackListage(AIp), cPrivilegeServeurHttp);
}

bool TClassBlackListageClientServeur::EstUneIPRelaisAutorise(const QString& AIp) {
    return !FiltrageDesApplications || PossedePrivilege(AdresseBlackListage(AIp), cPrivilegeRelais);
}

bool TClassBlackListageClientServeur::EstUneIPServiceWebAutorise(const QString& AIp) {
    return !FiltrageDesApplications || PossedePrivilege(AdresseBlackListage(AIp), cPrivilegeServiceWeb);
}

// Works the other way round from the tests above: an address may be a client unless it holds a
// privilege that was paired with cPrivilegeClient through InterdictionApplication.
bool TClassBlackListageClientServeur::EstUneIPClientAutorise(const QString& AIp) {
    if (!FiltrageDesApplications) return true;
    const uint32_t adresse = AdresseBlackListage(AIp);
    for (const auto& [privilege, interdiction] : FInterdictionsApplication)
        if (interdiction == cPrivilegeClient && PossedePrivilege(adresse, privilege)) return false;
    return true;
}

// --- privileges

void TClassBlackListageClientServeur::AutorisationIP(const QString& AIp, uint32_t APrivilege) {
    // The privilege indexes fixed-size tables, so a value out of range is dropped without a word.
    if (APrivilege >= NombrePrivilegesIP) return;
    const uint32_t adresse = AdresseBlackListage(AIp);
    FAdressesPrivilege[APrivilege].insert(adresse);
    // The byte marks must accompany the insertion, or PossedePrivilege would reject the address
    // before looking in the set.
    for (int i = 0; i < 4; ++i) FTableHashCodingIP[i][OctetBlackListage(adresse, i)][APrivilege] = true;
}

// Grants the privilege to the addresses between two ends, both included and given in either order.
// The range itself is kept for the exact test, and the byte table is marked for the quick one.
void TClassBlackListageClientServeur::AutorisationPlageIP(const QString& AIPDebut, const QString& AIPFin,
                                                          uint32_t APrivilege) {
    if (APrivilege >= NombrePrivilegesIP) return;
    uint32_t debut = AdresseBlackListage(AIPDebut);
    uint32_t fin = AdresseBlackListage(AIPFin);
    if (debut > fin) std::swap(debut, fin);
    FPlagesPrivilege[APrivilege].emplace_back(debut, fin);
    // Once the ends differ at one position, every value of the later positions lies in
    // the range (10.0.5.200 to 10.1.0.3 holds 10.0.255.1): they are all marked.
    bool prefixeCommun = true;
    for (int i = 0; i < 4; ++i) {
        const uint32_t a = OctetBlackListage(debut, i);
        const uint32_t b = OctetBlackListage(fin, i);
        const uint32_t bas = prefixeCommun ? a : 0;
        const uint32_t haut = prefixeCommun ? b : 255;
        for (uint32_t v = bas; v <= haut; ++v) FTableHashCodingIP[i][v][APrivilege] = true;
        prefixeCommun = prefixeCommun && a == b;
    }
}

// Records that holders of APrivilege are refused AInterdiction; only the pairs naming
// cPrivilegeClient are consulted, by EstUneIPClientAutorise.
void TClassBlackListageClientServeur::InterdictionApplication(uint32_t APrivilege, uint32_t AInterdiction) {
    FInterdictionsApplication.emplace(APrivilege, AInterdiction);
}

void TClassBlackListageClientServeur::AutorisationCompte(uint32_t APrivilege, const QString& ALogin) {
    // Accounts are kept only for the privileges from cPrivilegeServeur to cPrivilegeServiceWeb;
    // others, and blank logins, are ignored.
    if (APrivilege < cPrivilegeServeur || APrivilege > cPrivilegeServiceWeb || ALogin.trimmed().isEmpty())
        return;
    const QString login = ALogin.trimmed();
    // The comparison is case-sensitive: "Admin" and "admin" are stored as two accounts.
    if (!FComptesPrivilege[APrivilege].contains(login)) FComptesPrivilege[APrivilege].append(login);
}

QStringList TClassBlackListageClientServeur::ComptesAutorises(uint32_t APrivilege) const {
    return APrivilege < NombrePrivilegesIP ? FComptesPrivilege[APrivilege] : QStringList();
}

// Withdraws the grants, ranges, accounts and client bans while leaving the scores alone. In
// authorisation mode, each address is then refused until new grants are made.
void TClassBlackListageClientServeur::EffacerIP() {
    FTableHashCodingIP = {};
    for (auto& c : FComptesPrivilege) c.clear();
    for (auto& a : FAdressesPrivilege) a.clear();
    for (auto& p : FPlagesPrivilege) p.clear();
    FInterdictionsApplication.clear();
}

// --- journal and reports

void TClassBlackListageClientServeur::Journaliser(const QString& ATitre, const QString& ARaison,
                                                  const QString& AMachine, uint32_t AAdresse) const {
    Ref<IJournauxEvenements> journaux;
    // Without a journal the entry is simply skipped; the listing or release has already been made
    // by the caller.
    if (!JournauxEvenementsDisponibles(journaux)) return;
    try {
        journaux->AjouterEvenement(
            LoadResString(BlackListage_RS_Securite), LoadResString(PrioriteInfo), ATitre,
            Format(
                LoadResString(BlackListage_RS_DetailJournal),
                {ARaison, AMachine, int(OctetBlackListage(AAdresse, 0)), int(OctetBlackListage(AAdresse, 1)),
                 int(OctetBlackListage(AAdresse, 2)), int(OctetBlackListage(AAdresse, 3))}),
            1);
    } catch (const std::bad_alloc&) {
        // Running out of memory is passed on to the caller; the handler below swallows the other
        // exceptions.
        throw;
    } catch (...) {
        // A journal that cannot write loses the entry, never the verdict.
    }
}

// One flat text without line breaks, oldest record first: six fields per record, each followed by
// the separator, including the last. A reader therefore has to split it in groups of six.
QString TClassBlackListageClientServeur::ProduireChainePourAffichageBlackListIP() {
    PurgerBlackList();
    QString r;
    const QString& s = SeparateurPourAffichage;
    for (const auto& [date, cle] : FParDate) {
        const TypeBlackListageCSIP& e = FTable.at(cle).Enregistrement;
        r +=
            LoadResString(e.EnBlacklist ? BlackListage_RS_EnBlackListe : BlackListage_RS_PasEnBlackListe) + s;
        r += AdresseEnTexteBlackListage(cle.Adresse) + s;
        r += e.IdentifiantMachine + s;
        r += HeureBlackListage(e.DateDeDernierEvenement) + s;
        r += QString::number(e.NombreEntreeEnBlackList) + s;
        r += QString::number(e.PointBlackList) + s;
    }
    return r;
}

// Same records and order as the plain text, as an HTML table. Address and machine name share one
// cell, and a listed record shows a red cell marked S.
QString TClassBlackListageClientServeur::ProduireChainePourAffichageHTMLBlackListIP() {
    PurgerBlackList();
    QString r = QStringLiteral(
        "<TABLE cellspacing=\"0\" cellpadding=\"0\">"
        "<TR><TD class=\"titre\" width=\"74px\">Heure</TD>"
        "<TD class=\"titre\" width=\"240px\">IP</TD>"
        "<TD class=\"titre\" width=\"34px\">Etat</TD>"
        "<TD class=\"titre\" width=\"48px\">Nb. sus.</TD>"
        "<TD class=\"titreborddroit\" width=\"48px\">Points</TD></TR>");
    for (const auto& [date, cle] : FParDate) {
        const TypeBlackListageCSIP& e = FTable.at(cle).Enregistrement;
        QString ip = AdresseEnTexteBlackListage(cle.Adresse);
        // The machine name is the peer's own text.
        if (!e.IdentifiantMachine.isEmpty())
            ip += QStringLiteral(" - ") + TJournalEvenementsHTML::EchapperTexte(e.IdentifiantMachine);
        r += QStringLiteral("<TR><TD class=\"contenubordgauche\">") +
             HeureBlackListage(e.DateDeDernierEvenement) + QStringLiteral("</TD><TD class=\"contenu\">") +
             ip + QStringLiteral("</TD>");
        r += e.EnBlacklist
                 ? QStringLiteral("<TD class=\"contenu\" bgcolor=\"#FF0000\" align=\"center\">S</TD>")
                 : QStringLiteral("<TD class=\"contenu\">&nbsp;</TD>");
        r += QStringLiteral("<TD class=\"contenu\" align=\"center\">") +
             QString::number(e.NombreEntreeEnBlackList) +
             QStringLiteral("</TD><TD class=\"contenuborddroit\" align=\"center\">") +
             QString::number(e.PointBlackList) + QStringLiteral("</TD></TR>");
    }
    r += QStringLiteral("</TABLE>");
    return r;
}

}  // namespace orv
