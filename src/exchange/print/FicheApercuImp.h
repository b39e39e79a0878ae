// The print preview window: the report's pages one at a time at a chosen zoom, a column of
// page thumbnails, the commands to move through the pages, and the output of the chosen
// pages; its companion dialog chooses the page range and the copies. The rules live in
// ModeleApercuImp.h; this is the view over the kit's skinned controls.
//
// The caller generates the preview pages (TRapport::LancerApercu), gives the report and
// the target kind, shows the window modally and frees the pages (LibererApercu) afterwards;
// the result Accepted means the output was made.
#pragma once

#include <QLabel>
#include <QWidget>
#include <optional>

#include "exchange/print/ModeleApercuImp.h"
#include "exchange/print/Rapport.h"
#include "ui/kit/forms/SkinFormArrondie.h"

namespace orv {

// The gauge of a print run: the kit's wait form with its interrupt button when a person is
// there to press it, the null gauge otherwise (service mode).
Ref<IProgression> CreerProgressionImpression(QWidget* AOwner);

class TKXbsSkinButton;
class TKXbsSkinEdit;
class TKXbsSkinScrollBox;
class TTarquoCustomPanel;

// The thumbnails: one row per page, as high as the column is wide.
class TListeMiniatures : public QWidget {
public:
    explicit TListeMiniatures(QWidget* AParent = nullptr);
    void Afficher(TRapport* ARapport, int APageCourante);
    std::function<void(int APage)> OnSelection;
    // The wheel, away from the user (true) or towards.
    std::function<void(bool AVersLeHaut)> OnMolette;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;

private:
    TRapport* FRapport = nullptr;  // not owned
    int FPageCourante = 1;
};

class TFicheApercuImp : public TKXSkinFormArrondie {
public:
    explicit TFicheApercuImp(QWidget* AOwner = nullptr);
    // Taken only when it holds at least one page.
    void SetRapport(TRapport* ARapport, TypeCibleRapport AType);
    // What showing the window does: texts, size, fit-page zoom, the page and thumbnails.
    void Preparer(const QSize& AFenetrePrincipale);

    TModeleApercuImp& Modele() { return FModele; }
    void ZoomAjuste();
    void DessinerPage(bool ARafraichirMiniatures);
    void Imprimer();

    TKXbsSkinButton *BoutonZoomAjuste, *BoutonZoom100, *BoutonZoomMoins, *BoutonZoomPlus, *BoutonPremierePage,
        *BoutonPagePrec, *BoutonPageSuiv, *BoutonDernierePage, *BoutonZoomLargeur;
    TKXbsSkinEdit *EditZoom, *EditPage;
    TKXbsSkinButton *BoutonFermer, *BoutonImprimer, *BoutonOutilImpression;
    TKXbsSkinScrollBox* ScrollBox1 = nullptr;
    QLabel* Image1 = nullptr;
    TListeMiniatures* ListeMiniatures;
    TTarquoCustomPanel *PanelZoom, *PanelPage;

    // Where the page was grabbed, in screen coordinates; none outside a drag.
    std::optional<QPoint> PositionGlisser() const { return FGlisser; }

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;
    void done(int AResultat) override;

private:
    void SaisieZoom();
    void SaisiePage();
    void OutilImpression();

    TRapport* FRapport = nullptr;  // not owned
    TModeleApercuImp FModele;
    bool FAjusteLargeur = false, FAjustePage = true;
    bool FPrepare = false;
    std::optional<QPoint> FGlisser;  // the pointer's last screen position during a drag
};

// The page-range dialog, "Pages à imprimer".
class TFicheApercuImpConfiguration : public TKXSkinFormArrondie {
public:
    TFicheApercuImpConfiguration(int ANombrePage, int APageCourante, int ANombreCopie,
                                 QWidget* AOwner = nullptr);
    TDocumentImprime& Document() { return FDocument; }

private:
    TDocumentImprime FDocument;
};

}  // namespace orv
