/*
 * Converts a TGUID to and from text and raw bytes, and hashes it. The text shows D1 to D3 most
 * significant digit first, the byte form stores them least significant byte first, and D4 keeps
 * its order in both; each reader undoes the matching writer.
 */
#include "foundation/runtime/Guid.h"

#include <cstring>

namespace orv {

QString TGUID::ToString() const {
    return QString::asprintf("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", D1, D2, D3, D4[0], D4[1],
                             D4[2], D4[3], D4[4], D4[5], D4[6], D4[7]);
}

std::optional<TGUID> TGUID::TryParse(QStringView text) {
    if (text.size() == 38) {
        if (text.front() != u'{' || text.back() != u'}') return std::nullopt;
        text = text.mid(1, 36);
    }
    if (text.size() != 36) return std::nullopt;
    // Does no bounds check: the positions passed below rely on the length having been fixed at 36
    // above.
    auto hex = [&](qsizetype pos, int n, uint32_t& out) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            char16_t c = text[pos + i].unicode();
            uint32_t d;
            if (c >= u'0' && c <= u'9')
                d = c - u'0';
            else if (c >= u'a' && c <= u'f')
                d = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                d = c - u'A' + 10;
            else
                return false;
            v = (v << 4) | d;
        }
        out = v;
        return true;
    };
    if (text[8] != u'-' || text[13] != u'-' || text[18] != u'-' || text[23] != u'-') return std::nullopt;
    TGUID g;
    uint32_t v;
    if (!hex(0, 8, g.D1)) return std::nullopt;
    if (!hex(9, 4, v)) return std::nullopt;
    g.D2 = uint16_t(v);
    if (!hex(14, 4, v)) return std::nullopt;
    g.D3 = uint16_t(v);
    if (!hex(19, 2, v)) return std::nullopt;
    g.D4[0] = uint8_t(v);
    if (!hex(21, 2, v)) return std::nullopt;
    g.D4[1] = uint8_t(v);
    for (int i = 0; i < 6; ++i) {
        if (!hex(24 + 2 * i, 2, v)) return std::nullopt;
        g.D4[2 + i] = uint8_t(v);
    }
    return g;
}

std::array<uint8_t, 16> TGUID::Octets() const {
    std::array<uint8_t, 16> o{};
    // Shifts give the same order on any host: 0x12345678 becomes 78 56 34 12.
    for (int i = 0; i < 4; ++i) o[i] = uint8_t(D1 >> (8 * i));
    o[4] = uint8_t(D2);
    o[5] = uint8_t(D2 >> 8);
    o[6] = uint8_t(D3);
    o[7] = uint8_t(D3 >> 8);
    std::memcpy(o.data() + 8, D4.data(), 8);
    return o;
}

// `o` must point to at least 16 readable bytes, since no length is passed to check.
TGUID TGUID::DepuisOctets(const uint8_t* o) {
    TGUID g;
    // Widening before the shift matters: a byte of 0x80 or more, promoted to int, would reach the
    // sign bit.
    g.D1 = uint32_t(o[0]) | uint32_t(o[1]) << 8 | uint32_t(o[2]) << 16 | uint32_t(o[3]) << 24;
    g.D2 = uint16_t(o[4] | o[5] << 8);
    g.D3 = uint16_t(o[6] | o[7] << 8);
    std::memcpy(g.D4.data(), o + 8, 8);
    return g;
}

size_t qHash(const TGUID& g, size_t seed) noexcept {
    uint64_t a = (uint64_t(g.D1) << 32) | (uint64_t(g.D2) << 16) | g.D3;
    uint64_t b;
    // `b` follows the host's byte order, so the hash can differ between machines and should not be
    // stored or exchanged.
    std::memcpy(&b, g.D4.data(), 8);
    uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
    return size_t(h ^ seed);
}

}  // namespace orv
