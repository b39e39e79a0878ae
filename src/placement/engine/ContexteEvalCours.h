// The course versions of evaluated resources and cousins, and the evaluation context of a
// course, which builds the evaluated resources from the course's relations: the plain
// resources in relation order, then the groups of rooms, each present in its own weeks and
// "by echo" in the weeks of its rooms. Every object here comes from the context's block
// allocators and goes with the context.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "foundation/types/Mapping.h"
#include "model/planning/Cours.h"
#include "model/planning/Ressource.h"
#include "placement/engine/Contexte.h"
#include "placement/engine/RessourceEvaluee.h"

namespace orv {

class TXiCours;
class TXiRelationCours;
class TXiRessource;

class TRessourceOV : public TRessourceCousine {
public:
    void Initialiser(uint32_t ANumero, const TypeRessource& AContenu);
    // A room standing for more than one room.
    bool EstGroupeSalles() const {
        return FContenu.Genre == TypeGenreRessource::Salle && FContenu.NombreSalles > 1;
    }

    uint32_t FNumero = 0;
    TypeRessource FContenu;  // a copy of the resource record
};

class TRessourceEvalueeOV : public TRessourceEvaluee {
public:
    void Initialiser(const TRessourceOV* ARessource, std::span<const uint32_t> ARelations,
                     const TypeDomaine& ADomainePresence, const TypeDomaine& ADomainePresenceParEcho);
    // By occurrences for a group of rooms, by superposition otherwise.
    TypeCategorieCousinage GetCategorie() const override;
    // The same resource; for a tutorial group or an option, also any class.
    bool CouvertePar(const TRessourceCousine* ACousine) const override;
    bool EstGroupeSalles() const {
        return FContenu.Genre == TypeGenreRessource::Salle && FContenu.NombreSalles > 1;
    }

    uint32_t FNumero = 0;
    TypeRessource FContenu;
    TypeDomaine FDomainePresenceParEcho;  // a group of rooms present only through one of its rooms
};

class TCousinageOV : public TCousinage {
public:
    void Initialiser(TRessourceEvaluee* ARessourceEvaluee, TRessourceCousine* ARessourceCousine,
                     uint32_t ANumeroRelation, uint32_t ANumeroCours, const TypeCoordGrille& ACoordCousin,
                     const TypeDomaine& ADomaineCousinage, const TypeCours& AContenuCours);
    TRessourceEvalueeOV* RessourceEvalueeOV() const {
        return static_cast<TRessourceEvalueeOV*>(RessourceEvaluee);
    }
    TRessourceOV* RessourceCousineOV() const { return static_cast<TRessourceOV*>(RessourceCousine); }

    uint32_t FNumeroRelation = 0;  // the other course's relation with the cousin resource
    TypeCours FContenuCours;       // a copy of the other course's record
    bool FCousinProtege = false;
};

// The group of rooms a room belongs to, 0 when none.
using TFonctionGroupeDeSalle = std::function<uint32_t(uint32_t ANumeroSalle)>;

class TContexteEvalCours : public TContexteEval {
public:
    // Takes ownership of AContexteMaster once built; when building fails (a missing course
    // raises EExceptionArticleInexistant) the master stays its caller's. Builds the course's
    // evaluated resources; AGroupeDeSalle tells the group of a room, by default the base's
    // room queries' answer.
    TContexteEvalCours(TContexteMasterOV* AContexteMaster, uint32_t ACours, TypeHoraire ADureeEvaluee,
                       const TypeDomaine& ADomaineSelfGenantFixe,
                       const TFonctionGroupeDeSalle& AGroupeDeSalle = {});
    ~TContexteEvalCours() override;

    // The resource, from the last one looked up, the ones met, or the base; nil when the
    // base has no such resource.
    TRessourceOV* GetRessourceOV(uint32_t ANumeroRessource);
    // Nil for no week; else a cousin placed where the course is when it is placed, declared
    // on the evaluated resource under ADependance.
    TCousinageOV* CreerCousinage(TRessourceEvalueeOV* ARessourceEvaluee, TRessourceOV* ARessourceCousine,
                                 uint32_t ANumeroRelation, uint32_t ANumeroCours,
                                 const TypeDomaine& ADomaineCousinage, const TypeCours& AContenuCours,
                                 TypeDependanceCousinage ADependance);
    // The evaluated weeks less the course's potential weeks outside ADomaine.
    TypeDomaine GetDomaineRessource(const TypeDomaine& ADomaine) const;
    TContexteMasterOV* ContexteMasterOV() const { return static_cast<TContexteMasterOV*>(ContexteMaster()); }
    TBaseXiOV* Base() const { return FBase; }

    // The allocators, seen by tests.
    const TAllocateurRawObjects& AllocateurRessources() const { return FAllocateurRessources; }
    const TAllocateurRawObjects& AllocateurCousinages() const { return FAllocateurCousinages; }
    const TAllocateurRawObjects& AllocateurRessourcesEvaluees() const {
        return FAllocateurRessourcesEvaluees;
    }

    TypeDomaine FDomaineModeleRessource;  // the evaluated weeks at creation
    TypeDomaine FDomaineSelfGenantFixe;   // weeks in which the course blocks itself as fixed
    TypeCours FContenuCoursEvalue;

private:
    struct TTraitsMappingRessourcesOV {
        static int ComparerCles(uint32_t a, uint32_t b) { return ComparerOrdinaux(a, b); }
        static int ComparerValeurs(TRessourceOV*, TRessourceOV*) { return -1; }
        static TRessourceOV* ValeurAbsente() { return nullptr; }
    };

    void ConstruireRessourcesEvaluees(const TFonctionGroupeDeSalle& AGroupeDeSalle);

    TBaseXiOV* FBase;
    TXiCours* FCours;
    TXiRessource* FRessources;
    TXiRelationCours* FRelations;
    TAllocateurObjetsEval<TRessourceOV> FAllocateurRessources;
    TAllocateurObjetsEval<TCousinageOV> FAllocateurCousinages;
    TAllocateurObjetsEval<TRessourceEvalueeOV> FAllocateurRessourcesEvaluees;
    TMapping<uint32_t, TRessourceOV*, TTraitsMappingRessourcesOV> FMappingRessources;
    TRessourceOV* FCacheRessource = nullptr;
};

}  // namespace orv
