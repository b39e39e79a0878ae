// The messaging engines' windows, installed by the window layer once at start-up: the
// update window, the mail settings dialog, the feed's news window and menu items. Without
// them (service mode) each engine takes its headless answer.
#pragma once

namespace orv {

void InstallerVuesMessagerie();
// Removes what InstallerVuesMessagerie installed.
void RetirerVuesMessagerie();

}  // namespace orv
