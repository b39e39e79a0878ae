// The box with choices: its height with its content and the scroll bar past HauteurMax,
// inserting, naming and removing choices, the bottom check box, the captions.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include "ui/kit/forms/MessagesNCheckBox.h"

namespace orv {
namespace {

// The frame's height follows its content between 118 and 418, and the client area of the box takes
// the same height. Beyond 418 the scroll bar appears and the message label gives up 21 pixels,
// going from 388 to 367.
TEST(MessagesNCheckBox, HauteurEtBarreSelonLeContenu) {
    {
        SCOPED_TRACE("vide");
        TKXInformationNCheckBox boite;
        TFrameNCheckBox* cadre = boite.NCheckBox().Cadre();
        ASSERT_TRUE(cadre);
        EXPECT_EQ(cadre->height(), 118);
        EXPECT_EQ(cadre->width(), 418);
        EXPECT_TRUE(cadre->ScrollBar()->isHidden());
        EXPECT_EQ(boite.ClientHeight(), 118);
    }
    {
        SCOPED_TRACE("long");
        TKXInformationNCheckBox boite;
        TKXCustomNCheckBox& choix = boite.NCheckBox();
        QString texte;
        for (int i = 0; i < 60; ++i) texte += QStringLiteral("Ligne %1 d'un long message\n").arg(i);
        choix.SetTexteMessage(texte);
        TFrameNCheckBox* cadre = choix.Cadre();
        EXPECT_EQ(cadre->height(), 418);
        EXPECT_EQ(boite.ClientHeight(), 418);
        EXPECT_FALSE(cadre->ScrollBar()->isHidden());
        EXPECT_EQ(cadre->ScrollBar()->width(), 19);
        // Starting at 400 with a width of 19, the bar ends one pixel past the 418 of the frame.
        EXPECT_EQ(cadre->ScrollBar()->x(), 418 - 18);
        EXPECT_EQ(cadre->LabelMessage()->width(), 418 - 30 - 21);
        // The range is just the part that overflows: a panel 1000 pixels high would give a maximum
        // of 1000 - 418 = 582.
        EXPECT_EQ(cadre->ScrollBar()->maximum(), cadre->PanelMessages()->height() - 418);
        // Back to a short text: the bar goes and the texts widen again.
        choix.SetTexteMessage(QStringLiteral("court"));
        EXPECT_TRUE(cadre->ScrollBar()->isHidden());
        EXPECT_EQ(cadre->LabelMessage()->width(), 418 - 30);
    }
}

TEST(MessagesNCheckBox, ChoixInseresNommesEtRetires) {
    TKXConfirmationNCheckBox boite;
    TKXCustomNCheckBox& choix = boite.NCheckBox();
    int clics = 0;
    // The fourth argument is the position: -1 appends, 0 inserts at the front, and 99, past the
    // end, appends as well. The list becomes B, then A B, then A B and the radio button also named
    // "B", then "btn" last. A choice added without a name is known by its caption.
    choix.AjouterUneCheckBox(QStringLiteral("B"), 0, QString(), -1, false);
    choix.AjouterUneCheckBox(QStringLiteral("A"), 1, QString(), 0, true, [&](QObject*) { ++clics; });
    choix.AjouterUnRadioButton(QStringLiteral("C"), 0, QStringLiteral("B"), 99, false);
    choix.AjouterUnBouton(QStringLiteral("Bouton"), QStringLiteral("btn"), -1);
    EXPECT_EQ(clics, 0) << "adding fires nothing";
    EXPECT_EQ(choix.NbCheckBox(), 4);
    // Positions count from 1; both 0 and 5, one past the last choice, give an empty name.
    const QStringList ordre = {choix.NomIemeCheckBox(1), choix.NomIemeCheckBox(2), choix.NomIemeCheckBox(3),
                               choix.NomIemeCheckBox(4), choix.NomIemeCheckBox(5), choix.NomIemeCheckBox(0)};
    EXPECT_EQ(ordre, (QStringList{"A", "B", "B", "btn", "", ""}));
    EXPECT_EQ(choix.Cadre()->Choix.first().second->x(), 8) << "level 1 is indented";
    // The name "B" designates the first such choice, the check box.
    choix.SetCheckBoxChecked(QStringLiteral("B"), true);
    EXPECT_TRUE(choix.CheckBoxChecked(QStringLiteral("B")));
    EXPECT_EQ(choix.CheckBoxGroupe(QStringLiteral("B")), 0);
    // A plain button sits in the same list as the choices and simply reads as unchecked.
    EXPECT_FALSE(choix.CheckBoxChecked(QStringLiteral("btn")));
    choix.SetCheckBoxChecked(QStringLiteral("A"), false);
    // Unlike the state given on adding, a change made by SetCheckBoxChecked does run the callback:
    // "A" goes from checked to unchecked, hence one call.
    EXPECT_EQ(clics, 1);
    // A hidden first choice is skipped by position.
    choix.SetCheckBoxVisible(QStringLiteral("A"), false);
    EXPECT_EQ(choix.NomIemeCheckBox(1), QStringLiteral("B"));
    EXPECT_EQ(choix.NbCheckBox(), 3);
    choix.SupprimerUneCkeckBox(QStringLiteral("B"));
    // A hidden choice leaves the visible count but stays in the list. The three entries are the
    // hidden "A", the radio button "B" and "btn"; with the check box gone, the name "B" now
    // designates the radio button.
    EXPECT_EQ(choix.Cadre()->Choix.size(), 3);
    EXPECT_TRUE(dynamic_cast<TKXCustomRadioButton*>(choix.Cadre()->ChoixNomme(QStringLiteral("B"))));
    // Removal goes by name whatever the kind of choice, so this one method also takes out a check
    // box and a button, and an unknown name changes nothing. Once the list is empty the panel
    // hides.
    for (const char* nom : {"A", "B", "btn", "inconnu"})
        choix.SupprimerUnRadioButton(QString::fromLatin1(nom));
    EXPECT_TRUE(choix.Cadre()->Choix.isEmpty());
    EXPECT_TRUE(choix.Cadre()->PanelCheckBox()->isHidden());
}

TEST(MessagesNCheckBox, RaccourciDUnChoixDansLaBoite) {
    TKXConfirmationNCheckBox boite;
    TKXCustomNCheckBox& choix = boite.NCheckBox();
    choix.AjouterUneCheckBox(QStringLiteral("&Garder les cours verrouillés"), 0, QString(), -1, false);
    choix.AjouterUnRadioButton(QStringLiteral("&Toutes les semaines"), 1, QString(), -1, false);
    auto* garder = dynamic_cast<TKXCustomCBRB*>(choix.Cadre()->Choix.at(0).second);
    auto* toutes = dynamic_cast<TKXCustomCBRB*>(choix.Cadre()->Choix.at(1).second);
    ASSERT_TRUE(garder && toutes);
    for (Qt::Key k : {Qt::Key_G, Qt::Key_T}) {
        // The key goes to the box and not to a choice, so the box itself has to match Alt+G and
        // Alt+T with the letters marked in the captions.
        QKeyEvent touche(QEvent::KeyPress, k, Qt::AltModifier);
        QCoreApplication::sendEvent(&boite, &touche);
    }
    EXPECT_TRUE(garder->Checked());
    EXPECT_TRUE(toutes->Checked());
}

TEST(MessagesNCheckBox, CaseDuBasEtLegendes) {
    TKXSkinBoiteDeDialogueNCheckBox boite(nullptr, Boutons({KXBOK}), QStringLiteral("Titre"));
    TKXCustomNCheckBox& choix = boite.NCheckBox();
    // The text alone decides whether the bottom check box is there: giving one shows it, and an
    // empty one further down hides it again.
    choix.SetTexteCheckBoxBas(QStringLiteral("Ne plus afficher"));
    TFrameNCheckBox* cadre = choix.Cadre();
    EXPECT_FALSE(cadre->CheckBoxBas()->isHidden());
    // At the bottom of the minimum height when the content is short.
    EXPECT_EQ(cadre->CheckBoxBas()->y() + cadre->CheckBoxBas()->height(), 118 - 4);
    // Captions wrap in the width the frame gives them, not in their own former width.
    const QString longue = QStringLiteral(
        "une case dont le libellé est bien trop long pour tenir sur une seule "
        "ligne de la boîte, même quand elle est large");
    choix.SetTexteCheckBoxBas(longue);
    choix.AjouterUneCheckBox(longue, 0, QStringLiteral("longue"), -1, false);
    for (QWidget* c :
         {static_cast<QWidget*>(cadre->CheckBoxBas()), cadre->ChoixNomme(QStringLiteral("longue"))}) {
        // Together the three bounds describe a wrapped caption: wider than half the panel, so not
        // squeezed into a narrow column; at most 418 - 30 = 388, so inside the frame; and taller
        // than two lines of text.
        EXPECT_GT(c->width(), cadre->PanelCheckBox()->width() / 2);
        EXPECT_LE(c->width(), 418 - 30);
        EXPECT_GT(c->height(), 2 * QFontMetrics(c->font()).height());
    }
    choix.SetTexteCheckBoxBas(QString());
    EXPECT_TRUE(cadre->CheckBoxBas()->isHidden());
    EXPECT_EQ(boite.GetCaption(), QStringLiteral("Titre"));
    TKXInformationNCheckBox information;
    EXPECT_EQ(information.GetCaption(), QStringLiteral("Information"));
    EXPECT_FALSE(information.BoutonFermerTitre());
    EXPECT_TRUE(information.EnFile);
    TKXConfirmationNCheckBox confirmation;
    EXPECT_EQ(confirmation.GetCaption(), QStringLiteral("Confirmation"));
    // A facade over a box of another family does nothing.
    TKXInformation autre;
    TKXCustomNCheckBox facade(&autre);
    facade.SetTexteMessage(QStringLiteral("rien"));
    EXPECT_EQ(facade.TexteMessage(), QString());
    EXPECT_EQ(facade.Largeur(), 0);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Each box of the family is filled and read back through the interface alone, whichever box
// the caller was handed; a reference taken through it never frees the box.
TEST(MessagesNCheckBox, InterfaceCommuneAuxQuatreBoites) {
    // A failed ASSERT_TRUE returns from this lambda only, so the remaining boxes are still
    // exercised.
    const auto remplirEtRelire = [](QWidget* ABoite) {
        INCheckBoxable* i = NCheckBoxable(ABoite);
        ASSERT_TRUE(i);
        // The reference returned here is temporary and is released at the end of the statement,
        // while the box is a local variable of the caller. Its count must therefore never lead to
        // a delete.
        EXPECT_EQ(Supports<INCheckBoxable>(static_cast<IInterface*>(i)).get(), i);
        i->SetTitreMessage(QStringLiteral("Suppression"));
        i->SetTexteMessage(QStringLiteral("Supprimer les cours ?"));
        i->SetTexteCheckBoxBas(QStringLiteral("Ne plus demander"));
        i->SetCheckBoxBasChecked(true);
        int clics = 0;
        i->AjouterUnRadioButton(QStringLiteral("Toutes"), 0, QStringLiteral("toutes"), -1, true, {});
        i->AjouterUnRadioButton(QStringLiteral("Courante"), 0, QStringLiteral("courante"), 0, false,
                                [&](QObject*) { ++clics; });
        i->AjouterUnBouton(QStringLiteral("Détails"), QStringLiteral("details"), -1, {});
        // Checking "courante" runs its callback once and unchecks "toutes", which was added
        // checked: the two radio buttons exclude each other.
        i->SetCheckBoxChecked(QStringLiteral("courante"), true);
        EXPECT_EQ(clics, 1);
        EXPECT_FALSE(i->GetCheckBoxChecked(QStringLiteral("toutes")));
        // The button counts as a choice too, so removing "courante" further down leaves 2:
        // "toutes" and "details".
        EXPECT_EQ(i->GetNbCheckBox(), 3);
        EXPECT_EQ(i->GetNomIemeCheckBoxVisible(1), QStringLiteral("courante"));
        EXPECT_EQ(i->GetTitreMessage(), QStringLiteral("Suppression"));
        EXPECT_TRUE(i->GetCheckBoxBasChecked());
        i->SetLargeur(500);
        EXPECT_EQ(i->GetLargeur(), 500);
        // The width has to reach the frame itself; reading it back through the interface would not
        // prove that.
        EXPECT_EQ(dynamic_cast<TAvecNCheckBox*>(ABoite)->NCheckBox().Cadre()->width(), 500);
        i->SupprimerUnRadioButton(QStringLiteral("courante"));
        EXPECT_EQ(i->GetNbCheckBox(), 2);
    };
    {
        SCOPED_TRACE("information");
        TKXInformationNCheckBox b;
        remplirEtRelire(&b);
    }
    {
        SCOPED_TRACE("confirmation");
        TKXConfirmationNCheckBox b;
        remplirEtRelire(&b);
    }
    {
        SCOPED_TRACE("boite skinnee");
        TKXSkinBoiteDeDialogueNCheckBox b(nullptr, Boutons({KXBOK}), QStringLiteral("Titre"));
        remplirEtRelire(&b);
    }
    {
        SCOPED_TRACE("assistant");
        TKXMrFicheNCheckBox b(nullptr, QStringLiteral("Titre"));
        remplirEtRelire(&b);
    }
    // A widget outside the family gives null, so callers have to test the pointer before using it.
    QWidget autre;
    EXPECT_EQ(NCheckBoxable(&autre), nullptr);
}

}  // namespace
}  // namespace orv
