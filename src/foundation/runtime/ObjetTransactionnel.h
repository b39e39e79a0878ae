// Transactional objects: objects that take part in nested transactions without copying
// themselves when a level opens. Opening a level only counts it; the state is backed
// up when (and only if) it is about to change inside a level, and commit and rollback
// then work on the chain of backups. A base holds its transactional singletons in a
// TCollectionSingletonsTransactionnels and commits or rolls them back with its tables.
//
// A subclass keeps its whole transactional state in one explicit struct through
// TObjetTransactionnelEtat<Derived, TEtat> and calls AvantModification() before each
// change; the backup is then a Derived holding a copy of that struct.
#pragma once

#include <map>
#include <memory>
#include <typeindex>

#include "foundation/runtime/Interface.h"

namespace orv {

class TObjetTransactionnel : public virtual IInterface {
public:
    TObjetTransactionnel() = default;
    TObjetTransactionnel(const TObjetTransactionnel&) = delete;
    TObjetTransactionnel& operator=(const TObjetTransactionnel&) = delete;
    // Rolls every open level back first (see TObjetTransactionnelEtat for the state).
    virtual ~TObjetTransactionnel();

    // Not reference counted: the owner ends the object.
    HRESULT queryInterface(const TGUID& iid, void** obj) override;
    int32_t addRef() override { return -1; }
    int32_t release() override { return -1; }

    // True while a level is requested or a backup is held.
    bool EnTransaction() const { return FNbDemandesTransactions > 0 || FBackup != nullptr; }
    // The depth of open levels over the object and its chain of backups.
    int NiveauTransaction() const;

    virtual void AnnulerSansSauvegarde() {}      // rollback with no level open
    virtual void AvantLiberationSauvegarde() {}  // called on a backup about to be discarded
    // Takes the transactional state of ASauvegarde, a backup of this object's class.
    virtual void RestaurerDepuis(const TObjetTransactionnel& ASauvegarde);
    virtual void Initialiser() {}
    virtual void InitTransaction() { ++FNbDemandesTransactions; }
    virtual void Commit();
    virtual void Rollback();

    int NbDemandesTransactions() const { return FNbDemandesTransactions; }
    const TObjetTransactionnel* Backup() const { return FBackup.get(); }

protected:
    // Answers the interfaces the class offers; descendants extend it.
    virtual bool ChercherInterface(const TGUID& iid, void** obj);

    // A new object of the object's own class holding a copy of its current state.
    // Classes that call AvantModification override it.
    virtual std::unique_ptr<TObjetTransactionnel> CreerSauvegarde() const { return nullptr; }

    // Called before each change of the state: inside a level that has not changed the
    // object yet, backs the state up so that a rollback can bring it back.
    void AvantModification();

    // Rolls back every open level; destructors call it while their state still exists.
    void FermerNiveaux();

private:
    // Ends a backup that has been taken out of the chain.
    static void LibererSauvegarde(std::unique_ptr<TObjetTransactionnel> ASauvegarde);

    int FNbDemandesTransactions = 0;                // levels requested since the last backup
    std::unique_ptr<TObjetTransactionnel> FBackup;  // state when the innermost changed level began
};

// A transactional object whose state is the struct TEtat (copyable). Derived must be
// default-constructible: its backups are Derived objects built empty and given a copy
// of the state.
template <class Derived, class TEtat>
class TObjetTransactionnelEtat : public TObjetTransactionnel {
public:
    ~TObjetTransactionnelEtat() override { FermerNiveaux(); }

    const TEtat& Etat() const { return FEtat; }

    void RestaurerDepuis(const TObjetTransactionnel& ASauvegarde) override {
        FEtat = static_cast<const TObjetTransactionnelEtat&>(ASauvegarde).FEtat;
    }

protected:
    // The state, for changing; the backup is taken before it is handed out.
    TEtat& EtatModifiable() {
        AvantModification();
        return FEtat;
    }

    std::unique_ptr<TObjetTransactionnel> CreerSauvegarde() const override {
        auto sauvegarde = std::make_unique<Derived>();
        static_cast<TObjetTransactionnelEtat&>(*sauvegarde).FEtat = FEtat;
        return sauvegarde;
    }

private:
    TEtat FEtat{};
};

// One transactional object per class, owned by the collection.
class TCollectionSingletonsTransactionnels {
public:
    TCollectionSingletonsTransactionnels() = default;
    TCollectionSingletonsTransactionnels(const TCollectionSingletonsTransactionnels&) = delete;
    TCollectionSingletonsTransactionnels& operator=(const TCollectionSingletonsTransactionnels&) = delete;

    // Stores AObjet (which may be null) for AClasse, freeing any object held before.
    void AddOrSetValue(std::type_index AClasse, std::unique_ptr<TObjetTransactionnel> AObjet);
    template <class T>
    T* AddOrSetValue(std::unique_ptr<T> AObjet) {
        T* p = AObjet.get();
        AddOrSetValue(typeid(T), std::move(AObjet));
        return p;
    }
    // Removes and frees the object of AClasse; false when there was no entry.
    bool Remove(std::type_index AClasse);
    // The object of AClasse, or null (absent or null entry).
    TObjetTransactionnel* Trouver(std::type_index AClasse) const;
    template <class T>
    T* Trouver() const {
        return static_cast<T*>(Trouver(typeid(T)));
    }
    bool ContainsKey(std::type_index AClasse) const { return FObjets.contains(AClasse); }
    int Count() const { return int(FObjets.size()); }

    // Each calls the operation of the same name on every object, skipping null entries.
    void Initialiser();
    void InitTransaction();
    void Commit();
    void Rollback();

private:
    std::map<std::type_index, std::unique_ptr<TObjetTransactionnel>> FObjets;
};

}  // namespace orv
