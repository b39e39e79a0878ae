/*
 * Keeps a table from GUID to a counted interface reference, with an optional identity that ties
 * entries together. Removing, emptying and restoring take entries out of the table first and
 * release them afterwards. The shared instance is created on first use and ended by Finaliser.
 */
#include "foundation/runtime/Extensions.h"

#include <utility>
#include <vector>

namespace orv {

TDictionnaireExtensions::~TDictionnaireExtensions() {
    ViderExtensions();
}

void TDictionnaireExtensions::Ajouter(const TGUID& guid, IInterface* extension, const void* identite) {
    // A duplicate is refused before anything is stored, so the table stays unchanged.
    if (FExtensions.contains(guid)) throw EListError(Extensions_RS_DoublonsNonAutorises);
    FExtensions.insert(guid, Entree{Ref<IInterface>(extension), identite});
}

Ref<IInterface> TDictionnaireExtensions::GetExtension(const TGUID& guid) const {
    auto it = FExtensions.constFind(guid);
    return it == FExtensions.constEnd() ? Ref<IInterface>() : it->Extension;
}

void TDictionnaireExtensions::SupprimerExtension(const TGUID& guid) {
    auto it = FExtensions.find(guid);
    if (it == FExtensions.end()) return;
    // Releases happen once the table is consistent again: a release may end an object
    // whose destructor comes back to the registry.
    std::vector<Entree> retirees;
    // Read before the entry is moved out and erased. If A and B share a non-null identity,
    // removing A drops B too; with a null one, A goes alone.
    const void* identite = it->Identite;
    retirees.push_back(std::move(*it));
    FExtensions.erase(it);
    if (identite) {
        for (auto i = FExtensions.begin(); i != FExtensions.end();) {
            if (i->Identite == identite) {
                retirees.push_back(std::move(*i));
                i = FExtensions.erase(i);
            } else {
                ++i;
            }
        }
    }
}

void TDictionnaireExtensions::ViderExtensions() {
    QHash<TGUID, Entree> retirees;
    retirees.swap(FExtensions);
}

TDictionnaireExtensions::Instantane TDictionnaireExtensions::Sauvegarder() const {
    Instantane i;
    // QHash shares its data until one side changes; the snapshot's references keep the extensions
    // alive.
    i.FEntrees = FExtensions;
    return i;
}

void TDictionnaireExtensions::Restaurer(Instantane instantane) {
    // The dropped entries are released once the table holds the saved ones again.
    QHash<TGUID, Entree> retirees = std::exchange(FExtensions, std::move(instantane.FEntrees));
}

namespace {
TDictionnaireExtensions* g_dictionnaire = nullptr;
}

TDictionnaireExtensions& TSingletonDictionnaireExtensions::Instance() {
    if (!g_dictionnaire) {
        g_dictionnaire = new TDictionnaireExtensions;
        Recenser(&TSingletonDictionnaireExtensions::Finaliser);
    }
    return *g_dictionnaire;
}

void TSingletonDictionnaireExtensions::Finaliser() {
    // The pointer is cleared before the delete; a repeated call deletes null, which does nothing.
    delete std::exchange(g_dictionnaire, nullptr);
}

}  // namespace orv
