/*
 * Layers a list of week sets, so that weeks shared by several sets reappear in deeper layers.
 */
#include "placement/model/ListeDomaine.h"

namespace orv {

void RepartirSemaines(const TypeListeDomaine& AListe, TypeListeDomaine& AResultat) {
    if (AListe.Count() <= 1) {
        AResultat = AListe;
        return;
    }
    TypeListeDomaine resultat;
    for (int32_t i = 0; i < AListe.Count(); ++i) {
        TypeDomaine x = AListe.GetVal(i) * cDomainePlein;
        const int32_t nombre = resultat.Count();
        for (int32_t k = 0; k < nombre && !x.EstVide(); ++k) {
            const TypeDomaine r = resultat.GetVal(k);
            const TypeDomaine t = x - r;
            if (t.EstVide()) continue;
            resultat.SetVal(k, r + t);
            // Weeks the layer already held stay in x and go deeper: {1,2} then {2,3} gives {1,2,3}
            // and {2}.
            x = x - t;
        }
        if (!x.EstVide()) resultat.Append(x);
    }
    AResultat = resultat;
}

}  // namespace orv
