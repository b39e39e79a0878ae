// The borderless rounded form of every screen and dialog: a frameless top-level window whose
// frame (border width on every side, the title band and 4 pixels above the client area) is
// its own. It cuts its corners, draws a 2-pixel border along them, hit-tests its frame
// itself (band buttons, band background, edges when resizable), closes on Escape and is
// scaled down when its monitor's work area is too small. Moving, resizing and the work area
// go through a seam: they need a window manager, which offscreen tests do not have.
#pragma once

#include <QDialog>
#include <functional>

#include "ui/kit/controls/Arrondi.h"
#include "ui/kit/forms/BoutonsDialogue.h"
#include "ui/kit/forms/PanelTitre.h"

namespace orv {

// What the form asks of the window system.
class ISystemeFenetres {
public:
    virtual ~ISystemeFenetres() = default;
    virtual void DemarrerDeplacement(QWidget* AFenetre) = 0;
    virtual void DemarrerRedimensionnement(QWidget* AFenetre, Qt::Edges ABords) = 0;
    // The work area of the monitor the window is on.
    virtual QRect ZoneDeTravail(QWidget* AFenetre) = 0;
};
// The one in use (the platform's by default); null restores it.
ISystemeFenetres& SystemeFenetres();
void DefinirSystemeFenetres(ISystemeFenetres* ASysteme);

// The answers of the frame's hit test.
enum TZoneCadre : int {
    zcRien = 0,
    zcClient = 1,
    zcGauche = 10,
    zcDroite = 11,
    zcHaut = 12,
    zcBas = 15,
    zcBasDroite = 17,
    zcBordure = 18,  // a band button
    zcObjet = 19,    // the band's background: drags the window
};

class TKXCustomFormArrondie : public QDialog, public IArrondissable {
public:
    using TFabriqueBarre = std::function<TKXCustomPanelTitre*(QWidget* AOwner)>;
    explicit TKXCustomFormArrondie(QWidget* AOwner = nullptr);
    ~TKXCustomFormArrondie() override;
    ORV_ARRONDISSABLE_DELEGUE(FArrondi)
    TKXCustomArrondi& Arrondi() { return FArrondi; }

    TKXCustomPanelTitre* BarreDeTitre() const { return FBarre; }
    // Where the screen's content goes.
    QWidget* Client() const { return FClient; }
    int ClientWidth() const { return FClient->width(); }
    int ClientHeight() const { return FClient->height(); }
    void SetClientWidth(int AWidth);
    void SetClientHeight(int AHeight);

    QString GetCaption() const { return FBarre ? FBarre->GetCaption() : QString(); }
    void SetCaption(const QString& ACaption);
    bool Aide() const { return FBarre && FBarre->Bouton(btAide); }
    void SetAide(bool A);
    bool Fermer() const { return FBarre && FBarre->Bouton(btFermer); }
    void SetFermer(bool A);
    bool Configuration() const { return FBarre && FBarre->Bouton(btConfiguration); }
    void SetConfiguration(bool A);
    bool Maximiser() const { return FBarre && FBarre->Bouton(btMaximiser); }
    void SetMaximiser(bool A);
    void SetImage(const QImage& AImage);
    bool DblClickTitreMaximiser() const { return FDblClickTitreMaximiser; }
    void SetDblClickTitreMaximiser(bool A) { FDblClickTitreMaximiser = A; }
    TKXFlatBoutonImage* AjouterBoutonPersoTitre(int APosition, const QString& ANom);
    void SupprimerBoutonPersoTitre(const QString& ANom);
    TKXFlatBoutonImage* GetBoutonPersoTitre(const QString& ANomBoutonPerso) const;
    QString IdentifiantAide() const { return FIdentifiantAide; }
    void SetIdentifiantAide(const QString& AIdentifiant);

    bool AvecTitre() const { return FAvecTitre; }
    // Shows or hides the band, the client height kept: the window grows or shrinks.
    void SetAvecTitre(bool AAvecTitre);
    bool Resizeable = false;
    int BorderWidth() const { return FBorderWidth; }
    // At least the border line's width + 0.3 × the radius, rounded.
    void SetBorderWidth(int AWidth);
    TColor Color() const { return FColor; }
    void SetColor(TColor AColor);

    std::function<void()> OnBoutonAideTitreClick, OnBoutonMaximiserTitreClick, OnBoutonFermerTitreClick,
        OnBoutonConfigutationTitreClick;

    // The frame's hit test at a point of the window.
    TZoneCadre ZoneCadre(QPoint APoint) const;
    // A left press in the frame: a band button clicks, the band's background drags the
    // window, an edge resizes it when resizable. Whether it was the frame's.
    bool PressionCadre(QPoint APoint);
    // The pointer moving in the frame: the band's hover and balloons follow it.
    void MouvementCadre(QPoint APoint);
    // The scale applied when shown (percent, 100 when the form fit).
    int Echelle() const { return FEchelle; }
    // Scales the form to its monitor's work area when it does not fit.
    void AdapterAuMoniteur();
    // Shows the form modally; the modal result of the button or key that closed it.
    int ShowModal() { return exec(); }
    // Closing without a result answers mrCancel, as the system's close command does.
    void reject() override { done(mrCancel); }

protected:
    TKXCustomFormArrondie(QWidget* AOwner, const TFabriqueBarre& AFabrique);
    virtual TKXCustomPanelTitre* CreerBarreDeTitre();
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;
    void Disposer();

private:
    void InitialiserForme(const TFabriqueBarre& AFabrique);
    void HauteurBarreChangee(int AAncienne, int ANouvelle);
    void CliquerMaximiser();
    int HauteurCadreHaut() const;

    TKXCustomArrondi FArrondi;
    TKXCustomPanelTitre* FBarre = nullptr;
    QWidget* FClient;
    QRegion FRegion;
    bool FAvecTitre = true;
    int FBorderWidth = 4;
    TColor FColor;
    QString FIdentifiantAide;
    bool FDblClickTitreMaximiser = false;
    int FLargeurAscenseur, FHauteurAscenseur;  // scroll-bar metrics: the grip's size
    int FEchelle = 100;
    bool FEnDisposition = false;
};

}  // namespace orv
