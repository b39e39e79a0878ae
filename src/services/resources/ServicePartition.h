// The partition service: the partitions of the classes, created, renamed, copied with
// their parts into another class, and deleted with their parts. A class's unnamed
// partition stays, emptied, unless the class itself goes. Every change recolours the
// class's partitions.
//
// The usage profile has no right of its own for partitions: a caller who only consults is
// refused ("Droits insuffisants"); the parts created or deleted ask the TD and option
// rights. Other refusals raise: "Contexte d'appel incorrect" for a target that is not a
// class; "Article Inexistant" for a class without a partition of the old name; "Cet
// article existe déjà" for a partition whose name the class has already.
#pragma once

#include "model/interfaces/services/ServicesRessources.h"
#include "services/resources/ServiceDonnee.h"

namespace orv {

class TXiPartition;
class TXiRelationRessourcePartition;

class TServicePartition : public TServiceDonnee, public virtual IServicePartition {
    ORV_INTERFACES(TServiceDonnee, IServicePartition)
public:
    // The base must hold the resources and the partition tables.
    TServicePartition(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    // Registers IServicePartition (client mask 4) unless a proxy already stands under it.
    void DeclarerProxies() override;

    void Creer(const QString& ANom, TNumero<TXiRessource> ANumeroClasse,
               TNumero<TXiPartition>& ANumeroCree) override;
    Ref<IResultat> CreerPourTableauClasse(const QString& ANom,
                                          const TTableauNumeros<TXiRessource>& ATableauClasse,
                                          O AOption) override;
    // Into the class's partition of the same name (the unnamed one for the unnamed), else
    // into the first free name made of the source's with 2, 3... at its end.
    void DupliquerPourLaClasse(TNumero<TXiPartition> ANumeroPartition, TNumero<TXiRessource> ANumeroClasse,
                               TNumero<TXiPartition>& ANumeroCree) override;
    void ModifierNom(TNumero<TXiPartition> ANumeroPartition, const QString& ANom) override;
    Ref<IResultat> ModifierNomPourTableauClasses(const TTableauNumeros<TXiRessource>& ATableauClasse,
                                                 const QString& AAncienNom, const QString& ANouveauNom,
                                                 O AOption) override;
    void Supprimer(TNumero<TXiPartition> ANumeroPartition, bool ASurSuppressionPromotion) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiPartition>& ATableauPartitions,
                                    bool ASurSuppressionPromotion, O AOption) override;

private:
    TXiPartition* FPartitions;                // not owned
    TXiRelationRessourcePartition* FMembres;  // not owned
};

// The name of the k-th try of a copy of partition ANom: ANom itself first, then its first
// 30 - d characters followed by the d digits of k.
QString NomEssaiPartition(const QString& ANom, int32_t AEssai);

}  // namespace orv
