// The placement engine's process-wide state, in one object so that a test can reset it.
#pragma once

namespace orv {

class TEtatMoteurPlacement {
public:
    // The one instance of the process.
    static TEtatMoteurPlacement& Instance();
    // Back to the state of a fresh process.
    void Reinitialiser();
};

} // namespace orv
