// Compaction of course families: child courses that became alike merge into one, and a
// parent left with a single child turns back into a simple course. Also the summary of a
// parent recomputed from its children, and the transfers of what hangs on a course (its
// relations, bookings, roll calls, curricula, families) to the course that absorbs it.
// The course service runs these on its own base; splitting and placing reuse them.
#pragma once

#include <cstdint>
#include <map>

#include "foundation/runtime/DynArray.h"
#include "foundation/types/Resultat.h"
#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/OperationTableau.h"
#include "model/planning/Cours.h"

namespace orv {

class TBaseXiOV;
class TServiceCours;

// Criteria bit sets of the comparison of two courses: everything, and the properties
// alone (all but the state, the place and the overlap of placed weeks).
inline constexpr uint16_t cCriteresCompactageTous = 32767;
inline constexpr uint16_t cCriteresCompactageProprietes = 26367;

// What keeps A and B from merging under ACriteres; empty when they are alike (or when
// either does not exist).
TypeEnsembleCompactabilite ComparerCoursCompactage(TBaseXiOV& ABase, uint32_t A, uint32_t B,
                                                   uint16_t ACriteres);

// Deletes a course with whatever record of any table still points at it: those that
// cannot live without it go, copies made from it and booking requests naming it lose the
// reference, its memo goes when no other course shows it. The course service's deletion
// (TServiceCours::SupprimerCoursEtDependances) removes what hangs on a course through the
// services first and ends with this sweep. Raises what the tables raise when something
// else still needs it.
void DetruireCours(TBaseXiOV& ABase, uint32_t ACours);

// Sets, changes or removes (empty text) the memo of a course. A course's memo is its own
// article; one that other courses still point at (copies and splits made before memos
// were per course) is left to them: the course gets an article of its own, or just lets
// go of the shared one. Nothing is written when the text is already the course's.
void AffecterMemoCours(TBaseXiOV& ABase, uint32_t ACours, const QString& ATexte);

// From a course number that existed before a compaction to the one carrying it after.
using TCorrespondanceCours = std::map<uint32_t, uint32_t>;

class TCompactageServiceCours {
public:
    // The service is not owned; its base is the one worked on.
    explicit TCompactageServiceCours(TServiceCours& AService);

    // Compacts the family of each course that exists, in its own transaction; the out
    // array gets the surviving courses in input order. The array result of the service.
    Ref<IResultat> CompacterTableau(const TCardinalDynArray& ATableauCours,
                                    TCardinalDynArray& ATableauCoursDest, TypeOptionOperationTableau AOption);
    // Records on a family why it cannot be compacted; a simple course is left alone. No
    // transaction of its own; the result is always nil.
    Ref<IResultat> MettreAJourCompactabilite(uint32_t ANumeroCours);
    void MettreAJourCompactabiliteFamille(uint32_t ANumeroCours) { MettreAJourCompactabilite(ANumeroCours); }

    // AResultat: the course that carries n afterwards (n itself when nothing happened, when
    // n does not exist, or while compaction is suspended).
    void CompacterFamilleCours(uint32_t n, uint32_t& AResultat,
                               TCorrespondanceCours* ACorrespondance = nullptr);
    uint32_t CompacterFamilleCours(uint32_t n) {
        uint32_t r = n;
        CompacterFamilleCours(n, r);
        return r;
    }
    // Merges B into A when they are alike. Runs in a nested transaction of its own: a pair
    // that fails part-way leaves nothing behind and answers False.
    bool CompacterDeuxCours(uint32_t A, uint32_t B, uint32_t& AResultat,
                            TypeEnsembleCompactabilite& AComparaison);

    // Raise TResultatBaseContexteIncorrect for a course of the wrong kind.
    void RecalculerCoursPere(uint32_t APere);
    void CumulerCoursFilsDansPere(uint32_t AFils, bool APremier);
    void SupprimerCoursFils(uint32_t AFils);
    static void CumulerFamilles(TypeCours& A, const TypeCours& B);

    // From the absorbed course B to the absorbing course A.
    void TransfererRelationsCours(uint32_t B, uint32_t A);
    void TransfererRelationCours(uint32_t ARelation, uint32_t A);
    void TransfererLiensReservationSalles(uint32_t B, uint32_t A);
    void TransfererRelationsCursus(uint32_t B, uint32_t A);
    void TransfererAppels(uint32_t B, uint32_t A);
    void TransfererRelationsFamille(uint32_t B, uint32_t A);
    void TransfererDemandesReservation(uint32_t B, uint32_t A);

private:
    // Adds the weeks of relation ARelation to A's relation of the same resource and rank,
    // or gives A such a relation.
    void FusionnerRelationCours(uint32_t ARelation, uint32_t A);

    TServiceCours& FService;
    TBaseXiOV& FBase;
};

}  // namespace orv
