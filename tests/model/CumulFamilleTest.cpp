// The monthly values and the family cumulation cache they sit in.
#include <gtest/gtest.h>

#include <climits>

#include "model/planning/CumulFamille.h"
#include "model/values/ArrayOfValeurMensuelle.h"

namespace orv {
namespace {

// Checks monthly arrays indexed 1 to 13 on their own, then a table whose rows carry such an array
// beside weekly values, then the process-wide instance of that table. Small builders supply the
// inputs: a uniformly filled array, a set of months used as a filter, and a row with its key
// fields. The table cases keep the numbers returned on insertion and use them to check lookup,
// listing order and refused duplicates.
TFixedArrayOfValeurMensuelle TableauMensuel(int32_t AValeur) {
    TFixedArrayOfValeurMensuelle t;
    t.FValeurs.fill(AValeur);
    return t;
}

TypeDomaineMensuel Mois(std::initializer_list<unsigned> AMois) {
    TypeDomaineMensuel d;
    for (const unsigned m : AMois) d.Ajouter(m);
    return d;
}

TEST(ValeurMensuelle, MonthsOneToThirteenAloneAreReadWrittenAndFiltered) {
    TFixedArrayOfValeurMensuelle t;
    t.SetValeurMensuelle(1, 4);
    t.SetValeurMensuelle(13, 1);
    t.SetValeurMensuelle(7, -3);
    // Outside 1..13: nothing written, 0 read.
    t.SetValeurMensuelle(0, 9);
    t.SetValeurMensuelle(14, 9);
    EXPECT_EQ(t.GetValeurMensuelle(0), 0);
    EXPECT_EQ(t.GetValeurMensuelle(14), 0);
    EXPECT_EQ(t.GetValeurMensuelle(13), 1);

    const TypeDomaineMensuel tous = Mois({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    // 4 + 1 - 3 = 2: negative values take part in the sum, and months without a write add 0.
    EXPECT_EQ(t.Cumuler(tous), 2);
    EXPECT_EQ(t.Cumuler(Mois({1, 13})), 5);
    EXPECT_EQ(t.Cumuler(TypeDomaineMensuel()), 0);
    // At least 1 counts as positive: 13 holds exactly 1, 7 a negative value, 2 nothing.
    EXPECT_EQ(t.DomaineValeursPositives(tous), Mois({1, 13}));
    EXPECT_EQ(t.DomaineValeursPositives(Mois({2, 7, 13})), Mois({13}));
}

TEST(ValeurMensuelle, AddingAndSubtractingTouchOnlyFilteredMonthsAndWrapAround) {
    TFixedArrayOfValeurMensuelle t = TableauMensuel(INT32_MAX);
    // INT32_MAX + 1 must come out as INT32_MIN. Signed overflow is undefined in C++, so a plain
    // int32_t addition would not guarantee this result.
    t.Ajouter(TableauMensuel(1), Mois({1, 13}));
    EXPECT_EQ(t.GetValeurMensuelle(1), INT32_MIN);
    EXPECT_EQ(t.GetValeurMensuelle(13), INT32_MIN);
    EXPECT_EQ(t.GetValeurMensuelle(2), INT32_MAX);
    // Only month 1 wraps back to INT32_MAX; month 13 is outside this filter and keeps INT32_MIN.
    t.Soustraire(TableauMensuel(1), Mois({1}));
    EXPECT_EQ(t.GetValeurMensuelle(1), INT32_MAX);
    EXPECT_EQ(t.GetValeurMensuelle(13), INT32_MIN);
    TFixedArrayOfValeurMensuelle copie;
    copie.Copier(t);
    EXPECT_EQ(copie.FValeurs, t.FValeurs);
    copie.Vider();
    EXPECT_EQ(copie.FValeurs, TableauMensuel(0).FValeurs);
}

TypeCumulFamille Cumul(bool ASurRessource, uint32_t AElement, uint32_t AFamille, uint32_t ARubrique) {
    TypeCumulFamille c;
    c.SurRessource = ASurRessource;
    c.NumeroElement = AElement;
    c.NumeroFamilleMatiere = AFamille;
    c.NumeroRubrique = ARubrique;
    return c;
}

TEST(CumulFamille, RowsAreFoundByElementAndListedByFamilyInElementOrder) {
    TXiCumulFamille table;
    TypeCumulFamille premier = Cumul(true, 8, 3, 1);
    premier.CumulMensuel.SetValeurMensuelle(13, 120);
    premier.CumulHebdomadaire.SetValeur(52, 30);
    const uint32_t a = table.Inserer(premier);
    // Same numbers as the first row, yet accepted: the resource flag is part of the key. Element 8
    // here must also list before element 2 on a resource, which shows that the flag sorts ahead of
    // the element.
    const uint32_t b = table.Inserer(Cumul(false, 8, 3, 1));
    const uint32_t c = table.Inserer(Cumul(true, 2, 3, 1));
    // Differs from the row before by its heading alone, so it must stay out of the list for
    // heading 1.
    table.Inserer(Cumul(true, 2, 3, 2));
    EXPECT_EQ(table.Chercher(true, 8, 3, 1), a);
    EXPECT_EQ(table.Chercher(false, 8, 3, 1), b);
    EXPECT_EQ(table.Chercher(false, 8, 3, 2), 0u);
    // Not on a resource sorts first, then by element.
    EXPECT_EQ(table.ListerDeFamille(3, 1), (std::vector<uint32_t>{b, c, a}));
    EXPECT_EQ(table.ListerDeFamille(4, 1), std::vector<uint32_t>{});
    // One row per element, family and heading.
    EXPECT_EQ(table.Inserer(Cumul(true, 8, 3, 1)), 0u);
    // The monthly values travel with the row.
    EXPECT_EQ(table.GetPointeurArticleExistant(a)->CumulMensuel.GetValeurMensuelle(13), 120);
    EXPECT_EQ(table.GetPointeurArticleExistant(a)->CumulHebdomadaire.GetValeur(52), 30);
}

TEST(CumulFamille, TheProcessTableIsMadeEmptyAgainAndFreed) {
    // The table outlives a single test, so start from none whatever ran earlier in the process.
    LibererCumulFamille();
    EXPECT_EQ(CumulFamille(), nullptr);
    CreerCumulFamille();
    ASSERT_NE(CumulFamille(), nullptr);
    CumulFamille()->Inserer(Cumul(true, 1, 1, 1));
    EXPECT_EQ(CumulFamille()->NombreArticles(), 1);
    // Made again, it starts empty: the former rows are gone with the former table.
    CreerCumulFamille();
    ASSERT_NE(CumulFamille(), nullptr);
    EXPECT_EQ(CumulFamille()->NombreArticles(), 0);
    LibererCumulFamille();
    EXPECT_EQ(CumulFamille(), nullptr);
    LibererCumulFamille();  // twice is nothing
}

}  // namespace
}  // namespace orv
