// The exclusive mode: one client of the planning at a time may hold it. The server keeps
// a small state per connected client and derives from them its own: the mode is on
// while some client holds it, the lock while some client must reload after a release.
// Every change is raised to the listeners and, when a notifier is registered, sent to
// the clients. Main thread only.
#pragma once

#include <QString>
#include <map>

#include "foundation/application/ApplicationCommune.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/MotDePasse.h"
#include "network/orders/OrdreReseau.h"
#include "network/tcp/CommunicationTcpServeur.h"

namespace orv {

ORV_RESOURCESTRING(ModeExclusif_RS_PasDeGestionnaire,
                   u"Erreur interne : Pas de gestionnaire d'état du mode exclusif");

struct IManipulationEtatModeExclusif : virtual IInterface {
    ORV_INTERFACE_ID("{F5A6E351-0A94-41A5-B6C1-8271A22FBDD8}");
    // AGenreProcess: GP_Serveur for the program's own state, GP_Client for one client's
    // (AIdentConnexion; 0 for the lock: every client that qualifies). True when something changed.
    virtual bool ChangerModeExclusif(bool AModeExclusif, TypeGenreProcess AGenreProcess,
                                     int32_t AIdentConnexion) = 0;
    virtual bool ChangerVerrouModeExclusif(bool AVerrou, TypeGenreProcess AGenreProcess,
                                           int32_t AIdentConnexion) = 0;
    virtual void SetAction(TypeActionExclusive AAction) = 0;
    virtual void SetModificationsValidees(bool AValeur) = 0;
    virtual void SetIdentDemandeur(int32_t AIdent) = 0;
    // A client's state value of one kind (kind 3: its user settings were sent); true when
    // it changed. A connection the manager does not hold changes nothing.
    virtual bool ModifierEtatClient(uint8_t AValeur, uint8_t AGenre, int32_t AIdentConnexion) = 0;
};

// Tells the clients of a change; the server end sends through the interlocutor.
struct IGestionModeExclusifServeur : virtual IInterface {
    ORV_INTERFACE_ID("{82FEA130-74C3-4168-9DD2-0CE5C593DF91}");
    virtual void NotifierChangementModeExclusif(IInterlocuteur* AInterlocuteur, bool AModeExclusif,
                                                bool AModificationsValidees, TypeActionExclusive AAction,
                                                int32_t AIdentDemandeur, TypeGenreProcess AGenreProcess,
                                                int32_t AIdentConnexion) = 0;
    virtual void NotifierChangementVerrouModeExclusif(IInterlocuteur* AInterlocuteur, bool AVerrou,
                                                      TypeGenreProcess AGenreProcess,
                                                      int32_t AIdentConnexion) = 0;
};

// The registered ones, or nil and false.
bool EssayerManipulationEtatModeExclusif(Ref<IManipulationEtatModeExclusif>& AManipulation);
bool EssayerGestionModeExclusifServeur(Ref<IGestionModeExclusifServeur>& AGestion);

// What the state manager asks of its owner and tells it, given by the owner
// (TGestionEtatModeExclusifServeur::DefinirEcouteur).
class IEcouteurModeExclusif {
public:
    // The interlocutor a change is told through (GP_Serveur: the broadcast one, identifier
    // 0; GP_Client: the client's link); nil: no client is told.
    virtual IInterlocuteur* InterlocuteurModeExclusif(TypeGenreProcess AGenreProcess,
                                                      int32_t AIdentConnexion) = 0;
    // Every change, before the clients are told.
    virtual void ChangementModeExclusif(bool AModeExclusif, TypeGenreProcess AGenreProcess,
                                        int32_t AIdentConnexion, bool AModificationsValidees,
                                        TypeActionExclusive AAction, int32_t AIdentDemandeur) = 0;
    virtual void ChangementVerrouModeExclusif(bool AVerrou, TypeGenreProcess AGenreProcess,
                                              int32_t AIdentConnexion) = 0;

protected:
    ~IEcouteurModeExclusif() = default;
};

// A client's state as the server keeps it.
struct TypeEtatModeExclusif {
    TypeStatutConnection Statut = NonAutorise;
    TypeGenreProcess GenreProcess = GP_Inconnu;
    TypeGenreBaseDemandee GenreBaseDemandee = GBD_Nul;
    bool ModeExclusif = false;
    bool VerrouModeExclusif = false;
    std::map<uint8_t, uint8_t> Etats;  // ModifierEtatClient's values by kind
};

class TGestionEtatModeExclusifServeur : public TObjetInterfacable,
                                        public virtual IConsultationEtatModeExclusif,
                                        public virtual IManipulationEtatModeExclusif {
    ORV_INTERFACES(TObjetInterfacable, IConsultationEtatModeExclusif, IManipulationEtatModeExclusif)
public:
    // Self-freeing.
    TGestionEtatModeExclusifServeur();

    bool GetModeExclusif() override { return FModeExclusif; }
    bool GetModeExclusifClient(int32_t AIdentConnexion) override;
    bool GetVerrouModeExclusif() override { return FVerrouModeExclusif; }
    bool GetVerrouModeExclusifClient(int32_t AIdentConnexion) override;
    TypeActionExclusive GetAction() override { return FAction; }
    bool GetModificationsValidees() override { return FModificationsValidees; }
    int32_t GetIdentDemandeur() override { return FIdentDemandeur; }

    bool ChangerModeExclusif(bool AModeExclusif, TypeGenreProcess AGenreProcess,
                             int32_t AIdentConnexion) override;
    bool ChangerVerrouModeExclusif(bool AVerrou, TypeGenreProcess AGenreProcess,
                                   int32_t AIdentConnexion) override;
    void SetAction(TypeActionExclusive AAction) override { FAction = AAction; }
    void SetModificationsValidees(bool AValeur) override { FModificationsValidees = AValeur; }
    void SetIdentDemandeur(int32_t AIdent) override { FIdentDemandeur = AIdent; }
    bool ModifierEtatClient(uint8_t AValeur, uint8_t AGenre, int32_t AIdentConnexion) override;

    // The connected clients, as the server end reports them.
    void ClientCree(int32_t AIdentConnexion, TypeStatutConnection AStatut, TypeGenreProcess AGenre,
                    TypeGenreBaseDemandee ABase);
    void ClientModifie(int32_t AIdentConnexion, TypeStatutConnection AStatut, TypeGenreProcess AGenre,
                       TypeGenreBaseDemandee ABase);
    void ClientSupprime(int32_t AIdentConnexion);
    // The listener went up or down: no client any more.
    void ViderClients() { FClients.clear(); }

    // The orders' rules. Take: accepted when the client got the mode; the action is then
    // kept and the modifications are not validated yet.
    bool DemanderModeExclusif(int32_t AIdentConnexion, TypeActionExclusive AAction);
    // Release: when accepted, the clients that must reload are locked (everybody but the
    // holder when the modifications were validated, else the holder).
    bool LibererModeExclusif(int32_t AIdentConnexion, bool AModificationsValidees,
                             TypeActionExclusive AAction);

    // Not owned; it outlives the manager or is cleared first. Without one, nothing is
    // heard of the changes and no client is told.
    void DefinirEcouteur(IEcouteurModeExclusif* AEcouteur) { FEcouteur = AEcouteur; }

    const std::map<int32_t, TypeEtatModeExclusif>& Clients() const { return FClients; }

private:
    bool ChangerModeClient(bool AValeur, int32_t AIdent);
    bool ChangerVerrouClient(bool AValeur, int32_t AIdent);
    void RecalculerMode();
    void RecalculerVerrou();
    void SignalerMode(bool AValeur, TypeGenreProcess AGenre, int32_t AIdent);
    void SignalerVerrou(bool AValeur, TypeGenreProcess AGenre, int32_t AIdent);

    IEcouteurModeExclusif* FEcouteur = nullptr;
    bool FModeExclusif = false;
    bool FVerrouModeExclusif = false;
    TypeActionExclusive FAction = AE_ChangementManuelMode;
    bool FModificationsValidees = false;
    int32_t FIdentDemandeur = 0;
    std::map<int32_t, TypeEtatModeExclusif> FClients;
};

// The orders of the exclusive mode. Their own values follow the inherited request or
// answer form.

// Request: Action (32-bit). Answer: accepted. At the server, the origin connection takes the mode.
class TDemanderModeExclusif : public TCommandeReseau {
    ORV_CLASSE(TDemanderModeExclusif, TCommandeReseau)
public:
    using TCommandeReseau::TCommandeReseau;
    Ref<IResultat> Traiter() override;
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    int32_t Action = AE_ChangementManuelMode;
    bool Accepte = false;
};

// Request: ModificationsValidees, Action (32-bit). Answer: accepted.
class TLibererModeExclusif : public TCommandeReseau {
    ORV_CLASSE(TLibererModeExclusif, TCommandeReseau)
public:
    using TCommandeReseau::TCommandeReseau;
    Ref<IResultat> Traiter() override;
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    bool ModificationsValidees = false;
    int32_t Action = AE_ChangementManuelMode;
    bool Accepte = false;
};

// Request: level, connection (32-bit), mode, modifications validated, action, holder. No answer values.
class TNotifierChangementModeExclusif : public TCommandeReseau {
    ORV_CLASSE(TNotifierChangementModeExclusif, TCommandeReseau)
public:
    using TCommandeReseau::TCommandeReseau;
    Ref<IResultat> Traiter() override;
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    int32_t GenreProcess = GP_Inconnu;
    int32_t IdentConnexionCible = 0;
    bool ModeExclusif = false;
    bool ModificationsValidees = false;
    int32_t Action = AE_ChangementManuelMode;
    int32_t IdentDemandeur = 0;
};

// Request: level, connection (32-bit), lock. No answer values.
class TNotifierChangementVerrouModeExclusif : public TCommandeReseau {
    ORV_CLASSE(TNotifierChangementVerrouModeExclusif, TCommandeReseau)
public:
    using TCommandeReseau::TCommandeReseau;
    Ref<IResultat> Traiter() override;
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    int32_t GenreProcess = GP_Inconnu;
    int32_t IdentConnexionCible = 0;
    bool VerrouModeExclusif = false;
};

// Declares the four orders so that they can be read from the wire.
void DeclarerOrdresModeExclusif();

}  // namespace orv
