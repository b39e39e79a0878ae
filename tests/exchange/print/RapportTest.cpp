/*
 * Runs test printables through real report layout and checks the block rectangles, page numbers,
 * documents and pixels that come out. A typical test binds a report to a screen target, attaches
 * printables or sources, calls LancerApercu, then reads what the printables received or repaints a
 * recorded page into an image. Attaching has to come before the run, and repainting needs a target
 * that records its pages. The report and its target are given each other's address, so a fixture
 * holds both and releases the pages while both still exist.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <cmath>

#include "exchange/print/CiblesRapport.h"
#include "exchange/print/ImprimableEssai.h"
#include "support/Goldens.h"

namespace orv {
namespace {

// A report on the screen target at a chosen resolution, A4 portrait, without header,
// footer lines or copyright unless a test asks for them.
struct RapportEssai {
    explicit RapportEssai(int AResolution = 96) {
        Cible = CreerCible<TCibleRapportEcran>(&Rapport, AResolution);
        Cible->OptionsImage().FRenduImage.FFormatDocument = impA4;
        Rapport.SetCibleRapport(Cible.get(), impCibleAucune);
        TOptionsRapport& o = Rapport.Options();
        o.FOrientation = poPortrait;
        o.FAvecDate = o.FAvecPage = o.FAvecEtablissement = o.FAvecCopyright = false;
    }
    // The pages go in the destructor's body, before any member: Cible, declared last, is destroyed
    // first, and a later release would find the report without its target. A test that sets
    // another target must put this one back before its own dies.
    ~RapportEssai() { Rapport.LibererPages(); }
    TRapport Rapport;
    std::unique_ptr<TCibleRapportEcran> Cible;
};

// The page is dereferenced unchecked, so APage must be a page that the target has recorded; pages
// count from 1. The white fill is needed because a new QImage holds undefined pixels.
QImage Rendu(TRapport& ARapport, int APage) {
    const QSize f = ARapport.TailleFeuille(APage);
    QImage image(f, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    DessinerPage(p, *ARapport.GetPageApercu(APage));
    return image;
}

bool EstBlanc(const QImage& AImage, QPoint APoint) {
    return AImage.pixel(APoint) == qRgb(255, 255, 255);
}

TEST(Rapport, PrintablesThatPrintNothingRaiseAndLeaveNoPage) {
    RapportEssai r;
    auto blocs = TImprimableEssai::Blocs(3, QSize(100, 100));
    for (auto& b : blocs) b.Imprime = false;
    TImprimableEssai imp(&r.Rapport, blocs);
    // Catching by hand gives access to the message as well as the type. FAIL leaves the test at
    // once if the run ends normally.
    try {
        r.Rapport.LancerApercu();
        FAIL() << "nothing printed, no error";
    } catch (const EExceptionImpressionAucuneDonnee& e) {
        EXPECT_EQ(e.Message(), u"Aucune donnée à imprimer !");
    }
    // The exception must leave the count at 0, not at a blank page 1 opened for the refused
    // blocks.
    EXPECT_EQ(r.Rapport.NumeroDernierePage(), 0);
}

TEST(Rapport, BlocksStandSideBySideThenStartARowBelowTheTallerPlusTheGutter) {
    RapportEssai r;  // 96 dpi: margins and gutters of 1 cm are 38 pixels
    // The content is 794 - 2 × 38 = 718 pixels wide, up to x = 756. The second block ends at 376 +
    // 300 = 676, so a third beside it would start at 714 and end at 764: it has to open the next
    // row.
    std::vector<TBlocEssai> blocs = {
        {QSize(300, 100)}, {QSize(300, 150)}, {QSize(50, 50), obHauteurFixe, false}, {QSize(300, 80)}};
    TImprimableEssai imp(&r.Rapport, blocs);
    r.Rapport.LancerApercu();
    // ASSERT stops the test here, since the indexes below would read past the end of a shorter
    // vector.
    ASSERT_EQ(imp.FBlocsRecus.size(), 4u);
    EXPECT_EQ(imp.FBlocsRecus[0].Rect, QRect(38, 38, 300, 100));
    EXPECT_EQ(imp.FBlocsRecus[1].Rect, QRect(38 + 300 + 38, 38, 300, 150));
    // The block given back untouched leaves its place to the next one.
    EXPECT_EQ(imp.FBlocsRecus[2].Rect, QRect(38, 38 + 150 + 38, 50, 50));
    // The row starts at 38 + 150 + 38 = 226. The taller block decides, so the 100-pixel one has 88
    // free pixels under it.
    EXPECT_EQ(imp.FBlocsRecus[3].Rect, QRect(38, 38 + 150 + 38, 300, 80));
    EXPECT_EQ(r.Rapport.NumeroDernierePage(), 1);
}

TEST(Rapport, AnOversizeBlockGetsTheWholePageOnANewPageUnlessBlank) {
    RapportEssai r;
    // 5000 pixels exceed the sheet both ways, so such a block receives the content area instead of
    // the size it wished. The first finds page 1 still blank and uses it, the small block cannot
    // share that page and takes page 2, and the third finds page 2 in use and moves to page 3.
    TImprimableEssai imp(&r.Rapport, {{QSize(5000, 5000)}, {QSize(100, 100)}, {QSize(5000, 5000)}});
    r.Rapport.LancerApercu();
    ASSERT_EQ(imp.FBlocsRecus.size(), 3u);
    const QRect page(r.Rapport.OriginePage(), r.Rapport.TaillePage());
    EXPECT_EQ(imp.FBlocsRecus[0].Page, 1);
    EXPECT_EQ(imp.FBlocsRecus[0].Rect, page);
    EXPECT_EQ(imp.FBlocsRecus[1].Page, 2);
    EXPECT_EQ(imp.FBlocsRecus[2].Page, 3);
    EXPECT_EQ(imp.FBlocsRecus[2].Rect, page);
    EXPECT_EQ(r.Rapport.NumeroDernierePage(), 3);
}

TEST(Rapport, ALastBlockOnANewPageThatPrintsNothingLeavesNoEmptyPage) {
    RapportEssai r;
    // obNouvellePage sends the second block to page 2 before it is known whether it prints. As it
    // prints nothing, that page is taken back, from the report's count and from the document's
    // page list alike.
    TImprimableEssai imp(&r.Rapport,
                         {{QSize(100, 100)}, {QSize(100, 100), obNouvellePage | obHauteurFixe, false}});
    r.Rapport.LancerApercu();
    EXPECT_EQ(imp.FBlocsRecus.back().Page, 2);  // asked on a page of its own
    EXPECT_EQ(r.Rapport.NumeroDernierePage(), 1);
    EXPECT_EQ(r.Cible->ListeDocuments().NombrePagesTotal(), 1);
}

TEST(Rapport, SourcesStartANewPageWhenTheyForceIt) {
    for (const bool forcer : {true, false}) {
        RapportEssai r;
        TImprimableEssai imp(&r.Rapport);
        for (const char* nom : {"Dupont", "Martin"}) {
            auto s = std::make_unique<TSourceEssai>(QString::fromLatin1(nom),
                                                    TImprimableEssai::Blocs(1, QSize(100, 100)));
            // When forced, each source opens a page and a document of its own. Otherwise the
            // second source's block, small enough to share page 1, joins the first one's document.
            s->FSautPageForcer = forcer;
            r.Rapport.AjouterSourceImprimable(std::move(s));
        }
        r.Rapport.LancerApercu();
        EXPECT_EQ(r.Rapport.NumeroDernierePage(), forcer ? 2 : 1) << forcer;
        EXPECT_EQ(r.Cible->ListeDocuments().Count(), forcer ? 2 : 1) << forcer;
    }
}

TEST(Rapport, AnotherOrientationStartsAPageLaidOutForIt) {
    RapportEssai r;
    TImprimableEssai portrait(&r.Rapport, TImprimableEssai::Blocs(1, QSize(100, 100)));
    TImprimableEssai paysage(&r.Rapport, TImprimableEssai::Blocs(1, QSize(100, 100)));
    auto source =
        std::make_unique<TSourceEssai>(QStringLiteral("A"), TImprimableEssai::Blocs(1, QSize(100, 100)));
    // With no page break forced by the source, the second page can only come from the change of
    // orientation.
    source->FSautPageForcer = false;
    r.Rapport.AjouterSourceImprimable(std::move(source));
    portrait.FOrientation = poPortrait;
    paysage.FOrientation = poLandscape;
    r.Rapport.LancerApercu();
    ASSERT_EQ(r.Rapport.NumeroDernierePage(), 2);
    EXPECT_EQ(r.Rapport.OrientationPage(1), poPortrait);
    EXPECT_EQ(r.Rapport.OrientationPage(2), poLandscape);
    // TailleFeuille takes a page number and answers with that page's own sheet. TaillePage takes
    // none and still describes the last page laid out, here the landscape one.
    EXPECT_LT(r.Rapport.TailleFeuille(1).width(), r.Rapport.TailleFeuille(1).height());
    EXPECT_GT(r.Rapport.TailleFeuille(2).width(), r.Rapport.TailleFeuille(2).height());
    EXPECT_GT(r.Rapport.TaillePage().width(), r.Rapport.TaillePage().height());
    EXPECT_EQ(r.Rapport.Options().FOrientation, poPortrait);  // put back after the run
}

TEST(Rapport, PagesInDocumentOrderGroupByDocument) {
    RapportEssai r;
    TImprimableEssai imp(&r.Rapport);
    for (const char* nom : {"B", "A", "B"})
        r.Rapport.AjouterSourceImprimable(std::make_unique<TSourceEssai>(
            QString::fromLatin1(nom), TImprimableEssai::Blocs(1, QSize(100, 100))));
    r.Rapport.LancerApercu();
    ASSERT_EQ(r.Rapport.NumeroDernierePage(), 3);
    // Pages 1, 2 and 3 belong to B, A and B. In document order B's pages 1 and 3 come first, then
    // A's page 2: documents follow their first appearance, not the alphabet. Positions count from
    // 1, and one past the last page gives nullptr.
    EXPECT_EQ(r.Rapport.GetPageApercuParOrdre(1), r.Rapport.GetPageApercu(1));
    EXPECT_EQ(r.Rapport.GetPageApercuParOrdre(2), r.Rapport.GetPageApercu(3));
    EXPECT_EQ(r.Rapport.GetPageApercuParOrdre(3), r.Rapport.GetPageApercu(2));
    EXPECT_EQ(r.Rapport.GetPageApercuParOrdre(4), nullptr);
}

TEST(Rapport, OptionsGoUnderTheReportAndOneSubTreePerPrintable) {
    TRapport rapport;
    TImprimableEssai a(&rapport), b(&rapport), c(&rapport);
    rapport.Options().FPied = QStringList{QStringLiteral("ligne 1"), QStringLiteral("ligne 2")};
    rapport.Options().FOrientation = poPortrait;
    // Only the second printable gets this value, so finding it again in rb shows that sub-trees
    // are matched by the rank at which printables were attached.
    b.Options()->FGestionRenvois = impRenvoisApresPage;
    TProprietes arbre;
    ASSERT_TRUE(rapport.EcrireOptions(arbre));
    for (const char* cle : {"OptionsRapport", "Imprimable1", "Imprimable2", "Imprimable3",
                            "Imprimable2.OptionsImprimable.GestionRenvois", "OptionsRapport.PolicePied.Nom"})
        EXPECT_TRUE(arbre.ProprieteExiste(QString::fromLatin1(cle))) << cle;
    EXPECT_FALSE(arbre.ProprieteExiste(u"Imprimable4"));

    TRapport relu;
    TImprimableEssai ra(&relu), rb(&relu), rc(&relu);
    ASSERT_TRUE(relu.LireOptions(arbre));
    EXPECT_EQ(relu.Options().FPied, rapport.Options().FPied);
    EXPECT_EQ(relu.Options().FOrientation, poPortrait);
    EXPECT_EQ(rb.Options()->FGestionRenvois, impRenvoisApresPage);
    // A fourth printable looks for Imprimable4, which the tree lacks: a missing sub-tree is an
    // error, not a silent return to defaults.
    TImprimableEssai rd(&relu);
    EXPECT_ANY_THROW(relu.LireOptions(arbre));  // no sub-tree for the fourth
}

// Blocks of 300 × 100 that each leave a note; the notes go into a block of 300 × 40, asked
// for on a new page once the blocks are done.
class TImprimableRenvois : public TImprimable {
public:
    TImprimableRenvois(TRapport* ARapport, int ANbBlocs) : TImprimable(ARapport), FNbBlocs(ANbBlocs) {
        FOptions = std::make_unique<TOptionsImprimable>();
    }
    // FIndex is still the current block's rank, counted from 0, because PasserALaSuite advances it
    // afterwards; the first note is therefore R1.
    bool ImprimerBloc(TBlocImpression&, bool) override {
        FEnAttente << QStringLiteral("R%1").arg(FIndex + 1);
        return true;
    }
    // The notes are copied before the clearing, so the record survives it. With AEffacer false
    // they stay pending and RenvoisEnAttente keeps answering true.
    void ImprimerRenvois(TBlocImpression& ABloc, bool AEffacer) override {
        Imprimes.push_back({FRapport->NumeroDernierePage(), ABloc.Rect(), FEnAttente});
        if (AEffacer) FEnAttente.clear();
    }
    void TailleBlocSouhaitee(bool, bool AModeRenvois, QSize& ATaille, TypeOptionsBloc& AOptions) override {
        // Two ways lead to the 300 × 40 size: the report asks in notes mode, or no block is left.
        // Only the second also asks for a new page.
        ATaille = AModeRenvois || EstEpuise() ? QSize(300, 40) : QSize(300, 100);
        AOptions = !AModeRenvois && EstEpuise() ? (obHauteurFixe | obNouvellePage) : obHauteurFixe;
    }
    void PasserALaSuite() override { ++FIndex; }
    // With FNbBlocs at 0 this is true from the start, which gives a test an exhausted printable
    // without any run.
    bool EstEpuise() override { return FIndex >= FNbBlocs; }
    bool RenvoisEnAttente() override { return !FEnAttente.isEmpty(); }

    // One entry per call of ImprimerRenvois, so notes printed twice would show in the count.
    struct TRenvoisImprimes {
        int Page;
        QRect Rect;
        QStringList Notes;
    };
    std::vector<TRenvoisImprimes> Imprimes;

private:
    int FNbBlocs;
    int FIndex = 0;
    QStringList FEnAttente;
};

TEST(Rapport, NotesGatheredToTheEndArePrintedOnceAfterEverythingElse) {
    const struct {
        const char* Nom;
        bool Delegues;
        int Pages;
        int Impressions;
    } cas[] = {
        {"printed by the printable", false, 2, 1},
        {"delegated elsewhere", true, 1, 0},
    };
    for (const auto& c : cas) {
        RapportEssai r;
        // Three blocks of 300 × 100 fit on page 1, two in the first row and one below, so a page 2
        // can only come from the notes. Delegated notes are not printed here and take no page.
        TImprimableRenvois imp(&r.Rapport, 3);
        imp.Options()->FGestionRenvois = impRenvoisCumulesALaFin;
        imp.Options()->FRenvoisSontDelegues = c.Delegues;
        r.Rapport.LancerApercu();
        EXPECT_EQ(r.Rapport.NumeroDernierePage(), c.Pages) << c.Nom;
        ASSERT_EQ(int(imp.Imprimes.size()), c.Impressions) << c.Nom;
        if (c.Impressions == 0) continue;
        // The notes block opens the new page, at the content area's corner.
        EXPECT_EQ(imp.Imprimes[0].Page, 2) << c.Nom;
        EXPECT_EQ(imp.Imprimes[0].Rect, QRect(38, 38, 300, 40)) << c.Nom;
        EXPECT_EQ(imp.Imprimes[0].Notes,
                  (QStringList{QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")}))
            << c.Nom;
    }
}

TEST(Rapport, NotesAreDueAsTheirModeSays) {
    const struct {
        TypeGestionRenvoisImp Gestion;
        bool Epuise, Attendu;
    } cas[] = {
        {impRenvoisAucun, true, false},        {impRenvoisSousBloc, false, true},
        {impRenvoisApresPage, false, true},    {impRenvoisCumulesALaFin, false, false},
        {impRenvoisCumulesALaFin, true, true},
    };
    for (const auto& c : cas) {
        TRapport rapport;
        // Zero blocks make the printable exhausted at once; one block keeps it unexhausted,
        // because ImprimerBloc is called directly below and FIndex does not move.
        TImprimableRenvois imp(&rapport, c.Epuise ? 0 : 1);
        imp.Options()->FGestionRenvois = c.Gestion;
        TBlocImpression bloc;
        EXPECT_FALSE(imp.DoitImprimerRenvois()) << int(c.Gestion);  // nothing pending
        imp.ImprimerBloc(bloc, true);
        // Once a note is pending the mode decides: notes under the block or after the page are due
        // right away, those gathered to the end only when the printable is exhausted, and with
        // impRenvoisAucun they are not due at all.
        EXPECT_EQ(imp.DoitImprimerRenvois(), c.Attendu) << int(c.Gestion) << " " << c.Epuise;
    }
}

TEST(Rapport, ATargetThatAsksForNoPagesGetsTheSameLayoutUnrecorded) {
    // The screen target's A4 portrait page at 96 dpi, without recording.
    struct TCibleSansPages : TCibleRapport {
        using TCibleRapport::TCibleRapport;
        std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCible>(); }
        // A4 is 210 × 297 mm: 210 / 25.4 × 96 = 793.7 and 297 / 25.4 × 96 = 1122.5, rounded up.
        // Any other size would make the two layouts differ for a reason unrelated to recording.
        QSize TaillePagePixels() override { return {794, 1123}; }
        bool Lancer() override { return false; }
    };
    RapportEssai avec;
    // Two blocks fit across, ending at 38 + 330 + 38 + 330 = 736 of 756, and four rows down, 4 ×
    // 220 + 3 × 38 = 994 pixels. That is eight blocks a page, so 20 blocks take 3 pages, the last
    // holding four.
    TImprimableEssai enregistre(&avec.Rapport, TImprimableEssai::Blocs(20, QSize(330, 220)),
                                QStringLiteral("A"));
    enregistre.FNumeroterPages = true;
    avec.Rapport.LancerApercu();

    RapportEssai sans;
    auto cible = CreerCible<TCibleSansPages>(&sans.Rapport);
    sans.Rapport.SetCibleRapport(cible.get(), impCibleAucune);
    TImprimableEssai nonEnregistre(&sans.Rapport, TImprimableEssai::Blocs(20, QSize(330, 220)),
                                   QStringLiteral("A"));
    nonEnregistre.FNumeroterPages = true;
    sans.Rapport.LancerApercu();

    ASSERT_EQ(sans.Rapport.NumeroDernierePage(), avec.Rapport.NumeroDernierePage());
    EXPECT_EQ(sans.Rapport.NumeroDernierePage(), 3);
    EXPECT_EQ(sans.Rapport.GetPageApercu(1), nullptr);
    EXPECT_NE(avec.Rapport.GetPageApercu(1), nullptr);
    ASSERT_EQ(nonEnregistre.FBlocsRecus.size(), enregistre.FBlocsRecus.size());
    for (size_t i = 0; i < enregistre.FBlocsRecus.size(); ++i) {
        EXPECT_EQ(nonEnregistre.FBlocsRecus[i].Page, enregistre.FBlocsRecus[i].Page) << i;
        EXPECT_EQ(nonEnregistre.FBlocsRecus[i].Rect, enregistre.FBlocsRecus[i].Rect) << i;
    }
    // The target's document list is filled even though no page is recorded: A still counts its
    // three pages.
    EXPECT_EQ(cible->ListeDocuments().DocumentParNom(QStringLiteral("A"))->Pages().Count(), 3);
    // cible is declared after sans and so destroyed before it. The report must leave it here, or
    // the fixture's destructor would release pages with a dead target.
    sans.Rapport.LibererApercu();
    sans.Rapport.SetCibleRapport(sans.Cible.get(), impCibleAucune);  // the fixture's, which outlives it
}

TEST(PageFurniture, TheContentAreaFollowsMarginsHeaderAndFooter) {
    RapportEssai r(600);  // 1 cm is 236 pixels
    TImprimableEssai imp(&r.Rapport, TImprimableEssai::Blocs(1, QSize(100, 100)));
    r.Rapport.LancerApercu();
    EXPECT_EQ(r.Rapport.OriginePage(), QPoint(236, 236));  // no header: right under the top margin
    // At 600 dpi 0.3 cm is 70.9 pixels, so 71, and 8 points are 8 × 600 / 72 = 66.7, so 67. The
    // height is kept although no footer line is asked for.
    EXPECT_EQ(r.Rapport.HauteurReelPiedPage(), 71);        // the larger of 0.3 cm and 8 points
    r.Rapport.LibererPages();

    r.Rapport.Options().FAvecDate = true;
    r.Rapport.LancerApercu();
    // The header's line of 8 points (67 pixels), descenders included, then a gap.
    EXPECT_EQ(r.Rapport.OriginePage().x(), 236);
    const int entete = r.Rapport.OriginePage().y() - 236;
    EXPECT_GT(entete, 67);
    // In integers 67 × 3 / 2 is 100, so a header of 68 to 99 pixels passes.
    EXPECT_LT(entete, 67 * 3 / 2);
}

TEST(PageFurniture, TheHeaderIsWrittenInBlackWhateverTheLastBlockLeft) {
    RapportEssai r;
    r.Rapport.Options().FEnteteGauche = QStringLiteral("Université d'essai");
    r.Rapport.Options().FAvecEtablissement = true;
    // The second block is dark blue: its label is written in white.
    TImprimableEssai imp(&r.Rapport, TImprimableEssai::Blocs(2, QSize(100, 100)));
    r.Rapport.LancerApercu();
    const QImage page = Rendu(r.Rapport, 1);
    const int haut = r.Rapport.OriginePage().y();
    int sombres = 0;
    // 8 points at 96 dpi are 10.7 pixels, so the 11 rows above the content hold the header's line.
    // A white pen left over from the last label would put no dark pixel there.
    for (int y = haut - 11; y < haut; ++y)
        for (int x = 38; x < 200; ++x) sombres += qGray(page.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(sombres, 10);
}

// The header's text, descenders included, ends above the content area: the first row of the
// content is the printable's alone.
TEST(PageFurniture, TheHeaderEndsAboveTheFirstRowOfTheContent) {
    for (const int resolution : {96, 300, 600}) {
        SCOPED_TRACE(resolution);
        RapportEssai r(resolution);
        // The letters j, p, q and y go below the baseline; a header measured without descenders
        // would let them run into the content.
        r.Rapport.Options().FEnteteGauche = QStringLiteral("Université d'été, groupe jpqy");
        r.Rapport.Options().FAvecEtablissement = true;
        r.Rapport.Options().FAvecDate = true;
        TImprimableEssai imp(&r.Rapport, TImprimableEssai::Blocs(1, QSize(100, 100)));
        imp.FDessiner = false;  // nothing of the content's own on the page
        r.Rapport.LancerApercu();
        const QImage page = Rendu(r.Rapport, 1);
        const int haut = r.Rapport.OriginePage().y();
        const auto sombres = [&](int ADe, int AA) {
            int n = 0;
            for (int y = std::max(0, ADe); y < AA; ++y)
                for (int x = 0; x < page.width(); ++x) n += qGray(page.pixel(x, y)) < 160 ? 1 : 0;
            return n;
        };
        EXPECT_GT(sombres(0, haut), 10);  // the header is there
        // A blank row at least between its last ink and the content's first row.
        EXPECT_EQ(sombres(haut - 1, haut + resolution / 4), 0);
    }
}

TEST(PageFurniture, CopiesForCuttingFillEveryCellOfTheGrid) {
    const struct {
        int Copies;
        QSize Grille;
    } cas[] = {{4, QSize(2, 2)}, {5, QSize(2, 3)}};
    for (const auto& c : cas) {
        RapportEssai r;
        r.Rapport.Options().FNbRepetitionsPourMassicotage = c.Copies;
        TImprimableEssai imp(&r.Rapport, TImprimableEssai::Blocs(1, QSize(60, 60)));
        r.Rapport.LancerApercu();
        ASSERT_EQ(r.Rapport.NumeroDernierePage(), 1);
        const QImage page = Rendu(r.Rapport, 1);
        // Five copies do not fit in 2 × 2, so the grid grows to 2 × 3 and all six cells are
        // filled, the spare one included. A cell is then 397 × 374 pixels.
        const QSize cellule(page.width() / c.Grille.width(), page.height() / c.Grille.height());
        // Each cell holds the block at the cell's own origin plus the share of the margins.
        const QPoint dansLeBloc(38 / c.Grille.width() + 30, 38 / c.Grille.height() + 30);
        for (int x = 0; x < c.Grille.width(); ++x)
            for (int y = 0; y < c.Grille.height(); ++y) {
                const QPoint coin(x * cellule.width(), y * cellule.height());
                EXPECT_FALSE(EstBlanc(page, coin + dansLeBloc)) << c.Copies << " cell " << x << "," << y;
                // The far corner must stay blank, otherwise a sheet painted all over would pass
                // the check above.
                EXPECT_TRUE(EstBlanc(page, coin + QPoint(cellule.width() - 5, cellule.height() - 5)))
                    << c.Copies << " cell " << x << "," << y;
            }
    }
}

// Pixels of exactly that colour in a band of rows.
int Nombre(const QImage& AImage, QRgb ACouleur, int ADe, int AA) {
    int n = 0;
    // Limits beyond the image are cut to it, and row AA itself is not counted.
    for (int y = std::max(0, ADe); y < std::min(AA, AImage.height()); ++y)
        for (int x = 0; x < AImage.width(); ++x) n += AImage.pixel(x, y) == ACouleur ? 1 : 0;
    return n;
}

TEST(PageFurniture, ATracedLayoutOutlinesItsHeaderFooterAndPageNumbersOnlyWhenAsked) {
    for (const bool trace : {true, false}) {
        SCOPED_TRACE(trace);
        RapportEssai r;
        r.Rapport.Options().FDebugTrace = trace;
        r.Rapport.Options().FAvecDate = true;
        r.Rapport.ReservationRectsNumeroPage().FAvecPageDeDocumentUnique = true;
        TImprimableEssai imp(&r.Rapport, TImprimableEssai::Blocs(1, QSize(300, 200)));
        imp.FDessiner = false;
        imp.FNumeroterPages = true;
        r.Rapport.LancerApercu();
        const QImage page = Rendu(r.Rapport, 1);
        // These two rows split the sheet into header, content and footer; the place of the page
        // number is looked for inside the content.
        const int haut = r.Rapport.OriginePage().y(), bas = haut + r.Rapport.TaillePage().height();
        // Blue over the header, lime over the footer's lines, green over the page number's place.
        EXPECT_EQ(Nombre(page, qRgb(0, 0, 255), 0, haut) > 100, trace);
        EXPECT_EQ(Nombre(page, qRgb(0, 255, 0), bas, page.height()) > 100, trace);
        EXPECT_EQ(Nombre(page, qRgb(0, 128, 0), haut, bas) > 50, trace);
    }
}

TEST(PageFurniture, TheHeaderWritesTheEstablishmentLeftAndTheDateRightOnOneLine) {
    RapportEssai r;
    r.Rapport.Options().FEnteteGauche = QStringLiteral("Université d'essai");
    r.Rapport.Options().FAvecEtablissement = true;
    r.Rapport.Options().FAvecDate = true;
    TImprimableEssai imp(&r.Rapport, TImprimableEssai::Blocs(1, QSize(100, 100)));
    imp.FDessiner = false;
    r.Rapport.LancerApercu();
    const QImage page = Rendu(r.Rapport, 1);
    const int haut = r.Rapport.OriginePage().y(), gauche = r.Rapport.OriginePage().x();
    const int droite = gauche + r.Rapport.TaillePage().width();
    const auto sombres = [&](int ADe, int AA) {
        int n = 0;
        for (int y = 0; y < haut; ++y)
            for (int x = ADe; x < AA; ++x) n += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        return n;
    };
    // Only the outer 60 columns on each side are counted, so a text that does not reach its margin
    // fails. The middle checked below runs from x = 238 to 606.
    EXPECT_GT(sombres(gauche, gauche + 60), 20);
    EXPECT_GT(sombres(droite - 60, droite), 20);
    EXPECT_EQ(sombres(gauche + 200, droite - 150), 0);  // the line's middle stays free
}

TEST(Rapport, HatchedAndPictureBlocksAreDrawnAsTheirMotif) {
    RapportEssai r;
    QImage rouge(2, 2, QImage::Format_RGB32);
    // One plain colour makes the centre pixel independent of how the 2 × 2 picture is scaled to
    // its block.
    rouge.fill(qRgb(200, 0, 0));
    std::vector<TBlocEssai> blocs = {
        {QSize(120, 80), obHauteurFixe, true, QStringLiteral("Salle A")}, {QSize(120, 80)}, {QSize(120, 80)}};
    blocs[0].Motif = TypeMotifEssai::Hachures;
    blocs[1].Motif = blocs[2].Motif = TypeMotifEssai::Image;
    blocs[1].Image = blocs[2].Image = rouge;
    blocs[2].Gris = true;
    TImprimableEssai imp(&r.Rapport, blocs);
    r.Rapport.LancerApercu();
    ASSERT_EQ(imp.FBlocsRecus.size(), 3u);
    const QImage page = Rendu(r.Rapport, 1);
    const QRect h = imp.FBlocsRecus[0].Rect;
    // Bands of three lines every 12 pixels in the first palette colour, from the left edge.
    EXPECT_EQ(page.pixel(h.left() + 1, h.top() + 1), qRgb(0xA6, 0xCA, 0xF0));
    EXPECT_EQ(page.pixel(h.left() + 11, h.top() + 1), qRgb(0xA6, 0xCA, 0xF0));
    EXPECT_EQ(page.pixel(h.left() + 6, h.top() + 1), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(imp.FBlocsRecus[1].Rect.center()), qRgb(200, 0, 0));
    // The grey matches the usual luminance weight of red, 0.299 × 200 = 59.8. qGray's integer
    // weights would give 68.
    EXPECT_EQ(page.pixel(imp.FBlocsRecus[2].Rect.center()), qRgb(60, 60, 60));
    QRect tous;
    // Uniting an empty QRect with another gives the other, so tous ends as the bounding box. The 2
    // pixels added around it let the golden image show drawing that spills out of a block.
    for (const auto& b : imp.FBlocsRecus) tous |= b.Rect;
    EXPECT_TRUE(
        test::ComparerAuGolden(page.copy(tous.adjusted(-2, -2, 2, 2)), ORV_GOLDENS_DIR, u"blocs-motifs"_qs));
}

TEST(Rapport, APageCanvasKeepsItsFontsPointsAtTheTargetsResolution) {
    QPicture essai;
    const QFont defaut = QPainter(&essai).font();  // in points, as a recording measures them
    // At the picture's own resolution the font needs no conversion and must be unchanged. At 600
    // the size is expected in pixels: 9 points, for example, would become 9 × 600 / 72 = 75.
    for (const int resolution : {essai.logicalDpiY(), 600}) {
        SCOPED_TRACE(resolution);
        TRapport rapport;
        auto cible = CreerCible<TCibleRapportEcran>(&rapport, resolution);
        std::unique_ptr<QPicture> page;
        std::unique_ptr<QPainter> canvas;
        cible->CreerMetafileEtCanvas(page, canvas);
        ASSERT_TRUE(canvas);
        if (resolution == essai.logicalDpiY())
            EXPECT_EQ(canvas->font(), defaut);
        else
            EXPECT_EQ(canvas->font().pixelSize(), std::lround(defaut.pointSizeF() * resolution / 72));
        // The painter must end before the picture it draws on is destroyed.
        canvas.reset();
    }
}

}  // namespace
}  // namespace orv
