/*
 * Exercises the course service's property setters on a generated planning and reads the course
 * table back after each call, to see which members of a family changed. Array setters hand back a
 * result that Echec reduces to a message, empty for success, while single-course setters report a
 * refusal by raising, which test::MessageRefus turns into text. Setters that take a domain of
 * weeks may move the change to another course number, so the tests go on with the out argument
 * instead of the number they passed. The tests share the numbers found by the fixture: a parent,
 * its children and one simple course.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/interfaces/OperationTableau.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "model/planning/MemoCours.h"
#include "model/planning/ModeleCours.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationCoursCursus.h"
#include "model/planning/SatellitesCours.h"
#include "model/queries/RequetesCours.h"
#include "services/courses/ServiceCours.h"
#include "support/ContexteAppelEssai.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

// Passed to each array setter in these tests, so that a course's failure comes back inside the
// returned result, where Echec can read it.
constexpr auto cContinuerProprietes = TypeOptionOperationTableau::OOT_ContinuerSiErreur;

// A generated planning in service: a parent with its children and simple courses.
class ServiceCoursProprietesTest : public testing::Test {
protected:
    // Fatal assertions here keep the test body from running on an unusable planning. Two children
    // are required because the tests index Fils[0] and Fils[1], and 0 is what PremierSimple
    // answers when it finds no simple course.
    void SetUp() override {
        ASSERT_NE(Pere, 0u);
        ASSERT_GE(Fils.size(), 2);
        ASSERT_NE(Simple, 0u);
    }
    // Dereferences the table's pointer unchecked, so n must be the number of an existing course.
    // The tests call it again after each change rather than holding on to the reference.
    const TypeCours& Lire(uint32_t n) const { return *Cours->GetPointeurArticleExistant(n); }
    // Scans the planning's courses in their stored order and answers the first simple one. The 0
    // returned when there is none is caught by SetUp.
    uint32_t PremierSimple() const {
        for (uint32_t n : S.P.Cours)
            if (Lire(n).ParenteCours == TypeParenteCours::CoursSimple) return n;
        return 0;
    }
    TCardinalDynArray FilsDe(uint32_t APere) const {
        TCardinalDynArray f;
        S.Base().ObjetRequis<TRequetesCours>()->GetCoursFils(APere, f);
        return f;
    }
    // Protected against the connected user: owned by the other one, with no protection
    // naming the connected user or their group.
    void Proteger(uint32_t ACours) {
        // The numbers are gathered first and deleted afterwards, so the loop does not walk the
        // table it is shrinking.
        auto* protections = S.Base().ObjetRequis<TXiProtectionCours>();
        std::vector<uint32_t> liste;
        protections->ListerProtectionsDuCours(ACours, liste);
        for (uint32_t p : liste) protections->SupprimerArticle(p);
        // Edits a copy and writes it back whole, so the course's other fields keep their values.
        TypeCours c = Lire(ACours);
        c.Protection = TypeProtectionAcces::AccesProtege;
        c.Proprietaire = S.P.Utilisateurs.back();
        Cours->ModifierArticle(ACours, c);
    }
    // The message of the array's single failure; empty when every course succeeded.
    static QString Echec(const Ref<IResultat>& AResultat) {
        // A null result counts as success, just like one that is not in error. An error with no
        // detail gives "?", so that it cannot be mistaken for the empty string of a success.
        if (!AResultat || !AResultat->EstErreur()) return {};
        const TypeTableauResultats r = AResultat->GetResultats();
        return r.empty() ? u"?"_qs : r.front()->GetMessage();
    }

    // The order of these members matters, since C++ initialises them as declared: Cours and Pere
    // read S, Fils calls FilsDe, which needs S and Pere, and Simple calls PremierSimple, which
    // reads both S and Cours. Moving one above what it reads would use an object not yet built.
    test::TPlanningServicesCours S;
    // Its Entrees hold pairs of an operation and a course number; the curricula test compares the
    // last one.
    test::TJournalCoursTemoin Journal;
    TXiCours* Cours = S.Base().ObjetRequis<TXiCours>();
    uint32_t Pere = S.P.CoursParent;
    TCardinalDynArray Fils = FilsDe(Pere);
    uint32_t Simple = PremierSimple();
};

TEST_F(ServiceCoursProprietesTest, FamilyFieldsReachTheCoursesEachMethodNames) {
    // The head count: a parent and its children, a child and its parent.
    EXPECT_EQ(Echec(S.Service->ModifierEffectifTableau({Pere}, 31, cContinuerProprietes)), QString());
    EXPECT_EQ(Lire(Pere).EffectifCours, 31u);
    for (uint32_t f : Fils) EXPECT_EQ(Lire(f).EffectifCours, 31u);
    // The whole family holds 31 at this point, so a parent at 12 can only have got it from the
    // child's call. The sibling still at 31 shows that the change climbs to the parent without
    // coming down again to the other children.
    EXPECT_EQ(Echec(S.Service->ModifierEffectifTableau({Fils[0]}, 12, cContinuerProprietes)), QString());
    EXPECT_EQ(Lire(Pere).EffectifCours, 12u);
    EXPECT_EQ(Lire(Fils[1]).EffectifCours, 31u);

    // The export status: a child alone is left as it is, yet succeeds.
    const auto statut = TypeStatusExportationSemravel::SSM_NonExporte;
    // The starting status has to differ from the target, otherwise the later check that the child
    // kept its own would prove nothing.
    ASSERT_NE(Lire(Fils[0]).StatusExportationSemravel, statut);
    EXPECT_EQ(Echec(S.Service->ModifierStatusExportSemravelTableau({Fils[0]}, statut, cContinuerProprietes)),
              QString());
    EXPECT_NE(Lire(Fils[0]).StatusExportationSemravel, statut);
    EXPECT_EQ(Echec(S.Service->ModifierStatusExportSemravelTableau({Pere}, statut, cContinuerProprietes)),
              QString());
    // Fils[0] is included on purpose: the value it did not take when named alone now reaches it
    // through its parent.
    for (uint32_t n : {Pere, Fils[0], Fils[1]}) EXPECT_EQ(Lire(n).StatusExportationSemravel, statut);

    // Respect of breaks: refused on a child, the whole family from its parent.
    EXPECT_EQ(Echec(S.Service->ModifierRespecterPausesTableau({Fils[0]}, true, cContinuerProprietes)),
              u"Contexte d'appel incorrect"_qs);
    // The refused call asked for true, so reading false shows that the refusal came before any
    // write on the child.
    EXPECT_FALSE(Lire(Fils[0]).RespecterPauses);
    EXPECT_EQ(Echec(S.Service->ModifierRespecterPausesTableau({Pere}, true, cContinuerProprietes)),
              QString());
    for (uint32_t n : {Pere, Fils[0], Fils[1]}) EXPECT_TRUE(Lire(n).RespecterPauses);

    // Compulsory roll call: the course only.
    EXPECT_EQ(Echec(S.Service->ModifierAppelObligTableau({Fils[0]}, true, cContinuerProprietes)), QString());
    // The sibling and the parent are read as well, because the head count above does climb from a
    // child to its parent and this flag must not.
    EXPECT_TRUE(Lire(Fils[0]).AppelOblig);
    EXPECT_FALSE(Lire(Fils[1]).AppelOblig);
    EXPECT_FALSE(Lire(Pere).AppelOblig);
}

TEST_F(ServiceCoursProprietesTest, ASubjectChangesOnlyOnParentsAndAProtectionReachesTheChildren) {
    const uint32_t matiere = S.P.Matieres.back();
    // Both old subjects are saved as plain numbers before the call, to be compared with the table
    // afterwards.
    const uint32_t matiereSimple = Lire(Simple).NumeroMatiere, matiereFils = Lire(Fils[0]).NumeroMatiere;
    ASSERT_NE(matiere, matiereSimple);
    // The array mixes a simple course with a parent. The simple one is passed over without
    // counting as a failure, so the overall message stays empty although only Pere takes the new
    // subject.
    EXPECT_EQ(Echec(S.Service->ModifierMatiereTableauPere({Simple, Pere}, matiere, cContinuerProprietes)),
              QString());
    EXPECT_EQ(Lire(Simple).NumeroMatiere, matiereSimple);
    EXPECT_EQ(Lire(Pere).NumeroMatiere, matiere);
    EXPECT_EQ(Lire(Fils[0]).NumeroMatiere, matiereFils);
    // Not a subject: the table's refusal, for the course.
    EXPECT_FALSE(Echec(S.Service->ModifierMatiereTableauPere({Pere}, 0, cContinuerProprietes)).isEmpty());

    // One course's subject over its weeks.
    TNumero<TXiCours> dest;
    // The course carrying the new subject is answered in dest, and the checks read that number
    // because it need not be Simple.
    S.Service->ModifierMatiere(Simple, matiere, cDomainePlein, dest);
    ASSERT_NE(dest, 0u);
    EXPECT_EQ(Lire(dest).NumeroMatiere, matiere);
    EXPECT_EQ(test::MessageRefus([&] { S.Service->ModifierMatiere(dest, 0, cDomainePlein, dest); }).isEmpty(),
              false);

    const uint32_t proprietaire = S.P.Utilisateurs.front();
    S.Service->ModifierProtection(Pere, TypeProtectionAcces::AccesProtege, proprietaire);
    // Only the parent was named in the call, so the children's state and owner must both have come
    // through it.
    for (uint32_t n : {Pere, Fils[0], Fils[1]}) {
        EXPECT_EQ(Lire(n).Protection, TypeProtectionAcces::AccesProtege);
        EXPECT_EQ(Lire(n).Proprietaire, proprietaire);
    }
}

TEST_F(ServiceCoursProprietesTest, CurriculaAreAddedAndRemovedOnceEach) {
    ASSERT_FALSE(S.P.Cursus.empty());
    const uint32_t k = S.P.Cursus.front();
    auto* liens = S.Base().ObjetRequis<TXiRelationCoursCursus>();
    // Links generated with the planning are removed first, so that what is listed afterwards was
    // created by the service.
    for (uint32_t r : liens->GetRelationsDuCours(Simple)) liens->SupprimerArticle(r);
    S.Service->ModifierCursus(Simple, {k}, {});
    // Repeats the same addition: the list must still be exactly {k}, which a second link to the
    // same curriculum would break.
    S.Service->ModifierCursus(Simple, {k}, {});
    EXPECT_EQ(liens->GetCursusDuCours(Simple), std::vector<uint32_t>{k});
    // Guards the call to back() below, which is undefined on an empty container.
    ASSERT_FALSE(Journal.Entrees.empty());
    EXPECT_EQ(Journal.Entrees.back(), std::pair(TypeOperationUtilisateur::TO_CoursCursusAssocies, Simple));
    // The two lists are the curricula to add, then those to remove; here nothing is added and k is
    // taken away.
    EXPECT_EQ(Echec(S.Service->ModifierCursusTableau({Simple}, {}, {k}, cContinuerProprietes)), QString());
    EXPECT_TRUE(liens->GetCursusDuCours(Simple).empty());

    // Every potential week locked: outside the course.
    auto* temps = S.Base().ObjetRequis<TParametresTemps>();
    // With all weeks locked, neither call has a week left to act on. The same message is raised by
    // the single-course method and returned in the result by the array method.
    temps->SetDomaineVerrouillage(cDomainePlein);
    EXPECT_EQ(test::MessageRefus([&] { S.Service->AffecterCursus(Simple, k); }),
              u"La modification demandée est inefficace sur le domaine"_qs);
    EXPECT_EQ(Echec(S.Service->ModifierEffectifTableau({Simple}, 3, cContinuerProprietes)),
              u"La modification demandée est inefficace sur le domaine"_qs);
    // The lock is lifted before the last reading, which shows that the refused AffecterCursus left
    // no link behind.
    temps->SetDomaineVerrouillage(cDomaineVide);
    EXPECT_TRUE(liens->GetCursusDuCours(Simple).empty());
}

// Curricula and protections take the right to modify courses and the course's protection.
TEST_F(ServiceCoursProprietesTest, CurriculaAndProtectionsAreRefusedWithoutTheRightOrOnAProtectedCourse) {
    ASSERT_FALSE(S.P.Cursus.empty());
    const uint32_t k = S.P.Cursus.front();
    auto* liens = S.Base().ObjetRequis<TXiRelationCoursCursus>();
    auto* protections = S.Base().ObjetRequis<TXiProtectionCours>();
    // Starting from no link makes the final emptiness check meaningful: a link found there would
    // come from a call that should have been refused.
    for (uint32_t r : liens->GetRelationsDuCours(Simple)) liens->SupprimerArticle(r);
    // Protected against the connected user, open to the other one.
    Proteger(Simple);
    // Has to come after Proteger, which deletes the protections the course already has and would
    // take this one too.
    TypeProtectionCours p;
    p.NumeroCours = Simple;
    p.Administre = TypeAdministre{TypeGenreAdministre::User, S.P.Utilisateurs.back()};
    const uint32_t protection = protections->AjouterArticle(p);
    {
        // Applies until the closing brace. Inside, the refusals come from the missing right; after
        // it, the connected user is back and the course's protection is what refuses. The message
        // is the same in both cases, so the block is what tells them apart.
        const test::TAppelEssai sansDroit(&S.Base(), 99u);
        EXPECT_EQ(test::MessageRefus([&] { S.Service->AffecterCursus(Simple, k); }),
                  u"Droits insuffisants"_qs);
        EXPECT_EQ(test::MessageRefus([&] { S.Service->ModifierCursus(Simple, {k}, {}); }),
                  u"Droits insuffisants"_qs);
        EXPECT_EQ(test::MessageRefus([&] { S.Service->SupprimerProtection(protection); }),
                  u"Droits insuffisants"_qs);
    }
    EXPECT_EQ(test::MessageRefus([&] { S.Service->AffecterCursus(Simple, k); }), u"Droits insuffisants"_qs);
    EXPECT_EQ(test::MessageRefus([&] { S.Service->SupprimerLesProtections(Simple); }),
              u"Droits insuffisants"_qs);
    // The refusals must also leave the data alone: no curriculum was linked, and the protection
    // survived both attempts to delete it.
    EXPECT_TRUE(liens->GetCursusDuCours(Simple).empty());
    EXPECT_TRUE(protections->ArticleExiste(protection));
}

TEST_F(ServiceCoursProprietesTest, AWeightingOnPartOfTheWeeksSplitsTheCourseAndReachesTheParent) {
    auto* ponderations = S.Base().ObjetRequis<TXiPonderation>();
    // Ends up with the last weighting that differs from the placed course's own, or 0 when there
    // is none, which the assertion below rejects.
    uint32_t autre = 0;
    for (uint32_t n : ponderations->Numeros())
        if (n != Lire(S.P.CoursPose).NumeroPonderation) autre = n;
    ASSERT_NE(autre, 0u);

    // A placed course over part of its weeks: the out array holds the split-off course.
    const uint32_t pose = S.P.CoursPose;
    const TypeDomaine semaines = Lire(pose).DomaineCours;
    // With a single week, the first week would be the whole course and there would be nothing to
    // split off.
    ASSERT_GE(semaines.NombreSemaines(), 2u);
    TypeDomaine moitie;
    // Both bounds are the first week, so the domain is one week long whatever the course's length:
    // for a course over weeks 1 to 4 it would hold week 1 alone.
    moitie.AjouterIntervalle(semaines.PremiereSemaine(), semaines.PremiereSemaine());
    const uint32_t ancienne = Lire(pose).NumeroPonderation;
    TTableauNumeros<TXiCours> dest;
    EXPECT_EQ(Echec(S.Service->ModifierPonderationTableau({pose}, autre, moitie, dest, cContinuerProprietes)),
              QString());
    ASSERT_EQ(dest.size(), 1);
    // The changed week moves to a new course number with the new weighting, while the original
    // number keeps the old one.
    EXPECT_NE(dest[0], pose);
    EXPECT_EQ(Lire(dest[0]).NumeroPonderation, autre);
    EXPECT_EQ(Lire(dest[0]).DomaineCours, moitie);
    EXPECT_EQ(Lire(pose).NumeroPonderation, ancienne);

    // The same weighting again: nothing changes and the course is its own result.
    const int32_t cours = Cours->NombreArticles();
    // Copied out because dest is about to be passed again as the out array.
    const uint32_t fait = dest[0];
    EXPECT_EQ(Echec(S.Service->ModifierPonderationTableau({fait}, autre, cDomainePlein, dest,
                                                          cContinuerProprietes)),
              QString());
    EXPECT_EQ(dest, TCardinalDynArray{fait});
    EXPECT_EQ(Cours->NombreArticles(), cours);

    // A child over all its weeks.
    EXPECT_EQ(Echec(S.Service->ModifierPonderationT2Tableau({Fils[0]}, autre, cDomainePlein, dest,
                                                            cContinuerProprietes)),
              QString());
    ASSERT_EQ(dest.size(), 1);
    // This setter writes NumeroPonderationT2, a separate field from the NumeroPonderation checked
    // above.
    EXPECT_EQ(Lire(dest[0]).NumeroPonderationT2, autre);

    // Weighting 0 is no weighting; site 0 takes the site away.
    EXPECT_FALSE(
        Echec(S.Service->ModifierPonderationTableau({Simple}, 0, cDomainePlein, dest, cContinuerProprietes))
            .isEmpty());
    ASSERT_FALSE(S.P.Sites.empty());
    EXPECT_EQ(Echec(S.Service->ModifierSiteTableau({Simple}, S.P.Sites.front(), cDomainePlein, dest,
                                                   cContinuerProprietes)),
              QString());
    ASSERT_EQ(dest.size(), 1);
    EXPECT_EQ(Lire(dest[0]).NumeroSite, S.P.Sites.front());
    // Saved before dest is reused as the out array of the next call.
    const uint32_t avecSite = dest[0];
    EXPECT_EQ(Echec(S.Service->ModifierSiteTableau({avecSite}, 0, cDomainePlein, dest, cContinuerProprietes)),
              QString());
    ASSERT_EQ(dest.size(), 1);
    EXPECT_EQ(Lire(dest[0]).NumeroSite, 0u);
}

TEST_F(ServiceCoursProprietesTest, AMemoIsWrittenOnItsOwnArticleAndAnEmptyOneDeletesIt) {
    auto* memos = S.Base().ObjetRequis<TXiMemoCours>();
    TTableauNumeros<TXiCours> dest;
    EXPECT_EQ(Echec(S.Service->ModifierMemoTableau({Simple}, u"Salle à préparer"_qs, cDomainePlein, dest,
                                                   cContinuerProprietes)),
              QString());
    ASSERT_EQ(dest.size(), 1);
    const uint32_t cours = dest[0];
    // The course stores only the number of a memo article; the text itself lives in the memo
    // table, hence the two-step reading.
    const uint32_t memo = Lire(cours).NumeroMemo;
    ASSERT_NE(memo, 0u);
    EXPECT_EQ(memos->GetPointeurArticleExistant(memo)->Texte, u"Salle à préparer"_qs);

    // A course sharing the article keeps its text when the other one changes.
    TypeCours autre = Lire(Fils[0]);
    // Sharing is set up directly in the course table, giving the child the same memo number as the
    // other course.
    autre.NumeroMemo = memo;
    Cours->ModifierArticle(Fils[0], autre);
    EXPECT_EQ(Echec(S.Service->ModifierMemoTableau({cours}, u"Autre"_qs, cDomainePlein, dest,
                                                   cContinuerProprietes)),
              QString());
    ASSERT_EQ(dest.size(), 1);
    // Since the child still refers to the first article, the new text goes to a fresh one. Writing
    // in place would have changed the child's memo as well.
    EXPECT_NE(Lire(dest[0]).NumeroMemo, memo);
    EXPECT_EQ(memos->GetPointeurArticleExistant(Lire(dest[0]).NumeroMemo)->Texte, u"Autre"_qs);
    EXPECT_EQ(memos->GetPointeurArticleExistant(memo)->Texte, u"Salle à préparer"_qs);

    // Emptied: the course loses its memo and its article goes.
    const uint32_t propre = Lire(dest[0]).NumeroMemo;
    EXPECT_EQ(Echec(S.Service->ModifierMemoTableau({dest[0]}, QString(), cDomainePlein, dest,
                                                   cContinuerProprietes)),
              QString());
    ASSERT_EQ(dest.size(), 1);
    EXPECT_EQ(Lire(dest[0]).NumeroMemo, 0u);
    EXPECT_FALSE(memos->ArticleExiste(propre));
}

TEST_F(ServiceCoursProprietesTest, AGroupingNoCourseUsesAnyMoreIsDeleted) {
    auto* regroupements = S.Base().ObjetRequis<TXiRegroupementCours>();
    // Adds a grouping with the given name and returns its number; nothing uses it until a course
    // is assigned.
    const auto nouveau = [&](const QString& ANom) {
        TypeRegroupementCours r;
        r.Nom = ANom;
        return regroupements->AjouterArticle(r);
    };
    const uint32_t g1 = nouveau(u"GRP1"_qs), g2 = nouveau(u"GRP2"_qs);
    const uint32_t autre = S.P.CoursNonPose;
    // Two distinct courses are needed on g1, so that one can leave while the other still holds it.
    ASSERT_NE(autre, Simple);
    EXPECT_EQ(Echec(S.Service->ModifierRegroupementTableau({Simple, autre}, g1, cContinuerProprietes)),
              QString());
    // Still used by the other course: kept.
    EXPECT_EQ(Echec(S.Service->ModifierRegroupementTableau({Simple}, g2, cContinuerProprietes)), QString());
    EXPECT_TRUE(regroupements->ArticleExiste(g1));
    EXPECT_EQ(Lire(Simple).NumeroRegroupement, g2);
    // Number 0 takes the course out of its grouping. It was the last user of g1, which goes, while
    // g2 stays because Simple is in it.
    EXPECT_EQ(Echec(S.Service->ModifierRegroupementTableau({autre}, 0, cContinuerProprietes)), QString());
    EXPECT_FALSE(regroupements->ArticleExiste(g1));
    EXPECT_TRUE(regroupements->ArticleExiste(g2));
    // A parent's children follow it.
    EXPECT_EQ(Echec(S.Service->ModifierRegroupementTableau({Pere}, g2, cContinuerProprietes)), QString());
    for (uint32_t f : Fils) EXPECT_EQ(Lire(f).NumeroRegroupement, g2);
}

TEST_F(ServiceCoursProprietesTest, AProtectionOnAChildIsACancellationAndOnASimpleCourseIsKept) {
    auto* protections = S.Base().ObjetRequis<TXiProtectionCours>();
    S.Service->SupprimerLesProtections(Simple);
    // Taken after the clean-up, so that it can be compared directly with the count following the
    // refused creation.
    const int32_t avant = protections->NombreArticles();
    EXPECT_EQ(test::MessageRefus([&] {
                  S.Service->CreerProtection(Fils[0], TypeGenreAdministre::User, S.P.Utilisateurs.back());
              }),
              u"Erreur sur traitement comptabilisée dans les Succes"_qs);
    EXPECT_EQ(protections->NombreArticles(), avant);
    S.Service->CreerProtection(Simple, TypeGenreAdministre::User, S.P.Utilisateurs.back());
    std::vector<uint32_t> liste;
    protections->ListerProtectionsDuCours(Simple, liste);
    ASSERT_EQ(liste.size(), 1u);
    S.Service->SupprimerLesProtections(Simple);
    // Emptied by hand so that the check below holds whether the listing appends to the vector or
    // replaces its contents.
    liste.clear();
    protections->ListerProtectionsDuCours(Simple, liste);
    EXPECT_TRUE(liste.empty());
}

// A template that cannot be applied leaves the course as it was and says so.
TEST_F(ServiceCoursProprietesTest, ATemplateSetsItsFieldsOrFailsWhole) {
    auto* modeles = S.Base().ObjetRequis<TXiModeleCours>();
    TypeModeleCours m;
    m.Nom = u"TP"_qs;
    // Typology and weighting are taken from the course itself, so both references exist and the
    // visible changes are the head count, the roll call and the memo.
    m.NumeroTypologie = Lire(Simple).NumeroTypologie;
    m.NumeroPonderation = Lire(Simple).NumeroPonderation;
    m.Effectif = 17;
    m.Memo = u"Blouse"_qs;
    m.PresenceObligatoire = true;
    const uint32_t modele = modeles->AjouterArticle(m);
    S.Service->AppliquerModeleCours(Simple, modele, cDomainePlein, true, false);
    EXPECT_EQ(Lire(Simple).EffectifCours, 17u);
    EXPECT_TRUE(Lire(Simple).AppelOblig);
    EXPECT_NE(Lire(Simple).NumeroMemo, 0u);

    // A weighting that is no article: everything undone, the failure raised.
    const TypeCours avant = Lire(Fils[0]);
    TypeModeleCours casse = *modeles->GetPointeurArticleExistant(modele);
    casse.Effectif = 3;
    casse.NumeroPonderation = 999999;
    // Either statement may raise. If the table accepts the article, applying it must fail; the
    // child's head count is checked in both cases and must not have become 3.
    EXPECT_THROW(
        {
            // the table may refuse the reference itself
            const uint32_t n = modeles->AjouterArticle(casse);
            S.Service->AppliquerModeleCours(Fils[0], n, cDomainePlein, true, false);
        },
        Exception);
    EXPECT_EQ(Lire(Fils[0]).EffectifCours, avant.EffectifCours);
}

}  // namespace
}  // namespace orv
