/*
 * Calls the controller's users-base services from a data server and follows each change through
 * the controller's base, its saved file and the server's copy. A call goes out through the proxy
 * list fetched from the controller, while the resulting change comes back separately as an order;
 * tests therefore wait with AttendreQue before they read the copy, but read the controller's base
 * directly. Record numbers belong to one base, so records are matched across bases by ident or
 * login. The last tests add clients of the data server, to check what is relayed to them, what
 * they may change and what their departure sets off.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/types/Proxies.h"
#include "model/interfaces/ServicesBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/services/Interlocuteurs.h"
#include "network/tcp/RecupererBaseUtilisateurs.h"
#include "network/users/OrdresModificationBaseUtilisateurs.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/BoucleEvenements.h"
#include "support/EcouteurExtremiteEssai.h"
#include "support/EcouteursReseau.h"

using namespace orv;
using namespace orv::test;

namespace {

// The data server calls the controller's users-base services over interlocutor 8, as
// the administration screens do; the change comes back as change orders.
struct ServicesBaseUtilisateurs : ::testing::Test {
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use Liste
        // and the server without checking them again.
        ASSERT_TRUE(Banc.Pret());
        Liste = Supports<IInterlocuteurComplet>(Banc.VersControleur)->GetListeProxiesDefaut();
        ASSERT_NE(Liste, nullptr);
        EcouteurServeur.Poser(*Banc.Serveur);
        // The entries hold the ident given by the event, not a record number, for example "profil
        // 1 " followed by the profile's ident.
        EcouteurServeur.ChangementProfilServeur = [this](TKxClientServeur&, uint8_t g, uint32_t i) {
            Changements.append(u"profil %1 %2"_qs.arg(g).arg(i));
        };
        EcouteurServeur.ChangementUtilisateur = [this](TKxClientServeur&, uint8_t g, uint32_t i) {
            Changements.append(u"utilisateur %1 %2"_qs.arg(g).arg(i));
        };
    }

    // A call through the typed service over the proxy the data server fetched, as it
    // travels on the wire.
    template <auto M, class... P>
    void Appeler(P&&... AArguments) {
        // M is a pointer to a method, which fixes both the service interface and the method
        // called. A failed ASSERT leaves this helper only, and the test goes on; an exception
        // raised by the service passes through to the test.
        ASSERT_TRUE(AppelerServiceBaseUtilisateurs<M>(Liste, std::forward<P>(AArguments)...));
    }

    // The stand-in's users file as a fresh manager reads it (from a copy: the stand-in
    // keeps the file itself locked).
    std::unique_ptr<TGestionBaseUtilisateurs> RelireFichier() {
        auto relu = std::make_unique<TGestionBaseUtilisateurs>(
            InstanciateurBaseUtilisateursStandard(NomProduitKestrany(PKX_OV), nullptr), u"controleur.uti"_qs,
            Autre.path());
        // QFile::copy does not overwrite an existing file, so the copy left by an earlier reading
        // has to go first. One test reads the file three times.
        QFile::remove(Autre.filePath(u"controleur.uti"_qs));
        if (!QFile::copy(Banc.Dossier.filePath(u"controleur.uti"_qs), Autre.filePath(u"controleur.uti"_qs)) ||
            !relu->Charger(false))
            ADD_FAILURE() << "users file unreadable";
        // After a failed copy or load the failure is recorded, yet a manager is still returned, so
        // callers need no null check.
        return relu;
    }
    TypeProfilServeur ProfilFichier() {
        const auto relu = RelireFichier();
        TypeProfilServeur p;
        TXiProfilServeur& profils = *relu->GetBaseXi()->ProfilsServeur();
        // The profile is found by ident in the base just read. The record is returned by value
        // because relu, which owns that base, is destroyed on return.
        profils.EssayerLireArticle(profils.NumeroParIdent(Banc.Controleur->IdentProfilEssai), &p);
        return p;
    }

    // The data server's copy, which follows the controller's base with a delay.
    TBaseXiUtilisateurs& Copie() const { return *Banc.BaseServeur->GetBaseXi(); }
    // The controller's own base, already changed when a service call returns.
    TBaseXiUtilisateurs& Maitre() const { return Banc.Controleur->Base(); }
    TypeProfilServeur ProfilCopie() const {
        TypeProfilServeur p;
        Copie().ProfilsServeur()->EssayerLireArticle(
            Copie().ProfilsServeur()->NumeroParIdent(Banc.Controleur->IdentProfilEssai), &p);
        return p;
    }
    // Gives the user's number in the copy, or 0 when no user has this login; the tests rely on
    // that 0 to see a deletion arrive.
    uint32_t UtilisateurCopie(const QString& ALogin) const {
        TypeLoginCrypte l;
        l.DepuisChaine(ALogin);
        return Copie().Utilisateurs()->ChercherParLogin(l);
    }

    // Declared before the listener, hence destroyed after it, so the server it is placed on is
    // still there when the listener goes.
    TBancServeurDonnees Banc;
    TEcouteurExtremiteEssai EcouteurServeur;
    // Borrowed from the interlocutor towards the controller in SetUp; the fixture does not free
    // it.
    TListeProxiesServicesInvocables* Liste = nullptr;
    QStringList Changements;
    QTemporaryDir Autre;
};

}  // namespace

TEST_F(ServicesBaseUtilisateurs,
       AProfileChangeIsSavedByTheControllerAndReachesTheServersCopyAndItsListeners) {
    const uint32_t profil = Banc.Controleur->ProfilEssai;
    const uint32_t ident = Banc.Controleur->IdentProfilEssai;
    Appeler<&IServiceProfilServeur::ModifierPlanningCharge>(profil, 0, true, u"poste-1"_qs);
    ASSERT_TRUE(AttendreQue([&] { return ProfilCopie().Charge; }));
    EXPECT_EQ(ProfilCopie().PosteHote, u"poste-1"_qs);
    // Equality on the whole list also checks that one call gives one notification and no user
    // event.
    EXPECT_EQ(Changements, QStringList{u"profil 1 %1"_qs.arg(ident)});

    Appeler<&IServiceProfilServeur::ModifierBaseAssociee>(profil, 0, u"planning.ov"_qs, false);
    Appeler<&IServiceProfilServeur::ModifierPlanningEnService>(profil, 0, true);
    // Only the second change is waited for. The first was called earlier and is expected to arrive
    // earlier, so BaseAssociee can be read at once.
    ASSERT_TRUE(AttendreQue([&] { return ProfilCopie().EnService; }));
    EXPECT_EQ(ProfilCopie().BaseAssociee, u"planning.ov"_qs);

    EXPECT_EQ(ProfilFichier().BaseAssociee, u"planning.ov"_qs) << "the users file holds the change";
}

TEST_F(ServicesBaseUtilisateurs,
       UsersGroupsAndAssignmentsCreatedChangedAndDeletedThroughTheServicesFollowOnTheCopy) {
    TypeLoginCrypte login;
    login.DepuisChaine(u"NOUVEAU"_qs);
    // Filled by the three creations with the controller's numbers; 0 means that no record was
    // created.
    uint32_t u = 0, g = 0, a = 0;
    // The getters answer typed services on the fetched list; logins and passwords travel.
    const Ref<IServiceUtilisateur> utilisateurs = GetServiceUtilisateur(Liste);
    ASSERT_TRUE(utilisateurs);
    ASSERT_TRUE(GetServiceGroupeUtilisateurs(Liste) && GetServiceProfilServeur(Liste) &&
                GetServiceAffectationUtilisateur(Liste));
    utilisateurs->Creer(u"M."_qs, u"Nouveau"_qs, u"Jean"_qs, login, GU_Standard, u);
    TypeMotDePasseCrypte motDePasse;
    motDePasse.SetValeur(u"secret-12"_qs);
    utilisateurs->ModifierMotDePasse(u, motDePasse);
    {
        // No wait is needed on the controller's side. The password is compared in its encrypted
        // form, which must arrive exactly as it was sent.
        TypeUtilisateur maitre;
        Maitre().Utilisateurs()->LireArticle(u, maitre);
        EXPECT_TRUE(maitre.LoginUtilisateur.MemeValeurQue(login));
        EXPECT_EQ(maitre.MotDePasse.FValeurCryptee, motDePasse.FValeurCryptee);
    }
    Appeler<&IServiceUtilisateur::ModifierEmail>(u, u"jean@exemple.fr"_qs);
    Appeler<&IServiceGroupeUtilisateurs::Creer>(GA_Consult, u"Lecteurs"_qs, QByteArray(32, '\1'),
                                                QByteArray(), g);
    Appeler<&IServiceAffectationUtilisateur::Creer>(Banc.Controleur->ProfilEssai, u, g, a);
    // The product is 0 as soon as one of the three numbers is still 0.
    ASSERT_NE(u * g * a, 0u);

    // The assignment is the last record created, so once the counts agree the user, its e-mail and
    // the group are expected in the copy as well.
    ASSERT_TRUE(AttendreQue([&] {
        return Copie().Affectations()->NombreArticles() == Maitre().Affectations()->NombreArticles();
    }));
    // The controller's number u is not used on the copy: the user is found again by login, and the
    // profile below by ident.
    const uint32_t copieU = UtilisateurCopie(u"NOUVEAU"_qs);
    ASSERT_NE(copieU, 0u);
    TypeUtilisateur lu;
    Copie().Utilisateurs()->LireArticle(copieU, lu);
    EXPECT_EQ(lu.Email, u"jean@exemple.fr"_qs);
    const uint32_t profilCopie = Copie().ProfilsServeur()->NumeroParIdent(Banc.Controleur->IdentProfilEssai);
    TypeGroupeUtilisateurs groupe;
    // Returns a number other than 0 when the user has an assignment for this profile, and fills in
    // the group it points to.
    ASSERT_NE(Copie().Affectations()->LireGroupeUtilisateur(copieU, profilCopie, groupe), 0u);
    EXPECT_EQ(groupe.Nom, u"Lecteurs"_qs);
    EXPECT_EQ(groupe.Autorisations, GA_Consult);

    Appeler<&IServiceAffectationUtilisateur::ModifierGroupe>(a, Banc.Controleur->GroupeModification);
    // Each pass reads the group again; the wait ends when its rights are no longer those of the
    // first group.
    ASSERT_TRUE(AttendreQue([&] {
        return Copie().Affectations()->LireGroupeUtilisateur(copieU, profilCopie, groupe) != 0 &&
               groupe.Autorisations != GA_Consult;
    }));

    // Deleting the user takes its assignment with it, on both sides.
    const uint32_t identU = Maitre().Utilisateurs()->IdentParNumero(u);
    Appeler<&IServiceUtilisateur::Supprimer>(u);
    ASSERT_TRUE(AttendreQue([&] { return UtilisateurCopie(u"NOUVEAU"_qs) == 0; }));
    EXPECT_EQ(Copie().Affectations()->NombreArticles(), Maitre().Affectations()->NombreArticles());
    // The creation and the e-mail change may have left entries too, so the list is searched rather
    // than compared as a whole.
    EXPECT_TRUE(Changements.contains(u"utilisateur 2 %1"_qs.arg(identU)));
}

TEST_F(ServicesBaseUtilisateurs, ACallChangingManyRecordsWritesTheUsersFileOnceAtItsEnd) {
    const uint32_t profil = Banc.Controleur->ProfilEssai;
    QStringList pendant;
    // Both changes run inside one call. The file is read after each of them: it gives an empty
    // name after "un", an empty name again after "deux", and "deux" once the call has ended.
    Banc.Controleur->AppliquerChangements([&](TChangementsBaseUtilisateursEssai& c) {
        c.Modifier(*c.Base.ProfilsServeur(), profil, [](TypeProfilServeur& p) { p.BaseAssociee = u"un"_qs; });
        pendant.append(ProfilFichier().BaseAssociee);
        c.Modifier(*c.Base.ProfilsServeur(), profil,
                   [](TypeProfilServeur& p) { p.BaseAssociee = u"deux"_qs; });
        pendant.append(ProfilFichier().BaseAssociee);
    });
    EXPECT_EQ(pendant, (QStringList{QString(), QString()})) << "nothing written before the end";
    EXPECT_EQ(ProfilFichier().BaseAssociee, u"deux"_qs);
}

TEST_F(ServicesBaseUtilisateurs, ARefusedCallRaisesAtTheCallerAndLeavesTheControllersBaseAsItWas) {
    const uint32_t modif = Banc.Controleur->UtilisateurModification;
    // Gives the user a value to lose: without it, an erasure that was undone could not be told
    // from one that never took place.
    Appeler<&IServiceUtilisateur::ModifierIdentifiantCAS>(modif, u"cas-modif"_qs);
    // The first change of the call is made, then the second number is unknown.
    try {
        // The list is handled in order: the identifier of modif is erased, then 99999 matches no
        // user and the call raises. The exception crosses the link and comes out of Appeler here.
        Appeler<&IServiceUtilisateur::EffacerIdentifiantCASTableau>(QList<uint32_t>{modif, 99999});
        ADD_FAILURE() << "an unknown user must be refused";
    } catch (const Exception& e) {
        // The message must name the number at fault, which shows that the controller's own error
        // came back.
        EXPECT_TRUE(e.Message().contains(u"99999"_qs)) << e.Message().toStdString();
    }
    TypeUtilisateur u;
    Maitre().Utilisateurs()->LireArticle(modif, u);
    // Finding the value again means that the erasure already made was undone with the rest of the
    // call.
    EXPECT_EQ(u.IdentifiantCAS, u"cas-modif"_qs);
}

TEST_F(ServicesBaseUtilisateurs, TheDataServerPassesTheControllersBroadcastsOnToItsOwnClients) {
    // Both clients are connected to the data server, but only the first logs in, which is the
    // whole difference between them.
    TClientEssai logue(Banc.Serveur->PortEcoute()), connecte(Banc.Serveur->PortEcoute());
    ASSERT_TRUE(logue.Connecter() && connecte.Connecter());
    ASSERT_EQ(logue.Loguer(QString::fromUtf16(LoginModificationEssai),
                           QString::fromUtf16(MotDePasseModificationEssai)),
              std::make_pair(uint8_t(AutoriseModif), uint8_t(LoginOk)));

    // A profile goes to every connected client, a user to the logged-in ones only.
    Appeler<&IServiceProfilServeur::ModifierPlanningEnService>(Banc.Controleur->ProfilEssai, 0, true);
    Appeler<&IServiceUtilisateur::ModifierNom>(Banc.Controleur->UtilisateurModification, u"Modifié"_qs);
    // The clients list the orders they receive by class name, so the same names are used to look
    // for them.
    const QString profil = TOrdreModificationProfilServeur::ClassType().NomClasse();
    const QString utilisateur = TOrdreModificationUtilisateur::ClassType().NomClasse();
    // Waits for the two orders that must arrive. The profile was changed before the user, so the
    // logged-in client has both by then.
    ASSERT_TRUE(AttendreQue(
        [&] { return logue.OrdresRecus.contains(utilisateur) && connecte.OrdresRecus.contains(profil); }));
    EXPECT_TRUE(logue.OrdresRecus.contains(profil));
    // Checked after the user order has reached the other client, so that its absence here is not
    // just a matter of time.
    EXPECT_FALSE(connecte.OrdresRecus.contains(utilisateur));
}

TEST_F(ServicesBaseUtilisateurs, ABaseAskedOnARelayedConnectionIsToldToItsPrimaryConnection) {
    TClientEssai client(Banc.Serveur->PortEcoute());
    ASSERT_TRUE(client.Connecter());
    // At the controller the data server's link is primary, its client relayed through it.
    TKxServeur& controleur = Banc.Controleur->Serveur();
    // The same client has one number at the data server and another at the controller; this asks
    // for the one the controller knows.
    const int32_t relaye = Banc.Serveur->IdentConnexionPartenaire(client.Kx().IdentConnexion());
    const int32_t primaire = Banc.Partenaire->IdentConnexion();
    struct Cas {
        int32_t Connexion;
        uint8_t Genre;
        QString Nom;  // tells the commands apart on the wire
    };
    // Two of the four are expected on the wire: the published base and the absence of a base, both
    // for the relayed connection. An archive, or a base asked on the primary connection itself, is
    // not told.
    const Cas cas[] = {{relaye, GBD_BasePubliee, u"a-publiee"_qs},
                       {relaye, GBD_BaseArchive, u"b-archive"_qs},
                       {primaire, GBD_BasePubliee, u"c-primaire"_qs},
                       {relaye, GBD_Nul, u"d-aucune"_qs}};
    QStringList recues;
    TCommunicationTcp& lien = *Banc.Partenaire->CommunicationTcp();
    // Declared after recues and cas, to which its function refers, so it is destroyed before them.
    TEcouteurTcpEssai ecouteur(lien);
    ecouteur.ReceptionOrdreReseau = [&](TCommunicationTcp& s, const sockaddr_in& a, const TypeInfosEchange& o,
                                        const QString& classe, uint32_t v, uint32_t i, const uint8_t* p,
                                        uint32_t n) {
        const QByteArray octets(reinterpret_cast<const char*>(p), qsizetype(n));
        // Other orders travel on this link too, so the class is checked before the name is
        // searched for in the raw bytes.
        if (classe == TCommandeModificationChargementBase::ClassType().NomClasse())
            for (const Cas& k : cas)
                if (octets.contains(k.Nom.toUtf8())) recues.append(k.Nom);
        // Hands the order on to the next listener, so the data server still receives all its
        // traffic while the test looks on.
        ecouteur.Suivant->OnReceptionOrdreReseau(s, a, o, classe, v, i, p, n);
    };
    for (const Cas& k : cas) controleur.DefinirBaseDemandee(k.Connexion, k.Genre, k.Nom);
    // They arrive in order: once the last is in, every other that was sent is too.
    ASSERT_TRUE(AttendreQue([&] { return recues.contains(u"d-aucune"_qs); }));
    EXPECT_EQ(recues, (QStringList{u"a-publiee"_qs, u"d-aucune"_qs}));
    TypeClientIP c;
    ASSERT_TRUE(controleur.LireClient(relaye, c));
    // The record keeps the last of the three requests made for this connection, including the
    // archive's successor that names no base.
    EXPECT_EQ(c.GenreBaseDemandee, GBD_Nul);
    EXPECT_EQ(c.StrBaseDemandee, u"d-aucune"_qs);
    ASSERT_TRUE(controleur.LireClient(primaire, c));
    EXPECT_EQ(c.GenreBaseDemandee, GBD_BasePubliee) << "kept on the record, told to nobody";
}

TEST_F(ServicesBaseUtilisateurs,
       AClientOfTheDataServerChangesTheUsersBaseOnlyAsAnAdministratorOfItsPlanning) {
    TOrdreInvocationService appel;
    // The request is built by hand and carries no argument: the rights are expected to be judged
    // before the method could run.
    appel.Service = IServiceUtilisateur::IID;
    // Slots count from 0: 0 to 2 for IInterface, 3 for Creer, 4 for ModifierCivilite and 5 for
    // ModifierNom. A method inserted before it in the interface changes this number.
    appel.IndiceMethode = 5;  // ModifierNom, after the three slots of IInterface and Creer, ModifierCivilite
    appel.AvecReponse = true;
    const QByteArray octets = EcrireRequeteOrdre(appel);
    const QString refus = u"Droits insuffisants pour modifier la base des utilisateurs"_qs;
    struct Cas {
        const char* Nom;
        QString Login, MotDePasse;
        uint8_t Statut;
        // True when the answer must be exactly the refusal text, and not some other error.
        bool Refuse;
    };
    const Cas cas[] = {
        {"guest", u"INV"_qs, QString(), DemandeConsult, true},
        {"modifying user", QString::fromUtf16(LoginModificationEssai),
         QString::fromUtf16(MotDePasseModificationEssai), DemandeModif, true},
    };
    for (const Cas& k : cas) {
        // The guest is let consult by a controller that allows it (the stand-in's own
        // rules refuse a guest's consultation).
        Banc.Controleur->ReponseLogin.reset();
        if (k.Login == u"INV"_qs)
            Banc.Controleur->ReponseLogin = std::make_pair(uint8_t(AutoriseConsult), uint8_t(LoginOk));
        TClientEssai client(Banc.Serveur->PortEcoute());
        ASSERT_TRUE(client.Connecter()) << k.Nom;
        ASSERT_TRUE(client.Loguer(k.Login, k.MotDePasse, k.Statut).has_value()) << k.Nom;
        // Addressed straight to the interlocutor of the users base, as the bytes of a request,
        // without going through a typed proxy.
        client.EnvoyerOrdreBrut(TOrdreInvocationService::ClassType().NomClasse(), octets,
                                cInterlocuteurBaseUtilisateurs);
        // AvecReponse makes the server answer even a refused call; the refusal is read from that
        // answer.
        ASSERT_TRUE(AttendreQue([&] { return !client.ReponsesRecues.isEmpty(); })) << k.Nom;
        const QString message = client.MessageDerniereException();
        EXPECT_FALSE(message.isEmpty()) << k.Nom;
        EXPECT_EQ(message == refus, k.Refuse) << k.Nom;
    }
}

TEST_F(ServicesBaseUtilisateurs,
       AServerClientThatLeavesHasItsLoadedPlanningReleasedAtTheControllerThroughTheFetchedProxy) {
    const uint32_t profil = Banc.Controleur->ProfilEssai;
    // Reads the controller's base by the controller's own number, so no search by ident is needed.
    const auto chargeMaitre = [&] {
        TypeProfilServeur p;
        Maitre().ProfilsServeur()->EssayerLireArticle(profil, &p);
        return p.Charge;
    };
    // Marks the planning as loaded first, on both sides, so that its release can be seen later.
    Appeler<&IServiceProfilServeur::ModifierPlanningCharge>(profil, 0, true, u"poste-1"_qs);
    ASSERT_TRUE(AttendreQue([&] { return ProfilCopie().Charge; }));
    ASSERT_TRUE(chargeMaitre());

    ASSERT_TRUE(Banc.RelierServicesBaseUtilisateurs());
    TClientEssai serveur(Banc.Serveur->PortEcoute());
    // Set before connecting, since the server learns from the connection what kind of process the
    // client is.
    serveur.Kx().DefinirGenreProcess(GP_Serveur);
    ASSERT_TRUE(serveur.Connecter());
    // The client must not leave before the server has recorded it as a server, because the release
    // depends on that kind.
    ASSERT_TRUE(AttendreQue([&] {
        TypeClientIP c;
        return Banc.Serveur->LireClient(serveur.Kx().IdentConnexion(), c) && c.GenreClient == GP_Serveur;
    }));
    serveur.Kx().FermerCommunications(0, 0, true);
    // The controller's base changes first and the copy follows, which shows that the release went
    // through the controller and came back.
    ASSERT_TRUE(AttendreQue([&] { return !chargeMaitre(); }));
    EXPECT_TRUE(AttendreQue([&] { return !ProfilCopie().Charge; }));
}
