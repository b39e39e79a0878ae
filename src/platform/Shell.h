// Shell folders and shortcuts: where a program puts a launcher for a person to click,
// and the launcher itself. Launchers are freedesktop ".desktop" files in the XDG
// folders; "send to" has no counterpart here, so its folder is never found.
//
// Each folder can be redirected (SetFolder) so that tests never touch a real desktop;
// the desktop also follows the environment variable ORV_DESKTOP_DIR. No operation raises.
// Open hands a document to the desktop, through a launcher that tests replace.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace orv::platform {

// Where a shortcut goes, numbered as the server has always numbered them.
enum class ShellLocation : int {
    Desktop = 0,
    QuickLaunch = 1,  // the user's applications menu
    SendTo = 2,       // none on this platform
    StartMenu = 3,    // the user's applications menu
};

struct Shortcut {
    QString Name;           // the file takes its last path part, ".desktop" added
    QString Target;         // the program's absolute path
    QStringList Arguments;  // each stays one argument, whatever it holds
    QString Icon;           // a path or a theme icon name; may be empty
    QString Description;
    QString WorkingFolder;  // may be empty
};

// Outcomes of CreateShortcut.
enum ShortcutResult : int {
    SHORTCUT_CREATED = 0,  // also when the folder is not found: nothing is written then
    SHORTCUT_ERROR = 1,
    SHORTCUT_EXISTS = 2,   // the file already there is left as it was
    SHORTCUT_MISSING = 3,  // written, yet not found afterwards
};

class Shell {
public:
    Shell() = delete;

    // "" returns the location to its usual folder.
    static void SetFolder(ShellLocation location, const QString& folder);
    // The folder of a location; empty when it has none.
    static QString Folder(ShellLocation location);

    // The file name of a shortcut: the name's last path part with ".desktop"; empty when
    // nothing usable is left (empty, "." or "..").
    static QString FileName(const QString& name);
    // The ".desktop" text: every value on one line, Exec quoted by the desktop-entry
    // rules so that no argument can split or expand.
    static QString DesktopEntry(const Shortcut& shortcut);
    // Writes the shortcut into the location's folder (inside subFolder when given),
    // never over an existing file.
    static int CreateShortcut(const Shortcut& shortcut, ShellLocation location,
                              const QString& subFolder = {});

    // Opens a document, a folder or an address with the desktop's program for it
    // (xdg-open, started detached). True when the launcher started.
    static bool Open(const QString& target);
    // Replaces the launcher (tests record instead of opening); an empty one restores
    // xdg-open. Returns the one replaced.
    using Opener = std::function<bool(const QString& target)>;
    static Opener SetOpener(Opener opener);
};

}  // namespace orv::platform
