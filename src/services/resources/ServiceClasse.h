// The service of the degree groups (classes): the whole resource service, and the creation
// of a class and its flag of links that follow the students.
#pragma once

#include "model/interfaces/services/ServicesRessources.h"
#include "services/resources/ServiceRessource.h"

namespace orv {

class TServiceClasse : public TServiceRessource, public virtual IServiceClasse {
    ORV_INTERFACES(TServiceRessource, IServiceClasse)
public:
    using TServiceRessource::TServiceRessource;
    // Registers IServiceClasse (client mask 4), whose first 60 methods are the resource
    // service's, with their article parameters and its own.
    void DeclarerProxies() override;

    // A class outside partitions, its TDs linked: CreerRessource's refusals.
    void Creer(const QString& ACode, const QString& ANom, uint32_t AEffectif,
               TNumero<TXiRessource>& ANumeroCree) override;
    // Needs the right to modify classes. Nothing when the flag already has that value.
    Ref<IResultat> ModifierLiensSelonEleves(TNumero<TXiRessource> ANumeroRessource,
                                            bool ALiensSelonEleves) override;
    Ref<IResultat> ModifierLiensSelonElevesDuTableau(const TTableauNumeros<TXiRessource>& ATableauClasses,
                                                     bool ALiensSelonEleves,
                                                     TypeOptionOperationTableau AOption) override;
};

}  // namespace orv
