// The reference-table services of holidays, weightings, course groupings, families and
// hourly costs as clients reach them: over loopback, through the registry the served base
// hands out, on a generated planning.
#include <gtest/gtest.h>

#include "e2e/PlanningMinusculeServi.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cours.h"
#include "model/planning/Famille.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/StatutProfesseur.h"
#include "model/reference/Calendrier.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/ContexteAppelEssai.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

class TablesReferenceServiesTest : public test::TPlanningMinusculeServiTest {
protected:
    template <class T>
    T& Table() const {
        return *Banc.BaseServie()->ObjetRequis<T>();
    }
};

TEST_F(TablesReferenceServiesTest, AClientMergesHolidaysAndIsRefusedAWeightingAboveTenAndAGroupingInUse) {
    {
        const test::TAppelEssai serveur(Banc.BaseServie(), AppelantServeur());  // the setup
        for (const uint32_t n : Table<TXiJourFerie>().ListeNumeros())
            Table<TXiJourFerie>().SupprimerArticle(n);
    }
    uint32_t premier = 0, fusion = 0;
    const TDateTime mai = EncodeDate(2013, 5, 1);
    EXPECT_EQ(Client->ClasseEtMessageRefus<IServiceJourFerie>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceJourFerie::Ajouter>(s, mai, mai, premier);
        AppelerDistant<&IServiceJourFerie::Ajouter>(s, mai + 1, mai + 4, fusion);
    }),
              QString());
    // Numbers come back as the client's copy numbers its rows: the served row has its ident.
    fusion = Table<TXiJourFerie>().NumeroParIdent(
        Client->CopieBase()->ObjetRequis<TXiJourFerie>()->IdentParNumero(fusion));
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
    {
        const test::TAppelEssai serveur(Banc.BaseServie(), AppelantServeur());  // the setup
        cours.ModifierArticle(c, t);
    }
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

// The families, which no right of the usage profile covers, and the hourly costs, which
// have a right of their own: a consultant changes no family, and a modifier whose group
// lacks the costs' right (as a modification group does by default) creates no cost.
TEST_F(TablesReferenceServiesTest, AConsultantCreatesNoFamilyAndAModifierWithoutTheCostsRightNoCost) {
    const auto creerFamille = [](test::TClientEssai& AClient) {
        return AClient.ClasseEtMessageRefus<IServiceFamille>([&](TProxyServiceInvocable& s) {
            uint32_t cree = 0;
            AppelerDistant<&IServiceFamille::Creer>(s, TypeGenresFamilles{TypeGenreFamilles::GF_Cours},
                                                    u"Rythmes"_qs, cree);
        });
    };
    const QString refus = u"TResultatBaseDroitsInsuffisants: Droits insuffisants"_qs;
    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    auto lecteur = Banc.Client(u"LECTEUR"_qs, u"lecture"_qs);
    ASSERT_TRUE(lecteur);
    const int32_t familles = Table<TXiFamille>().NombreArticles();
    EXPECT_EQ(creerFamille(*lecteur), refus);
    EXPECT_EQ(Table<TXiFamille>().NombreArticles(), familles);
    EXPECT_EQ(creerFamille(*Client), QString());
    EXPECT_EQ(Table<TXiFamille>().NombreArticles(), familles + 1);

    const int32_t couts = Table<TXiCoutHoraire>().NombreArticles();
    EXPECT_EQ(Client->ClasseEtMessageRefus<IServiceCoutHoraire>([&](TProxyServiceInvocable& s) {
        uint32_t cree = 0;
        AppelerDistant<&IServiceCoutHoraire::Creer>(s, 42.5, cree);
    }),
              refus);
    EXPECT_EQ(Table<TXiCoutHoraire>().NombreArticles(), couts);
}

}  // namespace
}  // namespace orv
