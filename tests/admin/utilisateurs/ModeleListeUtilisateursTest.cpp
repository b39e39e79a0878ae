// The users list's rules against the controller's stand-in: the rows it shows, the cells
// the connected user may change, the refusals and their texts, the creation's three steps,
// and the changes that reach the controller and come back to the server's copy.
#include <gtest/gtest.h>

#include "admin/users/EcranMotDePasse.h"
#include "admin/users/ModeleListeUtilisateurs.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "peers/BancModeleServeur.h"
#include "support/MessagesSimplesTemoin.h"

using namespace orv;
using namespace orv::test;

namespace {

class ModeleListeUtilisateurs : public ::testing::Test {
protected:
    void SetUp() override {
        TBaseXiUtilisateurs& maitre = b.Controleur->Base();
        const uint32_t durand =
            b.Controleur->AjouterUtilisateur(QStringLiteral("DURAND"), QStringLiteral("pass"));
        // ADMIN administers the test planning: his assignment is in the administration group.
        const uint32_t admin =
            b.Controleur->AjouterUtilisateur(QStringLiteral("ADMIN"), QStringLiteral("pass"));
        for (uint32_t a : maitre.Affectations()->AffectationsDeUtilisateur(admin)) {
            TypeAffectationUtilisateur r;
            maitre.Affectations()->LireArticle(a, r);
            r.NumeroGroupeUtilisateurs = maitre.Groupes()->NumeroGroupeAdministration();
            maitre.Affectations()->ModifierArticle(a, r);
        }
        // Each may change his own password.
        for (uint32_t n : {durand, admin, b.Controleur->UtilisateurModification}) {
            TypeUtilisateur u;
            maitre.Utilisateurs()->LireArticle(n, u);
            u.AdminPotentiel = true;
            u.MDPModifiable = true;
            maitre.Utilisateurs()->ModifierArticle(n, u);
        }
        b.Demarrer(false, QStringLiteral("Planning d'essai"));
        ASSERT_TRUE(b.AttendreEtat(TEtatModele::ServeurActif));
        m.EstSuperviseurConnecte = true;
        m.RemplirXiAffUtilisateur();
    }

    static uint32_t Numero(const QString& ALogin) {
        TypeLoginCrypte l;
        l.DepuisChaine(ALogin);
        return GetBaseXiUtilisateurs()->Utilisateurs()->ChercherParLogin(l);
    }
    static TypeUtilisateur Lire(uint32_t AUtilisateur) {
        TypeUtilisateur u;
        GetBaseXiUtilisateurs()->Utilisateurs()->EssayerLireArticle(AUtilisateur, &u);
        return u;
    }
    static uint32_t NumeroMaitre(TBancModeleServeur& ABanc, const QString& ALogin) {
        TypeLoginCrypte l;
        l.DepuisChaine(ALogin);
        return ABanc.Controleur->Base().Utilisateurs()->ChercherParLogin(l);
    }

    TBancModeleServeur b;
    MessagesSimplesTemoin messages;
    TModeleListeUtilisateurs m;
};

}  // namespace

TEST_F(ModeleListeUtilisateurs, EveryUserButTheGuestInLoginOrder) {
    QStringList logins;
    for (int r = 1; r <= m.NombreLignes(); ++r)
        logins << m.TexteCellule(m.NumeroUtilisateurDeRang(r), pcuLogin);
    EXPECT_EQ(logins, (QStringList{"ADMIN", "DURAND", "MODIF", "SPR"}));
    EXPECT_EQ(m.NumeroUtilisateurDeRang(0), 0u);
    EXPECT_EQ(m.NumeroUtilisateurDeRang(m.NombreLignes() + 1), 0u);
    // The password shows as a fixed mask, whatever its length.
    EXPECT_EQ(m.TexteCellule(Numero("DURAND"), pcuMotDePasse), QStringLiteral("********"));
    EXPECT_EQ(m.TexteInitial(Numero("DURAND"), pcuMotDePasse), QString());
    EXPECT_EQ(m.TexteInitial(Numero("DURAND"), pcuLogin), QStringLiteral("DURAND"));
    EXPECT_EQ(m.TexteFantome(Numero("DURAND")), QStringLiteral("DURAND"));
    EXPECT_TRUE(TModeleListeUtilisateurs::SuperviseurConnecte(Numero("SPR")));
    EXPECT_FALSE(TModeleListeUtilisateurs::SuperviseurConnecte(Numero("DURAND")));
}

TEST_F(ModeleListeUtilisateurs, WhichCellsTheConnectedUserMayChange) {
    // One string per row: the positions 0 to 10, "e" editable, "-" greyed.
    struct Cas {
        bool Superviseur;
        const char* Login;
        const char* Cellules;
    } const cas[] = {
        {true, "SPR", "-----e-eee-"},
        {true, "DURAND", "eeeeeeeeee-"},
        {false, "SPR", "-----------"},
        {false, "DURAND", "eeee--eeee-"},
    };
    for (const Cas& c : cas) {
        m.EstSuperviseurConnecte = c.Superviseur;
        QString cellules;
        for (int p = 0; p < cNombreColonnesUtilisateurs; ++p)
            cellules += m.CelluleEditable(Numero(c.Login), p) ? u'e' : u'-';
        EXPECT_EQ(cellules, QString::fromLatin1(c.Cellules)) << c.Login << " connected SPR " << c.Superviseur;
    }
}

TEST_F(ModeleListeUtilisateurs, RefusalsAndTheirTexts) {
    enum Action { Entree, Clic, Suppression };
    struct Cas {
        bool Superviseur;
        const char* Login;
        Action A;
        int Position;
        const char* Texte;  // empty: allowed
    } const cas[] = {
        {true, "SPR", Entree, pcuLogin, "Impossible de modifier l'identifiant de connexion 'Superviseur' !"},
        {true, "SPR", Entree, pcuNom, "Impossible de modifier le nom de l'utilisateur 'Superviseur' !"},
        {true, "SPR", Entree, pcuPrenom, "Impossible de modifier le prénom de l'utilisateur 'Superviseur' !"},
        {true, "SPR", Entree, pcuCivilite,
         "Impossible de modifier la civilité de l'utilisateur 'Superviseur' !"},
        {true, "SPR", Entree, pcuMotDePasse, ""},
        {false, "SPR", Entree, pcuMotDePasse,
         "Impossible de modifier le mot de passe de l'utilisateur 'Superviseur' !"},
        {false, "DURAND", Entree, pcuMotDePasse, "Seul le SPR peut modifier les mots de passe."},
        {true, "DURAND", Entree, pcuLogin, ""},
        {true, "SPR", Clic, pcuAdmin, "Le superviseur est toujours administrateur !"},
        {false, "DURAND", Clic, pcuAdmin,
         "Seul le SPR peut permettre à un utilisateur de devenir administrateur."},
        {true, "ADMIN", Clic, pcuAdmin, "Cet utilisateur est déjà administrateur d'un planning."},
        {true, "SPR", Clic, pcuVerrou,
         "Impossible de modifier le verrouillage du mot de passe pour l'utilisateur 'Superviseur' !"},
        {true, "SPR", Suppression, 0, "Il est impossible de supprimer l'utilisateur SPR."},
        {false, "SPR", Suppression, 0, "Il est impossible de supprimer l'utilisateur SPR."},
        {false, "DURAND", Suppression, 0,
         "Impossible de supprimer un utilisateur affecté à un profil d'utilisation pour au moins un planning "
         "!"},
        {true, "DURAND", Suppression, 0, ""},
    };
    ASSERT_EQ(Lire(Numero("SPR")).Nom, QStringLiteral("Superviseur"));
    for (const Cas& c : cas) {
        m.EstSuperviseurConnecte = c.Superviseur;
        const uint32_t u = Numero(c.Login);
        TMessageListe r;
        if (c.A == Entree) r = m.RefusEdition(u, c.Position);
        if (c.A == Clic) r = m.Basculer(u, c.Position);
        if (c.A == Suppression) r = m.RefusSuppression(u);
        EXPECT_EQ(r.Texte, QString::fromUtf8(c.Texte)) << c.Login << " " << int(c.A) << " " << c.Position;
        if (c.A == Clic && c.Position == pcuAdmin && QByteArray(c.Login) == "ADMIN")
            EXPECT_EQ(r.Titre, QStringLiteral("Modification impossible !"));
    }
    // Nothing was asked of the controller: its base is as the fixture left it.
    EXPECT_TRUE(Lire(Numero("ADMIN")).AdminPotentiel);
    EXPECT_EQ(m.QuestionSuppression(Numero("DURAND")),
              QStringLiteral("Voulez-vous vraiment supprimer l'utilisateur 'DURAND'?"));
}

TEST_F(ModeleListeUtilisateurs, TheCreationRowMakesAStandardUserWhoIsNoPotentialAdministrator) {
    EXPECT_EQ(m.CreerLogin(QStringLiteral(" durand ")).Texte, QStringLiteral("Identifiant déjà existant"));
    ASSERT_FALSE(m.CreerLogin(QStringLiteral("martin")));
    m.CreerNom(QStringLiteral("Martin"));
    ASSERT_FALSE(m.CreerPrenom(QStringLiteral("Paul")));
    EXPECT_TRUE(m.NomEnCreation.isEmpty());
    ASSERT_TRUE(AttendreQue([&] { return Numero("MARTIN") != 0 && !Lire(Numero("MARTIN")).AdminPotentiel; }));
    const TypeUtilisateur u = Lire(Numero("MARTIN"));
    EXPECT_EQ(u.GenreUtilisateur, GU_Standard);
    EXPECT_EQ(u.Nom, QStringLiteral("Martin"));
    EXPECT_EQ(u.Prenom, QStringLiteral("Paul"));
    EXPECT_TRUE(u.Civilite.isEmpty());
    // At the controller too.
    TypeUtilisateur maitre;
    ASSERT_TRUE(b.Controleur->Base().Utilisateurs()->EssayerLireArticle(NumeroMaitre(b, "MARTIN"), &maitre));
    EXPECT_FALSE(maitre.AdminPotentiel);

    EXPECT_TRUE(m.LoginEnCreation.VersChaine().isEmpty()) << "made: the creation row forgets it";
    // A login taken: the creation row shows the one refused, not the one made before.
    EXPECT_EQ(m.CreerLogin(QStringLiteral("modif")).Texte, QStringLiteral("Identifiant déjà existant"));
    EXPECT_EQ(m.LoginEnCreation.VersChaine(), QStringLiteral("MODIF"));

    // The same name and first name again: the base refuses the pair.
    ASSERT_FALSE(m.CreerLogin(QStringLiteral("martin2")));
    m.CreerNom(QStringLiteral("Martin"));
    EXPECT_EQ(m.CreerPrenom(QStringLiteral("Paul")).Texte, QStringLiteral("Cet utilisateur existe déjà"));
}

TEST_F(ModeleListeUtilisateurs, CellChangesReachTheControllerAndComeBack) {
    const uint32_t durand = Numero("DURAND");
    const uint32_t modif = Numero("MODIF");
    EXPECT_EQ(m.Valider(durand, pcuLogin, QStringLiteral("modif")).Texte,
              QStringLiteral("Identifiant déjà existant"));
    EXPECT_FALSE(m.Valider(durand, pcuPrenom, QStringLiteral("Jean")));
    EXPECT_FALSE(m.Valider(durand, pcuEmail, QStringLiteral(" \tjean@ecole.fr \n")));
    EXPECT_FALSE(m.Valider(durand, pcuMotDePasse, QStringLiteral("Nouveau")));
    EXPECT_FALSE(m.Basculer(durand, pcuVerrou));
    ASSERT_TRUE(AttendreQue([&] { return !Lire(durand).MDPModifiable && !Lire(durand).Email.isEmpty(); }));
    TypeUtilisateur u = Lire(durand);
    EXPECT_EQ(u.Prenom, QStringLiteral("Jean"));
    EXPECT_EQ(u.Email, QStringLiteral("jean@ecole.fr"));
    // Upper-cased on the wire: the password matches in any case, and reads upper-cased.
    EXPECT_EQ(u.MotDePasse.GetValeur(), QStringLiteral("NOUVEAU"));
    // An empty new password is never sent.
    EXPECT_FALSE(m.Valider(durand, pcuMotDePasse, QString()));

    // Renaming to another user's name and first name is refused by the base.
    ASSERT_FALSE(m.Valider(modif, pcuPrenom, QStringLiteral("Jean")));
    ASSERT_TRUE(AttendreQue([&] { return Lire(modif).Prenom == QStringLiteral("Jean"); }));
    EXPECT_EQ(m.Valider(modif, pcuNom, QStringLiteral("DURAND")).Texte,
              QStringLiteral("Cet utilisateur existe déjà"));
    EXPECT_EQ(Lire(modif).Nom, QStringLiteral("MODIF"));

    // The flag of a user who administers nothing goes both ways.
    EXPECT_FALSE(m.Basculer(durand, pcuAdmin));
    ASSERT_TRUE(AttendreQue([&] { return Lire(durand).AdminPotentiel != u.AdminPotentiel; }));

    // The deletion of an assigned user, by the supervisor.
    EXPECT_TRUE(m.Supprimer(durand));
    ASSERT_TRUE(AttendreQue([&] { return Numero("DURAND") == 0; }));
    m.RemplirXiAffUtilisateur();
    EXPECT_EQ(m.NombreLignes(), 3);
}

TEST_F(ModeleListeUtilisateurs, GoingOnDownAColumnStopsAtTheNextEmptyCell) {
    // Rows: ADMIN, DURAND, MODIF, SPR. Only DURAND has no first name... every one has none:
    // the first name column never stops the walk.
    const int rangs = m.NombreLignes();
    EXPECT_EQ(m.DecalageSuivant(1, pcuPrenom), rangs + 1);
    // Every login and name is set: the walk passes the rows below and ends past the last.
    EXPECT_EQ(m.DecalageSuivant(1, pcuLogin), rangs);
    EXPECT_EQ(m.DecalageSuivant(3, pcuNom), 2);
}

TEST_F(ModeleListeUtilisateurs, PasswordDialogStates) {
    TModeleMotDePasse::OublierEssais();
    TModeleMotDePasse d;
    struct Cas {
        const char* Code;
        const char* Ancien;
        const char* Nouveau;
        const char* Confirmation;
        int Etat;
    } const cas[] = {
        {"", "", "", "", 0},
        {"personne", "pass", "", "", 0},
        {"durand", "", "", "", 1},
        {"durand", "faux", "a", "a", 1},
        {"durand", "PASS", "", "", 2},
        {"Durand", "pAsS", "neuf", "neu", 2},
        {"durand", "pass", "", "", 2},
        {"durand", "pass", "neuf", "neuf", 3},
        {"durand", "pass", "neuf", "NEUF", 2},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(d.Calculer(c.Code, c.Ancien, c.Nouveau, c.Confirmation), c.Etat)
            << c.Code << "/" << c.Ancien << "/" << c.Nouveau << "/" << c.Confirmation;
    EXPECT_EQ(d.NumeroUtilisateur, Numero("DURAND"));

    // A locked password stops at state 1 and is refused from the code.
    m.Basculer(Numero("DURAND"), pcuVerrou);
    ASSERT_TRUE(AttendreQue([&] { return !Lire(Numero("DURAND")).MDPModifiable; }));
    EXPECT_TRUE(TModeleMotDePasse::CodeVerrouille("durand"));
    EXPECT_FALSE(TModeleMotDePasse::CodeVerrouille("modif"));
    EXPECT_EQ(d.Calculer("durand", "pass", "neuf", "neuf"), 1);

    // The tries are the user's across openings: three wrong passwords in all.
    TModeleMotDePasse premiere, seconde;
    premiere.Calculer("modif", "faux", "", "");
    EXPECT_EQ(premiere.EssaisRestants(), 3);
    EXPECT_FALSE(premiere.PrendreEssai());
    EXPECT_FALSE(premiere.PrendreEssai());
    seconde.Calculer("modif", "faux", "", "");
    EXPECT_EQ(seconde.EssaisRestants(), 1);
    EXPECT_TRUE(seconde.PrendreEssai());
    // A change gives them back.
    seconde.Calculer("modif", "secret", "neuf", "neuf");
    EXPECT_TRUE(seconde.Changer("neuf"));
    EXPECT_EQ(seconde.EssaisRestants(), 3);
    EXPECT_FALSE(seconde.Changer(QString()));
    TModeleMotDePasse::OublierEssais();
}
