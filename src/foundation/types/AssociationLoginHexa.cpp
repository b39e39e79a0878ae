/*
 * Orders login keys by unscrambling both hexadecimal texts on each call, so nothing is cached
 * between comparisons.
 */
#include "foundation/types/AssociationLoginHexa.h"

namespace orv {

int ComparerLoginHexa::operator()(const QString& a, const QString& b) const {
    TypeLoginCrypte la;
    TypeLoginCrypte lb;
    la.DepuisHexa(a);
    lb.DepuisHexa(b);
    const int r = la.ComparerAvec(lb);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

}  // namespace orv
