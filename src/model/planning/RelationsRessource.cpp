/*
 * Creates the keys of five link tables around resources and answers lookups on them. A lookup
 * fills a search record with the leading fields of a key; the key gives back either the first
 * matching link number, with 0 for none, or the list of them. Methods that answer resources,
 * subjects or staff members instead of links start from such a list and replace each link number
 * by the number the link holds. The order of a result thus comes from the key that was used,
 * except where a method sorts afterwards.
 */
#include "model/planning/RelationsRessource.h"

#include <algorithm>

namespace orv {

// --- resource to resource ---

TXiRelationRessources_Base::TXiRelationRessources_Base(TXiRessource* ARessources) : FRessources(ARessources) {
    // The only unique key of this table. It is directional: a link from A to B does not prevent
    // one from B to A.
    FCleRessource1Ressource2 = CreerIndex<TCleRessource1Ressource2>(true);
    FCleRessource2Ressource1 = CreerIndex<TCleRessource2Ressource1>(false);
    FCleVisuExtraitTri = CreerIndex<TCleVisuExtraitTri>(false);
    FCleNoms = CreerIndex<TCleNoms>(false);
    FCleTri = CreerIndex<TCleTri>(false);
    FCleGenresVisuExtrait = CreerIndex<TCleGenresVisuExtrait>(false);
    FCleGenresTri = CreerIndex<TCleGenresTri>(false);
    FCleVisuTri = CreerIndex<TCleVisuTri>(false);
    FCleVisuGenresTri = CreerIndex<TCleVisuGenresTri>(false);
    // The last two keys hold a resource number without its genre, for searches where only the
    // number is known.
    FCleNumeroRessource1 = CreerIndex<TCleNumeroRessource1>(false);
    FCleNumeroRessource2 = CreerIndex<TCleNumeroRessource2>(false);
}

void TXiRelationRessources::RemplirValeursParDefaut(TypeRelationRessources& ARelation) {
    // Runs before the assignments below, which would otherwise be open to being overwritten by the
    // base.
    TXiRelationRessources_Base::RemplirValeursParDefaut(ARelation);
    ARelation.EstVisualisable = true;
    ARelation.EstExtrait = true;
    // All four levels are set, because the sorted keys compare them one after another. The value
    // is -2147483647, far below the 0 a plain record starts with.
    ARelation.ValeurTriRessource = cValeurTriRessourceNonTriee;
    ARelation.ValeurTriRessource2 = cValeurTriRessourceNonTriee;
    ARelation.ValeurTriRessource3 = cValeurTriRessourceNonTriee;
    ARelation.ValeurTriRessource4 = cValeurTriRessourceNonTriee;
}

// All four fields belong to the key, so a right pair of numbers with a wrong genre finds nothing
// and gives 0.
uint32_t TXiRelationRessources::ChercherRelation(TypeGenreRessource AGenre1, uint32_t ARessource1,
                                                 TypeGenreRessource AGenre2, uint32_t ARessource2) {
    TypeRelationRessources cle;
    cle.GenreRessource1 = AGenre1;
    cle.NumeroRessource1 = ARessource1;
    cle.GenreRessource2 = AGenre2;
    cle.NumeroRessource2 = ARessource2;
    return FCleRessource1Ressource2->ChercherPremier(cle);
}

// The link is found only if the genres stored in it equal those the resource table gives now.
uint32_t TXiRelationRessources::ChercherRelationEntre(uint32_t ARessource1, uint32_t ARessource2) {
    return ChercherRelation(FRessources->GetGenre(ARessource1), ARessource1,
                            FRessources->GetGenre(ARessource2), ARessource2);
}

std::vector<uint32_t> TXiRelationRessources::ListerRelationsVersRessource(uint32_t ARessource) {
    TypeRelationRessources cle;
    cle.NumeroRessource2 = ARessource;
    // No count of fields is given: the key has a single field and it is compared whole.
    return FCleNumeroRessource2->ListeNumerosCle(cle);
}

// --- subjects of resources ---

TXiRelationRessourceMatiere_Base::TXiRelationRessourceMatiere_Base(TXiMatiere* AMatieres,
                                                                   TXiRessource* ARessources)
    : FMatieres(AMatieres), FRessources(ARessources) {
    FCleRessourceMatiere = CreerIndex<TCleRessourceMatiere>(true);
    FCleMatiereRessource = CreerIndex<TCleMatiereRessource>(false);
    FCleGenreMatiere = CreerIndex<TCleGenreMatiere>(false);
    FCleMatierePerso = CreerIndex<TCleMatierePerso>(false);
    // The unique key begins with the genre, so a search by resource alone needs this key of its
    // own.
    FCleRessource = CreerIndex<TCleRessource>(false);
}

void TXiRelationRessourceMatiere::RemplirValeursParDefaut(TypeRelationRessourceMatiere& ARelation) {
    TXiRelationRessourceMatiere_Base::RemplirValeursParDefaut(ARelation);
    ARelation.GenreRessource = TypeGenreRessource::Professeur;
}

std::vector<uint32_t> TXiRelationRessourceMatiere::ListerRelationsDeMatiere(uint32_t AMatiere) {
    TypeRelationRessourceMatiere cle;
    cle.NumeroMatiere = AMatiere;
    // Only the subject is compared; genre and resource, the next fields of the key, give the
    // order.
    return FCleMatiereRessource->ListeNumerosCle(cle, 1);
}

std::vector<uint32_t> TXiRelationRessourceMatiere::ListerRelationsDeRessource(uint32_t ARessource) {
    TypeRelationRessourceMatiere cle;
    cle.NumeroRessource = ARessource;
    return FCleRessource->ListeNumerosCle(cle);
}

// The subjects follow the order of the links and are not sorted: if link 4 names subject 9 and
// link 7 names subject 2, the answer is 9, 2.
std::vector<uint32_t> TXiRelationRessourceMatiere::ListerMatieresDeRessource(uint32_t ARessource) {
    std::vector<uint32_t> r = ListerRelationsDeRessource(ARessource);
    // Each element is used as a link number first and then overwritten with the subject, so no
    // second list is needed.
    for (uint32_t& n : r) n = GetPointeurArticleExistant(n)->NumeroMatiere;
    return r;
}

// --- teachers and degrees ---

TXiRelationProfesseurDiplome_Base::TXiRelationProfesseurDiplome_Base(TXiRessource* ARessources)
    : FRessources(ARessources) {
    FCleProfesseurDiplome = CreerIndex<TCleProfesseurDiplome>(true);
    // Holds the degree alone, so the teachers of a degree come in the order of the links, not of
    // the teachers.
    FCleDiplome = CreerIndex<TCleDiplome>(false);
}

std::vector<uint32_t> TXiRelationProfesseurDiplome::ListerDiplomesDeProfesseur(uint32_t AProfesseur) {
    TypeRelationProfesseurDiplome cle;
    cle.NumeroProfesseur = AProfesseur;
    // The key orders the teacher's links by degree: ascending already.
    std::vector<uint32_t> r = FCleProfesseurDiplome->ListeNumerosCle(cle, 1);
    for (uint32_t& n : r) n = GetPointeurArticleExistant(n)->NumeroDiplome;
    return r;
}

std::vector<uint32_t> TXiRelationProfesseurDiplome::ListerProfesseursDeDiplome(uint32_t ADiplome) {
    TypeRelationProfesseurDiplome cle;
    cle.NumeroDiplome = ADiplome;
    std::vector<uint32_t> r = FCleDiplome->ListeNumerosCle(cle, 1);
    for (uint32_t& n : r) n = GetPointeurArticleExistant(n)->NumeroProfesseur;
    // Needed because of that key: if link 3 names teacher 12 and link 5 names teacher 8, the list
    // is 12, 8 before the sort and 8, 12 after it.
    std::sort(r.begin(), r.end());
    return r;
}

uint32_t TXiRelationProfesseurDiplome::ChercherRelation(uint32_t AProfesseur, uint32_t ADiplome) {
    TypeRelationProfesseurDiplome cle;
    cle.NumeroProfesseur = AProfesseur;
    cle.NumeroDiplome = ADiplome;
    return FCleProfesseurDiplome->ChercherPremier(cle);
}

std::vector<uint32_t> TXiRelationProfesseurDiplome::RessourcesDuProfesseurParGenre(
    uint32_t AProfesseur, TypeGenreRessource AGenre) {
    // Erasing keeps the order of what remains, so the filtered degrees are still ascending.
    std::vector<uint32_t> r = ListerDiplomesDeProfesseur(AProfesseur);
    // GetGenre answers a genre even for a number that is no longer a resource: test it.
    std::erase_if(r, [&](uint32_t n) {
        // In this mode a missing resource gives a null pointer, which the next line tests before
        // it reads the genre. Such a degree is dropped from the list.
        const TypeRessource* ressource = FRessources->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        return !ressource || ressource->Genre != AGenre;
    });
    return r;
}

// --- hourly cost of a teacher for a cohort ---

TXiRelationCoutProfesseur_Base::TXiRelationCoutProfesseur_Base(TXiCoutHoraire* ACouts,
                                                               TXiRessource* ARessources)
    : FCouts(ACouts), FRessources(ARessources) {
    // One link at most for a teacher and a cohort, whatever cost it names, so a pair cannot have
    // two costs.
    FCleProfesseurPromotion = CreerIndex<TCleProfesseurPromotion>(true);
    FCleCout = CreerIndex<TCleCout>(false);
    FClePromotion = CreerIndex<TClePromotion>(false);
}

// 0 is a value like any other in this key: asking with cohort 0 finds the teacher's link that
// names no cohort.
uint32_t TXiRelationCoutProfesseur::ChercherRelation(uint32_t AProfesseur, uint32_t APromotion) {
    TypeRelationCoutProfesseur cle;
    cle.NumeroProfesseur = AProfesseur;
    cle.NumeroPromotion = APromotion;
    return FCleProfesseurPromotion->ChercherPremier(cle);
}

std::vector<uint32_t> TXiRelationCoutProfesseur::ListerRelationsDeProfesseur(uint32_t AProfesseur) {
    TypeRelationCoutProfesseur cle;
    cle.NumeroProfesseur = AProfesseur;
    // Stops at the teacher, the first of two key fields; the cohort then orders the links.
    return FCleProfesseurPromotion->ListeNumerosCle(cle, 1);
}

// May contain 0, for a link that names no cohort. It then comes first and appears once, since the
// pair is unique.
std::vector<uint32_t> TXiRelationCoutProfesseur::ListerPromotionsDeProfesseur(uint32_t AProfesseur) {
    std::vector<uint32_t> r = ListerRelationsDeProfesseur(AProfesseur);
    for (uint32_t& n : r) n = GetPointeurArticleExistant(n)->NumeroPromotion;
    return r;
}

std::vector<uint32_t> TXiRelationCoutProfesseur::ListerRelationsDePromotion(uint32_t APromotion) {
    TypeRelationCoutProfesseur cle;
    cle.NumeroPromotion = APromotion;
    // The key is the cohort alone, so the teachers are not in any particular order here.
    return FClePromotion->ListeNumerosCle(cle);
}

// --- staff in charge of rooms ---

TXiRelationLogisticienSalle_Base::TXiRelationLogisticienSalle_Base(TXiPersonnel* APersonnels,
                                                                   TXiRessource* ARessources)
    : FPersonnels(APersonnels), FRessources(ARessources) {
    FCleLogisticienSalle = CreerIndex<TCleLogisticienSalle>(true);
    // The same two fields the other way round, so that a room's staff can be listed without
    // reading the links of other rooms. Uniqueness of the first key already covers the pair.
    FCleSalleLogisticien = CreerIndex<TCleSalleLogisticien>(false);
}

std::vector<uint32_t> TXiRelationLogisticienSalle_Base::GetLogisticiensDeSalle(uint32_t ASalle) {
    TypeRelationLogisticienSalle cle;
    cle.NumeroSalle = ASalle;
    std::vector<uint32_t> r = FCleSalleLogisticien->ListeNumerosCle(cle, 1);
    // The key orders a room's links by staff member, so the numbers are ascending once translated
    // and need no sort.
    for (uint32_t& n : r) n = GetPointeurArticleExistant(n)->NumeroLogisticien;
    return r;
}

uint32_t TXiRelationLogisticienSalle::ChercherRelation(uint32_t ALogisticien, uint32_t ASalle) {
    TypeRelationLogisticienSalle cle;
    cle.NumeroLogisticien = ALogisticien;
    cle.NumeroSalle = ASalle;
    // Both fields of the unique key are given, so there is one match at most.
    return FCleLogisticienSalle->ChercherPremier(cle);
}

std::vector<uint32_t> TXiRelationLogisticienSalle::ListerSallesDeLogisticien(uint32_t ALogisticien) {
    TypeRelationLogisticienSalle cle;
    cle.NumeroLogisticien = ALogisticien;
    std::vector<uint32_t> r = FCleLogisticienSalle->ListeNumerosCle(cle, 1);
    // Ascending as well, as this key has the room right after the staff member.
    for (uint32_t& n : r) n = GetPointeurArticleExistant(n)->NumeroSalle;
    return r;
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiRelationCoutProfesseur::~TXiRelationCoutProfesseur() = default;
TXiRelationLogisticienSalle::~TXiRelationLogisticienSalle() = default;
TXiRelationProfesseurDiplome::~TXiRelationProfesseurDiplome() = default;

}  // namespace orv
