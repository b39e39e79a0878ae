#include "services/tables/ServiceSituation.h"

#include "model/interfaces/services/ServicesTables.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

TServiceSituation::TServiceSituation(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                     TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FSituations(ABaseOV->ObjetRequis<TXiSituation>()) {}

void TServiceSituation::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceSituation>();
    IProxyServiceInvocable* p = proxy.get();
    // The model record travels as a whole row of the table.
    DeclarerSerialisateurArticle(p, u"CreerSurModele", u"ASituation", FSituations);
    for (const char16_t* m : {u"CreerSurModele", u"Creer"})
        DeclarerSerialisateurNumeroArticle(p, m, u"ANumeroCree", FSituations);
    for (const char16_t* m : {u"ModifierLibelle", u"Supprimer"})
        DeclarerSerialisateurNumeroArticle(p, m, u"ANumeroSituation", FSituations);
    DeclarerSerialisateurNumeroArticle(p, u"SupprimerTableau", u"ATableauSituations.Elements", FSituations);
    EnregistrerProxy(IServiceSituation::IID, proxy, 4);
}

// Situations have no right of their own in the usage profile: a caller who only consults
// changes nothing here (a simulation runs as the server, which is no consultant).
void TServiceSituation::CreerSurModele(TypeSituation& ASituation, uint32_t& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    ANumeroCree = FSituations->AjouterArticle(ASituation);
}

void TServiceSituation::Creer(const QString& ALibelle, uint32_t& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeSituation s;
    FSituations->InitialiserArticle(&s);
    s.Libelle = ALibelle;
    ANumeroCree = FSituations->AjouterArticle(s);
}

void TServiceSituation::ModifierLibelle(uint32_t ANumeroSituation, const QString& ALibelle) {
    ExigerAppelantNonConsultant(Appelant());
    TypeSituation s = *FSituations->GetPointeurArticleExistant(ANumeroSituation);
    s.Libelle = ALibelle;
    FSituations->ModifierArticle(ANumeroSituation, s);
}

// A situation some guardian still has used to be left in place without a word, which a
// client took for a deletion: it is refused as a row the table keeps. The table counts the
// guardians among what refers to a situation, so one it lets go has no guardian to clear.
void TServiceSituation::Supprimer(uint32_t ANumeroSituation) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleSupprimable(FSituations, ANumeroSituation);
    FSituations->SupprimerArticle(ANumeroSituation);
}

Ref<IResultat> TServiceSituation::SupprimerTableau(const TCardinalDynArray& ATableauSituations,
                                                   TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FSituations, ATableauSituations, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

}  // namespace orv
