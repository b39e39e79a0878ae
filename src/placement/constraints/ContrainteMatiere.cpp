/*
 * Limits hours per week or day and keeps incompatible subjects apart by adding up the courses that
 * share a resource with the course being placed. The meta-constraints look at the evaluated course
 * and its resources and build a constraint where a limit applies. Each constraint then filters the
 * cousins, says on which places they weigh and gives a threshold, while the counting and the
 * diagnosis stay in TContrainteSeuilStd. The thresholds already have the evaluated course's
 * duration taken off. The daily subject constraint also fills a repulsion table during the
 * contributions, which CalculerValeur reads later.
 */
#include "placement/constraints/ContrainteMatiere.h"

#include "model/planning/Matiere.h"
#include "model/schema/BaseXiOV.h"
#include "placement/constraints/FamillesContraintes.h"
#include "placement/engine/ContexteEvalCours.h"
#include "placement/engine/DiagnosticPlaceCours.h"

namespace orv {

namespace {

// Teachers are left out on purpose: the subject limits hold for classes, groups and options, and
// GenererMaxRessource adds teachers by its own test.
bool EstPromotionMatiere(TypeGenreRessource AGenre) {
    return AGenre == TypeGenreRessource::Classe || AGenre == TypeGenreRessource::TD ||
           AGenre == TypeGenreRessource::Option;
}

// Gives null when the base or its subjects are absent, when the course has no subject (number 0)
// or when the number no longer exists. The existence test must come before
// GetPointeurArticleExistant, which is asked for existing records. Callers read null as "no
// maximum".
const TypeMatiere* MatiereDuCoursEvalue(TContexteEval* AContexte) {
    auto* contexte = static_cast<TContexteEvalCours*>(AContexte);
    TBaseXiOV* base = contexte->Base();
    auto* matieres = base ? base->Objet<TXiMatiere>() : nullptr;
    const uint32_t numero = contexte->FContenuCoursEvalue.NumeroMatiere;
    if (!matieres || !numero || !matieres->ArticleExiste(numero)) return nullptr;
    return matieres->GetPointeurArticleExistant(numero);
}

// The cast is unchecked, so the evaluated resources of these constraints must be
// TRessourceEvalueeOV objects. The reference points into the resource and is valid as long as the
// resource is.
const TypeRessource& ContenuRessourceMatiere(TRessourceEvaluee* ARessource) {
    return static_cast<TRessourceEvalueeOV*>(ARessource)->FContenu;
}

TypeGrille GrilleEvalMatiere(TContexteEval* AContexte) {
    return AContexte->FGrilleEval;
}

// For a teacher, group or option the answer is true whatever the cousin. For a class, a cousin
// without a resource is refused, as its kind cannot be read.
bool RegleClasseMatiere(TRessourceEvaluee* ARessource, TCousinage* ACousinage) {
    // A class counts its own courses, not those of its groups and options.
    if (ContenuRessourceMatiere(ARessource).Genre != TypeGenreRessource::Classe) return true;
    const TRessourceOV* cousine = static_cast<TCousinageOV*>(ACousinage)->RessourceCousineOV();
    return cousine && cousine->FContenu.Genre == TypeGenreRessource::Classe;
}

// The two resource kinds: teachers, classes, groups and options with a maximum above 0.
template <class C>
TypeListeContraintes GenererMaxRessource(TContexteEval* AContexte, int32_t TypeRessource::*AMaximum) {
    // AMaximum selects the field to test, so the weekly and daily kinds share this loop.
    // AjouterALaListe works with both the list and nombre, and the final resize leaves exactly
    // nombre entries.
    TypeListeContraintes liste;
    int32_t nombre = 0;
    for (TRessourceEvaluee* r : AContexte->FRessourcesEvaluees) {
        if (r->GetCategorie() != TypeCategorieCousinage::cParSuperposition) continue;
        const TypeRessource& contenu = ContenuRessourceMatiere(r);
        if (contenu.Genre != TypeGenreRessource::Professeur && !EstPromotionMatiere(contenu.Genre)) continue;
        // A maximum of 0 means no limit. Building the constraint anyway would give a negative
        // threshold, which the diagnosis treats as 0, and so any counted cousin would be reported.
        if (contenu.*AMaximum > 0)
            TMetaContrainte::AjouterALaListe(std::make_unique<C>(AContexte, r), liste, nombre);
    }
    liste.resize(size_t(nombre));
    return liste;
}

}  // namespace

// The static object is built at the first call and lives until the program ends, so the address
// returned is the same at each call and can be kept. The four functions below work the same way.
TMetaContrainteClass MetaContrainteMaxHoraireSemaineMatiere() {
    static const TMetaContrainteMaxHoraireSemaineMatiere cMeta;
    return &cMeta;
}

TMetaContrainteClass MetaContrainteMaxHoraireJourMatiere() {
    static const TMetaContrainteMaxHoraireJourMatiere cMeta;
    return &cMeta;
}

TMetaContrainteClass MetaContrainteIncompatibiliteMatiere() {
    static const TMetaContrainteIncompatibiliteMatiere cMeta;
    return &cMeta;
}

TMetaContrainteClass MetaContrainteMaxHoraireSemaineRessource() {
    static const TMetaContrainteMaxHoraireSemaineRessource cMeta;
    return &cMeta;
}

TMetaContrainteClass MetaContrainteMaxHoraireJourRessource() {
    static const TMetaContrainteMaxHoraireJourRessource cMeta;
    return &cMeta;
}

// ---------------------------------------------------------------------------
// TContrainteMatiere

TContrainteMatiere::TContrainteMatiere(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                       const TypeEnsembleCardinal& AMatieresConcernees)
    : TContrainteSeuilStd(AContexte, ARessource), FMatieresConcernees(AMatieresConcernees) {}

// Valid because TMetaContrainteMatiere::GenererContraintes checks the context's type with a
// dynamic_cast before it creates any constraint.
TContexteEvalCours* TContrainteMatiere::ContexteCours() const {
    return static_cast<TContexteEvalCours*>(FContexte);
}

// The inherited test runs first and also checks that the cousin touches the evaluated grid. The
// cousin's subject must then be in FMatieresConcernees: the course's own subject for the maxima,
// the related ones for the incompatibility.
bool TContrainteMatiere::AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) {
    if (!TContrainteSeuilStd::AccepterCousinage(ACousinage, ADependance)) return false;
    auto* cousinage = static_cast<TCousinageOV*>(ACousinage);
    const TRessourceOV* cousine = cousinage->RessourceCousineOV();
    return cousine && EstPromotionMatiere(cousine->FContenu.Genre) &&
           FMatieresConcernees.Contains(cousinage->FContenuCours.NumeroMatiere);
}

bool TContrainteMatiere::RegleClasse(TCousinage* ACousinage) const {
    return RegleClasseMatiere(FRessource, ACousinage);
}

// ---------------------------------------------------------------------------
// The subject kinds

bool TContrainteMaxHoraireSemaineMatiere::AccepterCousinage(TCousinage* ACousinage,
                                                            TypeDependanceCousinage ADependance) {
    // RegleClasse comes last and keeps a class's weekly total from growing with the hours of its
    // groups and options.
    return TContrainteMatiere::AccepterCousinage(ACousinage, ADependance) && RegleClasse(ACousinage);
}

// Returning the whole evaluation grid makes a cousin count at every start, whatever its day. The
// count at any place is therefore the week's total, where the inherited version would give a day's
// total.
TypeGrille TContrainteMaxHoraireSemaineMatiere::GrilleImpactee(TCousinage*) {
    return GrilleEvalMatiere(FContexte);
}

// With a maximum of 6 and an evaluated course of 2, the threshold is 4: cousins adding up to 4 are
// accepted (4 + 2 = 6), and 5 exceeds it. A null subject counts as a maximum of 0.
int32_t TContrainteMaxHoraireSemaineMatiere::Seuil() {
    const TypeMatiere* matiere = MatiereDuCoursEvalue(FContexte);
    return (matiere ? matiere->MaxHeuresHebdo : 0) - FContexte->FDureeEvaluee;
}

TContrainteMaxHoraireJourMatiere::~TContrainteMaxHoraireJourMatiere() = default;

// The inherited GrilleImpactee is kept, so a cousin counts on the starts of its own day and the
// count is a daily total.
bool TContrainteMaxHoraireJourMatiere::AccepterCousinage(TCousinage* ACousinage,
                                                         TypeDependanceCousinage ADependance) {
    return TContrainteMatiere::AccepterCousinage(ACousinage, ADependance) && CousinDansGrille(ACousinage) &&
           RegleClasse(ACousinage);
}

int32_t TContrainteMaxHoraireJourMatiere::Seuil() {
    const TypeMatiere* matiere = MatiereDuCoursEvalue(FContexte);
    return (matiere ? matiere->MaxHeuresJour : 0) - FContexte->FDureeEvaluee;
}

// A coordinate outside the evaluation grid is dropped, because the table covers that grid alone.
// The table stays null until a first repulsion is stored, which lets CalculerValeur return at once
// when there is none.
void TContrainteMaxHoraireJourMatiere::AjouterRepulsion(const TypeCoordGrille& ACoord,
                                                        const TypeDomaine& ADomaine, int32_t AValeur) {
    if (!FContexte->FGrilleEval.Contient(ACoord)) return;
    if (!FSemainesRepulsivesParPlace)
        FSemainesRepulsivesParPlace = std::make_unique<TIntegerParSemaineParPlace>(FContexte->FGrilleEval);
    FSemainesRepulsivesParPlace->Add(ACoord, ADomaine, AValeur);
}

// Replaces the inherited loop to do two jobs in one pass over the hours of the evaluation grid:
// count the cousin on its day and record repulsion on that day and its neighbours.
// AccepterCousinage has already refused cousins whose day is outside the grid.
void TContrainteMaxHoraireJourMatiere::ContribuerCousinageFixe(TCousinage* ACousinage) {
    const TypeGrille& grille = FContexte->FGrilleEval;
    const int32_t j = ACousinage->CoordCousin.Jour;
    const int32_t duree = ACousinage->DureeCousin;
    const int32_t nbJours = FContexte->GrilleMaster().FNbJours;
    for (TypeHoraire h = grille.FCoordDebut.Horaire; h <= grille.FCoordFin.Horaire; ++h) {
        const TypeCoordGrille coord = TypeCoordGrille::Creer(j, h);
        TypeDomaine reste;
        AjouterCousinGenant(coord, ACousinage, reste);
        // Only the weeks handed back in reste are counted. If none is left, the day gets neither
        // contribution nor repulsion, but the neighbouring days below still do.
        if (!reste.EstVide()) {
            AjouterContribution(coord, reste, ACousinage);
            // The same day weighs as much as the whole week spread over its days.
            AjouterRepulsion(coord, reste, duree * nbJours);
        }
        // Neighbouring days get the plain duration, over all the cousin's weeks. For a cousin of 2
        // slots on day 2 of a 5-day week, day 2 receives 2 * 5 = 10 and days 1 and 3 receive 2.
        // The tests on j - 1 and j + 1 keep the first and last days from reaching outside the
        // week.
        if (j - 1 >= 0)
            AjouterRepulsion(TypeCoordGrille::Creer(j - 1, h), ACousinage->DomaineCousinage, duree);
        if (j + 1 < nbJours)
            AjouterRepulsion(TypeCoordGrille::Creer(j + 1, h), ACousinage->DomaineCousinage, duree);
    }
}

void TContrainteMaxHoraireJourMatiere::CalculerValeur(const TypeCoordGrille& ACoord,
                                                      TValeurPlace* ACibleValeur) {
    // The repulsion goes to TValeurPlaceCours targets alone; another kind of value is left
    // unchanged. The term ranks places and forbids none, and it is limited to the weeks of the
    // evaluated course.
    auto* valeur = dynamic_cast<TValeurPlaceCours*>(ACibleValeur);
    if (!valeur || !FSemainesRepulsivesParPlace) return;
    valeur->AjouterValeurs(FSemainesRepulsivesParPlace->GetVals(ACoord), GVP_RepulsionMatiere,
                           FContexte->FDomaineEvalue);
}

// RegleClasse is not applied here: for a class, an incompatible subject taught to one of its
// groups or options on that day counts too.
bool TContrainteIncompatibiliteMatiere::AccepterCousinage(TCousinage* ACousinage,
                                                          TypeDependanceCousinage ADependance) {
    return TContrainteMatiere::AccepterCousinage(ACousinage, ADependance) && CousinDansGrille(ACousinage);
}

// One per cousin instead of its duration. With the threshold fixed at 0, a single incompatible
// course exceeds it (1 > 0), however short it is.
int32_t TContrainteIncompatibiliteMatiere::Contribution(TCousinage*) {
    return 1;
}

// ---------------------------------------------------------------------------
// The resource kinds

bool TContrainteMaxHoraireSemaineRessource::AccepterCousinage(TCousinage* ACousinage,
                                                              TypeDependanceCousinage ADependance) {
    // Starts from TContrainteSeuilStd rather than TContrainteMatiere, so courses of every subject
    // count towards the resource's own maximum.
    return TContrainteSeuilStd::AccepterCousinage(ACousinage, ADependance) &&
           RegleClasseMatiere(FRessource, ACousinage);
}

// As for the weekly subject maximum, each cousin counts on the whole grid to give a weekly total.
TypeGrille TContrainteMaxHoraireSemaineRessource::GrilleImpactee(TCousinage*) {
    return GrilleEvalMatiere(FContexte);
}

// GenererMaxRessource creates this constraint for a maximum above 0 only. The threshold can still
// be negative: a maximum of 1 and a course of 2 give -1.
int32_t TContrainteMaxHoraireSemaineRessource::Seuil() {
    return ContenuRessourceMatiere(FRessource).MaxHeuresHebdo - FContexte->FDureeEvaluee;
}

bool TContrainteMaxHoraireJourRessource::AccepterCousinage(TCousinage* ACousinage,
                                                           TypeDependanceCousinage ADependance) {
    return TContrainteSeuilStd::AccepterCousinage(ACousinage, ADependance) &&
           RegleClasseMatiere(FRessource, ACousinage);
}

int32_t TContrainteMaxHoraireJourRessource::Seuil() {
    return ContenuRessourceMatiere(FRessource).MaxHeuresJour - FContexte->FDureeEvaluee;
}

// ---------------------------------------------------------------------------
// Meta-constraints

TypeListeContraintes TMetaContrainteMatiere::GenererContraintes(TContexteEval* AContexte) const {
    TypeListeContraintes liste;
    // A context of another kind yields an empty list, and this test is what makes the later static
    // casts to TContexteEvalCours valid.
    auto* contexte = dynamic_cast<TContexteEvalCours*>(AContexte);
    if (!contexte) return liste;
    const TypeEnsembleCardinal matieres =
        MatieresConcernees(contexte, contexte->FContenuCoursEvalue.NumeroMatiere);
    // An empty set means that the kind has nothing to check for this subject. Returning here
    // avoids constraints that would refuse every cousin.
    if (matieres.Count() == 0) return liste;
    int32_t nombre = 0;
    for (TRessourceEvaluee* r : AContexte->FRessourcesEvaluees)
        if (r->GetCategorie() == TypeCategorieCousinage::cParSuperposition &&
            EstPromotionMatiere(ContenuRessourceMatiere(r).Genre))
            AjouterALaListe(CreerContrainte(AContexte, r, matieres), liste, nombre);
    liste.resize(size_t(nombre));
    return liste;
}

TypeEnsembleCardinal TMetaContrainteMaxHoraireSemaineMatiere::MatieresConcernees(
    TContexteEvalCours* AContexte, uint32_t ANumeroMatiere) const {
    // The maximum is read from the context's subject while the set holds ANumeroMatiere, so the
    // caller must pass the number of that same subject, as GenererContraintes does.
    const TypeMatiere* matiere = MatiereDuCoursEvalue(AContexte);
    if (matiere && matiere->MaxHeuresHebdo > 0) return {ANumeroMatiere};
    return {};
}

std::unique_ptr<TContrainte> TMetaContrainteMaxHoraireSemaineMatiere::CreerContrainte(
    TContexteEval* AContexte, TRessourceEvaluee* ARessource, const TypeEnsembleCardinal& AMatieres) const {
    return std::make_unique<TContrainteMaxHoraireSemaineMatiere>(AContexte, ARessource, AMatieres);
}

TypeEnsembleCardinal TMetaContrainteMaxHoraireJourMatiere::MatieresConcernees(TContexteEvalCours* AContexte,
                                                                              uint32_t ANumeroMatiere) const {
    const TypeMatiere* matiere = MatiereDuCoursEvalue(AContexte);
    if (matiere && matiere->MaxHeuresJour > 0) return {ANumeroMatiere};
    return {};
}

std::unique_ptr<TContrainte> TMetaContrainteMaxHoraireJourMatiere::CreerContrainte(
    TContexteEval* AContexte, TRessourceEvaluee* ARessource, const TypeEnsembleCardinal& AMatieres) const {
    return std::make_unique<TContrainteMaxHoraireJourMatiere>(AContexte, ARessource, AMatieres);
}

TypeEnsembleCardinal TMetaContrainteIncompatibiliteMatiere::MatieresConcernees(
    TContexteEvalCours* AContexte, uint32_t ANumeroMatiere) const {
    TBaseXiOV* base = AContexte->Base();
    auto* relations = base ? base->Objet<TXiRelationMatieres>() : nullptr;
    TypeEnsembleCardinal matieres;
    // Subject 0 stands for a course without a subject and has no relations to look up; the empty
    // set then stops the generation.
    if (!relations || !ANumeroMatiere) return matieres;
    const std::vector<uint32_t> incompatibles = relations->MatieresIncompatibles(ANumeroMatiere);
    // The numbers come in the order of the relations, so they go through the entry point for
    // unsorted input. The span only refers to the local vector, which must outlive the call.
    matieres.AddNotSorted(std::span<const uint32_t>(incompatibles));
    return matieres;
}

std::unique_ptr<TContrainte> TMetaContrainteIncompatibiliteMatiere::CreerContrainte(
    TContexteEval* AContexte, TRessourceEvaluee* ARessource, const TypeEnsembleCardinal& AMatieres) const {
    return std::make_unique<TContrainteIncompatibiliteMatiere>(AContexte, ARessource, AMatieres);
}

TypeListeContraintes TMetaContrainteMaxHoraireSemaineRessource::GenererContraintes(
    TContexteEval* AContexte) const {
    // The pointer to member chooses which maximum decides whether a resource gets a constraint; it
    // must be the field that the constraint's Seuil reads.
    return GenererMaxRessource<TContrainteMaxHoraireSemaineRessource>(AContexte,
                                                                      &TypeRessource::MaxHeuresHebdo);
}

TypeListeContraintes TMetaContrainteMaxHoraireJourRessource::GenererContraintes(
    TContexteEval* AContexte) const {
    return GenererMaxRessource<TContrainteMaxHoraireJourRessource>(AContexte, &TypeRessource::MaxHeuresJour);
}

}  // namespace orv
