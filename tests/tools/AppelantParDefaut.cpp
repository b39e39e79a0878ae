// Compiled by the AppelantParDefaut check, once per case: there is no caller by default, so a
// caller or a call's context made without naming one does not build (cases 1 to 3), and
// nothing runs with rights nobody was given. Case 0 names its caller and builds.
#include "model/interfaces/ContexteAppel.h"

using namespace orv;

namespace {

[[maybe_unused]] void Essai() {
#if ORV_CAS == 0
    const TypeAppelant a(5, AutoriseModif);
    const TContexteAppel c{nullptr, nullptr, a, 1};
#elif ORV_CAS == 1
    const TypeAppelant a;
    const TContexteAppel c{nullptr, nullptr, a, 1};
#elif ORV_CAS == 2
    const TypeAppelant a{};
    const TContexteAppel c{nullptr, nullptr, a, 1};
#else
    const TypeAppelant a(5, AutoriseModif);
    const TContexteAppel c{};
#endif
    (void)a;
    (void)c;
}

}  // namespace
