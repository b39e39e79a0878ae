/*
 * Builds the indexes of the cancellation table and of the table tying cancellations to resources,
 * and answers lookups through them. A search fills a blank record with the wanted key field, hands
 * it to the index covering that field, and assigns the matching record numbers to the caller's
 * vector. The indexes are created in the constructors, so the searches rely on construction alone.
 */
#include "model/planning/AnnulationCours.h"

namespace orv {

TXiAnnulationCours_Base::TXiAnnulationCours_Base(TXiCopieUtilisateur* ACopiesUtilisateur, TXiCours* ACours,
                                                 TXiMatiere* AMatieres, TXiMotifAnnulation* AMotifs,
                                                 TXiPonderation* APonderations, TXiRessource* ARessources,
                                                 TXiSite* ASites, TXiTypologieCours* ATypologies)
    : FCopiesUtilisateur(ACopiesUtilisateur),
      FCours(ACours),
      FMatieres(AMatieres),
      FMotifs(AMotifs),
      FPonderations(APonderations),
      FRessources(ARessources),
      FSites(ASites),
      FTypologies(ATypologies) {
    // Not unique, as several cancellations may share a course, a reason or a site, and 0 for none
    // repeats too.
    FCleModifiant = CreerIndex<TCleModifiant>(false);
    FCleCours = CreerIndex<TCleCours>(false);
    FCleMatiere = CreerIndex<TCleMatiere>(false);
    FCleMotif = CreerIndex<TCleMotif>(false);
    FClePonderation = CreerIndex<TClePonderation>(false);
    FCleSite = CreerIndex<TCleSite>(false);
    FCleTypologie = CreerIndex<TCleTypologie>(false);
}

void TXiAnnulationCours_Base::DeclarerReferences() {
    TXiClientServeur<TypeAnnulationCours>::DeclarerReferences();
    // The author's table depends on GenreModifiant, so this reference is declared by a pair of
    // fields. They are given as text, which the compiler does not check against the record:
    // renaming either field means changing it here too.
    DeclarerReferencesParGenre<TypeGenreModifiant>(false, true, u"GenreModifiant", u"Modifiant");
}

void TXiAnnulationCours::ListerAnnulationsDuCours(uint32_t ACours, std::vector<uint32_t>& AListe) {
    TypeAnnulationCours cle;
    // With 0, the key searched is that of cancellations naming no course.
    cle.NumeroCours = ACours;
    AListe = FCleCours->ListeNumerosCle(cle);
}

void TXiAnnulationCours::ListerAnnulationsDuMotif(uint32_t AMotif, std::vector<uint32_t>& AListe) {
    TypeAnnulationCours cle;
    cle.NumeroMotifAnnulation = AMotif;
    AListe = FCleMotif->ListeNumerosCle(cle);
}

TXiRelationAnnulationCoursRessource_Base::TXiRelationAnnulationCoursRessource_Base(
    TXiAnnulationCours* AAnnulations, TXiRessource* ARessources)
    : FAnnulations(AAnnulations), FRessources(ARessources) {
    FCleAnnulation = CreerIndex<TCleAnnulation>(false);
    FCleAnnulationRessource = CreerIndex<TCleAnnulationRessource>(false);
    FCleRessource = CreerIndex<TCleRessource>(false);
}

void TXiRelationAnnulationCoursRessource::ListerRessourcesDeAnnulation(uint32_t AAnnulation,
                                                                       std::vector<uint32_t>& AListe) {
    TypeRelationAnnulationCoursRessource cle;
    cle.NumeroAnnulationCours = AAnnulation;
    // The 1 limits the match to the first key field, leaving the resource to set the order. For
    // cancellation 4, relation 7 on resource 9 and relation 8 on resource 2 come out as 8, 7.
    AListe = FCleAnnulationRessource->ListeNumerosCle(cle, 1);
}

void TXiRelationAnnulationCoursRessource::ListerAnnulationsDeRessource(uint32_t ARessource,
                                                                       std::vector<uint32_t>& AListe) {
    TypeRelationAnnulationCoursRessource cle;
    cle.NumeroRessource = ARessource;
    // These are numbers of relations, not of cancellations: the caller reads NumeroAnnulationCours
    // in each relation.
    AListe = FCleRessource->ListeNumerosCle(cle);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiAnnulationCours::~TXiAnnulationCours() = default;
TXiRelationAnnulationCoursRessource::~TXiRelationAnnulationCoursRessource() = default;

}  // namespace orv
