// The documents and programme services as clients reach them: over loopback, through the
// registry the served base hands out, on a generated planning whose documents go to the
// bench's temporary folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "foundation/runtime/Chemins.h"
#include "foundation/types/Resultat.h"
#include "model/interfaces/ServicesPlanning.h"
#include "model/planning/DocumentsJoints.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Programmes.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

class DocumentsProgrammesServisTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
        Client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                             QString::fromUtf16(test::MotDePasseModificationEssai));
        ASSERT_TRUE(Client);
        Professeur = Premiere(TypeGenreRessource::Professeur);
        ASSERT_NE(Professeur, 0u);
    }
    template <class T>
    T* Table() const {
        return Banc.BaseServie()->ObjetRequis<T>();
    }
    uint32_t Premiere(TypeGenreRessource AGenre) const {
        auto* ressources = Table<TXiRessource>();
        for (const uint32_t n : ressources->ListeNumeros())
            if (ressources->GetPointeurArticleExistant(n)->Genre == AGenre) return n;
        return 0;
    }
    // "class: message" of the refusal; empty when the call went through.
    template <class I, class F>
    QString Refus(F&& AAppel) {
        TProxyServiceInvocable* service = Client->Proxy<I>();
        if (!service) return u"pas de service"_qs;
        try {
            AAppel(*service);
        } catch (EResultat& e) {
            const auto* r = dynamic_cast<const TResultat*>(e.GetResultat().get());
            return (r ? r->ClassName() : u"EResultat"_qs) + u": "_qs + e.Message();
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }
    // A document of AOctets sent under ANom; its number, 0 when refused (AMessage says why).
    uint32_t Envoyer(uint32_t ARessource, const QString& ANom, const QByteArray& AOctets, uint32_t AContenu,
                     QString& AMessage) {
        auto flux = CreerPossede<TFluxSerialisable>(false);
        flux->Flux().Charger(AOctets);
        uint32_t n = 0;
        AMessage = Refus<IServiceDocumentJoint>([&](TProxyServiceInvocable& s) {
            AppelerDistant<&IServiceDocumentJoint::Creer>(s, ARessource, ANom, ANom, flux.get(), AContenu, n);
        });
        return n;
    }
    QByteArray Relire(uint32_t ADocument) {
        TProxyServiceInvocable* proxy = Client->Proxy<IServiceDocumentJointServeur>();
        if (!proxy) return "<pas de service>";
        TFluxSerialisable* flux = nullptr;
        AppelerDistant<&IServiceDocumentJointServeur::RecupererDocumentJointClient>(*proxy, ADocument, flux);
        const Possede<TFluxSerialisable> garde(flux);
        return flux ? flux->Flux().Donnees() : QByteArray("<nil>");
    }
    uint32_t NouveauProgramme(const QString& ANom) {
        uint32_t p = 0;
        EXPECT_EQ(Refus<IServiceProgramme>([&](TProxyServiceInvocable& s) {
                      AppelerDistant<&IServiceProgramme::Creer>(s, Professeur, ANom, p);
                  }),
                  QString());
        return p;
    }
    uint32_t NouveauContenu(uint32_t AProgramme, const QString& ANom) {
        uint32_t c = 0;
        EXPECT_EQ(Refus<IServiceProgrammeContenu>([&](TProxyServiceInvocable& s) {
                      AppelerDistant<&IServiceProgrammeContenu::Creer>(s, AProgramme, ANom, c);
                  }),
                  QString());
        return c;
    }
    std::vector<std::pair<QString, int32_t>> Contenus(uint32_t AProgramme) const {
        std::vector<std::pair<QString, int32_t>> liste;
        auto* contenus = Table<TXiProgrammeContenu>();
        for (const uint32_t c : contenus->GetContenusDuProgramme(AProgramme))
            liste.emplace_back(contenus->GetPointeurArticleExistant(c)->Nom,
                               contenus->GetPointeurArticleExistant(c)->NoOrdre);
        return liste;
    }

    test::TBancServeurDonnees Banc;
    std::unique_ptr<test::TClientEssai> Client;
    uint32_t Professeur = 0;
};

TEST_F(DocumentsProgrammesServisTest, ADocumentComesBackByteForByteAndAProtectedResourceWritesNoFile) {
    const QByteArray octets = QByteArray(70000, '\x01') + QByteArray("\0fin\xff", 5);
    QString message;
    // A browser's full path keeps its last part only.
    const uint32_t d = Envoyer(Professeur, u"C:\\Mes documents\\plan/cours.pdf"_qs, octets, 0, message);
    ASSERT_EQ(message, QString());
    ASSERT_NE(d, 0u);
    EXPECT_EQ(Relire(d), octets);
    const TypeDocumentJoint& document = *Table<TXiDocumentJoint>()->GetPointeurArticleExistant(d);
    EXPECT_EQ(Table<TXiFichierExterne>()->GetPointeurArticleExistant(document.NumeroFichierExterne)->CheminRelatif,
              QString::number(Professeur) + u"\\cours.pdf"_qs);
    // Content 0: no link.
    EXPECT_TRUE(Table<TXiRelationDocumentJoint>()->GetRelationsDuDocument(d).empty());

    // Teachers are never protected: a protected room stands for the resource here.
    const uint32_t salle = Premiere(TypeGenreRessource::Salle);
    ASSERT_NE(salle, 0u);
    TypeRessource r = *Table<TXiRessource>()->GetPointeurArticleExistant(salle);
    r.Protection = TypeProtectionAcces::AccesProtege;
    r.Proprietaire = 0;
    Table<TXiRessource>()->ModifierArticle(salle, &r);
    const int32_t fichiers = Table<TXiFichierExterne>()->NombreArticles();
    EXPECT_EQ(Envoyer(salle, u"reglement.pdf"_qs, "r", 0, message), 0u);
    EXPECT_EQ(message, u"TResultatBaseArticleProtege: Article protégé"_qs);
    EXPECT_EQ(Table<TXiFichierExterne>()->NombreArticles(), fichiers);
    QDir docJoint(Banc.Dossier.path());
    EXPECT_TRUE(docJoint.entryList({u"reglement.pdf"_qs}, QDir::Files).isEmpty());
    // A name that leads out of its folder is refused before any file is written.
    EXPECT_EQ(Envoyer(Professeur, u"..\\"_qs, "x", 0, message), 0u);
    EXPECT_NE(message, QString());
    EXPECT_EQ(Table<TXiFichierExterne>()->NombreArticles(), fichiers);
}

TEST_F(DocumentsProgrammesServisTest, ContentsKeepTheirRanksAndAProgrammeGoesWithEverythingItHolds) {
    const uint32_t p = NouveauProgramme(u"Algèbre"_qs);
    ASSERT_NE(p, 0u);
    const uint32_t c1 = NouveauContenu(p, u"Un"_qs);
    NouveauContenu(p, u"Deux"_qs);
    NouveauContenu(p, u"Trois"_qs);
    using L = std::vector<std::pair<QString, int32_t>>;
    EXPECT_EQ(Contenus(p), (L{{u"Un"_qs, 1}, {u"Deux"_qs, 2}, {u"Trois"_qs, 3}}));
    EXPECT_EQ(Refus<IServiceProgrammeContenu>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceProgrammeContenu::SupprimerTableau>(
                      s, TCardinalDynArray{c1}, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
              }),
              QString());
    EXPECT_EQ(Contenus(p), (L{{u"Deux"_qs, 1}, {u"Trois"_qs, 2}}));

    const uint32_t q = NouveauProgramme(u"Analyse"_qs);
    NouveauContenu(q, u"T 2"_qs);
    TCardinalDynArray crees;
    EXPECT_EQ(Refus<IServiceProgrammeContenu>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceProgrammeContenu::CreerXNouveaux>(s, q, 3u, u"T"_qs, crees);
              }),
              QString());
    EXPECT_EQ(crees.size(), 3);
    EXPECT_EQ(Contenus(q), (L{{u"T 2"_qs, 1}, {u"T 1"_qs, 2}, {u"T 3"_qs, 3}, {u"T 4"_qs, 4}}));
    // A missing programme fails at once instead of trying for ever.
    EXPECT_NE(Refus<IServiceProgrammeContenu>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceProgrammeContenu::CreerXNouveaux>(s, q + 1000, 2u, u"T"_qs, crees);
              }),
              QString());

    // Service numbers: 1, 2, then 1 again once 1 is gone.
    auto* liens = Table<TXiRelationProgrammeRessource>();
    const auto associer = [&] {
        EXPECT_EQ(Refus<IServiceProgramme>([&](TProxyServiceInvocable& s) {
                      AppelerDistant<&IServiceProgramme::AssocierUnService>(
                          s, p, TCardinalDynArray{}, TCardinalDynArray{Professeur}, 0u);
                  }),
                  QString());
    };
    ASSERT_TRUE(liens->ListeNumeros().empty());
    associer();
    associer();
    EXPECT_EQ(liens->GetRelationsDeIdentRPR(2).size(), 1u);
    EXPECT_EQ(Refus<IServiceProgramme>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceProgramme::EnleverLeServiceAssocieI>(s, 1u);
              }),
              QString());
    associer();
    EXPECT_EQ(liens->GetRelationsDeIdentRPR(1).size(), 1u);

    // A document on a content: a second link is refused; deleting the programme takes its
    // contents and links and detaches the document, which stays.
    const uint32_t contenu = Table<TXiProgrammeContenu>()->GetContenusDuProgramme(p).front();
    QString message;
    const uint32_t d = Envoyer(Professeur, u"exercices.txt"_qs, "ex", contenu, message);
    ASSERT_EQ(message, QString());
    EXPECT_EQ(Refus<IServiceDocumentJoint>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceDocumentJoint::AjouterAuProgrammeContenu>(s, d, contenu);
              }).section(u':', 0, 0),
              u"TResultatBaseCreationImpossible"_qs);
    EXPECT_EQ(Refus<IServiceProgramme>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceProgramme::SupprimerTableau>(
                      s, TCardinalDynArray{p}, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
              }),
              QString());
    EXPECT_FALSE(Table<TXiProgramme>()->ArticleExiste(p));
    EXPECT_TRUE(Table<TXiProgrammeContenu>()->GetContenusDuProgramme(p).empty());
    EXPECT_TRUE(liens->GetRelationsDuProgramme(p).empty());
    EXPECT_TRUE(Table<TXiRelationDocumentJoint>()->GetRelationsDuDocument(d).empty());
    EXPECT_TRUE(Table<TXiDocumentJoint>()->ArticleExiste(d));

    // A document whose file is already gone is deleted all the same.
    const TypeDocumentJoint document = *Table<TXiDocumentJoint>()->GetPointeurArticleExistant(d);
    const TypeFichierExterne fichier =
        *Table<TXiFichierExterne>()->GetPointeurArticleExistant(document.NumeroFichierExterne);
    QFile::remove(TPath::MakeConfine(Table<TXiFichierExterne>()->RepertoireRacine(fichier.Genre),
                                     fichier.CheminRelatif));
    EXPECT_EQ(Refus<IServiceDocumentJoint>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceDocumentJoint::SupprimerTableau>(
                      s, TCardinalDynArray{d}, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
              }),
              QString());
    EXPECT_FALSE(Table<TXiDocumentJoint>()->ArticleExiste(d));
    EXPECT_FALSE(Table<TXiFichierExterne>()->ArticleExiste(document.NumeroFichierExterne));
}

}  // namespace
}  // namespace orv
