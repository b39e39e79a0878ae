// The hourly costs that teachers' costs refer to: created with their value, changed, and
// deleted while nothing refers to them (a cost exists once: a second row of the same value
// is refused by the table).
//
// Every change asks for the usage profile's right to modify the hourly costs, which a
// caller who only consults never holds ("Droits insuffisants").
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiCoutHoraire;

class TServiceCoutHoraire : public TServiceOV, public virtual IServiceCoutHoraire {
    ORV_INTERFACES(TServiceOV, IServiceCoutHoraire)
public:
    // The base must hold the hourly costs.
    TServiceCoutHoraire(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(double AValeur, TNumero<TXiCoutHoraire>& ANumeroCree) override;
    void Modifier(TNumero<TXiCoutHoraire> ANumeroCoutHoraire, double AValeur) override;
    void Supprimer(TNumero<TXiCoutHoraire> ANumeroCoutHoraire) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiCoutHoraire>& ATableauCoutsHoraires,
                                    TypeOptionOperationTableau AOption) override;

private:
    TXiCoutHoraire* FCouts;  // not owned
};

}  // namespace orv
