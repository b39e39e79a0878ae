#include "services/tables/ServiceActiviteEntreprise.h"

#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Stage.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

TServiceActiviteEntreprise::TServiceActiviteEntreprise(TListeProxiesServicesInvocables* AListe,
                                                       TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FActivites(ABaseOV->ObjetRequis<TXiActiviteEntreprise>()) {}

void TServiceActiviteEntreprise::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceActiviteEntreprise>();
    DeclarerSerialisateurNumeroArticle(proxy.get(), u"Ajouter"_qs, u"ANumeroCree"_qs, FActivites);
    DeclarerSerialisateurNumeroArticle(proxy.get(), u"Modifier"_qs, u"ANumeroActiviteEntreprise"_qs,
                                       FActivites);
    DeclarerSerialisateurNumeroArticle(proxy.get(), u"Supprimer"_qs, u"ANumeroActiviteEntreprise"_qs,
                                       FActivites);
    EnregistrerProxy(IServiceActiviteEntreprise::IID, proxy, 4);
}

void TServiceActiviteEntreprise::Ajouter(const QString& ANom, uint32_t& ANumeroCree) {
    TypeActiviteEntreprise activite;
    FActivites->InitialiserArticle(&activite);
    activite.Nom = ANom;
    ANumeroCree = FActivites->AjouterArticle(activite);
}

void TServiceActiviteEntreprise::Modifier(uint32_t ANumeroActiviteEntreprise, const QString& ANom) {
    VerifierArticleModifiable(FActivites, ANumeroActiviteEntreprise);
    TypeActiviteEntreprise activite = *FActivites->GetPointeurArticleExistant(ANumeroActiviteEntreprise);
    activite.Nom = ANom;
    FActivites->ModifierArticle(ANumeroActiviteEntreprise, activite);
}

void TServiceActiviteEntreprise::Supprimer(uint32_t ANumeroActiviteEntreprise) {
    DansTransaction([&] {
        FActivites->VerifierArticle(ANumeroActiviteEntreprise, false);
        VerifierArticleSupprimable(FActivites, ANumeroActiviteEntreprise);
        FActivites->SupprimerArticle(ANumeroActiviteEntreprise);
    });
}

}  // namespace orv
