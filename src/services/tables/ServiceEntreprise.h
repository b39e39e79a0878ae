// The companies that host internships, with their contact person, and the list of the
// functions held in a company.
//
// Refusals (raised; the call's work rolled back): "Droits insuffisants" for a caller of
// the consultation profile; "Le traitement n'est pas autorisé sur un article par défaut"
// for a row the table keeps; the table's EExceptionArticleInexistant for a number that is
// no row, and its referencing refusal for a company or function still named elsewhere.
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiEntreprise;
class TXiFonctionDansEntreprise;
struct TypeEntreprise;

class TServiceEntreprise : public TServiceOV, public virtual IServiceEntreprise {
    ORV_INTERFACES(TServiceOV, IServiceEntreprise)
public:
    // The base must hold the companies.
    TServiceEntreprise(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(S ANom, TNumero<TXiEntreprise>& ANumeroCree) override;
    // The letters and SMS that name the contact person lose the number first; a refused
    // deletion keeps them as they were.
    void Supprimer(TNumero<TXiEntreprise> ANumeroEntreprise) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiEntreprise>& ATableauEntreprises,
                                    TypeOptionOperationTableau AOption) override;
    void ModifierNom(TNumero<TXiEntreprise> ANumeroEntreprise, S ANom) override;
    void ModifierAdresse1(TNumero<TXiEntreprise> ANumeroEntreprise, S AAdresse1) override;
    void ModifierAdresse2(TNumero<TXiEntreprise> ANumeroEntreprise, S AAdresse2) override;
    void ModifierAdresse3(TNumero<TXiEntreprise> ANumeroEntreprise, S AAdresse3) override;
    void ModifierAdresse4(TNumero<TXiEntreprise> ANumeroEntreprise, S AAdresse4) override;
    void ModifierCodePostal(TNumero<TXiEntreprise> ANumeroEntreprise, S ACodePostal) override;
    // References: 0 clears the field; any other number must be a row of the table named.
    void ModifierVille(TNumero<TXiEntreprise> ANumeroEntreprise, TNumero<TXiLieu> AVille) override;
    void ModifierPays(TNumero<TXiEntreprise> ANumeroEntreprise, TNumero<TXiPays> ANumeroPays) override;
    void ModifierProvince(TNumero<TXiEntreprise> ANumeroEntreprise,
                          TNumero<TXiProvince> ANumeroProvince) override;
    void ModifierTelephoneFixe(TNumero<TXiEntreprise> ANumeroEntreprise, S ATelephoneFixe) override;
    void ModifierTelephonePortableIndicatif(TNumero<TXiEntreprise> ANumeroEntreprise,
                                            S ATelephonePortableIndicatif) override;
    void ModifierTelephonePortableNumero(TNumero<TXiEntreprise> ANumeroEntreprise,
                                         S ATelephonePortableNumero) override;
    void ModifierFax(TNumero<TXiEntreprise> ANumeroEntreprise, S AFax) override;
    void ModifierActivite(TNumero<TXiEntreprise> ANumeroEntreprise,
                          TNumero<TXiActiviteEntreprise> ANumeroActivite) override;
    void ModifierAPE(TNumero<TXiEntreprise> ANumeroEntreprise, S AAPE) override;
    void ModifierCiviliteResponsable(TNumero<TXiEntreprise> ANumeroEntreprise,
                                     TNumero<TXiCivilite> ANumeroCiviliteResponsable) override;
    void ModifierNomResponsable(TNumero<TXiEntreprise> ANumeroEntreprise, S ANomResponsable) override;
    void ModifierPrenomsResponsable(TNumero<TXiEntreprise> ANumeroEntreprise, S APrenomsResponsable) override;
    void ModifierFonctionResponsable(TNumero<TXiEntreprise> ANumeroEntreprise,
                                     TNumero<TXiFonctionDansEntreprise> ANumeroFonctionResponsable) override;
    void ModifierEmailResponsable(TNumero<TXiEntreprise> ANumeroEntreprise, S AEmailResponsable) override;
    void ModifierTelephoneFixeResponsable(TNumero<TXiEntreprise> ANumeroEntreprise,
                                          S ATelephoneFixeResponsable) override;
    void ModifierTelephonePortableIndicatifResponsable(TNumero<TXiEntreprise> ANumeroEntreprise,
                                                       S ATelephonePortableIndicatifResponsable) override;
    void ModifierTelephonePortableNumeroResponsable(TNumero<TXiEntreprise> ANumeroEntreprise,
                                                    S ATelephonePortableNumeroResponsable) override;
    void ModifierFaxResponsable(TNumero<TXiEntreprise> ANumeroEntreprise, S AFaxResponsable) override;

private:
    TXiEntreprise* FEntreprises;  // not owned
};

class TServiceFonctionDansEntreprise : public TServiceOV, public virtual IServiceFonctionDansEntreprise {
    ORV_INTERFACES(TServiceOV, IServiceFonctionDansEntreprise)
public:
    // The base must hold the functions.
    TServiceFonctionDansEntreprise(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                   TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    // Names are unique: the table refuses a name already given.
    void Ajouter(const QString& ANom, N& ANumeroCree) override;
    void Modifier(N ANumeroFonctionDansEntreprise, const QString& ANom) override;
    // Kept while a company's contact person or a tutor holds it.
    void Supprimer(N ANumeroFonctionDansEntreprise) override;

private:
    TXiFonctionDansEntreprise* FFonctions;  // not owned
};

}  // namespace orv
