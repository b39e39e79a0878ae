/*
 * Reads, writes and deletes registry settings under the machine root or the user root, reporting
 * failures through a stored error state instead of exceptions. The public methods pick a root and
 * either take an explicit path or use FPath, then pass to one shared routine per kind of work:
 * LireStr, LireInt, LireMultiStr, Ecrire or Detruire. Each of these routines clears FWasError and
 * FErrorMessage first, so the state describes the last operation alone and must be looked at
 * before the next call. The LireClefs, EcrireClefs and DetruireClefs groups combine both roots by
 * calling the single-root methods in sequence.
 */
#include "foundation/settings/KxRegistre.h"

#include "foundation/runtime/Format.h"
#include "platform/Registry.h"

namespace orv {

using platform::Registry;
using platform::RegistryRoot;

namespace {
// Callers pass the result of comparing with Racines::Machine, so whatever is not Machine ends up
// under the current user's root.
RegistryRoot Root(bool machine) {
    return machine ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser;
}
}  // namespace

void TRegistre::EffacerErreur() {
    FWasError = false;
    FErrorMessage.clear();
}

// Keeps one message at a time: a new failure replaces the previous text.
void TRegistre::Erreur(const QString& message) {
    FWasError = true;
    FErrorMessage = message;
}

// Turns a platform code into readable text for LireMultiStr's message. A code outside the listed
// ones gets the generic text, and the number itself still appears because the caller passes it as
// well.
QString TRegistre::TexteErreur(int code) {
    switch (code) {
        case platform::REG_NOT_FOUND:
            return LoadResString(KxRegistre_RS_CodeIntrouvable);
        case platform::REG_ACCESS_DENIED:
            return LoadResString(KxRegistre_RS_CodeAccesRefuse);
        case platform::REG_INVALID_DATA:
            return LoadResString(KxRegistre_RS_CodeDonneesInvalides);
        case platform::REG_INVALID_NAME:
            return LoadResString(KxRegistre_RS_CodeNomInvalide);
        default:
            return LoadResString(KxRegistre_RS_CodeInconnu);
    }
}

// The default comes back when either the key or the value cannot be read, each with its own
// message. A value that exists but is empty counts as a successful read and is returned empty, not
// replaced by the default.
QString TRegistre::LireStr(Racines r, const QString& path, const QString& name, const QString& defaut) {
    EffacerErreur();
    const RegistryRoot root = Root(r == Racines::Machine);
    // Opening the key first separates a missing or refused path from a missing value, which
    // ReadString reports below.
    if (int rc = Registry::OpenKey(root, path); rc != platform::REG_OK) {
        Erreur(Format(LoadResString(KxRegistre_RS_EchecOuvertureClef), {path, rc}));
        return defaut;
    }
    QString value;
    if (int rc = Registry::ReadString(root, path, name, value); rc != platform::REG_OK) {
        Erreur(Format(LoadResString(KxRegistre_RS_LectureChaine), {path, name, rc}));
        return defaut;
    }
    return value;
}

int32_t TRegistre::LireInt(Racines r, const QString& path, const QString& name, int32_t defaut) {
    EffacerErreur();
    const RegistryRoot root = Root(r == Racines::Machine);
    if (int rc = Registry::OpenKey(root, path); rc != platform::REG_OK) {
        Erreur(Format(LoadResString(KxRegistre_RS_EchecOuvertureClef), {path, rc}));
        return defaut;
    }
    // Read into a local, so a failed read hands back the caller's default and not this zero.
    int32_t value = 0;
    if (Registry::ReadInteger(root, path, name, value) != platform::REG_OK) {
        Erreur(Format(LoadResString(KxRegistre_RS_ClefIntrouvable), {name, path}));
        return defaut;
    }
    return value;
}

// Returns the caller's own list by reference. On failure the list keeps its content, which
// therefore serves as the default; LireClefsMultiStr depends on this to chain two reads.
QStringList& TRegistre::LireMultiStr(Racines r, const QString& path, const QString& name,
                                     QStringList& liste) {
    EffacerErreur();
    const RegistryRoot root = Root(r == Racines::Machine);
    if (int rc = Registry::OpenKey(root, path); rc != platform::REG_OK) {
        Erreur(Format(LoadResString(KxRegistre_RS_EchecOuvertureClef), {path, rc}));
        return liste;
    }
    QStringList value;
    if (int rc = Registry::ReadMultiString(root, path, name, value); rc != platform::REG_OK) {
        Erreur(Format(LoadResString(KxRegistre_RS_LectureMultiChaine), {path, name, rc, TexteErreur(rc)}));
        return liste;
    }
    // Reached after a successful read only. Empty strings are dropped, so "a", "", "b" gives "a",
    // "b", and a value holding nothing but empty strings leaves the list empty.
    liste.clear();
    for (const QString& s : value)
        if (!s.isEmpty()) liste.append(s);
    return liste;
}

// Shared frame of the writers: the key is created before the callback stores the value, and a
// failed creation skips the callback. The callback receives the root and returns a platform code.
// It runs before this method returns, so the callers' lambdas can capture their arguments by
// reference. The template body is in this source file, so a caller in another file could not
// instantiate it.
template <typename Write>
void TRegistre::Ecrire(Racines r, const QString& path, const QString& name, Write&& write) {
    EffacerErreur();
    const RegistryRoot root = Root(r == Racines::Machine);
    if (int rc = Registry::CreateKey(root, path); rc != platform::REG_OK) {
        Erreur(Format(LoadResString(KxRegistre_RS_EchecCreationClef), {path, rc}));
        return;
    }
    if (write(root) != platform::REG_OK)
        Erreur(Format(LoadResString(KxRegistre_RS_EchecEcriture), {path, name}));
}

// The target is the key named by joining path and name with a backslash: path "A" and name "B"
// give "A\B".
void TRegistre::Detruire(Racines r, const QString& path, const QString& name) {
    EffacerErreur();
    const RegistryRoot root = Root(r == Racines::Machine);
    if (int rc = Registry::OpenKey(root, path); rc != platform::REG_OK) {
        Erreur(Format(LoadResString(KxRegistre_RS_EchecOuvertureClef), {path, rc}));
        return;
    }
    // An empty name would name the parent itself: nothing to delete.
    if (!name.isEmpty()) Registry::DeleteKey(root, path + u'\\' + name);
}

// With an empty default, a failed read and an empty value return the same string; FWasError tells
// them apart.
QString TRegistre::LireMachineClef(const QString& path, const QString& name, TypeRegistreAlternatif) {
    return LireStr(Racines::Machine, path, name, QString());
}
QString TRegistre::LireUserClef(const QString& path, const QString& name, TypeRegistreAlternatif) {
    return LireStr(Racines::User, path, name, QString());
}
QString TRegistre::LireMachineClefStr(const QString& name, const QString& defaut, TypeRegistreAlternatif) {
    return LireStr(Racines::Machine, FPath, name, defaut);
}
QString TRegistre::LireUserClefStr(const QString& name, const QString& defaut, TypeRegistreAlternatif) {
    return LireStr(Racines::User, FPath, name, defaut);
}
int32_t TRegistre::LireMachineClefInt(const QString& name, int32_t defaut, TypeRegistreAlternatif) {
    return LireInt(Racines::Machine, FPath, name, defaut);
}
int32_t TRegistre::LireUserClefInt(const QString& name, int32_t defaut, TypeRegistreAlternatif) {
    return LireInt(Racines::User, FPath, name, defaut);
}
QStringList& TRegistre::LireMachineClefMultiStr(const QString& name, QStringList& liste,
                                                TypeRegistreAlternatif) {
    return LireMultiStr(Racines::Machine, FPath, name, liste);
}
QStringList& TRegistre::LireUserClefMultiStr(const QString& name, QStringList& liste,
                                             TypeRegistreAlternatif) {
    return LireMultiStr(Racines::User, FPath, name, liste);
}

void TRegistre::EcrireMachineClef(const QString& path, const QString& name, const QString& value,
                                  TypeRegistreAlternatif) {
    // The path and name given to Ecrire create the key and fill the messages, while the lambda
    // names its own target, so both must stay the same.
    Ecrire(Racines::Machine, path, name,
           [&](RegistryRoot r) { return Registry::WriteString(r, path, name, value); });
}
void TRegistre::EcrireUserClef(const QString& path, const QString& name, const QString& value,
                               TypeRegistreAlternatif) {
    Ecrire(Racines::User, path, name,
           [&](RegistryRoot r) { return Registry::WriteString(r, path, name, value); });
}
void TRegistre::EcrireMachineClefStr(const QString& name, const QString& value, TypeRegistreAlternatif ra) {
    EcrireMachineClef(FPath, name, value, ra);
}
void TRegistre::EcrireUserClefStr(const QString& name, const QString& value, TypeRegistreAlternatif ra) {
    EcrireUserClef(FPath, name, value, ra);
}
void TRegistre::EcrireMachineClefInt(const QString& name, int32_t value, TypeRegistreAlternatif) {
    Ecrire(Racines::Machine, FPath, name,
           [&](RegistryRoot r) { return Registry::WriteInteger(r, FPath, name, value); });
}
void TRegistre::EcrireUserClefInt(const QString& name, int32_t value, TypeRegistreAlternatif) {
    Ecrire(Racines::User, FPath, name,
           [&](RegistryRoot r) { return Registry::WriteInteger(r, FPath, name, value); });
}
void TRegistre::EcrireMachineClefMultiStr(const QString& name, const QStringList& liste,
                                          TypeRegistreAlternatif) {
    Ecrire(Racines::Machine, FPath, name,
           [&](RegistryRoot r) { return Registry::WriteMultiString(r, FPath, name, liste); });
}
void TRegistre::EcrireUserClefMultiStr(const QString& name, const QStringList& liste,
                                       TypeRegistreAlternatif) {
    Ecrire(Racines::User, FPath, name,
           [&](RegistryRoot r) { return Registry::WriteMultiString(r, FPath, name, liste); });
}

void TRegistre::DetruireMachineClef(const QString& name, TypeRegistreAlternatif) {
    Detruire(Racines::Machine, FPath, name);
}
void TRegistre::DetruireUserClef(const QString& name, TypeRegistreAlternatif) {
    Detruire(Racines::User, FPath, name);
}
void TRegistre::DetruireMachineClef(const QString& path, const QString& name, TypeRegistreAlternatif) {
    Detruire(Racines::Machine, path, name);
}
void TRegistre::DetruireUserClef(const QString& path, const QString& name, TypeRegistreAlternatif) {
    Detruire(Racines::User, path, name);
}

// The inner read supplies the default of the outer one, so the root read last wins. With
// OLC_MachineUser, default "x" and machine value "m", the result is "m" when the user value is
// missing and "u" when the user has "u". The error state is that of the outer read.
QString TRegistre::LireClefsStr(const QString& name, const QString& defaut, TypeOrdreLectureClefs ordre) {
    if (ordre == OLC_MachineUser) return LireUserClefStr(name, LireMachineClefStr(name, defaut));
    return LireMachineClefStr(name, LireUserClefStr(name, defaut));
}

// Same nesting as LireClefsStr: a stored 0 under the winning root is a found value and hides the
// other root's number.
int32_t TRegistre::LireClefsInt(const QString& name, int32_t defaut, TypeOrdreLectureClefs ordre) {
    if (ordre == OLC_MachineUser) return LireUserClefInt(name, LireMachineClefInt(name, defaut));
    return LireMachineClefInt(name, LireUserClefInt(name, defaut));
}

QStringList& TRegistre::LireClefsMultiStr(const QString& name, QStringList& liste,
                                          TypeOrdreLectureClefs ordre) {
    // Both reads fill the same list. The second replaces it on success and leaves the first result
    // in place on failure, so the user's list wins here and the machine's list wins below; the two
    // lists are not merged.
    if (ordre == OLC_MachineUser) {
        LireMachineClefMultiStr(name, liste);
        return LireUserClefMultiStr(name, liste);
    }
    LireUserClefMultiStr(name, liste);
    return LireMachineClefMultiStr(name, liste);
}

// The two writes are independent: the machine write is attempted even if the user write failed,
// and a user value already written stays when the machine write is refused.
void TRegistre::EcrireClefsStr(const QString& name, const QString& value) {
    EcrireUserClefStr(name, value);
    EcrireMachineClefStr(name, value);
}

void TRegistre::EcrireClefsInt(const QString& name, int32_t value) {
    EcrireUserClefInt(name, value);
    EcrireMachineClefInt(name, value);
}

void TRegistre::EcrireClefsMultiStr(const QString& name, const QStringList& liste) {
    EcrireUserClefMultiStr(name, liste);
    EcrireMachineClefMultiStr(name, liste);
}

// Deletes under both roots, going on to the machine root whatever the outcome under the user root.
void TRegistre::DetruireClefs(const QString& name) {
    DetruireUserClef(name);
    DetruireMachineClef(name);
}

}  // namespace orv
