#include <gtest/gtest.h>

#include "foundation/runtime/Extensions.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/interfaces/NumeroArticle.h"
#include "persistance/CommandesModification.h"
#include "placement/model/TableauIndices.h"
#include "services/frame/SerialisateursArticle.h"
#include "support/JournauxTemoin.h"
#include "support/LiaisonInvocationEssai.h"
#include "support/ServicesEssai.h"

using namespace orv;
using namespace orv::test;

namespace orv::test {
struct IServiceSallesDistantes : virtual IInterface {
    ORV_INTERFACE_ID("{7A51C2E0-4B3D-4E8F-9C21-6D0E8F3A1B60}");
    // Adds a room with the places of ASalle and code ACode; a negative code refuses after.
    virtual uint32_t Dupliquer(uint32_t ASalle, int32_t ACode) = 0;
    // Gives back the article as it arrived.
    virtual uint32_t Designer(uint8_t AGenre, uint32_t AArticle) = 0;
    // The whole row of ASalle.
    virtual TypeSalleTrans Salle(uint32_t ASalle) = 0;
    // Adds a copy of ASalle, then breaks a requirement of the placement's index arrays.
    virtual uint32_t DupliquerSansExigence(uint32_t ASalle) = 0;
};
ORV_INTERFACE(IServiceSallesDistantes, nullptr, ORV_METHODE(Dupliquer, "ASalle", "ACode"),
              ORV_METHODE(Designer, "AGenre", "AArticle"), ORV_METHODE(Salle, "ASalle"),
              ORV_METHODE(DupliquerSansExigence, "ASalle"));

ORV_TABLE_NUMEROTEE(TXiSalleTrans);
// The same rooms named by type: no registration says which table a number is a row of.
struct IServiceSallesTypees : virtual IInterface {
    ORV_INTERFACE_ID("{EEAF377C-3920-4CF5-BCB0-FD55AD7F3189}");
    using N = TNumero<TXiSalleTrans>;
    // As IServiceSallesDistantes::Dupliquer.
    virtual N Dupliquer(N ASalle, int32_t ACode) = 0;
    // ASalle becomes the room after it.
    virtual void Suivante(N& ASalle) = 0;
    virtual void Retenir(const TTableauNumeros<TXiSalleTrans>& ASalles) = 0;
};
ORV_INTERFACE(IServiceSallesTypees, nullptr, ORV_METHODE(Dupliquer, "ASalle", "ACode"),
              ORV_METHODE(Suivante, "ASalle"), ORV_METHODE(Retenir, "ASalles"));
// Its methods with plain numbers, only described: the form the typed ones keep.
struct IServiceSallesNonTypees : virtual IInterface {
    ORV_INTERFACE_ID("{4586C864-BFAF-4B2D-9850-3A480F59A94C}");
    virtual uint32_t Dupliquer(uint32_t ASalle, int32_t ACode) = 0;
    virtual void Suivante(uint32_t& ASalle) = 0;
    virtual void Retenir(const TCardinalDynArray& ASalles) = 0;
};
ORV_INTERFACE(IServiceSallesNonTypees, nullptr, ORV_METHODE(Dupliquer, "ASalle", "ACode"),
              ORV_METHODE(Suivante, "ASalle"), ORV_METHODE(Retenir, "ASalles"));
}  // namespace orv::test

namespace {

class TServiceSallesDistantes : public TServicesBaseTransactionnel, public virtual IServiceSallesDistantes {
    ORV_INTERFACES(TServicesBaseTransactionnel, IServiceSallesDistantes)
public:
    TServiceSallesDistantes(TListeProxiesServicesInvocables* AListe, TBaseSallesTrans* ABase)
        : TServicesBaseTransactionnel(AListe, ABase), FSalles(ABase->Salles) {}
    void DeclarerProxies() override {
        Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceSallesDistantes>();
        DeclarerSerialisateurNumeroArticle(proxy.get(), u"Dupliquer"_qs, u"ASalle"_qs, FSalles);
        DeclarerSerialisateurNumeroArticle(proxy.get(), u"Dupliquer"_qs, u"Result"_qs, FSalles);
        // Kind 0 has no table, kind 1 is the rooms.
        for (const QString& parametre : {u"AArticle"_qs, u"Result"_qs})
            DeclarerSerialisateurNumeroEtGenreArticle(proxy.get(), u"Designer"_qs, parametre, 1,
                                                      {nullptr, FSalles}, u"AGenre"_qs);
        DeclarerSerialisateurNumeroArticle(proxy.get(), u"Salle"_qs, u"ASalle"_qs, FSalles);
        DeclarerSerialisateurArticle(proxy.get(), u"Salle"_qs, u"Result"_qs, FSalles);
        DeclarerSerialisateurNumeroArticle(proxy.get(), u"DupliquerSansExigence"_qs, u"ASalle"_qs, FSalles);
        EnregistrerProxy(IServiceSallesDistantes::IID, proxy, 4);
    }
    uint32_t Dupliquer(uint32_t ASalle, int32_t ACode) override {
        TypeSalleTrans s = *FSalles->GetPointeurArticleExistant(ASalle);
        s.Code = ACode;
        const uint32_t n = FSalles->AjouterArticle(&s);
        if (ACode < 0) LeverRefus<TResultatBaseArticleProtege>();
        return n;
    }
    uint32_t Designer(uint8_t, uint32_t AArticle) override {
        ArticleRecu = AArticle;
        return AArticle;
    }
    TypeSalleTrans Salle(uint32_t ASalle) override { return *FSalles->GetPointeurArticleExistant(ASalle); }
    uint32_t DupliquerSansExigence(uint32_t ASalle) override {
        TypeSalleTrans s = *FSalles->GetPointeurArticleExistant(ASalle);
        FSalles->AjouterArticle(&s);
        return TTableauIndices().GetElement0(0);  // an empty array has no first entry
    }
    uint32_t ArticleRecu = 0;

private:
    TXiSalleTrans* FSalles;
};

class TServiceSallesTypees : public TServicesBaseTransactionnel, public virtual IServiceSallesTypees {
    ORV_INTERFACES(TServicesBaseTransactionnel, IServiceSallesTypees)
public:
    TServiceSallesTypees(TListeProxiesServicesInvocables* AListe, TBaseSallesTrans* ABase)
        : TServicesBaseTransactionnel(AListe, ABase), FSalles(ABase->Salles) {}
    void DeclarerProxies() override {
        EnregistrerProxy(IServiceSallesTypees::IID, NouveauProxyAuto<IServiceSallesTypees>(), 4);
    }
    N Dupliquer(N ASalle, int32_t ACode) override {
        TypeSalleTrans s = *FSalles->GetPointeurArticleExistant(ASalle);
        s.Code = ACode;
        return FSalles->AjouterArticle(&s);
    }
    void Suivante(N& ASalle) override {
        SalleRecue = ASalle;
        ASalle = ASalle + 1;
    }
    void Retenir(const TTableauNumeros<TXiSalleTrans>&) override {}
    uint32_t SalleRecue = 0;

private:
    TXiSalleTrans* FSalles;
};

// Forwards to the link's invoker and keeps each request's bytes.
class TInvocateurTemoin : public TObjetInterfacable, public virtual IInvocateurService {
    ORV_INTERFACES(TObjetInterfacable, IInvocateurService)
public:
    explicit TInvocateurTemoin(Ref<IInvocateurService> ASuivant)
        : TObjetInterfacable(true), FSuivant(std::move(ASuivant)) {}
    void Invoquer(const TGUID& AService, int32_t AIndice, const QByteArray& ARequete, int32_t ADrapeaux,
                  QByteArray& AReponse) override {
        Requetes.push_back(ARequete);
        FSuivant->Invoquer(AService, AIndice, ARequete, ADrapeaux, AReponse);
    }
    uint32_t GetTypeDeClient() override { return FSuivant->GetTypeDeClient(); }
    int32_t GetDrapeaux() override { return FSuivant->GetDrapeaux(); }
    void SetDrapeaux(int32_t ADrapeaux) override { FSuivant->SetDrapeaux(ADrapeaux); }
    Ref<IInterface> GetContexte() override { return FSuivant->GetContexte(); }
    Ref<IInterface> GetInterlocuteur() override { return FSuivant->GetInterlocuteur(); }
    Ref<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override {
        return FSuivant->GetGestionDonneesAnnexes();
    }
    void SetGestionDonneesAnnexes(const Ref<IGestionDonneesAnnexes>& AGestion) override {
        FSuivant->SetGestionDonneesAnnexes(AGestion);
    }
    std::vector<QByteArray> Requetes;

private:
    Ref<IInvocateurService> FSuivant;
};

// The bytes a peer reads of one method's description.
QByteArray OctetsDescription(IProxyServiceInvocable* AProxy, const QString& AMethode) {
    auto* proxy = dynamic_cast<TProxyGeneriqueServiceInvocable*>(AProxy);
    TBinaryFormatter f(TEncoding::UTF8(), true);
    proxy->Methode(proxy->IndiceMethode(AMethode))->Serialiser(&f, TFSComplet::Format());
    return static_cast<TMemoryStream*>(f.GetStream())->Donnees();
}

// A base of rooms with its net image "SALLES", as each end holds one.
struct TPosteSalles {
    TPosteSalles() { NetBase.SetVersion(TypeVersion{7, 2, 0}, true); }
    uint32_t Ajouter(int32_t ACode, int32_t APlaces = 0) {
        TypeSalleTrans s{0, ACode, APlaces};
        return Base->Salles->AjouterArticle(&s);
    }
    uint32_t Ident(uint32_t n) const { return Base->Salles->IdentParNumero(n); }
    const TypeSalleTrans& Salle(uint32_t n) const { return *Base->Salles->GetPointeurArticleExistant(n); }
    Ref<IInterface> Contexte() {
        return Ref<IInterface>(static_cast<IContexteNetDonnees*>(Creer<TContexteNetBase>(&NetBase)));
    }

    TMulticastEventsManager Application;
    std::unique_ptr<TBaseSallesTrans> Base{TBaseXi::Creer<TBaseSallesTrans>()};
    TNetBaseSallesTrans NetBase{
        0, &Application, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()), 0, Base.get()};
};

// The server's registry (the call frame, the rooms' service, the proxy management) and a
// client that loaded its proxies over the wire. Both ends hold the rooms under the same
// identifiers at other row numbers.
class AppelsDistantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FLiaison.Connecte);
        InstallerTransactionsAppels(FListe, FServeur.Base.get());
        FService = CreerServiceInvocable<TServiceSallesDistantes>(&FListe, FServeur.Base.get());
        FServiceType = CreerServiceInvocable<TServiceSallesTypees>(&FListe, FServeur.Base.get());
        CreerServiceInvocable<TServiceGestionProxies>(&FListe);
        FLiaison.InterlocuteurServeur().RecenserListeProxies(&FListe);
        FLiaison.InterlocuteurServeur().SetContexte(FServeur.Contexte());
        FLiaison.InterlocuteurClient().SetContexte(FClient.Contexte());

        FServeur.Base->Salles->SetDernierIdent(10);
        FSalleA = FServeur.Ajouter(1, 30);
        FSalleB = FServeur.Ajouter(2);
        FClient.Ajouter(0);
        FClient.Ajouter(0);
        FClient.Base->Salles->SetDernierIdent(10);
        FClientA = FClient.Ajouter(1, 30);
        FClientB = FClient.Ajouter(2);
        FClientSuivante = FClient.Ajouter(3);  // the identifier the server gives its next room
        ASSERT_EQ(FClient.Ident(FClientA), FServeur.Ident(FSalleA));
        ASSERT_NE(FClientA, FSalleA);

        FInvocateur = FLiaison.Invocateur(FListe, 4);
        ChargerProxiesDistants(FProxies, FInvocateur);
    }
    void TearDown() override {
        FProxies.Vider();
        FLiaison.InterlocuteurServeur().RetirerListeProxies(&FListe);
        FListe.Vider();
    }
    TProxyServiceInvocable& Proxy(const TGUID& AService = IServiceSallesDistantes::IID) {
        return *dynamic_cast<TProxyServiceInvocable*>(FProxies.GetProxy(AService).get());
    }
    int32_t NombreSallesServeur() const { return int32_t(FServeur.Base->Salles->NombreArticles()); }

    TLiaisonInvocationEssai FLiaison;
    TPosteSalles FServeur, FClient;
    TListeProxiesServicesInvocables FListe;
    TServiceSallesDistantes* FService = nullptr;
    TServiceSallesTypees* FServiceType = nullptr;
    TListeProxiesServicesInvocables FProxies;
    Ref<IInvocateurService> FInvocateur;
    uint32_t FSalleA = 0, FSalleB = 0, FClientA = 0, FClientB = 0, FClientSuivante = 0;
};

TEST_F(AppelsDistantsTest, TheClientLoadsEveryProxyAndTheAnnexManagerBoundToItsOwnBase) {
    TypeTableauProxies offerts = FListe.TableauProxies(4);
    ASSERT_FALSE(offerts.empty());
    for (const Ref<IProxyServiceInvocable>& p : offerts)
        EXPECT_TRUE(FProxies.ProxyRecense(p->GetIdentifiantService()))
            << p->GetIdentifiantService().ToString().toStdString();
    EXPECT_EQ(FProxies.TableauProxies(0xFFFFFFFFu).size(), offerts.size());

    auto* gestion =
        dynamic_cast<TGestionDonneesAnnexesBaseXi*>(FInvocateur->GetGestionDonneesAnnexes().get());
    ASSERT_TRUE(gestion);
    EXPECT_NE(gestion, FListe.GestionDonneesAnnexes().get());
    auto* traitements = dynamic_cast<TTraitementsBaseXi*>(gestion->Base().get());
    ASSERT_TRUE(traitements);
    EXPECT_EQ(traitements->Base(), FClient.Base.get());
}

TEST_F(AppelsDistantsTest, RowNumbersCrossTheWireAsIdentifiersInsideTheServersTransaction) {
    // Committed: the server copied its own room A and the client gets its own number for
    // the new room's identifier.
    EXPECT_EQ(AppelerDistant<&IServiceSallesDistantes::Dupliquer>(Proxy(), FClientA, 5), FClientSuivante);
    ASSERT_EQ(NombreSallesServeur(), 3);
    const uint32_t copie = FServeur.Base->Salles->NumeroParIdent(FClient.Ident(FClientSuivante));
    EXPECT_EQ(FServeur.Salle(copie).Code, 5);
    EXPECT_EQ(FServeur.Salle(copie).Places, 30);

    // A whole row travels in its net form.
    const TypeSalleTrans salle = AppelerDistant<&IServiceSallesDistantes::Salle>(Proxy(), FClientA);
    EXPECT_EQ(salle.Ident, FServeur.Ident(FSalleA));
    EXPECT_EQ(salle.Places, 30);

    // Refused after adding: rolled back on the server.
    EXPECT_THROW(AppelerDistant<&IServiceSallesDistantes::Dupliquer>(Proxy(), FClientA, -1), EResultat);
    EXPECT_EQ(NombreSallesServeur(), 3);

    // From a client working in a simulation: the server's change is discarded, and its
    // new room's identifier, unknown here, arrives as row 0.
    Ref<ITransactionBase> simulation;
    FClient.Base->DebuterTransaction(true, simulation);
    EXPECT_EQ(FInvocateur->GetGestionDonneesAnnexes()->DonneesAnnexes(), cDonneesAnnexesSimulation);
    EXPECT_EQ(AppelerDistant<&IServiceSallesDistantes::Dupliquer>(Proxy(), FClientB, 7), 0u);
    simulation->Annuler();
    EXPECT_EQ(NombreSallesServeur(), 3);
    EXPECT_TRUE(FInvocateur->GetGestionDonneesAnnexes()->DonneesAnnexes().isEmpty());
}

// A requirement broken inside a client's call is a fault of the server's code: the call's
// change is rolled back, the fault journaled and the client answered with it, and the
// server answers the next call as before.
TEST_F(AppelsDistantsTest, ABrokenRequirementRollsTheCallBackIsJournaledAndAnswered) {
    const Ref<TJournauxTemoin> journaux(Creer<TJournauxTemoin>());
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, journaux.get());
    struct Retrait {
        ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID); }
    } retrait;

    try {
        AppelerDistant<&IServiceSallesDistantes::DupliquerSansExigence>(Proxy(), FClientA);
        ADD_FAILURE() << "the call was answered";
    } catch (const Exception& e) {
        // The answer carries the failure's text, where and what.
        EXPECT_TRUE(e.Message().contains(u"TableauIndices.cpp"_qs)) << qPrintable(e.Message());
    }
    EXPECT_EQ(NombreSallesServeur(), 2);
    ASSERT_EQ(journaux->Evenements.size(), 1);
    const QStringList evenement = journaux->Evenements.first().split(u'|');
    EXPECT_EQ(evenement.value(0), LoadResString(IdBase));
    EXPECT_EQ(evenement.value(1), LoadResString(PrioriteErreur));
    EXPECT_TRUE(evenement.value(2).contains(IServiceSallesDistantes::IID.ToString()))
        << qPrintable(evenement.value(2));
    EXPECT_TRUE(evenement.value(3).contains(u"TableauIndices.cpp"_qs)) << qPrintable(evenement.value(3));

    EXPECT_EQ(AppelerDistant<&IServiceSallesDistantes::Dupliquer>(Proxy(), FClientA, 5), FClientSuivante);
    EXPECT_EQ(NombreSallesServeur(), 3);
}

// An end that lost its pipeline reaches the services with no caller: the call is refused,
// never run as the server's own work, writes nothing and is journaled; the next call with
// the pipeline back is answered as before.
TEST_F(AppelsDistantsTest, ACallThatReachesTheServicesWithNoContextIsRefusedWritesNothingAndIsJournaled) {
    const Ref<TJournauxTemoin> journaux(Creer<TJournauxTemoin>());
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, journaux.get());
    struct Retrait {
        ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID); }
    } retrait;
    const Ref<IPipelineAppels> pipeline = FLiaison.Serveur.Pipeline;
    FLiaison.Serveur.Pipeline = nullptr;

    try {
        AppelerDistant<&IServiceSallesDistantes::Dupliquer>(Proxy(), FClientA, 5);
        ADD_FAILURE() << "the call was answered";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(u"Appel sans contexte"_qs)) << qPrintable(e.Message());
    }
    EXPECT_EQ(NombreSallesServeur(), 2);
    ASSERT_EQ(journaux->Evenements.size(), 1);
    const QStringList evenement = journaux->Evenements.first().split(u'|');
    EXPECT_EQ(evenement.value(1), LoadResString(PrioriteErreur));
    EXPECT_TRUE(evenement.value(2).contains(u"Appel sans contexte"_qs)) << qPrintable(evenement.value(2));

    FLiaison.Serveur.Pipeline = pipeline;
    EXPECT_EQ(AppelerDistant<&IServiceSallesDistantes::Dupliquer>(Proxy(), FClientA, 5), FClientSuivante);
    EXPECT_EQ(NombreSallesServeur(), 3);
}

TEST_F(AppelsDistantsTest, AKindAndNumberTranslatesOnlyForAKindWithATable) {
    struct Cas {
        const char* nom;
        uint8_t genre;
        uint32_t envoye, recuServeur;
    };
    for (const Cas& c : {Cas{"rooms", 1, FClientB, FSalleB}, Cas{"no table", 0, 42, 42},
                         Cas{"beyond the list", 5, 42, 42}}) {
        EXPECT_EQ(AppelerDistant<&IServiceSallesDistantes::Designer>(Proxy(), c.genre, c.envoye), c.envoye)
            << c.nom;
        EXPECT_EQ(FService->ArticleRecu, c.recuServeur) << c.nom;
    }
}

// A typed number gets its table's serialiser from its type: sent as an identifier, it
// arrives as the other side's row number, in and out.
TEST_F(AppelsDistantsTest, ATypedNumberTravelsAsItsTablesIdentifierWithNoRowNamingIt) {
    TProxyServiceInvocable& typees = Proxy(IServiceSallesTypees::IID);
    EXPECT_EQ(AppelerDistant<&IServiceSallesTypees::Dupliquer>(typees, FClientA, 5), FClientSuivante);
    const uint32_t copie = FServeur.Base->Salles->NumeroParIdent(FClient.Ident(FClientSuivante));
    EXPECT_EQ(FServeur.Salle(copie).Places, 30);

    // A var number given as a plain one gets the answer too.
    uint32_t salle = FClientA;
    AppelerDistant<&IServiceSallesTypees::Suivante>(typees, salle);
    EXPECT_EQ(FServiceType->SalleRecue, FSalleA);
    EXPECT_EQ(salle, FClientB);
}

// The typed form is the plain one with its rows: the same description for each method, a
// base without the table leaving the plain serialisers, and the same bytes for a call.
TEST_F(AppelsDistantsTest, ATypedNumberKeepsThePlainFormsBytes) {
    const Ref<IProxyServiceInvocable> typees = FListe.GetProxy(IServiceSallesTypees::IID);
    const Ref<IProxyServiceInvocable> plain = orv::NouveauProxyAuto<IServiceSallesNonTypees>();
    const Ref<IProxyServiceInvocable> sansTable = orv::NouveauProxyAuto<IServiceSallesNonTypees>();
    for (const QString& parametre : {u"ASalle"_qs, u"Result"_qs})
        DeclarerSerialisateurNumeroArticle(plain.get(), u"Dupliquer"_qs, parametre, FServeur.Base->Salles);
    DeclarerSerialisateurNumeroArticle(plain.get(), u"Suivante"_qs, u"ASalle"_qs, FServeur.Base->Salles);
    DeclarerSerialisateurNumeroArticle(plain.get(), u"Retenir"_qs, u"ASalles.Elements"_qs,
                                       FServeur.Base->Salles);
    struct TBaseSansSalles : TBaseXi {
        TBaseSansSalles() : TBaseXi(0) {}
        void DeclarerTables() override {}
    };
    const auto vide = TBaseXi::Creer<TBaseSansSalles>();
    const Ref<IProxyServiceInvocable> typeesSansTable = orv::NouveauProxyAuto<IServiceSallesTypees>();
    DeclarerSerialisateursNumerosTypes(typeesSansTable.get(), *vide);
    for (const QString& methode : {u"Dupliquer"_qs, u"Suivante"_qs, u"Retenir"_qs}) {
        EXPECT_EQ(OctetsDescription(typees.get(), methode), OctetsDescription(plain.get(), methode))
            << qPrintable(methode);
        EXPECT_EQ(OctetsDescription(typeesSansTable.get(), methode),
                  OctetsDescription(sansTable.get(), methode))
            << qPrintable(methode);
    }
    EXPECT_NE(OctetsDescription(typees.get(), u"Dupliquer"_qs),
              OctetsDescription(sansTable.get(), u"Dupliquer"_qs));

    const Ref<TInvocateurTemoin> temoin(Creer<TInvocateurTemoin>(FInvocateur));
    TProxyServiceInvocable& typee = Proxy(IServiceSallesTypees::IID);
    TProxyServiceInvocable& distante = Proxy();
    typee.SetInvocateur(Ref<IInvocateurService>(temoin));
    distante.SetInvocateur(Ref<IInvocateurService>(temoin));
    AppelerDistant<&IServiceSallesTypees::Dupliquer>(typee, FClientB, 7);
    AppelerDistant<&IServiceSallesDistantes::Dupliquer>(distante, FClientB, 7);
    ASSERT_EQ(temoin->Requetes.size(), 2u);
    EXPECT_EQ(temoin->Requetes[0], temoin->Requetes[1]);
    // The identifier of the client's room B, then the code.
    EXPECT_EQ(temoin->Requetes[0].toHex(), QByteArray("0c00000007000000"));
}

}  // namespace
