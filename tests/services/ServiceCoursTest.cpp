/*
 * Tests the course service on a generated planning: creating, copying and deleting courses, and
 * changing which resources they use in which weeks. Most tests make fixed courses through the
 * service, call the operation under test, then read the course and relation tables directly to see
 * what was really stored. Refusals are compared by their message, and the journal shows which
 * operations were recorded. The tables, the service and the sample numbers come from one planning
 * object, so it has to exist before them. Two small test doubles stand in where a failure or a
 * fixed verdict is needed: a service that fails on one chosen relation and a course check with a
 * constant answer.
 */
#include <gtest/gtest.h>

#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesCours.h"
#include "model/users/CopieUtilisateur.h"
#include "services/courses/ServiceCours.h"
#include "support/ContexteAppelEssai.h"
#include "support/ModeleFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

// Both bounds are included: SemainesCours(1, 4) is weeks 1, 2, 3 and 4, so it counts four weeks.
TypeDomaine SemainesCours(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

// A generated planning in service, with fixed courses made through the service.
class ServiceCoursTest : public testing::Test {
protected:
    // Gives Creer the same weeks for both of its course domains, and their count as the number of
    // weeks, so the course has no freedom in its weeks. A refusal by Creer goes through to the
    // caller as an exception.
    uint32_t CoursFixe(TypeDomaine ASemaines,
                       const std::vector<std::pair<uint32_t, TypeDomaine>>& ARessources) {
        TCardinalDynArray ressources;
        TDynArray<TypeDomaine> domaines;
        // The two arrays run in parallel: the domain at a given rank belongs to the resource at
        // that rank. Creer refuses arrays of different lengths, so both are filled in the same
        // step.
        for (const auto& [r, d] : ARessources) ressources.append(r), domaines.append(d);
        TNumero<TXiCours> n;
        S.Service->Creer(Matiere, 2, ressources, domaines, false, ASemaines, ASemaines,
                         ASemaines.NombreSemaines(), false, false, {}, n);
        return n;
    }
    // Returns one domain per relation, in the order the table lists them. An empty vector means
    // that the course has no relation with the resource, and a room group may give several
    // entries.
    std::vector<TypeDomaine> Semaines(uint32_t ACours, uint32_t ARessource) {
        std::vector<TypeDomaine> v;
        std::vector<uint32_t> liste;
        Relations->ListerRelationsRessourceCours(ARessource, ACours, liste);
        for (uint32_t r : liste) v.push_back(Relations->GetPointeurArticleExistant(r)->DomaineRelation);
        return v;
    }
    // Returns 0 when the course has no relation with the resource at that rank, so a caller that
    // needs a real relation should check for 0 first.
    uint32_t Relation(uint32_t ACours, uint32_t ARessource, size_t ARang = 0) {
        std::vector<uint32_t> liste;
        Relations->ListerRelationsRessourceCours(ARessource, ACours, liste);
        return ARang < liste.size() ? liste[ARang] : 0;
    }
    // Refers to the record in the table itself. A test that wants to change a course takes a copy,
    // edits it and hands it to ModifierArticle.
    const TypeCours& Lire(uint32_t n) { return *Cours->GetPointeurArticleExistant(n); }

    // Has to stay declared before the pointers and numbers below: members are initialised in
    // declaration order, and those are read from it.
    test::TPlanningServicesCours S;
    test::TJournalCoursTemoin Journal;
    TXiCours* Cours = S.Base().ObjetRequis<TXiCours>();
    TXiRelationCours* Relations = S.Base().ObjetRequis<TXiRelationCours>();
    TXiRessource* Ressources = S.Base().ObjetRequis<TXiRessource>();
    uint32_t Matiere = S.P.Matieres.at(0);
    uint32_t Prof = S.P.Professeurs.at(0);
    uint32_t Prof2 = S.P.Professeurs.at(1);
    uint32_t Salle = S.P.Salles.at(0);
    uint32_t GroupeSalles = S.P.GroupesSalles.at(0);
};

TEST_F(ServiceCoursTest, CreerRefusesBadArgumentsBeforeAnyChange) {
    // Taken before the refused calls, so that the comparison at the end shows that none of them
    // left a course behind.
    const int32_t avant = Cours->NombreArticles();
    TNumero<TXiCours> n;
    const TDynArray<TypeDomaine> un{SemainesCours(1, 4)};
    const TDynArray<TypeDomaine> aucun;
    const TypeDomaine s = SemainesCours(1, 4);
    struct Cas {
        TCardinalDynArray Ressources;
        TDynArray<TypeDomaine> Domaines;
        uint32_t Matiere;
    };
    // The first case has no resource and does not pass the option that allows this; the second
    // gives two resources but only one domain.
    for (const Cas& c : {Cas{{}, aucun, Matiere}, Cas{{Prof, Salle}, un, Matiere}}) {
        EXPECT_EQ(test::MessageRefus([&] {
                      S.Service->Creer(c.Matiere, 2, c.Ressources, c.Domaines, false, s, s, 4, false, false,
                                       {}, n);
                  }),
                  u"Contexte d'appel incorrect");
    }
    // Not a subject: the table's refusal.
    EXPECT_THROW(S.Service->Creer(0, 2, {Prof}, un, false, s, s, 4, false, false, {}, n), Exception);
    EXPECT_EQ(Cours->NombreArticles(), avant);
    // A refused creation leaves no trace in the journal either.
    EXPECT_TRUE(Journal.Entrees.empty());
}

TEST_F(ServiceCoursTest, CreerMakesASimpleCourseToPlaceWithItsRelationsCutToItsWeeks) {
    // A relation keeps only the weeks shared by the resource and the course. The teacher asked for
    // 1 to 10 is cut to 1 to 4, and the room asked for 3 to 8 is left with 3 to 4.
    const uint32_t n =
        CoursFixe(SemainesCours(1, 4), {{Prof, SemainesCours(1, 10)}, {Salle, SemainesCours(3, 8)}});
    const TypeCours& c = Lire(n);
    const auto* temps = S.Base().ObjetRequis<TParametresTemps>();
    EXPECT_EQ(c.ParenteCours, TypeParenteCours::CoursSimple);
    EXPECT_EQ(c.Etat, TypeEtatCours::APoser);
    // A new course has no place yet, which is stored as the time parameters' undefined place and
    // not as 0, a place a course can really take.
    EXPECT_EQ(c.Place, temps->PlaceIndefinie());
    EXPECT_EQ(c.NumeroSite, 0u);
    EXPECT_EQ(c.NumeroPonderation, S.Base().ObjetRequis<TXiPonderation>()->PonderationParDefaut());
    EXPECT_EQ(c.NumeroPonderationT2, c.NumeroPonderation);
    EXPECT_EQ(c.NumeroTypologie, S.Base().ObjetRequis<TXiTypologieCours>()->TypologieParDefaut());
    EXPECT_EQ(c.Fractionnement, TypeGenreFractionnement::NonFractionnable);
    EXPECT_EQ(c.NombreSemaines, 4);
    EXPECT_EQ(Semaines(n, Prof), std::vector<TypeDomaine>{SemainesCours(1, 4)});
    EXPECT_EQ(Semaines(n, Salle), std::vector<TypeDomaine>{SemainesCours(3, 4)});
    // Stops the test here if nothing was recorded, because back() on an empty container is
    // undefined.
    ASSERT_FALSE(Journal.Entrees.empty());
    EXPECT_EQ(Journal.Entrees.back(), std::pair(TypeOperationUtilisateur::TO_CoursCreation, n));

    // Without resources only when asked; a variable cumulable course is Superposable.
    TNumero<TXiCours> m;
    // Asks for 3 weeks among weeks 1 to 10, with the fixed weeks left empty. The option in the
    // list is what makes the empty resource array acceptable.
    S.Service->Creer(Matiere, 2, {}, {}, true, {}, SemainesCours(1, 10), 3, true, true,
                     {TypeOptionOrdreCours::OOC_AutoriserCoursSansRessource}, m);
    EXPECT_EQ(Lire(m).Fractionnement, TypeGenreFractionnement::Superposable);
    std::vector<uint32_t> rel;
    Relations->ListerRelationsDuCours(m, rel);
    EXPECT_TRUE(rel.empty());
}

TEST_F(ServiceCoursTest, AUserWithoutTheRightIsRefused) {
    // Needs a name: a temporary would be destroyed at the end of its own statement, before the two
    // calls that must run under it.
    const test::TAppelEssai lecteur(&S.Base(), 99u);
    const TypeDomaine s = SemainesCours(1, 4);
    TNumero<TXiCours> n;
    const QString refus = test::MessageRefus(
        [&] { S.Service->Creer(Matiere, 2, {Prof}, {s}, false, s, s, 4, false, false, {}, n); });
    const QString refusModif = test::MessageRefus([&] { S.Service->ModifierRelationCours(1, s); });
    EXPECT_EQ(refus, u"Droits insuffisants");
    EXPECT_EQ(refusModif, u"Droits insuffisants");
}

TEST_F(ServiceCoursTest, CreerRelationCoursKeepsTheCourseWeeksAndOneRelationPerResource) {
    const uint32_t n = CoursFixe(SemainesCours(1, 4), {{Prof, SemainesCours(1, 4)}});
    TNumero<TXiRelationCours> cree;
    // Weeks 3 to 8 are cut to the course's 1 to 4, which leaves 3 to 4.
    S.Service->CreerRelationCours(n, Salle, SemainesCours(3, 8), true, cree);
    EXPECT_EQ(Semaines(n, Salle), std::vector<TypeDomaine>{SemainesCours(3, 4)});
    // A marker value: weeks 7 to 8 share nothing with the course's 1 to 4, so the call makes no
    // relation, raises nothing and must leave the output number as it was.
    TNumero<TXiRelationCours> rien = 12345;
    S.Service->CreerRelationCours(n, Prof2, SemainesCours(7, 8), true, rien);
    EXPECT_EQ(rien, 12345u);
    EXPECT_TRUE(Semaines(n, Prof2).empty());
    // The teacher already has a relation with this course, so a second one is refused outright and
    // is not merged into the first.
    EXPECT_EQ(
        test::MessageRefus([&] { S.Service->CreerRelationCours(n, Prof, SemainesCours(1, 2), true, cree); }),
        u"Contexte d'appel incorrect");
    // A room group takes one relation per room.
    S.Service->CreerRelationCours(n, GroupeSalles, SemainesCours(1, 4), true, cree);
    // The same call that was refused for a teacher is accepted for a group, even though weeks 2 to
    // 3 are already covered by the relation just made.
    S.Service->CreerRelationCours(n, GroupeSalles, SemainesCours(2, 3), true, cree);
    EXPECT_EQ(Semaines(n, GroupeSalles).size(), 2u);
}

TEST_F(ServiceCoursTest, AjouterGroupeDeSallesGivesEachWeekToTheFirstRelationThatLacksIt) {
    const uint32_t n = CoursFixe(SemainesCours(1, 12), {{Prof, SemainesCours(1, 12)}});
    TNumero<TXiRelationCours> cree;
    S.Service->CreerRelationCours(n, GroupeSalles, SemainesCours(1, 10), true, cree);
    S.Service->CreerRelationCours(n, GroupeSalles, SemainesCours(1, 5), true, cree);
    // Traced by relation: the first holds 1 to 10 and lacks 11 to 12, so it takes them and becomes
    // 1 to 12. Weeks 4 to 10 remain; the second holds 1 to 5, takes 6 to 10 and becomes 1 to 10.
    // Weeks 4 to 5 are still to be given and no relation lacks them, so a third one is made for
    // them.
    S.Service->AjouterGroupeDeSalles(n, GroupeSalles, SemainesCours(4, 12));
    EXPECT_EQ(Semaines(n, GroupeSalles),
              (std::vector<TypeDomaine>{SemainesCours(1, 12), SemainesCours(1, 10), SemainesCours(4, 5)}));
    EXPECT_EQ(Journal.Entrees.back(), std::pair(TypeOperationUtilisateur::To_CoursAjoutRessource, n));
}

TEST_F(ServiceCoursTest, ARelationLeftWithoutWeeksIsDeleted) {
    const uint32_t n =
        CoursFixe(SemainesCours(1, 4), {{Prof, SemainesCours(1, 4)}, {Salle, SemainesCours(1, 4)}});
    // The new weeks replace the old ones and are then cut to the course: 2 to 9 becomes 2 to 4.
    S.Service->ModifierRelationCours(Relation(n, Salle), SemainesCours(2, 9));
    EXPECT_EQ(Semaines(n, Salle), std::vector<TypeDomaine>{SemainesCours(2, 4)});
    // Weeks 8 to 9 are all outside the course, so the cut leaves nothing and the relation goes
    // away instead of staying empty.
    S.Service->ModifierRelationCours(Relation(n, Salle), SemainesCours(8, 9));
    EXPECT_TRUE(Semaines(n, Salle).empty());
    // Read before the deletion, since the relation can no longer be looked up afterwards; the last
    // check needs the number of a relation that is gone.
    const uint32_t r = Relation(n, Prof);
    // The teacher is the last resource left on the course, and this call still removes it. The
    // replacement over an array of courses, tested further down, refuses to do that.
    S.Service->SupprimerRelationCoursPourRessource(n, Prof);
    EXPECT_TRUE(Semaines(n, Prof).empty());
    EXPECT_THROW(S.Service->SupprimerRelationCoursPourRessource(n, 999999), Exception);
    EXPECT_THROW(S.Service->SupprimerRelationCours(r, false), Exception);
}

// A service whose deletion of one given relation fails.
class TServiceCoursSuppressionDefaillante : public TServiceCours {
public:
    using TServiceCours::TServiceCours;
    // Relies on the service deleting the children's relations through this same virtual method:
    // the outer call on the parent's relation passes, and the nested one on the chosen child's
    // relation raises.
    void SupprimerRelationCours(TNumero<TXiRelationCours> ANumeroRelationCours, bool AAussiLesFils) override {
        if (ANumeroRelationCours == Defaillante) throw Exception(u"relation verrouillée"_qs);
        TServiceCours::SupprimerRelationCours(ANumeroRelationCours, AAussiLesFils);
    }
    uint32_t Defaillante = 0;
};

TEST_F(ServiceCoursTest, AFailureOnAChildsMatchingRelationUndoesTheDeletionAndIsRaised) {
    const uint32_t pere = S.P.CoursParent, f1 = S.P.CoursEnfants.at(0);
    // Adding the teacher to the child also gives the parent a matching relation, which is the one
    // deleted below.
    S.Service->AjouterRessource(f1, Prof2, Lire(pere).DomainePotentiel, true);
    const uint32_t rPere = Relation(pere, Prof2), rFils = Relation(f1, Prof2);
    ASSERT_NE(rPere, 0u);
    // The raw pointer is kept beside the interface reference because Defaillante belongs to the
    // test class and cannot be set through IServiceCours.
    auto* service = Creer<TServiceCoursSuppressionDefaillante>(S.Liste(), S.NetBase.get(), &S.Base());
    const Ref<IServiceCours> garde(static_cast<IServiceCours*>(service));
    service->Defaillante = rFils;
    EXPECT_EQ(test::MessageRefus([&] { service->SupprimerRelationCours(rPere, true); }),
              u"relation verrouillée");
    // Both are checked because the failure comes in the middle of the work: whatever was already
    // deleted when the child's relation failed has to be back.
    EXPECT_TRUE(Relations->ArticleExiste(rPere));
    EXPECT_TRUE(Relations->ArticleExiste(rFils));
}

// The parent rule, on the generated parent and its mobile children.
TEST_F(ServiceCoursTest, AParentsRelationsAreTheUnionOfItsChildrensRankByRank) {
    const uint32_t pere = S.P.CoursParent;
    ASSERT_NE(pere, 0u);
    ASSERT_GE(S.P.CoursEnfants.size(), 2u);
    const uint32_t f1 = S.P.CoursEnfants[0], f2 = S.P.CoursEnfants[1];
    // Held by value, so the calls below work with the same weeks whatever they do to the parent's
    // record.
    const TypeDomaine d1 = Lire(pere).DomainePotentiel;
    S.Service->AjouterRessource(f1, Prof2, d1, true);
    // With a single child using the teacher, the union is simply that child's weeks.
    EXPECT_EQ(Semaines(pere, Prof2), Semaines(f1, Prof2));
    S.Service->AjouterRessource(f2, Prof2, d1, true);
    EXPECT_EQ(Semaines(pere, Prof2).size(), 1u);
    // The second child's relation has the same rank as the first one's, so the parent still has
    // one relation, now covering the weeks of both. A second relation on the parent would mean the
    // ranks were not matched.
    EXPECT_EQ(Semaines(pere, Prof2).front(), Semaines(f1, Prof2).front() + Semaines(f2, Prof2).front());
    // Present on every week already: refused.
    EXPECT_EQ(test::MessageRefus(
                  [&] { S.Service->AjouterRessource(f1, Prof2, Semaines(f1, Prof2).front(), true); }),
              u"Modification impossible");

    // The parent's relation with the same rank goes with the children's.
    S.Service->SupprimerRelationCours(Relation(pere, Prof2), true);
    EXPECT_TRUE(Semaines(f1, Prof2).empty());
    EXPECT_TRUE(Semaines(f2, Prof2).empty());
    EXPECT_TRUE(Semaines(pere, Prof2).empty());

    // Removing a resource from every child removes it from the parent.
    S.Service->AjouterRessource(f1, Prof2, d1, true);
    // The deletion above left neither child with the teacher, so only f1 has it now and taking it
    // from that one child is enough.
    S.Service->SoustraireRessource(f1, Prof2, d1, d1, false);
    EXPECT_TRUE(Semaines(pere, Prof2).empty());

    // The update is meant to be called with the parent's number; a child's number is refused.
    EXPECT_EQ(test::MessageRefus([&] { S.Service->MAJRelationsCoursPourPere(f1); }),
              u"Contexte d'appel incorrect");
}

TEST_F(ServiceCoursTest, ReplacingATeacherOnHalfTheWeeksKeepsTheOldOneOnTheOtherHalf) {
    const uint32_t n = CoursFixe(SemainesCours(1, 10), {{Prof, SemainesCours(1, 10)}});
    TTableauNumeros<TXiCours> dest;
    // The old teacher loses only the weeks treated: 1 to 10 without 1 to 5 leaves 6 to 10, and the
    // new teacher gets 1 to 5.
    const Ref<IResultat> r =
        S.Service->RemplacerRessourcesPourTableau({n}, dest, Prof, {Prof2}, SemainesCours(1, 5), false,
                                                  TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    // With this option an empty result means that no course failed.
    EXPECT_FALSE(r);
    EXPECT_EQ(Semaines(n, Prof), std::vector<TypeDomaine>{SemainesCours(6, 10)});
    EXPECT_EQ(Semaines(n, Prof2), std::vector<TypeDomaine>{SemainesCours(1, 5)});
    // The output holds the number that was passed in: the course was changed in place, not split
    // in two, although its weeks are now shared between two teachers.
    EXPECT_EQ(dest, TCardinalDynArray{n});
}

// Each course's failure is reported, and it keeps its resources.
TEST_F(ServiceCoursTest, AReplacementThatCannotBeDoneIsReportedAndChangesNothing) {
    const uint32_t seul = CoursFixe(SemainesCours(1, 4), {{Prof, SemainesCours(1, 4)}});
    const uint32_t pere = S.P.CoursParent;
    // Has a room as well, so it can lose its teacher and still keep a resource.
    const uint32_t bien =
        CoursFixe(SemainesCours(1, 4), {{Prof, SemainesCours(1, 4)}, {Salle, SemainesCours(1, 4)}});
    TTableauNumeros<TXiCours> dest;
    // The only resource of a course is never removed.
    Ref<IResultat> r =
        S.Service->RemplacerRessourcesPourTableau({seul, bien}, dest, Prof, {}, SemainesCours(1, 4), false,
                                                  TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    ASSERT_TRUE(r);
    auto tableau = Supports<IResultatOperationTableau>(r);
    ASSERT_TRUE(tableau);
    // Only the first course is listed as failed. The second was treated after it and did lose its
    // teacher, which shows that one failure does not stop the others.
    EXPECT_EQ(tableau->ArticlesEnErreur(), TCardinalDynArray{seul});
    EXPECT_EQ(Semaines(seul, Prof), std::vector<TypeDomaine>{SemainesCours(1, 4)});
    EXPECT_TRUE(Semaines(bien, Prof).empty());
    // A parent cannot take a new resource.
    r = S.Service->RemplacerRessourcesPourTableau({pere}, dest, 0, {Prof2}, cDomainePlein, false,
                                                  TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    ASSERT_TRUE(r);
    // Giving 0 as the resource to replace makes the call a pure addition, and it is this addition
    // that the parent fails on.
    EXPECT_EQ(Supports<IResultatOperationTableau>(r)->ArticlesEnErreur(), TCardinalDynArray{pere});
}

TEST_F(ServiceCoursTest, ABusyNewResourceNeverCostsTheOldOne) {
    const auto* temps = S.Base().ObjetRequis<TParametresTemps>();
    const uint32_t n = CoursFixe(SemainesCours(1, 4), {{Prof, SemainesCours(1, 4)}});
    const uint32_t occupe = CoursFixe(SemainesCours(1, 2), {{Prof2, SemainesCours(1, 2)}});
    // Both placed at the same place.
    for (uint32_t c : {n, occupe}) {
        // Edits a copy and writes it straight to the table, without going through the service.
        // Both courses end up at place 0, so the new teacher is taken there in weeks 1 to 2.
        TypeCours cours = Lire(c);
        cours.Etat = TypeEtatCours::Pose;
        cours.Place = 0;
        Cours->ModifierArticle(c, cours);
    }
    ASSERT_GT(temps->PlaceIndefinie(), 2);
    TTableauNumeros<TXiCours> dest;
    const Ref<IResultat> r =
        S.Service->RemplacerRessourcesPourTableau({n}, dest, Prof, {Prof2}, SemainesCours(1, 4), false,
                                                  TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    // The new teacher is free in weeks 3 to 4 only. Without leave to replace on part of the weeks,
    // the whole replacement fails and the old teacher keeps all four.
    ASSERT_TRUE(r);
    EXPECT_EQ(Semaines(n, Prof), std::vector<TypeDomaine>{SemainesCours(1, 4)});
    EXPECT_TRUE(Semaines(n, Prof2).empty());
    // Allowed on part of the weeks, it replaces, the new one coming where it is free.
    S.Service->RemplacerRessourcesPourTableau({n}, dest, Prof, {Prof2}, SemainesCours(1, 4), true,
                                              TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    // The old teacher leaves all four weeks, including 1 to 2 where the new one cannot come, so
    // those two weeks have neither of them.
    EXPECT_TRUE(Semaines(n, Prof).empty());
    EXPECT_EQ(Semaines(n, Prof2), std::vector<TypeDomaine>{SemainesCours(3, 4)});
}

TEST_F(ServiceCoursTest, DupliquerTableauCopiesOnTheReferenceWeeks) {
    const uint32_t n =
        CoursFixe(SemainesCours(1, 10), {{Prof, SemainesCours(1, 10)}, {Salle, SemainesCours(4, 6)}});
    TTableauNumeros<TXiCours> copies;
    // The copy keeps the weeks common to the source and the reference: 1 to 10 with 5 to 20 gives
    // 5 to 10, six weeks. Relations are cut in the same way, so the room's 4 to 6 becomes 5 to 6.
    const Ref<IResultat> r = S.Service->DupliquerTableau({n}, SemainesCours(5, 20), copies,
                                                         TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    EXPECT_FALSE(r);
    ASSERT_EQ(copies.size(), 1);
    const TypeCours& k = Lire(copies[0]);
    EXPECT_EQ(k.DomainePotentiel, SemainesCours(5, 10));
    EXPECT_EQ(k.NombreSemaines, 6);
    EXPECT_EQ(k.Etat, TypeEtatCours::APoser);
    EXPECT_EQ(Semaines(copies[0], Prof), std::vector<TypeDomaine>{SemainesCours(5, 10)});
    EXPECT_EQ(Semaines(copies[0], Salle), std::vector<TypeDomaine>{SemainesCours(5, 6)});
    // The entry carries the number of the source course, not that of the copy.
    EXPECT_EQ(Journal.Entrees.back(), std::pair(TypeOperationUtilisateur::TO_CoursDuplication, n));
}

TEST_F(ServiceCoursTest, ACourseWhoseOnlyResourcesAreProtectedIsNotCopied) {
    const uint32_t n = CoursFixe(SemainesCours(1, 10), {{Salle, SemainesCours(1, 10)}});
    TypeRessource salle = *Ressources->GetPointeurArticleExistant(Salle);
    salle.Protection = TypeProtectionAcces::AccesProtege;
    salle.Proprietaire = S.P.Utilisateurs.at(1);
    Ressources->ModifierArticle(Salle, salle);
    const int32_t avant = Cours->NombreArticles();
    // Nobody named on the room: only its owner, another user, may use it.
    auto* protections = S.Base().ObjetRequis<TXiProtectionRessource>();
    for (uint32_t p : protections->ListeNumeros())
        if (protections->GetPointeurArticleExistant(p)->NumeroRessource == Salle)
            protections->SupprimerArticle(p);
    TTableauNumeros<TXiCours> copies;
    S.Service->DupliquerTableau({n}, cDomainePlein, copies,
                                TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    // Without the room the copy would have no resource at all, so no course is made and the count
    // does not move.
    EXPECT_TRUE(copies.isEmpty());
    EXPECT_EQ(Cours->NombreArticles(), avant);
    // Asked for, the protection refuses a new relation with the room; not asked, it does not.
    const uint32_t autre = CoursFixe(SemainesCours(1, 10), {{Prof, SemainesCours(1, 10)}});
    TNumero<TXiRelationCours> cree;
    EXPECT_EQ(test::MessageRefus(
                  [&] { S.Service->CreerRelationCours(autre, Salle, SemainesCours(1, 2), true, cree); }),
              u"Droits insuffisants");
    // The same call with the fourth argument false: that argument alone decides whether the
    // protection is looked at.
    S.Service->CreerRelationCours(autre, Salle, SemainesCours(1, 2), false, cree);
    EXPECT_EQ(Semaines(autre, Salle), std::vector<TypeDomaine>{SemainesCours(1, 2)});
}

// A course check registered for a scope, answering always the same.
class TVerificationCoursFixe : public TObjetInterfacable, public virtual IVerificationCours {
    ORV_INTERFACES(TObjetInterfacable, IVerificationCours)
public:
    // Registers itself while being built, so declaring a local variable is enough to put the check
    // in force until the end of the scope.
    explicit TVerificationCoursFixe(bool ACoherent) : TObjetInterfacable(false), FCoherent(ACoherent) {
        TSingletonDictionnaireExtensions::AjouterExtension(IVerificationCours::IID,
                                                           static_cast<IVerificationCours*>(this));
    }
    ~TVerificationCoursFixe() override {
        // Needed because the object usually lives on a test's stack: left in the dictionary, the
        // extension would outlive it and be used by later tests.
        TSingletonDictionnaireExtensions::SupprimerExtension(IVerificationCours::IID);
    }
    bool VerifierCoursCoherent(TBaseXiOV&, uint32_t) override { return FCoherent; }
    // Does nothing, so it never objects to relations; the verdict comes from VerifierCoursCoherent
    // alone.
    void VerifierRelationsCours(TBaseXiOV&, uint32_t) override {}

private:
    bool FCoherent;
};

TEST_F(ServiceCoursTest, AMobileParentsCopyCountsItsChildrensWeeksInTheReferenceDomain) {
    // The generator's parents are placed, and hold relations their children lack: the
    // course check would refuse their copies. The count is what this test is about.
    TVerificationCoursFixe verification(true);
    const uint32_t pere = S.P.CoursParent;
    const TCardinalDynArray fils = [&] {
        TCardinalDynArray f;
        for (uint32_t c : S.P.CoursEnfants) f.append(c);
        return f;
    }();
    const TypeDomaine reference = SemainesCours(1, 26);
    // Works out the expected count from each child in one of three ways. A placed child counts its
    // own weeks inside the reference, so weeks 20 to 30 against 1 to 26 would give 7. An unplaced
    // Superposable child counts its full number of weeks, uncut. Another unplaced child counts its
    // number of weeks, but no more than its potential weeks inside the reference.
    int32_t attendu = 0;
    for (uint32_t f : fils) {
        const TypeCours& c = Lire(f);
        if (c.Etat == TypeEtatCours::Pose || c.Etat == TypeEtatCours::Impose ||
            c.Etat == TypeEtatCours::TjsPose)
            attendu += (c.DomaineCours * reference).NombreSemaines();
        else if (c.Fractionnement == TypeGenreFractionnement::Superposable)
            attendu += c.NombreSemaines;
        else
            attendu += std::min(c.NombreSemaines, int32_t((c.DomainePotentiel * reference).NombreSemaines()));
    }
    TypeCours p = Lire(pere);
    p.CoursMobile = true;
    Cours->ModifierArticle(pere, p);
    // The parent limits the sum in turn, unless it is Superposable: children adding up to 30 weeks
    // under a parent with potential weeks 1 to 26 would give 26.
    if (p.Fractionnement != TypeGenreFractionnement::Superposable)
        attendu = std::min(attendu, int32_t((p.DomainePotentiel * reference).NombreSemaines()));
    TTableauNumeros<TXiCours> copies;
    S.Service->DupliquerTableau({pere}, reference, copies, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(Lire(copies[0]).ParenteCours, TypeParenteCours::CoursPere);
    EXPECT_EQ(Lire(copies[0]).NombreSemaines, attendu);
    TCardinalDynArray filsCopies;
    S.Base().ObjetRequis<TRequetesCours>()->GetCoursFils(copies[0], filsCopies);
    EXPECT_FALSE(filsCopies.isEmpty());
}

// The array frame's options.
TEST_F(ServiceCoursTest, ArrayOperationsAnswerByTheirOption) {
    const uint32_t a = CoursFixe(SemainesCours(1, 4), {{Prof, SemainesCours(1, 4)}});
    const uint32_t b = CoursFixe(SemainesCours(1, 4), {{Prof2, SemainesCours(1, 4)}});
    TTableauNumeros<TXiCours> copies;
    EXPECT_FALSE(S.Service->DupliquerTableau({a, b}, cDomainePlein, copies,
                                             TypeOptionOperationTableau::OOT_ContinuerSiErreur));
    // This option returns a result even when nothing failed, so the caller can count the
    // successes; the previous call, with the plain option, returned none.
    Ref<IResultat> r = S.Service->DupliquerTableau(
        {a}, cDomainePlein, copies, TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->EstErreur());
    EXPECT_EQ(Supports<IResultatOperationTableau>(r)->NombreSucces(), 1);

    // The third fails: the whole result is raised at once, the fourth never done.
    const int32_t avant = Cours->NombreArticles();
    // Caught by hand and not with EXPECT_THROW, because the message is checked too; the flag
    // catches the case where nothing is raised.
    bool leve = false;
    try {
        S.Service->DupliquerTableau({a, b, 999999, a}, cDomainePlein, copies,
                                    TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    } catch (const EResultat& e) {
        leve = true;
        EXPECT_EQ(e.Message(), u"Erreur(s) lors de la modification d'un tableau d'articles");
    }
    EXPECT_TRUE(leve);
    // The copies of a and b made before the failure are kept: the option stops the work but does
    // not undo it. The fourth item would have made it three.
    EXPECT_EQ(Cours->NombreArticles(), avant + 2);
}

// A course the registered check finds inconsistent is refused and leaves nothing behind.
TEST_F(ServiceCoursTest, AnInconsistentNewCourseIsRolledBack) {
    // Both counts are taken before the attempt, since a course is stored together with its
    // relations and either could be left over.
    const int32_t cours = Cours->NombreArticles(), relations = Relations->NombreArticles();
    TVerificationCoursFixe verification(false);
    EXPECT_EQ(test::MessageRefus([&] {
                  CoursFixe(SemainesCours(1, 4), {{Prof, SemainesCours(1, 4)}});
              }),
              u"Contexte d'appel incorrect");
    EXPECT_EQ(Cours->NombreArticles(), cours);
    EXPECT_EQ(Relations->NombreArticles(), relations);
}

// The change over a treated week domain, on the parts that need no split.
TEST_F(ServiceCoursTest, AChangeOverTreatedWeeksIsRefusedOutsideTheCourse) {
    // AppliquerSurDomaineTraite is called on the concrete class, so the test stops here if the
    // service is of another type.
    auto* service = dynamic_cast<TServiceCours*>(S.Service.get());
    ASSERT_NE(service, nullptr);
    std::vector<uint32_t> changes;
    // Records the number of each course the service asks to change, so an empty list proves that
    // the refusals came before the callback was called.
    const auto changer = [&](uint32_t n) { changes.push_back(n); };
    const uint32_t n = CoursFixe(SemainesCours(1, 4), {{Prof, SemainesCours(1, 4)}});
    struct Cas {
        uint32_t Cours;
        TypeDomaine Domaine;
        bool ModeMatiere;
        const char16_t* Refus;
    };
    // A parent is refused whatever the weeks. The other two cases both use weeks 10 to 12 on a
    // course that runs from 1 to 4; only the mode differs, and it selects the message.
    for (const Cas& c :
         {Cas{S.P.CoursParent, SemainesCours(1, 52), false, u"Contexte d'appel incorrect"},
          Cas{n, SemainesCours(10, 12), false, u"Modification impossible"},
          Cas{n, SemainesCours(10, 12), true, u"La modification demandée est inefficace sur le domaine"}})
        EXPECT_EQ(test::MessageRefus([&] {
                      service->AppliquerSurDomaineTraite(c.Cours, c.Domaine, c.ModeMatiere, changer);
                  }),
                  QString::fromUtf16(c.Refus));
    EXPECT_TRUE(changes.empty());
    // A mobile course without a place changes whole.
    TNumero<TXiCours> mobile;
    S.Service->Creer(Matiere, 2, {Prof}, {SemainesCours(1, 10)}, true, {}, SemainesCours(1, 10), 4, true,
                     false, {}, mobile);
    // Only weeks 3 to 4 are asked for, yet the same number comes back: with no place there is
    // nothing to split, and the callback runs once, on the course itself.
    EXPECT_EQ(service->AppliquerSurDomaineTraite(mobile, SemainesCours(3, 4), false, changer), mobile);
    EXPECT_EQ(changes, std::vector<uint32_t>{mobile});
}

// The copy of a parent on the demo planning too.
TEST(ServiceCoursDemo, AParentIsCopiedWithItsChildren) {
    // Builds its own planning from the demo description, since the fixture's one is made with the
    // default description.
    test::TPlanningServicesCours s(test::TDescriptionPlanning::Demo());
    // As above: the generated parent is not in the shape the course check expects.
    TVerificationCoursFixe verification(true);
    ASSERT_NE(s.P.CoursParent, 0u);
    TTableauNumeros<TXiCours> copies;
    EXPECT_FALSE(s.Service->DupliquerTableau({s.P.CoursParent}, cDomainePlein, copies,
                                             TypeOptionOperationTableau::OOT_ContinuerSiErreur));
    ASSERT_EQ(copies.size(), 1);
    TCardinalDynArray fils, filsCopies;
    auto* requetes = s.Base().ObjetRequis<TRequetesCours>();
    requetes->GetCoursFils(s.P.CoursParent, fils);
    requetes->GetCoursFils(copies[0], filsCopies);
    // Compares only how many children there are, which is enough to show that each parent has its
    // own set after the copy.
    EXPECT_EQ(filsCopies.size(), fils.size());
    const TypeCours& copie = *s.Base().ObjetRequis<TXiCours>()->GetPointeurArticleExistant(copies[0]);
    // The copy waits to be placed and has no family, whatever the state of its source.
    EXPECT_EQ(copie.Etat, TypeEtatCours::APoser);
    EXPECT_EQ(copie.Familles, 0);
}

}  // namespace
}  // namespace orv
