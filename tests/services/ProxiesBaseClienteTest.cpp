/*
 * Checks the client-side list of proxies against a small server reached through a loop-back
 * invoker. The client list takes its proxies from what the server offers to its client kind, and
 * each call made on one of them goes back through the invoker to run on the server's base.
 */
#include <gtest/gtest.h>

#include "services/registry/ProxiesBaseCliente.h"
#include "services/registry/ProxiesServicesLocauxOV.h"
#include "support/ServicesEssai.h"

using namespace orv;
using namespace orv::test;

namespace {

// The server end: the small planning's services, its call frame and the
// proxy-management service.
struct TServeurProxiesClient : TPosteServicesEssai {
    TServeurProxiesClient() {
        CreerServiceInvocable<TServiceGestionProxies>(&Liste);
        // Restricting this one interface to another kind gives the client below a registered proxy
        // that it must not receive.
        Liste.GetProxy(IServiceEssaiProf::IID)->SetTypeDeClient(cTypeClientBaseUtilisateurs);
    }
};

TEST(ProxiesBaseCliente, IsFilledWithTheProxiesOfferedToItsClientKindBoundToItsInvoker) {
    TServeurProxiesClient serveur;
    Ref<IInvocateurService> invocateur(
        static_cast<IInvocateurService*>(Creer<TInvocateurBoucleEssai>(&serveur.Liste)));
    // Kind 7 yields base type 0, whereas kinds 1 and 2, tried at the end, come back unchanged.
    TProxiesBaseCliente client(invocateur, 7);
    EXPECT_EQ(client.TypeBase(), 0);
    ASSERT_TRUE(client.ProxyRecense(IServiceEssaiFrame::IID));
    EXPECT_FALSE(client.ProxyRecense(IServiceEssaiProf::IID));       // offered to kind 16 only
    EXPECT_FALSE(client.ProxyRecense(IServiceGestionProxies::IID));  // never listed
    EXPECT_EQ(client.GetProxy(IServiceEssaiFrame::IID)->GetInvocateur(), invocateur);
    EXPECT_FALSE(client.GetProxy(IServiceEssaiFrame::IID)->GetService());

    // A call through the client's proxy runs on the server's base.
    const uint32_t salle = serveur.AjouterSalle(1);
    // GetProxy returns the proxy's interface; the remote call helper needs the invocable class
    // behind it.
    auto* proxy = dynamic_cast<TProxyServiceInvocable*>(client.GetProxy(IServiceEssaiFrame::IID).get());
    AppelerDistant<&IServiceEssaiFrame::ModifierCode>(*proxy, salle, 6);
    EXPECT_EQ(serveur.Salle(salle).Code, 6);
    EXPECT_EQ(TProxiesBaseCliente(invocateur, 2).TypeBase(), 2);
    EXPECT_EQ(TProxiesBaseCliente(invocateur, 1).TypeBase(), 1);
    client.Vider();
}

}  // namespace
