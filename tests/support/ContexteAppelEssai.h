// Runs a scope as a client's call on a base, as the call pipeline does for an order: the
// context, with its caller, is named on the base's work (its open transaction, else its
// manager, else the base without one) until the scope ends. Header only, over orv_model,
// which whoever includes this links.
#pragma once

#include <cstdint>

#include "model/interfaces/ContexteAppel.h"

namespace orv::test {

class TAppelEssai {
public:
    TAppelEssai(TBaseXi* ABase, uint32_t AIdent, TypeStatutConnection AStatut = AutoriseModif,
                int32_t AConnexion = 1)
        : TAppelEssai(ABase, TypeAppelant(AIdent, AStatut), AConnexion) {}
    // AAppelant: AppelantServeur() for the server's own work.
    TAppelEssai(TBaseXi* ABase, const TypeAppelant& AAppelant, int32_t AConnexion = 0)
        : FContexte{ABase, nullptr, AAppelant, AConnexion}, FNomme(ABase, FContexte) {}
    const TContexteAppel& Contexte() const { return FContexte; }

    static TContexteAppel Contexte(TBaseXi* ABase, uint32_t AIdent,
                                   TypeStatutConnection AStatut = AutoriseModif, int32_t AConnexion = 1) {
        return TContexteAppel{ABase, nullptr, TypeAppelant(AIdent, AStatut), AConnexion};
    }

private:
    TContexteAppel FContexte;
    TAppelOuvert FNomme;
};

}  // namespace orv::test
