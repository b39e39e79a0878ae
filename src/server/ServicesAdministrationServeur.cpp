/*
 * Lists a server's clients for a display and for remote callers, and carries out disconnections,
 * messages, client counts and exclusive mode queries. One action object turns the server's client
 * records into display lines; the remote list method creates a short-lived action of its own and
 * copies its table out, so both share the same filling code. Remote calls that list, disconnect or
 * message clients first check that the caller administers the planning in service. The published
 * base's network identifier is also given here, taken from that base's service proxies.
 */
#include "server/ServicesAdministrationServeur.h"

#include <arpa/inet.h>

#include "foundation/application/ApplicationCommune.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/PlanningEnService.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/tcp/AdresseIP.h"
#include "persistance/ListeBases.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "xi/BaseXi.h"
#include "xi/Xi.h"

namespace orv {

namespace {

// Zero address and port: a relayed peer whose address nobody gave.
QString AdresseEtPort(const TypeClientIP& AClient) {
    if (AClient.Adresse.sin_addr.s_addr == 0 && AClient.Adresse.sin_port == 0) return {};
    // The socket structure holds the port in network byte order, hence ntohs before it is shown.
    return TIPEndPoint(AClient.Adresse.sin_addr.s_addr, ntohs(AClient.Adresse.sin_port)).ToString();
}

// Fills the fields that connected and merely present clients have in common; the identity, base,
// sizes and exclusive mode flags are left to the caller.
TypeAffUtilisateurConnecte LigneCommune(const TypeClientIP& AClient) {
    TypeAffUtilisateurConnecte l;
    l.IdentConnexion = uint32_t(AClient.IdentConnexion);
    l.IdentConnexionParent = uint32_t(AClient.IdentConnexionParent);
    l.Protocole = AClient.Proto;
    l.GenreClient = AClient.GenreClient;
    l.Statut = AClient.Statut;
    l.Poste = PosteClient(AClient);
    return l;
}

// Called as the first statement of the methods it guards, so that a refused caller has caused no
// effect on the server's clients.
void ExigerAdministrateurPlanning(const TypeAppelant& AAppelant) {
    if (!AdministrePlanning(AAppelant)) LeverRefus<TResultatBaseDroitsInsuffisants>();
}

}  // namespace

QString PosteClient(const TypeClientIP& AClient) {
    QString poste = AClient.Host.isEmpty() ? AdresseEtPort(AClient)
                                           : AClient.Host + QStringLiteral(" : ") +
                                                 QString::number(ntohs(AClient.Adresse.sin_port));
    // A connection whose parent is another connection came through a relay. Its text is cut at the
    // first colon, which drops the port: "PC1 : 5000" loses everything from the colon on.
    if (AClient.IdentConnexion != AClient.IdentConnexionParent) {
        const qsizetype deuxPoints = poste.indexOf(u':');
        if (deuxPoints >= 0) poste.truncate(deuxPoints);
    }
    return poste;
}

uint32_t NumeroUtilisateur(const TypeAppelant& AAppelant) {
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    // Zero stands for no user: it is returned when there is no user base or the caller has no
    // identifier, and the administrator test then receives that zero.
    if (!base || AAppelant.Ident == 0) return 0;
    return base->Utilisateurs()->NumeroParIdent(AAppelant.Ident);
}

bool AdministrePlanning(const TypeAppelant& AAppelant) {
    return UtilisateurAdministrePlanningEnService(NumeroUtilisateur(AAppelant));
}

// --- the action

TActionUtilisateursConnectesServeur::TActionUtilisateursConnectesServeur(Ref<IServeur> AServeur,
                                                                         bool AConnectesSeulement)
    : TObjetInterfacable(true), FServeur(std::move(AServeur)), FConnectesSeulement(AConnectesSeulement) {
    // The subscriptions last as long as the object. The callback holds a plain pointer to it, so
    // the destructor has to withdraw them, or a later event would call a destroyed object.
    Abonnements(true);
}

TActionUtilisateursConnectesServeur::~TActionUtilisateursConnectesServeur() {
    Abonnements(false);
}

void TActionUtilisateursConnectesServeur::Abonnements(bool AAbonner) {
    if (!FServeur) return;
    // Built from the same object and method in both directions, so that the callback withdrawn
    // corresponds to the one subscribed.
    const TypeCallbackNotification rappel(this, &TActionUtilisateursConnectesServeur::Rafraichir);
    for (TypeEvenementClientServeur e : {ECS_OnChangementClientsPresents, ECS_OnChangementClientsConnectes}) {
        const QStringList sujet = TPublisherClientServeur::EvenementClientServeur(e);
        FServeur->Publisher().AbonnerOuDesabonner(
            AAbonner, TypeEvenement(sujet.constData(), size_t(sujet.size())), rappel);
    }
}

void TActionUtilisateursConnectesServeur::Rafraichir(TPublisher*, TypeEvenement, void*) {
    // The target may be unset, as it is for the action the remote list method creates; the event
    // is then ignored.
    if (FCibleRafraichissement) FCibleRafraichissement();
}

void TActionUtilisateursConnectesServeur::RemplirAffichage(TAffichageListeUtilisateurConnecte& ATable) {
    ATable.Vider();
    Ref<IConsultationEtatModeExclusif> etat;
    // Without the exclusive mode service the reference stays null, and the tests on it below give
    // false for the lines and for the server instead of failing.
    if (!EssayerConsultationEtatModeExclusif(etat)) etat = nullptr;
    const TXiClientConnecte& connectes = FServeur->ClientsConnectes();
    for (int32_t n : connectes.Numeros()) {
        const TXiClientConnecte::TEntree* entree = connectes.Chercher(n);
        // A number for which no entry is found is skipped, so the table can hold fewer lines than
        // there were numbers.
        if (!entree) continue;
        const TypeClientIP& c = entree->Client;
        TypeAffUtilisateurConnecte l = LigneCommune(c);
        l.GenreUtilisateur = c.GenreUtilisateur;
        l.HeureConnexion = c.HeureConnexion;
        l.GenreBaseDemandee = c.GenreBaseDemandee;
        l.StrIdentite = c.StrIdentiteClient;
        l.StrBase = c.StrBaseDemandee;
        l.TailleTotale = int32_t(c.InfosEmissionFichier.Taille);
        l.TailleRecu = int32_t(c.InfosEmissionFichier.NbRecu);
        l.ModeExclusif = etat && etat->GetModeExclusifClient(c.IdentConnexion);
        l.ModeExclusifVerrouille = etat && etat->GetVerrouModeExclusifClient(c.IdentConnexion);
        ATable.AjouterUtilisateurConnecte(std::move(l));
    }
    // Clients that are present without being connected come after the connected ones, with dashes
    // in place of an identity and a base.
    if (!FConnectesSeulement)
        for (const TypeClientIP& c : FServeur->ClientsPresents()) {
            TypeAffUtilisateurConnecte l = LigneCommune(c);
            l.StrIdentite = QStringLiteral("-");
            l.StrBase = QStringLiteral("-");
            ATable.AjouterUtilisateurConnecte(std::move(l));
        }
    ATable.FServeurModeExclusif = etat && etat->GetModeExclusif();
}

void TActionUtilisateursConnectesServeur::DeconnecterUtilisateur(uint32_t AIdentConnexion, uint8_t AMode) {
    FServeur->DeconnecterClient(int32_t(AIdentConnexion), AMode);
}

void TActionUtilisateursConnectesServeur::EnvoyerMessageUtilisateur(uint32_t AIdentConnexion,
                                                                    const QString& ATexte) {
    FServeur->EnvoyerMessageClient(int32_t(AIdentConnexion), ATexte);
}

// --- IServiceBasePubliee

Ref<IServiceBasePubliee> GetServiceBasePubliee(const TListeProxiesServicesInvocables* AListe) {
    // The proxy is looked for in the list before the service is requested; a null list or an
    // unregistered service gives an empty reference.
    if (!AListe || !AListe->ProxyRecense(IServiceBasePubliee::IID)) return {};
    return Supports<IServiceBasePubliee>(AListe->GetService(IServiceBasePubliee::IID));
}

void TServiceBasePubliee::DeclarerProxies() {
    EnregistrerProxy(IServiceBasePubliee::IID, NouveauProxyAuto<IServiceBasePubliee>(), 0xFFFFFFFFu);
}

// Failures to find the base, whether by exception or by a null pointer, end in the same "not
// found" exception. Memory exhaustion is rethrown as it is, so that it is not mistaken for a
// missing base.
TGUID TServiceBasePublieeDonnees::IdentifiantReseauBasePubliee() {
    TListeProxiesServicesInvocables* proxies = nullptr;
    try {
        TListeNetBases& liste = ListeNetBasesGlobale();
        const TBaseXi* base = liste.GetBaseXi(liste.RangNetBase(liste.NetBasePubliee()));
        proxies = base ? base->ProxiesServices() : nullptr;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // No base: refused just below.
        proxies = nullptr;
    }
    if (!proxies) throw Exception(LoadResString(ServicesAdministrationServeur_RS_BasePublieeIntrouvable));
    return proxies->IdentifiantReseau();
}

// --- IServiceInfosServeur

TServiceInfosServeur::TServiceInfosServeur(TListeProxiesServicesInvocables* AListe, Ref<IServeur> AServeur)
    : TServiceInvocable(AListe), FServeur(std::move(AServeur)) {}

void TServiceInfosServeur::DeclarerProxies() {
    EnregistrerProxy(IServiceInfosServeur::IID, NouveauProxyAuto<IServiceInfosServeur>(), 0xFFFFFFFFu);
}

void TServiceInfosServeur::GetInfosClientsConnectes(bool& AServeurModeExclusif,
                                                    TAffUtilisateurConnecteDynArray& ATableau) {
    ExigerAdministrateurPlanning(AppelantRequis());
    // With true, clients that are merely present are left out. The reference keeps the action
    // alive until the method ends.
    const Ref<TActionUtilisateursConnectesServeur> action(
        Creer<TActionUtilisateursConnectesServeur>(FServeur, true));
    TAffichageListeUtilisateurConnecte table;
    action->RemplirAffichage(table);
    ATableau.clear();
    // The table's lines are numbered from 1, so the last one is Nombre() itself.
    for (uint32_t n = 1; n <= table.Nombre(); ++n) ATableau.push_back(table.Lire(n));
    AServeurModeExclusif = table.FServeurModeExclusif;
}

void TServiceInfosServeur::DeconnecterClientConnecte(uint32_t AIdentConnexion, uint8_t AMode) {
    ExigerAdministrateurPlanning(AppelantRequis());
    FServeur->DeconnecterClient(int32_t(AIdentConnexion), AMode);
}

void TServiceInfosServeur::EnvoyerMessageClientConnecte(uint32_t AIdentConnexion, const QString& ATexte) {
    ExigerAdministrateurPlanning(AppelantRequis());
    FServeur->EnvoyerMessageClient(int32_t(AIdentConnexion), ATexte);
}

// Sorts each connected client into at most one count. A relay, a direct client with a host name
// and two clients behind the relay, one of them the asker, give 1 direct, 2 relayed, 1 relay and
// true.
void TServiceInfosServeur::NombreClientsConnectes(uint32_t& ANbClientDirects, uint32_t& ANbClientViaRelais,
                                                  uint32_t& ANbRelais, bool& ADemandeurViaRelais,
                                                  uint32_t AIdentConnexionDemandeur) {
    // The loop only adds to the counts and only ever sets the flag, so the caller's previous
    // values must be cleared first.
    ANbClientDirects = ANbClientViaRelais = ANbRelais = 0;
    ADemandeurViaRelais = false;
    const QString invite = QString::fromUtf16(NomInvite);
    const TXiClientConnecte& connectes = FServeur->ClientsConnectes();
    for (int32_t n : connectes.Numeros()) {
        const TXiClientConnecte::TEntree* entree = connectes.Chercher(n);
        if (!entree) continue;
        const TypeClientIP& c = entree->Client;
        // Connections under the guest identity are left out of all three counts, relays included,
        // because this test comes before the one on the kind.
        if (c.StrIdentiteClient == invite) continue;
        if (c.GenreClient == GP_Relais)
            ++ANbRelais;
        else if (c.Host.isEmpty()) {
            // Without a host name, a client counts as direct if it has an address or a port, and
            // is not counted otherwise.
            if (!AdresseEtPort(c).isEmpty()) ++ANbClientDirects;
        } else if (c.IdentConnexionParent == c.IdentConnexion)
            ++ANbClientDirects;
        else {
            ++ANbClientViaRelais;
            // Zero means the asker gave no identifier. The flag is set in this branch alone, so a
            // directly connected asker gets false.
            if (AIdentConnexionDemandeur != 0 && AIdentConnexionDemandeur == uint32_t(c.IdentConnexion))
                ADemandeurViaRelais = true;
        }
    }
}

void TServiceInfosServeur::GetModeExclusifServeur(bool& AServeurModeExclusif) {
    AServeurModeExclusif = ConsultationEtatModeExclusif()->GetModeExclusif();
}

}  // namespace orv
