/*
 * Checks how availabilities are added to and taken from a resource through IServiceRessource, one
 * resource at a time and by arrays. The tests ask for a set of weeks, a span of days and a span of
 * places, then compare both the answer code and the rows read back with R.Entrees. Much turns on
 * the bond between a group of rooms and its room: the group bounds what the room may receive, and
 * the room bounds what the group may lose. The last test changes the protection and the caller to
 * see requests refused.
 */
#include <gtest/gtest.h>

#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresTemps.h"
#include "support/ContexteAppelEssai.h"
#include "support/PlanningServiceRessource.h"

namespace orv {
namespace {

using RMIDispo = TypeResultatModificationDisponibilite;
using GenreDispoRessource = TypeGenreDisponibilite;
using Entrees = std::vector<std::vector<int>>;

// A teacher with no entries, and a group of rooms holding one room.
class ServiceRessourceDisponibilitesTest : public testing::Test {
protected:
    // Members are initialised before this body runs, so the group and the room both exist when
    // they are related. The group comes first because it is the containing side; the number of the
    // new relation is not needed.
    ServiceRessourceDisponibilitesTest() {
        TNumero<TXiRelationRessources> cree;
        Service.CreerRelationRessources(Groupe, Salle, cree);
    }
    RMIDispo Ajouter(uint32_t ARessource, TypeDomaine ASemaines, int32_t AJour1, int32_t AJour2,
                     int32_t APlace1, int32_t APlace2,
                     GenreDispoRessource AGenre = GenreDispoRessource::GRDisponibilite) {
        // Starts from the failing value, so an expected RMI_OK must have been written by the
        // service. EXPECT_FALSE holds when the returned reference is null, which is how a call
        // without refusal ends; an exception passes through to the caller.
        RMIDispo r = RMIDispo::RMI_Erreur;
        EXPECT_FALSE(Service.AjouterUneDisponibilite(ARessource, AGenre, ASemaines, AJour1, AJour2, APlace1,
                                                     APlace2, r));
        return r;
    }
    RMIDispo Enlever(uint32_t ARessource, TypeDomaine ASemaines, int32_t AJour1, int32_t AJour2,
                     int32_t APlace1, int32_t APlace2) {
        // Starts from RMI_OK, the reverse of Ajouter, because removals are expected to answer
        // RMI_Erreur and that value must come from the service.
        RMIDispo r = RMIDispo::RMI_OK;
        EXPECT_FALSE(Service.EnleverUneDisponibilite(ARessource, GenreDispoRessource::GRDisponibilite,
                                                     ASemaines, AJour1, AJour2, APlace1, APlace2, r));
        return r;
    }

    // Must stay the first member: the initialisers below all draw on it, in declaration order.
    test::TPlanningServiceRessource R;
    IServiceRessource& Service = *R.Service;
    const int P = R.Base().ObjetRequis<TParametresTemps>()->PlacesParJour();
    uint32_t Prof = R.Nouvelle(TypeGenreRessource::Professeur, u"Neuf"_qs);
    uint32_t Groupe = R.Nouvelle(TypeGenreRessource::Salle, u"Amphis"_qs, 2);
    uint32_t Salle = R.Nouvelle(TypeGenreRessource::Salle, u"Amphi A"_qs, 1);
    TypeDomaine S1a10 = test::SemainesRessource(1, 10);
};

// A row reads as first place, last place, first week, last week, number of weeks. Places are
// numbered through the whole week as day * P + place, so places 2 to 5 of day 1 are P + 2 to P +
// 5.
TEST_F(ServiceRessourceDisponibilitesTest, DaysAndPlacesBecomeOneIntervalPerDayOrOneForTheWholeSpan) {
    EXPECT_EQ(Ajouter(Prof, S1a10, 0, 4, 2, 5), RMIDispo::RMI_OK);
    Entrees attendu;
    for (int d = 0; d < 5; ++d) attendu.push_back({d * P + 2, d * P + 5, 1, 10, 10});
    EXPECT_EQ(R.Entrees(Prof), attendu);

    const uint32_t autre = R.Nouvelle(TypeGenreRessource::Professeur, u"Autre"_qs);
    EXPECT_EQ(Ajouter(autre, S1a10, 0, 4, 0, P - 1), RMIDispo::RMI_OK);
    // Full days touch each other, so the five days form one interval from 0 to 5 * P - 1.
    EXPECT_EQ(R.Entrees(autre), (Entrees{{0, 4 * P + P - 1, 1, 10, 10}}));

    // Every removal answers RMI_Erreur, as clients have always been told.
    EXPECT_EQ(Enlever(Prof, S1a10, 1, 1, 0, P - 1), RMIDispo::RMI_Erreur);
    // The request covers the whole of day 1, of which only places 2 to 5 were held; that one
    // interval goes and four of the five remain.
    EXPECT_EQ(R.Entrees(Prof).size(), 4u);
}

TEST_F(ServiceRessourceDisponibilitesTest, LockedWeeksAreNeverTouched) {
    TypeDomaine verrou;
    verrou.AjouterSemaine(11);
    R.Base().ObjetRequis<TParametresTemps>()->SetDomaineVerrouillage(verrou);
    Ajouter(Prof, test::SemainesRessource(10, 12), 0, 0, 0, 3);
    // Week 11 is locked and left out: the row still runs from 10 to 12 but counts 2 weeks, not 3.
    EXPECT_EQ(R.Entrees(Prof), (Entrees{{0, 3, 10, 12, 2}}));
    Enlever(Prof, test::SemainesRessource(10, 12), 0, 0, 0, 3);
    EXPECT_TRUE(R.Entrees(Prof).empty());
}

TEST_F(ServiceRessourceDisponibilitesTest, ARoomOfAGroupGetsOnlyWhatItsGroupHas) {
    // The group holds places 0 to 9 of day 0 over weeks 1 to 20, the limits the cases below stay
    // within or cross.
    Ajouter(Groupe, test::SemainesRessource(1, 20), 0, 0, 0, 9);
    struct Cas {
        int32_t Jour1, Jour2, Place1, Place2;
        TypeDomaine Semaines;
        RMIDispo Attendu;
    };
    // The cases run in order on the same room and add up, so the check after the loop bears on
    // their joint result. Places 8 to 12 can give only 8 and 9, and weeks 15 to 25 only 15 to 20.
    const Cas cas[] = {
        {0, 0, 2, 5, S1a10, RMIDispo::RMI_OK},
        {0, 0, 8, 12, S1a10, RMIDispo::RMI_Partielle},                           // places beyond the group's
        {0, 0, 2, 5, test::SemainesRessource(15, 25), RMIDispo::RMI_Partielle},  // weeks beyond them
        {0, 1, 2, 5, S1a10, RMIDispo::RMI_Partielle},                            // a day the group lacks
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Place2 * 100 + c.Jour2);
        EXPECT_EQ(Ajouter(Salle, c.Semaines, c.Jour1, c.Jour2, c.Place1, c.Place2), c.Attendu);
    }
    // Only Monday, within the group's places and weeks.
    for (const std::vector<int>& e : R.Entrees(Salle)) {
        // Also rules out day 1, whose places are numbered from P.
        EXPECT_LE(e[1], 9);
        EXPECT_GE(e[2], 1);
        EXPECT_LE(e[3], 20);
    }
    // Requests made on the room leave the row of its group as it was.
    EXPECT_EQ(R.Entrees(Groupe), (Entrees{{0, 9, 1, 20, 20}}));
}

TEST_F(ServiceRessourceDisponibilitesTest, AGroupOfRoomsKeepsWhatOneOfItsRoomsStillHas) {
    Ajouter(Groupe, test::SemainesRessource(1, 20), 0, 0, 0, 9);
    Ajouter(Salle, S1a10, 0, 0, 0, 9);
    EXPECT_EQ(Enlever(Groupe, test::SemainesRessource(1, 20), 0, 0, 0, 9), RMIDispo::RMI_Erreur);
    // The room holds weeks 1 to 10, so the group loses only weeks 11 to 20 of the 20 asked for.
    EXPECT_EQ(R.Entrees(Groupe), (Entrees{{0, 9, 1, 10, 10}}));
    EXPECT_EQ(Enlever(Groupe, S1a10, 0, 0, 0, 9), RMIDispo::RMI_Partielle);  // nothing left to remove
    EXPECT_EQ(R.Entrees(Groupe), (Entrees{{0, 9, 1, 10, 10}}));
}

TEST_F(ServiceRessourceDisponibilitesTest, ArraysServeGroupsBeforeTheirRoomsOnAdditionAndAfterOnRemoval) {
    int32_t totalement = 0, partiellement = 0, proteges = 0;
    // The room is listed first on purpose. Served in that order it would find its group empty and
    // get nothing; two full successes show that the group went first.
    EXPECT_FALSE(Service.AjouterUneDisponibiliteAuTableau(
        {Salle, Groupe}, GenreDispoRessource::GRDisponibilite, S1a10, 0, 0, 0, 9, totalement, partiellement,
        proteges, TypeOptionOperationTableau::OOT_AnnulerSiErreur));
    EXPECT_EQ(std::tuple(totalement, partiellement, proteges), std::tuple(2, 0, 0));
    EXPECT_EQ(R.Entrees(Salle), (Entrees{{0, 9, 1, 10, 10}}));

    // Here the group is listed first. Served first it would keep what its room still has, so both
    // end empty only if the room is emptied before it.
    EXPECT_FALSE(Service.EnleverUneDisponibiliteDuTableau(
        {Groupe, Salle}, GenreDispoRessource::GRDisponibilite, S1a10, 0, 0, 0, 9, totalement, partiellement,
        proteges, TypeOptionOperationTableau::OOT_AnnulerSiErreur));
    // Removals answer RMI_Erreur, which no counter takes.
    EXPECT_EQ(std::tuple(totalement, partiellement, proteges), std::tuple(0, 0, 0));
    EXPECT_TRUE(R.Entrees(Salle).empty());
    EXPECT_TRUE(R.Entrees(Groupe).empty());
}

TEST_F(ServiceRessourceDisponibilitesTest, ProtectedResourcesAndPartsAreRefused) {
    TypeRessource protegee = R.Lire(Salle);
    protegee.Protection = TypeProtectionAcces::AccesProtege;
    protegee.Proprietaire = R.P().Utilisateurs.at(1);
    // Written straight to the table, so the protection is in place without passing through the
    // service under test.
    R.Ressources->ModifierArticle(Salle, protegee);
    RMIDispo r = RMIDispo::RMI_OK;
    // This refusal comes back as a result object, with the code in r, and not as an exception;
    // hence the direct call in place of Ajouter, which expects a null result.
    const Ref<IResultat> refus =
        Service.AjouterUneDisponibilite(Salle, GenreDispoRessource::GRDisponibilite, S1a10, 0, 0, 0, 3, r);
    ASSERT_TRUE(refus);
    EXPECT_EQ(refus->GetMessage(), u"Droits insuffisants");
    EXPECT_EQ(r, RMIDispo::RMI_Protege);
    int32_t totalement = 0, partiellement = 0, proteges = 0;
    // Under OOT_ContinuerSiErreur the protected room is counted in the third counter and the
    // teacher after it is still served.
    Service.AjouterUneDisponibiliteAuTableau({Salle, Prof}, GenreDispoRessource::GRDisponibilite, S1a10, 0, 0,
                                             0, 3, totalement, partiellement, proteges,
                                             TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    EXPECT_EQ(std::tuple(totalement, partiellement, proteges), std::tuple(1, 0, 1));
    EXPECT_TRUE(R.Entrees(Salle).empty());
    // These two entry points have no answer code, and word the refusal differently from
    // AjouterUneDisponibilite.
    EXPECT_EQ(test::MessageRefus([&] {
                  Service.AjouterDisponibilite(Salle, 0, 3, S1a10, GenreDispoRessource::GRDisponibilite);
              }),
              u"Article protégé");
    EXPECT_EQ(test::MessageRefus([&] { Service.SupprimerDisponibilites(Salle); }), u"Article protégé");

    EXPECT_EQ(test::MessageRefus([&] { Ajouter(R.P().TD.at(0), S1a10, 0, 0, 0, 3); }),
              u"Droits insuffisants");
    // From here to the end of the test the calls are made as user 99. The teacher accepted
    // additions in the array above, so only the change of caller explains the refusals.
    const test::TAppelEssai consultant(&R.Base(), 99u);
    EXPECT_EQ(test::MessageRefus([&] { Ajouter(Prof, S1a10, 0, 0, 0, 3); }), u"Droits insuffisants");
    EXPECT_EQ(test::MessageRefus([&] { Service.SupprimerDisponibilites(Prof); }), u"Droits insuffisants");
}

}  // namespace
}  // namespace orv
