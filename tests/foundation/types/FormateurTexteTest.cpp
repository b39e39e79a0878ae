/*
 * Exercises a text formatter in both directions. On the write side, values go through a formatter
 * into a memory stream, and both the returned count and the decoded text are compared with what is
 * expected. On the read side, a small subclass supplies texts from a list, so each typed read
 * converts the next one without any stream. Failures are covered too: ordinals with no name, texts
 * that do not convert, and a stream that accepts fewer bytes than it is offered.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "foundation/runtime/DateHeure.h"
#include "foundation/types/FormateurTexte.h"

using namespace orv;
using namespace orv::literals;

namespace orv {
// Ordinals run from 0 to 3, so the 9 cast to this type further down has no name to write.
enum class TSaisonEssai : uint8_t { Printemps, Ete, Automne, Hiver };
ORV_ENUMERATION(TSaisonEssai, "Printemps", "Ete", "Automne", "Hiver");
}  // namespace orv

namespace {

// Named outside the vectors' generic lambdas: clang 14 leaves a consteval call inside them
// unevaluated.
constexpr TGUID kGuidFormatTexte = "{BE4C30A3-9420-45EA-9283-8518D5A630CE}"_guid;

// Decodes as UTF-8 because every formatter in these tests is built with that encoding.
QString Texte(TMemoryStream& flux) {
    return QString::fromUtf8(flux.Donnees());
}

// Reads its texts from a list, as a concrete text reader would.
class LecteurListe : public TCustomFormateurTexte {
public:
    // The stream is null because LireTexte below supplies the texts.
    explicit LecteurListe(std::deque<QString> textes)
        : TCustomFormateurTexte(TEncoding::UTF8(), true, nullptr, false, QString()),
          FTextes(std::move(textes)) {}
    // Each call consumes one text, so reads must follow the order of the list; once it is
    // exhausted the text is empty and the result 0. The result counts UTF-8 bytes, not characters.
    int32_t LireTexte(QString& texte) override {
        texte = FTextes.empty() ? QString() : FTextes.front();
        if (!FTextes.empty()) FTextes.pop_front();
        return int32_t(texte.toUtf8().size());
    }

private:
    std::deque<QString> FTextes;
};

// Takes at most `place` bytes in all.
class FluxPlein : public TStream {
public:
    explicit FluxPlein(int64_t place) : FPlace(place) {}
    int64_t Read(void*, int64_t) override { return 0; }
    // Accepts what still fits and reports that count instead of failing. With 3 places, an offer
    // of 6 bytes returns 3, and any later write returns 0.
    int64_t Write(const void*, int64_t n) override {
        const int64_t pris = std::min(n, FPlace);
        FPlace -= pris;
        FPosition += pris;
        return pris;
    }
    // Ignores the requested offset and origin: the position moves only when bytes are accepted.
    int64_t Seek(int64_t, TSeekOrigin) override { return FPosition; }

private:
    int64_t FPlace;
    int64_t FPosition = 0;
};

}  // namespace

TEST(FormateurTexte, BooleanAtDepthTwoIsIndentedByTwoUnits) {
    TMemoryStream flux;
    TFormateurTexte f(TEncoding::UTF8(), true, &flux, false, QString(), QStringLiteral("  "));
    f.WriteBeginBlock(QStringLiteral("Bloc"));
    f.WriteBeginBlock();
    // The count covers the whole line: 4 spaces of indent, 4 letters and 2 bytes of line ending.
    // The unnamed block adds a level of indent but no line of its own.
    EXPECT_EQ(f.WriteBoolean(true), 10);
    f.WriteEndBlock();
    f.WriteEndBlock();
    // With both blocks closed the depth is back to zero, so this line has no indent.
    f.WriteInteger(-3);
    EXPECT_EQ(Texte(flux), QStringLiteral("Bloc\r\n    true\r\n-3\r\n"));
}

TEST(FormateurTexte, HeaderPrecedesOnlyTheFirstTextOfAnEmptyStream) {
    TMemoryStream flux;
    TCustomFormateurTexte f(TEncoding::UTF8(), true, &flux, false, QStringLiteral("<h>"));
    EXPECT_EQ(f.WriteString(QString()), 0);  // nothing, not even the header
    // Three header bytes plus two for "é" in UTF-8.
    EXPECT_EQ(f.WriteString(QStringLiteral("é")), 5);
    // The value is above the signed 32-bit maximum, so treating it as signed would show up as a
    // negative number.
    EXPECT_EQ(f.WriteCardinal(4000000000u), 10);
    EXPECT_EQ(Texte(flux), QStringLiteral("<h>é4000000000"));
}

TEST(FormateurTexte, ValuesAreWrittenAsTheirText) {
    struct Cas {
        const char* nom;
        std::function<int32_t(TCustomFormateurTexte&)> ecrire;
        QString attendu;
    };
    // The 999 milliseconds must be dropped, not rounded up: the expected text stays at 07:05:04.
    const TDateTime dt = EncodeDate(2024, 3, 9) + EncodeTime(7, 5, 4, 999);
    const Cas cas[] = {
        {"false", [](auto& f) { return f.WriteBoolean(false); }, "false"},
        {"char", [](auto& f) { return f.WriteChar(u'Z'); }, "Z"},
        {"shortint", [](auto& f) { return f.WriteShortInt(-128); }, "-128"},
        {"byte", [](auto& f) { return f.WriteByte(255); }, "255"},
        {"word", [](auto& f) { return f.WriteWord(65535); }, "65535"},
        {"int64", [](auto& f) { return f.WriteInt64(INT64_MIN); }, "-9223372036854775808"},
        {"double", [](auto& f) { return f.WriteDouble(-2.5); }, "-2.5"},
        {"single", [](auto& f) { return f.WriteSingle(0.5f); }, "0.5"},
        {"extended", [](auto& f) { return f.WriteExtended(1e20); }, "1E20"},
        {"datetime", [dt](auto& f) { return f.WriteDateTime(dt); }, "2024-03-09T07:05:04"},
        {"guid", [](auto& f) { return f.WriteGUID(kGuidFormatTexte); },
         "{BE4C30A3-9420-45EA-9283-8518D5A630CE}"},
        {"enumeration", [](auto& f) { return f.Ecrire(TSaisonEssai::Automne); }, "Automne"},
    };
    for (const Cas& c : cas) {
        TMemoryStream flux;
        TCustomFormateurTexte f(TEncoding::UTF8(), true, &flux, false, QString());
        // The returned byte count can be compared with a count of UTF-16 units only because every
        // expected text is ASCII.
        EXPECT_EQ(c.ecrire(f), c.attendu.size()) << c.nom;
        EXPECT_EQ(Texte(flux), c.attendu) << c.nom;
    }
}

TEST(FormateurTexte, RealsUseTheGeneralFormatWithFifteenDigits) {
    // Rounding to 15 significant digits hides the binary error of 0.1 + 0.2 and shortens the
    // 16-digit integer, which then takes an exponent. Among small values, 0.00001 stays in fixed
    // notation while 0.000001234 switches to E-6.
    const std::pair<double, const char*> cas[] = {
        {0, "0"},
        {100, "100"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {0.00001, "0.00001"},
        {0.000001234, "1.234E-6"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {-1e-7, "-1E-7"},
    };
    for (const auto& [v, attendu] : cas)
        EXPECT_EQ(TCustomFormateurTexte::TexteReel(v), QString(attendu)) << attendu;
}

TEST(FormateurTexte, AnEnumerationOrdinalOutOfRangeIsAWriteRangeError) {
    TMemoryStream flux;
    TCustomFormateurTexte f(TEncoding::UTF8(), true, &flux, false, QString());
    try {
        f.Ecrire(TSaisonEssai(9));
        FAIL() << "no error";
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Erreur d'écriture dans le flux"));
    }
}

TEST(FormateurTexte, AShortWriteRaisesOrAnswersMinusOne) {
    FluxPlein plein(3);
    TFormateurTexte raise(TEncoding::UTF8(), true, &plein, false, QString(), QString());
    EXPECT_THROW(raise.WriteString(QStringLiteral("abcdef")), EWriteError);

    FluxPlein plein2(3);
    // The second argument selects how failure is told: true throws, false returns -1, not the 3
    // bytes that were accepted.
    TFormateurTexte silencieux(TEncoding::UTF8(), false, &plein2, false, QString(), QString());
    EXPECT_EQ(silencieux.WriteString(QStringLiteral("abcdef")), -1);
}

TEST(FormateurTexte, ReadsConvertTextsAndRefuseWhatDoesNotFit) {
    // The order must match the reads below, since each takes the front text. Several values sit on
    // the limit of their type, such as -32768, 255 and 4294967295.
    LecteurListe l({"true", "x", "-32768", "255", "4294967295", "1.5E3", "2024-03-09T07:05:04", "Hiver",
                    "{BE4C30A3-9420-45EA-9283-8518D5A630CE}"});
    bool b = false;
    char16_t c = 0;
    int16_t s = 0;
    uint8_t o = 0;
    uint32_t u = 0;
    double d = 0;
    TDateTime dt = 0;
    TSaisonEssai saison = TSaisonEssai::Printemps;
    TGUID g;
    l.ReadBoolean(b);
    l.ReadChar(c);
    l.ReadSmallInt(s);
    l.ReadByte(o);
    l.ReadCardinal(u);
    l.ReadDouble(d);
    l.ReadDateTime(dt);
    l.Lire(saison);
    l.ReadGUID(g);
    EXPECT_TRUE(b);
    EXPECT_EQ(c, u'x');
    EXPECT_EQ(s, -32768);
    EXPECT_EQ(o, 255);
    EXPECT_EQ(u, 4294967295u);
    EXPECT_EQ(d, 1500.0);
    EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn:ss", dt), QStringLiteral("2024-03-09 07:05:04"));
    EXPECT_EQ(saison, TSaisonEssai::Hiver);
    EXPECT_EQ(g, "{BE4C30A3-9420-45EA-9283-8518D5A630CE}"_guid);

    struct Cas {
        const char* nom;
        QString texte;
        std::function<void(LecteurListe&)> lire;
        QString message;
    };
    // Boolean text is case-sensitive, so "True" is refused. Numbers fail in two distinct ways:
    // well-formed but out of range, as 256 for a byte, gives the overflow message, while "12a" is
    // reported as not an integer. The date lacks its seconds.
    const Cas erreurs[] = {
        {"boolean", "True",
         [](auto& f) {
             bool v;
             f.ReadBoolean(v);
         },
         "'True' n'est pas une valeur booléenne"},
        {"char", "ab",
         [](auto& f) {
             char16_t v;
             f.ReadChar(v);
         },
         "L'expression \"ab\" n'a pas le nombre de caractères attendu."},
        {"byte", "256",
         [](auto& f) {
             uint8_t v;
             f.ReadByte(v);
         },
         "Débordement d'entier"},
        {"cardinal", "-1",
         [](auto& f) {
             uint32_t v;
             f.ReadCardinal(v);
         },
         "Débordement d'entier"},
        {"int64", "99999999999999999999",
         [](auto& f) {
             int64_t v;
             f.ReadInt64(v);
         },
         "Débordement d'entier"},
        {"integer", "12a",
         [](auto& f) {
             int32_t v;
             f.ReadInteger(v);
         },
         "'12a' n'est pas une valeur entière correcte"},
        {"datetime", "2024-03-09T07:05",
         [](auto& f) {
             TDateTime v;
             f.ReadDateTime(v);
         },
         "Mauvais format"},
    };
    for (const Cas& e : erreurs) {
        LecteurListe f({e.texte});
        try {
            e.lire(f);
            // Records the missing exception without leaving the loop, so the remaining cases still
            // run.
            ADD_FAILURE() << e.nom;
        } catch (const EConvertError& x) {
            EXPECT_EQ(x.Message(), e.message) << e.nom;
        }
    }
    // Kept out of the table because an unknown name is expected as ERangeError, whereas the loop
    // catches EConvertError and compares messages.
    LecteurListe inconnu({"Mousson"});
    EXPECT_THROW(inconnu.Lire(saison), ERangeError);
}
