#include "platform/SdNotify.h"

#include <systemd/sd-daemon.h>

#include <cstdlib>

namespace orv::platform {

namespace {
bool Notify(const char* state) {
    // sd_notify answers 0 without a socket, a positive number once sent, negative on error.
    return sd_notify(0, state) > 0;
}
}  // namespace

bool SdNotifyAvailable() {
    const char* s = std::getenv("NOTIFY_SOCKET");
    return s && *s;
}

bool SdNotifyReady() {
    return Notify("READY=1");
}

bool SdNotifyStopping() {
    return Notify("STOPPING=1");
}

}  // namespace orv::platform
