// The controller stand-in decides each login by its users base alone: the pair of logins
// that deciphers the identification, the passwords proved, then the server end's rules.
// Nothing is let in for being a direct link or a program of some kind.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "model/users/BaseXiUtilisateurs.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/ControleurEssai.h"
#include "support/BoucleEvenements.h"

namespace orv::test {
namespace {

struct DecisionLoginStandin : ::testing::Test {
    void SetUp() override {
        AssurerApplication();
        Controleur = std::make_unique<TControleurEssai>(Dossier.path());
        // A user who may not administer anything.
        TypeUtilisateur seul;
        TXiUtilisateur& u = *Controleur->Base().Utilisateurs();
        // Fills the record with its defaults first; the assignments below would be overwritten if
        // they came before it.
        u.InitialiserArticle(&seul);
        seul.GenreUtilisateur = GU_Standard;
        seul.Nom = u"SEUL"_qs;
        seul.LoginUtilisateur.DepuisChaine(u"SEUL"_qs);
        seul.MotDePasse.SetValeur(u"seul"_qs);
        seul.AdminPotentiel = false;
        u.AjouterArticle(seul);
        // Started last, so SEUL is already in the base when the first client connects.
        ASSERT_TRUE(Controleur->Demarrer());
    }

    QTemporaryDir Dossier;
    std::unique_ptr<TControleurEssai> Controleur;
};

TEST_F(DecisionLoginStandin, EachLoginIsDecidedByTheUsersBaseAndTheServerEndsRules) {
    struct Cas {
        const char* Nom;
        uint8_t Genre;  // the program the client says it is
        QString Login, MotDePasse, LoginEtendu, MotDePasseEtendu;
        // The status asked for is not always the one granted: the data server asks for
        // DemandeInvite and, with the supervisor behind it, gets AutoriseModif.
        uint8_t Statut;  // asked once authenticated
        uint8_t StatutAttendu, ResultatAttendu;
        bool Authentifie;  // both passwords proved: the refusal, if any, is the login's
    };
    const QString spr = QString::fromUtf16(LoginServeurDonneesEssai);
    const QString motSpr = QString::fromUtf16(MotDePasseSuperviseurEssai);
    const QString modif = QString::fromUtf16(LoginModificationEssai);
    const QString motModif = QString::fromUtf16(MotDePasseModificationEssai);
    // The result code alone does not tell whether the passwords were proved. The guest on a
    // desktop client and the data server with a wrong supervisor password both get
    // MotDePasseIncorrect, yet Authentifie is true for the first and false for the second. SEUL
    // behind a data server proves both passwords and is still turned away, with GroupeInconnu.
    const Cas cas[] = {
        {"data server: the guest's pair, the supervisor behind", GP_Serveur, u"INV"_qs, QString(), spr,
         motSpr, DemandeInvite, AutoriseModif, LoginOk, true},
        {"data server: the supervisor's password is wrong", GP_Serveur, u"INV"_qs, QString(), spr,
         u"autre"_qs, DemandeInvite, NonAutorise, MotDePasseIncorrect, false},
        {"data server: the supervisor as its login, nobody behind", GP_Serveur, spr, motSpr, QString(),
         QString(), DemandeInvite, NonAutorise, LoginInconnu, true},
        {"data server: a user who may not administer behind", GP_Serveur, u"INV"_qs, QString(), u"SEUL"_qs,
         u"seul"_qs, DemandeInvite, NonAutorise, GroupeInconnu, true},
        {"desktop client: a modifying user", GP_Client, modif, motModif, QString(), QString(), DemandeModif,
         AutoriseModif, LoginOk, true},
        {"desktop client: a modifying user asking to consult", GP_Client, modif, motModif, QString(),
         QString(), DemandeConsult, AutoriseConsult, LoginOk, true},
        {"desktop client: the guest asking to modify", GP_Client, u"INV"_qs, QString(), QString(), QString(),
         DemandeModif, NonAutorise, MotDePasseIncorrect, true},
        {"desktop client: the guest asking to consult", GP_Client, u"INV"_qs, QString(), QString(), QString(),
         DemandeConsult, NonAutorise, MotDePasseIncorrect, true},
        {"desktop client: a login nobody has", GP_Client, u"PERSONNE"_qs, u"x"_qs, QString(), QString(),
         DemandeModif, NonAutorise, LoginInconnu, false},
    };
    for (const Cas& k : cas) {
        TClientEssai client(Controleur->PortTcp());
        // The kind goes out in the host record, so it has to be set before connecting.
        client.Kx().DefinirGenreProcess(k.Genre);
        client.Kx().SetIdentProfilServeur(Controleur->IdentProfilEssai);
        ASSERT_TRUE(client.Connecter()) << k.Nom;
        // The stand-in knows what the client is once its host record is in.
        const int32_t n = client.Kx().IdentConnexion();
        ASSERT_TRUE(AttendreQue([&] {
            TypeClientIP c;
            return Controleur->Serveur().LireClient(n, c) && c.GenreClient == k.Genre;
        })) << k.Nom;
        const auto reponse = client.Loguer(k.Login, k.MotDePasse, k.LoginEtendu, k.MotDePasseEtendu,
                                           cDrapeauIdentificationLienControleur, k.Statut);
        ASSERT_TRUE(reponse.has_value()) << k.Nom;
        // Both halves count: the status granted and the reason given, so a refusal for the wrong
        // reason fails the case too.
        EXPECT_EQ(*reponse, std::make_pair(k.StatutAttendu, k.ResultatAttendu)) << k.Nom;
        TypeClientIP c;
        // The server's own entry for the client must agree with the answer it sent, on refusals as
        // well.
        ASSERT_TRUE(Controleur->Serveur().LireClient(n, c)) << k.Nom;
        EXPECT_EQ(c.Statut, k.StatutAttendu) << k.Nom;
        // The link turns to ciphering once both passwords are proved, whatever the rules then
        // decide. The guest asking to modify is refused but ciphered; the unknown login PERSONNE
        // is refused and stays in clear.
        EXPECT_EQ(client.Chiffre(), k.Authentifie) << k.Nom;
    }
}

TEST_F(DecisionLoginStandin, RecordsTheFlagAndTheLoginsOfEachIdentificationButNoPassword) {
    TClientEssai client(Controleur->PortTcp());
    client.Kx().DefinirGenreProcess(GP_Serveur);
    ASSERT_TRUE(client.Connecter());
    // The flag is 0 here, unlike in the table test, and must come back as 0 in the record below.
    const auto reponse = client.Loguer(u"INV"_qs, QString(), QString::fromUtf16(LoginServeurDonneesEssai),
                                       QString::fromUtf16(MotDePasseSuperviseurEssai), 0, DemandeInvite);
    ASSERT_TRUE(reponse.has_value());
    ASSERT_EQ(Controleur->Identifications.size(), 1u);
    // The checks through this reference all come before the second login adds an entry to the same
    // list.
    const TControleurEssai::TIdentificationRecue& i = Controleur->Identifications.front();
    EXPECT_EQ(i.IdentConnexion, client.Kx().IdentConnexion());
    EXPECT_EQ(i.Drapeau, 0);
    EXPECT_EQ(i.Login, u"INV"_qs);
    EXPECT_EQ(i.LoginEtendu, QString::fromUtf16(LoginServeurDonneesEssai));

    // A pair nobody has is recorded with its flag, and no logins.
    TClientEssai inconnu(Controleur->PortTcp());
    ASSERT_TRUE(inconnu.Connecter());
    ASSERT_TRUE(inconnu.Loguer(u"PERSONNE"_qs, u"x"_qs, DemandeModif).has_value());
    ASSERT_EQ(Controleur->Identifications.size(), 2u);
    EXPECT_EQ(Controleur->Identifications.back().Drapeau, DemandeModif);
    // The logins can be read only once a known pair deciphers the identification, so here the
    // login stays empty while the flag is still kept.
    EXPECT_TRUE(Controleur->Identifications.back().Login.isEmpty());
}

}  // namespace
}  // namespace orv::test
