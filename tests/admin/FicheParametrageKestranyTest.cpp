// The column widening and the option-set editor, modal and autonomous, offscreen over the
// test option set, whose bound variables show when an edit reaches them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <limits>

#include "admin/options/ElargissementsColonnes.h"
#include "admin/options/FicheParametrageKestrany.h"
#include "foundation/settings/OptionsTestParametrables.h"
#include "support/ModalesEssai.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TarquoStringList.h"

namespace orv {
namespace {

using namespace orv::test;

// One case of the spread. Columns a, b, c and d are created for each case, so Largeurs needs four
// entries even when fewer columns have a definition; a column without one must gain 0.
struct TCasElargissement {
    const char* Nom;
    // A maximum of 0 means no cap: in the first case column a has maximum 0 and still gains 33.
    std::vector<std::tuple<const char*, int, int>> Definitions;  // name, coefficient, maximum
    std::vector<const char*> Masquees;
    int Espace;
    std::vector<int> Largeurs;  // added to each of a, b, c, d
    // What Elargir must return: the sum of Largeurs, which is below Espace when the visible
    // columns cannot take it all, as with two caps of 5 against 100.
    int Donne;
};

TEST(ElargissementsColonnes, ShareTheSurplusByCoefficientCappedColumnsFirst) {
    // In the first case the coefficients add up to 9: a gets 100 * 3 / 9 = 33, b and c get 100 * 2
    // / 9 = 22 each, and d gets the 23 left, so no pixel is lost to rounding. In the third, an
    // equal share of 90 would be 30, but b stops at 10; the other 80 split into 40 and 40, still
    // under a's cap of 50.
    const TCasElargissement cas[] = {
        {"3:2:2:2, the last takes the remainder",
         {{"a", 3, 0}, {"b", 2, 0}, {"c", 2, 0}, {"d", 2, 0}},
         {},
         100,
         {33, 22, 22, 23},
         100},
        {"a capped column and a free one", {{"a", 1, 10}, {"b", 1, 0}}, {}, 100, {10, 90, 0, 0}, 100},
        {"the most constrained cap first",
         {{"a", 1, 50}, {"b", 1, 10}, {"c", 1, 0}},
         {},
         90,
         {40, 10, 40, 0},
         90},
        {"hidden columns take nothing", {{"a", 1, 0}, {"b", 1, 0}}, {"a"}, 50, {0, 50, 0, 0}, 50},
        {"all hidden", {{"a", 1, 0}, {"b", 2, 0}}, {"a", "b"}, 50, {0, 0, 0, 0}, 0},
        {"only capped columns leave the rest", {{"a", 1, 5}, {"b", 1, 5}}, {}, 100, {5, 5, 0, 0}, 10},
        {"a zero coefficient defines nothing", {{"a", 0, 0}, {"b", 1, 0}}, {}, 30, {0, 30, 0, 0}, 30},
    };
    for (const TCasElargissement& c : cas) {
        SCOPED_TRACE(c.Nom);
        // A new list and a new table for each case, so widths start at 10 again and no definition
        // carries over.
        TTarquoStringList liste;
        for (const char* nom : {"a", "b", "c", "d"})
            liste.AjouterColonneAvecMethodes(QString::fromLatin1(nom), 10, {}, {}, {}, {}, {});
        for (const char* nom : c.Masquees) liste.SetColVisibleParNom(QString::fromLatin1(nom), false);
        TTableElargissementsColonnes table;
        for (const auto& [nom, coeff, max] : c.Definitions)
            table.DefinirElargissement(QString::fromLatin1(nom), coeff, max);
        EXPECT_EQ(table.Elargir(liste, c.Espace), c.Donne);
        const char* noms[] = {"a", "b", "c", "d"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(liste.GetLargeurColParNom(QString::fromLatin1(noms[i])), 10 + c.Largeurs[size_t(i)])
                << noms[i];
    }
}

// The priority is the maximum divided by the coefficient: 50 / 1 = 50 for cinquante, 10 / 1 = 10
// for dix, 20 / 2 = 10 for vingt. The tie goes to vingt, defined after dix.
TEST(ElargissementsColonnes, CappedEntriesComeFirstInAscendingPriorityTheNewestFirstAmongEquals) {
    TTableElargissementsColonnes table;
    table.DefinirElargissement(u"libre"_qs, 2, 0);
    table.DefinirElargissement(u"cinquante"_qs, 1, 50);
    table.DefinirElargissement(u"dix"_qs, 1, 10);
    table.DefinirElargissement(u"vingt"_qs, 2, 20);  // 10 as well
    ASSERT_EQ(table.Count(), 4);
    EXPECT_EQ(table.Colonne(0).Nom, u"vingt"_qs);
    EXPECT_EQ(table.Colonne(1).Nom, u"dix"_qs);
    EXPECT_EQ(table.Colonne(2).Nom, u"cinquante"_qs);
    EXPECT_EQ(table.Colonne(3).Nom, u"libre"_qs);
    // Without a cap the priority is infinite, which keeps the entry behind every capped one.
    EXPECT_EQ(table.Colonne(3).Priorite, std::numeric_limits<double>::infinity());
}

// The number of the option of that identifier in the set.
int NumeroOption(const TOptionsWrapper& AOptions, const QString& AIdentifiant) {
    // The number counts from 0, whereas the editor's rows count from 1 below the header, so option
    // i sits on row i + 1.
    for (int i = 0; i < AOptions.GetNbOptions(); ++i)
        if (AOptions.GetStrIdentifiant(i) == AIdentifiant) return i;
    // Callers check for -1 before they use the number as an option or row.
    return -1;
}

std::unique_ptr<TOptionsWrapperTest> JeuTest(const QString& ANom) {
    auto o = std::make_unique<TOptionsWrapperTest>();
    o->SetNomOptions(ANom);
    o->Initialiser();
    return o;
}

std::vector<std::unique_ptr<TOptionsWrapper>> UnJeu(const QString& ANom) {
    // Filled by push_back because an initializer list would copy its elements, and unique_ptr
    // cannot be copied.
    std::vector<std::unique_ptr<TOptionsWrapper>> v;
    v.push_back(JeuTest(ANom));
    return v;
}

// The option variables are global. Resetting them on entry and in the destructor isolates the
// tests, even when a failed ASSERT leaves the test early.
struct TVariablesTest {
    TVariablesTest() { OptionsTestParametrables = {}; }
    ~TVariablesTest() { OptionsTestParametrables = {}; }
};

TEST(FicheParametrageKestrany,
     OneSetHidesTheChoiceTwoShowItInAttachOrderAndTheFormerChoiceStaysWhileItExists) {
    TVariablesTest variables;
    TKXFicheParametrageKestrany* seul =
        TKXFicheParametrageKestrany::AfficherOptions(UnJeu(u"Seul"_qs), u"Un"_qs, false, nullptr);
    EXPECT_TRUE(seul->PanelChoix->isHidden());
    EXPECT_EQ(seul->OptionsCourantes()->NomOptions(), u"Seul"_qs);
    seul->close();

    // The sets outlive the modal form that does not own them.
    auto premier = JeuTest(u"Premier"_qs), second = JeuTest(u"Second"_qs);
    // Declared after the sets, so it is destroyed before them and never holds a dangling pointer
    // to one.
    TKXFicheParametrageKestrany fiche;
    fiche.AjouterOptions(premier.get());
    fiche.AjouterOptions(second.get());
    fiche.show();
    EXPECT_FALSE(fiche.PanelChoix->isHidden());
    ASSERT_EQ(fiche.ComboOptions->count(), 2);
    EXPECT_EQ(fiche.ComboOptions->itemText(0), u"Premier"_qs);
    EXPECT_EQ(fiche.ComboOptions->itemText(1), u"Second"_qs);
    fiche.ComboOptions->setCurrentIndex(1);
    fiche.ComboOptionsChange();
    // Hiding and showing again must keep the second set current rather than fall back to the
    // first.
    fiche.hide();
    fiche.show();
    EXPECT_EQ(fiche.OptionsCourantes(), second.get());
    // One row of the list is the header, hence the minus 1.
    EXPECT_EQ(fiche.ListeParam->Liste()->RowCount() - 1, second->GetNbOptions());
    fiche.hide();
}

TEST(FicheParametrageKestrany, TypingPastTheLastIdentifierGoesAfterTheLastOption) {
    auto jeu = JeuTest(u"Test"_qs);
    TKXFicheParametrageKestrany fiche;
    fiche.AjouterOptions(jeu.get());
    fiche.show();
    const int n = jeu->GetNbOptions();
    ASSERT_GT(n, 2);
    // The last option, n - 1, is on row n, so n + 1 is one past the end.
    EXPECT_EQ(fiche.ListeParamSurParseur(u"zzzz"_qs), n + 1);
    EXPECT_EQ(fiche.ListeParamSurParseur(QString()), 1);
    EXPECT_EQ(fiche.ListeParamSurParseur(jeu->GetStrIdentifiant(1)), 2);
    fiche.hide();
}

TEST(FicheParametrageKestrany, AnOptionOffItsDefaultIsBoldAndTheResetOfTheSelectedRowsMakesItPlain) {
    TVariablesTest variables;
    // Set before the option set is built, so the editor opens with this option already off its
    // default.
    OptionsTestParametrables.NotreBool = true;
    TKXFicheParametrageKestrany* fiche =
        TKXFicheParametrageKestrany::AfficherOptions(UnJeu(u"Test"_qs), u"Options"_qs, false, nullptr);
    const int n = NumeroOption(*fiche->OptionsCourantes(), u"NotreBool"_qs);
    ASSERT_GE(n, 0);
    bool gras = false;
    for (int genre = 0; genre < 4; ++genre) {
        fiche->TexteCellule(genre, n, gras);
        EXPECT_TRUE(gras) << genre;
    }
    // The selection takes the option number n, not the row n + 1 that EditerCellule expects.
    fiche->ListeParam->Liste()->DefinirSelection({uint32_t(n)});
    fiche->CmdValeurParDefautClick();
    fiche->TexteCellule(0, n, gras);
    EXPECT_FALSE(gras);
    // The autonomous editor validates at once.
    EXPECT_FALSE(OptionsTestParametrables.NotreBool);
    fiche->close();
}

TEST(FicheParametrageKestrany, TheAutonomousEditorChangesTheVariableAtOnceTheModalOneOnlyAfterOk) {
    TVariablesTest variables;
    TKXFicheParametrageKestrany* autonome =
        TKXFicheParametrageKestrany::AfficherOptions(UnJeu(u"Test"_qs), u"Options"_qs, false, nullptr);
    const int n = NumeroOption(*autonome->OptionsCourantes(), u"NotreBool"_qs);
    ASSERT_GE(n, 0);
    // Editing a Boolean cell flips it, here from False to True.
    autonome->EditerCellule(n + 1);
    EXPECT_TRUE(OptionsTestParametrables.NotreBool);
    EXPECT_EQ(autonome->BtnFermer->Caption(), u"Fermer"_qs);
    EXPECT_TRUE(autonome->BtnAnnuler->isHidden());
    autonome->close();

    // The autonomous edit left the variable True; the modal runs must start from False.
    OptionsTestParametrables.NotreBool = false;
    // Cancel has to come first: it leaves the variable False for the next run, while Ok leaves it
    // True and would break the check made inside the dialog.
    for (const int resultat : {int(mrCancel), int(mrOk)}) {
        SCOPED_TRACE(resultat);
        TOptionsWrapperTest jeu;
        jeu.Initialiser();
        // Prepared before EditerOptions, which does not return until the dialog closes; the lambda
        // acts on the open dialog. A failed ASSERT in it leaves only the lambda, not the test.
        ActionSurModale action([&](QWidget* AModale) {
            auto* fiche = dynamic_cast<TKXFicheParametrageKestrany*>(AModale);
            ASSERT_NE(fiche, nullptr);
            fiche->EditerCellule(n + 1);
            EXPECT_FALSE(OptionsTestParametrables.NotreBool);
            (resultat == mrOk ? fiche->BtnFermer : fiche->BtnAnnuler)->DeclencherClic();
        });
        const int r = TKXFicheParametrageKestrany::EditerOptions(jeu, u"Jeu"_qs, nullptr, false);
        EXPECT_EQ(r, resultat);
        // Ok alone does not write the variables: the caller validates its own set.
        if (r == mrOk) jeu.Valider();
        EXPECT_EQ(OptionsTestParametrables.NotreBool, resultat == mrOk);
    }
}

TEST(FicheParametrageKestrany, TheDynamicOptionsShowTheirFourColumnsWidenedToTheList) {
    TKXFicheParametrageKestrany* fiche = AfficherOptionsDynamiques();
    EXPECT_EQ(fiche->GetCaption(), u"Options dynamiques"_qs);
    EXPECT_EQ(fiche->ComboOptions->count(), 4);
    EXPECT_FALSE(fiche->BtnDemo->isHidden());
    fiche->resize(1100, 420);
    // Lets the pending resize and layout events run before the widths are measured.
    QApplication::processEvents();
    TKXSkinListe* liste = fiche->ListeParam;
    // Widened, never narrowed: the columns fill the list.
    EXPECT_GE(liste->LargeurIdeale(), liste->width() - 1);
    const QImage ecran = fiche->grab().toImage();
    const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_qs;
    // Saving an image does not create missing folders.
    QDir().mkpath(dossier);
    EXPECT_TRUE(ecran.save(dossier + u"OptionsDynamiques.png"_qs));
    fiche->close();
}

}  // namespace
}  // namespace orv
