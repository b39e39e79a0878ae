// Language modules and language switching. A language module is a data file of
// translated texts, one per language; "Config.lng" says which module serves which
// locale and where modules are refreshed from. Loading a module asks the registered
// objects (the translation dictionary first of all) whether they accept it, attaches
// it to every code module as the place its texts are read from, then tells them the
// change is done. French is built in: without any module the program speaks French.
//
// Language module file (the one place its format is defined):
//   - UTF-8 text; a UTF-8 byte-order mark may open it;
//   - first line: the signature "KESTRANY-MODULE-LANGUE 1" (a file without it is not a
//     module and is never loaded);
//   - then named resources: a line "#RESSOURCE <NAME>" opens one, which runs up to the
//     line break before the next such line or to the end of the file; lines before
//     the first are comments. Names are compared without regard to case.
//   - the resource "CHAINES" holds the translations, entries written
//       <chaine cle="NameOfTheString">translated text</chaine>
//     with XML character entities in names and texts (see DictionnaireTraductions.h).
// A module is only ever read as data.
//
// "Config.lng" (in the modules folder): text in the ANSI code page, one key=value
// per line (CR LF, LF or CR). Keys: "fr-FR" (language-country), "fr" (language),
// "Defaut", each giving a module file name within the folder; "CheminMiseAJour", the
// http(s) address (ending with "/") modules are refreshed from, not read on the first
// line; "MenuChangementDeLangue=Visible" (not on the first line) allows the menu.
//
// Main thread only.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/ClasseNonInstanciable.h"
#include "foundation/runtime/Interface.h"
#include "foundation/runtime/ResourceString.h"

namespace orv {

class TCustomTraceur;

ORV_RESOURCESTRING(ChangementDeLangue_RS_ConfigIncorrect, u"Fichier Config.lng incorrect");
// Each module translates this one with its own locale name (for example "en-GB").
ORV_RESOURCESTRING(ChangementDeLangue_RS_LocaleModuleDeRessources, u"fr-FR");

// Opaque handle of a loaded data module or of a code module; 0 means none.
using TypeHandleModule = uintptr_t;

// Data modules loaded from files. Each load gives a new handle, which its owner frees.
class TModulesDeRessources : public TClasseNonInstanciable {
public:
    inline static const QByteArray Signature = "KESTRANY-MODULE-LANGUE 1";

    // 0 when the file cannot be read or is not a module.
    static TypeHandleModule ChargerCommeDonnees(const QString& ANomFichier);
    // False for an unknown handle or a code module's own handle (never freed here).
    static bool Liberer(TypeHandleModule AHandle);
    static int NombreCharges();  // data modules loaded and not freed
    // The bytes of a resource of a data module, or of a code module's own resources.
    // False when there is no such resource.
    static bool LireRessource(TypeHandleModule AHandle, const QString& ANom, QByteArray& AOctets);
};

// The code modules of the process: the program, and whatever registers itself with
// resources of its own (a "DRC" listing, say). Each has its own instance handle and the
// handle its texts are read from (its resource handle), which it owns: replacing it
// frees the previous one unless that is its own instance handle.
struct TypeModuleCode {
    TypeHandleModule Instance = 0;
    TypeHandleModule Ressources = 0;
};

class TModulesDeCode : public TClasseNonInstanciable {
public:
    static TypeHandleModule ModulePrincipal();  // the program itself, always first
    static TypeHandleModule Enregistrer(QHash<QString, QByteArray> ARessourcesPropres = {});
    // Frees its resource handle (unless its own). The program cannot be removed.
    static void Desenregistrer(TypeHandleModule AInstance);
    static void DefinirRessourcesPropres(TypeHandleModule AInstance, QHash<QString, QByteArray> ARessources);
    static std::vector<TypeModuleCode> Liste();                            // in registration order
    static TypeHandleModule HandleRessources(TypeHandleModule AInstance);  // 0 for an unknown module
    // Frees the previous resource handle unless it is the module's own.
    static void DefinirHandleRessources(TypeHandleModule AInstance, TypeHandleModule AHandle);
};

struct INotifiableChangementDeLangue : virtual IInterface {
    ORV_INTERFACE_ID("{6A839580-0498-4E00-B216-1882F1485993}");
    // True accepts the newly loaded module, false refuses it.
    virtual bool AvantChangementDeLangue(TypeHandleModule AModule) = 0;
    // The module is now attached to every code module.
    virtual void ApresChangementDeLangue(TypeHandleModule AModule) = 0;
};

// One language-module file.
class TModuleDeRessources {
public:
    TModuleDeRessources(const QString& ANomFichier, TCustomTraceur* ATraceur);
    TModuleDeRessources(const TModuleDeRessources&) = delete;
    TModuleDeRessources& operator=(const TModuleDeRessources&) = delete;
    ~TModuleDeRessources();  // frees the handle not handed over

    // Loads the file when no handle is held and answers the held handle (0 when it
    // cannot be loaded). With AAppelantProprietaire the caller owns the answer and the
    // next call loads the file again.
    TypeHandleModule Handle(bool AAppelantProprietaire);
    // Gives every code module a handle of this file as its resource handle.
    void AttacherATousLesModules();
    // Brings the file up to date from ACheminMiseAJour (an http(s) folder address):
    // the ".md5" digest first, then the module when it differs. The download is checked
    // (complete, a module, matching the digest served) in a temporary file that then
    // replaces the old one, so a failed transfer never leaves a damaged module.
    // Raises on a bad address or a transfer failure; answers true when the file is up
    // to date at the end. Credentials in the address are only sent over https.
    bool MettreAJourDepuis(const QString& ACheminMiseAJour);

    const QString& NomFichier() const { return FNomFichier; }

private:
    // The exchange of MettreAJourDepuis, without its traces of start and end.
    bool Telecharger(const QString& AAdresse, const QString& ANom);

    QString FNomFichier;
    TCustomTraceur* FTraceur;             // not owned; may be null
    TypeHandleModule FDernierHandle = 0;  // loaded, not yet handed over
};

class TListeNotifiables {
public:
    bool EstVide() const { return FListe.empty(); }
    bool Enregistrer(INotifiableChangementDeLangue* ANotifiable);
    bool Desenregistrer(INotifiableChangementDeLangue* ANotifiable);  // first occurrence
    bool ChargerModuleDeRessources(const QString& AFichierRessources, const QString& ACheminMiseAJour,
                                   TCustomTraceur* ATraceur);

private:
    std::vector<Ref<INotifiableChangementDeLangue>> FListe;  // in registration order
};

class TChangementDeLangue : public TClasseNonInstanciable {
public:
    static bool EnregistrerNotifiable(INotifiableChangementDeLangue* ANotifiable);
    static bool DesenregistrerNotifiable(INotifiableChangementDeLangue* ANotifiable);
    static bool MenuChangementDeLangueAutorise();
    // Loads, attaches and announces a module file (refreshing it first when
    // "Config.lng" gives an update location). False when it cannot be loaded or is
    // refused; nothing changes then.
    static bool ChargerModuleDeRessources(const QString& AFichierRessources, TCustomTraceur* ATraceur);
    // The same for the module of a locale (0: "Defaut" only); false without one.
    // Raises "Fichier Config.lng incorrect" as NomModulePourLaLocale.
    static bool ChargerModuleDeRessources(uint32_t ALocale, TCustomTraceur* ATraceur);
    // The full path of the locale's module, or empty when "Config.lng" is missing or
    // empty. The first line, in file order, whose key is the locale's ("fr-FR", "fr"
    // or "Defaut") and whose file is acceptable wins: with AAvecVerifPresenceDll the
    // file must exist or be fetchable (an update location is given). Names leaving
    // the folder are never acceptable. No acceptable line raises
    // "Fichier Config.lng incorrect".
    static QString NomModulePourLaLocale(uint32_t ALocale, bool AAvecVerifPresenceDll);

    // The folder of "Config.lng" and of the modules, ending with "/"; the program's
    // folder unless set (an empty text restores it). Setting it forgets the
    // "Config.lng" read so far.
    static QString DossierModules();
    static void DefinirDossierModules(const QString& ADossier);
};

using TImplChangementDeLangue = TChangementDeLangue;

}  // namespace orv
