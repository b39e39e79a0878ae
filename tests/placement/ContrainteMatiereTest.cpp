/*
 * Checks the limits on hours by day and by week, for a subject or for a resource, and the ban on
 * incompatible subjects on the same day. A helper provides two subjects, a class, a TD and a
 * teacher, with methods to set maxima, relate the subjects and place courses. The tests build the
 * context of an evaluated course, declare the placed courses as its resource's cousins, and
 * compare the findings with weeks worked out by hand. The last two tests cover which resources get
 * a constraint and how a daily maximum weighs on place values.
 */
#include <gtest/gtest.h>

#include "model/planning/Matiere.h"
#include "model/planning/Ressource.h"
#include "placement/constraints/ContrainteMatiere.h"
#include "placement/constraints/FamillesContraintes.h"
#include "support/ContexteGenresContraintes.h"

namespace orv {
namespace {

using test::TFixturePlacement;

TypeDomaine SemMatiere(int a, int b) {
    return TFixturePlacement::Semaines(a, b);
}

// A class (or teacher) with an evaluated course of the fixture's subject, and the subject's
// other courses the tests place beside it.
struct PlanningMatiere {
    TFixturePlacement F;
    uint32_t Matiere = 0;
    uint32_t AutreMatiere = 0;
    uint32_t Classe = 0, TD = 0, Prof = 0;

    // The first course is made only to learn the number of the fixture's subject; it is tied to
    // none of the resources. The second subject is a copy of the first with another code and label
    // and no maxima, so limits cannot interfere with the incompatibility rows.
    PlanningMatiere() {
        const uint32_t c = F.Cours(1, SemMatiere(1, 52));
        TypeCours contenu;
        F.Base().ObjetRequis<TXiCours>()->LireArticle(c, contenu);
        Matiere = contenu.NumeroMatiere;
        TypeMatiere m;
        F.Base().ObjetRequis<TXiMatiere>()->LireArticle(Matiere, m);
        m.CodeMatiere = QStringLiteral("AUTRE");
        m.Libelle = QStringLiteral("Autre");
        m.MaxHeuresJour = m.MaxHeuresHebdo = 0;
        AutreMatiere = F.Base().ObjetRequis<TXiMatiere>()->AjouterArticle(m);
        Classe = F.Classe();
        TD = F.TD();
        Prof = F.Professeur();
    }
    // Sets both maxima of the subject at once, 0 meaning no limit. Call it before building the
    // context that should take them into account.
    void Maxima(int AJour, int AHebdo) {
        TypeMatiere m;
        F.Base().ObjetRequis<TXiMatiere>()->LireArticle(Matiere, m);
        m.MaxHeuresJour = AJour;
        m.MaxHeuresHebdo = AHebdo;
        F.Base().ObjetRequis<TXiMatiere>()->ModifierArticle(Matiere, m);
    }
    // Same as Maxima, but the limit is on the resource and not tied to one subject.
    void MaximaRessource(uint32_t ARessource, int AJour, int AHebdo) {
        TypeRessource r;
        F.Base().ObjetRequis<TXiRessource>()->LireArticle(ARessource, r);
        r.MaxHeuresJour = AJour;
        r.MaxHeuresHebdo = AHebdo;
        F.Base().ObjetRequis<TXiRessource>()->ModifierArticle(ARessource, r);
    }
    // Stores the pair in one direction only, with the evaluated subject first.
    void Incompatibles() {
        TypeRelationMatieres r;
        r.NumeroMatiere1 = Matiere;
        r.NumeroMatiere2 = AutreMatiere;
        F.Base().ObjetRequis<TXiRelationMatieres>()->AjouterArticle(r);
    }
    // The fixture creates the course with its own subject, so the record is rewritten with
    // AMatiere before the course is tied to the resource.
    uint32_t CoursPlace(uint32_t AMatiere, int ADuree, int AJour, int AHoraire, const TypeDomaine& ASemaines,
                        uint32_t ARessource) {
        const uint32_t c = F.CoursPlace(ADuree, F.Place(AJour, AHoraire), ASemaines);
        TypeCours contenu;
        F.Base().ObjetRequis<TXiCours>()->LireArticle(c, contenu);
        contenu.NumeroMatiere = AMatiere;
        F.Base().ObjetRequis<TXiCours>()->ModifierArticle(c, contenu);
        F.Relier(c, ARessource);
        return c;
    }
};

// One evaluated course, its cousins and one probed day. The limit rows expect the weeks where the
// cousins' slots exceed what the maximum leaves after DureeEvaluee.
struct CasMatiere {
    const char* Nom;
    TypeFamilleContrainte Famille;
    bool EvalueProf;          // the teacher is evaluated, else the class
    int MaxJour, MaxHebdo;    // of the subject, or of the resource for the resource kinds
    bool AutreMatiereCousin;  // the cousins are of the other (incompatible) subject
    bool CousinDuTD;          // the cousins are courses of a group of the class
    int DureeEvaluee;
    // Each cousin runs from week 1 to its last week, so cousins with different ends separate the
    // weeks where they add up from those where one is left alone.
    std::vector<std::array<int, 4>> Cousins;  // duration, day, slot, last week (from week 1)
    int Jour;                                 // the day probed (at slot 10)
    TypeSymptome Symptome;
    TypeDomaine Attendu;  // empty: no finding
};

// A daily maximum of 4 less the evaluated 2 leaves 2: a cousin of 3 exceeds it, a cousin of 2 does
// not. In "semaine: deux jours" 5 - 2 leaves 3; the cousins total 4 in weeks 1 to 3 and 2
// afterwards. In "ressource: semaine" 4 - 2 leaves 2, exceeded by 2 + 1 in weeks 1 and 2 only.
// Incompatible subjects clash by day: the cousin is at slot 18 and the probe at slot 10.
const CasMatiere cCasMatiere[] = {
    {"jour: 3 > 2",
     TypeFamilleContrainte::fcMaxHoraireJourMatiere,
     false,
     4,
     0,
     false,
     false,
     2,
     {{3, 1, 0, 6}},
     1,
     DMaxHeureJourMatiere,
     SemMatiere(1, 6)},
    {"jour: 2 > 2 faux",
     TypeFamilleContrainte::fcMaxHoraireJourMatiere,
     false,
     4,
     0,
     false,
     false,
     2,
     {{2, 1, 0, 6}},
     1,
     DMaxHeureJourMatiere,
     {}},
    {"jour: autre jour",
     TypeFamilleContrainte::fcMaxHoraireJourMatiere,
     false,
     4,
     0,
     false,
     false,
     2,
     {{3, 1, 0, 6}},
     2,
     DMaxHeureJourMatiere,
     {}},
    {"jour: groupe de la classe",
     TypeFamilleContrainte::fcMaxHoraireJourMatiere,
     false,
     4,
     0,
     false,
     true,
     2,
     {{3, 1, 0, 6}},
     1,
     DMaxHeureJourMatiere,
     {}},
    {"semaine: deux jours",
     TypeFamilleContrainte::fcMaxHoraireSemaineMatiere,
     false,
     0,
     5,
     false,
     false,
     2,
     {{2, 0, 0, 3}, {2, 4, 0, 8}},
     2,
     DMaxHeureHebdoMatiere,
     SemMatiere(1, 3)},
    {"incompatible le meme jour",
     TypeFamilleContrainte::fcIncompatibiliteMatiere,
     false,
     0,
     0,
     true,
     false,
     1,
     {{1, 3, 18, 2}},
     3,
     DMatieresIncompatibles,
     SemMatiere(1, 2)},
    {"incompatible un autre jour",
     TypeFamilleContrainte::fcIncompatibiliteMatiere,
     false,
     0,
     0,
     true,
     false,
     1,
     {{1, 3, 18, 2}},
     2,
     DMatieresIncompatibles,
     {}},
    {"ressource: jour",
     TypeFamilleContrainte::fcMaxHoraireJourRessource,
     true,
     3,
     0,
     false,
     false,
     2,
     {{2, 0, 0, 4}},
     0,
     DMaxHeureJourRessource,
     SemMatiere(1, 4)},
    {"ressource: semaine",
     TypeFamilleContrainte::fcMaxHoraireSemaineRessource,
     true,
     0,
     4,
     false,
     false,
     2,
     {{2, 0, 0, 4}, {1, 3, 5, 2}},
     1,
     DMaxHeureHebdoRessource,
     SemMatiere(1, 2)},
};

TEST(ContrainteMatiere, WorkedExamples) {
    for (const CasMatiere& cas : cCasMatiere) {
        SCOPED_TRACE(cas.Nom);
        PlanningMatiere p;
        // Decides where the row's maxima are stored: on the evaluated resource for the two
        // resource kinds, on the subject for the others.
        const bool ressource = cas.Famille == TypeFamilleContrainte::fcMaxHoraireJourRessource ||
                               cas.Famille == TypeFamilleContrainte::fcMaxHoraireSemaineRessource;
        const uint32_t evaluee = cas.EvalueProf ? p.Prof : p.Classe;
        if (ressource)
            p.MaximaRessource(evaluee, cas.MaxJour, cas.MaxHebdo);
        else
            p.Maxima(cas.MaxJour, cas.MaxHebdo);
        if (cas.Famille == TypeFamilleContrainte::fcIncompatibiliteMatiere) p.Incompatibles();
        const uint32_t cours = p.F.Cours(cas.DureeEvaluee, SemMatiere(1, 52));
        p.F.Relier(cours, evaluee);
        auto contexte = test::ContexteDuCours(p.F, cours);
        TRessourceEvalueeOV* r = test::Evaluee(*contexte, evaluee);
        ASSERT_NE(r, nullptr);
        // A TD's course is still declared on the evaluated class, so the constraint receives it as
        // a cousin and must itself leave it out of the class's total.
        const uint32_t porteur = cas.CousinDuTD ? p.TD : evaluee;
        for (const auto& [duree, jour, horaire, fin] : cas.Cousins) {
            const uint32_t c = p.CoursPlace(cas.AutreMatiereCousin ? p.AutreMatiere : p.Matiere, duree, jour,
                                            horaire, SemMatiere(1, fin), porteur);
            // Without this check, a row that expects no finding could pass simply because its
            // cousin was never declared.
            ASSERT_NE(test::DeclarerCousin(*contexte, r, c, porteur), nullptr);
        }
        TypeListeContraintes liste = MetaContrainteFamille(cas.Famille)->GenererContraintes(contexte.get());
        ASSERT_EQ(liste.size(), 1u);
        test::TypeConstats constats;
        // A constraint that does not apply counts as having no findings, which suits the rows with
        // an empty expectation.
        if (liste[0]->Appliquer()) constats = test::Constats(*liste[0], cas.Jour, 10);
        EXPECT_EQ(test::SemainesDe(constats, cas.Symptome), cas.Attendu);
        EXPECT_EQ(constats.empty(), cas.Attendu.EstVide());
    }
}

// Runs the five kinds twice on the same course: first with nothing to check, then with maxima on
// the subject, the teacher and the class.
TEST(ContrainteMatiere, KindsApplyOnlyWhereThereIsSomethingToCheck) {
    PlanningMatiere p;
    const uint32_t cours = p.F.Cours(2, SemMatiere(1, 52));
    p.F.Relier(cours, p.Classe);
    p.F.Relier(cours, p.Prof);
    p.F.Relier(cours, p.F.Salle());
    auto contexte = test::ContexteDuCours(p.F, cours);
    const TypeFamilleContrainte familles[] = {
        TypeFamilleContrainte::fcMaxHoraireSemaineMatiere, TypeFamilleContrainte::fcMaxHoraireJourMatiere,
        TypeFamilleContrainte::fcIncompatibiliteMatiere, TypeFamilleContrainte::fcMaxHoraireSemaineRessource,
        TypeFamilleContrainte::fcMaxHoraireJourRessource};
    // A subject without maxima or related subjects, resources without maxima.
    for (TypeFamilleContrainte f : familles)
        EXPECT_TRUE(MetaContrainteFamille(f)->GenererContraintes(contexte.get()).empty()) << int(f);
    // With them, the subject kinds take the class only, the resource kinds its resources
    // with a maximum (the room has none).
    p.Maxima(4, 10);
    TypeRelationMatieres soi;
    soi.NumeroMatiere1 = soi.NumeroMatiere2 = p.Matiere;  // ignored: the daily maximum governs
    p.F.Base().ObjetRequis<TXiRelationMatieres>()->AjouterArticle(soi);
    p.MaximaRessource(p.Prof, 6, 0);
    p.MaximaRessource(p.Classe, 6, 20);
    // A new context is built so that the evaluation starts from the maxima and the relation just
    // stored.
    auto apres = test::ContexteDuCours(p.F, cours);
    // In the order of familles. The subject's two maxima give one constraint each, for the class.
    // A subject related only to itself gives no incompatibility. The weekly resource limit finds
    // the class alone, as the teacher's is 0, and the daily one finds both.
    const size_t attendus[] = {1, 1, 0, 1, 2};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(MetaContrainteFamille(familles[i])->GenererContraintes(apres.get()).size(), attendus[i])
            << i;
}

// Even far below the maximum of 8, a placed course of the subject makes nearby days less
// attractive. The cousin lasts 2 slots on day 2 of week 3, so day 2 gets 2 x 5 = 10, days 1 and 3
// get 2, days 0 and 4 nothing.
TEST(ContrainteMatiere, DailyMaximumRepelsCoursesOfTheSubject) {
    PlanningMatiere p;
    p.Maxima(8, 0);
    const uint32_t cours = p.F.Cours(1, SemMatiere(1, 52));
    p.F.Relier(cours, p.Classe);
    auto contexte = test::ContexteDuCours(p.F, cours);
    TRessourceEvalueeOV* r = test::Evaluee(*contexte, p.Classe);
    const uint32_t c = p.CoursPlace(p.Matiere, 2, 2, 4, SemMatiere(3, 3), p.Classe);
    test::DeclarerCousin(*contexte, r, c);
    TContrainteMaxHoraireJourMatiere contrainte(contexte.get(), r, {p.Matiere});
    ASSERT_TRUE(contrainte.Appliquer());
    // Same day: duration x 5 days; the days beside: duration; further: nothing.
    for (auto [jour, attendu] : {std::pair{2, 10}, {1, 2}, {3, 2}, {0, 0}, {4, 0}}) {
        TValeurPlaceCours v;
        // The probe is at slot 15 and the cousin at slot 4: the expected value depends on the
        // distance in days, not in slots.
        contrainte.CalculerValeur(TypeCoordGrille::Creer(jour, 15), &v);
        EXPECT_EQ(v.Valeurs(GVP_RepulsionMatiere)[3], attendu) << jour;
        // The cousin runs in week 3 only, so week 4 must stay at zero on every day.
        EXPECT_EQ(v.Valeurs(GVP_RepulsionMatiere)[4], 0) << jour;
    }
}

}  // namespace
}  // namespace orv
