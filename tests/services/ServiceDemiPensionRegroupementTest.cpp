// The half-board and course-grouping services on a generated planning in service.
#include <gtest/gtest.h>

#include "model/interfaces/AppelLocal.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/planning/Cours.h"
#include "model/planning/ReferencesCours.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;

class ServiceDemiPensionRegroupementTest : public testing::Test {
protected:
    test::TPlanningServicesCours S;
};

TEST_F(ServiceDemiPensionRegroupementTest, TheKindsOfResourcesSwitchTheHalfBoardOnAndOff) {
    auto* bloc = S.Base().ObjetRequis<TParametresDemiPension>();
    const Ref<IServiceDemiPension> service = ServiceLocalRequis<IServiceDemiPension>(*S.Liste());
    TypeGenresRessourcesEx genres;
    genres.Inclure(TypeGenreRessourceEx::ClasseEx);
    genres.Inclure(TypeGenreRessourceEx::ProfesseurEx);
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
    EXPECT_THROW(service->ModifierPauseActive(5, true), ERangeError);

    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.ConnecterConsultation(&S.Base());
    EXPECT_EQ(MessageRefus([&] { service->ModifierActivation(true); }), u"Droits insuffisants"_qs);
    EXPECT_FALSE(bloc->Activation());
}

TEST_F(ServiceDemiPensionRegroupementTest, AGroupingKeepsEightCharactersAndOneInUseStays) {
    auto* table = S.Base().ObjetRequis<TXiRegroupementCours>();
    auto* cours = S.Base().ObjetRequis<TXiCours>();
    const Ref<IServiceRegroupementCours> service = ServiceLocalRequis<IServiceRegroupementCours>(*S.Liste());
    uint32_t n = 0;
    service->Creer(u"Amphithéâtre"_qs, n);
    EXPECT_EQ(QString(table->GetPointeurArticleExistant(n)->Nom), u"Amphithé"_qs);

    const uint32_t c = S.P.Cours.at(0);
    const auto porter = [&](uint32_t ARegroupement) {
        TypeCours t = *cours->GetPointeurArticleExistant(c);
        t.NumeroRegroupement = ARegroupement;
        cours->ModifierArticle(c, t);
    };
    porter(n);
    EXPECT_EQ(MessageRefus([&] { service->Supprimer(n); }), u"L'élement est déjà affecté"_qs);
    EXPECT_TRUE(table->ArticleExiste(n));
    porter(0);
    service->Supprimer(n);
    EXPECT_FALSE(table->ArticleExiste(n));
    EXPECT_THROW(service->Supprimer(n), EExceptionArticleInexistant);
}

}  // namespace
}  // namespace orv
