// Idle services: background work of the server done on the main thread in small steps,
// whenever the message loop finds its queue empty (S_Defaut) or goes idle (S_OnIdle),
// by priority PS_1, PS_2, PS_3. A service keeps what it works on in a storage object,
// which may hold one collection per thread.
#pragma once

#include <QString>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/runtime/MulticastEvent.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/types/Resultat.h"  // IErreur

namespace orv {

enum TypeGenreService { S_Defaut, S_OnIdle };
enum TypePriorite { PS_1, PS_2, PS_3 };

struct IServiceKestrany : virtual IInterface {
    ORV_INTERFACE_ID("{1C4FC6CA-13B2-43DA-896D-A8534D13CB79}");
    virtual QString GetNom() = 0;
    virtual bool GetServiceActif() = 0;
    virtual void SetServiceActif(bool actif) = 0;
    virtual bool GetInvoquerUneSeuleFois() = 0;
    virtual void SetInvoquerUneSeuleFois(bool uneSeuleFois) = 0;
    virtual void Invoquer(Ref<IErreur>& erreur) = 0;
};

struct IServiceObjets : virtual IServiceKestrany {
    ORV_INTERFACE_ID("{18A42DF6-FD3A-42BE-91E2-A95F1291FFD6}");
    virtual bool Ajouter(TObjetInterfacable* objet) = 0;
    virtual bool Enlever(TObjetInterfacable* objet) = 0;
    virtual int Chercher(TObjetInterfacable* objet) = 0;
};

struct IServiceInterfaces : virtual IServiceKestrany {
    ORV_INTERFACE_ID("{F8BCB4C7-9BA5-4079-A002-0A0301413796}");
    virtual bool Ajouter(IInterface* intf) = 0;
    virtual bool Enlever(IInterface* intf) = 0;
};

// Events of the services, on GestionnaireEvenementsServices().
struct TActivationServiceEvent : TMethode<void(IServiceKestrany*)> {
    using TMethode::TMethode;
};
struct TErreurServiceEvent : TMethode<void(IServiceKestrany*, IErreur*)> {
    using TMethode::TMethode;
};

// The process-wide events manager of the services.
TMulticastEventsManager& GestionnaireEvenementsServices();

// --- Storage ---

// A data object kept by a storage (a list of objects or of interfaces).
class TDonneesStockage {
public:
    virtual ~TDonneesStockage() = default;
};

// A list of interfaced objects that owns them (ends them through Liberer) while
// OwnsObjects is true.
class TListeObjets : public TDonneesStockage {
public:
    explicit TListeObjets(bool ownsObjects) : OwnsObjects(ownsObjects) {}
    ~TListeObjets() override;
    bool OwnsObjects;
    std::vector<TObjetInterfacable*> Items;
    int IndexOf(const TObjetInterfacable* o) const;
};

class TListeInterfaces : public TDonneesStockage {
public:
    std::vector<Ref<IInterface>> Items;
    int IndexOf(const IInterface* i) const;
};

class TStockageDonnees {
public:
    explicit TStockageDonnees(const void* proprietaire) : FProprietaire(proprietaire) {}
    TStockageDonnees(const TStockageDonnees&) = delete;
    TStockageDonnees& operator=(const TStockageDonnees&) = delete;
    virtual ~TStockageDonnees() = default;

    // The data object: the calling thread's, or the one shared by all threads.
    virtual TDonneesStockage* GetDonnees() = 0;
    // Releases what threads that have ended left behind.
    virtual void Nettoyer() {}
    const void* Proprietaire() const { return FProprietaire; }

private:
    const void* FProprietaire;  // the owner object; an owning service frees the storage
};

// One interface list shared by all threads.
class TStockageInterfaces : public TStockageDonnees {
public:
    using TStockageDonnees::TStockageDonnees;
    TDonneesStockage* GetDonnees() override { return &FInterfaces; }

private:
    TListeInterfaces FInterfaces;
};

// One thread's entry: its data object, and whether the thread is the caller or has ended.
class TObjetDeThread {
public:
    explicit TObjetDeThread(std::unique_ptr<TDonneesStockage> objet);
    bool GetEstThreadCourant() const;
    bool GetEstThreadTermine() const;
    TDonneesStockage* Objet() const { return FObjet.get(); }
    std::unique_ptr<TDonneesStockage> Extraire() { return std::move(FObjet); }

private:
    std::weak_ptr<const char> FHandleThread;  // expires when its thread ends
    std::unique_ptr<TDonneesStockage> FObjet;
};

// One data object per thread, made on the thread's first request. The entry list is
// the only structure of the services meant for several threads; its lock is held only
// while the list is read or changed.
class TStockageParThread : public TStockageDonnees {
public:
    using TStockageDonnees::TStockageDonnees;
    ~TStockageParThread() override;
    TDonneesStockage* GetDonnees() override;
    void Nettoyer() override;
    int NombreEntrees();

protected:
    virtual std::unique_ptr<TDonneesStockage> CreerDonnees() = 0;
    virtual void LibererDonnee(std::unique_ptr<TDonneesStockage> objet, bool estCourant, bool threadTermine);
    virtual void LibererDonnees(std::vector<std::unique_ptr<TDonneesStockage>>& objets);

    // Called by the destructor of the most derived storage, while its overrides still
    // exist.
    void Vider();

private:
    std::recursive_mutex FVerrou;
    std::vector<std::unique_ptr<TObjetDeThread>> FObjetsParThread;
};

class TStockageObjetsParThread : public TStockageParThread {
public:
    TStockageObjetsParThread(const void* proprietaire, bool ownsObjects)
        : TStockageParThread(proprietaire), FOwnsObjects(ownsObjects) {}
    ~TStockageObjetsParThread() override { Vider(); }

protected:
    std::unique_ptr<TDonneesStockage> CreerDonnees() override;
    void LibererDonnee(std::unique_ptr<TDonneesStockage> objet, bool estCourant, bool threadTermine) override;
    void LibererDonnees(std::vector<std::unique_ptr<TDonneesStockage>>& objets) override;

private:
    bool FOwnsObjects;
};

class TStockageInterfacesParThread : public TStockageParThread {
public:
    using TStockageParThread::TStockageParThread;
    ~TStockageInterfacesParThread() override { Vider(); }

protected:
    std::unique_ptr<TDonneesStockage> CreerDonnees() override;
};

// --- Services ---

class TServiceKestrany : public TObjetInterfacable, public virtual IServiceKestrany {
    ORV_INTERFACES(TObjetInterfacable, IServiceKestrany)
public:
    // Takes the storage (may be null); frees it at the end when this service owns it.
    TServiceKestrany(QString nom, TStockageDonnees* stockage);
    ~TServiceKestrany() override;

    QString GetNom() override { return FNom; }
    bool GetServiceActif() override { return FActif; }
    void SetServiceActif(bool actif) override;
    bool GetInvoquerUneSeuleFois() override { return FInvoquerUneSeuleFois; }
    void SetInvoquerUneSeuleFois(bool uneSeuleFois) override { FInvoquerUneSeuleFois = uneSeuleFois; }
    // Runs the work unless it is already under way. An exception from the work reaches
    // the caller, but the service is not left marked busy: it stays invocable.
    void Invoquer(Ref<IErreur>& erreur) override;

    bool EnCours() const { return FEnCours; }
    TStockageDonnees* Stockage() const { return FStockage; }

protected:
    virtual void Traiter(Ref<IErreur>& erreur) = 0;

private:
    QString FNom;
    bool FInvoquerUneSeuleFois = false;
    bool FEnCours = false;
    bool FActif = false;
    TStockageDonnees* FStockage;
};

class TServiceObjets : public TServiceKestrany, public IServiceObjets {
    ORV_INTERFACES(TServiceKestrany, IServiceObjets)
public:
    using TServiceKestrany::TServiceKestrany;
    // Adds the object when it is not in the list; answers whether it was added.
    bool Ajouter(TObjetInterfacable* objet) override;
    // Takes the object out without freeing it; answers whether it was there.
    bool Enlever(TObjetInterfacable* objet) override;
    int Chercher(TObjetInterfacable* objet) override;

protected:
    TListeObjets& Liste();
};

class TServiceInterfaces : public TServiceKestrany, public IServiceInterfaces {
    ORV_INTERFACES(TServiceKestrany, IServiceInterfaces)
public:
    // Without a storage, keeps one interface list shared by all threads.
    TServiceInterfaces(QString nom, TStockageDonnees* stockage = nullptr);
    bool Ajouter(IInterface* intf) override;
    bool Enlever(IInterface* intf) override;

protected:
    TListeInterfaces& Liste();
};

// The table of registered services: 2 kinds x 3 priorities, each an ordered list.
class TServicesApplication : public TClasseFinalisable {
public:
    // Moves the service to the list of that kind and priority (appended), activating
    // it when asked. Answers true when it was not registered before.
    static bool Ajouter(IServiceKestrany* service, TypeGenreService genre, TypePriorite priorite,
                        bool activer);
    // Answers whether the service was registered.
    static bool Enlever(IServiceKestrany* service);
    // Runs the active services of the kind, PS_1 first.
    static void Invoquer(TypeGenreService genre);
    // Deactivates every registered service.
    static void Arreter();
    static void Finaliser();
};

// Class-level facade of one service, created on demand by the holder:
//   Holder::GetService(bool creer) answers the service (null when absent and not asked
//   to create it); Holder::Finaliser removes it from the table and frees it.
template <class Holder>
class TSingletonService : public TClasseFinalisable {
public:
    static QString GetNom() { return Holder::GetService(true)->GetNom(); }
    static bool GetServiceActif() {
        auto* s = Holder::GetService(false);
        return s && s->GetServiceActif();
    }
    static void SetServiceActif(bool actif) {
        if (auto* s = Holder::GetService(actif)) s->SetServiceActif(actif);
    }
    static bool GetInvoquerUneSeuleFois() {
        auto* s = Holder::GetService(false);
        return s && s->GetInvoquerUneSeuleFois();
    }
    static void SetInvoquerUneSeuleFois(bool v) {
        if (auto* s = Holder::GetService(v)) s->SetInvoquerUneSeuleFois(v);
    }
    static void Invoquer(Ref<IErreur>& erreur) { Holder::GetService(true)->Invoquer(erreur); }
};

template <class Holder>
class TSingletonServiceObjets : public TSingletonService<Holder> {
public:
    static bool Ajouter(TObjetInterfacable* o) { return Holder::GetService(true)->Ajouter(o); }
    static bool Enlever(TObjetInterfacable* o) {
        auto* s = Holder::GetService(false);
        return s && s->Enlever(o);
    }
    static int Chercher(TObjetInterfacable* o) {
        auto* s = Holder::GetService(false);
        return s ? s->Chercher(o) : -1;
    }
};

template <class Holder>
class TSingletonServiceInterfaces : public TSingletonService<Holder> {
public:
    static bool Ajouter(IInterface* i) { return Holder::GetService(true)->Ajouter(i); }
    static bool Enlever(IInterface* i) {
        auto* s = Holder::GetService(false);
        return s && s->Enlever(i);
    }
};

// The usual holder: the service of class S made by Holder::CreerService() on first
// request, registered among the application services with Holder::Genre,
// Holder::Priorite and Holder::Activer, ended by Finaliser.
template <class Holder, class S, template <class> class Base = TSingletonService>
class TSingletonServiceStd : public Base<Holder> {
public:
    static S* GetService(bool creer) {
        if (!FService && creer) {
            FService = Holder::CreerService();
            TServicesApplication::Ajouter(FService, Holder::Genre, Holder::Priorite, Holder::Activer);
            TClasseFinalisable::Recenser(&Holder::Finaliser);
        }
        return FService;
    }
    static void Finaliser() {
        if (S* s = std::exchange(FService, nullptr)) {
            TServicesApplication::Enlever(s);
            TObjetInterfacable::Liberer(s);
        }
    }

private:
    static inline S* FService = nullptr;
};

}  // namespace orv
