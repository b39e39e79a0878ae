// The course service as the model and the placement engine call it: locally, through
// the base's list of service proxies, or the extension registry when the base's list
// holds none. The service itself lives in a library above; tests register a fake.
//
// Also here, because the local wrappers read it: the process-wide counter that suspends
// the compaction of courses (placing suspends it around its work, always in pairs).
#pragma once

#include <cstdint>

#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Interface.h"
#include "foundation/types/Resultat.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/OperationTableau.h"
#include "model/planning/GenreDisponibilite.h"

namespace orv {

class TBaseXi;

struct IServiceCours : virtual IInterface {
    ORV_INTERFACE_ID("{F367072F-1866-4F2B-BD04-A09C91A30BA3}");
    // Takes the resource out of the course. A service that does not offer it raises.
    virtual void SupprimerRelationCoursPourRessource(uint32_t ANumeroCours, uint32_t ANumeroRessource) {
        (void)ANumeroCours, (void)ANumeroRessource;
        throw ENotSupportedException(QStringLiteral("SupprimerRelationCoursPourRessource"));
    }
    // Gives the course-resource relation those weeks. A service that does not offer it raises.
    virtual void ModifierRelationCours(uint32_t ANumeroRelationCours, TypeDomaine ADomaine) {
        (void)ANumeroRelationCours, (void)ADomaine;
        throw ENotSupportedException(QStringLiteral("ModifierRelationCours"));
    }
    // Compacts each course of ACours with its like courses; AResultat gets the resulting
    // numbers in the same order.
    virtual void CompacterTableau(const TCardinalDynArray& ACours, TCardinalDynArray& AResultat,
                                  TypeOptionOperationTableau AOption) = 0;
    // Splits ACours so that one part holds the weeks of ADomaine (ANombreSemaines of them
    // placed); ADansFraction and AHorsFraction get the two parts.
    virtual Ref<IResultat> Fractionner(uint32_t ACours, TypeDomaine ADomaine, int32_t ANombreSemaines,
                                       uint32_t& ADansFraction, uint32_t& AHorsFraction) = 0;
    // The course's availabilities of a genre: places APlaceDebut to APlaceFin over ADomaine
    // added, or taken away; every one of the genre deleted.
    virtual void AjouterDisponibilite(uint32_t ACours, TypeGenreDisponibilite AGenre, int32_t APlaceDebut,
                                      int32_t APlaceFin, TypeDomaine ADomaine) = 0;
    virtual void EnleverDisponibilite(uint32_t ACours, TypeGenreDisponibilite AGenre, int32_t APlaceDebut,
                                      int32_t APlaceFin, TypeDomaine ADomaine) = 0;
    virtual void SupprimerDisponibilitesDuGenre(uint32_t ACours, TypeGenreDisponibilite AGenre) = 0;
};

// The base's course service, else the registered one; empty when neither exists.
Ref<IServiceCours> GetServiceCours(const TBaseXi* ABase);

// While compaction is suspended, or without a service, or when it raises: the course
// unchanged; otherwise the first number CompacterTableau gives for it.
uint32_t CompacterCours(const TBaseXi* ABase, uint32_t ACours);
// The same for an array: the input unchanged while suspended, without a service or when
// it raises; empty for an empty input.
void CompacterTableauCours(const TBaseXi* ABase, const TCardinalDynArray& ACours, TCardinalDynArray& AResultat);
// True when the split reported no error; False without a service or when it raises.
bool FractionnerCoursParService(const TBaseXi* ABase, uint32_t ACours, TypeDomaine ADomaine, int32_t ANombreSemaines,
                                uint32_t& ADansFraction, uint32_t& AHorsFraction);

void SuspendreCompactageCours();
// Never below zero.
void ReprendreCompactageCours();
bool CompactageCoursSuspendu();
int32_t NiveauSuspensionCompactageCours();

}  // namespace orv
