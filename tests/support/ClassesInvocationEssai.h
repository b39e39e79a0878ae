// The invocation classes a client needs to read the proxies and answers a server sends.
// They are declared once a process, and each test starts from the class registry as it was
// before the first: a test that talks to a server declares them again, whatever ran before.
#pragma once

#include "foundation/types/Proxies.h"
#include "network/invocation/InvocationServices.h"
#include "network/tcp/CommunicationTcp.h"

namespace orv::test {

inline void DeclarerClassesInvocationEssai() {
    for (const TClasse* c :
         {&TOrdreInvocationService::ClassType(), &TOrdreIdentifiantConnexion::ClassType(),
          &TProxyGeneriqueServiceInvocable::ClassType(), &TProxyAutoServiceInvocable::ClassType()})
        TSerializable::DeclarerMetaInfoClasse(static_cast<const TClasseSerialisable&>(*c));
    TOrdreDeclencherException::Declarer();
}

}  // namespace orv::test
