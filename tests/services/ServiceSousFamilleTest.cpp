// The sub-family service on a generated planning in service.
#include <gtest/gtest.h>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Famille.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationFamille.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetTablesMatieres.h"
#include "services/registry/ProxiesServicesLocauxOV.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/NetBaseFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;

// Changes go through the sub-family service, and their effect is read from two tables of the same
// base: Table for the sub-families themselves and Relations for their links to courses. Each test
// starts with one family for courses, Famille, under which it creates its sub-families. The last
// test of the file does not use this fixture, since it needs an empty base.
class ServiceSousFamilleTest : public testing::Test {
protected:
    // The body runs once all the members are built, so S is ready and Famille, though declared
    // last, already exists when the family service writes the new number into it. The family is
    // opened to the course kind because the tests link its sub-families to courses.
    ServiceSousFamilleTest() {
        ServiceDeLaBaseRequis<IServiceFamille>(*S.Liste())
            ->Creer({TypeGenreFamilles::GF_Cours}, u"Rythmes"_qs, Famille);
    }
    test::TPlanningServicesCours S;
    Ref<IServiceSousFamille> SousFamilles = ServiceDeLaBaseRequis<IServiceSousFamille>(*S.Liste());
    TXiSousFamille* Table = S.Base().ObjetRequis<TXiSousFamille>();
    TXiRelationFamille* Relations = S.Base().ObjetRequis<TXiRelationFamille>();
    TNumero<TXiFamille> Famille;
};

TEST_F(ServiceSousFamilleTest, ASubFamilyIsMadeInALiveFamilyAndRenamed) {
    TNumero<TXiSousFamille> n;
    SousFamilles->Creer(u"Matin"_qs, Famille, n);
    // The service hands the new number back through n, and the row must point to the family it was
    // created in.
    EXPECT_EQ(Table->GetPointeurArticleExistant(n)->NumeroFamille, Famille);
    SousFamilles->ModifierNom(n, u"Aube"_qs);
    EXPECT_EQ(Table->GetPointeurArticleExistant(n)->Nom, u"Aube"_qs);
    const int32_t avant = Table->NombreArticles();
    TNumero<TXiSousFamille> autre;
    // Neither number belongs to a family: 0 is the empty reference and 987654 was never given out.
    // Both must throw, and the unchanged count below shows that no orphan row was left behind.
    for (const uint32_t famille : {0u, 987654u})
        EXPECT_THROW(SousFamilles->Creer(u"Soir"_qs, famille, autre), EExceptionArticleInexistant) << famille;
    EXPECT_EQ(Table->NombreArticles(), avant);
}

TEST_F(ServiceSousFamilleTest, DeletingASubFamilyRemovesItsFamilyLinksOnly) {
    TNumero<TXiSousFamille> matin, soir;
    TNumero<TXiRelationFamille> r;
    SousFamilles->Creer(u"Matin"_qs, Famille, matin);
    SousFamilles->Creer(u"Soir"_qs, Famille, soir);
    const Ref<IServiceFamille> familles = ServiceDeLaBaseRequis<IServiceFamille>(*S.Liste());
    // matin is linked to two courses and soir to one of them, so CoursPose carries both
    // sub-families. Deleting matin must then remove one link of that course and spare the other.
    for (const uint32_t cours : {S.P.CoursPose, S.P.CoursNonPose})
        familles->AjouterSousFamilleAElement(matin, TypeGenreFamilles::GF_Cours, cours, r);
    // r is only there to receive the number of each new link; it is overwritten by each call and
    // not read.
    familles->AjouterSousFamilleAElement(soir, TypeGenreFamilles::GF_Cours, S.P.CoursPose, r);
    ASSERT_EQ(Relations->RelationsDeSousFamille(matin).size(), 2u);

    SousFamilles->Supprimer(matin);
    EXPECT_FALSE(Table->ArticleExiste(matin));
    EXPECT_TRUE(Relations->RelationsDeSousFamille(matin).empty());
    EXPECT_EQ(Relations->SousFamillesDElement(S.P.CoursPose, TypeGenreFamilles::GF_Cours),
              std::vector<uint32_t>{soir});
    // Over an array, the one already gone is reported and the other deleted.
    const Ref<IResultat> res =
        SousFamilles->SupprimerTableau({matin, soir}, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    // The partial failure is reported through a non-null result that carries the message, not
    // through an exception as in the single calls.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->GetMessage(), u"Erreur(s) lors de la suppression d'un tableau d'articles");
    EXPECT_FALSE(Table->ArticleExiste(soir));
    EXPECT_TRUE(Relations->SousFamillesDElement(S.P.CoursPose, TypeGenreFamilles::GF_Cours).empty());
}

TEST_F(ServiceSousFamilleTest, AConsultantChangesNothing) {
    TNumero<TXiSousFamille> n;
    // Has to come before the consultation user connects, since creating is one of the calls
    // refused afterwards.
    SousFamilles->Creer(u"Matin"_qs, Famille, n);
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.ConnecterConsultation(&S.Base());
    TNumero<TXiSousFamille> autre;
    EXPECT_EQ(MessageRefus([&] { SousFamilles->Creer(u"Soir"_qs, Famille, autre); }),
              u"Droits insuffisants"_qs);
    EXPECT_EQ(MessageRefus([&] { SousFamilles->ModifierNom(n, u"Aube"_qs); }), u"Droits insuffisants"_qs);
    EXPECT_EQ(MessageRefus([&] { SousFamilles->Supprimer(n); }), u"Droits insuffisants"_qs);
    // One read settles two refusals: the row still exists, so it was not deleted, and it is still
    // called "Matin", so it was not renamed.
    EXPECT_EQ(Table->GetPointeurArticleExistant(n)->Nom, u"Matin"_qs);
}

// The initial rows of the course kinds and of the CFA sub-families, now that their
// services answer: created on an empty base, found again on the next pass.
TEST(ServicesInitiauxMatieres, TheInitialKindsAndCFASubFamiliesAreCreatedThroughTheirServices) {
    DeclarerFormesNetMatieres();
    std::unique_ptr<TBaseXiOV> base = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
    // The net base is given a plain pointer to base, so base must outlive it. Declaring base first
    // ensures this even if an assertion ends the test early.
    auto netBase = std::make_unique<TNetBaseOV>(
        0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0, base.get());
    netBase->SetVersion({10, 0, 0}, true);
    netBase->SetProxiesLocaux(std::make_unique<TProxiesServicesLocauxServeurOV>(base.get(), netBase.get()));
    auto* typologies = base->Objet<TXiTypologieCours>();
    auto* sousFamilles = base->Objet<TXiSousFamille>();
    // Turned on before any row is created, because the family and sub-families expected below are
    // those of the CFA.
    base->Objet<TParametresConfiguration>()->SetActivationCFA(true);
    // The same creation runs twice on one base. The first pass fills it and the second must find
    // the rows again: duplicates would raise the counts above 5.
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second);
        // Families come before sub-families, because a sub-family is created inside a family that
        // must already exist.
        for (const TClasse* c : {typologies->ClasseTable(), base->Objet<TXiFamille>()->ClasseTable(),
                                 sousFamilles->ClasseTable()})
            base->CreerArticlesInitiaux(c, false);
        EXPECT_EQ(typologies->NombreArticles(), 5);
        for (const char16_t* nom : TypologiesCoursInitiales())
            EXPECT_NE(typologies->ChercherParNom(QString::fromUtf16(nom)), 0u)
                << QString::fromUtf16(nom).toStdString();
        // "Aucun" must be the default kind and must also belong to the set of initial kinds.
        EXPECT_EQ(typologies->TypologieParDefaut(), typologies->ChercherParNom(u"Aucun"_qs));
        EXPECT_TRUE(typologies->TypologiesInitiales().Contains(typologies->TypologieParDefaut()));
        const uint32_t cfa = base->Objet<TXiFamille>()->NumeroFamilleCFA();
        // Stops the test here if the CFA family is missing, as the lookup that follows would have
        // no family to search.
        ASSERT_NE(cfa, 0u);
        const std::vector<uint32_t> sf = sousFamilles->SousFamillesDeFamille(cfa);
        EXPECT_EQ(sf.size(), 5u);
        for (const uint32_t n : sf) EXPECT_TRUE(sousFamilles->SousFamillesProtegees().Contains(n));
    }
    // The proxies were built with pointers to both bases, so they are dropped first, then the net
    // base, and base goes last at the end of the test.
    netBase->SetProxiesLocaux(nullptr);
    netBase.reset();
    // Forms are registered outside any base and would outlast this test, so they are taken out
    // again by tag.
    for (const char16_t* tag : {u"MATIERE", u"FAMILLE", u"SOUSFAMILLE", u"TYPOLOGIECOURS", u"PONDERATION"})
        RetirerFormeNetTableOV(QString::fromUtf16(tag));
}

}  // namespace
}  // namespace orv
