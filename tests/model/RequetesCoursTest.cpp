// The course queries on the generator's tiny planning, with rows of their own: the
// resources of a course by weeks and kinds, the courses of a resource, families, the
// students attending a course, the analysis of a family merge, and typologies.
#include <gtest/gtest.h>

#include <vector>

#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/queries/RequetesAnnulationCours.h"
#include "model/queries/RequetesCours.h"
#include "model/queries/RequetesCoursProtectionDemande.h"
#include "model/queries/RequetesElevesCours.h"
#include "model/queries/RequetesTypologieCours.h"
#include "model/reference/Personnel.h"
#include "model/reference/Site.h"
#include "support/PlanningRequetesCours.h"

using namespace orv;
using namespace orv::test;

namespace {

using L = TCardinalDynArray;
// Qt compares two empty lists with a memcmp of a null pointer, which the sanitizers refuse.
std::vector<uint32_t> Valeurs(const L& AListe) {
    return {AListe.begin(), AListe.end()};
}
// This stands for "no filter on the kind". The queries below take a list of kinds, so a test that
// cares about weeks alone passes all six kinds the file uses.
constexpr TypeListeGenreRessource cTousGenres{TypeGenreRessource::Professeur, TypeGenreRessource::Groupe,
                                              TypeGenreRessource::Classe,     TypeGenreRessource::TD,
                                              TypeGenreRessource::Option,     TypeGenreRessource::Salle};

// Each test builds a fresh planning, so the rows one test adds are not seen by another. The order
// of the members matters: `t` must come first, because the initialisers of `rq` and of the three
// resources call into it, and C++ initialises members in the order they are declared.
struct RequetesCoursTest : ::testing::Test {
    TPlanningRequetesCours t;
    TRequetesCours* rq = t.B.ObjetRequis<TRequetesCours>();
    // Resources of our own, numbered after the generator's.
    uint32_t prof1 = t.Ressource(TypeGenreRessource::Professeur, "Prof A");
    uint32_t prof2 = t.Ressource(TypeGenreRessource::Professeur, "Prof B");
    uint32_t salle = t.Ressource(TypeGenreRessource::Salle, "Salle Z");
};

}  // namespace

// The room is linked first and prof1 last, so the expected order prof1, prof2, room cannot come
// from the order of linking. The plain list must name prof1 once although two relations carry it.
TEST_F(RequetesCoursTest, ResourcesOfACourseFollowTheWeeksAndKindsAskedAndKeepOneEntryPerRelation) {
    const uint32_t c = t.CoursPlace(0, SemainesRC(1, 20));
    t.Relier(c, salle, SemainesRC(1, 10));
    t.Relier(c, prof2, SemainesRC(11, 20));
    t.Relier(c, prof1, SemainesRC(1, 4));
    t.Relier(c, prof1, SemainesRC(5, 8));  // a second relation of the same teacher

    L r;
    rq->GetRessourcesDuCours(c, r);
    EXPECT_EQ(r, L({prof1, prof2, salle}));

    // `brut` has one entry per matching relation, `triees` one per resource. Over the whole year
    // prof1 is therefore twice in the first and once in the second. In week 5 only the 5-8
    // relation of prof1 and the room's 1-10 relation apply, and in week 15 the room's relation is
    // over.
    const struct {
        const char* cas;
        TypeDomaine semaines;
        TypeListeGenreRessource genres;
        L brut, triees;
    } cas[] = {
        {"every week, every kind",
         SemainesRC(1, 52),
         cTousGenres,
         {prof1, prof1, prof2, salle},
         {prof1, prof2, salle}},
        {"no week", cDomaineVide, cTousGenres, {}, {}},
        {"weeks only outside the year", TypeDomaine::DepuisImage(1), cTousGenres, {}, {}},
        {"teachers only",
         SemainesRC(1, 52),
         {TypeGenreRessource::Professeur},
         {prof1, prof1, prof2},
         {prof1, prof2}},
        {"week 5: the second relation", SemainesRC(5, 5), cTousGenres, {prof1, salle}, {prof1, salle}},
        {"week 15, rooms", SemainesRC(15, 15), {TypeGenreRessource::Salle}, {}, {}},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.cas);
        // Both lists start with a stray value, so a query that appended to its output instead of
        // replacing it would fail, even in the cases where nothing is expected.
        L brut{99}, triees{99};
        rq->GetRessourcesSurDomaine(c, k.semaines, k.genres, brut);
        rq->GetRessourcesTrieesSurDomaine(c, k.semaines, k.genres, triees);
        EXPECT_EQ(Valeurs(brut), Valeurs(k.brut));
        EXPECT_EQ(Valeurs(triees), Valeurs(k.triees));
    }

    TypeEnsembleRessourceExDomaine ex;
    // Weeks 3 to 6 touch both relations of prof1, 1-4 and 5-8. They come back as two entries that
    // are neither merged nor cut to 3-4 and 5-6.
    rq->GetRessourcesExSurDomaine(c, SemainesRC(3, 6), {TypeGenreRessource::Professeur}, ex);
    // An ASSERT rather than an EXPECT, since the lines below index the first two entries and must
    // not run on a shorter set.
    ASSERT_EQ(ex.Count(), 2);
    EXPECT_EQ(ex[0].RessourceEx.Genre, TypeGenreRessourceEx::ProfesseurEx);
    EXPECT_EQ(ex[0].RessourceEx.Numero, prof1);
    EXPECT_EQ(ex[0].Domaine, SemainesRC(1, 4));  // the relation's whole weeks
    EXPECT_EQ(ex[1].Domaine, SemainesRC(5, 8));
}

TEST_F(RequetesCoursTest, ResourcesWithinTheCourseWeeksIgnoreThoseWeeksForAMobileCourse) {
    const uint32_t c = t.CoursPlace(0, SemainesRC(1, 4));
    t.Relier(c, prof1, SemainesRC(1, 4));
    // These weeks lie wholly outside the course's own weeks 1-4. Whether prof2 is returned thus
    // shows if the course weeks act as a filter.
    t.Relier(c, prof2, SemainesRC(10, 12));
    L r;
    rq->GetRessourcesDansDomaineCours(c, cTousGenres, SemainesRC(1, 52), r);
    EXPECT_EQ(r, L({prof1}));
    // The relations and the weeks asked stay the same. Only the mobile flag changes, and with it
    // the limit to weeks 1-4 disappears, so prof2 in weeks 10-12 now comes back.
    t.Modifier(c, [](TypeCours& x) { x.CoursMobile = true; });
    rq->GetRessourcesDansDomaineCours(c, cTousGenres, SemainesRC(1, 52), r);
    EXPECT_EQ(r, L({prof1, prof2}));
    // One past the highest number cannot belong to a course. The query throws for it instead of
    // returning an empty list, so callers must pass an existing course.
    EXPECT_THROW(
        rq->GetRessourcesDansDomaineCours(t.Cours->NumeroMax() + 1, cTousGenres, SemainesRC(1, 52), r),
        EExceptionArticleInexistant);
}

TEST_F(RequetesCoursTest, CoursesOfAResourceAreCutToThePlacedCourseWeeksAndEmptyPairsLeftOut) {
    const uint32_t place = t.CoursPlace(0, SemainesRC(1, 10));
    // Its own weeks 1-2 share nothing with the relation's weeks 5-20. If an unplaced course were
    // cut like a placed one, it would drop out of the result below.
    const uint32_t nonPlace = t.NouveauCours([](TypeCours& c) { c.DomaineCours = SemainesRC(1, 2); });
    // This course is placed in weeks 30-31 while the relation covers 5-20. The common part is
    // empty, so the pair is missing from the query with weeks but still present in the plain list
    // of courses.
    const uint32_t horsSemaines = t.CoursPlace(1, SemainesRC(30, 31));
    t.Relier(place, prof1, SemainesRC(5, 20));
    t.Relier(nonPlace, prof1, SemainesRC(5, 20));
    t.Relier(horsSemaines, prof1, SemainesRC(5, 20));
    const uint32_t autre = t.CoursPlace(2, SemainesRC(1, 52));
    t.Relier(autre, prof2, SemainesRC(1, 52));

    TypeEnsembleCardinalDomaine cd;
    rq->GetCoursEtDomainesDeRessource(prof1, cd);
    // Three courses are linked to prof1 and two remain. The first is cut to the weeks shared by
    // 1-10 and 5-20, which are 5-10.
    ASSERT_EQ(cd.Count(), 2);
    EXPECT_EQ(cd[0].Numero, place);
    EXPECT_EQ(cd[0].Domaine, SemainesRC(5, 10));
    EXPECT_EQ(cd[1].Numero, nonPlace);
    EXPECT_EQ(cd[1].Domaine, SemainesRC(5, 20));  // not placed: the relation's weeks

    L r;
    rq->GetCoursDeRessource(prof1, r);
    EXPECT_EQ(r, L({place, nonPlace, horsSemaines}));

    // The teachers of the room's courses, in the weeks the room has them.
    t.Relier(place, salle, SemainesRC(1, 4));
    // The room now has two courses: `place` in weeks 1-4, where no teacher relation overlaps, and
    // `autre` all year with prof2. A teacher counts when his relation and the room's share a week
    // on the same course, not merely when both are linked to it.
    t.Relier(autre, salle, SemainesRC(1, 52));
    rq->GetProfesseursDesCoursDeRessource(salle, SemainesRC(1, 52), r);
    EXPECT_EQ(r, L({prof2}));  // prof1 joins the placed course only from week 5
    // `r` still holds prof2 from the previous call, so this also checks that asking for no week
    // empties the list.
    rq->GetProfesseursDesCoursDeRessource(salle, cDomaineVide, r);
    EXPECT_TRUE(r.isEmpty());
}

TEST_F(RequetesCoursTest, FamilyParentBrothersAndChildrenByStateAndWeeks) {
    const uint32_t pere = t.CoursPlace(0, SemainesRC(1, 10));
    // f1 and f3 are left unplaced and differ in their potential weeks, 1-5 against 6-10. f2 is
    // placed in weeks 6-10. The queries by state and weeks at the end rely on this mix.
    const uint32_t f1 = t.NouveauCours([](TypeCours& c) { c.DomainePotentiel = SemainesRC(1, 5); });
    const uint32_t f2 = t.CoursPlace(0, SemainesRC(6, 10));
    const uint32_t f3 = t.NouveauCours([](TypeCours& c) { c.DomainePotentiel = SemainesRC(6, 10); });
    for (uint32_t f : {f1, f2, f3}) t.Lier(pere, f);
    const uint32_t simple = t.NouveauCours();
    // Marked as a child but not linked to a parent with `Lier`, so the kind of the course and its
    // links disagree. The family queries have to cope with that state.
    const uint32_t orphelin =
        t.NouveauCours([](TypeCours& c) { c.ParenteCours = TypeParenteCours::CoursFils; });

    EXPECT_EQ(rq->GetCoursPereOuLuiMeme(pere), pere);
    EXPECT_EQ(rq->GetCoursPereOuLuiMeme(simple), simple);
    EXPECT_EQ(rq->GetCoursPereOuLuiMeme(f2), pere);
    // Zero means that no parent was found. It is distinct from an unknown course number, which
    // throws on the next line.
    EXPECT_EQ(rq->GetCoursPereOuLuiMeme(orphelin), 0u);
    EXPECT_THROW(rq->GetCoursPereOuLuiMeme(t.Cours->NumeroMax() + 1), EExceptionArticleInexistant);

    L r;
    rq->GetCoursFils(pere, r);
    EXPECT_EQ(r, L({f1, f2, f3}));
    EXPECT_EQ(rq->NombreCoursFils(pere), 3);
    // Asked about the parent, the query gives all of its children. Asked about a child, it gives
    // the other children without the child itself. A course without a family, or a child without a
    // parent link, gives an empty list.
    rq->GetCoursFreres(pere, r);
    EXPECT_EQ(r, L({f1, f2, f3}));
    rq->GetCoursFreres(f2, r);
    EXPECT_EQ(r, L({f1, f3}));
    rq->GetCoursFreres(simple, r);
    EXPECT_TRUE(r.isEmpty());
    rq->GetCoursFreres(orphelin, r);
    EXPECT_TRUE(r.isEmpty());

    rq->GetCoursFilsSelonEtatEtDomaine(pere, {APoser}, SemainesRC(1, 52), r);
    EXPECT_EQ(r, L({f1, f3}));
    // Both states are accepted here, so week 7 alone decides. f1 is out because its potential
    // weeks stop at 5, f2 is in by its placed weeks 6-10, and f3 is in by its potential weeks
    // 6-10.
    rq->GetCoursFilsSelonEtatEtDomaine(pere, {APoser, Pose}, SemainesRC(7, 7), r);
    EXPECT_EQ(r, L({f2, f3}));
}

TEST_F(RequetesCoursTest, FamilyChecksCompareTheChildrenWithTheParentOnlyWhereTheFamilyAsksIt) {
    const uint32_t pere = t.CoursPlace(0, SemainesRC(1, 10), [](TypeCours& c) { c.Duree = 2; });
    const uint32_t f1 = t.CoursPlace(0, SemainesRC(1, 5), [](TypeCours& c) { c.Duree = 2; });
    // f2 differs from its parent in both place and duration while f1 matches it. Any disagreement
    // found below therefore comes from f2, even when the question is asked through f1.
    const uint32_t f2 = t.CoursPlace(3, SemainesRC(6, 10), [](TypeCours& c) { c.Duree = 4; });
    t.Lier(pere, f1);
    t.Lier(pere, f2);
    const uint32_t simple = t.NouveauCours();

    // Without NonEvaluable the durations and subjects do not matter.
    EXPECT_TRUE(rq->FamilleDeMemeDuree(f1));
    EXPECT_TRUE(rq->FamilleDeMemeDuree(simple));
    // An unknown course counts as agreeing here. The typology check further down behaves
    // differently and throws for the same number.
    EXPECT_TRUE(rq->FamilleDeMemeDuree(t.Cours->NumeroMax() + 1));
    EXPECT_FALSE(rq->FamilleDeMemePlace(pere));  // f2 is elsewhere
    EXPECT_TRUE(rq->FamilleDeMemePlace(simple));
    for (uint32_t c : {pere, f1, f2})
        t.Modifier(c, [](TypeCours& x) { x.Compactabilite.Inclure(TypeGenreCompactabilite::NonEvaluable); });
    // f1 lasts 2 like its parent, yet the answer is false because its brother f2 lasts 4. The
    // check covers the whole family, whichever member is asked.
    EXPECT_FALSE(rq->FamilleDeMemeDuree(f1));
    EXPECT_FALSE(rq->FamilleDeMemeDuree(pere));
    EXPECT_TRUE(rq->FamilleDeMemeMatiere(f1));
    // Duration and place are brought in line with the parent while the subject is moved away from
    // it. This shows that the three checks answer independently of one another.
    t.Modifier(f2, [&](TypeCours& x) {
        x.Duree = 2;
        x.Place = 0;
        x.NumeroMatiere = t.P.Matieres.back();
    });
    EXPECT_TRUE(rq->FamilleDeMemeDuree(f1));
    EXPECT_TRUE(rq->FamilleDeMemePlace(f1));
    EXPECT_FALSE(rq->FamilleDeMemeMatiere(f1));
    EXPECT_FALSE(rq->FamilleDeMemeMatiere(pere));
    EXPECT_TRUE(rq->FamilleDeMemeMatiere(simple));

    // The typology is checked under NonCompactable only.
    t.Modifier(f2,
               [&](TypeCours& x) { x.NumeroTypologie = t.B.ObjetRequis<TXiTypologieCours>()->NumeroMax(); });
    // f2 already has another typology and all three courses carry NonEvaluable, but that flag does
    // not trigger this comparison. Setting NonCompactable on f1 is enough to turn the answer
    // around.
    EXPECT_TRUE(rq->FamilleDeMemeTypologie(f1));
    t.Modifier(f1, [](TypeCours& x) { x.Compactabilite.Inclure(TypeGenreCompactabilite::NonCompactable); });
    EXPECT_FALSE(rq->FamilleDeMemeTypologie(f1));
    EXPECT_THROW(rq->FamilleDeMemeTypologie(t.Cours->NumeroMax() + 1), EExceptionArticleInexistant);

    // A child whose parent link is missing has no family to disagree with.
    const uint32_t orphelin = t.NouveauCours([](TypeCours& c) {
        // Both flags are set so that each comparison would be required if there were a parent.
        // Without one, all four checks must return true, and the typology check must not throw,
        // since the course itself exists.
        c.ParenteCours = TypeParenteCours::CoursFils;
        c.Compactabilite.Inclure(TypeGenreCompactabilite::NonEvaluable);
        c.Compactabilite.Inclure(TypeGenreCompactabilite::NonCompactable);
    });
    EXPECT_TRUE(rq->FamilleDeMemeMatiere(orphelin));
    EXPECT_TRUE(rq->FamilleDeMemeDuree(orphelin));
    EXPECT_TRUE(rq->FamilleDeMemeTypologie(orphelin));
    EXPECT_TRUE(rq->FamilleDeMemePlace(orphelin));
}

TEST_F(RequetesCoursTest, AvailabilitiesOfAChildAreThoseOfItsParent) {
    auto* dispos = t.B.ObjetRequis<TXiDisponibiliteCours>();
    const uint32_t pere = t.NouveauCours();
    const uint32_t fils = t.NouveauCours();
    t.Lier(pere, fils);
    // Adds an availability for a course and returns its number. The places 1 to 3 are fixed, so
    // two rows made for the same course differ by their kind alone.
    auto dispo = [&](uint32_t c, TypeGenreDisponibilite g) {
        TypeDisponibiliteCours d;
        dispos->InitialiserArticle(&d);
        d.NumeroCours = c;
        d.Genre = g;
        d.PlaceDebut = 1;
        d.PlaceFin = 3;
        return dispos->AjouterArticle(d);
    };
    // This row is added before the wish, so the expected order d2, d1 cannot be the order of
    // insertion.
    const uint32_t d1 = dispo(pere, TypeGenreDisponibilite::GRDisponibilite);
    const uint32_t d2 = dispo(pere, TypeGenreDisponibilite::GRVoeu);
    L r;
    // The child has no rows of its own. Everything returned was stored under the parent, and the
    // parent asked directly gives the same list.
    rq->GetDisponibilitesDuCours(fils, r);
    EXPECT_EQ(r, L({d2, d1}));  // by kind: wishes first
    rq->GetDisponibilitesDuCours(pere, r);
    EXPECT_EQ(r, L({d2, d1}));
}

// --- students ---

namespace {

// Adds one resource of each kind through which students are reached, and a course to attend. The
// base fixture is built first, so `t` is ready when these initialisers use it. No resource is
// linked to the course here; a test that needs relations makes them itself.
struct ElevesCoursTest : RequetesCoursTest {
    TRequetesElevesCours* re = t.B.ObjetRequis<TRequetesElevesCours>();
    uint32_t classe = t.Ressource(TypeGenreRessource::Classe, "Classe Q");
    uint32_t td = t.Ressource(TypeGenreRessource::TD, "TD Q");
    uint32_t groupe = t.Ressource(TypeGenreRessource::Groupe, "Groupe Q");
    // Wednesday: the third day of a grid that starts on Monday.
    uint32_t mercredi = t.CoursPlace(t.PlaceDuJour(2), SemainesRC(1, 30));
};

}  // namespace

TEST_F(ElevesCoursTest, TheWeekOfEntryCountsOnlyWhenTheCourseDayIsNotBeforeTheEntry) {
    // The day offsets given to `t.Date` and `t.PlaceDuJour` count from the first day of the
    // calendar. Offset 2 means Wednesday and 3 means Thursday only if that day is a Monday, so the
    // test stops here otherwise.
    ASSERT_EQ(TJourOV::JourOVDuJourDeDate(t.Temps->PremiereDate()), 1);  // a Monday
    const uint32_t jeudi = t.Eleve("Entre jeudi"), memeJour = t.Eleve("Entre mercredi"),
                   sortant = t.Eleve("Sort mardi");
    t.Membre(jeudi, classe, t.Date(10, 3));
    t.Membre(memeJour, classe, t.Date(10, 2));
    // A zero entry date leaves the start open. The exit is the Tuesday of week 20, the day before
    // that week's course, so week 19 is the last one attended.
    t.Membre(sortant, classe, 0, t.Date(20, 1));
    const uint32_t nonPlace = t.NouveauCours([](TypeCours& c) { c.DomaineCours = SemainesRC(1, 30); });

    TypeDomaine d;
    // The student enters on the Thursday of week 10, after the Wednesday course, so attendance
    // starts in week 11. The student who enters on the Wednesday itself keeps week 10. Both stop
    // at week 30 with the course.
    re->GetDomaineEleveDansCours(jeudi, classe, mercredi, d);
    EXPECT_EQ(d, SemainesRC(11, 30));
    re->GetDomaineEleveDansCours(memeJour, classe, mercredi, d);
    EXPECT_EQ(d, SemainesRC(10, 30));
    re->GetDomaineEleveDansCours(sortant, classe, mercredi, d);
    EXPECT_EQ(d, SemainesRC(1, 19));
    re->GetDomaineEleveDansCours(jeudi, classe, nonPlace, d);
    EXPECT_EQ(d, SemainesRC(10, 30));  // not placed: the entry week stays whole
    re->GetDomaineEleveDansCours(jeudi, td, mercredi, d);
    EXPECT_EQ(d, cDomaineVide);  // not a member of that resource

    const uint32_t pere = t.CoursPlace(t.PlaceDuJour(2), SemainesRC(1, 30));
    t.Lier(pere, t.NouveauCours());
    // The parent sits on the same Wednesday, in the same weeks, as the course that gave 10-30
    // above. Having a child is what makes it yield no week at all.
    re->GetDomaineEleveDansCours(memeJour, classe, pere, d);
    EXPECT_EQ(d, cDomaineVide);
}

TEST_F(ElevesCoursTest, StudentsOfACourseComeThroughItsClassesAndPartsInTheWeeksAsked) {
    const uint32_t deClasse = t.Eleve("Classe"), deTD = t.Eleve("TD"), duGroupe = t.Eleve("Groupe"),
                   tardif = t.Eleve("Tardif"), deuxFois = t.Eleve("Deux fois");
    t.Membre(deClasse, classe);
    t.Membre(deTD, td);
    t.Membre(duGroupe, groupe);
    t.Membre(tardif, classe, t.Date(25, 0));
    // This student has two memberships of the same class: up to the Friday of week 3, then again
    // from the Monday of week 20. He must be listed once, and not for weeks that fall entirely in
    // the gap.
    t.Membre(deuxFois, classe, 0, t.Date(3, 4));
    t.Membre(deuxFois, classe, t.Date(20, 0));
    t.Relier(mercredi, classe, SemainesRC(1, 30));
    t.Relier(mercredi, td, SemainesRC(1, 10));
    t.Relier(mercredi, groupe, SemainesRC(1, 30));

    // duGroupe is absent from every row although the group is linked for weeks 1-30: this query
    // does not go through groups. For weeks 5-12 the TD still counts because its relation runs to
    // week 10, while tardif starts in week 25 and deuxFois is away.
    const struct {
        const char* cas;
        TypeDomaine semaines;
        L eleves;
    } cas[] = {
        {"the whole year", SemainesRC(1, 52), {deClasse, deTD, tardif, deuxFois}},
        {"weeks 5 to 12: the TD, no late nor absent student", SemainesRC(5, 12), {deClasse, deTD}},
        {"weeks 26 to 40: the TD is over", SemainesRC(26, 40), {deClasse, tardif, deuxFois}},
        {"no week", cDomaineVide, {}},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.cas);
        L r{99};
        re->GetElevesDuCours(mercredi, k.semaines, r);
        EXPECT_EQ(r, k.eleves);
    }
    L r;
    re->GetElevesDuCoursParGenre(mercredi, SemainesRC(1, 52), TypeGenreRessource::TD, r);
    EXPECT_EQ(r, L({deTD}));
    // A group's students are found when that kind is asked for explicitly, unlike in the general
    // query above.
    re->GetElevesDuCoursParGenre(mercredi, SemainesRC(1, 52), TypeGenreRessource::Groupe, r);
    EXPECT_EQ(r, L({duGroupe}));
}

// --- family merges ---

namespace {

struct RegroupementTest : RequetesCoursTest {
    TRequetesCoursProtectionDemande* rp = t.B.ObjetRequis<TRequetesCoursProtectionDemande>();
    uint32_t pere = t.NouveauCours();  // not placed: its weeks are empty

    // Each call adds a new course under the same `pere`, so the courses returned by repeated calls
    // are brothers.
    uint32_t Fils() {
        const uint32_t f = t.NouveauCours();
        t.Lier(pere, f);
        return f;
    }
    // Runs the analysis and hands back both results: the word as return value and the parent
    // through `APere`. The word starts with every bit set rather than at zero, so a query that did
    // not write it would not look like one that found no difference.
    uint16_t Analyser(std::initializer_list<uint32_t> ACours, uint32_t& APere) {
        uint16_t mot = 0xFFFF;
        APere = rp->AnalyserRegroupementDansPere(TypeEnsembleCardinal(ACours), mot);
        return mot;
    }
};

}  // namespace

TEST_F(RegroupementTest, TheWordSaysWhyCoursesCannotBeGatheredAndTheCommonParentIsReturned) {
    const uint32_t f1 = Fils(), f2 = Fils();
    const uint32_t simple = t.CoursPlace(0, SemainesRC(1, 4));
    // Starts at a value other than zero, so the zero expected after the first call has to be
    // written by the analysis.
    uint32_t p = 99;
    EXPECT_EQ(Analyser({simple}, p), cRegroupementImpossible);
    EXPECT_EQ(p, 0u);
    EXPECT_EQ(Analyser({}, p), cRegroupementImpossible);
    // Two children of one parent leave no simple course to gather, which has its own word, yet
    // their parent is still returned. Adding a simple course to one child makes the merge possible
    // under that child's parent.
    EXPECT_EQ(Analyser({f1, f2}, p), cRegroupementSansCoursSimple);
    EXPECT_EQ(p, pere);
    EXPECT_EQ(Analyser({simple, f1}, p), cRegroupementPossible);
    EXPECT_EQ(p, pere);
    // The course that does exist cannot be gathered alone, so an unknown number in the set has the
    // same outcome as a set of one.
    EXPECT_EQ(Analyser({simple, t.Cours->NumeroMax() + 1}, p), cRegroupementImpossible);
    EXPECT_EQ(Analyser({t.Cours->NumeroMax() + 1, t.Cours->NumeroMax() + 2}, p), cRegroupementImpossible);
}

TEST_F(RegroupementTest, EachSettingThatDiffersFromTheFirstCourseSetsItsBit) {
    const uint32_t premier = t.CoursPlace(0, SemainesRC(1, 4));
    const uint32_t autrePere = t.NouveauCours(), autreFils = t.NouveauCours();
    t.Lier(autrePere, autreFils);
    const uint32_t f = Fils();
    // Makes a course that can be gathered with `premier` except for what `m` changes: same place,
    // and weeks 10-12 that do not meet 1-4. The word is compared whole, so a case also fails if an
    // unrelated bit is set.
    const auto cours = [&](const std::function<void(TypeCours&)>& m) {
        return t.CoursPlace(0, SemainesRC(10, 12), m);
    };
    // A `second` of 0 marks the case that needs three courses instead of two. The overlap case
    // shares just week 4 between 1-4 and 4-6. Mobility and fractioning report through the same
    // word.
    const struct {
        const char* cas;
        uint32_t second;
        uint16_t mot;
    } cas[] = {
        {"mobile", cours([](TypeCours& c) { c.CoursMobile = true; }), cRegroupementMobiliteDifferente},
        {"fractioning", cours([](TypeCours& c) { c.Fractionnement = TypeGenreFractionnement::Superposable; }),
         cRegroupementMobiliteDifferente},
        {"overlapping weeks", t.CoursPlace(0, SemainesRC(4, 6)), cRegroupementSemainesSuperposees},
        {"grouping", cours([&](TypeCours& c) { c.NumeroRegroupement = 1; }),
         cRegroupementRegroupementDifferent},
        {"owner", cours([&](TypeCours& c) { c.Proprietaire = t.P.Utilisateurs.back(); }),
         cRegroupementProprietaireDifferent},
        {"protection", cours([](TypeCours& c) { c.Protection = TypeProtectionAcces::AccesProtege; }),
         cRegroupementProtectionDifferente},
        {"export status", cours([](TypeCours& c) {
             c.StatusExportationSemravel = TypeStatusExportationSemravel::SSM_NonExporte;
         }),
         cRegroupementExportationDifferente},
        {"local", cours([](TypeCours& c) { c.Persistance = TypePersistance::epLocale; }),
         cRegroupementImpossible},
        {"two families", 0, cRegroupementFamillesDifferentes},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.cas);
        uint32_t p = 0;
        // The zero entry analyses `premier` with children of two different parents, `f` under
        // `pere` and `autreFils` under `autrePere`, so no common parent exists.
        if (k.second)
            EXPECT_EQ(Analyser({premier, k.second}, p), k.mot);
        else
            EXPECT_EQ(Analyser({premier, f, autreFils}, p), k.mot);
    }
}

TEST_F(RegroupementTest, ProtectionsNamingOtherUsersDiffer) {
    auto* protections = t.B.ObjetRequis<TXiProtectionCours>();
    const uint32_t a = t.CoursPlace(0, SemainesRC(1, 4)), b = t.CoursPlace(0, SemainesRC(5, 8));
    uint32_t p = 0;
    // Checks that the pair can be gathered before any protection row exists, so the change of word
    // below is due to the row added for b.
    ASSERT_EQ(Analyser({a, b}, p), cRegroupementPossible);
    TypeProtectionCours pr;
    protections->InitialiserArticle(&pr);
    pr.NumeroCours = b;
    pr.Administre.Genre = TypeGenreAdministre::User;
    pr.Administre.NumeroAdministre = t.P.Utilisateurs.front();
    protections->AjouterArticle(pr);
    EXPECT_EQ(Analyser({a, b}, p), cRegroupementProtectionDifferente);
    // The same record is reused with just the course changed, so both courses now name the same
    // user and the difference goes away. What counts is whether the protections match, not whether
    // there are any.
    pr.NumeroCours = a;
    protections->AjouterArticle(pr);
    EXPECT_EQ(Analyser({a, b}, p), cRegroupementPossible);
}

TEST_F(RegroupementTest, MobileCoursesNeedEnoughWantedWeeksTogether) {
    const auto mobile = [&](TypeDomaine potentiel, int nombre) {
        return t.NouveauCours([&](TypeCours& c) {
            c.CoursMobile = true;
            c.DomainePotentiel = potentiel;
            c.NombreSemaines = nombre;
        });
    };
    // The wanted weeks are added up and compared with the union of the potential weeks. 1-4 and
    // 3-5 together make weeks 1-5, so 5, with weeks 3 and 4 counted once. a and b need 2 + 2 = 4,
    // which fits; a and c need 2 + 4 = 6, which does not. Adding the lengths, 4 + 3 = 7, would
    // wrongly accept the second pair.
    const uint32_t a = mobile(SemainesRC(1, 4), 2), b = mobile(SemainesRC(3, 5), 2),
                   c = mobile(SemainesRC(3, 5), 4);
    uint32_t p = 0;
    EXPECT_EQ(Analyser({a, b}, p), cRegroupementPossible);               // 5 weeks for 4
    EXPECT_EQ(Analyser({a, c}, p), cRegroupementSemainesInsuffisantes);  // 5 weeks for 6
}

TEST_F(RegroupementTest, CoursesWithOtherWishesAndAvailabilitiesDiffer) {
    auto* dispos = t.B.ObjetRequis<TXiDisponibiliteCours>();
    // `a` has no availability and `f` has none of its own, so they start out alike. The row added
    // later to `pere` is enough to separate them, because the analysis reads the child's
    // availabilities through its parent.
    const uint32_t a = t.CoursPlace(0, SemainesRC(1, 4)), f = Fils();
    uint32_t p = 0;
    ASSERT_EQ(Analyser({a, f}, p), cRegroupementPossible);
    TypeDisponibiliteCours d;
    dispos->InitialiserArticle(&d);
    d.NumeroCours = pere;  // its child takes it
    d.Genre = TypeGenreDisponibilite::GRDisponibilite;
    d.PlaceDebut = 2;
    d.PlaceFin = 5;
    dispos->AjouterArticle(d);
    EXPECT_EQ(Analyser({a, f}, p), cRegroupementVoeuxDifferents);
}

// --- cancellations ---

namespace {

// Cancellations and the resources they concern.
struct AnnulationsTest : RequetesCoursTest {
    TXiAnnulationCours* annulations = t.B.ObjetRequis<TXiAnnulationCours>();
    TXiRelationAnnulationCoursRessource* concernes = t.B.ObjetRequis<TXiRelationAnnulationCoursRessource>();
    TRequetesAnnulationCours* ra = t.B.ObjetRequis<TRequetesAnnulationCours>();

    uint32_t Annulation(int32_t APlace, TypeDomaine ASemaines) {
        // This course is filled with defaults and not added to the planning. It serves to give the
        // cancellation the subject, typology and weighting numbers that a new course would have.
        TypeCours defaut;
        t.Cours->InitialiserArticle(&defaut);
        TypeAnnulationCours a;
        annulations->InitialiserArticle(&a);
        a.DomaineAnnulation = ASemaines;
        a.Place = APlace;
        a.NumeroMatiere = defaut.NumeroMatiere;
        a.NumeroTypologie = defaut.NumeroTypologie;
        a.NumeroPonderation = defaut.NumeroPonderation;
        return annulations->AjouterArticle(a);
    }
    // The weeks are those of the relation and may be narrower than the cancellation's own, as when
    // a teacher is concerned in weeks 10-11 of a cancellation covering 10-12.
    void Concerner(uint32_t AAnnulation, uint32_t ARessource, TypeDomaine ASemaines) {
        TypeRelationAnnulationCoursRessource r;
        concernes->InitialiserArticle(&r);
        r.NumeroAnnulationCours = AAnnulation;
        r.NumeroRessource = ARessource;
        r.DomaineRelation = ASemaines;
        concernes->AjouterArticle(r);
    }
};

}  // namespace

TEST_F(AnnulationsTest, APlacedCancellationCountsItsFirstAndLastWeeksOnlyWhenItsDayIsInsideThePeriod) {
    const uint32_t mercredi = Annulation(t.PlaceDuJour(2), SemainesRC(10, 12));
    const uint32_t nonPlacee = Annulation(ra->PlaceIndefinie(), SemainesRC(10, 12));
    EXPECT_TRUE(ra->EstPlaceDefinie(t.PlaceDuJour(2)));
    EXPECT_FALSE(ra->EstPlaceDefinie(ra->PlaceIndefinie()));
    // The period runs from `premierJour` of week 10 to `dernierJour` of week 12. With 3 and 1,
    // Wednesday (2) comes before the start in week 10 and after the end in week 12, leaving week
    // 11. Both bounds are inclusive, so 2 lets the Wednesday in on either side. An unknown number
    // gives false, not an exception.
    const struct {
        const char* cas;
        uint32_t annulation;
        TypeDomaine semaines;
        int premierJour, dernierJour;  // of weeks 10 and 12, from 0 = Monday
        bool dedans;
    } cas[] = {
        {"Thursday to Tuesday: week 11 only", mercredi, SemainesRC(10, 12), 3, 1, true},
        {"Thursday to Tuesday, week 10 asked", mercredi, SemainesRC(10, 10), 3, 1, false},
        {"Thursday to Tuesday, week 12 asked", mercredi, SemainesRC(12, 12), 3, 1, false},
        {"from the Wednesday itself", mercredi, SemainesRC(10, 10), 2, 1, true},
        {"up to the Wednesday itself", mercredi, SemainesRC(12, 12), 3, 2, true},
        {"not placed: whole weeks", nonPlacee, SemainesRC(10, 10), 3, 1, true},
        {"no such cancellation", annulations->NumeroMax() + 1, SemainesRC(1, 52), 0, 6, false},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.cas);
        EXPECT_EQ(ra->AnnulationDansPeriode(k.annulation, k.semaines, 10, 12, k.premierJour, k.dernierJour),
                  k.dedans);
    }
}

TEST_F(AnnulationsTest, ResourcesAndCancellationsOfAResourceFollowTheWeeksAndPeriodAsked) {
    const uint32_t a1 = Annulation(t.PlaceDuJour(2), SemainesRC(10, 12));
    const uint32_t a2 = Annulation(t.PlaceDuJour(0), SemainesRC(20, 20));
    Concerner(a1, salle, SemainesRC(10, 12));
    Concerner(a1, prof1, SemainesRC(10, 11));
    Concerner(a2, prof1, SemainesRC(20, 20));

    L r{99};
    // prof1 is concerned up to week 11, so week 12 leaves the room alone.
    ra->GetRessourcesSurDomaine(a1, SemainesRC(12, 12), cTousGenres, r);
    EXPECT_EQ(r, L({salle}));
    ra->GetRessourcesSurDomaine(a1, SemainesRC(1, 52), {TypeGenreRessource::Professeur}, r);
    EXPECT_EQ(r, L({prof1}));
    ra->GetRessourcesSurDomaine(a1, cDomaineVide, cTousGenres, r);
    EXPECT_TRUE(r.isEmpty());
    TypeEnsembleRessourceExDomaine ex;
    // Week 11 selects both relations, but the teacher's entry carries its full weeks 10-11. The
    // teacher also comes before the room, although the room was attached first.
    ra->GetRessourcesExSurDomaine(a1, SemainesRC(11, 11), cTousGenres, ex);
    ASSERT_EQ(ex.Count(), 2);
    EXPECT_EQ(ex[0].RessourceEx.Genre, TypeGenreRessourceEx::ProfesseurEx);
    EXPECT_EQ(ex[0].Domaine, SemainesRC(10, 11));
    EXPECT_EQ(ex[1].RessourceEx.Genre, TypeGenreRessourceEx::SalleEx);

    // From the Thursday of week 10 to the Monday of week 20.
    TypeEnsembleCardinalDomaine cd;
    // Week 10 of a1 falls on the Wednesday before the start, but week 11 keeps it in the result,
    // and its weeks come back as 10-11, not cut to the period. a2 falls on the closing Monday
    // itself, which is included.
    ra->GetAnnulationsDeRessourceEntreDates(prof1, SemainesRC(1, 52), t.Date(10, 3), t.Date(20, 0), cd);
    ASSERT_EQ(cd.Count(), 2);
    EXPECT_EQ(cd[0].Numero, a1);
    EXPECT_EQ(cd[0].Domaine, SemainesRC(10, 11));
    EXPECT_EQ(cd[1].Numero, a2);
    ra->GetAnnulationsDeRessourceEntreDates(prof1, SemainesRC(10, 10), t.Date(10, 3), t.Date(20, 0), cd);
    EXPECT_EQ(cd.Count(), 0);  // a1 is inside only on week 11
    // The weeks asked bound the period: only its first and last weeks are cut by day.
    ra->GetAnnulationsDeRessourceEntreDates(prof1, SemainesRC(10, 19), t.Date(10, 3), t.Date(19, 6), cd);
    ASSERT_EQ(cd.Count(), 1);
    EXPECT_EQ(cd[0].Numero, a1);
}

// --- typologies ---

TEST(RequetesTypologieCours, AucunStaysAndAUsedTypologyCannotBeDeleted) {
    TPlanningRequetesCours t;
    auto* rt = t.B.ObjetRequis<TRequetesTypologieCours>();
    auto* typologies = t.B.ObjetRequis<TXiTypologieCours>();
    uint32_t aucun = 0;
    // Looks the entry up by its property instead of assuming a number. `aucun` stays 0 if there is
    // none, and the assertion after the loop then stops the test.
    for (uint32_t n : typologies->Numeros())
        if (typologies->EstTypologieAucune(n)) aucun = n;
    ASSERT_NE(aucun, 0u);
    EXPECT_FALSE(rt->TypologieSupprimable(aucun));

    TypeTypologieCours ty;
    typologies->InitialiserArticle(&ty);
    ty.Nom = "Conférence";
    const uint32_t libre = typologies->AjouterArticle(ty);
    EXPECT_TRUE(rt->TypologieSupprimable(libre));
    // A single course using the typology is enough to block its deletion. Once that course is
    // deleted the typology is free again, so the answer follows the courses present at the time of
    // the call.
    const uint32_t c = t.NouveauCours([&](TypeCours& x) { x.NumeroTypologie = libre; });
    EXPECT_FALSE(rt->TypologieSupprimable(libre));
    t.Cours->SupprimerArticle(c);
    EXPECT_TRUE(rt->TypologieSupprimable(libre));
}
