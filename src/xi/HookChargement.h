// The side of a hook that a table's loader (src/load) speaks to while it fills the table
// in bulk. It sits here, below the loader, beside the indexes that implement it; a hook
// without it is told of each creation as it happens.
#pragma once

#include <cstdint>

namespace orv {

class THookChargeable {
public:
    virtual ~THookChargeable() = default;
    // n articles are about to be created one after the other.
    virtual void Reserver(uint32_t n) = 0;
    // Whether the hook may hear of creations later, all at once.
    virtual bool AccepteCreationsDifferees() const = 0;
    // Articles premier..dernier were created in that order, the hook unasked: it does for
    // each what AvantCreation then ApresCreation would have. What it would have refused,
    // it makes known its own way (a loading index, at the end of its load). Runs beside
    // the other hooks', on other threads: changes nothing but the hook. Asked only of a
    // hook that accepts deferred creations.
    virtual void CreerDifferees(uint32_t premier, uint32_t dernier) = 0;
};

}  // namespace orv
