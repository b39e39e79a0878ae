// Booking-request queries on the tiny generated planning: who may act on a request, as
// requester or as recipient; which asked weeks the rooms placed for it cover; the
// resources of its answered course; and what a change of state would break.
#include <gtest/gtest.h>

#include "model/planning/Cours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/RelationsCours.h"
#include "model/queries/RequetesDemandeReservation.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/GenerateurPlanning.h"

using namespace orv;

namespace {

using E = TypeResultatChangementEtatDemande;
using Etat = TypeEtatDemandeReservation;

// The tiny planning, with enough courses for a parent and its two children.
test::TDescriptionPlanning MinusculeAvecParent() {
    // Sixteen courses leave room for the parent course and the two children that the tests read
    // through p.CoursParent and p.CoursEnfants.
    test::TDescriptionPlanning d = test::TDescriptionPlanning::Minuscule();
    d.Tailles.Cours = 16;
    return d;
}

TypeDomaine SemainesDemande(int debut, int fin) {
    TypeDomaine d;
    d.AjouterIntervalle(debut, fin);
    return d;
}

// GoogleTest builds a new fixture for each test, so each one generates its own planning. Courses
// changed, weeks locked or rows added by one test are not seen by the next.
class RequetesDemandes : public ::testing::Test {
protected:
    // Looks an object up in the planning's base by its type. It reads p, so p must already be
    // built when it is called, which matters for the member initialisers below.
    template <class X>
    X* T() const {
        return p.Base->ObjetRequis<X>();
    }
    // Adds a request and returns its number. The row is first given its table defaults, then the
    // fields the tests care about are overwritten. A course of 0 means a request without course.
    uint32_t Demande(uint32_t cours, TypeDomaine semaines, Etat etat = Etat::tdrDemandeAttente,
                     TypeDemandeurDemandeReservation genre = TypeDemandeurDemandeReservation::ddrProfesseur,
                     uint32_t demandeur = 0) {
        TypeDemandeReservation d;
        demandes->InitialiserArticle(&d);
        d.GenreDemandeur = genre;
        // 0 stands for "no requester given" and falls back to the first teacher. A test that asks
        // on behalf of a user must therefore pass both the kind and the number.
        d.NumeroDemandeur = demandeur ? demandeur : p.Professeurs[0];
        d.DomaineDemande = semaines;
        d.EtatDemande = etat;
        d.NumeroCours = cours;
        return demandes->AjouterArticle(d);
    }
    // A room placed in the request's course on those weeks, linked to the request.
    uint32_t SallePlacee(uint32_t demande, uint32_t cours, uint32_t salle, TypeDomaine semaines) {
        // Two rows are written: the room's relation to the course, then the link from the request
        // to that relation. The order matters because the link stores the number the first
        // insertion returns. The number handed back is the link's, not the relation's.
        TypeRelationCours r;
        T<TXiRelationCours>()->InitialiserArticle(&r);
        r.NumeroCours = cours;
        r.NumeroRessource = salle;
        r.Genre = TypeGenreRessource::Salle;
        r.DomaineRelation = semaines;
        TypeRelationDemandeReservationRelationCours l;
        l.NumeroDemandeReservation = demande;
        l.NumeroRelationCours = T<TXiRelationCours>()->AjouterArticle(r);
        return T<TXiRelationDemandeReservationRelationCours>()->AjouterArticle(l);
    }
    // Reads the course into a local copy, lets the callback change it and writes it back. Without
    // the final ModifierArticle the change would stay in the local copy.
    void ChangerCours(uint32_t n, const std::function<void(TypeCours&)>& changer) {
        TypeCours c;
        T<TXiCours>()->LireArticle(n, c);
        changer(c);
        T<TXiCours>()->ModifierArticle(n, c);
    }
    TypeCours Cours(uint32_t n) const {
        TypeCours c;
        T<TXiCours>()->LireArticle(n, c);
        return c;
    }
    // Returns the errors a change of state would cause, in the order the query gives them.
    TypeResultatChangementEtatDemandes Controler(const TCardinalDynArray& d, Etat etat, bool force = false) {
        // The list starts with an error in it, so an empty result shows that the query emptied the
        // list itself and did not merely leave it untouched.
        TypeResultatChangementEtatDemandes erreurs{E::ece_ErreurValidation_AucuneSalle};
        requetes->ControlerChangementEtat(d, etat, force, erreurs);
        return erreurs;
    }

    // Members are initialised in declaration order, and the two pointers below are fetched through
    // p. Moving p after them would make T() read a planning that is not built yet.
    test::TPlanningGenere p = test::GenererPlanning(MinusculeAvecParent());
    TXiDemandeReservation* demandes = T<TXiDemandeReservation>();
    TRequetesDemandeReservation* requetes = T<TRequetesDemandeReservation>();
};

}  // namespace

// Validation checks two things for each request: that its course is placed and that a room answers
// it. One request can therefore give two errors, with the course's always first.
TEST_F(RequetesDemandes, ValidatingReportsAnUnplacedCourseBeforeAMissingRoom) {
    // A parent course is judged through its children, as the next test shows, so the plain case
    // needs a course that is not a parent.
    ASSERT_NE(Cours(p.CoursNonPose).ParenteCours, TypeParenteCours::CoursPere);
    // Three requests, none with a room yet: one for an unplaced course, one for a placed course
    // and one without course.
    const uint32_t nonPose = Demande(p.CoursNonPose, SemainesDemande(1, 10));
    const uint32_t pose = Demande(p.CoursPose, SemainesDemande(1, 10));
    const uint32_t sansCours = Demande(0, SemainesDemande(1, 10));

    // The course is unplaced and no room is linked, so both errors come out, in that order.
    EXPECT_EQ(Controler({nonPose}, Etat::tdrDemandeValidee),
              (TypeResultatChangementEtatDemandes{E::ece_ErreurValidation_CoursNonPlacer,
                                                  E::ece_ErreurValidation_AucuneSalle}));
    // With no course there is no place to check, and the missing room is the one error left.
    EXPECT_EQ(Controler({sansCours}, Etat::tdrDemandeValidee),
              TypeResultatChangementEtatDemandes{E::ece_ErreurValidation_AucuneSalle});
    // Cancelling or refusing a request no room answers breaks nothing, forced or not.
    EXPECT_TRUE(Controler({nonPose}, Etat::tdrDemandeAnnulee).isEmpty());
    EXPECT_TRUE(Controler({nonPose}, Etat::tdrDemandeAnnulee, true).isEmpty());
    EXPECT_TRUE(Controler({nonPose, pose}, Etat::tdrDemandeRefusee).isEmpty());

    // The room covers the weeks of the placed course. This single addition turns the request from
    // refused to accepted for validation, and from free to cancel to needing force.
    SallePlacee(pose, p.CoursPose, p.Salles[0], Cours(p.CoursPose).DomaineCours);
    EXPECT_TRUE(Controler({pose}, Etat::tdrDemandeValidee).isEmpty());
    // Cancelling a request a room answers needs forcing.
    EXPECT_EQ(Controler({pose}, Etat::tdrDemandeAnnulee),
              TypeResultatChangementEtatDemandes{E::ece_ErreurAnnulation_SallePresenteReponse});
    EXPECT_TRUE(Controler({pose}, Etat::tdrDemandeAnnulee, true).isEmpty());
    // Requests in the given order, each with its errors.
    EXPECT_EQ(Controler({pose, sansCours, nonPose}, Etat::tdrDemandeValidee),
              (TypeResultatChangementEtatDemandes{E::ece_ErreurValidation_AucuneSalle,
                                                  E::ece_ErreurValidation_CoursNonPlacer,
                                                  E::ece_ErreurValidation_AucuneSalle}));
    // This list starts empty because the call is expected to throw. The number 999 belongs to no
    // request, and it is fatal here even after a request that passes, whereas DemandesTraitables
    // passes over such a number.
    TypeResultatChangementEtatDemandes erreurs;
    EXPECT_THROW(requetes->ControlerChangementEtat({pose, 999}, Etat::tdrDemandeValidee, false, erreurs),
                 EExceptionArticleInexistant);
}

// For a parent course, what counts is the state of the children whose weeks meet the asked ones.
// Each such child that is not placed adds one error, so the same error can appear twice.
TEST_F(RequetesDemandes, ValidatingForAParentCountsEachUnplacedChildOnTheAskedWeeks) {
    ASSERT_EQ(p.CoursEnfants.size(), 2u);
    const uint32_t aine = p.CoursEnfants[0], cadet = p.CoursEnfants[1];
    // The children share the parent's weeks: a week of the elder only meets the elder.
    const TypeDomaine semainesAine = Cours(aine).DomainePotentiel;
    // A domain holding just the first week of the elder child. The assertion below makes sure the
    // younger child is absent that week, otherwise the one-week request would meet both children.
    TypeDomaine premiere;
    premiere.AjouterSemaine(semainesAine.PremiereSemaine());
    ASSERT_TRUE(premiere.EstDisjoint(Cours(cadet).DomainePotentiel));
    const TypeDomaine toutes = Cours(p.CoursParent).DomaineCours;

    // Each request gets its own room over its own weeks. That keeps the missing-room error out of
    // the lists, so what remains comes from the children alone.
    const uint32_t demande = Demande(p.CoursParent, toutes);
    SallePlacee(demande, p.CoursParent, p.Salles[0], toutes);
    const uint32_t uneSemaine = Demande(p.CoursParent, premiere);
    SallePlacee(uneSemaine, p.CoursParent, p.Salles[0], premiere);
    // Placed children break nothing, whatever the parent's own place.
    EXPECT_TRUE(Controler({demande}, Etat::tdrDemandeValidee).isEmpty());

    // Returns a callback that sets the given state, whichever it is, including the placed one used
    // further down. The state is captured by value because the callback outlives the parameter of
    // the call that made it.
    const auto nonPlace = [](TypeEtatCours etat) { return [etat](TypeCours& c) { c.Etat = etat; }; };
    // Two different states, APoser and EnEchec, and both count as not placed. The request over all
    // weeks meets the two children and gets two errors.
    ChangerCours(aine, nonPlace(APoser));
    ChangerCours(cadet, nonPlace(EnEchec));
    EXPECT_EQ(Controler({demande}, Etat::tdrDemandeValidee),
              (TypeResultatChangementEtatDemandes{E::ece_ErreurValidation_CoursNonPlacer,
                                                  E::ece_ErreurValidation_CoursNonPlacer}));
    // The asked week belongs to the elder only, so the younger child's failure is not counted and
    // one error remains.
    EXPECT_EQ(Controler({uneSemaine}, Etat::tdrDemandeValidee),
              TypeResultatChangementEtatDemandes{E::ece_ErreurValidation_CoursNonPlacer});
    // NonPlacable still counts as unplaced while TjsPose counts as placed, so the same request
    // drops from two errors to one.
    ChangerCours(aine, nonPlace(NonPlacable));
    ChangerCours(cadet, nonPlace(TjsPose));
    EXPECT_EQ(Controler({demande}, Etat::tdrDemandeValidee),
              TypeResultatChangementEtatDemandes{E::ece_ErreurValidation_CoursNonPlacer});
}

// In mode 0 a request is workable when it is pending and was asked by the given teacher or the
// given user. The bits tell why it is not: 2 when it is no longer pending, 4 when someone else
// asked, and 6 when both hold.
TEST_F(RequetesDemandes, AsRequesterOnlyThePendingRequestsOfTheUserOrTeacherAreWorkable) {
    const uint32_t prof = p.Professeurs[0], autreProf = p.Professeurs[1];
    const uint32_t u = p.Utilisateurs[0], autreU = p.Utilisateurs[1];
    const auto parUtilisateur = TypeDemandeurDemandeReservation::ddrUtilisateur;
    const TypeDomaine s = SemainesDemande(2, 3);
    // Each row creates its request while the array is being built, so all six exist before the
    // loop starts. The {} passed as requester kind is the enum's zero value, not the default
    // argument of Demande.
    struct Cas {
        const char* nom;
        uint32_t demande;
        bool traitable;
        uint8_t bits;
    } cas[] = {
        {"pending, asked by the teacher", Demande(0, s, Etat::tdrDemandeAttente), true, 0},
        {"validated", Demande(0, s, Etat::tdrDemandeValidee), false, 2},
        {"another teacher's", Demande(0, s, Etat::tdrDemandeAttente, {}, autreProf), false, 4},
        {"another teacher's, refused", Demande(0, s, Etat::tdrDemandeRefusee, {}, autreProf), false, 6},
        {"pending, asked by the user", Demande(0, s, Etat::tdrDemandeAttente, parUtilisateur, u), true, 0},
        {"another user's", Demande(0, s, Etat::tdrDemandeAttente, parUtilisateur, autreU), false, 4},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // 99 is no expected value, so the cases that expect 0 show that the call writes the bits
        // even when the request is workable.
        uint8_t bits = 99;
        EXPECT_EQ(requetes->DemandesTraitables(0, {c.demande}, prof, u, bits), c.traitable);
        EXPECT_EQ(bits, c.bits);
        // The shorter query must give the same answer as the one that also reports the bits.
        EXPECT_EQ(requetes->ExisteDemandeTraitable(0, {c.demande}, prof, u), c.traitable);
    }
    // The first workable one stops the walk; a number that is no request is passed over;
    // the bits are those of the last request looked at.
    uint8_t bits = 99;
    // Walk: the validated request gives 2, 999 is skipped, then the pending one gives 0 and ends
    // the walk. The last request, which would give 6, is not reached.
    EXPECT_TRUE(requetes->DemandesTraitables(0, {cas[1].demande, 999, cas[0].demande, cas[3].demande}, prof,
                                             u, bits));
    EXPECT_EQ(bits, 0);
    // Here the walk finds no workable request. Another teacher's gives 4, then the validated one
    // gives 2, and 999 changes nothing. The result is 2 and not 6 because the bits are replaced at
    // each request, not added up.
    EXPECT_FALSE(requetes->DemandesTraitables(0, {cas[2].demande, cas[1].demande, 999}, prof, u, bits));
    EXPECT_EQ(bits, 2);
    // Another mode allows nothing.
    EXPECT_FALSE(requetes->DemandesTraitables(2, {cas[0].demande}, prof, u, bits));
}

// The recipient state combines two bits: 1 when the user is not among the recipients and 2 when
// the request is no longer pending. An outsider facing a settled request therefore gets 3, and 0
// means the user may act.
TEST_F(RequetesDemandes, AsRecipientTheUserMustBeNamedDirectlyOrThroughItsGroup) {
    auto* copies = T<TXiCopieUtilisateur>();
    TypeCopieUtilisateur u;
    copies->LireArticle(p.Utilisateurs[0], u);
    // The cases that reach the user through the group need a user that has one.
    ASSERT_NE(u.NoCopieGroupe, 0u);
    const uint32_t seul = p.Utilisateurs[0];
    const TypeAdministre lui{TypeGenreAdministre::User, seul};
    const TypeAdministre sonGroupe{TypeGenreAdministre::Grp, u.NoCopieGroupe};
    const TypeAdministre autre{TypeGenreAdministre::User, p.Utilisateurs[1]};
    // The next number is simply a group other than the user's own, so a match on the kind alone
    // would be caught.
    const TypeAdministre autreGroupe{TypeGenreAdministre::Grp, u.NoCopieGroupe + 1};
    struct Cas {
        const char* nom;
        std::vector<TypeAdministre> destinataires;
        bool nonEnAttente;
        uint8_t etat;
    } cas[] = {
        {"named", {autre, lui}, false, 0},
        {"through the group", {autreGroupe, sonGroupe}, false, 0},
        {"another user and group", {autre, autreGroupe}, false, 1},
        {"nobody", {}, false, 1},
        {"named, no longer pending", {lui}, true, 2},
        {"outside, no longer pending", {autre}, true, 3},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(requetes->EtatDestinataire(c.destinataires, c.nonEnAttente, seul), c.etat);
    }

    // Mode 1 reads the request's recipients and state.
    auto* destinataires = T<TXiRelationDemandeReservationDestinataire>();
    // Both requests name the group and not the user, so mode 1 has to go through the user's group
    // to find the recipient.
    const uint32_t enAttente = Demande(0, SemainesDemande(2, 3));
    const uint32_t validee = Demande(0, SemainesDemande(2, 3), Etat::tdrDemandeValidee);
    for (const uint32_t d : {enAttente, validee}) {
        TypeRelationDemandeReservationDestinataire r{0, d, sonGroupe};
        destinataires->AjouterArticle(r);
    }
    uint8_t bits = 99;
    // The validated request comes first and would give 2. The walk goes on to the pending one,
    // which gives 0. The teacher number can stay 0, since recipients are matched on the user.
    EXPECT_TRUE(requetes->DemandesTraitables(1, {validee, enAttente}, 0, seul, bits));
    EXPECT_EQ(bits, 0);
    // This user is outside the group, so neither request is workable: the validated one would give
    // 3, then the pending one gives 1, which is the value kept.
    TypeCopieUtilisateur horsGroupe{0, 0, "Hors", "Groupe", 0};
    EXPECT_FALSE(
        requetes->DemandesTraitables(1, {validee, enAttente}, 0, copies->AjouterArticle(horsGroupe), bits));
    EXPECT_EQ(bits, 1);
}

// Being a recipient can also come from the user's rights in the user base, not just from the
// request's list. The list used here names a third person, so it cannot be what lets the
// supervisor through.
TEST_F(RequetesDemandes, AnAdministratorOfThePlanningInServiceIsAlwaysARecipient) {
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.Enregistrer(utilisateurs.Profil("Planning", "8080"));
    auto* copies = T<TXiCopieUtilisateur>();
    // The second field ties the planning's copy of a user to that user's number in the user base.
    // The supervisor and the ordinary user differ by that link.
    TypeCopieUtilisateur superviseur{0, utilisateurs.Utilisateurs().NumeroSuperviseur(), "Super", "", 0};
    const uint32_t copie = copies->AjouterArticle(superviseur);
    TypeCopieUtilisateur simple{0, utilisateurs.Utilisateur("Simple"), "Simple", "", 0};
    const uint32_t copieSimple = copies->AjouterArticle(simple);
    const std::vector<TypeAdministre> autres{{TypeGenreAdministre::User, p.Utilisateurs[1]}};

    EXPECT_EQ(requetes->EtatDestinataire(autres, false, copie), 0);
    // Administrator rights replace the missing recipient, not the state: a request no longer
    // pending still gives 2.
    EXPECT_EQ(requetes->EtatDestinataire(autres, true, copie), 2);
    EXPECT_EQ(requetes->EtatDestinataire(autres, false, copieSimple), 1);
}

// The unsatisfied weeks are the course's weeks, cut to the asked ones, less the weeks of the rooms
// linked to the request. The test adds rooms step by step and compares the result with that
// formula.
TEST_F(RequetesDemandes, TheUnsatisfiedWeeksAreTheAskedCourseWeeksNoPlacedRoomCovers) {
    const TypeCours pose = Cours(p.CoursPose);
    // A placed course counts by DomaineCours. An unplaced one takes another path, checked at the
    // end.
    ASSERT_TRUE(EtatCoursPlace(pose.Etat));
    const TypeDomaine demandees = SemainesDemande(3, 40);
    const uint32_t d = Demande(p.CoursPose, demandees);
    TypeDomaine satisfait, nonSatisfait, horsVerrou;

    requetes->DomaineNonSatisfait(d, nonSatisfait);
    EXPECT_EQ(nonSatisfait, pose.DomaineCours * demandees);
    // There must be weeks left to satisfy, or the subtractions below would compare empty domains.
    ASSERT_FALSE(nonSatisfait.EstVide());

    // A room over weeks 1 to 5, some outside the course: only the course's weeks count.
    TypeDomaine salle = SemainesDemande(1, 5);
    SallePlacee(d, p.CoursPose, p.Salles[0], salle);
    requetes->DomaineSatisfait(d, satisfait);
    // The satisfied weeks are cut to the course but not to the asked weeks. The request asks from
    // week 3, yet weeks 1 and 2 of the room still count here if the course runs then.
    EXPECT_EQ(satisfait, salle * pose.DomaineCours);
    // Of the room's weeks 1 to 5, only 3 to 5 can reduce this result, because the request starts
    // at week 3.
    requetes->DomaineNonSatisfait(d, nonSatisfait);
    EXPECT_EQ(nonSatisfait, pose.DomaineCours * demandees - salle);

    // The locked weeks are left out of the asked weeks.
    T<TParametresTemps>()->SetDomaineVerrouillage(SemainesDemande(6, 20));
    // What was left lies within weeks 6 to 40. With weeks 6 to 20 locked, only weeks from 21 to 40
    // can remain.
    requetes->DomaineNonSatisfaitHorsVerrouillage(SemainesDemande(1, 52), d, horsVerrou);
    EXPECT_EQ(horsVerrou, nonSatisfait - SemainesDemande(6, 20));

    // Rooms over all its weeks satisfy it; a request without course has nothing to satisfy.
    SallePlacee(d, p.CoursPose, p.Salles[1], pose.DomaineCours);
    // Both rooms are now linked to the request, and the second alone covers the whole course, so
    // no week is left.
    requetes->DomaineNonSatisfait(d, nonSatisfait);
    EXPECT_TRUE(nonSatisfait.EstVide());
    requetes->DomaineNonSatisfait(Demande(0, demandees), nonSatisfait);
    EXPECT_TRUE(nonSatisfait.EstVide());
    // A request without course gives an empty domain, but a number that is no request throws.
    EXPECT_THROW(requetes->DomaineNonSatisfait(999, nonSatisfait), EExceptionArticleInexistant);

    // An unplaced course counts by the weeks it is wanted.
    const TypeCours nonPose = Cours(p.CoursNonPose);
    const uint32_t attente = Demande(p.CoursNonPose, demandees);
    requetes->DomaineNonSatisfait(attente, nonSatisfait);
    // The course has no place yet, so its potential weeks take the part of its actual ones. No
    // room is linked, so nothing is subtracted.
    EXPECT_EQ(nonSatisfait, nonPose.DomainePotentiel * demandees);
}

// A request reaches its answered course through its HistoriqueCours field, and that history has
// its own resource links. The initial rooms hang on the request directly, so the two queries
// follow different paths.
TEST_F(RequetesDemandes, TheAnsweredCourseGivesItsResourcesOfTheAskedKinds) {
    auto* historiques = T<TXiDemandeReservationHistoriqueCours>();
    auto* ressourcesHistorique = T<TXiRelationDemandeReservationHistoriqueCoursRessource>();
    auto* sallesInitiales = T<TXiRelationDemandeReservationSalleInitiale>();
    TypeDemandeReservationHistoriqueCours h;
    historiques->InitialiserArticle(&h);
    const uint32_t historique = historiques->AjouterArticle(h);
    const uint32_t d = Demande(0, SemainesDemande(1, 2));
    const uint32_t sansHistorique = Demande(0, SemainesDemande(1, 2));
    // The request is read, pointed at the history and written back. The other request keeps its
    // default and stands for one that has no history.
    TypeDemandeReservation r;
    demandes->LireArticle(d, r);
    r.HistoriqueCours = historique;
    demandes->ModifierArticle(d, r);
    // The query answers with the numbers of the links, not of the resources, so those are what the
    // test keeps.
    std::vector<uint32_t> liens;
    // The teacher sits between the two rooms, so asking for rooms only must drop the middle link
    // and still go on to the third.
    for (const uint32_t ressource : {p.Salles[1], p.Professeurs[0], p.Salles[0]}) {
        TypeRelationDemandeReservationHistoriqueCoursRessource l{0, historique, ressource,
                                                                 SemainesDemande(1, 2)};
        liens.push_back(ressourcesHistorique->AjouterArticle(l));
    }
    // The set starts with 42, which must be gone afterwards: the query replaces the content of the
    // set and does not add to it.
    TypeEnsembleCardinal resultat{42};
    requetes->GetRelationsHistoriqueDeDemande(d, {TypeGenreRessource::Salle}, resultat);
    EXPECT_EQ(resultat, (TypeEnsembleCardinal{liens[0], liens[2]}));
    requetes->GetRelationsHistoriqueDeDemande(d, {TypeGenreRessource::Salle, TypeGenreRessource::Professeur},
                                              resultat);
    EXPECT_EQ(resultat, (TypeEnsembleCardinal{liens[0], liens[1], liens[2]}));
    // Both a request without history and a number that is no request give an empty set. Neither
    // throws, unlike DomaineNonSatisfait.
    for (const uint32_t sans : {sansHistorique, 999u}) {
        requetes->GetRelationsHistoriqueDeDemande(sans, {TypeGenreRessource::Salle}, resultat);
        EXPECT_EQ(resultat.Count(), 0);
    }

    // The rooms are added in reverse order of the generated list, and the expected set is written
    // lowest first.
    for (const uint32_t salle : {p.Salles[2], p.Salles[0]}) {
        TypeRelationDemandeReservationSalleInitiale l{0, d, salle,
                                                      TypeEtatRessourceDemande::erd_InitialLibre};
        sallesInitiales->AjouterArticle(l);
    }
    // This query gives the room numbers themselves, where the previous one gave link numbers.
    requetes->GetSallesInitialesDeDemande(d, resultat);
    EXPECT_EQ(resultat,
              (TypeEnsembleCardinal{std::min(p.Salles[0], p.Salles[2]), std::max(p.Salles[0], p.Salles[2])}));
    requetes->GetSallesInitialesDeDemande(sansHistorique, resultat);
    EXPECT_EQ(resultat.Count(), 0);
}
