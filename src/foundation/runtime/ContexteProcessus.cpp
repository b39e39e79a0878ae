/*
 * Keeps the process's registered context in one atomic pointer, which callers set, read and clear
 * without a lock, and detects a service start from the raw command-line parameters alone.
 */
#include "foundation/runtime/ContexteProcessus.h"

#include <atomic>

#include "foundation/runtime/CmdLine.h"

namespace orv {

namespace {
std::atomic<IContexteProcessus*> g_contexte{nullptr};
}  // namespace

IContexteProcessus* ContexteProcessus() {
    return g_contexte.load();
}

void DefinirContexteProcessus(IContexteProcessus* AContexte) {
    g_contexte.store(AContexte);
}

void RetirerContexteProcessus(IContexteProcessus* AContexte) {
    // On a mismatch only the local parameter changes, so a newer registration survives.
    g_contexte.compare_exchange_strong(AContexte, nullptr);
}

bool EstLanceEnService() {
    for (const QString& p : TCmdLine::ParametresBruts())
        if (p.size() == 4 && (p[0] == u'-' || p[0] == u'/') &&
            QStringView(p).mid(1).compare(u"svc", Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace orv
