/*
 * Sorts the symptoms found at a course's place into category bits per week, and keeps the per-week
 * scores by which two places are compared. The constructor prepares one symptom mask per category,
 * and CategoriserSymptomes tests a week's symptoms against those masks. The adding methods write a
 * score to the row of its kind and, weighted by the coefficients shared through the engine state,
 * to the estimate row, the only row ComparerCours reads. Weighting happens at the moment of
 * adding, so DeclarerCoefs has to run first: changing a coefficient later leaves existing
 * estimates as they were.
 */
#include "placement/engine/DiagnosticPlaceCours.h"

#include <bit>

#include "foundation/runtime/Exception.h"
#include "placement/engine/EtatMoteur.h"
#include "placement/model/SemainesDomaine.h"

namespace orv {

TDiagnosticPlaceCours::TDiagnosticPlaceCours(const TypeDomaine& ADomaineDiagInitial,
                                             bool APourPlacementManuel)
    : TDiagnosticPlace(ADomaineDiagInitial), FPourPlacementManuel(APourPlacementManuel) {
    // The masks depend on the manual flag, which is fixed for the life of the object, so they are
    // built once and each later query is a plain bit test.
    for (int32_t c = 0; c < cNombreCategoriesCours; ++c)
        FMasquesCategories[size_t(c)] = SymptomesDeCategorie(c, APourPlacementManuel).Bits();
}

TypeCategoriesSymptomes TDiagnosticPlaceCours::CategoriserSymptomes(int32_t ASemaine) const {
    TypeCategoriesSymptomes r;
    r.Nombre = cNombreCategoriesCours;
    // Nombre is already set here, so a week out of range still reports the number of categories,
    // with no bit raised.
    if (ASemaine < 1 || ASemaine > 55) return r;
    uint32_t symptomes = 0;
    const TypeElementDiagnostic* e = FElements.constData();
    for (int32_t i = 0; i < FNbElements; ++i)
        if (e[i].Domaine.Contient(unsigned(ASemaine)) && e[i].Symptome < cNombreSymptomes)
            symptomes |= 1u << e[i].Symptome;
    // Categories do not exclude each other: symptoms in categories 0 and 2 give Bits = 1 + 4 = 5.
    for (int32_t c = 0; c < cNombreCategoriesCours; ++c)
        if (symptomes & FMasquesCategories[size_t(c)]) r.Bits |= 1u << c;
    return r;
}

namespace {

// Integer arithmetic that wraps as the engine's 32-bit totals always have, without the
// undefined behaviour of a signed overflow.
int32_t AjouterEnBoucleVP(int32_t a, int64_t b) {
    // Only the low 32 bits of b count, so a 64-bit product can be passed as it is: 2147483647 plus
    // 1 gives -2147483648.
    return int32_t(uint32_t(a) + uint32_t(uint64_t(b)));
}

}  // namespace

void TValeurPlaceCours::DeclarerCoefs(int32_t ACoefVoeuCours, int32_t ACoefVoeuRessource, int32_t ACoefTD,
                                      int32_t ACoefRepulsionMatiere) {
    TypeCoefsValeurPlace& c = TEtatMoteurPlacement::Instance().CoefsValeurPlace;
    c = {};
    c[GVP_VoeuxCours] = ACoefVoeuCours;
    c[GVP_VoeuxRessource] = ACoefVoeuRessource;
    c[GVP_NbTDMemeDuree] = ACoefTD;
    c[GVP_RepulsionMatiere] = ACoefRepulsionMatiere;
    c[GVP_AncienneValeurEvalRess] = 1;
}

int32_t TValeurPlaceCours::Coef(TypeGenreValPlace AGenre) {
    return AGenre < cNombreGenresValPlace ? TEtatMoteurPlacement::Instance().CoefsValeurPlace[AGenre] : 0;
}

void TValeurPlaceCours::Clear() {
    FValeurs = {};
}

void TValeurPlaceCours::AjouterValeur(int32_t AValeur, TypeGenreValPlace AGenre,
                                      const TypeDomaine& ADomaine) {
    if (AGenre >= cNombreGenresValPlace) return;
    // The product is taken in 64 bits so that the sign test below sees its true sign, not that of
    // an overflowed result.
    const int64_t produit = int64_t(Coef(AGenre)) * AValeur;
    TypeIntegerParSemaine& valeurs = FValeurs[AGenre];
    TypeIntegerParSemaine& estimation = FValeurs[GVP_EstimationAncienneValeur];
    PourChaqueSemaine(ADomaine, [&](int w) {
        valeurs[w] = AjouterEnBoucleVP(valeurs[w], AValeur);
        // With coefficient 3, a value of -2 lowers the kind's row by 2 and leaves the estimate
        // alone.
        if (produit > 0) estimation[w] = AjouterEnBoucleVP(estimation[w], produit);
    });
}

void TValeurPlaceCours::AjouterValeurs(const TypeIntegerParSemaine& AValeurs, TypeGenreValPlace AGenre,
                                       const TypeDomaine& ADomaine) {
    if (AGenre >= cNombreGenresValPlace) return;
    const int32_t coef = Coef(AGenre);
    TypeIntegerParSemaine& valeurs = FValeurs[AGenre];
    TypeIntegerParSemaine& estimation = FValeurs[GVP_EstimationAncienneValeur];
    PourChaqueSemaine(ADomaine, [&](int w) {
        valeurs[w] = AjouterEnBoucleVP(valeurs[w], AValeurs[w]);
        // Here the coefficient alone is tested: with coefficient 3, a weekly value of -2 takes 6
        // off the estimate.
        if (coef > 0) estimation[w] = AjouterEnBoucleVP(estimation[w], int64_t(coef) * AValeurs[w]);
    });
}

TypeIntegerParSemaine TValeurPlaceCours::EstimerAncienneValeur(const TypeDomaine&) const {
    return FValeurs[GVP_EstimationAncienneValeur];
}

int32_t TValeurPlaceCours::ComparerCours(const TValeurPlace& AVal1, const TValeurPlace& AVal2,
                                         const TypeDomaine& ADomaine) {
    const auto* v1 = dynamic_cast<const TValeurPlaceCours*>(&AVal1);
    const auto* v2 = dynamic_cast<const TValeurPlaceCours*>(&AVal2);
    if (!v1 || !v2) throw EInvalidCast(SysConst_SInvalidCast);
    const TypeIntegerParSemaine& e1 = v1->FValeurs[GVP_EstimationAncienneValeur];
    const TypeIntegerParSemaine& e2 = v2->FValeurs[GVP_EstimationAncienneValeur];
    int32_t total = 0;
    // With estimates 10 and 14 in one week, then 7 and 5 in the next, the total is 4 - 2 = 2, in
    // favour of the second place.
    PourChaqueSemaine(ADomaine, [&](int w) { total = AjouterEnBoucleVP(total, int64_t(e2[w]) - e1[w]); });
    return total;
}

int32_t TValeurPlaceCours::Comparer(const TValeurPlace& AVal1, const TValeurPlace& AVal2,
                                    const TypeDomaine& ADomaine) const {
    return ComparerCours(AVal1, AVal2, ADomaine);
}

QString TValeurPlaceCours::Dump(const TypeDomaine&) const {
    return QStringLiteral("todo");
}

}  // namespace orv
