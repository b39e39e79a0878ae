// Whether a debugger watches the process, and a way to stop in it. Linux tells the
// tracer of a process in the "TracerPid:" line of /proc/<pid>/status (0 when none), so
// the assertion handler can honour "break into the debugger" only when one is there:
// a SIGTRAP with nobody attached would end the process.
//
// Nothing here raises.
#pragma once

#include <cstdint>
#include <string_view>

namespace orv::platform {

// The tracer's process id read from the text of a status file: 0 when the line is
// missing, empty or not a decimal number.
int64_t TracerPidDepuisStatut(std::string_view statut);

// True when a debugger (any tracer) is attached to this process now; false also when
// /proc cannot be read.
bool DebuggerAttache();

// Stops in the attached debugger (SIGTRAP to this thread); the process goes on when
// the debugger continues. Call it only when DebuggerAttache() answered true.
void ArreterDansDebugger();

}  // namespace orv::platform
