// The settings registry: a hierarchical store of named values (strings, 32-bit integers,
// binary data and string lists) under keys, kept in one file per root under the
// configuration folder. It stands where the server once used the system registry;
// there is one view only (no 32/64-bit split).
//
// Every operation answers a status code and never raises. Codes keep the numbers the
// server's messages have always shown ("Erreur #2" for a missing key or value).
//
// Key paths are separated by "\" (or "/"); empty parts are ignored, so "" and "\" name
// the root itself. Key and value names compare without regard to letter case and keep
// the case they were created with.
//
// Files are written whole to a temporary file and renamed over the old one, under a
// lock file, so a reader never sees a half-written file and two processes writing at
// once lose nothing. A file that cannot be parsed reads as an error; the first write
// that follows moves it aside (same name + ".bad") and starts afresh.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace orv::platform {

enum class RegistryRoot { LocalMachine, CurrentUser };

enum class RegistryValueKind { None, String, Integer, Binary, MultiString };

// Status codes answered by every operation.
enum RegistryStatus : int {
    REG_OK = 0,
    REG_NOT_FOUND = 2,       // key or value absent
    REG_ACCESS_DENIED = 5,   // the file or its folder cannot be written (or the lock taken)
    REG_INVALID_DATA = 13,   // the file is corrupt, or the value is of another kind
    REG_INVALID_NAME = 123,  // a key or value name holds a character that cannot be stored
};

struct RegistryValue {
    RegistryValueKind Kind = RegistryValueKind::None;
    QString Texte;       // String
    int32_t Entier = 0;  // Integer
    QByteArray Octets;   // Binary
    QStringList Liste;   // MultiString
};

class Registry {
public:
    Registry() = delete;

    // The folder that holds the root files. Chosen, first match wins: the folder set by
    // SetFolder; the environment variable ORV_REGISTRY_DIR; the user's configuration
    // folder (XDG) + "/orvelane". SetFolder("") returns to the automatic choice.
    static void SetFolder(const QString& folder);
    static QString Folder();
    // The file of a root: Folder() + "/machine.json" or "/user.json".
    static QString FilePath(RegistryRoot root);

    // Reads: fill the out argument only on REG_OK. A value of another kind answers
    // REG_INVALID_DATA.
    static int ReadValue(RegistryRoot root, const QString& keyPath, const QString& name, RegistryValue& out);
    static int ReadString(RegistryRoot root, const QString& keyPath, const QString& name, QString& out);
    static int ReadInteger(RegistryRoot root, const QString& keyPath, const QString& name, int32_t& out);
    static int ReadBinary(RegistryRoot root, const QString& keyPath, const QString& name, QByteArray& out);
    static int ReadMultiString(RegistryRoot root, const QString& keyPath, const QString& name,
                               QStringList& out);

    // Writes create the key path when missing and replace a value of any kind.
    static int WriteValue(RegistryRoot root, const QString& keyPath, const QString& name,
                          const RegistryValue& value);
    static int WriteString(RegistryRoot root, const QString& keyPath, const QString& name,
                           const QString& value);
    static int WriteInteger(RegistryRoot root, const QString& keyPath, const QString& name, int32_t value);
    static int WriteBinary(RegistryRoot root, const QString& keyPath, const QString& name,
                           const QByteArray& value);
    static int WriteMultiString(RegistryRoot root, const QString& keyPath, const QString& name,
                                const QStringList& value);

    // Keys.
    static bool KeyExists(RegistryRoot root, const QString& keyPath);
    static int OpenKey(RegistryRoot root, const QString& keyPath);    // REG_OK when it exists
    static int CreateKey(RegistryRoot root, const QString& keyPath);  // REG_OK when it exists afterwards
    // Deletes the key with all its sub-keys and values. The root itself cannot be deleted.
    static int DeleteKey(RegistryRoot root, const QString& keyPath);
    static int DeleteValue(RegistryRoot root, const QString& keyPath, const QString& name);
    static int SubKeyNames(RegistryRoot root, const QString& keyPath, QStringList& out);
    static int ValueNames(RegistryRoot root, const QString& keyPath, QStringList& out);
};

}  // namespace orv::platform
