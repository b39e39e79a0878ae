/*
 * Carries out the choices made on students shared by two parts: students are first taken out of
 * the parts they were unticked from, then the requested links between parts are restored. Before a
 * link is added, RetablirLien clears what stands in its way, namely shared groups, separate
 * attendance at a same course and overlapping placed courses. The changes go through the service
 * calls, and their counts and the numbers touched accumulate in the result passed along. The order
 * matters, since the student removals must precede the work on the links.
 */
#include "placement/model/ConformiteElevesEnCommun.h"

#include <algorithm>

#include "model/interfaces/IServiceCours.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "placement/model/AppelsLocauxServices.h"
#include "placement/ops/Parcours.h"

namespace orv {

namespace {

// Answers the groups containing APartie, sorted and without duplicates; callers rely on that order
// for binary_search and set_intersection. A part that no longer exists gives an empty list.
std::vector<uint32_t> GroupesDePartie(TParcoursPlanning& AParcours, uint32_t APartie) {
    std::vector<uint32_t> groupes;
    const TypeRessource* r = AParcours.TableRessources().GetPointeurArticle(APartie, TModeArticleAbsent::Nul);
    if (!r) return groupes;
    AParcours.ParcourirGroupesDeRessource(
        r->Genre, APartie,
        [&groupes](TParcoursPlanning& P, void*) {
            groupes.push_back(P.RessourceCourante());
            return false;
        },
        nullptr);
    std::sort(groupes.begin(), groupes.end());
    groupes.erase(std::unique(groupes.begin(), groupes.end()), groupes.end());
    return groupes;
}

// Two courses clash when they share at least one week and their places overlap, ends excluded.
// With a place of 10 and a duration of 4, a course at 13 overlaps but one at 14 does not, as 14 <
// 10 + 4 is false.
bool SeChevauchent(const TypeCours& A, const TypeCours& B) {
    return !(A.DomaineCours * B.DomaineCours).EstVide() && A.Place < B.Place + B.Duree &&
           B.Place < A.Place + A.Duree;
}

// The link restored between the two parts of APaire: what it requires first, then the link.
void RetablirLien(const TContexteAppel& AContexte, TElevesEnCommun& ATables, uint32_t APaire,
                  const TypePartieEleveEnCommun& APartie, TypeResultMiseEnConformite& AResultat) {
    TBaseXiOV& base = ATables.Base();
    TParcoursPlanning parcours(base, AContexte);
    const uint32_t p1 = APartie.NumeroPartie1, p2 = APartie.NumeroPartie2;
    // A group may not hold two linked parts: the second goes.
    std::vector<uint32_t> groupes2 = GroupesDePartie(parcours, p2);
    for (const uint32_t g : GroupesDePartie(parcours, p1)) {
        if (!std::binary_search(groupes2.begin(), groupes2.end(), g)) continue;
        // A refused removal is not counted, and the group stays shared.
        if (!SoustraireComposanteParService(AContexte, base, p2, g)) continue;
        ++AResultat.ANombreGroupesModifies;
        AResultat.AListeGroupeAExtraire.Add(g);
    }
    // Read again because some removals may have been refused. The courses are touched only if no
    // common group remains.
    groupes2 = GroupesDePartie(parcours, p2);
    std::vector<uint32_t> communs;
    const std::vector<uint32_t> groupes1 = GroupesDePartie(parcours, p1);
    std::set_intersection(groupes1.begin(), groupes1.end(), groupes2.begin(), groupes2.end(),
                          std::back_inserter(communs));
    if (communs.empty()) {
        auto* cours = base.ObjetRequis<TXiCours>();
        const std::vector<uint32_t> cours2 = parcours.ListerCoursDeRessource(p2, cDomainePlein, true);
        for (const uint32_t c : parcours.ListerCoursDeRessource(p1, cDomainePlein, true)) {
            const TypeCours* k = cours->GetPointeurArticle(c, TModeArticleAbsent::Nul);
            // Parent courses are skipped: their children are handled one by one, and the parent is
            // updated from the child further down.
            if (!k || k->ParenteCours == TypeParenteCours::CoursPere) continue;
            const TypeDomaine d1 = parcours.DomainePresenceRessourceDansCours(p1, c, false, false, false);
            const TypeDomaine d2 = parcours.DomainePresenceRessourceDansCours(p2, c, false, false, false);
            if (!(d1 * d2).EstVide()) {
                // Linked parts attend a course together through their link, not each on its own.
                SupprimerRelationCoursPourRessourceParService(AContexte, c, p1);
                SupprimerRelationCoursPourRessourceParService(AContexte, c, p2);
                if (k->ParenteCours == TypeParenteCours::CoursFils)
                    if (const uint32_t pere = base.ObjetRequis<TXiRelationParenteCours>()->GetCoursPere(c))
                        MAJRelationsCoursPourPereParService(AContexte, pere);
                ++AResultat.ANombreCoursModifies;
                AResultat.AListeCoursAExtraire.Add(c);
                continue;
            }
            // Here the two parts do not attend the course together, so only a clash in time
            // matters, and an unplaced course cannot have one.
            if (!EtatCoursPlace(k->Etat)) continue;
            const bool chevauche = std::any_of(cours2.begin(), cours2.end(), [&](uint32_t c2) {
                const TypeCours* k2 = cours->GetPointeurArticle(c2, TModeArticleAbsent::Nul);
                // The test c2 != c is needed because a course attended by both parts in different
                // weeks is in both lists and would overlap itself.
                return c2 != c && k2 && EtatCoursPlace(k2->Etat) && SeChevauchent(*k, *k2);
            });
            if (!chevauche) continue;
            // It is the first part's course that loses its place; the second part's stays. An
            // answer of 0 means nothing was unplaced, so nothing is counted.
            if (DepositionnerCoursParService(AContexte, c, false, cDomainePlein, 0) == 0) continue;
            ++AResultat.ANombreCoursDepositionnes;
            AResultat.AListeCoursAExtraire.Add(c);
        }
    }
    auto* requetes = base.ObjetRequis<TRequetesRessources>();
    // The link is added only if the pair has students in common or both parts have the same
    // reference resource.
    if (ATables.PaireAElevesEnCommun(APaire) ||
        requetes->RessourceDeReference(p1) == requetes->RessourceDeReference(p2))
        AjouterLienParService(AContexte, base, p1, p2);
}

}  // namespace

void AppliquerChoixElevesEnCommun(const TContexteAppel& AContexte, TElevesEnCommun& ATables,
                                  TypeResultMiseEnConformite& AResultat) {
    TBaseXiOV& base = ATables.Base();
    TXiEleveEnCommun& eleves = ATables.Eleves();
    TXiPartieEleveEnCommun& paires = ATables.Paires();
    for (const uint32_t n : eleves.Cle->ListeNumeros()) {
        const TypeEleveEnCommun e = *eleves.GetPointeurArticleExistant(n);
        // Only students who were in both parts and whose edited state differs are concerned.
        // Edited to cDansPartie1 alone, a student leaves part 2; with neither bit, both parts.
        if (e.EtatCoches != cDansLesDeux || e.EtatCochesEdites == cDansLesDeux) continue;
        const TypePartieEleveEnCommun p = *paires.GetPointeurArticleExistant(e.NumeroPartieEleve);
        if (!(e.EtatCochesEdites & cDansPartie1))
            RetirerDeLaRessourceParService(AContexte, base, e.NumeroEleve, p.NumeroPartie1, false);
        if (!(e.EtatCochesEdites & cDansPartie2))
            RetirerDeLaRessourceParService(AContexte, base, e.NumeroEleve, p.NumeroPartie2, false);
    }
    for (const uint32_t n : paires.Cle->ListeNumeros()) {
        const TypePartieEleveEnCommun p = *paires.GetPointeurArticleExistant(n);
        // A pair lacking one of its parts has nothing to link.
        if (p.NumeroPartie1 == 0 || p.NumeroPartie2 == 0) continue;
        if (p.EtatDuLien != TypeEtatDuLien::Lien && p.EtatDuLien != TypeEtatDuLien::LienSsBonhomme) continue;
        RetablirLien(AContexte, ATables, n, p, AResultat);
    }
}

}  // namespace orv
