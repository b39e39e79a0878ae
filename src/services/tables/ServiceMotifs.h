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

    void CreerSurModele(TypeMotifAbsence& AMotif, TNumero<TXiMotifAbsence>& ANumeroCree) override;
    void Creer(const QString& ALibelle, TNumero<TXiMotifAbsence>& ANumeroCree) override;
    void ModifierLibelle(TNumero<TXiMotifAbsence> ANumeroMotifAbsence, const QString& ALibelle) override;
    void ModifierCouleur(TNumero<TXiMotifAbsence> ANumeroMotifAbsence, TColor ACouleur) override;
    void ModifierTableauCouleur(const TTableauNumeros<TXiMotifAbsence>& ATableauMotifsAbsence,
                                TColor ACouleur, TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierParDefaut(TNumero<TXiMotifAbsence> ANumeroMotifAbsence) override;
    void ModifierStatut(TNumero<TXiMotifAbsence> ANumeroMotifAbsence, bool AEstJustifie) override;
    void ModifierTableauStatut(const TTableauNumeros<TXiMotifAbsence>& ATableauMotifsAbsence,
                               bool AEstJustifie, TypeOptionOperationTableau AOption) override;
    // Touches no other motive: several may be left flagged, or none.
    void ModifierEstParDefaut(TNumero<TXiMotifAbsence> ANumeroMotifAbsence, bool AEstParDefaut) override;
    void ModifierLettreTypeEleve(TNumero<TXiMotifAbsence> ANumeroMotifAbsence,
                                 TNumero<TXiLettreType> ANumeroLettreType) override;
    void ModifierLettreTypeResponsable(TNumero<TXiMotifAbsence> ANumeroMotifAbsence,
                                       TNumero<TXiLettreType> ANumeroLettreType) override;
    void ModifierSMSTypeEleve(TNumero<TXiMotifAbsence> ANumeroMotifAbsence,
                              TNumero<TXiSMSType> ANumeroSMSType) override;
    void ModifierSMSTypeResponsable(TNumero<TXiMotifAbsence> ANumeroMotifAbsence,
                                    TNumero<TXiSMSType> ANumeroSMSType) override;
    void Supprimer(TNumero<TXiMotifAbsence> ANumeroMotifAbsence) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiMotifAbsence>& ATableauMotifsAbsence,
                                    TypeOptionOperationTableau AOption) override;

private:
    // Not a consultant, a modifiable motive, read, changed by AChanger, written whole.
    template <class C>
    void Modifier(TNumero<TXiMotifAbsence> ANumeroMotifAbsence, C&& AChanger);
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
    void Creer(const QString& AMotif, bool AEstDefaut, TNumero<TXiMotifAnnulation>& ANumeroCree) override;
    void ModifierLibelle(TNumero<TXiMotifAnnulation> ANumeroMotifAnnulation, const QString& AMotif) override;
    void ModifierEstDefaut(TNumero<TXiMotifAnnulation> ANumeroMotifAnnulation) override;
    void Supprimer(TNumero<TXiMotifAnnulation> ANumeroMotifAnnulation) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiMotifAnnulation>& ATableauMotifsAnnulation,
                                    TypeOptionOperationTableau AOption) override;

private:
    TXiMotifAnnulation* FMotifs;       // not owned
    TXiAnnulationCours* FAnnulations;  // not owned, nil when the base has none
};

}  // namespace orv
