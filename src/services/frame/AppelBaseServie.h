// A call of one service of the served base made in process, as a given caller and in a
// transaction of its own, so that the change is journaled and the clients are told as for a
// client's call: what the administration screens and the server's own timers change in the
// base goes through it.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/runtime/Guid.h"
#include "foundation/runtime/Interface.h"
#include "model/interfaces/ContexteAppel.h"

namespace orv {

class TNetBase;

// What became of a call of a served base's service.
enum class TypeAppelServi : uint8_t {
    Fait,    // made and committed
    Absent,  // no base, or the base offers no such service: nothing was called
    Refuse,  // the service refused: the base keeps its values
};
// AAppel on the served base's service I, as AAppelant, in a transaction of its own
// (journaled, the clients told).
TypeAppelServi AppelerServiceBaseServie(TNetBase* ABase, const TypeAppelant& AAppelant, const TGUID& AService,
                                        const std::function<void(IInterface&)>& AAppel);
template <class I>
TypeAppelServi AppelerServiceBaseServie(TNetBase* ABase, const TypeAppelant& AAppelant,
                                        const std::function<void(I&)>& AAppel) {
    return AppelerServiceBaseServie(ABase, AAppelant, I::IID,
                                    [&AAppel](IInterface& AService) { AAppel(dynamic_cast<I&>(AService)); });
}

}  // namespace orv
