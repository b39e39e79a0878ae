/*
 * Checks how services are called through proxies: a request holds the serialised input parameters,
 * the list finds the proxy by service identifier, runs the method by index and fills the answer. A
 * manager of annex data brackets the execution and learns whether it succeeded. The later tests
 * check the descriptions a proxy gives of its methods, with the stack positions of their
 * parameters, and that they survive being written and read back. Some share global state, the
 * serialiser factory and the declared classes, which must be set before proxies are created or
 * read.
 */
#include <gtest/gtest.h>

#include "foundation/types/InvocationReseau.h"
#include "foundation/types/MetaInfo.h"
#include "foundation/types/SerialisateursParametres.h"
#include "support/ContexteObjetsEssai.h"

using namespace orv;
using namespace orv::literals;

namespace orv {
struct TPointProxy {
    int32_t X = 0;
    QString Nom;
};
ORV_RECORD(TPointProxy, ORV_CHAMP(X), ORV_CHAMP(Nom));

struct ICalcul : virtual IInterface {
    ORV_INTERFACE_ID("{6A1C2E55-0F3B-4C61-9D7E-2B8A41C0D101}");
    virtual int32_t Ajouter(int32_t a, const QString& texte, int32_t& cumul, QString& sortie) = 0;
    virtual void Refuser(const QString& motif) = 0;
};
// C++ references do not tell var from out, so the "out" prefix does: Cumul travels both ways,
// Sortie just in the answer.
ORV_INTERFACE(ICalcul, nullptr, ORV_METHODE(Ajouter, "A", "Texte", "Cumul", "out Sortie"),
              ORV_METHODE(Refuser, "Motif"));

struct ICalculEtendu : virtual ICalcul {
    ORV_INTERFACE_ID("{6A1C2E55-0F3B-4C61-9D7E-2B8A41C0D102}");
    virtual TPointProxy Deplacer(const TPointProxy& point, int32_t dx) = 0;
};
// Naming the parent's description puts its methods ahead of Deplacer: Ajouter is 0, Refuser 1 and
// Deplacer 2.
ORV_INTERFACE(ICalculEtendu, &DescInterface<ICalcul>(), ORV_METHODE(Deplacer, "Point", "DX"));
}  // namespace orv

namespace {

class TCalcul : public TObjetInterfacable, public virtual ICalculEtendu {
    ORV_INTERFACES(TObjetInterfacable, ICalculEtendu, ICalcul)
public:
    TCalcul() : TObjetInterfacable(true) {}
    int32_t Ajouter(int32_t a, const QString& texte, int32_t& cumul, QString& sortie) override {
        EXPECT_TRUE(sortie.isEmpty());  // out parameters do not travel in
        // With a = 5 and cumul = 10, cumul becomes 15 and the result 30, two different numbers
        // that show their order in the answer.
        cumul += a;
        sortie = texte + u"!"_qs;
        return cumul * 2;
    }
    void Refuser(const QString& motif) override { throw EExceptionFichierManquant(motif); }
    TPointProxy Deplacer(const TPointProxy& point, int32_t dx) override { return {point.X + dx, point.Nom}; }
};

// Records the bracket around each execution.
class TGestionEssai : public TObjetInterfacable, public virtual IGestionDonneesAnnexes {
    ORV_INTERFACES(TObjetInterfacable, IGestionDonneesAnnexes)
public:
    TGestionEssai() : TObjetInterfacable(true) {}
    QByteArray DonneesAnnexes() override { return {}; }
    void DebuterInvocation(const QByteArray& d, Ref<IInterface>& contexte) override {
        Journal << u"debut:"_qs + QString::fromLatin1(d);
        // A null context is enough, since TerminerInvocation ignores its context.
        contexte = nullptr;
    }
    void TerminerInvocation(IInterface*, bool succes) override {
        Journal << (succes ? u"fin:ok"_qs : u"fin:echec"_qs);
    }
    QStringList Journal;
};

// Builds requests and expected answers alike with the same kind of formatter the proxies read and
// write, so the tests do not depend on the byte layout of strings. A formatter made without a
// stream writes to a TMemoryStream, which the cast relies on.
QByteArray Requete(const std::function<void(TBinaryFormatter&)>& ecrire) {
    TBinaryFormatter f(TEncoding::UTF8(), true);
    ecrire(f);
    return static_cast<TMemoryStream*>(f.GetStream())->Donnees();
}

constexpr TGUID cListe = TGUID::FromText("{6A1C2E55-0F3B-4C61-9D7E-2B8A41C0D1FF}");

// The server's list, with the bracket recorder.
struct Serveur {
    TListeProxiesServicesInvocables liste{cListe};
    Ref<IInterface> service{static_cast<ICalculEtendu*>(Creer<TCalcul>())};
    // A plain pointer for reading the journal; the list holds the counted reference, so it stays
    // valid as long as liste keeps this manager.
    TGestionEssai* gestion = Creer<TGestionEssai>();
    Serveur() {
        liste.SetGestionDonneesAnnexes(Ref<IGestionDonneesAnnexes>(gestion));
        liste.SetProxy(ICalculEtendu::IID, NouveauProxyGenerique<ICalculEtendu>(service));
    }
};

}  // namespace

TEST(ListeProxies, RunsAMethodByIndexWithParametersInAndOut) {
    Serveur s;
    // The three IInterface methods take indexes 0 to 2, so the first service method is 3. The
    // lookup by name ignores case.
    const int32_t indice =
        cNombreMethodesIInterface + DescInterface<ICalculEtendu>().IndiceMethode(u"ajouter");
    EXPECT_EQ(indice, 3);
    // Input parameters go in declaration order: A = 5, Texte = "abc", Cumul = 10. Sortie is left
    // out, being out.
    QByteArray requete = Requete([](TBinaryFormatter& f) {
        f.WriteLongInt(5);
        f.WriteString(u"abc"_qs);
        f.WriteLongInt(10);
    });
    QByteArray reponse;
    s.liste.InvoquerViaProxy(ICalculEtendu::IID, indice, nullptr, requete, "SIMULATION", reponse);
    // out and var parameters in reverse order, then the result.
    EXPECT_EQ(reponse, Requete([](TBinaryFormatter& f) {
                  f.WriteString(u"abc!"_qs);
                  f.WriteLongInt(15);
                  f.WriteLongInt(30);
              }));
    EXPECT_EQ(s.gestion->Journal, QStringList({"debut:SIMULATION", "fin:ok"}));
}

TEST(ListeProxies, ParentMethodsComeFirstAndRecordsTravelFieldByField) {
    Serveur s;
    const int32_t indice =
        cNombreMethodesIInterface + DescInterface<ICalculEtendu>().IndiceMethode(u"Deplacer");
    EXPECT_EQ(indice, 5);
    QByteArray reponse;
    // The record is sent as its fields in declaration order, X = 1 then Nom = "p", followed by DX
    // = 41. Point is const, so the answer holds just the resulting record, with X = 42.
    s.liste.InvoquerViaProxy(ICalculEtendu::IID, indice, nullptr, Requete([](TBinaryFormatter& f) {
                                 f.WriteLongInt(1);
                                 f.WriteString(u"p"_qs);
                                 f.WriteLongInt(41);
                             }),
                             {}, reponse);
    EXPECT_EQ(reponse, Requete([](TBinaryFormatter& f) {
                  f.WriteLongInt(42);
                  f.WriteString(u"p"_qs);
              }));
}

TEST(ListeProxies, ServiceThatRaisesClosesTheBracketWithFailureAndLeavesTheAnswer) {
    Serveur s;
    // A non-empty starting value shows that a failed call leaves the caller's answer as it was.
    QByteArray reponse = "inchangé";
    EXPECT_THROW(s.liste.InvoquerViaProxy(ICalculEtendu::IID, 4, nullptr,
                                          Requete([](TBinaryFormatter& f) { f.WriteString(u"absent"_qs); }),
                                          {}, reponse),
                 EExceptionFichierManquant);
    EXPECT_EQ(reponse, "inchangé");
    EXPECT_EQ(s.gestion->Journal, QStringList({"debut:", "fin:echec"}));
}

TEST(ListeProxies, MethodIndexOutsideTheServiceMethodsIsRefusedWithAnErrorResult) {
    Serveur s;
    // Indexes 0 to 2 are the IInterface methods, which cannot be called this way. The service has
    // three methods at 3 to 5, so 6 is the first index past the end.
    for (int32_t indice : {-1, 0, 1, 2, 6, 1000}) {
        QByteArray reponse;
        try {
            s.liste.InvoquerViaProxy(ICalculEtendu::IID, indice, nullptr, {}, {}, reponse);
            ADD_FAILURE() << indice;
        } catch (const EResultat& e) {
            ASSERT_TRUE(e.GetResultat()) << indice;
            EXPECT_TRUE(e.GetResultat()->EstErreur());
            EXPECT_EQ(e.Message(), Format(u"L'indice de méthode %d est invalide", {indice}));
        }
        EXPECT_TRUE(reponse.isEmpty());
    }
}

TEST(ListeProxies, UnknownServiceIsRefusedBeforeAnythingHappens) {
    Serveur s;
    const TGUID inconnu = "{6A1C2E55-0F3B-4C61-9D7E-2B8A41C0D1AA}"_guid;
    QByteArray reponse;
    // The identifier is looked up before the bracket opens, so the journal must stay empty: no
    // start without a matching end.
    try {
        s.liste.InvoquerViaProxy(inconnu, 3, nullptr, {}, {}, reponse);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Service non recensé {6A1C2E55-0F3B-4C61-9D7E-2B8A41C0D1AA}");
    }
    EXPECT_TRUE(s.gestion->Journal.isEmpty());
    EXPECT_THROW(s.liste.GetService(inconnu), Exception);
}

TEST(ListeProxies, NilProxyRemovesAndAProxyWithoutServiceStandsForIt) {
    TListeProxiesServicesInvocables liste;
    // Made without a service, the proxy itself is what GetService returns.
    Ref<IProxyServiceInvocable> p = NouveauProxyGenerique<ICalcul>();
    liste.SetProxy(ICalcul::IID, p);
    EXPECT_TRUE(liste.ProxyRecense(ICalcul::IID));
    EXPECT_EQ(liste.GetService(ICalcul::IID), Ref<IInterface>(p));
    // Setting a null proxy removes the entry; a later GetProxy then raises instead of returning
    // null.
    liste.SetProxy(ICalcul::IID, nullptr);
    EXPECT_FALSE(liste.ProxyRecense(ICalcul::IID));
    EXPECT_THROW(liste.GetProxy(ICalcul::IID), Exception);
}

TEST(ListeProxies, ClientKindMasksFilterTheProxiesOffered) {
    TListeProxiesServicesInvocables liste;
    Ref<IProxyServiceInvocable> tous = NouveauProxyGenerique<ICalcul>();
    Ref<IProxyServiceInvocable> quatre = NouveauProxyGenerique<ICalculEtendu>();
    quatre->SetTypeDeClient(4);
    liste.SetProxy(ICalcul::IID, tous);
    liste.SetProxy(ICalculEtendu::IID, quatre);
    struct Cas {
        uint32_t masque;
        size_t nombre;
        bool avecQuatre;
    };
    // A proxy is offered when its kind shares a bit with the mask. Mask 1 has none in common with
    // 4, so just the proxy with the default kind remains; 0x80000005 contains 4 and gives both.
    // Mask 0 gives none.
    for (Cas c : {Cas{0, 0, false}, Cas{1, 1, false}, Cas{4, 2, true}, Cas{0x80000005u, 2, true}}) {
        TypeTableauProxies t = liste.TableauProxies(c.masque);
        EXPECT_EQ(t.size(), c.nombre) << c.masque;
        EXPECT_EQ(std::count(t.begin(), t.end(), quatre) == 1, c.avecQuatre) << c.masque;
    }
}

namespace {
class TBaseTraitementsEssai : public TObjetInterfacable, public virtual IBaseTraitements {
    ORV_INTERFACES(TObjetInterfacable, IBaseTraitements)
public:
    TBaseTraitementsEssai() : TObjetInterfacable(true) {}
    bool EstEnSimulation() override { return Simulation; }
    Ref<IInterface> CommencerTraitement(bool simulation) override {
        Journal << (simulation ? u"commencer:simulation"_qs : u"commencer"_qs);
        // The object serves as its own context, which lets TerminerTraitement check that it gets
        // back the very context handed out here.
        return Ref<IInterface>(static_cast<IInterface*>(this));
    }
    void TerminerTraitement(IInterface* contexte, bool valider) override {
        EXPECT_EQ(contexte, static_cast<IInterface*>(this));
        Journal << (valider ? u"valider"_qs : u"annuler"_qs);
    }
    bool Simulation = false;
    QStringList Journal;
};

}  // namespace

TEST(InvocationReseau, AnnexBytesOtherThanSimulationAreRefused) {
    Ref<IBaseTraitements> base(Creer<TBaseTraitementsEssai>());
    Ref<IGestionDonneesAnnexes> g(Creer<TGestionDonneesAnnexesBaseXi>(base));
    Ref<IInterface> contexte;
    // One letter short, in lower case, and one character too long: the bytes must match exactly,
    // case included.
    for (const char* d : {"SIMULATIO", "simulation", "SIMULATION!"})
        EXPECT_THROW(g->DebuterInvocation(QByteArray(d), contexte), Exception) << d;
}

TEST(InvocationReseau, TheManagerTravelsAsItsClassAloneAndTakesTheReadersBase) {
    Ref<IBaseTraitements> ecrite(Creer<TBaseTraitementsEssai>());
    Ref<IGestionDonneesAnnexes> g(Creer<TGestionDonneesAnnexesBaseXi>(ecrite));
    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteObject(g.get(), TFSComplet::Format());
    const QByteArray octets = static_cast<TMemoryStream*>(w.GetStream())->Donnees();
    // The class name (as every object's: length, then its upper-case letters), nothing after.
    EXPECT_EQ(octets, QByteArray("\x1c\0\0\0", 4) + "TGESTIONDONNEESANNEXESBASEXI");

    auto lire = [&](const Ref<IInterface>& contexte) {
        TMemoryStream flux;
        flux.Charger(octets);
        TBinaryFormatter r(TEncoding::UTF8(), true, &flux);
        // The context must be in place before ReadObject, as the object takes its base from there
        // and not from the bytes.
        r.SetContext(contexte);
        Ref<IInterface> lu = r.ReadObject(TFSComplet::Format());
        EXPECT_EQ(flux.Reste(), 0);
        auto* gestion = dynamic_cast<TGestionDonneesAnnexesBaseXi*>(lu.get());
        EXPECT_TRUE(gestion);
        return Ref<IGestionDonneesAnnexes>(gestion);
    };
    auto* lecteur = Creer<TBaseTraitementsEssai>();
    Ref<IBaseTraitements> gardeLecteur(static_cast<IBaseTraitements*>(lecteur));
    // The base on the reading side is put in simulation, the writer's is not, so the annex data
    // checked below can come from the reader's base alone.
    lecteur->Simulation = true;
    Ref<IGestionDonneesAnnexes> chezLecteur = lire(test::ContexteAvecBase(gardeLecteur));
    ASSERT_TRUE(chezLecteur);
    EXPECT_EQ(dynamic_cast<TGestionDonneesAnnexesBaseXi*>(chezLecteur.get())->Base(), gardeLecteur);
    EXPECT_EQ(chezLecteur->DonneesAnnexes(), cDonneesAnnexesSimulation);

    // Without a base in the context it sends nothing and refuses to bracket a call.
    Ref<IGestionDonneesAnnexes> sansBase = lire(nullptr);
    ASSERT_TRUE(sansBase);
    EXPECT_TRUE(sansBase->DonneesAnnexes().isEmpty());
    Ref<IInterface> contexte;
    EXPECT_THROW(sansBase->DebuterInvocation({}, contexte), Exception);
    // Ending without a base must do nothing, not raise, even though starting does raise.
    sansBase->TerminerInvocation(nullptr, true);
}

// ---------------------------------------------------------------------------
// Descriptions

namespace {
// A stand-in serialiser: a serialisable object that knows its size.
class TSerialisateurEssai : public TObjetSerialisable, public virtual ISerialisateurParametre {
    ORV_CLASSE(TSerialisateurEssai, TObjetSerialisable)
    ORV_INTERFACES(TObjetSerialisable, ISerialisateurParametre)
public:
    explicit TSerialisateurEssai(bool libererAZero = true) : TObjetSerialisable(libererAZero) {}
    // The size is the whole written state, so a copy that was read back can be recognised by its
    // Taille.
    void Serialiser(IFormatter* f, TypeClasseFormatSerialisation) override { f->WriteLongInt(FTaille); }
    void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) override { f->ReadLongInt(FTaille); }
    TInfoParametreServiceInvocable* SousParametre(const QString& nom) override {
        // Knows a single sub-parameter, found without regard to case; a null answer means the name
        // is unknown.
        return QString::compare(nom, u"champ"_qs, Qt::CaseInsensitive) == 0 ? &Champ : nullptr;
    }
    void EnregistrerSousParametres(TInfosParametresParNomComplet&) override {}
    // Counts the calls for the whole class, as the serialisers made while reading are not at hand
    // one by one. The count grows over the run, so a test must compare differences.
    void ResoudreReferences(TInfosParametresParNomComplet& d) override { ++Resolutions, Vus = d.Nombre(); }
    // The container and call methods from here on do nothing: the proxy described with this
    // serialiser is written, read and inspected, and its Invoquer is expected to raise.
    TConteneurParametre* CreerConteneur(TGestionnaireConteneurs&, const QString&) override { return nullptr; }
    void LibererConteneur(TConteneurParametre*, bool) override {}
    void AvantAppel(void*, int32_t, TConteneurParametre*) override {}
    void ApresAppel(void*, int32_t, TConteneurParametre*) override {}
    void Copier(const void*, void*, bool) override {}
    void Finaliser(void*, bool) override {}
    void Ecrire(TConteneurParametre*, IFormatter*, bool) override {}
    void Lire(TConteneurParametre*, IFormatter*, bool) override {}
    int32_t Taille() override { return FTaille; }

    int32_t FTaille = 0;
    TInfoParametreServiceInvocable Champ;
    static inline int Resolutions = 0, Vus = 0;
};

Ref<ISerialisateurParametre> SerialisateurEssai(const TypeDesc* t) {
    auto* s = Creer<TSerialisateurEssai>();
    // Takes the size of the type in the 32-bit layout, so the descriptions do not depend on the
    // pointer size of the machine running the test.
    s->FTaille = int32_t(t->Taille32);
    return Ref<ISerialisateurParametre>(static_cast<ISerialisateurParametre*>(s));
}
}  // namespace

namespace orv {
// Eight and four bytes lie on either side of the limit: the larger record is passed by address and
// returned through a hidden one, the smaller is passed by value and returned as a plain result.
struct TRecord8Pile {
    int32_t X = 0, Y = 0;
};
ORV_RECORD(TRecord8Pile, ORV_CHAMP(X), ORV_CHAMP(Y));
struct TRecord4Pile {
    int16_t A = 0, B = 0;
};
ORV_RECORD(TRecord4Pile, ORV_CHAMP(A), ORV_CHAMP(B));

class TObjetPile : public TObjetSerialisable {
    ORV_CLASSE(TObjetPile, TObjetSerialisable)
public:
    explicit TObjetPile(bool libererAZero = false) : TObjetSerialisable(libererAZero) {}
};

// One method per rule of the frame layout.
struct IPileEssai : virtual IInterface {
    ORV_INTERFACE_ID("{6A1C2E55-0F3B-4C61-9D7E-2B8A41C0D103}");
    virtual void Vide() = 0;
    virtual int32_t Entier(int32_t a) = 0;
    virtual QString Texte(int32_t a) = 0;
    virtual int32_t Sur(int32_t a) = 0;
    virtual void Sur2() = 0;
    virtual void Valeurs(const TRecord8Pile& r8, const TRecord4Pile& r4, const double& d, double e,
                         const Extended& x) = 0;
    virtual TRecord4Pile PetitRecord() = 0;
    virtual TRecord8Pile GrandRecord() = 0;
    virtual TObjetPile* Objet() = 0;
    virtual Ref<IInterface> Interface() = 0;
    virtual void Tableau(std::span<const int32_t> t, int32_t& v, QString& s, TObjetPile* o) = 0;
    virtual int32_t Registre(int32_t a) = 0;
};
ORV_INTERFACE(IPileEssai, nullptr, ORV_METHODE(Vide), ORV_METHODE(Entier, "A"), ORV_METHODE(Texte, "A"),
              ORV_METHODE_SAFECALL(Sur, "A"), ORV_METHODE_SAFECALL(Sur2),
              ORV_METHODE(Valeurs, "R8", "R4", "D", "E", "X"), ORV_METHODE(PetitRecord),
              ORV_METHODE(GrandRecord), ORV_METHODE(Objet), ORV_METHODE(Interface),
              ORV_METHODE(Tableau, "T", "V", "out S", "O"), ORV_METHODE_REGISTER(Registre, "A"));
}  // namespace orv

namespace {
struct ParametreAttendu {
    const char* nom;
    uint8_t mode;
    int32_t decalage;
};
// One row of the expected table: decalageSelf is the position of the interface reference, and
// taillePile the bytes its arguments take on the stack, that reference included.
struct MethodeAttendue {
    const char* nom;
    uint16_t taillePile;
    uint8_t avecResultat;
    int32_t decalageSelf;
    std::vector<ParametreAttendu> parametres;
};

// The ASSERT macros leave just this helper, not the calling test, which goes on after a mismatch
// in the counts. With avecSelf false the position of the interface reference is not compared.
void VerifierTable(const TProxyGeneriqueServiceInvocable& proxy, const std::vector<MethodeAttendue>& table,
                   bool avecSelf) {
    ASSERT_EQ(proxy.NombreMethodes(), int32_t(table.size()));
    for (size_t i = 0; i < table.size(); ++i) {
        const MethodeAttendue& a = table[i];
        const TInfoMethodeServiceInvocable& m = *proxy.Methode(int32_t(i));
        // Adds the method's name to the failures below, which would otherwise not show the row
        // they come from.
        SCOPED_TRACE(a.nom);
        EXPECT_EQ(m.Nom, QString::fromLatin1(a.nom));
        EXPECT_EQ(m.TaillePile, a.taillePile);
        EXPECT_EQ(m.AvecResultat, a.avecResultat);
        if (avecSelf) {
            EXPECT_EQ(m.DecalageSelf, a.decalageSelf);
        }
        ASSERT_EQ(m.Parametres.NombreParametres(), int32_t(a.parametres.size()));
        for (size_t j = 0; j < a.parametres.size(); ++j) {
            const TInfoParametreServiceInvocable* p = m.Parametres.GetIemeParametre(int32_t(j));
            EXPECT_EQ(p->Nom, QString::fromLatin1(a.parametres[j].nom));
            EXPECT_EQ(p->Mode, a.parametres[j].mode) << a.parametres[j].nom;
            EXPECT_EQ(p->Decalage, a.parametres[j].decalage) << a.parametres[j].nom;
        }
    }
}

// The numbers the peer lays its calls out from.
const std::vector<MethodeAttendue> cTablePile = {
    {"QueryInterface", 12, 0, 8, {}},
    {"_AddRef", 4, 0, 8, {}},
    {"_Release", 4, 0, 8, {}},
    {"Vide", 4, 0, 8, {}},
    {"Entier", 8, 1, 8, {{"Result", 2, 0}, {"A", 1, 12}}},
    {"Texte", 12, 0, 12, {{"Result", 6, 8}, {"A", 1, 16}}},
    {"Sur", 12, 1, 8, {{"HResult", 2, 0}, {"A", 1, 12}, {"Result", 6, 16}}},
    {"Sur2", 4, 1, 8, {{"HResult", 2, 0}}},
    // const 8-byte record by address (+4); const 4-byte record and const floats by value.
    {"Valeurs", 40, 0, 8, {{"R8", 5, 12}, {"R4", 1, 16}, {"D", 1, 20}, {"E", 1, 28}, {"X", 1, 36}}},
    {"PetitRecord", 4, 1, 8, {{"Result", 2, 0}}},
    {"GrandRecord", 8, 0, 12, {{"Result", 6, 8}}},
    {"Objet", 4, 1, 8, {{"Result", 2, 0}}},
    {"Interface", 8, 0, 12, {{"Result", 6, 8}}},
    // an open array takes its address and its high bound.
    {"Tableau", 24, 0, 8, {{"T", 1, 12}, {"V", 7, 20}, {"S", 6, 24}, {"O", 1, 28}}},
    // a register result does not travel.
    {"Registre", 8, 0, 8, {{"A", 1, 12}}},
};
}  // namespace

TEST(DescriptionsParametres, FrameNumbersFollowTheCallingConvention) {
    Ref<IProxyServiceInvocable> p = NouveauProxyGenerique<IPileEssai>();
    VerifierTable(*dynamic_cast<TProxyGeneriqueServiceInvocable*>(p.get()), cTablePile, true);

    // The serialisers of the real factory give the sizes.
    auto* proxy = dynamic_cast<TProxyGeneriqueServiceInvocable*>(p.get());
    // Methode counts the three IInterface methods, so Valeurs is at 8, Sur at 6 and Tableau at 13.
    const TInfoMethodeServiceInvocable* valeurs = proxy->Methode(8);
    EXPECT_EQ(valeurs->Parametres.GetIemeParametre(0)->Taille(), 8);
    // An Extended holds 10 bytes of data but takes 12 on the stack, so the serialiser's size
    // cannot be used to work out positions.
    EXPECT_EQ(valeurs->Parametres.GetIemeParametre(4)->Taille(), 10);
    EXPECT_EQ(dynamic_cast<TSerialisateurParametreRaw*>(
                  proxy->Methode(6)->Parametres.GetIemeParametre(0)->Serialisateur.get())
                  ->Taille(),
              4);
    EXPECT_TRUE(dynamic_cast<TSerialisateurParametreTableauOuvert*>(
        proxy->Methode(13)->Parametres.GetIemeParametre(0)->Serialisateur.get()));
    // The class of an object parameter can be read by name from now on.
    EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(u"TObjetPile"_qs));
}

TEST(DescriptionsParametres, WrittenProxyReadsBackWithTheSameTableAndNumbers) {
    // The written form names the class, so its descriptor has to be declared before ReadObject can
    // turn that name back into an object.
    static_cast<const TClasseSerialisable&>(TProxyGeneriqueServiceInvocable::ClassType())
        .DeclarerMetaInfoClasse();
    Ref<IProxyServiceInvocable> p = NouveauProxyGenerique<IPileEssai>();
    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteObject(p.get(), TFSComplet::Format());
    TMemoryStream flux;
    flux.Charger(static_cast<TMemoryStream*>(w.GetStream())->Donnees());
    TBinaryFormatter r(TEncoding::UTF8(), true, &flux);
    Ref<IProxyServiceInvocable> lu = Supports<IProxyServiceInvocable>(r.ReadObject(TFSComplet::Format()));
    ASSERT_TRUE(lu);
    EXPECT_EQ(flux.Reste(), 0);
    // The interface reference's position is not part of the written form.
    VerifierTable(*dynamic_cast<TProxyGeneriqueServiceInvocable*>(lu.get()), cTablePile, false);
}

TEST(DescriptionsParametres, ServiceDescriptionsSerialiseAndReadBack) {
    static_cast<const TClasseSerialisable&>(TSerialisateurEssai::ClassType()).DeclarerMetaInfoClasse();
    static_cast<const TClasseSerialisable&>(TProxyGeneriqueServiceInvocable::ClassType())
        .DeclarerMetaInfoClasse();
    // The factory is global and is consulted while the proxy is built, so it is set just before
    // and put back to null just after; left in place, it would give later proxies the test
    // serialiser instead of the real ones.
    DefinirFabriqueSerialisateurParametre(&SerialisateurEssai);
    Ref<IProxyServiceInvocable> p = NouveauProxyGenerique<ICalculEtendu>();
    DefinirFabriqueSerialisateurParametre(nullptr);

    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteObject(p.get(), TFSComplet::Format());
    TMemoryStream flux;
    flux.Charger(static_cast<TMemoryStream*>(w.GetStream())->Donnees());
    TBinaryFormatter r(TEncoding::UTF8(), true, &flux);
    // Taken before reading, because the counter also holds what earlier reads added.
    const int resolutions = TSerialisateurEssai::Resolutions;
    Ref<IProxyServiceInvocable> lu = Supports<IProxyServiceInvocable>(r.ReadObject(TFSComplet::Format()));
    ASSERT_TRUE(lu);
    EXPECT_EQ(flux.Reste(), 0);
    EXPECT_EQ(lu->GetIdentifiantService(), ICalculEtendu::IID);
    auto* copie = dynamic_cast<TProxyGeneriqueServiceInvocable*>(lu.get());
    EXPECT_EQ(copie->NomService(), u"ICalculEtendu");
    // Three IInterface methods and three of the service, which puts Ajouter at 3 and Deplacer at
    // 5.
    ASSERT_EQ(copie->NombreMethodes(), 6);
    const TInfoMethodeServiceInvocable* m = copie->Methode(3);
    EXPECT_EQ(m->Nom, u"Ajouter");
    // Self, A, Texte, Cumul and Sortie take four bytes each, which makes 20. Cumul comes after
    // Self at 8, A at 12 and Texte at 16, hence its position 20 below.
    EXPECT_EQ(m->TailleFrame, 20);  // the former name of TaillePile
    EXPECT_EQ(m->Desc, nullptr);    // not executable on the receiving side
    TInfoParametreServiceInvocable* cumul = m->Parametres.GetParametre(u"cumul"_qs);
    ASSERT_TRUE(cumul);
    EXPECT_EQ(cumul->Mode, 7);
    EXPECT_EQ(cumul->Decalage, 20);
    EXPECT_EQ(cumul->Taille(), 4);
    // Every description of every method with a serialiser had its references resolved.
    EXPECT_EQ(TSerialisateurEssai::Resolutions - resolutions, 5 + 1 + 3);

    // Dotted names go through the serialiser's sub-parameters, in any case.
    TInfoParametreServiceInvocable* point = copie->Methode(5)->Parametres.GetParametre(u"point"_qs);
    // The part before the dot selects the parameter and the rest goes to its serialiser, so the
    // result must be the very Champ object inside it, not a copy.
    EXPECT_EQ(copie->Methode(5)->Parametres.GetParametre(u"POINT.Champ"_qs),
              &dynamic_cast<TSerialisateurEssai*>(point->Serialisateur.get())->Champ);
    // An unknown first part gives null, as there is no serialiser to ask.
    EXPECT_EQ(copie->Methode(5)->Parametres.GetParametre(u"Autre.Champ"_qs), nullptr);

    // A received proxy runs nothing here.
    QByteArray reponse;
    EXPECT_THROW(lu->Invoquer(3, nullptr, {}, reponse, {}), EResultat);
}

TEST(DescriptionsParametres, ListCountBeyondTheStreamIsAReadErrorNotAnAllocation) {
    TBinaryFormatter w(TEncoding::UTF8(), true);
    // The stream holds nothing but this count, so no entry can follow. The list must find that out
    // before making room, and stay empty after the error.
    w.WriteLongInt(100000000);
    TMemoryStream flux;
    flux.Charger(static_cast<TMemoryStream*>(w.GetStream())->Donnees());
    TBinaryFormatter r(TEncoding::UTF8(), true, &flux);
    TListeInfoParametresServiceInvocable liste;
    EXPECT_THROW(liste.Deserialiser(&r, TFSComplet::Format()), EReadError);
    EXPECT_EQ(liste.NombreParametres(), 0);
}

TEST(DescriptionsParametres, SameFullNameTwiceIsRefused) {
    TListeInfoParametresServiceInvocable liste;
    liste.SetNombreParametres(2);
    liste.GetIemeParametre(0)->NomComplet = u"A"_qs;
    liste.GetIemeParametre(1)->NomComplet = u"A"_qs;
    TInfosParametresParNomComplet d;
    // The dictionary is keyed by full name, so a second "A" raises instead of replacing the first
    // one.
    EXPECT_THROW(liste.Enregistrer(d), EListError);
    // Reducing the count drops the second entry and keeps the list usable after the error.
    liste.SetNombreParametres(1);
    EXPECT_EQ(liste.NombreParametres(), 1);
}

TEST(DescriptionsParametres, TraceNamesTheModeOnlyWhenItIsNotByValue) {
    struct Cas {
        uint8_t mode;
        const char* attendu;  // nullptr: no "Mode" block
    };
    // Modes 2 and 6 both read OUT, although one is a plain result and the other goes by address.
    // Modes 1 and 3 write no Mode block at all.
    for (Cas c :
         {Cas{1, nullptr}, Cas{3, nullptr}, Cas{2, "OUT"}, Cas{6, "OUT"}, Cas{7, "VAR"}, Cas{5, "CONST"}}) {
        TInfoParametreServiceInvocable d;
        d.Nom = u"P"_qs;
        d.Mode = c.mode;
        TBinaryFormatter trace(TEncoding::UTF8(), true);
        // The trace format writes plain strings, labels and values in turn, through an ordinary
        // formatter, so the expected trace can be built with WriteString and compared byte for
        // byte.
        TFSTraceInfoInvocation::Format()->Serialiser(static_cast<IFSComplet*>(&d), &trace);
        TBinaryFormatter attendu(TEncoding::UTF8(), true);
        for (const char* s : {"Classe", "TInfoParametreServiceInvocable", "Nom", "P"})
            attendu.WriteString(QString::fromLatin1(s));
        if (c.attendu) {
            attendu.WriteString(u"Mode"_qs);
            attendu.WriteString(QString::fromLatin1(c.attendu));
        }
        // The label is written even without a serialiser, as here, and nothing comes after it.
        attendu.WriteString(u"Serialisateur"_qs);
        EXPECT_EQ(static_cast<TMemoryStream*>(trace.GetStream())->Donnees(),
                  static_cast<TMemoryStream*>(attendu.GetStream())->Donnees())
            << int(c.mode);
    }
}
