/*
 * Checks that the table of planning service interfaces agrees with the descriptors it points to,
 * and that ServiceDeLaBaseRequis finds a service in a list of proxies by its interface's GUID. The
 * lookup is tried on an empty list, on one holding a service of the test's own, and on one where a
 * GUID leads to an object without the interface asked for. No server or loaded base takes part: a
 * bare TListeProxiesServicesInvocables plays the services of a base.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ServicesPlanning.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServicesBase.h"

using namespace orv;

namespace {

TEST(InterfacesServices, ThePlanningInterfacesAreKnownByDistinctGuidsWithTheirMethodCounts) {
    const auto interfaces = InterfacesServicesPlanning();
    ASSERT_EQ(interfaces.size(), 32u);
    QSet<TGUID> guids;
    QSet<QString> sansGetter;
    int32_t methodes = 0;
    for (const TypeIdentiteInterfaceService& i : interfaces) {
        guids.insert(i.IID);
        // Once a service declares the methods, the descriptor lists exactly that many.
        const TInterfaceDesc& desc = i.Descripteur();
        EXPECT_EQ(desc.IID, i.IID) << i.Nom;
        // A descriptor with an empty method list is not compared, but its announced count still
        // enters the total below.
        if (!desc.Methodes.empty()) {
            EXPECT_EQ(int32_t(desc.Methodes.size()), i.NombreMethodes) << i.Nom;
        }
        methodes += i.NombreMethodes;
        if (!i.AvecGetter) sansGetter.insert(QString::fromLatin1(i.Nom));
    }
    // A set keeps one copy of equal GUIDs, so 32 members for 32 entries means that no two
    // interfaces share one.
    EXPECT_EQ(guids.size(), 32);
    // One term for each of the 32 entries, 248 in all: a method added to an interface changes its
    // term, and a new interface adds one.
    EXPECT_EQ(methodes, 15 + 1 + 2 + 4 + 3 + 12 + 5 + 7 + 7 + 18 + 4 + 3 + 1 + 6 + 8 + 4 + 60 + 2 + 12 + 4 +
                            4 + 2 + 15 + 5 + 4 + 5 + 4 + 4 + 14 + 8 + 1 + 4);
    EXPECT_EQ(sansGetter, (QSet<QString>{u"IServiceFichierExterneServeur"_qs, u"IServiceRapportDImport"_qs,
                                         u"IServiceParametresConfiguration"_qs, u"IServiceParametresSites"_qs,
                                         u"IServiceParametresStatutProfesseur"_qs}));
    EXPECT_EQ(IServiceRessource::IID.ToString(), u"{32B01E50-A3AD-4153-90CA-120E403F01B4}");
    EXPECT_EQ(IServiceRessource::NombreMethodes, 60);
    EXPECT_EQ(InterfacesServicesRessources().size(), 10u);
}

// Raises the lookup's "Service non recensé" for an empty list; the message names the GUID.
template <class I>
QString MessageGetterAbsent() {
    TListeProxiesServicesInvocables liste;
    try {
        ServiceDeLaBaseRequis<I>(liste);
    } catch (const Exception& e) {
        return e.Message();
    }
    // Reached only when the lookup raised nothing; the empty text then fails the caller's
    // comparison.
    return {};
}

TEST(InterfacesServices, AGetterOnABaseWithoutTheServiceRaisesServiceNonRecense) {
    EXPECT_EQ(MessageGetterAbsent<IServiceCalendrier>(),
              u"Service non recensé {62BE2A43-1FE8-4318-AA38-0DF373B03E58}");
    EXPECT_EQ(MessageGetterAbsent<IServiceCopieUtilisateur>(),
              u"Service non recensé {0C3EA7A0-D00A-45BA-92CC-E4CEFE52C2F0}");
    EXPECT_EQ(MessageGetterAbsent<IServiceParametresTemps>(),
              u"Service non recensé {E0D90961-E1A0-41D0-9355-705986110B28}");
}

// An interface of the test's own, with no method: the getter does not look at them.
struct IServiceEssaiGetter : virtual IInterface {
    ORV_INTERFACE_ID("{5E8A1C37-2D4B-4F96-8A0E-C3B7D91F2A64}");
};
ORV_INTERFACE_SANS_METHODES(IServiceEssaiGetter);

class TServiceEssaiGetter : public TServiceInvocable, public virtual IServiceEssaiGetter {
    ORV_INTERFACES(TServiceInvocable, IServiceEssaiGetter)
public:
    using TServiceInvocable::TServiceInvocable;
    void DeclarerProxies() override {
        EnregistrerProxy(IServiceEssaiGetter::IID, NouveauProxyAuto<IServiceEssaiGetter>(), 4);
    }
};

TEST(InterfacesServices, AGetterGivesTheRegisteredImplementationAndRefusesAnObjectWithoutTheInterface) {
    TListeProxiesServicesInvocables liste;
    auto* service = CreerServiceInvocable<TServiceEssaiGetter>(&liste);
    const Ref<IServiceEssaiGetter> essai = ServiceDeLaBaseRequis<IServiceEssaiGetter>(liste);
    // Both sides are brought to IInterface, so that the identity of the object is compared and not
    // the addresses of two of its parts.
    EXPECT_EQ(static_cast<IInterface*>(essai.get()),
              static_cast<IInterface*>(static_cast<IServiceEssaiGetter*>(service)));

    // The same object registered under another interface's GUID.
    liste.SetProxy(IServiceLettreType::IID, liste.GetProxy(IServiceEssaiGetter::IID));
    // The GUID is found this time, so the error is no longer "Service non recensé": it comes from
    // the cast of the object behind it.
    EXPECT_THROW(ServiceDeLaBaseRequis<IServiceLettreType>(liste), EInvalidCast);
    liste.Vider();
}

}  // namespace
