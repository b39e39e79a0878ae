// The "Patientez" message window: its size from what it shows, the trace, and waiting for
// the person, ended by the button or by hiding the window.
#include <gtest/gtest.h>

#include <QTest>

#include "support/ModalesEssai.h"
#include "ui/kit/forms/EcranPatience.h"

namespace orv {
namespace {

// The trace sets the width, 590 against 250, and adds 300 to the height. Without gauge or
// interruption the height is 51 + 300 = 351, so the inactive button takes no room; gauge and
// interruption together add 45 + 44 = 89.
TEST(EcranPatience, TailleSelonLeContenu) {
    const struct {
        const char* nom;
        bool jauge, interruptible, trace;
        int largeur, hauteur;
    } cas[] = {
        {"trace, bouton inactif", false, false, true, 590, 351},
        {"jauge et interruption", true, true, false, 250, 51 + 45 + 44},
        {"tout", true, true, true, 590, 51 + 45 + 44 + 300},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Created without a parent, the window belongs to the caller, here through the unique_ptr.
        std::unique_ptr<TFichePatience> fiche(CreerFichePatience(nullptr, QStringLiteral("Titre"),
                                                                 QStringLiteral("Court"), c.jauge,
                                                                 c.interruptible, c.trace, false));
        fiche->show();
        EXPECT_EQ(fiche->ClientWidth(), c.largeur);
        EXPECT_EQ(fiche->ClientHeight(), c.hauteur);
        EXPECT_EQ(fiche->BtnInterrompre()->Caption(),
                  c.interruptible ? QStringLiteral("&Interrompre") : QStringLiteral("&Fermer"));
    }
}

// With enTete each new text goes before the earlier ones, so "deux" precedes "un". The line breaks
// come from the caller; the window adds none.
TEST(EcranPatience, TraceEnQueueOuEnTete) {
    for (const bool enTete : {false, true}) {
        std::unique_ptr<TFichePatience> fiche(
            CreerFichePatience(nullptr, QString(), QString(), false, false, true, enTete));
        fiche->AjouterTrace(QStringLiteral("un\n"));
        fiche->AjouterTrace(QStringLiteral("deux\n"));
        EXPECT_EQ(fiche->Memo()->toPlainText(),
                  enTete ? QStringLiteral("deux\nun\n") : QStringLiteral("un\ndeux\n"));
    }
}

TEST(EcranPatience, AttendreFermetureFiniParLeBoutonOuLeMasquage) {
    // Shown before the waiting window, so that there is another window to see disabled and then
    // enabled again.
    QWidget autre;
    autre.show();
    for (const bool parBouton : {true, false}) {
        SCOPED_TRACE(parBouton);
        std::unique_ptr<TFichePatience> fiche(
            CreerFichePatience(nullptr, QString(), QStringLiteral("Message"), false, false, true, false));
        bool boutonActif = false;
        // Answered from the wait's own loop once it shows; a stray wait fails rather than hangs.
        test::ReponsesAuxFenetres personne({[&](QWidget*) {
                                               // The state is noted during the wait because it is
                                               // the wait that turns the button on: this window is
                                               // not interruptible. It can no longer be read this
                                               // way once the wait is over.
                                               boutonActif = fiche->BtnInterrompre()->isEnabled();
                                               if (parBouton)
                                                   QTest::mouseClick(fiche->BtnInterrompre(), Qt::LeftButton);
                                               else
                                                   fiche->hide();
                                           }},
                                           5000, [&](QWidget* w) { return w == fiche.get(); });
        // The window is shown and the answer already in place before AttendreFermeture, which
        // blocks until the button is clicked or the window is hidden.
        fiche->show();
        EXPECT_FALSE(autre.isEnabled()) << "every other window is disabled while it shows";
        fiche->AttendreFermeture();
        EXPECT_TRUE(boutonActif);
        EXPECT_EQ(fiche->BtnInterrompre()->Caption(), QStringLiteral("&Fermer"));
        // The wait writes its own closing line at the end of the trace, whichever way it is ended.
        EXPECT_TRUE(fiche->Memo()->toPlainText().endsWith(QStringLiteral("Fin de traitement\n")));
        // The other window is expected back once this one is hidden, which the button case has not
        // checked yet.
        fiche->hide();
        EXPECT_TRUE(autre.isEnabled());
    }
}

}  // namespace
}  // namespace orv
