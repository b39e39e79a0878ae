// The web-entry service: the web front end forwards each entry a user makes in a web space
// as one XML document, with the files that come with it as named streams.
#pragma once

#include <QString>

#include "foundation/types/Proxies.h"
#include "foundation/types/Resultat.h"
#include "model/interfaces/DictionnaireFlux.h"
#include "model/interfaces/services/DescripteurHorsLigne.h"

namespace orv {

struct IServicePointNet : virtual IInterface {
    ORV_INTERFACE_ID("{68671271-8CDE-40F5-AE28-FCF74AC2642C}");
    static constexpr int32_t NombreMethodes = 1;
    // Processes one entry. A refusal of the ordinary kinds comes back as the result; a
    // critical one leaves the call as the exception that carries it.
    virtual Ref<IResultat> TraiterSaisiesNet(const QString& AXMSaisies,
                                             TDictionnaireFlux* ADictionnaireFlux) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServicePointNet, nullptr,
                         ORV_METHODE(TraiterSaisiesNet, "AXMSaisies", "ADictionnaireFlux"));

}  // namespace orv
