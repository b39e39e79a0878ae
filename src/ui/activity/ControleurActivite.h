// The user-activity controller: notices that nobody has used the keyboard or the mouse
// for a while, so that the program can end what a person left open (the server's main
// window locks itself). It watches the events of the thread that made it, through an
// event filter on the application, and a timer that ticks once the delay has passed
// without activity. The delay may be kept in the settings document.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/application/ControleurActiviteUtilisateur.h"
#include "foundation/runtime/Minuterie.h"
#include "foundation/settings/PersistanceParametres.h"

namespace orv {

class TControleurActiviteUtilisateur : public TObjetInterfacable,
                                       public virtual IControleurActiviteUtilisateur,
                                       private IEcouteurMinuterie {
    ORV_INTERFACES(TObjetInterfacable, IControleurActiviteUtilisateur)
public:
    static constexpr int32_t cDelaiParDefaut = 180;  // seconds

    // Watches the calling thread's events from now on; the timer stays stopped until
    // Activer. The delay is `ADelai` when not 0, else the default, unless the settings
    // hold one. Without a Qt application it sees no activity. Its timer comes from
    // AMinuteries, the system's when nil.
    TControleurActiviteUtilisateur(Ref<IPersistanceParametresApplicatif> APersistance, int32_t ADelai,
                                   IFabriqueMinuteries* AMinuteries = nullptr);
    ~TControleurActiviteUtilisateur() override;

    // Zero (or a negative delay) switches the controller off.
    void Activer() override;
    void Desactiver() override;
    void SetDelai(int32_t ASecondes) override;
    bool EstActif() override;
    int32_t GetDelai() override { return FDelai; }
    void DelaiParDefaut() override { FDelai = cDelaiParDefaut; }
    TDateTime Echeance() override { return FEcheance; }

    // Activity seen: the count starts again and the deadline moves.
    void SignalerActivite();

protected:
    // The delay passed without activity (the timer has stopped).
    virtual void DelaiEcoule() = 0;
    // Mouse moves count only while the application is the active one.
    virtual bool EstApplicationActive() const;

    void ChargerDelai();
    void SauverDelai();

private:
    class TFiltre;
    bool TraiterEvenement(QEvent* AEvenement);
    // The delay passed: the timer stops, then DelaiEcoule.
    void Tick(IMinuterie& AMinuterie) override;

    Ref<IPersistanceParametresApplicatif> FPersistanceParametres;
    int32_t FDelai = 0;  // seconds
    TDateTime FEcheance = 0;
    int16_t FDerniereX = 0, FDerniereY = 0;  // last mouse position seen
    std::unique_ptr<IMinuterie> FTimer;
    std::unique_ptr<TFiltre> FFiltre;
};

}  // namespace orv
