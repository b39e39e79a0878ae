/*
 * Checks how a list of net formatter classes finds the one that can read a base, and what version
 * and genre then come out. Small files and memory streams hold a format word, a count byte and the
 * version bytes. The list offers the word to its classes in order of declaration, and the first to
 * accept it reads the rest. The trial classes log each word they are offered in one shared vector,
 * which the fixture empties before each test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "network/tables/NetFormatter.h"

using namespace orv;

namespace {

// The format words the classes were asked about, in order.
std::vector<uint16_t> gFormatsVusNetFormatter;

// Layout of an essay file: the 16-bit format word, a count, then that many version numbers.
template <uint16_t Format, int32_t Genre>
class TFormatterEssaiNet : public TNetFormatter {
public:
    explicit TFormatterEssaiNet(TBinaryFormatter* AFormatter) : TNetFormatter(AFormatter) {}
    // Logs the word before answering, so the log also shows the classes that refused.
    static bool AccepteFormat(uint16_t AFormat, const QString&, TBinaryFormatter*) {
        gFormatsVusNetFormatter.push_back(AFormat);
        return AFormat == Format;
    }
    static int32_t GenreBaseFormat() { return Genre; }
    int32_t LireVersion(TypeVersion& AVersion, int32_t& AGenreBase) override {
        // Skips the two bytes of the format word, wherever the caller had left the stream.
        GetStream()->SetPosition(2);
        uint8_t n = 0;
        ReadByte(n);  // raises on a short file
        QByteArray numeros(n, '\0');
        ReadBuffer(numeros.data(), n);
        AVersion = TypeVersion(numeros);
        AGenreBase = Genre;
        return 1;
    }
};

class TFormatterUtilisateursNet : public TFormatterEssaiNet<0x1234, 5> {
    ORV_CLASSE(TFormatterUtilisateursNet, TNetFormatter)
public:
    using TFormatterEssaiNet::TFormatterEssaiNet;
};
// Accepts the same word: found only when it comes first.
class TFormatterConcurrentNet : public TFormatterEssaiNet<0x1234, 4> {
    ORV_CLASSE(TFormatterConcurrentNet, TNetFormatter)
public:
    using TFormatterEssaiNet::TFormatterEssaiNet;
};

template <class... F>
class TListeEssaiNetFormatter : public TListeNetFormatterClass {
public:
    // A virtual call made from the base constructor could not reach this override, so the
    // declaration is run here.
    TListeEssaiNetFormatter() : TListeNetFormatterClass(false) { DeclarerClasses(); }

protected:
    // The comma fold runs from left to right, so the order of the template arguments is the order
    // in which classes are asked.
    void DeclarerClasses() override { (DeclarerClasse(ClasseNetFormatter<F>()), ...); }
};

class NetFormatterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDossier.isValid());
        gFormatsVusNetFormatter.clear();
    }
    // Each call makes a new name from the counter. The file is closed when f is destroyed on
    // return, so its bytes are written out before the path is used.
    QString Fichier(const QByteArray& AOctets) {
        const QString chemin = FDossier.filePath(QStringLiteral("base%1.bin").arg(++FNumero));
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AOctets);
        return chemin;
    }
    QTemporaryDir FDossier;
    int FNumero = 0;
};

TEST_F(NetFormatterTest, LireVersionFichierAnswersByWhatItFound) {
    TListeEssaiNetFormatter<TFormatterUtilisateursNet> liste;
    struct Cas {
        const char* nom;
        QByteArray octets;  // empty: no file at all
        // -3 when there is no file, -1 when no class accepts the word, -2 when the chosen class
        // fails to read, 1 when the version is read.
        int32_t code;
        bool classe;
    };
    // The word is stored low byte first: 35 12 is 0x1235, one above the accepted 0x1234. In the
    // fourth case the count 5 is followed by a single byte, so the read raises. In the last, the
    // count 3 is followed by 7, 2 and 1.
    const Cas cas[] = {
        {"missing file", {}, -3, false},
        {"no class accepts the word", QByteArray("\x35\x12\x01\x07", 4), -1, false},
        {"too short to hold a word", QByteArray("\x34", 1), -1, false},
        {"the accepted class cannot read it", QByteArray("\x34\x12\x05\x07", 4), -2, true},
        {"read", QByteArray("\x34\x12\x03\x07\x02\x01", 6), 1, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin =
            c.octets.isEmpty() ? FDossier.filePath(QStringLiteral("absent.bin")) : Fichier(c.octets);
        // The outputs start with values no case should give, here a class that is not in the list,
        // so an output left untouched shows.
        TNetFormatterClass classe = ClasseNetFormatter<TFormatterConcurrentNet>();
        TypeVersion version{9, 9};
        int32_t genre = 0;
        EXPECT_EQ(liste.LireVersionFichier(chemin, classe, version, genre), c.code);
        if (c.code == 1) {
            EXPECT_EQ(version, (TypeVersion{7, 2, 1}));
            EXPECT_EQ(genre, 5);
        }
        if (c.code == -3 || c.code == -1) {
            EXPECT_TRUE(version.Numeros.isEmpty());
        }
        // Without an accepting class the answer names none.
        if (!c.classe) {
            EXPECT_EQ(classe, nullptr);
        }
    }
}

TEST_F(NetFormatterTest, TheFormatWordIsLittleEndianAndZeroForAStreamOfOneByte) {
    TListeEssaiNetFormatter<TFormatterUtilisateursNet> liste;
    TMemoryStream flux;
    TBinaryFormatter fmt(TEncoding::UTF8(), true, &flux, false);
    EXPECT_EQ(liste.ChercherClasse(&fmt, QStringLiteral("vide")), nullptr);
    flux.Write("\x34", 1);
    EXPECT_EQ(liste.ChercherClasse(&fmt, QStringLiteral("un")), nullptr);
    // This byte has to land after the 34 for the word to become 0x1234, so the searches before it
    // must have left the stream position at the end.
    flux.Write("\x12", 1);
    EXPECT_EQ(liste.ChercherClasse(&fmt, QStringLiteral("deux")),
              ClasseNetFormatter<TFormatterUtilisateursNet>());
    EXPECT_EQ(gFormatsVusNetFormatter, (std::vector<uint16_t>{0, 0, 0x1234}));
}

TEST_F(NetFormatterTest, TheEarlierOfTwoAcceptingClassesIsChosen) {
    TListeEssaiNetFormatter<TFormatterConcurrentNet, TFormatterUtilisateursNet> liste;
    TNetFormatterClass classe = nullptr;
    TypeVersion version;
    int32_t genre = 0;
    EXPECT_EQ(liste.LireVersionFichier(Fichier(QByteArray("\x34\x12\x01\x03", 4)), classe, version, genre),
              1);
    EXPECT_EQ(classe, ClasseNetFormatter<TFormatterConcurrentNet>());
    EXPECT_EQ(classe->NomClasse(), QStringLiteral("TFormatterConcurrentNet"));
    EXPECT_EQ(genre, 4);
    EXPECT_EQ(gFormatsVusNetFormatter.size(), 1u);  // the later class is not asked
}

TEST_F(NetFormatterTest, TheCallersStreamPositionIsKeptWhetherTheVersionIsReadOrNot) {
    TListeEssaiNetFormatter<TFormatterUtilisateursNet> liste;
    // The first stream is whole, with count 2 and versions 4 and 5. The second announces nine
    // bytes and has none, so the read raises. On a stream the exception reaches the caller, where
    // the file call answers -2.
    for (const QByteArray& octets : {QByteArray("\x34\x12\x02\x04\x05", 5), QByteArray("\x34\x12\x09", 3)}) {
        TMemoryStream flux;
        flux.Write(octets.constData(), octets.size());
        // Position 1 is neither the start, nor the 2 that LireVersion moves to, nor the end.
        flux.SetPosition(1);
        TBinaryFormatter fmt(TEncoding::UTF8(), true, &flux, false);
        TNetFormatterClass classe = nullptr;
        TypeVersion version;
        int32_t genre = 0;
        if (octets.size() == 5)
            EXPECT_EQ(liste.LireVersionFlux(&fmt, QStringLiteral("flux"), classe, version, genre), 1);
        else
            EXPECT_THROW(liste.LireVersionFlux(&fmt, QStringLiteral("flux"), classe, version, genre),
                         Exception);
        EXPECT_EQ(flux.Position(), 1);
    }
}

}  // namespace
