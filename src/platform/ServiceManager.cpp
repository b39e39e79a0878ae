/*
 * Installs, removes, queries and lists systemd services by working on unit files directly and
 * calling systemd's manager over D-Bus. Install renders the unit text, stores the optional
 * credential, writes the unit, links it for start at boot and reloads systemd, undoing the earlier
 * steps when a later one fails. Identifiers pass through UnitName, so the same identifier leads to
 * the same unit, link and credential file in each operation. The folder override is the only state
 * kept between calls; when it points away from the system folder, the work stays on files and
 * systemd is not contacted.
 */
#include "platform/ServiceManager.h"

#include <sys/stat.h>
#include <systemd/sd-bus.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "platform/Fichiers.h"
#include "platform/FolderOverride.h"

namespace orv::platform {

namespace {

constexpr auto kSystemFolder = "/etc/systemd/system";
// Must agree with the WantedBy= line in UnitText: this is the folder where systemd looks for the
// links of units wanted by that target.
constexpr auto kWantsFolder = "multi-user.target.wants";
constexpr auto kSystemCredentialFolder = "/etc/credstore";

FolderOverride& UnitFolderOverride() {
    static FolderOverride o("ORV_SYSTEMD_UNIT_DIR");
    return o;
}

// Expects a name already passed through UnitName; a raw identifier could hold a "/" and lead out
// of the folder.
QString UnitFile(const QString& unitName) {
    return ServiceManager::UnitFolder() + u'/' + unitName + QStringLiteral(".service");
}
QString WantsLink(const QString& unitName) {
    return ServiceManager::UnitFolder() + u'/' + QLatin1String(kWantsFolder) + u'/' + unitName +
           QStringLiteral(".service");
}

// Covers the ASCII control characters, line breaks and tab included, and DEL (0x7f).
bool IsControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

// A value that must stay on its line: control characters become spaces, and a final
// backslash (which would join the next line to this one) is dropped.
QString OneLine(const QString& s) {
    QString r;
    r.reserve(s.size());
    for (QChar c : s) r += IsControl(c) ? QChar(u' ') : c;
    r = r.trimmed();
    while (r.endsWith(u'\\')) r = r.chopped(1).trimmed();
    return r;
}

// Specifiers ("%n" and the like) are expanded in Description=.
QString EscapeSpecifiers(const QString& s) {
    QString r = s;
    r.replace(u'%', QStringLiteral("%%"));
    return r;
}

// --- systemd over D-Bus; every failure answers false or empty ---------------------------

struct Bus {
    sd_bus* b = nullptr;
    Bus() {
        // A null pointer marks a failed connection, which callers test before use; the destructor
        // accepts it too.
        if (sd_bus_open_system(&b) < 0) b = nullptr;
    }
    ~Bus() { sd_bus_flush_close_unref(b); }
};

constexpr auto kDest = "org.freedesktop.systemd1";
constexpr auto kPath = "/org/freedesktop/systemd1";
constexpr auto kManager = "org.freedesktop.systemd1.Manager";

// The number of arguments passed must match the type string, since the D-Bus call is variadic: ""
// goes with none, "ss" with both. An argument counts as absent when it is null, not when it is
// merely empty.
bool CallManager(const char* method, const char* types, const QByteArray& a1 = {},
                 const QByteArray& a2 = {}) {
    Bus bus;
    if (!bus.b) return false;
    sd_bus_error err = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int r;
    if (a2.isNull() && a1.isNull())
        r = sd_bus_call_method(bus.b, kDest, kPath, kManager, method, &err, &reply, types);
    else if (a2.isNull())
        r = sd_bus_call_method(bus.b, kDest, kPath, kManager, method, &err, &reply, types, a1.constData());
    else
        r = sd_bus_call_method(bus.b, kDest, kPath, kManager, method, &err, &reply, types, a1.constData(),
                               a2.constData());
    sd_bus_message_unref(reply);
    sd_bus_error_free(&err);
    return r >= 0;
}

// ActiveState of a unit; "inactive" when systemd has not loaded it; empty on failure.
QString ActiveState(const QByteArray& unit) {
    Bus bus;
    if (!bus.b) return {};
    sd_bus_error err = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    QString result;
    if (sd_bus_call_method(bus.b, kDest, kPath, kManager, "GetUnit", &err, &reply, "s", unit.constData()) <
        0) {
        // GetUnit knows loaded units only, so this particular error means a unit that is not
        // running, while any other error leaves the result empty.
        if (sd_bus_error_has_name(&err, "org.freedesktop.systemd1.NoSuchUnit"))
            result = QStringLiteral("inactive");
    } else {
        const char* path = nullptr;
        char* state = nullptr;
        // The path points into the reply message, so the reply is released only after the property
        // has been read. The state string is allocated for the caller and is freed here once
        // copied.
        if (sd_bus_message_read(reply, "o", &path) >= 0 &&
            sd_bus_get_property_string(bus.b, kDest, path, "org.freedesktop.systemd1.Unit", "ActiveState",
                                       &err, &state) >= 0) {
            result = QString::fromUtf8(state);
            free(state);
        }
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&err);
    return result;
}

// systemd reads unit files again only when told to. The outcome is ignored, so Install and
// Uninstall still succeed when the reload fails.
void ReloadSystemd() {
    if (ServiceManager::UsesSystemFolder()) CallManager("Reload", "");
}

}  // namespace

void ServiceManager::SetUnitFolder(const QString& folder) {
    UnitFolderOverride().Set(folder);
}

QString ServiceManager::UnitFolder() {
    const QString folder = UnitFolderOverride().Get();
    return folder.isEmpty() ? QString::fromLatin1(kSystemFolder) : folder;
}

bool ServiceManager::UsesSystemFolder() {
    // Compares path text and resolves no symbolic links: another path leading to the same folder
    // counts as a different one.
    return QFileInfo(UnitFolder()).absoluteFilePath() == QLatin1String(kSystemFolder);
}

QString ServiceManager::CredentialFolder() {
    return UsesSystemFolder() ? QString::fromLatin1(kSystemCredentialFolder)
                              : UnitFolder() + QStringLiteral("/credstore");
}

QString ServiceManager::CredentialFile(const QString& identifier) {
    const QString name = UnitName(identifier);
    return name.isEmpty() ? QString() : CredentialFolder() + u'/' + name + QStringLiteral(".credentials");
}

// Replaces each UTF-16 unit outside the ASCII set below with "_": "Orv Srv#1" becomes "Orv_Srv_1".
// Applying it to its own result changes nothing, so callers may pass a raw identifier or a
// finished name. Different identifiers can meet in one name ("a b" and "a_b"), and Install then
// refuses the second. An empty identifier gives an empty name, which callers treat as invalid.
QString ServiceManager::UnitName(const QString& identifier) {
    QString r;
    for (QChar c : identifier) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                        u == u'_' || u == u'-' || u == u'.' || u == u':';
        r += ok ? c : QChar(u'_');
    }
    // A leading dot would make the unit a hidden file, which List would not return.
    if (r.startsWith(u'.') || r.startsWith(u'-')) r[0] = u'_';
    // systemd's limit is 255 with the suffix.
    if (r.size() > 240) r.truncate(240);
    return r;
}

// The name goes unescaped into the User= line, so only ASCII letters, digits, "_" and "-" pass, up
// to 32 characters, with no digit or hyphen first: "svc-1" is accepted, "1svc" is not.
bool ServiceManager::IsAcceptableUser(const QString& user) {
    if (user.isEmpty() || user.size() > 32 || user == QStringLiteral("root")) return false;
    for (qsizetype i = 0; i < user.size(); ++i) {
        const char16_t u = user[i].unicode();
        const bool letter = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_';
        const bool other = (u >= u'0' && u <= u'9') || u == u'-';
        if (!(letter || (i > 0 && other))) return false;
    }
    return true;
}

// Makes one ExecStart= word that systemd reads back as the original argument, undoing its quoting,
// "%" specifiers and "$" variables. For example a"b 5% $c becomes "a\"b 5%% $$c", outer quotes
// included.
QString ServiceManager::QuoteArgument(const QString& argument) {
    QString r;
    r.reserve(argument.size() + 2);
    r += u'"';
    for (QChar c : argument) {
        switch (c.unicode()) {
            case u'\\':
                r += QStringLiteral("\\\\");
                break;
            case u'"':
                r += QStringLiteral("\\\"");
                break;
            case u'%':
                r += QStringLiteral("%%");
                break;
            case u'$':
                r += QStringLiteral("$$");
                break;
            default:
                // The escape needs exactly two hexadecimal digits, hence the zero padding: a tab
                // becomes \x09.
                if (IsControl(c))
                    r += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
                else
                    r += c;
        }
    }
    r += u'"';
    return r;
}

// Answers an empty string when the unit cannot be described, which Install takes as a refusal
// before touching the disk.
QString ServiceManager::UnitText(const ServiceUnit& unit) {
    if (UnitName(unit.Name).isEmpty() || unit.Arguments.isEmpty() || !IsAcceptableUser(unit.User)) return {};
    const QString& exe = unit.Arguments.first();
    if (!exe.startsWith(u'/')) return {};
    QStringList quoted;
    for (const QString& a : unit.Arguments) {
        // An unpaired surrogate has no UTF-8 form and would be replaced on writing, so the service
        // would receive a different argument.
        if (!a.isValidUtf16()) return {};
        quoted.append(QuoteArgument(a));
    }
    QString t;
    const QString description = OneLine(unit.Description);
    if (!description.isEmpty()) t += QStringLiteral("# ") + description + u'\n';
    t += QStringLiteral("[Unit]\n");
    t += QStringLiteral("Description=") + EscapeSpecifiers(OneLine(unit.DisplayName)) + u'\n';
    t += QStringLiteral("\n[Service]\n");
    // systemd holds the service as starting until it sends READY=1, so the program must notify
    // once it is up.
    t += QStringLiteral("Type=notify\n");
    t += QStringLiteral("ExecStart=") + quoted.join(u' ') + u'\n';
    t += QStringLiteral("User=") + unit.User + u'\n';
    // Only the file's name: the secret stays in the file, which systemd reads as root.
    if (!unit.Credential.isEmpty())
        t += QStringLiteral("LoadCredential=") + CredentialName() + u':' +
             EscapeSpecifiers(OneLine(CredentialFile(unit.Name))) + u'\n';
    t += QStringLiteral("Restart=on-failure\n");
    t += QStringLiteral("RestartSec=60\n");
    t += QStringLiteral("\n[Install]\n");
    t += QStringLiteral("WantedBy=multi-user.target\n");
    return t;
}

bool ServiceManager::Install(const ServiceUnit& unit) {
    const QString text = UnitText(unit);
    if (text.isEmpty()) return false;
    const QString name = UnitName(unit.Name);
    const QString file = UnitFile(name);
    // An existing unit is never overwritten; it has to be uninstalled first.
    if (QFileInfo::exists(file) || !QDir().mkpath(UnitFolder())) return false;
    const QString credential = CredentialFile(name);
    // The credential is written before the unit, so the unit's LoadCredential= line never names a
    // file still to be created.
    if (!unit.Credential.isEmpty()) {
        SystemeFichiers& fs = SystemeFichiers::Courant();
        int error = 0;
        const QString folder = CredentialFolder();
        EtatChemin state;
        if (!fs.Etat(folder, state, error) && !fs.CreerDossiers(folder, S_IRWXU, error)) return false;
        // Mode 0600 before any byte of the secret is in the file.
        if (!fs.EcrireEnRemplacant(credential, unit.Credential.constData(), unit.Credential.size(),
                                   S_IRUSR | S_IWUSR, error, true))
            return false;
    }
    // Undo step for the failures below; it does nothing when this call stored no credential.
    const auto dropCredential = [&] {
        int error = 0;
        if (!unit.Credential.isEmpty()) SystemeFichiers::Courant().Supprimer(credential, error);
    };
    {
        // The text goes to a temporary file that takes the unit's name only on commit, so a failed
        // write leaves no partial unit.
        QSaveFile f(file);
        const QByteArray bytes = text.toUtf8();
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            f.cancelWriting();
            dropCredential();
            return false;
        }
        if (!f.commit()) {
            dropCredential();
            return false;
        }
    }
    // Sets mode 0644 whatever the process umask; the secret is not in this file.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther);
    // Enabled as systemctl would: the link makes the service start with the machine.
    const QString link = WantsLink(name);
    // Creating a link fails when its name is taken, so a leftover one is removed first. The target
    // is made absolute because a relative one would be resolved from the link's own folder.
    QFile::remove(link);
    if (!QDir().mkpath(QFileInfo(link).absolutePath()) ||
        !QFile::link(QFileInfo(file).absoluteFilePath(), link)) {
        QFile::remove(file);
        dropCredential();
        return false;
    }
    ReloadSystemd();
    return true;
}

bool ServiceManager::Uninstall(const QString& identifier) {
    const QString name = UnitName(identifier);
    if (name.isEmpty()) return false;
    const QString file = UnitFile(name);
    if (!QFileInfo::exists(file)) return false;
    QFile::remove(WantsLink(name));
    if (!QFile::remove(file)) return false;
    int error = 0;
    // The result is not examined, as a service installed without a credential has no such file.
    SystemeFichiers::Courant().Supprimer(CredentialFile(name), error);
    ReloadSystemd();
    return true;
}

bool ServiceManager::IsInstalled(const QString& identifier) {
    const QString name = UnitName(identifier);
    return !name.isEmpty() && QFileInfo::exists(UnitFile(name));
}

// The unit file decides first whether the service exists; systemd is asked only for the system
// folder. Failed and inactive units, and an unanswered query, all read as stopped.
int ServiceManager::State(const QString& identifier) {
    if (!IsInstalled(identifier)) return SERVICE_ABSENT;
    if (!UsesSystemFolder()) return SERVICE_STOPPED;
    const QString state = ActiveState((UnitName(identifier) + QStringLiteral(".service")).toUtf8());
    if (state == QStringLiteral("active") || state == QStringLiteral("reloading")) return SERVICE_RUNNING;
    if (state == QStringLiteral("activating")) return SERVICE_START_PENDING;
    if (state == QStringLiteral("deactivating")) return SERVICE_STOP_PENDING;
    return SERVICE_STOPPED;
}

bool ServiceManager::Stop(const QString& identifier) {
    if (!IsInstalled(identifier) || !UsesSystemFolder()) return false;
    // True means systemd accepted the stop job, not that the service has ended; State can still
    // answer SERVICE_STOP_PENDING. The "replace" mode lets the job take the place of a conflicting
    // queued one.
    return CallManager("StopUnit", "ss", (UnitName(identifier) + QStringLiteral(".service")).toUtf8(),
                       QByteArray("replace"));
}

// Lists every readable unit in the folder, including those Install did not write. Subfolders are
// not entered, so the start-up links do not appear as duplicates.
bool ServiceManager::List(QList<InstalledService>& out) {
    out.clear();
    QDir dir(UnitFolder());
    if (!dir.exists()) return false;
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.service")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& fi : files) {
        QFile f(fi.filePath());
        if (!f.open(QIODevice::ReadOnly)) continue;
        InstalledService s;
        // Drops only the last suffix, as unit names may hold dots: "a.b.service" gives "a.b".
        s.Name = fi.completeBaseName();
        bool haveDescription = false, haveExec = false;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (!haveDescription && line.startsWith(QStringLiteral("Description="))) {
                // Skips the 12 characters of "Description=" and reverses EscapeSpecifiers, so
                // "100%%" shows as "100%". ExecStart below keeps its quoting and escapes.
                s.DisplayName = line.mid(12).trimmed().replace(QStringLiteral("%%"), QStringLiteral("%"));
                haveDescription = true;
            } else if (!haveExec && line.startsWith(QStringLiteral("ExecStart="))) {
                s.ExecStart = line.mid(10).trimmed();
                haveExec = true;
            }
        }
        out.append(s);
    }
    return true;
}

}  // namespace orv::platform
