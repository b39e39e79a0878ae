// What the main-window model tells its view and asks the person in front of it, beside the
// questions, messages and waits every run has: the view the model reaches is the one
// installed for the process (VueModele), when it has this part. The administration window
// implements it; without a window (service mode, the offscreen desktop) the headless view
// stands in: nothing to refresh, nobody to identify or log in, and what was asked journaled.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/application/VueModele.h"

namespace orv {

struct IVueServeurPrincipal : virtual IVueModele {
    ORV_INTERFACE_ID("{88121E23-40D0-47C5-88F6-EA7EB620F4DF}");
    // The identification screen: fills the supervisor's login and password; false cancels.
    virtual bool SaisirIdentification(QString& ALogin, QString& AMotDePasse) = 0;
    // The administrator login dialog: a person types a login and a password, checked against
    // the users base for that mode (0 the super user only, 1 an administrator of
    // AIdentPlanning, 2 a potential administrator); the user's number, 0 when cancelled or
    // refused. Asked only of a view with someone to answer.
    virtual uint32_t SaisirLoginAdministrateur(uint8_t AMode, uint32_t AIdentPlanning) = 0;
    // The display shows the model's state again: at once, or deferred (AImmediat false).
    virtual void ActualiserAffichage(bool AImmediat) = 0;
    // A step of the sequence was taken (the window's menu states follow it).
    virtual void ApresEtape() = 0;
    // The current display shown again (after an unlocking login).
    virtual void RafraichirAffichageCourant() = 0;
};

// The headless view: the questions and messages of TVueModeleSansPersonne, nothing to show,
// and the identification and login dialogs answered "nobody", journaled.
class TVueServeurSansFenetre : public TVueModeleSansPersonne, public virtual IVueServeurPrincipal {
    ORV_INTERFACES(TVueModeleSansPersonne, IVueServeurPrincipal)
public:
    using TVueModeleSansPersonne::TVueModeleSansPersonne;
    bool SaisirIdentification(QString& ALogin, QString& AMotDePasse) override;
    uint32_t SaisirLoginAdministrateur(uint8_t AMode, uint32_t AIdentPlanning) override;
    void ActualiserAffichage(bool) override {}
    void ApresEtape() override {}
    void RafraichirAffichageCourant() override {}
};

// The installed view's part for the main-window model; the headless one when the installed
// view has none, or off the main thread.
IVueServeurPrincipal& VueServeurPrincipal();

}  // namespace orv
