// The memberships of students in resources of the planning (a class, a tutorial group,
// an option group), one article per period: a student may leave a resource and come
// back, each stay its own article. A date of 0 leaves that end of the period open.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/EnsembleCardinal.h"
#include "model/parameters/GenreRessource.h"
#include "model/planning/Eleve.h"
#include "model/planning/Ressource.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

struct TypeRelationRessourceEleve {
    uint32_t Ident = 0;
    TypeGenreRessource GenreRessource = TypeGenreRessource::Professeur;
    uint32_t NumeroRessource = 0;
    uint32_t NumeroEleve = 0;
    TDateTime DateEntree = 0;  // 0: from the start
    TDateTime DateSortie = 0;  // 0: without end
};
ORV_RECORD(TypeRelationRessourceEleve, ORV_CHAMP(Ident), ORV_CHAMP(GenreRessource),
           ORV_CHAMP(NumeroRessource), ORV_CHAMP(NumeroEleve), ORV_CHAMP(DateEntree), ORV_CHAMP(DateSortie));
ORV_REFERENCES(TypeRelationRessourceEleve, ORV_VERS(NumeroRessource, TXiRessource),
               ORV_VERS(NumeroEleve, TXiEleve));

// Whether the relation's period holds ADate, each bound included.
bool RelationEnVigueur(const TypeRelationRessourceEleve& ARelation, TDateTime ADate);

class TXiRelationRessourceEleve_Base : public TXiClientServeur<TypeRelationRessourceEleve> {
    ORV_CLASSE(TXiRelationRessourceEleve_Base, TXiClientServeur<TypeRelationRessourceEleve>)
public:
    using R = TypeRelationRessourceEleve;
    using TCleGenreRessourceEleve =
        TCle<Champ<&R::GenreRessource>, Champ<&R::NumeroRessource>, Champ<&R::NumeroEleve>>;
    using TCleEleveGenreRessource =
        TCle<Champ<&R::NumeroEleve>, Champ<&R::GenreRessource>, Champ<&R::NumeroRessource>>;
    using TCleEleveRessource = TCle<Champ<&R::NumeroEleve>, Champ<&R::NumeroRessource>>;
    using TCleGenreEleve = TCle<Champ<&R::GenreRessource>, Champ<&R::NumeroEleve>>;
    using TCleRessource = TCle<Champ<&R::NumeroRessource>>;

    TXiRelationRessourceEleve_Base(TXiEleve* AEleves, TXiRessource* ARessources);

protected:
    TXiEleve* FEleves;
    TXiRessource* FRessources;
    TIndexComparaison<R, TCleGenreRessourceEleve>* FCleGenreRessourceEleve;
    TIndexComparaison<R, TCleEleveGenreRessource>* FCleEleveGenreRessource;
    TIndexComparaison<R, TCleEleveRessource>* FCleEleveRessource;
    TIndexComparaison<R, TCleGenreEleve>* FCleGenreEleve;
    TIndexComparaison<R, TCleRessource>* FCleRessource;
};

class TXiRelationRessourceEleve : public TXiRelationRessourceEleve_Base {
    ORV_CLASSE(TXiRelationRessourceEleve, TXiRelationRessourceEleve_Base)
public:
    using TXiRelationRessourceEleve_Base::TXiRelationRessourceEleve_Base;

    // A new membership is in a class.
    void RemplirValeursParDefaut(TypeRelationRessourceEleve& ARelation) override;

    // Lists follow their key: by resource then number, or by number.
    std::vector<uint32_t> RelationsDEleve(uint32_t AEleve);
    std::vector<uint32_t> RelationsDeRessource(uint32_t ARessource);
    std::vector<uint32_t> RelationsDEleveDansRessource(uint32_t AEleve, uint32_t ARessource);

    // The resources the student's relations name, ascending without duplicates.
    std::vector<uint32_t> RessourcesDEleve(uint32_t AEleve);
    // The same, only classes, tutorial groups and option groups.
    std::vector<uint32_t> ClassesTDEtOptionsDEleve(uint32_t AEleve);
    TypeEnsembleCardinal ClassesDEleve(uint32_t AEleve);
    TypeEnsembleCardinal TDDEleve(uint32_t AEleve);
    TypeEnsembleCardinal OptionsDEleve(uint32_t AEleve);
    // The students related to the resource, whatever the dates.
    TypeEnsembleCardinal ElevesDeRessource(uint32_t ARessource);

    // The latest entry or leaving date among the student's relations with the resource;
    // 0 when none has one.
    TDateTime DerniereDateEntree(uint32_t AEleve, uint32_t ARessource);
    TDateTime DerniereDateSortie(uint32_t AEleve, uint32_t ARessource);
    // The first of the student's relations with the resource in force at ADate; 0 when none.
    uint32_t RelationEnVigueurALaDate(uint32_t AEleve, uint32_t ARessource, TDateTime ADate);
    // The relation beginning soonest strictly after ADate (the first met on equal dates);
    // one open at its start never qualifies. 0 when none.
    uint32_t ProchaineRelationApresDate(uint32_t AEleve, uint32_t ARessource, TDateTime ADate);
    // The three above for one student, resource and date, from one walk of the pair's
    // relations: the first in force at ADate, the first in force the day before (0 when
    // ADate is 0), and the next beginning after ADate.
    struct TypeRelationsAutourDeDate {
        uint32_t EnVigueur = 0;
        uint32_t Veille = 0;
        uint32_t Suivante = 0;
    };
    TypeRelationsAutourDeDate RelationsAutourDeDate(uint32_t AEleve, uint32_t ARessource, TDateTime ADate);
    // The resources of the student in force at ADebut or beginning between ADebut and
    // AFin (AFin 0: no upper bound).
    TypeEnsembleCardinal RessourcesDEleveSurPeriode(uint32_t AEleve, TDateTime ADebut, TDateTime AFin);

private:
    TypeEnsembleCardinal RessourcesDEleveDeGenre(uint32_t AEleve, TypeGenreRessource AGenre);
};

}  // namespace orv
