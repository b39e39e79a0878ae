/*
 * Builds what the engine needs to evaluate one course: its record, its resources with their weeks,
 * and the cousinages that tie those resources to other courses. The constructor walks the course's
 * relations and fills the inherited list of evaluated resources, plain ones first and groups of
 * rooms last. Resource records are read through a cache, and CreerCousinage later attaches other
 * courses to the evaluated resources. The objects belong to this context's allocators, so pointers
 * to them are valid only while it lives.
 */
#include "placement/engine/ContexteEvalCours.h"

#include <map>
#include <vector>

#include "model/planning/RelationsCours.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "placement/engine/Conteneurs.h"

namespace orv {

// ---------------------------------------------------------------------------
// Resources and cousins

void TRessourceOV::Initialiser(uint32_t ANumero, const TypeRessource& AContenu) {
    FNumero = ANumero;
    FContenu = AContenu;
}

// The relations are copied because the caller's span may point to a local variable, as it does for
// a plain resource. ADomainePresenceParEcho is the part of ADomainePresence that comes only
// through rooms of a group; it is empty for other resources.
void TRessourceEvalueeOV::Initialiser(const TRessourceOV* ARessource, std::span<const uint32_t> ARelations,
                                      const TypeDomaine& ADomainePresence,
                                      const TypeDomaine& ADomainePresenceParEcho) {
    FNumero = ARessource->FNumero;
    FContenu = ARessource->FContenu;
    RelationsAssociees = TCardinalDynArray(ARelations.begin(), ARelations.end());
    DomainePresence = ADomainePresence;
    FDomainePresenceParEcho = ADomainePresenceParEcho;
}

// A group of rooms can serve several courses at once, so its cousins are counted; for another
// resource the overlap itself matters.
TypeCategorieCousinage TRessourceEvalueeOV::GetCategorie() const {
    return EstGroupeSalles() ? TypeCategorieCousinage::cParOccurrences
                             : TypeCategorieCousinage::cParSuperposition;
}

// The relation goes one way: a class covers a TD or an Option, but neither covers a class. Only
// the kinds are compared, not which class the part belongs to. A null cousin covers nothing.
bool TRessourceEvalueeOV::CouvertePar(const TRessourceCousine* ACousine) const {
    const auto* cousine = static_cast<const TRessourceOV*>(ACousine);
    if (!cousine) return false;
    if (cousine->FNumero == FNumero) return true;
    // A class covers its parts: a course of the class takes every one of its groups.
    if (FContenu.Genre == TypeGenreRessource::TD || FContenu.Genre == TypeGenreRessource::Option)
        return cousine->FContenu.Genre == TypeGenreRessource::Classe;
    return false;
}

// ACoordCousin is taken as given and is off the grid for a course that is not placed, so the
// coordinate has to be tested before it is used as a place.
void TCousinageOV::Initialiser(TRessourceEvaluee* ARessourceEvaluee, TRessourceCousine* ARessourceCousine,
                               uint32_t ANumeroRelation, uint32_t ANumeroCours,
                               const TypeCoordGrille& ACoordCousin, const TypeDomaine& ADomaineCousinage,
                               const TypeCours& AContenuCours) {
    RessourceEvaluee = ARessourceEvaluee;
    RessourceCousine = ARessourceCousine;
    NumeroCousin = ANumeroCours;
    DomaineCousinage = ADomaineCousinage;
    DureeCousin = TypeHoraire(AContenuCours.Duree);
    CoordCousin = ACoordCousin;
    FNumeroRelation = ANumeroRelation;
    FContenuCours = AContenuCours;
    // Who may change a protected course is not known here: every protected course counts.
    FCousinProtege = AContenuCours.Protection != TypeProtectionAcces::AccesLibre;
}

// ---------------------------------------------------------------------------
// TContexteEvalCours

TContexteEvalCours::TContexteEvalCours(TContexteMasterOV* AContexteMaster, uint32_t ACours,
                                       TypeHoraire ADureeEvaluee, const TypeDomaine& ADomaineSelfGenantFixe,
                                       const TFonctionGroupeDeSalle& AGroupeDeSalle)
    : TContexteEval(AContexteMaster, ACours, ADureeEvaluee),
      FDomaineModeleRessource(FDomaineEvalue),
      FDomaineSelfGenantFixe(ADomaineSelfGenantFixe),
      FBase(AContexteMaster->Base()),
      FCours(nullptr),
      FRessources(nullptr),
      FRelations(nullptr),
      FAllocateurRessources(50),
      FAllocateurCousinages(50),
      FAllocateurRessourcesEvaluees(50) {
    // The mapping must be initialised before the resources are built, since GetRessourceOV looks
    // there first. A missing course makes LireArticle raise, which leads to the handler below.
    try {
        FCours = FBase->ObjetRequis<TXiCours>();
        FRessources = FBase->ObjetRequis<TXiRessource>();
        FRelations = FBase->ObjetRequis<TXiRelationCours>();
        FMappingRessources.Init(false);
        FCours->LireArticle(ACours, FContenuCoursEvalue);
        if (AGroupeDeSalle) {
            ConstruireRessourcesEvaluees(AGroupeDeSalle);
        } else {
            // This query object is optional, unlike the three required above. Without it every
            // room answers group 0, meaning no group, and only groups named directly by a relation
            // are evaluated.
            TRequetesSalles* salles = FBase->Objet<TRequetesSalles>();
            ConstruireRessourcesEvaluees(
                [salles](uint32_t ASalle) { return salles ? salles->GroupeDeSalle(ASalle) : 0u; });
        }
    } catch (...) {
        // A context that could not be built has not taken the master: whoever handed it
        // (a parent evaluation, a run over several courses) still owns it.
        FRessourcesEvaluees.clear();
        // The base part is already complete when the body fails, so unwinding destroys it and
        // would delete the master along with it. Releasing the pointer first prevents a double
        // free by the caller.
        _DetacherContexteMaster();
        throw;
    }
}

TContexteEvalCours::~TContexteEvalCours() {
    // The objects go with their allocators; the inherited list must not outlive them.
    FRessourcesEvaluees.clear();
}

// Tries the last resource used, then the mapping, then the base. A number thus has a single object
// in this context, which evaluated resources and cousinages can share by pointer. A missing
// resource answers null and is not remembered, so the next request reads the base again.
TRessourceOV* TContexteEvalCours::GetRessourceOV(uint32_t ANumeroRessource) {
    if (FCacheRessource && FCacheRessource->FNumero == ANumeroRessource) return FCacheRessource;
    TRessourceOV* ressource = FMappingRessources.GetValue(ANumeroRessource);
    if (!ressource) {
        TypeRessource contenu;
        if (!FRessources->EssayerLireArticle(ANumeroRessource, contenu)) return nullptr;
        ressource = FAllocateurRessources.Creer();
        ressource->Initialiser(ANumeroRessource, contenu);
        FMappingRessources.SetValue(ANumeroRessource, ressource);
    }
    FCacheRessource = ressource;
    return ressource;
}

// The cousin's place comes from the record handed in, not from the temporary placements of the
// master. The new cousinage is declared to the evaluated resource before it is returned, so the
// caller has nothing to register or free.
TCousinageOV* TContexteEvalCours::CreerCousinage(TRessourceEvalueeOV* ARessourceEvaluee,
                                                 TRessourceOV* ARessourceCousine, uint32_t ANumeroRelation,
                                                 uint32_t ANumeroCours, const TypeDomaine& ADomaineCousinage,
                                                 const TypeCours& AContenuCours,
                                                 TypeDependanceCousinage ADependance) {
    // Without a common week there is no cousinage: nothing is allocated or declared, and callers
    // must accept null.
    if (ADomaineCousinage == cDomaineVide) return nullptr;
    TypeCoordGrille coord;
    if (EtatCoursPlace(AContenuCours.Etat))
        coord = ContexteMaster()->PlaceEnCoord(uint32_t(AContenuCours.Place));
    else
        coord.InitHorsGrille();
    TCousinageOV* cousinage = FAllocateurCousinages.Creer();
    cousinage->Initialiser(ARessourceEvaluee, ARessourceCousine, ANumeroRelation, ANumeroCours, coord,
                           ADomaineCousinage, AContenuCours);
    ARessourceEvaluee->DeclarerCousinage(cousinage, ADependance);
    return cousinage;
}

// Removes from the model weeks those the course could take but that ADomaine leaves out; weeks
// outside its potential stay. With model weeks 1 to 10, potential weeks 3 to 8 and ADomaine 5 and
// 6, weeks 3, 4, 7 and 8 go, leaving 1, 2, 5, 6, 9 and 10. Weeks of ADomaine outside the model are
// not added.
TypeDomaine TContexteEvalCours::GetDomaineRessource(const TypeDomaine& ADomaine) const {
    return FDomaineModeleRessource - (FContenuCoursEvalue.DomainePotentiel - ADomaine);
}

void TContexteEvalCours::ConstruireRessourcesEvaluees(const TFonctionGroupeDeSalle& AGroupeDeSalle) {
    // A group of rooms is evaluated once, after the plain resources, over every relation
    // that brings it in: its own ones (direct weeks) and those of its rooms (echo weeks).
    TMappingCardinalListeCardinal relationsParGroupe;
    relationsParGroupe.Init(false);
    // Filled in step with relationsParGroupe, so each group listed there has its pair of weeks
    // here.
    std::map<uint32_t, std::pair<TypeDomaine, TypeDomaine>> semainesParGroupe;  // direct, echo

    std::vector<uint32_t> relations;
    FRelations->ListerRelationsDuCours(FCoursEvalue, relations);
    for (uint32_t numeroRelation : relations) {
        TypeRelationCours relation;
        FRelations->LireArticle(numeroRelation, relation);
        // Relations of this kind yield no evaluated resource, so they are dropped before any
        // resource is read.
        if (relation.Genre == TypeGenreRessource::Groupe) continue;
        TRessourceOV* ressource = GetRessourceOV(relation.NumeroRessource);
        if (!ressource) continue;
        // Only collected at this point: other relations may still bring the same group in, and it
        // must end up as one evaluated resource with all its weeks.
        if (ressource->EstGroupeSalles()) {
            relationsParGroupe.AddTo(ressource->FNumero, numeroRelation);
            semainesParGroupe[ressource->FNumero].first.AjouterDomaine(relation.DomaineRelation);
            continue;
        }
        // One evaluated resource per relation, so a resource tied to the course by two relations
        // appears twice, each time with its own weeks.
        TRessourceEvalueeOV* evaluee = FAllocateurRessourcesEvaluees.Creer();
        evaluee->Initialiser(ressource, std::span<const uint32_t>(&numeroRelation, 1),
                             relation.DomaineRelation, TypeDomaine());
        FRessourcesEvaluees.push_back(evaluee);
        // The room has already been added in its own right; its relation is now also credited to
        // its group, as echo weeks. An empty function is tested for because calling it would
        // throw.
        if (ressource->FContenu.Genre == TypeGenreRessource::Salle && AGroupeDeSalle) {
            const uint32_t numeroGroupe = AGroupeDeSalle(ressource->FNumero);
            if (numeroGroupe != 0) {
                relationsParGroupe.AddTo(numeroGroupe, numeroRelation);
                semainesParGroupe[numeroGroupe].second.AjouterDomaine(relation.DomaineRelation);
            }
        }
    }
    for (uint32_t numeroGroupe : relationsParGroupe.Keys(false, false)) {
        const TRessourceOV* ressource = GetRessourceOV(numeroGroupe);
        // A group whose record cannot be read is left out, while its rooms remain evaluated
        // individually.
        if (!ressource) continue;
        const auto& [direct, echo] = semainesParGroupe[numeroGroupe];
        const TCardinalDynArray relationsGroupe = relationsParGroupe.GetItems(numeroGroupe);
        TRessourceEvalueeOV* evaluee = FAllocateurRessourcesEvaluees.Creer();
        // A week that is both direct and echo counts as direct. With direct weeks 1 to 4 and echo
        // weeks 3 to 6, presence covers 1 to 6 and presence by echo only 5 and 6.
        evaluee->Initialiser(
            ressource, std::span<const uint32_t>(relationsGroupe.constData(), size_t(relationsGroupe.size())),
            direct + echo, echo - direct);
        FRessourcesEvaluees.push_back(evaluee);
    }
}

}  // namespace orv
