#include "model/planning/MemoCours.h"

#include "model/values/TexteMemoMisEnForme.h"

namespace orv {

TXiMemoCours_Base::TXiMemoCours_Base() {
    FCleTexte = CreerIndex<TCleTexte>(false);
}

void TXiMemoCours::LireMemoFormate(uint32_t AMemo, int AMode, const QString& ASeparateur, int ALigne,
                                   QString& ATexte, bool& ACoupe) const {
    ATexte.clear();
    ACoupe = false;
    if (const TypeMemoCours* m = GetPointeurArticle(AMemo, TModeArticleAbsent::Nul))
        TexteMemoMisEnForme(m->Texte, AMode, ASeparateur, ALigne, ATexte, ACoupe);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiMemoCours::~TXiMemoCours() = default;

}  // namespace orv
