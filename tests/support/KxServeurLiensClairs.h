// A server end whose links stay clear and run requests all the same. The benches of
// remote invocation and notification log nobody in, so no link of theirs is ever
// ciphered; they ask here, explicitly, for what a server end refuses a real peer. So does
// the bench that weighs the cipher of a logged-in client's request against the same
// request left clear.
#pragma once

#include "network/ends/KxExtremites.h"

namespace orv::test {

// TServeur: a server end (TKxServeur or a class of it), whose own authorisation of orders
// still decides.
template <class TServeur>
class TLiensClairs : public TServeur {
public:
    using TServeur::TServeur;

protected:
    bool AutoriserTraitementOrdreReseau(TOrdreReseau& AOrdre, int32_t AIdentConnexion) override {
        return TKxClientServeur::AutoriserTraitementOrdreReseau(AOrdre, AIdentConnexion);
    }
};

using TKxServeurLiensClairs = TLiensClairs<TKxServeur>;

}  // namespace orv::test
