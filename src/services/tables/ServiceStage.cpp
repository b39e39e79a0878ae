/*
 * Keeps students' internships, which span the internship row, its date ranges in a second table
 * and its documents behind another service. Changes of a single field share one helper that checks
 * the caller's right and then edits the row, while date changes and deletions touch several rows
 * and so run in a transaction. The three creation methods end in CreerStage, and the list deletion
 * calls Supprimer for its rows.
 */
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
    // The right comes first, so a caller without it is refused before the internship or the
    // reference is looked up. AReferencee and AReference name the row the new value points at;
    // ModifierSujet leaves them null and 0, since a text refers to nothing.
    ExigerDroitStages(AAppelant);
    ModifierChampArticle(AStages, n, std::forward<C>(AChanger), AReferencee, AReference);
}

}  // namespace

TServiceStage::TServiceStage(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FStages(ABaseOV->ObjetRequis<TXiStage>()),
      FDates(ABaseOV->ObjetRequis<TXiDatesDeStage>()) {}

void TServiceStage::DeclarerProxies() {
    EnregistrerProxy(IServiceStage::IID, NouveauProxyAuto<IServiceStage>(), 4);
}

void TServiceStage::CreerStage(TNumero<TXiEleve> ANumeroEtudiant, TNumero<TXiEntreprise> ANumeroEntreprise,
                               TNumero<TXiMaitreDeStage> ANumeroMaitreDeStage,
                               TNumero<TXiStage>& ANumeroCree) {
    ExigerDroitStages(Appelant());
    TBaseXiOV& b = *BaseOV();
    // The three references are checked before anything is written. The true argument lets 0
    // through, which the shorter creation methods rely on; a table the base does not hold is
    // skipped. The first pair spells out its type because the list's element type is deduced from
    // it, and the bare braces of the other two convert to it.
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

void TServiceStage::CreerStageEtudiant(TNumero<TXiEleve> ANumeroEtudiant, TNumero<TXiStage>& ANumeroCree) {
    // The two zeros mean no company and no tutor; both can be given later through
    // ModifierEntreprise and ModifierMaitreDeStage.
    CreerStage(ANumeroEtudiant, 0, 0, ANumeroCree);
}

void TServiceStage::CreerStageEtudiantEntreprise(TNumero<TXiEleve> ANumeroEtudiant,
                                                 TNumero<TXiEntreprise> ANumeroEntreprise,
                                                 TNumero<TXiStage>& ANumeroCree) {
    CreerStage(ANumeroEtudiant, ANumeroEntreprise, 0, ANumeroCree);
}

void TServiceStage::Supprimer(TNumero<TXiStage> ANumeroStage) {
    ExigerDroitStages(Appelant());
    DansTransaction([&] {
        // What depends on the internship goes before the internship itself, so no date range or
        // document is left with the number of a deleted row. Each range is checked just before its
        // own deletion: if the third of three is refused, the transaction brings the first two
        // back.
        for (const uint32_t n : FDates->GetDatesDuStage(ANumeroStage)) {
            VerifierArticleSupprimable(FDates, n);
            FDates->SupprimerArticle(n);
        }
        // The documents go through their service, which removes their files with them:
        // deleting the rows alone would leave the files behind, named by nothing.
        if (auto* documents = BaseOV()->Objet<TXiDocumentDeStage>()) {
            // The numbers are copied into a vector before the service deletes the rows they come
            // from. An internship without documents makes no service call.
            const std::vector<uint32_t> lignes = documents->GetDocumentsDuStage(ANumeroStage);
            if (!lignes.empty())
                Local<IServiceDocumentDeStage>()->SupprimerTableau(
                    CreerTableauCardinal(lignes), TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        }
        VerifierArticleSupprimable(FStages, ANumeroStage);
        FStages->SupprimerArticle(ANumeroStage);
    });
}

Ref<IResultat> TServiceStage::SupprimerTableau(const TTableauNumeros<TXiStage>& ATableauStage,
                                               TypeOptionOperationTableau AOption) {
    // Supprimer asks for the right again for its row; asking here as well refuses the whole call
    // at once, even when the list is empty.
    ExigerDroitStages(Appelant());
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FStages, ATableauStage, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

void TServiceStage::ModifierEtudiant(TNumero<TXiStage> ANumeroStage, TNumero<TXiEleve> ANumeroEtudiant) {
    ModifierChampStage(
        Appelant(), FStages, ANumeroStage, [&](TypeStage& s) { s.NumeroEtudiant = ANumeroEtudiant; },
        BaseOV()->Objet<TXiEleve>(), ANumeroEtudiant);
}

void TServiceStage::ModifierDates(TNumero<TXiStage> ANumeroStage, const TIntervalDatetimeDynArray& ADates) {
    ExigerDroitStages(Appelant());
    // The internship row itself is not rewritten here, only its ranges, so ModifierChampStage does
    // not serve and its checks are made directly.
    VerifierArticleModifiable(FStages, ANumeroStage);
    // A range that ends before it starts would be stored as it came and read as empty by
    // everything that walks the ranges: refused before anything changes.
    for (const TypeIntervalDateTime& d : ADates)
        if (d.DateDebut > d.DateFin) LeverRefus<TResultatBaseContexteIncorrect>();
    // Only the start of a stored range is compared with this date. With a first date of 1
    // September, a range from 20 August to 5 September stays although it runs past it, and one
    // starting on 1 September is replaced.
    const TDateTime premiereDate = BaseOV()->ObjetRequis<TParametresTemps>()->PremiereDate();
    DansTransaction([&] {
        // The old ranges are deleted before the new ones are added; the other way round, this
        // listing would also find the rows just added. An empty ADates therefore only removes the
        // ranges from the first date onwards.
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

void TServiceStage::ModifierEntreprise(TNumero<TXiStage> ANumeroStage,
                                       TNumero<TXiEntreprise> ANumeroEntreprise) {
    ModifierChampStage(
        Appelant(), FStages, ANumeroStage, [&](TypeStage& s) { s.NumeroEntreprise = ANumeroEntreprise; },
        BaseOV()->Objet<TXiEntreprise>(), ANumeroEntreprise);
}

void TServiceStage::ModifierMaitreDeStage(TNumero<TXiStage> ANumeroStage,
                                          TNumero<TXiMaitreDeStage> ANumeroMaitreDeStage) {
    // The tutor number is given twice: the lambda stores it, and the last argument pairs it with
    // its table so that the reference can be checked.
    ModifierChampStage(
        Appelant(), FStages, ANumeroStage,
        [&](TypeStage& s) { s.NumeroMaitreDeStage = ANumeroMaitreDeStage; },
        BaseOV()->Objet<TXiMaitreDeStage>(), ANumeroMaitreDeStage);
}

void TServiceStage::ModifierSujet(TNumero<TXiStage> ANumeroStage, const QString& ASujet) {
    ModifierChampStage(Appelant(), FStages, ANumeroStage, [&](TypeStage& s) { s.Sujet = ASujet; });
}

}  // namespace orv
