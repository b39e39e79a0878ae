// The two motive services: the motives of students' absences (with the letter and SMS
// templates sent for them) and the motives of course cancellations. Each table has one
// default motive.
//
// Absence motives: setters refuse a missing motive; ModifierParDefaut on the current default
// answers "Pour modifier le motif d'absence par défaut, vous devez désigner le nouveau."
// without raising; an array deletion leaves the default motive out, recording nothing.
// Cancellation motives: designating the current default again raises "C'est un article par
// défaut !!"; the default motive cannot be deleted, nor one a cancelled course names
// ("Erreur(s) lors de la suppression d'un article").
//
// The usage profile has no right of its own for motives: a caller who only consults is
// refused ("Droits insuffisants") by every method.
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiMotifAbsence;
class TXiMotifAnnulation;
class TXiAnnulationCours;

ORV_RESOURCESTRING(ServiceMotifAbsence_RS_AffectationMotifAbsenceParDefaut,
                   u"Pour modifier le motif d'absence par défaut, vous devez désigner le nouveau.");
// Answered, not raised, by ModifierParDefaut on the current default.
ORV_REFUS_PLANNING(TResultatBaseAffectationMotifAbsenceParDefaut, TResultatBase,
                   ServiceMotifAbsence_RS_AffectationMotifAbsenceParDefaut);

class TServiceMotifAbsence : public TServiceOV, public virtual IServiceMotifAbsence {
    ORV_INTERFACES(TServiceOV, IServiceMotifAbsence)
public:
    // The base must hold the absence-motive table.
    TServiceMotifAbsence(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void CreerSurModele(TypeMotifAbsence& AMotif, uint32_t& ANumeroCree) override;
    void Creer(const QString& ALibelle, uint32_t& ANumeroCree) override;
    void ModifierLibelle(uint32_t ANumeroMotifAbsence, const QString& ALibelle) override;
    void ModifierCouleur(uint32_t ANumeroMotifAbsence, TColor ACouleur) override;
    void ModifierTableauCouleur(const TCardinalDynArray& ATableauMotifsAbsence, TColor ACouleur,
                                TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierParDefaut(uint32_t ANumeroMotifAbsence) override;
    void ModifierStatut(uint32_t ANumeroMotifAbsence, bool AEstJustifie) override;
    void ModifierTableauStatut(const TCardinalDynArray& ATableauMotifsAbsence, bool AEstJustifie,
                               TypeOptionOperationTableau AOption) override;
    // Touches no other motive: several may be left flagged, or none.
    void ModifierEstParDefaut(uint32_t ANumeroMotifAbsence, bool AEstParDefaut) override;
    void ModifierLettreTypeEleve(uint32_t ANumeroMotifAbsence, uint32_t ANumeroLettreType) override;
    void ModifierLettreTypeResponsable(uint32_t ANumeroMotifAbsence, uint32_t ANumeroLettreType) override;
    void ModifierSMSTypeEleve(uint32_t ANumeroMotifAbsence, uint32_t ANumeroSMSType) override;
    void ModifierSMSTypeResponsable(uint32_t ANumeroMotifAbsence, uint32_t ANumeroSMSType) override;
    void Supprimer(uint32_t ANumeroMotifAbsence) override;
    Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauMotifsAbsence,
                                    TypeOptionOperationTableau AOption) override;

private:
    // Not a consultant, a modifiable motive, read, changed by AChanger, written whole.
    template <class C>
    void Modifier(uint32_t ANumeroMotifAbsence, C&& AChanger);
    // AElement on each motive; failures recorded only, the first raised under
    // OOT_AnnulerSiErreur.
    template <class F>
    void ModifierTableau(const TCardinalDynArray& ATableau, TypeOptionOperationTableau AOption, F&& AElement);

    TXiMotifAbsence* FMotifs;  // not owned
};

class TServiceMotifAnnulation : public TServiceOV, public virtual IServiceMotifAnnulation {
    ORV_INTERFACES(TServiceOV, IServiceMotifAnnulation)
public:
    // The base must hold the cancellation-motive table; without the cancellation table no
    // motive is in use.
    TServiceMotifAnnulation(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    // Touches no other motive.
    void Creer(const QString& AMotif, bool AEstDefaut, uint32_t& ANumeroCree) override;
    void ModifierLibelle(uint32_t ANumeroMotifAnnulation, const QString& AMotif) override;
    void ModifierEstDefaut(uint32_t ANumeroMotifAnnulation) override;
    void Supprimer(uint32_t ANumeroMotifAnnulation) override;
    Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauMotifsAnnulation,
                                    TypeOptionOperationTableau AOption) override;

private:
    TXiMotifAnnulation* FMotifs;       // not owned
    TXiAnnulationCours* FAnnulations;  // not owned, nil when the base has none
};

}  // namespace orv
