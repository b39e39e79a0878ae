// The translation dictionary: the texts of the current language by resource-string
// name, which LoadResString asks (see InstallerTraductions). It is built from the
// "CHAINES" resource of the language module in use and completed from DRC listings;
// it follows language changes, preparing its new table when a module is proposed and
// switching to it when the change is confirmed.
//
// "CHAINES": UTF-8 text of entries <chaine cle="Name">text</chaine>; only the markers
// cle=" , "> and </chaine> count, XML character entities are decoded in names and
// texts, and a name met twice keeps its first text.
//
// DRC listing (a file named with DefinirNomFichierDRC, or the "DRC" resource of a code
// module): Windows-1252 text unless a byte-order mark says otherwise, made of lines
// "#define Name 12345" (a five-digit identifier), then a string table of lines
// TAB Name "," TAB [L] "text" in the same order, where \r, \n, \xHHHH and \<c> stand
// for CR, LF, that character and <c>. It binds names to identifiers within their module
// and gives the source text of names the module does not translate. A name defined
// twice raises "Chaîne de ressource dupliquée <name>".
//
// Names are found regardless of letter case. Every operation of the dictionary holds
// its lock, so lookups are safe from any thread.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "foundation/application/ChangementDeLangue.h"
#include "foundation/runtime/ObjetInterfacable.h"

namespace orv {

ORV_RESOURCESTRING(DictionnaireTraductions_RS_ChaineDupliquee, u"Chaîne de ressource dupliquée ");
ORV_RESOURCESTRING(DictionnaireTraductions_RS_InstallationIncorrecte,
                   u"Installation incorrecte : impossible de charger le module de ressources.");
ORV_RESOURCESTRING(DictionnaireTraductions_RS_CompteurReferences,
                   u"Le compteur de références de Txt_('%0:s') est %1:d");

class TTraduction {
public:
    QString FCle;                  // the name as first read
    int32_t FIdRessource = 0;      // 0 while unbound
    TypeHandleModule FModule = 0;  // 0 while unbound
    QString FValeur;
};

struct TypeCleParIdRessourceEtModule {
    int32_t IdRessource = 0;
    TypeHandleModule Module = 0;
    bool operator==(const TypeCleParIdRessourceEtModule&) const = default;
};
struct HacherCleParIdRessourceEtModule {
    size_t operator()(const TypeCleParIdRessourceEtModule& c) const noexcept {
        return std::hash<uint64_t>()((uint64_t(uint32_t(c.IdRessource)) << 32) ^ c.Module);
    }
};

struct IPersonnalisationTraductions : virtual IInterface {
    ORV_INTERFACE_ID("{A35DF146-8576-4B6C-9356-0EA39E5B0831}");
    virtual void PersonnaliserTraduction(QString& ATexte) = 0;
};

class TTableTraductions {
public:
    // False, changing nothing, when the name (any case) is present.
    bool CreerTraduction(const QString& ACle, int32_t AIdRessource, TypeHandleModule AModule,
                         const QString& AValeur);
    // Binds the entry to a new (identifier, module) pair.
    void ModifierTraduction(TTraduction* AArticleTraduction, int32_t AIdRessource, TypeHandleModule AModule);
    int NombreArticles() const { return int(FDictParCle.size()); }
    TTraduction* ChercherTraduction(const QString& ACle) const;  // nullptr when absent
    TTraduction* ChercherTraduction(int32_t AIdRessource, TypeHandleModule AModule) const;
    void PersonnaliserTraductions(IPersonnalisationTraductions* APersonnalisation);
    // Traces every text held elsewhere too (a developer's check; nothing calls it).
    void VerifierCompteursDeReferences(TCustomTraceur* ATraceur) const;

private:
    std::unordered_map<QString, std::unique_ptr<TTraduction>> FDictParCle;  // key: the name in lower case
    // Bound entries only.
    std::unordered_map<TypeCleParIdRessourceEtModule, TTraduction*, HacherCleParIdRessourceEtModule>
        FDictParIdRessource;
};

// Table builders, shared by the dictionary and its tests.
void ChargerChaines(TypeHandleModule AModule, TTableTraductions& ATable);
void AnalyserDRC(TTableTraductions& ATable, const QString& ATexteDRC, TypeHandleModule AModule);

struct IDictionnaireTraductions : virtual INotifiableChangementDeLangue {
    ORV_INTERFACE_ID("{78D992CA-0BA9-4117-9B85-4B7B3A511AAF}");
    virtual QString TraductionParCle(const QString& ACle) = 0;  // empty when unknown
    virtual QString TraductionParIdRessource(int32_t AIdRessource, TypeHandleModule AModule) = 0;
    virtual void PersonnaliserTraductions(IPersonnalisationTraductions* APersonnalisation) = 0;
    // A language module is in use and carries the marks of a complete one.
    virtual bool ModuleDeRessourcesValide() = 0;
};

class TDictionnaireTraductions : public TObjetInterfacable, public IDictionnaireTraductions {
    ORV_INTERFACES(TObjetInterfacable, INotifiableChangementDeLangue, IDictionnaireTraductions)
public:
    // Reads the texts of the program's current resource module, then the DRC sources.
    // Raises what the reading raises (a missing DRC file, a duplicate name).
    explicit TDictionnaireTraductions(const QString& ANomFichierDRC);

    // A module without translations is refused.
    bool AvantChangementDeLangue(TypeHandleModule AModule) override;
    void ApresChangementDeLangue(TypeHandleModule AModule) override;
    QString TraductionParCle(const QString& ACle) override;
    QString TraductionParIdRessource(int32_t AIdRessource, TypeHandleModule AModule) override;
    void PersonnaliserTraductions(IPersonnalisationTraductions* APersonnalisation) override;
    bool ModuleDeRessourcesValide() override;

private:
    void ChargerDRC(TTableTraductions& ATable);

    std::recursive_mutex FVerrou;  // guards every field below
    std::unique_ptr<TTableTraductions> FTableCourante;
    std::unique_ptr<TTableTraductions> FTableEnAttente;  // a change proposed, not yet confirmed
    TypeHandleModule FModuleTable = 0;
    TypeHandleModule FModuleEnAttente = 0;
    QString FNomFichierDRCDictionnaire;
};

// Holder of the process's dictionary, built on the main thread at first need.
class TSingletonDictionnaireTraductions : public TClasseFinalisable {
public:
    // Nil on another thread, and while the dictionary is being built.
    static Ref<IDictionnaireTraductions> GetDictionnaire();
    static void Finaliser();
};

// The DRC file handed to the dictionary when it is built (empty: none).
void DefinirNomFichierDRC(const QString& ANomFichier);
QString NomFichierDRC();

// The text of a resource string by its name, or its (identifier, module) pair; empty
// without a dictionary (another thread, or during its building) or a translation.
QString TraduireRessourceParNom(const char* ANom);
QString TraduireChaineRessource(int32_t AIdRessource, TypeHandleModule AModule);

// Routes LoadResString through the dictionary, then loads the module of "Defaut" in
// "Config.lng" when there is one. Called once at start-up; French stays when no
// module loads. Raises "Fichier Config.lng incorrect" as the loading does.
void InstallerTraductions();

// Raises "Installation incorrecte : impossible de charger le module de ressources."
// unless a valid language module is in use. For installations that require one.
void VerifierModuleDeRessources();

}  // namespace orv
