// The work session of a net base: an on/off state announced to the base's listeners,
// and what changed since the base was last written whole.
#pragma once

#include "foundation/runtime/MulticastEvent.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "persistance/NetBase.h"
#include "persistance/NetXi.h"

namespace orv {

class TNetSessionDeTravail;

// Fired on the base's events manager when a session opens or closes.
struct TSessionDeTravailChangeEvent : TMethode<void(TNetSessionDeTravail* ASession)> {
    using TMethode::TMethode;
};
TMulticastEvent<TSessionDeTravailChangeEvent>& GetEvenementSessionDeTravail(
    TMulticastEventsManager& AGestionnaire);

// Starts closed and unmodified. It is also the net tables' change signal: a change
// through a table's delegate marks it modified until the next whole write.
class TNetSessionDeTravail : public TObjetInterfacable,
                             public virtual ISessionDeTravail,
                             public virtual ISignalModificationNetXi {
    ORV_INTERFACES(TObjetInterfacable, ISessionDeTravail, ISignalModificationNetXi)
public:
    // AGestionnaire: the base's events manager, which outlives the session.
    TNetSessionDeTravail(TMulticastEventsManager* AGestionnaire, Ref<IInterface> AInterface);

    // Whether the session may open; never here, the server's data layer says when.
    virtual bool PeutOuvrir() { return false; }

    void Fermer() override;
    void Ouvrir() override;
    bool EstOuverte() override { return FOuverte; }
    bool EstModifiee() override { return FModifiee; }
    void ApresEcriture() override { FModifiee = false; }
    void ArticleModifie(TNetXi*) override { FModifiee = true; }

    IInterface* Interface() const { return FInterface.get(); }

private:
    void Annoncer();

    TMulticastEventsManager* FGestionnaire;  // not owned
    Ref<IInterface> FInterface;
    bool FOuverte = false;
    bool FModifiee = false;
};

}  // namespace orv
