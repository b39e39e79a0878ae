// The students' absences: periods of the week grid, each with a motive, a settled flag,
// the letter and SMS templates to send and the counters of those sent. Adding a period
// fuses it with the student's absences of the same motive and flag around it, cuts those
// of another motive out of its way and never covers a locked week; removing one cuts it
// out of every absence of the student.
#pragma once

#include <cstdint>

#include "model/interfaces/services/ServicesEleves.h"
#include "model/values/SemaineEtPlace.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiAbsenceEleve;
class TXiMotifAbsence;

class TServiceAbsenceEleve : public TServiceOV, public virtual IServiceAbsenceEleve {
    ORV_INTERFACES(TServiceOV, IServiceAbsenceEleve)
public:
    // The base must hold the absences, their motives and the time block.
    TServiceAbsenceEleve(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    // A week outside 1 to 52 or a place outside the week refuses the call ("Contexte
    // d'appel incorrect") before anything changes; a start after the end changes nothing.
    void AjouterPeriode(TNumero<TXiEleve> ANumeroEleve, uint32_t ASemaineDebut, int32_t APlaceDebut,
                        uint32_t ASemaineFin, int32_t APlaceFin, bool AReglee,
                        TNumero<TXiMotifAbsence> ANuMotif) override;
    void SupprimerPeriode(TNumero<TXiEleve> ANumeroEleve, uint32_t ASemaineDebut, int32_t APlaceDebut,
                          uint32_t ASemaineFin, int32_t APlaceFin) override;
    // The absence is made again over its own period with the new flag (motive), and so
    // fuses with its neighbours.
    void ModifierReglement(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve, bool AReglee) override;
    Ref<IResultat> ModifierReglementTableau(const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences,
                                            bool AReglee, TypeOptionOperationTableau AOption) override;
    void ModifierMotif(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                       TNumero<TXiMotifAbsence> ANumeroMotifAbsence) override;
    Ref<IResultat> ModifierMotifAbsenceTableau(const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences,
                                               TNumero<TXiMotifAbsence> ANumeroMotifAbsence,
                                               TypeOptionOperationTableau AOption) override;
    void ModifierLettreTypeEleve(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                                 TNumero<TXiLettreType> ANumeroLettreTypeEleve) override;
    Ref<IResultat> ModifierLettreTypeEleveTableau(const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences,
                                                  TNumero<TXiLettreType> ANumeroLettreTypeEleve,
                                                  TypeOptionOperationTableau AOption) override;
    void ModifierLettreTypeResponsable(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                                       TNumero<TXiLettreType> ANumeroLettreTypeResponsable) override;
    Ref<IResultat> ModifierLettreTypeResponsableTableau(
        const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences,
        TNumero<TXiLettreType> ANumeroLettreTypeResponsable, TypeOptionOperationTableau AOption) override;
    void ModifierSMSTypeEleve(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                              TNumero<TXiSMSType> ANumeroSMSTypeEleve) override;
    Ref<IResultat> ModifierSMSTypeEleveTableau(const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences,
                                               TNumero<TXiSMSType> ANumeroSMSTypeEleve,
                                               TypeOptionOperationTableau AOption) override;
    void ModifierSMSTypeResponsable(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                                    TNumero<TXiSMSType> ANumeroSMSTypeResponsable) override;
    Ref<IResultat> ModifierSMSTypeResponsableTableau(const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences,
                                                     TNumero<TXiSMSType> ANumeroSMSTypeResponsable,
                                                     TypeOptionOperationTableau AOption) override;
    void ModifierCompteurLettresEnvoyees(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                                         int32_t ANombreLettresEnvoyees) override;
    void ModifierCompteurSMSEnvoyes(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                                    int32_t ANombreSMSEnvoyes) override;
    void Supprimer(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences,
                                    TypeOptionOperationTableau AOption) override;

    TXiAbsenceEleve* Absences() const { return FAbsences; }
    // The period as an interval of the grid; refused unless both ends lie in the grid.
    TypeIntervalSemaineEtPlace Intervalle(uint32_t ASemaineDebut, int32_t APlaceDebut, uint32_t ASemaineFin,
                                          int32_t APlaceFin) const;

private:
    enum class TypeModeFusion : uint8_t { Ajout, Retrait };
    void Fusionner(TypeModeFusion AMode, uint32_t AEleve, const TypeIntervalSemaineEtPlace& APeriode,
                   bool AReglee, uint32_t AMotif);
    void FusionnerTroncon(TypeModeFusion AMode, uint32_t AEleve, TypeIntervalSemaineEtPlace N, bool AReglee,
                          uint32_t AMotif);
    // Sets one field of an absence and writes it; the table's checks refuse a template that
    // is not a row.
    template <class F>
    void ModifierChamp(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve, F&& AChamp);
    template <class F>
    Ref<IResultat> ModifierTableau(const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences,
                                   TypeOptionOperationTableau AOption, F&& AElement);
    void VerifierReferences(const TypeAbsenceEleve& AAbsence) const;

    TXiAbsenceEleve* FAbsences;  // not owned
    TXiMotifAbsence* FMotifs;    // not owned
    // Bound to the base's time block, read at each call.
    TParametresSemaineEtPlace FGrille;
};

}  // namespace orv
