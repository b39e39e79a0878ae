// The course-level verification of a planning base: one shared state (there is one
// verification at a time), the causes of repair it records on courses, resources and the
// base, the field correctors, and the passes over courses, relations, availabilities and
// resources. Repairs that touch more than one field or other tables go through the
// services registered on the base, so that they follow a client's rules; a refused or
// missing service leaves the defect recorded and the run goes on.
//
// Every service call of the server runs on the main thread, serialised by the call
// pipeline, and the passes run inside one such call: the state needs no lock. A
// single-course check asked while a whole-base run is in progress answers at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/planning/CausesReparation.h"
#include "model/planning/Cours.h"
#include "model/planning/GenreVerification.h"

namespace orv {

class TBaseXiOV;
class TParametresTemps;
class TParcoursPlanning;
class TXiCours;
class TXiRelationCours;
class TXiRelationParenteCours;
class TXiRessource;
struct IProgression;

struct TEtatVerificationCours {
    bool VerificationComplete = false;  // a whole-base run
    bool ReparationActive = false;      // defects are corrected
    bool PoursuivreSurErreur = false;   // the passes go on after a defect
    TypeCausesReparation CausesTrouvees;
    TypeEnsembleCardinal* CoursRepares = nullptr;  // none outside a whole-base run
    bool VerificationEnCours = false;              // a whole-base run is in progress

    // ReparationActive and PoursuivreSurErreur from the mode; VerificationComplete set.
    void AppliquerGenre(TypeGenreVerification AGenre);
    // True when the passes must stop: not going on after a defect, and one was found.
    bool ArretDemande() const { return !PoursuivreSurErreur && !CausesTrouvees.EstVide(); }
};

// The module's one state.
TEtatVerificationCours& EtatVerificationCours();

// The causes that do not list a course in CoursRepares, by the course's mobility.
bool CauseSilencieuse(TypeCauseReparation ACause, bool ACoursMobile);

// The verifier of one base, over the module state. Cheap to make: it only finds tables.
class TPassesVerificationCours {
public:
    explicit TPassesVerificationCours(TBaseXiOV& ABase);
    ~TPassesVerificationCours();
    TPassesVerificationCours(const TPassesVerificationCours&) = delete;
    TPassesVerificationCours& operator=(const TPassesVerificationCours&) = delete;

    TEtatVerificationCours& Etat() const { return FEtat; }

    // --- recording causes ---

    // On a course, in every mode: the course holds the cause (written back) and, when
    // AListable and the state allows it, its number (its parent's for a child) joins
    // CoursRepares.
    void SignalerCauseCours(TypeCauseReparation ACause, uint32_t ACours, bool AListable = true);
    // On a resource; answers whether the write succeeded.
    bool SignalerCauseRessource(TypeCauseReparation ACause, uint32_t ARessource);
    void SignalerCauseBase(TypeCauseReparation ACause);

    // Writes a record over its row; False, without raising, when the table refuses.
    bool EcrireCours(uint32_t ACours, const TypeCours& ARecord);
    bool EcrireRessource(uint32_t ARessource, const TypeRessource& ARecord);

    // --- field correctors: compare, record the cause when different, and with repair
    //     write the new value ---
    void CorrigerParente(uint32_t ACours, TypeParenteCours AParente);
    void CorrigerDuree(uint32_t ACours, int32_t ADuree);
    void CorrigerEtat(uint32_t ACours, TypeEtatCours AEtat);
    void CorrigerPlace(uint32_t ACours, int32_t APlace);
    void CorrigerDomaineCours(uint32_t ACours, TypeDomaine ADomaine);
    void CorrigerDomainePotentiel(uint32_t ACours, TypeDomaine ADomaine);
    void CorrigerNombreSemaines(uint32_t ACours, int32_t ANombre);
    void CorrigerFractionnement(uint32_t ACours, TypeGenreFractionnement AFractionnement);
    void CorrigerMobilite(uint32_t ACours, bool AMobile);
    void CorrigerProtection(uint32_t ACours, TypeProtectionAcces AProtection, uint32_t AProprietaire);
    void CorrigerCompactabilite(uint32_t ACours, TypeEnsembleCompactabilite AEnsemble);
    // Always records CompactageInvalide; with repair compacts through the course service
    // and answers the resulting course (ACours otherwise).
    uint32_t CorrigerCompactage(uint32_t ACours);
    // The relation's new weeks: an unacceptable set deletes it, another is set.
    void CorrigerDomaineRelation(uint32_t ARelation, TypeDomaine ADomaine);

    // --- passes, in their order ---
    void CorrigerPlaceDemiJournee();                        // 1
    void ViderCausesDesCours();                             // 2
    void CorrigerRelationsFamilles();                       // 3
    void CorrigerBornesDisponibilites();                    // 4
    bool VerifierChevauchementsDisponibilitesCours();       // 5
    bool VerifierChevauchementsDisponibilitesRessources();  // 6
    void VerifierLesCours();                                // 7
    void VerifierRelationsEntreRessources();                // 8
    void VerifierLesRessources();                           // 9
    void VerifierLiensEntreParties();                       // 10
    void VerifierSuperpositions();                          // 11
    // All passes on the base with the state as the caller set it.
    void VerifierCoursDeLaBase();

    // The checks of one course (pass 7). A course with `epLocale` persistence is left.
    void VerifierCoherenceCours(uint32_t ACours);
    // The course check with the given repair flag, from a clean state; True when no
    // defect was found; True at once while a whole-base run is in progress.
    bool VerifierCoursCourant(uint32_t ACours, bool AReparer);
    // The conflicts of one course that is not a parent: a class and its parts, or linked
    // parts, sharing weeks of the course; a placed course whose resource is taken by
    // another course. The conflicts found join the two sets; with repair the overlaps
    // are taken off the parts' relations and a course in conflict is taken off the grid.
    // Answers the course that stands for it afterwards (the course taken off the grid).
    uint32_t VerifierSuperpositionsCours(uint32_t ACours, TypeEnsembleCardinal& ACoursEnConflit,
                                         TypeEnsembleCardinal& ARelationsEnConflit);
    // The course-resource relations of one course (duplicates, groups, weeks).
    void VerifierRelationsDuCours(uint32_t ACours);
    // The weeks of every course and of its relations brought back within the year and
    // the course's own weeks, with repair (the placement engine's repair after reading).
    void ReparerSemainesDesCours();

private:
    struct TAccumulateurFils;
    // The lists the checks fill, handed from one verifier to the next on a thread: the
    // course service checks a course after every creation and grouping.
    struct TTampons;
    static std::unique_ptr<TTampons>& TamponsLibres();

    int32_t NombrePlaces() const;
    int32_t PlacesParJour() const;
    int32_t PlacesParHeure() const;
    bool Existe(uint32_t ACours) const;
    TypeCours Cours(uint32_t ACours) const;
    std::vector<uint32_t> Fils(uint32_t APere) const;
    uint32_t Pere(uint32_t AFils) const;
    // The course's row as it stands; requires Existe(ACours). Valid until the next write.
    const TypeCours& CoursLu(uint32_t ACours) const;
    // Compares a field and corrects it (see the correctors above). A template: the checks
    // of one course run it a dozen times, mostly finding the field right.
    template <class FEgal, class FAffecter>
    void Corriger(uint32_t ACours, TypeCauseReparation ACause, FEgal&& AEgal, FAffecter&& AAffecter);
    void VerifierLiensParente(uint32_t ACours);
    void TraiterCoursSansSemaines(uint32_t ACours);
    void VerifierPlace(uint32_t ACours, TypeEtatCours* AEtatPorte);
    void VerifierSemainesCoursSimple(uint32_t ACours);
    void AccumulerSemainesFils(uint32_t AFils, TAccumulateurFils& A);
    void DeriverSemainesPere(uint32_t APere);
    // ARelations: the course's relations as they stand.
    void VerifierDoublonsRelations(uint32_t ACours, const std::vector<uint32_t>& ARelations);
    void VerifierCompactabiliteFamille(uint32_t APere);
    void SupprimerCoursParReparation(uint32_t ACours);
    void EnleverProtectionsSalleSansProprietaire(uint32_t ASalle);
    // The resources the course has relations with, each once, ascending.
    std::vector<uint32_t> RessourcesDuCours(uint32_t ACours) const;
    template <class D, class X>
    bool VerifierChevauchements(X* ATable, uint32_t D::*AProprietaire);
    // The call the verification runs in, on its base (a service's, or an entry point's of
    // the server's own work): its repairs go through the services on its behalf.
    const TContexteAppel& Appel() const;

    TBaseXiOV& FBase;
    TEtatVerificationCours& FEtat;
    TParametresTemps* FTemps;
    TXiCours* FCours;
    TXiRelationCours* FRelations;
    TXiRelationParenteCours* FParente;
    TXiRessource* FRessources;
    // The walker the course checks position on a course; made when first needed.
    std::unique_ptr<TParcoursPlanning> FParcours;
    std::unique_ptr<TTampons> FTampons;
    TParcoursPlanning& Parcours();
};

// The course check the course service runs after creating or regrouping: without repair,
// the cursor's course left where it was; True when no defect was found, or the course
// does not exist, or a whole-base run is in progress.
bool VerifierUnCours(TBaseXiOV& ABase, uint32_t ACours);

// The relations of one course checked and mended (duplicates, groups, weeks), as the
// course service asks after copying a course; nothing while a whole-base run is in
// progress. The state is left as it was.
void ReparerRelationsCours(TBaseXiOV& ABase, uint32_t ACours);

// The repair of the courses placed outside their weeks that the reading of some older
// bases runs: the weeks checks of the course verification, with repair, on every course
// (a simple course's weeks, a parent's derived from its children's) and the weeks of
// every relation of a course that is not a parent cut to the course's potential weeks (a
// relation left without a week is deleted). Causes are written on the courses as a
// verification writes them; no course is listed. The state is left as it was.
void ReparerCoursHorsSemaines(TBaseXiOV& ABase);

// A whole-base run of the passes in a mode, as the verification service frames it: the
// state set from the mode, the repaired courses collected into ACoursRepares (when
// given), then put back. True when a defect was found.
bool VerifierCoursBaseEnMode(TBaseXiOV& ABase, TypeGenreVerification AGenre,
                             TypeEnsembleCardinal* ACoursRepares);

// The client side of a whole-base verification: the wait window through AProgression
// (none: not shown) while AVerifierBase, the remote call, runs; any exception answers
// False. With students managed in ABase (the client's copy; nil: none), the student
// groups of every class are then checked (without repair: a pair of parts sharing
// students without a link is a defect) or brought into conformity (with repair: a change
// is a defect found). True when defects were found.
bool LancerVerificationBase(
    TypeGenreVerification AGenre, IProgression* AProgression, TypeEnsembleCardinal* ACoursRepares,
    const std::function<bool(TypeGenreVerification, TCardinalDynArray&)>& AVerifierBase,
    TBaseXiOV* ABase = nullptr);

}  // namespace orv
