// The reopen submenu of remembered bases: the values "Base 1" (the latest) to "Base n"
// under "Session", n being NombreBasesMemorisees. Entries whose file is gone leave the
// submenu and the stored list; the owner window gives the click handler and is told when
// the count dialog changes the count.
#pragma once

#include <QString>
#include <algorithm>
#include <array>
#include <functional>

#include "foundation/runtime/ResourceString.h"
#include "ui/kit/skin/Menus.h"

namespace orv {

ORV_RESOURCESTRING(KXReouvertureBases_RS_Parametrage, u"Paramétrage");

inline constexpr int cMaxBasesMemorisees = 20;
// 20 bases, a separator and the settings item; a nil entry ends the array.
using TElementsBases = std::array<TMenuItem*, cMaxBasesMemorisees + 2>;

// Set by the owner window: the click handler of every base item (the item's Tag is its
// number, 1 to n), and what follows a new count saved by the dialog.
extern std::function<void(TMenuItem*)> OnClicBaseMemorisee;
extern std::function<void()> OnChangementNombreBases;

// Replaces the items of AElements under AParent with one hidden item per remembered base,
// a separator and the settings item, which opens the count dialog.
void CreerMenuBases(TElementsBases& AElements, TMenuItem* AParent);
// Captions and visibility of the base items: "date - path" with AAvecDate, else "n:  path"
// (with a leading blank for 1 to 9 when 10 or more are shown). A base whose folder exists
// but whose file is gone is dropped, and the stored list is rewritten without it; a base
// whose folder is missing (media not mounted) stays.
void MettreAJourMenuBases(TElementsBases& AElements, bool AAvecDate);

}  // namespace orv
