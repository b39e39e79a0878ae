// Student queries: the weeks of a membership, students shared by two resources over
// overlapping periods, the colour common to resources, links counted through students.
#include <gtest/gtest.h>

#include "foundation/runtime/DateHeure.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Photo.h"
#include "model/queries/RequetesEleves.h"
#include "support/FixtureRequetesRessources.h"

namespace orv {
namespace {

// Copies the set in its own iteration order, so a test can compare the whole content with a plain
// list, and a failure prints the numbers.
std::vector<uint32_t> VecteurRe(const TypeEnsembleCardinal& AEnsemble) {
    std::vector<uint32_t> v;
    for (uint32_t x : AEnsemble) v.push_back(x);
    return v;
}

using GRe = TypeGenreRessource;
using test::SemainesRequetes;

// The same for the dynamic arrays the link queries fill.
std::vector<uint32_t> ElementsLiensRe(const TArrayOfCardinal& ATableau) {
    std::vector<uint32_t> v;
    ATableau.VersTableau(v);
    return v;
}

// Adds the student queries and a fixed start of year to the shared fixture. The base class is
// built first, so B and Temps are ready in this constructor.
struct RequetesEleves : test::FixtureRequetesRessources {
    RequetesEleves() {
        Requetes = B->ObjetRequis<TRequetesEleves>();
        // Week 1 starts on this day. The expected weeks below are counted from it, as whole weeks
        // elapsed plus one, so another date would shift the dated cases.
        Temps->SetPremiereDate(EncodeDate(2025, 9, 1));  // a Monday
    }
    TRequetesEleves* Requetes;
};

// A membership runs from an entry date to an exit date, and 0 leaves that side open. The query
// turns the pair into the weeks it touches.
TEST_F(RequetesEleves, WeeksOfAMembership) {
    const TDateTime lundi = Temps->PremiereDate();
    EXPECT_EQ(Requetes->DomaineDates(0, 0), cDomainePlein);
    // No entry date and an exit on the Thursday of the first week: a week partly attended counts
    // whole.
    EXPECT_EQ(Requetes->DomaineDates(0, lundi + 3), SemainesRequetes(1, 1));
    // Day 14 is the Monday after two full weeks, so week 3, and day 20 is the Sunday of that same
    // week.
    EXPECT_EQ(Requetes->DomaineDates(lundi + 14, lundi + 20), SemainesRequetes(3, 3));
    // 350 days are 50 full weeks, so the entry falls in week 51, and the open end runs to week 52.
    EXPECT_EQ(Requetes->DomaineDates(lundi + 7 * 50, 0), SemainesRequetes(51, 52));
    // An entry date before the first day gives no week at all. It is not treated like 0, which
    // means present from the start.
    EXPECT_EQ(Requetes->DomaineDates(lundi - 10, 0), TypeDomaine());  // starts before the year
}

// A student enrolled in two resources is common to them only if the two periods share at least one
// day. Both end days belong to their period, and 0 leaves that end open.
TEST_F(RequetesEleves, StudentsInCommonNeedOverlappingPeriods) {
    const TDateTime mars1 = EncodeDate(2026, 3, 1), mars30 = EncodeDate(2026, 3, 30),
                    mars31 = EncodeDate(2026, 3, 31), avril30 = EncodeDate(2026, 4, 30);
    struct Cas {
        TDateTime E1, S1, E2, S2;
        bool Chevauchent;
    };
    // The second case ends on March 30 and resumes on the 31st: neighbouring days do not overlap.
    // In the fourth, both periods are open on one side but point away from each other.
    const Cas cas[] = {
        {mars1, mars31, mars31, avril30, true},  // a shared day is enough
        {mars1, mars30, mars31, 0, false},      {0, 0, mars1, mars30, true},
        {mars31, 0, 0, mars30, false},          {0, 0, 0, 0, true},
    };
    int i = 0;
    for (const Cas& c : cas) {
        // Each case has its own two resources and its own student, so enrolments from earlier
        // cases cannot count.
        const uint32_t r1 = Nouvelle(GRe::Classe, QString("C%1").arg(i));
        const uint32_t r2 = Nouvelle(GRe::TD, QString("T%1").arg(i));
        // The counter moves on here, after the three names have used it. The failure messages
        // below therefore number the cases from 1.
        const uint32_t e = NouvelEleve(QString("E%1").arg(i++));
        Inscrire(e, r1, c.E1, c.S1);
        Inscrire(e, r2, c.E2, c.S2);
        EXPECT_EQ(Requetes->ExisteEleveCommun(r1, r2), c.Chevauchent) << i;
        // The third argument leaves one student out of the search. The only candidate is left out,
        // so the answer is no even when the periods overlap.
        EXPECT_FALSE(Requetes->ExisteEleveCommun(r1, r2, e)) << i;
        TypeEnsembleCardinal communs;
        Requetes->ElevesCommuns(r1, r2, communs);
        EXPECT_EQ(communs.Count(), c.Chevauchent ? 1 : 0) << i;
    }
}

// One student leaves the class on day 10 and another enters on day 30, so each date or span picks
// out a different set. The group has no enrolment of its own and gets its students through its
// link to the class.
TEST_F(RequetesEleves, ResourcesAndStudentsAtADateOrOverWeeks) {
    const TDateTime lundi = Temps->PremiereDate();
    const uint32_t classe = Nouvelle(GRe::Classe, "5B");
    const uint32_t td = NouvellePartie(classe, GRe::TD, "5B1", "Demi");
    const uint32_t groupe = Nouvelle(GRe::Groupe, "Sport");
    Lier(groupe, classe);
    const uint32_t ancien = NouvelEleve("Ancien", "a@b.c");
    const uint32_t nouveau = NouvelEleve("Nouveau");
    Inscrire(ancien, classe, 0, lundi + 10);
    Inscrire(nouveau, classe, lundi + 30);
    Inscrire(nouveau, td);

    // The date is taken by its day: the evening of the last day still counts.
    EXPECT_TRUE(Requetes->EleveDansRessourceALaDate(ancien, classe, lundi + 10.75));
    EXPECT_FALSE(Requetes->EleveDansRessourceALaDate(ancien, classe, lundi + 11));
    TypeEnsembleCardinal e;
    // Day 35 is after one departure and one arrival, and the linked class provides the answer for
    // the group.
    Requetes->GetElevesDeRessourceALaDate(groupe, e, lundi + 35);
    EXPECT_EQ(VecteurRe(e), std::vector<uint32_t>{nouveau});
    // Without a date the periods are ignored, and both the former and the new student are
    // returned.
    Requetes->GetElevesDeRessourceALaDate(classe, e);
    EXPECT_EQ(e.Count(), 2);
    // Weeks 1 and 2 are days 0 to 13. The first student is there until day 10, while the second
    // enters on day 30, in week 5.
    Requetes->GetElevesDeRessourceSurDomaine(classe, SemainesRequetes(1, 2), e);
    EXPECT_EQ(VecteurRe(e), std::vector<uint32_t>{ancien});
    // With true as the last argument, the full year returns the student present from its start but
    // not the one who enters in week 5, although both are members for part of it.
    Requetes->GetElevesDeRessourceSurDomaine(classe, cDomainePlein, e, true);
    EXPECT_EQ(VecteurRe(e), std::vector<uint32_t>{ancien});

    // The group appears although the student is not enrolled in it, again through the class.
    Requetes->GetRessourcesDeEleve(nouveau, {GRe::Classe, GRe::TD, GRe::Groupe}, e);
    EXPECT_EQ(VecteurRe(e), (std::vector<uint32_t>{classe, td, groupe}));
    Requetes->GetRessourcesDeEleve(nouveau, {GRe::TD}, e);
    EXPECT_EQ(VecteurRe(e), std::vector<uint32_t>{td});
    // On day 7 the class membership has not begun, while the one in the part has no dates and
    // holds at any time.
    Requetes->GetRessourcesDeEleve(nouveau, {GRe::Classe, GRe::TD}, e,
                                   lundi + 7);  // before entering the class
    EXPECT_EQ(VecteurRe(e), std::vector<uint32_t>{td});
}

// The answer is the colour of those listed resources that match the given one. A student matches
// through the resources it belongs to. With no match the result is the neutral grey.
TEST_F(RequetesEleves, CommonColourIsGreyUnlessTheResourcesAgree) {
    auto* couleurs = B->ObjetRequis<TRequetesRessourcesEleves>();
    const uint32_t rouge = Nouvelle(GRe::Classe, "Rouge", 0x0000FF);
    const uint32_t bleue = Nouvelle(GRe::TD, "Bleue", 0xFF0000);
    const uint32_t rouge2 = Nouvelle(GRe::Option, "Rouge2", 0x0000FF);
    const uint32_t eleve = NouvelEleve("E");
    Inscrire(eleve, rouge);
    Inscrire(eleve, rouge2);
    const uint32_t autre = NouvelEleve("F");
    Inscrire(autre, bleue);
    // Builds the extended reference, a kind and a number, in one expression so that the table of
    // cases can hold it.
    auto ex = [](TypeGenreRessourceEx g, uint32_t n) {
        TypeRessourceEx r;
        r.Init(g, n);
        return r;
    };
    using X = TypeGenreRessourceEx;
    struct Cas {
        std::vector<uint32_t> Ressources;
        TypeRessourceEx Ressource;
        TColor Couleur;
    };
    // The list itself may mix colours: red and blue listed together still give red for the red
    // class. The first case is grey because nothing is listed, even though that class has a
    // colour.
    const Cas cas[] = {
        {{}, ex(X::ClasseEx, rouge), 8421504},
        {{bleue, rouge}, ex(X::ClasseEx, rouge), 0x0000FF},
        {{bleue, rouge}, ex(X::PartieEx, bleue), 0xFF0000},
        {{bleue, rouge, rouge2}, ex(X::EleveEx, eleve), 0x0000FF},  // its two resources agree
        {{bleue, rouge}, ex(X::EleveEx, autre), 0xFF0000},
        {{rouge}, ex(X::EleveEx, autre), 8421504},  // none of its resources among them
        {{bleue, rouge}, ex(X::SalleEx, 1), 8421504},
    };
    for (const Cas& c : cas) EXPECT_EQ(couleurs->GetCouleurCommune(c.Ressources, c.Ressource), c.Couleur);
}

// A link between two parts can be counted from the students they share, but only when settings
// allow it. The class decides for its own parts, a general setting decides between classes, and
// options are left out.
TEST_F(RequetesEleves, LinksCountThroughStudentsOnlyWhereTheSettingsAsk) {
    auto* liens = B->ObjetRequis<TRequetesLiensPartie>();
    const uint32_t classe =
        Modifier(Nouvelle(GRe::Classe, "4C"), [](TypeRessource& r) { r.LiensSelonEleves = true; });
    const uint32_t autre = Nouvelle(GRe::Classe, "4D");
    const uint32_t a = NouvellePartie(classe, GRe::TD, "A", "Demi");
    const uint32_t b = NouvellePartie(classe, GRe::TD, "B", "Tiers");
    const uint32_t o = NouvellePartie(classe, GRe::Option, "O", "");
    const uint32_t d = NouvellePartie(autre, GRe::TD, "D", "Demi");
    // Part a ends up with three links: to b and o in its own class, and to d in the other one.
    const uint32_t ab = LierParties(a, b);
    LierParties(o, a);
    const uint32_t da = LierParties(d, a);
    const uint32_t eleve = NouvelEleve("E");
    // One student is in all four parts, so a shared student is never what is missing when an
    // answer is no.
    for (uint32_t p : {a, b, o, d}) Inscrire(eleve, p);

    // Starts at true so that the first check shows the call resetting it when there is no link.
    bool selonEleves = true;
    EXPECT_FALSE(liens->ExisteLien(b, d, selonEleves));
    EXPECT_FALSE(selonEleves);
    // The link was created as a then b and is asked as b then a: the order of the two parts does
    // not matter.
    EXPECT_TRUE(liens->ExisteLien(b, a, selonEleves));
    EXPECT_TRUE(selonEleves);
    EXPECT_FALSE(liens->LienSelonElevesActif(a, o));  // an option, whatever the students
    EXPECT_FALSE(liens->LienSelonElevesActif(a, d));  // between classes, setting off
    B->ObjetRequis<TParametresConfiguration>()->SetLienSelonAutresClasses(true);
    EXPECT_TRUE(liens->LienSelonElevesActif(a, d));
    // Switching off the class's own setting stops the counting between its parts, even with the
    // general one on.
    Modifier(classe, [](TypeRessource& r) { r.LiensSelonEleves = false; });
    EXPECT_FALSE(liens->LienSelonElevesActif(a, b));

    EXPECT_FALSE(liens->LienEntreClasses(ab));
    EXPECT_TRUE(liens->LienEntreClasses(da));
    TArrayOfCardinal tableau;
    // The flag narrows the links of a from three to the single one that crosses classes.
    EXPECT_EQ(liens->GetLiensDeRessource(a, false, tableau), 3);
    EXPECT_EQ(liens->GetLiensDeRessource(a, true, tableau), 1);
    EXPECT_EQ(ElementsLiensRe(tableau), std::vector<uint32_t>{da});
    EXPECT_EQ(liens->GetLiensEntreClasses(tableau), 1);
    // This query returns the parts at the other end of the links, whichever end a holds. Each of
    // the two flags then narrows the three, to two and to one.
    EXPECT_EQ(liens->GetRessourcesLiees(a, false, false, tableau), 3);
    EXPECT_EQ(ElementsLiensRe(tableau), (std::vector<uint32_t>{b, o, d}));
    EXPECT_EQ(liens->GetRessourcesLiees(a, true, false, tableau), 2);
    EXPECT_EQ(liens->GetRessourcesLiees(a, false, true, tableau), 1);
}

// Covers the lookup from student to photo and back. 0 is the answer when there is nothing to find.
TEST_F(RequetesEleves, APhotoIsFoundFromItsStudentAndBack) {
    auto* photos = B->ObjetRequis<TXiPhoto>();
    auto* fichiers = B->ObjetRequis<TXiFichierExterne>();
    auto* rq = B->ObjetRequis<TRequetesPhoto>();
    const uint32_t avant = NouvelEleve("Avant"), eleve = NouvelEleve("Dupont"), sans = NouvelEleve("Sans"),
                   apres = NouvelEleve("Apres");
    TypeFichierExterne f;
    f.Genre = GFEX_Photo;
    f.CheminRelatif = "Etudiants\\p.jpg";
    const uint32_t fichier = fichiers->AjouterArticle(f);
    // Photos of the neighbouring students around the one looked up, so that a lookup
    // that stops on the wrong row shows.
    const auto ajouter = [&](uint32_t AEleve) {
        // All the photos share one file row, so they can be told apart only by their own number
        // and their student.
        TypePhoto p{0, AEleve, fichier, ""};
        return photos->AjouterArticle(p);
    };
    // The student's two photos are separated by a neighbour's, so they are not consecutive rows.
    const uint32_t pAvant = ajouter(avant), p1 = ajouter(eleve), pApres = ajouter(apres), p2 = ajouter(eleve);

    EXPECT_EQ(rq->GetPhotoDeEleve(eleve), p1);  // the lowest of two
    EXPECT_TRUE(rq->EleveAPhoto(eleve));
    EXPECT_EQ(rq->GetPhotoDeEleve(avant), pAvant);
    EXPECT_EQ(rq->GetPhotoDeEleve(apres), pApres);
    EXPECT_EQ(rq->GetPhotoDeEleve(sans), 0u);
    EXPECT_FALSE(rq->EleveAPhoto(sans));
    EXPECT_FALSE(rq->EleveAPhoto(0));

    // The way back works from the second photo too, although the student's own lookup answers with
    // the first.
    EXPECT_EQ(rq->GetEleveDePhoto(p2), eleve);
    EXPECT_EQ(rq->GetEleveDePhoto(p2 + 100), 0u);
    photos->SupprimerArticle(p1);
    // With the lowest photo deleted, the next one of the same student takes its place.
    EXPECT_EQ(rq->GetPhotoDeEleve(eleve), p2);
}

}  // namespace
}  // namespace orv
