/*
 * Both choosers return false at once, which callers read as not validated.
 */
#include "admin/EcranSelection.h"

namespace orv {

bool ChoisirAdministrateurs(QWidget*, uint32_t, bool) {
    return false;
}

bool ChoisirUtilisateursGroupe(QWidget*, uint32_t, uint32_t) {
    return false;
}

}  // namespace orv
