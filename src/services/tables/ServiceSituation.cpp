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
    EnregistrerProxy(IServiceSituation::IID, proxy, 4);
}

// Situations have no right of their own in the usage profile: a caller who only consults
// changes nothing here (a simulation runs as the server, which is no consultant).
void TServiceSituation::CreerSurModele(TypeSituation& ASituation, TNumero<TXiSituation>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    ANumeroCree = FSituations->AjouterArticle(ASituation);
}

void TServiceSituation::Creer(const QString& ALibelle, TNumero<TXiSituation>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeSituation s;
    FSituations->InitialiserArticle(&s);
    s.Libelle = ALibelle;
    ANumeroCree = FSituations->AjouterArticle(s);
}

void TServiceSituation::ModifierLibelle(TNumero<TXiSituation> ANumeroSituation, const QString& ALibelle) {
    ExigerAppelantNonConsultant(Appelant());
    TypeSituation s = *FSituations->GetPointeurArticleExistant(ANumeroSituation);
    s.Libelle = ALibelle;
    FSituations->ModifierArticle(ANumeroSituation, s);
}

// A situation some guardian still has used to be left in place without a word, which a
// client took for a deletion: it is refused as a row the table keeps. The table counts the
// guardians among what refers to a situation, so one it lets go has no guardian to clear.
void TServiceSituation::Supprimer(TNumero<TXiSituation> ANumeroSituation) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleSupprimable(FSituations, ANumeroSituation);
    FSituations->SupprimerArticle(ANumeroSituation);
}

Ref<IResultat> TServiceSituation::SupprimerTableau(const TTableauNumeros<TXiSituation>& ATableauSituations,
                                                   TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FSituations, ATableauSituations, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

}  // namespace orv
