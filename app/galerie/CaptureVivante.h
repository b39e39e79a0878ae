// The gallery's capture of the kit's windows as the desktop shows them: each kind is opened
// on the display, and its rectangle of the screen is saved once it has painted.
#pragma once

class QString;

namespace orv {
class TKXbsSkinData;
}

namespace galerie {

// Writes DIR/live-NN-kind.png for every window kind and adds their sections to AHtml. Needs
// a display (not offscreen). Whether every picture was written.
bool CapturerFenetresVivantes(const QString& ADossier, int AJeu, orv::TKXbsSkinData* ASkin, QString& AHtml);

}  // namespace galerie
