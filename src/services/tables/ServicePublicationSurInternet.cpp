/*
 * Writes the nodes of a settings tree, where each row holds a parent number, a name, an index, a
 * value with its default, and two flags. Each change method checks the caller's right, then reads
 * the stored row and returns without writing when what it compares is already the same. Otherwise
 * it changes a copy and hands that to the table. The Modifie flag decides whether a new value also
 * becomes the default.
 */
#include "services/tables/ServicePublicationSurInternet.h"

#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

TServicePublicationSurInternet::TServicePublicationSurInternet(TListeProxiesServicesInvocables* AListe,
                                                               TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FPublications(ABaseOV->ObjetRequis<TXiPublicationSurInternet>()) {}

void TServicePublicationSurInternet::DeclarerProxies() {
    EnregistrerProxy(IServicePublicationSurInternet::IID, NouveauProxyAuto<IServicePublicationSurInternet>(),
                     4);
}

void TServicePublicationSurInternet::Creer(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice,
                                           const QString& AValeur, TypeHttpVariable ATypeVariable,
                                           TNumero<TXiPublicationSurInternet>& ANumeroCree, bool APublie,
                                           bool AModifie) {
    ExigerAppelantNonConsultant(Appelant());
    TypePublicationSurInternet p;
    FPublications->InitialiserArticle(&p);
    // Fields are set after InitialiserArticle, so that the initialisation cannot overwrite them.
    p.IdentPere = AIdentPere;
    p.Nom = ANom;
    p.Valeur = AValeur;
    p.ValeurParDefaut = AValeur;
    p.Indice = AIndice;
    p.TypeVariable = ATypeVariable;
    p.Publie = APublie;
    p.Modifie = AModifie;
    ANumeroCree = FPublications->AjouterArticle(p);
}

void TServicePublicationSurInternet::ModifierValeur(
    TNumero<TXiPublicationSurInternet> ANumeroPublicationSurInternet, const QString& AValeur, bool AModifie) {
    ExigerAppelantNonConsultant(Appelant());
    const TypePublicationSurInternet* lu =
        FPublications->GetPointeurArticleExistant(ANumeroPublicationSurInternet);
    // Value and flag must both match to skip the write. The same value with AModifie going from
    // true to false still writes, because it makes that value the default.
    if (lu->Valeur == AValeur && lu->Modifie == AModifie) return;
    TypePublicationSurInternet p = *lu;
    p.Valeur = AValeur;
    // Example: with value and default both "8", storing "10" with AModifie true keeps "8" as the
    // default; with AModifie false the default becomes "10" too.
    if (!AModifie) p.ValeurParDefaut = AValeur;
    p.Modifie = AModifie;
    FPublications->ModifierArticle(ANumeroPublicationSurInternet, p);
}

void TServicePublicationSurInternet::ModifierIndice(
    TNumero<TXiPublicationSurInternet> ANumeroPublicationSurInternet, uint32_t AIndice) {
    ExigerAppelantNonConsultant(Appelant());
    const TypePublicationSurInternet* lu =
        FPublications->GetPointeurArticleExistant(ANumeroPublicationSurInternet);
    // An unchanged index costs no write to the table.
    if (lu->Indice == AIndice) return;
    TypePublicationSurInternet p = *lu;
    p.Indice = AIndice;
    FPublications->ModifierArticle(ANumeroPublicationSurInternet, p);
}

void TServicePublicationSurInternet::ModifierPublie(
    TNumero<TXiPublicationSurInternet> ANumeroPublicationSurInternet, bool APublie, bool AModifie) {
    ExigerAppelantNonConsultant(Appelant());
    const TypePublicationSurInternet* lu =
        FPublications->GetPointeurArticleExistant(ANumeroPublicationSurInternet);
    if (lu->Publie == APublie) return;
    // The stored row is reached through a const pointer, so the change is made on a copy and
    // reaches the table through ModifierArticle. The value and its default are carried over
    // untouched.
    TypePublicationSurInternet p = *lu;
    p.Publie = APublie;
    p.Modifie = AModifie;
    FPublications->ModifierArticle(ANumeroPublicationSurInternet, p);
}

void TServicePublicationSurInternet::Supprimer(
    TNumero<TXiPublicationSurInternet> ANumeroPublicationSurInternet) {
    ExigerAppelantNonConsultant(Appelant());
    // 0 or a deleted row is refused as a missing article.
    FPublications->VerifierArticle(ANumeroPublicationSurInternet, false);
    FPublications->SupprimerArticle(ANumeroPublicationSurInternet);
}

}  // namespace orv
