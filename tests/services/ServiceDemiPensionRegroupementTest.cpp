// The half-board, hourly-cost and course-grouping services on a generated planning in
// service.
#include <gtest/gtest.h>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/planning/Cours.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;

// gtest builds a new fixture for each test, so S is constructed again and one test's changes to
// its base do not carry over to the next.
class ServiceDemiPensionRegroupementTest : public testing::Test {
protected:
    test::TPlanningServicesCours S;
};

// The service is the only writer here and the parameter block bloc is read directly, so each check
// shows what was really stored.
TEST_F(ServiceDemiPensionRegroupementTest, TheKindsOfResourcesSwitchTheHalfBoardOnAndOff) {
    auto* bloc = S.Base().ObjetRequis<TParametresDemiPension>();
    const Ref<IServiceDemiPension> service = ServiceDeLaBaseRequis<IServiceDemiPension>(*S.Liste());
    TypeGenresRessourcesEx genres;
    genres.Inclure(TypeGenreRessourceEx::ClasseEx);
    genres.Inclure(TypeGenreRessourceEx::ProfesseurEx);
    // No call sets the activation itself: a set with two kinds turns it on, and the empty set
    // further down turns it off.
    service->ModifierGenresRessources(genres);
    EXPECT_TRUE(bloc->Activation());
    EXPECT_EQ(bloc->GenresRessources(), genres);
    service->ModifierGenresRessources({});
    EXPECT_FALSE(bloc->Activation());
    EXPECT_TRUE(bloc->GenresRessources().EstVide());

    service->ModifierPausePlace(2, 7);
    service->ModifierPauseActive(2, true);
    EXPECT_EQ(bloc->GetPausePlace(2), 7);
    EXPECT_TRUE(bloc->GetPauseActive(2));
    // Index 2 is accepted above, while index 5 is out of range and raises instead of being
    // ignored.
    EXPECT_THROW(service->ModifierPauseActive(5, true), ERangeError);

    // The restricted user is connected last, because the calls above need rights that this profile
    // lacks.
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.ConnecterConsultation(&S.Base());
    EXPECT_EQ(MessageRefus([&] { service->ModifierActivation(true); }), u"Droits insuffisants"_qs);
    // The activation was already off after the empty set, so a value still false shows that the
    // refused call wrote nothing.
    EXPECT_FALSE(bloc->Activation());
}

TEST_F(ServiceDemiPensionRegroupementTest, AnHourlyCostExistsOnceAndStaysWhileATeacherRefersToIt) {
    auto* couts = S.Base().ObjetRequis<TXiCoutHoraire>();
    auto* ressources = S.Base().ObjetRequis<TXiRessource>();
    const Ref<IServiceCoutHoraire> service = ServiceDeLaBaseRequis<IServiceCoutHoraire>(*S.Liste());
    TNumero<TXiCoutHoraire> utilise, libre;
    service->Creer(42.5, utilise);
    service->Creer(30, libre);
    EXPECT_EQ(couts->GetPointeurArticleExistant(utilise)->Valeur, 42.5);
    TNumero<TXiCoutHoraire> doublon;
    // 42.5 already exists as utilise, so a second creation with the same value raises.
    EXPECT_ANY_THROW(service->Creer(42.5, doublon));
    service->Modifier(libre, 31.25);
    EXPECT_EQ(couts->GetPointeurArticleExistant(libre)->Valeur, 31.25);

    const uint32_t professeur = S.P.Professeurs.at(0);
    // The record is copied, changed and written back through the table, which makes utilise a
    // referenced cost while libre stays unreferenced.
    TypeRessource p = *ressources->GetPointeurArticleExistant(professeur);
    p.CoutHoraireDefaut = utilise;
    ressources->ModifierArticle(professeur, p);
    // With the continue option the failure on utilise, first in the list, does not stop the
    // deletion of libre, and the non-null result reports that failure.
    const Ref<IResultat> r =
        service->SupprimerTableau({utilise, libre}, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    ASSERT_TRUE(r);
    EXPECT_TRUE(couts->ArticleExiste(utilise));
    EXPECT_FALSE(couts->ArticleExiste(libre));
    EXPECT_THROW(service->Modifier(libre, 1), EExceptionArticleInexistant);

    // The costs ask for their own right, which a modification group lacks by default.
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.ConnecterGroupe(&S.Base(), GA_Modif, DroitsEnOctets(DroitsParDefautModification));
    EXPECT_EQ(MessageRefus([&] { service->Modifier(utilise, 50); }), u"Droits insuffisants"_qs);
    EXPECT_EQ(couts->GetPointeurArticleExistant(utilise)->Valeur, 42.5);
}

TEST_F(ServiceDemiPensionRegroupementTest, AGroupingKeepsEightCharactersAndOneInUseStays) {
    auto* table = S.Base().ObjetRequis<TXiRegroupementCours>();
    auto* cours = S.Base().ObjetRequis<TXiCours>();
    const Ref<IServiceRegroupementCours> service =
        ServiceDeLaBaseRequis<IServiceRegroupementCours>(*S.Liste());
    TNumero<TXiRegroupementCours> n;
    service->Creer(u"Amphithéâtre"_qs, n);
    // The name has twelve characters; the first eight, "Amphithé", are stored, and the creation is
    // not refused for the excess.
    EXPECT_EQ(QString(table->GetPointeurArticleExistant(n)->Nom), u"Amphithé"_qs);

    const uint32_t c = S.P.Cours.at(0);
    // Gives the course the grouping passed in; 0 stands for none and so releases the previous one.
    const auto porter = [&](uint32_t ARegroupement) {
        TypeCours t = *cours->GetPointeurArticleExistant(c);
        t.NumeroRegroupement = ARegroupement;
        cours->ModifierArticle(c, t);
    };
    porter(n);
    EXPECT_EQ(MessageRefus([&] { service->Supprimer(n); }), u"L'élement est déjà affecté"_qs);
    EXPECT_TRUE(table->ArticleExiste(n));
    // Once the only course using it lets go, the same deletion that was refused above is accepted.
    porter(0);
    service->Supprimer(n);
    EXPECT_FALSE(table->ArticleExiste(n));
    // A second deletion fails because the article is gone, with a different exception from the
    // in-use refusal.
    EXPECT_THROW(service->Supprimer(n), EExceptionArticleInexistant);
}

}  // namespace
}  // namespace orv
