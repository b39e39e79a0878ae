// The gallery's page of the administration screens' selection lists.
#pragma once

class QWidget;

namespace galerie {

// Three selection lists over the same rooms: single selection, multiple selection, and a tick
// list whose rooms "Amphi A" and "Amphi B" cannot be ticked together; a line under each tells
// its ticked rows.
QWidget* PageListesSelection();

}  // namespace galerie
