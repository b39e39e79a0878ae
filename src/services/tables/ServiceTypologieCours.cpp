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
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceTypologieCours>();
    IProxyServiceInvocable* p = proxy.get();
    DeclarerSerialisateurNumeroArticle(p, u"Creer", u"ANumeroCree", FTypologies);
    for (const char16_t* m :
         {u"ModifierNom", u"ModifierDuree", u"ModifierCouleur", u"ModifierAppelObligatoire", u"Supprimer"})
        DeclarerSerialisateurNumeroArticle(p, m, u"ANumeroTypologieCours", FTypologies);
    for (const char16_t* m : {u"ModifierAppelObligatoireTableau", u"SupprimerTableau"})
        DeclarerSerialisateurNumeroArticle(p, m, u"ATableauTypologieCours.Elements", FTypologies);
    EnregistrerProxy(IServiceTypologieCours::IID, proxy, 4);
}

// Typologies have no right of their own in the usage profile: a caller who only consults
// changes nothing here (a simulation runs as the server, which is no consultant).
template <class C>
void TServiceTypologieCours::Modifier(uint32_t ANumero, bool AVerifier, C&& AChanger) {
    ExigerAppelantNonConsultant(Appelant());
    if (AVerifier) VerifierArticleModifiable(FTypologies, ANumero);
    TypeTypologieCours t = *FTypologies->GetPointeurArticleExistant(ANumero);
    AChanger(t);
    FTypologies->ModifierArticle(ANumero, t);
}

void TServiceTypologieCours::Creer(const QString& ANom, uint32_t& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        if (ANom.isEmpty()) LeverRefus<TResultatBaseContexteIncorrect>();
        TypeTypologieCours t;
        FTypologies->InitialiserArticle(&t);
        t.Nom = ANom;
        ANumeroCree = FTypologies->AjouterArticle(t);
    });
}

void TServiceTypologieCours::ModifierNom(uint32_t ANumeroTypologieCours, const QString& ANom) {
    Modifier(ANumeroTypologieCours, true, [&](TypeTypologieCours& t) { t.Nom = ANom; });
}

void TServiceTypologieCours::ModifierDuree(uint32_t ANumeroTypologieCours, int32_t ADuree) {
    Modifier(ANumeroTypologieCours, false, [&](TypeTypologieCours& t) { t.Duree = ADuree; });
}

void TServiceTypologieCours::ModifierCouleur(uint32_t ANumeroTypologieCours, TColor ACouleur) {
    Modifier(ANumeroTypologieCours, false, [&](TypeTypologieCours& t) { t.Couleur = ACouleur; });
}

void TServiceTypologieCours::ModifierAppelObligatoire(uint32_t ANumeroTypologieCours,
                                                      TypeAppelObligTypologieCours AAppelObligatoire) {
    Modifier(ANumeroTypologieCours, true, [&](TypeTypologieCours& t) {
        if (FTypologies->EstTypologieAucune(ANumeroTypologieCours))
            LeverRefus<TResultatBaseModificationElementImpossible>();
        t.AppelObligatoire = AAppelObligatoire;
    });
}

Ref<IResultat> TServiceTypologieCours::ModifierAppelObligatoireTableau(
    const TCardinalDynArray& ATableauTypologieCours, TypeAppelObligTypologieCours AAppelObligatoire,
    O AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FTypologies, ATableauTypologieCours, AOption,
                                    [&](uint32_t n) { ModifierAppelObligatoire(n, AAppelObligatoire); });
}

void TServiceTypologieCours::Supprimer(uint32_t ANumeroTypologieCours) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleSupprimable(FTypologies, ANumeroTypologieCours);
    auto* requetes = BaseOV()->Objet<TRequetesTypologieCours>();
    if (FTypologies->EstTypologieAucune(ANumeroTypologieCours) ||
        (requetes && !requetes->TypologieSupprimable(ANumeroTypologieCours)))
        LeverRefus<TResultatBaseAnnulationElementAffecteAAutreElement>();
    FTypologies->SupprimerArticle(ANumeroTypologieCours);
}

Ref<IResultat> TServiceTypologieCours::SupprimerTableau(const TCardinalDynArray& ATableauTypologieCours,
                                                        O AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FTypologies, ATableauTypologieCours, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

}  // namespace orv
