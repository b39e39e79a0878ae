/*
 * Answers questions about symptoms from one constant table, whose rows must stand in the order of
 * TypeSymptome because the ordinal is the index. The three selectors scan one column at each call
 * and return the matching symptoms as a set of bits. A new symptom thus needs its row here, its
 * enumerator and name, and a higher cNombreSymptomes, which bounds the loops.
 */
#include "placement/engine/Symptome.h"

#include <QStringList>

namespace orv {

namespace {
using CS = TypeClasseSymptome;
// Bit i marks course category i, which SymptomesDeCategorie tests by shifting right by i.
constexpr uint8_t cCat0Sym = 1u << 0, cCat1Sym = 1u << 1, cCat2Sym = 1u << 2, cCat3Sym = 1u << 3;
}  // namespace

// Free, course categories (user placement aside), course categories in a placement the
// user asked for, class in the per-place tables.
const std::array<TypeInfosSymptome, cNombreSymptomes> cTableSymptomes = {{
    {true, 0, 0, CS::Ignore},                                         // DAucune
    {false, cCat1Sym, cCat1Sym, CS::Bloquant},                        // DOccupe
    {false, cCat1Sym | cCat3Sym, cCat1Sym | cCat3Sym, CS::Bloquant},  // DOccupeVerrouille
    {false, cCat1Sym, cCat1Sym | cCat3Sym, CS::Bloquant},             // DOccupeVerrouilleSouple
    {false, cCat1Sym | cCat3Sym, cCat1Sym | cCat3Sym, CS::Bloquant},  // DOccupeProtege
    {false, cCat1Sym | cCat3Sym, cCat1Sym | cCat3Sym, CS::Bloquant},  // DGroupeSature
    {false, cCat1Sym, cCat1Sym, CS::Bloquant},                        // DEspacementCours
    {false, cCat0Sym, cCat0Sym, CS::Tolere},                          // DIndispoCours
    {false, cCat1Sym, cCat1Sym, CS::Bloquant},                        // DIndispoRessource
    {true, 0, 0, CS::SemainesPropres},                                // DVoeuCours
    {true, 0, 0, CS::SemainesPropres},                                // DVoeuRessource
    {false, cCat0Sym, cCat0Sym, CS::Tolere},                          // DMatieresIncompatibles
    {false, cCat0Sym, cCat0Sym, CS::Tolere},                          // DMaxHeureJourMatiere
    {false, cCat0Sym, cCat0Sym, CS::Tolere},                          // DMaxHeureHebdoMatiere
    {false, cCat1Sym, cCat1Sym, CS::Bloquant},                        // DDemiPension
    {false, cCat2Sym, cCat2Sym, CS::Ferie},                           // DJourFerie
    {false, cCat0Sym, cCat0Sym, CS::Tolere},                          // DMaxHeureJourRessource
    {false, cCat0Sym, cCat0Sym, CS::Tolere},                          // DMaxHeureHebdoRessource
    {false, cCat1Sym, cCat1Sym, CS::Bloquant},                        // DHorsGrille
    {false, cCat1Sym, cCat1Sym, CS::Bloquant},                        // DSitesHeureTransition
    {false, cCat1Sym, cCat1Sym, CS::Bloquant},                        // DSitesDureeTrajet
    {false, cCat1Sym, cCat1Sym, CS::Bloquant},                        // DSitesNbTransitions
    {false, cCat1Sym, cCat1Sym, CS::Bloquant},                        // DSitesInterdiction
    {false, cCat1Sym, cCat1Sym, CS::Bloquant},                        // DSitesIncoherence
    {false, cCat0Sym, cCat0Sym, CS::Tolere},                          // DMaxJoursAnnuelsRessource
    {false, cCat0Sym, cCat0Sym, CS::Tolere},                          // DMaxJoursTravailles
    {false, cCat0Sym, cCat0Sym, CS::Tolere},                          // DMaxDemiJoursTravailles
    {false, cCat0Sym, cCat0Sym, CS::Tolere},                          // DPauses
}};

// Names come in ordinal order, whatever the order in which the symptoms were included.
QString TypeSymptomes::Dump() const {
    QStringList noms;
    for (int32_t s = 0; s < cNombreSymptomes; ++s)
        if (Contient(TypeSymptome(s))) noms.append(NomValeurEnumeration(TypeSymptome(s)));
    return QLatin1Char('[') + noms.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// With the present rows these are DAucune, DVoeuCours and DVoeuRessource: bits 0, 9 and 10, so
// Bits() is 1537.
TypeSymptomes SymptomesLibres() {
    TypeSymptomes r;
    for (int32_t s = 0; s < cNombreSymptomes; ++s)
        if (cTableSymptomes[size_t(s)].Libre) r.Inclure(TypeSymptome(s));
    return r;
}

TypeSymptomes SymptomesDeCategorie(int32_t ACategorie, bool APourPlacementManuel) {
    TypeSymptomes r;
    // An unknown category gives the empty set, and the shift below stays between 0 and 3.
    if (ACategorie < 0 || ACategorie >= cNombreCategoriesCours) return r;
    for (int32_t s = 0; s < cNombreSymptomes; ++s) {
        const auto& info = cTableSymptomes[size_t(s)];
        // DOccupeVerrouilleSouple is the one row whose two columns differ: 2 normally, 10 for a
        // manual placement. For category 3, 2 >> 3 is 0 and 10 >> 3 is 1, so it is included only
        // in the manual case.
        if ((APourPlacementManuel ? info.CategoriesCoursManuel : info.CategoriesCours) >> ACategorie & 1u)
            r.Inclure(TypeSymptome(s));
    }
    return r;
}

// A row has exactly one class, so the sets of the five classes never overlap and together hold all
// 28 symptoms. DJourFerie is alone in Ferie and DAucune alone in Ignore.
TypeSymptomes SymptomesDeClasse(TypeClasseSymptome AClasse) {
    TypeSymptomes r;
    for (int32_t s = 0; s < cNombreSymptomes; ++s)
        if (cTableSymptomes[size_t(s)].Classe == AClasse) r.Inclure(TypeSymptome(s));
    return r;
}

}  // namespace orv
