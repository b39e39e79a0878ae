// The reference-table services of holidays, weightings and course groupings as clients
// reach them: over loopback, through the registry the served base hands out, on a
// generated planning.
#include <gtest/gtest.h>

#include "model/interfaces/ServicesPlanning.h"
#include "model/planning/Cours.h"
#include "model/planning/ReferencesCours.h"
#include "model/reference/Calendrier.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

class TablesReferenceServiesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
        Client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                             QString::fromUtf16(test::MotDePasseModificationEssai));
        ASSERT_TRUE(Client);
    }
    template <class T>
    T& Table() const {
        return *Banc.BaseServie()->ObjetRequis<T>();
    }

    test::TBancServeurDonnees Banc;
    std::unique_ptr<test::TClientEssai> Client;
};

TEST_F(TablesReferenceServiesTest, AClientMergesHolidaysAndIsRefusedAWeightingAboveTenAndAGroupingInUse) {
    for (const uint32_t n : Table<TXiJourFerie>().ListeNumeros()) Table<TXiJourFerie>().SupprimerArticle(n);
    uint32_t premier = 0, fusion = 0;
    const TDateTime mai = EncodeDate(2013, 5, 1);
    EXPECT_EQ(Client->ClasseEtMessageRefus<IServiceJourFerie>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceJourFerie::Ajouter>(s, mai, mai, premier);
        AppelerDistant<&IServiceJourFerie::Ajouter>(s, mai + 1, mai + 4, fusion);
    }),
              QString());
    // Numbers come back as the rows' identifiers, the client holding no copy of the tables.
    fusion = Table<TXiJourFerie>().NumeroParIdent(fusion);
    ASSERT_TRUE(Table<TXiJourFerie>().ArticleExiste(fusion));
    EXPECT_EQ(Table<TXiJourFerie>().NombreArticles(), 1);
    EXPECT_EQ(Table<TXiJourFerie>().GetPointeurArticleExistant(fusion)->DateDebut, mai);
    EXPECT_EQ(
        Client->ClasseEtMessageRefus<IServiceJourFerie>([&](TProxyServiceInvocable& s) {
            AppelerDistant<&IServiceJourFerie::SupprimerPeriode>(s, mai + 3, mai + 2);
        }),
        u"TResultatBaseAnnulationTraitementAvecErreur: Erreur sur traitement comptabilisée dans les Echecs"_qs);

    const int32_t ponderations = Table<TXiPonderation>().NombreArticles();
    EXPECT_EQ(
        Client->ClasseEtMessageRefus<IServicePonderation>([&](TProxyServiceInvocable& s) {
            uint32_t cree = 0;
            AppelerDistant<&IServicePonderation::CreerPonderation>(s, 11, 1, cree);
        }),
        u"TResultatBaseAnnulationTraitementAvecErreur: Erreur sur traitement comptabilisée dans les Echecs"_qs);
    EXPECT_EQ(Table<TXiPonderation>().NombreArticles(), ponderations);

    uint32_t regroupement = 0;
    EXPECT_EQ(Client->ClasseEtMessageRefus<IServiceRegroupementCours>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceRegroupementCours::Creer>(s, u"Amphithéâtre"_qs, regroupement);
    }),
              QString());
    const uint32_t numero = Table<TXiRegroupementCours>().NumeroParIdent(regroupement);
    ASSERT_TRUE(Table<TXiRegroupementCours>().ArticleExiste(numero));
    auto& cours = Table<TXiCours>();
    const uint32_t c = cours.ListeNumeros().front();
    TypeCours t = *cours.GetPointeurArticleExistant(c);
    t.NumeroRegroupement = numero;
    cours.ModifierArticle(c, t);
    EXPECT_EQ(Client->ClasseEtMessageRefus<IServiceRegroupementCours>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceRegroupementCours::Supprimer>(s, regroupement);
    }),
              u"TResultatBaseElementAffecteAAutreElement: L'élement est déjà affecté"_qs);
    EXPECT_TRUE(Table<TXiRegroupementCours>().ArticleExiste(numero));

    // The other services of these tables are handed out too.
    EXPECT_TRUE(Client->Proxy<IServiceMotifAbsence>());
    EXPECT_TRUE(Client->Proxy<IServiceMotifAnnulation>());
    EXPECT_TRUE(Client->Proxy<IServiceDemiPension>());
}

}  // namespace
}  // namespace orv
