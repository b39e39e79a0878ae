// Meta-information: the named, process-wide descriptors that announce every object on
// the wire or in a file. A writer puts the descriptor's name in front of an object; a
// reader looks the name up (any case) and asks the descriptor for its instantiator.
// Data-type descriptors are declared with a fixed GUID, a name and aliases; class
// descriptors are made on demand, named after the class in upper case.
//
// The registry takes no lock of its own: callers on more than one thread hold the one
// re-entrant lock of the registry (TVerrouMetaInfo) around their descriptor work.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <initializer_list>
#include <memory>

#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/types/TypeDesc.h"

namespace orv {

struct IInterfaceExtensible : virtual IInterface {
    ORV_INTERFACE_ID("{E9500582-8844-43F5-AF12-3923B0E5892D}");
    // Hangs `extension` under `iid`: succeeds only when the extension offers `iid`, no
    // extension is registered under it yet and the extension accepts this object as
    // its container (its reference count then lives on this object).
    virtual bool AjouterExtension(const TGUID& iid, IAvecConteneur* extension) = 0;
};

// An interfaced object that also answers the interfaces of its extensions.
class TObjetInterfacableExtensible : public TObjetInterfacable, public virtual IInterfaceExtensible {
    ORV_CLASSE_RACINE(TObjetInterfacableExtensible, TObjetInterfacable)
public:
    explicit TObjetInterfacableExtensible(bool libererAZero) : TObjetInterfacable(libererAZero) {}
    ~TObjetInterfacableExtensible() override;
    bool AjouterExtension(const TGUID& iid, IAvecConteneur* extension) override;

protected:
    // Own interfaces first, then an extension registered under `iid`.
    bool ChercherInterface(const TGUID& iid, void** obj) override;
    // While the extensions are let go at destruction, counting runs on a private count
    // so that their releases end them without ending this object a second time.
    int32_t _AddRef() override { return FFinExtensions ? ++FCompteFin : TObjetInterfacable::_AddRef(); }
    int32_t _Release() override { return FFinExtensions ? --FCompteFin : TObjetInterfacable::_Release(); }

private:
    bool FFinExtensions = false;
    int32_t FCompteFin = 0;
    struct Extension {
        void* Interface;   // the extension as the interface it was registered for
        IInterface* Base;  // the same object, for counting
    };
    std::unique_ptr<QHash<TGUID, Extension>> FExtensions;  // no counted reference held
};

struct IMetaInfo : virtual IInterfaceExtensible {
    ORV_INTERFACE_ID("{BD0B6898-ECD0-4D46-A6B3-E849B318AFCF}");
    virtual QString GetNom() = 0;
};

struct IMetaInfoClasse : virtual IMetaInfo {
    ORV_INTERFACE_ID("{1032C9E9-1AF3-4EB9-BB34-476839E930CA}");
    virtual const TClasse* GetClasse() = 0;
    virtual Ref<IMetaInfoClasse> GetParent() = 0;  // nil for the root class
};

struct IAvecMetaInfoClasse : virtual IInterface {
    ORV_INTERFACE_ID("{754F21B9-99BF-4CA4-99E3-26A933E11CAA}");
    virtual Ref<IMetaInfoClasse> GetMetaInfoClasse() = 0;
};

struct ICacheGuid : virtual IInterface {
    ORV_INTERFACE_ID("{47298CCE-EEB3-4DE8-9E02-82E05759F2D2}");
    virtual TGUID GetGuid() = 0;
    virtual void SetGuid(const TGUID& guid) = 0;
    virtual bool GetGuidValide() = 0;
    virtual void SetGuidValide(bool valide) = 0;
};

class TMetaInfo : public TObjetInterfacableExtensible,
                  public virtual ICacheGuid,
                  public virtual IAvecMetaInfoClasse,
                  public virtual IMetaInfo {
    ORV_CLASSE(TMetaInfo, TObjetInterfacableExtensible)
    ORV_INTERFACES(TObjetInterfacableExtensible, ICacheGuid, IAvecMetaInfoClasse, IMetaInfo,
                   IInterfaceExtensible)
public:
    // Frees itself at reference count zero.
    TMetaInfo(const TGUID& guid, QString nom, bool guidValide);

    QString GetNom() override { return FNom; }
    TGUID GetGuid() override { return FGuid; }
    void SetGuid(const TGUID& guid) override { FGuid = guid; }
    bool GetGuidValide() override { return FGuidValide; }
    void SetGuidValide(bool valide) override { FGuidValide = valide; }
    Ref<IMetaInfoClasse> GetMetaInfoClasse() override;  // the descriptor of this object's class

private:
    TGUID FGuid;
    bool FGuidValide;
    QString FNom;
};

class TMetaInfoClasse : public TMetaInfo, public virtual IMetaInfoClasse {
    ORV_CLASSE(TMetaInfoClasse, TMetaInfo)
    ORV_INTERFACES(TMetaInfo, IMetaInfoClasse)
public:
    TMetaInfoClasse(QString nom, Ref<IMetaInfoClasse> parent, const TClasse* classe);
    const TClasse* GetClasse() override { return FClasse; }
    Ref<IMetaInfoClasse> GetParent() override { return FParent; }

private:
    const TClasse* FClasse;
    Ref<IMetaInfoClasse> FParent;
};

// The registry. Names and aliases are compared upper-cased.
class TListeMetaInfo {
public:
    // Declares a data type, or answers the descriptor already declared under `guid`
    // (the name and aliases are then ignored).
    Ref<IMetaInfo> GetMetaInfo(const TGUID& guid, const QString& nom,
                               std::initializer_list<QString> alias = {});
    // The class's descriptor, made with those of its ancestors when missing; nil for nil.
    Ref<IMetaInfoClasse> GetMetaInfoClasse(const TClasse* classe);
    // The one descriptor registered under `nom` (name or alias); nil when there is none
    // or more than one.
    Ref<IMetaInfo> GetMetaInfoParNom(const QString& nom);
    // The descriptor's GUID, assigned (at random, and registered) on first demand.
    TGUID GetGuidMetaInfo(IMetaInfo* metaInfo);
    // Keeps the GUIDs `autre` handed meanwhile to descriptors held here too: a descriptor
    // remembers its GUID and never asks again.
    void ReprendreGuids(const TListeMetaInfo& autre);

private:
    QHash<QString, QList<Ref<IMetaInfo>>> FAssocStringInterface;  // in order of registration
    QHash<TGUID, Ref<IMetaInfo>> FAssocGuidInterface;
    // Class descriptors by class: every object written asks for its own, and the upper-cased
    // name would cost a string per object.
    QHash<const TClasse*, Ref<IMetaInfoClasse>> FAssocClasse;
};

// The process-wide registry and its lock.
class TSingletonMetaInfo : public TClasseFinalisable {
public:
    static Ref<IMetaInfo> GetMetaInfo(const TGUID& guid, const QString& nom,
                                      std::initializer_list<QString> alias = {});
    static Ref<IMetaInfoClasse> GetMetaInfoClasse(const TClasse* classe);
    static Ref<IMetaInfo> GetMetaInfoParNom(const QString& nom);
    static TGUID GetGuidMetaInfo(IMetaInfo* metaInfo);

    // The one lock of the registry: re-entrant for the thread that holds it.
    static void EntrerSectionCritique();
    static void SortirSectionCritique();
    // Marks the lock for deletion at program end; entering it again stays possible.
    static void FinaliserSectionCritique();

    // Frees the registry (program end). A later use makes a new one.
    static void Finaliser();

    // The registry as it stands, and putting it back: tests keep the classes, types and
    // aliases one of them declares from the others.
    static TListeMetaInfo Sauvegarder();
    static void Restaurer(TListeMetaInfo contenu);

private:
    static TListeMetaInfo& Liste();
};

// Holds the registry lock for a scope.
class TVerrouMetaInfo {
public:
    TVerrouMetaInfo() { TSingletonMetaInfo::EntrerSectionCritique(); }
    ~TVerrouMetaInfo() { TSingletonMetaInfo::SortirSectionCritique(); }
    TVerrouMetaInfo(const TVerrouMetaInfo&) = delete;
    TVerrouMetaInfo& operator=(const TVerrouMetaInfo&) = delete;
};

struct IInstanciateur : virtual IInterface {
    ORV_INTERFACE_ID("{5449CB8D-ED4A-4D07-BB78-D8E2E1175E9C}");
    // A new object (owned by the caller), or nullptr.
    virtual TObjetInterfacable* CreerInstance() = 0;
    // CreerInstance as an interface; nil when no object was made.
    virtual Ref<IInterface> CreerInstanceInterface() = 0;
};

// An instantiator of one class; frees itself at reference count zero.
class TCustomInstanciateur : public TObjetInterfacable, public virtual IInstanciateur {
    ORV_INTERFACES(TObjetInterfacable, IInstanciateur)
public:
    explicit TCustomInstanciateur(const TClasse* classe) : TObjetInterfacable(true), FClasse(classe) {}
    Ref<IInterface> CreerInstanceInterface() override;
    const TClasse* Classe() const { return FClasse; }

protected:
    const TClasse* FClasse;
};

}  // namespace orv
