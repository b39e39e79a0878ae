/*
 * Answers which resources take part in which courses and in which weeks, and which courses are
 * children of others. Each table creates its keys in its constructor; most methods then fill a
 * search record with the leading fields of one key and ask that key for the matching relation
 * numbers. Some go on to read the records behind those numbers, to unite weeks, turn links into
 * courses or leave parent courses out. The two walks filtered by weeks go through the index
 * entries themselves and must stop on their own once they leave the course or resource asked for.
 */
#include "model/planning/RelationsCours.h"

#include <algorithm>

namespace orv {

namespace {

// Meeting is judged on weeks 1 to 52 only, whatever stray bits a set carries.
inline bool DomainesSeRencontrent(TypeDomaine A, TypeDomaine B) {
    // An empty set is disjoint from everything, so a relation without weeks meets no domain, not
    // even the full year.
    return !A.EstDisjoint(B);
}

}  // namespace

TXiRelationCours_Base::TXiRelationCours_Base(TXiCours* ACours, TXiRessource* ARessources)
    : FCours(ACours), FRessources(ARessources) {
    // Neither key is unique: a resource may have several relations with one course, say one for
    // weeks 1 to 10 and another for weeks 20 to 30. Hence looking up a pair gives a list, not a
    // single number.
    FCleRessourceCours = CreerIndex<TCleRessourceCours>(false);
    FCleCoursGenreRessource = CreerIndex<TCleCoursGenreRessource>(false);
}

void TXiRelationCours::RemplirValeursParDefaut(TypeRelationCours& ARelation) {
    // The base defaults go in first, so that the value set below is the one that stays.
    TXiRelationCours_Base::RemplirValeursParDefaut(ARelation);
    ARelation.Persistance = TypePersistance::epBase;
}

void TXiRelationCours::ListerRelationsDuCours(uint32_t ACours, std::vector<uint32_t>& AListe) {
    TypeRelationCours cle;
    cle.NumeroCours = ACours;
    // The count is the number of leading key fields that must match. Only the course is compared
    // here, so the default genre left in cle plays no part.
    FCleCoursGenreRessource->ListeNumerosCle(&cle, 1, AListe);
}

void TXiRelationCours::ListerRelationsDuCoursParGenre(uint32_t ACours, TypeGenreRessource AGenre,
                                                      std::vector<uint32_t>& AListe) {
    TypeRelationCours cle;
    cle.NumeroCours = ACours;
    cle.Genre = AGenre;
    FCleCoursGenreRessource->ListeNumerosCle(&cle, 2, AListe);
}

void TXiRelationCours::ListerRelationsDeRessource(uint32_t ARessource, std::vector<uint32_t>& AListe) {
    TypeRelationCours cle;
    cle.NumeroRessource = ARessource;
    // The course is the second field of this key, so the relations come grouped by ascending
    // course.
    FCleRessourceCours->ListeNumerosCle(&cle, 1, AListe);
}

void TXiRelationCours::ListerRelationsRessourceCours(uint32_t ARessource, uint32_t ACours,
                                                     std::vector<uint32_t>& AListe) {
    TypeRelationCours cle;
    cle.NumeroRessource = ARessource;
    cle.NumeroCours = ACours;
    FCleRessourceCours->ListeNumerosCle(&cle, 2, AListe);
}

uint32_t TXiRelationCours::ChercherRelationUnique(uint32_t ARessource, uint32_t ACours) {
    std::vector<uint32_t> relations;
    ListerRelationsRessourceCours(ARessource, ACours, relations);
    // No relation and several relations both give 0; a caller that must tell the two apart has to
    // list them.
    if (relations.size() != 1) return 0;
    // A relation whose resource went is a fault of the base, not an answer.
    FRessources->GetPointeurArticleExistant(GetPointeurArticleExistant(relations.front())->NumeroRessource);
    return relations.front();
}

TypeDomaine TXiRelationCours::DomaineRelationsRessourceCours(uint32_t ARessource, uint32_t ACours) {
    std::vector<uint32_t> relations;
    ListerRelationsRessourceCours(ARessource, ACours, relations);
    TypeDomaine r;
    // Starts from the empty set and adds each relation's weeks: relations on weeks 1 to 10 and 8
    // to 20 give weeks 1 to 20.
    for (uint32_t n : relations) r = r + GetPointeurArticleExistant(n)->DomaineRelation;
    return r;
}

void TXiRelationCours::ListerDomainesRelationsRessourceCours(uint32_t ARessource, uint32_t ACours,
                                                             std::vector<TypeCardinalDomaine>& AListe) {
    std::vector<uint32_t> relations;
    ListerRelationsRessourceCours(ARessource, ACours, relations);
    AListe.clear();
    AListe.reserve(relations.size());
    for (uint32_t n : relations) {
        TypeCardinalDomaine e;
        e.Init(n, GetPointeurArticleExistant(n)->DomaineRelation);
        AListe.push_back(e);
    }
    // The final order is the one operator< of TypeCardinalDomaine defines, so a change to that
    // operator shows here.
    std::sort(AListe.begin(), AListe.end());
}

// Asked for genres 2 and 5, premier is 2 and dernier 5: the walk starts at the course's genre 2
// entries, passes over genres 3 and 4 because the set does not contain them, and ends at the first
// entry of genre 6 or of another course. The result is therefore ordered by genre, then by
// resource.
void TXiRelationCours::ListerRelationsDuCoursParGenresEtDomaine(uint32_t ACours,
                                                                TypeListeGenreRessource AGenres,
                                                                TypeDomaine ADomaine,
                                                                std::vector<uint32_t>& AListe) {
    AListe.clear();
    // Signed, so that -1 can mean that no genre has been found yet; 0 is a real genre value.
    int64_t premier = -1, dernier = -1;
    for (int64_t g = 0; g < InfoEnumeration<TypeGenreRessource>.Nombre; ++g)
        if (AGenres.Contient(TypeGenreRessource(g))) {
            if (premier < 0) premier = g;
            dernier = g;
        }
    // A set is disjoint from itself only when it is empty, so the second test catches a domain
    // without weeks. AListe is already cleared, and both cases answer an empty list.
    if (premier < 0 || ADomaine.EstDisjoint(ADomaine)) return;
    TypeRelationCours cle;
    cle.NumeroCours = ACours;
    cle.Genre = TypeGenreRessource(premier);
    // The course's entries are contiguous in key 2 and sorted by genre: start at the
    // first genre asked and stop past the last one.
    TypeParcoursIndexType<TypeRelationCours> parcours;
    parcours.InitSurCle(FCleCoursGenreRessource, &cle, 2);
    while (parcours.Suivant()) {
        const TypeRelationCours& r = parcours.Article();
        if (r.NumeroCours != ACours || int64_t(r.Genre) > dernier) break;
        if (AGenres.Contient(r.Genre) && DomainesSeRencontrent(r.DomaineRelation, ADomaine))
            AListe.push_back(parcours.Numero);
    }
}

void TXiRelationCours::ListerRelationsDeRessourceDansDomaine(uint32_t ARessource, TypeDomaine ADomaine,
                                                             std::vector<uint32_t>& AListe) {
    AListe.clear();
    TypeRelationCours cle;
    cle.NumeroRessource = ARessource;
    TypeParcoursIndexType<TypeRelationCours> parcours;
    parcours.InitSurCle(FCleRessourceCours, &cle, 1);
    while (parcours.Suivant()) {
        const TypeRelationCours& r = parcours.Article();
        // The walk runs on into the next resource's entries; without this stop they would be
        // listed too.
        if (r.NumeroRessource != ARessource) break;
        if (DomainesSeRencontrent(r.DomaineRelation, ADomaine)) AListe.push_back(parcours.Numero);
    }
}

void TXiRelationCours::ListerRelationsNonVidesDeRessource(uint32_t ARessource,
                                                          std::vector<uint32_t>& AListe) {
    TypeDomaine plein;
    // With the whole year as the domain, each relation that has at least one week meets it, and
    // only those without weeks drop out.
    plein.AjouterIntervalle(1, 52);
    ListerRelationsDeRessourceDansDomaine(ARessource, plein, AListe);
}

void TXiRelationCours::ListerCoursNonPeresDeRessource(uint32_t ARessource, std::vector<uint32_t>& AListe) {
    std::vector<uint32_t> relations;
    ListerRelationsDeRessource(ARessource, relations);
    AListe.clear();
    AListe.reserve(relations.size());
    for (uint32_t n : relations) {
        const uint32_t cours = GetPointeurArticleExistant(n)->NumeroCours;
        // Whether a course is a parent is asked of the course table, not of the parent-child links
        // below.
        if (!FCours->EstCoursPere(cours)) AListe.push_back(cours);
    }
    std::sort(AListe.begin(), AListe.end());
}

// --- parent-child links ---

TXiRelationParenteCours_Base::TXiRelationParenteCours_Base(TXiCours* ACours) : FCours(ACours) {
    FClePereFils = CreerIndex<TClePereFils>(false);
    // Being unique, this key holds at most one entry per child, so the first match found by
    // GetCoursPere and RelationDuFils is the only one.
    FCleFils = CreerIndex<TCleFils>(true);
}

void TXiRelationParenteCours::ListerCoursFils(uint32_t ACoursPere, std::vector<uint32_t>& AListe) {
    TypeRelationParenteCours cle;
    cle.NumeroCoursPere = ACoursPere;
    std::vector<uint32_t> liens;
    FClePereFils->ListeNumerosCle(&cle, 1, liens);
    AListe.clear();
    AListe.reserve(liens.size());
    // The links come ordered by child within the parent, so the course numbers are ascending
    // without a sort.
    for (uint32_t n : liens) AListe.push_back(GetPointeurArticleExistant(n)->NumeroCoursFils);
}

uint32_t TXiRelationParenteCours::GetCoursPere(uint32_t ACoursFils) {
    TypeRelationParenteCours cle;
    cle.NumeroCoursFils = ACoursFils;
    const uint32_t n = FCleFils->ChercherPremier(cle);
    // The record is read only when a link was found, as 0 is no link number.
    return n ? GetPointeurArticleExistant(n)->NumeroCoursPere : 0;
}

// Gives the numbers of the links themselves; ListerCoursFils gives the courses they lead to.
void TXiRelationParenteCours::ListerRelationsDuPere(uint32_t ACoursPere, std::vector<uint32_t>& AListe) {
    TypeRelationParenteCours cle;
    cle.NumeroCoursPere = ACoursPere;
    AListe.clear();
    FClePereFils->ListeNumerosCle(&cle, 1, AListe);
}

uint32_t TXiRelationParenteCours::RelationDuFils(uint32_t ACoursFils) {
    TypeRelationParenteCours cle;
    cle.NumeroCoursFils = ACoursFils;
    return FCleFils->ChercherPremier(cle);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiRelationParenteCours::~TXiRelationParenteCours() = default;

}  // namespace orv
