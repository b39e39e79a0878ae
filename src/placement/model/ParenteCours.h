// Parent and child courses on the walker's cursors: moving between a child and its
// parent, walking the children and the siblings, the weeks and counts derived from them,
// the potential weeks of mobile children; whether a user may change a protected course;
// and the field-by-field comparison of two courses that decides whether they merge.
// Every operation that moves a cursor puts it back before returning unless it says so.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "model/users/Administre.h"
#include "placement/ops/Parcours.h"

namespace orv {

class TRelationParenteCours {
public:
    // The relations where the course is the parent (index order), then where it is the child.
    static std::vector<uint32_t> Liste(TParcoursPlanning& AParcours, uint32_t ANumeroCours);
};

// Difference levels of ComparerCours.
inline constexpr uint32_t cNiveauPlacementDifferent = 1u << 1;
inline constexpr uint32_t cNiveauAttributsDifferents = 1u << 2;
inline constexpr uint32_t cNiveauStructureDifferente = 1u << 6;

// Criteria of ComparerCours, by bit.
enum : uint16_t {
    cComparerDuree = 1u << 0,
    cComparerMatiere = 1u << 1,
    cComparerTypologie = 1u << 2,
    cComparerPonderation = 1u << 3,
    cComparerPonderationT2 = 1u << 4,
    cComparerProtection = 1u << 5,
    cComparerProprietaire = 1u << 6,
    cComparerMemo = 1u << 7,
    cComparerEtat = 1u << 8,
    cComparerMobilite = 1u << 9,
    cComparerFractionnement = 1u << 10,
    cComparerPlace = 1u << 11,
    cComparerDomaine = 1u << 12,
    cComparerRessources = 1u << 13,
    cComparerSite = 1u << 14,
};

class TParenteCours {
public:
    explicit TParenteCours(TParcoursPlanning& AParcours) : FParcours(AParcours) {}

    TParcoursPlanning& Parcours() const { return FParcours; }

    // --- navigation, on the current course ---

    // A parent: True, unmoved; a simple course: False; a child: moves to its parent, or
    // False unmoved when no relation names it.
    bool PositionnerSurCoursPere();
    // Moves to the first child; False when none.
    bool PositionnerSurPremierFils();
    // The current course, or a child's parent (0 when its relation is missing).
    uint32_t NumeroCoursPereCourant();
    // With AvecPere the current course first, then each child with the course and
    // relation cursors on it.
    bool ParcourirCoursFils(const TRappelParcours& AFonction, void* ADonnees, bool AvecPere = false);
    // Only for a child: the other children of its parent (every one with AvecLuiMeme).
    bool ParcourirCoursFreres(const TRappelParcours& AFonction, void* ADonnees, bool AvecLuiMeme = false);
    // The relation cursor on each relation of the current course as parent, then as child.
    bool ParcourirRelationsParente(const TRappelParcours& AFonction, void* ADonnees);
    int32_t NombreCoursFilsCourant();
    int32_t NombreCoursFilsPlaces();
    int32_t NombreCoursFilsNonPlaces();
    TypeDomaine DomaineCoursFilsPlaces();
    TypeDomaine DomaineCoursFilsPlaces(uint32_t ANumeroCours);
    // The placed siblings of a child, itself left out.
    TypeDomaine DomaineCoursFreresPlaces();
    TypeDomaine DomaineCoursFreresPlaces(uint32_t ANumeroCours);
    // Of the parent of the current course (of itself when a parent); empty or 0 without one.
    TypeDomaine DomaineCoursPere();
    TypeDomaine DomainePotentielCoursPere();
    int32_t NombreSemainesCoursPere();
    int32_t NombreSemainesCoursFreres();
    // For a mobile course: each child of its family may take the parent's potential weeks
    // that no placed child holds, and keeps its own.
    void MettreAJourDomainesPotentielsDesFils(uint32_t ANumeroCours);

    // --- protection ---

    bool CoursCourantEstProtege();
    bool CoursEstProtege(uint32_t ANumeroCours);
    // Whether user copy ACopieUtilisateur may not change the course.
    bool CoursCourantEstProtegePour(uint32_t ACopieUtilisateur);
    bool CoursEstProtegePour(uint32_t ANumeroCours, uint32_t ACopieUtilisateur);

    // --- comparison ---

    // The difference levels under the criteria; 0 when alike or when either is missing.
    uint32_t ComparerCours(uint32_t ANumeroCours, uint32_t ANumeroAutre, uint16_t ACriteres);
    // Rank from 1 among the relations of the same course and resource; 0 when not found.
    uint32_t RangRelationCours(uint32_t ANumeroRelation);
    bool PositionnerSurRelationDeRang(uint32_t ANumeroCours, uint32_t ANumeroRessource, uint32_t ARang);
    // From the relation at the cursor to that of ANumeroCours with its resource and rank.
    bool PositionnerSurRelationHomologue(uint32_t ANumeroCours);

private:
    bool AccesAutorise(const TypeAdministre& AAdministre);
    std::vector<uint32_t> Fils(uint32_t APere);

    TParcoursPlanning& FParcours;
};

}  // namespace orv
