#include "services/students/ServiceAppel.h"

#include "model/interfaces/services/ServicesEleves.h"
#include "model/planning/Absences.h"
#include "model/planning/Cours.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

TServiceAppel::TServiceAppel(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FAppels(ABaseOV->ObjetRequis<TXiAppel>()),
      FCours(ABaseOV->ObjetRequis<TXiCours>()) {}

void TServiceAppel::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceAppel>();
    // The model record travels as a whole row of the table, its course as an ident.
    DeclarerSerialisateurArticle(proxy.get(), u"CreerSurModele", u"AAppel", FAppels);
    EnregistrerProxy(IServiceAppel::IID, proxy, 4);
}

// The week is no index here, but a roll call outside the year would name no occurrence of
// the course: it is refused as the absences' periods are.
void TServiceAppel::VerifierCoursEtSemaine(uint32_t ACours, uint32_t ASemaine) const {
    FCours->VerifierArticle(ACours, false);
    if (ASemaine < 1 || ASemaine > 52) LeverRefus<TResultatBaseContexteIncorrect>();
}

void TServiceAppel::CreerSurModele(TypeAppel& AAppel, TNumero<TXiAppel>& ANumeroCree) {
    VerifierCoursEtSemaine(AAppel.NumeroCours, AAppel.Semaine);
    ANumeroCree = FAppels->AjouterArticle(AAppel);
}

void TServiceAppel::Creer(TNumero<TXiCours> ANumeroCours, uint32_t ASemaine, TNumero<TXiAppel>& ANumeroCree) {
    VerifierCoursEtSemaine(ANumeroCours, ASemaine);
    TypeAppel appel;
    FAppels->InitialiserArticle(&appel);
    appel.NumeroCours = ANumeroCours;
    appel.Semaine = ASemaine;
    ANumeroCree = FAppels->AjouterArticle(appel);
}

void TServiceAppel::Supprimer(TNumero<TXiAppel> ANumeroAppel) {
    VerifierArticleSupprimable(FAppels, ANumeroAppel);
    FAppels->SupprimerArticle(ANumeroAppel);
}

Ref<IResultat> TServiceAppel::SupprimerTableau(const TTableauNumeros<TXiAppel>& ATableauAppels,
                                               TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FAppels, ATableauAppels, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

}  // namespace orv
