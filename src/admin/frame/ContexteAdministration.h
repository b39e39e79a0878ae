// What the administration screens need of the window that shows them: the connected user,
// this server's planning in service, and the window's own operations. The window fills the
// process-wide context when it is built; the screens' tests fill it by hand. Every member
// may be empty: a screen then acts as if the answer were "no" (or does nothing).
//
// The screens read the users base through GetBaseXiUtilisateurs() (this server's copy) and
// change it only through its services (AppelerServiceBaseUtilisateurs over the base's list
// of service proxies), then redisplay from the change orders that come back
// (TypeNotifierChangement… in network/users/OrdresModificationBaseUtilisateurs.h).
//
// Main thread only.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "model/interfaces/ContexteAppel.h"

class QMenu;

namespace orv {

class TNetBase;
struct TypeProfilServeur;

// A display that can be redrawn from the tables it shows.
struct IActualisable {
    virtual ~IActualisable() = default;
    virtual void Actualiser() = 0;
};

struct TContexteAdministration {
    // The user connected to the window: his number in the users table; 0 for none.
    std::function<uint32_t()> UtilisateurConnecte;
    // The ident of the planning (server profile) this server has in service; 0 for none.
    std::function<uint32_t()> IdentProfilServeurEnService;
    // The program runs as a system service.
    std::function<bool()> ModeService;
    // The program's system service is installed.
    std::function<bool()> ServiceInstalle;
    // The profile is bound to this computer, or to none.
    std::function<bool(const TypeProfilServeur&)> ProfilSurCePoste;
    // Opens the planning of that ident; asks for a base file when it has none and ADemanderBase.
    std::function<bool(uint32_t AIdent, bool ADemanderBase)> OuvrirPlanning;
    // The planning selected in a list becomes the window's selected planning.
    std::function<void(uint32_t AIdent)> SelectionnerPlanning;
    // Creates the desktop shortcut of the profile of that number: 0 done, 1 failed,
    // 2 a shortcut of that name exists, 3 the name holds a forbidden character.
    std::function<int(uint32_t ANumeroProfil)> CreerRaccourciVersPlanning;
    // Fills a menu with the application's planning commands (the planning in service here).
    std::function<void(QMenu& AMenu)> MenuContextuelPlanning;
    // The open planning base; nil without one.
    std::function<TNetBase*()> Base;
    // The connected administrator as a caller of the planning base's services.
    std::function<TypeAppelant()> Appelant;
    // The path lies on a network file system.
    std::function<bool(const QString& AChemin)> SurLecteurReseau;
    // The backup and archive timers are armed again from the served base's settings (after
    // the settings dialog sent them).
    std::function<void()> ReplanifierSauvegardeEtArchivage;
    // The window's screens are redisplayed (after a change that others show).
    std::function<void()> ActualiserFenetre;
    // Opens a base file as the served base through the window's own opening; true when a
    // base is loaded afterwards.
    std::function<bool(const QString& AChemin)> OuvrirBase;
    // While ASuspendre, the window does not lock itself after a time without activity.
    std::function<void(bool ASuspendre)> SuspendreVerrouillageAutomatique;
};

// The process-wide context the window fills.
TContexteAdministration& ContexteAdministration();

}  // namespace orv
