// The extension registry: the process-wide dictionary from interface identifier to the
// singleton that provides it. Start-up steps register the server's singletons here and
// every other part fetches them by GUID, so that no layer needs another's classes.
#pragma once

#include <QHash>
#include <initializer_list>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Interface.h"
#include "foundation/runtime/ObjetInterfacable.h"

namespace orv {

ORV_RESOURCESTRING(Extensions_RS_DoublonsNonAutorises, u"Doublons non autorisés");

class TDictionnaireExtensions {
public:
    TDictionnaireExtensions() = default;
    TDictionnaireExtensions(const TDictionnaireExtensions&) = delete;
    TDictionnaireExtensions& operator=(const TDictionnaireExtensions&) = delete;
    ~TDictionnaireExtensions();

    // Adds the pair and keeps one reference. A GUID already present raises EListError
    // "Doublons non autorisés" and leaves the registry unchanged.
    template <class I>
    void AjouterExtension(const TGUID& guid, I* extension) {
        Ajouter(guid, extension, extension);
    }
    template <class I>
    void AjouterExtension(const TGUID& guid, const Ref<I>& extension) {
        Ajouter(guid, extension.get(), extension.get());
    }
    // The same interface under each GUID, first to last; stops at the first duplicate
    // with the error above (earlier GUIDs stay registered).
    template <class I>
    void AjouterExtension(std::initializer_list<TGUID> guids, I* extension) {
        for (const TGUID& g : guids) Ajouter(g, extension, extension);
    }

    // The interface stored under the GUID; empty when absent.
    Ref<IInterface> GetExtension(const TGUID& guid) const;
    // Removes the GUID and every other GUID that holds the very same interface reference.
    void SupprimerExtension(const TGUID& guid);
    void ViderExtensions();
    int Nombre() const { return int(FExtensions.size()); }

private:
    struct Entree {
        Ref<IInterface> Extension;
        const void* Identite = nullptr;  // the interface reference as registered
    };

public:
    // The content as it stands, and putting it back: tests keep what one of them
    // registers from the others.
    class Instantane {
        friend class TDictionnaireExtensions;
        QHash<TGUID, Entree> FEntrees;
    };
    Instantane Sauvegarder() const;
    void Restaurer(Instantane instantane);

private:
    void Ajouter(const TGUID& guid, IInterface* extension, const void* identite);

    QHash<TGUID, Entree> FExtensions;
};

// The process's one dictionary, made on first use and freed with the finalisable classes.
class TSingletonDictionnaireExtensions : public TClasseFinalisable {
public:
    static TDictionnaireExtensions& Instance();
    static void Finaliser();

    template <class I>
    static void AjouterExtension(const TGUID& guid, I* extension) {
        Instance().AjouterExtension(guid, extension);
    }
    template <class I>
    static void AjouterExtension(const TGUID& guid, const Ref<I>& extension) {
        Instance().AjouterExtension(guid, extension);
    }
    template <class I>
    static void AjouterExtension(std::initializer_list<TGUID> guids, I* extension) {
        Instance().AjouterExtension(guids, extension);
    }
    static Ref<IInterface> GetExtension(const TGUID& guid) { return Instance().GetExtension(guid); }
    static void SupprimerExtension(const TGUID& guid) { Instance().SupprimerExtension(guid); }
    static void ViderExtensions() { Instance().ViderExtensions(); }
};

// The pattern of the typed accessors: the extension registered under I's GUID, as an I;
// empty when nothing is registered; EInvalidCast when the object does not offer I.
template <class I>
Ref<I> ExtensionEnregistree(const TGUID& guid = I::IID) {
    Ref<IInterface> e = TSingletonDictionnaireExtensions::GetExtension(guid);
    if (!e) return {};
    Ref<I> r = Supports<I>(e);
    if (!r) throw EInvalidCast(SysConst_SInvalidCast);
    return r;
}

}  // namespace orv
