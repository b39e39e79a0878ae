// The message boxes: each kind's band, caption, buttons and focus; the queue of information
// boxes shown oldest first, one asked without waiting held back until another box shows.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <optional>

#include "support/ModalesEssai.h"
#include "ui/kit/forms/Messages.h"
#include "ui/kit/skin/JeuxCouleurs.h"
#include "ui/kit/skin/SkinData.h"

namespace orv {
namespace {

TEST(Messages, BandeauLegendeEtBoutonsSelonLeGenre) {
    const QString programme =
        QStringLiteral(" - ") + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    TKXInformation information;
    TKXConfirmation confirmation;
    TKXMrFiche assistant(nullptr, QStringLiteral("Aide"));
    const struct {
        const char* nom;
        TKXCustomMessage* boite;
        TColor bandeau;
        QString caption;
        TKXBDBoutons boutons;
        bool enFile;
    } cas[] = {
        {"information", &information, 0x99CC99, "Information" + programme, Boutons({KXBFermer}), true},
        {"confirmation", &confirmation, 0x9999CC, "Confirmation" + programme, Boutons({KXBYes, KXBNo}),
         false},
        {"assistant", &assistant, 0x77E4FC, "Aide", Boutons({KXBFermer}), false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.boite->BarreDeTitre()->Color, std::optional<TColor>(c.bandeau));
        EXPECT_EQ(c.boite->GetCaption(), c.caption);
        EXPECT_EQ(c.boite->Boutons(), c.boutons);
        EXPECT_EQ(c.boite->EnFile, c.enFile);
        EXPECT_EQ(c.boite->CouleurFond(), 0xF2F2F2);
        EXPECT_EQ(c.boite->PanelClient()->Color, std::optional<TColor>(0xFFFFFF));
        EXPECT_EQ(c.boite->GetLargeurBordure(), 3);
        EXPECT_EQ(c.boite->GetCouleurBordure().GetCouleur(true), 0x737373);
    }
}

// Skin data given at creation: the band keeps the kind's colour and its bold black caption,
// the background follows the skin, the border stays the grey set's whatever the skin.
TEST(Messages, DonneesDeSkinALaCreation) {
    for (int n : {7, 15}) {
        SCOPED_TRACE(n);
        TKXbsSkinData skin;
        skin.SetSkinJeuxCouleurs(JeuCouleursPredefini(n));
        TKXConfirmation confirmation(nullptr, Boutons({KXBYes, KXBNo}), nullptr, &skin);
        confirmation.ensurePolished();
        EXPECT_EQ(confirmation.BarreDeTitre()->Color, std::optional<TColor>(0x9999CC));
        EXPECT_EQ(confirmation.CouleurFond(), JeuCouleursPredefini(n).CouleurLight);
        EXPECT_EQ(confirmation.GetCouleurBordure().GetCouleur(true), 0x737373);
        EXPECT_EQ(confirmation.GetCouleurBordure().GetCouleur(false), 0x737373);
        EXPECT_EQ(confirmation.BarreDeTitre()->palette().color(QPalette::WindowText), QColor(Qt::black));
        EXPECT_TRUE(confirmation.BarreDeTitre()->font().bold());
    }
}

TEST(Messages, ConfirmationFocaliseOuiEtEchapDonneNon) {
    TKXConfirmation confirmation;
    bool ouiFocalise = false;
    test::ActionSurModale action([&](QWidget* m) {
        ouiFocalise = confirmation.focusWidget() == confirmation.BoutonDialogue(KXBYes);
        QTest::keyClick(m, Qt::Key_Escape);
    });
    confirmation.Afficher(true);
    EXPECT_TRUE(ouiFocalise);
    EXPECT_EQ(ResultatModal(confirmation.Resultat()), 7);
    EXPECT_FALSE(MessageEnCoursAffichage());
}

TEST(Messages, FileDesInformationsDansLOrdre) {
    // Two boxes asked without waiting stay hidden and queued.
    QPointer<TKXInformation> premiere = new TKXInformation;
    QPointer<TKXInformation> seconde = new TKXInformation;
    premiere->SetCaption(QStringLiteral("première"));
    seconde->SetCaption(QStringLiteral("seconde"));
    premiere->Afficher(false);
    seconde->Afficher(false);
    EXPECT_FALSE(premiere->isVisible());
    EXPECT_FALSE(seconde->isVisible());
    // A confirmation shows first; the waiting boxes follow, oldest first, and free themselves.
    QStringList ordre;
    std::function<void(QWidget*)> fermer = [&](QWidget* m) {
        ordre << static_cast<TKXCustomMessage*>(m)->GetCaption().section(' ', 0, 0);
        QTest::keyClick(m, Qt::Key_Escape);
    };
    // Each box up is closed in turn as it shows; a stray box is closed too, and counted.
    TKXConfirmation confirmation;
    {
        test::ReponsesAuxModales suite({fermer, fermer, fermer});
        suite.RepondreAuxSuivants(fermer);
        confirmation.Afficher(true);
    }
    EXPECT_EQ(ordre, QStringList({"Confirmation", "première", "seconde"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(premiere.isNull());
    EXPECT_TRUE(seconde.isNull());
}

}  // namespace
}  // namespace orv
