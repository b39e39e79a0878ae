// The message panel with options: its layout between the minimum and maximum heights, the
// labels that work their boxes, and the confirmation that reads the states back only on Yes.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QScrollBar>

#include "admin/entries/PanelTarquoMessage.h"
#include "server/DuplicationPlanning.h"
#include "server/fenetre/DialoguesServeur.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/MessagesSimplesTemoin.h"
#include "ui/kit/controls/Calendrier.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/EditsSkin.h"

using namespace orv;
using namespace orv::test;

namespace {

// Gives the first row under the widget, one more than geometry().bottom(), so a neighbour placed
// without a gap has exactly this y.
int BasPanelEssai(const QWidget* AWidget) {
    return AWidget->y() + AWidget->height();
}

// Fills entries 0 and 1 and leaves the rest of the table as built. The tests pass a count of 2
// beside it, and the panel must go by that count.
TTableauOptionsPanel DeuxOptions() {
    TTableauOptionsPanel o;
    o[0].Texte = u"Récupérer tous les utilisateurs associés au planning"_qs;
    o[1].Texte = u"Créer une copie de la base de données et l'associer au planning"_qs;
    return o;
}

// Sends a press and a release at (2, 2) inside the label. sendEvent delivers at once and takes no
// ownership, so the events can live on the stack and the label's handlers have run when this
// returns. The release carries NoButton as its held buttons, since the left one is up by then.
void CliquerLabel(QLabel* ALabel) {
    const QPointF p(2, 2);
    QMouseEvent appui(QEvent::MouseButtonPress, p, ALabel->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent relache(QEvent::MouseButtonRelease, p, ALabel->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(ALabel, &appui);
    QCoreApplication::sendEvent(ALabel, &relache);
}

TEST(PanelTarquoMessage, EmptyTextsLeaveOnlyTheOptionsAtTheMinimumHeight) {
    // In these calls 418, 118, 418 are the width and the minimum and maximum heights. The first
    // boolean puts the options at the bottom, the second makes them radio buttons, and the 2 is
    // the number of options built.
    TFichePanelTarquoMessage f;
    QWidget* panel =
        f.CreerPanelTarquoMessageAvecCheckBox({}, {}, 418, 118, 418, false, false, 2, DeuxOptions());
    EXPECT_EQ(panel, f.ConteneurPanel);
    EXPECT_EQ(f.PanelTexte->height(), 0);
    EXPECT_EQ(f.PanelTexteEtScrollBar->height(), 0);
    EXPECT_EQ(panel->width(), 418);
    EXPECT_EQ(panel->height(), 118);
    EXPECT_TRUE(f.ScrollBarPanel->isHidden());
    // Indented by 30, right under the (empty) text.
    EXPECT_EQ(f.PanelCheckBoxEtRadioBouton->geometry().topLeft(), QPoint(30, 0));
    // The indent is taken from the width, not added to it: 418 - 30 = 388, so the options end at
    // the panel's right edge.
    EXPECT_EQ(f.PanelCheckBoxEtRadioBouton->width(), 418 - 30);
    ASSERT_NE(f.CheckBoxes[0], nullptr);
    ASSERT_NE(f.CheckBoxes[1], nullptr);
    // The arrays have more places than options asked for, and those past the count stay null, so
    // code that walks them must test each pointer.
    EXPECT_EQ(f.CheckBoxes[2], nullptr);
    // A box is 16 by 16 and stands 4 in from the corner. Its label starts 4 after it, hence 4 + 16
    // + 4 = 24.
    EXPECT_EQ(f.CheckBoxes[0]->geometry(), QRect(4, 4, 16, 16));
    EXPECT_EQ(f.Labels[0]->geometry().topLeft(), QPoint(24, 4));
    // Rows follow the real height of the labels, which depends on the font, so the expected value
    // is computed from the label and not written as a number.
    EXPECT_EQ(f.Labels[1]->y(), 4 + f.Labels[0]->height() + 4);
    // The first 4 is the gap that follows any row, the second the margin that closes the list.
    EXPECT_EQ(f.PanelCheckBoxEtRadioBouton->height(), BasPanelEssai(f.Labels[1]) + 4 + 4);
}

TEST(PanelTarquoMessage, ContentTallerThanTheMaximumScrollsTheTextAndKeepsTheOptions) {
    TFichePanelTarquoMessage f;
    QStringList lignes;
    // Sixty lines are meant to pass the maximum height; the ASSERT_GT on the total stops the test
    // if the font in use leaves them shorter.
    for (int i = 0; i < 60; ++i) lignes << u"Ligne de texte numéro %1"_qs.arg(i);
    QWidget* panel = f.CreerPanelTarquoMessageAvecCheckBox(u"Titre"_qs, lignes.join(u'\n'), 418, 118, 418,
                                                           false, false, 2, DeuxOptions());
    // 24 is the fixed height the panel adds to its contents. The total is what the panel would
    // measure without a maximum.
    const int total = f.PanelCheckBoxEtRadioBouton->height() + f.PanelTexte->height() + 24;
    ASSERT_GT(total, 418);
    EXPECT_EQ(panel->height(), 418);
    EXPECT_FALSE(f.ScrollBarPanel->isHidden());
    EXPECT_EQ(f.ScrollBarPanel->minimum(), 0);
    // The range of the bar is the overflow itself: a total of 1000 would give a maximum of 1000 -
    // 418 = 582.
    EXPECT_EQ(f.ScrollBarPanel->maximum(), total - 418);
    // The panel becomes wider than the 418 asked for once the scroll bar is shown.
    EXPECT_GT(panel->width(), 418);
    // The text's window gives up the whole overflow, so window and options together always fill
    // 418 - 24 = 394, however long the text is.
    EXPECT_EQ(f.PanelTexteEtScrollBar->height(), f.PanelTexte->height() - (total - 418));
    const QPoint options = f.PanelCheckBoxEtRadioBouton->pos();
    EXPECT_EQ(options.y(), f.PanelTexteEtScrollBar->height());
    // Scrolling moves PanelTexte up inside its window, by the bar's value with the sign changed.
    // The options lie outside that window, so their position saved above must not change.
    f.ScrollBarPanel->setValue(40);
    EXPECT_EQ(f.PanelTexte->y(), -40);
    EXPECT_EQ(f.PanelCheckBoxEtRadioBouton->pos(), options);
}

TEST(PanelTarquoMessage, OptionsAtTheBottomSitOnThePanelsFloor) {
    TFichePanelTarquoMessage f;
    // The minimum of 200 is more than this short content needs. With options at the bottom the
    // spare height goes between the text and the options, which therefore end at 200 exactly.
    QWidget* panel = f.CreerPanelTarquoMessageAvecCheckBox(u"Titre"_qs, u"Texte"_qs, 300, 200, 400, true,
                                                           true, 2, DeuxOptions());
    EXPECT_EQ(panel->height(), 200);
    // At the bottom the options are indented by 5, against 30 when they follow the text.
    EXPECT_EQ(f.PanelCheckBoxEtRadioBouton->x(), 5);
    EXPECT_EQ(BasPanelEssai(f.PanelCheckBoxEtRadioBouton), 200);
    ASSERT_NE(f.RadioBoutons[1], nullptr);
    // Radio buttons have their own offsets: the label is at (27, 8) here, while check box labels
    // start at (24, 4).
    EXPECT_EQ(f.Labels[0]->geometry().topLeft(), QPoint(27, 8));
}

// Three options of which the middle one alone asks for a date, so a test can see both the field
// created and the places left null beside it. The date lies inside its own bounds, away from both.
TTableauOptionsDatePanel OptionsDatees() {
    TTableauOptionsDatePanel o;
    o[0].Texte = u"Garder les groupes créés"_qs;
    o[1].Texte = u"Supprimer les groupes à partir du"_qs;
    o[1].AvecComboDate = true;
    o[1].Date = EncodeDate(2026, 9, 14);
    o[1].MinDate = EncodeDate(2026, 9, 1);
    o[1].MaxDate = EncodeDate(2027, 6, 30);
    o[2].Texte = u"Demander à chaque export"_qs;
    return o;
}

// The last item is the widest, and the layout test measures it to find the width the combo box
// needs.
const QStringList cSemaines = {u"Semaine 1"_qs, u"Semaine 2"_qs, u"Toutes les semaines de l'année"_qs};

TEST(PanelTarquoMessage, TheComboBoxStandsBesideItsLabelWhenItsWidestItemFitsElseUnderIt) {
    // Both cases use the same label and items, so the width alone decides where the combo box
    // goes.
    const struct {
        const char* Nom;
        int Largeur;
        bool ACote;
    } cas[] = {{"wide", 418, true}, {"narrow", 200, false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TFichePanelTarquoMessage f;
        // The last boolean before the count asks for options and the count keeps just the first of
        // the three. After the label come the index to select, then the two values stored with the
        // combo box.
        QWidget* panel = f.CreerPanelTarquoMessageAvecCheckBoxEtComboBox(
            u"Titre"_qs, u"Texte"_qs, c.Largeur, 118, 418, false, false, true, 1, OptionsDatees(),
            u"Période :"_qs, 1, 7, 9, cSemaines);
        ASSERT_NE(f.ComboBox, nullptr);
        const QFontMetrics mesure(f.ComboBox->font());
        // Measured with the combo box's own bold font, since the width expected below is this
        // advance plus 50.
        const int plusLarge = mesure.horizontalAdvance(cSemaines[2]);
        const QRect label = f.LabelComboBox->geometry();
        EXPECT_EQ(label.topLeft(), QPoint(18, 4));
        EXPECT_EQ(label.width(),
                  QFontMetrics(f.LabelComboBox->font()).horizontalAdvance(u"Période :"_qs) + 5);
        const QRect combo = f.ComboBox->geometry();
        // QRect's right() and bottom() name the last pixel inside, hence the + 1 before the gap of
        // 4. Under the label, the combo box starts at 0 and is held to the panel's width less 19:
        // at most 200 - 19 = 181 in the narrow case.
        if (c.ACote)
            EXPECT_EQ(combo, QRect(label.right() + 1 + 4, 4, plusLarge + 50, 16));
        else
            EXPECT_EQ(combo, QRect(0, label.bottom() + 1 + 4, std::min(c.Largeur - 19, plusLarge + 50), 16));
        EXPECT_TRUE(f.ComboBox->font().bold());
        EXPECT_EQ(f.ComboBox->currentText(), cSemaines[1]);
        // The two numbers given at creation travel as dynamic properties of the combo box and must
        // be read back by these exact names.
        EXPECT_EQ(f.ComboBox->property("Valeur1").toInt(), 7);
        EXPECT_EQ(f.ComboBox->property("Valeur2").toInt(), 9);
        // The combo's panel at the top, the text under it, then the options.
        EXPECT_EQ(f.PanelComboBox->geometry().topLeft(), QPoint(0, 0));
        // The combo's bottom edge plus a margin of 1.
        EXPECT_EQ(f.PanelComboBox->height(), combo.bottom() + 1 + 1);
        EXPECT_EQ(f.PanelTexteEtScrollBar->y(), f.PanelComboBox->height());
        EXPECT_EQ(f.PanelCheckBoxEtRadioBouton->y(), BasPanelEssai(f.PanelTexteEtScrollBar));
        ASSERT_NE(f.CheckBoxes[0], nullptr);
        EXPECT_EQ(f.CheckBoxes[1], nullptr);
        EXPECT_EQ(panel->height(), std::max(118, f.PanelComboBox->height() + f.PanelTexte->height() +
                                                     f.PanelCheckBoxEtRadioBouton->height() + 24));
    }
    // Without options asked for: the combo box and the text only; a label click still works
    // the boxes of a list built with dates ignored.
    TFichePanelTarquoMessage f;
    f.CreerPanelTarquoMessageAvecCheckBoxEtComboBox(u"Titre"_qs, {}, 418, 0, 418, false, false, false, 3,
                                                    OptionsDatees(), u"Période :"_qs, 0, 0, 0, cSemaines);
    // The flag wins over the count: 3 options were passed, yet no box is made and their panel
    // takes no height.
    EXPECT_EQ(f.CheckBoxes[0], nullptr);
    EXPECT_EQ(f.PanelCheckBoxEtRadioBouton->height(), 0);
    TFichePanelTarquoMessage g;
    g.CreerPanelTarquoMessageAvecCheckBoxEtComboBox({}, {}, 418, 0, 418, false, false, true, 3,
                                                    OptionsDatees(), u"Période :"_qs, 0, 0, 0, cSemaines);
    // Option 1 asks for a date, but this form of the panel makes no date field; its box and label
    // work as usual.
    EXPECT_EQ(g.ComboDates[1], nullptr);
    ASSERT_NE(g.CheckBoxes[1], nullptr);
    CliquerLabel(g.Labels[1]);
    EXPECT_TRUE(g.CheckBoxes[1]->Checked());
}

TEST(PanelTarquoMessage, RadioButtonsCarryADateFieldUnderTheLabelsThatAskForOne) {
    TFichePanelTarquoMessage f;
    int changements = 0;
    TTableauOptionsDatePanel options = OptionsDatees();
    // The handler counts changes in a local variable by reference, so it shows whether filling the
    // field already counts as a change.
    options[1].EventComboDate = [&changements] { ++changements; };
    f.CreerPanelTarquoMessageAvecCheckBoxEtComboDateAssocie(u"Groupes"_qs, u"Que faire des groupes ?"_qs, 418,
                                                            118, 418, false, true, 3, options);
    ASSERT_NE(f.RadioBoutons[2], nullptr);
    EXPECT_EQ(f.ComboDates[0], nullptr);
    EXPECT_EQ(f.ComboDates[2], nullptr);
    TKXbsSkinDateEdit* date = f.ComboDates[1];
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->parentWidget(), f.PanelCheckBoxEtRadioBouton);
    // Labels sit 2 below their row, and a row grows by its label's height and 4.
    EXPECT_EQ(date->geometry(), QRect(26, BasPanelEssai(f.Labels[1]) + 2, 75, 16));
    EXPECT_EQ(date->Date(), EncodeDate(2026, 9, 14));
    EXPECT_EQ(date->MinDate(), EncodeDate(2026, 9, 1));
    EXPECT_EQ(date->MaxDate(), EncodeDate(2027, 6, 30));
    EXPECT_EQ(changements, 0);  // set, not changed
    // The new date is inside the bounds, and setting it by code reports one change, unlike the
    // values given while the panel was being built.
    date->SetDate(EncodeDate(2026, 10, 5));
    EXPECT_EQ(changements, 1);
    // Labels at 26; the next option below the date field; the list ends 4 under the last.
    EXPECT_EQ(f.Labels[0]->geometry().topLeft(), QPoint(26, 8));
    // No gap is added after a date field: the next button starts on the row where the field ends.
    EXPECT_EQ(f.RadioBoutons[2]->y(), BasPanelEssai(date));
    // The last row adds 2 under its label, then the list adds its closing 4.
    EXPECT_EQ(f.PanelCheckBoxEtRadioBouton->height(), BasPanelEssai(f.Labels[2]) + 2 + 4);
    CliquerLabel(f.Labels[1]);
    EXPECT_TRUE(f.RadioBoutons[1]->Checked());
}

TEST(PanelTarquoMessage, AComboBoxWithoutLabelTakesTheOptionsPlaceUnderTheText) {
    TFichePanelTarquoMessage f;
    QWidget* panel = f.CreerPanelTarquoMessageAvecComboBox(u"Semaine"_qs, u"Choisissez la semaine"_qs, 418,
                                                           118, 418, 2, 0, 0, cSemaines);
    ASSERT_NE(f.ComboBox, nullptr);
    EXPECT_EQ(f.ComboBox->parentWidget(), f.PanelCheckBoxEtRadioBouton);
    EXPECT_EQ(f.LabelComboBox->text(), QString());
    // The empty label still takes its place: it starts at 18 and is 0 + 5 wide, then comes the gap
    // of 4, so the combo box starts at 27.
    EXPECT_EQ(f.ComboBox->geometry().topLeft(), QPoint(18 + 5 + 4, 4));
    EXPECT_EQ(f.ComboBox->currentIndex(), 2);
    EXPECT_EQ(f.PanelCheckBoxEtRadioBouton->geometry().topLeft(),
              QPoint(30, BasPanelEssai(f.PanelTexteEtScrollBar)));
    EXPECT_GE(panel->height(), 118);
    // The panel used for a labelled combo box stays hidden, because this combo box was placed in
    // the options' panel.
    EXPECT_TRUE(f.PanelComboBox->isHidden());
}

// Answers the box after doing what a person would do in it.
class TGestionMessagesGeste : public TGestionMessagesTemoin {
public:
    std::function<void(QObject*)> Geste;
    // Runs the gesture before the recorded answer is returned, so the caller reads the boxes back
    // with the clicks already made. The gesture gets the control passed to the box, which is null
    // for a plain message.
    int AfficherMessageSimple(bool a, const QString& m, const QString& t, int g, int b, QObject* c, bool l,
                              bool w) override {
        if (Geste) Geste(c);
        return TGestionMessagesTemoin::AfficherMessageSimple(a, m, t, g, b, c, l, w);
    }
};

class ConfirmerAvecOptionsTest : public testing::Test {
protected:
    // Removes the message service already registered before adding one built on Gestion. Gestion
    // is declared further down but is a member, so it exists before this body runs.
    ConfirmerAvecOptionsTest() {
        TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
        TSingletonDictionnaireExtensions::AjouterExtension(
            IPileGestionMessageSimple::IID,
            static_cast<IPileGestionMessageSimple*>(Creer<TPileGestionMessageSimple>(Gestion.get())));
    }
    // Unregisters the service while Gestion is still alive, as members are released after this
    // body.
    ~ConfirmerAvecOptionsTest() override {
        TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    }
    // Clicks the label of option ANumero (1 or 2) of the panel shown.
    static void Cliquer(QObject* APanel, int ANumero, bool ARadio) {
        // ASSERT macros return from this function alone, so after a failure here the calling
        // gesture goes on with its next line.
        auto* panel = qobject_cast<QWidget*>(APanel);
        ASSERT_NE(panel, nullptr);
        // The label is found by its object name, which ends in the option's number counted from 1,
        // while the arrays of the panel count from 0.
        auto* label = panel->findChild<QLabel*>(
            (ARadio ? u"LabelRadioBouton%1"_qs : u"LabelCheckBox%1"_qs).arg(ANumero));
        ASSERT_NE(label, nullptr);
        CliquerLabel(label);
    }
    Ref<TGestionMessagesGeste> Gestion{Creer<TGestionMessagesGeste>()};
};

TEST_F(ConfirmerAvecOptionsTest, ALabelClickTicksItsBoxAndYesReadsTheStatesBack) {
    // The starting states are the reverse of those expected at the end, so both must really be
    // written back.
    bool utilisateurs = true, base = false;
    Gestion->Geste = [](QObject* p) {
        Cliquer(p, 1, false);  // unticks
        Cliquer(p, 2, false);  // ticks
        auto* caseBase = qobject_cast<QWidget*>(p)->findChild<TKXSkinCheckBox*>(u"CheckBox2"_qs);
        ASSERT_NE(caseBase, nullptr);
        EXPECT_TRUE(caseBase->Checked());
    };
    Gestion->Reponse = MS_ReponseOui;
    EXPECT_EQ(ConfirmerAvecOptions(u"Vous pouvez en même temps :"_qs, u"Un"_qs, u"Deux"_qs, true, true, false,
                                   utilisateurs, base, u"Confirmez-vous ?"_qs, false),
              MS_ReponseOui);
    EXPECT_FALSE(utilisateurs);
    EXPECT_TRUE(base);
    // The panel was the box's body: no text or title of its own, Yes and No.
    EXPECT_EQ(Gestion->Messages.last(), QString());
    EXPECT_EQ(Gestion->Titres.last(), QString());
    EXPECT_EQ(Gestion->Boutons.last(), MS_BoutonsOuiNon);
    EXPECT_NE(Gestion->Controles.last(), nullptr);
}

TEST_F(ConfirmerAvecOptionsTest, NoLeavesBothStatesWhateverWasTicked) {
    bool un = true, deux = false;
    Gestion->Geste = [](QObject* p) {
        Cliquer(p, 1, false);
        Cliquer(p, 2, false);
    };
    // An answer other than Yes comes back to the caller as it is, and both variables keep their
    // values although both boxes were changed.
    Gestion->Reponse = 7;
    EXPECT_EQ(
        ConfirmerAvecOptions(u"Question"_qs, u"Un"_qs, u"Deux"_qs, true, true, false, un, deux, {}, false),
        7);
    EXPECT_TRUE(un);
    EXPECT_FALSE(deux);
}

TEST_F(ConfirmerAvecOptionsTest, RadioButtonsKeepOneStateAndTheInformationFormAnswersOk) {
    bool un = true, deux = false;
    // One click is enough to change both states: ticking the second radio button unticks the
    // first.
    Gestion->Geste = [](QObject* p) { Cliquer(p, 2, true); };
    Gestion->Reponse = MS_ReponseOK;
    EXPECT_EQ(ConfirmerAvecOptions(u"Groupes"_qs, u"Garder"_qs, u"Supprimer"_qs, true, true, true, un, deux,
                                   {}, true),
              MS_ReponseOK);
    EXPECT_FALSE(un);
    EXPECT_TRUE(deux);
    // The last argument selects the information form, which has a single OK button; there OK reads
    // the states back as Yes does in the question form.
    EXPECT_EQ(Gestion->Boutons.last(), MS_BoutonsOK);
    EXPECT_EQ(Gestion->Genres.last(), MS_Information);
    // Without a panel: a plain message with its title.
    Gestion->Geste = {};
    // With both options refused there is no panel, so the text and title go to the box itself
    // instead of being drawn inside a control.
    ConfirmerAvecOptions(u"Texte seul"_qs, {}, {}, false, false, false, un, deux, u"Titre"_qs, false);
    EXPECT_EQ(Gestion->Messages.last(), u"Texte seul"_qs);
    EXPECT_EQ(Gestion->Titres.last(), u"Titre"_qs);
    EXPECT_EQ(Gestion->Controles.last(), nullptr);
}

TEST_F(ConfirmerAvecOptionsTest, TheDuplicationOfAPlanningAsksThroughIt) {
    // The window's confirmation, as the windowed program installs it.
    InstallerConfirmationDuplicationFenetre();
    // Withdraws the confirmation on every way out of the test, even when an ASSERT returns early,
    // so that later tests do not meet it.
    struct Retiree {
        ~Retiree() { DefinirConfirmationDuplication({}); }
    } retiree;
    TBaseUtilisateursEssai utilisateurs;
    const uint32_t profil = utilisateurs.Profil(u"Planning"_qs, u"49500"_qs);
    QStringList vu;
    // Each starts at the opposite of the value expected, so the checks fail if the gesture never
    // ran.
    bool utilisateursCoche = false, baseCoche = true;
    Gestion->Geste = [&](QObject* p) {
        auto* panel = qobject_cast<QWidget*>(p);
        ASSERT_NE(panel, nullptr);
        // The names are read in this order, title, text, then the two labels, and the expected
        // list below must keep it.
        for (const char16_t* nom : {u"Titre", u"TexteMessage", u"LabelCheckBox1", u"LabelCheckBox2"})
            vu << panel->findChild<QLabel*>(QString::fromUtf16(nom))->text();
        utilisateursCoche = panel->findChild<TKXSkinCheckBox*>(u"CheckBox1"_qs)->Checked();
        baseCoche = panel->findChild<TKXSkinCheckBox*>(u"CheckBox2"_qs)->Checked();
    };
    Gestion->Reponse = 7;
    // Without a base file, the copy of the base is not offered ticked; No creates nothing.
    EXPECT_EQ(DupliquerPlanning(utilisateurs.Profils().IdentParNumero(profil), *utilisateurs.Base, nullptr,
                                TypeAppelant(0, AutoriseModif), 0),
              0u);
    EXPECT_EQ(vu, (QStringList{u"La duplication du planning consiste à créer un nouveau planning à partir du "
                               u"planning ouvert.\r\nConfirmez-vous la duplication ?"_qs,
                               u"Vous pouvez en même temps :"_qs,
                               u"Récupérer tous les utilisateurs associés au planning"_qs,
                               u"Créer une copie de la base de données et l'associer au planning"_qs}));
    EXPECT_TRUE(utilisateursCoche);
    EXPECT_FALSE(baseCoche);
    // The count of profiles is still the one created above, which shows that nothing was made
    // after the No.
    EXPECT_EQ(utilisateurs.Profils().ListeNumeros().size(), 1u);
}

}  // namespace
