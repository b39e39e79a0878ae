/*
 * Checks the constraints that weigh on a start because of stored unavailability ranges, public
 * holidays and breaks. Each test sets up a fixture with the records it needs and only then builds
 * the evaluation context of one course. Constraints come from a meta object's GenererContraintes
 * or are constructed directly on the context, and Appliquer tells whether one has anything to
 * check. Those that apply are probed at a day and a slot, and the weeks found under a symptom are
 * compared with weeks worked out by hand. One test reads place values instead of findings.
 */
#include <gtest/gtest.h>

#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/SatellitesCours.h"
#include "model/reference/Calendrier.h"
#include "placement/constraints/ContrainteIndispo.h"
#include "placement/constraints/FamillesContraintes.h"
#include "support/ContexteGenresContraintes.h"

namespace orv {
namespace {

using test::TFixturePlacement;
using test::TypeConstats;
const TypeDomaine cToutesSemainesIndispo = TFixturePlacement::Semaines(1, 52);

TypeDomaine SemIndispo(int a, int b) {
    return TFixturePlacement::Semaines(a, b);
}

// Who holds the range.
enum class Porteur { Cours, Professeur, ClasseDuTD };

// One range and one probe. The range includes both its end slots and may run over into the next
// day. Weeks are expected when the run of Duree slots from (Jour, Horaire) shares at least one
// slot with it.
struct CasIndispo {
    const char* Nom;
    Porteur QuiPorte;
    TypeGenreDisponibilite Genre;
    int JourDebut, HoraireDebut, JourFin, HoraireFin;
    TypeDomaine SemainesIndispo;
    TypeDomaine SemainesRessource;  // weeks of the resource's relation with the course
    int Duree;
    int Jour, Horaire;  // the start probed
    TypeSymptome Symptome;
    TypeDomaine Attendu;  // empty: no finding
};

// The first four rows move a run of 3 across slots 4 and 5: from 1 it covers 1 to 3 and misses,
// from 2 it reaches 4, from 5 it still holds 5, from 6 it misses. The fifth starts late on day 1
// and must not be carried over into slots 0 and 1 of day 2. In the last row, a run of 2 from slot
// 9 reaches slot 10, the first of the class's range.
const CasIndispo cCasIndispo[] = {
    // Slots 4 and 5 reached by a run of 3 from starts 2 to 5, never from the day before.
    {"avant la plage",
     Porteur::Cours,
     TypeGenreDisponibilite::GRDisponibilite,
     1,
     4,
     1,
     5,
     SemIndispo(1, 10),
     {},
     3,
     1,
     1,
     DIndispoCours,
     {}},
    {"premier depart",
     Porteur::Cours,
     TypeGenreDisponibilite::GRDisponibilite,
     1,
     4,
     1,
     5,
     SemIndispo(1, 10),
     {},
     3,
     1,
     2,
     DIndispoCours,
     SemIndispo(1, 10)},
    {"dernier depart",
     Porteur::Cours,
     TypeGenreDisponibilite::GRDisponibilite,
     1,
     4,
     1,
     5,
     SemIndispo(1, 10),
     {},
     3,
     1,
     5,
     DIndispoCours,
     SemIndispo(1, 10)},
    {"apres la plage",
     Porteur::Cours,
     TypeGenreDisponibilite::GRDisponibilite,
     1,
     4,
     1,
     5,
     SemIndispo(1, 10),
     {},
     3,
     1,
     6,
     DIndispoCours,
     {}},
    {"debut de journee",
     Porteur::Cours,
     TypeGenreDisponibilite::GRDisponibilite,
     2,
     0,
     2,
     1,
     SemIndispo(1, 10),
     {},
     3,
     1,
     19,
     DIndispoCours,
     {}},
    {"souhait du cours",
     Porteur::Cours,
     TypeGenreDisponibilite::GRVoeu,
     0,
     8,
     0,
     9,
     SemIndispo(3, 4),
     {},
     1,
     0,
     9,
     DVoeuCours,
     SemIndispo(3, 4)},
    // From day 1 slot 19 to day 2 slot 1: the end of day 1 and the start of day 2.
    {"nuit: fin du jour",
     Porteur::Cours,
     TypeGenreDisponibilite::GRDisponibilite,
     1,
     19,
     2,
     1,
     SemIndispo(5, 5),
     {},
     2,
     1,
     18,
     DIndispoCours,
     SemIndispo(5, 5)},
    {"nuit: lendemain",
     Porteur::Cours,
     TypeGenreDisponibilite::GRDisponibilite,
     1,
     19,
     2,
     1,
     SemIndispo(5, 5),
     {},
     2,
     2,
     1,
     DIndispoCours,
     SemIndispo(5, 5)},
    {"nuit: au-dela",
     Porteur::Cours,
     TypeGenreDisponibilite::GRDisponibilite,
     1,
     19,
     2,
     1,
     SemIndispo(5, 5),
     {},
     2,
     2,
     2,
     DIndispoCours,
     {}},
    // A teacher away in weeks 6 to 10 (the course could run then) has no say there.
    {"professeur absent", Porteur::Professeur, TypeGenreDisponibilite::GRDisponibilite, 0, 0, 0, 3,
     SemIndispo(1, 10), SemIndispo(1, 5), 1, 0, 2, DIndispoRessource, SemIndispo(1, 5)},
    {"souhait du professeur",
     Porteur::Professeur,
     TypeGenreDisponibilite::GRVoeu,
     3,
     0,
     3,
     3,
     SemIndispo(1, 10),
     {},
     1,
     3,
     0,
     DVoeuRessource,
     SemIndispo(1, 10)},
    {"classe du TD",
     Porteur::ClasseDuTD,
     TypeGenreDisponibilite::GRDisponibilite,
     4,
     10,
     4,
     12,
     SemIndispo(20, 30),
     {},
     2,
     4,
     9,
     DIndispoRessource,
     SemIndispo(20, 30)},
};

TEST(ContrainteIndispo, WorkedExamples) {
    for (const CasIndispo& cas : cCasIndispo) {
        SCOPED_TRACE(cas.Nom);
        TFixturePlacement f;
        // The course may run in all 52 weeks, so the weeks of a finding are narrowed only by the
        // range and by the resource's relation.
        const uint32_t cours = f.Cours(cas.Duree, cToutesSemainesIndispo);
        uint32_t ressource = 0;
        if (cas.QuiPorte == Porteur::Cours) {
            TypeDisponibiliteCours d;
            d.Genre = cas.Genre;
            d.NumeroCours = cours;
            d.PlaceDebut = f.Place(cas.JourDebut, cas.HoraireDebut);
            d.PlaceFin = f.Place(cas.JourFin, cas.HoraireFin);
            d.DomaineDisponibilite = cas.SemainesIndispo;
            f.Base().ObjetRequis<TXiDisponibiliteCours>()->AjouterArticle(d);
        } else {
            uint32_t porteur = 0;
            if (cas.QuiPorte == Porteur::Professeur) {
                ressource = porteur = f.Professeur();
            } else {
                // The range is stored for the class while the course is tied to the TD, so the
                // finding has to come through the relation recorded between the two.
                porteur = f.Classe();
                ressource = f.TD();
                TypeRelationRessources rel;
                rel.GenreRessource1 = TypeGenreRessource::Classe;
                rel.NumeroRessource1 = porteur;
                rel.GenreRessource2 = TypeGenreRessource::TD;
                rel.NumeroRessource2 = ressource;
                f.Base().ObjetRequis<TXiRelationRessources>()->AjouterArticle(rel);
            }
            // An empty week set does not narrow the relation: "souhait du professeur" passes {}
            // and still expects the full weeks 1 to 10.
            f.Relier(cours, ressource, cas.SemainesRessource);
            TypeDisponibiliteRessource d;
            d.Genre = cas.Genre;
            d.NumeroRessource = porteur;
            d.PlaceDebut = f.Place(cas.JourDebut, cas.HoraireDebut);
            d.PlaceFin = f.Place(cas.JourFin, cas.HoraireFin);
            d.DomaineDisponibilite = cas.SemainesIndispo;
            f.Base().ObjetRequis<TXiDisponibiliteRessource>()->AjouterArticle(d);
        }
        auto contexte = test::ContexteDuCours(f, cours);
        TypeListeContraintes liste = MetaContrainteIndispo()->GenererContraintes(contexte.get());
        // One constraint per evaluated resource, plus one for the ranges of the course itself,
        // which is the kind built with a null resource in the next test.
        ASSERT_EQ(liste.size(), contexte->FRessourcesEvaluees.size() + 1);
        TypeConstats constats;
        // Findings are pooled over the constraints that apply, because a row names the symptom
        // expected and not the constraint that must report it.
        for (auto& c : liste)
            if (c->Appliquer())
                for (auto& e : test::Constats(*c, cas.Jour, cas.Horaire)) constats.push_back(e);
        EXPECT_EQ(test::SemainesDe(constats, cas.Symptome), cas.Attendu);
        // In rows that expect nothing, this also catches a finding under another symptom, which
        // the comparison by symptom would let through.
        EXPECT_EQ(constats.empty(), cas.Attendu.EstVide());
    }
}

// The value is the overlap between the run and the wished range. With slots 4 and 5 and a run of
// 3, start 2 covers 2 to 4 and shares 1 slot, start 3 covers 3 to 5 and shares 2, start 5 shares 1
// and start 6 none.
TEST(ContrainteIndispo, PlaceValueCountsTheSharedSlotsOfEachRange) {
    TFixturePlacement f;
    const uint32_t cours = f.Cours(3, cToutesSemainesIndispo);
    TypeDisponibiliteCours d;
    d.Genre = TypeGenreDisponibilite::GRVoeu;
    d.NumeroCours = cours;
    d.PlaceDebut = f.Place(0, 4);
    d.PlaceFin = f.Place(0, 5);
    d.DomaineDisponibilite = SemIndispo(2, 3);
    f.Base().ObjetRequis<TXiDisponibiliteCours>()->AjouterArticle(d);
    auto contexte = test::ContexteDuCours(f, cours);
    TContrainteIndispoOV c(contexte.get(), nullptr);
    ASSERT_TRUE(c.Appliquer());
    for (auto [horaire, communs] : {std::pair{2, 1}, {3, 2}, {4, 2}, {5, 1}, {6, 0}}) {
        TValeurPlaceCours v;
        c.CalculerValeur(TypeCoordGrille::Creer(0, horaire), &v);
        // Values are indexed by week: week 2 belongs to the range's weeks 2 and 3, week 4 does not
        // and must stay at zero.
        EXPECT_EQ(v.Valeurs(GVP_VoeuxCours)[2], communs) << horaire;
        EXPECT_EQ(v.Valeurs(GVP_VoeuxCours)[4], 0) << horaire;
    }
}

// Week and day follow from the distance to the first Monday. 24 days on, 24 / 7 gives 3 full weeks
// and a remainder of 3, hence Thursday of week 4; 28 days on is Monday of week 5. The bridge is
// probed on both days to see that each weekday gets only its own week.
TEST(ContrainteJourFerie, DateToWeekAndDay) {
    struct Cas {
        const char* Nom;
        int DecalageDebut, DecalageFin;  // days from the first date
        TypeDomaine Evaluees;
        // Expected answer of Appliquer. It is false when the holiday leaves nothing to check:
        // offsets 5 and 6 are a Saturday and a Sunday, and offset 1 lies in week 1, outside
        // evaluated weeks 2 to 52.
        bool Garde;
        int Jour;
        TypeDomaine Attendu;
    };
    const Cas cas[] = {
        {"mardi de la semaine 1", 1, 1, cToutesSemainesIndispo, true, 1, SemIndispo(1, 1)},
        {"lundi de la semaine 3", 14, 14, cToutesSemainesIndispo, true, 0, SemIndispo(3, 3)},
        {"pont du jeudi au lundi", 24, 28, cToutesSemainesIndispo, true, 3, SemIndispo(4, 4)},
        {"pont: lundi suivant", 24, 28, cToutesSemainesIndispo, true, 0, SemIndispo(5, 5)},
        {"samedi ignore", 5, 6, cToutesSemainesIndispo, false, 5, {}},
        {"hors des semaines evaluees", 1, 1, SemIndispo(2, 52), false, 1, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        TFixturePlacement f;
        const double premiere = 46265;  // a Monday
        f.Temps().SetPremiereDate(premiere);
        // For offset 1 the start is 46266.5 and the end 46266. If the fraction were kept, the
        // start would come after the end and the one-day holiday would be lost.
        TypeJourFerie j;
        j.DateDebut = premiere + c.DecalageDebut + 0.5;  // a time of day is dropped
        j.DateFin = premiere + c.DecalageFin;
        f.Base().ObjetRequis<TXiJourFerie>()->AjouterArticle(j);
        const uint32_t cours = f.Cours(1, cToutesSemainesIndispo);
        auto contexte = test::ContexteDuCours(f, cours, c.Evaluees);
        TypeListeContraintes liste = MetaContrainteJourFerie()->GenererContraintes(contexte.get());
        ASSERT_EQ(liste.size(), 1u);
        ASSERT_EQ(liste[0]->Appliquer(), c.Garde);
        if (!c.Garde) continue;
        EXPECT_EQ(test::SemainesDe(test::Constats(*liste[0], c.Jour, 7), DJourFerie), c.Attendu);
        // No holiday of the table falls in weeks 10 to 52, so a probe limited to them must find
        // nothing.
        EXPECT_TRUE(test::Constats(*liste[0], c.Jour, 7, SemIndispo(10, 52)).empty());
    }
}

// A finding needs the break to fall strictly inside the run: start < 6 < start + duration. A run
// of 2 from 5 gives 5 < 6 < 7 and is reported; from 4 it ends just as the break begins, and from 6
// it starts with it, so both pass.
TEST(ContrainteRecreation, ACourseMayNotRunAcrossABreak) {
    struct Cas {
        int Duree, Horaire;
        bool Constat;
    };
    // A break at slot 6 (and an inactive one at slot 2).
    const Cas cas[] = {{2, 6, false}, {2, 5, true},  {2, 4, false},
                       {3, 4, true},  {1, 6, false}, {3, 2, false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.Duree << " from " << c.Horaire);
        TFixturePlacement f;
        // Break 2 is switched on at slot 6. Break 3 gets a place but is not switched on, which is
        // why a run of 3 from slot 2 may pass over slot 3.
        f.DemiPension().SetPauseActive(2, true);
        f.DemiPension().SetPausePlace(2, 6);
        f.DemiPension().SetPausePlace(3, 3);
        const uint32_t cours = f.Cours(c.Duree, cToutesSemainesIndispo);
        {
            // The record is read, changed and written back whole so that its other fields are
            // kept, and this is done before the context is built.
            TypeCours contenu;
            f.Base().ObjetRequis<TXiCours>()->LireArticle(cours, contenu);
            contenu.RespecterPauses = true;
            f.Base().ObjetRequis<TXiCours>()->ModifierArticle(cours, contenu);
        }
        auto contexte = test::ContexteDuCours(f, cours);
        TypeListeContraintes liste = MetaContrainteRecreation()->GenererContraintes(contexte.get());
        ASSERT_EQ(liste.size(), 1u);
        ASSERT_TRUE(liste[0]->Appliquer());
        EXPECT_EQ(test::SemainesDe(test::Constats(*liste[0], 1, c.Horaire, SemIndispo(4, 9)), DPauses),
                  c.Constat ? SemIndispo(4, 9) : TypeDomaine());
    }
    // Not asked for by the course, or no active break: no constraint.
    TFixturePlacement f;
    auto contexte = test::ContexteDuCours(f, f.Cours(2, cToutesSemainesIndispo));
    EXPECT_TRUE(MetaContrainteRecreation()->GenererContraintes(contexte.get()).empty());
    // Constructed directly because the generator returns nothing for this course; Appliquer has to
    // refuse on its own.
    TContrainteRecreation sansPause(contexte.get());
    EXPECT_FALSE(sansPause.Appliquer());
}

}  // namespace
}  // namespace orv
