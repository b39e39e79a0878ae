// The context of one call: the base it runs on, its transaction, the user it runs for and
// the connection it came on. The call pipeline builds it for each client order and hands it
// down as an argument: to the descriptor call of the service method (a handle, TPoigneeAppel,
// whose frame the method runs in and reads with TServicesBase::Appel), then to every service
// it calls in process (AppelLocal.h) and to the code it runs for the call. Its caller is
// also named on the call's transaction as the author of the rows it writes (TAuteurEnCours),
// which the tables' hooks stamp. The server's own work (start-up, conversions after a read,
// timers) opens its own, the supervisor's (AppelantServeur), at the entry points
// src/README.md lists.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "foundation/runtime/InfosTransaction.h"
#include "foundation/types/LoginCrypte.h"
#include "foundation/types/MotDePasse.h"
#include "foundation/types/TypeDesc.h"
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

// The handle a descriptor call carries for AContexte (TCadreAppel), and back.
inline TPoigneeAppel PoigneeDe(const TContexteAppel& AContexte) {
    return TPoigneeAppel(&AContexte);
}
inline const TContexteAppel* ContexteDe(TPoigneeAppel APoignee) {
    return static_cast<const TContexteAppel*>(APoignee.Adresse());
}
// The call a service runs for: the innermost frame's (TCadreAppel), which the descriptor call
// of the method opens with the context it was given, and a local call or an entry point of
// the server's own work with theirs. Outside every frame, EContexteAppelAbsent (journaled,
// AOu: who asked): no call runs with rights it was not given.
const TContexteAppel& ContexteDuCadre(const char* AOu);

// The author of the rows a call writes on ABase, named on the level its work is at: the
// innermost transaction open on it (a client's call, named just after its transaction
// opens), else what its transaction manager carries between transactions (the server's own
// work, which writes rows outside any transaction so as not to regroup the journal's
// commands, and whose author the transactions it opens inherit), else, on a base without a
// manager (a model-only base), a pile the base keeps as side data. Read newest first
// (AppelantDe) by the tables' hooks that stamp a row's owner or last modifier; given back
// when the scope ends, last in, first out, even after its transaction or base has gone (an
// order may free the base it runs on). AAuteur outlives the scope; nothing when ABase is nil.
class TAuteurEnCours {
public:
    TAuteurEnCours(TBaseXi* ABase, const TypeAppelant& AAuteur);
    ~TAuteurEnCours();
    TAuteurEnCours(const TAuteurEnCours&) = delete;
    TAuteurEnCours& operator=(const TAuteurEnCours&) = delete;

private:
    Ref<TPileAuteurs> FPile;
    const TypeAppelant* FAuteur;
};

// A call opened for a scope: AContexte is the call the services run for (TCadreAppel) and
// its caller the author of the rows written on ABase (TAuteurEnCours). What the call
// pipeline opens for a client's order and invocation, on the base of orders and on the
// call's transaction; AContexte outlives it.
class TAppelOuvert {
public:
    TAppelOuvert(TBaseXi* ABase, const TContexteAppel& AContexte)
        : FCadre(PoigneeDe(AContexte)), FAuteur(ABase, AContexte.Appelant) {}

private:
    TCadreAppel FCadre;
    TAuteurEnCours FAuteur;
};

// The one identity of the server's own work (start-up, conversions after a read, timers):
// the supervisor of the users base, in modification; ident 0 when there is no supervisor.
// Called only at the entry points of that work, which src/README.md lists (a check of the
// test command holds it).
TypeAppelant AppelantServeur();

// Runs a scope in AAppelant's name on ABase: a context with AAppelant, opened for the scope
// (TAppelOuvert) as the call pipeline opens a client's. The server's own work names
// AppelantServeur() at its entry points; the base-file manager names the user it works for
// while it reads a base. Hands its context to what it runs (Contexte()). The author is
// named on nothing when ABase is nil.
class TAppelAuNomDe {
public:
    TAppelAuNomDe(TBaseXi* ABase, const TypeAppelant& AAppelant)
        : FContexte{ABase, nullptr, AAppelant, 0}, FOuvert(ABase, FContexte) {}
    const TContexteAppel& Contexte() const { return FContexte; }

private:
    TContexteAppel FContexte;
    TAppelOuvert FOuvert;
};

// The call under way (ContexteDuCadre), for the code that runs inside a call it could not
// be handed: an interface of fixed shape gives it no room (a table's step, a dialog's
// model, a service method's signature of the wire). Each place that reads it is listed,
// with its reason, in scripts/appels-ambiants.txt, which scripts/check-appel-ambiant.py
// holds; everything else is handed its call.
// Outside every call, EContexteAppelAbsent (journaled).
const TContexteAppel& ContexteEnCours();
// The same, nil outside every call.
const TContexteAppel* AppelCourant();
// The author of the rows written on ABase now (TAuteurEnCours): the one named last on the
// innermost level of its work that names one (its open transactions, innermost first, then
// what its manager carries between transactions, then what the base keeps when it has no
// manager). None, or no base: raises EContexteAppelAbsent (journaled); no row is ever
// stamped with the server's rights by default.
TypeAppelant AppelantDe(const TBaseXi* ABase);
// The user the tables of ABase make and stamp rows for: the author at each question
// (AppelantDe), so that a row written outside any call raises rather than belong to nobody.
// ABase must outlive it.
Ref<IGestionUtilisateurConnecte> UtilisateurAppelEnCours(const TBaseXi* ABase);

}  // namespace orv
