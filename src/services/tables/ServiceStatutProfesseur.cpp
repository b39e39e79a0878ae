/*
 * Maintains the teacher statutes and keeps a default statute available when one is deleted. The
 * setters of one field pass a small lambda to Modifier, which checks the caller, copies the row,
 * applies the lambda and writes the row back. Deletion first moves the teachers concerned to the
 * standard statute through the teacher service. The free functions at the end serve code that
 * holds only the base: they read the table directly but change the default mark through the local
 * service, so that its checks still apply.
 */
#include "services/tables/ServiceStatutProfesseur.h"

#include <vector>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "model/schema/BaseXiOV.h"
#include "platform/Locale.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

namespace {

// The coefficient × 10000 of the standard statute, the one teachers fall back to.
constexpr double cCoefficientStatutStandard = 4887;

// Serves as a mask: intersected with another domain, it keeps the weeks from 1 to 52.
TypeDomaine SemainesDeLAnnee() {
    TypeDomaine d;
    d.AjouterIntervalle(1, 52);
    return d;
}

}  // namespace

TServiceStatutProfesseur::TServiceStatutProfesseur(TListeProxiesServicesInvocables* AListe,
                                                   TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FStatuts(ABaseOV->ObjetRequis<TXiStatutProfesseur>()) {}

void TServiceStatutProfesseur::DeclarerProxies() {
    EnregistrerProxy(IServiceStatutProfesseur::IID, NouveauProxyAuto<IServiceStatutProfesseur>(), 4);
}

// AChanger receives a copy of the row and may set any of its fields; nothing reaches the table
// until ModifierArticle. A number that is no live row raises before AChanger runs.
template <class C>
void TServiceStatutProfesseur::Modifier(uint32_t ANumeroStatutProfesseur, C&& AChanger) {
    // Statutes have no right of their own in the usage profile: a consultant is refused as
    // in the other services without one, though the statute methods themselves check none.
    ExigerAppelantNonConsultant(Appelant());
    TypeStatutProfesseur s = *FStatuts->GetPointeurArticleExistant(ANumeroStatutProfesseur);
    AChanger(s);
    FStatuts->ModifierArticle(ANumeroStatutProfesseur, s);
}

void TServiceStatutProfesseur::Creer(const QString& ANom, int32_t AQuotite, int32_t AT1, int32_t AT3,
                                     TNumero<TXiStatutProfesseur>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeStatutProfesseur s;
    FStatuts->InitialiserArticle(&s);
    // Creer and ModifierNom both pass the name through TypeChaineCourte30, so a name is stored in
    // the same short form whichever way it arrives.
    s.Nom = TypeChaineCourte30(ANom);
    s.Quotite = AQuotite;
    s.T1 = AT1;
    s.T3 = AT3;
    ANumeroCree = FStatuts->AjouterArticle(s);
}

void TServiceStatutProfesseur::ModifierNom(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur,
                                           const QString& ANom) {
    // Modifier repeats this check, but it is needed here so that a consultant is refused before
    // VerifierArticleModifiable looks at the row. Among the setters of this service, only the
    // renaming asks whether the row may be modified.
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FStatuts, ANumeroStatutProfesseur);
    Modifier(ANumeroStatutProfesseur, [&](TypeStatutProfesseur& s) { s.Nom = TypeChaineCourte30(ANom); });
}

void TServiceStatutProfesseur::ModifierQuotite(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur,
                                               int32_t AQuotite) {
    Modifier(ANumeroStatutProfesseur, [&](TypeStatutProfesseur& s) { s.Quotite = AQuotite; });
}

void TServiceStatutProfesseur::ModifierT1(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur, int32_t AT1) {
    Modifier(ANumeroStatutProfesseur, [&](TypeStatutProfesseur& s) { s.T1 = AT1; });
}

void TServiceStatutProfesseur::ModifierT2Forfait(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur,
                                                 int32_t AT2Forfait) {
    Modifier(ANumeroStatutProfesseur, [&](TypeStatutProfesseur& s) { s.T2Forfait = AT2Forfait; });
}

void TServiceStatutProfesseur::ModifierT3(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur, int32_t AT3) {
    Modifier(ANumeroStatutProfesseur, [&](TypeStatutProfesseur& s) { s.T3 = AT3; });
}

void TServiceStatutProfesseur::ModifierDefaut(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur,
                                              bool ADefaut) {
    // This sets the mark on the given statute and does not itself clear it from another;
    // DefinirStatutParDefaut does the two steps in order.
    Modifier(ANumeroStatutProfesseur, [&](TypeStatutProfesseur& s) { s.Defaut = ADefaut; });
}

void TServiceStatutProfesseur::ModifierMaxT1ParSemaine(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur,
                                                       int32_t AMaxT1) {
    Modifier(ANumeroStatutProfesseur, [&](TypeStatutProfesseur& s) { s.MaxT1ParSemaine = AMaxT1; });
}

void TServiceStatutProfesseur::ModifierMaxT1ParCycle(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur,
                                                     int32_t AMaxT1) {
    Modifier(ANumeroStatutProfesseur, [&](TypeStatutProfesseur& s) { s.MaxT1ParCycle = AMaxT1; });
}

void TServiceStatutProfesseur::ModifierDomaineApplication(
    TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur, const TypeDomaine& ADomaine) {
    ExigerAppelantNonConsultant(Appelant());
    // Called for its exception alone: without it, an unknown number given with an empty domain
    // would return below as if all were well.
    FStatuts->GetPointeurArticleExistant(ANumeroStatutProfesseur);
    // A domain with no week from 1 to 52 is ignored without an error and the statute keeps the one
    // it has. The intersection serves only this test; the domain is stored as it was given.
    if ((ADomaine * SemainesDeLAnnee()).EstVide()) return;
    Modifier(ANumeroStatutProfesseur, [&](TypeStatutProfesseur& s) { s.DomaineApplication = ADomaine; });
}

Ref<IResultat> TServiceStatutProfesseur::ModifierDomaineApplicationTableau(
    const TTableauNumeros<TXiStatutProfesseur>& ATableauStatutsProf, const TypeDomaine& ADomAAjouter,
    const TypeDomaine& ADomAEnlever, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FStatuts, ATableauStatutsProf, AOption, [&](uint32_t n) {
        // Weeks are added before others are removed, so a week in both lists ends up out. Weeks 10
        // to 20, with 30 to 35 added and 15 to 32 removed, become 10 to 14 and 33 to 35. If
        // nothing is left, ModifierDomaineApplication returns early and the old domain stays.
        const TypeStatutProfesseur& s = *FStatuts->GetPointeurArticleExistant(n);
        ModifierDomaineApplication(
            n, ((s.DomaineApplication + ADomAAjouter) - ADomAEnlever) * SemainesDeLAnnee());
    });
}

void TServiceStatutProfesseur::ModifierQuotiteHebdo(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur,
                                                    int32_t AQuotite) {
    Modifier(ANumeroStatutProfesseur, [&](TypeStatutProfesseur& s) { s.QuotiteHebdomadaire = AQuotite; });
}

void TServiceStatutProfesseur::Supprimer(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleSupprimable(FStatuts, ANumeroStatutProfesseur);
    // The default mark is read now because the row is gone by the time it is needed, after the
    // deletion.
    const bool defaut = FStatuts->GetPointeurArticleExistant(ANumeroStatutProfesseur)->Defaut;
    const uint32_t standard = FStatuts->ChercherStatutParCoefficient(cCoefficientStatutStandard);
    std::vector<uint32_t> professeurs;
    // The teachers are listed in full before any is moved, since each move changes the very
    // statute they are selected by. They must leave it before the row goes, or they would refer to
    // a deleted statute.
    BaseOV()->ObjetRequis<TXiRessource>()->ListerProfesseursDeStatut(ANumeroStatutProfesseur, professeurs);
    if (!professeurs.empty()) {
        const auto service = Local<IServiceProfesseur>();
        for (const uint32_t p : professeurs) service->ModifierStatut(p, standard, true);
    }
    FStatuts->SupprimerArticle(ANumeroStatutProfesseur);
    // Done after the deletion, so that neither the search by coefficient nor the search for the
    // present default can come upon the deleted row.
    if (defaut) DefinirStatutParDefautParCoefficient(*BaseOV(), cCoefficientStatutStandard);
}

Ref<IResultat> TServiceStatutProfesseur::SupprimerTableau(
    const TTableauNumeros<TXiStatutProfesseur>& ATableauStatuts, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FStatuts, ATableauStatuts, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

// Returns true once the mark is changed; a refusal or a missing statute gives the fallback false
// instead of an exception.
bool ModifierDefautStatutParService(TBaseXiOV& ABase, uint32_t AStatut, bool ADefaut) {
    return AppelerServiceLocal<IServiceStatutProfesseur, TypeRepliAppelLocal::SurRefusOuArticleAbsent>(
        ABase.ProxiesServices(), ContexteEnCours(), false, [&](IServiceStatutProfesseur& s) {
            s.ModifierDefaut(AStatut, ADefaut);
            return true;
        });
}

// Returns 0 when the base holds no statute table, which DefinirStatutParDefaut reads as no default
// to clear.
uint32_t ExisteStatutParDefaut(TBaseXiOV& ABase) {
    auto* statuts = ABase.Objet<TXiStatutProfesseur>();
    return statuts ? statuts->GetStatutParDefaut() : 0;
}

bool DefinirStatutParDefaut(TBaseXiOV& ABase, uint32_t AStatut) {
    // A 0 is turned away before the old mark is cleared, so a search that found nothing leaves the
    // present default in place.
    if (AStatut == 0) return false;
    if (const uint32_t ancien = ExisteStatutParDefaut(ABase))
        ModifierDefautStatutParService(ABase, ancien, false);
    // Only this second call decides the result. When AStatut is already the default, its mark is
    // cleared above and set again here.
    return ModifierDefautStatutParService(ABase, AStatut, true);
}

// AValeur is the coefficient times 10000, so 4887 stands for 0.4887. Whether a new default was set
// is not reported to the caller.
void DefinirStatutParDefautParCoefficient(TBaseXiOV& ABase, double AValeur) {
    auto* statuts = ABase.Objet<TXiStatutProfesseur>();
    if (!statuts) return;
    DefinirStatutParDefaut(ABase, statuts->ChercherStatutParCoefficient(AValeur));
}

// Returns 0 both when the base has no statute table and when no name matches, so a caller cannot
// tell the two apart.
uint32_t ChercherStatutParNom(TBaseXiOV& ABase, const QString& ANom) {
    auto* statuts = ABase.Objet<TXiStatutProfesseur>();
    if (!statuts) return 0;
    // The names are unique letter case aside, so at most one statute matches.
    for (const uint32_t n : statuts->Numeros())
        if (AnsiSameText(statuts->GetPointeurArticleExistant(n)->Nom.VersChaine(), ANom)) return n;
    return 0;
}

}  // namespace orv
