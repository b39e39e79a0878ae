#include <gtest/gtest.h>

#include <vector>

#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/SatellitesCours.h"
#include "placement/constraints/PlacementCours.h"
#include "placement/engine/DiagnosticPlaceCours.h"
#include "placement/engine/Diagnostics.h"
#include "support/FixturePoser.h"
#include "support/GenerateurPlanning.h"
#include "support/ServiceCoursFactice.h"

namespace orv {
namespace {

struct PlacementCoursTest : test::FixturePoser {
    uint32_t Indefinie() const { return uint32_t(F.Temps().PlaceIndefinie()); }

    // The course services' usual call: the whole year may be touched, not manual.
    TypeResultatPose Poser(uint32_t ACours, TypeEtatCours AEtat, uint32_t APlace, TypeDomaine ASemaines,
                           bool ADeposerGenants = false, bool AManuel = false, bool AVerrouillage = true) {
        TypeResultatPose r;
        PoserCoursDetaille(ContexteEnCours(), *B, ACours, AEtat, APlace, ASemaines, {}, AVerrouillage,
                           cDomainePlein, ADeposerGenants, AManuel, {}, r);
        return r;
    }
    // A range of the course over the whole week in the given weeks: a wish adds to the value
    // of those weeks, an unavailability makes them tolerated at best.
    void PlageToutLaSemaine(uint32_t ACours, TypeGenreDisponibilite AGenre, TypeDomaine ASemaines) {
        TypeDisponibiliteCours d;
        d.Genre = AGenre;
        d.NumeroCours = ACours;
        d.PlaceDebut = 0;
        d.PlaceFin = F.Temps().NombrePlacesSemaine() - 1;
        d.DomaineDisponibilite = ASemaines;
        B->ObjetRequis<TXiDisponibiliteCours>()->AjouterArticle(d);
    }
    static TypeDomaine Semaines(std::initializer_list<int> ASemaines) {
        TypeDomaine d;
        for (int w : ASemaines) d.AjouterSemaine(unsigned(w));
        return d;
    }
    uint32_t CoursAPoser(int32_t ADuree, TypeDomaine ASemaines, int32_t ANombreSemaines) {
        const uint32_t c = F.Cours(ADuree, ASemaines);
        Changer(c, [ANombreSemaines](TypeCours& x) { x.NombreSemaines = ANombreSemaines; });
        return c;
    }
};

TEST_F(PlacementCoursTest, SansServiceLeCoursPrendSesSemainesSansFraction) {
    const uint32_t c = CoursAPoser(1, S(1, 10), 4);
    const TypeResultatPose r = Poser(c, Pose, 7, S(3, 52));
    EXPECT_EQ(r, (TypeResultatPose{0, 0, c, c}));
    EXPECT_EQ(Lire(c).DomaineCours, S(3, 6));

    // moved again (placed to placed): the new weeks are cut to its number of weeks as well
    EXPECT_EQ(Poser(c, Pose, 9, S(5, 52)).NumCoursPose, c);
    EXPECT_EQ(Lire(c).Place, 9);
    EXPECT_EQ(Lire(c).DomaineCours, S(5, 8));

    // taken off the grid: the whole set asked, cut to its placed weeks, the place undefined
    const TypeResultatPose d = Poser(c, APoser, Indefinie(), cDomainePlein);
    EXPECT_EQ(d.NumCoursPose, c);
    EXPECT_EQ(Lire(c).Etat, APoser);
    EXPECT_EQ(Lire(c).Place, int32_t(Indefinie()));
    EXPECT_EQ(Lire(c).DomaineCours, S(5, 8));
}

TEST_F(PlacementCoursTest, UnCoursMobilePlaceDeplaceFractionneSesSemainesRetirees) {
    struct Cas {
        const char* Nom;
        TypeDomaine Choisies;
        TypeDomaine Fraction;  // the weeks handed to the split
        int32_t Nombre;        // the occurrences it takes from the placed weeks
    };
    // Placed on weeks 1 to 3 of 1 to 10, three occurrences.
    const Cas cas[] = {
        // weeks 4 and 5 are new: two placed weeks go with them, the first two
        {"deux semaines nouvelles", Semaines({4, 5}), Semaines({1, 2, 4, 5, 6, 7, 8, 9, 10}), 2},
        // week 2 stays: only one placed week (the first of 1 and 3) moves to week 6
        {"une semaine gardee", Semaines({2, 6}), Semaines({1, 2, 4, 5, 6, 7, 8, 9, 10}), 2},
        // the same weeks at another place: they alone are split off
        {"memes semaines", S(1, 3), S(1, 10), 3},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Nom);
        test::TServiceCoursFactice service(*B);
        const uint32_t c = F.CoursPlace(1, 3, S(1, 3));
        Changer(c, [](TypeCours& x) {
            x.CoursMobile = true;
            x.DomainePotentiel = S(1, 10);
        });
        Poser(c, Pose, 7, k.Choisies);
        ASSERT_EQ(service.Fractionnements.size(), 1u);
        EXPECT_EQ(service.Fractionnements[0].Cours, c);
        EXPECT_EQ(service.Fractionnements[0].Domaine, k.Fraction);
        EXPECT_EQ(service.Fractionnements[0].Nombre, k.Nombre);
        // no split happened: the course itself takes the chosen weeks at the new place
        EXPECT_EQ(Lire(c).Place, 7);
        EXPECT_EQ(Lire(c).DomaineCours, k.Choisies);
    }
}

TEST_F(PlacementCoursTest, RefusSilencieux) {
    struct Cas {
        const char* Nom;
        TypeEtatCours EtatInitial;
        TypeEtatCours EtatChoisi;
        TypeDomaine Semaines;
        bool Manuel, Verrouillage;
        bool Change;
    };
    const Cas cas[] = {
        {"impose reste", Impose, Pose, S(1, 4), false, true, false},
        {"impose, manuel mais verrouillage actif", Impose, Pose, S(1, 4), true, true, false},
        {"impose, manuel sans verrouillage", Impose, Pose, S(1, 4), true, false, true},
        {"toujours pose ne se depose pas", TjsPose, APoser, S(1, 4), false, true, false},
        {"toujours pose ne passe pas en echec", TjsPose, EnEchec, S(1, 4), false, true, false},
        {"toujours pose se deplace", TjsPose, TjsPose, S(1, 4), false, true, true},
        {"semaines hors du potentiel", APoser, Pose, S(30, 40), false, true, false},
        {"semaines vides", APoser, Pose, {}, false, true, false},
        {"non place vers le meme etat", APoser, APoser, S(1, 4), false, true, false},
        {"non place vers echec", APoser, EnEchec, S(1, 4), false, true, true},
    };
    for (const Cas& k : cas) {
        const uint32_t c = EtatCoursPlace(k.EtatInitial) ? F.CoursPlace(1, 3, S(1, 4), k.EtatInitial)
                                                         : CoursAPoser(1, S(1, 4), 4);
        const TypeCours avant = Lire(c);
        const TypeResultatPose r = Poser(c, k.EtatChoisi, 9, k.Semaines, false, k.Manuel, k.Verrouillage);
        EXPECT_EQ(r.NumCoursPose, c) << k.Nom;
        const TypeCours apres = Lire(c);
        EXPECT_EQ(apres.Etat != avant.Etat || apres.Place != avant.Place, k.Change) << k.Nom;
    }
    TypeResultatPose r;
    PoserCoursDetaille(ContexteEnCours(), *B, 4242, Pose, 1, S(1, 2), {}, true, cDomainePlein, false, false,
                       {}, r);
    EXPECT_EQ(r, (TypeResultatPose{0, 0, 0, 4242}));
}

TEST_F(PlacementCoursTest, GenantsLevesSeulementQuandCEstPermis) {
    const uint32_t prof = F.Professeur();
    const uint32_t genant = F.CoursPlace(2, 5, S(1, 10));
    F.Relier(genant, prof);
    const uint32_t c = CoursAPoser(2, S(1, 10), 10);
    F.Relier(c, prof);

    // not asked to lift: nothing moves
    EXPECT_EQ(Poser(c, Pose, 5, S(1, 10)).NumCoursPose, c);
    EXPECT_EQ(Lire(c).Etat, APoser);
    EXPECT_EQ(Lire(genant).Etat, Pose);

    // a locked blocker stays, and so does the course
    Changer(genant, [](TypeCours& x) { x.Etat = TjsPose; });
    Poser(c, Pose, 5, S(1, 10), true);
    EXPECT_EQ(Lire(c).Etat, APoser);
    EXPECT_EQ(Lire(genant).Etat, TjsPose);

    Changer(genant, [](TypeCours& x) { x.Etat = Pose; });
    const TypeResultatPose r = Poser(c, Pose, 5, S(1, 10), true);
    EXPECT_EQ(r.NumCoursPose, c);
    EXPECT_EQ(Lire(c).Etat, Pose);
    EXPECT_EQ(Lire(genant).Etat, APoser);
}

TEST_F(PlacementCoursTest, UnPerePartageSesSemainesEntreSesFilsMobiles) {
    const uint32_t pere = F.Cours(1, S(1, 10));
    std::vector<uint32_t> fils;
    for (int32_t n : {3, 4, 5, 2}) {
        fils.push_back(CoursAPoser(1, S(1, 10), n));
        Changer(fils.back(), [](TypeCours& x) { x.CoursMobile = true; });
        Filiation(pere, fils.back());
    }
    const TypeResultatPose r = Poser(pere, Pose, 5, S(1, 10));
    EXPECT_EQ(r.NumCoursPose, pere);
    EXPECT_EQ(Lire(fils[0]).DomaineCours, S(1, 3));
    EXPECT_EQ(Lire(fils[1]).DomaineCours, S(4, 7));
    EXPECT_EQ(Lire(fils[2]).DomaineCours, S(8, 10));  // fewer weeks left than it asks
    EXPECT_EQ(Lire(fils[3]).Etat, APoser);            // none left at all
    // the parent takes its children's prevailing state; the unplaced child may move into
    // no week, as every week of the parent is held
    EXPECT_EQ(Lire(pere).Etat, APoser);
    EXPECT_TRUE(Lire(fils[3]).DomainePotentiel.EstVide());

    // a parent without unplaced children answers itself
    Changer(fils[3], [](TypeCours& x) { x.Etat = NonPlacable; });
    EXPECT_EQ(Poser(pere, Pose, 5, S(1, 10)).NumCoursPose, pere);
}

TEST_F(PlacementCoursTest, FormeAncienneEtNombreDeSeances) {
    const uint32_t c = CoursAPoser(1, S(1, 10), 6);
    TypeResultatPose r;
    EXPECT_EQ(PoserCours(ContexteEnCours(), *B, c, Pose, 4, r, false, false, S(1, 10), true, {}), c);
    EXPECT_EQ(Lire(c).DomaineCours, S(1, 6));

    TypeDomaine d = S(1, 4);
    EXPECT_EQ(NombreSeancesAPlacer(*B, c, d, false), 6 - 2);
    const uint32_t pere = F.Cours(1, S(1, 10));
    Changer(pere, [](TypeCours& x) { x.NombreSemaines = 10; });
    const uint32_t bloque = F.CoursPlace(1, 3, S(1, 2), Impose);
    Filiation(pere, bloque);
    Filiation(pere, c);
    d = S(1, 10);
    EXPECT_EQ(NombreSeancesAPlacerPere(*B, pere, d, true), 10 - 2 - 0);
    EXPECT_EQ(d, S(3, 10));  // the locked child's weeks leave the caller's set
}

TEST_F(PlacementCoursTest, AppelsLocauxDuServiceDesCours) {
    const uint32_t c = F.Cours(1, S(1, 4));
    uint32_t dans = 9, hors = 9;
    // no service: nothing compacted, no split
    EXPECT_EQ(CompacterCours(ContexteEnCours(), c), c);
    EXPECT_FALSE(FractionnerCoursParService(ContexteEnCours(), c, S(1, 2), 2, dans, hors));
    EXPECT_EQ(dans + hors, 0u);

    test::TServiceCoursFactice service(*B);
    SuspendreCompactageCours(*B);
    EXPECT_EQ(CompacterCours(ContexteEnCours(), c), c);
    TCardinalDynArray resultat;
    CompacterCoursTableau(ContexteEnCours(), {c}, resultat);
    EXPECT_TRUE(service.Journal.isEmpty());
    ReprendreCompactageCours(*B);

    service.RefuserCompactage = true;
    EXPECT_EQ(CompacterCours(ContexteEnCours(), c), c);
    CompacterCoursTableau(ContexteEnCours(), {c, 77}, resultat);
    EXPECT_EQ(resultat, (TCardinalDynArray{c, 77}));
    EXPECT_EQ(service.Journal.size(), 2);
    EXPECT_EQ(service.OptionCompactage, TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces);
    CompacterCoursTableau(ContexteEnCours(), {}, resultat);
    EXPECT_TRUE(resultat.isEmpty());
}

TEST_F(PlacementCoursTest, EvaluerSurUnDomaineVideNeCherchePas) {
    const uint32_t c = F.Cours(1, S(1, 4));
    TypeResultatEvaluationCours r;
    EvaluerPlacesCoursSurDomaine(*B, c, S(20, 30), 0, nullptr, nullptr, true, false, false, false, {}, {}, {},
                                 r);
    EXPECT_EQ(r.NumeroCours, c);
    EXPECT_EQ(r.Place, F.Temps().NombrePlacesSemaine());
    EXPECT_TRUE(r.Domaine.EstVide());
    EXPECT_FALSE(r.PlaceTrouvee || r.SeancesCompletes || r.PlaceModifiee);
}

TEST_F(PlacementCoursTest, UnPlacementManuelCompteLesSemainesLaisseesEnPlace) {
    // A teacher who may work 7 days a year; the course is placed on Monday in weeks 1 to 4
    // and 20 to 23. Only weeks 1 to 4 are evaluated: at any place, three of them fit in
    // the 7 days beside weeks 20 to 23 (4 days). A manual placement also counts the
    // evaluated weeks the course would leave on Monday (the residue): a partial move
    // then costs as many days as it frees, and no place takes any week.
    const uint32_t prof = F.Professeur();
    TypeRessource r;
    Ressources->LireArticle(prof, r);
    r.JoursParAnMaximum = 7;
    Ressources->ModifierArticle(prof, r);
    const TypeDomaine semaines = S(1, 4) + S(20, 23);
    const uint32_t c = F.CoursPlace(1, F.Place(0, 2), semaines);
    Changer(c, [](TypeCours& x) { x.NombreSemaines = 8; });
    F.Relier(c, prof);

    struct Cas {
        bool Manuel;
        bool Trouvee;
        int32_t Semaines;
    };
    for (const Cas k : {Cas{false, true, 3}, Cas{true, false, 0}}) {
        SCOPED_TRACE(k.Manuel ? "manuel" : "automatique");
        TypeResultatEvaluationCours res;
        EvaluerPlacesCoursSurDomaine(*B, c, S(1, 4), 0, nullptr, nullptr, true, k.Manuel, false, false, {},
                                     {}, {}, res);
        EXPECT_EQ(res.PlaceTrouvee, k.Trouvee);
        EXPECT_EQ(res.Domaine.NombreSemaines(), k.Semaines);
        EXPECT_FALSE(res.SeancesCompletes);
        // without a move worth making, the course's own place is the one kept
        if (k.Trouvee) {
            EXPECT_EQ(res.Place, F.Place(0, 2));
        }
    }
}

TEST_F(PlacementCoursTest, EvaluerTrouveUnePlaceEtRemplitLesTables) {
    const uint32_t prof = F.Professeur();
    const uint32_t occupe = F.CoursPlace(1, F.Place(0, 0), S(1, 52));
    F.Relier(occupe, prof);
    const uint32_t c = CoursAPoser(1, S(1, 10), 10);
    F.Relier(c, prof);
    TValPlaces valeurs(uint32_t(F.Temps().NombrePlacesSemaine()));
    TypeResultatEvaluationCours r;
    EvaluerPlacesCoursSurDomaine(*B, c, cDomainePlein, 0, &valeurs, nullptr, true, false, false, false, {},
                                 {}, {}, r);
    EXPECT_TRUE(r.PlaceTrouvee);
    EXPECT_TRUE(r.SeancesCompletes);
    EXPECT_TRUE(r.PlaceModifiee);
    EXPECT_EQ(r.Domaine, S(1, 10));
    EXPECT_NE(r.Place, F.Place(0, 0));
    EXPECT_FALSE(valeurs.PlacePossible(uint32_t(F.Place(0, 0))));
    EXPECT_TRUE(valeurs.PlacePossible(uint32_t(r.Place)));
    EXPECT_EQ(valeurs.MeilleurDomaine(uint32_t(r.Place)), S(1, 10));
}

TEST_F(PlacementCoursTest, UnCoursMobilePrendSesMeilleuresSemainesPasLesPremieres) {
    struct Cas {
        const char* Nom;
        TypeGenreDisponibilite Genre;
        std::initializer_list<int> Plage;
        std::initializer_list<int> Attendu;
    };
    const Cas cas[] = {
        {"les semaines souhaitees valent plus", TypeGenreDisponibilite::GRVoeu, {2, 5, 7}, {2, 5, 7}},
        {"les semaines indisponibles sont evitees",
         TypeGenreDisponibilite::GRDisponibilite,
         {1, 2, 4},
         {3, 5, 6}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Nom);
        // as in a fresh engine: no coefficient of place value declared yet
        TValeurPlaceCours::DeclarerCoefs(0, 0, 0, 0);
        const uint32_t c = CoursAPoser(1, S(1, 10), 3);
        Changer(c, [](TypeCours& x) { x.CoursMobile = true; });
        PlageToutLaSemaine(c, k.Genre, Semaines(k.Plage));
        TValPlaces valeurs(uint32_t(F.Temps().NombrePlacesSemaine()));
        TypeResultatEvaluationCours r;
        EvaluerPlacesCoursSurDomaine(*B, c, cDomainePlein, 0, &valeurs, nullptr, true, false, false, false,
                                     {}, {}, TypePonderationsCalculateur::ParDefaut(), r);
        ASSERT_TRUE(r.PlaceTrouvee);
        EXPECT_TRUE(r.SeancesCompletes);
        EXPECT_EQ(r.Domaine, Semaines(k.Attendu));
        EXPECT_EQ(valeurs.MeilleurDomaine(uint32_t(r.Place)), Semaines(k.Attendu));
        EXPECT_TRUE(valeurs.PlacePossible(uint32_t(r.Place)));
    }
}

TEST_F(PlacementCoursTest, EvaluerRemplitLesDiagnosticsDeChaquePlace) {
    const uint32_t prof = F.Professeur();
    const uint32_t occupe = F.CoursPlace(1, F.Place(0, 0), S(1, 52));
    F.Relier(occupe, prof);
    const uint32_t c = CoursAPoser(1, S(1, 10), 10);
    const uint32_t relation = F.Relier(c, prof);
    PlageToutLaSemaine(c, TypeGenreDisponibilite::GRDisponibilite, S(2, 3));
    const auto nbPlaces = uint32_t(F.Temps().NombrePlacesSemaine());
    TDiagnostics diagnostics(nbPlaces, B);
    // left from an earlier course: the evaluation starts the tables afresh
    diagnostics.Ajouter(uint32_t(F.Place(2, 5)), S(40, 41), DMaxJoursTravailles,
                        TypeGenreDiagnostic::DiagnoPourCours, 0, 0);
    TypeResultatEvaluationCours r;
    // no table of values given: the diagnostics are filled all the same
    EvaluerPlacesCoursSurDomaine(*B, c, cDomainePlein, 0, nullptr, &diagnostics, true, false, false, false,
                                 {}, {}, {}, r);
    ASSERT_TRUE(r.PlaceTrouvee);
    EXPECT_EQ(diagnostics.FDomainePotentiel, S(1, 10));
    EXPECT_FALSE(diagnostics.FCoursContraintEstUnPere);

    const auto bloquee = uint32_t(F.Place(0, 0));
    EXPECT_EQ(diagnostics.DomaineBloquantCours(bloquee, TypeGenreDomaine::DDomainePotentiel), S(1, 10));
    EXPECT_TRUE(
        diagnostics.DiagnosticsRessourceParDomaine(bloquee, prof, relation, S(1, 10)).Contient(DOccupe));
    // every other place: only the course's own unavailability, tolerated
    for (uint32_t place = 1; place < nbPlaces; ++place) {
        SCOPED_TRACE(place);
        EXPECT_TRUE(diagnostics.DomaineBloquantCours(place, TypeGenreDomaine::DToutDomaine).EstVide());
        EXPECT_EQ(diagnostics.DomaineTolereCours(place, TypeGenreDomaine::DDomainePotentiel), S(2, 3));
        EXPECT_TRUE(diagnostics.DiagnosticsCoursParDomaine(place, S(2, 3)).Contient(DIndispoCours));
        if (HasFailure()) break;
    }
    EXPECT_TRUE(diagnostics.DiagnosticsCoursParDomaine(uint32_t(F.Place(2, 5)), S(40, 41)).EstVide());
}

// The diagnostics of one place, found without the rest of the week, are those the full
// evaluation records there: the course's own and its resources', in any weeks asked, for
// a manual placement or not.
TEST_F(PlacementCoursTest, TheDiagnosticsOfOnePlaceAreThoseOfTheFullEvaluation) {
    const uint32_t prof = F.Professeur();
    F.Relier(F.CoursPlace(1, F.Place(0, 0), S(1, 52)), prof);
    F.Relier(F.CoursPlace(2, F.Place(1, 3), S(5, 8)), prof);
    const uint32_t c = CoursAPoser(1, S(1, 10), 10);
    F.Relier(c, prof);
    PlageToutLaSemaine(c, TypeGenreDisponibilite::GRDisponibilite, S(2, 3));
    const auto nbPlaces = uint32_t(F.Temps().NombrePlacesSemaine());
    bool vuCours = false, vuRessource = false;
    for (const bool manuel : {true, false}) {
        TDiagnostics complet(nbPlaces, B);
        TypeResultatEvaluationCours r;
        EvaluerPlacesCours(*B, c, S(1, 10), nullptr, &complet, false, manuel, true, true, {}, {}, r);
        for (const TypeDomaine d : {S(1, 10), S(2, 3), S(5, 5), S(40, 41)})
            for (uint32_t place = 0; place < nbPlaces; ++place) {
                SCOPED_TRACE(testing::Message() << "manuel " << manuel << " place " << place);
                const TypeDiagnostics attendu = complet.DiagnosticsCumulRessourcesParDomaine(place, d) +
                                                complet.DiagnosticsCoursParDomaine(place, d);
                EXPECT_EQ(DiagnosticsPlaceCours(*B, c, S(1, 10), place, d, manuel, true, true, {}, {}),
                          attendu);
                vuCours = vuCours || attendu.Contient(DIndispoCours);
                vuRessource = vuRessource || attendu.Contient(DOccupe);
                if (HasFailure()) return;
            }
    }
    EXPECT_TRUE(vuCours && vuRessource);
    // Beyond the week, or for no course, nothing.
    EXPECT_TRUE(
        DiagnosticsPlaceCours(*B, c, S(1, 10), nbPlaces, S(1, 10), true, true, true, {}, {}).EstVide());
    EXPECT_TRUE(DiagnosticsPlaceCours(*B, 999999, S(1, 10), 0, S(1, 10), true, true, true, {}, {}).EstVide());
}

// The same on a generated planning, where rooms, groups of rooms, classes, parents and their
// children, wishes and unavailabilities meet, with the spacing of teachers and classes and
// the lunch break in force: for many courses, at every place.
TEST(PlacementCoursPlanning, TheDiagnosticsOfOnePlaceAreThoseOfTheFullEvaluationOnAGeneratedPlanning) {
    test::TPlanningGenere p = test::GenererPlanning(test::TDescriptionPlanning::Demo());
    TBaseXiOV& base = *p.Base;
    TParametresDemiPension& dp = *base.ObjetRequis<TParametresDemiPension>();
    dp.SetEspacementMinimumProfesseur(1);
    dp.SetEspacementMinimumClasse(2);
    dp.SetActivation(true);
    const auto nbPlaces = uint32_t(base.ObjetRequis<TParametresTemps>()->NombrePlacesSemaine());
    TXiCours& table = *base.ObjetRequis<TXiCours>();
    const std::vector<uint32_t> cours = table.ListeNumeros();
    TypeDiagnostics vus;
    // Every third course, each way once: a manual placement over the year, an automatic one
    // over the course's own weeks.
    for (size_t i = 0; i < cours.size(); i += 3) {
        const uint32_t c = cours[i];
        for (const bool manuel : {true, false}) {
            const TypeDomaine d =
                manuel ? cDomainePlein : table.GetPointeurArticleExistant(c)->DomainePotentiel;
            TDiagnostics complet(nbPlaces, &base);
            TypeResultatEvaluationCours r;
            EvaluerPlacesCours(base, c, cDomainePlein, nullptr, &complet, false, manuel, true, true, {}, {},
                               r);
            for (uint32_t place = 0; place < nbPlaces; ++place) {
                SCOPED_TRACE(testing::Message()
                             << "course " << c << " manuel " << manuel << " place " << place);
                const TypeDiagnostics attendu = complet.DiagnosticsCumulRessourcesParDomaine(place, d) +
                                                complet.DiagnosticsCoursParDomaine(place, d);
                ASSERT_EQ(DiagnosticsPlaceCours(base, c, cDomainePlein, place, d, manuel, true, true, {}, {}),
                          attendu);
                vus = vus + attendu;
            }
        }
    }
    // The planning does put its constraints to the test.
    for (const TypeDiagnostic cause : {DOccupe, DOccupeVerrouilleSouple, DEspacementCours, DIndispoRessource})
        EXPECT_TRUE(vus.Contient(cause)) << int(cause);
}

// A conversion to another time grid keeps a parent's former state while its children may
// have failed to find their place again: the rebuild brings the parent and its mobile
// children's weeks back in step; a parent whose children kept theirs is left as it is.
TEST_F(PlacementCoursTest, TheRebuildAfterAGridConversionPutsParentsInStepWithTheirChildren) {
    const uint32_t pere = F.Cours(1, S(1, 10));
    const uint32_t garde = F.CoursPlace(1, 5, S(1, 3));
    const uint32_t echoue = F.Cours(1, S(4, 6));
    for (uint32_t f : {garde, echoue}) {
        Changer(f, [](TypeCours& x) { x.CoursMobile = true; });
        Filiation(pere, f);
    }
    Changer(echoue, [](TypeCours& x) {
        x.Etat = EnEchec;
        x.DomaineCours = {};
    });
    const uint32_t pereIntact = F.Cours(1, S(1, 10));
    Filiation(pereIntact, F.CoursPlace(1, 7, S(1, 10), Impose));
    const uint32_t sansFils = F.Cours(1, S(1, 10));
    Changer(sansFils, [](TypeCours& x) { x.ParenteCours = TypeParenteCours::CoursPere; });
    for (uint32_t p : {pere, pereIntact, sansFils}) Changer(p, [](TypeCours& x) { x.Etat = Impose; });

    ReconstruireApresConversionGrille(*B);
    EXPECT_EQ(Lire(pere).Etat, EnEchec);
    // The failed child may take every week of its parent that no placed sibling holds.
    EXPECT_EQ(Lire(echoue).DomainePotentiel, S(4, 10));
    EXPECT_EQ(Lire(garde).DomainePotentiel, S(1, 10));
    EXPECT_EQ(Lire(pereIntact).Etat, Impose);
    EXPECT_EQ(Lire(sansFils).Etat, Impose);
}

}  // namespace
}  // namespace orv
