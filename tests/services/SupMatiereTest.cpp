// The subject of a label: found, else made through the subject service.
#include <gtest/gtest.h>

#include "model/interfaces/ServicesPlanning.h"
#include "model/planning/Matiere.h"
#include "services/SupMatiere.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

// Makes each subject it is asked for, as the subject service would, and counts the calls.
class TServiceMatiereTemoin : public TObjetInterfacable, public virtual IServiceMatiere {
    ORV_INTERFACES(TObjetInterfacable, IServiceMatiere)
public:
    explicit TServiceMatiereTemoin(TXiMatiere* AMatieres) : TObjetInterfacable(false), FMatieres(AMatieres) {}
    void Creer(const QString& ACode, const QString& ALibelle, TColor ACouleur,
               uint32_t& ANumeroCree) override {
        ++Appels;
        if (Refuser) throw Exception(u"refusé"_qs);
        TypeMatiere m;
        FMatieres->InitialiserArticle(&m);
        m.CodeMatiere = ACode;
        m.Libelle = ALibelle;
        m.CouleurMatiere = ACouleur;
        ANumeroCree = FMatieres->AjouterArticle(m);
    }
    int Appels = 0;
    bool Refuser = false;

private:
    TXiMatiere* FMatieres;
};

struct SupMatiereTest : ::testing::Test {
    SupMatiereTest() : Temoin(S.Base().ObjetRequis<TXiMatiere>()) {
        static const TInterfaceDesc desc{u"IServiceMatiere"_qs, IServiceMatiere::IID, nullptr, {}};
        Ref<IProxyServiceInvocable> proxy(
            static_cast<IProxyServiceInvocable*>(Creer<TProxyGeneriqueServiceInvocable>(desc)));
        proxy->SetService(Ref<IInterface>(static_cast<IServiceMatiere*>(&Temoin)));
        S.Liste()->SetProxy(IServiceMatiere::IID, proxy);
    }
    ~SupMatiereTest() override { S.Liste()->SetProxy(IServiceMatiere::IID, nullptr); }

    test::TPlanningServicesCours S;
    TServiceMatiereTemoin Temoin;
};

TEST_F(SupMatiereTest, ALabelFindsTheSubjectTheFirstCallMade) {
    TXiMatiere* matieres = S.Base().ObjetRequis<TXiMatiere>();
    const int32_t avant = matieres->NombreArticles();
    // An empty label gives the default without touching the table.
    EXPECT_EQ(MatiereParLibelle(S.Base(), QString(), 77, 0), 77u);
    EXPECT_EQ(Temoin.Appels, 0);

    const uint32_t premiere = MatiereParLibelle(S.Base(), LibelleMatiereAPreciser(), 77, 0x00FF00);
    ASSERT_NE(premiere, 77u);
    EXPECT_EQ(matieres->GetPointeurArticleExistant(premiere)->Libelle, u"Matière à préciser"_qs);
    EXPECT_EQ(matieres->GetPointeurArticleExistant(premiere)->CouleurMatiere, 0x00FF00);
    EXPECT_EQ(MatiereParLibelle(S.Base(), LibelleMatiereAPreciser(), 77, 0), premiere);
    EXPECT_EQ(Temoin.Appels, 1);
    EXPECT_EQ(matieres->NombreArticles(), avant + 1);

    // A subject the service refuses to make leaves the default.
    Temoin.Refuser = true;
    EXPECT_EQ(MatiereParLibelle(S.Base(), LibelleMatiereReservationSalles(), 5, 0), 5u);
    EXPECT_EQ(matieres->NombreArticles(), avant + 1);
}

}  // namespace
}  // namespace orv
