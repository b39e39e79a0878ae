// The site service on the tiny generated planning in service: travel records kept for every
// ordered pair of sites, the one default site, and a deletion that moves rooms and courses.
#include <gtest/gtest.h>

#include <functional>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cours.h"
#include "model/planning/Ressource.h"
#include "model/reference/Site.h"
#include "services/tables/ServiceSite.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServiceCours.h"

namespace orv {
namespace {

// Each test works on its own generated planning: changes go through Service, while results are
// read straight from the tables Sites and Trajets of the same base, so a wrong answer by the
// service cannot hide what it stored. Creer, Marques, Duree and SiteDe condense those reads into
// values that can be compared. Tests that count travel records or marks rely on the planning
// starting with a single site, Defaut, which carries the default mark.
class ServiceSiteTest : public testing::Test {
protected:
    uint32_t Creer(const QString& ANom) {
        TNumero<TXiSite> n;
        Service->Creer(ANom, TColor(0x123456), n);
        return n;
    }
    // Collects the number of each marked site instead of stopping at the first, so one comparison
    // with a one-element vector shows both which site is the default and that no second one is
    // marked.
    std::vector<uint32_t> Marques() const {
        std::vector<uint32_t> m;
        for (const uint32_t s : Sites->ListeNumeros())
            if (Sites->GetPointeurArticleExistant(s)->EstParDefaut) m.push_back(s);
        return m;
    }
    // Reads the directed record from a to b. ChercherTrajet gives 0 when there is none, which is
    // turned into -1000 so that a missing record cannot pass for a travel time of zero.
    int32_t Duree(uint32_t a, uint32_t b) {
        const uint32_t t = Trajets->ChercherTrajet(a, b);
        return t ? Trajets->GetPointeurArticleExistant(t)->DureeTrajet : -1000;
    }
    uint32_t SiteDe(uint32_t ARessource) const {
        return Pl.Ressources->GetPointeurArticleExistant(ARessource)->NumeroSite;
    }

    // Must stay the first data member: the pointers, the service and Defaut below are initialised
    // from it, in declaration order.
    test::TPlanningServiceCours Pl;
    TXiSite* Sites = Pl.B.ObjetRequis<TXiSite>();
    TXiTrajetSite* Trajets = Pl.B.ObjetRequis<TXiTrajetSite>();
    Ref<IServiceSite> Service = ServiceDeLaBaseRequis<IServiceSite>(*Pl.Liste());
    uint32_t Defaut = Pl.P.Sites.at(0);
};

TEST_F(ServiceSiteTest, ANewSiteGetsATravelRecordOfTimeZeroToAndFromEveryOtherSite) {
    // The counts below depend on this start. With n sites there are n × (n - 1) ordered pairs: the
    // second site adds 2 records, and the third adds 4 more, hence avant + 6.
    ASSERT_EQ(Sites->NombreArticles(), 1);
    const int32_t avant = Trajets->NombreArticles();
    const uint32_t deux = Creer(u"Campus nord"_qs);
    EXPECT_EQ(Trajets->NombreArticles(), avant + 2);
    const uint32_t trois = Creer(u"Un nom de site bien plus long que trente"_qs);
    EXPECT_EQ(Trajets->NombreArticles(), avant + 6);
    for (const auto& [a, b] : {std::pair{Defaut, trois}, {trois, Defaut}, {deux, trois}, {trois, deux}})
        EXPECT_EQ(Duree(a, b), 0) << a << "→" << b;
    const TypeSite& site = *Sites->GetPointeurArticleExistant(trois);
    // The 40 characters given were cut to the first 30, and the thirtieth is the space after
    // "long", which is kept.
    EXPECT_EQ(site.Nom.VersChaine(), u"Un nom de site bien plus long "_qs);
    EXPECT_EQ(site.Couleur, TColor(0x123456));
    EXPECT_FALSE(site.EstParDefaut);

    // Each direction keeps its own time.
    Service->ModifierDureeTrajet(Trajets->ChercherTrajet(deux, trois), 25);
    EXPECT_EQ(Duree(deux, trois), 25);
    EXPECT_EQ(Duree(trois, deux), 0);
    Service->ModifierCouleur(deux, TColor(0xFF));
    Service->ModifierNom(deux, u"Campus sud"_qs);
    EXPECT_EQ(Sites->GetNomSite(deux), u"Campus sud"_qs);
    EXPECT_EQ(Sites->GetCouleurSite(deux), TColor(0xFF));
    // Number 0 stands for no record, as in Duree, so the call must throw.
    EXPECT_THROW(Service->ModifierDureeTrajet(0, 5), EExceptionArticleInexistant);
}

TEST_F(ServiceSiteTest, TheDefaultMarkMovesOnlyToAnotherSiteAndStaysOnOne) {
    ASSERT_EQ(Marques(), std::vector<uint32_t>{Defaut});
    // Naming the site that already holds the mark is refused. The helper returns the refusal's
    // class and its message joined by a colon, so both are checked at once.
    EXPECT_EQ(test::ClasseEtMessageRefus([&] { Service->ModifierParDefaut(Defaut); }),
              u"TResultatBaseAffectationSiteParDefaut: Pour modifier le site par défaut, vous devez "
              u"désigner le nouveau."_qs);
    const uint32_t autre = Creer(u"Annexe"_qs);
    Service->ModifierParDefaut(autre);
    EXPECT_EQ(Marques(), std::vector<uint32_t>{autre});
    EXPECT_THROW(Service->ModifierParDefaut(999999), EExceptionArticleInexistant);
    // The failed call must not have cleared the former mark on its way: an unknown number leaves
    // autre as the default.
    EXPECT_EQ(Marques(), std::vector<uint32_t>{autre});

    // A base without a default site gets one: there is no former mark to clear.
    TypeSite s = *Sites->GetPointeurArticleExistant(autre);
    // The mark is cleared directly in the table to reach a state with no default site at all.
    s.EstParDefaut = false;
    Sites->ModifierArticle(autre, s);
    ASSERT_TRUE(Marques().empty());
    Service->ModifierParDefaut(Defaut);
    EXPECT_EQ(Marques(), std::vector<uint32_t>{Defaut});
}

TEST_F(ServiceSiteTest, ADeletedSiteSendsItsRoomsToTheDefaultSiteAndItsCoursesToTheirRooms) {
    const uint32_t annexe = Creer(u"Annexe"_qs);
    const uint32_t autre = Creer(u"Autre"_qs);
    ASSERT_GE(Pl.P.Salles.size(), 2u);
    const uint32_t salle = Pl.P.Salles[0], voisine = Pl.P.Salles[1];
    // The two rooms are placed on different sites on purpose: salle must move when annexe goes,
    // while voisine on autre shows that rooms of other sites are left alone.
    for (const uint32_t s : {salle, voisine}) {
        TypeRessource r = *Pl.Ressources->GetPointeurArticleExistant(s);
        r.NumeroSite = s == salle ? annexe : autre;
        Pl.Ressources->ModifierArticle(s, r);
    }
    TypeCours c = Pl.Article(Pl.P.CoursPose);
    c.NumeroSite = annexe;
    Pl.Cours->ModifierArticle(Pl.P.CoursPose, c);
    // Counted once all three sites exist, so any difference seen later comes from the deletion
    // alone.
    const int32_t trajets = Trajets->NombreArticles();

    Service->Supprimer(annexe);
    EXPECT_FALSE(Sites->ArticleExiste(annexe));
    EXPECT_EQ(SiteDe(salle), Defaut);
    EXPECT_EQ(SiteDe(voisine), autre);
    // A course is not sent to the default site as a room is: its own site number is reset to 0,
    // which leaves the site to be taken from its room.
    EXPECT_EQ(Pl.Article(Pl.P.CoursPose).NumeroSite, 0u);
    // Both directions towards each of the two other sites.
    EXPECT_EQ(Trajets->NombreArticles(), trajets - 4);
    EXPECT_TRUE(Trajets->ListerTrajetsDeSite(annexe).empty());
    // A result of 0 also proves that the record between the two remaining sites still exists,
    // since a missing one would read -1000.
    EXPECT_EQ(Duree(Defaut, autre), 0);

    // The default site stays, and nothing of it moves.
    EXPECT_EQ(
        test::ClasseEtMessageRefus([&] { Service->Supprimer(Defaut); }),
        u"TResultatBaseArticleParDefaut: Le traitement n'est pas autorisé sur un article par défaut"_qs);
    EXPECT_TRUE(Sites->ArticleExiste(Defaut));
    // salle is attached to Defaut by now, so the refused deletion did have a room it could have
    // disturbed.
    EXPECT_EQ(SiteDe(salle), Defaut);
    EXPECT_EQ(Trajets->NombreArticles(), trajets - 4);
}

TEST_F(ServiceSiteTest, AConsultantChangesNoSite) {
    // Created before the read-only user connects, because the same call is refused afterwards.
    const uint32_t annexe = Creer(u"Annexe"_qs);
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.ConnecterConsultation(&Pl.B);
    const int32_t sites = Sites->NombreArticles(), trajets = Trajets->NombreArticles();
    TNumero<TXiSite> n;
    for (const auto& appel : std::initializer_list<std::function<void()>>{
             [&] { Service->Creer(u"Lecteur"_qs, 0, n); }, [&] { Service->ModifierNom(annexe, u"X"_qs); },
             [&] { Service->ModifierParDefaut(annexe); }, [&] { Service->Supprimer(annexe); }})
        EXPECT_EQ(test::ClasseEtMessageRefus(appel),
                  u"TResultatBaseDroitsInsuffisants: Droits insuffisants"_qs);
    // Together these four checks cover the four refused calls: the counts for the creation and the
    // deletion, the name for the renaming, and the mark for the change of default.
    EXPECT_EQ(Sites->NombreArticles(), sites);
    EXPECT_EQ(Trajets->NombreArticles(), trajets);
    EXPECT_EQ(Sites->GetNomSite(annexe), u"Annexe"_qs);
    EXPECT_EQ(Marques(), std::vector<uint32_t>{Defaut});
}

}  // namespace
}  // namespace orv
