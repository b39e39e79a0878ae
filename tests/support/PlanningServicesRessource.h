// A generated planning in service whose resource and class services are one recording
// stand-in: the real creation, duplication and deletion, with the methods of the service's
// other sections and the steps of services not built yet only written to a journal. Header
// only, over orv_services and the planning generator.
#pragma once

#include <QStringList>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/runtime/MulticastEvent.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "persistance/NetBaseTrans.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/registry/ProxiesServicesLocauxOV.h"
#include "services/resources/ServiceClasse.h"
#include "support/GenerateurPlanning.h"
#include "support/NetBaseFactice.h"

namespace orv::test {

class TServiceRessourceEssai : public TServiceClasse {
public:
    using TServiceClasse::TServiceClasse;

    // Both interfaces, as the class service and the resource service register them.
    void DeclarerProxies() override {
        TServiceRessource::DeclarerProxies();
        TServiceClasse::DeclarerProxies();
    }

    void AjouterLibelleClasse(TNumero<TXiRessource> ANumeroRessource, const QString& ALibelle, bool,
                              TNumero<TXiLibelleClasse>& ANumeroCree) override {
        Noter(u"AjouterLibelleClasse"_qs, ANumeroRessource, ALibelle);
        ANumeroCree = 0;
    }
    void CreerRelationRessources(TNumero<TXiRessource> ANumeroRessource1,
                                 TNumero<TXiRessource> ANumeroRessource2,
                                 TNumero<TXiRelationRessources>& ANumeroCree) override {
        Noter(u"CreerRelationRessources"_qs, ANumeroRessource1, QString::number(ANumeroRessource2));
        // The relation itself, so that the class's TDs are found as the real one leaves them.
        auto* relations = BaseOV()->ObjetRequis<TXiRelationRessources>();
        TypeRelationRessources r;
        relations->InitialiserArticle(&r);
        r.GenreRessource1 = Ressources()->GetGenre(ANumeroRessource1);
        r.NumeroRessource1 = ANumeroRessource1;
        r.GenreRessource2 = Ressources()->GetGenre(ANumeroRessource2);
        r.NumeroRessource2 = ANumeroRessource2;
        ANumeroCree = relations->AjouterArticle(r);
    }
    Ref<IResultat> AjouterLiensAvecTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                           TNumero<TXiRessource> ANumeroRessource, int32_t& ANbLiensCrees,
                                           TypeOptionOperationTableau) override {
        Noter(u"AjouterLiensAvecTableau"_qs, ANumeroRessource, QString::number(ATableauRessources.size()));
        ANbLiensCrees = int32_t(ATableauRessources.size());
        return nullptr;
    }
    Ref<IResultat> EnleverToutesLesProtections(TNumero<TXiRessource> ANumeroRessource,
                                               TypeOptionOperationTableau) override {
        Noter(u"EnleverToutesLesProtections"_qs, ANumeroRessource);
        return nullptr;
    }
    Ref<IResultat> SupprimerTousLesLiens(TNumero<TXiRessource> ANumeroRessource, bool,
                                         TypeOptionOperationTableau) override {
        Noter(u"SupprimerTousLesLiens"_qs, ANumeroRessource);
        return nullptr;
    }
    void EffacerLibelleClasse(TNumero<TXiRessource> ANumeroRessource) override {
        Noter(u"EffacerLibelleClasse"_qs, ANumeroRessource);
    }
    Ref<IResultat> EnleverToutesLesMatieres(TNumero<TXiRessource> ANumeroRessource,
                                            TypeOptionOperationTableau) override {
        Noter(u"EnleverToutesLesMatieres"_qs, ANumeroRessource);
        return nullptr;
    }

    // The real tables, each row of a service not built yet writing its name instead.
    const TTableEtapesRessource& EtapesCreation() const override {
        return Enregistrees(FCreation, TServiceRessource::EtapesCreation());
    }
    const TTableEtapesRessource& EtapesDuplication() const override {
        return Enregistrees(FDuplication, TServiceRessource::EtapesDuplication());
    }
    const TTableEtapesRessource& EtapesSuppression() const override {
        return Enregistrees(FSuppression, TServiceRessource::EtapesSuppression());
    }

    // "Method(resource[,detail])", in call order.
    QStringList Journal;
    // A step's name that raises "Article protégé" when it runs.
    QString EtapeEnEchec;

private:
    void Noter(const QString& AMethode, uint32_t ARessource, const QString& ADetail = {}) {
        Journal << (ADetail.isEmpty() ? u"%1(%2)"_qs.arg(AMethode).arg(ARessource)
                                      : u"%1(%2,%3)"_qs.arg(AMethode).arg(ARessource).arg(ADetail));
    }
    const TTableEtapesRessource& Enregistrees(TTableEtapesRessource& ACopie,
                                              const TTableEtapesRessource& AReelles) const {
        if (!ACopie.empty()) return ACopie;
        ACopie = AReelles;
        for (TypeEtapeRessource& e : ACopie) {
            auto reelle = e.Executer;
            const QString nom = QString::fromLatin1(e.Nom);
            e.Executer = [reelle, nom](TServiceRessource& s, uint32_t n, const TypeRessource& r,
                                       uint32_t ref) {
                auto& essai = static_cast<TServiceRessourceEssai&>(s);
                if (essai.EtapeEnEchec == nom) LeverRefus<TResultatBaseArticleProtege>();
                if (reelle)
                    reelle(s, n, r, ref);
                else
                    essai.Noter(nom, n);
            };
        }
        return ACopie;
    }
    mutable TTableEtapesRessource FCreation, FDuplication, FSuppression;
};

// A generated planning served by the server's whole registry, the stand-in above in place of
// the resource and class services: the steps reach the real services of the other kinds.
class TPlanningServicesRessource {
public:
    explicit TPlanningServicesRessource(
        const TDescriptionPlanning& ADescription = TDescriptionPlanning::Minuscule())
        : P(GenererPlanning(ADescription, 0)),
          NetBase(std::make_unique<TNetBaseTrans>(
              0, &Application, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()), 0,
              P.Base.get())) {
        static const std::vector<TypeServiceLocalOV> cTable = [] {
            std::vector<TypeServiceLocalOV> t;
            for (const TypeServiceLocalOV& r : ServicesLocauxOV())
                if (std::string_view(r.Classe) != "TServiceRessource" &&
                    std::string_view(r.Classe) != "TServiceClasse")
                    t.push_back(r);
            // At the class service's rank, so that both interfaces are the stand-in's.
            t.push_back({22, "TServiceRessourceEssai",
                         [](TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABase, TNetBase* ANet) {
                             CreerServiceInvocable<TServiceRessourceEssai>(&AListe, ANet, ABase);
                         }});
            return t;
        }();
        NetBase->SetProxiesLocaux(
            std::make_unique<TProxiesServicesLocauxServeurOV>(P.Base.get(), NetBase.get(), cTable));
        Service = dynamic_cast<TServiceRessourceEssai*>(dynamic_cast<TObjetInterfacable*>(
            P.Base->ProxiesServices()->GetService(IServiceRessource::IID).get()));
    }
    ~TPlanningServicesRessource() { NetBase->SetProxiesLocaux(nullptr); }
    TPlanningServicesRessource(const TPlanningServicesRessource&) = delete;
    TPlanningServicesRessource& operator=(const TPlanningServicesRessource&) = delete;

    TBaseXiOV& Base() const { return *P.Base; }

    TPlanningGenere P;
    TMulticastEventsManager Application;
    std::unique_ptr<TNetBaseTrans> NetBase;
    TServiceRessourceEssai* Service = nullptr;  // owned by the registry
};

}  // namespace orv::test
