/*
 * Checks VerifierMotDePasse, which looks a login up in a users base and gives back a verdict, a
 * code and the number of the user's article. The bench fills a base with two users, one of them
 * with an empty password, and keeps the numbers the base gave them so that the table of cases can
 * name them. Code 0 goes with success, 3 with a known login and a wrong password, and 4 with a
 * login that is not found.
 */
#include <gtest/gtest.h>

#include "network/services/GestionUtilisateurConnecte.h"
#include "support/BaseUtilisateursFactice.h"

using namespace orv;

namespace {

// A users base with the built-in rows and two users with passwords.
struct TBancUtilisateurConnecte {
    // Base is declared before Gestion, so it is already built when its pointer is passed here.
    TBancUtilisateurConnecte() : Gestion(Creer<test::TGestionBaseUtilisateursFactice>(Base.Base.get())) {
        Martin = Ajouter(u"MARTIN", u"Tulipe7", GU_Standard);
        Durand = Ajouter(u"DURAND", u"", GU_SuperUtilisateur);
    }
    uint32_t Ajouter(const char16_t* login, const char16_t* motDePasse, TypeGenreUtilisateur genre) {
        TypeUtilisateur r;
        Base.Utilisateurs().InitialiserArticle(&r);
        r.Nom = QString::fromUtf16(login);
        r.GenreUtilisateur = genre;
        r.LoginUtilisateur.DepuisChaine(QString::fromUtf16(login));
        r.MotDePasse.SetValeurAvecCase(QString::fromUtf16(motDePasse));
        return Base.Utilisateurs().AjouterArticle(r);
    }
    static TypeLoginCrypte Login(const char16_t* s) {
        TypeLoginCrypte l;
        l.DepuisChaine(QString::fromUtf16(s));
        return l;
    }

    test::TBaseUtilisateursEssai Base;
    Ref<test::TGestionBaseUtilisateursFactice> Gestion;
    uint32_t Martin = 0, Durand = 0;
};

}  // namespace

TEST(GestionUtilisateurConnecte, ThePasswordCheckAnswersItsCodeAndTheUsersArticle) {
    TBancUtilisateurConnecte b;
    struct Cas {
        const char16_t* login;
        const char16_t* motDePasse;
        bool resultat;
        int32_t code;
        uint32_t numero;
    };
    // The login ignores case but the password does not. A wrong password still gives the user's
    // number; an unknown login gives 0.
    const Cas cas[] = {
        {u"MARTIN", u"Tulipe7", true, 0, b.Martin},   {u"martin", u"Tulipe7", true, 0, b.Martin},
        {u"MARTIN", u"tulipe7", false, 3, b.Martin},  {u"MARTIN", u"Tulipe", false, 3, b.Martin},
        {u"MARTIN", u"Tulipe77", false, 3, b.Martin}, {u"MARTIN", u"", false, 3, b.Martin},
        {u"DURAND", u"", true, 0, b.Durand},          {u"DURAND", u"x", false, 3, b.Durand},
        {u"INCONNU", u"Tulipe7", false, 4, 0},
    };
    for (const Cas& c : cas) {
        TypeMotDePasseCrypte mdp;
        mdp.SetValeurAvecCase(QString::fromUtf16(c.motDePasse));
        // 99 is none of the expected codes, so a call that left code unwritten would fail below.
        uint32_t numero = 99;
        int32_t code = 99;
        EXPECT_EQ(
            VerifierMotDePasse(b.Gestion.get(), TBancUtilisateurConnecte::Login(c.login), mdp, numero, code),
            c.resultat)
            << QString::fromUtf16(c.login).toStdString();
        EXPECT_EQ(code, c.code) << QString::fromUtf16(c.login).toStdString();
        EXPECT_EQ(numero, c.numero);
    }
}

TEST(GestionUtilisateurConnecte, WithoutAUsersBaseNobodyIsFound) {
    // Both start away from the values expected below, so the call has to write them.
    uint32_t numero = 1;
    int32_t code = 0;
    EXPECT_FALSE(VerifierMotDePasse(nullptr, TBancUtilisateurConnecte::Login(u"MARTIN"), {}, numero, code));
    EXPECT_EQ(code, 4);
    EXPECT_EQ(numero, 0u);
}
