/*
 * Checks the description of IServiceCours and the proxy the registry builds from it, on which
 * calls by name depend. The method table is read for its size and order, then the proxy for its
 * parameters' serialisers, its visibility through a mask and its uniqueness in the list. The last
 * test follows one parameter whose table depends on another value.
 */
#include <gtest/gtest.h>

#include "foundation/types/Proxies.h"
#include "model/planning/Cours.h"
#include "model/users/CopieUtilisateur.h"
#include "services/courses/ServiceCours.h"
#include "services/frame/SerialisateursArticle.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

// Gives null when the registered proxy is of another class. The raw pointer holds no reference, so
// the list must outlive its use.
TProxyGeneriqueServiceInvocable* ProxyCours(TListeProxiesServicesInvocables* AListe) {
    return dynamic_cast<TProxyGeneriqueServiceInvocable*>(AListe->GetProxy(IServiceCours::IID).get());
}

TEST(ServiceCoursRegistre, TheInterfaceListsItsMethodsInSlotOrder) {
    const TInterfaceDesc& d = DescInterface<IServiceCours>();
    EXPECT_EQ(d.IID.ToString(), u"{0B325C63-CA36-42AB-A33F-60A3514733AC}"_qs);
    // Fatal because the checks below index up to 58, the last slot of 59.
    ASSERT_EQ(d.Methodes.size(), 59u);
    // A few slots that a shift in the table would move.
    EXPECT_EQ(d.Methodes[0].Nom, u"Creer"_qs);
    EXPECT_EQ(d.Methodes[19].Nom, u"ModifierPlaceSurDomaine"_qs);
    EXPECT_EQ(d.Methodes[41].Nom, u"SupprimerTableau"_qs);
    EXPECT_EQ(d.Methodes[50].Nom, u"CreerRelationCours"_qs);
    EXPECT_EQ(d.Methodes[58].Nom, u"Permuter"_qs);
}

TEST(ServiceCoursRegistre, TheRegistryRegistersOneProxyWithItsSerialisersOnce) {
    test::TPlanningServicesCours s;
    ASSERT_TRUE(s.Service);
    TProxyGeneriqueServiceInvocable* proxy = ProxyCours(s.Liste());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->NombreMethodes(), 3 + 59);
    int32_t numeros = 0, genres = 0;
    // The interface's own methods start at index 3, so 62 entries leave 59 to inspect.
    for (int32_t i = 3; i < proxy->NombreMethodes(); ++i) {
        TInfosParametresParNomComplet parametres;
        proxy->Methode(i)->Parametres.Enregistrer(parametres);
        for (TInfoParametreServiceInvocable* p : parametres.Parametres()) {
            // The more specific serialiser is tried first, so one that also matched the second
            // test would not be counted as a plain number. The totals imply 113 plain ones.
            if (dynamic_cast<TSerialisateurNumeroEtGenreArticle*>(p->Serialisateur.get()))
                ++genres;
            else if (dynamic_cast<TSerialisateurNumeroArticle*>(p->Serialisateur.get()))
                ++numeros;
        }
    }
    EXPECT_EQ(numeros + genres, 114);
    EXPECT_EQ(genres, 1);

    // Every method is reachable by name; the mask offers it to planning clients.
    for (const TMethodeDesc& m : DescInterface<IServiceCours>().Methodes)
        EXPECT_GE(proxy->IndiceMethode(m.Nom), 3) << m.Nom.toStdString();
    bool offert = false;
    for (const Ref<IProxyServiceInvocable>& p : s.Liste()->TableauProxies(4 | 16))
        offert = offert || p.get() == static_cast<IProxyServiceInvocable*>(proxy);
    EXPECT_TRUE(offert);

    // A second service on the same list keeps the first proxy.
    CreerServiceInvocable<TServiceCours>(s.Liste(), s.NetBase.get(), &s.Base());
    EXPECT_EQ(ProxyCours(s.Liste()), proxy);
}

TEST(ServiceCoursRegistre, CreerProtectionCarriesTheAdministeredNumberByKind) {
    test::TPlanningServicesCours s;
    TProxyGeneriqueServiceInvocable* proxy = ProxyCours(s.Liste());
    const int32_t i = proxy->IndiceMethode(u"CreerProtection"_qs);
    TInfosParametresParNomComplet parametres;
    proxy->Methode(i)->Parametres.Enregistrer(parametres);
    // The parameter is looked up by name, and its serialiser must choose the group table for Grp
    // and the user table for User.
    auto* s2 = dynamic_cast<TSerialisateurNumeroEtGenreArticle*>(
        parametres.Trouver(u"ANumeroAdministre"_qs)->Serialisateur.get());
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s2->TableDuGenre(uint8_t(TypeGenreAdministre::Grp)),
              s.Base().Objet<TXiCopieGroupeUtilisateur>());
    EXPECT_EQ(s2->TableDuGenre(uint8_t(TypeGenreAdministre::User)), s.Base().Objet<TXiCopieUtilisateur>());
}

}  // namespace
}  // namespace orv
