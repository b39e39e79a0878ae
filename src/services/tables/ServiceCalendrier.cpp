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
    auto* copies = BaseOV()->Objet<TXiCopieUtilisateur>();
    // The record travels as a whole row of the table.
    DeclarerSerialisateurArticle(proxy.get(), u"Modifier", u"ACalendrier", FCalendriers);
    if (copies) {
        DeclarerSerialisateurNumeroArticle(proxy.get(), u"ModifierProprietaire"_qs, u"ANumeroProprietaire"_qs,
                                           copies);
        DeclarerSerialisateurNumeroArticle(proxy.get(), u"ModifierProprietaireTableau"_qs,
                                           u"ANumeroProprietaire"_qs, copies);
    }
    EnregistrerProxy(IServiceCalendrier::IID, proxy, 4);
}

void TServiceCalendrier::Creer(const QString& ALibelle, TNumero<TXiCalendrier> ANumeroModele,
                               bool AEstParDefaut, TNumero<TXiCalendrier>& ANumeroCree) {
    ExigerDroit(DroitCreerCalendriers(Appelant()));
    if (ALibelle.isEmpty()) LeverRefus<TResultatBaseContexteIncorrect>();
    if (AEstParDefaut && FCalendriers->NombreArticles() > 0 && FCalendriers->GetCalendrierParDefaut() != 0)
        LeverRefus<TResultatBaseModificationElementImpossible>();
    TypeCalendrier calendrier;
    if (ANumeroModele != 0)
        calendrier = *FCalendriers->GetPointeurArticleExistant(ANumeroModele);
    else
        FCalendriers->InitialiserArticle(&calendrier);
    calendrier.Libelle = ALibelle;
    calendrier.EstParDefaut = AEstParDefaut;
    ANumeroCree = FCalendriers->AjouterArticle(calendrier);
}

void TServiceCalendrier::Modifier(TNumero<TXiCalendrier> ANumeroCalendrier, TypeCalendrier& ACalendrier) {
    ExigerDroit(DroitModifierCalendriers(Appelant()));
    const TypeCalendrier& stocke = *FCalendriers->GetPointeurArticleExistant(ANumeroCalendrier);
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
    DansTransaction([&] {
        TypeCalendrier calendrier = *FCalendriers->GetPointeurArticleExistant(ancien);
        calendrier.EstParDefaut = false;
        FCalendriers->ModifierArticle(ancien, calendrier);
        calendrier = *FCalendriers->GetPointeurArticleExistant(ANumeroCalendrier);
        calendrier.EstParDefaut = true;
        FCalendriers->ModifierArticle(ANumeroCalendrier, calendrier);
    });
    return nullptr;
}

Ref<IResultat> TServiceCalendrier::ModifierProprietaire(TNumero<TXiCalendrier> ANumeroCalendrier,
                                                        uint32_t ANumeroProprietaire) {
    ExigerDroit(DroitModifierCalendriers(Appelant()));
    VerifierArticleModifiable(FCalendriers, ANumeroCalendrier);
    TypeCalendrier calendrier = *FCalendriers->GetPointeurArticleExistant(ANumeroCalendrier);
    calendrier.Proprietaire = ANumeroProprietaire;
    FCalendriers->ModifierArticle(ANumeroCalendrier, calendrier);
    return nullptr;
}

Ref<IResultat> TServiceCalendrier::ModifierProprietaireTableau(
    const TTableauNumeros<TXiCalendrier>& ATableauCalendriers, uint32_t ANumeroProprietaire,
    TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FCalendriers, ATableauCalendriers, AOption,
                                    [&](uint32_t n) { return ModifierProprietaire(n, ANumeroProprietaire); });
}

void TServiceCalendrier::Supprimer(TNumero<TXiCalendrier> ANumeroCalendrier) {
    ExigerDroit(DroitSupprimerCalendriers(Appelant()));
    SupprimerCalendrier(ANumeroCalendrier);
}

void TServiceCalendrier::SupprimerCalendrier(TNumero<TXiCalendrier> ANumeroCalendrier) {
    DansTransaction([&] {
        FCalendriers->GetPointeurArticleExistant(ANumeroCalendrier);
        std::vector<uint32_t> utilisateurs;
        if (auto* ressources = BaseOV()->Objet<TXiRessource>())
            ressources->ListerClassesEtPartiesDeCalendrier(ANumeroCalendrier, utilisateurs);
        auto* cursus = BaseOV()->Objet<TXiRessourceCursus>();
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
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceCivilite>();
    DeclarerSerialisateurNumeroArticle(proxy.get(), u"Creer"_qs, u"ANumeroCree"_qs, FCivilites);
    DeclarerSerialisateurNumeroArticle(proxy.get(), u"ModifierNom"_qs, u"ANumeroCivilite"_qs, FCivilites);
    DeclarerSerialisateurNumeroArticle(proxy.get(), u"Supprimer"_qs, u"ANumeroCivilite"_qs, FCivilites);
    DeclarerSerialisateurNumeroArticle(proxy.get(), u"SupprimerTableau"_qs, u"ATableauCivilites.Elements"_qs,
                                       FCivilites);
    EnregistrerProxy(IServiceCivilite::IID, proxy, 4);
}

void TServiceCivilite::Creer(const QString& ANom, uint32_t& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeCivilite civilite;
    FCivilites->InitialiserArticle(&civilite);
    civilite.Nom = ANom;
    ANumeroCree = FCivilites->AjouterArticle(civilite);
}

void TServiceCivilite::ModifierNom(uint32_t ANumeroCivilite, const QString& ANom) {
    VerifierArticleModifiable(FCivilites, ANumeroCivilite);
    TypeCivilite civilite = *FCivilites->GetPointeurArticleExistant(ANumeroCivilite);
    civilite.Nom = ANom;
    FCivilites->ModifierArticle(ANumeroCivilite, civilite);
}

void TServiceCivilite::Supprimer(uint32_t ANumeroCivilite) {
    DansTransaction([&] {
        FCivilites->GetPointeurArticleExistant(ANumeroCivilite);
        VerifierArticleSupprimable(FCivilites, ANumeroCivilite);
        FCivilites->SupprimerArticle(ANumeroCivilite);
    });
}

Ref<IResultat> TServiceCivilite::SupprimerTableau(const TCardinalDynArray& ATableauCivilites,
                                                  TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FCivilites, ATableauCivilites, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

namespace {
[[maybe_unused]] const bool cResultatCalendrierDeclare = [] {
    static_cast<const TClasseSerialisable&>(TResultatBaseAffectationCalendrierParDefaut::ClassType())
        .DeclarerMetaInfoClasse();
    return true;
}();
}  // namespace

}  // namespace orv
