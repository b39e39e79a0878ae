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

// Every order read runs: the decision of the test ends whose decisions are not what their
// tests are about (an end needs one to be built at all).
class TAutorisationTousOrdres : public IAutorisationOrdres {
public:
    TypeDecisionOrdre Router(const TypeOrdreARouter&) override { return {}; }
    bool Autoriser(const TypeOrdreLu&) override { return true; }
};

// One for the whole process: it holds no state.
inline TAutorisationTousOrdres& AutorisationTousOrdres() {
    static TAutorisationTousOrdres autorisation;
    return autorisation;
}

}  // namespace orv::test
