#include "services/tables/ServiceSite.h"

#include <vector>

#include "foundation/runtime/ListeObjet.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cours.h"
#include "model/planning/Ressource.h"
#include "model/reference/Site.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/ChampArticle.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

// No right of the usage profile covers the sites, and this service would otherwise ask
// none (the server's own connected-user manager allows every change of default site): a
// caller of the consultation profile is refused, as in the other services without a
// finer right.

TServiceSite::TServiceSite(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FSites(ABaseOV->ObjetRequis<TXiSite>()),
      FTrajets(ABaseOV->ObjetRequis<TXiTrajetSite>()) {}

void TServiceSite::DeclarerProxies() {
    EnregistrerProxy(IServiceSite::IID, NouveauProxyAuto<IServiceSite>(), 4);
}

void TServiceSite::Creer(const QString& ANom, TColor ACouleur, TNumero<TXiSite>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        TypeSite site;
        FSites->InitialiserArticle(&site);
        site.Nom = ANom;
        site.Couleur = ACouleur;
        ANumeroCree = FSites->AjouterArticle(site);
        const auto trajet = [&](uint32_t a, uint32_t b) {
            TypeTrajetSite t;
            FTrajets->InitialiserArticle(&t);
            t.NumeroSiteA = a;
            t.NumeroSiteB = b;
            t.DureeTrajet = 0;
            FTrajets->AjouterArticle(t);
        };
        for (const uint32_t s : FSites->ListeNumeros()) {
            if (s == ANumeroCree) continue;
            trajet(s, ANumeroCree);
            trajet(ANumeroCree, s);
        }
    });
}

void TServiceSite::ModifierNom(TNumero<TXiSite> ANumeroSite, const QString& ANom) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FSites, ANumeroSite);
    ModifierChampArticle(FSites, ANumeroSite, [&](TypeSite& s) { s.Nom = ANom; });
}

void TServiceSite::ModifierParDefaut(TNumero<TXiSite> ANumeroSite) {
    ExigerAppelantNonConsultant(Appelant());
    const uint32_t ancien = FSites->GetSiteParDefaut(cGenreDemandeSiteSalle);
    if (ancien == ANumeroSite) LeverRefus<TResultatBaseAffectationSiteParDefaut>();
    DansTransaction([&] {
        // A base without a default site would have the clearing read row 0 and fail, so
        // that no site could ever become the default: the clearing is skipped then.
        if (ancien != 0) ModifierChampArticle(FSites, ancien, [](TypeSite& s) { s.EstParDefaut = false; });
        ModifierChampArticle(FSites, ANumeroSite, [](TypeSite& s) { s.EstParDefaut = true; });
    });
}

void TServiceSite::ModifierCouleur(TNumero<TXiSite> ANumeroSite, TColor ACouleur) {
    ModifierChampArticlePour(Appelant(), FSites, ANumeroSite, [&](TypeSite& s) { s.Couleur = ACouleur; });
}

void TServiceSite::ModifierDureeTrajet(TNumero<TXiTrajetSite> ANumeroTrajetSite, int32_t ADureeTrajet) {
    ModifierChampArticlePour(Appelant(), FTrajets, ANumeroTrajetSite,
                             [&](TypeTrajetSite& t) { t.DureeTrajet = ADureeTrajet; });
}

void TServiceSite::Supprimer(TNumero<TXiSite> ANumeroSite) {
    ExigerAppelantNonConsultant(Appelant());
    TBaseXiOV& b = *BaseOV();
    DansTransaction([&] {
        VerifierArticleSupprimable(FSites, ANumeroSite);
        if (auto* cours = b.Objet<TXiCours>()) {
            std::vector<uint32_t> duSite;
            cours->ListerCoursDuSite(ANumeroSite, duSite);
            if (!duSite.empty()) {
                TTableauNumeros<TXiCours> dest;
                Local<IServiceCours>()->ModifierSiteTableau(CreerTableauCardinal(duSite), 0, cDomainePlein,
                                                            dest,
                                                            TypeOptionOperationTableau::OOT_AnnulerSiErreur);
            }
        }
        if (auto* ressources = b.Objet<TXiRessource>()) {
            std::vector<uint32_t> salles;
            ressources->ListerSallesDeSite(ANumeroSite, salles);
            const uint32_t parDefaut = FSites->GetSiteParDefaut(cGenreDemandeSiteSalle);
            // The room service, where the base has one, carries a group's site to its
            // members; the rooms are moved by hand otherwise.
            const auto service = LocalSiRecense<IServiceSalle>();
            for (const uint32_t s : salles) {
                if (service)
                    service->ModifierSite(s, parDefaut);
                else
                    ModifierChampArticle(ressources, s, [&](TypeRessource& r) { r.NumeroSite = parDefaut; });
            }
        }
        for (const uint32_t t : FTrajets->ListerTrajetsDeSite(ANumeroSite)) {
            FTrajets->VerifierArticle(t, false);
            FTrajets->SupprimerArticle(t);
        }
        FSites->SupprimerArticle(ANumeroSite);
    });
}

}  // namespace orv
