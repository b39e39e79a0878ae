// The kit's cursors as QCursors, made from their pictures on first use.
#pragma once

#include <QCursor>
#include <optional>

#include "ui/kit/lists/TableCurseurs.h"

namespace orv {

// The cursor of an identifier of cCurseursKit; none for an unknown identifier or a missing
// picture.
std::optional<QCursor> CurseurKit(int AId);

}  // namespace orv
