/*
 * Gives callers one shared context, built on the first call.
 */
#include "admin/ContexteAdministration.h"

namespace orv {

TContexteAdministration& ContexteAdministration() {
    static TContexteAdministration contexte;
    return contexte;
}

}  // namespace orv
