// The family service: families, the kinds of element each classes, and the classing of
// elements into sub-families. Classing a course is written to the course journal. It
// checks no user rights. Sub-families go through the sub-family service.
//
// Failures as every service's (ServicesBase.h): a refusal raises EResultat; the methods
// answering Ref<IResultat> collect each element's refusal in it and raise only the
// collector's stop, or a refusal of the whole call (a family left without a kind).
#pragma once

#include "model/interfaces/IServiceFamille.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiFamille;
class TXiSousFamille;
class TXiRelationFamille;
struct INotifieurDebutFinOperationCours;

class TServiceFamille : public TServiceOV, public virtual IServiceFamille {
    ORV_INTERFACES(TServiceOV, IServiceFamille)
public:
    // The base must hold the family, sub-family and family-relation tables.
    TServiceFamille(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(TypeGenresFamilles AGenres, const QString& ANom, uint32_t& ANumeroCree) override;
    // "Contexte d'appel incorrect" for a kind the family does not class (or above 7);
    // "Modification impossible" for a parent course.
    void AjouterSousFamilleAElement(uint32_t ANumeroSousFamille, TypeGenreFamilles AGenreFamille,
                                    uint32_t ANumeroArticle, uint32_t& ANumeroCree) override;
    // Green-ticked sub-families set, grey-ticked ones left, every other one of the
    // families of that kind cleared; failures recorded against the sub-family.
    Ref<IResultat> AffecterSousFamillesElements(TypeGenreFamilles AGenreElements,
                                                const TCardinalDynArray& ATableauArticles,
                                                const TCardinalDynArray& ATableauSousFamillesCocheVerte,
                                                const TCardinalDynArray& ATableauSousFamillesCocheGrise,
                                                TypeOptionOperationTableau AOption) override;
    void DupliquerPourLElementDuGenre(uint32_t ANumeroElementADupliquer, TypeGenreFamilles AGenreFamille,
                                      uint32_t ANumeroNouvelElement) override;
    void ModifierNom(uint32_t ANumeroFamille, const QString& ANom) override;
    void ModifierPublication(uint32_t ANumeroFamille, bool AEstPublie) override;
    void ModifierProprietaire(uint32_t ANumeroFamille, uint32_t ANumeroProprietaire) override;
    Ref<IResultat> ModifierProprietaireTableau(const TCardinalDynArray& ATableauFamilles,
                                               uint32_t ANumeroProprietaire,
                                               TypeOptionOperationTableau AOption) override;
    void AjouterGenre(uint32_t ANumeroFamille, TypeGenreFamilles AGenre) override;
    // A kind still classing elements, or the last kind, is not taken away.
    Ref<IResultat> ModifierGenres(uint32_t ANumeroFamille, TypeGenresFamilles AGenresAjoutes,
                                  TypeGenresFamilles AGenresSoustraits,
                                  TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierGenresTableau(const TCardinalDynArray& ATableauFamilles,
                                         TypeGenresFamilles AGenresAjoutes,
                                         TypeGenresFamilles AGenresSoustraits,
                                         TypeOptionOperationTableau AOption) override;
    void Supprimer(uint32_t ANumeroFamille) override;
    Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauFamilles,
                                    TypeOptionOperationTableau AOption) override;
    Ref<IResultat> SupprimerTableauRelationsFamille(const TCardinalDynArray& ATableauRelationsFamilles,
                                                    TypeOptionOperationTableau AOption) override;
    void EnleverSousFamilleAElement(uint32_t ANumeroSousFamille, TypeGenreFamilles AGenreFamille,
                                    uint32_t ANumeroArticle) override;
    Ref<IResultat> EnleverSousFamillesAElementDuGenre(TypeGenreFamilles AGenreFamille,
                                                      uint32_t ANumeroArticle,
                                                      TypeOptionOperationTableau AOption) override;
    void EnleverGenre(uint32_t ANumeroFamille, TypeGenreFamilles AGenre) override;

private:
    Ref<INotifieurDebutFinOperationCours> EnregistrerOperationFamille();
    // True when AGenre is at most 7 and the family classes it.
    static bool GenreAutorise(const TypeFamille& AFamille, TypeGenreFamilles AGenre);
    uint32_t AjouterRelation(uint32_t ANumeroElement, TypeGenreFamilles AGenre, uint32_t AFamille,
                             uint32_t ASousFamille);
    void SupprimerRelation(uint32_t ANumeroRelation);
    void ExigerNonCoursPere(TypeGenreFamilles AGenre, uint32_t AElement);

    TXiFamille* FFamilles;           // not owned
    TXiSousFamille* FSousFamilles;   // not owned
    TXiRelationFamille* FRelations;  // not owned
};

}  // namespace orv
