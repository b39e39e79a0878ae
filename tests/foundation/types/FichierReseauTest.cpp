/*
 * Checks a file object that joins a disk stream to a formatter and handles sharing, creation,
 * replacement and repeated attempts at opening. The fixture gives each test its own folder, and
 * looking at the folder's content shows whether a replacement left a backup behind.
 * TFormatterCapricieux makes an opening fail after the file has been reached, to exercise the
 * recovery path. The other tests cover the text forms of GUIDs, the choice of reading operation by
 * the command file formats, and the defaults of the zip compressor.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>

#include "foundation/runtime/FabriqueGuid.h"
#include "foundation/types/Compresseur.h"
#include "foundation/types/FichierReseau.h"
#include "foundation/types/FormatsCommandes.h"

using namespace orv;
using namespace orv::literals;

namespace {

// A binary formatter whose construction fails while `echecs` is above zero.
class TFormatterCapricieux : public TBinaryFormatter {
    ORV_CLASSE(TFormatterCapricieux, TBinaryFormatter)
public:
    // Static because the file object creates the formatter itself from its class, so a test has no
    // instance on which to set it.
    static inline int echecs = 0;
    TFormatterCapricieux(const TEncoding* e, bool r, TStream* s, bool o, IInterface* c)
        : TBinaryFormatter(e, r, s, o, c) {
        if (echecs > 0) {
            // Counted down before the throw, so a value of 2 gives two refusals and then a
            // success.
            --echecs;
            throw EFOpenError(QStringLiteral("refus"));
        }
    }
};

QByteArray Lire(const QString& chemin) {
    QFile f(chemin);
    // The marker tells a missing file from an empty one, which matters when a replacement is
    // expected to leave zero bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

void Ecrire(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    // ASSERT returns from this helper only. The calling test goes on, and fails later on the
    // content.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

struct FichierReseau : ::testing::Test {
    // Declared before chemin, which is built from its path. The folder and its files are removed
    // at the end of the test.
    QTemporaryDir dossier;
    QString chemin = dossier.filePath("base.kxb");
    TCustomFormatterClass binaire = ClasseFormatter<TBinaryFormatter>();

    Possede<TFichierReseau> Ouvrir(TypeModeOuvertureFichier mode, bool creer = true, bool remplacer = false,
                                   bool reessayer = false, TCustomFormatterClass classe = nullptr) {
        // A null class stands for the plain binary formatter, so only the tests about failures
        // need to name one.
        return CreerPossede<TFichierReseau>(chemin, mode, classe ? classe : binaire, creer, remplacer,
                                            reessayer);
    }
    // A backup left beside base.kxb would show up here as a second name.
    QStringList Contenu() const { return QDir(dossier.path()).entryList(QDir::Files); }

    void TearDown() override {
        // These are static and outlive the test, so a shortened delay or a pending failure would
        // otherwise reach the tests that follow.
        TFormatterCapricieux::echecs = 0;
        TFichierReseau::NombreMaxEssais = 50;
        TFichierReseau::DelaiEntreEssaisMs = 100;
    }
};

}  // namespace

TEST(FabriqueGuid, HexadecimalFormFollowsTheBytesInMemoryOrder) {
    // The first three groups are stored little-endian, so their bytes come out reversed: C69B3581
    // gives 81359BC6, A8CD gives CDA8 and 40B4 gives B440. The last eight bytes keep their order.
    EXPECT_EQ(TKXFactoryGUID::GUIDHexa("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}"_guid),
              "81359BC6CDA8B440A22A2E1B4DFB30B3");
}

TEST(FabriqueGuid, NewGuidsAreRandomAndInTheirTextForms) {
    const QString texte = TKXFactoryGUID::CreateGUID();
    // 32 digits, 4 hyphens and 2 braces.
    ASSERT_EQ(texte.size(), 38);
    EXPECT_EQ(texte, texte.toUpper());
    const auto g = TGUID::TryParse(texte);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->D3 >> 12, 4);  // random version
    EXPECT_NE(TKXFactoryGUID::CreateGUID(), texte);

    const QString hexa = TKXFactoryGUID::CreateGUIDHexa();
    ASSERT_EQ(hexa.size(), 32);
    for (QChar c : hexa) EXPECT_TRUE(QStringLiteral("0123456789ABCDEF").contains(c)) << hexa.toStdString();
    EXPECT_FALSE(TKXFactoryGUID::CreateTGUID().EstNul());
}

TEST_F(FichierReseau, MissingFileWithoutCreationRaisesWithTheFullPath) {
    try {
        // A relative name is given on purpose: the message must show the absolute path.
        CreerPossede<TFichierReseau>(QString("base.kxb"), GOF_LectureEcriture, binaire, false, false, false);
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(),
                  "Impossible de créer le fichier " + QDir::current().absoluteFilePath("base.kxb"));
    }
    EXPECT_THROW(Ouvrir(GOF_LectureEcriture, false), EFCreateError);
    EXPECT_TRUE(Contenu().isEmpty());
}

TEST_F(FichierReseau, WritesThroughItsFormatterAndInterfacesCountTheNetworkFile) {
    {
        // The inner block closes the file before its content is read back from disk.
        auto fichier = Ouvrir(GOF_LectureEcriture);
        EXPECT_TRUE(fichier->EstFichierAccessible());
        Ref<IBinaryFormatter> f = Supports<IBinaryFormatter>(fichier.get());
        ASSERT_TRUE(f);
        // The reference is to the formatter's interface, yet the count that moves is that of the
        // file object.
        EXPECT_EQ(fichier->Compteur(), 1);
        EXPECT_TRUE(Supports<IFormatterTypesSimples>(f));  // asked of the formatter, answered by the file
        EXPECT_EQ(f->WriteInteger(0x01020304), 4);
        // Released before the file object goes away. The count falls to 0 without destroying the
        // object, which belongs to Possede and is still used on the next line.
        f = nullptr;
        EXPECT_EQ(fichier->Compteur(), 0);
    }
    // The integer is written low byte first: 0x01020304 gives 04 03 02 01.
    EXPECT_EQ(Lire(chemin), QByteArray::fromHex("04030201"));
}

TEST_F(FichierReseau, ReplacingEmptiesTheFileAndLeavesNoBackup) {
    Ecrire(chemin, "ancien");
    {
        // The arguments ask for no creation but for replacement, which is allowed because the file
        // already exists.
        auto fichier = Ouvrir(GOF_LectureEcritureExclusive, false, true);
        EXPECT_EQ(fichier->Stream()->Size(), 0);
    }
    EXPECT_EQ(Lire(chemin), QByteArray());
    EXPECT_EQ(Contenu(), QStringList{"base.kxb"});
}

TEST_F(FichierReseau, FailedReplacementPutsTheFormerContentBack) {
    Ecrire(chemin, "ancien");
    // One refusal without retrying: the opening fails once the replacement has begun, so the
    // former content has to be restored.
    TFormatterCapricieux::echecs = 1;
    EXPECT_THROW(Ouvrir(GOF_LectureEcriture, false, true, false, ClasseFormatter<TFormatterCapricieux>()),
                 EFOpenError);
    EXPECT_EQ(Lire(chemin), "ancien");
    EXPECT_EQ(Contenu(), QStringList{"base.kxb"});
}

TEST_F(FichierReseau, FileHeldElsewhereIsNeitherReplacedNorLost) {
    Ecrire(chemin, "ancien");
    auto detenteur = Ouvrir(GOF_LectureSeule);
    // The holder prevents the file from being set aside. The error is then EFCreateError, not the
    // EFOpenError of a refused opening.
    EXPECT_THROW(Ouvrir(GOF_LectureEcriture, false, true), EFCreateError);
    EXPECT_EQ(Lire(chemin), "ancien");
    EXPECT_EQ(Contenu(), QStringList{"base.kxb"});
}

TEST_F(FichierReseau, OpeningModesShareAsTheirTableSays) {
    // This order is shared by noms and by the rows and columns of the table below, so a mode added
    // or moved here must be changed in all three.
    const TypeModeOuvertureFichier modes[] = {GOF_LectureSeule, GOF_LectureEcriture,
                                              GOF_LectureEcritureExclusive, GOF_LectureSeuleExclusive,
                                              GOF_Aucun};
    const char* noms[] = {"LectureSeule", "LectureEcriture", "Exclusive", "LectureSeuleExclusive", "Aucun"};
    // compatible[first][second]: the second opening succeeds while the first holds.
    const bool compatible[5][5] = {
        {true, true, false, true, true},     {true, false, false, false, false},
        {false, false, false, false, false}, {true, false, false, true, true},
        {true, false, false, true, true},
    };
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            // Held until the end of the pass and then closed, so each pair starts afresh. In the
            // very first pass the file does not exist yet and this opening creates it.
            auto premier = Ouvrir(modes[i]);
            bool ouvert = true;
            try {
                // The object is dropped at once, because only the success of the opening matters.
                Ouvrir(modes[j]);
            } catch (const EFOpenError& e) {
                ouvert = false;
                EXPECT_TRUE(e.Message().contains("utilisé par un autre processus"))
                    << e.Message().toStdString();
            }
            EXPECT_EQ(ouvert, compatible[i][j]) << noms[i] << " then " << noms[j];
        }
}

TEST_F(FichierReseau, RetryingGivesUpAfterItsAttemptsWhileTheFileIsHeld) {
    TFichierReseau::NombreMaxEssais = 3;
    TFichierReseau::DelaiEntreEssaisMs = 20;
    auto detenteur = Ouvrir(GOF_LectureEcritureExclusive);
    const auto debut = std::chrono::steady_clock::now();
    EXPECT_THROW(Ouvrir(GOF_LectureSeule, true, false, true), EFOpenError);
    // Three attempts are separated by two pauses of 20 ms, so at least 40 ms go by. There is no
    // pause to count after the last one.
    EXPECT_GE(std::chrono::steady_clock::now() - debut, std::chrono::milliseconds(40));
}

TEST_F(FichierReseau, RetryingSucceedsOnceTheOpeningWorksAndReplacementIsThenComplete) {
    Ecrire(chemin, "ancien");
    TFichierReseau::DelaiEntreEssaisMs = 1;
    // The first two attempts fail and the third succeeds. The counter at 0 below shows that both
    // refusals took place.
    TFormatterCapricieux::echecs = 2;
    auto fichier = Ouvrir(GOF_LectureEcriture, false, true, true, ClasseFormatter<TFormatterCapricieux>());
    EXPECT_EQ(TFormatterCapricieux::echecs, 0);
    EXPECT_EQ(fichier->Stream()->Size(), 0);
    // The backup must be gone once the retried opening has succeeded.
    EXPECT_EQ(Contenu(), QStringList{"base.kxb"});
}

TEST_F(FichierReseau, CopyTakesTheWholeSourceContentAndItsFormatterClass) {
    // Created before vide, which works on this stream, so that it is destroyed after it.
    auto memoire = std::make_unique<TMemoryStream>();
    TFichierReseau vide(memoire.get(), binaire, false);
    EXPECT_FALSE(vide.EstFichierAccessible());
    auto copieVide = CreerPossede<TFichierReseau>(vide, chemin, GOF_LectureEcriture, true, false, false);
    EXPECT_EQ(copieVide->Stream()->Size(), 0);
    // The copy is given no formatter class and takes that of its source.
    EXPECT_EQ(copieVide->ClasseDuFormatter(), binaire);
    copieVide.reset();

    // Writing leaves the source stream at its end. The full size found in the copy shows that
    // copying starts from the beginning and not from the current position.
    vide.Formatter()->WriteString("contenu");
    const QString cible = dossier.filePath("copie.kxb");
    {
        auto copie = CreerPossede<TFichierReseau>(vide, cible, GOF_LectureEcriture, true, false, false);
        EXPECT_EQ(copie->Stream()->Size(), memoire->Size());
    }
    EXPECT_EQ(Lire(cible), memoire->Donnees());
}

namespace {

// Journal of which operation a format called, and with which format.
struct TTrace {
    // The recording objects below hold a reference to one shared trace, so the last call
    // overwrites the one before.
    QString appel;
    TypeClasseFormatSerialisation format = nullptr;
};

// Offers only the current form of the interface, which makes it the fallback case for the older
// formats.
class TCommandeSimple : public TObjetInterfacable, public virtual IFSFichierCommandes {
    ORV_INTERFACES(TObjetInterfacable, IFSFichierCommandes)
public:
    explicit TCommandeSimple(TTrace& t) : TObjetInterfacable(false), trace(t) {}
    void Serialiser(IFormatter*, TypeClasseFormatSerialisation f) override { trace = {"Serialiser", f}; }
    void Deserialiser(IFormatter*, TypeClasseFormatSerialisation f) override { trace = {"Deserialiser", f}; }
    TTrace& trace;
};

// Adds the two older reading forms to the current one. Each records its own name, so a test can
// see which was chosen.
class TCommandeAncienne : public TCommandeSimple,
                          public virtual IFSFichierCommandesPlusFormat,
                          public virtual IFSFichierCommandesAvantArticleNetXiSerialise {
    ORV_INTERFACES(TCommandeSimple, IFSFichierCommandesPlusFormat,
                   IFSFichierCommandesAvantArticleNetXiSerialise)
public:
    using TCommandeSimple::TCommandeSimple;
    void DeserialiserPlusFormat(IFormatter*, TypeClasseFormatSerialisation f) override {
        trace = {"PlusFormat", f};
    }
    void DeserialiserAvantArticleNetXiSerialise(IFormatter*, TypeClasseFormatSerialisation f) override {
        trace = {"AvantArticle", f};
    }
};

// Offers IFSComplet and not IFSFichierCommandes, to show that a format also accepts such an
// object. Both directions record the same name.
class TObjetComplet : public TObjetInterfacable, public virtual IFSComplet {
    ORV_INTERFACES(TObjetInterfacable, IFSComplet)
public:
    explicit TObjetComplet(TTrace& t) : TObjetInterfacable(false), trace(t) {}
    void Serialiser(IFormatter*, TypeClasseFormatSerialisation f) override { trace = {"Complet", f}; }
    void Deserialiser(IFormatter*, TypeClasseFormatSerialisation f) override { trace = {"Complet", f}; }
    TTrace& trace;
};

}  // namespace

TEST(FormatsCommandes, EachFormatReadsThroughTheOldestFormTheObjectOffers) {
    TTrace trace;
    TCommandeSimple simple(trace);
    TCommandeAncienne ancienne(trace);
    TObjetComplet complet(trace);
    const auto courant = TFSFichierCommandes::Format();
    const auto plus = TFSFichierCommandesPlusFormat::Format();
    const auto avant = TFSFichierCommandesAvantArticleNetXiSerialise::Format();
    // An older format uses its own reading operation when the object has it and otherwise the
    // current one: plus gives PlusFormat on ancienne but Deserialiser on simple. An object that
    // offers only IFSComplet is read through that.
    struct Cas {
        TypeClasseFormatSerialisation format;
        IInterface* objet;
        const char* appel;
    } cas[] = {
        {courant, &simple, "Deserialiser"}, {courant, &complet, "Complet"},
        {plus, &simple, "Deserialiser"},    {plus, &ancienne, "PlusFormat"},
        {avant, &ancienne, "AvantArticle"}, {avant, &complet, "Complet"},
    };
    for (const auto& c : cas) {
        // Cleared so that a format that calls nothing cannot pass on the entry of the previous
        // case.
        trace = {};
        // The formatter may be null because the recording objects ignore it.
        c.format->Deserialiser(c.objet, nullptr);
        EXPECT_EQ(trace.appel, c.appel);
        // The object receives the format that was asked for even when a fallback form is called,
        // so it can still tell which layout it is reading.
        EXPECT_EQ(trace.format, c.format) << c.appel;
    }
    courant->Serialiser(&simple, nullptr);
    EXPECT_EQ(trace.appel, "Serialiser");
}

TEST(FormatsCommandes, WritingInAnOlderFormIsRefused) {
    TTrace trace;
    TCommandeAncienne ancienne(trace);
    for (auto format :
         {TFSFichierCommandesPlusFormat::Format(), TFSFichierCommandesAvantArticleNetXiSerialise::Format()}) {
        try {
            format->Serialiser(&ancienne, nullptr);
            FAIL();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "L'écriture dans un ancien format n'est pas supportée");
        }
    }
    // The refusal comes before the object is called, so nothing has been recorded for either
    // format.
    EXPECT_TRUE(trace.appel.isEmpty());
}

TEST(CompresseurZip, NamesTheArchiveOnlyWhenANameIsGivenAndRefusesStreamsByDefault) {
    struct TCompresseurEssai : TCompresseurZip {
        QStringList noms;
        // Keeps a list and not only the last name, so the check also shows that the name is set
        // exactly once.
        void SetNomFichierZip(const QString& nom) override { noms << nom; }
        bool AjouterFichier(const QString&, bool, const QString&) override { return true; }
    };
    EXPECT_EQ(CreerCompresseurZip<TCompresseurEssai>("a.zip")->noms, QStringList{"a.zip"});
    auto sansNom = CreerCompresseurZip<TCompresseurEssai>("");
    EXPECT_TRUE(sansNom->noms.isEmpty());
    TMemoryStream flux;
    // The test class does not override this operation, so the false comes from the base class. A
    // compressor that accepts streams has to supply its own version.
    EXPECT_FALSE(sansNom->AjouterFichierDepuisStream("x", flux, false));
}
