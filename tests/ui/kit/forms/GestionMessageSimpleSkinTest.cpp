// The skinned simple-message handler: which box each kind and button byte gives, its
// captions and answer; automatic width; a control as content; timed messages.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "foundation/application/InformationApplicationOV.h"
#include "foundation/runtime/Extensions.h"
#include "support/Goldens.h"
#include "support/ModalesEssai.h"
#include "ui/kit/forms/GestionMessageSimpleSkin.h"
#include "ui/kit/forms/MessagesAvecDelai.h"

namespace orv {
namespace {

// What the box up showed: its kind, band caption, buttons' captions, message title.
struct BoiteVue {
    QString classe, caption, titreMessage;
    QStringList boutons;
    int largeur = 0;
};

// The kit's boxes still alive as windows.
int BoitesOuvertes() {
    int n = 0;
    // Hidden windows are listed too, so a count of 0 shows that the boxes were deleted and not
    // merely closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        n += dynamic_cast<TKXCustomBoiteDeDialogue*>(w) ? 1 : 0;
    return n;
}

// Copies what the tests need while the box is up, because the box is gone by the time the
// expectations run. The widget must be a TKXCustomBoiteDeDialogue: the downcast is static. A box
// outside the four families leaves classe empty.
BoiteVue Observer(QWidget* AModale) {
    auto* boite = static_cast<TKXCustomBoiteDeDialogue*>(AModale);
    BoiteVue vue;
    if (dynamic_cast<TKXInformationNCheckBox*>(boite))
        vue.classe = QStringLiteral("information");
    else if (dynamic_cast<TKXConfirmationNCheckBox*>(boite))
        vue.classe = QStringLiteral("confirmation");
    else if (dynamic_cast<TKXMrFicheNCheckBox*>(boite))
        vue.classe = QStringLiteral("assistant");
    else if (dynamic_cast<TKXSkinBoiteDeDialogueNCheckBox*>(boite))
        vue.classe = QStringLiteral("skin");
    vue.caption = boite->GetCaption();
    // Walks the enumeration upwards, so the captions come out in the order of the enumeration and
    // not in their order on screen. Button byte 12, for instance, gives "&Annuler" before
    // "&Valider".
    for (int k = KXBYes; k < NombreKXBDBoutons; ++k)
        if (Contient(boite->Boutons(), TKXBDBouton(k)))
            vue.boutons << boite->BoutonDialogue(TKXBDBouton(k))->Caption();
    if (auto* avec = dynamic_cast<TAvecNCheckBox*>(boite)) {
        // A hidden title label is reported as an empty string, which is what the table expects of
        // the boxes that carry the title in their band instead.
        vue.titreMessage = avec->NCheckBox().Cadre()->LabelTitreMessage()->isHidden()
                               ? QString()
                               : avec->NCheckBox().Cadre()->LabelTitreMessage()->text();
        vue.largeur = avec->NCheckBox().Largeur();
    }
    return vue;
}

// Each row runs on a fresh handler. Rows with afficher at false must answer at once without a box:
// 6 for kinds 0 and 1, 1 for kinds 3 and 4. Rows that show a box drive it with a click or Escape
// and compare both what it displayed and what it answered.
TEST(GestionMessageSimpleSkin, GenreBoutonsEtAffichage) {
    const QString information = QStringLiteral("Information");  // no application information here
    const struct {
        const char* nom;
        bool afficher;
        int genre, boutons;
        TKXBDBouton clic;  // KXBAucun: Escape
        QString classe, caption, titreMessage;
        QStringList boutonsVus;
        // For a box that was shown, 6 means yes, 7 no, 2 cancel and 1 the validate or close
        // button. Escape takes the refusing answer the buttons allow: 7 with yes and no, 2 with a
        // cancel button, 1 when closing is the only choice.
        int resultat;
    } cas[] = {
        {"confirmation cachee", false, 1, 3, KXBAucun, {}, {}, {}, {}, 6},
        {"information 3 cachee", false, 3, 8, KXBAucun, {}, {}, {}, {}, 1},
        {"assistant cache", false, 4, 8, KXBAucun, {}, {}, {}, {}, 1},
        {"information 0 cachee", false, 0, 8, KXBAucun, {}, {}, {}, {}, 6},
        {"oui", true, 1, 3, KXBYes, "confirmation", "Confirmation", "Titre", {"&Oui", "&Non"}, 6},
        {"oui non echap", true, 1, 3, KXBAucun, "confirmation", "Confirmation", "Titre", {"&Oui", "&Non"}, 7},
        {"valider", true, 2, 12, KXBOK, "skin", "Titre", {}, {"&Annuler", "&Valider"}, 1},
        {"annuler echap", true, 2, 12, KXBAucun, "skin", "Titre", {}, {"&Annuler", "&Valider"}, 2},
        {"fermer", true, 0, 8, KXBFermer, "information", information, "Titre", {"&Fermer"}, 1},
        // An error says so in its caption.
        {"erreur", true, 3, 8, KXBFermer, "information", "Erreur", "Titre", {"&Fermer"}, 1},
        {"assistant", true, 4, 8, KXBFermer, "assistant", "Titre", {}, {"&Fermer"}, 1},
        {"ok seul ferme", true, 5, 8, KXBAucun, "skin", "Titre", {}, {"&Fermer"}, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Ref<IGestionMessageSimple> gestion(Creer<TGestionMessageSimpleSkin>(true));
        BoiteVue vue;
        bool vu = false;
        // Filled only for rows that show a box. The hook has to be in place before
        // AfficherMessageSimple is called, since that call returns only after the box has been
        // answered.
        std::optional<test::ActionSurModale> action;
        if (c.afficher)
            action.emplace([&](QWidget* m) {
                vu = true;
                vue = Observer(m);
                auto* boite = static_cast<TKXCustomBoiteDeDialogue*>(m);
                if (c.clic == KXBAucun)
                    QTest::keyClick(m, Qt::Key_Escape);
                else
                    QTest::mouseClick(boite->BoutonDialogue(c.clic), Qt::LeftButton);
            });
        EXPECT_EQ(
            gestion->AfficherMessageSimple(c.afficher, QStringLiteral("Le message"), QStringLiteral("Titre"),
                                           c.genre, c.boutons, nullptr, false, true),
            c.resultat);
        // For a shown row this catches an answer given without any box coming up, which the result
        // alone would not always reveal: 6 and 1 are also the answers of hidden rows.
        EXPECT_EQ(vu, c.afficher);
        if (!c.afficher) continue;
        EXPECT_EQ(vue.classe, c.classe);
        EXPECT_EQ(vue.caption, c.caption);
        EXPECT_EQ(vue.titreMessage, c.titreMessage);
        EXPECT_EQ(vue.boutons, c.boutonsVus);
        EXPECT_EQ(BoitesOuvertes(), 0) << "the box is freed once closed";
    }
}

// Automatic width takes the widest line plus 30 pixels, with a floor of 300: "Court" alone stays
// at 300, while a second line measuring 504 pixels would give 534. Without it the width remains
// 418, however long the line.
TEST(GestionMessageSimpleSkin, LargeurAutomatique) {
    // The expected width in the second row is measured with this font, so it has to match the one
    // the box measures with. A change of font in the message label must be repeated here.
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(9);
    QString longue;
    while (QFontMetrics(police).horizontalAdvance(longue) < 500) longue += u'x';
    // The second message holds a line break, and its expected width counts the long line only:
    // lines are measured one by one, not as a single run of text.
    const struct {
        QString message;
        bool auto_;
        int largeur;
    } cas[] = {
        {QStringLiteral("Court"), true, 300},
        {QStringLiteral("Court\r\n") + longue, true, QFontMetrics(police).horizontalAdvance(longue) + 30},
        {longue, false, 418},
    };
    for (const auto& c : cas) {
        Ref<IGestionMessageSimple> gestion(Creer<TGestionMessageSimpleSkin>(true));
        int largeur = 0;
        test::ActionSurModale action([&](QWidget* m) {
            largeur = Observer(m).largeur;
            QTest::keyClick(m, Qt::Key_Escape);
        });
        gestion->AfficherMessageSimple(true, c.message, QString(), 0, 8, nullptr, c.auto_, true);
        EXPECT_EQ(largeur, c.largeur);
    }
}

// The control is only lent to the box. While the box is up, the control sits in its frame and the
// client area takes the control's 250 by 90; afterwards it returns to its first parent at its
// former position and size.
TEST(GestionMessageSimpleSkin, UnControleEstLeContenuPuisRevient) {
    QWidget parent;
    auto* controle = new QLabel(QStringLiteral("contenu"), &parent);
    controle->setGeometry(5, 6, 250, 90);
    Ref<IGestionMessageSimple> gestion(Creer<TGestionMessageSimpleSkin>(true));
    QWidget* parentPendant = nullptr;
    int largeurContenu = 0, hauteurContenu = 0;
    test::ActionSurModale action([&](QWidget* m) {
        auto* boite = static_cast<TKXCustomBoiteDeDialogue*>(m);
        parentPendant = controle->parentWidget();
        largeurContenu = boite->ClientWidth();
        hauteurContenu = boite->ClientHeight();
        EXPECT_EQ(parentPendant, boite->Cadre());
        QTest::mouseClick(boite->BoutonDialogue(KXBYes), Qt::LeftButton);
    });
    EXPECT_EQ(gestion->AfficherMessageSimple(true, QStringLiteral("pas montré"), QString(), 1, 3, controle,
                                             false, true),
              6);
    // The frame this pointer designated may be destroyed by now, so only the address is compared
    // and nothing is read through it.
    EXPECT_NE(parentPendant, &parent);
    EXPECT_EQ(largeurContenu, 250);
    EXPECT_EQ(hauteurContenu, 90);
    EXPECT_EQ(controle->parentWidget(), &parent);
    EXPECT_EQ(controle->geometry(), QRect(5, 6, 250, 90));
}

// Bits 1, 2 and 4 stand for yes, no and cancel. Bit 8 depends on its company: alone it gives the
// close button, in 12 it gives OK beside cancel, but in 13 (8 + 4 + 1) it is the close button
// again. 0xF0 sets four bits and yields three buttons.
TEST(GestionMessageSimpleSkin, BoutonsTraduits) {
    EXPECT_EQ(TraduireBoutonsSimples(3), Boutons({KXBYes, KXBNo}));
    EXPECT_EQ(TraduireBoutonsSimples(12), Boutons({KXBCancel, KXBOK}));
    EXPECT_EQ(TraduireBoutonsSimples(8), Boutons({KXBFermer}));
    EXPECT_EQ(TraduireBoutonsSimples(8 | 4 | 1), Boutons({KXBYes, KXBCancel, KXBFermer}));
    EXPECT_EQ(TraduireBoutonsSimples(0xF0), Boutons({KXBRetry, KXBYesToAll, KXBNoToAll}));
}

TEST(GestionMessageSimpleSkin, MessageTemporiseSeFermeSeul) {
    Ref<IGestionMessageSimple> gestion(Creer<TGestionMessageSimpleSkin>(true));
    bool vu = false;
    // Nothing is done to the box: a box left open after the guard's wait fails the test.
    test::ActionSurModale action([&](QWidget* m) { vu = m->isVisible(); }, 5000);
    gestion->AfficherMessageSimpleTemporise(QStringLiteral("Bientôt fermé"), QString(), 100, 0, 8, true);
    EXPECT_TRUE(vu);
    EXPECT_EQ(BoitesOuvertes(), 0);
}

// A timed box shown modally; AAvant runs once it is up.
int AfficherTemporisee(TKXInformationNCheckBoxAvecDelai& ABoite, std::function<void(QWidget*)> AAvant) {
    // The hook must stay in scope until ShowModal returns, and it then disappears with this call,
    // so each timed box gets its own.
    test::ActionSurModale action(std::move(AAvant), 5000);
    return ABoite.ShowModal();
}

// Covers the delay from four sides: 0 turns it off, expiry closes the box with no button chosen,
// setting it again restarts the count, and deleting the box takes its timer along.
TEST(GestionMessageSimpleSkin, BoitesAvecDelai) {
    {
        SCOPED_TRACE("0 ne ferme jamais");
        TKXInformationNCheckBoxAvecDelai boite;
        boite.SetDelai(0);
        EXPECT_EQ(boite.Delai(), 0u);
        bool ouverte = false;
        EXPECT_EQ(AfficherTemporisee(boite,
                                     [&](QWidget* m) {
                                         // The late look leaves time for a 0 mistaken for an
                                         // immediate expiry to close the box. The click then ends
                                         // the modal loop, which nothing else would do here. With
                                         // m as context, the callback is dropped if the box dies
                                         // first.
                                         QTimer::singleShot(300, m, [&, m] {
                                             ouverte = m->isVisible();
                                             QTest::mouseClick(boite.BoutonDialogue(KXBFermer),
                                                               Qt::LeftButton);
                                         });
                                     }),
                  mrOk);
        EXPECT_TRUE(ouverte);
    }
    {
        SCOPED_TRACE("fermee par le delai: aucun bouton");
        TKXInformationNCheckBoxAvecDelai boite;
        boite.SetDelai(50);
        // Expiry answers 0, where the close button in the previous block gives mrOk, so a caller
        // can tell the two apart.
        EXPECT_EQ(AfficherTemporisee(boite, [](QWidget*) {}), 0);
        EXPECT_EQ(boite.Resultat(), KXBAucun);
    }
    {
        SCOPED_TRACE("redefinir relance le compte");
        TKXInformationNCheckBoxAvecDelai boite;
        QElapsedTimer chrono;
        chrono.start();
        boite.SetDelai(300);
        bool ouverteApresPremierDelai = false;
        AfficherTemporisee(boite, [&](QWidget* m) {
            // The first count would end at about 300 ms. Setting the delay again at 200 moves the
            // end to about 500, so the look at 400 finds the box open only if the count really
            // restarted.
            QTimer::singleShot(200, m, [&] { boite.SetDelai(300); });
            QTimer::singleShot(400, m, [&, m] { ouverteApresPremierDelai = m->isVisible(); });
        });
        EXPECT_TRUE(ouverteApresPremierDelai);
        EXPECT_GE(chrono.elapsed(), 400);  // coarse timers may fire a little early
    }
    {
        SCOPED_TRACE("liberer la boite arrete son minuteur");
        auto* boite = new TKXInformationNCheckBoxAvecDelai;
        // The box may own timers before any delay is set. Subtracting those singles out the one
        // SetDelai adds, and the QPointer then makes its deletion visible.
        const QList<QTimer*> avant = boite->findChildren<QTimer*>();
        boite->SetDelai(20);
        QPointer<QTimer> minuteur;
        for (QTimer* t : boite->findChildren<QTimer*>())
            if (!avant.contains(t)) minuteur = t;
        ASSERT_TRUE(minuteur);
        delete boite;
        EXPECT_FALSE(minuteur);
        // Waits beyond the 20 ms delay, so that a late expiry aimed at the deleted box would
        // happen within this test.
        QTest::qWait(50);
    }
}

TEST(GestionMessageSimpleSkin, BoiteInformationDUnMessageSimple) {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IInformationApplication::IID, Ref<IInformationApplication>(Creer<TInformationApplicationOV>(
                                          TypeVersion({10, 0, 5, 3}, "Serveur Orvelane"), "SERVEUR", 2)));
    Ref<IGestionMessageSimple> gestion(Creer<TGestionMessageSimpleSkin>(true));
    QImage image;
    QString caption;
    test::ActionSurModale action([&](QWidget* m) {
        caption = static_cast<TKXCustomBoiteDeDialogue*>(m)->GetCaption();
        image = m->grab().toImage();
        QTest::keyClick(m, Qt::Key_Escape);
    });
    gestion->AfficherMessageSimple(true, QStringLiteral("La sauvegarde est terminée."), QString(), 0, 8,
                                   nullptr, true, true);
    // Read while the application information is still registered. The same registration gives two
    // captions: the bare box uses "Serveur Orvelane", the handler's box "Orvelane 2012".
    const QString plain = TKXInformation().GetCaption();
    // The dictionary is shared between tests. Left registered, this information would alter the
    // plain "Information" caption expected elsewhere.
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    EXPECT_EQ(caption, QStringLiteral("Information - Orvelane 2012"));
    EXPECT_EQ(plain, QStringLiteral("Information - Serveur Orvelane"));
    EXPECT_TRUE(test::ComparerAuGolden(image, ORV_GOLDENS_DIR, "message-simple-information"));
}

// A refusal's only button keeps the focus whatever is pressed, so that Entrée always closes it.
TEST(GestionMessageSimpleSkin, LeSeulBoutonDUnRefusGardeLeFocus) {
    Ref<IGestionMessageSimple> gestion(Creer<TGestionMessageSimpleSkin>(true));
    QWidget* focus = nullptr;
    QWidget* fermer = nullptr;
    test::ActionSurModale action([&](QWidget* m) {
        auto* boite = static_cast<TKXCustomBoiteDeDialogue*>(m);
        fermer = boite->BoutonDialogue(KXBFermer);
        // QTest sends a key to the widget it is given, not to the focused one, so the current
        // focus is looked up again before each Tab, with the box itself as fallback.
        for (int i = 0; i < 3; ++i) QTest::keyClick(m->focusWidget() ? m->focusWidget() : m, Qt::Key_Tab);
        focus = m->focusWidget();
        QTest::keyClick(m, Qt::Key_Escape);
    });
    gestion->AfficherMessageSimple(true, QStringLiteral("Refusé"), QString(), 3, 8, nullptr, false, true);
    // Without this check, two null pointers would compare equal below and the test would pass with
    // no box ever seen.
    ASSERT_NE(fermer, nullptr);
    EXPECT_EQ(focus, fermer);
}

// A confirmation as the server asks it: red band, the message's title in bold, "&Oui" focused
// beside "&Non".
TEST(GestionMessageSimpleSkin, BoiteConfirmation) {
    Ref<IGestionMessageSimple> gestion(Creer<TGestionMessageSimpleSkin>(true));
    QImage image;
    test::ActionSurModale action([&](QWidget* m) {
        // The picture has to be taken before Escape, which closes the box and answers 7, the
        // refusal.
        image = m->grab().toImage();
        QTest::keyClick(m, Qt::Key_Escape);
    });
    EXPECT_EQ(gestion->AfficherMessageSimple(true, QStringLiteral("Supprimer les 3 cours sélectionnés ?"),
                                             QStringLiteral("Suppression"), 1, 3, nullptr, true, true),
              7);
    EXPECT_TRUE(test::ComparerAuGolden(image, ORV_GOLDENS_DIR, "message-simple-confirmation"));
}

}  // namespace
}  // namespace orv
