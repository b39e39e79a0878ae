// The context of one call: the base it runs on, its transaction, the user it runs for and
// the connection it came on. The call pipeline builds it for each client order, gives it to
// the service that runs the call, which passes it on to every service it calls in process
// (AppelLocal.h), and names it on the call's transaction for the call's length, where the
// tables' own steps read it (ContexteEnCours); rights checks take the caller it names. The
// server's own work (start-up, conversions after a read, timers) names its own, the
// supervisor's (AppelantServeur), at the entry points src/README.md lists, on what the
// base's transaction manager carries between transactions.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "foundation/runtime/InfosTransaction.h"
#include "foundation/types/LoginCrypte.h"
#include "foundation/types/MotDePasse.h"
#include "xi/BaseXi.h"

namespace orv {

struct TypeAppelant;
TypeAppelant AppelantServeur();

// Who a call runs for. There is no caller by default: a client's comes from the login the
// controller granted, the server's own work's from AppelantServeur() alone. Ident 0, or an
// ident the users base does not know, only consults.
struct TypeAppelant {
    TypeAppelant(uint32_t AIdent, TypeStatutConnection AStatut, const TypeLoginCrypte& ALogin = {})
        : Ident(AIdent), Statut(AStatut), Login(ALogin) {}
    uint32_t Ident;  // in the users base; 0 names nobody
    TypeStatutConnection Statut;
    TypeLoginCrypte Login;  // the users table's login of Ident; empty when none
    // The server's own work: the supervisor's rights, or a modifier's when the server has
    // no supervisor (no users base).
    bool EstServeur() const { return FServeur; }

private:
    friend TypeAppelant AppelantServeur();
    bool FServeur = false;
};

struct TContexteAppel {
    TBaseXi* Base = nullptr;            // not owned; nil for an order on no base
    Ref<ITransactionBase> Transaction;  // the call's own; nil outside an invocation
    TypeAppelant Appelant;
    int32_t Connexion = 0;  // the client's connection; 0 for the server's own work
};

// A call that needs its caller and runs with no context: a fault of this program (an entry
// point that names nobody), never a refusal, so that no local call's default and no step
// that passes over refusals hides it. Journaled where it is raised; the order it happens in
// is answered with it.
class EContexteAppelAbsent : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
// Journals the fault (AOu: where) in the events journal and raises EContexteAppelAbsent.
[[noreturn]] void LeverContexteAppelAbsent(const char* AOu);

// The call under way on ABase: the one named last on the innermost level of its work that
// names one (its open transactions, innermost first, then what its manager carries between
// transactions, then what the base keeps for calls named while it had no manager); nil when
// none, or no base.
const TContexteAppel* AppelCourant(const TBaseXi* ABase);

// What a call's context is given to for the call's length: a service of the base, by the
// invocation step for a client's call and by the local-call helpers (model/interfaces/
// AppelLocal.h) for a call one service makes of another, so that the service reads the
// caller it was passed. Nil between calls.
class TPorteurContexteAppel {
public:
    const TContexteAppel* ContexteAppel() const { return FContexteAppel; }
    // The call that was under way on the context's base's transaction chain when it was
    // given (nil: none, or a context on no base): another one named there since (an order
    // nested in a synchronous wait, a scope of the server's own work) is newer than what
    // this holds.
    const TContexteAppel* ContexteDeLaBaseAuDepot() const { return FContexteDeLaBase; }

protected:
    TPorteurContexteAppel() = default;
    ~TPorteurContexteAppel() = default;

private:
    friend class TContexteServicePose;
    const TContexteAppel* FContexteAppel = nullptr;     // not owned
    const TContexteAppel* FContexteDeLaBase = nullptr;  // not owned
};

// Gives AService the context of the call it is about to run, and gives back the one it
// replaced when the call ends, last in, first out: an order run while a synchronous send
// waits may call the same service again. Nothing for a nil service.
class TContexteServicePose {
public:
    TContexteServicePose(TPorteurContexteAppel* AService, const TContexteAppel& AContexte)
        : FService(AService),
          FPrecedent(AService ? AService->FContexteAppel : nullptr),
          FPrecedentDeLaBase(AService ? AService->FContexteDeLaBase : nullptr) {
        if (!FService) return;
        FService->FContexteAppel = &AContexte;
        FService->FContexteDeLaBase = AppelCourant(AContexte.Base);
    }
    ~TContexteServicePose() {
        if (!FService) return;
        FService->FContexteAppel = FPrecedent;
        FService->FContexteDeLaBase = FPrecedentDeLaBase;
    }
    TContexteServicePose(const TContexteServicePose&) = delete;
    TContexteServicePose& operator=(const TContexteServicePose&) = delete;

private:
    TPorteurContexteAppel* FService;
    const TContexteAppel* FPrecedent;
    const TContexteAppel* FPrecedentDeLaBase;
};

// Names AContexte as the call under way on ABase for the scope, on the level its work is
// at: the innermost transaction open on it (a client's call, named just after its
// transaction opens), else what its transaction manager carries between transactions (the
// server's own work, which the transactions it opens inherit), else, on a base without a
// manager (a model-only base), a pile the base keeps as side data, since such a base opens
// no transaction a call could ride on. Read newest first (ContexteEnCours); given back when
// the scope ends, last in, first out, even after its transaction or base has gone (an order
// may free the base it runs on). AContexte outlives the scope; nothing when ABase is nil.
class TAppelEnCours {
public:
    TAppelEnCours(TBaseXi* ABase, const TContexteAppel& AContexte);
    ~TAppelEnCours();
    TAppelEnCours(const TAppelEnCours&) = delete;
    TAppelEnCours& operator=(const TAppelEnCours&) = delete;

private:
    Ref<TPileAppels> FPile;
    const TContexteAppel* FContexte;
};

// The one identity of the server's own work (start-up, conversions after a read, timers):
// the supervisor of the users base, in modification; ident 0 when there is no supervisor.
// Called only at the entry points of that work, which src/README.md lists (a check of the
// test command holds it).
TypeAppelant AppelantServeur();

// Runs a scope in AAppelant's name on ABase: a context with AAppelant named on the base's
// work (TAppelEnCours) until the scope ends, as the call pipeline names a client's. The
// server's own work names AppelantServeur() at its entry points; the base-file manager names
// the user it works for while it reads a base. Nothing when ABase is nil.
class TAppelAuNomDe {
public:
    TAppelAuNomDe(TBaseXi* ABase, const TypeAppelant& AAppelant)
        : FContexte{ABase, nullptr, AAppelant, 0}, FNomme(ABase, FContexte) {}
    const TContexteAppel& Contexte() const { return FContexte; }

private:
    TContexteAppel FContexte;
    TAppelEnCours FNomme;
};

// The call running on ABase (AppelCourant): the innermost one the call pipeline or an entry
// point of the server's own work named on its transactions or its manager. No call, or no
// base: raises EContexteAppelAbsent (journaled); no right ever falls back on the server's.
const TContexteAppel& ContexteEnCours(const TBaseXi* ABase);
// Its caller.
TypeAppelant AppelantDe(const TBaseXi* ABase);
// The user the tables of ABase make and stamp rows for: the caller of the call under way on
// its transactions at each question (AppelantDe), so that a row written outside any call
// raises rather than belong to nobody. ABase must outlive it.
Ref<IGestionUtilisateurConnecte> UtilisateurAppelEnCours(const TBaseXi* ABase);

}  // namespace orv
