// The tables a client queries after an evaluation, indexed by place number (day x places
// per day + slot, over the whole week): the diagnostic tables, which record per place the
// tolerated, public-holiday and blocked weeks of the course and of each of its resources
// with their causes, and the table of place values, which records per place a value per
// week, the impossible weeks, the causes per week and the best week set with its verdict.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "placement/engine/EvalRess.h"
#include "placement/engine/Symptome.h"

namespace orv {

class TBaseXiOV;
class TTableauDomaine;

enum class TypeGenreDiagnostic : uint8_t { DiagnoPourCours, DiagnoPourRessource };

// How a week set answered by a query is filtered.
enum class TypeGenreDomaine : uint8_t {
    DToutDomaine,       // not filtered
    DHorsDomaineCours,  // only the weeks outside the course's weeks
    DDomaineCours,      // only the course's weeks
    DDomainePotentiel   // only the course's potential weeks
};

// The causes recorded at every place of the week.
class TDiagnostic {
public:
    explicit TDiagnostic(uint32_t ANombrePlaces);

    void Initialiser();
    // Nothing for a place beyond the table.
    void Ajouter(uint32_t APlace, TypeDomaine ADomaine, TypeDiagnostic ACauseDiagno);

    // An empty set for a place beyond the table.
    TypeDomaine DomaineTolere(uint32_t APlace) const { return Ligne(APlace).Tolere; }
    TypeDomaine DomaineFerie(uint32_t APlace) const { return Ligne(APlace).Ferie; }
    TypeDomaine DomaineBloquant(uint32_t APlace) const { return Ligne(APlace).Bloquant; }
    TypeDomaine DomaineProbleme(uint32_t APlace) const;
    TypeDomaine DomaineParDiagnostics(uint32_t APlace, TypeDiagnostics ARaisonDiagno,
                                      TypeDomaine ADomaineDiagno) const;
    TypeDiagnostics DiagnosticsParDomaine(uint32_t APlace, TypeDomaine ADomaineDiagno) const;
    // Entry p of the array gains every problem week of place p.
    void Fusionner(TTableauDomaine& ATableDomaine) const;

    uint32_t Nombre() const { return uint32_t(FTable.size()); }

private:
    struct TypeLigneDiagnostic {
        TypeDomaine Tolere;
        TypeDomaine Ferie;
        TypeDomaine Bloquant;
        std::array<TypeDomaine, cNombreSymptomes> ParCause;
    };
    const TypeLigneDiagnostic& Ligne(uint32_t APlace) const {
        static const TypeLigneDiagnostic vide{};
        return APlace < FTable.size() ? FTable[APlace] : vide;
    }

    std::vector<TypeLigneDiagnostic> FTable;
};

struct TypeElementTableDiagno {
    uint32_t NumeroRessource = 0;
    uint32_t NumeroRelationCours = 0;
    std::unique_ptr<TDiagnostic> ODiagnostic;
};

// The diagnostics of one evaluated course: its own, one per (resource, relation), and the
// unions of them.
class TDiagnostics {
public:
    // ABase gives the resources and relations tables; nil stands for the current planning
    // base.
    explicit TDiagnostics(uint32_t ANombrePlaces, TBaseXiOV* ABase = nullptr);
    ~TDiagnostics();
    TDiagnostics(const TDiagnostics&) = delete;
    TDiagnostics& operator=(const TDiagnostics&) = delete;

    void Initialiser(bool ACoursContraintEstUnPere);
    void Ajouter(uint32_t APlace, TypeDomaine ADomaine, TypeDiagnostic ACauseDiagno,
                 TypeGenreDiagnostic AGenreDiagno, uint32_t ANumeroRessource, uint32_t ANumeroRelationCours);
    // Resource 0 and relation 0 stand for the current articles of their tables; a parent
    // course keeps one diagnostic per resource. Nil when absent and not ACreer.
    TDiagnostic* DiagnosticRessource(uint32_t ANumeroRessource, uint32_t ANumeroRelationCours, bool ACreer);
    TypeDomaine FiltreDomaine(TypeDomaine ADomaine, TypeGenreDomaine AGenreDomaine) const;

    // The course with all its resources, filtered.
    TypeDomaine DomaineTolereCours(uint32_t APlace, TypeGenreDomaine AGenreDomaine) const;
    TypeDomaine DomaineFerieCours(uint32_t APlace, TypeGenreDomaine AGenreDomaine) const;
    TypeDomaine DomaineBloquantCours(uint32_t APlace, TypeGenreDomaine AGenreDomaine) const;
    TypeDomaine DomaineBloquantCours(uint32_t APlace, TypeDomaine AFiltreDomaine) const;
    // The course alone, filtered.
    TypeDomaine DomaineTolereCoursSeul(uint32_t APlace, TypeGenreDomaine AGenreDomaine) const;
    TypeDomaine DomaineProblemeCours(uint32_t APlace, TypeGenreDomaine AGenreDomaine) const;
    // One resource, filtered; empty when it has no diagnostic.
    TypeDomaine DomaineTolere(uint32_t APlace, uint32_t ANumeroRessource, uint32_t ANumeroRelationCours,
                              TypeGenreDomaine AGenreDomaine);
    TypeDomaine DomaineBloquant(uint32_t APlace, uint32_t ANumeroRessource, uint32_t ANumeroRelationCours,
                                TypeGenreDomaine AGenreDomaine);
    TypeDomaine DomaineProbleme(uint32_t APlace, uint32_t ANumeroRessource, uint32_t ANumeroRelationCours,
                                TypeGenreDomaine AGenreDomaine);

    TypeDomaine DomaineParDiagnosticsCours(uint32_t APlace, TypeDiagnostics ARaisons,
                                           TypeDomaine ADomaine) const;
    TypeDiagnostics DiagnosticsCoursParDomaine(uint32_t APlace, TypeDomaine ADomaine) const;
    TypeDomaine DomaineParDiagnosticsRessource(uint32_t APlace, uint32_t ANumeroRessource,
                                               uint32_t ANumeroRelationCours, TypeDiagnostics ARaisons,
                                               TypeDomaine ADomaine);
    TypeDiagnostics DiagnosticsRessourceParDomaine(uint32_t APlace, uint32_t ANumeroRessource,
                                                   uint32_t ANumeroRelationCours, TypeDomaine ADomaine);
    TypeDomaine DomaineParDiagnosticsCumulRessources(uint32_t APlace, TypeDiagnostics ARaisons,
                                                     TypeDomaine ADomaine) const;
    TypeDiagnostics DiagnosticsCumulRessourcesParDomaine(uint32_t APlace, TypeDomaine ADomaine) const;
    TypeDomaine DomaineParDiagnosticsCumulSurDomainePlace(uint32_t APlace, TypeDiagnostics ARaisons,
                                                          TypeDomaine ADomaine) const;
    TypeDiagnostics DiagnosticsCumulSurDomainePlaceParDomaine(uint32_t APlace, TypeDomaine ADomaine) const;

    // The weeks of ADomaineFiltre (1 to 55) in which some place of the week is neither
    // blocked nor a public holiday for the course and its resources other than rooms;
    // then filtered.
    TypeDomaine DomaineUnePlaceLibre(TypeDomaine ADomaineFiltre, TypeGenreDomaine AGenreDomaine) const;

    uint32_t FNombrePlaces;
    bool FCoursContraintEstUnPere = false;
    TypeElementTableDiagno FDiagnosticCours;
    TypeElementTableDiagno FCumulDiagnosticsRessources;
    TypeElementTableDiagno FCumulDiagnosticsRessourcesSansSalle;
    TypeElementTableDiagno FCumulTousDiagnoSurDomaineCours;
    // One diagnostic per (resource, relation), in that order.
    std::map<std::pair<uint32_t, uint32_t>, TypeElementTableDiagno> FTableDiagnosticsRessources;
    TypeDomaine FDomaineCours;
    TypeDomaine FDomainePotentiel;

private:
    TBaseXiOV* Base() const;
    uint32_t NumeroRessourceEffectif(uint32_t ANumeroRessource) const;
    uint32_t NumeroRelationEffectif(uint32_t ANumeroRelationCours) const;

    TBaseXiOV* FBase;
};

// The diagnostic table shared by the whole process, held by the engine's state: the services
// layer makes it with the number of places of the week (replacing any earlier one) and frees
// it; nil in between.
TDiagnostics* DiagnosticsPartages();
TDiagnostics* CreerDiagnosticsPartages(uint32_t ANombrePlaces);
void LibererDiagnosticsPartages();

// The value of a place per week, its impossible weeks, causes and best weeks.
struct TypeValPlace {
    std::array<int32_t, 52> ValInt{};
    TypeDomaine Impossible;
    std::array<TypeDiagnostics, 52> Diagnostics{};
    TypeDomaine MeilleurDomaine;
    bool PlacePossible = false;
};

class TValPlaces {
public:
    explicit TValPlaces(uint32_t ANombrePlaces);

    // Every row zeroed; the evaluated weeks become 1 to 52.
    void Init();

    // Queries answer the empty or zero value for a place beyond the table.
    TypeDomaine DomaineImpossible(uint32_t APlace) const;
    TypeDiagnostics DiagnosticsALaPlace(uint32_t APlace, TypeDomaine ADomaine) const;
    TypeDomaine MeilleurDomaine(uint32_t APlace) const;
    int32_t ValeurPlace(uint32_t APlace, int32_t ASemaine) const;
    bool PlacePossible(uint32_t APlace) const;

    void SetMeilleurDomaine(uint32_t APlace, int32_t ANbSemainesRequises, TypeDomaine AMeilleurDomaine,
                            TypeDomaine ADomaineImpossible);
    // ADiagnostics may be nil.
    void Interdire(uint32_t APlace, TypeDomaine ADomaine, TypeDiagnostic ACauseDiagno,
                   TypeGenreDiagnostic AGenreDiagno, TDiagnostics* ADiagnostics, uint32_t ANumeroRessource,
                   uint32_t ANumeroRelationCours);
    // Adds AValeur to the weeks not yet impossible, saturating; the weeks that reach
    // "impossible" become impossible and are recorded in ADiagnostics.
    void Ponderer(uint32_t APlace, TypeDomaine ADomaine, int32_t AValeur, TypeDiagnostic ACauseDiagno,
                  TypeGenreDiagnostic AGenreDiagno, TDiagnostics* ADiagnostics, uint32_t ANumeroRessource,
                  uint32_t ANumeroRelationCours);
    void IntegrerNouvelleValeur(uint32_t APlace, const TypeIntegerParSemaine& AValeurs, TypeDomaine ADomaine);
    void FusionnerEval(const TEvalRess& AEvalRess, TypeDomaine ADomaine, int32_t ADuree,
                       const TypePonderationsCalculateur& APonderationsCalculateur);

    uint32_t Nombre() const { return uint32_t(FTable.size()); }

    TypeDomaine FDomaineEvaluation;

private:
    TypeValPlace* Ligne(uint32_t APlace) { return APlace < FTable.size() ? &FTable[APlace] : nullptr; }
    const TypeValPlace* Ligne(uint32_t APlace) const {
        return APlace < FTable.size() ? &FTable[APlace] : nullptr;
    }

    std::vector<TypeValPlace> FTable;
};

}  // namespace orv
