// Establishments, their kinds, letterheads and print formats: the main establishment and
// the main letterhead, the unique keys, the defaults and the print formats' file names.
#include <gtest/gtest.h>

#include "model/planning/Etablissement.h"
#include "model/planning/FichierExterne.h"
#include "support/BaseReferences.h"

using namespace orv;

namespace {

// GoogleTest builds a new fixture for each test, so articles and numbers never carry over from one
// test to the next.
class Etablissements : public ::testing::Test {
protected:
    // The fields are set after InitialiserArticle, so that the test's values replace the defaults.
    // Rank 0 is the main establishment and rank 1 a secondary one; kind 0 means no kind and is
    // accepted by AjouterArticle.
    uint32_t Etablissement(const QString& nom, const QString& rne, uint32_t rang = 1, uint32_t genre = 0) {
        TypeEtablissement e;
        etablissements->InitialiserArticle(&e);
        e.Nom = nom;
        e.NumeroRNE = rne;
        e.RangEtablissement = rang;
        e.NumeroGenreEtablissement = genre;
        return etablissements->AjouterArticle(e);
    }
    // The default origin gives an ordinary letterhead, which can be deleted. Passing
    // OCE_Pre_Principal asks for the main one, which the table accepts only once.
    uint32_t Entete(const QString& libelle,
                    TypeOrigineCreationEntete origine = TypeOrigineCreationEntete::OCE_Utilisateur) {
        TypeEnteteCP e;
        entetes->InitialiserArticle(&e);
        e.Libelle = libelle;
        e.OrigineCreation = origine;
        return entetes->AjouterArticle(e);
    }
    uint32_t Fichier(const QString& chemin) {
        TypeFichierExterne f;
        f.CheminRelatif = chemin;
        return fichiers->AjouterArticle(f);
    }
    // The file is added first, because the format stores its number. Its path comes from the name
    // and the kind: "Semaine" gives "Semaine" as a personal format and "Semaine.mimp" as a model,
    // so the two can exist side by side.
    uint32_t Format(const QString& nom, TypeGenreFormatImpression genre, TDateTime date) {
        TypeFormatImpression f{0, nom, genre, Fichier(NomFichierFormat(nom, genre)), date};
        return formats->AjouterArticle(f);
    }

    // Members are initialised in the order of their declaration, so b has to stay above the
    // pointers that are obtained from it.
    test::TBaseReferences b{{"TXiEtablissement", "TXiEntete", "TXiFormatImpression"}};
    TXiGenreEtablissement* genres = b.Table<TXiGenreEtablissement>();
    TXiEtablissement* etablissements = b.Table<TXiEtablissement>();
    TXiEntete* entetes = b.Table<TXiEntete>();
    TXiFormatImpression* formats = b.Table<TXiFormatImpression>();
    TXiFichierExterne* fichiers = b.Table<TXiFichierExterne>();
};

}  // namespace

TEST_F(Etablissements, TheMainEstablishmentIsFoundOrMadeAndIsNeverDeletable) {
    // The secondary one is added first and gets the lower number, so the main one can only be
    // found by its rank 0, not by its place in the table.
    const uint32_t secondaire = Etablissement("Annexe", "0750001A", 1);
    const uint32_t premier = Etablissement("Siège", "0750002B", 0);
    EXPECT_EQ(etablissements->InitialiserEtablissementPrincipal(), premier);
    EXPECT_FALSE(etablissements->EstSupprimable(premier));
    EXPECT_TRUE(etablissements->EstSupprimable(secondaire));

    // Emptied, nothing is protected until the initial step runs again, which then makes one.
    etablissements->Vider();
    // 0 stands for no main establishment.
    EXPECT_EQ(etablissements->NumeroEtablissementPrincipal(), 0u);
    // With no article of rank 0 left to find, the call adds one itself and returns its number. The
    // readings below check the default name, the rank 0 and the origin it gives.
    const uint32_t cree = etablissements->InitialiserEtablissementPrincipal();
    TypeEtablissement e;
    etablissements->LireArticle(cree, e);
    EXPECT_EQ(e.Nom, GetNomEtablissementParDefaut());
    EXPECT_EQ(e.RangEtablissement, 0u);
    EXPECT_EQ(e.OrigineConstruction, TypeOrigineConstruction::OC_NouvelleBase);
    EXPECT_FALSE(etablissements->EstSupprimable(cree));
}

TEST_F(Etablissements, TheMainEstablishmentOutlivesARollback) {
    etablissements->DebuterTransaction();
    // The table is empty here, so the call creates article n inside the transaction. The rollback
    // removes the article but leaves its number remembered, so that number can name an article
    // that no longer exists. The main letterhead behaves differently: its number is restored by a
    // rollback.
    const uint32_t n = etablissements->InitialiserEtablissementPrincipal();
    etablissements->AnnulerTransaction();
    EXPECT_FALSE(etablissements->ArticleExiste(n));
    EXPECT_EQ(etablissements->NumeroEtablissementPrincipal(), n);
}

TEST_F(Etablissements, RegistrationNumbersAreUniqueTheEmptyOneToo) {
    Etablissement("A", "0750001A");
    EXPECT_THROW(Etablissement("B", "0750001A"), EExceptionCreationImpossible);
    // An empty number counts as a value like the others: one establishment may have it, the second
    // is refused, and a search for "" finds the first.
    const uint32_t sansNumero = Etablissement("C", "");
    EXPECT_THROW(Etablissement("D", ""), EExceptionCreationImpossible);
    EXPECT_EQ(etablissements->ChercherParNumeroRNE(""), sansNumero);
}

TEST_F(Etablissements, AKindInUseIsKeptAndListsItsEstablishments) {
    TypeGenreEtablissement lycee{0, u"Lycée"};
    const uint32_t genre = genres->AjouterArticle(lycee);
    // Names are compared without regard to case, accented letters included, so "LYCÉE" is a
    // duplicate of "Lycée".
    TypeGenreEtablissement doublon{0, u"LYCÉE"};
    EXPECT_THROW(genres->AjouterArticle(doublon), EExceptionCreationImpossible);
    EXPECT_EQ(genres->ChercherParLibelle("Lycée"), genre);

    const uint32_t a = Etablissement("A", "1", 1, genre);
    const uint32_t c = Etablissement("C", "3", 1, genre);
    // This one has no kind, so it must not appear in the list of the kind's establishments below.
    Etablissement("B", "2", 1, 0);
    EXPECT_EQ(etablissements->EtablissementsDuGenre(genre), (std::vector<uint32_t>{a, c}));
    EXPECT_FALSE(genres->EstSupprimable(genre));
    // The kind is held by both articles, so it becomes deletable only once the second has gone
    // too.
    etablissements->SupprimerArticle(a);
    etablissements->SupprimerArticle(c);
    EXPECT_TRUE(genres->EstSupprimable(genre));
    // Only one kind was stored, so genre + 1 names none. A number without an article is refused,
    // whereas 0 was accepted for "B" above.
    EXPECT_THROW(Etablissement("E", "5", 1, genre + 1), EExceptionReferencementInvalide);
}

TEST(EtablissementTextes, RanksOriginsAndFormatFileNames) {
    EXPECT_EQ(RangEtablissementEnString(0), "Principal");
    EXPECT_EQ(RangEtablissementEnString(1), "Secondaire");
    // A rank other than 0 and 1 gives an empty text here, not an error.
    EXPECT_EQ(RangEtablissementEnString(2), "");
    EXPECT_EQ(OrigineConstructionEnString(TypeOrigineConstruction::OC_NouvelleBase), "NouvelleBase");
    EXPECT_EQ(OrigineConstructionEnString(TypeOrigineConstruction::OC_AUTRE), "Autre");
    // The model's name gets the ".mimp" extension, while the personal format's name is used as it
    // stands.
    EXPECT_EQ(NomFichierFormat("Emploi du temps", TypeGenreFormatImpression::GFI_Modele),
              "Emploi du temps.mimp");
    EXPECT_EQ(NomFichierFormat("Emploi du temps", TypeGenreFormatImpression::GFI_FormatPerso),
              "Emploi du temps");
}

TEST_F(Etablissements, TheMainLetterheadIsUniqueProtectedAndRestoredByARollback) {
    const uint32_t utilisateur = Entete("Service scolarité");
    // A user's letterhead already exists, yet it is not taken for the main one: a new article is
    // made with its own label and the origin OCE_Pre_Principal. The second call below finds that
    // article again.
    const uint32_t principale = entetes->InitialiserEntetePrincipale();
    TypeEnteteCP e;
    entetes->LireArticle(principale, e);
    EXPECT_EQ(e.Libelle, "Principal");
    EXPECT_EQ(e.OrigineCreation, TypeOrigineCreationEntete::OCE_Pre_Principal);
    EXPECT_EQ(entetes->InitialiserEntetePrincipale(), principale);  // found, not made again
    EXPECT_FALSE(entetes->EstSupprimable(principale));
    EXPECT_TRUE(entetes->EstSupprimable(utilisateur));

    // Only one main letterhead; names are unique.
    EXPECT_THROW(Entete("Autre", TypeOrigineCreationEntete::OCE_Pre_Principal), EExceptionCreationImpossible);
    EXPECT_THROW(Entete("service SCOLARITÉ"), EExceptionCreationImpossible);

    entetes->DebuterTransaction();
    // The number can be pointed at another existing letterhead. As this happens inside a
    // transaction, the rollback puts the former number back.
    entetes->SetNumeroEntetePrincipale(utilisateur);
    entetes->AnnulerTransaction();
    EXPECT_EQ(entetes->NumeroEntetePrincipale(), principale);

    entetes->Vider();
    // After Vider both the remembered number and the search answer 0, and no new main letterhead
    // appears until InitialiserEntetePrincipale is called again.
    EXPECT_EQ(entetes->NumeroEntetePrincipale(), 0u);
    EXPECT_EQ(entetes->ChercherEntetePrincipale(), 0u);
}

TEST_F(Etablissements, LetterheadDefaults) {
    TypeEnteteCP e;
    // An old label is left in the record to show that InitialiserArticle clears what was there, so
    // a record can be used again.
    e.Libelle = "vieux";
    entetes->InitialiserArticle(&e);
    EXPECT_TRUE(e.Libelle.isEmpty());
    EXPECT_EQ(e.OrigineCreation, TypeOrigineCreationEntete::OCE_Utilisateur);
    EXPECT_TRUE(e.AfficherLeLogo && e.AfficherLeTexte && e.Proportions && e.AffichageADroite &&
                e.AffichageCadre);
    EXPECT_EQ(e.AutorisationTexte, (TypeLogoAutorisationTexte{true, true, true, true, true}));
    EXPECT_EQ(e.Height, (TypeLogoTaille{9, 9, 8, 8, 8}));
    EXPECT_EQ(e.Style, (TypeLogoStyle{2, 2, 0, 1, 0}));
    EXPECT_EQ(e.TailleR, 84u);
    EXPECT_EQ(e.TailleB, 84u);
    // The default colours equal a value-initialised TypeLogoCouleur.
    EXPECT_EQ(e.Couleur, (TypeLogoCouleur{}));
    EXPECT_TRUE(e.Logo.isEmpty());
}

TEST_F(Etablissements, PrintFormatsAreUniquePerKindAndListedMostRecentFirst) {
    const uint32_t ancien = Format("Semaine", TypeGenreFormatImpression::GFI_FormatPerso, 45000);
    const uint32_t recent = Format("Mois", TypeGenreFormatImpression::GFI_FormatPerso, 46000);
    // This has the same name as the first format but another kind, so it is no duplicate.
    const uint32_t modele = Format("Semaine", TypeGenreFormatImpression::GFI_Modele, 47000);
    // Within a kind the name is compared without regard to case. The date differs from that of
    // "Semaine", so the date plays no part in the key.
    EXPECT_THROW(Format("semaine", TypeGenreFormatImpression::GFI_FormatPerso, 40000),
                 EExceptionCreationImpossible);
    EXPECT_EQ(formats->ChercherFormat(TypeGenreFormatImpression::GFI_Modele, "Semaine"), modele);
    // The dates run against the order of addition: 46000 comes before 45000. The model, dated
    // 47000, is left out because of its kind.
    EXPECT_EQ(formats->FormatsDuGenreParDate(TypeGenreFormatImpression::GFI_FormatPerso),
              (std::vector<uint32_t>{recent, ancien}));

    // The file is mandatory and kept while a format holds it.
    TypeFormatImpression sansFichier{0, "Jour", TypeGenreFormatImpression::GFI_FormatPerso, 0, 1};
    EXPECT_THROW(formats->AjouterArticle(sansFichier), EExceptionReferencementInvalide);
    TypeFormatImpression f;
    // Format returns only the format's number, so the article is read back to learn which file it
    // holds.
    formats->LireArticle(modele, f);
    EXPECT_THROW(fichiers->SupprimerArticle(f.NumeroFichierExterne),
                 EExceptionReferencementArticleSurSuppression);
}
