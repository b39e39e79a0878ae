/*
 * Adds, renames and deletes rows of one table, found by the constructor and shared by the three
 * operations. Adding and renaming both prepare a whole row in a local variable and hand it to the
 * table, which makes the actual write; deleting runs its checks and its write in one transaction.
 */
#include "services/tables/ServiceActiviteEntreprise.h"

#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Stage.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

TServiceActiviteEntreprise::TServiceActiviteEntreprise(TListeProxiesServicesInvocables* AListe,
                                                       TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FActivites(ABaseOV->ObjetRequis<TXiActiviteEntreprise>()) {}

void TServiceActiviteEntreprise::DeclarerProxies() {
    EnregistrerProxy(IServiceActiviteEntreprise::IID, NouveauProxyAuto<IServiceActiviteEntreprise>(), 4);
}

void TServiceActiviteEntreprise::Ajouter(const QString& ANom, TNumero<TXiActiviteEntreprise>& ANumeroCree) {
    TypeActiviteEntreprise activite;
    FActivites->InitialiserArticle(&activite);
    activite.Nom = ANom;
    ANumeroCree = FActivites->AjouterArticle(activite);
}

void TServiceActiviteEntreprise::Modifier(TNumero<TXiActiviteEntreprise> ANumeroActiviteEntreprise,
                                          const QString& ANom) {
    VerifierArticleModifiable(FActivites, ANumeroActiviteEntreprise);
    // Works on a copy of the stored row: the table takes whole rows, so the fields other than the
    // name must come along unchanged.
    TypeActiviteEntreprise activite = *FActivites->GetPointeurArticleExistant(ANumeroActiviteEntreprise);
    activite.Nom = ANom;
    FActivites->ModifierArticle(ANumeroActiviteEntreprise, activite);
}

void TServiceActiviteEntreprise::Supprimer(TNumero<TXiActiviteEntreprise> ANumeroActiviteEntreprise) {
    DansTransaction([&] {
        // The row's existence is settled before asking whether it may go, and both before the
        // write.
        FActivites->VerifierArticle(ANumeroActiviteEntreprise, false);
        VerifierArticleSupprimable(FActivites, ANumeroActiviteEntreprise);
        FActivites->SupprimerArticle(ANumeroActiviteEntreprise);
    });
}

}  // namespace orv
