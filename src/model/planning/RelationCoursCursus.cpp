/*
 * Stores which courses belong to which curricula and answers lookups from either side. The
 * constructor creates three indexes, and the searches fill a blank article with just the fields
 * their index compares. Results are link numbers, except in GetCursusDuCours, which goes through
 * the course's links to the curriculum numbers they hold.
 */
#include "model/planning/RelationCoursCursus.h"

namespace orv {

TXiRelationCoursCursus_Base::TXiRelationCoursCursus_Base(TXiCours* ACours, TXiCursus* ACursus)
    : FCours(ACours), FCursus(ACursus) {
    // True makes the pair unique, so a course is linked at most once to a given curriculum; the
    // two indexes below accept repeats.
    FCleCoursCursus = CreerIndex<TCleCoursCursus>(true);
    FCleCours = CreerIndex<TCleCours>(false);
    FCleCursus = CreerIndex<TCleCursus>(false);
}

uint32_t TXiRelationCoursCursus_Base::ChercherRelation(uint32_t ACours, uint32_t ACursus) {
    TypeRelationCoursCursus cle;
    cle.NumeroCours = ACours;
    cle.NumeroCursus = ACursus;
    return FCleCoursCursus->ChercherPremier(cle);
}

std::vector<uint32_t> TXiRelationCoursCursus_Base::GetRelationsDuCours(uint32_t ACours) {
    TypeRelationCoursCursus cle;
    cle.NumeroCours = ACours;
    return FCleCours->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiRelationCoursCursus_Base::GetRelationsDuCursus(uint32_t ACursus) {
    TypeRelationCoursCursus cle;
    cle.NumeroCursus = ACursus;
    return FCleCursus->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiRelationCoursCursus_Base::GetCursusDuCours(uint32_t ACours) {
    return cursus::AutreNumeroDesRelations<&TypeRelationCoursCursus::NumeroCursus>(
        *this, GetRelationsDuCours(ACours));
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiRelationCoursCursus::~TXiRelationCoursCursus() = default;

}  // namespace orv
