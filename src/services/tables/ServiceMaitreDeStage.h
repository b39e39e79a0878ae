// The internship tutors: the people of host companies who supervise students' internships,
// their identity, contact details, company and function there.
//
// Refusals (raised; the call's work rolled back): "Droits insuffisants" for a caller of
// the consultation profile; "Le traitement n'est pas autorisé sur un article par défaut"
// for a tutor the table keeps; the table's EExceptionArticleInexistant for a tutor,
// civility, company or function number that is neither 0 (where allowed) nor a row.
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiMaitreDeStage;

class TServiceMaitreDeStage : public TServiceOV, public virtual IServiceMaitreDeStage {
    ORV_INTERFACES(TServiceOV, IServiceMaitreDeStage)
public:
    // The base must hold the tutors.
    TServiceMaitreDeStage(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(S ANom, S APrenoms, TNumero<TXiEntreprise> ANumeroEntreprise,
               TNumero<TXiMaitreDeStage>& ANumeroCree) override;
    // The letters and SMS that name the tutor lose the number first, then the row goes;
    // a refused deletion keeps them as they were.
    void Supprimer(TNumero<TXiMaitreDeStage> ANumeroMaitreDeStage) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiMaitreDeStage>& ATableauMaitresDeStage,
                                    TypeOptionOperationTableau AOption) override;
    // References: 0 clears the field; any other number must be a row of the table named.
    void ModifierCivilite(TNumero<TXiMaitreDeStage> ANumeroMaitreDeStage,
                          TNumero<TXiCivilite> ANumeroCivilite) override;
    void ModifierNom(TNumero<TXiMaitreDeStage> ANumeroMaitreDeStage, S ANom) override;
    void ModifierPrenoms(TNumero<TXiMaitreDeStage> ANumeroMaitreDeStage, S APrenoms) override;
    void ModifierEmail(TNumero<TXiMaitreDeStage> ANumeroMaitreDeStage, S AEmail) override;
    void ModifierTelephoneFixe(TNumero<TXiMaitreDeStage> ANumeroMaitreDeStage, S ATelephoneFixe) override;
    void ModifierTelephonePortableIndicatif(TNumero<TXiMaitreDeStage> ANumeroMaitreDeStage,
                                            S ATelephonePortableIndicatif) override;
    void ModifierTelephonePortableNumero(TNumero<TXiMaitreDeStage> ANumeroMaitreDeStage,
                                         S ATelephonePortableNumero) override;
    void ModifierFax(TNumero<TXiMaitreDeStage> ANumeroMaitreDeStage, S AFax) override;
    void ModifierEntreprise(TNumero<TXiMaitreDeStage> ANumeroMaitreDeStage,
                            TNumero<TXiEntreprise> ANumeroEntreprise) override;
    void ModifierFonction(TNumero<TXiMaitreDeStage> ANumeroMaitreDeStage,
                          TNumero<TXiFonctionDansEntreprise> ANumeroFonction) override;

private:
    TXiMaitreDeStage* FMaitres;  // not owned
};

}  // namespace orv
