// The print engine on a report of the test printable: eight blocks on each A4 page, 500
// pages. Written as a protected PDF, beside drawing the same pages into images without the
// layout; laid out for a target that records no pages, beside placing the same number of
// blocks in a plain loop of rectangles. Pages per second are the items processed.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "bench/IterationsFigures.h"
#include "exchange/print/CiblesRapport.h"
#include "exchange/print/ImprimableEssai.h"
#include "support/ApplicationKitBanc.h"

namespace orv {
namespace {

constexpr int cBlocsParPage = 8;
const QSize cBloc(330, 220);  // at 96 dpi: two across, four down on A4 with the margins

int PagesImpression() {
    return bench::TailleFigures(500, 4);
}

void Preparer(TRapport& ARapport) {
    TOptionsRapport& o = ARapport.Options();
    o.FOrientation = poPortrait;
    o.FEnteteGauche = QStringLiteral("Université d'essai");
    o.FPied = QStringList{QStringLiteral("Emplois du temps")};
}

// The page of blocks as the printable draws it, without the report.
void DessinerPageSeule(QPainter& AP, int APage) {
    for (int i = 0; i < cBlocsParPage; ++i) {
        const QRect r(38 + (i % 2) * (cBloc.width() + 38), 50 + (i / 2) * (cBloc.height() + 38),
                      cBloc.width(), cBloc.height());
        TDessinImp::PeindreRect(AP, r, TDessinImp::GetCouleurPalette(i));
        TDessinImp::EncadrerRect(AP, r, Trait(impTraitCadre));
        TDessinImp::EcrireTexteAjuste(AP, TDessinImp::ReduireRect(r, 0.8),
                                      QStringLiteral("Bloc %1").arg(APage * cBlocsParPage + i + 1), 1,
                                      taCenter, taCenter, true, QStringLiteral("."));
    }
}

void BM_Impression_Pdf(benchmark::State& state) {
    test::ApplicationKitBanc();
    const int pages = PagesImpression();
    QTemporaryDir dossier;
    for (auto _ : state) {
        TRapport rapport;
        Preparer(rapport);
        TImprimableEssai imp(&rapport, TImprimableEssai::Blocs(pages * cBlocsParPage, cBloc),
                             QStringLiteral("Essai"));
        auto cible = CreerCible<TCibleRapportPDF>(&rapport, 96);
        cible->OptionsPDF().FRepertoire = dossier.path();
        cible->OptionsPDF().FConfirmationRepertoire = false;
        rapport.SetCibleRapport(cible.get(), impCiblePDF);
        if (!rapport.Lancer() || cible->FichiersEcrits().size() != 1) state.SkipWithError("no PDF written");
    }
    state.SetItemsProcessed(state.iterations() * pages);
}
BENCHMARK(BM_Impression_Pdf)->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsFigures(3));

void BM_Impression_Pdf_Baseline(benchmark::State& state) {
    test::ApplicationKitBanc();
    const int pages = PagesImpression();
    for (auto _ : state) {
        for (int n = 0; n < pages; ++n) {
            QImage image(794, 1123, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            DessinerPageSeule(p, n);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.SetItemsProcessed(state.iterations() * pages);
}
BENCHMARK(BM_Impression_Pdf_Baseline)->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsFigures(3));

// A target that outputs nothing: the pages are laid out (blocks, page numbers, documents)
// without being recorded, on A4 portrait at 96 dpi.
class TCibleMiseEnPage : public TCibleRapport {
public:
    using TCibleRapport::TCibleRapport;
    std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCible>(); }
    QSize TaillePagePixels() override { return {794, 1123}; }
    bool Lancer() override { return false; }
};

void BM_Impression_Mise(benchmark::State& state) {
    test::ApplicationKitBanc();
    const int pages = PagesImpression();
    TRapport rapport;
    Preparer(rapport);
    TImprimableEssai imp(&rapport, TImprimableEssai::Blocs(pages * cBlocsParPage, cBloc),
                         QStringLiteral("Essai"));
    auto cible = CreerCible<TCibleMiseEnPage>(&rapport);
    rapport.SetCibleRapport(cible.get(), impCibleAucune);
    // The first run loads the fonts the footer is measured in: once per process, not layout.
    rapport.LancerApercu();
    rapport.LibererApercu();
    for (auto _ : state) {
        imp.FBlocsRecus.clear();
        rapport.LancerApercu();
        if (rapport.NumeroDernierePage() != pages) state.SkipWithError("unexpected page count");
        rapport.LibererApercu();
    }
    state.SetItemsProcessed(state.iterations() * pages);
}
BENCHMARK(BM_Impression_Mise)->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsFigures(5));

// The same blocks placed in rows on pages of the same content area, kept as rectangles.
void BM_Impression_Mise_Baseline(benchmark::State& state) {
    const int pages = PagesImpression();
    const QRect contenu(38, 38, 718, 1047);
    const int gouttiere = 38;
    for (auto _ : state) {
        std::vector<std::pair<int, QRect>> places;
        int page = 1, x = contenu.x(), y = contenu.y(), basRangee = contenu.y();
        for (int i = 0; i < pages * cBlocsParPage; ++i) {
            QRect r(QPoint(x > contenu.x() ? x + gouttiere : x, y), cBloc);
            if (Droite(r) > Droite(contenu)) {
                r.moveTo(contenu.x(), basRangee + gouttiere);
                y = r.y();
            }
            if (Bas(r) > Bas(contenu)) {
                ++page;
                r.moveTo(contenu.topLeft());
                y = contenu.y();
            }
            x = Droite(r);
            basRangee = Bas(r);
            places.emplace_back(page, r);
        }
        benchmark::DoNotOptimize(places.data());
    }
    state.SetItemsProcessed(state.iterations() * pages);
}
BENCHMARK(BM_Impression_Mise_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(5));

}  // namespace
}  // namespace orv
