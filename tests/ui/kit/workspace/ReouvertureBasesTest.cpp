/*
 * Follows remembered file paths from the session values "Base 1", "Base 2" and so on into menu
 * items. CreerMenuBases must come first, as it makes the items for the current count;
 * MettreAJourMenuBases then reads the paths, drops files that are gone and writes the captions. A
 * small dialog changes the count. Count, registry and callbacks are global, so each test sets its
 * own count and the fixture resets the registry and callbacks.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/settings/RegistreParametres.h"
#include "platform/Registry.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/workspace/FicheNombreBases.h"
#include "ui/kit/workspace/ReouvertureBases.h"

namespace orv {
namespace {

// A registry in a temporary folder, with n remembered bases written as given.
class ReouvertureBases : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier.isValid());
        // The folder is set before the registry is initialised, so that it works in the temporary
        // one.
        platform::Registry::SetFolder(dossier.path() + "/config");
        InitialiserRegistre(TypeVersion({1, 0}, "Serveur"), 20);
    }
    void TearDown() override {
        LibererRegistre();
        platform::Registry::SetFolder({});
        // The callbacks capture locals of a test by reference, so they must not outlive it.
        OnClicBaseMemorisee = nullptr;
        OnChangementNombreBases = nullptr;
    }
    QString Fichier(const QString& nom) {
        const QString chemin = dossier.filePath(nom);
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return chemin;
    }
    void Memoriser(const QStringList& chemins) {
        for (int i = 0; i < chemins.size(); ++i)
            EcrireValeurSession("Base " + QString::number(i + 1), chemins[i]);
    }
    QStringList Visibles() const {
        QStringList l;
        // Unused slots are null, and the separator and settings items are left out by their Tag.
        for (TMenuItem* e : elements)
            if (e && e->Tag > 0 && e->Visible) l << e->Caption;
        return l;
    }
    QTemporaryDir dossier;
    TMenuItem menu;
    TElementsBases elements{};
};

TEST_F(ReouvertureBases, NumbersLineUpWhenTenOrMoreAreShown) {
    NombreBasesMemorisees = 12;
    QStringList chemins;
    for (int i = 1; i <= 12; ++i) chemins << Fichier(QString("b%1.pla").arg(i));
    Memoriser(chemins);
    CreerMenuBases(elements, &menu);
    ASSERT_EQ(menu.Nombre(), 14);
    EXPECT_TRUE(menu.Items[12]->EstSeparateur());
    EXPECT_EQ(menu.Items[13]->Caption, "Paramétrage...");
    MettreAJourMenuBases(elements, false);
    const QStringList l = Visibles();
    ASSERT_EQ(l.size(), 12);
    // With twelve shown, numbers below ten get a leading space; with fewer than ten shown there is
    // none.
    EXPECT_EQ(l[0], " 1:  " + chemins[0]);
    EXPECT_EQ(l[8], " 9:  " + chemins[8]);
    EXPECT_EQ(l[9], "10:  " + chemins[9]);

    // A click hands the item, whose Tag is its number, to the owner.
    int tag = 0;
    OnClicBaseMemorisee = [&](TMenuItem* i) { tag = i->Tag; };
    elements[2]->OnClick();
    EXPECT_EQ(tag, 3);

    // With dates: "date - path"; building again replaces the items.
    NombreBasesMemorisees = 2;
    CreerMenuBases(elements, &menu);
    EXPECT_EQ(menu.Nombre(), 4);
    MettreAJourMenuBases(elements, true);
    EXPECT_TRUE(Visibles()[0].endsWith(" - " + chemins[0])) << Visibles()[0].toStdString();
    EXPECT_GT(Visibles()[0].indexOf(" - "), 0);
}

TEST_F(ReouvertureBases, AGoneFileIsDroppedAndLaterBasesMoveUp) {
    NombreBasesMemorisees = 5;
    // b is a path only: its file is never made but its folder exists, so the base counts as gone.
    // A missing folder says nothing about the file, and that base is kept.
    const QString a = Fichier("a.pla"), b = dossier.filePath("partie.pla"), c = Fichier("c.pla");
    const QString demonte = "/pas/monte/d.pla";  // its folder is missing: it stays
    Memoriser({a, b, c, demonte, " "});
    CreerMenuBases(elements, &menu);
    MettreAJourMenuBases(elements, false);
    EXPECT_EQ(Visibles(), (QStringList{"1:  " + a, "2:  " + c, "3:  " + demonte}));
    EXPECT_EQ(LireBaseMemorisee(1), a);
    EXPECT_EQ(LireBaseMemorisee(2), c);
    EXPECT_EQ(LireBaseMemorisee(3), demonte);
    // Entries left over at the end are written as one space, the same value as an unused entry, so
    // the move up leaves no old path in "Base 4".
    EXPECT_EQ(LireValeurSession("Base 4"), " ");
    EXPECT_EQ(LireValeurSession("Base 5"), " ");
}

TEST_F(ReouvertureBases, AnEmptyListShowsOnlyTheSettingsItem) {
    NombreBasesMemorisees = 0;
    CreerMenuBases(elements, &menu);
    ASSERT_EQ(menu.Nombre(), 1);
    EXPECT_EQ(elements[0], menu.Items[0].get());
    EXPECT_EQ(elements[1], nullptr);
}

TEST_F(ReouvertureBases, TheCountDialogSavesOnlyANewCount) {
    NombreBasesMemorisees = 5;
    int changements = 0;
    OnChangementNombreBases = [&] { ++changements; };
    TFicheNombreBases fiche;
    EXPECT_EQ(fiche.ClientWidth(), 334);
    EXPECT_EQ(fiche.ClientHeight(), 85);
    fiche.FormShow();
    // Index i stands for i + 1 bases: index 4 is the saved 5, index 7 is 8.
    ASSERT_EQ(fiche.ComboNombreBases->count(), 20);
    EXPECT_EQ(fiche.ComboNombreBases->currentText(), "5");
    EXPECT_FALSE(fiche.BtnValider->isEnabled());
    fiche.ComboNombreBases->setCurrentIndex(7);
    EXPECT_TRUE(fiche.BtnValider->isEnabled());
    // Back on the saved count there is nothing to save, so the button is disabled again.
    fiche.ComboNombreBases->setCurrentIndex(4);
    EXPECT_FALSE(fiche.BtnValider->isEnabled());
    fiche.ComboNombreBases->setCurrentIndex(7);
    fiche.BtnValider->DeclencherClic();
    EXPECT_EQ(NombreBasesMemorisees, 8);
    EXPECT_EQ(LireValeurSession("NombreBasesMemorisees"), "8");
    EXPECT_EQ(changements, 1);
    EXPECT_EQ(fiche.result(), 1);  // OK
}

}  // namespace
}  // namespace orv
