// The server's administration services: the published base, the listing and counts of
// connections, disconnection and the exclusive mode, each over a server whose tables of
// clients the test fills.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <optional>

#include "foundation/application/ApplicationCommune.h"
#include "foundation/runtime/Extensions.h"
#include "server/ServicesAdministrationServeur.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/ServeurFactice.h"
#include "support/ServicesEssai.h"

using namespace orv;
using namespace orv::test;

namespace {

// Connection 2 holds the exclusive mode, locked.
class TModeExclusifEssai : public TObjetInterfacable, public virtual IConsultationEtatModeExclusif {
    ORV_INTERFACES(TObjetInterfacable, IConsultationEtatModeExclusif)
public:
    TModeExclusifEssai() : TObjetInterfacable(true) {}
    bool GetModeExclusif() override { return true; }
    // True for one connection only, so a listing that marked every row, or the wrong one, would be
    // caught.
    bool GetModeExclusifClient(int32_t n) override { return n == 2; }
    bool GetVerrouModeExclusif() override { return true; }
    bool GetVerrouModeExclusifClient(int32_t n) override { return n == 2; }
    TypeActionExclusive GetAction() override { return TypeActionExclusive{}; }
    bool GetModificationsValidees() override { return false; }
    int32_t GetIdentDemandeur() override { return 2; }
};

// Everything one test needs, built anew in each test, so connections and users do not carry over.
// The server is a fake whose tables are filled directly, while the services are the real ones,
// reached through the list that holds them.
struct ServicesAdministrationEssai {
    // The server comes first because the information service is handed a reference to it. The
    // users follow, as the service looks at who is connected only when it is called.
    ServicesAdministrationEssai() {
        Serveur = Ref<TServeurFactice>(Creer<TServeurFactice>());
        Infos = CreerServiceInvocable<TServiceInfosServeur>(&Liste, Ref<IServeur>(Serveur.get()));
        CreerServiceInvocable<TServiceBasePublieeDonnees>(&Liste);
        Profil = Utilisateurs.Profil(QStringLiteral("Demo"), QStringLiteral("49500"));
        // Both users belong to the same planning and differ only by their group's right, so a
        // refusal can be put down to the right and not to the user being unknown.
        const uint32_t admin = Utilisateurs.Groupe(QStringLiteral("Admin"), GA_Admin);
        const uint32_t modif = Utilisateurs.Groupe(QStringLiteral("Modif"), GA_Modif);
        Administrateur = Utilisateurs.Utilisateur(QStringLiteral("ADM"));
        Modificateur = Utilisateurs.Utilisateur(QStringLiteral("MOD"));
        Utilisateurs.Affecter(Administrateur, Profil, admin);
        Utilisateurs.Affecter(Modificateur, Profil, modif);
        Utilisateurs.Enregistrer(Profil);
        // The service's calls run for whoever is connected last.
        Utilisateurs.Connecter(Administrateur);
    }
    // Goes through the list and the interface, as a caller would, instead of using Infos. The
    // result is dereferenced without a check, which relies on the constructor having registered
    // the service.
    IServiceInfosServeur& Service() const {
        return *Supports<IServiceInfosServeur>(Liste.GetService(IServiceInfosServeur::IID));
    }
    TListeProxiesServicesApplicatifServeur Liste;
    Ref<TServeurFactice> Serveur;
    TServiceInfosServeur* Infos = nullptr;  // held by Liste
    TBaseUtilisateursEssai Utilisateurs;
    uint32_t Profil = 0, Administrateur = 0, Modificateur = 0;
};

}  // namespace

TEST(ServicesAdministrationServeur, ListsConnectionsFieldByFieldInTheOrderTheyCame) {
    ServicesAdministrationEssai e;
    // The reference points to the entry just added. All its fields are filled before the next
    // Ajouter, so it is not used once the table grows.
    TypeClientIP& direct = e.Serveur->Ajouter(2, 2, QStringLiteral("PC12"), 49200, QStringLiteral("Martin"));
    direct.Statut = AutoriseModif;
    direct.GenreUtilisateur = 3;
    // The half is exact in binary, so the time can be compared with EXPECT_EQ after being passed
    // along.
    direct.HeureConnexion = 46000.5;
    direct.GenreBaseDemandee = GBD_BasePubliee;
    direct.StrBaseDemandee = QStringLiteral("Demo");
    // The total first, then the part already received, as the checks on TailleTotale and
    // TailleRecu show.
    direct.InfosEmissionFichier = {1000, 250};
    e.Serveur->Ajouter(5, 5, QString(), 5000);               // by address alone
    e.Serveur->Ajouter(7, 5, QStringLiteral("PC40"), 1234);  // relayed, host known
    e.Serveur->Ajouter(9, 5, QString(), 4321);               // relayed, by address
    TypeClientIP present;  // heard over UDP only: not in the connected-only listing
    present.IdentConnexion = present.IdentConnexionParent = 11;
    e.Serveur->Presents.push_back(present);

    // Starts at true so that the false expected below must have been written by the call.
    bool exclusif = true;
    TAffUtilisateurConnecteDynArray t;
    e.Service().GetInfosClientsConnectes(exclusif, t);
    EXPECT_FALSE(exclusif);  // no exclusive-mode state registered
    // ASSERT, because the rows are indexed right after. Four rows also shows that the client in
    // Presents was left out.
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].IdentConnexion, 2u);
    EXPECT_EQ(t[0].IdentConnexionParent, 2u);
    EXPECT_TRUE(t[0].Affiche && t[0].Deploye);
    EXPECT_EQ(t[0].Protocole, DP_TCP);
    EXPECT_EQ(t[0].GenreClient, GP_Client);
    EXPECT_EQ(t[0].Statut, AutoriseModif);
    EXPECT_EQ(t[0].Poste, QStringLiteral("PC12 : 49200"));
    EXPECT_EQ(t[0].StrIdentite, QStringLiteral("Martin"));
    EXPECT_EQ(t[0].StrBase, QStringLiteral("Demo"));
    EXPECT_EQ(t[0].GenreBaseDemandee, GBD_BasePubliee);
    EXPECT_EQ(t[0].GenreUtilisateur, 3);
    EXPECT_EQ(t[0].HeureConnexion, 46000.5);
    EXPECT_EQ(t[0].TailleTotale, 1000);
    EXPECT_EQ(t[0].TailleRecu, 250);
    EXPECT_FALSE(t[0].ModeExclusif || t[0].ModeExclusifVerrouille);
    EXPECT_EQ(t[1].Poste, QStringLiteral("10.0.0.5:5000"));
    EXPECT_EQ(t[2].Poste, QStringLiteral("PC40 "));  // relayed: cut before ":"
    EXPECT_EQ(t[3].Poste, QStringLiteral("10.0.0.9"));

    // With the exclusive-mode state, the holder's row and the server's flag say so.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IConsultationEtatModeExclusif::IID,
        static_cast<IConsultationEtatModeExclusif*>(Creer<TModeExclusifEssai>()));
    e.Service().GetInfosClientsConnectes(exclusif, t);
    EXPECT_TRUE(exclusif);
    EXPECT_TRUE(t[0].ModeExclusif && t[0].ModeExclusifVerrouille);
    EXPECT_FALSE(t[1].ModeExclusif);
    bool serveurExclusif = false;
    e.Service().GetModeExclusifServeur(serveurExclusif);
    EXPECT_TRUE(serveurExclusif);
    // The dictionary is shared by the whole process. Left in place, the state would make the
    // listing through the proxies report an exclusive mode, and the next check needs it gone.
    TSingletonDictionnaireExtensions::SupprimerExtension(IConsultationEtatModeExclusif::IID);
    // Without the state, the listing simply answers false, but this direct question must fail. The
    // exception is caught by hand because its message is compared too.
    try {
        e.Service().GetModeExclusifServeur(serveurExclusif);
        ADD_FAILURE() << "no exclusive-mode state, no answer";
    } catch (const Exception& x) {
        EXPECT_EQ(x.Message(),
                  QStringLiteral("Erreur interne : Extension \"IConsultationEtatModeExclusif\" non trouvée"));
    }
}

// Built with false, the action adds clients that are present without being connected. They have no
// user, base or connection time to show, so these come out as a dash, a dash and 0, while the host
// and the kind of client are kept.
TEST(ServicesAdministrationServeur, TheActionListsPresentClientsWithDashesUnlessConnectedOnly) {
    ServicesAdministrationEssai e;
    e.Serveur->Ajouter(2, 2, QStringLiteral("PC12"), 49200);
    TypeClientIP present;
    present.IdentConnexion = present.IdentConnexionParent = 11;
    present.Host = QStringLiteral("PC3");
    // Ports in a socket address are in network byte order, hence htons; the table must turn it
    // back to show 49300.
    present.Adresse.sin_port = htons(49300);
    present.GenreClient = GP_Serveur;
    // Not zero on purpose: the 0.0 expected in the table shows that the time of a client merely
    // present is dropped.
    present.HeureConnexion = 9;
    e.Serveur->Presents.push_back(present);
    const Ref<TActionUtilisateursConnectesServeur> action(
        Creer<TActionUtilisateursConnectesServeur>(Ref<IServeur>(e.Serveur.get()), false));
    int rafraichissements = 0;
    action->DefinirCibleRafraichissement([&] { ++rafraichissements; });
    TAffichageListeUtilisateurConnecte table;
    action->RemplirAffichage(table);
    ASSERT_EQ(table.Nombre(), 2u);
    // Rows are numbered from 1: with two rows, 2 is the last one and 3 throws.
    EXPECT_EQ(table.Lire(2).Poste, QStringLiteral("PC3 : 49300"));
    EXPECT_EQ(table.Lire(2).StrIdentite, QStringLiteral("-"));
    EXPECT_EQ(table.Lire(2).StrBase, QStringLiteral("-"));
    EXPECT_EQ(table.Lire(2).GenreClient, GP_Serveur);
    EXPECT_EQ(table.Lire(2).HeureConnexion, 0.0);
    EXPECT_THROW(table.Lire(3), EExceptionArticleInexistant);
    // Filling the table did not call the target; one notification from the server calls it exactly
    // once.
    e.Serveur->Publisher().NotifierEvenementClientServeur(ECS_OnChangementClientsConnectes);
    EXPECT_EQ(rafraichissements, 1);
    action->DeconnecterUtilisateur(2, MDA_DeconnexionParAdministrateur);
    EXPECT_EQ(e.Serveur->Deconnexions, QStringList{QStringLiteral("2 2")});
}

// Each connection falls in at most one count: a relay by its kind, a relayed client by having
// another connection as parent, the rest as direct. Guests are recognised by their identity and
// count nowhere, whether they have a host name or only an address.
TEST(ServicesAdministrationServeur, CountsLeaveOutTheGuestAndTellRelaysFromRelayedClients) {
    struct Cas {
        const char* nom;
        std::function<void(TServeurFactice&)> clients;
        uint32_t demandeur;
        uint32_t directs, viaRelais, relais;
        bool demandeurViaRelais;
    };
    const QString invite = QStringLiteral("Invité");
    // In the third case 2 and 3 are direct, 4 is the relay and 7, whose parent is 4, is relayed;
    // as 7 is also the one asking, the flag is true. In the last case parent 4 is not in the
    // table, yet 7 still counts as relayed, with no relay.
    const std::vector<Cas> cas = {
        {"none", [](TServeurFactice&) {}, 0, 0, 0, 0, false},
        {"two guests and a relay",
         [&](TServeurFactice& s) {
             s.Ajouter(2, 2, QStringLiteral("PC1"), 1, invite);
             s.Ajouter(3, 3, QString(), 2, invite);
             s.Ajouter(4, 4, QStringLiteral("R"), 3, QStringLiteral("Relais"), GP_Relais);
         },
         0, 0, 0, 1, false},
        {"direct by host, by address, and relayed asking",
         [](TServeurFactice& s) {
             s.Ajouter(2, 2, QStringLiteral("PC1"), 1);
             s.Ajouter(3, 3, QString(), 2);
             s.Ajouter(4, 4, QStringLiteral("R"), 3, QStringLiteral("Relais"), GP_Relais);
             s.Ajouter(7, 4, QStringLiteral("PC40"), 9);
         },
         7, 2, 1, 1, true},
        {"a requester 0 is never via a relay",
         [](TServeurFactice& s) { s.Ajouter(7, 4, QStringLiteral("PC40"), 9); }, 0, 0, 1, 0, false},
    };
    ServicesAdministrationEssai e;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // One server serves all the cases, so the clients of the previous one must go first.
        e.Serveur->Vider();
        c.clients(*e.Serveur);
        // No case expects 9, so a count left unwritten fails. In the same way the flag starts at
        // true against the cases that expect false.
        uint32_t directs = 9, viaRelais = 9, relais = 9;
        bool demandeurViaRelais = true;
        e.Service().NombreClientsConnectes(directs, viaRelais, relais, demandeurViaRelais, c.demandeur);
        EXPECT_EQ(directs, c.directs);
        EXPECT_EQ(viaRelais, c.viaRelais);
        EXPECT_EQ(relais, c.relais);
        EXPECT_EQ(demandeurViaRelais, c.demandeurViaRelais);
    }
}

// The right is checked on the user connected at the time of the call. The constructor connected
// the administrator, so the first disconnection goes through; the same calls are then refused to a
// user with only the modification right and to no user at all.
TEST(ServicesAdministrationServeur, ListingAndDisconnectingNeedAPlanningAdministrator) {
    ServicesAdministrationEssai e;
    e.Serveur->Ajouter(2, 2, QStringLiteral("PC12"), 49200);
    bool exclusif = false;
    TAffUtilisateurConnecteDynArray t;
    e.Service().DeconnecterClientConnecte(2, MDA_DeconnexionParAdministrateur);
    EXPECT_EQ(e.Serveur->Deconnexions, QStringList{QStringLiteral("2 2")});
    // The cast gives both elements the same type, without which the list would not compile.
    for (uint32_t utilisateur : {e.Modificateur, uint32_t(0)}) {
        SCOPED_TRACE(utilisateur);
        e.Utilisateurs.Connecter(utilisateur);
        EXPECT_THROW(e.Service().GetInfosClientsConnectes(exclusif, t), EResultat);
        EXPECT_THROW(e.Service().DeconnecterClientConnecte(2, MDA_DeconnexionParAdministrateur), EResultat);
    }
    // Still the single entry made by the administrator: the refused calls threw before reaching
    // the server.
    EXPECT_EQ(e.Serveur->Deconnexions.size(), 1);
    // The supervisor administers every planning.
    e.Utilisateurs.Connecter(e.Utilisateurs.Utilisateurs().NumeroSuperviseur());
    EXPECT_NO_THROW(e.Service().GetInfosClientsConnectes(exclusif, t));
    // Counting is open to every client.
    uint32_t d = 0, v = 0, r = 0;
    bool via = false;
    // No user is connected any more, and the count must still be given.
    e.Utilisateurs.Connecter(0);
    e.Service().NombreClientsConnectes(d, v, r, via, 0);
    EXPECT_EQ(d, 1u);
}

// The service can be obtained even when no base is published; the failure comes only when the base
// is asked for, with a message of its own. A list that lacks the service gives an empty reference
// and does not throw.
TEST(ServicesAdministrationServeur, WithoutAPublishedBaseTheBaseServiceSaysSo) {
    ServicesAdministrationEssai e;
    const Ref<IServiceBasePubliee> service = GetServiceBasePubliee(&e.Liste);
    ASSERT_TRUE(service);
    try {
        service->IdentifiantReseauBasePubliee();
        ADD_FAILURE() << "no base is published";
    } catch (const Exception& x) {
        EXPECT_EQ(x.Message(), QStringLiteral("Base publiée introuvable"));
    }
    TListeProxiesServicesInvocables vide;
    EXPECT_FALSE(GetServiceBasePubliee(&vide));
}

// Makes the same call through a proxy and directly on the service, then compares the two results.
// A field lost or swapped on the way shows as a difference between rows.
TEST(ServicesAdministrationServeur, TheListingCrossesTheProxiesFieldByField) {
    ServicesAdministrationEssai e;
    TypeClientIP& c = e.Serveur->Ajouter(2, 2, QStringLiteral("PC12"), 49200, QStringLiteral("Martin"));
    c.Statut = AutoriseConsult;
    c.HeureConnexion = 46000.25;
    c.InfosEmissionFichier = {300, 100};
    e.Serveur->Ajouter(7, 2, QStringLiteral("PC40"), 1234, QStringLiteral("Durand"));
    // The proxy needs the service's identifier and a way to send calls before it is used. The
    // invoker given here hands each call to the list of this same test, so no network is involved.
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceInfosServeur>();
    proxy->SetIdentifiantService(IServiceInfosServeur::IID);
    proxy->SetInvocateur(
        Ref<IInvocateurService>(static_cast<IInvocateurService*>(Creer<TInvocateurBoucleEssai>(&e.Liste))));
    // A borrowed pointer to the same object, which proxy keeps alive until the end of the test.
    auto* distant = dynamic_cast<TProxyServiceInvocable*>(proxy.get());
    ASSERT_TRUE(distant);
    bool exclusif = true;
    TAffUtilisateurConnecteDynArray t;
    AppelerDistant<&IServiceInfosServeur::GetInfosClientsConnectes>(*distant, exclusif, t);
    EXPECT_FALSE(exclusif);
    ASSERT_EQ(t.size(), 2u);
    // Filled by the direct call, it serves as the expected value for each row.
    TAffUtilisateurConnecteDynArray local;
    e.Service().GetInfosClientsConnectes(exclusif, local);
    for (size_t i = 0; i < t.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t[i].IdentConnexion, local[i].IdentConnexion);
        EXPECT_EQ(t[i].IdentConnexionParent, local[i].IdentConnexionParent);
        EXPECT_EQ(t[i].Affiche, local[i].Affiche);
        EXPECT_EQ(t[i].Statut, local[i].Statut);
        EXPECT_EQ(t[i].Poste.toStdString(), local[i].Poste.toStdString());
        EXPECT_EQ(t[i].StrIdentite.toStdString(), local[i].StrIdentite.toStdString());
        EXPECT_EQ(t[i].HeureConnexion, local[i].HeureConnexion);
        EXPECT_EQ(t[i].TailleRecu, local[i].TailleRecu);
        EXPECT_EQ(t[i].TailleTotale, local[i].TailleTotale);
    }
    // The space at the end must survive the crossing, so nothing may trim the text.
    EXPECT_EQ(t[1].Poste.toStdString(), "PC40 ");
    uint32_t d = 0, v = 0, r = 0;
    bool via = false;
    // Connection 7 is the one asking. Its parent is 2, so the answer is one direct client, one
    // relayed, and the flag true.
    AppelerDistant<&IServiceInfosServeur::NombreClientsConnectes>(*distant, d, v, r, via, 7u);
    EXPECT_EQ(d, 1u);
    EXPECT_EQ(v, 1u);
    EXPECT_TRUE(via);
}

// Fixes the form of the exchange itself: the method's position, the layout of its parameters and
// the exact bytes of the answer. A change that only seems to reorder the declaration would break
// callers that rely on it.
TEST(ServicesAdministrationServeur, TheCountsAnswerTheThirteenBytesTheirTableGives) {
    ServicesAdministrationEssai e;
    // Connection 2 is the parent of 7 but not of the relay kind, so it counts as a direct client
    // and the number of relays stays 0.
    e.Serveur->Ajouter(2, 2, QStringLiteral("PC12"), 49200, QStringLiteral("Martin"));
    e.Serveur->Ajouter(7, 2, QStringLiteral("PC40"), 1234, QStringLiteral("Durand"));  // through a relay
    // The table the server publishes: four outputs by address (three integers of 4
    // bytes, a Boolean of 1), then the requester's connection by value.
    auto* proxy =
        dynamic_cast<TProxyGeneriqueServiceInvocable*>(e.Liste.GetProxy(IServiceInfosServeur::IID).get());
    ASSERT_TRUE(proxy);
    const int32_t indice = proxy->IndiceMethode(QStringLiteral("NombreClientsConnectes"));
    // Calls name the method by this position, so adding or moving a method ahead of it would send
    // existing callers to another one.
    ASSERT_EQ(indice, 5);
    const TInfoMethodeServiceInvocable& m = *proxy->Methode(indice);
    EXPECT_EQ(m.TaillePile, 24);
    EXPECT_EQ(m.AvecResultat, 0);
    // Each row gives the name, mode, offset and size. Offsets go up by 4 even after the Boolean,
    // at 24 and then 28, though it takes a single byte. The sizes of the four outputs, 4 + 4 + 4 +
    // 1, make the thirteen bytes.
    const std::vector<std::tuple<const char*, int, int, int>> table = {
        {"ANbClientDirects", 6, 12, 4},
        {"ANbClientViaRelais", 6, 16, 4},
        {"ANbRelais", 6, 20, 4},
        {"ADemandeurViaRelais", 6, 24, 1},
        {"AIdentConnexionDemandeur", 1, 28, 4}};
    // Checked first so that the loop does not ask for a parameter that is not there.
    ASSERT_EQ(m.Parametres.NombreParametres(), int32_t(table.size()));
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& [nom, mode, decalage, taille] = table[i];
        const TInfoParametreServiceInvocable* p = m.Parametres.GetIemeParametre(int32_t(i));
        SCOPED_TRACE(nom);
        EXPECT_EQ(p->Nom, QString::fromLatin1(nom));
        EXPECT_EQ(p->Mode, mode);
        EXPECT_EQ(p->Decalage, decalage);
        EXPECT_EQ(p->Taille(), taille);
    }
    // Request: the requester, connection 7. Answer: the outputs from last to first,
    // 1 + 4 + 4 + 4 bytes: it comes through a relay, no relay, one client through a
    // relay, one direct client.
    QByteArray reponse;
    // Integers travel with their lowest byte first, so 07000000 is 7; the answer follows the same
    // rule, 01 00 00 00 being 1.
    e.Liste.InvoquerViaProxy(IServiceInfosServeur::IID, indice, nullptr, QByteArray::fromHex("07000000"), {},
                             reponse);
    EXPECT_EQ(reponse.toHex(' '), QByteArray("01 00 00 00 00 01 00 00 00 01 00 00 00"));
}
