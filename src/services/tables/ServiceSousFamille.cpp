#include "services/tables/ServiceSousFamille.h"

#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Famille.h"
#include "model/planning/RelationFamille.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

TServiceSousFamille::TServiceSousFamille(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                         TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FFamilles(ABaseOV->ObjetRequis<TXiFamille>()),
      FSousFamilles(ABaseOV->ObjetRequis<TXiSousFamille>()),
      FRelations(ABaseOV->ObjetRequis<TXiRelationFamille>()) {}

void TServiceSousFamille::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceSousFamille>();
    IProxyServiceInvocable* p = proxy.get();
    DeclarerSerialisateurNumeroArticle(p, u"Creer", u"ANumeroFamille", FFamilles);
    DeclarerSerialisateurNumeroArticle(p, u"Creer", u"ANumeroCree", FSousFamilles);
    for (const char16_t* m : {u"ModifierNom", u"Supprimer"})
        DeclarerSerialisateurNumeroArticle(p, m, u"ANumeroSousFamille", FSousFamilles);
    DeclarerSerialisateurNumeroArticle(p, u"SupprimerTableau", u"ATableauSousFamilles.Elements",
                                       FSousFamilles);
    EnregistrerProxy(IServiceSousFamille::IID, proxy, 4);
}

// Families have no right of their own in the usage profile: a caller who only consults
// changes nothing here (a simulation runs as the server, which is no consultant).
void TServiceSousFamille::Creer(const QString& ANom, uint32_t ANumeroFamille, uint32_t& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    FFamilles->GetPointeurArticleExistant(ANumeroFamille);
    TypeSousFamille s;
    FSousFamilles->InitialiserArticle(&s);
    s.Nom = ANom;
    s.NumeroFamille = ANumeroFamille;
    ANumeroCree = FSousFamilles->AjouterArticle(s);
}

void TServiceSousFamille::ModifierNom(uint32_t ANumeroSousFamille, const QString& ANom) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FSousFamilles, ANumeroSousFamille);
    TypeSousFamille s = *FSousFamilles->GetPointeurArticleExistant(ANumeroSousFamille);
    s.Nom = ANom;
    FSousFamilles->ModifierArticle(ANumeroSousFamille, s);
}

void TServiceSousFamille::Supprimer(uint32_t ANumeroSousFamille) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        VerifierArticleSupprimable(FSousFamilles, ANumeroSousFamille);
        for (const uint32_t r : FRelations->RelationsDeSousFamille(ANumeroSousFamille))
            FRelations->SupprimerArticle(r);
        FSousFamilles->SupprimerArticle(ANumeroSousFamille);
    });
}

Ref<IResultat> TServiceSousFamille::SupprimerTableau(const TCardinalDynArray& ATableauSousFamilles,
                                                     TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FSousFamilles, ATableauSousFamilles, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

}  // namespace orv
