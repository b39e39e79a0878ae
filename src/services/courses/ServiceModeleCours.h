// The course-model service: the models' fields, their sub-families (rubrics) and the
// users and user groups a protected model is reserved to, one row each; a group added
// takes the place of the rows of its own users. Access limited by the usage profile
// needs no list: turning it on deletes the model's rows.
//
// The usage profile has no right of its own for models: a caller who only consults is
// refused every change ("Droits insuffisants"). Other refusals (raised; what the call did
// is rolled back): "Le traitement n'est pas autorisé sur un article par défaut", and the
// tables' own exceptions (a missing model, user or group, a missing row to remove).
#pragma once

#include "model/interfaces/services/ServicesCours.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiModeleCours;
class TXiProtectionModeleCours;
class TXiRelationModeleCoursFamille;
struct TypeModeleCours;

class TServiceModeleCours : public TServiceOV, public virtual IServiceModeleCours {
    ORV_INTERFACES(TServiceOV, IServiceModeleCours)
public:
    // The base must hold the models, their protections and their sub-family relations.
    TServiceModeleCours(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(const QString& ANomModele, TNumero<TXiModeleCours>& ANumeroCree) override;
    void ModifierNom(TNumero<TXiModeleCours> ANumeroModeleCours, const QString& ANomModele) override;
    void ModifierProprietaire(TNumero<TXiModeleCours> ANumeroModeleCours,
                              TNumero<TXiCopieUtilisateur> ANumeroProprietaire) override;
    Ref<IResultat> ModifierProprietaireTableau(const TTableauNumeros<TXiModeleCours>& ATableauModelesCours,
                                               TNumero<TXiCopieUtilisateur> ANumeroProprietaire,
                                               TypeOptionOperationTableau AOption) override;
    void ModifierTypologieCours(TNumero<TXiModeleCours> ANumeroModeleCours,
                                TNumero<TXiTypologieCours> ANumeroTypologie) override;
    void ModifierStatutExportSemravel(TNumero<TXiModeleCours> ANumeroModeleCours,
                                      TypeStatusExportationSemravel AStatut) override;
    void ModifierRespectDesPauses(TNumero<TXiModeleCours> ANumeroModeleCours,
                                  bool ARespectDesPauses) override;
    void ModifierPresenceObligatoire(TNumero<TXiModeleCours> ANumeroModeleCours,
                                     bool APresenceObligatoire) override;
    void ModifierPonderation(TNumero<TXiModeleCours> ANumeroModeleCours,
                             TNumero<TXiPonderation> ANumeroPonderation) override;
    void ModifierSiteCours(TNumero<TXiModeleCours> ANumeroModeleCours, TNumero<TXiSite> ANumeroSite) override;
    void ModifierEffectif(TNumero<TXiModeleCours> ANumeroModeleCours, uint32_t AEffectif) override;
    // The model's sub-families become those listed, each once; under OOT_AnnulerSiErreur
    // the first failure fails the call, under the other options failures are skipped.
    void ModifierRubriques(TNumero<TXiModeleCours> ANumeroModeleCours,
                           const TTableauNumeros<TXiSousFamille>& ASousFamilles,
                           TypeOptionOperationTableau AOption) override;
    void ModifierMemoCours(TNumero<TXiModeleCours> ANumeroModeleCours, const QString& AMemo) override;
    void ModifierIndisposEtVoeux(TNumero<TXiModeleCours> ANumeroModeleCours,
                                 const TIntegerDynArray& APlacesIndispos,
                                 const TIntegerDynArray& APlacesVoeux) override;
    // Protecting a model limits its access to its list as well.
    void ModifierProtectionCours(TNumero<TXiModeleCours> ANumeroModeleCours,
                                 TypeProtectionAcces AProtection) override;
    // A user or group already listed changes nothing and is no error.
    void AjouterAdministre(TNumero<TXiModeleCours> ANumeroModeleCours, TypeGenreAdministre AGenreAdministre,
                           uint32_t ANumeroAdministre) override;
    void EnleverAdministre(TNumero<TXiModeleCours> ANumeroModeleCours, TypeGenreAdministre AGenreAdministre,
                           uint32_t ANumeroAdministre) override;
    void ModifierAccesLimiteUtilProfil(TNumero<TXiModeleCours> ANumeroModeleCours,
                                       bool AAccesLimiteUtilProfil) override;
    void ModifierPlacement(TNumero<TXiModeleCours> ANumeroModeleCours, bool ACoursMobile,
                           TypeGenreFractionnement AFractionnement) override;
    // The model with its protection rows and sub-family relations.
    void Supprimer(TNumero<TXiModeleCours> ANumeroModeleCours) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiModeleCours>& ATableauModelesCours,
                                    TypeOptionOperationTableau AOption) override;

private:
    // The model frame: rights, a modifiable model, AChamp on its record, written back.
    template <class F>
    void ModifierModele(TNumero<TXiModeleCours> ANumeroModeleCours, F&& AChamp);

    TXiModeleCours* FModeles;                   // not owned
    TXiProtectionModeleCours* FProtections;     // not owned
    TXiRelationModeleCoursFamille* FRubriques;  // not owned
};

}  // namespace orv
