// The time-grid form of a new base: what it shows of the parameters, the day list under the
// mouse, and what "Valider" and "Annuler" leave in the parameters.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "server/GestionnaireFichierServeur.h"
#include "server/fenetre/FicheParametresAutorisations.h"
#include "support/ModalesEssai.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/GroupBox.h"
#include "ui/kit/forms/PanelTitre.h"
#include "ui/kit/lists/SkinListe.h"

namespace orv {
namespace {

// Row r stands for bit r + 1 of JoursOuvres: Monday, row 0, is worth 2 and Sunday, row 6, is worth
// 128. Bit 0 belongs to no row.
constexpr int kDimanche = 6;  // the rows, Monday first
constexpr int kLundi = 0;

TTarquoStringList& ListeDesJours(TFicheParametresAutorisations& AFiche) {
    return *AFiche.ListeJours->Liste();
}

// In the coordinates of the list's viewport, so the clicks below are sent to the viewport and not
// to the form.
QPoint CentreJour(TFicheParametresAutorisations& AFiche, int ARang) {
    return ListeDesJours(AFiche).RectCellule(0, ARang).center();
}

// Gives the checked step button, or null when the step matches none of the four, a result the
// table of cases below relies on.
TKXSkinRadioButton* CochePas(TFicheParametresAutorisations& AFiche) {
    for (TKXSkinRadioButton* r :
         {AFiche.RadioDixMinutes, AFiche.RadioQuinzeMinutes, AFiche.RadioTrenteMinutes, AFiche.RadioUneHeure})
        if (r->Checked()) return r;
    return nullptr;
}

TEST(FicheParametresAutorisations, ShowsTheStepAndTheHoursOfTheParameters) {
    // One form serves all the cases, so each Ouvrir must also clear what the previous one showed.
    // The last case depends on it: it follows a case with a button checked and an hour selected,
    // and expects neither.
    TFicheParametresAutorisations fiche;
    // The step is 60 minutes divided by the places per hour: 2 gives 30 minutes, 4 gives 15, 6
    // gives 10. Three places would be 20 minutes, which has no button, and 25 hours lies beyond
    // the list, so nothing is selected.
    const struct {
        int Places, Heures;
        TKXSkinRadioButton* Pas;
        QString Item;  // empty: none selected
    } cas[] = {
        {2, 8, fiche.RadioTrenteMinutes, u"8 heures"_qs},
        {1, 2, fiche.RadioUneHeure, u"2 heures"_qs},
        {4, 24, fiche.RadioQuinzeMinutes, u"24 heures"_qs},
        {6, 10, fiche.RadioDixMinutes, u"10 heures"_qs},
        {3, 25, nullptr, QString()},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Places);
        TSupParametrageCreationBase p;
        p.PlacesParHeure = c.Places;
        p.HeuresParJour = c.Heures;
        fiche.Ouvrir(p, true);
        EXPECT_EQ(CochePas(fiche), c.Pas);
        EXPECT_EQ(fiche.ComboHeures->currentText(), c.Item);
    }
    EXPECT_EQ(fiche.GetCaption(), u"Paramétrage de la grille horaire");
    EXPECT_EQ(fiche.GroupeJours->Caption(), u"Choisissez vos jours ouvrés (en blanc) ");
    EXPECT_EQ(fiche.GroupeHeures->Caption(), u"Choisissez votre nombre d'heures par jour ");
    EXPECT_EQ(fiche.GroupePas->Caption(), u"Choisissez votre pas horaire ");
    EXPECT_EQ(fiche.RadioDixMinutes->Caption(), u"10 minutes");
    EXPECT_EQ(fiche.RadioQuinzeMinutes->Caption(), u"15 minutes");
    EXPECT_EQ(fiche.RadioTrenteMinutes->Caption(), u"30 minutes");
    EXPECT_EQ(fiche.RadioUneHeure->Caption(), u"1 heure");
    // From 2 to 24 hours there are 23 entries, and entry i stands for i + 2 hours.
    ASSERT_EQ(fiche.ComboHeures->count(), 23);
    EXPECT_EQ(fiche.ComboHeures->itemText(0), u"2 heures");
    EXPECT_EQ(fiche.ComboHeures->itemText(22), u"24 heures");
    // The help button shows unless asked not to, on the form's help sheet.
    EXPECT_TRUE(fiche.Aide());
    EXPECT_EQ(fiche.IdentifiantAide(), u"MFicheCreationBase");
    TSupParametrageCreationBase p;
    fiche.Ouvrir(p, false);
    EXPECT_FALSE(fiche.Aide());
}

TEST(FicheParametresAutorisations, ALeftClickTogglesADayAndItsGround) {
    TFicheParametresAutorisations fiche;
    TSupParametrageCreationBase p;  // Monday to Saturday: 126
    fiche.Ouvrir(p, false);
    fiche.show();
    // The clicks go to this widget, and it is also the origin from which positions are converted
    // to the form's.
    QWidget* vue = ListeDesJours(fiche).viewport();
    // Takes a new picture of the form at each call, so it sees the current state. The point is
    // near the right end of the row, away from the day's text, and is converted from the viewport
    // to the form because the form is what is grabbed.
    const auto fond = [&](int ARang) {
        const QRect r = ListeDesJours(fiche).RectCellule(0, ARang);
        return fiche.grab().toImage().pixelColor(vue->mapTo(&fiche, QPoint(r.right() - 4, r.center().y())));
    };
    EXPECT_EQ(fond(kDimanche), QColor(0xC0, 0xC0, 0xC0));  // a day off on grey
    EXPECT_EQ(fond(kLundi), QColor(Qt::white));

    QTest::mouseClick(vue, Qt::LeftButton, {}, CentreJour(fiche, kDimanche));
    // Sunday adds 128 to the initial 126.
    EXPECT_EQ(fiche.JoursOuvres(), 254);
    EXPECT_EQ(fond(kDimanche), QColor(Qt::white));
    // Other buttons do nothing; a double click (a click, then the double click a widget gets
    // in place of the second press) toggles once, as its first click.
    QTest::mouseClick(vue, Qt::RightButton, {}, CentreJour(fiche, kLundi));
    EXPECT_EQ(fiche.JoursOuvres(), 254);
    QTest::mouseClick(vue, Qt::LeftButton, {}, CentreJour(fiche, kLundi));
    QTest::mouseDClick(vue, Qt::LeftButton, {}, CentreJour(fiche, kLundi));
    // Monday's bit is worth 2, so 254 becomes 252. A second toggle by the double click would have
    // brought back 254.
    EXPECT_EQ(fiche.JoursOuvres(), 252);
    EXPECT_EQ(fond(kLundi), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(p.JoursOuvres, 126);  // nothing reaches the parameters before "Valider"
    fiche.close();
}

TEST(FicheParametresAutorisations, ValiderIsOfferedOnlyWithAWorkingDay) {
    TFicheParametresAutorisations fiche;
    TSupParametrageCreationBase p;
    // The value 8, which is row 2 of the list.
    p.JoursOuvres = 1u << 3;  // Wednesday alone
    fiche.Ouvrir(p, false);
    EXPECT_TRUE(fiche.BtnValider->isEnabled());
    // Clears the only bit left. The form accepts an empty week while it is being edited but closes
    // the way to validate it.
    fiche.BasculerJour(2);
    EXPECT_EQ(fiche.JoursOuvres(), 0);
    EXPECT_FALSE(fiche.BtnValider->isEnabled());
    // Friday, bit 5: one day is enough, and the button follows each toggle without the form being
    // opened again.
    fiche.BasculerJour(4);
    EXPECT_TRUE(fiche.BtnValider->isEnabled());
}

TEST(FicheParametresAutorisations, ValiderStoresTheChoicesAndAnnulerNothing) {
    // The same gestures are played twice and only the last button differs, so any difference in
    // the parameters comes from that button.
    for (const bool valider : {true, false}) {
        SCOPED_TRACE(valider);
        TSupParametrageCreationBase p;
        p.PlacesParHeure = 2;
        p.HeuresParJour = 8;
        // Prepared before the form is opened, because EditerParametresCreation does not return
        // until the form has been answered.
        test::ReponsesAux<TFicheParametresAutorisations> reponseModale(
            {[valider](TFicheParametresAutorisations& modale) {
                auto* f = &modale;
                QTest::mouseClick(ListeDesJours(*f).viewport(), Qt::LeftButton, {},
                                  CentreJour(*f, kDimanche));
                QTest::mouseClick(f->RadioDixMinutes, Qt::LeftButton);
                // Entry 10 of the list is 12 hours.
                f->ComboHeures->setCurrentIndex(10);
                // Comes last, since it ends the form.
                QTest::mouseClick(valider ? f->BtnValider : f->BtnAnnuler, Qt::LeftButton);
            }});
        EXPECT_EQ(EditerParametresCreation(true, p), valider);
        // With "Valider", Sunday's 128 joins 126, ten minutes make 6 places per hour and the hours
        // become 12. With "Annuler" all three keep the values they had on entry.
        EXPECT_EQ(p.JoursOuvres, valider ? 254 : 126);
        EXPECT_EQ(p.PlacesParHeure, valider ? 6 : 2);
        EXPECT_EQ(p.HeuresParJour, valider ? 12 : 8);
    }
}

TEST(FicheParametresAutorisations, IsTheBaseFileManagersEditorOnceRegistered) {
    // The editor is held by the class and not by an object, so it stays registered for the whole
    // process until it is replaced.
    TGestionnaireFichierServeur::DefinirEditeurParametresCreation(EditerParametresCreation);
    test::ReponsesAux<TFicheParametresAutorisations> reponseModale(
        {[](TFicheParametresAutorisations& modale) {
            auto* f = &modale;
            EXPECT_TRUE(f->Aide());  // a new base asks with its help
            QTest::mouseClick(f->RadioUneHeure, Qt::LeftButton);
            QTest::mouseClick(f->BtnValider, Qt::LeftButton);
        }});
    TSupParametrageCreationBase p;
    // Reaches the form only through the registered function: the answer comes back as the result
    // and the choice through p, where one hour per step gives one place.
    EXPECT_TRUE(TGestionnaireFichierServeur::ParametrerCreation(0, p));
    EXPECT_EQ(p.PlacesParHeure, 1);
    // Removes the editor, so that tests run later in the same process do not open this form.
    TGestionnaireFichierServeur::DefinirEditeurParametresCreation({});
}

}  // namespace
}  // namespace orv
