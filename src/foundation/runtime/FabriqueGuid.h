// New GUIDs, in the three forms the server hands out: the value, its registry text
// and its hexadecimal text.
#pragma once

#include <QString>

#include "foundation/runtime/ClasseNonInstanciable.h"
#include "foundation/runtime/Guid.h"

namespace orv {

class TKXFactoryGUID : public TClasseNonInstanciable {
public:
    // A new random GUID.
    static TGUID CreateTGUID();
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case (38 characters).
    static QString CreateGUID();
    // 32 upper-case hexadecimal digits over the 16 bytes in memory order.
    static QString CreateGUIDHexa();
    static QString GUIDHexa(const TGUID& AGuid);
};

}  // namespace orv
