// Which web publication settings only make sense when the planning manages students.
#pragma once

#include <cstdint>

#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresSite.h"
#include "model/planning/PublicationSurInternet.h"
#include "xi/BaseXi.h"

namespace orv {

class TRequetesPublicationSurInternet : public TRequetesXi {
    ORV_CLASSE(TRequetesPublicationSurInternet, TRequetesXi)
public:
    TRequetesPublicationSurInternet(TXiPublicationSurInternet* APublication, TParametresSite* AParametresSite,
                                    TParametresConfiguration* AConfiguration)
        : FPublication(APublication), FParametresSite(AParametresSite), FConfiguration(AConfiguration) {}

    // The Indice values (bit i for Indice i) of the published settings that the writer of
    // the settings leaves out while the planning does not manage students: 4, 13, 14, 25.
    static constexpr uint32_t IndicesGestionParEleves() {
        return (1u << 4) | (1u << 13) | (1u << 14) | (1u << 25);
    }

private:
    TXiPublicationSurInternet* FPublication;
    TParametresSite* FParametresSite;
    TParametresConfiguration* FConfiguration;
};

}  // namespace orv
