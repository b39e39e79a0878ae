// The server application: its identity (product name, service identity) and the
// singletons it registers at start. The program entry makes it, registers it and runs it.
#pragma once

#include "foundation/application/ApplicationCommune.h"

namespace orv {

ORV_RESOURCESTRING(ApplicationServeur_RS_NomProduit, u"Serveur Orvelane");

class TApplicationServeur : public TApplicationCommuneKestrany {
    ORV_CLASSE(TApplicationServeur, TApplicationCommuneKestrany)
public:
    // The product's name, as users see it.
    QString GetNomProduit() const override;

    void InitialiserIdentite() override;
    void Initialiser() override;
    void Finaliser() override;
};

// Makes the server application object and registers it as the process's application.
TApplicationServeur* InstanceApplicationServeur();

}  // namespace orv
