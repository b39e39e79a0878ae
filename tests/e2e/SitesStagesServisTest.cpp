// The site and internship services as clients reach them: over loopback, through the
// registry the served base hands out, on a generated planning.
#include <gtest/gtest.h>

#include "e2e/PlanningMinusculeServi.h"
#include "foundation/types/Resultat.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Ressource.h"
#include "model/planning/Stage.h"
#include "model/reference/Site.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// Refus carries the class of the refusal as well as its message, so a test can tell which rule
// turned the call down. Table reads the served base directly to check the effect.
class SitesStagesServisTest : public test::TPlanningMinusculeServiTest {
protected:
    template <class T>
    T& Table() const {
        return *Banc.BaseServie()->ObjetRequis<T>();
    }
    // "class: message" of the refusal; empty when the call went through.
    template <class I, class F>
    QString Refus(F&& AAppel) {
        return Client->ClasseEtMessageRefus<I>(std::forward<F>(AAppel));
    }
    // Creates a site as a client would and returns its number. A refusal is recorded with EXPECT,
    // because gtest's ASSERT macros cannot be used in a function that returns a value. The test
    // then goes on, and n stays 0 if the call did not fill it.
    uint32_t CreerSite(const QString& ANom) {
        uint32_t n = 0;
        EXPECT_EQ(Refus<IServiceSite>([&](TProxyServiceInvocable& s) {
                      AppelerDistant<&IServiceSite::Creer>(s, ANom, TColor(0xFF), n);
                  }),
                  QString());
        return n;
    }
};

TEST_F(SitesStagesServisTest, SitesAreJoinedByTravelRecordsAndADeletedSiteSendsItsRoomsToTheDefault) {
    auto& sites = Table<TXiSite>();
    auto& trajets = Table<TXiTrajetSite>();
    // The counts below rest on starting with a single site. Each ordered pair of sites has its
    // travel record, so n sites need n × (n - 1): none for one site, 2 for two, 6 for three.
    ASSERT_EQ(sites.NombreArticles(), 1);
    const uint32_t defaut = sites.GetSiteParDefaut(cGenreDemandeSiteSalle);
    ASSERT_NE(defaut, 0u);
    const int32_t avant = trajets.NombreArticles();
    const uint32_t annexe = CreerSite(u"Annexe"_qs);
    const uint32_t troisieme = CreerSite(u"Campus nord"_qs);
    ASSERT_NE(troisieme, 0u);
    EXPECT_EQ(trajets.NombreArticles(), avant + 6);
    // The records made with a site start with a travel time of zero, in both directions.
    for (const uint32_t t : trajets.ListerTrajetsDeSite(troisieme))
        EXPECT_EQ(trajets.GetPointeurArticleExistant(t)->DureeTrajet, 0);
    // Two other sites, with one record there and one back for each, make four.
    EXPECT_EQ(trajets.ListerTrajetsDeSite(troisieme).size(), 4u);

    // Designating the site that is already the default is refused.
    EXPECT_EQ(Refus<IServiceSite>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceSite::ModifierParDefaut>(s, defaut);
              }),
              u"TResultatBaseAffectationSiteParDefaut: Pour modifier le site par défaut, vous devez désigner "
              u"le nouveau."_qs);

    // A room of the annex goes to the default site with the annex.
    auto& ressources = Table<TXiRessource>();
    std::vector<uint32_t> salles;
    ressources.ListerSallesDeSite(defaut, salles);
    ASSERT_FALSE(salles.empty());
    // Works on a copy of the row and writes it back whole, so the room's other fields stay as they
    // were.
    TypeRessource salle = *ressources.GetPointeurArticleExistant(salles.front());
    salle.NumeroSite = annexe;
    ressources.ModifierArticle(salles.front(), salle);
    EXPECT_EQ(Refus<IServiceSite>(
                  [&](TProxyServiceInvocable& s) { AppelerDistant<&IServiceSite::Supprimer>(s, annexe); }),
              QString());
    EXPECT_FALSE(sites.ArticleExiste(annexe));
    // The room must have been moved to a site that exists, not left with the number of the deleted
    // one.
    EXPECT_EQ(ressources.GetPointeurArticleExistant(salles.front())->NumeroSite, defaut);
    EXPECT_TRUE(trajets.ListerTrajetsDeSite(annexe).empty());
    // Two sites remain, so 2 × 1 = 2 records: the four that touched the annex went with it, 6 - 4
    // = 2.
    EXPECT_EQ(trajets.NombreArticles(), avant + 2);
}

TEST_F(SitesStagesServisTest, AnInternshipsDateRangesTravelAndAReversedRangeIsRefused) {
    auto& stages = Table<TXiStage>();
    auto& dates = Table<TXiDatesDeStage>();
    ASSERT_GT(stages.NombreArticles(), 0);
    const uint32_t stage = stages.ListeNumeros().front();
    // Reads the ranges afresh from the served base, in the order the table lists them. The
    // comparisons below depend on that order as well as on the values.
    const auto lire = [&] {
        std::vector<TypeIntervalDateTime> lues;
        for (const uint32_t d : dates.GetDatesDuStage(stage)) {
            const TypeDatesDeStage& r = *dates.GetPointeurArticleExistant(d);
            lues.emplace_back(r.DateDebut, r.DateFin);
        }
        return lues;
    };
    // What began before the year stays, the new ranges follow.
    const TDateTime premiere = Table<TParametresTemps>().PremiereDate();
    std::vector<TypeIntervalDateTime> attendues;
    // Must be computed before the call, which replaces the ranges. The start alone decides: a
    // range that begins before the first date is kept even if it ends after it.
    for (const TypeIntervalDateTime& d : lire())
        if (d.DateDebut < premiere) attendues.push_back(d);
    // Dates count in days, so these run from day 20 to 40 and from day 50 to 70 after the first
    // date. Neither begins before it, and they do not overlap.
    const TIntervalDatetimeDynArray nouvelles{{premiere + 20, premiere + 40}, {premiere + 50, premiere + 70}};
    attendues.insert(attendues.end(), nouvelles.begin(), nouvelles.end());
    EXPECT_EQ(Refus<IServiceStage>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceStage::ModifierDates>(s, stage, nouvelles);
              }),
              QString());
    EXPECT_EQ(lire(), attendues);

    EXPECT_EQ(Refus<IServiceStage>([&](TProxyServiceInvocable& s) {
                  // This range starts on day 90 and ends on day 80.
                  AppelerDistant<&IServiceStage::ModifierDates>(
                      s, stage, TIntervalDatetimeDynArray{{premiere + 90, premiere + 80}});
              }),
              u"TResultatBaseContexteIncorrect: Contexte d'appel incorrect"_qs);
    // The expected list is the one from the accepted call: a refused change must not have removed
    // the old ranges before failing.
    EXPECT_EQ(lire(), attendues);
}

}  // namespace
}  // namespace orv
