/*
 * Checks the limits on the days and half-days a teacher works, by week and by year. A helper
 * stores a teacher with maxima, the course to place and the teacher's other placed courses, then
 * builds the context, generates the constraint and declares those courses as cousins. The tests
 * then look at the day masks, at the findings for a probed start, and at the evaluator that
 * accepts or refuses weeks one after another. Lunch settings and other courses have to be in place
 * before the constraint is requested, since that call builds the context.
 */
#include <gtest/gtest.h>

#include "model/parameters/ParametresDemiPension.h"
#include "model/planning/Ressource.h"
#include "placement/constraints/ContrainteJoursTravailles.h"
#include "placement/constraints/FamillesContraintes.h"
#include "support/ContexteGenresContraintes.h"

namespace orv {
namespace {

using test::TFixturePlacement;

TypeDomaine SemJT(int a, int b) {
    return TFixturePlacement::Semaines(a, b);
}

// A teacher with the given maxima, a course of ADuree slots of the teacher, and the
// teacher's other courses, each at (day, slot, duration) in its weeks.
struct ProfesseurEssaiJT {
    // The constraints are generated from a raw pointer to Contexte. Liste is declared after
    // Contexte and F, so it is destroyed before them.
    TFixturePlacement F;
    uint32_t Prof = 0, Cours = 0;
    std::unique_ptr<TContexteEvalCours> Contexte;

    // A maximum of 0 means no limit: with all three at 0, no constraint is generated.
    ProfesseurEssaiJT(int AParAn, int AParSemaine, int ADemiParSemaine, int ADuree) {
        Prof = F.Professeur();
        TypeRessource r;
        F.Base().ObjetRequis<TXiRessource>()->LireArticle(Prof, r);
        r.JoursParAnMaximum = AParAn;
        r.JoursParSemaineMaximum = AParSemaine;
        r.DemiJoursParSemaineMaximum = ADemiParSemaine;
        F.Base().ObjetRequis<TXiRessource>()->ModifierArticle(Prof, r);
        Cours = F.Cours(ADuree, SemJT(1, 52));
        F.Relier(Cours, Prof);
    }
    // Only records the course and remembers its number. Contrainte declares it as a cousin, so a
    // course added after that call would not be counted.
    void Autre(int AJour, int AHoraire, int ADuree, const TypeDomaine& ASemaines) {
        const uint32_t c = F.CoursPlace(ADuree, F.Place(AJour, AHoraire), ASemaines);
        F.Relier(c, Prof);
        Autres.push_back(c);
    }
    // Expects exactly one constraint for the course and returns a reference into Liste. The
    // reference lasts as long as this object and until the next call, which replaces both the
    // context and the list.
    TContrainte& Contrainte(TMetaContrainteClass AMeta) {
        Contexte = test::ContexteDuCours(F, Cours);
        TRessourceEvalueeOV* r = test::Evaluee(*Contexte, Prof);
        Liste = AMeta->GenererContraintes(Contexte.get());
        for (uint32_t c : Autres) test::DeclarerCousin(*Contexte, r, c);
        EXPECT_EQ(Liste.size(), 1u);
        EXPECT_TRUE(Liste[0]->Appliquer());
        return *Liste[0];
    }

    std::vector<uint32_t> Autres;
    TypeListeContraintes Liste;
};

// With the day split at 10, slot 10 still counts for the morning: a run over 10 and 11 touches two
// half-days, a run from 11 only one. With a lunch window, 9 to 15 runs through it and counts two,
// while 11 to 13 stays inside and counts one.
TEST(ContrainteJoursTravailles, MaskOfARun) {
    struct Cas {
        bool DemiPension;  // lunch 10 to 14, else the day split at 10
        int Horaire, Duree, Jours, DemiJours;
    };
    const Cas cas[] = {
        {false, 2, 2, 1, 1}, {false, 10, 2, 1, 2}, {false, 11, 3, 1, 1},
        {false, 8, 4, 1, 2}, {true, 9, 7, 1, 2},  // runs through the lunch window: both half-days
        {true, 11, 3, 1, 1},                      // inside the window only: the day counts one half-day
        {true, 3, 4, 1, 1},  {true, 14, 3, 1, 1},  {true, 15, 2, 1, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.DemiPension << " " << c.Horaire << "+" << c.Duree);
        // The weekly maximum of 5 is there only so that the constraint is generated; the counts do
        // not depend on it.
        ProfesseurEssaiJT p(0, 5, 0, 1);
        if (c.DemiPension)
            p.F.DemiPensionActive(10, 14);
        else
            p.F.DemiPensionInactive(10);
        auto& djt = static_cast<TContrainteDJT&>(p.Contrainte(MetaContrainteDJT()));
        int jours = 0, demi = 0;
        djt.Compter(djt.Masque(2, c.Horaire, c.Duree), jours, demi);
        EXPECT_EQ(jours, c.Jours);
        EXPECT_EQ(demi, c.DemiJours);
        // Masks of one week combine with a bitwise or, so a run on day 4 adds one day to that of
        // day 2. Compter overwrites its outputs: if it added to them, the second call would give 3
        // days instead of 2.
        djt.Compter(djt.Masque(2, c.Horaire, c.Duree) | djt.Masque(4, 0, 1), jours, demi);
        EXPECT_EQ(jours, c.Jours + 1);
    }
}

// A week is reported when the days or half-days already worked, plus the new ones, exceed the
// maximum. Thursday from slot 8 for 4 slots adds two half-days: week 10 goes to 3 + 2 = 5 > 4,
// week 11 only to 1 + 2 = 3. With a maximum of 1, Friday gives 4 in week 10 and 2 in week 11, so
// both are reported, while weeks 8, 9 and 12 stay at 1.
TEST(ContrainteJoursTravailles, DaysAndHalfDaysAWeek) {
    struct Cas {
        const char* Nom;
        int ParSemaine, DemiParSemaine, Duree;
        int Jour, Horaire;
        TypeSymptome Symptome;
        TypeDomaine Attendu;
    };
    // The teacher works Monday, Tuesday and Wednesday mornings of week 10, and Monday
    // morning of week 11.
    const Cas cas[] = {
        {"jeudi: un 4e jour", 3, 0, 2, 3, 2, DMaxJoursTravailles, SemJT(10, 10)},
        {"mardi: deja travaille", 3, 0, 2, 1, 2, DMaxJoursTravailles, {}},
        {"lundi apres-midi: 4e demi-journee", 0, 3, 2, 0, 12, DMaxDemiJoursTravailles, SemJT(10, 10)},
        {"lundi matin: meme demi-journee", 0, 3, 2, 0, 4, DMaxDemiJoursTravailles, {}},
        {"jeudi: 2 demi-journees de plus", 0, 4, 4, 3, 8, DMaxDemiJoursTravailles, SemJT(10, 10)},
        {"vendredi matin, maximum 1", 0, 1, 2, 4, 0, DMaxDemiJoursTravailles, SemJT(10, 11)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        ProfesseurEssaiJT p(0, c.ParSemaine, c.DemiParSemaine, c.Duree);
        p.F.DemiPensionInactive(10);
        p.Autre(0, 1, 2, SemJT(10, 11));
        p.Autre(1, 2, 2, SemJT(10, 10));
        p.Autre(2, 0, 3, SemJT(10, 10));
        const test::TypeConstats constats =
            test::Constats(p.Contrainte(MetaContrainteDJT()), c.Jour, c.Horaire, SemJT(8, 12));
        EXPECT_EQ(test::SemainesDe(constats, c.Symptome), c.Attendu);
        // At most one finding: the maximum left at 0 in the row must not add one of its own.
        EXPECT_EQ(constats.size(), c.Attendu.EstVide() ? 0u : 1u);
    }
}

TEST(ContrainteJoursTravailles, AnnualMaximumOfDays) {
    // At most 3 days a year; Monday and Tuesday of week 10 and Wednesday of week 11 are
    // worked: the maximum is reached.
    ProfesseurEssaiJT p(3, 0, 0, 1);
    p.Autre(0, 2, 1, SemJT(10, 10));
    p.Autre(1, 2, 1, SemJT(10, 10));
    p.Autre(2, 2, 1, SemJT(11, 11));
    TContrainte& c = p.Contrainte(MetaContrainteMaxPresenceAnnuelle());
    // The yearly total takes in days worked in weeks other than the one probed, so the teacher's
    // evaluation must also depend on cousins outside the domain.
    EXPECT_TRUE(test::Evaluee(*p.Contexte, p.Prof)->DependDe(TypeDependanceCousinage::cHorsDomaine));
    // Day, weeks probed, weeks expected. Any day not yet worked would be the 4th: Monday is free
    // of cost in week 10 but not in 9 or 11, and Wednesday is already worked in week 11 but not in
    // 12.
    const std::tuple<int, TypeDomaine, TypeDomaine> cas[] = {
        {0, SemJT(10, 10), {}},  // a day already worked that week
        {0, SemJT(9, 11), SemJT(9, 9) + SemJT(11, 11)},
        {2, SemJT(11, 12), SemJT(12, 12)},
        {4, SemJT(10, 10), SemJT(10, 10)},
    };
    for (const auto& [jour, diag, attendu] : cas) {
        SCOPED_TRACE(jour);
        EXPECT_EQ(test::SemainesDe(test::Constats(c, jour, 5, diag), DMaxJoursAnnuelsRessource), attendu);
    }
}

TEST(ContrainteJoursTravailles, WeekEvaluatorRefusesWeeksPastTheAnnualMaximum) {
    // At most 3 days; Monday and Tuesday of week 10 worked: one more day is fine, two not.
    ProfesseurEssaiJT p(3, 0, 0, 1);
    p.Autre(0, 2, 1, SemJT(10, 10));
    p.Autre(1, 2, 1, SemJT(10, 10));
    auto& c = static_cast<TContrainteMaxPresenceAnnuelle&>(p.Contrainte(MetaContrainteMaxPresenceAnnuelle()));
    EXPECT_TRUE(c.GetCategories().Contient(TypeCategorieContrainte::cCategorieContrainteInterSemaine));
    auto evaluateur = c.GetEvaluateurDomaine();
    ASSERT_NE(evaluateur, nullptr);
    EXPECT_EQ(evaluateur->Coef(), 0);
    const TypeCoordGrille mercredi = TypeCoordGrille::Creer(2, 5);
    // The last argument holds the weeks accepted so far. Week 5 makes 2 + 1 = 3 days and fits;
    // once it is taken, week 6 would make 4 and is refused.
    evaluateur->Initialiser(mercredi, SemJT(1, 52));
    EXPECT_EQ(evaluateur->AccepterSemaine(5, false, {}), cSemaineAcceptee);
    EXPECT_EQ(evaluateur->AccepterSemaine(6, false, SemJT(5, 5)), cSemaineRefusee);
    // Monday of week 10 costs no day.
    evaluateur->Initialiser(TypeCoordGrille::Creer(0, 5), SemJT(1, 52));
    EXPECT_EQ(evaluateur->AccepterSemaine(10, false, SemJT(5, 5)), cSemaineAcceptee);

    // Refused in every week only because of the maximum: the refused weeks are reported.
    ProfesseurEssaiJT q(2, 0, 0, 1);
    q.Autre(0, 2, 1, SemJT(10, 10));
    q.Autre(1, 2, 1, SemJT(10, 10));
    auto& c2 =
        static_cast<TContrainteMaxPresenceAnnuelle&>(q.Contrainte(MetaContrainteMaxPresenceAnnuelle()));
    auto e2 = c2.GetEvaluateurDomaine();
    e2->Initialiser(mercredi, SemJT(1, 52));
    EXPECT_EQ(e2->AccepterSemaine(5, false, {}), cSemaineRefusee);
    EXPECT_EQ(e2->AccepterSemaine(6, false, {}), cSemaineRefusee);
    // Weeks 5 and 6 were refused, and only those among the weeks passed here are kept: 6 to 8
    // leaves week 6.
    e2->CompleterDiagnosticToutRefuseCauseResidu(SemJT(6, 8));
    EXPECT_EQ(c2.FDiagSpecial.Symptome, DMaxJoursAnnuelsRessource);
    EXPECT_EQ(c2.FDiagSpecial.Domaine, SemJT(6, 6));
    // Wednesday of week 20 exceeds the maximum by itself, 2 + 1 > 2, and the special diagnostic
    // comes after it as a second finding.
    const test::TypeConstats constats = test::Constats(c2, 2, 5, SemJT(20, 20));
    ASSERT_EQ(constats.size(), 2u);
    EXPECT_EQ(constats[1], std::make_pair(DMaxJoursAnnuelsRessource, SemJT(6, 6)));
}

TEST(ContrainteJoursTravailles, OnlyTeachersWithAMaximum) {
    ProfesseurEssaiJT p(0, 0, 0, 1);
    p.F.Relier(p.Cours, p.F.Classe());
    // Contrainte cannot serve here, as it expects one constraint to be generated.
    auto contexte = test::ContexteDuCours(p.F, p.Cours);
    EXPECT_TRUE(MetaContrainteDJT()->GenererContraintes(contexte.get()).empty());
    EXPECT_TRUE(MetaContrainteMaxPresenceAnnuelle()->GenererContraintes(contexte.get()).empty());
}

}  // namespace
}  // namespace orv
