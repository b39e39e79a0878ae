/*
 * A level that has not changed the object is just a unit in FNbDemandesTransactions; the first
 * change inside it turns it into a backup linked through FBackup. Commit and Rollback use up the
 * counted levels first, since those are the innermost, and touch the chain only when the count is
 * zero. Each backup carries the number of unchanged levels lying just outside its own. The
 * collection passes each operation on to the objects it owns.
 */
#include "foundation/runtime/ObjetTransactionnel.h"

namespace orv {

TObjetTransactionnel::~TObjetTransactionnel() {
    // Derived parts are already gone here, so virtual calls resolve to this class and
    // RestaurerDepuis restores nothing. A class with state to restore must close its levels in its
    // own destructor.
    FermerNiveaux();
}

HRESULT TObjetTransactionnel::queryInterface(const TGUID& iid, void** obj) {
    if (ChercherInterface(iid, obj)) return S_OK;
    *obj = nullptr;
    return E_NOINTERFACE;
}

bool TObjetTransactionnel::ChercherInterface(const TGUID& iid, void** obj) {
    return TrouverInterface<IInterface>(this, iid, obj);
}

int TObjetTransactionnel::NiveauTransaction() const {
    int niveau = 0;
    for (const TObjetTransactionnel* o = this; o; o = o->FBackup.get()) {
        niveau += o->FNbDemandesTransactions;
        if (o->FBackup) ++niveau;
    }
    return niveau;
}

void TObjetTransactionnel::RestaurerDepuis(const TObjetTransactionnel&) {}

void TObjetTransactionnel::LibererSauvegarde(std::unique_ptr<TObjetTransactionnel> ASauvegarde) {
    ASauvegarde->AvantLiberationSauvegarde();
    // The backup's levels now belong to the object: its destructor must not roll them back.
    ASauvegarde->FNbDemandesTransactions = 0;
    ASauvegarde->FBackup.reset();
}

void TObjetTransactionnel::Commit() {
    if (FNbDemandesTransactions > 0) {
        --FNbDemandesTransactions;  // the innermost level did not change the object
        return;
    }
    if (!FBackup) return;
    // No unchanged level lies just outside, so this backup goes and the next older one, if any,
    // holds what the outer level would restore.
    if (FBackup->FNbDemandesTransactions <= 0) {
        std::unique_ptr<TObjetTransactionnel> sauvegarde = std::move(FBackup);
        FBackup = std::move(sauvegarde->FBackup);
        LibererSauvegarde(std::move(sauvegarde));
    } else {
        // The outer level shares the backed-up state as its starting point.
        --FBackup->FNbDemandesTransactions;
    }
}

void TObjetTransactionnel::Rollback() {
    if (FNbDemandesTransactions > 0) {
        --FNbDemandesTransactions;
        return;
    }
    if (FBackup) {
        std::unique_ptr<TObjetTransactionnel> sauvegarde = std::move(FBackup);
        RestaurerDepuis(*sauvegarde);
        // The unchanged levels outside the one rolled back become the object's own count again.
        FNbDemandesTransactions = sauvegarde->FNbDemandesTransactions;
        FBackup = std::move(sauvegarde->FBackup);
        LibererSauvegarde(std::move(sauvegarde));
    } else {
        AnnulerSansSauvegarde();
    }
}

// Two InitTransaction calls give a count of 2. The first change then leaves 0 here and 1 in the
// new backup, so NiveauTransaction still answers 0 + 1 + 1 = 2.
void TObjetTransactionnel::AvantModification() {
    if (FNbDemandesTransactions <= 0) return;  // no level, or this level already backed up
    std::unique_ptr<TObjetTransactionnel> sauvegarde = CreerSauvegarde();
    // Without a backup the levels stay merely counted, and a rollback only lowers the count.
    if (!sauvegarde) return;
    sauvegarde->FNbDemandesTransactions = FNbDemandesTransactions - 1;
    sauvegarde->FBackup = std::move(FBackup);
    FBackup = std::move(sauvegarde);
    FNbDemandesTransactions = 0;
}

void TObjetTransactionnel::FermerNiveaux() {
    while (EnTransaction()) Rollback();
}

void TCollectionSingletonsTransactionnels::AddOrSetValue(std::type_index AClasse,
                                                         std::unique_ptr<TObjetTransactionnel> AObjet) {
    FObjets[AClasse] = std::move(AObjet);
}

bool TCollectionSingletonsTransactionnels::Remove(std::type_index AClasse) {
    return FObjets.erase(AClasse) > 0;
}

TObjetTransactionnel* TCollectionSingletonsTransactionnels::Trouver(std::type_index AClasse) const {
    auto it = FObjets.find(AClasse);
    return it == FObjets.end() ? nullptr : it->second.get();
}

void TCollectionSingletonsTransactionnels::Initialiser() {
    for (auto& [classe, objet] : FObjets) {
        if (objet) objet->Initialiser();
    }
}

void TCollectionSingletonsTransactionnels::InitTransaction() {
    for (auto& [classe, objet] : FObjets) {
        if (objet) objet->InitTransaction();
    }
}

void TCollectionSingletonsTransactionnels::Commit() {
    for (auto& [classe, objet] : FObjets) {
        if (objet) objet->Commit();
    }
}

void TCollectionSingletonsTransactionnels::Rollback() {
    for (auto& [classe, objet] : FObjets) {
        if (objet) objet->Rollback();
    }
}

}  // namespace orv
