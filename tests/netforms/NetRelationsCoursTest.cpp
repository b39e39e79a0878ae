#include <gtest/gtest.h>

#include "foundation/types/BinaryFormatter.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetCours.h"
#include "netforms/NetRelationsCours.h"
#include "placement/model/SupCours.h"
#include "support/GenerateurPlanning.h"
#include "support/NetBaseFactice.h"

using namespace orv;

namespace {

class NetRelationsCours : public ::testing::Test {
protected:
    void SetUp() override {
        DeclarerFormesNetCours();
        DeclarerFormesNetRelationsCours();
        P = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
        NetBase = std::make_unique<TNetBaseOV>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0, P.Base.get());
        NetBase->SetVersion({10, 0, 0, 0}, true);
        Relations = P.Base->ObjetRequis<TXiRelationCours>();
        Net = dynamic_cast<TNetRelationCours*>(NetBase->GetNetTableParNom(u"RELATIONCOURS"_qs));
        ASSERT_TRUE(Net);
    }
    void TearDown() override {
        NetBase.reset();
        for (const QString& tag : {u"COURS"_qs, u"COUTHORAIRE"_qs, u"RELATIONCOURS"_qs, u"RELATIONPARENTECOURS"_qs})
            RetirerFormeNetTableOV(tag);
    }
    test::TPlanningGenere P;
    std::unique_ptr<TNetBaseOV> NetBase;
    TXiRelationCours* Relations = nullptr;
    TNetRelationCours* Net = nullptr;
};

}  // namespace

TEST_F(NetRelationsCours, ARelationTravelsIn20BytesWithItsResourceGenre) {
    EXPECT_EQ(TailleDeclareeNet<TypeNetRelationCours>(), 20);
    EXPECT_EQ(TailleDeclareeNet<TypeNetRelationParenteCours>(), 12);
    const uint32_t n = *Relations->Numeros().begin();
    TypeRelationCours r;
    Relations->LireArticle(n, r);
    TBinaryFormatter f(TEncoding::UTF8(), true);
    Net->EcrireArticleVersFlux(&r, n, &f);
    const QByteArray o = f.GetStream()->Memoire()->Donnees();
    ASSERT_EQ(o.size(), 20);
    TBinaryFormatter g(TEncoding::UTF8(), true);
    g.GetStream()->Memoire()->Charger(o);
    TypeRelationCours lu;
    lu.Genre = TypeGenreRessource::Salle;
    Net->LireArticleDepuisFlux(&lu, &g);
    EXPECT_EQ(lu.NumeroRessource, r.NumeroRessource);
    EXPECT_EQ(lu.NumeroCours, r.NumeroCours);
    EXPECT_EQ(lu.Genre, r.Genre);
    EXPECT_EQ(lu.DomaineRelation, r.DomaineRelation);
}

TEST_F(NetRelationsCours, ALocalRelationIsRefused) {
    TypeRelationCours r;
    Relations->LireArticle(*Relations->Numeros().begin(), r);
    r.Persistance = TypePersistance::epLocale;
    TBinaryFormatter f(TEncoding::UTF8(), true);
    try {
        Net->EcrireArticleVersFlux(&r, 1, &f);
        FAIL() << "a local relation was written";
    } catch (const EExceptionSerialisationArticle& e) {
        EXPECT_EQ(e.Message(), u"Relation cours locale"_qs);
    }
}

TEST_F(NetRelationsCours, ChangingARelationMarksItsCourseModified) {
    auto* cours = P.Base->ObjetRequis<TXiCours>();
    const uint32_t n = *Relations->Numeros().begin();
    TypeRelationCours r;
    Relations->LireArticle(n, r);
    TypeCours c;
    cours->LireArticle(r.NumeroCours, c);
    c.DateModif = 0;
    BloquerHorodatageCours(false);
    cours->ModifierArticle(r.NumeroCours, c);
    BloquerHorodatageCours(true);
    const bool debutee = cours->DebuterOperation(TypeOperationUtilisateur::TO_CoursPeriodeRessource,
                                                 TypeGenreModifiant::dmUtilisateur, P.Utilisateurs[0]);
    r.DomaineRelation.AjouterSemaine(30);
    Relations->ModifierArticle(n, r);
    cours->TerminerOperation(debutee);
    cours->LireArticle(r.NumeroCours, c);
    EXPECT_GT(c.DateModif, 0);
    EXPECT_EQ(c.DerniereModif, uint32_t(TypeOperationUtilisateur::TO_CoursPeriodeRessource));
}
