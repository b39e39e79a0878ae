#include "model/planning/TriRessource.h"

#include "platform/Locale.h"

namespace orv {

int TComparerRessource::Compare(const TypeTriRessource& A, const TypeTriRessource& B) {
    if (A.Couleur != B.Couleur) return A.Couleur < B.Couleur ? -1 : 1;
    const int32_t nombreB = B.ValeurTri.Count();
    for (int32_t i = 0; i < A.ValeurTri.Count(); ++i) {
        // Keys of one sort hold as many texts; a shorter B reads as empty texts.
        const QString texteB = i < nombreB ? B.ValeurTri.GetVal(i) : QString();
        if (const int r = AnsiCompareText(A.ValeurTri.GetVal(i), texteB)) return r;
    }
    return 0;
}

}  // namespace orv
