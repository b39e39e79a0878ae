// A server end whose links stay clear and run requests all the same. The benches of
// remote invocation and notification log nobody in, so no link of theirs is ever
// ciphered; they ask here, explicitly, for what a server end refuses a real peer.
#pragma once

#include "network/ends/KxExtremites.h"

namespace orv::test {

class TKxServeurLiensClairs : public TKxServeur {
public:
    using TKxServeur::TKxServeur;

protected:
    bool AutoriserTraitementOrdreReseau(TOrdreReseau& AOrdre, int32_t AIdentConnexion) override {
        return TKxClientServeur::AutoriserTraitementOrdreReseau(AOrdre, AIdentConnexion);
    }
};

}  // namespace orv::test
