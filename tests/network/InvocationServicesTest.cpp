/*
 * Runs service calls over a real TCP link between two ends in one process. A proxy writes the
 * parameters and an invoker sends them in an order; the server end finds the interlocutor by its
 * number, then the list, the service and the method slot, runs the method, and sends back the
 * outputs or the exception. Other tests fix the bytes of the orders, the choice between running a
 * request here or at the peer, and the annex data that carry the caller's simulation state. The
 * bench must have its service registered and both ends open before a call.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/Extensions.h"
#include "network/ends/KxExtremites.h"
#include "network/invocation/InvocationServices.h"
#include "support/BoucleEvenements.h"
#include "support/ContexteObjetsEssai.h"
#include "support/KxServeurPipelineEssai.h"
#include "support/LiaisonInvocationEssai.h"

using namespace orv;
using namespace orv::literals;

namespace orv {
struct TPointInvocation {
    int32_t X = 0, Y = 0;  // 8 bytes: a const one travels by address
};
ORV_RECORD(TPointInvocation, ORV_CHAMP(X), ORV_CHAMP(Y));

class TObjetInvocation : public TObjetSerialisable {
    ORV_CLASSE(TObjetInvocation, TObjetSerialisable)
public:
    // With the default, tests hold the object on the stack or delete it by hand, as they do with
    // the copies they receive.
    explicit TObjetInvocation(bool libererAZero = false) : TObjetSerialisable(libererAZero) {}
    // Serialiser and Deserialiser must handle the same fields in the same order, since the stream
    // holds no field names here.
    void Serialiser(IFormatter* f, TypeClasseFormatSerialisation) override { f->WriteString(Nom); }
    void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) override { f->ReadString(Nom); }
    QString Nom;
};

// Slots 0 to 2 belong to IInterface, so Combiner is 3, Deplacer 4, Nommer 5 and Echouer 6. Calls
// carry these numbers, so moving a method changes what a caller reaches.
struct IServiceEssaiInvocation : virtual IInterface {
    ORV_INTERFACE_ID("{5B0E7C11-2D4A-4F3B-8E61-9A7C3D2B1E01}");
    virtual int32_t Combiner(int32_t a, const QString& texte, const TPointInvocation& point,
                             std::span<const int32_t> valeurs, int32_t& cumul, QString& sortie,
                             TObjetInvocation* objet, TObjetInvocation*& copie) = 0;
    virtual TPointInvocation Deplacer(const TPointInvocation& point, int32_t dx) = 0;
    virtual QString Nommer(int32_t n, int32_t& double_) = 0;
    virtual void Echouer(int32_t genre) = 0;
};
// The "out" prefix keeps a parameter's value from travelling to the service. Declared as safecall,
// Nommer answers its string as a last parameter and an HResult as its result. The name list must
// follow the order of the C++ parameters.
ORV_INTERFACE(IServiceEssaiInvocation, nullptr,
              ORV_METHODE(Combiner, "A", "Texte", "Point", "Valeurs", "Cumul", "out Sortie", "Objet",
                          "out Copie"),
              ORV_METHODE(Deplacer, "Point", "DX"), ORV_METHODE_SAFECALL(Nommer, "N", "Double"),
              ORV_METHODE(Echouer, "Genre"));

// A second service, offered to another client kind.
struct IServiceEssaiAutre : virtual IInterface {
    ORV_INTERFACE_ID("{5B0E7C11-2D4A-4F3B-8E61-9A7C3D2B1E02}");
    virtual int32_t Rien() = 0;
};
ORV_INTERFACE(IServiceEssaiAutre, nullptr, ORV_METHODE(Rien));
}  // namespace orv

namespace {

class TServiceEssaiInvocation : public TServiceInvocable,
                                public virtual IServiceEssaiInvocation,
                                public virtual IServiceEssaiAutre {
    ORV_INTERFACES(TServiceInvocable, IServiceEssaiInvocation, IServiceEssaiAutre)
public:
    using TServiceInvocable::TServiceInvocable;
    void DeclarerProxies() override {
        // The last argument is a mask of client kinds: a client of kind 4 is offered this service
        // and not the next one, whose mask is 1, while a kind with both bits set gets both.
        EnregistrerProxy(IServiceEssaiInvocation::IID, NouveauProxyGenerique<IServiceEssaiInvocation>(), 4);
        EnregistrerProxy(IServiceEssaiAutre::IID, NouveauProxyGenerique<IServiceEssaiAutre>(), 1);
    }
    int32_t Combiner(int32_t a, const QString& texte, const TPointInvocation& point,
                     std::span<const int32_t> valeurs, int32_t& cumul, QString& sortie,
                     TObjetInvocation* objet, TObjetInvocation*& copie) override {
        EXPECT_TRUE(sortie.isEmpty());  // out values do not travel in
        EXPECT_EQ(copie, nullptr);
        // Cumul travels both ways, so the sum is added to what the caller sent.
        for (int32_t v : valeurs) cumul += v;
        cumul += a + point.X * point.Y;
        sortie = texte + (objet ? objet->Nom : u"nil"_qs);
        copie = new TObjetInvocation;
        copie->Nom = objet ? objet->Nom + u"!"_qs : u"nouveau"_qs;
        return int32_t(valeurs.size());
    }
    TPointInvocation Deplacer(const TPointInvocation& point, int32_t dx) override {
        return {point.X + dx, point.Y};
    }
    QString Nommer(int32_t n, int32_t& double_) override {
        double_ = 2 * n;
        return QString::number(n);
    }
    // Each kind takes another way back: 1 raises an exception holding a result, 2 one that can
    // travel as itself, and the other values one that cannot.
    void Echouer(int32_t genre) override {
        if (genre == 1) throw EResultat(NouveauResultat<TErreur>(u"refusé par le service"_qs));
        if (genre == 2) throw EExceptionFichierManquant(u"absent.dat"_qs);
        throw EInvalidOperation(u"interne"_qs);
    }
    int32_t Rien() override { return 7; }
};

// Each end of one link in this process holds an interlocutor under the same number: the
// number the client's orders carry finds the server end's, which serves the server's
// list; the client keeps the proxies it loads in a list of its own.
using TInterlocuteurBoucleInvocation = test::TInterlocuteurLiaisonEssai;

constexpr int32_t cNumeroInterlocuteur = 77;

struct BancInvocation {
    test::TKxServeurPipelineEssai Serveur;  // no login: its invocations run in the server's name
    TKxClient Client{nullptr, test::AutorisationTousOrdres()};
    // The interlocutor takes ownership in the constructor below; this pointer stays usable as long
    // as the interlocutor lives.
    TListeProxiesServicesApplicatifServeur* ListeServeur = new TListeProxiesServicesApplicatifServeur;
    TInterlocuteurBoucleInvocation* Interlocuteur;
    // Members are destroyed in reverse order, so this reference is released before the Client the
    // interlocutor was built with.
    Ref<IInterlocuteur> GardeInterlocuteur;

    BancInvocation() {
        test::AssurerApplication();
        CreerServiceInvocable<TServiceEssaiInvocation>(ListeServeur);
        Interlocuteur = Creer<TInterlocuteurBoucleInvocation>(
            cNumeroInterlocuteur, Client, std::unique_ptr<TListeProxiesServicesInvocables>(ListeServeur));
        GardeInterlocuteur = Ref<IInterlocuteur>(static_cast<IInterlocuteur*>(Interlocuteur));
        // The orders carry only a number, so the server end must know the interlocutor under it
        // before the first call arrives.
        Serveur.TenirInterlocuteur(cNumeroInterlocuteur, GardeInterlocuteur);

        // The server opens first because the client needs the port it listens on, which is read
        // just below.
        EXPECT_TRUE(Serveur.OuvrirCommunications(cCommunicationTcp));
        Client.CommunicationTcpClient().AdresseServeur = u"127.0.0.1"_qs;
        Client.DefinirPortTcpServeur(QString::number(Serveur.PortEcoute()));
        EXPECT_TRUE(Client.OuvrirCommunications(cCommunicationTcp));
        // The connection number arrives through the event loop after the opening has returned, so
        // the bench waits for it before any test makes a call.
        EXPECT_TRUE(test::AttendreQue([&] { return Client.IdentConnexion() != 0; }));
    }
    ~BancInvocation() {
        Client.FermerCommunications(0, 0, true);
        Serveur.FermerCommunications(0, 0, true);
        Serveur.OublierInterlocuteurs();
    }

    // The null GUID, used by default, selects the interlocutor's default list, here ListeServeur.
    Ref<IInvocateurService> Invocateur(uint32_t typeDeClient, const TGUID& liste = {}) {
        return CreerInvocateurReseau(static_cast<IInterlocuteur*>(Interlocuteur), liste, typeDeClient);
    }
    // The client's list, loaded from the server's for that client kind.
    std::unique_ptr<TListeProxiesServicesInvocables> Charger(uint32_t typeDeClient) {
        auto liste = std::make_unique<TListeProxiesServicesInvocables>();
        ChargerProxiesDistants(*liste, Invocateur(typeDeClient));
        return liste;
    }
};

// The service must be in the list, as the result is used without a test for null. The list must
// also outlive the reference, since it holds the proxy.
TProxyServiceInvocable& ProxyDe(TListeProxiesServicesInvocables& liste, const TGUID& service) {
    return *dynamic_cast<TProxyServiceInvocable*>(liste.GetProxy(service).get());
}

// Expected bytes are built with the formatter itself, so a test states which values are written
// and in what order. The array is returned by value and outlives the formatter.
QByteArray OctetsEcrits(const std::function<void(TBinaryFormatter&)>& ecrire) {
    TBinaryFormatter f(TEncoding::UTF8(), true);
    ecrire(f);
    return static_cast<TMemoryStream*>(f.GetStream())->Donnees();
}

// The message of what the call raised, with a check of its class.
template <class E>
QString MessageLeve(const std::function<void()>& appel) {
    // A class derived from E is accepted too. After a failure the empty string is returned, so the
    // caller's comparison with a message fails as well instead of ending the test early.
    try {
        appel();
    } catch (const E& e) {
        return e.Message();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "another class: " << e.what();
        return {};
    }
    ADD_FAILURE() << "nothing raised";
    return {};
}

}  // namespace

TEST(InvocationServices, ManagementServiceIsNeverListedAndKindsFilterTheProxies) {
    BancInvocation banc;
    struct Cas {
        uint32_t typeDeClient;
        bool essai, autre;
    };
    // The kinds are tested bit by bit against the masks 4 and 1: 0x7FFFFFFF holds both bits, and 2
    // holds neither, so that client gets an empty choice of these services.
    for (Cas c :
         {Cas{0x7FFFFFFF, true, true}, Cas{4, true, false}, Cas{1, false, true}, Cas{2, false, false}}) {
        std::unique_ptr<TListeProxiesServicesInvocables> liste = banc.Charger(c.typeDeClient);
        EXPECT_FALSE(liste->ProxyRecense(IServiceGestionProxies::IID)) << c.typeDeClient;
        EXPECT_EQ(liste->ProxyRecense(IServiceEssaiInvocation::IID), c.essai) << c.typeDeClient;
        EXPECT_EQ(liste->ProxyRecense(IServiceEssaiAutre::IID), c.autre) << c.typeDeClient;
    }
    // Asked for by its GUID, the management service answers for itself too, as the
    // automatic proxy it registered.
    std::unique_ptr<TListeProxiesServicesInvocables> gestion = banc.Charger(0x80000000u);
    ASSERT_TRUE(gestion->ProxyRecense(IServiceGestionProxies::IID));
    EXPECT_TRUE(
        dynamic_cast<TProxyAutoServiceInvocable*>(gestion->GetProxy(IServiceGestionProxies::IID).get()));
}

TEST(InvocationServices, ThePeerTellsTheConnectionItKnowsTheCallerBy) {
    BancInvocation banc;
    // The number comes from the server's side of the link and is compared with the client's own;
    // the next check rules out two zeros that would agree.
    EXPECT_EQ(DemanderIdentifiantConnexion(banc.Interlocuteur), uint32_t(banc.Client.IdentConnexion()));
    EXPECT_NE(banc.Client.IdentConnexion(), 0);
    banc.Client.FermerCommunications(0, 0, true);
    EXPECT_EQ(MessageLeve<EResultat>([&] { DemanderIdentifiantConnexion(banc.Interlocuteur); }),
              u"Tentative d'envoi sur connexion close");
}

TEST(InvocationServices, CallsTravelWithEveryKindOfParameterAndBringTheirOutputsBack) {
    BancInvocation banc;
    std::unique_ptr<TListeProxiesServicesInvocables> liste = banc.Charger(4);
    TProxyServiceInvocable& proxy = ProxyDe(*liste, IServiceEssaiInvocation::IID);

    // The received table is the server's, numbers included.
    auto* recu = dynamic_cast<TProxyGeneriqueServiceInvocable*>(&proxy);
    ASSERT_TRUE(recu);
    // 40 bytes: 8 for the open array and eight entries of 4 for the rest. The sizes are those of
    // the described call and do not follow the pointer size of the test program.
    EXPECT_EQ(recu->Methode(3)->TaillePile, 4 + 4 + 4 + 4 + 8 + 4 + 4 + 4 + 4);
    EXPECT_EQ(recu->Methode(3)->Parametres.GetParametre(u"Point"_qs)->Mode, 5);

    TObjetInvocation objet;
    objet.Nom = u"obj"_qs;
    const std::vector<int32_t> valeurs{10, 20, 30};
    int32_t cumul = 1;
    // This old text must not reach the service, which checks that its output arrives empty; the
    // answer then replaces it.
    QString sortie = u"ancien"_qs;
    TObjetInvocation* copie = nullptr;
    // The service adds 10 + 20 + 30 = 60, then a = 5 and 2 * 3 = 6, to the 1 sent in Cumul, which
    // makes 72. Its result is the number of values, 3.
    EXPECT_EQ(AppelerDistant<&IServiceEssaiInvocation::Combiner>(proxy, 5, u"abc"_qs, TPointInvocation{2, 3},
                                                                 std::span<const int32_t>(valeurs), cumul,
                                                                 sortie, &objet, copie),
              3);
    EXPECT_EQ(cumul, 1 + 60 + 5 + 6);
    EXPECT_EQ(sortie, u"abcobj");
    ASSERT_TRUE(copie);
    EXPECT_EQ(copie->Nom, u"obj!");
    // The received object is a new one, built on this side from the answer, and the caller has to
    // free it.
    delete copie;

    // An empty open array and a nil object.
    copie = nullptr;
    EXPECT_EQ(AppelerDistant<&IServiceEssaiInvocation::Combiner>(
                  proxy, 0, QString(), TPointInvocation{}, std::span<const int32_t>(), cumul, sortie,
                  static_cast<TObjetInvocation*>(nullptr), copie),
              0);
    // The text sent was empty, so only the service's word for a nil object remains, and nothing of
    // the earlier "abcobj".
    EXPECT_EQ(sortie, u"nil");
    ASSERT_TRUE(copie);
    EXPECT_EQ(copie->Nom, u"nouveau");
    delete copie;

    // The record comes back as a result: X is 1 + 4 = 5 and Y is left at 9.
    const TPointInvocation p =
        AppelerDistant<&IServiceEssaiInvocation::Deplacer>(proxy, TPointInvocation{1, 9}, 4);
    EXPECT_EQ(p.X, 5);
    EXPECT_EQ(p.Y, 9);
    int32_t double_ = 0;
    // The proxy turns the safecall form back into a plain return value, so the caller sees the
    // string and not the HResult.
    EXPECT_EQ(AppelerDistant<&IServiceEssaiInvocation::Nommer>(proxy, 21, double_), u"21");
    EXPECT_EQ(double_, 42);
}

TEST(InvocationServices, AnswerCarriesTheOutputsFromLastToFirst) {
    BancInvocation banc;
    Ref<IInvocateurService> invocateur = banc.Invocateur(4);
    // These flags are joined to the selector of each call: 0x100 with the 0x8 given below makes
    // the 0x108 checked at the end.
    invocateur->SetDrapeaux(0x100);
    QByteArray reponse;
    // Nommer, safecall: its Result (the last parameter) first, then Double, then HResult.
    invocateur->Invoquer(IServiceEssaiInvocation::IID, 5, OctetsEcrits([](TBinaryFormatter& f) {
                             f.WriteLongInt(4);
                             f.WriteLongInt(0);
                         }),
                         0x8, reponse);
    // With N = 4 the string is "4" and Double is 8; the final 0 is the HResult of a call that
    // succeeded.
    EXPECT_EQ(reponse, OctetsEcrits([](TBinaryFormatter& f) {
                  f.WriteString(u"4"_qs);
                  f.WriteLongInt(8);
                  f.WriteLongInt(0);
              }));
    EXPECT_EQ(banc.Interlocuteur->DernierSelecteur, 0x108u);
}

TEST(InvocationServices, FailuresComeBackWithTheirClassAndMessage) {
    BancInvocation banc;
    std::unique_ptr<TListeProxiesServicesInvocables> liste = banc.Charger(4);
    TProxyServiceInvocable& proxy = ProxyDe(*liste, IServiceEssaiInvocation::IID);
    // Gives back a call to be run later inside MessageLeve. The kind is copied, but the proxy is
    // held by reference and must still exist when the call runs.
    auto echouer = [&](int32_t genre) {
        return [&proxy, genre] { AppelerDistant<&IServiceEssaiInvocation::Echouer>(proxy, genre); };
    };

    // A refusal keeps its class and its result.
    try {
        // Caught by hand because the result inside the exception is checked too, which MessageLeve
        // does not hand back.
        AppelerDistant<&IServiceEssaiInvocation::Echouer>(proxy, 1);
        FAIL();
    } catch (const EResultat& e) {
        EXPECT_EQ(e.Message(), u"refusé par le service");
        ASSERT_TRUE(e.GetResultat());
        EXPECT_TRUE(e.GetResultat()->EstErreur());
    }
    EXPECT_EQ(MessageLeve<EExceptionFichierManquant>(echouer(2)), u"absent.dat");
    // An exception that cannot travel as itself comes as a serialisable one.
    try {
        AppelerDistant<&IServiceEssaiInvocation::Echouer>(proxy, 3);
        // FAIL leaves the test by returning, so the handlers below do not catch it.
        FAIL();
    } catch (const EInvalidOperation&) {
        // The original class is listed first, so that its arrival is reported as a failure and not
        // taken for some other exception.
        FAIL() << "raised with a class that cannot travel";
    } catch (const EExceptionSerialisable& e) {
        EXPECT_EQ(e.Message(), u"interne");
    }
    // The link still serves calls afterwards.
    TPointInvocation p = AppelerDistant<&IServiceEssaiInvocation::Deplacer>(proxy, TPointInvocation{1, 1}, 1);
    EXPECT_EQ(p.X, 2);
}

TEST(InvocationServices, UnknownListServiceOrSlotIsRefusedOverTheWire) {
    BancInvocation banc;
    const TGUID inconnu = "{5B0E7C11-2D4A-4F3B-8E61-9A7C3D2B1EFF}"_guid;
    QByteArray reponse;
    // The service and slot are valid, so the message shows that the list is looked up first and is
    // what failed.
    EXPECT_EQ(MessageLeve<Exception>([&] {
                  banc.Invocateur(4, inconnu)->Invoquer(IServiceEssaiInvocation::IID, 3, {}, 0, reponse);
              }),
              u"Liste proxies non recensée {5B0E7C11-2D4A-4F3B-8E61-9A7C3D2B1EFF}");
    // A list registered under its identifier is found by it.
    banc.Interlocuteur->RecenserListeProxies(banc.ListeServeur);
    // Slot 3 of this service is Rien, which takes no parameter, so an empty block is complete and
    // the answer holds just its result, 7.
    banc.Invocateur(4, banc.ListeServeur->IdentifiantReseau())
        ->Invoquer(IServiceEssaiAutre::IID, 3, {}, 0, reponse);
    EXPECT_EQ(reponse, OctetsEcrits([](TBinaryFormatter& f) { f.WriteLongInt(7); }));

    // Here the default list is found, and the search then stops at the service.
    EXPECT_EQ(MessageLeve<Exception>([&] { banc.Invocateur(4)->Invoquer(inconnu, 3, {}, 0, reponse); }),
              u"Service non recensé {5B0E7C11-2D4A-4F3B-8E61-9A7C3D2B1EFF}");
    // Slots of IInterface and past the last method are never used to index the table.
    for (int32_t indice : {-1, 0, 2, 7, 0x7FFFFFFF})
        EXPECT_EQ(MessageLeve<EResultat>([&] {
                      // The four methods occupy slots 3 to 6, so 7 is the first past the end. -1
                      // and 0x7FFFFFFF check that neither a negative nor a very large index gets
                      // through.
                      banc.Invocateur(4)->Invoquer(IServiceEssaiInvocation::IID, indice, {}, 0, reponse);
                  }),
                  Format(u"L'indice de méthode %d est invalide", {indice}));
}

TEST(InvocationServices, ClosedLinkIsRaisedNotReadAsAnEmptyAnswer) {
    BancInvocation banc;
    std::unique_ptr<TListeProxiesServicesInvocables> liste = banc.Charger(4);
    TProxyServiceInvocable& proxy = ProxyDe(*liste, IServiceEssaiInvocation::IID);
    // The proxies are loaded while the link is open, so the failure below can come from the call
    // alone. Echouer has no output, so an empty answer could pass for success, and had the service
    // run, the message would be its own refusal.
    banc.Client.FermerCommunications(0, 0, true);
    EXPECT_EQ(MessageLeve<EResultat>([&] { AppelerDistant<&IServiceEssaiInvocation::Echouer>(proxy, 1); }),
              u"Tentative d'envoi sur connexion close");
}

// ---------------------------------------------------------------------------
// The order's wire form

TEST(OrdreInvocationService, RequestHoldsTheListTheServiceTheSlotAndTwoBlocks) {
    // The order classes must be declared before LireRequeteOrdre, which has to create the right
    // one from what it reads.
    DeclarerClassesInvocation();
    TOrdreInvocationService ordre;
    ordre.IdentifiantListe = "{00112233-4455-6677-8899-AABBCCDDEEFF}"_guid;
    ordre.Service = IServiceEssaiInvocation::IID;
    ordre.IndiceMethode = 0x0304;
    const QByteArray vide = EcrireRequeteOrdre(ordre);
    // GUIDs in memory order, the slot little-endian, then two zero lengths and nothing else.
    const QByteArray fin = QByteArray::fromHex(
        "33221100554477668899AABBCCDDEEFF"
        "117C0E5B4A2D3B4F8E619A7C3D2B1E01"
        "04030000"
        "00000000"
        "00000000");
    // Just the tail is compared, because the order's name comes before these fields.
    EXPECT_TRUE(vide.endsWith(fin)) << vide.toHex().toStdString();

    ordre.Parametres = "param";
    ordre.DonneesAnnexes = "SIMULATION";
    const QByteArray plein = EcrireRequeteOrdre(ordre);
    // The two length fields are present even for empty blocks, so filling them adds only their
    // contents: 5 bytes for "param" and 10 for "SIMULATION".
    EXPECT_EQ(plein.size(), vide.size() + 5 + 10);
    Possede<TOrdreReseau> lu =
        LireRequeteOrdre(reinterpret_cast<const uint8_t*>(plein.constData()), uint32_t(plein.size()));
    auto* copie = dynamic_cast<TOrdreInvocationService*>(lu.get());
    ASSERT_TRUE(copie);
    EXPECT_EQ(copie->IdentifiantListe, ordre.IdentifiantListe);
    EXPECT_EQ(copie->Service, ordre.Service);
    EXPECT_EQ(copie->IndiceMethode, 0x0304);
    EXPECT_EQ(copie->Parametres, "param");
    EXPECT_EQ(copie->DonneesAnnexes, "SIMULATION");

    // A block length beyond what remains is a read error.
    QByteArray abime = plein;
    // Counting back from the end, 10 bytes are the annex block and the 4 before them its length,
    // low byte first. This changes that low byte from 10 to 0x7F, so 127 bytes are announced where
    // 10 remain.
    abime[abime.size() - 10 - 4] = char(0x7F);
    EXPECT_THROW(
        LireRequeteOrdre(reinterpret_cast<const uint8_t*>(abime.constData()), uint32_t(abime.size())),
        EReadError);
}

TEST(OrdreIdentifiantConnexion, TheRequestCarriesNoValueAndTheAnswerTheIdentifier) {
    DeclarerClassesInvocation();
    TOrdreIdentifiantConnexion ordre;
    // Set to a value that is easy to spot, to show that an output is left out of the request even
    // when it holds something.
    ordre.SetIdentifiantConnexion(0x01020304);
    const QByteArray requete = EcrireRequeteOrdre(ordre);
    const QByteArray nom =
        OctetsEcrits([](TBinaryFormatter& f) { f.WriteString(u"TORDREIDENTIFIANTCONNEXION"_qs); });
    // The name (upper case, as meta-information names travel), AvecReponse, and
    // nothing of parameter 1.
    EXPECT_EQ(requete, nom + QByteArray(1, '\0')) << requete.toHex().toStdString();

    // Stands for the connection the order came in by; processing it copies this number over the
    // 0x01020304 set above.
    ordre.IdentConnexion = 0x0A0B0C0D;
    ordre.TraiterLocalement();
    // A fresh order, so the identifier checked below can come only from the bytes of the answer.
    TOrdreIdentifiantConnexion recu;
    const QByteArray reponse = EcrireReponseOrdre(ordre);
    EXPECT_TRUE(reponse.endsWith(QByteArray::fromHex("0D0C0B0A"))) << reponse.toHex().toStdString();
    ASSERT_TRUE(LireReponseOrdre(reinterpret_cast<const uint8_t*>(reponse.constData()),
                                 uint32_t(reponse.size()), recu));
    EXPECT_EQ(recu.IdentifiantConnexion(), 0x0A0B0C0Du);
    EXPECT_FALSE(recu.GetResultatTraiter());
}

namespace {

// A base whose simulation state is fixed at construction; that state is what makes a request count
// it as temporary. The other answers are neutral.
class TBaseDeDonneesEssaiRequete : public TObjetInterfacable, public virtual IBaseDeDonnees {
    ORV_INTERFACES(TObjetInterfacable, IBaseDeDonnees)
public:
    explicit TBaseDeDonneesEssaiRequete(bool temporaire) : TObjetInterfacable(true), Temporaire(temporaire) {}
    bool EstEnSimulation() override { return Temporaire; }
    bool TransactionEnCours() override { return false; }
    bool CommencerTraitement() override { return true; }
    void TerminerTraitement() override {}
    bool Temporaire;
};

// Counts the times it is run on this very object. When the request goes to the peer, the copy made
// there does the counting and this one stays at 0.
class TRequeteEssaiBase : public TRequeteReseau {
    ORV_CLASSE(TRequeteEssaiBase, TRequeteReseau)
public:
    using TRequeteReseau::TRequeteReseau;
    Ref<IBaseDeDonnees> GetBaseDeDonnees() override { return Base; }
    Ref<IResultat> Traiter() override {
        ++Traitements;
        // The same message comes back from both sides, so the counter, not the result, tells where
        // the request ran.
        return NouveauResultat<TErreur>(u"ici"_qs);
    }
    Ref<IBaseDeDonnees> Base;
    int Traitements = 0;
};

}  // namespace

TEST(RequeteReseau, ARequestOnATemporaryBaseRunsInPlaceWhenNoBehaviourIsGiven) {
    BancInvocation banc;
    struct Cas {
        bool avecBase, temporaire;
        TypeClasseComportement comportement;
        int traitements;  // here; otherwise the peer runs its own copy
    };
    // Only the first case runs here: a base, a temporary one, and no behaviour given. A lasting
    // base or none at all sends the request to the peer, and so does a behaviour named by the
    // caller, even over a temporary base.
    const Cas cas[] = {
        {true, true, nullptr, 1},
        {true, false, nullptr, 0},
        {false, false, nullptr, 0},
        {true, true, TComportementSynchrone::Classe(), 0},
    };
    // The peer creates its copy from the class name it receives, so the class must be declared
    // before the first request leaves.
    TSerializable::DeclarerMetaInfoClasse(
        static_cast<const TClasseSerialisable&>(TRequeteEssaiBase::ClassType()));
    for (const Cas& c : cas) {
        TRequeteEssaiBase requete(banc.Interlocuteur);
        if (c.avecBase) requete.Base = Ref<IBaseDeDonnees>(Creer<TBaseDeDonneesEssaiRequete>(c.temporaire));
        const Ref<IResultat> r = requete.Executer(c.comportement, 0);
        EXPECT_EQ(requete.Traitements, c.traitements) << c.avecBase << c.temporaire;
        // An error result is expected in each case, including those where it has travelled back
        // from the peer.
        EXPECT_EQ(r ? r->GetMessage() : QString(), u"ici"_qs);
    }
}

// ---------------------------------------------------------------------------
// The simulation bracket

namespace {

// Writes each start and end of a processing into Journal, so a test can read the brackets around
// calls in order. It hands itself out as the context and checks that the same one comes back at
// the end.
class TBaseTraitementsEssai : public TObjetInterfacable, public virtual IBaseTraitements {
    ORV_INTERFACES(TObjetInterfacable, IBaseTraitements)
public:
    TBaseTraitementsEssai() : TObjetInterfacable(true) {}
    bool EstEnSimulation() override { return Simulation; }
    Ref<IInterface> CommencerTraitement(bool simulation) override {
        Journal << (simulation ? u"commencer:simulation"_qs : u"commencer"_qs);
        return Ref<IInterface>(static_cast<IInterface*>(this));
    }
    void TerminerTraitement(IInterface* contexte, bool valider) override {
        EXPECT_EQ(contexte, static_cast<IInterface*>(this));
        Journal << (valider ? u"valider"_qs : u"annuler"_qs);
    }
    bool Simulation = false;
    QStringList Journal;
};

// Wraps a base in the annex data handler, which on the calling side reads the base's simulation
// state and on the serving side opens and closes the bracket.
Ref<IGestionDonneesAnnexes> GestionSur(TBaseTraitementsEssai* base) {
    return Ref<IGestionDonneesAnnexes>(
        Creer<TGestionDonneesAnnexesBaseXi>(Ref<IBaseTraitements>(static_cast<IBaseTraitements*>(base))));
}

}  // namespace

TEST(InvocationServices, SimulationOfTheCallerTravelsWithEachCallAndBracketsItsExecution) {
    BancInvocation banc;
    auto* baseServeur = Creer<TBaseTraitementsEssai>();
    // The plain pointer gives access to Journal and Simulation; this reference keeps the base
    // alive until the last checks.
    Ref<IBaseTraitements> gardeServeur(static_cast<IBaseTraitements*>(baseServeur));
    banc.ListeServeur->SetGestionDonneesAnnexes(GestionSur(baseServeur));

    // The caller's proxy, bound to an invoker that sends its own base's state.
    Ref<IInvocateurService> invocateur = banc.Invocateur(4);
    auto* baseClient = Creer<TBaseTraitementsEssai>();
    Ref<IBaseTraitements> gardeClient(static_cast<IBaseTraitements*>(baseClient));
    invocateur->SetGestionDonneesAnnexes(GestionSur(baseClient));
    // Built by hand from the interface description instead of being loaded, so the service
    // identifier and the invoker have to be set before the first call.
    auto* proxy = Creer<TProxyGeneriqueServiceInvocable>(DescInterface<IServiceEssaiInvocation>());
    Ref<IProxyServiceInvocable> gardeProxy(static_cast<IProxyServiceInvocable*>(proxy));
    proxy->SetIdentifiantService(IServiceEssaiInvocation::IID);
    proxy->SetInvocateur(invocateur);

    // The flag is read at each call, not when the proxy is bound: turning it off further down
    // changes the next call.
    baseClient->Simulation = true;
    EXPECT_EQ(AppelerDistant<&IServiceEssaiInvocation::Deplacer>(*proxy, TPointInvocation{1, 2}, 3).X, 4);
    EXPECT_EQ(MessageLeve<EExceptionFichierManquant>(
                  [&] { AppelerDistant<&IServiceEssaiInvocation::Echouer>(*proxy, 2); }),
              u"absent.dat");
    baseClient->Simulation = false;
    int32_t double_ = 0;
    EXPECT_EQ(AppelerDistant<&IServiceEssaiInvocation::Nommer>(*proxy, 3, double_), u"3");
    EXPECT_EQ(double_, 6);
    // One pair for each call: Deplacer in simulation is validated, Echouer in simulation is
    // cancelled because it raised, and Nommer runs without simulation and is validated.
    EXPECT_EQ(baseServeur->Journal, QStringList({"commencer:simulation", "valider", "commencer:simulation",
                                                 "annuler", "commencer", "valider"}));
    // The caller's base is asked for its state but no processing is started on it.
    EXPECT_TRUE(baseClient->Journal.isEmpty());

    // Annex bytes the server does not know are refused before the service runs.
    QByteArray reponse = "inchangé";
    EXPECT_EQ(MessageLeve<Exception>([&] {
                  TOrdreInvocationService ordre(banc.Interlocuteur);
                  ordre.Service = IServiceEssaiInvocation::IID;
                  // Slot 6 is Echouer, and with 2 as parameter it would raise "absent.dat".
                  // Getting the format message instead shows that the method did not run.
                  ordre.IndiceMethode = 6;
                  ordre.Parametres = OctetsEcrits([](TBinaryFormatter& f) { f.WriteLongInt(2); });
                  ordre.DonneesAnnexes = "simulation";
                  // Executer gives an error back as a result, so it is raised here for MessageLeve
                  // to catch.
                  if (Ref<IResultat> r = ordre.Executer(TComportementSynchrone::Classe(), 0))
                      throw EResultat(r);
              }),
              u"Le serveur a reçu des données dans un format inconnu");
    // Still the six entries of the three calls above: the refused one did not even open a bracket.
    EXPECT_EQ(baseServeur->Journal.size(), 6);
}

TEST(InvocationServices, TheAnnexHandlerTravelsWithTheProxiesAndBindsToTheReadersBase) {
    BancInvocation banc;
    auto* baseServeur = Creer<TBaseTraitementsEssai>();
    Ref<IBaseTraitements> gardeServeur(static_cast<IBaseTraitements*>(baseServeur));
    banc.ListeServeur->SetGestionDonneesAnnexes(GestionSur(baseServeur));
    auto* baseClient = Creer<TBaseTraitementsEssai>();
    Ref<IBaseTraitements> gardeClient(static_cast<IBaseTraitements*>(baseClient));
    // Must be set before the proxies are loaded, because the handler that arrives with them takes
    // its base from the reader's context.
    banc.Interlocuteur->SetContexte(test::ContexteAvecBase(gardeClient));

    Ref<IInvocateurService> invocateur = banc.Invocateur(4);
    TListeProxiesServicesInvocables liste;
    ChargerProxiesDistants(liste, invocateur);
    EXPECT_TRUE(liste.ProxyRecense(IServiceEssaiInvocation::IID));
    // Nothing gave this invoker a handler; the load put there the one received from the server.
    auto* gestion = dynamic_cast<TGestionDonneesAnnexesBaseXi*>(invocateur->GetGestionDonneesAnnexes().get());
    ASSERT_TRUE(gestion);
    // The handler was described by the server but works on the client's base, as a pointer to the
    // server's would mean nothing to a real remote reader.
    EXPECT_EQ(gestion->Base(), gardeClient);

    // The fetch ran in a transaction of the server's base like any call; then the
    // received handler sends its own base's state, and the server's brackets the call.
    baseClient->Simulation = true;
    EXPECT_EQ(AppelerDistant<&IServiceEssaiInvocation::Deplacer>(ProxyDe(liste, IServiceEssaiInvocation::IID),
                                                                 TPointInvocation{1, 2}, 3)
                  .X,
              4);
    // The first pair comes from loading the proxies, before Simulation was set, and the second
    // from the Deplacer call.
    EXPECT_EQ(baseServeur->Journal, QStringList({"commencer", "valider", "commencer:simulation", "valider"}));
    EXPECT_TRUE(baseClient->Journal.isEmpty());
    liste.Vider();
}
