/*
 * Turns line and column numbers into pixel rectangles inside a page block, and holds two small
 * helpers: a grid chooser for several blocks on a sheet, and a list of places kept for page
 * numbers. A block starts with Reset, after which columns may be attached and the line height set.
 * Each cell request is then measured from a reference line that moves down as drawing advances.
 * Frames are checked against the block's edges before they reach the canvas.
 */
#include "exchange/print/BlocImpression.h"

#include <QFontMetrics>
#include <cmath>

#include "exchange/screens/UtilitairesImpression.h"

namespace orv {

void TBlocImpression::Reset(QPainter* ACanvas, const QRect& ARect) {
    FCanvas = ACanvas;
    FRect = ARect;
    FTaille = ARect.size();
    InitPositions();
    FHauteurCellule = FTaille.height();
    // Columns are detached here, so SetColonnes belongs after Reset, when the width it hands them
    // is also known.
    FColonnes = nullptr;
}

void TBlocImpression::InitPositions() {
    FNumLigneRef = 0;
    FPosLigneRef = 0;
    FReserve = 0;
}

void TBlocImpression::SetHauteurCellule(int AValeur) {
    FHauteurCellule = AValeur == -1 ? Libre() : AValeur;
}

int TBlocImpression::NbLignesLibres() const {
    // Whole lines only: 95 free pixels with lines of 20 give 4.
    return Libre() / FHauteurCellule;
}

void TBlocImpression::SetNbLignesLibres(int AValeur) {
    FHauteurCellule = Libre() / AValeur;
}

void TBlocImpression::SetColonnes(TColonnesImprimable* AVal) {
    FColonnes = AVal;
    if (FColonnes) FColonnes->SetLargeurVisible(FTaille.width());
}

void TBlocImpression::AvancerLigneRef(int ADeltaLignes, bool ANumeroSuit) {
    FPosLigneRef += ADeltaLignes * FHauteurCellule;
    if (ANumeroSuit) FNumLigneRef += ADeltaLignes;
}

void TBlocImpression::AvancerLigneRef(double ADeltaLignes) {
    FPosLigneRef += int(std::trunc(FHauteurCellule * ADeltaLignes));
}

void TBlocImpression::AvancerALaReserve() {
    FPosLigneRef = FTaille.height() - FReserve;
    FNumLigneRef = 0;
    FHauteurCellule = FReserve;
}

QRect TBlocImpression::GetCellulesParNombre(int ANumLigne, int ANumCol, int ANbLignes, int ANbCols) const {
    const int haut = FRect.y() + FPosLigneRef + (ANumLigne - FNumLigneRef) * FHauteurCellule;
    const int bas = haut + ANbLignes * FHauteurCellule;
    int gauche = FRect.x(), droite = Droite(FRect);
    if (FColonnes) {
        gauche = FRect.x() + FColonnes->GetOffsetColonne(ANumCol);
        // The right edge is the offset of the column after the last one asked for, so
        // GetOffsetColonne must also answer for NbColonnes(). A negative count keeps the block's
        // right edge.
        if (ANbCols >= 0) droite = FRect.x() + FColonnes->GetOffsetColonne(ANumCol + ANbCols);
    }
    return RectLTRB(gauche, haut, droite, bas);
}

QRect TBlocImpression::GetCellulesParRange(int ANumLigne1, int ANumCol1, int ANumLigne2, int ANumCol2) const {
    return GetCellulesParNombre(ANumLigne1, ANumCol1, ANumLigne2 - ANumLigne1 + 1, ANumCol2 - ANumCol1 + 1);
}

QRect TBlocImpression::GetCellule(int ANumLigne, int ANumCol) const {
    return GetCellulesParNombre(ANumLigne, ANumCol, 1, FColonnes ? 1 : -1);
}

QRect TBlocImpression::GetLignes(int ANumLigne, int ANbLignes) const {
    return GetCellulesParNombre(ANumLigne, 0, ANbLignes, -1);
}

bool TBlocImpression::ContientRect(const QRect& ARect) const {
    return ARect.x() >= FRect.x() && ARect.y() >= FRect.y() && Droite(ARect) <= Droite(FRect) &&
           Bas(ARect) <= Bas(FRect);
}

void TBlocImpression::EncadrerRect(const QRect& ARect, TypeTraitsCellule ATraits) {
    // Without any line to draw, even a rectangle outside the block raises nothing.
    if (ATraits == 0) return;
    if (!ContientRect(ARect)) throw EExceptionImpressionAnnoncee(LoadResString(Impression_RS_ZoneTropPetite));
    TDessinImp::EncadrerRect(*FCanvas, ARect, ATraits);
}

void TBlocImpression::PeindreRect(const QRect& ARect, TColor AColor) {
    TDessinImp::PeindreRect(*FCanvas, ARect, AColor);
}

QSize TRepartiteurBloc::RepartirBlocs(int ANbBlocTotal, TPrinterOrientation AOrientation) const {
    struct TLigne {
        int Jusqua, Colonnes, Rangees;
    };
    // Sorted by count, so the first row large enough wins: 5 blocks take the row for 6, 2 columns
    // by 3 rows, or 3 by 2 in landscape. Counts outside 1 to 64 keep a single cell.
    static constexpr TLigne cGrille[] = {{1, 1, 1},  {2, 1, 2},  {3, 1, 3},  {4, 2, 2},  {6, 2, 3},
                                         {8, 2, 4},  {9, 3, 3},  {10, 2, 5}, {12, 3, 4}, {15, 3, 5},
                                         {16, 4, 4}, {18, 3, 6}, {20, 4, 5}, {25, 5, 5}, {36, 6, 6},
                                         {49, 7, 7}, {64, 8, 8}};
    QSize r(1, 1);
    if (ANbBlocTotal >= 1 && ANbBlocTotal <= 64)
        for (const TLigne& l : cGrille)
            if (ANbBlocTotal <= l.Jusqua) {
                r = QSize(l.Colonnes, l.Rangees);
                break;
            }
    return AOrientation == poPortrait ? r : r.transposed();
}

std::vector<int> TRepartiteurBloc::NbExactsPourRepartirBlocs() {
    // These are the first figures of cGrille's rows and must change with them.
    return {1, 2, 3, 4, 6, 8, 9, 10, 12, 15, 16, 18, 20, 25, 36, 49, 64};
}

bool TReservationRectsNumeroPage::ChercherPage(int ANumeroPage, int& AIndex) const {
    for (size_t i = 0; i < FCouples.size(); ++i)
        if (FCouples[i].NumeroPage == ANumeroPage) {
            AIndex = int(i);
            return true;
        }
    AIndex = -1;
    return false;
}

bool TReservationRectsNumeroPage::AjouterPage(int ANumeroPage) {
    int i;
    if (ChercherPage(ANumeroPage, i)) return false;
    // The place starts empty; SetDernierRect fills it while this couple is still the last.
    FCouples.push_back({ANumeroPage, QRect()});
    return true;
}

QRect TReservationRectsNumeroPage::GetRectPageNumero(int ANumeroPage) const {
    int i;
    return ChercherPage(ANumeroPage, i) ? FCouples[size_t(i)].Rect : QRect();
}

int TReservationRectsNumeroPage::LargeurTexteEnPixels(QPainter& ACanvas,
                                                      const TConvertisseurUnitesImp& AConv) const {
    const QFont sauve = ACanvas.font();
    QFont f = sauve;
    f.setFamily(FPolice.FNom);
    // Qt refuses a pixel size of 0 or less, hence the floor of 1.
    f.setPixelSize(std::max(1, FPolice.TailleSouhaiteeEnPixels(AConv)));
    f.setBold(FGras);
    ACanvas.setFont(f);
    QString texte = FAvecPageTotale ? QStringLiteral("99/99") : QStringLiteral("99");
    if (FLibellePage) texte = StrPage() + u' ' + texte;
    const int largeur = QFontMetrics(f, ACanvas.device()).horizontalAdvance(texte);
    ACanvas.setFont(sauve);
    return largeur;
}

}  // namespace orv
