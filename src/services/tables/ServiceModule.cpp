/*
 * Creates, copies, edits and deletes modules in the table behind FModules. Single-module methods
 * check the caller's right, and the table variants run them once per number through
 * ExecuterOperationTableau, so a batch obeys the same rules as a single call. Copying and deleting
 * span several tables: they run in a transaction and call the curriculum-subject and family
 * services when these are registered. A copy is created before its subjects and sub-families,
 * which need its number; a deletion goes the other way, with the module row last.
 */
#include "services/tables/ServiceModule.h"

#include <algorithm>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/IServiceMatiereCursus.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cursus.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/DroitsUtilisateurs.h"
#include "placement/model/DocumentJoint.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

namespace {

constexpr int32_t cTailleMaxLibelleCopie = 50;
constexpr int32_t cEssaisMaxLibelleCopie = 100;

}  // namespace

// The loop runs at least once, so there is a candidate to return, and the count of tries is read
// only after AEstLibre has refused. A returned label is therefore not proof that it is free.
QString LibelleCopie(const QString& ALibelle, const std::function<bool(const QString&)>& AEstLibre) {
    TNomCopie nom;
    nom.Init(ALibelle, QString(), QString(), cTailleMaxLibelleCopie, cEssaisMaxLibelleCopie, false);
    QString candidat;
    do {
        candidat = nom.ProchainNomDestination();
    } while (!AEstLibre(candidat) && !nom.NombreMaximalEssaiAtteint());
    return candidat;
}

TServiceModule::TServiceModule(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                               TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FModules(ABaseOV->ObjetRequis<TXiModule>()) {}

void TServiceModule::DeclarerProxies() {
    EnregistrerProxy(IServiceModule::IID, NouveauProxyAuto<IServiceModule>(), 4);
}

uint32_t TServiceModule::ChercherLibelleCode(const QString& ALibelle, const QString& ACode) const {
    TypeModule cle;
    cle.Libelle = ALibelle;
    cle.Code = ACode;
    return FModules->CleLibelleCode()->ChercherPremier(&cle, 2);
}

void TServiceModule::Creer(const QString& ALibelle, TNumero<TXiModule>& ANumeroCree) {
    CreerAvecCode(ALibelle, QString(), ANumeroCree);
}

void TServiceModule::CreerAvecCode(const QString& ALibelle, const QString& ACode,
                                   TNumero<TXiModule>& ANumeroCree) {
    // Checked before the row is built, so a refused caller leaves the table and ANumeroCree
    // untouched. Creer and Dupliquer come through here and rely on this check.
    ExigerDroit(DroitCreerDesCursusModules(Appelant()));
    TypeModule m;
    FModules->InitialiserArticle(&m);
    m.Libelle = ALibelle;
    m.Code = ACode;
    ANumeroCree = FModules->AjouterArticle(m);
}

// Adds the new row, then its subjects and its sub-families under the new number. The label search
// uses the source's code, so only modules with that code block a candidate: for a source coded M1,
// a module bearing the same copy label under M2 does not count as taken.
void TServiceModule::Dupliquer(TNumero<TXiModule> ANumeroModuleADupliquer, TNumero<TXiModule>& ANumeroCree) {
    DansTransaction([&] {
        const TypeModule source = *FModules->GetPointeurArticleExistant(ANumeroModuleADupliquer);
        const QString libelle = LibelleCopie(source.Libelle, [&](const QString& ALibelle) {
            return ChercherLibelleCode(ALibelle, source.Code) == 0;
        });
        // A local number, handed to ANumeroCree only after the last step, so a raise on the way
        // leaves the caller's variable as it was.
        TNumero<TXiModule> cree;
        CreerAvecCode(libelle, source.Code, cree);
        // A service that is not registered is passed over; the module is then copied without that
        // part.
        if (const auto matieres = LocalSiRecense<IServiceMatiereCursus>())
            matieres->DupliquerLesMatieresDeLElementDuGenre(ANumeroModuleADupliquer,
                                                            TypeGenreApport::ApportModule, cree);
        if (const auto familles = LocalSiRecense<IServiceFamille>())
            familles->DupliquerPourLElementDuGenre(ANumeroModuleADupliquer, TypeGenreFamilles::GF_Modules,
                                                   cree);
        ANumeroCree = cree;
    });
}

Ref<IResultat> TServiceModule::DupliquerTableau(const TTableauNumeros<TXiModule>& ATableauModules,
                                                TTableauNumeros<TXiModule>& AModulesCrees,
                                                TypeOptionOperationTableau AOption) {
    std::vector<uint32_t> crees;
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatCreationTableauPartielle(false, collecteur);
    Ref<IResultat> resultat;
    try {
        resultat = ExecuterOperationTableau(collecteur, FModules, ATableauModules, AOption, [&](uint32_t n) {
            TNumero<TXiModule> cree;
            Dupliquer(n, cree);
            // Recorded only once Dupliquer has returned, so a module whose copy raised adds
            // nothing to crees.
            crees.push_back(cree);
        });
    } catch (...) {
        AModulesCrees.clear();
        throw;
    }
    // std::unique drops only adjacent duplicates, hence the sort first: {12, 9, 12} becomes {9,
    // 12, 12}, then {9, 12}.
    std::sort(crees.begin(), crees.end());
    crees.erase(std::unique(crees.begin(), crees.end()), crees.end());
    AModulesCrees.clear();
    for (const uint32_t n : crees) AModulesCrees.append(n);
    return resultat;
}

// Edits a copy of the whole row and writes it back, so the fields not named here keep their
// values.
void TServiceModule::ModifierLibelle(TNumero<TXiModule> ANumeroModule, const QString& ALibelle) {
    ExigerDroit(DroitModifierDesCursusModules(Appelant()));
    TypeModule m = *FModules->GetPointeurArticleExistant(ANumeroModule);
    m.Libelle = ALibelle;
    FModules->ModifierArticle(ANumeroModule, m);
}

void TServiceModule::ModifierCode(TNumero<TXiModule> ANumeroModule, const QString& ACode) {
    ExigerDroit(DroitModifierDesCursusModules(Appelant()));
    TypeModule m = *FModules->GetPointeurArticleExistant(ANumeroModule);
    m.Code = ACode;
    FModules->ModifierArticle(ANumeroModule, m);
}

void TServiceModule::ModifierProprio(TNumero<TXiModule> ANumeroModule,
                                     TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) {
    ExigerDroit(DroitModifierDesCursusModules(Appelant()));
    VerifierArticleModifiable(FModules, ANumeroModule);
    TypeModule m = *FModules->GetPointeurArticleExistant(ANumeroModule);
    m.Proprietaire = ANumeroCopieUtilisateur;
    FModules->ModifierArticle(ANumeroModule, m);
}

Ref<IResultat> TServiceModule::ModifierProprioTableau(const TTableauNumeros<TXiModule>& ATableauModules,
                                                      TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur,
                                                      TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FModules, ATableauModules, AOption,
                                    [&](uint32_t n) { ModifierProprio(n, ANumeroCopieUtilisateur); });
}

// Refusals come before any dependent row is removed, and the module row goes once its subjects and
// sub-families are detached. The transaction covers every step, so a late failure restores what
// the earlier ones removed.
void TServiceModule::Supprimer(TNumero<TXiModule> ANumeroModule) {
    DansTransaction([&] {
        ExigerDroit(DroitSupprimerDesCursusModules(Appelant()));
        // This table is optional: when the base lacks it, the search for curricula holding the
        // module is skipped.
        if (auto* relations = BaseOV()->Objet<TXiRelationCursusModule>())
            if (!relations->GetCursusDuModule(ANumeroModule).empty())
                LeverRefus<TResultatBaseSuppressionImpossible>();
        FModules->VerifierArticle(ANumeroModule, false);
        // Used whatever option a batch caller chose: a subject or sub-family that cannot be
        // removed must stop this module's deletion rather than be left behind.
        constexpr auto annuler = TypeOptionOperationTableau::OOT_AnnulerSiErreur;
        if (const auto matieres = LocalSiRecense<IServiceMatiereCursus>())
            matieres->SupprimerApportsDeLElementDuGenre(TypeGenreApport::ApportModule, ANumeroModule,
                                                        annuler);
        if (const auto familles = LocalSiRecense<IServiceFamille>())
            familles->EnleverSousFamillesAElementDuGenre(TypeGenreFamilles::GF_Modules, ANumeroModule,
                                                         annuler);
        FModules->SupprimerArticle(ANumeroModule);
    });
}

Ref<IResultat> TServiceModule::SupprimerTableau(const TTableauNumeros<TXiModule>& ATableauModules,
                                                TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FModules, ATableauModules, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

}  // namespace orv
