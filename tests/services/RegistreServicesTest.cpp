/*
 * Exercises the registry of local services, first with three small services of its own, then with
 * the built-in table. Building a list runs the table's builders by rank; each service notes its
 * interface in a shared journal and registers its own proxy with a mask of client kinds. The tests
 * then query the list by identifier or by mask. The journal outlives the tests, so it has to be
 * cleared before building the list whose order is read.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServicePointNet.h"
#include "model/interfaces/ServicesPlanning.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/ProxyServiceLocal.h"
#include "services/frame/ServiceOV.h"
#include "services/registry/ProxiesServicesLocauxOV.h"
#include "support/BaseReferences.h"
#include "support/ServicesEssai.h"

using namespace orv;

namespace {

// A planning service, a common service and a server-only one, as the registry builds them.
QStringList& JournalRegistre() {
    // One journal for the whole process, since the services are built by the registry and cannot
    // be handed one.
    static QStringList journal;
    return journal;
}

// A planning interface, a common one and a server-only one of the test's own, with no method: the
// registry's behaviour is the same whatever the interfaces offer.
struct IRegistreEssaiCommun : virtual IInterface {
    ORV_INTERFACE_ID("{3B7E1C52-9A04-4D6F-8E21-5C0D9B7A4E13}");
};
ORV_INTERFACE_SANS_METHODES(IRegistreEssaiCommun);
struct IRegistreEssaiPlanning : virtual IInterface {
    ORV_INTERFACE_ID("{7A2C9E41-5B3D-4F08-9C6E-1D8B2F4A7E35}");
};
ORV_INTERFACE_SANS_METHODES(IRegistreEssaiPlanning);
struct IRegistreEssaiServeur : virtual IInterface {
    ORV_INTERFACE_ID("{D41F6A28-0C9B-4E73-A5D8-27E6B1C3F09A}");
};
ORV_INTERFACE_SANS_METHODES(IRegistreEssaiServeur);

// How a test service registers its interface.
enum class TEnregistrementEssai { Auto, SiAbsent, Local };

// The interface, the client mask and the manner of registering are template parameters, so the
// three services differ in nothing else.
template <class I, uint32_t Masque, TEnregistrementEssai Enregistrement>
class TServiceRegistreEssai : public TServiceOV, public virtual I {
    ORV_INTERFACES(TServiceOV, I)
public:
    TServiceRegistreEssai(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV)
        : TServiceOV(AListe, ANetBase, ABaseOV) {
        // Written on construction, so the journal gives the order in which services are built,
        // even for one that then registers nothing.
        JournalRegistre() << DescInterface<I>().Nom;
    }
    void DeclarerProxies() override {
        // Local gives a proxy that serves only callers in the process, SiAbsent keeps a proxy
        // already held for the interface, and Auto registers without that condition.
        if constexpr (Enregistrement == TEnregistrementEssai::Local)
            EnregistrerProxy(I::IID, NouveauProxyLocal<I>(), Masque);
        else if constexpr (Enregistrement == TEnregistrementEssai::SiAbsent)
            EnregistrerProxySiAbsent(I::IID, NouveauProxyAuto<I>(), Masque);
        else
            EnregistrerProxy(I::IID, NouveauProxyAuto<I>(), Masque);
    }
};
using TServiceRegistreJourFerie =
    TServiceRegistreEssai<IRegistreEssaiPlanning, cMasqueServicesPlanning, TEnregistrementEssai::Auto>;
// A common service registers its interface only when nothing holds it yet.
using TServiceRegistreRapport =
    TServiceRegistreEssai<IRegistreEssaiCommun, cMasqueTousClients, TEnregistrementEssai::SiAbsent>;
using TServiceRegistreFichierExterne =
    TServiceRegistreEssai<IRegistreEssaiServeur, cMasqueServeurSeul, TEnregistrementEssai::Local>;

// Gives each service class a plain function of the one signature the table can store.
template <class S>
void CreerServiceRegistre(TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase) {
    // The service's constructor takes the network base before the planning base, the reverse of
    // this function's parameters.
    CreerServiceInvocable<S>(&AListe, ANetBase, ABaseXiOV);
}

// Out of rank order on purpose: the registry builds by rank.
const TypeServiceLocalOV cTableRegistreEssai[] = {
    {21, "TServiceJourFerie", &CreerServiceRegistre<TServiceRegistreJourFerie>},
    {10, "TServiceRapportDImport", &CreerServiceRegistre<TServiceRegistreRapport>},
    {81, "TServiceFichierExterne", &CreerServiceRegistre<TServiceRegistreFichierExterne>},
};

// The empty table order makes a base without tables, which is enough for the test's services and
// leaves the built-in ones nothing to work on.
std::unique_ptr<TBaseXiOV> BaseRegistreEssai() {
    return TBaseXi::Creer<TBaseXiOV>(0, nullptr, TSchemaBaseXiOV(TOrdreBaseXiOV{}));
}

// Sorted, so that comparisons depend on which proxies are listed and not on their order.
QList<TGUID> Identifiants(const TypeTableauProxies& ATableau) {
    QList<TGUID> l;
    for (const auto& p : ATableau) l << p->GetIdentifiantService();
    std::sort(l.begin(), l.end());
    return l;
}
QList<TGUID> Tries(QList<TGUID> l) {
    std::sort(l.begin(), l.end());
    return l;
}

// The table gives ranks 21, 10 and 81; the journal must read 10, 21, 81, that is common, planning,
// server-only.
TEST(RegistreServicesLocaux, BuildsItsServicesInRankOrderEachRegisteringItself) {
    auto base = BaseRegistreEssai();
    JournalRegistre().clear();
    TProxiesServicesLocauxOV liste(base.get(), nullptr, cTableRegistreEssai);
    EXPECT_EQ(JournalRegistre(), (QStringList{u"IRegistreEssaiCommun"_qs, u"IRegistreEssaiPlanning"_qs,
                                              u"IRegistreEssaiServeur"_qs}));
    const Ref<IRegistreEssaiPlanning> calendrier = ServiceDeLaBaseRequis<IRegistreEssaiPlanning>(liste);
    EXPECT_TRUE(calendrier);
    // The cast goes from the interface back to the service object, to check that it received the
    // base given to the list.
    EXPECT_EQ(dynamic_cast<TServiceOV*>(calendrier.get())->BaseOV(), base.get());
    // Emptied while the base its services point to still exists.
    liste.Vider();
}

TEST(RegistreServicesLocaux, ListsProxiesToAClientKindByTheirMasks) {
    auto base = BaseRegistreEssai();
    TProxiesServicesLocauxServeurOV liste(base.get(), nullptr, cTableRegistreEssai);
    const TGUID calendrier = IRegistreEssaiPlanning::IID, rapport = IRegistreEssaiCommun::IID,
                fichiers = IRegistreEssaiServeur::IID, gestion = IServiceGestionProxies::IID,
                web = IServicePointNet::IID;  // the server's list's own, under mask 4
    // The planning and common services match mask 4 along with the list's own web service; the
    // server-only one does not.
    EXPECT_EQ(Identifiants(liste.TableauProxies(4)), Tries({calendrier, rapport, web}));
    EXPECT_EQ(Identifiants(liste.TableauProxies(cTypeClientInterlocuteurServeur)),
              Tries({calendrier, rapport, web}));
    // The common service's mask covers all client kinds, so it alone is offered to a users' base.
    EXPECT_EQ(Identifiants(liste.TableauProxies(cTypeClientBaseUtilisateurs)), Tries({rapport}));
    // All bits set reveals the two proxies that none of the client kinds above was given.
    EXPECT_EQ(Identifiants(liste.TableauProxies(0xFFFFFFFFu)),
              Tries({calendrier, rapport, fichiers, gestion, web}));
    // A zero mask shares no bit with any proxy.
    EXPECT_TRUE(liste.TableauProxies(0).empty());
    // The mask never restricts a caller that names the GUID.
    EXPECT_TRUE(ServiceDeLaBaseRequis<IRegistreEssaiServeur>(liste));
    EXPECT_TRUE(liste.GestionDonneesAnnexes());
    liste.Vider();
}

TEST(RegistreServicesLocaux, ACommonServiceBuiltAgainRegistersNothing) {
    auto base = BaseRegistreEssai();
    TProxiesServicesLocauxOV liste(base.get(), nullptr, cTableRegistreEssai);
    // Kept to compare identity: the second build must leave this very proxy in place, and the
    // total must stay at three.
    const Ref<IProxyServiceInvocable> premier = liste.GetProxy(IRegistreEssaiCommun::IID);
    CreerServiceInvocable<TServiceRegistreRapport>(&liste, nullptr, base.get());
    EXPECT_EQ(liste.GetProxy(IRegistreEssaiCommun::IID), premier);
    EXPECT_EQ(liste.TableauProxies(0xFFFFFFFFu).size(), 3u);
    liste.Vider();
}

TEST(RegistreServicesLocaux, AServerOnlyProxyRefusesRemoteInvocation) {
    auto base = BaseRegistreEssai();
    TProxiesServicesLocauxOV liste(base.get(), nullptr, cTableRegistreEssai);
    QByteArray reponse;
    try {
        liste.InvoquerViaProxy(IRegistreEssaiServeur::IID, 3, nullptr, {}, {}, reponse);
        // Reached only if the call was not refused.
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"L'invocation à distance n'est pas autorisée pour ce type de service");
    }
    liste.Vider();
}

// The services are built in a fixed order, one rank each: the parameter services, the
// messaging and import records, then every other kind in the alphabetical order of its
// class, and the users' settings files last.
TEST(RegistreServicesLocaux, TheBuiltInTableGivesEachServiceItsOwnRankInTheFixedOrder) {
    const auto table = ServicesLocauxOV();
    ASSERT_EQ(table.size(), 80u);
    // Position i holds rank i + 1, which is what lets the next helper find rank 10 at index 9.
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].Rang, int32_t(i + 1)) << table[i].Classe;
    const auto nom = [&](int32_t ARang) { return QString::fromLatin1(table[size_t(ARang - 1)].Classe); };
    // The last comparison is 78 with 79: rank 80 stands outside the alphabetical run. The order is
    // that of character codes, so capitals come before small letters and TServiceTD sorts before a
    // name such as TServiceTests.
    for (int32_t r = 15; r < 79; ++r) EXPECT_LT(nom(r), nom(r + 1));
    EXPECT_EQ(nom(10), u"TServiceRapportDImport"_qs);
    EXPECT_EQ(nom(14), u"TServiceSourceImportAuto"_qs);
    EXPECT_EQ(nom(77), u"TServiceTD"_qs);
    EXPECT_EQ(nom(80), u"TServiceFichierParametreUtilisateur"_qs);
}

// A built-in service is created only if the base holds its table: with two tables, two of the
// eighty services are listed.
TEST(RegistreServicesLocaux, APlanningBaseGetsItsCalendarAndCivilityServices) {
    test::TBaseReferences b{{"TXiCalendrier", "TXiCivilite"}};
    TProxiesServicesLocauxOV liste(b.Base.get(), nullptr);
    for (const TGUID& id : {IServiceCalendrier::IID, IServiceCivilite::IID})
        EXPECT_EQ(liste.GetProxy(id)->GetTypeDeClient(), cMasqueServicesPlanning);
    EXPECT_EQ(Identifiants(liste.TableauProxies(cMasqueServicesPlanning)),
              Tries({IServiceCalendrier::IID, IServiceCivilite::IID}));
    liste.Vider();

    // Without their tables, nothing is built.
    auto vide = BaseRegistreEssai();
    TProxiesServicesLocauxOV rien(vide.get(), nullptr);
    EXPECT_TRUE(rien.TableauProxies(cMasqueTousClients).empty());
}

}  // namespace
