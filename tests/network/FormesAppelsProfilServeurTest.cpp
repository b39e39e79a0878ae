// The calls a data server makes on its controller's server-profile service, in the bytes
// of the method table the controller publishes (written here by hand): a controller
// that lays its calls out from that table reads them, Booleans included.
#include <gtest/gtest.h>

#include "support/InvocateurBoucleEssai.h"
#include "support/ServicesBaseUtilisateursFactices.h"

using namespace orv;
using namespace orv::test;

namespace {

int32_t IndiceProfilServeur(const char* AMethode) {
    return cNombreMethodesIInterface +
           DescInterface<IServiceProfilServeur>().IndiceMethode(QString::fromLatin1(AMethode));
}

}  // namespace

TEST(FormesAppelsProfilServeur, TheControllerReadsTheLoadedAndInServiceFlagsAsOneByte) {
    TListeProxiesServicesInvocables controleur;
    Ref<TServiceProfilServeurFactice> profils(Creer<TServiceProfilServeurFactice>());
    controleur.SetProxy(IServiceProfilServeur::IID, NouveauProxyAuto<IServiceProfilServeur>(Ref<IInterface>(
                                                        static_cast<IServiceProfilServeur*>(profils.get()))));

    // Bytes a data server that follows the table sends: the profile and the connection
    // (4 bytes each), the Boolean (1 byte), the host's name (its UTF-8 length, then it).
    QByteArray reponse = "inchangé";
    controleur.InvoquerViaProxy(IServiceProfilServeur::IID, IndiceProfilServeur("ModifierPlanningCharge"),
                                nullptr, QByteArray::fromHex("03000000 ffffff7f 01 04000000 50433132"), {},
                                reponse);
    controleur.InvoquerViaProxy(IServiceProfilServeur::IID, IndiceProfilServeur("ModifierPlanningEnService"),
                                nullptr, QByteArray::fromHex("03000000 ffffff7f 00"), {}, reponse);
    EXPECT_EQ(profils->Journal, (QStringList{u"ModifierPlanningCharge(3,2147483647,1,PC12)"_qs,
                                             u"ModifierPlanningEnService(3,2147483647,0)"_qs}));
    EXPECT_TRUE(reponse.isEmpty());  // nothing comes back from a procedure without outputs

    // This server's own calls take the same bytes, through the proxy it fetched.
    TListeProxiesServicesInvocables serveur;
    Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceProfilServeur>();
    auto* invocateur = Creer<TInvocateurBoucleEssai>(&controleur, 8);
    proxy->SetInvocateur(Ref<IInvocateurService>(static_cast<IInvocateurService*>(invocateur)));
    serveur.SetProxy(IServiceProfilServeur::IID, proxy);
    Ref<IServiceProfilServeur> distant = GetServiceProfilServeur(&serveur);
    ASSERT_TRUE(distant);
    distant->ModifierPlanningCharge(3, 0x7FFFFFFF, true, u"PC12"_qs);
    distant->ModifierPlanningEnService(3, 0x7FFFFFFF, false);
    ASSERT_EQ(invocateur->Requetes.size(), 2);
    EXPECT_EQ(invocateur->Requetes[0].toHex(' '),
              QByteArray("03 00 00 00 ff ff ff 7f 01 04 00 00 00 50 43 31 32"));
    EXPECT_EQ(invocateur->Requetes[1].toHex(' '), QByteArray("03 00 00 00 ff ff ff 7f 00"));
    EXPECT_EQ(invocateur->Reponses, (QList<QByteArray>{QByteArray(), QByteArray()}));
    EXPECT_EQ(profils->Journal.size(), 4);
    EXPECT_EQ(profils->Journal.mid(2), profils->Journal.mid(0, 2));
}
