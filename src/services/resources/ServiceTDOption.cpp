/*
 * Creates TD groups and options in one or several partitions, and sets whether a TD group is
 * outside teaching. Both services fix the resource kind and hand the work to the shared resource
 * service, one CreerRessource call per partition. The array creations go through one common
 * method, which runs the loop in a transaction chosen by the option, so a change there affects
 * both kinds. The outside-teaching change edits an existing row, after checks on the right, the
 * row and its kind.
 */
#include "services/resources/ServiceTDOption.h"

#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Partition.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

Ref<IResultat> TServicePartieClasse::CreerDansPartitions(TypeGenreRessource AGenre, const QString& ACode,
                                                         const QString& ANom,
                                                         const TCardinalDynArray& APartitions,
                                                         bool ACreerRelationsTDs, uint32_t AEffectif,
                                                         TypeOptionOperationTableau AOption,
                                                         TCardinalDynArray& ANumerosCrees) {
    // The list is emptied before any work, so numbers left by an earlier call cannot mix with
    // those of this one.
    ANumerosCrees.clear();
    return DansTransactionSiAnnulerSiErreur(AOption, [&] {
        return OperationTableau(TypeOperationTableau::Modification, APartitions, AOption, [&](uint32_t p) {
            // The number is appended after CreerRessource returns, so a partition whose creation
            // raises adds nothing: with partitions 4, 5 and 6 and a refusal on 5, no entry stands
            // for 5.
            TNumero<TXiRessource> cree;
            CreerRessource(AGenre, ACode, ANom, {}, p, ACreerRelationsTDs, AEffectif, 0, cree);
            ANumerosCrees.append(cree);
        });
    });
}

// ---- options

void TServiceOption::DeclarerProxies() {
    // A second call finds the interface already listed and returns before building another proxy.
    if (Liste()->ProxyRecense(IServiceOption::IID)) return;
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceOption>();
    EnregistrerProxy(IServiceOption::IID, proxy, 4);
}

void TServiceOption::Creer(const QString& ACode, const QString& ANom, TNumero<TXiPartition> ANumeroPartition,
                           uint32_t AEffectif, TNumero<TXiRessource>& ANumeroCree) {
    // An option has no choice about TD relations: true is passed here and in the array version,
    // whereas the TD service lets its caller decide.
    CreerRessource(TypeGenreRessource::Option, ACode, ANom, {}, ANumeroPartition, true, AEffectif, 0,
                   ANumeroCree);
}

Ref<IResultat> TServiceOption::CreerPourTableauPartition(
    const QString& ACode, const QString& ANom, const TTableauNumeros<TXiPartition>& ATableauPartition,
    uint32_t AEffectif, TypeOptionOperationTableau AOption, TTableauNumeros<TXiRessource>& ANumerosCrees) {
    return CreerDansPartitions(TypeGenreRessource::Option, ACode, ANom, ATableauPartition, true, AEffectif,
                               AOption, ANumerosCrees);
}

// ---- TD groups

void TServiceTD::DeclarerProxies() {
    if (Liste()->ProxyRecense(IServiceTD::IID)) return;
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceTD>();
    EnregistrerProxy(IServiceTD::IID, proxy, 4);
}

void TServiceTD::Creer(const QString& ACode, const QString& ANom, TNumero<TXiPartition> ANumeroPartition,
                       bool ACreerRelationsTDs, uint32_t AEffectif, TNumero<TXiRessource>& ANumeroCree) {
    CreerRessource(TypeGenreRessource::TD, ACode, ANom, {}, ANumeroPartition, ACreerRelationsTDs, AEffectif,
                   0, ANumeroCree);
}

Ref<IResultat> TServiceTD::CreerPourTableauPartition(const QString& ACode, const QString& ANom,
                                                     const TTableauNumeros<TXiPartition>& ATableauPartitions,
                                                     bool ACreerRelationsTDs, uint32_t AEffectif, O AOption,
                                                     TTableauNumeros<TXiRessource>& ANumerosCrees) {
    return CreerDansPartitions(TypeGenreRessource::TD, ACode, ANom, ATableauPartitions, ACreerRelationsTDs,
                               AEffectif, AOption, ANumerosCrees);
}

void TServiceTD::ModifierHorsEnseignement(TNumero<TXiRessource> ANumeroRessource, bool AHorsEnseignement) {
    // The right is checked before the row is read, so a caller without it learns nothing about the
    // number given.
    ExigerDroitGenre(TypeGenreRessource::TD, TypeActionRessource::Modification);
    VerifierArticleModifiable(Ressources(), ANumeroRessource);
    TypeRessource r = *Ressources()->GetPointeurArticleExistant(ANumeroRessource);
    // The number can name a resource of another kind, such as an option. The refusal comes while r
    // is still a local copy, so the stored row is unchanged.
    if (r.Genre != TypeGenreRessource::TD) LeverRefus<TResultatBaseContexteIncorrect>();
    r.HorsEnseignement = AHorsEnseignement;
    Ressources()->ModifierArticle(ANumeroRessource, r);
}

Ref<IResultat> TServiceTD::ModifierHorsEnseignementTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, bool AHorsEnseignement, O AOption) {
    // Each number passes through the single change, with its checks on right, row and kind.
    return OperationTableau(TypeOperationTableau::Modification, ATableauRessources, AOption,
                            [&](uint32_t n) { ModifierHorsEnseignement(n, AHorsEnseignement); });
}

}  // namespace orv
