// What the proxies need of the bases: the annex-data bracket that runs an execution in
// a simulation of the base when the client works on one. The invocation order and the
// network invoker belong to the network layer (network/invocation/InvocationServices.h);
// the base's processing contexts are reached through IBaseTraitements.
#pragma once

#include "foundation/types/Proxies.h"

namespace orv {

ORV_RESOURCESTRING(InvocationReseau_RS_DonneesAnnexesInvalides,
                   u"Le serveur a reçu des données dans un format inconnu");
ORV_RESOURCESTRING(InvocationReseau_RS_SansBase, u"Aucune base pour exécuter l'invocation");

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

// What a formatter's context offers by key to objects being read (the base they are
// read into, say), so that an object received from a peer binds to this side's own.
struct IContexteObjets : virtual IInterface {
    ORV_INTERFACE_ID("{5D0C7A3E-9B14-4F62-A8E1-3C6B2F90D471}");
    // nullptr when the context holds nothing under that key.
    virtual Ref<IInterface> GetObjet(const QString& cle) = 0;
};

// The key of the base's processing contexts (an IBaseTraitements).
inline const QString cCleContexteBaseXi = QStringLiteral("BaseXi");

// The annex-data manager set into the server's proxy list of a base. It travels with
// the proxies to the clients as its class name alone; the copy read there takes the
// reader's own base from the context (key "BaseXi").
class TGestionDonneesAnnexesBaseXi : public TObjetSerialisable, public virtual IGestionDonneesAnnexes {
    ORV_CLASSE(TGestionDonneesAnnexesBaseXi, TObjetSerialisable)
    ORV_INTERFACES(TObjetSerialisable, IGestionDonneesAnnexes)
public:
    // Read from the wire: no base until the context gives one.
    explicit TGestionDonneesAnnexesBaseXi(bool libererAZero = true) : TObjetSerialisable(libererAZero) {}
    // appelsParPipeline: the server's manager, whose calls the call pipeline runs in their
    // transactions; its own bracket then only checks the annex bytes.
    explicit TGestionDonneesAnnexesBaseXi(Ref<IBaseTraitements> base, bool appelsParPipeline = false)
        : TObjetSerialisable(true), FBase(std::move(base)), FAppelsParPipeline(appelsParPipeline) {}

    // "SIMULATION" when the base is a simulation, else nothing (nothing without a base).
    QByteArray DonneesAnnexes() override;
    // Accepts no bytes or exactly "SIMULATION"; anything else raises, and so does a
    // manager without a base, which cannot bracket anything. Opens the base's processing
    // context, unless the pipeline runs the calls.
    void DebuterInvocation(const QByteArray& donneesAnnexes, Ref<IInterface>& contexte) override;
    void TerminerInvocation(IInterface* contexte, bool succes) override;

    void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

    const Ref<IBaseTraitements>& Base() const { return FBase; }
    bool AppelsParPipeline() const { return FAppelsParPipeline; }

private:
    Ref<IBaseTraitements> FBase;
    bool FAppelsParPipeline = false;
};

// Raises "Le serveur a reçu des données dans un format inconnu" unless the annex bytes of
// an invocation are empty or exactly "SIMULATION".
void VerifierDonneesAnnexes(const QByteArray& donneesAnnexes);

}  // namespace orv
