/*
 * Does the month-by-month arithmetic on thirteen integer totals. Single reads and writes check the
 * month themselves, while the bulk operations loop over 1 to 13 and let the filter choose which
 * months take part. Additions and subtractions all go through two wrapping helpers.
 */
#include "model/values/ArrayOfValeurMensuelle.h"

namespace orv {

namespace {

constexpr bool MoisValide(int32_t AMois) {
    return AMois >= 1 && AMois <= 13;
}

// Wrapping, without the undefined overflow of signed arithmetic.
constexpr int32_t SommeMensuelle(int32_t a, int32_t b) {
    // Unsigned addition is defined modulo 2^32, so 2147483647 + 1 gives -2147483648.
    return int32_t(uint32_t(a) + uint32_t(b));
}
constexpr int32_t DifferenceMensuelle(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) - uint32_t(b));
}

}  // namespace

int32_t TFixedArrayOfValeurMensuelle::GetValeurMensuelle(int32_t AMois) const {
    return MoisValide(AMois) ? FValeurs[size_t(AMois - 1)] : 0;
}

void TFixedArrayOfValeurMensuelle::SetValeurMensuelle(int32_t AMois, int32_t AValeur) {
    if (MoisValide(AMois)) FValeurs[size_t(AMois - 1)] = AValeur;
}

void TFixedArrayOfValeurMensuelle::Ajouter(const TFixedArrayOfValeurMensuelle& ATableau,
                                           TypeDomaineMensuel AFiltre) {
    // Each month reads only its own slot, so passing the array itself is well defined: it doubles
    // the filtered months.
    for (int32_t m = 1; m <= 13; ++m)
        if (AFiltre.Contient(unsigned(m)))
            FValeurs[size_t(m - 1)] =
                SommeMensuelle(FValeurs[size_t(m - 1)], ATableau.FValeurs[size_t(m - 1)]);
}

void TFixedArrayOfValeurMensuelle::Soustraire(const TFixedArrayOfValeurMensuelle& ATableau,
                                              TypeDomaineMensuel AFiltre) {
    for (int32_t m = 1; m <= 13; ++m)
        if (AFiltre.Contient(unsigned(m)))
            FValeurs[size_t(m - 1)] =
                DifferenceMensuelle(FValeurs[size_t(m - 1)], ATableau.FValeurs[size_t(m - 1)]);
}

int32_t TFixedArrayOfValeurMensuelle::Cumuler(TypeDomaineMensuel AFiltre) const {
    int32_t somme = 0;
    for (int32_t m = 1; m <= 13; ++m)
        if (AFiltre.Contient(unsigned(m))) somme = SommeMensuelle(somme, FValeurs[size_t(m - 1)]);
    return somme;
}

// Zero and negative totals are left out: with 5, 0 and -1 in months 2, 3 and 4, a filter of those
// three answers month 2 alone.
TypeDomaineMensuel TFixedArrayOfValeurMensuelle::DomaineValeursPositives(TypeDomaineMensuel AFiltre) const {
    TypeDomaineMensuel r;
    for (int32_t m = 1; m <= 13; ++m)
        if (AFiltre.Contient(unsigned(m)) && FValeurs[size_t(m - 1)] >= 1) r.Ajouter(unsigned(m));
    return r;
}

}  // namespace orv
