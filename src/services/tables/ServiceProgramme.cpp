/*
 * Keeps teaching programmes, the link rows that tie them to subjects and resources, and their
 * ranked contents. A change first refuses a caller who only consults, then in most methods checks,
 * reads and writes inside a transaction. Deleting a programme works from the dependent rows up:
 * its links, then its contents through the content service, which detaches documents and closes
 * gaps in the ranks, then the programme itself. Both services work on the programme and content
 * tables of the base they are given.
 */
#include "services/tables/ServiceProgramme.h"

#include "foundation/runtime/ListeObjet.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Matiere.h"
#include "model/planning/Programmes.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "persistance/NetXi.h"
#include "placement/model/Programme.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

// ---------------------------------------------------------------------------
// Programmes

TServiceProgramme::TServiceProgramme(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                     TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FProgrammes(ABaseOV->ObjetRequis<TXiProgramme>()),
      FContenus(ABaseOV->ObjetRequis<TXiProgrammeContenu>()),
      FLiens(ABaseOV->ObjetRequis<TXiRelationProgrammeRessource>()),
      FRessources(ABaseOV->ObjetRequis<TXiRessource>()),
      FMatieres(ABaseOV->ObjetRequis<TXiMatiere>()) {}

void TServiceProgramme::DeclarerProxies() {
    EnregistrerProxy(IServiceProgramme::IID, NouveauProxyAuto<IServiceProgramme>(), 4);
}

// No right of the usage profile covers programmes: the consultants' refusal stands for it.
void TServiceProgramme::Creer(TNumero<TXiRessource> ANumeroRessource, const QString& ANom,
                              TNumero<TXiProgramme>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        // The owner is checked before the row is built, so a programme is not added for a missing
        // resource.
        FRessources->VerifierArticle(ANumeroRessource, false);
        TypeProgramme programme;
        FProgrammes->InitialiserArticle(&programme);
        programme.NoRessource = ANumeroRessource;
        programme.Nom = ANom;
        ANumeroCree = FProgrammes->AjouterArticle(programme);
    });
}

void TServiceProgramme::ModifierNom(TNumero<TXiProgramme> ANumeroProgramme, const QString& ANomProgramme) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        FProgrammes->VerifierArticle(ANumeroProgramme, false);
        TypeProgramme programme = *FProgrammes->GetPointeurArticleExistant(ANumeroProgramme);
        programme.Nom = ANomProgramme;
        FProgrammes->ModifierArticle(ANumeroProgramme, programme);
    });
}

Ref<IResultat> TServiceProgramme::SupprimerTableau(const TTableauNumeros<TXiProgramme>& ATableauProgrammes,
                                                   TypeOptionOperationTableau AOption) {
    ExigerAppelantNonConsultant(Appelant());
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FProgrammes, ATableauProgrammes, AOption, [&](uint32_t n) {
        DansTransaction([&] {
            FProgrammes->VerifierArticle(n, false);
            // Links and contents go before the programme because both name it by number; the
            // programme row comes last so that nothing still points at it.
            EnleverLeServiceAssocie(n);
            const std::vector<uint32_t> contenus = FContenus->GetContenusDuProgramme(n);
            // The contents go through their own service, not straight through the table, so that
            // their documents are detached first. With no contents the service is not called at
            // all.
            if (!contenus.empty())
                Local<IServiceProgrammeContenu>()->SupprimerTableau(
                    CreerTableauCardinal(contenus), TypeOptionOperationTableau::OOT_AnnulerSiErreur);
            FProgrammes->SupprimerArticle(n);
        });
    });
}

void TServiceProgramme::AssocierUnService(TNumero<TXiProgramme> ANumeroProgramme,
                                          const TTableauNumeros<TXiRessource>& ATableauRessource,
                                          const TTableauNumeros<TXiRessource>& ATableauProf,
                                          TNumero<TXiMatiere> ANumeroMatiere) {
    ExigerAppelantNonConsultant(Appelant());
    // Read once, before the loop, because the shared number is what makes the rows one service.
    // Two resources and one teacher give three rows with the same IdentRPR; a number read for each
    // row could split them.
    const uint32_t service = FLiens->GetIdentRPRLibre();
    // Pointers let one loop serve both lists without copying them. An empty list simply adds no
    // row.
    for (const TCardinalDynArray* tableau : {&ATableauRessource, &ATableauProf})
        for (const uint32_t r : *tableau) {
            TypeRelationProgrammeRessource lien;
            FLiens->InitialiserArticle(&lien);
            lien.NumeroProgramme = ANumeroProgramme;
            lien.NumeroMatiere = ANumeroMatiere;
            lien.NumeroRessource = r;
            lien.IdentRPR = service;
            FLiens->AjouterArticle(lien);
        }
}

// Takes away the links by programme, whatever their IdentRPR, so a programme tied to several
// services loses them all. To remove a single service, use EnleverLeServiceAssocieI.
void TServiceProgramme::EnleverLeServiceAssocie(TNumero<TXiProgramme> ANumeroProgramme) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        FProgrammes->VerifierArticle(ANumeroProgramme, false);
        for (const uint32_t l : FLiens->GetRelationsDuProgramme(ANumeroProgramme))
            FLiens->SupprimerArticle(l);
    });
}

// Works from the link number alone and checks no programme: a number without rows leaves the loop
// nothing to do and is not refused.
void TServiceProgramme::EnleverLeServiceAssocieI(uint32_t AIdentRPR) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        for (const uint32_t l : FLiens->GetRelationsDeIdentRPR(AIdentRPR)) FLiens->SupprimerArticle(l);
    });
}

// ---------------------------------------------------------------------------
// Contents

TServiceProgrammeContenu::TServiceProgrammeContenu(TListeProxiesServicesInvocables* AListe,
                                                   TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FProgrammes(ABaseOV->ObjetRequis<TXiProgramme>()),
      FContenus(ABaseOV->ObjetRequis<TXiProgrammeContenu>()) {}

void TServiceProgrammeContenu::DeclarerProxies() {
    EnregistrerProxy(IServiceProgrammeContenu::IID, NouveauProxyAuto<IServiceProgrammeContenu>(), 4);
}

void TServiceProgrammeContenu::Creer(TNumero<TXiProgramme> ANumeroProgramme, const QString& ANom,
                                     TNumero<TXiProgrammeContenu>& ANumeroCree) {
    ANumeroCree = 0;
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        FProgrammes->VerifierArticle(ANumeroProgramme, false);
        TypeProgrammeContenu contenu;
        FContenus->InitialiserArticle(&contenu);
        contenu.NoProgramme = ANumeroProgramme;
        contenu.Nom = ANom;
        contenu.Description.clear();
        contenu.NbSeance = 1;
        // The rank is worked out before the row is added, so the new content does not count
        // itself, and in the same transaction as the insertion that uses it.
        contenu.NoOrdre = ProchainRangContenu(*BaseOV(), ANumeroProgramme);
        ANumeroCree = FContenus->AjouterArticle(contenu);
    });
}

void TServiceProgrammeContenu::CreerXNouveaux(TNumero<TXiProgramme> ANumeroProgramme, uint32_t ANombre,
                                              const QString& ATexte,
                                              TTableauNumeros<TXiProgrammeContenu>& ANumerosCrees) {
    // Emptied before the right is checked, so a refused caller does not keep numbers from an
    // earlier call.
    ANumerosCrees.clear();
    ExigerAppelantNonConsultant(Appelant());
    // A missing programme fails at once rather than at every try. Only a name already
    // taken makes a try fail afterwards, and the programme holds so many names: past them
    // the creation is reported as failed instead of trying for ever.
    FProgrammes->VerifierArticle(ANumeroProgramme, false);
    // Example: the programme holds "TP 1" and "TP 3" and two more "TP" are asked for, so four
    // tries are allowed. 1 is taken, 2 is made, 3 is taken, 4 is made: exactly four. The widening
    // to 64 bits comes before the addition, so a large ANombre cannot wrap the sum.
    const uint64_t essaisMax = uint64_t(FContenus->GetContenusDuProgramme(ANumeroProgramme).size()) + ANombre;
    uint64_t essais = 0;
    // Shared by the whole run and not reset for each content, so a number already tried is not
    // tried again.
    uint32_t k = 1;
    for (uint32_t i = 0; i < ANombre; ++i) {
        TNumero<TXiProgrammeContenu> cree;
        while (cree == 0) {
            // The test reads the count before raising it, so exactly essaisMax tries are let
            // through. It stands outside the try block; inside, the handler below could take this
            // refusal for a taken name and go on.
            if (essais++ >= essaisMax) LeverRefus<TResultatBaseCreationImpossible>();
            try {
                Creer(ANumeroProgramme, ATexte + u' ' + QString::number(k), cree);
            } catch (const std::bad_alloc&) {
                // Running out of memory must end the run; treated like a taken name, it would only
                // lead to another try.
                throw;
            } catch (const Exception&) {
                // The loop runs on cree, so it is set back here whatever the failed call left in
                // it.
                cree = 0;  // the name is taken: the next number is tried
            }
            // Raised after a success as well as a failure, so the next content starts from a fresh
            // number.
            ++k;
        }
        // Each content is made in its own Creer transaction, with none opened here around the
        // loop, so the list grows one by one and matches what was made if a later try fails.
        ANumerosCrees.append(cree);
    }
}

// Common path of the single-field changes: right, live row, copy, change, write. AChangement works
// on the copy, so if it raises, nothing has been written. The template is defined in this source
// file, so its callers must stay here too.
template <class F>
void TServiceProgrammeContenu::ModifierContenu(uint32_t AContenu, F&& AChangement) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        FContenus->VerifierArticle(AContenu, false);
        TypeProgrammeContenu contenu = *FContenus->GetPointeurArticleExistant(AContenu);
        AChangement(contenu);
        FContenus->ModifierArticle(AContenu, contenu);
    });
}

void TServiceProgrammeContenu::ModifierNom(TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu,
                                           const QString& ANomProgrammeContenu) {
    ModifierContenu(ANumeroProgrammeContenu, [&](TypeProgrammeContenu& c) { c.Nom = ANomProgrammeContenu; });
}

void TServiceProgrammeContenu::ModifierDescription(TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu,
                                                   const QString& ADescriptionProgrammeContenu) {
    ModifierContenu(ANumeroProgrammeContenu,
                    [&](TypeProgrammeContenu& c) { c.Description = ADescriptionProgrammeContenu; });
}

void TServiceProgrammeContenu::ModifierNbSeance(TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu,
                                                int32_t ANbSeanceProgrammeContenu) {
    ModifierContenu(ANumeroProgrammeContenu,
                    [&](TypeProgrammeContenu& c) { c.NbSeance = ANbSeanceProgrammeContenu; });
}

// Does not use ModifierContenu, because an inversion has to write two rows in the same
// transaction.
void TServiceProgrammeContenu::ModifierNoOrdre(TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu,
                                               int32_t ANoOrdreProgrammeContenu, bool AAvecInversion) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        FContenus->VerifierArticle(ANumeroProgrammeContenu, false);
        TypeProgrammeContenu contenu = *FContenus->GetPointeurArticleExistant(ANumeroProgrammeContenu);
        if (AAvecInversion) {
            // The search stays within the content's own programme, since ranks are counted per
            // programme.
            const uint32_t autre = ContenuDeRang(*BaseOV(), contenu.NoProgramme, ANoOrdreProgrammeContenu);
            // Leaves the lambda only: the transaction body ends normally with nothing written, and
            // the caller sees no refusal.
            if (autre == 0) return;
            TypeProgrammeContenu echange = *FContenus->GetPointeurArticleExistant(autre);
            // Example: A has rank 2 and asks for 5, held by B. B is written with 2, then A with 5.
            // Between the two writes both have rank 2, which is why they share a transaction.
            echange.NoOrdre = contenu.NoOrdre;
            FContenus->ModifierArticle(autre, echange);
        }
        contenu.NoOrdre = ANoOrdreProgrammeContenu;
        FContenus->ModifierArticle(ANumeroProgrammeContenu, contenu);
    });
}

Ref<IResultat> TServiceProgrammeContenu::SupprimerTableau(
    const TTableauNumeros<TXiProgrammeContenu>& ATableauProgrammeContenus,
    TypeOptionOperationTableau AOption) {
    ExigerAppelantNonConsultant(Appelant());
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(
        collecteur, FContenus, ATableauProgrammeContenus, AOption, [&](uint32_t n) {
            DansTransaction([&] {
                FContenus->VerifierArticle(n, false);
                // Documents are detached while the content still exists, since the document
                // service is given the content's number.
                const std::vector<uint32_t> documents = DocumentsJointsDuContenu(*BaseOV(), n);
                if (!documents.empty()) {
                    const auto service = Local<IServiceDocumentJoint>();
                    for (const uint32_t d : documents) service->EnleverAuProgrammeContenu(d, n);
                }
                // A copy and not a pointer: the programme and the rank are needed after the row is
                // gone.
                const TypeProgrammeContenu contenu = *FContenus->GetPointeurArticleExistant(n);
                FContenus->SupprimerArticle(n);
                // Example: deleting rank 2 of 1, 2, 3, 4 brings 3 and 4 down to 2 and 3. In a bulk
                // deletion each content's rank is read afresh at its turn, so the shifts made by
                // earlier deletions are already counted.
                DecalerRangsApresSuppression(Appel(), *BaseOV(), contenu.NoProgramme, contenu.NoOrdre);
            });
        });
}

}  // namespace orv
