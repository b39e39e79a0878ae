/*
 * Keeps each import report as a database row plus an external file, and changes the two together
 * inside DansTransaction. Creation writes the file first, because the row stores the file's
 * number; deletion goes the other way, the report's row and then its file. The file operations go
 * through the service that Fichiers() returns, while FFichiersExternes only answers whether a
 * file's row exists. Reading a report back goes from its row to the file number, and from there to
 * the stream.
 */
#include "services/documents/ServiceRapportDImport.h"

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/RapportsImport.h"
#include "model/schema/BaseXiOV.h"
#include "services/documents/ServiceFichierExterne.h"
#include "services/frame/MasquesClients.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

TServiceRapportDImport::TServiceRapportDImport(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                               TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FRapports(ABaseOV->ObjetRequis<TXiRapportDImport>()),
      FFichiersExternes(ABaseOV->ObjetRequis<TXiFichierExterne>()) {}

// The method is named as text, so a renaming of RecupererStreamFichier must be repeated here.
void TServiceRapportDImport::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceRapportDImport>();
    DefinirOptionsMethode(proxy.get(), u"RecupererStreamFichier"_qs, 4);
    EnregistrerProxy(IServiceRapportDImport::IID, proxy, cMasqueTousClients);
}

// The service is asked for at each use and not held in a field; Creer keeps one handle so that the
// write and its cleanup go through the same one.
TServiceLocal<IServiceFichierExterne> TServiceRapportDImport::Fichiers() const {
    return Local<IServiceFichierExterne>();
}

// An override refuses a deletion by putting an error result in the reference; Supprimer raises it.
// A nil result, or one that is not an error, lets the deletion go on.
void TServiceRapportDImport::AvantSuppression(uint32_t, Ref<IResultat>&) {}

Ref<IResultat> TServiceRapportDImport::Creer(const QString& ALibelle, TDateTime ADate, uint32_t ACreateur,
                                             TFluxSerialisable* AStreamFichier,
                                             TypeProduitsMessage AProduitsUtilisateurs,
                                             TNumero<TXiRapportDImport>& ANumeroCree) {
    // Tested before the transaction opens, so a refusal here has neither a file nor a row to undo.
    if (ALibelle.isEmpty() || !AStreamFichier) LeverRefus<TResultatBaseContexteIncorrect>();
    DansTransaction([&] {
        const auto fichiers = Fichiers();
        uint32_t fichier = 0;
        // The call fills in the number that the row needs below. It stands outside the try block:
        // if it raises, there is no number yet for the cleanup to use.
        fichiers->CreerFichier(FRapports->NomFichierRapport(ALibelle), GFEX_RapportImport, AStreamFichier,
                               fichier);
        try {
            TypeRapportDImport rapport;
            FRapports->InitialiserArticle(&rapport);
            rapport.Libelle = ALibelle;
            rapport.Date = ADate;
            rapport.Createur = ACreateur;
            rapport.ProduitsUtilisateurs = AProduitsUtilisateurs;
            rapport.NumeroFichierExterne = fichier;
            ANumeroCree = FRapports->AjouterArticle(rapport);
        } catch (...) {
            // The rollback takes the file's row back; the file written goes with it.
            fichiers->SupprimerFichierPhysique(fichier);
            // Raised again so that DansTransaction sees the failure; swallowed here, the method
            // would end normally without a report.
            throw;
        }
    });
    return nullptr;
}

Ref<IResultat> TServiceRapportDImport::Modifier(TNumero<TXiRapportDImport> ANumeroRapportDImport,
                                                TDateTime ADate, uint32_t ACreateur,
                                                TFluxSerialisable* AStreamFichier) {
    // Number 0 is treated like a row that is not there, without asking the table; both are refused
    // before the transaction opens.
    const TypeRapportDImport* existant =
        ANumeroRapportDImport ? FRapports->GetPointeurArticle(ANumeroRapportDImport, TModeArticleAbsent::Nul)
                              : nullptr;
    if (!existant) LeverRefus<TResultatBaseArticleInexistant>();
    // The table gives a const pointer, so the edits go to a copy. The fields not assigned below,
    // the file number among them, are written back as they were read.
    TypeRapportDImport rapport = *existant;
    DansTransaction([&] {
        // The file goes first: if its rewriting raises, the report's row has not been touched.
        Fichiers()->ModifierFichier(rapport.NumeroFichierExterne, AStreamFichier, false);
        rapport.Date = ADate;
        rapport.Createur = ACreateur;
        FRapports->ModifierArticle(ANumeroRapportDImport, rapport);
    });
    return nullptr;
}

Ref<IResultat> TServiceRapportDImport::Supprimer(TNumero<TXiRapportDImport> ANumeroRapportDImport) {
    DansTransaction([&] {
        VerifierArticleSupprimable(FRapports, ANumeroRapportDImport);
        Ref<IResultat> refus;
        // Runs after the deletability check and before anything is deleted, inside the
        // transaction, so a refusal raised from its result leaves the report and its file in
        // place.
        AvantSuppression(ANumeroRapportDImport, refus);
        if (refus && refus->EstErreur()) refus->Lever();
        // Copied before the row is deleted, since the file number is still needed afterwards.
        const TypeRapportDImport rapport = *FRapports->GetPointeurArticleExistant(ANumeroRapportDImport);
        FRapports->SupprimerArticle(ANumeroRapportDImport);
        // File number 0 stands for no file. The report's row is already gone at this point, so it
        // no longer names the file being deleted.
        if (rapport.NumeroFichierExterne && FFichiersExternes->ArticleExiste(rapport.NumeroFichierExterne))
            Fichiers()->SupprimerFichier(rapport.NumeroFichierExterne, true);
    });
    return nullptr;
}

void TServiceRapportDImport::RecupererStreamFichier(TNumero<TXiRapportDImport> ANumeroRapportDImport,
                                                    TFluxSerialisable*& AStream) {
    // Cleared before any check, so a refusal leaves nil and not whatever pointer the caller passed
    // in.
    AStream = nullptr;
    // Any file of the base would otherwise go to any caller.
    ExigerAccesBaseServie(Appel(), FBase);
    const TypeRapportDImport* rapport =
        ANumeroRapportDImport ? FRapports->GetPointeurArticle(ANumeroRapportDImport, TModeArticleAbsent::Nul)
                              : nullptr;
    // A missing report is raised here as EExceptionArticleInexistant, whereas Modifier raises a
    // TResultatBaseArticleInexistant refusal; code that catches one must not expect the other.
    if (!rapport) throw EExceptionArticleInexistant(FRapports, ANumeroRapportDImport);
    Fichiers()->GetStreamFichier(rapport->NumeroFichierExterne, AStream);
}

}  // namespace orv
