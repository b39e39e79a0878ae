/*
 * Keeps two trees of keys and typed values, one JSON file per root, and goes back to disk on every
 * call: no tree is held in memory between calls. A read splits the path, loads the file and walks
 * down to the key, without a lock. A change goes through Modify, which takes the root's lock file,
 * loads the tree, lets a small function alter it and saves the whole file again. Keys and values
 * are matched by case-folded name but keep the spelling they were first given. Outcomes are
 * reported as REG_ codes.
 */
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QStandardPaths>
#include <map>

#include "platform/Fichiers.h"
#include "platform/FolderOverride.h"

namespace orv::platform {

namespace {

// File form: {"format": "orvelane-registre", "version": 1, "racine": KEY}
// KEY = {"nom": name, "valeurs": [{"nom", "type", "donnees"}...], "clefs": [KEY...]}
// Arrays rather than objects keep the names' letter case and make duplicates detectable.
constexpr auto kFormat = "orvelane-registre";
// Load accepts this number alone. Raising it makes existing files invalid data, which the next
// change moves aside as ".bad".
constexpr int kVersion = 1;
// How long a change waits for another holder of the lock before it answers REG_ACCESS_DENIED.
constexpr int kLockTimeoutMs = 5000;

// A key with its subkeys held by value, so erasing or clearing a node drops everything below it.
// The maps are sorted by folded name, which also sets the order of the saved arrays and of the
// name lists. The top node's own name stays empty in a new tree.
struct Node {
    QString Nom;
    std::map<QString, Node> Clefs;                                 // by case-folded name
    std::map<QString, std::pair<QString, RegistryValue>> Valeurs;  // folded -> (name, value)
};

// Every map lookup and insertion must pass through this: "Port" and "PORT" both become "port" and
// so meet in one entry.
QString Fold(const QString& s) {
    return s.toCaseFolded();
}

// One instance for the process, built on first use, so that SetFolder and Folder work on the same
// override.
FolderOverride& RegistryFolderOverride() {
    static FolderOverride o("ORV_REGISTRY_DIR");
    return o;
}

// Both slashes separate and empty parts vanish: "A/B\\C\" gives A, B, C. An empty path gives an
// empty list, which Find takes as the root itself.
QStringList SplitPath(const QString& path) {
    QString p = path;
    p.replace(u'/', u'\\');
    return p.split(u'\\', Qt::SkipEmptyParts);
}

// These words are the file's type names and must match the ones FromJson tests; changing one makes
// files already written unreadable. None has no word, and ValueIsValid keeps it from being stored.
const char* KindName(RegistryValueKind k) {
    switch (k) {
        case RegistryValueKind::String:
            return "chaine";
        case RegistryValueKind::Integer:
            return "entier";
        case RegistryValueKind::Binary:
            return "binaire";
        case RegistryValueKind::MultiString:
            return "multichaine";
        case RegistryValueKind::None:
            break;
    }
    return "";
}

// Writes the spelled names, not the folded ones, as FromJson folds them again on reading. The
// recursion follows the subkeys.
QJsonObject ToJson(const Node& n) {
    QJsonObject o;
    o.insert(u"nom", n.Nom);
    QJsonArray valeurs;
    for (const auto& [folded, nv] : n.Valeurs) {
        const RegistryValue& v = nv.second;
        QJsonObject jv;
        jv.insert(u"nom", nv.first);
        jv.insert(u"type", QString::fromLatin1(KindName(v.Kind)));
        switch (v.Kind) {
            case RegistryValueKind::String:
                jv.insert(u"donnees", v.Texte);
                break;
            case RegistryValueKind::Integer:
                jv.insert(u"donnees", v.Entier);
                break;
            case RegistryValueKind::Binary:
                // JSON strings hold text, not raw bytes, hence base64, which is plain ASCII.
                jv.insert(u"donnees", QString::fromLatin1(v.Octets.toBase64()));
                break;
            case RegistryValueKind::MultiString:
                jv.insert(u"donnees", QJsonArray::fromStringList(v.Liste));
                break;
            case RegistryValueKind::None:
                break;
        }
        valeurs.append(jv);
    }
    o.insert(u"valeurs", valeurs);
    QJsonArray clefs;
    for (const auto& [folded, sub] : n.Clefs) clefs.append(ToJson(sub));
    o.insert(u"clefs", clefs);
    return o;
}

// Strict reading: anything unexpected makes the whole file invalid rather than
// silently dropping part of it.
bool FromJson(const QJsonObject& o, Node& n, int depth) {
    // The root is depth 0, so keys down to depth 512 are read. The limit bounds the recursion on a
    // deeply nested file.
    if (depth > 512) return false;
    if (!o.value(u"nom").isString() || !o.value(u"valeurs").isArray() || !o.value(u"clefs").isArray())
        return false;
    n.Nom = o.value(u"nom").toString();
    for (const QJsonValue& jvv : o.value(u"valeurs").toArray()) {
        if (!jvv.isObject()) return false;
        const QJsonObject jv = jvv.toObject();
        if (!jv.value(u"nom").isString() || !jv.value(u"type").isString()) return false;
        const QString type = jv.value(u"type").toString();
        const QJsonValue d = jv.value(u"donnees");
        RegistryValue v;
        if (type == u"chaine") {
            if (!d.isString()) return false;
            v.Kind = RegistryValueKind::String;
            v.Texte = d.toString();
        } else if (type == u"entier") {
            if (!d.isDouble()) return false;
            const double x = d.toDouble();
            if (x != static_cast<double>(static_cast<int64_t>(x)) || x < INT32_MIN || x > INT32_MAX)
                return false;
            v.Kind = RegistryValueKind::Integer;
            v.Entier = static_cast<int32_t>(x);
        } else if (type == u"binaire") {
            if (!d.isString()) return false;
            // By default Qt skips characters that are not base64; this option turns them into an
            // error, so a damaged value is refused instead of decoded to other bytes.
            auto r = QByteArray::fromBase64Encoding(d.toString().toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
            if (!r) return false;
            v.Kind = RegistryValueKind::Binary;
            v.Octets = *r;
        } else if (type == u"multichaine") {
            if (!d.isArray()) return false;
            v.Kind = RegistryValueKind::MultiString;
            for (const QJsonValue& s : d.toArray()) {
                if (!s.isString()) return false;
                v.Liste.append(s.toString());
            }
        } else {
            return false;
        }
        const QString nom = jv.value(u"nom").toString();
        // emplace does not replace: a second name with the same folded form, such as "Port" then
        // "PORT", makes the file invalid.
        if (!n.Valeurs.emplace(Fold(nom), std::make_pair(nom, v)).second) return false;
    }
    for (const QJsonValue& jc : o.value(u"clefs").toArray()) {
        if (!jc.isObject()) return false;
        Node sub;
        if (!FromJson(jc.toObject(), sub, depth + 1)) return false;
        // SplitPath could never produce such a name, so the key would be out of reach. The check
        // is made on subkeys, which leaves the root free to have an empty name.
        if (sub.Nom.isEmpty() || sub.Nom.contains(u'\\') || sub.Nom.contains(u'/')) return false;
        const QString key = Fold(sub.Nom);
        if (!n.Clefs.emplace(key, std::move(sub)).second) return false;
    }
    return true;
}

// Loads a root's file; a missing file is an empty root.
int Load(const QString& file, Node& root) {
    // Cleared first, so a missing file or an early error leaves an empty tree and not the caller's
    // former content.
    root = Node{};
    QFile f(file);
    if (!f.exists()) return REG_OK;
    if (!f.open(QIODevice::ReadOnly)) return REG_ACCESS_DENIED;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return REG_INVALID_DATA;
    const QJsonObject o = doc.object();
    // A missing or non-numeric version reads as 0 and so fails the comparison with 1.
    if (o.value(u"format").toString() != QLatin1String(kFormat) || o.value(u"version").toInt() != kVersion ||
        !o.value(u"racine").isObject())
        return REG_INVALID_DATA;
    if (!FromJson(o.value(u"racine").toObject(), root, 0)) {
        // FromJson fills the tree as it goes; what it had read before failing must not be taken
        // for the whole.
        root = Node{};
        return REG_INVALID_DATA;
    }
    return REG_OK;
}

// Rewrites the whole file from the tree. Any write failure becomes REG_ACCESS_DENIED, whatever its
// cause.
int Save(const QString& file, const Node& root) {
    QJsonObject o;
    o.insert(u"format", QLatin1String(kFormat));
    o.insert(u"version", kVersion);
    o.insert(u"racine", ToJson(root));
    // The settings are the program's user's alone.
    int erreur = 0;
    return SystemeFichiers::Courant().EcrirePrive(file, QJsonDocument(o).toJson(QJsonDocument::Indented),
                                                  erreur)
               ? REG_OK
               : REG_ACCESS_DENIED;
}

// Follows the parts one level at a time and stops with null at the first one absent. With no parts
// it answers the root.
const Node* Find(const Node& root, const QStringList& parts) {
    const Node* n = &root;
    for (const QString& p : parts) {
        auto it = n->Clefs.find(Fold(p));
        if (it == n->Clefs.end()) return nullptr;
        n = &it->second;
    }
    return n;
}

// Shares the const walk; casting const away is valid because the tree came in as non-const.
Node* Find(Node& root, const QStringList& parts) {
    return const_cast<Node*>(Find(static_cast<const Node&>(root), parts));
}

// Makes each missing level on the way: for A\B\C with only A present, B and C are added. Existing
// keys keep their spelling. `created` is set to true but never back to false, so the caller must
// start it at false.
Node* FindOrCreate(Node& root, const QStringList& parts, bool& created) {
    Node* n = &root;
    for (const QString& p : parts) {
        auto [it, inserted] = n->Clefs.try_emplace(Fold(p));
        if (inserted) {
            it->second.Nom = p;
            created = true;
        }
        n = &it->second;
    }
    return n;
}

// The file is UTF-8, which cannot represent an unpaired surrogate, so such a name would not come
// back as it was written. An empty name passes.
bool NameIsValid(const QString& name) {
    return name.isValidUtf16();
}

// An empty list passes: it stands for the root.
bool PathIsValid(const QStringList& parts) {
    for (const QString& p : parts)
        if (!NameIsValid(p)) return false;
    return true;
}

// Refuses what the file could not give back: text with unpaired surrogates, one such string in a
// list being enough, and a value of no kind.
bool ValueIsValid(const RegistryValue& v) {
    switch (v.Kind) {
        case RegistryValueKind::String:
            return v.Texte.isValidUtf16();
        case RegistryValueKind::MultiString:
            for (const QString& s : v.Liste)
                if (!s.isValidUtf16()) return false;
            return true;
        case RegistryValueKind::Integer:
        case RegistryValueKind::Binary:
            return true;
        case RegistryValueKind::None:
            return false;
    }
    return false;
}

// Read-modify-write under the root's lock file. The change answers REG_OK when the tree
// was changed and must be saved, -1 when nothing changed, or an error code.
template <typename Change>
int Modify(RegistryRoot rootKind, Change&& change) {
    // The lock file lies beside the data file, so the folder has to exist before the lock can be
    // taken.
    const QString file = Registry::FilePath(rootKind);
    int erreur = 0;
    if (!SystemeFichiers::Courant().CreerDossiers(QFileInfo(file).absolutePath(), cDroitsDossierPrive,
                                                  erreur))
        return REG_ACCESS_DENIED;
    QLockFile lock(file + QStringLiteral(".lock"));
    // Held until this function returns, after Save. Loading before taking the lock would let two
    // writers start from the same tree, and the later save would erase the other's change.
    if (!lock.tryLock(kLockTimeoutMs)) return REG_ACCESS_DENIED;
    Node root;
    int rc = Load(file, root);
    if (rc == REG_INVALID_DATA) {
        // Keep the unreadable file for inspection and go on with an empty root rather
        // than refusing every setting from now on.
        const QString bad = file + QStringLiteral(".bad");
        // QFile::rename does not overwrite, so an earlier ".bad" has to go first; only the latest
        // one is kept. If the rename fails the change is given up, since saving would overwrite
        // the unreadable file.
        QFile::remove(bad);
        if (!QFile::rename(file, bad)) return REG_ACCESS_DENIED;
        root = Node{};
    } else if (rc != REG_OK) {
        return rc;
    }
    rc = change(root);
    // -1 stays inside this function: the caller sees REG_OK, and the file is not rewritten.
    if (rc == -1) return REG_OK;
    if (rc != REG_OK) return rc;
    return Save(file, root);
}

}  // namespace

void Registry::SetFolder(const QString& folder) {
    RegistryFolderOverride().Set(folder);
}

QString Registry::Folder() {
    // Asked again on each call, so a new override takes effect from the next operation. Without
    // one, the folder is under the user's configuration directory, for both roots.
    const QString folder = RegistryFolderOverride().Get();
    if (!folder.isEmpty()) return folder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/orvelane");
}

// Each root has its own file and therefore its own lock: a change to one does not wait for the
// other.
QString Registry::FilePath(RegistryRoot root) {
    return Folder() + (root == RegistryRoot::LocalMachine ? QStringLiteral("/machine.json")
                                                          : QStringLiteral("/user.json"));
}

// `out` is written on REG_OK alone. An absent key and an absent value give the same REG_NOT_FOUND.
int Registry::ReadValue(RegistryRoot root, const QString& keyPath, const QString& name, RegistryValue& out) {
    Node tree;
    if (int rc = Load(FilePath(root), tree); rc != REG_OK) return rc;
    const Node* n = Find(tree, SplitPath(keyPath));
    if (!n) return REG_NOT_FOUND;
    auto it = n->Valeurs.find(Fold(name));
    if (it == n->Valeurs.end()) return REG_NOT_FOUND;
    out = it->second.second;
    return REG_OK;
}

namespace {
// Shared by the typed readers, each passing the kind it wants and a function that picks the
// matching field. Nothing is converted: the string "42" read as an integer gives REG_INVALID_DATA,
// the same code as a damaged file, and `out` keeps its value.
template <typename T, typename Get>
int ReadKind(RegistryRoot root, const QString& keyPath, const QString& name, RegistryValueKind kind, T& out,
             Get get) {
    RegistryValue v;
    if (int rc = Registry::ReadValue(root, keyPath, name, v); rc != REG_OK) return rc;
    if (v.Kind != kind) return REG_INVALID_DATA;
    out = get(v);
    return REG_OK;
}
}  // namespace

int Registry::ReadString(RegistryRoot root, const QString& keyPath, const QString& name, QString& out) {
    return ReadKind(root, keyPath, name, RegistryValueKind::String, out,
                    [](RegistryValue& v) { return v.Texte; });
}

int Registry::ReadInteger(RegistryRoot root, const QString& keyPath, const QString& name, int32_t& out) {
    return ReadKind(root, keyPath, name, RegistryValueKind::Integer, out,
                    [](RegistryValue& v) { return v.Entier; });
}

int Registry::ReadBinary(RegistryRoot root, const QString& keyPath, const QString& name, QByteArray& out) {
    return ReadKind(root, keyPath, name, RegistryValueKind::Binary, out,
                    [](RegistryValue& v) { return v.Octets; });
}

int Registry::ReadMultiString(RegistryRoot root, const QString& keyPath, const QString& name,
                              QStringList& out) {
    return ReadKind(root, keyPath, name, RegistryValueKind::MultiString, out,
                    [](RegistryValue& v) { return v.Liste; });
}

int Registry::WriteValue(RegistryRoot root, const QString& keyPath, const QString& name,
                         const RegistryValue& value) {
    const QStringList parts = SplitPath(keyPath);
    // Names and value are checked before Modify, so a refused write creates no folder, lock or
    // file.
    if (!PathIsValid(parts) || !NameIsValid(name)) return REG_INVALID_NAME;
    if (!ValueIsValid(value)) return REG_INVALID_DATA;
    return Modify(root, [&](Node& tree) {
        bool created = false;
        Node* n = FindOrCreate(tree, parts, created);
        // A new name gets a blank slot here, recognised below by its empty first name. Writing
        // "Port" and later "PORT" uses the one slot "port", still listed as "Port".
        auto& slot = n->Valeurs[Fold(name)];
        // A value written again under another letter case keeps its first name.
        if (slot.first.isEmpty()) slot.first = name;
        // Replaces the kind along with the data, so an integer may take the place of a string.
        slot.second = value;
        return int(REG_OK);
    });
}

int Registry::WriteString(RegistryRoot root, const QString& keyPath, const QString& name,
                          const QString& value) {
    RegistryValue v;
    // Kind and field are set as a pair: ToJson and the readers look only at the field the kind
    // names.
    v.Kind = RegistryValueKind::String;
    v.Texte = value;
    return WriteValue(root, keyPath, name, v);
}

int Registry::WriteInteger(RegistryRoot root, const QString& keyPath, const QString& name, int32_t value) {
    RegistryValue v;
    v.Kind = RegistryValueKind::Integer;
    v.Entier = value;
    return WriteValue(root, keyPath, name, v);
}

int Registry::WriteBinary(RegistryRoot root, const QString& keyPath, const QString& name,
                          const QByteArray& value) {
    RegistryValue v;
    v.Kind = RegistryValueKind::Binary;
    // An empty array is still a value: it is saved as an empty string and read back as an empty
    // array, not as REG_NOT_FOUND.
    v.Octets = value;
    return WriteValue(root, keyPath, name, v);
}

int Registry::WriteMultiString(RegistryRoot root, const QString& keyPath, const QString& name,
                               const QStringList& value) {
    RegistryValue v;
    v.Kind = RegistryValueKind::MultiString;
    v.Liste = value;
    return WriteValue(root, keyPath, name, v);
}

// False also covers a file that cannot be read or parsed; OpenKey tells these cases apart.
bool Registry::KeyExists(RegistryRoot root, const QString& keyPath) {
    return OpenKey(root, keyPath) == REG_OK;
}

// Opens nothing that must be closed: it only tests that the key is there. With an empty path it
// answers REG_OK even when the file does not exist yet.
int Registry::OpenKey(RegistryRoot root, const QString& keyPath) {
    Node tree;
    if (int rc = Load(FilePath(root), tree); rc != REG_OK) return rc;
    return Find(tree, SplitPath(keyPath)) ? int(REG_OK) : int(REG_NOT_FOUND);
}

int Registry::CreateKey(RegistryRoot root, const QString& keyPath) {
    const QStringList parts = SplitPath(keyPath);
    if (!PathIsValid(parts)) return REG_INVALID_NAME;
    // Most calls find the key present: answer without taking the lock or writing.
    if (OpenKey(root, keyPath) == REG_OK) return REG_OK;
    // The key is looked for again under the lock, as another process may have made it since the
    // check above; then nothing is created and -1 avoids a needless save.
    return Modify(root, [&](Node& tree) {
        bool created = false;
        FindOrCreate(tree, parts, created);
        return created ? int(REG_OK) : -1;
    });
}

int Registry::DeleteKey(RegistryRoot root, const QString& keyPath) {
    QStringList parts = SplitPath(keyPath);
    // An empty path means the root, which cannot be deleted.
    if (parts.isEmpty()) return REG_ACCESS_DENIED;
    // Leaves `parts` as the parent's path: A\B\C becomes A, B with C as the key to erase.
    const QString last = parts.takeLast();
    // Tested before Modify, so deleting an absent key takes no lock and creates no folder. A file
    // that fails to load is also answered as REG_NOT_FOUND here, and stays where it is.
    if (OpenKey(root, keyPath) != REG_OK) return REG_NOT_FOUND;
    return Modify(root, [&](Node& tree) {
        Node* parent = Find(tree, parts);
        // Erasing the entry takes its values and all its subkeys with it. The test is repeated
        // because the key may have gone before the lock was obtained.
        if (!parent || parent->Clefs.erase(Fold(last)) == 0) return int(REG_NOT_FOUND);
        return int(REG_OK);
    });
}

int Registry::DeleteValue(RegistryRoot root, const QString& keyPath, const QString& name) {
    const QStringList parts = SplitPath(keyPath);
    RegistryValue existing;
    // Unlike DeleteKey, passes on the code of a failed load instead of turning it into
    // REG_NOT_FOUND.
    if (int rc = ReadValue(root, keyPath, name, existing); rc != REG_OK) return rc;
    return Modify(root, [&](Node& tree) {
        Node* n = Find(tree, parts);
        // Only the value goes; its key stays, even when left empty.
        if (!n || n->Valeurs.erase(Fold(name)) == 0) return int(REG_NOT_FOUND);
        return int(REG_OK);
    });
}

// Lists direct subkeys only, in the order of their folded names, with their stored spelling.
int Registry::SubKeyNames(RegistryRoot root, const QString& keyPath, QStringList& out) {
    Node tree;
    if (int rc = Load(FilePath(root), tree); rc != REG_OK) return rc;
    const Node* n = Find(tree, SplitPath(keyPath));
    if (!n) return REG_NOT_FOUND;
    // Cleared after the last possible failure, so on an error the caller's list is unchanged.
    out.clear();
    for (const auto& [folded, sub] : n->Clefs) out.append(sub.Nom);
    return REG_OK;
}

// Same order and same handling of `out` as SubKeyNames. A value written under an empty name
// appears as an empty string.
int Registry::ValueNames(RegistryRoot root, const QString& keyPath, QStringList& out) {
    Node tree;
    if (int rc = Load(FilePath(root), tree); rc != REG_OK) return rc;
    const Node* n = Find(tree, SplitPath(keyPath));
    if (!n) return REG_NOT_FOUND;
    out.clear();
    for (const auto& [folded, nv] : n->Valeurs) out.append(nv.first);
    return REG_OK;
}

}  // namespace orv::platform
