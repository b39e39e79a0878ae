// What ties courses to resources and to each other: the course-resource relations, each
// naming the weeks in which the resource takes part in the course, and the parent-child
// links between courses (a course has at most one parent).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "model/parameters/GenreRessource.h"
#include "model/planning/Cours.h"
#include "model/values/CardinalDomaine.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

struct TypeRelationCours {
    uint32_t Ident = 0;
    uint32_t NumeroRessource = 0;                               // mandatory
    uint32_t NumeroCours = 0;                                   // mandatory
    TypeGenreRessource Genre = TypeGenreRessource::Professeur;  // the resource's
    TypeDomaine DomaineRelation;  // the weeks the resource takes part in the course
    TypePersistance Persistance = TypePersistance::epBase;
};
ORV_RECORD(TypeRelationCours, ORV_CHAMP(Ident), ORV_CHAMP(NumeroRessource), ORV_CHAMP(NumeroCours),
           ORV_CHAMP(Genre), ORV_CHAMP(DomaineRelation), ORV_CHAMP(Persistance));
ORV_REFERENCES(TypeRelationCours, ORV_VERS(NumeroRessource, TXiRessource), ORV_VERS(NumeroCours, TXiCours));

class TXiRelationCours_Base : public TXiClientServeur<TypeRelationCours> {
    ORV_CLASSE(TXiRelationCours_Base, TXiClientServeur<TypeRelationCours>)
public:
    using R = TypeRelationCours;
    using TCleRessourceCours = TCle<Champ<&R::NumeroRessource>, Champ<&R::NumeroCours>>;  // 1
    using TCleCoursGenreRessource =
        TCle<Champ<&R::NumeroCours>, Champ<&R::Genre>, Champ<&R::NumeroRessource>>;  // 2

    TXiRelationCours_Base(TXiCours* ACours, TXiRessource* ARessources);

    TIndexComparaison<R, TCleRessourceCours>* CleRessourceCours() const { return FCleRessourceCours; }
    TIndexComparaison<R, TCleCoursGenreRessource>* CleCoursGenreRessource() const {
        return FCleCoursGenreRessource;
    }

protected:
    TXiCours* FCours;
    TXiRessource* FRessources;
    TIndexComparaison<R, TCleRessourceCours>* FCleRessourceCours;
    TIndexComparaison<R, TCleCoursGenreRessource>* FCleCoursGenreRessource;
};

class TXiRelationCours : public TXiRelationCours_Base {
    ORV_CLASSE(TXiRelationCours, TXiRelationCours_Base)
public:
    using TXiRelationCours_Base::TXiRelationCours_Base;

    void RemplirValeursParDefaut(TypeRelationCours& ARelation) override;

    // Lists in key order, that is by ascending relation number within equal keys.
    void ListerRelationsDuCours(uint32_t ACours, std::vector<uint32_t>& AListe);
    void ListerRelationsDuCoursParGenre(uint32_t ACours, TypeGenreRessource AGenre,
                                        std::vector<uint32_t>& AListe);
    void ListerRelationsDeRessource(uint32_t ARessource, std::vector<uint32_t>& AListe);
    void ListerRelationsRessourceCours(uint32_t ARessource, uint32_t ACours, std::vector<uint32_t>& AListe);
    // The relation between them when there is exactly one, else 0. Raises
    // EExceptionArticleInexistant when that relation names a missing resource.
    uint32_t ChercherRelationUnique(uint32_t ARessource, uint32_t ACours);
    // The union of their relations' weeks (weeks 1 to 52); empty when none.
    TypeDomaine DomaineRelationsRessourceCours(uint32_t ARessource, uint32_t ACours);
    // Their relations with their weeks, by ascending relation number.
    void ListerDomainesRelationsRessourceCours(uint32_t ARessource, uint32_t ACours,
                                               std::vector<TypeCardinalDomaine>& AListe);
    // The course's relations with a resource of one of those genres whose weeks meet
    // ADomaine. The placement asks it for every course it looks at: one walk of the
    // course's entries in key 2, from the first genre of the set.
    void ListerRelationsDuCoursParGenresEtDomaine(uint32_t ACours, TypeListeGenreRessource AGenres,
                                                  TypeDomaine ADomaine, std::vector<uint32_t>& AListe);
    // The resource's relations whose weeks meet ADomaine.
    void ListerRelationsDeRessourceDansDomaine(uint32_t ARessource, TypeDomaine ADomaine,
                                               std::vector<uint32_t>& AListe);
    // The resource's relations that have weeks at all.
    void ListerRelationsNonVidesDeRessource(uint32_t ARessource, std::vector<uint32_t>& AListe);
    // The courses of the resource's relations, ascending, parent courses left out; a
    // course comes once per relation.
    void ListerCoursNonPeresDeRessource(uint32_t ARessource, std::vector<uint32_t>& AListe);
};

struct TypeRelationParenteCours {
    uint32_t Ident = 0;
    uint32_t NumeroCoursPere = 0;  // mandatory
    uint32_t NumeroCoursFils = 0;  // mandatory
};
ORV_RECORD(TypeRelationParenteCours, ORV_CHAMP(Ident), ORV_CHAMP(NumeroCoursPere),
           ORV_CHAMP(NumeroCoursFils));
ORV_REFERENCES(TypeRelationParenteCours, ORV_VERS(NumeroCoursPere, TXiCours),
               ORV_VERS(NumeroCoursFils, TXiCours));

class TXiRelationParenteCours_Base : public TXiClientServeur<TypeRelationParenteCours> {
    ORV_CLASSE(TXiRelationParenteCours_Base, TXiClientServeur<TypeRelationParenteCours>)
public:
    using R = TypeRelationParenteCours;
    using TClePereFils = TCle<Champ<&R::NumeroCoursPere>, Champ<&R::NumeroCoursFils>>;
    // Unique: a course is the child of one parent at most.
    using TCleFils = TCle<Champ<&R::NumeroCoursFils>>;

    explicit TXiRelationParenteCours_Base(TXiCours* ACours);

protected:
    TXiCours* FCours;
    TIndexComparaison<R, TClePereFils>* FClePereFils;
    TIndexComparaison<R, TCleFils>* FCleFils;
};

class TXiRelationParenteCours : public TXiRelationParenteCours_Base {
    ORV_CLASSE(TXiRelationParenteCours, TXiRelationParenteCours_Base)
public:
    ~TXiRelationParenteCours() override;
    using TXiRelationParenteCours_Base::TXiRelationParenteCours_Base;

    // Its children, by ascending course number.
    void ListerCoursFils(uint32_t ACoursPere, std::vector<uint32_t>& AListe);
    // 0 when it has none.
    uint32_t GetCoursPere(uint32_t ACoursFils);
    // The relations naming the course as parent, by ascending child.
    void ListerRelationsDuPere(uint32_t ACoursPere, std::vector<uint32_t>& AListe);
    // The relation naming the course as child; 0 when none.
    uint32_t RelationDuFils(uint32_t ACoursFils);
};

}  // namespace orv
