// The documents that clients send: those attached to a resource (a teacher above all), which
// programme contents may name, and those of an internship. A document is a row that points
// at an external file; the external-files service stores the file at once under the folder
// of its kind ("DocJoint", "DocStage") and keeps the previous content of what it replaces
// or deletes for the rollback. Each service answers a client interface and a server one
// that hands the file back.
//
// The file's stored name is the owner's Ident, a backslash and the name the client gave,
// reduced to its last component: a browser may send a full path. A name that is not one
// plain part ("..", a control character...) is refused before any file is written.
//
// Refusals (raised, the method's transaction rolled back): "Article protégé" for a
// resource protected against the caller; TResultatBaseCreationImpossible for a link that
// exists already, TResultatBaseArticleInexistant for a link that does not;
// EExceptionArticleInexistant for a row that is not there.
#pragma once

#include "model/interfaces/services/ServicesDocuments.h"
#include "services/documents/FichiersDocuments.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiDocumentDeStage;
class TXiDocumentJoint;
class TXiProgrammeContenu;
class TXiRelationDocumentJoint;
class TXiRessource;
class TXiStage;

class TServiceDocumentJoint : public TServiceOV,
                              public virtual IServiceDocumentJoint,
                              public virtual IServiceDocumentJointServeur {
    ORV_INTERFACES(TServiceOV, IServiceDocumentJoint, IServiceDocumentJointServeur)
public:
    // The base must hold the documents, their links, the contents and the resources.
    TServiceDocumentJoint(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    // The client interface unless another is registered; the server one always, its
    // RecupererDocumentJointClient with the option word 12; both with client mask 4.
    void DeclarerProxies() override;

    void Creer(TNumero<TXiRessource> ANumeroProfesseur, const QString& ANom,
               const QString& APathOriginalSurClient, TFluxSerialisable* AStream,
               TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu,
               TNumero<TXiDocumentJoint>& ANumeroCree) override;
    void Modifier(TNumero<TXiDocumentJoint> ANumeroDocumentJoint, const QString& APathOriginalSurClient,
                  TFluxSerialisable* AStream) override;
    void ModifierNom(TNumero<TXiDocumentJoint> ANumeroDocumentJoint,
                     const QString& ANomDocumentJoint) override;
    void AjouterAuProgrammeContenu(TNumero<TXiDocumentJoint> ANumeroDocumentJoint,
                                   TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu) override;
    void EnleverAuProgrammeContenu(TNumero<TXiDocumentJoint> ANumeroDocumentJoint,
                                   TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu) override;
    // Each document in a transaction of its own: its links, its row, then its file (a
    // file already gone accepted).
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiDocumentJoint>& ATableauDocumentJoints,
                                    TypeOptionOperationTableau AOption) override;

    // For a caller logged in with access to the served base.
    bool RecupererDocumentJointClient(TNumero<TXiDocumentJoint> ANumeroDocumentJoint,
                                      TFluxSerialisable*& AStream) override;

private:
    TXiDocumentJoint* FDocuments;          // not owned
    TXiRelationDocumentJoint* FRelations;  // not owned
    TXiProgrammeContenu* FContenus;        // not owned
    TXiRessource* FRessources;             // not owned
};

class TServiceDocumentDeStage : public TServiceOV,
                                public virtual IServiceDocumentDeStage,
                                public virtual IServiceDocumentDeStageServeur {
    ORV_INTERFACES(TServiceOV, IServiceDocumentDeStage, IServiceDocumentDeStageServeur)
public:
    // The base must hold the internships and their documents.
    TServiceDocumentDeStage(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(TNumero<TXiStage> ANumeroStage, const QString& ANom, const QString& APathOriginalSurClient,
               TFluxSerialisable* AStream, TNumero<TXiDocumentDeStage>& ANumeroCree) override;
    void Modifier(TNumero<TXiDocumentDeStage> ANumeroDocumentDeStage, const QString& APathOriginalSurClient,
                  TFluxSerialisable* AStream) override;
    void ModifierNom(TNumero<TXiDocumentDeStage> ANumeroDocumentDeStage, const QString& ANom) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiDocumentDeStage>& ATableauDocumentsDeStage,
                                    TypeOptionOperationTableau AOption) override;

    bool RecupererDocumentDeStageClient(TNumero<TXiDocumentDeStage> ANumeroDocumentDeStage,
                                        TFluxSerialisable*& AStream) override;

private:
    TXiDocumentDeStage* FDocuments;  // not owned
    TXiStage* FStages;               // not owned
};

}  // namespace orv
