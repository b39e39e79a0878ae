/*
 * Creates, edits and deletes the rows of two tables, calendars and civilities. Most edits follow
 * one path: check, copy the stored row, change one field, write the whole row back. The calendar
 * service also guards the default flag: creation refuses a second default, a full edit keeps the
 * stored flag, and ModifierParDefaut moves it from one row to another. The array methods hand the
 * single-row code to ExecuterOperationTableau together with a collector for the outcomes.
 */
#include "services/tables/ServiceCalendrier.h"

#include <vector>

#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Ressource.h"
#include "model/planning/RessourceCursus.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

TServiceCalendrier::TServiceCalendrier(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                       TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FCalendriers(ABaseOV->ObjetRequis<TXiCalendrier>()) {}

void TServiceCalendrier::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceCalendrier>();
    // The record travels as a whole row of the table.
    DeclarerSerialisateurArticle(proxy.get(), u"Modifier", u"ACalendrier", FCalendriers);
    EnregistrerProxy(IServiceCalendrier::IID, proxy, 4);
}

void TServiceCalendrier::Creer(const QString& ALibelle, TNumero<TXiCalendrier> ANumeroModele,
                               bool AEstParDefaut, TNumero<TXiCalendrier>& ANumeroCree) {
    ExigerDroit(DroitCreerCalendriers(Appelant()));
    if (ALibelle.isEmpty()) LeverRefus<TResultatBaseContexteIncorrect>();
    // A new default is refused while another calendar holds the flag, 0 meaning that none does.
    // With calendar 2 as default, a call with AEstParDefaut true is refused; the same call on an
    // empty table passes without the lookup.
    if (AEstParDefaut && FCalendriers->NombreArticles() > 0 && FCalendriers->GetCalendrierParDefaut() != 0)
        LeverRefus<TResultatBaseModificationElementImpossible>();
    TypeCalendrier calendrier;
    // A model gives the new row all its values, owner included; number 0 means no model and starts
    // from the table's initial values. A number without a row is refused by the table.
    if (ANumeroModele != 0)
        calendrier = *FCalendriers->GetPointeurArticleExistant(ANumeroModele);
    else
        FCalendriers->InitialiserArticle(&calendrier);
    calendrier.Libelle = ALibelle;
    // Set after the copy, whatever the model holds: a calendar modelled on the default one would
    // otherwise carry the flag too.
    calendrier.EstParDefaut = AEstParDefaut;
    ANumeroCree = FCalendriers->AjouterArticle(calendrier);
}

void TServiceCalendrier::Modifier(TNumero<TXiCalendrier> ANumeroCalendrier, TypeCalendrier& ACalendrier) {
    ExigerDroit(DroitModifierCalendriers(Appelant()));
    const TypeCalendrier& stocke = *FCalendriers->GetPointeurArticleExistant(ANumeroCalendrier);
    // The identifier and the default flag are taken back from the stored row, so this call changes
    // neither, whatever was sent. They are written into the caller's own record, which therefore
    // shows the kept values afterwards.
    ACalendrier.Ident = stocke.Ident;
    ACalendrier.EstParDefaut = stocke.EstParDefaut;
    FCalendriers->ModifierArticle(ANumeroCalendrier, ACalendrier);
}

void TServiceCalendrier::ModifierLibelle(TNumero<TXiCalendrier> ANumeroCalendrier, const QString& ALibelle) {
    ExigerDroit(DroitModifierCalendriers(Appelant()));
    VerifierArticleModifiable(FCalendriers, ANumeroCalendrier);
    TypeCalendrier calendrier = *FCalendriers->GetPointeurArticleExistant(ANumeroCalendrier);
    calendrier.Libelle = ALibelle;
    FCalendriers->ModifierArticle(ANumeroCalendrier, calendrier);
}

Ref<IResultat> TServiceCalendrier::ModifierParDefaut(TNumero<TXiCalendrier> ANumeroCalendrier) {
    ExigerDroit(DroitModifierCalendriers(Appelant()));
    VerifierArticleModifiable(FCalendriers, ANumeroCalendrier);
    const uint32_t ancien = FCalendriers->GetCalendrierParDefaut();
    if (ancien == ANumeroCalendrier) return NouveauResultat<TResultatBaseAffectationCalendrierParDefaut>();
    // The old default is cleared before the new one is set, so two rows never hold the flag at
    // once, and the shared transaction ties both writes together. With 2 as default and 5 asked
    // for, row 2 loses the flag, then row 5 gains it.
    DansTransaction([&] {
        TypeCalendrier calendrier = *FCalendriers->GetPointeurArticleExistant(ancien);
        calendrier.EstParDefaut = false;
        FCalendriers->ModifierArticle(ancien, calendrier);
        // The variable is refilled from the new row before the second write; without this, row 5
        // would receive the old default's label and owner.
        calendrier = *FCalendriers->GetPointeurArticleExistant(ANumeroCalendrier);
        calendrier.EstParDefaut = true;
        FCalendriers->ModifierArticle(ANumeroCalendrier, calendrier);
    });
    // Null tells that the change was made; an object comes back only for the calendar that already
    // was the default.
    return nullptr;
}

Ref<IResultat> TServiceCalendrier::ModifierProprietaire(TNumero<TXiCalendrier> ANumeroCalendrier,
                                                        TNumero<TXiCopieUtilisateur> ANumeroProprietaire) {
    ExigerDroit(DroitModifierCalendriers(Appelant()));
    VerifierArticleModifiable(FCalendriers, ANumeroCalendrier);
    TypeCalendrier calendrier = *FCalendriers->GetPointeurArticleExistant(ANumeroCalendrier);
    calendrier.Proprietaire = ANumeroProprietaire;
    FCalendriers->ModifierArticle(ANumeroCalendrier, calendrier);
    return nullptr;
}

Ref<IResultat> TServiceCalendrier::ModifierProprietaireTableau(
    const TTableauNumeros<TXiCalendrier>& ATableauCalendriers,
    TNumero<TXiCopieUtilisateur> ANumeroProprietaire, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    // ModifierProprietaire checks the right itself, so the array method does not ask for it first.
    // The lambda passes on that method's result, where the deletion lambdas return nothing: the
    // helper takes both forms.
    return ExecuterOperationTableau(collecteur, FCalendriers, ATableauCalendriers, AOption,
                                    [&](uint32_t n) { return ModifierProprietaire(n, ANumeroProprietaire); });
}

void TServiceCalendrier::Supprimer(TNumero<TXiCalendrier> ANumeroCalendrier) {
    ExigerDroit(DroitSupprimerCalendriers(Appelant()));
    SupprimerCalendrier(ANumeroCalendrier);
}

// The deletion proper, without a right check: Supprimer and SupprimerTableau both make that check
// before coming here, and a new caller must do the same.
void TServiceCalendrier::SupprimerCalendrier(TNumero<TXiCalendrier> ANumeroCalendrier) {
    DansTransaction([&] {
        // The pointer is not used: the call is there to refuse a missing row before its uses are
        // searched.
        FCalendriers->GetPointeurArticleExistant(ANumeroCalendrier);
        std::vector<uint32_t> utilisateurs;
        if (auto* ressources = BaseOV()->Objet<TXiRessource>())
            ressources->ListerClassesEtPartiesDeCalendrier(ANumeroCalendrier, utilisateurs);
        auto* cursus = BaseOV()->Objet<TXiRessourceCursus>();
        // One class or part, or one curriculum resource, is enough to refuse. A table the base
        // does not hold counts as no use: the list then stays empty, and the null test keeps the
        // count from being asked.
        if (!utilisateurs.empty() ||
            (cursus && cursus->NombreRessourcesCursusDuCalendrier(ANumeroCalendrier) > 0))
            LeverRefus<TResultatBaseElementAffecteAAutreElement>();
        VerifierArticleSupprimable(FCalendriers, ANumeroCalendrier);
        FCalendriers->SupprimerArticle(ANumeroCalendrier);
    });
}

Ref<IResultat> TServiceCalendrier::SupprimerTableau(const TTableauNumeros<TXiCalendrier>& ATableauCalendriers,
                                                    TypeOptionOperationTableau AOption) {
    ExigerDroit(DroitSupprimerCalendriers(Appelant()));
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FCalendriers, ATableauCalendriers, AOption,
                                    [&](uint32_t n) { SupprimerCalendrier(n); });
}

// ---------------------------------------------------------------------------

TServiceCivilite::TServiceCivilite(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                   TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FCivilites(ABaseOV->ObjetRequis<TXiCivilite>()) {}

void TServiceCivilite::DeclarerProxies() {
    EnregistrerProxy(IServiceCivilite::IID, NouveauProxyAuto<IServiceCivilite>(), 4);
}

void TServiceCivilite::Creer(const QString& ANom, TNumero<TXiCivilite>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    // The table's initial values go in first, so that the fields other than the name are set when
    // the row is added.
    TypeCivilite civilite;
    FCivilites->InitialiserArticle(&civilite);
    civilite.Nom = ANom;
    ANumeroCree = FCivilites->AjouterArticle(civilite);
}

void TServiceCivilite::ModifierNom(TNumero<TXiCivilite> ANumeroCivilite, const QString& ANom) {
    VerifierArticleModifiable(FCivilites, ANumeroCivilite);
    TypeCivilite civilite = *FCivilites->GetPointeurArticleExistant(ANumeroCivilite);
    civilite.Nom = ANom;
    FCivilites->ModifierArticle(ANumeroCivilite, civilite);
}

void TServiceCivilite::Supprimer(TNumero<TXiCivilite> ANumeroCivilite) {
    DansTransaction([&] {
        // Called only for its refusal when the row does not exist; the question whether the row
        // may go comes after.
        FCivilites->GetPointeurArticleExistant(ANumeroCivilite);
        VerifierArticleSupprimable(FCivilites, ANumeroCivilite);
        FCivilites->SupprimerArticle(ANumeroCivilite);
    });
}

Ref<IResultat> TServiceCivilite::SupprimerTableau(const TTableauNumeros<TXiCivilite>& ATableauCivilites,
                                                  TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    // Each row goes through Supprimer and so meets the same checks as a single deletion.
    return ExecuterOperationTableau(collecteur, FCivilites, ATableauCivilites, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

namespace {
// The constant exists for its initialiser: the lambda declares the result class's meta information
// during static initialisation, without waiting for a service to be created. Nothing reads the
// value, hence maybe_unused.
[[maybe_unused]] const bool cResultatCalendrierDeclare = [] {
    static_cast<const TClasseSerialisable&>(TResultatBaseAffectationCalendrierParDefaut::ClassType())
        .DeclarerMetaInfoClasse();
    return true;
}();
}  // namespace

}  // namespace orv
