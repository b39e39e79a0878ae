// What the proxies need of the network and of the bases: the invocation order's
// fields, the network invoker that sends them, and the annex-data bracket that runs
// an execution in a simulation of the base when the client works on one.
//
// The transport itself (interlocutors, order framing, answers) belongs to the network
// layer, reached here through IInterlocuteurInvocations; the base's processing
// contexts are reached through IBaseTraitements.
#pragma once

#include "foundation/types/Proxies.h"

namespace orv {

ORV_RESOURCESTRING(InvocationReseau_RS_DonneesAnnexesInvalides, u"Données annexes d'invocation invalides");

// The annex bytes of an invocation made on a simulation.
inline const QByteArray cDonneesAnnexesSimulation = QByteArrayLiteral("SIMULATION");

// The fields of an invocation order, in their wire order.
struct TOrdreInvocationService {
    TGUID IdentifiantListe;  // the proxy list's network identifier
    TGUID IdentifiantService;
    int32_t IndiceMethode = 0;
    QByteArray Requete;
    QByteArray DonneesAnnexes;

    // The two GUIDs, the index (32-bit), then the request and the annex bytes, each as
    // a 32-bit length and the bytes.
    void Ecrire(IFormatter* formatter) const;
    // A length that is negative or longer than what remains is a read error.
    void Lire(IFormatter* formatter);
    // Executing side: the answer bytes of the invocation on `liste`.
    QByteArray Executer(TListeProxiesServicesInvocables& liste, IInterface* contexte) const;
};

// The network layer's side of an interlocutor: sends an invocation order and waits for
// its answer; an exception answer is raised again here with its class.
struct IInterlocuteurInvocations : virtual IInterface {
    ORV_INTERFACE_ID("{34515681-4EBB-41F1-8594-150DAEE219EE}");
    virtual QByteArray EnvoyerInvocation(const TOrdreInvocationService& ordre, int32_t options) = 0;
};

// Carries the invocations of the proxies of one remote list through an interlocutor.
class TNetInvocateurService : public TObjetInterfacable, public virtual IInvocateurService {
    ORV_INTERFACES(TObjetInterfacable, IInvocateurService)
public:
    TNetInvocateurService(Ref<IInterlocuteurInvocations> interlocuteur, const TGUID& identifiantListe,
                          uint32_t typeDeClient);

    // Attaches the manager's annex bytes when one is set; the options are `option`
    // or-ed with the invoker's own.
    void Invoquer(const TGUID& service, int32_t indiceMethode, const QByteArray& requete, int32_t option,
                  QByteArray& reponse) override;
    uint32_t GetTypeDeClient() override { return FTypeDeClient; }
    int32_t GetOption() override { return FOption; }
    void SetOption(int32_t option) override { FOption = option; }
    Ref<IInterface> GetInterlocuteur() override { return Ref<IInterface>(FInterlocuteur); }
    Ref<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { return FGestion; }
    void SetGestionDonneesAnnexes(const Ref<IGestionDonneesAnnexes>& gestion) override { FGestion = gestion; }

private:
    Ref<IInterlocuteurInvocations> FInterlocuteur;
    TGUID FIdentifiantListe;
    uint32_t FTypeDeClient;
    int32_t FOption = 0;
    Ref<IGestionDonneesAnnexes> FGestion;
};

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
