#include "placement/constraints/FamillesContraintes.h"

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
constexpr TypeDependancesCousinages cFamillesPic{DepFam::cFixe, DepFam::cSynchrone, DepFam::cSynchroneSelf};
constexpr TypeDependancesCousinages cFamillesHorsDomaine{DepFam::cFixe, DepFam::cSynchrone, DepFam::cHorsDomaine,
                                                         DepFam::cHorsDomaineSelf};

const std::array<TypeDescriptionFamille, cNbFamillesContraintes> cTableFamilles = {{
    {Fam::fcSuperposition, "TMetaContrainteSuperposition", "TContrainteSuperpositionCours",
     "TContrainteSuperposition", CibFam::cfRessourceSuperposition, cFamillesFixe,
     {DOccupe, DOccupeVerrouille, DOccupeVerrouilleSouple, DOccupeProtege}, false, true, true},
    {Fam::fcPicOccupation, "TMetaContraintePicOccupation", "TContraintePicOccupation", "TContrainteCousins",
     CibFam::cfGroupeSalles, cFamillesPic, {DGroupeSature}, false, true, true},
    {Fam::fcIndispo, "TMetaContrainteIndispo", "TContrainteIndispoOV", "TContrainteIndispo",
     CibFam::cfCoursPuisRessources, cFamillesSansCousins, {DIndispoCours, DVoeuCours, DIndispoRessource, DVoeuRessource},
     true, true, false},
    {Fam::fcJourFerie, "TMetaContrainteJourFerie", "TContrainteJourFerie", "TContrainte", CibFam::cfCours,
     cFamillesSansCousins, {DJourFerie}, false, true, false},
    {Fam::fcDemiPension, "TMetaContrainteDemiPension", "TContrainteDemiPension", "TContrainteCousins",
     CibFam::cfRessourceGenre, cFamillesFixeSynchrone, {DDemiPension}, false, true, false},
    {Fam::fcMaxHoraireSemaineMatiere, "TMetaContrainteMaxHoraireSemaineMatiere",
     "TContrainteMaxHoraireSemaineMatiere", "TContrainteMatiere", CibFam::cfRessourceGenre, cFamillesFixeSynchrone,
     {DMaxHeureHebdoMatiere}, false, true, false},
    {Fam::fcMaxHoraireJourMatiere, "TMetaContrainteMaxHoraireJourMatiere", "TContrainteMaxHoraireJourMatiere",
     "TContrainteMatiere", CibFam::cfRessourceGenre, cFamillesFixeSynchrone, {DMaxHeureJourMatiere}, true, true,
     false},
    {Fam::fcIncompatibiliteMatiere, "TMetaContrainteIncompatibiliteMatiere", "TContrainteIncompatibiliteMatiere",
     "TContrainteMatiere", CibFam::cfRessourceGenre, cFamillesFixeSynchrone, {DMatieresIncompatibles}, false, true,
     false},
    {Fam::fcMaxHoraireSemaineRessource, "TMetaContrainteMaxHoraireSemaineRessource",
     "TContrainteMaxHoraireSemaineRessource", "TContrainteSeuilStd", CibFam::cfRessourceGenre, cFamillesFixeSynchrone,
     {DMaxHeureHebdoRessource}, false, true, false},
    {Fam::fcMaxHoraireJourRessource, "TMetaContrainteMaxHoraireJourRessource",
     "TContrainteMaxHoraireJourRessource", "TContrainteSeuilStd", CibFam::cfRessourceGenre, cFamillesFixeSynchrone,
     {DMaxHeureJourRessource}, false, true, false},
    {Fam::fcSiteTrajet, "TMetaContrainteSiteTrajet", "TContrainteSiteTrajet", "TContrainteSite",
     CibFam::cfRessourceGenre, cFamillesFixeSynchrone, {DSitesDureeTrajet}, false, true, false},
    {Fam::fcSiteTrajetLong, "TMetaContrainteSiteTrajetLong", "TContrainteSiteTrajetLong", "TContrainteSite",
     CibFam::cfRessourceGenre, cFamillesHorsDomaine, {DSitesDureeTrajet}, false, true, false},
    {Fam::fcSitePauses, "TMetaContrainteSitePauses", "TContrainteSitePauses", "TContrainteSite",
     CibFam::cfRessourceGenre, cFamillesFixeSynchrone, {DSitesHeureTransition}, false, true, false},
    {Fam::fcSiteNbChangements, "TMetaContrainteSiteNbChangements", "TContrainteSiteNbChangements",
     "TContrainteSite", CibFam::cfRessourceGenre, cFamillesFixeSynchrone, {DSitesNbTransitions}, false, true, false},
    {Fam::fcValeurPlace, "TMetaContrainteValeurPlace", "TContrainteValeurPlace", "TContrainteCousins",
     CibFam::cfRessourceGenre, cFamillesFixeSynchrone, {}, true, false, false},
    {Fam::fcSuperposerTD, "TMetaContrainteSuperposerTD", "TContrainteSuperposerTD", "TContrainte",
     CibFam::cfRessourceGenre, cFamillesSansCousins, {}, true, false, false},
    {Fam::fcMaxPresenceAnnuelle, "TMetaContrainteMaxPresenceAnnuelle", "TContrainteMaxPresenceAnnuelle",
     "TContrainteCousins", CibFam::cfRessourceGenre, cFamillesHorsDomaine, {DMaxJoursAnnuelsRessource}, false, false,
     false},
    {Fam::fcDJT, "TMetaContrainteDJT", "TContrainteDJT", "TContrainteCousins", CibFam::cfRessourceGenre,
     cFamillesFixeSynchrone, {DMaxJoursTravailles, DMaxDemiJoursTravailles}, false, false, false},
    {Fam::fcEspacementCours, "TMetaContrainteEspacementCours", "TContrainteEspacementCours", "TContrainteCousins",
     CibFam::cfRessourceGenre, cFamillesFixe, {DEspacementCours}, false, true, false},
    {Fam::fcRecreation, "TMetaContrainteRecreation", "TContrainteRecreation", "TContrainte", CibFam::cfCours,
     cFamillesSansCousins, {DPauses}, false, true, false},
}};

using TAccesseurMeta = TMetaContrainteClass (*)();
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

const TypeDescriptionFamille& DescriptionFamille(TypeFamilleContrainte AFamille) {
    return cTableFamilles[size_t(AFamille)];
}

TMetaContrainteClass MetaContrainteFamille(TypeFamilleContrainte AFamille) {
    return cAccesseursFamilles[size_t(AFamille)]();
}

bool FamilleDeMetaContrainte(TMetaContrainteClass AMeta, TypeFamilleContrainte& AFamille) {
    for (int32_t i = 0; i < cNbFamillesContraintes; ++i)
        if (AMeta && cAccesseursFamilles[i]() == AMeta) {
            AFamille = TypeFamilleContrainte(i);
            return true;
        }
    return false;
}

TMetaContrainteClass MetaContrainteSuperposition() {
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
    (void)ACousinage;
}

void TContrainteSuperposition::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) {
    (void)ACoord;
    (void)ADiagCible;
}

TypeSymptome TContrainteSuperpositionCours::SymptomeCousin(const TCousinage* ACousinage) const {
    (void)ACousinage;
    return DOccupe;
}

TypeListeContraintes TMetaContrainteSuperposition::GenererContraintes(TContexteEval* AContexte) const {
    (void)AContexte;
    return {};
}

// ---------------------------------------------------------------------------
// Occupation peak

TContraintePicOccupation::TContraintePicOccupation(TContexteEval* AContexte, TRessourceEvaluee* ARessource)
    : TContrainteCousins(AContexte, ARessource),
      FOccupationSynchrone(nullptr),
      FCumulsAux(TCumuls::CreateSansDetails(2, ARessource)) {
    FOccupationSynchrone = FCumulsAux->GetOrCreateCumul(0);
}

TContraintePicOccupation::~TContraintePicOccupation() = default;

TypeDependancesCousinages TContraintePicOccupation::DependancesGerees() const {
    return cFamillesPic;
}

bool TContraintePicOccupation::AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) {
    return TContrainteCousins::AccepterCousinage(ACousinage, ADependance);
}

void TContraintePicOccupation::ContribuerCousinageFixe(TCousinage* ACousinage) {
    (void)ACousinage;
}

void TContraintePicOccupation::ContribuerCousinageSynchrone(TCousinage* ACousinage) {
    (void)ACousinage;
}

void TContraintePicOccupation::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) {
    (void)ACoord;
    (void)ADiagCible;
}

int32_t TContraintePicOccupation::Seuil() const {
    return 0;
}

TypeListeContraintes TMetaContraintePicOccupation::GenererContraintes(TContexteEval* AContexte) const {
    (void)AContexte;
    return {};
}

}  // namespace orv
