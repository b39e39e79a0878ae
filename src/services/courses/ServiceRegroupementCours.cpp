/*
 * Creates and deletes course groupings. Both calls first turn away a caller who only consults,
 * before any table is read or written. Deleting also searches the course table, because a grouping
 * goes only when no course carries it.
 */
#include "services/courses/ServiceRegroupementCours.h"

#include <vector>

#include "model/interfaces/services/ServicesCours.h"
#include "model/planning/Cours.h"
#include "model/planning/ReferencesCours.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBaseOV.h"

namespace orv {

TServiceRegroupementCours::TServiceRegroupementCours(TListeProxiesServicesInvocables* AListe,
                                                     TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FRegroupements(ABaseOV->ObjetRequis<TXiRegroupementCours>()),
      FCours(ABaseOV->ObjetRequis<TXiCours>()) {}

void TServiceRegroupementCours::DeclarerProxies() {
    EnregistrerProxy(IServiceRegroupementCours::IID, NouveauProxyAuto<IServiceRegroupementCours>(), 4);
}

void TServiceRegroupementCours::Creer(const QString& ANom, TNumero<TXiRegroupementCours>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeRegroupementCours r;
    FRegroupements->InitialiserArticle(&r);
    // The cut is silent: "Terminales" is stored as "Terminal", while a name of eight characters or
    // fewer, even an empty one, is stored as given.
    r.Nom = ANom.left(8);
    ANumeroCree = FRegroupements->AjouterArticle(r);
}

void TServiceRegroupementCours::Supprimer(TNumero<TXiRegroupementCours> ANumeroRegroupementCours) {
    ExigerAppelantNonConsultant(Appelant());
    FRegroupements->VerifierArticle(ANumeroRegroupementCours, false);
    std::vector<uint32_t> cours;
    FCours->ListerCoursDuRegroupement(ANumeroRegroupementCours, cours);
    // One course is enough to refuse. The refusal is raised before the row is deleted, so no
    // course is left naming a grouping that is gone.
    if (!cours.empty()) LeverRefus<TResultatBaseElementAffecteAAutreElement>();
    FRegroupements->SupprimerArticle(ANumeroRegroupementCours);
}

}  // namespace orv
