// Walkers over the planning: the courses of a resource, the resources of a course, the
// members, parts and groups of a resource. Tables are read by number; the "current"
// course, resource and relations a walk stands on are the cursors kept here, so that a
// callback finds the element visited on them and the caller finds its own cursors back
// once the walk returns, on every path.
//
// The counter that suspends the compaction of courses comes with the course service
// (model/interfaces/IServiceCours.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/IServiceCours.h"
#include "model/parameters/GenreRessource.h"

namespace orv {

class TBaseXiOV;
class TParcoursPlanning;
class TRequetesRessources;
class TRequetesSalles;
class TXiCours;
class TXiLiensPartie;
class TXiRelationCours;
class TXiRelationParenteCours;
class TXiRelationRessourcePartition;
class TXiRelationRessources;
class TXiRessource;

// A class, TD group or option: what students belong to.
inline bool EstGenrePromotion(TypeGenreRessource AGenre) {
    return AGenre == TypeGenreRessource::Classe || AGenre == TypeGenreRessource::TD ||
           AGenre == TypeGenreRessource::Option;
}

// A callback gets the walker (its base and cursors) and the caller's data; True stops the
// walk. A plain function converts to it, and so does any object's method bound in a lambda.
using TFonctionParcours = bool (*)(TParcoursPlanning& AParcours, void* ADonnees);
using TRappelParcours = std::function<bool(TParcoursPlanning& AParcours, void* ADonnees)>;

// The current articles of the tables the walkers move.
struct TypeCurseursPlanning {
    uint32_t Cours = 0;
    uint32_t Ressource = 0;
    uint32_t RelationCours = 0;       // course-resource relation
    uint32_t RelationRessources = 0;  // resource-resource relation
    uint32_t RelationParente = 0;     // parent-child relation
    uint32_t Partition = 0;
    bool operator==(const TypeCurseursPlanning&) const = default;
};

// Counters of a room's use by a course, week w at index w - 1.
using TypeOccupationsParSemaine = std::array<int32_t, 55>;

class TParcoursPlanning {
public:
    // A walk given no call: the services the engine calls back on its way judge the call
    // under way (ContexteEnCours), as the tables' own steps do.
    explicit TParcoursPlanning(TBaseXiOV& ABase);
    // A walk in the call AAppel on ABase: the services the engine calls back on its way are
    // called on that call's behalf. Both outlive the walker.
    TParcoursPlanning(TBaseXiOV& ABase, const TContexteAppel& AAppel);
    // A walker a service keeps across its calls: AAppel gives the call the service runs
    // when the engine calls back.
    TParcoursPlanning(TBaseXiOV& ABase, std::function<const TContexteAppel&()> AAppel);

    TBaseXiOV& Base() const { return FBase; }
    // The call the walk runs in; EContexteAppelAbsent when it was given none and none is
    // under way.
    const TContexteAppel& Appel() const;
    TXiCours& TableCours() const { return *FCours; }
    TXiRessource& TableRessources() const { return *FRessources; }
    TXiRelationCours& TableRelationsCours() const { return *FRelationsCours; }
    TXiRelationRessources& TableRelationsRessources() const { return *FRelationsRessources; }
    TXiRelationParenteCours& TableRelationsParente() const { return *FRelationsParente; }

    TypeCurseursPlanning& Curseurs() { return FCurseurs; }
    const TypeCurseursPlanning& Curseurs() const { return FCurseurs; }
    uint32_t CoursCourant() const { return FCurseurs.Cours; }
    uint32_t RessourceCourante() const { return FCurseurs.Ressource; }
    uint32_t RelationCoursCourante() const { return FCurseurs.RelationCours; }
    uint32_t RelationRessourcesCourante() const { return FCurseurs.RelationRessources; }
    void PositionnerCours(uint32_t ACours) { FCurseurs.Cours = ACours; }
    void PositionnerRessource(uint32_t ARessource) { FCurseurs.Ressource = ARessource; }

    // Puts every cursor back as it was when made, on every path out of a scope.
    class TSauvegarde {
    public:
        explicit TSauvegarde(TParcoursPlanning& AParcours)
            : FParcours(AParcours), FCurseurs(AParcours.FCurseurs) {}
        ~TSauvegarde() { FParcours.FCurseurs = FCurseurs; }
        TSauvegarde(const TSauvegarde&) = delete;
        TSauvegarde& operator=(const TSauvegarde&) = delete;

    private:
        TParcoursPlanning& FParcours;
        TypeCurseursPlanning FCurseurs;
    };

    // --- courses ---

    // The courses of the current resource, in relation order. Without ASansFiltre a
    // relation qualifies when its weeks meet ADomaine, or are empty with AAccepterVide,
    // and the course's potential weeks meet them and ADomaine together; an empty ADomaine
    // without either flag visits nothing. A multi-room's run of relations with one course
    // is one visit on its weeks' union unless ASansRegroupement.
    bool ParcourirCoursDeRessource(const TRappelParcours& AFonction, void* ADonnees, TypeDomaine ADomaine,
                                   bool ASansFiltre = false, bool AAccepterVide = false,
                                   bool ASansRegroupement = false);
    // The same for each resource of the list that exists, without flags.
    bool ParcourirCoursDesRessources(const std::vector<uint32_t>& ARessources, TypeDomaine ADomaine,
                                     void* ADonnees, const TRappelParcours& AFonction);
    // The courses of the current room group and of every room of it.
    bool ParcourirCoursDuGroupeDeSalles(const TRappelParcours& AFonction, void* ADonnees,
                                        TypeDomaine ADomaine, bool ASansFiltre = false,
                                        bool AAccepterVide = false, bool ASansRegroupement = false);
    // The numbers ParcourirCoursDeRessource would visit, one per relation or run; with
    // AAvecEleve each relation's weeks are first cut to those the student follows the
    // course in through that resource; with ASeulementPlaces only courses with a place.
    std::vector<uint32_t> ListerCoursDeRessource(uint32_t ANumeroRessource, TypeDomaine ADomaine,
                                                 bool ASansFiltre = false, bool AAccepterVide = false,
                                                 bool ASansRegroupement = false, bool AAvecEleve = false,
                                                 uint32_t ANumeroEleve = 0, bool ASeulementPlaces = false);

    // --- resources of a course ---

    // The resources of the current course whose relation weeks meet ADomaine (all with
    // ASansFiltre), by genre then resource; relation and resource cursors on each. A
    // multi-room's run counts once (its last relation) unless ASansRegroupement.
    bool ParcourirRessourcesDuCours(const TRappelParcours& AFonction, void* ADonnees, TypeDomaine ADomaine,
                                    bool ASansFiltre = false, bool ASansRegroupement = false);
    bool ParcourirRessourcesDuCoursDeGenre(TypeGenreRessource AGenre, const TRappelParcours& AFonction,
                                           void* ADonnees, TypeDomaine ADomaine, bool ASansFiltre = false);
    int32_t NombreRessourcesDuCours(uint32_t ANumeroCours);
    // Relations with a class, a TD or an option.
    int32_t NombrePromotionsDuCours(uint32_t ANumeroCours);
    // Of the current course: relations other than with a group whose weeks meet its
    // DomaineCours (all of them for a mobile course).
    int32_t NombreRessourcesPresentesDuCours();
    bool RessourcePresenteDansCours(uint32_t ANumeroRessource, uint32_t ANumeroCours, TypeDomaine ADomaine,
                                    bool AAvecDomaineCours);
    uint32_t PremiereRelationRessourceCours(uint32_t ANumeroRessource, uint32_t ANumeroCours);
    TypeDomaine DomainePresenceRessourceDansCours(uint32_t ANumeroRessource, uint32_t ANumeroCours,
                                                  bool ADomaineCours, bool AAvecComposantes,
                                                  bool AAvecRattachement);
    TypeOccupationsParSemaine OccupationsSalleParSemaine(uint32_t ANumeroSalle, uint32_t ANumeroCours);

    // --- resources ---

    // Teachers have none; groups, classes and rooms their members as first member of a
    // link (then, with AAvecPartiesLiees, a class's linked parts); a TD or option itself
    // then its linked parts of the same class (any with AAvecPartiesLiees).
    bool ParcourirComposantesRessource(const TRappelParcours& AFonction, void* ADonnees,
                                       bool AAvecPartiesLiees = false);
    int32_t NombreComposantesRessource();
    bool ParcourirMembresDeGroupe(uint32_t ANumeroGroupe, const TRappelParcours& AFonction, void* ADonnees);
    int32_t NombreMembresDeGroupe(uint32_t ANumeroGroupe);
    // For a class, TD or option: the groups holding it.
    bool ParcourirGroupesDeRessource(TypeGenreRessource AGenre, uint32_t ANumeroRessource,
                                     const TRappelParcours& AFonction, void* ADonnees);
    bool EstMembreDuGroupe(uint32_t ANumeroGroupe);
    // The resources of AGenre linked to the current one as second member.
    bool ParcourirRessourcesLieesDeGenre(TypeGenreRessource AGenre, const TRappelParcours& AFonction,
                                         void* ADonnees);
    std::vector<uint32_t> ListerRessourcesLieesDeGenre(uint32_t ANumeroRessource, TypeGenreRessource AGenre);
    // The rooms linked to the current (or given) room, itself left out.
    bool ParcourirSallesLiees(const TRappelParcours& AFonction, void* ADonnees);
    std::vector<uint32_t> ListerSallesLiees(uint32_t ANumeroSalle);
    // The parts linked to the current resource either way, itself left out; AMemeRattachement
    // keeps those of the same reference resource, AAutreRattachement those of another.
    bool ParcourirPartiesLiees(const TRappelParcours& AFonction, void* ADonnees,
                               bool AMemeRattachement = false, bool AAutreRattachement = false);
    bool ParcourirPartiesLiees(uint32_t ANumeroRessource, const TRappelParcours& AFonction, void* ADonnees,
                               bool AMemeRattachement = false, bool AAutreRattachement = false);
    // The linked parts whose reference resource is not the resource itself, ascending.
    std::vector<uint32_t> PartiesLieesDeRessource(uint32_t ANumeroRessource);
    // Class of a TD or option, group of a grouped room, else itself. The form by number
    // leaves the cursor alone when it fails.
    bool PositionnerSurRessourceDeRattachement();
    bool PositionnerSurRessourceDeRattachement(uint32_t ANumeroRessource);
    bool PositionnerSurPremiereRessourceDeGenre(TypeGenreRessource AGenre);
    // The link from r1 to r2 (that direction), 0 when none; the relation cursor goes on it.
    uint32_t RelationEntreRessources(uint32_t ARessource1, uint32_t ARessource2);
    // Whether a resource of AGenre is a member of the group.
    bool RelationEntreRessources(uint32_t ANumeroGroupe, TypeGenreRessource AGenre, uint32_t ARessource);
    // The link either way, 0 when none.
    uint32_t RelationsEntreRessources(uint32_t ARessource1, uint32_t ARessource2);
    // Linked either way, or parts linked to each other.
    bool RessourcesLiees(uint32_t ARessource1, uint32_t ARessource2);
    // The members of the current group that are not groups.
    bool ParcourirMembresDeGroupe(const TRappelParcours& AFonction, void* ADonnees);
    // For the current class (or resource of AGenre): its resources of AGenre with the
    // partition cursor on each one's partition, those of ANumeroPartitionExclue left out;
    // a TD or option asked with its own genre: itself, then its linked parts.
    bool ParcourirPartiesDeClasse(TypeGenreRessource AGenre, uint32_t ANumeroPartitionExclue,
                                  const TRappelParcours& AFonction, void* ADonnees);
    // The resources of AGenre of the class outside partition ANumeroPartition (0: all),
    // appended; answers how many.
    int32_t ListerRessourcesLieesHorsPartition(uint32_t ANumeroRessource, TypeGenreRessource AGenre,
                                               uint32_t ANumeroPartition, std::vector<uint32_t>& ALiees);
    // True, with it in AUnique, when exactly one resource of AGenre is linked to the resource.
    bool UniqueRessourceLieeDeGenre(uint32_t ANumeroRessource, TypeGenreRessource AGenre, uint32_t& AUnique);
    // Rows of the group and promotion exports; AMode 0 resources, 1 visible links not
    // extracted, 2 visible extracted links.
    int32_t NombreRelationsPourExport(TypeGenreRessource AGenre, int32_t AMode, bool AParGroupes);
    // The relation cursor on the link of rank ARang (from 1) among those whose first member
    // has AGenre: all (mode 0), visible (1), visible and extracted (2), in index order.
    bool PositionnerSurRelationPourExport(TypeGenreRessource AGenre, int32_t AMode, int32_t ARang);

private:
    struct TypeRelationRetenue {
        uint32_t Relation;  // the last of a multi-room's run
        uint32_t Cours;
        uint32_t Ressource;
        TypeDomaine Domaine;
    };
    // The relations of a resource as ParcourirCoursDeRessource qualifies them.
    void RelationsQualifieesDeRessource(uint32_t ARessource, TypeDomaine ADomaine, bool ASansFiltre,
                                        bool AAccepterVide, bool ASansRegroupement, bool AAvecEleve,
                                        uint32_t ANumeroEleve, std::vector<TypeRelationRetenue>& AResultat);
    bool AppelerSurRelations(const std::vector<TypeRelationRetenue>& ARelations,
                             const TRappelParcours& AFonction, void* ADonnees);
    bool EstMultiSalle(uint32_t ARessource) const;
    uint32_t RessourceDeRattachement(uint32_t ARessource) const;

    TBaseXiOV& FBase;
    std::function<const TContexteAppel&()> FAppel;  // empty: the base's call under way
    TXiCours* FCours;
    TXiRessource* FRessources;
    TXiRelationCours* FRelationsCours;
    TXiRelationRessources* FRelationsRessources;
    TXiRelationParenteCours* FRelationsParente;
    TXiLiensPartie* FLiensPartie;
    TXiRelationRessourcePartition* FRelationsPartition;
    TRequetesSalles* FRequetesSalles;
    TRequetesRessources* FRequetesRessources;
    TypeCurseursPlanning FCurseurs;
};

}  // namespace orv
