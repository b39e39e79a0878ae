// The course versions of the place diagnostic and of the place value. A course diagnostic
// sorts the symptoms of a week into four categories, which drive the choice of weeks: a
// placement takes the weeks of one category only, and never those of the last one, which
// cannot be forced. A course place value keeps, per week, the values that the place-value
// constraints give to a place, by kind, and an estimate by which two places compare.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "foundation/types/TypeDomaine.h"
#include "placement/engine/DiagnosticPlace.h"

namespace orv {

class TDiagnosticPlaceCours : public TDiagnosticPlace {
public:
    // APourPlacementManuel: the user asked for this place, so a soft lock cannot be forced.
    TDiagnosticPlaceCours(const TypeDomaine& ADomaineDiagInitial, bool APourPlacementManuel);

    // Four entries: 0 tolerated limits, 1 occupations and hard rules, 2 public holidays,
    // 3 what cannot be forced (locks, protections, saturated groups).
    TypeCategoriesSymptomes CategoriserSymptomes(int32_t ASemaine) const override;

    bool PourPlacementManuel() const { return FPourPlacementManuel; }

private:
    bool FPourPlacementManuel;
    std::array<uint32_t, cNombreCategoriesCours> FMasquesCategories;  // symptom bits of each category
};

// The kinds of place value; the last row holds the estimate.
enum TypeGenreValPlace : uint8_t {
    GVP_VoeuxRessource,
    GVP_VoeuxCours,
    GVP_IndisposDuresRessource,
    GVP_IndisposDuresCours,
    GVP_NbTDMemeDuree,
    GVP_RepulsionMatiere,
    GVP_AncienneValeurEvalRess,
    GVP_EstimationAncienneValeur
};
inline constexpr int32_t cNombreGenresValPlace = 8;

// One coefficient per kind, shared by every course place value (TEtatMoteurPlacement).
using TypeCoefsValeurPlace = std::array<int32_t, cNombreGenresValPlace>;

class TValeurPlaceCours : public TValeurPlace {
public:
    TValeurPlaceCours() { Clear(); }

    // Every coefficient 0, then the four given and 1 for the calculator's values; the
    // hard unavailabilities and the estimate keep 0.
    static void DeclarerCoefs(int32_t ACoefVoeuCours, int32_t ACoefVoeuRessource, int32_t ACoefTD,
                              int32_t ACoefRepulsionMatiere);
    static int32_t Coef(TypeGenreValPlace AGenre);

    void Clear() override;
    // AValeur added to the kind's row in every week of ADomaine; the estimate grows by
    // coefficient x AValeur only where that product is positive.
    void AjouterValeur(int32_t AValeur, TypeGenreValPlace AGenre, const TypeDomaine& ADomaine);
    // One value per week; the estimate grows by coefficient x value whenever the
    // coefficient is positive, whatever the value's sign.
    void AjouterValeurs(const TypeIntegerParSemaine& AValeurs, TypeGenreValPlace AGenre,
                        const TypeDomaine& ADomaine);
    // The estimate row, all 52 weeks (the weeks given do not filter).
    TypeIntegerParSemaine EstimerAncienneValeur(const TypeDomaine& ADomaine) const;
    const TypeIntegerParSemaine& Valeurs(TypeGenreValPlace AGenre) const { return FValeurs[AGenre]; }

    // Sum over the weeks of ADomaine of estimate(AVal2) - estimate(AVal1): positive when
    // AVal2 is the better. EInvalidCast when either is not a course place value.
    int32_t Comparer(const TValeurPlace& AVal1, const TValeurPlace& AVal2,
                     const TypeDomaine& ADomaine) const override;
    static int32_t ComparerCours(const TValeurPlace& AVal1, const TValeurPlace& AVal2,
                                 const TypeDomaine& ADomaine);
    QString Dump(const TypeDomaine& ADomaine) const override;

private:
    std::array<TypeIntegerParSemaine, cNombreGenresValPlace> FValeurs;
};

}  // namespace orv
