// One field of one row changed by a service: the row read, a reference it takes checked,
// the field set and the row written back with the table's own checks. The services of
// records edited field by field (companies, internship tutors, internships) share it.
#pragma once

#include <cstdint>
#include <utility>

#include "model/interfaces/ContexteAppel.h"
#include "services/frame/DroitsRessource.h"
#include "xi/XiClientServeur.h"

namespace orv {

// Reads live row n of ATable (EExceptionArticleInexistant for 0 or a number no row
// holds), checks that AReference is 0 or a live row of AReferencee when a table is given
// (its EExceptionArticleInexistant otherwise, nothing changed), lets AChanger set the
// field on the copy and writes the copy back; the table's refusals propagate.
template <class X, class C>
void ModifierChampArticle(X* ATable, uint32_t n, C&& AChanger, TXiClientServeur_* AReferencee = nullptr,
                          uint32_t AReference = 0) {
    auto ligne = *ATable->GetPointeurArticleExistant(n);
    if (AReferencee) AReferencee->VerifierArticle(AReference, true);
    std::forward<C>(AChanger)(ligne);
    ATable->ModifierArticle(n, ligne);
}

// The same for AAppelant, refused first with "Droits insuffisants" when of the consultation
// profile: the tables edited this way are covered by no right of the usage profile.
template <class X, class C>
void ModifierChampArticlePour(const TypeAppelant& AAppelant, X* ATable, uint32_t n, C&& AChanger,
                              TXiClientServeur_* AReferencee = nullptr, uint32_t AReference = 0) {
    ExigerAppelantNonConsultant(AAppelant);
    ModifierChampArticle(ATable, n, std::forward<C>(AChanger), AReferencee, AReference);
}

}  // namespace orv
