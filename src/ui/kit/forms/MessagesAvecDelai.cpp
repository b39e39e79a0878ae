/*
 * Closes a dialog box after a delay: SetDelai creates or restarts a repeating timer, whose timeout
 * makes FinDelai reject the box if visible.
 */
#include "ui/kit/forms/MessagesAvecDelai.h"

namespace orv {

TKXCustomDelai::~TKXCustomDelai() {
    // The timer's lambda captures this object, so the timer must not outlive it.
    delete FTimer.data();
}

unsigned TKXCustomDelai::Delai() const {
    return FTimer ? unsigned(FTimer->interval()) : 0;
}

void TKXCustomDelai::SetDelai(unsigned AValeur) {
    if (!FParent) return;
    if (AValeur == 0) {
        delete FTimer.data();
        return;
    }
    if (!FTimer) {
        FTimer = new QTimer(FParent);
        QObject::connect(FTimer, &QTimer::timeout, FParent, [this] { FinDelai(); });
    }
    FTimer->stop();
    FTimer->setInterval(int(AValeur));
    FTimer->start();
}

void TKXCustomDelai::FinDelai() {
    // Closing without a button leaves the result at none, so ShowModal answers 0.
    if (FParent && FParent->isVisible()) FParent->reject();
}

}  // namespace orv
