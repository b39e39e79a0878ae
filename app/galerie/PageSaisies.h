// The gallery's page of the integer and time edits and the in-place inputs.
#pragma once

class QWidget;

namespace galerie {

// The edits on their own, and in-place inputs over a list cell and a facade panel, with
// what each input answered.
QWidget* PageSaisies();

}  // namespace galerie
