// The curriculum-assignment service: which curricula a degree group, TD group or option
// follows, for the whole year (period 0) or period by period of a calendar, and which
// contributions of each curriculum an assignment takes (its personalisations). A
// whole-year and a per-period assignment of one curriculum exclude each other; an
// assignment without calendar is the resource's only one. Deleting an assignment deletes
// its personalisations first.
//
// Refusals (raised; what the call did is rolled back): "Contexte d'appel incorrect" for a
// resource of another kind, or a calendar that is not the resource's own when periods are
// given in one go; "Droits insuffisants" without the right to modify degree groups (TD
// groups and options); "Cet article existe déjà" for an assignment beside one without
// calendar. A contribution that does not exist cancels its personalisation without error.
#pragma once

#include <vector>

#include "model/interfaces/services/ServicesRessources.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiRessource;
class TXiRessourceCursus;
class TXiPersonnalisationCursus;
class TXiApportCursus;
class TRequetesCursus;

class TServiceRessourceCursus : public TServiceOV, public virtual IServiceRessourceCursus {
    ORV_INTERFACES(TServiceOV, IServiceRessourceCursus)
public:
    // The base must hold the resources, the assignments, the contributions, their
    // personalisations and the curriculum queries.
    TServiceRessourceCursus(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void AffecterUnCursusALaRessource(TNumero<TXiRessource> ANumeroRessource,
                                      TNumero<TXiCursus> ANumeroCursus,
                                      TNumero<TXiCalendrier> ANumeroCalendrier, uint32_t APeriodeCalendrier,
                                      TNumero<TXiRessourceCursus>& ANumeroCree) override;
    Ref<IResultat> AffecterUnCursusAuxRessources(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                 TNumero<TXiCursus> ANumeroCursus,
                                                 TNumero<TXiCalendrier> ANumeroCalendrier,
                                                 uint32_t APeriodeCalendrier,
                                                 TypeOptionOperationTableau AOption) override;
    // Each assignment of the source, with its personalisations, becomes one of the
    // destination; each source assignment is one element of the result.
    Ref<IResultat> AffecterLesCursusDeLaRessource(TNumero<TXiRessource> ANumeroRessourceInit,
                                                  TNumero<TXiRessource> ANumeroRessourceDest,
                                                  TypeOptionOperationTableau AOption) override;
    // Element i is the curriculum wanted for period i (0: the whole calendar); 0 for none.
    void AffecterLesNumerosCursusParPeriode(TNumero<TXiRessource> ANumeroRessource,
                                            TNumero<TXiCalendrier> ANumeroCalendrier,
                                            const TTableauNumeros<TXiCursus>& ANumerosCursus) override;
    void PersonnaliserLeCursus(TNumero<TXiRessourceCursus> ANumeroRessourceCursus,
                               TNumero<TXiMatiereCursus> ANumeroMatiereCursus,
                               TNumero<TXiTypologieCours> ANumeroType, bool AEstCoche) override;
    Ref<IResultat> PersonnaliserTableauCursus(
        const TTableauNumeros<TXiRessourceCursus>& ATableauRessourceCursus,
        TNumero<TXiMatiereCursus> ANumeroMatiereCursus, TNumero<TXiTypologieCours> ANumeroType,
        bool AEstCoche, TypeOptionOperationTableau AOption) override;
    // Every subject of every assignment of the resources, each subject one element.
    Ref<IResultat> PersonnaliserCursusDeRessourcesEtTypeTableau(
        const TTableauNumeros<TXiRessource>& ATableauRessources, TNumero<TXiTypologieCours> ANumeroType,
        bool AEstCoche, TypeOptionOperationTableau AOption) override;
    Ref<IResultat> EnleverCursusAuxRessourcesTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                     TNumero<TXiCursus> ANumeroCursus,
                                                     TypeOptionOperationTableau AOption) override;
    Ref<IResultat> EnleverTousLesCursusDeLaRessource(TNumero<TXiRessource> ANumeroRessource,
                                                     TypeOptionOperationTableau AOption) override;
    Ref<IResultat> EnleverTousLesCursusAuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                 TypeOptionOperationTableau AOption) override;
    Ref<IResultat> EnleverToutesLesPersonnalisationsDApportCursus(
        TNumero<TXiApportCursus> ANumeroApportCursus, TypeOptionOperationTableau AOption) override;

private:
    // The assignment and its personalisations, in a transaction of their own.
    void SupprimerAffectation(uint32_t ANumeroRessourceCursus);
    // The personalisations of the source assignment added to the destination one.
    void CopierPersonnalisations(uint32_t ASource, uint32_t ADestination);
    // Deletes the assignments with a deletion collector over them; answers its result.
    Ref<IResultat> SupprimerAffectations(const std::vector<uint32_t>& AAffectations,
                                         TypeOptionOperationTableau AOption);

    TXiRessource* FRessources;                      // not owned
    TXiRessourceCursus* FAffectations;              // not owned
    TXiPersonnalisationCursus* FPersonnalisations;  // not owned
    TXiApportCursus* FApports;                      // not owned
    TRequetesCursus* FRequetes;                     // not owned
};

}  // namespace orv
