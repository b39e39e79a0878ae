// The base as a transferred stream: the descriptions that travel with base streams and
// the producer, registered with the server's transfer manager, that answers a client
// asking for the base with a minimal stream (only what its copy lacks) or the full one.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <functional>

#include "basefiles/GestionSqueletteNetBase.h"
#include "basefiles/TransfertFlux.h"

namespace orv {

ORV_RESOURCESTRING(FluxNetBase_RS_TransfertBase, u"Transfert de la base en cours ...");

// A client's request of the base. Body after the inherited one: Empreintes (32-bit length,
// then the raw digest list), DonneesExclues (32-bit count, then each name).
class TInfosProductionFluxNetBase : public TInfosFlux {
    ORV_CLASSE(TInfosProductionFluxNetBase, TInfosFlux)
public:
    using TInfosFlux::TInfosFlux;
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    QString LibelleTransfert() const override { return LoadResString(FluxNetBase_RS_TransfertBase); }

    QByteArray Empreintes;       // the client's digest list; empty: it holds no copy
    QStringList DonneesExclues;  // data sections it does not want
};

// What the server produced. Body after the inherited one: CheminBase, FluxMinimal.
class TInfosFluxNetBaseProduit : public TInfosFlux {
    ORV_CLASSE(TInfosFluxNetBaseProduit, TInfosFlux)
public:
    using TInfosFlux::TInfosFlux;
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    QString CheminBase;
    bool FluxMinimal = false;
};

// A base sent by a client. Body after the inherited one: NomsDonnees (count, names),
// AvecFichiersExternes.
class TInfosExploitationFluxNetBase : public TInfosFlux {
    ORV_CLASSE(TInfosExploitationFluxNetBase, TInfosFlux)
public:
    using TInfosFlux::TInfosFlux;
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    QString LibelleTransfert() const override { return LoadResString(FluxNetBase_RS_TransfertBase); }

    QStringList NomsDonnees;
    bool AvecFichiersExternes = false;
};

// Produces the served base for a TInfosProductionFluxNetBase. AGestion gives the skeleton
// manager of the served base (nil: nothing to produce).
class TGestionProductionFluxNetBase : public TGestionFlux {
public:
    explicit TGestionProductionFluxNetBase(std::function<TGestionSqueletteNetBase*()> AGestion)
        : FGestion(std::move(AGestion)) {}
    bool EstGere(TInfosFlux* AInfos, bool AReception) override;
    void Produire(int32_t AIdentClient, TInfosFlux* AInfos, TStream* AFlux,
                  Ref<TInfosFlux>& AInfosProduit) override;
    // The client now holds the served base: the registered server is told so (the base's
    // file name, without its folder), and sends it the base's changes from then on.
    void ApresProduction(int32_t AIdentClient, TInfosFlux* AInfos) override;

private:
    std::function<TGestionSqueletteNetBase*()> FGestion;
};

// The skeleton manager of the base the process serves (base 0 of its list); nil while it
// serves none. What the server's base producer is given.
TGestionSqueletteNetBase* GestionSqueletteBaseServie();

// Declares the three descriptions; again is harmless.
void DeclarerInfosFluxNetBase();

}  // namespace orv
