// What the proxies need of the bases: the annex-data bracket that runs an execution in
// a simulation of the base when the client works on one. The invocation order and the
// network invoker belong to the network layer (network/services/InvocationServices.h);
// the base's processing contexts are reached through IBaseTraitements.
#pragma once

#include "foundation/types/Proxies.h"

namespace orv {

ORV_RESOURCESTRING(InvocationReseau_RS_DonneesAnnexesInvalides, u"Données annexes d'invocation invalides");

// The annex bytes of an invocation made on a simulation.
inline const QByteArray cDonneesAnnexesSimulation = QByteArrayLiteral("SIMULATION");

// What the annex-data bracket needs of a base.
struct IBaseTraitements : virtual IInterface {
    ORV_INTERFACE_ID("{3BF094CA-F8C6-458B-BCF7-161A823FDE38}");
    virtual bool EstEnSimulation() = 0;
    // Opens a processing context on the base, in simulation when asked.
    virtual Ref<IInterface> CommencerTraitement(bool simulation) = 0;
    // Validates the context when asked and the context allows it, else cancels it.
    virtual void TerminerTraitement(IInterface* contexte, bool valider) = 0;
};

// The annex-data manager set into the server's proxy list of a base.
class TGestionDonneesAnnexesBaseXi : public TObjetInterfacable, public virtual IGestionDonneesAnnexes {
    ORV_INTERFACES(TObjetInterfacable, IGestionDonneesAnnexes)
public:
    explicit TGestionDonneesAnnexesBaseXi(Ref<IBaseTraitements> base)
        : TObjetInterfacable(true), FBase(std::move(base)) {}

    // "SIMULATION" when the base is a simulation, else nothing.
    QByteArray DonneesAnnexes() override;
    // Accepts no bytes or exactly "SIMULATION"; anything else raises.
    void DebuterInvocation(const QByteArray& donneesAnnexes, Ref<IInterface>& contexte) override;
    void TerminerInvocation(IInterface* contexte, bool succes) override;

private:
    Ref<IBaseTraitements> FBase;
};

}  // namespace orv
