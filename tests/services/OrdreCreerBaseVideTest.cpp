// The test builds' order that replaces the served base by an empty one, sent over loopback
// by logged-in clients.
#include <gtest/gtest.h>

#include <QFile>
#include <QScopeGuard>

#include "basefiles/essais/OrdreCreerBaseVide.h"
#include "foundation/runtime/Extensions.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/FichierExterne.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "services/registry/InstanciateurBaseServeur.h"
#include "support/NetBaseFactice.h"

using namespace orv;
using namespace orv::test;

namespace {

// Runs the server and its clients in one process: an order leaves through a client's interlocutor,
// and the assertions then read the served base directly through Servie() and Temps().
class OrdreCreerBaseVideTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeclarerOrdreCreerBaseVide();
        ASSERT_TRUE(Banc.Pret());
        // The server is made known before base 0 is instantiated, since a base numbered 0 attaches
        // itself to the registered server when it is made.
        TSingletonDictionnaireExtensions::AjouterExtension(IServeur::IID,
                                                           static_cast<IServeur*>(Banc.Serveur.get()));
        // The order puts its BaseVideTests.orv in this folder, the bench's own, beside the
        // Planning.orv that is served first.
        TOrdreCreerBaseVide::SetDossierBaseTests(Banc.Dossier.path());
        ListeNetBasesGlobale().SetInstanciateurBase(Instanciateur.get());
        auto* base = dynamic_cast<TNetBase*>(ListeNetBasesGlobale().Instancier(0));
        ASSERT_NE(base, nullptr);
        DefinirInformationApplication(TypeVersion{10, 0, 5});
        Ref<IErreur> resultat;
        base->CreerBaseVide(Banc.Dossier.filePath(u"Planning.orv"_qs), {}, resultat);
        // The peers speak as usual only without it.
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
        ASSERT_TRUE(base->EstChargee());
    }
    // The base is released while its instantiator is still in place, and the server is withdrawn
    // after it. The application information is removed here too because the cache test defines it
    // again after SetUp has removed it.
    void TearDown() override {
        TOrdreCreerBaseVide::OublierCache();
        TOrdreCreerBaseVide::SetDossierBaseTests({});
        LibererNetBase(0);
        ListeNetBasesGlobale().SetInstanciateurBase(nullptr);
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
        TSingletonDictionnaireExtensions::SupprimerExtension(IServeur::IID);
    }
    // Gives null when the connection fails, when no answer to the login comes, or when its code is
    // not LoginOk. Callers have to assert the result before using it.
    std::unique_ptr<TClientEssai> Client(const QString& ALogin, const QString& AMotDePasse) {
        auto c = std::make_unique<TClientEssai>(Banc.Serveur->PortEcoute());
        if (!c->Connecter()) return nullptr;
        const auto r = c->Loguer(ALogin, AMotDePasse);
        if (!r || r->second != LoginOk) return nullptr;
        return c;
    }
    std::unique_ptr<TClientEssai> Superviseur() {
        return Client(u"SPR"_qs, QString::fromUtf16(MotDePasseSuperviseurEssai));
    }
    static void Envoyer(TClientEssai& AClient, TOrdreCreerBaseVide& AOrdre) {
        // The order lets go of the client's interlocutor when sent: the client may go first.
        AOrdre.SetInterlocuteur(AClient.Interlocuteur());
        // The guard also runs when Executer throws, which is what the refusal tests expect.
        const auto lacher = qScopeGuard([&AOrdre] { AOrdre.SetInterlocuteur(nullptr); });
        AOrdre.Executer(TComportementSynchrone::Classe(), 0);
    }
    // Looks base 0 up at each call instead of keeping a pointer, so that the tests see the base
    // served after an order and not the one before it.
    static TSupNetBaseServeur* Servie() { return dynamic_cast<TSupNetBaseServeur*>(NetBaseDeNumero(0)); }
    static TParametresTemps& Temps() { return *Servie()->BaseXiOV()->Objet<TParametresTemps>(); }

    TBancServeurDonnees Banc;
    Ref<TInstanciateurBaseServeur> Instanciateur{Creer<TInstanciateurBaseServeur>(nullptr)};
};

TEST_F(OrdreCreerBaseVideTest, TheSupervisorGetsAnEmptyBaseWithTheParametersSent) {
    auto client = Superviseur();
    ASSERT_TRUE(client);
    TOrdreCreerBaseVide o;
    o.Parametrage = Ref<TSupParametrageCreationBase>(Creer<TSupParametrageCreationBase>());
    // 62 is 2+4+8+16+32, bits 1 to 5, one for each day. The default 126 checked further down adds
    // bit 6, so a sixth day.
    o.Parametrage->JoursOuvres = 62;  // Monday to Friday
    o.Parametrage->PlacesParHeure = 4;
    o.Parametrage->HeuresParJour = 8;
    Envoyer(*client, o);
    ASSERT_NE(Servie(), nullptr);
    EXPECT_TRUE(Servie()->EstChargee());
    EXPECT_EQ(Servie()->GetCheminFichier(), Banc.Dossier.filePath(u"BaseVideTests.orv"_qs));
    EXPECT_TRUE(QFile::exists(Banc.Dossier.filePath(u"BaseVideTests.orv"_qs)));
    EXPECT_EQ(Temps().HeuresParJour(), 8);
    // 4 places per hour over 8 hours make 32 places in a day.
    EXPECT_EQ(Temps().PlacesParJour(), 32);
    EXPECT_EQ(Temps().JoursOuvres()->Valeur(), 62);
    // Without parameters, the defaults; the base is served again to the next request.
    TOrdreCreerBaseVide parDefaut;
    Envoyer(*client, parDefaut);
    EXPECT_EQ(Temps().PlacesParJour(), 20);
    EXPECT_EQ(Temps().JoursOuvres()->Valeur(), 126);
}

TEST_F(OrdreCreerBaseVideTest, AnyoneButTheSupervisorAndAnyOtherBaseAreRefused) {
    const QString avant = Servie()->GetCheminFichier();
    auto modification =
        Client(QString::fromUtf16(LoginModificationEssai), QString::fromUtf16(MotDePasseModificationEssai));
    ASSERT_TRUE(modification);
    TOrdreCreerBaseVide o;
    EXPECT_THROW(Envoyer(*modification, o), Exception);
    auto superviseur = Superviseur();
    ASSERT_TRUE(superviseur);
    // Same order, now from the supervisor: the base number alone can cause this second refusal.
    o.NumeroBase = 1;
    EXPECT_THROW(Envoyer(*superviseur, o), Exception);
    // Neither refusal touched the served base, which is still the one SetUp created.
    EXPECT_EQ(Servie()->GetCheminFichier(), avant);
}

TEST_F(OrdreCreerBaseVideTest, TheCacheBringsTheTestBaseBackAndRefusesAnotherBase) {
    auto client = Superviseur();
    ASSERT_TRUE(client);
    // Logged in: the bases read back are of this version.
    DefinirInformationApplication(TypeVersion{10, 0, 5});
    TOrdreCreerBaseVide o;
    o.AvecCache = true;
    Envoyer(*client, o);
    TXiFichierExterne* table = Servie()->BaseXiOV()->Objet<TXiFichierExterne>();
    TypeFichierExterne a;
    table->InitialiserArticle(&a);
    a.Genre = 1;
    a.CheminRelatif = u"a.txt"_qs;
    // The row is added in memory only, to mark the served base as changed: it tells a base read
    // back from one that was left as it was.
    table->AjouterArticle(a);
    ASSERT_EQ(table->NombreArticles(), 1);
    Envoyer(*client, o);  // read back from the cache
    // The table is fetched again, as the pointer taken before the second order belongs to the
    // content that was replaced. No row left means that the cached empty base came back.
    EXPECT_EQ(Servie()->BaseXiOV()->Objet<TXiFichierExterne>()->NombreArticles(), 0);
    EXPECT_EQ(Servie()->GetCheminFichier(), Banc.Dossier.filePath(u"BaseVideTests.orv"_qs));

    // The cache would overwrite another served base: the server must be restarted.
    Ref<IErreur> resultat;
    // The other base is put in service directly on the server, without the order, so the cache
    // still stands for BaseVideTests.orv when the next order arrives.
    Servie()->Decharger();
    Servie()->CreerBaseVide(Banc.Dossier.filePath(u"Autre.orv"_qs), {}, resultat);
    EXPECT_THROW(Envoyer(*client, o), Exception);
    // The refusal comes before anything is replaced: Autre.orv is still served.
    EXPECT_EQ(Servie()->GetCheminFichier(), Banc.Dossier.filePath(u"Autre.orv"_qs));
}

}  // namespace
