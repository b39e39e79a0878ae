// A small planning built to order for the placement engine's tests and benchmarks: a grid
// of the size asked, one subject, and then exactly the resources, courses and relations a
// test adds, with the numbers it gets back. The base comes from the planning generator
// (its schema, initial rows and defaults) with none of its own resources or courses, so
// nothing drawn at random stands between a test and the case it builds.
#pragma once

#include <cstdint>

#include "foundation/types/TypeDomaine.h"
#include "model/parameters/GenreRessource.h"
#include "model/planning/Cours.h"
#include "support/GenerateurPlanning.h"

namespace orv {
class TParametresTemps;
class TParametresDemiPension;
}  // namespace orv

namespace orv::test {

class TFixturePlacement {
public:
    // ANombreJours working days from Monday (1 to 7) of APlacesParJour places, weeks 1 to 52.
    explicit TFixturePlacement(int32_t ANombreJours = 5, int32_t APlacesParJour = 20);

    TBaseXiOV& Base() const { return *FPlanning.Base; }
    TParametresTemps& Temps() const;
    TParametresDemiPension& DemiPension() const;
    int32_t NombreJours() const { return FNombreJours; }
    int32_t PlacesParJour() const { return FPlacesParJour; }
    // The number of a place of the week.
    int32_t Place(int32_t AJour, int32_t AHoraire) const { return AJour * FPlacesParJour + AHoraire; }

    // The lunch period: active from ADebut to AFin (places of the day), or inactive with the
    // day split at APlaceDemiJournee.
    void DemiPensionActive(int32_t ADebut, int32_t AFin);
    void DemiPensionInactive(int32_t APlaceDemiJournee);

    // A resource of that genre with the table's defaults and a name of its own.
    uint32_t Ressource(TypeGenreRessource AGenre);
    uint32_t Professeur() { return Ressource(TypeGenreRessource::Professeur); }
    uint32_t Classe() { return Ressource(TypeGenreRessource::Classe); }
    uint32_t TD() { return Ressource(TypeGenreRessource::TD); }
    // A room; a group of rooms for ANombreSalles above 1.
    uint32_t Salle(int32_t ANombreSalles = 1);

    // A course of ADuree places wanted in ASemaines, not placed.
    uint32_t Cours(int32_t ADuree, const TypeDomaine& ASemaines);
    // The same, placed at APlace in its weeks with the state given.
    uint32_t CoursPlace(int32_t ADuree, int32_t APlace, const TypeDomaine& ASemaines,
                        TypeEtatCours AEtat = Pose);
    // The resource takes part in the course in ASemaines (the course's potential weeks
    // when empty); answers the relation's number.
    uint32_t Relier(uint32_t ACours, uint32_t ARessource, const TypeDomaine& ASemaines = {});

    // Weeks ADebut to AFin.
    static TypeDomaine Semaines(int32_t ADebut, int32_t AFin);

private:
    TPlanningGenere FPlanning;
    int32_t FNombreJours;
    int32_t FPlacesParJour;
    uint32_t FMatiere = 0;
    int32_t FNombreRessources = 0;
};

}  // namespace orv::test
