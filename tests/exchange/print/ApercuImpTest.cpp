/*
 * Exercises the print preview at three levels: its model without any window, the page range and
 * copies of a print job, and the real windows driven by events sent from the test. The model is
 * opened with a page count and a target kind, then steps, typed texts and wheel moves are applied
 * and its state read back. The window tests first need a report whose pages LancerApercu has laid
 * out; the window then takes it through SetRapport and is sized by Preparer before being shown.
 * One test also redirects the registry to a temporary folder to check the remembered position, and
 * restores it at its end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "exchange/print/CiblesRapport.h"
#include "exchange/print/FicheApercuImp.h"
#include "exchange/print/ImprimableEssai.h"
#include "exchange/print/ModeleApercuImp.h"
#include "foundation/settings/RegistreParametres.h"
#include "platform/Registry.h"
#include "support/MessagesSimplesTemoin.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/GroupBox.h"

namespace orv {
namespace {

TEST(ModeleApercuImp, ZoomStepsStopAtTheirBoundsAndDisableThemselves) {
    TModeleApercuImp m;
    m.Ouvrir(5, impCibleImprimante, false, false);
    // A step is 20 and the range 20 to 240: 230 + 20 = 250 is brought back to 240, and further
    // down 30 - 20 = 10 is raised to 20. Reaching a bound turns off the button that leads past it.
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
    // A number out of range is accepted and brought to the nearest bound, spaces and a final "%"
    // being ignored. Only text that is not a number is refused, and it leaves the zoom at the 100
    // it had on opening.
    const struct {
        const char16_t* Zoom;
        bool Accepte;
        int Attendu;
    } zooms[] = {{u"500%", true, 240}, {u" 75 ", true, 75}, {u"5", true, 20}, {u"abc", false, 100}};
    // A new model for each text, so that the refused one is checked against the opening zoom and
    // not against the previous case.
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
    // The word "Page" may stay in front of the number. 7 is past the 5 pages and gives the last
    // one, 0 gives the first, and the refused "Page x" leaves the current page as it was.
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
    // The window takes a share of the main window up to a limit set by the orientation: 800 x 600
    // gives 85%, so 680 x 510, while 3000 x 2000 meets the limits, which are narrower and taller
    // in portrait.
    EXPECT_EQ(TModeleApercuImp::TailleFenetre(QSize(3000, 2000), poLandscape), QSize(1098, 739));
    EXPECT_EQ(TModeleApercuImp::TailleFenetre(QSize(3000, 2000), poPortrait), QSize(839, 889));
    EXPECT_EQ(TModeleApercuImp::TailleFenetre(QSize(800, 600), poLandscape), QSize(680, 510));
    // Fit page takes the smaller ratio less one, fit width the width's alone.
    EXPECT_EQ(TModeleApercuImp::ZoomAjuste(QSizeF(210, 148.5), QSizeF(210, 297), true), 49);
    // The widths have ratio 210 / 210 = 1 and the heights 148.5 / 297 = 0.5. Fit page therefore
    // gives 50 - 1 = 49, and fit width, which ignores the height, 100 - 1 = 99.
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
    // With both flags set there is no output, and the print tool is hidden although the printer
    // target showed it in the table above.
    EXPECT_FALSE(m.SortieActive());
    EXPECT_FALSE(m.OutilImpressionVisible());
    // The last page to print starts at the page count given on opening.
    EXPECT_EQ(m.DernierePageImp, 3);
}

TEST(ModeleApercuImp, TheWheelTurnsPagesOverThumbnailsAndZoomsOverThePage) {
    TModeleApercuImp m;
    m.Ouvrir(3, impCibleImprimante, false, false);
    // The argument is true for a turn up: over the thumbnails up goes to the previous page and
    // down to the next.
    m.MoletteMiniatures(false);
    EXPECT_EQ(m.PageCourante(), 2);
    m.MoletteMiniatures(true);
    m.MoletteMiniatures(true);  // no page before the first
    EXPECT_EQ(m.PageCourante(), 1);
    // Over the page a turn up reduces the zoom by one step, 100 to 80, and the two turns down
    // bring it to 120.
    m.MolettePage(true);
    EXPECT_EQ(m.Zoom(), 80);
    m.MolettePage(false);
    m.MolettePage(false);
    EXPECT_EQ(m.Zoom(), 120);

    // The new scroll value is the old one minus the pointer's move, kept between 0 and the bar's
    // maximum: 100 - (-30) = 130, 10 - 50 = -40 becomes 0, and 490 + 50 = 540 becomes 500. A
    // maximum of 0, a page that fits, holds the value at 0.
    const struct {
        QPoint Valeurs, Deplacement, Maximum, Attendu;
    } cas[] = {
        {{100, 100}, {-30, -20}, {500, 500}, {130, 120}},  // dragged up-left: the page follows
        {{10, 10}, {50, 50}, {500, 500}, {0, 0}},          // not before the start
        {{490, 10}, {-50, 0}, {500, 0}, {500, 0}},         // nor past the end, nor without a bar
    };
    for (const auto& c : cas)
        EXPECT_EQ(TModeleApercuImp::DefilementGlisser(c.Valeurs, c.Deplacement, c.Maximum), c.Attendu);
    // These suffixes end the name under which the window's position is kept, so changing them
    // would lose the positions already stored.
    EXPECT_EQ(TModeleApercuImp::SuffixePlacement(poLandscape), u"poLandscape");
    EXPECT_EQ(TModeleApercuImp::SuffixePlacement(poPortrait), u"poPortrait");
}

TEST(DocumentImprime, TheLastPageMayBeLoweredThenRaisedAgain) {
    TDocumentImprime d(5, 2, 0);
    EXPECT_EQ(d.PremierePage, 1);
    EXPECT_EQ(d.DernierePage, 5);
    EXPECT_EQ(d.NombreCopie, 1);
    // The range obeys 1 <= first <= last <= page count. The upper bound is the document's 5 pages
    // and not the last accepted value, which is why 5 is taken again after 3.
    EXPECT_TRUE(d.QuitterDernierePage(QStringLiteral("3")));
    EXPECT_TRUE(d.QuitterDernierePage(QStringLiteral("5")));
    EXPECT_FALSE(d.QuitterDernierePage(QStringLiteral("6")));
    EXPECT_TRUE(d.QuitterPremierePage(QStringLiteral("4")));
    EXPECT_FALSE(d.QuitterDernierePage(QStringLiteral("3")));  // below the first
    EXPECT_FALSE(d.QuitterPremierePage(QStringLiteral("0")));
    // A refused text changes nothing: 6 and 3 were both turned down and the last page is still 5.
    EXPECT_EQ(d.DernierePage, 5);
    // Sets both ends of the range to the current page, the 2 given at construction.
    d.PageEnCours();
    EXPECT_EQ(d.PremierePage, 2);
    EXPECT_EQ(d.DernierePage, 2);
    // An emptied field counts as one copy, and the returned text is what the field should show.
    EXPECT_EQ(d.ChangerCopies(QString()), u"1");
    EXPECT_EQ(d.ChangerCopies(QStringLiteral("3")), u"3");
    EXPECT_EQ(d.NombreCopie, 3);
    EXPECT_TRUE(d.ChoixActifs());
    // With a single page there is no range to choose.
    EXPECT_FALSE(TDocumentImprime(1, 1, 1).ChoixActifs());
    // A document without pages starts at 0, not at 1.
    EXPECT_EQ(TDocumentImprime(0, 1, 1).PremierePage, 0);
}

TEST(FicheApercuImp, ShowsTheFirstPageAtFitPageWithThumbnails) {
    test::MessagesSimplesTemoin messages;
    TRapport rapport;
    auto cible = CreerCible<TCibleRapportEcran>(&rapport, 96);
    cible->OptionsImage().FRenduImage.FFormatDocument = impA4;
    // The pages are drawn on a screen target but announced as printer output: the kind passed here
    // decides the window's caption, not the class of the target.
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
    // The width is at its portrait limit of 839; the height is 95% of 900, or 855, under its own
    // limit of 889.
    EXPECT_EQ(fiche.size(), QSize(839, 855));
    EXPECT_LT(fiche.Modele().Zoom(), 100);
    EXPECT_FALSE(fiche.BoutonPremierePage->isEnabled());
    EXPECT_TRUE(fiche.BoutonPageSuiv->isEnabled());
    EXPECT_EQ(fiche.EditPage->text(), u"Page 1");

    const QString dossier = QDir::current().filePath(QStringLiteral("tests/captures"));
    // grab().save() does not create folders, so the path has to exist before the picture is
    // written.
    QDir().mkpath(dossier);
    EXPECT_TRUE(fiche.grab().save(dossier + QStringLiteral("/apercu_impression.png")));

    const int zoom = fiche.Modele().Zoom();
    fiche.EditZoom->setText(QStringLiteral("lettres"));
    // setText() does not emit editingFinished, so the signal is sent by hand as if the user had
    // left the field.
    Q_EMIT fiche.EditZoom->editingFinished();
    ASSERT_EQ(messages->Messages.size(), 1);
    EXPECT_EQ(messages->Titres[0], u"Saisie invalide");
    EXPECT_EQ(fiche.Modele().Zoom(), zoom);

    fiche.close();
    // Released only once the window showing its pages has been closed.
    rapport.LibererApercu();
}

// A report of twenty blocks on three A4 pages, on the screen target.
struct RapportApercu {
    RapportApercu() {
        Cible = CreerCible<TCibleRapportEcran>(&Rapport, 96);
        Cible->OptionsImage().FRenduImage.FFormatDocument = impA4;
        Rapport.SetCibleRapport(Cible.get(), impCibleImprimante);
        Rapport.Options().FOrientation = poPortrait;
        Imp = std::make_unique<TImprimableEssai>(&Rapport, TImprimableEssai::Blocs(20, QSize(330, 220)));
        Rapport.LancerApercu();
    }
    // The destructor's body runs before the members go, so the preview is released while the
    // target and the printable still exist. These two are declared after Rapport, whose address
    // they were given, and so are destroyed before it; keep that order.
    ~RapportApercu() { Rapport.LibererApercu(); }
    TRapport Rapport;
    std::unique_ptr<TCibleRapportEcran> Cible;
    std::unique_ptr<TImprimableEssai> Imp;
};

// Qt wants the button that caused the event, none for a move, and those held after it, none for a
// release. A move always reports the left button as held, whether or not a press came before.
void Souris(QWidget* AQui, QEvent::Type AType, QPoint APos) {
    QMouseEvent e(AType, APos, AQui->mapToGlobal(APos),
                  AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers at once, without an event loop, so the effects can be checked on the
    // next line and the event may live on the stack.
    QCoreApplication::sendEvent(AQui, &e);
}

// One notch of a usual wheel is 120, positive when turned away from the user. Only the angle is
// filled in, the pixel distance being left null.
void Molette(QWidget* AQui, int ADelta) {
    QWheelEvent e(QPointF(10, 10), QPointF(AQui->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, ADelta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(AQui, &e);
}

TEST(FicheApercuImp, ToolButtonsShowTheirPicturesAndThePageIsDraggedAndWheeled) {
    test::MessagesSimplesTemoin messages;
    RapportApercu r;
    TFicheApercuImp fiche;
    fiche.SetRapport(&r.Rapport, impCibleImprimante);
    fiche.Preparer(QSize(1280, 900));
    fiche.show();
    for (TKXbsSkinButton* b :
         {fiche.BoutonZoomPlus, fiche.BoutonZoomMoins, fiche.BoutonZoomAjuste, fiche.BoutonZoomLargeur,
          fiche.BoutonZoom100, fiche.BoutonPremierePage, fiche.BoutonPagePrec, fiche.BoutonPageSuiv,
          fiche.BoutonDernierePage, fiche.BoutonOutilImpression}) {
        EXPECT_FALSE(b->Glyph().isNull()) << b->toolTip().toStdString();
        EXPECT_TRUE(b->Caption().isEmpty()) << b->toolTip().toStdString();
    }
    EXPECT_EQ(fiche.BoutonZoomPlus->toolTip(), u"Zoom +");

    // At the largest zoom the page overflows: a drag moves it with the pointer.
    fiche.EditZoom->setText(QStringLiteral("240%"));
    Q_EMIT fiche.EditZoom->editingFinished();
    QScrollBar* h = fiche.ScrollBox1->horizontalScrollBar();
    QScrollBar* v = fiche.ScrollBox1->verticalScrollBar();
    // Both bars need room for the drag below, or its 50 and 40 pixels would be cut short by the
    // maximum.
    ASSERT_GT(h->maximum(), 100);
    ASSERT_GT(v->maximum(), 100);
    EXPECT_EQ(fiche.Image1->cursor().shape(), Qt::SizeAllCursor);
    h->setValue(0);
    v->setValue(0);
    Souris(fiche.Image1, QEvent::MouseButtonPress, QPoint(200, 200));
    ASSERT_TRUE(fiche.PositionGlisser());
    Souris(fiche.Image1, QEvent::MouseMove, QPoint(150, 160));
    // The pointer went from (200, 200) to (150, 160), so the bars advance by 200 - 150 = 50 and
    // 200 - 160 = 40.
    EXPECT_EQ(h->value(), 50);
    EXPECT_EQ(v->value(), 40);
    Souris(fiche.Image1, QEvent::MouseButtonRelease, QPoint(150, 160));
    // The drag is over once its start position is cleared, and this is what keeps the next move
    // from scrolling.
    EXPECT_FALSE(fiche.PositionGlisser());
    Souris(fiche.Image1, QEvent::MouseMove, QPoint(100, 100));  // no button: nothing moves
    EXPECT_EQ(h->value(), 50);

    // The wheel zooms over the page and turns pages over the thumbnails.
    Molette(fiche.ScrollBox1->viewport(), 120);
    // A positive notch reduces the zoom by one step, 240 - 20 = 220, and the field follows the
    // model.
    EXPECT_EQ(fiche.Modele().Zoom(), 220);
    EXPECT_EQ(fiche.EditZoom->text(), u"220%");
    Molette(fiche.ListeMiniatures, -120);
    EXPECT_EQ(fiche.Modele().PageCourante(), 2);
    EXPECT_EQ(fiche.EditPage->text(), u"Page 2");
    fiche.close();
}

TEST(FicheApercuImp, TheWindowComesBackWhereItWasClosedForItsOrientation) {
    test::MessagesSimplesTemoin messages;
    QTemporaryDir dossier;
    // The folder must be redirected before the registry is initialised, so that the test neither
    // reads nor writes the user's own settings.
    platform::Registry::SetFolder(dossier.filePath(QStringLiteral("config")));
    InitialiserRegistre(TypeVersion({1, 0}, QStringLiteral("Serveur")), 10);
    RapportApercu r;
    // Small enough for the offscreen screen, wholly on it.
    const QRect ecran = QGuiApplication::primaryScreen()->geometry();
    const QSize principale(ecran.width() / 2, ecran.height() / 2);
    const QPoint ici(ecran.x() + 30, ecran.y() + 20);
    {
        // The block closes and destroys the first window before the stored value is read and the
        // second window is made.
        TFicheApercuImp fiche;
        fiche.SetRapport(&r.Rapport, impCibleImprimante);
        fiche.Preparer(principale);
        fiche.show();
        fiche.move(ici);
        fiche.close();
    }
    // Kept under "Print", the orientation after the class name.
    EXPECT_FALSE(RegistreParametres()
                     ->LireUserClef(RacineRegistre() + QStringLiteral("Windows\\Print"),
                                    QStringLiteral("TFicheApercuImppoPortrait"))
                     .isEmpty());
    TFicheApercuImp encore;
    encore.SetRapport(&r.Rapport, impCibleImprimante);
    encore.Preparer(principale);
    // This window is never shown: Preparer alone has to bring back the position.
    EXPECT_EQ(encore.pos(), ici);
    EXPECT_EQ(encore.size(), TModeleApercuImp::TailleFenetre(principale, poPortrait));
    // The folder is static state shared with the other tests; it is put back to its default after
    // the registry has been released.
    LibererRegistre();
    platform::Registry::SetFolder({});
}

TEST(FicheApercuImpConfiguration, NamesItsGroupItsFieldsAndTheCopiesAndLocksTheRangeOfASinglePage) {
    for (const int pages : {1, 3}) {
        SCOPED_TRACE(pages);
        TFicheApercuImpConfiguration dialogue(pages, 1, 2);
        QStringList groupes;
        // Going through every QWidget with dynamic_cast tests the real class, whether or not that
        // class declares its own Q_OBJECT.
        for (QWidget* w : dialogue.findChildren<QWidget*>())
            if (const auto* g = dynamic_cast<TKXSkinGroupBox*>(w)) groupes << g->Caption();
        EXPECT_EQ(groupes, QStringList{u" Sélection de pages "_qs});
        QStringList textes;
        // False is also what a missing label would leave for a single page; the check that "à" is
        // among the texts rules that out.
        bool aActif = false;
        for (const QWidget* w : dialogue.findChildren<QWidget*>()) {
            const auto* l = dynamic_cast<const QLabel*>(w);
            if (!l) continue;
            textes << l->text();
            if (l->text() == u"à") aActif = l->isEnabled();
        }
        EXPECT_TRUE(textes.contains(u"à"_qs));
        EXPECT_TRUE(textes.contains(u"Nb. de copies"_qs));
        EXPECT_EQ(aActif, pages > 1);
        EXPECT_EQ(dialogue.GetCaption(), u"Pages à imprimer");
    }
}

}  // namespace
}  // namespace orv
