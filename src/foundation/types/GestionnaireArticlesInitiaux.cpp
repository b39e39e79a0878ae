/*
 * Default manager for a table with no initial articles of its own: its steps leave the table
 * untouched, hence false.
 */
#include "foundation/types/GestionnaireArticlesInitiaux.h"

namespace orv {

void TGestionnaireArticlesInitiaux::PreparerArticlesInitiaux(bool) {}
void TGestionnaireArticlesInitiaux::CreerArticlesInitiaux(bool) {}
void TGestionnaireArticlesInitiaux::CompleterArticlesInitiaux(int32_t) {}
bool TGestionnaireArticlesInitiaux::ArticlesInitiauxHorsTable(bool) {
    return false;
}

}  // namespace orv
