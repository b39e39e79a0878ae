// The service manager: installs the server as a systemd service and removes it again,
// lists the services installed, and asks systemd for a service's state or to stop it.
//
// Install writes "<name>.service" into the unit folder and enables it (the symbolic link
// in "multi-user.target.wants"), so the service starts with the machine. The unit runs
// the program headless (its command line carries "-svc") as a dedicated unprivileged
// user, tells systemd when it is ready (Type=notify) and is restarted after a failure.
//
// A unit given a credential gets it as systemd's credential "credentials": the secret is
// written, mode 0600 and owned by the installer (root), to "<name>.credentials" in the
// credential folder, and the unit names that file under LoadCredential=, so that only the
// service reads it, in $CREDENTIALS_DIRECTORY. The secret is never in the unit, the command
// line or the environment. Uninstall removes the file with the unit.
//
// The unit folder is /etc/systemd/system unless redirected (SetUnitFolder, or the
// environment variable ORV_SYSTEMD_UNIT_DIR); systemd itself is only asked to reload or
// report on units when the folder is the real one. No operation raises.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace orv::platform {

struct ServiceUnit {
    QString Name;           // unit name, ".service" added; see UnitName
    QString DisplayName;    // systemd's Description=, the name people see
    QString Description;    // longer text, kept as a comment at the top of the unit
    QStringList Arguments;  // the command: the executable's absolute path, then its arguments
    QString User;           // the account the service runs as; never root
    QByteArray Credential;  // the service's secret (the credential "credentials"); empty: none
};

struct InstalledService {
    QString Name;         // unit name without ".service"
    QString DisplayName;  // Description=, as written (specifiers not expanded)
    QString ExecStart;    // the command exactly as written in the unit
};

// Service states, numbered as the server has always shown them.
enum ServiceState : int {
    SERVICE_ABSENT = 0,  // not installed, or unknown
    SERVICE_STOPPED = 1,
    SERVICE_START_PENDING = 2,
    SERVICE_STOP_PENDING = 3,
    SERVICE_RUNNING = 4,
    SERVICE_CONTINUE_PENDING = 5,
    SERVICE_PAUSE_PENDING = 6,
    SERVICE_PAUSED = 7,
};

class ServiceManager {
public:
    ServiceManager() = delete;

    static void SetUnitFolder(const QString& folder);  // "" returns to the default
    static QString UnitFolder();
    static bool UsesSystemFolder();  // the folder is the one systemd reads
    // Where the credentials of installed units are kept: /etc/credstore beside the system
    // folder, else "credstore" inside the unit folder.
    static QString CredentialFolder();
    // The credential file of a unit; empty when the identifier leaves no unit name.
    static QString CredentialFile(const QString& identifier);
    // The name under which a unit's service finds its credential in $CREDENTIALS_DIRECTORY.
    static QString CredentialName() { return QStringLiteral("credentials"); }

    // The unit name for an identifier: every character systemd does not accept in a unit
    // name becomes "_" (so no identifier can name a path); empty when nothing is left.
    static QString UnitName(const QString& identifier);
    // True for a user name of letters, digits, "_" and "-" that is not root's.
    static bool IsAcceptableUser(const QString& user);

    // One command-line argument quoted by systemd's rules: always between double quotes,
    // with backslash, quote and control characters escaped and "%" and "$" doubled, so
    // that whatever the value holds it stays one argument, taken literally.
    static QString QuoteArgument(const QString& argument);
    // The unit file's text; empty when the unit is not acceptable (no name, a relative
    // executable, or a user that is empty or root).
    static QString UnitText(const ServiceUnit& unit);

    // False when the unit is not acceptable, already installed, or it or its credential
    // cannot be written (then neither is left).
    static bool Install(const ServiceUnit& unit);
    // False when the unit is not installed or cannot be removed; its credential goes too. A running service
    // is not stopped: it stops when asked or at the machine's next stop.
    static bool Uninstall(const QString& identifier);
    static bool IsInstalled(const QString& identifier);
    // SERVICE_ABSENT when not installed; SERVICE_STOPPED when systemd cannot be asked.
    static int State(const QString& identifier);
    // Asks systemd to stop the service; false on any failure.
    static bool Stop(const QString& identifier);
    // The services of the unit folder, by name. False when the folder cannot be read.
    static bool List(QList<InstalledService>& out);
};

}  // namespace orv::platform
