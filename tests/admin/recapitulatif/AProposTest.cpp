// The home and about pictures by kind of program and screen height, the about box's texts and
// links, and the base information box with and without automatic imports.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

#include "admin/about/APropos.h"
#include "admin/entries/PanelTarquoMessage.h"
#include "admin/scheduled/InformationImportAuto.h"
#include "model/planning/RapportsImport.h"
#include "platform/Shell.h"
#include "support/BaseServieVide.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/SkinMemo.h"
#include "ui/kit/skin/Graphiques.h"

using namespace orv;
using namespace orv::test;

namespace {

// The tests check which picture name goes with a kind of program and a screen height, then the
// texts, layout and links of the about box and of the base information box. Links are followed for
// real up to the desktop opener, which is replaced by a recorder; CliquerLien sends the label a
// left button release directly, without a press or a shown window. The information box is built
// once on an empty base and again after records are added, and the two heights are compared.
void CliquerLien(QLabel* ALabel) {
    const QPointF p(1, 1);
    QMouseEvent relache(QEvent::MouseButtonRelease, p, ALabel->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(ALabel, &relache);
}

// For kinds 0 and 1 the suffix is the first size whose 768, 1024 or 1200 is not below the height:
// 600 takes 768, 1000 takes 1024, and 1201 exceeds them all, so the plain name is used. Kinds 3
// and 7 have no picture and give an empty name.
TEST(GestionLogo, ThePictureFollowsTheKindAndOnlyStandAloneAndClientTakeASizeSuffix) {
    const struct {
        uint8_t Genre;
        int Hauteur;
        const char16_t* Nom;
    } cas[] = {
        {0, 600, u"AccueilOVMonoposte_768x1229"},
        {0, 768, u"AccueilOVMonoposte_768x1229"},
        {0, 1024, u"AccueilOVMonoposte_1024x1639"},
        {0, 1200, u"AccueilOVMonoposte_1200x1920"},
        {0, 1201, u"AccueilOVMonoposte"},
        {1, 1000, u"AccueilOVClient_1024x1639"},
        {2, 768, u"AccueilOVServeur"},
        {2, 1024, u"AccueilOVServeur"},
        {3, 768, u""},
        {4, 768, u"AccueilOVNet"},
        {5, 768, u"AccueilOVControleur"},
        {6, 768, u"AccueilOVServiceWeb"},
        // The eighth bit keeps the kind's picture and drops the suffix.
        {0x80, 768, u"AccueilOVMonoposte"},
        {0x82, 768, u"AccueilOVServeur"},
        {7, 768, u""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TGestionLogo::NomGraphique(c.Genre, c.Hauteur), QString::fromUtf16(c.Nom))
            << int(c.Genre) << " " << c.Hauteur;
    EXPECT_EQ(TGestionLogo::NomGraphiqueAPropos(0), u"APropos_OVMonoposte"_qs);
    EXPECT_EQ(TGestionLogo::NomGraphiqueAPropos(2), u"APropos_OVServeur"_qs);
    EXPECT_EQ(TGestionLogo::NomGraphiqueAPropos(3), QString());
    // The server's home picture is one of the program's pictures.
    EXPECT_TRUE(ExisteRessourceImage(u"AccueilOVServeur"_qs));
    // A well-formed name could still lead nowhere, so this one is also loaded and its width
    // checked.
    const auto image = ChargerGraphiqueRessource(TClasseGraphique::Png, u"AccueilOVServeur"_qs);
    EXPECT_GT(image->Largeur(), 2);
}

TEST(AboutBox, ShowsTheVersionAndOpensItsLinksThroughTheDesktop) {
    QStringList ouverts;
    // SetOpener hands back the previous opener, kept for restoring. The lambda holds a reference
    // to ouverts, so it must not stay installed after this test.
    const platform::Shell::Opener avant = platform::Shell::SetOpener([&](const QString& t) {
        ouverts << t;
        return true;
    });
    {
        TAboutBox boite;
        EXPECT_EQ(boite.GetCaption(), u"A propos"_qs);
        EXPECT_EQ(boite.ClientWidth(), 345);
        EXPECT_EQ(boite.ClientHeight(), 620);
        EXPECT_EQ(boite.Version->text(), u"Version réseau française"_qs);
        // The picture is drawn on fuchsia, which never shows.
        const QImage logo = boite.ImageLogo->grab().toImage();
        int fuchsia = 0;
        // The mask drops the alpha byte, so an opaque 0xFFFF00FF counts as 0xFF00FF. One such
        // pixel is enough to fail.
        for (int y = 0; y < logo.height(); ++y)
            for (int x = 0; x < logo.width(); ++x) fuchsia += (logo.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
        EXPECT_EQ(fuchsia, 0);
        EXPECT_TRUE(boite.Contact->text().startsWith(u"Pour toute information, veuillez contacter :"_qs));
        // QRect::right() is the last column inside the rectangle, hence + 1 to reach its edge,
        // then a gap of 5. A label at 10 with a width of 50 has its right at 59, which puts the
        // link at 65.
        EXPECT_EQ(boite.LabelWeb->x(),
                  boite.Client()->findChild<QLabel*>(u"LabelSiteWeb"_qs)->geometry().right() + 1 + 5);
        // The web link goes through the mouse event and the mail link through its handler, in the
        // order expected in ouverts.
        CliquerLien(boite.LabelWeb);
        boite.LabelEMailClick();
    }
    // Restored once the box is gone and before ouverts goes out of scope, so later tests get the
    // usual opener.
    platform::Shell::SetOpener(avant);
    EXPECT_EQ(ouverts, (QStringList{u"https://www.example.org"_qs, u"mailto:contact@example.org"_qs}));
}

TEST(AProposBase, ListsTheCountsAndShowsTheImportsHistoryOnlyWithImports) {
    TBaseServieVide S;
    S.Creer();
    // Kept outside the block because the box it measures is destroyed before the second one is
    // built.
    int hauteurSans = 0;
    {
        TAProposBase boite(S.Net());
        EXPECT_EQ(boite.GetCaption(), u"Informations sur Planning.orv"_qs);
        // isVisibleTo tells whether the panel would show if its window did; isVisible would be
        // false here in both cases, as the box is not shown.
        EXPECT_FALSE(boite.PanelHistoImport->isVisibleTo(boite.Client()));
        const QStringList lignes = boite.MemoCarteIdentite->toPlainText().split(u'\n');
        EXPECT_TRUE(lignes.contains(u" - 0 matières"_qs));
        EXPECT_TRUE(lignes.contains(u" - 0 documents joints"_qs));
        EXPECT_TRUE(lignes.contains(u"Récapitulatif des principales données :"_qs));
        EXPECT_TRUE(lignes.at(1).startsWith(u"Version de la base :\t"_qs));
        EXPECT_TRUE(lignes.at(2).startsWith(u"Dernière modification :\t"_qs));
        EXPECT_TRUE(lignes.contains(u" - 0 ensembles de contenus"_qs));
        // Each value one tab after its label, the tab stop past the widest label.
        const auto emplacement = std::find_if(
            lignes.begin(), lignes.end(), [](const QString& l) { return l.startsWith(u"Emplacement :"_qs); });
        // The location line may be absent, so it is checked only when found.
        if (emplacement != lignes.end()) EXPECT_FALSE(emplacement->contains(u"\t\t"_qs));
        const QFontMetrics mesure = boite.MemoCarteIdentite->fontMetrics();
        for (const QString& l :
             {u"Version de la base :"_qs, u"Dernière modification :"_qs, u"Emplacement :"_qs})
            EXPECT_GT(boite.MemoCarteIdentite->tabStopDistance(), mesure.horizontalAdvance(l));
        EXPECT_EQ(boite.BtnFermer->Caption(), u"&Fermer"_qs);
        hauteurSans = boite.ClientHeight();
    }
    auto& rapports = S.Table<TXiRapportDImport>();
    TypeRapportDImport r;
    rapports.InitialiserArticle(&r);
    r.Libelle = u"Import automatique des étudiants"_qs;
    r.Date = 46000.5;
    rapports.AjouterArticle(r);
    // A second box is built after the record is added, so that it starts from a table that is no
    // longer empty.
    TAProposBase boite(S.Net());
    EXPECT_TRUE(boite.PanelHistoImport->isVisibleTo(boite.Client()));
    EXPECT_EQ(boite.PanelHistoImport->height(), 18 * 2 + 50);
    // The window grows by exactly the panel's height, 18 * 2 + 50 = 86, so a hidden panel must
    // leave no gap.
    EXPECT_EQ(boite.ClientHeight(), hauteurSans + 18 * 2 + 50);
    EXPECT_TRUE(boite.MemoHistoImport->toPlainText().contains(u"Import automatique des étudiants"_qs));
}

// Same comparison for the automatic imports: two records, two imports counted by the frame, and a
// window taller by 18 * 2 + 68 = 104 than without any.
TEST(AProposBase, ShowsTheAutomaticImportsFrameOnlyWithARecord) {
    TBaseServieVide S;
    S.Creer();
    int hauteurSans = 0;
    {
        TAProposBase boite(S.Net());
        EXPECT_FALSE(boite.FrameInformationImportAuto->isVisibleTo(boite.Client()));
        hauteurSans = boite.ClientHeight();
    }
    auto& historique = S.Table<TXiSourceImportAuto>();
    for (const char16_t* table : {u"Enseignants", u"Salles"}) {
        TypeSourceImportAuto r;
        historique.InitialiserArticle(&r);
        r.TypeDonnees = QString::fromUtf16(table);
        r.DateDImport = 46000.5;
        r.SansErreur = true;
        r.NomFichier = u"f.csv"_qs;
        historique.AjouterArticle(r);
    }
    TAProposBase boite(S.Net());
    EXPECT_TRUE(boite.FrameInformationImportAuto->isVisibleTo(boite.Client()));
    EXPECT_EQ(boite.FrameInformationImportAuto->NombreImportsAuto(), 2);
    EXPECT_EQ(boite.ClientHeight(), hauteurSans + 18 * 2 + 68);
}

}  // namespace
