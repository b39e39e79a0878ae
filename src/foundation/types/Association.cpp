#include "foundation/types/Association.h"

namespace orv {

// The string-to-Cardinal instance is compiled once here.
template class TAssociationBase<QString, Cardinal, ComparerOrdinal, ComparerNumerique>;
template class TAssociationBase<Cardinal, Cardinal, ComparerNumerique, ComparerNumerique>;

}  // namespace orv
