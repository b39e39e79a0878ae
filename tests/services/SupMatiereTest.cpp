// The subject of a label: found, else made through the subject service.
#include <gtest/gtest.h>

#include <functional>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ServicesPlanning.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "services/tables/SupMatiere.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

TEST(SupMatiere, ALabelFindsTheSubjectTheFirstCallMade) {
    test::TPlanningServicesCours S;
    TXiMatiere* matieres = S.Base().ObjetRequis<TXiMatiere>();
    // The count before any call is the reference for telling a subject that was found from one
    // that was made.
    const int32_t avant = matieres->NombreArticles();
    // An empty label gives the default without touching the table.
    EXPECT_EQ(MatiereParLibelle(S.Base(), QString(), 77, 0), 77u);
    // The default, 77, came back without a row being added, so an empty label never creates a
    // nameless subject.
    EXPECT_EQ(matieres->NombreArticles(), avant);

    const uint32_t premiere = MatiereParLibelle(S.Base(), LibelleMatiereAPreciser(), 77, 0x00FF00);
    // Getting the default back here would mean that nothing was created, and the reads below would
    // look at the wrong row.
    ASSERT_NE(premiere, 77u);
    EXPECT_EQ(matieres->GetPointeurArticleExistant(premiere)->Libelle, u"Matière à préciser"_qs);
    EXPECT_EQ(matieres->GetPointeurArticleExistant(premiere)->CouleurMatiere, 0x00FF00);
    // The same label gives the same number even with another colour: the label alone decides. The
    // count then confirms that two calls added a single row.
    EXPECT_EQ(MatiereParLibelle(S.Base(), LibelleMatiereAPreciser(), 77, 0), premiere);
    EXPECT_EQ(matieres->NombreArticles(), avant + 1);
}

TEST(SupMatiere, ASubjectInUseIsOneACourseTeachesOrThatIsNoSubject) {
    test::TPlanningServicesCours S;
    // The subject is read from a course of the planning, so at least one course is sure to teach
    // it.
    const uint32_t enseignee =
        S.Base().ObjetRequis<TXiCours>()->GetPointeurArticleExistant(S.P.CoursPose)->NumeroMatiere;
    EXPECT_TRUE(MatiereEstUtilisee(S.Base(), enseignee));
    EXPECT_TRUE(MatiereEstUtilisee(S.Base(), 0));
    // This label is new, so the call creates the subject on the spot and no course can refer to it
    // yet.
    EXPECT_FALSE(MatiereEstUtilisee(S.Base(), MatiereParLibelle(S.Base(), u"Libre"_qs, 0, 0)));
}

// Each field's wrapper writes through the service and says so; a refusal of the service
// (a user without the right) answers false and leaves the subject as it was.
TEST(SupMatiere, EachFieldWrapperWritesThroughTheServiceOrAnswersFalse) {
    test::TPlanningServicesCours S;
    TXiMatiere* matieres = S.Base().ObjetRequis<TXiMatiere>();
    const uint32_t m = MatiereParLibelle(S.Base(), u"Chimie essai"_qs, 0, 0);
    // The default passed above is 0, so any other number means that the subject exists.
    ASSERT_NE(m, 0u);
    using Ecriture = std::function<bool(TBaseXiOV&, uint32_t)>;
    using Lecture = std::function<bool(const TypeMatiere&)>;
    // Each case pairs a write with a check that the value is there. The values must differ from
    // those of the new subject, as "Chimie" does from "Chimie essai", or the check after a refusal
    // would already be true.
    const struct {
        const char* Nom;
        Ecriture Ecrire;
        Lecture Ecrit;
    } cas[] = {
        {"Code", [](TBaseXiOV& b, uint32_t n) { return ModifierCodeMatiereParService(b, n, u"CH"_qs); },
         [](const TypeMatiere& x) { return x.CodeMatiere == u"CH"_qs; }},
        {"Libelle",
         [](TBaseXiOV& b, uint32_t n) { return ModifierLibelleMatiereParService(b, n, u"Chimie"_qs); },
         [](const TypeMatiere& x) { return x.Libelle == u"Chimie"_qs; }},
        {"NomComplet",
         [](TBaseXiOV& b, uint32_t n) {
             return ModifierNomCompletMatiereParService(b, n, u"Chimie générale"_qs);
         },
         [](const TypeMatiere& x) { return x.NomComplet == u"Chimie générale"_qs; }},
        {"Identifiant",
         [](TBaseXiOV& b, uint32_t n) { return ModifierIdentifiantMatiereParService(b, n, u"CHIM-01"_qs); },
         [](const TypeMatiere& x) { return x.Identifiant == u"CHIM-01"_qs; }},
        {"Coeff", [](TBaseXiOV& b, uint32_t n) { return ModifierCoeffMatiereParService(b, n, 250); },
         [](const TypeMatiere& x) { return x.CoeffCCCA == 250; }},
        {"MaxHeuresJour",
         [](TBaseXiOV& b, uint32_t n) { return ModifierMaxHeuresJourMatiereParService(b, n, 2); },
         [](const TypeMatiere& x) { return x.MaxHeuresJour == 2; }},
        {"MaxHeuresHebdo",
         [](TBaseXiOV& b, uint32_t n) { return ModifierMaxHeuresHebdoMatiereParService(b, n, 6); },
         [](const TypeMatiere& x) { return x.MaxHeuresHebdo == 6; }},
    };
    {
        // Lives only in this block: leaving it ends the consulting connection, so the second loop
        // can write. The refusals have to come first, because after successful writes the fields
        // would already hold the expected values.
        test::TBaseUtilisateursEssai utilisateurs;
        utilisateurs.ConnecterConsultation(&S.Base());
        for (const auto& c : cas) {
            EXPECT_FALSE(c.Ecrire(S.Base(), m)) << c.Nom;
            EXPECT_FALSE(c.Ecrit(*matieres->GetPointeurArticleExistant(m))) << c.Nom;
        }
    }
    for (const auto& c : cas) {
        // The same writes now succeed, which shows that the earlier false came from the user's
        // rights and not from the values.
        EXPECT_TRUE(c.Ecrire(S.Base(), m)) << c.Nom;
        EXPECT_TRUE(c.Ecrit(*matieres->GetPointeurArticleExistant(m))) << c.Nom;
    }
}

TEST(SupMatiere, ASubjectIsPublishedByItsFlagAndANonSubjectIsNot) {
    test::TPlanningServicesCours S;
    const uint32_t m = MatiereParLibelle(S.Base(), u"Publiée"_qs, 0, 0);
    // A subject just created is published without anything being asked for.
    EXPECT_TRUE(MatiereEstPubliee(S.Base(), m));
    ServiceDeLaBaseRequis<IServiceMatiere>(*S.Liste())->ModifierPublication(m, false);
    EXPECT_FALSE(MatiereEstPubliee(S.Base(), m));
    EXPECT_FALSE(MatiereEstPubliee(S.Base(), 0));
    // An unknown number answers false, like 0, and does not raise.
    EXPECT_FALSE(MatiereEstPubliee(S.Base(), 999999));
}

}  // namespace
}  // namespace orv
