// The services of the planning's calendars and civilities: create, edit and delete the
// rows of TXiCalendrier and TXiCivilite, one by one or over arrays of rows.
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiCalendrier;
class TXiCivilite;

ORV_RESOURCESTRING(ImplServiceOV_Calendrier_RS_AffectationCalendrierParDefaut,
                   u"Pour modifier le calendrier par défaut, vous devez désigner le nouveau.");

// Returned (not raised) when the default calendar is named default again.
class TResultatBaseAffectationCalendrierParDefaut : public TResultatBase {
    ORV_CLASSE(TResultatBaseAffectationCalendrierParDefaut, TResultatBase)
public:
    using TResultatBase::TResultatBase;
    QString GetMessage() override {
        return LoadResString(ImplServiceOV_Calendrier_RS_AffectationCalendrierParDefaut);
    }
};

// Every change needs the connected user's calendar right of its kind ("Droits
// insuffisants" otherwise), the change of owner and of default calendar included.
// Refusals raise EResultat (ServicesBase.h); the array methods answer each row's outcome,
// and naming the default calendar default again answers the result above.
class TServiceCalendrier : public TServiceOV, public virtual IServiceCalendrier {
    ORV_INTERFACES(TServiceOV, IServiceCalendrier)
public:
    // The base must hold TXiCalendrier; the resource and curriculum tables are optional.
    TServiceCalendrier(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(const QString& ALibelle, TNumero<TXiCalendrier> ANumeroModele, bool AEstParDefaut,
               TNumero<TXiCalendrier>& ANumeroCree) override;
    void Modifier(TNumero<TXiCalendrier> ANumeroCalendrier, TypeCalendrier& ACalendrier) override;
    void ModifierLibelle(TNumero<TXiCalendrier> ANumeroCalendrier, const QString& ALibelle) override;
    // Nothing changes and a TResultatBaseAffectationCalendrierParDefaut comes back when
    // the calendar already is the default; without a default calendar the table's
    // missing-article refusal is raised.
    Ref<IResultat> ModifierParDefaut(TNumero<TXiCalendrier> ANumeroCalendrier) override;
    Ref<IResultat> ModifierProprietaire(TNumero<TXiCalendrier> ANumeroCalendrier,
                                        TNumero<TXiCopieUtilisateur> ANumeroProprietaire) override;
    Ref<IResultat> ModifierProprietaireTableau(const TTableauNumeros<TXiCalendrier>& ATableauCalendriers,
                                               TNumero<TXiCopieUtilisateur> ANumeroProprietaire,
                                               TypeOptionOperationTableau AOption) override;
    // "L'élement est déjà affecté" while a class, part or curriculum assignment uses it.
    void Supprimer(TNumero<TXiCalendrier> ANumeroCalendrier) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiCalendrier>& ATableauCalendriers,
                                    TypeOptionOperationTableau AOption) override;

private:
    void SupprimerCalendrier(TNumero<TXiCalendrier> ANumeroCalendrier);

    TXiCalendrier* FCalendriers;  // not owned
};

class TServiceCivilite : public TServiceOV, public virtual IServiceCivilite {
    ORV_INTERFACES(TServiceOV, IServiceCivilite)
public:
    // The base must hold TXiCivilite.
    TServiceCivilite(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    // Needs a user allowed to modify (not a consultation profile).
    void Creer(const QString& ANom, TNumero<TXiCivilite>& ANumeroCree) override;
    void ModifierNom(TNumero<TXiCivilite> ANumeroCivilite, const QString& ANom) override;
    void Supprimer(TNumero<TXiCivilite> ANumeroCivilite) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiCivilite>& ATableauCivilites,
                                    TypeOptionOperationTableau AOption) override;

private:
    TXiCivilite* FCivilites;  // not owned
};

}  // namespace orv
