// The teacher service: the whole resource service, and what a teacher adds to a resource:
// personal details, the web-space password, the annual service with its split into T1, T2
// and T3 by the teacher's statute, the weekly quotas, limits on the days worked, preferred
// diplomas, hourly costs, and the SMS and e-mail reception flags.
//
// Refusals (raised; a method that opened a transaction rolls it back): "Droits insuffisants"
// without the right to modify teachers; "Le traitement n'est pas autorisé sur un article par
// défaut" for a missing or default resource; "Contexte d'appel incorrect" for a resource that
// is no teacher, a diploma that is no class, TD group or option, or a value above its bound
// (50,000,000 for a quota, 364 days a year, the working days of the week, twice those in
// half-days); "Cet article existe déjà" for a first name that makes the teacher another's
// namesake; "Modification impossible" for a password shorter than the publication's length
// (8 when it sets none) and for cost arrays of different lengths. The two reception flags
// answer their refusal as a result, unraised.
#pragma once

#include <vector>

#include "model/interfaces/services/ServicesRessources.h"
#include "services/resources/ServiceRessource.h"

namespace orv {

struct TypeStatutProfesseur;

class TServiceProfesseur : public TServiceRessource, public virtual IServiceProfesseur {
    ORV_INTERFACES(TServiceRessource, IServiceProfesseur)
public:
    using TServiceRessource::TServiceRessource;
    // Registers IServiceProfesseur (client mask 4), whose first 60 methods are the resource
    // service's, with their article parameters and its own.
    void DeclarerProxies() override;

    void Creer(const QString& ACode, const QString& ANom, const QString& APrenom, int32_t AApportAnnuel,
               TNumero<TXiRessource>& ANumeroCree) override;
    // No right asked and no transaction: the resource creation runs it in its own.
    void AjouterQuotites(TNumero<TXiRessource> ANumeroProfesseur,
                         TNumero<TXiQuotitesProfesseur>& ANumeroCree) override;
    Ref<IResultat> AffecterMatieresEnseigneesPourTableau(
        const TTableauNumeros<TXiRessource>& ATableauProfesseurs, TOption AOption) override;
    void ModifierCivilite(TNumero<TXiRessource> ANumeroRessource,
                          TNumero<TXiCivilite> ANumeroCivilite) override;
    Ref<IResultat> AffecterPromotionsEnseigneesPourTableau(
        const TTableauNumeros<TXiRessource>& ATableauProfesseurs, TOption AOption) override;
    Ref<IResultat> ModifierCiviliteDuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                             TNumero<TXiCivilite> ANumeroCivilite, TOption AOption) override;
    void ModifierMotDePasse(TNumero<TXiRessource> ANumeroRessource, const QString& AMotDePasse) override;
    Ref<IResultat> ModifierMotDePasseDuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                               const QString& AMotDePasse, TOption AOption) override;
    // The stored first name again changes nothing, whatever the resource.
    void ModifierPrenom(TNumero<TXiRessource> ANumeroRessource, const QString& APrenom) override;
    void ModifierEmail(TNumero<TXiRessource> ANumeroRessource, const QString& AEmail) override;
    void ModifierNomJF(TNumero<TXiRessource> ANumeroRessource, const QString& ANom) override;
    void ModifierDate(TNumero<TXiRessource> ANumeroRessource, TDateTime ADate) override;
    void ModifierAdresse1(TNumero<TXiRessource> ANumeroRessource, const QString& AAdresse) override;
    void ModifierAdresse2(TNumero<TXiRessource> ANumeroRessource, const QString& AAdresse) override;
    void ModifierAdresse3(TNumero<TXiRessource> ANumeroRessource, const QString& AAdresse) override;
    void ModifierAdresse4(TNumero<TXiRessource> ANumeroRessource, const QString& AAdresse) override;
    void ModifierCodePostal(TNumero<TXiRessource> ANumeroRessource, const QString& ACodePostal) override;
    // 0 clears it; any other number must be a live row (the table's missing-article error).
    void ModifierVille(TNumero<TXiRessource> ANumeroRessource, TNumero<TXiLieu> ANumeroVille) override;
    void ModifierPays(TNumero<TXiRessource> ANumeroRessource, TNumero<TXiPays> ANumeroPays) override;
    void ModifierProvince(TNumero<TXiRessource> ANumeroRessource,
                          TNumero<TXiProvince> ANumeroProvince) override;
    void ModifierTelephonePortable(TNumero<TXiRessource> ANumeroRessource,
                                   const QString& ATelephonePortable) override;
    void ModifierTelephonePortableIndicatif(TNumero<TXiRessource> ANumeroRessource,
                                            const QString& AIndicatifPortable) override;
    Ref<IResultat> ModifierTelephonePortableIndicatifTableau(
        const TTableauNumeros<TXiRessource>& ATableauRessources, const QString& AIndicatif,
        TOption AOption) override;
    void ModifierTelephoneFixe(TNumero<TXiRessource> ANumeroRessource,
                               const QString& ATelephoneFixe) override;
    Ref<IResultat> ModifierApportAnnuelDuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                 int32_t AQuotite, TOption AOption) override;
    // The service and its split by the statute, in a transaction; the weekly quotas follow
    // it unless the apprenticeship mode is on and a service was already set.
    void ModifierQuotiteService(TNumero<TXiRessource> ANumeroRessource, int32_t AQuotite) override;
    void ModifierNombreMoisDeTravail(TNumero<TXiRessource> ANumeroRessource, int32_t ANombreMois) override;
    void ModifierModeCalculHS(TNumero<TXiRessource> ANumeroRessource,
                              TypeModeCalculHS AModeCalculHS) override;
    void ModifierQuotiteMensuelle(TNumero<TXiRessource> ANumeroRessource, int32_t AQuotiteMensuelle) override;
    void ModifierQuotiteT1(TNumero<TXiRessource> ANumeroRessource, int32_t AQuotiteT1) override;
    void ModifierStatut(TNumero<TXiRessource> ANumeroRessource,
                        TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur, bool AAvecApportHebdo) override;
    void ModifierQuotiteT3(TNumero<TXiRessource> ANumeroRessource, int32_t AQuotiteT3) override;
    void ModifierQuotiteT1MaxHebdo(TNumero<TXiRessource> ANumeroRessource,
                                   int32_t AQuotiteT1MaxHebdo) override;
    void ModifierQuotiteT1MaxCycle(TNumero<TXiRessource> ANumeroRessource,
                                   int32_t AQuotiteT1MaxCycle) override;
    // No right nor kind asked: the statute's weeks and the service spread come through it.
    void ModifierQuotiteHebdomadaire(TNumero<TXiRessource> ANumeroRessource, uint32_t AQuotite,
                                     const TypeDomaine& ADomaineFiltre) override;
    // The stored service (AQuotiteService is not read) over the weeks already positive, or
    // over the whole year when none is.
    void AffecterQuotites(TNumero<TXiRessource> ANumeroRessource, uint32_t AQuotiteService) override;
    // No right asked and no transaction: the resource deletion runs it in its own.
    void EnleverQuotites(TNumero<TXiRessource> ANumeroRessource) override;
    void ModifierJoursParAnMaximum(TNumero<TXiRessource> ANumeroRessource, int32_t AValeur) override;
    Ref<IResultat> ModifierJoursParAnMaximumTableau(const TTableauNumeros<TXiRessource>& ATableau,
                                                    int32_t AValeur, TOption AOption) override;
    void ModifierJoursParSemaineMaximum(TNumero<TXiRessource> ANumeroRessource, int32_t AValeur) override;
    Ref<IResultat> ModifierJoursParSemaineMaximumTableau(const TTableauNumeros<TXiRessource>& ATableau,
                                                         int32_t AValeur, TOption AOption) override;
    void ModifierDemiJoursParSemaineMaximum(TNumero<TXiRessource> ANumeroRessource, int32_t AValeur) override;
    Ref<IResultat> ModifierDemiJoursParSemaineMaximumTableau(const TTableauNumeros<TXiRessource>& ATableau,
                                                             int32_t AValeur, TOption AOption) override;
    Ref<IResultat> AjouterDiplomePreferentielTableau(const TTableauNumeros<TXiRessource>& ATableau,
                                                     TNumero<TXiRessource> ANumeroDiplome,
                                                     TOption AOption) override;
    Ref<IResultat> GenererAutomatiquementMotDePasseTableau(const TTableauNumeros<TXiRessource>& ATableau,
                                                           int32_t ANbCaracteres, TOption AOption) override;
    Ref<IResultat> ModifierReceptionSMS(TNumero<TXiRessource> ANumeroRessource,
                                        bool AAvecReceptionSMS) override;
    Ref<IResultat> ModifierReceptionSMSTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                               bool AAvecReceptionSMS, TOption AOption) override;
    Ref<IResultat> ModifierReceptionEMAIL(TNumero<TXiRessource> ANumeroRessource,
                                          bool AAvecReceptionEMAIL) override;
    Ref<IResultat> ModifierReceptionEMAILTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                 bool AAvecReceptionEMAIL, TOption AOption) override;
    Ref<IResultat> SupprimerDiplomePreferentielTableau(const TTableauNumeros<TXiRessource>& ATableau,
                                                       TNumero<TXiRessource> ANumeroDiplome,
                                                       TOption AOption) override;
    // The per-class costs equal to the new default go.
    Ref<IResultat> ModifierCoutParDefaut(TNumero<TXiRessource> ANumeroRessource,
                                         TNumero<TXiCoutHoraire> ANumeroCout) override;
    Ref<IResultat> ModifierCoutParDefautTableau(const TTableauNumeros<TXiRessource>& ATableau,
                                                TNumero<TXiCoutHoraire> ANumeroCout,
                                                TOption AOption) override;
    // Promotion i takes cost i, for the promotions the teacher meets; a cost equal to the
    // default, or no live cost, removes the relation.
    Ref<IResultat> AffecterCoutPromo(TNumero<TXiRessource> ANumeroRessource,
                                     const TTableauNumeros<TXiRessource>& ATableauPromo,
                                     const TTableauNumeros<TXiCoutHoraire>& ATableauCout) override;
    Ref<IResultat> AffecterCoutPromoTableau(const TTableauNumeros<TXiRessource>& ATableauProfs,
                                            const TTableauNumeros<TXiRessource>& ATableauPromo,
                                            const TTableauNumeros<TXiCoutHoraire>& ATableauCout,
                                            TOption AOption) override;
    Ref<IResultat> SupprimerAffectationsCoutPromo(TNumero<TXiRessource> ANumeroRessource) override;

private:
    // Steps 3 to 5 of every setter: a modifiable resource, read, of the teacher kind.
    TypeRessource LireProfesseur(uint32_t ANumeroRessource);
    void ExigerDroitProfesseurs() const;
    // The frame of the plain setters: right, then ABorneDepassee refused as a bad context,
    // the teacher read, changed by AChanger, written (only when it changed with
    // ASiChange).
    template <class C>
    void ModifierChamp(uint32_t ANumeroRessource, C&& AChanger, bool ABorneDepassee = false,
                       bool ASiChange = false);
    // AElement(n) over the array, with the partial-modification collector.
    template <class F>
    Ref<IResultat> Tableau(const TTableau& AArticles, TOption AOption, F&& AElement);
    // The three parts from the service and T3, as the statute shares them.
    void RepartirDepuisT3(TypeRessource& AProfesseur, const TypeStatutProfesseur& AStatut) const;
    // T2 and T3 from T1.
    void RepartirDepuisT1(TypeRessource& AProfesseur, const TypeStatutProfesseur& AStatut) const;
    bool ActivationCFA() const;
    // The teacher's quota record, created when there is none.
    uint32_t QuotitesDe(uint32_t AProfesseur);
    Ref<IResultat> AjouterDiplomePreferentiel(uint32_t AProfesseur, uint32_t ADiplome);
    Ref<IResultat> AffecterMatieresEnseignees(uint32_t AProfesseur, const std::vector<uint32_t>& AMatieres,
                                              TOption AOption);
    // The courses of the teacher over the whole year, parents included once.
    std::vector<uint32_t> CoursDuProfesseur(uint32_t AProfesseur);
};

}  // namespace orv
