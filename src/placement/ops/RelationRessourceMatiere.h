// Personal subjects: a class, TD group or option may follow a subject under a subject of
// its own, named by the resource-subject relation. A course shown for a resource or a
// student shows the personal subject that applies, if any.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "model/parameters/GenreRessource.h"

namespace orv {

class TProtectionEleves;

class TRelationRessourceMatiere {
public:
    explicit TRelationRessourceMatiere(TProtectionEleves& AEleves);

    // For a class, TD group or option: the personal subject of the relation (resource,
    // subject); without one, the subject itself with AAvecMatiereSiVide, else 0. For any
    // other resource: the subject.
    uint32_t NumeroMatierePersoDeRessourceEtMatiere(uint32_t ANumeroRessource, uint32_t ANumeroMatiere,
                                                    bool AAvecMatiereSiVide = true);
    // The subject to show for the course seen from a resource, or a student (AEstEleve),
    // among its classes, TD groups and options taking part in ADomaine; 0 when the course
    // does not exist.
    uint32_t NumeroMatiereOuMatierePerso(bool AEstEleve, uint32_t ANumeroRessource,
                                         const TypeDomaine& ADomaine, uint32_t ANumeroCours);
    // The same from the course's resources and subject.
    uint32_t NumeroMatiereOuMatierePerso(bool AEstEleve, uint32_t ANumeroRessource,
                                         const std::vector<uint32_t>& ARessources, uint32_t ANumeroMatiere);
    // The same for a cancelled course, from its subject and its resources taking part in
    // ADomaine; 0 when the cancellation does not exist.
    uint32_t NumeroMatiereOuMatierePersoDeCoursAnnule(bool AEstEleve, uint32_t ANumeroRessource,
                                                      const TypeDomaine& ADomaine,
                                                      uint32_t ANumeroAnnulationCours);
    // The relation cursor on the relation (genre, resource, subject), or on the one naming
    // the personal subject; False, the cursor unmoved, when there is none.
    bool PositionnerSurRelationRessourceMatiere(uint32_t ANumeroMatiere, TypeGenreRessource AGenre,
                                                uint32_t ANumeroRessource);
    bool PositionnerSurRelationMatierePerso(uint32_t ANumeroMatierePerso, TypeGenreRessource AGenre,
                                            uint32_t ANumeroRessource);
    uint32_t RelationCourante() const { return FRelation; }
    // The relation (genre, resource, subject); 0 when none.
    uint32_t RelationRessourceMatiere(TypeGenreRessource AGenre, uint32_t ANumeroRessource,
                                      uint32_t ANumeroMatiere);
    // Whether the subject is a personal subject of the resource.
    bool EstMatierePersoDeRessource(uint32_t ANumeroMatierePerso, uint32_t ANumeroRessource);

private:
    // The first relation of the resource of that genre whose subject (or personal subject,
    // with APerso) is AMatiere; 0 when none.
    uint32_t ChercherRelation(TypeGenreRessource AGenre, uint32_t ANumeroRessource, uint32_t AMatiere,
                              bool APerso);

    TProtectionEleves& FEleves;
    uint32_t FRelation = 0;  // the resource-subject relation cursor
};

}  // namespace orv
