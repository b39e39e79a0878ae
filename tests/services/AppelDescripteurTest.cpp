#include <gtest/gtest.h>

#include <QtEndian>
#include <functional>
#include <memory>
#include <vector>

#include "support/ServicesEssai.h"

using namespace orv;
using namespace orv::test;

namespace {

struct IServiceEssaiAppelant : virtual IInterface {
    ORV_INTERFACE_ID("{3E8B51D2-7C04-4A9F-B6E1-2D95F0C7A843}");
    // Records the caller it sees, the author its rows get, then, while AImbrique > 0, has an
    // order nested in its wait (Imbriquer) call it again, and records its caller once more.
    virtual void Observer(int32_t AImbrique) = 0;
};
ORV_INTERFACE(IServiceEssaiAppelant, nullptr, ORV_METHODE(Observer, "AImbrique"));

class TServiceEssaiAppelant : public TServicesBaseTransactionnel, public virtual IServiceEssaiAppelant {
    ORV_INTERFACES(TServicesBaseTransactionnel, IServiceEssaiAppelant)
public:
    using TServicesBaseTransactionnel::TServicesBaseTransactionnel;
    void DeclarerProxies() override {
        EnregistrerProxy(IServiceEssaiAppelant::IID, NouveauProxyAuto<IServiceEssaiAppelant>(), 4);
    }
    void Observer(int32_t AImbrique) override {
        Vus.push_back(Appelant().Ident);
        Serveur.push_back(Appelant().EstServeur());
        Auteurs.push_back(AppelantDe(Base()).Ident);
        if (AImbrique <= 0) return;
        Imbriquer(AImbrique - 1);
        Vus.push_back(Appelant().Ident);
        Auteurs.push_back(AppelantDe(Base()).Ident);
    }
    std::function<void(int32_t)> Imbriquer;
    std::vector<uint32_t> Vus, Auteurs;
    std::vector<bool> Serveur;
};

// The one method's slot, after IInterface's three.
constexpr int32_t cIndiceObserver = cNombreMethodesIInterface;

QByteArray RequeteObserver(int32_t AImbrique) {
    QByteArray r(4, '\0');
    qToLittleEndian(AImbrique, r.data());
    return r;
}

struct TPosteAppelant {
    TPosteAppelant() {
        Service = CreerServiceInvocable<TServiceEssaiAppelant>(&Poste.Liste, Poste.BaseXi.get());
        // An order run inside the service's synchronous wait, for caller 200 + its depth.
        Service->Imbriquer = [this](int32_t AProfondeur) {
            Invoquer(TypeAppelant(200 + uint32_t(AProfondeur), AutoriseConsult), AProfondeur, 2);
        };
    }
    // An invocation as the pipeline runs one: the order's caller, the call's transaction, the
    // service through its descriptor.
    void Invoquer(const TypeAppelant& AAppelant, int32_t AImbrique, int32_t AConnexion) {
        TContexteAppel contexte{nullptr, nullptr, AAppelant, AConnexion};
        QByteArray reponse;
        ExecuterInvocation(contexte, Poste.Liste, IServiceEssaiAppelant::IID, cIndiceObserver, nullptr,
                           RequeteObserver(AImbrique), {}, reponse);
    }
    TPosteServicesEssai Poste;
    TServiceEssaiAppelant* Service = nullptr;  // held by the list
};

}  // namespace

// The caller an invocation is handed is the one its service sees and the author of its rows;
// an order nested in its wait is its own caller's call, two deep as well, and the outer one
// sees its own caller again once it ends. Nothing is left behind after the calls.
TEST(AppelDescripteur, TheServiceSeesTheCallerItsInvocationWasHandedNestedCallsIncluded) {
    struct Cas {
        int32_t Imbrique;
        std::vector<uint32_t> Vus, Auteurs;
    };
    for (const Cas& c : {Cas{0, {11}, {11}}, Cas{1, {11, 200, 11}, {11, 200, 11}},
                         Cas{2, {11, 201, 200, 201, 11}, {11, 201, 200, 201, 11}}}) {
        SCOPED_TRACE(c.Imbrique);
        TPosteAppelant p;
        p.Invoquer(TypeAppelant(11, AutoriseModif), c.Imbrique, 1);
        EXPECT_EQ(p.Service->Vus, c.Vus);
        EXPECT_EQ(p.Service->Auteurs, c.Auteurs);
        EXPECT_EQ(AppelCourant(), nullptr);
        EXPECT_THROW(AppelantDe(p.Poste.BaseXi.get()), EContexteAppelAbsent);
    }
}

// A call the server makes itself runs for the server, and so does the one its own work names
// at an entry point and makes in process.
TEST(AppelDescripteur, ACallTheServerMakesItselfRunsForTheServer) {
    TPosteAppelant p;
    p.Invoquer(AppelantServeur(), 0, 0);
    {
        const TAppelAuNomDe serveur(p.Poste.BaseXi.get(), AppelantServeur());
        ServiceLocalRequis<IServiceEssaiAppelant>(p.Poste.Liste, serveur.Contexte())->Observer(0);
    }
    EXPECT_EQ(p.Service->Serveur, (std::vector<bool>{true, true}));
}

// Outside every call a service refuses to run rather than run for nobody, whether it is
// called directly or through its descriptor handed no call; handed none inside a call, it
// runs in that call.
TEST(AppelDescripteur, AServiceGivenNoCallRaisesRatherThanRunForNobody) {
    TPosteAppelant p;
    EXPECT_THROW(p.Service->Observer(0), EContexteAppelAbsent);
    QByteArray reponse;
    EXPECT_THROW(p.Poste.Liste.GetProxy(IServiceEssaiAppelant::IID)
                     ->Invoquer(cIndiceObserver, nullptr, RequeteObserver(0), reponse, TPoigneeAppel()),
                 EContexteAppelAbsent);
    EXPECT_TRUE(p.Service->Vus.empty());
    const TAppelAuNomDe appel(p.Poste.BaseXi.get(), TypeAppelant(44, AutoriseModif));
    p.Poste.Liste.GetProxy(IServiceEssaiAppelant::IID)
        ->Invoquer(cIndiceObserver, nullptr, RequeteObserver(0), reponse, TPoigneeAppel());
    EXPECT_EQ(p.Service->Vus, std::vector<uint32_t>{44});
}

// Frames are read innermost first and unlinked whichever order they end in: a scope that
// outlives one opened after it leaves no frame pointing at it.
TEST(AppelDescripteur, FramesNestAndEndInAnyOrder) {
    const TContexteAppel a{nullptr, nullptr, TypeAppelant(1, AutoriseModif), 1};
    const TContexteAppel b{nullptr, nullptr, TypeAppelant(2, AutoriseModif), 2};
    const TContexteAppel c{nullptr, nullptr, TypeAppelant(3, AutoriseModif), 3};
    {
        const TCadreAppel ca(PoigneeDe(a));
        auto cb = std::make_unique<TCadreAppel>(PoigneeDe(b));
        {
            const TCadreAppel cc(PoigneeDe(c));
            EXPECT_EQ(AppelCourant(), &c);
            cb.reset();  // ends before the frame opened above it
            EXPECT_EQ(AppelCourant(), &c);
        }
        EXPECT_EQ(AppelCourant(), &a);
    }
    EXPECT_EQ(AppelCourant(), nullptr);
}
