// The context of one call: the base it runs on, its transaction, the user it runs for and
// the connection it came on. The call pipeline builds it for each client order and puts it
// on the base for the call's length; services, tables and rights checks read the caller
// from it. The server's own work (start-up, conversions after a read, timers) runs with no
// context on the base, as the supervisor (AppelantServeur, model/users/DroitsUtilisateurs.h).
#pragma once

#include <cstdint>

#include "foundation/runtime/InfosTransaction.h"
#include "foundation/types/LoginCrypte.h"
#include "foundation/types/MotDePasse.h"
#include "xi/BaseXi.h"

namespace orv {

// Who a call runs for.
struct TypeAppelant {
    uint32_t Ident = 0;  // in the users base; 0 when nobody (no users base at all)
    TypeStatutConnection Statut = AutoriseModif;
    TypeLoginCrypte Login;  // the users table's login of Ident; empty when none
};

struct TContexteAppel {
    TBaseXi* Base = nullptr;            // not owned; nil for an order on no base
    Ref<ITransactionBase> Transaction;  // the call's own; nil outside an invocation
    TypeAppelant Appelant;
    int32_t Connexion = 0;  // the client's connection; 0 for the server's own work
};

// Puts AContexte on ABase for the scope and gives back the one it replaced, so that an
// order run while a synchronous send waits restores its caller last in, first out.
class TPorteeContexteAppel {
public:
    TPorteeContexteAppel(TBaseXi* ABase, const TContexteAppel* AContexte)
        : FBase(ABase), FPrecedent(ABase ? ABase->EchangerContexteAppel(AContexte) : nullptr) {
        if (FBase) FBase->SuivrePortee(&FBase);
    }
    // Nothing to give back when the order freed the base (FBase cleared by it).
    ~TPorteeContexteAppel() {
        if (!FBase) return;
        FBase->OublierPortee(&FBase);
        FBase->EchangerContexteAppel(FPrecedent);
    }
    TPorteeContexteAppel(const TPorteeContexteAppel&) = delete;
    TPorteeContexteAppel& operator=(const TPorteeContexteAppel&) = delete;

private:
    TBaseXi* FBase;
    const TContexteAppel* FPrecedent;
};

// The one identity of the server's own work (start-up, conversions after a read, timers):
// the supervisor of the users base, in modification; ident 0 when there is no supervisor.
TypeAppelant AppelantServeur();
// The caller of the call running on ABase; the server's identity when none runs (or
// without a base).
TypeAppelant AppelantDe(const TBaseXi* ABase);
// The base a client's order that works on no base of its own runs on, with its context:
// the planning base the server serves (base 0 of the list of open bases), else the users
// base, which the server always holds; nil when there is neither.
TBaseXi* BaseXiOrdres();
// The caller of the call running on ABase (AppelantDe), as the connected-user interface
// gives it; ABase must outlive it.
Ref<IGestionUtilisateurConnecte> UtilisateurConnecteDe(const TBaseXi* ABase);

}  // namespace orv
