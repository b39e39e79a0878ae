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

    void Creer(const QString& ANomModele, uint32_t& ANumeroCree) override;
    void ModifierNom(uint32_t ANumeroModeleCours, const QString& ANomModele) override;
    void ModifierProprietaire(uint32_t ANumeroModeleCours, uint32_t ANumeroProprietaire) override;
    Ref<IResultat> ModifierProprietaireTableau(const TCardinalDynArray& ATableauModelesCours,
                                               uint32_t ANumeroProprietaire,
                                               TypeOptionOperationTableau AOption) override;
    void ModifierTypologieCours(uint32_t ANumeroModeleCours, uint32_t ANumeroTypologie) override;
    void ModifierStatutExportSemravel(uint32_t ANumeroModeleCours,
                                      TypeStatusExportationSemravel AStatut) override;
    void ModifierRespectDesPauses(uint32_t ANumeroModeleCours, bool ARespectDesPauses) override;
    void ModifierPresenceObligatoire(uint32_t ANumeroModeleCours, bool APresenceObligatoire) override;
    void ModifierPonderation(uint32_t ANumeroModeleCours, uint32_t ANumeroPonderation) override;
    void ModifierSiteCours(uint32_t ANumeroModeleCours, uint32_t ANumeroSite) override;
    void ModifierEffectif(uint32_t ANumeroModeleCours, uint32_t AEffectif) override;
    // The model's sub-families become those listed, each once; under OOT_AnnulerSiErreur
    // the first failure fails the call, under the other options failures are skipped.
    void ModifierRubriques(uint32_t ANumeroModeleCours, const TCardinalDynArray& ASousFamilles,
                           TypeOptionOperationTableau AOption) override;
    void ModifierMemoCours(uint32_t ANumeroModeleCours, const QString& AMemo) override;
    void ModifierIndisposEtVoeux(uint32_t ANumeroModeleCours, const TIntegerDynArray& APlacesIndispos,
                                 const TIntegerDynArray& APlacesVoeux) override;
    // Protecting a model limits its access to its list as well.
    void ModifierProtectionCours(uint32_t ANumeroModeleCours, TypeProtectionAcces AProtection) override;
    // A user or group already listed changes nothing and is no error.
    void AjouterAdministre(uint32_t ANumeroModeleCours, TypeGenreAdministre AGenreAdministre,
                           uint32_t ANumeroAdministre) override;
    void EnleverAdministre(uint32_t ANumeroModeleCours, TypeGenreAdministre AGenreAdministre,
                           uint32_t ANumeroAdministre) override;
    void ModifierAccesLimiteUtilProfil(uint32_t ANumeroModeleCours, bool AAccesLimiteUtilProfil) override;
    void ModifierPlacement(uint32_t ANumeroModeleCours, bool ACoursMobile,
                           TypeGenreFractionnement AFractionnement) override;
    // The model with its protection rows and sub-family relations.
    void Supprimer(uint32_t ANumeroModeleCours) override;
    Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauModelesCours,
                                    TypeOptionOperationTableau AOption) override;

private:
    // The model frame: rights, a modifiable model, AChamp on its record, written back.
    template <class F>
    void ModifierModele(uint32_t ANumeroModeleCours, F&& AChamp);

    TXiModeleCours* FModeles;                   // not owned
    TXiProtectionModeleCours* FProtections;     // not owned
    TXiRelationModeleCoursFamille* FRubriques;  // not owned
};

}  // namespace orv
