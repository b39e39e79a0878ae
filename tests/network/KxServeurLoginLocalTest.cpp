/*
 * Runs DeciderLogin directly, without a partner end, against a users base that the fixture creates
 * in a temporary directory. The fixture stores users that differ in kind, group and administration
 * right; a test then builds a client record, passes the requested statut in and reads the decision
 * back from the same variable, next to a result code. A table covers the decisions made with no
 * listener attached. The two other tests attach a listener whose callbacks settle the guest cases,
 * and a blacklist that must record a refused guest.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "model/users/BaseXiUtilisateurs.h"
#include "network/ends/KxExtremites.h"
#include "network/tcp/BlackListageClientServeur.h"
#include "peers/controller/ControleurEssai.h"
#include "support/AutorisationEssai.h"
#include "support/BoucleEvenements.h"
#include "support/EcouteurExtremiteEssai.h"

using namespace orv;
using namespace orv::test;

namespace {

// A partnerless end deciding against the stand-in's fixture users base.
class TKxServeurLoginLocalEssai : public TKxServeur {
public:
    TKxServeurLoginLocalEssai() : TKxServeur(nullptr, test::AutorisationTousOrdres()) {}
    using TKxServeur::DeciderLogin;
    // Borrowed from the fixture's controller and null until SetUp assigns it, so DeciderLogin must
    // not be called on an end that has not been through SetUp.
    TBaseXiUtilisateurs* Base = nullptr;

protected:
    // Redirects the login decision to the fixture's base, so records added in SetUp are the ones
    // the tests are judged on.
    TBaseXiUtilisateurs* BaseUtilisateursLogin() const override { return Base; }
};

struct KxServeurLoginLocal : ::testing::Test {
    void SetUp() override {
        AssurerApplication();
        Controleur = std::make_unique<TControleurEssai>(Dossier.path());
        TBaseXiUtilisateurs& base = Controleur->Base();
        Kx.Base = &base;
        // A consulting user and the guest in a restricted group, both on the test planning.
        Consultation = Controleur->AjouterUtilisateur(u"CONS"_qs, u"x"_qs);
        Affecter(Consultation, Controleur->GroupeConsultation);
        TypeGroupeUtilisateurs g;
        base.Groupes()->InitialiserArticle(&g);
        g.Nom = u"Restreint"_qs;
        g.Autorisations = GA_ModifRestreinte;
        // AjouterArticle returns the number of the new group, which is what the assignment stores.
        // The guest thus holds GA_ModifRestreinte, and a request for DemandeModif from it must
        // fail while DemandeModifRestreinte goes on to the consent step.
        Affecter(base.Utilisateurs()->NumeroInvite(), base.Groupes()->AjouterArticle(g));
        TypeUtilisateur spr;
        const uint32_t n = base.Utilisateurs()->NumeroSuperviseur();
        // The whole record is written back, so it is read first to keep the supervisor's other
        // fields. With AdminPotentiel set, SPR can serve as the administrator behind a guest
        // server.
        base.Utilisateurs()->LireArticle(n, spr);
        spr.AdminPotentiel = true;
        base.Utilisateurs()->ModifierArticle(n, spr);
        // A user of no planning, who may not administer.
        TypeUtilisateur seul;
        // No call to Affecter follows for this user, and that absence is what the table relies on:
        // SEUL gets GroupeInconnu when a planning is named and MotDePasseIncorrect when none is.
        base.Utilisateurs()->InitialiserArticle(&seul);
        seul.GenreUtilisateur = GU_Standard;
        seul.LoginUtilisateur.DepuisChaine(u"SEUL"_qs);
        seul.AdminPotentiel = false;
        base.Utilisateurs()->AjouterArticle(seul);
        // A guest-kind user under a login of its own, in the modifying group.
        TypeUtilisateur invite2;
        base.Utilisateurs()->InitialiserArticle(&invite2);
        invite2.GenreUtilisateur = GU_Invite;
        invite2.Nom = u"INV2"_qs;
        invite2.LoginUtilisateur.DepuisChaine(u"INV2"_qs);
        // The modifying group is given on purpose: the table expects this user to be refused
        // without a planning, although its group alone would allow modification.
        Affecter(base.Utilisateurs()->AjouterArticle(invite2), Controleur->GroupeModification);
    }
    // Adds or updates, so that a user keeps a single assignment to the test planning. A search
    // result of 0 means none exists, and the record is then initialised and given its user and
    // planning; otherwise the record found is reused and only its group changes.
    void Affecter(uint32_t AUtilisateur, uint32_t AGroupe) {
        TXiAffectationUtilisateur& a = *Controleur->Base().Affectations();
        TypeAffectationUtilisateur r;
        const uint32_t n = a.ChercherAffectation(AUtilisateur, Controleur->ProfilEssai, r);
        if (n == 0) {
            a.InitialiserArticle(&r);
            r.NumeroUtilisateur = AUtilisateur;
            r.NumeroProfilServeur = Controleur->ProfilEssai;
        }
        r.NumeroGroupeUtilisateurs = AGroupe;
        if (n)
            a.ModifierArticle(n, r);
        else
            a.AjouterArticle(r);
    }
    // Builds a record for a primary connection, where the connection and its parent carry the same
    // identifier, here 7. A test that needs a secondary connection changes the parent afterwards.
    // The address set here is the one the blacklist test searches for.
    static TypeClientIP Client(const QString& ALogin, uint8_t AGenreClient = GP_Client,
                               const QString& ALoginEtendu = {}) {
        TypeClientIP c;
        c.IdentConnexion = c.IdentConnexionParent = 7;
        c.GenreClient = AGenreClient;
        c.Login.DepuisChaine(ALogin);
        c.LoginEtendu.DepuisChaine(ALoginEtendu);
        c.Adresse.sin_addr.s_addr = inet_addr("10.0.0.5");
        return c;
    }

    // Declared first so that it is destroyed last: the controller, which works in this directory,
    // goes before the directory is removed, and Kx goes before the controller that owns the base
    // it points to.
    QTemporaryDir Dossier;
    std::unique_ptr<TControleurEssai> Controleur;
    TKxServeurLoginLocalEssai Kx;
    uint32_t Consultation = 0;
};

}  // namespace

TEST_F(KxServeurLoginLocal, DecidesEachRequestByTheUsersGroupForTheRequestedPlanning) {
    struct Cas {
        const char* Nom;
        QString Login;
        uint8_t GenreClient;
        QString LoginEtendu;
        // When false, the planning identifier passed to DeciderLogin is 0, which stands for no
        // planning.
        bool AvecProfil;
        uint8_t Demande;
        // Both are compared because neither follows from the other: the web front end is granted
        // AutoriseModif with MotDePasseIncorrect, and the controller gets NonAutorise with
        // LoginOk.
        uint8_t Statut, Resultat;
    };
    const QString modif = QString::fromUtf16(LoginModificationEssai);
    // A request that exceeds the group's rights is refused, not lowered: for CONS, DemandeModif
    // gives NonAutorise, while DemandeAutomatique settles on AutoriseConsult. DemandeAdmin, and
    // DemandeInvite under a user's own login, must come back unchanged.
    const Cas cas[] = {
        {"a granted statut cannot be asked for",
         modif,
         GP_Client,
         {},
         true,
         AutoriseConsult,
         NonAutorise,
         UtilisateurDejaLogue},
        {"modifying user", modif, GP_Client, {}, true, DemandeModif, AutoriseModif, LoginOk},
        {"automatic request of a modifying user",
         modif,
         GP_Client,
         {},
         true,
         DemandeAutomatique,
         AutoriseModif,
         LoginOk},
        {"consulting user, automatic",
         u"CONS"_qs,
         GP_Client,
         {},
         true,
         DemandeAutomatique,
         AutoriseConsult,
         LoginOk},
        {"consulting user asking to modify",
         u"CONS"_qs,
         GP_Client,
         {},
         true,
         DemandeModif,
         NonAutorise,
         MotDePasseIncorrect},
        {"consulting user asking to consult",
         u"CONS"_qs,
         GP_Client,
         {},
         true,
         DemandeConsult,
         AutoriseConsult,
         LoginOk},
        {"web front end, whatever its group",
         u"CONS"_qs,
         GP_ServiceWeb,
         {},
         true,
         DemandeModif,
         AutoriseModif,
         MotDePasseIncorrect},
        {"unknown login with a planning",
         u"PERSONNE"_qs,
         GP_Client,
         {},
         true,
         DemandeModif,
         NonAutorise,
         LoginInconnu},
        {"unknown login without a planning",
         u"PERSONNE"_qs,
         GP_Client,
         {},
         false,
         DemandeModif,
         NonAutorise,
         LoginInconnu},
        {"user not assigned to the planning",
         u"SEUL"_qs,
         GP_Client,
         {},
         true,
         DemandeModif,
         NonAutorise,
         GroupeInconnu},
        // Without a planning, modify rights only for a user who may modify some planning.
        {"no planning, modifying user asking to consult",
         modif,
         GP_Client,
         {},
         false,
         DemandeConsult,
         AutoriseModif,
         LoginOk},
        {"no planning, supervisor", u"SPR"_qs, GP_Client, {}, false, DemandeConsult, AutoriseModif, LoginOk},
        {"no planning, consulting user asking to consult",
         u"CONS"_qs,
         GP_Client,
         {},
         false,
         DemandeConsult,
         AutoriseConsult,
         LoginOk},
        {"no planning, consulting user, automatic",
         u"CONS"_qs,
         GP_Client,
         {},
         false,
         DemandeAutomatique,
         AutoriseConsult,
         LoginOk},
        {"no planning, consulting user asking to modify",
         u"CONS"_qs,
         GP_Client,
         {},
         false,
         DemandeModif,
         NonAutorise,
         MotDePasseIncorrect},
        {"no planning, web front end of a consulting user",
         u"CONS"_qs,
         GP_ServiceWeb,
         {},
         false,
         DemandeModif,
         NonAutorise,
         MotDePasseIncorrect},
        {"no planning, user of no planning",
         u"SEUL"_qs,
         GP_Client,
         {},
         false,
         DemandeModif,
         NonAutorise,
         MotDePasseIncorrect},
        {"no planning, guest, nobody consents",
         u"INV"_qs,
         GP_Client,
         {},
         false,
         DemandeModifRestreinte,
         NonAutorise,
         ConnexionRefusee},
        {"no planning, guest-kind user in a modifying group",
         u"INV2"_qs,
         GP_Client,
         {},
         false,
         DemandeModif,
         NonAutorise,
         MotDePasseIncorrect},
        {"no planning, administration request of a consulting user",
         u"CONS"_qs,
         GP_Client,
         {},
         false,
         DemandeAdmin,
         DemandeAdmin,
         LoginOk},
        {"guest asking to modify",
         u"INV"_qs,
         GP_Client,
         {},
         true,
         DemandeModif,
         NonAutorise,
         MotDePasseIncorrect},
        {"guest in a restricted group, nobody consents",
         u"INV"_qs,
         GP_Client,
         {},
         true,
         DemandeModifRestreinte,
         NonAutorise,
         ConnexionRefusee},
        {"guest server, administrator behind it", u"INV"_qs, GP_Serveur, u"SPR"_qs, true, DemandeInvite,
         AutoriseModif, LoginOk},
        {"guest server, no administrator behind it", u"INV"_qs, GP_Serveur, u"SEUL"_qs, true, DemandeInvite,
         NonAutorise, GroupeInconnu},
        {"a controller is never a guest", u"INV"_qs, GP_Controleur, u"SPR"_qs, true, DemandeInvite,
         NonAutorise, LoginOk},
        {"guest request under a user's own login stays pending",
         modif,
         GP_Client,
         {},
         true,
         DemandeInvite,
         DemandeInvite,
         LoginOk},
        {"administration request passes as asked",
         modif,
         GP_Client,
         {},
         true,
         DemandeAdmin,
         DemandeAdmin,
         LoginOk},
    };
    for (const Cas& k : cas) {
        TypeClientIP c = Client(k.Login, k.GenreClient, k.LoginEtendu);
        // The statut variable carries the request in and the decision out. The result starts at
        // 0xFF so that a code left unwritten is not mistaken for one whose value is 0.
        uint8_t statut = k.Demande, resultat = 0xFF;
        Kx.DeciderLogin(c, k.AvecProfil ? Controleur->IdentProfilEssai : 0, statut, resultat);
        // Comparing the pair shows both values in a failure, and the row's name tells which case
        // it was. EXPECT lets the remaining rows run.
        EXPECT_EQ(std::make_pair(statut, resultat), std::make_pair(k.Statut, k.Resultat)) << k.Nom;
    }
}

TEST_F(KxServeurLoginLocal, AccessEventsDecideGuestsAndTheirResultTravels) {
    TEcouteurExtremiteEssai ecouteur(Kx);
    // Vetoes the server with a code of its own. The same guest server with SPR behind it is
    // granted AutoriseModif in the table, so the refusal and its code can only come from this
    // callback.
    ecouteur.VerifierAccesServeur = [](TKxServeur&, uint8_t& r) {
        r = ConnexionInternetInterdite;
        return false;
    };
    // Consents without writing its result argument, so the LoginOk expected below has to be set by
    // DeciderLogin. Without a listener the same request ends in ConnexionRefusee.
    ecouteur.VerifierAccesRestreint = [](TKxServeur&, uint8_t, uint32_t, const TypeLoginCrypte&, uint8_t&) {
        return true;
    };
    TypeClientIP serveur = Client(u"INV"_qs, GP_Serveur, u"SPR"_qs);
    uint8_t statut = DemandeInvite, resultat = 0;
    Kx.DeciderLogin(serveur, Controleur->IdentProfilEssai, statut, resultat);
    EXPECT_EQ(std::make_pair(statut, resultat),
              std::make_pair(uint8_t(NonAutorise), uint8_t(ConnexionInternetInterdite)));

    TypeClientIP invite = Client(u"INV"_qs);
    // Filled beforehand so that the last check can see DeciderLogin empty it; the client record is
    // modified by the call, not just read.
    invite.StrBaseDemandee = u"ancienne"_qs;
    // The request has to be set again because the first call left NonAutorise in this variable.
    // The result still holds ConnexionInternetInterdite, so the next check also proves that it is
    // overwritten.
    statut = DemandeModifRestreinte;
    Kx.DeciderLogin(invite, Controleur->IdentProfilEssai, statut, resultat);
    EXPECT_EQ(std::make_pair(statut, resultat),
              std::make_pair(uint8_t(AutoriseModifRestreinte), uint8_t(LoginOk)));
    EXPECT_TRUE(invite.StrBaseDemandee.isEmpty()) << "a stored record asks for no base yet";
}

TEST_F(KxServeurLoginLocal, AGuestAskingToModifyOnAPrimaryConnectionCostsItsAddressAFailedIdentification) {
    TClassBlackListageClientServeur liste;
    // The 100 declared here is the number of points the address must hold after one failed
    // identification.
    liste.DeclarerEvenement(u"Identification"_qs, false, true, 100, 0);
    Kx.CommunicationTcpServeur().BlackListage = &liste;
    // The secondary connection comes first because both passes share the list: after the primary
    // one, the address would already be recorded and the search expected to fail would succeed.
    for (bool primaire : {false, true}) {
        TypeClientIP c = Client(u"INV"_qs);
        // Parent 3 differs from connection 7, which makes the connection a secondary one.
        if (!primaire) c.IdentConnexionParent = 3;
        uint8_t statut = DemandeModif, resultat = 0;
        Kx.DeciderLogin(c, 0, statut, resultat);
        TypeBlackListageCSIP e;
        EXPECT_EQ(liste.ChercherEnregistrement(u"10.0.0.5"_qs, QString(), e), primaire);
        if (primaire) {
            // Checked only on the primary pass, since the entry is meaningful only when the search
            // has found one.
            EXPECT_EQ(e.PointBlackList, 100u);
        }
    }
    // The list is local to this test while Kx lives until the fixture is destroyed, so the pointer
    // is cleared before it can dangle.
    Kx.CommunicationTcpServeur().BlackListage = nullptr;
}
