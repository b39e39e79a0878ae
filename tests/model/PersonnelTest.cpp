// The staff table: three keys that hold only the rows their test admits (named rows,
// rows with a login, rows standing for a user copy), the searches over them, and the
// making of a free login.
#include <gtest/gtest.h>

#include "model/reference/Personnel.h"
#include "support/BaseReferences.h"

using namespace orv;

namespace {

// Staff rows can refer to user copies, so two of these are made before each test. The constructor
// body may use the table pointers because the member initialisers have already run by then.
class Personnel : public ::testing::Test {
protected:
    Personnel() {
        TypeCopieUtilisateur c;
        c.NoOriginal = 1;
        copie1 = copies->AjouterArticle(c);
        c.NoOriginal = 2;
        copie2 = copies->AjouterArticle(c);
    }
    // Prepares a row without adding it. InitialiserArticle comes first, so fields not set below
    // keep the table's initial values. Without a login argument the row stays out of the login
    // key.
    TypePersonnel Ligne(TypeGenrePersonnel genre, uint32_t externe, const QString& nom,
                        const QString& prenoms, const QString& login = {}) {
        TypePersonnel p;
        personnels->InitialiserArticle(&p);
        p.Genre = genre;
        p.NoTableExterne = externe;
        p.Nom = nom;
        p.Prenoms = prenoms;
        p.IdentifiantConnexion = login;
        return p;
    }
    // Takes the row by value, so the const rows of a case table can be passed and are left as they
    // were.
    uint32_t Ajouter(TypePersonnel p) { return personnels->AjouterArticle(p); }

    test::TBaseReferences b{{"TXiPersonnel"}};
    TXiPersonnel* personnels = b.Table<TXiPersonnel>();
    TXiCopieUtilisateur* copies = b.Table<TXiCopieUtilisateur>();
    uint32_t copie1 = 0, copie2 = 0;
};

constexpr auto Appariteur = TypeGenrePersonnel::GP_Appariteur;
constexpr auto Utilisateur = TypeGenrePersonnel::GP_CopieUtilisateur;

}  // namespace

TEST_F(Personnel, RowsLeftOutOfAFilteredKeyCollideWithNothingThere) {
    ASSERT_NE(Ajouter(Ligne(Appariteur, 0, "Martin", "Paul", "pmartin")), 0u);
    ASSERT_NE(Ajouter(Ligne(Utilisateur, copie1, "Bernard", "Anne")), 0u);
    struct Cas {
        const char* quoi;
        TypePersonnel ligne;
        bool accepte;
    };
    // The order matters, since accepted rows stay for the cases that follow: the second row
    // without a surname meets the first. Where a refusal is expected, just one key can collide;
    // Petit, for instance, shares a login but no name. Girard is refused for copie1 and then
    // accepted for copie2, which shows that a refused row leaves no trace in the name key.
    const Cas cas[] = {
        {"same names, other case", Ligne(Appariteur, 0, "MARTIN", "paul"), false},
        {"same surname, other first names", Ligne(Appariteur, 0, "Martin", "Pierre"), true},
        {"no surname", Ligne(Appariteur, 0, "", "Paul"), true},
        {"no surname again", Ligne(Appariteur, 0, "", "Paul"), true},
        {"same login, other case", Ligne(Appariteur, 0, "Petit", "", "PMartin"), false},
        {"no login, any number of times", Ligne(Appariteur, 0, "Roux", ""), true},
        {"ushers stand for nobody", Ligne(Appariteur, 0, "Moreau", ""), true},
        {"a second entry for the same user copy", Ligne(Utilisateur, copie1, "Girard", ""), false},
        {"an entry for another user copy", Ligne(Utilisateur, copie2, "Girard", ""), true},
        {"an usher naming that copy", Ligne(Appariteur, copie2, "Lefebvre", ""), true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Taken before the attempt, so that a refusal can be shown to have added no row.
        const int32_t avant = personnels->NombreArticles();
        if (c.accepte) {
            EXPECT_NE(Ajouter(c.ligne), 0u);
        } else {
            EXPECT_THROW(Ajouter(c.ligne), EExceptionCreationImpossible);
            EXPECT_EQ(personnels->NombreArticles(), avant);
        }
    }
    // A row leaving a key by a change frees its place there.
    const uint32_t martin = personnels->ChercherParNomPrenoms("martin", "PAUL");
    ASSERT_EQ(martin, 1u);
    TypePersonnel p;
    personnels->LireArticle(martin, p);
    // Both fields have to be emptied: the row added below reuses the names and the login, and a
    // value left in either key would have it refused.
    p.Nom.clear();
    p.IdentifiantConnexion.clear();
    personnels->ModifierArticle(martin, p);
    EXPECT_NE(Ajouter(Ligne(Appariteur, 0, "Martin", "Paul", "pmartin")), 0u);
}

TEST_F(Personnel, SearchesFindRowsByNamesKindAndLogin) {
    const uint32_t martin = Ajouter(Ligne(Appariteur, 0, "Martin", "Paul", "pmartin"));
    const uint32_t bernard = Ajouter(Ligne(Utilisateur, copie1, "Bernard", "Anne", "abernard"));
    const uint32_t roux = Ajouter(Ligne(Appariteur, 0, "Roux", "", "zroux"));
    const uint32_t autre = Ajouter(Ligne(Utilisateur, copie2, "Petit", "", ""));
    TypePersonnel cas;
    // Ligne has no argument for this identifier, so the stored row is read whole, changed in one
    // field and written back.
    personnels->LireArticle(roux, cas);
    cas.IdentifiantCAS = "cas-roux";
    personnels->ModifierArticle(roux, cas);

    EXPECT_EQ(personnels->ChercherParNomPrenoms("BERNARD", "anne"), bernard);
    EXPECT_EQ(personnels->ChercherParNomPrenoms("", ""), 0u);
    EXPECT_EQ(personnels->ChercherParGenreEtNoTableExterne(Utilisateur, copie1), bernard);
    EXPECT_EQ(personnels->ChercherParGenreEtNoTableExterne(Utilisateur, copie2), autre);
    // Two ushers hold exactly these values, yet 0 comes back because ushers are left out of this
    // key.
    EXPECT_EQ(personnels->ChercherParGenreEtNoTableExterne(Appariteur, 0), 0u);
    EXPECT_EQ(personnels->PersonnelsDeCopieUtilisateur(copie1), (std::vector<uint32_t>{bernard}));

    // Logins are found only as written: a login no row holds is not taken for the next.
    EXPECT_EQ(personnels->ChercherParIdentifiantConnexion("pmartin"), martin);
    // Stricter than the key itself, which refuses a new login differing only in case.
    EXPECT_EQ(personnels->ChercherParIdentifiantConnexion("PMARTIN"), 0u);
    // In sorted order "b" falls between "abernard" and "pmartin", so a search taking the next
    // entry would return martin. "zzz" lies past the last login and tests the end of the key.
    EXPECT_EQ(personnels->ChercherParIdentifiantConnexion("b"), 0u);
    EXPECT_EQ(personnels->ChercherParIdentifiantConnexion("zzz"), 0u);
    EXPECT_EQ(personnels->ChercherParIdentifiantCAS("cas-roux"), roux);
    // A prefix of a held identifier is not a match.
    EXPECT_EQ(personnels->ChercherParIdentifiantCAS("cas"), 0u);
    // Identifiers differing only in case may both be held: each finds its own row.
    personnels->LireArticle(martin, cas);
    cas.IdentifiantCAS = "CAS-ROUX";
    personnels->ModifierArticle(martin, cas);
    EXPECT_EQ(personnels->ChercherParIdentifiantCAS("cas-roux"), roux);
    EXPECT_EQ(personnels->ChercherParIdentifiantCAS("CAS-ROUX"), martin);

    // The 99 must be gone afterwards: the list is replaced, not extended.
    std::vector<uint32_t> appariteurs{99};
    personnels->ListeAppariteurs(appariteurs);
    EXPECT_EQ(appariteurs, (std::vector<uint32_t>{martin, roux}));
    EXPECT_TRUE(personnels->EstDuGenre(bernard, Utilisateur));
    EXPECT_FALSE(personnels->EstDuGenre(bernard, Appariteur));
    // Number 0 names no row and gives false instead of an exception.
    EXPECT_FALSE(personnels->EstDuGenre(0, Appariteur));

    // A staff entry names a user copy that exists, and keeps it from going.
    EXPECT_THROW(Ajouter(Ligne(Utilisateur, 77, "Vidal", "")), EExceptionReferencementInvalide);
    EXPECT_THROW(copies->SupprimerArticle(copie1), EExceptionReferencementArticleSurSuppression);
}

TEST_F(Personnel, AGeneratedLoginDropsTheBlanksThenCountsFromTwo) {
    QString login;
    personnels->GenererIdentifiantConnexion("jean dupont", login);
    EXPECT_EQ(login, "jeandupont");
    // Empty names keep these rows out of the name key, so the two additions can collide on the
    // login alone.
    Ajouter(Ligne(Appariteur, 0, "", "", login));
    // Leading, doubled and trailing blanks all go, which leaves "jeandupont". That login is taken,
    // so 2 is appended.
    personnels->GenererIdentifiantConnexion(" jean  dupont ", login);
    EXPECT_EQ(login, "jeandupont2");
    Ajouter(Ligne(Appariteur, 0, "", "", login));
    // The key ignores case, so a proposal in capitals meets the same logins.
    personnels->GenererIdentifiantConnexion("JEAN DUPONT", login);
    // The proposal keeps its capitals while the comparison ignores them: the bare form and the one
    // ending in 2 are both taken, hence 3.
    EXPECT_EQ(login, "JEANDUPONT3");
}

TEST(GenrePersonnel, TextsOfTheKindsLeaveOtherValuesAlone) {
    QString texte = "inchangé";
    // 7 is neither of the two kinds tested below. The text is left untouched, so a caller can
    // preset it with a fallback.
    GenrePersonnelEnChaine(TypeGenrePersonnel(7), texte);
    EXPECT_EQ(texte, "inchangé");
    GenrePersonnelEnChaine(TypeGenrePersonnel::GP_Appariteur, texte);
    EXPECT_EQ(texte, "Appariteur");
    GenrePersonnelEnChaine(TypeGenrePersonnel::GP_CopieUtilisateur, texte);
    EXPECT_EQ(texte, "Utilisateur");
}
