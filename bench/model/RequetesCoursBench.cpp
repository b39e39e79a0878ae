// The course queries on the university planning: the courses and weeks of the busiest
// teacher, the students of the course of the large class, and the analysis of a merge of
// twenty courses; each beside the same answer found by scanning the relation tables.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/PlanningFigures.h"
#include "foundation/runtime/MethodesCalendrier.h"
#include "model/parameters/JourOV.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Eleve.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/SatellitesCours.h"
#include "model/queries/RequetesCours.h"
#include "model/queries/RequetesCoursProtectionDemande.h"
#include "model/queries/RequetesEleves.h"
#include "model/queries/RequetesElevesCours.h"
#include "support/GenerateurPlanning.h"

using namespace orv;
using namespace orv::test;

namespace orv::bench_requetes_cours {

const TPlanningGenere& UniversiteRC() {
    // Built on the first call and then shared by the benchmarks of this namespace. They each fetch
    // it before their loop, so the generation is not timed.
    static const TPlanningGenere p = GenererPlanning(orv::bench::UniversiteFigures());
    return p;
}

// --- the courses of a resource ---

void BM_RequetesCours_CoursEtDomainesDeRessource(benchmark::State& state) {
    const TPlanningGenere& p = UniversiteRC();
    // The query object is looked up once outside the loop, leaving only the call itself in the
    // measured time.
    auto* rq = p.Base->ObjetRequis<TRequetesCours>();
    TypeEnsembleCardinalDomaine r;
    for (auto _ : state) {
        rq->GetCoursEtDomainesDeRessource(p.ProfesseurCharge, r);
        benchmark::DoNotOptimize(r.Count());
    }
    // r is declared outside the loop so that the size of the last answer can be reported here. The
    // baseline reports the same counter, so a difference between the two shows that the answers no
    // longer match.
    state.counters["cours"] = double(r.Count());
}
BENCHMARK(BM_RequetesCours_CoursEtDomainesDeRessource)->Unit(benchmark::kMicrosecond);

void BM_RequetesCours_CoursEtDomainesDeRessource_Baseline(benchmark::State& state) {
    const TPlanningGenere& p = UniversiteRC();
    auto* relations = p.Base->ObjetRequis<TXiRelationCours>();
    auto* cours = p.Base->ObjetRequis<TXiCours>();
    TypeEnsembleCardinalDomaine r;
    for (auto _ : state) {
        // The set outlives the iteration and has to be emptied, or each pass would add to the
        // previous answer.
        r.Clear();
        for (uint32_t n : relations->Numeros()) {
            const TypeRelationCours& rel = *relations->GetPointeurArticleExistant(n);
            if (rel.NumeroRessource != p.ProfesseurCharge) continue;
            // The relation numbers come from the table's own list, so they are read as existing
            // records. The course number is only a reference held by the relation, hence the form
            // that returns null and the test that skips a missing course.
            const TypeCours* c = cours->GetPointeurArticle(rel.NumeroCours, TModeArticleAbsent::Nul);
            if (!c) continue;
            // The weeks start from the relation and are cut down to the course's own only when the
            // course is placed. With a relation on weeks 1 to 10 and a course on weeks 8 to 12, a
            // placed course gives 8 to 10 and an unplaced one keeps 1 to 10.
            TypeDomaine d = rel.DomaineRelation * cDomainePlein;
            if (EtatCoursPlace(c->Etat)) d = d * c->DomaineCours;
            // A course left without any week is not part of the answer, even though a relation to
            // it exists.
            if (d.EstVide()) continue;
            TypeCardinalDomaine e;
            e.Init(rel.NumeroCours, d);
            r.Add(e);
        }
        benchmark::DoNotOptimize(r.Count());
    }
    state.counters["cours"] = double(r.Count());
}
BENCHMARK(BM_RequetesCours_CoursEtDomainesDeRessource_Baseline)->Unit(benchmark::kMicrosecond);

// --- the students of a course ---

void BM_RequetesCours_ElevesDuCours(benchmark::State& state) {
    const TPlanningGenere& p = UniversiteRC();
    auto* re = p.Base->ObjetRequis<TRequetesElevesCours>();
    TCardinalDynArray r;
    for (auto _ : state) {
        // The full domain is passed, so the query is not limited to some weeks; the baseline
        // accordingly tests against the course's own weeks alone.
        re->GetElevesDuCours(p.CoursCharge, cDomainePlein, r);
        benchmark::DoNotOptimize(r.size());
    }
    state.counters["eleves"] = double(r.size());
}
BENCHMARK(BM_RequetesCours_ElevesDuCours)->Unit(benchmark::kMicrosecond);

// The course's classes and parts, then their students, each by a scan of its table.
void BM_RequetesCours_ElevesDuCours_Baseline(benchmark::State& state) {
    const TPlanningGenere& p = UniversiteRC();
    const TBaseXiOV& b = *p.Base;
    auto* relations = b.ObjetRequis<TXiRelationCours>();
    auto* membres = b.ObjetRequis<TXiRelationRessourceEleve>();
    auto* eleves = b.ObjetRequis<TXiEleve>();
    auto* temps = b.ObjetRequis<TParametresTemps>();
    auto* requetesEleves = b.ObjetRequis<TRequetesEleves>();
    const TypeCours& c = *b.ObjetRequis<TXiCours>()->GetPointeurArticleExistant(p.CoursCharge);
    // The integer division turns the place into a zero-based day of the grid: with 20 places per
    // day, place 45 gives 45 / 20 = 2, the third day. That index is then converted to the day
    // numbering used in the comparisons below.
    const int jour = temps->JoursOuvres()->IJourDansLaGrilleEnIJourOV(c.Place / temps->PlacesParJour());
    TCardinalDynArray r;
    for (auto _ : state) {
        // Both sets are local to the iteration and start empty. A student who belongs to several
        // of the course's groups is collected by number in a set, so the count is of students, not
        // memberships.
        TypeEnsembleCardinal ressources, trouves;
        for (uint32_t n : relations->Numeros()) {
            const TypeRelationCours& rel = *relations->GetPointeurArticleExistant(n);
            if (rel.NumeroCours == p.CoursCharge &&
                (rel.Genre == TypeGenreRessource::Classe || rel.Genre == TypeGenreRessource::TD ||
                 rel.Genre == TypeGenreRessource::Option))
                ressources.Add(rel.NumeroRessource);
        }
        // This second scan needs the complete set of resources, so it cannot be merged with the
        // first: a membership met before its class had been found would be lost.
        for (uint32_t n : membres->Numeros()) {
            const TypeRelationRessourceEleve& m = *membres->GetPointeurArticleExistant(n);
            // A membership counts only if its group is attached to the course and its student
            // still has a record.
            if (!ressources.Contains(m.NumeroRessource) || !eleves->ArticleExiste(m.NumeroEleve)) continue;
            // The dates first give whole weeks. The two blocks below then correct the entry and
            // exit weeks, where the day of the course decides whether the student is there. A date
            // of 0 means no limit on that side and needs no correction.
            TypeDomaine d = requetesEleves->DomaineDates(m.DateEntree, m.DateSortie);
            int semaine = 0, j = 0;
            if (m.DateEntree != 0) {
                TMethodesCalendrier::DateEnSemaineEtJour(m.DateEntree, temps->PremiereDate(), semaine, j);
                // The entry week is dropped when the course falls before the day of entry. With
                // jour at 2 and j at 3, 1 < 3 removes the week; with j at 1 the student enters on
                // the day of the course and the week stays.
                if (jour - 1 < j) d.EnleverSemaine(unsigned(semaine));
            }
            if (m.DateSortie != 0) {
                TMethodesCalendrier::DateEnSemaineEtJour(m.DateSortie, temps->PremiereDate(), semaine, j);
                // The mirror case: the exit week is dropped when the student leaves before the day
                // of the course. With jour at 5 and j at 2, 2 < 4 removes the week, while leaving
                // on the day itself keeps it.
                if (j < jour - 1) d.EnleverSemaine(unsigned(semaine));
            }
            // One week in common with the course is enough for the student to be counted.
            if (!(d * c.DomaineCours).EstVide()) trouves.Add(m.NumeroEleve);
        }
        r = trouves.GetItems();
        benchmark::DoNotOptimize(r.size());
    }
    state.counters["eleves"] = double(r.size());
}
BENCHMARK(BM_RequetesCours_ElevesDuCours_Baseline)->Unit(benchmark::kMicrosecond);

// --- a family merge of twenty courses ---

// Twenty children of the first parents, then simple courses.
TypeEnsembleCardinal VingtCoursRC(const TPlanningGenere& p) {
    auto* cours = p.Base->ObjetRequis<TXiCours>();
    TypeEnsembleCardinal r;
    // Parent courses are passed over and the others are taken in the order of p.Cours. The result
    // holds fewer than twenty if the planning runs out, and both merge benchmarks receive the same
    // selection.
    for (uint32_t n : p.Cours) {
        if (r.Count() == 20) break;
        if (cours->GetPointeurArticleExistant(n)->ParenteCours != TypeParenteCours::CoursPere) r.Add(n);
    }
    return r;
}

void BM_RequetesCours_AnalyserRegroupementDansPere(benchmark::State& state) {
    const TPlanningGenere& p = UniversiteRC();
    auto* rp = p.Base->ObjetRequis<TRequetesCoursProtectionDemande>();
    const TypeEnsembleCardinal vingt = VingtCoursRC(p);
    uint16_t mot = 0;
    // mot is an output that the call fills besides its return value, so the counter shows the
    // flags of the last call.
    for (auto _ : state) benchmark::DoNotOptimize(rp->AnalyserRegroupementDansPere(vingt, mot));
    state.counters["mot"] = mot;
}
BENCHMARK(BM_RequetesCours_AnalyserRegroupementDansPere)->Unit(benchmark::kMicrosecond);

// The same reads, the parent of each child, the protections and the availability ranges
// of each course found by scanning their tables.
void BM_RequetesCours_AnalyserRegroupementDansPere_Baseline(benchmark::State& state) {
    const TPlanningGenere& p = UniversiteRC();
    const TBaseXiOV& b = *p.Base;
    auto* cours = b.ObjetRequis<TXiCours>();
    auto* parentes = b.ObjetRequis<TXiRelationParenteCours>();
    auto* protections = b.ObjetRequis<TXiProtectionCours>();
    auto* dispos = b.ObjetRequis<TXiDisponibiliteCours>();
    const TypeEnsembleCardinal vingt = VingtCoursRC(p);
    uint16_t mot = 0;
    // Returns the first parent found among the courses, or 0 if none is a child, and leaves the
    // reasons against the merge in mot. The parent is returned even when flags are set, so a
    // caller has to read both.
    const auto analyser = [&]() -> uint32_t {
        const auto protecteurs = [&](uint32_t c) {
            TypeEnsembleCardinal u;
            for (uint32_t n : protections->Numeros()) {
                const TypeProtectionCours& pr = *protections->GetPointeurArticleExistant(n);
                // Packs number and genre into one value so that a set of plain numbers can hold
                // the pair: number 7 with genre 1 gives 15, with genre 0 gives 14. Pairs stay
                // distinct as long as the genre is 0 or 1.
                if (pr.NumeroCours == c)
                    u.Add(pr.Administre.NumeroAdministre * 2 + uint32_t(pr.Administre.Genre));
            }
            return u;
        };
        // Collects record numbers, not the contents of the ranges. Each record names a single
        // course, so the lists of two different courses are equal only when both are empty.
        const auto plages = [&](uint32_t c) {
            std::vector<uint32_t> d;
            for (uint32_t n : dispos->Numeros())
                if (dispos->GetPointeurArticleExistant(n)->NumeroCours == c) d.push_back(n);
            return d;
        };
        // Stops at the first relation naming the child and gives 0 when there is none. The loop
        // below reads the result as an existing course, so every child in the selection needs its
        // parent relation.
        const auto pereDe = [&](uint32_t c) -> uint32_t {
            for (uint32_t n : parentes->Numeros())
                if (parentes->GetPointeurArticleExistant(n)->NumeroCoursFils == c)
                    return parentes->GetPointeurArticleExistant(n)->NumeroCoursPere;
            return 0;
        };
        // mot is captured by reference and survives between calls, so the flags of the previous
        // iteration must be cleared first.
        mot = 0;
        const TypeCours& premier = *cours->GetPointeurArticleExistant(vingt[0]);
        const auto protecteursPremier = protecteurs(vingt[0]);
        // A child is represented by the ranges of its parent, so the reference list is taken there
        // too, as it is for each course in the loop.
        const auto plagesPremier =
            plages(premier.ParenteCours == TypeParenteCours::CoursFils ? pereDe(vingt[0]) : vingt[0]);
        uint32_t pereCommun = 0;
        bool simple = false;
        TypeDomaine semaines;
        for (int32_t i = 0; i < vingt.Count(); ++i) {
            uint32_t n = vingt[i];
            const TypeCours* c = cours->GetPointeurArticleExistant(n);
            if (c->ParenteCours == TypeParenteCours::CoursFils) {
                const uint32_t pere = pereDe(n);
                // 0 stands for no parent met yet. The first child fixes the parent and later ones
                // are compared with it: parents 12, 12 and 15 set the flag at the third.
                if (!pereCommun)
                    pereCommun = pere;
                else if (pere != pereCommun)
                    mot |= cRegroupementFamillesDifferentes;
                // From here on c is the parent's record, so the field comparisons below read the
                // parent, whereas premier remains the first selected course itself and
                // protecteurs(n) still looks up the child.
                c = cours->GetPointeurArticleExistant(pere);
                if (plages(pere) != plagesPremier) mot |= cRegroupementVoeuxDifferents;
            } else {
                simple = true;
                if (plages(n) != plagesPremier) mot |= cRegroupementVoeuxDifferents;
            }
            if (c->CoursMobile != premier.CoursMobile || c->Fractionnement != premier.Fractionnement)
                mot |= cRegroupementMobiliteDifferente;
            if (c->NumeroRegroupement != premier.NumeroRegroupement)
                mot |= cRegroupementRegroupementDifferent;
            if (c->Proprietaire != premier.Proprietaire) mot |= cRegroupementProprietaireDifferent;
            if (c->StatusExportationSemravel != premier.StatusExportationSemravel)
                mot |= cRegroupementExportationDifferente;
            if (c->Protection != premier.Protection || protecteurs(n) != protecteursPremier)
                mot |= cRegroupementProtectionDifferente;
            // The test must come before the addition below, because a course with weeks would
            // otherwise overlap itself. semaines starts empty, so the first course cannot set the
            // flag.
            if (!c->DomaineCours.EstDisjoint(semaines)) mot |= cRegroupementSemainesSuperposees;
            semaines = semaines + c->DomaineCours;
        }
        // Set when every selected course is a child, as nothing would then be left to bring into a
        // family.
        if (!simple) mot |= cRegroupementSansCoursSimple;
        // The value for a possible merge is given only when no obstacle was recorded, so it is
        // never combined with the other flags.
        if (!mot) mot = cRegroupementPossible;
        return pereCommun;
    };
    for (auto _ : state) benchmark::DoNotOptimize(analyser());
    state.counters["mot"] = mot;
}
BENCHMARK(BM_RequetesCours_AnalyserRegroupementDansPere_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace orv::bench_requetes_cours
