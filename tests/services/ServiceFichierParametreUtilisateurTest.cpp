// Deleting a user's settings files beside the served base through its local service.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "network/ends/KxServeurDonnees.h"
#include "services/documents/ServiceFichierParametreUtilisateur.h"
#include "services/registry/InstanciateurBaseServeur.h"
#include "support/ContexteAppelEssai.h"
#include "support/ModeleFactice.h"
#include "support/NetBaseFactice.h"

using namespace orv;

namespace {

// The served base, loaded, and a call of user 5 running on it.
class ServiceFichierParametreUtilisateurTest : public ::testing::Test {
protected:
    // The order matters. InstancierBase fills BaseXi and NetBase, the call needs BaseXi, and the
    // service is looked up only once Net() reports a loaded base. A failed ASSERT here ends SetUp,
    // and the test body is then not run.
    void SetUp() override {
        test::DefinirInformationApplication(TypeVersion{10, 0, 5});
        Instanciateur->InstancierBase(0, BaseXi, NetBase);
        Appel.emplace(BaseXi.get(), 5u);
        Ref<IErreur> resultat;
        Net()->CreerBaseVide(Dossier.filePath(u"Planning.orv"_qs), {}, resultat);
        ASSERT_TRUE(Net()->EstChargee());
        Service = Supports<IServiceFichierParametreUtilisateur>(
            Net()->ProxiesLocaux()->GetService(IServiceFichierParametreUtilisateur::IID));
        ASSERT_TRUE(Service);
    }
    // Releases in the reverse order of SetUp: the service goes before the base it was obtained
    // from, and the call before BaseXi, whose raw pointer it was given.
    void TearDown() override {
        Service = nullptr;
        Appel.reset();
        NetBase.reset();
        BaseXi.reset();
    }
    TNetBase* Net() const { return dynamic_cast<TNetBase*>(NetBase.get()); }
    // QFile creates no missing folders, so mkpath comes first. The local QFile closes on return,
    // which leaves an empty file on disk for the service to find.
    QString CreerFichierVide(const QString& AChemin) const {
        QDir().mkpath(QFileInfo(AChemin).path());
        QFile f(AChemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return AChemin;
    }

    QTemporaryDir Dossier;
    Ref<TInstanciateurBaseServeur> Instanciateur{Creer<TInstanciateurBaseServeur>(nullptr)};
    std::unique_ptr<TBaseXi> BaseXi;
    std::unique_ptr<INetBaseListe> NetBase;
    Ref<IServiceFichierParametreUtilisateur> Service;
    std::optional<test::TAppelEssai> Appel;  // user 5's call on the served base
};

// The call belongs to user 5 and no server is registered here, so user 5 counts as connected and
// the deletion answers false. Both flags start at the opposite of what is expected, so a flag the
// service left untouched would fail the test.
TEST_F(ServiceFichierParametreUtilisateurTest, AConnectedUsersFileStays) {
    const QString fichier = CreerFichierVide(Net()->CheminFichierUtilisateur(0, 5));
    bool connecte = false, inexistant = true;
    EXPECT_FALSE(Service->SupprimerFichierParametreUtilisateur(5, connecte, inexistant));
    EXPECT_TRUE(connecte);
    EXPECT_FALSE(inexistant);
    EXPECT_TRUE(QFile::exists(fichier));
}

// With a server registered under IServeur, the same user 5 is no longer reported as connected and
// his print file goes. The first request must turn both flags to false, the second must turn
// inexistant back to true.
TEST_F(ServiceFichierParametreUtilisateurTest, ForTheServerAUserWithoutConnectionLosesHisFiles) {
    TAutorisationOrdresServeurDonnees autorisation;
    TKxServeurDonnees serveur(nullptr, autorisation);
    // The server is a local registered by its address, so the entry is taken out again before the
    // end of the body destroys it.
    TSingletonDictionnaireExtensions::AjouterExtension(IServeur::IID, static_cast<IServeur*>(&serveur));
    const QString impression = CreerFichierVide(Net()->CheminFichierImpressionUtilisateur(0, 5));
    bool connecte = true, inexistant = true;
    Service->SupprimerFichierParametreImpression(5, connecte, inexistant);
    EXPECT_FALSE(connecte);
    EXPECT_FALSE(inexistant);
    EXPECT_FALSE(QFile::exists(impression));
    // Asked again, the file is already gone.
    Service->SupprimerFichierParametreImpression(5, connecte, inexistant);
    EXPECT_TRUE(inexistant);
    TSingletonDictionnaireExtensions::SupprimerExtension(IServeur::IID);
}

// The call runs for user 5 and asks for user 6. The refusal comes as an EResultat exception
// instead of a false return, and the file must survive it.
TEST_F(ServiceFichierParametreUtilisateurTest, AnotherUsersFileNeedsAnAdministrator) {
    const QString fichier = CreerFichierVide(Net()->CheminFichierUtilisateur(0, 6));
    bool connecte = false, inexistant = false;
    EXPECT_THROW(Service->SupprimerFichierParametreUtilisateur(6, connecte, inexistant), EResultat);
    EXPECT_TRUE(QFile::exists(fichier));
}

}  // namespace
