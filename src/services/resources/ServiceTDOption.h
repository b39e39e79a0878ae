// The services of a class's parts: TD groups and options, each the whole resource service
// for its kind with its own creations in one or several partitions; the TD service also
// sets whether a group is outside teaching.
//
// Refusals raise: "Droits insuffisants" without the right to create (modify) TD groups and
// options; "Cet article existe déjà" for a part without partition or one of the same name
// and code in the partition; "Contexte d'appel incorrect" for a resource of another kind.
// The creations over arrays of partitions are all or nothing under OOT_AnnulerSiErreur.
#pragma once

#include "model/interfaces/services/ServicesRessources.h"
#include "services/resources/ServiceRessource.h"

namespace orv {

// The creations in each partition shared by both kinds.
class TServicePartieClasse : public TServiceRessource {
public:
    using TServiceRessource::TServiceRessource;

protected:
    // A part of kind AGenre in each partition, in order; ANumerosCrees lists those created.
    // Under OOT_AnnulerSiErreur one transaction spans the whole call.
    Ref<IResultat> CreerDansPartitions(TypeGenreRessource AGenre, const QString& ACode, const QString& ANom,
                                       const TCardinalDynArray& APartitions, bool ACreerRelationsTDs,
                                       uint32_t AEffectif, TypeOptionOperationTableau AOption,
                                       TCardinalDynArray& ANumerosCrees);
};

class TServiceOption : public TServicePartieClasse, public virtual IServiceOption {
    ORV_INTERFACES(TServicePartieClasse, IServiceOption)
public:
    using TServicePartieClasse::TServicePartieClasse;
    // Registers IServiceOption (client mask 4), whose first 60 methods are the resource
    // service's, with their article parameters and its own.
    void DeclarerProxies() override;

    void Creer(const QString& ACode, const QString& ANom, TNumero<TXiPartition> ANumeroPartition,
               uint32_t AEffectif, TNumero<TXiRessource>& ANumeroCree) override;
    Ref<IResultat> CreerPourTableauPartition(const QString& ACode, const QString& ANom,
                                             const TTableauNumeros<TXiPartition>& ATableauPartition,
                                             uint32_t AEffectif, TypeOptionOperationTableau AOption,
                                             TTableauNumeros<TXiRessource>& ANumerosCrees) override;
};

class TServiceTD : public TServicePartieClasse, public virtual IServiceTD {
    ORV_INTERFACES(TServicePartieClasse, IServiceTD)
public:
    using TServicePartieClasse::TServicePartieClasse;
    // Registers IServiceTD (client mask 4), as the option service does.
    void DeclarerProxies() override;

    void Creer(const QString& ACode, const QString& ANom, TNumero<TXiPartition> ANumeroPartition,
               bool ACreerRelationsTDs, uint32_t AEffectif, TNumero<TXiRessource>& ANumeroCree) override;
    Ref<IResultat> CreerPourTableauPartition(const QString& ACode, const QString& ANom,
                                             const TTableauNumeros<TXiPartition>& ATableauPartitions,
                                             bool ACreerRelationsTDs, uint32_t AEffectif, O AOption,
                                             TTableauNumeros<TXiRessource>& ANumerosCrees) override;
    // "Droits insuffisants" without the right to modify TD groups and options.
    void ModifierHorsEnseignement(TNumero<TXiRessource> ANumeroRessource, bool AHorsEnseignement) override;
    Ref<IResultat> ModifierHorsEnseignementTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                   bool AHorsEnseignement, O AOption) override;
};

}  // namespace orv
