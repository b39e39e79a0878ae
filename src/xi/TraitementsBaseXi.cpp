/*
 * Opens a transaction on the base and hands it out as the call's context, which must come back to
 * be ended; a context that is no transaction is ignored.
 */
#include "xi/TraitementsBaseXi.h"

namespace orv {

Ref<IInterface> TTraitementsBaseXi::CommencerTraitement(bool ASimulation) {
    Ref<ITransactionBase> transaction;
    FBase->DebuterTransaction(ASimulation, transaction);
    return Ref<IInterface>(transaction);
}

void TTraitementsBaseXi::TerminerTraitement(IInterface* AContexte, bool AValider) {
    Ref<ITransactionBase> transaction = Supports<ITransactionBase>(AContexte);
    if (!transaction) return;
    if (AValider && !transaction->EstSimulation())
        transaction->Valider();
    else
        transaction->Annuler();
}

}  // namespace orv
