/*
 * Tests whether two resources' timetables clash, and whether one resource's placed courses fall on
 * another's unavailable ranges. The timetable test computes the busy places of the second resource
 * once, then walks the first one's courses until a clash is found; its public entry may repeat it
 * for the resources they are attached to. The availability test collects the unavailable ranges
 * first, then looks for a placed course that overlaps one. Both move the current resource of the
 * caller's walker, so the cursors are saved before the first move and each walk follows its own
 * positioning call.
 */
#include "services/resources/CompatibiliteEmploisDuTemps.h"

#include <vector>

#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "placement/ops/Occupation.h"
#include "placement/ops/Parcours.h"

namespace orv {

namespace {

// One direction of the test, cursors left where they were.
bool SansConflitEmploisDuTemps(TParcoursPlanning& AParcours, uint32_t ARessource1, uint32_t ARessource2) {
    TXiRessource& ressources = AParcours.TableRessources();
    if (!ressources.ArticleExiste(ARessource1)) return false;
    // Must come before the first positioning call: it holds the caller's cursors and puts them
    // back when it leaves scope, whichever return is taken.
    const TParcoursPlanning::TSauvegarde garde(AParcours);
    const int32_t placeIndefinie = AParcours.Base().ObjetRequis<TParametresTemps>()->PlaceIndefinie();
    const bool groupe2 = ressources.GetGenre(ARessource2) == TypeGenreRessource::Groupe;

    // ARessource2's courses over the whole year, once.
    TOccupationRessource occupation(AParcours);
    AParcours.PositionnerRessource(ARessource2);
    if (ressources.ArticleExiste(ARessource2)) occupation.CalculerOccupationRessource(false, cDomainePlein);
    const TypeTableOccupation* table = occupation.TableOccupation();
    // Rows are indexed by week, then by place. Row 0 is read only for its length, which bounds
    // APlace for weeks 1 to 52. Without a table, or for a place outside that length, the answer is
    // free.
    const auto occupee = [&](int32_t APlace, TypeDomaine ASemaines) {
        if (!table || APlace < 0 || size_t(APlace) >= table->Lignes[0].size()) return false;
        for (unsigned w = 1; w <= 52; ++w)
            if (ASemaines.Contient(w) && (table->Lignes[w][size_t(APlace)] & cMasqueValeurOccupation) != 0)
                return true;
        return false;
    };

    bool conflit = false;
    AParcours.PositionnerRessource(ARessource1);
    AParcours.ParcourirCoursDeRessource(
        [&](TParcoursPlanning& p, void*) {
            const TypeCours* c = p.TableCours().GetPointeurArticleExistant(p.CoursCourant());
            const TypeRelationCours* r =
                p.TableRelationsCours().GetPointeurArticleExistant(p.RelationCoursCourante());
            // A course not placed has no weeks it takes place in yet: those it is wanted in.
            const bool place = c->Place < placeIndefinie;
            // A relation on weeks 1 to 10 in a course on weeks 8 to 20 leaves weeks 8 to 10. With
            // no week in common the course cannot clash, and the walk goes on.
            const TypeDomaine semaines = r->DomaineRelation * (place ? c->DomaineCours : c->DomainePotentiel);
            if (semaines.EstVide()) return false;
            if (place) {
                // A course at place 10 lasting 3 is tested on places 10, 11 and 12. The loop's
                // place is a number and hides the flag of the same name.
                for (int32_t place = c->Place; place < c->Place + c->Duree && !conflit; ++place)
                    conflit = occupee(place, semaines);
            } else {
                conflit =
                    !groupe2 && p.RessourcePresenteDansCours(ARessource2, p.CoursCourant(), semaines, false);
            }
            // True ends the walk, so a clash is not overwritten by the result of the next course.
            return conflit;
        },
        nullptr, cDomainePlein, true);
    return !conflit;
}

}  // namespace

bool EmploisDuTempsCompatibles(TParcoursPlanning& AParcours, uint32_t ARessource1, uint32_t ARessource2,
                               bool AAvecRattachement) {
    bool compatibles = SansConflitEmploisDuTemps(AParcours, ARessource1, ARessource2);
    if (!compatibles || !AAvecRattachement) return compatibles;
    auto* requetes = AParcours.Base().ObjetRequis<TRequetesRessources>();
    const uint32_t reference1 = requetes->RessourceDeReference(ARessource1);
    const uint32_t reference2 = requetes->RessourceDeReference(ARessource2);
    // Equal references stop here: either both are 0, or both resources hang from the same one,
    // which would otherwise be tested against its own part.
    if (reference1 == reference2) return compatibles;
    if (reference1 != 0) compatibles = SansConflitEmploisDuTemps(AParcours, reference1, ARessource2);
    // Guarded by compatibles so that a clash found just above is kept.
    if (compatibles && reference2 != 0 && reference2 != ARessource2)
        compatibles = SansConflitEmploisDuTemps(AParcours, reference2, ARessource1);
    return compatibles;
}

bool CoursCompatiblesAvecDisponibilites(TParcoursPlanning& AParcours, uint32_t AVerifiee,
                                        uint32_t ARessource) {
    TXiRessource& ressources = AParcours.TableRessources();
    if (!ressources.ArticleExiste(ARessource)) return false;
    const TParcoursPlanning::TSauvegarde garde(AParcours);
    // A part has no availabilities of its own: its class's are read.
    uint32_t verifiee = AVerifiee;
    const TypeGenreRessource genre = ressources.GetGenre(AVerifiee);
    if (genre == TypeGenreRessource::TD || genre == TypeGenreRessource::Option) {
        const uint32_t classe =
            AParcours.Base().ObjetRequis<TRequetesRessources>()->RessourceDeReference(AVerifiee);
        // When no class is found, the part's own number stays in use.
        if (classe != 0) verifiee = classe;
    }
    std::vector<TypeDisponibiliteRessource> indisponibles;
    TOccupationRessource occupation(AParcours);
    auto* dispos = AParcours.Base().ObjetRequis<TXiDisponibiliteRessource>();
    AParcours.PositionnerRessource(verifiee);
    occupation.ParcourirDisponibilitesRessource(
        [&](TParcoursPlanning&, void*) {
            // The record is copied, because the ranges are compared later, once the walker stands
            // on the other resource.
            indisponibles.push_back(*dispos->GetPointeurArticleExistant(occupation.DisponibiliteCourante()));
            return false;
        },
        nullptr, TypeGenreDisponibilite::GRDisponibilite, cDomainePlein, true);
    if (indisponibles.empty()) return true;

    AParcours.PositionnerRessource(ARessource);
    const bool conflit =
        occupation.ParcourirCoursPlaces(cDomainePlein, [&](const TypeCours& c, const TypeRelationCours&) {
            // The course's end is exclusive and PlaceFin inclusive. A course at place 10 lasting 2
            // meets the range 11 to 14 (11 < 12 and 10 <= 14) but not 12 to 14, since 12 < 12
            // fails. A shared week is needed as well.
            for (const TypeDisponibiliteRessource& d : indisponibles)
                if (!(d.DomaineDisponibilite * c.DomaineCours).EstVide() &&
                    d.PlaceDebut < c.Place + c.Duree && c.Place <= d.PlaceFin)
                    return true;
            return false;
        });
    return !conflit;
}

}  // namespace orv
