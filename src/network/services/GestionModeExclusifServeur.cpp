/*
 * Turns a change of mode or lock into an order for the clients, sent through the interlocutor the
 * state manager obtained from its listener. Both methods copy the values into a fresh order, then
 * execute it with the asynchronous behaviour and the same selector.
 */
#include "network/services/GestionModeExclusifServeur.h"

namespace orv {

void TGestionModeExclusifServeur::NotifierChangementModeExclusif(
    IInterlocuteur* AInterlocuteur, bool AModeExclusif, bool AModificationsValidees,
    TypeActionExclusive AAction, int32_t AIdentDemandeur, TypeGenreProcess AGenreProcess,
    int32_t AIdentConnexion) {
    // A nil interlocutor means there is no client to tell: the manager has no listener, or the
    // listener gave none.
    if (!AInterlocuteur) return;
    TNotifierChangementModeExclusif ordre(AInterlocuteur);
    ordre.GenreProcess = AGenreProcess;
    ordre.IdentConnexionCible = AIdentConnexion;
    ordre.ModeExclusif = AModeExclusif;
    ordre.ModificationsValidees = AModificationsValidees;
    ordre.Action = AAction;
    ordre.IdentDemandeur = AIdentDemandeur;
    // Comes last, once the fields that the request writes are filled in.
    ordre.Executer(TComportementAsynchrone::Classe(), cSelecteurNotificationModeExclusif);
}

void TGestionModeExclusifServeur::NotifierChangementVerrouModeExclusif(IInterlocuteur* AInterlocuteur,
                                                                       bool AVerrou,
                                                                       TypeGenreProcess AGenreProcess,
                                                                       int32_t AIdentConnexion) {
    if (!AInterlocuteur) return;
    TNotifierChangementVerrouModeExclusif ordre(AInterlocuteur);
    ordre.GenreProcess = AGenreProcess;
    ordre.IdentConnexionCible = AIdentConnexion;
    ordre.VerrouModeExclusif = AVerrou;
    ordre.Executer(TComportementAsynchrone::Classe(), cSelecteurNotificationModeExclusif);
}

}  // namespace orv
