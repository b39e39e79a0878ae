/*
 * Looks up and deletes the relations between teachers and degrees. The lookups treat a base
 * without the relation table as one without relations, while the deletions require it. Deleting
 * all the relations of a resource goes through the single deletion for each pair, so the caller's
 * right and both articles are checked again every time.
 */
#include "services/resources/RelationProfesseurDiplome.h"

#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "placement/ops/Parcours.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ServicesBase.h"

namespace orv {

std::vector<uint32_t> TRelationProfesseurDiplome::ListeDiplome(TBaseXiOV& ABase, uint32_t AProfesseur) {
    auto* relations = ABase.Objet<TXiRelationProfesseurDiplome>();
    return relations ? relations->ListerDiplomesDeProfesseur(AProfesseur) : std::vector<uint32_t>();
}

std::vector<uint32_t> TRelationProfesseurDiplome::ListeProfesseur(TBaseXiOV& ABase, uint32_t ADiplome) {
    auto* relations = ABase.Objet<TXiRelationProfesseurDiplome>();
    return relations ? relations->ListerProfesseursDeDiplome(ADiplome) : std::vector<uint32_t>();
}

uint32_t TRelationProfesseurDiplome::GetNumeroRelationProfesseurDiplome(TBaseXiOV& ABase,
                                                                        uint32_t AProfesseur,
                                                                        uint32_t ADiplome) {
    auto* relations = ABase.Objet<TXiRelationProfesseurDiplome>();
    return relations ? relations->ChercherRelation(AProfesseur, ADiplome) : 0;
}

void SupprimerRelationProfesseurDiplome(TBaseXiOV& ABase, const TypeAppelant& AAppelant, uint32_t AProfesseur,
                                        uint32_t ADiplome) {
    // The right is tested before any table is read, so a caller without it gets this refusal even
    // when the numbers are wrong too.
    if (!DroitModifierDesEnseignants(AAppelant)) LeverRefus<TResultatBaseDroitsInsuffisants>();
    auto* ressources = ABase.ObjetRequis<TXiRessource>();
    // The article is checked before its kind is read; a missing or protected one is refused here,
    // not as a wrong context.
    TServicesBase::VerifierArticleModifiable(ressources, AProfesseur);
    if (ressources->GetGenre(AProfesseur) != TypeGenreRessource::Professeur)
        LeverRefus<TResultatBaseContexteIncorrect>();
    TServicesBase::VerifierArticleModifiable(ressources, ADiplome);
    if (!EstGenrePromotion(ressources->GetGenre(ADiplome))) LeverRefus<TResultatBaseContexteIncorrect>();
    auto* relations = ABase.ObjetRequis<TXiRelationProfesseurDiplome>();
    // A pair without a relation is no error: the search gives 0 and nothing is deleted.
    if (const uint32_t n = relations->ChercherRelation(AProfesseur, ADiplome)) relations->SupprimerArticle(n);
}

void SupprimerRelationsProfesseurDiplome(TBaseXiOV& ABase, const TypeAppelant& AAppelant,
                                         uint32_t ARessource) {
    auto* ressources = ABase.ObjetRequis<TXiRessource>();
    TServicesBase::VerifierArticleModifiable(ressources, ARessource);
    const TypeGenreRessource genre = ressources->GetGenre(ARessource);
    if (genre == TypeGenreRessource::Professeur) {
        // The loop runs over a list returned by value, so deleting relations does not disturb it.
        // A refusal on one pair ends the loop, and nothing here restores the pairs already
        // deleted.
        for (uint32_t d : TRelationProfesseurDiplome::ListeDiplome(ABase, ARessource))
            SupprimerRelationProfesseurDiplome(ABase, AAppelant, ARessource, d);
    } else if (EstGenrePromotion(genre)) {
        // The same walk from the degree's side: the listed number is now the teacher and
        // ARessource the degree, so the arguments change places.
        for (uint32_t t : TRelationProfesseurDiplome::ListeProfesseur(ABase, ARessource))
            SupprimerRelationProfesseurDiplome(ABase, AAppelant, t, ARessource);
    } else {
        LeverRefus<TResultatBaseContexteIncorrect>();
    }
}

}  // namespace orv
