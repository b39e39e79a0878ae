// The service of the base's configuration block: most methods forward one value to the
// block's setter, which records the change and tells the block's subscribers; the CFA
// switch, the management by students and the default SMS country code also repair what
// depends on them.
#pragma once

#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TParametresConfiguration;

// Every method refuses a caller of the consultation profile ("Droits insuffisants"): the
// block is the whole base's. The HTML root file also needs the administrator.
class TServiceParametresConfiguration : public TServiceOV, public virtual IServiceParametresConfiguration {
    ORV_INTERFACES(TServiceOV, IServiceParametresConfiguration)
public:
    // The base must hold the configuration block.
    TServiceParametresConfiguration(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                    TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void ModifierLienSelonAutresClasses(bool ALiensSelonAutresClasses) override;
    void ModifierActivationModuleEtCursus(bool AModulesEtCursusActives) override;
    void ModifierSuiviModificationPageHTML(bool ASuiviModificationPageHTML) override;
    // On: the family and sub-family tables get their initial rows (the CFA family among
    // them) before the flag is set again, so that its subscribers find the families.
    void ModifierActivationCFA(bool AActivationCFA) override;
    // "Contexte d'appel incorrect" for a name that leads out of the data folder; stored
    // as given.
    void ModifierFichierRacineHTML(const QString& AFichierRacineHTML) override;
    // Off: every link between parts of different classes goes, through the resource
    // service, the mandatory ones too.
    void ModifierGestionParEleves(bool AGestionParEleves) override;
    void ModifierGestionDesStages(bool AGestionDesStages) override;
    void ModifierGestionEffectif(bool AGestionEffectif) override;
    void ModifierConserverTrace(bool AConserverTrace) override;
    void ModifierJoursConservationJournal(uint32_t ANbJoursConservations) override;
    // Nothing without a registered course-operation journal.
    void SupprimerLesJournauxInutiles() override;
    // The mobile numbers of students, teachers and guardians whose country code is the old
    // default (with or without its "+") take the new one, through their services (written
    // here while a kind has none); what those calls raise or answer is passed over.
    void ModifierIndicatifSMSDefaut(const QString& AIndicatifSMS) override;

private:
    void ExigerModification();

    TParametresConfiguration* FConfiguration;  // not owned
};

}  // namespace orv
