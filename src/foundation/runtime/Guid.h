// TGUID: a 16-byte interface or class identifier with the Windows memory layout
// (Data1 32-bit, Data2 and Data3 16-bit, Data4 eight bytes), parsed from its braced
// text "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" at compile time.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace orv {

struct TGUID {
    uint32_t D1 = 0;
    uint16_t D2 = 0;
    uint16_t D3 = 0;
    std::array<uint8_t, 8> D4{};

    constexpr bool operator==(const TGUID&) const = default;
    constexpr auto operator<=>(const TGUID&) const = default;

    constexpr bool EstNul() const { return *this == TGUID{}; }

    // Braced upper-case text, "{9F05F894-1D75-4419-9290-49726A62FAA8}".
    QString ToString() const;

    // Parses the braced form (braces optional, any case). Answers nothing on bad text.
    static std::optional<TGUID> TryParse(QStringView text);

    // Compile-time parse; a malformed literal fails to compile.
    static consteval TGUID FromText(std::string_view s);

    // The 16 bytes as they lie in memory on a little-endian 32-bit machine.
    std::array<uint8_t, 16> Octets() const;
    static TGUID DepuisOctets(const uint8_t* octets16);

private:
    static consteval uint32_t HexDigit(char c) {
        if (c >= '0' && c <= '9') return uint32_t(c - '0');
        if (c >= 'a' && c <= 'f') return uint32_t(c - 'a' + 10);
        if (c >= 'A' && c <= 'F') return uint32_t(c - 'A' + 10);
        throw "invalid hexadecimal digit in GUID literal";
    }
    static consteval uint32_t Hex(std::string_view s, size_t pos, size_t n) {
        uint32_t v = 0;
        for (size_t i = 0; i < n; ++i) v = (v << 4) | HexDigit(s[pos + i]);
        return v;
    }
};

consteval TGUID TGUID::FromText(std::string_view s) {
    if (s.size() == 38) {
        if (s.front() != '{' || s.back() != '}') throw "GUID literal needs braces";
        s = s.substr(1, 36);
    }
    if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-')
        throw "malformed GUID literal";
    TGUID g;
    g.D1 = Hex(s, 0, 8);
    g.D2 = uint16_t(Hex(s, 9, 4));
    g.D3 = uint16_t(Hex(s, 14, 4));
    g.D4[0] = uint8_t(Hex(s, 19, 2));
    g.D4[1] = uint8_t(Hex(s, 21, 2));
    for (size_t i = 0; i < 6; ++i) g.D4[2 + i] = uint8_t(Hex(s, 24 + 2 * i, 2));
    return g;
}

namespace literals {
consteval TGUID operator""_guid(const char* s, size_t n) {
    return TGUID::FromText({s, n});
}
}  // namespace literals

size_t qHash(const TGUID& g, size_t seed = 0) noexcept;

}  // namespace orv

template <>
struct std::hash<orv::TGUID> {
    size_t operator()(const orv::TGUID& g) const noexcept { return orv::qHash(g); }
};
