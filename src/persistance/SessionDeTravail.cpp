/*
 * Opens and closes a work session and broadcasts it to the manager's listeners when its state
 * really changes; a repeated or refused call announces nothing.
 */
#include "persistance/SessionDeTravail.h"

namespace orv {

TMulticastEvent<TSessionDeTravailChangeEvent>& GetEvenementSessionDeTravail(
    TMulticastEventsManager& AGestionnaire) {
    return AGestionnaire.Event<TSessionDeTravailChangeEvent>();
}

TNetSessionDeTravail::TNetSessionDeTravail(TMulticastEventsManager* AGestionnaire, Ref<IInterface> AInterface)
    : TObjetInterfacable(true), FGestionnaire(AGestionnaire), FInterface(std::move(AInterface)) {}

void TNetSessionDeTravail::Fermer() {
    if (!FOuverte) return;
    // Set before the announcement, so that a listener reading EstOuverte sees the new state.
    FOuverte = false;
    Annoncer();
}

void TNetSessionDeTravail::Ouvrir() {
    if (FOuverte || !PeutOuvrir()) return;
    FOuverte = true;
    Annoncer();
}

void TNetSessionDeTravail::Annoncer() {
    if (FGestionnaire) GetEvenementSessionDeTravail(*FGestionnaire).Diffuser(this);
}

}  // namespace orv
