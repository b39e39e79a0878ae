/*
 * Runs Format over tables of format strings and arguments, comparing the rendered text on success
 * and expecting EConvertError on a bad format or argument. Each table row goes through Formatter,
 * which passes the argument vector as pointer and count. The last test clones an exception through
 * a base pointer and checks that its type and message survive.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"

using namespace orv;

namespace {

struct FormatCase {
    const char* name;
    const char16_t* fmt;
    std::vector<FormatArg> args;
    const char16_t* expected;
};

QString Formatter(const FormatCase& c) {
    return Format(c.fmt, c.args.data(), c.args.size());
}

}  // namespace

// An explicit index also moves the argument cursor: in "%1:s %0:s %s" the last %s follows index 0,
// so it takes argument 1 and gives "b a b". A star takes its width from the arguments before the
// value, so {4, 1} prints 1 in four columns. Precision counts digits without the sign for d (-005)
// and significant digits for e (1,23E+003).
TEST(Format, RendersDelphiSpecifiers) {
    const std::vector<FormatCase> cases = {
        {"plain string", u"a %s b", {QString("x")}, u"a x b"},
        {"indexed", u"%0:d-%0:d", {7}, u"7-7"},
        {"index reuse continues", u"%1:s %0:s %s", {QString("a"), QString("b")}, u"b a b"},
        {"width", u"[%5d]", {42}, u"[   42]"},
        {"left", u"[%-5d]", {42}, u"[42   ]"},
        {"hex", u"%.8x", {0xBEEF}, u"0000BEEF"},
        {"hex negative int32", u"%x", {-1}, u"FFFFFFFF"},
        {"percent", u"100%%", {}, u"100%"},
        {"precision on d", u"%.3d", {-5}, u"-005"},
        {"unsigned of negative", u"%u", {-1}, u"4294967295"},
        {"star width", u"[%*d]", {4, 1}, u"[   1]"},
        {"fixed", u"%.2f", {1.5}, u"1,50"},
        {"fixed default", u"%f", {2.0}, u"2,00"},
        {"thousands", u"%.0n", {1234567.0}, u"1\u00A0234\u00A0567"},
        {"general", u"%g", {1234.5}, u"1234,5"},
        {"scientific", u"%.3e", {1234.5}, u"1,23E+003"},
        {"string precision", u"%.2s", {QString("abcdef")}, u"ab"},
        {"char as string", u"%s", {QChar(u'é')}, u"é"},
        {"int64", u"%d", {int64_t(1) << 40}, u"1099511627776"},
    };
    for (const auto& c : cases) EXPECT_EQ(Formatter(c), QString::fromUtf16(c.expected)) << c.name;
}

// The expected column stays empty because these rows must throw before there is text to compare.
TEST(Format, MismatchRaisesConvertError) {
    const std::vector<FormatCase> cases = {
        {"string for d", u"%d", {QString("x")}, u""},
        {"int for s", u"%s", {1}, u""},
        {"float for d", u"%d", {1.0}, u""},
        {"missing argument", u"%d %d", {1}, u""},
        {"unknown type", u"%k", {1}, u""},
        {"dangling percent", u"abc%", {}, u""},
    };
    for (const auto& c : cases) EXPECT_THROW(Formatter(c), EConvertError) << c.name;
}

TEST(Format, MismatchMessageNamesTheFormat) {
    try {
        Format(u"%d", {QString("x")});
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QString("Le format '%d' est incorrect ou incompatible avec l'argument"));
    }
}

TEST(Exception, RaiseKeepsDynamicType) {
    std::unique_ptr<Exception> e =
        std::make_unique<ERangeError>(u"hors %d", std::initializer_list<FormatArg>{3});
    std::unique_ptr<Exception> copy = e->Clone();
    EXPECT_STREQ(copy->ClassName(), "ERangeError");
    // Raise must throw the cloned dynamic type although it is called through Exception. The next
    // line passes because EXPECT_THROW also accepts a derived exception.
    EXPECT_THROW(copy->Raise(), ERangeError);
    EXPECT_THROW(copy->Raise(), EIntError);
    EXPECT_EQ(copy->Message(), QString("hors 3"));
    EXPECT_STREQ(copy->what(), "hors 3");
}
