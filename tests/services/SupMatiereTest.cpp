// The subject of a label: found, else made through the subject service.
#include <gtest/gtest.h>

#include "model/interfaces/ServicesPlanning.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "services/tables/SupMatiere.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

TEST(SupMatiere, ALabelFindsTheSubjectTheFirstCallMade) {
    test::TPlanningServicesCours S;
    TXiMatiere* matieres = S.Base().ObjetRequis<TXiMatiere>();
    const int32_t avant = matieres->NombreArticles();
    // An empty label gives the default without touching the table.
    EXPECT_EQ(MatiereParLibelle(S.Base(), QString(), 77, 0), 77u);
    EXPECT_EQ(matieres->NombreArticles(), avant);

    const uint32_t premiere = MatiereParLibelle(S.Base(), LibelleMatiereAPreciser(), 77, 0x00FF00);
    ASSERT_NE(premiere, 77u);
    EXPECT_EQ(matieres->GetPointeurArticleExistant(premiere)->Libelle, u"Matière à préciser"_qs);
    EXPECT_EQ(matieres->GetPointeurArticleExistant(premiere)->CouleurMatiere, 0x00FF00);
    EXPECT_EQ(MatiereParLibelle(S.Base(), LibelleMatiereAPreciser(), 77, 0), premiere);
    EXPECT_EQ(matieres->NombreArticles(), avant + 1);
}

TEST(SupMatiere, ASubjectInUseIsOneACourseTeachesOrThatIsNoSubject) {
    test::TPlanningServicesCours S;
    const uint32_t enseignee =
        S.Base().ObjetRequis<TXiCours>()->GetPointeurArticleExistant(S.P.CoursPose)->NumeroMatiere;
    EXPECT_TRUE(MatiereEstUtilisee(S.Base(), enseignee));
    EXPECT_TRUE(MatiereEstUtilisee(S.Base(), 0));
    EXPECT_FALSE(MatiereEstUtilisee(S.Base(), MatiereParLibelle(S.Base(), u"Libre"_qs, 0, 0)));
}

}  // namespace
}  // namespace orv
