// The runs of the automatic import: a row per file it took, purged by kind of data and
// age. Offered to every client; it fails as every service does (ServicesBase.h) and
// answers nil where its wire signature carries a result, but for SupprimerAnciennes.
#pragma once

#include "model/interfaces/services/ServicesDocuments.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiSourceImportAuto;

class TServiceSourceImportAuto : public TServiceOV, public virtual IServiceSourceImportAuto {
    ORV_INTERFACES(TServiceOV, IServiceSourceImportAuto)
public:
    TServiceSourceImportAuto(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    Ref<IResultat> Creer(const QString& ATypeDonnees, TDateTime ADateDImport, bool ASansErreur,
                         int32_t ALignesOK, const QString& ACauseErreur, const QString& ACheminFichier,
                         const QString& ANomFichier, TDateTime ADateModifFichier,
                         TypeProduitsMessage AProduitsUtilisateurs,
                         TNumero<TXiSourceImportAuto>& ANumeroCree) override;
    // Deletes the runs of that kind of data imported strictly before the limit. A
    // refused deletion is recorded and the others go on: the array result carries the
    // refusals, nil when there is none.
    Ref<IResultat> SupprimerAnciennes(const QString& ATypeDonnees, TDateTime ADateLimite) override;
    Ref<IResultat> Supprimer(TNumero<TXiSourceImportAuto> ANumeroSourceImportAuto) override;

private:
    TXiSourceImportAuto* FSources;  // not owned
};

}  // namespace orv
