#include <gtest/gtest.h>

#include "model/parameters/ParametresSite.h"
#include "model/parameters/ParametresTemps.h"
#include "model/queries/RequetesSites.h"
#include "model/reference/Site.h"
#include "placement/constraints/ContrainteSite.h"
#include "placement/constraints/FamillesContraintes.h"
#include "support/ContexteGenresContraintes.h"

namespace orv {
namespace {

using test::TFixturePlacement;

TypeDomaine SemSite(int a, int b) {
    return TFixturePlacement::Semaines(a, b);
}

// Three sites A, B and C, 2 places an hour, site management on; a teacher whose evaluated
// course is on site A, and the teacher's other courses on the sites a test gives.
struct SitesEssai {
    TFixturePlacement F;
    uint32_t A = 0, B = 0, C = 0, Prof = 0, Cours = 0;
    std::vector<uint32_t> Autres;
    std::unique_ptr<TContexteEvalCours> Contexte;
    TypeListeContraintes Liste;

    explicit SitesEssai(int ADuree, TypeGenreActivation AActivation = TypeGenreActivation::ToutMoment) {
        F.Temps().SetHeuresParJour(10);
        Parametres().SetActivation(AActivation);
        A = Site(u"A");
        B = Site(u"B");
        C = Site(u"C");
        Prof = F.Professeur();
        Cours = F.Cours(ADuree, SemSite(1, 52));
        SurSite(Cours, A);
        F.Relier(Cours, Prof);
    }
    TParametresSite& Parametres() { return *F.Base().ObjetRequis<TParametresSite>(); }
    uint32_t Site(const char16_t* ANom) {
        TypeSite s;
        s.Nom = ANom;
        return F.Base().ObjetRequis<TXiSite>()->AjouterArticle(s);
    }
    void Trajet(uint32_t ADe, uint32_t AVers, int32_t ADuree) {
        TypeTrajetSite t;
        t.NumeroSiteA = ADe;
        t.NumeroSiteB = AVers;
        t.DureeTrajet = ADuree;
        F.Base().ObjetRequis<TXiTrajetSite>()->AjouterArticle(t);
    }
    void SurSite(uint32_t ACours, uint32_t ASite) {
        TypeCours c;
        F.Base().ObjetRequis<TXiCours>()->LireArticle(ACours, c);
        c.NumeroSite = ASite;
        F.Base().ObjetRequis<TXiCours>()->ModifierArticle(ACours, c);
    }
    // Another course of the teacher; ASalle, when not 0, a room of that site joins it.
    void Autre(uint32_t ASite, int AJour, int AHoraire, int ADuree, const TypeDomaine& ASemaines,
               uint32_t ASiteSalle = 0) {
        const uint32_t c = F.CoursPlace(ADuree, F.Place(AJour, AHoraire), ASemaines);
        SurSite(c, ASite);
        F.Relier(c, Prof);
        if (ASiteSalle) {
            const uint32_t salle = F.Salle();
            TypeRessource r;
            F.Base().ObjetRequis<TXiRessource>()->LireArticle(salle, r);
            r.NumeroSite = ASiteSalle;
            F.Base().ObjetRequis<TXiRessource>()->ModifierArticle(salle, r);
            F.Relier(c, salle);
        }
        Autres.push_back(c);
    }
    TContrainte& Contrainte(TMetaContrainteClass AMeta) {
        Contexte = test::ContexteDuCours(F, Cours);
        Liste = AMeta->GenererContraintes(Contexte.get());
        TRessourceEvalueeOV* r = test::Evaluee(*Contexte, Prof);
        for (uint32_t c : Autres) test::DeclarerCousin(*Contexte, r, c);
        EXPECT_EQ(Liste.size(), 1u);
        Liste[0]->Appliquer();
        return *Liste[0];
    }
};

TEST(ContrainteSite, JourneysInSlotsDaysAndCodes) {
    // 2 places an hour: the slot count is ceil(minutes x 2 / 60).
    const std::tuple<int32_t, uint8_t, int32_t> cas[] = {
        {15, 1, 1}, {30, 1, 1}, {45, 1, 2},          {60, 1, 2},          {61, 1, 3},
        {0, 0, 0},  {-3, 2, 3}, {-2147483647, 3, 1}, {-2147483646, 3, 2}, {-2147483645, 3, 4}};
    for (const auto& [minutes, genre, valeur] : cas) {
        SCOPED_TRACE(minutes);
        SitesEssai s(1);
        s.Trajet(s.A, s.B, minutes);
        const TypeTrajetSites t = TrajetEntreSites(s.F.Base().ObjetRequis<TRequetesSites>(), s.A, s.B);
        EXPECT_EQ(t.Genre, genre);
        EXPECT_EQ(t.Valeur, valeur);
        EXPECT_EQ(TrajetEntreSites(s.F.Base().ObjetRequis<TRequetesSites>(), s.B, s.A).Genre, 0);  // one way
    }
}

TEST(ContrainteSite, TravelTimeAroundACousinElsewhere) {
    struct Cas {
        const char* Nom;
        int32_t Aller, Retour;  // minutes A -> B and B -> A, 0 for no record
        bool MemeSite;
        std::vector<int> Interdits;  // starts of a 2-slot course on day 1 among 3 to 13
    };
    // The cousin is on day 1 at slots 8 and 9, in weeks 1 to 4.
    const Cas cas[] = {
        {"15 minutes: 1 place", 15, 15, false, {6, 10}},
        {"45 minutes: 2 places", 45, 45, false, {5, 6, 10, 11}},
        {"aller seulement", 45, 0, false, {5, 6}},
        {"meme site", 45, 45, true, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        SitesEssai s(2);
        if (c.Aller) s.Trajet(s.A, s.B, c.Aller);
        if (c.Retour) s.Trajet(s.B, s.A, c.Retour);
        s.Autre(c.MemeSite ? s.A : s.B, 1, 8, 2, SemSite(1, 4));
        TContrainte& contrainte = s.Contrainte(MetaContrainteSiteTrajet());
        for (int h = 3; h <= 13; ++h) {
            if (h == 7 || h == 8 || h == 9) continue;  // overlapping: the superposition's business
            const bool interdit = std::find(c.Interdits.begin(), c.Interdits.end(), h) != c.Interdits.end();
            EXPECT_EQ(test::SemainesDe(test::Constats(contrainte, 1, h, SemSite(3, 9)), DSitesDureeTrajet),
                      interdit ? SemSite(3, 4) : TypeDomaine())
                << h;
        }
    }
}

TEST(ContrainteSite, DaysOffAreLeftTowardsTheCousin) {
    const std::vector<int32_t> lundiAVendredi = {0, 1, 2, 3, 4};
    const std::tuple<int, int, int, int> cas[] = {
        // cousin's day, days, week offset, grid day
        {2, -1, 0, 1}, {0, -1, 0, 0}, {4, 1, 0, 4}, {4, 3, 1, 0}, {1, -7, -1, 1}, {3, 0, 0, 3},
    };
    for (const auto& [jour, delta, semaine, grille] : cas) {
        int32_t s = 99, g = 99;
        DecalerJour(lundiAVendredi, jour, delta, s, g);
        EXPECT_EQ(s, semaine) << jour << " " << delta;
        EXPECT_EQ(g, grille) << jour << " " << delta;
    }
}

TEST(ContrainteSite, LongTripOfTwoDays) {
    // Two days from A to B and no long trip back: from the first slot of the working day
    // before the cousin up to the slot before it, in the cousin's weeks.
    struct Cas {
        int JourCousin;
        std::vector<std::tuple<int, int, bool>> Departs;  // day, slot, forbidden in week 5
    };
    const Cas cas[] = {
        {2, {{1, 0, true}, {0, 19, false}, {2, 7, true}, {2, 8, false}, {1, 19, true}}},
        {0, {{0, 0, true}, {0, 7, true}, {0, 8, false}, {4, 19, false}}},  // no working day before Monday
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.JourCousin);
        SitesEssai s(1);
        s.Trajet(s.A, s.B, -2);
        s.Autre(s.B, c.JourCousin, 8, 2, SemSite(5, 5));
        TContrainte& contrainte = s.Contrainte(MetaContrainteSiteTrajetLong());
        EXPECT_TRUE(test::Evaluee(*s.Contexte, s.Prof)->DependDe(TypeDependanceCousinage::cHorsDomaineSelf));
        for (const auto& [jour, horaire, interdit] : c.Departs)
            EXPECT_EQ(test::SemainesDe(test::Constats(contrainte, jour, horaire), DSitesDureeTrajet),
                      interdit ? SemSite(5, 5) : TypeDomaine())
                << jour << " " << horaire;
    }
}

TEST(ContrainteSite, ChangesOfSiteOnBreaksOnly) {
    struct Cas {
        const char* Nom;
        int CousinHoraire, CousinDuree;
        bool MemeSite;
        int Depart;
        bool Constat;
    };
    // A break at slot 6; courses of 1 slot on day 2.
    const Cas cas[] = {
        {"fin en 5, cousin en 7", 7, 1, false, 5, false},
        {"fin en 6, cousin en 7", 7, 1, false, 6, true},
        {"fin en 6, cousin en 7 sur le meme site", 7, 1, true, 6, false},
        {"cousin en 3-4, depart en 7", 3, 2, false, 7, false},
        {"cousin en 3-4, depart en 5", 3, 2, false, 5, true},
        {"cousin en 3-4, depart en 6", 3, 2, false, 6, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        SitesEssai s(1, TypeGenreActivation::SurPauses);
        s.Parametres().SetPause1Active(true);
        s.Parametres().SetPause1Position(6);
        s.Autre(c.MemeSite ? s.A : s.B, 2, c.CousinHoraire, c.CousinDuree, SemSite(1, 2));
        TContrainte& contrainte = s.Contrainte(MetaContrainteSitePauses());
        EXPECT_EQ(test::SemainesDe(test::Constats(contrainte, 2, c.Depart), DSitesHeureTransition),
                  c.Constat ? SemSite(1, 2) : TypeDomaine());
    }
}

TEST(ContrainteSite, NumberOfChangesInADay) {
    struct Cas {
        const char* Nom;
        std::vector<std::tuple<char, char, int>> Cousins;  // site, site of a room ('-' none), slot
        int Depart;
        bool Constat;
    };
    // At most one change a day for teachers; the course is on A.
    const Cas cas[] = {
        {"B, A, C", {{'B', '-', 2}, {'C', '-', 10}}, 6, true},
        {"B, C, A", {{'B', '-', 2}, {'C', '-', 10}}, 12, true},
        {"B, A, B", {{'B', '-', 2}, {'B', '-', 10}}, 6, true},
        {"B, B, A", {{'B', '-', 2}, {'B', '-', 10}}, 12, false},
        {"A, A, A", {{'A', '-', 2}, {'A', '-', 4}}, 12, false},
        {"A, A et B, A: a change from either", {{'A', '-', 2}, {'A', 'B', 4}}, 12, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        SitesEssai s(1);
        s.Parametres().SetMaxChangementProf(1);
        auto site = [&](char x) { return x == 'A' ? s.A : x == 'B' ? s.B : x == 'C' ? s.C : 0u; };
        for (const auto& [sc, salle, horaire] : c.Cousins)
            s.Autre(site(sc), 1, horaire, 1, SemSite(1, 3), site(salle));
        TContrainte& contrainte = s.Contrainte(MetaContrainteSiteNbChangements());
        EXPECT_EQ(test::SemainesDe(test::Constats(contrainte, 1, c.Depart), DSitesNbTransitions),
                  c.Constat ? SemSite(1, 3) : TypeDomaine());
        EXPECT_TRUE(test::Constats(contrainte, 2, c.Depart).empty());
    }
}

TEST(ContrainteSite, KindsExistOnlyWithSiteManagement) {
    SitesEssai s(1, TypeGenreActivation::Aucune);
    s.Trajet(s.A, s.B, -2);
    s.F.Relier(s.Cours, s.F.Classe());
    const TMetaContrainteClass metas[] = {MetaContrainteSiteTrajet(), MetaContrainteSiteTrajetLong(),
                                          MetaContrainteSitePauses(), MetaContrainteSiteNbChangements()};
    auto contexte = test::ContexteDuCours(s.F, s.Cours);
    for (TMetaContrainteClass m : metas) EXPECT_TRUE(m->GenererContraintes(contexte.get()).empty());
    // Teacher and class, each kind under its condition: changes only for the genre whose
    // maximum is below the slots of a day.
    s.Parametres().SetActivation(TypeGenreActivation::ToutMoment);
    s.Parametres().SetMaxChangementEleves(20);
    const size_t attendus[] = {2, 2, 0, 1};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(metas[i]->GenererContraintes(contexte.get()).size(), attendus[i]) << i;
    // A course without a site has none.
    s.SurSite(s.Cours, 0);
    auto sansSite = test::ContexteDuCours(s.F, s.Cours);
    EXPECT_TRUE(MetaContrainteSiteTrajet()->GenererContraintes(sansSite.get()).empty());
}

}  // namespace
}  // namespace orv
