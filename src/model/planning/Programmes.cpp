/*
 * Builds the indexes of three linked tables and reads them to go from a parent to its rows. The
 * constructors create the indexes that the lookups then use. A lookup fills a blank record with
 * the sought field and hands it to an index whose key begins with that field, which also fixes the
 * order of the result.
 */
#include "model/planning/Programmes.h"

#include "model/planning/Matiere.h"
#include "model/planning/Ressource.h"

namespace orv {

TXiProgramme_Base::TXiProgramme_Base(TXiRessource* ARessources) : FRessources(ARessources) {
    FCleRessourceNom = CreerIndex<TCleRessourceNom>(true);
}

std::vector<uint32_t> TXiProgramme_Base::GetProgrammesDeRessource(uint32_t ARessource) {
    TypeProgramme cle;
    cle.NoRessource = ARessource;
    // The 1 limits the comparison to NoRessource: the name left empty in cle plays no part in the
    // match.
    return FCleRessourceNom->ListeNumerosCle(cle, 1);
}

TXiProgrammeContenu_Base::TXiProgrammeContenu_Base(TXiProgramme* AProgrammes) : FProgrammes(AProgrammes) {
    FCleProgrammeNom = CreerIndex<TCleProgrammeNom>(true);
    FCleProgrammeOrdre = CreerIndex<TCleProgrammeOrdre>(false);
}

std::vector<uint32_t> TXiProgrammeContenu_Base::GetContenusDuProgramme(uint32_t AProgramme) {
    TypeProgrammeContenu cle;
    cle.NoProgramme = AProgramme;
    // The name key also begins with NoProgramme, but would give the contents by name instead of by
    // rank.
    return FCleProgrammeOrdre->ListeNumerosCle(cle, 1);
}

TXiRelationProgrammeRessource_Base::TXiRelationProgrammeRessource_Base(TXiMatiere* AMatieres,
                                                                       TXiProgramme* AProgrammes,
                                                                       TXiRessource* ARessources)
    : FMatieres(AMatieres), FProgrammes(AProgrammes), FRessources(ARessources) {
    FCleAssociation = CreerIndex<TCleAssociation>(true);
    FCleRessourceProgramme = CreerIndex<TCleRessourceProgramme>(false);
    FCleProgrammeIdentRPR = CreerIndex<TCleProgrammeIdentRPR>(false);
    FCleMatiere = CreerIndex<TCleMatiere>(false);
    FCleIdentRPR = CreerIndex<TCleIdentRPR>(false);
}

std::vector<uint32_t> TXiRelationProgrammeRessource_Base::GetRelationsDuProgramme(uint32_t AProgramme) {
    TypeRelationProgrammeRessource cle;
    cle.NumeroProgramme = AProgramme;
    return FCleProgrammeIdentRPR->ListeNumerosCle(cle, 1);
}

std::vector<uint32_t> TXiRelationProgrammeRessource_Base::GetRelationsDeMatiere(uint32_t AMatiere) {
    TypeRelationProgrammeRessource cle;
    cle.NumeroMatiere = AMatiere;
    return FCleMatiere->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiRelationProgrammeRessource_Base::GetRelationsDeIdentRPR(uint32_t AIdentRPR) {
    TypeRelationProgrammeRessource cle;
    cle.IdentRPR = AIdentRPR;
    return FCleIdentRPR->ListeNumerosCle(cle);
}

uint32_t TXiRelationProgrammeRessource_Base::GetIdentRPRLibre() {
    TypeRelationProgrammeRessource cle;
    // 0 is what a new record carries, so the search starts at 1. With 1, 2 and 4 in use it stops
    // at 3. Nothing is reserved: a second call before a link is stored gives the same number.
    cle.IdentRPR = 1;
    while (FCleIdentRPR->ChercherPremier(cle) != 0) ++cle.IdentRPR;
    return cle.IdentRPR;
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiProgramme::~TXiProgramme() = default;
TXiProgrammeContenu::~TXiProgrammeContenu() = default;
TXiRelationProgrammeRessource::~TXiRelationProgrammeRessource() = default;

}  // namespace orv
