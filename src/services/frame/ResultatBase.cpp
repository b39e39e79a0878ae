/*
 * Declares the meta-information of eight general result classes during static initialisation, by
 * walking a list that other code can read too.
 */
#include "services/frame/ResultatBase.h"

namespace orv {

const std::vector<const TClasse*>& ClassesResultatBaseDeclarees() {
    // Filled on the first call, so the initialiser below finds it complete.
    static const std::vector<const TClasse*> classes{
        &TResultatBaseDroitsInsuffisants::ClassType(),
        &TResultatBaseSuppressionElementImpossible::ClassType(),
        &TResultatBaseModificationElementImpossible::ClassType(),
        &TResultatBaseModificationElementParDefautImpossible::ClassType(),
        &TResultatBaseAnnulationTraitementAvecErreur::ClassType(),
        &TResultatBaseAnnulationTraitementSansErreur::ClassType(),
        &TResultatBaseLoginDejaUtilise::ClassType(),
        &TResultatErreurFichierPhoto::ClassType(),
    };
    return classes;
}

namespace {
[[maybe_unused]] const bool cResultatsBaseDeclares = [] {
    // The cast is unchecked: a class added to the list must have a TClasseSerialisable descriptor.
    for (const TClasse* c : ClassesResultatBaseDeclarees())
        static_cast<const TClasseSerialisable*>(c)->DeclarerMetaInfoClasse();
    return true;
}();
}  // namespace

}  // namespace orv
