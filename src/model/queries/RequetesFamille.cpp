/*
 * Finds a sub-family's family by reading the number stored in the sub-family's row.
 */
#include "model/queries/RequetesFamille.h"

namespace orv {

uint32_t TRequetesFamille::GetFamilleDeSousFamille(uint32_t ASousFamille) const {
    const TypeSousFamille* s = FSousFamilles->GetPointeurArticle(ASousFamille, TModeArticleAbsent::Nul);
    return s ? s->NumeroFamille : 0;
}

}  // namespace orv
