// Readiness and stop notifications to systemd for a service of Type=notify. Outside
// systemd (no notification socket) every call does nothing and answers false.
#pragma once

namespace orv::platform {

// True when the process was started by systemd with a notification socket.
bool SdNotifyAvailable();
// "READY=1": start-up is over, the service is running.
bool SdNotifyReady();
// "STOPPING=1": the service has begun to stop.
bool SdNotifyStopping();

}  // namespace orv::platform
