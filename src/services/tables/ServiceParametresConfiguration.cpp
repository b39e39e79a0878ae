/*
 * Changes the settings of the base's configuration block and carries some of them over to the
 * tables that depend on them. Most methods check the caller through ExigerModification and then
 * call one setter of FConfiguration, the block fetched at construction. Three go further:
 * activating CFA creates initial rows, leaving management by students deletes links between
 * classes, and a new default country code is carried to the people who had the old one. Those last
 * two work through other services, so that the rows change under the services' own rules.
 */
#include "services/tables/ServiceParametresConfiguration.h"

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/NomFichierComplet.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Eleve.h"
#include "model/planning/Famille.h"
#include "model/planning/Partition.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesEleves.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "model/values/ArrayOfCardinal.h"
#include "placement/model/JournalOperationsCours.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/tables/ServiceParametres.h"

namespace orv {

namespace {

// The numbers of a table's rows whose country code is one of ACodes.
template <class TTable, class FIndicatif>
TCardinalDynArray NumerosDesIndicatifs(TTable* ATable, const QStringList& ACodes, FIndicatif&& AIndicatif) {
    // A missing table gives an empty list, which ModifierIndicatifs takes as nothing to do. The
    // comparison is exact: a row holding "+33 " with a trailing space is not matched by "+33". The
    // numbers are gathered before anything is written, so the rewrite does not disturb this loop.
    TCardinalDynArray numeros;
    if (!ATable) return numeros;
    for (uint32_t n : ATable->Numeros())
        if (ACodes.contains(AIndicatif(*ATable->GetPointeurArticleExistant(n)))) numeros.append(n);
    return numeros;
}

// One kind's rewrite of the codes, through its service: its refusals and its array result
// are not looked at, so that the default changes even when some numbers cannot. Until the
// kind's service is built the rows are rewritten here, each written as the service would.
template <class I, class TTable, class FEcrire>
void ModifierIndicatifs(const TListeProxiesServicesInvocables* AListe, TTable* ATable,
                        const TCardinalDynArray& ANumeros, const QString& AIndicatif, FEcrire&& AEcrire) {
    // This also covers a missing table: its list is empty, so ATable is not dereferenced below.
    if (ANumeros.isEmpty()) return;
    try {
        if (const Ref<I> service = ServiceDeLaBase<I>(AListe)) {
            // OOT_ContinuerSiErreur lets the remaining numbers go on after one fails.
            service->ModifierTelephonePortableIndicatifTableau(
                ANumeros, AIndicatif, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
            // Leaving here keeps the direct rewrite below for the case where no service was found;
            // otherwise the rows would be written twice.
            return;
        }
    } catch (const Exception&) {
        // The numbers this service could not rewrite keep their old code.
        return;
    }
    for (uint32_t n : ANumeros) {
        // A copy is changed and then written through ModifierArticle, so the table's own row is
        // not altered behind its back, and a failed write just drops the copy.
        auto article = *ATable->GetPointeurArticleExistant(n);
        AEcrire(article);
        try {
            ATable->ModifierArticle(n, article);
        } catch (const Exception&) {
            // As through the service: a row that cannot be written keeps its old code.
        }
    }
}

}  // namespace

TServiceParametresConfiguration::TServiceParametresConfiguration(TListeProxiesServicesInvocables* AListe,
                                                                 TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FConfiguration(ABaseOV->ObjetRequis<TParametresConfiguration>()) {}

void TServiceParametresConfiguration::DeclarerProxies() {
    EnregistrerProxy(IServiceParametresConfiguration::IID,
                     NouveauProxyAuto<IServiceParametresConfiguration>(), 4);
}

// Safe form: the block is the whole base's, and no right guards it; a consultation
// profile is refused as in the other services.
void TServiceParametresConfiguration::ExigerModification() {
    ExigerAppelantNonConsultant(Appelant());
}

void TServiceParametresConfiguration::ModifierLienSelonAutresClasses(bool ALiensSelonAutresClasses) {
    ExigerModification();
    FConfiguration->SetLienSelonAutresClasses(ALiensSelonAutresClasses);
}

void TServiceParametresConfiguration::ModifierActivationModuleEtCursus(bool AModulesEtCursusActives) {
    ExigerModification();
    FConfiguration->SetModulesEtCursusActives(AModulesEtCursusActives);
}

void TServiceParametresConfiguration::ModifierSuiviModificationPageHTML(bool ASuiviModificationPageHTML) {
    ExigerModification();
    FConfiguration->SetSuiviModificationPageHTML(ASuiviModificationPageHTML);
}

void TServiceParametresConfiguration::ModifierActivationCFA(bool AActivationCFA) {
    ExigerModification();
    FConfiguration->SetActivationCFA(AActivationCFA);
    // The block's value is read back instead of trusting the argument, so what follows depends on
    // what the setter really kept.
    if (!FConfiguration->ActivationCFA()) return;
    // The two tables are looked up separately: a base that has just one of them gets initial rows
    // for that one.
    if (auto* familles = BaseOV()->Objet<TXiFamille>())
        BaseOV()->CreerArticlesInitiaux(familles->ClasseTable(), false);
    if (auto* sousFamilles = BaseOV()->Objet<TXiSousFamille>())
        BaseOV()->CreerArticlesInitiaux(sousFamilles->ClasseTable(), false);
    FConfiguration->SetActivationCFA(AActivationCFA);
}

void TServiceParametresConfiguration::ModifierFichierRacineHTML(const QString& AFichierRacineHTML) {
    // Safe form: the server later writes the publication there; only the administrator
    // names it, and only inside the data folder.
    ExigerAdministrateur(Appelant());
    // CheminConfine serves as a yes or no here, an empty answer meaning refused; the name is then
    // stored as given, not as the path it returned.
    if (TNomFichierCompletHTML::CheminConfine(AFichierRacineHTML).isEmpty())
        LeverRefus<TResultatBaseContexteIncorrect>();
    FConfiguration->SetNomFichierCompletHTML(AFichierRacineHTML);
}

void TServiceParametresConfiguration::ModifierGestionParEleves(bool AGestionParEleves) {
    ExigerModification();
    FConfiguration->SetGestionParEleves(AGestionParEleves);
    // Links between classes are removed when the block ends up with management by students off;
    // switching it on touches no link.
    if (FConfiguration->GestionParEleves()) return;
    auto* requetes = BaseOV()->Objet<TRequetesLiensPartie>();
    auto* liens = BaseOV()->Objet<TXiLiensPartie>();
    if (!requetes || !liens) return;
    TArrayOfCardinal entreClasses;
    // Fills the array with numbers of rows in the links table, not of resources; the loop below
    // looks up the two resources of each.
    requetes->GetLiensEntreClasses(entreClasses);
    if (entreClasses.GetNombreElements() == 0) return;
    const auto ressources = Local<IServiceRessource>();
    // The pairs are read first: each deletion changes the links table.
    std::vector<std::pair<uint32_t, uint32_t>> paires;
    for (int32_t i = 0; i < entreClasses.GetNombreElements(); ++i) {
        // The reference points into the table, so the two numbers are copied out at once and stay
        // valid when the deletions begin. Links 4-9 and 4-12 become the pairs (4, 9) and (4, 12).
        const TypeLiensPartie& lien = *liens->GetPointeurArticleExistant(entreClasses.GetElement(i));
        paires.emplace_back(lien.NumeroRessource1, lien.NumeroRessource2);
    }
    // Nothing is caught here, unlike in the rewrite of country codes: an exception from
    // SupprimerLien ends the loop and reaches the caller.
    for (const auto& [r1, r2] : paires) ressources->SupprimerLien(r1, r2, true);
}

void TServiceParametresConfiguration::ModifierGestionDesStages(bool AGestionDesStages) {
    ExigerModification();
    FConfiguration->SetGestionDesStages(AGestionDesStages);
}

void TServiceParametresConfiguration::ModifierGestionEffectif(bool AGestionEffectif) {
    ExigerModification();
    FConfiguration->SetGestionEffectifSaisi(AGestionEffectif);
}

void TServiceParametresConfiguration::ModifierConserverTrace(bool AConserverTrace) {
    ExigerModification();
    FConfiguration->SetConserverTrace(AConserverTrace);
}

// Stores the number of days and deletes nothing itself; the clearing of journals is the separate
// call below.
void TServiceParametresConfiguration::ModifierJoursConservationJournal(uint32_t ANbJoursConservations) {
    ExigerModification();
    FConfiguration->SetJoursConservationJournaux(ANbJoursConservations);
}

// When there is no journal object the call ends quietly, though a consultant is still refused
// first.
void TServiceParametresConfiguration::SupprimerLesJournauxInutiles() {
    ExigerModification();
    if (const Ref<IJournalisationOperationCours> journal = GetJournalisationOperationCours())
        journal->SupprimerJournauxInutiles();
}

// Setting and rewrites share one transaction. Failures swallowed by ModifierIndicatifs do not
// reach it, so a row that cannot be rewritten does not undo the new default.
void TServiceParametresConfiguration::ModifierIndicatifSMSDefaut(const QString& AIndicatifSMS) {
    ExigerModification();
    DansTransaction([&] {
        // The old code must be read before the setter replaces it, as it is the key for finding
        // the rows to change. An unchanged code leaves the lambda at once and no row is visited.
        const QString ancien = FConfiguration->IndicatifSMSDefaut();
        if (AIndicatifSMS == ancien) return;
        FConfiguration->SetIndicatifSMSDefaut(AIndicatifSMS);
        QStringList anciens{ancien};
        // Rows may hold the code without its sign: an old "+33" looks for "+33" and "33". The
        // reverse is not tried, so an old "33" finds "33" and leaves "+33" alone.
        if (ancien.trimmed().startsWith(u'+')) anciens.append(ancien.trimmed().mid(1).trimmed());
        auto* eleves = BaseOV()->Objet<TXiEleve>();
        ModifierIndicatifs<IServiceEleve>(
            Liste(), eleves,
            NumerosDesIndicatifs(eleves, anciens,
                                 [](const TypeEleve& e) { return e.Telephone.Portable.Indicatif; }),
            AIndicatifSMS, [&](TypeEleve& e) { e.Telephone.Portable.Indicatif = AIndicatifSMS; });
        auto* ressources = BaseOV()->Objet<TXiRessource>();
        // Teachers share the resources table with other kinds, so they are picked by Genre as well
        // as by code; NumerosDesIndicatifs tests the code alone.
        TCardinalDynArray professeurs;
        if (ressources)
            for (uint32_t n : ressources->Numeros()) {
                const TypeRessource& r = *ressources->GetPointeurArticleExistant(n);
                if (r.Genre == TypeGenreRessource::Professeur &&
                    anciens.contains(r.Telephone.Portable.Indicatif))
                    professeurs.append(n);
            }
        ModifierIndicatifs<IServiceProfesseur>(
            Liste(), ressources, professeurs, AIndicatifSMS,
            [&](TypeRessource& r) { r.Telephone.Portable.Indicatif = AIndicatifSMS; });
        auto* responsables = BaseOV()->Objet<TXiResponsable>();
        // The same rewrite for the third group, whose mobile number sits directly in
        // TelephonePortable and not under Telephone.
        ModifierIndicatifs<IServiceResponsable>(
            Liste(), responsables,
            NumerosDesIndicatifs(responsables, anciens,
                                 [](const TypeResponsable& r) { return r.TelephonePortable.Indicatif; }),
            AIndicatifSMS, [&](TypeResponsable& r) { r.TelephonePortable.Indicatif = AIndicatifSMS; });
    });
}

}  // namespace orv
