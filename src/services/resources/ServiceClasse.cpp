/*
 * Creates degree groups and changes their flag for links that follow the students. Creation hands
 * fixed arguments to the inherited CreerRessource, while a flag change passes the right, the
 * article and the kind in that order before one write in a transaction. The version for several
 * classes runs the single change on each number.
 */
#include "services/resources/ServiceClasse.h"

#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

void TServiceClasse::DeclarerProxies() {
    if (Liste()->ProxyRecense(IServiceClasse::IID)) return;
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceClasse>();
    // Modifier's whole record is not declared as a row of the table yet: a client that
    // holds no image of the resources' table could not read the proxy list at all.
    EnregistrerProxy(IServiceClasse::IID, proxy, 4);
}

void TServiceClasse::Creer(const QString& ACode, const QString& ANom, uint32_t AEffectif,
                           TNumero<TXiRessource>& ANumeroCree) {
    CreerRessource(TypeGenreRessource::Classe, ACode, ANom, {}, 0, true, AEffectif, 0, ANumeroCree);
}

Ref<IResultat> TServiceClasse::ModifierLiensSelonEleves(TNumero<TXiRessource> ANumeroRessource,
                                                        bool ALiensSelonEleves) {
    ExigerDroit(DroitModifierDesDiplomes(Appelant()));
    VerifierArticleModifiable(Ressources(), ANumeroRessource);
    // Works on a copy, so the table's row changes only through ModifierArticle. A resource of
    // another kind gets a refusal as the returned result, not an exception; a nil result means the
    // flag has the wanted value, written now or already there.
    TypeRessource r = *Ressources()->GetPointeurArticleExistant(ANumeroRessource);
    if (r.Genre != TypeGenreRessource::Classe) return NouveauResultat<TResultatBaseContexteIncorrect>();
    if (r.LiensSelonEleves == ALiensSelonEleves) return nullptr;
    DansTransaction([&] {
        r.LiensSelonEleves = ALiensSelonEleves;
        Ressources()->ModifierArticle(ANumeroRessource, r);
    });
    return nullptr;
}

Ref<IResultat> TServiceClasse::ModifierLiensSelonElevesDuTableau(
    const TTableauNumeros<TXiRessource>& ATableauClasses, bool ALiensSelonEleves,
    TypeOptionOperationTableau AOption) {
    // Each class goes through the full single change, its right and kind checks included; AOption
    // is handed on to OperationTableau.
    return OperationTableau(TypeOperationTableau::Modification, ATableauClasses, AOption,
                            [&](uint32_t n) { return ModifierLiensSelonEleves(n, ALiensSelonEleves); });
}

}  // namespace orv
