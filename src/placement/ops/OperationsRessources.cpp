/*
 * Answers questions about planning resources (lookups by identifier or name, sorted lists,
 * subjects and promotions of a teacher) and decides whether the number of rooms of a room resource
 * may change. Most methods read the tables through one walk object, which also carries a current
 * resource; some room checks take that current resource as their implicit argument, so it must be
 * positioned before they are called. Methods that move it for their own work first take a save
 * object on the walk. Number 0 means "none" in the lookups. Apart from the adjustment of teacher
 * quotas, the methods here write nothing to the tables themselves.
 */
#include "placement/ops/OperationsRessources.h"

#include <algorithm>

#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Cours.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "placement/ops/Occupation.h"

namespace orv {

namespace {

// Gives null for a number with no record, so callers test the pointer instead of checking
// existence first.
const TypeRessource* OperationsLireRessource(TParcoursPlanning& AParcours, uint32_t ANumero) {
    return AParcours.TableRessources().GetPointeurArticle(ANumero, TModeArticleAbsent::Nul);
}

// The components of a group by genre then number, as the key on (genre 1, number 1,
// genre 2, number 2) orders them.
std::vector<std::pair<TypeGenreRessource, uint32_t>> OperationsComposantesGroupe(TParcoursPlanning& AParcours,
                                                                                 uint32_t AGroupe) {
    std::vector<std::pair<TypeGenreRessource, uint32_t>> composantes;
    const TypeRessource* g = OperationsLireRessource(AParcours, AGroupe);
    // A missing number and a resource that is not a group both give an empty list, which lets
    // ListeComposantesDeGroupeNumero skip any check of its own.
    if (!g || g->Genre != TypeGenreRessource::Groupe) return composantes;
    for (TypeGenreRessource genre :
         {TypeGenreRessource::Classe, TypeGenreRessource::TD, TypeGenreRessource::Option}) {
        std::vector<uint32_t> liees = AParcours.ListerRessourcesLieesDeGenre(AGroupe, genre);
        // The sort is done within one genre, and the genres are appended in the order of the loop,
        // so the whole list is ordered by genre first. With classes 9 and 4 and option 2 the
        // result is 4, 9, 2.
        std::sort(liees.begin(), liees.end());
        for (uint32_t r : liees) composantes.emplace_back(genre, r);
    }
    return composantes;
}

}  // namespace

// Keeps the genre of each component, converted to its extended form. The extended genre of the
// argument is tested here because the helper sees only the number.
TypeEnsembleRessourceEx TGroupe::ListeComposantesExDeGroupeEx(TParcoursPlanning& AParcours,
                                                              const TypeRessourceEx& AGroupe) {
    TypeEnsembleRessourceEx composantes;
    if (AGroupe.Genre != TypeGenreRessourceEx::GroupeEx) return composantes;
    for (const auto& [genre, numero] : OperationsComposantesGroupe(AParcours, AGroupe.Numero)) {
        TypeRessourceEx r;
        r.Init(GenreRessourceEnGenreRessourceEx(genre), numero);
        composantes.Add(r);
    }
    return composantes;
}

// Returns bare numbers, without the genre that ListeComposantesExDeGroupeEx keeps.
TypeEnsembleCardinal TGroupe::ListeComposantesDeGroupeNumero(TParcoursPlanning& AParcours,
                                                             uint32_t ANumeroGroupe) {
    TypeEnsembleCardinal composantes;
    for (const auto& c : OperationsComposantesGroupe(AParcours, ANumeroGroupe)) composantes.Add(c.second);
    return composantes;
}

// The walk is taken from the occupation object, so both work from the same position.
// VerifierNombreSalles depends on this: it positions the walk, then asks the occupation object
// about the room.
TOperationsRessources::TOperationsRessources(TOccupationRessource& AOccupation)
    : FOccupation(AOccupation), FParcours(AOccupation.Parcours()) {}

// --- lookups ---

namespace {

template <class Predicat>
uint32_t OperationsChercherRessource(TParcoursPlanning& AParcours, const Predicat& AAccepte) {
    // Tries the numbers in rising order from 1 and skips those with no record, so when several
    // resources match, the lowest number wins. The cost grows with the whole table, whatever the
    // predicate. The result 0 cannot be confused with a match.
    TXiRessource& t = AParcours.TableRessources();
    for (uint32_t n = 1, fin = t.NumeroMax(); n <= fin; ++n)
        if (const TypeRessource* r = t.GetPointeurArticle(n, TModeArticleAbsent::Nul))
            if (AAccepte(*r)) return n;
    return 0;
}

}  // namespace

uint32_t TOperationsRessources::NumeroRessourceParIdentifiant(TypeGenreRessource AGenre,
                                                              const QString& AIdentifiant) {
    return OperationsChercherRessource(FParcours, [&](const TypeRessource& r) {
        return r.Genre == AGenre && r.Identifiant == AIdentifiant;
    });
}

uint32_t TOperationsRessources::NumeroProfesseurParIdentifiantCAS(const QString& AIdentifiantCAS) {
    return OperationsChercherRessource(FParcours, [&](const TypeRessource& r) {
        return r.Genre == TypeGenreRessource::Professeur && r.IdentifiantCAS == AIdentifiantCAS;
    });
}

// Unlike the two lookups above, it does not filter on genre, so a resource of any genre can be
// returned.
uint32_t TOperationsRessources::NumeroRessourceParIdentifiantConnexion(const QString& AIdentifiantConnexion) {
    if (AIdentifiantConnexion.isEmpty()) return 0;  // only resources with a login are in that key
    return OperationsChercherRessource(
        FParcours, [&](const TypeRessource& r) { return r.IdentifiantConnexion == AIdentifiantConnexion; });
}

// Has a side effect on success: the walk is left on the resource found, and no save object
// restores it. When nothing matches, the position is unchanged.
bool TOperationsRessources::RessourceExisteParNom(TypeGenreRessource AGenre, const QString& ANom,
                                                  const QString& APrenom) {
    const uint32_t n = OperationsChercherRessource(FParcours, [&](const TypeRessource& r) {
        return r.Genre == AGenre && r.Nom == ANom && r.Prenom == APrenom;
    });
    if (n) FParcours.PositionnerRessource(n);
    return n != 0;
}

uint32_t TOperationsRessources::PartitionExiste(uint32_t AClasse, const QString& ANom) {
    auto* partitions = FParcours.Base().ObjetRequis<TXiPartition>();
    const uint32_t n = partitions->ChercherPartition(AClasse, ANom);
    // A hit from the search counts only if its name equals ANom exactly, case included; otherwise
    // the answer is 0, as when nothing was found.
    return n && partitions->GetPointeurArticleExistant(n)->Nom == ANom ? n : 0;
}

uint32_t TOperationsRessources::PartitionDeRessource(uint32_t ANumeroRessource) {
    // A number with no resource record gives 0 without consulting the relation table.
    if (!FParcours.TableRessources().ArticleExiste(ANumeroRessource)) return 0;
    return FParcours.Base().ObjetRequis<TXiRelationRessourcePartition>()->GetPartitionDeRessource(
        ANumeroRessource);
}

// --- lists ---

std::vector<uint32_t> TOperationsRessources::ListeRessourcesDeGenre(TypeGenreRessource AGenre) {
    std::vector<uint32_t> numeros, tries;
    FParcours.TableRessources().ListerRessourcesDeGenre(AGenre, numeros);
    FParcours.TableRessources().TrierParGenreNomCode(numeros, tries);
    return tries;
}

int32_t TOperationsRessources::NombreRessourcesDeGenre(TypeGenreRessource AGenre) {
    return FParcours.TableRessources().NombreRessourcesDeGenre(AGenre);
}

std::vector<uint32_t> TOperationsRessources::ListeRessourcesDeGenreOrdreAffichage(TypeGenreRessource AGenre,
                                                                                  bool AExtrait) {
    using R = TypeRelationRessources;
    using TCleAffichage = TXiRelationRessources_Base::TCleVisuExtraitTri;
    TXiRelationRessources& liens = FParcours.TableRelationsRessources();
    auto* salles = FParcours.Base().ObjetRequis<TRequetesSalles>();
    // Holds pointers into the link table, so no link may be added or removed before the last loop
    // has read them.
    std::vector<const R*> retenus;
    for (uint32_t n = 1, fin = liens.NumeroMax(); n <= fin; ++n)
        if (const R* l = liens.GetPointeurArticle(n, TModeArticleAbsent::Nul))
            if (l->EstVisualisable && l->EstExtrait == AExtrait && l->GenreRessource1 == AGenre &&
                FParcours.TableRessources().ArticleExiste(l->NumeroRessource2))
                retenus.push_back(l);
    // The stable sort leaves links that compare equal in the order of their numbers, which keeps
    // the display order reproducible.
    std::stable_sort(retenus.begin(), retenus.end(), [](const R* a, const R* b) {
        return TCleAffichage::Comparer(*a, *b, TCleAffichage::NbChamps) < 0;
    });
    // Links from a resource to itself come first, then links to another resource, each part in
    // sorted order. With sorted links (3,3), (3,8), (5,5) the result is 3, 5, 8. For rooms, a self
    // link is dropped when the room belongs to a group: if 5 is such a room, the result is 3, 8.
    std::vector<uint32_t> memes, autres;
    for (const R* l : retenus) {
        if (l->NumeroRessource1 != l->NumeroRessource2)
            autres.push_back(l->NumeroRessource2);
        else if (AGenre != TypeGenreRessource::Salle || salles->GroupeDeSalle(l->NumeroRessource1) == 0)
            memes.push_back(l->NumeroRessource2);
    }
    memes.insert(memes.end(), autres.begin(), autres.end());
    return memes;
}

std::vector<uint32_t> TOperationsRessources::MatieresEnseigneesParProfesseur(uint32_t AProfesseur) {
    std::vector<uint32_t> matieres;
    for (uint32_t c : FParcours.ListerCoursDeRessource(AProfesseur, cDomainePlein, true))
        if (const TypeCours* cours = FParcours.TableCours().GetPointeurArticle(c, TModeArticleAbsent::Nul))
            matieres.push_back(cours->NumeroMatiere);
    // Several courses may share a subject. Sorting puts equal numbers side by side, which
    // std::unique needs to remove them, so the result is in number order and not in display order.
    std::sort(matieres.begin(), matieres.end());
    matieres.erase(std::unique(matieres.begin(), matieres.end()), matieres.end());
    return matieres;
}

std::vector<uint32_t> TOperationsRessources::PromotionsEnseigneesParProfesseur(uint32_t AProfesseur) {
    std::vector<uint32_t> promotions, relations;
    for (uint32_t c : FParcours.ListerCoursDeRessource(AProfesseur, cDomainePlein, true)) {
        FParcours.TableRelationsCours().ListerRelationsDuCours(c, relations);
        for (uint32_t n : relations) {
            const TypeRelationCours& r = *FParcours.TableRelationsCours().GetPointeurArticleExistant(n);
            // A course can carry relations of several genres; only those to a promotion are kept.
            // The same promotion met through several courses is reduced to one entry below.
            if (EstGenrePromotion(r.Genre)) promotions.push_back(r.NumeroRessource);
        }
    }
    std::sort(promotions.begin(), promotions.end());
    promotions.erase(std::unique(promotions.begin(), promotions.end()), promotions.end());
    return promotions;
}

bool TOperationsRessources::ParcourirRessourcesDeGenre(TypeGenreRessource AGenre,
                                                       const TRappelParcours& AFonction, void* ADonnees) {
    // The order is taken before the first call: a callback may change or delete the
    // resource it is given without the walk skipping or repeating one.
    const std::vector<uint32_t> ordre = ListeRessourcesDeGenre(AGenre);
    TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
    for (uint32_t r : ordre) {
        // Read again at each step, because an earlier callback may have deleted this resource or
        // changed its genre. Resources created during the walk are not visited.
        const TypeRessource* res = OperationsLireRessource(FParcours, r);
        if (!res || res->Genre != AGenre) continue;
        FParcours.PositionnerRessource(r);
        // A callback that returns true stops the walk and makes the method return true; false
        // means that every callback declined or that there was nothing to visit.
        if (AFonction(FParcours, ADonnees)) return true;
    }
    return false;
}

// An unknown resource and one whose owner number is 0 both give an empty string.
QString TOperationsRessources::NomProprietaireRessource(uint32_t ANumeroRessource) {
    const TypeRessource* r = OperationsLireRessource(FParcours, ANumeroRessource);
    if (!r || r->Proprietaire == 0) return {};
    return FParcours.Base().ObjetRequis<TXiCopieUtilisateur>()->NomComplet(r->Proprietaire);
}

// Makes the service quota of each teacher equal to the sum of its parts, and does so only when the
// CFA option is active. A second run changes nothing, since equal totals are skipped.
void TOperationsRessources::AjusterQuotitesProfesseurs() {
    TBaseXiOV& base = FParcours.Base();
    if (!base.ObjetRequis<TParametresConfiguration>()->ActivationCFA()) return;
    auto* statuts = base.ObjetRequis<TXiStatutProfesseur>();
    TXiRessource& t = FParcours.TableRessources();
    std::vector<uint32_t> professeurs;
    t.ListerRessourcesDeGenre(TypeGenreRessource::Professeur, professeurs);
    for (uint32_t n : professeurs) {
        TypeRessource p;
        t.LireArticle(n, p);
        const TypeStatutProfesseur* statut =
            statuts->GetPointeurArticle(p.NumeroStatut, TModeArticleAbsent::Nul);
        // A teacher without a status record counts a flat amount of 0. With parts 40, 30 and 10
        // and a flat 5, the sum is 85: a service of 80 is raised to 85, while a service of 100
        // keeps its value and the third part goes from 10 to 25.
        const int32_t somme = p.QuotiteT1 + p.QuotiteT2 + p.QuotiteT3 + (statut ? statut->T2Forfait : 0);
        if (somme == p.QuotiteService) continue;
        if (p.QuotiteService < somme)
            p.QuotiteService = somme;
        else
            p.QuotiteT3 += p.QuotiteService - somme;
        t.ModifierArticleSansControle(n, p);
    }
}

// --- rooms ---

bool TOperationsRessources::EstSalleSimple() {
    const TypeRessource* r = OperationsLireRessource(FParcours, FParcours.RessourceCourante());
    return r && r->Genre == TypeGenreRessource::Salle && r->NombreSalles == 1;
}

bool TOperationsRessources::SalleSimpleDansGroupe(uint32_t ASalle) {
    const TypeRessource* r = OperationsLireRessource(FParcours, ASalle);
    return r && r->Genre == TypeGenreRessource::Salle && r->NombreSalles == 1 &&
           FParcours.Base().ObjetRequis<TRequetesSalles>()->GroupeDeSalle(ASalle) != 0;
}

int32_t TOperationsRessources::NombreMaxAffectationsSalleDansCours() {
    // Read before the walk over the courses starts, so the room asked about stays fixed for every
    // course. A room without courses leaves the maximum at 0, which VerifierNombreSalles treats as
    // unused.
    const uint32_t salle = FParcours.RessourceCourante();
    int32_t maximum = 0;
    TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
    FParcours.ParcourirCoursDeRessource(
        [&](TParcoursPlanning&, void*) {
            maximum = std::max(maximum, FOccupation.NombreMaxAffectationsSalle(salle, cDomainePlein));
            return false;
        },
        nullptr, cDomainePlein);
    return maximum;
}

bool TOperationsRessources::SalleUtiliseeSimultanement() {
    // Per place, the weeks already taken by the courses seen so far.
    const int32_t nombrePlaces = FOccupation.NombrePlaces();
    // One set of weeks per place, all empty at first; the max guards against a negative count
    // being converted to a huge size.
    std::vector<TypeDomaine> prises(static_cast<size_t>(std::max(0, nombrePlaces)));
    return FOccupation.ParcourirCoursPlaces(
        cDomainePlein, [&](const TypeCours& c, const TypeRelationCours& r) {
            const TypeDomaine semaines = c.DomaineCours * r.DomaineRelation;
            // A course from place 10 with duration 4 covers 10 to 13. If another starts at 12 and
            // shares a week with it, the test at 12 returns true; with separate weeks both are
            // recorded. The second bound cuts off a course that runs past the last place.
            for (int32_t p = c.Place; p < c.Place + c.Duree && p < nombrePlaces; ++p) {
                if (!prises[size_t(p)].EstDisjoint(semaines)) return true;
                prises[size_t(p)].AjouterDomaine(semaines);
            }
            return false;
        });
}

// Only judges the change and returns a code; the number of rooms is not written here. A room with
// a count of 1 or less is single, above 1 it is a group, and each change of state has its own
// checks.
int32_t TOperationsRessources::VerifierNombreSalles(uint32_t ASalle, int32_t ANombre) {
    const TypeRessource* r = OperationsLireRessource(FParcours, ASalle);
    if (!r || r->Genre != TypeGenreRessource::Salle) return vnsRessourceErronee;
    const bool groupe = r->NombreSalles > 1;
    const int32_t actuel = r->NombreSalles;
    if (!groupe && ANombre >= 2) {
        // Membership is tested before attached staff, so a room that has both reports
        // vnsSalleDansGroupe.
        if (FParcours.Base().ObjetRequis<TRequetesSalles>()->GroupeDeSalle(ASalle) != 0)
            return vnsSalleDansGroupe;
        return FParcours.Base()
                       .ObjetRequis<TXiRelationLogisticienSalle>()
                       ->GetLogisticiensDeSalle(ASalle)
                       .empty()
                   ? vnsSalleDevientGroupe
                   : vnsPersonnelAttache;
    }
    if (groupe && ANombre > actuel) return vnsGroupeAgrandi;
    // A single room reaches this line only with ANombre below 2, so it is accepted unchanged, 0
    // included.
    if (!groupe || ANombre == actuel) return vnsAccepte;

    TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
    // The methods called below read the current resource, so the walk must be on ASalle before
    // them.
    FParcours.PositionnerRessource(ASalle);
    if (ANombre < 2) {
        // A group that still holds one room may become a single room; two or more block it.
        if (FOccupation.NombreSallesDuGroupe(ASalle) >= 2) return vnsGroupeNonVide;
        const int32_t affectations = NombreMaxAffectationsSalleDansCours();
        if (affectations == 0) return vnsGroupeDevientSalle;
        // One assignment per course is not enough, because two courses could use the group at the
        // same time. The overlap search is therefore run only in this case.
        if (affectations == 1)
            return SalleUtiliseeSimultanement() ? vnsPlusDUneSalleSimultanee : vnsGroupeDevientSalle;
        return vnsPlusDUneSalleUtilisee;
    }
    // A group of 5 reduced to 3 is refused if 4 rooms are needed and accepted if 3 are.
    return ANombre < FOccupation.NombreSallesNecessaires() ? vnsNombreTropFaible : vnsGroupeReduit;
}

bool VerificationNombreSallesModifie(int32_t ACode) {
    // Relies on the numeric order of the codes: a code inserted between these two bounds counts as
    // accepted.
    return ACode >= vnsAccepte && ACode <= vnsGroupeDevientSalle;
}

const char* ResultatVerificationNombreSalles(int32_t ACode) {
    switch (ACode) {
        case vnsSalleDansGroupe:
            return "TResultatBaseRessourceDansGroupe";
        case vnsRessourceErronee:
            return "TResultatBaseRessourceErronnee";
        case vnsNombreTropFaible:
            return "TResultatBaseNombreSallesTropFaible";
        case vnsPlusDUneSalleUtilisee:
            return "TResultatBasePlusDUneSalleUtilisee";
        case vnsPlusDUneSalleSimultanee:
            return "TResultatBasePlusDUneSalleSimultanee";
        case vnsGroupeNonVide:
            return "TResultatBaseGroupeDeSalleNonVide";
        default:
            // Codes without a case, vnsAccepte among them, give an empty string and never a null
            // pointer.
            return "";
    }
}

// Has the shape of a walk callback: AEnsemble must point to a TypeEnsembleCardinal. Given to
// ParcourirRessourcesDeGenre, it stops at the first resource in the set, so the walk tells whether
// the set holds one of that genre. A null pointer gives false.
bool RessourceCouranteDansEnsemble(TParcoursPlanning& AParcours, void* AEnsemble) {
    return AEnsemble &&
           static_cast<const TypeEnsembleCardinal*>(AEnsemble)->Contains(AParcours.RessourceCourante());
}

}  // namespace orv
