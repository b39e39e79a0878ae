// A user's login as records of the users base keep it: a fixed 68-byte field scrambled
// by the program's reversible scrambler, upper-cased first so that logins compare
// without regard to case. The clear login is read only to compare or check it; it is
// never logged, traced or shown.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

#include "foundation/types/AttributsType.h"
#include "foundation/types/TypeDesc.h"

namespace orv {

struct TypeLoginCrypte {
    static constexpr size_t Taille = 68;
    std::array<uint8_t, Taille> FValeurCryptee{};  // all zeros: no login set

    // The clear login, cut at its first NUL; empty for a field never set.
    QString VersChaine() const;
    // Drops leading and trailing characters below 33, upper-cases the rest by French
    // rules and stores it scrambled (beyond 32 characters it is cut).
    void DepuisChaine(QStringView login);

    // The 68 bytes as 136 upper-case hexadecimal digits, and back (EConvertError
    // "Valeur héxadécimale incorrecte" on a bad text, the field then unchanged).
    QString VersHexa() const;
    void DepuisHexa(QStringView hexa);

    // 0 for identical fields; otherwise the case-insensitive order of the clear logins.
    int ComparerAvec(const TypeLoginCrypte& autre) const;
    bool MemeValeurQue(const TypeLoginCrypte& autre) const { return ComparerAvec(autre) == 0; }

    // From the older storage: bytes scrambled in the 8-bit mode, ANSI text.
    void DepuisChaineCourte(QByteArrayView chaineCourte);
    void DepuisTableauOctets(QByteArrayView octets);
};

int ComparerLoginsCryptes(const void* a, const void* b);

// The comparer that generic record comparisons use for login fields.
class TComparerLoginCrypte : public TComparerDecl {
public:
    TComparateur_ GetComparateur() const override { return ComparerLoginsCryptes; }
};

inline const TypeDesc& orvTypeDesc(TypeLoginCrypte*) {
    static const TypeDesc d = [] {
        using Self = TypeLoginCrypte;
        TypeDesc r = DecrireRecord<Self>("TypeLoginCrypte", {ORV_CHAMP(FValeurCryptee)});
        r.Ops.Comparer = ComparerLoginsCryptes;
        return r;
    }();
    return d;
}

}  // namespace orv
