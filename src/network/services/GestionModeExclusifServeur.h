// How the server tells its clients of the exclusive mode: each change becomes a
// notification command sent asynchronously through the interlocutor the state manager
// chose (the broadcast one for the program's own state, a one-connection one for a
// client's). Registered in the extension registry as IGestionModeExclusifServeur.
#pragma once

#include "network/services/GestionModeExclusif.h"
#include "network/services/Interlocuteurs.h"

namespace orv {

// The number of the data server's broadcast interlocutor, through which the program's
// own state is told, and of the one-connection interlocutors that tell one client.
inline constexpr int32_t cInterlocuteurServeurDonnees = 1;

// The selector of the notifications: every logged-in client where the interlocutor
// broadcasts.
inline constexpr uint32_t cSelecteurNotificationModeExclusif = cSelecteurTousLogues;

class TGestionModeExclusifServeur : public TObjetInterfacable, public virtual IGestionModeExclusifServeur {
    ORV_INTERFACES(TObjetInterfacable, IGestionModeExclusifServeur)
public:
    // Self-freeing.
    TGestionModeExclusifServeur() : TObjetInterfacable(true) {}

    // Without an interlocutor nothing is sent.
    void NotifierChangementModeExclusif(IInterlocuteur* AInterlocuteur, bool AModeExclusif,
                                        bool AModificationsValidees, TypeActionExclusive AAction,
                                        int32_t AIdentDemandeur, TypeGenreProcess AGenreProcess,
                                        int32_t AIdentConnexion) override;
    void NotifierChangementVerrouModeExclusif(IInterlocuteur* AInterlocuteur, bool AVerrou,
                                              TypeGenreProcess AGenreProcess,
                                              int32_t AIdentConnexion) override;
};

// An interlocutor that reaches one connection of a server end, asynchronous.
class TInterlocuteurConnexionUnique : public TInterlocuteurClient {
public:
    TInterlocuteurConnexionUnique(int32_t ANumero, ICommuniquantReseau* AServeur, int32_t AIdentConnexion)
        : TInterlocuteurClient(ANumero, AServeur), FIdentConnexion(AIdentConnexion) {}
    TypeInfosEchange GetDestination(uint32_t) override { return {FIdentConnexion, GE_Unique}; }

private:
    int32_t FIdentConnexion;
};

}  // namespace orv
