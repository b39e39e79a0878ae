// Questions about resources for the services, imports and checks: the components of a
// group, lookups by identifier, the subjects and classes of a teacher, walks over the
// resources of a genre, and the check that decides whether the number of rooms of a room
// may change. Every cursor moved is put back unless said otherwise.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/EnsembleCardinal.h"
#include "model/values/RessourceEx.h"
#include "placement/ops/Parcours.h"

namespace orv {

class TOccupationRessource;

class TGroupe {
public:
    TGroupe() = delete;
    // The classes, TD groups and options a group is made of, in link order; empty unless
    // the resource is a group.
    static TypeEnsembleRessourceEx ListeComposantesExDeGroupeEx(TParcoursPlanning& AParcours,
                                                                const TypeRessourceEx& AGroupe);
    static TypeEnsembleCardinal ListeComposantesDeGroupeNumero(TParcoursPlanning& AParcours,
                                                               uint32_t ANumeroGroupe);
};

// What VerifierNombreSalles answers.
enum TypeVerificationNombreSalles : int32_t {
    vnsAccepte = 0,             // same kind of room: accepted
    vnsSalleDevientGroupe = 1,  // a single room becomes a group
    vnsGroupeAgrandi = 2,
    vnsGroupeReduit = 3,
    vnsGroupeDevientSalle = 4,
    vnsSalleDansGroupe = 5,  // a room of a group cannot become a group
    vnsRessourceErronee = 6,
    vnsNombreTropFaible = 7,
    vnsPlusDUneSalleUtilisee = 8,
    vnsPlusDUneSalleSimultanee = 9,
    vnsGroupeNonVide = 10,
    vnsPersonnelAttache = 11  // staff are attached: the service removes them first
};

class TOperationsRessources {
public:
    explicit TOperationsRessources(TOccupationRessource& AOccupation);

    // --- lookups: an article number, 0 when none; texts compared exactly ---

    uint32_t NumeroRessourceParIdentifiant(TypeGenreRessource AGenre, const QString& AIdentifiant);
    uint32_t NumeroProfesseurParIdentifiantCAS(const QString& AIdentifiantCAS);
    uint32_t NumeroRessourceParIdentifiantConnexion(const QString& AIdentifiantConnexion);
    // The resource cursor stays on the resource found, and is unmoved when none.
    bool RessourceExisteParNom(TypeGenreRessource AGenre, const QString& ANom, const QString& APrenom);
    // The class's partition of that name; 0 when none.
    uint32_t PartitionExiste(uint32_t AClasse, const QString& ANom);
    // The partition of a part; 0 when none or when the number is not an article.
    uint32_t PartitionDeRessource(uint32_t ANumeroRessource);

    // --- lists ---

    // In the order of (genre, name, code).
    std::vector<uint32_t> ListeRessourcesDeGenre(TypeGenreRessource AGenre);
    int32_t NombreRessourcesDeGenre(TypeGenreRessource AGenre);
    // The resources of the visible links (EstVisualisable) whose EstExtrait is AExtrait and
    // whose first resource has the genre, in display order: the resources linked with
    // themselves first (rooms of a room group left out), then those linked to another;
    // links to a number that is not an article are skipped. The exports' list order.
    std::vector<uint32_t> ListeRessourcesDeGenreOrdreAffichage(TypeGenreRessource AGenre, bool AExtrait);
    // The subjects of the teacher's courses, ascending without duplicates.
    std::vector<uint32_t> MatieresEnseigneesParProfesseur(uint32_t AProfesseur);
    // The classes, TD groups and options among the resources of the teacher's courses.
    std::vector<uint32_t> PromotionsEnseigneesParProfesseur(uint32_t AProfesseur);
    // Every resource of the genre in the order of (genre, name, code), current in turn;
    // the next is noted before each call, so a callback may change or delete the
    // resource it is given. True stops the walk and is the answer.
    bool ParcourirRessourcesDeGenre(TypeGenreRessource AGenre, const TRappelParcours& AFonction,
                                    void* ADonnees);
    // The full name of the user copy owning the resource; empty when none.
    QString NomProprietaireRessource(uint32_t ANumeroRessource);
    // With "ACTIVATIONCFA" set: each teacher's service quota covers T1 + T2 + T3 and the
    // flat T2 of its status, raised to it, or the surplus goes to T3.
    void AjusterQuotitesProfesseurs();

    // --- rooms ---

    // The current resource is a room with NombreSalles 1.
    bool EstSalleSimple();
    // A single room that belongs to a room group.
    bool SalleSimpleDansGroupe(uint32_t ASalle);
    // For the current room: the largest NombreMaxAffectationsSalle over its courses.
    int32_t NombreMaxAffectationsSalleDansCours();
    // For the current room: two of its placed, non-parent courses use it at the same place
    // in a common week.
    bool SalleUtiliseeSimultanement();
    // Whether room ASalle may take ANombre rooms; see TypeVerificationNombreSalles.
    int32_t VerifierNombreSalles(uint32_t ASalle, int32_t ANombre);

private:
    TOccupationRessource& FOccupation;
    TParcoursPlanning& FParcours;
};

// A walker's callback: whether the current resource is in the TypeEnsembleCardinal that
// AEnsemble points to; False without a set.
bool RessourceCouranteDansEnsemble(TParcoursPlanning& AParcours, void* AEnsemble);

// The room service's answer to a code of VerifierNombreSalles: 0 to 4 change the number
// of rooms, 11 leaves the room unchanged without a result, the others raise the result
// class named by ResultatVerificationNombreSalles.
bool VerificationNombreSallesModifie(int32_t ACode);
// "TResultatBaseRessourceDansGroupe" ... ; empty for the codes that raise nothing.
const char* ResultatVerificationNombreSalles(int32_t ACode);

}  // namespace orv
