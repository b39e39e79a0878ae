/*
 * Implements the two ends of a TCP and UDP link: a server end that accepts connections and decides
 * logins, and a client end that joins a server, proves its password and logs in. A client end may
 * have a server end as partner; it then relays between its own server and the partner's clients,
 * matching them by IdentConnexionServeur, the number that server gave each client. The shared
 * state is the TypeClientIP record: code takes a copy with ChercherClient, edits it and must write
 * it back with ModifierClient. The client's login runs in a fixed order: identification, proof of
 * the challenge, reading of the key block, ciphered flow, then the login request.
 */
#include "network/ends/KxExtremites.h"

#include <arpa/inet.h>

#include <QSysInfo>
#include <QtEndian>
#include <cstring>

#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/InformationApplication.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/frames/ChainesReseau.h"
#include "network/frames/ChiffreurClientServeur.h"
#include "network/invocation/InvocationServices.h"
#include "network/tcp/BlackListageClientServeur.h"
#include "network/tcp/EnvoiHost.h"
#include "network/tcp/RecupererBaseUtilisateurs.h"
#include "network/users/OrdresModificationBaseUtilisateurs.h"

namespace orv {

namespace {

// A deciphered block, or empty when the block is damaged or was made under another key.
QByteArray DechiffrerBloc(TChiffreurClientServeur& AChiffreur, const uint8_t* ABloc, uint32_t ATaille) {
    try {
        // The clear size is worked out from the block before deciphering, because the output
        // buffer must already have that size when TryDechiffrer writes into it. Any exception on
        // the way, other than lack of memory, also ends as an empty result, so callers have one
        // failure case to test.
        const int32_t n = TChiffreurClientServeur::TailleApresDechiffrement(ABloc, int32_t(ATaille));
        QByteArray clair(n, '\0');
        if (!AChiffreur.TryDechiffrer(ABloc, int32_t(ATaille), clair.data(), n)) return {};
        return clair;
    } catch (const std::bad_alloc&) {
        // Running out of memory says nothing about the block, so it is passed on instead of being
        // reported as a damaged one. This handler has to stand before the next, since
        // std::bad_alloc derives from std::exception.
        throw;
    } catch (const std::exception&) {
        // A block that does not decrypt is refused as empty, as a peer's garbage is.
        return {};
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// TKxServeur

TKxServeur::TKxServeur(IFabriqueMinuteries* AMinuteries, IAutorisationOrdres& AAutorisation)
    : TKxClientServeur(AMinuteries, AAutorisation) {
    DefinirGenreProcess(GP_Serveur);
    // Both communications are created and linked here with their server types. The accessors
    // CommunicationTcpServeur and CommunicationUdpServeur cast without a check and rely on it, so
    // linking has to come before the first use of either, further down in this constructor.
    auto tcp = std::make_unique<TCommunicationTcpServeur>(AMinuteries);
    LierCommunicationTcp(std::move(tcp));
    DefinirEcouteurTcp(std::make_unique<TEcouteurTcpServeur>(*this));
    auto udp = std::make_unique<TCommunicationUdpServeur>(AMinuteries);
    // The listener is a member of this object, handed over as a plain pointer; the destructor has
    // to take it back before the member is gone.
    udp->DefinirEcouteur(&FEcouteurUdp);
    LierCommunicationUdp(std::move(udp));
    // The blacklist with the weights of a server end; the security settings, once plugged
    // in, declare these events again with those of their level.
    FBlackListage = std::make_unique<TClassBlackListageClientServeur>();
    // Malus is what a failure costs and Bonus what a success gives back. A refused password costs
    // 330 points, while a good one returns 25, the same amount as the malus of the connection
    // event, so the two figures have to be changed together.
    struct {
        const char16_t* Nom;
        uint32_t Malus, Bonus;
    } const evenements[] = {{cEvenementConnexion, 25, 0},
                            {cEvenementIdentificationMachine, 25, 0},
                            {cEvenementIdentification, 100, 0},
                            {cEvenementAuthentification, 330, 25},
                            {cEvenementEchangeDonnees, 500, 0}};
    for (const auto& e : evenements)
        FBlackListage->DeclarerEvenement(QString::fromUtf16(e.Nom), false, true, e.Malus, e.Bonus);
    // One list serves both communications. They hold plain pointers to it while this end owns it.
    CommunicationTcp()->BlackListage = FBlackListage.get();
    CommunicationUdp()->BlackListage = FBlackListage.get();
    TCommunicationTcpServeur& c = CommunicationTcpServeur();
    // The order is declared with 8 as both its smallest and its largest size. TraiterDemandeLogin
    // receives no length and reads bytes 0 to 4 directly, so it depends on this declaration.
    c.AjouterOrdre(
        CM_DEMANDER_LOGIN, QStringLiteral("CM_DEMANDER_LOGIN"), 8, 8,
        [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t* p, uint32_t) {
            TraiterDemandeLogin(i.IdentConnexion, p);
            return true;
        });
    c.AjouterOrdre(CM_ANNULER_LOGIN, QStringLiteral("CM_ANNULER_LOGIN"), 0, 0,
                   [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t*, uint32_t) {
                       TraiterAnnulationLogin(i.IdentConnexion);
                       return true;
                   });
    ReinitialiserPorts();
}

// Both components answer CM_DEMANDER_HOST with the same record.
void TKxServeur::RemplirHostServeur(TCommunicationIp&, TypeEnvoiHostServeur& AHost) {
    // The listener runs after the port is filled in and may replace it, but the profile is written
    // last, so a value the listener puts there does not survive.
    AHost.PortTCP = PortEcoute();
    if (FEcouteur) FEcouteur->RemplirHost(*this, AHost);
    AHost.IdentProfilServeur = IdentProfilServeur();
}

void TKxServeur::TEcouteurTcpServeur::SurChangementClientsConnectes(
    TCommunicationTcpServeur&, uint32_t AProfil, TypeGenreChangementClientsConnectes AGenre, int32_t AIdent) {
    // The record lives on this stack frame and is passed by address, so a subscriber may read it
    // during the notification but must copy whatever it wants to keep.
    TypeChangementClientsConnectes changement{AGenre, AProfil, AIdent};
    Serveur.TKxClientServeur::Publisher().NotifierEvenementClientServeur(ECS_OnChangementClientsConnectes,
                                                                         &changement);
}

void TKxServeur::TEcouteurUdpServeur::SurChangementClientsPresents(TCommunicationUdp&) {
    if (Fin.FEcouteur) Fin.FEcouteur->SurChangementClientsPresents(Fin);
    Fin.Publisher().NotifierEvenementClientServeur(ECS_OnChangementClientsPresents);
}

TKxServeur::~TKxServeur() {
    // The base stops the communications after this end is gone: nothing may call back.
    TCommunicationUdpServeur& udp = CommunicationUdpServeur();
    // FEcouteurUdp is destroyed with this object, before the base destructor runs, so the pointer
    // must be cleared here or the communication would keep one to a dead member.
    udp.DefinirEcouteur(nullptr);
    // The server listener holds a reference to the TKxServeur part, which is about to disappear.
    // It is swapped for the plain listener of the base class, so events arriving while the base
    // shuts down no longer reach this class.
    DefinirEcouteurTcp(std::make_unique<TEcouteurTcpExtremite>(*this));
    // The blacklist goes with this end, before the communications stop.
    for (TCommunicationIp* c : {static_cast<TCommunicationIp*>(CommunicationTcp()), CommunicationUdp()})
        if (c->BlackListage == FBlackListage.get()) c->BlackListage = nullptr;
}

TCommunicationUdpServeur& TKxServeur::CommunicationUdpServeur() const {
    return static_cast<TCommunicationUdpServeur&>(*CommunicationUdp());
}

// Returns copies of the records without their numbers. Later arrivals and departures do not show
// in the vector, and changing an element has no effect on the communication.
std::vector<TypeClientIP> TKxServeur::ClientsPresents() {
    std::vector<TypeClientIP> r;
    for (const auto& [n, c] : CommunicationUdpServeur().ClientsPresents()) r.push_back(c);
    return r;
}

void TKxServeur::SetPortUdpServeur(const QString& APort) {
    FPortUdpServeur = APort;
    // The first non-empty port set is remembered and later calls leave it alone. After "5000" and
    // then "6000", the current port is 6000 and the remembered one 5000, which ReinitialiserPorts
    // puts back. The TCP setter below follows the same rule.
    if (FPremierPortUdpServeur.isEmpty()) FPremierPortUdpServeur = APort;
    DefinirPortUdpLocal(APort);
}

void TKxServeur::SetPortTcpServeur(const QString& APort) {
    FPortTcpServeur = APort;
    if (FPremierPortTcpServeur.isEmpty()) FPremierPortTcpServeur = APort;
    DefinirPortTcpLocal(APort);
}

// The base resets first, then the remembered ports are applied on top; in the other order the
// base's reset could undo them. When no port was ever given, the result of the base's reset
// stands.
void TKxServeur::ReinitialiserPorts() {
    TKxClientServeur::ReinitialiserPorts();
    if (!FPremierPortUdpServeur.isEmpty()) SetPortUdpServeur(FPremierPortUdpServeur);
    if (!FPremierPortTcpServeur.isEmpty()) SetPortTcpServeur(FPremierPortTcpServeur);
}

// Records the success or failure of a client's event in the blacklist, if there is one. The record
// is passed by value in effect: this method changes neither AClient nor the stored client.
void TKxServeur::EnregistrerEvenementClient(const TypeClientIP& AClient, const char16_t* AEvenement,
                                            bool AEchec) {
    TClassBlackListageClientServeur* b = CommunicationTcpServeur().BlackListage;
    if (!b) return;
    // A relayed connection counts against the link that carries it: the address a carrier
    // names is only its word, and scoring it would let a hostile relay go free while it
    // blacklists whoever it names.
    TypeClientIP direct = AClient;
    // For a direct client the copy made above is used as it is. For a relayed one, ChercherClient
    // overwrites it with the record of the carrying link, and when that link is no longer known
    // nothing is scored.
    if (!AClient.EstDirect() &&
        !CommunicationTcpServeur().ChercherClient(
            CommunicationTcpServeur().ConnexionDirecte(AClient.IdentConnexion), direct))
        return;
    b->EnregistrerResultatEvenement(QString::fromUtf16(AEvenement), direct.Adresse.sin_addr, direct.Host,
                                    AEchec, QString::fromUtf16(AEvenement));
}

// Works out GenreAdmis in the caller's copy alone, so the caller has to store the record
// afterwards. The flag is cleared first, which makes each early return a refusal. Callers set
// Statut before calling, because a client that is not logged in is turned down before its address
// or account is looked at.
void TKxServeur::AdmettreGenre(TypeClientIP& AClient) {
    AClient.GenreAdmis = false;
    const uint8_t genre = AClient.GenreClient;
    // Just these four kinds carry powers that need admitting. Another kind, such as an ordinary
    // GP_Client, leaves with GenreAdmis false and without a journal entry, since nothing was
    // refused to it.
    if (genre != GP_Serveur && genre != GP_ServeurHttp && genre != GP_Relais && genre != GP_ServiceWeb)
        return;
    if (!AClient.EstLogue()) return;
    TCommunicationTcpServeur& tcp = CommunicationTcpServeur();
    TClassBlackListageClientServeur* b = tcp.BlackListage;
    // The address of the link it came on; a relayed connection's is its carrier's.
    TypeClientIP direct = AClient;
    // False when a relayed client's carrier can no longer be found. In that case direct still
    // holds the client's own record, whose address must not be used to admit it, hence the test of
    // lien in adresseAdmise.
    const bool lien =
        AClient.EstDirect() || tcp.ChercherClient(tcp.ConnexionDirecte(AClient.IdentConnexion), direct);
    const QString adresse = TexteAdresseServeurTcp(direct.Adresse);
    // Without a blacklist there are no address rules to apply, so an address passes as soon as its
    // link is known.
    const bool adresseAdmise = lien && (!b || AdresseAdmisePourGenre(*b, genre, adresse));
    // The account the login was granted to (the extended login's for a guest's request).
    TBaseXiUtilisateurs* base = BaseUtilisateursLogin();
    TXiUtilisateur* utilisateurs = base ? base->Utilisateurs() : nullptr;
    // The number stays 0 when there is no users base or the account is not in it. Both branches
    // below demand a non-zero number: otherwise a listed login that is itself unknown would be
    // found as 0 and match an unknown account.
    const uint32_t numero = utilisateurs ? utilisateurs->NumeroParIdent(AClient.IdentUtilisateur) : 0;
    const QStringList comptes = b ? b->ComptesAutorises(PrivilegeDuGenre(genre)) : QStringList();
    bool compteAdmis = false;
    // With no account listed for this kind's privilege, an account able to be administrator is
    // enough. Once a list exists it alone decides, and being a potential administrator no longer
    // helps.
    if (numero != 0 && comptes.isEmpty()) {
        compteAdmis = utilisateurs->EstAdminPotentiel(numero);
    } else if (numero != 0) {
        for (const QString& c : comptes) {
            TypeLoginCrypte login;
            login.DepuisChaine(c);
            // The assignment inside the condition is intended: it keeps the last comparison and
            // stops at the first match. For account 7 and listed logins found as 3, 7 and 9, the
            // loop ends at the second with compteAdmis true; with 3 and 9 alone it ends false.
            if ((compteAdmis = utilisateurs->ChercherParLogin(login) == numero)) break;
        }
    }
    AClient.GenreAdmis = adresseAdmise && compteAdmis;
    if (AClient.GenreAdmis) return;
    // Only refusals are written to the journal. When both tests fail, the address is the reason
    // given, because adresseAdmise alone selects the text. LireLogin is called just for a known
    // account, otherwise the name is left blank.
    if (Ref<IJournauxEvenements> journaux = GetJournauxEvenements())
        journaux->AjouterEvenement(LoadResString(BlackListage_RS_Securite), LoadResString(PrioriteInfo),
                                   LoadResString(KxExtremites_RS_GenreNonAdmis),
                                   Format(LoadResString(KxExtremites_RS_DetailGenreNonAdmis),
                                          {AClient.IdentConnexion, int(genre), adresse,
                                           numero ? utilisateurs->LireLogin(numero).VersChaine() : QString(),
                                           LoadResString(adresseAdmise ? KxExtremites_RS_CompteNonAdmis
                                                                       : KxExtremites_RS_AdresseNonAdmise)}),
                                   1);
}

void TKxServeur::EffacerBlacklist() {
    if (TClassBlackListageClientServeur* b = CommunicationTcpServeur().BlackListage) b->EffacerBlacklist();
}

// Opens the communications enabled by FAvecUdp and FAvecTcp in one call. With neither enabled it
// returns false without trying to open anything.
bool TKxServeur::Ouvrir() {
    uint8_t quelles = 0;
    if (FAvecUdp && CommunicationUdp()) quelles |= cCommunicationUdp;
    if (FAvecTcp) quelles |= cCommunicationTcp;
    return quelles != 0 && OuvrirCommunications(quelles);
}

// AValeur is the number under which a further server knows this connection; the partner client end
// searches by it when it relays an answer. A connection that has already gone is ignored.
void TKxServeur::DefinirIdentConnexionServeur(int32_t AIdentConnexion, int32_t AValeur) {
    TypeClientIP client;
    if (!CommunicationTcpServeur().ChercherClient(AIdentConnexion, client)) return;
    client.IdentConnexionServeur = AValeur;
    CommunicationTcpServeur().ModifierClient(AIdentConnexion, client);
}

void TKxServeur::DefinirBaseDemandee(int32_t AIdentConnexion, uint8_t AGenre, const QString& ANom) {
    // The local record is changed for every connection and kind. The order built further down goes
    // out in fewer cases: for a relayed client, and when the request is GBD_Nul or
    // GBD_BasePubliee. A direct client is served from this record, so no carrier has to be told.
    CommunicationTcpServeur().ChangerBaseDemandee(AIdentConnexion, AGenre, ANom);
    TypeClientIP client;
    if ((AGenre != GBD_Nul && AGenre != GBD_BasePubliee) ||
        !CommunicationTcpServeur().ChercherClient(AIdentConnexion, client) || client.EstDirect())
        return;
    // Users-base traffic: the peer takes it on its interlocutor 8.
    const Ref<IInterlocuteur> interlocuteur =
        CreerInterlocuteurDiffusionTCP(cInterlocuteurBaseUtilisateurs, this, {});
    TCommandeModificationChargementBase ordre(interlocuteur.get(), uint32_t(AIdentConnexion), ANom, AGenre);
    Ref<IResultat> resultat;
    // The order goes to the parent connection, the link that carries the client, and names the
    // relayed connection inside the order itself, so the carrier can tell which of its clients is
    // meant.
    EnvoyerOrdreReseauAsynchrone(cModeEnvoiTcp, {client.IdentConnexionParent, GE_Unique}, resultat, 0,
                                 &ordre);
}

bool TKxServeur::ExisteClientLogue(uint32_t AIdentProfilServeur) {
    for (int32_t n : CommunicationTcpServeur().ClientsConnectes().Numeros()) {
        const auto* e = CommunicationTcpServeur().ClientsConnectes().Chercher(n);
        // The pointer is tested because a number in the list need not have an entry when it is
        // looked up. A client that announced the profile but has not logged in does not count.
        if (e && e->Client.IdentProfilServeur == AIdentProfilServeur && e->Client.EstLogue()) return true;
    }
    return false;
}

// Gives the number a further server assigned to this connection. A result of 0 also covers a
// connection that is not known here, so callers cannot use it to tell the two cases apart.
int32_t TKxServeur::IdentConnexionPartenaire(int32_t AIdentConnexion) const {
    TypeClientIP client;
    return CommunicationTcpServeur().ChercherClient(AIdentConnexion, client) ? client.IdentConnexionServeur
                                                                             : 0;
}

void TKxServeur::RepondreLogin(int32_t AIdentConnexion, uint8_t AStatut, uint8_t AResultat) {
    const uint8_t reponse[2] = {AStatut, AResultat};
    CommunicationTcpServeur().EnvoyerReponseLogin(AIdentConnexion, reponse);
}

void TKxServeur::DemanderReconnexion(int32_t AIdentConnexion) {
    CommunicationTcpServeur().EnvoyerReconnexion(AIdentConnexion);
}

TCommunicationTcpServeur& TKxServeur::CommunicationTcpServeur() const {
    return static_cast<TCommunicationTcpServeur&>(*CommunicationTcp());
}

uint16_t TKxServeur::PortEcoute() const {
    return CommunicationTcpServeur().PortEcoute();
}

// --- the local login decision

TBaseXiUtilisateurs* TKxServeur::BaseUtilisateursLogin() const {
    // The result may be null; the login code tests it and treats a missing base like an unknown
    // account.
    return GetBaseXiUtilisateurs();
}

// The request holds the profile in bytes 0 to 3, little-endian, and the wanted status in byte 4.
// Octets 05 00 00 00 followed by a status ask for profile 5. The decision works on a copy of the
// record, stored by ConclureLogin at the end. An unknown connection gets no answer.
void TKxServeur::TraiterDemandeLogin(int32_t AOrigine, const uint8_t* AOctets) {
    TypeClientIP client;
    if (!CommunicationTcpServeur().ChercherClient(AOrigine, client)) return;
    uint8_t statut = AOctets[4], resultat = LoginOk;
    DeciderLogin(client, qFromLittleEndian<uint32_t>(AOctets), statut, resultat);
    ConclureLogin(client, statut, resultat);
}

namespace {

// The supervisor, or a user whose group in some planning may modify; never a guest.
bool KxModifieUnPlanning(TBaseXiUtilisateurs& ABase, uint32_t AUtilisateur, const TypeUtilisateur& AUser) {
    // The caller must have found the user in this base already, as the users table is used here
    // without a null test. DeciderLogin does so by refusing number 0 beforehand.
    TXiUtilisateur& utilisateurs = *ABase.Utilisateurs();
    // The guest is ruled out before the supervisor test and the search, so no group assignment can
    // give it modify rights by this route.
    if (AUser.GenreUtilisateur == GU_Invite || AUtilisateur == utilisateurs.NumeroInvite()) return false;
    if (AUtilisateur == utilisateurs.NumeroSuperviseur()) return true;
    TXiAffectationUtilisateur* affectations = ABase.Affectations();
    if (!affectations || !ABase.ProfilsServeur()) return false;
    // One profile is enough. Rights compare by value, with GA_Modif and each lower value counting
    // as able to modify.
    for (uint32_t p : ABase.ProfilsServeur()->ParNom())
        if (affectations->AutorisationUtilisateur(AUtilisateur, p) <= GA_Modif) return true;
    return false;
}

}  // namespace

// AStatut goes in as the status asked for and comes out as the one decided; AResultat explains a
// refusal. Granted statuses lie below cStatutPremierNonLogue, requests and refusals at or above
// it. The method edits only the caller's copy of the record and sends nothing, which is left to
// ConclureLogin.
void TKxServeur::DeciderLogin(TypeClientIP& AClient, uint32_t AIdentProfil, uint8_t& AStatut,
                              uint8_t& AResultat) {
    const uint8_t demande = AStatut;
    // An automatic request starts as a request to modify. The original stays in demande, since it
    // may later be lowered to consulting, which an explicit request to modify may not.
    uint8_t travail = demande == DemandeAutomatique ? uint8_t(DemandeModif) : demande;
    AResultat = LoginOk;
    const auto refuser = [&](uint8_t AResultatRefus) {
        AStatut = NonAutorise;
        AResultat = AResultatRefus;
    };
    // Accepting also clears the base the client had asked for, so a new login does not inherit the
    // choice of the former one. Refusing touches the two outputs and leaves the record alone.
    const auto stocker = [&](uint8_t AStatutFinal) {
        AClient.Statut = travail;
        AClient.GenreBaseDemandee = GBD_Nul;
        AClient.StrBaseDemandee.clear();
        AStatut = AStatutFinal;
    };
    // A value below this limit is a granted status, not something a client may ask for, so it is
    // turned down before any account is looked up.
    if (demande < cStatutPremierNonLogue) return refuser(UtilisateurDejaLogue);
    if (AClient.EstLogue()) AClient.Statut = travail;

    const bool invite = AClient.Login.VersChaine() == QString::fromUtf16(LoginInvite);
    // The guest login may ask for restricted modification or guest access and nothing else. An
    // automatic request from the guest has already become DemandeModif, so it is refused here too.
    // The failure is scored for a direct client alone, because a relayed client's address is not
    // that of the link.
    if (invite && travail != DemandeModifRestreinte && travail != DemandeInvite) {
        if (AClient.EstDirect() && CommunicationTcpServeur().BlackListage)
            CommunicationTcpServeur().BlackListage->EnregistrerResultatEvenement(
                QStringLiteral("Identification"), AClient.Adresse.sin_addr, QString(), true,
                QStringLiteral("Login en tant qu'invité"));
        return refuser(MotDePasseIncorrect);
    }
    TBaseXiUtilisateurs* base = BaseUtilisateursLogin();
    TXiUtilisateur* utilisateurs = base ? base->Utilisateurs() : nullptr;
    // For guest access, programs other than an ordinary client are judged on the extended login,
    // which names the real account behind the shared guest name. A GP_Client, and any other
    // request, is looked up under its main login.
    const bool parLoginEtendu = travail == DemandeInvite && AClient.GenreClient != GP_Client;
    const uint32_t numero =
        utilisateurs ? utilisateurs->ChercherParLogin(parLoginEtendu ? AClient.LoginEtendu : AClient.Login)
                     : 0;
    // A missing users base and an unknown login end alike, with LoginInconnu. Past this point
    // utilisateurs and base are known not to be null.
    if (numero == 0) return refuser(LoginInconnu);
    TypeUtilisateur u;
    utilisateurs->LireArticle(numero, u);

    if (travail == DemandeInvite) {
        const uint8_t g = AClient.GenreClient;
        // These kinds act with more than a user's rights, so their account must be a potential
        // administrator even before the listener is asked.
        if ((g == GP_Serveur || g == GP_ServeurHttp || g == GP_Relais || g == GP_ServiceWeb) &&
            !u.AdminPotentiel)
            return refuser(GroupeInconnu);
        // For a login other than the guest's, AStatut still holds DemandeInvite and AResultat
        // LoginOk. That status is not a granted one, so ConclureLogin stores the client as not
        // logged in and clears its login.
        if (!invite) return;  // the answer carries DemandeInvite
        uint8_t resultat = LoginOk;
        bool accorde = false;
        // The listener has the last word for each known kind, and without a listener that kind is
        // accepted. Its answer code is kept in resultat and returned with the grant as well as
        // with the refusal. A new kind stays refused until it gets a case here.
        switch (g) {
            case GP_Serveur:
                accorde = !FEcouteur || FEcouteur->SurVerifierAccesServeur(*this, resultat);
                break;
            case GP_Client:
                accorde = !FEcouteur ||
                          FEcouteur->SurVerifierAccesEtendu(*this, AClient.GenreProduit, AClient.IdentEtendu,
                                                            AClient.LoginEtendu, resultat);
                break;
            case GP_ServeurHttp:
            case GP_ServiceWeb:
                accorde = !FEcouteur || FEcouteur->SurVerifierAccesServeurHttp(*this, resultat);
                break;
            case GP_Relais:
                accorde = !FEcouteur || FEcouteur->SurVerifierAccesRelais(*this, resultat);
                break;
            default:
                break;  // an unknown program or a controller is never let in as a guest
        }
        if (!accorde) return refuser(resultat);
        AResultat = resultat;
        return stocker(AutoriseModif);
    }

    TypeGroupeUtilisateurs groupe;
    if (AIdentProfil == 0) {
        // Without a planning only a user who may modify some planning gets modify rights;
        // anyone else, the guest first, is decided as a consulting group would be.
        if (!invite && KxModifieUnPlanning(*base, numero, u)) return stocker(AutoriseModif);
        groupe.Autorisations = GA_Consult;
    } else {
        const uint32_t profil =
            base->ProfilsServeur() ? base->ProfilsServeur()->NumeroParIdent(AIdentProfil) : 0;
        // The order of the tests matters: the tables are checked for null before they are used,
        // and LireGroupeUtilisateur comes last because it also fills groupe. A result of 0 means
        // the user has no group in this profile.
        if (profil == 0 || !base->Affectations() || !base->Groupes() ||
            base->Affectations()->LireGroupeUtilisateur(numero, profil, groupe) == 0)
            return refuser(GroupeInconnu);
    }
    // The group can change what was asked. A group with restricted rights turns each request
    // reaching this point into DemandeModifRestreinte. A consulting group lowers only the
    // automatic one: DemandeAutomatique becomes DemandeConsult and is granted, whereas an explicit
    // DemandeModif stays as it is and meets the check below.
    if (groupe.Autorisations == GA_ModifRestreinte)
        travail = DemandeModifRestreinte;
    else if (groupe.Autorisations == GA_Consult && demande == DemandeAutomatique)
        travail = DemandeConsult;
    switch (travail) {
        case DemandeModif:
            if (groupe.Autorisations == GA_Consult) refuser(MotDePasseIncorrect);
            // The web front end keeps its own rights in a planning, whatever its group.
            if ((AClient.GenreClient == GP_ServiceWeb && AIdentProfil != 0) ||
                groupe.Autorisations != GA_Consult)
                return stocker(AutoriseModif);
            AClient.Statut = travail;
            return;
        case DemandeModifRestreinte: {
            uint8_t resultat = LoginOk;
            // Restricted modification needs a user of the guest kind and a listener that agrees.
            // Unlike the guest access above, having no listener means a refusal here.
            const bool consent =
                u.GenreUtilisateur == GU_Invite && FEcouteur &&
                FEcouteur->SurVerifierAccesRestreint(*this, AClient.GenreProduit, AClient.IdentEtendu,
                                                     AClient.LoginEtendu, resultat);
            if (!consent) {
                refuser(ConnexionRefusee);
                AClient.Statut = travail;
                return;
            }
            AResultat = resultat;
            return stocker(AutoriseModifRestreinte);
        }
        case DemandeConsult:
            // Consulting asks for no further right: the user is known, and either named no profile
            // or has a group in it.
            return stocker(AutoriseConsult);
        default:
            AStatut = travail;  // NonAutorise or DemandeAdmin pass as asked
            return;
    }
}

// Turns the decision into the stored record and the answer. The listener intervenes first. Statut
// must be set before AdmettreGenre, which looks at whether the client is logged in, and the record
// is stored before the answer leaves, so a client acting at once on its grant already finds it in
// force.
void TKxServeur::ConclureLogin(TypeClientIP& AClient, uint8_t AStatut, uint8_t AResultat) {
    if (AStatut < cStatutPremierNonLogue && FEcouteur)
        FEcouteur->InterventionAutoriseLogin(*this, AClient.GenreClient, AClient.GenreUtilisateur, AStatut,
                                             AResultat);
    AClient.Statut = AStatut;
    // This comes after the decision, which had reset the requested base to GBD_Nul, so a relay
    // that logs in ends up asking for the published base.
    if (AStatut < cStatutPremierNonLogue && AClient.GenreClient == GP_Relais)
        AClient.GenreBaseDemandee = GBD_BasePubliee;
    // Without a grant the record must not keep a login, since messages are accepted and delivered
    // by that field. AdmettreGenre is not disturbed by this, as it finds the account by
    // IdentUtilisateur.
    if (AStatut >= cStatutPremierNonLogue) AClient.Login = TypeLoginCrypte();
    AdmettreGenre(AClient);
    CommunicationTcpServeur().ModifierClient(AClient.IdentConnexion, AClient);
    RepondreLogin(AClient.IdentConnexion, AStatut, AResultat);
}

// Returns the connection to the state of one that has not logged in, without closing it and
// without an answer. Identity, credentials, admitted powers and requested base all go together;
// leaving one behind would let the next login on this link inherit it.
void TKxServeur::TraiterAnnulationLogin(int32_t AOrigine) {
    TypeClientIP client;
    if (!CommunicationTcpServeur().ChercherClient(AOrigine, client)) return;
    client.Login = TypeLoginCrypte();
    client.LoginEtendu = TypeLoginCrypte();
    client.MotDePasse = TypeMotDePasseCrypte();
    client.MotDePasseEtendu = TypeMotDePasseCrypte();
    client.Statut = NonAutorise;
    client.GenreAdmis = false;
    client.StrIdentiteClient.clear();
    client.GenreUtilisateur = 0;
    client.IdentUtilisateur = 0;
    client.GenreBaseDemandee = GBD_Nul;
    client.StrBaseDemandee.clear();
    CommunicationTcpServeur().ModifierClient(AOrigine, client);
    // Default flow settings replace the mode and key installed at authentication, so the old
    // session key is not kept for a following login.
    CommunicationTcpServeur().SetInfosFluxDonnees(AOrigine, TypeInfosFluxDonnees());
}

void TKxServeur::TraiterConnexion(int32_t AIdentConnexion) {
    TKxClientServeur::TraiterConnexion(AIdentConnexion);
    // A token of 0 tells the receiver that this is the number of its own link. The client end acts
    // on non-zero tokens only, which belong to numbers it asked for on behalf of others.
    CommunicationTcpServeur().EnvoyerIdentConnexion(AIdentConnexion, 0, uint32_t(AIdentConnexion),
                                                    uint32_t(AIdentConnexion), uint32_t(AIdentConnexion));
}

void TKxServeur::TraiterConnexionRelayee(uint32_t AJeton, int32_t AIdentConnexion) {
    // The carrier's token is sent back with the new number, which lets the carrier match the
    // answer to the client it asked for.
    CommunicationTcpServeur().EnvoyerIdentConnexion(AIdentConnexion, AJeton, uint32_t(AIdentConnexion),
                                                    uint32_t(AIdentConnexion), uint32_t(AIdentConnexion));
}

void TKxServeur::TraiterMessageRecu(const TypeMessageAttente& AMessage, int32_t AOrigine) {
    TypeClientIP emetteur;
    // Only a logged-in client speaks, and only in its own name: the login the record
    // carries is replaced by the one the link logged in with.
    if (!CommunicationTcpServeur().ChercherClient(AOrigine, emetteur) || !emetteur.EstLogue() ||
        emetteur.Login.MemeValeurQue(TypeLoginCrypte()))
        return;
    // A message for one connection is not relayed by the server end; nothing is shown here.
    if (AMessage.IdentConnexion != 0) return;
    TypeMessageAttente message = AMessage;
    message.LoginEmetteur = emetteur.Login;
    DiffuserMessageAuLogin(message, AOrigine);
}

// Does nothing when TCP is not active or the connection has gone; the caller is not told.
void TKxServeur::EnvoyerMessageClient(int32_t AIdentConnexion, const QString& ATexte) {
    if (!TcpActif() || !CommunicationTcpServeur().ClientsConnectes().Chercher(AIdentConnexion)) return;
    ConstruireEtEnvoyerMessage({AIdentConnexion, GE_Unique}, 0, 0, ATexte, AIdentConnexion);
}

// Delivers the message to the connections logged in under the sender's login. Those whose parent
// is AOrigine are left out, so it does not go back down the link it came from.
// AMessage.LoginEmetteur must already hold a verified login, because it alone selects who receives
// the text.
void TKxServeur::DiffuserMessageAuLogin(const TypeMessageAttente& AMessage, int32_t AOrigine) {
    if (!TcpActif()) return;
    const TXiClientConnecte& clients = CommunicationTcpServeur().ClientsConnectes();
    for (int32_t n : clients.Numeros()) {
        const TXiClientConnecte::TEntree* e = clients.Chercher(n);
        if (e && e->Client.IdentConnexionParent != AOrigine &&
            e->Client.Login.MemeValeurQue(AMessage.LoginEmetteur))
            EnvoyerMessageBrut({n, GE_Unique}, AMessage);
    }
}

// ---------------------------------------------------------------------------
// TKxClient

TKxClient::TKxClient(IFabriqueMinuteries* AMinuteries, IAutorisationOrdres& AAutorisation,
                     TMulticastEventsManager* AEvenements)
    : TKxClientServeur(AMinuteries, AAutorisation),
      FEvenements(AEvenements),
      FDiffere(Minuteries().CreerMinuterie(0, FFermetureDifferee)) {
    DefinirGenreProcess(GP_Client);
    LierCommunicationTcp(std::make_unique<TCommunicationTcpClient>(AMinuteries));
    TCommunicationTcpClient& c = CommunicationTcpClient();
    // On this order the client starts its login again with the status and credentials last kept by
    // DemanderIdentification, so nobody has to be asked for the password a second time. The 0
    // stands for the own link.
    c.AjouterOrdre(CM_RECONNEXION, QStringLiteral("CM_RECONNEXION"), 0, 0,
                   [this](const sockaddr_in&, const TypeInfosEchange&, uint32_t, const uint8_t*, uint32_t) {
                       DemanderIdentification(0, StatutDemande, LoginCrypte, MotDePasseCrypte,
                                              LoginEtenduCrypte, MotDePasseEtenduCrypte);
                       return true;
                   });
    // The handlers read fields at fixed offsets, for example bytes 76 to 79 of this answer,
    // without testing the length for them. The smallest sizes declared here must therefore cover
    // each field read that way, and have to follow any change in the layout.
    c.AjouterOrdre(
        CM_REPONDRE_IDENTIFICATION, QStringLiteral("CM_REPONDRE_IDENTIFICATION"),
        cTailleMinReponseIdentification, cTailleMaxReponseIdentification,
        [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t* p, uint32_t n) {
            TraiterReponseIdentification(i.IdentConnexion, p, n);
            return true;
        });
    c.AjouterOrdre(
        CM_REPONDRE_AUTHENTIFICATION, QStringLiteral("CM_REPONDRE_AUTHENTIFICATION"),
        cTailleMinReponseAuthentification, cTailleMaxReponseAuthentification,
        [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t* p, uint32_t n) {
            TraiterReponseAuthentification(i.IdentConnexion, p, n);
            return true;
        });
    c.AjouterOrdre(
        CM_REPONDRE_LOGIN, QStringLiteral("CM_REPONDRE_LOGIN"), 2, 2,
        [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t* p, uint32_t) {
            TraiterReponseLogin(i.IdentConnexion, p[0], p[1]);
            return true;
        });
    // This listener and the UDP one below refer back to this object, and the destructor detaches
    // both.
    DefinirEcouteurTcp(std::make_unique<TEcouteurTcpClient>(*this));
    LierCommunicationUdp(std::make_unique<TCommunicationUdpClient>(AMinuteries));
    CommunicationUdpClient().DefinirEcouteur(&FEcouteurUdp);
    ReinitialiserPorts();
}

// The own host record, over both communications: what this program is, on which
// machine, in which version.
void TKxClient::RemplirHostClient(TCommunicationIp&, TypeEnvoiHostClient& AHost) {
    AHost.GenreProcess = GenreProcess();
    AHost.GenreProduit = GenreProduit();
    // The machine name is cut to 31 characters, the room the fixed-size field has.
    AHost.Host = TypeChaineCourte31Ansi::DepuisChaine(QSysInfo::machineHostName().left(31));
    if (const Ref<IInformationApplication> info = InformationApplication())
        AHost.Version = TypeNetVersion(info->GetVersion());
    // Called last, so the listener sees the complete record and can replace any part of it.
    if (FEcouteur) FEcouteur->RemplirHostClient(*this, AHost);
}

// A record that came over UDP goes to TraiterHostServeur and the result is reversed: taken in
// charge there gives false here. Over TCP the version is checked before HostServeur is written, so
// a refused server does not replace the record of an accepted one.
bool TKxClient::ReceptionHostServeur(TCommunicationIp& ACommunication, int32_t AIdentConnexion,
                                     const TypeEnvoiHostServeur& AHost) {
    if (&ACommunication != CommunicationTcp()) return !TraiterHostServeur(AIdentConnexion, AHost);
    if (!VerifierVersionServeur(AHost.VersionBase.VersTypeVersion())) {
        // Closed once the handler has returned: the link is still reading this record.
        FDiffere->SetActif(true);
        return false;
    }
    HostServeur = AHost;
    return !FEcouteur || FEcouteur->SurReceptionHostServeur(*this, AIdentConnexion, AHost);
}

void TKxClient::TFermetureDifferee::Tick(IMinuterie& AMinuterie) {
    // Switched off first, which makes the timer fire once per request to close. Left on with its
    // interval of 0, it would keep asking for the close.
    AMinuterie.SetActif(false);
    Fin.FermerCommunications(MDA_VersionsIncompatibles, cCommunicationTcp, true);
}

void TKxClient::TEcouteurTcpClient::OnReceptionIdentConnexion(TCommunicationTcpClient&, uint32_t AJeton,
                                                              int32_t AIdent) {
    if (AJeton != 0) Client.TraiterIdentConnexion(AJeton, AIdent);
}

// Passes on an answer that concerns a client of the partner, translating the server's number into
// the partner's own. Answers for the own link, or with no partner to relay to, are dropped here.
void TKxClient::TEcouteurTcpClient::OnReponseOrdreUtil(TCommunicationTcpClient&, int32_t AIdent,
                                                       uint8_t AResultat, uint32_t AValeur) {
    TKxServeur* p = Client.PartenaireServeur();
    if (Client.EstPropre(AIdent) || !p) return;
    TypeClientIP client;
    if (p->CommunicationTcpServeur().ChercherClientParIdentServeur(AIdent, client))
        p->CommunicationTcpServeur().EnvoyerReponseOrdreUtil(client.IdentConnexion, AResultat, AValeur);
}

void TKxClient::TEcouteurTcpClient::OnDebutRequete(TCommunicationTcpClient&, int32_t) {
    if (Client.FEcouteur) Client.FEcouteur->TraiterDebutRequete(Client);
}

void TKxClient::TEcouteurTcpClient::OnFinRequete(TCommunicationTcpClient&, int32_t) {
    if (Client.FEcouteur) Client.FEcouteur->TraiterFinRequete(Client);
}

void TKxClient::TEcouteurTcpClient::OnReceptionOrdreReseau(TCommunicationTcp&, const sockaddr_in&,
                                                           const TypeInfosEchange& AOrigine,
                                                           const QString& AClasse, uint32_t AValeur,
                                                           uint32_t AInterlocuteur, const uint8_t* ADonnees,
                                                           uint32_t ATaille) {
    Client.RecevoirOrdre(AOrigine, AClasse, AValeur, AInterlocuteur, ADonnees, ATaille);
}

void TKxClient::TEcouteurTcpClient::OnReceptionReponseOrdreReseau(TCommunicationTcp&,
                                                                  const TypeInfosEchange& ADestination,
                                                                  const QString& AClasse,
                                                                  const uint8_t* ADonnees, uint32_t ATaille) {
    Client.RecevoirReponseRelayee(ADestination, AClasse, ADonnees, ATaille);
}

void TKxClient::TEcouteurUdpClient::SurChangementServeursPresents(TCommunicationUdp&) {
    if (Fin.FEvenements)
        GetEvenementCommunicationClient(*Fin.FEvenements)
            .Diffuser(static_cast<ICommuniquantReseau*>(&Fin), ECC_ChangementServeursPresents, 0u, 0u);
    if (Fin.FEcouteur) Fin.FEcouteur->SurChangementServeursPresents(Fin);
}

TKxClient::~TKxClient() {
    // As for the server end, the listeners tied to this class are detached before its members go,
    // because the base still has the communications to stop.
    DefinirEcouteurTcp(std::make_unique<TEcouteurTcpExtremite>(*this));
    CommunicationUdpClient().DefinirEcouteur(nullptr);
}

TCommunicationUdpClient& TKxClient::CommunicationUdpClient() const {
    return static_cast<TCommunicationUdpClient&>(*CommunicationUdp());
}

bool TKxClient::TraiterHostServeur(int32_t AServeurUdp, const TypeEnvoiHostServeur& AHost) {
    HostServeur = AHost;
    const auto& presents = CommunicationUdpClient().ServeursPresents();
    const auto serveur = presents.find(AServeurUdp);
    // Joining by TCP needs the option to be on and the server to be still in the list of those
    // present, since its address is taken from that entry. Otherwise the listener decides, and
    // without a listener the result is false.
    if (ConnexionTcpAutomatique && AServeurUdp != 0 && serveur != presents.end()) {
        // The server is joined where it said it listens, at the address it spoke from.
        char texte[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &serveur->second.Adresse.sin_addr, texte, sizeof texte);
        // Port and address have to be set before the TCP side is opened, as they say where to
        // connect. UDP has then done its work of finding the server and is closed.
        DefinirPortTcpServeur(QString::number(AHost.PortTCP));
        CommunicationTcp()->AdresseServeur = QString::fromLatin1(texte);
        OuvrirCommunications(cCommunicationTcp);
        FermerCommunications(0, cCommunicationUdp, true);
        return true;
    }
    return FEcouteur && FEcouteur->SurReceptionHostServeurUdp(*this, AServeurUdp, AHost);
}

bool TKxClient::VerifierVersionServeur(const TypeVersion& AVersion) {
    // The version is kept even when it is about to be refused, so it can still be read afterwards;
    // TraiterDeconnexion clears it.
    VersionServeur = AVersion;
    return FEcouteur ? FEcouteur->OnVerifierVersionServeur(*this, AVersion)
                     : VersionServeurAcceptee(AVersion);
}

bool TKxClient::VersionServeurAcceptee(const TypeVersion& AVersion) const {
    if (FVersionControleur) return VersionControleurAcceptee(AVersion);
    const Ref<IInformationApplication> info = InformationApplication();
    return !info || TypeVersion(AVersion, 3).Numeros == TypeVersion(info->GetVersion(), 3).Numeros;
}

// A listener that does not override this gets the same rule as a client without a listener.
bool IEcouteurExtremite::OnVerifierVersionServeur(TKxClient& ASender, const TypeVersion& AVersion) {
    return ASender.VersionServeurAcceptee(AVersion);
}

bool VersionControleurAcceptee(const TypeVersion& AVersion) {
    // A peer bearing this program's own application name is refused whatever its version. The test
    // is skipped when no application information is available.
    if (const Ref<IInformationApplication> info = InformationApplication();
        info && AVersion.NomApplication == info->GetVersion().NomApplication)
        return false;
    // The length of 3 has to be given, because the middle byte is zero and a plain C string would
    // end after the first one.
    return TypeVersion(AVersion, 3).Numeros == QByteArray("\x0a\x00\x05", 3);
}

// Prepares this end as the link to a controller and opens nothing, so it has to run before the
// communications are opened. The end then presents itself as GP_Serveur in its host record.
// StatutLogin is what it asks for once authenticated, and FVersionControleur switches
// VersionServeurAcceptee to the controller's version rule.
void TKxClient::ConfigurerLienControleur() {
    DefinirGenreProcess(GP_Serveur);
    DefinirGenreProduit(cGenreProduitServeurDonnees);
    TKxClientServeur::DefinirVersionAttendue(QString::fromUtf16(cVersionAttendueControleur));
    DefinirPortUdpServeur(QString::fromUtf16(cPortControleurParDefaut));
    DefinirPortTcpServeur(QString::fromUtf16(cPortControleurParDefaut));
    CommunicationTcp()->AdresseServeur = QString::fromUtf16(cAdresseControleurParDefaut);
    StatutDemande = cDrapeauIdentificationLienControleur;
    StatutLogin = DemandeInvite;
    DelaiAttenteSynchrone = cDelaiAttenteControleur;
    FVersionControleur = true;
}

TCommunicationTcpClient& TKxClient::CommunicationTcpClient() const {
    return static_cast<TCommunicationTcpClient&>(*CommunicationTcp());
}

int32_t TKxClient::IdentConnexion() const {
    return CommunicationTcpClient().IdentConnexion();
}

// Null when there is no partner or when the partner is not a server end. The relaying methods test
// for it and then drop what they would have passed on.
TKxServeur* TKxClient::PartenaireServeur() const {
    return dynamic_cast<TKxServeur*>(Partenaire);
}

void TKxClient::TraiterCommunicationPrete(int32_t AIdentConnexion) {
    TKxClientServeur::TraiterCommunicationPrete(AIdentConnexion);
    if (FEvenements)
        GetEvenementCommunicationClient(*FEvenements)
            .Diffuser(static_cast<ICommuniquantReseau*>(this), ECC_CommunicationPrete, 0u,
                      uint32_t(AIdentConnexion));
}

void TKxClient::TraiterDeconnexion(int32_t AIdentConnexion) {
    // The status and version are reset before the base and the subscribers hear of the
    // disconnection, so none of them can still see the link as logged in.
    StatutConnexion = NonAutorise;
    VersionServeur = TypeVersion();
    TKxClientServeur::TraiterDeconnexion(AIdentConnexion);
    if (FEvenements)
        GetEvenementCommunicationClient(*FEvenements)
            .Diffuser(static_cast<ICommuniquantReseau*>(this), ECC_DeconnexionTCP, 0u,
                      uint32_t(AIdentConnexion));
}

void TKxClient::TraiterMessageRecu(const TypeMessageAttente& AMessage, int32_t) {
    TKxServeur* p = PartenaireServeur();
    // Without a partner this is a plain client: a message for its own number is handled here and
    // any other is ignored. With a partner the end works as a relay, and a message for the own
    // link is dropped further down.
    if (!p) {
        if (EstPropre(AMessage.IdentConnexion)) TraiterMessage(AMessage);
        return;
    }
    // The server speaks for its users only once this link is logged in.
    if (StatutConnexion >= cStatutPremierNonLogue) return;
    if (AMessage.IdentConnexion == 0) {
        // The sending connection is the controller's, none of the partner's clients.
        p->DiffuserMessageAuLogin(AMessage, 0);
        return;
    }
    if (EstPropre(AMessage.IdentConnexion)) return;
    TypeClientIP client;
    if (!p->TcpActif() ||
        !p->CommunicationTcpServeur().ChercherClientParIdentServeur(AMessage.IdentConnexion, client))
        return;
    // The number has to be translated both in the destination and inside the message. If the
    // controller's 40 is the partner's client 12, the message goes to 12 and also carries 12, the
    // number that client knows itself by.
    TypeMessageAttente message = AMessage;
    message.IdentConnexion = client.IdentConnexion;
    p->EnvoyerMessageBrut({client.IdentConnexion, GE_Unique}, message);
}

// --- login of the own link

void TKxClient::DemanderIdentification(int32_t AIdentConnexion, uint8_t AStatut,
                                       const TypeLoginCrypte& ALogin, const TypeMotDePasseCrypte& AMotDePasse,
                                       const TypeLoginCrypte& ALoginEtendu,
                                       const TypeMotDePasseCrypte& AMotDePasseEtendu) {
    // Credentials are kept for the own link only, where they serve to read the challenge and the
    // key block and to answer a reconnection. Storing those of a relayed client would overwrite
    // them. The passwords are not handed to the request below, which takes just the logins.
    if (EstPropre(AIdentConnexion)) {
        StatutDemande = AStatut;
        LoginCrypte = ALogin;
        MotDePasseCrypte = AMotDePasse;
        LoginEtenduCrypte = ALoginEtendu;
        MotDePasseEtenduCrypte = AMotDePasseEtendu;
    }
    CommunicationTcpClient().DemanderIdentificationMasquee(AIdentConnexion, AStatut, ALogin, ALoginEtendu);
}

void TKxClient::DemanderLogin(int32_t AIdentConnexion, uint8_t AStatut) {
    CommunicationTcpClient().DemanderLogin(IdentProfilServeur(), AIdentConnexion, AStatut);
}

void TKxClient::AnnulerLogin(int32_t AIdentConnexion) {
    CommunicationTcpClient().AnnulerLogin(AIdentConnexion);
}

void TKxClient::DemanderIdentConnexion(int32_t AIdentConnexion, const sockaddr_in& AAdresse) {
    // The partner's connection number serves as the token. It comes back with the answer, and
    // TraiterIdentConnexion uses it to find the client again.
    CommunicationTcpClient().DemanderIdentConnexion(uint32_t(AIdentConnexion), AAdresse);
}

void TKxClient::Relayer(int32_t AIdentConnexion, uint32_t AOrdreId, const uint8_t* AOctets,
                        uint32_t ATaille) {
    TKxServeur* p = PartenaireServeur();
    if (!p || !p->TcpActif()) return;
    p->CommunicationTcpServeur().EnvoyerOrdre({AIdentConnexion, GE_Unique}, AOrdreId, AOctets, ATaille);
}

// An answer for another connection updates the partner's record and is passed on; one for the own
// link carries on the login. Byte 0 holds the user kind, bytes 4 to 7 the user's number and bytes
// 76 to 79 the extended one, little-endian.
void TKxClient::TraiterReponseIdentification(int32_t AIdentConnexion, const uint8_t* AOctets,
                                             uint32_t ATaille) {
    const uint8_t resultat = AOctets[cOffsetResultatIdentification];
    if (!EstPropre(AIdentConnexion)) {
        TKxServeur* p = PartenaireServeur();
        TypeClientIP client;
        if (!p || !p->CommunicationTcpServeur().ChercherClientParIdentServeur(AIdentConnexion, client))
            return;
        p->EnregistrerEvenementClient(client, cEvenementIdentification, resultat != 0);
        if (resultat == 0) {
            client.GenreUtilisateur = AOctets[0];
            client.IdentUtilisateur = qFromLittleEndian<uint32_t>(AOctets + 4);
            std::memcpy(client.Login.FValeurCryptee.data(), AOctets + 8, TypeLoginCrypte::Taille);
            client.IdentEtendu = qFromLittleEndian<uint32_t>(AOctets + 76);
            // Who it is shows once its login is granted: an identification proves nothing,
            // the password is checked after it.
            p->CommunicationTcpServeur().ModifierClient(client.IdentConnexion, client);
        }
        // The answer is passed on unchanged, refusals included, so the client reads its challenge
        // with its own password. Only the number it is addressed to differs.
        Relayer(client.IdentConnexion, CM_REPONDRE_IDENTIFICATION, AOctets, ATaille);
        return;
    }
    if (resultat != 0) {
        StatutConnexion = NonAutorise;
        if (FEcouteur)
            FEcouteur->SurReponseLogin(*this, IdentConnexion(), GenreUtilisateur, IdentUtilisateur,
                                       IdentEtendu, NonAutorise,
                                       resultat == 4 ? uint8_t(LoginInconnu) : resultat);
        return;
    }
    GenreUtilisateur = AOctets[0];
    IdentUtilisateur = qFromLittleEndian<uint32_t>(AOctets + 4);
    IdentEtendu = qFromLittleEndian<uint32_t>(AOctets + 76);
    // The server's challenge, readable only with the password. A challenge that cannot
    // be read ends the login here: going on with zeros would prove nothing.
    TChiffreurClientServeur chiffreur(LoginCrypte, MotDePasseCrypte, LoginEtenduCrypte,
                                      MotDePasseEtenduCrypte);
    // The length is compared before the subtraction because both are unsigned: an answer shorter
    // than the offset would otherwise give a huge size. It gives an empty challenge instead, which
    // the size check below refuses.
    const QByteArray challenge = ATaille > cOffsetChallengeIdentification
                                     ? DechiffrerBloc(chiffreur, AOctets + cOffsetChallengeIdentification,
                                                      ATaille - cOffsetChallengeIdentification)
                                     : QByteArray();
    if (challenge.size() != 16) {
        StatutConnexion = NonAutorise;
        if (FEcouteur)
            FEcouteur->SurReponseLogin(*this, IdentConnexion(), GenreUtilisateur, IdentUtilisateur,
                                       IdentEtendu, NonAutorise, MotDePasseIncorrect);
        return;
    }
    TChiffreurClientServeur::TypeChallenge c;
    std::memcpy(c.data(), challenge.constData(), 16);
    // The password itself is not what is proved with here directly: the proof is computed from the
    // deciphered challenge, which only the right credentials can yield. It is then masked into a
    // 32-byte block before it goes out.
    const TChiffreurClientServeur::TypeChallenge preuve = TChiffreurClientServeur::PreuveChallenge(c);
    uint8_t valeur[16];
    std::memcpy(valeur, preuve.data(), 16);
    uint8_t bloc[32];
    CommunicationTcpClient().MasquerValeur(valeur, bloc);
    CommunicationTcpClient().DemanderAuthentificationChallenge(0, bloc, LoginCrypte, MotDePasseCrypte,
                                                               LoginEtenduCrypte, MotDePasseEtenduCrypte);
}

// For a partner's client this scores the outcome, passes the answer on and switches that
// connection to ciphered flow. For the own link it reads the session key, switches its own flow
// and asks for the login. The order of the steps matters in both, since each side must change over
// at the same point of the exchange.
void TKxClient::TraiterReponseAuthentification(int32_t AIdentConnexion, const uint8_t* AOctets,
                                               uint32_t ATaille) {
    const uint8_t resultat = AOctets[0];
    if (!EstPropre(AIdentConnexion)) {
        TKxServeur* p = PartenaireServeur();
        TypeClientIP client;
        if (!p || !p->CommunicationTcpServeur().ChercherClientParIdentServeur(AIdentConnexion, client))
            return;
        // A failure costs; a success gives back, once per connection, what connecting cost.
        if (resultat != 0)
            p->EnregistrerEvenementClient(client, cEvenementAuthentification, true);
        else if (client.PointsBlackListageConnexionARecuperer)
            p->EnregistrerEvenementClient(client, cEvenementAuthentification, false);
        // Cleared after a failure as well as a success, so the 25 points are given back at most
        // once on a connection. Both branches below store the record, which is what makes this
        // last.
        client.PointsBlackListageConnexionARecuperer = false;
        // The key text stays here: the client reads its own from the ciphered block.
        QByteArray reponse(reinterpret_cast<const char*>(AOctets), qsizetype(ATaille));
        TypeChaineCourte60 cle;
        cle.LireOctets(QByteArrayView(AOctets + cOffsetCleAuthentification, cTailleCleTexte));
        // The key is wiped from the copy that gets relayed, and has to be read into cle first. The
        // buffer received from the link is left as it was.
        std::memset(reponse.data() + cOffsetCleAuthentification, 0, cTailleCleTexte);
        Relayer(client.IdentConnexion, CM_REPONDRE_AUTHENTIFICATION,
                reinterpret_cast<const uint8_t*>(reponse.constData()), ATaille);
        if (resultat == 0) {
            client.GenreUtilisateur = AOctets[4];
            client.IdentUtilisateur = qFromLittleEndian<uint32_t>(AOctets + 8);
            client.IdentEtendu = qFromLittleEndian<uint32_t>(AOctets + 12);
            p->CommunicationTcpServeur().ModifierClient(client.IdentConnexion, client);
            // After the clear answer has left: from now on both directions are ciphered.
            TypeInfosFluxDonnees flux;
            for (TypeFormatFluxDonnees& f : flux.Format) {
                f.Mode = cModeFluxChiffre;
                f.Cle = cle;
            }
            p->CommunicationTcpServeur().SetInfosFluxDonnees(client.IdentConnexion, flux);
        } else {
            // After a failure only the cleared flag is new; identity and flow settings stay as
            // they were.
            p->CommunicationTcpServeur().ModifierClient(client.IdentConnexion, client);
        }
        return;
    }
    QByteArray cle;
    if (resultat == 0) {
        const uint32_t taille = qFromLittleEndian<uint32_t>(AOctets + cOffsetTailleBlocCle);
        // The size written in the answer is checked against the bytes that really follow the
        // offset, so a block is not read past the end. A larger size leaves cle empty, which the
        // test below treats as a failed login.
        if (taille <= ATaille - cOffsetBlocCle) {
            TChiffreurClientServeur chiffreur(LoginCrypte, MotDePasseCrypte, LoginEtenduCrypte,
                                              MotDePasseEtenduCrypte);
            cle = DechiffrerBloc(chiffreur, AOctets + cOffsetBlocCle, taille);
        }
    }
    TypeChaineCourte60 texteCle;
    // The test covers a refusal by the server, a block of the wrong length, text that cannot be
    // read and an empty key. It must stay ahead of the switch to ciphered flow, as LireOctets is
    // also what fills texteCle.
    if (resultat != 0 || cle.size() != int(cTailleCleTexte) || !texteCle.LireOctets(cle) ||
        texteCle.Vue().isEmpty()) {
        // A key block that cannot be read ends the login as failed, never with a zero key.
        StatutConnexion = NonAutorise;
        if (FEcouteur)
            FEcouteur->SurReponseLogin(*this, IdentConnexion(), GenreUtilisateur, IdentUtilisateur,
                                       IdentEtendu, NonAutorise, MotDePasseIncorrect);
        return;
    }
    TypeInfosFluxDonnees flux;
    for (TypeFormatFluxDonnees& f : flux.Format) {
        f.Mode = cModeFluxChiffre;
        f.Cle = texteCle;
    }
    // The flow is switched before the login is requested, so that request is already sent under
    // the new key.
    CommunicationTcpClient().SetInfosFluxDonnees(0, flux);
    DemanderLogin(0, StatutLogin);
}

// For a partner's client the controller's decision is copied into the local record and forwarded.
// For the own link it becomes StatutConnexion, which also decides whether messages from the server
// are relayed.
void TKxClient::TraiterReponseLogin(int32_t AIdentConnexion, uint8_t AStatut, uint8_t AResultat) {
    if (!EstPropre(AIdentConnexion)) {
        TKxServeur* p = PartenaireServeur();
        TypeClientIP client;
        if (!p || !p->CommunicationTcpServeur().ChercherClientParIdentServeur(AIdentConnexion, client))
            return;
        client.Statut = AStatut;
        // A refused or still pending login (statut 3 and above) leaves the record without
        // its login, as the server's own decision does: nothing may speak in the name of
        // a login the controller did not grant (messages go by the record's login), and
        // without the name of a user nobody proved to be.
        if (AStatut >= cStatutPremierNonLogue) {
            client.Login = TypeLoginCrypte();
            client.StrIdentiteClient.clear();
        } else if (FEcouteur) {
            FEcouteur->DeterminerIdentiteUtilisateur(*this, client.GenreUtilisateur, client.IdentUtilisateur,
                                                     client.IdentEtendu, client.StrIdentiteClient);
        }
        // The powers of the kind it declared, on what this server knows: its address and
        // the account the controller granted.
        p->AdmettreGenre(client);
        // Stored before the answer is sent, so the client finds its new status in force as soon as
        // it learns of it.
        p->CommunicationTcpServeur().ModifierClient(client.IdentConnexion, client);
        p->RepondreLogin(client.IdentConnexion, AStatut, AResultat);
        return;
    }
    StatutConnexion = AStatut;
    // The users base is fetched before anyone is told of the new status, so subscribers and the
    // listener can already rely on it when the fetch succeeded.
    if (AResultat == LoginOk && RecupererBaseApresLogin) {
        try {
            RecupererBaseUtilisateurs(InterlocuteurTenu(cInterlocuteurBaseUtilisateurs).get());
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // The link dropped during the fetch: the login answer is still reported.
        }
    }
    // Subscribers receive the status in byte 0 and the result in byte 1. The array is local, so it
    // has to be read during the notification.
    uint8_t octets[2] = {AStatut, AResultat};
    Publisher().NotifierEvenementClientServeur(ECS_OnChangementStatut, octets);
    if (FEcouteur)
        FEcouteur->SurReponseLogin(*this, IdentConnexion(), GenreUtilisateur, IdentUtilisateur, IdentEtendu,
                                   AStatut, AResultat);
}

// --- relay for the partner's clients

void TKxClient::TraiterIdentConnexion(uint32_t AJeton, int32_t AIdentConnexion) {
    TKxServeur* p = PartenaireServeur();
    if (!p) return;
    TypeClientIP client;
    if (!p->CommunicationTcpServeur().ChercherClient(int32_t(AJeton), client)) return;
    client.IdentConnexionServeur = AIdentConnexion;
    client.ConnexionPrete = true;
    p->CommunicationTcpServeur().ModifierClient(client.IdentConnexion, client);
    // The client may start its login only now that the controller knows it; a relayed
    // one is named to its carrier by the number the carrier asked under.
    p->CommunicationTcpServeur().EnvoyerIdentConnexion(
        client.IdentConnexion, client.JetonRelais, uint32_t(client.IdentConnexion),
        uint32_t(client.IdentConnexion), uint32_t(client.IdentConnexion));
}

// Decides from the kind of destination whether an order is run here, passed to the partner's
// clients, or both. A single destination gets one of the two; the group kinds are run here first
// and then relayed.
void TKxClient::RecevoirOrdre(const TypeInfosEchange& AOrigine, const QString& AClasse, uint32_t AValeur,
                              uint32_t AInterlocuteur, const uint8_t* ADonnees, uint32_t ATaille) {
    TKxServeur* p = PartenaireServeur();
    const auto relayer = [&](const TypeInfosEchange& ADestination, const uint8_t* AOctets) {
        if (p && p->TcpActif())
            p->CommunicationTcp()->EnvoyerOrdreReseau(ADestination,
                                                      TypeChaineCourte128::DepuisChaine(AClasse), AValeur,
                                                      AInterlocuteur, AOctets, ATaille);
    };
    const auto executer = [&](const uint8_t* AOctets) {
        RouterOrdreReseau(cModeEnvoiTcp, AClasse, AValeur, AInterlocuteur, AOctets, ATaille,
                          AOrigine.IdentConnexion);
    };
    switch (AOrigine.Genre) {
        case GE_Unique:
            if (!EstPropre(AOrigine.IdentConnexion)) {
                TypeClientIP client;
                if (p && p->CommunicationTcpServeur().ChercherClientParIdentServeur(AOrigine.IdentConnexion,
                                                                                    client))
                    relayer({client.IdentConnexion, GE_Unique}, ADonnees);
                return;
            }
            executer(ADonnees);
            return;
        case GE_TousConnectes:
        case GE_TousLogues:
        case GE_TousLoguesAvecBasePublieeDemandee:
        case GE_TousConnectesSauf:
        case GE_TousLoguesSauf: {
            // Kept aside: running the order may wait on the link, which reuses its buffer.
            const QByteArray octets(reinterpret_cast<const char*>(ADonnees), qsizetype(ATaille));
            const auto* copie = reinterpret_cast<const uint8_t*>(octets.constData());
            const bool sauf = AOrigine.Genre == GE_TousConnectesSauf || AOrigine.Genre == GE_TousLoguesSauf;
            // The own link skips the order when it is the one excepted. For the other group kinds
            // the number is not looked at.
            if (!sauf || AOrigine.IdentConnexion != IdentConnexion()) executer(copie);
            // The partner's clients get it too, the excepted one under the number they know it by.
            TypeInfosEchange destination{0, AOrigine.Genre};
            TypeClientIP client;
            // If the controller excepts 40 and that is the partner's client 12, the order runs
            // here and goes on as "all but 12". When the excepted number is not a client of the
            // partner, the destination keeps 0.
            if (sauf && p &&
                p->CommunicationTcpServeur().ChercherClientParIdentServeur(AOrigine.IdentConnexion, client))
                destination.IdentConnexion = client.IdentConnexion;
            relayer(destination, copie);
            return;
        }
        default:
            return;  // UDP's broadcast and unknown kinds
    }
}

// An answer for another connection is returned to the partner's client under its own number, or
// dropped if the client is unknown or TCP is not active. Without a partner the answer is handled
// here whatever number it bears, as there is nobody else it could be for.
void TKxClient::RecevoirReponseRelayee(const TypeInfosEchange& ADestination, const QString& AClasse,
                                       const uint8_t* ADonnees, uint32_t ATaille) {
    TKxServeur* p = PartenaireServeur();
    if (p && !EstPropre(ADestination.IdentConnexion)) {
        TypeClientIP client;
        if (p->TcpActif() &&
            p->CommunicationTcpServeur().ChercherClientParIdentServeur(ADestination.IdentConnexion, client))
            p->CommunicationTcp()->RepondreOrdreReseau({client.IdentConnexion, GE_Unique},
                                                       TypeChaineCourte128::DepuisChaine(AClasse), ADonnees,
                                                       ATaille);
        return;
    }
    RecevoirReponse(cModeEnvoiTcp, AClasse, ADonnees, ATaille);
}

}  // namespace orv
