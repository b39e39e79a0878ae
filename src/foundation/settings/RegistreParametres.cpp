/*
 * Reads and writes application settings in the registry at two levels: one accessor works on
 * explicit paths, the other on a key path it keeps itself. Between them, module functions share a
 * single accessor and a root path, both set up by InitialiserRegistre and dropped by
 * LibererRegistre. Session values, the list of recent bases and window placements go through that
 * shared accessor, so its error flag always describes the latest read or write. Code that checks
 * the flag must therefore do so before the next registry call. Window placement also relies on an
 * environment object that is registered separately.
 */
#include "foundation/settings/RegistreParametres.h"

#include <algorithm>
#include <memory>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "platform/Locale.h"
#include "platform/Registry.h"

namespace orv {

using platform::Registry;
using platform::RegistryRoot;

namespace {

// Zero selects the local machine; any other number selects the current user.
RegistryRoot RacineDe(int r) {
    return r == 0 ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser;
}
constexpr int Machine = 0;
constexpr int Utilisateur = 1;

// The Windows code a read answered when the value did not fit its buffer.
constexpr int ERROR_MORE_DATA = 234;

}  // namespace

// ---- objregistre::TRegistre ---------------------------------------------------------

namespace objregistre {

void TRegistre::Erreur(const QString& message) {
    fWasError = true;
    fErrorMessage = message;
}

// The error state is cleared first, so afterwards WasError speaks for this call alone. The key is
// created before the name and value are checked, so a refused value can still leave a new, empty
// key behind.
void TRegistre::Ecrire(int racine, const QString& Path, const QString& Key, const QString& Value) {
    fWasError = false;
    fErrorMessage.clear();
    // TailleTampon counts the terminating zero, so the longest accepted path is 16383 characters.
    // A longer one fails here without reaching the registry.
    if (Path.size() >= TailleTampon || Registry::CreateKey(RacineDe(racine), Path) != platform::REG_OK) {
        Erreur(Format(LoadResString(ObjRegistre_RS_EchecCreateKey), {Path}));
        return;
    }
    // Two bytes a character against a limit of 16383 bytes: 8191 characters take 16382 bytes and
    // pass, 8192 take 16384 and are refused. Lire applies the same limit, so what is written here
    // can be read back.
    if (Key.size() >= TailleTampon || int64_t(Value.size()) * 2 > DonneesMaxLues ||
        Registry::WriteString(RacineDe(racine), Path, Key, Value) != platform::REG_OK)
        Erreur(Format(LoadResString(KxRegistre_RS_EchecEcriture), {Path, Key}));
}

QString TRegistre::Lire(int racine, const QString& Path, const QString& Key) {
    fWasError = false;
    fErrorMessage.clear();
    // The key is opened, not created, so reading a missing path reports an error and leaves the
    // registry unchanged.
    if (Path.size() >= TailleTampon || Registry::OpenKey(RacineDe(racine), Path) != platform::REG_OK) {
        Erreur(Format(LoadResString(ObjRegistre_RS_EchecOpenKey), {Path}));
        return {};
    }
    QString valeur;
    // The size is tested on the full data, before the cut at the first zero character below.
    // Oversized data is reported with the same message as a missing value.
    if (Key.size() >= TailleTampon ||
        Registry::ReadString(RacineDe(racine), Path, Key, valeur) != platform::REG_OK ||
        int64_t(valeur.size()) * 2 > DonneesMaxLues) {
        Erreur(Format(LoadResString(KxRegistre_RS_ClefIntrouvable), {Key, Path}));
        return {};
    }
    // Registry text can carry its terminator or more data after it; only the part before the first
    // zero character is kept.
    const qsizetype zero = valeur.indexOf(QChar(0));
    return zero >= 0 ? valeur.left(zero) : valeur;
}

void TRegistre::EcrireClef(const QString& Path, const QString& Key, const QString& Value) {
    Ecrire(Machine, Path, Key, Value);
}
void TRegistre::EcrireUserClef(const QString& Path, const QString& Key, const QString& Value) {
    Ecrire(Utilisateur, Path, Key, Value);
}
QString TRegistre::LireClef(const QString& Path, const QString& Key) {
    return Lire(Machine, Path, Key);
}
QString TRegistre::LireUserClef(const QString& Path, const QString& Key) {
    return Lire(Utilisateur, Path, Key);
}

}  // namespace objregistre

// ---- The settings module ------------------------------------------------------------

int NombreBasesMemorisees = 0;

namespace {

std::unique_ptr<objregistre::TRegistre> g_registre;
QString g_racine;
TEnvironnementFenetres* g_environnement = nullptr;

// Needs no separator, because g_racine already ends with a backslash.
QString CleSession() {
    return g_racine + LoadResString(Registre_RS_Session);
}

// Position 1 gives "Base 1". These names are the stored format of the list, so changing them loses
// the lists already saved.
QString NomBase(int n) {
    return LoadResString(Registre_RS_Base) + QString::number(n);
}

// The file's extension: from the last "." of the name part, empty without one.
QString ExtensionDe(const QString& chemin) {
    const QString nom = TPath::NomFichier(chemin);
    const qsizetype point = nom.lastIndexOf(u'.');
    return point >= 0 ? nom.mid(point) : QString();
}

}  // namespace

// The order matters: reading the count needs both the root path and the accessor, and without the
// accessor its write back would be dropped. A stored count that is not a number makes this
// function throw, with the accessor already in place. Calling it again destroys the previous
// accessor, so pointers obtained from RegistreParametres must not be kept across calls.
void InitialiserRegistre(const TypeVersion& version, int maxBases) {
    const TypeVersion deux(version, 2);  // a missing second number counts as 0
    g_racine = LoadResString(Registre_RS_Racine) + version.NomApplication + u'\\' +
               deux.EnChaine(QStringLiteral(".")) + u'\\';
    g_registre = std::make_unique<objregistre::TRegistre>();
    LireNombreBasesMemorisees(maxBases);
}

// Pointers obtained from RegistreParametres become invalid here. NombreBasesMemorisees and the
// window environment keep their values.
void LibererRegistre() {
    g_registre.reset();
    g_racine.clear();
}

objregistre::TRegistre* RegistreParametres() {
    return g_registre.get();
}

QString RacineRegistre() {
    return g_racine;
}

void EcrireValeurSession(const QString& nom, const QString& texte) {
    if (g_registre) g_registre->EcrireClef(CleSession(), nom, texte);
}

// An empty machine value counts as absent and leads to the current user's root. That second read
// clears the error left by the first, so a value found only there is answered normally.
QString LireValeurSession(const QString& nom) {
    if (!g_registre) return {};
    QString r = g_registre->LireClef(CleSession(), nom);
    if (r.isEmpty()) r = g_registre->LireUserClef(CleSession(), nom);
    return g_registre->WasError() ? QString() : r;
}

QString LireBaseMemorisee(int n) {
    return LireValeurSession(NomBase(n));
}

// Shifts entries down one place at a time until it meets a free place, a failed read, an earlier
// copy of the path or position 20, then writes the path at 1. With A, B, C stored and C given: A
// goes to 2, B goes to 3 over the old C, and C goes to 1, leaving C, A, B. In a full list without
// the path, the entry at 20 drops out.
void MemoriserBase(const QString& chemin) {
    if (!g_registre) return;
    const QString cherche = AnsiLowerCase(chemin);
    QString porte;
    for (int i = 1;; ++i) {
        const QString c = LireBaseMemorisee(i);
        // Must be worked out before the write below, which resets the error state that this read
        // left.
        const bool arret = g_registre->WasError() || c.isEmpty() || AnsiLowerCase(c) == cherche;
        // The entry at i has already been read into c, so it can be overwritten with the one
        // carried from i - 1.
        if (i > 1) EcrireValeurSession(NomBase(i), porte);
        porte = c;
        if (arret || i >= NbMaxBasesMemorisees) break;
    }
    EcrireValeurSession(NomBase(1), chemin);
}

// The count does not limit the stored list, which MemoriserBase bounds with NbMaxBasesMemorisees.
void LireNombreBasesMemorisees(int max) {
    const QString t = LireValeurSession(LoadResString(Registre_RS_NombreBasesMemorisees));
    if (!t.isEmpty()) {
        bool ok = false;
        const int n = t.toInt(&ok, 10);
        // Thrown before the assignment, so both the current count and the stored text stay as they
        // were.
        if (!ok) throw EConvertError(SysConst_SInvalidInteger, {t});
        NombreBasesMemorisees = n;
    } else {
        // The shift halves and rounds down: a maximum of 9 gives 4.
        NombreBasesMemorisees = max >> 1;
    }
    EcrireNombreBasesMemorisees();
}

void EcrireNombreBasesMemorisees() {
    EcrireValeurSession(LoadResString(Registre_RS_NombreBasesMemorisees),
                        QString::number(NombreBasesMemorisees));
}

// A remembered path is kept when its extension matches, even if the file no longer exists, or when
// the file exists under another extension. Only a different extension together with a missing file
// turns it into a mask on its folder. The folder check that follows applies to paths and masks
// alike.
QString MasqueFichierDossierDerniereBase(const QString& extension, const QString& sousDossier,
                                         bool videSiRepli) {
    // Accepts "abc" and ".abc" alike; ExtensionDe keeps the dot, so the two can be compared
    // directly.
    const QString ext = extension.startsWith(u'.') ? extension : u'.' + extension;
    bool repli = false;
    QString r = LireBaseMemorisee(1);
    // The error flag still belongs to the read just above; another registry call in between would
    // change the outcome.
    if (!g_registre || g_registre->WasError()) {
        // sousDossier is joined as it stands, so the caller must supply its closing separator.
        r = DossierApplication() + sousDossier + u'*' + ext;
        repli = true;
    } else if (AnsiCompareText(ExtensionDe(r), ext) != 0 && !TFile::Exists(r)) {
        r = TPath::Dossier(r) + u'*' + ext;
        repli = true;
    }
    const QString dossier = TPath::Dossier(r);
    // Also catches a program subfolder that does not exist, and a path without a folder part.
    if (dossier.isEmpty() || !TDirectory::Exists(dossier)) {
        r = u'*' + ext;
        repli = true;
    }
    return repli && videSiRepli ? QString() : r;
}

// ---- Window placement ---------------------------------------------------------------

bool TRectangle::Dans(const TRectangle& autre) const {
    const TRectangle inter{std::max(Left, autre.Left), std::max(Top, autre.Top), std::min(Right, autre.Right),
                           std::min(Bottom, autre.Bottom)};
    return inter == *this;
}

// The previous pointer is handed back so that a caller can restore it later. As the object is not
// owned, it must be replaced or set to nullptr before it is destroyed.
TEnvironnementFenetres* DefinirEnvironnementFenetres(TEnvironnementFenetres* environnement) {
    return std::exchange(g_environnement, environnement);
}

namespace {

// Each element becomes one more key level: A and B give root + "Windows\A\B".
QString ClePlacement(const QStringList& chemin) {
    QString cle = g_racine + LoadResString(Registre_RS_Fenetres);
    for (const QString& element : chemin) cle += u'\\' + element;
    return cle;
}

// Only the position changes. The positions without a case of their own move the window to 0, 0,
// while poDesigned leaves it where it is.
void PlacerParDefaut(TFenetrePlacable& fenetre, TPosition defaut) {
    const TRectangle bureau = g_environnement ? g_environnement->Bureau() : TRectangle{};
    const TRectangle f = fenetre.Rectangle();
    // Centres on the primary screen: 1920 wide with a 600 wide window gives x = 660. Without an
    // environment the size is 0 and the result negative, which the callers raise to the desktop's
    // edge.
    auto centreEcran = [&](int& x, int& y) {
        const int l = g_environnement ? g_environnement->LargeurEcran() : 0;
        const int h = g_environnement ? g_environnement->HauteurEcran() : 0;
        x = (l - f.Width()) / 2;
        y = (h - f.Height()) / 2;
    };
    int x = 0, y = 0;
    switch (defaut) {
        case poDesigned:
            return;
        case poScreenCenter:
            centreEcran(x, y);
            // Keeps the top left corner on the desktop when the window is larger than the screen.
            // The bound is the desktop's own edge, which need not be 0.
            x = std::max(x, bureau.Left);
            y = std::max(y, bureau.Top);
            break;
        case poDesktopCenter:
            x = (bureau.Width() - f.Width()) / 2;
            y = (bureau.Height() - f.Height()) / 2;
            break;
        case poMainFormCenter:
        case poOwnerFormCenter: {
            TFenetrePlacable* ref = defaut == poOwnerFormCenter
                                        ? fenetre.Proprietaire()
                                        : (g_environnement ? g_environnement->FenetrePrincipale() : nullptr);
            // A window cannot be centred on itself, as would happen when the main window is placed
            // with poMainFormCenter; it is centred on the screen instead.
            if (ref && ref != &fenetre) {
                const TRectangle r = ref->Rectangle();
                x = r.Left + (r.Width() - f.Width()) / 2;
                y = r.Top + (r.Height() - f.Height()) / 2;
            } else {
                centreEcran(x, y);
            }
            x = std::max(x, bureau.Left);
            y = std::max(y, bureau.Top);
            break;
        }
        default:
            break;
    }
    fenetre.Deplacer(x, y);
}

}  // namespace

// The restored rectangle is stored even for a maximised window, so that it returns to its former
// size when the user restores it. The order of the fields must match the one
// RestaurerPositionFenetre reads.
void SauverPositionFenetre(TFenetrePlacable& fenetre, const QStringList& chemin, const QString& suffixe) {
    if (!g_registre) return;
    TPlacementFenetre p;
    if (!fenetre.LirePlacement(p)) return;
    const QString donnees = QStringLiteral("%1;%2;%3;%4;%5")
                                .arg(p.Maximise ? 1 : 0)
                                .arg(p.Normal.Top)
                                .arg(p.Normal.Left)
                                .arg(p.Normal.Bottom)
                                .arg(p.Normal.Right);
    g_registre->EcrireUserClef(ClePlacement(chemin), fenetre.NomClasse() + suffixe, donnees);
}

bool RestaurerPositionFenetre(TFenetrePlacable& fenetre, TPosition defaut, const QStringList& chemin,
                              const QString& suffixe) {
    if (!g_registre) return false;
    bool applique = false;
    const QString texte = g_registre->LireUserClef(ClePlacement(chemin), fenetre.NomClasse() + suffixe);
    TPlacementFenetre p;
    // The current placement is read first so that p is filled by the window before the saved
    // fields replace its state and rectangle.
    if (!g_registre->WasError() && fenetre.LirePlacement(p)) {
        // Empty parts are kept, so a missing number still counts towards the five and then fails
        // the conversion, instead of shifting the others.
        const QStringList parts = texte.split(u';', Qt::KeepEmptyParts);
        if (parts.size() == 5) {
            int v[5];
            bool ok = true;
            // Stops at the first part that is not a number; v is then only partly filled and is
            // read only when ok is true.
            for (int i = 0; i < 5 && ok; ++i) v[i] = parts[i].toInt(&ok, 10);
            if (ok) {
                // The text stores Top before Left, while TRectangle takes Left first.
                // "0;100;200;500;800" gives Left 200, Top 100, Right 800, Bottom 500, a window of
                // 600 by 400.
                const TRectangle r{v[2], v[1], v[4], v[3]};
                const TRectangle bureau = g_environnement ? g_environnement->Bureau() : TRectangle{};
                // A maximised window is accepted even if its restored rectangle is off the
                // desktop. Without an environment the desktop is empty, so an ordinary window with
                // a real size falls back to the default position.
                if (v[0] == 1 || r.Dans(bureau)) {
                    p.Maximise = v[0] != 0;
                    p.Normal = r;
                    applique = fenetre.AppliquerPlacement(p);
                }
            }
        }
    }
    // Reached for a missing or malformed text, a rectangle off the desktop and a placement the
    // window refused alike.
    if (!applique) PlacerParDefaut(fenetre, defaut);
    return applique;
}

// ---- vclregis::TRegistre -------------------------------------------------------------

namespace vclregis {

void TRegistre::Erreur(const QString& message) {
    FWasError = true;
    FErrorMessage = message;
}

// Starts the reads and deletions: it resets the error state and requires the key to exist. On
// failure the message carries the registry's code and the caller stops.
bool TRegistre::Ouvrir(int racine) {
    FWasError = false;
    FErrorMessage.clear();
    const int code = Registry::OpenKey(RacineDe(racine), FRacine);
    if (code != platform::REG_OK)
        Erreur(Format(LoadResString(KxRegistre_RS_EchecOuvertureClef), {FRacine, code}));
    return code == platform::REG_OK;
}

// The counterpart for writes, which creates the key when it is missing.
bool TRegistre::Creer(int racine) {
    FWasError = false;
    FErrorMessage.clear();
    const int code = Registry::CreateKey(RacineDe(racine), FRacine);
    if (code != platform::REG_OK)
        Erreur(Format(LoadResString(KxRegistre_RS_EchecCreationClef), {FRacine, code}));
    return code == platform::REG_OK;
}

QString TRegistre::LireChaine(int racine, const QString& nom, const QString& defaut) {
    if (!Ouvrir(racine)) return defaut;
    QString valeur;
    int code = Registry::ReadString(RacineDe(racine), FRacine, nom, valeur);
    // At two bytes a character, 127 characters (254 bytes) pass and 128 (256 bytes) do not. An
    // oversized text is thus reported with code 234 and replaced by the default, not truncated.
    if (code == platform::REG_OK && int64_t(valeur.size()) * 2 > DonneesMaxChaine) code = ERROR_MORE_DATA;
    if (code != platform::REG_OK) {
        Erreur(Format(LoadResString(VCLRegis_RS_LectureChaine), {FRacine, nom, code}));
        return defaut;
    }
    const qsizetype zero = valeur.indexOf(QChar(0));
    return zero >= 0 ? valeur.left(zero) : valeur;
}

int32_t TRegistre::LireEntier(int racine, const QString& nom, int32_t defaut) {
    if (!Ouvrir(racine)) return defaut;
    int32_t valeur = 0;
    if (Registry::ReadInteger(RacineDe(racine), FRacine, nom, valeur) != platform::REG_OK) {
        Erreur(Format(LoadResString(KxRegistre_RS_ClefIntrouvable), {nom, FRacine}));
        return defaut;
    }
    return valeur;
}

// The key is created before the length is checked, so a refused text can still leave the key in
// place.
void TRegistre::EcrireChaine(int racine, const QString& nom, const QString& valeur) {
    if (!Creer(racine)) return;
    // A string that a read could not take back is refused rather than stored.
    if (int64_t(valeur.size()) * 2 > DonneesMaxChaine ||
        Registry::WriteString(RacineDe(racine), FRacine, nom, valeur) != platform::REG_OK)
        Erreur(Format(LoadResString(KxRegistre_RS_EchecEcriture), {FRacine, nom}));
}

void TRegistre::EcrireEntier(int racine, const QString& nom, int32_t valeur) {
    if (!Creer(racine)) return;
    if (Registry::WriteInteger(RacineDe(racine), FRacine, nom, valeur) != platform::REG_OK)
        Erreur(Format(LoadResString(KxRegistre_RS_EchecEcriture), {FRacine, nom}));
}

// The key is opened first, so a missing Racine is reported as an error even when the sub-key name
// is empty.
void TRegistre::Detruire(int racine, const QString& sousClef) {
    if (!Ouvrir(racine)) return;
    if (sousClef.isEmpty()) return;  // never the key itself
    Registry::DeleteKey(RacineDe(racine), FRacine + u'\\' + sousClef);
}

QString TRegistre::LireChaineMachine(const QString& nom, const QString& defaut, TypeRegistreAlternatif) {
    return LireChaine(Machine, nom, defaut);
}
QString TRegistre::LireChaineUtilisateur(const QString& nom, const QString& defaut, TypeRegistreAlternatif) {
    return LireChaine(Utilisateur, nom, defaut);
}
int32_t TRegistre::LireEntierMachine(const QString& nom, int32_t defaut, TypeRegistreAlternatif) {
    return LireEntier(Machine, nom, defaut);
}
int32_t TRegistre::LireEntierUtilisateur(const QString& nom, int32_t defaut, TypeRegistreAlternatif) {
    return LireEntier(Utilisateur, nom, defaut);
}
void TRegistre::EcrireChaineMachine(const QString& nom, const QString& valeur, TypeRegistreAlternatif) {
    EcrireChaine(Machine, nom, valeur);
}
void TRegistre::EcrireChaineUtilisateur(const QString& nom, const QString& valeur, TypeRegistreAlternatif) {
    EcrireChaine(Utilisateur, nom, valeur);
}
void TRegistre::EcrireEntierMachine(const QString& nom, int32_t valeur, TypeRegistreAlternatif) {
    EcrireEntier(Machine, nom, valeur);
}
void TRegistre::EcrireEntierUtilisateur(const QString& nom, int32_t valeur, TypeRegistreAlternatif) {
    EcrireEntier(Utilisateur, nom, valeur);
}
void TRegistre::DetruireClefMachine(const QString& sousClef, TypeRegistreAlternatif) {
    Detruire(Machine, sousClef);
}
void TRegistre::DetruireClefUtilisateur(const QString& sousClef, TypeRegistreAlternatif) {
    Detruire(Utilisateur, sousClef);
}

// The inner read runs first and its answer serves as default for the outer one. With
// OLC_MachineUser, "a" in the machine root and nothing for the user, the answer is "a", yet
// WasError is true because it describes only the last root read.
QString TRegistre::LireChaine(const QString& nom, const QString& defaut, TypeOrdreLectureClefs ordre) {
    switch (ordre) {
        case OLC_MachineUser:
            return LireChaine(Utilisateur, nom, LireChaine(Machine, nom, defaut));
        case OLC_UserMachine:
            return LireChaine(Machine, nom, LireChaine(Utilisateur, nom, defaut));
    }
    return defaut;
}

int32_t TRegistre::LireEntier(const QString& nom, int32_t defaut, TypeOrdreLectureClefs ordre) {
    switch (ordre) {
        case OLC_MachineUser:
            return LireEntier(Utilisateur, nom, LireEntier(Machine, nom, defaut));
        case OLC_UserMachine:
            return LireEntier(Machine, nom, LireEntier(Utilisateur, nom, defaut));
    }
    return defaut;
}

// Both roots are attempted even if the first fails. The second write resets the error state, so
// WasError then tells only about the machine root.
void TRegistre::EcrireChaine(const QString& nom, const QString& valeur) {
    EcrireChaine(Utilisateur, nom, valeur);
    EcrireChaine(Machine, nom, valeur);
}

void TRegistre::EcrireEntier(const QString& nom, int32_t valeur) {
    EcrireEntier(Utilisateur, nom, valeur);
    EcrireEntier(Machine, nom, valeur);
}

// The machine root is still tried when the user's key cannot be opened, and the error state left
// is that of the machine root.
void TRegistre::DetruireClef(const QString& sousClef) {
    Detruire(Utilisateur, sousClef);
    Detruire(Machine, sousClef);
}

}  // namespace vclregis

}  // namespace orv
