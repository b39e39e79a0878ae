/*
 * Runs the main thread's wait as single event-loop passes that another handler can wake or
 * interrupt; FInterruption, once set, is not cleared, so an interrupted object keeps raising.
 */
#include "foundation/application/AttenteRetourAsynchrone.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

namespace orv {

void TAttenteRetourAsynchrone::Attendre() {
    if (FInterruption != 0) throw EAbort(AttenteRetour_RS_Interrompu);
    if (QCoreApplication::closingDown()) throw EAbort(AttenteRetour_RS_Fermeture);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Tested again because an event handled during the wait may itself have called Interrompre.
    if (FInterruption != 0) throw EAbort(AttenteRetour_RS_Interrompu);
}

void TAttenteRetourAsynchrone::Reveiller() {
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

void TAttenteRetourAsynchrone::Interrompre() {
    FInterruption = -1;
    Reveiller();
}

Ref<IAttenteRetourAsynchrone> CreerAttenteRetourAsynchrone() {
    return Ref<IAttenteRetourAsynchrone>(Creer<TAttenteRetourAsynchrone>());
}

}  // namespace orv
