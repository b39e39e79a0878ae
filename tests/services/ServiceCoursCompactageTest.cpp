/*
 * Checks the merging of a parent course's children into fewer courses, on a small planning held by
 * the fixture. Famille builds a parent over placed children that are alike except for their weeks,
 * each test then alters one child or attaches records to it, and the compaction service is run on
 * the family or on a pair. The checks read the records back from the tables: which course
 * survives, its weeks, state and place, and where relations, roll calls and curricula ended up.
 * The hook class makes a deletion fail, to show that a half-done merge is undone. The parent's
 * derived qualities are checked through RecalculerCoursPere, which has to run after the children
 * are linked.
 */
#include <gtest/gtest.h>

#include "model/interfaces/IServiceCours.h"
#include "model/planning/Absences.h"
#include "model/planning/MemoCours.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationCoursCursus.h"
#include "services/courses/ServiceCoursCompactage.h"
#include "support/PlanningServiceCours.h"
#include "xi/Hook.h"

namespace orv {
namespace {

using test::SemainesRC;

// Refuses the deletion of one course, so that a merge fails after its first changes.
class THookRefusSuppressionCours : public THookXi {
    ORV_CLASSE(THookRefusSuppressionCours, THookXi)
public:
    THookRefusSuppressionCours(TXi* AXi, uint32_t ACours) : THookXi(AXi), FCours(ACours) {}
    // Answers false for the one course given to the constructor, so any other deletion in the same
    // merge still goes through.
    bool AvantSuppression(uint32_t n, const void*) override { return n != FCours; }
    // FCours is set once and never changes, so the hook has no state to save when a transaction
    // starts, nor any to restore or confirm when it ends.
    std::unique_ptr<TSauvegardeHook> DebuterTransactionHook() override { return nullptr; }
    void AnnulerTransactionHook(TSauvegardeHook*) override {}
    void ValiderTransactionHook(TSauvegardeHook*) override {}

private:
    uint32_t FCours;
};

class CompactageCoursTest : public testing::Test {
protected:
    // A parent over the given children, each placed (Pose) at APlace on its weeks with a
    // teacher of its own.
    uint32_t Famille(std::initializer_list<TypeDomaine> AFils, int32_t APlace = 3) {
        const uint32_t pere = P.NouveauCours();
        for (const TypeDomaine& semaines : AFils) {
            // The same duration for every child leaves the weeks as their only planned difference;
            // a test that wants an unlike child changes it afterwards.
            const uint32_t f = P.CoursPlace(APlace, semaines, [](TypeCours& c) { c.Duree = 2; });
            P.Relier(f, P.P.Professeurs.at(0), semaines);
            P.Lier(pere, f);
        }
        // Runs after the last link, so that the parent is worked out from the whole family and not
        // from part of it.
        TCompactageServiceCours(*P.Service).RecalculerCoursPere(pere);
        return pere;
    }
    std::vector<uint32_t> Fils(uint32_t APere) { return P.Fils(APere); }
    const TypeCours& Cours(uint32_t n) { return P.Article(n); }

    test::TPlanningServiceCours P;
    // Built from P.Service, so it must stay declared after P: members are initialised in the order
    // of their declaration.
    TCompactageServiceCours Compactage{*P.Service};
};

// Each case builds a family of its own and compares its two children twice, once with all criteria
// and once with the properties alone. A difference of weeks or place shows only in the first
// result, while duration and protection show in both.
TEST_F(CompactageCoursTest, ComparisonBitSetsTellWhatKeepsTwoChildrenApart) {
    using G = TypeGenreCompactabilite;
    struct Cas {
        const char* Nom;
        TypeDomaine SemainesB;
        // May be empty, for the cases that differ by their weeks alone; the loop tests it before
        // calling it.
        std::function<void(TypeCours&)> Modifier;
        TypeEnsembleCompactabilite Tous, Proprietes;
    };
    const Cas cas[] = {
        {"alike on disjoint weeks", SemainesRC(3, 4), {}, {}, {}},
        {"overlapping placed weeks", SemainesRC(2, 3), {}, {G::NonIdentique}, {}},
        {"another duration",
         SemainesRC(3, 4),
         [](TypeCours& c) { c.Duree = 3; },
         {G::NonEvaluable},
         {G::NonEvaluable}},
        {"protected",
         SemainesRC(3, 4),
         [](TypeCours& c) { c.Protection = TypeProtectionAcces::AccesProtege; },
         {G::NonCompactable},
         {G::NonCompactable}},
        {"another place", SemainesRC(3, 4), [](TypeCours& c) { c.Place = 5; }, {G::NonIdentique}, {}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Nom);
        const uint32_t pere = Famille({SemainesRC(1, 2), k.SemainesB});
        const std::vector<uint32_t> f = Fils(pere);
        // The change is made once the family is complete, and on the second child only, so the
        // first stays the reference of the comparison.
        if (k.Modifier) P.Modifier(f[1], k.Modifier);
        EXPECT_EQ(ComparerCoursCompactage(P.B, f[0], f[1], cCriteresCompactageTous), k.Tous);
        EXPECT_EQ(ComparerCoursCompactage(P.B, f[0], f[1], cCriteresCompactageProprietes), k.Proprietes);
    }
}

TEST_F(CompactageCoursTest, ThreeAlikeChildrenBecomeOneSimpleCourseThatKeepsTheParentsNumber) {
    // The three pairs of weeks are disjoint and follow each other, so the merged course must cover
    // weeks 1 to 6, which makes 6 weeks.
    const uint32_t pere = Famille({SemainesRC(1, 2), SemainesRC(3, 4), SemainesRC(5, 6)});
    const std::vector<uint32_t> fils = Fils(pere);
    // Attached records of the children must survive the merge.
    auto* appels = P.B.ObjetRequis<TXiAppel>();
    TypeAppel appel;
    appel.NumeroCours = fils[2];
    // Week 5 belongs to the third child, weeks 5 and 6, so the roll call is consistent with its
    // course before the merge.
    appel.Semaine = 5;
    appels->AjouterArticle(appel);
    auto* cursus = P.B.ObjetRequis<TXiRelationCoursCursus>();
    ASSERT_FALSE(P.P.Cursus.empty());
    TypeRelationCoursCursus rc;
    rc.NumeroCours = fils[1];
    // The curriculum hangs on the second child and the roll call on the third, so records of two
    // different children have to be moved to the survivor.
    rc.NumeroCursus = P.P.Cursus[0];
    cursus->AjouterArticle(rc);

    TTableauNumeros<TXiCours> dest;
    // 999999 is passed over silently: no result comes back, and dest lists the parent alone.
    const Ref<IResultat> r = Compactage.CompacterTableau(TCardinalDynArray{pere, 999999}, dest,
                                                         TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    EXPECT_FALSE(r);
    EXPECT_EQ(dest, TCardinalDynArray{pere});
    const TypeCours& c = Cours(pere);
    // With a single course left there is no family any more: the parent takes over the state,
    // place and weeks of its children, and their numbers disappear.
    EXPECT_EQ(c.ParenteCours, TypeParenteCours::CoursSimple);
    EXPECT_EQ(c.Etat, Pose);
    EXPECT_EQ(c.Place, 3);
    EXPECT_EQ(c.DomaineCours, SemainesRC(1, 6));
    EXPECT_EQ(c.NombreSemaines, 6);
    for (uint32_t f : fils) EXPECT_FALSE(P.Cours->ArticleExiste(f));
    EXPECT_TRUE(Fils(pere).empty());
    EXPECT_EQ(appels->AppelsDuCours(pere).size(), 1u);
    EXPECT_EQ(cursus->GetCursusDuCours(pere), std::vector<uint32_t>{P.P.Cursus[0]});
    // The teacher had one relation per child, over weeks 1-2, 3-4 and 5-6; together they must
    // cover weeks 1 to 6 on the parent.
    EXPECT_EQ(P.Relations->DomaineRelationsRessourceCours(P.P.Professeurs.at(0), pere), SemainesRC(1, 6));
}

TEST_F(CompactageCoursTest, OverlappingPlacedChildrenStayApartWithoutShowingIt) {
    // Week 3 is in both children, and they are placed at the same place, so one course could not
    // hold both sessions.
    const uint32_t pere = Famille({SemainesRC(1, 3), SemainesRC(3, 4)});
    uint32_t r = 0;
    Compactage.CompacterFamilleCours(pere, r);
    EXPECT_EQ(r, pere);
    ASSERT_EQ(Fils(pere).size(), 2u);
    // Comparing such a pair with all criteria gives NonIdentique, yet the set recorded on the
    // parent and on the children stays empty.
    for (uint32_t n : {pere, Fils(pere)[0], Fils(pere)[1]}) EXPECT_TRUE(Cours(n).Compactabilite.EstVide());
}

TEST_F(CompactageCoursTest, AnImposedChildMergedIntoAPlacedOneMakesTheSurvivorImposed) {
    const uint32_t pere = Famille({SemainesRC(1, 2), SemainesRC(3, 4), SemainesRC(7, 8)});
    P.Modifier(Fils(pere)[2], [](TypeCours& c) { c.Duree = 3; });  // keeps the family a parent
    const uint32_t premier = Fils(pere)[0];
    // Only the state differs between the two children to merge: both keep place 3 and duration 2,
    // and their weeks are disjoint.
    P.Modifier(Fils(pere)[1], [](TypeCours& c) { c.Etat = Impose; });
    uint32_t s = 0;
    TypeEnsembleCompactabilite cmp;
    // The call writes the surviving course into s; the survivor here is the first course passed,
    // which takes the second one's weeks and its imposed state.
    ASSERT_TRUE(Compactage.CompacterDeuxCours(premier, Fils(pere)[1], s, cmp));
    EXPECT_EQ(s, premier);
    EXPECT_EQ(Cours(s).Etat, Impose);
    EXPECT_EQ(Cours(s).DomaineCours, SemainesRC(1, 4));
}

TEST_F(CompactageCoursTest, AMergeThatFailsPartWayLeavesNothingBehind) {
    // Without the hook these two children would merge, being alike on disjoint weeks; the refusal
    // is what stops them.
    const uint32_t pere = Famille({SemainesRC(1, 2), SemainesRC(3, 4)});
    const uint32_t a = Fils(pere)[0], b = Fils(pere)[1];
    auto* appels = P.B.ObjetRequis<TXiAppel>();
    TypeAppel appel;
    appel.NumeroCours = b;
    appel.Semaine = 3;
    const uint32_t nAppel = appels->AjouterArticle(appel);
    // Set on b, the child that a merge into a would delete, and only after the family and the roll
    // call exist.
    P.Cours->CreerHook<THookRefusSuppressionCours>(b);

    uint32_t r = 0;
    Compactage.CompacterFamilleCours(pere, r);

    // The family call still reports the parent. The next checks cover what a merge touches: the
    // children, the roll call's course, the weeks, the state and the teacher's relation.
    EXPECT_EQ(r, pere);
    EXPECT_EQ(Fils(pere), (std::vector<uint32_t>{a, b}));
    EXPECT_EQ(appels->GetPointeurArticleExistant(nAppel)->NumeroCours, b);
    EXPECT_EQ(Cours(a).DomaineCours, SemainesRC(1, 2));
    EXPECT_EQ(Cours(b).Etat, Pose);
    EXPECT_EQ(P.Relations->DomaineRelationsRessourceCours(P.P.Professeurs.at(0), a), SemainesRC(1, 2));
}

TEST_F(CompactageCoursTest, NothingChangesForASimpleCourseOrWhileCompactionIsSuspended) {
    const uint32_t simple = P.CoursPlace(3, SemainesRC(1, 2));
    // These children could merge, so the suspension is the only thing that keeps them two.
    const uint32_t pere = Famille({SemainesRC(1, 2), SemainesRC(3, 4)});
    uint32_t r = 0;
    Compactage.CompacterFamilleCours(simple, r);
    EXPECT_EQ(r, simple);
    SuspendreCompactageCours(P.B);
    // r still holds the simple course from the call above, so finding the parent in it shows that
    // the number is written even when nothing is compacted.
    Compactage.CompacterFamilleCours(pere, r);
    ReprendreCompactageCours(P.B);
    EXPECT_EQ(r, pere);
    EXPECT_EQ(Fils(pere).size(), 2u);
}

TEST_F(CompactageCoursTest, AParentTakesItsChildrensQualitiesInTheirTablesOrderAndAMemoOfItsOwn) {
    auto* typologies = P.B.ObjetRequis<TXiTypologieCours>();
    auto* ponderations = P.B.ObjetRequis<TXiPonderation>();
    auto* memos = P.B.ObjetRequis<TXiMemoCours>();
    const auto typologie = [&](const QString& ANom) {
        TypeTypologieCours t;
        typologies->InitialiserArticle(&t);
        t.Nom = ANom;
        return typologies->AjouterArticle(t);
    };
    const auto ponderation = [&](int32_t ANumerateur, int32_t ADenominateur) {
        TypePonderation w;
        w.Numerateur = ANumerateur;
        w.Denominateur = ADenominateur;
        return ponderations->AjouterArticle(w);
    };
    const auto memo = [&](const QString& ATexte) {
        TypeMemoCours m;
        m.Texte = ATexte;
        return memos->AjouterArticle(m);
    };
    // Made first, so lower in number, yet later in their tables' order.
    const uint32_t typoZ = typologie(u"Zeta travaux"_qs), typoA = typologie(u"alpha cours"_qs);
    // 7/3 is about 2.33 and 1/7 about 0.14: the lighter weighting comes first although its
    // denominator is the larger one.
    const uint32_t lourde = ponderation(7, 3), legere = ponderation(1, 7);

    struct Cas {
        const char* Nom;
        QString Memo1, Memo2;
        QString MemoPere;
    };
    // The parent's text is that of the first child, replaced by the second child's only when the
    // two are equal but for case. An empty first memo therefore leaves the parent without one,
    // even when the second child has a text.
    const Cas cas[] = {
        {"the second child's text, equal but for case", u"Salle 12"_qs, u"SALLE 12"_qs, u"SALLE 12"_qs},
        {"another text leaves the first child's", u"Salle 12"_qs, u"Amphi"_qs, u"Salle 12"_qs},
        {"no memo on the second", u"Salle 12"_qs, QString(), u"Salle 12"_qs},
        {"no memo on the first", QString(), u"Amphi"_qs, QString()},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Nom);
        const uint32_t pere = P.NouveauCours();
        const auto fils = [&](TypeDomaine ASemaines, uint32_t ATypologie, uint32_t APonderation,
                              const QString& AMemo) {
            const uint32_t f = P.CoursPlace(3, ASemaines, [&](TypeCours& c) {
                c.NumeroTypologie = ATypologie;
                c.NumeroPonderation = APonderation;
                c.NumeroPonderationT2 = APonderation;
                // Number 0 means no memo; a new memo article is made for each child that has a
                // text, so children never share one here.
                c.NumeroMemo = AMemo.isEmpty() ? 0 : memo(AMemo);
            });
            P.Lier(pere, f);
            return f;
        };
        const uint32_t premier = fils(SemainesRC(1, 2), typoZ, lourde, k.Memo1);
        fils(SemainesRC(3, 4), typoA, legere, k.Memo2);
        // Called once both children are linked, as their order in the family decides which memo
        // counts as the first.
        TCompactageServiceCours(*P.Service).RecalculerCoursPere(pere);

        const TypeCours& c = Cours(pere);
        EXPECT_EQ(c.NumeroTypologie, typoA);
        EXPECT_EQ(c.NumeroPonderation, legere);
        EXPECT_EQ(c.NumeroPonderationT2, legere);
        EXPECT_EQ(P.Cours->LireTexteMemoCours(pere), k.MemoPere);
        // the parent's memo is an article of its own: the first child's stays as it was
        if (!k.Memo1.isEmpty()) {
            EXPECT_NE(c.NumeroMemo, Cours(premier).NumeroMemo);
        }
        EXPECT_EQ(P.Cours->LireTexteMemoCours(premier), k.Memo1);
        if (k.MemoPere.isEmpty()) {
            EXPECT_EQ(c.NumeroMemo, 0u);
        }
    }

    // The first child's order wins the other way round too.
    const uint32_t pere = P.NouveauCours();
    // Here the child holding the expected qualities is linked first, whereas in the loop it came
    // second, so the result cannot come from taking the last child.
    const uint32_t a = P.CoursPlace(3, SemainesRC(1, 2), [&](TypeCours& c) {
        c.NumeroTypologie = typoA;
        c.NumeroPonderation = legere;
    });
    const uint32_t z = P.CoursPlace(3, SemainesRC(3, 4), [&](TypeCours& c) {
        c.NumeroTypologie = typoZ;
        c.NumeroPonderation = lourde;
    });
    P.Lier(pere, a);
    P.Lier(pere, z);
    TCompactageServiceCours(*P.Service).RecalculerCoursPere(pere);
    EXPECT_EQ(Cours(pere).NumeroTypologie, typoA);
    EXPECT_EQ(Cours(pere).NumeroPonderation, legere);
}

TEST_F(CompactageCoursTest, CompactabilityIsRecordedOnTheWholeFamilyFromAChild) {
    const uint32_t pere = Famille({SemainesRC(1, 2), SemainesRC(3, 4)});
    // Only the second child is protected, while the update below is asked through the first; the
    // set must still reach the parent and both children.
    P.Modifier(Fils(pere)[1], [](TypeCours& c) { c.Protection = TypeProtectionAcces::AccesProtege; });
    Compactage.MettreAJourCompactabilite(Fils(pere)[0]);
    for (uint32_t n : {pere, Fils(pere)[0], Fils(pere)[1]})
        EXPECT_EQ(Cours(n).Compactabilite,
                  TypeEnsembleCompactabilite{TypeGenreCompactabilite::NonCompactable});
}

}  // namespace
}  // namespace orv
