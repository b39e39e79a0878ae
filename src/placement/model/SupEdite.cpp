/*
 * Decides whether a resource may be changed on, added to or withdrawn from a course, in which
 * weeks it is free for it, and whether a course's groups agree with its classes, TD and options.
 * Availability runs from the list of courses to each course, then to each resource visited, whose
 * blocked weeks are taken off the weeks studied. These steps share member state (relations to
 * ignore, weeks studied, rooms asked for, resource whose marks block) and read the walker's
 * current course and resource, so both must be positioned first. Only the group check writes,
 * through the course service and when asked to repair.
 */
#include "placement/model/SupEdite.h"

#include <algorithm>

#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/IServiceCours.h"
#include "model/planning/Cours.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "placement/model/ParenteCours.h"
#include "placement/ops/Occupation.h"
#include "placement/ops/Parcours.h"
#include "placement/ops/ProtectionEleves.h"

namespace orv {

namespace {

// Null for number 0 as for a number that is not a row, so callers test one thing only.
const TypeRessource* LireRessourceEdite(TParcoursPlanning& AParcours, uint32_t ARessource) {
    const TypeRessource* r = nullptr;
    return ARessource && AParcours.TableRessources().TrouverPointeurArticle(ARessource, r) ? r : nullptr;
}

const TypeCours* LireCoursEdite(TParcoursPlanning& AParcours, uint32_t ACours) {
    const TypeCours* c = nullptr;
    return ACours && AParcours.TableCours().TrouverPointeurArticle(ACours, c) ? c : nullptr;
}

// One Salle row can stand for several interchangeable rooms. Such a row is judged by counting
// rooms, not by a plain clash of courses.
bool EstGroupeDeSalles(const TypeRessource* r) {
    return r && r->Genre == TypeGenreRessource::Salle && r->NombreSalles > 1;
}

// Half-open intervals, P to P + d and Q to Q + e: touching is not overlapping. A course at 4
// lasting 2 and another at 6 give 6 < 6, false; at 5 they overlap.
bool PlacesSeChevauchent(int32_t P, int32_t d, int32_t Q, int32_t e) {
    return P < Q + e && Q < P + d;
}

std::vector<uint32_t> RelationsRessourceCours(TParcoursPlanning& AParcours, uint32_t ARessource,
                                              uint32_t ACours) {
    std::vector<uint32_t> l;
    AParcours.TableRelationsCours().ListerRelationsRessourceCours(ARessource, ACours, l);
    return l;
}

// The relation must exist: the pointer is dereferenced without a test, so pass only numbers just
// listed from the table.
const TypeRelationCours& RelationEdite(TParcoursPlanning& AParcours, uint32_t ARelation) {
    return *AParcours.TableRelationsCours().GetPointeurArticleExistant(ARelation);
}

// The members of a group that are not groups.
std::vector<uint32_t> MembresDeGroupeEdite(TParcoursPlanning& AParcours, uint32_t AGroupe) {
    std::vector<uint32_t> membres;
    // The callback gives false after each member; the list is complete only because that lets the
    // walk go on.
    AParcours.ParcourirMembresDeGroupe(
        AGroupe,
        [&membres](TParcoursPlanning& p, void*) { return membres.push_back(p.RessourceCourante()), false; },
        nullptr);
    return membres;
}

}  // namespace

TSupEdite::TSupEdite(TParcoursPlanning& AParcours, const TypeAppelant& AAppelant)
    : FParcours(AParcours), FAppelant(AAppelant) {}

// --- protections ---

bool TSupEdite::PeutModifierRessourceDuCours() {
    // For anything but a room, only the protection of the course counts. For a room, its own
    // protection refuses at once, whatever the course; a protected course then still accepts the
    // change if the caller has the right to manage rooms on protected courses.
    const TypeRessource* r = LireRessourceEdite(FParcours, FParcours.RessourceCourante());
    const bool coursProtege = TParenteCours(FParcours).CoursCourantEstProtege();
    if (!r || r->Genre != TypeGenreRessource::Salle) return !coursProtege;
    if (TProtectionEleves(FParcours).RessourceCouranteEstProtegee()) return false;
    return !(coursProtege && !DroitGererLesSallesPourLesCoursProteges(FAppelant));
}

// Differs from the previous predicate for rooms: here a protected room refuses only when the
// course is protected too. An unprotected course can therefore take a protected room by this test,
// but not by the other.
bool TSupEdite::PeutModifierCoursPourRessource() {
    const TypeRessource* r = LireRessourceEdite(FParcours, FParcours.RessourceCourante());
    const bool coursProtege = TParenteCours(FParcours).CoursCourantEstProtege();
    if (!r || r->Genre != TypeGenreRessource::Salle) return !coursProtege;
    return !(coursProtege && (TProtectionEleves(FParcours).RessourceCouranteEstProtegee() ||
                              !DroitGererLesSallesPourLesCoursProteges(FAppelant)));
}

// Both predicates read the walker's cursors, so these are saved and then moved to the course and
// resource asked about. ACours 0 keeps the current course. An unknown course or resource gives
// false, meaning not refused, so the caller must check existence itself.
bool TSupEdite::PredicatRefuse(uint32_t ARessource, uint32_t ACours, bool (TSupEdite::*APredicat)()) {
    TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
    if (ACours) {
        if (!LireCoursEdite(FParcours, ACours)) return false;
        FParcours.PositionnerCours(ACours);
    }
    if (!LireRessourceEdite(FParcours, ARessource)) return false;
    FParcours.PositionnerRessource(ARessource);
    return !(this->*APredicat)();
}

bool TSupEdite::ModificationRessourceDuCoursRefusee(uint32_t ARessource) {
    return PredicatRefuse(ARessource, 0, &TSupEdite::PeutModifierRessourceDuCours);
}

// The test on ACours keeps 0 from meaning the current course, as it does in PredicatRefuse: here
// no course means no refusal.
bool TSupEdite::ModificationRessourceDuCoursRefusee(uint32_t ARessource, uint32_t ACours) {
    return ACours && PredicatRefuse(ARessource, ACours, &TSupEdite::PeutModifierRessourceDuCours);
}

bool TSupEdite::ModificationCoursPourRessourceRefusee(uint32_t ARessource) {
    return PredicatRefuse(ARessource, 0, &TSupEdite::PeutModifierCoursPourRessource);
}

bool TSupEdite::ModificationCoursPourRessourceRefusee(uint32_t ARessource, uint32_t ACours) {
    return ACours && PredicatRefuse(ARessource, ACours, &TSupEdite::PeutModifierCoursPourRessource);
}

// --- weeks of a resource on a course ---

std::vector<uint32_t> TSupEdite::RessourcesVisitees(uint32_t ARessource, bool AAvecGroupes) {
    // The resource itself comes first, even when it is not a row, followed by its components
    // without duplicates. Components are added for the promotion genres, and for a group only with
    // AAvecGroupes; a teacher or a room is visited alone.
    std::vector<uint32_t> visitees{ARessource};
    const TypeRessource* r = LireRessourceEdite(FParcours, ARessource);
    if (!r) return visitees;
    if (EstGenrePromotion(r->Genre) || (AAvecGroupes && r->Genre == TypeGenreRessource::Groupe)) {
        TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
        FParcours.PositionnerRessource(ARessource);
        FParcours.ParcourirComposantesRessource(
            [&visitees](TParcoursPlanning& p, void*) {
                if (std::find(visitees.begin(), visitees.end(), p.RessourceCourante()) == visitees.end())
                    visitees.push_back(p.RessourceCourante());
                return false;
            },
            nullptr);
    }
    return visitees;
}

// Union of the weeks in which the resource or one of its components is on the course, leaving out
// RelationsExclues. A row of several rooms adds nothing, since being there once does not prevent
// taking one more room.
TypeDomaine TSupEdite::SemainesRessourceSurCours(uint32_t ARessource, uint32_t ACours) {
    TypeDomaine semaines;
    for (uint32_t v : RessourcesVisitees(ARessource, false)) {
        if (EstGroupeDeSalles(LireRessourceEdite(FParcours, v))) continue;
        for (uint32_t rel : RelationsRessourceCours(FParcours, v, ACours))
            if (!RelationsExclues.Contains(rel))
                semaines.AjouterDomaine(RelationEdite(FParcours, rel).DomaineRelation);
    }
    return semaines;
}

// --- free weeks ---

TypeDomaine TSupEdite::SemainesBloqueesGroupeDeSalles(uint32_t AGroupe, int32_t ANombreSalles,
                                                      uint32_t ACours, const TypeCours& ACoursLu) {
    // the course's own relations with the group and its rooms, each one room it holds
    std::vector<TypeDomaine> semainesDuCours;
    // One domain is kept per relation instead of their union, because the loop below counts how
    // many rooms the course holds in each week.
    if (NombreSallesDemandees > 0) {
        std::vector<uint32_t> salles = FParcours.ListerSallesLiees(AGroupe);
        salles.push_back(AGroupe);
        for (uint32_t s : salles)
            for (uint32_t n : RelationsRessourceCours(FParcours, s, ACours))
                if (!RelationsExclues.Contains(n))
                    semainesDuCours.push_back(RelationEdite(FParcours, n).DomaineRelation);
    }
    const int32_t P = ACoursLu.Place;
    // A duration below 1 counts as one place, so that the course still meets something.
    const int32_t d = std::max(ACoursLu.Duree, 1);
    const bool aSaPlace = EtatCoursPlace(ACoursLu.Etat) && P >= 0;
    // The group's occupation, as every other reader of it counts it, without the relations
    // being changed; its availability marks come with it.
    TOccupationRessource occupation(FParcours);
    // The occupation is that of the whole group, hence the cursor moved to it for the calculation.
    // Without a place nothing is calculated, and the week loop must not read the table.
    if (aSaPlace) {
        TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
        FParcours.PositionnerRessource(AGroupe);
        occupation.CalculerOccupationRessource(true, SemainesEtudiees, {}, &RelationsExclues);
    }
    TypeDomaine bloquees;
    for (int w : SemainesEtudiees.ToDynArray()) {
        if (w > 52) break;
        // n is the highest occupation still acceptable in the week. With 5 rooms, 2 held by the
        // course and 2 more asked for, 5 < 4 is false and n becomes 3: a place with 4 rooms taken
        // blocks the week. Asking for 4 gives 5 < 6, and the week is blocked without looking at
        // places.
        int32_t n = ANombreSalles;
        if (NombreSallesDemandees > 0) {
            int32_t prises = 0;
            for (const TypeDomaine& sem : semainesDuCours)
                if (sem.Contient(unsigned(w))) ++prises;
            if (n < prises + NombreSallesDemandees) {
                bloquees.AjouterSemaine(unsigned(w));
                continue;
            }
            n -= NombreSallesDemandees;
        }
        // A course without a place can only lack rooms by number, which has just been tested.
        if (!aSaPlace) continue;
        const TypeLigneOccupation& ligne = occupation.TableOccupation()->Lignes[size_t(w)];
        for (int32_t place = P; place < P + d && place < int32_t(ligne.size()); ++place) {
            const TypeDecodageOccupation cellule = DecoderOccupation(ligne[size_t(place)]);
            // Availability marks count only when RessourceEtudiee is set, that is when the caller
            // asked for marks to block. One bad place among those of the course is enough to lose
            // the week.
            if (int64_t(cellule.Valeur) > n || (RessourceEtudiee && cellule.Bloque)) {
                bloquees.AjouterSemaine(unsigned(w));
                break;
            }
        }
    }
    return bloquees;
}

// Weeks in which AVisitee prevents the course from taking the studied resource. ALibres only
// serves to stop early: once all of it is blocked the result may be incomplete, which changes
// nothing for a caller that subtracts it from the same weeks.
TypeDomaine TSupEdite::SemainesBloquees(uint32_t AVisitee, uint32_t ACours, const TypeCours& ACoursLu,
                                        TypeDomaine ALibres) {
    const TypeRessource* r = LireRessourceEdite(FParcours, AVisitee);
    if (!r) return {};
    TypeDomaine bloquees;
    TRequetesRessources* requetes = FParcours.Base().Objet<TRequetesRessources>();
    // A single room belonging to a row of several rooms is also limited by that row's count, so
    // the row's blocked weeks are added to its own.
    if (r->Genre == TypeGenreRessource::Salle && r->NombreSalles <= 1 && requetes) {
        const uint32_t groupe = requetes->RessourceDeReference(AVisitee);
        if (groupe && groupe != AVisitee)
            bloquees.AjouterDomaine(SemainesBloquees(groupe, ACours, ACoursLu, ALibres));
    }
    if (EstGroupeDeSalles(r))
        return bloquees + SemainesBloqueesGroupeDeSalles(AVisitee, r->NombreSalles, ACours, ACoursLu);

    // A component already on the course blocks its weeks: a class cannot be added where one of its
    // parts already attends. The studied resource itself is exempt, and so are the members of a
    // studied group, since a group is expected beside its members.
    const TypeRessource* etudiee = LireRessourceEdite(FParcours, FRessourceSousCurseur);
    const bool membreDuGroupeEtudie =
        etudiee && etudiee->Genre == TypeGenreRessource::Groupe && EstGenrePromotion(r->Genre) &&
        FParcours.RelationEntreRessources(FRessourceSousCurseur, r->Genre, AVisitee);
    if (AVisitee != FRessourceSousCurseur && !membreDuGroupeEtudie)
        for (uint32_t rel : RelationsRessourceCours(FParcours, AVisitee, ACours))
            if (!RelationsExclues.Contains(rel))
                bloquees.AjouterDomaine(RelationEdite(FParcours, rel).DomaineRelation);

    // Everything below compares places in the timetable, which an unplaced course does not have.
    if (!EtatCoursPlace(ACoursLu.Etat)) return bloquees;
    const int32_t P = ACoursLu.Place;
    const int32_t d = std::max(ACoursLu.Duree, 1);
    const TypeDomaine domaineCours = ACoursLu.DomaineCours;
    // Only the studied resource's own marks are read, not those of its components.
    // RessourceEtudiee is 0 when marks must not block, and then this never matches. A TD or an
    // option uses the marks of its reference resource.
    if (AVisitee == RessourceEtudiee) {
        uint32_t proprietaire = AVisitee;
        if ((r->Genre == TypeGenreRessource::TD || r->Genre == TypeGenreRessource::Option) && requetes)
            proprietaire = requetes->RessourceDeReference(AVisitee);
        if (auto* dispos = FParcours.Base().Objet<TXiDisponibiliteRessource>()) {
            std::vector<uint32_t> liste;
            dispos->ListerDisponibilitesSurDomaine(proprietaire, domaineCours, liste);
            for (uint32_t n : liste) {
                const TypeDisponibiliteRessource& dispo = *dispos->GetPointeurArticleExistant(n);
                // PlaceFin is inclusive, hence the + 1: marks from 8 to 11 cover 4 places and meet
                // a course at 11, but not one at 12.
                if (dispo.Genre == TypeGenreDisponibilite::GRDisponibilite &&
                    PlacesSeChevauchent(P, d, dispo.PlaceDebut, dispo.PlaceFin - dispo.PlaceDebut + 1))
                    bloquees.AjouterDomaine(dispo.DomaineDisponibilite * domaineCours);
            }
        }
    }
    // A group is not compared with other courses through its own relations; its members are
    // visited in their turn and bring their clashes.
    if (r->Genre == TypeGenreRessource::Groupe) return bloquees;
    std::vector<uint32_t> relations;
    FParcours.TableRelationsCours().ListerRelationsDeRessource(AVisitee, relations);
    for (uint32_t n : relations) {
        if ((ALibres - bloquees).EstVide()) break;  // nothing left to free
        const TypeRelationCours& rel = RelationEdite(FParcours, n);
        if (rel.NumeroCours == ACours || RelationsExclues.Contains(n)) continue;
        const TypeCours* o = LireCoursEdite(FParcours, rel.NumeroCours);
        // Parents are skipped, as are local and unplaced courses: none of them counts as occupying
        // the resource here.
        if (!o || o->Persistance == TypePersistance::epLocale ||
            o->ParenteCours == TypeParenteCours::CoursPere || !EtatCoursPlace(o->Etat) ||
            !PlacesSeChevauchent(P, d, o->Place, std::max(o->Duree, 1)))
            continue;
        // A clash needs the resource on the other course, that course taking place, and this one
        // too. With a relation on weeks 1 to 10, the other course on 5 to 20 and this one on 8 to
        // 30, weeks 8 to 10 are blocked.
        bloquees.AjouterDomaine(rel.DomaineRelation * o->DomaineCours * domaineCours);
    }
    return bloquees;
}

// Weeks of ASemaines in which the walker's current resource is free for its current course.
// ANombreSalles matters only for a row of several rooms; 0 asks for none. ARelationIgnoree, when
// not 0, is treated as absent for this call only.
TypeDomaine TSupEdite::CalculerSemainesLibres(bool AMarquesBloquent, TypeDomaine ASemaines,
                                              int32_t ANombreSalles, uint32_t ARelationIgnoree) {
    // Callers may have filled RelationsExclues already; the copy puts their set back at the end,
    // without the extra relation.
    const TypeEnsembleCardinal exclues = RelationsExclues;
    if (ARelationIgnoree) RelationsExclues.Add(ARelationIgnoree);
    const uint32_t ressource = FParcours.RessourceCourante();
    const uint32_t ressourceAvant = FRessourceSousCurseur;
    FRessourceSousCurseur = ressource;
    SemainesEtudiees = ASemaines * cDomainePlein;
    SemainesLibres = {};
    NombreSallesDemandees = ANombreSalles;
    RessourceEtudiee = AMarquesBloquent ? ressource : 0;

    std::vector<uint32_t> cours{FParcours.CoursCourant()};
    // A parent is judged through its children; one without children is studied as an ordinary
    // course.
    if (const TypeCours* c = LireCoursEdite(FParcours, cours.front());
        c && c->ParenteCours == TypeParenteCours::CoursPere) {
        std::vector<uint32_t> fils;
        FParcours.TableRelationsParente().ListerCoursFils(cours.front(), fils);
        if (!fils.empty()) cours = std::move(fils);
    }
    const std::vector<uint32_t> visitees = RessourcesVisitees(ressource, true);
    // Weeks not yet settled by a placed course. What remains at the end is free, because no placed
    // course takes place there and none of the courses is blocked there.
    TypeDomaine aDecider = SemainesEtudiees;
    for (uint32_t n : cours) {
        const TypeCours* lu = LireCoursEdite(FParcours, n);
        if (!lu) continue;
        const TypeCours c = *lu;
        TypeDomaine libres = SemainesEtudiees;
        for (uint32_t v : visitees) {
            libres.EnleverDomaine(SemainesBloquees(v, n, c, libres));
            if (libres.EstVide()) break;
        }
        // With weeks 1 to 10 studied, a child placed on 1 to 4 and blocked in 2 gives 1, 3 and 4
        // and leaves 5 to 10 to decide. An unplaced child blocked in 7 then removes 7, so the
        // answer is 1, 3 to 6 and 8 to 10. A week free for one placed child stays free even if
        // another child is blocked in it.
        if (EtatCoursPlace(c.Etat)) {
            SemainesLibres.AjouterDomaine(libres * c.DomaineCours);
            aDecider.EnleverDomaine(c.DomaineCours);
        }
        aDecider.EnleverDomaine(SemainesEtudiees - libres);
    }
    const TypeDomaine reponse = SemainesLibres + aDecider;
    NombreSallesDemandees = 0;
    RelationsExclues = exclues;
    FRessourceSousCurseur = ressourceAvant;
    return reponse;
}

// --- availability for courses ---

bool TSupEdite::ExaminerCoursDisponibilite(uint32_t ACours, uint32_t ARessource, bool AMarquesBloquent,
                                           bool AIntersection, TypeDomaine ASemaines, TypeDomaine& AReponse,
                                           TypeEnsembleCardinal& ACoursPartiels,
                                           TypeEnsembleCardinal& ACoursComplets,
                                           TypeEnsembleCardinal& ACoursTraites) {
    // False when the course is not a row or does not have ARessource; the course then also leaves
    // ACoursTraites, and the caller stops going through the children.
    const TypeCours* lu = LireCoursEdite(FParcours, ACours);
    if (!lu) {
        ACoursTraites.Remove(ACours);
        return false;
    }
    const TypeCours c = *lu;
    // The set is rebuilt for each course, since relation numbers belong to one course.
    RelationsExclues.Clear();
    TypeDomaine potentiel = c.DomainePotentiel;
    // A mobile child may move within its parent's potential weeks, so these replace its own.
    if (c.CoursMobile && c.ParenteCours == TypeParenteCours::CoursFils)
        if (const TypeCours* pere =
                LireCoursEdite(FParcours, FParcours.TableRelationsParente().GetCoursPere(ACours)))
            potentiel = pere->DomainePotentiel;
    TypeDomaine W = ASemaines * potentiel;
    const uint32_t ressource = ARessource ? ARessource : FParcours.RessourceCourante();
    // A resource named by the caller is examined as if it were not yet on the course, so its own
    // relations are ignored. For a group the relations of its members are ignored as well; for
    // another resource the weeks are cut to those it already holds.
    if (ARessource) {
        const std::vector<uint32_t> relations = RelationsRessourceCours(FParcours, ARessource, ACours);
        if (relations.empty()) {
            ACoursTraites.Remove(ACours);
            return false;
        }
        if (RelationEdite(FParcours, relations.front()).Genre == TypeGenreRessource::Groupe) {
            for (uint32_t v : RessourcesVisitees(ARessource, true))
                for (uint32_t rel : RelationsRessourceCours(FParcours, v, ACours)) RelationsExclues.Add(rel);
        } else {
            TypeDomaine semaines;
            for (uint32_t rel : relations) {
                RelationsExclues.Add(rel);
                semaines.AjouterDomaine(RelationEdite(FParcours, rel).DomaineRelation);
            }
            W = W * semaines;
        }
    }
    // N holds the weeks that decide between complete and partial: the actual weeks of a placed
    // course, or the potential ones when it is unplaced or a mobile child.
    const TypeDomaine N =
        EtatCoursPlace(c.Etat) && !(c.CoursMobile && c.ParenteCours == TypeParenteCours::CoursFils)
            ? c.DomaineCours
            : potentiel;
    const TypeDomaine L = SemainesRessourceSurCours(ressource, ACours) * W;
    const bool LRencontreN = !L.EstDisjoint(N);
    // Already present in all the weeks asked for: the course counts as treated, but leaves
    // AReponse and both lists as they are.
    if (LRencontreN && L == W && !EstGroupeDeSalles(LireRessourceEdite(FParcours, ressource))) return true;

    // CalculerSemainesLibres takes its course and resource from the cursors, so both moves must
    // come before it.
    FParcours.PositionnerCours(ACours);
    FParcours.PositionnerRessource(ressource);
    const TypeDomaine reste = W - L;
    const TypeDomaine F = CalculerSemainesLibres(AMarquesBloquent, reste, 1, 0);
    if (!LRencontreN) {
        // With N and the remaining weeks both 1 to 10, being free on all ten makes the course
        // complete, on 1 to 6 partial, and on none puts it in neither list. With no remaining week
        // it is complete.
        if (reste.EstVide() || !F.EstDisjoint(N)) {
            if ((reste * N) <= F)
                ACoursComplets.Add(ACours);
            else
                ACoursPartiels.Add(ACours);
        }
    } else if (!F.EstDisjoint(N)) {
        ACoursPartiels.Add(ACours);
    }
    AReponse = AIntersection ? AReponse * F : AReponse + F;
    return true;
}

TypeDomaine TSupEdite::CalculerDisponibiliteRessource(const TCardinalDynArray& ACours, uint32_t ARessource,
                                                      bool AVerifierProtections, bool AMarquesBloquent,
                                                      bool AIntersection, TypeDomaine ASemaines,
                                                      TypeEnsembleCardinal& ACoursPartiels,
                                                      TypeEnsembleCardinal& ACoursComplets,
                                                      TypeEnsembleCardinal& ACoursTraites) {
    TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
    // Start value neutral for the operation: all the weeks asked for when intersecting, none when
    // uniting. An intersection in which no course is examined therefore returns all those weeks.
    TypeDomaine reponse = AIntersection ? ASemaines * cDomainePlein : TypeDomaine();
    ACoursTraites.Clear();
    // Every requested course is entered first, then removed if missing, refused or replaced by its
    // children. ACoursPartiels and ACoursComplets are not emptied here, only added to.
    for (uint32_t c : ACours) ACoursTraites.Add(c);
    if (ARessource) FParcours.PositionnerRessource(ARessource);
    for (uint32_t c : ACours) {
        const TypeCours* lu = LireCoursEdite(FParcours, c);
        if (!lu) {
            ACoursTraites.Remove(c);
            continue;
        }
        const bool pere = lu->ParenteCours == TypeParenteCours::CoursPere;
        // The protection is tested on the course as requested; the children of a parent are not
        // tested one by one.
        if (AVerifierProtections && ModificationRessourceDuCoursRefusee(FParcours.RessourceCourante(), c)) {
            ACoursTraites.Remove(c);
            continue;
        }
        std::vector<uint32_t> examines{c};
        if (pere) {
            std::vector<uint32_t> fils;
            FParcours.TableRelationsParente().ListerCoursFils(c, fils);
            if (!fils.empty()) {
                ACoursTraites.Remove(c);
                examines = std::move(fils);
            }
        }
        for (uint32_t e : examines) {
            ACoursTraites.Add(e);
            if (!ExaminerCoursDisponibilite(e, ARessource, AMarquesBloquent, AIntersection, ASemaines,
                                            reponse, ACoursPartiels, ACoursComplets, ACoursTraites))
                break;  // the remaining children are not examined either
        }
    }
    return reponse;
}

// True when the course would still have something after the withdrawal, or when the resource or
// the course does not exist.
bool TSupEdite::PeutRetirerRessourceDuCours(uint32_t ARessource, uint32_t ACours, TypeDomaine ASemaines) {
    const TypeRessource* r = LireRessourceEdite(FParcours, ARessource);
    const TypeCours* c = LireCoursEdite(FParcours, ACours);
    if (!r || !c) return true;
    const TypeDomaine annee = c->CoursMobile ? cDomainePlein : cDomainePlein * c->DomaineCours;
    std::vector<uint32_t> relationsCours;
    FParcours.TableRelationsCours().ListerRelationsDuCours(ACours, relationsCours);
    const std::vector<uint32_t> propres = RelationsRessourceCours(FParcours, ARessource, ACours);
    if (r->Genre != TypeGenreRessource::Groupe) {
        TypeDomaine semaines;
        for (uint32_t rel : propres) semaines.AjouterDomaine(RelationEdite(FParcours, rel).DomaineRelation);
        if ((semaines * annee).EstVide()) return true;
        // The count includes the relation to withdraw, hence the comparison with 1. A course with
        // one teacher and one class counts 2 and may lose either; with the teacher alone it counts
        // 1 and may not. Groups are left out of the count.
        int32_t autres = 0;
        for (uint32_t rel : relationsCours) {
            const TypeRelationCours& l = RelationEdite(FParcours, rel);
            if (l.Genre != TypeGenreRessource::Groupe && !(l.DomaineRelation * annee).EstVide()) ++autres;
        }
        return autres > 1;
    }
    if (propres.empty()) return false;
    // A group leaves with its members in the weeks W, so something must remain elsewhere: a
    // resource that is not a member, or a member in other weeks. With the group on 1 to 10, a
    // member on 1 to 12 keeps 11 and 12 and allows it; on 1 to 10 it does not.
    TypeDomaine W;
    for (uint32_t rel : propres) W.AjouterDomaine(RelationEdite(FParcours, rel).DomaineRelation);
    W = W * ASemaines;
    for (uint32_t rel : relationsCours) {
        const TypeRelationCours& l = RelationEdite(FParcours, rel);
        if (l.NumeroRessource == ARessource) continue;
        const bool membre = EstGenrePromotion(l.Genre) &&
                            FParcours.RelationEntreRessources(ARessource, l.Genre, l.NumeroRessource);
        if (!membre || !(l.DomaineRelation - W).EstVide()) return true;
    }
    return false;
}

// --- group check ---

bool VerifierRelationsGroupesCours(TParcoursPlanning& AParcours, bool AReparer,
                                   const std::vector<uint32_t>* ARelations) {
    // True means that the course's groups disagree with its parts, whether or not a repair was
    // asked for or the service was available. A parent course is not checked.
    const uint32_t cours = AParcours.CoursCourant();
    const TypeCours* lu = LireCoursEdite(AParcours, cours);
    if (!lu || lu->ParenteCours == TypeParenteCours::CoursPere) return false;
    const TypeDomaine potentiel = lu->DomainePotentiel;
    std::vector<uint32_t> liste;
    if (!ARelations) AParcours.TableRelationsCours().ListerRelationsDuCours(cours, liste);
    const std::vector<uint32_t>& relations = ARelations ? *ARelations : liste;
    // Most courses have no group: nothing to check, and the parts need not be gathered.
    if (std::none_of(relations.begin(), relations.end(), [&](uint32_t n) {
            return RelationEdite(AParcours, n).Genre == TypeGenreRessource::Groupe;
        }))
        return false;
    std::vector<uint32_t> groupes;          // distinct, within the potential weeks
    std::vector<uint32_t> relationsGroupe;  // every relation with a group
    TypeEnsembleCardinal parties;
    for (uint32_t n : relations) {
        const TypeRelationCours& rel = RelationEdite(AParcours, n);
        if (rel.Genre == TypeGenreRessource::Groupe) {
            relationsGroupe.push_back(n);
            if (!rel.DomaineRelation.EstDisjoint(potentiel) &&
                std::find(groupes.begin(), groupes.end(), rel.NumeroRessource) == groupes.end())
                groupes.push_back(rel.NumeroRessource);
        } else if (EstGenrePromotion(rel.Genre) && !rel.DomaineRelation.EstDisjoint(potentiel)) {
            parties.Add(rel.NumeroRessource);
        }
    }
    if (relationsGroupe.empty()) return false;
    // Fetched whether or not it repairs: held for the walk, in the walk's call.
    const TServiceLocal<IServiceCours> service = GetServiceCours(AParcours.Appel());
    auto retirer = [&](uint32_t AGroupe) {
        if (AReparer && service) service->SupprimerRelationCoursPourRessource(cours, AGroupe);
    };
    // The distinct groups are listed before any removal, because removing one deletes relations
    // that this loop still has to read.
    auto retirerTous = [&] {
        std::vector<uint32_t> tous;
        for (uint32_t n : relationsGroupe) {
            const uint32_t g = RelationEdite(AParcours, n).NumeroRessource;
            if (std::find(tous.begin(), tous.end(), g) == tous.end()) tous.push_back(g);
        }
        for (uint32_t g : tous) retirer(g);
    };
    // Two different groups within the potential weeks cannot both describe the audience, so both
    // go.
    if (groupes.size() >= 2) {
        for (uint32_t g : groupes) retirer(g);
        return true;
    }
    // Without classes, TD or options in the potential weeks a group has nothing to describe; even
    // those outside these weeks are removed.
    if (parties.Count() == 0) {
        retirerTous();
        return true;
    }
    const uint32_t g =
        groupes.empty() ? RelationEdite(AParcours, relationsGroupe.front()).NumeroRessource : groupes.front();
    auto composantes = [&](uint32_t AGroupe) {
        TypeEnsembleCardinal e;
        for (uint32_t m : MembresDeGroupeEdite(AParcours, AGroupe))
            if (const TypeRessource* r = LireRessourceEdite(AParcours, m); r && EstGenrePromotion(r->Genre))
                e.Add(m);
        return e;
    };
    std::vector<uint32_t> groupesBase;
    AParcours.TableRessources().ListerRessourcesDeGenre(TypeGenreRessource::Groupe, groupesBase);
    uint32_t correspondant = 0;
    for (uint32_t candidat : groupesBase)
        if (composantes(candidat) == parties) {
            correspondant = candidat;
            break;
        }
    // Another group with the same composition as the match is accepted too, so the course keeps
    // the group it has.
    if (correspondant && (g == correspondant || composantes(g) == composantes(correspondant))) {
        // D ends as the weeks common to the parts' relations that meet the potential weeks; the
        // group may be present only there.
        TypeDomaine D = cDomainePlein;
        for (uint32_t n : relations) {
            const TypeRelationCours& rel = RelationEdite(AParcours, n);
            if (EstGenrePromotion(rel.Genre) && !rel.DomaineRelation.EstDisjoint(potentiel))
                D = D * rel.DomaineRelation;
        }
        bool incoherent = false;
        for (uint32_t n : relationsGroupe) {
            const TypeRelationCours& rel = RelationEdite(AParcours, n);
            if (rel.NumeroRessource != g) continue;
            const TypeDomaine dedans = rel.DomaineRelation * potentiel;
            if (dedans <= D) continue;
            incoherent = true;
            // Only the potential weeks are corrected. With potential weeks 1 to 20, a group on 1
            // to 22 and parts common on 1 to 10, the relation becomes 1 to 10 plus 21 and 22.
            if (AReparer && service)
                service->ModifierRelationCours(n, (rel.DomaineRelation - potentiel) + (dedans * D));
        }
        return incoherent;
    }
    // No group of the base has exactly these parts, or the course's group has a different
    // composition: it is removed and the parts stay.
    retirer(g);
    return true;
}

// Same check for a course given by number; the cursor is saved because the check works on the
// current course.
bool VerifierRelationsCours(TParcoursPlanning& AParcours, uint32_t ACours, bool AReparer) {
    TParcoursPlanning::TSauvegarde sauvegarde(AParcours);
    AParcours.PositionnerCours(ACours);
    return VerifierRelationsGroupesCours(AParcours, AReparer);
}

}  // namespace orv
