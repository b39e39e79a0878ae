// The two application-level services the data server offers its clients besides each
// base's own: which base it publishes (IServiceBasePubliee), and, for an administrator's
// client, its connections, their counts, disconnecting one and whether a user holds the
// exclusive mode (IServiceInfosServeur). Both live in the server's list of application
// services, behind automatic proxies. The listing goes through a small display table
// that TActionUtilisateursConnectesServeur fills from the server's tables of clients.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/runtime/ResourceString.h"
#include "foundation/types/TypeDesc.h"
#include "network/ends/AffichageUtilisateursConnectes.h"
#include "network/ends/Serveur.h"
#include "network/invocation/InvocationServices.h"

namespace orv {

ORV_RESOURCESTRING(ServicesAdministrationServeur_RS_BasePublieeIntrouvable, u"Base publiée introuvable");

// Fills listings from a server's clients; while it lives, a change of the clients calls
// the refresh target.
class TActionUtilisateursConnectesServeur : public TObjetInterfacable,
                                            public virtual IActionAffichageUtilisateurConnecte {
    ORV_INTERFACES(TObjetInterfacable, IActionAffichageUtilisateurConnecte)
public:
    // AConnectesSeulement: the connected clients only, not those merely present.
    TActionUtilisateursConnectesServeur(Ref<IServeur> AServeur, bool AConnectesSeulement);
    ~TActionUtilisateursConnectesServeur() override;

    void RemplirAffichage(TAffichageListeUtilisateurConnecte& ATable) override;
    void DeconnecterUtilisateur(uint32_t AIdentConnexion, uint8_t AMode) override;
    void EnvoyerMessageUtilisateur(uint32_t AIdentConnexion, const QString& ATexte) override;
    void DefinirCibleRafraichissement(std::function<void()> ACible) override {
        FCibleRafraichissement = std::move(ACible);
    }

private:
    void Rafraichir(TPublisher*, TypeEvenement, void*);
    void Abonnements(bool AAbonner);

    Ref<IServeur> FServeur;
    std::function<void()> FCibleRafraichissement;
    bool FConnectesSeulement;
};

// How a client's workstation reads: "host : port" when its host name is known, else its
// address and port; a relayed connection's text is cut before its first ":".
QString PosteClient(const TypeClientIP& AClient);

// --- IServiceBasePubliee
struct IServiceBasePubliee : virtual IInterface {
    ORV_INTERFACE_ID("{988F0D37-21DE-4D17-BADE-3E2A30EE991B}");
    // The network identifier of the published base's list of service proxies; raises
    // "Base publiée introuvable" when no base is published.
    virtual TGUID IdentifiantReseauBasePubliee() = 0;
};
ORV_INTERFACE(IServiceBasePubliee, nullptr, ORV_METHODE(IdentifiantReseauBasePubliee));

// The service of that list; nil when it has none.
Ref<IServiceBasePubliee> GetServiceBasePubliee(const TListeProxiesServicesInvocables* AListe);

class TServiceBasePubliee : public TServiceInvocable, public virtual IServiceBasePubliee {
    ORV_INTERFACES(TServiceInvocable, IServiceBasePubliee)
public:
    using TServiceInvocable::TServiceInvocable;
    void DeclarerProxies() override;
};

// The data server's: the base the process-wide list of bases names as published.
class TServiceBasePublieeDonnees : public TServiceBasePubliee {
public:
    using TServiceBasePubliee::TServiceBasePubliee;
    TGUID IdentifiantReseauBasePubliee() override;
};

// --- IServiceInfosServeur
struct IServiceInfosServeur : virtual IInterface {
    ORV_INTERFACE_ID("{515466C2-8F10-4456-A893-DC85B95C1558}");
    // Both refuse a caller who is not an administrator of the planning in service.
    virtual void GetInfosClientsConnectes(bool& AServeurModeExclusif,
                                          TAffUtilisateurConnecteDynArray& ATableau) = 0;
    // AMode: a TypeModeDeconnexionApplicatif, the reason the client is told.
    virtual void DeconnecterClientConnecte(uint32_t AIdentConnexion, uint8_t AMode) = 0;
    virtual void NombreClientsConnectes(uint32_t& ANbClientDirects, uint32_t& ANbClientViaRelais,
                                        uint32_t& ANbRelais, bool& ADemandeurViaRelais,
                                        uint32_t AIdentConnexionDemandeur) = 0;
    // Raises the lookup's exception when no exclusive-mode state is registered.
    virtual void GetModeExclusifServeur(bool& AServeurModeExclusif) = 0;
    // Refuses a caller who is not an administrator of the planning in service; sends
    // ATexte to that connection as the server's message.
    virtual void EnvoyerMessageClientConnecte(uint32_t AIdentConnexion, const QString& ATexte) = 0;
};
ORV_INTERFACE(IServiceInfosServeur, nullptr,
              ORV_METHODE(GetInfosClientsConnectes, "out AServeurModeExclusif", "out ATableau"),
              ORV_METHODE(DeconnecterClientConnecte, "AIdentConnexion", "AMode"),
              ORV_METHODE(NombreClientsConnectes, "out ANbClientDirects", "out ANbClientViaRelais",
                          "out ANbRelais", "out ADemandeurViaRelais", "AIdentConnexionDemandeur"),
              ORV_METHODE(GetModeExclusifServeur, "out AServeurModeExclusif"),
              ORV_METHODE(EnvoyerMessageClientConnecte, "AIdentConnexion", "ATexte"));

class TServiceInfosServeur : public TServiceInvocable, public virtual IServiceInfosServeur {
    ORV_INTERFACES(TServiceInvocable, IServiceInfosServeur)
public:
    TServiceInfosServeur(TListeProxiesServicesInvocables* AListe, Ref<IServeur> AServeur);
    void DeclarerProxies() override;

    void GetInfosClientsConnectes(bool& AServeurModeExclusif,
                                  TAffUtilisateurConnecteDynArray& ATableau) override;
    void DeconnecterClientConnecte(uint32_t AIdentConnexion, uint8_t AMode) override;
    void NombreClientsConnectes(uint32_t& ANbClientDirects, uint32_t& ANbClientViaRelais, uint32_t& ANbRelais,
                                bool& ADemandeurViaRelais, uint32_t AIdentConnexionDemandeur) override;
    void GetModeExclusifServeur(bool& AServeurModeExclusif) override;
    void EnvoyerMessageClientConnecte(uint32_t AIdentConnexion, const QString& ATexte) override;

private:
    Ref<IServeur> FServeur;
};

// The number, in the users table, of AAppelant; 0 for nobody (ident 0) or a user the users
// base does not hold.
uint32_t NumeroUtilisateur(const TypeAppelant& AAppelant);
// AAppelant administers the planning in service (the supervisor always does; nobody, the
// guest and unknown users never do).
bool AdministrePlanning(const TypeAppelant& AAppelant);

}  // namespace orv
