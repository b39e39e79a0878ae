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

    void Creer(S ANom, uint32_t& ANumeroCree) override;
    // The letters and SMS that name the contact person lose the number first; a refused
    // deletion keeps them as they were.
    void Supprimer(uint32_t ANumeroEntreprise) override;
    Ref<IResultat> SupprimerTableau(const T& ATableauEntreprises,
                                    TypeOptionOperationTableau AOption) override;
    void ModifierNom(uint32_t ANumeroEntreprise, S ANom) override;
    void ModifierAdresse1(uint32_t ANumeroEntreprise, S AAdresse1) override;
    void ModifierAdresse2(uint32_t ANumeroEntreprise, S AAdresse2) override;
    void ModifierAdresse3(uint32_t ANumeroEntreprise, S AAdresse3) override;
    void ModifierAdresse4(uint32_t ANumeroEntreprise, S AAdresse4) override;
    void ModifierCodePostal(uint32_t ANumeroEntreprise, S ACodePostal) override;
    // References: 0 clears the field; any other number must be a row of the table named.
    void ModifierVille(uint32_t ANumeroEntreprise, uint32_t AVille) override;
    void ModifierPays(uint32_t ANumeroEntreprise, uint32_t ANumeroPays) override;
    void ModifierProvince(uint32_t ANumeroEntreprise, uint32_t ANumeroProvince) override;
    void ModifierTelephoneFixe(uint32_t ANumeroEntreprise, S ATelephoneFixe) override;
    void ModifierTelephonePortableIndicatif(uint32_t ANumeroEntreprise,
                                            S ATelephonePortableIndicatif) override;
    void ModifierTelephonePortableNumero(uint32_t ANumeroEntreprise, S ATelephonePortableNumero) override;
    void ModifierFax(uint32_t ANumeroEntreprise, S AFax) override;
    void ModifierActivite(uint32_t ANumeroEntreprise, uint32_t ANumeroActivite) override;
    void ModifierAPE(uint32_t ANumeroEntreprise, S AAPE) override;
    void ModifierCiviliteResponsable(uint32_t ANumeroEntreprise,
                                     uint32_t ANumeroCiviliteResponsable) override;
    void ModifierNomResponsable(uint32_t ANumeroEntreprise, S ANomResponsable) override;
    void ModifierPrenomsResponsable(uint32_t ANumeroEntreprise, S APrenomsResponsable) override;
    void ModifierFonctionResponsable(uint32_t ANumeroEntreprise,
                                     uint32_t ANumeroFonctionResponsable) override;
    void ModifierEmailResponsable(uint32_t ANumeroEntreprise, S AEmailResponsable) override;
    void ModifierTelephoneFixeResponsable(uint32_t ANumeroEntreprise, S ATelephoneFixeResponsable) override;
    void ModifierTelephonePortableIndicatifResponsable(uint32_t ANumeroEntreprise,
                                                       S ATelephonePortableIndicatifResponsable) override;
    void ModifierTelephonePortableNumeroResponsable(uint32_t ANumeroEntreprise,
                                                    S ATelephonePortableNumeroResponsable) override;
    void ModifierFaxResponsable(uint32_t ANumeroEntreprise, S AFaxResponsable) override;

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
    void Ajouter(const QString& ANom, uint32_t& ANumeroCree) override;
    void Modifier(uint32_t ANumeroFonctionDansEntreprise, const QString& ANom) override;
    // Kept while a company's contact person or a tutor holds it.
    void Supprimer(uint32_t ANumeroFonctionDansEntreprise) override;

private:
    TXiFonctionDansEntreprise* FFonctions;  // not owned
};

}  // namespace orv
