/*
 * Holds the one context, built empty at the first call.
 */
#include "admin/frame/ContexteAdministration.h"

namespace orv {

TContexteAdministration& ContexteAdministration() {
    static TContexteAdministration contexte;
    return contexte;
}

}  // namespace orv
