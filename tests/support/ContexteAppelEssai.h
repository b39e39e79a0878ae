// Runs a scope as a client's call on a base, as the call pipeline does for an order: the
// context, with its caller, is on the base until the scope ends. Header only, over
// orv_model, which whoever includes this links.
#pragma once

#include <cstdint>

#include "model/interfaces/ContexteAppel.h"

namespace orv::test {

class TAppelEssai {
public:
    TAppelEssai(TBaseXi* ABase, uint32_t AIdent, TypeStatutConnection AStatut = AutoriseModif,
                int32_t AConnexion = 1)
        : FContexte(Contexte(ABase, AIdent, AStatut, AConnexion)), FPortee(ABase, &FContexte) {}
    const TContexteAppel& Contexte() const { return FContexte; }

    static TContexteAppel Contexte(TBaseXi* ABase, uint32_t AIdent,
                                   TypeStatutConnection AStatut = AutoriseModif, int32_t AConnexion = 1) {
        TContexteAppel c;
        c.Base = ABase;
        c.Appelant.Ident = AIdent;
        c.Appelant.Statut = AStatut;
        c.Connexion = AConnexion;
        return c;
    }

private:
    TContexteAppel FContexte;
    TPorteeContexteAppel FPortee;
};

}  // namespace orv::test
