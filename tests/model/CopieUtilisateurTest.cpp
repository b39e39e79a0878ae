// The planning's copies of users and groups, administered values with their order and
// wire form, and the questions about them that read the users base.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/queries/RequetesAdministreUtilisateur.h"
#include "support/BaseReferences.h"
#include "support/BaseUtilisateursFactice.h"

using namespace orv;

namespace {

// Sets two bases side by side: a users base with profiles, groups and users, and a planning base
// with the copies that point back to them by original number. The tests change one side and look
// at what the other still answers.
class CopiesUtilisateur : public ::testing::Test {
protected:
    CopiesUtilisateur() {
        profil = utilisateurs.Profil("Planning", "9001");
        autreProfil = utilisateurs.Profil("Autre", "9002");
        utilisateurs.Enregistrer(profil);
        groupe = utilisateurs.Groupe("Secrétariat", GA_Modif);
        dupont = utilisateurs.Utilisateur("Dupont");
        // The civility and first name are added by reading the user back and rewriting it. The
        // civility matters to NomComplet, because a copy has no field for it.
        TypeUtilisateur u;
        utilisateurs.Utilisateurs().LireArticle(dupont, u);
        u.Civilite = "M.";
        u.Prenom = "Jean";
        utilisateurs.Utilisateurs().ModifierArticle(dupont, u);
        // Dupont gets a group in this profile only, so switching the planning to autreProfil
        // leaves him without one.
        utilisateurs.Affecter(dupont, profil, groupe);
    }
    // The original isn't checked against the users base: tests pass 0 or a number nobody has. The
    // group, when given, is the number of a group copy, not of the group itself.
    uint32_t Copie(uint32_t original, const QString& nom, const QString& prenom = {},
                   uint32_t groupeCopie = 0) {
        TypeCopieUtilisateur c{0, original, nom, prenom, groupeCopie};
        return copies->AjouterArticle(c);
    }
    uint32_t CopieGroupe(uint32_t original, const QString& nom) {
        TypeCopieGroupeUtilisateur c{0, original, nom};
        return copiesGroupe->AjouterArticle(c);
    }

    // Declared ahead of the planning base, so it is built earlier and destroyed later than the
    // queries that read it.
    test::TBaseUtilisateursEssai utilisateurs;
    uint32_t profil = 0, autreProfil = 0, groupe = 0, dupont = 0;
    test::TBaseReferences b{{"TRequetesAdministreUtilisateur"}};
    TXiCopieUtilisateur* copies = b.Table<TXiCopieUtilisateur>();
    TXiCopieGroupeUtilisateur* copiesGroupe = b.Table<TXiCopieGroupeUtilisateur>();
    TRequetesAdministreUtilisateur* requetes = b.Base->ObjetRequis<TRequetesAdministreUtilisateur>();
};

}  // namespace

TEST_F(CopiesUtilisateur, ACopyIsFoundByItsUserTheLowestFirstAndNeverForUserZero) {
    // This copy is stored under original 0, so a plain search for 0 would find it. The lookup has
    // to answer 0 all the same.
    const uint32_t sansOriginal = Copie(0, "Ancien");
    const uint32_t g = CopieGroupe(groupe, "Secrétariat");
    const uint32_t c1 = Copie(dupont, "Dupont", "Jean", g);
    // A user may have several copies. The lookup by user answers the lowest number, and the search
    // by name and first name tells them apart whatever the case.
    const uint32_t c2 = Copie(dupont, "Dupont", "Jeanne", g);
    ASSERT_NE(sansOriginal, 0u);
    EXPECT_EQ(copies->GetCopieDeUtilisateur(0), 0u);
    EXPECT_EQ(copies->GetCopieDeUtilisateur(dupont), c1);
    EXPECT_EQ(copies->GetCopieDeUtilisateur(dupont + 100), 0u);
    EXPECT_EQ(copies->ChercherParNomPrenom("DUPONT", "jeanne"), c2);
    EXPECT_EQ(copies->ChercherParNomPrenom("", ""), 0u);
    EXPECT_EQ(copies->CopiesDuGroupe(g), (std::vector<uint32_t>{c1, c2}));
    EXPECT_EQ(copiesGroupe->GetCopieDuGroupe(groupe), g);
    EXPECT_EQ(copiesGroupe->ChercherParNom("secrétariat"), g);
    EXPECT_EQ(copiesGroupe->ChercherParNom(""), 0u);

    // The connected user's copy stamps what the user makes.
    EXPECT_EQ(copies->NumeroCopieUtilisateurConnecte(), 0u);
    // The lookup follows the connection as it stands at each call: 0 before this line, then the
    // lowest copy of Dupont.
    b.Connecte->Numero = dupont;
    EXPECT_EQ(copies->NumeroCopieUtilisateurConnecte(), c1);
}

TEST_F(CopiesUtilisateur, AFullNameHasTheCivilityWhileTheUserIsThereAndNoLeadingBlank) {
    const uint32_t avecCivilite = Copie(dupont, "Dupont", "Jean");
    const uint32_t sansPrenom = Copie(dupont, "Dupond");
    const uint32_t parti = Copie(dupont + 100, "Martin", "Paul");
    // Without a last name the result is empty, even though a first name and a civility are there.
    const uint32_t sansNom = Copie(dupont, "", "Jean");
    struct Cas {
        uint32_t copie;
        const char* attendu;
    };
    // The missing parts must not leave blanks behind: no trailing one without a first name, no
    // leading one when the user, and with him the civility, is gone. Number 0 and the unknown 99
    // give an empty text instead of raising.
    for (const Cas& c : {Cas{avecCivilite, "M. Dupont Jean"}, Cas{sansPrenom, "M. Dupond"},
                         Cas{parti, "Martin Paul"}, Cas{sansNom, ""}, Cas{0, ""}, Cas{99, ""}}) {
        SCOPED_TRACE(c.copie);
        EXPECT_EQ(copies->NomComplet(c.copie), QString::fromUtf8(c.attendu));
    }
}

TEST_F(CopiesUtilisateur, TheWireFormNamesTheCopyByIdentAndNeverRaises) {
    // Idents differ from numbers once a copy has gone.
    copies->SupprimerArticle(Copie(dupont, "Temporaire"));
    const uint32_t c = Copie(dupont, "Dupont", "Jean");
    const uint32_t g = CopieGroupe(groupe, "Secrétariat");
    // Guards the table below: the deleted copy used up ident 1, so a conversion that sent the
    // number in place of the ident would be caught.
    ASSERT_EQ(copies->IdentParNumero(c), 2u);
    struct Cas {
        const char* quoi;
        TypeAdministre administre;
        uint32_t ident;
        const char* erreur;
    };
    // Each failing row expects ident 0 and its own message. A missing copy and number 0 share one
    // message, while a bad genre is reported with its value.
    const Cas cas[] = {
        {"a user copy", {TypeGenreAdministre::User, c}, 2, nullptr},
        {"a group copy", {TypeGenreAdministre::Grp, g}, 1, nullptr},
        {"a missing copy", {TypeGenreAdministre::User, 9}, 0, "Numero d'administré invalide !"},
        {"no copy at all", {TypeGenreAdministre::Grp, 0}, 0, "Numero d'administré invalide !"},
        {"a genre out of range",
         {TypeGenreAdministre(5), c},
         0,
         "Valeur hors bornes TypeGenreAdministre (5)"},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        TypeNetAdministre net;
        Ref<IErreur> erreur;
        EXPECT_NO_THROW(requetes->AdministreEnNet(k.administre, net, erreur));
        // The genre goes through unchanged even when it is out of range; only the ident falls back
        // to 0.
        EXPECT_EQ(net.Genre, k.administre.Genre);
        EXPECT_EQ(net.IdentAdministre, k.ident);
        if (!k.erreur) {
            EXPECT_FALSE(erreur);
            TypeAdministre retour;
            // Good rows are also read back, and the number found from the ident must be the one
            // that was sent.
            requetes->NetEnAdministre(net, retour, erreur);
            EXPECT_FALSE(erreur);
            EXPECT_EQ(ComparerAdministre(retour, k.administre), 0);
        } else {
            ASSERT_TRUE(erreur);
            EXPECT_EQ(erreur->GetMessage(), QString::fromUtf8(k.erreur));
        }
    }
    // An ident no copy holds reads as no copy, without error; a bad genre does not read.
    TypeAdministre a{TypeGenreAdministre::User, 7};
    Ref<IErreur> erreur;
    // The target starts with number 7, so the 0 expected below proves that it was overwritten and
    // not left alone.
    requetes->NetEnAdministre(TypeNetAdministre{TypeGenreAdministre::User, 40}, a, erreur);
    EXPECT_FALSE(erreur);
    EXPECT_EQ(a.NumeroAdministre, 0u);
    // Genres are 0 for groups and 1 for users, which makes 2 the first value out of range.
    requetes->NetEnAdministre(TypeNetAdministre{TypeGenreAdministre(2), 1}, a, erreur);
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->GetMessage(), "Valeur hors bornes TypeGenreAdministre (2)");
}

TEST(NetAdministre, FiveBytesTheGenreThenTheIdentLittleEndian) {
    QByteArray octets;
    // The four bytes of the ident all differ, so a swapped order would show: 01 for the genre,
    // then 01 02 03 04 from lowest to highest.
    TypeNetAdministre{TypeGenreAdministre::User, 0x04030201}.EcrireOctets(octets);
    EXPECT_EQ(octets, QByteArray::fromHex("0101020304"));
    TypeNetAdministre lu;
    // Six bytes for a form of five: the last one, 07, is left over and doesn't make the reading
    // fail.
    ASSERT_TRUE(lu.LireOctets(QByteArray::fromHex("00feffffff07")));
    EXPECT_EQ(lu, (TypeNetAdministre{TypeGenreAdministre::Grp, 0xFFFFFFFE}));
    // One byte short: the reading fails and the previous value stays whole, as the next check
    // shows.
    EXPECT_FALSE(lu.LireOctets(QByteArray::fromHex("01020304")));
    EXPECT_EQ(lu.IdentAdministre, 0xFFFFFFFEu);

    const TypeDesc* d = TypeInfo<TypeNetAdministre>();
    // The described layout is packed, with the ident right behind the one-byte genre and no
    // padding.
    EXPECT_EQ(d->Taille32, 5u);
    EXPECT_EQ(d->Champs[1].Offset32, 1u);
}

TEST(Administre, GroupsComeBeforeUsersThenByNumber) {
    using G = TypeGenreAdministre;
    // Two of the numbers have the high bit set. Compared as signed, 0x80000000 would come before 0
    // and 0xFFFFFFFF before 1.
    std::vector<TypeAdministre> v{{G::User, 1}, {G::Grp, 0xFFFFFFFF}, {G::User, 0x80000000},
                                  {G::Grp, 2},  {G::User, 0},         {G::Grp, 1}};
    // Sorting goes through the comparator found by class declaration, which takes addresses, and
    // is checked against the direct comparison.
    const TComparateur_ comparer = ClasseDecl<TComparerAdministre>()->GetComparateur();
    std::sort(v.begin(), v.end(),
              [&](const TypeAdministre& a, const TypeAdministre& b) { return comparer(&a, &b) < 0; });
    const std::vector<TypeAdministre> attendu{{G::Grp, 1},  {G::Grp, 2},  {G::Grp, 0xFFFFFFFF},
                                              {G::User, 0}, {G::User, 1}, {G::User, 0x80000000}};
    for (size_t i = 0; i < v.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ComparerAdministre(v[i], attendu[i]), 0);
    }
    // The genre decides before the number: group 5 comes ahead of user 1.
    EXPECT_EQ(ComparerAdministre({G::Grp, 5}, {G::User, 1}), -1);
    EXPECT_EQ(ComparerAdministre({G::User, 1}, {G::Grp, 5}), 1);
    EXPECT_EQ(TypeInfo<TypeAdministre>()->Ops.Comparer, &ComparerAdministres);

    QString texte = "inchangé";
    GenreAdministreEnChaine(G(3), texte);
    EXPECT_EQ(texte, "inchangé");
    GenreAdministreEnChaine(G::Grp, texte);
    EXPECT_EQ(texte, "Groupe utilisateur");
    GenreAdministreEnChaine(G::User, texte);
    EXPECT_EQ(texte, "Utilisateur");
}

TEST_F(CopiesUtilisateur, QuestionsThatReadTheUsersBase) {
    const uint32_t superviseur = utilisateurs.Utilisateurs().NumeroSuperviseur();
    ASSERT_NE(superviseur, 0u);
    const uint32_t copieSuperviseur = Copie(superviseur, "Superviseur");
    const uint32_t copieDupont = Copie(dupont, "Dupont", "Jean");
    const uint32_t copieGroupe = CopieGroupe(groupe, "Secrétariat");
    // No group has this number, so the copy exists while its source does not.
    const uint32_t copieGroupeParti = CopieGroupe(groupe + 100, "Ancien");

    EXPECT_TRUE(requetes->EstCopieDuSuperviseur(copieSuperviseur));
    EXPECT_FALSE(requetes->EstCopieDuSuperviseur(copieDupont));
    // A copy that doesn't exist raises; it isn't answered with false.
    EXPECT_THROW(requetes->EstCopieDuSuperviseur(99), EExceptionArticleInexistant);
    EXPECT_EQ(requetes->NumeroCopieSuperviseur(), copieSuperviseur);

    // The group is that of the planning in service; the supervisor needs none.
    EXPECT_EQ(requetes->GetGroupeUtilisateurDansProfil(dupont), groupe);
    // For the supervisor 0 is a normal answer, not the sign of a missing assignment.
    EXPECT_EQ(requetes->GetGroupeUtilisateurDansProfil(superviseur), 0u);
    // Only the planning in service changes; Dupont's assignment is still there but belongs to the
    // other profile.
    utilisateurs.Planning->Numero = autreProfil;
    EXPECT_EQ(requetes->GetGroupeUtilisateurDansProfil(dupont), 0u);

    EXPECT_TRUE(requetes->CopieSourceExiste({TypeGenreAdministre::User, copieDupont}));
    EXPECT_TRUE(requetes->CopieSourceExiste({TypeGenreAdministre::Grp, copieGroupe}));
    // Genres differ on a missing copy: a group answers false, whether the copy or its source is
    // missing, but a user copy that doesn't exist raises.
    EXPECT_FALSE(requetes->CopieSourceExiste({TypeGenreAdministre::Grp, copieGroupeParti}));
    EXPECT_FALSE(requetes->CopieSourceExiste({TypeGenreAdministre::Grp, 99}));
    EXPECT_THROW(requetes->CopieSourceExiste({TypeGenreAdministre::User, 99}), EExceptionArticleInexistant);

    QString nom;
    requetes->NomAdministre({TypeGenreAdministre::Grp, copieGroupe}, nom);
    EXPECT_EQ(nom, QString::fromUtf8("Secrétariat"));
    requetes->NomAdministre({TypeGenreAdministre::User, copieDupont}, nom);
    EXPECT_EQ(nom, "Dupont");
    EXPECT_THROW(requetes->NomAdministre({TypeGenreAdministre::User, 99}, nom), EExceptionArticleInexistant);
    EXPECT_TRUE(requetes->EstAdministreUtilisateur({TypeGenreAdministre::User, copieDupont}, copieDupont));
    // Same number, other genre: a group is not taken for the user who shares its number.
    EXPECT_FALSE(requetes->EstAdministreUtilisateur({TypeGenreAdministre::Grp, copieDupont}, copieDupont));

    // Once the user leaves the users base, the copy stays but its source is gone.
    for (uint32_t a : utilisateurs.Affectations().AffectationsDeUtilisateur(dupont))
        utilisateurs.Affectations().SupprimerArticle(a);
    utilisateurs.Utilisateurs().SupprimerArticle(dupont);
    EXPECT_FALSE(requetes->CopieSourceExiste({TypeGenreAdministre::User, copieDupont}));
    // The civility is read from the users base at each call and went with the user; the name and
    // first name are held by the copy.
    EXPECT_EQ(copies->NomComplet(copieDupont), "Dupont Jean");
}

TEST(SchemaPlanningCopies, TheWholePlanningBaseMapsEachAdministeredGenreToItsCopyTable) {
    EXPECT_NO_THROW(TSchemaBaseXiOV::Planning().VerifierEntrees());
    std::unique_ptr<TBaseXiOV> base = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
    // The vector is indexed by genre value, so the place of a table matters as much as its
    // presence.
    const std::vector<TXiClientServeur_*> tables = base->Genres().Tables(TypeInfo<TypeGenreAdministre>());
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[size_t(TypeGenreAdministre::Grp)], base->Objet<TXiCopieGroupeUtilisateur>());
    EXPECT_EQ(tables[size_t(TypeGenreAdministre::User)], base->Objet<TXiCopieUtilisateur>());
    EXPECT_NE(base->Objet<TRequetesAdministreUtilisateur>(), nullptr);
}
