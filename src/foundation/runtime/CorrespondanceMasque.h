// The match of a file name against a mask, as folder listings and the searches of files
// make it.
#pragma once

#include <QStringView>

namespace orv {

// "*" any run, "?" any one character, letters without regard to case; "*.*" (and "*" or an
// empty mask) matches every name, also those without a dot.
bool CorrespondMasque(QStringView nom, QStringView masque);

}  // namespace orv
