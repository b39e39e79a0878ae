// Registry accessor: reads and writes string, 32-bit and multi-string values of the
// settings registry under the local-machine or the current-user root, and combined
// operations that consult both roots in a given order.
//
// No operation raises: each first clears the error state and, on failure, records the
// message (ErrorMessage) and sets WasError; reads then answer their default. A value
// reads back whole whatever its length.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "foundation/runtime/ResourceString.h"

namespace orv {

// Registry view. The settings registry has one view: the three values behave alike and
// remain for the callers that name a view.
enum TypeRegistreAlternatif { RA_Defaut, RA_Registre32, RA_Registre64 };

// Reading order of the combined reads: the root read last wins when it holds the value. A
// byte, so that any order a caller passes is a value (an unknown one reads the default).
enum TypeOrdreLectureClefs : uint8_t { OLC_MachineUser, OLC_UserMachine };

ORV_RESOURCESTRING(KxRegistre_RS_EchecOuvertureClef,
                   u"Échec à l'ouverture de la clé de registre \"%s\". Erreur #%d");
ORV_RESOURCESTRING(KxRegistre_RS_LectureChaine,
                   u"Impossible de lire la valeur chaîne de la clé \"%s\\\\%s\". Erreur #%d");
ORV_RESOURCESTRING(KxRegistre_RS_ClefIntrouvable, u"Key \"%s\" not found in path \"%s\"");
ORV_RESOURCESTRING(KxRegistre_RS_LectureMultiChaine,
                   u"Erreur en lisant la valeur (multi-chaînes) de la clé \"%s/%s\". Erreur #%d : %s");
ORV_RESOURCESTRING(KxRegistre_RS_EchecCreationClef,
                   u"Échec de création de la clé de registre \"%s\". Erreur #%d");
ORV_RESOURCESTRING(KxRegistre_RS_EchecEcriture, u"RegSetValueEx failed for path \"%s\" key \"%s\"");
// Texts of the registry's status codes.
ORV_RESOURCESTRING(KxRegistre_RS_CodeIntrouvable, u"La clé ou la valeur est introuvable.");
ORV_RESOURCESTRING(KxRegistre_RS_CodeAccesRefuse, u"Accès refusé.");
ORV_RESOURCESTRING(KxRegistre_RS_CodeDonneesInvalides, u"Les données ne sont pas valides.");
ORV_RESOURCESTRING(KxRegistre_RS_CodeNomInvalide, u"Le nom est incorrect.");
ORV_RESOURCESTRING(KxRegistre_RS_CodeInconnu, u"Erreur inconnue.");

class TRegistre {
public:
    TRegistre() = default;

    // Key path used by the operations that take no path.
    const QString& Racine() const { return FPath; }
    void SetRacine(const QString& racine) { FPath = racine; }
    bool WasError() const { return FWasError; }
    const QString& ErrorMessage() const { return FErrorMessage; }

    // String value of the given key path; empty when unreadable.
    QString LireMachineClef(const QString& path, const QString& name, TypeRegistreAlternatif ra = RA_Defaut);
    QString LireUserClef(const QString& path, const QString& name, TypeRegistreAlternatif ra = RA_Defaut);
    // Values under Racine; the default when unreadable.
    QString LireMachineClefStr(const QString& name, const QString& defaut,
                               TypeRegistreAlternatif ra = RA_Defaut);
    QString LireUserClefStr(const QString& name, const QString& defaut,
                            TypeRegistreAlternatif ra = RA_Defaut);
    int32_t LireMachineClefInt(const QString& name, int32_t defaut, TypeRegistreAlternatif ra = RA_Defaut);
    int32_t LireUserClefInt(const QString& name, int32_t defaut, TypeRegistreAlternatif ra = RA_Defaut);
    // Fills the list with the non-empty parts of the value and answers it; the list is
    // left unchanged when the value is unreadable.
    QStringList& LireMachineClefMultiStr(const QString& name, QStringList& liste,
                                         TypeRegistreAlternatif ra = RA_Defaut);
    QStringList& LireUserClefMultiStr(const QString& name, QStringList& liste,
                                      TypeRegistreAlternatif ra = RA_Defaut);

    // Writes create the key path when missing.
    void EcrireMachineClef(const QString& path, const QString& name, const QString& value,
                           TypeRegistreAlternatif ra = RA_Defaut);
    void EcrireUserClef(const QString& path, const QString& name, const QString& value,
                        TypeRegistreAlternatif ra = RA_Defaut);
    void EcrireMachineClefStr(const QString& name, const QString& value,
                              TypeRegistreAlternatif ra = RA_Defaut);
    void EcrireUserClefStr(const QString& name, const QString& value, TypeRegistreAlternatif ra = RA_Defaut);
    void EcrireMachineClefInt(const QString& name, int32_t value, TypeRegistreAlternatif ra = RA_Defaut);
    void EcrireUserClefInt(const QString& name, int32_t value, TypeRegistreAlternatif ra = RA_Defaut);
    void EcrireMachineClefMultiStr(const QString& name, const QStringList& liste,
                                   TypeRegistreAlternatif ra = RA_Defaut);
    void EcrireUserClefMultiStr(const QString& name, const QStringList& liste,
                                TypeRegistreAlternatif ra = RA_Defaut);

    // Deletes the sub-key of that name (with everything below it) under Racine, or under
    // the given path. A failure to delete is not reported; a failure to open the parent is.
    void DetruireMachineClef(const QString& name, TypeRegistreAlternatif ra = RA_Defaut);
    void DetruireUserClef(const QString& name, TypeRegistreAlternatif ra = RA_Defaut);
    void DetruireMachineClef(const QString& path, const QString& name, TypeRegistreAlternatif ra = RA_Defaut);
    void DetruireUserClef(const QString& path, const QString& name, TypeRegistreAlternatif ra = RA_Defaut);

    // Both roots in the given order, each read taking the previous result as its default.
    QString LireClefsStr(const QString& name, const QString& defaut, TypeOrdreLectureClefs ordre);
    int32_t LireClefsInt(const QString& name, int32_t defaut, TypeOrdreLectureClefs ordre);
    QStringList& LireClefsMultiStr(const QString& name, QStringList& liste, TypeOrdreLectureClefs ordre);
    // The current user's root first, then the local machine's.
    void EcrireClefsStr(const QString& name, const QString& value);
    void EcrireClefsInt(const QString& name, int32_t value);
    void EcrireClefsMultiStr(const QString& name, const QStringList& liste);
    void DetruireClefs(const QString& name);

    // Text of a registry status code, as shown in the multi-string read error.
    static QString TexteErreur(int code);

private:
    enum class Racines { Machine, User };
    void EffacerErreur();
    void Erreur(const QString& message);
    QString LireStr(Racines r, const QString& path, const QString& name, const QString& defaut);
    int32_t LireInt(Racines r, const QString& path, const QString& name, int32_t defaut);
    QStringList& LireMultiStr(Racines r, const QString& path, const QString& name, QStringList& liste);
    template <typename Write>
    void Ecrire(Racines r, const QString& path, const QString& name, Write&& write);
    void Detruire(Racines r, const QString& path, const QString& name);

    QString FPath;           // Racine
    bool FWasError = false;  // the last operation failed
    QString FErrorMessage;   // its message, empty when none
};

}  // namespace orv
