// The user-activity controller as the rest of the program holds it: a desktop
// implementation watches the keyboard and the mouse (ui/activity), and a base or a window
// asks it for its deadline or switches it off.
#pragma once

#include <cstdint>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/ObjetInterfacable.h"

namespace orv {

struct IControleurActiviteUtilisateur : virtual IInterface {
    ORV_INTERFACE_ID("{FF985CE6-FA43-47E5-9C0B-DAC72B1B6D31}");
    virtual void Desactiver() = 0;
    virtual void Activer() = 0;
    // Seconds; kept in the settings. The running timer keeps its interval until the
    // next Activer.
    virtual void SetDelai(int32_t ASecondes) = 0;
    // The timer runs.
    virtual bool EstActif() = 0;
    virtual int32_t GetDelai() = 0;
    virtual void DelaiParDefaut() = 0;
    // When the delay will pass if nothing happens meanwhile.
    virtual TDateTime Echeance() = 0;
};

}  // namespace orv
