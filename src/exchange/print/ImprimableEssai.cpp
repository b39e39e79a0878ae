/*
 * Prints a ready-made list of blocks, so that a report can be run without real data. Initialiser
 * chooses the list for the run and rewinds FIndex; the size, printing and end-of-list methods then
 * all read that same list at that same index, which PasserALaSuite moves on. Each block received
 * is logged in FBlocsRecus, drawn or not.
 */
#include "exchange/print/ImprimableEssai.h"

namespace orv {

TImprimableEssai::TImprimableEssai(TRapport* ARapport, std::vector<TBlocEssai> ABlocs, QString ADocument)
    : TImprimable(ARapport), FBlocs(std::move(ABlocs)), FDocument(std::move(ADocument)) {
    FOptions = std::make_unique<TOptionsImprimable>();
}

std::vector<TBlocEssai> TImprimableEssai::Blocs(int ANb, const QSize& ATaille) {
    std::vector<TBlocEssai> r;
    for (int i = 1; i <= ANb; ++i)
        r.push_back({ATaille, obHauteurFixe, true, QStringLiteral("Bloc %1").arg(i)});
    return r;
}

void TImprimableEssai::Initialiser() {
    TImprimable::Initialiser();
    // The cast gives null with no source and with a source of another class; both cases fall back
    // on the object's own blocks. FCourants points into the source, which must therefore outlive
    // the run.
    const auto* source = dynamic_cast<const TSourceEssai*>(FSourceImprimable);
    FCourants = source ? &source->FBlocs : &FBlocs;
    // Kept past Terminer: the last page of a run is finished after the source is forgotten.
    FNomCourant = source ? source->FNom : FDocument;
    FIndex = 0;
}

void TImprimableEssai::TailleBlocSouhaitee(bool, bool, QSize& ATaille, TypeOptionsBloc& AOptions) {
    // Past the last block FIndex is no longer a valid index, so a minimal 1 × 1 size is answered
    // without reading the list.
    if (EstEpuise()) {
        ATaille = QSize(1, 1);
        AOptions = obHauteurFixe;
        return;
    }
    ATaille = (*FCourants)[FIndex].Taille;
    AOptions = (*FCourants)[FIndex].Options;
}

bool TImprimableEssai::ImprimerBloc(TBlocImpression& ABloc, bool) {
    // Logged before the test on Imprime, so refused blocks appear in the list too.
    FBlocsRecus.push_back({FRapport->NumeroDernierePage(), ABloc.Rect()});
    const TBlocEssai& b = (*FCourants)[FIndex];
    if (!b.Imprime) return false;
    const QRect r = ABloc.Rect();
    if (FDessiner && ABloc.Canvas()) Dessiner(ABloc, b);
    // The place is set only when AjouterPage accepts the page, and is taken from the block being
    // printed at that moment.
    if (FNumeroterPages &&
        FRapport->ReservationRectsNumeroPage().AjouterPage(FRapport->NumeroDernierePage())) {
        // The strip is an eighth of the block's height: 10 pixels for a block of 80. Below 8
        // pixels the division gives 0, hence the minimum of 1.
        const int h = std::max(1, r.height() / 8);
        FRapport->ReservationRectsNumeroPage().SetDernierRect(QRect(r.x(), Bas(r) - h, r.width(), h));
    }
    return true;
}

void TImprimableEssai::Dessiner(TBlocImpression& ABloc, const TBlocEssai& ABlocEssai) {
    const TBlocEssai& b = ABlocEssai;
    const QRect r = ABloc.Rect();
    // The colour follows the block's position in the list, so a block keeps its colour from one
    // run to the next.
    const TColor couleur = TDessinImp::GetCouleurPalette(int(FIndex));
    QPainter& c = *ABloc.Canvas();
    switch (b.Motif) {
        case TypeMotifEssai::Aplat:
            ABloc.PeindreRect(r, couleur);
            ABloc.EncadrerRect(r, Trait(impTraitCadre));
            c.setPen(QColor(QRgb(TDessinImp::CouleurTexteSurFond(couleur))));
            TDessinImp::EcrireTexteAjuste(c, TDessinImp::ReduireRect(r, 0.8), b.Texte, 1, taCenter, taCenter,
                                          true, QStringLiteral("."));
            break;
        case TypeMotifEssai::Hachures:
            TDessinImp::TracerHachureRect(c, r, 12, couleur, 3, 0);
            ABloc.EncadrerRect(r, Trait(impTraitCadre));
            c.setPen(Qt::black);
            TDessinImp::EcrireTexteVerticalAjuste(c, TDessinImp::ReduireRect(r, 0.8), b.Texte, 1, taCenter,
                                                  taCenter, true, QStringLiteral("."));
            break;
        case TypeMotifEssai::Image: {
            const QRect dedans = TDessinImp::ReduireRect(r, 0.9);
            TDessinImp::DessinerImageSurCanvas(
                c, TDessinImp::GetRectangleLimiteImage(c, dedans, b.Image, taCenter), b.Image, b.Gris,
                clWhite);
            ABloc.EncadrerRect(r, Trait(impTraitCadre));
            break;
        }
    }
}

bool TImprimableEssai::NouveauDocument(int, QString& ANomDocument) {
    ANomDocument = FNomCourant;
    return true;
}

}  // namespace orv
