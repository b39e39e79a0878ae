// Whether an order a client sent may run, and where it goes: one decision per order, made
// by an object the server program gives its server end. The end asks it twice on the
// order's path: before the body is read, on the class name, the connection's login and
// the interlocutor (run here, relay to the controller, or refuse); then, the order read,
// whether it may run now (exclusive mode). Main thread only.
#pragma once

#include <QString>
#include <cstdint>

#include "network/services/GestionModeExclusif.h"

namespace orv {

class TClasse;
class TOrdreReseau;
struct TypeClientIP;

// What the server end knows of an order when it routes it, before reading its body.
struct TypeOrdreARouter {
    int32_t IdentConnexion = 0;
    const TypeClientIP* Client = nullptr;  // the connection's record; nullptr: no such connection
    QString Classe;                        // as the carrier names it
    const TClasse* ClasseOrdre = nullptr;  // nullptr: no order class of that name here
    bool InterlocuteurLocal = false;       // a registered interlocutor that is not a server's
};

enum class TypeRouteOrdre : uint8_t {
    Executer,  // read and run here
    Relayer,   // sent on to the controller, which answers
    Refuser,   // answered with an exception; an empty Refus: only when the order expects an answer
    Ignorer,   // nothing: nobody is there to answer
};

struct TypeDecisionOrdre {
    TypeRouteOrdre Route = TypeRouteOrdre::Executer;
    QString Refus;
};

class IAutorisationOrdres {
public:
    virtual ~IAutorisationOrdres() = default;
    virtual TypeDecisionOrdre Router(const TypeOrdreARouter& AOrdre) = 0;
    // The order read, with its connection number set: true when it may run now.
    virtual bool Autoriser(TOrdreReseau& AOrdre, int32_t AIdentConnexion) = 0;
};

// An order's attribute bits, as the exclusive mode reads them.
inline constexpr uint32_t cAttributOrdreModification = 0x01;   // changes the base
inline constexpr uint32_t cAttributOrdreAutresClients = 0x04;  // allowed to others under exclusive mode
inline constexpr uint32_t cAttributOrdreDetenteur = 0x08;      // allowed to the holder under exclusive mode

// Whether an order of those attributes runs: without the modification bit always;
// under exclusive mode the holder needs bit 3 and any other connection bit 2.
bool OrdreAutoriseModeExclusif(uint32_t AAttributs, bool AModeExclusif, bool ADetenteur);
// A request changes the base and is its holder's alone; other orders change nothing.
uint32_t AttributsOrdreReseau(const TOrdreReseau& AOrdre);

// The data server's decisions:
// - a connection without record: nothing (the transport already refused its orders);
// - an order of the users base for this server's own copy: refused, the base is the
//   controller's;
// - before a login, only the fetch of the users base without its users, which goes to
//   the controller; everything else is refused, answered only when it expects an answer;
// - an order of a class or interlocutor this server does not serve: relayed;
// - once read, a request runs unless another client holds the exclusive mode.
class TAutorisationOrdresServeurDonnees : public IAutorisationOrdres {
public:
    TypeDecisionOrdre Router(const TypeOrdreARouter& AOrdre) override;
    bool Autoriser(TOrdreReseau& AOrdre, int32_t AIdentConnexion) override;
    // The exclusive mode's state the requests are judged against; nullptr: none. Held.
    void DefinirModeExclusif(TGestionEtatModeExclusifServeur* AEtat);

private:
    Ref<TGestionEtatModeExclusifServeur> FModeExclusif;
};

}  // namespace orv
