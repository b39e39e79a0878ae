/*
 * Finds the rows that classify elements in the sub-families of a family. Six indexes are created
 * over the same rows, and each query picks the one whose leading fields it knows, passing how many
 * of them to compare. Some queries return row numbers as the index lists them, while the
 * SousFamilles ones walk the index themselves and collect distinct sub-family numbers. An
 * element's number means nothing without its genre, so the two are searched together.
 */
#include "model/planning/RelationFamille.h"

#include <algorithm>

namespace orv {

namespace {

// The sub-families of the rows a walk of AIndex meets from ACle while its first ANbChamps
// fields stay equal, each once, in walk order.
template <class Cle>
std::vector<uint32_t> SousFamillesDuParcours(TIndexComparaison<TypeRelationFamille, Cle>* AIndex,
                                             const TypeRelationFamille& ACle, int32_t ANbChamps) {
    std::vector<uint32_t> r;
    TypeParcoursIndexType<TypeRelationFamille> parcours;
    // Places the walk from the key's first ANbChamps fields; the later fields of the index are not
    // part of the search.
    parcours.InitSurCle(AIndex, &ACle, ANbChamps);
    while (parcours.Suivant()) {
        const TypeRelationFamille& relation = parcours.Article();
        // The index is sorted, so the first row that differs on the compared fields ends the
        // group, and no later row can match.
        if (Cle::Comparer(relation, ACle, ANbChamps) != 0) break;
        // Equal sub-families need not be neighbours in this walk, hence the search through the
        // whole result: rows holding 7, 3, 7 give 7, 3.
        if (std::find(r.begin(), r.end(), relation.NumeroSousFamille) == r.end())
            r.push_back(relation.NumeroSousFamille);
    }
    return r;
}

// Builds a search key. NumeroSousFamille stays 0, so the result suits only searches whose compared
// fields stop before it.
TypeRelationFamille Cle(uint32_t AFamille, uint32_t AElement, TypeGenreFamilles AGenre) {
    TypeRelationFamille r;
    r.NumeroFamille = AFamille;
    r.NumeroElement = AElement;
    r.GenreFamille = AGenre;
    return r;
}

}  // namespace

TXiRelationFamille_Base::TXiRelationFamille_Base(TXiCours*, TXiCursus*, TXiEleve*, TXiFamille* AFamilles,
                                                 TXiMatiere*, TXiModule*, TXiRessource*,
                                                 TXiSousFamille* ASousFamilles)
    : FFamilles(AFamilles), FSousFamilles(ASousFamilles) {
    // The only unique index: an element of a given genre appears once per family and sub-family,
    // but may be in several sub-families.
    FCleElementFamilleGenreSousFamille = CreerIndex<TCleElementFamilleGenreSousFamille>(true);
    FCleFamilleGenreSousFamille = CreerIndex<TCleFamilleGenreSousFamille>(false);
    FCleFamilleGenreElement = CreerIndex<TCleFamilleGenreElement>(false);
    FCleFamilleSousFamille = CreerIndex<TCleFamilleSousFamille>(false);
    FCleElementGenre = CreerIndex<TCleElementGenre>(false);
    FCleSousFamille = CreerIndex<TCleSousFamille>(false);
}

void TXiRelationFamille_Base::DeclarerReferences() {
    TXiClientServeur<TypeRelationFamille>::DeclarerReferences();
    // The table NumeroElement points into depends on GenreFamille in the same row, so this
    // reference is declared by genre, after the base's own declarations.
    DeclarerReferencesParGenre<TypeGenreFamilles>(false, false, u"GenreFamille", u"NumeroElement");
}

std::vector<uint32_t> TXiRelationFamille::ListerRelationsDElement(uint32_t AElement,
                                                                  TypeGenreFamilles AGenre) {
    // The family passed as 0 has no effect, because this index holds only the element and the
    // genre.
    return FCleElementGenre->ListeNumerosCle(Cle(0, AElement, AGenre), 2);
}

std::vector<uint32_t> TXiRelationFamille::RelationsDeFamille(uint32_t AFamille) {
    // Comparing 1 field keeps the family alone; the empty genre and element are placeholders, and
    // the rows come out by sub-family.
    return FCleFamilleSousFamille->ListeNumerosCle(Cle(AFamille, 0, {}), 1);
}

std::vector<uint32_t> TXiRelationFamille::RelationsDeSousFamille(uint32_t ASousFamille) {
    TypeRelationFamille cle;
    cle.NumeroSousFamille = ASousFamille;
    return FCleSousFamille->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiRelationFamille::RelationsDeFamilleParGenre(uint32_t AFamille,
                                                                     TypeGenreFamilles AGenre) {
    // Stopping at 2 fields leaves the element out of the comparison, so its 0 matches rows of any
    // element.
    return FCleFamilleGenreElement->ListeNumerosCle(Cle(AFamille, 0, AGenre), 2);
}

std::vector<uint32_t> TXiRelationFamille::RelationsDeFamilleEtElement(uint32_t AFamille, uint32_t AElement,
                                                                      TypeGenreFamilles AGenre) {
    return FCleFamilleGenreElement->ListeNumerosCle(Cle(AFamille, AElement, AGenre), 3);
}

std::vector<uint32_t> TXiRelationFamille::SousFamillesDElement(uint32_t AElement, TypeGenreFamilles AGenre) {
    return SousFamillesDuParcours(FCleElementGenre, Cle(0, AElement, AGenre), 2);
}

std::vector<uint32_t> TXiRelationFamille::SousFamillesDElementDansFamille(uint32_t AFamille,
                                                                          uint32_t AElement,
                                                                          TypeGenreFamilles AGenre) {
    return SousFamillesDuParcours(FCleFamilleGenreElement, Cle(AFamille, AElement, AGenre), 3);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiRelationFamille::~TXiRelationFamille() = default;

}  // namespace orv
