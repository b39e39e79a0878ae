#include "placement/ops/OperationsRessources.h"

#include <algorithm>

#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "placement/ops/Occupation.h"

namespace orv {

namespace {

const TypeRessource* OperationsLireRessource(TParcoursPlanning& AParcours, uint32_t ANumero) {
    return AParcours.TableRessources().GetPointeurArticle(ANumero, TModeArticleAbsent::Nul);
}

// The components of a group by genre then number, as the key on (genre 1, number 1,
// genre 2, number 2) orders them.
std::vector<std::pair<TypeGenreRessource, uint32_t>> OperationsComposantesGroupe(TParcoursPlanning& AParcours,
                                                                                 uint32_t AGroupe) {
    std::vector<std::pair<TypeGenreRessource, uint32_t>> composantes;
    const TypeRessource* g = OperationsLireRessource(AParcours, AGroupe);
    if (!g || g->Genre != TypeGenreRessource::Groupe) return composantes;
    for (TypeGenreRessource genre : {TypeGenreRessource::Classe, TypeGenreRessource::TD, TypeGenreRessource::Option}) {
        std::vector<uint32_t> liees = AParcours.ListerRessourcesLieesDeGenre(AGroupe, genre);
        std::sort(liees.begin(), liees.end());
        for (uint32_t r : liees) composantes.emplace_back(genre, r);
    }
    return composantes;
}

}  // namespace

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

TypeEnsembleCardinal TGroupe::ListeComposantesDeGroupeNumero(TParcoursPlanning& AParcours, uint32_t ANumeroGroupe) {
    TypeEnsembleCardinal composantes;
    for (const auto& c : OperationsComposantesGroupe(AParcours, ANumeroGroupe)) composantes.Add(c.second);
    return composantes;
}

TOperationsRessources::TOperationsRessources(TOccupationRessource& AOccupation)
    : FOccupation(AOccupation), FParcours(AOccupation.Parcours()) {}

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
    std::vector<TypeDomaine> prises(static_cast<size_t>(std::max(0, nombrePlaces)));
    bool simultane = false;
    TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
    FParcours.ParcourirCoursDeRessource(
        [&](TParcoursPlanning& AParcours, void*) {
            const TypeCours* c = AParcours.TableCours().GetPointeurArticle(AParcours.CoursCourant(),
                                                                           TModeArticleAbsent::Nul);
            const TypeRelationCours* r = AParcours.TableRelationsCours().GetPointeurArticle(
                AParcours.RelationCoursCourante(), TModeArticleAbsent::Nul);
            if (!c || !r || c->ParenteCours == TypeParenteCours::CoursPere || !EtatCoursPlace(c->Etat) ||
                c->Place < 0)
                return false;
            const TypeDomaine semaines = c->DomaineCours * r->DomaineRelation;
            for (int32_t p = c->Place; p < c->Place + c->Duree && p < nombrePlaces; ++p) {
                if (!prises[size_t(p)].EstDisjoint(semaines)) return simultane = true;
                prises[size_t(p)].AjouterDomaine(semaines);
            }
            return false;
        },
        nullptr, cDomainePlein);
    return simultane;
}

int32_t TOperationsRessources::VerifierNombreSalles(uint32_t ASalle, int32_t ANombre) {
    const TypeRessource* r = OperationsLireRessource(FParcours, ASalle);
    if (!r || r->Genre != TypeGenreRessource::Salle) return vnsRessourceErronee;
    const bool groupe = r->NombreSalles > 1;
    const int32_t actuel = r->NombreSalles;
    if (!groupe && ANombre >= 2) {
        if (FParcours.Base().ObjetRequis<TRequetesSalles>()->GroupeDeSalle(ASalle) != 0) return vnsSalleDansGroupe;
        return FParcours.Base().ObjetRequis<TXiRelationLogisticienSalle>()->GetLogisticiensDeSalle(ASalle).empty()
                   ? vnsSalleDevientGroupe
                   : vnsPersonnelAttache;
    }
    if (groupe && ANombre > actuel) return vnsGroupeAgrandi;
    if (!groupe || ANombre == actuel) return vnsAccepte;

    TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
    FParcours.PositionnerRessource(ASalle);
    if (ANombre < 2) {
        if (FOccupation.NombreSallesDuGroupe(ASalle) >= 2) return vnsGroupeNonVide;
        const int32_t affectations = NombreMaxAffectationsSalleDansCours();
        if (affectations == 0) return vnsGroupeDevientSalle;
        if (affectations == 1) return SalleUtiliseeSimultanement() ? vnsPlusDUneSalleSimultanee : vnsGroupeDevientSalle;
        return vnsPlusDUneSalleUtilisee;
    }
    return ANombre < FOccupation.NombreSallesNecessaires() ? vnsNombreTropFaible : vnsGroupeReduit;
}

bool VerificationNombreSallesModifie(int32_t ACode) { return ACode >= vnsAccepte && ACode <= vnsGroupeDevientSalle; }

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
            return "";
    }
}

}  // namespace orv
