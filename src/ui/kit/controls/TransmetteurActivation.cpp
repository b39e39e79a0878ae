/*
 * Copies a container's enabled state down its widget tree by recursion, and stops below a child
 * that implements ITransmetteurActivable.
 */
#include "ui/kit/controls/TransmetteurActivation.h"

#include <QWidget>

namespace orv {

void TKXTransmetteurActivation::MAJActivationDesDescandants(bool AActivation) {
    TransmettreActivation(FParent, AActivation);
    if (AActivation && FSurActivation) FSurActivation(FParent);
    if (FParent) FParent->update();
}

void TKXTransmetteurActivation::TransmettreActivation(QWidget* AControl, bool AActivation,
                                                      const QList<QWidget*>& AExclus) {
    if (!AControl) return;
    for (QObject* o : AControl->children()) {
        auto* fils = qobject_cast<QWidget*>(o);
        // An excluded child is skipped with its whole subtree; the recursion passes no exclusions
        // on, so they apply to direct children.
        if (!fils || AExclus.contains(fils)) continue;
        fils->setEnabled(AActivation);
        // A child with its own transmitter passes it on itself when its Enabled changes.
        if (!dynamic_cast<ITransmetteurActivable*>(fils)) TransmettreActivation(fils, AActivation);
    }
}

}  // namespace orv
