// The pieces of a page that the report hands out: the block a printable draws in, line by
// line and cell by cell; the column layout a printable may attach to it; the grid that lays
// several equal blocks or copies on one sheet; and the places printables reserve for the
// page numbers written once every page exists.
//
// Rectangles here run from left/top included to right/bottom excluded: RectLTRB builds one
// from its four edges, Droite and Bas read the excluded edges back.
#pragma once

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

#include "exchange/print/DessinImp.h"
#include "exchange/print/OptionsImpression.h"
#include "foundation/runtime/ResourceString.h"

namespace orv {

ORV_RESOURCESTRING(Impression_RS_Page, u"Page");
ORV_RESOURCESTRING(Impression_RS_ZoneTropPetite,
                   u"La zone d'impression déterminée par les paramètres d'impression (taille de police, "
                   u"marges ...) n'est pas suffisamment grande pour imprimer les grilles d'emplois du temps "
                   u"définies.");

inline QRect RectLTRB(int L, int T, int R, int B) {
    return QRect(L, T, R - L, B - T);
}
inline int Droite(const QRect& R) {
    return R.x() + R.width();
}
inline int Bas(const QRect& R) {
    return R.y() + R.height();
}

// A printable's columns: offsets from the block's left edge and widths, in pixels.
class TColonnesImprimable {
public:
    virtual ~TColonnesImprimable() = default;
    virtual int NbColonnes() const = 0;
    virtual int GetOffsetColonne(int ANum) const = 0;
    virtual int GetLargeurColonne(int ANum) const = 0;
    virtual void SetLargeurVisible(int AValeur) { FLargeurVisible = AValeur; }
    int LargeurVisible() const { return FLargeurVisible; }

protected:
    int FLargeurVisible = 0;  // pixels the columns must fit in
};

class TBlocImpression {
public:
    // The block takes the canvas (not owned) and the rectangle; one line of the whole height.
    void Reset(QPainter* ACanvas, const QRect& ARect);
    void InitPositions();
    QPainter* Canvas() const { return FCanvas; }
    const QRect& Rect() const { return FRect; }

    int Reserve() const { return FReserve; }
    void SetReserve(int AValeur) { FReserve = AValeur; }
    int HauteurCellule() const { return FHauteurCellule; }
    // −1 takes the whole free height.
    void SetHauteurCellule(int AValeur);
    int NumLigneRef() const { return FNumLigneRef; }
    int PosLigneRef() const { return FPosLigneRef; }
    // Requires a line height above 0.
    int NbLignesLibres() const;
    // Requires AValeur above 0.
    void SetNbLignesLibres(int AValeur);
    TColonnesImprimable* Colonnes() const { return FColonnes; }
    void SetColonnes(TColonnesImprimable* AVal);

    // With ANumeroSuit the line numbers keep naming the same pixels.
    void AvancerLigneRef(int ADeltaLignes, bool ANumeroSuit);
    void AvancerLigneRef(double ADeltaLignes);
    // The reserve becomes one line, numbered 0.
    void AvancerALaReserve();

    // Without columns only column 0 with −1 columns (the whole width) may be asked for.
    QRect GetCellulesParNombre(int ANumLigne, int ANumCol, int ANbLignes, int ANbCols) const;
    QRect GetCellulesParRange(int ANumLigne1, int ANumCol1, int ANumLigne2, int ANumCol2) const;
    QRect GetCellule(int ANumLigne, int ANumCol) const;
    QRect GetLignes(int ANumLigne, int ANbLignes) const;

    // Raises EExceptionImpressionAnnoncee when the rectangle is not inside the block.
    void EncadrerRect(const QRect& ARect, TypeTraitsCellule ATraits);
    void PeindreRect(const QRect& ARect, TColor AColor);
    int PremierPixelYLibre() const { return FRect.y() + FPosLigneRef; }
    bool ContientRect(const QRect& ARect) const;

private:
    int Libre() const { return FTaille.height() - FReserve - FPosLigneRef; }

    QPainter* FCanvas = nullptr;  // not owned
    QRect FRect;
    QSize FTaille;
    int FReserve = 0;         // pixels kept free at the bottom
    int FHauteurCellule = 0;  // pixels of one line
    int FNumLigneRef = 0;
    int FPosLigneRef = 0;                      // pixels below the top
    TColonnesImprimable* FColonnes = nullptr;  // not owned
};

class TRepartiteurBloc {
public:
    virtual ~TRepartiteurBloc() = default;
    // Columns (width) and rows (height) for that many blocks; exchanged for landscape.
    virtual QSize RepartirBlocs(int ANbBlocTotal, TPrinterOrientation AOrientation) const;
    // The counts that fill their grid exactly.
    static std::vector<int> NbExactsPourRepartirBlocs();
};

class TReservationRectsNumeroPage {
public:
    void Vider() { FCouples.clear(); }
    // False, changing nothing, when the page already has a place.
    bool AjouterPage(int ANumeroPage);
    int Count() const { return int(FCouples.size()); }
    // The last couple's rectangle, empty when there is none; writing is ignored then.
    QRect DernierRect() const { return FCouples.empty() ? QRect() : FCouples.back().Rect; }
    void SetDernierRect(const QRect& ARect) {
        if (!FCouples.empty()) FCouples.back().Rect = ARect;
    }
    static QRect RectParDefaut() { return {}; }
    static QString StrPage() { return LoadResString(Impression_RS_Page); }
    // The width of "99/99" (or "99"), after "Page " when labelled, in the reservation's font.
    int LargeurTexteEnPixels(QPainter& ACanvas, const TConvertisseurUnitesImp& AConv) const;
    QRect GetRectPageNumero(int ANumeroPage) const;
    bool ChercherPage(int ANumeroPage, int& AIndex) const;

    TPoliceImpression FPolice{8, 3};
    Qt::Alignment FAlignement = Qt::AlignRight;
    bool FGras = false;
    bool FAvecPageTotale = true;
    bool FLibellePage = true;
    bool FAvecPageDeDocumentUnique = false;

private:
    struct TCouple {
        int NumeroPage;
        QRect Rect;
    };
    std::vector<TCouple> FCouples;  // in order of addition
};

}  // namespace orv
