// The courses attached to curricula, one article per course in a curriculum.
#pragma once

#include <cstdint>
#include <vector>

#include "model/planning/Cours.h"
#include "model/planning/Cursus.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

// Also serves as the search key: every number starts at 0, and a lookup sets only the fields its
// index compares.
struct TypeRelationCoursCursus {
    uint32_t Ident = 0;
    uint32_t NumeroCours = 0;
    uint32_t NumeroCursus = 0;
};
ORV_RECORD(TypeRelationCoursCursus, ORV_CHAMP(Ident), ORV_CHAMP(NumeroCours), ORV_CHAMP(NumeroCursus));
// Ties each number to the table it points into. A new field naming an article of another table
// needs its entry here as well as in the record above.
ORV_REFERENCES(TypeRelationCoursCursus, ORV_VERS(NumeroCours, TXiCours), ORV_VERS(NumeroCursus, TXiCursus));

class TXiRelationCoursCursus_Base : public TXiClientServeur<TypeRelationCoursCursus> {
    ORV_CLASSE(TXiRelationCoursCursus_Base, TXiClientServeur<TypeRelationCoursCursus>)
public:
    using R = TypeRelationCoursCursus;
    using TCleCoursCursus = TCle<Champ<&R::NumeroCours>, Champ<&R::NumeroCursus>>;
    using TCleCours = TCle<Champ<&R::NumeroCours>>;
    using TCleCursus = TCle<Champ<&R::NumeroCursus>>;

    TXiRelationCoursCursus_Base(TXiCours* ACours, TXiCursus* ACursus);

    // The link of that course to that curriculum; 0 when none.
    uint32_t ChercherRelation(uint32_t ACours, uint32_t ACursus);
    // Both lists give link numbers, not course or curriculum numbers; the article must be read to
    // reach the other side.
    std::vector<uint32_t> GetRelationsDuCours(uint32_t ACours);
    std::vector<uint32_t> GetRelationsDuCursus(uint32_t ACursus);
    // The curricula of the course, in link-number order.
    std::vector<uint32_t> GetCursusDuCours(uint32_t ACours);

protected:
    // Set from the constructor's arguments and not deleted by this class.
    TXiCours* FCours;
    TXiCursus* FCursus;
    // Compares the course first, then the curriculum, so ChercherRelation must set both before
    // searching.
    TIndexComparaison<R, TCleCoursCursus>* FCleCoursCursus;  // unique
    TIndexComparaison<R, TCleCours>* FCleCours;
    TIndexComparaison<R, TCleCursus>* FCleCursus;
};

class TXiRelationCoursCursus : public TXiRelationCoursCursus_Base {
    ORV_CLASSE(TXiRelationCoursCursus, TXiRelationCoursCursus_Base)
public:
    ~TXiRelationCoursCursus() override;
    using TXiRelationCoursCursus_Base::TXiRelationCoursCursus_Base;
};

}  // namespace orv
