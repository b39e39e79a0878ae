/*
 * Checks changes to the weeks of courses, and to the weeks a single resource has in them, through
 * the course service. Each test makes teachers, classes or rooms of its own on a tiny planning,
 * writes courses in a known state, fills a parameter record and calls one of the two array
 * methods. The fixture's helpers then gather the outcome from the tables, as weeks placed at a
 * given place, weeks left unplaced, and weeks held by each relation. Since a change may split or
 * replace a course, the helpers start from the teacher's relations and not from one course number.
 * The last test covers the mending of mobile courses' relations over a whole base.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/interfaces/OperationTableau.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/reference/Calendrier.h"
#include "placement/constraints/ControlesModificationCours.h"
#include "services/courses/ServiceCours.h"
#include "support/ContexteAppelEssai.h"
#include "support/PlanningServiceCours.h"

namespace orv {
namespace {

using test::SemainesRC;
// An error on one course is returned in the result instead of being thrown, which is what lets
// Echec read its message.
constexpr auto cContinuerDomaines = TypeOptionOperationTableau::OOT_ContinuerSiErreur;

// Courses of a teacher of their own on the generated tiny planning, placed by writing
// their record, changed through the registry's course service.
class ServiceCoursDomainesTest : public testing::Test {
protected:
    const TypeCours& Cours(uint32_t n) { return P.Article(n); }
    uint32_t Professeur(const QString& ANom) { return P.Ressource(TypeGenreRessource::Professeur, ANom); }
    // A fixed course of the teacher, placed at APlace over the weeks.
    uint32_t CoursPlace(uint32_t AProfesseur, int32_t APlace, TypeDomaine ASemaines,
                        TypeEtatCours AEtat = Pose) {
        const uint32_t c = P.CoursPlace(APlace, ASemaines, [&](TypeCours& k) {
            k.Duree = 1;
            k.Etat = AEtat;
        });
        // The teacher is related over exactly the course's weeks, so each placed course also
        // occupies its teacher there.
        P.Relier(c, AProfesseur, ASemaines);
        return c;
    }
    // A request that only adds weeks: nothing to remove, all weeks shown so that relations may
    // follow, and no future place, so that a placed course uses its own.
    TypeParamModifExistenceCours Ajout(TypeDomaine ASemaines) const {
        TypeParamModifExistenceCours p;
        p.DCAAjouter = ASemaines;
        p.PeriodeAffichage = cDomainePlein;
        p.PlaceFutur = P.Temps->PlaceIndefinie();
        return p;
    }
    // The weeks the teacher's courses hold placed at APlace, and those they hold unplaced.
    TypeDomaine SemainesPlacees(uint32_t AProfesseur, int32_t APlace) {
        // A union over all the teacher's courses, blocking ones included, so a week appears in it
        // whichever course holds it.
        TypeDomaine d;
        for (uint32_t c : CoursDe(AProfesseur))
            if (EtatCoursPlace(Cours(c).Etat) && Cours(c).Place == APlace) d = d + Cours(c).DomaineCours;
        return d;
    }
    // Parents are left out, so that weeks are counted from the courses that hold the sessions.
    // Potential weeks are read here, where the placed variant reads the course's weeks.
    TypeDomaine SemainesNonPlacees(uint32_t AProfesseur) {
        TypeDomaine d;
        for (uint32_t c : CoursDe(AProfesseur))
            if (!EtatCoursPlace(Cours(c).Etat) && Cours(c).ParenteCours != TypeParenteCours::CoursPere)
                d = d + Cours(c).DomainePotentiel;
        return d;
    }
    // Holds one number per relation, so a course linked twice to the resource appears twice; that
    // does no harm to the unions built from it.
    std::vector<uint32_t> CoursDe(uint32_t ARessource) {
        std::vector<uint32_t> relations, cours;
        P.Relations->ListerRelationsDeRessource(ARessource, relations);
        for (uint32_t r : relations) cours.push_back(P.Relations->GetPointeurArticleExistant(r)->NumeroCours);
        return cours;
    }
    // Gives one entry per relation, in the order the table lists them. The room group test depends
    // on that order as well as on the weeks.
    std::vector<TypeDomaine> SemainesRelations(uint32_t ARessource, uint32_t ACours) {
        std::vector<uint32_t> relations;
        P.Relations->ListerRelationsRessourceCours(ARessource, ACours, relations);
        std::vector<TypeDomaine> d;
        for (uint32_t r : relations) d.push_back(P.Relations->GetPointeurArticleExistant(r)->DomaineRelation);
        return d;
    }
    // An empty string means no result or a result that is not an error. An error with no detail
    // gives a question mark, so it can't be mistaken for success; otherwise the first message is
    // returned.
    static QString Echec(const Ref<IResultat>& AResultat) {
        if (!AResultat || !AResultat->EstErreur()) return {};
        const TypeTableauResultats r = AResultat->GetResultats();
        return r.empty() ? u"?"_qs : r.front()->GetMessage();
    }
    void JourFerie(int ASemaine, int AJour) {
        TypeJourFerie ferie;
        // The same first and last date makes a holiday of a single day.
        ferie.DateDebut = ferie.DateFin = P.Date(ASemaine, AJour);
        P.B.ObjetRequis<TXiJourFerie>()->AjouterArticle(ferie);
    }

    test::TPlanningServiceCours P;
    // Refers to a member of P, so P must stay declared before it.
    Ref<IServiceCours>& Service = P.Interface;
};

TEST_F(ServiceCoursDomainesTest, AParameterAskingNothingOrACallerWithoutTheRightChangesNoCourse) {
    const uint32_t prof = Professeur(u"Rien"_qs);
    const uint32_t a = CoursPlace(prof, 2, SemainesRC(1, 4)), b = CoursPlace(prof, 3, SemainesRC(1, 4));
    TTableauNumeros<TXiCours> dest;
    // Only the weeks shown are set; with no weeks to add or remove, the request is refused for
    // each of the two courses.
    TypeParamModifExistenceCours rien;
    rien.PeriodeAffichage = cDomainePlein;
    const Ref<IResultat> r =
        Service->ModifierDomainesTableau({a, b}, rien, false, 0, dest, cContinuerDomaines);
    ASSERT_TRUE(r && r->EstErreur());
    EXPECT_EQ(r->GetResultats().size(), 2u);
    EXPECT_EQ(Echec(r), u"Modification impossible"_qs);
    EXPECT_TRUE(dest.isEmpty());
    {
        const test::TAppelEssai sansDroit(&P.B, 99u);
        // The request itself is a valid one, adding weeks 5 and 6 to a course over 1 to 4, so the
        // refusal comes from the caller's rights.
        EXPECT_EQ(Echec(Service->ModifierDomainesTableau({a}, Ajout(SemainesRC(5, 6)), false, 0, dest,
                                                         cContinuerDomaines)),
                  u"Modification impossible"_qs);
    }
    EXPECT_EQ(Cours(a).DomaineCours, SemainesRC(1, 4));
    // A change with no effect, or an imposed course under active locking, fails the course.
    EXPECT_EQ(Echec(Service->ModifierDomainesTableau({a}, Ajout(SemainesRC(2, 3)), false, 0, dest,
                                                     cContinuerDomaines)),
              u"Erreur sur traitement comptabilisée dans les Echecs"_qs);
    const uint32_t impose = CoursPlace(prof, 4, SemainesRC(1, 4), Impose);
    TypeParamModifExistenceCours verrou = Ajout(SemainesRC(5, 6));
    // Apart from this flag the request is an ordinary addition; the imposed state of the course
    // and the active locking together make it fail.
    verrou.LeVerrouillageEstActif = true;
    EXPECT_EQ(Echec(Service->ModifierDomainesTableau({impose}, verrou, false, 0, dest, cContinuerDomaines)),
              u"Erreur sur traitement comptabilisée dans les Echecs"_qs);
    EXPECT_EQ(Cours(impose).DomaineCours, SemainesRC(1, 4));
}

// Weeks 5 and 6 added to a placed course over 1 to 4: the course goes back over 1 to 4 at
// its place and state, and the added weeks join it there, but for a week in which that
// place is blocked or a public holiday, which stays in the course unplaced.
TEST_F(ServiceCoursDomainesTest, AddedWeeksOfAPlacedCourseGoToItsPlaceExceptWhereBlockedOrOnAHoliday) {
    // Placees and NonPlacees are the weeks expected at the course's place and those left without
    // one; together they make up weeks 1 to 6 in each case.
    struct Cas {
        const char* Nom;
        bool Bloque, Ferie, SurFerie;
        TypeDomaine Placees, NonPlacees;
    };
    const Cas cas[] = {
        {"free", false, false, false, SemainesRC(1, 6), {}},
        {"week 6 blocked", true, false, false, SemainesRC(1, 5), SemainesRC(6, 6)},
        {"week 5 a holiday", false, true, false, SemainesRC(1, 4) + SemainesRC(6, 6), SemainesRC(5, 5)},
        {"holidays allowed", false, true, true, SemainesRC(1, 6), {}},
    };
    int rang = 0;
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Nom);
        // The rank is raised before use, so the four cases run on days 1 to 4, each with a teacher
        // of its own.
        const uint32_t prof = Professeur(u"Ajout%1"_qs.arg(++rang));
        // Each case on a day of its own, so that one case's holiday leaves the others alone.
        const int32_t place = P.PlaceDuJour(rang) + 2;
        const uint32_t c = CoursPlace(prof, place, SemainesRC(1, 4), TjsPose);
        // Same teacher and same place in week 6: the teacher is what stops the added week from
        // being placed there.
        if (k.Bloque) CoursPlace(prof, place, SemainesRC(6, 6));
        // The holiday falls in week 5 on the very day of the case's course, the first of the two
        // added weeks.
        if (k.Ferie) JourFerie(5, rang);
        TypeParamModifExistenceCours p = Ajout(SemainesRC(5, 6));
        p.PlacementSurJourFerie = k.SurFerie;
        TTableauNumeros<TXiCours> dest;
        EXPECT_EQ(Echec(Service->ModifierDomainesTableau({c}, p, false, 0, dest, cContinuerDomaines)),
                  QString());
        ASSERT_EQ(dest.size(), 1);
        // The course was always placed (TjsPose) before, and must not come back merely placed
        // after its weeks are changed.
        EXPECT_EQ(Cours(dest[0]).Etat, TjsPose);
        EXPECT_EQ(Cours(dest[0]).Place, place);
        // The blocking course belongs to the same teacher and sits at the same place in week 6, so
        // the union would show that week whatever happened to the added one. It is taken out of
        // both sides, and week 6 is judged by the unplaced weeks checked next.
        EXPECT_EQ(SemainesPlacees(prof, place) - (k.Bloque ? SemainesRC(6, 6) : TypeDomaine()),
                  k.Placees - (k.Bloque ? SemainesRC(6, 6) : TypeDomaine()));
        EXPECT_EQ(SemainesNonPlacees(prof), k.NonPlacees);
        // The teacher's relation must cover the weeks of the resulting course, neither the old
        // ones nor more than the course has.
        EXPECT_EQ(P.Relations->DomaineRelationsRessourceCours(prof, dest[0]), Cours(dest[0]).DomaineCours);
    }
}

TEST_F(ServiceCoursDomainesTest, AReplacementPlacesOnlyTheAddedWeeksAtTheFuturePlaceForcedWhenAsked) {
    const uint32_t prof = Professeur(u"Remplace"_qs);
    const uint32_t c = CoursPlace(prof, 2, SemainesRC(1, 4));
    TypeParamModifExistenceCours p = Ajout(SemainesRC(5, 6));
    // All the weeks the course had are removed while 5 and 6 are added, so nothing may remain at
    // the old place 2 and the course lives on at place 7.
    p.DCAEnlever = SemainesRC(1, 4);
    p.RemplacementPeriode = true;
    p.PlaceFutur = 7;
    TTableauNumeros<TXiCours> dest;
    EXPECT_EQ(Echec(Service->ModifierDomainesTableau({c}, p, false, 0, dest, cContinuerDomaines)), QString());
    ASSERT_EQ(dest.size(), 1);
    EXPECT_EQ(Cours(dest[0]).Place, 7);
    EXPECT_EQ(Cours(dest[0]).DomaineCours, SemainesRC(5, 6));
    EXPECT_EQ(SemainesPlacees(prof, 2), TypeDomaine());
    EXPECT_EQ(SemainesNonPlacees(prof), TypeDomaine());

    // The future place blocked in week 9: left unplaced, unless the placing is forced.
    for (bool force : {false, true}) {
        SCOPED_TRACE(force);
        const uint32_t autre = Professeur(force ? u"Force"_qs : u"NonForce"_qs);
        const uint32_t k = CoursPlace(autre, 2, SemainesRC(7, 8));
        // Holds the future place in week 9 with the same teacher, so the added week cannot go
        // there unless this course gives way.
        const uint32_t bloquant = CoursPlace(autre, 9, SemainesRC(9, 9));
        TypeParamModifExistenceCours q = Ajout(SemainesRC(9, 9));
        // Nothing is removed in this request, so weeks 7 and 8 must stay at place 2 while week 9
        // alone is tried at place 9.
        q.PlaceFutur = 9;
        q.OnForcePlacementCours = force;
        EXPECT_EQ(Echec(Service->ModifierDomainesTableau({k}, q, false, 0, dest, cContinuerDomaines)),
                  QString());
        EXPECT_EQ(SemainesPlacees(autre, 2), SemainesRC(7, 8));
        // This check and the next give the same answer in both runs. Unforced, the blocking course
        // holds place 9 and the added week is unplaced; forced, they change roles. Only the state
        // of the blocking course, checked last, tells the two apart.
        EXPECT_EQ(SemainesPlacees(autre, 9), SemainesRC(9, 9));
        EXPECT_EQ(SemainesNonPlacees(autre), SemainesRC(9, 9));
        // Forced, the added week took the place and the course in its way was lifted.
        EXPECT_EQ(EtatCoursPlace(Cours(bloquant).Etat), !force);
    }
}

// Which relations follow a change of the course's weeks.
TEST_F(ServiceCoursDomainesTest, RelationsFollowTheWeeksShownAndTheMoveOfRemovedWeeks) {
    struct Cas {
        const char* Nom;
        // The weeks shown decide whether a relation may gain the added weeks; the removed weeks
        // leave it in either case.
        TypeDomaine Affichage;
        bool Deplacement;
        TypeDomaine Attendu;
    };
    // The course goes from weeks 1-4 to 3-6 each time. With weeks 40 and 41 shown, the added 5 and
    // 6 are out of view, so the first teacher loses 1 and 2 and gains nothing: 3 and 4 remain.
    const Cas cas[] = {
        {"shown", cDomainePlein, false, SemainesRC(3, 6)},
        {"not shown", SemainesRC(40, 41), false, SemainesRC(3, 4)},
        {"moved from a removed week", cDomainePlein, true, SemainesRC(3, 6)},
    };
    int rang = 0;
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Nom);
        const uint32_t prof = Professeur(u"Relation%1"_qs.arg(++rang));
        const uint32_t autre = Professeur(u"Autre%1"_qs.arg(rang));
        const uint32_t c = P.NouveauCours([](TypeCours& x) {
            x.Duree = 1;
            x.DomaineCours = x.DomainePotentiel = SemainesRC(1, 4);
            x.NombreSemaines = 4;
        });
        P.Relier(c, prof, SemainesRC(1, 4));
        // This teacher is present only in weeks 3 and 4, outside the removed weeks 1 and 2, which
        // is what sets them apart from the first teacher when weeks are moved.
        P.Relier(c, autre, SemainesRC(3, 4));
        TypeParamModifExistenceCours p = Ajout(SemainesRC(5, 6));
        p.DCAEnlever = SemainesRC(1, 2);
        p.PeriodeAffichage = k.Affichage;
        p.DeplacementDomaineAEnleverVersDomaineAJouter = k.Deplacement;
        TTableauNumeros<TXiCours> dest;
        EXPECT_EQ(Echec(Service->ModifierDomainesTableau({c}, p, false, 0, dest, cContinuerDomaines)),
                  QString());
        // 1 to 4, less 1 and 2, plus 5 and 6: the course's own weeks depend neither on the weeks
        // shown nor on the move.
        EXPECT_EQ(Cours(c).DomaineCours, SemainesRC(3, 6));
        EXPECT_EQ(P.Relations->DomaineRelationsRessourceCours(prof, c),
                  k.Affichage == cDomainePlein ? SemainesRC(3, 6) : SemainesRC(3, 4));
        // The other teacher had none of the removed weeks: with the move it gains nothing.
        EXPECT_EQ(P.Relations->DomaineRelationsRessourceCours(autre, c),
                  k.Deplacement ? SemainesRC(3, 4) : k.Attendu);
    }
}

TEST_F(ServiceCoursDomainesTest, RemovingAClassesWeeksTakesThemFromTheGroupHoldingItAndEmptiesGoAway) {
    const uint32_t classe = P.Ressource(TypeGenreRessource::Classe, u"ClasseDom"_qs);
    const uint32_t groupe = P.Ressource(TypeGenreRessource::Groupe, u"GroupeDom"_qs);
    TypeRelationRessources lien;
    auto* liens = P.B.ObjetRequis<TXiRelationRessources>();
    liens->InitialiserArticle(&lien);
    // The link reads from the group, first resource, to the class it holds, second resource.
    lien.GenreRessource1 = TypeGenreRessource::Groupe;
    lien.NumeroRessource1 = groupe;
    lien.GenreRessource2 = TypeGenreRessource::Classe;
    lien.NumeroRessource2 = classe;
    liens->AjouterArticle(lien);
    const uint32_t prof = Professeur(u"ClasseProf"_qs);
    const uint32_t c = P.NouveauCours([](TypeCours& x) {
        x.Duree = 1;
        x.DomaineCours = x.DomainePotentiel = SemainesRC(1, 4);
        x.NombreSemaines = 4;
    });
    P.Relier(c, classe, SemainesRC(1, 4));
    P.Relier(c, groupe, SemainesRC(1, 4));
    // Covers just the two weeks about to be removed, so this relation is left with none.
    P.Relier(c, prof, SemainesRC(1, 2));
    TypeParamModifExistenceCours p;
    // The weeks are removed from the course and no resource is named; the relations of the class
    // and of the group must both shrink from 1-4 to 3-4.
    p.DCAEnlever = SemainesRC(1, 2);
    p.PeriodeAffichage = cDomainePlein;
    TTableauNumeros<TXiCours> dest;
    EXPECT_EQ(Echec(Service->ModifierDomainesTableau({c}, p, false, 0, dest, cContinuerDomaines)), QString());
    EXPECT_EQ(P.Relations->DomaineRelationsRessourceCours(classe, c), SemainesRC(3, 4));
    EXPECT_EQ(P.Relations->DomaineRelationsRessourceCours(groupe, c), SemainesRC(3, 4));
    // The teacher's relation lost every week of a simple course: it is gone.
    EXPECT_TRUE(SemainesRelations(prof, c).empty());
}

// With history asked, the weeks a placed course loses are recorded as cancelled, with
// the reason; a reason that is not a row fails the course and changes nothing.
TEST_F(ServiceCoursDomainesTest, RemovedWeeksAreRecordedAsCancelledWhenHistoryIsAsked) {
    const uint32_t prof = Professeur(u"Historique"_qs);
    const uint32_t c = CoursPlace(prof, 2, SemainesRC(1, 4));
    auto* motifs = P.B.ObjetRequis<TXiMotifAnnulation>();
    TypeMotifAnnulation m;
    motifs->InitialiserArticle(&m);
    m.Libelle = u"Examens"_qs;
    const uint32_t motif = motifs->AjouterArticle(m);
    auto* annulations = P.B.ObjetRequis<TXiAnnulationCours>();
    const int32_t avant = annulations->NombreArticles();
    TypeParamModifExistenceCours p;
    p.DCAEnlever = SemainesRC(3, 3);
    p.PeriodeAffichage = cDomainePlein;
    TTableauNumeros<TXiCours> dest;

    // History is asked with reason 0, which is no row of the reasons table, so week 3 must stay in
    // the course.
    EXPECT_FALSE(
        Echec(Service->ModifierDomainesTableau({c}, p, true, 0, dest, cContinuerDomaines)).isEmpty());
    EXPECT_EQ(Cours(c).DomaineCours, SemainesRC(1, 4));
    // The same request passes without history, reason 0 included: week 3 goes, and the number of
    // cancellation records does not move.
    EXPECT_EQ(Echec(Service->ModifierDomainesTableau({c}, p, false, 0, dest, cContinuerDomaines)), QString());
    EXPECT_EQ(annulations->NombreArticles(), avant);

    // The course now has weeks 1, 2 and 4; taking week 4 leaves 1 and 2, and this time the reason
    // exists.
    p.DCAEnlever = SemainesRC(4, 4);
    EXPECT_EQ(Echec(Service->ModifierDomainesTableau({c}, p, true, motif, dest, cContinuerDomaines)),
              QString());
    EXPECT_EQ(Cours(c).DomaineCours, SemainesRC(1, 2));
    ASSERT_EQ(annulations->NombreArticles(), avant + 1);
    const TypeAnnulationCours* a = nullptr;
    // The only record added since the start is the one from the last call, so looking for the
    // course's number finds that one.
    for (uint32_t n : annulations->ListeNumeros())
        if (annulations->GetPointeurArticleExistant(n)->NumeroCours == c)
            a = annulations->GetPointeurArticleExistant(n);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->DomaineAnnulation, SemainesRC(4, 4));
    EXPECT_EQ(a->NumeroMotifAnnulation, motif);
    // The record keeps the place the cancelled session had.
    EXPECT_EQ(a->Place, 2);
}

// --- one resource's weeks in courses ---

TEST_F(ServiceCoursDomainesTest, ARoomGroupGainsOneRoomPerAskedWeekUpToItsRoomsAndLosesFromTheLastFirst) {
    const uint32_t groupe = P.Ressource(TypeGenreRessource::Salle, u"GroupeTrois"_qs);
    TypeRessource g = *P.Ressources->GetPointeurArticleExistant(groupe);
    // The number of rooms limits how many relations the group can have over the same week of one
    // course.
    g.NombreSalles = 3;
    P.Ressources->ModifierArticle(groupe, g);
    const uint32_t c = P.NouveauCours([](TypeCours& x) {
        x.Duree = 1;
        x.DomaineCours = x.DomainePotentiel = SemainesRC(1, 8);
        x.NombreSemaines = 8;
    });
    P.Relier(c, groupe, SemainesRC(1, 4));
    TypeParamModifDomaineRessource p;
    p.DRCAAjouter = SemainesRC(3, 6);
    p.CreerSiInexistante = true;
    // Each call asks for one more room in weeks 3 to 6. In the first, weeks 5 and 6 fill the
    // existing relation (1-4 becomes 1-6), while 3 and 4, already in it, open a second one. The
    // next call does the same one relation further. In the third, only weeks 5 and 6 still have a
    // room left, and the last relation becomes 3-6.
    const std::vector<std::vector<TypeDomaine>> attendus = {
        {SemainesRC(1, 6), SemainesRC(3, 4)},
        {SemainesRC(1, 6), SemainesRC(3, 6), SemainesRC(3, 4)},
        {SemainesRC(1, 6), SemainesRC(3, 6), SemainesRC(3, 6)},
    };
    for (const auto& attendu : attendus) {
        int32_t modifies = 0;
        EXPECT_EQ(
            Echec(Service->ModifierDomaineRessourceTableau({c}, groupe, p, modifies, cContinuerDomaines)),
            QString());
        EXPECT_EQ(modifies, 1);
        EXPECT_EQ(SemainesRelations(groupe, c), attendu);
    }
    // Asks to give back one room in weeks 5 and 6. All three relations hold them, and only the
    // last loses them, going from 3-6 to 3-4.
    TypeParamModifDomaineRessource retrait;
    retrait.DRCAEnlever = SemainesRC(5, 6);
    int32_t modifies = 0;
    EXPECT_EQ(
        Echec(Service->ModifierDomaineRessourceTableau({c}, groupe, retrait, modifies, cContinuerDomaines)),
        QString());
    EXPECT_EQ(SemainesRelations(groupe, c),
              (std::vector<TypeDomaine>{SemainesRC(1, 6), SemainesRC(3, 6), SemainesRC(3, 4)}));
}

TEST_F(ServiceCoursDomainesTest, AResourcesWeeksLeaveLockedWeeksAndFailWhereNothingIsLeftToDo) {
    struct Cas {
        const char* Nom;
        TypeDomaine Ajout;
        // Creer allows a new relation, Partiel accepts part of the asked weeks, and Occupe gives
        // the teacher another course at the same place in week 5.
        bool Creer, Partiel, Occupe;
        QString Echec;
        TypeDomaine Attendu;
    };
    // Weeks 1 and 2 are locked, so asking for 1 to 4 yields 3 and 4, and asking for 1 and 2 alone
    // leaves nothing to do. Asking for 3 to 5 with week 5 taken fails as a whole, unless a partial
    // assignment is accepted, which gives 3 and 4.
    const Cas cas[] = {
        {"created", SemainesRC(1, 4), true, false, false, {}, SemainesRC(3, 4)},
        {"no relation, none created",
         SemainesRC(3, 4),
         false,
         false,
         false,
         u"Modification impossible"_qs,
         {}},
        {"only locked weeks", SemainesRC(1, 2), true, false, false, u"Modification impossible"_qs, {}},
        {"busy, not partial", SemainesRC(3, 5), true, false, true, u"Modification impossible"_qs, {}},
        {"busy, partial", SemainesRC(3, 5), true, true, true, {}, SemainesRC(3, 4)},
    };
    // Set once for the whole loop, so the lock applies to each case, including those whose weeks
    // lie outside it.
    P.B.ObjetRequis<TParametresTemps>()->SetDomaineVerrouillage(SemainesRC(1, 2));
    int rang = 0;
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Nom);
        const uint32_t prof = Professeur(u"Semaines%1"_qs.arg(++rang));
        const uint32_t autre = Professeur(u"Present%1"_qs.arg(rang));
        // Ranks 1 to 5 give days 1, 2, 3, 4 and 0, so no two cases share a day.
        const int32_t place = P.PlaceDuJour(rang % 5) + 5;
        // Carried by another teacher, so the one under test starts with no relation to the course.
        const uint32_t c = CoursPlace(autre, place, SemainesRC(1, 6));
        // The teacher already teaches at that place in week 5.
        if (k.Occupe) CoursPlace(prof, place, SemainesRC(5, 5));
        TypeParamModifDomaineRessource p;
        p.DRCAAjouter = k.Ajout;
        p.CreerSiInexistante = k.Creer;
        p.AffecterPartiellement = k.Partiel;
        int32_t modifies = 0;
        EXPECT_EQ(Echec(Service->ModifierDomaineRessourceTableau({c}, prof, p, modifies, cContinuerDomaines)),
                  k.Echec);
        // A course that fails is not counted, and its relation to the teacher must then have no
        // weeks at all.
        EXPECT_EQ(modifies, k.Echec.isEmpty() ? 1 : 0);
        EXPECT_EQ(P.Relations->DomaineRelationsRessourceCours(prof, c), k.Attendu);
    }
}

TEST_F(ServiceCoursDomainesTest, AParentAndItsChildInOneArrayChangeEachChildOnce) {
    const uint32_t prof = Professeur(u"Famille"_qs);
    const uint32_t pere = P.NouveauCours([](TypeCours& x) {
        x.Duree = 1;
        x.CoursMobile = true;
        // The parent's 4 sessions are the sum of its two children's 2 each.
        x.DomainePotentiel = SemainesRC(1, 10);
        x.NombreSemaines = 4;
    });
    std::vector<uint32_t> fils;
    for (int i = 0; i < 2; ++i) {
        // Of different lengths, the two children never merge.
        fils.push_back(P.NouveauCours([&](TypeCours& x) {
            // Gives durations 1 and 2.
            x.Duree = 1 + i;
            x.CoursMobile = true;
            x.DomainePotentiel = SemainesRC(1, 10);
            x.NombreSemaines = 2;
        }));
        P.Lier(pere, fils.back());
    }
    TypeParamModifDomaineRessource p;
    p.DRCAAjouter = SemainesRC(2, 3);
    p.CreerSiInexistante = true;
    int32_t modifies = 0;
    // The parent stands for both of its children and the second child is also listed by itself,
    // yet the count is 2 and not 3.
    EXPECT_EQ(Echec(Service->ModifierDomaineRessourceTableau({pere, fils[1]}, prof, p, modifies,
                                                             cContinuerDomaines)),
              QString());
    EXPECT_EQ(modifies, 2);
    for (uint32_t f : fils) EXPECT_EQ(SemainesRelations(prof, f), std::vector<TypeDomaine>{SemainesRC(2, 3)});
    // The parent ends with a single relation over the weeks its children gained, although the
    // count covers the children only.
    EXPECT_EQ(SemainesRelations(prof, pere), std::vector<TypeDomaine>{SemainesRC(2, 3)});
    {
        const test::TAppelEssai sansDroit(&P.B, 99u);
        TypeParamModifDomaineRessource q;
        q.DRCAEnlever = SemainesRC(2, 3);
        EXPECT_EQ(
            Echec(Service->ModifierDomaineRessourceTableau({fils[0]}, prof, q, modifies, cContinuerDomaines)),
            u"Modification impossible"_qs);
    }
    // The caller without the right asked to remove weeks 2 and 3; they must still be there.
    EXPECT_EQ(SemainesRelations(prof, fils[0]), std::vector<TypeDomaine>{SemainesRC(2, 3)});
}

// Weeks added to a simple course, a placed mobile course and an unplaced mobile course in one
// array: the simple course takes them as its weeks and potential weeks, the placed mobile
// course as weeks placed at its place, and the unplaced mobile course as occurrences only:
// the weeks it would cover, its own and the added, join the occurrences it had, and its weeks
// and potential weeks are left as they were.
TEST_F(ServiceCoursDomainesTest, AddedWeeksBecomeWeeksOrOccurrencesAsTheCourseIsMobileAndPlaced) {
    const uint32_t prof = Professeur(u"Trois"_qs);
    const uint32_t simple = P.NouveauCours([](TypeCours& c) {
        c.Duree = 1;
        c.DomaineCours = c.DomainePotentiel = SemainesRC(1, 4);
        c.NombreSemaines = 4;
    });
    const uint32_t mobilePlace = CoursPlace(prof, 3, SemainesRC(1, 4));
    // CoursPlace makes a fixed course, so it is turned into a mobile one here, keeping its place
    // and weeks while its potential weeks widen to 1 to 10.
    P.Modifier(mobilePlace, [](TypeCours& c) {
        c.CoursMobile = true;
        c.DomainePotentiel = SemainesRC(1, 10);
    });
    const uint32_t mobileLibre = P.NouveauCours([](TypeCours& c) {
        c.Duree = 1;
        c.CoursMobile = true;
        c.DomaineCours = SemainesRC(1, 3);
        c.DomainePotentiel = SemainesRC(1, 10);
        c.NombreSemaines = 3;
    });
    P.Relier(simple, prof, SemainesRC(1, 4));
    P.Relier(mobileLibre, prof, SemainesRC(1, 10));
    TTableauNumeros<TXiCours> dest;
    EXPECT_EQ(
        Echec(Service->ModifierDomainesTableau({simple, mobilePlace, mobileLibre}, Ajout(SemainesRC(5, 6)),
                                               false, 0, dest, cContinuerDomaines)),
        QString());
    // The checks below read dest by position, which supposes one resulting course for each course
    // given, in the same order.
    ASSERT_EQ(dest.size(), 3);
    struct Attendu {
        const char* Nom;
        uint32_t Cours;
        TypeDomaine Semaines, Potentielles;
        int32_t Seances;
    };
    // The first two go from 4 sessions to 6. For the unplaced mobile course, its weeks 1 to 3 and
    // the added 5 and 6 make 5, which join the 3 sessions it had: 8.
    for (const Attendu& a : {Attendu{"simple", dest[0], SemainesRC(1, 6), SemainesRC(1, 6), 6},
                             Attendu{"placed mobile", dest[1], SemainesRC(1, 6), SemainesRC(1, 10), 6},
                             Attendu{"unplaced mobile", dest[2], SemainesRC(1, 3), SemainesRC(1, 10), 8}}) {
        SCOPED_TRACE(a.Nom);
        const TypeCours& c = Cours(a.Cours);
        EXPECT_EQ(c.DomaineCours, a.Semaines);
        EXPECT_EQ(c.DomainePotentiel, a.Potentielles);
        EXPECT_EQ(c.NombreSemaines, a.Seances);
    }
    EXPECT_EQ(Cours(dest[1]).Place, 3);
}

// The relations of a mobile course cover its potential weeks once an older base is read;
// a fixed course, and one whose teachers share a week, are left as they are.
TEST_F(ServiceCoursDomainesTest, MobileCoursesRelationsAreMendedToTheirPotentialWeeks) {
    // Makes an unplaced mobile course that may fall anywhere in weeks 1 to 8, with fewer sessions
    // than potential weeks; DomaineCours is not set.
    const auto mobile = [&](int32_t ASeances) {
        return P.NouveauCours([&](TypeCours& c) {
            c.Duree = 1;
            c.Etat = APoser;
            c.CoursMobile = true;
            c.Fractionnement = TypeGenreFractionnement::SansSuperposition;
            c.DomainePotentiel = SemainesRC(1, 8);
            c.NombreSemaines = ASeances;
        });
    };
    const uint32_t prof = Professeur(u"Mobile1"_qs), autre = Professeur(u"Mobile2"_qs);
    const uint32_t simple = mobile(4);
    // One teacher over half of the potential weeks: there is no doubt about who takes weeks 5 to
    // 8, so the relation grows to 1-8.
    P.Relier(simple, prof, SemainesRC(1, 4));
    // Two teachers over week 3 both: which one the missing weeks belong to is unknown.
    const uint32_t doute = mobile(4);
    P.Relier(doute, prof, SemainesRC(1, 3));
    P.Relier(doute, autre, SemainesRC(3, 4));
    const uint32_t fixe = P.NouveauCours([](TypeCours& c) {
        c.Duree = 1;
        c.DomaineCours = c.DomainePotentiel = SemainesRC(1, 8);
        c.NombreSemaines = 8;
    });
    // As short as the relation of the first course against weeks 1 to 8, but the course is fixed,
    // so it must stay at 1 to 4.
    P.Relier(fixe, prof, SemainesRC(1, 4));
    // A mobile child is measured against its parent's potential weeks (a sibling with
    // another teacher keeps the family from compacting).
    const uint32_t pere = mobile(5), fils = mobile(3), frere = mobile(2);
    // The child's own potential weeks are narrowed to exactly those of its relation. Measured
    // against itself it would lack nothing, so growing to 1-8 can only come from the parent's
    // weeks.
    P.Modifier(fils, [](TypeCours& c) { c.DomainePotentiel = SemainesRC(1, 5); });
    P.Relier(fils, autre, SemainesRC(1, 5));
    P.Relier(frere, prof, SemainesRC(1, 8));
    P.Lier(pere, fils);
    P.Lier(pere, frere);

    // Runs once over the whole base, after all the courses are set up, so one pass has to tell
    // apart the ones to mend and the ones to leave.
    ReparerRelationsCoursMobiles(ContexteEnCours(), P.B);
    EXPECT_EQ(SemainesRelations(prof, simple), std::vector<TypeDomaine>{SemainesRC(1, 8)});
    EXPECT_EQ(SemainesRelations(prof, doute), std::vector<TypeDomaine>{SemainesRC(1, 3)});
    EXPECT_EQ(SemainesRelations(autre, doute), std::vector<TypeDomaine>{SemainesRC(3, 4)});
    EXPECT_EQ(SemainesRelations(prof, fixe), std::vector<TypeDomaine>{SemainesRC(1, 4)});
    // A merge of the family would delete the child, and its relations could then no longer be read
    // under this number.
    ASSERT_TRUE(P.Cours->ArticleExiste(fils));
    EXPECT_EQ(SemainesRelations(autre, fils), std::vector<TypeDomaine>{SemainesRC(1, 8)});
}

}  // namespace
}  // namespace orv
