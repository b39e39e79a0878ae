// The base of tables: one planning base in memory, its parameter blocks, tables, genre
// associations and query objects declared in a fixed order by the product's base
// class, with the registries that find a table by its class, open a transaction over
// every table and the transactional singletons at once, create the initial articles,
// purge articles that nothing references and publish the tables' events ("XICS").
//
// A base belongs to the thread that owns it and takes no lock.
#pragma once

#include <QHash>
#include <QString>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/runtime/Assertions.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/InfosTransaction.h"
#include "foundation/runtime/ListeString.h"
#include "foundation/runtime/MulticastEvent.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/ObjetTransactionnel.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/GestionnaireArticlesInitiaux.h"
#include "foundation/types/ParametresBase.h"
#include "foundation/types/Proxies.h"
#include "foundation/types/Publisher.h"
#include "xi/XiClientServeur.h"

namespace orv {

ORV_RESOURCESTRING(BaseXi_RS_SansGestionnaireTransactions,
                   u"Transaction impossible : aucun gestionnaire de transactions n'est attaché à la base");
ORV_RESOURCESTRING(BaseXi_RS_TransactionDejaOuverte, u"Transaction de base déjà ouverte");

class TBaseXi;
// Who a call runs for; declared with the planning model.
struct TypeAppelant;

// The authors of the rows written at one level of a base's work, the newest last
// (model/interfaces/ContexteAppel.h names and reads them): a transaction carries one for the
// calls it runs, the transaction manager one for the server's own work while no transaction
// is open. Counted: whoever named an author gives it back here even when its level has ended.
class TPileAuteurs : public TObjetInterfacable {
public:
    TPileAuteurs() : TObjetInterfacable(true) {}
    std::vector<const TypeAppelant*> Auteurs;  // not owned
};

// The four notifications around the opening and closing of a base.
enum TypeOperationOuverture : uint8_t {
    cNotifAvantOuverture,
    cNotifApresOuverture,
    cNotifAvantFermeture,
    cNotifApresFermeture
};

// Fired by the persisted base on the application's events manager.
struct TNotifOpenCloseBaseXi : TMethode<void(TBaseXi* ABase, TypeOperationOuverture AEvenement)> {
    using TMethode::TMethode;
};

// What the base asks of its transaction manager, which the client/server layer
// implements with IBaseTrans (the transactional net base).
struct IBaseTransXi : virtual IBaseTrans {
    ORV_INTERFACE_ID("{8E0B5C61-2F4A-4C83-9D3E-6A1B7F2C9D40}");
    // Begins a base transaction, a simulation when asked (or inside one), and gives it.
    virtual void DebuterTransaction(bool ASimulation, Ref<ITransactionBase>& ATransaction) = 0;
    // True when the base is a simulation copy (its number is not 0) or while a
    // transaction begun as a simulation is open.
    virtual bool EstOccupee() = 0;
    // The innermost transaction open on the base, through which its chain is walked to the
    // author of the rows written now; nil when none is open.
    virtual ITransactionBase* TransactionOuverte() { return nullptr; }
    // The authors named on the base while no transaction is open; nil for a manager that
    // carries none (the base then keeps them, as a base without a manager does).
    virtual TPileAuteurs* AuteursHorsTransaction() { return nullptr; }
};

// Query objects of a base: stateless, subclassed by the planning model, owned by the base.
// Each names itself with ORV_CLASSE: the product's base finds its queries by class.
class TRequetesXi : public TObjetInterfacable {
    ORV_CLASSE_RACINE(TRequetesXi, TObjetInterfacable)
public:
    TRequetesXi() : TObjetInterfacable(false) {}
};

// Display-text queries.
class TRequetesVisu : public TRequetesXi {
    ORV_CLASSE(TRequetesVisu, TRequetesXi)
};

// A transaction over the tables of a base and its singletons. A table takes its level
// at its first change inside it (a table class that redefines how its levels close, at
// the opening); closing it closes those levels, then the singletons. Not copyable:
// closing it twice would close a level of the enclosing transaction.
struct TypeTransactionBaseXi {
    TypeTransactionBaseXi() = default;
    TypeTransactionBaseXi(const TypeTransactionBaseXi&) = delete;
    TypeTransactionBaseXi& operator=(const TypeTransactionBaseXi&) = delete;
    TypeTransactionBaseXi(TypeTransactionBaseXi&&) = default;
    TypeTransactionBaseXi& operator=(TypeTransactionBaseXi&&) = default;

    // The tables holding a level of it, in the order they took it (those that hear of
    // every transaction first, in table order), then the singletons. Each is forgotten
    // once closed, so after an exception the record still holds exactly what remains open.
    void Valider() { Fermer(true); }
    void Annuler() { Fermer(false); }
    // Forgets everything without closing anything.
    void Oublier();
    bool EstOuverte() const { return FNiveau != 0 || FSingletons; }

    TCollectionSingletonsTransactionnels* FSingletons = nullptr;
    TBaseXi* FBase = nullptr;  // whose tables are open; nullptr once closed
    uint32_t FNiveau = 0;      // 1 for the outermost open transaction, and so on; 0 once closed

private:
    void Fermer(bool AValider);
};

// The base's publisher: table events go out only to the tables that have subscribers,
// and none while the base is in simulation.
class TPublisherBaseXi : public TPublisherParametresBase {
public:
    explicit TPublisherBaseXi(TBaseXi* ABase) : FBase(ABase) {}

    // The base's EstEnSimulation.
    bool NotificationsBloquees() override;

    // ATable nullptr stands for every table. True when the subscription was made.
    bool AbonnerTable(const TXiClientServeur_* ATable, TypeOperation AOperation, uint32_t ANumero,
                      const TypeCallbackNotification& ACallback);
    // True when the callback was there.
    bool DesabonnerTable(const TXiClientServeur_* ATable, TypeOperation AOperation, uint32_t ANumero,
                         const TypeCallbackNotification& ACallback);
    // Publishes AData on the table's path, unless blocked or nobody listens to the table.
    void NotifierTable(const TXiClientServeur_* ATable, TypeOperation AOperation, void* AData,
                       uint32_t ANumero);

    // "XICS", the table's class name (when a table), the operation's word (unless
    // generic with number 0), the number (unless 0).
    static TStringDynArray CheminEvenementTable(const TXiClientServeur_* ATable, TypeOperation AOperation,
                                                uint32_t ANumero);

    // Subscriptions made through AbonnerTable for that table (nullptr: for every table).
    int32_t NombreAbonnements(const TXiClientServeur_* ATable) const {
        return FAbonnementsParTable.value(ATable);
    }

private:
    TBaseXi* FBase;
    QHash<const TXiClientServeur_*, int32_t> FAbonnementsParTable;
};

class TBaseXi {
public:
    virtual ~TBaseXi();
    TBaseXi(const TBaseXi&) = delete;
    TBaseXi& operator=(const TBaseXi&) = delete;

    // Builds a base of class B complete: every parameter block, table, genre,
    // reference and query declared, in that order.
    template <class B, class... A>
    requires std::derived_from<B, TBaseXi>
    static std::unique_ptr<B> Creer(A&&... args) {
        auto base = std::make_unique<B>(std::forward<A>(args)...);
        base->Declarer();
        return base;
    }

    // --- declaration steps, overridden by the product's base ---
    virtual void DeclarerParametresBase() {}
    virtual void DeclarerTables() = 0;
    virtual void DeclarerGenres() {}
    virtual void DeclarerRequetes() {}
    virtual void DeclarerRequetesVisu() {}
    virtual void SetProxiesServices(TListeProxiesServicesInvocables* AProxies) {
        FProxiesServices = AProxies;
    }
    // The table classes whose unreferenced articles Purger deletes.
    virtual void ClassesTablesAPurger(std::vector<const TClasse*>& AClasses) { (void)AClasses; }
    virtual void InitialiserParametres() {}
    // Run by the persisted base after reading.
    virtual void Actualiser() {}
    // Deletes the articles of ClassesTablesAPurger that nothing references; a refused
    // deletion is skipped. Never raises.
    virtual void Purger();

    // --- registration ---
    // Appends the block, which publishes on the base's publisher.
    TParametresBase* AjouterParametresBase(Possede<TParametresBase> ABloc);
    template <class P>
    P* AjouterParametresBase(Possede<P> ABloc) {
        return static_cast<P*>(AjouterParametresBase(Possede<TParametresBase>(ABloc.release())));
    }
    // Appends the table; a later table of the same class takes over its class's lookup.
    // A table that hears of every transaction takes a level of each as it opens; the
    // others take theirs at their first change inside it. The typed form tells by the
    // table's class.
    TXiClientServeur_* AjouterTable(std::unique_ptr<TXiClientServeur_> ATable,
                                    bool AChaqueTransaction = false);
    template <class T>
    T* AjouterTable(std::unique_ptr<T> ATable) {
        static_assert(ClasseDeclaree<T>, "the table does not declare itself with ORV_CLASSE");
        return static_cast<T*>(
            AjouterTable(std::unique_ptr<TXiClientServeur_>(std::move(ATable)), RedefinitFinsDeNiveau<T>));
    }
    // Whether a table class redefines how its levels close (beyond the cursor's own
    // repositioning): such a class hears of every base transaction, changed or not.
    template <class T>
    static constexpr bool RedefinitFinsDeNiveau =
        !std::is_same_v<decltype(&T::ValiderTransaction), void (TXi::*)()> ||
        !std::is_same_v<decltype(&T::AnnulerTransaction), void (TXiCourant::*)()>;
    // The query object's index.
    int32_t AjouterRequetes(Possede<TRequetesXi> ARequetes);

    int32_t NombreTables() const { return int32_t(FListeTables.size()); }
    int32_t NombreParametresBase() const { return int32_t(FParametresBase.size()); }
    int32_t NombreRequetes() const { return int32_t(FRequetes.size()); }
    // By position in declaration order. Requires: 0 <= AIndex < the matching count.
    TXiClientServeur_* GetTableFromIndex(int32_t AIndex) const {
        ORV_REQUIRE(0 <= AIndex && AIndex < NombreTables());
        return FListeTables[size_t(AIndex)].get();
    }
    TParametresBase* GetParametresBaseFromIndex(int32_t AIndex) const {
        ORV_REQUIRE(0 <= AIndex && AIndex < NombreParametresBase());
        return FParametresBase[size_t(AIndex)].get();
    }
    TRequetesXi* GetRequetesFromIndex(int32_t AIndex) const {
        ORV_REQUIRE(0 <= AIndex && AIndex < NombreRequetes());
        return FRequetes[size_t(AIndex)].get();
    }

    // The table of exactly that class; nullptr when none.
    TXiClientServeur_* GetTableFromType(const TClasse* AClasse) const;
    template <class T>
    T* GetTableFromType() const {
        return static_cast<T*>(GetTableFromType(&ClasseDe<T>()));
    }
    // The table of exactly class T, else the first table in table order whose class
    // derives from T; found answers are kept, nullptr is not.
    template <class T>
    T* GetTableHeritantDe() {
        return static_cast<T*>(GetTableHeritantDe(&ClasseDe<T>()));
    }
    TXiClientServeur_* GetTableHeritantDe(const TClasse* AClasse);

    // --- initial articles ---
    // Registers (or replaces) the manager of a table class.
    void DeclarerGestionnaireArticlesInitiaux(const TClasse* AClasseTable,
                                              Ref<IGestionnaireArticlesInitiaux> AGestionnaire);
    // For a class with a manager and a table: prepare, create, and (when articles may
    // be created) complete with the count before. Without a class (nullptr): every
    // table's class, in table order. Failures of a manager are swallowed.
    void CreerArticlesInitiaux(const TClasse* AClasseTable, bool ASansCreation);
    // Whether that run for AClasseTable would now reach beyond its table: false without
    // a manager or a table, true when the manager cannot tell.
    bool ArticlesInitiauxHorsTable(const TClasse* AClasseTable, bool ASansCreation);

    // Empties every table and reinitialises the singletons.
    void ViderTables();
    // ApresChargement on every table, in table order.
    void TerminerChargement();
    // References: every table gets the genres, then declares its references, in table order.
    void RelierReferences();

    // --- transactions ---
    // Asks the attached manager; raises Exception when none is attached.
    void DebuterTransaction(bool ASimulation, Ref<ITransactionBase>& ATransaction);
    // False without a manager, else the manager's answer.
    bool EstEnSimulation() const { return FBaseTrans && FBaseTrans->EstOccupee(); }
    IBaseTransXi* BaseTrans() const { return FBaseTrans; }

    // --- side data: one object per class ---
    // Registers the object under its class (ORV_CLASSE), replacing an earlier one in the
    // lookup; owned objects end with the base.
    template <class T>
    void AjouterDonnee(T* AObjet, bool APossede) {
        static_assert(ClasseDeclaree<T>, "side data declares its class with ORV_CLASSE");
        if (!AObjet) return;
        FDonneesParClasse[&AObjet->GetClass()] = AObjet;
        if (!APossede) return;
        for (const auto& p : FDonneesPossedees)
            if (p.FObjet == static_cast<void*>(AObjet)) return;
        FDonneesPossedees.push_back({AObjet, [](void* o) { delete static_cast<T*>(o); }});
    }
    template <class T>
    void AjouterDonnee(std::unique_ptr<T> AObjet) {
        AjouterDonnee(AObjet.release(), true);
    }
    // Withdraws the object from the lookup and from the base's ownership; when the
    // base owned it, the caller gets it back.
    template <class T>
    std::unique_ptr<T> RetirerDonnee(T* AObjet) {
        if (!AObjet) return nullptr;
        auto it = FDonneesParClasse.find(&AObjet->GetClass());
        if (it != FDonneesParClasse.end() && it->second == static_cast<void*>(AObjet))
            FDonneesParClasse.erase(it);
        for (auto p = FDonneesPossedees.begin(); p != FDonneesPossedees.end(); ++p)
            if (p->FObjet == static_cast<void*>(AObjet)) {
                FDonneesPossedees.erase(p);
                return std::unique_ptr<T>(AObjet);
            }
        return nullptr;
    }
    // The object registered for exactly class T; nullptr when none.
    template <class T>
    T* Donnee() const {
        auto it = FDonneesParClasse.find(&ClasseDe<T>());
        return it == FDonneesParClasse.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- accessors ---
    int32_t Numero() const { return FNumero; }
    TListeProxiesServicesInvocables* ProxiesServices() const { return FProxiesServices; }
    TCollectionSingletonsTransactionnels& Singletons() { return *FSingletons; }
    TAssocParGenreValeurEtTable& Genres() { return *FGenres; }
    TPublisherBaseXi& Publisher() { return *FPublisher; }
    TMulticastEventsManager& Evenements() { return *FEvenements; }
    bool EstDeclaree() const { return FDeclaree; }

    // Above 0 while the operations under way, which move many rows at once and compact
    // them at their end, suspend the base's automatic compaction (of the courses' families:
    // model/interfaces/IServiceCours.h). Another base's goes on.
    int32_t SuspensionCompactage = 0;

protected:
    // ANumero: the base's number in the list of open bases (0 for the main base).
    // Requires: built through Creer, which runs the declaration steps.
    explicit TBaseXi(int32_t ANumero);

private:
    friend class TSetupBaseXi;

    // The declaration steps, once.
    void Declarer();

    struct TDonneePossedee {
        void* FObjet;
        void (*FLiberer)(void*);
    };

    TListeProxiesServicesInvocables* FProxiesServices = nullptr;  // not owned
    std::unique_ptr<TCollectionSingletonsTransactionnels> FSingletons;
    std::unordered_map<const TClasse*, void*> FDonneesParClasse;
    std::vector<TDonneePossedee> FDonneesPossedees;
    std::unordered_map<const TClasse*, Ref<IGestionnaireArticlesInitiaux>> FGestionnairesArticlesInitiaux;
    std::unordered_map<const TClasse*, TXiClientServeur_*> FTablesParClasse;
    std::unordered_map<const TClasse*, TXiClientServeur_*> FTablesHeritees;
    int32_t FNumero;
    // Not counted: the manager owns the base's persisted side and detaches itself first.
    IBaseTransXi* FBaseTrans = nullptr;
    std::vector<Possede<TParametresBase>> FParametresBase;
    std::vector<std::unique_ptr<TXiClientServeur_>> FListeTables;
    std::vector<Possede<TRequetesXi>> FRequetes;
    std::unique_ptr<TAssocParGenreValeurEtTable> FGenres;
    std::unique_ptr<TPublisherBaseXi> FPublisher;
    std::unique_ptr<TMulticastEventsManager> FEvenements;
    TCadreTransactionsXi FCadreTransactions;
    std::vector<TXiClientServeur_*> FTablesChaqueTransaction;  // take a level of each as it opens
    bool FDeclaree = false;

    friend struct TypeTransactionBaseXi;
};

// What the transaction layer and the persisted base need of a base from outside.
class TSetupBaseXi {
public:
    TSetupBaseXi() = delete;

    // Opens a base transaction: a level on the singletons and on the tables that hear of
    // every transaction, in table order; the other tables take theirs at their first
    // change inside it. Raises Exception, opening nothing, when ATransaction is still open.
    static void DebuterTransaction(TBaseXi& ABase, TypeTransactionBaseXi& ATransaction);
    // Attaches (or, with nullptr, detaches) the transaction manager.
    static void SetBaseTrans(TBaseXi& ABase, IBaseTransXi* AGestionnaire) {
        ABase.FBaseTrans = AGestionnaire;
    }
    // Calls the base's SetProxiesServices only when the list changes.
    static void SetProxiesServices(TBaseXi& ABase, TListeProxiesServicesInvocables* AProxies) {
        if (ABase.FProxiesServices != AProxies) ABase.SetProxiesServices(AProxies);
    }
};

}  // namespace orv
