// The fixed-size texts and the version record that the transport's records carry. They
// are members of the short-string family (ChaineCourte.h): records copy and compare them
// as bytes, and their byte forms are little-endian whatever the host.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

#include "foundation/runtime/Version.h"
#include "foundation/types/ChaineCourte.h"

namespace orv {

using TypeChaineCourte48 = TypeChaineCourte<48>;            // 98 bytes
using TypeChaineCourte60 = TypeChaineCourte<60>;            // 122 bytes: the key text of a direction
using TypeChaineCourte128 = TypeChaineCourte<128>;          // 258 bytes: the class name of the carriers
using TypeChaineCourte200 = TypeChaineCourte<200>;          // 402 bytes
using TypeChaineCourte255 = TypeChaineCourte<255>;          // 512 bytes
using TypeChaineCourte255Ansi = TypeChaineCourteAnsi<255>;  // 256 bytes

static_assert(sizeof(TypeChaineCourte255) == 512 && sizeof(TypeChaineCourte255Ansi) == 256 &&
              sizeof(TypeChaineCourte48) == 98 && sizeof(TypeChaineCourte128) == 258 &&
              sizeof(TypeChaineCourte200) == 402);

// The wire form of a version: the application's name and four numbers (272 bytes).
struct TypeNetVersion {
    static constexpr qsizetype TailleOctets = 272;

    TypeChaineCourte255Ansi NomApplication;
    uint32_t NoVersion = 0;
    uint32_t NoSousVersion = 0;
    uint32_t NoRelease = 0;
    uint32_t NoSousRelease = 0;

    TypeNetVersion() = default;
    // The name cut to 255 ANSI characters; the first four numbers, missing ones 0.
    TypeNetVersion(const TypeVersion& AVersion);
    // The name and the four numbers; a number above 255 (only a peer's record holds one)
    // becomes 255, the most a version number holds here.
    TypeVersion VersTypeVersion() const;
    operator TypeVersion() const { return VersTypeVersion(); }

    friend bool operator==(const TypeNetVersion& a, const TypeNetVersion& b) {
        return a.NomApplication == b.NomApplication && a.NoVersion == b.NoVersion &&
               a.NoSousVersion == b.NoSousVersion && a.NoRelease == b.NoRelease &&
               a.NoSousRelease == b.NoSousRelease;
    }

    // Appends the 272 bytes.
    void EcrireOctets(QByteArray& ADestination) const;
    // Reads 272 bytes from the start of AOctets; false, nothing changed, when too short.
    bool LireOctets(QByteArrayView AOctets);
};

static_assert(sizeof(TypeNetVersion) == TypeNetVersion::TailleOctets &&
              std::is_trivially_copyable_v<TypeNetVersion>);

}  // namespace orv
