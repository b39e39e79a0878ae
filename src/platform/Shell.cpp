/*
 * Builds freedesktop launcher files, writes them into a folder per location, and hands documents
 * to the desktop. CreateShortcut joins Folder and FileName into a path and fills the file with
 * DesktopEntry's text, where each command part passes through ArgumentExec and then ValeurDesktop.
 * A folder override is looked up before the standard folder. The overrides and the opener are
 * process-wide state, so a change made through SetFolder or SetOpener affects later calls
 * everywhere.
 */
#include "platform/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <array>
#include <mutex>
#include <utility>

#include "platform/FolderOverride.h"

namespace orv::platform {

namespace {

// The entries follow the numbers of ShellLocation, because IndexShell turns that number into the
// index: SendTo (2) must find ORV_SENDTO_DIR. Reordering either side would redirect the wrong
// folder.
std::array<FolderOverride, 4>& DossiersShell() {
    static std::array<FolderOverride, 4> dossiers{
        FolderOverride("ORV_DESKTOP_DIR"), FolderOverride("ORV_QUICKLAUNCH_DIR"),
        FolderOverride("ORV_SENDTO_DIR"), FolderOverride("ORV_STARTMENU_DIR")};
    return dossiers;
}

// An enum can carry a number outside its list, so the range is checked before it indexes the
// array. Callers take -1 as "no such location": SetFolder does nothing and Folder returns an empty
// string.
int IndexShell(ShellLocation location) {
    const int i = static_cast<int>(location);
    return i >= 0 && i < 4 ? i : -1;
}

// A value of a key: one line, with the escapes the format defines.
QString ValeurDesktop(const QString& v) {
    QString r;
    r.reserve(v.size());
    for (QChar c : v) {
        switch (c.unicode()) {
            case u'\\':
                r += QStringLiteral("\\\\");
                break;
            case u'\n':
                r += QStringLiteral("\\n");
                break;
            case u'\r':
                r += QStringLiteral("\\r");
                break;
            case u'\t':
                r += QStringLiteral("\\t");
                break;
            default:
                r += c;
        }
    }
    return r;
}

// One Exec argument, always quoted: inside the quotes '"', '`', '$' and '\' are escaped,
// and '%' doubled so that no field code expands.
QString ArgumentExec(const QString& a) {
    QString r = QStringLiteral("\"");
    for (QChar c : a) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') r += u'\\';
        // Adds the first of the two signs; the line below adds the second, so "50%" becomes
        // "50%%".
        if (c == u'%') r += u'%';
        r += c;
    }
    return r + u'"';
}

}  // namespace

void Shell::SetFolder(ShellLocation location, const QString& folder) {
    const int i = IndexShell(location);
    if (i >= 0) DossiersShell()[size_t(i)].Set(folder);
}

QString Shell::Folder(ShellLocation location) {
    const int i = IndexShell(location);
    if (i < 0) return {};
    // An override wins for SendTo as well, which has no usual folder to fall back on.
    const QString choisi = DossiersShell()[size_t(i)].Get();
    if (!choisi.isEmpty()) return choisi;
    switch (location) {
        case ShellLocation::Desktop:
            return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        case ShellLocation::QuickLaunch:
        case ShellLocation::StartMenu:
            return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        case ShellLocation::SendTo:
            break;
    }
    return {};
}

QString Shell::FileName(const QString& name) {
    QString dernier = name;
    dernier.replace(u'\\', u'/');
    // Only the part after the last separator is kept, so "tools\Editor" gives "Editor.desktop" and
    // "tools/" gives nothing. Trimming comes before the test so that " .. " is refused too.
    dernier = dernier.section(u'/', -1).trimmed();
    if (dernier.isEmpty() || dernier == u"." || dernier == u"..") return {};
    return dernier + QStringLiteral(".desktop");
}

QString Shell::DesktopEntry(const Shortcut& s) {
    QStringList exec{ArgumentExec(s.Target)};
    for (const QString& a : s.Arguments) exec << ArgumentExec(a);
    QString t = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    t += QStringLiteral("Name=") + ValeurDesktop(s.Name) + u'\n';
    if (!s.Description.isEmpty()) t += QStringLiteral("Comment=") + ValeurDesktop(s.Description) + u'\n';
    // Two layers of escaping, in this order: the argument a\b is quoted as "a\\b", then the
    // value's own escaping doubles each backslash again. A reader undoes them in reverse, value
    // first and quoting second.
    t += QStringLiteral("Exec=") + ValeurDesktop(exec.join(u' ')) + u'\n';
    if (!s.WorkingFolder.isEmpty()) t += QStringLiteral("Path=") + ValeurDesktop(s.WorkingFolder) + u'\n';
    if (!s.Icon.isEmpty()) t += QStringLiteral("Icon=") + ValeurDesktop(s.Icon) + u'\n';
    t += QStringLiteral("Terminal=false\n");
    return t;
}

int Shell::CreateShortcut(const Shortcut& shortcut, ShellLocation location, const QString& subFolder) {
    try {
        QString dossier = Folder(location);
        if (dossier.isEmpty()) return SHORTCUT_CREATED;
        const QString nom = FileName(shortcut.Name);
        if (nom.isEmpty()) return SHORTCUT_ERROR;
        if (!subFolder.isEmpty()) {
            const QString sous = QDir::cleanPath(subFolder);
            // cleanPath has already folded inner steps, so "a/../../b" arrives as "../b" and
            // looking at the start is enough to keep the shortcut under the location's folder.
            if (QDir::isAbsolutePath(sous) || sous == u".." || sous.startsWith(QStringLiteral("../")))
                return SHORTCUT_ERROR;
            dossier += u'/' + sous;
        }
        if (!QDir().mkpath(dossier)) return SHORTCUT_ERROR;
        const QString chemin = dossier + u'/' + nom;
        if (QFileInfo::exists(chemin)) return SHORTCUT_EXISTS;
        QFile f(chemin);
        // NewOnly: a file that appears meanwhile is left alone too.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return QFileInfo::exists(chemin) ? SHORTCUT_EXISTS : SHORTCUT_ERROR;
        const QByteArray texte = DesktopEntry(shortcut).toUtf8();
        const bool ecrit = f.write(texte) == texte.size();
        f.close();
        if (!ecrit) {
            // A partial file left behind would make the next attempt answer SHORTCUT_EXISTS.
            f.remove();
            return SHORTCUT_ERROR;
        }
        // Desktops launch only launchers marked executable.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        return QFileInfo::exists(chemin) ? SHORTCUT_CREATED : SHORTCUT_MISSING;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The contract answers an error code.
        return SHORTCUT_ERROR;
    }
}

}  // namespace orv::platform

namespace orv::platform {

namespace {
// Guards g_opener, which SetOpener may replace while another thread is in Open.
std::mutex g_openerLock;
Shell::Opener g_opener;
}  // namespace

Shell::Opener Shell::SetOpener(Opener opener) {
    std::lock_guard<std::mutex> lock(g_openerLock);
    return std::exchange(g_opener, std::move(opener));
}

bool Shell::Open(const QString& target) {
    Opener opener;
    {
        std::lock_guard<std::mutex> lock(g_openerLock);
        // Copied under the lock and called after it is released, so an opener may itself call
        // SetOpener without deadlock.
        opener = g_opener;
    }
    if (opener) return opener(target);
    return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

}  // namespace orv::platform
