// Format: the Delphi-compatible text formatter used for every message of the server.
//
//   Format(u"%s : %5d", {nom, n})      "%0:d" picks an argument by index; later
//   Format(u"%1:s %0:s %s", {a, b})    unindexed specifiers go on from index + 1.
//
// Specifier: "%" [index ":"] ["-"] [width] ["." precision] type, with type one of
// d u e f g n m p s x (any case); index, width and precision may be "*".
// Numbers follow French conventions: decimal comma, no-break space between thousands.
// A specifier that does not match its argument raises EConvertError.
#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>

namespace orv {

class FormatArg {
public:
    enum class Kind { Int32, Int64, Float, Str, Char, Ptr };

    FormatArg(int v) : m_kind(Kind::Int32), m_int(v) {}
    FormatArg(long v) : m_kind(Kind::Int64), m_int(v) {}
    FormatArg(long long v) : m_kind(Kind::Int64), m_int(v) {}
    FormatArg(unsigned v) : m_kind(Kind::Int64), m_int(int64_t(v)) {}
    FormatArg(unsigned long v) : m_kind(Kind::Int64), m_int(int64_t(v)) {}
    FormatArg(unsigned long long v) : m_kind(Kind::Int64), m_int(int64_t(v)) {}
    FormatArg(short v) : FormatArg(int(v)) {}
    FormatArg(unsigned short v) : FormatArg(int(v)) {}
    FormatArg(signed char v) : FormatArg(int(v)) {}
    FormatArg(unsigned char v) : FormatArg(int(v)) {}
    FormatArg(double v) : m_kind(Kind::Float), m_float(v) {}
    FormatArg(long double v) : m_kind(Kind::Float), m_float(v) {}
    FormatArg(float v) : m_kind(Kind::Float), m_float(v) {}
    FormatArg(const QString& v) : m_kind(Kind::Str), m_str(v) {}
    FormatArg(QStringView v) : m_kind(Kind::Str), m_str(v.toString()) {}
    FormatArg(const char16_t* v) : m_kind(Kind::Str), m_str(QString::fromUtf16(v)) {}
    FormatArg(const char* v) : m_kind(Kind::Str), m_str(QString::fromUtf8(v)) {}
    FormatArg(QChar v) : m_kind(Kind::Char), m_str(v) {}
    FormatArg(char16_t v) : m_kind(Kind::Char), m_str(QChar(v)) {}
    FormatArg(char v) : m_kind(Kind::Char), m_str(QChar::fromLatin1(v)) {}
    FormatArg(const void* v) : m_kind(Kind::Ptr), m_int(int64_t(reinterpret_cast<uintptr_t>(v))) {}
    FormatArg(bool) = delete;  // a Boolean is no number

    Kind kind() const { return m_kind; }
    int64_t asInt() const { return m_int; }
    long double asFloat() const { return m_float; }
    const QString& asStr() const { return m_str; }

private:
    Kind m_kind;
    int64_t m_int = 0;
    long double m_float = 0;
    QString m_str;
};

QString Format(QStringView fmt, std::initializer_list<FormatArg> args);
QString Format(QStringView fmt, const FormatArg* args, size_t count);

// French number text helpers shared with the string conversions.
inline constexpr QChar SeparateurDecimal = u',';
inline constexpr QChar SeparateurMilliers = QChar(0x00A0);

}  // namespace orv
