/*
 * Keeps two tables of motives, one for absences and one for cancelled courses, through two
 * independent services built alike. Methods that write a single motive first reject a consultant
 * caller, and edits change a copy of the row and write it back whole; batch methods run the
 * single-row method per number through ExecuterOperationTableau. GetMotifParDefaut names the
 * current default, 0 when there is none, and moving the default clears the old row before marking
 * the new one. For absences, choosing the motive that is already the default returns a result and
 * a batch deletion skips the default; for cancellations both are raised refusals.
 */
#include "services/tables/ServiceMotifs.h"

#include <vector>

#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Absences.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/Messages.h"
#include "model/planning/ReferencesCours.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

// --- absence motives ---

TServiceMotifAbsence::TServiceMotifAbsence(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                           TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FMotifs(ABaseOV->ObjetRequis<TXiMotifAbsence>()) {}

void TServiceMotifAbsence::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceMotifAbsence>();
    // The record travels as a whole row of the table, as the guardian's does.
    DeclarerSerialisateurArticle(proxy.get(), u"CreerSurModele", u"AMotifAbsence", FMotifs);
    // Registered last, once the serializer for the row parameter is attached to the proxy.
    EnregistrerProxy(IServiceMotifAbsence::IID, proxy, 4);
}

// Shared path of the one-field setters. AChanger receives a copy of the whole row, so the other
// fields are written back unchanged, and a raise from either check or from AChanger comes before
// any write. A new setter should come through here to keep both checks.
template <class C>
void TServiceMotifAbsence::Modifier(TNumero<TXiMotifAbsence> ANumeroMotifAbsence, C&& AChanger) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FMotifs, ANumeroMotifAbsence);
    TypeMotifAbsence m = *FMotifs->GetPointeurArticleExistant(ANumeroMotifAbsence);
    AChanger(m);
    FMotifs->ModifierArticle(ANumeroMotifAbsence, m);
}

// AElement gets one number at a time and calls a single-row setter, so the caller and row checks
// run again for each element.
template <class F>
void TServiceMotifAbsence::ModifierTableau(const TCardinalDynArray& ATableau,
                                           TypeOptionOperationTableau AOption, F&& AElement) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    // The collector reports nothing: only its raise under OOT_AnnulerSiErreur counts.
    ExecuterOperationTableau(collecteur, FMotifs, ATableau, AOption, std::forward<F>(AElement));
}

// The caller's row goes in as received, without InitialiserArticle: values that Creer takes from
// the table's initial ones must already be set in AMotif.
void TServiceMotifAbsence::CreerSurModele(TypeMotifAbsence& AMotif, TNumero<TXiMotifAbsence>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    ANumeroCree = FMotifs->AjouterArticle(AMotif);
}

void TServiceMotifAbsence::Creer(const QString& ALibelle, TNumero<TXiMotifAbsence>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeMotifAbsence m;
    FMotifs->InitialiserArticle(&m);
    m.Libelle = ALibelle;
    ANumeroCree = FMotifs->AjouterArticle(m);
}

void TServiceMotifAbsence::ModifierLibelle(TNumero<TXiMotifAbsence> ANumeroMotifAbsence,
                                           const QString& ALibelle) {
    Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.Libelle = ALibelle; });
}

void TServiceMotifAbsence::ModifierCouleur(TNumero<TXiMotifAbsence> ANumeroMotifAbsence, TColor ACouleur) {
    Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.Couleur = ACouleur; });
}

void TServiceMotifAbsence::ModifierTableauCouleur(
    const TTableauNumeros<TXiMotifAbsence>& ATableauMotifsAbsence, TColor ACouleur,
    TypeOptionOperationTableau AOption) {
    ModifierTableau(ATableauMotifsAbsence, AOption, [&](uint32_t n) { ModifierCouleur(n, ACouleur); });
}

// Moves the default flag. Nothing is written when the motive is already the default: the caller
// then gets a result object, whereas nullptr means the move was made. With motive 3 as default,
// asking for 5 clears the flag on 3, sets it on 5 and returns nullptr; asking for 5 again returns
// the result.
Ref<IResultat> TServiceMotifAbsence::ModifierParDefaut(TNumero<TXiMotifAbsence> ANumeroMotifAbsence) {
    ExigerAppelantNonConsultant(Appelant());
    const uint32_t defaut = FMotifs->GetMotifParDefaut();
    if (ANumeroMotifAbsence == defaut)
        return NouveauResultat<TResultatBaseAffectationMotifAbsenceParDefaut>();
    // Safe form: with no default motive at all, clearing it would read article 0 and raise;
    // the clearing step is skipped.
    if (defaut != 0) {
        TypeMotifAbsence d = *FMotifs->GetPointeurArticleExistant(defaut);
        d.EstParDefaut = false;
        FMotifs->ModifierArticle(defaut, d);
    }
    TypeMotifAbsence m = *FMotifs->GetPointeurArticleExistant(ANumeroMotifAbsence);
    m.EstParDefaut = true;
    FMotifs->ModifierArticle(ANumeroMotifAbsence, m);
    return nullptr;
}

void TServiceMotifAbsence::ModifierStatut(TNumero<TXiMotifAbsence> ANumeroMotifAbsence, bool AEstJustifie) {
    Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.EstJustifie = AEstJustifie; });
}

void TServiceMotifAbsence::ModifierTableauStatut(
    const TTableauNumeros<TXiMotifAbsence>& ATableauMotifsAbsence, bool AEstJustifie,
    TypeOptionOperationTableau AOption) {
    ModifierTableau(ATableauMotifsAbsence, AOption, [&](uint32_t n) { ModifierStatut(n, AEstJustifie); });
}

// Writes the flag on this row alone; ModifierParDefaut is the method that also clears the previous
// default.
void TServiceMotifAbsence::ModifierEstParDefaut(TNumero<TXiMotifAbsence> ANumeroMotifAbsence,
                                                bool AEstParDefaut) {
    Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.EstParDefaut = AEstParDefaut; });
}

// Student and guardian have separate letter fields, and separate SMS fields below, so each of
// these four setters leaves the other three values alone.
void TServiceMotifAbsence::ModifierLettreTypeEleve(TNumero<TXiMotifAbsence> ANumeroMotifAbsence,
                                                   TNumero<TXiLettreType> ANumeroLettreType) {
    Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.LettreTypeEleve = ANumeroLettreType; });
}

void TServiceMotifAbsence::ModifierLettreTypeResponsable(TNumero<TXiMotifAbsence> ANumeroMotifAbsence,
                                                         TNumero<TXiLettreType> ANumeroLettreType) {
    Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.LettreTypeResponsable = ANumeroLettreType; });
}

void TServiceMotifAbsence::ModifierSMSTypeEleve(TNumero<TXiMotifAbsence> ANumeroMotifAbsence,
                                                TNumero<TXiSMSType> ANumeroSMSType) {
    Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.SMSTypeEleve = ANumeroSMSType; });
}

void TServiceMotifAbsence::ModifierSMSTypeResponsable(TNumero<TXiMotifAbsence> ANumeroMotifAbsence,
                                                      TNumero<TXiSMSType> ANumeroSMSType) {
    Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.SMSTypeResponsable = ANumeroSMSType; });
}

void TServiceMotifAbsence::Supprimer(TNumero<TXiMotifAbsence> ANumeroMotifAbsence) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleSupprimable(FMotifs, ANumeroMotifAbsence);
    FMotifs->SupprimerArticle(ANumeroMotifAbsence);
}

Ref<IResultat> TServiceMotifAbsence::SupprimerTableau(
    const TTableauNumeros<TXiMotifAbsence>& ATableauMotifsAbsence, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    // Read once, before the loop. The default is passed over without a raise: with default 4, the
    // table {2, 4, 7} sends 2 and 7 to Supprimer and keeps 4.
    const uint32_t defaut = FMotifs->GetMotifParDefaut();
    return ExecuterOperationTableau(collecteur, FMotifs, ATableauMotifsAbsence, AOption, [&](uint32_t n) {
        if (n != defaut) Supprimer(n);
    });
}

// --- cancellation motives ---

TServiceMotifAnnulation::TServiceMotifAnnulation(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                                 TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FMotifs(ABaseOV->ObjetRequis<TXiMotifAnnulation>()),
      FAnnulations(ABaseOV->Objet<TXiAnnulationCours>()) {}

void TServiceMotifAnnulation::DeclarerProxies() {
    EnregistrerProxy(IServiceMotifAnnulation::IID, NouveauProxyAuto<IServiceMotifAnnulation>(), 4);
}

void TServiceMotifAnnulation::Creer(const QString& AMotif, bool AEstDefaut,
                                    TNumero<TXiMotifAnnulation>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeMotifAnnulation m;
    FMotifs->InitialiserArticle(&m);
    m.Libelle = AMotif;
    // Stored as given on the new row alone; ModifierEstDefaut is what moves the flag from one
    // motive to another.
    m.EstDefaut = AEstDefaut;
    ANumeroCree = FMotifs->AjouterArticle(m);
}

void TServiceMotifAnnulation::ModifierLibelle(TNumero<TXiMotifAnnulation> ANumeroMotifAnnulation,
                                              const QString& AMotif) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FMotifs, ANumeroMotifAnnulation);
    TypeMotifAnnulation m = *FMotifs->GetPointeurArticleExistant(ANumeroMotifAnnulation);
    m.Libelle = AMotif;
    FMotifs->ModifierArticle(ANumeroMotifAnnulation, m);
}

void TServiceMotifAnnulation::ModifierEstDefaut(TNumero<TXiMotifAnnulation> ANumeroMotifAnnulation) {
    ExigerAppelantNonConsultant(Appelant());
    // Both writes share one transaction, so a failure while marking the new motive also restores
    // the flag on the old one. With default 2, a call for 6 writes row 2 then row 6; a call for 2
    // raises and writes nothing.
    DansTransaction([&] {
        const uint32_t defaut = FMotifs->GetMotifParDefaut();
        if (ANumeroMotifAnnulation == defaut)
            LeverRefus<TResultatBaseModificationElementParDefautImpossible>();
        // Safe form: with no default motive at all, clearing it would read article 0 and
        // raise; the clearing step is skipped.
        if (defaut != 0) {
            TypeMotifAnnulation d = *FMotifs->GetPointeurArticleExistant(defaut);
            d.EstDefaut = false;
            FMotifs->ModifierArticle(defaut, d);
        }
        TypeMotifAnnulation m = *FMotifs->GetPointeurArticleExistant(ANumeroMotifAnnulation);
        m.EstDefaut = true;
        FMotifs->ModifierArticle(ANumeroMotifAnnulation, m);
    });
}

void TServiceMotifAnnulation::Supprimer(TNumero<TXiMotifAnnulation> ANumeroMotifAnnulation) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleSupprimable(FMotifs, ANumeroMotifAnnulation);
    DansTransaction([&] {
        // The default is refused first, whether or not a cancelled course uses it.
        if (ANumeroMotifAnnulation == FMotifs->GetMotifParDefaut()) LeverArticleParDefaut(FMotifs);
        // The cancellations table is optional and the pointer is null when the base lacks it; the
        // search for uses is then skipped. Otherwise a single cancellation carrying the motive is
        // enough to refuse.
        if (FAnnulations) {
            std::vector<uint32_t> annulations;
            FAnnulations->ListerAnnulationsDuMotif(ANumeroMotifAnnulation, annulations);
            if (!annulations.empty()) LeverRefus<TResultatBaseSuppressionElementImpossible>();
        }
        FMotifs->SupprimerArticle(ANumeroMotifAnnulation);
    });
}

// The default is not filtered out here, unlike in the absence service: Supprimer raises for it and
// for a motive in use, and AOption governs how the batch treats such a failure.
Ref<IResultat> TServiceMotifAnnulation::SupprimerTableau(
    const TTableauNumeros<TXiMotifAnnulation>& ATableauMotifsAnnulation, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FMotifs, ATableauMotifsAnnulation, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

}  // namespace orv
