// An authorisation that hands every order read to a function: test clients note the
// server's notices with it rather than run them (false refuses the order).
#pragma once

#include <functional>
#include <utility>

#include "network/ends/AutorisationOrdres.h"

namespace orv::test {

class TAutorisationParFonction : public IAutorisationOrdres {
public:
    explicit TAutorisationParFonction(std::function<bool(TOrdreReseau&)> AAutoriser)
        : FAutoriser(std::move(AAutoriser)) {}
    TypeDecisionOrdre Router(const TypeOrdreARouter&) override { return {}; }
    bool Autoriser(const TypeOrdreLu& AOrdre) override { return FAutoriser(AOrdre.Ordre); }

private:
    std::function<bool(TOrdreReseau&)> FAutoriser;
};

}  // namespace orv::test
