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
    const uint32_t fichier = LigneExistante(ATable, n).NumeroFichierExterne;
    DansTransactionFichiers(AService, [&](TFichierDocument& f) {
        f.Modifier(fichier, AStream);
        auto ligne = LigneExistante(ATable, n);
        ligne.PathOriginalSurClient = APathOriginalSurClient;
        ATable->ModifierArticle(n, ligne);
    });
}

template <class T, class FChemin>
void RenommerDocument(TServiceOV& AService, T* ATable, uint32_t n, FChemin&& AChemin) {
    const uint32_t fichier = LigneExistante(ATable, n).NumeroFichierExterne;
    DansTransactionFichiers(AService, [&](TFichierDocument& f) { f.Renommer(fichier, AChemin()); });
}

// The row first: a file that cannot be removed rolls its deletion back.
template <class T, class FAvant>
void SupprimerDocument(TServiceOV& AService, T* ATable, uint32_t n, FAvant&& AAvant) {
    DansTransactionFichiers(AService, [&](TFichierDocument& f) {
        const uint32_t fichier = LigneExistante(ATable, n).NumeroFichierExterne;
        AAvant();
        ATable->SupprimerArticle(n);
        f.Supprimer(fichier);
    });
}

template <class T>
bool RecupererDocument(TServiceOV& AService, T* ATable, uint32_t n, TFluxSerialisable*& AStream) {
    AStream = nullptr;
    // Any document of the base would otherwise go to any caller.
    ExigerAccesBaseServie(AService.Base());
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
    if (!Liste()->ProxyRecense(IServiceDocumentJoint::IID)) {
        const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceDocumentJoint>();
        DeclarerSerialisateurNumeroArticle(proxy.get(), u"Creer", u"ANumeroProfesseur", FRessources);
        for (const char16_t* m : {u"Creer", u"AjouterAuProgrammeContenu", u"EnleverAuProgrammeContenu"})
            DeclarerSerialisateurNumeroArticle(proxy.get(), m, u"ANumeroProgrammeContenu", FContenus);
        DeclarerSerialisateurNumeroArticle(proxy.get(), u"Creer", u"ANumeroCree", FDocuments);
        for (const char16_t* m :
             {u"Modifier", u"ModifierNom", u"AjouterAuProgrammeContenu", u"EnleverAuProgrammeContenu"})
            DeclarerSerialisateurNumeroArticle(proxy.get(), m, u"ANumeroDocumentJoint", FDocuments);
        DeclarerSerialisateurNumeroArticle(proxy.get(), u"SupprimerTableau",
                                           u"ATableauDocumentJoints.Elements", FDocuments);
        EnregistrerProxy(IServiceDocumentJoint::IID, proxy, 4);
    }
    const Ref<IProxyServiceInvocable> serveur = NouveauProxyAuto<IServiceDocumentJointServeur>();
    DeclarerSerialisateurNumeroArticle(serveur.get(), u"RecupererDocumentJointClient"_qs,
                                       u"ANumeroDocumentJoint"_qs, FDocuments);
    DefinirOptionsMethode(serveur.get(), u"RecupererDocumentJointClient"_qs, 12);
    EnregistrerProxy(IServiceDocumentJointServeur::IID, serveur, 4);
}

void TServiceDocumentJoint::Creer(uint32_t ANumeroProfesseur, const QString& ANom,
                                  const QString& APathOriginalSurClient, TFluxSerialisable* AStream,
                                  uint32_t ANumeroProgrammeContenu, uint32_t& ANumeroCree) {
    DansTransactionFichiers(*this, [&](TFichierDocument& f) {
        FRessources->VerifierArticle(ANumeroProfesseur, false);
        {
            TParcoursPlanning parcours(*BaseOV(), Appel());
            if (TProtectionEleves(parcours).RessourceEstProtegee(ANumeroProfesseur))
                LeverRefus<TResultatBaseArticleProtege>();
        }
        // Only the name's last part is kept, and the table refuses any name that is not one
        // plain part, before anything is written.
        const QString chemin = FDocuments->GetCheminRelatif(ANumeroProfesseur, NomFichierClient(ANom));
        const uint32_t fichier = f.Creer(chemin, GFEX_DocumentJoint, AStream);
        TypeDocumentJoint document;
        FDocuments->InitialiserArticle(&document);
        document.NumeroRessource = ANumeroProfesseur;
        document.NumeroFichierExterne = fichier;
        document.PathOriginalSurClient = APathOriginalSurClient;
        ANumeroCree = FDocuments->AjouterArticle(document);
        if (ANumeroProgrammeContenu != 0) AjouterAuProgrammeContenu(ANumeroCree, ANumeroProgrammeContenu);
    });
}

void TServiceDocumentJoint::Modifier(uint32_t ANumeroDocumentJoint, const QString& APathOriginalSurClient,
                                     TFluxSerialisable* AStream) {
    ModifierDocument(*this, FDocuments, ANumeroDocumentJoint, APathOriginalSurClient, AStream);
}

void TServiceDocumentJoint::ModifierNom(uint32_t ANumeroDocumentJoint, const QString& ANomDocumentJoint) {
    RenommerDocument(*this, FDocuments, ANumeroDocumentJoint, [&] {
        return FDocuments->GetCheminRelatif(LigneExistante(FDocuments, ANumeroDocumentJoint).NumeroRessource,
                                            NomFichierClient(ANomDocumentJoint));
    });
}

void TServiceDocumentJoint::AjouterAuProgrammeContenu(uint32_t ANumeroDocumentJoint,
                                                      uint32_t ANumeroProgrammeContenu) {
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

void TServiceDocumentJoint::EnleverAuProgrammeContenu(uint32_t ANumeroDocumentJoint,
                                                      uint32_t ANumeroProgrammeContenu) {
    DansTransaction([&] {
        FDocuments->VerifierArticle(ANumeroDocumentJoint, false);
        FContenus->VerifierArticle(ANumeroProgrammeContenu, false);
        for (const uint32_t r : FRelations->GetRelationsDuDocument(ANumeroDocumentJoint))
            if (FRelations->GetPointeurArticleExistant(r)->NumeroProgrammeContenu ==
                ANumeroProgrammeContenu) {
                FRelations->SupprimerArticle(r);
                return;
            }
        LeverRefus<TResultatBaseArticleInexistant>();
    });
}

Ref<IResultat> TServiceDocumentJoint::SupprimerTableau(const TCardinalDynArray& ATableauDocumentJoints,
                                                       TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FDocuments, ATableauDocumentJoints, AOption, [&](uint32_t n) {
        SupprimerDocument(*this, FDocuments, n, [&] {
            for (const uint32_t r : FRelations->GetRelationsDuDocument(n))
                EnleverAuProgrammeContenu(n,
                                          FRelations->GetPointeurArticleExistant(r)->NumeroProgrammeContenu);
        });
    });
}

bool TServiceDocumentJoint::RecupererDocumentJointClient(uint32_t ANumeroDocumentJoint,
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
    if (!Liste()->ProxyRecense(IServiceDocumentDeStage::IID)) {
        const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceDocumentDeStage>();
        DeclarerSerialisateurNumeroArticle(proxy.get(), u"Creer"_qs, u"ANumeroStage"_qs, FStages);
        for (const auto& [methode, parametre] : {std::pair{u"Creer", u"ANumeroCree"},
                                                 {u"Modifier", u"ANumeroDocumentDeStage"},
                                                 {u"ModifierNom", u"ANumeroDocumentDeStage"},
                                                 {u"SupprimerTableau", u"ATableauDocumentsDeStage.Elements"}})
            DeclarerSerialisateurNumeroArticle(proxy.get(), methode, parametre, FDocuments);
        EnregistrerProxy(IServiceDocumentDeStage::IID, proxy, 4);
    }
    const Ref<IProxyServiceInvocable> serveur = NouveauProxyAuto<IServiceDocumentDeStageServeur>();
    DeclarerSerialisateurNumeroArticle(serveur.get(), u"RecupererDocumentDeStageClient"_qs,
                                       u"ANumeroDocumentDeStage"_qs, FDocuments);
    DefinirOptionsMethode(serveur.get(), u"RecupererDocumentDeStageClient"_qs, 12);
    EnregistrerProxy(IServiceDocumentDeStageServeur::IID, serveur, 4);
}

void TServiceDocumentDeStage::Creer(uint32_t ANumeroStage, const QString& ANom,
                                    const QString& APathOriginalSurClient, TFluxSerialisable* AStream,
                                    uint32_t& ANumeroCree) {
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

void TServiceDocumentDeStage::Modifier(uint32_t ANumeroDocumentDeStage, const QString& APathOriginalSurClient,
                                       TFluxSerialisable* AStream) {
    ModifierDocument(*this, FDocuments, ANumeroDocumentDeStage, APathOriginalSurClient, AStream);
}

void TServiceDocumentDeStage::ModifierNom(uint32_t ANumeroDocumentDeStage, const QString& ANom) {
    RenommerDocument(*this, FDocuments, ANumeroDocumentDeStage, [&] {
        return FDocuments->CheminDocument(LigneExistante(FDocuments, ANumeroDocumentDeStage).NumeroStage,
                                          NomFichierClient(ANom));
    });
}

Ref<IResultat> TServiceDocumentDeStage::SupprimerTableau(const TCardinalDynArray& ATableauDocumentsDeStage,
                                                         TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FDocuments, ATableauDocumentsDeStage, AOption,
                                    [&](uint32_t n) { SupprimerDocument(*this, FDocuments, n, [] {}); });
}

bool TServiceDocumentDeStage::RecupererDocumentDeStageClient(uint32_t ANumeroDocumentDeStage,
                                                             TFluxSerialisable*& AStream) {
    return RecupererDocument(*this, FDocuments, ANumeroDocumentDeStage, AStream);
}

}  // namespace orv
