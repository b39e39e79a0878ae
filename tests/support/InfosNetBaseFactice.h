// A persisted base reduced to the answers its tables and net data ask of their owner.
#pragma once

#include "foundation/types/NetDonnee.h"

namespace orv::test {

class TInfosNetBaseFactice : public TObjetInterfacable, public virtual IInfosNetBase {
    ORV_INTERFACES(TObjetInterfacable, IInfosNetBase)
public:
    // Counted: freed with its last reference; else owned by the test.
    explicit TInfosNetBaseFactice(bool compte = false) : TObjetInterfacable(compte) {}
    TypeVersion GetVersionOrigine() override { return {}; }
    TypeVersion GetVersionBase() override { return {}; }
    TypeVersion GetVersionEcriture() override { return {}; }
    TypeOptionsNetBase GetOptions() override { return Options; }
    uintptr_t GetNumero() override { return Numero; }
    bool EstEnLectureDeFlux() override { return LectureDeFlux; }

    TypeOptionsNetBase Options = 0;
    uintptr_t Numero = 0;
    bool LectureDeFlux = false;
};

}  // namespace orv::test
