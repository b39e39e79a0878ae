/*
 * Diagnoses and rates a grid coordinate by gathering what the applied constraints and the child
 * evaluations report, then picks weeks from that diagnosis. Constraints must be in place before
 * the first GetEvaluateursDomaines, because the evaluator list is built once. MeilleurDomaine
 * initialises the evaluators at a coordinate, ranks the weeks by weighted total and lets the
 * evaluators accept or refuse them in turn. The possibility evaluator closes the loop: it calls
 * GetDiagnosticPlace back on its evaluation and turns the symptoms of a week into a category.
 */
#include "placement/engine/Evaluation.h"

#include "placement/model/SemainesDomaine.h"

namespace orv {

// ---------------------------------------------------------------------------
// TEvaluation

TEvaluation::TEvaluation(std::unique_ptr<TContexteEval> AContexte) : FContexte(std::move(AContexte)) {
    FSemainesParCle.Init(false);
}

// The order matters: each child lets go of the shared master before this evaluation's own context
// is freed on the last line.
TEvaluation::~TEvaluation() {
    FContraintesAppliquees.clear();
    // A child shares this evaluation's master: it must not free it.
    for (std::unique_ptr<TEvaluation>& fils : FEvaluationsFils) {
        if (!fils) continue;
        if (fils->FContexte) fils->FContexte->_DetacherContexteMaster();
        fils.reset();
    }
    FEvaluateursDomaines.clear();
    FContexte.reset();
}

TypeEvaluateursDomaines TEvaluation::CreerEvaluateursDomaines() {
    TypeEvaluateursDomaines res;
    res.push_back(std::make_unique<TEvaluateurDomainePossibilite>(this));
    return res;
}

// The diagnostic and value walks both ask here where a child sits, so an override shifts the child
// in both at once. The base puts it at the parent's coordinate.
TypeCoordGrille TEvaluation::CoordPourEvaluationFils(const TypeCoordGrille& ACoord,
                                                     TEvaluation* AEvaluationFils) {
    (void)AEvaluationFils;
    return ACoord;
}

// The count, not the vector's size, tells how many constraints are held; slots past it stay null
// until Finaliser trims them. With 20 held in 20 slots, the next call grows the vector to 40. A
// null constraint is ignored.
void TEvaluation::AjouterContrainte(std::unique_ptr<TContrainte> AContrainteAppliquee) {
    if (!AContrainteAppliquee) return;
    if (int32_t(FContraintesAppliquees.size()) <= FNbContraintesAppliquees)
        FContraintesAppliquees.resize(size_t(FNbContraintesAppliquees) + 20);
    // Read before the move below, which leaves AContrainteAppliquee null.
    const TypeCategoriesContraintes categories = AContrainteAppliquee->GetCategories();
    for (size_t i = 0; i < categories.Octets().size(); ++i)
        FCategoriesContraintes.Octets()[i] |= categories.Octets()[i];
    FContraintesAppliquees[size_t(FNbContraintesAppliquees++)] = std::move(AContrainteAppliquee);
}

void TEvaluation::Finaliser() {
    FContraintesAppliquees.resize(size_t(FNbContraintesAppliquees));
    FContraintesAppliquees.shrink_to_fit();
}

void TEvaluation::SetEvaluationsFils(TEvaluations AEvaluations) {
    FEvaluationsFils = std::move(AEvaluations);
    FNbEvaluationsFils = int32_t(FEvaluationsFils.size());
}

// Building the list makes virtual calls, down to the pure virtual CreerDiagnosticPlace, so the
// first call must wait until the object is fully constructed. A constraint added after it brings
// no evaluator.
const TypeEvaluateursDomaines& TEvaluation::GetEvaluateursDomaines() {
    if (!FEvaluateursDomainesEnCache) {
        FEvaluateursDomaines = CreerEvaluateursDomaines();
        for (int32_t i = 0; i < FNbContraintesAppliquees; ++i)
            if (std::unique_ptr<TEvaluateurDomaine> e =
                    FContraintesAppliquees[size_t(i)]->GetEvaluateurDomaine())
                FEvaluateursDomaines.push_back(std::move(e));
        FEvaluateursDomainesEnCache = true;
    }
    return FEvaluateursDomaines;
}

// The result says whether ACoord lies in this evaluation's own grid, not whether the place is
// possible. What the children return is ignored, though their symptoms go into the same ADiag.
bool TEvaluation::GetDiagnosticPlace(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiag, bool ACumuler) {
    if (!ACumuler) ADiag->Clear();
    const bool dansGrille = FContexte->FGrilleEval.Contient(ACoord);
    // Children rely on this early exit too, as the loop over them does not test Complet itself.
    if (ADiag->Complet()) return dansGrille;
    if (!dansGrille) {
        ADiag->SetSymptomeHorsGrille();
        return false;
    }
    for (int32_t i = 0; i < FNbContraintesAppliquees && !ADiag->Complet(); ++i)
        FContraintesAppliquees[size_t(i)]->CalculerDiagnostic(ACoord, ADiag);
    // Children must cumulate, or they would erase the symptoms found so far. Each tests its own
    // grid, so a child can add the off-grid symptom while this call still returns true.
    for (int32_t i = 0; i < FNbEvaluationsFils; ++i)
        if (TEvaluation* fils = FEvaluationsFils[size_t(i)].get())
            fils->GetDiagnosticPlace(CoordPourEvaluationFils(ACoord, fils), ADiag, true);
    return dansGrille;
}

bool TEvaluation::GetDiagnosticPlacePourDomaine(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiag,
                                                const TypeDomaine& ADomaine) {
    ADiag->ClearPourDomaine(ADomaine);
    // Cumulating keeps the state ClearPourDomaine has just set; passing false would run Clear over
    // it.
    return GetDiagnosticPlace(ACoord, ADiag, true);
}

void TEvaluation::GetValeurPlace(const TypeCoordGrille& ACoord, TValeurPlace* AVP, bool ACumuler) {
    if (!ACumuler) AVP->Clear();
    // Off the grid nothing is added: the caller is left with a cleared value, or with the sum so
    // far when cumulating.
    if (!FContexte->FGrilleEval.Contient(ACoord)) return;
    for (int32_t i = 0; i < FNbContraintesAppliquees; ++i)
        FContraintesAppliquees[size_t(i)]->CalculerValeur(ACoord, AVP);
    // Nil children are skipped here as in the diagnostic walk.
    for (int32_t i = 0; i < FNbEvaluationsFils; ++i)
        if (TEvaluation* fils = FEvaluationsFils[size_t(i)].get())
            fils->GetValeurPlace(CoordPourEvaluationFils(ACoord, fils), AVP, true);
}

// Not reentrant: the ranking and the evaluators' state belong to the evaluation, so a nested call
// on the same object would overwrite the lists being walked.
TypeDomaine TEvaluation::MeilleurDomaine(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine,
                                         bool AAvecDomaineResidu, TypeDomaine& AImpossible) {
    const TypeDomaine domaine = ADomaine * FContexte->FDomaineEvalue;
    AImpossible = TypeDomaine{};
    const TypeEvaluateursDomaines& evaluateurs = GetEvaluateursDomaines();
    for (const auto& e : evaluateurs) e->Initialiser(ACoord, domaine);

    // Weeks by key -total: the best total first, ascending weeks within a key.
    FSemainesParCle.Clear();
    PourChaqueSemaine(domaine, [&](int32_t w) {
        int64_t total = 0;
        for (const auto& e : evaluateurs) {
            const int32_t v = e->ValeurSemaine(w);
            const int32_t c = e->Coef();
            // The product needs 64 bits. With the possibility evaluator's coefficient of
            // 2147483647, category 0 brings 0 and category 2 brings -4294967294. The latter stays
            // at or below the impossible limit of -2147483648 as long as the other evaluators
            // together add no more than 2147483646.
            total += int64_t(c) * int64_t(v);
        }
        FSemainesParCle.AddTo(-total, w);
        if (TEvaluateurDomainePossibilite::IndiquePlaceImpossible(total))
            AImpossible.AjouterSemaine(unsigned(w));
    });

    TypeDomaine res;
    const int32_t nbCles = FSemainesParCle.Count();
    for (int32_t k = 0; k < nbCles; ++k) {
        const TypeListeInteger& semaines =
            FSemainesParCle.Assocs.at(FSemainesParCle.IndexParCle.at(k)).Valeur;
        for (int32_t j = 0; j < semaines.Count(); ++j) {
            const int32_t w = semaines.GetVal(j);
            bool acceptee = true;
            // A refusal spares the later evaluators, but the earlier ones may already have changed
            // state for that week, as the possibility evaluator does with FMeilleure.
            for (const auto& e : evaluateurs) {
                const TypeAcceptationSemaine a = e->AccepterSemaine(w, AAvecDomaineResidu, res);
                if (a == cSemaineRefuseeSaturation) return res;
                if (a == cSemaineRefusee) {
                    acceptee = false;
                    break;
                }
            }
            if (acceptee) res.AjouterSemaine(unsigned(w));
        }
    }
    if (AAvecDomaineResidu && res.EstVide()) {
        // The request itself, not its part within the evaluated weeks.
        const TypeDomaine residu = ADomaine - AImpossible;
        for (const auto& e : evaluateurs) e->CompleterDiagnosticToutRefuseCauseResidu(residu);
    }
    return res;
}

TypeNumerosEtDomaines TEvaluation::GetGenantsDirects(const TypeCoordGrille& ACoord,
                                                     const TypeDomaine& ADomaine) const {
    (void)ADomaine;
    if (!FContexte->FGenantsDirects) return {};
    TypeNumerosEtDomaines res = FContexte->FGenantsDirects->GetNumerosEtDomaines(ACoord);
    for (TypeNumeroEtDomaine& n : res) n.NbOccurrences = 1;
    return res;
}

TMappingIntegerInteger TEvaluation::PlacesPossiblesParJour(TDiagnosticPlace* ADiagnostic) {
    TMappingIntegerInteger res;
    res.Init(true);
    TypeParcoursGrille parcours;
    parcours.Init(FContexte->FGrilleEval);
    while (parcours.MoveNext()) {
        const TypeCoordGrille coord = parcours.Courant();
        // The call must come first, since it refills the diagnostic that PlacePossible reads.
        // Three possible slots on day 2 leave the value 3 under key 2.
        if (GetDiagnosticPlace(coord, ADiagnostic, false) && ADiagnostic->PlacePossible())
            res.SetValue(coord.Jour, res.GetValue(coord.Jour) + 1);
    }
    return res;
}

// A null ADiagnostic prints ok without running a check, the same text as for a place with no
// symptom.
QString TEvaluation::Dump(TDiagnosticPlace* ADiagnostic, const QString& APrefixe,
                          const TypeCoordGrille& ACoord) {
    QString res = APrefixe + ACoord.Dump() + u" --"_qs;
    if (ADiagnostic) GetDiagnosticPlace(ACoord, ADiagnostic, false);
    if (!ADiagnostic || ADiagnostic->NbElements() == 0) return res + u" ok"_qs;
    return res + u"\r\n"_qs + ADiagnostic->Dump(APrefixe + u"        "_qs);
}

// ---------------------------------------------------------------------------
// TEvaluateurDomainePossibilite

TEvaluateurDomainePossibilite::TEvaluateurDomainePossibilite(TEvaluation* AEval)
    : FEval(AEval), FDiag(AEval->CreerDiagnosticPlace()) {
    // -1 marks a week not computed yet; stored categories start at 0.
    FEvalSemaine.fill(-1);
}

TEvaluateurDomainePossibilite::~TEvaluateurDomainePossibilite() = default;

// Needed before each selection: categories cached for another coordinate would otherwise be
// reused, and FMeilleure would still hold the previous choice.
void TEvaluateurDomainePossibilite::Initialiser(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine) {
    FMeilleure = -1;
    FDiag->Reinitialiser(ADomaine);
    FEvalSemaine.fill(-1);
    FEval->GetDiagnosticPlace(ACoord, FDiag.get(), false);
}

// ASemaine must be 1 to 52, since it indexes the 52-entry cache.
int32_t TEvaluateurDomainePossibilite::CategorieSemaine(int32_t ASemaine, bool& AEstNonForcable) {
    int32_t& cache = FEvalSemaine[size_t(ASemaine - 1)];
    if (cache < 0) {
        const TypeCategoriesSymptomes categories = FDiag->CategoriserSymptomes(ASemaine);
        const int32_t derniere = categories.DerniereCategorie();
        // With 5 categories, a last category of 4 is stored as 6 and FCategorieNonForcable becomes
        // 4, so the test below, 6 == 4 + 2, flags the week.
        cache = derniere < 0 ? 0 : derniere + 2;
        FCategorieNonForcable = categories.Count() - 1;
    }
    AEstNonForcable = cache == FCategorieNonForcable + 2;
    return cache;
}

int32_t TEvaluateurDomainePossibilite::ValeurSemaine(int32_t ASemaine) {
    bool nonForcable;
    // Negated so that a worse category lowers the total and is tried later.
    return -CategorieSemaine(ASemaine, nonForcable);
}

TypeAcceptationSemaine TEvaluateurDomainePossibilite::AccepterSemaine(int32_t ASemaine,
                                                                      bool AAvecDomaineResidu,
                                                                      const TypeDomaine& ADomaineSupp) {
    (void)AAvecDomaineResidu;
    (void)ADomaineSupp;
    bool nonForcable;
    const int32_t categorie = CategorieSemaine(ASemaine, nonForcable);
    // The first forcable week fixes the category. For weeks ranked with categories 0, 0 and 3, the
    // first sets FMeilleure to 0, the second matches it, and the third ends the selection if it is
    // forcable.
    if (FMeilleure < 0) {
        if (nonForcable) return cSemaineRefusee;
        FMeilleure = categorie;
        return cSemaineAcceptee;
    }
    if (categorie == FMeilleure) return cSemaineAcceptee;
    return nonForcable ? cSemaineRefusee : cSemaineRefuseeSaturation;
}

}  // namespace orv
