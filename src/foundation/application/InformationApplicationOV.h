// This product's application information: "Orvelane", its year, its name by kind of
// application and the version texts built from them.
#pragma once

#include "foundation/runtime/InformationApplication.h"

namespace orv {

class TInformationApplicationOV : public TInformationApplication {
public:
    // AVersion: the application's version; ANomInstance: "SERVEUR" for the server;
    // AGenre: the kind of application (2 for the server).
    TInformationApplicationOV(TypeVersion AVersion, QString ANomInstance, uint8_t AGenre);
    QString LibelleVersion(const TypeVersion& AVersion, int ANombreParties, int AFlags) override;
    QString LibelleVersionGenre(const TypeVersion& AVersion, int ANombreParties, uint8_t AGenre,
                                int AFlags) override;
    // The product name for a kind of application; empty for an unknown kind.
    static QString NomProduitPourGenre(uint8_t AGenre);

private:
    QString Libelle(const QString& ADebut, const TypeVersion& AVersion, int ANombreParties, int AFlags) const;
};

}  // namespace orv
