#pragma once
// The faces the kit's screens name and the free faces that draw them.
//
// The screens were laid out for faces that a Linux machine does not have ("Arial",
// "MS Sans Serif", …). Each is drawn in the free face of the same widths that
// scripts/install-deps.sh installs, whatever else the machine holds, and the application's
// font is the kit's own: no widget falls back on the desktop's or fontconfig's default face,
// which differs from one machine to the next.
#include <QFont>
#include <QString>
#include <span>

namespace orv {

// A face the kit names and the installed face that draws it.
struct TSubstitutionPolice {
    const char16_t* Nommee;
    const char16_t* Installee;
};

// Every face the kit's screens and skins name.
std::span<const TSubstitutionPolice> SubstitutionsPolicesKit();

// The face of every widget that names none, and its size.
inline constexpr const char16_t* cPoliceDefautKit = u"Arial";
// Qt's own default size, against which the kit's layouts were written.
inline constexpr int cTaillePoliceDefautKit = 9;

// The kit's default font (cPoliceDefautKit at cTaillePoliceDefautKit points).
QFont PoliceDefautKit();

// Maps every named face to its installed face, makes the kit's default font the
// application's and installs Qt's own French translations (its file and colour dialogs, its
// editors' menus speak French, as the kit does). Called once at start by every program and
// test that shows a widget, after the QGuiApplication exists.
void InstallerPolicesKit();

// Qt's French translations, from Qt's translations folder; whether they were found (a
// machine without them keeps Qt's English texts).
bool InstallerTraductionsQt();

}  // namespace orv
