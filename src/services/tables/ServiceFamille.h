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

    void Creer(TypeGenresFamilles AGenres, const QString& ANom, TNumero<TXiFamille>& ANumeroCree) override;
    // "Contexte d'appel incorrect" for a kind the family does not class (or above 7);
    // "Modification impossible" for a parent course.
    void AjouterSousFamilleAElement(TNumero<TXiSousFamille> ANumeroSousFamille,
                                    TypeGenreFamilles AGenreFamille, uint32_t ANumeroArticle,
                                    TNumero<TXiRelationFamille>& ANumeroCree) override;
    // Green-ticked sub-families set, grey-ticked ones left, every other one of the
    // families of that kind cleared; failures recorded against the sub-family.
    Ref<IResultat> AffecterSousFamillesElements(
        TypeGenreFamilles AGenreElements, const TCardinalDynArray& ATableauArticles,
        const TTableauNumeros<TXiSousFamille>& ATableauSousFamillesCocheVerte,
        const TTableauNumeros<TXiSousFamille>& ATableauSousFamillesCocheGrise,
        TypeOptionOperationTableau AOption) override;
    void DupliquerPourLElementDuGenre(uint32_t ANumeroElementADupliquer, TypeGenreFamilles AGenreFamille,
                                      uint32_t ANumeroNouvelElement) override;
    void ModifierNom(TNumero<TXiFamille> ANumeroFamille, const QString& ANom) override;
    void ModifierPublication(TNumero<TXiFamille> ANumeroFamille, bool AEstPublie) override;
    void ModifierProprietaire(TNumero<TXiFamille> ANumeroFamille,
                              TNumero<TXiCopieUtilisateur> ANumeroProprietaire) override;
    Ref<IResultat> ModifierProprietaireTableau(const TTableauNumeros<TXiFamille>& ATableauFamilles,
                                               TNumero<TXiCopieUtilisateur> ANumeroProprietaire,
                                               TypeOptionOperationTableau AOption) override;
    void AjouterGenre(TNumero<TXiFamille> ANumeroFamille, TypeGenreFamilles AGenre) override;
    // A kind still classing elements, or the last kind, is not taken away.
    Ref<IResultat> ModifierGenres(TNumero<TXiFamille> ANumeroFamille, TypeGenresFamilles AGenresAjoutes,
                                  TypeGenresFamilles AGenresSoustraits,
                                  TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierGenresTableau(const TTableauNumeros<TXiFamille>& ATableauFamilles,
                                         TypeGenresFamilles AGenresAjoutes,
                                         TypeGenresFamilles AGenresSoustraits,
                                         TypeOptionOperationTableau AOption) override;
    void Supprimer(TNumero<TXiFamille> ANumeroFamille) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiFamille>& ATableauFamilles,
                                    TypeOptionOperationTableau AOption) override;
    Ref<IResultat> SupprimerTableauRelationsFamille(
        const TTableauNumeros<TXiRelationFamille>& ATableauRelationsFamilles,
        TypeOptionOperationTableau AOption) override;
    void EnleverSousFamilleAElement(TNumero<TXiSousFamille> ANumeroSousFamille,
                                    TypeGenreFamilles AGenreFamille, uint32_t ANumeroArticle) override;
    Ref<IResultat> EnleverSousFamillesAElementDuGenre(TypeGenreFamilles AGenreFamille,
                                                      uint32_t ANumeroArticle,
                                                      TypeOptionOperationTableau AOption) override;
    void EnleverGenre(TNumero<TXiFamille> ANumeroFamille, TypeGenreFamilles AGenre) override;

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
