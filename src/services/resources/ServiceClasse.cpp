#include "services/resources/ServiceClasse.h"

#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/SerialisateursArticle.h"
#include "services/resources/SerialisateursRessource.h"

namespace orv {

void TServiceClasse::DeclarerProxies() {
    if (Liste()->ProxyRecense(IServiceClasse::IID)) return;
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceClasse>();
    DeclarerSerialisateursServiceRessource(proxy.get(), *BaseOV());
    // Modifier's whole record is not declared as a row of the table yet: a client that
    // holds no image of the resources' table could not read the proxy list at all.
    for (const auto& [methode, parametre] :
         {std::pair{u"Creer", u"ANumeroCree"},
          {u"ModifierLiensSelonEleves", u"ANumeroRessource"},
          {u"ModifierLiensSelonElevesDuTableau", u"ATableauClasses.Elements"}})
        DeclarerSerialisateurNumeroArticle(proxy.get(), QString::fromUtf16(methode),
                                           QString::fromUtf16(parametre), Ressources());
    EnregistrerProxy(IServiceClasse::IID, proxy, 4);
}

void TServiceClasse::Creer(const QString& ACode, const QString& ANom, uint32_t AEffectif,
                           uint32_t& ANumeroCree) {
    CreerRessource(TypeGenreRessource::Classe, ACode, ANom, {}, 0, true, AEffectif, 0, ANumeroCree);
}

Ref<IResultat> TServiceClasse::ModifierLiensSelonEleves(uint32_t ANumeroRessource, bool ALiensSelonEleves) {
    ExigerDroit(DroitModifierDesDiplomes(Appelant()));
    VerifierArticleModifiable(Ressources(), ANumeroRessource);
    TypeRessource r = *Ressources()->GetPointeurArticleExistant(ANumeroRessource);
    if (r.Genre != TypeGenreRessource::Classe) return NouveauResultat<TResultatBaseContexteIncorrect>();
    if (r.LiensSelonEleves == ALiensSelonEleves) return nullptr;
    DansTransaction([&] {
        r.LiensSelonEleves = ALiensSelonEleves;
        Ressources()->ModifierArticle(ANumeroRessource, r);
    });
    return nullptr;
}

Ref<IResultat> TServiceClasse::ModifierLiensSelonElevesDuTableau(const TCardinalDynArray& ATableauClasses,
                                                                 bool ALiensSelonEleves,
                                                                 TypeOptionOperationTableau AOption) {
    return OperationTableau(TypeOperationTableau::Modification, ATableauClasses, AOption,
                            [&](uint32_t n) { return ModifierLiensSelonEleves(n, ALiensSelonEleves); });
}

}  // namespace orv
