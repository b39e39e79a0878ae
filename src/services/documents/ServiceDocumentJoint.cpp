/*
 * Creates, replaces, renames, deletes and hands back documents that are each a table row pointing
 * at an external file, for two kinds of owner. The templates at the top hold the steps both kinds
 * share; the two services pass them their own table and, where the kinds differ, a lambda that
 * builds the path or clears the links. A change of a file and its row runs inside one
 * DansTransactionFichiers, so that both stand or are rolled back together. Failures travel as
 * exceptions, so the steps after a check count on it. Table pointers are taken once, in the
 * constructors, and used untested afterwards.
 */
#include "services/documents/ServiceDocumentJoint.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/InfosTransaction.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/DocumentsJoints.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Programmes.h"
#include "model/planning/Ressource.h"
#include "model/planning/Stage.h"
#include "model/schema/BaseXiOV.h"
#include "persistance/NetXi.h"
#include "placement/ops/ProtectionEleves.h"
#include "services/documents/FichiersDocuments.h"
#include "services/documents/ServiceFichierExterne.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

namespace {

// The steps both services share, on a document table T whose rows name their file.
template <class T>
void ModifierDocument(TServiceOV& AService, T* ATable, uint32_t n, const QString& APathOriginalSurClient,
                      TFluxSerialisable* AStream) {
    // Read before the transaction opens, so a missing row raises before the file is touched.
    const uint32_t fichier = LigneExistante(ATable, n).NumeroFichierExterne;
    DansTransactionFichiers(AService, [&](TFichierDocument& f) {
        f.Modifier(fichier, AStream);
        // The row is copied only after the file step, changed in its one field, then written back
        // whole. The assignment alone changes just the local copy; ModifierArticle is what stores
        // it. NumeroFichierExterne is left alone, so the document keeps pointing at the same file
        // entry with its new content.
        auto ligne = LigneExistante(ATable, n);
        ligne.PathOriginalSurClient = APathOriginalSurClient;
        ATable->ModifierArticle(n, ligne);
    });
}

// Only the external file is renamed: the document's row is not written, so its
// PathOriginalSurClient still tells the path given at the creation or the last replacement.
// AChemin gives the new relative path and is called inside the transaction, so a name it refuses
// ends the transaction as an error, before Renommer runs.
template <class T, class FChemin>
void RenommerDocument(TServiceOV& AService, T* ATable, uint32_t n, FChemin&& AChemin) {
    const uint32_t fichier = LigneExistante(ATable, n).NumeroFichierExterne;
    DansTransactionFichiers(AService, [&](TFichierDocument& f) { f.Renommer(fichier, AChemin()); });
}

// The row first: a file that cannot be removed rolls its deletion back.
template <class T, class FAvant>
void SupprimerDocument(TServiceOV& AService, T* ATable, uint32_t n, FAvant&& AAvant) {
    DansTransactionFichiers(AService, [&](TFichierDocument& f) {
        // Kept in a local because the row that holds the number is gone by the time the file is
        // removed.
        const uint32_t fichier = LigneExistante(ATable, n).NumeroFichierExterne;
        // The caller's own clearing, such as removing links, comes while the row still exists, and
        // inside the same transaction: if it raises, neither the row nor the file is touched.
        AAvant();
        ATable->SupprimerArticle(n);
        f.Supprimer(fichier);
    });
}

// Hands back the document's content through AStream. The result is true whenever the call returns
// at all; a refused caller or a missing row is reported by an exception, not by false.
template <class T>
bool RecupererDocument(TServiceOV& AService, T* ATable, uint32_t n, TFluxSerialisable*& AStream) {
    // Cleared before the access check, so a caller that catches a refusal finds null and not a
    // pointer left from earlier.
    AStream = nullptr;
    // Any document of the base would otherwise go to any caller.
    ExigerAccesBaseServie(AService.Appel(), AService.Base());
    const uint32_t fichier = LigneExistante(ATable, n).NumeroFichierExterne;
    AService.Local<IServiceFichierExterne>()->GetStreamFichier(fichier, AStream);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Attached documents

TServiceDocumentJoint::TServiceDocumentJoint(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                             TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FDocuments(ABaseOV->ObjetRequis<TXiDocumentJoint>()),
      FRelations(ABaseOV->ObjetRequis<TXiRelationDocumentJoint>()),
      FContenus(ABaseOV->ObjetRequis<TXiProgrammeContenu>()),
      FRessources(ABaseOV->ObjetRequis<TXiRessource>()) {}

void TServiceDocumentJoint::DeclarerProxies() {
    // Tested for the client interface only: a proxy already registered under this IID is kept,
    // while the server proxy below is registered without a test.
    if (!Liste()->ProxyRecense(IServiceDocumentJoint::IID))
        EnregistrerProxy(IServiceDocumentJoint::IID, NouveauProxyAuto<IServiceDocumentJoint>(), 4);
    const Ref<IProxyServiceInvocable> serveur = NouveauProxyAuto<IServiceDocumentJointServeur>();
    DefinirOptionsMethode(serveur.get(), u"RecupererDocumentJointClient"_qs, 12);
    EnregistrerProxy(IServiceDocumentJointServeur::IID, serveur, 4);
}

// Order matters here: the owner's checks and the path come first, then the file, then the row that
// needs the file's number, then the optional link that needs the row's number. ANumeroCree is to
// be used only after a normal return, since a link refused at the end rolls back the row it
// already names.
void TServiceDocumentJoint::Creer(TNumero<TXiRessource> ANumeroProfesseur, const QString& ANom,
                                  const QString& APathOriginalSurClient, TFluxSerialisable* AStream,
                                  TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu,
                                  TNumero<TXiDocumentJoint>& ANumeroCree) {
    DansTransactionFichiers(*this, [&](TFichierDocument& f) {
        FRessources->VerifierArticle(ANumeroProfesseur, false);
        {
            // The braces end the life of the planning traversal as soon as the protection is
            // known, before the file and the row are written.
            TParcoursPlanning parcours(*BaseOV(), Appel());
            if (TProtectionEleves(parcours).RessourceEstProtegee(ANumeroProfesseur))
                LeverRefus<TResultatBaseArticleProtege>();
        }
        // Only the name's last part is kept, and the table refuses any name that is not one
        // plain part, before anything is written.
        const QString chemin = FDocuments->GetCheminRelatif(ANumeroProfesseur, NomFichierClient(ANom));
        const uint32_t fichier = f.Creer(chemin, GFEX_DocumentJoint, AStream);
        TypeDocumentJoint document;
        // Initialised first, so that the three fields set below are not overwritten and the others
        // hold the table's starting values.
        FDocuments->InitialiserArticle(&document);
        document.NumeroRessource = ANumeroProfesseur;
        document.NumeroFichierExterne = fichier;
        document.PathOriginalSurClient = APathOriginalSurClient;
        ANumeroCree = FDocuments->AjouterArticle(document);
        // 0 means no programme content to link. Otherwise a content that is refused raises through
        // this transaction too, and the new row and file are undone with it.
        if (ANumeroProgrammeContenu != 0) AjouterAuProgrammeContenu(ANumeroCree, ANumeroProgrammeContenu);
    });
}

void TServiceDocumentJoint::Modifier(TNumero<TXiDocumentJoint> ANumeroDocumentJoint,
                                     const QString& APathOriginalSurClient, TFluxSerialisable* AStream) {
    ModifierDocument(*this, FDocuments, ANumeroDocumentJoint, APathOriginalSurClient, AStream);
}

void TServiceDocumentJoint::ModifierNom(TNumero<TXiDocumentJoint> ANumeroDocumentJoint,
                                        const QString& ANomDocumentJoint) {
    RenommerDocument(*this, FDocuments, ANumeroDocumentJoint, [&] {
        // The owner is read from the row, so a rename changes the last part of the path and keeps
        // the document under the same owner.
        return FDocuments->GetCheminRelatif(LigneExistante(FDocuments, ANumeroDocumentJoint).NumeroRessource,
                                            NomFichierClient(ANomDocumentJoint));
    });
}

// Keeps each pair of document and content unique by reading the document's links before adding
// one. With document 7 linked to contents 3 and 5, asking for 5 meets the existing link and is
// refused, while asking for 4 runs through the loop and adds a row.
void TServiceDocumentJoint::AjouterAuProgrammeContenu(TNumero<TXiDocumentJoint> ANumeroDocumentJoint,
                                                      TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu) {
    DansTransaction([&] {
        FDocuments->VerifierArticle(ANumeroDocumentJoint, false);
        FContenus->VerifierArticle(ANumeroProgrammeContenu, false);
        for (const uint32_t r : FRelations->GetRelationsDuDocument(ANumeroDocumentJoint))
            if (FRelations->GetPointeurArticleExistant(r)->NumeroProgrammeContenu == ANumeroProgrammeContenu)
                LeverRefus<TResultatBaseCreationImpossible>();
        TypeRelationDocumentJoint relation;
        FRelations->InitialiserArticle(&relation);
        relation.NumeroProgrammeContenu = ANumeroProgrammeContenu;
        relation.NumeroDocumentJoint = ANumeroDocumentJoint;
        FRelations->AjouterArticle(relation);
    });
}

// Removes the link only; the document, its file and the content stay. Also called by
// SupprimerTableau for every link of a document about to be deleted.
void TServiceDocumentJoint::EnleverAuProgrammeContenu(TNumero<TXiDocumentJoint> ANumeroDocumentJoint,
                                                      TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu) {
    DansTransaction([&] {
        FDocuments->VerifierArticle(ANumeroDocumentJoint, false);
        FContenus->VerifierArticle(ANumeroProgrammeContenu, false);
        for (const uint32_t r : FRelations->GetRelationsDuDocument(ANumeroDocumentJoint))
            if (FRelations->GetPointeurArticleExistant(r)->NumeroProgrammeContenu ==
                ANumeroProgrammeContenu) {
                FRelations->SupprimerArticle(r);
                // Leaves the lambda, not just the loop: the walk stops right after the deletion
                // and the refusal below is skipped. One removal is enough, as
                // AjouterAuProgrammeContenu refuses a second link for the same pair.
                return;
            }
        // Reached when the document has no link to this content, including when it has no links at
        // all.
        LeverRefus<TResultatBaseArticleInexistant>();
    });
}

Ref<IResultat> TServiceDocumentJoint::SupprimerTableau(
    const TTableauNumeros<TXiDocumentJoint>& ATableauDocumentJoints, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    // The lambda handles one document number per call, and SupprimerDocument opens the transaction
    // inside it, so a document that fails does not undo those deleted before it.
    return ExecuterOperationTableau(collecteur, FDocuments, ATableauDocumentJoints, AOption, [&](uint32_t n) {
        SupprimerDocument(*this, FDocuments, n, [&] {
            // Links go before the row they name. Each content number is read from its link, then
            // EnleverAuProgrammeContenu finds the pair again: for document 7 linked to 3 and 5, it
            // is called with (7, 3) and (7, 5). Its checks apply here as well, so a refusal there
            // stops this document's deletion.
            for (const uint32_t r : FRelations->GetRelationsDuDocument(n))
                EnleverAuProgrammeContenu(n,
                                          FRelations->GetPointeurArticleExistant(r)->NumeroProgrammeContenu);
        });
    });
}

bool TServiceDocumentJoint::RecupererDocumentJointClient(TNumero<TXiDocumentJoint> ANumeroDocumentJoint,
                                                         TFluxSerialisable*& AStream) {
    return RecupererDocument(*this, FDocuments, ANumeroDocumentJoint, AStream);
}

// ---------------------------------------------------------------------------
// Internship documents

TServiceDocumentDeStage::TServiceDocumentDeStage(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                                 TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FDocuments(ABaseOV->ObjetRequis<TXiDocumentDeStage>()),
      FStages(ABaseOV->ObjetRequis<TXiStage>()) {}

void TServiceDocumentDeStage::DeclarerProxies() {
    if (!Liste()->ProxyRecense(IServiceDocumentDeStage::IID))
        EnregistrerProxy(IServiceDocumentDeStage::IID, NouveauProxyAuto<IServiceDocumentDeStage>(), 4);
    const Ref<IProxyServiceInvocable> serveur = NouveauProxyAuto<IServiceDocumentDeStageServeur>();
    DefinirOptionsMethode(serveur.get(), u"RecupererDocumentDeStageClient"_qs, 12);
    EnregistrerProxy(IServiceDocumentDeStageServeur::IID, serveur, 4);
}

// Follows the order of the attached documents: owner checked, path built, file stored, row added
// last with the file's number. There is no link step, so the row's creation ends the work.
void TServiceDocumentDeStage::Creer(TNumero<TXiStage> ANumeroStage, const QString& ANom,
                                    const QString& APathOriginalSurClient, TFluxSerialisable* AStream,
                                    TNumero<TXiDocumentDeStage>& ANumeroCree) {
    DansTransactionFichiers(*this, [&](TFichierDocument& f) {
        FStages->VerifierArticle(ANumeroStage, false);
        const QString chemin = FDocuments->CheminDocument(ANumeroStage, NomFichierClient(ANom));
        const uint32_t fichier = f.Creer(chemin, GFEX_DocumentStage, AStream);
        TypeDocumentDeStage document;
        FDocuments->InitialiserArticle(&document);
        document.NumeroStage = ANumeroStage;
        document.NumeroFichierExterne = fichier;
        document.PathOriginalSurClient = APathOriginalSurClient;
        ANumeroCree = FDocuments->AjouterArticle(document);
    });
}

void TServiceDocumentDeStage::Modifier(TNumero<TXiDocumentDeStage> ANumeroDocumentDeStage,
                                       const QString& APathOriginalSurClient, TFluxSerialisable* AStream) {
    ModifierDocument(*this, FDocuments, ANumeroDocumentDeStage, APathOriginalSurClient, AStream);
}

void TServiceDocumentDeStage::ModifierNom(TNumero<TXiDocumentDeStage> ANumeroDocumentDeStage,
                                          const QString& ANom) {
    RenommerDocument(*this, FDocuments, ANumeroDocumentDeStage, [&] {
        // The internship number comes from the stored row, so the caller gives only the new name
        // and cannot move the document to another internship.
        return FDocuments->CheminDocument(LigneExistante(FDocuments, ANumeroDocumentDeStage).NumeroStage,
                                          NomFichierClient(ANom));
    });
}

Ref<IResultat> TServiceDocumentDeStage::SupprimerTableau(
    const TTableauNumeros<TXiDocumentDeStage>& ATableauDocumentsDeStage, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    // The empty lambda stands for the step before the row's deletion: this service keeps no link
    // table, so there is nothing to clear first.
    return ExecuterOperationTableau(collecteur, FDocuments, ATableauDocumentsDeStage, AOption,
                                    [&](uint32_t n) { SupprimerDocument(*this, FDocuments, n, [] {}); });
}

bool TServiceDocumentDeStage::RecupererDocumentDeStageClient(
    TNumero<TXiDocumentDeStage> ANumeroDocumentDeStage, TFluxSerialisable*& AStream) {
    return RecupererDocument(*this, FDocuments, ANumeroDocumentDeStage, AStream);
}

}  // namespace orv
