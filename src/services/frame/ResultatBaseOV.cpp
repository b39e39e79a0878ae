/*
 * Declares the meta-information of the planning refusals during static initialisation. The class
 * list has one home: the accessor gives it out and the start-up initialiser walks it, asking each
 * class to declare itself. Adding a class to that list is therefore what gets it declared here at
 * start-up.
 */
#include "services/frame/ResultatBaseOV.h"

namespace orv {

const std::vector<const TClasse*>& ClassesRefusPlanningDeclarees() {
    // A local static, filled on the first call: the initialiser below gets a complete list, and
    // later callers get the same vector by reference.
    static const std::vector<const TClasse*> classes{
        &TResultatBaseArticleProtege::ClassType(),
        &TResultatBaseIdentifiantDejaAffecte::ClassType(),
        &TResultatBaseCreationTDOuOptionSansPartition::ClassType(),
        &TResultatBaseRessourceDansGroupe::ClassType(),
        &TResultatBaseRessourceErronnee::ClassType(),
        &TResultatBaseNombreSallesTropFaible::ClassType(),
        &TResultatBaseCapaciteSalleInsuffisante::ClassType(),
        &TResultatBasePlusDUneSalleUtilisee::ClassType(),
        &TResultatBasePlusDUneSalleSimultanee::ClassType(),
        &TResultatBaseGroupeDeSalleNonVide::ClassType(),
        &TResultatBaseMatiereExisteDansCursus::ClassType(),
        &TResultatBaseLibelleMatiereExisteDansCursus::ClassType(),
        &TResultatBaseLiensPartieEntreClasseEtTDOption::ClassType(),
        &TResultatBaseIncompatibiliteAffiliationLiensPartie::ClassType(),
        &TResultatBaseIncompatibiliteTarquoLiensPartie::ClassType(),
        &TResultatBaseElementAffecteAAutreElement::ClassType(),
        &TResultatBaseAnnulationElementAffecteAAutreElement::ClassType(),
        &TResultatBaseModificationHorsDomaine::ClassType(),
        &TResultatBaseCompactageImpossible::ClassType(),
        &TResultatBaseFractionnementImpossible::ClassType(),
        &TResultatBaseModifArticleParDefautFamilles::ClassType(),
        &TResultatBaseSMSimpossibleSansNoTelephone::ClassType(),
        &TResultatBaseAffectationSiteParDefaut::ClassType(),
        &TResultatBaseContexteIncorrect::ClassType(),
    };
    return classes;
}

namespace {
// At start-up, so that a reader of a serialised refusal finds its class by name.
[[maybe_unused]] const bool cRefusPlanningDeclares = [] {
    // Classes are declared in list order. The cast is not checked at run time, so each entry must
    // really be a TClasseSerialisable.
    for (const TClasse* c : ClassesRefusPlanningDeclarees())
        static_cast<const TClasseSerialisable*>(c)->DeclarerMetaInfoClasse();
    // The value tells nothing; the constant exists so that its initialiser runs.
    return true;
}();
}  // namespace

}  // namespace orv
