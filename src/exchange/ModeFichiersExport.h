// The permission bits of the files the server exports for other programs (delimited text,
// iCal, SQL scripts, the marks product's tables).
#pragma once

#include <cstdint>

namespace orv {

// They hold the planning's people: readable by the server's user and its group (the
// programs that read them are put in that group), by nobody else. Given to a new file,
// less the umask; a file already there keeps the mode its administrator gave it.
inline constexpr uint32_t cModeFichiersExport = 0640;

}  // namespace orv
