/*
 * Checks the entry of a single property value, first in the bare frame and then in its modal box.
 * PreparerSaisie chooses an editor from the value's kind and the list of choices, fills it and
 * leaves it in ControleSaisie; LireSaisie then converts the editor's content back to a typed
 * value, or returns false when there is none to read. EditerValeurPropriete puts the same frame in
 * a dialog and changes the caller's value only when the box is validated with a valid entry. As
 * that call blocks, the action that plays the user is set up before it.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include "support/ModalesEssai.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/forms/BoiteDeDialogue.h"
#include "ui/kit/forms/SaisieDiverse.h"

namespace orv {
namespace {

using Valeur = TProprietes::TypeValeurProp;

TypeListeString Choix(std::initializer_list<QString> AChoix) {
    TypeListeString l;
    l.Assign(AChoix);
    return l;
}

// Each value must survive the trip through its editor unchanged, type included. The samples are
// chosen to strain it: 4000000000 exceeds a signed 32-bit integer, -9000000000000 exceeds 32 bits
// altogether and goes through the text editor, and "été" has accented letters.
TEST(SaisieDiverse, EachKindShowsItsEditorAndReadsItsValueBack) {
    Valeur ensemble;
    ensemble.TypeProp = TProprietes::tvSet;
    // Bit n of the first byte stands for element n: 0x8E is 128 + 8 + 4 + 2, hence bits 7, 3, 2
    // and 1.
    ensemble.VSet[0] = 0x8E;  // {1, 2, 3, 7}
    const struct {
        int genre;
        Valeur valeur;
        // Size in bytes of a set; the other kinds pass 0.
        int taille;
        const char* editeur;
    } cas[] = {
        {TFrameDeSaisieDiverse::gsInteger, Valeur(int32_t(-42)), 0, "numerique"},
        {TFrameDeSaisieDiverse::gsCardinal, Valeur(uint32_t(4000000000u)), 0, "numerique"},
        {TFrameDeSaisieDiverse::gsInt64, Valeur(int64_t(-9000000000000LL)), 0, "chaine"},
        {TFrameDeSaisieDiverse::gsExtended, Valeur(2.5), 0, "numerique"},
        {TFrameDeSaisieDiverse::gsString, Valeur(QStringLiteral("été")), 0, "chaine"},
        {TFrameDeSaisieDiverse::gsSet, ensemble, 32, "chaine"},
        {TFrameDeSaisieDiverse::gsDateTime, Valeur::DeDateTime(EncodeDate(2026, 12, 16)), 0, "date"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.genre);
        TFrameDeSaisieDiverse cadre;
        cadre.PreparerSaisie(c.genre, c.valeur, c.taille, {});
        const QWidget* attendu = QString(c.editeur) == "numerique"
                                     ? static_cast<QWidget*>(cadre.EditNumerique)
                                 : QString(c.editeur) == "chaine" ? static_cast<QWidget*>(cadre.EditChaine)
                                                                  : static_cast<QWidget*>(cadre.EditDate);
        EXPECT_EQ(cadre.ControleSaisie, attendu);
        // The editor takes 80 % of the scroll box's width less 10, in integer arithmetic: a box
        // 400 wide would give 390 * 80 / 100 = 312.
        EXPECT_EQ(attendu->geometry(), QRect(10, 10, (cadre.ScrollBoxSaisie->width() - 10) * 80 / 100, 17));
        Valeur lue;
        ASSERT_TRUE(cadre.LireSaisie(lue));
        EXPECT_TRUE(lue == c.valeur);
    }
    TFrameDeSaisieDiverse cadre;
    cadre.PreparerSaisie(TFrameDeSaisieDiverse::gsSet, ensemble, 32, {});
    // Consecutive elements are written as a range and a lone one by itself, so 1, 2, 3 and 7
    // become two items.
    EXPECT_EQ(cadre.EditChaine->text(), "[1..3,7]");
}

// With choices, a number is the zero-based index in the list: 1 shows "deux", and picking the
// third entry reads back as 2. The value read keeps the kind asked for, here a cardinal.
TEST(SaisieDiverse, ChoicesInACombo) {
    TFrameDeSaisieDiverse cadre;
    cadre.PreparerSaisie(TFrameDeSaisieDiverse::gsCardinal, Valeur(uint32_t(1)), 0,
                         Choix({"un", "deux", "trois"}));
    ASSERT_EQ(cadre.ControleSaisie, cadre.ComboSaisie);
    EXPECT_EQ(cadre.ComboSaisie->currentText(), "deux");
    cadre.ComboSaisie->setCurrentIndex(2);
    Valeur lue;
    ASSERT_TRUE(cadre.LireSaisie(lue));
    EXPECT_EQ(lue.TypeProp, TProprietes::tvCardinal);
    EXPECT_EQ(lue.VCardinal, 2u);
    // With no entry selected there is no index to return, so the read fails.
    cadre.ComboSaisie->setCurrentIndex(-1);
    EXPECT_FALSE(cadre.LireSaisie(lue));
}

// Box i edits element i of the set. The boxes are 15 high at steps of 20 from 10, so they stand at
// 10, 30, 50 and 70.
TEST(SaisieDiverse, ASetWithChoicesIsAColumnOfBoxes) {
    TFrameDeSaisieDiverse cadre;
    Valeur v;
    v.TypeProp = TProprietes::tvSet;
    v.VSet[0] = 0x02;
    v.VSet[31] = 0xFF;  // cleared: all 32 bytes of the set are written back
    cadre.PreparerSaisie(TFrameDeSaisieDiverse::gsSet, v, 32, Choix({"a", "b", "c", "d"}));
    ASSERT_EQ(cadre.CasesACocher.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cadre.CasesACocher[size_t(i)]->y(), 10 + 20 * i);
        EXPECT_EQ(cadre.CasesACocher[size_t(i)]->height(), 15);
    }
    EXPECT_TRUE(cadre.CasesACocher[1]->Checked());
    cadre.CasesACocher[0]->SetChecked(true);
    cadre.CasesACocher[1]->SetChecked(false);
    cadre.CasesACocher[2]->SetChecked(true);
    // Starts as a copy of v so that the 0xFF in the last byte is there beforehand; a read that
    // only touched the four boxes' bits would leave it in place.
    Valeur lue = v;
    ASSERT_TRUE(cadre.LireSaisie(lue));
    TypeSetOfByte attendu{};
    attendu[0] = 0x05;  // {0, 2}
    EXPECT_EQ(lue.VSet, attendu);
}

TEST(SaisieDiverse, ThePropertyChangesOnlyOnAValidValidatedValue) {
    // A 64-bit integer is edited as text, which is why both actions below write to EditChaine.
    Valeur v(int64_t(12));
    {
        test::ActionSurModale action([](QWidget* m) {
            auto* boite = static_cast<TKXCustomBoiteDeDialogue*>(m);
            // Not a whole number: even though OK is clicked, the call returns false and v keeps
            // 12.
            static_cast<TFrameDeSaisieDiverse*>(boite->Cadre())->EditChaine->setText("12a");
            boite->BoutonDialogue(KXBOK)->DeclencherClic();
        });
        EXPECT_FALSE(EditerValeurPropriete(nullptr, v, "Nombre", {}));
    }
    EXPECT_EQ(v.VInt64, 12);
    {
        test::ActionSurModale action([](QWidget* m) {
            auto* boite = static_cast<TKXCustomBoiteDeDialogue*>(m);
            auto* cadre = static_cast<TFrameDeSaisieDiverse*>(boite->Cadre());
            EXPECT_EQ(boite->ClientWidth(), 396);
            EXPECT_EQ(boite->ClientHeight(), 96);
            cadre->EditChaine->setText("-7");
            QTest::keyClick(cadre->EditChaine, Qt::Key_Return);  // Enter validates
        });
        EXPECT_TRUE(EditerValeurPropriete(nullptr, v, "Nombre", {}));
    }
    EXPECT_EQ(v.VInt64, -7);
    // Booleans are not edited here: no box opens.
    Valeur b(true);
    // No action is set up to answer a box here, so the call must return by itself, with the value
    // untouched.
    EXPECT_FALSE(EditerValeurPropriete(nullptr, b, "Oui ou non", {}));
    EXPECT_TRUE(b.VBoolean);
}

}  // namespace
}  // namespace orv
