/*
 * Checks that a read filling one content reaches only contents it declared. A TPorteeAccesDeclares
 * scope sets the declaration for its thread; ObserverAcces compares each reached address with the
 * innermost scope and calls a replaceable report function on a mismatch.
 */
#include "foundation/runtime/AccesLecture.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace orv {

namespace {

thread_local const TPorteeAccesDeclares* t_PorteeAcces = nullptr;

void ArreterSurAcces(const void* AContenu, const void* AAtteint) {
    std::fprintf(stderr, "A read beside others reached content %p it did not declare (read filling %p)\n",
                 AAtteint, AContenu);
    std::abort();
}

std::atomic<TSignalementAcces> s_Signalement{&ArreterSurAcces};

std::atomic<TRetraitAcces> s_Retrait{nullptr};

bool Retire(const void* AContenu, const void* AAtteint) {
    const TRetraitAcces retrait = s_Retrait.load();
    return retrait && retrait(AContenu, AAtteint);
}

}  // namespace

TPorteeAccesDeclares::TPorteeAccesDeclares(const void* AContenu, const std::vector<const void*>& AConsultes)
    : FAvant(t_PorteeAcces), FContenu(AContenu), FConsultes(AConsultes) {
    t_PorteeAcces = this;
}

TPorteeAccesDeclares::~TPorteeAccesDeclares() {
    // Brings back the enclosing scope, so scopes must end in reverse order on the thread that
    // opened them.
    t_PorteeAcces = FAvant;
}

// Outside a scope nothing is checked. In a scope filling A that declares B, reaching A or B passes
// and C is reported; B is reported too when the function set by DefinirRetraitAcces answers true
// for it.
void ObserverAcces(const void* AAtteint) {
    const TPorteeAccesDeclares* p = t_PorteeAcces;
    if (!p || !AAtteint || AAtteint == p->FContenu) return;
    if (std::find(p->FConsultes.begin(), p->FConsultes.end(), AAtteint) != p->FConsultes.end() &&
        !Retire(p->FContenu, AAtteint))
        return;
    s_Signalement.load()(p->FContenu, AAtteint);
}

// Answers the previous function so the caller can put it back; null restores the aborting default.
TSignalementAcces DefinirSignalementAcces(TSignalementAcces ASignalement) {
    return s_Signalement.exchange(ASignalement ? ASignalement : &ArreterSurAcces);
}

void DefinirRetraitAcces(TRetraitAcces ARetrait) {
    s_Retrait.store(ARetrait);
}

}  // namespace orv
