// The merge of the controller's master copy into the local users base: rows matched by
// ident, references carried by ident, what the copy lost deleted, the built-in rows
// looked up again.
#include <gtest/gtest.h>

#include "support/BaseUtilisateursFactice.h"

using namespace orv;
using namespace orv::test;

namespace {

class SyncUtilisateurs : public ::testing::Test {
protected:
    SyncUtilisateurs() : locale(false) {
        compteA = maitre.Compte("a@ecole.fr");
        compteB = maitre.Compte("b@ecole.fr");
        durand = maitre.Utilisateur("Durand", GU_Standard, compteB);
        profil = maitre.Profil("Planning", "9001");
        modif = maitre.Groupes().ChercherParNom("Modification");
        maitre.Affecter(durand, profil, modif);
        Synchroniser();
    }
    void Synchroniser() { SynchroniserBaseUtilisateurs(*locale.Base, *maitre.Base); }
    // The local number of the row of table X that holds the master row's ident.
    template <class X>
    static uint32_t Local(X& ALocale, X& AMaitre, uint32_t ANumeroMaitre) {
        return ALocale.NumeroParIdent(AMaitre.IdentParNumero(ANumeroMaitre));
    }

    TBaseUtilisateursEssai maitre;
    TBaseUtilisateursEssai locale;
    uint32_t compteA, compteB, durand, profil, modif;
};

}  // namespace

TEST_F(SyncUtilisateurs, TheLocalBaseTakesEveryRowOfTheCopyUnderTheSameIdents) {
    for (int32_t t = 0; t < maitre.Base->NombreTables(); ++t) {
        TXiClientServeur_* m = maitre.Base->GetTableFromIndex(t);
        TXiClientServeur_* l = locale.Base->GetTableFromIndex(t);
        SCOPED_TRACE(qPrintable(l->ClassName()));
        EXPECT_EQ(l->NombreArticles(), m->NombreArticles());
        for (uint32_t n : m->ListeNumeros()) EXPECT_NE(l->NumeroParIdent(m->IdentParNumero(n)), 0u);
    }
    // The built-in rows are found, not made, and protected.
    EXPECT_EQ(locale.Utilisateurs().NumeroSuperviseur(),
              Local(locale.Utilisateurs(), maitre.Utilisateurs(), maitre.Utilisateurs().NumeroSuperviseur()));
    EXPECT_FALSE(locale.Utilisateurs().EstSupprimable(locale.Utilisateurs().NumeroSuperviseur()));
    EXPECT_FALSE(locale.Utilisateurs().EstSupprimable(locale.Utilisateurs().NumeroInvite()));
    EXPECT_FALSE(locale.Groupes().EstSupprimable(locale.Groupes().NumeroGroupeAdministration()));
    EXPECT_NE(locale.Groupes().NumeroGroupeAdministration(), 0u);

    // A row new in the copy comes in under its ident; a later local creation never hands
    // that ident out again.
    const uint32_t petit = maitre.Utilisateur("Petit");
    Synchroniser();
    const uint32_t petitLocal = Local(locale.Utilisateurs(), maitre.Utilisateurs(), petit);
    ASSERT_NE(petitLocal, 0u);
    EXPECT_EQ(locale.Utilisateurs().LibelleUtilisateur(petitLocal), "Petit");
    const uint32_t nouveau = locale.Utilisateur("Local");
    EXPECT_GT(locale.Ident(nouveau), maitre.Ident(petit));
}

TEST_F(SyncUtilisateurs, ARowTheCopyNoLongerHasIsDeletedEvenWhileReferenced) {
    // Locally the assignment still names the group when the group goes (groups are
    // merged before assignments).
    const uint32_t groupeLocal = Local(locale.Groupes(), maitre.Groupes(), modif);
    ASSERT_FALSE(locale.Affectations().AffectationsDuGroupe(groupeLocal).empty());
    for (uint32_t a : maitre.Affectations().AffectationsDuGroupe(modif))
        maitre.Affectations().SupprimerArticle(a);
    maitre.Groupes().SupprimerArticle(modif);
    const uint32_t localSeul = locale.Groupe("Seulement ici", GA_Consult);

    Synchroniser();
    EXPECT_FALSE(locale.Groupes().ArticleExiste(groupeLocal));
    EXPECT_FALSE(locale.Groupes().ArticleExiste(localSeul));
    EXPECT_EQ(locale.Affectations().NombreArticles(), 0);
    EXPECT_EQ(locale.Groupes().NombreArticles(), maitre.Groupes().NombreArticles());
    // What the copy has stays, marked as taken from it.
    for (uint32_t n : locale.Utilisateurs().ListeNumeros())
        EXPECT_TRUE(locale.Utilisateurs().GetPointeurArticleExistant(n)->Synchronise);
}

TEST_F(SyncUtilisateurs, AccountsAndOtherReferencesAreCarriedByIdentNotByNumber) {
    // The copy's account C takes number 1 there, freed by A; locally 1 is still A's when
    // C comes in.
    maitre.Vilmoth().SupprimerArticle(compteA);
    const uint32_t compteC = maitre.Compte("c@ecole.fr");
    ASSERT_EQ(compteC, compteA);
    TypeUtilisateur u;
    maitre.Utilisateurs().LireArticle(durand, u);
    u.NumeroVilmoth = compteC;
    maitre.Utilisateurs().ModifierArticle(durand, u);
    const uint32_t groupeC = maitre.Groupe("Avec compte", GA_Modif, nullptr, compteC);

    Synchroniser();
    const uint32_t compteCLocal = Local(locale.Vilmoth(), maitre.Vilmoth(), compteC);
    ASSERT_NE(compteCLocal, 0u);
    EXPECT_NE(compteCLocal, compteC);
    locale.Utilisateurs().LireArticle(Local(locale.Utilisateurs(), maitre.Utilisateurs(), durand), u);
    EXPECT_EQ(u.NumeroVilmoth, compteCLocal);
    TypeGroupeUtilisateurs g;
    locale.Groupes().LireArticle(Local(locale.Groupes(), maitre.Groupes(), groupeC), g);
    EXPECT_EQ(g.NumeroVilmoth, compteCLocal);

    TypeAffectationUtilisateur a;
    ASSERT_EQ(locale.Affectations().NombreArticles(), 1);
    locale.Affectations().LireArticle(locale.Affectations().ListeNumeros().front(), a);
    EXPECT_EQ(a.NumeroUtilisateur, Local(locale.Utilisateurs(), maitre.Utilisateurs(), durand));
    EXPECT_EQ(a.NumeroProfilServeur, Local(locale.Profils(), maitre.Profils(), profil));
    EXPECT_EQ(a.NumeroGroupeUtilisateurs, Local(locale.Groupes(), maitre.Groupes(), modif));
}

TEST_F(SyncUtilisateurs, TheBuiltInRowsFollowTheCopyWhenItsSupervisorIsAnotherRow) {
    // A base that made its own built-in rows, with idents the copy gives to other rows.
    TBaseUtilisateursEssai propre;
    const uint32_t ancienSuperviseur = propre.Utilisateurs().NumeroSuperviseur();
    TBaseUtilisateursEssai copie(false);
    for (const char* nom : {"Un", "Deux", "Trois"}) copie.Utilisateur(nom);
    copie.Base->CreerArticlesInitiaux(nullptr, false);

    SynchroniserBaseUtilisateurs(*propre.Base, *copie.Base);
    const uint32_t superviseur = propre.Utilisateurs().NumeroSuperviseur();
    ASSERT_TRUE(propre.Utilisateurs().ArticleExiste(superviseur));
    EXPECT_EQ(propre.Ident(superviseur), copie.Ident(copie.Utilisateurs().NumeroSuperviseur()));
    EXPECT_FALSE(propre.Utilisateurs().EstSupprimable(superviseur));
    EXPECT_TRUE(propre.Utilisateurs().ArticleExiste(propre.Utilisateurs().NumeroInvite()));
    if (superviseur != ancienSuperviseur) {
        EXPECT_FALSE(propre.Utilisateurs().Proteges().Contains(ancienSuperviseur));
    }
    EXPECT_EQ(propre.Utilisateurs().NombreArticles(), copie.Utilisateurs().NombreArticles());
}

TEST_F(SyncUtilisateurs, ALoginPassedFromOneUserToAnotherIsTakenOnceItsHolderHasMoved) {
    // The lower-numbered user takes the login the other one gives up in the same copy.
    const uint32_t martin = maitre.Utilisateur("Martin");
    Synchroniser();
    TypeUtilisateur u;
    maitre.Utilisateurs().LireArticle(martin, u);
    u.LoginUtilisateur.DepuisChaine(u"MARTIN2");
    maitre.Utilisateurs().ModifierArticle(martin, u);
    maitre.Utilisateurs().LireArticle(durand, u);
    u.LoginUtilisateur.DepuisChaine(u"MARTIN");
    maitre.Utilisateurs().ModifierArticle(durand, u);
    ASSERT_LT(Local(locale.Utilisateurs(), maitre.Utilisateurs(), durand),
              Local(locale.Utilisateurs(), maitre.Utilisateurs(), martin));

    Synchroniser();
    EXPECT_EQ(locale.Utilisateurs().NombreArticles(), maitre.Utilisateurs().NombreArticles());
    EXPECT_EQ(locale.Utilisateurs()
                  .LireLogin(Local(locale.Utilisateurs(), maitre.Utilisateurs(), durand))
                  .VersChaine(),
              "MARTIN");
    EXPECT_EQ(locale.Affectations().NombreArticles(), 1);
}

// Users who swapped logins between two merges hold each other's login locally until both
// have moved: one by one, each is refused in every pass.
TEST_F(SyncUtilisateurs, UsersWhoSwappedLoginsKeepTheirRowsWithTheNewLogins) {
    struct Cas {
        const char* Nom;
        int Anneau;  // users whose logins turn by one place
    } const cas[] = {{"two users swap", 2}, {"three users turn their logins", 3}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        std::vector<uint32_t> anneau;
        std::vector<QString> logins;
        for (int i = 0; i < c.Anneau; ++i) {
            anneau.push_back(maitre.Utilisateur(QStringLiteral("Anneau%1_%2").arg(c.Anneau).arg(i)));
            logins.push_back(maitre.Utilisateurs().LireLogin(anneau.back()).VersChaine());
        }
        // One that changes nothing stays beside them.
        const uint32_t temoin = maitre.Utilisateur(QStringLiteral("Temoin%1").arg(c.Anneau));
        Synchroniser();
        // In the master, through a spare login, as the controller writes them one by one:
        // each user i takes the login of user i + 1.
        const auto renommer = [&](uint32_t AUtilisateur, const QString& ALogin) {
            TypeUtilisateur u;
            maitre.Utilisateurs().LireArticle(AUtilisateur, u);
            u.LoginUtilisateur.DepuisChaine(ALogin);
            maitre.Utilisateurs().ModifierArticle(AUtilisateur, u);
        };
        renommer(anneau[0], QStringLiteral("DE_COTE"));
        for (int i = c.Anneau - 1; i >= 1; --i) renommer(anneau[i], logins[(i + 1) % c.Anneau]);
        renommer(anneau[0], logins[1]);
        for (int i = 0; i < c.Anneau; ++i)
            ASSERT_EQ(maitre.Utilisateurs().LireLogin(anneau[i]).VersChaine(), logins[(i + 1) % c.Anneau]);

        Synchroniser();
        EXPECT_EQ(locale.Utilisateurs().NombreArticles(), maitre.Utilisateurs().NombreArticles());
        for (int i = 0; i < c.Anneau; ++i) {
            const uint32_t l = Local(locale.Utilisateurs(), maitre.Utilisateurs(), anneau[i]);
            ASSERT_NE(l, 0u);
            EXPECT_EQ(locale.Utilisateurs().LireLogin(l).VersChaine(), logins[(i + 1) % c.Anneau]);
            EXPECT_TRUE(locale.Utilisateurs().GetPointeurArticleExistant(l)->Synchronise);
        }
        EXPECT_NE(Local(locale.Utilisateurs(), maitre.Utilisateurs(), temoin), 0u);
        EXPECT_EQ(locale.Affectations().NombreArticles(), 1);
    }
}

// The same for the other unique key of users, the name and first name; and a row whose new
// login is still held by a row the copy lost is left out as before (the ring beside it still
// goes in).
TEST_F(SyncUtilisateurs, SwappedNamesGoInAndARowWaitingOnALostRowIsLeftOut) {
    const uint32_t martin = maitre.Utilisateur("Martin");
    const uint32_t perdu = maitre.Utilisateur("Perdu");
    const uint32_t attente = maitre.Utilisateur("Attente");
    Synchroniser();
    const auto changer = [&](uint32_t AUtilisateur, auto AChangement) {
        TypeUtilisateur u;
        maitre.Utilisateurs().LireArticle(AUtilisateur, u);
        AChangement(u);
        maitre.Utilisateurs().ModifierArticle(AUtilisateur, u);
    };
    changer(durand, [](TypeUtilisateur& u) { u.Nom = "De cote"; });
    changer(martin, [](TypeUtilisateur& u) { u.Nom = "Durand"; });
    changer(durand, [](TypeUtilisateur& u) { u.Nom = "Martin"; });
    maitre.Utilisateurs().SupprimerArticle(perdu);
    changer(attente, [](TypeUtilisateur& u) { u.LoginUtilisateur.DepuisChaine(u"PERDU"); });

    Synchroniser();
    EXPECT_EQ(
        locale.Utilisateurs().LibelleUtilisateur(Local(locale.Utilisateurs(), maitre.Utilisateurs(), durand)),
        "Martin");
    EXPECT_EQ(
        locale.Utilisateurs().LibelleUtilisateur(Local(locale.Utilisateurs(), maitre.Utilisateurs(), martin)),
        "Durand");
    EXPECT_EQ(locale.Affectations().NombreArticles(), 1);
    // The lost row went; the row that waited on it comes in at the next merge.
    EXPECT_EQ(Local(locale.Utilisateurs(), maitre.Utilisateurs(), attente), 0u);
    Synchroniser();
    EXPECT_NE(Local(locale.Utilisateurs(), maitre.Utilisateurs(), attente), 0u);
    EXPECT_EQ(locale.Utilisateurs().NombreArticles(), maitre.Utilisateurs().NombreArticles());
}
