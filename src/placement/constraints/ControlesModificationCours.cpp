/*
 * Decides whether a change to a course's weeks, session count or duration may go ahead, marks the
 * weeks modified for linked resources, and mends the relations of mobile courses. The limits come
 * from one function, which the existence test calls again as its working copy of the course
 * evolves. The duration test relies on a search for the longest possible duration that reads the
 * traversal's current course, so the traversal must be positioned first. The marking functions
 * funnel into the one for a single relation, which goes through a service. The repair works
 * directly on the base's tables and also changes them through a service.
 */
#include "placement/constraints/ControlesModificationCours.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/IServiceCours.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "placement/constraints/PlacementCours.h"
#include "placement/engine/Diagnostics.h"
#include "placement/model/AppelsLocauxServices.h"
#include "placement/model/ParenteCours.h"
#include "placement/ops/Parcours.h"
#include "placement/ops/RessourcesLiees.h"

namespace orv {

namespace {

bool DomainesSeRencontrent(TypeDomaine A, TypeDomaine B) {
    return !A.EstDisjoint(B);
}

// Without time parameters no week counts as locked, so the limits below are then not narrowed by
// locking.
TypeDomaine SemainesVerrouilleesBase(TParcoursPlanning& AParcours) {
    const auto* temps = AParcours.Base().Objet<TParametresTemps>();
    return temps ? temps->DomaineVerrouillage() : cDomaineVide;
}

// The parent of a child course (nil for any other course or a child without its link).
const TypeCours* PereDuCoursControle(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                     const TypeCours& ACours, uint32_t* ANumeroPere = nullptr) {
    if (ACours.ParenteCours != TypeParenteCours::CoursFils) return nullptr;
    // The number is handed out before the record is looked up: a caller can receive a non-zero
    // parent number together with a nil pointer. For a course that is not a child, the caller's
    // variable is left as it was.
    const uint32_t pere = AParcours.TableRelationsParente().GetCoursPere(ANumeroCours);
    if (ANumeroPere) *ANumeroPere = pere;
    return pere ? AParcours.TableCours().GetPointeurArticle(pere, TModeArticleAbsent::Nul) : nullptr;
}

std::vector<uint32_t> FilsDuCoursControle(TParcoursPlanning& AParcours, uint32_t APere) {
    std::vector<uint32_t> fils;
    AParcours.TableRelationsParente().ListerCoursFils(APere, fils);
    return fils;
}

}  // namespace

// Takes the course's own state from ACours, not from the table, so that a tester can pass a
// modified copy; the parent and the other children are read from the tables. A count of 0 in the
// result makes the existence test refuse that kind of change, while the authorised domains bound
// both additions and removals.
TypeLimitesModificationCours LimitesModificationCours(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                                      const TypeCours& ACours) {
    TypeLimitesModificationCours l;
    const TypeDomaine verrou = SemainesVerrouilleesBase(AParcours);
    const bool pere = ACours.ParenteCours == TypeParenteCours::CoursPere;
    const bool fils = ACours.ParenteCours == TypeParenteCours::CoursFils;
    uint32_t numeroPere = 0;
    const TypeCours* p = PereDuCoursControle(AParcours, ANumeroCours, ACours, &numeroPere);
    const TypeDomaine domainePere = p ? p->DomaineCours : cDomaineVide;
    std::vector<uint32_t> enfants;
    if (pere) enfants = FilsDuCoursControle(AParcours, ANumeroCours);
    TXiCours& table = AParcours.TableCours();

    // A parent counts its children here, so a mobile parent without children ends with 0 and its
    // potential weeks cannot be changed.
    if (ACours.CoursMobile) l.NombrePourDomainePotentiel = pere ? int32_t(enfants.size()) : 1;
    // A mobile course that is not a child may not touch the potential of weeks it occupies: with
    // weeks 3 and 4 occupied and week 1 locked, all weeks but 1, 3 and 4 are open to change. In
    // the other cases the parent's weeks are excluded instead, an empty set when there is no
    // parent record.
    l.DomainePotentielAutorise = ACours.CoursMobile && !fils ? cDomainePlein - verrou - ACours.DomaineCours
                                                             : cDomainePlein - domainePere - verrou;

    // A course without weeks gets no count here, which leaves nothing to remove from or add to.
    if (!ACours.DomaineCours.EstVide()) {
        if (!pere) {
            l.NombrePourDomaineCours = 1;
        } else if (!ACours.CoursMobile) {
            l.NombrePourDomaineCours = int32_t(enfants.size());
        } else {
            // For a mobile parent only the placed children count; for a fixed one, just above, all
            // of them do.
            for (uint32_t f : enfants)
                if (const TypeCours* c = table.GetPointeurArticle(f, TModeArticleAbsent::Nul);
                    c && EtatCoursPlace(c->Etat))
                    ++l.NombrePourDomaineCours;
        }
    }
    // A parent's weeks are not changed directly. A child that is not superposable may not take
    // weeks its parent already has, except its own, which are added back so that they can still be
    // removed. Example for a mobile child: potential 1 to 6, parent on 2, 3 and 5, child on 3,
    // week 1 locked gives {1, 4, 6} + {3} - {1} = {3, 4, 6}.
    if (pere || ACours.DomaineCours.EstVide())
        l.DomaineCoursAutorise = cDomaineVide;
    else if (!fils || ACours.Fractionnement == TypeGenreFractionnement::Superposable)
        l.DomaineCoursAutorise = (ACours.CoursMobile ? ACours.DomainePotentiel : cDomainePlein) - verrou;
    else if (ACours.CoursMobile)
        l.DomaineCoursAutorise = ((ACours.DomainePotentiel - domainePere) + ACours.DomaineCours) - verrou;
    else
        l.DomaineCoursAutorise = ((cDomainePlein - domainePere) + ACours.DomaineCours) - verrou;

    // Equal bounds freeze a parent's session count.
    if (pere) {
        l.MinimumSeances = l.MaximumSeances = ACours.NombreSemaines;
    } else {
        // A placed course cannot have fewer sessions than the weeks it occupies; an unplaced one
        // can go down to a single session.
        l.MinimumSeances = EtatCoursPlace(ACours.Etat) ? ACours.DomaineCours.NombreSemaines() : 1;
        l.MaximumSeances = cNombreMaxSeancesCours;
        // The siblings' sessions come off the ceiling: two siblings with 4 and 3 sessions lower it
        // by 7. The course itself is skipped by number, since its sessions are what is being
        // decided.
        if (fils && numeroPere != 0)
            for (uint32_t f : FilsDuCoursControle(AParcours, numeroPere))
                if (f != ANumeroCours)
                    if (const TypeCours* c = table.GetPointeurArticle(f, TModeArticleAbsent::Nul))
                        l.MaximumSeances -= c->NombreSemaines;
    }
    return l;
}

// The steps read and change a copy of the course only: later limits see the earlier
// steps through it, and nothing is written, so no intermediate state is stamped, journalled
// or sent to clients, and the record stays byte for byte what it was.
int32_t TesterModificationExistenceCours(TParcoursPlanning& AParcours, TypeParamModifExistenceCours& AParam,
                                         bool AConserverReduction) {
    // The course tested is the traversal's current one; an absent record is refused.
    const uint32_t n = AParcours.CoursCourant();
    const TypeCours* lu = AParcours.TableCours().GetPointeurArticle(n, TModeArticleAbsent::Nul);
    if (!lu) return cModifExistenceRefusee;
    TypeCours p = *lu;
    // The steps narrow the requested weeks in AParam to those that really change. This copy lets
    // the end of the function give the caller its request back untouched.
    const TypeParamModifExistenceCours original = AParam;
    TypeParamModifExistenceCours& r = AParam;
    // The steps run inside a lambda so that each early return still reaches the restoration of
    // AParam after it.
    const int32_t code = [&]() -> int32_t {
        if (TParenteCours(AParcours).CoursEstProtege(n)) return cModifExistenceRefusee;
        // The parent's potential weeks the other children may still take, and their occurrences.
        TypeDomaine E;
        int32_t A = 0;
        if (const TypeCours* pere = PereDuCoursControle(AParcours, n, p)) {
            // Both values are fixed before the steps change the copy. With a parent of 10 sessions
            // and a child of 4, A is 6. For a course without a parent, A stays 0 and only its own
            // potential counts in the test below.
            E = pere->DomainePotentiel - p.DomainePotentiel;
            A = pere->NombreSemaines - p.NombreSemaines;
        }
        // With locking active, a course in this state is refused whatever the request holds.
        if (p.Etat == Impose && r.LeVerrouillageEstActif) return cModifExistenceRefusee;
        const bool superposable = p.Fractionnement == TypeGenreFractionnement::Superposable;
        // Compares the weeks available with the sessions to fit in. Say the parent has 12
        // potential weeks and 10 sessions, and the child 5 of those weeks and 4 sessions: E has 7
        // weeks and A is 6. If the child drops to 2 potential weeks, 7 + 2 = 9 is less than 6 + 4
        // = 10, so the potential is insufficient. The copy is captured by reference, so the test
        // sees the steps already applied.
        const auto potentielInsuffisant = [&](int32_t ASeances) {
            return !superposable && (E + p.DomainePotentiel).NombreSemaines() < A + ASeances;
        };
        int32_t reponse = cModifExistenceSansChangement;

        // Potential weeks are added first so that course weeks added further down may fall in
        // them.
        if (!r.DPAAjouter.EstVide()) {
            const TypeLimitesModificationCours l = LimitesModificationCours(AParcours, n, p);
            if (l.NombrePourDomainePotentiel == 0) return cModifExistenceRefusee;
            // Weeks already in the potential are dropped before the check, so asking for them
            // again is neither refused nor counted as a change.
            r.DPAAjouter = r.DPAAjouter - p.DomainePotentiel;
            if (!(r.DPAAjouter <= l.DomainePotentielAutorise)) return cModifExistenceRefusee;
            p.DomainePotentiel = p.DomainePotentiel + r.DPAAjouter;
            if (!r.DPAAjouter.EstVide()) reponse = cModifExistenceAutorisee;
        }

        TypeLimitesModificationCours limites;
        bool limitesCalculees = false;
        if (!r.DCAEnlever.EstVide()) {
            limites = LimitesModificationCours(AParcours, n, p);
            limitesCalculees = true;
            if (limites.NombrePourDomaineCours == 0) return cModifExistenceRefusee;
            r.DCAEnlever = r.DCAEnlever * p.DomaineCours;
            if (!(r.DCAEnlever <= limites.DomaineCoursAutorise)) return cModifExistenceRefusee;
            // Losing every week is accepted only when others are added in the same request;
            // otherwise the answer depends on whether a period is being replaced.
            if (r.DCAEnlever == p.DomaineCours && r.DCAAjouter.EstVide())
                return r.RemplacementPeriode ? cModifExistenceRefusee : cModifExistenceDomaineVide;
            p.DomaineCours = p.DomaineCours - r.DCAEnlever;
            // The session count follows the remaining weeks, as the later steps compare against
            // it.
            p.NombreSemaines = p.DomaineCours.NombreSemaines();
            if (!r.DCAEnlever.EstVide()) reponse = cModifExistenceAutorisee;
        }

        if (!r.DCAAjouter.EstVide()) {
            // The limits before the removal: a replacement of every week stays possible.
            if (!limitesCalculees) limites = LimitesModificationCours(AParcours, n, p);
            if (limites.NombrePourDomaineCours == 0) return cModifExistenceRefusee;
            // The subtraction uses the weeks left after the removal. Moving a course from weeks 3
            // and 4 to 5 and 6 empties the copy first, then adds both; limits computed on the
            // emptied copy would authorise no week at all.
            r.DCAAjouter = r.DCAAjouter - p.DomaineCours;
            if (!(r.DCAAjouter <= limites.DomaineCoursAutorise)) return cModifExistenceRefusee;
            p.DomaineCours = p.DomaineCours + r.DCAAjouter;
            if (p.DomaineCours.NombreSemaines() > limites.MaximumSeances) return cModifExistenceRefusee;
            if (p.DomaineCours.EstVide()) return cModifExistenceRefusee;
            // Only a mobile course has to keep its weeks within a sufficient potential.
            if (p.CoursMobile && potentielInsuffisant(p.DomaineCours.NombreSemaines()))
                return cModifExistencePotentielInsuffisant;
            if (!r.DCAAjouter.EstVide()) reponse = cModifExistenceAutorisee;
        }

        // Zero, or the count the copy already has, means that no change of count is requested.
        if (r.NouvNbSeances > 0 && r.NouvNbSeances != p.NombreSemaines) {
            const TypeLimitesModificationCours l = LimitesModificationCours(AParcours, n, p);
            const int32_t s = r.NouvNbSeances;
            if (s < l.MinimumSeances || s > l.MaximumSeances) return cModifExistenceRefusee;
            // A fixed course needs at least as many sessions as it has weeks, even when its state
            // gives a lower minimum.
            if (s < p.DomaineCours.NombreSemaines() && !p.CoursMobile)
                return cModifExistenceSeancesInsuffisantes;
            if (potentielInsuffisant(s)) return cModifExistencePotentielInsuffisant;
            p.NombreSemaines = s;
            reponse = cModifExistenceAutorisee;
        }

        // Potential weeks are removed last because the limits depend on the final course weeks. If
        // a mobile course that is not a child moves from week 5 to week 8 in the same request,
        // week 5 can now leave the potential and week 8 cannot.
        if (!r.DPAEnlever.EstVide()) {
            const TypeLimitesModificationCours l = LimitesModificationCours(AParcours, n, p);
            if (l.NombrePourDomainePotentiel == 0) return cModifExistenceRefusee;
            r.DPAEnlever = r.DPAEnlever * p.DomainePotentiel;
            if (!(r.DPAEnlever <= l.DomainePotentielAutorise)) return cModifExistenceRefusee;
            if (r.DPAEnlever == p.DomainePotentiel) return cModifExistenceDomaineVide;
            p.DomainePotentiel = p.DomainePotentiel - r.DPAEnlever;
            // The potential left must hold the requested count, or the copy's own count when none
            // was requested.
            if (potentielInsuffisant(r.NouvNbSeances != 0 ? r.NouvNbSeances : p.NombreSemaines))
                return cModifExistencePotentielInsuffisant;
            if (!r.DPAEnlever.EstVide()) reponse = cModifExistenceAutorisee;
        }
        return reponse;
    }();
    // Unless the caller asked to keep the narrowed weeks, it finds its request as it sent it,
    // whatever the code returned.
    if (!AConserverReduction) AParam = original;
    return code;
}

// Gives the longest duration the current course can reach by growing towards the start of the day
// (AParLeHaut) or towards its end. Both bounds start at a whole day and each placed course
// examined can only lower them, so an unplaced course keeps the whole day.
int32_t DureeMaxCours(TParcoursPlanning& AParcours, bool AParLeHaut, bool AStrict, TypeDomaine ADomaine) {
    TBaseXiOV& base = AParcours.Base();
    const auto* temps = base.Objet<TParametresTemps>();
    // At least 1, because the place is divided by it below. Without time parameters nbPlaces is 0,
    // so no course passes the range check.
    const int32_t placesParJour = temps ? std::max(1, temps->PlacesParJour()) : 1;
    const uint32_t nbPlaces = temps ? uint32_t(temps->NombrePlacesSemaine()) : 0;
    int32_t versDebut = placesParJour, versFin = placesParJour;
    // What stops a course from growing when unavailable places are allowed: other courses.
    const TypeDiagnostics occupations{DOccupe, DOccupeVerrouille, DOccupeVerrouilleSouple, DOccupeProtege,
                                      DGroupeSature};

    const auto calculer = [&](uint32_t ACours) {
        const TypeCours* c = AParcours.TableCours().GetPointeurArticle(ACours, TModeArticleAbsent::Nul);
        if (!c || !EtatCoursPlace(c->Etat) || c->Place < 0 || uint32_t(c->Place) >= nbPlaces) return;
        const TypeCours cours = *c;
        const TypeDomaine semaines = cours.DomaineCours * ADomaine;
        // A course with no week in ADomaine is not evaluated and caps both bounds at its present
        // duration: it cannot grow.
        if (semaines.EstVide()) {
            versDebut = std::min(versDebut, cours.Duree);
            versFin = std::min(versFin, cours.Duree);
            return;
        }
        TValPlaces valeurs(nbPlaces);
        std::optional<TDiagnostics> diagnostics;
        // Diagnostics are gathered only when unavailable places are allowed, since the cause of a
        // refusal then has to be known; the strict mode needs just the impossible weeks.
        if (!AStrict) diagnostics.emplace(nbPlaces, &base);
        TypeResultatEvaluationCours resultat;
        EvaluerPlacesCoursSurDomaine(base, ACours, semaines, 0, &valeurs,
                                     diagnostics ? &*diagnostics : nullptr, false, true, false, false,
                                     TypeDomaine{}, TypeDomaine{}, {}, resultat);
        const auto impossible = [&](int32_t APlace) {
            const auto place = uint32_t(APlace);
            if (AStrict) return DomainesSeRencontrent(valeurs.DomaineImpossible(place), cours.DomaineCours);
            return diagnostics->DiagnosticsCumulSurDomainePlaceParDomaine(place, semaines)
                .Rencontre(occupations);
        };
        // Slides the start one place at a time until an obstacle or the edge of the day; each free
        // start adds one place to the duration. With 10 places a day, a course of 2 at place 23
        // has its day starting at 20: at most 3 starts before it (22 to 20) and 5 after it (24 to
        // 28), hence durations of up to 5 and 7.
        const int32_t debutJour = cours.Place / placesParJour * placesParJour;
        int32_t haut = 0;
        for (int32_t q = cours.Place - 1; q >= debutJour && !impossible(q); --q) ++haut;
        int32_t bas = 0;
        for (int32_t q = cours.Place + 1; q <= debutJour + placesParJour - cours.Duree && !impossible(q); ++q)
            ++bas;
        versDebut = std::min(versDebut, cours.Duree + haut);
        versFin = std::min(versFin, cours.Duree + bas);
    };

    const uint32_t n = AParcours.CoursCourant();
    const TypeCours* c = AParcours.TableCours().GetPointeurArticle(n, TModeArticleAbsent::Nul);
    if (c && c->ParenteCours == TypeParenteCours::CoursPere) {
        // The children share the bounds, so the most constrained one decides for the parent.
        for (uint32_t f : FilsDuCoursControle(AParcours, n)) calculer(f);
    } else if (c) {
        calculer(n);
    }
    return AParLeHaut ? versDebut : versFin;
}

int32_t TesterModificationDureeCours(TParcoursPlanning& AParcours, uint32_t ACours, int32_t ADuree,
                                     bool AParLeHaut, TypeDomaine ADomaine, bool AAutoriseSurIndisp,
                                     const TypeAppelant& AAppelant) {
    const TypeCours* lu = AParcours.TableCours().GetPointeurArticle(ACours, TModeArticleAbsent::Nul);
    if (!lu) return cModifDureeCoursInexistant;
    if (!DroitModifierDesCours(AAppelant)) return cModifDureeDroitsInsuffisants;
    const auto* temps = AParcours.Base().Objet<TParametresTemps>();
    // Checked before the search: a duration must be positive and fit in one day.
    if (ADuree <= 0 || !temps || ADuree > temps->PlacesParJour()) return cModifDureeHorsJournee;
    if (TParenteCours(AParcours).CoursEstProtege(ACours)) return cModifDureeCoursProtege;
    const TypeCours c = *lu;
    {
        // DureeMaxCours works on the current course, so the traversal is moved to ACours inside
        // this block, whose end closes the TSauvegarde. Allowing unavailable places turns the
        // strict mode off, and then only occupations by other courses limit the growth.
        TParcoursPlanning::TSauvegarde sauvegarde(AParcours);
        AParcours.PositionnerCours(ACours);
        if (DureeMaxCours(AParcours, AParLeHaut, !AAutoriseSurIndisp, ADomaine) < ADuree)
            return cModifDureeTropLongue;
    }
    const bool pere = c.ParenteCours == TypeParenteCours::CoursPere;
    // A child always qualifies. Otherwise the weeks compared are the potential for an unplaced
    // course, unless it is superposable, and the actual weeks for a placed course or a parent.
    // Meeting ADomaine in one week is enough: an unplaced course with potential 1 to 10 and
    // ADomaine {3} gives cModifDureeFractionnement. A placed course outside ADomaine gets here
    // only if it does not grow, as DureeMaxCours caps it at its duration.
    const bool concerne =
        c.ParenteCours == TypeParenteCours::CoursFils ||
        (!pere && !EtatCoursPlace(c.Etat) && c.Fractionnement != TypeGenreFractionnement::Superposable &&
         DomainesSeRencontrent(c.DomainePotentiel, ADomaine)) ||
        ((pere || EtatCoursPlace(c.Etat)) && DomainesSeRencontrent(c.DomaineCours, ADomaine));
    return concerne ? cModifDureeFractionnement : cModifDureeAutorisee;
}

void MarquerDomaineModifieRelation(TParcoursPlanning& AParcours, uint32_t ANumeroRelation,
                                   const TypeMarquageDomaineModifie& AMarquage, bool AForce) {
    const TypeRelationCours* rel =
        AParcours.TableRelationsCours().GetPointeurArticle(ANumeroRelation, TModeArticleAbsent::Nul);
    if (!rel) return;
    const TypeRelationCours relation = *rel;
    // Unless forced, a relation of an absent or unplaced course marks nothing.
    if (!AForce) {
        const TypeCours* c =
            AParcours.TableCours().GetPointeurArticle(relation.NumeroCours, TModeArticleAbsent::Nul);
        if (!c || !EtatCoursPlace(c->Etat)) return;
    }
    TypeDomaine semaines;
    // Kind 1 marks all the relation's weeks, kind 0 only those shared with the given domain, and
    // other kinds mark nothing.
    if (AMarquage.Genre == 1)
        semaines = relation.DomaineRelation;
    else if (AMarquage.Genre == 0)
        semaines = relation.DomaineRelation * AMarquage.Domaine;
    else
        return;
    TCardinalDynArray liees;
    // The marks go to the resources this list returns; the relation's own resource is marked only
    // if it is among them.
    ListeRessourcesLieesSelon(relation.NumeroRessource, true, false, liees, &AParcours.Base());
    for (uint32_t r : liees)
        MettreAJourDomaineModifieParService(AParcours.Appel(), AParcours.Base(), r, true, semaines);
}

void MarquerDomaineModifieRelationCourante(TParcoursPlanning& AParcours,
                                           const TypeMarquageDomaineModifie& AMarquage, bool AForce) {
    MarquerDomaineModifieRelation(AParcours, AParcours.RelationCoursCourante(), AMarquage, AForce);
}

void MarquerDomaineModifieCours(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                const TypeMarquageDomaineModifie& AMarquage, bool AForce) {
    const TypeCours* c = AParcours.TableCours().GetPointeurArticle(ANumeroCours, TModeArticleAbsent::Nul);
    // The state is checked once here, which is why the relations below are marked with AForce set
    // to true.
    if (!c || (!AForce && !EtatCoursPlace(c->Etat))) return;
    const TypeDomaine domaineCours = c->DomaineCours;
    std::vector<uint32_t> relations;
    AParcours.TableRelationsCours().ListerRelationsDuCours(ANumeroCours, relations);
    for (uint32_t r : relations) {
        const TypeRelationCours* rel =
            AParcours.TableRelationsCours().GetPointeurArticle(r, TModeArticleAbsent::Nul);
        // A relation sharing no week with the course's actual weeks is skipped.
        if (rel && DomainesSeRencontrent(rel->DomaineRelation, domaineCours))
            MarquerDomaineModifieRelation(AParcours, r, AMarquage, true);
    }
}

void MarquerDomaineModifieCoursCourant(TParcoursPlanning& AParcours,
                                       const TypeMarquageDomaineModifie& AMarquage, bool AForce) {
    MarquerDomaineModifieCours(AParcours, AParcours.CoursCourant(), AMarquage, AForce);
}

void MarquerDomaineModifieTableauCours(TParcoursPlanning& AParcours, const TCardinalDynArray& ACours) {
    // Without force, so unplaced courses in the array are passed over.
    for (uint32_t n : ACours) MarquerDomaineModifieCours(AParcours, n, TypeMarquageDomaineModifie{}, false);
}

// Weeks common to the current course and its children: the course weeks when ALequel is 1, the
// potential weeks for any other value. A parent on 1 to 6 with children on 1 to 4 and 3 to 6 gives
// {3, 4}. Without children the result is the course's own domain, and an absent child does not
// narrow it.
TypeDomaine IntersectionDomainesCoursFils(TParcoursPlanning& AParcours, int32_t ALequel) {
    const uint32_t n = AParcours.CoursCourant();
    const TypeCours* pere = AParcours.TableCours().GetPointeurArticle(n, TModeArticleAbsent::Nul);
    if (!pere) return cDomaineVide;
    const auto domaine = [&](const TypeCours& c) {
        return ALequel == 1 ? c.DomaineCours : c.DomainePotentiel;
    };
    TypeDomaine resultat = domaine(*pere);
    for (uint32_t f : FilsDuCoursControle(AParcours, n)) {
        if (resultat.EstVide()) break;
        if (const TypeCours* c = AParcours.TableCours().GetPointeurArticle(f, TModeArticleAbsent::Nul))
            resultat = resultat * domaine(*c);
    }
    return resultat;
}

namespace {

// The kinds within which two relations of one course may not share a week.
int32_t CategorieRelation(TypeGenreRessource AGenre) {
    // The result indexes the array of five domains in ReparerRelationsCoursMobiles, so a new
    // category needs a larger array there.
    switch (AGenre) {
        case TypeGenreRessource::Professeur:
            return 0;
        case TypeGenreRessource::Groupe:
            return 1;
        case TypeGenreRessource::Classe:
        case TypeGenreRessource::TD:
        case TypeGenreRessource::Option:
            return 2;
        case TypeGenreRessource::Salle:
            return 3;
    }
    return 4;
}

}  // namespace

// Works in two passes: it lists the courses whose relations together do not cover exactly the
// reference potential, then asks the service to extend each of their resources over it.
void ReparerRelationsCoursMobiles(const TContexteAppel& AAppel, TBaseXiOV& ABase) {
    auto* cours = ABase.Objet<TXiCours>();
    auto* relations = ABase.Objet<TXiRelationCours>();
    auto* parente = ABase.Objet<TXiRelationParenteCours>();
    // The parent table may be missing: a child is then compared with its own potential.
    if (!cours || !relations) return;
    // The reference for a mobile child is its parent's potential, falling back on its own when the
    // parent cannot be found.
    const auto potentielDeReference = [&](uint32_t n, const TypeCours& c) {
        if (c.ParenteCours != TypeParenteCours::CoursFils || !c.CoursMobile || !parente)
            return c.DomainePotentiel;
        const TypeCours* pere = cours->GetPointeurArticle(parente->GetCoursPere(n), TModeArticleAbsent::Nul);
        return pere ? pere->DomainePotentiel : c.DomainePotentiel;
    };
    // The courses to mend are listed first: mending one changes no other's relations.
    std::vector<uint32_t> aReparer;
    for (const uint32_t n : cours->ListeNumeros()) {
        const TypeCours& c = *cours->GetPointeurArticleExistant(n);
        if (c.ParenteCours == TypeParenteCours::CoursPere) continue;
        std::vector<uint32_t> liste;
        relations->ListerRelationsDuCours(n, liste);
        TypeDomaine reunion;
        for (const uint32_t r : liste)
            reunion = reunion + relations->GetPointeurArticleExistant(r)->DomaineRelation;
        // Fixed courses can be listed here too; the second pass drops them.
        if (reunion != potentielDeReference(n, c)) aReparer.push_back(n);
    }
    for (const uint32_t n : aReparer) {
        const TypeCours* lu = cours->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!lu || !lu->CoursMobile || lu->ParenteCours == TypeParenteCours::CoursPere) continue;
        const TypeCours c = *lu;
        const bool fils = c.ParenteCours == TypeParenteCours::CoursFils;
        std::vector<uint32_t> liste;
        relations->ListerRelationsDuCours(n, liste);
        std::array<TypeDomaine, 5> parCategorie;
        bool chevauchement = false;
        std::vector<uint32_t> ressources;
        for (const uint32_t r : liste) {
            const TypeRelationCours& rel = *relations->GetPointeurArticleExistant(r);
            TypeDomaine& vus = parCategorie[size_t(CategorieRelation(rel.Genre))];
            // A week shared by two relations of one category, even of the same resource, leaves
            // the whole course unrepaired.
            if (DomainesSeRencontrent(vus, rel.DomaineRelation * cDomainePlein)) chevauchement = true;
            vus = vus + rel.DomaineRelation;
            // Each resource is kept once, however many relations it has, so the service gets one
            // request per resource.
            if (std::find(ressources.begin(), ressources.end(), rel.NumeroRessource) == ressources.end())
                ressources.push_back(rel.NumeroRessource);
        }
        if (chevauchement) continue;
        const TypeDomaine potentiel = potentielDeReference(n, c);
        for (const uint32_t x : ressources) {
            TypeParamModifDomaineRessource p;
            p.Clear();
            p.AffecterPartiellement = true;
            p.DRCAAjouter = potentiel;
            // For a child, only the weeks the resource lacks are requested: with a reference of 1
            // to 10 and relations on 1 to 6, that is 7 to 10. The relations are listed again for
            // each resource, after the service calls made for the previous ones. Other courses
            // request the whole potential.
            if (fils) {
                std::vector<uint32_t> siennes;
                relations->ListerRelationsRessourceCours(x, n, siennes);
                for (const uint32_t r : siennes)
                    p.DRCAAjouter = p.DRCAAjouter - relations->GetPointeurArticleExistant(r)->DomaineRelation;
            }
            // A resource that already covers the reference leaves nothing to add, and the service
            // is not called.
            if (!p.DRCAAjouter.EstVide())
                ModifierDomaineRessourceParService(AAppel, TCardinalDynArray{n}, x, p);
        }
    }
}

}  // namespace orv
