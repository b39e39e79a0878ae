#include "services/tables/ServiceStage.h"

#include <utility>
#include <vector>

#include "foundation/runtime/ListeObjet.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Stage.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "services/frame/ChampArticle.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

namespace {

// A change of an internship asks for the usage profile's access to the internships, and
// is refused to a caller of the consultation profile, who may hold that access to read.
void ExigerDroitStages(const TypeAppelant& AAppelant) {
    ExigerAppelantNonConsultant(AAppelant);
    ExigerDroit(DroitAutoriserAccesStage(AAppelant));
}

// One field of internship n changed by AChanger, for a caller with that right.
template <class C>
void ModifierChampStage(const TypeAppelant& AAppelant, TXiStage* AStages, uint32_t n, C&& AChanger,
                        TXiClientServeur_* AReferencee = nullptr, uint32_t AReference = 0) {
    ExigerDroitStages(AAppelant);
    ModifierChampArticle(AStages, n, std::forward<C>(AChanger), AReferencee, AReference);
}

}  // namespace

TServiceStage::TServiceStage(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FStages(ABaseOV->ObjetRequis<TXiStage>()),
      FDates(ABaseOV->ObjetRequis<TXiDatesDeStage>()) {}

void TServiceStage::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceStage>();
    IProxyServiceInvocable* p = proxy.get();
    TBaseXiOV& b = *BaseOV();
    TXiClientServeur_* eleves = b.Objet<TXiEleve>();
    TXiClientServeur_* entreprises = b.Objet<TXiEntreprise>();
    TXiClientServeur_* maitres = b.Objet<TXiMaitreDeStage>();
    const struct {
        const char16_t* Methode;
        const char16_t* Parametre;
        TXiClientServeur_* Table;
    } serialisateurs[] = {
        {u"CreerStage", u"ANumeroEtudiant", eleves},
        {u"CreerStage", u"ANumeroEntreprise", entreprises},
        {u"CreerStage", u"ANumeroMaitreDeStage", maitres},
        {u"CreerStage", u"ANumeroCree", FStages},
        {u"CreerStageEtudiant", u"ANumeroEtudiant", eleves},
        {u"CreerStageEtudiant", u"ANumeroCree", FStages},
        {u"CreerStageEtudiantEntreprise", u"ANumeroEtudiant", eleves},
        {u"CreerStageEtudiantEntreprise", u"ANumeroEntreprise", entreprises},
        {u"CreerStageEtudiantEntreprise", u"ANumeroCree", FStages},
        {u"Supprimer", u"ANumeroStage", FStages},
        {u"SupprimerTableau", u"ATableauStage.Elements", FStages},
        {u"ModifierEtudiant", u"ANumeroStage", FStages},
        {u"ModifierEtudiant", u"ANumeroEtudiant", eleves},
        {u"ModifierDates", u"ANumeroStage", FStages},
        {u"ModifierEntreprise", u"ANumeroStage", FStages},
        {u"ModifierEntreprise", u"ANumeroEntreprise", entreprises},
        {u"ModifierMaitreDeStage", u"ANumeroStage", FStages},
        {u"ModifierMaitreDeStage", u"ANumeroMaitreDeStage", maitres},
        {u"ModifierSujet", u"ANumeroStage", FStages},
    };
    for (const auto& s : serialisateurs)
        DeclarerSerialisateurNumeroArticle(p, s.Methode, s.Parametre, s.Table);
    EnregistrerProxy(IServiceStage::IID, proxy, 4);
}

void TServiceStage::CreerStage(uint32_t ANumeroEtudiant, uint32_t ANumeroEntreprise,
                               uint32_t ANumeroMaitreDeStage, uint32_t& ANumeroCree) {
    ExigerDroitStages(Appelant());
    TBaseXiOV& b = *BaseOV();
    for (const auto& [table, numero] : {std::pair<TXi*, uint32_t>{b.Objet<TXiEleve>(), ANumeroEtudiant},
                                        {b.Objet<TXiEntreprise>(), ANumeroEntreprise},
                                        {b.Objet<TXiMaitreDeStage>(), ANumeroMaitreDeStage}})
        if (table) table->VerifierArticle(numero, true);
    TypeStage stage;
    FStages->InitialiserArticle(&stage);
    stage.NumeroEtudiant = ANumeroEtudiant;
    stage.NumeroEntreprise = ANumeroEntreprise;
    stage.NumeroMaitreDeStage = ANumeroMaitreDeStage;
    ANumeroCree = FStages->AjouterArticle(stage);
}

void TServiceStage::CreerStageEtudiant(uint32_t ANumeroEtudiant, uint32_t& ANumeroCree) {
    CreerStage(ANumeroEtudiant, 0, 0, ANumeroCree);
}

void TServiceStage::CreerStageEtudiantEntreprise(uint32_t ANumeroEtudiant, uint32_t ANumeroEntreprise,
                                                 uint32_t& ANumeroCree) {
    CreerStage(ANumeroEtudiant, ANumeroEntreprise, 0, ANumeroCree);
}

void TServiceStage::Supprimer(uint32_t ANumeroStage) {
    ExigerDroitStages(Appelant());
    DansTransaction([&] {
        for (const uint32_t n : FDates->GetDatesDuStage(ANumeroStage)) {
            VerifierArticleSupprimable(FDates, n);
            FDates->SupprimerArticle(n);
        }
        // The documents go through their service, which removes their files with them:
        // deleting the rows alone would leave the files behind, named by nothing.
        if (auto* documents = BaseOV()->Objet<TXiDocumentDeStage>()) {
            const std::vector<uint32_t> lignes = documents->GetDocumentsDuStage(ANumeroStage);
            if (!lignes.empty())
                Local<IServiceDocumentDeStage>()->SupprimerTableau(
                    CreerTableauCardinal(lignes), TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        }
        VerifierArticleSupprimable(FStages, ANumeroStage);
        FStages->SupprimerArticle(ANumeroStage);
    });
}

Ref<IResultat> TServiceStage::SupprimerTableau(const TCardinalDynArray& ATableauStage,
                                               TypeOptionOperationTableau AOption) {
    ExigerDroitStages(Appelant());
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FStages, ATableauStage, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

void TServiceStage::ModifierEtudiant(uint32_t ANumeroStage, uint32_t ANumeroEtudiant) {
    ModifierChampStage(
        Appelant(), FStages, ANumeroStage, [&](TypeStage& s) { s.NumeroEtudiant = ANumeroEtudiant; },
        BaseOV()->Objet<TXiEleve>(), ANumeroEtudiant);
}

void TServiceStage::ModifierDates(uint32_t ANumeroStage, const TIntervalDatetimeDynArray& ADates) {
    ExigerDroitStages(Appelant());
    VerifierArticleModifiable(FStages, ANumeroStage);
    // A range that ends before it starts would be stored as it came and read as empty by
    // everything that walks the ranges: refused before anything changes.
    for (const TypeIntervalDateTime& d : ADates)
        if (d.DateDebut > d.DateFin) LeverRefus<TResultatBaseContexteIncorrect>();
    const TDateTime premiereDate = BaseOV()->ObjetRequis<TParametresTemps>()->PremiereDate();
    DansTransaction([&] {
        for (const uint32_t n : FDates->GetDatesDuStage(ANumeroStage))
            if (FDates->GetPointeurArticleExistant(n)->DateDebut >= premiereDate) FDates->SupprimerArticle(n);
        for (const TypeIntervalDateTime& d : ADates) {
            TypeDatesDeStage dates;
            FDates->InitialiserArticle(&dates);
            dates.NumeroStage = ANumeroStage;
            dates.DateDebut = d.DateDebut;
            dates.DateFin = d.DateFin;
            FDates->AjouterArticle(dates);
        }
    });
}

void TServiceStage::ModifierEntreprise(uint32_t ANumeroStage, uint32_t ANumeroEntreprise) {
    ModifierChampStage(
        Appelant(), FStages, ANumeroStage, [&](TypeStage& s) { s.NumeroEntreprise = ANumeroEntreprise; },
        BaseOV()->Objet<TXiEntreprise>(), ANumeroEntreprise);
}

void TServiceStage::ModifierMaitreDeStage(uint32_t ANumeroStage, uint32_t ANumeroMaitreDeStage) {
    ModifierChampStage(
        Appelant(), FStages, ANumeroStage,
        [&](TypeStage& s) { s.NumeroMaitreDeStage = ANumeroMaitreDeStage; },
        BaseOV()->Objet<TXiMaitreDeStage>(), ANumeroMaitreDeStage);
}

void TServiceStage::ModifierSujet(uint32_t ANumeroStage, const QString& ASujet) {
    ModifierChampStage(Appelant(), FStages, ANumeroStage, [&](TypeStage& s) { s.Sujet = ASujet; });
}

}  // namespace orv
