// The wait of a synchronous exchange on the main thread (the SMTP client, the HTTP
// client's asynchronous mode): each step lets the application handle its events, the
// socket's among them, so the screens stay alive and a stop button can interrupt it.
#pragma once

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Interface.h"
#include "foundation/runtime/ObjetInterfacable.h"

namespace orv {

ORV_RESOURCESTRING(AttenteRetour_RS_Interrompu, u"Le traitement a été interrompu.");
ORV_RESOURCESTRING(AttenteRetour_RS_Fermeture, u"Fermeture de l'application en cours");

struct IAttenteRetourAsynchrone : virtual IInterface {
    ORV_INTERFACE_ID("{6D833844-7B19-415A-8A8E-41181CDF1B18}");
    // One step: raises EAbort when interrupted or when the application is closing, else
    // handles the pending events, or waits for the next one.
    virtual void Attendre() = 0;
    // Makes a waiting Attendre return.
    virtual void Reveiller() = 0;
    // The next Attendre raises EAbort "Le traitement a été interrompu.".
    virtual void Interrompre() = 0;
};

class TAttenteRetourAsynchrone : public TObjetInterfacable, public IAttenteRetourAsynchrone {
    ORV_INTERFACES(TObjetInterfacable, IAttenteRetourAsynchrone)
public:
    TAttenteRetourAsynchrone() : TObjetInterfacable(true) {}
    void Attendre() override;
    void Reveiller() override;
    void Interrompre() override;

private:
    int FInterruption = 0;  // -1 once interrupted
};

Ref<IAttenteRetourAsynchrone> CreerAttenteRetourAsynchrone();

}  // namespace orv
