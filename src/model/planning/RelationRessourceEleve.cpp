/*
 * Answers questions about students' stays in resources: who is in what, at which date, and what
 * comes next. Queries start from a list of relation numbers given by an index, then read each
 * article to test its genre or dates. RelationEnVigueur holds the one rule for whether a stay
 * covers a date, and the dated queries share it. Several stays may link the same student and
 * resource, so no index is unique and callers must expect repeats.
 */
#include "model/planning/RelationRessourceEleve.h"

#include <algorithm>

namespace orv {

// A stay from 100 to 110 holds 100 and 110 but not 111. With an entry of 0 it would also hold any
// earlier date.
bool RelationEnVigueur(const TypeRelationRessourceEleve& ARelation, TDateTime ADate) {
    return (ARelation.DateEntree == 0 || ARelation.DateEntree <= ADate) &&
           (ARelation.DateSortie == 0 || ADate <= ARelation.DateSortie);
}

TXiRelationRessourceEleve_Base::TXiRelationRessourceEleve_Base(TXiEleve* AEleves, TXiRessource* ARessources)
    : FEleves(AEleves), FRessources(ARessources) {
    FCleGenreRessourceEleve = CreerIndex<TCleGenreRessourceEleve>(false);
    FCleEleveGenreRessource = CreerIndex<TCleEleveGenreRessource>(false);
    FCleEleveRessource = CreerIndex<TCleEleveRessource>(false);
    FCleGenreEleve = CreerIndex<TCleGenreEleve>(false);
    FCleRessource = CreerIndex<TCleRessource>(false);
}

void TXiRelationRessourceEleve::RemplirValeursParDefaut(TypeRelationRessourceEleve& ARelation) {
    // The base fills its defaults first, so that the genre set next is the one that remains.
    TXiRelationRessourceEleve_Base::RemplirValeursParDefaut(ARelation);
    ARelation.GenreRessource = TypeGenreRessource::Classe;
}

std::vector<uint32_t> TXiRelationRessourceEleve::RelationsDEleve(uint32_t AEleve) {
    TypeRelationRessourceEleve cle;
    cle.NumeroEleve = AEleve;
    // Comparing only the student still walks the index in resource order, which RessourcesDEleve
    // and ClassesTDEtOptionsDEleve rely on to drop duplicates.
    return FCleEleveRessource->ListeNumerosCle(cle, 1);
}

std::vector<uint32_t> TXiRelationRessourceEleve::RelationsDeRessource(uint32_t ARessource) {
    TypeRelationRessourceEleve cle;
    cle.NumeroRessource = ARessource;
    return FCleRessource->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiRelationRessourceEleve::RelationsDEleveDansRessource(uint32_t AEleve,
                                                                              uint32_t ARessource) {
    TypeRelationRessourceEleve cle;
    cle.NumeroEleve = AEleve;
    cle.NumeroRessource = ARessource;
    return FCleEleveRessource->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiRelationRessourceEleve::RessourcesDEleve(uint32_t AEleve) {
    // The key walks the student's relations in resource order: duplicates are neighbours.
    std::vector<uint32_t> r;
    for (uint32_t n : RelationsDEleve(AEleve)) {
        const uint32_t ressource = GetPointeurArticleExistant(n)->NumeroRessource;
        // Checking the last entry is enough because equal resources follow each other: 4, 4, 9
        // gives 4, 9. It would fail on an unsorted list.
        if (r.empty() || r.back() != ressource) r.push_back(ressource);
    }
    return r;
}

std::vector<uint32_t> TXiRelationRessourceEleve::ClassesTDEtOptionsDEleve(uint32_t AEleve) {
    std::vector<uint32_t> r;
    for (uint32_t n : RelationsDEleve(AEleve)) {
        const TypeRelationRessourceEleve* relation = GetPointeurArticleExistant(n);
        // Filters on the genre stored in the relation, not on the one in the resource's own
        // article.
        switch (relation->GenreRessource) {
            case TypeGenreRessource::Classe:
            case TypeGenreRessource::TD:
            case TypeGenreRessource::Option:
                // Skipped genres do not disturb the resource order, so the comparison with the
                // last entry still catches every duplicate.
                if (r.empty() || r.back() != relation->NumeroRessource)
                    r.push_back(relation->NumeroRessource);
                break;
            default:
                break;
        }
    }
    return r;
}

TypeEnsembleCardinal TXiRelationRessourceEleve::RessourcesDEleveDeGenre(uint32_t AEleve,
                                                                        TypeGenreRessource AGenre) {
    TypeRelationRessourceEleve cle;
    cle.NumeroEleve = AEleve;
    cle.GenreRessource = AGenre;
    TypeEnsembleCardinal r;
    // The 2 compared fields are student and genre, leaving the resource free. Dates are not looked
    // at, so past and future stays count too.
    for (uint32_t n : FCleEleveGenreRessource->ListeNumerosCle(cle, 2))
        r.Add(GetPointeurArticleExistant(n)->NumeroRessource);
    return r;
}

TypeEnsembleCardinal TXiRelationRessourceEleve::ClassesDEleve(uint32_t AEleve) {
    return RessourcesDEleveDeGenre(AEleve, TypeGenreRessource::Classe);
}

TypeEnsembleCardinal TXiRelationRessourceEleve::TDDEleve(uint32_t AEleve) {
    return RessourcesDEleveDeGenre(AEleve, TypeGenreRessource::TD);
}

TypeEnsembleCardinal TXiRelationRessourceEleve::OptionsDEleve(uint32_t AEleve) {
    return RessourcesDEleveDeGenre(AEleve, TypeGenreRessource::Option);
}

TypeEnsembleCardinal TXiRelationRessourceEleve::ElevesDeRessource(uint32_t ARessource) {
    TypeRelationRessourceEleve cle;
    // The index begins with the genre, so it must be looked up first. Only relations storing the
    // same genre as the resource are found.
    cle.GenreRessource = FRessources->GetGenre(ARessource);
    cle.NumeroRessource = ARessource;
    TypeEnsembleCardinal r;
    for (uint32_t n : FCleGenreRessourceEleve->ListeNumerosCle(cle, 2))
        r.Add(GetPointeurArticleExistant(n)->NumeroEleve);
    return r;
}

TDateTime TXiRelationRessourceEleve::DerniereDateEntree(uint32_t AEleve, uint32_t ARessource) {
    // Starting from 0 makes open entries lose to any real date, and gives 0 when the pair has no
    // relation.
    TDateTime r = 0;
    for (uint32_t n : RelationsDEleveDansRessource(AEleve, ARessource))
        r = std::max(r, GetPointeurArticleExistant(n)->DateEntree);
    return r;
}

TDateTime TXiRelationRessourceEleve::DerniereDateSortie(uint32_t AEleve, uint32_t ARessource) {
    TDateTime r = 0;
    for (uint32_t n : RelationsDEleveDansRessource(AEleve, ARessource))
        r = std::max(r, GetPointeurArticleExistant(n)->DateSortie);
    return r;
}

uint32_t TXiRelationRessourceEleve::RelationEnVigueurALaDate(uint32_t AEleve, uint32_t ARessource,
                                                             TDateTime ADate) {
    // Relations of one pair come by ascending number, so when several stays cover the date the
    // lowest number is returned.
    for (uint32_t n : RelationsDEleveDansRessource(AEleve, ARessource))
        if (RelationEnVigueur(*GetPointeurArticleExistant(n), ADate)) return n;
    return 0;
}

uint32_t TXiRelationRessourceEleve::ProchaineRelationApresDate(uint32_t AEleve, uint32_t ARessource,
                                                               TDateTime ADate) {
    uint32_t r = 0;
    TDateTime plusProche = 0;
    for (uint32_t n : RelationsDEleveDansRessource(AEleve, ARessource)) {
        const TDateTime entree = GetPointeurArticleExistant(n)->DateEntree;
        // An open start is no start after a date.
        if (entree == 0 || entree <= ADate) continue;
        // The r == 0 test accepts the first candidate, since plusProche means nothing until then.
        // The strict comparison keeps the earlier one met on equal dates.
        if (r == 0 || entree < plusProche) {
            r = n;
            plusProche = entree;
        }
    }
    return r;
}

TXiRelationRessourceEleve::TypeRelationsAutourDeDate TXiRelationRessourceEleve::RelationsAutourDeDate(
    uint32_t AEleve, uint32_t ARessource, TDateTime ADate) {
    TypeRelationsAutourDeDate r;
    TDateTime plusProche = 0;
    // The walk has no early exit: the next stay may be any of them. With ADate 111, relation 5
    // from 100 to 110 and relation 8 from 120 to 130, EnVigueur is 0, Veille is 5 and Suivante is
    // 8.
    for (uint32_t n : RelationsDEleveDansRessource(AEleve, ARessource)) {
        const TypeRelationRessourceEleve& relation = *GetPointeurArticleExistant(n);
        if (r.EnVigueur == 0 && RelationEnVigueur(relation, ADate)) r.EnVigueur = n;
        // The test for 0 in Veille keeps the first match, and a date of 0 is left out because it
        // has no day before.
        if (ADate != 0 && r.Veille == 0 && RelationEnVigueur(relation, ADate - 1)) r.Veille = n;
        const TDateTime entree = relation.DateEntree;
        // An entry equal to ADate is not next, as that stay has already begun.
        if (entree != 0 && entree > ADate && (r.Suivante == 0 || entree < plusProche)) {
            r.Suivante = n;
            plusProche = entree;
        }
    }
    return r;
}

TypeEnsembleCardinal TXiRelationRessourceEleve::RessourcesDEleveSurPeriode(uint32_t AEleve, TDateTime ADebut,
                                                                           TDateTime AFin) {
    TypeEnsembleCardinal r;
    for (uint32_t n : RelationsDEleve(AEleve)) {
        const TypeRelationRessourceEleve* relation = GetPointeurArticleExistant(n);
        // Catches stays already running at ADebut, including those with an open entry, which the
        // test below rejects when ADebut is not 0.
        const bool enVigueur = RelationEnVigueur(*relation, ADebut);
        // Both bounds are included, and a bound of 0 is not tested. For 100 to 200, a stay from
        // 150 to 160 counts here and one from 50 to 120 counts as in force, while 50 to 90 and one
        // starting at 201 are left out.
        const bool commenceDansLaPeriode =
            (ADebut == 0 || relation->DateEntree >= ADebut) && (AFin == 0 || relation->DateEntree <= AFin);
        if (enVigueur || commenceDansLaPeriode) r.Add(relation->NumeroRessource);
    }
    return r;
}

}  // namespace orv
