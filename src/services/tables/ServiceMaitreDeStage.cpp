#include "services/tables/ServiceMaitreDeStage.h"

#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Stage.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "services/documents/ServiceLettres.h"
#include "services/frame/ChampArticle.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

// No right of the usage profile covers the tutors, and this service would otherwise ask
// none: a caller of the consultation profile is refused, as in the other services
// without a finer right.

TServiceMaitreDeStage::TServiceMaitreDeStage(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                             TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FMaitres(ABaseOV->ObjetRequis<TXiMaitreDeStage>()) {}

void TServiceMaitreDeStage::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceMaitreDeStage>();
    IProxyServiceInvocable* p = proxy.get();
    TBaseXiOV& b = *BaseOV();
    DeclarerSerialisateurNumeroArticle(p, u"Creer", u"ANumeroCree", FMaitres);
    DeclarerSerialisateurNumeroArticle(p, u"Creer", u"ANumeroEntreprise", b.Objet<TXiEntreprise>());
    DeclarerSerialisateurNumeroArticle(p, u"SupprimerTableau", u"ATableauMaitresDeStage.Elements", FMaitres);
    // Every other method names its tutor first.
    for (const TMethodeDesc& m : DescInterface<IServiceMaitreDeStage>().Methodes)
        if (m.Nom != u"Creer"_qs && m.Nom != u"SupprimerTableau"_qs)
            DeclarerSerialisateurNumeroArticle(p, m.Nom, u"ANumeroMaitreDeStage"_qs, FMaitres);
    DeclarerSerialisateurNumeroArticle(p, u"ModifierCivilite", u"ANumeroCivilite", b.Objet<TXiCivilite>());
    DeclarerSerialisateurNumeroArticle(p, u"ModifierEntreprise", u"ANumeroEntreprise",
                                       b.Objet<TXiEntreprise>());
    DeclarerSerialisateurNumeroArticle(p, u"ModifierFonction", u"ANumeroFonction",
                                       b.Objet<TXiFonctionDansEntreprise>());
    EnregistrerProxy(IServiceMaitreDeStage::IID, proxy, 4);
}

void TServiceMaitreDeStage::Creer(S ANom, S APrenoms, uint32_t ANumeroEntreprise, uint32_t& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeMaitreDeStage maitre;
    FMaitres->InitialiserArticle(&maitre);
    maitre.Nom = ANom;
    maitre.Prenoms = APrenoms;
    maitre.NumeroEntreprise = ANumeroEntreprise;
    ANumeroCree = FMaitres->AjouterArticle(maitre);
}

void TServiceMaitreDeStage::Supprimer(uint32_t ANumeroMaitreDeStage) {
    ExigerAppelantNonConsultant(Appelant());
    // Its own transaction, so that an element refused in an array operation keeps its
    // letters and SMS.
    DansTransaction([&] {
        GererSuppressionMessages(*Liste(), Appel(), TypeGenreIndividuMessage::GIM_MaitreDeStage,
                                 ANumeroMaitreDeStage);
        VerifierArticleSupprimable(FMaitres, ANumeroMaitreDeStage);
        FMaitres->SupprimerArticle(ANumeroMaitreDeStage);
    });
}

Ref<IResultat> TServiceMaitreDeStage::SupprimerTableau(const TCardinalDynArray& ATableauMaitresDeStage,
                                                       TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FMaitres, ATableauMaitresDeStage, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

void TServiceMaitreDeStage::ModifierCivilite(uint32_t n, uint32_t ANumeroCivilite) {
    ModifierChampArticlePour(
        Appelant(), FMaitres, n, [&](TypeMaitreDeStage& m) { m.NumeroCivilite = ANumeroCivilite; },
        BaseOV()->Objet<TXiCivilite>(), ANumeroCivilite);
}
void TServiceMaitreDeStage::ModifierNom(uint32_t n, S ANom) {
    ModifierChampArticlePour(Appelant(), FMaitres, n, [&](TypeMaitreDeStage& m) { m.Nom = ANom; });
}
void TServiceMaitreDeStage::ModifierPrenoms(uint32_t n, S APrenoms) {
    ModifierChampArticlePour(Appelant(), FMaitres, n, [&](TypeMaitreDeStage& m) { m.Prenoms = APrenoms; });
}
void TServiceMaitreDeStage::ModifierEmail(uint32_t n, S AEmail) {
    ModifierChampArticlePour(Appelant(), FMaitres, n, [&](TypeMaitreDeStage& m) { m.Email = AEmail; });
}
void TServiceMaitreDeStage::ModifierTelephoneFixe(uint32_t n, S ATelephoneFixe) {
    ModifierChampArticlePour(Appelant(), FMaitres, n,
                             [&](TypeMaitreDeStage& m) { m.TelephoneFixe = ATelephoneFixe; });
}
void TServiceMaitreDeStage::ModifierTelephonePortableIndicatif(uint32_t n, S AIndicatif) {
    ModifierChampArticlePour(Appelant(), FMaitres, n,
                             [&](TypeMaitreDeStage& m) { m.TelephonePortable.Indicatif = AIndicatif; });
}
void TServiceMaitreDeStage::ModifierTelephonePortableNumero(uint32_t n, S ANumero) {
    ModifierChampArticlePour(Appelant(), FMaitres, n,
                             [&](TypeMaitreDeStage& m) { m.TelephonePortable.Numero = ANumero; });
}
void TServiceMaitreDeStage::ModifierFax(uint32_t n, S AFax) {
    ModifierChampArticlePour(Appelant(), FMaitres, n, [&](TypeMaitreDeStage& m) { m.Fax = AFax; });
}
void TServiceMaitreDeStage::ModifierEntreprise(uint32_t n, uint32_t ANumeroEntreprise) {
    ModifierChampArticlePour(
        Appelant(), FMaitres, n, [&](TypeMaitreDeStage& m) { m.NumeroEntreprise = ANumeroEntreprise; },
        BaseOV()->Objet<TXiEntreprise>(), ANumeroEntreprise);
}
void TServiceMaitreDeStage::ModifierFonction(uint32_t n, uint32_t ANumeroFonction) {
    ModifierChampArticlePour(
        Appelant(), FMaitres, n, [&](TypeMaitreDeStage& m) { m.NumeroFonction = ANumeroFonction; },
        BaseOV()->Objet<TXiFonctionDansEntreprise>(), ANumeroFonction);
}

}  // namespace orv
