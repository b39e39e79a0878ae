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
#include "network/ends/Serveur.h"
#include "network/invocation/InvocationServices.h"

namespace orv {

ORV_RESOURCESTRING(ServicesAdministrationServeur_RS_BasePublieeIntrouvable, u"Base publiée introuvable");

// One connection as shown and as sent to clients; the fields in this order.
struct TypeAffUtilisateurConnecte {
    uint32_t IdentConnexion = 0;
    uint32_t IdentConnexionParent = 0;  // = IdentConnexion for a primary connection
    bool Affiche = false;
    bool Deploye = false;
    uint8_t Protocole = 0;    // a TypeDefinitionProtocole
    uint8_t GenreClient = 0;  // a TypeGenreProcess
    uint8_t Statut = 0;       // a TypeStatutConnection
    QString Poste;            // "host : port", the address and port, or cut before ":" when relayed
    QString StrIdentite;
    QString StrBase;
    uint8_t GenreBaseDemandee = 0;  // a TypeGenreBaseDemandee
    uint8_t GenreUtilisateur = 0;
    TDateTime HeureConnexion = 0;
    int32_t TailleRecu = 0;    // bytes of the file being sent, received so far
    int32_t TailleTotale = 0;  // bytes of that file
    bool ModeExclusif = false;
    bool ModeExclusifVerrouille = false;
};
ORV_RECORD(TypeAffUtilisateurConnecte, ORV_CHAMP(IdentConnexion), ORV_CHAMP(IdentConnexionParent),
           ORV_CHAMP(Affiche), ORV_CHAMP(Deploye), ORV_CHAMP(Protocole), ORV_CHAMP(GenreClient),
           ORV_CHAMP(Statut), ORV_CHAMP(Poste), ORV_CHAMP(StrIdentite), ORV_CHAMP(StrBase),
           ORV_CHAMP(GenreBaseDemandee), ORV_CHAMP(GenreUtilisateur), ORV_CHAMP(HeureConnexion),
           ORV_CHAMP(TailleRecu), ORV_CHAMP(TailleTotale), ORV_CHAMP(ModeExclusif),
           ORV_CHAMP(ModeExclusifVerrouille));

using TAffUtilisateurConnecteDynArray = std::vector<TypeAffUtilisateurConnecte>;

// The rows of one listing, numbered from 1 in the order they were added.
class TAffichageListeUtilisateurConnecte {
public:
    void Vider() { FLignes.clear(); }
    uint32_t Nombre() const { return uint32_t(FLignes.size()); }
    // Raises EExceptionArticleInexistant for a number without row.
    const TypeAffUtilisateurConnecte& Lire(uint32_t ANumero) const;
    // Every field but Affiche and Deploye, which become true; the new row's number.
    uint32_t AjouterUtilisateurConnecte(TypeAffUtilisateurConnecte ALigne);

    bool FServeurModeExclusif = false;  // a user held the exclusive mode when the table was filled

private:
    std::vector<TypeAffUtilisateurConnecte> FLignes;
};

struct IActionAffichageUtilisateurConnecte : virtual IInterface {
    ORV_INTERFACE_ID("{A24FFF76-A2C1-48A6-94BB-39C43F5F3654}");
    virtual void RemplirAffichage(TAffichageListeUtilisateurConnecte& ATable) = 0;
    virtual void DeconnecterUtilisateur(uint32_t AIdentConnexion, uint8_t AMode) = 0;
    // Replaces the refresh target; empty removes it.
    virtual void DefinirCibleRafraichissement(std::function<void()> ACible) = 0;
};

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
};
ORV_INTERFACE(IServiceInfosServeur, nullptr,
              ORV_METHODE(GetInfosClientsConnectes, "out AServeurModeExclusif", "out ATableau"),
              ORV_METHODE(DeconnecterClientConnecte, "AIdentConnexion", "AMode"),
              ORV_METHODE(NombreClientsConnectes, "out ANbClientDirects", "out ANbClientViaRelais",
                          "out ANbRelais", "out ADemandeurViaRelais", "AIdentConnexionDemandeur"),
              ORV_METHODE(GetModeExclusifServeur, "out AServeurModeExclusif"));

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
