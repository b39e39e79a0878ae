#include "foundation/types/MetaInfo.h"

#include <QSet>
#include <QUuid>
#include <mutex>
#include <utility>

namespace orv {

// ---------------------------------------------------------------------------
// Extensible objects

TObjetInterfacableExtensible::~TObjetInterfacableExtensible() {
    if (!FExtensions) return;
    // An extension counts on this object: one reference added here and released
    // through the extension brings the count to zero for it, which ends the
    // extensions that free themselves at zero.
    FFinExtensions = true;
    for (const Extension& e : std::as_const(*FExtensions)) {
        addRef();
        e.Base->release();
    }
    FExtensions.reset();
}

bool TObjetInterfacableExtensible::AjouterExtension(const TGUID& iid, IAvecConteneur* extension) {
    if (!extension) return false;
    if (!FExtensions) FExtensions = std::make_unique<QHash<TGUID, Extension>>();
    void* intf = nullptr;
    if (extension->queryInterface(iid, &intf) != S_OK || !intf) return false;
    IInterface* base = extension;
    // The reference taken by queryInterface is moved onto us with the others by
    // DefinirConteneur, and given back at the end of this function either way.
    bool ok =
        !FExtensions->contains(iid) && extension->DefinirConteneur(static_cast<IInterfaceExtensible*>(this));
    if (ok) FExtensions->insert(iid, Extension{intf, base});
    base->release();
    return ok;
}

bool TObjetInterfacableExtensible::ChercherInterface(const TGUID& iid, void** obj) {
    if (TrouverInterface<IInterfaceExtensible>(this, iid, obj) ||
        TObjetInterfacable::ChercherInterface(iid, obj))
        return true;
    if (FExtensions) {
        auto it = FExtensions->constFind(iid);
        if (it != FExtensions->constEnd()) {
            it->Base->addRef();
            *obj = it->Interface;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Descriptors

TMetaInfo::TMetaInfo(const TGUID& guid, QString nom, bool guidValide)
    : TObjetInterfacableExtensible(true), FGuid(guid), FGuidValide(guidValide), FNom(std::move(nom)) {}

Ref<IMetaInfoClasse> TMetaInfo::GetMetaInfoClasse() {
    return TSingletonMetaInfo::GetMetaInfoClasse(&GetClass());
}

TMetaInfoClasse::TMetaInfoClasse(QString nom, Ref<IMetaInfoClasse> parent, const TClasse* classe)
    : TMetaInfo(TGUID{}, std::move(nom), false), FClasse(classe), FParent(std::move(parent)) {}

// ---------------------------------------------------------------------------
// Registry

namespace {
QString Majuscules(const QString& s) {
    return s.toUpper();
}
}  // namespace

Ref<IMetaInfo> TListeMetaInfo::GetMetaInfo(const TGUID& guid, const QString& nom,
                                           std::initializer_list<QString> alias) {
    auto it = FAssocGuidInterface.constFind(guid);
    if (it != FAssocGuidInterface.constEnd()) return *it;
    Ref<IMetaInfo> m(Creer<TMetaInfo>(guid, nom, true));
    FAssocGuidInterface.insert(guid, m);
    FAssocStringInterface[Majuscules(nom)].append(m);
    for (const QString& a : alias) FAssocStringInterface[Majuscules(a)].append(m);
    return m;
}

Ref<IMetaInfoClasse> TListeMetaInfo::GetMetaInfoClasse(const TClasse* classe) {
    if (!classe) return {};
    if (auto it = FAssocClasse.constFind(classe); it != FAssocClasse.constEnd()) return *it;
    QString nom = Majuscules(classe->NomClasse());
    Ref<IMetaInfoClasse> parent = GetMetaInfoClasse(classe->Parent());
    Ref<IMetaInfoClasse> mc(Creer<TMetaInfoClasse>(nom, parent, classe));
    FAssocStringInterface[nom].append(Ref<IMetaInfo>(mc));
    FAssocClasse.insert(classe, mc);
    return mc;
}

Ref<IMetaInfo> TListeMetaInfo::GetMetaInfoParNom(const QString& nom) {
    // A name that was never registered leaves nothing behind: names come from peers.
    auto it = FAssocStringInterface.constFind(Majuscules(nom));
    if (it == FAssocStringInterface.constEnd() || it->size() != 1) return {};
    return it->first();
}

TGUID TListeMetaInfo::GetGuidMetaInfo(IMetaInfo* metaInfo) {
    Ref<ICacheGuid> cache = Supports<ICacheGuid>(metaInfo);
    if (!cache) return {};
    if (cache->GetGuidValide()) return cache->GetGuid();
    QUuid u = QUuid::createUuid();
    TGUID g;
    g.D1 = u.data1;
    g.D2 = u.data2;
    g.D3 = u.data3;
    for (int i = 0; i < 8; ++i) g.D4[size_t(i)] = u.data4[i];
    FAssocGuidInterface.insert(g, Ref<IMetaInfo>(metaInfo));
    cache->SetGuid(g);
    cache->SetGuidValide(true);
    return g;
}

void TListeMetaInfo::ReprendreGuids(const TListeMetaInfo& autre) {
    QSet<IMetaInfo*> tenus;
    for (const QList<Ref<IMetaInfo>>& l : FAssocStringInterface)
        for (const Ref<IMetaInfo>& m : l) tenus.insert(m.get());
    for (auto it = autre.FAssocGuidInterface.constBegin(); it != autre.FAssocGuidInterface.constEnd(); ++it)
        if (tenus.contains(it->get()) && !FAssocGuidInterface.contains(it.key()))
            FAssocGuidInterface.insert(it.key(), *it);
}

// ---------------------------------------------------------------------------
// Process-wide instance and lock

namespace {
// A re-entrant mutex with static initialisation serves as the registry's critical
// section: it never needs creating on first entry nor deleting after the last exit.
std::recursive_mutex& Section() {
    static std::recursive_mutex section;
    return section;
}
bool g_suppressionDemandee = false;  // set once by FinaliserSectionCritique
// A plain pointer: no static destructor may free the registry before the end-of-program
// finalisation does (that order depends on the order in which the program was linked).
TListeMetaInfo* g_liste = nullptr;
}  // namespace

TListeMetaInfo& TSingletonMetaInfo::Liste() {
    std::lock_guard verrou(Section());
    if (!g_liste) {
        g_liste = new TListeMetaInfo;
        TClasseFinalisable::Recenser(&TSingletonMetaInfo::Finaliser);
    }
    return *g_liste;
}

Ref<IMetaInfo> TSingletonMetaInfo::GetMetaInfo(const TGUID& guid, const QString& nom,
                                               std::initializer_list<QString> alias) {
    return Liste().GetMetaInfo(guid, nom, alias);
}
Ref<IMetaInfoClasse> TSingletonMetaInfo::GetMetaInfoClasse(const TClasse* classe) {
    return Liste().GetMetaInfoClasse(classe);
}
Ref<IMetaInfo> TSingletonMetaInfo::GetMetaInfoParNom(const QString& nom) {
    return Liste().GetMetaInfoParNom(nom);
}
TGUID TSingletonMetaInfo::GetGuidMetaInfo(IMetaInfo* metaInfo) {
    return Liste().GetGuidMetaInfo(metaInfo);
}

void TSingletonMetaInfo::EntrerSectionCritique() {
    Section().lock();
}
void TSingletonMetaInfo::SortirSectionCritique() {
    Section().unlock();
}
void TSingletonMetaInfo::FinaliserSectionCritique() {
    g_suppressionDemandee = true;
}

void TSingletonMetaInfo::Finaliser() {
    std::unique_ptr<TListeMetaInfo> liste;
    {
        TVerrouMetaInfo verrou;
        liste.reset(std::exchange(g_liste, nullptr));
        FinaliserSectionCritique();
    }
    liste.reset();  // descriptors may call back into the registry while they end
}

TListeMetaInfo TSingletonMetaInfo::Sauvegarder() {
    TVerrouMetaInfo verrou;
    return Liste();
}

void TSingletonMetaInfo::Restaurer(TListeMetaInfo contenu) {
    {
        TVerrouMetaInfo verrou;
        contenu.ReprendreGuids(Liste());
        std::swap(Liste(), contenu);
    }
    // `contenu` now holds the dropped descriptors; they end outside the lock.
}

// ---------------------------------------------------------------------------
// Instantiators

Ref<IInterface> TCustomInstanciateur::CreerInstanceInterface() {
    TObjetInterfacable* objet = CreerInstance();
    if (!objet) return {};
    return Ref<IInterface>(static_cast<IInterface*>(objet));
}

}  // namespace orv
