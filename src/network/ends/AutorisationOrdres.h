// Whether an order a client sent may run, and where it goes: one decision per order, made
// by the one object the server program gives its server end; the transport only gates
// peers on the blacklist. The end asks it twice on the order's path: before the body is
// read, on the connection, the class name, the login and the interlocutor (run here,
// relay to the controller, or refuse); then, the order read, whether it may run now (the
// link's cipher modes, exclusive mode). Main thread only.
#pragma once

#include <QString>
#include <cstdint>

#include "network/frames/CodecTrames.h"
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

// What the end knows of an order once its body is read.
struct TypeOrdreLu {
    TOrdreReseau& Ordre;  // its connection number set
    int32_t IdentConnexion = 0;
    const TypeInfosFluxDonnees* Flux = nullptr;  // the link's modes; nullptr: no link of that number
};

class IAutorisationOrdres {
public:
    virtual ~IAutorisationOrdres() = default;
    virtual TypeDecisionOrdre Router(const TypeOrdreARouter& AOrdre) = 0;
    // True when the order read may run now; false: refused with " Réponse forcée sur
    // requete non autorisée", answered when the order expects an answer.
    virtual bool Autoriser(const TypeOrdreLu& AOrdre) = 0;
};

// Whether a request may run on a link of these modes: both directions ciphered (mode 2,
// or 3, which no end of this system sets but a peer's may).
bool FluxDonneesPermetRequete(const TypeInfosFluxDonnees& AFlux);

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
// - a connection without record: nothing (there is nobody to answer);
// - an order of the users base for this server's own copy: refused, the base is the
//   controller's;
// - before a login, only the fetch of the users base without its users, which goes to
//   the controller; everything else is refused, answered only when it expects an answer;
// - an order of a class or interlocutor this server does not serve: relayed;
// - once read, nothing runs on a connection without link, and a request runs only on a
//   link ciphered both ways (FluxDonneesPermetRequete: no request runs on a link that no
//   login has secured) and unless another client holds the exclusive mode.
class TAutorisationOrdresServeurDonnees : public IAutorisationOrdres {
public:
    TypeDecisionOrdre Router(const TypeOrdreARouter& AOrdre) override;
    bool Autoriser(const TypeOrdreLu& AOrdre) override;
    // The exclusive mode's state the requests are judged against; nullptr: none. Held.
    // The server program switches it here, beside the end's BrancherModeExclusif.
    void DefinirModeExclusif(TGestionEtatModeExclusifServeur* AEtat);

private:
    Ref<TGestionEtatModeExclusifServeur> FModeExclusif;
};

// A client end's decisions on what the server it linked to sends (the program's link to
// its controller, a client program's link to the data server): an order of a class and
// interlocutor held here runs, on the link only; a request only once the login has
// ciphered the link both ways (FluxDonneesPermetRequete), as the server end requires of
// its clients. Anything else is ignored: the end has nobody else to answer.
class TAutorisationOrdresLienServeur : public IAutorisationOrdres {
public:
    TypeDecisionOrdre Router(const TypeOrdreARouter& AOrdre) override;
    bool Autoriser(const TypeOrdreLu& AOrdre) override;
};

}  // namespace orv
