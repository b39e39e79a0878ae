// Families and sub-families: the genres a family classifies and its ranks among the
// families of a genre, names unique within a family, and the apprenticeship centre's family
// and initial sub-families, which stay as they are while its mode is on.
#include <gtest/gtest.h>

#include "model/planning/Famille.h"
#include "support/BaseReferences.h"

using namespace orv;

namespace {

using GF = TypeGenreFamilles;

class Familles : public ::testing::Test {
protected:
    // The name and genres are set after InitialiserArticle, which empties both. Without genres the
    // family is counted under none of them.
    uint32_t Famille(const QString& nom, TypeGenresFamilles genres = {}) {
        TypeFamille f;
        familles->InitialiserArticle(&f);
        f.Nom = nom;
        f.Genres = genres;
        return familles->AjouterArticle(f);
    }
    // The family number is passed on unchecked, so that a wrong one reaches AjouterArticle and
    // raises its exception there.
    uint32_t SousFamille(uint32_t famille, const QString& nom) {
        TypeSousFamille s;
        sousFamilles->InitialiserArticle(&s);
        s.NumeroFamille = famille;
        s.Nom = nom;
        return sousFamilles->AjouterArticle(s);
    }

    // The pointers below are obtained from b, so it must stay declared before them.
    test::TBaseReferences b{{"TXiFamille", "TXiSousFamille"}};
    TXiFamille* familles = b.Table<TXiFamille>();
    TXiSousFamille* sousFamilles = b.Table<TXiSousFamille>();
    TXiCopieUtilisateur* copies = b.Table<TXiCopieUtilisateur>();
    // The tests switch the centre's mode through this object, and the answers of both tables
    // follow it.
    TParametresConfiguration* configuration = b.Base->ObjetRequis<TParametresConfiguration>();
};

}  // namespace

TEST(GenresFamilles, TextsNameTheMembersInValueOrder) {
    // The index in this array is the member's numeric value, so a member added or moved in the
    // enumeration needs the same change here.
    const char* noms[] = {"GF_Matieres", "GF_Professeurs", "GF_Classes", "GF_Eleves",
                          "GF_Salles",   "GF_Cursus",      "GF_Modules", "GF_Cours"};
    // The text starts with other content to show that the function replaces it rather than adding
    // to it.
    QString texte = "avant";
    for (int i = 0; i < 8; ++i) {
        GenreFamillesEnTexte(GF(i), texte);
        EXPECT_EQ(texte, noms[i]);
    }
    // 8 is one past the last member. The text is emptied, so the "GF_Cours" left by the loop does
    // not remain.
    GenreFamillesEnTexte(GF(8), texte);
    EXPECT_EQ(texte, "");

    // The members are written in reverse on purpose: the text follows their values, so GF_Matieres
    // (0) comes before GF_Eleves (3).
    GenresFamillesEnTexte({GF::GF_Eleves, GF::GF_Matieres}, texte);
    EXPECT_EQ(texte, "GF_Matieres, GF_Eleves");
    GenresFamillesEnTexte({GF::GF_Cours, GF::GF_Salles, GF::GF_Professeurs}, texte);
    EXPECT_EQ(texte, "GF_Professeurs, GF_Salles, GF_Cours");
    GenresFamillesEnTexte({}, texte);
    EXPECT_EQ(texte, "");
    // Eight genres take one bit each, so the set fits in a single byte. A ninth member would
    // change the size and break this assertion.
    static_assert(sizeof(TypeGenresFamilles) == 1);
    // Bit n stands for the member of value n: GF_Classes is 2 and gives 0x04, GF_Cours is 7 and
    // gives 0x80, together 0x84.
    EXPECT_EQ(TypeGenresFamilles({GF::GF_Classes, GF::GF_Cours}).Octets()[0], 0x84);
}

TEST_F(Familles, FamiliesOfAGenreAreCountedAndRankedByName) {
    // The numbers run against the names, so the two orders can be told apart. The small "a" of
    // "alpha" also shows that ranking ignores case, since a plain character comparison would put
    // "Zeta" first.
    const uint32_t zeta = Famille("Zeta", {GF::GF_Matieres, GF::GF_Eleves});
    const uint32_t alpha = Famille("alpha", {GF::GF_Matieres});
    const uint32_t beta = Famille("Beta", {GF::GF_Cours, GF::GF_Eleves});
    // Without a genre this family must not appear in any of the lists below.
    Famille("Gamma");

    struct Cas {
        GF genre;
        std::vector<uint32_t> familles;  // ascending number
        std::vector<uint32_t> parRang;   // by name
    };
    // GF_Salles has no family, and GF(8) is outside the enumeration; both give an empty list and a
    // count of 0 rather than an error.
    for (const Cas& c :
         {Cas{GF::GF_Matieres, {zeta, alpha}, {alpha, zeta}}, Cas{GF::GF_Eleves, {zeta, beta}, {beta, zeta}},
          Cas{GF::GF_Cours, {beta}, {beta}}, Cas{GF::GF_Salles, {}, {}}, Cas{GF(8), {}, {}}}) {
        SCOPED_TRACE(int(c.genre));
        EXPECT_EQ(familles->FamillesDuGenre(c.genre), c.familles);
        EXPECT_EQ(familles->NombreFamillesDuGenre(c.genre), int32_t(c.familles.size()));
        std::vector<uint32_t> parRang;
        // Ranks start at 1 and end at the number of families of the genre.
        for (int32_t r = 1; r <= familles->NombreFamillesDuGenre(c.genre); ++r)
            parRang.push_back(familles->FamilleDuGenreParRang(r, c.genre));
        EXPECT_EQ(parRang, c.parRang);
        // A rank outside 1 to the count answers 0. For a genre without families even rank 1 is
        // outside.
        EXPECT_EQ(familles->FamilleDuGenreParRang(0, c.genre), 0u);
        EXPECT_EQ(familles->FamilleDuGenreParRang(int32_t(c.familles.size()) + 1, c.genre), 0u);
    }

    // A family without a name ranks first and answers 0 at its rank; the next ones keep theirs.
    const uint32_t sansNom = Famille("", {GF::GF_Matieres});
    EXPECT_EQ(familles->NombreFamillesDuGenre(GF::GF_Matieres), 3);
    EXPECT_EQ(familles->FamillesDuGenre(GF::GF_Matieres), (std::vector<uint32_t>{zeta, alpha, sansNom}));
    // A 0 therefore does not prove that the ranks are finished: here ranks 2 and 3 still hold
    // families. A loop over the ranks must run up to NombreFamillesDuGenre and not stop at the
    // first 0.
    EXPECT_EQ(familles->FamilleDuGenreParRang(1, GF::GF_Matieres), 0u);
    EXPECT_EQ(familles->FamilleDuGenreParRang(2, GF::GF_Matieres), alpha);
    EXPECT_EQ(familles->FamilleDuGenreParRang(3, GF::GF_Matieres), zeta);
}

TEST_F(Familles, NamesAreUniqueAmongFamiliesAndWithinAFamily) {
    const uint32_t niveaux = Famille("Niveaux");
    const uint32_t options = Famille("Options");
    // Case is ignored when names are compared, here as for the sub-families below.
    EXPECT_THROW(Famille("NIVEAUX"), EExceptionCreationImpossible);

    const uint32_t l3 = SousFamille(niveaux, "Licence 3");
    const uint32_t l1 = SousFamille(niveaux, "Licence 1");
    EXPECT_THROW(SousFamille(niveaux, "licence 1"), EExceptionCreationImpossible);
    const uint32_t autre = SousFamille(options, "LICENCE 1");  // another family may
    // The list is in name order, not number order: "Licence 1" was added after "Licence 3" but
    // comes first.
    EXPECT_EQ(sousFamilles->SousFamillesDeFamille(niveaux), (std::vector<uint32_t>{l1, l3}));
    EXPECT_EQ(sousFamilles->SousFamillesDeFamille(options), (std::vector<uint32_t>{autre}));
    EXPECT_TRUE(sousFamilles->SousFamillesDeFamille(0).empty());

    // A sub-family needs its family, which then stays.
    EXPECT_THROW(SousFamille(0, "Master"), EExceptionReferencementInvalide);
    EXPECT_THROW(SousFamille(99, "Master"), EExceptionReferencementInvalide);
    // The sub-family "LICENCE 1" still refers to this family. Once that sub-family is deleted, the
    // same call succeeds.
    EXPECT_THROW(familles->SupprimerArticle(options), EExceptionReferencementArticleSurSuppression);
    sousFamilles->SupprimerArticle(autre);
    EXPECT_NO_THROW(familles->SupprimerArticle(options));
}

TEST_F(Familles, ANewFamilyIsPublishedAndBelongsToItsMaker) {
    TypeCopieUtilisateur u;
    // The copy stands for user 3 through NoOriginal; its own article number is what the families
    // store.
    u.NoOriginal = 3;
    const uint32_t copie = copies->AjouterArticle(u);
    // The user has to be set before InitialiserArticle, which fills in the owner from the user
    // connected at that moment.
    b.Connecte->Numero = 3;
    TypeFamille f;
    f.Nom = "reste";
    f.Genres = {GF::GF_Cours};
    familles->InitialiserArticle(&f);
    EXPECT_TRUE(f.Nom.isEmpty());
    EXPECT_TRUE(f.Genres.EstVide());
    EXPECT_TRUE(f.EstPublie);
    // The owner is the number of the article in the table of copies, not the user's number 3.
    EXPECT_EQ(f.Proprietaire, copie);

    const uint32_t b1 = Famille("B");
    const uint32_t a1 = Famille("A");
    // With user number 0 connected, the next family gets owner 0 and is listed under it.
    b.Connecte->Numero = 0;
    const uint32_t c1 = Famille("C");
    // The list is in number order: "B" was added first and stays ahead of "A".
    EXPECT_EQ(familles->FamillesDuProprietaire(copie), (std::vector<uint32_t>{b1, a1}));
    EXPECT_EQ(familles->FamillesDuProprietaire(0), (std::vector<uint32_t>{c1}));
    // Three families still name this copy as their owner, which blocks its deletion.
    EXPECT_THROW(copies->SupprimerArticle(copie), EExceptionReferencementArticleSurSuppression);
}

TEST_F(Familles, TheCentresFamilyAndItsInitialSubFamiliesAreProtectedWhileItsModeIsOn) {
    // Four other families come first, so that the centre's family gets number 5; the ASSERT ends
    // the test if it does not.
    for (int i = 1; i <= 4; ++i) Famille(QStringLiteral("F%1").arg(i));
    const uint32_t cfa = Famille("CFA");
    ASSERT_EQ(cfa, 5u);
    const uint32_t initiale = SousFamille(cfa, "Apprentis");
    const uint32_t ajoutee = SousFamille(cfa, "Ajoutée");
    const uint32_t ailleurs = SousFamille(1, "Apprentis");
    familles->SetNumeroFamilleCFA(cfa);
    // The result tells whether the sub-family was newly added to the protected ones: true the
    // first time, false when it is already there.
    EXPECT_TRUE(sousFamilles->AjouterSousFamilleProtegee(initiale));
    EXPECT_FALSE(sousFamilles->AjouterSousFamilleProtegee(initiale));
    // Protected, but not in the centre's family: nothing to keep.
    EXPECT_TRUE(sousFamilles->AjouterSousFamilleProtegee(ailleurs));

    // One row holds the state of the mode and the answer expected for each article, the same for
    // modifying and for deleting.
    struct Cas {
        const char* quoi;
        bool activation;
        bool famille5, autreFamille, initiale, ajoutee, ailleurs;
    };
    // A sub-family is kept only when three things hold: the mode is on, it is in the protected
    // list, and it belongs to the centre's family. "Ajoutée" fails the second and "ailleurs" the
    // third, so both stay free in either mode.
    for (const Cas& c : {Cas{"mode off", false, true, true, true, true, true},
                         Cas{"mode on", true, false, true, false, true, true}}) {
        SCOPED_TRACE(c.quoi);
        // The articles do not change between the two cases, so the answers depend on the mode at
        // the time of the question.
        configuration->SetActivationCFA(c.activation);
        EXPECT_EQ(familles->EstModifiable(cfa), c.famille5);
        EXPECT_EQ(familles->EstSupprimable(cfa), c.famille5);
        EXPECT_EQ(familles->EstModifiable(1), c.autreFamille);
        EXPECT_EQ(familles->EstSupprimable(1), c.autreFamille);
        EXPECT_EQ(sousFamilles->EstModifiable(initiale), c.initiale);
        EXPECT_EQ(sousFamilles->EstSupprimable(initiale), c.initiale);
        EXPECT_EQ(sousFamilles->EstModifiable(ajoutee), c.ajoutee);
        EXPECT_EQ(sousFamilles->EstSupprimable(ajoutee), c.ajoutee);
        EXPECT_EQ(sousFamilles->EstSupprimable(ailleurs), c.ailleurs);
    }
    // With the mode on, the question about a sub-family that does not exist is an error.
    EXPECT_THROW(sousFamilles->EstSupprimable(99), EExceptionArticleInexistant);

    // Without a centre's family, nothing is protected, family 0 included.
    familles->SetNumeroFamilleCFA(0);
    EXPECT_TRUE(familles->EstSupprimable(cfa));
    // 0 is also the value for "no centre's family", so this shows that the two are not taken for a
    // match.
    EXPECT_TRUE(familles->EstSupprimable(0));
    EXPECT_TRUE(sousFamilles->EstSupprimable(initiale));
}

TEST_F(Familles, EmptyingForgetsTheCentresArticlesUnlessTheTransactionIsRolledBack) {
    const uint32_t cfa = Famille("CFA");
    const uint32_t initiale = SousFamille(cfa, "Apprentis");
    // This is done before any transaction, so it belongs to the state that the rollback below
    // brings back.
    familles->SetNumeroFamilleCFA(cfa);
    sousFamilles->AjouterSousFamilleProtegee(initiale);

    // Each table has its own transaction and keeps its own part of the state: the family number in
    // one, the protected list in the other. Both must be opened and rolled back for the two to
    // stay in step.
    familles->DebuterTransaction();
    sousFamilles->DebuterTransaction();
    // The sub-families go first, because they refer to the families.
    sousFamilles->Vider();
    familles->Vider();
    EXPECT_EQ(familles->NumeroFamilleCFA(), 0u);
    EXPECT_EQ(sousFamilles->SousFamillesProtegees().Count(), 0);
    sousFamilles->AnnulerTransaction();
    familles->AnnulerTransaction();
    EXPECT_EQ(familles->NumeroFamilleCFA(), cfa);
    EXPECT_TRUE(sousFamilles->SousFamillesProtegees().Contains(initiale));
    EXPECT_EQ(sousFamilles->NombreArticles(), 1);

    // Without a transaction, emptying is final: the articles, the family number and the protected
    // list are all gone.
    sousFamilles->Vider();
    familles->Vider();
    EXPECT_EQ(familles->NumeroFamilleCFA(), 0u);
    EXPECT_EQ(sousFamilles->SousFamillesProtegees().Count(), 0);

    // Setting them is undone by a rollback as well.
    familles->DebuterTransaction();
    sousFamilles->DebuterTransaction();
    // Both tables are empty by now, so these numbers name no article; the two calls take them
    // without an exception.
    familles->SetNumeroFamilleCFA(cfa);
    sousFamilles->AjouterSousFamilleProtegee(initiale);
    sousFamilles->AnnulerTransaction();
    familles->AnnulerTransaction();
    EXPECT_EQ(familles->NumeroFamilleCFA(), 0u);
    EXPECT_EQ(sousFamilles->SousFamillesProtegees().Count(), 0);
}
