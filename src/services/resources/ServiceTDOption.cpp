#include "services/resources/ServiceTDOption.h"

#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Partition.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/SerialisateursArticle.h"
#include "services/resources/SerialisateursRessource.h"

namespace orv {

Ref<IResultat> TServicePartieClasse::CreerDansPartitions(TypeGenreRessource AGenre, const QString& ACode,
                                                         const QString& ANom,
                                                         const TCardinalDynArray& APartitions,
                                                         bool ACreerRelationsTDs, uint32_t AEffectif,
                                                         TypeOptionOperationTableau AOption,
                                                         TCardinalDynArray& ANumerosCrees) {
    ANumerosCrees.clear();
    return DansTransactionSiAnnulerSiErreur(AOption, [&] {
        return OperationTableau(TypeOperationTableau::Modification, APartitions, AOption, [&](uint32_t p) {
            uint32_t cree = 0;
            CreerRessource(AGenre, ACode, ANom, {}, p, ACreerRelationsTDs, AEffectif, 0, cree);
            ANumerosCrees.append(cree);
        });
    });
}

namespace {
// The creation's own article parameters, after the resource service's.
void DeclarerSerialisateursCreations(IProxyServiceInvocable* AProxy, TBaseXiOV& ABase,
                                     const char16_t* ATableauPartitions) {
    auto* partitions = ABase.Objet<TXiPartition>();
    auto* ressources = ABase.Objet<TXiRessource>();
    DeclarerSerialisateursServiceRessource(AProxy, ABase);
    DeclarerSerialisateurNumeroArticle(AProxy, u"Creer", u"ANumeroPartition", partitions);
    DeclarerSerialisateurNumeroArticle(AProxy, u"Creer", u"ANumeroCree", ressources);
    DeclarerSerialisateurNumeroArticle(AProxy, u"CreerPourTableauPartition", ATableauPartitions, partitions);
    DeclarerSerialisateurNumeroArticle(AProxy, u"CreerPourTableauPartition", u"ANumerosCrees.Elements",
                                       ressources);
}
}  // namespace

// ---- options

void TServiceOption::DeclarerProxies() {
    if (Liste()->ProxyRecense(IServiceOption::IID)) return;
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceOption>();
    DeclarerSerialisateursCreations(proxy.get(), *BaseOV(), u"ATableauPartition.Elements");
    EnregistrerProxy(IServiceOption::IID, proxy, 4);
}

void TServiceOption::Creer(const QString& ACode, const QString& ANom, uint32_t ANumeroPartition,
                           uint32_t AEffectif, uint32_t& ANumeroCree) {
    CreerRessource(TypeGenreRessource::Option, ACode, ANom, {}, ANumeroPartition, true, AEffectif, 0,
                   ANumeroCree);
}

Ref<IResultat> TServiceOption::CreerPourTableauPartition(const QString& ACode, const QString& ANom,
                                                         const TCardinalDynArray& ATableauPartition,
                                                         uint32_t AEffectif,
                                                         TypeOptionOperationTableau AOption,
                                                         TCardinalDynArray& ANumerosCrees) {
    return CreerDansPartitions(TypeGenreRessource::Option, ACode, ANom, ATableauPartition, true, AEffectif,
                               AOption, ANumerosCrees);
}

// ---- TD groups

void TServiceTD::DeclarerProxies() {
    if (Liste()->ProxyRecense(IServiceTD::IID)) return;
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceTD>();
    DeclarerSerialisateursCreations(proxy.get(), *BaseOV(), u"ATableauPartitions.Elements");
    DeclarerSerialisateurNumeroArticle(proxy.get(), u"ModifierHorsEnseignement", u"ANumeroRessource",
                                       Ressources());
    DeclarerSerialisateurNumeroArticle(proxy.get(), u"ModifierHorsEnseignementTableau",
                                       u"ATableauRessources.Elements", Ressources());
    EnregistrerProxy(IServiceTD::IID, proxy, 4);
}

void TServiceTD::Creer(const QString& ACode, const QString& ANom, uint32_t ANumeroPartition,
                       bool ACreerRelationsTDs, uint32_t AEffectif, uint32_t& ANumeroCree) {
    CreerRessource(TypeGenreRessource::TD, ACode, ANom, {}, ANumeroPartition, ACreerRelationsTDs, AEffectif,
                   0, ANumeroCree);
}

Ref<IResultat> TServiceTD::CreerPourTableauPartition(const QString& ACode, const QString& ANom,
                                                     const TCardinalDynArray& ATableauPartitions,
                                                     bool ACreerRelationsTDs, uint32_t AEffectif, O AOption,
                                                     TCardinalDynArray& ANumerosCrees) {
    return CreerDansPartitions(TypeGenreRessource::TD, ACode, ANom, ATableauPartitions, ACreerRelationsTDs,
                               AEffectif, AOption, ANumerosCrees);
}

void TServiceTD::ModifierHorsEnseignement(uint32_t ANumeroRessource, bool AHorsEnseignement) {
    ExigerDroitGenre(TypeGenreRessource::TD, TypeActionRessource::Modification);
    VerifierArticleModifiable(Ressources(), ANumeroRessource);
    TypeRessource r = *Ressources()->GetPointeurArticleExistant(ANumeroRessource);
    if (r.Genre != TypeGenreRessource::TD) LeverRefus<TResultatBaseContexteIncorrect>();
    r.HorsEnseignement = AHorsEnseignement;
    Ressources()->ModifierArticle(ANumeroRessource, r);
}

Ref<IResultat> TServiceTD::ModifierHorsEnseignementTableau(const TCardinalDynArray& ATableauRessources,
                                                           bool AHorsEnseignement, O AOption) {
    return OperationTableau(TypeOperationTableau::Modification, ATableauRessources, AOption,
                            [&](uint32_t n) { ModifierHorsEnseignement(n, AHorsEnseignement); });
}

}  // namespace orv
