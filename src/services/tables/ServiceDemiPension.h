// The half-board (lunch break) service: one setter per value of the base's half-board
// block, each recorded as the block records its changes. Setting the kinds of resources
// that must get a lunch break also switches the half-board on, or off for no kind.
//
// The usage profile has no right of its own for the half-board: a caller who only consults
// is refused ("Droits insuffisants"). A break outside 1 to 4 raises the block's ERangeError.
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TParametresDemiPension;

class TServiceDemiPension : public TServiceOV, public virtual IServiceDemiPension {
    ORV_INTERFACES(TServiceOV, IServiceDemiPension)
public:
    // The base must hold the half-board block.
    TServiceDemiPension(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void ModifierActivation(bool AActivation) override;
    void ModifierDebut(uint32_t ADebut) override;
    void ModifierFin(uint32_t AFin) override;
    void ModifierDureeService(uint32_t ADureeService) override;
    void ModifierGenresRessources(TypeGenresRessourcesEx AGenresRessourcesDemiPension) override;
    void ModifierRegroupementAutourDP(bool ARegroupement) override;
    void ModifierEspacementMinimumClasse(uint32_t AEspacementMinimum) override;
    void ModifierEspacementMinimumProfesseur(uint32_t AEspacementMinimum) override;
    void ModifierPlaceDemiJournee(int32_t APlaceDemiJournee) override;
    void ModifierPauseActive(int32_t APause, bool AActive) override;
    void ModifierPausePlace(int32_t APause, int32_t APlace) override;

private:
    // Not a consultant; then AChanger on the block.
    template <class C>
    void Modifier(C&& AChanger);

    TParametresDemiPension* FDemiPension;  // not owned
};

}  // namespace orv
