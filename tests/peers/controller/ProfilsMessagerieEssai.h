// The controller's messaging profiles, as its stand-in keeps them: a JSON file beside its
// users file, read at each call and written after each change, every call noted in order.
#pragma once

#include <QString>
#include <QStringList>

#include "messaging/ProfilsMessagerie.h"
#include "network/invocation/InvocationServices.h"

namespace orv::test {

// Registers IServiceProfilsMessagerie in AListe over the file AFichier. Each call appends
// "<method> <name or identifier>" to AAppels (not owned; may be null).
void DeclarerServiceProfilsMessagerieEssai(TListeProxiesServicesInvocables* AListe, const QString& AFichier,
                                           QStringList* AAppels);

// The profiles the file holds, in its order.
TArrayProfilMessagerie LireFichierProfilsMessagerie(const QString& AFichier);

}  // namespace orv::test
