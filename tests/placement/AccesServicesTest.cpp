/*
 * Checks three separate areas: finding a service through a list of proxies, generating names for
 * copies, and reading the documents attached to a resource. For the first, a stub service is
 * wrapped in a proxy, stored under an interface identifier and looked up again by interface type.
 * The name tests drive one generator through several Init calls, each of which starts a new
 * series. The document tests insert a file row and a document row that refers to it, then query
 * them by resource or by document number.
 */
#include <gtest/gtest.h>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/DocumentsJoints.h"
#include "model/planning/FichierExterne.h"
#include "placement/model/DocumentJoint.h"
#include "support/FixturePoser.h"

namespace orv {
namespace {

// A proxy that only holds its local service.
class TProxyLocalAccesTest : public TProxyServiceInvocable {
    ORV_CLASSE(TProxyLocalAccesTest, TProxyServiceInvocable)
public:
    void Invoquer(int32_t, IInterface*, const QByteArray&, QByteArray&, TPoigneeAppel) override {}
};

class TServiceClasseAccesTest : public TObjetInterfacable, public virtual IServiceClasse {
    ORV_INTERFACES(TObjetInterfacable, IServiceClasse)
public:
    TServiceClasseAccesTest() : TObjetInterfacable(true) {}
    void Creer(const QString&, const QString&, uint32_t, TNumero<TXiRessource>& ANumeroCree) override {
        // The fixed 7 lets the test prove that a call made through the looked-up reference reached
        // this object.
        ANumeroCree = 7;
    }
};

// Wraps the service in a new proxy and stores it under the given identifier. Nothing here compares
// the identifier with the interfaces of the service, and the last step of the lookup test relies
// on that.
void RecenserAccesTest(TListeProxiesServicesInvocables& AListe, const TGUID& AIdentifiant,
                       Ref<IInterface> AService) {
    Ref<TProxyLocalAccesTest> proxy(Creer<TProxyLocalAccesTest>());
    proxy->SetService(AService);
    AListe.SetProxy(AIdentifiant, Ref<IProxyServiceInvocable>(proxy.get()));
}

TEST(AccesServices, ServiceAbsentDonneNilEtServiceRecenseEstTrouve) {
    TListeProxiesServicesInvocables liste;
    // An empty list and a null list both give an empty reference, not an exception.
    EXPECT_FALSE(ServiceDeLaBase<IServiceClasse>(&liste));
    EXPECT_FALSE(ServiceDeLaBase<IServiceClasse>(nullptr));
    EXPECT_FALSE(ServiceDeLaBase<IServiceDocumentJoint>(&liste));

    Ref<TServiceClasseAccesTest> service(Creer<TServiceClasseAccesTest>());
    RecenserAccesTest(liste, IServiceClasse::IID,
                      Ref<IInterface>(static_cast<IServiceClasse*>(service.get())));
    const Ref<IServiceClasse> classe = ServiceDeLaBase<IServiceClasse>(&liste);
    ASSERT_TRUE(classe);
    TNumero<TXiRessource> n;
    classe->Creer({}, {}, 0, n);
    EXPECT_EQ(n, 7u);
    // Registering one service leaves the others absent, so this lookup still gives an empty
    // reference.
    EXPECT_FALSE(ServiceDeLaBase<IServiceGroupe>(&liste));

    // registered under another service's identifier: the cast raises
    RecenserAccesTest(liste, IServiceSalle::IID,
                      Ref<IInterface>(static_cast<IServiceClasse*>(service.get())));
    EXPECT_THROW(ServiceDeLaBase<IServiceSalle>(&liste), EInvalidCast);
}

TEST(NomCopie, NomsSuccessifs) {
    TNomCopie nom;
    // The 100 limits the length of the result and the 3 limits the number of tries. With false as
    // last argument the first copy bears no number and the second starts at (2).
    nom.Init(QStringLiteral("Math"), {}, {}, 100, 3, false);
    EXPECT_EQ(nom.ProchainNomDestination(), u"Math - Copie");
    EXPECT_EQ(nom.ProchainNomDestination(), u"Math - Copie  (2)");
    // Two names out of three have been asked for, so the limit is reached only after the next
    // call.
    EXPECT_FALSE(nom.NombreMaximalEssaiAtteint());
    EXPECT_EQ(nom.ProchainNomDestination(), u"Math - Copie  (3)");
    EXPECT_TRUE(nom.NombreMaximalEssaiAtteint());

    // Init also resets the count of tries. With true the suffix is just a number, starting at (1).
    nom.Init(QStringLiteral("Math"), {}, {}, 100, 3, true);
    EXPECT_EQ(nom.ProchainNomDestination(), u"Math (1)");
    EXPECT_EQ(nom.ProchainNomDestination(), u"Math (2)");

    // With a limit of 15, the 9 characters of " - Copie " leave 6 for the name, hence ABCDEF. The
    // second try also needs the 4 of " (2)", which leaves 2, hence AB.
    nom.Init(QStringLiteral("ABCDEFGHIJ"), {}, {}, 15, 3, false);
    EXPECT_EQ(nom.ProchainNomDestination(), u"ABCDEF - Copie");
    EXPECT_EQ(nom.ProchainNomDestination(), u"AB - Copie  (2)");  // the suffix stays whole

    // The fixed parts need 9 + 4 = 13 characters, more than the 12 allowed, so even the first name
    // is empty.
    nom.Init(QStringLiteral("Math"), {}, {}, 12, 3, false);  // below " - Copie " + 4
    EXPECT_EQ(nom.ProchainNomDestination(), u"");
    nom.Init({}, {}, {}, 100, 3, false);
    EXPECT_EQ(nom.ProchainNomDestination(), u"");
    // Leading spaces are dropped but the trailing tab stays in the name.
    nom.Init(QStringLiteral("  X\t"), {}, {}, 100, 3, true);
    EXPECT_EQ(nom.ProchainNomDestination(), u"X\t (1)");
}

struct DocumentJointTest : test::FixturePoser {
    // Adds the file row first because the document row stores its number. The name goes in only
    // through the relative path, so reading it back depends on that path. The size is ten times
    // the length of the name, which gives 60 for "cv.pdf".
    uint32_t Document(uint32_t ARessource, const QString& ANom) {
        auto* fichiers = B->ObjetRequis<TXiFichierExterne>();
        auto* documents = B->ObjetRequis<TXiDocumentJoint>();
        TypeFichierExterne f;
        fichiers->InitialiserArticle(&f);
        f.Genre = cGenreFichierDocumentJoint;
        f.CheminRelatif = documents->GetCheminRelatif(ARessource, ANom);
        f.Taille = 10 * ANom.size();
        TypeDocumentJoint d;
        documents->InitialiserArticle(&d);
        d.NumeroRessource = ARessource;
        d.NumeroFichierExterne = fichiers->AjouterArticle(f);
        return documents->AjouterArticle(d);
    }
};

TEST_F(DocumentJointTest, DocumentsDUneRessource) {
    const uint32_t prof = F.Professeur();
    const uint32_t autre = F.Professeur();
    const uint32_t d1 = Document(prof, QStringLiteral("cv.pdf"));
    Document(prof, QStringLiteral("notes.txt"));
    EXPECT_EQ(TDocumentJoint::ListeDocumentsJointsDeRessource(*B, prof).size(), 2u);
    EXPECT_EQ(TDocumentJoint::StrDocumentsJointsRessourceNumero(*B, prof), u"cv.pdf, notes.txt");
    EXPECT_EQ(TDocumentJoint::StrDocumentsJointsRessourceNumero(*B, autre), u"");
    EXPECT_EQ(TDocumentJoint::StrNomDocument(*B, d1), u"cv.pdf");
    EXPECT_EQ(TDocumentJoint::TailleFichier(*B, d1), 60);
    EXPECT_GE(TDocumentJoint::RangDocumentJoint(*B, d1), 1);
    // A number without a row gives an empty name instead of an error.
    EXPECT_EQ(TDocumentJoint::StrNomDocument(*B, 99999), u"");
    EXPECT_TRUE(TDocumentJoint::IlYAUnDocumentJointDeProfesseurEtNom(*B, prof, QStringLiteral("cv.pdf")));
    // The same file name under another resource is no match: both the resource and the name must
    // agree.
    EXPECT_FALSE(TDocumentJoint::IlYAUnDocumentJointDeProfesseurEtNom(*B, autre, QStringLiteral("cv.pdf")));
}

}  // namespace
}  // namespace orv
