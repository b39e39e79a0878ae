/*
 * Changes the hourly costs table held in FCouts, which is fetched from the base at construction.
 * Each change asks for the right first, then has the table check, add, alter or delete the row.
 * Deleting an array runs the single deletion on its numbers and gathers the outcomes in one
 * result.
 */
#include "services/tables/ServiceCoutHoraire.h"

#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/StatutProfesseur.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

TServiceCoutHoraire::TServiceCoutHoraire(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                         TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FCouts(ABaseOV->ObjetRequis<TXiCoutHoraire>()) {}

void TServiceCoutHoraire::DeclarerProxies() {
    EnregistrerProxy(IServiceCoutHoraire::IID, NouveauProxyAuto<IServiceCoutHoraire>(), 4);
}

void TServiceCoutHoraire::Creer(double AValeur, TNumero<TXiCoutHoraire>& ANumeroCree) {
    ExigerDroit(DroitModifierCoutHoraire(Appelant()));
    TypeCoutHoraire c;
    // Gives the fields their starting values first; Valeur must be set after this call or it would
    // be overwritten.
    FCouts->InitialiserArticle(&c);
    c.Valeur = AValeur;
    ANumeroCree = FCouts->AjouterArticle(c);
}

void TServiceCoutHoraire::Modifier(TNumero<TXiCoutHoraire> ANumeroCoutHoraire, double AValeur) {
    ExigerDroit(DroitModifierCoutHoraire(Appelant()));
    VerifierArticleModifiable(FCouts, ANumeroCoutHoraire);
    // Works on a copy of the row, so the stored cost changes only through ModifierArticle, where
    // the table can refuse the new value.
    TypeCoutHoraire c = *FCouts->GetPointeurArticleExistant(ANumeroCoutHoraire);
    c.Valeur = AValeur;
    FCouts->ModifierArticle(ANumeroCoutHoraire, c);
}

void TServiceCoutHoraire::Supprimer(TNumero<TXiCoutHoraire> ANumeroCoutHoraire) {
    ExigerDroit(DroitModifierCoutHoraire(Appelant()));
    VerifierArticleSupprimable(FCouts, ANumeroCoutHoraire);
    FCouts->SupprimerArticle(ANumeroCoutHoraire);
}

Ref<IResultat> TServiceCoutHoraire::SupprimerTableau(
    const TTableauNumeros<TXiCoutHoraire>& ATableauCoutsHoraires, TypeOptionOperationTableau AOption) {
    // Asked here as well as in Supprimer, so a caller without the right is refused at once, even
    // for an empty array.
    ExigerDroit(DroitModifierCoutHoraire(Appelant()));
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FCouts, ATableauCoutsHoraires, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

}  // namespace orv
