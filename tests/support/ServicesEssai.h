// A small planning for the service frame: a base of rooms and teachers over a
// transactional net base, two services on it that register in the base's proxy list
// (the rooms' service reaches the teachers' one through its getter), and an invoker that
// loops calls back into the list as a client's would arrive, with their annex data.
// Tests and benchmarks of orv_services share it; whoever includes this links orv_services.
#pragma once

#include <memory>

#include "foundation/runtime/InformationApplication.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ServicesPlanning.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ServicesBase.h"
#include "support/InvocateurBoucleEssai.h"
#include "support/NetBaseFactice.h"
#include "support/SallesTrans.h"

namespace orv::test {

struct TypeProfEssai {
    uint32_t Ident = 0;
    int32_t Niveau = 0;
};
ORV_RECORD(TypeProfEssai, ORV_CHAMP(Ident), ORV_CHAMP(Niveau));

// A teacher of negative level is a default article: it may be neither changed nor deleted.
class TXiProfEssai : public TXiClientServeur<TypeProfEssai> {
    ORV_CLASSE(TXiProfEssai, TXiClientServeur<TypeProfEssai>)
public:
    bool EstModifiable(uint32_t n) override { return GetPointeurArticleExistant(n)->Niveau >= 0; }
    bool EstSupprimable(uint32_t n) override { return GetPointeurArticleExistant(n)->Niveau >= 0; }
};

class TBaseFrameEssai : public TBaseXi {
public:
    TBaseFrameEssai() : TBaseXi(0) {}
    void DeclarerTables() override {
        Salles = AjouterTable(std::make_unique<TXiSalleTrans>());
        Profs = AjouterTable(std::make_unique<TXiProfEssai>());
    }
    TXiSalleTrans* Salles = nullptr;
    TXiProfEssai* Profs = nullptr;
};

struct IServiceEssaiProf : virtual IInterface {
    ORV_INTERFACE_ID("{7A51C2E0-4B3D-4E8F-9C21-6D0E8F3A1B52}");
    virtual void ModifierNiveau(uint32_t AProf, int32_t ANiveau) = 0;
};
ORV_INTERFACE(IServiceEssaiProf, nullptr, ORV_METHODE(ModifierNiveau, "AProf", "ANiveau"));

struct IServiceEssaiFrame : virtual IInterface {
    ORV_INTERFACE_ID("{7A51C2E0-4B3D-4E8F-9C21-6D0E8F3A1B51}");
    virtual void ModifierCode(uint32_t ASalle, int32_t ACode) = 0;
    // Changes the room, the teacher through the teachers' service, then refuses.
    virtual void ModifierToutPuisRefuser(uint32_t ASalle, uint32_t AProf, int32_t ACode) = 0;
    // Changes the room, then in a nested transaction its places; ARefuserDedans makes the
    // nested steps raise, which the method catches.
    virtual void ModifierEnDeuxTemps(uint32_t ASalle, int32_t ACode, int32_t ARefuserDedans) = 0;
    // Opens a nested transaction and never ends it.
    virtual void OublierFinTransaction(uint32_t ASalle) = 0;
};
ORV_INTERFACE(IServiceEssaiFrame, nullptr, ORV_METHODE(ModifierCode, "ASalle", "ACode"),
              ORV_METHODE(ModifierToutPuisRefuser, "ASalle", "AProf", "ACode"),
              ORV_METHODE(ModifierEnDeuxTemps, "ASalle", "ACode", "ARefuserDedans"),
              ORV_METHODE(OublierFinTransaction, "ASalle"));

class TServiceEssaiProf : public TServicesBaseTransactionnel, public virtual IServiceEssaiProf {
    ORV_INTERFACES(TServicesBaseTransactionnel, IServiceEssaiProf)
public:
    TServiceEssaiProf(TListeProxiesServicesInvocables* AListe, TBaseFrameEssai* ABase)
        : TServicesBaseTransactionnel(AListe, ABase), FProfs(ABase->Profs) {}
    void DeclarerProxies() override {
        EnregistrerProxy(IServiceEssaiProf::IID, NouveauProxyAuto<IServiceEssaiProf>(), 4);
    }
    void ModifierNiveau(uint32_t AProf, int32_t ANiveau) override {
        VerifierArticleModifiable(FProfs, AProf);
        TypeProfEssai p = *FProfs->GetPointeurArticleExistant(AProf);
        p.Niveau = ANiveau;
        FProfs->ModifierArticle(AProf, &p);
    }

private:
    TXiProfEssai* FProfs;
};

class TServiceEssaiFrame : public TServicesBaseTransactionnel, public virtual IServiceEssaiFrame {
    ORV_INTERFACES(TServicesBaseTransactionnel, IServiceEssaiFrame)
public:
    TServiceEssaiFrame(TListeProxiesServicesInvocables* AListe, TBaseFrameEssai* ABase)
        : TServicesBaseTransactionnel(AListe, ABase), FSalles(ABase->Salles) {}
    void DeclarerProxies() override {
        Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceEssaiFrame>();
        DefinirOptionsMethode(proxy.get(), u"ModifierCode"_qs, 12);
        EnregistrerProxy(IServiceEssaiFrame::IID, proxy, 4);
    }
    void ModifierCode(uint32_t ASalle, int32_t ACode) override {
        VerifierArticleModifiable(FSalles, ASalle);
        TypeSalleTrans s = *FSalles->GetPointeurArticleExistant(ASalle);
        s.Code = ACode;
        FSalles->ModifierArticle(ASalle, &s);
    }
    void ModifierToutPuisRefuser(uint32_t ASalle, uint32_t AProf, int32_t ACode) override {
        ModifierCode(ASalle, ACode);
        const Ref<IServiceEssaiProf> profs = ServiceDeLaBaseRequis<IServiceEssaiProf>(*Liste());
        profs->ModifierNiveau(AProf, ACode);
        LeverRefus<TResultatBaseArticleProtege>();
    }
    void ModifierEnDeuxTemps(uint32_t ASalle, int32_t ACode, int32_t ARefuserDedans) override {
        ModifierCode(ASalle, ACode);
        try {
            DansTransaction([&] {
                TypeSalleTrans s = *FSalles->GetPointeurArticleExistant(ASalle);
                s.Places = ACode * 10;
                FSalles->ModifierArticle(ASalle, &s);
                if (ARefuserDedans) LeverRefus<TResultatBaseRessourceErronnee>();
            });
        } catch (const EResultat&) {
        }
    }
    void OublierFinTransaction(uint32_t ASalle) override {
        Ref<ITransactionBase> oubliee;
        DebuterTransaction(false, oubliee);
        ModifierCode(ASalle, 99);
    }

private:
    TXiSalleTrans* FSalles;
};

// The base, its transactional net base, its proxy list with the call frame and the two
// services, and the client side of a loopback link.
struct TPosteServicesEssai {
    TPosteServicesEssai() {
        Liste.SetGestionDonneesAnnexes(nullptr);
        InstallerTransactionsAppels(Liste, BaseXi.get());
        CreerServiceInvocable<TServiceEssaiProf>(&Liste, BaseXi.get());
        CreerServiceInvocable<TServiceEssaiFrame>(&Liste, BaseXi.get());
        Invocateur = Creer<TInvocateurBoucleEssai>(&Liste);
        Invocateur->Executer = &ExecuterCommeServeur;
        GardeInvocateur = Ref<IInvocateurService>(static_cast<IInvocateurService*>(Invocateur));
        Liste.GetProxy(IServiceEssaiFrame::IID)->SetInvocateur(GardeInvocateur);
    }
    ~TPosteServicesEssai() { Liste.Vider(); }

    // As the server's pipeline runs a call of its own work.
    static void ExecuterCommeServeur(TListeProxiesServicesInvocables& AListe, const TGUID& AService,
                                     int32_t AIndice, const QByteArray& ARequete,
                                     const QByteArray& ADonneesAnnexes, QByteArray& AReponse) {
        TContexteAppel contexte{nullptr, nullptr, AppelantServeur(), 0};
        ExecuterInvocation(contexte, AListe, AService, AIndice, nullptr, ARequete, ADonneesAnnexes, AReponse);
    }

    uint32_t AjouterSalle(int32_t ACode) {
        TypeSalleTrans s{0, ACode, 0};
        return BaseXi->Salles->AjouterArticle(&s);
    }
    uint32_t AjouterProf(int32_t ANiveau) {
        TypeProfEssai p{0, ANiveau};
        return BaseXi->Profs->AjouterArticle(&p);
    }
    const TypeSalleTrans& Salle(uint32_t n) const { return *BaseXi->Salles->GetPointeurArticleExistant(n); }
    const TypeProfEssai& Prof(uint32_t n) const { return *BaseXi->Profs->GetPointeurArticleExistant(n); }
    // A call as a client's arrives: encoded, run by the list inside its transaction.
    template <auto M, class... P>
    void Appeler(P&&... AArguments) {
        auto* proxy = dynamic_cast<TProxyServiceInvocable*>(Liste.GetProxy(IServiceEssaiFrame::IID).get());
        AppelerDistant<M>(*proxy, std::forward<P>(AArguments)...);
    }

    TMulticastEventsManager Application;
    std::unique_ptr<TBaseFrameEssai> BaseXi{TBaseXi::Creer<TBaseFrameEssai>()};
    std::unique_ptr<TNetBaseTrans> NetBase{std::make_unique<TNetBaseTrans>(
        0, &Application, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()), 0, BaseXi.get())};
    TListeProxiesServicesInvocables Liste;
    TInvocateurBoucleEssai* Invocateur = nullptr;
    Ref<IInvocateurService> GardeInvocateur;
};

}  // namespace orv::test
