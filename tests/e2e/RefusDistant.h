// The refusal a remote call through a test client's proxy came back with, as
// "class: message", so that a test checks both what the client can tell apart and what
// the user reads.
#pragma once

#include <QString>

#include "foundation/types/Resultat.h"
#include "peers/client/ClientEssai.h"

namespace orv::test {

// Empty when the call went through; "pas de service" when the client has no proxy of I.
template <class I, class F>
QString ClasseEtMessageRefus(TClientEssai& AClient, F&& AAppel) {
    TProxyServiceInvocable* service = AClient.Proxy<I>();
    if (!service) return u"pas de service"_qs;
    try {
        AAppel(*service);
    } catch (EResultat& e) {
        const auto* r = dynamic_cast<const TResultat*>(e.GetResultat().get());
        return (r ? r->ClassName() : u"EResultat"_qs) + u": "_qs + e.Message();
    }
    return {};
}

}  // namespace orv::test
