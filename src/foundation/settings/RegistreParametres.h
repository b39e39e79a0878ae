// Registry settings, over the settings registry (platform/Registry.h):
//
// - objregistre::TRegistre: string values read and written by path and value name in
//   the local-machine or the current-user root;
// - the settings module: one process-wide object under the root key
//   "Software\Kestrany\<application>\<major>.<minor>\" holding the "Session" values,
//   the list of recently opened bases and the saved placement of windows;
// - vclregis::TRegistre: a component that reads and writes strings and integers under
//   its key path Racine, in either root or both in a given order; the server keeps its
//   connection settings and trace levels with it.
//
// Nothing here raises on a registry failure: the error state (WasError, ErrorMessage)
// records it and reads answer an empty text or the caller's default.
//
// Lengths: a registry value is read into a bounded buffer (ObjRegistre: 16 383 bytes of
// data, VCLRegis strings: 255 bytes, two bytes a character). A write that could not be
// read back whole is refused with the write error rather than stored.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "foundation/runtime/ResourceString.h"
#include "foundation/runtime/Version.h"
#include "foundation/settings/KxRegistre.h"

namespace orv {

// The other messages are the registry accessor's (KxRegistre.h).
ORV_RESOURCESTRING(ObjRegistre_RS_EchecCreateKey, u"CreateKey failed for path \"%s\"");
ORV_RESOURCESTRING(ObjRegistre_RS_EchecOpenKey, u"OpenKey failed for path \"%s\"");

ORV_RESOURCESTRING(VCLRegis_RS_LectureChaine,
                   u"Impossible de lire la valeur chaîne de la clé \"%s\\%s\". Erreur #%d");

ORV_RESOURCESTRING(Registre_RS_Racine, u"Software\\Kestrany\\");
ORV_RESOURCESTRING(Registre_RS_Session, u"Session");
ORV_RESOURCESTRING(Registre_RS_Fenetres, u"Windows");
ORV_RESOURCESTRING(Registre_RS_Base, u"Base ");
ORV_RESOURCESTRING(Registre_RS_NombreBasesMemorisees, u"NombreBasesMemorisees");

namespace objregistre {

// String values by path and name. Each operation first clears the error state.
class TRegistre {
public:
    static constexpr int TailleTampon = 16384;  // characters of a path, name or written value, zero included
    static constexpr int DonneesMaxLues = 16383;  // bytes of value data a read accepts

    TRegistre() = default;

    // Local-machine root.
    void EcrireClef(const QString& Path, const QString& Key, const QString& Value);
    QString LireClef(const QString& Path, const QString& Key);  // empty on failure
    // Current-user root.
    void EcrireUserClef(const QString& Path, const QString& Key, const QString& Value);
    QString LireUserClef(const QString& Path, const QString& Key);

    bool WasError() const { return fWasError; }
    const QString& ErrorMessage() const { return fErrorMessage; }

private:
    void Ecrire(int racine, const QString& Path, const QString& Key, const QString& Value);
    QString Lire(int racine, const QString& Path, const QString& Key);
    void Erreur(const QString& message);

    bool fWasError = false;  // the last operation failed
    QString fErrorMessage;   // its text; empty after creation
};

}  // namespace objregistre

// ---- The settings module ---------------------------------------------------------

inline constexpr int NbMaxBasesMemorisees = 20;

// The number of recent bases that menus show.
extern int NombreBasesMemorisees;

// Creates the process's settings object under the root key of the version (name and
// first two numbers), then reads NombreBasesMemorisees (default: half the maximum).
void InitialiserRegistre(const TypeVersion& version, int maxBases);
void LibererRegistre();
// The settings object; nullptr outside InitialiserRegistre .. LibererRegistre.
objregistre::TRegistre* RegistreParametres();
// "Software\Kestrany\<name>\<major>.<minor>\"; empty before InitialiserRegistre.
QString RacineRegistre();

// "Session" values: written to the local-machine root, read there first then from the
// current user's. Without the settings object, writes do nothing and reads answer empty.
void EcrireValeurSession(const QString& nom, const QString& texte);
QString LireValeurSession(const QString& nom);
// The base remembered at position n (1 = most recent); empty when absent.
QString LireBaseMemorisee(int n);
// Puts the path at the head of the list of recent bases (at most 20), removing an
// earlier copy of it (same path without regard to letter case).
void MemoriserBase(const QString& chemin);
// Sets NombreBasesMemorisees from the stored value (default: max / 2) and writes it
// back. A stored text that is not a number raises EConvertError.
void LireNombreBasesMemorisees(int max);
void EcrireNombreBasesMemorisees();
// The last base's path, or a file mask for a file dialog when it is gone: its folder
// + "*" + ext, the program's folder + sous-dossier + "*" + ext without any remembered
// base, or "*" + ext. With videSiRepli, the masks are answered as an empty text.
QString MasqueFichierDossierDerniereBase(const QString& extension, const QString& sousDossier,
                                         bool videSiRepli);

// ---- Window placement ------------------------------------------------------------

// A rectangle in screen pixels; Right and Bottom lie just outside it.
struct TRectangle {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRectangle&) const = default;
    // Whether it lies wholly within `autre` (its intersection with it is itself).
    bool Dans(const TRectangle& autre) const;
};

struct TPlacementFenetre {
    bool Maximise = false;  // shown maximised
    TRectangle Normal;      // the restored rectangle
};

// Where a window goes when no saved placement applies.
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

// What the placement operations need of a window; the view supplies it.
class TFenetrePlacable {
public:
    virtual ~TFenetrePlacable() = default;
    virtual QString NomClasse() const = 0;
    // The current placement; false when the platform cannot give it.
    virtual bool LirePlacement(TPlacementFenetre& placement) const = 0;
    // False when the platform refused it.
    virtual bool AppliquerPlacement(const TPlacementFenetre& placement) = 0;
    virtual TRectangle Rectangle() const = 0;
    // Moves the window, keeping its size.
    virtual void Deplacer(int x, int y) = 0;
    // The owner when it is a window; nullptr otherwise.
    virtual TFenetrePlacable* Proprietaire() const { return nullptr; }
};

// The screen and the application's windows, as the view sees them.
class TEnvironnementFenetres {
public:
    virtual ~TEnvironnementFenetres() = default;
    virtual TRectangle Bureau() const = 0;  // the desktop: every screen together
    virtual int LargeurEcran() const = 0;   // the primary screen
    virtual int HauteurEcran() const = 0;
    virtual TFenetrePlacable* FenetrePrincipale() const = 0;  // nullptr when none
};

// Sets the environment the placement operations use (not owned); answers the previous
// one. Without one, the desktop is empty and there is no main window.
TEnvironnementFenetres* DefinirEnvironnementFenetres(TEnvironnementFenetres* environnement);

// Stores "M;Top;Left;Bottom;Right" under root + "Windows\<chemin...>", named after the
// window's class + suffix, in the current user's root. Nothing without the settings
// object or the window's placement.
void SauverPositionFenetre(TFenetrePlacable& fenetre, const QStringList& chemin, const QString& suffixe);
// Applies the saved placement when it is well formed and maximised or wholly on the
// desktop; otherwise places the window by `defaut`, keeping its size. Answers whether
// the saved placement was applied; false, doing nothing, without the settings object.
bool RestaurerPositionFenetre(TFenetrePlacable& fenetre, TPosition defaut, const QStringList& chemin,
                              const QString& suffixe);

// ---- The registry component ------------------------------------------------------

namespace vclregis {

class TRegistre : public QObject {
public:
    static constexpr int DonneesMaxChaine = 255;  // bytes of string data a read accepts

    explicit TRegistre(QObject* proprietaire = nullptr) : QObject(proprietaire) {}

    const QString& Racine() const { return FRacine; }
    void SetRacine(const QString& racine) { FRacine = racine; }
    bool WasError() const { return FWasError; }
    const QString& ErrorMessage() const { return FErrorMessage; }

    QString LireChaineMachine(const QString& nom, const QString& defaut,
                              TypeRegistreAlternatif vue = RA_Defaut);
    QString LireChaineUtilisateur(const QString& nom, const QString& defaut,
                                  TypeRegistreAlternatif vue = RA_Defaut);
    int32_t LireEntierMachine(const QString& nom, int32_t defaut, TypeRegistreAlternatif vue = RA_Defaut);
    int32_t LireEntierUtilisateur(const QString& nom, int32_t defaut, TypeRegistreAlternatif vue = RA_Defaut);
    void EcrireChaineMachine(const QString& nom, const QString& valeur,
                             TypeRegistreAlternatif vue = RA_Defaut);
    void EcrireChaineUtilisateur(const QString& nom, const QString& valeur,
                                 TypeRegistreAlternatif vue = RA_Defaut);
    void EcrireEntierMachine(const QString& nom, int32_t valeur, TypeRegistreAlternatif vue = RA_Defaut);
    void EcrireEntierUtilisateur(const QString& nom, int32_t valeur, TypeRegistreAlternatif vue = RA_Defaut);
    // Deletes the sub-key of Racine; a failure of the deletion itself is not reported.
    void DetruireClefMachine(const QString& sousClef, TypeRegistreAlternatif vue = RA_Defaut);
    void DetruireClefUtilisateur(const QString& sousClef, TypeRegistreAlternatif vue = RA_Defaut);

    // Both roots in the order given, each read taking the previous answer as its
    // default: the root read last wins. Any other order answers the default.
    QString LireChaine(const QString& nom, const QString& defaut, TypeOrdreLectureClefs ordre);
    int32_t LireEntier(const QString& nom, int32_t defaut, TypeOrdreLectureClefs ordre);
    // The current user's root, then the local machine's.
    void EcrireChaine(const QString& nom, const QString& valeur);
    void EcrireEntier(const QString& nom, int32_t valeur);
    void DetruireClef(const QString& sousClef);

private:
    QString LireChaine(int racine, const QString& nom, const QString& defaut);
    int32_t LireEntier(int racine, const QString& nom, int32_t defaut);
    void EcrireChaine(int racine, const QString& nom, const QString& valeur);
    void EcrireEntier(int racine, const QString& nom, int32_t valeur);
    void Detruire(int racine, const QString& sousClef);
    bool Ouvrir(int racine);
    bool Creer(int racine);
    void Erreur(const QString& message);

    QString FRacine;         // key path under which values are read and written
    bool FWasError = false;  // the last primitive operation failed
    QString FErrorMessage;   // its text, empty when none
};

}  // namespace vclregis

}  // namespace orv
