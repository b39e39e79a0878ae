// The reports of imports: a row per import, its text kept as an XML file among the base's
// external files (kind 8, under the report's label). Offered to every client; it fails as
// every service does (ServicesBase.h) and answers nil where its wire signature carries a
// result.
#pragma once

#include "model/interfaces/services/ServicesDocuments.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiFichierExterne;
class TXiRapportDImport;

class TServiceRapportDImport : public TServiceOV, public virtual IServiceRapportDImport {
    ORV_INTERFACES(TServiceOV, IServiceRapportDImport)
public:
    TServiceRapportDImport(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    // The report numbers travel as articles of the report table; RecupererStreamFichier
    // carries the option word 4.
    void DeclarerProxies() override;

    // An empty label or no stream: "Contexte d'appel incorrect", nothing created. The file
    // is the label, made a plain file name, followed by ".xml"; a file that cannot be
    // written leaves no report.
    Ref<IResultat> Creer(const QString& ALibelle, TDateTime ADate, uint32_t ACreateur,
                         TFluxSerialisable* AStreamFichier, TypeProduitsMessage AProduitsUtilisateurs,
                         TNumero<TXiRapportDImport>& ANumeroCree) override;
    // The report's file and its row are rewritten; label and file name stay.
    Ref<IResultat> Modifier(TNumero<TXiRapportDImport> ANumeroRapportDImport, TDateTime ADate,
                            uint32_t ACreateur, TFluxSerialisable* AStreamFichier) override;
    // The report, then its file when its row is still there (a missing file accepted).
    Ref<IResultat> Supprimer(TNumero<TXiRapportDImport> ANumeroRapportDImport) override;
    // The report's file, with every check of the external-files service, for a caller
    // logged in with access to the served base.
    void RecupererStreamFichier(TNumero<TXiRapportDImport> ANumeroRapportDImport,
                                TFluxSerialisable*& AStream) override;

protected:
    // Called before a report is deleted; nothing here.
    virtual void AvantSuppression(uint32_t ANumeroRapportDImport, Ref<IResultat>& AResultat);

private:
    TServiceLocal<IServiceFichierExterne> Fichiers() const;

    TXiRapportDImport* FRapports;          // not owned
    TXiFichierExterne* FFichiersExternes;  // not owned
};

}  // namespace orv
