// The gallery's pages of the skinned edits and of the date widgets.
#pragma once

class QWidget;

namespace galerie {

// The combo box with a long item, the plain, numeric, masked and password edits, the spin edit.
QWidget* PageEdits();
// The calendar with forbidden dates and weekdays typed in, beside the date edit.
QWidget* PageCalendrier();

}  // namespace galerie
