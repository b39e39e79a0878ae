#include "services/tables/ServiceEntreprise.h"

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

// No right of the usage profile covers companies or their functions, and these services
// would otherwise ask none: a caller of the consultation profile is refused, as in the
// other services without a finer right.

TServiceEntreprise::TServiceEntreprise(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                       TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FEntreprises(ABaseOV->ObjetRequis<TXiEntreprise>()) {}

void TServiceEntreprise::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceEntreprise>();
    IProxyServiceInvocable* p = proxy.get();
    TBaseXiOV& b = *BaseOV();
    DeclarerSerialisateurNumeroArticle(p, u"Creer", u"ANumeroCree", FEntreprises);
    DeclarerSerialisateurNumeroArticle(p, u"SupprimerTableau", u"ATableauEntreprises.Elements", FEntreprises);
    // Every other method names its company first.
    for (const TMethodeDesc& m : DescInterface<IServiceEntreprise>().Methodes)
        if (m.Nom != u"Creer"_qs && m.Nom != u"SupprimerTableau"_qs)
            DeclarerSerialisateurNumeroArticle(p, m.Nom, u"ANumeroEntreprise"_qs, FEntreprises);
    const struct {
        const char16_t* Methode;
        const char16_t* Parametre;
        TXiClientServeur_* Table;
    } references[] = {
        {u"ModifierVille", u"AVille", b.Objet<TXiLieu>()},
        {u"ModifierPays", u"ANumeroPays", b.Objet<TXiPays>()},
        {u"ModifierProvince", u"ANumeroProvince", b.Objet<TXiProvince>()},
        {u"ModifierActivite", u"ANumeroActivite", b.Objet<TXiActiviteEntreprise>()},
        {u"ModifierCiviliteResponsable", u"ANumeroCiviliteResponsable", b.Objet<TXiCivilite>()},
        {u"ModifierFonctionResponsable", u"ANumeroFonctionResponsable", b.Objet<TXiFonctionDansEntreprise>()},
    };
    for (const auto& r : references) DeclarerSerialisateurNumeroArticle(p, r.Methode, r.Parametre, r.Table);
    EnregistrerProxy(IServiceEntreprise::IID, proxy, 4);
}

void TServiceEntreprise::Creer(S ANom, uint32_t& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeEntreprise entreprise;
    FEntreprises->InitialiserArticle(&entreprise);
    entreprise.Nom = ANom;
    ANumeroCree = FEntreprises->AjouterArticle(entreprise);
}

void TServiceEntreprise::Supprimer(uint32_t ANumeroEntreprise) {
    ExigerAppelantNonConsultant(Appelant());
    // Its own transaction, so that an element refused in an array operation keeps its
    // letters and SMS.
    DansTransaction([&] {
        GererSuppressionMessages(*Liste(), Appel(), TypeGenreIndividuMessage::GIM_ResponsableEntreprise,
                                 ANumeroEntreprise);
        VerifierArticleSupprimable(FEntreprises, ANumeroEntreprise);
        FEntreprises->SupprimerArticle(ANumeroEntreprise);
    });
}

Ref<IResultat> TServiceEntreprise::SupprimerTableau(const T& ATableauEntreprises,
                                                    TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FEntreprises, ATableauEntreprises, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

void TServiceEntreprise::ModifierNom(uint32_t n, S ANom) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n, [&](TypeEntreprise& e) { e.Nom = ANom; });
}
void TServiceEntreprise::ModifierAdresse1(uint32_t n, S AAdresse1) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Adresse.Adresse1 = AAdresse1; });
}
void TServiceEntreprise::ModifierAdresse2(uint32_t n, S AAdresse2) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Adresse.Adresse2 = AAdresse2; });
}
void TServiceEntreprise::ModifierAdresse3(uint32_t n, S AAdresse3) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Adresse.Adresse3 = AAdresse3; });
}
void TServiceEntreprise::ModifierAdresse4(uint32_t n, S AAdresse4) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Adresse.Adresse4 = AAdresse4; });
}
void TServiceEntreprise::ModifierCodePostal(uint32_t n, S ACodePostal) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Adresse.CodePostal = ACodePostal; });
}
void TServiceEntreprise::ModifierVille(uint32_t n, uint32_t AVille) {
    ModifierChampArticlePour(
        Appelant(), FEntreprises, n, [&](TypeEntreprise& e) { e.Adresse.Ville = AVille; },
        BaseOV()->Objet<TXiLieu>(), AVille);
}
void TServiceEntreprise::ModifierPays(uint32_t n, uint32_t ANumeroPays) {
    ModifierChampArticlePour(
        Appelant(), FEntreprises, n, [&](TypeEntreprise& e) { e.Adresse.NumeroPays = ANumeroPays; },
        BaseOV()->Objet<TXiPays>(), ANumeroPays);
}
void TServiceEntreprise::ModifierProvince(uint32_t n, uint32_t ANumeroProvince) {
    ModifierChampArticlePour(
        Appelant(), FEntreprises, n, [&](TypeEntreprise& e) { e.Adresse.NumeroProvince = ANumeroProvince; },
        BaseOV()->Objet<TXiProvince>(), ANumeroProvince);
}
void TServiceEntreprise::ModifierTelephoneFixe(uint32_t n, S ATelephoneFixe) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.TelephoneFixe = ATelephoneFixe; });
}
void TServiceEntreprise::ModifierTelephonePortableIndicatif(uint32_t n, S AIndicatif) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.TelephonePortable.Indicatif = AIndicatif; });
}
void TServiceEntreprise::ModifierTelephonePortableNumero(uint32_t n, S ANumero) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.TelephonePortable.Numero = ANumero; });
}
void TServiceEntreprise::ModifierFax(uint32_t n, S AFax) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n, [&](TypeEntreprise& e) { e.Fax = AFax; });
}
void TServiceEntreprise::ModifierActivite(uint32_t n, uint32_t ANumeroActivite) {
    ModifierChampArticlePour(
        Appelant(), FEntreprises, n, [&](TypeEntreprise& e) { e.NumeroActiviteEntreprise = ANumeroActivite; },
        BaseOV()->Objet<TXiActiviteEntreprise>(), ANumeroActivite);
}
void TServiceEntreprise::ModifierAPE(uint32_t n, S AAPE) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n, [&](TypeEntreprise& e) { e.APE = AAPE; });
}
void TServiceEntreprise::ModifierCiviliteResponsable(uint32_t n, uint32_t ANumeroCivilite) {
    ModifierChampArticlePour(
        Appelant(), FEntreprises, n,
        [&](TypeEntreprise& e) { e.Responsable.NumeroCivilite = ANumeroCivilite; },
        BaseOV()->Objet<TXiCivilite>(), ANumeroCivilite);
}
void TServiceEntreprise::ModifierNomResponsable(uint32_t n, S ANom) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Responsable.Nom = ANom; });
}
void TServiceEntreprise::ModifierPrenomsResponsable(uint32_t n, S APrenoms) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Responsable.Prenoms = APrenoms; });
}
void TServiceEntreprise::ModifierFonctionResponsable(uint32_t n, uint32_t ANumeroFonction) {
    ModifierChampArticlePour(
        Appelant(), FEntreprises, n,
        [&](TypeEntreprise& e) { e.Responsable.NumeroFonction = ANumeroFonction; },
        BaseOV()->Objet<TXiFonctionDansEntreprise>(), ANumeroFonction);
}
void TServiceEntreprise::ModifierEmailResponsable(uint32_t n, S AEmail) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Responsable.Email = AEmail; });
}
void TServiceEntreprise::ModifierTelephoneFixeResponsable(uint32_t n, S ATelephoneFixe) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Responsable.TelephoneFixe = ATelephoneFixe; });
}
void TServiceEntreprise::ModifierTelephonePortableIndicatifResponsable(uint32_t n, S AIndicatif) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n, [&](TypeEntreprise& e) {
        e.Responsable.TelephonePortable.Indicatif = AIndicatif;
    });
}
void TServiceEntreprise::ModifierTelephonePortableNumeroResponsable(uint32_t n, S ANumero) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Responsable.TelephonePortable.Numero = ANumero; });
}
void TServiceEntreprise::ModifierFaxResponsable(uint32_t n, S AFax) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Responsable.Fax = AFax; });
}

// ---------------------------------------------------------------------------

TServiceFonctionDansEntreprise::TServiceFonctionDansEntreprise(TListeProxiesServicesInvocables* AListe,
                                                               TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FFonctions(ABaseOV->ObjetRequis<TXiFonctionDansEntreprise>()) {}

void TServiceFonctionDansEntreprise::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceFonctionDansEntreprise>();
    DeclarerSerialisateurNumeroArticle(proxy.get(), u"Ajouter", u"ANumeroCree", FFonctions);
    for (const char16_t* m : {u"Modifier", u"Supprimer"})
        DeclarerSerialisateurNumeroArticle(proxy.get(), m, u"ANumeroFonctionDansEntreprise", FFonctions);
    EnregistrerProxy(IServiceFonctionDansEntreprise::IID, proxy, 4);
}

void TServiceFonctionDansEntreprise::Ajouter(const QString& ANom, uint32_t& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeFonctionDansEntreprise fonction;
    FFonctions->InitialiserArticle(&fonction);
    fonction.Nom = ANom;
    ANumeroCree = FFonctions->AjouterArticle(fonction);
}

void TServiceFonctionDansEntreprise::Modifier(uint32_t ANumeroFonctionDansEntreprise, const QString& ANom) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FFonctions, ANumeroFonctionDansEntreprise);
    ModifierChampArticle(FFonctions, ANumeroFonctionDansEntreprise,
                         [&](TypeFonctionDansEntreprise& f) { f.Nom = ANom; });
}

void TServiceFonctionDansEntreprise::Supprimer(uint32_t ANumeroFonctionDansEntreprise) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        VerifierArticleSupprimable(FFonctions, ANumeroFonctionDansEntreprise);
        FFonctions->SupprimerArticle(ANumeroFonctionDansEntreprise);
    });
}

}  // namespace orv
