// Thirteen Integer values, one per month 1 to 13 of the planning year: the monthly totals
// the family cumulation cache keeps beside its weekly ones.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

// Months outside 1..13 are never read nor written; sums and differences wrap around as
// 32-bit integers do.
struct TFixedArrayOfValeurMensuelle {
    std::array<int32_t, 13> FValeurs{};

    // 0 for a month outside 1..13.
    int32_t GetValeurMensuelle(int32_t AMois) const;
    void SetValeurMensuelle(int32_t AMois, int32_t AValeur);
    void Vider() { FValeurs.fill(0); }
    void Copier(const TFixedArrayOfValeurMensuelle& ATableau) { FValeurs = ATableau.FValeurs; }
    // Adds (subtracts) the values of ATableau, in the months of AFiltre only.
    void Ajouter(const TFixedArrayOfValeurMensuelle& ATableau, TypeDomaineMensuel AFiltre);
    void Soustraire(const TFixedArrayOfValeurMensuelle& ATableau, TypeDomaineMensuel AFiltre);
    // The sum over the months of AFiltre.
    int32_t Cumuler(TypeDomaineMensuel AFiltre) const;
    // The months of AFiltre whose value is at least 1.
    TypeDomaineMensuel DomaineValeursPositives(TypeDomaineMensuel AFiltre) const;
};
ORV_RECORD(TFixedArrayOfValeurMensuelle, ORV_CHAMP(FValeurs));

}  // namespace orv
