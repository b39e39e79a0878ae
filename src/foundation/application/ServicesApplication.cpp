/*
 * Runs registered services by kind and priority and gives each the list it works on.
 * TServicesApplication::Invoquer walks the table and calls the active services; each one lets its
 * storage clean up, does its work in Traiter, and broadcasts a resulting error through the events
 * manager, as it does changes of activation. Storage answers either one shared list or the calling
 * thread's own, found by a token that dies with the thread. Only the per-thread entry list is
 * locked; the table, the service flags and the lists themselves are not.
 */
#include "foundation/application/ServicesApplication.h"

#include <algorithm>
#include <exception>

#include "foundation/runtime/Exception.h"

namespace orv {

TMulticastEventsManager& GestionnaireEvenementsServices() {
    // Never destroyed: services finalised at program end still announce their deactivation.
    static auto* gestionnaire = new TMulticastEventsManager;
    return *gestionnaire;
}

// --- Lists ---

TListeObjets::~TListeObjets() {
    if (OwnsObjects)
        for (TObjetInterfacable* o : Items) TObjetInterfacable::Liberer(o);
}

int TListeObjets::IndexOf(const TObjetInterfacable* o) const {
    auto it = std::find(Items.begin(), Items.end(), o);
    return it == Items.end() ? -1 : int(it - Items.begin());
}

int TListeInterfaces::IndexOf(const IInterface* i) const {
    for (size_t k = 0; k < Items.size(); ++k)
        if (Items[k].get() == i) return int(k);
    return -1;
}

// --- Per-thread storage ---

namespace {
// Lives as long as its thread: entries hold it weakly to learn when the thread ended.
std::shared_ptr<const char> JetonThread() {
    // Only the token's identity counts, not its character. Unlike a thread id, which the system
    // may reuse, an expired weak reference never becomes valid again.
    thread_local std::shared_ptr<const char> jeton = std::make_shared<const char>('t');
    return jeton;
}
}  // namespace

// Must run on the thread the entry is for, because JetonThread() answers the token of whichever
// thread calls it.
TObjetDeThread::TObjetDeThread(std::unique_ptr<TDonneesStockage> objet)
    : FHandleThread(JetonThread()), FObjet(std::move(objet)) {}

bool TObjetDeThread::GetEstThreadCourant() const {
    auto j = FHandleThread.lock();
    return j && j == JetonThread();
}

bool TObjetDeThread::GetEstThreadTermine() const {
    return FHandleThread.expired();
}

TStockageParThread::~TStockageParThread() {
    Vider();
}

// The two flags let LibererDonnee choose what to free: the caller's own entry gives (true, false),
// an ended thread's (false, true), another live thread's (false, false).
void TStockageParThread::Vider() {
    std::lock_guard verrou(FVerrou);
    for (auto& e : FObjetsParThread) {
        const bool courant = e->GetEstThreadCourant();
        const bool termine = e->GetEstThreadTermine();
        LibererDonnee(e->Extraire(), courant, termine);
    }
    FObjetsParThread.clear();
}

TDonneesStockage* TStockageParThread::GetDonnees() {
    std::lock_guard verrou(FVerrou);
    for (auto& e : FObjetsParThread)
        if (e->GetEstThreadCourant()) return e->Objet();
    // The pointer answered survives growth of the vector, since the data object has its own
    // allocation; it lasts until the entry is released.
    FObjetsParThread.push_back(std::make_unique<TObjetDeThread>(CreerDonnees()));
    return FObjetsParThread.back()->Objet();
}

int TStockageParThread::NombreEntrees() {
    std::lock_guard verrou(FVerrou);
    return int(FObjetsParThread.size());
}

// Ended threads' objects are taken out first and released only after the loop and the lock,
// because LibererDonnees may call GetDonnees, which can append to the very vector walked here.
void TStockageParThread::Nettoyer() {
    std::vector<std::unique_ptr<TDonneesStockage>> orphelins;
    {
        std::lock_guard verrou(FVerrou);
        for (auto& e : FObjetsParThread)
            if (e->GetEstThreadTermine()) {
                orphelins.push_back(e->Extraire());
                e.reset();
            }
        std::erase(FObjetsParThread, nullptr);
    }
    if (!orphelins.empty()) LibererDonnees(orphelins);
}

void TStockageParThread::LibererDonnee(std::unique_ptr<TDonneesStockage> objet, bool, bool) {
    objet.reset();
}

void TStockageParThread::LibererDonnees(std::vector<std::unique_ptr<TDonneesStockage>>& objets) {
    for (auto& o : objets) LibererDonnee(std::move(o), false, true);
    objets.clear();
}

std::unique_ptr<TDonneesStockage> TStockageObjetsParThread::CreerDonnees() {
    return std::make_unique<TListeObjets>(FOwnsObjects);
}

void TStockageObjetsParThread::LibererDonnee(std::unique_ptr<TDonneesStockage> objet, bool estCourant,
                                             bool threadTermine) {
    // A list still in use by a live thread loses only itself, never its items.
    if (!estCourant && !threadTermine)
        if (auto* l = dynamic_cast<TListeObjets*>(objet.get())) l->OwnsObjects = false;
    objet.reset();
}

// Merges before releasing: if an ended thread left A and B and the caller holds B, the caller ends
// with B, A. The IndexOf test keeps B from being listed, and later freed, twice. Clearing
// OwnsObjects lets the orphan list go without freeing the items just adopted.
void TStockageObjetsParThread::LibererDonnees(std::vector<std::unique_ptr<TDonneesStockage>>& objets) {
    if (FOwnsObjects && !objets.empty()) {
        // The calling thread adopts what ended threads owned, so nothing is lost.
        auto* mienne = static_cast<TListeObjets*>(GetDonnees());
        for (auto& o : objets) {
            auto* orpheline = static_cast<TListeObjets*>(o.get());
            for (TObjetInterfacable* item : orpheline->Items)
                if (mienne->IndexOf(item) < 0) mienne->Items.push_back(item);
            orpheline->OwnsObjects = false;
        }
    }
    TStockageParThread::LibererDonnees(objets);
}

std::unique_ptr<TDonneesStockage> TStockageInterfacesParThread::CreerDonnees() {
    return std::make_unique<TListeInterfaces>();
}

// --- Services ---

TServiceKestrany::TServiceKestrany(QString nom, TStockageDonnees* stockage)
    : TObjetInterfacable(false), FNom(std::move(nom)), FStockage(stockage) {}

// Announces the deactivation while the storage still exists, then frees the storage only if it
// names this very object as its owner; any other storage is left alone.
TServiceKestrany::~TServiceKestrany() {
    try {
        SetServiceActif(false);
    } catch (const std::bad_alloc&) {
        // Out of memory while tearing down: the program ends, as a rethrow out of a
        // destructor would make it.
        std::terminate();
    } catch (...) {
        // A failing listener must not keep the service alive.
    }
    if (FStockage && FStockage->Proprietaire() == static_cast<const void*>(this)) delete FStockage;
}

void TServiceKestrany::SetServiceActif(bool actif) {
    if (actif == FActif) return;
    // Set before the broadcast, so a listener reading the state sees the new one, and one setting
    // the same value again causes no second broadcast.
    FActif = actif;
    GestionnaireEvenementsServices().Event<TActivationServiceEvent>().Diffuser(
        static_cast<IServiceKestrany*>(this));
}

// Cleaning comes first so that objects adopted from ended threads are in the caller's list before
// Traiter runs. An error is broadcast while the service still counts as busy; then Fin clears the
// flag and switches off a one-shot service, also when Traiter throws. A re-entrant call answers a
// null error and leaves the flags to the outer call.
void TServiceKestrany::Invoquer(Ref<IErreur>& erreur) {
    erreur = nullptr;
    if (FEnCours) return;  // re-entrant call
    FEnCours = true;
    // Cleared on every way out: a failed pass must not keep the service from running
    // for the rest of the program.
    struct Fin {
        TServiceKestrany* s;
        ~Fin() {
            s->FEnCours = false;
            if (s->FInvoquerUneSeuleFois) s->SetServiceActif(false);
        }
    };
    {
        Fin fin{this};
        if (FStockage) FStockage->Nettoyer();
        Traiter(erreur);
        if (erreur)
            GestionnaireEvenementsServices().Event<TErreurServiceEvent>().Diffuser(
                static_cast<IServiceKestrany*>(this), erreur.get());
    }
}

// Throws EInvalidCast both without a storage and when the storage keeps another type of list. With
// per-thread storage, Ajouter, Enlever and Chercher therefore see only the calling thread's
// objects.
TListeObjets& TServiceObjets::Liste() {
    auto* l = Stockage() ? dynamic_cast<TListeObjets*>(Stockage()->GetDonnees()) : nullptr;
    if (!l) throw EInvalidCast(SysConst_SInvalidCast);
    return *l;
}

bool TServiceObjets::Ajouter(TObjetInterfacable* objet) {
    auto& l = Liste();
    if (l.IndexOf(objet) >= 0) return false;
    l.Items.push_back(objet);
    return true;
}

bool TServiceObjets::Enlever(TObjetInterfacable* objet) {
    auto& l = Liste();
    const int i = l.IndexOf(objet);
    if (i < 0) return false;
    l.Items.erase(l.Items.begin() + i);
    return true;
}

int TServiceObjets::Chercher(TObjetInterfacable* objet) {
    return Liste().IndexOf(objet);
}

// Guarantees a storage, which is why Liste() has no null test. The default one only records this
// service's address as owner, so it can be made before the base is constructed.
TServiceInterfaces::TServiceInterfaces(QString nom, TStockageDonnees* stockage)
    : TServiceKestrany(std::move(nom), stockage ? stockage : new TStockageInterfaces(this)) {}

TListeInterfaces& TServiceInterfaces::Liste() {
    auto* l = dynamic_cast<TListeInterfaces*>(Stockage()->GetDonnees());
    if (!l) throw EInvalidCast(SysConst_SInvalidCast);
    return *l;
}

bool TServiceInterfaces::Ajouter(IInterface* intf) {
    auto& l = Liste();
    if (l.IndexOf(intf) >= 0) return false;
    l.Items.emplace_back(intf);
    return true;
}

bool TServiceInterfaces::Enlever(IInterface* intf) {
    auto& l = Liste();
    const int i = l.IndexOf(intf);
    if (i < 0) return false;
    Ref<IInterface> garde = std::move(l.Items[size_t(i)]);  // released after the list is whole
    l.Items.erase(l.Items.begin() + i);
    return true;
}

// --- Table of services ---

namespace {
using TableServices = std::array<std::array<std::vector<Ref<IServiceKestrany>>, 3>, 2>;
// Null before the first registration and again after Finaliser; Enlever, Invoquer and Arreter then
// return without building a table.
TableServices* g_table = nullptr;

TableServices& Table() {
    if (!g_table) {
        g_table = new TableServices;
        TClasseFinalisable::Recenser(&TServicesApplication::Finaliser);
    }
    return *g_table;
}

bool Meme(const Ref<IServiceKestrany>& a, IServiceKestrany* b) {
    return a.get() == b;
}
}  // namespace

bool TServicesApplication::Ajouter(IServiceKestrany* service, TypeGenreService genre, TypePriorite priorite,
                                   bool activer) {
    // Removing first makes a re-registered service last in its new list: moving it from PS_3 to
    // PS_1 answers false. Activation follows the insertion, so listeners find the service
    // registered; with activer false its state stays as it was.
    const bool nouveau = !Enlever(service);
    Table()[genre][priorite].emplace_back(service);
    if (activer) service->SetServiceActif(true);
    return nouveau;
}

bool TServicesApplication::Enlever(IServiceKestrany* service) {
    if (!g_table) return false;
    bool trouve = false;
    for (auto& genre : *g_table)
        for (auto& liste : genre) {
            auto it = std::find_if(liste.begin(), liste.end(), [&](auto& s) { return Meme(s, service); });
            if (it != liste.end()) {
                Ref<IServiceKestrany> garde = std::move(*it);
                liste.erase(it);
                trouve = true;
                break;  // at most one removal per kind
            }
        }
    return trouve;
}

void TServicesApplication::Invoquer(TypeGenreService genre) {
    if (!g_table) return;
    for (int p = PS_1; p <= PS_3; ++p) {
        // The length is read once: services registered meanwhile wait for the next pass.
        const size_t n = (*g_table)[genre][p].size();
        // A running service may unregister services or finalise the table, so the pointer and the
        // current length are tested again before each access.
        for (size_t i = 0; i < n && g_table && i < (*g_table)[genre][p].size(); ++i) {
            Ref<IServiceKestrany> s = (*g_table)[genre][p][i];
            if (s->GetServiceActif()) {
                Ref<IErreur> erreur;
                s->Invoquer(erreur);
            }
        }
        if (!g_table) return;
    }
}

void TServicesApplication::Arreter() {
    if (!g_table) return;
    for (auto& genre : *g_table)
        for (auto& liste : genre) {
            // Walks a copy, because a listener told of the deactivation may add or remove services
            // in this list.
            auto copie = liste;
            for (auto& s : copie) s->SetServiceActif(false);
        }
}

void TServicesApplication::Finaliser() {
    // The pointer is nulled before the table is destroyed, so a call to Enlever or Invoquer made
    // during the release finds no table and returns.
    delete std::exchange(g_table, nullptr);
}

}  // namespace orv
