/*
 * Works out in which weeks a student attends a course, and from that which students attend it.
 * Both questions read the course once into a TCoursSuivi, then pass it with each membership to
 * DomaineAppartenance, which holds the rule on entry and exit days. A course that is not a row, or
 * is a parent course, ends the work early with an empty result. The list by genre is the base of
 * the full list, which joins three of them.
 */
#include "model/queries/RequetesElevesCours.h"

#include <vector>

#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/runtime/MethodesCalendrier.h"
#include "model/parameters/JourOV.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Eleve.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/queries/RequetesCours.h"
#include "model/queries/RequetesEleves.h"

namespace orv {

namespace {

// What the attendance of one course needs, read once for all its students.
struct TCoursSuivi {
    const TypeCours* Cours = nullptr;
    bool Place = false;
    int Jour = 0;  // 1 = Monday, when placed
};

// Leaves one of three states: Cours null, Cours set with Place false, or everything filled.
// Callers must test Cours before they go on.
TCoursSuivi LireCoursSuivi(const TXiCours& ACours, const TParametresTemps& ATemps, uint32_t ANumero) {
    TCoursSuivi s;
    s.Cours = ACours.GetPointeurArticle(ANumero, TModeArticleAbsent::Nul);
    if (!s.Cours || !EtatCoursPlace(s.Cours->Etat)) return s;
    s.Place = true;
    const int32_t placesParJour = ATemps.PlacesParJour();
    // Place counts through the whole week, so dividing by the places in a day gives a day index
    // from 0: with 10 places a day, Place 23 gives 2. The test avoids a division by zero.
    s.Jour = ATemps.JoursOuvres()->IJourDansLaGrilleEnIJourOV(
        placesParJour > 0 ? s.Cours->Place / placesParJour : 0);
    return s;
}

// The weeks of the course that one membership covers. In the week of entry (of exit) of
// a placed course, the student attends only when the course day is not before the entry
// (not after the exit).
TypeDomaine DomaineAppartenance(const TypeRelationRessourceEleve& ARelation, const TCoursSuivi& ACours,
                                const TRequetesEleves& AEleves, TDateTime APremiereDate) {
    TypeDomaine semaines = AEleves.DomaineDates(ARelation.DateEntree, ARelation.DateSortie);
    if (ACours.Place) {
        int semaine = 0, jour = 0;
        if (ARelation.DateEntree != 0) {
            TMethodesCalendrier::DateEnSemaineEtJour(ARelation.DateEntree, APremiereDate, semaine, jour);
            // Jour counts from 1 and jour from 0, hence the -1. For a Tuesday course (Jour 2),
            // entry on Wednesday (jour 2) gives 1 < 2 and drops the week; entry on Tuesday gives 1
            // < 1 and keeps it.
            if (ACours.Jour - 1 < jour) semaines.EnleverSemaine(unsigned(semaine));
        }
        if (ARelation.DateSortie != 0) {
            TMethodesCalendrier::DateEnSemaineEtJour(ARelation.DateSortie, APremiereDate, semaine, jour);
            if (jour < ACours.Jour - 1) semaines.EnleverSemaine(unsigned(semaine));
        }
    }
    // ACours.Cours is dereferenced without a test, so callers must have ruled out null.
    return semaines * ACours.Cours->DomaineCours;
}

}  // namespace

void TRequetesElevesCours::GetDomaineEleveDansCours(uint32_t AEleve, uint32_t ARessource, uint32_t ACours,
                                                    TypeDomaine& ADomaine) {
    // Emptied before the tests, so that each early return leaves an empty domain.
    ADomaine.Vider();
    const TCoursSuivi cours = LireCoursSuivi(*FCours, *FParametresTemps, ACours);
    if (!cours.Cours || cours.Cours->ParenteCours == TypeParenteCours::CoursPere) return;
    if (!FEleves->ArticleExiste(AEleve)) return;
    // A student can have several memberships of one resource, so their weeks are added together.
    for (uint32_t n : FRelationsEleves->RelationsDEleveDansRessource(AEleve, ARessource))
        ADomaine = ADomaine + DomaineAppartenance(*FRelationsEleves->GetPointeurArticleExistant(n), cours,
                                                  *FRequetesEleves, FParametresTemps->PremiereDate());
}

void TRequetesElevesCours::GetElevesDuCoursParGenre(uint32_t ACours, TypeDomaine ADomaine,
                                                    TypeGenreRessource AGenre, TCardinalDynArray& AResultat) {
    AResultat.clear();
    const TCoursSuivi cours = LireCoursSuivi(*FCours, *FParametresTemps, ACours);
    if (!cours.Cours || cours.Cours->ParenteCours == TypeParenteCours::CoursPere) return;
    TCardinalDynArray ressources;
    FRequetesCours->GetRessourcesTrieesSurDomaine(ACours, ADomaine, TypeListeGenreRessource{AGenre},
                                                  ressources);
    // A student attends when one of their memberships of the resource meets the weeks:
    // one walk over the resource's memberships gives the same as a walk per student.
    TypeEnsembleCardinal eleves;
    for (uint32_t ressource : ressources)
        for (uint32_t n : FRelationsEleves->RelationsDeRessource(ressource)) {
            const TypeRelationRessourceEleve& r = *FRelationsEleves->GetPointeurArticleExistant(n);
            // Only students already accepted are skipped: one whose first membership misses the
            // weeks is tested again on the next.
            if (eleves.Contains(r.NumeroEleve) || !FEleves->ArticleExiste(r.NumeroEleve)) continue;
            if (!DomaineAppartenance(r, cours, *FRequetesEleves, FParametresTemps->PremiereDate())
                     .EstDisjoint(ADomaine))
                eleves.Add(r.NumeroEleve);
        }
    AResultat = eleves.GetItems();
}

void TRequetesElevesCours::GetElevesDuCours(uint32_t ACours, TypeDomaine ADomaine,
                                            TCardinalDynArray& AResultat) {
    TypeEnsembleCardinal eleves;
    TCardinalDynArray deGenre;
    for (TypeGenreRessource genre :
         {TypeGenreRessource::Classe, TypeGenreRessource::TD, TypeGenreRessource::Option}) {
        GetElevesDuCoursParGenre(ACours, ADomaine, genre, deGenre);
        // The span lends the buffer of deGenre, which the next pass refills. A student found
        // through both a class and a TD part ends up once in the set.
        eleves.AddNotSorted(std::span<const uint32_t>(deGenre.constData(), size_t(deGenre.size())));
    }
    AResultat = eleves.GetItems();
}

}  // namespace orv
