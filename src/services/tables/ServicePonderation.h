// The weighting service: fractions applied to the hours of courses. A weighting's
// numerator and denominator are at most 999,999 and its value at most 10; no two
// weightings have the same fraction. The default weighting (the one of value 1 the base
// was given) may be neither changed nor deleted, nor may a weighting that a course names,
// as its weighting or its T2 weighting.
//
// The usage profile has no right of its own for weightings: a caller who only consults is
// refused ("Droits insuffisants"). Out-of-range values, and a denominator of 0 or less,
// give "Erreur sur traitement comptabilisée dans les Echecs"; a weighting in use "L'élement
// est déjà affecté"; the default one the table's default-article refusal.
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiPonderation;

class TServicePonderation : public TServiceOV, public virtual IServicePonderation {
    ORV_INTERFACES(TServiceOV, IServicePonderation)
public:
    // The base must hold the weighting and course tables.
    TServicePonderation(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void CreerPonderation(int32_t ANumerateur, int32_t ADenominateur,
                          TNumero<TXiPonderation>& ANumeroCree) override;
    void ModifierPonderation(TNumero<TXiPonderation> ANumeroPonderation, int32_t ANumerateur,
                             int32_t ADenominateur) override;
    void SupprimerPonderation(TNumero<TXiPonderation> ANumeroPonderation) override;
    Ref<IResultat> SupprimerTableauPonderations(const TTableauNumeros<TXiPonderation>& ATableauPonderations,
                                                TypeOptionOperationTableau AOption) override;

    // The value checks, first step of a creation or change.
    static void VerifierValeurs(int32_t ANumerateur, int32_t ADenominateur);

private:
    TXiPonderation* FPonderations;  // not owned
    TXiCours* FCours;               // not owned
};

}  // namespace orv
