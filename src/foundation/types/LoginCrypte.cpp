/*
 * Converts a login between clear text, its scrambled field and hexadecimal digits, and orders two
 * such fields. Clear text is stored through DepuisChaine, where the readers of older storage also
 * end, so both sources get the same trimming and upper-casing. A field of zeros stands for the
 * empty login when read or compared.
 */
#include "foundation/types/LoginCrypte.h"

#include <algorithm>

#include "foundation/runtime/Empreintes.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace orv {

namespace {
bool EstVide(const TypeLoginCrypte& l) {
    return std::all_of(l.FValeurCryptee.begin(), l.FValeurCryptee.end(), [](uint8_t o) { return o == 0; });
}
}  // namespace

QString TypeLoginCrypte::VersChaine() const {
    // Unscrambling a zero-filled field would give the keystream, not an empty login.
    if (EstVide(*this)) return {};
    return DecrypterTamponEnChaine(FValeurCryptee.data(), Taille);
}

void TypeLoginCrypte::DepuisChaine(QStringView login) {
    CrypterChaineDansTampon(AnsiUpperCase(Rogner(login)), FValeurCryptee.data(), Taille);
}

QString TypeLoginCrypte::VersHexa() const {
    return TamponVersHexa(FValeurCryptee.data(), Taille);
}

void TypeLoginCrypte::DepuisHexa(QStringView hexa) {
    // Decoding goes to a local array, so an exception from HexaVersTampon leaves the field as it
    // was.
    std::array<uint8_t, Taille> octets{};
    HexaVersTampon(hexa, octets.data(), Taille);
    FValeurCryptee = octets;
}

int TypeLoginCrypte::ComparerAvec(const TypeLoginCrypte& autre) const {
    return ComparerLoginsCryptes(this, &autre);
}

void TypeLoginCrypte::DepuisChaineCourte(QByteArrayView chaineCourte) {
    DepuisTableauOctets(chaineCourte);
}

void TypeLoginCrypte::DepuisTableauOctets(QByteArrayView octets) {
    DepuisChaine(DepuisAnsi(DecrypterTamponEnChaineAnsi(octets.data(), size_t(octets.size()))));
}

int ComparerLoginsCryptes(const void* a, const void* b) {
    const auto& la = *static_cast<const TypeLoginCrypte*>(a);
    const auto& lb = *static_cast<const TypeLoginCrypte*>(b);
    if (la.FValeurCryptee == lb.FValeurCryptee) return 0;
    // Raw bytes are compared only when both fields are set; otherwise VersChaine first turns the
    // zeros into an empty string.
    if (!EstVide(la) && !EstVide(lb))
        return ComparerChainesCryptees(la.FValeurCryptee.data(), lb.FValeurCryptee.data(),
                                       TypeLoginCrypte::Taille);
    // A field never set stands for the empty login.
    const int r = AnsiCompareText(la.VersChaine(), lb.VersChaine());
    // Reduces the result to -1, 0 or 1: an unset field against "ADMIN" gives -1.
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

}  // namespace orv
