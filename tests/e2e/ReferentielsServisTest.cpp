// The referential, establishment, print-format and mail-template services as clients
// reach them: over loopback, through the registry the served base hands out, on a
// generated planning.
#include <gtest/gtest.h>

#include "foundation/types/Resultat.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// A modifier creates a country and a town that refers to it, then is refused the country's
// deletion; a second user with consultation rights is refused a new label for that town. After
// each refusal the tables of the served base are read directly, to see that the rows are still as
// the modifier left them. The steps depend on one another: pays is needed to create the town, and
// lieu to attempt its renaming.
class ReferentielsServisTest : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, which therefore runs only with a
    // planning being served.
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    test::TBancServeurDonnees Banc;
};

TEST_F(ReferentielsServisTest, ACountryATownUsesIsRefusedToAModifierAndAConsultantChangesNothing) {
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    for (TProxyServiceInvocable* p :
         {client->Proxy<IServiceEtablissement>(), client->Proxy<IServiceGenreEtablissement>(),
          client->Proxy<IServiceFormatImpression>(), client->Proxy<IServiceMailType>(),
          client->Proxy<IServiceLibelleHeure>(), client->Proxy<IServiceModificationTraduction>(),
          client->Proxy<IServiceProvince>(), client->Proxy<IServiceProfession>(),
          client->Proxy<IServiceModaliteAdmission>(), client->Proxy<IServiceLienParente>()})
        EXPECT_TRUE(p);
    uint32_t pays = 0, lieu = 0;
    EXPECT_EQ(client->ClasseEtMessageRefus<IServicePays>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServicePays::Creer>(s, u"Terre lointaine"_qs, u"lointaine"_qs, u"TL"_qs, pays);
    }),
              QString());
    EXPECT_EQ(client->ClasseEtMessageRefus<IServiceLieu>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceLieu::Creer>(s, u"Bourg lointain"_qs, pays, lieu);
    }),
              QString());
    // The town created just above still names this country, which is what blocks the deletion.
    EXPECT_EQ(client->ClasseEtMessageRefus<IServicePays>(
                  [&](TProxyServiceInvocable& s) { AppelerDistant<&IServicePays::Supprimer>(s, pays); }),
              u"TResultatBaseSuppressionElementImpossible: Erreur(s) lors de la suppression d'un article"_qs);
    auto* tablePays = Banc.BaseServie()->ObjetRequis<TXiPays>();
    // Searched by name in the server's own table, so the check does not lean on the number the
    // client holds; trouve stays 0 if the row is gone.
    uint32_t trouve = 0;
    for (const uint32_t n : tablePays->ListeNumeros())
        if (tablePays->GetPointeurArticleExistant(n)->Nom == u"Terre lointaine") trouve = n;
    EXPECT_NE(trouve, 0u);

    // The account has to exist before a client can log in with it.
    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    auto lecteur = Banc.Client(u"LECTEUR"_qs, u"lecture"_qs);
    ASSERT_TRUE(lecteur);
    EXPECT_EQ(lecteur->ClasseEtMessageRefus<IServiceLieu>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceLieu::ModifierLibelle>(s, lieu, u"Renommé"_qs);
    }),
              u"TResultatBaseDroitsInsuffisants: Droits insuffisants"_qs);
    auto* lieux = Banc.BaseServie()->ObjetRequis<TXiLieu>();
    // Both checks count: a rename that went through would remove the old label and add the new
    // one.
    QStringList libelles;
    for (const uint32_t n : lieux->ListeNumeros()) libelles << lieux->GetPointeurArticleExistant(n)->Libelle;
    EXPECT_TRUE(libelles.contains(u"Bourg lointain"_qs));
    EXPECT_FALSE(libelles.contains(u"Renommé"_qs));
}

}  // namespace
}  // namespace orv
