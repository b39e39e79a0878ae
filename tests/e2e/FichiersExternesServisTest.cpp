// The served base's documents as clients reach them: read through the server-side
// interface over loopback, never through the server's own external-files service.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDirIterator>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "peers/controller/ServicesBaseUtilisateursEssai.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

class FichiersExternesServisTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    // A document stored by the server itself; its row's number.
    uint32_t Stocker(const QString& ANom, const QByteArray& AOctets) {
        const Ref<IServiceFichierExterne> service =
            ServiceDeLaBase<IServiceFichierExterne>(Banc.BaseServie()->ProxiesServices());
        if (!service) return 0;
        auto flux = CreerPossede<TFluxSerialisable>(false);
        flux->Flux().Charger(AOctets);
        uint32_t n = 0;
        service->CreerFichier(ANom, GFEX_DocumentJoint, flux.get(), n);
        return n;
    }
    // The document's content as the client reads it; the refusal's message otherwise.
    static QString Lire(test::TClientEssai& AClient, uint32_t n, QByteArray& AOctets) {
        TProxyServiceInvocable* proxy = AClient.Proxy<IServiceFichierExterneServeur>();
        if (!proxy) return u"pas de service"_qs;
        TFluxSerialisable* flux = nullptr;
        try {
            AppelerDistant<&IServiceFichierExterneServeur::GetStreamFichierServeur>(*proxy, n, flux);
        } catch (const Exception& e) {
            return e.Message();
        }
        const Possede<TFluxSerialisable> garde(flux);
        AOctets = flux ? flux->Flux().Donnees() : QByteArray("<nil>");
        return {};
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(FichiersExternesServisTest, ClientsReadAStoredDocumentOfEveryLevel) {
    const uint32_t n = Stocker(u"programme\\semestre 1.pdf"_qs, QByteArray(70000, 'p') + "fin");
    ASSERT_NE(n, 0u);
    // The document and the folder made for it are the server's user's alone.
    QDirIterator it(Banc.Dossier.path(), {u"semestre 1.pdf"_qs}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    const QString fichier = it.next();
    EXPECT_EQ(QFileInfo(fichier).dir().dirName(), u"programme"_qs);
    const auto mode = [](const QString& AChemin) {
        struct stat st {};
        return ::stat(QFile::encodeName(AChemin).constData(), &st) == 0 ? st.st_mode & 0777 : 0u;
    };
    EXPECT_EQ(mode(fichier), 0600u);
    EXPECT_EQ(mode(QFileInfo(fichier).absolutePath()), 0700u);
    auto modificateur = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                                    QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(modificateur);
    QByteArray octets;
    EXPECT_EQ(Lire(*modificateur, n, octets), QString());
    EXPECT_EQ(octets, QByteArray(70000, 'p') + "fin");

    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    auto lecteur = Banc.Client(u"LECTEUR"_qs, u"lecture"_qs);
    ASSERT_TRUE(lecteur);
    octets.clear();
    EXPECT_EQ(Lire(*lecteur, n, octets), QString());
    EXPECT_EQ(octets.size(), 70003);
    // A row that is not there is told so.
    EXPECT_NE(Lire(*lecteur, n + 1000, octets), QString());
}

// Access to the planning is a group of its profile: a user the users base knows but no
// group of the served planning holds is refused at login, so no call of its reaches the
// planning's documents.
TEST_F(FichiersExternesServisTest, AUserWithoutAccessToTheBaseIsRefusedAtLogin) {
    ASSERT_NE(Stocker(u"reglement.pdf"_qs, QByteArray("r")), 0u);
    Banc.Controleur->AppliquerChangements([&](test::TChangementsBaseUtilisateursEssai& c) {
        TypeUtilisateur u;
        c.Base.Utilisateurs()->InitialiserArticle(&u);
        u.GenreUtilisateur = GU_Standard;
        u.Nom = u"SANSACCES"_qs;
        u.LoginUtilisateur.DepuisChaine(u"SANSACCES"_qs);
        u.MotDePasse.SetValeur(u"sans"_qs);
        c.Ajouter(*c.Base.Utilisateurs(), u);
    });
    test::TClientEssai client(Banc.Serveur->PortEcoute());
    ASSERT_TRUE(client.Connecter());
    const auto reponse = client.Loguer(u"SANSACCES"_qs, u"sans"_qs, DemandeAutomatique);
    ASSERT_TRUE(reponse);
    EXPECT_EQ(reponse->first, uint8_t(NonAutorise));
    EXPECT_EQ(reponse->second, uint8_t(GroupeInconnu));
}

TEST_F(FichiersExternesServisTest, TheServersOwnServiceIsRefusedToAClientWithItsText) {
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    // Not offered to clients; called all the same by its GUID over the base's link.
    EXPECT_EQ(client->Proxy<IServiceFichierExterne>(), nullptr);
    TProxyServiceInvocable* serveur = client->Proxy<IServiceFichierExterneServeur>();
    ASSERT_TRUE(serveur);
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceFichierExterne>();
    proxy->SetIdentifiantService(IServiceFichierExterne::IID);
    proxy->SetInvocateur(serveur->GetInvocateur());
    auto* distant = dynamic_cast<TProxyServiceInvocable*>(proxy.get());
    ASSERT_TRUE(distant);
    QString message;
    try {
        AppelerDistant<&IServiceFichierExterne::SupprimerFichiersObsoletes>(*distant);
    } catch (const Exception& e) {
        message = e.Message();
    }
    EXPECT_EQ(message, "L'invocation à distance n'est pas autorisée pour ce type de service");
}

}  // namespace
}  // namespace orv
