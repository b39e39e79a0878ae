/*
 * Describes the constraint kinds in a fixed table and implements the two that cover superposition
 * and occupation peaks. A kind's enum value indexes both the descriptive table and a parallel
 * array of accessors, so the three orders must agree. Each meta-constraint walks the evaluated
 * resources and builds one constraint per matching resource. A constraint first gathers what its
 * cousins contribute, then CalculerDiagnostic reads that state at a coordinate and writes findings
 * to the place diagnostic. Superposition keeps a list of blocking cousins per start, while the
 * peak constraint keeps counts per slot and week.
 */
#include "placement/constraints/FamillesContraintes.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "placement/engine/ContexteEvalCours.h"

namespace orv {

// ---------------------------------------------------------------------------
// The table

namespace {
using DepFam = TypeDependanceCousinage;
using Fam = TypeFamilleContrainte;
using CibFam = TypeCibleFamille;

constexpr TypeDependancesCousinages cFamillesSansCousins{};
constexpr TypeDependancesCousinages cFamillesFixe{DepFam::cFixe};
constexpr TypeDependancesCousinages cFamillesFixeSynchrone{DepFam::cFixe, DepFam::cSynchrone};
// Shared by the table row and TContraintePicOccupation::DependancesGerees, so the description and
// the constraint cannot disagree on the cousin kinds walked.
constexpr TypeDependancesCousinages cFamillesPic{DepFam::cFixe, DepFam::cSynchrone, DepFam::cSynchroneSelf};
constexpr TypeDependancesCousinages cFamillesHorsDomaine{DepFam::cFixe, DepFam::cSynchrone,
                                                         DepFam::cHorsDomaine, DepFam::cHorsDomaineSelf};

// DescriptionFamille reads a row by enum value without looking at its Famille field, so rows must
// stay in enum order. After the symptoms, the three flags are ValeurPlace, Urgence and
// Superposition. An empty symptom set, as for fcValeurPlace and fcSuperposerTD, means that the
// kind reports no finding of its own.
const std::array<TypeDescriptionFamille, cNbFamillesContraintes> cTableFamilles = {{
    {Fam::fcSuperposition,
     "TMetaContrainteSuperposition",
     "TContrainteSuperpositionCours",
     "TContrainteSuperposition",
     CibFam::cfRessourceSuperposition,
     cFamillesFixe,
     {DOccupe, DOccupeVerrouille, DOccupeVerrouilleSouple, DOccupeProtege},
     false,
     true,
     true},
    {Fam::fcPicOccupation,
     "TMetaContraintePicOccupation",
     "TContraintePicOccupation",
     "TContrainteCousins",
     CibFam::cfGroupeSalles,
     cFamillesPic,
     {DGroupeSature},
     false,
     true,
     true},
    {Fam::fcIndispo,
     "TMetaContrainteIndispo",
     "TContrainteIndispoOV",
     "TContrainteIndispo",
     CibFam::cfCoursPuisRessources,
     cFamillesSansCousins,
     {DIndispoCours, DVoeuCours, DIndispoRessource, DVoeuRessource},
     true,
     true,
     false},
    {Fam::fcJourFerie,
     "TMetaContrainteJourFerie",
     "TContrainteJourFerie",
     "TContrainte",
     CibFam::cfCours,
     cFamillesSansCousins,
     {DJourFerie},
     false,
     true,
     false},
    {Fam::fcDemiPension,
     "TMetaContrainteDemiPension",
     "TContrainteDemiPension",
     "TContrainteCousins",
     CibFam::cfRessourceGenre,
     cFamillesFixeSynchrone,
     {DDemiPension},
     false,
     true,
     false},
    {Fam::fcMaxHoraireSemaineMatiere,
     "TMetaContrainteMaxHoraireSemaineMatiere",
     "TContrainteMaxHoraireSemaineMatiere",
     "TContrainteMatiere",
     CibFam::cfRessourceGenre,
     cFamillesFixeSynchrone,
     {DMaxHeureHebdoMatiere},
     false,
     true,
     false},
    {Fam::fcMaxHoraireJourMatiere,
     "TMetaContrainteMaxHoraireJourMatiere",
     "TContrainteMaxHoraireJourMatiere",
     "TContrainteMatiere",
     CibFam::cfRessourceGenre,
     cFamillesFixeSynchrone,
     {DMaxHeureJourMatiere},
     true,
     true,
     false},
    {Fam::fcIncompatibiliteMatiere,
     "TMetaContrainteIncompatibiliteMatiere",
     "TContrainteIncompatibiliteMatiere",
     "TContrainteMatiere",
     CibFam::cfRessourceGenre,
     cFamillesFixeSynchrone,
     {DMatieresIncompatibles},
     false,
     true,
     false},
    {Fam::fcMaxHoraireSemaineRessource,
     "TMetaContrainteMaxHoraireSemaineRessource",
     "TContrainteMaxHoraireSemaineRessource",
     "TContrainteSeuilStd",
     CibFam::cfRessourceGenre,
     cFamillesFixeSynchrone,
     {DMaxHeureHebdoRessource},
     false,
     true,
     false},
    {Fam::fcMaxHoraireJourRessource,
     "TMetaContrainteMaxHoraireJourRessource",
     "TContrainteMaxHoraireJourRessource",
     "TContrainteSeuilStd",
     CibFam::cfRessourceGenre,
     cFamillesFixeSynchrone,
     {DMaxHeureJourRessource},
     false,
     true,
     false},
    {Fam::fcSiteTrajet,
     "TMetaContrainteSiteTrajet",
     "TContrainteSiteTrajet",
     "TContrainteSite",
     CibFam::cfRessourceGenre,
     cFamillesFixeSynchrone,
     {DSitesDureeTrajet},
     false,
     true,
     false},
    {Fam::fcSiteTrajetLong,
     "TMetaContrainteSiteTrajetLong",
     "TContrainteSiteTrajetLong",
     "TContrainteSite",
     CibFam::cfRessourceGenre,
     cFamillesHorsDomaine,
     {DSitesDureeTrajet},
     false,
     true,
     false},
    {Fam::fcSitePauses,
     "TMetaContrainteSitePauses",
     "TContrainteSitePauses",
     "TContrainteSite",
     CibFam::cfRessourceGenre,
     cFamillesFixeSynchrone,
     {DSitesHeureTransition},
     false,
     true,
     false},
    {Fam::fcSiteNbChangements,
     "TMetaContrainteSiteNbChangements",
     "TContrainteSiteNbChangements",
     "TContrainteSite",
     CibFam::cfRessourceGenre,
     cFamillesFixeSynchrone,
     {DSitesNbTransitions},
     false,
     true,
     false},
    {Fam::fcValeurPlace,
     "TMetaContrainteValeurPlace",
     "TContrainteValeurPlace",
     "TContrainteCousins",
     CibFam::cfRessourceGenre,
     cFamillesFixeSynchrone,
     {},
     true,
     false,
     false},
    {Fam::fcSuperposerTD,
     "TMetaContrainteSuperposerTD",
     "TContrainteSuperposerTD",
     "TContrainte",
     CibFam::cfRessourceGenre,
     cFamillesSansCousins,
     {},
     true,
     false,
     false},
    {Fam::fcMaxPresenceAnnuelle,
     "TMetaContrainteMaxPresenceAnnuelle",
     "TContrainteMaxPresenceAnnuelle",
     "TContrainteCousins",
     CibFam::cfRessourceGenre,
     cFamillesHorsDomaine,
     {DMaxJoursAnnuelsRessource},
     false,
     false,
     false},
    {Fam::fcDJT,
     "TMetaContrainteDJT",
     "TContrainteDJT",
     "TContrainteCousins",
     CibFam::cfRessourceGenre,
     cFamillesFixeSynchrone,
     {DMaxJoursTravailles, DMaxDemiJoursTravailles},
     false,
     false,
     false},
    {Fam::fcEspacementCours,
     "TMetaContrainteEspacementCours",
     "TContrainteEspacementCours",
     "TContrainteCousins",
     CibFam::cfRessourceGenre,
     cFamillesFixe,
     {DEspacementCours},
     false,
     true,
     false},
    {Fam::fcRecreation,
     "TMetaContrainteRecreation",
     "TContrainteRecreation",
     "TContrainte",
     CibFam::cfCours,
     cFamillesSansCousins,
     {DPauses},
     false,
     true,
     false},
}};

using TAccesseurMeta = TMetaContrainteClass (*)();
// Parallel to the enum as well: entry i must return the meta-constraint of kind i. An entry
// forgotten at the end would still compile and leave a null pointer, which MetaContrainteFamille
// would then call. Storing functions rather than objects lets each meta-constraint be built at its
// first use, whatever the order of static initialisation.
constexpr TAccesseurMeta cAccesseursFamilles[cNbFamillesContraintes] = {
    &MetaContrainteSuperposition,
    &MetaContraintePicOccupation,
    &MetaContrainteIndispo,
    &MetaContrainteJourFerie,
    &MetaContrainteDemiPension,
    &MetaContrainteMaxHoraireSemaineMatiere,
    &MetaContrainteMaxHoraireJourMatiere,
    &MetaContrainteIncompatibiliteMatiere,
    &MetaContrainteMaxHoraireSemaineRessource,
    &MetaContrainteMaxHoraireJourRessource,
    &MetaContrainteSiteTrajet,
    &MetaContrainteSiteTrajetLong,
    &MetaContrainteSitePauses,
    &MetaContrainteSiteNbChangements,
    &MetaContrainteValeurPlace,
    &MetaContrainteSuperposerTD,
    &MetaContrainteMaxPresenceAnnuelle,
    &MetaContrainteDJT,
    &MetaContrainteEspacementCours,
    &MetaContrainteRecreation,
};
}  // namespace

const std::array<TypeDescriptionFamille, cNbFamillesContraintes>& TableFamillesContraintes() {
    return cTableFamilles;
}

// The value must be one of the enumerators, as the index is not checked. The reference stays valid
// for the life of the process.
const TypeDescriptionFamille& DescriptionFamille(TypeFamilleContrainte AFamille) {
    return cTableFamilles[size_t(AFamille)];
}

TMetaContrainteClass MetaContrainteFamille(TypeFamilleContrainte AFamille) {
    return cAccesseursFamilles[size_t(AFamille)]();
}

// Identity is by address, which works because an accessor returns the same static object at each
// call. A null AMeta matches nothing, and AFamille is left untouched when the answer is false.
bool FamilleDeMetaContrainte(TMetaContrainteClass AMeta, TypeFamilleContrainte& AFamille) {
    for (int32_t i = 0; i < cNbFamillesContraintes; ++i)
        if (AMeta && cAccesseursFamilles[i]() == AMeta) {
            AFamille = TypeFamilleContrainte(i);
            return true;
        }
    return false;
}

TMetaContrainteClass MetaContrainteSuperposition() {
    // A function-local static is built once, at the first call, even when several threads arrive
    // together. FamilleDeMetaContrainte relies on its address not changing.
    static const TMetaContrainteSuperposition cMeta;
    return &cMeta;
}

TMetaContrainteClass MetaContraintePicOccupation() {
    static const TMetaContraintePicOccupation cMeta;
    return &cMeta;
}

// ---------------------------------------------------------------------------
// Superposition

void TContrainteSuperposition::ContribuerCousinageFixe(TCousinage* ACousinage) {
    TypeParcoursGrille parcours;
    // The range depends on both durations. For a cousin at slot 10 lasting 2 slots and an
    // evaluated course of 3, the overlapping starts are 8 to 11: a start at 7 ends before slot 10,
    // and a start at 12 comes after the cousin.
    parcours.Init(FContexte->FGrilleEval.PlageTouchee(ACousinage->CoordCousin, ACousinage->DureeCousin,
                                                      FContexte->FDureeEvaluee));
    while (parcours.MoveNext()) {
        // Recorded twice on purpose: the context gets the course number and weeks for its direct
        // blockers, and the place gets the cousin itself, which CalculerDiagnostic later reads
        // back.
        FContexte->AjouterGenantDirect(parcours.Courant(), ACousinage->NumeroCousin,
                                       ACousinage->DomaineCousinage);
        TypeDomaine semaines;
        AjouterCousinGenant(parcours.Courant(), ACousinage, semaines);
    }
}

void TContrainteSuperposition::CalculerDiagnostic(const TypeCoordGrille& ACoord,
                                                  TDiagnosticPlace* ADiagCible) {
    // Without direct blockers in the context, or with no week to diagnose, there is nothing to
    // report and the place list is not walked.
    if (!FContexte->FGenantsDirects || ADiagCible->DomaineDiag().EstVide()) return;
    for (const TInfoPlace* info = FGenantsParPlace->GetInfo(ACoord); info; info = info->FInfoSuivante) {
        if (!info->Concerne(ADiagCible->DomaineDiag())) continue;
        // Reference carries the cousin that ContribuerCousinageFixe recorded, so the list must
        // hold nothing but cousins for this cast to be valid.
        const auto* cousinage = reinterpret_cast<const TCousinage*>(info->Reference);
        ADiagCible->AjouterCousinage(SymptomeCousin(cousinage), *cousinage);
    }
}

TypeSymptome TContrainteSuperpositionCours::SymptomeCousin(const TCousinage* ACousinage) const {
    // The cast requires cousins of the course context. The lock is tested before the protection,
    // so a protected cousin in state Impose is reported as DOccupeVerrouille and not as
    // DOccupeProtege.
    const auto* cousinage = static_cast<const TCousinageOV*>(ACousinage);
    switch (cousinage->FContenuCours.Etat) {
        case Impose:
            return DOccupeVerrouille;
        case TjsPose:
            return DOccupeVerrouilleSouple;
        default:
            return cousinage->FCousinProtege ? DOccupeProtege : DOccupe;
    }
}

TypeListeContraintes TMetaContrainteSuperposition::GenererContraintes(TContexteEval* AContexte) const {
    TypeListeContraintes liste;
    int32_t nombre = 0;
    for (TRessourceEvaluee* ressource : AContexte->FRessourcesEvaluees)
        if (ressource->GetCategorie() == TypeCategorieCousinage::cParSuperposition)
            AjouterALaListe(std::make_unique<TContrainteSuperpositionCours>(AContexte, ressource), liste,
                            nombre);
    // nombre counts the constraints added, and the list is cut to that length before it is handed
    // over.
    liste.resize(size_t(nombre));
    return liste;
}

// ---------------------------------------------------------------------------
// Occupation peak

TContraintePicOccupation::TContraintePicOccupation(TContexteEval* AContexte, TRessourceEvaluee* ARessource)
    : TContrainteCousins(AContexte, ARessource),
      FOccupationSynchrone(nullptr),
      FCumulsAux(TCumuls::CreateSansDetails(2, ARessource)) {
    // Set in the body because FCumulsAux is declared after this pointer and so does not exist yet
    // when the pointer is initialised. The pointer owns nothing and lives as long as FCumulsAux.
    FOccupationSynchrone = FCumulsAux->GetOrCreateCumul(0);
}

TContraintePicOccupation::~TContraintePicOccupation() = default;

TypeDependancesCousinages TContraintePicOccupation::DependancesGerees() const {
    return cFamillesPic;
}

bool TContraintePicOccupation::AccepterCousinage(TCousinage* ACousinage,
                                                 TypeDependanceCousinage ADependance) {
    // Synchronous cousins add to a count that has no slot, so their position does not matter. A
    // fixed cousin is counted slot by slot in the master grid and must therefore lie in it.
    if (!TContrainteCousins::AccepterCousinage(ACousinage, ADependance)) return false;
    return ADependance == TypeDependanceCousinage::cSynchrone ||
           ADependance == TypeDependanceCousinage::cSynchroneSelf || CousinDansGrille(ACousinage);
}

void TContraintePicOccupation::ContribuerCousinageFixe(TCousinage* ACousinage) {
    // Details are kept here, unlike in FCumulsAux, since findings name the fixed cousins. A null
    // FOccupation means that no fixed cousin has contributed.
    if (!FOccupation) FOccupation = std::make_unique<TCumulParPlace>(FContexte->GrilleMaster(), FRessource);
    TypeParcoursGrille parcours;
    // A duration of 1 reduces the range to the slots the cousin itself occupies: at slot 10 for 2
    // slots, it counts at 10 and 11.
    parcours.Init(
        FContexte->GrilleMaster().PlageTouchee(ACousinage->CoordCousin, ACousinage->DureeCousin, 1));
    while (parcours.MoveNext())
        FOccupation->IncrementerCumul(parcours.Courant(), ACousinage, ACousinage->DomaineCousinage, 1);
}

void TContraintePicOccupation::ContribuerCousinageSynchrone(TCousinage* ACousinage) {
    // One count stands for all the slots and is added to each of them during the diagnosis. It
    // keeps no detail, so synchronous cousins raise the count without being named.
    FCumulsAux->IncrementerCumul(0, ACousinage, ACousinage->DomaineCousinage, 1);
}

namespace {
// A saturation finding being built over consecutive slots, with the fixed cousins that fill
// the group in its weeks.
struct TypePicEnAttente {
    bool Actif = false;
    TypeDomaine Semaines;
    std::vector<std::pair<const TCousinage*, TypeDomaine>> Genants;

    // Keeps one entry per cousin number and merges its weeks. With weeks 3 to 6 pending, a cousin
    // present in weeks 1 to 4 at two successive slots ends as a single entry for weeks 3 and 4. A
    // null cumul, meaning no fixed cousin at the slot, adds nothing.
    void AjouterGenants(const TCumul* ACumul) {
        if (!ACumul) return;
        for (const TDetailCumul* d = ACumul->RefPremierDetail; d; d = d->DetailSuivant) {
            const TypeDomaine semaines = d->Domaine * Semaines;
            if (semaines.EstVide() || !d->Cousinage) continue;
            bool connu = false;
            for (auto& g : Genants)
                if (g.first->NumeroCousin == d->Cousinage->NumeroCousin) {
                    g.second = g.second + semaines;
                    connu = true;
                }
            if (!connu) Genants.emplace_back(d->Cousinage, semaines);
        }
    }
};
}  // namespace

void TContraintePicOccupation::CalculerDiagnostic(const TypeCoordGrille& ACoord,
                                                  TDiagnosticPlace* ADiagCible) {
    const TypeDomaine diag = ADiagCible->DomaineDiag();
    if (diag.EstVide()) return;
    const int32_t seuil = Seuil();
    const TypeHoraire dernier = FContexte->GrilleMaster().FCoordFin.Horaire;
    TCumul* travail = FCumulsAux->GetOrCreateCumul(1);
    TypePicEnAttente attente;
    // Writes the pending finding, if there is one, then clears it so that the next run starts
    // without the previous weeks or blockers. Blockers are attached only when the diagnostic asks
    // for them for this symptom.
    auto publier = [&] {
        if (!attente.Actif) return;
        TypeElementDiagnostic element;
        element.InitPourRessource(DGroupeSature, FRessource, attente.Semaines);
        const int32_t indice = ADiagCible->Ajouter(element);
        if (ADiagCible->RenseignerGenants(DGroupeSature))
            for (const auto& g : attente.Genants)
                ADiagCible->AjouterGenant(indice, g.first->NumeroCousin, g.second, 1);
        attente = TypePicEnAttente();
    };
    // The walk covers the slots the course would occupy from ACoord, and stops at the last slot of
    // the day.
    for (int32_t k = 0; k < FContexte->FDureeEvaluee && ACoord.Horaire + k <= dernier; ++k) {
        const TypeCoordGrille coord = TypeCoordGrille::Creer(ACoord.Jour, ACoord.Horaire + k);
        // The work copy is reset at each slot, because the fixed counts are added into it and the
        // synchronous count must stay intact for the next slot.
        travail->SetCumul(*FOccupationSynchrone);
        const TCumul* fixe = FOccupation ? FOccupation->GetCumul(coord) : nullptr;
        if (fixe) {
            for (int w = 1; w <= 52; ++w) {
                if (!diag.Contient(unsigned(w)) || fixe->CumulParSemaine[w] == 0) continue;
                // These direct writes bypass Incrementer, so the weeks and the maximum have to be
                // kept in step by hand; the threshold test below reads the maximum.
                travail->CumulParSemaine[w] += fixe->CumulParSemaine[w];
                travail->Domaine.AjouterSemaine(unsigned(w));
                travail->CumulMax = std::max(travail->CumulMax, travail->CumulParSemaine[w]);
            }
        }
        // The test is strict: a group of 3 rooms accepts a count of 3 and saturates at 4. The
        // maximum may come from a synchronous week that is not being diagnosed, so it only serves
        // as a quick filter, and the weeks are then computed within diag.
        if (travail->CumulMax > seuil) {
            const TypeDomaine sature = travail->DomaineDepassantSeuil(seuil, diag);
            // A change of saturated weeks closes the run. If three slots saturate weeks {5}, {5}
            // and {5, 6}, the third publishes {5} and opens {5, 6}, giving two findings in all.
            if (!sature.EstVide() && !(attente.Actif && sature == attente.Semaines)) {
                publier();
                attente.Actif = true;
                attente.Semaines = sature;
            }
            if (attente.Actif && sature == attente.Semaines) attente.AjouterGenants(fixe);
        } else {
            publier();
        }
    }
    // A run that reaches the last slot has met no change to close it, so it is published here.
    publier();
}

int32_t TContraintePicOccupation::Seuil() const {
    // The cast holds because GenererContraintes builds this constraint only for resources that
    // answer EstGroupeSalles.
    return static_cast<const TRessourceEvalueeOV*>(FRessource)->FContenu.NombreSalles;
}

TypeListeContraintes TMetaContraintePicOccupation::GenererContraintes(TContexteEval* AContexte) const {
    TypeListeContraintes liste;
    int32_t nombre = 0;
    for (TRessourceEvaluee* ressource : AContexte->FRessourcesEvaluees)
        if (ressource->GetCategorie() == TypeCategorieCousinage::cParOccurrences &&
            static_cast<const TRessourceEvalueeOV*>(ressource)->EstGroupeSalles())
            AjouterALaListe(std::make_unique<TContraintePicOccupation>(AContexte, ressource), liste, nombre);
    liste.resize(size_t(nombre));
    return liste;
}

}  // namespace orv
