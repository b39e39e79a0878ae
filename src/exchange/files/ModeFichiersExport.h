// The permission bits of the files the server exports for other programs (delimited text,
// iCal, SQL scripts, the marks product's tables).
#pragma once

#include <QString>
#include <cstdint>

namespace orv {

// They hold the planning's people: readable by the server's user and its group (the
// programs that read them are put in that group), by nobody else. Given to a new file,
// less the umask; a file already there keeps the mode its administrator gave it.
inline constexpr uint32_t cModeFichiersExport = 0640;
// The other mode an export's settings may choose: the server's user alone.
inline constexpr uint32_t cModeFichiersExportPrives = 0600;

// The mode an export's settings name by its octal text ("0640", "640", "0600", "600"):
// those two only, since the files hold people's data; anything else, or nothing, gives
// cModeFichiersExport.
inline uint32_t ModeFichiersExport(const QString& ATexte) {
    bool ok = false;
    const uint32_t mode = ATexte.trimmed().toUInt(&ok, 8);
    return ok && (mode == cModeFichiersExport || mode == cModeFichiersExportPrives) ? mode
                                                                                    : cModeFichiersExport;
}

inline QString TexteModeFichiersExport(uint32_t AMode) {
    return u'0' + QString::number(AMode, 8);
}

}  // namespace orv
