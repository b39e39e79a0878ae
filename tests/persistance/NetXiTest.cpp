/*
 * Checks how tables are written to their network form and read back, and how local and received
 * changes pass through the net object in charge of a table. The usual path is Ajouter to fill a
 * source table, EcrireNet to get its bytes, LireNet to load them into a second table, then a
 * comparison of contents, messages, index order and last ident. A net object built without a net
 * base becomes the persistence of its table, so from then on additions, changes and deletions run
 * its hooks, which the test class notes in Journal. Several tests cut, patch or splice the bytes
 * by hand, and so depend on the eight byte header: last ident, then article count.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <map>

#include "foundation/runtime/OptionsLibrairies.h"
#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/ChaineCourte.h"
#include "persistance/NetXi.h"
#include "support/InfosNetBaseFactice.h"
#include "xi/BaseXi.h"

using namespace orv;
using orv::test::TInfosNetBaseFactice;

namespace {

struct TypeSalleNetXi {
    uint32_t Ident = 0;
    int32_t Code = 0;
    int32_t Places = 0;
};
ORV_RECORD(TypeSalleNetXi, ORV_CHAMP(Ident), ORV_CHAMP(Code), ORV_CHAMP(Places));

// The net record: the places travel as text.
struct TypeSalleNet {
    // Nom is where Places goes on the wire, written with QString::number and read back with toInt,
    // so the two records differ in size and layout and an article cannot be copied raw into its
    // net form.
    uint32_t Ident = 0;
    int32_t Code = 0;
    QString Nom;
};
ORV_RECORD(TypeSalleNet, ORV_CHAMP(Ident), ORV_CHAMP(Code), ORV_CHAMP(Nom));

class TXiSalle : public TXiClientServeur<TypeSalleNetXi> {
    ORV_CLASSE(TXiSalle, TXiClientServeur<TypeSalleNetXi>)
public:
    // The first argument asks for a unique index: a second room with a code already held is
    // refused. Many tests provoke their errors through this rule, so codes must differ wherever no
    // refusal is wanted.
    TXiSalle() { ParCode = CreerIndex(true, {"Code"}); }
    TIndexComparaison<TypeSalleNetXi>* ParCode;
    // A room of this code cannot be deleted.
    int32_t CodeProtege = -1;
    // A refusal sets the status and returns false without calling the base method, so the room
    // stays in the table. Callers see it as an exception from SupprimerArticle or as an error from
    // AppliquerCommande.
    bool Supprimer(uint32_t n) override {
        const TArticleXi_* a = Article(n);
        // A number with no article gives a null s, which skips the protection and leaves the base
        // method to deal with the missing article.
        const auto* s = a ? static_cast<const TypeSalleNetXi*>(ContenuArticle(a)) : nullptr;
        if (s && s->Code == CodeProtege) {
            SetStatut(cStatutSuppressionRefusee);
            return false;
        }
        return TXiClientServeur<TypeSalleNetXi>::Supprimer(n);
    }
};

class TBaseSalles : public TBaseXi {
public:
    TBaseSalles() : TBaseXi(0) {}
    // Salles is null until this has run. The base keeps ownership of the table through the
    // unique_ptr it is handed, and the raw pointer is a shortcut valid as long as the base lives.
    void DeclarerTables() override { Salles = AjouterTable(std::make_unique<TXiSalle>()); }
    TXiSalle* Salles = nullptr;
};

// Names the net table gave to a change, in order.
struct TSignal : TObjetInterfacable, virtual ISignalModificationNetXi {
    ORV_INTERFACES(TObjetInterfacable, ISignalModificationNetXi)
public:
    TSignal() : TObjetInterfacable(true) {}
    void ArticleModifie(TNetXi* ANetXi) override { Recus << ANetXi->Nom(); }
    QStringList Recus;
};

// Writing conversion: a room of 99 places fails. Reading conversion: code -1 drops
// the article silently, code -2 reports an error, code -3 raises.
class TNetSalle : public TNetXi {
public:
    // The version bytes are passed with an explicit length of 2; the first test expects them back
    // as version {1, 2}. ASignal may be null, in which case no one is told of changes.
    TNetSalle(TObjetInterfacable* ANetBase, TBaseXi* ABase, TXiClientServeur_* ATable,
              Ref<ISignalModificationNetXi> ASignal = nullptr)
        : TNetXi(ANetBase, ABase, ATable, u"SALLES"_qs, std::move(ASignal), QByteArray("\x01\x02", 2)) {}

    bool AvecCanary = true;
    QStringList Journal;
    // When true, AvantOperationArticle raises after noting its entry, to show what still runs once
    // a before hook has failed.
    bool AvantLeve = false;

    // Answering true lets a read be started again from the beginning, since the conversion touches
    // nothing but the article it fills. TNetSalleBavarde answers false for the opposite case.
    bool LectureSansEffetExterieur() const override { return true; }

    TypeOptionsArticleNet OptionsArticle() override {
        TypeOptionsArticleNet o;
        o.AvecCanary = AvecCanary;
        return o;
    }
    // The serializer is built for TypeSalleNet, not for the stored record. Both conversions below
    // go through this form, so the type here and the type they use must stay the same.
    Ref<ISerialisateurParametre> CreerSerialisateurArticle(int32_t AOptions) override {
        return SerialisateurParametrePourType(TypeInfo<TypeSalleNet>(), sizeof(TypeSalleNet), AOptions);
    }
    // Codes -1 and -2 set AErreur and still fill the article, leaving the caller to drop or keep
    // it according to the kind of error. Code -3 leaves by exception before a single field of
    // AArticle is written.
    void NetVersArticle(const void* ANet, void* AArticle, Ref<IResultat>& AErreur, bool) override {
        TypeSalleNet net;
        DepuisFormeNative(SerialisateurArticle(), TypeInfo<TypeSalleNet>(), ANet, &net);
        if (net.Code == -1) AErreur = NouveauResultat<TErreurAbandonLectureArticle>(u"abandon"_qs);
        if (net.Code == -2) AErreur = NouveauResultat<TErreur>(u"code douteux"_qs);
        if (net.Code == -3) throw EExceptionDeserialisationArticle(u"illisible"_qs);
        auto* a = static_cast<TypeSalleNetXi*>(AArticle);
        a->Ident = net.Ident;
        a->Code = net.Code;
        // toInt gives 0 for a text that is not a number, so a bad text would show up as 0 places
        // and not as an error.
        a->Places = net.Nom.toInt();
    }
    void ArticleVersNet(const void* AArticle, void* ANet, Ref<IResultat>&, uint32_t, bool) override {
        auto* a = static_cast<const TypeSalleNetXi*>(AArticle);
        // The check comes before anything is written to ANet, so a failed room leaves no partial
        // record behind. Test data must avoid 99 places unless it wants this failure, hence the
        // values starting at 100 in the large streams.
        if (a->Places == 99)
            throw EExceptionSerialisationArticle(NouveauResultat<TErreur>(u"non convertible"_qs));
        TypeSalleNet net{a->Ident, a->Code, QString::number(a->Places)};
        VersFormeNative(SerialisateurArticle(), TypeInfo<TypeSalleNet>(), &net, ANet);
    }
    void AvantOperationArticle(int32_t AOperation, uint32_t ANumero, const void*) override {
        // The entry is noted before the possible exception, so a test can tell a hook that ran and
        // raised from one that was not reached.
        Journal << u"avant %1 %2"_qs.arg(AOperation).arg(ANumero);
        if (AvantLeve) throw EConvertError(u"avant"_qs);
    }
    void ApresOperationArticle(int32_t AOperation, uint32_t ANumero) override {
        Journal << u"apres %1 %2"_qs.arg(AOperation).arg(ANumero);
    }
    void EnregistrerCommandeModification(int32_t AOperation, uint32_t ANumero) override {
        Journal << u"commande %1 %2"_qs.arg(AOperation).arg(ANumero);
    }
    void TerminerCommandeSuppression(uint32_t ANumero, bool ASupprime) override {
        // Only a refused deletion is noted. The 2 is written in the text because this hook
        // receives no operation number, and it matches the 2 the other hooks get for a deletion.
        if (!ASupprime) Journal << u"abandon commande 2 %1"_qs.arg(ANumero);
    }
    void AvantCommandeArticle(int32_t AOperation, uint32_t ANumero) override {
        Journal << u"avant commande %1 %2"_qs.arg(AOperation).arg(ANumero);
    }
    void ApresCommandeArticle(int32_t AOperation, uint32_t ANumero) override {
        Journal << u"apres commande %1 %2"_qs.arg(AOperation).arg(ANumero);
    }
};

// Keeps the mode of each call in order, so that a test can check both how often the initial
// articles were asked for and with which flag.
struct TGestionnaireEspion : TGestionnaireArticlesInitiaux {
    void CreerArticlesInitiaux(bool ASansCreation) override { Modes << ASansCreation; }
    QList<bool> Modes;
};

// Ident 0 asks the table to give the next ident. The value returned is the article's number, not
// its ident: after SetDernierIdent(40), the first room of a new table has number 1 and ident 41.
uint32_t Ajouter(TXiSalle* ASalles, int32_t ACode, int32_t APlaces) {
    TypeSalleNetXi s{0, ACode, APlaces};
    return ASalles->AjouterArticle(s);
}

// The bytes are lost when a conversion fails, because the exception leaves before the return. A
// test that wants the bytes of a failed write must own the formatter itself.
QByteArray EcrireNet(TNetXi& ANet) {
    TBinaryFormatter f(TEncoding::UTF8(), true);
    ANet.Serialiser(&f, TFSComplet::Format());
    return f.GetStream()->Memoire()->Donnees();
}

// Reads AOctets into ANet; the messages of every error reported, depth first.
QStringList LireNet(TNetXi& ANet, const QByteArray& AOctets) {
    TBinaryFormatter f(TEncoding::UTF8(), true);
    f.GetStream()->Memoire()->Charger(AOctets);
    // Only the exception that gathers article errors is turned into messages. A bad marker or a
    // cut header raises another type and goes through to the test, so an empty list means a read
    // that reported nothing.
    try {
        ANet.Deserialiser(&f, TFSComplet::Format());
    } catch (const EExceptionDeserializationNetDonnee& e) {
        QStringList l;
        for (const Ref<IResultat>& r : e.GetResultat()->GetTousLesResultats()) l << r->GetMessage();
        return l;
    }
    return {};
}

// Reads four bytes with the lowest first, starting from the highest so that each shift makes room
// for the next. Bytes 29 00 00 00 in hexadecimal give 41. The cast to uint8_t keeps a byte above
// 127 from spreading its sign over the word. Four bytes must exist from APosition on.
uint32_t Mot(const QByteArray& AOctets, int APosition) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(AOctets[APosition + i]);
    return v;
}

// The list follows the order of Numeros, so comparing two lists checks the order of the articles
// as well as their values.
QList<int32_t> Places(TXiSalle* ASalles) {
    QList<int32_t> l;
    for (uint32_t n : ASalles->Numeros())
        l << static_cast<const TypeSalleNetXi*>(ASalles->ContenuArticle(ASalles->Article(n)))->Places;
    return l;
}

// Records with every kind of managed field, moved by the generic network table.
enum class TJourNetXi : uint8_t { Lundi, Mardi };
ORV_ENUMERATION(TJourNetXi, "Lundi", "Mardi");
struct TLieuNetXi {
    QString Ville;
    int32_t Code = 0;
    bool operator==(const TLieuNetXi&) const = default;
};
ORV_RECORD(TLieuNetXi, ORV_CHAMP(Ville), ORV_CHAMP(Code));
struct TypePersonneNetXi {
    uint32_t Ident = 0;
    QString Nom;
    int32_t Age = 0;
    TLieuNetXi Lieu;
    TTableauEnum<TJourNetXi, QString> Notes;
    QByteArray Droits;
    QList<int32_t> Semaines;
    QList<QString> Alias;
    double Naissance = 0;
    // The field by field equality is what lets whole vectors of records be compared, so a field
    // added here is checked by the round trips without further change.
    bool operator==(const TypePersonneNetXi&) const = default;
};
ORV_RECORD(TypePersonneNetXi, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Age), ORV_CHAMP(Lieu),
           ORV_CHAMP(Notes), ORV_CHAMP(Droits), ORV_CHAMP(Semaines), ORV_CHAMP(Alias), ORV_CHAMP(Naissance));

class TXiPersonnesNetXi : public TXiClientServeur<TypePersonneNetXi> {
    ORV_CLASSE(TXiPersonnesNetXi, TXiClientServeur<TypePersonneNetXi>)
public:
    // Unique on the name, so the generated names must differ. The round trip test also finds a
    // name by its upper case form, which shows that this index ignores case.
    TXiPersonnesNetXi() { ParNom = CreerIndex(true, {"Nom"}); }
    TIndexComparaison<TypePersonneNetXi>* ParNom;
};
class TBasePersonnes : public TBaseXi {
public:
    TBasePersonnes() : TBaseXi(0) {}
    void DeclarerTables() override { Personnes = AjouterTable(std::make_unique<TXiPersonnesNetXi>()); }
    TXiPersonnesNetXi* Personnes = nullptr;
};
using TNetPersonnes = TNetXiNatif<TypePersonneNetXi>;

// Copies the records out, so the result stays valid when the table changes or goes away, and two
// tables can be compared with one ==.
std::vector<TypePersonneNetXi> Contenus(TXiPersonnesNetXi* APersonnes) {
    std::vector<TypePersonneNetXi> r;
    for (uint32_t n : APersonnes->Numeros()) r.push_back(*APersonnes->GetPointeurArticleExistant(n));
    return r;
}

struct NetXiTest : ::testing::Test {
    // Base must be declared before Salles, which is initialised from it. GoogleTest builds a new
    // fixture for each test, so numbers and idents start again from 1. Net objects local to a test
    // are destroyed before these bases, which they need in order to withdraw from their table.
    std::unique_ptr<TBaseSalles> Base = TBaseXi::Creer<TBaseSalles>();
    TXiSalle* Salles = Base->Salles;
    std::unique_ptr<TBaseSalles> Cible = TBaseXi::Creer<TBaseSalles>();
};

}  // namespace

TEST_F(NetXiTest, AnEmptyTableWritesItsLastIdentAndZeroInEightBytes) {
    // A last ident without any article shows that the header takes it from the table's counter and
    // not from the articles present.
    Salles->SetDernierIdent(41);
    TNetSalle net(nullptr, Base.get(), Salles);
    const QByteArray octets = EcrireNet(net);
    ASSERT_EQ(octets.size(), 8);
    EXPECT_EQ(Mot(octets, 0), 41u);
    EXPECT_EQ(Mot(octets, 4), 0u);
    EXPECT_EQ(net.NombreArticles(), 0);
    EXPECT_EQ(net.NomClasseTable(), u"TXiSalle"_qs);
    EXPECT_EQ(net.Version(), TypeVersion({1, 2}));

    // A null table is accepted: it counts as empty, has no class name and still writes a full
    // header of eight zero bytes.
    TNetSalle sansTable(nullptr, Base.get(), nullptr);
    EXPECT_EQ(sansTable.NombreArticles(), 0);
    EXPECT_TRUE(sansTable.NomClasseTable().isEmpty());
    EXPECT_EQ(EcrireNet(sansTable), QByteArray(8, '\0'));
}

TEST_F(NetXiTest, AnArticleThatCannotBeConvertedLeavesItsMarkerAloneAndIsReportedOnReading) {
    TNetSalle net(nullptr, Base.get(), Salles);
    Ajouter(Salles, 1, 1);
    // The middle room has 99 places and fails to convert, so the test sees one good article on
    // each side of the failure.
    Ajouter(Salles, 2, 99);
    Ajouter(Salles, 3, 3);
    try {
        EcrireNet(net);
        FAIL() << "the failed article is reported";
    } catch (const EExceptionSerializationNetDonnee& e) {
        QStringList l;
        for (const Ref<IResultat>& r : e.GetResultat()->GetTousLesResultats()) l << r->GetMessage();
        EXPECT_EQ(l, (QStringList{u"Erreur écriture données de la table SALLES"_qs, u"non convertible"_qs}));
    }
    // Written again into a stream kept whatever the outcome.
    TBinaryFormatter f(TEncoding::UTF8(), true);
    // The formatter is declared outside the call, so what was written before the exception is
    // still there to examine. The failure is raised at the end of the table, after the third
    // article has gone out.
    EXPECT_THROW(net.Serialiser(&f, TFSComplet::Format()), EExceptionSerializationNetDonnee);
    const QByteArray octets = f.GetStream()->Memoire()->Donnees();
    // Header, "ArTi" + record (4 + 4 + 4 + 1), "AnEc", "ArTi" + record.
    ASSERT_EQ(octets.size(), 8 + 4 + 13 + 4 + 4 + 13);
    EXPECT_EQ(Mot(octets, 0), 3u);
    // The count still includes the failed article: its lone marker takes the place of one article,
    // and a reader has to count it to stay in step.
    EXPECT_EQ(Mot(octets, 4), 3u);
    EXPECT_EQ(octets.mid(8, 4), QByteArray("ArTi"));
    EXPECT_EQ(Mot(octets, 12), 1u);  // the first record's ident
    EXPECT_EQ(octets.mid(25, 4), QByteArray("AnEc"));
    EXPECT_EQ(octets.mid(29, 4), QByteArray("ArTi"));
    EXPECT_EQ(Mot(octets, 33), 3u);

    TNetSalle lue(nullptr, Cible.get(), Cible->Salles);
    EXPECT_EQ(LireNet(lue, octets),
              (QStringList{u"LireDonnee SALLES : Erreur chargement"_qs, u"SALLES - Article non écrit"_qs}));
    EXPECT_EQ(Places(Cible->Salles), (QList<int32_t>{1, 3}));
}

TEST_F(NetXiTest, AForeignMarkerStopsTheReadingWithTheCanaryMessage) {
    TNetSalle net(nullptr, Base.get(), Salles);
    Ajouter(Salles, 1, 1);
    QByteArray octets = EcrireNet(net);
    // Byte 8 is the first after the header, so this spoils the marker of the first article and
    // leaves the announced count intact.
    octets[8] = 'X';
    TNetSalle lue(nullptr, Cible.get(), Cible->Salles);
    try {
        LireNet(lue, octets);
        FAIL() << "no exception";
    } catch (const EExceptionLectureFichier& e) {
        EXPECT_EQ(e.Message(), u"SALLES - Canary article non vérifié (décalage ?)"_qs);
    }
    // A stream cut inside the header.
    TNetSalle courte(nullptr, Cible.get(), Cible->Salles);
    try {
        // Five bytes hold the last ident but only part of the count, so the read fails before it
        // reaches an article.
        LireNet(courte, octets.left(5));
        FAIL() << "no exception";
    } catch (const EExceptionLectureStream& e) {
        EXPECT_EQ(e.Message(), u"SALLES : Erreur lecture entête"_qs);
    }
}

TEST_F(NetXiTest, ReadingRaisesTheLastIdentAndTheNextCreationFollowsIt) {
    TNetSalle net(nullptr, Base.get(), Salles);
    Ajouter(Salles, 1, 1);
    Ajouter(Salles, 2, 2);
    QByteArray octets = EcrireNet(net);
    // Byte 0 is the low byte of the last ident, which was 2, so the header now says 0 while the
    // articles carry 1 and 2. The reader must take the higher value, or the next creation would
    // give out an ident already in use.
    octets[0] = 0;  // a header that lags behind its articles
    TNetSalle lue(nullptr, Cible.get(), Cible->Salles);
    EXPECT_TRUE(LireNet(lue, octets).isEmpty());
    EXPECT_EQ(Cible->Salles->DernierIdent(), 2u);
    EXPECT_EQ(Cible->Salles->IdentParNumero(Ajouter(Cible->Salles, 3, 3)), 3u);
}

TEST_F(NetXiTest, ReadingReportsConversionAndCreationErrorsAndGoesOn) {
    // One row per outcome. Messages leaves out the general heading, which the loop adds. Places
    // lists what the target holds afterwards: room 1 is always read, 24 belongs to the doubtful
    // room when it is kept, and 9 to the room that already had the code.
    struct Cas {
        int32_t Code;
        uint32_t Ident;
        QStringList Messages;  // after the heading of the data
        QList<int32_t> Places;
        bool CodeDejaPris = false;  // the target already holds the code (9 places)
    };
    const QString titreConversion = u"LireArticle SALLES : Erreur de convertion"_qs;
    const Cas cas[] = {
        {-1, 5, {}, {1}},                                                          // dropped silently
        {-2, 5, {titreConversion, u"code douteux"_qs}, {1, 24}},                   // reported, kept
        {-3, 5, {titreConversion, u"illisible"_qs}, {1}},                          // reported, dropped
        {8, 5, {u"LireArticle SALLES : Erreur de création - "_qs}, {9, 1}, true},  // unique code
        {7, 0, {u"LireArticle SALLES : Ident = 0"_qs}, {1}},
    };
    for (const Cas& c : cas) {
        auto base = TBaseXi::Creer<TBaseSalles>();
        TNetSalle net(nullptr, base.get(), base->Salles);
        Ajouter(base->Salles, 1, 1);
        const uint32_t n = Ajouter(base->Salles, 2, 24);
        TypeSalleNetXi autre{c.Ident, c.Code, 24};
        // Writes the wanted ident and code over a normal room. This is how Ident 0 gets into the
        // stream, since Ajouter would have replaced it with a new ident.
        ASSERT_TRUE(base->Salles->ModifierArticleSansControle(n, autre));
        const QByteArray octets = EcrireNet(net);

        auto cible = TBaseXi::Creer<TBaseSalles>();
        if (c.CodeDejaPris) {
            // The room already present takes ident 101, away from the ident 5 that is read, so
            // that the code is the only cause of the refusal.
            cible->Salles->SetDernierIdent(100);
            Ajouter(cible->Salles, c.Code, 9);
        }
        TNetSalle lue(nullptr, cible.get(), cible->Salles);
        QStringList attendus = c.Messages;
        // The heading appears only when something is reported. The silent drop must give an empty
        // list, not a heading alone.
        if (!attendus.isEmpty()) attendus.prepend(u"LireDonnee SALLES : Erreur chargement"_qs);
        QStringList messages = LireNet(lue, octets);
        // The refusing index names itself after the heading.
        if (c.CodeDejaPris && messages.size() == 2 && messages[1].startsWith(attendus[1]))
            messages[1] = attendus[1];
        EXPECT_EQ(messages, attendus) << c.Code;
        EXPECT_EQ(Places(cible->Salles), c.Places) << c.Code;
    }
}

TEST_F(NetXiTest, ARefusalOfAUniqueIndexIsACancellationNamingTheIndexAndTheTableUnderDebug) {
    auto signal = Ref<ISignalModificationNetXi>(static_cast<ISignalModificationNetXi*>(Creer<TSignal>()));
    TNetSalle net(nullptr, Base.get(), Salles, signal);
    ASSERT_TRUE(net.EstDelegue());
    EXPECT_EQ(Salles->GetPersistance().get(), static_cast<IPersistanceXi*>(&net));

    TypeSalleNetXi s{0, 4, 1};
    // This calls the table directly and not Ajouter, because the test needs to see the new ident
    // written back into its own record, which Ajouter would hide in a local.
    const uint32_t n = Salles->AjouterArticle(s);
    EXPECT_EQ(s.Ident, 1u);  // copied back
    EXPECT_EQ(Salles->DernierIdent(), 1u);
    // The before hook gets number 0 since the article does not exist yet. The command and the
    // after hook both get the number it received.
    EXPECT_EQ(net.Journal, (QStringList{u"avant 0 0"_qs, u"commande 0 1"_qs, u"apres 0 1"_qs}));
    EXPECT_EQ(dynamic_cast<TSignal*>(signal.get())->Recus, QStringList{u"SALLES"_qs});

    // The option is global to the process, so it is saved here and put back after the loop to
    // leave later tests as they were.
    const bool debug = OptionsLibrairies.debug;
    for (bool avecDebug : {false, true}) {
        OptionsLibrairies.debug = avecDebug;
        TypeSalleNetXi doublon{0, 4, 2};
        try {
            Salles->AjouterArticle(doublon);
            FAIL() << "no refusal";
        } catch (const EResultatAnnulation& e) {
            auto* r = dynamic_cast<TResultatBaseCreationImpossible*>(e.GetResultat().get());
            ASSERT_NE(r, nullptr);
            EXPECT_TRUE(r->EstAnnulation());
            EXPECT_EQ(r->NetXi(), &net);
            EXPECT_FALSE(r->InfosIndex().isEmpty());
            const QString attendu = u"Cet article existe déjà"_qs;
            // With debug on, the message also names the index and the table; with debug off it
            // stays the plain sentence. The index name is available from the result in both cases.
            if (avecDebug)
                EXPECT_EQ(e.Message(), attendu + u": "_qs + r->InfosIndex() + u" (SALLES)"_qs);
            else
                EXPECT_EQ(e.Message(), attendu);
        }
    }
    OptionsLibrairies.debug = debug;
    // Both refused creations gave their ident back: the counter is still 1, so the next room takes
    // ident 2 with no gap.
    EXPECT_EQ(Salles->DernierIdent(), 1u);
    EXPECT_EQ(Salles->NombreArticles(), 1);

    // A modification refused by the same index.
    Ajouter(Salles, 5, 2);
    // The room just added has number 2 and ident 2. Giving it code 4, held by room 1, makes the
    // same index refuse a modification, which is reported with its own result type.
    TypeSalleNetXi conflit{2, 4, 2};
    try {
        Salles->ModifierArticle(2, conflit);
        FAIL() << "no refusal";
    } catch (const EResultatAnnulation& e) {
        EXPECT_TRUE(dynamic_cast<TResultatBaseModificationImpossible*>(e.GetResultat().get()));
    }
    (void)n;
}

TEST_F(NetXiTest, ADeletionWhoseBeforeHookRaisesStillDeletesThenTheExceptionGoesOn) {
    TNetSalle net(nullptr, Base.get(), Salles);
    const uint32_t n = Ajouter(Salles, 1, 1);
    // Removes the entries of the creation, so that the comparison below covers the deletion alone.
    net.Journal.clear();
    net.AvantLeve = true;
    EXPECT_THROW(Salles->SupprimerArticle(n), EConvertError);
    EXPECT_FALSE(Salles->ArticleExiste(n));
    // The exception of the before hook is held back until the command is recorded and the after
    // hook has run. Otherwise the deletion would happen here and not be passed on.
    EXPECT_EQ(net.Journal, (QStringList{u"avant 2 1"_qs, u"commande 2 1"_qs, u"apres 2 1"_qs}));
}

TEST_F(NetXiTest, TheDelegateIsLeftAloneForACopyOfABaseAndRemovedAtTheEnd) {
    TInfosNetBaseFactice copie;
    copie.Options = cOptionNetBaseCopie;
    {
        // With the copy option the net object does not install itself, so local changes to the
        // table do not go through it.
        TNetSalle net(&copie, Base.get(), Salles);
        EXPECT_FALSE(net.EstDelegue());
        EXPECT_FALSE(Salles->GetPersistance());
    }
    {
        TNetSalle net(nullptr, Base.get(), Salles);
        EXPECT_TRUE(Salles->GetPersistance());
    }
    // The destructor of the second net object has withdrawn it from the table. A persistence left
    // in place would point to an object that no longer exists.
    EXPECT_FALSE(Salles->GetPersistance());
}

TEST_F(NetXiTest, AfterReadingTheInitialArticlesRunInTheNetBasesMode) {
    // The raw pointer is kept to read Modes afterwards, while the Ref given to the base holds the
    // object.
    auto* espion = Creer<TGestionnaireEspion>();
    Cible->DeclarerGestionnaireArticlesInitiaux(&ClasseDe<TXiSalle>(),
                                                Ref<IGestionnaireArticlesInitiaux>(espion));
    TNetSalle net(nullptr, Base.get(), Salles);
    const QByteArray octets = EcrireNet(net);
    TInfosNetBaseFactice netBase;
    // The stream holds no article, so the same target can be read into twice without a clash. Each
    // read calls the manager once, and the flag it gets is the LectureDeFlux value of that turn.
    for (bool flux : {false, true}) {
        netBase.LectureDeFlux = flux;
        TNetSalle lue(&netBase, Cible.get(), Cible->Salles);
        EXPECT_TRUE(LireNet(lue, octets).isEmpty());
    }
    EXPECT_EQ(espion->Modes, (QList<bool>{false, true}));
}

TEST_F(NetXiTest, PartialSendingWritesTheArticlesOfItsIdentsThatStillExist) {
    TNetSalle net(nullptr, Base.get(), Salles);
    for (int i = 1; i <= 4; ++i) Ajouter(Salles, i, i);
    net.SetEnvoiPartiel(true);
    // Idents are added out of order on purpose: the articles read back come as 1 then 3, so the
    // writer follows the table and not the order of these calls.
    net.AjouterIdentAEnvoyer(3);
    net.AjouterIdentAEnvoyer(1);
    net.AjouterIdentAEnvoyer(9);  // no such article
    const QByteArray octets = EcrireNet(net);
    // The count is 2 although three idents were asked for. Announcing the missing ident 9 would
    // make the reader wait for an article that does not follow.
    EXPECT_EQ(Mot(octets, 4), 2u);
    TNetSalle lue(nullptr, Cible.get(), Cible->Salles);
    EXPECT_TRUE(LireNet(lue, octets).isEmpty());
    EXPECT_EQ(Places(Cible->Salles), (QList<int32_t>{1, 3}));
    // Leaving partial mode also empties the list, so old idents cannot slip into a later partial
    // sending.
    net.SetEnvoiPartiel(false);
    EXPECT_EQ(net.IdentsAEnvoyer().Count(), 0);
}

TEST_F(NetXiTest, ManyArticlesRoundTrip) {
    // Places are multiples of 10 and so never the 99 that fails to convert.
    for (int i = 1; i <= 5000; ++i) Ajouter(Salles, i, i * 10);
    // In a new table number and ident run together, so this removes ident 10. The read table must
    // show the same hole: looking the ident up gives 0, the last ident is still 5000, and 4999
    // articles are announced.
    Salles->SupprimerArticle(10);
    TNetSalle net(nullptr, Base.get(), Salles);
    const QByteArray octets = EcrireNet(net);

    TNetSalle lue(nullptr, Cible.get(), Cible->Salles);
    EXPECT_TRUE(LireNet(lue, octets).isEmpty());
    EXPECT_EQ(Places(Cible->Salles), Places(Salles));
    EXPECT_EQ(Cible->Salles->DernierIdent(), 5000u);
    EXPECT_EQ(Cible->Salles->NumeroParIdent(10), 0u);
    EXPECT_EQ(lue.NombreArticlesEntete(), 4999u);
}

TEST_F(NetXiTest, ReadingIntoAnEmptyTableRefusesTheLaterOfTwoArticlesWithOneUniqueKey) {
    // Two streams spliced under one header: the second repeats a code of the first.
    Ajouter(Salles, 5, 50);
    Ajouter(Salles, 3, 30);
    TNetSalle net(nullptr, Base.get(), Salles);
    const QByteArray premier = EcrireNet(net);
    auto autre = TBaseXi::Creer<TBaseSalles>();
    // Moves the idents of the second table to 11 and 12, clear of the 1 and 2 of the first, so
    // that the repeated code 5 is the only conflict in the spliced stream.
    autre->Salles->SetDernierIdent(10);
    Ajouter(autre->Salles, 7, 70);
    Ajouter(autre->Salles, 5, 55);
    TNetSalle netAutre(nullptr, autre.get(), autre->Salles);
    const QByteArray second = EcrireNet(netAutre);
    // The new header takes the last ident, 12, from the second stream, then the count and articles
    // of the first. The count is raised from 2 to 4, where changing its low byte is enough, and
    // the second stream is added without its eight header bytes.
    QByteArray octets = second.left(4) + premier.mid(4);
    octets[4] = 4;
    octets += second.mid(8);

    TNetSalle lue(nullptr, Cible.get(), Cible->Salles);
    const QStringList messages = LireNet(lue, octets);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], u"LireDonnee SALLES : Erreur chargement"_qs);
    EXPECT_TRUE(messages[1].startsWith(u"LireArticle SALLES : Erreur de création - "_qs))
        << messages[1].toStdString();
    EXPECT_EQ(Places(Cible->Salles), QList<int32_t>({50, 30, 70}));
    std::vector<uint32_t> ordre;
    Cible->Salles->ParCode->ListeNumeros(ordre);
    // Numbers in code order: code 3 is number 2, code 5 is number 1 and code 7 is number 3. The
    // refused article appears nowhere in the index.
    EXPECT_EQ(ordre, std::vector<uint32_t>({2, 1, 3}));
    // The last ident is 12 although the article carrying it was refused, since the header
    // announces it.
    EXPECT_EQ(Cible->Salles->DernierIdent(), 12u);
    EXPECT_ANY_THROW(Ajouter(Cible->Salles, 5, 1));
    // The next room gets number 4, so the refused article did not use up a number.
    EXPECT_EQ(Ajouter(Cible->Salles, 4, 40), 4u);
}

TEST_F(NetXiTest, ALargeStreamInScrambledKeyOrderRefusesEachRepeatedKeyAndKeepsTheIndexSorted) {
    // 3000 codes in a scrambled order, then, under the same header, a code met among the
    // last ones read, a new code, and the first code read.
    constexpr int kNombre = 3000;
    std::map<int32_t, uint32_t> parCode;
    for (int i = 0; i < kNombre; ++i) {
        // 1237 shares no factor with 3000, so the products run through each code from 1 to 3000
        // exactly once, starting 1, 1238, 2475, 712. Another multiplier must keep this property,
        // or the first stream could not be built.
        const int32_t code = (i * 1237) % kNombre + 1;
        parCode[code] = Ajouter(Salles, code, 100 + i);  // 99 places would not convert
    }
    TNetSalle net(nullptr, Base.get(), Salles);
    const QByteArray premier = EcrireNet(net);
    auto autre = TBaseXi::Creer<TBaseSalles>();
    autre->Salles->SetDernierIdent(kNombre + 10);
    // The same formula with i = 2999 gives 1764, the code of the last room read from the first
    // stream. Together with code 1 below, it tests a repeat of a very recent key and one of the
    // oldest key.
    Ajouter(autre->Salles, ((kNombre - 1) * 1237) % kNombre + 1, -1);
    Ajouter(autre->Salles, kNombre + 5, -2);
    Ajouter(autre->Salles, 1, -3);
    TNetSalle netAutre(nullptr, autre.get(), autre->Salles);
    const QByteArray second = EcrireNet(netAutre);
    QByteArray octets = second.left(4) + premier.mid(4);
    const uint32_t total = kNombre + 3;
    // Writes the count 3003 with its lowest byte first, as BB 0B 00 00 in hexadecimal. One byte
    // would not be enough here, unlike in the smaller test above.
    for (int k = 0; k < 4; ++k) octets[4 + k] = char(total >> (8 * k));
    octets += second.mid(8);

    TNetSalle lue(nullptr, Cible.get(), Cible->Salles);
    const QStringList messages = LireNet(lue, octets);
    ASSERT_EQ(messages.size(), 3) << messages.join(u'\n').toStdString();
    EXPECT_EQ(messages[0], u"LireDonnee SALLES : Erreur chargement"_qs);
    for (int k : {1, 2})
        EXPECT_TRUE(messages[k].startsWith(u"LireArticle SALLES : Erreur de création - "_qs))
            << messages[k].toStdString();
    // Both refusals come from the same index, so their texts are identical even though the codes
    // differ.
    EXPECT_EQ(messages[1], messages[2]);

    // Code 3005 gets number 3001, right after the first 3000 rooms, because the refused room
    // before it took none. The map is sorted by code, so walking it gives the order the index must
    // have.
    parCode[kNombre + 5] = kNombre + 1;
    std::vector<uint32_t> attendu;
    for (const auto& [code, n] : parCode) attendu.push_back(n);
    EXPECT_EQ(Cible->Salles->ParCode->ListeNumeros(), attendu);
    EXPECT_NO_THROW(Cible->Salles->ParCode->VerifierTri());
    EXPECT_EQ(Cible->Salles->NombreArticles(), kNombre + 1);
    EXPECT_ANY_THROW(Ajouter(Cible->Salles, 1, 1));
}

TEST_F(NetXiTest, AHeaderAnnouncingMoreArticlesThanFollowReservesNoMoreThanTheStreamHolds) {
    Ajouter(Salles, 1, 10);
    TNetSalle net(nullptr, Base.get(), Salles);
    QByteArray octets = EcrireNet(net);
    // Together with the next line this announces 2147483647 articles, the largest positive 32 bit
    // count, while a single one follows.
    octets[4] = octets[5] = octets[6] = char(0xff);
    octets[7] = 0x7f;
    TNetSalle lue(nullptr, Cible.get(), Cible->Salles);
    bool signale = false;
    try {
        // Either outcome is accepted, a list of messages or an exception. What matters is that the
        // missing articles are noticed and that memory was not reserved for them.
        signale = !LireNet(lue, octets).isEmpty();
    } catch (const std::exception&) {
        signale = true;
    }
    EXPECT_TRUE(signale);
    // The count is not taken at its word: the memory follows the bytes that are there.
    EXPECT_LT(Cible->Salles->AllocateurArticles().NbElementsProchaineAlloc(), 1000u);

    // An empty stream reserves nothing and leaves numbering as new.
    auto vide = TBaseXi::Creer<TBaseSalles>();
    TNetSalle lueVide(nullptr, vide.get(), vide->Salles);
    EXPECT_TRUE(LireNet(lueVide, QByteArray(8, '\0')).isEmpty());
    EXPECT_EQ(vide->Salles->NombreArticles(), 0);
    EXPECT_EQ(Ajouter(vide->Salles, 1, 10), 1u);
}

TEST_F(NetXiTest, ATableWithoutMarkersReadsAnOlderStreamWithoutThem) {
    TBinaryFormatter f(TEncoding::UTF8(), true);
    // The four words are last ident 7, count 1, ident 7 and code 3; the text 45 then stands for
    // the places. The fields must come in the order of TypeSalleNet for the read to make sense of
    // them.
    for (uint32_t v : {7u, 1u, 7u, 3u}) f.WriteCardinal(v);  // header, then ident 7 and code 3
    f.WriteString(u"45"_qs);
    TNetSalle lue(nullptr, Cible.get(), Cible->Salles);
    // Must be set before the read, as OptionsArticle hands it to the reader. With markers
    // expected, the ident would be taken for a bad marker.
    lue.AvecCanary = false;
    EXPECT_TRUE(LireNet(lue, f.GetStream()->Memoire()->Donnees()).isEmpty());
    EXPECT_EQ(Places(Cible->Salles), QList<int32_t>{45});
    EXPECT_EQ(Cible->Salles->IdentParNumero(1), 7u);
}

TEST(NetXiNatif, RecordsWithTextsAndArraysRoundTripThroughTheGenericNetworkTable) {
    auto source = TBaseXi::Creer<TBasePersonnes>();
    auto cible = TBaseXi::Creer<TBasePersonnes>();
    for (int i = 0; i < 300; ++i) {
        TypePersonneNetXi p;
        p.Nom = u"Prénom Nom n°%1"_qs.arg(i);
        p.Age = i % 90;
        // The modulos below use different periods, so empty and filled fields meet in many
        // combinations. For i = 6 the town is empty, the note has six letters, there is one byte
        // of rights, two weeks and no alias.
        p.Lieu = {i % 3 ? u"Nîmes"_qs : QString(), i};
        p.Notes[TJourNetXi::Mardi] = QString(i % 7, u'é');
        p.Droits = QByteArray(i % 5, char(i));
        p.Semaines = QList<int32_t>(i % 4, i);
        if (i % 2) p.Alias = {u"α"_qs, QString(), u"ω"_qs};
        p.Naissance = 20000.5 + i;
        source->Personnes->AjouterArticle(p);
    }
    // Leaves a hole, so that 299 articles are written out of 300 created and the reader has to
    // deal with a missing ident.
    source->Personnes->SupprimerArticle(7);
    TNetPersonnes net(nullptr, source.get(), source->Personnes, u"PERSONNES"_qs, nullptr,
                      QByteArray("\x01", 1));
    const QByteArray octets = EcrireNet(net);

    TNetPersonnes lue(nullptr, cible.get(), cible->Personnes, u"PERSONNES"_qs, nullptr,
                      QByteArray("\x01", 1));
    EXPECT_TRUE(LireNet(lue, octets).isEmpty());
    EXPECT_EQ(Contenus(cible->Personnes), Contenus(source->Personnes));
    EXPECT_EQ(lue.NombreArticlesEntete(), 299u);
    // A search key needs no more than the indexed field filled in. A result of 0 means that
    // nothing was found.
    TypePersonneNetXi cle;
    cle.Nom = u"PRÉNOM NOM N°12"_qs;
    const uint32_t n = cible->Personnes->ParNom->ChercherPremier(&cle, 0);
    ASSERT_NE(n, 0u);
    EXPECT_EQ(cible->Personnes->GetPointeurArticleExistant(n)->Nom, u"Prénom Nom n°12");
    // Written again, the read table gives the same bytes.
    TNetPersonnes relue(nullptr, cible.get(), cible->Personnes, u"PERSONNES"_qs, nullptr,
                        QByteArray("\x01", 1));
    // Comparing bytes catches what a comparison of records could miss, such as a different article
    // order or a different last ident in the header.
    EXPECT_EQ(EcrireNet(relue), octets);
}

TEST(PersistanceBidonPourIdentsAuto, GivesIdentsAndRaisesOnRefusal) {
    auto base = TBaseXi::Creer<TBaseSalles>();
    TXiSalle* salles = base->Salles;
    // The persistence is installed by hand here, because no net object is there to do it. It takes
    // care of the idents and gives the table a name made from its class.
    salles->SetPersistance(
        Ref<IPersistanceXi>(static_cast<IPersistanceXi*>(Creer<TPersistanceBidonPourIdentsAuto>(salles))));
    EXPECT_EQ(salles->GetPersistance()->NomTable(), u"TXiSalle_tmp"_qs);
    TypeSalleNetXi s{0, 1, 1};
    const uint32_t n = salles->AjouterArticle(s);
    EXPECT_EQ(salles->IdentParNumero(n), 1u);
    TypeSalleNetXi doublon{0, 1, 2};
    // The refusal has a different exception type from the one raised under a net object, where the
    // same duplicate gives EResultatAnnulation.
    EXPECT_THROW(salles->AjouterArticle(doublon), EExceptionCreationImpossible);
    EXPECT_EQ(salles->DernierIdent(), 1u);
    // A rolled back creation gives its ident back.
    salles->DebuterTransaction();
    TypeSalleNetXi annulee{0, 5, 5};
    salles->AjouterArticle(annulee);
    EXPECT_EQ(salles->DernierIdent(), 2u);
    salles->AnnulerTransaction();
    EXPECT_EQ(salles->DernierIdent(), 1u);
    TypeSalleNetXi autre = s;
    autre.Places = 3;
    salles->ModifierArticle(n, autre);
    EXPECT_EQ(Places(salles), QList<int32_t>{3});
    salles->SupprimerArticle(n);
    EXPECT_EQ(salles->NombreArticles(), 0);
    // The article has just been deleted, and asking again through the persistence raises instead
    // of passing in silence.
    EXPECT_THROW(salles->GetPersistance()->SupprimerArticle(n), EExceptionArticleInexistant);
}

TEST_F(NetXiTest, ARefusedDeletionDropsTheCommandItRecorded) {
    TNetSalle net(nullptr, Base.get(), Salles);
    const uint32_t protegee = Ajouter(Salles, 7, 1);
    const uint32_t libre = Ajouter(Salles, 8, 1);
    Salles->CodeProtege = 7;
    net.Journal.clear();
    // A batch that goes on after the refusal.
    EXPECT_THROW(Salles->SupprimerArticle(protegee), EResultat);
    Salles->SupprimerArticle(libre);
    EXPECT_TRUE(Salles->ArticleExiste(protegee));
    // The command is recorded before the deletion is tried, so a refusal has to withdraw it; a
    // command left behind would tell others to delete a room that is still here. The refused
    // deletion gets no after hook, and the next one runs its full sequence.
    EXPECT_EQ(net.Journal, (QStringList{u"avant 2 1"_qs, u"commande 2 1"_qs, u"abandon commande 2 1"_qs,
                                        u"avant 2 2"_qs, u"commande 2 2"_qs, u"apres 2 2"_qs}));
}

// A change as the other end sends it: the article of ASource converted into a container
// of ANet.
struct TChangeRecu {
    // The container is made by the receiving net and filled by the source, which works because
    // both use the same net record. The members have their initial values before this body runs,
    // so Gestionnaire is ready when it is used.
    TChangeRecu(TNetXi& ANet, TNetXi& ASource, uint32_t ANumero) : Net(ANet) {
        Conteneur = ANet.CreerConteneurArticle(Gestionnaire, u"recu"_qs);
        ASource.ExporterArticle(ANumero, Ident, Conteneur.get());
    }
    // The net must release the content while the container still exists; this body runs before the
    // members are destroyed. ANet therefore has to outlive this object.
    ~TChangeRecu() { Net.LibererConteneurArticle(Conteneur.get()); }
    // AGenre is 0 for a creation, 1 for a modification and 2 for a deletion. An empty string means
    // that no error was reported, so success can be compared with QString().
    QString Appliquer(int32_t AGenre) {
        Ref<IResultat> erreur;
        Net.AppliquerCommande(Conteneur.get(), AGenre, Ident, erreur);
        return erreur ? erreur->GetMessage() : QString();
    }
    TNetXi& Net;
    TGestionnaireConteneurs Gestionnaire;
    std::unique_ptr<TConteneurParametre> Conteneur;
    uint32_t Ident = 0;
};

TEST_F(NetXiTest, AReceivedChangeIsAppliedWithoutRecordingACommand) {
    TNetSalle source(nullptr, Base.get(), Salles);
    TNetSalle cible(nullptr, Cible.get(), Cible->Salles);
    // Makes the ident 41 while the number is 1 on both sides, so that a confusion between the two
    // would show.
    Salles->SetDernierIdent(40);
    const uint32_t n = Ajouter(Salles, 3, 20);

    TChangeRecu creation(cible, source, n);
    EXPECT_EQ(creation.Ident, 41u);
    EXPECT_EQ(creation.Appliquer(0), QString());
    ASSERT_EQ(Places(Cible->Salles), QList<int32_t>{20});
    EXPECT_EQ(Cible->Salles->DernierIdent(), 41u);  // the received ident is not given again
    // There is no plain commande entry. Recording one for a received change would send it out
    // again.
    EXPECT_EQ(cible.Journal, (QStringList{u"avant commande 0 0"_qs, u"avant 0 0"_qs, u"apres 0 1"_qs,
                                          u"apres commande 0 1"_qs}));

    TypeSalleNetXi s = *Salles->GetPointeurArticleExistant(n);
    s.Places = 25;
    Salles->ModifierArticle(n, s);
    cible.Journal.clear();
    // The temporary lives until the end of this statement, so its container is released right
    // after the change is applied. It has to be built after the modification in order to export
    // the new places.
    EXPECT_EQ(TChangeRecu(cible, source, n).Appliquer(1), QString());
    EXPECT_EQ(Places(Cible->Salles), QList<int32_t>{25});
    EXPECT_EQ(cible.Journal, (QStringList{u"avant commande 1 1"_qs, u"avant 1 1"_qs, u"apres 1 1"_qs,
                                          u"apres commande 1 1"_qs}));

    // A creation the unique index refuses.
    cible.Journal.clear();
    // The target still holds the room with code 3, so creating it a second time must fail, and the
    // hook that closes a command must not run with number 0.
    TChangeRecu doublon(cible, source, n);
    EXPECT_EQ(doublon.Appliquer(0), u"Impossible de créer un article (SALLES) - Erreur = 2"_qs);
    EXPECT_FALSE(cible.Journal.contains(u"apres commande 0 0"_qs));

    // Deleting: an ident nobody holds is ignored, then the real one goes.
    TChangeRecu suppression(cible, source, n);
    // Replaces the exported ident with one that the target does not hold. The change has nothing
    // to act on and must count as done, without an error and without touching the room present.
    suppression.Ident = 99;
    EXPECT_EQ(suppression.Appliquer(2), QString());
    EXPECT_EQ(Cible->Salles->NombreArticles(), 1);
    suppression.Ident = 41;
    // Code 3 is the code of the received room, so Supprimer refuses it and the error carries that
    // refusal. The protection is lifted before the same container is applied again.
    Cible->Salles->CodeProtege = 3;
    EXPECT_EQ(suppression.Appliquer(2), u"Impossible de supprimer un article (SALLES) - Erreur = 6"_qs);
    Cible->Salles->CodeProtege = -1;
    cible.Journal.clear();
    EXPECT_EQ(suppression.Appliquer(2), QString());
    EXPECT_EQ(Cible->Salles->NombreArticles(), 0);
    // The after hook gets number 0 because the article is gone by then, whereas a deletion made
    // locally passes the old number to it. The hooks around the command keep number 1 throughout.
    EXPECT_EQ(cible.Journal, (QStringList{u"avant commande 2 1"_qs, u"avant 2 1"_qs, u"apres 2 0"_qs,
                                          u"apres commande 2 1"_qs}));
}

TEST_F(NetXiTest, ABaseThatReplaysChangesSkipsTheChangeHooks) {
    TInfosNetBaseFactice copieClient;
    copieClient.Options = cOptionNetBaseApplicationDirecte;
    TNetSalle source(nullptr, Base.get(), Salles);
    TNetSalle cible(&copieClient, Cible.get(), Cible->Salles);
    const uint32_t n = Ajouter(Salles, 3, 20);
    EXPECT_EQ(TChangeRecu(cible, source, n).Appliquer(0), QString());
    EXPECT_EQ(Places(Cible->Salles), QList<int32_t>{20});
    // Compare with the previous test: with this option neither the hooks around the command nor
    // those around the operation are run, though the room is created all the same.
    EXPECT_TRUE(cible.Journal.isEmpty());
}

TEST_F(NetXiTest, ExportingAndConversionErrorsNameTheTable) {
    TNetSalle net(nullptr, Base.get(), Salles);
    TGestionnaireConteneurs gestionnaire;
    std::unique_ptr<TConteneurParametre> conteneur = net.CreerConteneurArticle(gestionnaire, u"c"_qs);
    // Starts at a value other than 0, so the check proves that the call itself sets the ident to 0
    // when the number holds no article.
    uint32_t ident = 7;
    net.ExporterArticle(12, ident, conteneur.get());
    EXPECT_EQ(ident, 0u);                       // not an article
    const uint32_t n = Ajouter(Salles, 3, 99);  // does not convert
    EXPECT_THROW(net.ExporterArticle(n, ident, conteneur.get()), EExceptionSerialisationArticle);
    // The container still belongs to the test after the exception and has to be released by it.
    net.LibererConteneurArticle(conteneur.get());

    Ref<IResultat> resultat;
    // Both calls share the same Ref, and the detail given by the first must still be in the list
    // after the second. A call without detail leaves the general sentence that names the table and
    // its class.
    net.ErreurConversion(u"forme 2"_qs, resultat);
    net.ErreurConversion(QString(), resultat);
    ASSERT_TRUE(resultat);
    EXPECT_EQ(resultat->GetMessage(), u"Erreur conversion déserialisation SALLES (TXiSalle)"_qs);
    QStringList messages;
    for (const Ref<IResultat>& r : resultat->GetTousLesResultats()) messages << r->GetMessage();
    EXPECT_EQ(messages,
              (QStringList{u"forme 2"_qs, u"Erreur conversion déserialisation SALLES (TXiSalle)"_qs}));
}

// A native table whose record reads straight from the stream into the article buffer.
namespace orv {
struct TypeCreneauNetXiDirect {
    uint32_t Ident = 0;
    int32_t Code = 0;
    int16_t Jour = 0;
    QString Libelle;
    TypeChaineCourte16Ansi Groupe;
    // Lets ContenusDirects results be compared field by field, including the short text and the
    // signed 16 bit day.
    bool operator==(const TypeCreneauNetXiDirect&) const = default;
};
ORV_RECORD(TypeCreneauNetXiDirect, ORV_CHAMP(Ident), ORV_CHAMP(Code), ORV_CHAMP(Jour), ORV_CHAMP(Libelle),
           ORV_CHAMP(Groupe));
}  // namespace orv

namespace {
class TXiCreneauxNetXiDirect : public TXiClientServeur<TypeCreneauNetXiDirect> {
    ORV_CLASSE(TXiCreneauxNetXiDirect, TXiClientServeur<TypeCreneauNetXiDirect>)
public:
    // Gives the direct reader a unique key to check, so that the second half of the test below can
    // provoke a refusal.
    TXiCreneauxNetXiDirect() { ParCode = CreerIndex(true, {"Code"}); }
    TIndexComparaison<TypeCreneauNetXiDirect>* ParCode;
};
class TBaseCreneauxNetXiDirect : public TBaseXi {
public:
    TBaseCreneauxNetXiDirect() : TBaseXi(0) {}
    void DeclarerTables() override { Creneaux = AjouterTable(std::make_unique<TXiCreneauxNetXiDirect>()); }
    TXiCreneauxNetXiDirect* Creneaux = nullptr;
};
using TNetCreneauxDirect = TNetXiNatif<TypeCreneauNetXiDirect>;

std::vector<TypeCreneauNetXiDirect> ContenusDirects(TXiCreneauxNetXiDirect* ACreneaux) {
    std::vector<TypeCreneauNetXiDirect> r;
    for (uint32_t n : ACreneaux->Numeros()) r.push_back(*ACreneaux->GetPointeurArticleExistant(n));
    return r;
}
}  // namespace

TEST(NetXiNatif, RecordsReadStraightGiveTheSameTableAndTheSameErrors) {
    auto source = TBaseXi::Creer<TBaseCreneauxNetXiDirect>();
    for (int32_t i = 1; i <= 20; ++i) {
        TypeCreneauNetXiDirect c;
        c.Code = i;
        // Negative days show that the sign survives the 16 bit field. Every third record also has
        // a null text, so empty and filled texts alternate in the stream.
        c.Jour = int16_t(-i);
        c.Libelle = i % 3 ? u"Créneau "_qs + QString::number(i) : QString();
        c.Groupe = u"TD"_qs + QString::number(i);
        source->Creneaux->AjouterArticle(c);
    }
    TNetCreneauxDirect net(nullptr, source.get(), source->Creneaux, u"CRENEAUX"_qs, nullptr,
                           QByteArray("\x01", 1));
    const QByteArray octets = EcrireNet(net);
    // Without this check the test could pass through the ordinary reading path and prove nothing
    // about the direct one: it requires that a plan can be built for this record.
    ASSERT_TRUE(
        TPlanLectureDirecte::Construire(net.SerialisateurArticle(), TypeInfo<TypeCreneauNetXiDirect>()));
    {
        auto cible = TBaseXi::Creer<TBaseCreneauxNetXiDirect>();
        TNetCreneauxDirect lue(nullptr, cible.get(), cible->Creneaux, u"CRENEAUX"_qs, nullptr,
                               QByteArray("\x01", 1));
        EXPECT_TRUE(LireNet(lue, octets).isEmpty());
        EXPECT_EQ(ContenusDirects(cible->Creneaux), ContenusDirects(source->Creneaux));
        EXPECT_EQ(cible->Creneaux->DernierIdent(), 20u);
        EXPECT_EQ(EcrireNet(lue), octets);
    }
    {
        // A code the target already holds is refused, the rest is read.
        auto cible = TBaseXi::Creer<TBaseCreneauxNetXiDirect>();
        TypeCreneauNetXiDirect deja;
        deja.Code = 5;
        // The room for code 5 is given ident 101, clear of the 1 to 20 in the stream, so that one
        // article is refused, and for its code alone.
        cible->Creneaux->SetDernierIdent(100);
        cible->Creneaux->AjouterArticle(deja);
        TNetCreneauxDirect lue(nullptr, cible.get(), cible->Creneaux, u"CRENEAUX"_qs, nullptr,
                               QByteArray("\x01", 1));
        const QStringList messages = LireNet(lue, octets);
        ASSERT_EQ(messages.size(), 2);
        EXPECT_EQ(messages[0], u"LireDonnee CRENEAUX : Erreur chargement"_qs);
        EXPECT_TRUE(messages[1].startsWith(u"LireArticle CRENEAUX : Erreur de création - "_qs))
            << messages[1].toStdString();
        // Twenty articles are read, one is refused and one was there before, which makes 20 again.
        EXPECT_EQ(cible->Creneaux->NombreArticles(), 20);
    }
}

namespace {

// Looks the table being read up before each article goes in: the rooms with its code
// and with the code below, and the article of the ident below.
class TNetSalleCurieuse : public TNetSalle {
public:
    using TNetSalle::TNetSalle;
    QStringList Vus;
    void NetVersArticle(const void* ANet, void* AArticle, Ref<IResultat>& AErreur, bool AOption) override {
        // The conversion must come first, since the lookups below use the ident and code it puts
        // into the article.
        TNetSalle::NetVersArticle(ANet, AArticle, AErreur, AOption);
        auto* salles = static_cast<TXiSalle*>(Table());
        const auto* a = static_cast<const TypeSalleNetXi*>(AArticle);
        TypeSalleNetXi cle{0, a->Code, 0}, dessous{0, a->Code - 1, 0};
        // The article itself is not in the table yet. In an ascending stream, the room with ident
        // 2 and code 2 notes "0 1 1": its code is not found, while code 1 and ident 1 both lead to
        // number 1. A read that builds its indexes late must still give these answers.
        Vus << u"%1 %2 %3"_qs.arg(salles->ParCode->ChercherPremier(&cle, 0))
                   .arg(salles->ParCode->ChercherPremier(&dessous, 0))
                   .arg(salles->NumeroParIdent(a->Ident - 1));
    }
};

struct TArticleLu {
    uint32_t Ident;
    int32_t Code;
};

// One stream of rooms in the given order, repeats included (one table could not hold
// them): each article is written alone, then all are put under one header announcing
// AAnnonces articles (their count when negative).
QByteArray FluxSalles(const std::vector<TArticleLu>& AArticles, int AAnnonces = -1) {
    QByteArray corps;
    uint32_t dernier = 0;
    for (size_t i = 0; i < AArticles.size(); ++i) {
        auto base = TBaseXi::Creer<TBaseSalles>();
        // The next ident given is then exactly the one wanted. Idents must start at 1, since 0
        // would wrap round to the largest 32 bit value.
        base->Salles->SetDernierIdent(AArticles[i].Ident - 1);
        // Adding the position to 100 avoids the 99 that does not convert and makes each room
        // recognisable by its places after the read.
        Ajouter(base->Salles, AArticles[i].Code, 100 + int32_t(i));
        TNetSalle net(nullptr, base.get(), base->Salles);
        // Drops the header of the single room and keeps its marker and record, ready to be joined
        // to the others.
        corps += EcrireNet(net).mid(8);
        // The largest ident is kept and not the last one, because some lists end on lower idents
        // or repeat one.
        dernier = std::max(dernier, AArticles[i].Ident);
    }
    const uint32_t annonces = AAnnonces < 0 ? uint32_t(AArticles.size()) : uint32_t(AAnnonces);
    QByteArray entete(8, '\0');
    // Both words are written with the lowest byte first: a last ident of 62 gives 3E 00 00 00 in
    // hexadecimal.
    for (int k = 0; k < 4; ++k) {
        entete[k] = char(dernier >> (8 * k));
        entete[4 + k] = char(annonces >> (8 * k));
    }
    return entete + corps;
}

// What a read leaves: its messages (or failure), the lookups made during it, the rooms
// in number order, the code index, the last ident and the number the next room gets.
QStringList ResultatLecture(const QByteArray& AOctets, bool AEnTransaction, bool ACurieuse) {
    auto base = TBaseXi::Creer<TBaseSalles>();
    TXiSalle* salles = base->Salles;
    std::unique_ptr<TNetSalle> net = ACurieuse
                                         ? std::make_unique<TNetSalleCurieuse>(nullptr, base.get(), salles)
                                         : std::make_unique<TNetSalle>(nullptr, base.get(), salles);
    // Must come before the read, as being inside a transaction is what makes each creation search
    // the indexes.
    if (AEnTransaction) salles->DebuterTransaction();
    QStringList r;
    try {
        r << LireNet(*net, AOctets);
    } catch (const std::exception& e) {
        // A read that fails outright gives one line in place of the messages. The rest of the
        // state is collected all the same, so two failures are compared by what they leave behind
        // too.
        r << u"échec: "_qs + MessageDe(e);
    }
    // Commits even after a failure, so that both ways of reading are compared on what they kept
    // and not on the effect of a rollback.
    if (AEnTransaction) salles->ValiderTransaction();
    // The cast is valid because ACurieuse also chose the type of the object above.
    if (ACurieuse) r << static_cast<TNetSalleCurieuse*>(net.get())->Vus;
    QStringList places;
    for (int32_t p : Places(salles)) places << QString::number(p);
    QStringList ordre;
    for (uint32_t n : salles->ParCode->ListeNumeros()) ordre << QString::number(n);
    r << places.join(u' ') << ordre.join(u' ') << QString::number(salles->DernierIdent());
    salles->ParCode->VerifierTri();
    // This code is in none of the lists, so the creation succeeds, and its number shows whether
    // refused articles used some up. It comes last because it changes the table.
    r << QString::number(Ajouter(salles, 100000, 1));
    return r;
}

}  // namespace

TEST(NetXiLectureEnBloc, ReadingIntoAnEmptyTableRefusesExactlyAsASearchAtEachCreation) {
    // Read into an empty table, the unique indexes are built at the end; read inside a
    // transaction, every creation searches them. Both must leave the same table.
    std::vector<TArticleLu> croissants, melanges;
    for (int i = 1; i <= 60; ++i) croissants.push_back({uint32_t(i), i});
    // 37 shares no factor with 60, so the codes 1 to 60 each appear once, in the order 1, 38, 15,
    // 52 and so on.
    for (int i = 0; i < 60; ++i) melanges.push_back({uint32_t(i + 1), (i * 37) % 60 + 1});
    // The list is taken by value, so adding a suffix for one case leaves the two shared lists
    // unchanged.
    auto avec = [](std::vector<TArticleLu> a, std::initializer_list<TArticleLu> suite) {
        a.insert(a.end(), suite);
        return a;
    };
    struct TCas {
        const char* Nom;
        std::vector<TArticleLu> Articles;
        int Refus;
        int Annonces = -1;
    };
    // Refus is the number of refusals expected. In the case with a code and an ident again, {61,
    // 1} repeats a code, {5, 80} an ident and {63, 1} the code again, which makes 3. In the last
    // case 62 articles follow a header that announces 65, so the read fails and the refusal it met
    // is not listed.
    const TCas cas[] = {
        {"ascending", croissants, 0},
        {"scrambled", melanges, 0},
        {"ascending, the last code again", avec(croissants, {{61, 60}}), 1},
        {"ascending, an early code again", avec(croissants, {{61, 3}, {62, 61}}), 1},
        {"scrambled, a code again", avec(melanges, {{61, 38}, {62, 61}}), 1},
        {"scrambled, an ident again", avec(melanges, {{40, 70}, {62, 71}}), 1},
        {"scrambled, a code and an ident again", avec(melanges, {{61, 1}, {5, 80}, {63, 1}}), 3},
        {"a code again, then a repeat of the refused one", {{1, 5}, {2, 9}, {3, 5}, {4, 7}, {5, 5}}, 2},
        // The failure is all such a read reports.
        {"scrambled, a code again, then the stream ends early", avec(melanges, {{61, 38}, {62, 61}}), 0, 65},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const QByteArray octets = FluxSalles(c.Articles, c.Annonces);
        for (bool curieuse : {false, true}) {
            // The comparison is made with and without lookups during the read, since a lookup asks
            // an index for an answer before its construction at the end.
            const QStringList enBloc = ResultatLecture(octets, false, curieuse);
            EXPECT_EQ(enBloc, ResultatLecture(octets, true, curieuse))
                << (curieuse ? "with lookups" : "") << enBloc.join(u'\n').toStdString();
            EXPECT_EQ(enBloc.filter(u"Erreur de création"_qs).size(), c.Refus)
                << enBloc.join(u'\n').toStdString();
        }
    }
}

namespace {

// Tells someone outside of every room it converts, as older forms create or link
// elsewhere: its read may not start again.
class TNetSalleBavarde : public TNetSalle {
public:
    TNetSalleBavarde(TBaseXi* ABase, TXiClientServeur_* ATable, QStringList& ADehors)
        : TNetSalle(nullptr, ABase, ATable), FDehors(ADehors) {}
    // This forbids a second start: converting the articles again would note them twice in FDehors.
    bool LectureSansEffetExterieur() const override { return false; }
    void NetVersArticle(const void* ANet, void* AArticle, Ref<IResultat>& AErreur, bool AOption) override {
        TNetSalle::NetVersArticle(ANet, AArticle, AErreur, AOption);
        FDehors << QString::number(static_cast<const TypeSalleNetXi*>(AArticle)->Code);
    }

private:
    // Held by reference and owned by the test, so the list must outlive this object.
    QStringList& FDehors;
};

}  // namespace

TEST(NetXiLectureEnBloc, ATableWithOutsideEffectsIsReadOnceArticleByArticle) {
    // Codes out of order, one repeated: a read that builds its indexes at the end finds
    // the repeat only there, and would start again.
    const QByteArray octets = FluxSalles({{1, 9}, {2, 5}, {3, 7}, {4, 5}});
    auto base = TBaseXi::Creer<TBaseSalles>();
    QStringList dehors;
    TNetSalleBavarde net(base.get(), base->Salles, dehors);
    const QStringList messages = LireNet(net, octets);
    // Four entries for four articles, the refused one included. A restarted read would repeat the
    // first codes.
    EXPECT_EQ(dehors, (QStringList{u"9"_qs, u"5"_qs, u"7"_qs, u"5"_qs}));
    EXPECT_EQ(messages.filter(u"Erreur de création"_qs).size(), 1) << messages.join(u'\n').toStdString();
    QStringList ordre;
    for (uint32_t n : base->Salles->ParCode->ListeNumeros()) ordre << QString::number(n);
    // Codes 9, 5 and 7 have numbers 1, 2 and 3, so in code order the index gives 2, 3, 1. The
    // second code 5 is refused and absent.
    EXPECT_EQ(ordre.join(u' '), u"2 3 1"_qs);
    EXPECT_EQ(base->Salles->DernierIdent(), 4u);
}

namespace {

// Stores a copy of the record it is given, as a table that rewrites a field first does:
// the article a read prepared is then never taken.
class TXiPersonnesCopiees : public TXiPersonnesNetXi {
    ORV_CLASSE(TXiPersonnesCopiees, TXiPersonnesNetXi)
public:
    uint32_t Inserer(const void* record) override {
        // The base method receives the address of this local and not the one it was given, so it
        // has to take the content before the call returns.
        const TypePersonneNetXi copie = *static_cast<const TypePersonneNetXi*>(record);
        return TXiPersonnesNetXi::Inserer(&copie);
    }
};
// Persons without a unique name, to write a stream that repeats one.
class TXiPersonnesLibres : public TXiClientServeur<TypePersonneNetXi> {
    ORV_CLASSE(TXiPersonnesLibres, TXiClientServeur<TypePersonneNetXi>)
};
// One base for both table classes of the last test. Table is filled by DeclarerTables and owned by
// the base, as in the other bases.
template <class TTable>
class TBaseUneTableNetXi : public TBaseXi {
public:
    TBaseUneTableNetXi() : TBaseXi(0) {}
    void DeclarerTables() override { Table = AjouterTable(std::make_unique<TTable>()); }
    TTable* Table = nullptr;
};

}  // namespace

TEST(NetXiNatif, RecordsReadWhereTheTableKeepsThemAreThoseATableCopyingThemGets) {
    // Texts, with the 21st record repeating a name: the article prepared for it is refused,
    // and read into again by the next record.
    auto source = TBaseXi::Creer<TBaseUneTableNetXi<TXiPersonnesLibres>>();
    for (int i = 0; i < 40; ++i) {
        TypePersonneNetXi p;
        // The record for i = 20 takes the name of the one before it, but has its own town and
        // alias, which would show if they leaked into the next article. The source table has no
        // unique index, so it accepts the repeat.
        p.Nom = u"Nom %1"_qs.arg(i == 20 ? 19 : i);
        p.Lieu = {u"Ville %1"_qs.arg(i), i};
        p.Alias = {u"α%1"_qs.arg(i)};
        source->Table->AjouterArticle(p);
    }
    TNetPersonnes net(nullptr, source.get(), source->Table, u"PERSONNES"_qs, nullptr, QByteArray("\x01", 1));
    const QByteArray octets = EcrireNet(net);

    auto gardee = TBaseXi::Creer<TBasePersonnes>();
    TNetPersonnes lue(nullptr, gardee.get(), gardee->Personnes, u"PERSONNES"_qs, nullptr,
                      QByteArray("\x01", 1));
    const QStringList messages = LireNet(lue, octets);
    ASSERT_EQ(messages.size(), 2) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(messages[1].startsWith(u"LireArticle PERSONNES : Erreur de création - "_qs));
    ASSERT_EQ(gardee->Personnes->NombreArticles(), 39);
    // The refused record took no number, so number 21 belongs to the record for i = 21. Its town
    // and alias must hold nothing left over from record 20, whose buffer was used again.
    const TypePersonneNetXi* suivant = gardee->Personnes->GetPointeurArticleExistant(21);
    EXPECT_EQ(suivant->Nom, u"Nom 21");
    EXPECT_EQ(suivant->Lieu.Ville, u"Ville 21");
    EXPECT_EQ(suivant->Alias, QList<QString>{u"α21"_qs});

    auto copiee = TBaseXi::Creer<TBaseUneTableNetXi<TXiPersonnesCopiees>>();
    TNetPersonnes lueCopiee(nullptr, copiee.get(), copiee->Table, u"PERSONNES"_qs, nullptr,
                            QByteArray("\x01", 1));
    // Same stream and same class of index, so even the refusal text must match that of the table
    // that keeps the prepared articles.
    EXPECT_EQ(LireNet(lueCopiee, octets), messages);
    EXPECT_EQ(Contenus(copiee->Table), Contenus(gardee->Personnes));
    // Nothing prepared is left allocated beside the articles.
    for (TXiPersonnesNetXi* t :
         {static_cast<TXiPersonnesNetXi*>(gardee->Personnes), static_cast<TXiPersonnesNetXi*>(copiee->Table)})
        EXPECT_EQ(t->AllocateurArticles().NbElemsAlloues(), uint32_t(t->NombreArticles()));
}
