// Sites, the default site, and the journeys between sites.
#include <gtest/gtest.h>

#include "model/reference/Site.h"
#include "support/BaseReferences.h"

using namespace orv;

namespace {

// GoogleTest builds a new fixture for each test, so the base starts empty and the first site added
// takes number 1.
class Sites : public ::testing::Test {
protected:
    // InitialiserArticle runs first so that the colour holds the value of a new site before the
    // name and flag are laid over it. A name already taken raises from AjouterArticle.
    uint32_t AjouterSite(const QString& nom, bool parDefaut = false) {
        TypeSite s;
        sites->InitialiserArticle(&s);
        s.Nom = nom;
        s.EstParDefaut = parDefaut;
        return sites->AjouterArticle(s);
    }
    uint32_t AjouterTrajet(uint32_t a, uint32_t b, int32_t duree = 0) {
        TypeTrajetSite t{0, a, b, duree};
        return trajets->AjouterArticle(t);
    }

    // Has to stay declared ahead of the table pointers: members are initialised in declaration
    // order, and both pointers are drawn from this base.
    test::TBaseReferences b{{"TXiTrajetSite"}};
    TXiSite* sites = b.Table<TXiSite>();
    TXiTrajetSite* trajets = b.Table<TXiTrajetSite>();
};

}  // namespace

TEST_F(Sites, ANewSiteHasNoNameTheButtonFaceColourAndIsNotTheDefault) {
    EXPECT_EQ(uint32_t(clBtnFace), 0xFF00000Fu);
    TypeSite s;
    s.Ident = 42;
    s.Nom = "Ancien";
    s.Couleur = 0x123456;
    s.EstParDefaut = true;
    sites->InitialiserArticle(&s);
    EXPECT_EQ(s.Ident, 42u);  // left as it was
    EXPECT_TRUE(s.Nom == TypeChaineCourte30());
    EXPECT_EQ(s.Couleur, clBtnFace);
    EXPECT_FALSE(s.EstParDefaut);
    // No site 5 exists; these getters answer with the values of a new site instead of raising.
    EXPECT_TRUE(sites->GetNomSite(5).isEmpty());
    EXPECT_EQ(sites->GetCouleurSite(5), clBtnFace);
}

TEST_F(Sites, TheDefaultSiteIsTheLowestFlaggedOneAndNoneForACourse) {
    EXPECT_EQ(sites->GetSiteParDefaut(cGenreDemandeSiteSalle), 0u);
    const uint32_t nord = AjouterSite("Nord");
    const uint32_t sud = AjouterSite("Sud", true);
    const uint32_t est = AjouterSite("Est", true);
    (void)est;
    struct Cas {
        uint8_t genre;
        uint32_t attendu;
    };
    // Sud is number 2 and Est number 3, both flagged, so the lower wins; a course gets 0 in spite
    // of them.
    for (const Cas& c : {Cas{cGenreDemandeSiteModeleCours, sud}, Cas{cGenreDemandeSiteCours, 0},
                         Cas{cGenreDemandeSiteSalle, sud}}) {
        SCOPED_TRACE(int(c.genre));
        EXPECT_EQ(sites->GetSiteParDefaut(c.genre), c.attendu);
    }
    EXPECT_FALSE(sites->EstSupprimable(sud));
    EXPECT_TRUE(sites->EstSupprimable(nord));
    // A number that no site has counts as deletable and as not the default.
    EXPECT_TRUE(sites->EstSupprimable(99));
    EXPECT_FALSE(sites->EstSiteParDefaut(99));

    // Moving the flag frees the old default site.
    TypeSite s;
    sites->LireArticle(sud, s);
    s.EstParDefaut = false;
    sites->ModifierArticle(sud, s);
    EXPECT_EQ(sites->GetSiteParDefaut(cGenreDemandeSiteSalle), est);
    EXPECT_TRUE(sites->EstSupprimable(sud));
    EXPECT_EQ(sites->GetNomSite(est), "Est");
}

TEST_F(Sites, NamesAreUniqueInAnyCaseTheEmptyNameIncluded) {
    AjouterSite("Centre");
    AjouterSite("");
    EXPECT_THROW(AjouterSite("CENTRE"), EExceptionCreationImpossible);
    // Unlike a null reference, an empty name is a key like the others, so a second unnamed site is
    // refused.
    EXPECT_THROW(AjouterSite(""), EExceptionCreationImpossible);
    EXPECT_EQ(sites->ChercherSiteParNom(TypeChaineCourte30(u"centre")), 1u);
    EXPECT_EQ(sites->ChercherSiteParNom(TypeChaineCourte30(u"Périphérie")), 0u);
}

TEST_F(Sites, JourneysAreOnePerOrderedPairAndHoldTheirSites) {
    const uint32_t a = AjouterSite("A"), bb = AjouterSite("B"), c = AjouterSite("C");
    const uint32_t ab = AjouterTrajet(a, bb, 20);
    const uint32_t ba = AjouterTrajet(bb, a, 25);
    // The duration is not part of the key: 30 instead of 20 does not make this another journey.
    EXPECT_THROW(AjouterTrajet(a, bb, 30), EExceptionCreationImpossible);
    const uint32_t aa = AjouterTrajet(a, a);
    const uint32_t ca = AjouterTrajet(c, a, 5);
    EXPECT_THROW(AjouterTrajet(a, 0), EExceptionReferencementInvalide);
    EXPECT_THROW(AjouterTrajet(9, a), EExceptionReferencementInvalide);

    // Journeys are listed whichever end the site is at, in number order; aa has the site at both
    // ends and still appears once.
    EXPECT_EQ(trajets->ListerTrajetsDeSite(a), (std::vector<uint32_t>{ab, ba, aa, ca}));
    EXPECT_EQ(trajets->ListerTrajetsDeSite(c), (std::vector<uint32_t>{ca}));

    // A site with journeys stays until they go.
    EXPECT_THROW(sites->SupprimerArticle(c), EExceptionReferencementArticleSurSuppression);
    trajets->SupprimerArticle(ca);
    EXPECT_NO_THROW(sites->SupprimerArticle(c));
}
