/*
 * Stores how classes are divided into parts, which parts are linked, and the full-name labels of
 * classes and rooms. A part leads to its membership, the membership to its partition, and the
 * partition to its class; the reverse path lists a class's partitions, then a partition's parts.
 * Searches fill a blank record as key and query an index, often on its leading field alone.
 * Article number 0 means not found throughout, so it is tested before a record is fetched.
 */
#include "model/planning/Partition.h"

#include <algorithm>

namespace orv {

// --- partitions ---

TXiPartition_Base::TXiPartition_Base(TXiRessource* ARessources) : FRessources(ARessources) {
    FCleClasseNom = CreerIndex<TCleClasseNom>(true);
}

// An empty ANom finds the class's unnamed partition, the one for option parts.
uint32_t TXiPartition_Base::ChercherPartition(uint32_t AClasse, const QString& ANom) {
    TypePartition cle;
    cle.NumeroClasse = AClasse;
    cle.Nom = ANom;
    return FCleClasseNom->ChercherPremier(cle);
}

std::vector<uint32_t> TXiPartition_Base::GetPartitionsDeClasse(uint32_t AClasse) {
    TypePartition cle;
    cle.NumeroClasse = AClasse;
    // Only the class, the first key field, is compared; the name then gives the order of the
    // result.
    return FCleClasseNom->ListeNumerosCle(cle, 1);
}

void TXiPartition_Base::ListerPartitionsDeClasse(uint32_t AClasse, TypeGenreRessource AGenre,
                                                 std::vector<uint32_t>& AListe) {
    // Cleared before the genre test, so an unsupported genre returns an empty list and not the
    // caller's old contents.
    AListe.clear();
    if (AGenre != TypeGenreRessource::TD && AGenre != TypeGenreRessource::Option) return;
    // Option parts gather in the unnamed partition, TD parts in the named ones.
    const bool sansNom = AGenre == TypeGenreRessource::Option;
    // Filtering keeps the name order. For a class with an unnamed partition and partitions A and
    // B, Option gives the unnamed one and TD gives A then B.
    for (uint32_t n : GetPartitionsDeClasse(AClasse))
        if (GetPointeurArticleExistant(n)->Nom.isEmpty() == sansNom) AListe.push_back(n);
}

// --- parts in partitions ---

TXiRelationRessourcePartition_Base::TXiRelationRessourcePartition_Base(TXiPartition* APartitions,
                                                                       TXiRessource* ARessources)
    : FPartitions(APartitions), FRessources(ARessources) {
    FCleRessource = CreerIndex<TCleRessource>(true);
    // Need not be unique: the index above already limits a part to one membership, so a pair
    // cannot repeat.
    FClePartitionRessource = CreerIndex<TClePartitionRessource>(false);
}

uint32_t TXiRelationRessourcePartition_Base::ChercherRelationDeRessource(uint32_t APartie) {
    TypeRelationRessourcePartition cle;
    cle.NumeroRessource = APartie;
    return FCleRessource->ChercherPremier(cle);
}

std::vector<uint32_t> TXiRelationRessourcePartition_Base::ListerRelationsDePartition(uint32_t APartition) {
    TypeRelationRessourcePartition cle;
    cle.NumeroPartition = APartition;
    return FClePartitionRessource->ListeNumerosCle(cle, 1);
}

uint32_t TXiRelationRessourcePartition_Base::GetPartitionDeRessource(uint32_t APartie) {
    const uint32_t n = ChercherRelationDeRessource(APartie);
    // The 0 test comes first because the fetch expects an existing article.
    return n ? GetPointeurArticleExistant(n)->NumeroPartition : 0;
}

// Follows two steps: if part 40 has a membership in partition 3, and partition 3 belongs to class
// 9, the result is 9.
uint32_t TXiRelationRessourcePartition_Base::GetClasseDePartie(uint32_t APartie) {
    const uint32_t partition = GetPartitionDeRessource(APartie);
    return partition ? FPartitions->GetPointeurArticleExistant(partition)->NumeroClasse : 0;
}

std::vector<uint32_t> TXiRelationRessourcePartition_Base::ListerRessourcesDePartition(uint32_t APartition) {
    // The key orders a partition's memberships by part: ascending already.
    std::vector<uint32_t> r = ListerRelationsDePartition(APartition);
    // Overwrites each membership number in place with the number of its part.
    for (uint32_t& n : r) n = GetPointeurArticleExistant(n)->NumeroRessource;
    return r;
}

// --- links between parts ---

TXiLiensPartie_Base::TXiLiensPartie_Base(TXiRessource* ARessources) : FRessources(ARessources) {
    // Unique on the ordered pair only: (4, 9) bars a second (4, 9) but not (9, 4).
    FCle12 = CreerIndex<TCle12>(true);
    FCle21 = CreerIndex<TCle21>(false);
}

uint32_t TXiLiensPartie::ChercherLienOrdonne(uint32_t APartieA, uint32_t APartieB) {
    TypeLiensPartie cle;
    cle.NumeroRessource1 = APartieA;
    cle.NumeroRessource2 = APartieB;
    return FCle12->ChercherPremier(cle);
}

// When both directions are stored, the one matching the argument order wins, so swapping the
// arguments can give a different link.
uint32_t TXiLiensPartie::ChercherLien(uint32_t APartieA, uint32_t APartieB) {
    const uint32_t n = ChercherLienOrdonne(APartieA, APartieB);
    return n ? n : ChercherLienOrdonne(APartieB, APartieA);
}

std::vector<uint32_t> TXiLiensPartie::PartenairesDe(uint32_t APartie) {
    TypeLiensPartie cle;
    // One key serves both indexes: each compares only its leading field, NumeroRessource1 for
    // FCle12 and NumeroRessource2 for FCle21, so the part goes in both.
    cle.NumeroRessource1 = APartie;
    cle.NumeroRessource2 = APartie;
    std::vector<uint32_t> r;
    for (uint32_t n : FCle12->ListeNumerosCle(cle, 1))
        r.push_back(GetPointeurArticleExistant(n)->NumeroRessource2);
    for (uint32_t n : FCle21->ListeNumerosCle(cle, 1))
        r.push_back(GetPointeurArticleExistant(n)->NumeroRessource1);
    // Sorting must come first, since std::unique drops only adjacent repeats. For part 4 with
    // links (4, 9), (2, 4) and (9, 4), the loops collect 9, 2, 9, which becomes 2, 9.
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

// Gives link numbers, not parts, and looks in one direction only; PartenairesDe merges both.
std::vector<uint32_t> TXiLiensPartie::ListerLiensOuPremiere(uint32_t APartie) {
    TypeLiensPartie cle;
    cle.NumeroRessource1 = APartie;
    return FCle12->ListeNumerosCle(cle, 1);
}

std::vector<uint32_t> TXiLiensPartie::ListerLiensOuSeconde(uint32_t APartie) {
    TypeLiensPartie cle;
    cle.NumeroRessource2 = APartie;
    // Needs FCle21, where the second part is the leading field and can be searched alone.
    return FCle21->ListeNumerosCle(cle, 1);
}

// --- full-name labels ---

TXiLibelleClasse_Base::TXiLibelleClasse_Base(TXiRessource* ARessources) : FRessources(ARessources) {
    FCleClasse = CreerIndex<TCleClasse>(true);
    // Not unique, so several classes may carry the same full name.
    FCleNomComplet = CreerIndex<TCleNomComplet>(false);
}

uint32_t TXiLibelleClasse::ChercherLibelleDeClasse(uint32_t AClasse) {
    TypeLibelleClasse cle;
    cle.NumeroClasse = AClasse;
    return FCleClasse->ChercherPremier(cle);
}

TXiLibelleSalle_Base::TXiLibelleSalle_Base(TXiRessource* ARessources) : FRessources(ARessources) {
    FCleSalle = CreerIndex<TCleSalle>(true);
    FCleNomComplet = CreerIndex<TCleNomComplet>(false);
}

void TXiLibelleSalle::TrierParNomComplet(const std::vector<uint32_t>& ALibelles,
                                         std::vector<uint32_t>& ATries) {
    FCleNomComplet->TrierNumeros(ALibelles, ATries, false);
}

uint32_t TXiLibelleSalle::ChercherLibelleDeSalle(uint32_t ASalle) {
    TypeLibelleSalle cle;
    cle.NumeroSalle = ASalle;
    // Rooms mostly come in the order of their numbers (an import's lines, an export): the
    // search starts from the label found last.
    bool egal = false;
    const int32_t rang = FCleSalle->Position(&cle, 0, egal);
    // The rank counts only when an equal key was found; otherwise the room has no label and the
    // answer is 0.
    return egal ? FCleSalle->NumeroDeRang(rang) : 0;
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiLibelleClasse::~TXiLibelleClasse() = default;
TXiLibelleSalle::~TXiLibelleSalle() = default;
TXiLiensPartie::~TXiLiensPartie() = default;
TXiPartition::~TXiPartition() = default;
TXiRelationRessourcePartition::~TXiRelationRessourcePartition() = default;

}  // namespace orv
