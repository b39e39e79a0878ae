// The placement engine's process-wide state, in one object so that a test can put the
// process back as it started: the class-wide coefficients of the course place values and
// whatever else the engine shares across evaluations.
#pragma once

#include <memory>

#include "placement/engine/DiagnosticPlaceCours.h"
#include "placement/engine/Diagnostics.h"

namespace orv {

class TEtatMoteurPlacement {
public:
    // The one instance of the process.
    static TEtatMoteurPlacement& Instance();
    // Back to the state of a fresh process.
    void Reinitialiser();

    // Set by TValeurPlaceCours::DeclarerCoefs; all 0 until then.
    TypeCoefsValeurPlace CoefsValeurPlace{};
    // The diagnostic table the course services read; nil until the services layer makes it.
    std::unique_ptr<TDiagnostics> DiagnosticsPartages;
};

}  // namespace orv
