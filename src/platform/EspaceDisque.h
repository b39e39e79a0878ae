// The free space of the volume that holds a path, as the operator's settings screens show
// it before archives are made there.
#pragma once

#include <QString>
#include <cstdint>

namespace orv::platform {

// The bytes an unprivileged user may still write on the volume holding APath (or its
// nearest existing folder); 0 when it cannot be read.
int64_t EspaceDisqueLibre(const QString& APath);

}  // namespace orv::platform
