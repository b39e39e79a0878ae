#include <gtest/gtest.h>

#include <QDir>
#include <QMenu>

#include "exchange/print/CiblesRapport.h"
#include "exchange/print/FicheApercuImp.h"
#include "exchange/print/ImprimableEssai.h"
#include "exchange/print/ModeleApercuImp.h"
#include "support/MessagesSimplesTemoin.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/EditsSkin.h"

namespace orv {
namespace {

TEST(ModeleApercuImp, ZoomStepsStopAtTheirBoundsAndDisableThemselves) {
    TModeleApercuImp m;
    m.Ouvrir(5, impCibleImprimante, false, false);
    m.SetZoom(230);
    m.ZoomPlus();
    EXPECT_EQ(m.Zoom(), 240);
    EXPECT_FALSE(m.ZoomPlusActif());
    m.SetZoom(30);
    m.ZoomMoins();
    EXPECT_EQ(m.Zoom(), 20);
    EXPECT_FALSE(m.ZoomMoinsActif());
    m.SetZoom(100);
    m.ZoomPlus();
    EXPECT_EQ(m.Zoom(), 120);
    EXPECT_EQ(m.TexteZoom(), u"120%");
    EXPECT_EQ(m.TextePanelZoom(), u" 120%");
}

TEST(ModeleApercuImp, TypedZoomsAndPagesAreReadWithinTheirBounds) {
    const struct {
        const char16_t* Zoom;
        bool Accepte;
        int Attendu;
    } zooms[] = {{u"500%", true, 240}, {u" 75 ", true, 75}, {u"5", true, 20}, {u"abc", false, 100}};
    for (const auto& z : zooms) {
        TModeleApercuImp m;
        m.Ouvrir(5, impCibleImprimante, false, false);
        QString message;
        EXPECT_EQ(m.SaisirZoom(QString::fromUtf16(z.Zoom), message), z.Accepte)
            << QString::fromUtf16(z.Zoom).toStdString();
        EXPECT_EQ(m.Zoom(), z.Attendu);
        if (!z.Accepte) EXPECT_EQ(message, u"abc : Nombre entier attendu !");
    }
    TModeleApercuImp m;
    m.Ouvrir(5, impCibleImprimante, false, false);
    QString message;
    EXPECT_TRUE(m.SaisirPage(QStringLiteral("Page 7"), message));
    EXPECT_EQ(m.PageCourante(), 5);
    EXPECT_FALSE(m.DerniereActive());
    EXPECT_TRUE(m.SaisirPage(QStringLiteral("0"), message));
    EXPECT_EQ(m.PageCourante(), 1);
    EXPECT_FALSE(m.SaisirPage(QStringLiteral("Page x"), message));
    EXPECT_EQ(m.TextePage(), u"Page 1");
    EXPECT_EQ(m.TextePanelPage(), u" Page 1 sur 5");
}

TEST(ModeleApercuImp, TheWindowFitsTheMainWindowWithinItsBounds) {
    EXPECT_EQ(TModeleApercuImp::TailleFenetre(QSize(3000, 2000), poLandscape), QSize(1098, 739));
    EXPECT_EQ(TModeleApercuImp::TailleFenetre(QSize(3000, 2000), poPortrait), QSize(839, 889));
    EXPECT_EQ(TModeleApercuImp::TailleFenetre(QSize(800, 600), poLandscape), QSize(680, 510));
    // Fit page takes the smaller ratio less one, fit width the width's alone.
    EXPECT_EQ(TModeleApercuImp::ZoomAjuste(QSizeF(210, 148.5), QSizeF(210, 297), true), 49);
    EXPECT_EQ(TModeleApercuImp::ZoomAjuste(QSizeF(210, 148.5), QSizeF(210, 297), false), 99);
}

TEST(ModeleApercuImp, CaptionsAndButtonsFollowTheTargetKind) {
    const struct {
        TypeCibleRapport Type;
        const char16_t *Titre, *Bouton;
        bool Outil;
    } cas[] = {{impCibleImprimante, u"Aperçu avant impression", u"Imprimer", true},
               {impCibleMail, u"Aperçu avant impression", u"Imprimer/Mailer", false},
               {impCiblePDF, u"Aperçu avant génération", u"Générer", false}};
    for (const auto& c : cas) {
        TModeleApercuImp m;
        m.Ouvrir(3, c.Type, false, false);
        EXPECT_EQ(m.Titre(), QString::fromUtf16(c.Titre));
        EXPECT_EQ(m.TexteBoutonImprimer(), QString::fromUtf16(c.Bouton));
        EXPECT_EQ(m.OutilImpressionVisible(), c.Outil);
    }
    TModeleApercuImp m;
    m.Ouvrir(3, impCibleImprimante, true, true);
    EXPECT_FALSE(m.SortieActive());
    EXPECT_FALSE(m.OutilImpressionVisible());
    EXPECT_EQ(m.DernierePageImp, 3);
}

TEST(DocumentImprime, TheLastPageMayBeLoweredThenRaisedAgain) {
    TDocumentImprime d(5, 2, 0);
    EXPECT_EQ(d.PremierePage, 1);
    EXPECT_EQ(d.DernierePage, 5);
    EXPECT_EQ(d.NombreCopie, 1);
    EXPECT_TRUE(d.QuitterDernierePage(QStringLiteral("3")));
    EXPECT_TRUE(d.QuitterDernierePage(QStringLiteral("5")));
    EXPECT_FALSE(d.QuitterDernierePage(QStringLiteral("6")));
    EXPECT_TRUE(d.QuitterPremierePage(QStringLiteral("4")));
    EXPECT_FALSE(d.QuitterDernierePage(QStringLiteral("3")));  // below the first
    EXPECT_FALSE(d.QuitterPremierePage(QStringLiteral("0")));
    EXPECT_EQ(d.DernierePage, 5);
    d.PageEnCours();
    EXPECT_EQ(d.PremierePage, 2);
    EXPECT_EQ(d.DernierePage, 2);
    EXPECT_EQ(d.ChangerCopies(QString()), u"1");
    EXPECT_EQ(d.ChangerCopies(QStringLiteral("3")), u"3");
    EXPECT_EQ(d.NombreCopie, 3);
    EXPECT_TRUE(d.ChoixActifs());
    EXPECT_FALSE(TDocumentImprime(1, 1, 1).ChoixActifs());
    EXPECT_EQ(TDocumentImprime(0, 1, 1).PremierePage, 0);
}

TEST(FicheApercuImp, ShowsTheFirstPageAtFitPageWithThumbnails) {
    test::MessagesSimplesTemoin messages;
    TRapport rapport;
    auto cible = CreerCible<TCibleRapportEcran>(&rapport, 96);
    cible->OptionsImage().FRenduImage.FFormatDocument = impA4;
    rapport.SetCibleRapport(cible.get(), impCibleImprimante);
    rapport.Options().FOrientation = poPortrait;
    rapport.Options().FEnteteGauche = QStringLiteral("Université d'essai");
    rapport.Options().FPied = QStringList{QStringLiteral("Emplois du temps du semestre")};
    TImprimableEssai imp(&rapport, TImprimableEssai::Blocs(20, QSize(330, 220)), QStringLiteral("Essai"));
    imp.FNumeroterPages = true;
    rapport.LancerApercu();
    ASSERT_GE(rapport.NumeroDernierePage(), 3);

    TFicheApercuImp fiche;
    fiche.SetRapport(&rapport, impCibleImprimante);
    fiche.Preparer(QSize(1280, 900));
    fiche.show();
    fiche.Preparer(QSize(1280, 900));  // once laid out, the fit takes the real area
    EXPECT_EQ(fiche.GetCaption(), u"Aperçu avant impression");
    EXPECT_EQ(fiche.size(), QSize(839, 855));
    EXPECT_LT(fiche.Modele().Zoom(), 100);
    EXPECT_FALSE(fiche.BoutonPremierePage->isEnabled());
    EXPECT_TRUE(fiche.BoutonPageSuiv->isEnabled());
    EXPECT_EQ(fiche.EditPage->text(), u"Page 1");

    const QString dossier = QDir::current().filePath(QStringLiteral("tests/captures"));
    QDir().mkpath(dossier);
    EXPECT_TRUE(fiche.grab().save(dossier + QStringLiteral("/apercu_impression.png")));

    const int zoom = fiche.Modele().Zoom();
    fiche.EditZoom->setText(QStringLiteral("lettres"));
    Q_EMIT fiche.EditZoom->editingFinished();
    ASSERT_EQ(messages->Messages.size(), 1);
    EXPECT_EQ(messages->Titres[0], u"Saisie invalide");
    EXPECT_EQ(fiche.Modele().Zoom(), zoom);

    fiche.close();
    rapport.LibererApercu();
}

}  // namespace
}  // namespace orv
