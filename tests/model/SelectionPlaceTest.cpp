/*
 * Checks how a selection colours the places of a working week, each place carrying a part flag and
 * a full flag for two colours. The fixture sets the working days and places per day first, and the
 * selections built from those settings get their grid from them. SetDomaine gives the week set
 * against which SetCouleur judges part or full, Cumuler lays down or merges whole grids, and
 * Commit turns the full flags back into sets of places. Plain selections and wishes go through the
 * same calls but settle a clash of colours differently, so several tests run both side by side.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/parameters/ParametresTemps.h"
#include "model/values/SelectionPlace.h"

using namespace orv;

namespace {

// The four flags in the order part 1, full 1, part 2, full 2: "1100" is colour 1 full.
std::string Drapeaux(const TypeCacheCouleur& e) {
    std::string s;
    for (bool b : {e.Couleur1Hachure, e.Couleur1Pleine, e.Couleur2Hachure, e.Couleur2Pleine})
        s += b ? '1' : '0';
    return s;
}

// Inverse of Drapeaux, with the flags in the same order. The text must have at least four
// characters, since the first four are read without a check.
TypeCacheCouleur Etat(const std::string& s) {
    return {s[0] == '1', s[1] == '1', s[2] == '1', s[3] == '1'};
}

TypeDomaine SemainesSelection(int debut, int fin) {
    TypeDomaine d;
    d.AjouterIntervalle(debut, fin);
    return d;
}

// Monday, Tuesday and Thursday with two places each: places 0-1, 2-3 and 4-5.
struct SelectionPlaceTest : ::testing::Test {
    // Three working days of two places make six, which is why the tests hand Cumuler arrays of 6
    // states. Bits 1, 2 and 4 are Monday, Tuesday and Thursday, so Wednesday leaves a gap between
    // weekday number and position in the grid.
    SelectionPlaceTest() {
        temps.SetPlacesParJour(2);
        temps.JoursOuvres()->SetValeur(TypeEnsembleJoursOV(1u << 1 | 1u << 2 | 1u << 4));
    }
    TParametresTemps temps;
    const TypeDomaine semaines = SemainesSelection(1, 10);  // the selection's week set
    const TypeDomaine quelques = SemainesSelection(1, 3);   // part of it
};

}  // namespace

TEST_F(SelectionPlaceTest, SetColourPrecedenceDiffersBetweenPlainSelectionsAndWishes) {
    // Neither of the two colours, so SetCouleur has to leave the place as it was.
    const auto autre = TypeCouleurSelectionPlace(7);
    // Each case starts place 3 from the state avant, sets or clears one colour over all or part of
    // the weeks, then gives the state expected from each class. In the wishes a full colour 2
    // gives way to colour 1, even to a part one: 1000 stays 1000, where the plain selection turns
    // to 0011.
    const struct {
        const char* nom;
        const char* avant;
        bool pleine;
        bool valeur;
        TypeCouleurSelectionPlace couleur;
        const char* simple;  // TSelectionPlace
        const char* voeux;   // TVoeuxEtIndispo
    } cas[] = {
        {"colour 1 full on nothing", "0000", true, true, csp_Couleur1, "1100", "1100"},
        {"colour 1 full replaces colour 2", "0011", true, true, csp_Couleur1, "1100", "1100"},
        {"colour 2 full over colour 1 full", "1100", true, true, csp_Couleur2, "0011", "1100"},
        {"colour 2 full over colour 1 part", "1000", true, true, csp_Couleur2, "0011", "1000"},
        {"colour 2 part over colour 1 part", "1000", false, true, csp_Couleur2, "0010", "1010"},
        {"colour 1 part over colour 2 part", "0010", false, true, csp_Couleur1, "1000", "1010"},
        {"colour 1 part over colour 2 full", "0011", false, true, csp_Couleur1, "1001", "1011"},
        {"clearing colour 1 full", "1100", true, false, csp_Couleur1, "0000", "0000"},
        {"clearing colour 1 keeps colour 2", "0011", true, false, csp_Couleur1, "0011", "0011"},
        {"clearing colour 2 beside colour 1", "1000", true, false, csp_Couleur2, "1000", "1000"},
        {"clearing colour 2 part", "0011", false, false, csp_Couleur2, "0001", "0001"},
        {"no such colour", "1000", true, true, autre, "1000", "1000"},
    };
    for (const auto& c : cas) {
        TSelectionPlace simple(temps);
        TVoeuxEtIndispo voeux(temps);
        // Both objects are driven through the base pointer, so the differing results come from
        // what the derived class overrides.
        for (TSelectionPlace* s : {&simple, static_cast<TSelectionPlace*>(&voeux)}) {
            s->SetDomaine(semaines);
            s->Cumuler(true, TTableauCacheCouleur(6, Etat(c.avant)));
            // Weeks 1 to 10 cover the whole week set and act on both flags of the colour; weeks 1
            // to 3 act on the part flag only. Clearing colour 2 over weeks 1 to 3 therefore turns
            // 0011 into 0001.
            s->SetCouleur(3, c.pleine ? semaines : quelques, c.valeur, c.couleur);
            EXPECT_EQ(Drapeaux(s->GetCacheCouleur(2)), c.avant) << c.nom << ": another place changed";
        }
        EXPECT_EQ(Drapeaux(simple.GetCacheCouleur(3)), c.simple) << c.nom;
        EXPECT_EQ(Drapeaux(voeux.GetCacheCouleur(3)), c.voeux) << c.nom;
    }
}

// When states combine, a part flag is set if either state has it and a full flag only if both have
// it. Full with nothing, 1100 and 0000, thus gives 1000, in whichever order they come.
TEST_F(SelectionPlaceTest, CumulerKeepsFullOnlyWhereEveryStateIsFull) {
    const struct {
        const char* nom;
        std::vector<const char*> etats;  // the first replaces, the others combine
        const char* resultat;
    } cas[] = {
        {"full twice", {"1100", "1100"}, "1100"},
        {"full then part", {"1100", "1000"}, "1000"},
        {"full then nothing", {"1100", "0000"}, "1000"},
        {"nothing then full", {"0000", "1100"}, "1000"},
        {"part then full", {"1000", "1100"}, "1000"},
        {"nothing twice", {"0000", "0000"}, "0000"},
        {"colour 2 full thrice", {"0011", "0011", "0011"}, "0011"},
        {"each colour full once", {"1100", "0011"}, "1010"},
        {"the first replaces what was there", {"0011"}, "0011"},
    };
    for (const auto& c : cas) {
        TSelectionPlace s(temps);
        // All flags are set beforehand, so a first call that merged instead of replacing would
        // leave traces in the result.
        s.Cumuler(true, TTableauCacheCouleur(6, Etat("1111")));
        bool premier = true;
        for (const char* e : c.etats) {
            s.Cumuler(premier, TTableauCacheCouleur(6, Etat(e)));
            premier = false;
        }
        for (int32_t p = 0; p < 6; ++p) EXPECT_EQ(Drapeaux(s.GetCacheCouleur(p)), c.resultat) << c.nom;
    }

    // Too few states: an error, and nothing combined.
    TSelectionPlace s(temps);
    s.Cumuler(true, TTableauCacheCouleur(6, Etat("1100")));
    // Five states for six places. The length has to be checked before the first place is touched:
    // merging 0000 into place 0 would already have turned 1100 into 1000.
    EXPECT_THROW(s.Cumuler(false, TTableauCacheCouleur(5, Etat("0000"))), ERangeError);
    EXPECT_EQ(Drapeaux(s.GetCacheCouleur(0)), "1100");
}

TEST_F(SelectionPlaceTest, RecalculatingThenCommittingGivesThePlaceSetsBack) {
    // Place 3 is in both sets, so the class has to decide which colour gets it.
    const std::vector<int32_t> couleur1{0, 3, 5, 40}, couleur2{3, 4};  // 40 lies beyond the grid

    TSelectionPlaceMemoire memoire(temps);
    memoire.SetPlaceCouleur1(couleur1);
    memoire.SetPlaceCouleur2(couleur2);
    EXPECT_TRUE(memoire.Domaine() == cDomainePlein);
    EXPECT_EQ(Drapeaux(memoire.GetCacheCouleur(0)), "1100");
    EXPECT_EQ(Drapeaux(memoire.GetCacheCouleur(3)), "0011");  // colour 2 comes last and wins
    EXPECT_TRUE(memoire.Commit());
    // Commit rebuilds the sets from the grid: 40 is gone because it has no place there, and 3
    // because colour 2 took it.
    EXPECT_EQ(memoire.GetPlaceCouleur1(), TIntegerDynArray({0, 5}));
    EXPECT_EQ(memoire.GetPlaceCouleur2(), TIntegerDynArray({3, 4}));

    // In the wishes colour 1 keeps the place.
    TVoeuxEtIndispo voeux(temps);
    voeux.SetPlaceCouleur1(couleur1);
    voeux.SetPlaceCouleur2(couleur2);
    EXPECT_TRUE(voeux.Commit());
    EXPECT_EQ(voeux.GetPlaceCouleur1(), TIntegerDynArray({0, 3, 5}));
    EXPECT_EQ(voeux.GetPlaceCouleur2(), TIntegerDynArray({4}));

    // Part colours are not kept.
    voeux.SetCouleur(1, quelques, true, csp_Couleur2);
    EXPECT_TRUE(voeux.Commit());
    EXPECT_EQ(voeux.GetPlaceCouleur2(), TIntegerDynArray({4}));
}

TEST_F(SelectionPlaceTest, ColourCodesReadPlacesByDayOrByWeekPlace) {
    TSelectionPlace s(temps);
    s.SetDomaine(semaines);
    s.SetCouleur(4, semaines, true, csp_Couleur1);  // Thursday, first place
    s.SetCouleur(3, quelques, true, csp_Couleur2);  // Tuesday, second place
    s.SetCouleur(1, quelques, true, csp_Couleur1);
    s.SetCouleur(5, semaines, true, csp_Couleur2);
    // Each place is given both ways. Tuesday is the second working day, so its second place is 1 *
    // 2 + 1 = 3; Thursday is the third, so its first place is 2 * 2 + 0 = 4.
    const struct {
        int jour;
        int32_t placeJour, place;
        int code;
    } cas[] = {
        {1, 0, 0, cCouleurIndispoAucune}, {1, 1, 1, cCouleur1Partielle}, {2, 1, 3, cCouleur2Partielle},
        {4, 0, 4, cCouleur1Pleine},       {4, 1, 5, cCouleur2Pleine},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(s.GetCouleurIndispo(c.jour, c.placeJour), c.code) << c.place;
        EXPECT_EQ(s.GetCouleurIndispo(c.place), c.code) << c.place;
    }
    // Here the first argument is the day's position in the grid, counted from 0, whereas
    // GetCouleurIndispo takes the weekday number: 2 here and 4 there both mean Thursday.
    EXPECT_EQ(Drapeaux(s.GetCacheCouleur(2, 0)), "1100");  // Thursday is the third day of the grid

    // Nothing beyond the grid is read or written, whichever way the place is given.
    EXPECT_THROW(s.GetCouleurIndispo(6), ERangeError);
    EXPECT_THROW(s.GetCouleurIndispo(-1), ERangeError);
    EXPECT_THROW(s.GetCouleurIndispo(5, 0), ERangeError);  // Friday lies past the last working day
    EXPECT_THROW(s.GetCacheCouleur(0, 2), ERangeError);    // a place past the day
    EXPECT_THROW(s.SetCouleur(6, semaines, true, csp_Couleur1), ERangeError);
    TVoeuxEtIndispo v(temps);
    // The wishes have their own colour rule, so the range check is tried on them as well.
    EXPECT_THROW(v.SetCouleur(-1, semaines, true, csp_Couleur1), ERangeError);
}

TEST_F(SelectionPlaceTest, AGridWithoutWorkingDaysHasNoPlace) {
    // Has to come before the selections are built, so that they start with no place at all.
    temps.JoursOuvres()->SetValeur(0);
    TSelectionPlaceMemoire a(temps), b(temps);
    EXPECT_EQ(a.NombrePlaces(), 0);
    // An empty array is long enough for a grid of no places, so this does not raise the error for
    // too few states.
    a.Cumuler(true, {});
    a.Clear();
    EXPECT_TRUE(a.IdentiqueA(b));
    a.SetDomaine(semaines);
    EXPECT_FALSE(a.IdentiqueA(b));  // the week sets alone are compared
    EXPECT_TRUE(a.Commit());
    EXPECT_TRUE(a.GetPlaceCouleur1().isEmpty());
    EXPECT_THROW(a.GetCouleurIndispo(0), ERangeError);
}

TEST_F(SelectionPlaceTest, ClonesAndAssignmentsCopyWhatEachClassHolds) {
    TVoeuxEtIndispo voeux(temps);
    voeux.SetPlaceCouleur1(std::vector<int32_t>{1});
    voeux.SetPlaceCouleur2(std::vector<int32_t>{2});

    // Cloner returns a base pointer to an object of the source's own class. The casts further down
    // rely on that.
    const std::unique_ptr<TSelectionPlace> clone = voeux.Cloner();
    EXPECT_EQ(clone->ClassName(), "TVoeuxEtIndispo");
    EXPECT_TRUE(clone->IdentiqueA(voeux));
    EXPECT_TRUE(static_cast<TVoeuxEtIndispo&>(*clone).GetPlaceCouleur1().isEmpty());  // not copied
    // Changing the clone must leave the original alone, which shows that the two do not share
    // their colours.
    clone->SetCouleur(0, cDomainePlein, true, csp_Couleur1);
    EXPECT_FALSE(clone->IdentiqueA(voeux));
    EXPECT_EQ(voeux.GetCouleurIndispo(0), cCouleurIndispoAucune);

    TSelectionPlaceMemoire memoire(temps);
    memoire.SetPlaceCouleur1(std::vector<int32_t>{4});
    const std::unique_ptr<TSelectionPlace> copie = memoire.Cloner();
    EXPECT_EQ(copie->ClassName(), "TSelectionPlaceMemoire");
    EXPECT_EQ(static_cast<TSelectionPlaceMemoire&>(*copie).GetPlaceCouleur1(), TIntegerDynArray({4}));

    // Unlike cloning the wishes, assigning them brings the place sets along, hence {2} below.
    memoire.Assign(voeux);
    EXPECT_TRUE(memoire.IdentiqueA(voeux));
    EXPECT_EQ(memoire.GetPlaceCouleur2(), TIntegerDynArray({2}));

    // A plain selection has no place sets to give: refused whole.
    TSelectionPlace simple(temps);
    simple.SetDomaine(semaines);
    // The refusal must come before anything is copied. Memoire still equals the wishes afterwards,
    // although the week set of simple is different.
    EXPECT_THROW(memoire.Assign(simple), EInvalidCast);
    EXPECT_TRUE(memoire.IdentiqueA(voeux));
    voeux.Assign(*copie);
    EXPECT_EQ(voeux.GetPlaceCouleur1(), TIntegerDynArray({4}));
}
