// Evaluated and cousin resources for tests of cumuls and thresholds: a resource covered by
// the cousins it is given, and cousins built field by field.
#pragma once

#include <memory>
#include <set>

#include "placement/engine/RessourceEvaluee.h"

namespace orv::essai {

inline TypeDomaine Semaines(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

class TRessourceCousineEssai : public TRessourceCousine {};

// Covered by the cousin resources it is given.
class TRessourceEvalueeEssai : public TRessourceEvaluee {
public:
    TypeCategorieCousinage GetCategorie() const override { return TypeCategorieCousinage::cParSuperposition; }
    bool CouvertePar(const TRessourceCousine* ACousine) const override {
        return FCouvrantes.count(ACousine) > 0;
    }
    std::set<const TRessourceCousine*> FCouvrantes;
};

// A cousin of course ANumero placed at ACoord.
inline std::unique_ptr<TCousinage> Cousin(TRessourceEvaluee* AEvaluee, TRessourceCousine* ACousine,
                                          uint32_t ANumero, TypeDomaine ADomaine, int32_t ADuree,
                                          TypeCoordGrille ACoord = TypeCoordGrille::HorsGrille()) {
    auto c = std::make_unique<TCousinage>();
    c->RessourceEvaluee = AEvaluee;
    c->RessourceCousine = ACousine;
    c->NumeroCousin = ANumero;
    c->DomaineCousinage = ADomaine;
    c->DureeCousin = ADuree;
    c->CoordCousin = ACoord;
    return c;
}

}  // namespace orv::essai
