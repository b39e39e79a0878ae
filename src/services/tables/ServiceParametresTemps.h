// The time parameters' service: the first date of the year, the locked weeks and their
// automatic closing. Moving the first date moves the whole year: every week-based datum of
// the base moves back by the same number of weeks, or, without a shift, what is tied to
// dated weeks is dropped.
#pragma once

#include <functional>
#include <vector>

#include "model/interfaces/services/ServicesCours.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TParametresTemps;
class TServiceParametresTemps;

// D shifted back by k weeks: week i − k for each week i of D with 1 ≤ i − k ≤ 52.
TypeDomaine DecalerDomaine(const TypeDomaine& ADomaine, int32_t ADecalage);
// The weeks of D the same shift drops.
TypeDomaine SemainesPerduesParDecalage(const TypeDomaine& ADomaine, int32_t ADecalage);

// When a step of the change of first date runs.
enum class TypePhaseDecalage : uint8_t {
    HorsDates,     // always, once the new dates are set: what falls outside the year goes
    Decalage,      // with a shift, in the table's order
    SansDecalage,  // without one
};

// One step of the change of first date over one kind of data. A service built later that
// owns data by week fills its row in (the rows that wait for theirs do nothing).
struct TypeEtapeDecalage {
    const char* Nom;
    TypePhaseDecalage Phase;
    std::function<void(TServiceParametresTemps& AService, int32_t ADecalage)> Executer;
};
using TTableEtapesDecalage = std::vector<TypeEtapeDecalage>;

// Every method refuses a caller of the consultation profile ("Droits insuffisants"): a
// shift of 0 drops every booking request, absence and roll call. The server's own weekly
// closing runs as the supervisor and passes.
class TServiceParametresTemps : public TServiceOV, public virtual IServiceParametresTemps {
    ORV_INTERFACES(TServiceOV, IServiceParametresTemps)
public:
    TServiceParametresTemps(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    // In a transaction of its own: the new date, no week locked, then the steps below. A
    // refusal of a table rolls the whole change back; the deletions of a shift of 0 pass
    // over what they cannot delete.
    void ModifierPremiereDate(TDateTime ADate, int32_t ADecalage) override;
    void ModifierDomaineVerrouillage(const TypeDomaine& ADomaine) override;
    void ModifierClotureAutomatique(bool AClotureAutomatique) override;
    // Today, as the system clock gives it.
    void CloturerLesSemainesEcoulees() override;
    // Locks weeks 1 to w − 1 (52 at most), w being the week of AAujourdhui counted from
    // the first date, beside those already locked; nothing before week 2 or without time
    // parameters.
    void CloturerLesSemainesEcouleesAu(TDateTime AAujourdhui);

    // The steps, in the order they run.
    static const TTableEtapesDecalage& EtapesDecalage();

private:
    TParametresTemps* FTemps;  // not owned; nil in a base without time parameters
};

}  // namespace orv
