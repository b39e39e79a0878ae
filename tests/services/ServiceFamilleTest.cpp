/*
 * Checks how families and their sub-families class elements, mostly by writing through the family
 * service and reading the family, sub-family and relation tables back. The shared fixture puts one
 * family with three sub-families on a generated planning, and a journal witness records operations
 * on courses. Calls that work through a list return a result that is null when nothing failed and
 * otherwise names the rows in error; a call refused outright throws instead. Two tests outside the
 * fixture build their own base to check how the family named "CFA" is recognised.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Cours.h"
#include "model/planning/Famille.h"
#include "model/planning/RelationFamille.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetTablesMatieres.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/registry/NetFichierParametresOV.h"
#include "services/registry/ProxiesServicesLocauxOV.h"
#include "support/BaseServieVide.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/ContexteAppelEssai.h"
#include "support/NetBaseFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;

// A family of courses and rooms with three sub-families, on a generated planning in service.
class ServiceFamilleTest : public testing::Test {
protected:
    // The table pointers have initialisers of their own and are ready before this body runs. The
    // family must be created before its sub-families, because each of them stores its number.
    ServiceFamilleTest() {
        Familles = ServiceDeLaBaseRequis<IServiceFamille>(*S.Liste());
        Familles->Creer({TypeGenreFamilles::GF_Cours, TypeGenreFamilles::GF_Salles}, u"Rythmes"_qs, Famille);
        for (const char16_t* nom : {u"Matin", u"Soir", u"Week-end"}) {
            TypeSousFamille s;
            // Fills the row with its starting values, so it has to come before the fields set
            // below, which it could otherwise overwrite.
            TableSousFamilles->InitialiserArticle(&s);
            s.NumeroFamille = Famille;
            s.Nom = QString::fromUtf16(nom);
            // Kept in creation order: index 0 is "Matin", 1 "Soir" and 2 "Week-end". The tests
            // refer to the sub-families by these positions.
            SousFamilles.push_back(TableSousFamilles->AjouterArticle(s));
        }
    }
    // The sub-families the element is in, ascending.
    std::vector<uint32_t> Classement(uint32_t AElement, TypeGenreFamilles AGenre) {
        // Sorted so that comparisons don't depend on the order in which the relations are found.
        // Expected lists must therefore be written in ascending number too.
        std::vector<uint32_t> v = Relations->SousFamillesDElement(AElement, AGenre);
        std::sort(v.begin(), v.end());
        return v;
    }

    // Must stay first: the tables and the default course below are all taken from it.
    test::TPlanningServicesCours S;
    test::TJournalCoursTemoin Journal;
    Ref<IServiceFamille> Familles;
    TXiFamille* TableFamilles = S.Base().ObjetRequis<TXiFamille>();
    TXiSousFamille* TableSousFamilles = S.Base().ObjetRequis<TXiSousFamille>();
    TXiRelationFamille* Relations = S.Base().ObjetRequis<TXiRelationFamille>();
    TNumero<TXiFamille> Famille;
    std::vector<uint32_t> SousFamilles;
    uint32_t Cours = S.P.CoursPose;
};

TEST_F(ServiceFamilleTest, AnElementIsClassedOnlyUnderAKindItsFamilyAllows) {
    TNumero<TXiRelationFamille> r;
    Familles->AjouterSousFamilleAElement(SousFamilles[0], TypeGenreFamilles::GF_Cours, Cours, r);
    EXPECT_NE(r, 0u);
    // The course-family operation, journalled on the course.
    EXPECT_EQ(int(TypeOperationUtilisateur::TO_CoursFamille), 48);
    // Fatal, because back() on an empty vector is undefined behaviour.
    ASSERT_FALSE(Journal.Entrees.empty());
    EXPECT_EQ(Journal.Entrees.back(), std::pair(TypeOperationUtilisateur::TO_CoursFamille, Cours));
    // The family was created for courses and rooms only, so neither of these kinds is among its
    // own. The kind is refused with its own message, different from the one a parent course gets
    // below.
    for (const auto genre : {TypeGenreFamilles::GF_Eleves, TypeGenreFamilles(8)})
        EXPECT_EQ(
            test::MessageRefus([&] { Familles->AjouterSousFamilleAElement(SousFamilles[1], genre, 1, r); }),
            u"Contexte d'appel incorrect");
    EXPECT_EQ(test::MessageRefus([&] {
                  Familles->AjouterSousFamilleAElement(SousFamilles[1], TypeGenreFamilles::GF_Cours,
                                                       S.P.CoursParent, r);
              }),
              u"Modification impossible");
    // The refused calls left no trace: only the first classing is there.
    EXPECT_EQ(Classement(Cours, TypeGenreFamilles::GF_Cours), std::vector<uint32_t>{SousFamilles[0]});

    // Emptied so that the count below covers the removal alone, which must write exactly one
    // entry.
    Journal.Entrees.clear();
    Familles->EnleverSousFamilleAElement(SousFamilles[0], TypeGenreFamilles::GF_Cours, Cours);
    EXPECT_TRUE(Classement(Cours, TypeGenreFamilles::GF_Cours).empty());
    EXPECT_EQ(Journal.Entrees.size(), 1u);
}

TEST_F(ServiceFamilleTest, GreenTicksAreSetGreyOnesKeptAndTheOthersCleared) {
    TNumero<TXiRelationFamille> r;
    Familles->AjouterSousFamilleAElement(SousFamilles[0], TypeGenreFamilles::GF_Cours, Cours, r);
    Familles->AjouterSousFamilleAElement(SousFamilles[1], TypeGenreFamilles::GF_Cours, Cours, r);
    // The first list holds the green ticks, the second the grey ones. The course starts in
    // sub-families 0 and 1: 2 is green and gets added, 0 is grey and stays, 1 is in neither list
    // and is removed, which leaves 0 and 2.
    const Ref<IResultat> res = Familles->AffecterSousFamillesElements(
        TypeGenreFamilles::GF_Cours, {Cours}, {SousFamilles[2]}, {SousFamilles[0]},
        TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    EXPECT_FALSE(res);
    EXPECT_EQ(Classement(Cours, TypeGenreFamilles::GF_Cours),
              (std::vector<uint32_t>{SousFamilles[0], SousFamilles[2]}));
    // Neither green nor grey: every classing of that kind goes.
    Familles->AffecterSousFamillesElements(TypeGenreFamilles::GF_Cours, {Cours}, {}, {},
                                           TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    EXPECT_TRUE(Classement(Cours, TypeGenreFamilles::GF_Cours).empty());
    // A parent course among the elements is reported against the sub-family.
    const Ref<IResultat> refus = Familles->AffecterSousFamillesElements(
        TypeGenreFamilles::GF_Cours, {S.P.CoursParent}, {SousFamilles[1]}, {},
        TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    // Fatal, since the result is used on the next line and would be null had nothing failed.
    ASSERT_TRUE(refus);
    EXPECT_EQ(Supports<IResultatOperationTableau>(refus)->ArticlesEnErreur(),
              TCardinalDynArray{SousFamilles[1]});
}

TEST_F(ServiceFamilleTest, AFamilyKeepsAtLeastOneKindAndEveryKindItStillUses) {
    const auto option = TypeOptionOperationTableau::OOT_ContinuerSiErreur;
    // The first list adds kinds, the second removes them. No room is classed in this family, so
    // the room kind goes without an error and only courses remain.
    EXPECT_FALSE(Familles->ModifierGenres(Famille, {}, {TypeGenreFamilles::GF_Salles}, option));
    // The last kind: refused, nothing changed.
    EXPECT_EQ(test::MessageRefus(
                  [&] { Familles->ModifierGenres(Famille, {}, {TypeGenreFamilles::GF_Cours}, option); }),
              u"Modification impossible");
    EXPECT_EQ(TableFamilles->GetPointeurArticleExistant(Famille)->Genres,
              TypeGenresFamilles{TypeGenreFamilles::GF_Cours});
    // A kind that still classes a course: reported, kept, and the rest done.
    TNumero<TXiRelationFamille> r;
    Familles->AjouterSousFamilleAElement(SousFamilles[0], TypeGenreFamilles::GF_Cours, Cours, r);
    // Subjects are added although courses can't be removed, so the family ends with both kinds and
    // is itself the row in error.
    const Ref<IResultat> res = Familles->ModifierGenres(Famille, {TypeGenreFamilles::GF_Matieres},
                                                        {TypeGenreFamilles::GF_Cours}, option);
    ASSERT_TRUE(res);
    EXPECT_EQ(Supports<IResultatOperationTableau>(res)->ArticlesEnErreur(), TCardinalDynArray{Famille});
    EXPECT_EQ(TableFamilles->GetPointeurArticleExistant(Famille)->Genres,
              (TypeGenresFamilles{TypeGenreFamilles::GF_Matieres, TypeGenreFamilles::GF_Cours}));
}

TEST_F(ServiceFamilleTest, DeletingAFamilyTakesItsClassingsAndSubFamilies) {
    TNumero<TXiRelationFamille> r;
    Familles->AjouterSousFamilleAElement(SousFamilles[0], TypeGenreFamilles::GF_Cours, Cours, r);
    // Copies the classings of the first course to the second, so that the deletion has relations
    // of two elements to clear.
    Familles->DupliquerPourLElementDuGenre(Cours, TypeGenreFamilles::GF_Cours, S.P.CoursNonPose);
    EXPECT_EQ(Classement(S.P.CoursNonPose, TypeGenreFamilles::GF_Cours),
              std::vector<uint32_t>{SousFamilles[0]});
    Familles->Supprimer(Famille);
    EXPECT_FALSE(TableFamilles->ArticleExiste(Famille));
    // The numbers were kept by the fixture, so the rows can still be asked for once the family is
    // gone.
    for (uint32_t s : SousFamilles) EXPECT_FALSE(TableSousFamilles->ArticleExiste(s));
    EXPECT_TRUE(Classement(Cours, TypeGenreFamilles::GF_Cours).empty());
    EXPECT_TRUE(Classement(S.P.CoursNonPose, TypeGenreFamilles::GF_Cours).empty());
    // Over an array, a family that is no more is reported.
    const Ref<IResultat> res =
        Familles->SupprimerTableau({Famille}, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->GetMessage(), u"Erreur(s) lors de la suppression d'un tableau d'articles");
}

TEST_F(ServiceFamilleTest, AConsultantChangesNoFamily) {
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.ConnecterConsultation(&S.Base());
    // Counted before the refused calls, so that a family added in spite of a refusal would show at
    // the end.
    const auto familles = TableFamilles->NombreArticles();
    TNumero<TXiFamille> cree;
    const QString refus = u"Droits insuffisants"_qs;
    EXPECT_EQ(MessageRefus([&] { Familles->Creer({TypeGenreFamilles::GF_Cours}, u"Autre"_qs, cree); }),
              refus);
    EXPECT_EQ(MessageRefus([&] { Familles->ModifierNom(Famille, u"Tempo"_qs); }), refus);
    EXPECT_EQ(MessageRefus([&] {
                  TNumero<TXiRelationFamille> relation;
                  Familles->AjouterSousFamilleAElement(SousFamilles[0], TypeGenreFamilles::GF_Cours, Cours,
                                                       relation);
              }),
              refus);
    // Missing rights stop the whole call with an exception; the option to continue on error
    // doesn't turn them into a result.
    EXPECT_EQ(MessageRefus([&] {
                  Familles->SupprimerTableau({Famille}, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
              }),
              refus);
    EXPECT_EQ(TableFamilles->GetPointeurArticleExistant(Famille)->Nom, u"Rythmes"_qs);
    EXPECT_TRUE(Classement(Cours, TypeGenreFamilles::GF_Cours).empty());
    EXPECT_EQ(TableFamilles->NombreArticles(), familles);
}

// After a load the centre's family is found again from the table and the configuration: the
// family named "CFA" that classifies subjects, only while the centre's mode is on.
TEST(ServiceFamilleCFA, TheCentresFamilyIsFoundAgainAfterALoadOnlyWhileItsModeIsOn) {
    test::TBaseServieVide b;
    ASSERT_NO_FATAL_FAILURE(b.Creer());
    auto& familles = b.Table<TXiFamille>();
    auto& config = b.Table<TParametresConfiguration>();
    // Adds a family straight to the table, without the service, and returns its number.
    const auto ajouter = [&](const QString& ANom, TypeGenreFamilles AGenre) {
        TypeFamille f;
        familles.InitialiserArticle(&f);
        f.Nom = ANom;
        f.Genres.Inclure(AGenre);
        return familles.AjouterArticle(f);
    };
    const uint32_t cfa = ajouter(u"CFA"_qs, TypeGenreFamilles::GF_Professeurs);
    // Each case varies one condition: the wrong kind with the mode on, then the right kind with
    // the mode on, then the right kind with the mode off. Only the middle one must find the
    // family.
    const struct {
        bool Mode;
        TypeGenreFamilles Genre;
        bool Trouvee;
    } cas[] = {{true, TypeGenreFamilles::GF_Professeurs, false},
               {true, TypeGenreFamilles::GF_Matieres, true},
               {false, TypeGenreFamilles::GF_Matieres, false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.Mode << int(c.Genre));
        TypeFamille f = *familles.GetPointeurArticleExistant(cfa);
        // Replaces the whole set, so that no kind is left over from the previous case.
        f.Genres = TypeGenresFamilles{c.Genre};
        familles.ModifierArticle(cfa, &f);
        config.SetActivationCFA(c.Mode);
        // Sets the opposite of what is expected, 0 where the family must be found and its number
        // where it must not. The calculation therefore has to change the value in every case, and
        // one that did nothing would fail.
        familles.SetNumeroFamilleCFA(c.Trouvee ? 0 : cfa);
        CalculerFamillesCFA(&b.Base());
        EXPECT_EQ(familles.NumeroFamilleCFA(), c.Trouvee ? cfa : 0u);
    }
}

// The initial-rows step of the families, now that the family service answers.
TEST(ServiceFamilleInitiaux, AFamilyCCCAOfSubjectsIsRenamedCFAAndBecomesTheCFAFamily) {
    DeclarerFormesNetMatieres();
    std::unique_ptr<TBaseXiOV> base = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
    const test::TAppelEssai serveur(base.get(), AppelantServeur());  // the test's own work on the base
    // Holds a raw pointer to the base, so it has to be destroyed before it, as the end of the test
    // does.
    auto netBase = std::make_unique<TNetBaseOV>(
        0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0, base.get());
    netBase->SetVersion({10, 0, 0}, true);
    // The proxies are built on both bases and are owned by the net base.
    netBase->SetProxiesLocaux(std::make_unique<TProxiesServicesLocauxServeurOV>(base.get(), netBase.get()));
    auto* familles = base->Objet<TXiFamille>();
    TypeFamille ccca;
    familles->InitialiserArticle(&ccca);
    ccca.Nom = u"CCCA"_qs;
    ccca.Genres.Inclure(TypeGenreFamilles::GF_Matieres);
    const uint32_t n = familles->AjouterArticle(ccca);
    // Runs the step for the family table alone, after the "CCCA" row was added, so that there is a
    // row to rename.
    base->CreerArticlesInitiaux(familles->ClasseTable(), true);
    // Read under the number of the added row: that same row was renamed, not replaced by a new
    // one.
    EXPECT_EQ(familles->GetPointeurArticleExistant(n)->Nom, u"CFA"_qs);
    EXPECT_EQ(familles->NumeroFamilleCFA(), n);
    // Taken down in the reverse order of construction: first the proxies, which were given a
    // pointer to the net base, then the net base itself, while the base is still alive.
    netBase->SetProxiesLocaux(nullptr);
    netBase.reset();
    // Removes the net forms by tag so that they don't outlast this test. The checks above are
    // non-fatal, so this clean-up is reached even when one of them fails.
    for (const char16_t* tag : {u"MATIERE", u"FAMILLE", u"SOUSFAMILLE", u"TYPOLOGIECOURS", u"PONDERATION"})
        RetirerFormeNetTableOV(QString::fromUtf16(tag));
}

}  // namespace
}  // namespace orv
