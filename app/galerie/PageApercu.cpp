/*
 * Shows the print preview as a still picture on a gallery page. The constructor ties a report to a
 * screen target, sets its options, starts the preview, then lets the preview window lay itself out
 * and grabs it. The members point to one another, so both their declaration order and the order of
 * the constructor's calls matter.
 */
#include "PageApercu.h"

#include <QLabel>
#include <QVBoxLayout>

#include "exchange/print/CiblesRapport.h"
#include "exchange/print/FicheApercuImp.h"
#include "exchange/print/ImprimableEssai.h"

namespace galerie {

using namespace orv;

namespace {

// Twenty labelled blocks, two of them hatched and two holding a picture (in colour, in greys).
std::vector<TBlocEssai> BlocsApercu() {
    std::vector<TBlocEssai> blocs = TImprimableEssai::Blocs(20, QSize(330, 220));
    QImage degrade(64, 32, QImage::Format_ARGB32);
    // Draws a checkerboard of 8-pixel squares, transparent where x / 8 + y / 8 is even. Pixel (8,
    // 0) is opaque with red 32 and blue 223; x stops at 63, so x * 4 peaks at 252 and stays within
    // a colour byte. Each pixel is written, as a new QImage starts uninitialised.
    for (int y = 0; y < degrade.height(); ++y)
        for (int x = 0; x < degrade.width(); ++x)
            degrade.setPixel(x, y,
                             (x / 8 + y / 8) % 2 ? qRgba(x * 4, 90, 255 - x * 4, 255) : qRgba(0, 0, 0, 0));
    // These fixed indices go up to 7, so the list must keep at least eight blocks.
    for (const int i : {1, 6}) blocs[size_t(i)].Motif = TypeMotifEssai::Hachures;
    for (const int i : {2, 7}) {
        blocs[size_t(i)].Motif = TypeMotifEssai::Image;
        blocs[size_t(i)].Image = degrade;
        blocs[size_t(i)].Gris = i == 7;
    }
    return blocs;
}

// Owns the report, its printable and target, and the preview window drawn from them.
class PageApercuImp : public QWidget {
public:
    PageApercuImp() {
        FCible = CreerCible<TCibleRapportEcran>(&FRapport, 96);
        FCible->OptionsImage().FRenduImage.FFormatDocument = impA4;
        FRapport.SetCibleRapport(FCible.get(), impCibleImprimante);
        TOptionsRapport& o = FRapport.Options();
        o.FOrientation = poPortrait;
        o.FEnteteGauche = QStringLiteral("Université d'essai");
        o.FNomBase = QStringLiteral("Planning d'essai");
        o.FAvecBase = true;
        o.FPied = QStringList{QStringLiteral("Emplois du temps du premier semestre")};
        FImprimable.FNumeroterPages = true;
        // Comes after the target, options and page numbering are set, so the preview starts with
        // all of them in place.
        FRapport.LancerApercu();
        FFiche.setParent(this, FFiche.windowFlags());
        FFiche.SetRapport(&FRapport, impCibleImprimante);
        FFiche.Preparer(QSize(1280, 900));
        FFiche.show();
        // Repeats the preparation now that the window is visible, so the grab below shows the
        // outcome of this second pass.
        FFiche.Preparer(QSize(1280, 900));
        auto* v = new QVBoxLayout(this);
        auto* image = new QLabel;
        image->setPixmap(FFiche.grab());
        FFiche.hide();
        v->addWidget(image);
        v->addStretch();
    }
    // Releases the preview while the window, target and printable still exist, since members are
    // destroyed only after this body.
    ~PageApercuImp() override { FRapport.LibererApercu(); }

private:
    // Declared first because FImprimable takes its address; destruction runs in reverse, so the
    // window goes before the report it points to.
    TRapport FRapport;
    TImprimableEssai FImprimable{&FRapport, BlocsApercu(), QStringLiteral("Essai")};
    std::unique_ptr<TCibleRapportEcran> FCible;
    TFicheApercuImp FFiche;
};

}  // namespace

QWidget* PageApercu() {
    return new PageApercuImp;
}

}  // namespace galerie
