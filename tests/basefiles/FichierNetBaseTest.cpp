// The base file on disk: its byte layout, the read errors, the command journal and what
// a crash in the middle of an append leaves behind.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include "basefiles/FichierNetBase.h"
#include "basefiles/FormatNetBase.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/types/FluxArrivant.h"
#include "platform/Fichiers.h"
#include "support/BoucleEvenements.h"
#include "support/DonneesTexteEssai.h"
#include "support/JournauxTemoin.h"
#include "support/NetBaseFactice.h"
#include "support/SystemeFichiersDefaillant.h"
#include "support/VueModeleEssai.h"

using namespace orv;

namespace {

using test::TDonneeTexteFichier;
using TNetBaseFichierEssai = test::TNetBaseTextesEssai;

class TSqueletteFichier : public TObjetInterfacable, public virtual IGestionSqueletteNetBase {
    ORV_INTERFACES(TObjetInterfacable, IGestionSqueletteNetBase)
public:
    TSqueletteFichier() : TObjetInterfacable(true) {}
    void RafraichirSquelette(TNetBase*) override { ++Rafraichissements; }
    int Rafraichissements = 0;
};

// Shared ground for the tests: a temporary folder, a registered application version and helpers
// that write, read and damage base files. A null Ref<IErreur> means success throughout, which is
// why the helpers and tests wrap calls such as Ouvrir and EcrireBase in EXPECT_FALSE or
// ASSERT_FALSE.
class FichierNetBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so no test goes on
        // without a folder to write in.
        ASSERT_TRUE(FDossier.isValid());
        // The registered version equals the one NouvelleBase sets. A test that needs an older file
        // passes another version to Ecrire and leaves this one alone.
        test::DefinirInformationApplication(TypeVersion{7, 2, 0});
    }
    void TearDown() override {
        // The extension dictionary is a singleton and outlives the fixture. Without this removal
        // the version registered by one test would still be there for the next.
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    }

    // Gives a base at version 7.2.0 that has no path and no open file. Callers must call
    // ChangerChemin and then Ouvrir before they read or write through it.
    std::unique_ptr<TNetBaseFichierEssai> NouvelleBase() {
        auto base = std::make_unique<TNetBaseFichierEssai>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0, nullptr);
        base->SetVersion(TypeVersion{7, 2, 0}, true);
        return base;
    }
    // The cast gives null if the base holds another kind of file object. Callers dereference the
    // result directly, so a base that changes its file class would crash the tests here instead of
    // failing an expectation.
    static TFichierNetBase* Fichier(TNetBase& ABase) {
        return dynamic_cast<TFichierNetBase*>(ABase.Fichier());
    }

    // A base of three texts written whole at AChemin, left open.
    std::unique_ptr<TNetBaseFichierEssai> Ecrire(const QString& AChemin,
                                                 const TypeVersion& AVersion = {7, 2, 0}) {
        // The steps run in a fixed order: version and identifier, texts, path, open with creation,
        // whole write. Whatever is set after EcrireBase stays in memory until a later whole write.
        auto base = NouvelleBase();
        // Replaces the 7.2.0 set by NouvelleBase when a test asks for an older file, for example
        // 7.1.0 in the test on commands of an older file.
        base->SetVersion(AVersion, true);
        base->SetIdentifiantBase(u"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"_qs);
        base->Donnee(u"ALPHA"_qs)->Texte = u"un"_qs;
        base->Donnee(u"BETA"_qs)->Texte = u"deux"_qs;
        base->Donnee(u"GAMMA"_qs)->Texte = u"trois"_qs;
        // These checks are EXPECT and not ASSERT because the fatal macros return without a value,
        // which does not compile in a function that returns the base. A failed step is therefore
        // reported and the helper carries on.
        EXPECT_TRUE(base->ChangerChemin(AChemin, false));
        EXPECT_FALSE(Fichier(*base)->Ouvrir(GOF_LectureEcriture, true));
        EXPECT_FALSE(Fichier(*base)->EcrireBase(base.get(), nullptr));
        return base;
    }
    // A fresh base reading AChemin; the read's error result in AErreur.
    std::unique_ptr<TNetBaseFichierEssai> Lire(const QString& AChemin, Ref<IErreur>* AErreur = nullptr) {
        auto base = NouvelleBase();
        EXPECT_TRUE(base->ChangerChemin(AChemin, false));
        // Opened for reading and writing and without creation, so the base returned can go on to
        // append commands or be written whole to the same file.
        EXPECT_FALSE(Fichier(*base)->Ouvrir(GOF_LectureEcriture, false));
        TypeListeString classes;
        // A read can fail in two ways. Some problems come back as an error result while the rest
        // of the base is loaded, as with a datum no longer known; others are thrown, pass through
        // this helper and leave the caller without a base.
        Ref<IErreur> e = Fichier(*base)->LireBase(base.get(), classes);
        if (AErreur) *AErreur = e;
        return base;
    }
    QString Chemin(const QString& ANom) const { return FDossier.filePath(ANom); }
    // A file that cannot be opened gives an empty array, the same as an empty file. Tests that
    // compare the content with expected bytes still fail in that case.
    static QByteArray Octets(const QString& AChemin) {
        QFile f(AChemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Truncates before writing, so a shorter content leaves no tail of the former file behind it.
    // The QFile closes as it goes out of scope, which puts the bytes on disk before the next read.
    static void Remplacer(const QString& AChemin, const QByteArray& AOctets) {
        QFile f(AChemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(AOctets);
    }
    // The message of the read error raised by reading AChemin, or "" when it read.
    QString ErreurLecture(const QString& AChemin) {
        try {
            // Only a thrown error is turned into a message. An error that LireBase returns is
            // dropped here, and the function then gives an empty string as for a clean read.
            Lire(AChemin);
        } catch (const EExceptionNet& e) {
            Ref<IResultat> r = e.GetResultat();
            // Starts from the exception's own message and keeps it when there is no nested result.
            // For a data section cut short, the first nested result replaces it with the text that
            // names the datum.
            QString message = e.Message();
            // The cause sits under the title naming the file.
            if (Ref<IErreur> erreur = Supports<IErreur>(r); erreur && erreur->NombreResultats() > 0)
                message = erreur->GetResultats()[0]->GetMessage();
            return message;
        }
        return QString();
    }

    // GoogleTest builds a new fixture for each test, so each gets its own folder and file names
    // can be reused between tests. The folder is deleted with the fixture, after the bases local
    // to the test body are gone.
    QTemporaryDir FDossier;
};

// Builds the four little-endian bytes independently of the code under test. For 1000, which is
// 0x3E8, the bytes are E8 03 00 00. The cast to unsigned keeps the shifts well defined for
// negative values.
QByteArray Le32Fichier(int32_t AValeur) {
    QByteArray o(4, '\0');
    for (int i = 0; i < 4; ++i) o[i] = char((uint32_t(AValeur) >> (8 * i)) & 0xFF);
    return o;
}

// Long string form: a four-byte length, then the bytes with no terminator. "DATA" takes eight
// bytes, 04 00 00 00 followed by its four letters, and the offsets computed in the damage tests
// rest on this.
QByteArray ChaineFichier(const char* ATexte) {
    return Le32Fichier(int32_t(qstrlen(ATexte))) + QByteArray(ATexte);
}

TEST_F(FichierNetBaseTest, ABaseIsWrittenInTheLayoutByteForByteAndReadBack) {
    const QString chemin = Chemin(u"essai.orv"_qs);
    // The returned base is destroyed at the end of this statement, so the bytes are examined after
    // the writer has let go of the file.
    Ecrire(chemin);
    const QByteArray o = Octets(chemin);

    // The length is given explicitly because these are raw bytes and not text. The fourth byte is
    // the one a later test sets to zero to obtain layout 1.0.
    EXPECT_EQ(o.left(4), QByteArray("\x48\x08\x01\x01", 4));
    // The version: short ANSI name, then four numbers at 260 to 275.
    EXPECT_EQ(o.mid(4, 6), QByteArray("\x05"
                                      "Essai"));
    // The name field is 256 bytes wide: one length byte, five letters, then 250 zeros, which
    // brings the version numbers to 4 + 6 + 250 = 260.
    EXPECT_EQ(o.mid(10, 250), QByteArray(250, '\0'));
    EXPECT_EQ(o.mid(260, 16), Le32Fichier(7) + Le32Fichier(2) + Le32Fichier(0) + Le32Fichier(0));
    // The base block: count, identifier as a short string of 38, padding.
    EXPECT_EQ(o.mid(276, 4), Le32Fichier(3));
    // 0x26 is 38, the length of the identifier with its braces. Length byte and text fill 280 to
    // 318, and the single zero at 319 brings the first section to 320.
    EXPECT_EQ(o.mid(280, 39), QByteArray("\x26{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"));
    EXPECT_EQ(o.at(319), '\0');
    // An empty parameter section, then one data section per datum with its patched size.
    QByteArray attendu = ChaineFichier("PARAM") + Le32Fichier(0);
    // The first element spells out std::pair so that the list has a type; the others are converted
    // to it. The size of a section covers the text's own length prefix, so "un" gives 4 + 2 = 6.
    for (const auto& [nom, texte] : {std::pair{"ALPHA", "un"}, {"BETA", "deux"}, {"GAMMA", "trois"}})
        attendu += ChaineFichier("DATA") + ChaineFichier(nom) + ChaineFichier("TDonneeTexteFichier") +
                   Le32Fichier(int32_t(4 + qstrlen(texte))) + ChaineFichier(texte);
    // Compares everything up to the end of the file, so extra bytes behind the last data section
    // would fail here too.
    EXPECT_EQ(o.mid(320), attendu);

    auto lue = Lire(chemin);
    EXPECT_EQ(lue->GetIdentifiantBase(), u"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"_qs);
    EXPECT_EQ(lue->GetVersionBase(), (TypeVersion{7, 2, 0}));
    EXPECT_EQ(lue->Donnee(u"GAMMA"_qs)->Texte, u"trois"_qs);
    EXPECT_EQ(lue->Donnee(u"ALPHA"_qs)->Texte, u"un"_qs);
}

// Sections are parsed while the file's later bytes still arrive, each read waiting for
// its own: whatever the runs, the texts are those read from the bytes taken whole.
TEST_F(FichierNetBaseTest, SectionsReadAsTheirBytesArriveAreTheOnesReadWhole) {
    const QString chemin = Chemin(u"essai.orv"_qs);
    // 70000 characters is far more than the 4096-byte run, so this one text spans many arrivals.
    // The digits placed at every thirteenth position make a lost, repeated or shifted piece
    // visible, which a row of identical letters would hide.
    QString longTexte(70000, QChar(u'a'));
    for (int i = 0; i < longTexte.size(); i += 13) longTexte[i] = QChar(u'0' + i % 10);
    {
        auto base = Ecrire(chemin);
        base->Donnee(u"BETA"_qs)->Texte = longTexte;
        EXPECT_FALSE(Fichier(*base)->EcrireBase(base.get(), nullptr));
    }
    const QByteArray octets = Octets(chemin);
    // From one byte at a time, where each multi-byte field is split, to the whole file in a single
    // run. Seven does not divide the four-byte fields evenly, so the cuts fall at varying places
    // inside them.
    for (const int64_t morceau : {int64_t(1), int64_t(7), int64_t(4096), int64_t(octets.size())}) {
        SCOPED_TRACE(morceau);
        auto base = NouvelleBase();
        TMemoryStream source(octets.constData(), octets.size());
        TFluxArrivant memoire;
        // The arrival is started before the formatter is built on the stream, and the reads below
        // take their bytes from it while it goes on.
        memoire.Recevoir(source, octets.size(), morceau);
        TBinaryFormatter brut(TEncoding::UTF8(), true, &memoire, false);
        auto* liste = dynamic_cast<TListeNetFormatterClass*>(base->ListeFormats());
        ASSERT_TRUE(liste);
        // The reader class is chosen from the content of the stream, through the raw formatter,
        // and not by the test. The name passed is only a label here, as no file is opened in this
        // loop.
        TNetFormatterClass classe = liste->ChercherClasse(&brut, u"essai.orv"_qs);
        ASSERT_TRUE(classe);
        Possede<TNetFormatter> f = classe->Creer(&brut);
        auto* lecteur = dynamic_cast<TNetDatabaseFormatter*>(f.get());
        ASSERT_TRUE(lecteur);
        // The reader must be bound to the base before the header is read, and the header must be
        // read before the data sections, because the stream is consumed in file order.
        lecteur->Lier(base.get(), u"essai.orv"_qs);
        Ref<IResultat> r;
        lecteur->LireEnteteFichier(r);
        EXPECT_FALSE(r);
        int lues = 0;
        // No side-by-side class: the sections are read in order as the bytes come.
        lecteur->LireNetDonnees(nullptr, [&](TCustomNetDonnee* ADonnee, Ref<IResultat>& AResultat) {
            EXPECT_TRUE(ADonnee);
            EXPECT_FALSE(AResultat);
            ++lues;
        });
        EXPECT_TRUE(memoire.TerminerArrivee());
        // The callback ran once per data section. Without this count, a section that was skipped
        // without a call would show only through its text.
        EXPECT_EQ(lues, 3);
        EXPECT_EQ(base->Donnee(u"ALPHA"_qs)->Texte, u"un"_qs);
        EXPECT_EQ(base->Donnee(u"BETA"_qs)->Texte, longTexte);
        EXPECT_EQ(base->Donnee(u"GAMMA"_qs)->Texte, u"trois"_qs);
    }
}

TEST_F(FichierNetBaseTest, HeaderFieldsAreCutToTheirWidthAndLayoutOneZeroHasNoIdentifier) {
    const QString chemin = Chemin(u"long.orv"_qs);
    {
        auto base = Ecrire(chemin);
        // 41 characters, three more than the field holds. The extra XYZ must be dropped without
        // moving what follows, so the bytes at 280 are the same as for the plain identifier.
        base->SetIdentifiantBase(u"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}XYZ"_qs);
        ASSERT_FALSE(Fichier(*base)->EcrireBase(base.get(), nullptr));
    }
    QByteArray o = Octets(chemin);
    EXPECT_EQ(o.mid(280, 39), QByteArray("\x26{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"));

    // Layout 1.0: the count alone after the header.
    o[3] = '\0';
    // Takes out the 39 bytes of the identifier and the padding byte, so the parameter section
    // moves from 320 to 280, right behind the count that ends at 279.
    o.remove(280, 40);
    Remplacer(chemin, o);
    auto lue = Lire(chemin);
    EXPECT_TRUE(lue->GetIdentifiantBase().isEmpty());
    EXPECT_EQ(lue->Donnee(u"BETA"_qs)->Texte, u"deux"_qs);
}

TEST_F(FichierNetBaseTest, ADatumNoLongerKnownIsSkippedReportedAndStillCounted) {
    const QString chemin = Chemin(u"inconnue.orv"_qs);
    Ecrire(chemin);
    auto base = NouvelleBase();
    // BETA is left out, although the file holds it between the two others. Reading GAMMA correctly
    // therefore shows that the reader moved past the whole BETA section.
    base->Noms = {u"ALPHA"_qs, u"GAMMA"_qs};
    // NouvelleBase already set 7.2.0 with the former names. Going through an empty version makes
    // the next call a real change, so that the new list of names is taken into account.
    base->SetVersion(TypeVersion(), false);
    base->SetVersion(TypeVersion{7, 2, 0}, true);
    ASSERT_TRUE(base->ChangerChemin(chemin, false));
    ASSERT_FALSE(Fichier(*base)->Ouvrir(GOF_LectureEcriture, false));
    TypeListeString classes;
    Ref<IErreur> erreur = Fichier(*base)->LireBase(base.get(), classes);
    ASSERT_TRUE(erreur);
    EXPECT_TRUE(erreur->GetMessage().startsWith(u"TNetFichier.Lire : Erreur de lecture "_qs));
    // Exactly one result, the group of data errors. The file counts three sections and the base
    // knows two, so a skipped section left out of the count would have raised the error about the
    // number of tables.
    ASSERT_EQ(erreur->NombreResultats(), 1);
    Ref<IErreur> donnees = Supports<IErreur>(erreur->GetResultats()[0]);
    ASSERT_TRUE(donnees);
    EXPECT_EQ(donnees->GetMessage(), u"Erreur de lecture donnees"_qs);
    EXPECT_EQ(donnees->GetResultats()[0]->GetMessage(),
              u"La netdonnee BETA est écrite dans le fichier mais n'est plus connue (peut-être normal)"_qs);
    EXPECT_EQ(base->Donnee(u"GAMMA"_qs)->Texte, u"trois"_qs);
}

TEST_F(FichierNetBaseTest, DamagedFilesAreRefusedWithTheirMessage) {
    const QString modele = Chemin(u"modele.orv"_qs);
    Ecrire(modele);
    const QByteArray o = Octets(modele);
    // Points at the letters of "DATA", four bytes after the start of the section. A file cut there
    // still holds the length prefix of that word but none of its letters.
    const qsizetype debutBeta = o.indexOf("BETA") - 8;  // at the "DATA" before it
    struct Cas {
        const char* nom;
        QByteArray octets;
        const char16_t* message;
    };
    QByteArray compteFaux = o;
    // The count is at 276. Four announced with three present, and two announced with three
    // present, are both refused, and with the same message.
    compteFaux.replace(276, 4, Le32Fichier(4));
    QByteArray compteCourt = o;  // three sections follow
    compteCourt.replace(276, 4, Le32Fichier(2));
    QByteArray tailleFausse = o;
    // Steps over the five letters of GAMMA and the 23 bytes of the class name, 4 for its length
    // and 19 letters, to reach the section size. The true size is 4 + 5 = 9; 1000 runs past the
    // end of the file.
    tailleFausse.replace(o.indexOf("GAMMA") + 5 + 23, 4, Le32Fichier(1000));
    const Cas cas[] = {
        {"empty", QByteArray(), u"TNetFichier.Lire : Format de fichier inconnu"},
        {"one byte", QByteArray("\x48", 1), u"TNetFichier.Lire : Format de fichier inconnu"},
        {"other signature", QByteArray("\x49\x08") + o.mid(2),
         u"TNetFichier.Lire : Format de fichier inconnu"},
        {"header cut", o.left(200), u"LireEnteteFichier %1 : Erreur chargement"},
        {"parameter section cut", o.left(326), u"LireEnteteFichier %1 : Erreur chargement"},
        {"data section cut", o.left(o.size() - 2),
         u"Différence de taille écrite et lue de la netdonnee GAMMA"},
        {"size beyond the end", tailleFausse, u"Différence de taille écrite et lue de la netdonnee GAMMA"},
        {"fewer sections than counted", compteFaux,
         u"Nombre de tables lues inférieur au nombre de tables écrites"},
        {"more sections than counted", compteCourt,
         u"Nombre de tables lues inférieur au nombre de tables écrites"},
        {"a section cut off", o.left(debutBeta),
         u"Nombre de tables lues inférieur au nombre de tables écrites"},
    };
    // Each case overwrites the same file. The cut at 200 falls in the name field of the header,
    // and the cut at 326 leaves two letters of "PARAM".
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = Chemin(u"abime.orv"_qs);
        Remplacer(chemin, c.octets);
        QString attendu = QString::fromUtf16(c.message);
        // Only messages that carry the placeholder are completed, and with the bare file name, not
        // the full path.
        if (attendu.contains(u"%1"_qs)) attendu = attendu.arg(u"abime.orv"_qs);
        EXPECT_EQ(ErreurLecture(chemin), attendu);
    }
}

// Whatever length a file is cut to, reading it refuses it with a read error or reads
// the whole sections before the cut; it never reads beyond the end.
TEST_F(FichierNetBaseTest, AFileCutAnywhereIsRefusedOrReadAsFarAsItIsWhole) {
    const QString modele = Chemin(u"modele.orv"_qs);
    {
        auto base = Ecrire(modele);
        Fichier(*base)->AjouterJournal({QByteArray("commande 1"), QByteArray("commande 2")});
    }
    const QByteArray o = Octets(modele);
    const QString chemin = Chemin(u"coupe.orv"_qs);
    // Stops one byte short of the full length, so the last command is incomplete in each file
    // tried. That is why at most one command can have been replayed.
    for (qsizetype n = 0; n < o.size(); ++n) {
        SCOPED_TRACE(n);
        Remplacer(chemin, o.left(n));
        try {
            auto base = Lire(chemin);
            // Read: everything but a part of the journal was there.
            EXPECT_GE(n, o.indexOf("CMD") - 4);
            EXPECT_LE(base->Rejouees.size(), 1);
        } catch (const EExceptionLectureFichier&) {
        } catch (const EExceptionFormatFichierInconnu&) {
            // With fewer than two bytes the signature is not complete and the format cannot be
            // recognised. From two bytes on, a cut must be reported as a read error instead.
            EXPECT_LT(n, 2);
        }
    }
}

TEST_F(FichierNetBaseTest, CommandsAppendedAtEachCommitAreReplayedInFileOrder) {
    const QString chemin = Chemin(u"journal.orv"_qs);
    {
        auto base = Ecrire(chemin);
        // Size of the base alone, taken before any append, so that the comparison below looks at
        // the appended bytes only.
        const qint64 taille = Octets(chemin).size();
        Fichier(*base)->AjouterJournal({QByteArray("premiere"), QByteArray("deuxieme")});
        Fichier(*base)->Flush();
        Fichier(*base)->AjouterJournal({QByteArray("troisieme")});
        // A command section is the word CMD as a long string, a four-byte size, then the raw
        // bytes. The base is still open at this point, and the last append has reached the file
        // without a Flush of its own.
        EXPECT_EQ(Octets(chemin).mid(taille), ChaineFichier("CMD") + Le32Fichier(8) + "premiere" +
                                                  ChaineFichier("CMD") + Le32Fichier(8) + "deuxieme" +
                                                  ChaineFichier("CMD") + Le32Fichier(9) + "troisieme");
    }
    auto lue = Lire(chemin);
    EXPECT_EQ(lue->Rejouees, (QList<QByteArray>{"premiere", "deuxieme", "troisieme"}));
    EXPECT_EQ(Fichier(*lue)->OctetsJournalIgnores(), 0);

    // A whole write takes them in and leaves no command section.
    ASSERT_FALSE(Fichier(*lue)->EcrireBase(lue.get(), nullptr));
    lue.reset();
    EXPECT_TRUE(Lire(chemin)->Rejouees.isEmpty());
}

TEST_F(FichierNetBaseTest, CommandsOfAnOlderFileAreRefusedBeforeAnyIsReplayed) {
    const QString chemin = Chemin(u"ancienne.orv"_qs);
    {
        // The file is written at 7.1.0 while the base that reads it is at 7.2.0. This difference,
        // together with a command section, is what triggers the refusal.
        auto base = Ecrire(chemin, TypeVersion{7, 1, 0});
        Fichier(*base)->AjouterJournal({QByteArray("ancienne")});
    }
    {
        auto base = NouvelleBase();
        ASSERT_TRUE(base->ChangerChemin(chemin, false));
        ASSERT_FALSE(Fichier(*base)->Ouvrir(GOF_LectureEcriture, false));
        TypeListeString classes;
        EXPECT_THROW(Fichier(*base)->LireBase(base.get(), classes), EExceptionLectureCommandesSurConversion);
        EXPECT_TRUE(base->Rejouees.isEmpty());
    }

    // Without commands the older file reads.
    Ecrire(chemin, TypeVersion{7, 1, 0});
    EXPECT_EQ(Lire(chemin)->GetVersionBase(), (TypeVersion{7, 1, 0}));
}

// A crash in the middle of an append leaves a partial last section. The read stops
// there and says so; the next commit writes the base whole rather than appending
// behind bytes no read would get past.
TEST_F(FichierNetBaseTest, APartialLastCommandIsLoggedAndTheNextCommitWritesTheBaseWhole) {
    auto journaux = Ref<test::TJournauxTemoin>(Creer<test::TJournauxTemoin>());
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       static_cast<IJournauxEvenements*>(journaux.get()));
    const QString chemin = Chemin(u"crash.orv"_qs);
    {
        auto base = Ecrire(chemin);
        Fichier(*base)->AjouterJournal({QByteArray("entiere"), QByteArray("coupee en deux")});
    }
    QByteArray o = Octets(chemin);
    // Cuts five bytes off the end of the second command's text; the first section stays whole.
    o.chop(5);
    Remplacer(chemin, o);

    std::unique_ptr<TNetBaseFichierEssai> base = Lire(chemin);
    EXPECT_EQ(base->Rejouees, QList<QByteArray>{"entiere"});
    // The whole partial section is counted as ignored: 4 for the word's length, 3 for CMD, 4 for
    // the size and 14 for the text make 25, less the 5 removed, so 20. The journal entry below
    // gives the same number.
    EXPECT_EQ(Fichier(*base)->OctetsJournalIgnores(), 4 + 3 + 4 + 14 - 5);
    ASSERT_EQ(journaux->Evenements.size(), 1) << journaux->Evenements.join(u'\n').toStdString();
    EXPECT_TRUE(
        journaux->Evenements[0].startsWith(u"Base|Anomalie|Journal des commandes incomplet|20 octets"_qs))
        << journaux->Evenements[0].toStdString();

    auto squelette = Ref<TSqueletteFichier>(Creer<TSqueletteFichier>());
    base->SetGestionSquelette(Ref<IGestionSqueletteNetBase>(squelette.get()));
    base->SetEcritureCommandes(true);
    base->Donnee(u"BETA"_qs)->Texte = u"changé"_qs;  // what the commit did in memory
    // The ignored bytes make this call write the base whole, so "suivante" itself is not stored as
    // a section. Its effect must already be in memory, which is why BETA is changed first.
    Fichier(*base)->AjouterJournal({QByteArray("suivante")});
    EXPECT_EQ(Fichier(*base)->OctetsJournalIgnores(), 0);
    EXPECT_EQ(squelette->Rafraichissements, 2);  // when journaling started, after the whole write
    base.reset();
    {
        auto relue = Lire(chemin);
        EXPECT_TRUE(relue->Rejouees.isEmpty());
        EXPECT_EQ(relue->Donnee(u"BETA"_qs)->Texte, u"changé"_qs);
        // The file now ends on a whole section again, so this append is an ordinary one and the
        // next read replays it.
        Fichier(*relue)->AjouterJournal({QByteArray("apres")});
    }
    EXPECT_EQ(Lire(chemin)->Rejouees, QList<QByteArray>{"apres"});
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
}

// A base saved again with the same conversion errors (a teacher still without a civility)
// journals them once per read, and again only when they change.
TEST_F(FichierNetBaseTest, TheSameConversionErrorsAreJournaledOncePerRead) {
    auto journaux = Ref<test::TJournauxTemoin>(Creer<test::TJournauxTemoin>());
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       static_cast<IJournauxEvenements*>(journaux.get()));
    const QString chemin = Chemin(u"conversions.orv"_qs);
    // Counts the entries since the start of the test, over all the bases used in it. It is not
    // reset between saves, so the expected numbers below are cumulative.
    const auto entrees = [&] {
        return int(journaux->Evenements.filter(u"Base enregistrée avec des erreurs de conversion"_qs).size());
    };
    {
        auto base = Ecrire(chemin);
        ASSERT_EQ(entrees(), 0);
        base->Donnee(u"BETA"_qs)->ErreurConversion = u"Article inexistant - Numero = 0"_qs;
        struct Cas {
            const char* Nom;
            QString Erreur;
            int Entrees;
        };
        // The set of errors is compared with that of the previous save, not with everything
        // already told. A save without errors clears it, so Numero = 7 counts again when it
        // returns and the total goes from 2 to 3.
        for (const Cas& c :
             {Cas{"first", u"Article inexistant - Numero = 0"_qs, 1},
              Cas{"the same again", u"Article inexistant - Numero = 0"_qs, 1},
              Cas{"changed", u"Article inexistant - Numero = 7"_qs, 2}, Cas{"none", QString(), 2},
              Cas{"back after none", u"Article inexistant - Numero = 7"_qs, 3}}) {
            base->Donnee(u"BETA"_qs)->ErreurConversion = c.Erreur;
            EXPECT_FALSE(Fichier(*base)->EcrireBase(base.get(), nullptr)) << c.Nom;
            EXPECT_EQ(entrees(), c.Entrees) << c.Nom << "\n"
                                            << journaux->Evenements.join(u'\n').toStdString();
        }
        EXPECT_TRUE(journaux->Evenements.last().contains(u"Numero = 7"_qs));
    }
    // A new read tells them again at its first save.
    auto relue = Lire(chemin);
    // The same error as the last one journaled by the first base. The entry still goes from 3 to
    // 4, because what was already told belongs to the read and not to the file on disk.
    relue->Donnee(u"BETA"_qs)->ErreurConversion = u"Article inexistant - Numero = 7"_qs;
    EXPECT_FALSE(Fichier(*relue)->EcrireBase(relue.get(), nullptr));
    EXPECT_EQ(entrees(), 4);
    EXPECT_FALSE(Fichier(*relue)->EcrireBase(relue.get(), nullptr));
    EXPECT_EQ(entrees(), 4);
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
}

// At the screen, the same errors show once, after the write, each message on its line; a
// change shows again.
TEST_F(FichierNetBaseTest, ConversionErrorsShowOnceInTheWindowAfterTheWrite) {
    test::AssurerApplication();
    test::TVueModeleInstallee vue;
    const QString chemin = Chemin(u"conversions.orv"_qs);
    {
        auto base = Ecrire(chemin);
        for (const QString& erreur :
             {u"Article inexistant - Numero = 0"_qs, u"Article inexistant - Numero = 0"_qs,
              u"Article inexistant - Numero = 7"_qs}) {
            base->Donnee(u"BETA"_qs)->ErreurConversion = erreur;
            EXPECT_FALSE(Fichier(*base)->EcrireBase(base.get(), nullptr));
        }
        // Nothing shows inside the write.
        EXPECT_TRUE(vue->Messages.isEmpty());
        // The reports are queued during the writes and shown when events are processed. This turn
        // is run while the base still exists.
        QCoreApplication::processEvents();
    }
    // Three writes give two messages: the repeated Numero = 0 is dropped and the change to Numero
    // = 7 is shown.
    ASSERT_EQ(vue->Messages.size(), 2) << vue->Messages.join(u'\n').toStdString();
    EXPECT_TRUE(vue->Messages[0].startsWith(u"Base enregistrée avec des erreurs de conversion | "_qs +
                                            chemin + u'\n'));
    EXPECT_TRUE(vue->Messages[0].contains(u"\nArticle inexistant - Numero = 0"_qs))
        << vue->Messages[0].toStdString();
    EXPECT_TRUE(vue->Messages[1].contains(u"\nArticle inexistant - Numero = 7"_qs));
}

// A save inside a wait (a call to the controller, a dialog's loop) keeps its report until the
// wait is over: a box opened within it would hold the wait, and what follows, until answered.
TEST_F(FichierNetBaseTest, AConversionReportWaitsForTheWaitUnderWayToEnd) {
    test::AssurerApplication();
    test::TVueModeleInstallee vue;
    const QString chemin = Chemin(u"attente.orv"_qs);
    auto base = Ecrire(chemin);
    base->Donnee(u"BETA"_qs)->ErreurConversion = u"Article inexistant - Numero = 9"_qs;
    // Starts at -1 so that a callback that did not run cannot be mistaken for zero messages seen.
    qsizetype vusDansLAttente = -1;
    QEventLoop attente;
    // Queued, so it runs once exec has started and the save takes place inside the wait. Capturing
    // locals by reference holds because exec does not return before quit is called.
    QMetaObject::invokeMethod(
        &attente,
        [&] {
            EXPECT_FALSE(Fichier(*base)->EcrireBase(base.get(), nullptr));
            // Behind the report's own turn: the wait goes on past it.
            QMetaObject::invokeMethod(
                &attente,
                [&] {
                    vusDansLAttente = vue->Messages.size();
                    attente.quit();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    attente.exec();
    EXPECT_EQ(vusDansLAttente, 0);
    // Once the nested loop has ended, the report may come later than the next turn, so the test
    // processes events until a message appears or the limit is reached.
    EXPECT_TRUE(test::AttendreQue([&] { return !vue->Messages.isEmpty(); }, 10000));
    ASSERT_EQ(vue->Messages.size(), 1);
    EXPECT_TRUE(vue->Messages[0].contains(u"\nArticle inexistant - Numero = 9"_qs))
        << vue->Messages[0].toStdString();
}

// The served base's stop folds appended commands into a whole write: the file says when
// it holds any since it was last written whole, and a file taken over keeps saying so.
TEST_F(FichierNetBaseTest, SaysWhetherCommandsWereAppendedSinceTheLastWholeWrite) {
    const QString chemin = Chemin(u"ajouts.orv"_qs);
    auto base = Ecrire(chemin);
    EXPECT_FALSE(Fichier(*base)->CommandesAjoutees());
    Fichier(*base)->AjouterJournal({QByteArray("une")});
    EXPECT_TRUE(Fichier(*base)->CommandesAjoutees());
    // The second base has just been written whole and has no appended commands of its own. The
    // true answer after PrendreFichierOuvert can therefore only come from the file taken over.
    auto autre = Ecrire(Chemin(u"autre.orv"_qs));
    Fichier(*autre)->PrendreFichierOuvert(Fichier(*base));
    EXPECT_TRUE(Fichier(*autre)->CommandesAjoutees());
    ASSERT_FALSE(Fichier(*autre)->EcrireBase(autre.get(), nullptr));
    EXPECT_FALSE(Fichier(*autre)->CommandesAjoutees());
}

// An append whose write fails at any step leaves the file as it ended before.
TEST_F(FichierNetBaseTest, AFailedAppendLeavesTheFileAsItWas) {
    const QString chemin = Chemin(u"plein.orv"_qs);
    auto base = Ecrire(chemin);
    Fichier(*base)->AjouterJournal({QByteArray("avant")});
    const QByteArray avant = Octets(chemin);
    // The rank says which write operation fails. The first round makes the first write of the
    // append fail; the second lets that one through and fails the next, if there is one.
    for (int rang = 1; rang <= 2; ++rang) {
        SCOPED_TRACE(rang);
        // Declared outside the inner block because it is asked afterwards whether it failed. The
        // replacement lasts only for that block, so the checks and the next round use the ordinary
        // file system.
        test::SystemeFichiersDefaillant systeme(test::SystemeFichiersDefaillant::Operation::Ecriture, rang);
        bool echec = false;
        {
            platform::SystemeFichiersRemplace remplace(systeme);
            try {
                Fichier(*base)->AjouterJournal({QByteArray("une"), QByteArray("deux")});
            } catch (const EExceptionEcritureFichier&) {
                echec = true;
            }
        }
        // No failure took place, so the two commands are now in the file. Leaving the loop here
        // avoids comparing it with the content from before.
        if (!systeme.AEchoue()) {
            EXPECT_FALSE(echec);
            break;  // the sections went in one write, which got through
        }
        EXPECT_TRUE(echec);
        EXPECT_EQ(Octets(chemin), avant);
    }
    base.reset();
    // "une" and "deux" appear once each: the failed round left nothing behind, and the round that
    // got through added them behind "avant".
    EXPECT_EQ(Lire(chemin)->Rejouees, (QList<QByteArray>{"avant", "une", "deux"}));
}

TEST_F(FichierNetBaseTest, AppendingWithoutAnOpenFileRaisesItsMessage) {
    auto base = NouvelleBase();
    // Sets the path but opens nothing. The path is still needed, since the message expected below
    // ends with it.
    ASSERT_TRUE(base->ChangerChemin(Chemin(u"ferme.orv"_qs), false));
    try {
        Fichier(*base)->AjouterJournal({QByteArray("x")});
        ADD_FAILURE() << "no exception";
    } catch (const EExceptionEcritureFichier& e) {
        EXPECT_EQ(e.Message(), u"TNetFichier.EcrireCommandes : Erreur sur écriture commandes "_qs +
                                   Chemin(u"ferme.orv"_qs));
    }
}

// Counts the steps of a long read or write.
class TProgressionPas : public TObjetInterfacable, public virtual IProgression {
    ORV_INTERFACES(TObjetInterfacable, IProgression)
public:
    TProgressionPas() : TObjetInterfacable(true) {}
    // Constant false, so a read or write that consults the indicator is not asked to stop and goes
    // through all its sections.
    bool EstInterrompu() override { return false; }
    void ChangerTexte(const QString&) override {}
    void SetTexteInfoProgression(const QString&) override {}
    void SetValeur(uint32_t) override {}
    void SetValeurMin(uint32_t) override {}
    void SetValeurMax(uint32_t) override {}
    // Adds up the steps announced instead of counting calls, so one call of three steps and three
    // calls of one step give the same total.
    void Avancer(uint32_t APas) override { Pas += int(APas); }
    void SetOptions(TypeOptionsProgression) override {}
    TypeOptionsProgression GetOptions() override { return 0; }
    void Afficher() override {}
    void Masquer() override {}
    int Pas = 0;
};

TEST_F(FichierNetBaseTest, WholeReadsAndWritesAdvanceTheirProgressOncePerDataSection) {
    const QString chemin = Chemin(u"progression.orv"_qs);
    // Declared before the bases, so it is destroyed after them; the file object is handed a raw
    // pointer to it.
    auto progression = Ref<TProgressionPas>(Creer<TProgressionPas>());
    {
        auto base = Ecrire(chemin);
        Fichier(*base)->SetProgression(progression.get());
        ASSERT_FALSE(Fichier(*base)->EcrireBase(base.get(), nullptr));
        EXPECT_EQ(progression->Pas, 3);
        // Without an indicator nothing is told, and the write is the same.
        Fichier(*base)->SetProgression(nullptr);
        ASSERT_FALSE(Fichier(*base)->EcrireBase(base.get(), nullptr));
        EXPECT_EQ(progression->Pas, 3);
    }
    auto base = NouvelleBase();
    ASSERT_TRUE(base->ChangerChemin(chemin, false));
    ASSERT_FALSE(Fichier(*base)->Ouvrir(GOF_LectureEcriture, false));
    Fichier(*base)->SetProgression(progression.get());
    TypeListeString classes;
    EXPECT_FALSE(Fichier(*base)->LireBase(base.get(), classes));
    // The counter was at 3 after the write, and the read of the same three data sections adds 3.
    // The parameter section adds nothing in either direction.
    EXPECT_EQ(progression->Pas, 6);
}

TEST_F(FichierNetBaseTest, OpeningFailuresNameTheFile) {
    auto base = NouvelleBase();
    const QString absent = Chemin(u"absente.orv"_qs);
    const QString sansDossier = Chemin(u"absent/nouvelle.orv"_qs);
    const struct {
        const char* nom;
        QString chemin;
        bool creer;
        QString message;
    } cas[] = {
        {"missing", absent, false, u"Le fichier "_qs + absent + u" n'existe pas"_qs},
        {"cannot be created", sansDossier, true, u"Impossible de créer le fichier "_qs + sansDossier},
    };
    for (const auto& c : cas) {
        // The same base is used for both cases, which also shows that a failed opening leaves it
        // able to take another path.
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(base->ChangerChemin(c.chemin, false));
        Ref<IErreur> erreur = Fichier(*base)->Ouvrir(GOF_LectureEcriture, c.creer);
        ASSERT_TRUE(erreur);
        EXPECT_EQ(erreur->GetMessage(), c.message);
        EXPECT_EQ(Fichier(*base)->ModeOuvert(), GOF_Aucun);
    }
    // A file that no longer answers is refused, or opened again and the reason raised.
    try {
        Fichier(*base)->VerifierOuvert(false, GOF_LectureEcriture);
        ADD_FAILURE() << "no exception";
    } catch (const EExceptionEcritureFichier& e) {
        EXPECT_EQ(e.Message(), u"Fichier ouvert invalide"_qs);
    }
    try {
        // The base still has the path of the last case, in a folder that does not exist, so the
        // attempt to open again cannot succeed.
        Fichier(*base)->VerifierEtRouvrir(GOF_LectureEcriture);
        ADD_FAILURE() << "no exception";
    } catch (const EExceptionEcritureFichier& e) {
        EXPECT_EQ(e.Message(), u"RéOuverture fichier impossible"_qs);
    }
}

TEST_F(FichierNetBaseTest, TheWholeFileGoesIntoAFormatterAsASizedStreamOpenOrNot) {
    const QString chemin = Chemin(u"envoi.orv"_qs);
    Ecrire(chemin);
    const QByteArray octets = Octets(chemin);
    auto base = NouvelleBase();
    ASSERT_TRUE(base->ChangerChemin(chemin, false));
    EXPECT_EQ(Fichier(*base)->GetTaille(), octets.size());
    for (bool ouvert : {false, true}) {
        SCOPED_TRACE(ouvert);
        if (ouvert) {
            ASSERT_FALSE(Fichier(*base)->Ouvrir(GOF_LectureSeule, false));
        }
        TMemoryStream flux;
        TBinaryFormatter f(TEncoding::UTF8(), true, &flux, false);
        Fichier(*base)->EcrireDansFormatter(&f);
        // The content is preceded by its size on four bytes, which lets a reader know where the
        // file ends inside a longer stream.
        EXPECT_EQ(flux.Donnees(), Le32Fichier(int32_t(octets.size())) + octets);
        // The file is left as it was found: closed again if it was closed, still open if the test
        // had opened it. The size, asked for next, is available in both states.
        EXPECT_EQ(Fichier(*base)->EstOuvertValide(), ouvert);
        EXPECT_EQ(Fichier(*base)->GetTaille(), octets.size());
    }
}

TEST_F(FichierNetBaseTest, TheOpenStreamIsHandedToAConsumerOnlyWhenTheFileIsOpen) {
    const QString chemin = Chemin(u"transmis.orv"_qs);
    Ecrire(chemin);
    auto base = NouvelleBase();
    ASSERT_TRUE(base->ChangerChemin(chemin, false));
    QString nom;
    // The starting values differ from what the call must supply, so the check after the refused
    // call shows that the consumer was not run at all.
    int64_t taille = -1;
    int32_t argument = 0;
    const auto consommateur = [&](const QString& ANom, TStream* AFlux, int32_t AArgument) {
        nom = ANom;
        taille = AFlux->Size();
        argument = AArgument;
    };
    EXPECT_FALSE(Fichier(*base)->TransmettreFlux(consommateur));
    EXPECT_EQ(taille, -1);
    ASSERT_FALSE(Fichier(*base)->Ouvrir(GOF_LectureSeule, false));
    EXPECT_TRUE(Fichier(*base)->TransmettreFlux(consommateur));
    EXPECT_EQ(nom, chemin);
    EXPECT_EQ(taille, Octets(chemin).size());
    EXPECT_EQ(argument, 1);
}

}  // namespace
