/*
 * Works on the relations that tie a cancellation to its resources, each carrying its own weeks.
 * From a cancellation, GetRessourcesExSurDomaine filters these relations by weeks and kind, and
 * GetRessourcesSurDomaine reduces its result to numbers. From a resource,
 * GetAnnulationsDeRessourceEntreDates turns the two dates into week and day pairs and lets
 * AnnulationDansPeriode judge each cancellation. Weeks are handled as sets: EstDisjoint tests for
 * a common week and the product keeps the common ones.
 */
#include "model/queries/RequetesAnnulationCours.h"

#include <vector>

#include "foundation/runtime/MethodesCalendrier.h"
#include "model/parameters/JourOV.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/Ressource.h"

namespace orv {

void TRequetesAnnulationCours::GetRessourcesExSurDomaine(uint32_t AAnnulation, TypeDomaine ADomaine,
                                                         TypeListeGenreRessource AGenres,
                                                         TypeEnsembleRessourceExDomaine& AResultat) {
    AResultat.Clear();
    // A set with no week in common with the full one can select nothing, so the relations are not
    // listed.
    if (ADomaine.EstDisjoint(cDomainePlein)) return;
    std::vector<uint32_t> relations;
    FRelationsAnnulation->ListerRessourcesDeAnnulation(AAnnulation, relations);
    for (uint32_t n : relations) {
        const TypeRelationAnnulationCoursRessource* r =
            FRelationsAnnulation->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!r || r->DomaineRelation.EstDisjoint(ADomaine)) continue;
        const TypeRessource* ressource =
            FRessources->GetPointeurArticle(r->NumeroRessource, TModeArticleAbsent::Nul);
        if (!ressource || !AGenres.Contient(ressource->Genre)) continue;
        TypeRessourceEx ex;
        ex.Init(GenreRessourceEnGenreRessourceEx(ressource->Genre), r->NumeroRessource);
        TypeRessourceExDomaine e;
        e.Init(ex, r->DomaineRelation);
        AResultat.Add(e);
    }
}

void TRequetesAnnulationCours::GetRessourcesSurDomaine(uint32_t AAnnulation, TypeDomaine ADomaine,
                                                       TypeListeGenreRessource AGenres,
                                                       TCardinalDynArray& AResultat) {
    TypeEnsembleRessourceExDomaine ressources;
    GetRessourcesExSurDomaine(AAnnulation, ADomaine, AGenres, ressources);
    // Going through a set drops the weeks and puts the numbers in order.
    TypeEnsembleCardinal numeros;
    for (int32_t i = 0; i < ressources.Count(); ++i) numeros.Add(ressources[i].RessourceEx.Numero);
    AResultat = numeros.GetItems();
}

void TRequetesAnnulationCours::GetAnnulationsDeRessourceEntreDates(uint32_t ARessource, TypeDomaine ADomaine,
                                                                   TDateTime APremiereDate,
                                                                   TDateTime ADerniereDate,
                                                                   TypeEnsembleCardinalDomaine& AResultat) {
    AResultat.Clear();
    int premiereSemaine = 0, premierJour = 0, derniereSemaine = 0, dernierJour = 0;
    // Both dates are counted from the grid's first date, so their weeks compare directly with
    // those of the cancellations.
    TMethodesCalendrier::DateEnSemaineEtJour(APremiereDate, FParametresTemps->PremiereDate(), premiereSemaine,
                                             premierJour);
    TMethodesCalendrier::DateEnSemaineEtJour(ADerniereDate, FParametresTemps->PremiereDate(), derniereSemaine,
                                             dernierJour);
    std::vector<uint32_t> relations;
    FRelationsAnnulation->ListerAnnulationsDeRessource(ARessource, relations);
    for (uint32_t n : relations) {
        const TypeRelationAnnulationCoursRessource* r = FRelationsAnnulation->GetPointeurArticleExistant(n);
        // The relation's weeks are tested before the cancellation's: a cancellation may touch
        // ADomaine in weeks that do not concern this resource.
        if (r->DomaineRelation.EstDisjoint(ADomaine)) continue;
        if (!AnnulationDansPeriode(r->NumeroAnnulationCours, ADomaine, premiereSemaine, derniereSemaine,
                                   premierJour, dernierJour))
            continue;
        TypeCardinalDomaine e;
        // A relation on weeks 3 to 5 asked for weeks 4 to 6 is returned with weeks 4 and 5.
        e.Init(r->NumeroAnnulationCours, r->DomaineRelation * ADomaine);
        AResultat.Add(e);
    }
}

// Takes the cancellation's weeks, removes the first or last week of the period when the cancelled
// day falls outside it, then looks for a week shared with ADomaine. Only these two weeks are ever
// removed; the others are limited by ADomaine alone, so the caller must pass a set that suits the
// period.
bool TRequetesAnnulationCours::AnnulationDansPeriode(uint32_t AAnnulation, TypeDomaine ADomaine,
                                                     int APremiereSemaine, int ADerniereSemaine,
                                                     int APremierJour, int ADernierJour) {
    const TypeAnnulationCours* a = FAnnulations->GetPointeurArticle(AAnnulation, TModeArticleAbsent::Nul);
    if (!a) return false;
    TypeDomaine semaines = a->DomaineAnnulation;
    // Without a defined place there is no day to compare, and the weeks are taken whole.
    if (a->Place != PlaceIndefinie()) {
        const int32_t placesParJour = FParametresTemps->PlacesParJour();
        // The division gives the day index in the grid: with 10 places a day, place 23 is on day
        // 2. The test on placesParJour avoids a division by zero.
        const int jour = FParametresTemps->JoursOuvres()->IJourDansLaGrilleEnIJourOV(
            placesParJour > 0 ? a->Place / placesParJour : 0);
        // The first and last weeks count only when the cancelled day falls inside the period.
        const auto semaineAnnulee = [&semaines](int s) {
            // The range is tested before the cast, as a date outside the grid may give a week that
            // is no member of the set.
            return s >= 1 && s <= 55 && semaines.Contient(unsigned(s));
        };
        // The converted day counts from 1 and the period's from 0, hence the subtraction. With
        // jour 2 and a period starting on day 3, 1 < 3 removes the first week.
        if (semaineAnnulee(APremiereSemaine) && jour - 1 < APremierJour)
            semaines.EnleverSemaine(unsigned(APremiereSemaine));
        if (semaineAnnulee(ADerniereSemaine) && jour - 1 > ADernierJour)
            semaines.EnleverSemaine(unsigned(ADerniereSemaine));
    }
    return !semaines.EstDisjoint(ADomaine);
}

int32_t TRequetesAnnulationCours::PlaceIndefinie() const {
    return FParametresTemps->PlaceIndefinie();
}

}  // namespace orv
