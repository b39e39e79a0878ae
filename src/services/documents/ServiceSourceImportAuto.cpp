/*
 * Records automatic import runs in one table of the base, and deletes them singly or by age. Creer
 * and Supprimer work on the table directly and answer nil, so a failure in them reaches the caller
 * only as an exception. SupprimerAnciennes walks the rows of one kind of data and passes each old
 * one to Supprimer, with a separate DansTransaction call per row, then turns the collected
 * outcomes into one result.
 */
#include "services/documents/ServiceSourceImportAuto.h"

#include "model/interfaces/services/ServicesDocuments.h"
#include "model/planning/RapportsImport.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/MasquesClients.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

// The table is looked up once and used by the methods without a null check, so it must outlive the
// service.
TServiceSourceImportAuto::TServiceSourceImportAuto(TListeProxiesServicesInvocables* AListe,
                                                   TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FSources(ABaseOV->ObjetRequis<TXiSourceImportAuto>()) {}

void TServiceSourceImportAuto::DeclarerProxies() {
    EnregistrerProxy(IServiceSourceImportAuto::IID, NouveauProxyAuto<IServiceSourceImportAuto>(),
                     cMasqueTousClients);
}

Ref<IResultat> TServiceSourceImportAuto::Creer(const QString& ATypeDonnees, TDateTime ADateDImport,
                                               bool ASansErreur, int32_t ALignesOK,
                                               const QString& ACauseErreur, const QString& ACheminFichier,
                                               const QString& ANomFichier, TDateTime ADateModifFichier,
                                               TypeProduitsMessage AProduitsUtilisateurs,
                                               TNumero<TXiSourceImportAuto>& ANumeroCree) {
    TypeSourceImportAuto source;
    // Comes before the assignments, as it could otherwise overwrite the values set below.
    FSources->InitialiserArticle(&source);
    source.TypeDonnees = ATypeDonnees;
    source.DateDImport = ADateDImport;
    source.SansErreur = ASansErreur;
    source.LignesOK = ALignesOK;
    source.CauseErreur = ACauseErreur;
    source.CheminFichier = ACheminFichier;
    source.NomFichier = ANomFichier;
    source.DateModifFichier = ADateModifFichier;
    source.ProduitsUtilisateurs = AProduitsUtilisateurs;
    ANumeroCree = FSources->AjouterArticle(source);
    return nullptr;
}

Ref<IResultat> TServiceSourceImportAuto::Supprimer(TNumero<TXiSourceImportAuto> ANumeroSourceImportAuto) {
    // Its return value is not used, so only an exception can stop the deletion; it must stay ahead
    // of SupprimerArticle.
    VerifierArticleSupprimable(FSources, ANumeroSourceImportAuto);
    FSources->SupprimerArticle(ANumeroSourceImportAuto);
    return nullptr;
}

Ref<IResultat> TServiceSourceImportAuto::SupprimerAnciennes(const QString& ATypeDonnees,
                                                            TDateTime ADateLimite) {
    constexpr auto cOption = TypeOptionOperationTableau::OOT_ContinuerSiErreur;
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    collecteur->SetTable(FSources);
    TypeSourceImportAuto cle;
    cle.TypeDonnees = ATypeDonnees;
    // The key carries the kind of data alone, so the age has to be tested row by row.
    for (const uint32_t n : FSources->CleTypeSucces()->ListeNumerosCle(cle, 1)) {
        // With Nul a number without a row gives a null pointer, skipped below. The pointer must
        // not be used after Supprimer, which removes the row it points to.
        const TypeSourceImportAuto* source = FSources->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        // A run imported at the limit itself is kept.
        if (!source || !(source->DateDImport < ADateLimite)) continue;
        // The try sits inside the loop so that an EResultat costs one row only. Any other
        // exception leaves the method, and the collected outcomes are then not delivered.
        try {
            const Ref<IResultat> resultat = DansTransaction([&] { return Supprimer(n); });
            collecteur->AjouterResultatArticle(resultat.get(), n, cOption);
        } catch (const EResultat& e) {
            // A refused deletion is that run's outcome; the others go on.
            collecteur->AjouterExceptionArticle(e, n, cOption);
        }
    }
    // Stays nil unless DonnerResultat fills it.
    Ref<IResultat> resultat;
    collecteur->DonnerResultat(resultat, cOption);
    return resultat;
}

}  // namespace orv
