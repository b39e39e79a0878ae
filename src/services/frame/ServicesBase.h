// The base classes of every service implementation and the transaction frame around
// their calls.
//
//   TServicesBase               a service bound to one in-memory base; refusal checks
//   TServicesBaseTransactionnel transactions of its own and the method option words
//   TTraitementsBaseXi          opens and ends the transaction of a remote call on a base
//
// A remote call runs inside one transaction of the base, opened by the call pipeline's
// invocation step (ExecuterInvocation, network/invocation/InvocationServices.h) on a list
// marked by InstallerTransactionsAppels: committed when the method returns, rolled back
// when it raises or when the call is a simulation. Local calls run inside their caller's
// transaction. The call's context (its caller above all) is handed to the method's
// descriptor call, which runs it in a frame of that context, and by the service to every
// service it calls in process: Appel(), Appelant().
//
// Failures, one channel for every service method: a refusal raises ERefusService (an
// EResultat on the wire) carrying its result (LeverRefus), a broken requirement
// EAssertionFailed, and either rolls the call's transaction back. A service calling another
// in process answers its default for the refusal alone; the broken requirement goes on to
// the client's call. A method whose wire signature answers a Ref<IResultat> (the operations
// over arrays of rows) answers in it what each element met, and still raises for what
// refuses the whole call; clients read both, so both stay. Only a method whose comment
// says it never raises answers false, 0 or empty for a failure.
#pragma once

#include <cstdint>
#include <utility>

#include "foundation/runtime/InfosTransaction.h"
#include "foundation/types/InvocationReseau.h"
#include "foundation/types/Resultat.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/OperationTableau.h"
#include "network/invocation/InvocationServices.h"
#include "xi/BaseXi.h"
#include "xi/TraitementsBaseXi.h"
#include "xi/Xi.h"

namespace orv {

// Bits of a method's option word, read by the order filter of the exclusive mode: a word
// without bit 1 is always allowed; otherwise the calling client needs one of these.
inline constexpr int32_t cOptionMethodeFiltree = 1;
inline constexpr int32_t cOptionAutoriseHorsModeExclusif = 4;
inline constexpr int32_t cOptionAutoriseEnModeExclusif = 8;

// A service bound to one base. Derived services are made with CreerServiceInvocable,
// which registers their proxies once they are constructed.
class TServicesBase : public TServiceInvocable {
public:
    // Neither the list nor the base is owned; both outlive the service.
    TServicesBase(TListeProxiesServicesInvocables* AListe, TBaseXi* ABase)
        : TServiceInvocable(AListe), FBase(ABase) {}

    TBaseXi* Base() const { return FBase; }
    // The call this service runs for: the context its descriptor call was handed (the
    // invocation step for a client's call), or a service that calls it in process
    // (AppelLocal.h), or an entry point of the server's own work, each a frame of its own
    // (TCadreAppel), the innermost read. Outside every frame, EContexteAppelAbsent: no call
    // runs with rights it was not given.
    const TContexteAppel& Appel() const { return ContexteDuCadre("TServicesBase::Appel"); }
    // Who the call runs for.
    const TypeAppelant& Appelant() const { return Appel().Appelant; }
    // A service of the base, given this call's context, for a call in process made on its
    // behalf: Local raises when none is registered, LocalSiRecense is then empty.
    template <class I>
    TServiceLocal<I> Local() const {
        return ServiceLocalRequis<I>(*Liste(), Appel());
    }
    template <class I>
    TServiceLocal<I> LocalSiRecense() const {
        return ServiceLocal<I>(Liste(), Appel());
    }

    // The automatic proxy of I (Proxies.h) for this service's base: a parameter typed as a
    // row number of a table (model/interfaces/NumeroArticle.h) travels as the identifiers
    // of the base's table of that class, with no registration naming it.
    template <class I>
    Ref<IProxyServiceInvocable> NouveauProxyAuto() const {
        Ref<IProxyServiceInvocable> proxy = orv::NouveauProxyAuto<I>();
        DeclarerSerialisateursNumeros(proxy.get());
        return proxy;
    }

    // EnregistrerProxy unless a proxy is already registered under AService (a common
    // service whose product subclass registered first); True when it registered.
    bool EnregistrerProxySiAbsent(const TGUID& AService, const Ref<IProxyServiceInvocable>& AProxy,
                                  uint32_t AMasque);

    // EExceptionArticleInexistant when n is 0 or no live article of ATable; then a
    // TResultatBaseArticleParDefaut on ATable when the table says the article may not be
    // deleted (modified).
    static void VerifierArticleSupprimable(TXi* ATable, uint32_t n);
    static void VerifierArticleModifiable(TXi* ATable, uint32_t n);
    // Raises the TResultatBaseArticleParDefaut on ATable of the two checks above.
    [[noreturn]] static void LeverArticleParDefaut(TXi* ATable);

protected:
    TBaseXi* FBase;  // not owned

private:
    void DeclarerSerialisateursNumeros(IProxyServiceInvocable* AProxy) const;
};

class TServicesBaseTransactionnel : public TServicesBase {
public:
    using TServicesBase::TServicesBase;

    // Opens a transaction on the base: nested in the current one when a call is running
    // (it then inherits its simulation state), else an outermost one. Services pass False.
    void DebuterTransaction(bool ASimulation, Ref<ITransactionBase>& ATransaction);
    // Nothing for a nil transaction; rolls back when AResultat is an error, else commits.
    static void TerminerTransactionSelonResultat(ITransactionBase* ATransaction, IResultat* AResultat);

    // Runs AEtapes in a nested transaction: committed when they return, rolled back and
    // the exception raised again unchanged when they raise.
    template <class F>
    decltype(auto) DansTransaction(F&& AEtapes) {
        Ref<ITransactionBase> transaction;
        DebuterTransaction(false, transaction);
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
                std::forward<F>(AEtapes)();
                transaction->Valider();
            } else {
                auto resultat = std::forward<F>(AEtapes)();
                transaction->Valider();
                return resultat;
            }
        } catch (...) {
            AnnulerSansMasquer(transaction.get());
            throw;
        }
    }

    // The same bracket ended by the result AEtapes answers, so that each element of an array
    // operation keeps its own outcome: rolled back for an error result, else committed; an
    // exception rolls back and propagates unchanged.
    template <class F>
    Ref<IResultat> DansTransactionSelonResultat(F&& AEtapes) {
        Ref<ITransactionBase> transaction;
        DebuterTransaction(false, transaction);
        Ref<IResultat> resultat;
        try {
            resultat = std::forward<F>(AEtapes)();
        } catch (...) {
            AnnulerSansMasquer(transaction.get());
            throw;
        }
        TerminerTransactionSelonResultat(transaction.get(), resultat.get());
        return resultat;
    }

    // The array operations that are all or nothing: under OOT_AnnulerSiErreur, AEtapes in
    // the bracket above; under any other option each element stands by itself.
    template <class F>
    Ref<IResultat> DansTransactionSiAnnulerSiErreur(TypeOptionOperationTableau AOption, F&& AEtapes) {
        if (AOption == TypeOptionOperationTableau::OOT_AnnulerSiErreur)
            return DansTransactionSelonResultat(std::forward<F>(AEtapes));
        return std::forward<F>(AEtapes)();
    }
    // True when every bit of AMasque is set in AOptions.
    static bool OptionsContiennent(int32_t AOptions, int32_t AMasque) {
        return (AOptions & AMasque) == AMasque;
    }
    static bool AutoriseHorsModeExclusif(int32_t AOptions) {
        return OptionsContiennent(AOptions, cOptionAutoriseHorsModeExclusif);
    }
    static bool AutoriseEnModeExclusif(int32_t AOptions) {
        return OptionsContiennent(AOptions, cOptionAutoriseEnModeExclusif);
    }
    // Sets the option word of method AMethode of AProxy (an automatic proxy); it travels
    // with the method's description. Raises Exception when the proxy has no such method.
    static void DefinirOptionsMethode(IProxyServiceInvocable* AProxy, const QString& AMethode,
                                      int32_t AOptions);

private:
    // Rolls back; an error of the rollback itself does not hide the one being raised.
    static void AnnulerSansMasquer(ITransactionBase* ATransaction) noexcept;
};

// Sets into AListe the annex-data manager that marks the list's calls as run on ABase, each
// inside a transaction of it that the call pipeline opens.
void InstallerTransactionsAppels(TListeProxiesServicesInvocables& AListe, TBaseXi* ABase);

}  // namespace orv
