/*
 * Checks how a course is split into a part inside the given weeks and a part outside them,
 * returned through Dans and Hors. A simple course becomes the parent of two new children, while a
 * child that is split keeps the inside part and gains a sibling. The tests follow what each side
 * receives: weeks, number of occurrences, placed state, and links to teacher, cursus and
 * sub-family. A null result means the split was done; refusals are read either from the returned
 * result or through MessageRefus.
 */
#include <gtest/gtest.h>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/planning/Famille.h"
#include "model/planning/RelationCoursCursus.h"
#include "model/planning/RelationFamille.h"
#include "services/courses/ServiceCoursFractionnement.h"
#include "support/PlanningServiceCours.h"

namespace orv {
namespace {

using test::SemainesRC;

class FractionnementCoursTest : public testing::Test {
protected:
    const TypeCours& Cours(uint32_t n) { return P.Article(n); }

    test::TPlanningServiceCours P;
    // Built on the service held by P, so P has to be declared first.
    TFractionnementServiceCours Fractionnement{*P.Service};
    // Start at a number other than zero, so that a refused split can be seen to reset both to 0.
    TNumero<TXiCours> Dans = 99, Hors = 99;
};

TEST_F(FractionnementCoursTest, ASimpleCourseSplitOnTwoWeeksBecomesAParentOfTwoChildren) {
    const uint32_t c = P.CoursPlace(4, SemainesRC(1, 10));
    const uint32_t prof = P.P.Professeurs.at(0);
    P.Relier(c, prof, SemainesRC(1, 10));
    auto* cursus = P.B.ObjetRequis<TXiRelationCoursCursus>();
    TypeRelationCoursCursus rc;
    rc.NumeroCours = c;
    rc.NumeroCursus = P.P.Cursus.at(0);
    cursus->AjouterArticle(rc);

    const Ref<IServiceFamille> familles = ServiceDeLaBaseRequis<IServiceFamille>(*P.Liste());
    TNumero<TXiFamille> famille;
    TNumero<TXiRelationFamille> classement;
    // The order matters: Creer fills the family number that the sub-family stores, and the
    // sub-family's own number is then needed to classify the course.
    familles->Creer({TypeGenreFamilles::GF_Cours}, u"Rythmes"_qs, famille);
    TypeSousFamille sf;
    P.B.ObjetRequis<TXiSousFamille>()->InitialiserArticle(&sf);
    sf.NumeroFamille = famille;
    sf.Nom = u"Matin"_qs;
    const uint32_t sousFamille = P.B.ObjetRequis<TXiSousFamille>()->AjouterArticle(sf);
    familles->AjouterSousFamilleAElement(sousFamille, TypeGenreFamilles::GF_Cours, c, classement);
    auto* relationsFamille = P.B.ObjetRequis<TXiRelationFamille>();

    // With a count of 0 on a placed course, the occurrences follow from the weeks: 2 for weeks 3
    // and 4, and 8 for the rest.
    EXPECT_FALSE(Fractionnement.Fractionner(c, SemainesRC(3, 4), 0, Dans, Hors));

    // The classification and the cursus link leave the parent and are found on both children
    // below, whereas the parent keeps its number and its full weeks.
    EXPECT_TRUE(relationsFamille->SousFamillesDElement(c, TypeGenreFamilles::GF_Cours).empty());
    const TypeCours& pere = Cours(c);
    EXPECT_EQ(pere.ParenteCours, TypeParenteCours::CoursPere);
    EXPECT_EQ(pere.DomaineCours, SemainesRC(1, 10));
    EXPECT_TRUE(cursus->GetCursusDuCours(c).empty());
    // Weeks 1, 2 and 5 to 10, eight in all.
    TypeDomaine dehors = SemainesRC(1, 10) - SemainesRC(3, 4);
    struct Attendu {
        uint32_t Cours;
        TypeDomaine Semaines;
        int32_t Occurrences;
    };
    for (const Attendu& a : {Attendu{Hors, dehors, 8}, Attendu{Dans, SemainesRC(3, 4), 2}}) {
        const TypeCours& f = Cours(a.Cours);
        EXPECT_EQ(f.ParenteCours, TypeParenteCours::CoursFils);
        EXPECT_EQ(f.DomaineCours, a.Semaines);
        EXPECT_EQ(f.DomainePotentiel, a.Semaines);
        EXPECT_EQ(f.NombreSemaines, a.Occurrences);
        EXPECT_EQ(f.Etat, Pose);
        EXPECT_EQ(P.Parentes->GetCoursPere(a.Cours), c);
        EXPECT_FALSE(P.Relations->DomaineRelationsRessourceCours(prof, a.Cours).EstVide());
        EXPECT_EQ(cursus->GetCursusDuCours(a.Cours), std::vector<uint32_t>{P.P.Cursus.at(0)});
        EXPECT_EQ(relationsFamille->SousFamillesDElement(a.Cours, TypeGenreFamilles::GF_Cours),
                  std::vector<uint32_t>{sousFamille});
    }
}

// A split needs something on both sides. For the placed course the weeks decide, so covering 1 to
// 10 or more leaves nothing outside. For the mobile course the count decides: 6 of 6 leaves
// nothing outside, and 0 leaves nothing inside.
TEST_F(FractionnementCoursTest, SplitsThatLeaveNothingOnOneSideAreRefusedAndChangeNothing) {
    const uint32_t c = P.CoursPlace(4, SemainesRC(1, 10));
    const uint32_t mobile = P.NouveauCours([](TypeCours& k) {
        k.CoursMobile = true;
        k.DomainePotentiel = SemainesRC(1, 10);
        k.NombreSemaines = 6;
    });
    // Compared after the loop to show that no refused split left an extra course behind.
    const uint32_t nombreCours = uint32_t(P.Cours->ListeNumeros().size());
    struct Cas {
        const char* Nom;
        uint32_t Cours;
        TypeDomaine Semaines;
        int32_t Nombre;
    };
    for (const Cas& k :
         {Cas{"every week", c, SemainesRC(1, 10), 0}, Cas{"a superset", c, SemainesRC(1, 20), 0},
          Cas{"every occurrence", mobile, SemainesRC(1, 10), 6}, Cas{"none", mobile, SemainesRC(1, 10), 0}}) {
        SCOPED_TRACE(k.Nom);
        const Ref<IResultat> r = Fractionnement.Fractionner(k.Cours, k.Semaines, k.Nombre, Dans, Hors);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->GetMessage(), u"Le cours n'est pas fractionnable avec les paramètres passés"_qs);
        EXPECT_EQ(Dans, 0u);
        EXPECT_EQ(Hors, 0u);
        EXPECT_EQ(Cours(k.Cours).ParenteCours, TypeParenteCours::CoursSimple);
    }
    EXPECT_EQ(P.Cours->ListeNumeros().size(), nombreCours);

    // Weeks 20 to 22 do not meet the course's 1 to 10. This refusal and the next are caught around
    // the call instead of being read from its result.
    EXPECT_EQ(test::MessageRefus([&] { Fractionnement.Fractionner(c, SemainesRC(20, 22), 0, Dans, Hors); }),
              u"La modification demandée est inefficace sur le domaine"_qs);
    // This split succeeds and turns c into a parent, which is what makes the next call on the same
    // course a refusal. It must therefore come after the checks that need c to be simple.
    Fractionnement.Fractionner(c, SemainesRC(3, 4), 0, Dans, Hors);
    EXPECT_EQ(test::MessageRefus([&] { Fractionnement.Fractionner(c, SemainesRC(1, 2), 0, Dans, Hors); }),
              u"Contexte d'appel incorrect"_qs);
}

TEST_F(FractionnementCoursTest, AnUnplacedMobileCourseSharesItsOccurrencesOverTheSameWeeks) {
    const uint32_t c = P.NouveauCours([](TypeCours& k) {
        k.CoursMobile = true;
        k.DomainePotentiel = SemainesRC(1, 10);
        k.NombreSemaines = 6;
    });
    // Only the count is shared, 2 inside and 4 outside out of 6. Weeks 2 to 4 do not narrow either
    // side, and both may still be placed anywhere in weeks 1 to 10.
    EXPECT_FALSE(Fractionnement.Fractionner(c, SemainesRC(2, 4), 2, Dans, Hors));
    EXPECT_EQ(Cours(Dans).NombreSemaines, 2);
    EXPECT_EQ(Cours(Hors).NombreSemaines, 4);
    EXPECT_EQ(Cours(Dans).DomainePotentiel, SemainesRC(1, 10));
    EXPECT_EQ(Cours(Hors).DomainePotentiel, SemainesRC(1, 10));
}

TEST_F(FractionnementCoursTest, AChildKeepsTheFractionAndASiblingTakesTheRest) {
    const uint32_t c = P.CoursPlace(4, SemainesRC(1, 10));
    Fractionnement.Fractionner(c, SemainesRC(3, 4), 0, Dans, Hors);
    const uint32_t fils = Hors;  // weeks 1, 2, 5 to 10
    // Separate outputs keep the numbers of the second split apart from those of the first.
    TNumero<TXiCours> hors;
    TNumero<TXiCours> dans;
    EXPECT_FALSE(Fractionnement.Fractionner(fils, SemainesRC(5, 6), 0, dans, hors));
    // The split child keeps its number and shrinks to weeks 5 and 6. The other six of its eight
    // weeks go to a new course directly under c, so the tree stays one level deep.
    EXPECT_EQ(dans, fils);
    EXPECT_EQ(Cours(fils).DomaineCours, SemainesRC(5, 6));
    EXPECT_EQ(Cours(fils).NombreSemaines, 2);
    EXPECT_EQ(Cours(hors).DomaineCours, SemainesRC(1, 2) + SemainesRC(7, 10));
    EXPECT_EQ(Cours(hors).NombreSemaines, 6);
    EXPECT_EQ(P.Parentes->GetCoursPere(hors), c);
}

TEST_F(FractionnementCoursTest, APlacedSideLeftWithoutPlacedWeeksGoesBackToBePlaced) {
    const uint32_t c = P.CoursPlace(4, SemainesRC(1, 4), [](TypeCours& k) {
        k.CoursMobile = true;
        k.DomainePotentiel = SemainesRC(1, 8);
        k.NombreSemaines = 6;  // two still to place
    });
    // The inside holds the four placed weeks, 1 to 4, and counts 4 although week 5 was also asked
    // for. Weeks 6 to 8 hold no placed week, so the outside takes the remaining 6 - 4 = 2
    // occurrences and returns to the state APoser.
    EXPECT_FALSE(Fractionnement.Fractionner(c, SemainesRC(1, 5), 0, Dans, Hors));
    ASSERT_NE(Hors, 0u);
    EXPECT_EQ(Cours(Dans).Etat, Pose);
    EXPECT_EQ(Cours(Dans).NombreSemaines, 4);
    EXPECT_EQ(Cours(Hors).Etat, APoser);
    EXPECT_EQ(Cours(Hors).NombreSemaines, 2);
}

}  // namespace
}  // namespace orv
