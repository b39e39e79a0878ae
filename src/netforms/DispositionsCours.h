// The older course records as layout tables, for the fixtures that stand for bases of
// older versions. An 8-byte field (week domain, date) is two Cardinals, ".0" the low.
#pragma once

#include "netforms/DispositionsAnciennes.h"

namespace orv {

// Bases before 9.0.0: 98 bytes.
const TDispositionForme& DispositionCoursAvant9();
// Bases before 8.0.0: 166 bytes, owner and last modifier by their 36-byte logins.
const TDispositionForme& DispositionCoursAvant8();

}  // namespace orv
