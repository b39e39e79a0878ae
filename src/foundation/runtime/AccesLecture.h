// What a read beside others reaches, observed in test builds. A datum read side by side
// declares the content it fills and the tables and parameter blocks it consults (the load
// library's read declarations); while it is read on a thread, and during its after-read
// step, every table and block it reaches (a reference resolved, an article looked up by
// number or key, a block asked of its base) is checked against that declaration, and one
// it did not declare is signalled at once: by default the process stops with the datum's
// and the content's addresses. Test builds are unoptimised (the CI build type, the
// sanitizers' folders); optimised builds (Release, for figures and shipping) compile the
// observation out. A build whose libraries alone are optimised (CIOptimised) says so with
// ORV_ACCES_NON_OBSERVES, so that its unoptimised tests do not expect what its libraries
// left out.
#pragma once

#include <vector>

#if !defined(__OPTIMIZE__) && !defined(ORV_ACCES_NON_OBSERVES)
#define ORV_ACCES_OBSERVES 1
#endif

namespace orv {

// While it lives, the reads on this thread may reach AContenu and AConsultes only.
class TPorteeAccesDeclares {
public:
    TPorteeAccesDeclares(const void* AContenu, const std::vector<const void*>& AConsultes);
    ~TPorteeAccesDeclares();
    TPorteeAccesDeclares(const TPorteeAccesDeclares&) = delete;
    TPorteeAccesDeclares& operator=(const TPorteeAccesDeclares&) = delete;

private:
    const TPorteeAccesDeclares* FAvant;
    const void* FContenu;
    const std::vector<const void*>& FConsultes;
    friend void ObserverAcces(const void* AAtteint);
};

// AAtteint (a record table, or a parameter block) reached by the read on this thread:
// signalled when a declaration is in force and does not name it.
void ObserverAcces(const void* AAtteint);

// For tests. What a signal does (nil: stop the process); answers the one before.
using TSignalementAcces = void (*)(const void* AContenu, const void* AAtteint);
TSignalementAcces DefinirSignalementAcces(TSignalementAcces ASignalement);
// Declarations taken as if AAtteint were left out of that of the datum filling AContenu
// whenever ARetrait answers true (nil: none left out).
using TRetraitAcces = bool (*)(const void* AContenu, const void* AAtteint);
void DefinirRetraitAcces(TRetraitAcces ARetrait);

}  // namespace orv

#ifdef ORV_ACCES_OBSERVES
#define ORV_OBSERVER_ACCES(atteint) ::orv::ObserverAcces(atteint)
#else
#define ORV_OBSERVER_ACCES(atteint) ((void)0)
#endif
