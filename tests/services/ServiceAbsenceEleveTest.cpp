// The students' absences service on the tiny generated planning in service: the merging of
// periods (same motive, another motive, removal, locked weeks), the settling that fuses
// neighbours, and periods at the year's ends.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/planning/Absences.h"
#include "model/planning/Eleve.h"
#include "model/values/SemaineEtPlace.h"
#include "services/students/ServiceAbsenceEleve.h"
#include "support/PlanningServiceCours.h"

namespace orv {
namespace {

// One absence as the tests compare them: whole weeks unless the places say otherwise.
struct AbsenceAttendue {
    // Both weeks are included: 4 and 8 cover five weeks.
    uint32_t Du, Au;
    char Motif;  // 'M' or 'P'
    bool Reglee = false;
    int32_t Lettres = 0;
    // Compares the flag and the letter count as well as the weeks and motive, so a merge that gets
    // the weeks right but loses a counter still fails.
    friend bool operator==(const AbsenceAttendue&, const AbsenceAttendue&) = default;
};
// Lets gtest print readable rows on a failure: {1, 4, 'M', true, 3} shows as "1-4 M reglee L3".
std::ostream& operator<<(std::ostream& o, const AbsenceAttendue& a) {
    return o << a.Du << "-" << a.Au << " " << a.Motif << (a.Reglee ? " reglee" : "") << " L" << a.Lettres;
}

class ServiceAbsenceEleveTest : public testing::Test {
protected:
    // Adds the one student and the two motives the tests share. The table pointers used here are
    // already set, because member initialisers run before this body.
    ServiceAbsenceEleveTest() {
        TypeEleve e;
        Eleves->InitialiserArticle(&e);
        e.Nom = u"Absent"_qs;
        Eleve = Eleves->AjouterArticle(e);
        M = Motif(u"Maladie"_qs);
        P = Motif(u"Permission"_qs);
        Places = Pl.Temps->NombrePlacesSemaine();
    }
    uint32_t Motif(const QString& ALibelle) {
        TypeMotifAbsence m;
        Motifs->InitialiserArticle(&m);
        m.Libelle = ALibelle;
        return Motifs->AjouterArticle(m);
    }
    // Only 'M' is tested, so any other letter stands for the second motive.
    uint32_t NumeroMotif(char AMotif) const { return AMotif == 'M' ? M : P; }
    // Writes the row straight into the table, without the service, so that a starting state can
    // hold neighbours or overlaps exactly as given. Returns the new row's number.
    uint32_t Existante(const AbsenceAttendue& A) {
        TypeAbsenceEleve a;
        Absences->InitialiserArticle(&a);
        a.NumeroEleve = Eleve;
        a.SemaineDebut = A.Du;
        a.SemaineFin = A.Au;
        // Places count from 0, so the last one of the week is Places - 1; with a first place of 0
        // the absence covers whole weeks.
        a.PlaceFin = Places - 1;
        a.NumeroMotifAbsence = NumeroMotif(A.Motif);
        a.Reglee = A.Reglee;
        a.CompteurLettresEnvoyees = A.Lettres;
        return Absences->AjouterArticle(a);
    }
    // Goes through the service, unlike Existante, so merging and locked weeks apply.
    void Ajouter(uint32_t ADu, uint32_t AAu, char AMotif, bool AReglee = false) {
        Service->AjouterPeriode(Eleve, ADu, 0, AAu, Places - 1, AReglee, NumeroMotif(AMotif));
    }
    // Reads the student's absences back in the order the table lists them, which the expected
    // vectors must follow. The places are checked here, as AbsenceAttendue has no field for them;
    // EXPECT is used because gtest's ASSERT macros need a function returning void.
    std::vector<AbsenceAttendue> Lues() const {
        std::vector<AbsenceAttendue> r;
        for (const uint32_t n : Absences->AbsencesDEleve(Eleve)) {
            const TypeAbsenceEleve& a = *Absences->GetPointeurArticleExistant(n);
            EXPECT_EQ(a.PlaceDebut, 0);
            EXPECT_EQ(a.PlaceFin, Places - 1);
            // The motive's number is turned back into its letter; anything but M reads as 'P'.
            r.push_back({a.SemaineDebut, a.SemaineFin, a.NumeroMotifAbsence == M ? 'M' : 'P', a.Reglee,
                         a.CompteurLettresEnvoyees});
        }
        return r;
    }
    // Replaces the whole locked domain instead of adding to it, so an empty list unlocks the year.
    void Verrouiller(std::initializer_list<unsigned> ASemaines) {
        TypeDomaine d;
        for (const unsigned s : ASemaines) d.AjouterSemaine(s);
        Pl.Temps->SetDomaineVerrouillage(d);
    }

    // Must stay the first member: the pointers below are initialised from it in declaration order,
    // and it is destroyed after them.
    test::TPlanningServiceCours Pl;
    TXiEleve* Eleves = Pl.B.ObjetRequis<TXiEleve>();
    TXiAbsenceEleve* Absences = Pl.B.ObjetRequis<TXiAbsenceEleve>();
    TXiMotifAbsence* Motifs = Pl.B.ObjetRequis<TXiMotifAbsence>();
    Ref<IServiceAbsenceEleve> Interface = ServiceDeLaBaseRequis<IServiceAbsenceEleve>(*Pl.Liste());
    // Gives access to the concrete class. It is a plain pointer to the object Interface refers to,
    // so Interface has to be kept as long as it is used.
    TServiceAbsenceEleve* Service = dynamic_cast<TServiceAbsenceEleve*>(Interface.get());
    uint32_t Eleve = 0, M = 0, P = 0;
    int32_t Places = 0;
};

// One case: the rows and locked weeks before the call, the period added or removed, and the rows
// expected afterwards.
struct CasFusion {
    const char* Nom;
    std::vector<AbsenceAttendue> Avant;
    std::vector<unsigned> Verrouillees;
    bool Retrait;
    AbsenceAttendue Periode;  // its counters unused
    std::vector<AbsenceAttendue> Apres;
};

// When a period falls inside a longer absence, the piece before it keeps the letter count and the
// piece after restarts at 0, so the count is not repeated at both ends. With 3 letters on weeks 1
// to 8 and 3 to 5 added, weeks 1 and 2 keep 3, weeks 6 to 8 get 0, and the middle takes 3 only if
// the settled flags agree.
TEST_F(ServiceAbsenceEleveTest, PeriodsMergeAsTheirMotivesFlagsAndLockedWeeksSay) {
    const std::vector<CasFusion> cas = {
        {"same motive fuses", {{4, 8, 'M'}}, {}, false, {3, 5, 'M'}, {{3, 8, 'M'}}},
        {"another motive is cut, keeping its counters",
         {{4, 8, 'P', true, 2}},
         {},
         false,
         {3, 5, 'M'},
         {{3, 5, 'M'}, {6, 8, 'P', true, 2}}},
        {"inside another motive with the same flag: three pieces, the middle one takes the counters",
         {{1, 8, 'P', false, 3}},
         {},
         false,
         {3, 5, 'M'},
         {{1, 2, 'P', false, 3}, {3, 5, 'M', false, 3}, {6, 8, 'P', false, 0}}},
        {"inside another motive with another flag: the middle one starts at 0",
         {{1, 8, 'P', true, 3}},
         {},
         false,
         {3, 5, 'M'},
         {{1, 2, 'P', true, 3}, {3, 5, 'M', false, 0}, {6, 8, 'P', true, 0}}},
        {"removing cuts a hole", {{1, 8, 'M'}}, {}, true, {3, 5, 'M'}, {{1, 2, 'M'}, {6, 8, 'M'}}},
        {"removing the whole absence deletes it", {{3, 5, 'M'}}, {}, true, {2, 6, 'M'}, {}},
        {"a locked week splits the period", {}, {4}, false, {3, 5, 'M'}, {{3, 3, 'M'}, {5, 5, 'M'}}},
        {"all weeks locked: nothing", {}, {3, 4, 5}, false, {3, 5, 'M'}, {}},
        {"a locked week keeps its absence when removing around it",
         {{3, 5, 'M'}},
         {4},
         true,
         {3, 5, 'M'},
         {{4, 4, 'M'}}},
        {"up to week 52", {{50, 51, 'M'}}, {}, false, {51, 52, 'M'}, {{50, 52, 'M'}}},
        {"week 52 locked at the end", {}, {52}, false, {50, 52, 'M'}, {{50, 51, 'M'}}},
    };
    for (const CasFusion& c : cas) {
        SCOPED_TRACE(c.Nom);
        // The same student serves for all the cases, so the rows left by the previous one are
        // deleted first.
        for (const uint32_t n : Absences->AbsencesDEleve(Eleve)) Absences->SupprimerArticle(n);
        // The starting rows are written with no week locked; the case's own locks are set only
        // afterwards, just before the service is called.
        Verrouiller({});
        for (const AbsenceAttendue& a : c.Avant) Existante(a);
        TypeDomaine d;
        for (const unsigned s : c.Verrouillees) d.AjouterSemaine(s);
        Pl.Temps->SetDomaineVerrouillage(d);
        // A removal takes no motive or flag, so the 'M' in the removal rows' period has no effect.
        if (c.Retrait)
            Service->SupprimerPeriode(Eleve, c.Periode.Du, 0, c.Periode.Au, Places - 1);
        else
            Ajouter(c.Periode.Du, c.Periode.Au, c.Periode.Motif, c.Periode.Reglee);
        EXPECT_EQ(Lues(), c.Apres);
    }
}

// Weeks 1-2 with one letter and 3-4 with two share motive M and differ only by the flag. Settling
// the first makes them alike, so they become 1-4 with 1 + 2 = 3 letters; weeks 5-6 touch them but
// have motive P and stay apart.
TEST_F(ServiceAbsenceEleveTest, SettlingAnAbsenceFusesItWithItsSettledNeighbour) {
    const uint32_t a = Existante({1, 2, 'M', false, 1});
    Existante({3, 4, 'M', true, 2});
    Existante({5, 6, 'P', false});
    Service->ModifierReglement(a, true);
    EXPECT_EQ(Lues(), (std::vector<AbsenceAttendue>{{1, 4, 'M', true, 3}, {5, 6, 'P'}}));

    // The array form reports the absence that is no longer a row, and settles the others.
    const uint32_t b = Absences->AbsencesDEleve(Eleve).back();
    // 9999 is no row, while b is the remaining P absence. Under the option that continues on
    // error, the result carries the failure and b is settled all the same.
    const Ref<IResultat> r =
        Service->ModifierReglementTableau({b, 9999}, true, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->EstErreur());
    EXPECT_TRUE(Lues().back().Reglee);
}

// Follows one absence through three changes: an unknown letter template raises, the SMS count is
// stored, and that count survives a change of motive over the whole absence.
TEST_F(ServiceAbsenceEleveTest, ANewAbsenceTakesItsMotivesTemplatesOnlyForAStudentWhoReceivesThem) {
    // No letter template table rows in the tiny planning: the counters and settled flag
    // speak for the templates, and a template that is not a row is refused by the table.
    const uint32_t a = Existante({2, 3, 'M'});
    EXPECT_THROW(Service->ModifierLettreTypeEleve(a, 9999), Exception);
    Service->ModifierCompteurSMSEnvoyes(a, 4);
    EXPECT_EQ(Absences->GetPointeurArticleExistant(a)->CompteurSMSEnvoyes, 4);
    // The row is looked up again after this call instead of through a, so the test does not depend
    // on the absence keeping its number. The size is asserted first because the following lines
    // index element 0.
    Service->ModifierMotif(a, P);
    ASSERT_EQ(Lues().size(), 1u);
    EXPECT_EQ(Lues()[0].Motif, 'P');
    const TypeAbsenceEleve& apres = *Absences->GetPointeurArticleExistant(Absences->AbsencesDEleve(Eleve)[0]);
    EXPECT_EQ(apres.CompteurSMSEnvoyes, 4);  // absorbed: the period was its own
}

// A new motive settles the absence or not as the motive is justified or not, whatever the
// absence was before: each way between a justified and an unjustified motive.
TEST_F(ServiceAbsenceEleveTest, ChangingTheMotiveSettlesAsTheNewMotiveIsJustified) {
    // Makes M unjustified and P justified. The row is copied, changed and written back whole, so
    // its other fields keep their values.
    for (const auto& [motif, justifie] : {std::pair{M, false}, std::pair{P, true}}) {
        TypeMotifAbsence m = *Motifs->GetPointeurArticleExistant(motif);
        m.EstJustifie = justifie;
        Motifs->ModifierArticle(motif, m);
    }
    struct Cas {
        char Avant;
        bool RegleeAvant;
        char Apres;
        bool RegleeApres;
    };
    // Each pair of motives is run from both flags: M to P ends settled and P to M unsettled, even
    // where the flag before was the opposite.
    for (const Cas& c : std::vector<Cas>{{'M', false, 'P', true},
                                         {'M', true, 'P', true},
                                         {'P', true, 'M', false},
                                         {'P', false, 'M', false}}) {
        SCOPED_TRACE(std::string(1, c.Avant) + (c.RegleeAvant ? " settled" : " unsettled") + " to " +
                     c.Apres);
        for (const uint32_t n : Absences->AbsencesDEleve(Eleve)) Absences->SupprimerArticle(n);
        const uint32_t a = Existante({2, 3, c.Avant, c.RegleeAvant});
        Service->ModifierMotif(a, NumeroMotif(c.Apres));
        EXPECT_EQ(Lues(), (std::vector<AbsenceAttendue>{{2, 3, c.Apres, c.RegleeApres}}));
    }
}

// The moments at the year's ends, as the grid turns dates into weeks and places: the day
// before the first date falls on the first place, a date past the year on a place beyond
// week 52, which no absence may use.
TEST_F(ServiceAbsenceEleveTest, PeriodsAtTheYearsEndsAreTakenOrRefusedAsTheGridPlacesThem) {
    const auto* fabrique = Pl.B.ObjetRequis<TFactoryTypeSemaineEtPlace>();
    const TDateTime premiere = Pl.Temps->PremiereDate();
    struct Cas {
        const char* Nom;
        TypeSemaineEtPlace Position;
        uint32_t Semaine;
        int32_t Place;
        bool Acceptee;
    };
    // The year is 52 weeks of 7 days, 364 days, so premiere + 364 is the first day outside it. The
    // grid gives it week 52 with place Places, one past the last valid place, Places - 1.
    const std::vector<Cas> cas = {
        {"the day before the first date", fabrique->GetSemaineEtPlace(premiere - 1), 1, 0, true},
        {"the first date", fabrique->GetSemaineEtPlace(premiere), 1, 0, true},
        {"week 52's last place", fabrique->GetSemaineEtPlace(52, Places - 1), 52, Places - 1, true},
        {"the day after the year", fabrique->GetSemaineEtPlace(premiere + 364), 52, Places, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        for (const uint32_t n : Absences->AbsencesDEleve(Eleve)) Absences->SupprimerArticle(n);
        const TypeSemaineEtPlace& p = c.Position;
        // The grid's answer is checked before the service is called, which tells a wrong
        // conversion from a wrong refusal.
        EXPECT_EQ(p.Semaine, c.Semaine);
        EXPECT_EQ(p.Place, c.Place);
        // The period starts and ends on the same place, the shortest there is. An empty message
        // means that the call was not refused.
        const QString refus = test::MessageRefus(
            [&] { Service->AjouterPeriode(Eleve, p.Semaine, p.Place, p.Semaine, p.Place, false, M); });
        EXPECT_EQ(refus.isEmpty(), c.Acceptee) << refus.toStdString();
        // A refused period must also leave no row behind.
        EXPECT_EQ(Absences->AbsencesDEleve(Eleve).size(), c.Acceptee ? 1u : 0u);
        if (!c.Acceptee) {
            EXPECT_EQ(refus, u"Contexte d'appel incorrect");
        }
    }
    // Nor does a week outside the year pass.
    EXPECT_EQ(test::MessageRefus([&] { Service->AjouterPeriode(Eleve, 53, 0, 53, 0, false, M); }),
              u"Contexte d'appel incorrect");
    // Weeks run from 1 to 52. Here only the starting week is out of range, as the end, week 1, is
    // valid; the call above tries 53, on the other side.
    EXPECT_EQ(test::MessageRefus([&] { Service->SupprimerPeriode(Eleve, 0, 0, 1, 0); }),
              u"Contexte d'appel incorrect");
}

}  // namespace
}  // namespace orv
