/*
 * Edits the table of course typologies for callers who are not mere consultants. The single-field
 * setters share one read, change and write helper, while creation starts from the table's defaults
 * and deletion first asks whether the row is still in use. The array operations hand the public
 * single-row methods to a common runner with a result collector, so a row meets the same tests
 * alone or in an array. The refusals raised here come before the table is written.
 */
#include "services/tables/ServiceTypologieCours.h"

#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/ReferencesCours.h"
#include "model/queries/RequetesTypologieCours.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

TServiceTypologieCours::TServiceTypologieCours(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                               TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FTypologies(ABaseOV->ObjetRequis<TXiTypologieCours>()) {}

void TServiceTypologieCours::DeclarerProxies() {
    EnregistrerProxy(IServiceTypologieCours::IID, NouveauProxyAuto<IServiceTypologieCours>(), 4);
}

// Typologies have no right of their own in the usage profile: a caller who only consults
// changes nothing here (a simulation runs as the server, which is no consultant).
template <class C>
void TServiceTypologieCours::Modifier(uint32_t ANumero, bool AVerifier, C&& AChanger) {
    ExigerAppelantNonConsultant(Appelant());
    if (AVerifier) VerifierArticleModifiable(FTypologies, ANumero);
    // Works on a copy of the row: when AChanger raises, the table still holds the old values,
    // because only ModifierArticle writes.
    TypeTypologieCours t = *FTypologies->GetPointeurArticleExistant(ANumero);
    AChanger(t);
    FTypologies->ModifierArticle(ANumero, t);
}

void TServiceTypologieCours::Creer(const QString& ANom, TNumero<TXiTypologieCours>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        if (ANom.isEmpty()) LeverRefus<TResultatBaseContexteIncorrect>();
        TypeTypologieCours t;
        // The defaults go in first; set after the name, they could overwrite it.
        FTypologies->InitialiserArticle(&t);
        t.Nom = ANom;
        ANumeroCree = FTypologies->AjouterArticle(t);
    });
}

void TServiceTypologieCours::ModifierNom(TNumero<TXiTypologieCours> ANumeroTypologieCours,
                                         const QString& ANom) {
    Modifier(ANumeroTypologieCours, true, [&](TypeTypologieCours& t) { t.Nom = ANom; });
}

void TServiceTypologieCours::ModifierDuree(TNumero<TXiTypologieCours> ANumeroTypologieCours, int32_t ADuree) {
    // Duration and colour skip the modifiability test that the name and the attendance rule must
    // pass, so a row failing that test can still change these two.
    Modifier(ANumeroTypologieCours, false, [&](TypeTypologieCours& t) { t.Duree = ADuree; });
}

void TServiceTypologieCours::ModifierCouleur(TNumero<TXiTypologieCours> ANumeroTypologieCours,
                                             TColor ACouleur) {
    Modifier(ANumeroTypologieCours, false, [&](TypeTypologieCours& t) { t.Couleur = ACouleur; });
}

void TServiceTypologieCours::ModifierAppelObligatoire(TNumero<TXiTypologieCours> ANumeroTypologieCours,
                                                      TypeAppelObligTypologieCours AAppelObligatoire) {
    Modifier(ANumeroTypologieCours, true, [&](TypeTypologieCours& t) {
        // Tested inside the change so that the consultant, modifiability and existence checks have
        // already passed; refusing here drops only the local copy.
        if (FTypologies->EstTypologieAucune(ANumeroTypologieCours))
            LeverRefus<TResultatBaseModificationElementImpossible>();
        t.AppelObligatoire = AAppelObligatoire;
    });
}

Ref<IResultat> TServiceTypologieCours::ModifierAppelObligatoireTableau(
    const TTableauNumeros<TXiTypologieCours>& ATableauTypologieCours,
    TypeAppelObligTypologieCours AAppelObligatoire, O AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    // Each row goes through the single-row setter, so "Aucun" in the array is refused for itself
    // by the same test as in a single call.
    return ExecuterOperationTableau(collecteur, FTypologies, ATableauTypologieCours, AOption,
                                    [&](uint32_t n) { ModifierAppelObligatoire(n, AAppelObligatoire); });
}

void TServiceTypologieCours::Supprimer(TNumero<TXiTypologieCours> ANumeroTypologieCours) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleSupprimable(FTypologies, ANumeroTypologieCours);
    auto* requetes = BaseOV()->Objet<TRequetesTypologieCours>();
    // "Aucun" is tested first, so the usage query does not run for it. Without the query object
    // the decision rests on this test and on VerifierArticleSupprimable above.
    if (FTypologies->EstTypologieAucune(ANumeroTypologieCours) ||
        (requetes && !requetes->TypologieSupprimable(ANumeroTypologieCours)))
        LeverRefus<TResultatBaseAnnulationElementAffecteAAutreElement>();
    FTypologies->SupprimerArticle(ANumeroTypologieCours);
}

Ref<IResultat> TServiceTypologieCours::SupprimerTableau(
    const TTableauNumeros<TXiTypologieCours>& ATableauTypologieCours, O AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    // Calls the full single deletion, usage query included, for each row handed over.
    return ExecuterOperationTableau(collecteur, FTypologies, ATableauTypologieCours, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

}  // namespace orv
